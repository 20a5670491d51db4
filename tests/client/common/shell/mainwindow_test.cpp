// The module registry and the menus built from it, the navigator, the news
// strip, the error handler and the exit with its automatic backup.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <QUrl>

#include "client/common/core/AppFiles.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/shell/Dispatcher.h"
#include "client/common/shell/NewsStrip.h"
#include "client/common/shell/ShellHooks.h"
#include "client/common/shell/Startup.h"
#include "client/common/shell/TfrmSysErrorMessage.h"
#include "common/AppDir.h"
#include "common/Error.h"
#include "common/IniFile.h"
#include "support/Keys.h"
#include "support/TestSupport.h"
#include "ShellTestSupport.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

QStringList actionTexts(QMenu* menu) {
  QStringList out;
  if (!menu) return out;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) out << a->text();
  return out;
}

struct RegistryFixture : ::testing::Test {
  SavedModules saved{1001, 1003, 300301, 5005, 4010};
  void SetUp() override {
    RegisterModule(1001, "测试货品", ModuleKind::Page, [] { return new TestPage; });
    RegisterModule(1003, "测试往来", ModuleKind::Page, [] { return new TestPage; });
    RegisterReport(300301, "测试货品统计", ReportOrder::QueryFirst, [] { return new TestPage; },
                   [](QWidget*) { return true; });
    RegisterAction(5005, "测试备份", [] {});
    RegisterModule(4010, "没有工厂", ModuleKind::Page, nullptr);  // not available
  }
  void TearDown() override {
    MenuRights().Clear();
    CurrentUser().clear();
  }
};

}  // namespace

TEST(ModuleFamilies, NumbersFallIntoTheirFamilies) {
  const std::pair<int, const char*> cases[] = {
      {1000, "基本信息"},  {1014, "基本信息"},   {2001, "业务单据"}, {2035, "业务单据"},
      {201701, "库存管理"}, {201808, "委托代销"}, {201905, "财务管理"}, {20190501, "财务管理"},
      {20190706, "财务管理"}, {202003, "借进借出"}, {202103, "委外加工"}, {202202, "仓库管理"},
      {202305, "配置与导出"}, {3029, "查询报表"}, {300301, "查询报表"}, {301503, "查询报表"},
      {4001, "辅助功能"},  {401101, "辅助功能"},  {4305, "发票管理"}, {4404, "赠品合同"},
      {4504, "配送管理"},  {5012, "系统维护"},    {101305, "期初建账"}, {500403, "系统管理"},
  };
  for (const auto& [number, caption] : cases) {
    QString got;
    for (const ModuleFamily& f : ModuleFamilies())
      if (f.id == FamilyOf(number)) got = f.caption;
    EXPECT_EQ(got, QString::fromUtf8(caption)) << number;
  }
  EXPECT_EQ(FamilyOf(999), 0);
  EXPECT_EQ(FamilyOf(2036), 0);
}

TEST_F(RegistryFixture, QuickSearchFindsByCaptionAndPinyinInitials) {
  auto numbers = [](const std::vector<ModuleInfo>& list) {
    std::vector<int> out;
    for (const ModuleInfo& m : list) out.push_back(m.number);
    return out;
  };
  EXPECT_EQ(numbers(FindModulesByText("测试货品")), (std::vector<int>{1001, 300301}));
  EXPECT_EQ(numbers(FindModulesByText("cswl")), (std::vector<int>{1003}));  // 测试往来
  EXPECT_EQ(numbers(FindModulesByText("CSHPTJ")), (std::vector<int>{300301}));
  EXPECT_TRUE(FindModulesByText("  ").empty());
  EXPECT_TRUE(FindModulesByText("没有工厂").empty());  // never offered
  // the caption equal to the text comes before a lower number that only contains it
  SavedModules more{1000};
  RegisterModule(1000, "期初测试货品统计", ModuleKind::Page, [] { return new TestPage; });
  EXPECT_EQ(numbers(FindModulesByText("测试货品统计")), (std::vector<int>{300301, 1000}));
  // so do the whole initials of a caption: cshp is 测试货品 before 测试货品统计
  EXPECT_EQ(numbers(FindModulesByText("CSHP")), (std::vector<int>{1001, 1000, 300301}));
}

