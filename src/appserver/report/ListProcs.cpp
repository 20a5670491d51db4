// The purchase list and exchange procedures, each a declaration for the
// report engine:
//   PX_Get_SPJJBDB    the latest purchase prices per goods and partner;
//   PX_Get_SPJHMXHZB, PX_Get_SPXSMXHZB  the purchase (sales) lines of a
//                     period, returns negative;
//   PX_Get_JHHHDTJ    the exchanges per goods, the goods sent back (itype 0)
//                     and those taken in (itype <> 0) side by side;
//   PX_Get_JHHHMXZB   the same per exchange line;
//   PX_Get_JHDDMXCX   the purchase order lines with their ordered, received,
//                     force-completed and open quantities and amounts.
// The exchange procedures take the in- and out-warehouse of ckStr
// (";rukuck=", ";cukuck="), each restricting its own side.
#include "appserver/ProcRegistry.h"
#include "appserver/report/ListProcs.h"

namespace tovrin::server::report {

namespace {

const QString kInStock = QStringLiteral("(CASE WHEN l.IntoStock_id > 0 THEN l.IntoStock_id ELSE a.IntoStock_id END)");

Measure Plain(const char* name, const char* expr) {
  return UnsignedMeasure(QString::fromLatin1(name), QString::fromLatin1(expr));
}
Measure Quotient(const char* name, const char* num, const char* den) {
  return QuotientMeasure(QString::fromLatin1(name), QString::fromLatin1(num), QString::fromLatin1(den));
}

// The set of an exchange that takes goods in and the one that sends goods
// out: the purchase exchange takes in its set 1 and sends back its set 0,
// the sales exchange takes back its set 0 and sells its set 1.
struct ExchangeSets {
  QString in, out;
};
ExchangeSets SetsOf(bool sales) {
  const QString back = QStringLiteral("l.itype = 0"), other = QStringLiteral("l.itype <> 0");
  return sales ? ExchangeSets{back, other} : ExchangeSets{other, back};
}

// Each warehouse token restricts only the lines of its own set.
std::vector<ScopeToken> ExchangeWarehouses(bool sales) {
  const ExchangeSets s = SetsOf(sales);
  return {{QStringLiteral("ckStr"), QStringLiteral("rukuck"), QStringLiteral("baseCK"),
           QStringLiteral("(NOT (%1) OR %2 IN %3)").arg(s.in, kInStock, QStringLiteral("%1"))},
          {QStringLiteral("ckStr"), QStringLiteral("cukuck"), QStringLiteral("baseCK"),
           QStringLiteral("(NOT (%1) OR a.OutStock_id IN %2)").arg(s.out, QStringLiteral("%1"))}};
}

// The set 0 of an exchange is stored negated (it goes against the type's
// way): the pages show it as a positive figure beside the other set.
const QString kBack = QStringLiteral("CASE WHEN l.itype = 0 THEN -(%1) ELSE 0 END");
const QString kIn = QStringLiteral("CASE WHEN l.itype <> 0 THEN %1 ELSE 0 END");

}  // namespace

StatsProcDecl ExchangeStatsOf(const QString& proc, int type, bool sales) {
  StatsProcDecl st;
  st.proc = proc;
  st.types = {{type, 1}};
  st.measures = {{"Qty_", kBack.arg("l.qty")}, {"taxTotalSum_", kBack.arg("l.taxTotalSum")},
                 {"Qty", kIn.arg("l.qty")},    {"taxTotalSum", kIn.arg("l.taxTotalSum")},
                 Quotient("price_", "taxTotalSum_", "Qty_"), Quotient("price", "taxTotalSum", "Qty")};
  st.tokens = ExchangeWarehouses(sales);
  return st;
}

LedgerProcDecl ExchangeLedgerOf(const QString& proc, int type, bool sales) {
  const ExchangeSets s = SetsOf(sales);
  LedgerProcDecl l;
  l.proc = proc;
  l.types = {{type, 1}};
  l.inQty.clear();
  l.outQty.clear();
  l.measures = {Plain("Qty_", qPrintable(kBack.arg("l.qty"))), Plain("taxTotalSum_", qPrintable(kBack.arg("l.taxTotalSum"))),
                Plain("Qty", qPrintable(kIn.arg("l.qty"))), Plain("taxTotalSum", qPrintable(kIn.arg("l.taxTotalSum"))),
                Plain("price_", "CASE WHEN l.itype = 0 THEN l.taxprice ELSE 0 END"), Plain("price", qPrintable(kIn.arg("l.taxprice")))};
  l.fields = {QStringLiteral("CASE WHEN l.itype = 0 THEN ifnull(l.fzqty, '') ELSE '' END AS fzqty_"),
              QStringLiteral("CASE WHEN l.itype <> 0 THEN ifnull(l.fzqty, '') ELSE '' END AS fzqty"),
              QStringLiteral("ifnull(rk.code, '') AS rk_ckbh, ifnull(rk.fullname, '') AS rk_ckqm")};
  // the in-warehouse of the set that takes goods in, the out-warehouse of the header
  l.joins = QStringLiteral("LEFT JOIN baseCK AS rk ON rk.id = CASE WHEN %1 THEN %2 ELSE 0 END").arg(s.in, kInStock);
  l.warehouseExpr = QStringLiteral("CASE WHEN %1 THEN a.OutStock_id ELSE 0 END").arg(s.out);
  l.tokens = ExchangeWarehouses(sales);
  return l;
}

namespace {

const StatsProcDecl& ExchangeStats() {
  static const StatsProcDecl s = ExchangeStatsOf(QStringLiteral("PX_Get_JHHHDTJ"), 7, false);
  return s;
}

const LedgerProcDecl& ExchangeLedger() {
  static const LedgerProcDecl s = ExchangeLedgerOf(QStringLiteral("PX_Get_JHHHMXZB"), 7, false);
  return s;
}

// The document, its people and the line's batch and notes.
QStringList LineFields() {
  return {QStringLiteral("ifnull(t.name, '') AS dj_Caption"),
          QStringLiteral("a.jsr_id AS zy_id, ifnull(z.code, '') AS zy_zybh, ifnull(z.fullname, '') AS zy_zyqm"),
          QStringLiteral("a.dep_id AS bm_id, ifnull(b.code, '') AS bm_bmbh, ifnull(b.fullname, '') AS bm_bmqm"),
          QStringLiteral("l.ph AS ph, l.outdate AS outdate, l.yxqdate AS yxqdate"),
          QStringLiteral("l.rowbeizhu1 AS rowbeizhu1, l.rowbeizhu2 AS rowbeizhu2, l.rowbeizhu3 AS rowbeizhu3, l.rowbeizhu4 AS "
                         "rowbeizhu4, l.rowbeizhu5 AS rowbeizhu5")};
}

// The lines of a period of one side: purchases (freight, stock-in cost)
// or sales (cost and margin, the introducer this stand-in keeps none of).
LedgerProcDecl DetailLinesOf(const char* proc, std::vector<TypeSign> types, bool sales) {
  LedgerProcDecl l = FiguresLedger(proc, std::move(types));
  l.measures = {{"qty", "l.qty"},
                {"Total", "l.Total"},
                {"discounttotal", "l.discounttotal"},
                {"Taxtotal", "l.taxTotalSum - l.discounttotal"},
                {"taxTotalSum", "l.taxTotalSum"},
                {"yunfeiTotal", "ifnull(l.yftotal, 0)"},
                {"costTotal", "l.costtotal"},
                Plain("Price", "l.Price"),
                Plain("discount", "l.discount"),
                Plain("discountprice", "l.discountprice"),
                Plain("TaxPrice", "l.taxprice"),
                Plain("costPrice", "l.costprice")};
  l.fields = LineFields();
  l.fields << QStringLiteral("l.comment AS rowcomment");  // ";dqid=" of wldwStr: the engine's region
  if (sales) {
    l.measures.push_back({"mlTotal", "l.discounttotal - l.costtotal"});
    l.fields << QStringLiteral("a.comment AS comment, '' AS JieShaoRenName, 0 AS JieShaoRenTotal");
    // ";qty=1": the lines sold below their cost (a red copy's negated line is its sale's)
    l.choices = {{QStringLiteral("qty"),
                  {QString(), QStringLiteral("(l.discounttotal - l.costtotal) * (CASE WHEN l.qty < 0 THEN -1 ELSE 1 END) < 0")}}};
  }
  return l;
}

const LedgerProcDecl& DetailLines() {
  static const LedgerProcDecl s = DetailLinesOf("PX_Get_SPJHMXHZB", {{5, 1}, {6, -1}, {7, 1}, {37, 1}, {46, 1}}, false);
  return s;
}

const LedgerProcDecl& SalesDetailLines() {
  static const LedgerProcDecl s = DetailLinesOf("PX_Get_SPXSMXHZB", {{1, 1}, {2, -1}, {3, 1}, {40, 1}, {44, 1}}, true);
  return s;
}

// ";dingdianzhuangtai=": 0 all lines, 1 open, 2 received in part or whole,
// 3 completed, 4 force-completed.
const LedgerProcDecl& OrderLines() {
  static const LedgerProcDecl s = [] {
    const char* received = "ifnull(l.toQty, 0)";
    LedgerProcDecl l;
    l.proc = QStringLiteral("PX_Get_JHDDMXCX");
    l.types = {{8, 1}};
    l.inQty.clear();
    l.outQty.clear();
    l.measures = {{"dinghuoqty", "l.qty"},
                  {"budingqty", "0"},
                  {"wanchengqty", received},
                  {"qiangzhiwanchengqty", "CASE WHEN l.isOver = 2 THEN l.qty - ifnull(l.toQty, 0) ELSE 0 END"},
                  {"weiwanchengqty", "CASE WHEN ifnull(l.isOver, 0) = 0 THEN l.qty - ifnull(l.toQty, 0) ELSE 0 END"},
                  {"dinghuoTotal", "l.qty * l.Price"},
                  {"budingTotal", "0"},
                  {"wanchengTotal", "ifnull(l.toQty, 0) * l.Price"},
                  {"qiangzhiwanchengTotal", "CASE WHEN l.isOver = 2 THEN (l.qty - ifnull(l.toQty, 0)) * l.Price ELSE 0 END"},
                  {"weiwanchengTotal", "CASE WHEN ifnull(l.isOver, 0) = 0 THEN (l.qty - ifnull(l.toQty, 0)) * l.Price ELSE 0 END"},
                  {"zengpinqty", "CASE WHEN ifnull(l.RowTypeName, '') <> '' THEN l.qty ELSE 0 END"},
                  Plain("Price", "l.Price")};
    l.fields = LineFields();
    l.fields << QStringLiteral("a.sfkDate AS sfkdate, a.comment AS comment, l.comment AS rowComment");
    l.choices = {{QStringLiteral("dingdianzhuangtai"),
                  {QString(), QStringLiteral("ifnull(l.isOver, 0) = 0"), QStringLiteral("ifnull(l.toQty, 0) > 0"),
                   QStringLiteral("l.isOver = 1"), QStringLiteral("l.isOver = 2")}}};
    return l;
  }();
  return s;
}

const RecentPriceProcDecl& RecentPrices() {
  static const RecentPriceProcDecl s{QStringLiteral("PX_Get_SPJJBDB"), {{5, 1}, {7, 1}, {37, 1}, {46, 1}},
                                 // the exchange's lines that took goods in; no gift lines
                                 QStringLiteral("(a.djType <> 7 OR l.itype <> 0) AND ifnull(l.RowTypeName, '') = ''")};
  return s;
}

const bool kRegistered = [] {
  ProcRegistry& r = ProcRegistry::instance();
  r.add(QStringLiteral("PX_Get_SPJJBDB"), [](ProcContext& c) {
    c.setPacket(RunRecentPrices(c.db(), RecentPrices(), c.input(), c.operatorId()));
  });
  r.add(QStringLiteral("PX_Get_JHHHDTJ"), [](ProcContext& c) {
    c.setPacket(RunStats(c.db(), ExchangeStats(), c.input(), c.operatorId()));
  });
  for (const char* name : {"PX_Get_JHHHMXZB", "PX_Get_SPJHMXHZB", "PX_Get_SPXSMXHZB", "PX_Get_JHDDMXCX"})
    r.add(QLatin1String(name), [proc = QString::fromLatin1(name)](ProcContext& c) {
      for (const LedgerProcDecl* l : {&ExchangeLedger(), &DetailLines(), &SalesDetailLines(), &OrderLines()})
        if (l->proc == proc) c.setPacket(RunLedger(c.db(), *l, c.input(), c.operatorId()));
    });
  return true;
}();

}  // namespace

}  // namespace tovrin::server::report
