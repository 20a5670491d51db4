// As a user starts the program: the splash, the login window against the
// embedded stand-in with its demonstration account set, the main window with
// its menu, a page opened and closed, and the exit without backup.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

#include "client/common/core/ServerFactory.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/shell/Dispatcher.h"
#include "client/common/shell/Startup.h"
#include "client/common/shell/TfrmMain.h"
#include "client/common/shell/TfrmNavigator.h"
#include "ShellTestSupport.h"
#include "client/common/core/SysSettings.h"
#include "platform/data/DataSet.h"
#include "support/StandIn.h"

using namespace tovrin;

namespace {

class WelcomePage : public QWidget {
 public:
  WelcomePage() { setWindowTitle(QStringLiteral("测试页面")); }
};

}  // namespace

TEST(Startup, FromSplashThroughLoginToTheMainWindowAndOut) {
  test::SavedModules saved{1013};
  RegisterModule(1013, "测试页面", ModuleKind::Page, [] { return new WelcomePage; });
  InstallDefaultServerFactory();
  qApp->setQuitOnLastWindowClosed(false);
  ScriptedDialogs dialogs;
  dialogs.answer(2);  // the login offers to set the administrator's password: later

  // the user picks the administrator and clicks 登录
  bool loginSeen = false;
  QTimer answerLogin;
  answerLogin.setInterval(50);
  QObject::connect(&answerLogin, &QTimer::timeout, [&] {
    auto* login = qobject_cast<TfrmLogin*>(QApplication::activeModalWidget());
    if (!login || loginSeen) return;
    loginSeen = true;
    EXPECT_EQ(login->cbProfile()->currentData().toString(), "demo");
    login->cbUser()->setEditText("1");
    login->btnOKClick();
  });
  answerLogin.start();

  QStringList steps;
  TfrmSplash splash;
  std::unique_ptr<TfrmMain> main(
      StartProgram(&splash, [&](int, const QString& text) { steps << splash.CurrentMessage() + "|" + text; }));
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return CurrentUser().LoggedIn && main->Activated(); }, 60000));
  answerLogin.stop();
  QStringList expected;
  for (const QString& m : SplashMessages()) expected << m + "|" + m;
  EXPECT_EQ(steps, expected);
  EXPECT_TRUE(loginSeen);

  // the main window after login
  EXPECT_TRUE(main->isVisible());
  EXPECT_EQ(main->windowTitle(), TfrmMain::MainTitle("演示账套"));
  EXPECT_TRUE(main->StatusLabel("operator")->text().contains(CurrentUser().UserName));
  EXPECT_TRUE(main->StatusLabel("profile")->text().contains("演示账套"));
  ASSERT_NE(main->Navigator(), nullptr);
  EXPECT_EQ(main->Navigator()->CurrentPage(), TfrmNavigator::kDefaultStartPage);
  QMenu* base = main->FamilyMenu("基本信息");
  ASSERT_NE(base, nullptr);
  QAction* item = main->findChild<QAction*>("mi1013");
  ASSERT_NE(item, nullptr);

  // open the page from the menu and close it again
  item->trigger();
  QMdiSubWindow* page = main->FindModulePage(1013);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->windowTitle(), "测试页面");
  EXPECT_EQ(main->PageCount(), 2);
  const QString shots = qEnvironmentVariable("TOVRIN_SCREENSHOTS");
  if (!shots.isEmpty()) main->grab().save(shots + "/shell-main-e2e.png");
  page->close();
  test::FlushDeletes();
  EXPECT_EQ(main->PageCount(), 1);

  // 系统 → 直接退出(不备份)
  dialogs.answer(1);
  main->findChild<QAction*>("miExitNoBackup")->trigger();
  EXPECT_EQ(dialogs.last("choice")->text, "您确定要直接退出系统吗？(不备份)");
  EXPECT_TRUE(main->Ending());
  EXPECT_FALSE(main->isVisible());
  EXPECT_FALSE(dmMain().Connected());
  main.reset();
  SetServerFactory(nullptr);
  CurrentUser().clear();
}

// Two exits within the same minute against the real stand-in: both back the
// account set up (the second under a name of its own) and store the date.
TEST(Shutdown, TwoBackupsInOneMinuteBothSucceedAndStoreTheDate) {
  auto core = test::NewAccountSet(QStringLiteral("bk"), QStringLiteral("备份账套"), false);
  ASSERT_TRUE(test::LogInTo(core, QStringLiteral("bk")));
  Sys().AutoBackupDays = 0;  // at every exit
  ScriptedDialogs dialogs;
  {
    TfrmMain main(false);
    EXPECT_TRUE(main.RunAutoBackup());
    EXPECT_EQ(dialogs.last("notice")->text, "备份成功");
    EXPECT_TRUE(main.RunAutoBackup());
    EXPECT_EQ(dialogs.last("notice")->text, "备份成功");
  }
  DataSet ds;
  dmMain().ExecQuery("SELECT sysValue FROM sysData WHERE name = '自动备份日期'", ds);
  ASSERT_EQ(ds.recordCount(), 1);
  EXPECT_EQ(ds.field(0).asString(), QDate::currentDate().toString("yyyy-MM-dd"));
  server::ProfileInfo p;
  ASSERT_TRUE(core->findProfile(QStringLiteral("bk"), &p));
  EXPECT_EQ(QDir(core->backupDir(p)).entryList({"*.db"}, QDir::Files).size(), 2);
  test::LogOut();
}
