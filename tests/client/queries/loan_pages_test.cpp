// The borrowing, lending and outsourced-processing pages against the
// in-process stand-in over the books of support/LoanBooks.h: opened from
// the menu, queried, drilled into their ledgers and printed.
#include <gtest/gtest.h>

#include <QAction>

#include "PageRows.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/duMain.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/shell/Dispatcher.h"
#include "client/queries/TfrmQLedger.h"
#include "client/queries/TfrmQList.h"
#include "client/queries/TfrmQReport.h"
#include "client/queries/loans/LoanPages.h"
#include "platform/data/DataSet.h"
#include "support/LoanBooks.h"
#include "support/StandIn.h"

namespace tovrin::queries {

namespace {

struct LoanPagesTest : ::testing::Test {
  static inline std::shared_ptr<server::ServerCore> core;
  ScriptedDialogs dialogs;

  static void SetUpTestSuite() { core = test::NewAccountSet("loanpages", "借进借出", false); }
  void SetUp() override {
    ASSERT_TRUE(test::LogInTo(core, "loanpages"));
    Sys().DefaultBeginDate = QStringLiteral("2026-01-01");
    Sys().DefaultEndDate = QStringLiteral("2026-01-31");
    static bool once = false;
    if (once) return;
    once = true;
    test::FixtureSql(QString::fromUtf8(test::kLoanBooks));
  }
  void TearDown() override {
    test::CloseReportPages();
    test::LogOut();
  }
  static std::string Rows(TfrmQPage& page, const QStringList& fields) { return test::PageRows(page, fields); }
  // Opens a statistics page from the menu (its dialog, when it has one, answered OK).
  TfrmQReport* open(const StatsDecl& decl) {
    if (!decl.pageConditions) dialogs.answer(1);
    EXPECT_TRUE(OpenModule(decl.module)) << decl.title.toStdString();
    auto* page = test::OpenedPage<TfrmQReport>();
    EXPECT_TRUE(page && page->GetPageTitle() == decl.title);
    return page;
  }
  // Goes down into the focused class and opens the ledger of the first goods over January.
  TfrmQLedger* ledgerOfFirstGoods(TfrmQReport& page) {
    page.SetFocusedRow(0);
    page.btnDownLevelClick();
    page.SetFocusedRow(0);
    dialogs.answerTexts({"2026-01-01", "2026-01-31"});
    return page.btnQListClick();
  }
  // The print detail holds the rows shown.
  static int PrintedRows(TfrmQPage& page) {
    DataSet detail;
    page.BuildPrintDetail(detail);
    return detail.recordCount();
  }
};

}  // namespace

// What was borrowed is held per class and goods; its ledger shows the loan,
// the return and the conversion; a partner who lent nothing shows nothing.
TEST_F(LoanPagesTest, BorrowedGoodsAndTheirLedger) {
  TfrmQReport* page = open(BorrowedGoodsPage());
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->StripPicker(), nullptr);
  EXPECT_EQ(page->StripPicker()->Text(), "全部单位");
  EXPECT_EQ(Rows(*page, {"id", "qty", "Total", "Price"}), "1 1 6 6");
  EXPECT_EQ(PrintedRows(*page), 1);
  TfrmQLedger* ledger = ledgerOfFirstGoods(*page);
  ASSERT_NE(ledger, nullptr);
  EXPECT_EQ(ledger->GetPageTitle(), "商品借进明细账本");
  EXPECT_EQ(ledger->LabelText("lbsp"), "布料");
  EXPECT_EQ(ledger->LabelText("lbwldw"), "全部单位");
  EXPECT_EQ(ledger->LabelText("lbbm"), "全部部门");  // the page has no department: every one
  EXPECT_EQ(Rows(*ledger, {"code", "dj_Caption", "Qty", "Qty_"}), "D1 借进单 10 0 | D2 借进还出单 0 -4 | D3 借转进货单 0 -5");
  EXPECT_TRUE(ledger->Tool("btnPrint")->isVisible());
  EXPECT_EQ(PrintedRows(*ledger), 3);
  page->StripPicker()->SetKeyText("21");
  page->StripPicker()->SetDisplayText("借方乙");
  page->Tool("btnRefurbish")->trigger();
  EXPECT_EQ(page->RowCount(), 0);
  EXPECT_TRUE(page->SentText().contains("wldwStr=;czy_id=1;id=21;issub=1"));
}

