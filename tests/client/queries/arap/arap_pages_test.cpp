// The receivable and payable pages: the ledgers' rules as tables, and the
// balance pages with their ledgers on the stand-in over a small ledger of
// hand-computed figures.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTreeWidget>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysConfig.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/TfrmSelectDate.h"
#include "client/common/shell/ShellHooks.h"
#include "client/common/shell/TfrmMain.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridModel.h"
#include "client/queries/TfrmQReport.h"
#include "client/queries/TfrmSelectGroup.h"
#include "client/queries/TfrmSelectItems.h"
#include "client/queries/arap/ArapPages.h"
#include "client/queries/arap/Dealings.h"
#include "client/queries/arap/ExpenseDistribution.h"
#include "client/queries/arap/TfrmQArapLedger.h"
#include "client/queries/arap/Overdue.h"
#include "client/queries/arap/Reconcile.h"
#include "client/queries/arap/Settlement.h"
#include "client/queries/arap/TfrmQArapMovement.h"
#include "common/Error.h"
#include "support/StandIn.h"

using namespace tovrin;
using namespace tovrin::queries;

namespace {

std::string Lines(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")).toStdString(); }
Money M(double v) { return Money::fromDouble(v); }

}  // namespace

// Each line's own amount moves the balance: positive an increase, negative a
// decrease; a line that moves the receivable and the payable by the same
// amount moves the balance too (it used to be left out); 0 changes nothing.
TEST(ArapLedgerRules, RunningBalancesFromTheOpening) {
  struct Case {
    double amount, advance;
    double increase, decrease, balance, advIncrease, advDecrease, advBalance;
  };
  const Case cases[] = {
      {80, 0, 80, 0, 180, 0, 0, 0},     // a sale
      {-50, 0, 0, 50, 130, 0, 0, 0},    // a receipt
      {10, 0, 10, 0, 140, 0, 0, 0},     // receivable and payable both 10
      {0, 0, 0, 0, 140, 0, 0, 0},       // nothing on this side
      {0, 15, 0, 0, 140, 15, 0, 15},    // an advance received
      {0.00005, -5, 0.0001, 0, 140.0001, 0, 5, 10},  // four decimals, rounded
  };
  std::vector<ArapMove> moves;
  for (const Case& c : cases) moves.push_back({M(c.amount), M(c.advance)});
  const std::vector<ArapBalanceRow> rows = ArapRunningBalances(M(100), M(0), moves);
  ASSERT_EQ(rows.size(), std::size(cases));
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    EXPECT_EQ(rows[i].increase, M(c.increase));
    EXPECT_EQ(rows[i].decrease, M(c.decrease));
    EXPECT_EQ(rows[i].balance, M(c.balance));
    EXPECT_EQ(rows[i].advIncrease, M(c.advIncrease));
    EXPECT_EQ(rows[i].advDecrease, M(c.advDecrease));
    EXPECT_EQ(rows[i].advBalance, M(c.advBalance));
  }
  EXPECT_EQ(PlainAmount(M(1234.5)), "1234.5");
  EXPECT_EQ(PlainAmount(M(-30)), "-30");
}

// The cells a line fills, the others left blank: a sale its increase, a
// receipt its decrease, a line that moves neither side both (0), a line
// of the other side only neither; an advance its own increase or decrease.
TEST(ArapLedgerRules, CellsALineFills) {
  struct Case {
    double amount, other, advance;
    const char* shown;  // increase decrease advIncrease advDecrease
  } const cases[] = {{80, 0, 0, "1000"}, {-50, 0, 0, "0100"}, {0, 0, 0, "1100"},
                     {0, 40, 0, "0000"}, {10, 10, 0, "1000"}, {0, 0, 15, "1110"}, {0, 5, -5, "0001"}};
  std::vector<ArapMove> moves;
  for (const Case& c : cases) moves.push_back({M(c.amount), M(c.advance), M(c.other)});
  const std::vector<ArapBalanceRow> rows = ArapRunningBalances(M(0), M(0), moves);
  for (size_t i = 0; i < rows.size(); ++i) {
    const ArapBalanceRow& r = rows[i];
    EXPECT_EQ(QStringLiteral("%1%2%3%4").arg(int(r.showsIncrease)).arg(int(r.showsDecrease)).arg(int(r.showsAdvIncrease))
                  .arg(int(r.showsAdvDecrease)).toStdString(),
              cases[i].shown)
        << i;
  }
}

TEST(ArapLedgerRules, RequestsAndOpeningStatements) {
  EXPECT_EQ(ArapLedgerParams(PartnerLedgerDecl(), 11, 1, 0, "2020-01-01", "2020-12-31", "1").text().toStdString(),
            Lines({"filter=;isred=1;orderby=0", "wldwStr=;czy_id=1;id=11;issub=1", "zyStr=;czy_id=1;candel=0",
                   "ckStr=;czy_id=1", "bmStr=;czy_id=1", "kmStr=;czy_id=1", "GoodsStr=;czy_id=1", "BeginDate=2020-01-01",
                   "EndDate=2020-12-31"}));
  EXPECT_EQ(ArapLedgerParams(EmployeeLedgerDecl(), 2, 0, 1, "2020-01-01", "2020-12-31", "3").text().toStdString(),
            Lines({"QueryType=ZYYFMX", "filter=;isred=0;orderby=1", "wldwStr=;czy_id=3",
                   "zyStr=;czy_id=3;candel=0;id=2;issub=1", "ckStr=;czy_id=3", "bmStr=;czy_id=3", "kmStr=;czy_id=3",
                   "GoodsStr=;czy_id=3", "BeginDate=2020-01-01", "EndDate=2020-12-31"}));
  EXPECT_EQ(ArapOpeningSql(PartnerLedgerDecl(), 0, "2020-01-01", 11).toStdString(),
            "SELECT dbo.fnGetWldwTotal00('ystotal','2020-01-01',11) as Atotal, "
            "dbo.fnGetWldwTotal00('yushoutotal','2020-01-01',11) as Btotal");
  EXPECT_EQ(ArapOpeningSql(EmployeeLedgerDecl(), 1, "2020-01-01", 2).toStdString(),
            "SELECT dbo.fnGetzyTotal00('yftotal','2020-01-01',2) as Atotal, "
            "dbo.fnGetzyTotal00('yufutotal','2020-01-01',2) as Btotal");
}

namespace {

// Class 20 客户类 with 11 客户乙 and 13 客户丁; 10 供应商甲 at the top.
//   opening 11 receivable 100; D1 sale 11 +80 (by 2), D2 receipt 11 -50 (by 2), D3 purchase 10 payable +40
//   (by 2), D5 sale 13 +25 reversed by D6, D7 11 receivable and payable +10, D8 11 advance received +15
struct ArapPagesTest : ::testing::Test {
  std::shared_ptr<server::ServerCore> core;
  ScriptedDialogs dialogs;

