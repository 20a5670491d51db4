// The report pages against the in-process stand-in with the demonstration
// data: opened from the menu, levels down and up, the list display, the
// ledger and its documents, and the mends of the framework.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <QListWidget>
#include <QSet>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>

#include "appserver/InProcessServer.h"
#include "appserver/ProcRegistry.h"
#include "appserver/ServerCore.h"
#include "appserver/SqlUtil.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/AppFiles.h"
#include "client/common/core/Rights.h"
#include "client/common/core/ServerFactory.h"
#include "client/common/core/SysConfig.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/TfrmProgressor.h"
#include "client/common/shell/Dispatcher.h"
#include "client/common/shell/TfrmMain.h"
#include "client/queries/TfrmBaseTXBJ.h"
#include "client/queries/TfrmQLedger.h"
#include "client/queries/TfrmQList.h"
#include "client/queries/purchase/PurchaseLists.h"
#include "client/queries/SelectionGroups.h"
#include "client/queries/TfrmQReport.h"
#include "client/queries/TfrmSelectGroup.h"
#include "client/queries/purchase/PurchasePages.h"
#include "client/queries/sales/SalesAnalysisPages.h"
#include "client/queries/sales/SalesDiscountPages.h"
#include "client/queries/sales/SalesDocPages.h"
#include "client/queries/sales/SalesDistributionPages.h"
#include "client/queries/sales/SalesRankPages.h"
#include "client/queries/sales/SalesOrderPages.h"
#include "client/queries/sales/SalesStatsPages.h"
#include "client/queries/stock/StockPages.h"
#include "client/queries/TfrmSelectItems.h"
#include "platform/grid/BandedGrid.h"
#include "common/Error.h"
#include "common/AppDir.h"
#include "common/IniFile.h"
#include "common/Numbers.h"
#include "platform/data/DataSet.h"
#include "platform/grid/GridModel.h"
#include "PageRows.h"
#include "support/FixtureSql.h"
#include "support/StandIn.h"
#include "support/TestSupport.h"

using namespace tovrin;
using namespace tovrin::queries;

namespace {

// The members a test ticks in a group dialog: the first warehouse; a
// supplier and 29 customers of the demonstration, so purchase and sales
// pages alike have rows.
QStringList MemberTicks(const GroupDecl& group) {
  if (!group.candidatesSql.isEmpty()) {
    // the first candidate of the group's own list (the goods with a reward setting)
    DataSet ds;
    dmMain().ExecQuery(group.candidatesSql, ds);
    return {ds.isEmpty() ? QString("0") : ds.field(0).asString()};
  }
  if (group.members != Dim::Partner) return {"1"};
  QStringList ids{"101"};
  for (int id = 121; id < 150; ++id) ids << QString::number(id);
  return ids;
}

struct ReportPagesTest : ::testing::Test {
  static inline std::shared_ptr<server::ServerCore> core;
  ScriptedDialogs dialogs;

  static void SetUpTestSuite() {
    server::ServerSettings settings;
    settings.pwhashOpsLimit = 1;
    settings.pwhashMemLimit = 8192;
    core = std::make_shared<server::ServerCore>(test::freshDir("reports"), settings);
    QString error;
    ASSERT_TRUE(core->createProfile("reports", "报表测试", true, &error)) << error.toStdString();
    // the demonstration data has no gift receipt: one, posted ten days ago
    server::ProfileInfo info;
    ASSERT_TRUE(core->findProfile("reports", &info));
    sqlite3* db = server::OpenDatabase(core->profilePath(info), false, &error);
    ASSERT_TRUE(db) << error.toStdString();
    const QString day = QDate::currentDate().addDays(-10).toString("yyyy-MM-dd");
    EXPECT_TRUE(server::Exec(db,
                             "INSERT INTO djindex(id, djType, code, date, wldw_id, jsr_id, dep_id, IntoStock_id, dj_state) "
                             "VALUES(900001, 59, 'HZ-1', '" + day + "', 101, 2, 2, 1, 2);"
                             "INSERT INTO djList(id, rowno, goodsid, qty, IntoStock_id, RowTypeName, dj_state) SELECT 900001, "
                             "1, id, 3, 1, '赠品', 2 FROM basegoods WHERE sonnum = 0 AND del = 0 ORDER BY id LIMIT 1;"
                             // and an exchange of goods of their own (class 900200): 2 of 换货甲 sent back
                             // for 23.4, 3 of 换货乙 taken in for 35.1
                             "INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, sonnum) VALUES"
                             "(900200, 'HH', '换货测试', '换货测试', 0, '0,', 2),"
                             "(900201, 'HH-A', '换货甲', '换货甲', 900200, '0,900200,', 0),"
                             "(900202, 'HH-B', '换货乙', '换货乙', 900200, '0,900200,', 0);"
                             "INSERT INTO djindex(id, djType, code, date, wldw_id, jsr_id, dep_id, IntoStock_id, OutStock_id, "
                             "dj_state) VALUES(900002, 7, 'HH-1', '" + day + "', 101, 2, 2, 1, 1, 2);"
                             "INSERT INTO djList(id, itype, rowno, goodsid, qty, discounttotal, taxTotalSum, IntoStock_id, "
                             "dj_state) VALUES(900002, 0, 1, 900201, 2, 20, 23.4, 0, 2), (900002, 1, 2, 900202, 3, 30, 35.1, 1, 2);",
                             &error))
        << error.toStdString();
    // a goods of its own for the balance ledger, 200 days back (before the
    // default range): opening stock 10 at 50 and a receipt of 5 at 30 before
    // the ledger's range; in it two receipts (4 at 24, 6 at 39) and a return
    // of 3 at 18
    auto day200 = [](int d) { return QDate::currentDate().addDays(-200 + d).toString("yyyy-MM-dd"); };
    QString sql = "INSERT INTO basegoods(id, code, fullname, par_id, par_jl, sonnum) VALUES(900100, 'B-1', '结存测试', 0, '', 0);"
                  "INSERT INTO baseGoodsFlow(billid, djType, date, kind, goodsid, stockid, qty, total) VALUES"
                  "(0, 0, '" + day200(-100) + "', '', 900100, 1, 10, 50), (900110, 5, '" + day200(-50) +
                  "', '', 900100, 1, 5, 30);";
    const struct { int id, type, day; double qty, cost; } lines[] = {
        {900111, 5, 0, 4, 24}, {900112, 5, 1, 6, 39}, {900113, 6, 2, 3, 18}};
    for (const auto& l : lines)
      sql += QString("INSERT INTO djindex(id, djType, code, date, wldw_id, IntoStock_id, dj_state) VALUES(%1, %2, 'B-%1', "
                     "'%3', 101, 1, 2);"
                     "INSERT INTO djList(id, rowno, goodsid, qty, discounttotal, costtotal, IntoStock_id, dj_state) "
                     "VALUES(%1, 1, 900100, %4, %5, %5, 1, 2);")
                 .arg(l.id).arg(l.type).arg(day200(l.day)).arg(l.qty).arg(l.cost);
    EXPECT_TRUE(server::Exec(db, sql, &error)) << error.toStdString();
    sqlite3_close(db);
  }
  static void TearDownTestSuite() { core.reset(); }

  void SetUp() override { logIn("1"); }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TfrmQPage*>(w)) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dmMain().Disconnect();
    SetServerFactory(nullptr);
    CurrentUser().clear();
  }
  void logIn(const QString& user) {
    SetServerFactory([](const QString&) { return std::make_shared<server::InProcessServer>(core); });
    CurrentUser().clear();
    TLoginInput in;
    in.ServerAddress = kEmbeddedServer;
    in.Profile = "reports";
    in.UserId = user;
    in.UserName = user;
    in.LoginDate = QDate::currentDate();
    try {
      TSysLogin::Login(in);  // true only asks for the administrator's first password
    } catch (const Error& e) {
      FAIL() << e.message().toStdString();
    }
    ASSERT_TRUE(LoadSysConfig());
    // the demonstration documents go back three months
    Sys().DefaultBeginDate = QDate::currentDate().addDays(-120).toString("yyyy-MM-dd");
    Sys().DefaultEndDate = QDate::currentDate().toString("yyyy-MM-dd");
  }

  // A page queried through its filter dialog (answered OK).
  std::unique_ptr<TfrmQReport> opened(const StatsDecl& decl) {
    auto page = std::make_unique<TfrmQReport>(decl);
    page->SetModuleCode(QString::number(decl.module));
    page->show();
    dialogs.answer(1);
    if (decl.group) dialogs.answerTexts(MemberTicks(*decl.group));
    EXPECT_TRUE(page->RunQuery(true, true, QString()));
    return page;
  }
  static int rowOf(TfrmQReport& page, bool classRow) {
    for (int r = 0; r < page.RowCount(); ++r)
      if ((page.GetCellValue("sonnum", r).toInt() > 0) == classRow) return r;
    return -1;
  }
};

}  // namespace

TEST_F(ReportPagesTest, PagesOpenFromTheMenuAndCloseWhenTheDialogIsCancelled) {
  for (const StatsDecl* decl : AllStatsPages()) {
    SCOPED_TRACE(decl->title.toStdString());
    if (decl->dateRange.on()) continue;  // asking only the dates: finance/collection_pages_test
    if (decl->pageConditions) {  // no dialog (or the group's alone): it opens on its first level
      if (decl->group) dialogs.answerTexts(MemberTicks(*decl->group));
      ASSERT_TRUE(OpenModule(decl->module));
      continue;
    }
    dialogs.cancel();
    EXPECT_FALSE(OpenModule(decl->module));
    dialogs.answer(1);
    if (decl->group) dialogs.answerTexts(MemberTicks(*decl->group));
    ASSERT_TRUE(OpenModule(decl->module));
    ASSERT_NE(dialogs.last("filter"), nullptr);
    EXPECT_EQ(dialogs.last("filter")->text, decl->title);
  }
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* page = qobject_cast<TfrmQReport*>(w)) {
      EXPECT_FALSE(page->ModuleCode().isEmpty());
      EXPECT_GT(page->RowCount(), 0) << page->GetPageTitle().toStdString();
      page->close();
    }
}

