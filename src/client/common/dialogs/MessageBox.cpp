#include "client/common/dialogs/MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "client/common/dialogs/DialogHook.h"

namespace tovrin {

namespace {

QWidget* defaultParent(QWidget* parent) {
  if (parent) return parent->window();
  if (QWidget* m = QApplication::activeModalWidget()) return m;
  return QApplication::activeWindow();
}

// The box itself: icon, text and a row of buttons; done(n) with the 1-based
// button, reject (Esc, close) gives 0.
class MessageDialog : public QDialog {
 public:
  MessageDialog(QWidget* parent, const QString& title, const QString& text, const QStringList& buttons,
                int defaultButton, QStyle::StandardPixmap icon)
      : QDialog(parent) {
    setWindowTitle(title);
    setObjectName("frmMessageBox");
    auto* outer = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* pic = new QLabel(this);
    pic->setPixmap(style()->standardIcon(icon).pixmap(32, 32));
    pic->setAlignment(Qt::AlignTop);
    row->addWidget(pic);
    auto* lbl = new QLabel(text, this);
    lbl->setObjectName("lblMessage");
    lbl->setWordWrap(true);
    lbl->setMinimumWidth(240);
    lbl->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(lbl, 1);
    outer->addLayout(row);
    auto* btns = new QHBoxLayout;
    btns->addStretch();
    for (int i = 0; i < buttons.size(); ++i) {
      auto* b = new QPushButton(buttons[i], this);
      b->setObjectName(QString("btn%1").arg(i + 1));
      b->setAutoDefault(true);
      const int n = i + 1;
      connect(b, &QPushButton::clicked, this, [this, n] { done(n); });
      btns->addWidget(b);
      if (n == defaultButton) {
        b->setDefault(true);
        defaultButton_ = b;
      }
    }
    btns->addStretch();
    outer->addLayout(btns);
  }

 protected:
  void showEvent(QShowEvent* e) override {
    QDialog::showEvent(e);
    if (defaultButton_) defaultButton_->setFocus();
  }

 private:
  QPushButton* defaultButton_ = nullptr;
};

int runBox(const QString& kind, const QString& title, const QString& message, const QStringList& buttons,
           int defaultButton, QWidget* parent, QStyle::StandardPixmap icon) {
  if (HasDialogAnswerer()) {
    AskedDialog asked{kind, title, message, buttons, defaultButton, {}};
    const int b = AnswerDialog(asked).button;
    return (b >= 0 && b <= buttons.size()) ? b : 0;
  }
  MessageDialog box(defaultParent(parent), title, message, buttons, defaultButton, icon);
  return box.exec();
}

}  // namespace

int ShowInfo(const QString& title, const QString& message, QWidget* parent) {
  if (message.compare(QStringLiteral("不提示"), Qt::CaseInsensitive) == 0) return 0;
  return runBox("info", title, message, {QStringLiteral("确定")}, 1, parent, QStyle::SP_MessageBoxInformation);
}

int ShowError(const QString& title, const QString& message, QWidget* parent) {
  return runBox("error", title, message, {QStringLiteral("确定")}, 1, parent, QStyle::SP_MessageBoxCritical);
}

int AskChoice(const QString& title, const QString& message, const QStringList& buttons, int defaultButton,
              QWidget* parent) {
  return runBox("choice", title, message, buttons, defaultButton, parent, QStyle::SP_MessageBoxQuestion);
}

void ShowNotice(const QString& /*title*/, const QString& message, QWidget* parent) {
  const QString caption = QStringLiteral("系统提示");
  if (HasDialogAnswerer()) {
    AnswerDialog(AskedDialog{"notice", caption, message, {}, 0, {}});
    return;
  }
  QDialog box(defaultParent(parent));
  box.setObjectName("frmNotice");
  box.setWindowTitle(caption);
  auto* l = new QVBoxLayout(&box);
  auto* lbl = new QLabel(message, &box);
  lbl->setObjectName("lblMessage");
  lbl->setAlignment(Qt::AlignCenter);
  lbl->setMinimumSize(200, 48);
  QFont f = lbl->font();
  f.setPointSizeF(f.pointSizeF() * 1.3);
  f.setBold(true);
  lbl->setFont(f);
  l->addWidget(lbl);
  QTimer::singleShot(kNoticeMs, &box, &QDialog::accept);
  box.exec();
}

}  // namespace tovrin
