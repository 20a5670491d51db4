// The sales rankings, comparisons and commission pages against the
// in-process stand-in with the demonstration data: the comparison dialog
// keeps the shared date setting, the region ranking's exit closes it and
// its rows drill into their region's lines, the commission pages drill with
// the opener's rights and only their own keys, and the scheme list adds,
// edits and deletes through the server.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QSet>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/TfrmSelectDate.h"
#include "client/common/shell/Dispatcher.h"
#include "client/queries/TfrmQLedger.h"
#include "client/queries/TfrmQList.h"
#include "client/queries/TfrmQReport.h"
#include "client/queries/TfrmSelectItems.h"
#include "client/queries/sales/CommissionPages.h"
#include "client/queries/sales/SalesRankPages.h"
#include "common/AppDir.h"
#include "common/IniFile.h"
#include "support/StandIn.h"

using namespace tovrin;
using namespace tovrin::queries;

namespace {

struct SalesPagesTest : ::testing::Test {
  static inline std::shared_ptr<server::ServerCore> core;
  ScriptedDialogs dialogs;

  static void SetUpTestSuite() { core = test::NewAccountSet("salespages", "销售报表", true); }
  static void TearDownTestSuite() { core.reset(); }
  void SetUp() override {
    ASSERT_TRUE(test::LogInTo(core, "salespages"));
    Sys().DefaultBeginDate = QDate::currentDate().addDays(-120).toString("yyyy-MM-dd");
    Sys().DefaultEndDate = QDate::currentDate().toString("yyyy-MM-dd");
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TfrmQPage*>(w)) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    test::LogOut();
  }
  std::unique_ptr<TfrmQReport> opened(const StatsDecl& decl, const QStringList& answer = {}) {
    auto page = std::make_unique<TfrmQReport>(decl);
    page->SetModuleCode(QString::number(decl.module));
    page->show();
    if (answer.isEmpty()) dialogs.answer(1);
    else dialogs.answerTexts(answer);
    EXPECT_TRUE(page->RunQuery(true, true, QString()));
    return page;
  }
};

// The comparison dialog's 保存时间条件 is hidden and never ticked: every OK
// turns the shared setting off (and keeps the default range); the second
// period travels in filter.
TEST_F(SalesPagesTest, ComparisonTurnsTheSharedDateSettingOff) {
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    Sys().KeepQueryDates = keep;
    const QString b = QDate::currentDate().addDays(-30).toString("yyyy-MM-dd"), e = QDate::currentDate().toString("yyyy-MM-dd");
    const QString b2 = QDate::currentDate().addDays(-60).toString("yyyy-MM-dd"), e2 = QDate::currentDate().addDays(-31).toString("yyyy-MM-dd");
    auto page = opened(GoodsSalesComparison(), {b, e, keep ? "1" : "0", "0", b2, e2});
    EXPECT_FALSE(Sys().KeepQueryDates);
    EXPECT_FALSE(page->FilterDialog()->cbSaveDate()->isVisibleTo(page->FilterDialog()));
    EXPECT_EQ(page->Params().value("filter"), ";qty=0;BeginDate_=" + b2 + ";EndDate_=" + e2);
    EXPECT_EQ(page->Params().value("BeginDate"), b);
    EXPECT_EQ(page->LabelText("lbDate_"), b2 + " 至 " + e2);  // 对比时间：
    EXPECT_GT(page->RowCount(), 0);
  }
  Sys().KeepQueryDates = true;
}