// The return statistics open the sales ledger: its window keeps the caption
// 销售明细账本, its title label (and so its layout) reads 销售退货明细账本.
TEST_F(ReportPagesTest, ReturnLedgerIsTheSalesLedgerRetitled) {
  ASSERT_EQ(SaleReturnDocStats().ledger, &SalesLedger());
  TfrmQLedger ledger(*SaleReturnDocStats().ledger);
  ledger.SetTitleLabel(SaleReturnDocStats().ledgerTitle);
  EXPECT_EQ(ledger.windowTitle().toStdString(), "销售明细账本");
  EXPECT_EQ(ledger.PageTitle().toStdString(), "销售退货明细账本");
}

// 进货退货单统计 opens the purchase ledger with its window and title label
// both reading 进货退货明细账本; the red filter is still stored as the ledger's.
TEST_F(ReportPagesTest, PurchaseReturnLedgerIsRetitledWindowIncluded) {
  auto page = opened(ReceiptReturnStats());
  dialogs.answer(1);
  page->btnListClick();
  ASSERT_GT(page->RowCount(), 0);
  page->SetFocusedRow(0);
  std::unique_ptr<TfrmQLedger> ledger(page->btnQListClick());
  ASSERT_NE(ledger, nullptr);
  EXPECT_EQ(ledger->windowTitle().toStdString(), "进货退货明细账本");
  EXPECT_EQ(ledger->PageTitle().toStdString(), "进货退货明细账本");
  ledger->cbred()->SetItemIndex(1);
  EXPECT_EQ(ConfigIni().readString("进货明细账本", "cbredItemIndex"), "1");
  EXPECT_TRUE(ConfigIni().readString("进货退货明细账本", "cbredItemIndex").isEmpty());
}

TEST_F(ReportPagesTest, LevelsDownAndUpAndTheListDisplay) {
  for (const StatsDecl* decl : AllStatsPages()) {
    SCOPED_TRACE(decl->title.toStdString());
    // the balances, the date-only pages (a date dialog or one of the dates
    // alone), the pages of every member without levels: their own tests
    if (decl->pageConditions || decl->dateRange.on() || decl->allRows || decl->filter.pickers.empty()) continue;
    auto page = opened(*decl);
    const DimInfo& firstPicker = Info(decl->filter.pickers.front().dim);
    EXPECT_EQ(page->LabelText(firstPicker.label), firstPicker.allText);
    EXPECT_EQ(page->SentText(),
              StatsParams(*decl, page->FilterDialog()->Result(), Navigation(), decl->comboStart, "1", 0, page->Members()).text());
    const int cls = rowOf(*page, true);
    // the demonstration's employees, departments and warehouses have no classes
    if ((decl->dim == Dim::Employee || decl->dim == Dim::Department || decl->dim == Dim::Warehouse) && cls < 0) continue;
    ASSERT_GE(cls, 0);
    const qint64 classId = page->GetCellValue("id", cls).toInt();
    page->SetFocusedRow(cls);
    page->btnDownLevelClick();
    EXPECT_EQ(page->Nav().classId, classId);
    EXPECT_TRUE(page->SentText().contains(QString(";par_id=%1").arg(classId)));
    EXPECT_EQ(page->Tool("btnExit")->text(), "返回(&C)");
    dmMain().ExitBusy = false;
    page->btnExitClick();
    EXPECT_EQ(page->Nav().classId, 0);
    EXPECT_EQ(page->Tool("btnExit")->text(), "退出(&C)");
    // a second click while the debounce runs does nothing (the page stays)
    page->btnExitClick();
    EXPECT_TRUE(page->isVisible());
    dmMain().ExitBusy = false;
    // list display of everything, and back to the level
    page->SetFocusedRow(cls);
    dialogs.answer(1);  // 全部列表
    page->btnListClick();
    EXPECT_TRUE(page->Nav().listMode);
    // (a page without document types or dates ends with its goods line)
    EXPECT_TRUE((page->SentText() + "\r\n").contains(Info(decl->dim).key + "=" + decl->dimPrefix + ";czy_id=1;isList=1\r\n"));
    EXPECT_EQ(rowOf(*page, true), -1);  // leaves only
    EXPECT_FALSE(page->IsTreeVisible());
    page->btnListClick();
    EXPECT_FALSE(page->Nav().listMode);
    // the list scope of a goods row is refused
    const int leaf = rowOf(*page, false);
    if (leaf >= 0) {
      page->SetFocusedRow(leaf);
      dialogs.answer(2);
      page->btnListClick();
      EXPECT_FALSE(page->Nav().listMode);
      EXPECT_EQ(dialogs.last("info")->text, "只能对一类" + Info(decl->dim).noun + "进行列表！");
    }
  }
}

TEST_F(ReportPagesTest, LedgerOfAGoodsRowOpensItsDocuments) {
  auto page = opened(PurchaseGoodsStats());
  dialogs.answer(1);
  page->btnListClick();  // every goods with purchases
  ASSERT_GT(page->RowCount(), 0);
  page->SetFocusedRow(0);
  const qint64 goods = page->GetCellValue("id", 0).toInt();
  TfrmQLedger* ledger = page->btnQListClick();
  ASSERT_NE(ledger, nullptr);
  std::unique_ptr<TfrmQLedger> own(ledger);
  EXPECT_EQ(ledger->OpenedFrom(), "300301");
  EXPECT_TRUE(ledger->ModuleCode().isEmpty());
  EXPECT_EQ(ledger->LabelText("lbsp"), page->GetCellValue("sp_spqm", 0).toString());
  EXPECT_TRUE(ledger->SentText().contains(QString("GoodsStr=;czy_id=1;isSub=1;id=%1\r\n").arg(goods)));
  EXPECT_TRUE(ledger->SentText().startsWith("QueryType=JHMXZB\r\nfilter=;isred=0\r\n"));
  ASSERT_GT(ledger->RowCount(), 0);
  for (int r = 0; r < ledger->RowCount(); ++r) EXPECT_EQ(ledger->GetCellValue("sp_id", r).toInt(), goods);
  // a refresh sends the kept list again, nothing the answer held
  const QString first = ledger->SentText();
  ledger->Tool("btnRefurbish")->trigger();
  EXPECT_EQ(ledger->SentText(), first);
  EXPECT_FALSE(ledger->Params().contains("sp_id"));
  // 查看单据 opens the line's document
  ledger->SetFocusedRow(0);
  EXPECT_EQ(OpenBill(int(ledger->GetCellValue("djType", 0).toInt()), ledger->GetCellValue("id", 0).toInt()), 0);
}

// A one-row answer is not copied into the ledger's list: a refresh sends
// exactly what the first query sent.
TEST_F(ReportPagesTest, OneRowAnswerIsNotSentAgain) {
  DataSet one;
  dmMain().ExecQuery("SELECT l.goodsid FROM djList AS l JOIN djindex AS a ON a.id = l.id WHERE a.dj_state = 2 AND "
                     "a.djType = 5 GROUP BY l.goodsid HAVING COUNT(*) = 1 LIMIT 1",
                     one);
  ASSERT_EQ(one.recordCount(), 1);
  const ParamList last = StatsParams(PurchaseGoodsStats(), InitialFilter(), Navigation(), 0, "1");
  TfrmQLedger ledger(PurchaseLedger());
  ledger.SetBase(LedgerBase(last.text(), Dim::Goods, one.field(0).asInteger(), "1"));
  ASSERT_TRUE(ledger.RunQuery());
  ASSERT_EQ(ledger.RowCount(), 1);
  const QString first = ledger.SentText();
  ASSERT_TRUE(ledger.RunQuery());
  EXPECT_EQ(ledger.SentText(), first);
  EXPECT_FALSE(ledger.SentText().contains("sp_spqm"));
}

TEST_F(ReportPagesTest, FailedConnectionIsShownNotAnEmptyReport) {
  auto page = opened(PurchaseGoodsStats());
  ASSERT_GT(page->RowCount(), 0);
  dmMain().Disconnect();
  dialogs.clear();
  page->Tool("btnRefurbish")->trigger();
  EXPECT_EQ(page->RowCount(), 0);
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, kDisconnectedText);
}

// OK checks the dates, stores them with 保存时间条件 ticked, then checks
// the document boxes: a reversed range is never stored, a range refused for
// its boxes already is.
TEST_F(ReportPagesTest, ReversedDatesAreRefusedBeforeTheyAreStoredAndTheBoxesAfter) {
  TfrmQReport page(PurchaseGoodsStats());
  const QString begin = Sys().DefaultBeginDate, end = Sys().DefaultEndDate;
  Sys().KeepQueryDates = true;
  dialogs.answerTexts({"2026-12-20", "2026-12-01", "1"}).cancel();
  EXPECT_FALSE(page.RunQuery(true));
  EXPECT_EQ(dialogs.last("info")->text, "开始日期不能大于结束日期！");
  EXPECT_EQ(Sys().DefaultBeginDate, begin);
  EXPECT_EQ(Sys().DefaultEndDate, end);
  for (int type : PurchaseGoodsStats().filter.docTypes) page.FilterDialog()->DocBox(type)->setChecked(false);
  dialogs.answerTexts({"2026-12-01", "2026-12-02", "1"}).cancel();
  EXPECT_FALSE(page.RunQuery(true));
  EXPECT_EQ(dialogs.last("info")->text, "至少选择一种单据！");
  EXPECT_EQ(Sys().DefaultBeginDate, "2026-12-01");
  EXPECT_EQ(Sys().DefaultEndDate, "2026-12-02");
}

// 保存时间条件 as each dialog declares it: an OK with the shared setting on
// stores the dates where the box is shown ticked or hidden but acting with
// the setting; the comparison's hidden box is never ticked, so its OK keeps
// the default range and turns the setting off for the next dialog.
TEST_F(ReportPagesTest, KeptDatesFollowEachDialogsBox) {
  struct Case {
    const StatsDecl* page;
    bool shown, stored;
  };
  const Case cases[] = {{&PurchaseGoodsStats(), true, true},
                        {&OtherDifferencePage(), false, true},
                        {&ExchangeStats(), false, true},  // shown from its first OK on
                        {&GoodsSalesComparison(), false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page->title.toStdString());
    const QString begin = QDate::currentDate().addDays(-120).toString("yyyy-MM-dd");
    const QString end = QDate::currentDate().toString("yyyy-MM-dd");
    Sys().DefaultBeginDate = begin;
    Sys().DefaultEndDate = end;
    Sys().KeepQueryDates = true;
    TfrmQReport page(*c.page);
    dialogs.answerTexts({"2026-11-02", "2026-11-03"});
    ASSERT_TRUE(page.RunQuery(true));
    EXPECT_EQ(page.FilterDialog()->cbSaveDate()->isVisibleTo(page.FilterDialog()),
              c.shown || c.page->filter.keepDates == KeepDatesBox::AfterFirstOk);
    EXPECT_EQ(Sys().DefaultBeginDate, c.stored ? "2026-11-02" : begin);
    EXPECT_EQ(Sys().DefaultEndDate, c.stored ? "2026-11-03" : end);
    EXPECT_EQ(Sys().KeepQueryDates, c.stored);
  }
}

