// The module dispatcher, the document factory and the pages of the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QScrollBar>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/pages/PageWindow.h"
#include "client/common/pages/fuXAbstract.h"
#include "client/common/shell/Dispatcher.h"
#include "common/AppDir.h"
#include "support/TestSupport.h"
#include "ShellTestSupport.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

// Module numbers of the tests (base information and query families).
constexpr int kPage = 1011, kDialog = 1012, kReportFirst = 300998, kReportShown = 300999, kAction = 4088;
constexpr int kBillType = 5;  // 进货单, module 2004

class ModalProbe : public QDialog {
 public:
  static inline QString moduleCode;
  static inline int tag = 0;
  static inline int alive = 0;
  ModalProbe() { ++alive; }
  ~ModalProbe() override { --alive; }

 protected:
  void showEvent(QShowEvent* e) override {
    QDialog::showEvent(e);
    moduleCode = property("ModuleCode").toString();
    tag = property("Tag").toInt();
    QTimer::singleShot(0, this, &QDialog::accept);
  }
};

struct DispatcherTest : ::testing::Test {
  std::unique_ptr<FakeSession> session;
  std::unique_ptr<TfrmMain> main;
  ScriptedDialogs dialogs;
  bool reportAnswer = false;
  int actions = 0;
  QWidget* queried = nullptr;
  bool queriedShown = false;
  SavedModules saved{kPage, kDialog, kReportFirst, kReportShown, kAction};
  SavedBillForm savedForm{kBillType};

  void SetUp() override {
    session = std::make_unique<FakeSession>("5");
    GrantRights({"1011", "1012", "300998", "300999", "4088", "2004"});
    RegisterModule(kPage, "测试页面", ModuleKind::Page, [] { return new TestPage; });
    RegisterModule(kDialog, "测试对话框", ModuleKind::Dialog, [] { return new ModalProbe; });
    auto run = [this](QWidget* p) {
      queried = p;
      queriedShown = p->parentWidget() != nullptr;
      return reportAnswer;
    };
    RegisterReport(kReportFirst, "测试报表一", ReportOrder::QueryFirst, [] { return new TestPage("报表一"); }, run);
    RegisterReport(kReportShown, "测试报表二", ReportOrder::ShowFirst, [] { return new TestPage("报表二"); }, run);
    RegisterAction(kAction, "测试功能", [this] { ++actions; });
    RegisterBillForm(kBillType, [] { return new FakeBillForm; });
    main = std::make_unique<TfrmMain>(false);
    main->SetNavigator(new TfrmNavigator);
    main->show();
    TestPage::alive = TestPage::created = 0;
  }
  void TearDown() override {
    main.reset();
    FlushDeletes();
    MenuRights().Clear();
    Sys().SysOptions.clear();
    session.reset();
  }
};

}  // namespace

TEST_F(DispatcherTest, ModuleWithoutTheRightIsRefused) {
  GrantRights({"1012"});
  EXPECT_FALSE(OpenModule(kPage));
  EXPECT_EQ(TestPage::created, 0);
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "您没有执行该操作的权限!");
  EXPECT_TRUE(OperationLog(session->fake()).isEmpty());
  // unknown modules open nothing and say nothing
  dialogs.clear();
  EXPECT_FALSE(OpenModule(1099));
  EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(DispatcherTest, PageOpensOnceAndIsBroughtToTheFront) {
  ASSERT_TRUE(OpenModule(kPage));
  QMdiSubWindow* first = main->FindModulePage(kPage);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->widget()->property("ModuleCode").toString(), "1011");
  main->ActivatePage(nullptr);
  EXPECT_TRUE(OpenModule(kPage));
  EXPECT_EQ(TestPage::created, 1);
  EXPECT_EQ(main->FindModulePage(kPage), first);
  EXPECT_EQ(main->mdiArea()->activeSubWindow(), first);
  EXPECT_EQ(OpenPages(*main), 1);

  first->close();
  EXPECT_EQ(OpenPages(*main), 0);
  EXPECT_EQ(TestPage::alive, 0);
  EXPECT_EQ(main->FindModulePage(kPage), nullptr);
  EXPECT_EQ(OperationLog(session->fake()),
            QStringList({"执行菜单[测试页面]", "打开窗口[测试页面]", "执行菜单[测试页面]", "关闭窗口[测试页面]"}));
}

