// The distribution lists and the cash-reward payout against the in-process
// stand-in: opened from the menu, the request actions by their own rights,
// the lines of the focused document, and a payout of one operator.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDate>

#include "client/bills/fuBillAbstract.h"
#include "client/common/core/SysConfig.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/shell/Dispatcher.h"
#include "client/queries/TfrmQDocLines.h"
#include "client/queries/TfrmQLedger.h"
#include "client/queries/TfrmSelectGroup.h"
#include "client/queries/rewards/RewardPages.h"
#include "common/Error.h"
#include "platform/grid/BandedGrid.h"
#include "support/StandIn.h"
#include "PageRows.h"

using namespace tovrin;
using namespace tovrin::queries;

namespace {

const QString kToday = QDate::currentDate().toString("yyyy-MM-dd");

struct DistributionPagesTest : ::testing::Test {
  static inline std::shared_ptr<server::ServerCore> core;
  ScriptedDialogs dialogs;

  static void SetUpTestSuite() {
    core = test::NewAccountSet("distrib", "配送测试", false);
    // operator 7 may open the request list and add requests, nothing more
    test::AddOperator(core, "distrib", 7, {"4504", "4501"});
    // operator 8 may open the reward pages and print nothing
    test::AddOperator(core, "distrib", 8, {"4090", "4091"});
  }
  static void TearDownTestSuite() { core.reset(); }
  void logIn(const QString& user) {
    try {
      test::LogInTo(core, "distrib", user);
    } catch (const Error& e) {
      FAIL() << e.message().toStdString();
    }
    ASSERT_TRUE(LoadSysConfig());
    Sys().DefaultBeginDate = QDate::currentDate().addDays(-30).toString("yyyy-MM-dd");
    Sys().DefaultEndDate = kToday;
  }
  void SetUp() override {
    logIn("1");
    // two requests of the shop (2) from the main warehouse (1), the first
    // distributed in part by a note of 4 at 8 (cost 24), 3 of them accepted
    test::FixtureSql(QString(
        "DELETE FROM djindex; DELETE FROM djList; DELETE FROM baseXianJinJiangLiFF; DELETE FROM baseXianJinJiangLi;"
        "DELETE FROM baseCK; DELETE FROM basegoods; DELETE FROM baseWLDW; DELETE FROM baseGoodsUnit;"
        "INSERT INTO baseCK(id, code, fullname, name, par_id, par_jl, sonnum, del) VALUES(1, 'CK01', '总仓', '总仓', 0, '0,', 0, 0),"
        " (2, 'CK02', '门店', '门店', 0, '0,', 0, 0);"
        "INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, sonnum, leveal, del, sptype, unit) VALUES(100, 'SP100',"
        " '矿泉水', '矿泉水', 0, '0,', 0, 1, 0, 0, '瓶');"
        "INSERT INTO baseGoodsUnit(id, Goodsid, unit, rate, fzdwid) VALUES(1000, 100, '瓶', 1, 0);"
        "INSERT INTO baseWLDW(id, code, fullname, name, par_id, par_jl, sonnum, del, type) VALUES(11, 'DW11', '客户乙', '客户乙', 0,"
        " '0,', 0, 0, 2), (12, 'DW12', '客户丙', '客户丙', 0, '0,', 0, 0, 2);"
        "INSERT INTO djindex(id, code, date, djType, dj_state, isred, isredword, isOver, IntoStock_id, OutStock_id, wldw_id) VALUES"
        " (1, 'PS-1', '%1', 61, 2, 0, 0, 0, 2, 1, 0), (2, 'PS-2', '%1', 61, 2, 0, 0, 0, 2, 1, 0),"
        " (3, 'PD-1', '%1', 62, 2, 0, 0, 0, 2, 1, 0), (20, 'XS-1', '%1', 1, 2, 0, 0, 0, 0, 1, 11),"
        " (21, 'XS-2', '%1', 1, 2, 0, 0, 0, 0, 1, 12);"
        "INSERT INTO djList(orderid, id, itype, rowno, goodsid, unitid, qty, BaseQty, Price, Total, costprice, costtotal, toQty,"
        " toBaseQty, rowbeizhu1, dj_state, discount, s_orderid) VALUES (10, 1, 0, 1, 100, 1000, 6, 6, 6, 36, 0, 0, 4, 4, '备注', 2, 1, 0),"
        " (11, 2, 0, 1, 100, 1000, 5, 5, 6, 30, 0, 0, 0, 0, '', 2, 1, 0), (12, 3, 0, 1, 100, 1000, 4, 4, 8, 32, 6, 24, 3, 3, '', 2, 1, 10),"
        " (30, 20, 0, 1, 100, 1000, 5, 5, 10, 50, 0, 0, 0, 0, '', 2, 1, 0), (31, 21, 0, 1, 100, 1000, 4, 4, 10, 40, 0, 0, 0, 0, '', 2, 1, 0);"
        // cash rewards: 2.5 a bottle for customer 11, 1 for customer 12; a save of operator 2 in progress
        "INSERT INTO baseXianJinJiangLi(wldwid, goodsid, unitid, Price, BeginDate, EndDate) VALUES (11, 100, 1000, 2.5, '', ''),"
        " (12, 100, 1000, 1, '', '');"
        "INSERT INTO baseXianJinJiangLiFF(wldwid, czyid, EndDate, bqTotal, sjTotal, del) VALUES (12, 2, '2026-01-31', 4, 4, 1);")
                         .arg(kToday));
  }
  void TearDown() override {
    test::CloseReportPages();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    test::LogOut();
  }
  template <class T>
  T* open(int module) {
    if (!OpenModule(module)) return nullptr;
    return test::OpenedPage<T>();
  }
};

}  // namespace

