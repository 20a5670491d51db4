#include "client/common/dialogs/TfrmProgressor.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

#include "common/Error.h"

namespace tovrin {

namespace {
constexpr int kPumpMs = 50;
const char* const kPageProgressName = "frmProgressor";

QPointer<TfrmProgressor>& sharedProgressor() {
  static QPointer<TfrmProgressor> p;
  return p;
}

int whole(double v) {
  if (!std::isfinite(v)) return 0;
  return int(std::trunc(std::clamp(v, -2e9, 2e9)));
}
}  // namespace

TfrmProgressor::TfrmProgressor(QWidget* owner) : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(kPageProgressName);
  setWindowTitle(QStringLiteral("请稍候"));
  setWindowModality(Qt::NonModal);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(16, 12, 16, 12);
  text_ = new QLabel(this);
  text_->setObjectName("lblMessage");
  text_->setMinimumWidth(320);
  text_->setWordWrap(true);
  l->addWidget(text_);
  bar_ = new QProgressBar(this);
  bar_->setObjectName("gauge");
  bar_->setRange(0, 100);
  bar_->setValue(0);
  l->addWidget(bar_);
  lastPump_.start();
}

void TfrmProgressor::SetMax(double max) {
  const int m = std::max(0, whole(max));
  bar_->setRange(0, m);
  if (bar_->value() > m) bar_->setValue(m);
}

void TfrmProgressor::Start(QWidget* parentForm, const QString& message, int /*flag*/) {
  if (!parentForm) throw Error(QStringLiteral("Must Specified The A Parent Form"));
  parentForm_ = parentForm;
  text_->setText(message);
  bar_->setValue(0);
  // the keys come back to where they were when the page is enabled again
  // (right after a modal dialog closed nothing may have the focus yet: then
  // the widget its page or window last gave it to)
  QWidget* f = QApplication::focusWidget();
  if (!f || !parentForm->isAncestorOf(f)) f = parentWidget() ? parentWidget()->focusWidget() : nullptr;
  if (!f || !parentForm->isAncestorOf(f)) f = parentForm->focusWidget();
  focusBefore_ = f && parentForm->isAncestorOf(f) ? f : nullptr;
  parentForm->setEnabled(false);
  setEnabled(true);
  adjustSize();
  const QRect pr = parentForm->window()->frameGeometry();
  move(pr.center() - rect().center());
  show();
  raise();
  running_ = true;
  pump(true);
}

void TfrmProgressor::SetPosition(double position) {
  bar_->setValue(std::clamp(whole(position), bar_->minimum(), bar_->maximum()));
  if (isVisible()) bar_->repaint();
  pump(false);
}

void TfrmProgressor::SetMessage(const QString& text) {
  text_->setText(text);
  if (isVisible()) text_->repaint();
  pump(false);
}

void TfrmProgressor::Finish() {
  bar_->setValue(bar_->maximum());
  if (parentForm_) parentForm_->setEnabled(true);
  if (focusBefore_ && focusBefore_->isVisible() && focusBefore_->isEnabled()) focusBefore_->setFocus(Qt::OtherFocusReason);
  focusBefore_ = nullptr;
  parentForm_ = nullptr;
  hide();
  running_ = false;
}

int TfrmProgressor::Max() const { return bar_->maximum(); }
int TfrmProgressor::Position() const { return bar_->value(); }
QString TfrmProgressor::Message() const { return text_->text(); }

void TfrmProgressor::pump(bool force) {
  if (!force && lastPump_.elapsed() < kPumpMs) return;
  lastPump_.restart();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TfrmProgressor* PageProgressor(QWidget* page) {
  if (!page) return sharedProgressor().data();
  return page->findChild<TfrmProgressor*>(kPageProgressName, Qt::FindDirectChildrenOnly);
}

void ShowProgress(QWidget* page, const QString& message, int mode, double max) {
  TfrmProgressor* p = PageProgressor(page);
  if (p && p->Running()) {
    p->SetMessage(message);
    p->SetMax(max);
    p->SetPosition(0);
    return;
  }
  QWidget* over = page ? page->window() : QApplication::activeWindow();
  if (!p) {
    p = new TfrmProgressor(page ? page : over);
    if (!page) sharedProgressor() = p;
  }
  p->SetMax(max);
  if (over) p->Start(over, message, mode);
  else {  // no window to sit over (start-up): just show the gauge
    p->SetMessage(message);
    p->show();
  }
}

void StepProgress(QWidget* page, double position) {
  if (TfrmProgressor* p = PageProgressor(page)) p->SetPosition(position);
}

void HideProgress(QWidget* page) {
  TfrmProgressor* p = PageProgressor(page);
  if (!p) return;
  p->Finish();
  p->setParent(nullptr);  // freed at once, not with the page
  delete p;
}

}  // namespace tovrin
