// The partner reconciliation over the partner ledger and the documents.
//
// Both follow the partner's one balance, receivable less payable with the
// advances (owed to us +, owed by us -), so that a supplier reconciles as a
// customer does: his purchases lower it, the payments raise it.
//
// PX_Get_WLDZ: the documents of one partner (wldwStr ";id=N", N and its
// subtree; zyStr an employee) in the range that changed its balance,
// ";duizhangfangshi=1" one row per document with its increase and decrease,
// 0 one row per goods line (its amount in the document's direction) and
// one account row (orderid 0) for what the lines leave of the document's
// change (money settled with it, discounts, finance documents), so the rows
// of a document always add up to its change. ";isred=" filters: by
// document 1 without reversed documents; by goods 1 unmarked rows, 2 marked
// rows, 3 invoiced documents, 4 documents not invoiced in full.
// ";groupid=1" orders by the group number.
//
// PX_Get_WLDWHKTJ (one partner, ";id=N"): the summary of the period: the balance
// before it (sqys), the sales and their discounts (xsjshj, youhui; the
// types of djStr), the money collected (hkze), expenses and other income
// (feiyongtotal, qtsr: what they owe the partner, what he owes) and the
// balance at its end (ysye).
#include <QRegularExpression>

#include "appserver/ProcRegistry.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/CollectionProcs.h"
#include "appserver/report/ReportEngine.h"
#include "appserver/service/BillService.h"