TEST_F(DistributionPagesTest, RequestActionsByTheirOwnRights) {
  for (const auto& [user, others] : {std::pair{"1", true}, std::pair{"7", false}}) {
    SCOPED_TRACE(user);
    logIn(user);
    dialogs.answer(1);
    TfrmQDocLines* page = open<TfrmQDocLines>(4504);
    ASSERT_NE(page, nullptr);
    for (const char* tool : {"btnAdd", "btnUpdate"}) EXPECT_TRUE(page->Tool(tool)->isVisible()) << tool;
    for (const char* tool : {"btnDel", "btnqzwc"}) EXPECT_EQ(page->Tool(tool)->isVisible(), others) << tool;
    // 修改 shows with the request's module and opens the request without asking a further right; the
    // posted request is editable again where its post button shows (the module's right 01)
    page->SetFocusedRow(test::RowOfId(*page, 2));
    dialogs.clear();
    page->Tool("btnUpdate")->trigger();
    EXPECT_EQ(dialogs.last("info"), nullptr);
    auto* form = test::OpenedPage<TfrmBillAbstract>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->BillId, 2);
    EXPECT_TRUE(form->CloseAfterSave);
    EXPECT_EQ(form->IsReadOnly(), !others);
    EXPECT_EQ(form->Tool("btnBillSave")->isVisible() && form->Tool("btnBillSave")->isEnabled(), others);
    form->close();
    page->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(DistributionPagesTest, RequestListLinesEditDeleteAndForceComplete) {
  dialogs.answer(1);
  TfrmQDocLines* page = open<TfrmQDocLines>(4504);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->RowCount(), 2);
  EXPECT_EQ(page->GetCellValue("IntoStock_Name", 0).toString(), "门店");
  const int executed = test::RowOfId(*page, 1);
  page->SetFocusedRow(executed);
  EXPECT_EQ(page->FocusedDocumentId(), 1);
  // the lines of the focused request, the extra line texts for reading only
  BandedGrid* lines = page->dbX2();
  ASSERT_EQ(lines->model()->rowCount(), 1);
  const int note = lines->columnIndex("rowbeizhu1");
  ASSERT_GE(note, 0);
  EXPECT_FALSE(lines->model()->column(note).editable);
  // requested 6, distributed 4, of which the note's receiver accepted 3
  EXPECT_EQ(test::PageRows(*page, {"code", "YaoHuoQty", "PeiSongQty", "YanShouQty"}), "PS-2 5 0 0 | PS-1 6 4 3");
  page->SelectGrid(1);
  EXPECT_EQ(test::PageRows(*page, {"qty", "toQty", "toBaseQtyShiWu", "rowbeizhu1"}), "6 4 3 备注");
  page->SelectGrid(0);
  // a request distributed in part is neither edited nor deleted
  page->SetFocusedRow(executed);
  page->Tool("btnUpdate")->trigger();
  EXPECT_EQ(dialogs.last("info")->text, "配送申请单已经已经执行,不能再修改");
  dialogs.clear();
  page->SetFocusedRow(executed);
  page->Tool("btnDel")->trigger();
  EXPECT_EQ(dialogs.last("info")->text, "配送申请单已经执行，不能删除");
  EXPECT_EQ(dialogs.last("choice"), nullptr);
  // force-completed once
  page->SetFocusedRow(executed);
  dialogs.answer(1);
  page->Tool("btnqzwc")->trigger();
  EXPECT_EQ(test::FirstValue("SELECT isOver FROM djindex WHERE id = 1"), "2");
  page->SetFocusedRow(test::RowOfId(*page, 1));
  page->Tool("btnqzwc")->trigger();
  EXPECT_EQ(dialogs.last("info")->text, "该订单已完成！");
  // the other one is deleted and leaves the list
  page->SetFocusedRow(test::RowOfId(*page, 2));
  dialogs.answer(1);
  page->Tool("btnDel")->trigger();
  EXPECT_EQ(dialogs.last("choice")->text, "删除后不能恢复，确定要删除吗？");
  EXPECT_EQ(test::FirstValue("SELECT dj_state || ',' || postid FROM djindex WHERE id = 2"), "0,1");
  EXPECT_EQ(page->RowCount(), 1);
}