TEST_F(DispatcherTest, PageThatClosesItselfLeavesNoEmptyTab) {
  ASSERT_TRUE(OpenModule(kPage));
  main->FindModulePage(kPage)->widget()->close();  // its own exit button
  EXPECT_EQ(OpenPages(*main), 0);
  EXPECT_TRUE(OpenModule(kPage));
  EXPECT_EQ(TestPage::created, 2);
}

TEST_F(DispatcherTest, ReportPagesCloseWhenTheirFilterIsCancelled) {
  struct Case {
    int module;
    bool answer;
    bool shownBeforeQuery;
    int pagesAfter;
  };
  const Case cases[] = {
      {kReportFirst, false, false, 0},
      {kReportFirst, true, false, 1},
      {kReportShown, false, true, 0},
      {kReportShown, true, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module * 10 + c.answer);
    reportAnswer = c.answer;
    queried = nullptr;
    EXPECT_EQ(OpenModule(c.module), c.answer);
    ASSERT_NE(queried, nullptr);
    EXPECT_EQ(queriedShown, c.shownBeforeQuery);
    EXPECT_EQ(OpenPages(*main), c.pagesAfter);
    EXPECT_EQ(TestPage::alive, c.pagesAfter);
    main->CloseAllPages(true);
    FlushDeletes();
  }
}

// A grid page opened from the menu knows its module, so its export right
// (sub code 89) is that module's; a drill-down page opened from it has no
// module of its own and takes the opener's.
TEST_F(DispatcherTest, GridPageGetsItsModuleAndDrillDownsTheOpeners) {
  struct GridPage : TfrmXAbstract {
    QString GetPageTitle() const override { return QStringLiteral("测试表格"); }
    GridPage() { Create(); }
  };
  RegisterModule(kPage, "测试表格", ModuleKind::Page, [] { return new GridPage; });
  struct Case {
    QStringList rights;
    bool exportRight;
  };
  for (const Case& c : {Case{{"1011"}, false}, Case{{"1011", "101189"}, true}}) {
    SCOPED_TRACE(c.rights.join(QLatin1Char(',')).toStdString());
    GrantRights(c.rights);
    ASSERT_TRUE(OpenModule(kPage));
    auto* page = qobject_cast<TfrmBase*>(main->FindModulePage(kPage)->widget());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ModuleCode(), "1011");
    EXPECT_EQ(page->HasPageRight(kExportRight), c.exportRight);
    GridPage drill;
    drill.SetOpenedFrom(page->RightModule());
    EXPECT_TRUE(drill.ModuleCode().isEmpty());
    EXPECT_EQ(drill.HasPageRight(kExportRight), c.exportRight);
    main->CloseAllPages(true);
    FlushDeletes();
  }
  // the page base writes the opening and the closing once each, the main window adds none
  EXPECT_EQ(OperationLog(session->fake()).count("打开窗口[测试表格]"), 2);
  EXPECT_EQ(OperationLog(session->fake()).count("关闭窗口[测试表格]"), 2);
}

TEST_F(DispatcherTest, DialogsRunModallyAndActionsRun) {
  EXPECT_TRUE(OpenModule(kDialog));
  EXPECT_EQ(ModalProbe::moduleCode, "1012");
  EXPECT_EQ(ModalProbe::tag, kDialog);
  FlushDeletes();
  EXPECT_EQ(ModalProbe::alive, 0);
  EXPECT_EQ(OpenPages(*main), 0);
  EXPECT_TRUE(OpenModule(kAction));
  EXPECT_EQ(actions, 1);
}

TEST_F(DispatcherTest, CloseAllPagesStopsAtTheFirstRefusal) {
  ASSERT_TRUE(OpenModule(kPage));
  static_cast<TestPage*>(main->FindModulePage(kPage)->widget())->refuseClose = true;
  reportAnswer = true;
  ASSERT_TRUE(OpenModule(kReportFirst));
  EXPECT_FALSE(main->CloseAllPages(false));
  EXPECT_GE(OpenPages(*main), 1);
  EXPECT_EQ(main->PageCount(), OpenPages(*main) + 1);  // the navigator stays
  EXPECT_TRUE(main->CloseAllPages(true));
  EXPECT_EQ(OpenPages(*main), 0);
  EXPECT_EQ(TestPage::alive, 0);
  EXPECT_NE(main->Navigator(), nullptr);
}