TEST_F(RegistryFixture, MenuShowsOnlyRegisteredModulesTheOperatorMayOpen) {
  FakeSession session("5");
  GrantRights({"1001", "300301", "5005"});
  TfrmMain main(false);
  EXPECT_EQ(actionTexts(main.FamilyMenu("基本信息")), QStringList({"测试货品"}));  // 1003 not granted
  EXPECT_EQ(actionTexts(main.FamilyMenu("查询报表")), QStringList({"进货报表(&J)"}));
  EXPECT_EQ(actionTexts(main.findChild<QMenu*>("mnuGroup0")), QStringList({"测试货品统计"}));
  EXPECT_EQ(main.FamilyMenu("辅助功能"), nullptr);  // its only module has no factory
  EXPECT_EQ(main.FamilyMenu("业务单据"), nullptr);  // nothing granted there
  EXPECT_EQ(main.findChild<QAction*>("mi4010"), nullptr);
  const QStringList system = actionTexts(main.SystemMenu());
  EXPECT_EQ(system.first(), "测试备份");
  EXPECT_TRUE(system.contains("直接退出(不备份)"));

  // the administrator sees every registered module
  CurrentUser().UserId = "1";
  main.BuildMenus();
  const QStringList base = actionTexts(main.FamilyMenu("基本信息"));
  EXPECT_TRUE(base.contains("测试货品") && base.contains("测试往来")) << base.join(',').toStdString();
  EXPECT_EQ(main.findChild<QAction*>("mi4010"), nullptr);

  // the menu item opens its module
  QAction* item = main.findChild<QAction*>("mi1003");
  ASSERT_NE(item, nullptr);
  item->trigger();
  EXPECT_NE(main.FindModulePage(1003), nullptr);
}

TEST(ModuleGroups, ReportsFallIntoTheGroupsOfTheirFamilies) {
  const std::pair<int, const char*> cases[] = {
      {300301, "进货报表(&J)"},   {30031301, "进货报表(&J)"}, {3025, "进货报表(&J)"},     {300401, "销售报表(&B)"},
      {30040601, "销售报表(&B)"}, {3026, "销售报表(&B)"},     {300515, "库存报表(&K)"},   {301504, "库存报表(&K)"},
      {3020, "库存报表(&K)"},     {300601, "往来与财务报表(&L)"}, {30070601, "往来与财务报表(&L)"},
      {3021, "往来与财务报表(&L)"}, {3030, "往来与财务报表(&L)"}, {300801, "代销、借还与委外报表(&D)"},
      {300905, "代销、借还与委外报表(&D)"}, {301003, "代销、借还与委外报表(&D)"}, {3029, ""}, {1003, ""}, {2003, ""},
  };
  for (const auto& [number, caption] : cases) {
    const int g = GroupOf(number);
    EXPECT_EQ(g < 0 ? QString() : ModuleGroups()[size_t(g)].caption, QString::fromUtf8(caption)) << number;
  }
}

