// The exact parameter text each declared report page sends, for the states
// of its filter dialog and its navigation, and the framework's rules of
// columns, levels and the exit button.
#include <gtest/gtest.h>

#include <QDate>

#include "client/queries/ReportDecl.h"
#include "client/queries/ContractPages.h"
#include "client/queries/SelectionGroups.h"
#include "client/queries/TfrmQReport.h"
#include "client/queries/arap/ArapPages.h"
#include "client/queries/arap/Dealings.h"
#include "client/queries/consign/ConsignPages.h"
#include "client/queries/distribution/DistributionPages.h"
#include "client/queries/loans/LoanPages.h"
#include "client/queries/purchase/PurchaseLists.h"
#include "client/queries/purchase/PurchasePages.h"
#include "client/queries/sales/SalesOrderPages.h"
#include "client/queries/sales/SalesDiscountPages.h"
#include "client/queries/sales/SalesAnalysisPages.h"
#include "client/queries/sales/SalesDetailPages.h"
#include "client/queries/sales/SalesDistributionPages.h"
#include "client/queries/sales/CommissionPages.h"
#include "client/queries/sales/SalesDocPages.h"
#include "client/queries/sales/SalesRankPages.h"
#include "client/queries/sales/SalesStatsPages.h"
#include "client/queries/stock/StockBatches.h"
#include "client/queries/stock/StockJournal.h"
#include "client/queries/stock/StockLimits.h"
#include "client/queries/stock/StockPages.h"
#include "common/Helpers.h"
#include "common/Numbers.h"
#include "ReportParamsFixture.h"

using namespace tovrin;
using namespace tovrin::queries;
using namespace tovrin::queries::fixture;

namespace {
// The pages of the query centres; the pages of other groups have their rows in their own files.
const StatsRows kRows{
    {&PurchaseGoodsStats(), "SPJHTJ", "GoodsStr", "", "", " (5,6,7,37,46,59,0) ", " (59,0) "},
    {&SalesGoodsStats(), "SPXSTJ", "GoodsStr", "", "", " (1,2,3,40,44,60,0) ", " (60,0) "},
    {&PartnerPurchaseStats(), "DWJHTJ", "wldwStr", ";type=0", "", " (5,6,7,37,46,59,0) ", " (59,0) "},
    {&GoodsPurchaseReturnStats(), "SPJHTHTJ", "GoodsStr", "", "", "(5,6,37,46,7)", "(5,6,37,46,7)"},
    {&PartnerPurchaseReturnStats(), "", "wldwStr", ";type=0", "", "(5,6,7)", "(5,6,7)"},
    {&PartnerSalesStats(), "DWXSTJ", "wldwStr", ";type=1", "", " (1,2,3,40,44,60,0) ", " (60,0) "},
    {&GoodsSalesReturnStats(), "SPXSTHTJ", "GoodsStr", "", "", "(1,2,44,40,3)", "(1,2,44,40,3)"},
    {&CustomerSalesReturnStats(), "KHXSTHTJ", "wldwStr", ";type=1", "", "(1,2,44,40,3)", "(1,2,44,40,3)"},
    {&ReceiptStats(), "SPJHTJ", "GoodsStr", "", "", " (5)", " (5)"},
    {&ReceiptReturnStats(), "JHTHDTJ", "GoodsStr", "", "", " (6)", " (6)"},
    {&GiftReceiptStats(), "SPJHTJ", "GoodsStr", "", "", " (59,0) ", " (59,0) "},
    {&GoodsOrderStats(), "", "GoodsStr", "", ";ListType=0;djIsOver=0", " (8,0) ", " (8,0) "},
    {&PartnerOrderStats(), "XSPHB", "wldwStr", ";type=1", ";ListType=1;djIsOver=0", " (8,0) ", " (8,0) "},
    {&EmployeeOrderStats(), "XSPHB", "zyStr", "", ";ListType=2;djIsOver=0", " (8,0) ", " (8,0) "},
    {&GoodsSalesOrderStats(), "XSPHB", "GoodsStr", "", ";ListType=0;djIsOver=0", " (4,0) ", " (4,0) "},
    {&PartnerSalesOrderStats(), "XSPHB", "wldwStr", ";type=1", ";ListType=1;djIsOver=0", " (4,0) ", " (4,0) "},
    {&EmployeeSalesOrderStats(), "XSPHB", "zyStr", "", ";ListType=2;djIsOver=0", " (4,0) ", " (4,0) "},
    {&PurchaseAnalysis(), "XSPHB", "GoodsStr", "", ";ListType=0", " (5,6,0) ", " (6,0) "},
    {&GoodsMonthlyStats(), "SPJHYFX", "GoodsStr", "", ";year=2026", " (5,6,7,37,46,0) ", " (46,0) ", false},
    {&PartnerPurchaseDistribution(), "DWJHFB", "GoodsStr", "", ";agroupid=0", " (5,6,7,37,46,0) ", " (46,0) ", true,
     "wldwStr"},
    {&WarehousePurchaseDistribution(), "CKJHFB", "GoodsStr", ";sptype=0", ";agroupid=0", " (5,6,7,37,46,0) ",
     " (46,0) ", true, "ckStr"},
    {&GoodsMonthlySales(), "SPXSYFX", "GoodsStr", "", ";year=2026", " (1,2,3,40,44,0) ", " (44,0) ", false},
    {&PartnerSalesDistribution(), "DWXSFB", "GoodsStr", "", ";agroupid=0", " (1,2,3,40,44,0) ", " (44,0) ", true,
     "wldwStr", ";totalType="},
    {&WarehouseSalesDistribution(), "CKXSFB", "GoodsStr", ";sptype=0", ";agroupid=0", " (1,2,3,40,44,0) ", " (44,0) ",
     true, "ckStr", ";totalType="},
    // conditions on the page: the operator alone in the other keys, no document types, no dates
    {&PartnerBalances(), "DWYSYF", "wldwStr", "", "", "", "", false},
    {&EmployeeBalances(), "ZYYSYF", "zyStr", "", "", "", "", false},
    // a partner chosen in the dialog narrows the query once (ArapPagesTest); else the level
    {&CustomerDealings(), "", "wldwStr", ";type=1", "", "", ""},
    {&SupplierDealings(), "", "wldwStr", ";type=0", "", "", ""},      // one stock document kind each
    {StockDocumentPages()[0], "", "GoodsStr", ";sptype=0", "", " (12,0) ", " (12,0) "},
    {StockDocumentPages()[1], "", "GoodsStr", ";sptype=0", "", " (13,0) ", " (13,0) "},
    {StockDocumentPages()[2], "QTRKDTJ", "GoodsStr", ";sptype=0", "", " (11,0) ", " (11,0) "},
    {StockDocumentPages()[3], "", "GoodsStr", ";sptype=0", "", " (10,0) ", " (10,0) "},
    {StockDocumentPages()[4], "", "GoodsStr", ";sptype=0", "", " (15,0) ", " (15,0) "},
    {StockDocumentPages()[5], "", "GoodsStr", ";sptype=0", "", " (16,0) ", " (16,0) "},
    {&StockDistributionPage(), "", "GoodsStr", ";sptype=0", "", "", "", false, "ckStr"},
    {&StockMovementPage(), "", "GoodsStr", ";sptype=0", "", " (16,0) ", " (16,0) ", true, "", ";totalType="},
    {&SaleDocStats(), "SPXSTJ", "GoodsStr", "", "", " (1,0) ", " (1,0) "},
    {&SaleReturnDocStats(), "XSTHDTJ", "GoodsStr", "", "", " (2,0) ", " (2,0) "},
    {&GiftIssueDocStats(), "SPXSTJ", "GoodsStr", "", "", " (60,0) ", " (60,0) "},
    {SalesRankingPages()[0], "XSPHB", "GoodsStr", "", ";ListType=0", " (1,2,3,40,44,0) ", " (44,0) "},
    {SalesRankingPages()[1], "XSPHB", "wldwStr", ";type=1", ";ListType=1", " (1,2,3,40,44,0) ", " (44,0) "},
    {SalesRankingPages()[2], "XSPHB", "zyStr", "", ";ListType=2", " (1,2,3,40,44,0) ", " (44,0) "},
    {SalesRankingPages()[3], "XSPHB", "bmStr", "", ";ListType=3", " (1,2,3,40,44,0) ", " (44,0) "},
    {SalesRankingPages()[4], "XSPHB", "ckStr", "", ";ListType=4", " (1,2,3,40,44,0) ", " (44,0) "},
    // the comparison period's dates follow in filter (here none were typed)
    {&GoodsSalesComparison(), "SPXSDBFX", "GoodsStr", "", ";BeginDate_=;EndDate_=", " (1,2,3,40,44,0) ", " (1,2,3,40,44,0) "},
    {&CustomerSalesComparison(), "KHXSDBFX", "wldwStr", "", ";BeginDate_=;EndDate_=", " (1,2,3,40,44,0) ",
     " (1,2,3,40,44,0) "},
    {&SalesAnalysis(), "XSPHB", "GoodsStr", "", ";ListType=0", " (1,2,0) ", " (2,0) "},
    {&OtherDifferencePage(), "", "wldwStr", "", "", " (11,10,0) ", " (11,10,0) "},
    {&WarehouseDistributionPage(), "", "GoodsStr", ";sptype=0", ";agroupid=0", "", "", false, "ckStr"},
};
}  // namespace