// The ranking's dialog takes the shared dates once: showing it again keeps
// the dates of its last OK, whatever the shared dates became; a partial list
// asked on a member row is refused without a noun.
TEST_F(SalesPagesTest, RankingDialogKeepsItsDatesAndRefusesAMemberList) {
  const QString b = QDate::currentDate().addDays(-40).toString("yyyy-MM-dd"), e = QDate::currentDate().addDays(-10).toString("yyyy-MM-dd");
  auto page = opened(*SalesRankingPages()[2], {b, e, "0"});
  EXPECT_EQ(page->Params().value("BeginDate"), b);
  Sys().DefaultBeginDate = QDate::currentDate().addDays(-5).toString("yyyy-MM-dd");
  dialogs.cancel();
  EXPECT_FALSE(page->RunQuery(true, false, QString()));
  EXPECT_EQ(page->FilterDialog()->edBeginDate()->DateText(), b);
  EXPECT_EQ(page->FilterDialog()->edEndDate()->DateText(), e);
  int member = -1;
  for (int r = 0; r < page->RowCount() && member < 0; ++r)
    if (page->GetCellValue("sonnum", r).toInt() == 0) member = r;
  ASSERT_GE(member, 0);
  page->SetFocusedRow(member);
  dialogs.answer(2);  // 部分列表(...)
  page->btnListClick();
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "只能对一类进行列表！");
}

// The region ranking's exit closes the page (it ran the query again); a row
// opens the sales lines of its region with the region shown.
TEST_F(SalesPagesTest, RegionRankingClosesOnExitAndDrillsIntoItsRegion) {
  dialogs.answer(1);
  ASSERT_TRUE(OpenModule(RegionRanking().module));
  TfrmQList* page = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* l = qobject_cast<TfrmQList*>(w); l && l->GetPageTitle() == RegionRanking().title) page = l;
  ASSERT_NE(page, nullptr);
  ASSERT_GT(page->RowCount(), 0);
  // ranked by the amount after discount, with the shares of the page's sums
  double share = 0;
  for (int r = 0; r < page->RowCount(); ++r) {
    if (r > 0) EXPECT_GE(page->GetCellValue("discounttotal", r - 1).toDouble(), page->GetCellValue("discounttotal", r).toDouble());
    share += page->GetCellValue("xsbz", r).toDouble();
  }
  EXPECT_NEAR(share, 100, 0.05);
  page->SetFocusedRow(0);
  std::unique_ptr<TfrmQLedger> ledger(page->RowLedgerClick());
  ASSERT_NE(ledger, nullptr);
  EXPECT_TRUE(ledger->SentText().contains(";issub=1;dqid=" + page->GetCellValue("areaid", 0).toString() + "\r\n"));
  EXPECT_TRUE(ledger->Label("lbdq")->isVisibleTo(ledger.get()));
  EXPECT_EQ(ledger->LabelText("lbdq"), page->GetCellValue("areaName", 0).toString());
  EXPECT_GT(ledger->RowCount(), 0);
  const QString sent = page->SentText();
  dmMain().ExitBusy = false;
  page->btnExitClick();
  dmMain().ExitBusy = false;  // the exit debounce of the next page
  EXPECT_FALSE(page->isVisible());
  EXPECT_EQ(page->SentText(), sent);
}