  void SetUp() override {
    core = test::NewAccountSet("arap", "应收应付", false);
    ASSERT_TRUE(test::LogInTo(core, "arap"));
    ASSERT_TRUE(LoadSysConfig());
    QString sql = QString::fromUtf8(
        "INSERT INTO baseWLDW(id, code, fullname, name, par_id, par_jl, sonnum, type) VALUES"
        " (20, 'C20', '客户类', '客户类', 0, '0,', 2, 2), (10, 'DW10', '供应商甲', '供应商甲', 0, '0,', 0, 1),"
        " (11, 'DW11', '客户乙', '客户乙', 20, '0,20,', 0, 2), (13, 'DW13', '客户丁', '客户丁', 20, '0,20,', 0, 2);"
        "INSERT INTO baseZY(id, code, fullname, name, par_id, par_jl, sonnum) VALUES (2, 'ZY2', '张丽', '张丽', 0, '0,', 0);"
        "INSERT INTO djArapFlow(billid, djType, date, wldw_id, zy_id, ystotal, yftotal, yushoutotal, yufutotal) VALUES"
        " (0, 0, '1900-01-01', 11, 0, 100, 0, 0, 0);");
    struct D {
      int id, type;
      const char* date;
      int partner, jsr, isred, isredword;
      double ys, yf, yushou;
    };
    const D docs[] = {{1, 1, "2020-01-05", 11, 2, 0, 0, 80, 0, 0},  {2, 21, "2020-01-10", 11, 2, 0, 0, -50, 0, 0},
                      {3, 5, "2020-01-12", 10, 2, 0, 0, 0, 40, 0},  {5, 1, "2020-02-03", 13, 2, 1, 0, 25, 0, 0},
                      {6, 1, "2020-02-03", 13, 2, 0, 1, -25, 0, 0}, {7, 3, "2020-02-05", 11, 1, 0, 0, 10, 10, 0},
                      {8, 4, "2020-02-06", 11, 1, 0, 0, 0, 0, 15}};
    for (const D& d : docs)
      sql += QStringLiteral("INSERT INTO djindex(id, djType, code, date, wldw_id, jsr_id, dj_state, isred, isredword) "
                            "VALUES(%1, %2, 'D%1', '%3', %4, %5, 2, %6, %7);"
                            "INSERT INTO djArapFlow(billid, djType, date, wldw_id, zy_id, ystotal, yftotal, yushoutotal, "
                            "yufutotal) VALUES(%1, %2, '%3', %4, %5, %8, %9, %10, 0);")
                 .arg(d.id)
                 .arg(d.type)
                 .arg(QLatin1String(d.date))
                 .arg(d.partner)
                 .arg(d.jsr)
                 .arg(d.isred)
                 .arg(d.isredword)
                 .arg(d.ys)
                 .arg(d.yf)
                 .arg(d.yushou);
    test::FixtureSql(sql);
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TfrmXAbstract*>(w)) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    test::LogOut();
  }
  // Departments 1 and 2, the expense accounts 80 (81 房租, 82 水电费) and two posted expense documents in March 2020.
  static void ExpenseFixture() {
    test::FixtureSql(QString::fromUtf8(
        "INSERT INTO baseBM(id, code, fullname, name, par_id, par_jl, sonnum) VALUES (1, 'B1', '销售部', '销售部', 0, '0,', 0),"
        " (2, 'B2', '采购部', '采购部', 0, '0,', 0);"
        "INSERT INTO baseKM(id, code, fullname, name, par_id, par_jl, sonnum, kmtype) VALUES (80, '601', '费用类', '费用类', 0, '0,', 2, 3),"
        " (81, '60101', '房租', '房租', 80, '0,80,', 0, 3), (82, '60102', '水电费', '水电费', 80, '0,80,', 0, 3);"
        "INSERT INTO djindex(id, djType, code, date, wldw_id, jsr_id, dep_id, dj_state) VALUES"
        " (20, 17, 'F20', '2020-03-01', 11, 2, 1, 2), (21, 17, 'F21', '2020-03-02', 10, 2, 2, 2);"
        "INSERT INTO djKmDetail(id, km_id, type, dbTotal, LendTotal, dj_state, wldw_id, jsr_id, dep_id) VALUES"
        " (20, 81, 0, 100, 0, 2, 11, 2, 1), (20, 82, 0, 30, 0, 2, 11, 2, 1), (21, 81, 0, 50, 0, 2, 10, 2, 2);"));
  }
  static TfrmQArapLedger* OpenedLedger() {
    TfrmQArapLedger* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* l = qobject_cast<TfrmQArapLedger*>(w)) found = l;
    return found;
  }
  static std::string Column(TfrmXAbstract& page, const char* field) {
    QStringList out;
    for (int r = 0; r < page.RowCount(); ++r) out << page.GetCellValue(QLatin1String(field), r).toString();
    return out.join(u' ').toStdString();
  }
};

}  // namespace

// The partner balances: the top level, a class, back up and down again to
// the row focused before; a partner opens its ledger, whose dialog asks the
// side and period; the ledger starts from the balance before the period.
TEST_F(ArapPagesTest, PartnerBalancesOpenTheLedgerWithRunningBalances) {
  TfrmQReport page(PartnerBalances());
  page.SetModuleCode("300601");
  page.show();
  ASSERT_TRUE(page.RunQuery(true));
  EXPECT_FALSE(page.SentText().contains("BeginDate"));
  EXPECT_TRUE(page.SentText().contains("wldwStr=;czy_id=1;par_id=0\r\n"));
  EXPECT_EQ(Column(page, "id"), "20 10");
  EXPECT_EQ(Column(page, "ystotal"), "140 0");  // 100 + 80 - 50 + 10 (the reversal cancels D5)
  EXPECT_EQ(Column(page, "yftotal"), "10 40");
  // the balances as they stand: the supplier's zero receivable shows
  {
    GridModel* m = page.CurrentGrid()->model();
    EXPECT_FALSE(m->value(1, m->columnIndex("ystotal")).isNull());
  }
  page.SetFocusedRow(0);
  page.btnDownLevelClick();
  EXPECT_EQ(Column(page, "id"), "11 13");
  EXPECT_EQ(page.Tool("btnExit")->text(), "返回(&C)");
  page.SetFocusedRow(1);
  page.btnExitClick();
  EXPECT_EQ(Column(page, "id"), "20 10");
  EXPECT_EQ(page.GetFocusedRow(), 0);
  page.btnDownLevelClick();
  EXPECT_EQ(page.GetFocusedRow(), 1);  // 客户丁, focused when the level was left

  page.SetFocusedRow(0);
  dialogs.push({"arapledger", 1, {"2020-01-01", "2020-12-31", "0"}});
  page.btnDownLevelClick();
  TfrmQArapLedger* ledger = OpenedLedger();
  ASSERT_NE(ledger, nullptr);
  EXPECT_EQ(ledger->lbltitle()->text(), "单位应收明细账本");
  EXPECT_EQ(ledger->LabelText("lbdw"), "客户乙");
  EXPECT_EQ(ledger->LabelText("lbye1"), "100");
  EXPECT_EQ(Column(*ledger, "id"), "1 2 7 8");
  EXPECT_EQ(Column(*ledger, "yszj"), "80 0 10 0");
  EXPECT_EQ(Column(*ledger, "ysjs"), "0 50 0 0");
  EXPECT_EQ(Column(*ledger, "ysTotal"), "180 130 140 140");
  EXPECT_EQ(Column(*ledger, "yushouTotal"), "0 0 0 15");
  // the period from February: the opening is 130
  dialogs.push({"arapledger", 1, {"2020-02-01", "2020-12-31", "0"}});
  ASSERT_TRUE(ledger->RunQuery(true));
  EXPECT_EQ(ledger->LabelText("lbye1"), "130");
  EXPECT_EQ(Column(*ledger, "ysTotal"), "140 140");
}

