// The distributions: per goods row the purchases (or the stock) of every chosen
// member in a band of its own (Qty<id>, Total<id>) and their sum (SumQty,
// SumTotal). PX_Get_DWJHFB takes the partners of wldwStr's ";selectid=(12,15,0)",
// PX_Get_CKJHFB the warehouses of ckStr's, PX_Get_KCZKFB the stock of them (member -3: the consigned stock, wtQty and wtTotal);
// PX_Get_DWXSFB and PX_Get_CKXSFB the same over the sales, before tax or,
// with ";totalType=1", after it. Each request becomes a declaration
// for the report engine with a measure pair per member and the lines of the
// members only, answered by the engine's one statement.
#include "appserver/ProcRegistry.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/ReportEngine.h"

namespace tovrin::server::report {

namespace {

// Purchases, returns and exchanges as the purchase pages count them; sales,
// returns and exchanges as the sales pages do.
const std::vector<TypeSign> kTypes = {{5, 1}, {6, -1}, {7, 1}, {37, 1}, {46, 1}};
const std::vector<TypeSign> kSalesTypes = {{1, 1}, {2, -1}, {3, 1}, {40, 1}, {44, 1}};
const char* const kStockOf =
    "(CASE WHEN l.IntoStock_id > 0 THEN l.IntoStock_id WHEN a.IntoStock_id > 0 THEN a.IntoStock_id ELSE a.OutStock_id END)";

struct Members {
  const char* proc;
  const char* key;     // the key that carries ";selectid="
  const char* member;  // the member of a line
  Source source = Source::Lines;
  const char* qty = "l.qty";
  const char* total = "l.discounttotal";
  const std::vector<TypeSign>* types = &kTypes;
  // ";totalType=1" of filter sums this amount instead (税后金额); none: always `total`
  const char* taxedTotal = nullptr;
};
const Members kKinds[] = {
    {"PX_Get_DWJHFB", "wldwStr", "a.wldw_id"},
    {"PX_Get_CKJHFB", "ckStr", kStockOf},
    // the stock distribution: the stock and its value per warehouse, over the stock ledger
    {"PX_Get_KCZKFB", "ckStr", "f.stockid", Source::StockFlow, "f.qty", "f.total"},
    {"PX_Get_DWXSFB", "wldwStr", "a.wldw_id", Source::Lines, "l.qty", "l.discounttotal", &kSalesTypes, "l.taxTotalSum"},
    {"PX_Get_CKXSFB", "ckStr", kStockOf, Source::Lines, "l.qty", "l.discounttotal", &kSalesTypes, "l.taxTotalSum"},
};

// The member of the consigned stock (委托库存) of the stock distribution: the
// goods held by consignees now (baseOtherStock), as moves of warehouse -3.
constexpr qint64 kConsigned = -3;
const QString kConsignedSource = QStringLiteral(
    "SELECT goodsid, stockid, date, kind, qty, total, fdwqty FROM baseGoodsFlow UNION ALL SELECT goodsid, -3, '', '', qty, "
    "total, 0 FROM baseOtherStock WHERE itype = '委托'");

void Distribution(ProcContext& c, const Members& kind) {
  const QString selected = FilterString(c.param(QLatin1String(kind.key))).value(QStringLiteral("selectid"));
  std::vector<qint64> ids = procs::IdList(selected);
  // the consigned stock's member, after the warehouses
  const bool consigned = kind.source == Source::StockFlow &&
                         QString(selected).remove(u'(').remove(u')').remove(u' ').split(u',').contains(QStringLiteral("-3"));
  if (consigned) ids.push_back(kConsigned);
  StatsProcDecl s;
  s.proc = QLatin1String(kind.proc);
  s.dimension = Dimension::Goods;
  s.types = *kind.types;
  s.source = kind.source;
  if (consigned) s.stockSource = kConsignedSource;
  s.filterMeasure = QStringLiteral("SumQty");
  const QString member = QLatin1String(kind.member);
  QStringList list;
  for (qint64 id : ids) list << QString::number(id);
  s.lineCondition = QStringLiteral("%1 IN (%2)").arg(member, list.isEmpty() ? QStringLiteral("0") : list.join(u','));
  const bool taxed = kind.taxedTotal &&
                     FilterString(c.param(QStringLiteral("filter"))).value(QStringLiteral("totalType")) == QLatin1String("1");
  const QString qty = QLatin1String(kind.qty), total = QLatin1String(taxed ? kind.taxedTotal : kind.total);
  s.measures = {{QStringLiteral("SumQty"), qty}, {QStringLiteral("SumTotal"), total}};
  for (qint64 id : ids) {
    const QString in = QStringLiteral("CASE WHEN %1 = %2 THEN %3 ELSE 0 END").arg(member).arg(id);
    const bool wt = consigned && id == kConsigned;
    s.measures.push_back({wt ? QStringLiteral("wtQty") : QStringLiteral("Qty%1").arg(id), in.arg(qty)});
    s.measures.push_back({wt ? QStringLiteral("wtTotal") : QStringLiteral("Total%1").arg(id), in.arg(total)});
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