// The report menu by keys: its groups in their order with their letters,
// the modules of no group after them; the letter opens the group, Enter
// the module lit in it.
TEST_F(RegistryFixture, ReportMenuGroupsAreReachedByTheirLetters) {
  FakeSession session("5");
  GrantRights({"300301", "300401", "30031301", "3029"});
  SavedModules more{300401, 30031301, 3029};
  RegisterReport(300401, "测试销售统计", ReportOrder::ShowFirst, [] { return new TestPage; }, [](QWidget*) { return true; });
  int opened = 0;
  RegisterReport(30031301, "测试进货单统计", ReportOrder::ShowFirst, [&opened] { ++opened; return new TestPage; },
                 [](QWidget*) { return true; });
  RegisterModule(3029, "测试报警", ModuleKind::Page, [] { return new TestPage; });
  TfrmMain main(false);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  QMenu* reports = main.FamilyMenu("查询报表");
  ASSERT_NE(reports, nullptr);
  EXPECT_EQ(actionTexts(reports), QStringList({"进货报表(&J)", "销售报表(&B)", "测试报警"}));
  EXPECT_EQ(actionTexts(main.findChild<QMenu*>("mnuGroup0")), QStringList({"测试货品统计", "测试进货单统计"}));
  reports->popup(main.mapToGlobal(QPoint(0, 0)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(reports));
  QTest::keyClick(reports, Qt::Key_J);
  QMenu* purchase = main.findChild<QMenu*>("mnuGroup0");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(purchase));
  QTest::keyClick(purchase, Qt::Key_Down);
  QTest::keyClick(purchase, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(opened, 1);
}

TEST_F(RegistryFixture, LoadMenuRightsReadsTheOperatorsRightsAndRebuilds) {
  FakeSession session("5");
  session.fake().script("ExecProcQuery", "p_sys_Get_purview",
                        Ok({}, Rows({"code", "isbj", "hide"}, {{"1003", "0", "1"}, {"1001", "0", "0"}})));
  TfrmMain main(false);
  EXPECT_EQ(main.FamilyMenu("基本信息"), nullptr);
  main.LoadMenuRights();
  EXPECT_EQ(actionTexts(main.FamilyMenu("基本信息")), QStringList({"测试往来"}));
  const link::Request& r = session.fake().calls().back();
  EXPECT_EQ(ParamList(r.params).value("userid"), "5");
  EXPECT_EQ(ParamList(r.params).value("czyid"), "5");
}

TEST_F(RegistryFixture, QuickSearchBoxOpensTheOneModuleFound) {
  FakeSession session("1");
  TfrmMain main(false);
  EXPECT_EQ(main.QuickSearch("cswl"), 1);
  EXPECT_NE(main.FindModulePage(1003), nullptr);
  EXPECT_EQ(main.QuickSearch("测试货品"), 2);  // offered in a menu
  EXPECT_EQ(main.FindModulePage(1001), nullptr);
  EXPECT_EQ(main.QuickSearch("xyz"), 0);
}

TEST(QuickSearch, FindCustomerOpensThePartnerPageOnlyWithRows) {
  FakeSession session("5");
  ScriptedDialogs dialogs;
  TestPage::alive = 0;
  int rows = 0;
  QString searched;
  ShellHooks().createCustomerPage = [] { return new TestPage("单位应收应付"); };
  ShellHooks().findCustomers = [&](QWidget*, const QString& text, int& n) {
    searched = text;
    n = rows;
    return rows >= 0;
  };
  TfrmMain main(false);
  EXPECT_EQ(main.QuickSearchKind()->count(), ShellHooks().findStock ? 3 : 2);
  EXPECT_FALSE(main.FindCustomer("华为"));  // no right of 300601
  EXPECT_EQ(dialogs.last("info")->text, "无操作权限");
  EXPECT_TRUE(searched.isEmpty());

  GrantRights({"300601"});
  const std::pair<int, bool> cases[] = {{-1, false}, {0, false}, {3, true}};
  for (const auto& [n, opened] : cases) {
    rows = n;
    dialogs.clear();
    EXPECT_EQ(main.FindCustomer("  华为 "), opened) << n;
    EXPECT_EQ(searched, "华为");
    EXPECT_EQ(dialogs.last("info") != nullptr, n == 0);
    EXPECT_EQ(TestPage::alive, opened ? 1 : 0);
  }
  ShellHooks() = TShellHooks();
  MenuRights().Clear();
}

// ---------------------------------------------------------------- navigator

// The main window by keys: Ctrl+F reaches the quick search with its text
// selected, 查客户 chosen in the box runs the customer search (not the
// function search), a popup of functions starts on its first entry.
TEST(QuickSearch, ReachedByKeysAndEachKindRunsItsOwnSearch) {
  FakeSession session("1");
  ScriptedDialogs dialogs;
  QString searched;
  ShellHooks().createCustomerPage = [] { return new TestPage("单位应收应付"); };
  ShellHooks().findCustomers = [&](QWidget*, const QString& text, int& n) {
    searched = text;
    n = 0;
    return true;
  };
  TfrmMain main(false);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  QLineEdit* box = main.QuickSearchBox();
  box->setText("old");
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &main, Qt::Key_F, Qt::ControlModifier);
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), box);
  EXPECT_EQ(box->selectedText(), "old");
  QTest::keyClicks(box, "hzyl");  // typing replaces the old text
  EXPECT_EQ(box->text(), "hzyl");
  main.QuickSearchKind()->setCurrentIndex(main.QuickSearchKind()->findText("查客户"));
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(searched, "hzyl");
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "查询无数据");
  ShellHooks() = TShellHooks();
}

