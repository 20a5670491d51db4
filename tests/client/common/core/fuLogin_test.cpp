// Login, the login window and the workstation settings.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "FakeAppServer.h"
#include "client/common/core/AppFiles.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/DialogHook.h"
#include "common/Error.h"
#include "common/IniFile.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

// Installs a factory that hands out one fake server for every address.
struct LoginFixture : ::testing::Test {
  std::shared_ptr<FakeAppServer> fake = std::make_shared<FakeAppServer>();
  void SetUp() override {
    ResetSettingsIni();
    QFile::remove(GetAppDir() + "vuro3config.ini");
    CurrentUser().clear();
    SetServerFactory([this](const QString&) { return fake; });
    fake->script("GetProfileList", "",
                 Ok({}, Rows({"profileName", "profileText"}, {{"demo", "示范账套"}, {"shop2", ""}})));
    fake->script("GetProfileUserInfo", "demo", Ok({}, Rows({"UserId", "UserName"}, {{"1", "管理员"}, {"5", "张三"}})));
    fake->handler = [](const link::Request& r) {
      if (r.method != "Login") return Ok();
      ParamList p(r.params);
      if (p.value("UserId") == "5" && p.value("Password") == "a;b=c")
        return Ok("UserId=5\r\nUserName=张三\r\nProfileName=tovrin_demo\r\nProfileText=示范账套\r\n"
                  "DbUserName=sa\r\nNoBillDateEdit=1\r\nPasswordEmpty=0");
      if (p.value("UserId") == "1" && p.value("Password").isEmpty())
        return Ok("UserId=1\r\nUserName=管理员\r\nProfileName=tovrin_demo\r\nPasswordEmpty=1");
      return Fail("操作员或密码错误");
    };
  }
  void TearDown() override {
    dmMain().Disconnect();
    SetServerFactory(nullptr);
    CurrentUser().clear();
  }
  TLoginInput input(const QString& user, const QString& password) {
    TLoginInput in;
    in.ServerAddress = kEmbeddedServer;
    in.Profile = "demo";
    in.UserName = user;
    in.UserId = user == "张三" ? "5" : user == "管理员" ? "1" : "";
    in.Password = password;
    in.LoginDate = QDate(2026, 3, 31);
    return in;
  }
};

}  // namespace

TEST_F(LoginFixture, RightPasswordFillsTheOperator) {
  EXPECT_FALSE(TSysLogin::Login(input("张三", "a;b=c")));
  const TLoginedUser& u = CurrentUser();
  EXPECT_TRUE(u.LoggedIn);
  EXPECT_EQ(u.UserId, "5");
  EXPECT_EQ(u.UserName, "张三");
  EXPECT_EQ(u.ProfileName, "示范账套");
  EXPECT_EQ(u.ProfileDbName, "tovrin_demo");
  EXPECT_EQ(u.DbUserName, "sa");
  EXPECT_FALSE(u.ComputerName.isEmpty());
  EXPECT_FALSE(u.IP.isEmpty());
  EXPECT_FALSE(u.IsAdmin());
  EXPECT_EQ(Sys().LoginDate, QDate(2026, 3, 31));
  EXPECT_EQ(Sys().DefaultBeginDate, "2026-03-01");
  EXPECT_EQ(Sys().DefaultEndDate, "2026-03-31");
  EXPECT_FALSE(Sys().BillDateEditable);
  // InitDataBase on the account set comes before the login
  EXPECT_EQ(fake->callNames(), (QStringList{"InitDataBase:demo", "Login:"}));
  const ParamList sent(fake->calls()[1].params);
  EXPECT_EQ(sent.value("LoginDate"), "2026-03-31");
  EXPECT_EQ(sent.escaped("Profile"), "demo");
  EXPECT_TRUE(sent.contains("ComputerName"));
}

TEST_F(LoginFixture, WrongPasswordIsRefusedAndNothingSecretIsKept) {
  try {
    TSysLogin::Login(input("张三", "wrong"));
    FAIL() << "no refusal";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "操作员或密码错误");
  }
  EXPECT_FALSE(CurrentUser().LoggedIn);
  TSysLogin::Login(input("张三", "a;b=c"));
  QFile ini(GetAppDir() + "vuro3config.ini");
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  const QByteArray content = ini.readAll();
  EXPECT_FALSE(content.contains("a;b=c"));
  EXPECT_FALSE(content.contains("wrong"));
}

TEST_F(LoginFixture, WindowLogsInAndOffersTheAdministratorPassword) {
  ScriptedDialogs dialogs;
  TfrmLogin dlg;
  EXPECT_EQ(dlg.cbServer()->itemText(0), kEmbeddedServer);
  EXPECT_EQ(dlg.cbProfile()->count(), 2);
  EXPECT_EQ(dlg.cbProfile()->itemText(0), "示范账套");  // the text shows, the name is sent
  EXPECT_EQ(dlg.cbProfile()->itemText(1), "shop2");
  EXPECT_EQ(dlg.edPassword()->echoMode(), QLineEdit::Password);
  dlg.cbUser()->setEditText("管理员");
  dlg.edPassword()->clear();
  dialogs.answer(1).answerText("s3cret").answerText("s3cret");
  dlg.btnOKClick();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(CurrentUser().IsAdmin());
  const auto calls = fake->calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().method, "ExecCommand");
  EXPECT_EQ(calls.back().name, "SetPassword");
  const ParamList sent(calls.back().params);
  EXPECT_EQ(sent.value("UserId"), "1");
  EXPECT_EQ(sent.value("Password"), "s3cret");
  EXPECT_TRUE(dlg.edPassword()->text().isEmpty());
}