// The employee ledger on the payable side; the reversed sale and its copy
// show with "全部显示" and drop with "不显示红冲单据".
TEST_F(ArapPagesTest, EmployeeLedgerAndRedDocuments) {
  dialogs.push({"arapledger", 1, {"2020-01-01", "2020-12-31", "1"}});
  TfrmQArapLedger* ledger = OpenEmployeeLedger(-1, 2, "张丽");
  ASSERT_NE(ledger, nullptr);
  EXPECT_EQ(ledger->lbltitle()->text(), "职员应付明细账本");
  EXPECT_TRUE(ledger->SentText().contains("QueryType=ZYYFMX"));
  EXPECT_EQ(Column(*ledger, "id"), "1 2 3");
  EXPECT_EQ(Column(*ledger, "yfTotal"), "0 0 40");
  ledger->cbred()->SetItemIndex(0);
  ledger->RunQuery(false);
  EXPECT_EQ(Column(*ledger, "id"), "1 2 3 5 6");
  // a cancelled dialog on opening opens nothing
  dialogs.cancel();
  EXPECT_EQ(OpenPartnerLedger(-1, 11, "客户乙"), nullptr);
}

// The ledgers' dialogs and the shared range: the partner ledger's dialog
// keeps the dates last chosen in it, the employee ledger's opens on the
// shared range every time; a ticked 保存时间条件 stores the range, and only
// the partner ledger's OK also turns the shared keep flag on.
TEST_F(ArapPagesTest, LedgerDialogsAndTheSharedRange) {
  struct Case {
    bool partner;
    const char* reopened;  // the begin date the second showing opens on
    bool keepAfter;
  } const cases[] = {{true, "2020-02-01", true}, {false, "2020-11-01", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.partner);
    Sys().DefaultBeginDate = "2020-11-01";
    Sys().DefaultEndDate = "2020-11-30";
    Sys().KeepQueryDates = false;
    dialogs.push({"arapledger", 1, {"2020-01-01", "2020-12-31", "0"}});
    TfrmQArapLedger* ledger = c.partner ? OpenPartnerLedger(-1, 11, "客户乙") : OpenEmployeeLedger(-1, 2, "张丽");
    ASSERT_NE(ledger, nullptr);
    EXPECT_EQ(Sys().DefaultBeginDate, "2020-11-01");  // not ticked: the shared range stays
    dialogs.push({"arapledger", 1, {"2020-02-01", "2020-12-31", "0", "1"}});
    ASSERT_TRUE(ledger->RunQuery(true));
    EXPECT_EQ(Sys().DefaultBeginDate, "2020-02-01");
    EXPECT_EQ(Sys().KeepQueryDates, c.keepAfter);
    Sys().DefaultBeginDate = "2020-11-01";
    dialogs.cancel();
    ledger->RunQuery(true);
    ASSERT_GE(dialogs.asked().back().values.size(), 1);
    EXPECT_EQ(dialogs.asked().back().values[0].toStdString(), c.reopened);
    ledger->close();
  }
}

// 查客户 of the quick search: the partner balances of the text.
TEST_F(ArapPagesTest, QuickSearchFindsCustomers) {
  ASSERT_TRUE(ShellHooks().createCustomerPage && ShellHooks().findCustomers);
  std::unique_ptr<QWidget> page(ShellHooks().createCustomerPage());
  int rows = -1;
  ASSERT_TRUE(ShellHooks().findCustomers(page.get(), " 丁 ", rows));
  EXPECT_EQ(rows, 1);
  auto* balances = static_cast<TfrmQReport*>(page.get());
  EXPECT_TRUE(balances->SentText().contains("wldwStr=;czy_id=1;allfilter=丁\r\n"));
  EXPECT_EQ(balances->GetPageTitle(), "单位应收应付");
}

// From a page in front (a document's editor holding the keys): the partner
// page comes to the front with the keys on its row; the second search takes
// the open page with the new partner; one without rows leaves it as it was.
TEST_F(ArapPagesTest, QuickSearchBringsItsPageToTheFrontAndReusesIt) {
  TfrmMain main(false);
  main.resize(1000, 700);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  auto* form = new QWidget;
  form->setWindowTitle("进货单");
  auto* editor = new QLineEdit(form);
  QMdiSubWindow* formSub = main.AddPage(form, 0, QString());
  editor->setFocus();
  QApplication::processEvents();
  const int pages = main.PageCount();

  ASSERT_TRUE(main.FindCustomer("丁"));
  QMdiSubWindow* found = main.FindModulePage(300601);
  ASSERT_NE(found, nullptr);
  auto* balances = qobject_cast<TfrmQReport*>(found->widget());
  ASSERT_NE(balances, nullptr);
  QApplication::processEvents();
  EXPECT_EQ(main.mdiArea()->activeSubWindow(), found);
  EXPECT_EQ(QApplication::focusWidget(), balances->CurrentGrid()->tableView());
  EXPECT_EQ(balances->GetCellValue("id", balances->GetFocusedRow()).toInt(), 13);  // 客户丁

  main.ActivatePage(formSub);
  ASSERT_TRUE(main.FindCustomer("乙"));
  QApplication::processEvents();
  EXPECT_EQ(main.PageCount(), pages + 1);  // no "单位应收应付 (2)"
  EXPECT_EQ(main.mdiArea()->activeSubWindow(), found);
  EXPECT_TRUE(balances->SentText().contains("allfilter=乙\r\n"));
  EXPECT_EQ(QApplication::focusWidget(), balances->CurrentGrid()->tableView());

  dialogs.clear();
  EXPECT_FALSE(main.FindCustomer("没有这个单位"));
  EXPECT_EQ(dialogs.last("info")->text, "查询无数据");
  EXPECT_TRUE(balances->SentText().contains("allfilter=乙\r\n"));
  EXPECT_EQ(Column(*balances, "id"), "11");  // 客户乙 still
}