// Pages of the main window: closing the page in front goes back to the page
// it was opened from; 关闭窗口 closes the page in front only; two pages of
// one title are told apart; the 窗口 menu lists the open pages.
TEST(Pages, CloseReturnsToTheOpenerAndTheWindowMenuListsThePages) {
  FakeSession session("1");
  TestPage::alive = 0;
  TfrmMain main(false);
  main.resize(1000, 700);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  auto* first = new TestPage("统计");
  auto* second = new TestPage("其它");
  main.AddPage(first, 0, QString());
  main.AddPage(second, 0, QString());
  QMdiSubWindow* firstSub = qobject_cast<QMdiSubWindow*>(first->parentWidget());
  main.ActivatePage(firstSub);
  auto* ledger = new TestPage("账本");  // opened from 统计
  main.AddPage(ledger, 0, QString());
  auto* again = new TestPage("账本");
  main.AddPage(again, 0, QString());
  QMdiSubWindow* againSub = qobject_cast<QMdiSubWindow*>(again->parentWidget());
  EXPECT_EQ(againSub->windowTitle(), "账本 (2)");
  main.ActivatePage(qobject_cast<QMdiSubWindow*>(ledger->parentWidget()));
  QApplication::processEvents();

  QMenu* window = main.findChild<QMenu*>("mnuWindow");
  ASSERT_NE(window, nullptr);
  emit window->aboutToShow();
  QStringList listed;
  for (QAction* a : window->actions())
    if (a->property("pageEntry").toBool() && !a->isSeparator()) listed << a->text();
  EXPECT_EQ(listed.size(), main.PageCount());
  EXPECT_TRUE(listed.contains("&4 账本 (2)")) << listed.join(" | ").toStdString();

  // 关闭窗口 (Ctrl+F4): the ledger in front goes, 统计 that opened it comes back
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &main, Qt::Key_F4, Qt::ControlModifier);
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(TestPage::alive, 3);
  EXPECT_EQ(main.mdiArea()->activeSubWindow(), firstSub);
  ShellHooks() = TShellHooks();
}

// A page opened while the one it replaces has just closed (a document
// reopened after its red reversal) keeps the plain title.
TEST(Pages, APageClosedAMomentAgoLeavesItsTitleFree) {
  FakeSession session("1");
  TestPage::alive = 0;
  TfrmMain main(false);
  main.resize(1000, 700);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  auto* old = new TestPage("进货单");
  main.AddPage(old, 0, QString());
  old->close();  // its sub-window is still there until the events run
  auto* reopened = new TestPage("进货单");
  main.AddPage(reopened, 0, QString());
  EXPECT_EQ(qobject_cast<QMdiSubWindow*>(reopened->parentWidget())->windowTitle(), "进货单");
  auto* second = new TestPage("进货单");  // two open pages are still told apart
  main.AddPage(second, 0, QString());
  EXPECT_EQ(qobject_cast<QMdiSubWindow*>(second->parentWidget())->windowTitle(), "进货单 (2)");
  ShellHooks() = TShellHooks();
}

TEST(Navigator, StartPageComesFromTheSettingsOfTheOperator) {
  const QString key = "CYGNPAGE7";
  const std::pair<QString, int> cases[] = {{"", 2}, {"1", 1}, {"4", 4}, {"0", 2}, {"5", 2}, {"abc", 2}};
  for (const auto& [stored, expected] : cases) {
    if (stored.isEmpty()) ConfigIni().deleteKey(kClientSection, key);
    else ConfigIni().writeString(kClientSection, key, stored);
    EXPECT_EQ(TfrmNavigator::StartPage("7"), expected) << stored.toStdString();
  }
  CurrentUser().UserId = "7";
  TfrmNavigator nav;
  nav.ShowPage(3);
  EXPECT_EQ(nav.CurrentPage(), 3);
  EXPECT_EQ(ConfigIni().readString(kClientSection, key), "3");
  nav.pages()->setCurrentIndex(1);  // the user's choice is kept too
  EXPECT_EQ(ConfigIni().readString(kClientSection, key), "1");
  CurrentUser().clear();
}

