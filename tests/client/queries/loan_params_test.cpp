// What the borrowing, lending and outsourced-processing pages send: their
// rows of the parameter-text table, the pages scoped by the partner of the
// strip, the ledgers they open and the finished-goods list; and their
// column tags.
#include <gtest/gtest.h>

#include "ReportParamsFixture.h"
#include "client/queries/loans/LoanPages.h"
#include "platform/grid/CaptionTags.h"

using namespace tovrin;
using namespace tovrin::queries;
using namespace tovrin::queries::fixture;

namespace {

const StatsRows kLoanRows{
    {LoanDocumentPages()[0], "JCDTJ", "GoodsStr", ";sptype=0", "", " (38,0) ", " (38,0) "},
    {LoanDocumentPages()[1], "JCHHDTJ", "GoodsStr", ";sptype=0", "", " (39,0) ", " (39,0) "},
    {LoanDocumentPages()[2], "JZXSDTJ", "GoodsStr", ";sptype=0", "", " (40,0) ", " (40,0) "},
    {LoanDocumentPages()[3], "", "GoodsStr", ";sptype=0", "", " (35,0) ", " (35,0) "},
    {LoanDocumentPages()[4], "", "GoodsStr", ";sptype=0", "", " (36,0) ", " (36,0) "},
    {LoanDocumentPages()[5], "JZJHDTJ", "GoodsStr", ";sptype=0", "", " (37,0) ", " (37,0) "},
    {&MaterialIssuePage(), "WWLLCX", "GoodsStr", ";sptype=0", "", " (53,54,0) ", " (53,54,0) "},
};
const CoverListPages kLoanLists{&FinishedGoodsPage()};

const std::string kOthers = "zyStr=;czy_id=1\r\nckStr=;czy_id=1\r\nbmStr=;czy_id=1\r\nkmStr=;czy_id=1\r\n";

}  // namespace

// The partner of the strip scopes the holdings pages (the empty id when none);
// they send no dates and no document types; the lent-out page no QueryType.
TEST(LoanParams, HoldingsPagesSendThePartnerOfTheStrip) {
  struct Case {
    const StatsDecl* page;
    const char* partner;
    Navigation nav;
    int combo;
    std::string expected;
  } const cases[] = {
      {&BorrowedGoodsPage(), "0", Level(0), 0,
       "QueryType=JJSPCX\r\nfilter=;qty=0\r\nwldwStr=;czy_id=1;id=;issub=1\r\n" + kOthers +
           "GoodsStr=;sptype=0;czy_id=1;par_id=0"},
      {&LentGoodsPage(), "8", Level(5), 1,
       "filter=;qty=1\r\nwldwStr=;czy_id=1;id=8;issub=1\r\n" + kOthers + "GoodsStr=;sptype=0;czy_id=1;par_id=5"},
      // the processor page sends the goods and the processor alone
      {&ProcessorStockPage(), "", Find("布"), 2,
       "QueryType=WWKCCX\r\nfilter=;qty=2\r\nGoodsStr=;sptype=0;czy_id=1;allfilter=" + escapeValue("布").toStdString() +
           "\r\nwldwStr=;czy_id=1;id=;issub=1"},
      {&ProcessorStockPage(), "22", Level(3), 1,
       "QueryType=WWKCCX\r\nfilter=;qty=1\r\nGoodsStr=;sptype=0;czy_id=1;par_id=3\r\nwldwStr=;czy_id=1;id=22;issub=1"},
  };
  for (const Case& c : cases) {
    FilterResult strip;
    strip.keys[int(Dim::Partner)] = c.partner;
    EXPECT_EQ(StatsParams(*c.page, strip, c.nav, c.combo, "1").text().toStdString(), c.expected) << c.page->title.toStdString();
  }
}