// Each way a query can show, on one page: while the request runs the
// progress window is up or not and the grid emptied or not; a failure is
// shown, and the grid stays empty or keeps the rows it showed.
TEST_F(ReportPagesTest, QueriesShowAsTheirPageDeclares) {
  for (const QueryLoad load : {kProgressEmptied, kQuietKeepingRows, kQuietEmptied, kProgressKeepingRows}) {
    SCOPED_TRACE(std::string(load.progress ? "progress" : "quiet") + (load.emptiesGrid ? " emptied" : " kept"));
    StatsDecl decl = PurchaseGoodsStats();
    decl.load = load;
    auto page = opened(decl);
    const int rows = page->RowCount();
    ASSERT_GT(rows, 0);
    bool progress = false;
    int rowsAtCall = -1;
    TfrmQReport* shown = page.get();
    test::ReplacedProc failing("PX_Get_SPJHTJ", [&](server::ProcContext&) {
      TfrmProgressor* window = PageProgressor(shown);
      progress = window && window->Running();
      rowsAtCall = shown->RowCount();
      throw Error(QStringLiteral("连接中断"));
    });
    dialogs.clear();
    page->Tool("btnRefurbish")->trigger();
    failing.restore();
    EXPECT_EQ(progress, load.progress);
    EXPECT_EQ(rowsAtCall, load.emptiesGrid ? 0 : rows);
    EXPECT_EQ(page->RowCount(), load.emptiesGrid ? 0 : rows);
    EXPECT_FALSE(PageProgressor(shown) && PageProgressor(shown)->Running());
    ASSERT_NE(dialogs.last("info"), nullptr);
    EXPECT_TRUE(dialogs.last("info")->text.contains("连接中断"));
  }
}

// Each exit rule on one page, 退出/返回 fired as the user does. An empty
// level closes the page whatever the rule; a quick find at the top level
// showing goods of a class (their par_id not 0) goes up by the rows' rule
// (the top level again) and closes by the class rule.
TEST_F(ReportPagesTest, ExitFollowsThePagesRule) {
  struct Case {
    ExitRule rule;
    bool upFromMatches;
  };
  for (const Case& c : {Case{ExitRule::ResultRow, true}, Case{ExitRule::FocusedRow, true}, Case{ExitRule::ClassLevel, false}}) {
    SCOPED_TRACE(int(c.rule));
    StatsDecl decl = PurchaseGoodsStats();
    decl.exit = c.rule;
    auto page = opened(decl);
    const int cls = rowOf(*page, true);
    ASSERT_GE(cls, 0);
    page->SetFocusedRow(cls);
    page->btnDownLevelClick();
    ASSERT_NE(page->Nav().classId, 0);
    const int leaf = rowOf(*page, false);
    ASSERT_GE(leaf, 0);
    const QString goods = page->GetCellValue("sp_spqm", leaf).toString();
    // a level that shows nothing
    page->QuickFind()->SetText("没有这种商品");
    page->QuickFind()->ClickButton();
    ASSERT_EQ(page->RowCount(), 0);
    EXPECT_EQ(page->Tool("btnExit")->text(), "返回(&C)");
    dmMain().ExitBusy = false;
    page->Tool("btnExit")->trigger();
    EXPECT_FALSE(page->isVisible());
    // the goods found from the top level
    page = opened(decl);
    page->QuickFind()->SetText(goods);
    page->QuickFind()->ClickButton();
    ASSERT_GT(page->RowCount(), 0);
    page->SetFocusedRow(0);
    ASSERT_NE(page->GetCellValue("par_id", 0).toInt(), 0);
    dmMain().ExitBusy = false;
    page->Tool("btnExit")->trigger();
    EXPECT_EQ(page->isVisible(), c.upFromMatches);
    if (c.upFromMatches) EXPECT_FALSE(page->SentText().contains("allfilter"));
    dmMain().ExitBusy = false;
  }
}

TEST_F(ReportPagesTest, QuickFindTextTravelsEscaped) {
  auto page = opened(PurchaseGoodsStats());
  page->QuickFind()->SetText("水;czy_id=2");
  page->QuickFind()->ClickButton();
  EXPECT_TRUE(page->SentText().contains("GoodsStr=;czy_id=1;allfilter=水%3Bczy_id%3D2\r\n"));
  EXPECT_TRUE(page->SentText().contains("wldwStr=;czy_id=1;id=0;issub=1;Other=1\r\n"));
}

TEST_F(ReportPagesTest, CostFiguresAreMaskedWithoutTheCostRight) {
  Sys().RightFlags["6003"] = false;
  TfrmQReport page(PurchaseGoodsStats());
  const GridModel& m = *page.CurrentGrid()->model();
  EXPECT_TRUE(m.isMasked(m.columnIndex("costtotal")));
  EXPECT_TRUE(m.isMasked(m.columnIndex("price")));
  EXPECT_FALSE(m.isMasked(m.columnIndex("Qty")));
  // the receipts per supplier stay open to all; the same figure per goods and the returns are cost
  TfrmQReport partner(PartnerPurchaseReturnStats()), goods(GoodsPurchaseReturnStats());
  const GridModel& pm = *partner.CurrentGrid()->model();
  const GridModel& gm = *goods.CurrentGrid()->model();
  EXPECT_FALSE(pm.isMasked(pm.columnIndex("rkTotal")));
  EXPECT_TRUE(pm.isMasked(pm.columnIndex("thTotal")));
  EXPECT_TRUE(gm.isMasked(gm.columnIndex("rkTotal")));
  // a sales return is an amount at the sales price: open to all on both return pages
  for (const StatsDecl* decl : {&GoodsSalesReturnStats(), &CustomerSalesReturnStats()}) {
    TfrmQReport returns(*decl);
    const GridModel& rm = *returns.CurrentGrid()->model();
    EXPECT_FALSE(rm.isMasked(rm.columnIndex("thTotal"))) << decl->title.toStdString();
  }
  Sys().RightFlags["6003"] = true;
  TfrmQReport shown(PurchaseGoodsStats());
  EXPECT_FALSE(shown.CurrentGrid()->model()->isMasked(m.columnIndex("costtotal")));
}

// A ledger opened from a page has no module of its own: its print and
// export rights are those of the page's module for an operator who is not
// the administrator.
TEST_F(ReportPagesTest, DrillDownPagesTakeTheOpenersRights) {
  logIn("2");
  // the server runs the purchase reports only for a holder of one of their rights
  test::FixtureSql(dmMain().AppServer(), QStringLiteral("INSERT INTO syspurview(userid, code, isbj) VALUES(2, '300301', 1)"));
  struct Case {
    QStringList rights;
    bool print, exportRight;
  };
  for (const Case& c : {Case{{"300301"}, false, false}, Case{{"300301", "30030101", "30030189"}, true, true}}) {
    SCOPED_TRACE(c.rights.join(QLatin1Char(',')).toStdString());
    DataSet rights;
    rights.addFieldDef("code", FieldType::String, 20);
    rights.addFieldDef("isbj", FieldType::String, 2);
    rights.addFieldDef("hide", FieldType::String, 2);
    rights.createDataSet();
    for (const QString& code : c.rights) rights.appendRecord({code, QStringLiteral("1"), QStringLiteral("0")});
    MenuRights().dataset().copyFrom(rights);
    MenuRights().Rebuild();
    auto page = opened(PurchaseGoodsStats());
    EXPECT_EQ(page->Tool("btnPrint")->isVisible(), c.print);
    dialogs.answer(1);
    page->btnListClick();
    page->SetFocusedRow(0);
    std::unique_ptr<TfrmQLedger> ledger(page->btnQListClick());
    ASSERT_NE(ledger, nullptr);
    EXPECT_EQ(ledger->Tool("btnPrint")->isVisible(), c.print);
    EXPECT_EQ(ledger->HasPageRight(kExportRight), c.exportRight);
  }
  MenuRights().Clear();
  test::FixtureSql(dmMain().AppServer(), QStringLiteral("DELETE FROM syspurview WHERE userid = 2 AND code = '300301'"));
}

// The demonstration set holds a receipt reversed in red within the default
// range: its goods' ledger shows both documents in red, and "不显示红冲单据"
// leaves them out.
TEST_F(ReportPagesTest, DemoLedgerShowsTheRedReversal) {
  DataSet red;
  dmMain().ExecQuery("SELECT l.goodsid FROM djList AS l JOIN djindex AS a ON a.id = l.id WHERE a.dj_state = 2 AND "
                     "a.djType = 5 AND a.isredword = 1 ORDER BY l.goodsid LIMIT 1",
                     red);
  ASSERT_EQ(red.recordCount(), 1);
  const ParamList last = StatsParams(PurchaseGoodsStats(), InitialFilter(), Navigation(), 0, "1");
  TfrmQLedger ledger(PurchaseLedger());
  ledger.SetBase(LedgerBase(last.text(), Dim::Goods, red.field(0).asInteger(), "1"));
  ASSERT_TRUE(ledger.RunQuery());
  int reds = 0;
  for (int r = 0; r < ledger.RowCount(); ++r) reds += ledger.GetCellValue("isred", r).toInt() > 0;
  EXPECT_EQ(reds, 2);
  ledger.cbred()->SetItemIndex(1);
  ASSERT_TRUE(ledger.RunQuery());
  for (int r = 0; r < ledger.RowCount(); ++r) EXPECT_EQ(ledger.GetCellValue("isred", r).toInt(), 0);
}

// A print failure the print engine did not show itself is shown, not only
// written to the error log.
TEST_F(ReportPagesTest, PrintFailuresAreShown) {
  struct BadPrint : TfrmQLedger {
    BadPrint() : TfrmQLedger(PurchaseLedger()) {}
    int PrintMode() const override { return 99; }  // no such print mode
  };
  BadPrint ledger;
  dialogs.clear();
  ledger.btnPrintClick();
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "未知的打印方式 99");
}

