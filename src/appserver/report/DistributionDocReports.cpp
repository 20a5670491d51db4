// The request and the acceptance keep the receiving warehouse in
// IntoStock_id and the shipping (distributing) one in OutStock_id, the note
// the other way round; ";psck=" narrows the shipping and ";rkck=" the
// receiving warehouse of all three documents.
#include "appserver/report/DistributionDocReports.h"

#include "appserver/ProcRegistry.h"
#include "appserver/report/ReportEngine.h"

namespace tovrin::server::report {

namespace {

constexpr int kRequest = 61, kNote = 62, kAcceptance = 63;
const std::vector<TypeSign> kTypes = {{kRequest, 1}, {kNote, 1}, {kAcceptance, 1}};

QString Of(int type, const QString& expr) {
  return QStringLiteral("CASE WHEN a.djType = %1 THEN %2 ELSE 0 END").arg(type).arg(expr);
}

std::vector<ScopeToken> WarehouseTokens() {
  const QString shipping = QStringLiteral("(CASE WHEN a.djType = %1 THEN a.IntoStock_id ELSE a.OutStock_id END)").arg(kNote);
  const QString receiving = QStringLiteral("(CASE WHEN a.djType = %1 THEN a.OutStock_id ELSE a.IntoStock_id END)").arg(kNote);
  return {{QStringLiteral("filter"), QStringLiteral("psck"), QStringLiteral("baseCK"), shipping + QStringLiteral(" IN %1")},
          {QStringLiteral("filter"), QStringLiteral("rkck"), QStringLiteral("baseCK"), receiving + QStringLiteral(" IN %1")}};
}

void Statistics(ProcContext& c) {
  StatsProcDecl s;
  s.proc = QStringLiteral("P_JXC_Get_Other");
  s.dimension = Dimension::Goods;
  s.types = kTypes;
  s.filterMeasure = QStringLiteral("psQty");
  s.tokens = WarehouseTokens();
  // a force-completed request line writes off what was not distributed
  s.auxQty = QStringLiteral("psQty");  // the distributed quantity in the goods' units
  s.measures = {{QStringLiteral("sqQty"), Of(kRequest, QStringLiteral("l.qty"))},
                {QStringLiteral("qzwcQty"), Of(kRequest, QStringLiteral("CASE WHEN l.isOver = 2 THEN l.qty - ifnull(l.toQty, 0) ELSE 0 END"))},
                {QStringLiteral("psQty"), Of(kNote, QStringLiteral("l.qty"))},
                {QStringLiteral("ysQty"), Of(kAcceptance, QStringLiteral("l.qty"))},
                {QStringLiteral("psje"), Of(kNote, QStringLiteral("l.Total"))},
                {QStringLiteral("cbje"), Of(kNote, QStringLiteral("l.costtotal"))}};
  c.setPacket(RunStats(c.db(), s, c.input(), c.operatorId()));
}

void Ledger(ProcContext& c) {
  LedgerProcDecl l = FiguresLedger("P_JXC_Get_Other", {{kNote, 1}});
  l.measures = {{QStringLiteral("Qty"), QStringLiteral("l.qty")},
                {QStringLiteral("total"), QStringLiteral("l.Total")},
                {QStringLiteral("costtotal"), QStringLiteral("l.costtotal")}};
  l.fields = {QStringLiteral("ifnull(nullif(a.dj_Caption, ''), ifnull(t.name, '')) AS dj_Caption"),
              QStringLiteral("a.jsr_id AS zy_id, ifnull(z.code, '') AS zy_zybh, ifnull(z.fullname, '') AS zy_zyqm"),
              QStringLiteral("round(l.Price, 4) AS price, round(l.costprice, 4) AS costprice, l.comment AS comment")};
  c.setPacket(RunLedger(c.db(), l, c.input(), c.operatorId()));
}

}  // namespace

bool AnswerDistributionQuery(ProcContext& c, const QString& queryType) {
  const QString q = queryType.toUpper();
  if (q == QLatin1String("PSSPTJ")) Statistics(c);
  else if (q == QLatin1String("PSSPMXZB")) Ledger(c);
  else return false;
  return true;
}

}  // namespace tovrin::server::report