TEST_F(DispatcherTest, TilingStaysInsideThePageAreaAndCloseAllBringsBackTheNavigator) {
  main->resize(900, 600);
  QApplication::processEvents();
  const QSize before = main->size();
  ASSERT_TRUE(OpenModule(kPage));
  reportAnswer = true;
  ASSERT_TRUE(OpenModule(kReportFirst));
  for (QMdiSubWindow* sub : main->mdiArea()->subWindowList()) {
    if (sub->widget() != main->Navigator()) sub->widget()->setMinimumSize(700, 500);  // a wide document form
    // every window carries the program's icon, not the toolkit's
    EXPECT_EQ(sub->windowIcon().pixmap(16).toImage(), ProgramIcon().pixmap(16).toImage()) << sub->windowTitle().toStdString();
  }
  auto* tile = main->findChild<QAction*>("miTile");
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->text(), "平铺(&T)");
  tile->trigger();
  QApplication::processEvents();
  EXPECT_EQ(main->size(), before);
  // every page inside the page area, however wide it would like to be
  const QRect area = main->mdiArea()->viewport()->rect();
  for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
    EXPECT_TRUE(area.contains(sub->geometry())) << sub->windowTitle().toStdString();
  EXPECT_LE(main->minimumSizeHint().width(), before.width());
  EXPECT_LE(main->minimumSizeHint().height(), before.height());
  EXPECT_EQ(main->mdiArea()->viewMode(), QMdiArea::SubWindowView);
  // a page larger than its tile keeps its full size and scrolls to its
  // bottom right corner inside the tile
  for (QMdiSubWindow* sub : main->mdiArea()->subWindowList()) {
    QWidget* page = PageOf(sub);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(SubWindowOf(page), sub);
    if (page == main->Navigator()) continue;
    const std::string title = sub->windowTitle().toStdString();
    QScrollArea* scroll = PageScrollOf(sub);
    ASSERT_NE(scroll, nullptr) << title;
    EXPECT_GE(page->width(), 700) << title;
    EXPECT_GE(page->height(), 500) << title;
    // scroll bars where the tile is narrower or lower than the page (every tile is lower)
    EXPECT_EQ(scroll->horizontalScrollBar()->isVisible(), page->width() > scroll->viewport()->width()) << title;
    ASSERT_TRUE(scroll->verticalScrollBar()->isVisible()) << title;
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    const QPoint corner = page->mapTo(scroll->viewport(), QPoint(page->width() - 1, page->height() - 1));
    EXPECT_EQ(corner, scroll->viewport()->rect().bottomRight()) << title;
  }
  // the keys moving to an editor out of the tile's view bring it into view
  {
    QMdiSubWindow* sub = main->FindModulePage(kPage);
    ASSERT_NE(sub, nullptr);
    QScrollArea* scroll = PageScrollOf(sub);
    ASSERT_NE(scroll, nullptr);
    auto* first = new QLineEdit(PageOf(sub));
    auto* last = new QLineEdit(PageOf(sub));
    first->setGeometry(10, 10, 60, 20);
    last->setGeometry(620, 470, 60, 20);
    first->show();
    last->show();
    main->ActivatePage(sub);
    scroll->horizontalScrollBar()->setValue(0);
    scroll->verticalScrollBar()->setValue(0);
    first->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_TRUE(last->hasFocus());
    // where the keys type: the start of the editor (its cursor)
    const QRect cursor(last->mapTo(scroll->viewport(), QPoint(0, 0)), QSize(20, last->height()));
    EXPECT_TRUE(scroll->viewport()->rect().contains(cursor));
  }
  // the page is still found through its sub-window, and closing itself
  // (its exit button) still takes the sub-window with it
  ASSERT_NE(main->FindModulePage(kPage), nullptr);
  QWidget* page = PageOf(main->FindModulePage(kPage));
  ASSERT_NE(dynamic_cast<TestPage*>(page), nullptr);
  page->close();
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(main->FindModulePage(kPage), nullptr);
  QMdiSubWindow* navigatorSub = SubWindowOf(main->Navigator());
  ASSERT_NE(navigatorSub, nullptr);
  EXPECT_FALSE(navigatorSub->isMaximized());

  // a tiled page is still asked before it closes
  TestPage* report = nullptr;
  for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
    if (auto* p = dynamic_cast<TestPage*>(PageOf(sub))) report = p;
  ASSERT_NE(report, nullptr);
  report->refuseClose = true;
  EXPECT_FALSE(main->CloseAllPages(false));
  EXPECT_EQ(OpenPages(*main), 1);
  report->refuseClose = false;
  navigatorSub->showMinimized();  // the navigator out of the way, then every page closed
  EXPECT_TRUE(main->CloseAllPages(false));
  QApplication::processEvents();
  EXPECT_EQ(OpenPages(*main), 0);
  EXPECT_EQ(main->mdiArea()->viewMode(), QMdiArea::TabbedView);
  EXPECT_TRUE(navigatorSub->isVisible());
  EXPECT_TRUE(navigatorSub->isMaximized());
  EXPECT_EQ(main->mdiArea()->activeSubWindow(), navigatorSub);
  EXPECT_EQ(main->size(), before);
}