TEST(Navigator, TilesOpenOnlyBuiltModules) {
  FakeSession session("1");
  SavedBillForm saved(5);
  RegisterBillForm(5, [] { return new FakeBillForm; });
  TfrmNavigator nav;
  bool found = false;
  for (QToolButton* b : nav.Tiles(1)) {
    const int module = b->property("moduleNo").toInt();
    EXPECT_EQ(b->isEnabled(), FindModule(module).has_value()) << module;
    found |= module == 2004 && b->isEnabled();  // 进货单 has a form
  }
  EXPECT_TRUE(found);
}

TEST(Navigator, RemindersOpenTheAlarmBookOnTheirKind) {
  FakeSession session("1");
  const auto installed = ShellHooks().openAlarmBook;  // the alarm book's own, when linked in
  ShellHooks().openAlarmBook = nullptr;
  {
    TfrmNavigator nav;
    ASSERT_EQ(nav.Reminders().size(), 16u);
    EXPECT_FALSE(nav.Reminders().front()->isEnabled());  // no alarm book yet
  }
  std::vector<int> opened;
  ShellHooks().openAlarmBook = [&](int kind) { opened.push_back(kind); };
  TfrmNavigator nav;
  QToolButton* first = nav.findChild<QToolButton*>("lbkcsx");
  QToolButton* last = nav.findChild<QToolButton*>("lbwgzcg");
  ASSERT_TRUE(first && last);
  EXPECT_TRUE(first->isEnabled());
  first->click();
  last->click();
  EXPECT_EQ(opened, (std::vector<int>{1, 17}));
  // Enter on the focused reminder opens it, as Space does
  nav.show();
  nav.activateWindow();
  last->setFocus();
  PressKey(Qt::Key_Return);
  PressKey(Qt::Key_Space);
  EXPECT_EQ(opened, (std::vector<int>{1, 17, 17, 17}));
  ShellHooks().openAlarmBook = installed;
}

TEST(Navigator, EnterOnAFocusedTileOpensItsModule) {
  FakeSession session("1");
  SavedBillForm saved(5);
  RegisterBillForm(5, [] { return new FakeBillForm; });
  TfrmNavigator nav;
  nav.ShowPage(1);
  nav.show();
  nav.activateWindow();
  QToolButton* receipt = nav.findChild<QToolButton*>("tile2004");  // 进货单
  ASSERT_TRUE(receipt && receipt->isEnabled());
  receipt->setFocus();
  FakeBillForm::log = BillFormLog();
  PressKey(Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(FakeBillForm::log.billType, 5);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (dynamic_cast<FakeBillForm*>(w)) w->deleteLater();
}

// ---------------------------------------------------------------- news strip

TEST(NewsStrip, ShowsNothingWithoutAnAddressAndRotatesTheLines) {
  ConfigIni().deleteKey(kClientSection, "NewsUrl");
  TNewsStrip news;
  QSignalSpy spy(&news, &TNewsStrip::textChanged);
  news.Start();
  EXPECT_EQ(spy.count(), 0);
  EXPECT_FALSE(news.timer().isActive());

  EXPECT_EQ(TNewsStrip::LinesOf("<html><body><p>第一条 新闻</p>\n<p>  </p><div>第二条</div></body></html>"),
            QStringList({"第一条 新闻", "第二条"}));
  news.SetLines({"一", "二", "三"});
  EXPECT_EQ(news.timer().interval(), 60000);
  EXPECT_TRUE(news.timer().isActive());
  EXPECT_EQ(news.Current(), "一");
  news.Rotate();
  news.Rotate();
  EXPECT_EQ(news.Current(), "三");
  news.Rotate();
  EXPECT_EQ(news.Current(), "一");
}

TEST(NewsStrip, ReadsTheConfiguredPageAndIgnoresAMissingOne) {
  const QString dir = freshDir("news");
  QFile f(dir + "news.html");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QStringLiteral("<p>春节放假通知</p><p>新版本发布</p>").toUtf8());
  f.close();
  TNewsStrip news;
  QSignalSpy spy(&news, &TNewsStrip::textChanged);
  news.Fetch(QUrl::fromLocalFile(dir + "missing.html").toString());
  news.Fetch(QUrl::fromLocalFile(dir + "news.html").toString());
  ASSERT_TRUE(spy.wait(5000));
  EXPECT_EQ(news.Lines(), QStringList({"春节放假通知", "新版本发布"}));
  EXPECT_EQ(spy.count(), 1);
}

