// PX_Get_DPFX, the analysis of one goods over a year: its sales by month,
// each figure a row of its own (quantity, amount, cost, margin, returns),
// answered by the report engine in one statement.
#include "appserver/ProcRegistry.h"
#include "appserver/report/ReportEngine.h"

namespace tovrin::server::report {

namespace {

const MonthItemsProcDecl& SingleGoods() {
  static const MonthItemsProcDecl s = [] {
    MonthItemsProcDecl m;
    m.proc = QStringLiteral("PX_Get_DPFX");
    m.types = {{1, 1}, {2, -1}, {3, 1}, {40, 1}, {44, 1}};
    // a returned line counts with the sign -1: its figure is negated back to show positive
    const QString returned = QStringLiteral("CASE WHEN a.djType = 2 OR (a.djType = 3 AND l.itype = 0) THEN -l.qty ELSE 0 END");
    m.items = {{QStringLiteral("销售数量"), QStringLiteral("l.qty")},
               {QStringLiteral("销售金额"), QStringLiteral("l.discounttotal")},
               {QStringLiteral("含税金额"), QStringLiteral("l.taxTotalSum")},
               {QStringLiteral("销售成本"), QStringLiteral("l.costtotal")},
               {QStringLiteral("销售毛利"), QStringLiteral("l.discounttotal - l.costtotal")},
               {QStringLiteral("退货数量"), returned}};
    return m;
  }();
  return s;
}

const bool kRegistered = [] {
  ProcRegistry::instance().add(QStringLiteral("PX_Get_DPFX"), [](ProcContext& c) {
    c.setPacket(RunMonthItems(c.db(), SingleGoods(), c.input(), c.operatorId()));
  });
  return true;
}();

}  // namespace

}  // namespace tovrin::server::report