// ---------------------------------------------------------------- OpenBill

TEST_F(DispatcherTest, OpenBillHandsTheFormItsFlags) {
  struct Case {
    const char* name;
    qint64 id;
    bool modal, post, edit, print, exportOnly;
    bool continuous;  // sysConf 2034
    bool saveVisible;
    bool expectPost, expectPrint, expectCloseAfterSave, expectReadOnly, expectOpen;
  };
  const Case cases[] = {
      {"new, continuous entry off", 0, false, false, false, false, false, false, true, false, false, true, true, true},
      {"new, continuous entry on", 0, false, false, false, false, false, true, true, false, false, false, true, true},
      {"existing, continuous entry on", 12, false, false, false, false, false, true, true, false, false, true, true, true},
      {"post and print on open", 12, false, true, false, true, false, false, true, true, true, true, true, true},
      {"editable", 12, false, false, true, false, false, false, true, false, false, true, false, true},
      {"editable without save button", 12, false, false, true, false, false, false, false, false, false, true, true, true},
      {"modal keeps the flags off", 12, true, true, true, true, false, false, true, false, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sys().SysOptions[2034] = c.continuous;
    FakeBillForm::saveVisible = c.saveVisible;
    EXPECT_EQ(OpenBill(kBillType, c.id, c.modal, c.post, c.edit, c.print, c.exportOnly), 0);
    const BillFormLog& log = FakeBillForm::log;
    EXPECT_EQ(log.billType, kBillType);
    EXPECT_EQ(log.billId, c.id);
    EXPECT_EQ(log.module, "2004");
    EXPECT_EQ(log.autoPost, c.expectPost);
    EXPECT_EQ(log.autoPrint, c.expectPrint);
    EXPECT_EQ(log.closeAfterSave, c.expectCloseAfterSave);
    EXPECT_EQ(log.readOnly, c.expectReadOnly);
    EXPECT_EQ(log.saveEnabled, !c.expectReadOnly);
    EXPECT_EQ(log.shownModal, c.modal);
    FlushDeletes();
    EXPECT_EQ(OpenPages(*main), c.expectOpen ? 1 : 0);
    EXPECT_EQ(log.destroyed, !c.expectOpen);
    main->CloseAllPages(true);
    FlushDeletes();
  }
  FakeBillForm::saveVisible = true;
}

TEST_F(DispatcherTest, OpenBillRefusesWithoutTheModuleRight) {
  GrantRights({"1011"});
  FakeBillForm::log = BillFormLog();
  EXPECT_EQ(OpenBill(kBillType, 7), -1);
  EXPECT_EQ(FakeBillForm::log.billType, -1);  // no form was made
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "你没有打开这张单据的权限！");
  EXPECT_EQ(OpenPages(*main), 0);
  // a number that names no type opens nothing
  dialogs.clear();
  EXPECT_EQ(OpenBill(9999, 7), -1);
  EXPECT_EQ(dialogs.last("info"), nullptr);
}

TEST_F(DispatcherTest, OpenBillSaysWhenTheProgramHasNoFormForTheType) {
  const std::pair<int, const char*> types[] = {{2, "销售退货单"}, {3, "销售换货单"}, {41, "账外入库单"}, {42, "账外出库单"},
                                               {51, "零售单"},     {52, "零售退货单"}, {60, "赠送单"}};
  for (const auto& [type, caption] : types) {
    dialogs.clear();
    EXPECT_EQ(OpenBill(type, 7), -1);
    ASSERT_NE(dialogs.last("info"), nullptr) << type;
    EXPECT_EQ(dialogs.last("info")->text, QStringLiteral("本程序没有[%1]的单据窗口，不能打开这张单据。").arg(QString::fromUtf8(caption)));
  }
  EXPECT_EQ(OpenPages(*main), 0);
}