TEST(ArapMovementRules, PageAndDetailLists) {
  auto text = [](const ParamList& p) { return p.text().toStdString(); };
  const QStringList others = {"wldwStr=;czy_id=1", "zyStr=;czy_id=1", "ckStr=;czy_id=1"};
  auto departmentList = [&](const char* bm) {
    return Lines(others + QStringList{QStringLiteral("bmStr=;czy_id=1") + bm, "kmStr=;czy_id=1", "GoodsStr=;czy_id=1",
                                      "BeginDate=2020-01-01", "EndDate=2020-12-31"});
  };
  struct Case {
    Navigation nav;
    const char* bm;
  };
  const Case cases[] = {{{}, ";par_id=0;Other=1"},
                        {{7, "0,7,", false, 0, {}}, ";par_id=7"},
                        {{0, {}, true, 0, {}}, ";isList=1;Other=1"},
                        {{0, {}, true, 7, {}}, ";isList=1;Other=1;isList=1;par_id=7"}};
  for (const Case& c : cases)
    EXPECT_EQ(text(MovementParams(DepartmentMovements(), c.nav, "2020-01-01", "2020-12-31", "1")), departmentList(c.bm));
  // the region page sends no level
  const Navigation down{3, "0,1,3,", false, 0, {}};
  EXPECT_EQ(text(MovementParams(RegionMovements(), down, "2020-01-01", "2020-12-31", "1")), departmentList(""));
  // details: the row's key, the other side ";Other=1", no QueryType
  const QString kept = "QueryType=X\r\nwldwStr=;czy_id=1\r\nzyStr=;czy_id=1\r\nbmStr=;czy_id=1;par_id=0;Other=1";
  EXPECT_EQ(text(MovementDetailParams(DepartmentMovements(), EmployeeMovementDetail(), kept, "4", "1")),
            Lines({"wldwStr=;czy_id=1;Other=1", "zyStr=;czy_id=1", "bmStr=;czy_id=1;isSub=1;id=4"}));
  EXPECT_EQ(text(MovementDetailParams(DepartmentMovements(), PartnerMovementDetail(), kept, "0", "1")),
            Lines({"wldwStr=;czy_id=1", "zyStr=;czy_id=1;Other=1", "bmStr=;czy_id=1;Other=1;id=-1"}));
  EXPECT_EQ(text(MovementDetailParams(RegionMovements(), PartnerMovementDetail(), kept, "3", "1")),
            Lines({"wldwStr=;czy_id=1;dqid=3", "zyStr=;czy_id=1;Other=1", "bmStr=;czy_id=1;par_id=0;Other=1"}));
  EXPECT_EQ(text(MovementDetailParams(RegionMovements(), EmployeeMovementDetail(), kept, "3", "1")),
            Lines({"wldwStr=;czy_id=1;dqid=3", "zyStr=;czy_id=1", "bmStr=;czy_id=1;Other=1"}));
}

// Departments 1 (D1, D2, D5, D6, D7, D8) and 2 (D3); regions 1 华东 with 3
// 上海 (partners 11, 13) and 2 华北 (partner 10).
TEST_F(ArapPagesTest, MovementsByDepartmentAndRegionWithTheirDetails) {
  test::FixtureSql(QString::fromUtf8(
      "INSERT INTO baseBM(id, code, fullname, name, par_id, par_jl, sonnum) VALUES (1, 'B1', '销售部', '销售部', 0, '0,', 0),"
      " (2, 'B2', '采购部', '采购部', 0, '0,', 0);"
      "UPDATE djindex SET dep_id = CASE WHEN id = 3 THEN 2 ELSE 1 END;"
      "INSERT INTO baseDQ(id, code, fullname, name, par_id, par_jl, sonnum) VALUES (1, 'Q1', '华东', '华东', 0, '0,', 1),"
      " (2, 'Q2', '华北', '华北', 0, '0,', 0), (3, 'Q3', '上海', '上海', 1, '0,1,', 0);"
      "UPDATE baseWLDW SET dq_id = CASE WHEN id = 10 THEN 2 ELSE 3 END;"));
  TfrmQArapMovement page(DepartmentMovements());
  page.SetModuleCode("300603");
  page.show();
  dialogs.answerTexts({"2020-01-01", "2020-12-31"});
  ASSERT_TRUE(page.RunQuery(true));
  EXPECT_TRUE(page.SentText().contains("bmStr=;czy_id=1;par_id=0;Other=1\r\n"));
  EXPECT_EQ(Column(page, "id"), "1 2");
  EXPECT_EQ(Column(page, "ysfse"), "40 0");  // 80 - 50 + 25 - 25 + 10
  EXPECT_EQ(Column(page, "yffse"), "10 40");
  // a cancelled dialog keeps the period
  dialogs.cancel();
  EXPECT_FALSE(page.RunQuery(true));
  page.RunQuery(false);
  EXPECT_TRUE(page.SentText().contains("BeginDate=2020-01-01\r\n"));
  page.SetFocusedRow(0);
  TfrmQArapMovementDetail* partners = page.btnqzwcClick();
  ASSERT_NE(partners, nullptr);
  EXPECT_EQ(partners->LabelText("lbbm"), "销售部");
  EXPECT_EQ(Column(*partners, "dw_dwqm"), "客户乙 客户丁");
  EXPECT_EQ(Column(*partners, "ysfse"), "40 0");
  const QString sent = partners->SentText();
  partners->RunQuery();
  EXPECT_EQ(partners->SentText(), sent);  // a refresh sends the same list

  TfrmQArapMovement regions(RegionMovements());
  regions.show();
  dialogs.answerTexts({"2020-01-01", "2020-12-31"});
  ASSERT_TRUE(regions.RunQuery(true));
  EXPECT_EQ(Column(regions, "areaid"), "1 2");
  EXPECT_EQ(Column(regions, "ysfse"), "40 0");
  regions.SetFocusedRow(1);
  TfrmQArapMovementDetail* staff = regions.btnQListClick();
  ASSERT_NE(staff, nullptr);
  EXPECT_EQ(staff->LabelText("lbdq"), "华北");
  EXPECT_EQ(Column(*staff, "zy_zyqm"), "张丽");
  EXPECT_EQ(Column(*staff, "yffse"), "40");

  // the list of one member is refused on both pages, in the same words
  for (TfrmQArapMovement* p : {&page, &regions}) {
    p->SetFocusedRow(1);
    dialogs.answer(2);
    p->Tool("btnList")->trigger();
    EXPECT_FALSE(p->Nav().listMode);
    ASSERT_NE(dialogs.last("info"), nullptr);
    EXPECT_EQ(dialogs.last("info")->text, "只能对一类进行列表！");
  }
}

