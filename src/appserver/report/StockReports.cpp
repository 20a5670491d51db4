// The inventory report procedures, each a declaration for the report
// engine over the stock ledger (baseGoodsFlow): the stock status with its
// reference prices, the virtual stock, the goods detail ledger and the
// auxiliary-unit ledger; and over the document lines the statistics of the
// stock documents and transfers with their ledgers.
#include "appserver/report/StockReports.h"

#include "appserver/ProcRegistry.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/ReportEngine.h"
#include "appserver/service/BillService.h"

namespace tovrin::server::report {

namespace {

constexpr int kSalesOrder = 4, kPurchaseOrder = 8;

Measure Quotient(const char* name, const char* num, const char* den) {
  return QuotientMeasure(QString::fromLatin1(name), QString::fromLatin1(num), QString::fromLatin1(den));
}

StatsProcDecl StockStatusProcDecl(qint64 priceCode) {
  StatsProcDecl s;
  s.proc = QStringLiteral("PX_Get_KCZKB");
  s.dimension = Dimension::Goods;
  s.source = Source::StockFlow;
  s.lineCondition = QStringLiteral("ifnull(g.sptype, 0) = 0");
  s.rowFields = {QStringLiteral("r.latestBuyPrice AS latestBuyPrice"), QStringLiteral("r.costmode AS costMode")};
  const QString ref = ReferencePrice(priceCode);
  // the reference value of a class row is the sum of its goods' values
  s.measures = {{QStringLiteral("stockqty"), QStringLiteral("f.qty")},
                {QStringLiteral("stockTotal"), QStringLiteral("f.total")},
                {QStringLiteral("fdwqty"), QStringLiteral("f.fdwqty")},
                {QStringLiteral("lstotal"), QStringLiteral("f.qty * ") + ref},
                {QStringLiteral("total_"), QStringLiteral("f.qty * %1 - f.total").arg(ref)},
                Quotient("stockPrice", "stockTotal", "stockqty"),
                Quotient("lsPrice", "lstotal", "stockqty")};
  s.filterMeasure = QStringLiteral("stockqty");
  return s;
}

// The virtual stock: the real stock with what is promised or expected. The
// moves are the stock ledger, the open quantities of posted purchase orders
// (jhdd) and sales orders (xsdd), and the drafts of documents that move
// stock, signed by their direction (cg).
QString VirtualSource() {
  const QString stock = QStringLiteral(
      "CASE WHEN l.IntoStock_id > 0 THEN l.IntoStock_id WHEN a.IntoStock_id > 0 THEN a.IntoStock_id ELSE a.OutStock_id END");
  const QString base = QStringLiteral("CASE WHEN ifnull(l.BaseQty, 0) <> 0 THEN l.BaseQty ELSE l.qty END");
  const QString open = QStringLiteral(
      "max(CASE WHEN ifnull(l.BaseQty, 0) <> 0 THEN l.BaseQty - ifnull(l.toBaseQty, 0) ELSE l.qty - ifnull(l.toQty, 0) END, 0)");
  QString dir = QStringLiteral("CASE a.djType");
  for (int t : bills::AllTypes()) {
    const int d = bills::StockDirection(t);
    if (d == 1 || d == -1) dir += QStringLiteral(" WHEN %1 THEN %2").arg(t).arg(d);
  }
  dir += QStringLiteral(" ELSE 0 END");
  return QStringLiteral(
             "SELECT goodsid, stockid, date, kind, qty, total, fdwqty, 0 AS jhdd, 0 AS xsdd, 0 AS cg FROM baseGoodsFlow "
             "UNION ALL SELECT l.goodsid, %1, a.date, '', 0, 0, 0, CASE a.djType WHEN %4 THEN %3 ELSE 0 END, CASE a.djType "
             "WHEN %5 THEN %3 ELSE 0 END, 0 FROM djList AS l JOIN djindex AS a ON a.id = l.id WHERE a.dj_state = 2 AND "
             "a.djType IN (%4, %5) AND ifnull(l.isOver, 0) = 0 AND l.goodsid > 0 "
             "UNION ALL SELECT l.goodsid, %1, a.date, '', 0, 0, 0, 0, 0, (%6) * %2 FROM djList AS l JOIN djindex AS a ON a.id = "
             "l.id WHERE a.dj_state = 1 AND l.goodsid > 0")
      .arg(stock, base, open)
      .arg(kPurchaseOrder)
      .arg(kSalesOrder)
      .arg(dir);
}

const StatsProcDecl& VirtualStockProcDecl() {
  static const StatsProcDecl s = [] {
    StatsProcDecl v;
    v.proc = QStringLiteral("PX_Get_XNKCCX");
    v.dimension = Dimension::Goods;
    v.source = Source::StockFlow;
    v.stockSource = VirtualSource();
    v.lineCondition = QStringLiteral("ifnull(g.sptype, 0) = 0");
    v.rowFields = {QStringLiteral("r.costmode AS costMode")};
    const QString ordered = QStringLiteral("f.qty + f.jhdd - f.xsdd");
    v.measures = {{QStringLiteral("kcQty"), QStringLiteral("f.qty")},
                  {QStringLiteral("jhddQty"), QStringLiteral("f.jhdd")},
                  {QStringLiteral("xsddQty"), QStringLiteral("f.xsdd")},
                  {QStringLiteral("ddkcQty"), ordered},
                  {QStringLiteral("cgQty"), QStringLiteral("f.cg")},
                  {QStringLiteral("xnkcQty"), ordered + QStringLiteral(" + f.cg")},
                  {QStringLiteral("wfhQty"), QStringLiteral("0")},
                  {QStringLiteral("kykcQty"), ordered + QStringLiteral(" + f.cg")}};
    v.filterMeasure = QStringLiteral("kcQty");
    return v;
  }();
  return s;
}

// The statistics of one kind of stock document per goods and the ledgers
// of their lines: loss 12, overflow 13, other receipt 11, other issue 10
// (quantity and the stock value moved), and the transfers 15 and 16 with
// their receiving side (a price-change transfer at its new amount) and
// issuing side (at cost) and the difference.
Measure Plain(const char* name, const QString& expr) { return UnsignedMeasure(QString::fromLatin1(name), expr); }

// The two warehouses of a transfer line: out of the header's issuing
// warehouse (else the line's), into the line's other warehouse (else the header's).
const QString kIssuing = QStringLiteral("CASE WHEN a.OutStock_id > 0 THEN a.OutStock_id ELSE l.IntoStock_id END");
const QString kReceiving =
    QStringLiteral("CASE WHEN l.IntoStock_id > 0 AND l.IntoStock_id <> (%1) THEN l.IntoStock_id ELSE a.IntoStock_id END")
        .arg(kIssuing);

const QString kReceived = QStringLiteral("CASE WHEN a.djType = 16 AND l.Total <> 0 THEN l.Total ELSE l.costtotal END");

std::vector<Measure> DocMeasures() {
  return {{QStringLiteral("Qty"), QStringLiteral("l.qty")}, {QStringLiteral("total"), QStringLiteral("l.costtotal")},
          Quotient("price", "total", "Qty")};
}

std::vector<Measure> TransferMeasures() {
  return {{QStringLiteral("Qty"), QStringLiteral("l.qty")},
          {QStringLiteral("total"), kReceived},
          {QStringLiteral("Qty_"), QStringLiteral("l.qty")},
          {QStringLiteral("total_"), QStringLiteral("l.costtotal")},
          {QStringLiteral("ce"), kReceived + QStringLiteral(" - l.costtotal")},
          Quotient("price", "total", "Qty"),
          Quotient("price_", "total_", "Qty_")};
}

StatsProcDecl DocStats(const char* proc, int type, std::vector<Measure> measures) {
  StatsProcDecl s;
  s.proc = QString::fromLatin1(proc);
  s.dimension = Dimension::Goods;
  s.types = {{type, 1}};
  s.measures = std::move(measures);
  return s;
}

const std::vector<StatsProcDecl>& DocStatsProcs() {
  static const std::vector<StatsProcDecl> decls = {
      DocStats("PX_Get_BSDTJ", 12, DocMeasures()),      DocStats("PX_Get_BYDTJ", 13, DocMeasures()),
      DocStats("PX_Get_QTRKDTJ", 11, DocMeasures()),    DocStats("PX_Get_QTCKDTJ", 10, DocMeasures()),
      DocStats("PX_Get_TJDBDTJ", 15, TransferMeasures()), DocStats("PX_Get_BJDBDTJ", 16, TransferMeasures())};
  return decls;
}

const std::vector<LedgerProcDecl>& DocLedgerProcs() {
  static const std::vector<LedgerProcDecl> decls = [] {
    LedgerProcDecl docs;
    docs.proc = QStringLiteral("PX_Get_KCMXZB");
    docs.types = {{10, 1}, {11, 1}, {12, 1}, {13, 1}};
    docs.measures = {{QStringLiteral("total"), QStringLiteral("l.costtotal")}};
    std::vector<LedgerProcDecl> all{docs};
    for (const auto& [proc, type] : {std::pair{"PX_Get_TJDBDTJMX", 15}, std::pair{"PX_Get_BJDBDTJMX", 16}}) {
      LedgerProcDecl t;
      t.proc = QString::fromLatin1(proc);
      t.types = {{type, 1}};
      t.outQty = QStringLiteral("outQty");  // both sides carry the line's quantity
      // the issuing warehouse in ck_, the receiving one in rk_ (as posting moves them)
      t.warehouseExpr = kIssuing;
      t.joins = QStringLiteral(" LEFT JOIN baseCK AS rk ON rk.id = ") + kReceiving;
      t.fields = {kReceiving + QStringLiteral(" AS rk_id"), QStringLiteral("ifnull(rk.code, '') AS rk_ckbh"),
                  QStringLiteral("ifnull(rk.fullname, '') AS rk_ckqm")};
      const QString received = kReceived;
      t.measures = {{QStringLiteral("Qty_"), QStringLiteral("l.qty")},
                    {QStringLiteral("total"), received},
                    {QStringLiteral("total_"), QStringLiteral("l.costtotal")},
                    Plain("price", QStringLiteral("CASE WHEN l.qty <> 0 THEN abs((%1) / l.qty) ELSE 0 END").arg(received)),
                    Plain("price_", QStringLiteral("CASE WHEN l.qty <> 0 THEN abs(l.costtotal / l.qty) ELSE 0 END"))};
      all.push_back(t);
    }
    return all;
  }();
  return decls;
}

// The book stock against the stock of the warehouse documents (flow kind
// swck), per goods class or goods at the warehouse scope.
const StatsProcDecl& BookDifferenceProcDecl() {
  static const StatsProcDecl s = [] {
    StatsProcDecl d;
    d.proc = QStringLiteral("PX_Get_CKZMCYB");
    d.dimension = Dimension::Goods;
    d.source = Source::StockFlow;
    d.stockSource = QStringLiteral(
        "SELECT goodsid, stockid, date, '' AS kind, CASE WHEN kind = '' THEN qty ELSE 0 END AS qty, 0 AS total, 0 AS "
        "fdwqty, CASE WHEN kind = 'swck' THEN qty ELSE 0 END AS ckqty FROM baseGoodsFlow WHERE kind IN ('', 'swck')");
    d.lineCondition = QStringLiteral("ifnull(g.sptype, 0) = 0");
    d.rowFields = {QStringLiteral("r.costmode AS costMode")};
    d.measures = {{QStringLiteral("zmstockqty"), QStringLiteral("f.qty")},
                  {QStringLiteral("ckstockqty"), QStringLiteral("f.ckqty")},
                  {QStringLiteral("qty"), QStringLiteral("f.qty - f.ckqty")}};
    d.filterMeasure = QStringLiteral("qty");
    return d;
  }();
  return s;
}

const StockLedgerProcDecl& GoodsLedger() {
  static const StockLedgerProcDecl s{QStringLiteral("PX_Get_SPMXZB")};
  return s;
}
const StockLedgerProcDecl& SecondUnitLedger() {
  static const StockLedgerProcDecl s{QStringLiteral("PX_Get_FDWKCSLMX"), QStringLiteral("f.fdwqty")};
  return s;
}

const bool kRegistered = [] {
  for (const StatsProcDecl& s : DocStatsProcs())
    ProcRegistry::instance().add(s.proc, [&s](ProcContext& c) { c.setPacket(RunStats(c.db(), s, c.input(), c.operatorId())); });
  for (const LedgerProcDecl& s : DocLedgerProcs())
    ProcRegistry::instance().add(s.proc, [&s](ProcContext& c) { c.setPacket(RunLedger(c.db(), s, c.input(), c.operatorId())); });
  ProcRegistry::instance().add(QStringLiteral("PX_Get_CKZMCYB"), [](ProcContext& c) {
    c.setPacket(RunStats(c.db(), BookDifferenceProcDecl(), c.input(), c.operatorId()));
  });
  ProcRegistry::instance().add(QStringLiteral("PX_Get_XNKCCX"), [](ProcContext& c) {
    c.setPacket(RunStats(c.db(), VirtualStockProcDecl(), c.input(), c.operatorId()));
  });
  for (const StockLedgerProcDecl* s : {&GoodsLedger(), &SecondUnitLedger()})
    ProcRegistry::instance().add(s->proc, [s](ProcContext& c) {
      c.setPacket(RunStockLedger(c.db(), *s, c.input(), c.operatorId()));
    });
  return true;
}();

}  // namespace

// The reference prices of the stock status (";ckj=" of the filter) over the
// goods g: the retail price, the three preset prices, the latest and lowest
// sale price and the latest purchase price.
QString ReferencePrice(qint64 code) {
  static const char* const columns[] = {"lsprice", "price1", "price2", "price3", "latestSalePrice", "lowestSalePrice",
                                        "latestBuyPrice"};
  const char* column = code >= 0 && code < 7 ? columns[code] : columns[0];
  return QStringLiteral("ifnull(g.%1, 0)").arg(QLatin1String(column));
}

void StockStatus(ProcContext& c) {
  const qint64 code = procs::ToInt(FilterString(c.param(QStringLiteral("filter"))).value(QStringLiteral("ckj")));
  c.setPacket(RunStats(c.db(), StockStatusProcDecl(code), c.input(), c.operatorId()));
}

}  // namespace tovrin::server::report
