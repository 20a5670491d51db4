// The exact parameter text of every consignment page and of the ledgers it
// opens, the opening balance statements, and the figures the pages derive.
#include <gtest/gtest.h>

#include "client/queries/consign/ConsignPages.h"
#include "common/Money.h"
#include "ReportParamsFixture.h"

using namespace tovrin;
using namespace tovrin::queries;
using namespace tovrin::queries::fixture;

namespace {

// The partner pages in the table of every page (the states of kStates); the
// other pages, scoped by the strip's partner or asking no combo, below.
const StatsRows kRows{
    {&ConsignInSuppliers(), "STGYSCX", "wldwStr", "", "", "", "", false, "", ";total="},
    {&ConsignOutCustomers(), "WTKHCX", "wldwStr", "", "", "", "", false, "", ";total="},
};
const CoverListPages kLists{&ConsignInGoodsSuppliers(), &ConsignOutGoodsCustomers(), &ConsignOutDeliveryLines()};

const char* const kDates = "BeginDate=2026-11-27\r\nEndDate=2026-12-27";

// The strip's partner key in the conditions a page without dialog sends.
FilterResult StripKey(const char* key) {
  FilterResult f;
  f.keys[int(Dim::Partner)] = QString::fromLatin1(key);
  return f;
}

}  // namespace

TEST(ConsignmentParams, EveryPageSendsItsList) {
  struct Row {
    const char* name;
    ParamList sent;
    std::string expected;
  };
  const std::string others = "zyStr=;czy_id=1\r\nckStr=;czy_id=1\r\nbmStr=;czy_id=1\r\nkmStr=;czy_id=1\r\n";
  const std::string dialogOthers = "zyStr=;czy_id=1\r\nckStr=;czy_id=1\r\nbmStr=;czy_id=1;Other=1\r\nkmStr=;czy_id=1\r\n";
  const Row rows[] = {
      // an empty partner field sends the empty id, as an empty dialog editor does
      {"受托库存查询, no partner", StatsParams(ConsignInStock(), StripKey(""), Level(0), 1, "1"),
       "QueryType=STKCCX\r\nfilter=;qty=1\r\nwldwStr=;czy_id=1;id=;issub=1\r\n" + others +
           "GoodsStr=;sptype=0;czy_id=1;par_id=0"},
      {"委托库存查询, partner 8 inside class 5", StatsParams(ConsignOutStock(), StripKey("8"), Level(5), 2, "1"),
       "QueryType=WTKCCX\r\nfilter=;qty=2\r\nwldwStr=;czy_id=1;id=8;issub=1\r\n" + others +
           "GoodsStr=;sptype=0;czy_id=1;par_id=5"},
      {"受托结算查询, partner 10", StatsParams(ConsignInPeriod(), Dialog(ConsignInPeriod(), {"10"}, {}), Level(0), 0, "1"),
       "QueryType=STJSCX\r\nwldwStr=;czy_id=1;id=10;issub=1;Other=1\r\n" + dialogOthers +
           "GoodsStr=;sptype=0;czy_id=1;par_id=0\r\ndjStr= (45,46,48,50,0) \r\n" + kDates},
      // the day after the end date travels in filter
      {"委托结算查询, no partner, whole list", StatsParams(ConsignOutPeriod(), Dialog(ConsignOutPeriod(), {""}, {}), List(0), 0, "1"),
       "QueryType=WTJSCX\r\nFilter=;Date=2026-12-28\r\nwldwStr=;czy_id=1;id=;issub=1;Other=1\r\n" + dialogOthers +
           "GoodsStr=;sptype=0;czy_id=1;isList=1\r\ndjStr= (43,44,47,49,0) \r\n" + kDates},
      {"受托供应商查询", StatsParams(ConsignInSuppliers(), FilterResult{}, Level(3), 1, "1"),
       "QueryType=STGYSCX\r\nfilter=;total=1\r\nwldwStr=;czy_id=1;par_id=3\r\n" + others + "GoodsStr=;czy_id=1"},
      {"受托供应商商品查询, goods 21 and partner 8",
       ListParams(ConsignInGoodsSuppliers(), ListDialog(ConsignInGoodsSuppliers(), {"21", "8"}, {}), 0, "1"),
       "QueryType=STGYSSPCX\r\nwldwStr=;czy_id=1;id=8;issub=1;Other=1\r\n" + dialogOthers +
           "GoodsStr=;sptype=0;czy_id=1;id=21;issub=1;Other=1\r\ndjStr= (45,46,48,50,0) \r\n" + kDates},
      {"委托客户商品查询, nothing chosen",
       ListParams(ConsignOutGoodsCustomers(), ListDialog(ConsignOutGoodsCustomers(), {"", "0"}, {}), 0, "1"),
       "QueryType=WTKHSPCX\r\nwldwStr=;czy_id=1;id=;issub=1;Other=1\r\n" + dialogOthers +
           "GoodsStr=;czy_id=1;id=;issub=1;Other=1\r\ndjStr= (43,44,47,49,0) \r\n" + kDates},
      {"委托商品明细表, partner 20",
       ListParams(ConsignOutDeliveryLines(), ListDialog(ConsignOutDeliveryLines(), {"20"}, {}), 0, "1"),
       "QueryType=WTSPMX\r\nFilter=;Date=2026-12-28\r\nwldwStr=;czy_id=1;id=20;issub=1;Other=1\r\n" + dialogOthers +
           "GoodsStr=;czy_id=1\r\ndjStr= (43,0) \r\n" + kDates},
  };
  for (const Row& r : rows) EXPECT_EQ(r.sent.text().toStdString(), r.expected) << r.name;
}