TEST(NewsStrip, ServerMessagesShowInTheStripWithThePageLines) {
  ConfigIni().deleteKey(kClientSection, "NewsUrl");
  FakeSession session("5");
  TfrmMain main(false);
  QLabel* strip = main.StatusLabel("news");
  ASSERT_NE(strip, nullptr);
  const QString query = TdmMain::MessageQuery("5");
  session.fake().script("ExecQuery", query,
                        Ok({}, Rows({"id", "userid", "msgText", "isread"}, {{"7", "0", "今晚 22:00 停机维护", "0"},
                                                                          {"8", "5", "请审核进货单", "0"}})));
  TdmMain::instance().CheckConnectionTick();
  EXPECT_EQ(strip->text(), "今晚 22:00 停机维护");
  TNewsStrip* news = main.findChild<TNewsStrip*>();
  ASSERT_NE(news, nullptr);
  news->SetLines({"新版本发布"});
  EXPECT_EQ(news->Lines(), QStringList({"今晚 22:00 停机维护", "请审核进货单", "新版本发布"}));
  news->Rotate();
  TdmMain::instance().CheckConnectionTick();  // the same messages again keep the rotation
  EXPECT_EQ(strip->text(), "请审核进货单");
  session.fake().script("ExecQuery", query, Ok({}, Rows({"id", "userid", "msgText", "isread"}, {})));
  TdmMain::instance().CheckConnectionTick();
  EXPECT_EQ(news->Lines(), QStringList({"新版本发布"}));
  EXPECT_EQ(strip->text(), "新版本发布");
}

// ---------------------------------------------------------------- errors