TEST(ReportParams, EveryDeclaredPageSendsItsListInOrder) {
  // The pickers' fragments go into their keys in the declared order; the
  // navigation travels in navKey after navPrefix; the filter ends with the
  // page's suffix. Pages without document boxes send their fixed list.
  // per state: the four pickers' fragments in their order, the navigation, the filter
  const char* expected[][6] = {
      {";id=0;issub=1;Other=1", ";id=0;issub=1;Other=1", ";id=0;issub=1;Other=1", ";id=0;issub=1;Other=1", ";par_id=0",
       ";qty=0"},
      {";id=10;issub=1;Other=1", ";id=0;issub=1;Other=1", ";id=2;issub=1;Other=1", ";id=0;issub=1;Other=1", ";par_id=5",
       ";qty=1"},
      {";id=0;issub=1;Other=1", ";id=0;issub=1;Other=1", ";id=0;issub=1;Other=1", ";id=0;issub=1;Other=1", ";isList=1",
       ";qty=2"},
      {";id=0;issub=1;Other=1", ";id=0;issub=1;Other=1", ";id=0;issub=1;Other=1", ";id=0;issub=1;Other=1",
       ";isList=1;par_id=12", ";qty=0"},
      {";id=0;issub=1;Other=1", ";id=0;issub=1;Other=1", ";id=0;issub=1;Other=1", ";id=0;issub=1;Other=1",
       ";allfilter=a%3Bczy_id%3D2%0Ab", ";qty=0"},
  };
  // the pages whose pickers travel as tokens have a test of their own
  size_t plain = 0;
  // (and the pages without a quantity combo, asking only the dates, scoped
  // by a strip picker or building their levels as the collection pages do)
  for (const StatsDecl* s : AllStatsPages())
    plain += s->filter.tokens.empty() && !s->noCombo && !s->dateRange.on() && !s->stripPicker.on() && !s->listTagAppended;
  ASSERT_EQ(plain, RegisteredStatsRows().size());
  for (const StatsRow& p : RegisteredStatsRows()) {
    for (size_t i = 0; i < std::size(kStates); ++i) {
      const State& s = kStates[i];
      SCOPED_TRACE(p.page->title.toStdString() + ": " + s.name);
      const std::vector<int>& boxes = p.page->filter.docTypes;
      const std::vector<int> ticked = s.allBoxes || boxes.empty() ? boxes : std::vector<int>{boxes.back()};
      const ParamList sent = StatsParams(*p.page, Dialog(*p.page, s.keys, ticked), s.nav, s.combo, "1");
      const char* const* e = expected[i];
      auto key = [&](const char* k) {
        if (QLatin1String(k) == QLatin1String(p.navKey)) return k + (u'=' + QLatin1String(p.navPrefix)) + ";czy_id=1" + e[4];
        QString v = k + QStringLiteral("=;czy_id=1");
        if (QLatin1String(k) == QLatin1String(p.memberKey)) return v + ";selectid=(0)" + p.page->group->memberSuffix;
        const std::vector<PickerDecl>& pickers = p.page->filter.pickers;
        // a page whose pickers naming no record send the empty id
        for (size_t at = 0; at < pickers.size(); ++at)
          if (Info(pickers[at].dim).key == QLatin1String(k))
            v += p.page->filter.blankKeys ? QString::fromLatin1(e[at]).replace(";id=0;", ";id=;") : QString::fromLatin1(e[at]);
        for (const auto& [d, fixed] : p.page->filter.fixedFragments)
          if (Info(d).key == QLatin1String(k)) v += fixed;
        return v;
      };
      QStringList lines;
      if (*p.queryType) lines << QStringLiteral("QueryType=") + p.queryType;
      lines << QStringLiteral("filter=") + QString::fromLatin1(e[5]).replace(";qty=", p.comboToken) + p.filterSuffix << key("wldwStr") << key("zyStr") << key("ckStr")
            << key("bmStr") << key("kmStr") << key("GoodsStr")
;
      if (*(s.allBoxes ? p.allBoxes : p.lastBox)) lines << QStringLiteral("djStr=") + (s.allBoxes ? p.allBoxes : p.lastBox);
      if (p.withDates) lines << "BeginDate=2026-11-27" << "EndDate=2026-12-27";
      EXPECT_EQ(sent.text().toStdString(), Lines(lines));
    }
  }
}

// The tree and the ledger lists; the ledger keeps every key of the opener's
// last query but the row's dimension key, its QueryType and filter.
TEST(ReportParams, TreeAndLedgerLists) {
  EXPECT_EQ(TreeParams(PurchaseGoodsStats(), "1").text().toStdString(),
            Lines({"QueryType=SP", "wldwStr=;czy_id=1", "zyStr=;czy_id=1", "ckStr=;czy_id=1", "bmStr=;czy_id=1",
                   "kmStr=;czy_id=1", "GoodsStr=;czy_id=1;TreeView=1"}));
  // a partner page asks for the tree of the partners it queries: suppliers
  // on the purchase side, customers on the sales side (the return page too)
  for (const auto& [page, type] : {std::pair{&PartnerPurchaseReturnStats(), ";type=0"}, {&PartnerSalesStats(), ";type=1"},
                                   {&CustomerSalesReturnStats(), ";type=1"}}) {
    SCOPED_TRACE(page->title.toStdString());
    EXPECT_EQ(TreeParams(*page, "1").value("wldwStr"), type + QStringLiteral(";czy_id=1;TreeView=1"));
  }
  // the warehouse distribution asks for the stock goods' tree after the marker
  EXPECT_EQ(TreeParams(WarehousePurchaseDistribution(), "1").value("GoodsStr"), ";czy_id=1;TreeView=1;sptype=0");
  // the order statistics and the purchase analysis send the tree's kind and its key alone
  for (const auto& [page, lines] :
       {std::pair{&GoodsOrderStats(), QStringList{"QueryType=SP", "GoodsStr=;czy_id=1;TreeView=1"}},
        {&PartnerOrderStats(), QStringList{"QueryType=WLDW", "wldwStr=;type=1;czy_id=1;TreeView=1"}},
        {&EmployeeOrderStats(), QStringList{"QueryType=zy", "zyStr=;czy_id=1;TreeView=1"}},
        {&PurchaseAnalysis(), QStringList{"QueryType=SP", "GoodsStr=;czy_id=1;TreeView=1"}}}) {
    SCOPED_TRACE(page->title.toStdString());
    EXPECT_EQ(TreeParams(*page, "1").text().toStdString(), Lines(lines));
  }
  struct Case {
    const StatsDecl* page;
    const LedgerDecl* ledger;
    int red;
    const char* queryType;
  };
  for (const Case& c : {Case{&PurchaseGoodsStats(), &PurchaseLedger(), 0, "JHMXZB"},
                        Case{&SalesGoodsStats(), &SalesLedger(), 1, "XSMXZB"}}) {
    SCOPED_TRACE(c.ledger->title.toStdString());
    ASSERT_EQ(c.page->ledger, c.ledger);
    const ParamList last = StatsParams(*c.page, Dialog(*c.page, {"10", "0", "0", "0"}, c.page->filter.docTypes),
                                       Level(5), 1, "1");
    const ParamList base = LedgerBase(last.text(), c.page->dim, 11, "1");
    const ParamList sent = LedgerParams(*c.ledger, base, c.red);
    EXPECT_EQ(sent.text().toStdString(),
              Lines({QStringLiteral("QueryType=") + c.queryType, QStringLiteral("filter=;isred=%1").arg(c.red),
                     "wldwStr=;czy_id=1;id=10;issub=1;Other=1", "zyStr=;czy_id=1;id=0;issub=1;Other=1",
                     "ckStr=;czy_id=1;id=0;issub=1;Other=1", "bmStr=;czy_id=1;id=0;issub=1;Other=1", "kmStr=;czy_id=1",
                     "GoodsStr=;czy_id=1;isSub=1;id=11", "djStr=" + last.value("djStr"), "BeginDate=2026-11-27",
                     "EndDate=2026-12-27"}));
  }
}

