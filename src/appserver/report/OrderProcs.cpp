// The purchase order query and its actions. Each action is one request, so
// it runs in the request's one transaction and checks on the server the
// operator's right (the sub right of 进货订单查询, 300314) and the state of
// the order:
//   PX_Get_JHDDCX       the posted orders of a period, one row each;
//   PX_Get_JHDDZXQK     the receipts drawn from one order;
//   P_JXC_DJ_Other      QueryType "QZWC" (billid): force-completes an open order;
//   P_JXC_DJ_DelOrder   (billid): deletes an open, undelivered order without
//                       a deposit; the virtual stock counts open orders, so
//                       the order's leaves with it.
// Copying goes through P_JXC_DJ_CopyRed, which checks the target type's rights.
#include <QDateTime>

#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/ReportEngine.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"

namespace tovrin::server::report {

namespace {

using procs::ToInt;
using procs::V;
using procs::Where;

constexpr int kOrderType = 8;
constexpr int kReceiptType = 5;
const QString kOrderQueryModule = QStringLiteral("300314");
const QString kForceCompleteRight = kOrderQueryModule + QStringLiteral("01");
const QString kDeleteRight = kOrderQueryModule + QStringLiteral("03");
const QString kNoRight = QStringLiteral("您没有执行该操作的权限!");

// A scope key's condition: ";id=N;issub=1" takes N and its subtree; `wrap`
// puts the condition into its context ("%1": the condition).
void Scope(Where& w, const QString& text, const QString& expr, Dimension d, const QString& wrap = QStringLiteral("%1")) {
  const FilterString f(text);
  const qint64 id = ToInt(f.value(QStringLiteral("id")));
  if (id <= 0) return;
  const QString t = DimensionTable(d);
  w.add(wrap.arg(QStringLiteral("%1 IN (SELECT sr.id FROM %2 AS sr, %2 AS sc WHERE sc.id = ? AND %3)")
                     .arg(expr, t, InSubtree(QStringLiteral("sr"), QStringLiteral("sc")))),
        {V(id)});
}

void OrderList(ProcContext& c) {
  Where w;
  w.add(QStringLiteral("a.djType = ?"), {V(kOrderType)});
  w.add(QStringLiteral("a.dj_state = 2"));
  const QString begin = c.param(QStringLiteral("BeginDate")).trimmed().left(10);
  const QString end = c.param(QStringLiteral("EndDate")).trimmed().left(10);
  if (!begin.isEmpty()) w.add(QStringLiteral("a.date >= ?"), {Value(begin)});
  if (!end.isEmpty()) w.add(QStringLiteral("substr(a.date, 1, 10) <= ?"), {Value(end)});
  const FilterString f(c.param(QStringLiteral("filter")));
  if (f.contains(QStringLiteral("isOver")))
    w.add(QStringLiteral("ifnull(a.isOver, 0) = ?"), {V(ToInt(f.value(QStringLiteral("isOver"))))});
  Scope(w, c.param(QStringLiteral("wldwStr")), QStringLiteral("a.wldw_id"), Dimension::Partner);
  Scope(w, c.param(QStringLiteral("zyStr")), QStringLiteral("a.jsr_id"), Dimension::Employee);
  Scope(w, c.param(QStringLiteral("ckStr")), QStringLiteral("a.IntoStock_id"), Dimension::Warehouse);
  Scope(w, c.param(QStringLiteral("bmStr")), QStringLiteral("a.dep_id"), Dimension::Department);
  Scope(w, c.param(QStringLiteral("GoodsStr")), QStringLiteral("g.goodsid"), Dimension::Goods,
        QStringLiteral("EXISTS(SELECT 1 FROM djList AS g WHERE g.id = a.id AND %1)"));
  const QString allowed = procs::AllowedBy(QStringLiteral("baseWLDWPurview"), QStringLiteral("a.wldw_id"), c.operatorId());
  if (!allowed.isEmpty()) w.add(allowed);
  // the sums of the lines in one grouped join
  procs::Answer(c,
         QStringLiteral(
             "SELECT 0 AS sonnum, a.djType, a.id, ifnull(t.name, '进货订单') AS dj_Caption, substr(a.date, 1, 10) AS date, "
             "a.code, ifnull(d.code, '') AS wldw_code, ifnull(d.fullname, '') AS wldw_name, ifnull(z.code, '') AS "
             "jsr_code, ifnull(z.fullname, '') AS jsr_name, a.sfkDate, round(ifnull(s.total, 0), 4) AS TotalSum, "
             "round(ifnull(s.discounttotal, 0), 4) AS discounttotalSum, round(ifnull(s.taxTotalSum, 0), 4) AS taxTotalSum, "
             "ifnull(a.sfkTotal, 0) AS sfkTotal, CASE ifnull(a.isOver, 0) WHEN 1 THEN '已完成' WHEN 2 THEN '强制完成' "
             "ELSE '未完成' END AS isOverName, a.comment, ifnull(a.isOver, 0) AS isOver, ifnull(a.printNum, 0) AS printNum, "
             "a.zidingyi1, a.zidingyi2, a.zidingyi3, a.zidingyi4, a.zidingyi5, a.zidingyi6, a.zidingyi7, a.zidingyi8, "
             "a.zidingyi9, a.zidingyi10 FROM djindex AS a LEFT JOIN (SELECT id, sum(Total) AS total, sum(discounttotal) "
             "AS discounttotal, sum(taxTotalSum) AS taxTotalSum FROM djList GROUP BY id) AS s ON s.id = a.id LEFT JOIN "
             "baseWLDW AS d ON d.id = a.wldw_id LEFT JOIN baseZY AS z ON z.id = a.jsr_id LEFT JOIN sysdjb AS t ON t.id = "
             "a.djType") +
             w.sql() + QStringLiteral(" ORDER BY substr(a.date, 1, 10), a.id"),
         w.binds());
}

struct OrderState {
  int type = 0, state = 0, isOver = 0;
  double deposit = 0;
  bool delivered = false;  // a posted, not reversed receipt has a line drawn from it
};

OrderState ReadOrder(sqlite3* db, qint64 id) {
  Statement st(db, QStringLiteral(
                       "SELECT a.djType, a.dj_state, ifnull(a.isOver, 0), ifnull(a.sfkTotal, 0), EXISTS(SELECT 1 FROM djList "
                       "AS b JOIN djindex AS r ON r.id = b.id WHERE r.dj_state <> 0 AND r.isred = 0 AND r.djType = ?2 AND "
                       "(b.s_id = a.id OR b.s_orderid IN (SELECT orderid FROM djList WHERE id = a.id))) FROM djindex AS a "
                       "WHERE a.id = ?1"));
  st.bind(1, V(id)).bind(2, V(kReceiptType));
  if (!st.step() || st.integer(0) != kOrderType || st.integer(1) != 2)
    throw Error(QStringLiteral("要处理的订单不存在，可能已被删除！"));
  OrderState s;
  s.type = int(st.integer(0));
  s.state = int(st.integer(1));
  s.isOver = int(st.integer(2));
  s.deposit = st.real(3);
  s.delivered = st.integer(4) != 0;
  return s;
}

void ForceComplete(ProcContext& c) {
  const qint64 id = ToInt(c.required(QStringLiteral("billid")));
  if (!bills::HasRight(c.db(), c.operatorId(), kForceCompleteRight)) throw Error(kNoRight);
  if (ReadOrder(c.db(), id).isOver > 0) throw Error(QStringLiteral("该订单已完成！"));
  Statement head(c.db(), QStringLiteral("UPDATE djindex SET isOver = 2 WHERE id = ?1"));
  head.bind(1, V(id));
  head.step();
  Statement lines(c.db(), QStringLiteral("UPDATE djList SET isOver = 2 WHERE id = ?1 AND ifnull(isOver, 0) = 0"));
  lines.bind(1, V(id));
  lines.step();
}

void Other(ProcContext& c) {
  const QString q = c.param(QStringLiteral("QueryType")).trimmed().toUpper();
  if (q == QLatin1String("QZWC")) return ForceComplete(c);
  throw Error(QStringLiteral("P_JXC_DJ_Other不支持查询类型[%1]").arg(c.param(QStringLiteral("QueryType"))));
}

void DeleteOrder(ProcContext& c) {
  const qint64 id = ToInt(c.required(QStringLiteral("billid")));
  if (!bills::HasRight(c.db(), c.operatorId(), kDeleteRight)) throw Error(kNoRight);
  const OrderState s = ReadOrder(c.db(), id);
  if (s.isOver != 0) throw Error(QStringLiteral("订单已经完成，不能删除"));
  if (s.deposit != 0) throw Error(QStringLiteral("订单已经收了订金，不能删除,只能红冲"));
  if (s.delivered) throw Error(QStringLiteral("订单已经发货，不能删除"));
  Statement head(c.db(), QStringLiteral("UPDATE djindex SET dj_state = 0, postid = ?2, postDateTime = ?3 WHERE id = ?1"));
  head.bind(1, V(id)).bind(2, V(ToInt(c.operatorId())));
  head.bind(3, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
  head.step();
  Statement lines(c.db(), QStringLiteral("UPDATE djList SET dj_state = 0 WHERE id = ?1"));
  lines.bind(1, V(id));
  lines.step();
}


// PX_Get_JHDDZXQK: the receipts drawn from one order (filter ";bill_id=N";
// ";isred=1" leaves out reversed ones and their red copies), one row each
// with the amount of its lines drawn from the order.
void Execution(ProcContext& c) {
  const FilterString f(c.param(QStringLiteral("filter")));
  const qint64 order = ToInt(f.value(QStringLiteral("bill_id")));
  const bool noRed = f.value(QStringLiteral("isred")) == QLatin1String("1");
  procs::Answer(c,
                QStringLiteral(
                    "SELECT CASE WHEN a.isred > 0 OR a.isredword > 0 THEN 1 ELSE 0 END AS isred, a.djType, a.id, a.code, "
                    "substr(a.date, 1, 10) AS date, ifnull(t.name, '进货单') AS dj_Caption, a.summery, a.jsr_id AS zy_id, "
                    "a.dep_id AS bm_id, round(sum(l.discounttotal), 4) AS Total, ifnull(z.code, '') AS zy_zybh, "
                    "ifnull(z.fullname, '') AS zy_zyqm, ifnull(b.code, '') AS bm_bmbh, ifnull(b.fullname, '') AS bm_bmqm "
                    "FROM djList AS l JOIN djindex AS a ON a.id = l.id LEFT JOIN sysdjb AS t ON t.id = a.djType LEFT JOIN "
                    "baseZY AS z ON z.id = a.jsr_id LEFT JOIN baseBM AS b ON b.id = a.dep_id WHERE a.djType = ?2 AND "
                    "a.dj_state = 2 AND (l.s_id = ?1 OR l.s_orderid IN (SELECT orderid FROM djList WHERE id = ?1))%1 "
                    "GROUP BY a.id ORDER BY substr(a.date, 1, 10), a.id")
                    .arg(noRed ? QStringLiteral(" AND a.isred = 0 AND a.isredword = 0") : QString()),
                {V(order), V(kReceiptType)});
}

}  // namespace

TOVRIN_REGISTER_PROC("PX_Get_JHDDCX", OrderList);
TOVRIN_REGISTER_PROC("PX_Get_JHDDZXQK", Execution);
TOVRIN_REGISTER_PROC("P_JXC_DJ_Other", Other);
TOVRIN_REGISTER_PROC("P_JXC_DJ_DelOrder", DeleteOrder);

}  // namespace tovrin::server::report
