#include "client/common/dialogs/TfrmBaseDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QGridLayout>
#include <QLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/grid/GridSkin.h"

namespace tovrin {

TfrmBaseDialog::TfrmBaseDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("frmBaseDialog");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  panTitle_ = new QFrame(this);
  panTitle_->setObjectName("panTitle");
  panTitle_->setFrameShape(QFrame::StyledPanel);
  panTitle_->setAutoFillBackground(true);
  // colours of the title panel and label from the colour scheme, when it sets them
  const GridSkin& skin = CurrentGridSkin();
  QPalette pal = panTitle_->palette();
  pal.setColor(QPalette::Window, skin.queryHeader.isValid() ? skin.queryHeader : QColor(0xE8, 0xF0, 0xFA));
  panTitle_->setPalette(pal);
  auto* tl = new QHBoxLayout(panTitle_);
  tl->setContentsMargins(12, 8, 12, 8);
  lbltitle_ = new QLabel(panTitle_);
  lbltitle_->setObjectName("lbltitle");
  QFont f = lbltitle_->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.25);
  lbltitle_->setFont(f);
  if (skin.queryTitle.isValid()) {
    QPalette lp = lbltitle_->palette();
    lp.setColor(QPalette::WindowText, skin.queryTitle);
    lbltitle_->setPalette(lp);
  }
  tl->addWidget(lbltitle_);
  tl->addStretch();
  outer->addWidget(panTitle_);

  client_ = new QWidget(this);
  client_->setObjectName("clientArea");
  clientLayout_ = new QVBoxLayout(client_);
  clientLayout_->setContentsMargins(12, 10, 12, 10);
  outer->addWidget(client_, 1);

  auto* panButtons = new QFrame(this);
  panButtons->setObjectName("panButtons");
  panButtons->setFrameShape(QFrame::StyledPanel);
  auto* bl = new QHBoxLayout(panButtons);
  bl->setContentsMargins(12, 6, 12, 6);
  bl->addStretch();
  btnOK_ = new QPushButton(QStringLiteral("确定(&O)"), panButtons);
  btnOK_->setObjectName("btnOK");
  btnOK_->setAutoDefault(false);
  btnOK_->setDefault(true);  // Enter confirms, Esc cancels
  btnExit_ = new QPushButton(QStringLiteral("退出(&C)"), panButtons);
  btnExit_->setObjectName("btnExit");
  btnExit_->setAutoDefault(false);
  bl->addWidget(btnOK_);
  bl->addWidget(btnExit_);
  outer->addWidget(panButtons);

  connect(btnOK_, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnExit_, &QPushButton::clicked, this, [this] { btnExitClick(); });
}

void TfrmBaseDialog::SetTitle(const QString& title) {
  setWindowTitle(title);
  lbltitle_->setText(title);
}

void TfrmBaseDialog::btnOKClick() {
  btnOK_->setFocus();  // editors finish their input before the dialog closes
  closing_ = true;
  confirmed_ = true;
  done(QDialog::Accepted);
}

void TfrmBaseDialog::btnExitClick() {
  closing_ = true;
  confirmed_ = false;
  done(QDialog::Rejected);
}

void TfrmBaseDialog::reject() {
  confirmed_ = false;
  QDialog::reject();
}

void TfrmBaseDialog::FormShow() {
  confirmed_ = false;
  closing_ = false;
}

void TfrmBaseDialog::setVisible(bool visible) {
  if (visible && !sizeKept_ && testAttribute(Qt::WA_Resized)) {
    sizeKept_ = true;
    const QSize given = size();
    // controls here are taller than those the sizes were made for: where
    // the contents need more than the client area, they sit closer
    auto fits = [this, given] {
      const QSize needs = layout()->minimumSize();
      return needs.width() <= given.width() && needs.height() <= given.height();
    };
    if (!fits())
      for (QLayout* l : findChildren<QLayout*>()) {
        if (l == layout()) continue;
        // rows closer; side by side stays as it is
        if (auto* g = qobject_cast<QGridLayout*>(l)) g->setVerticalSpacing(std::min(g->verticalSpacing(), 2));
        else if (auto* b = qobject_cast<QBoxLayout*>(l); b && b->direction() == QBoxLayout::TopToBottom)
          b->setSpacing(std::min(b->spacing(), 2));
        const QMargins m = l->contentsMargins();
        l->setContentsMargins(std::min(m.left(), 6), std::min(m.top(), 3), std::min(m.right(), 6), std::min(m.bottom(), 3));
      }
    setFixedSize(given);
  }
  // a page asks before it is shown (its conditions, a ledger its dates): the
  // dialog comes up over the window in use, not over the hidden page at the
  // screen's corner; right after another dialog closed no window is active
  // yet: then over the shown main window
  if (visible && parentWidget() && !parentWidget()->isVisible()) {
    QWidget* over = QApplication::activeWindow();
    if (!over || over == this || !over->isVisible()) {
      over = nullptr;
      for (QWidget* t : QApplication::topLevelWidgets())
        if (t != this && t->isVisible() && t->windowType() == Qt::Window) {
          over = t;
          break;
        }
    }
    if (over) move(over->frameGeometry().center() - QRect(QPoint(), size()).center());
  }
  QDialog::setVisible(visible);
}

void TfrmBaseDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (e->spontaneous()) return;
  FormShow();
  // what still cannot fit (the controls as shown) is not cut: the dialog then
  // takes what they need
  if (sizeKept_) {
    const QSize needs = layout()->minimumSize();
    if (needs.width() > width() || needs.height() > height()) setFixedSize(size().expandedTo(needs));
  }
  // the keys start in the first editor unless the dialog put them elsewhere
  QWidget* f = focusWidget();
  if (!f || !f->isVisible() || !f->isEnabled() || qobject_cast<QAbstractButton*>(f) || !isAncestorOf(f))
    FocusFirstEditor();
}

bool TfrmBaseDialog::FocusFirstEditor() {
  QWidget* firstAny = nullptr;
  QWidget* w = client_;
  while ((w = w->nextInFocusChain()) && w != client_) {
    if (!client_->isAncestorOf(w)) continue;
    if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || !w->isVisible() || !w->isEnabled()) continue;
    if (!firstAny) firstAny = w;
    if (qobject_cast<QAbstractButton*>(w)) continue;
    w->setFocus(Qt::OtherFocusReason);
    return true;
  }
  if (firstAny) {
    firstAny->setFocus(Qt::OtherFocusReason);
    return true;
  }
  return false;
}

bool TfrmBaseDialog::ExecuteChecked(QWidget* parent, bool showFirst, const std::function<AskedDialog()>& asked,
                                    const std::function<void(const DialogAnswer&)>& apply,
                                    const std::function<bool()>& confirm) {
  if (!HasDialogAnswerer()) {
    if (parent) setParent(parent, windowFlags() | Qt::Dialog);
    exec();
    return Confirmed();
  }
  if (showFirst) FormShow();
  for (int tries = 0; tries < 100; ++tries) {
    const DialogAnswer a = AnswerDialog(asked());
    if (a.button != 1) return false;
    apply(a);
    if (confirm()) return true;
  }
  return false;
}

}  // namespace tovrin
