#pragma once
// The password change dialog "修改密码" (module 5003) and the expiry check
// of the login. The new password goes to the server's SetPassword command,
// which checks the old one against the stored hash and keeps only the hash
// of the new one. Passwords are taken exactly as typed, at login and here:
// what is compared is what is stored; a password of blanks only counts as
// empty.
#include <QString>

#include "client/common/dialogs/TfrmBaseDialog.h"

class QLineEdit;

namespace tovrin::sysadmin {

inline const QString kPassWordSetTitle = QStringLiteral("修改密码");
inline const QString kOldPasswordWrong = QStringLiteral("原密码错误！");
inline const QString kPasswordEmpty = QStringLiteral("密码不能为空");
inline const QString kPasswordsDiffer = QStringLiteral("新密码和确认密码不符！");
inline const QString kPasswordSaveFailed = QStringLiteral("密码保存失败：");
inline const QString kPasswordExpired = QStringLiteral("密码已过期，必须修改密码后才能继续登录");
constexpr int kPassWordSetModule = 5003;

class TfrmPassWordSet : public TfrmBaseDialog {
 public:
  explicit TfrmPassWordSet(QWidget* parent = nullptr);

  // 0 when the new password was saved (the session then logs in with it),
  // -1 when refused or the server failed (the message has been shown; the
  // typed texts stay).
  int SavePassword();
  void btnOKClick() override;
  // Shows the dialog modally; true when a new password was saved.
  bool Execute(QWidget* parent = nullptr);

  QLineEdit* edOld() const { return edOld_; }
  QLineEdit* edNew() const { return edNew_; }
  QLineEdit* edNew2() const { return edNew2_; }

 protected:
  // The keys start in 原密码 (in 新密码 when the login filled it in); Enter
  // moves on to the next field and confirms in the last.
  void FormShow() override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  QLineEdit* edOld_ = nullptr;
  QLineEdit* edNew_ = nullptr;
  QLineEdit* edNew2_ = nullptr;
};

// The login's expiry check: true when the login may continue; when the
// server reported the password expired (only while passwords expire), the
// dialog opens with the login password filled in and raises
// kPasswordExpired when no new password is saved.
bool CheckPasswordExpiry();

}  // namespace tovrin::sysadmin
