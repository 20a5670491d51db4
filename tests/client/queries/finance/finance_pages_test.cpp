// The finance and management pages: their rules as tables, and the pages on
// the stand-in over the books of November and December 2026 (fourteen month
// periods) whose figures were computed by hand.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QRadioButton>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysConfig.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/shell/Dispatcher.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/queries/TfrmBaseTXBJ.h"
#include "client/queries/finance/AccountLedger.h"
#include "client/queries/finance/BalanceSheet.h"
#include "client/queries/finance/FinanceRules.h"
#include "client/queries/finance/TfrmQBusinessStatus.h"
#include "client/queries/finance/TfrmQLBBB.h"
#include "client/queries/finance/TfrmSelectFinance.h"
#include "client/queries/finance/YearReports.h"
#include "platform/grid/BandedGrid.h"
#include "common/AppDir.h"
#include "common/IniFile.h"
#include "client/common/core/SysSettings.h"
#include "appserver/ServerCore.h"
#include "appserver/SqlUtil.h"
#include "support/FinanceBooks.h"
#include "support/StandIn.h"

using namespace tovrin;
using namespace tovrin::queries;

namespace {
std::string Lines(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")).toStdString(); }
Money M(double v) { return Money::fromDouble(v); }
}  // namespace

TEST(FinanceRules, StatusRequestsAndOpeningBalances) {
  StatusConditions c;
  c.year = 2013;
  c.month = 3;
  c.day = QDate(2013, 3, 9);
  c.noEmpty = true;
  c.keys.partner = "11";
  c.fragments = BuildFinanceFragments(c.keys, false, true);
  EXPECT_EQ(StatusParams(StatusKind::Month, c, "1").text().toStdString(),
            Lines({"QueryType=JYZKYB", "filter=;isnull=1;year=2013;month=3", "wldwStr=;czy_id=1;id=11;issub=1;Other=1",
                   "zyStr=;czy_id=1;id=0;issub=1;Other=1", "ckStr=;czy_id=1", "bmStr=;czy_id=1;id=0;issub=1;Other=1",
                   "kmStr=;czy_id=1", "GoodsStr=;czy_id=1;id=0;issub=1;Other=1"}));
  EXPECT_EQ(StatusPeriodDate(StatusKind::Month, c), "2013-03-01");
  EXPECT_EQ(StatusPeriodText(StatusKind::Month, c), "2013 年 3 月");
  EXPECT_EQ(StatusParams(StatusKind::Year, c, "1").value("filter"), ";isnull=1;year=2013");
  const ParamList day = StatusParams(StatusKind::Day, c, "1");
  EXPECT_EQ(day.value("filter"), ";isred=1");
  EXPECT_EQ(day.value("BeginDate"), "2013-03-09");
  EXPECT_EQ(day.value("EndDate"), "2013-03-09");
  EXPECT_FALSE(StatusParams(StatusKind::Year, c, "1").contains("BeginDate"));
  EXPECT_EQ(StatusOpeningSql("2013-03-01", c.keys, "0").toStdString(),
            "SELECT dbo.fnGetKMTotal00(dbo.fnGetInterfaceKMID('全部现金合计'),'2013-03-01',11,0,0,0) as xjtotal "
            ",dbo.fnGetKMTotal00(dbo.fnGetInterfaceKMID('全部银行存款合计'),'2013-03-01',11,0,0,0) as yhtotal");
  struct Case {
    bool option, admin;
    const char* expected;
  } const cases[] = {{true, false, "7"}, {true, true, "0"}, {false, false, "0"}};
  for (const Case& k : cases) EXPECT_EQ(RightsOperator(k.option, k.admin, "7"), k.expected);
}

// The balances run on through every row; a row shows one where it is not 0
// and the row moved it; the rates where their divisor is not 0, rounded half
// away from zero on the shown decimal (one rule for the program).
TEST(FinanceRules, StatusRunningBalancesAndRates) {
  const std::vector<StatusRow> rows = {
      {M(0), M(0), M(200), M(0), 120, 30, 40, -5},  // bank in: 1200; 25% and -12.5%
      {M(0), M(0), M(0), M(0), 0, 0, 0, 0},         // nothing moves: no balance, rates as sent
      {M(0), M(0), M(0), M(50), 800, 1, 0, 0},      // bank out: 1150; 0.125% -> 0.13
      {M(30), M(0), M(0), M(0), 800, -1, 0, 0},     // cash in: 30; -0.125% -> -0.13
      {M(0), M(30), M(0), M(0), 0, 0, 0, 0},        // cash back to 0: no balance shown
  };
  const std::vector<StatusCells> cells = StatusRunning(M(0), M(1000), rows);
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_FALSE(cells[0].xjTotal);
  EXPECT_EQ(cells[0].yhTotal, M(1000));
  EXPECT_EQ(cells[1].yhTotal, M(1200));
  EXPECT_EQ(*cells[1].mll, 25);
  EXPECT_EQ(*cells[1].jll, -12.5);
  EXPECT_FALSE(cells[2].yhTotal);
  EXPECT_FALSE(cells[2].mll);
  EXPECT_FALSE(cells[2].jll);
  EXPECT_EQ(cells[3].yhTotal, M(1150));
  EXPECT_EQ(*cells[3].mll, 0.13);
  EXPECT_EQ(cells[4].xjTotal, M(30));
  EXPECT_EQ(*cells[4].mll, -0.13);
  EXPECT_FALSE(cells[5].xjTotal);
  EXPECT_FALSE(cells[5].yhTotal);
}

TEST(FinanceRules, YearReportRequestsAndChartLines) {
  FinanceKeys none, dept;
  dept.department = "3";
  EXPECT_EQ(AnnualExpenseParams(false, 2026, "1").text().toStdString(),
            Lines({"filter=;year=2026;itype=0", "wldwStr=;czy_id=1", "zyStr=;czy_id=1", "ckStr=;czy_id=1", "bmStr=;czy_id=1",
                   "kmStr=;czy_id=1;QueryType=费用类型合计", "GoodsStr=;czy_id=1"}));
  // before any OK the dialog's creation fragments; after it the chosen record without ";Other=1"
  EXPECT_EQ(OperatingResultParams(false, 2026, none, FinanceFragments{}, "1").text().toStdString(),
            Lines({"filter=;year=2026;itype=0", "wldwStr=;czy_id=1", "zyStr=;czy_id=1", "ckStr=;czy_id=1",
                   "bmStr=;czy_id=1;Other=1", "kmStr=;czy_id=1;QueryType=利润表"}));
  const FinanceFragments chosen = BuildFinanceFragments(dept, true, false);
  EXPECT_EQ(OperatingResultParams(false, 2026, dept, chosen, "1").value("filter"), ";year=2026;itype=0;gaojichaxun=1");
  EXPECT_EQ(OperatingResultParams(true, 2026, dept, chosen, "1").value("filter"), ";year=2026;itype=1");
  EXPECT_EQ(OperatingResultParams(true, 2026, dept, chosen, "1").value("bmStr"), ";czy_id=1;id=3;issub=1");
  EXPECT_EQ(OperatingResultParams(true, 2026, dept, chosen, "1").value("wldwStr"), ";czy_id=1;id=0;issub=1;Other=1");
  EXPECT_EQ(OperatingLayoutKey("经营状况表(利润表)", true), "经营状况表(利润表)1");
  EXPECT_EQ(MonthChartLines({12.345, 0, -2.675}).join(',').toStdString(),
            "1月=12.35,2月=0,3月=-2.68,4月=0,5月=0,6月=0,7月=0,8月=0,9月=0,10月=0,11月=0,12月=0");
}

// The two sides run independently; the totals are accounts 1 and 2 + 5;
// a past period counts by its own month (period 13 of a list of 14 is
// November, not the current balance).
TEST(FinanceRules, BalanceSheetSidesAndPeriods) {
  std::vector<SheetAccount> accounts(5);
  accounts[0] = {1, "资产类", "1,", 5780, 6000};
  accounts[1] = {8, "现金", "1,8,", 940, 1000};
  accounts[2] = {18, "应收账款", "1,18,", 0.00005, 0};  // a tie of the fourth decimal rounds away from zero
  accounts[3] = {2, "负债类", "2,", 650, 800};
  accounts[4] = {40, "房租", "4,40,", 300, 0};  // neither side's total
  accounts[0].months[10] = -150;
  accounts[1].months[10] = 200;
  accounts[3].months[10] = -150;
  const std::vector<SheetRow> now = BalanceSheet(1, 0, accounts);
  ASSERT_EQ(now.size(), 4u);
  EXPECT_EQ(now[2].left, "应收账款");
  EXPECT_EQ(now[2].leftAmount, M(0.0001));
  EXPECT_EQ(now[1].right, "房租");
  EXPECT_EQ(now[2].right, "");
  EXPECT_EQ(now[3].left, "资产合计：");
  EXPECT_EQ(now[3].leftAmount, M(5780));
  EXPECT_EQ(now[3].rightAmount, M(650));
  const std::vector<SheetRow> november = BalanceSheet(1, 11, accounts);
  EXPECT_EQ(november[0].leftAmount, M(5850));
  EXPECT_EQ(november[1].leftAmount, M(1200));
  EXPECT_FALSE(november[2].leftAmount);  // 0: the name without an amount
  EXPECT_EQ(november[3].rightAmount, M(650));
  EXPECT_EQ(BalanceSheet(0, 11, accounts)[3].leftAmount, M(6000));
  EXPECT_EQ(PeriodMonthYear("2026-11-30"), (std::pair<int, int>{11, 2026}));
  EXPECT_EQ(PeriodMonthYear(""), (std::pair<int, int>{0, 0}));
}

TEST(FinanceRules, AccountLedgerAndDatePresets) {
  const std::vector<LedgerCells> cells = AccountRunning(M(100), {M(50), M(0), M(-30.00005)});
  EXPECT_EQ(cells[0].increase, M(50));
  EXPECT_FALSE(cells[0].decrease);
  EXPECT_EQ(cells[1].decrease, M(0));
  EXPECT_EQ(cells[1].balance, M(150));
  EXPECT_EQ(cells[2].decrease, M(30.0001));
  EXPECT_EQ(cells[2].balance, M(119.9999));
  AccountLedgerScope s{8, 11, 0, 3};
  EXPECT_EQ(AccountLedgerParams(s, 1, 0, "2026-12-01", "2026-12-31", "1").text().toStdString(),
            Lines({"filter=;isred=1;orderby=0", "wldwStr=;czy_id=1;id=11;issub=1;Other=1", "zyStr=;czy_id=1", "ckStr=;czy_id=1",
                   "bmStr=;czy_id=1;id=3;issub=1;Other=1", "kmStr=;czy_id=1;id=8;issub=1", "GoodsStr=;czy_id=1",
                   "BeginDate=2026-12-01", "EndDate=2026-12-31"}));
  EXPECT_EQ(AccountOpeningSql(s, "2026-12-01", "7"), "SELECT dbo.fnGetKMTotal00(8,'2026-12-01',11,0,3,7) as total");

  const QDate today(2026, 12, 28);  // a Monday
  struct Case {
    int code;
    const char* begin;
    const char* end;
  } const cases[] = {{1, "2026-12-28", "2026-12-28"}, {2, "2026-12-27", "2026-12-27"}, {3, "2026-12-28", "2027-01-03"},
                     {4, "2026-12-21", "2026-12-27"}, {6, "2026-11-01", "2026-11-30"}, {8, "2026-04-01", "2026-06-30"},
                     {12, "2026-07-01", "2026-12-31"}, {17, "2025-10-01", "2025-12-31"}, {20, "2025-01-01", "2025-12-31"}};
  for (const Case& c : cases) {
    const auto r = DatePresetRange(c.code, today);
    ASSERT_TRUE(r) << c.code;
    EXPECT_EQ(r->first.toString("yyyy-MM-dd"), c.begin) << c.code;
    EXPECT_EQ(r->second.toString("yyyy-MM-dd"), c.end) << c.code;
  }
  EXPECT_FALSE(DatePresetRange(0, today));
  EXPECT_FALSE(DatePresetRange(21, today));
  EXPECT_EQ(DatePresets().size(), 20);
}

namespace {

// The books of tests/support/FinanceBooks.h with partners 10 and 11 and goods 100.
struct FinancePagesTest : ::testing::Test {
  std::shared_ptr<server::ServerCore> core;
  ScriptedDialogs dialogs;

