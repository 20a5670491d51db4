// The batch reports over the stock ledger (baseGoodsFlow, moves carry their
// batch goodspc): PX_Get_KCPCLB, the stock of each goods per warehouse and
// batch with its unit cost and value, and PX_Get_SPPCGZ, the moves of a
// batch (";ph=" of filter, the batch number of the document line; a line
// comment ";RowComment=" narrows by its text) of the goods scope in the dates.
// Each one statement.
#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/ReportEngine.h"
#include "appserver/report/StockReports.h"

namespace tovrin::server::report {

QString StockBatchesSql(const QString& where, const QString& condition) {
  return QStringLiteral(
             "SELECT m.goodsid AS id, %1, m.stockid AS ck_id, ifnull(k.code, '') AS ck_ckbh, ifnull(k.fullname, '') AS "
             "ck_ckqm, round(m.qty, 4) AS qty, CASE WHEN abs(m.qty) > 1e-9 THEN round(m.total / m.qty, 4) ELSE 0 END AS "
             "Price, round(m.total, 4) AS Total, ifnull(b.ph, '') AS ph, ifnull(b.outdate, '') AS outDate, "
             "ifnull(b.yxqdate, '') AS yxqDate, ifnull(b.outdate, '') AS scrq, ifnull(b.yxqdate, '') AS dqrq, CASE WHEN ifnull(g.yxqNum, 0) > 0 THEN g.yxqNum || '天' ELSE '' END AS bzq "
             "FROM (SELECT f.goodsid, f.stockid, f.goodspc, sum(f.qty) AS qty, sum(f.total) AS total FROM baseGoodsFlow AS "
             "f%2 GROUP BY f.goodsid, f.stockid, f.goodspc) AS m LEFT JOIN baseGoodsStock AS b ON b.id = (SELECT min(x.id) "
             "FROM baseGoodsStock AS x WHERE x.goodspc = m.goodspc AND m.goodspc > 0) JOIN basegoods AS g ON g.id = "
             "m.goodsid LEFT JOIN baseCK AS k ON k.id = m.stockid WHERE %3")
      .arg(MemberFields(Dimension::Goods, QStringLiteral("g")), where, condition);
}

namespace {

using procs::Where;

void BatchList(ProcContext& c) {
  Where w;
  StockFlowConditions(c.db(), w, c.input(), c.operatorId());
  procs::Answer(c,
                StockBatchesSql(w.sql(), QStringLiteral("abs(m.qty) > 1e-9 ORDER BY g.code, k.code, b.ph, m.goodspc")),
                w.binds());
}

void BatchTracking(ProcContext& c) {
  Where w;
  StockFlowConditions(c.db(), w, c.input(), c.operatorId());
  w.add(QStringLiteral("f.billid > 0 AND a.dj_state = 2"));
  const FilterString filter(c.param(QStringLiteral("filter")));
  if (filter.value(QStringLiteral("isred")) == QLatin1String("1"))
    w.add(QStringLiteral("a.isred = 0 AND a.isredword = 0"));
  const QString batch = filter.value(QStringLiteral("ph")).trimmed();
  if (!batch.isEmpty()) w.add(QStringLiteral("ifnull(nullif(l.ph, ''), b.ph) = ?"), {Value(batch)});
  const QString comment = filter.value(QStringLiteral("RowComment")).trimmed();
  if (!comment.isEmpty()) w.add(QStringLiteral("instr(ifnull(l.comment, ''), ?) > 0"), {Value(comment)});
  const QString sql =
      QStringLiteral(
          "SELECT CASE WHEN a.isred > 0 OR a.isredword > 0 THEN 1 ELSE 0 END AS isred, f.djType AS djType, a.id AS id, "
          "a.code AS code, substr(f.date, 1, 10) AS date, ifnull(nullif(a.dj_Caption, ''), %1) AS dj_Caption, "
          "ifnull(a.summery, '') AS summery, a.wldw_id AS dw_id, ifnull(w.code, '') AS dw_dwbh, ifnull(w.fullname, '') "
          "AS dw_dwqm, f.stockid AS ck_id, ifnull(k.code, '') AS ck_ckbh, ifnull(k.fullname, '') AS ck_ckqm, %2, "
          "ifnull(nullif(l.ph, ''), ifnull(b.ph, '')) AS ph, ifnull(nullif(l.outdate, ''), ifnull(b.outdate, '')) AS "
          "OutDate, ifnull(l.unitName, '') AS unitname, round(f.qty, 4) AS qty, CASE WHEN abs(f.qty) > 1e-9 THEN "
          "round(abs(f.total / f.qty), 4) ELSE 0 END AS Price, round(f.total, 4) AS Total, ifnull(l.comment, '') AS "
          "comment FROM baseGoodsFlow AS f JOIN djindex AS a ON a.id = f.billid LEFT JOIN djList AS l ON l.orderid = "
          "f.orderid LEFT JOIN baseGoodsStock AS b ON b.id = (SELECT min(x.id) FROM baseGoodsStock AS x WHERE x.goodspc = "
          "f.goodspc AND f.goodspc > 0) LEFT JOIN basegoods AS g ON g.id = f.goodsid LEFT JOIN baseCK AS k ON k.id = "
          "f.stockid LEFT JOIN baseWLDW AS w ON w.id = a.wldw_id%3 ORDER BY substr(f.date, 1, 10), f.billid, f.id")
          .arg(TypeCaptions(QStringLiteral("f.djType")), MemberFields(Dimension::Goods, QStringLiteral("g")), w.sql());
  procs::Answer(c, sql, w.binds());
}

}  // namespace

TOVRIN_REGISTER_PROC("PX_Get_KCPCLB", BatchList);
TOVRIN_REGISTER_PROC("PX_Get_SPPCGZ", BatchTracking);

}  // namespace tovrin::server::report