namespace tovrin::server::report {

// +1 / -1 by how a type moves a receivable.
QString ReceivableDirection(const QString& type) {
  QString s = QStringLiteral("(CASE %1").arg(type);
  for (int t : bills::AllTypes()) {
    int sign = 0;
    if (bills::PartnerSide(t, &sign) == 's') s += QStringLiteral(" WHEN %1 THEN %2").arg(t).arg(sign);
  }
  return s + QStringLiteral(" ELSE 1 END)");
}

namespace {

using procs::ToInt;
using procs::V;

// The partner's one balance a ledger row moves: receivable less payable,
// advances paid counting as owed to us and advances received as owed by us.
const char* const kNet = "(l.ystotal - l.yftotal + l.yufutotal - l.yushoutotal)";

// +1 / -1 by how a type moves that balance: the sales side as it moves the
// receivable, the purchase side against the way it moves the payable.
QString NetDirection(const QString& type) {
  QString s = QStringLiteral("(CASE %1").arg(type);
  for (int t : bills::AllTypes()) {
    int sign = 0;
    const char side = bills::PartnerSide(t, &sign);
    if (side == 's') s += QStringLiteral(" WHEN %1 THEN %2").arg(t).arg(sign);
    else if (side == 'f') s += QStringLiteral(" WHEN %1 THEN %2").arg(t).arg(-sign);
  }
  return s + QStringLiteral(" ELSE 1 END)");
}

QString Caption(const QString& type) {
  return QStringLiteral("ifnull((SELECT CASE WHEN t.fullname <> '' THEN t.fullname ELSE t.name END FROM sysdjb AS t WHERE "
                        "t.id = %1), '')")
      .arg(type);
}

// The flows of the request's partner in the range, per posted document.
procs::Where FlowConditions(const ProcContext& c, bool withTypes) {
  procs::Where w;
  w.add(QStringLiteral("a.dj_state = 2"));
  const qint64 partner = ToInt(procs::Sub(c, QStringLiteral("wldwStr")).value(QStringLiteral("id")));
  w.add(QStringLiteral("l.wldw_id IN (SELECT sr.id FROM baseWLDW AS sr, baseWLDW AS sc WHERE sc.id = ? AND %1)")
            .arg(InSubtree(QStringLiteral("sr"), QStringLiteral("sc"))),
        {V(partner)});
  const qint64 employee = ToInt(procs::Sub(c, QStringLiteral("zyStr")).value(QStringLiteral("id")));
  if (employee > 0) w.add(QStringLiteral("a.jsr_id = ?"), {V(employee)});
  const QString begin = c.param(QStringLiteral("BeginDate")).trimmed().left(10);
  const QString end = c.param(QStringLiteral("EndDate")).trimmed().left(10);
  if (!begin.isEmpty()) w.add(QStringLiteral("l.date >= ?"), {Value(begin)});
  if (!end.isEmpty()) w.add(QStringLiteral("l.date < ?"), {Value(end + u'~')});
  if (withTypes) {
    const std::vector<qint64> types = procs::IdList(c.param(QStringLiteral("djStr")));
    if (!types.empty()) w.in(QStringLiteral("l.djType"), types);
  }
  return w;
}

void Reconciliation(ProcContext& c) {
  const FilterString f = procs::Sub(c, QStringLiteral("filter"));
  const bool byDocument = ToInt(f.value(QStringLiteral("duizhangfangshi"))) == 1;
  const qint64 red = ToInt(f.value(QStringLiteral("isred")));
  const bool groups = ToInt(f.value(QStringLiteral("groupid"))) == 1;
  procs::Where w = FlowConditions(c, true);
  const QString flows = QStringLiteral("WITH f AS (SELECT l.billid, sum(%1) AS ys FROM djArapFlow AS l JOIN djindex AS a "
                                       "ON a.id = l.billid%2 GROUP BY l.billid) ")
                            .arg(QLatin1String(kNet), w.sql());
  const QString head = QStringLiteral(
      "CASE WHEN a.isred > 0 OR a.isredword > 0 THEN 1 ELSE 0 END AS isred, a.djType, a.id, a.code, substr(a.date, 1, 10) "
      "AS date, %1 AS dj_Caption, a.wldw_id AS dw_id, ifnull(w.code, '') AS dw_dwbh, ifnull(w.fullname, '') AS dw_dwqm, "
      "a.jsr_id AS zy_id, ifnull(z.fullname, '') AS zy_zyqm, ifnull(a.summery, '') AS beizhu, ifnull(a.comment, '') AS "
      "fujiashuoming")
                           .arg(Caption(QStringLiteral("a.djType")));
  const QString joins = QStringLiteral(" LEFT JOIN baseWLDW AS w ON w.id = a.wldw_id LEFT JOIN baseZY AS z ON z.id = a.jsr_id");
  const QString split = QStringLiteral("CASE WHEN %1 > 0 THEN round(%1, 4) ELSE 0 END AS yszj, CASE WHEN %1 < 0 THEN "
                                       "round(-(%1), 4) ELSE 0 END AS ysjs");
  QString sql;
  if (byDocument) {
    sql = flows + QStringLiteral("SELECT * FROM (SELECT %1, ifnull(a.isDuiZhang, 0) AS isDuiZhang, CASE WHEN "
                                 "ifnull(a.isDuiZhang, 0) <> 0 THEN '√' ELSE '' END AS DuiZhang, ifnull(a.DuiZhangShuoMing, "
                                 "'') AS DuiZhangShuoMing, %2, ifnull(a.kptotal, 0) AS kpTotal, round(abs(f.ys) - "
                                 "ifnull(a.kptotal, 0), 4) AS wkpTotal, a.date AS sortdate FROM f JOIN djindex AS a ON a.id = "
                                 "f.billid%3)%4 ORDER BY sortdate, id")
                      .arg(head, split.arg(QStringLiteral("f.ys")), joins,
                           red == 1 ? QStringLiteral(" WHERE isred = 0") : QString());
  } else {
    const QString dir = NetDirection(QStringLiteral("a.djType"));
    const QString lineAmount = QStringLiteral("(%1 * l.discounttotal)").arg(dir);
    const QString rest = QStringLiteral("(f.ys - ifnull((SELECT sum(%1 * g.discounttotal) FROM djList AS g WHERE g.id = a.id "
                                        "AND g.goodsid > 0), 0))")
                             .arg(dir);
    sql = flows +
          QStringLiteral(
              "SELECT * FROM ("
              "SELECT %1, l.orderid, l.goodsid AS sp_id, ifnull(l.IntoStock_id, 0) AS ck_id, 0 AS km_id, ifnull(l.isduizhang, "
              "0) AS isDuiZhang, ifnull(k.fullname, '') AS ck_ckqm, ifnull(g.code, '') AS sp_spbh, ifnull(g.fullname, '') AS "
              "sp_spqm, l.qty AS Qty, ifnull(l.fzqty, '') AS fzQty, ifnull(l.unitName, '') AS unitName, l.taxprice AS "
              "TaxPrice, '' AS km_kmqm, '' AS xiaoshouleixing, %2, ifnull(l.groupid, 0) AS groupid, CASE WHEN "
              "ifnull(l.isduizhang, 0) <> 0 THEN '√' ELSE '' END AS duizhangbiaoji, 0 AS kpTotal, 0 AS wkpTotal, "
              "ifnull(l.comment, '') AS commentRow, ifnull(l.rowbeizhu1, '') AS rowbeizhu1, ifnull(l.rowbeizhu2, '') AS "
              "rowbeizhu2, ifnull(l.rowbeizhu3, '') AS rowbeizhu3, ifnull(l.rowbeizhu4, '') AS rowbeizhu4, "
              "ifnull(l.rowbeizhu5, '') AS rowbeizhu5, a.date AS sortdate, l.rowno AS sortrow, ifnull(a.kptotal, 0) AS kp, "
              "abs(f.ys) AS amount "
              "FROM f JOIN djindex AS a ON a.id = f.billid JOIN djList AS l ON l.id = a.id AND l.goodsid > 0 LEFT JOIN "
              "basegoods AS g ON g.id = l.goodsid LEFT JOIN baseCK AS k ON k.id = l.IntoStock_id%3 "
              "UNION ALL "
              "SELECT %1, 0, 0, 0, ifnull(a.sfkKm_id, 0), ifnull((SELECT max(d.isduizhang) FROM djKmDetail AS d WHERE d.id = "
              "a.id AND d.km_id = a.sfkKm_id), 0), '', '', '', 0, '', '', 0, ifnull(m.fullname, ''), '', %4, "
              "ifnull((SELECT max(d.groupid) FROM djKmDetail AS d WHERE d.id = a.id AND d.km_id = a.sfkKm_id), 0), CASE WHEN "
              "ifnull((SELECT max(d.isduizhang) FROM djKmDetail AS d WHERE d.id = a.id AND d.km_id = a.sfkKm_id), 0) <> 0 "
              "THEN '√' ELSE '' END, 0, 0, '', '', '', '', '', '', a.date, 1000000000, ifnull(a.kptotal, 0), abs(f.ys) "
              "FROM f JOIN djindex AS a ON a.id = f.billid LEFT JOIN baseKM AS m ON m.id = a.sfkKm_id%3 WHERE round(%5, 4) "
              "<> 0)")
              .arg(head, split.arg(lineAmount), joins, split.arg(rest), rest);
    if (red == 1) sql += QStringLiteral(" WHERE isDuiZhang = 0");
    if (red == 2) sql += QStringLiteral(" WHERE isDuiZhang <> 0");
    if (red == 3) sql += QStringLiteral(" WHERE kp >= amount AND amount > 0");
    if (red == 4) sql += QStringLiteral(" WHERE kp < amount");
    sql += groups ? QStringLiteral(" ORDER BY groupid, sortdate, id, sortrow") : QStringLiteral(" ORDER BY sortdate, id, sortrow");
  }
  procs::Answer(c, sql, w.binds());
}

void PartnerSummary(ProcContext& c) {
  // a level, list or quick find of the collection statistics: a row per partner
  if (!procs::Sub(c, QStringLiteral("wldwStr")).contains(QStringLiteral("id"))) return CollectionsByPartner(c);
  const qint64 partner = ToInt(procs::Sub(c, QStringLiteral("wldwStr")).value(QStringLiteral("id")));
  const QString begin = c.param(QStringLiteral("BeginDate")).trimmed().left(10);
  procs::Where w = FlowConditions(c, false);
  std::vector<qint64> sales = procs::IdList(c.param(QStringLiteral("djStr")));
  if (sales.empty()) sales = {1, 2, 3, 40, 44};
  QStringList list;
  for (qint64 t : sales) list << QString::number(t);
  const QString dir = ReceivableDirection(QStringLiteral("a.djType"));
  std::vector<Value> binds = {V(partner), Value(begin)};
  for (const Value& v : w.binds()) binds.push_back(v);
  // ?1 the partner, ?2 the begin date, then the period's conditions
  // the period's conditions number their values from ?3 on
  QString numbered = w.sql();
  numbered.replace(QRegularExpression(QStringLiteral("\\?(\\d+)")), QStringLiteral("?#\\1"));
  for (int i = int(w.binds().size()); i >= 1; --i)
    numbered.replace(QStringLiteral("?#%1").arg(i), QStringLiteral("?%1").arg(i + 2));
  procs::Answer(
      c,
      QStringLiteral(
          "SELECT round(ifnull((SELECT sum(o.ystotal - o.yftotal + o.yufutotal - o.yushoutotal) FROM djArapFlow AS o WHERE "
          "o.wldw_id IN (SELECT sr.id FROM baseWLDW AS sr, baseWLDW AS sc WHERE sc.id = ?1 AND %1) AND o.date < ?2), 0), 4) "
          "AS sqys, "
          "round(ifnull(sum(CASE WHEN a.djType IN (%2) THEN %3 * a.total ELSE 0 END), 0), 4) AS xsjshj, "
          "round(ifnull(sum(CASE WHEN a.djType IN (%2) THEN %3 * ifnull(a.youhuiTotal, 0) ELSE 0 END), 0), 4) AS youhui, "
          "round(ifnull(sum(CASE WHEN a.djType = 18 THEN l.yftotal ELSE 0 END), 0), 4) AS feiyongtotal, "
          "round(ifnull(sum(CASE WHEN a.djType = 19 THEN l.ystotal ELSE 0 END), 0), 4) AS qtsr, "
          "round(ifnull(sum(CASE WHEN a.djType IN (21, 28) THEN -l.ystotal WHEN a.djType IN (%2) THEN %3 * "
          "ifnull(a.sfkTotal, 0) ELSE 0 END), 0), 4) AS hkze, "
          "round(ifnull((SELECT sum(o.ystotal - o.yftotal + o.yufutotal - o.yushoutotal) FROM djArapFlow AS o WHERE "
          "o.wldw_id IN (SELECT sr.id FROM baseWLDW AS sr, baseWLDW AS sc WHERE sc.id = ?1 AND %1) AND o.date < ?2), 0) + "
          "ifnull(sum(l.ystotal - l.yftotal + l.yufutotal - l.yushoutotal), 0), 4) AS ysye "
          "FROM djArapFlow AS l JOIN djindex AS a ON a.id = l.billid%4")
          .arg(InSubtree(QStringLiteral("sr"), QStringLiteral("sc")), list.join(u','), dir, numbered),
      binds);
}

}  // namespace

TOVRIN_REGISTER_PROC("PX_Get_WLDZ", Reconciliation);
TOVRIN_REGISTER_PROC("PX_Get_WLDWHKTJ", PartnerSummary);

}  // namespace tovrin::server::report