// A holdings page's ledger lists its half's three types with the strip's
// partner and every department; a statistics page's ledger keeps the
// page's one type and conditions with the dialog's partner. Both ask their
// dates and send no QueryType; a partner naming no record sends the empty id.
TEST(LoanParams, LoanLedgersKeepTheirOpenersConditions) {
  const std::string others = "zyStr=;czy_id=1\r\nckStr=;czy_id=1\r\nbmStr=;czy_id=1;Other=1\r\nkmStr=;czy_id=1\r\n";
  struct Case {
    const StatsDecl* page;
    FilterResult conditions;
    std::string expected;
  };
  FilterResult strip;
  strip.keys[int(Dim::Partner)] = "8";
  const StatsDecl& returns = *LoanDocumentPages()[4];  // 借进还出单统计: dialog page 1
  const StatsDecl& issues = MaterialIssuePage();
  const Case cases[] = {
      {&BorrowedGoodsPage(), strip,
       "filter=;isred=1\r\nwldwStr=;czy_id=1;isSub=1;id=8\r\n" + others +
           "GoodsStr=;czy_id=1;isSub=1;id=11\r\ndjStr=(35,36,37)\r\nBeginDate=2026-12-01\r\nEndDate=2026-12-31"},
      {&ProcessorStockPage(), FilterResult{},
       "QueryType=WWKCMX\r\nfilter=;isred=1\r\nGoodsStr=;czy_id=1;isSub=1;id=11\r\nwldwStr=;czy_id=1;isSub=1;id=\r\n"
       "djStr=(53,54,55)\r\nBeginDate=2026-12-01\r\nEndDate=2026-12-31"},
      {&returns, Dialog(returns, {"8", "0", "0", "0"}, {}),
       "filter=;isred=1\r\nwldwStr=;czy_id=1;isSub=1;id=8\r\nzyStr=;czy_id=1;id=;issub=1;Other=1\r\n"
       "ckStr=;czy_id=1;id=;issub=1;Other=1\r\nbmStr=;czy_id=1;id=;issub=1;Other=1\r\nkmStr=;czy_id=1\r\n"
       "GoodsStr=;czy_id=1;isSub=1;id=11\r\ndjStr= (36,0) \r\nBeginDate=2026-12-01\r\nEndDate=2026-12-31"},
      {&issues, Dialog(issues, {"0"}, {}),
       "QueryType=WWLLMXZB\r\nfilter=;isred=1\r\nwldwStr=;czy_id=1;isSub=1;id=\r\nzyStr=;czy_id=1\r\nckStr=;czy_id=1\r\n"
       "bmStr=;czy_id=1;Other=1\r\nkmStr=;czy_id=1\r\nGoodsStr=;czy_id=1;isSub=1;id=11\r\ndjStr=(53,54)\r\n"
       "BeginDate=2026-12-01\r\nEndDate=2026-12-31"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page->title.toStdString());
    const ParamList last = StatsParams(*c.page, c.conditions, Level(0), 1, "1");
    const ParamList sent = LedgerParams(*c.page->ledger, DrillBase(*c.page, last.text(), c.conditions, 11, "1"), 1,
                                        "2026-12-01", "2026-12-31");
    EXPECT_EQ(sent.text().toStdString(), c.expected);
  }
  EXPECT_EQ(LentGoodsPage().ledger->docList.toStdString(), "(38,39,40)");
  EXPECT_EQ(returns.filter.pickers.front().name.toStdString(), "eddw1");
  // the conversions' dialog page has no warehouse
  for (const StatsDecl* p : LoanDocumentPages())
    EXPECT_EQ(std::any_of(p->filter.pickers.begin(), p->filter.pickers.end(),
                          [](const PickerDecl& k) { return k.dim == Dim::Warehouse; }),
              p->filter.fixedDocList != " (37,0) " && p->filter.fixedDocList != " (40,0) ")
        << p->title.toStdString();
}

// The processor ledger reads the processor's opening quantity and amount
// of the goods; the issue ledger has no opening balance.
TEST(LoanParams, ProcessorLedgersAndTheFinishedGoodsList) {
  const LedgerDecl& stock = *ProcessorStockPage().ledger;
  EXPECT_EQ(OpeningBalanceSql(stock.balance, "2026-12-01", 11, 22).toStdString(),
            "SELECT dbo.fnGetInitStockGoods('wwqty','2026-12-01',11,22) as qty, "
            "dbo.fnGetInitStockGoods('wwtotal','2026-12-01',11,22) as total");
  EXPECT_EQ(stock.queryType.toStdString(), "WWKCMX");
  EXPECT_EQ(stock.docList.toStdString(), "(53,54,55)");
  EXPECT_FALSE(MaterialIssuePage().ledger->balance.on());
  EXPECT_EQ(MaterialIssuePage().ledger->docList.toStdString(), "(53,54)");
  const ListDecl& finished = FinishedGoodsPage();
  const FilterResult f = ConfirmFilter(finished.filter, std::nullopt, {"21", "22"}, {"衬衫", "加工厂"}, {}, "2026-11-27",
                                       "2026-12-27");
  EXPECT_EQ(ListParams(finished, f, 1, "1").text().toStdString(),
            "QueryType=WWWGCX\r\nfilter=;isred=1\r\nwldwStr=;czy_id=1;id=22;issub=1;Other=1\r\nzyStr=;czy_id=1\r\n"
            "ckStr=;czy_id=1\r\nbmStr=;czy_id=1;Other=1\r\nkmStr=;czy_id=1\r\nGoodsStr=;czy_id=1;id=21;issub=1;Other=1\r\n"
            "djStr= (55,0) \r\nBeginDate=2026-11-27\r\nEndDate=2026-12-27");
}

// No price column sums in the footer, and no tag is empty ("[%P%%Cost%]").
TEST(LoanParams, PriceColumnsCarryNoSumsAndNoEmptyTags) {
  std::vector<ColumnDecl> columns;
  auto ledger = [&columns](const LedgerDecl* l) {
    if (l)
      for (const LedgerItem& i : l->grid) columns.push_back(i.column);
  };
  std::vector<const StatsDecl*> pages = LoanDocumentPages();
  for (const StatsDecl* p : {&LentGoodsPage(), &BorrowedGoodsPage(), &ProcessorStockPage(), &MaterialIssuePage()})
    pages.push_back(p);
  for (const StatsDecl* p : pages) {
    columns.insert(columns.end(), p->columns.begin(), p->columns.end());
    ledger(p->ledger);
  }
  for (const LedgerItem& i : FinishedGoodsPage().grid) columns.push_back(i.column);
  int prices = 0;
  for (const ColumnDecl& c : columns) {
    const CaptionTags tags = ParseCaptionTags(c.caption);
    EXPECT_FALSE(c.caption.contains("%%")) << c.caption.toStdString();
    if (tags.number != NumberKind::Price) continue;
    ++prices;
    EXPECT_EQ(tags.footer, FooterKind::None) << c.caption.toStdString();
  }
  EXPECT_GT(prices, 0);
}
