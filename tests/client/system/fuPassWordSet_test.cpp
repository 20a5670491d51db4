// The password change dialog and the login's expiry check, against the
// in-process stand-in: the server checks the old password and keeps the new
// one, the session goes on with it.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "client/common/core/SysConfig.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/system/fuPassWordSet.h"
#include "common/Error.h"
#include "common/ParamList.h"
#include "support/StandIn.h"

namespace tovrin::sysadmin {
namespace {

class PassWordSet : public ::testing::Test {
 protected:
  void SetUp() override {
    core_ = test::NewAccountSet("pwset", "密码测试", false);
    test::AddOperator(core_, "pwset", 2, {});
  }
  void TearDown() override { test::LogOut(); }

  // Operator 2 with the password "clerk-pass", password expiry set to
  // `days` and the stored expiry date `expiry`, logged in.
  void LogInClerk(const QString& days, const QString& expiry) {
    test::LogInTo(core_, "pwset");
    ParamList p;
    p.setValue(QStringLiteral("UserId"), QStringLiteral("2"));
    p.setValue(QStringLiteral("Password"), QStringLiteral("clerk-pass"));
    TdmMain::instance().ExecCommand(QStringLiteral("SetPassword"), p);
    test::FixtureSql(QStringLiteral("DELETE FROM sysData WHERE name = '密码有效期天数'"));
    test::FixtureSql(QStringLiteral("INSERT INTO sysData(name, sysValue) VALUES('密码有效期天数', '%1')").arg(days));
    test::FixtureSql(QStringLiteral("UPDATE sysuser SET yxqdate = '%1' WHERE id = 2").arg(expiry));
    test::LogOut();
    test::LogInTo(core_, "pwset", QStringLiteral("2"), QStringLiteral("clerk-pass"));
    ASSERT_TRUE(LoadSysConfig());
  }

  std::shared_ptr<server::ServerCore> core_;
};

TEST_F(PassWordSet, RefusalsAndTwoChangesInOneSession) {
  ASSERT_TRUE(test::LogInTo(core_, "pwset"));
  ScriptedDialogs dialogs;
  struct Case {
    const char* old;
    const char* next;
    const char* again;
    QString message;  // shown under "提示"; empty when saved
  } cases[] = {
      {"wrong", "first-pass", "first-pass", kOldPasswordWrong},
      {"", "   ", "   ", kPasswordEmpty},
      {"", "", "", kPasswordEmpty},
      {"", "first-pass", "first-pasz", kPasswordsDiffer},
      {"", "abc", "abc", kPasswordSaveFailed},                // the server's shortest length
      {" ", " first-pass ", "first-pass", {}},                // compared trimmed, kept with its blanks
      {"", "second-pass", "second-pass", kOldPasswordWrong},  // the session knows the new one
      {"first-pass", "second-pass", "second-pass", kOldPasswordWrong},
      {" first-pass ", "second-pass", "second-pass", {}},     // a password with blanks as typed
  };
  for (const Case& k : cases) {
    TfrmPassWordSet dlg;
    dlg.edOld()->setText(QString::fromUtf8(k.old));
    dlg.edNew()->setText(QString::fromUtf8(k.next));
    dlg.edNew2()->setText(QString::fromUtf8(k.again));
    dialogs.clear();
    const int result = dlg.SavePassword();
    EXPECT_EQ(result, k.message.isEmpty() ? 0 : -1) << k.old << "/" << k.next;
    if (k.message.isEmpty()) {
      EXPECT_TRUE(dialogs.asked().empty()) << k.next;
    } else {
      ASSERT_EQ(dialogs.asked().size(), 1u) << k.next;
      EXPECT_EQ(dialogs.asked().front().title, QStringLiteral("提示"));
      EXPECT_TRUE(dialogs.asked().front().text.startsWith(k.message)) << dialogs.asked().front().text.toStdString();
      EXPECT_EQ(dlg.edNew()->text(), QString::fromUtf8(k.next));  // the input stays
    }
  }
  test::LogOut();
  EXPECT_THROW(test::LogInTo(core_, "pwset", QStringLiteral("1"), QStringLiteral(" first-pass ")), Error);
  EXPECT_THROW(test::LogInTo(core_, "pwset", QStringLiteral("1"), QStringLiteral("second-pass ")), Error);
  EXPECT_NO_THROW(test::LogInTo(core_, "pwset", QStringLiteral("1"), QStringLiteral("second-pass")));
}

TEST_F(PassWordSet, ExpiryAtLogin) {
  const QString yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
  const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
  struct Case {
    QString days, expiry;
    bool asks;
  } cases[] = {
      {"30", "", false},
      {"30", tomorrow, false},
      {"0", "", false},
      {"30", yesterday, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE((k.days + " " + k.expiry).toStdString());
    LogInClerk(k.days, k.expiry);
    ScriptedDialogs dialogs;
    dialogs.cancel();
    if (k.asks) {
      try {
        CheckPasswordExpiry();
        ADD_FAILURE() << "a cancelled change must end the login";
      } catch (const Error& e) {
        EXPECT_EQ(e.message(), kPasswordExpired);
      }
      // the dialog came with the login password filled in
      ASSERT_NE(dialogs.last(QStringLiteral("password")), nullptr);
      EXPECT_EQ(dialogs.last(QStringLiteral("password"))->values, QStringList{QStringLiteral("clerk-pass")});
    } else {
      EXPECT_TRUE(CheckPasswordExpiry());
      EXPECT_TRUE(dialogs.asked().empty());
    }
    test::LogOut();
  }
}

TEST_F(PassWordSet, AnExpiredPasswordChangedAtLoginStartsANewValidity) {
  const QString yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
  LogInClerk(QStringLiteral("30"), yesterday);
  ScriptedDialogs dialogs;
  dialogs.answerTexts({QStringLiteral("clerk-pass"), QStringLiteral("clerk-new-1"), QStringLiteral("clerk-new-1")});
  EXPECT_TRUE(CheckPasswordExpiry());
  EXPECT_FALSE(CurrentUser().PasswordExpired);
  // a second change in the same session takes the new one as the old
  TfrmPassWordSet dlg;
  dlg.edOld()->setText(QStringLiteral("clerk-new-1"));
  dlg.edNew()->setText(QStringLiteral("clerk-new-2"));
  dlg.edNew2()->setText(QStringLiteral("clerk-new-2"));
  EXPECT_EQ(dlg.SavePassword(), 0);
  test::LogOut();
  const bool adminEmpty = test::LogInTo(core_, "pwset", QStringLiteral("2"), QStringLiteral("clerk-new-2"));
  EXPECT_FALSE(adminEmpty);
  EXPECT_FALSE(CurrentUser().PasswordExpired);
}

}  // namespace
}  // namespace tovrin::sysadmin