// The class tree arrives in tree order with depths from 0, so each class
// sits under its parent in the side tree.
TEST_F(ReportPagesTest, ClassTreeComesInTreeOrder) {
  auto page = opened(PurchaseGoodsStats());
  DataSet& tv = page->cdsTV();
  ASSERT_GT(tv.recordCount(), 3);
  std::vector<qint64> last;  // the last class of each depth
  bool nested = false;
  for (tv.first(); !tv.eof(); tv.next()) {
    const int depth = int(tv.fieldByName("leveal").asInteger());
    ASSERT_LE(depth, int(last.size()));
    if (depth > 0) {
      EXPECT_EQ(tv.fieldByName("par_id").asInteger(), last[size_t(depth - 1)]);
      nested = true;
    }
    last.resize(size_t(depth));
    last.push_back(tv.fieldByName("id").asInteger());
  }
  EXPECT_TRUE(nested);
  int top = 0;
  for (tv.first(); !tv.eof(); tv.next()) top += tv.fieldByName("leveal").asInteger() == 0;
  EXPECT_EQ(page->tvMenu()->topLevelItemCount(), top);
}

namespace {
// The purchase ledger with an opening and running balance of the stock.
const LedgerDecl& BalanceLedger() {
  static const LedgerDecl d = [] {
    LedgerDecl l = PurchaseLedger();
    l.asksDates = true;
    l.balance.openingKeys = {"qty", "total"};
    l.balance.qtyFields = {"Qty", "Qty_"};
    l.balance.amountField = "costtotal";
    l.balance.stockPrice = "stockprice";
    for (const ColumnDecl& c : std::vector<ColumnDecl>{
             {"[%Q%]结存数量", "stockqty"}, {"[%M%Cost%]结存金额", "stocktotal"}, {"[%P%Cost%]结存均价", "stockprice"}})
      l.grid.push_back({ColumnSet::None, c, 1});
    return l;
  }();
  return d;
}
}  // namespace

// A balance ledger asks for its dates, shows the opening balance before them
// and the running quantity, amount and average after each line; a cancelled
// date dialog changes nothing, and on a drill-down closes the ledger.
TEST_F(ReportPagesTest, LedgerWithOpeningAndRunningBalance) {
  const QString begin = QDate::currentDate().addDays(-210).toString("yyyy-MM-dd");
  const QString end = QDate::currentDate().addDays(-190).toString("yyyy-MM-dd");
  const ParamList last = StatsParams(PurchaseGoodsStats(), InitialFilter(), Navigation(), 0, "1");
  TfrmQLedger ledger(BalanceLedger());
  ledger.SetBase(LedgerBase(last.text(), Dim::Goods, 900100, "1"));
  dialogs.answerTexts({begin, end});
  ASSERT_TRUE(ledger.RunQuery(true));
  ASSERT_NE(dialogs.last("daterange"), nullptr);
  EXPECT_EQ(dialogs.last("daterange")->title, "请选择制单日期");
  EXPECT_EQ(ledger.LabelText("lbDate"), begin + " 至 " + end);
  EXPECT_EQ(ledger.LabelText("lbQty"), "15");
  EXPECT_TRUE(ledger.SentText().contains("BeginDate=" + begin + "\r\nEndDate=" + end));
  struct Want {
    double qty, amount, price;
  };
  // the average in the price decimals
  const Want want[] = {{19, 104, RoundPrice(104.0 / 19)}, {25, 143, 5.72}, {22, 125, RoundPrice(125.0 / 22)}};
  ASSERT_EQ(ledger.RowCount(), 3);
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE(r);
    EXPECT_DOUBLE_EQ(ledger.GetCellValue("stockqty", r).toDouble(), want[r].qty);
    EXPECT_DOUBLE_EQ(ledger.GetCellValue("stocktotal", r).toDouble(), want[r].amount);
    EXPECT_DOUBLE_EQ(ledger.GetCellValue("stockprice", r).toDouble(), want[r].price);
  }
  EXPECT_EQ(ledger.GetCellValue("djType", 2).toInt(), 6);
  // a cancelled dialog keeps the dates and the lines
  const QString sent = ledger.SentText();
  dialogs.cancel();
  EXPECT_FALSE(ledger.RunQuery(true));
  EXPECT_EQ(ledger.BeginDate(), begin);
  EXPECT_EQ(ledger.SentText(), sent);
  EXPECT_EQ(ledger.RowCount(), 3);
  // a refresh asks nothing and sends the same
  ASSERT_TRUE(ledger.RunQuery());
  EXPECT_EQ(ledger.SentText(), sent);
  // the line's document opens
  ledger.SetFocusedRow(0);
  EXPECT_EQ(OpenBill(5, ledger.GetCellValue("id", 0).toInt()), 0);

  // a drill-down into a balance ledger whose date dialog is cancelled opens nothing
  StatsDecl stats = PurchaseGoodsStats();
  stats.ledger = &BalanceLedger();
  auto page = opened(stats);
  dialogs.answer(1);
  page->btnListClick();
  ASSERT_GT(page->RowCount(), 0);
  page->SetFocusedRow(0);
  dialogs.cancel();
  EXPECT_EQ(page->btnQListClick(), nullptr);
}

namespace {
// The member ids saved for a group.
std::vector<qint64> SavedMembers(qint64 groupId) {
  DataSet ds;
  dmMain().ExecQuery(QString("SELECT ckid FROM baseKuCunChaXun WHERE itype = 1 AND groupid = %1 ORDER BY ckid").arg(groupId), ds);
  std::vector<qint64> ids;
  for (int r = 0; r < ds.recordCount(); ++r) ids.push_back(ds.cell(r, 0).toInt());
  return ids;
}
}  // namespace

TEST_F(ReportPagesTest, SelectionGroupsAreSavedAndRememberedByPosition) {
  const GroupDecl& kind = *PartnerPurchaseDistribution().group;
  dmMain().ExecUpdate(" delete baseKuCunChaXun where mokuaileixing = 1 and czy_id = 1");
  qint64 first = 0, second = 0;
  {
    TfrmSelectGroup dlg(kind);
    // a first showing makes the default group; nothing ticked is refused
    dialogs.answer(1).answerTexts({"101"});
    ASSERT_TRUE(dlg.Execute());
    ASSERT_NE(dialogs.last("info"), nullptr);
    EXPECT_EQ(dialogs.last("info")->text, "请选择要查看的单位");
    ASSERT_EQ(dlg.tvGroup()->count(), 1);
    EXPECT_EQ(dlg.tvGroup()->item(0)->text(), "默认组");
    first = dlg.GroupId();
    EXPECT_EQ(SavedMembers(first), std::vector<qint64>{101});
    // a name with a quote is kept; the new group becomes current, without ticks
    ASSERT_TRUE(dlg.AddGroup("甲'乙"));
    second = dlg.GroupId();
    EXPECT_NE(second, first);
    EXPECT_EQ(dlg.tvGroup()->currentItem()->text(), "甲'乙");
    EXPECT_TRUE(dlg.Ticked().empty());
    dialogs.answerTexts({"101"});
    ASSERT_TRUE(dlg.Execute());
  }
  // remembered by its position in the list, under the kind's one key
  EXPECT_EQ(ConfigIni().readString(kClientSection, kind.iniKey), "2");
  {
    TfrmSelectGroup again(kind);
    dialogs.cancel();
    EXPECT_FALSE(again.Execute());
    EXPECT_EQ(again.GroupId(), second);
    EXPECT_EQ(again.Ticked().size(), 1u);
  }
  // deleting the first group moves the second to position 1: a position beyond the list opens the first
  dmMain().ExecUpdate(DeleteGroupSql(kind, first));
  for (const char* remembered : {"2", "0", "x"}) {
    ConfigIni().writeString(kClientSection, kind.iniKey, QString::fromLatin1(remembered));
    TfrmSelectGroup again(kind);
    dialogs.cancel();
    EXPECT_FALSE(again.Execute());
    EXPECT_EQ(again.GroupId(), second) << remembered;
  }
}

// "新增组" fired on the dialog: the purchase distributions take the name as
// typed, an empty one too, and make the new group current; the sales
// distribution asks again for an empty name.
TEST_F(ReportPagesTest, NewGroupTakesItsNameAsTyped) {
  struct Case {
    const GroupDecl* kind;
    QStringList typed;  // each an OK of the name dialog
    const char* refusal;  // shown for the first name, "" when none
    QString caption;      // of the new group
  };
  const Case cases[] = {{PartnerPurchaseDistribution().group, {""}, "", ""},
                        {WarehousePurchaseDistribution().group, {"", "x"}, "", ""},
                        {PartnerSalesDistribution().group, {"", "甲"}, "请输入新增组名", "甲"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind->iniKey.toStdString());
    TfrmSelectGroup dlg(*c.kind);
    dialogs.cancel();
    EXPECT_FALSE(dlg.Execute());
    const int before = dlg.tvGroup()->count();
    QPushButton* add = nullptr;
    for (QPushButton* b : dlg.findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("新增组")) add = b;
    ASSERT_NE(add, nullptr);
    dialogs.clear();
    for (const QString& t : c.typed) dialogs.answerText(t);
    add->click();
    const AskedDialog* info = dialogs.last("info");
    EXPECT_EQ(info ? info->text.toStdString() : std::string(), c.refusal);
    ASSERT_EQ(dlg.tvGroup()->count(), before + 1);
    EXPECT_EQ(dlg.tvGroup()->currentRow(), before);
    EXPECT_EQ(dlg.tvGroup()->currentItem()->text(), c.caption);
    DataSet ds;
    dmMain().ExecQuery(GroupsSql(*c.kind, "1"), ds);
    ASSERT_EQ(ds.recordCount(), before + 1);
    EXPECT_EQ(ds.cellText(before, ds.fieldIndex("name")), c.caption);
    EXPECT_EQ(dlg.GroupId(), ds.cell(before, ds.fieldIndex("id")).toInt());
    // the left-over answer of a name taken at once is not asked for
    dialogs.clear();
  }
}

