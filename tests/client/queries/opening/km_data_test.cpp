// The opening financial data page: its rules as tables, the opening amount
// edited against the stand-in, and the amounts of a closed month.
#include <gtest/gtest.h>

#include <QAction>
#include <QDate>

#include "client/base/TfrmBaseSet.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysConfig.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/pages/PageRules.h"
#include "client/queries/finance/AccountLedger.h"
#include "client/queries/opening/TfrmIniKmData.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"
#include "support/Keys.h"
#include "support/StandIn.h"
#include "support/TestSupport.h"

using namespace tovrin;
using namespace tovrin::queries::opening;

namespace {

TEST(KmDataRules, EditRefusalsInTheirOrder) {
  struct Case {
    bool opened;
    int sonnum;
    qint64 id;
    QString refusal;
  };
  const Case cases[] = {{true, 2, 6, QStringLiteral("已经开账，不能再修改期初数据！")},  // before anything else
                        {false, 1, 6, kTotalRowText},                                  // a total row before the fixed id
                        {false, 0, 6, kFixedAccountText},
                        {false, 0, 63, kFixedAccountText},
                        {false, 0, 64, QString()},
                        {false, 0, -6, QString()},
                        {false, 0, 7, QString()}};
  for (const Case& c : cases) EXPECT_EQ(KmEditRefusal(c.opened, c.sonnum, c.id), c.refusal) << c.id;
  ASSERT_NE(KmModeOfModule(101305), nullptr);
  EXPECT_EQ(KmModeOfModule(101305)->mode, 6);
  EXPECT_TRUE(FindKmMode(1)->opening());
  EXPECT_FALSE(FindKmMode(7)->opening());
  EXPECT_FALSE(FindKmMode(-4)->opening());
}

TEST(KmDataRules, AmountsOfAClosedMonth) {
  KmRowAmounts r;
  for (int k = 0; k <= 12; ++k) r.t[size_t(k)] = 10 * k + 1;  // 1, 11, 21, ..., 121
  r.fsTotal = 7;
  r.total = 1000;
  struct Case {
    std::optional<int> month;
    bool current;
    double thisPeriod, cumulative;
  };
  // month 3: opening and months 1, 2 = 1 + 11 + 21 = 33; with month 3 (31): 64
  const Case cases[] = {{3, false, 31, 64},
                        {3, true, 1000 - 33, 64},
                        {12, false, 121, 13 + 780},  // 13 ones and 10 x (1 + ... + 12)
                        {std::nullopt, false, 7, 1000},
                        {13, false, 7, 1000},
                        {0, false, 7, 1000}};
  for (const Case& c : cases) {
    const KmShown s = KmMonthAmounts(r, c.month, c.current);
    EXPECT_DOUBLE_EQ(s.thisPeriod, c.thisPeriod) << c.month.value_or(-1);
    EXPECT_DOUBLE_EQ(s.cumulative, c.cumulative) << c.month.value_or(-1);
  }
}

struct KmDataPage : ::testing::Test {
  static inline std::shared_ptr<server::ServerCore> core;
  ScriptedDialogs dialogs;

