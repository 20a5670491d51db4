// The finance and management procedures against a small set of books over
// November and December 2026 with fourteen month periods, every figure
// computed by hand.
#include <gtest/gtest.h>

#include "../procs/ProcsFixture.h"
#include "support/FinanceBooks.h"

namespace tovrin::server::test {

namespace {

// The books of tests/support/FinanceBooks.h (goods 100 and partners 10 and
// 11 are the procedure fixture's).
class FinanceReportsTest : public ProcsTest {
 protected:
  void SetUp() override {
    ProcsTest::SetUp();
    ExecDirect(tovrin::test::FinanceBooksSql());
  }
};

QString Request(const QString& extra) { return ScopedRequest(extra); }

const QStringList kStatus{"xsqty", "xstotal", "xsthQty", "xsthTotal", "jhQty", "jhTotal", "xjsk", "xjfk", "yhsk", "yhfk",
                          "yszk", "yfzk", "fyTotal", "xssrTotal", "xsCostTotal", "xsmlTotal", "zsr", "zzc", "jlr"};

QStringList With(const QString& key, const QStringList& rest) { return QStringList{key} + rest; }

}  // namespace

// By year, month and day: the movements of each row; sales income less the
// return, its cost, the margin, other income and expenses into the profit.
TEST_F(FinanceReportsTest, BusinessStatusByYearMonthAndDay) {
  struct Case {
    const char* name;
    const char* proc;
    QString params;
    QStringList fields;
    std::string expected;
  };
  const Case cases[] = {
      // Nov: income 500, cost 300, profit 200; Dec: income 240 - 60 = 180, cost 90, other income 50,
      // expenses 300: total income 230, expenditure 390, profit -160
      {"year, moved months only", "PX_Get_JYZKNB", Request("QueryType=JYZKNB\nfilter=;isnull=1;year=2026"),
       With("Month", kStatus),
       "11 10 500 0 0 0 0 200 0 0 150 300 -150 0 500 300 200 500 300 200 | "
       "12 4 240 1 60 20 400 100 360 290 100 0 400 300 180 90 90 230 390 -160"},
      {"month, moved days only", "PX_Get_JYZKYB", Request("QueryType=JYZKYB\nfilter=;isnull=1;year=2026;month=12"),
       {"date", "xstotal", "xsthTotal", "jhTotal", "xjsk", "xjfk", "yhsk", "yhfk", "fyTotal", "jlr"},
       "2026-12-05 0 0 400 0 0 0 0 0 0 | 2026-12-08 240 60 0 0 60 240 0 0 90 | 2026-12-15 0 0 0 0 300 0 0 300 -300 | "
       "2026-12-20 0 0 0 0 0 50 0 0 50 | 2026-12-28 0 0 0 100 0 0 100 0 0"},
      {"day, by document", "PX_Get_JYZKRB", Request("QueryType=JYZKRB\nfilter=;isred=1\nBeginDate=2026-12-08\nEndDate=2026-12-08"),
       {"code", "djtype", "dw_dwqm", "xsqty", "xsthQty", "xjfk", "yhsk", "xssrTotal", "xsCostTotal", "jlr"},
       "D4 1 客户乙 4 0 0 240 240 120 120 | D5 2 客户乙 0 1 60 0 -60 -30 -30"},
      {"partner 10 only", "PX_Get_JYZKNB", Request("QueryType=JYZKNB\nfilter=;isnull=1;year=2026\nwldwStr=;czy_id=1;id=10;issub=1"),
       {"Month", "jhTotal", "yhfk", "yfzk"}, "11 0 150 -150 | 12 400 0 400"},
      {"partner 11 only", "PX_Get_JYZKNB", Request("QueryType=JYZKNB\nfilter=;isnull=1;year=2026\nwldwStr=;czy_id=1;id=11;issub=1"),
       {"Month", "xssrTotal", "xjsk", "yhsk"}, "11 500 200 0 | 12 180 0 240"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ProcRows(QLatin1String(c.proc), c.params, c.fields), c.expected);
  }
  // without isnull every month (day) of the period is a row
  Rows all = Proc(*admin_, "PX_Get_JYZKNB", Request("QueryType=JYZKNB\nfilter=;isnull=0;year=2026"));
  EXPECT_EQ(all->recordCount(), 12);
  Rows days = Proc(*admin_, "PX_Get_JYZKYB", Request("QueryType=JYZKYB\nfilter=;isnull=0;year=2026;month=11"));
  EXPECT_EQ(days->recordCount(), 30);
}

// The balances carried into a period (the opening cash and bank the pages
// run forward).
TEST_F(FinanceReportsTest, CashAndBankCarriedIntoThePeriod) {
  const QString sql = "SELECT dbo.fnGetKMTotal00(dbo.fnGetInterfaceKMID('全部现金合计'),'%1',0,0,0,0) as xjtotal,"
                      "dbo.fnGetKMTotal00(dbo.fnGetInterfaceKMID('全部银行存款合计'),'%1',0,0,0,0) as yhtotal";
  for (auto [date, expected] : std::vector<std::pair<const char*, std::string>>{
           {"2026-01-01", "1000 5000"}, {"2026-12-01", "1200 4850"}, {"2026-12-08", "1200 4850"}, {"2027-01-01", "940 5040"}}) {
    Rows r = Query(sql.arg(QLatin1String(date)));
    EXPECT_EQ(QStringLiteral("%1 %2").arg(r->fieldByName("xjtotal").asString(), r->fieldByName("yhtotal").asString()).toStdString(),
              expected)
        << date;
  }
}

// The account ledger's rows: the signed movement of each document in the range.
TEST_F(FinanceReportsTest, AccountLedgerRows) {
  const QString base = Request("filter=;isred=0;orderby=1\nkmStr=;czy_id=1;id=8;issub=1\nBeginDate=2026-12-01\nEndDate=2026-12-31");
  EXPECT_EQ(ProcRows("PX_Get_KMMXZ", base, {"code", "kmName", "dbtotal", "Lendtotal", "total"}),
            "D5 现金 0 60 -60 | D6 现金 0 300 -300 | D8 现金 100 0 100");
  // the asset class takes its accounts, the receivable from the partner
  // ledger (D1 raises it, D2 lowers it; D2's own row on it is that change)
  EXPECT_EQ(ProcRows("PX_Get_KMMXZ",
                     Request("filter=;isred=0;orderby=1\nkmStr=;czy_id=1;id=1;issub=1\nBeginDate=2026-11-01\nEndDate=2026-11-30"),
                     {"code", "kmName", "total"}),
            "D1 应收账款 500 | D2 现金 200 | D2 应收账款 -200 | D9 银行存款 -150");
  // a liability in its own direction: the purchase raises the payable, the payment lowers it
  EXPECT_EQ(ProcRows("PX_Get_KMMXZ",
                     Request("filter=;isred=0;orderby=1\nkmStr=;czy_id=1;id=19;issub=1\nBeginDate=2026-11-01\nEndDate=2026-12-31"),
                     {"code", "dbtotal", "Lendtotal", "total"}),
            "D9 0 150 -150 | D3 400 0 400");
}

// The annual expenses and the operating result by calendar month: classes
// sum their accounts; the computed lines carry "利润".
TEST_F(FinanceReportsTest, AnnualExpensesAndOperatingResult) {
  EXPECT_EQ(ProcRows("PX_Get_NDFYBB", Request("filter=;year=2026;itype=1\nkmStr=;czy_id=1;QueryType=费用类型合计"),
                     {"id", "sonnum", "kmname", "je11", "je12", "jesum"}),
            "4 2 费用类 0 300 300 | 40 0 房租 0 300 300 | 41 0 水电费 0 0 0");
  // accounting months: the periods ending in 2026 are 2026-01 .. 2026-12
  EXPECT_EQ(ProcRows("PX_Get_NDFYBB", Request("filter=;year=2026;itype=0"), {"id", "je12", "jesum"}), "4 300 300 | 40 300 300 | 41 0 0");
  EXPECT_EQ(ProcRows("PX_Get_LRB", Request("filter=;year=2026;itype=1\nkmStr=;czy_id=1;QueryType=利润表"),
                     {"kmname", "InterfaceKMName", "Total11", "Total12", "Total"}),
            "销售收入 利润 500 180 680 | 销售成本 利润 300 90 390 | 销售毛利 利润 200 90 290 | 收入类  0 50 50 | 利息收入  0 50 50 | "
            "费用类  0 300 300 | 房租  0 300 300 | 水电费  0 0 0 | 净利润 利润 200 -160 40");
  // partner 11 only: its sales; the accounts' rows carry no partner
  EXPECT_EQ(ProcRows("PX_Get_LRB", Request("filter=;year=2026;itype=1;gaojichaxun=1\nwldwStr=;czy_id=1;id=11;issub=1"),
                     {"kmname", "Total"}),
            "销售收入 680 | 销售成本 390 | 销售毛利 290 | 收入类 0 | 利息收入 0 | 费用类 0 | 房租 0 | 水电费 0 | 净利润 290");
}

// A set that never closed a month: its open month is its first accounting
// month, holding everything from the beginning up to now.
TEST_F(FinanceReportsTest, AnOpenMonthIsTheFirstAccountingMonth) {
  ExecDirect(QStringLiteral("DELETE FROM sysperiod"));
  const QString year = QString::number(QDate::currentDate().year());
  EXPECT_EQ(ProcRows("PX_Get_LRB", Request("filter=;year=" + year + ";itype=0\nkmStr=;czy_id=1;QueryType=利润表"),
                     {"kmname", "Total01", "fsTotal", "Total"}),
            "销售收入 680 680 680 | 销售成本 390 390 390 | 销售毛利 290 290 290 | 收入类 50 50 50 | 利息收入 50 50 50 | "
            "费用类 300 300 300 | 房租 300 300 300 | 水电费 0 0 0 | 净利润 40 40 40");
}

// The owner's figures and the five analyses over both months.
TEST_F(FinanceReportsTest, OwnerFiguresAndAnalyses) {
  const QString range = "BeginDate=2026-11-01\nEndDate=2026-12-31\nkmStr=;czy_id=1";
  Rows figures = Proc(*admin_, "PX_Get_LBBB", "QueryType=LBBBTJ\n" + range);
  QStringList shown;
  for (figures->first(); !figures->eof(); figures->next())
    shown << figures->fieldByName("xmName").asString() + "=" + figures->fieldByName("value").asString();
  EXPECT_TRUE(shown.contains("销售金额=740.00")) << shown.join(',').toStdString();
  EXPECT_TRUE(shown.contains("销售毛利=290.00"));
  // money received from partners: D2 cash 200, D4 bank 240 (the transfer D8
  // and the other income D7 are none); paid to them: D9 bank 150, D5 cash 60
  // refunded (the rent D6 and the transfer are none)
  EXPECT_TRUE(shown.contains("回款金额=440.00")) << shown.join(',').toStdString();
  EXPECT_TRUE(shown.contains("付款金额=210.00"));
  EXPECT_TRUE(shown.contains("净利润=40.00"));
  struct Case {
    int item;
    std::string expected;
  } const cases[] = {{7, "测试商品 680"}, {6, "2026-11 500 | 2026-12 180"}, {8, "2026-11 200 | 2026-12 240"},
                     {9, "2026-11 200 | 2026-12 90"}, {5, "2026-11 200 | 2026-12 -160"}, {0, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(ProcRows("PX_Get_LBBB", QStringLiteral("QueryType=LBBBFX\nfilter=;ListItem=%1\n").arg(c.item) + range,
                       {"fullname", "total"}),
              c.expected)
        << c.item;
}

// The balance sheet's amounts: the current balances, and a past month
// period by its own year (the months of that year up to the period's).
TEST_F(FinanceReportsTest, BalanceSheetAmountsOfAPastYear) {
  const QStringList f{"id", "Total", "Total00", "Total11", "Total12"};
  // each account in its own direction (liabilities, equity and income credit
  // less debit); the receivable and the payable from the partner ledger:
  // D1 +500 and D2 -200, the opening 800, D9 -150 and D3 +400
  EXPECT_EQ(ProcRows("PX_Get_KM", "QueryType=资产负债表\nkmStr=;czy_id=1\nfilter=;year=2026", f),
            "1 6280 6000 350 -70 | 8 940 1000 200 -260 | 9 5040 5000 -150 190 | 18 300 0 300 0 | 2 1050 800 -150 400 | "
            "19 1050 800 -150 400 | 3 50 0 0 50 | 30 50 0 0 50 | 4 300 0 0 300 | 40 300 0 0 300 | 41 0 0 0 0 | "
            "5 5200 5200 0 0 | 50 5200 5200 0 0");
  // the year before: all of 2026 is after it
  EXPECT_EQ(ProcRows("PX_Get_KM", "QueryType=资产负债表\nkmStr=;czy_id=1\nfilter=;year=2025", {"id", "Total00", "Total12"}).substr(0, 18),
            "1 6000 0 | 8 1000 ");
}

}  // namespace tovrin::server::test