TEST(ArapDocumentRules, OverdueAndSettlementLists) {
  EXPECT_EQ(OverdueParams(OverdueReceivables(), "0", "2020-04-01", "1").text().toStdString(),
            Lines({"wldwStr=;czy_id=1;id=0;issub=1;Other=1", "zyStr=;czy_id=1", "ckStr=;czy_id=1",
                   "bmStr=;czy_id=1;Other=1", "kmStr=;czy_id=1", "GoodsStr=;czy_id=1", "djStr= (1,0) ",
                   "BeginDate=2020-04-01", "EndDate=2020-04-01"}));
  EXPECT_TRUE(OverdueParams(OverduePayables(), "10", "2020-04-01", "1").text().contains("djStr= (5,0) \r\n"));
  // the number as typed travels escaped; "所有单据" ends with 66, a comma, a blank and "0)"
  EXPECT_EQ(SettlementParams(2, "XS;id=5", 0, "11", "0", "0", "2020-01-01", "2020-12-31", "1").text().toStdString(),
            Lines({"filter=;djFilter=2;djcode=XS%3Bid%3D5", "wldwStr=;czy_id=1;id=11;issub=1;Other=1",
                   "zyStr=;czy_id=1;id=0;issub=1;Other=1", "ckStr=;czy_id=1", "bmStr=;czy_id=1;id=0;issub=1;Other=1",
                   "kmStr=;czy_id=1", "GoodsStr=;czy_id=1",
                   "djStr=(5,6,7,1,2,3,40,37,44,46,29,28,30,31,18,19,23,25,55,66, 0)", "BeginDate=2020-01-01",
                   "EndDate=2020-12-31"}));
  EXPECT_TRUE(SettlementParams(0, "", 5, "0", "0", "0", "2020-01-01", "2020-12-31", "1").text().contains("djStr=(5)\r\n"));
  // a document settled twice: its amount less the first, then less both
  const SettlementBalance b =
      SettlementBalances({{1, M(80), M(30)}, {1, M(30), {}}, {1, M(20), {}}, {3, M(40), M(10)}, {3, M(30), {}}});
  std::vector<std::string> ye;
  for (const auto& v : b.ye) ye.push_back(v ? v->toString(0).toStdString() : "-");
  EXPECT_EQ(ye, (std::vector<std::string>{"30", "50", "30", "10", "10"}));
  EXPECT_EQ(b.total, M(120));
  EXPECT_EQ(b.balance, M(40));
}

// The overdue receivables at a cut-off date; settlement by document with
// its total row, which opens nothing.
TEST_F(ArapPagesTest, OverdueAndSettlementPages) {
  test::FixtureSql(QString::fromUtf8(
      "UPDATE djindex SET total = 80, sfkDate = '2020-01-20', sfkTotalLj = 50 WHERE id = 1;"
      "UPDATE djindex SET total = 25 WHERE id IN (5, 6);"
      "INSERT INTO djList(id, rowno, s_id, total, dj_state) VALUES (2, 1, 1, 50, 2);"));
  TfrmQOverdue overdue(OverdueReceivables());
  overdue.SetModuleCode("300609");
  overdue.show();
  dialogs.push({"filter", 1, {"2020-03-15"}});
  ASSERT_TRUE(overdue.RunQuery(true));
  EXPECT_EQ(overdue.LabelText("lbwldw"), "全部单位");
  EXPECT_EQ(overdue.LabelText("lbDate"), "2020-03-15");
  EXPECT_EQ(Column(overdue, "id"), "1");
  EXPECT_EQ(Column(overdue, "qiankuanjine"), "30");

  TfrmQADJSCX settlement;
  settlement.SetModuleCode("300608");
  settlement.show();
  settlement.FilterDialog()->Partner()->SetKeyText("11");
  settlement.FilterDialog()->Partner()->SetDisplayText("客户乙");
  // the types as the server's table holds them, 所有单据 first
  ASSERT_GT(settlement.cbdjType()->comboBox()->count(), 1);
  EXPECT_EQ(settlement.cbdjType()->comboBox()->itemText(0), "所有单据");
  for (int i = 0; i < settlement.cbdjType()->comboBox()->count(); ++i) {
    settlement.cbdjType()->SetItemIndex(i);
    if (settlement.cbdjType()->ItemObject() == 1) break;  // 销售单
  }
  dialogs.push({"filter", 1, {"2020-01-01", "2020-12-31"}});
  ASSERT_TRUE(settlement.RunQuery(true));
  EXPECT_TRUE(settlement.SentText().contains("djStr=(1)\r\n"));
  EXPECT_EQ(settlement.LabelText("lbwldw"), "客户乙");
  EXPECT_EQ(Column(settlement, "id"), "1 2 -1");
  EXPECT_EQ(Column(settlement, "ye"), "30 30 30");
  EXPECT_EQ(Column(settlement, "Total"), "80 50 80");
  settlement.SetFocusedRow(2);
  const size_t asked = dialogs.asked().size();
  settlement.btnBillClick();
  EXPECT_EQ(dialogs.asked().size(), asked);
}

// The two combos of settlement by document ask again only once the page has
// been activated; then each change sends its own selection.
TEST_F(ArapPagesTest, SettlementCombosAskOnlyAfterActivation) {
  TfrmQADJSCX settlement;
  settlement.SetModuleCode("300608");
  settlement.cbFilter()->SetItemIndex(2);
  settlement.cbdjType()->SetItemIndex(1);
  EXPECT_TRUE(settlement.SentText().isEmpty());
  settlement.show();
  QApplication::processEvents();
  ASSERT_TRUE(settlement.Activated());
  settlement.cbFilter()->SetItemIndex(1);
  EXPECT_TRUE(settlement.SentText().contains(";djFilter=1;djcode=")) << settlement.SentText().toStdString();
  settlement.cbdjType()->SetItemIndex(0);
  EXPECT_TRUE(settlement.SentText().contains("djStr=(5,6,7,1,2,3,40,37,44,46,29,28,30,31,18,19,23,25,55,66, 0)\r\n"));
  EXPECT_EQ(settlement.GetCellValue("dj_Caption", settlement.RowCount() - 1).toString(), "合计");
}

TEST(ReconcileRules, RunningBalanceStartsFromZero) {
  // the period's rows alone; a sales-type row moves nothing; groups 0, 3, 3, 5
  const std::vector<ReconcileMove> moves = {
      {M(80), M(0), false, 0}, {M(0), M(50), false, 3}, {M(30), M(0), true, 3}, {M(10), M(0), false, 3}, {M(5), M(0), false, 5}};
  const std::vector<ReconcileBalance> b = ReconcileBalances(moves, true);
  std::vector<std::string> balance, group;
  for (const ReconcileBalance& r : b) {
    balance.push_back(r.balance.toString(0).toStdString());
    group.push_back(r.groupTotal ? r.groupTotal->toString(0).toStdString() : "-");
  }
  EXPECT_EQ(balance, (std::vector<std::string>{"80", "30", "30", "40", "45"}));
  EXPECT_EQ(group, (std::vector<std::string>{"-", "-50", "-50", "-40", "5"}));
  EXPECT_EQ(LineMarkSql(7, 1, 0, true).toStdString(), "Update djlist set isduizhang = 1 where orderid = 7");
  EXPECT_EQ(LineMarkSql(0, 2, 3, false).toStdString(), "Update djKmDetail set isduizhang = 0 where id = 2  and km_id = 3");
  EXPECT_EQ(DocumentMarkSql(2, true, "o'k").toStdString(),
            "Update djindex set isDuiZhang = 1,DuiZhangShuoMing = 'o''k' where id = 2");
  EXPECT_EQ(GroupSql(0, 2, 0, 4, true).toStdString(),
            "Update djlist set groupid = 4 where id = 2\r\n Update djKmDetail set groupid = 4 where id = 2");
  EXPECT_TRUE(ReconcileParams(1, 0, false, "11", "0", 0, "2020-01-01", "2020-12-31", "1")
                  .text()
                  .contains("djStr=(0,5,6,7,4,1,2,3,11,10,21,22,19,66,18,35,36,37,40,38,39,43,44,47,49,45,46,48,50,59,60,34,"
                            "29,28,30,31,23,25,53,54,55,0)\r\n"));
  EXPECT_TRUE(ReconcileSummaryParams("11", "0", 5, "2020-01-01", "2020-12-31", "1").text().contains("djStr=(0,5,0)\r\n"));
}