// The commission statistics drill into the goods commission query and on
// into the brackets; each drill-down page takes the opener's print right and
// sends only its own keys, whatever the server wrote back.
TEST_F(SalesPagesTest, CommissionDrillDownsTakeTheOpenersRightAndOnlyTheirKeys) {
  ConfigIni().writeString("销售提成统计", "cbfudongticheng", "1");
  auto page = opened(GoodsCommissionStats());
  ASSERT_NE(page->FlagBox(), nullptr);
  EXPECT_TRUE(page->FlagBox()->isChecked());
  EXPECT_EQ(page->Params().value("filter"), ";ListType=0;fudongticheng=1");
  ASSERT_GT(page->RowCount(), 0);
  double commission = 0;
  for (int r = 0; r < page->RowCount(); ++r) commission += page->GetCellValue("tctotal", r).toDouble();
  EXPECT_GT(commission, 0);
  int row = 0;
  while (row < page->RowCount() && page->GetCellValue("sonnum", row).toInt() > 0) ++row;
  ASSERT_LT(row, page->RowCount());
  page->SetFocusedRow(row);
  std::unique_ptr<TfrmQLedger> goods(page->btnQListClick());
  ASSERT_NE(goods, nullptr);
  EXPECT_EQ(goods->OpenedFrom(), "400702");
  EXPECT_EQ(goods->Tool("btnPrint")->isVisible(), goods->HasPageRight("01"));
  EXPECT_EQ(goods->Params().value("QueryType"), "SPXSTCCX");
  EXPECT_EQ(goods->Params().value("filter"), ";ListType=0;fudongticheng=1");
  EXPECT_EQ(goods->Params().value("zyStr"), ";czy_id=1;isSub=1;id=" + page->GetCellValue("id", row).toString());
  ASSERT_GT(goods->RowCount(), 0);
  goods->SetFocusedRow(0);
  std::unique_ptr<TfrmQLedger> detail(goods->btnQListClick());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->OpenedFrom(), "400702");
  EXPECT_EQ(detail->GetPageTitle(), "商品提成明细");
  const ParamList sent(detail->SentText()), before(goods->SentText());
  QSet<QString> own;
  for (int i = 0; i < before.count(); ++i) own.insert(before.name(i).toLower());
  for (int i = 0; i < sent.count(); ++i) EXPECT_TRUE(own.contains(sent.name(i).toLower())) << sent.name(i).toStdString();
  EXPECT_EQ(sent.value("QueryType"), "SPXSTCMX");
  EXPECT_EQ(sent.value("GoodsStr"), ";czy_id=1;isSub=1;id=" + goods->GetCellValue("sp_id", 0).toString());
  EXPECT_GT(detail->RowCount(), 0);
  // the box re-queries and is remembered
  page->FlagBox()->click();
  EXPECT_EQ(page->Params().value("filter"), ";ListType=0;fudongticheng=0");
  EXPECT_EQ(ConfigIni().readString("销售提成统计", "cbfudongticheng"), "0");
}

// The scheme list: a saved scheme opens the editor again until it is
// cancelled; delete asks first and marks the scheme deleted.
TEST_F(SalesPagesTest, SchemeListAddsUntilCancelledAndDeletesAfterAsking) {
  ASSERT_TRUE(OpenModule(400701));
  TfrmBaseTCFAGL* list = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* l = qobject_cast<TfrmBaseTCFAGL*>(w)) list = l;
  ASSERT_NE(list, nullptr);
  list->show();
  QCoreApplication::processEvents();
  const int before = list->RowCount();
  ASSERT_EQ(before, 2);  // the demonstration's two schemes
  dialogs.answerTexts({"TC91", "新方案", "1", "0,0,1000,1|0,1000,0,2"});
  dialogs.answerTexts({"TC01", "重号方案", "0", ""});  // refused: the number is taken
  dialogs.cancel();
  list->btnAddClick();
  EXPECT_EQ(list->RowCount(), before + 1);
  EXPECT_TRUE(dialogs.askedTexts().join("|").contains("提成方案编号[TC01]"));
  int added = -1;
  for (int r = 0; r < list->RowCount(); ++r)
    if (list->GetCellValue("code", r).toString() == "TC91") added = r;
  ASSERT_GE(added, 0);
  EXPECT_EQ(list->GetCellValue("tclxName", added).toString(), "按职员销售");
  list->SetFocusedRow(added);
  dialogs.answer(2);  // 取消
  list->btnDelClick();
  EXPECT_EQ(list->RowCount(), before + 1);
  dialogs.answer(1);
  list->btnDelClick();
  EXPECT_EQ(list->RowCount(), before);
}

// Pictures of a ranking and of the commission statistics when
// TOVRIN_SCREEN_DIR is set (run under a display to look at them).
TEST_F(SalesPagesTest, Screenshots) {
  const QString dir = qEnvironmentVariable("TOVRIN_SCREEN_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "TOVRIN_SCREEN_DIR not set";
  for (const auto& [decl, file] : {std::pair{SalesRankingPages()[0], "goods-ranking.png"},
                                   std::pair{SalesRankingPages()[1], "customer-ranking.png"},
                                   std::pair{&EmployeeCommissionStats(), "employee-commission.png"}}) {
    auto page = opened(*decl);
    if (decl->dim == Dim::Goods) {
      dialogs.answer(1);  // 全部列表: every goods ranked
      page->btnListClick();
    }
    page->resize(1280, 560);
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->grab().save(dir + "/" + file));
  }
}

}  // namespace