  void SetUp() override {
    core = test::NewAccountSet("finrep", "财务报表", false);
    ASSERT_TRUE(test::LogInTo(core, "finrep"));
    ASSERT_TRUE(LoadSysConfig());
    test::FixtureSql(QString::fromUtf8(
                         "INSERT INTO baseWLDW(id, code, fullname, name, par_id, par_jl, sonnum, type) VALUES"
                         " (10, 'DW10', '供应商甲', '供应商甲', 0, '0,', 0, 1), (11, 'DW11', '客户乙', '客户乙', 0, '0,', 0, 2);"
                         "INSERT INTO basegoods(id, code, fullname, name, unit) VALUES(100, 'SP100', '矿泉水', '矿泉水', '瓶');") +
                     test::FinanceBooksSql());
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TfrmBase*>(w)) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    test::LogOut();
  }
  static std::string Column(TfrmXAbstract& page, const char* field) {
    QStringList out;
    for (int r = 0; r < page.RowCount(); ++r) out << page.GetCellValue(QLatin1String(field), r).toString();
    return out.join(u' ').toStdString();
  }
  template <class T>
  static T* Opened() {
    T* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<T*>(w); p && p->isVisible()) found = p;
    return found;
  }
};

}  // namespace

// The annual report: "上期结余" with the balances at the start of the year,
// the running cash and bank balances and the rates; a month opens the
// monthly report, a day of it the daily report of its documents.
TEST_F(FinancePagesTest, BusinessStatusYearMonthDayChain) {
  TfrmQBusinessStatus year(StatusKind::Year);
  year.FilterDialog()->SetYear(2026);
  year.FilterDialog()->SetNoEmpty(true);
  ASSERT_TRUE(year.RunQuery(false));
  EXPECT_EQ(Column(year, "Month"), "上期结余 11 12");
  EXPECT_EQ(Column(year, "xjTotal"), "1000 1200 940");
  EXPECT_EQ(Column(year, "yhTotal"), "5000 4850 5040");
  EXPECT_EQ(Column(year, "mll"), "0 40 50");    // 200 / 500, 90 / 180
  EXPECT_EQ(Column(year, "jll"), "0 40 -69.57");  // 200 / 500, -160 / 230
  EXPECT_EQ(year.LabelText("lbDate"), "2026 年");

  year.SetFocusedRow(0);  // the carried-forward row opens nothing
  EXPECT_EQ(year.btnQListClick(), nullptr);
  year.SetFocusedRow(2);
  TfrmQBusinessStatus* month = year.btnQListClick();
  ASSERT_NE(month, nullptr);
  EXPECT_EQ(month->LabelText("lbDate"), "2026 年 12 月");
  EXPECT_EQ(Column(*month, "date"), "上期结余 2026-12-05 2026-12-08 2026-12-15 2026-12-20 2026-12-28");
  EXPECT_EQ(Column(*month, "xjTotal"), "1200 0 1140 840 0 940");  // no cash movement on the 5th and the 20th
  EXPECT_EQ(Column(*month, "yhTotal"), "4850 0 5090 0 5140 5040");
  EXPECT_EQ(month->SentText().toStdString(),
            Lines({"QueryType=JYZKYB", "filter=;isnull=1;year=2026;month=12", "wldwStr=;czy_id=1;id=0;issub=1;Other=1",
                   "zyStr=;czy_id=1;id=0;issub=1;Other=1", "ckStr=;czy_id=1", "bmStr=;czy_id=1;id=0;issub=1;Other=1",
                   "kmStr=;czy_id=1", "GoodsStr=;czy_id=1;id=0;issub=1;Other=1"}));

  month->SetFocusedRow(2);
  TfrmQBusinessStatus* day = month->btnQListClick();
  ASSERT_NE(day, nullptr);
  EXPECT_EQ(day->LabelText("lbDate"), "2026-12-08");
  EXPECT_EQ(Column(*day, "code"), "上期结余 D4 D5");
  EXPECT_EQ(Column(*day, "yhTotal"), "4850 5090 0");
  EXPECT_EQ(Column(*day, "xjTotal"), "1200 0 1140");
  EXPECT_EQ(Column(*day, "mll"), "0 50 50");  // 120 / 240, -30 / -60
}