TEST_F(ReportPagesTest, GroupMembersAreReplacedInOneTransaction) {
  // the members' DELETE and INSERTs travel as one text: when a later
  // statement fails, the stored members stay as they were
  const GroupDecl& kind = *WarehousePurchaseDistribution().group;
  dmMain().ExecUpdate(DefaultGroupSql(kind, "1"));
  DataSet ds;
  dmMain().ExecQuery(GroupsSql(kind, "1"), ds);
  const qint64 group = ds.cell(0, ds.fieldIndex("id")).toInt();
  dmMain().ExecUpdate(SaveMembersSql(kind, "1", group, {{1, "甲"}, {2, "乙"}}));
  EXPECT_EQ(SavedMembers(group), (std::vector<qint64>{1, 2}));
  EXPECT_THROW(dmMain().ExecUpdate(SaveMembersSql(kind, "1", group, {{3, "丙"}}) +
                                   " insert into baseKuCunChaXun(nosuchcolumn) values(1)"),
               Error);
  EXPECT_EQ(SavedMembers(group), (std::vector<qint64>{1, 2}));
}

TEST_F(ReportPagesTest, MemberBandsFollowTheTicks) {
  auto page = std::make_unique<TfrmQReport>(PartnerPurchaseDistribution());
  page->SetModuleCode("300305");
  page->show();
  dialogs.answer(1).answerTexts({"101"});
  ASSERT_TRUE(page->RunQuery(true, true, QString()));
  BandedGrid* g = page->CurrentGrid();
  QStringList bands;
  for (int b = 0; b < g->model()->bandCount(); ++b) bands << g->model()->band(b).caption;
  ASSERT_EQ(bands.size(), 3);
  EXPECT_EQ(bands[0], "商品信息");
  EXPECT_EQ(bands[2], "合计");
  for (const char* f : {"Qty101", "Total101", "SumQty", "SumTotal"}) EXPECT_TRUE(g->hasColumn(f)) << f;
  EXPECT_GT(page->RowCount(), 0);
  const ParamList sent(page->LastQueryText());
  EXPECT_EQ(sent.value("wldwStr"), ";czy_id=1;selectid=(101,0);isSub=1");
  EXPECT_EQ(sent.value("filter"), QString(";qty=0;agroupid=%1").arg(page->GroupDialog()->GroupId()));
  // the ledger asks for one member first: cancelled opens nothing, else the
  // ledger's partner is the picked one and its goods the focused row
  int leaf = rowOf(*page, false);
  for (int depth = 0; leaf < 0 && depth < 5 && rowOf(*page, true) >= 0; ++depth) {
    page->SetFocusedRow(rowOf(*page, true));
    page->btnDownLevelClick();
    leaf = rowOf(*page, false);
  }
  ASSERT_GE(leaf, 0);
  page->SetFocusedRow(leaf);
  dialogs.cancel();
  EXPECT_EQ(page->btnQListClick(), nullptr);
  dialogs.answerText("101");
  TfrmQLedger* ledger = page->btnQListClick();
  ASSERT_NE(ledger, nullptr);
  EXPECT_EQ(dialogs.last("selectbase")->kind, "selectbase");
  const ParamList kept(ledger->SentText());
  EXPECT_EQ(kept.value("wldwStr"), ";czy_id=1;isSub=1;id=101");
  EXPECT_EQ(kept.value("GoodsStr"), ";czy_id=1;isSub=1;id=" + page->GetCellValue("id", leaf).toString());
  ledger->ClosePage();
  // the group dialog cancelled: the page stays as it was
  dialogs.answer(1).cancel();
  EXPECT_FALSE(page->RunQuery(true, true, QString()));
  // "我的查询" asks for the group alone, without the filter dialog
  QAction* mine = page->Tool("btnAdd");
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->text(), "我的查询");
  const size_t filters = std::count_if(dialogs.asked().begin(), dialogs.asked().end(),
                                       [](const AskedDialog& a) { return a.kind == "filter"; });
  dialogs.answer(1);
  mine->trigger();
  EXPECT_EQ(dialogs.asked().back().kind, "groups");
  EXPECT_EQ(size_t(std::count_if(dialogs.asked().begin(), dialogs.asked().end(),
                                 [](const AskedDialog& a) { return a.kind == "filter"; })),
            filters);
}

namespace {
// TOVRIN_SCREENS=<folder> keeps a picture of the page for a look.
void KeepPicture(QWidget& page, const char* name) {
  const QString folder = qEnvironmentVariable("TOVRIN_SCREENS");
  if (folder.isEmpty()) return;
  page.resize(1200, 500);
  page.grab().save(folder + u'/' + QLatin1String(name) + QStringLiteral(".png"));
}
}  // namespace

TEST_F(ReportPagesTest, ListPagesOpenFromTheMenuAndCloseWhenTheDialogIsCancelled) {
  for (const ListDecl* decl : AllListPages()) {
    SCOPED_TRACE(decl->title.toStdString());
    if (!decl->filter.requiredPicker.isEmpty()) continue;  // 单品分析 asks for its goods: SingleGoodsAnalysis*
    dialogs.cancel();
    EXPECT_FALSE(OpenModule(decl->module));
    // a dialog that needs a condition gets one (the batch number)
    if (decl->filter.needsCondition) dialogs.answerTexts({"2020-01-01", "2030-12-31", "0", "0", "B1"});
    else dialogs.answer(1);
    if (decl->group) dialogs.answer(1);  // the saved group as it is
    ASSERT_TRUE(OpenModule(decl->module));
    ASSERT_NE(dialogs.last("filter"), nullptr);
    EXPECT_EQ(dialogs.last("filter")->text, decl->title);
  }
  QStringList empty;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* page = qobject_cast<TfrmQList*>(w)) {
      EXPECT_FALSE(page->ModuleCode().isEmpty());
      if (page->RowCount() == 0) empty << page->GetPageTitle();
      page->close();
    }
  // the demonstration's one order may have no open line left
  empty.removeAll("商品批次跟踪");  // no batch of that number in the demonstration
  EXPECT_TRUE(empty.isEmpty() || empty == QStringList{"进货订单明细查询"}) << empty.join(", ").toStdString();
}

// The purchase lines show prices the page derives from the amounts: never
// negative, so a return line shows its price positive.
TEST_F(ReportPagesTest, DetailLinesShowTheirPricesDerived) {
  TfrmQList page(GoodsPurchaseDetails());
  page.SetModuleCode("300310");
  page.show();
  dialogs.answer(1);
  ASSERT_TRUE(page.RunQuery(true));
  ASSERT_GT(page.RowCount(), 0);
  bool returned = false;
  for (int r = 0; r < page.RowCount(); ++r) {
    const double qty = page.GetCellValue("qty", r).toDouble(), total = page.GetCellValue("Total", r).toDouble();
    if (qty == 0 || total == 0) continue;
    EXPECT_DOUBLE_EQ(page.GetCellValue("Price", r).toDouble(), std::abs(RoundPrice(total / qty))) << r;
    returned = returned || (qty < 0 && page.GetCellValue("Price", r).toDouble() > 0);
  }
  EXPECT_TRUE(returned);
  EXPECT_EQ(page.LabelText("lbwldw"), "全部单位");
  EXPECT_TRUE(page.HasColumn("rowbeizhu5"));
  KeepPicture(page, "purchase-details");
  page.Combo()->SetItemIndex(1);
  if (!page.Activated()) page.RunQuery(false);
  EXPECT_TRUE(page.SentText().contains("filter=;isred=1\r\n"));
}

// The order lines' state chosen in the dialog becomes the page's without a
// second query (the page's box does not signal its change).
TEST_F(ReportPagesTest, OrderLineStateOfTheDialogBecomesThePages) {
  TfrmQList page(OrderLineQuery());
  page.show();
  ASSERT_EQ(page.Combo()->ItemIndex(), 1);  // 未完成
  QSignalSpy changed(page.Combo()->comboBox(), &QComboBox::currentIndexChanged);
  dialogs.answerTexts({Sys().DefaultBeginDate, Sys().DefaultEndDate, "1", "0"});
  ASSERT_TRUE(page.RunQuery(true));
  EXPECT_EQ(page.Combo()->ItemIndex(), 0);
  EXPECT_EQ(changed.count(), 0);
  EXPECT_TRUE(page.SentText().contains("filter=;dingdianzhuangtai=0\r\n"));
  EXPECT_GT(page.RowCount(), 0);  // the demonstration's order lines
  // the next dialog starts from the page's state
  dialogs.answerTexts({Sys().DefaultBeginDate, Sys().DefaultEndDate, "1"});
  ASSERT_TRUE(page.RunQuery(true));
  EXPECT_EQ(page.FilterDialog()->cbState()->ItemIndex(), 0);
}

// 商品进价波动分析 starts at 无发生不显示 and sends neither dates nor QueryType.
TEST_F(ReportPagesTest, PriceFluctuationStartsWithThePurchasedGoods) {
  TfrmQList page(PriceFluctuation());
  page.show();
  dialogs.answer(1);
  ASSERT_TRUE(page.RunQuery(true));
  EXPECT_TRUE(page.SentText().startsWith("filter=;qty=1\r\n")) << page.SentText().toStdString();
  EXPECT_FALSE(page.SentText().contains("Date"));
  EXPECT_EQ(page.LabelText("lbsp"), "全部商品");
  const int purchased = page.RowCount();
  ASSERT_GT(purchased, 0);
  KeepPicture(page, "price-fluctuation");
  for (int r = 0; r < purchased; ++r) EXPECT_GT(page.GetCellValue("buyPrice1", r).toDouble(), 0) << r;
  page.Combo()->SetItemIndex(0);
  if (!page.Activated()) page.RunQuery(false);
  EXPECT_TRUE(page.SentText().startsWith("filter=;qty=0\r\n"));
  EXPECT_GT(page.RowCount(), purchased);  // the goods without purchases too
}