// The reconciliation of 客户乙: the running balance of the period from 0,
// the 100 before it in 此前余额; a line marked on the server; a partner is required; a text of two
// statements is one request: a refused second statement keeps the first
// from being written.
TEST_F(ArapPagesTest, ReconciliationMarksAndRunningBalance) {
  test::FixtureSql("INSERT INTO djList(id, rowno, goodsid, qty, discounttotal, dj_state) VALUES (1, 1, 100, 8, 80, 2);");
  TfrmQWLDZ page;
  page.SetModuleCode("300605");
  page.show();
  dialogs.push({"filter", 1, {"2020-01-01", "2020-12-31"}});
  dialogs.cancel();
  EXPECT_FALSE(page.RunQuery(true));
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "请选择单位全名");
  page.FilterDialog()->Partner()->SetKeyText("11");
  page.FilterDialog()->Partner()->SetDisplayText("客户乙");
  dialogs.push({"filter", 1, {"2020-01-01", "2020-12-31"}});
  ASSERT_TRUE(page.RunQuery(true));
  EXPECT_EQ(page.LabelText("lbTotal"), "100");
  // the partner's one balance: D7's receivable and payable of 10 move nothing, D8's advance 15 lowers it
  EXPECT_EQ(page.LabelText("lbysye"), "115");
  EXPECT_EQ(Column(page, "id"), "1 2 8");
  EXPECT_EQ(Column(page, "ysye"), "80 30 15");
  page.SetFocusedRow(0);
  page.btnUpdateClick();
  EXPECT_EQ(Column(page, "duizhangbiaoji").substr(0, 3), "√");
  DataSet ds;
  dmMain().ExecQuery("SELECT isduizhang FROM djList WHERE id = 1", ds);
  EXPECT_EQ(ds.field(0).asInteger(), 1);
  EXPECT_THROW(dmMain().ExecUpdate("Update djlist set groupid = 7 where id = 1\r\n Update djindex set total = 5 where id = 1"),
               Error);
  dmMain().ExecQuery("SELECT ifnull(groupid, 0) FROM djList WHERE id = 1", ds);
  EXPECT_EQ(ds.field(0).asInteger(), 0);
  // 组号设置: the number and the scope in one dialog; the whole document takes it
  page.SetFocusedRow(0);
  dialogs.push({"input", 1, {"12345678901", "1"}});
  page.btnAddClick();
  EXPECT_EQ(dialogs.asked().back().title, "组号设置");
  dmMain().ExecQuery("SELECT min(groupid), max(groupid) FROM djList WHERE id = 1", ds);
  EXPECT_EQ(ds.field(0).asInteger(), 12345678901LL);
  EXPECT_EQ(ds.field(1).asInteger(), 12345678901LL);
  EXPECT_EQ(Column(page, "groupid").substr(0, 11), "12345678901");
}

// 往来对账 of the partner balances opens the reconciliation of the focused partner.
TEST_F(ArapPagesTest, PartnerBalancesOpenTheReconciliation) {
  TfrmQReport page(PartnerBalances());
  page.SetModuleCode("300601");
  page.show();
  ASSERT_TRUE(page.RunQuery(true));
  QAction* reconcile = page.Tool("btnqzwc");
  ASSERT_TRUE(reconcile->isVisible());
  EXPECT_EQ(reconcile->text(), "往来对账");
  page.SetFocusedRow(1);  // 供应商甲
  dialogs.push({"filter", 1, {"2020-01-01", "2020-12-31"}});
  reconcile->trigger();
  TfrmQWLDZ* opened = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<TfrmQWLDZ*>(w)) opened = p;
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->LabelText("lbwldw"), "供应商甲");
  EXPECT_TRUE(opened->SentText().contains("wldwStr=;czy_id=1;id=10;issub=1;Other=1\r\n"));
}

// 客户往来查询 from the menu: all partners by level; 往来查询 of the partner
// balances opens the supplier side for the focused partner alone, and a
// refresh shows the top level again.
TEST_F(ArapPagesTest, DealingsFromTheMenuAndFromTheBalances) {
  TfrmQReport customers(CustomerDealings());
  customers.SetModuleCode("300606");
  customers.show();
  dialogs.push({"filter", 1, {"2020-02-01", "2020-02-28"}});
  ASSERT_TRUE(customers.RunQuery(true));
  EXPECT_TRUE(customers.SentText().contains("wldwStr=;type=1;czy_id=1;par_id=0\r\n"));
  EXPECT_FALSE(customers.SentText().contains("QueryType"));
  EXPECT_EQ(customers.LabelText("lbwldw"), "全部单位");
  EXPECT_FALSE(customers.QuickFind()->isVisible());
  EXPECT_EQ(Column(customers, "id"), "20");  // 10 has no receivable
  EXPECT_EQ(Column(customers, "qcTotal"), "130");
  EXPECT_EQ(Column(customers, "bqzj"), "35");  // +10 of 11, +25 of 13
  EXPECT_EQ(Column(customers, "bqjs"), "25");
  EXPECT_EQ(Column(customers, "qmTotal"), "140");
  // the customer side shows its zeros (nothing above the credit limit);
  // the supplier side below leaves them blank
  auto zeroShown = [](TfrmXAbstract& page, const char* field) {
    GridModel* m = page.CurrentGrid()->model();
    return !m->value(0, m->columnIndex(QLatin1String(field))).isNull();
  };
  EXPECT_EQ(Column(customers, "qmceTotal"), "0");
  EXPECT_TRUE(zeroShown(customers, "qmceTotal"));
  customers.SetFocusedRow(0);
  customers.btnDownLevelClick();
  EXPECT_EQ(Column(customers, "id"), "11 13");
  // a class of the tree: its level, its name on the strip, and the dialog opens with it
  QTreeWidgetItem* node = customers.tvMenu()->topLevelItemCount() > 0 ? customers.tvMenu()->topLevelItem(0) : nullptr;
  ASSERT_NE(node, nullptr);
  customers.TreeNodeChange(node);
  EXPECT_EQ(customers.LabelText("lbwldw").toStdString(), node->text(0).toStdString());
  EXPECT_EQ(customers.FilterDialog()->Picker(Dim::Partner)->KeyText().toLongLong(), TfrmXAbstract::TreeNodeId(node));

  TfrmQReport balances(PartnerBalances());
  balances.SetModuleCode("300601");
  balances.show();
  ASSERT_TRUE(balances.RunQuery(true));
  QAction* dealings = balances.Tool("btnQuery");
  ASSERT_TRUE(dealings->isVisible());
  EXPECT_EQ(dealings->text(), "往来查询");
  balances.SetFocusedRow(1);  // 供应商甲
  dialogs.push({"filter", 1, {"1", "2020-01-01", "2020-01-31"}});
  dealings->trigger();
  TfrmQReport* opened = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<TfrmQReport*>(w); p && &p->Decl() == &SupplierDealings()) opened = p;
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(opened->SentText().contains("wldwStr=;type=0;czy_id=1;id=10\r\n"));
  EXPECT_TRUE(opened->SentText().contains("BeginDate=2020-01-01\r\n"));
  EXPECT_EQ(opened->LabelText("lbwldw"), "供应商甲");
  EXPECT_EQ(Column(*opened, "id"), "10");
  EXPECT_EQ(Column(*opened, "bqzj"), "40");
  EXPECT_EQ(Column(*opened, "qmTotal"), "40");
  EXPECT_EQ(Column(*opened, "qmceTotal"), "0");
  EXPECT_FALSE(zeroShown(*opened, "qmceTotal"));
  opened->Tool("btnRefurbish")->trigger();
  EXPECT_EQ(Column(*opened, "id"), "20 10");
}