// A ledger with an opening and running balance: it sends its own dates (a
// ledger without them keeps the opener's), reads the opening balance of the
// row's goods in the opener's warehouse in one statement, and runs the
// balances line by line with four-decimal averages.
TEST(ReportParams, LedgerWithOpeningAndRunningBalance) {
  LedgerDecl ledger = PurchaseLedger();
  ledger.asksDates = true;
  ledger.balance.openingKeys = {"qty", "total"};
  ledger.balance.scope = Dim::Warehouse;
  const StatsDecl& page = PurchaseGoodsStats();
  const ParamList last = StatsParams(page, Dialog(page, {"0", "0", "3", "0"}, page.filter.docTypes), Level(0), 0, "1");
  const ParamList base = LedgerBase(last.text(), Dim::Goods, 11, "1");
  const ParamList sent = LedgerParams(ledger, base, 1, "2026-12-01", "2026-12-20");
  EXPECT_EQ(sent.text().toStdString(),
            Lines({"QueryType=JHMXZB", "filter=;isred=1", "wldwStr=;czy_id=1;id=0;issub=1;Other=1",
                   "zyStr=;czy_id=1;id=0;issub=1;Other=1", "ckStr=;czy_id=1;id=3;issub=1;Other=1",
                   "bmStr=;czy_id=1;id=0;issub=1;Other=1", "kmStr=;czy_id=1", "GoodsStr=;czy_id=1;isSub=1;id=11",
                   "djStr=" + last.value("djStr"), "BeginDate=2026-12-01", "EndDate=2026-12-20"}));
  EXPECT_EQ(LedgerParams(PurchaseLedger(), base, 1, "2026-12-01", "2026-12-20").value("BeginDate"), "2026-11-27");
  EXPECT_EQ(OpeningBalanceSql(ledger.balance, "2026-12-01", ScopeId(base, Dim::Goods), ScopeId(base, ledger.balance.scope))
                .toStdString(),
            "SELECT dbo.fnGetInitStockGoods('qty','2026-12-01',11,3) as qty, "
            "dbo.fnGetInitStockGoods('total','2026-12-01',11,3) as total");
  // a quoted date stays one literal
  EXPECT_TRUE(OpeningBalanceSql(ledger.balance, "x'y", 1, 0).contains("'x''y'"));
  // the warehouse detail: the warehouse documents' types and their quantity before the dates
  const ParamList detail = LedgerParams(WarehouseDetail(), StockLedgerBase({}, 11, 2, "1"), 0, "2026-12-01", "2026-12-20");
  EXPECT_EQ(detail.text().toStdString(),
            Lines({"dj_state=2", "wldwStr=;czy_id=1", "zyStr=;czy_id=1;candel=0", "ckStr=;czy_id=1;id=2;issub=1", "bmStr=;czy_id=1",
                   "kmStr=;czy_id=1", "GoodsStr=;czy_id=1;id=11;issub=1", "djStr=(0,56,57,58)", "filter=;isred=0",
                   "BeginDate=2026-12-01", "EndDate=2026-12-20"}));
  EXPECT_EQ(OpeningBalanceSql(WarehouseDetail().balance, "2026-12-01", 11, 2).toStdString(),
            "SELECT dbo.fnGetInitStockGoods('swckqty','2026-12-01',11,2) as qty");

  // opening 15 at 80; two receipts, a return, then everything out
  const std::vector<std::pair<Money, Money>> moves = {
      {Money::fromDouble(4), Money::fromDouble(24)}, {Money::fromDouble(6), Money::fromDouble(39)},
      {Money::fromDouble(-3), Money::fromDouble(-18)}, {Money::fromDouble(-22), Money::fromDouble(-125)}};
  const std::vector<RunningBalance> b = RunningBalances(Money::fromDouble(15), Money::fromDouble(80), moves);
  struct Want {
    const char *qty, *amount, *price;
  };
  const Want want[] = {{"19.0000", "104.0000", "5.4737"}, {"25.0000", "143.0000", "5.7200"},
                       {"22.0000", "125.0000", "5.6818"}, {"0.0000", "0.0000", ""}};
  ASSERT_EQ(b.size(), 4u);
  for (size_t i = 0; i < b.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(b[i].qty.toString(4).toStdString(), want[i].qty);
    EXPECT_EQ(b[i].amount.toString(4).toStdString(), want[i].amount);
    EXPECT_EQ(b[i].price ? b[i].price->toString(4).toStdString() : std::string(), want[i].price);
  }
}

// The running cost goes with the quantity and the amount; a partner's
// balance splits each line's amount by its sign (a zero movement is a
// decrease of 0) and its opening statement names no goods.
TEST(ReportParams, RunningCostAndAmountSplitBySign) {
  RunningBalance opening{Money::fromDouble(5), Money::fromDouble(50), std::nullopt, Money::fromDouble(30)};
  const std::vector<std::pair<Money, Money>> moves = {{Money::fromDouble(3), Money::fromDouble(36)},
                                                      {Money::fromDouble(-2), Money::fromDouble(-20)},
                                                      {Money(), Money::fromDouble(4)}};
  const std::vector<Money> costs = {Money::fromDouble(18), Money::fromDouble(-12.5), Money()};
  const std::vector<RunningBalance> b = RunningBalances(opening, moves, costs);
  ASSERT_EQ(b.size(), 3u);
  const char* want[][4] = {{"8.0000", "86.0000", "48.0000", "10.7500"},
                           {"6.0000", "66.0000", "35.5000", "11.0000"},
                           {"6.0000", "70.0000", "35.5000", "11.6667"}};
  for (size_t i = 0; i < b.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(b[i].qty.toString(4).toStdString(), want[i][0]);
    EXPECT_EQ(b[i].amount.toString(4).toStdString(), want[i][1]);
    EXPECT_EQ(b[i].cost.toString(4).toStdString(), want[i][2]);
    EXPECT_EQ(b[i].price->toString(4).toStdString(), want[i][3]);
  }
  struct Split {
    double amount;
    const char *up, *down;  // "" none
  };
  for (const Split& c : {Split{12.5, "12.5000", ""}, Split{-3, "", "3.0000"}, Split{0, "", "0.0000"}}) {
    const auto [up, down] = SplitBySign(Money::fromDouble(c.amount));
    EXPECT_EQ(up ? up->toString(4).toStdString() : std::string(), c.up) << c.amount;
    EXPECT_EQ(down ? down->toString(4).toStdString() : std::string(), c.down) << c.amount;
  }
  LedgerBalance partner;
  partner.openingKeys = {"stqty", "sttotal", "stCosttotal"};
  EXPECT_EQ(OpeningBalanceSql(partner, "2026-12-01", 0, 8).toStdString(),
            "SELECT dbo.fnGetInitStockGoods('stqty','2026-12-01',0,8) as qty, "
            "dbo.fnGetInitStockGoods('sttotal','2026-12-01',0,8) as total, "
            "dbo.fnGetInitStockGoods('stCosttotal','2026-12-01',0,8) as Costtotal");
}

// An empty editor sends its key as 0, in a dialog's fragment and in a strip
// picker's key alike; the day after the end date travels in filter.
TEST(ReportParams, EmptyEditorsSendZeroAndTheDayAfterTheEnd) {
  for (const char* key : {"", " ", "0"}) {
    EXPECT_EQ(PickerFragment(key).toStdString(), ";id=0;issub=1;Other=1") << '"' << key << '"';
    EXPECT_EQ(KeyOrZero(key).toStdString(), "0");
  }
  StatsDecl page = StatsHead("页", 1, kStatsFeatures, "P", "Q", Dim::Goods);
  page.pageConditions = true;
  page.stripPicker = {"eddw", "单位全名", Dim::Partner};
  FilterResult none;
  EXPECT_EQ(StatsParams(page, none, Level(0), 0, "1").value("wldwStr").toStdString(), ";czy_id=1;id=0;issub=1");
  none.keys[int(Dim::Partner)] = "8";
  EXPECT_EQ(StatsParams(page, none, Level(0), 0, "1").value("wldwStr").toStdString(), ";czy_id=1;id=8;issub=1");
  page.pageConditions = false;
  page.noCombo = true;
  page.filter.dayAfterEndToken = ";Date=";
  struct Day {
    const char *end, *filter;
  };
  for (const Day& d : {Day{"2011-12-31", ";Date=2012-01-01"}, Day{"2024-02-28", ";Date=2024-02-29"}}) {
    FilterResult f = InitialFilter();
    f.end = d.end;
    EXPECT_EQ(StatsParams(page, f, Level(0), 0, "1").value("filter").toStdString(), d.filter);
  }
  EXPECT_EQ(DayAfter("").toStdString(), "");
}

// The order state of the order statistics follows the list type (未完成订单 with 数量大于0).
TEST(ReportParams, SecondComboFollowsThePageSuffix) {
  const StatsDecl& page = PartnerOrderStats();
  const ParamList sent = StatsParams(page, Dialog(page, {"0", "0", "0", "0"}, {}), Level(0), 1, "1", 2);
  EXPECT_EQ(sent.value("filter"), ";qty=1;ListType=1;djIsOver=2");
  EXPECT_EQ(page.choice.items.value(2), "未完成订单");
  // these pages keep the rows above 0; the template those not 0
  for (const StatsDecl* p : {&page, &GoodsMonthlyStats(), &PurchaseAnalysis()}) EXPECT_EQ(ComboItems(*p).value(1), "数量大于0");
  EXPECT_EQ(ComboItems(PurchaseGoodsStats()).value(1), "数量不等于0");
}