TEST_F(DispatcherTest, OpenBillExportOnlyNeedsSubRight89AndCloses) {
  EXPECT_EQ(OpenBill(kBillType, 3, false, false, false, false, true), 0);
  EXPECT_TRUE(FakeBillForm::log.prints.isEmpty());
  ASSERT_NE(dialogs.last("notice"), nullptr);
  EXPECT_EQ(dialogs.last("notice")->text, "没有导出EXCEL的权限");
  EXPECT_EQ(OpenPages(*main), 0);

  GrantRights({"2004", "200489"});
  EXPECT_EQ(OpenBill(kBillType, 3, false, false, false, false, true), 0);
  EXPECT_EQ(FakeBillForm::log.prints, QList<int>({4}));
  EXPECT_EQ(OpenPages(*main), 0);
  EXPECT_TRUE(FakeBillForm::log.destroyed);
}

TEST_F(DispatcherTest, HeaderLayoutIsCreatedOnlyWithoutItsFile) {
  const QString file = TempFile("测试单据");
  QDir().mkpath(QFileInfo(file).path());
  QFile::remove(file);
  OpenBill(kBillType, 1);
  EXPECT_EQ(FakeBillForm::log.layoutCreate, 1);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  OpenBill(kBillType, 1);
  EXPECT_EQ(FakeBillForm::log.layoutCreate, 0);
  QFile::remove(file);
}

TEST_F(DispatcherTest, DocumentModulesOpenThroughTheFactory) {
  // the registered form brings the module of its type (2004 进货单)
  const auto m = FindModule(2004);
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->kind, ModuleKind::Bill);
  EXPECT_EQ(m->caption, "进货单");
  EXPECT_TRUE(OpenModule(2004));
  EXPECT_EQ(FakeBillForm::log.billId, 0);
  EXPECT_EQ(OpenPages(*main), 1);
  EXPECT_TRUE(OpenModule(2004));  // documents are not kept to one page
  EXPECT_EQ(OpenPages(*main), 2);
}

TEST_F(DispatcherTest, SystemModulesKeepTheirRules) {
  SavedModules savedSystem{5007, 5008, 500404, 500403};
  for (int n : {5007, 5008, 500404, 500403}) RegisterModule(n, "系统功能", ModuleKind::Dialog, [] { return new ModalProbe; });
  CurrentUser().UserId = "1";
  struct Case {
    int module;
    bool booksOpened;
    bool pageOpen;
    bool option2004;
    const char* refusal;  // nullptr: the dialog opens
  };
  const Case cases[] = {
      {5007, false, false, false, "系统还没有开账，不能做月结存！"},
      {5007, true, true, false, "月结存之前，请关闭所有打开的窗口！"},
      {5007, true, false, false, nullptr},
      {5008, false, false, false, "系统还没有开账，不能做年结存！"},
      {5008, true, true, false, "年结存之前，请关闭所有打开的窗口！"},
      {500404, false, true, false, "系统重建之前，请关闭所有打开的窗口！"},
      {500403, false, false, false, "系统配置中没有使用基本信息授权控制！"},
      {500403, false, false, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    Sys().BooksOpened = c.booksOpened;
    Sys().SysOptions[2004] = c.option2004;
    main->CloseAllPages(true);
    if (c.pageOpen) OpenModule(kPage);
    dialogs.clear();
    ModalProbe::moduleCode.clear();
    EXPECT_EQ(OpenModule(c.module), c.refusal == nullptr);
    if (c.refusal) {
      ASSERT_NE(dialogs.last("info"), nullptr);
      EXPECT_EQ(dialogs.last("info")->text, QString::fromUtf8(c.refusal));
      EXPECT_TRUE(ModalProbe::moduleCode.isEmpty());
    } else {
      EXPECT_EQ(ModalProbe::moduleCode, QString::number(c.module));
    }
  }
  Sys().BooksOpened = false;
}

TEST_F(DispatcherTest, YearCloseThatEndedWithOkEndsTheProgram) {
  SavedModules savedSystem{5008};
  RegisterModule(5008, "年结存", ModuleKind::Dialog, [] { return new ModalProbe; });
  CurrentUser().UserId = "1";
  Sys().BooksOpened = true;
  EXPECT_TRUE(OpenModule(5008));
  EXPECT_TRUE(main->Ending());
  EXPECT_FALSE(dmMain().Connected());
  Sys().BooksOpened = false;
}