// A failed read of the opening balances is shown and runs nothing forward:
// the carried-forward row and the balances stay as the server sent them.
TEST_F(FinancePagesTest, BusinessStatusWithoutOpeningBalances) {
  {
    // the bank-account rights gone from the set itself, behind the server's back
    server::ProfileInfo p;
    ASSERT_TRUE(core->findProfile("finrep", &p));
    QString e;
    sqlite3* db = server::OpenDatabase(core->profilePath(p), false, &e);
    ASSERT_TRUE(db) << e.toStdString();
    EXPECT_TRUE(server::Exec(db, "DROP TABLE baseYHZHPurview", &e)) << e.toStdString();
    sqlite3_close(db);
  }
  TfrmQBusinessStatus year(StatusKind::Year);
  year.FilterDialog()->SetYear(2026);
  year.FilterDialog()->SetNoEmpty(true);
  ASSERT_TRUE(year.RunQuery(false));
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(Column(year, "Month"), "上期结余 11 12");
  EXPECT_EQ(Column(year, "xjTotal"), "0 0 0");
  EXPECT_EQ(Column(year, "yhTotal"), "0 0 0");
}

// The operating result: the statement lines, the chart of a row's months and
// the ledger of an account row (a computed line opens nothing).
TEST_F(FinancePagesTest, OperatingResultChartAndLedger) {
  TfrmQLRB page;
  page.FilterDialog()->SetCalendar(true);
  page.FilterDialog()->SetYear(2026);
  ASSERT_TRUE(page.RunQuery(false));
  ASSERT_EQ(page.RowCount(), 9);
  EXPECT_EQ(Column(page, "kmname"), "销售收入 销售成本 销售毛利 收入类 利息收入 费用类 房租 水电费 净利润");
  EXPECT_EQ(Column(page, "Total"), "680 390 290 50 50 300 300 0 40");
  EXPECT_FALSE(page.CurrentGrid()->headerSorting());
  EXPECT_FALSE(page.CurrentGrid()->columnMoving());
  // opened without the dialog: its creation fragments
  EXPECT_EQ(page.Params().text().toStdString(),
            Lines({"filter=;year=2026;itype=1", "wldwStr=;czy_id=1", "zyStr=;czy_id=1", "ckStr=;czy_id=1",
                   "bmStr=;czy_id=1;Other=1", "kmStr=;czy_id=1;QueryType=利润表"}));
  page.SetFocusedRow(8);
  page.btnAddClick();
  ASSERT_NE(dialogs.last("chart"), nullptr);
  EXPECT_EQ(dialogs.last("chart")->title, "图形分析--净利润");
  EXPECT_EQ(dialogs.last("chart")->values.mid(10).join(',').toStdString(), "11月=200,12月=-160");

  page.btnQListClick();
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "该科目值由计算而来，不能查看明细");
  EXPECT_EQ(Opened<TfrmQKMMX>(), nullptr);

  Sys().DefaultBeginDate = "2026-12-01";
  Sys().DefaultEndDate = "2026-12-31";
  dialogs.push({"daterange", 1, {"2026-12-01", "2026-12-31"}});
  TfrmQKMMX* ledger = OpenAccountLedger(8, "现金", true, {}, {}, {});
  ASSERT_NE(ledger, nullptr);
  EXPECT_EQ(ledger->OpeningBalance(), M(1200));
  EXPECT_EQ(ledger->LabelText("lbye"), "1200");
  EXPECT_EQ(Column(*ledger, "code"), "D5 D6 D8");
  EXPECT_EQ(Column(*ledger, "Lendtotal"), "60 300 0");
  EXPECT_EQ(Column(*ledger, "total"), "1140 840 940");
  // an interface account of the partners' balances is refused
  EXPECT_EQ(OpenAccountLedger(18, "应收账款", false, {}, {}, {}), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "此科目只能和单位应收应付结合查询！");
}

