// PX_Get_SPBZQCX, the shelf-life query: the stock batches (the stock ledger
// summed per goods, warehouse and batch) of the warehouse scope whose expiry
// date falls within ";day=" days from today (or is past), with the batch's
// quantity, unit cost and value, the goods' shelf life (bzq, in days), the
// batch number, production date (scrq) and expiry date (dqrq). One statement.
#include <QDate>

#include "appserver/ProcRegistry.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/ReportEngine.h"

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
  const QString sql =
      QStringLiteral(
          "SELECT m.goodsid AS sp_id, g.code AS sp_spbh, g.fullname AS sp_spqm, g.name AS sp_spjm, g.gg AS sp_gg, g.xh AS "
          "sp_xh, g.unit AS sp_jldw, m.stockid AS ck_id, k.code AS ck_ckbh, k.fullname AS ck_ckqm, round(m.qty, 4) AS qty, "
          "round(m.total / m.qty, 4) AS Price, round(m.total, 4) AS Total, CASE WHEN ifnull(g.yxqNum, 0) > 0 THEN "
          "g.yxqNum || '天' ELSE '' END AS bzq, b.ph AS ph, b.outdate AS scrq, b.yxqdate AS dqrq FROM (SELECT f.goodsid, "
          "f.stockid, f.goodspc, sum(f.qty) AS qty, sum(f.total) AS total FROM baseGoodsFlow AS f%1 GROUP BY f.goodsid, "
          "f.stockid, f.goodspc) AS m JOIN baseGoodsStock AS b ON b.id = (SELECT min(x.id) FROM baseGoodsStock AS x WHERE "
          "x.goodspc = m.goodspc) JOIN basegoods AS g ON g.id = m.goodsid LEFT JOIN baseCK AS k ON k.id = m.stockid WHERE "
          "m.qty > 0.00001 AND ifnull(b.yxqdate, '') <> '' AND b.yxqdate <= ?%2 ORDER BY b.yxqdate, g.code, k.code")
          .arg(w.sql())
          .arg(binds.size());
  procs::Answer(c, sql, binds);
}

}  // namespace

TOVRIN_REGISTER_PROC("PX_Get_SPBZQCX", ShelfLife);

}  // namespace tovrin::server::report
