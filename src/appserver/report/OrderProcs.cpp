// The order queries (purchase and sales orders) and their actions. Each
// action is one request, so it runs in the request's one transaction and
// checks on the server the operator's right (the sub right of 进货订单查询,
// 300314, or 销售订单查询, 300419, by the order's type; 配送申请查询, 4504, for
// a distribution request, which a delete refuses once a note drew from it)
// and the state of the order:
//   PX_Get_JHDDCX, PX_Get_XSDDCX      the posted orders of a period, one row each;
//   PX_Get_JHDDZXQK, PX_Get_XSDDZXQK  the documents drawn from one order;
//   PX_Get_XSDDMXCX, PX_Get_XSDDGZ    the sales order lines; the documents made from one order;
//   P_JXC_DJ_Other      QueryType "QZWC" (billid): force-completes an open order;
//   P_JXC_DJ_DelOrder   (billid): deletes an open, undelivered order without
//                       a deposit; the virtual stock counts open orders, so
//                       the order's leaves with it.
// Copying goes through P_JXC_DJ_CopyRed, which checks the target type's rights.
#include <QDateTime>

#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/ContractProcs.h"
#include "appserver/report/ReportEngine.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"

namespace tovrin::server::report {

namespace {

using procs::ToInt;
using procs::V;
using procs::Where;

// The order queries: the orders, the documents that execute them, the
// page's module (its sub rights: 01 force-complete, `deleteSub` delete),
// the text of an open order and what the messages call the document.
struct OrderKind {
  int orderType;
  int executingType;
  const char* module;
  const char* caption;
  const char* openText;
  const char* deleteSub = "03";
  const char* deliveredText = "订单已经发货，不能删除";
  bool completedDeletable = false;  // a completed order without deliveries may go
  const char* noun = "订单";
};
// The distribution requests (配送申请查询, 4504): executed once a note drew from them.
constexpr OrderKind kKinds[] = {{8, 5, "300314", "进货订单", "未完成"},
                                {4, 1, "300419", "销售订单", "否"},
                                {61, 62, "4504", "配送申请单", "未完成", "02", "配送申请单已经执行，不能删除", true},
                                {71, 1, "4402", "赠品合同单", "未完成", "02", "单据已经发货，不能删除", false, "单据"}};
const QString kNoRight = QStringLiteral("您没有执行该操作的权限!");
const QString kForceCompleteSub = QStringLiteral("01");
// The gift-contract line query, whose 01 force-completes one line.
const QString kContractLinesModule = QStringLiteral("4404");

const OrderKind& KindOf(int orderType) {
  for (const OrderKind& k : kKinds)
    if (k.orderType == orderType) return k;
  throw Error(QStringLiteral("要处理的订单不存在，可能已被删除！"));
}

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

void OrderList(ProcContext& c, const OrderKind& k) {
  Where w;
  w.add(QStringLiteral("a.djType = ?"), {V(k.orderType)});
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
  // the sums of the lines in one grouped join; 回款合计 is the deposit and
  // the money received on the posted documents drawn from the order (not
  // what they took from the advance account)
  const QString received = QStringLiteral(
      "ifnull(a.sfkTotal, 0) + ifnull((SELECT sum(ifnull(e.sfkTotalLj, 0) + ifnull(e.sfkTotal, 0) - ifnull((SELECT "
      "sum(k.dbTotal - k.LendTotal) FROM djKmDetail AS k JOIN baseKMInterface AS i ON i.km_id = k.km_id AND i.name = "
      "'预收账款' WHERE k.id = e.id AND k.type = 1), 0)) FROM djindex AS e WHERE e.djType = %1 AND e.dj_state = 2 AND "
      "e.isred = 0 AND e.isredword = 0 AND e.id IN (SELECT b.id FROM djList AS b WHERE b.s_id = a.id)), 0)")
                               .arg(k.executingType);
  procs::Answer(c,
         QStringLiteral(
             "SELECT *, round(sfkTotallj - sfkTotal, 4) AS skTotal, CASE WHEN isOver = 2 THEN 0 ELSE round(taxTotalSum - "
             "sfkTotallj, 4) END AS yskTotal FROM (SELECT 0 AS sonnum, a.djType, a.id, ifnull(t.name, '%2') AS "
             "dj_Caption, substr(a.date, 1, 10) AS date, a.code, a.wldw_id AS dw_id, ifnull(d.code, '') AS wldw_code, "
             "ifnull(d.fullname, '') AS wldw_name, ifnull(z.code, '') AS jsr_code, ifnull(z.fullname, '') AS jsr_name, "
             "a.sfkDate, round(ifnull(s.total, 0), 4) AS TotalSum, round(ifnull(s.discounttotal, 0), 4) AS "
             "discounttotalSum, round(ifnull(s.taxTotalSum, 0), 4) AS taxTotalSum, ifnull(a.sfkTotal, 0) AS sfkTotal, "
             "round(%1, 4) AS sfkTotallj, CASE ifnull(a.isOver, 0) WHEN 1 THEN '已完成' WHEN 2 THEN '强制完成' ELSE '%3' END "
             "AS isOverName, a.summery, a.comment, ifnull(a.isOver, 0) AS isOver, ifnull(a.printNum, 0) AS printNum, "
             "a.zidingyi1, a.zidingyi2, a.zidingyi3, a.zidingyi4, a.zidingyi5, a.zidingyi6, a.zidingyi7, a.zidingyi8, "
             "a.zidingyi9, a.zidingyi10 FROM djindex AS a LEFT JOIN (SELECT id, sum(Total) AS total, sum(discounttotal) "
             "AS discounttotal, sum(taxTotalSum) AS taxTotalSum FROM djList GROUP BY id) AS s ON s.id = a.id LEFT JOIN "
             "baseWLDW AS d ON d.id = a.wldw_id LEFT JOIN baseZY AS z ON z.id = a.jsr_id LEFT JOIN sysdjb AS t ON t.id = "
             "a.djType")
                 .arg(received, QString::fromUtf8(k.caption), QString::fromUtf8(k.openText)) +
             w.sql() + QStringLiteral(" ORDER BY substr(a.date, 1, 10), a.id) AS o"),
         w.binds());
}

struct OrderState {
  int type = 0, state = 0, isOver = 0;
  double deposit = 0;
  bool delivered = false;  // a posted, not reversed executing document has a line drawn from it
  QString receipt;         // a posted receipt made from the order
};

// The order's state, read in the request's transaction; an order of
// another kind or no longer posted is refused.
OrderState ReadOrder(sqlite3* db, qint64 id, const OrderKind*& kind) {
  Statement type(db, QStringLiteral("SELECT djType FROM djindex WHERE id = ?1"));
  type.bind(1, V(id));
  kind = &KindOf(type.step() ? int(type.integer(0)) : 0);
  Statement st(db, QStringLiteral(
                       "SELECT a.djType, a.dj_state, ifnull(a.isOver, 0), ifnull(a.sfkTotal, 0), EXISTS(SELECT 1 FROM djList "
                       "AS b JOIN djindex AS r ON r.id = b.id WHERE r.dj_state <> 0 AND r.isred = 0 AND r.djType = ?2 AND "
                       "(b.s_id = a.id OR b.s_orderid IN (SELECT orderid FROM djList WHERE id = a.id))), ifnull((SELECT "
                       "min(k.code) FROM djindex AS k WHERE k.isred = 0 AND k.dj_state = 2 AND k.djType = 21 AND k.s_id = "
                       "a.id), '') FROM djindex AS a WHERE a.id = ?1"));
  st.bind(1, V(id)).bind(2, V(kind->executingType));
  if (!st.step() || st.integer(1) != 2) throw Error(QStringLiteral("要处理的订单不存在，可能已被删除！"));
  OrderState s;
  s.type = int(st.integer(0));
  s.state = int(st.integer(1));
  s.isOver = int(st.integer(2));
  s.deposit = st.real(3);
  s.delivered = st.integer(4) != 0;
  s.receipt = st.text(5);
  return s;
}

void ForceComplete(ProcContext& c) {
  const qint64 id = ToInt(c.required(QStringLiteral("billid")));
  const OrderKind* k = nullptr;
  const OrderState s = ReadOrder(c.db(), id, k);
  if (!bills::HasRight(c.db(), c.operatorId(), QLatin1String(k->module) + kForceCompleteSub)) throw Error(kNoRight);
  if (s.isOver > 0) throw Error(QStringLiteral("该%1已完成！").arg(QString::fromUtf8(k->noun)));
  Statement head(c.db(), QStringLiteral("UPDATE djindex SET isOver = 2 WHERE id = ?1"));
  head.bind(1, V(id));
  head.step();
  Statement lines(c.db(), QStringLiteral("UPDATE djList SET isOver = 2 WHERE id = ?1 AND ifnull(isOver, 0) = 0"));
  lines.bind(1, V(id));
  lines.step();
}

// One line of a posted gift contract force-completed by its orderid; the
// contract is complete once no line is open.
void ForceCompleteLine(ProcContext& c) {
  const qint64 line = ToInt(c.required(QStringLiteral("orderid")));
  if (!bills::HasRight(c.db(), c.operatorId(), kContractLinesModule + kForceCompleteSub)) throw Error(kNoRight);
  Statement st(c.db(), QStringLiteral("SELECT l.id, ifnull(l.isOver, 0) FROM djList AS l JOIN djindex AS a ON a.id = l.id "
                                      "WHERE l.orderid = ?1 AND a.dj_state = 2 AND a.djType = 71"));
  st.bind(1, V(line));
  if (!st.step()) throw Error(QStringLiteral("要处理的单据明细不存在，可能已被删除！"));
  const qint64 id = st.integer(0);
  if (st.integer(1) > 0) throw Error(QStringLiteral("该行单据明细已完成！"));
  Statement up(c.db(), QStringLiteral("UPDATE djList SET isOver = 2 WHERE orderid = ?1"));
  up.bind(1, V(line));
  up.step();
  Statement head(c.db(), QStringLiteral("UPDATE djindex SET isOver = CASE WHEN EXISTS(SELECT 1 FROM djList WHERE id = ?1 AND "
                                        "goodsid > 0 AND ifnull(isOver, 0) = 0) THEN isOver ELSE 2 END WHERE id = ?1"));
  head.bind(1, V(id));
  head.step();
}

void Other(ProcContext& c) {
  const QString q = c.param(QStringLiteral("QueryType")).trimmed().toUpper();
  if (q == QLatin1String("QZWC")) return ForceComplete(c);
  if (q == QLatin1String("QZWCMX")) return ForceCompleteLine(c);
  throw Error(QStringLiteral("P_JXC_DJ_Other不支持查询类型[%1]").arg(c.param(QStringLiteral("QueryType"))));
}

// P_JXC_DJ_DelQuote (billid): a posted inquiry (64, list 4018) or quotation
// (65, list 4019) leaves the posted state with who removed it and when, for
// a holder of its list's delete right (03).
void DeleteQuote(ProcContext& c) {
  const qint64 id = ToInt(c.required(QStringLiteral("billid")));
  Statement st(c.db(), QStringLiteral("SELECT djType, dj_state FROM djindex WHERE id = ?1"));
  st.bind(1, V(id));
  if (!st.step()) throw Error(QStringLiteral("要删除的单据不存在，可能已被删除！"));
  const int type = int(st.integer(0));
  if (type != 64 && type != 65) throw Error(QStringLiteral("只能在这里删除询价单和报价单"));
  if (!bills::HasRight(c.db(), c.operatorId(), type == 64 ? QStringLiteral("401803") : QStringLiteral("401903")))
    throw Error(kNoRight);
  if (st.integer(1) != 2) throw Error(QStringLiteral("单据已经删除"));
  Statement head(c.db(), QStringLiteral("UPDATE djindex SET dj_state = 0, postid = ?2, postDateTime = ?3 WHERE id = ?1"));
  head.bind(1, V(id)).bind(2, V(ToInt(c.operatorId())));
  head.bind(3, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
  head.step();
}

void DeleteOrder(ProcContext& c) {
  const qint64 id = ToInt(c.required(QStringLiteral("billid")));
  const OrderKind* k = nullptr;
  const OrderState s = ReadOrder(c.db(), id, k);
  if (!bills::HasRight(c.db(), c.operatorId(), QLatin1String(k->module) + QLatin1String(k->deleteSub))) throw Error(kNoRight);
  const QString noun = QString::fromUtf8(k->noun);
  if (s.isOver != 0 && !k->completedDeletable) throw Error(noun + QStringLiteral("已经完成，不能删除"));
  if (s.deposit != 0) throw Error(noun + QStringLiteral("已经收了订金，不能删除,只能红冲"));
  if (s.delivered) throw Error(QString::fromUtf8(k->deliveredText));
  if (!s.receipt.isEmpty())
    throw Error(QStringLiteral("你要删除的这张订单已经自动生成了收款单\r\n必须红冲收款后才能删除\r\n收款单编号：") + s.receipt);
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
void Execution(ProcContext& c, const OrderKind& k) {
  const FilterString f(c.param(QStringLiteral("filter")));
  const qint64 order = ToInt(f.value(QStringLiteral("bill_id")));
  const bool noRed = f.value(QStringLiteral("isred")) == QLatin1String("1");
  procs::Answer(c,
                QStringLiteral(
                    "SELECT CASE WHEN a.isred > 0 OR a.isredword > 0 THEN 1 ELSE 0 END AS isred, a.djType, a.id, a.code, "
                    "substr(a.date, 1, 10) AS date, ifnull(t.name, '') AS dj_Caption, a.summery, a.jsr_id AS zy_id, "
                    "a.dep_id AS bm_id, round(sum(l.discounttotal), 4) AS Total, ifnull(z.code, '') AS zy_zybh, "
                    "ifnull(z.fullname, '') AS zy_zyqm, ifnull(b.code, '') AS bm_bmbh, ifnull(b.fullname, '') AS bm_bmqm "
                    "FROM djList AS l JOIN djindex AS a ON a.id = l.id LEFT JOIN sysdjb AS t ON t.id = a.djType LEFT JOIN "
                    "baseZY AS z ON z.id = a.jsr_id LEFT JOIN baseBM AS b ON b.id = a.dep_id WHERE a.djType = ?2 AND "
                    "a.dj_state = 2 AND (l.s_id = ?1 OR l.s_orderid IN (SELECT orderid FROM djList WHERE id = ?1))%1 "
                    "GROUP BY a.id ORDER BY substr(a.date, 1, 10), a.id")
                    .arg(noRed ? QStringLiteral(" AND a.isred = 0 AND a.isredword = 0") : QString()),
                {V(order), V(k.executingType)});
}


}  // namespace

// PX_Get_XSDDMXCX (and the gift contracts' lines): one row per line of the
// posted orders of a period, with the ordered, shipped, force-completed and
// open quantities and amounts (the amounts in the line's share of its
// amount with tax).
void AnswerOrderLines(ProcContext& c, int orderType) {
  Where w;
  w.add(QStringLiteral("a.djType = ?"), {V(orderType)});
  w.add(QStringLiteral("a.dj_state = 2 AND l.goodsid > 0"));
  const QString begin = c.param(QStringLiteral("BeginDate")).trimmed().left(10);
  const QString end = c.param(QStringLiteral("EndDate")).trimmed().left(10);
  if (!begin.isEmpty()) w.add(QStringLiteral("a.date >= ?"), {Value(begin)});
  if (!end.isEmpty()) w.add(QStringLiteral("substr(a.date, 1, 10) <= ?"), {Value(end)});
  static const char* kStates[] = {nullptr, "ifnull(l.isOver, 0) = 0 AND ifnull(l.toQty, 0) = 0",
                                  "ifnull(l.isOver, 0) = 0 AND ifnull(l.toQty, 0) <> 0", "l.isOver = 1", "l.isOver = 2"};
  const qint64 state = ToInt(FilterString(c.param(QStringLiteral("filter"))).value(QStringLiteral("dingdianzhuangtai")));
  if (state > 0 && state < 5) w.add(QLatin1String(kStates[state]));
  Scope(w, c.param(QStringLiteral("wldwStr")), QStringLiteral("a.wldw_id"), Dimension::Partner);
  Scope(w, c.param(QStringLiteral("zyStr")), QStringLiteral("a.jsr_id"), Dimension::Employee);
  Scope(w, c.param(QStringLiteral("ckStr")), QStringLiteral("a.IntoStock_id"), Dimension::Warehouse);
  Scope(w, c.param(QStringLiteral("bmStr")), QStringLiteral("a.dep_id"), Dimension::Department);
  Scope(w, c.param(QStringLiteral("GoodsStr")), QStringLiteral("l.goodsid"), Dimension::Goods);
  const QString allowed = procs::AllowedBy(QStringLiteral("baseWLDWPurview"), QStringLiteral("a.wldw_id"), c.operatorId());
  if (!allowed.isEmpty()) w.add(allowed);
  const QString share = QStringLiteral("CASE WHEN abs(l.qty) > 1e-9 THEN round(l.taxTotalSum * (%1) / l.qty, 4) ELSE 0 END");
  const QString shipped = QStringLiteral("ifnull(l.toQty, 0)");
  const QString forced = QStringLiteral("CASE WHEN l.isOver = 2 THEN l.qty - ifnull(l.toQty, 0) ELSE 0 END");
  const QString open = QStringLiteral("CASE WHEN ifnull(l.isOver, 0) = 0 THEN l.qty - ifnull(l.toQty, 0) ELSE 0 END");
  procs::Answer(c,
                QStringLiteral(
                    "SELECT CASE WHEN a.isred > 0 OR a.isredword > 0 THEN 1 ELSE 0 END AS isred, a.djType, a.id, l.orderid, "
                    "ifnull(l.isOver, 0) AS isOver, l.goodsid AS sp_id, a.wldw_id AS dw_id, a.jsr_id AS zy_id, a.dep_id AS bm_id, CASE WHEN l.IntoStock_id > 0 THEN "
                    "l.IntoStock_id ELSE a.IntoStock_id END AS ck_id, a.code, substr(a.date, 1, 10) AS date, ifnull(t.name, "
                    "'销售订单') AS dj_Caption, a.sfkDate AS sfkdate, l.Price, l.qty AS dinghuoqty, 0 AS budingqty, %2 AS "
                    "wanchengqty, %3 AS qiangzhiwanchengqty, %4 AS weiwanchengqty, round(l.taxTotalSum, 4) AS dinghuoTotal, 0 "
                    "AS budingTotal, %5 AS wanchengTotal, %6 AS qiangzhiwanchengTotal, %7 AS weiwanchengTotal, CASE WHEN "
                    "ifnull(l.RowTypeName, '') <> '' THEN l.qty ELSE 0 END AS zengpinqty, a.summery, a.comment, l.comment "
                    "AS rowComment, l.rowbeizhu1, l.rowbeizhu2, l.rowbeizhu3, l.rowbeizhu4, l.rowbeizhu5 FROM djList AS l "
                    "JOIN djindex AS a ON a.id = l.id LEFT JOIN sysdjb AS t ON t.id = a.djType%1 ORDER BY substr(a.date, 1, "
                    "10), a.id, l.rowno, l.orderid")
                    .arg(w.sql(), shipped, forced, open, share.arg(shipped), share.arg(forced), share.arg(open)),
                w.binds());
}

namespace {

// PX_Get_XSDDGZ: the lines of the posted documents made from the sales
// order of a number (";yuandingdanhao=": pulled from its lines, or carrying
// its number); ";isred=1" leaves out reversed documents and their red copies.
void OrderTracking(ProcContext& c) {
  const FilterString f(c.param(QStringLiteral("filter")));
  const QString code = f.value(QStringLiteral("yuandingdanhao"));
  const bool noRed = f.value(QStringLiteral("isred")) == QLatin1String("1");
  procs::Answer(c,
                QStringLiteral(
                    "SELECT CASE WHEN a.isred > 0 OR a.isredword > 0 THEN 1 ELSE 0 END AS isred, a.djType, a.id, a.code, "
                    "ifnull(o.code, l.YuanDingDanHao) AS yuandingdanhao, substr(a.date, 1, 10) AS date, ifnull(t.name, '') AS "
                    "dj_Caption, a.wldw_id AS dw_id, CASE WHEN l.IntoStock_id > 0 THEN l.IntoStock_id ELSE "
                    "CASE WHEN a.OutStock_id > 0 THEN a.OutStock_id ELSE a.IntoStock_id END END AS ck_id, l.goodsid AS sp_id, "
                    "l.ph, l.outdate AS OutDate, l.unitName AS unitname, l.qty, l.Price, l.Total, a.summery, l.comment FROM "
                    "djList AS l JOIN djindex AS a ON a.id = l.id LEFT JOIN djindex AS o ON o.id = l.s_id AND o.djType = 4 "
                    "LEFT JOIN sysdjb AS t ON t.id = a.djType WHERE a.dj_state = 2 AND a.djType <> 4 AND l.goodsid > 0 AND "
                    "(o.code = ?1 OR l.YuanDingDanHao = ?1)%1 ORDER BY substr(a.date, 1, 10), a.id, l.rowno")
                    .arg(noRed ? QStringLiteral(" AND a.isred = 0 AND a.isredword = 0") : QString()),
                {Value(code)});
}

}  // namespace

TOVRIN_REGISTER_PROC("PX_Get_JHDDCX", [](ProcContext& c) { OrderList(c, KindOf(8)); });
TOVRIN_REGISTER_PROC("PX_Get_JHDDZXQK", [](ProcContext& c) { Execution(c, KindOf(8)); });
TOVRIN_REGISTER_PROC("PX_Get_XSDDCX", [](ProcContext& c) { OrderList(c, KindOf(4)); });
TOVRIN_REGISTER_PROC("PX_Get_XSDDZXQK", [](ProcContext& c) { Execution(c, KindOf(4)); });
TOVRIN_REGISTER_PROC("PX_Get_XSDDMXCX", [](ProcContext& c) { AnswerOrderLines(c, 4); });
TOVRIN_REGISTER_PROC("PX_Get_XSDDGZ", OrderTracking);
TOVRIN_REGISTER_PROC("P_JXC_DJ_Other", Other);
TOVRIN_REGISTER_PROC("P_JXC_DJ_DelOrder", DeleteOrder);
TOVRIN_REGISTER_PROC("P_JXC_DJ_DelQuote", DeleteQuote);

}  // namespace tovrin::server::report