  static void SetUpTestSuite() { core = test::NewAccountSet("kmdata", "科目期初", false); }
  static void TearDownTestSuite() { core.reset(); }
  void SetUp() override {
    ASSERT_TRUE(test::LogInTo(core, "kmdata"));
    test::FixtureSql(
        "DELETE FROM baseKM WHERE id IN (501, 502, 6, 64); DELETE FROM djKmDetail; DELETE FROM sysperiod;"
        "DELETE FROM sysData WHERE name = 'isOpen';"
        "INSERT INTO baseKM(id, code, fullname, name, kmtype, par_id, par_jl, leveal, sonnum, qctotal, ordercode) VALUES"
        " (501, '9', '期初类', '期初类', 0, 0, '0,501,', 1, 2, 0, '9'),"
        " (502, '901', '期初甲', '期初甲', 0, 501, '0,501,502,', 2, 0, 0, '901'),"
        " (64, '902', '期初乙', '期初乙', 0, 501, '0,501,64,', 2, 0, 0, '902'),"
        " (6, '903', '应收合计', '应收合计', 0, 0, '0,6,', 1, 0, 0, '903');");
    ASSERT_TRUE(LoadSysConfig());
  }
  void TearDown() override {
    TfrmIniKmData::DialogRunner() = [](TfrmBaseDialog& d) {
      d.exec();
      return d.Confirmed();
    };
    test::LogOut();
  }
  static int rowOf(TfrmIniKmData& p, qint64 id) {
    for (int r = 0; r < p.RowCount(); ++r)
      if (p.GetCellValue("id", r).toInt() == id) return r;
    return -1;
  }
};

TEST_F(KmDataPage, OpeningAmountEnteredAndRefusedWhereItCannotBe) {
  TfrmIniKmData page(6);
  page.SetModuleCode("101305");
  page.show();
  EXPECT_EQ(page.PageTitle(), "期初财务数据");
  EXPECT_TRUE(page.Tool("btnUpdate")->isVisible());
  EXPECT_FALSE(page.Tool("btnQList")->isVisible());
  int shown = 0;
  TfrmIniKmData::DialogRunner() = [&](TfrmBaseDialog& d) {
    ++shown;
    static_cast<TfrmBaseSet&>(d).edTotal00->SetValue(shown == 1 ? 80.5 : 19.5);
    return true;
  };
  for (qint64 id : {502, 64}) {
    page.SetFocusedRow(rowOf(page, id));
    page.btnUpdateClick();
  }
  EXPECT_EQ(shown, 2);
  EXPECT_DOUBLE_EQ(page.GetCellValue("Total00", rowOf(page, 502)).toDouble(), 80.5);
  EXPECT_DOUBLE_EQ(page.GetCellValue("Total00", rowOf(page, 501)).toDouble(), 100);  // the class sums its accounts
  // a total row, a fixed account and, with the books opened, every row: no editor
  for (qint64 id : {501, 6}) {
    page.SetFocusedRow(rowOf(page, id));
    page.btnUpdateClick();
  }
  EXPECT_EQ(dialogs.last("info")->text, kFixedAccountText);
  test::FixtureSql("INSERT INTO sysData(id, name, sysValue) VALUES(9913, 'isOpen', 1);");
  ASSERT_TRUE(LoadSysConfig());
  page.SetFocusedRow(rowOf(page, 502));
  page.btnUpdateClick();
  EXPECT_EQ(dialogs.last("info")->text, "已经开账，不能再修改期初数据！");
  EXPECT_EQ(shown, 2);
}

TEST_F(KmDataPage, BalanceModeShowsAClosedMonthByItsMonth) {
  // the bank account: opening 100; posted 40 in March and 15 in this month
  const int year = QDate::currentDate().year();
  test::FixtureSql(QStringLiteral("UPDATE baseKM SET qctotal = 100 WHERE id = 502;"
                                  "INSERT INTO djKmDetail(id, km_id, type, dbTotal, LendTotal, dj_state, date) VALUES"
                                  " (1, 502, 0, 40, 0, 2, '%1-03-10'), (2, 502, 0, 20, 5, 2, '%2');"
                                  "INSERT INTO sysperiod(id, type, name, beginDate, EndDate) VALUES"
                                  " (15, 0, '三月', '%1-03-01', '%1-03-31');")
                       .arg(year)
                       .arg(QDate::currentDate().toString("yyyy-MM-dd")));
  TfrmIniKmData page(7);
  page.SetModuleCode("300709");
  page.show();
  EXPECT_EQ(page.PageTitle(), "资产负债表(树形表)");
  EXPECT_FALSE(page.Tool("btnUpdate")->isVisible());
  EXPECT_EQ(page.Tool("btnQuery")->text(), "历史记录");
  const double all = 155;  // 100 + 40 + 15
  EXPECT_DOUBLE_EQ(page.GetCellValue("Total", rowOf(page, 502)).toDouble(), all);
  // cancelled: nothing changes
  dialogs.cancel();
  EXPECT_FALSE(page.RunQuery(true));
  // books not opened: said so, the amounts stay the current ones
  dialogs.answer(1);
  EXPECT_TRUE(page.RunQuery(true));
  EXPECT_EQ(dialogs.last("info")->text, kMonthNotApplicableText);
  EXPECT_DOUBLE_EQ(page.GetCellValue("Total", rowOf(page, 502)).toDouble(), all);
  // books opened: period id 15 shows March (not "month 15"): 40 in it, 140 up to its end
  test::FixtureSql("INSERT INTO sysData(id, name, sysValue) VALUES(9913, 'isOpen', 1);");
  ASSERT_TRUE(LoadSysConfig());
  dialogs.answer(1);
  EXPECT_TRUE(page.RunQuery(true));
  EXPECT_EQ(page.PeriodId(), 15);
  const int now = QDate::currentDate().month();  // this month's 15 counts where it falls
  EXPECT_DOUBLE_EQ(page.GetCellValue("tempTotal", rowOf(page, 502)).toDouble(), 40 + (now == 3 ? 15 : 0));
  EXPECT_DOUBLE_EQ(page.GetCellValue("Total", rowOf(page, 502)).toDouble(), 140 + (now <= 3 ? 15 : 0));
}

TEST_F(KmDataPage, BalanceModeOpensTheLedgerByKeyAndShowsItsAmountsAsMoney) {
  // 502: opening 100, 40 posted in this month
  test::FixtureSql(QStringLiteral("UPDATE baseKM SET qctotal = 100 WHERE id = 502;"
                                  "INSERT INTO djKmDetail(id, km_id, type, dbTotal, LendTotal, dj_state, date) VALUES"
                                  " (1, 502, 0, 40.5, 0, 2, '%1');")
                       .arg(QDate::currentDate().toString("yyyy-MM-dd")));
  TfrmIniKmData page(7);
  page.SetModuleCode("300709");
  page.show();
  page.activateWindow();
  ASSERT_GE(rowOf(page, 502), 0);
  // the amounts come as money: shown, printed and exported with the money places
  BandedGrid* g = page.CurrentGrid();
  const int total = g->columnIndex("Total");
  EXPECT_EQ(g->model()->displayText(rowOf(page, 502), total), "140.50");  // 100 + 40.5
  QStringList printed;
  for (const print::DetailFormat& f : PrintDetailFormats(*g))
    if (f.number) printed << f.field + "=" + f.mask;
  EXPECT_EQ(printed.join(' '), "本月发生额=0.00 累计金额=0.00");

  auto ledgers = [] {
    std::vector<queries::TfrmQKMMX*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* l = qobject_cast<queries::TfrmQKMMX*>(w); l && l->isVisible()) out.push_back(l);
    return out;
  };
  // Enter on the row: the ledger of the account after its dates dialog
  page.SetFocusedRow(rowOf(page, 502));
  g->setFocus();
  dialogs.push({"daterange", 1, {"2020-01-01", "2099-12-31"}});
  test::PressKey(Qt::Key_Return);
  ASSERT_EQ(ledgers().size(), 1u);
  queries::TfrmQKMMX* ledger = ledgers().front();
  EXPECT_EQ(ledger->LabelText("lbkm"), "期初甲");
  EXPECT_EQ(ledger->BeginDate(), "2020-01-01");
  EXPECT_TRUE(ledger->Params().text().contains("id=502")) << ledger->Params().text().toStdString();
  delete ledger;
  // a cancelled dialog opens nothing; the double click asks the same
  dialogs.cancel();
  page.SetFocusedRow(rowOf(page, 502));
  emit g->cellDoubleClicked(rowOf(page, 502), "kmname");
  EXPECT_TRUE(ledgers().empty());
}

}  // namespace