// The dialogs' OK on the screen refuses and stores as an answered OK does:
// the reconciliation's dialog refuses without a partner; with "保存时间条件"
// ticked the dates become the shared defaults.
TEST_F(ArapPagesTest, ScreenOkOfTheDialogsChecksAndStores) {
  QString storedBegin;
  QueryDateStore store;
  store.defaultBegin = [] { return QStringLiteral("2020-01-01"); };
  store.defaultEnd = [] { return QStringLiteral("2020-01-31"); };
  store.loginDate = [] { return QDate(2020, 2, 1); };
  store.keepDates = [] { return true; };
  store.storeDates = [&](const QString& b, const QString&) { storedBegin = b; };
  store.storeKeep = [](bool) {};
  SetQueryDateStore(store);
  TfrmSelectItems_WL2 reconcile;
  reconcile.show();
  reconcile.btnOKClick();
  EXPECT_FALSE(reconcile.Confirmed());
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "请选择单位全名");
  EXPECT_TRUE(storedBegin.isEmpty());
  reconcile.Partner()->SetKeyText("11");
  reconcile.btnOKClick();
  EXPECT_TRUE(reconcile.Confirmed());
  EXPECT_EQ(storedBegin, "2020-01-01");
  storedBegin.clear();
  TfrmSelectItems_WL3 dealings;
  dealings.show();
  dealings.btnOKClick();
  EXPECT_TRUE(dealings.Confirmed());
  EXPECT_EQ(storedBegin, "2020-01-01");
  SetQueryDateStore({});
}

// The expense distribution's members and request: the ticked ids closed by
// -1, "其它地区" (0) adding ";Other=1", a nameless 0 left out.
TEST(ExpenseRules, MembersAndRequest) {
  struct Case {
    const char* name;
    std::vector<GroupMember> ticked;
    const char* ids;
    const char* other;
    size_t shown;
  };
  const Case cases[] = {
      {"departments 3 and 5", {{3, "销售部"}, {5, "采购部"}}, "(3,5,-1)", "", 2},
      {"a region and 其它地区", {{2, "华北"}, {0, "其它地区"}}, "(2,0,-1)", ";Other=1", 2},
      {"a nameless 0", {{0, " "}, {4, "财务部"}}, "(4,-1)", "", 1},
      {"none", {}, "(-1)", "", 0},
  };
  for (const Case& c : cases) {
    const ExpenseMembers m = ExpenseMemberList(c.ticked);
    EXPECT_EQ(m.ids.toStdString(), c.ids) << c.name;
    EXPECT_EQ(m.other.toStdString(), c.other) << c.name;
    EXPECT_EQ(m.shown.size(), c.shown) << c.name;
  }
  EXPECT_EQ(ExpenseFilterFragment("0"), ";Other=1");
  EXPECT_EQ(ExpenseFilterFragment("7"), ";id=7;issub=1");
  ParamList p;
  p.setValue("zyStr", ";czy_id=1;Other=1");
  SetExpenseParams(p, ExpensePages()[2], ExpenseMemberList({{2, "华北"}, {0, "其它地区"}}), 9, "2020-03-01", "2020-03-31", "1");
  EXPECT_EQ(p.text().toStdString(),
            "zyStr=;czy_id=1;Other=1\r\nwldwStr=;czy_id=1;DQselectid=(2,0,-1);isSub=1;Other=1\r\nQueryType=FYFBB\r\n"
            "Filter=;listType=2;agroupid=9\r\nkmStr=;czy_id=1;QueryType=费用类型合计\r\nBeginDate=2020-03-01\r\nEndDate=2020-03-31");
}

// 部门费用分布 from its menu entry: the conditions (no employee: ";Other=1"),
// the departments of a saved group as columns; "我的查询" changes only the
// members; cancelling the group dialog at the first query opens nothing.
TEST_F(ArapPagesTest, ExpenseDistributionByDepartment) {
  ExpenseFixture();
  {
    TfrmQFYFBB cancelled(ExpensePages()[0]);
    dialogs.push({"filter", 1, {"2020-03-01", "2020-03-31"}});
    dialogs.push({"groups", 2, {}});
    EXPECT_FALSE(cancelled.RunQuery(true, true));
  }
  TfrmQFYFBB page(ExpensePages()[0]);
  page.SetModuleCode("30070601");
  page.show();
  dialogs.push({"filter", 1, {"2020-03-01", "2020-03-31"}});
  dialogs.push({"groups", 1, {"1", "2"}});
  ASSERT_TRUE(page.RunQuery(true, true));
  EXPECT_EQ(page.Tool("btnAdd")->text(), "我的查询");
  EXPECT_TRUE(page.SentText().startsWith("zyStr=;czy_id=1;Other=1\r\nbmStr=;czy_id=1;selectid=(1,2,-1);isSub=1\r\n"));
  EXPECT_TRUE(page.SentText().contains("kmStr=;czy_id=1;QueryType=费用类型合计\r\n"));
  EXPECT_EQ(page.LabelText("lbDate"), "2020-03-01 至 2020-03-31");
  EXPECT_EQ(Column(page, "id"), "80 81 82");
  EXPECT_EQ(Column(page, "sumtotal"), "180 150 30");
  EXPECT_EQ(Column(page, "Total1"), "130 100 30");
  EXPECT_EQ(Column(page, "Total2"), "50 50 0");
  // the accounts stay in their classes' order, the member columns in their places
  EXPECT_FALSE(page.CurrentGrid()->headerSorting());
  EXPECT_FALSE(page.CurrentGrid()->columnMoving());
  dialogs.push({"groups", 1, {"2"}});
  page.Tool("btnAdd")->trigger();
  EXPECT_TRUE(page.SentText().startsWith("zyStr=;czy_id=1;Other=1\r\nbmStr=;czy_id=1;selectid=(2,-1);isSub=1\r\n"));
  EXPECT_TRUE(page.SentText().contains("BeginDate=2020-03-01\r\n"));
  EXPECT_FALSE(page.HasColumn("Total1"));
  EXPECT_EQ(Column(page, "Total2"), "50 50 0");
}