TEST(ReportParams, DialogRefusesReversedDatesAndNoBoxAndInitialFragments) {
  const FilterDecl& f = PurchaseGoodsStats().filter;
  const QDate a(2026, 12, 1), b(2026, 12, 2);
  EXPECT_EQ(DatesRefusal(f, b, a), QStringLiteral("开始日期不能大于结束日期！"));
  EXPECT_EQ(DatesRefusal(f, a, b), QString());
  EXPECT_EQ(DocBoxRefusal(f, {}), QStringLiteral("至少选择一种单据！"));
  EXPECT_EQ(DocBoxRefusal(f, {5}), QString());
  const FilterResult initial = InitialFilter();
  EXPECT_EQ(initial.fragment(Dim::Department), ";Other=1");
  EXPECT_EQ(initial.fragment(Dim::Partner), "");
  // a key typed with list separators stays one value
  EXPECT_EQ(PickerFragment("3;id=9"), ";id=3%3Bid%3D9;issub=1;Other=1");
}

TEST(ReportParams, ColumnCaptionsMaskCostFiguresAndSumNoPrices) {
  struct Case {
    const char* caption;
    const char* field;
    const char* shown;
    bool notCost = false;
  };
  const Case cases[] = {
      {"[%SUM%M%]进货入库金额", "rkTotal", "[%SUM%M%Cost%]进货入库金额"},
      {"[%SUM%M%]进货入库金额", "rkTotal", "[%SUM%M%]进货入库金额", true},
      {"[%SUM%M%Cost%]进货退货金额", "thTotal", "[%SUM%M%Cost%]进货退货金额", true},
      {"[%SUM%M%Cost%]入库金额", "costtotal", "[%SUM%M%Cost%]入库金额"},
      {"[%SUM%P%]单价", "price", "[%P%]单价"},
      {"[%SUM%P%]成本价", "costprice", "[%P%Cost%]成本价"},
      {"[%SUM%Q%]进货数量", "Qty", "[%SUM%Q%]进货数量"},
      {"编号", "code", "编号"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FrameworkCaption(c.caption, c.field, !c.notCost), QString::fromUtf8(c.shown)) << c.caption;
}

TEST(ReportParams, LevelsGoUpByTheClassPathWhicheverWayItIsStored) {
  struct Case {
    const char* parJl;
    qint64 id;
    const char* parent;
  };
  for (const Case& c : {Case{"0,1,", 7, "1"}, Case{"0,1,7,", 7, "1"}, Case{"0,", 1, "0"}, Case{"0,1,", 1, "0"},
                        Case{"", 3, ""}}) {
    QString path = LevelPath(c.parJl, c.id);
    EXPECT_EQ(PathLevelUp(path), QString::fromLatin1(c.parent)) << c.parJl << " " << c.id;
  }
  Navigation top, below = Level(4);
  EXPECT_EQ(ExitCaption(top), "退出(&C)");
  EXPECT_EQ(ExitCaption(below), "返回(&C)");
}

// Each exit rule over the same page states: up (true) or close. Rows of a
// level share their parent, so the rules part only on a quick find's
// matches (parents of their own) and where the rows name no parent.
TEST(ReportParams, ExitRulesGoUpOrClose) {
  using R = ExitRule;
  const Navigation top, below = Level(4), list = List(0);
  const ExitRows none, level{3, 4, 4}, topRows{3, 0, 0}, foundBelow{2, 7, 0}, foundFocused{2, 0, 7};
  struct Case {
    const char* what;
    Navigation nav;
    ExitRows rows;
    bool result, focused, classLevel;  // ResultRow, FocusedRow, ClassLevel
  };
  const Case cases[] = {
      {"a level with rows", below, level, true, true, true},
      {"an empty level", below, none, false, false, false},
      {"the top level", top, topRows, false, false, false},
      {"list mode", list, level, false, false, false},
      {"matches at the top, the current one below", top, foundBelow, true, false, false},
      {"matches at the top, the focused one below", top, foundFocused, false, true, false},
      {"rows of no parent below the top", below, topRows, false, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExitGoesUp(R::ResultRow, c.nav, c.rows), c.result) << c.what;
    EXPECT_EQ(ExitGoesUp(R::FocusedRow, c.nav, c.rows), c.focused) << c.what;
    EXPECT_EQ(ExitGoesUp(R::ClassLevel, c.nav, c.rows), c.classLevel) << c.what;
  }
}

// The exit rule each page declares, as its description gives it.
TEST(ReportParams, PagesDeclareTheirExitRule) {
  using R = ExitRule;
  const std::vector<const StatsDecl*>& docs = StockDocumentPages();  // 报损, 报溢, 其它入库, 其它出库, 同价调拨, 变价调拨
  const struct {
    const QString& title;
    ExitRule declared, rule;
  } cases[] = {
      {PurchaseGoodsStats().title, PurchaseGoodsStats().exit, R::ResultRow},
      {PartnerPurchaseStats().title, PartnerPurchaseStats().exit, R::ResultRow},
      {SalesGoodsStats().title, SalesGoodsStats().exit, R::ClassLevel},
      {docs[0]->title, docs[0]->exit, R::ResultRow},
      {docs[1]->title, docs[1]->exit, R::FocusedRow},
      {docs[2]->title, docs[2]->exit, R::FocusedRow},
      {docs[3]->title, docs[3]->exit, R::FocusedRow},
      {docs[4]->title, docs[4]->exit, R::FocusedRow},
      {docs[5]->title, docs[5]->exit, R::FocusedRow},
      {StockStatusPage().title, StockStatusPage().exit, R::FocusedRow},
      {VirtualStockPage().title, VirtualStockPage().exit, R::ResultRow},
      {ConsignInStock().title, ConsignInStock().exit, R::FocusedRow},
      {ConsignInPeriod().title, ConsignInPeriod().exit, R::ClassLevel},
      {ConsignInSuppliers().title, ConsignInSuppliers().exit, R::FocusedRow},
      {ConsignOutPeriod().title, ConsignOutPeriod().exit, R::ClassLevel},
      {BorrowedGoodsPage().title, BorrowedGoodsPage().exit, R::FocusedRow},
      {ProcessorStockPage().title, ProcessorStockPage().exit, R::FocusedRow},
      {MaterialIssuePage().title, MaterialIssuePage().exit, R::FocusedRow},
      {DistributedGoodsStats().title, DistributedGoodsStats().exit, R::ClassLevel},
  };
  for (const auto& c : cases) EXPECT_EQ(c.declared, c.rule) << c.title.toStdString();
}

// How each page's query shows, as its description gives it (the template:
// the progress window over an emptied grid).
TEST(ReportParams, PagesDeclareHowTheirQueryShows) {
  const std::vector<const StatsDecl*>& adjust = AdjustmentAndAssemblyPages();  // 成本调价单统计, 商品拆装单统计
  const struct {
    const QString& title;
    QueryLoad declared, load;
  } cases[] = {
      {PurchaseGoodsStats().title, PurchaseGoodsStats().load, kProgressEmptied},
      {PartnerPurchaseDistribution().title, PartnerPurchaseDistribution().load, kQuietKeepingRows},
      {WarehousePurchaseDistribution().title, WarehousePurchaseDistribution().load, kQuietKeepingRows},
      {PartnerSalesDistribution().title, PartnerSalesDistribution().load, kQuietKeepingRows},
      {WarehouseSalesDistribution().title, WarehouseSalesDistribution().load, kQuietKeepingRows},
      {UpperAlarmPage().title, UpperAlarmPage().load, kQuietKeepingRows},
      {LowerAlarmPage().title, LowerAlarmPage().load, kQuietKeepingRows},
      {adjust[0]->title, adjust[0]->load, kQuietKeepingRows},
      {adjust[0]->ledger->title, adjust[0]->ledger->load, kProgressEmptied},
      {adjust[1]->title, adjust[1]->load, kProgressEmptied},
      {adjust[1]->ledger->title, adjust[1]->ledger->load, kProgressKeepingRows},
      {OtherDifferencePage().title, OtherDifferencePage().load, kQuietKeepingRows},
      {JournalPage().title, JournalPage().load, kQuietKeepingRows},
      {OrderLineQuery().title, OrderLineQuery().load, kQuietEmptied},
      {SalesCostTable().title, SalesCostTable().load, kQuietKeepingRows},
      {StockStatusPage().title, StockStatusPage().load, kQuietEmptied},
      {VirtualStockPage().title, VirtualStockPage().load, kProgressKeepingRows},
      {BookDifferencePage().title, BookDifferencePage().load, kQuietKeepingRows},
      {WarehouseBalancePage().title, WarehouseBalancePage().load, kQuietKeepingRows},
      {WarehouseDistributionPage().title, WarehouseDistributionPage().load, kQuietKeepingRows},
      {StockDistributionPage().title, StockDistributionPage().load, kQuietKeepingRows},
      {OtherReceiptAnalysisPage().title, OtherReceiptAnalysisPage().load, kQuietKeepingRows},
      {RegionRanking().title, RegionRanking().load, kQuietKeepingRows},
      {InvoiceQuery().title, InvoiceQuery().load, kProgressEmptied},
      {DocumentInvoicingQuery().title, DocumentInvoicingQuery().load, kQuietKeepingRows},
      {LineInvoicingQuery().title, LineInvoicingQuery().load, kQuietKeepingRows},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.declared.progress, c.load.progress) << c.title.toStdString();
    EXPECT_EQ(c.declared.emptiesGrid, c.load.emptiesGrid) << c.title.toStdString();
  }
}

