// PX_Get_SPBZQCX, the shelf-life query: the stock batches (the stock ledger
// summed per goods, warehouse and batch) of the warehouse scope whose expiry
// date falls within ";day=" days from today (or is past), with the batch's
// quantity, unit cost and value, the goods' shelf life (bzq, in days), the
// batch number, production date (scrq) and expiry date (dqrq). One statement.
#include <QDate>

#include "appserver/ProcRegistry.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/ReportEngine.h"
#include "appserver/report/StockReports.h"

namespace tovrin::server::report {

namespace {

using procs::ToInt;
using procs::Where;

void ShelfLife(ProcContext& c) {
  const qint64 days = std::max<qint64>(ToInt(FilterString(c.param(QStringLiteral("filter"))).value(QStringLiteral("day"))), 0);
  const QString until = QDate::currentDate().addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
  Where w;
  StockFlowConditions(c.db(), w, c.input(), c.operatorId());
  w.add(QStringLiteral("f.goodspc > 0"));
  std::vector<Value> binds = w.binds();
  binds.push_back(Value(until));
  const QString sql = StockBatchesSql(w.sql(), QStringLiteral("m.qty > 0.00001 AND ifnull(b.yxqdate, '') <> '' AND "
                                                              "b.yxqdate <= ?%1 ORDER BY b.yxqdate, g.code, k.code")
                                                   .arg(binds.size()));
  procs::Answer(c, sql, binds);
}

}  // namespace

TOVRIN_REGISTER_PROC("PX_Get_SPBZQCX", ShelfLife);

}  // namespace tovrin::server::report