// 销售优惠统计 rebuilds its grid for the dialog's choice before every query:
// title, procedure and rows change, and the discount leaves the difference.
TEST_F(ReportPagesTest, DiscountStatsListTheChosenRows) {
  TfrmQList page(SalesDiscountStats());
  page.show();
  const struct {
    int choice;
    const char* title;
    const char* proc;
    Dim rows;
  } choices[] = {{2, "职员销售优惠统计表", "PX_Get_ZYXSYHTJB", Dim::Employee},
                 {0, "单位销售优惠统计表", "PX_Get_DWXSYHTJB", Dim::Partner},
                 {1, "部门销售优惠统计表", "PX_Get_BMXSYHTJB", Dim::Department}};
  for (const auto& c : choices) {
    SCOPED_TRACE(c.choice);
    page.FilterDialog()->cbState()->SetItemIndex(c.choice);
    dialogs.answer(1);
    ASSERT_TRUE(page.RunQuery(true));
    EXPECT_EQ(page.PageTitle().toStdString(), c.title);
    EXPECT_TRUE(page.SentText().contains(QString("filter=;listType=%1\r\n").arg(c.choice))) << page.SentText().toStdString();
    EXPECT_TRUE(page.SentText().contains("wldwStr=czy_id=1;Other=1\r\n"));
    const BandedGrid* g = page.CurrentGrid();
    for (Dim d : {Dim::Partner, Dim::Department, Dim::Employee})
      EXPECT_EQ(g->columnIndex(Info(d).nameField) >= 0, d == c.rows) << Info(d).nameField.toStdString();
    for (int r = 0; r < page.RowCount(); ++r)
      EXPECT_DOUBLE_EQ(page.GetCellValue("youhuihoutotal", r).toDouble(),
                       page.GetCellValue("taxTotalSum", r).toDouble() - page.GetCellValue("youhuitotal", r).toDouble());
  }
  EXPECT_GT(page.RowCount(), 0);
  EXPECT_FALSE(page.FilterDialog()->cbSaveDate()->isVisibleTo(page.FilterDialog()));
  KeepPicture(page, "sales-discounts");
}

// The exchange statistics drill into their ledger, which takes both
// warehouse labels and derives the tax-included price of each side.
TEST_F(ReportPagesTest, ExchangeLedgerOfAGoodsRow) {
  auto page = opened(ExchangeStats());
  EXPECT_EQ(page->LabelText("lbckrk"), "全部仓库");
  EXPECT_EQ(page->LabelText("lbckck"), "全部仓库");
  EXPECT_TRUE(page->SentText().contains("ckStr=;czy_id=1;cukuck=0;rukuck=0\r\n"));
  dialogs.answer(1);
  page->btnListClick();
  int row = -1;
  for (int r = 0; r < page->RowCount(); ++r)
    if (page->GetCellValue("id", r).toInt() == 900202) row = r;
  ASSERT_GE(row, 0);
  EXPECT_DOUBLE_EQ(page->GetCellValue("Qty", row).toDouble(), 3);
  page->SetFocusedRow(row);
  TfrmQLedger* ledger = page->btnQListClick();
  ASSERT_NE(ledger, nullptr);
  std::unique_ptr<TfrmQLedger> own(ledger);
  EXPECT_EQ(ledger->LabelText("lbckck"), "全部仓库");
  EXPECT_EQ(ledger->Label("lbck"), nullptr);
  EXPECT_EQ(ledger->LabelText("lbsp"), "换货乙");
  ASSERT_EQ(ledger->RowCount(), 1);
  EXPECT_DOUBLE_EQ(ledger->GetCellValue("price", 0).toDouble(), RoundPrice(35.1 / 3));
  EXPECT_FALSE(ledger->GetCellValue("rk_ckqm", 0).toString().isEmpty());
  KeepPicture(*page, "exchange-statistics");
  KeepPicture(*ledger, "exchange-ledger");
}

// The demonstration's purchase exchange names the warehouse its returned
// goods leave: chosen as 出库仓库 it is still found, and its return line in
// the ledger shows that warehouse.
TEST_F(ReportPagesTest, DemoExchangeIsFoundByItsOutWarehouse) {
  TfrmQReport page(ExchangeStats());
  page.show();
  ThjLabeledButtonEdit* out = page.FilterDialog()->PickerNamed("edck0ck");
  ASSERT_NE(out, nullptr);
  out->SetKeyText("1");
  out->SetDisplayText("总仓");
  dialogs.answer(1);
  ASSERT_TRUE(page.RunQuery(true));
  EXPECT_TRUE(page.SentText().contains("ckStr=;czy_id=1;cukuck=1;rukuck=0\r\n"));
  EXPECT_EQ(page.LabelText("lbckck"), "总仓");
  dialogs.answer(1);
  page.btnListClick();
  int row = -1;
  for (int r = 0; r < page.RowCount(); ++r)
    if (page.GetCellValue("Qty_", r).toDouble() > 0 && page.GetCellValue("id", r).toInt() < 900000) row = r;
  ASSERT_GE(row, 0) << "no returned goods of the demonstration's exchange";
  page.SetFocusedRow(row);
  std::unique_ptr<TfrmQLedger> ledger(page.btnQListClick());
  ASSERT_NE(ledger, nullptr);
  ASSERT_GE(ledger->RowCount(), 1);
  EXPECT_EQ(ledger->GetCellValue("ck_ckqm", 0).toString(), "总仓");
}

// The exchange ledger asks under the progress window and, when the request
// fails, keeps the lines it showed.
TEST_F(ReportPagesTest, ExchangeLedgerKeepsItsLinesWhenARefreshFails) {
  auto page = opened(ExchangeStats());
  dialogs.answer(1);
  page->btnListClick();
  ASSERT_GT(page->RowCount(), 0);
  page->SetFocusedRow(0);
  std::unique_ptr<TfrmQLedger> ledger(page->btnQListClick());
  ASSERT_NE(ledger, nullptr);
  const int rows = ledger->RowCount();
  ASSERT_GT(rows, 0);
  bool progress = false;
  int rowsAtCall = -1;
  TfrmQLedger* shown = ledger.get();
  test::ReplacedProc failing("PX_Get_JHHHMXZB", [&](server::ProcContext&) {
    TfrmProgressor* window = PageProgressor(shown);
    progress = window && window->Running();
    rowsAtCall = shown->RowCount();
    throw Error(QStringLiteral("连接中断"));
  });
  dialogs.clear();
  ledger->Tool("btnRefurbish")->trigger();
  failing.restore();
  EXPECT_TRUE(progress);
  EXPECT_EQ(rowsAtCall, rows);
  EXPECT_EQ(ledger->RowCount(), rows);
  EXPECT_FALSE(PageProgressor(shown) && PageProgressor(shown)->Running());
  ASSERT_NE(dialogs.last("info"), nullptr);
}

// Without the freight option the freight column is there but hidden and
// not offered; the return statistics never have one.
TEST_F(ReportPagesTest, FreightColumnFollowsItsOption) {
  const bool was = Sys().SysOption(kOptionFreight);
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on);
    Sys().SysOptions.insert(kOptionFreight, on);
    TfrmQReport receipts(ReceiptStats()), returns(ReceiptReturnStats());
    TfrmQList details(GoodsPurchaseDetails());
    for (TfrmQPage* page : std::initializer_list<TfrmQPage*>{&receipts, &details}) {
      ASSERT_TRUE(page->HasColumn("yunfeiTotal"));
      EXPECT_EQ(page->IsColumnVisible("yunfeiTotal"), on);
      const int at = page->CurrentGrid()->columnIndex("yunfeiTotal");
      EXPECT_EQ(page->CurrentGrid()->columnWidth(at), on ? 100 : 0);
    }
    EXPECT_FALSE(returns.HasColumn("yunfeiTotal"));
  }
  Sys().SysOptions.insert(kOptionFreight, was);
}

// The goods purchase statistics keep the freight and second-unit columns
// whatever the options say; each shows at its width only with its option on.
TEST_F(ReportPagesTest, GoodsPurchaseOptionalColumnsFollowTheirOptions) {
  const bool freight = Sys().SysOption(kOptionFreight), second = Sys().SysOption(kOptionSecondUnit);
  struct Case {
    int option;
    const char* field;
    int width;
  };
  for (const Case& c : {Case{kOptionFreight, "yunfeiTotal", 100}, Case{kOptionSecondUnit, "fdwqty", 120}})
    for (const bool on : {false, true}) {
      SCOPED_TRACE(std::string(c.field) + (on ? " on" : " off"));
      Sys().SysOptions.insert(c.option, on);
      TfrmQReport page(PurchaseGoodsStats());
      ASSERT_TRUE(page.HasColumn(c.field));
      EXPECT_EQ(page.IsColumnVisible(c.field), on);
      EXPECT_EQ(page.CurrentGrid()->columnWidth(page.CurrentGrid()->columnIndex(c.field)), on ? c.width : 0);
    }
  Sys().SysOptions.insert(kOptionFreight, freight);
  Sys().SysOptions.insert(kOptionSecondUnit, second);
}

// The exchange ledgers of both sides: the warehouse columns under the
// account set's captions, the codes hidden at first and offered in the
// column dialog (the code right held).
TEST_F(ReportPagesTest, ExchangeLedgersNameTheirWarehousesAsConfigured) {
  const QString was = Sys().BaseFieldCaptions.value(FieldKind::Warehouse + "22");
  Sys().BaseFieldCaptions.insert(FieldKind::Warehouse + "22", "库号");
  for (TradeSide side : {TradeSide::Purchase, TradeSide::Sales}) {
    const LedgerDecl decl = ExchangeLedgerPage(side);
    TfrmQLedger ledger(decl);
    BandedGrid* g = ledger.CurrentGrid();
    QStringList shown;
    for (const char* f : {"rk_ckbh", "rk_ckqm", "ck_ckbh", "ck_ckqm"}) {
      const int i = g->columnIndex(f);
      ASSERT_GE(i, 0) << f;
      shown << g->column(i).caption() + (g->column(i).visible ? "" : "(hidden)") + QString::number(g->column(i).tag);
    }
    EXPECT_EQ(shown.join(", ").toStdString(), "入库库号(hidden)110, 入库仓库全名111, 出库库号(hidden)110, 出库仓库全名111");
  }
  Sys().BaseFieldCaptions.insert(FieldKind::Warehouse + "22", was);
}

// 进货统计分析 sets its dialog's dates once: a later showing keeps what
// was entered, whatever the shared range became; the template's dialog
// takes the shared range on every showing.
TEST_F(ReportPagesTest, AnalysisDialogKeepsItsDates) {
  Sys().KeepQueryDates = false;
  TfrmQReport analysis(PurchaseAnalysis()), goods(PurchaseGoodsStats());
  dialogs.answerTexts({"2026-01-05", "2026-01-20", "0"});
  ASSERT_TRUE(analysis.RunQuery(true));
  Sys().DefaultBeginDate = "2025-03-01";
  dialogs.answer(1);
  ASSERT_TRUE(analysis.RunQuery(true));
  EXPECT_TRUE(analysis.SentText().contains("BeginDate=2026-01-05\r\nEndDate=2026-01-20"));
  dialogs.answer(1);
  ASSERT_TRUE(goods.RunQuery(true));
  EXPECT_TRUE(goods.SentText().contains("BeginDate=2025-03-01")) << goods.SentText().toStdString();
  // its 保存时间条件 stands beside OK, the template's under the dates
  EXPECT_EQ(analysis.FilterDialog()->cbSaveDate()->parentWidget(), analysis.FilterDialog()->btnOK()->parentWidget());
  EXPECT_NE(goods.FilterDialog()->cbSaveDate()->parentWidget(), goods.FilterDialog()->btnOK()->parentWidget());
}

