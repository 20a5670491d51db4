// The login and the data module against the embedded stand-in server.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>

#include "appserver/InProcessServer.h"
#include "client/common/core/AppFiles.h"
#include "client/common/core/ServerFactory.h"
#include "client/common/core/SysConfig.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "common/Error.h"
#include "support/StandIn.h"
#include "support/TestSupport.h"

using namespace tovrin;

namespace {

struct StandInFixture : ::testing::Test {
  std::shared_ptr<server::ServerCore> core;
  void SetUp() override {
    core = test::NewAccountSet("e2e", "测试账套", false);
    SetServerFactory([this](const QString&) { return std::make_shared<server::InProcessServer>(core); });
    CurrentUser().clear();
  }
  void TearDown() override { test::LogOut(); }
  static TLoginInput input(const QString& id, const QString& password) {
    TLoginInput in;
    in.ServerAddress = kEmbeddedServer;
    in.Profile = "e2e";
    in.UserId = id;
    in.UserName = id;
    in.Password = password;
    in.LoginDate = QDate(2026, 6, 1);
    return in;
  }
};

}  // namespace

TEST_F(StandInFixture, ProfilesAndOperatorsOfTheServer) {
  dmMain().Connect(std::make_shared<server::InProcessServer>(core));
  EXPECT_TRUE(TSysLogin::ProfileList().contains("e2e"));
  const auto users = TSysLogin::ProfileUsers("e2e");
  ASSERT_FALSE(users.empty());
  EXPECT_EQ(users.front().first, "1");
}

TEST_F(StandInFixture, AdministratorWithEmptyPasswordLogsIn) {
  EXPECT_TRUE(TSysLogin::Login(input("1", "")));  // the server says the password is empty
  EXPECT_TRUE(CurrentUser().IsAdmin());
  EXPECT_EQ(CurrentUser().ProfileDbName, "e2e");
  EXPECT_EQ(CurrentUser().ProfileName, "测试账套");
  EXPECT_EQ(Sys().DefaultBeginDate, "2026-05-02");
}

TEST_F(StandInFixture, WrongPasswordAndUnknownOperatorAreRefused) {
  EXPECT_THROW(TSysLogin::Login(input("1", "wrong")), Error);
  EXPECT_FALSE(CurrentUser().LoggedIn);
  EXPECT_THROW(TSysLogin::Login(input("999", "")), Error);
}

TEST_F(StandInFixture, RequestsAfterLoginCarryTheOperator) {
  TSysLogin::Login(input("1", ""));
  DataSet ds;
  dmMain().ExecQuery(" SELECT * FROM sysData ", ds);
  EXPECT_TRUE(ds.active());
}

// As a new user starts the program: the embedded server in the program folder
// gets the demonstration account set, the window logs the administrator in.
TEST(FirstStart, LoginWindowLogsIntoTheDemoAccountSet) {
  InstallDefaultServerFactory();
  ScriptedDialogs dialogs;
  {
    TfrmLogin dlg;
    ASSERT_GE(dlg.cbProfile()->count(), 1);
    EXPECT_EQ(dlg.cbProfile()->currentData().toString(), "demo");
    dlg.cbUser()->setEditText("1");
    dialogs.answer(2);  // skip setting the administrator's password
    dlg.btnOKClick();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  }
  EXPECT_TRUE(CurrentUser().IsAdmin());
  TSysConfigLoader loader;
  QStringList messages;
  loader.report = [&](const QString& m) { messages << m; };
  const bool loaded = loader.Load();
  // the connection check's own queries are understood by the server
  DataSet ds;
  EXPECT_NO_THROW(dmMain().ExecQuery(TdmMain::MessageQuery("1"), ds));
  EXPECT_NO_THROW(dmMain().ExecQuery(TdmMain::StampQuery(), ds));
  for (const QString& q : {TSysConfigLoader::AdvancePaymentQuery(), TSysConfigLoader::PromotionsQuery(),
                           TSysConfigLoader::GiftContractsQuery(), TSysConfigLoader::BillAuditQuery(),
                           TSysConfigLoader::FieldNamesQuery(), TSysConfigLoader::SysConfQuery()})
    EXPECT_NO_THROW(dmMain().ExecQuery(q, ds)) << q.toStdString();
  dmMain().Disconnect();
  SetServerFactory(nullptr);
  CurrentUser().clear();
  EXPECT_TRUE(loaded) << messages.join('\n').toStdString();
}

TEST_F(StandInFixture, AdministratorPasswordSetAtLoginIsTheNextLoginsPassword) {
  ASSERT_TRUE(TSysLogin::Login(input("1", "")));
  TSysLogin::SetAdminPassword("Neu-2026");
  EXPECT_FALSE(TSysLogin::Login(input("1", "Neu-2026")));
  EXPECT_THROW(TSysLogin::Login(input("1", "")), Error);
}
