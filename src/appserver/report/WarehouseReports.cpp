// The warehouse reports of the stand-in, declarations for the report engine:
// the cost adjustments and the assemblies per goods with their ledgers, the
// other receipts against the other issues per partner with their detail,
// the warehouse stock (the moves of the warehouse documents, flow kind swck)
// per goods with its reference price and its detail, the warehouse journal
// of the lines that move stock, and the other-receipt analysis per document
// over a saved goods group.
#include "appserver/ProcRegistry.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/ReportEngine.h"
#include "appserver/report/StockReports.h"
#include "appserver/service/BillService.h"

namespace tovrin::server::report {

namespace {

using procs::ToInt;

constexpr int kCostAdjustment = 14, kAssembly = 9, kOtherReceipt = 11, kOtherIssue = 10;
constexpr int kGoodsGroupKind = 11;  // baseKuCunChaXun.mokuaileixing of the other-receipt analysis

Measure Unsigned(const char* name, const QString& expr) { return UnsignedMeasure(QString::fromLatin1(name), expr); }
Measure Ratio(const char* name, const char* num, const char* den) {
  return QuotientMeasure(QString::fromLatin1(name), QString::fromLatin1(num), QString::fromLatin1(den));
}
// A line's value on one side only: "CASE WHEN cond THEN expr ELSE 0 END".
QString When(const QString& cond, const QString& expr) {
  return QStringLiteral("(CASE WHEN %1 THEN %2 ELSE 0 END)").arg(cond, expr);
}

// Lines count as stored, so a red-word copy (its lines negated) takes back
// what its original counted. A cost adjustment line travels negated: its
// quantity and new amount (its amount) are stored with the sign turned, its
// cost is the change as booked; the amount before is the new one less the change.
const QString kAdjustedQty = QStringLiteral("(-l.qty)");
const QString kAfter = QStringLiteral("(-(CASE WHEN ifnull(l.discounttotal, 0) <> 0 THEN l.discounttotal ELSE ifnull(l.Total, 0) END))");
const QString kBefore = QStringLiteral("(") + kAfter + QStringLiteral(" - ifnull(l.costtotal, 0))");
const QString kStoredQty = QStringLiteral("l.qty");
// The assembly: the products come in (line set 1), the parts go out (set 0);
// the parts are stored negated, quantity and cost alike.
const QString kIn = QStringLiteral("l.itype <> 0"), kOut = QStringLiteral("l.itype = 0");
const QString kInQty = QStringLiteral("l.qty"), kOutQty = QStringLiteral("(-l.qty)");
const QString kInCost = QStringLiteral("ifnull(l.costtotal, 0)"), kOutCost = QStringLiteral("(-ifnull(l.costtotal, 0))");
const QString kAssemblyStock = QStringLiteral(
    "(CASE WHEN l.IntoStock_id > 0 THEN l.IntoStock_id WHEN l.itype <> 0 THEN (CASE WHEN a.IntoStock_id > 0 THEN "
    "a.IntoStock_id ELSE a.OutStock_id END) ELSE (CASE WHEN a.OutStock_id > 0 THEN a.OutStock_id ELSE a.IntoStock_id END) END)");

const StatsProcDecl& CostAdjustmentStats() {
  static const StatsProcDecl s = [] {
    StatsProcDecl c;
    c.proc = QStringLiteral("PX_Get_CBTJDTJ");
    c.types = {{kCostAdjustment, 1}};
    c.measures = {{QStringLiteral("Qty"), kAdjustedQty},  {QStringLiteral("total"), kBefore},
                  {QStringLiteral("total_"), kAfter},      {QStringLiteral("ce"), QStringLiteral("ifnull(l.costtotal, 0)")},
                  Ratio("price", "total", "Qty"),          Ratio("price_", "total_", "Qty")};
    c.positiveFilter = true;  // "数量大于0"
    return c;
  }();
  return s;
}

const StatsProcDecl& AssemblyStats() {
  static const StatsProcDecl s = [] {
    StatsProcDecl c;
    c.proc = QStringLiteral("PX_Get_SPCZDTJ");
    c.types = {{kAssembly, 1}};
    c.measures = {{QStringLiteral("Qty"), When(kIn, kInQty)},    {QStringLiteral("total"), When(kIn, kInCost)},
                  {QStringLiteral("Qty_"), When(kOut, kOutQty)}, {QStringLiteral("total_"), When(kOut, kOutCost)},
                  Ratio("price", "total", "Qty"),               Ratio("price_", "total_", "Qty_")};
    c.filterMeasures = {QStringLiteral("Qty"), QStringLiteral("Qty_")};
    return c;
  }();
  return s;
}

// The other receipts and issues per partner: what came in, what went out, the difference.
const StatsProcDecl& OtherDifferenceStats() {
  static const StatsProcDecl s = [] {
    StatsProcDecl c;
    c.proc = QStringLiteral("PX_Get_QTCRKCYB");
    c.dimension = Dimension::Partner;
    c.types = {{kOtherReceipt, 1}, {kOtherIssue, 1}};
    // as stored: a red-word copy's negated lines take back what its original counted
    const QString in = When(QStringLiteral("a.djType = %1").arg(kOtherReceipt), kStoredQty),
                  out = When(QStringLiteral("a.djType = %1").arg(kOtherIssue), kStoredQty);
    c.measures = {{QStringLiteral("rkQty"), in}, {QStringLiteral("ckQty"), out}, {QStringLiteral("cyqty"), in + " - " + out}};
    c.filterMeasure = QStringLiteral("cyqty");
    return c;
  }();
  return s;
}

// ---------------------------------------------------------------- the warehouse journal

const std::vector<int>& JournalTypes() {
  static const std::vector<int> t = {5, 6, 7, 1, 2, 3, 12, 13, 10, 11, 15, 16, 9,
                                     45, 48, 43, 47, 35, 36, 38, 39, 53, 54, 55, 59, 60};
  return t;
}

// The direction of a journal line: its document's stock direction (the
// exchange's lines as stored, signed by their set), the assembly's parts
// out and products in; a transfer both ways (0).
QString JournalDirection() {
  QString s = QStringLiteral("(CASE a.djType");
  for (int t : JournalTypes()) {
    const int d = bills::StockDirection(t);
    if (t == kAssembly) s += QStringLiteral(" WHEN %1 THEN (CASE WHEN l.itype = 0 THEN -1 ELSE 1 END)").arg(t);
    else if (t == 3 || t == 7) s += QStringLiteral(" WHEN %1 THEN (CASE WHEN %2 * l.qty < 0 THEN -1 ELSE 1 END)").arg(t).arg(d);
    else if (d == 1 || d == -1) s += QStringLiteral(" WHEN %1 THEN %2").arg(t).arg(d);
  }
  return s + QStringLiteral(" ELSE 0 END)");
}

LedgerProcDecl JournalProcDecl() {
  LedgerProcDecl j;
  j.proc = QStringLiteral("PX_Get_CKLSZ");
  for (int t : JournalTypes()) j.types.push_back({t, 1});
  j.inQty.clear();
  j.outQty.clear();
  const QString dir = JournalDirection();
  // ";istype=" 1 receipts only, 2 issues only; a transfer is both
  j.choices = {{QStringLiteral("istype"),
                {QString(), QStringLiteral("%1 >= 0").arg(dir), QStringLiteral("%1 <= 0").arg(dir)}}};
  // a red-word copy takes back its original's move; the exchange's
  // direction already follows its lines as stored
  const QString red = QStringLiteral("(CASE WHEN ifnull(a.isredword, 0) <> 0 AND a.djType NOT IN (3, 7) THEN -1 ELSE 1 END)");
  j.measures = {Unsigned("qty", QStringLiteral("%2 * (CASE WHEN %1 = 0 THEN abs(l.qty) ELSE %1 * abs(l.qty) END)").arg(dir, red)),
                Unsigned("baseprice", QStringLiteral("ifnull(l.Price, 0)")),
                Unsigned("costprice", QStringLiteral("ifnull(l.costprice, 0)"))};
  j.fields = {QStringLiteral("l.goodsid AS sp_id"),          QStringLiteral("a.jsr_id AS zy_id"),
              QStringLiteral("ifnull(z.code, '') AS zy_zybh"), QStringLiteral("ifnull(z.fullname, '') AS zy_zyqm"),
              QStringLiteral("ifnull(nullif(a.dj_Caption, ''), %1) AS djname").arg(TypeCaptions(QStringLiteral("a.djType"))),
              QStringLiteral("ifnull(l.ph, '') AS ph"),      QStringLiteral("ifnull(l.outdate, '') AS OutDate"),
              QStringLiteral("ifnull(l.fzqty, '') AS fzqty"), QStringLiteral("ifnull(l.comment, '') AS comment"),
              QStringLiteral("0 AS total"),                  QStringLiteral("0 AS costtotal"),
              QStringLiteral("0 AS lrtotal")};
  return j;
}

const std::vector<LedgerProcDecl>& Ledgers() {
  static const std::vector<LedgerProcDecl> decls = [] {
    auto plain = [](LedgerProcDecl& l) { l.inQty.clear(), l.outQty.clear(); };
    LedgerProcDecl cost;
    cost.proc = QStringLiteral("PX_Get_CBTJDTJMX");
    cost.types = {{kCostAdjustment, 1}};
    plain(cost);
    // a red-word line shows its negated quantity; its unit prices are its original's
    const QString per = QStringLiteral("CASE WHEN l.qty <> 0 THEN %1 / %2 ELSE 0 END");
    cost.measures = {Unsigned("Qty", kAdjustedQty), Unsigned("price", per.arg(kBefore, kAdjustedQty)),
                     Unsigned("discountprice", per.arg(kAfter, kAdjustedQty))};
    cost.fields = {QStringLiteral("ifnull(l.fzqty, '') AS fzqty")};

    LedgerProcDecl assembly;
    assembly.proc = QStringLiteral("PX_Get_SPCZDTJMX");
    assembly.types = {{kAssembly, 1}};
    plain(assembly);
    // as stored, so the lines sum to the statistics row; the unit cost of
    // a line and of its red-word copy is the same
    assembly.measures = {Unsigned("Qty", When(kIn, kInQty)),     Unsigned("total", When(kIn, kInCost)),
                         Unsigned("Qty_", When(kOut, kOutQty)),  Unsigned("total_", When(kOut, kOutCost)),
                         Unsigned("price", When(kIn + " AND l.qty <> 0", kInCost + " / l.qty")),
                         Unsigned("price_", When(kOut + " AND l.qty <> 0", kOutCost + " / (-l.qty)"))};
    // the issuing warehouse in the ck_ columns, the receiving one in rk_
    assembly.warehouseExpr = When(kOut, kAssemblyStock);
    assembly.joins = QStringLiteral(" LEFT JOIN baseCK AS rk ON rk.id = ") + When(kIn, kAssemblyStock);
    assembly.fields = {QStringLiteral("ifnull(rk.code, '') AS rk_ckbh"), QStringLiteral("ifnull(rk.fullname, '') AS rk_ckqm"),
                       QStringLiteral("ifnull(l.fzqty, '') AS fzqty"), QStringLiteral("'' AS fzqty_")};

    LedgerProcDecl other;
    other.proc = QStringLiteral("PX_Get_QTCRKMXB");
    other.types = {{kOtherReceipt, 1}, {kOtherIssue, 1}};
    plain(other);
    // a red-word copy shows its negated quantity, so the detail sums to its table's row
    other.measures = {Unsigned("rkQty", When(QStringLiteral("a.djType = %1").arg(kOtherReceipt), kStoredQty)),
                      Unsigned("ckQty", When(QStringLiteral("a.djType = %1").arg(kOtherIssue), kStoredQty))};
    return std::vector<LedgerProcDecl>{cost, assembly, other, JournalProcDecl()};
  }();
  return decls;
}

// ---------------------------------------------------------------- the warehouse stock

// The moves of the warehouse documents as the stock ledger's rows.
const QString kWarehouseMoves = QStringLiteral(
    "SELECT goodsid, stockid, date, '' AS kind, qty, total, fdwqty FROM baseGoodsFlow WHERE kind = 'swck'");

void WarehouseBalance(ProcContext& c) {
  StatsProcDecl s;
  s.proc = QStringLiteral("PX_Get_CKKCYEB");
  s.source = Source::StockFlow;
  s.stockSource = kWarehouseMoves;
  s.lineCondition = QStringLiteral("ifnull(g.sptype, 0) = 0");
  const QString ref = ReferencePrice(ToInt(FilterString(c.param(QStringLiteral("filter"))).value(QStringLiteral("ckj"))));
  s.measures = {{QStringLiteral("stockqty"), QStringLiteral("f.qty")},
                {QStringLiteral("lstotal"), QStringLiteral("f.qty * ") + ref},
                Ratio("lsPrice", "lstotal", "stockqty")};
  s.filterMeasure = QStringLiteral("stockqty");
  c.setPacket(RunStats(c.db(), s, c.input(), c.operatorId()));
}

const StockLedgerProcDecl& WarehouseDetail() {
  static const StockLedgerProcDecl s = [] {
    StockLedgerProcDecl d{QStringLiteral("PX_Get_KCMXB")};
    d.kind = QStringLiteral("swck");
    return d;
  }();
  return s;
}

// The stock of the warehouse documents per goods in one column per warehouse
// of ckStr's ";selectid=(12,15,0)" and their sum.
void WarehouseDistribution(ProcContext& c) {
  const std::vector<qint64> ids = procs::IdList(FilterString(c.param(QStringLiteral("ckStr"))).value(QStringLiteral("selectid")));
  StatsProcDecl s;
  s.proc = QStringLiteral("PX_Get_CKFBB");
  s.source = Source::StockFlow;
  s.stockSource = kWarehouseMoves;
  QStringList list{QStringLiteral("0")};
  for (qint64 id : ids) list << QString::number(id);
  s.lineCondition = QStringLiteral("ifnull(g.sptype, 0) = 0 AND f.stockid IN (%1)").arg(list.join(u','));
  s.measures = {{QStringLiteral("SumQty"), QStringLiteral("f.qty")}};
  for (qint64 id : ids)
    s.measures.push_back({QStringLiteral("Qty%1").arg(id), When(QStringLiteral("f.stockid = %1").arg(id), QStringLiteral("f.qty"))});
  s.filterMeasure = QStringLiteral("SumQty");
  s.positiveFilter = true;  // "数量大于0"
  s.memberById = true;      // a goods of the dialog (";id=") is the one row
  c.setPacket(RunStats(c.db(), s, c.input(), c.operatorId()));
}

// ---------------------------------------------------------------- the other-receipt analysis

// One row per posted other receipt of the request with, per goods of the
// saved group ";agroupid=", its quantity or (";totalType=1") its amount on
// the document, and their sum. One statement after the group's members.
void OtherReceiptAnalysis(ProcContext& c) {
  const FilterString f(c.param(QStringLiteral("filter")));
  std::vector<qint64> members;
  {
    Statement st = c.statement(QStringLiteral(
        "SELECT DISTINCT ckid FROM baseKuCunChaXun WHERE mokuaileixing = ?1 AND itype = 1 AND groupid = ?2 AND ckid <> 0 "
        "ORDER BY id"));
    st.bind(1, Value(int64_t(kGoodsGroupKind))).bind(2, Value(int64_t(ToInt(f.value(QStringLiteral("agroupid"))))));
    while (st.step()) members.push_back(st.integer(0));
  }
  // as stored: a red-word copy's negated lines take back what its original shows
  const QString figure = ToInt(f.value(QStringLiteral("totalType"))) == 1
                             ? QStringLiteral("(CASE WHEN ifnull(l.discounttotal, 0) <> 0 THEN l.discounttotal ELSE "
                                              "ifnull(l.Total, 0) END)")
                             : kStoredQty;
  QStringList cols, sums;
  QStringList ids{QStringLiteral("0")};
  for (qint64 id : members) {
    cols << QStringLiteral("round(sum(CASE WHEN l.goodsid = %1 THEN %2 ELSE 0 END), 4) AS total%1").arg(id).arg(figure);
    sums << QStringLiteral("round(sum(total%1), 4)").arg(id);
    ids << QString::number(id);
  }
  procs::Where w;
  ParamList request = c.input();
  request.setValue(QStringLiteral("djStr"), QStringLiteral("(%1)").arg(kOtherReceipt));
  RequestLineConditions(w, {{kOtherReceipt, 1}}, request, c.operatorId());
  w.add(QStringLiteral("l.goodsid IN (%1)").arg(ids.join(u',')));
  // the documents, then their sums in a summary row (isred 99, no document)
  sums << QStringLiteral("round(sum(SumTotal), 4)");
  const QString sql =
      QStringLiteral(
          "WITH r AS (SELECT CASE WHEN a.isred > 0 OR a.isredword > 0 THEN 1 ELSE 0 END AS isred, a.djType AS djType, a.id AS "
          "id, substr(a.date, 1, 10) AS date, ifnull(nullif(a.dj_Caption, ''), '%1') AS dj_caption, a.code AS code, "
          "ifnull(a.summery, '') AS summery, ifnull(a.comment, '') AS comment, %2round(sum(%3), 4) AS SumTotal FROM djList "
          "AS l JOIN djindex AS a ON a.id = l.id%4 GROUP BY a.id) "
          "SELECT * FROM (SELECT * FROM r UNION ALL SELECT 99, 0, 0, '', '合计', '', '', '', %5 FROM r HAVING count(*) > 0) "
          "ORDER BY isred = 99, date, id")
          .arg(bills::CaptionOfType(kOtherReceipt), cols.isEmpty() ? QString() : cols.join(QStringLiteral(", ")) + u',',
               figure, w.sql(), sums.join(QStringLiteral(", ")));
  procs::Answer(c, sql, w.binds());
}

const bool kRegistered = [] {
  ProcRegistry& r = ProcRegistry::instance();
  for (const StatsProcDecl* s : {&CostAdjustmentStats(), &AssemblyStats(), &OtherDifferenceStats()})
    r.add(s->proc, [s](ProcContext& c) { c.setPacket(RunStats(c.db(), *s, c.input(), c.operatorId())); });
  for (const LedgerProcDecl& s : Ledgers())
    r.add(s.proc, [&s](ProcContext& c) { c.setPacket(RunLedger(c.db(), s, c.input(), c.operatorId())); });
  r.add(QStringLiteral("PX_Get_CKKCYEB"), WarehouseBalance);
  r.add(WarehouseDetail().proc, [](ProcContext& c) { c.setPacket(RunStockLedger(c.db(), WarehouseDetail(), c.input(), c.operatorId())); });
  r.add(QStringLiteral("PX_Get_CKFBB"), WarehouseDistribution);
  r.add(QStringLiteral("PX_Get_QTRKFX"), OtherReceiptAnalysis);
  return true;
}();

}  // namespace

}  // namespace tovrin::server::report
