#pragma once
// The stock report procedures that share a procedure name with another
// page's request and are dispatched there by QueryType.
#include <QString>

namespace tovrin::server {
class ProcContext;
}

namespace tovrin::server::report {

// PX_Get_KCZKB with QueryType KCZKB: the stock status per goods class or
// goods at a warehouse (or all), summed over the stock ledger.
void StockStatus(ProcContext& c);

// The stock per goods, warehouse and batch: the moves f of the conditions
// `where` (" WHERE ...", over baseGoodsFlow f) summed per batch as m, with
// the goods (id, sp_...), the warehouse (ck_...), qty, Price, Total, the
// batch's ph, outDate and yxqDate (also as scrq, dqrq) (b) and the shelf life bzq, the rows kept
// by `condition` (and its order) over m, g, k and b. One statement.
QString StockBatchesSql(const QString& where, const QString& condition);

// The reference price of a stock page (";ckj=" code 0 to 6) over the goods g.
QString ReferencePrice(qint64 code);

}  // namespace tovrin::server::report
