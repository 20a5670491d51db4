// The consignment report procedure P_JXC_Get_DX, answered by QueryType from
// the posted documents on the report engine: the custody stock of goods
// received on consignment (ST...) and of goods placed with customers
// (WT...), its movements in a period, per goods, per partner, per goods and
// partner, the document lines behind them and, per delivery line, what
// became of it.
//
// A line moves the custody stock by its document type: a receipt (delivery)
// adds its quantity, amount and value; a return and a settlement take their
// quantity, amount and the value of that quantity at the unit value of the
// line they draw on (s_orderid); a price adjustment changes the amount
// only (in consignments received also the value: what is owed changes with
// it). A line's value taken in is its cost, else its amount.
#include "appserver/report/ConsignmentReports.h"

#include "appserver/ProcRegistry.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/ReportEngine.h"
#include "common/Error.h"
#include "common/SqlText.h"

#include <QDate>

namespace tovrin::server::report {

namespace {

struct Family {
  const char* kind;  // the stock balance function's prefix
  int receipt, ret, settle, adjust;
  bool adjustsValue;
};
constexpr Family kIn{"st", 45, 48, 46, 50, true};
constexpr Family kOut{"wt", 43, 47, 44, 49, false};

const QString kAmount = QStringLiteral("(CASE WHEN ifnull(l.discounttotal, 0) <> 0 THEN l.discounttotal ELSE ifnull(l.Total, 0) END)");
// what the line took in: its cost, else its amount (signed as stored)
const QString kValueIn = QStringLiteral("(CASE WHEN abs(ifnull(l.costtotal, 0)) > 1e-9 THEN l.costtotal ELSE %1 END)").arg(kAmount);
// the unit value of the line a return or settlement draws on
const QString kSourceUnit = QStringLiteral(
    "ifnull((SELECT CASE WHEN abs(s.BaseQty) > 1e-9 THEN abs(CASE WHEN abs(ifnull(s.costtotal, 0)) > 1e-9 THEN s.costtotal "
    "WHEN ifnull(s.discounttotal, 0) <> 0 THEN s.discounttotal ELSE ifnull(s.Total, 0) END) / abs(s.BaseQty) ELSE 0 END "
    "FROM djList AS s WHERE s.orderid = l.s_orderid), 0)");
const QString kValueOut = QStringLiteral("(l.BaseQty * %1)").arg(kSourceUnit);

std::vector<TypeSign> Types(const Family& f) { return {{f.receipt, 1}, {f.ret, 1}, {f.settle, 1}, {f.adjust, 1}}; }

QString Qty(const Family& f) {
  return QStringLiteral("CASE a.djType WHEN %1 THEN l.BaseQty WHEN %2 THEN -l.BaseQty WHEN %3 THEN -l.BaseQty ELSE 0 END")
      .arg(f.receipt)
      .arg(f.ret)
      .arg(f.settle);
}
QString Amount(const Family& f) {
  return QStringLiteral("CASE a.djType WHEN %1 THEN %3 WHEN %2 THEN %3 ELSE -%3 END").arg(f.receipt).arg(f.adjust).arg(kAmount);
}
QString Value(const Family& f) {
  return QStringLiteral("CASE a.djType WHEN %1 THEN %2 WHEN %3 THEN %4 ELSE -%5 END")
      .arg(f.receipt)
      .arg(kValueIn)
      .arg(f.adjust)
      .arg(f.adjustsValue ? kAmount : QStringLiteral("0"))
      .arg(kValueOut);
}
// A figure of one type's lines only, positive (returns and settlements as taken).
QString Of(int type, const QString& expr, const QString& when = QString()) {
  return QStringLiteral("CASE WHEN a.djType = %1%2 THEN %3 ELSE 0 END").arg(type).arg(when.isEmpty() ? QString() : " AND " + when, expr);
}

// The stock per goods class or goods, or per partner class or partner: quantity, amount and value.
StatsProcDecl StockProcDecl(const Family& f, Dimension d) {
  StatsProcDecl s;
  s.proc = QStringLiteral("P_JXC_Get_DX");
  s.dimension = d;
  s.types = Types(f);
  if (d == Dimension::Goods) s.measures.push_back({QStringLiteral("qty"), Qty(f)});
  s.measures.push_back({QStringLiteral("Total"), Amount(f)});
  s.measures.push_back({QStringLiteral("costTotal"), Value(f)});
  s.filterMeasure = d == Dimension::Goods ? QStringLiteral("qty") : QStringLiteral("Total");
  s.positiveFilter = d == Dimension::Goods;  // 数量大于0; the partners' 不显示金额为0的行
  if (d == Dimension::Goods) s.auxQty = QStringLiteral("qty");
  return s;
}

// Receipts (deliveries), returns and settlements of a period with the
// balance before it (the engine's comparison period: every day before the begin date).
StatsProcDecl PeriodProcDecl(const Family& f) {
  StatsProcDecl s;
  s.proc = QStringLiteral("P_JXC_Get_DX");
  s.dimension = Dimension::Goods;
  s.types = Types(f);
  s.comparison = true;
  const QString before = QStringLiteral("{comparison}"), within = QStringLiteral("{period}");
  auto add = [&](const char* name, const QString& expr) { s.measures.push_back({QLatin1String(name), expr}); };
  add("qcQty", QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(before, Qty(f)));
  add("qcTotal", QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(before, Amount(f)));
  add("qccostTotal", QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(before, Value(f)));
  add("shQty", Of(f.receipt, QStringLiteral("l.BaseQty"), within));
  add("shTotal", Of(f.receipt, kAmount, within));
  add("shcostTotal", Of(f.receipt, kValueIn, within));
  add("thQty", Of(f.ret, QStringLiteral("l.BaseQty"), within));
  add("thTotal", Of(f.ret, kAmount, within));
  add("thcostTotal", Of(f.ret, kValueOut, within));
  add("jsQty", Of(f.settle, QStringLiteral("l.BaseQty"), within));
  add("jsTotal", Of(f.settle, kAmount, within));
  add("jscostTotal", Of(f.settle, kValueOut, within));
  add("QmCostTotal", Value(f));
  s.filterMeasures = {QStringLiteral("qcQty"), QStringLiteral("shQty"), QStringLiteral("thQty"), QStringLiteral("jsQty")};
  return s;
}

LedgerProcDecl LinesProcDecl(const Family& f) {
  LedgerProcDecl l = FiguresLedger("P_JXC_Get_DX", Types(f));
  l.measures = {{QStringLiteral("Qty"), Qty(f)}, {QStringLiteral("total"), Amount(f)}, {QStringLiteral("costTotal"), Value(f)}};
  l.fields = {QStringLiteral("ifnull(nullif(a.dj_Caption, ''), %1) AS dj_Caption").arg(TypeCaptions(QStringLiteral("a.djType")))};
  return l;
}

QString DayBefore(const QString& date) {
  const QDate d = QDate::fromString(date.left(10), QStringLiteral("yyyy-MM-dd"));
  return d.isValid() ? d.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

void Stock(ProcContext& c, const Family& f, Dimension d) {
  static const StatsProcDecl goods[] = {StockProcDecl(kIn, Dimension::Goods), StockProcDecl(kOut, Dimension::Goods)};
  static const StatsProcDecl partners[] = {StockProcDecl(kIn, Dimension::Partner), StockProcDecl(kOut, Dimension::Partner)};
  const int i = &f == &kIn ? 0 : 1;
  ParamList request = c.input();
  // the partner pages choose by amount: ";total=" tests the amount as ";qty=" would
  const FilterString filter(request.value(QStringLiteral("filter")));
  if (d == Dimension::Partner)
    request.setValue(QStringLiteral("filter"), QStringLiteral(";qty=") + filter.value(QStringLiteral("total")));
  c.setPacket(RunStats(c.db(), d == Dimension::Goods ? goods[i] : partners[i], request, c.operatorId()));
}

void Period(ProcContext& c, const Family& f) {
  static const StatsProcDecl decls[] = {PeriodProcDecl(kIn), PeriodProcDecl(kOut)};
  ParamList request = c.input();
  if (request.value(QStringLiteral("BeginDate")).isEmpty()) request.setValue(QStringLiteral("BeginDate"), QStringLiteral("1900-01-01"));
  request.setValue(QStringLiteral("filter"), request.value(QStringLiteral("filter")) + QStringLiteral(";BeginDate_=;EndDate_=") +
                                                 DayBefore(request.value(QStringLiteral("BeginDate"))));
  c.setPacket(RunStats(c.db(), decls[&f == &kIn ? 0 : 1], request, c.operatorId()));
}

void Lines(ProcContext& c, const Family& f) {
  static const LedgerProcDecl decls[] = {LinesProcDecl(kIn), LinesProcDecl(kOut)};
  c.setPacket(RunLedger(c.db(), decls[&f == &kIn ? 0 : 1], c.input(), c.operatorId()));
}

// One row per goods and partner: the period's movement and the stock at its end.
void GoodsPartners(ProcContext& c, const Family& f) {
  ParamList request = c.input();
  const QString begin = request.value(QStringLiteral("BeginDate"));
  request.remove(QStringLiteral("BeginDate"));
  procs::Where w;
  RequestLineConditions(w, Types(f), request, c.operatorId());
  w.add(QStringLiteral("l.goodsid > 0"));
  const QString within = begin.isEmpty() ? QStringLiteral("1 = 1") : QStringLiteral("a.date >= ") + QuotedStr(begin);
  const QString sql =
      QStringLiteral(
          "SELECT %1, %2, round(sum(CASE WHEN %3 THEN %4 ELSE 0 END), 4) AS Qty, round(sum(CASE WHEN %3 THEN %5 ELSE 0 "
          "END), 4) AS Total, round(sum(%4), 4) AS qmQty, round(sum(%5), 4) AS qmTotal FROM djList AS l JOIN djindex AS a "
          "ON a.id = l.id LEFT JOIN basegoods AS g ON g.id = l.goodsid LEFT JOIN baseWLDW AS w ON w.id = a.wldw_id%6 "
          "GROUP BY l.goodsid, a.wldw_id ORDER BY g.code, g.id, w.code, w.id")
          .arg(MemberFields(Dimension::Goods, QStringLiteral("g")), MemberFields(Dimension::Partner, QStringLiteral("w")),
               within, Qty(f), Amount(f), w.sql());
  procs::Answer(c, sql, w.binds());
}

// One row per delivery line in the period with what came back and what was
// settled of it before the filter's date.
void DeliveryLines(ProcContext& c) {
  const QString until = FilterString(c.param(QStringLiteral("filter"))).value(QStringLiteral("Date"));
  procs::Where w;
  RequestLineConditions(w, {{kOut.receipt, 1}}, c.input(), c.operatorId());
  w.add(QStringLiteral("l.goodsid > 0"));
  const QString drawn = QStringLiteral(
      "SELECT x.s_orderid AS src, sum(CASE WHEN b.djType = %1 THEN x.BaseQty ELSE 0 END) AS thQty, sum(CASE WHEN "
      "b.djType = %1 THEN CASE WHEN ifnull(x.discounttotal, 0) <> 0 THEN x.discounttotal ELSE ifnull(x.Total, 0) END ELSE "
      "0 END) AS thTotal, sum(CASE WHEN b.djType = %2 THEN x.BaseQty ELSE 0 END) AS ysQty, sum(CASE WHEN b.djType = %2 "
      "THEN CASE WHEN ifnull(x.discounttotal, 0) <> 0 THEN x.discounttotal ELSE ifnull(x.Total, 0) END ELSE 0 END) AS "
      "ysTotal FROM djList AS x JOIN djindex AS b ON b.id = x.id WHERE b.dj_state = 2 AND b.djType IN (%1, %2) AND "
      "x.s_orderid > 0%3 GROUP BY x.s_orderid")
                              .arg(kOut.ret)
                              .arg(kOut.settle)
                              .arg(until.isEmpty() ? QString() : QStringLiteral(" AND b.date < ") + QuotedStr(until));
  const QString sql =
      QStringLiteral(
          "SELECT a.id AS id, l.orderid AS orderid, a.djType AS djType, %1, %2, a.code AS fhdCode, substr(a.date, 1, 10) "
          "AS fhdDate, ifnull(z.fullname, '') AS fhdjsrName, ifnull(a.summery, '') AS fhdZhaiYao, ifnull(a.comment, '') AS "
          "fhdjssm, round(l.BaseQty, 4) AS fhQty, round(%3, 4) AS fhTotal, round(%4, 4) AS fhCostTotal, "
          "round(ifnull(r.thQty, 0), 4) AS thQty, round(ifnull(r.thTotal, 0), 4) AS thTotal, round(ifnull(r.ysQty, 0), 4) "
          "AS ysQty, round(ifnull(r.ysTotal, 0), 4) AS ysTotal FROM djList AS l JOIN djindex AS a ON a.id = l.id LEFT "
          "JOIN basegoods AS g ON g.id = l.goodsid LEFT JOIN baseWLDW AS w ON w.id = a.wldw_id LEFT JOIN baseZY AS z ON "
          "z.id = a.jsr_id LEFT JOIN (%5) AS r ON r.src = l.orderid%6 ORDER BY substr(a.date, 1, 10), a.id, l.rowno, "
          "l.orderid")
          .arg(MemberFields(Dimension::Goods, QStringLiteral("g")), MemberFields(Dimension::Partner, QStringLiteral("w")),
               kAmount, kValueIn, drawn, w.sql());
  procs::Answer(c, sql, w.binds());
}

void GetDX(ProcContext& c) {
  const QString q = c.param(QStringLiteral("QueryType")).toUpper();
  const Family& f = q.startsWith(QLatin1String("ST")) ? kIn : kOut;
  if (q == QLatin1String("STKCCX") || q == QLatin1String("WTKCCX")) return Stock(c, f, Dimension::Goods);
  if (q == QLatin1String("STGYSCX") || q == QLatin1String("WTKHCX")) return Stock(c, f, Dimension::Partner);
  if (q == QLatin1String("STJSCX") || q == QLatin1String("WTJSCX")) return Period(c, f);
  if (q == QLatin1String("STGYSSPCX") || q == QLatin1String("WTKHSPCX")) return GoodsPartners(c, f);
  if (q == QLatin1String("STSHCKMXZB") || q == QLatin1String("STGYSSPMX") || q == QLatin1String("WTFHKCMX") ||
      q == QLatin1String("WTCXMXZB") || q == QLatin1String("WTKHSPMX"))
    return Lines(c, f);
  if (q == QLatin1String("WTSPMX")) return DeliveryLines(c);
  throw Error(QStringLiteral("P_JXC_Get_DX不支持查询类型[%1]").arg(c.param(QStringLiteral("QueryType"))));
}

}  // namespace

QString ConsignmentMovesSql(const QString& flowKind) {
  const Family* f = flowKind.compare(QLatin1String("st"), Qt::CaseInsensitive) == 0   ? &kIn
                    : flowKind.compare(QLatin1String("wt"), Qt::CaseInsensitive) == 0 ? &kOut
                                                                                      : nullptr;
  if (!f) return {};
  return QStringLiteral(
             "SELECT a.date AS date, l.goodsid AS goodsid, a.wldw_id AS wldw_id, %1 AS qty, %2 AS total, %3 AS costtotal "
             "FROM djList AS l JOIN djindex AS a ON a.id = l.id WHERE a.dj_state = 2 AND a.djType IN (%4, %5, %6, %7) AND "
             "l.goodsid > 0")
      .arg(Qty(*f), Amount(*f), Value(*f))
      .arg(f->receipt)
      .arg(f->ret)
      .arg(f->settle)
      .arg(f->adjust);
}

TOVRIN_REGISTER_PROC("P_JXC_Get_DX", GetDX);

}  // namespace tovrin::server::report