TEST(ReportParams, MemberBandPagesSendTheirGroupAndMembers) {
  const StatsDecl& page = PartnerPurchaseDistribution();
  const FilterResult f = Dialog(page, {"0", "0", "0"}, page.filter.docTypes);
  const std::vector<GroupMember> ticked = {{12, "甲"}, {0, "无"}, {15, "乙"}};
  const ParamList sent = StatsParams(page, f, Navigation{}, 0, "1", 0, MemberChoice{7, MemberListText(ticked)});
  EXPECT_EQ(sent.value("wldwStr").toStdString(), ";czy_id=1;selectid=(12,15,0);isSub=1");
  EXPECT_EQ(sent.value("filter").toStdString(), ";qty=0;agroupid=7");
  EXPECT_EQ(MemberListText({}).toStdString(), "(0)");
  // saving: the refusals, and the members in one text after the DELETE
  const GroupDecl& g = *page.group;
  struct Case {
    int count;
    const char* refusal;
  };
  for (const Case& c : {Case{0, "请选择要查看的单位"}, Case{1, ""}, Case{30, ""}, Case{31, "最多只能选择30个单位"}})
    EXPECT_EQ(SaveRefusal(g, c.count).toStdString(), c.refusal) << c.count;
  EXPECT_EQ(SaveRefusal(*WarehousePurchaseDistribution().group, 31).toStdString(), "最多只能选择30个仓库");
  // the goods group of the other-receipt analysis says the warehouse group's texts and belongs to every operator
  const GroupDecl& goods = OtherReceiptGoodsGroup();
  EXPECT_EQ(SaveRefusal(goods, 0).toStdString(), "请选择要查看的仓库");
  EXPECT_EQ(SaveRefusal(goods, 31).toStdString(), "最多只能选择30个仓库");
  EXPECT_EQ(SaveErrorPrefix(goods).toStdString(), "保存选择仓库出错：");
  EXPECT_EQ(GroupsSql(goods, "3").toStdString(), "SELECT * FROM baseKuCunChaXun AS a where mokuaileixing = 11 and itype = 0");
  EXPECT_EQ(MembersSql(goods, "3", 7).toStdString(),
            "SELECT * FROM baseKuCunChaXun AS a WHERE mokuaileixing = 11 and a.itype = 1 and a.groupid = 7");
  EXPECT_EQ(GroupsSql(*WarehouseDistributionPage().group, "3").toStdString(),
            "SELECT * FROM baseKuCunChaXun AS a where mokuaileixing = 9 and itype = 0 and czy_id = 3");
  EXPECT_EQ(SaveMembersSql(g, "1", 7, {{12, "甲'乙"}}).toStdString(),
            " DELETE FROM baseKuCunChaXun WHERE mokuaileixing = 1 AND GROUPid = 7"
            " Insert into baseKuCunChaXun(mokuaileixing,czy_id,itype,groupid, ckid, ckName)  values(1,1,1,7,12,'甲''乙')");
  // the remembered group: its 1-based position, else (0, no number, beyond the list) the first group
  struct Pick {
    int count;
    const char* remembered;
    int index;
  };
  for (const Pick& p : {Pick{2, "2", 1}, Pick{2, "1", 0}, Pick{2, "0", 0}, Pick{2, "3", 0}, Pick{2, "x", 0}, Pick{0, "1", -1}})
    EXPECT_EQ(GroupIndex(p.count, RememberedPosition(QString::fromLatin1(p.remembered))), p.index) << p.remembered;
}

// The exchange statistics: the two warehouses travel in ckStr as their own
// tokens (out first), never as its fragment; the labels read "全部仓库" for
// a warehouse not chosen. The ledger keeps them.
TEST(ReportParams, ExchangePageSendsBothWarehousesInTheirTokens) {
  const StatsDecl& page = ExchangeStats();
  struct Case {
    QStringList keys;  // partner, employee, in-warehouse, out-warehouse, department
    const char* ckStr;
    const char* inLabel;
  };
  for (const Case& c : {Case{{"0", "0", "0", "0", "0"}, ";czy_id=1;cukuck=0;rukuck=0", "全部仓库"},
                        Case{{"8", "0", "2", "", "0"}, ";czy_id=1;cukuck=0;rukuck=2", "名"}}) {
    const FilterResult f = Dialog(page, c.keys, {});
    const ParamList sent = StatsParams(page, f, Level(0), 0, "1");
    EXPECT_EQ(sent.value("ckStr").toStdString(), c.ckStr);
    EXPECT_EQ(sent.value("djStr").toStdString(), " (7,0) ");
    EXPECT_EQ(sent.value("QueryType").toStdString(), "JHHHDTJ");
    EXPECT_EQ(PickerLabelText(page.filter, f, 2).toStdString(), c.inLabel);
    EXPECT_EQ(PickerLabelText(page.filter, f, 3).toStdString(), "全部仓库");
    EXPECT_EQ(PickerLabel(page.filter.pickers[3], page.filter).first.toStdString(), "lbckck");
    const ParamList ledger = LedgerParams(ExchangeLedger(), LedgerBase(sent.text(), Dim::Goods, 11, "1"), 1);
    EXPECT_EQ(ledger.value("ckStr"), sent.value("ckStr"));
    EXPECT_EQ(ledger.value("QueryType").toStdString(), "JHHHMXZB");
    EXPECT_EQ(ledger.value("filter").toStdString(), ";isred=1");
  }
}