TEST_F(FinancePagesTest, AnnualExpensesAndBalanceSheet) {
  TfrmQNDFYBB expenses;
  expenses.FilterDialog()->SetYear(2026);
  ASSERT_TRUE(expenses.RunQuery(false));
  EXPECT_EQ(Column(expenses, "kmname"), "费用类 房租 水电费");
  EXPECT_EQ(Column(expenses, "je12"), "300 300 0");
  EXPECT_EQ(Column(expenses, "jesum"), "300 300 0");

  TfrmQCWZCFZB sheet(1);
  sheet.show();
  QApplication::processEvents();
  // current: assets 940 + 5040 + 300 (the receivable from the partner
  // ledger) = 6280, liabilities 800 - 150 + 400 = 1050 (the payable from the
  // partner ledger) and equity 5200, each in its own direction (these books
  // keep no stock and no profit account, so the sheet does not balance);
  // the right side (nine accounts) is longer than the left (four)
  ASSERT_EQ(sheet.RowCount(), 10);
  EXPECT_EQ(Column(sheet, "zcl"), "资产类 现金 银行存款 应收账款      资产合计：");
  EXPECT_EQ(Column(sheet, "fzl"), "负债类 应付账款 收入类 利息收入 费用类 房租 水电费 所有者权益 实收资本 负债及权益合计：");
  EXPECT_EQ(Column(sheet, "zcllj"), "6280 940 5040 300 0 0 0 0 0 6280");
  EXPECT_EQ(Column(sheet, "fzllj"), "1050 1050 50 50 300 300 0 5200 5200 6250");
  // period 13 (November 2026) of fourteen: its own month and year
  dialogs.push({"period", 1, {"13"}});
  ASSERT_TRUE(sheet.QueryBalances(true));
  EXPECT_EQ(sheet.PeriodDialog()->PeriodId(), 13);
  EXPECT_EQ(sheet.Params().value("filter"), ";year=2026");
  EXPECT_EQ(Column(sheet, "zcllj"), "6350 1200 4850 300 0 0 0 0 0 6350");
  EXPECT_EQ(Column(sheet, "fzllj"), "650 650 0 0 0 0 0 5200 5200 5850");

  TfrmQCWZCFZB opening(0);
  opening.show();
  QApplication::processEvents();
  EXPECT_FALSE(opening.Tool("btnQuery")->isVisible());
  EXPECT_EQ(opening.GetCellValue("zcllj", opening.RowCount() - 1).toString(), "6000");
  EXPECT_EQ(opening.GetCellValue("fzllj", opening.RowCount() - 1).toString(), "6000");
}