// Each ledger keeps its opener's list with the row's keys, sends its own
// type list and dates, and reads its opening balance of the row's goods at
// the list's partner (a partner's ledger: of every goods) in one statement.
TEST(ConsignmentParams, LedgersAndTheirOpeningBalances) {
  struct Case {
    const char* name;
    const LedgerDecl* ledger;
    ParamList base;
    std::string list;  // what the ledger sends after its QueryType and filter
    std::string opening;
    bool filterLast = false;  // the opener sent no filter: the ledger's comes last
    const char* filterName = "filter";  // the opener's spelling of the key, which its line keeps
  };
  const std::string others = "zyStr=;czy_id=1\r\nckStr=;czy_id=1\r\nbmStr=;czy_id=1\r\nkmStr=;czy_id=1\r\n";
  const std::string dates = "BeginDate=2026-12-01\r\nEndDate=2026-12-20";
  const ParamList stock = StatsParams(ConsignInStock(), StripKey("8"), Level(1), 0, "1");
  const ParamList outStock = StatsParams(ConsignOutStock(), StripKey(""), Level(1), 0, "1");
  const FilterResult noPartner = Dialog(ConsignOutPeriod(), {"0"}, {});
  const ParamList period = StatsParams(ConsignOutPeriod(), noPartner, Level(1), 0, "1");
  const ParamList customers = StatsParams(ConsignOutCustomers(), FilterResult{}, Level(0), 0, "1");
  const ParamList goodsCustomers =
      ListParams(ConsignOutGoodsCustomers(), ListDialog(ConsignOutGoodsCustomers(), {"0", "0"}, {}), 0, "1");
  const Case cases[] = {
      // the strip's supplier does not reach the ledger: its lines and its opening are every supplier's
      {"受托库存查询 → 受托收货仓库明细账本", &ConsignInGoodsLedger(), DrillBase(ConsignInStock(), stock.text(), StripKey("8"), 11, "1"),
       "wldwStr=;czy_id=1\r\n" + others + "GoodsStr=;czy_id=1;isSub=1;id=11\r\ndjStr=(45,48,46,50)\r\n" + dates,
       "SELECT dbo.fnGetInitStockGoods('stqty','2026-12-01',11,0) as qty, "
       "dbo.fnGetInitStockGoods('sttotal','2026-12-01',11,0) as total"},
      // the strip's customer does, with the empty id when none is chosen
      {"委托库存查询 → 委托发货库存明细账本", &ConsignOutGoodsLedger(), DrillBase(ConsignOutStock(), outStock.text(), StripKey(""), 12, "1"),
       "wldwStr=;czy_id=1;isSub=1;id=\r\n" + others + "GoodsStr=;czy_id=1;isSub=1;id=12\r\ndjStr=(43,44,47,49)\r\n" + dates,
       "SELECT dbo.fnGetInitStockGoods('wtqty','2026-12-01',12,0) as qty, "
       "dbo.fnGetInitStockGoods('wttotal','2026-12-01',12,0) as total, "
       "dbo.fnGetInitStockGoods('wtCosttotal','2026-12-01',12,0) as Costtotal"},
      {"委托结算查询 → 委托发货库存明细账本", &ConsignOutGoodsLedger(), DrillBase(ConsignOutPeriod(), period.text(), noPartner, 12, "1"),
       "wldwStr=;czy_id=1;id=;issub=1;Other=1\r\nzyStr=;czy_id=1\r\nckStr=;czy_id=1\r\nbmStr=;czy_id=1;Other=1\r\n"
       "kmStr=;czy_id=1\r\nGoodsStr=;czy_id=1;isSub=1;id=12\r\ndjStr=(43,44,47,49)\r\n" + dates,
       "SELECT dbo.fnGetInitStockGoods('wtqty','2026-12-01',12,0) as qty, "
       "dbo.fnGetInitStockGoods('wttotal','2026-12-01',12,0) as total, "
       "dbo.fnGetInitStockGoods('wtCosttotal','2026-12-01',12,0) as Costtotal", false, "Filter"},
      {"委托客户查询 → 委托查询明细账本", &ConsignOutPartnerLedger(), DrillBase(ConsignOutCustomers(), customers.text(), {}, 20, "1"),
       "wldwStr=;czy_id=1;issub=1;id=20\r\n" + others + "GoodsStr=;czy_id=1\r\ndjStr=(49,43,44,47)\r\n" + dates,
       "SELECT dbo.fnGetInitStockGoods('wtqty','2026-12-01',0,20) as qty, "
       "dbo.fnGetInitStockGoods('wttotal','2026-12-01',0,20) as total"},
      // the page's own document list goes on to the ledger
      {"委托客户商品查询 → 委托客户商品明细账本", &ConsignOutGoodsPartnerLedger(),
       LedgerBase(LedgerBase(goodsCustomers.text(), Dim::Goods, 12, "1").text(), Dim::Partner, 20, "1"),
       "wldwStr=;czy_id=1;isSub=1;id=20\r\nzyStr=;czy_id=1\r\nckStr=;czy_id=1\r\nbmStr=;czy_id=1;Other=1\r\n"
       "kmStr=;czy_id=1\r\nGoodsStr=;czy_id=1;isSub=1;id=12\r\ndjStr= (43,44,47,49,0) \r\n" + dates,
       "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ParamList sent = LedgerParams(*c.ledger, c.base, 1, "2026-12-01", "2026-12-20");
    const std::string type = "QueryType=" + c.ledger->queryType.toStdString() + "\r\n";
    EXPECT_EQ(sent.text().toStdString(),
              c.filterLast ? type + c.list + "\r\nfilter=;isred=1" : type + c.filterName + "=;isred=1\r\n" + c.list);
    const LedgerBalance& b = c.ledger->balance;
    EXPECT_EQ(b.on() ? OpeningBalanceSql(b, "2026-12-01", b.perGoods ? ScopeId(c.base, Dim::Goods) : 0,
                                         b.scoped ? ScopeId(c.base, b.scope) : 0)
                           .toStdString()
                     : std::string(),
              c.opening);
  }
  // the drill-downs of the two ledger pages from a goods and from a partner row
  EXPECT_EQ(ConsignOutDeliveryLines().ledger, nullptr);
  EXPECT_EQ(ConsignInPeriod().ledgerTitle, "受托结算明细账本");
  EXPECT_EQ(ConsignOutPeriod().ledgerTitle, "委托结算明细账本");
  EXPECT_EQ(DrawingLinesSql("委托结算单", 61).toStdString(),
            "SELECT a.id,a.djType,a.code,b.BaseQty    FROM djIndex AS a,djList AS b    WHERE a.id = b.id AND a.dj_state = 2 "
            "AND a.djname = '委托结算单' AND  b.s_orderid = 61");
}

// What the delivery lines page derives per row: the three unit prices, what
// is still open and the cost of it (the delivery's cost in proportion).
TEST(ConsignmentParams, DeliveryLineFigures) {
  struct Case {
    const char* name;
    double fhQty, fhTotal, fhCost, thQty, thTotal, ysQty, ysTotal;
    const char* expected;  // wysQty wysTotal wysCostTotal ("" kept)
  };
  const Case cases[] = {
      {"nothing back or settled: all of it open", 8, 48, 32, 0, 0, 0, 0, "8 48 32"},
      {"one back, three settled", 8, 48, 32, 1, 6, 3, 19.5, "4 22.5 16"},
      {"fully settled: nothing written", 6, 30, 18, 0, 0, 6, 30, "  "},
      {"a third open of 10 at 10, in the money decimals", 3, 30, 10, 0, 0, 2, 20, "1 10 3.33"},
  };
  const ListDecl& page = ConsignOutDeliveryLines();
  for (const Case& c : cases) {
    std::map<QString, double> row = {{"fhQty", c.fhQty}, {"fhTotal", c.fhTotal}, {"fhCostTotal", c.fhCost},
                                     {"thQty", c.thQty}, {"thTotal", c.thTotal}, {"ysQty", c.ysQty}, {"ysTotal", c.ysTotal}};
    struct Rows : FigureRows {
      std::map<QString, double>& r;
      explicit Rows(std::map<QString, double>& r) : r(r) {}
      int count() const override { return 1; }
      double value(int, const QString& f) const override { return r.count(f) ? r.at(f) : 0; }
      void write(int, const QString& f, double v) override { r[f] = v; }
    } rows(row);
    DeriveFigures(page.rowFigures, rows);
    for (const auto& [field, value] : page.rowCells([&](const QString& f) { return rows.value(0, f); })) row[field] = value;
    auto cell = [&](const char* f) { return row.count(f) ? QString::number(row[f]) : QString(); };
    EXPECT_EQ((cell("wysQty") + u' ' + cell("wysTotal") + u' ' + cell("wysCostTotal")).toStdString(), c.expected) << c.name;
  }
}