// One document type per statistics page; the ledger keeps that type.
TEST_F(LoanPagesTest, DocumentStatisticsAndTheLedgerOfTheirType) {
  struct Case {
    const StatsDecl* page;
    const char* rows;
    const char* ledger;
  } const cases[] = {
      {LoanDocumentPages()[0], "1 20 10 0.5", "D4 20 0"},   // 借出单统计: 纽扣
      {LoanDocumentPages()[4], "1 4 24 6", "D2 0 -4"},      // 借进还出单统计: 布料
      {LoanDocumentPages()[5], "1 5 35 7", "D3 0 -5"},      // 借转进货单统计
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page->title.toStdString());
    test::CloseReportPages();
    TfrmQReport* page = open(*c.page);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Rows(*page, {"id", "Qty", "total", "price"}), c.rows);
    EXPECT_EQ(page->LabelText("lbwldw"), "全部单位");
    TfrmQLedger* ledger = ledgerOfFirstGoods(*page);
    ASSERT_NE(ledger, nullptr);
    EXPECT_EQ(Rows(*ledger, {"code", "Qty", "Qty_"}), c.ledger);
    EXPECT_EQ(ledger->LabelText("lbwldw"), "全部单位");
  }
}

// At the processor: what it holds, and the ledger running on from what it
// held before the dates (1 = 5) to what it holds (3 = 15).
TEST_F(LoanPagesTest, ProcessorStockAndItsRunningBalance) {
  TfrmQReport* page = open(ProcessorStockPage());
  ASSERT_NE(page, nullptr);
  page->StripPicker()->SetKeyText("22");
  page->StripPicker()->SetDisplayText("加工厂");
  page->Tool("btnRefurbish")->trigger();
  EXPECT_EQ(Rows(*page, {"id", "qty", "Total", "Price"}), "1 3 15 5");
  TfrmQLedger* ledger = ledgerOfFirstGoods(*page);
  // a goods row shows its quantity in its units, a class row none
  EXPECT_EQ(Rows(*page, {"id", "qty", "fzqty"}), "11 3 3米");
  ASSERT_NE(ledger, nullptr);
  EXPECT_EQ(ledger->GetPageTitle(), "委外库存明细账本");
  EXPECT_EQ(ledger->LabelText("lbwldw"), "加工厂");
  EXPECT_EQ(ledger->LabelText("lbQty"), "1");
  EXPECT_EQ(ledger->LabelText("lbye"), "5");
  EXPECT_EQ(Rows(*ledger, {"code", "rkqty", "ckqty", "Qty", "costprice", "total"}), "D5 8 0 9 5 45 | D6 0 6 3 5 15");
  EXPECT_EQ(PrintedRows(*ledger), 2);
}

// The materials issued per class and their ledger; the finished goods with
// the fee and the value they came in at, the unit price derived.
TEST_F(LoanPagesTest, MaterialsIssuedAndGoodsFinished) {
  TfrmQReport* page = open(MaterialIssuePage());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Rows(*page, {"id", "qty", "Total", "Price", "fzqty"}), "1 8 40 5 ");
  EXPECT_EQ(page->LabelText("lbDate"), "2026-01-01 至 2026-01-31");
  TfrmQLedger* ledger = ledgerOfFirstGoods(*page);
  ASSERT_NE(ledger, nullptr);
  EXPECT_EQ(Rows(*ledger, {"code", "Qty", "Qty_", "price", "total"}), "D5 8 0 5 40");
  EXPECT_EQ(Rows(*page, {"id", "qty", "fzqty"}), "11 8 1匹3米");
  dialogs.answer(1);
  ASSERT_TRUE(OpenModule(FinishedGoodsPage().module));
  auto* finished = test::OpenedPage<TfrmQList>();
  ASSERT_NE(finished, nullptr);
  EXPECT_EQ(finished->GetPageTitle(), "委外完工商品查询");
  EXPECT_EQ(Rows(*finished, {"code", "sp_spqm", "dw_dwqm", "qty", "Price", "Total", "yfTotal", "costPrice", "costTotal"}),
            "D6 衬衫 加工厂 3 10 30 9 13 39");
  EXPECT_EQ(PrintedRows(*finished), 1);
}

}  // namespace tovrin::queries