// The owner's page: the figures and the five analyses; a line of one point
// shows the note; printing an empty list is refused with a message.
TEST_F(FinancePagesTest, OwnerChartPage) {
  for (auto [stored, index] : {std::pair{"3", 3}, std::pair{"abc", 0}, std::pair{"9", 0}}) {
    ConfigIni().writeString("_CLIENT_", "老板报表", stored);
    TfrmQLBBB opened;
    EXPECT_EQ(opened.cbQueryType()->ItemIndex(), index) << stored;
    EXPECT_EQ(opened.edStartDate()->Date(), QDate::currentDate());  // 今天
  }
  TfrmQLBBB page;
  page.edStartDate()->SetDate(QDate(2026, 11, 1));
  page.edEndDate()->SetDate(QDate(2026, 12, 31));
  page.cbQueryType()->SetItemIndex(1);  // 月度销售额趋势
  page.btnQueryClick();
  EXPECT_GT(page.cdsX().recordCount(), 5);
  EXPECT_EQ(page.Chart1()->Title(), "月度销售额趋势");
  EXPECT_EQ(page.Chart1()->DrawnLabels(), QStringList({"2026-11", "2026-12"}));
  EXPECT_EQ(page.Chart1()->PointColours()[1], ChartColour(2));
  EXPECT_EQ(page.Params().value("filter"), ";ListItem=6");
  page.rb2()->setChecked(true);
  page.LoadAnalysisChart();
  EXPECT_EQ(page.Chart1()->PointColours()[0], QColor(255, 0, 0));
  page.cbQueryType()->SetItemIndex(0);  // 本期销售额分析: one goods, no line
  page.LoadAnalysisChart();
  EXPECT_EQ(page.Params().value("filter"), ";ListItem=7");
  EXPECT_TRUE(page.Chart1()->NoteShown());
  EXPECT_EQ(ConfigIni().readString("_CLIENT_", "老板报表").toStdString(), "0");

  page.edStartDate()->SetDate(QDate(2020, 1, 1));
  page.edEndDate()->SetDate(QDate(2020, 1, 1));
  page.LoadFigures();
  page.cdsX().emptyDataSet();
  const QStringList logged = ConfigIni().sectionKeys("ErrorLog");
  EXPECT_FALSE(page.btnprintClick());
  EXPECT_EQ(dialogs.last("info")->text, "无数据");
  // and an entry under the page's caption and the time
  QStringList added = ConfigIni().sectionKeys("ErrorLog");
  for (const QString& k : logged) added.removeOne(k);
  ASSERT_EQ(added.size(), 1);
  EXPECT_TRUE(added[0].startsWith("老板报表" + QDate::currentDate().toString("yyyy-MM-dd") + " ")) << added[0].toStdString();
  EXPECT_EQ(ConfigIni().readString("ErrorLog", added[0]), "无数据");
}