TEST_F(DistributionPagesTest, NoteListDerivesTheDifferenceOfEachLine) {
  dialogs.answer(1);
  TfrmQDocLines* page = open<TfrmQDocLines>(4505);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->RowCount(), 1);
  EXPECT_EQ(test::PageRows(*page, {"code", "OutStock_Name", "IntoStock_Name"}), "PD-1 总仓 门店");
  // the request's 6, the note's 4 and the 3 accepted of them
  EXPECT_EQ(test::PageRows(*page, {"YaoHuoQty", "PeiSongQty", "YanShouQty"}), "6 4 3");
  page->SelectGrid(1);
  EXPECT_EQ(test::PageRows(*page, {"qty", "Total", "costTotal", "peisongchae", "toQty"}), "4 32 24 8 3");
}

TEST_F(DistributionPagesTest, PayoutOfOneOperatorClaimsItsPartnersAndLeavesTheOthersPendingRows) {
  // the filter dialog (the end date alone) with 保存时间条件 ticked, then the goods group: 矿泉水
  const QString begin = Sys().DefaultBeginDate;
  dialogs.answerTexts({"1800-01-01", kToday, "1"});
  dialogs.push(DialogAnswer{"", 1, {"100"}});
  auto* page = open<TfrmQXJJLFF>(4091);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->LabelText("lbDate"), kToday);
  EXPECT_EQ(page->Tool("btnBillSave")->text(), "保存");
  EXPECT_TRUE(page->Tool("btnBillSave")->isVisible());
  EXPECT_FALSE(page->Tool("btnSavePrint")->isVisible());
  EXPECT_TRUE(page->SentText().contains("BeginDate=1800-01-01"));
  EXPECT_EQ(Sys().DefaultBeginDate, begin);  // the hidden 1800-01-01 never becomes the shared default
  EXPECT_EQ(Sys().DefaultEndDate, kToday);
  EXPECT_EQ(test::PageRows(*page, {"id", "Qty100", "Total100", "ljTotal", "sjTotal"}), "11 5 12.5 12.5 0 | 12 4 4 4 0");
  // the paid amount: offered with its decimals
  page->SetFocusedRow(test::RowOfId(*page, 11));
  dialogs.answerText("10");
  page->btnDownLevelClick();
  EXPECT_EQ(dialogs.last("input")->values.value(0), "12.5");
  EXPECT_EQ(page->GetCellValue("sjTotal", test::RowOfId(*page, 11)).toDouble(), 10);
  dialogs.answer(1);  // 您确定要保存数据吗？
  page->btnBillSaveClick();
  EXPECT_EQ(dialogs.last("notice")->text, "保存成功！");
  EXPECT_EQ(test::FirstValue("SELECT count(*) FROM baseXianJinJiangLiFF WHERE czyid = 1 AND del = 0"), "2");
  EXPECT_EQ(test::FirstValue("SELECT count(*) FROM baseXianJinJiangLiFF WHERE czyid = 1 AND wldwid = 11 AND bqTotal = 12.5 AND "
                             "sjTotal = 10"),
            "1");
  EXPECT_EQ(test::FirstValue("SELECT count(*) FROM baseXianJinJiangLiFF WHERE czyid = 2 AND del = 1"), "1");
  EXPECT_EQ(test::FirstValue("SELECT count(*) FROM djList WHERE XianJinJiangLi_LingYongZhuangTaiName = '已领用'"), "2");
  // the statistics show the claimed reward; 已发明细 the payout
  dialogs.answer(1);                      // the filter dialog
  dialogs.push(DialogAnswer{"", 1, {}});  // the group as remembered
  auto* stats = open<TfrmQReport>(4090);
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(test::PageRows(*stats, {"id", "SumQty", "SumTotal"}), "11 12.5 12.5 | 12 4 4");
  EXPECT_EQ(stats->Tool("btnQList")->text(), "应发明细");
  stats->SetFocusedRow(test::RowOfId(*stats, 11));
  stats->Tool("btnUpdate")->trigger();
  auto* details = test::OpenedPage<TfrmQLedger>();
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->PageTitle(), "现金奖励发放明细");
  EXPECT_EQ(test::PageRows(*details, {"dw_id", "sjtotal"}), "11 10");
}