// The list pages: the exact text for a dialog state; the two detail pages
// send the same list; an area joins the partner fragment even without a partner.
TEST(ReportParams, ListPagesSendTheirLists) {
  auto sent = [](const ListDecl& page, const QStringList& keys, int combo) {
    return ListParams(page, ListDialog(page, keys, page.filter.docTypes), combo, "1").text().toStdString();
  };
  const std::string dims = "zyStr=;czy_id=1;id=0;issub=1;Other=1\r\nckStr=;czy_id=1;id=0;issub=1;Other=1\r\n"
                           "bmStr=;czy_id=1;id=0;issub=1;Other=1\r\nkmStr=;czy_id=1\r\n";
  const std::string dates = "\r\nBeginDate=2026-11-27\r\nEndDate=2026-12-27";
  // goods 31 and partner 8, 无发生不显示: no QueryType, no dates
  EXPECT_EQ(sent(PriceFluctuation(), {"31", "8"}, 1),
            "filter=;qty=1\r\nwldwStr=;czy_id=1;id=8;issub=1;Other=1\r\nzyStr=;czy_id=1\r\nckStr=;czy_id=1\r\n"
            "bmStr=;czy_id=1;Other=1\r\nkmStr=;czy_id=1\r\nGoodsStr=;czy_id=1;id=31;issub=1;Other=1\r\ndjStr=(0)");
  EXPECT_EQ(PriceFluctuation().combo.start, 1);
  const std::string details = "QueryType=SPJHMXHZB\r\nfilter=;isred=0\r\nwldwStr=;czy_id=1;id=8;issub=1;Other=1;dqid=3\r\n" +
                              dims + "GoodsStr=;czy_id=1;id=0;issub=1;Other=1\r\ndjStr= (5,6,7,37,46,0) " + dates;
  EXPECT_EQ(sent(GoodsPurchaseDetails(), {"0", "8", "0", "0", "0", "3"}, 0), details);
  EXPECT_EQ(sent(PartnerPurchaseDetails(), {"0", "8", "0", "0", "0", "3"}, 0), details);
  EXPECT_TRUE(sent(PartnerPurchaseDetails(), {"0", "0", "0", "0", "0", "3"}, 1)
                  .starts_with("QueryType=SPJHMXHZB\r\nfilter=;isred=1\r\nwldwStr=;czy_id=1;id=0;issub=1;Other=1;dqid=3\r\n"));
  EXPECT_EQ(sent(GoodsPurchaseDetails(), {"0", "0", "0", "0", "0", "0"}, 0).find("dqid"), std::string::npos);
  // the order lines: the state always sent, zyStr without ";candel=0"
  EXPECT_EQ(sent(OrderLineQuery(), {"0", "0", "0", "0", "0"}, 0),
            "QueryType=JHDDMXCX\r\nfilter=;dingdianzhuangtai=0\r\nwldwStr=;czy_id=1;id=0;issub=1;Other=1\r\n" + dims +
                "GoodsStr=;czy_id=1;id=0;issub=1;Other=1\r\ndjStr= (8,0) " + dates);
  EXPECT_EQ(OrderLineQuery().combo.start, 1);
  // the batch tracking: the goods, the batch number and the line comment
  // (escaped) in filter after the red filter; the other scopes all
  EXPECT_EQ(ListParams(BatchTrackingPage(),
                       [] {
                         FilterResult f = ConfirmFilter(BatchTrackingPage().filter, std::nullopt, {"21"}, {"饼干"}, {},
                                                        "2026-11-27", "2026-12-27");
                         f.texts = QStringList{"B1", "a;b"};
                         return f;
                       }(),
                       1, "1")
                .text()
                .toStdString(),
            "filter=;isred=1;ph=B1;RowComment=" + escapeValue("a;b").toStdString() + "\r\n" + "wldwStr=;czy_id=1;id=0;issub=1;Other=1\r\n" +
                dims + "GoodsStr=;czy_id=1;id=21;issub=1;Other=1" + dates);
  // the batch list: no filter, no types, no dates; the opener's warehouse and goods
  EXPECT_EQ(ListParams(BatchListPage(), BatchListConditions(2, 0), 0, "1").text().toStdString(),
            "wldwStr=;czy_id=1\r\nzyStr=;czy_id=1;candel=0\r\nckStr=;czy_id=1;id=2;issub=1\r\nbmStr=;czy_id=1\r\n"
            "kmStr=;czy_id=1\r\nGoodsStr=;czy_id=1;id=0;issub=1");
  // the tracking dialog wants a goods, a batch number or a comment
  const FilterDecl& track = BatchTrackingPage().filter;
  EXPECT_EQ(ConditionRefusal(track, {"0"}, {"", " "}).toStdString(), "至少选择一个条件");
  EXPECT_TRUE(ConditionRefusal(track, {"21"}, {"", ""}).isEmpty());
  EXPECT_TRUE(ConditionRefusal(track, {""}, {"", "临期"}).isEmpty());
  // the journal: both combos in filter, the fixed department and the 26 types
  const ListDecl& journal = JournalPage();
  const FilterResult jf = ConfirmFilter(journal.filter, std::nullopt, {"8", "0", "0", "11"}, {"甲", "", "", "矿泉水"}, {},
                                        "2026-11-27", "2026-12-27");
  EXPECT_EQ(ListParams(journal, jf, 0, "1", 2).text().toStdString(),
            "QueryType=CKLSZ\r\nfilter=;isred=0;istype=2\r\nwldwStr=;czy_id=1;id=8;issub=1;Other=1\r\n"
            "zyStr=;czy_id=1;id=0;issub=1;Other=1\r\nckStr=;czy_id=1;id=0;issub=1;Other=1\r\nbmStr=;czy_id=1;Other=1\r\n"
            "kmStr=;czy_id=1\r\nGoodsStr=;czy_id=1;id=11;issub=1;Other=1\r\n"
            "djStr= (5,6,7,1,2,3,12,13,10,11,15,16,9,45,48,43,47,35,36,38,39,53,54,55,59,60,0) " + dates);
  EXPECT_EQ(PrintCutoffParams(journal, jf).text().toStdString(), "Name=流水账打印截止日期\r\nDefValue=2026-12-27");
  // the other-receipt analysis: the group first, then the red and counting choices
  const ListDecl& analysis = OtherReceiptAnalysisPage();
  const FilterResult af = ConfirmFilter(analysis.filter, std::nullopt, {"0", "0", "0", "0"}, {"", "", "", ""}, {},
                                        "2026-11-27", "2026-12-27");
  EXPECT_EQ(ListParams(analysis, af, 1, "1", 1, 7).value("filter").toStdString(), ";agroupid=7;isred=1;totalType=1");
  EXPECT_EQ(ListParams(analysis, af, 1, "1", 1, 7).value("djStr").toStdString(), " (11,0) ");
  // thirteen list pages are checked in this file, the others in the files that register them
  EXPECT_EQ(AllListPages().size(), 13u + CoveredListPages().size());
}

// The discount statistics: the dialog's choice picks the list sent in
// filter, the procedure, the title and the rows (any index past the last:
// employees). The partner key starts with "czy_id=" (no ";"), every other
// selection key with ";czy_id=", and a picker narrows only to a chosen record.
TEST(ReportParams, DiscountStatsSendTheChosenList) {
  const ListDecl& page = SalesDiscountStats();
  struct Case {
    int state;
    QStringList keys;  // eddw4, edzy4, edbm4
    const char* proc;
    const char* title;
    ColumnSet rows;
    const char* partner;
    const char* employee;
    const char* department;
  };
  const Case cases[] = {
      {0, {"8", "0", ""}, "PX_Get_DWXSYHTJB", "单位销售优惠统计表", ColumnSet::Partner, ";id=8;issub=1", ";Other=1", ";Other=1"},
      {1, {"", "", "3"}, "PX_Get_BMXSYHTJB", "部门销售优惠统计表", ColumnSet::Department, ";Other=1", ";Other=1",
       ";id=3;issub=1"},
      {2, {"-1", "5", "0"}, "PX_Get_ZYXSYHTJB", "职员销售优惠统计表", ColumnSet::Employee, ";Other=1", ";id=5;issub=1",
       ";Other=1"},
      {7, {"0", "0", "0"}, "PX_Get_ZYXSYHTJB", "职员销售优惠统计表", ColumnSet::Employee, ";Other=1", ";Other=1", ";Other=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    FilterResult f = ConfirmFilter(page.filter, std::nullopt, c.keys, QStringList(3, QStringLiteral("名")), {},
                                   "2026-11-27", "2026-12-27");
    f.state = c.state;
    EXPECT_EQ(ListParams(page, f, f.state, "1").text().toStdString(),
              "QueryType=XSYHTJ\r\nfilter=;listType=" + std::to_string(c.state) + "\r\nwldwStr=czy_id=1" + c.partner +
                  "\r\nzyStr=;czy_id=1" + c.employee + "\r\nckStr=;czy_id=1\r\nbmStr=;czy_id=1" + c.department +
                  "\r\nkmStr=;czy_id=1\r\nGoodsStr=;czy_id=1\r\ndjStr=(1,2,44,40,3)\r\nBeginDate=2026-11-27\r\n"
                  "EndDate=2026-12-27");
    const ListDecl::View& v = ViewOf(page, c.state);
    EXPECT_EQ(v.proc.toStdString(), c.proc);
    EXPECT_EQ(v.title.toStdString(), c.title);
    ASSERT_EQ(v.grid.size(), 5u);
    EXPECT_EQ(v.grid[1].set, c.rows);
    EXPECT_EQ(v.grid[4].column.field.toStdString(), "youhuihoutotal");
  }
  EXPECT_EQ(page.filter.states.items.size(), 3);
}

// The derived prices: the quotient in the price decimals, never negative;
// a zero quantity (or, where asked, a zero amount) keeps the server's value.
TEST(ReportParams, DerivedPrices) {
  const int kept = Decimals().PriceDot;
  Decimals().PriceDot = 6;  // the default mask "0.000000"
  const DerivedPrice rule{"Price", "Total", {"qty"}};
  DerivedPrice always = rule;
  always.whenAmount = false;
  struct Case {
    const DerivedPrice* rule;
    double amount, qty;
    const char* price;  // empty: kept
  };
  const Case cases[] = {{&rule, 10, 3, "3.333333"}, {&rule, -50, -2, "25"},   {&rule, -58.5, 5, "11.7"},
                        {&rule, 10, 0, ""},         {&rule, 0, 4, ""},        {&always, 0, 4, "0"}};
  for (const Case& c : cases) {
    const std::optional<double> p = DerivePrice(*c.rule, Money::fromDouble(c.amount), Money::fromDouble(c.qty));
    EXPECT_EQ(p ? QString::number(*p, 'g', 12).toStdString() : std::string(), c.price) << c.amount << " / " << c.qty;
  }
  Decimals().PriceDot = kept;
}