// Every page opens from its menu number; the report pages with a dialog close again when it is cancelled.
TEST_F(FinancePagesTest, PagesOpenFromTheMenu) {
  for (int m : {3021, 3022, 3023, 3030, 300705, 300707, 300708, 101310}) {
    SCOPED_TRACE(m);
    ASSERT_TRUE(RegisteredModule(m));
  }
  EXPECT_TRUE(OpenModule(3030));
  EXPECT_NE(Opened<TfrmQLBBB>(), nullptr);
  EXPECT_TRUE(OpenModule(300707));  // without its dialog
  EXPECT_NE(Opened<TfrmQLRB>(), nullptr);
  EXPECT_TRUE(OpenModule(300708));
  ASSERT_NE(Opened<TfrmQCWZCFZB>(), nullptr);
  EXPECT_EQ(Opened<TfrmQCWZCFZB>()->Mode(), 1);
  dialogs.push({"filter", 0, {}});
  OpenModule(3021);
  EXPECT_EQ(Opened<TfrmQBusinessStatus>(), nullptr);
  dialogs.push({"filter", 1, {"2026"}});
  EXPECT_TRUE(OpenModule(3021));
  ASSERT_NE(Opened<TfrmQBusinessStatus>(), nullptr);
  EXPECT_EQ(Opened<TfrmQBusinessStatus>()->LabelText("lbDate"), "2026 年");
}

