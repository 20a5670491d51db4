// The partner reconciliation over the partner ledger and the documents.
//
// Both follow the partner's one balance, receivable less payable with the
// advances (owed to us +, owed by us -), so that a supplier reconciles as a
// customer does: his purchases lower it, the payments raise it.
//
// PX_Get_WLDZ: the dealings of one partner (wldwStr ";id=N", N and its
// subtree; zyStr an employee) in the range: every document that changed its
// balance and every sales or purchase document of it (one paid in full as
// it was made too), ";duizhangfangshi=1" one row per document with its
// increase (its goods, in the document's direction, and what else raised the
// balance) and its decrease apart,
// 0 one row per goods line (its amount in the document's direction) and
// one account row (orderid 0) for what the lines leave of the document's
// change (money settled with it, discounts, finance documents), so the rows
// of a document always add up to its change. ";isred=" filters: by
// document 1 without reversed documents; by goods 1 unmarked rows, 2 marked
// rows, 3 invoiced documents, 4 documents not invoiced in full.
// ";groupid=1" orders by the group number.
//
// PX_Get_WLDWHKTJ (one partner, ";id=N"): the summary of the period, as the
// collection statistics count it (CollectionsOfOnePartner): the balance
// before it (sqys), the sales and their discounts (xsjshj, youhui; the
// types of djStr), the money collected (hkze), expenses and other income
// (feiyongtotal, qtsr: what they owe the partner, what he owes) and the
// balance at its end (ysye).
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

// The request's partner (and its subtree), employee, range and types over
// the partner, date and type columns of `alias` (the ledger rows l or the
// document headers a), of posted documents.
procs::Where PartnerConditions(const ProcContext& c, const QString& alias) {
  procs::Where w;
  w.add(QStringLiteral("a.dj_state = 2"));
  const qint64 partner = ToInt(procs::Sub(c, QStringLiteral("wldwStr")).value(QStringLiteral("id")));
  w.add(QStringLiteral("%1.wldw_id IN (SELECT sr.id FROM baseWLDW AS sr, baseWLDW AS sc WHERE sc.id = ? AND %2)")
            .arg(alias, InSubtree(QStringLiteral("sr"), QStringLiteral("sc"))),
        {V(partner)});
  const qint64 employee = ToInt(procs::Sub(c, QStringLiteral("zyStr")).value(QStringLiteral("id")));
  if (employee > 0) w.add(QStringLiteral("a.jsr_id = ?"), {V(employee)});
  const QString begin = c.param(QStringLiteral("BeginDate")).trimmed().left(10);
  const QString end = c.param(QStringLiteral("EndDate")).trimmed().left(10);
  if (!begin.isEmpty()) w.add(alias + QStringLiteral(".date >= ?"), {Value(begin)});
  if (!end.isEmpty()) w.add(alias + QStringLiteral(".date < ?"), {Value(end + u'~')});
  const std::vector<qint64> types = procs::IdList(c.param(QStringLiteral("djStr")));
  if (!types.empty()) w.in(alias + QStringLiteral(".djType"), types);
  return w;
}

// The partner's documents of the range with the change each made to its
// one balance (f: billid, ys): every document that moved it, and every
// sales or purchase document of the partner, also one settled in full as it
// was made (its lines count up, the money settled counts down again).
QString DealingsOf(const ProcContext& c, std::vector<Value>& binds) {
  const procs::Where flows = PartnerConditions(c, QStringLiteral("l"));
  procs::Where documents = PartnerConditions(c, QStringLiteral("a"));
  documents.add(QStringLiteral("a.djType IN (%1)").arg(PartnerSideTypes()));
  binds = flows.binds();
  binds.insert(binds.end(), documents.binds().begin(), documents.binds().end());
  return QStringLiteral("WITH f AS (SELECT billid, sum(ys) AS ys FROM (SELECT l.billid, %1 AS ys FROM djArapFlow AS l JOIN "
                        "djindex AS a ON a.id = l.billid%2 UNION ALL SELECT a.id, 0 FROM djindex AS a%3) GROUP BY billid) ")
      .arg(QLatin1String(kNet), flows.sql(), documents.sql());
}

void Reconciliation(ProcContext& c) {
  const FilterString f = procs::Sub(c, QStringLiteral("filter"));
  const bool byDocument = ToInt(f.value(QStringLiteral("duizhangfangshi"))) == 1;
  const qint64 red = ToInt(f.value(QStringLiteral("isred")));
  const bool groups = ToInt(f.value(QStringLiteral("groupid"))) == 1;
  std::vector<Value> binds;
  const QString flows = DealingsOf(c, binds);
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
  const QString dir = NetDirection(QStringLiteral("a.djType"));
  // what a document's goods lines move (in its direction) and what the rest of its change is
  const QString goods =
      QStringLiteral("(%1 * ifnull((SELECT sum(g.discounttotal) FROM djList AS g WHERE g.id = a.id AND g.goodsid > 0), 0))").arg(dir);
  const QString rest = QStringLiteral("(f.ys - %1)").arg(goods);
  if (byDocument) {
    // the increase and the decrease apart: a sale paid in full shows both
    const QString both = QStringLiteral("round(max(%1, 0) + max(%2, 0), 4) AS yszj, round(max(-(%1), 0) + max(-(%2), 0), 4) AS ysjs")
                             .arg(goods, rest);
    sql = flows + QStringLiteral("SELECT * FROM (SELECT %1, ifnull(a.isDuiZhang, 0) AS isDuiZhang, CASE WHEN "
                                 "ifnull(a.isDuiZhang, 0) <> 0 THEN '√' ELSE '' END AS DuiZhang, ifnull(a.DuiZhangShuoMing, "
                                 "'') AS DuiZhangShuoMing, %2, ifnull(a.kptotal, 0) AS kpTotal, round(abs(f.ys) - "
                                 "ifnull(a.kptotal, 0), 4) AS wkpTotal, a.date AS sortdate FROM f JOIN djindex AS a ON a.id = "
                                 "f.billid%3)%4 ORDER BY sortdate, id")
                      .arg(head, both, joins,
                           red == 1 ? QStringLiteral(" WHERE isred = 0") : QString());
  } else {
    const QString lineAmount = QStringLiteral("(%1 * l.discounttotal)").arg(dir);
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
  procs::Answer(c, sql, binds);
}

void PartnerSummary(ProcContext& c) {
  // a level, list or quick find of the collection statistics: a row per partner
  if (!procs::Sub(c, QStringLiteral("wldwStr")).contains(QStringLiteral("id"))) return CollectionsByPartner(c);
  CollectionsOfOnePartner(c);
}

}  // namespace

TOVRIN_REGISTER_PROC("PX_Get_WLDZ", Reconciliation);
TOVRIN_REGISTER_PROC("PX_Get_WLDWHKTJ", PartnerSummary);

}  // namespace tovrin::server::report