// The sales list pages and the ledgers they open: the summaries (both
// titles one request, the region after the partner), the cost table and
// its lines (the table's own list with the document in filter), 单品分析
// (no QueryType, the year in filter, no dates) and the discount ledger.
TEST(ReportParams, SalesListsAndTheirLedgers) {
  auto confirmed = [](const ListDecl& page, const QStringList& keys, const std::vector<int>& ticked) {
    return ConfirmFilter(page.filter, std::nullopt, keys, QStringList(keys.size(), QStringLiteral("名")), ticked,
                         "2026-11-27", "2026-12-27");
  };
  const std::string dims = "zyStr=;czy_id=1;id=0;issub=1;Other=1\r\nckStr=;czy_id=1;id=0;issub=1;Other=1\r\n"
                           "bmStr=;czy_id=1;id=0;issub=1;Other=1\r\nkmStr=;czy_id=1\r\n";
  const std::string dates = "\r\nBeginDate=2026-11-27\r\nEndDate=2026-12-27";
  for (const ListDecl* page : {&GoodsSalesDetails(), &PartnerSalesDetails()}) {
    SCOPED_TRACE(page->title.toStdString());
    const FilterResult f = confirmed(*page, {"0", "8", "0", "0", "3", "0"}, page->filter.docTypes);
    EXPECT_EQ(ListParams(*page, f, 1, "1").text().toStdString(),
              "QueryType=SPXSMXHZB\r\nfilter=;qty=1\r\nwldwStr=;czy_id=1;id=8;issub=1;Other=1;dqid=3\r\n" + dims +
                  "GoodsStr=;czy_id=1;id=0;issub=1;Other=1\r\ndjStr= (1,2,3,40,44,0) " + dates);
  }
  // the 介绍人 columns follow option 2037 on both; the partner page has no document notes
  for (const ListDecl* page : {&GoodsSalesDetails(), &PartnerSalesDetails()}) {
    int introducer = 0, notes = 0;
    for (const LedgerItem& item : page->grid) {
      introducer += item.column.shownByOption == kOptionIntroducer;
      notes += item.column.field == QLatin1String("summery") || item.column.field == QLatin1String("comment");
    }
    EXPECT_EQ(introducer, 2);
    EXPECT_EQ(notes, page == &GoodsSalesDetails() ? 2 : 0);
  }
  const FilterResult cost = confirmed(SalesCostTable(), {"5", "0", "0", "0", "0"}, {});
  const ParamList table = ListParams(SalesCostTable(), cost, 1, "1");
  EXPECT_EQ(table.text().toStdString(), "QueryType=SPXSCBB\r\nfilter=;isred=1\r\nwldwStr=;czy_id=1;id=0;issub=1;Other=1\r\n" +
                                            dims + "GoodsStr=;czy_id=1;id=5;issub=1;Other=1\r\ndjStr= (1,2,3,40,44,0) " + dates);
  ParamList lines = table;
  lines.setValue("QueryType", "CBMXB");
  lines.setValue("filter", ";bill_id=23;isred=0");
  EXPECT_EQ(LedgerParams(SalesCostLines(), table, 0, {}, {}, 23).text().toStdString(), lines.text().toStdString());

  FilterResult single = confirmed(SingleGoodsAnalysis(), {"21", "0", "0", "0", "0"}, {DocCode::XSD});
  single.year = 2020;
  EXPECT_EQ(ListParams(SingleGoodsAnalysis(), single, 0, "1").text().toStdString(),
            "filter=;year=2020\r\nwldwStr=;czy_id=1;id=0;issub=1;Other=1\r\n" + dims +
                "GoodsStr=;czy_id=1;id=21;issub=1;Other=1\r\ndjStr= (1,0) ");
  for (const auto& [key, refusal] : {std::pair{"21", ""}, {"0", "请选择商品全名"}, {"", "请选择商品全名"}, {"abc", "请选择商品全名"}})
    EXPECT_EQ(RequiredPickerRefusal(SingleGoodsAnalysis().filter, {key, "0", "0", "0", "0"}).toStdString(), refusal) << key;
  EXPECT_EQ(RequiredPickerRefusal(SalesCostTable().filter, {"0", "0", "0", "0", "0"}), QString());

  // the discount ledger of an employee row
  FilterResult discount = confirmed(SalesDiscountStats(), {"0", "0", "0"}, {});
  discount.state = 2;
  const ParamList base = LedgerBase(ListParams(SalesDiscountStats(), discount, 2, "1").text(), Dim::Employee, 5, "1");
  const ParamList sent = LedgerParams(SalesDiscountLedger(), base, 1);
  EXPECT_EQ(sent.value("QueryType"), "XSYHMXZB");
  EXPECT_EQ(sent.value("filter"), ";isred=1");
  EXPECT_EQ(sent.value("zyStr"), ";czy_id=1;isSub=1;id=5");
  EXPECT_EQ(sent.value("wldwStr"), "czy_id=1;Other=1");  // the statistics' partner key, kept as sent
  EXPECT_EQ(ViewOf(SalesDiscountStats(), 2).ledgerTitle, "职员优惠明细账本");
  EXPECT_EQ(SalesDiscountStats().features, FeaturesFromHalves(0x0502000F, 0));
}

// The chart's lines: rounded to the money decimals, no separators or trailing zeros.
TEST(ReportParams, ChartLinesOfTheMonths) {
  EXPECT_EQ(NameValueLines({"1月", "2月", "3月", "4月"}, {1234.5, 0, 1234567.891, -0.004}),
            QStringList({"1月=1234.5", "2月=0", "3月=1234567.89", "4月=0"}));
}

// The pages without a quantity combo or with tokens and the region ranking:
// the exact lists, the comparison period, the floating flag.
TEST(ReportParams, SalesRankingsComparisonsAndCommissions) {
  const Navigation top;
  auto dialog = [](const StatsDecl& page, const QStringList& keys) {
    return ConfirmFilter(page.filter, page.dim, keys, QStringList(keys.size(), QStringLiteral("名")), page.filter.docTypes,
                         QStringLiteral("2026-11-01"), QStringLiteral("2026-11-30"));
  };
  // the exchange statistics: both warehouses in ckStr, nothing chosen (an empty picker is 0)
  const FilterResult ex = ConfirmFilter(SaleExchangeDocStats().filter, Dim::Goods, {"0", "0", "", "", "0"}, QStringList(5, "名"), {},
                     "2026-11-01", "2026-11-30");
  EXPECT_EQ(StatsParams(SaleExchangeDocStats(), ex, top, 0, "1").value("ckStr").toStdString(), ";czy_id=1;cukuck=0;rukuck=0");
  // the comparison: the second period only in filter
  FilterResult cmp = dialog(GoodsSalesComparison(), {"0", "0", "0", "0"});
  cmp.begin_ = "2025-11-01";
  cmp.end_ = "2025-11-30";
  const ParamList c = StatsParams(GoodsSalesComparison(), cmp, top, 1, "1");
  EXPECT_EQ(c.value("filter").toStdString(), ";qty=1;BeginDate_=2025-11-01;EndDate_=2025-11-30");
  EXPECT_EQ(c.value("BeginDate").toStdString(), "2026-11-01");
  EXPECT_EQ(c.value("djStr").toStdString(), " (1,2,3,40,44,0) ");
  // the commission statistics: no quantity combo; mode and floating flag; the employee tree key
  for (const auto& [page, on, filter] : {std::tuple{&GoodsCommissionStats(), false, ";ListType=0;fudongticheng=0"},
                                         std::tuple{&EmployeeCommissionStats(), true, ";ListType=1;fudongticheng=1"}}) {
    SCOPED_TRACE(page->title.toStdString());
    Navigation list;
    list.listMode = true;
    list.listTag = 4;
    const ParamList p = StatsParams(*page, dialog(*page, {"0", "10"}), list, 0, "1", 0, {}, on);
    EXPECT_EQ(p.text().toStdString(),
              Lines({"QueryType=TCTJ", QString("filter=") + filter, "wldwStr=;czy_id=1;id=10;issub=1;Other=1",
                     "zyStr=;czy_id=1;isList=1;par_id=4", "ckStr=;czy_id=1;id=0;issub=1;Other=1", "bmStr=;czy_id=1;Other=1",
                     "kmStr=;czy_id=1", "GoodsStr=;czy_id=1;id=0;issub=1;Other=1", "djStr= (1,2,3,40,44,21,0) ",
                     "BeginDate=2026-11-01", "EndDate=2026-11-30"}));
    // its tree: the employees' kind and key alone
    EXPECT_EQ(TreeParams(*page, "1").text().toStdString(), Lines({"QueryType=zy", "zyStr=;czy_id=1;TreeView=1"}));
  }
  // the goods commission query drills with the goods' key replacing GoodsStr of what it sent
  const ParamList sent(Lines({"QueryType=SPXSTCCX", "filter=;ListType=0;fudongticheng=1", "zyStr=;czy_id=1;isSub=1;id=2",
                              "GoodsStr=;czy_id=1;id=0;issub=1;Other=1"}).c_str());
  const ParamList detail = LedgerParams(CommissionDetail(false), LedgerBase(sent.text(), Dim::Goods, 11, "1"), 0);
  EXPECT_EQ(detail.text().toStdString(), Lines({"QueryType=SPXSTCMX", "filter=;ListType=0;fudongticheng=1",
                                                "zyStr=;czy_id=1;isSub=1;id=2", "GoodsStr=;czy_id=1;isSub=1;id=11"}));
  // the region ranking: its list and its ledger's partner key with the region
  FilterResult region = ConfirmFilter(RegionRanking().filter, std::nullopt, {"0", "10", "0", "0", "0"}, QStringList(5, "名"),
                                      {DocCode::WTJSD}, "2026-11-01", "2026-11-30");
  const ParamList r = ListParams(RegionRanking(), region, 2, "1");
  EXPECT_EQ(r.value("filter").toStdString(), ";qty=2;ListType=5");
  EXPECT_EQ(r.value("djStr").toStdString(), " (44,0) ");
  EXPECT_EQ(RowLedgerBase(RegionRanking(), r.text(), region, "7", "1").value("wldwStr").toStdString(),
            ";czy_id=1;id=10;issub=1;dqid=7");
}