TEST_F(FinancePagesTest, Screenshots) {
  const QString dir = qEnvironmentVariable("TOVRIN_SCREEN_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "TOVRIN_SCREEN_DIR not set";
  auto grab = [&](QWidget* w, const char* name) {
    w->resize(1100, 520);
    w->show();
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(dir + "/" + name));
  };
  TfrmQLBBB owner;
  owner.edStartDate()->SetDate(QDate(2026, 11, 1));
  owner.edEndDate()->SetDate(QDate(2026, 12, 31));
  owner.cbQueryType()->SetItemIndex(4);
  owner.show();
  QApplication::processEvents();
  owner.btnQueryClick();
  grab(&owner, "owner_chart.png");
  TfrmQLRB result;
  result.FilterDialog()->SetYear(2026);
  result.FilterDialog()->SetCalendar(true);
  result.RunQuery(false);
  grab(&result, "operating_result.png");
  std::vector<double> months(12, 0);
  months[10] = 200;
  months[11] = -160;
  TfrmBaseTXBJ chart("图形分析--净利润", MonthChartLines(months));
  grab(&chart, "operating_result_chart.png");
  TfrmQBusinessStatus year(StatusKind::Year);
  year.FilterDialog()->SetYear(2026);
  year.FilterDialog()->SetNoEmpty(true);
  year.RunQuery(false);
  grab(&year, "business_status_year.png");
  TfrmQCWZCFZB sheet(1);
  grab(&sheet, "balance_sheet.png");
}

// The demonstration set carries the interface accounts the business status
// reads: its carried-forward row shows the cash and bank balances.
TEST(FinanceDemo, BusinessStatusCarriesCashAndBank) {
  auto core = test::NewAccountSet("findemo", "演示账套", true);
  ASSERT_TRUE(test::LogInTo(core, "findemo"));
  ASSERT_TRUE(LoadSysConfig());
  {
    TfrmQBusinessStatus year(StatusKind::Year);
    ASSERT_TRUE(year.RunQuery(false));
    EXPECT_NE(year.GetCellValue("xjTotal", 0).toMoney(), Money());
    EXPECT_NE(year.GetCellValue("yhTotal", 0).toMoney(), Money());
  }
  test::LogOut();
}