TEST(ErrorHandler, EveryErrorGetsItsOwnLogFileAndTheErrorWindow) {
  ScriptedDialogs dialogs;
  CurrentUser().UserName = "张三";
  const QString logDir = GetAppDir() + "log/";
  QDir(logDir).removeRecursively();
  EXPECT_FALSE(DeliverGuarded([]() -> bool { throw Error("库存数量不足"); }));
  EXPECT_FALSE(DeliverGuarded([]() -> bool { throw std::runtime_error("bad_alloc"); }));
  EXPECT_TRUE(DeliverGuarded([] { return true; }));
  const QStringList files = QDir(logDir).entryList({"*.txt"}, QDir::Files, QDir::Name);
  ASSERT_EQ(files.size(), 2);
  QFile first(logDir + files.first());
  ASSERT_TRUE(first.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(first.readAll());
  EXPECT_TRUE(text.contains("张三"));
  EXPECT_TRUE(text.contains("库存数量不足"));
  ASSERT_EQ(dialogs.asked().size(), 2u);
  EXPECT_EQ(dialogs.asked()[0].title, "系统发生运行时错误");
  EXPECT_EQ(dialogs.asked()[0].text, "库存数量不足");
  EXPECT_EQ(dialogs.asked()[1].text, "bad_alloc");
  CurrentUser().clear();
}

TEST(ErrorHandler, ErrorWindowShowsTheMessageUnderItsHeading) {
  TfrmSysErrorMessage w("连接中断");
  EXPECT_EQ(w.Message(), "连接中断");
  EXPECT_EQ(w.findChild<QLabel*>("lbTitle")->text(), "系统发生运行时错误");
}

// ---------------------------------------------------------------- start-up helpers

TEST(Startup, TitleSplashAndDateFormat) {
  EXPECT_EQ(TfrmMain::MainTitle(""), "TovrinERP V3 V11.0.150818");
  EXPECT_TRUE(TfrmMain::MainTitle("演示账套").startsWith("TovrinERP V3 V11.0.150818"));
  EXPECT_TRUE(TfrmMain::MainTitle("演示账套").contains("演示账套"));
  EXPECT_EQ(SplashMessages().size(), 5);
  EXPECT_EQ(SplashMessages().front(), "正在初始化系统运行环境");
  EXPECT_EQ(SplashMessages().back(), "系统初始化完毕，准备开始运行");

  const QLocale before;
  InstallDateFormats();
  QDateEdit edit(QDate(2026, 3, 9));
  QDateEdit custom(QDate(2026, 3, 9));
  custom.setDisplayFormat("yyyy/MM");
  edit.show();
  custom.show();
  EXPECT_EQ(edit.text(), "2026-03-09");
  EXPECT_EQ(custom.text(), "2026/03");  // a page's own format stays
  QLocale::setDefault(before);
}

// ---------------------------------------------------------------- shut-down

TEST(Shutdown, BackupIsDueAsTheSettingsSay) {
  const QDate today(2026, 6, 10);
  struct Case {
    QDate last;
    int days;
    bool due;
  };
  const Case cases[] = {
      {QDate(2026, 6, 10), 0, true},  {QDate(), 3, true},           {QDate(2026, 6, 7), 3, true},
      {QDate(2026, 6, 8), 3, false},  {QDate(2026, 6, 1), -1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TfrmMain::BackupDue(c.last, c.days, today), c.due) << c.last.toString().toStdString() << c.days;
  EXPECT_EQ(TfrmMain::BackupFileName("演示/账套", QDateTime(QDate(2026, 6, 10), QTime(9, 5))),
            "演示_账套.20260610.0905.db");
}

namespace {

struct ExitFixture : ::testing::Test {
  std::unique_ptr<FakeSession> session;
  ScriptedDialogs dialogs;
  void SetUp() override {
    session = std::make_unique<FakeSession>("1", "演示账套");
    CurrentUser().ProfileDbName = "demo";
    Sys().AutoBackupDays = 3;
  }
  void TearDown() override {
    Sys().AutoBackupDays = 0;
    session.reset();
  }
  void lastBackup(const QString& date) {
    session->fake().script("ExecQuery", " SELECT * FROM sysData ",
                           Ok({}, Rows({"name", "sysvalue"}, {{"自动备份天数", "3"}, {"自动备份日期", date}})));
  }
  QStringList calls() const { return session->fake().callNames(); }
};

}  // namespace

TEST_F(ExitFixture, ClosingAsksThenBacksUpWhenDueAndStoresTheDate) {
  lastBackup("2000-01-01");
  TfrmMain main(false);
  main.show();
  dialogs.answer(1);  // 您确定要退出系统吗？
  EXPECT_TRUE(main.close());
  EXPECT_EQ(dialogs.asked().front().text, "您确定要退出系统吗？");
  ASSERT_TRUE(calls().contains("BackupProfile:demo"));
  link::Request backup;
  link::Request row;
  for (const auto& r : session->fake().calls()) {
    if (r.method == "BackupProfile") backup = r;
    if (r.name == "P_SYS_Up_DataRow") row = r;
  }
  EXPECT_TRUE(ParamList(backup.params).value("backFileName").startsWith("演示账套."));
  EXPECT_EQ(ParamList(backup.params).value("kind"), "0");
  EXPECT_EQ(ParamList(row.params).value("Name"), "自动备份日期");
  EXPECT_EQ(ParamList(row.params).value("DefValue"), QDate::currentDate().toString("yyyy-MM-dd"));
  EXPECT_EQ(dialogs.last("notice")->text, "备份成功");
  EXPECT_TRUE(main.Ending());
  EXPECT_FALSE(dmMain().Connected());
}

TEST_F(ExitFixture, FailedBackupKeepsTheOldDateAndRecentBackupIsNotRepeated) {
  lastBackup("2000-01-01");
  session->fake().script("BackupProfile", "demo", Fail("磁盘已满"));
  {
    TfrmMain main(false);
    EXPECT_FALSE(main.RunAutoBackup());
  }
  EXPECT_EQ(dialogs.last("notice")->text, "备份失败，请手动备份！");
  EXPECT_FALSE(calls().join(',').contains("P_SYS_Up_DataRow"));

  session = std::make_unique<FakeSession>("1", "演示账套");
  lastBackup(QDate::currentDate().addDays(-1).toString("yyyy-MM-dd"));
  TfrmMain main(false);
  EXPECT_FALSE(main.RunAutoBackup());
  EXPECT_FALSE(calls().join(',').contains("BackupProfile"));
}

TEST_F(ExitFixture, AnsweringNoKeepsTheWindowAndExitWithoutBackupEndsAtOnce) {
  lastBackup("2000-01-01");
  TfrmMain main(false);
  main.show();
  dialogs.answer(2);
  EXPECT_FALSE(main.close());
  EXPECT_TRUE(main.isVisible());
  EXPECT_TRUE(dmMain().Connected());

  dialogs.clear();
  dialogs.answer(1);
  main.ExitWithoutBackup();
  EXPECT_EQ(dialogs.asked().front().text, "您确定要直接退出系统吗？(不备份)");
  EXPECT_FALSE(main.isVisible());
  EXPECT_FALSE(calls().join(',').contains("BackupProfile"));
  EXPECT_FALSE(dmMain().Connected());
}

// ---------------------------------------------------------------- first activation

namespace {

struct ActivationFixture : ::testing::Test {
  SavedModules saved{1001};
  std::unique_ptr<FakeSession> session;
  ScriptedDialogs dialogs;
  int wizardRuns = 0;
  void SetUp() override {
    session = std::make_unique<FakeSession>("8", "演示账套");
    CurrentUser().LoggedIn = false;
    session->fake().script("ExecProcQuery", "p_sys_Get_purview",
                           Ok({}, Rows({"code", "isbj", "hide"}, {{"1001", "1", "0"}})));
    RegisterModule(1001, "测试货品", ModuleKind::Page, [] { return new TestPage; });
    ShellHooks().openingWizard = [this] { ++wizardRuns; };
    ConfigIni().writeString(kClientSection, "CYGNPAGE8", "3");
  }
  void TearDown() override {
    ShellHooks() = TShellHooks();
    ConfigIni().deleteKey(kClientSection, "qichuxiangdao");
    Sys().BooksOpened = false;
    MenuRights().Clear();
    session.reset();
  }
  // the login as the login window leaves it
  static bool login(QWidget*) {
    CurrentUser().LoggedIn = true;
    return true;
  }
};

}  // namespace

TEST_F(ActivationFixture, LoginLoadsTheRightsAndShowsTheStartPage) {
  TfrmMain main(false);
  main.SetNavigator(new TfrmNavigator);
  main.loginRunner = login;
  ASSERT_TRUE(main.FirstActivation());
  EXPECT_EQ(main.windowTitle(), TfrmMain::MainTitle("演示账套"));
  EXPECT_EQ(actionTexts(main.FamilyMenu("基本信息")), QStringList({"测试货品"}));
  EXPECT_EQ(main.Navigator()->CurrentPage(), 3);
  EXPECT_TRUE(main.StatusLabel("profile")->text().contains("演示账套"));
  EXPECT_EQ(wizardRuns, 0);  // "qichuxiangdao" is not set
}

TEST_F(ActivationFixture, OpeningWizardOnlyWhileTheBooksAreNotOpened) {
  ConfigIni().writeString(kClientSection, "qichuxiangdao", "1");
  for (bool opened : {false, true}) {
    Sys().BooksOpened = opened;
    wizardRuns = 0;
    CurrentUser().LoggedIn = false;
    TfrmMain main(false);
    main.loginRunner = login;
    ASSERT_TRUE(main.FirstActivation());
    EXPECT_EQ(wizardRuns, opened ? 0 : 1);
  }
}

TEST_F(ActivationFixture, RefusedOrCancelledLoginEndsTheProgram) {
  ShellHooks().checkPasswordExpiry = [] { throw Error("密码已过期，必须修改密码后才能继续登录"); };
  {
    TfrmMain main(false);
    main.loginRunner = login;
    main.show();
    EXPECT_FALSE(main.FirstActivation());
    EXPECT_EQ(dialogs.last("info")->text, "密码已过期，必须修改密码后才能继续登录");
    EXPECT_TRUE(main.Ending());
    EXPECT_FALSE(main.isVisible());
    EXPECT_FALSE(dmMain().Connected());
  }
  dialogs.clear();
  TfrmMain main(false);
  main.loginRunner = [](QWidget*) { return false; };  // 退出 in the login window
  main.show();
  EXPECT_FALSE(main.FirstActivation());
  EXPECT_TRUE(dialogs.asked().empty());
  EXPECT_FALSE(main.isVisible());
}
