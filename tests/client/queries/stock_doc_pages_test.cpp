// The loss, overflow, other receipt and other issue statistics per goods
// and the stock-document ledger behind them, on the stand-in over a small
// set of hand-counted documents.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/AppFiles.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/shell/Dispatcher.h"
#include "client/queries/TfrmQLedger.h"
#include "client/queries/TfrmQReport.h"
#include "client/queries/TfrmSelectItems.h"
#include "client/queries/stock/StockPages.h"
#include "common/IniFile.h"
#include "PageRows.h"
#include "support/StandIn.h"

namespace tovrin::queries {

namespace {

// Goods as the stock pages' base; partners 31 甲 and 32 乙. June 2020, all posted:
//   D51 报损 矿泉水 2 (6); D52 报溢 可乐 1 (4);
//   D53 其它入库 甲 矿泉水 5 (15), 饼干 3 (9); D54 其它入库 甲 矿泉水 1 (3), reversed by D55;
//   D56 其它出库 乙 可乐 4 (16); D57 其它入库 乙 可乐 3 (12).
struct StockDocPagesTest : ::testing::Test {
  static inline std::shared_ptr<server::ServerCore> core;
  ScriptedDialogs dialogs;

  static void SetUpTestSuite() { core = test::NewAccountSet("stockdocs", "库存单据统计", false); }
  void SetUp() override {
    ASSERT_TRUE(test::LogInTo(core, "stockdocs"));
    static bool once = false;
    if (once) return;
    once = true;
    test::FixtureSql(QString::fromUtf8(test::kStockPagesBase) +
                     "INSERT INTO baseWLDW(id, code, fullname, name, par_id, par_jl, sonnum, type) VALUES"
                     " (31, 'W31', '甲', '甲', 0, '0,', 0, 2), (32, 'W32', '乙', '乙', 0, '0,', 0, 2);"
                     "INSERT INTO djindex(id, djType, code, date, wldw_id, dj_state, isred, isredword) VALUES"
                     " (51, 12, 'D51', '2020-06-02', 0, 2, 0, 0), (52, 13, 'D52', '2020-06-03', 0, 2, 0, 0),"
                     " (53, 11, 'D53', '2020-06-04', 31, 2, 0, 0), (54, 11, 'D54', '2020-06-05', 31, 2, 1, 0),"
                     " (55, 11, 'D55', '2020-06-06', 31, 2, 0, 1), (56, 10, 'D56', '2020-06-07', 32, 2, 0, 0),"
                     " (57, 11, 'D57', '2020-06-08', 32, 2, 0, 0);"
                     "INSERT INTO djList(orderid, id, rowno, goodsid, qty, costtotal, IntoStock_id, dj_state) VALUES"
                     " (511, 51, 1, 11, 2, 6, 1, 2), (521, 52, 1, 12, 1, 4, 1, 2), (531, 53, 1, 11, 5, 15, 1, 2),"
                     " (532, 53, 2, 21, 3, 9, 1, 2), (541, 54, 1, 11, 1, 3, 1, 2), (551, 55, 1, 11, -1, -3, 1, 2),"
                     " (561, 56, 1, 12, 4, 16, 1, 2), (571, 57, 1, 12, 3, 12, 1, 2);");
  }
  void TearDown() override {
    test::CloseReportPages();
    test::LogOut();
  }
  static TfrmQReport* Open(int module) {
    if (!OpenModule(module)) return nullptr;
    return test::OpenedPage<TfrmQReport>();
  }
  static std::string Rows(TfrmQPage& page, const QStringList& fields) { return test::PageRows(page, fields); }
};

}  // namespace

// Each page over June: its document kind alone, the top level of the goods
// tree, a "QueryType" only on the other receipts, a partner label only on
// the other receipts and issues.
TEST_F(StockDocPagesTest, EachPageTotalsItsKindPerGoodsClass) {
  struct Case {
    int module;
    const char* title;
    const char* queryType;  // the line sent, empty: none
    const char* kinds;
    const char* partnerLabel;  // null: the page has none
    std::string rows;          // id Qty price total
  };
  const Case cases[] = {
      {30051401, "报损单统计", "", " (12,0) ", nullptr, "1 2 3 6"},
      {30051402, "报溢单统计", "", " (13,0) ", nullptr, "1 1 4 4"},
      // the reversed D54 and its red-word copy cancel: 5 + 3 = 8 at 27
      {30051403, "其它入库单统计", "QueryType=QTRKDTJ\r\n", " (11,0) ", "全部单位", "1 8 3.375 27 | 2 3 3 9"},
      {30051404, "其它出库单统计", "", " (10,0) ", "全部单位", "1 4 4 16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    dialogs.answerTexts({"2020-06-01", "2020-06-30"});
    TfrmQReport* page = Open(c.module);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetPageTitle(), c.title);
    const QString sent = page->SentText();
    if (*c.queryType) EXPECT_TRUE(sent.startsWith(c.queryType)) << sent.toStdString();
    else EXPECT_FALSE(sent.contains("QueryType")) << sent.toStdString();
    EXPECT_TRUE(sent.contains("GoodsStr=;sptype=0;czy_id=1;par_id=0\r\n")) << sent.toStdString();
    EXPECT_TRUE(sent.contains(QString("djStr=%1\r\n").arg(c.kinds))) << sent.toStdString();
    EXPECT_TRUE(sent.contains("filter=;qty=0\r\n")) << sent.toStdString();
    EXPECT_EQ(page->LabelText("lbDate"), "2020-06-01 至 2020-06-30");
    EXPECT_EQ(page->LabelText("lbzy"), "全部职员");
    EXPECT_EQ(page->LabelText("lbck"), "全部仓库");
    EXPECT_EQ(page->LabelText("lbbm"), "全部部门");
    EXPECT_EQ(page->findChild<QWidget*>("lbwldw") != nullptr, c.partnerLabel != nullptr);
    if (c.partnerLabel) EXPECT_EQ(page->LabelText("lbwldw"), c.partnerLabel);
    EXPECT_EQ(Rows(*page, {"id", "Qty", "price", "total"}), c.rows);
    // "数量大于0" travels as its index
    page->cbqty()->SetItemIndex(1);
    EXPECT_TRUE(page->SentText().contains("filter=;qty=1\r\n"));
    EXPECT_EQ(Rows(*page, {"id", "Qty", "price", "total"}), c.rows);
    page->cbqty()->SetItemIndex(0);
    page->ClosePage();
  }
}

// 其它入库单统计 for 甲 only; the ledger of a class row takes the page's list
// with the class and an ";isred=" filter, no "QueryType"; its lines sum to
// the row; 不显示红冲单据 drops the reversed pair; the red filter is kept
// under the ledger's own title, the layout under the title label.
TEST_F(StockDocPagesTest, OtherReceiptsOfAPartnerAndTheirLedger) {
  dialogs.answerTexts({"2020-06-01", "2020-06-30"});
  TfrmQReport* page = Open(30051403);
  ASSERT_NE(page, nullptr);
  page->FilterDialog()->Picker(Dim::Partner)->SetKeyText("31");
  page->FilterDialog()->Picker(Dim::Partner)->SetDisplayText("甲");
  // the other receipts' dialog shows the dates last entered
  dialogs.answer(1);
  ASSERT_TRUE(page->RunQuery(true));
  EXPECT_EQ(page->FilterDialog()->edBeginDate()->Date(), QDate(2020, 6, 1));
  EXPECT_TRUE(page->SentText().contains("wldwStr=;czy_id=1;id=31;issub=1;Other=1\r\n")) << page->SentText().toStdString();
  EXPECT_EQ(page->LabelText("lbwldw"), "甲");
  EXPECT_EQ(Rows(*page, {"id", "Qty", "total"}), "1 5 15 | 2 3 9");

  page->SetFocusedRow(0);
  page->Tool("btnQList")->trigger();
  auto* ledger = test::OpenedPage<TfrmQLedger>();
  ASSERT_NE(ledger, nullptr);
  EXPECT_EQ(ledger->GetPageTitle(), "库存明细账本");
  EXPECT_EQ(ledger->PageTitle(), "其它入库单明细账本");
  EXPECT_EQ(ledger->windowTitle(), "库存明细账本");
  const QString sent = ledger->SentText();
  EXPECT_FALSE(sent.contains("QueryType")) << sent.toStdString();
  for (const char* line : {"filter=;isred=0\r\n", "wldwStr=;czy_id=1;id=31;issub=1;Other=1\r\n",
                           "GoodsStr=;czy_id=1;isSub=1;id=1\r\n", "djStr= (11,0) \r\n", "BeginDate=2020-06-01\r\n"})
    EXPECT_TRUE(sent.contains(line)) << line << "\n" << sent.toStdString();
  EXPECT_EQ(ledger->LabelText("lbsp"), "饮料");
  EXPECT_EQ(ledger->LabelText("lbDate"), "2020-06-01 至 2020-06-30");
  EXPECT_EQ(ledger->LabelText("lbzy"), "全部职员");
  EXPECT_EQ(ledger->LabelText("lbck"), "全部仓库");
  EXPECT_EQ(ledger->LabelText("lbbm"), "全部部门");
  EXPECT_EQ(Rows(*ledger, {"code", "isred", "Qty", "price", "total"}), "D53 0 5 3 15 | D54 1 1 3 3 | D55 1 -1 3 -3");
  EXPECT_EQ(ledger->SumColumn("Qty"), 5);
  EXPECT_EQ(ledger->SumColumn("total"), 15);
  ledger->cbred()->SetItemIndex(1);
  EXPECT_TRUE(ledger->SentText().contains("filter=;isred=1\r\n"));
  EXPECT_EQ(Rows(*ledger, {"code"}), "D53");
  EXPECT_EQ(ConfigIni().readString("库存明细账本", "cbredItemIndex", ""), "1");
  ledger->cbred()->SetItemIndex(0);
  // 刷新数据 repeats its own query
  ledger->Tool("btnRefurbish")->trigger();
  EXPECT_EQ(Rows(*ledger, {"code"}), "D53 | D54 | D55");
}

}  // namespace tovrin::queries
