#include "client/system/fuPassWordSet.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>

#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/common/shell/ShellHooks.h"
#include "common/Error.h"
#include "common/ParamList.h"

namespace tovrin::sysadmin {

namespace {
const QString kTip = QStringLiteral("提示");

QLineEdit* MaskedEditor(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setEchoMode(QLineEdit::Password);
  return e;
}
}  // namespace

TfrmPassWordSet::TfrmPassWordSet(QWidget* parent) : TfrmBaseDialog(parent) {
  SetTitle(kPassWordSetTitle);
  auto* form = new QFormLayout;
  edOld_ = MaskedEditor(clientArea(), "edOld");
  edOld_->setMaxLength(20);
  edNew_ = MaskedEditor(clientArea(), "edNew");
  edNew2_ = MaskedEditor(clientArea(), "edNew2");
  form->addRow(QStringLiteral("  原密码"), edOld_);
  form->addRow(QStringLiteral("  新密码"), edNew_);
  form->addRow(QStringLiteral("确认密码"), edNew2_);
  clientLayout()->addLayout(form);
  edOld_->installEventFilter(this);
  edNew_->installEventFilter(this);
}

void TfrmPassWordSet::FormShow() {
  TfrmBaseDialog::FormShow();
  (edOld_->text().isEmpty() ? edOld_ : edNew_)->setFocus();
}

bool TfrmPassWordSet::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress && (o == edOld_ || o == edNew_)) {
    auto* k = static_cast<QKeyEvent*>(e);
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      (o == edOld_ ? edNew_ : edNew2_)->setFocus();
      return true;
    }
  }
  return TfrmBaseDialog::eventFilter(o, e);
}

int TfrmPassWordSet::SavePassword() {
  const QString typedNew = edNew_->text();
  const QString& login = CurrentUser().Password;
  // the old password trimmed, or exactly as typed: a password kept with its
  // blanks can be changed too
  const bool oldRight = edOld_->text().trimmed() == login || edOld_->text() == login;
  QString refusal;
  if (!oldRight)
    refusal = kOldPasswordWrong;
  else if (typedNew.trimmed().isEmpty())
    refusal = kPasswordEmpty;
  else if (typedNew.trimmed() != edNew2_->text().trimmed())
    refusal = kPasswordsDiffer;
  if (refusal.isEmpty()) {
    try {
      ParamList p;
      p.setValue(QStringLiteral("UserId"), CurrentUser().UserId);
      p.setValue(QStringLiteral("OldPassword"), login);
      p.setValue(QStringLiteral("Password"), typedNew);
      TdmMain::instance().ExecCommand(QStringLiteral("SetPassword"), p);
    } catch (const Error& e) {
      refusal = kPasswordSaveFailed + e.message();
    }
  }
  if (!refusal.isEmpty()) {
    ShowInfo(kTip, refusal, this);
    return -1;
  }
  // the session goes on with the password the server now keeps
  CurrentUser().Password = typedNew;
  CurrentUser().PasswordExpired = false;
  return 0;
}

void TfrmPassWordSet::btnOKClick() {
  if (SavePassword() < 0) return;
  TfrmBaseDialog::btnOKClick();
}

bool TfrmPassWordSet::Execute(QWidget* parent) {
  return ExecuteChecked(
      parent, true,
      [this] {
        return AskedDialog{QStringLiteral("password"), windowTitle(), kPassWordSetTitle, {}, 0, {edOld_->text()}};
      },
      [this](const DialogAnswer& a) {
        QLineEdit* editors[] = {edOld_, edNew_, edNew2_};
        for (int i = 0; i < 3 && i < a.texts.size(); ++i) editors[i]->setText(a.texts[i]);
      },
      [this] { return SavePassword() >= 0; });
}

bool CheckPasswordExpiry() {
  if (Sys().PasswordValidDays <= 0 || !CurrentUser().PasswordExpired) return true;
  TfrmPassWordSet dlg;
  dlg.edOld()->setText(CurrentUser().Password);
  if (!dlg.Execute()) throw Error(kPasswordExpired);
  return true;
}

namespace {
const bool kHooked = [] {
  ShellHooks().checkPasswordExpiry = [] { CheckPasswordExpiry(); };
  return true;
}();
}  // namespace

TOVRIN_REGISTER_ACTION(5003, "修改密码", [] {
  TfrmPassWordSet dlg;
  dlg.Execute();
});

}  // namespace tovrin::sysadmin