// 获赠单统计's dialog keeps 保存时间条件 in the button bar beside OK, shown.
TEST_F(ReportPagesTest, GiftReceiptDialogKeepsDatesBesideOk) {
  TfrmQReport gift(GiftReceiptStats());
  dialogs.answer(1);
  ASSERT_TRUE(gift.RunQuery(true));
  QCheckBox* keep = gift.FilterDialog()->cbSaveDate();
  EXPECT_EQ(keep->parentWidget(), gift.FilterDialog()->btnOK()->parentWidget());
  EXPECT_FALSE(keep->isHidden());
}

// The documents behind a discount row: the ledger narrows the row's
// dimension, is titled by the list type and its rows add up to the row.
TEST_F(ReportPagesTest, DiscountRowOpensItsDocuments) {
  TfrmQList page(SalesDiscountStats());
  page.SetModuleCode("300405");
  page.show();
  const struct {
    int choice;
    Dim dim;
    const char* title;
  } choices[] = {{0, Dim::Partner, "单位优惠明细账本"}, {2, Dim::Employee, "职员优惠明细账本"}};
  for (const auto& c : choices) {
    SCOPED_TRACE(c.title);
    page.FilterDialog()->cbState()->SetItemIndex(c.choice);
    dialogs.answer(1);
    ASSERT_TRUE(page.RunQuery(true));
    ASSERT_GT(page.RowCount(), 0);
    page.SetFocusedRow(0);
    const QString id = page.GetCellValue("id", 0).toString();
    std::unique_ptr<TfrmQLedger> ledger(page.btnQListClick());
    ASSERT_NE(ledger, nullptr);
    EXPECT_EQ(ledger->GetPageTitle(), "销售优惠明细账本");
    EXPECT_EQ(ledger->PageTitle().toStdString(), c.title);
    EXPECT_EQ(ledger->LabelText(Info(c.dim).label), page.GetCellValue(Info(c.dim).nameField, 0).toString());
    EXPECT_EQ(ledger->Label("lbck"), nullptr);
    const ParamList sent(ledger->SentText());
    EXPECT_EQ(sent.value(Info(c.dim).key), ";czy_id=1;isSub=1;id=" + id);
    EXPECT_EQ(sent.value("QueryType"), "XSYHMXZB");
    EXPECT_EQ(sent.value("filter"), ";isred=0");
    double tax = 0, off = 0;
    for (int r = 0; r < ledger->RowCount(); ++r) {
      tax += ledger->GetCellValue("taxTotalSum", r).toDouble();
      off += ledger->GetCellValue("youhuitotal", r).toDouble();
      EXPECT_NEAR(ledger->GetCellValue("youhuihoutotal", r).toDouble(),
                  ledger->GetCellValue("taxTotalSum", r).toDouble() - ledger->GetCellValue("youhuitotal", r).toDouble(), 1e-9);
    }
    EXPECT_NEAR(tax, page.GetCellValue("taxTotalSum", 0).toDouble(), 1e-6);
    EXPECT_NEAR(off, page.GetCellValue("youhuitotal", 0).toDouble(), 1e-6);
  }
}

// The cost table's 明细账本: the lines of the focused document, sent the
// table's own list with ";bill_id=" (the red filter hidden at 0); a refresh
// sends the same text again.
TEST_F(ReportPagesTest, CostTableOpensTheLinesOfItsDocument) {
  dialogs.answer(1);
  ASSERT_TRUE(OpenModule(300412));
  TfrmQList* page = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<TfrmQList*>(w); p && p->GetPageTitle() == "商品销售成本表") page = p;
  ASSERT_NE(page, nullptr);
  ASSERT_GT(page->RowCount(), 0);
  int row = -1;
  for (int r = 0; r < page->RowCount() && row < 0; ++r)
    if (page->GetCellValue("djType", r).toInt() == 1) row = r;
  ASSERT_GE(row, 0);
  // the margin and its rate as the page derives them
  const double total = page->GetCellValue("Total", row).toDouble(), ml = page->GetCellValue("ml", row).toDouble();
  EXPECT_NEAR(ml, total - page->GetCellValue("costTotal", row).toDouble() - page->GetCellValue("youhuiTotal", row).toDouble(),
              1e-6);
  if (total != 0) EXPECT_NEAR(page->GetCellValue("mll", row).toDouble(), RoundTax(ml / total * 100), 1e-9);
  page->SetFocusedRow(row);
  std::unique_ptr<TfrmQLedger> lines(page->btnQListClick());
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->GetPageTitle(), "成本明细清单");
  EXPECT_EQ(lines->LabelText("lbdjcode"), page->GetCellValue("code", row).toString());
  EXPECT_FALSE(lines->cbred()->isVisibleTo(lines.get()));
  ParamList expected(page->LastQueryText());
  expected.setValue("QueryType", "CBMXB");
  expected.setValue("filter", ";bill_id=" + page->GetCellValue("id", row).toString() + ";isred=0");
  EXPECT_EQ(lines->SentText().toStdString(), expected.text().toStdString());
  double sum = 0;
  for (int r = 0; r < lines->RowCount(); ++r) sum += lines->GetCellValue("total", r).toDouble();
  EXPECT_NEAR(sum, total, 1e-6);
  const QString first = lines->SentText();
  lines->Tool("btnRefurbish")->trigger();
  EXPECT_EQ(lines->SentText(), first);
  page->close();
}

// 单品分析 from 商品销售统计: only on a goods row; the new page's dialog shows
// the row's goods and the statistics' choices; a cancel closes it; its
// request has no QueryType and no dates; 图形分析 draws the focused item's
// twelve months.
TEST_F(ReportPagesTest, SingleGoodsAnalysisFromAGoodsRow) {
  auto stats = opened(SalesGoodsStats());
  QAction* tool = stats->Tool("btnAdd");
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->text(), "单品分析");
  const int cls = rowOf(*stats, true);
  ASSERT_GE(cls, 0);
  stats->SetFocusedRow(cls);
  dialogs.answer(1);
  tool->trigger();  // a class row: the analysis of its class
  int analyses = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<TfrmQList*>(w); p && p->GetPageTitle() == "单品分析" && p->isVisible()) {
      ++analyses;
      EXPECT_EQ(p->FilterDialog()->PickerNamed("edsp")->KeyText(), stats->GetCellValue("id", cls).toString());
      EXPECT_EQ(ParamList(p->SentText()).value("GoodsStr"),
                ";czy_id=1;id=" + stats->GetCellValue("id", cls).toString() + ";issub=1;Other=1");
      p->close();
    }
  EXPECT_EQ(analyses, 1);
  EXPECT_EQ(dialogs.last("filter")->text, "单品分析");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  dialogs.answer(1);
  stats->btnListClick();  // every goods
  const int goods = rowOf(*stats, false);
  ASSERT_GE(goods, 0);
  stats->SetFocusedRow(goods);
  const QString id = stats->GetCellValue("id", goods).toString();
  dialogs.cancel();
  EXPECT_EQ(OpenSingleGoodsAnalysis(id.toLongLong(), "x", stats->FilterDialog()->Result()), nullptr);
  EXPECT_EQ(dialogs.last("filter")->text, "单品分析");
  // the statistics' dialog with 销售单 alone ticked
  dialogs.answer(1);
  for (int type : SalesGoodsStats().filter.docTypes)
    stats->FilterDialog()->DocBox(type)->setChecked(type == DocCode::XSD);
  ASSERT_TRUE(stats->RunQuery(true));
  stats->SetFocusedRow(std::min(goods, stats->RowCount() - 1));
  const QString goodsId = stats->GetCellValue("id", stats->GetFocusedRow()).toString();
  dialogs.answer(1);
  tool->trigger();
  TfrmQList* page = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<TfrmQList*>(w); p && p->GetPageTitle() == "单品分析") page = p;
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->FilterDialog()->PickerNamed("edsp")->KeyText(), goodsId);
  EXPECT_FALSE(page->FilterDialog()->DocBox(DocCode::XSTHD)->isChecked());
  const ParamList sent(page->SentText());
  EXPECT_FALSE(sent.contains("QueryType"));
  EXPECT_FALSE(sent.contains("BeginDate"));
  EXPECT_EQ(sent.value("filter"), QString(";year=%1").arg(QDate::currentDate().year()));
  EXPECT_EQ(sent.value("GoodsStr"), ";czy_id=1;id=" + goodsId + ";issub=1;Other=1");
  EXPECT_EQ(sent.value("djStr"), " (1,0) ");
  ASSERT_EQ(page->RowCount(), 6);
  EXPECT_EQ(page->GetCellValue("xmName", 0).toString(), "销售数量");
  page->SetFocusedRow(1);
  page->Tool("btnAdd")->trigger();
  const AskedDialog* chart = dialogs.last("chart");
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->text, "图形分析--销售金额");
  ASSERT_EQ(chart->values.size(), 12);
  EXPECT_TRUE(chart->values.front().startsWith("1月="));
  EXPECT_TRUE(chart->values.back().startsWith("12月="));
  // TOVRIN_SCREENS=<folder>: the page, the chart of its focused item and the monthly analysis
  if (const QString folder = qEnvironmentVariable("TOVRIN_SCREENS"); !folder.isEmpty()) {
    // the goods that sold for most, every kind of sale
    for (int type : SalesGoodsStats().filter.docTypes) stats->FilterDialog()->DocBox(type)->setChecked(true);
    dialogs.answer(1);
    ASSERT_TRUE(stats->RunQuery(true));
    int best = 0;
    for (int r = 0; r < stats->RowCount(); ++r)
      if (stats->GetCellValue("discounttotal", r).toDouble() > stats->GetCellValue("discounttotal", best).toDouble()) best = r;
    dialogs.answer(1);
    TfrmQList* top = OpenSingleGoodsAnalysis(stats->GetCellValue("id", best).toInt(),
                                             stats->GetCellValue("sp_spqm", best).toString(), stats->FilterDialog()->Result());
    ASSERT_NE(top, nullptr);
    top->SetFocusedRow(1);
    top->ShowChart();
    KeepPicture(*top, "single-goods-analysis");
    TfrmBaseTXBJ shown(dialogs.last("chart")->text, dialogs.last("chart")->values);
    shown.resize(900, 560);
    shown.show();
    QCoreApplication::processEvents();
    shown.grab().save(folder + "/single-goods-chart.png");
    auto monthly = opened(GoodsMonthlySales());
    KeepPicture(*monthly, "goods-monthly-sales");
  }
  page->close();
  // from the menu a goods must be chosen
  dialogs.answer(1).cancel();
  EXPECT_FALSE(OpenModule(kSingleGoodsModule));
  EXPECT_EQ(dialogs.last("info")->text, "请选择商品全名");
}