// The sales and stock report pages open in their own order: asked first and
// shown on OK, or shown first and closed when the dialog is cancelled.
TEST(ReportParams, SalesAndStockPagesOpenInTheirOrder) {
  constexpr ReportOrder Q = ReportOrder::QueryFirst, S = ReportOrder::ShowFirst;
  const std::pair<int, ReportOrder> modules[] = {
      {300401, S},   {300402, Q},   {300403, Q},   {300404, Q},   {300405, Q},   {30040701, Q}, {30040702, Q},
      {300410, S},   {300411, S},   {300412, Q},   {300417, Q},   {300424, S},   {30041801, S}, {30041802, S},
      {30041803, S}, {30041804, S}, {300422, Q},   {300423, Q},   {300419, Q},   {30040601, Q}, {30040602, Q},
      {30040603, Q}, {30040604, Q}, {30040605, Q}, {30040606, Q}, {30042001, Q}, {30042002, Q}, {30042003, Q},
      {400702, Q},   {400703, Q},   {3026, Q},     {300421, S},   {300425, S},   {300501, S},   {300502, S},
      {300507, S},   {300508, Q},   {300509, Q},   {300510, Q},   {30051401, Q}, {30051402, Q}, {30051403, Q},
      {30051404, Q}, {30051405, Q}, {30051406, Q}, {300504, Q}};
  for (const auto& [module, order] : modules) {
    const std::optional<ModuleInfo> m = RegisteredModule(module);
    ASSERT_TRUE(m.has_value()) << module;
    EXPECT_EQ(int(m->order), int(order)) << module;
  }
}

// The rankings, the order statistics, the commission statistics and the
// statistical analysis ask for their tree with its kind and key alone; the
// customer pages' key carries ";type=1".
TEST(ReportParams, SalesTreesAskWithTheirKeyAlone) {
  const std::vector<const StatsDecl*>& ranks = SalesRankingPages();
  const std::pair<const StatsDecl*, std::vector<QString>> cases[] = {
      {ranks[0], {"QueryType=SP", "GoodsStr=;czy_id=1;TreeView=1"}},
      {ranks[1], {"QueryType=WLDW", "wldwStr=;type=1;czy_id=1;TreeView=1"}},
      {ranks[2], {"QueryType=zy", "zyStr=;czy_id=1;TreeView=1"}},
      {ranks[3], {"QueryType=bm", "bmStr=;czy_id=1;TreeView=1"}},
      {ranks[4], {"QueryType=ck", "ckStr=;czy_id=1;TreeView=1"}},
      {&GoodsSalesOrderStats(), {"QueryType=SP", "GoodsStr=;czy_id=1;TreeView=1"}},
      {&PartnerSalesOrderStats(), {"QueryType=WLDW", "wldwStr=;type=1;czy_id=1;TreeView=1"}},
      {&EmployeeSalesOrderStats(), {"QueryType=zy", "zyStr=;czy_id=1;TreeView=1"}},
      {&SalesAnalysis(), {"QueryType=SP", "GoodsStr=;czy_id=1;TreeView=1"}},
  };
  for (const auto& [page, lines] : cases) {
    SCOPED_TRACE(page->title.toStdString());
    EXPECT_EQ(TreeParams(*page, "1").text().toStdString(), Lines(QStringList(lines.begin(), lines.end())));
    EXPECT_EQ(page->listRefusal.toStdString(), "只能对一类进行列表！");
  }
  // the stock-document pages' and the warehouse sales distribution's goods tree of the stock goods
  EXPECT_EQ(TreeParams(*StockDocumentPages()[4], "1").value("GoodsStr").toStdString(), ";czy_id=1;sptype=0;TreeView=1");
  EXPECT_EQ(TreeParams(WarehouseSalesDistribution(), "1").value("GoodsStr").toStdString(), ";czy_id=1;TreeView=1;sptype=0");
  EXPECT_EQ(TreeParams(StockDistributionPage(), "1").value("GoodsStr").toStdString(), ";czy_id=1;sptype=0;TreeView=1");
}

// The cost-adjustment and the assembly statistics: the list of a class sends
// the list token and then the class's list; the cost adjustments ask for
// the stock goods (";sptype=0" before the operator in the list, after it in
// the tree); the movement table's tree the same.
TEST(ReportParams, AdjustmentAndAssemblyLevelsAndTrees) {
  const StatsDecl& cost = *AdjustmentAndAssemblyPages()[0];
  const StatsDecl& assembly = *AdjustmentAndAssemblyPages()[1];
  EXPECT_EQ(StatsParams(cost, Dialog(cost, {"0", "0", "0"}, {}), Level(0), 0, "1").text().toStdString(),
            Lines({"filter=;qty=0", "wldwStr=;czy_id=1", "zyStr=;czy_id=1;id=0;issub=1;Other=1",
                   "ckStr=;czy_id=1;id=0;issub=1;Other=1", "bmStr=;czy_id=1;id=0;issub=1;Other=1", "kmStr=;czy_id=1",
                   "GoodsStr=;sptype=0;czy_id=1;par_id=0", "djStr= (14,0) ", "BeginDate=2026-11-27",
                   "EndDate=2026-12-27"}));
  const struct {
    const StatsDecl* page;
    Navigation nav;
    const char* goods;
  } cases[] = {
      {&cost, Level(5), ";sptype=0;czy_id=1;par_id=5"},
      {&cost, List(0), ";sptype=0;czy_id=1;isList=1"},
      {&cost, List(12), ";sptype=0;czy_id=1;isList=1;isList=1;par_id=12"},
      {&cost, Find("shui"), ";sptype=0;czy_id=1;allfilter=shui"},
      {&assembly, Level(5), ";czy_id=1;par_id=5"},
      {&assembly, List(12), ";czy_id=1;isList=1;isList=1;par_id=12"},
      {&assembly, Find("shui"), ";czy_id=1;allfilter=shui"},
  };
  for (const auto& c : cases) {
    const ParamList sent = StatsParams(*c.page, Dialog(*c.page, {"0", "0", "0"}, {}), c.nav, 1, "1");
    EXPECT_EQ(sent.value("GoodsStr").toStdString(), c.goods) << c.page->title.toStdString();
    EXPECT_EQ(sent.value("filter").toStdString(), ";qty=1");
  }
  EXPECT_EQ(TreeParams(cost, "1").text().toStdString(),
            Lines({"QueryType=SP", "wldwStr=;czy_id=1", "zyStr=;czy_id=1", "ckStr=;czy_id=1", "bmStr=;czy_id=1",
                   "kmStr=;czy_id=1", "GoodsStr=;czy_id=1;sptype=0;TreeView=1"}));
  EXPECT_EQ(TreeParams(assembly, "1").value("GoodsStr").toStdString(), ";czy_id=1;TreeView=1");
  EXPECT_EQ(TreeParams(StockMovementPage(), "1").value("GoodsStr").toStdString(), ";czy_id=1;sptype=0;TreeView=1");
}

// The purchase pages: queried first and freed unseen when the dialog is
// cancelled, or shown first and closed.
TEST(ReportParams, PurchasePagesOpenInTheirOrder) {
  constexpr ReportOrder Q = ReportOrder::QueryFirst, S = ReportOrder::ShowFirst;
  const std::pair<int, ReportOrder> modules[] = {
      {300301, S}, {300302, S}, {300303, S}, {300304, S}, {300305, Q}, {300306, Q}, {300307, S}, {300308, Q},
      {300309, Q}, {300310, S}, {300311, S}, {300314, Q}, {300316, S}, {30031301, Q}, {30031302, Q}, {30031303, Q},
      {30031304, Q}, {30031501, Q}, {30031502, Q}, {30031503, Q}, {3025, Q}};
  for (const auto& [module, order] : modules) {
    const std::optional<ModuleInfo> m = RegisteredModule(module);
    ASSERT_TRUE(m.has_value()) << module;
    EXPECT_EQ(int(m->order), int(order)) << module;
  }
}