// "无发生额不显示" hides only rows without any figure: on the demonstration
// set the days a month shows add up to that month's row of the year (a day
// whose documents only gained or lost stays, with its profit).
TEST(FinanceDemo, MovedDaysAddUpToTheirMonth) {
  ScriptedDialogs dialogs;
  auto core = test::NewAccountSet("findemo2", "演示账套", true);
  ASSERT_TRUE(test::LogInTo(core, "findemo2"));
  ASSERT_TRUE(LoadSysConfig());
  {
    TfrmQBusinessStatus year(StatusKind::Year);
    year.FilterDialog()->SetNoEmpty(true);
    year.show();
    ASSERT_TRUE(year.RunQuery(false));
    ASSERT_GT(year.RowCount(), 1);
    for (int r = 1; r < year.RowCount(); ++r) {
      SCOPED_TRACE(year.GetCellValue("Month", r).toString().toStdString());
      year.SetFocusedRow(r);
      TfrmQBusinessStatus* month = year.btnQListClick();
      ASSERT_NE(month, nullptr);
      EXPECT_TRUE(month->SentText().contains(";isnull=1;"));
      for (const char* f : {"zsr", "zzc", "jlr", "xstotal", "xjsk", "yhfk"})
        EXPECT_EQ(Money::fromDouble(month->SumColumn(f)), year.GetCellValue(f, r).toMoney()) << f;
      month->ClosePage();
    }
  }
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<TfrmBase*>(w)) w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  test::LogOut();
}

// On the demonstration set the sheet balances in both modes, and each line
// of an interface account is its ledger: 应收账款, 应付账款, 预收账款 and
// 预付账款 the partners' balances summed, 库存商品 the stock value.
TEST(FinanceDemo, BalanceSheetBalancesOnTheLedgers) {
  auto core = test::NewAccountSet("sheetdemo", "演示账套", true);
  ASSERT_TRUE(test::LogInTo(core, "sheetdemo"));
  ASSERT_TRUE(LoadSysConfig());
  auto number = [](const char* sql) {
    DataSet ds;
    dmMain().ExecQuery(QString::fromUtf8(sql), ds);
    return ds.field(0).asMoney();
  };
  auto line = [](TfrmQCWZCFZB& sheet, const char* name) {
    for (int r = 0; r < sheet.RowCount(); ++r) {
      if (sheet.GetCellValue("zcl", r).toString() == QString::fromUtf8(name)) return sheet.GetCellValue("zcllj", r).toMoney();
      if (sheet.GetCellValue("fzl", r).toString() == QString::fromUtf8(name)) return sheet.GetCellValue("fzllj", r).toMoney();
    }
    ADD_FAILURE() << name;
    return Money();
  };
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    TfrmQCWZCFZB sheet(mode);
    sheet.show();
    QApplication::processEvents();
    const int last = sheet.RowCount() - 1;
    ASSERT_GT(last, 0);
    EXPECT_EQ(sheet.GetCellValue("zcl", last).toString(), "资产合计：");
    EXPECT_NE(sheet.GetCellValue("zcllj", last).toMoney(), Money());
    EXPECT_EQ(sheet.GetCellValue("zcllj", last).toMoney(), sheet.GetCellValue("fzllj", last).toMoney());
    if (mode == 0) continue;
    struct Case {
      const char* line;
      const char* ledger;
    } const cases[] = {
        {"应收账款", "SELECT sum(ystotal) FROM baseWLDW WHERE sonnum = 0"},
        {"应付账款", "SELECT sum(yftotal) FROM baseWLDW WHERE sonnum = 0"},
        {"预收账款", "SELECT sum(yushoutotal) FROM baseWLDW WHERE sonnum = 0"},
        {"预付账款", "SELECT sum(yufutotal) FROM baseWLDW WHERE sonnum = 0"},
        {"库存商品", "SELECT sum(Total) FROM baseGoodsStock"},
    };
    for (const Case& c : cases) EXPECT_EQ(line(sheet, c.line), number(c.ledger)) << c.line;
  }
  test::LogOut();
}
