// The report procedures over goods borrowed from partners, lent to them and
// sent to outside processors, each a declaration for the report engine:
// what a partner holds now per goods (from the custody stock that posting
// keeps per partner and kind), the statistics of one loan document type,
// the ledgers of the loan lines, and the outsourced-processing queries
// answered by P_JXC_Get_WWJG per QueryType.
#include <vector>

#include "appserver/ProcRegistry.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/ReportEngine.h"
#include "common/Error.h"

namespace tovrin::server::report {

namespace {

constexpr int kBorrowIn = 35, kBorrowReturn = 36, kBorrowToPurchase = 37;
constexpr int kLendOut = 38, kLendReturn = 39, kLendToSale = 40;
constexpr int kMaterialIssue = 53, kMaterialReturn = 54, kCompletion = 55;

Measure Quotient(const char* name, const char* num, const char* den) {
  return QuotientMeasure(QString::fromLatin1(name), QString::fromLatin1(num), QString::fromLatin1(den));
}

// ---------------------------------------------------------------- custody
// What the partners of the request's wldwStr (";id=N;issub=1": N and its
// subtree; none or 0: all) hold of a custody kind now, as stock moves of no
// warehouse for the engine.
QString HeldSource(const char* itype, const ParamList& input, const QString& operatorId) {
  QString sql = QStringLiteral(
                    "SELECT o.goodsid AS goodsid, 0 AS stockid, '' AS date, '' AS kind, o.qty AS qty, o.total AS total, 0 AS "
                    "fdwqty FROM baseOtherStock AS o WHERE o.itype = '%1'")
                    .arg(QString::fromUtf8(itype));
  const FilterString partner(input.value(QStringLiteral("wldwStr")));
  const qint64 id = procs::ToInt(partner.value(QStringLiteral("id")));
  if (id > 0)
    sql += partner.value(QStringLiteral("issub")) == QLatin1String("1")
               ? QStringLiteral(" AND o.wldw_id IN (SELECT sr.id FROM baseWLDW AS sr, baseWLDW AS sc WHERE sc.id = %1 AND %2)")
                     .arg(id)
                     .arg(InSubtree(QStringLiteral("sr"), QStringLiteral("sc")))
               : QStringLiteral(" AND o.wldw_id = %1").arg(id);
  const QString allowed = procs::AllowedBy(QStringLiteral("baseWLDWPurview"), QStringLiteral("o.wldw_id"), operatorId);
  if (!allowed.isEmpty()) sql += QStringLiteral(" AND ") + allowed;
  return sql;
}

// Per goods class or goods: the quantity, amount and average price a
// partner (or all) holds of a custody kind.
QByteArray Held(ProcContext& c, const char* proc, const char* itype) {
  StatsProcDecl s;
  s.proc = QString::fromLatin1(proc);
  s.dimension = Dimension::Goods;
  s.source = Source::StockFlow;
  s.stockSource = HeldSource(itype, c.input(), c.operatorId());
  s.lineCondition = QStringLiteral("ifnull(g.sptype, 0) = 0");
  s.measures = {{QStringLiteral("qty"), QStringLiteral("f.qty")}, {QStringLiteral("Total"), QStringLiteral("f.total")},
                Quotient("Price", "Total", "qty")};
  s.filterMeasure = QStringLiteral("qty");
  s.auxQty = QStringLiteral("qty");
  ParamList now = c.input();  // what is held now: no dates
  now.remove(QStringLiteral("BeginDate"));
  now.remove(QStringLiteral("EndDate"));
  return RunStats(c.db(), s, now, c.operatorId());
}

// ---------------------------------------------------------------- loan documents
// The statistics of one loan document type per goods class or goods: the
// quantity, the amount (after discount on the conversions) and its average.
StatsProcDecl LoanDocStats(const char* proc, int type) {
  StatsProcDecl s;
  s.proc = QString::fromLatin1(proc);
  s.dimension = Dimension::Goods;
  s.types = {{type, 1}};
  const bool conversion = type == kBorrowToPurchase || type == kLendToSale;
  s.measures = {{QStringLiteral("Qty"), QStringLiteral("l.qty")},
                {QStringLiteral("total"), conversion ? QStringLiteral("l.discounttotal") : QStringLiteral("l.Total")},
                Quotient("price", "total", "Qty")};
  s.auxQty = QStringLiteral("Qty");
  return s;
}

const std::vector<StatsProcDecl>& LoanDocProcs() {
  static const std::vector<StatsProcDecl> decls = {
      LoanDocStats("PX_Get_JJDTJ", kBorrowIn),   LoanDocStats("PX_Get_JJHCDTJ", kBorrowReturn),
      LoanDocStats("PX_Get_JZJHDTJ", kBorrowToPurchase), LoanDocStats("PX_Get_JCDTJ", kLendOut),
      LoanDocStats("PX_Get_JCHHDTJ", kLendReturn), LoanDocStats("PX_Get_JZXSDTJ", kLendToSale)};
  return decls;
}

QString CaptionField() {
  return QStringLiteral("ifnull(nullif(a.dj_Caption, ''), %1) AS dj_Caption").arg(TypeCaptions(QStringLiteral("a.djType")));
}

// The loan lines of a goods: what the loan added (增加数量) and what its
// returns and conversions took back (减少数量, negative).
LedgerProcDecl LoanLedger(const char* proc, int out, int back, int converted) {
  LedgerProcDecl l;
  l.proc = QString::fromLatin1(proc);
  l.types = {{out, 1}, {back, -1}, {converted, -1}};
  l.fields = {CaptionField()};
  return l;
}

const std::vector<LedgerProcDecl>& LoanLedgerProcs() {
  static const std::vector<LedgerProcDecl> decls = {
      LoanLedger("PX_Get_SPJJMX", kBorrowIn, kBorrowReturn, kBorrowToPurchase),
      LoanLedger("PX_Get_SPJCMX", kLendOut, kLendReturn, kLendToSale)};
  return decls;
}

// ---------------------------------------------------------------- outsourced processing
// 委外领料查询: the materials issued less those returned, per goods class or
// goods, at what they cost: posting keeps the cost of an issue line (the
// average of its warehouse) and of a return line (what the processor's
// custody gave back) in costtotal, whatever price the line was typed at.
const StatsProcDecl& IssuedProcDecl() {
  static const StatsProcDecl s = [] {
    StatsProcDecl d;
    d.proc = QStringLiteral("P_JXC_Get_WWJG");
    d.dimension = Dimension::Goods;
    d.types = {{kMaterialIssue, 1}, {kMaterialReturn, -1}};
    d.measures = {{QStringLiteral("qty"), QStringLiteral("l.qty")}, {QStringLiteral("Total"), QStringLiteral("l.costtotal")},
                  Quotient("Price", "Total", "qty")};
    d.filterMeasure = QStringLiteral("qty");
    d.auxQty = QStringLiteral("qty");
    return d;
  }();
  return s;
}

// 委外完工商品查询: the finished lines of the completions with the
// processing fee and the value they came in at (amount + fee).
const LedgerProcDecl& FinishedProcDecl() {
  static const LedgerProcDecl s = [] {
    LedgerProcDecl d = FiguresLedger("P_JXC_Get_WWJG", {{kCompletion, 1}});
    d.lineCondition = QStringLiteral("l.itype <> 0");
    const QString received = QStringLiteral("(l.Total + ifnull(l.yftotal, 0))");
    d.measures = {{QStringLiteral("qty"), QStringLiteral("l.qty")},
                  {QStringLiteral("Total"), QStringLiteral("l.Total")},
                  {QStringLiteral("yfTotal"), QStringLiteral("ifnull(l.yftotal, 0)")},
                  {QStringLiteral("costTotal"), received},
                  UnsignedMeasure(QStringLiteral("costPrice"),
                                  QStringLiteral("CASE WHEN l.qty <> 0 THEN abs(%1 / l.qty) ELSE 0 END").arg(received))};
    // the finished quantity in the goods' units ("2箱3个")
    d.fields = {CaptionField(), QStringLiteral("fnGetBaseGoodsFZQty(l.goodsid, ifnull(l.unitid, 0), l.qty, 0) AS fzqty")};
    return d;
  }();
  return s;
}

// 委外领料明细账本: the issue and return lines of a goods, at cost as above.
const LedgerProcDecl& IssueLedgerProcDecl() {
  static const LedgerProcDecl s = [] {
    LedgerProcDecl d;
    d.proc = QStringLiteral("P_JXC_Get_WWJG");
    d.types = {{kMaterialIssue, 1}, {kMaterialReturn, -1}};
    d.measures = {{QStringLiteral("total"), QStringLiteral("l.costtotal")}};
    // the line's unit cost
    d.fields = {CaptionField(),
                QStringLiteral("CASE WHEN l.qty <> 0 THEN round(abs(l.costtotal / l.qty), 4) ELSE 0 END AS price")};
    return d;
  }();
  return s;
}

// 委外库存明细账本: the moves of a goods at a processor as posting keeps
// them in the stock ledger (flow kind 'ww', of no warehouse): what came in
// (rkqty) and went out (ckqty), the signed value (costtotal) and its unit
// value; the opening is fnGetInitStockGoods 'wwqty', 'wwtotal' over the same moves.
const StockLedgerProcDecl& ProcessorLedgerProcDecl() {
  static const StockLedgerProcDecl s = [] {
    StockLedgerProcDecl d{QStringLiteral("P_JXC_Get_WWJG")};
    d.kind = QStringLiteral("ww");
    d.partnerScope = true;
    return d;
  }();
  return s;
}

void Processing(ProcContext& c) {
  const QString q = c.param(QStringLiteral("QueryType")).toUpper();
  if (q == QLatin1String("WWKCCX")) return c.setPacket(Held(c, "P_JXC_Get_WWJG", "委外"));
  if (q == QLatin1String("WWLLCX")) return c.setPacket(RunStats(c.db(), IssuedProcDecl(), c.input(), c.operatorId()));
  if (q == QLatin1String("WWWGCX")) return c.setPacket(RunLedger(c.db(), FinishedProcDecl(), c.input(), c.operatorId()));
  if (q == QLatin1String("WWKCMX")) return c.setPacket(RunStockLedger(c.db(), ProcessorLedgerProcDecl(), c.input(), c.operatorId()));
  if (q == QLatin1String("WWLLMXZB")) return c.setPacket(RunLedger(c.db(), IssueLedgerProcDecl(), c.input(), c.operatorId()));
  throw Error(QStringLiteral("未知的查询类型[%1]").arg(c.param(QStringLiteral("QueryType"))));
}

const bool kRegistered = [] {
  ProcRegistry& r = ProcRegistry::instance();
  r.add(QStringLiteral("PX_Get_JJSPCX"), [](ProcContext& c) { c.setPacket(Held(c, "PX_Get_JJSPCX", "借进")); });
  r.add(QStringLiteral("PX_Get_JCSPCX"), [](ProcContext& c) { c.setPacket(Held(c, "PX_Get_JCSPCX", "借出")); });
  for (const StatsProcDecl& s : LoanDocProcs())
    r.add(s.proc, [&s](ProcContext& c) { c.setPacket(RunStats(c.db(), s, c.input(), c.operatorId())); });
  for (const LedgerProcDecl& s : LoanLedgerProcs())
    r.add(s.proc, [&s](ProcContext& c) { c.setPacket(RunLedger(c.db(), s, c.input(), c.operatorId())); });
  r.add(QStringLiteral("P_JXC_Get_WWJG"), &Processing);
  return true;
}();

}  // namespace

}  // namespace tovrin::server::report