TEST_F(DistributionPagesTest, RewardDrillDownsAndThePayoutNeedOnlyThePage) {
  logIn("8");  // 4090 and 4091, no sub right
  for (int module : {4090, 4091}) {
    SCOPED_TRACE(module);
    dialogs.answer(1);
    dialogs.push(DialogAnswer{"", 1, {"100"}});
    auto* page = open<TfrmQReport>(module);
    ASSERT_NE(page, nullptr);
    ASSERT_GT(page->RowCount(), 0);
    EXPECT_FALSE(page->Tool("btnPrint")->isVisible());
    EXPECT_TRUE(page->Tool("btnQList")->isVisible());
    EXPECT_EQ(page->Tool("btnUpdate")->isVisible(), module == 4090);
    page->SetFocusedRow(0);
    EXPECT_NE(page->btnQListClick(), nullptr);
    if (module == 4091) {
      EXPECT_TRUE(page->Tool("btnBillSave")->isVisible());
      EXPECT_TRUE(static_cast<TfrmQXJJLFF*>(page)->SavePayout());  // the server asks the page's right alone
    }
    test::CloseReportPages();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(DistributionPagesTest, ANewGoodsGroupTakesItsName) {
  TfrmSelectGroup groups(RewardGoodsGroup());
  groups.LoadGroups(0);  // the operator's first use makes 默认组
  dialogs.answerText("套盒组");
  groups.cxButton5Click();
  ASSERT_NE(dialogs.last("input"), nullptr);
  EXPECT_EQ(dialogs.last("input")->values.value(1), "1");  // a text that may not be empty
  EXPECT_EQ(test::FirstValue("SELECT count(*) FROM baseKuCunChaXun WHERE mokuaileixing = 90 AND itype = 0 AND name = '套盒组'"), "1");
}