// A distribution page queries the group its dialog last saved: ticks and a
// group left by a cancelled "我的查询" are not sent, nor made bands.
// The sales distributions: the customers to tick come from the customer
// list; a cancelled 我的查询 keeps the grid, and its ticks make the bands of
// the next query and travel as its members.
TEST_F(ReportPagesTest, DistributionQueriesTheTicksOfItsGroupDialog) {
  auto page = opened(PartnerSalesDistribution());
  const MemberChoice saved = page->Members();
  EXPECT_TRUE(page->SentText().contains(";totalType=1;agroupid=" + QString::number(saved.groupId)));
  EXPECT_EQ(page->cbqty()->ItemIndex(), 1);
  EXPECT_EQ(MemberListParams(*PartnerSalesDistribution().group, "1").text(),
            "QueryType=WLDWBase\r\nwldwStr=;czy_id=1;isList=1;type=1\r\nzyStr=;czy_id=1\r\nckStr=;czy_id=1\r\n"
            "bmStr=;czy_id=1\r\nkmStr=;czy_id=1\r\nGoodsStr=;czy_id=1");
  // every customer is offered (type 1, and type 0 客户/供应商), each partner once
  QListWidget* list = page->GroupDialog()->CheckListBox1();
  DataSet customers;
  dmMain().ExecQuery("SELECT id FROM baseWLDW WHERE type IN (0, 1) AND sonnum = 0 AND del = 0", customers);
  ASSERT_GT(customers.recordCount(), 0);
  QSet<qint64> offered;
  for (int i = 0; i < list->count(); ++i) offered.insert(list->item(i)->data(Qt::UserRole).toLongLong());
  EXPECT_EQ(offered.size(), customers.recordCount());
  for (int r = 0; r < customers.recordCount(); ++r) EXPECT_TRUE(offered.contains(customers.cell(r, 0).toInt()));
  const int columns = page->CurrentGrid()->columnCount();
  const qint64 customer = list->item(list->count() - 1)->data(Qt::UserRole).toLongLong();
  page->GroupDialog()->SetTicked({customer});
  const int rows = page->RowCount();
  dialogs.cancel();
  EXPECT_FALSE(page->RunQuery(false, true, QString()));  // 我的查询, cancelled: the grid stays
  EXPECT_EQ(page->RowCount(), rows);
  EXPECT_EQ(page->CurrentGrid()->columnCount(), columns);
  page->Tool("btnRefurbish")->trigger();
  const QString ticked = QStringLiteral("(%1,0)").arg(customer);
  EXPECT_EQ(page->Members().listText, ticked);
  EXPECT_NE(ticked, saved.listText);
  EXPECT_TRUE(page->CurrentGrid()->hasColumn(QStringLiteral("Qty%1").arg(customer)));
  EXPECT_TRUE(page->SentText().contains(";selectid=" + ticked + ";isSub=1"));
  // 税前金额 asks again at once
  page->cbqty()->SetItemIndex(0);
  EXPECT_TRUE(page->SentText().contains("filter=;totalType=0;agroupid="));
}

// The quantity combo of a statistics page: before the page was ever
// activated a change only stores its index; afterwards it queries again with
// ";qty=" + the index, at the level the page is on, and stores that index too.
TEST_F(ReportPagesTest, QuantityComboQueriesOnlyOnceThePageWasActivated) {
  const StatsDecl& decl = SalesGoodsStats();
  TfrmQReport page(decl);
  page.SetModuleCode(QString::number(decl.module));
  ASSERT_FALSE(page.Activated());
  page.cbqty()->comboBox()->setCurrentIndex(2);
  EXPECT_TRUE(page.SentText().isEmpty());
  EXPECT_EQ(ConfigIni().readString(decl.title, "cbqtyItemIndex"), "2");
  page.cbqty()->comboBox()->setCurrentIndex(0);
  page.show();
  dialogs.answer(1);
  ASSERT_TRUE(page.RunQuery(true));
  ASSERT_TRUE(page.Activated());
  const int cls = rowOf(page, true);
  ASSERT_GE(cls, 0);
  page.SetFocusedRow(cls);
  const QString classId = page.GetCellValue("id", cls).toString();
  page.btnDownLevelClick();
  for (int index : {1, 2, 0}) {
    page.cbqty()->comboBox()->setCurrentIndex(index);
    const ParamList sent(page.SentText());
    EXPECT_EQ(sent.value("filter"), ";qty=" + QString::number(index));
    EXPECT_EQ(sent.value("GoodsStr"), ";czy_id=1;par_id=" + classId);
    EXPECT_EQ(ConfigIni().readString(decl.title, "cbqtyItemIndex"), QString::number(index));
  }
}

// The distributions' amount mode (cbtype) asks again on every change, before
// the first activation too, and is never stored.
TEST_F(ReportPagesTest, AmountModeOfTheDistributionsAlwaysQueries) {
  for (const StatsDecl* decl : {&PartnerSalesDistribution(), &WarehouseSalesDistribution()}) {
    SCOPED_TRACE(decl->title.toStdString());
    TfrmQReport page(*decl);
    ASSERT_FALSE(page.Activated());
    ASSERT_EQ(page.cbqty()->objectName(), "cbtype");
    EXPECT_EQ(page.cbqty()->ItemIndex(), 1);
    page.cbqty()->comboBox()->setCurrentIndex(0);
    EXPECT_TRUE(ParamList(page.SentText()).value("filter").startsWith(";totalType=0;agroupid="))
        << page.SentText().toStdString();
    EXPECT_TRUE(ConfigIni().readString(decl->title, "cbqtyItemIndex").isEmpty());
  }
}

// 商品销售月分析 shows its year as "<year> 年" under 查询年度： (lbyear); each
// row's year band holds the sum of its twelve months, and the year's sales
// of a class are those 商品销售统计 shows for the same lines.
TEST_F(ReportPagesTest, MonthlySalesSumTheirMonthsIntoTheYear) {
  auto monthly = opened(GoodsMonthlySales());
  const int year = QDate::currentDate().year();
  EXPECT_EQ(monthly->LabelText("lbyear"), QString("%1 年").arg(year));
  EXPECT_EQ(monthly->Label("lbyear")->Caption(), "查询年度：");
  EXPECT_EQ(monthly->Label("lbDate"), nullptr);
  const ParamList sent(monthly->SentText());
  EXPECT_EQ(sent.value("filter"), QString(";qty=0;year=%1").arg(year));
  EXPECT_FALSE(sent.contains("BeginDate"));
  ASSERT_GT(monthly->RowCount(), 0);
  for (int r = 0; r < monthly->RowCount(); ++r) {
    double qty = 0, total = 0;
    for (int m = 1; m <= 12; ++m) {
      qty += monthly->GetCellValue(QString("Qty%1").arg(m), r).toDouble();
      total += monthly->GetCellValue(QString("Total%1").arg(m), r).toDouble();
    }
    EXPECT_NEAR(monthly->GetCellValue("SumQty", r).toDouble(), qty, 1e-6) << r;
    EXPECT_NEAR(monthly->GetCellValue("SumTotal", r).toDouble(), total, 1e-6) << r;
  }
  // the demonstration documents all lie in this year and in the statistics'
  // range: each class sold for the same amount on both pages (gifts are free)
  if (QDate::currentDate().addDays(-120).year() == year) {
    auto stats = opened(SalesGoodsStats());
    for (int r = 0; r < stats->RowCount(); ++r) {
      const int row = test::RowOfId(*monthly, stats->GetCellValue("id", r).toInt());
      ASSERT_GE(row, 0);
      EXPECT_NEAR(monthly->GetCellValue("SumTotal", row).toDouble(), stats->GetCellValue("discounttotal", r).toDouble(), 1e-6);
    }
  }
}

// The sales order statistics count the same orders by goods, partner and
// employee; the order state travels as ";djIsOver=" + its index once the
// page was activated, and a double click on a leaf row opens nothing.
TEST_F(ReportPagesTest, SalesOrderStatisticsAgreeAndFollowTheOrderState) {
  const QStringList fields{"dhQty", "bdQty", "wcQty", "qzwcQty", "wwcQty", "zpQty"};
  QStringList first;
  for (const StatsDecl* decl : {&GoodsSalesOrderStats(), &PartnerSalesOrderStats(), &EmployeeSalesOrderStats()}) {
    SCOPED_TRACE(decl->title.toStdString());
    auto page = opened(*decl);
    QStringList sums;
    for (const QString& f : fields) sums << QString::number(page->SumColumn(f), 'f', 4);
    EXPECT_GT(page->SumColumn("dhQty"), 0);
    if (first.isEmpty()) first = sums;
    EXPECT_EQ(sums, first);
    EXPECT_EQ(page->ChoiceCombo()->objectName(), "cbdjzt");
    for (int state : {1, 2, 0}) {
      page->ChoiceCombo()->comboBox()->setCurrentIndex(state);
      EXPECT_TRUE(ParamList(page->SentText()).value("filter").endsWith(";djIsOver=" + QString::number(state)))
          << page->SentText().toStdString();
    }
    EXPECT_FALSE(page->Tool("btnQList")->isVisible());
    dialogs.answer(1);
    page->btnListClick();  // every member: leaf rows
    const int leaf = rowOf(*page, false);
    ASSERT_GE(leaf, 0);
    page->SetFocusedRow(leaf);
    const QString sent = page->SentText();
    const int windows = int(QApplication::topLevelWidgets().size());
    emit page->CurrentGrid()->cellDoubleClicked(leaf, fields.front());
    EXPECT_EQ(page->SentText(), sent);
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), windows);
  }
}
