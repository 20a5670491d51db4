#include "client/common/shell/TfrmSysErrorMessage.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "client/common/core/fuLogin.h"
#include "client/common/dialogs/DialogHook.h"
#include "common/Error.h"
#include "common/ErrorLog.h"

namespace tovrin {

TfrmSysErrorMessage::TfrmSysErrorMessage(const QString& message, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmSysErrorMessage"));
  setWindowTitle(QStringLiteral("错误"));
  auto* v = new QVBoxLayout(this);
  lbTitle_ = new QLabel(kSysErrorTitle, this);
  lbTitle_->setObjectName(QStringLiteral("lbTitle"));
  QFont f = lbTitle_->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.2);
  lbTitle_->setFont(f);
  v->addWidget(lbTitle_);
  memo_ = new QPlainTextEdit(message, this);
  memo_->setObjectName(QStringLiteral("memMessage"));
  memo_->setReadOnly(true);
  v->addWidget(memo_);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("btnOK"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  v->addWidget(buttons);
  resize(460, 240);
}

QString TfrmSysErrorMessage::Message() const { return memo_->toPlainText(); }

void TfrmSysErrorMessage::ShowMessage(const QString& message) {
  if (HasDialogAnswerer()) {
    AnswerDialog(AskedDialog{QStringLiteral("error"), kSysErrorTitle, message, {QStringLiteral("确定")}, 1, {}});
    return;
  }
  TfrmSysErrorMessage dlg(message, QApplication::activeWindow());
  dlg.exec();
}

QString ReportUnhandledError(const QString& message) {
  static bool showing = false;
  const QString file = WriteErrorLog(CurrentUser().UserName, message);
  if (showing) return file;
  showing = true;
  try {
    TfrmSysErrorMessage::ShowMessage(message);
  } catch (...) {
    // the handler itself must not fail
  }
  showing = false;
  return file;
}

void ReportCurrentException() {
  try {
    throw;
  } catch (const Error& e) {
    ReportUnhandledError(e.message());
  } catch (const std::exception& e) {
    ReportUnhandledError(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    ReportUnhandledError(QStringLiteral("未知错误"));
  }
}

bool DeliverGuarded(const std::function<bool()>& deliver) {
  try {
    return deliver();
  } catch (...) {
    ReportCurrentException();
  }
  return false;
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ReportCurrentException();
  }
  return false;
}

}  // namespace tovrin