// 地区费用分布: the regions and "其它地区" to choose from, their columns
// (其它地区 the partners without a region), the configured account captions.
TEST_F(ArapPagesTest, ExpenseDistributionByRegion) {
  ExpenseFixture();
  test::FixtureSql(QString::fromUtf8("INSERT INTO baseDQ(id, code, fullname, par_id, par_jl, sonnum) VALUES (7, 'Q7', '华南', 0, '0,', 0);"
                                     "UPDATE baseWLDW SET dq_id = 7 WHERE id = 11;"));
  Sys().BaseFieldCaptions.insert("100722", "科目代码");
  TfrmQFYFBB page(ExpensePages()[2]);
  page.SetModuleCode("30070603");
  page.show();
  dialogs.push({"daterange", 1, {"2020-03-01", "2020-03-31"}});
  dialogs.push({"groups", 1, {"7", "0"}});
  ASSERT_TRUE(page.RunQuery(true, true));
  Sys().BaseFieldCaptions.remove("100722");
  QStringList regions;
  for (int i = 0; i < page.GroupDialog()->CheckListBox1()->count(); ++i)
    regions << page.GroupDialog()->CheckListBox1()->item(i)->text();
  EXPECT_EQ(regions, (QStringList{"华南", "其它地区"}));
  EXPECT_EQ(page.lbltitle()->text(), "地区费用分布");
  EXPECT_EQ(page.GetColumnCaption("code"), "科目代码");
  EXPECT_TRUE(page.SentText().contains("wldwStr=;czy_id=1;DQselectid=(7,0,-1);isSub=1;Other=1\r\n"));
  EXPECT_TRUE(page.SentText().contains("Filter=;listType=2;agroupid="));
  EXPECT_EQ(Column(page, "sumtotal"), "180 150 30");
  EXPECT_EQ(Column(page, "Total7"), "130 100 30");
  EXPECT_EQ(Column(page, "Total0"), "50 50 0");
}

// Under Xvfb: TOVRIN_SCREEN_DIR=<folder> grabs 查客户's partner balances,
// the partner ledger and the reconciliation as a new user sees them.
TEST_F(ArapPagesTest, Screenshots) {
  const QString dir = qEnvironmentVariable("TOVRIN_SCREEN_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "TOVRIN_SCREEN_DIR not set";
  std::unique_ptr<QWidget> found(ShellHooks().createCustomerPage());
  int rows = 0;
  ASSERT_TRUE(ShellHooks().findCustomers(found.get(), "客户", rows));
  auto grab = [&](QWidget* w, const char* name) {
    w->resize(1100, 520);
    w->show();
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(dir + "/" + name));
  };
  grab(found.get(), "arap_chakehu.png");
  dialogs.push({"arapledger", 1, {"2020-01-01", "2020-12-31", "0"}});
  TfrmQArapLedger* ledger = OpenPartnerLedger(-1, 11, "客户乙");
  ASSERT_NE(ledger, nullptr);
  grab(ledger, "arap_ledger.png");
  dialogs.push({"filter", 1, {"2020-01-01", "2020-12-31"}});
  TfrmQWLDZ* reconcile = OpenReconciliation(11, "客户乙");
  ASSERT_NE(reconcile, nullptr);
  grab(reconcile, "arap_reconcile.png");
  TfrmQReport dealings(CustomerDealings());
  dealings.SetModuleCode("300606");
  dialogs.push({"filter", 1, {"2020-02-01", "2020-02-28"}});
  ASSERT_TRUE(dealings.RunQuery(true));
  dealings.SetFocusedRow(0);
  dealings.btnDownLevelClick();
  grab(&dealings, "arap_dealings.png");
  ExpenseFixture();
  TfrmQFYFBB expenses(ExpensePages()[0]);
  expenses.SetModuleCode("30070601");
  dialogs.push({"filter", 1, {"2020-03-01", "2020-03-31"}});
  dialogs.push({"groups", 1, {"1", "2"}});
  ASSERT_TRUE(expenses.RunQuery(true, true));
  grab(&expenses, "arap_expenses.png");
}

// The balance tools follow the dealings rights: 往来查询 needs both the
// customer and the supplier dealings, 往来对账 the reconciliation; the
// employee page has neither. A partial list of one employee is refused with
// the partners' wording, as on the partner page.
TEST_F(ArapPagesTest, BalanceToolsFollowTheirRightsAndAMemberIsNotListed) {
  TfrmQReport employees(EmployeeBalances());
  employees.SetModuleCode("300602");
  employees.show();
  ASSERT_TRUE(employees.RunQuery(false));
  EXPECT_FALSE(employees.Tool("btnQuery")->isVisible());
  EXPECT_FALSE(employees.Tool("btnqzwc")->isVisible());
  ASSERT_EQ(Column(employees, "id"), "2");
  employees.SetFocusedRow(0);
  dialogs.answer(2);  // 部分列表(张丽)
  employees.Tool("btnList")->trigger();
  EXPECT_FALSE(employees.Nav().listMode);
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "只能对一类单位进行列表！");
  employees.close();

  const struct {
    QStringList rights;
    bool dealings, reconcile;
  } cases[] = {
      {{"300601", "300606", "300607", "300605"}, true, true},
      {{"300601", "300606"}, false, false},
      {{"300601", "300607", "300605"}, false, true},
  };
  int id = 7;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rights.join(',').toStdString());
    test::AddOperator(core, "arap", id, c.rights);
    dmMain().Disconnect();
    test::LogInTo(core, "arap", QString::number(id));
    ASSERT_EQ(TfrmBase::GetOperatorId(), QString::number(id++));
    MenuRights().Load();
    TfrmQReport partners(PartnerBalances());
    partners.SetModuleCode("300601");
    partners.show();
    EXPECT_EQ(partners.Tool("btnQuery")->isVisible(), c.dealings);
    EXPECT_EQ(partners.Tool("btnQuery")->text(), "往来查询");
    EXPECT_EQ(partners.Tool("btnqzwc")->isVisible(), c.reconcile);
    EXPECT_EQ(partners.Tool("btnqzwc")->text(), "往来对账");
  }
}
