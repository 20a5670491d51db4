// The distributions: per goods row the purchases (or the stock) of every chosen
// member in a band of its own (Qty<id>, Total<id>) and their sum (SumQty,
// SumTotal). PX_Get_DWJHFB takes the partners of wldwStr's ";selectid=(12,15,0)",
// PX_Get_CKJHFB the warehouses of ckStr's, PX_Get_KCZKFB the stock of them. Each request becomes a declaration
// for the report engine with a measure pair per member and the lines of the
// members only, answered by the engine's one statement.
#include "appserver/ProcRegistry.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/ReportEngine.h"

namespace tovrin::server::report {

namespace {

// Purchases, returns and exchanges as the purchase pages count them.
const std::vector<TypeSign> kTypes = {{5, 1}, {6, -1}, {7, -1, 1}, {37, 1}, {46, 1}};

struct Members {
  const char* proc;
  const char* key;     // the key that carries ";selectid="
  const char* member;  // the member of a line
  Source source = Source::Lines;
  const char* qty = "l.qty";
  const char* total = "l.discounttotal";
};
const Members kKinds[] = {
    {"PX_Get_DWJHFB", "wldwStr", "a.wldw_id"},
    {"PX_Get_CKJHFB", "ckStr",
     "(CASE WHEN l.IntoStock_id > 0 THEN l.IntoStock_id WHEN a.IntoStock_id > 0 THEN a.IntoStock_id ELSE a.OutStock_id END)"},
    // the stock distribution: the stock and its value per warehouse, over the stock ledger
    {"PX_Get_KCZKFB", "ckStr", "f.stockid", Source::StockFlow, "f.qty", "f.total"},
};

void Distribution(ProcContext& c, const Members& kind) {
  const std::vector<qint64> ids =
      procs::IdList(FilterString(c.param(QLatin1String(kind.key))).value(QStringLiteral("selectid")));
  StatsSpec s;
  s.proc = QLatin1String(kind.proc);
  s.dimension = Dimension::Goods;
  s.types = kTypes;
  s.source = kind.source;
  s.filterMeasure = QStringLiteral("SumQty");
  const QString member = QLatin1String(kind.member);
  QStringList list;
  for (qint64 id : ids) list << QString::number(id);
  s.lineCondition = QStringLiteral("%1 IN (%2)").arg(member, list.isEmpty() ? QStringLiteral("0") : list.join(u','));
  const QString qty = QLatin1String(kind.qty), total = QLatin1String(kind.total);
  s.measures = {{QStringLiteral("SumQty"), qty}, {QStringLiteral("SumTotal"), total}};
  for (qint64 id : ids) {
    const QString in = QStringLiteral("CASE WHEN %1 = %2 THEN %3 ELSE 0 END").arg(member).arg(id);
    s.measures.push_back({QStringLiteral("Qty%1").arg(id), in.arg(qty)});
    s.measures.push_back({QStringLiteral("Total%1").arg(id), in.arg(total)});
  }
  c.setPacket(RunStats(c.db(), s, c.input(), c.operatorId()));
}

const bool kRegistered = [] {
  for (const Members& k : kKinds)
    ProcRegistry::instance().add(QLatin1String(k.proc), [&k](ProcContext& c) { Distribution(c, k); });
  return true;
}();

}  // namespace

}  // namespace tovrin::server::report