TEST_F(LoginFixture, AdministratorPasswordCanBeSkipped) {
  ScriptedDialogs dialogs;
  TfrmLogin dlg;
  dlg.cbUser()->setEditText("管理员");
  dialogs.answer(2);
  dlg.btnOKClick();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(fake->calls().back().method, "Login");
}

TEST_F(LoginFixture, WindowShowsTheRefusalAndStaysOpen) {
  ScriptedDialogs dialogs;
  TfrmLogin dlg;
  dlg.cbUser()->setEditText("张三");
  dlg.edPassword()->setText("nope");
  dlg.btnOKClick();
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  ASSERT_NE(dialogs.last(), nullptr);
  EXPECT_EQ(dialogs.last()->text, "操作员或密码错误");
  EXPECT_TRUE(dlg.edPassword()->text().isEmpty());
}

TEST_F(LoginFixture, RemoteServersAndClientId) {
  TSysLogin::AddRemoteServer("10.0.0.5:211");
  TSysLogin::AddRemoteServer("erp.example:8211");
  TSysLogin::AddRemoteServer("10.0.0.5:211");
  EXPECT_THROW(TSysLogin::AddRemoteServer("no port"), Error);
  EXPECT_THROW(TSysLogin::AddRemoteServer("host:70000"), Error);
  EXPECT_EQ(TSysLogin::ServerList(), (QStringList{kEmbeddedServer, "10.0.0.5:211", "erp.example:8211"}));

  EXPECT_EQ(TSysLogin::ReadClientId(), "");
  TSysLogin::SetClientId(" 03 ");
  EXPECT_EQ(TSysLogin::ReadClientId(), "03");
  EXPECT_EQ(ConfigIni().readString("_CLIENT_", "Client_ID"), "03");
  ConfigIni().deleteKey("_CLIENT_", "ClientID");
  EXPECT_EQ(TSysLogin::ReadClientId(), "03");  // the second key still answers
}

TEST_F(LoginFixture, OperationLogRow) {
  TSysLogin::Login(input("张三", "a;b=c"));
  fake->requests.clear();
  CurrentUser().WriteOperationLog(1, "进货单");
  CurrentUser().WriteOperationLog(0, "");  // an empty caption writes nothing
  ASSERT_EQ(fake->calls().size(), 1u);
  const link::Request r = fake->calls()[0];
  EXPECT_EQ(r.name, "p_sys_Up_Log");
  ParamList p(r.params);
  EXPECT_EQ(p.escaped("logMsgCont"), "打开窗口[进货单]");
  EXPECT_EQ(p.escaped("logUserName"), "张三");
  EXPECT_EQ(p.value("logMsgType"), "1");
  EXPECT_EQ(p.value("logUserId"), "5");
  SetApplicationEnding(true);
  CurrentUser().WriteOperationLog(2, "进货单");
  SetApplicationEnding(false);
  EXPECT_EQ(fake->calls().size(), 1u);
}

TEST_F(LoginFixture, WindowStartsInThePasswordAndRemovesAnAddedServer) {
  TSysLogin::AddRemoteServer("10.0.0.5:211");
  TSysLogin::AddRemoteServer("10.0.0.6:211");
  ScriptedDialogs dialogs;
  TfrmLogin dlg;
  dlg.show();
  dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  EXPECT_EQ(dlg.cbUser()->currentText(), "管理员");
  EXPECT_EQ(QApplication::focusWidget(), dlg.edPassword());  // the operator is there: type the password
  // the login date after Tab takes a whole date typed with its separators
  QTest::keyClick(dlg.edPassword(), Qt::Key_Tab);
  ASSERT_TRUE(dlg.edDate()->hasFocus());
  for (const QChar c : QStringLiteral("2026-10-01")) QTest::keyClicks(QApplication::focusWidget(), QString(c));
  EXPECT_EQ(dlg.edDate()->date(), QDate(2026, 10, 1));
  EXPECT_TRUE(dlg.edDate()->hasFocus());

  auto* remove = dlg.findChild<QPushButton*>("btnDelServer");
  ASSERT_NE(remove, nullptr);
  EXPECT_FALSE(remove->isEnabled());  // the embedded server stays
  dlg.cbServer()->setCurrentIndex(dlg.cbServer()->findText("10.0.0.5:211"));
  ASSERT_TRUE(remove->isEnabled());
  remove->click();
  EXPECT_EQ(dlg.cbServer()->findText("10.0.0.5:211"), -1);
  EXPECT_EQ(TSysLogin::ServerList(), (QStringList{kEmbeddedServer, "10.0.0.6:211"}));
}

TEST_F(LoginFixture, FailedConnectionLeavesTheFieldsTheirHeight) {
  ScriptedDialogs dialogs;
  TfrmLogin dlg;
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  const int before = dlg.edPassword()->height();
  SetServerFactory([](const QString&) -> std::shared_ptr<link::IAppServer> {
    throw Error(QStringLiteral("无法连接应用服务器 192.168.100.200:2110：连接被拒绝，该地址上没有运行应用服务器或端口不对"));
  });
  TSysLogin::AddRemoteServer("192.168.100.200:2110");
  dlg.cbServer()->addItem("192.168.100.200:2110");
  dlg.cbServer()->setCurrentIndex(dlg.cbServer()->count() - 1);
  QApplication::processEvents();
  auto* status = dlg.findChild<QLabel*>("lbStatus");
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->text().contains("连接被拒绝"));
  for (QWidget* w : std::initializer_list<QWidget*>{dlg.cbServer(), dlg.cbProfile(), dlg.cbUser(), dlg.edPassword(),
                                                   dlg.edDate()})
    EXPECT_GE(w->height(), w->sizeHint().height()) << w->objectName().toStdString();
  EXPECT_EQ(dlg.edPassword()->height(), before);
  EXPECT_GE(status->height(), status->heightForWidth(status->width()));  // the whole text shows
}
