// Document reads and actions: the header (P_JXC_DJ_GetDJIndex) and lines
// (P_JXC_DJ_GetDJList) of a document, the document lists of the pickers and
// of the business history (PX_Get_JYLC), red reversal and copies
// (P_JXC_DJ_CopyRed), and the document service THJService.
#include <QDate>
#include <QSet>
#include <algorithm>

#include "appserver/ProcRegistry.h"
#include "appserver/report/AlarmProcs.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/HistoryFilter.h"
#include "appserver/report/ReportEngine.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"
#include "platform/data/DataSet.h"

namespace tovrin::server::procs {

namespace {

QString OperatorName(const QString& col) { return OperatorNameSql(col); }

// The stored header columns, the document type's caption standing in for
// a caption the document was saved without.
QString HeaderColumns(sqlite3* db) {
  QStringList cols;
  Statement st(db, QStringLiteral("PRAGMA table_info(djindex)"));
  while (st.step()) {
    const QString name = st.text(1);
    if (name.compare(QLatin1String("dj_Caption"), Qt::CaseInsensitive) == 0)
      cols << QStringLiteral("CASE WHEN a.dj_Caption <> '' THEN a.dj_Caption ELSE ifnull((SELECT CASE WHEN t.fullname <> '' "
                             "THEN t.fullname ELSE t.name END FROM sysdjb AS t WHERE t.id = a.djType), a.djname) END AS dj_Caption");
    else
      cols << QStringLiteral("a.") + name;
  }
  return cols.join(QStringLiteral(", "));
}

// The header row with the names and codes of everything it refers to.
QString HeaderSelect(sqlite3* db) {
  return QStringLiteral(
             "SELECT %8, ifnull(w.fullname, '') AS wldw_Name, ifnull(w.code, '') AS wldw_Code, ifnull(w.contact, '') AS "
             "wldw_contact, ifnull(w.tel, '') AS wldw_tel, ifnull(z.fullname, '') AS jsr_Name, ifnull(z.code, '') AS jsr_Code, "
             "ifnull(b.fullname, '') AS bm_Name, ifnull(b.code, '') AS bm_Code, ifnull(ki.fullname, '') AS IntoStock_Name, ifnull(ki.code, '') AS IntoStock_Code, "
             "ifnull(ko.fullname, '') AS OutStock_Name, ifnull(ko.code, '') AS OutStock_Code, ifnull(m1.fullname, '') AS "
             "sfkKm_Name, ifnull(m2.fullname, '') AS yfKm_Name, ifnull(w2.fullname, '') AS yfwldw_Name, "
             "%1 AS rec_Name, %2 AS inputid2Name, %3 AS inputid3Name, %4 AS inputid4Name, %5 AS inputid5Name, "
             "%6 AS czy_Name, %7 AS post_Name, CASE a.dj_state WHEN 1 THEN '草稿' WHEN 2 THEN '已过账' ELSE '' END AS "
             "dj_stateName, CASE WHEN a.djType IN (64, 65) THEN CASE a.isOver WHEN 0 THEN '否' ELSE '是' END WHEN a.isOver = 0 "
             "THEN '未完成' WHEN a.isOver = 1 THEN '已完成' ELSE '强制完成' END AS isOverName, a.total AS TotalSum "
             "FROM djindex AS a LEFT JOIN baseWLDW AS w ON w.id = a.wldw_id LEFT JOIN baseZY AS z ON z.id = a.jsr_id "
             "LEFT JOIN baseBM AS b ON b.id = a.dep_id LEFT JOIN baseCK AS ki ON ki.id = a.IntoStock_id "
             "LEFT JOIN baseCK AS ko ON ko.id = a.OutStock_id LEFT JOIN baseKM AS m1 ON m1.id = a.sfkKm_id "
             "LEFT JOIN baseKM AS m2 ON m2.id = a.yfKm_id LEFT JOIN baseWLDW AS w2 ON w2.id = a.yfwldw_id")
      .arg(OperatorName(QStringLiteral("a.rec_id")), OperatorName(QStringLiteral("a.inputid2")),
           OperatorName(QStringLiteral("a.inputid3")), OperatorName(QStringLiteral("a.inputid4")),
           OperatorName(QStringLiteral("a.inputid5")), OperatorName(QStringLiteral("a.czy_id")),
           OperatorName(QStringLiteral("a.postid")), HeaderColumns(db));
}

QString LineSelect() {
  return QStringLiteral(
      "SELECT l.*, ifnull(g.code, '') AS goodsCode, ifnull(g.fullname, '') AS goodsname, ifnull(g.gg, '') AS sp_gg, "
      "ifnull(g.xh, '') AS sp_xh, ifnull(g.cd, '') AS sp_cd, ifnull(g.BarCode, '') AS sp_barcode, ifnull(g.sptype, 0) AS "
      "sp_sptype, ifnull(g.yxqNum, 0) AS sp_yxq, ifnull(k.code, '') AS IntoStockCode, ifnull(k.fullname, '') AS IntoStockname, "
      "ifnull(k.code, '') AS IntoStock_code, ifnull(k.fullname, '') AS IntoStock_name, round(l.taxTotalSum - "
      "l.discounttotal, 4) AS Taxtotal, ifnull(m.code, '') AS km_Code, ifnull(m.fullname, '') AS km_name, "
      // a distribution request line: what the notes drawn from it had accepted so far
      "ifnull((SELECT sum(n.toBaseQty) FROM djList AS n JOIN djindex AS na ON na.id = n.id WHERE n.s_orderid = l.orderid "
      "AND na.djType = 62 AND na.dj_state = 2), 0) AS toBaseQtyShiWu "
      "FROM djList AS l LEFT JOIN basegoods AS g ON g.id = l.goodsid LEFT JOIN baseCK AS k ON k.id = l.IntoStock_id "
      "LEFT JOIN baseKM AS m ON m.id = l.km_id");
}

// The quantities of a distribution document in base units: requested,
// distributed and accepted. A request's own lines, what notes took of them
// and what was accepted of those; a note's source request lines, its own
// lines and what was accepted of them.
QString DistributionSums() {
  const QString own = QStringLiteral("(SELECT ifnull(sum(%1), 0) FROM djList AS s WHERE s.id = a.id AND s.goodsid > 0)");
  const QString accepted = QStringLiteral(
      "(SELECT ifnull(sum(n.toBaseQty), 0) FROM djList AS s JOIN djList AS n ON n.s_orderid = s.orderid JOIN djindex AS na "
      "ON na.id = n.id WHERE s.id = a.id AND s.goodsid > 0 AND na.djType = 62 AND na.dj_state = 2)");
  const QString requested = QStringLiteral(
      "(SELECT ifnull(sum(r.BaseQty), 0) FROM djList AS r WHERE r.orderid IN (SELECT s.s_orderid FROM djList AS s "
      "WHERE s.id = a.id AND s.s_orderid > 0))");
  return QStringLiteral(", CASE a.djType WHEN 61 THEN %1 WHEN 62 THEN %2 ELSE 0 END AS YaoHuoQty"
                        ", CASE a.djType WHEN 61 THEN %3 WHEN 62 THEN %1 ELSE 0 END AS PeiSongQty"
                        ", CASE a.djType WHEN 61 THEN %4 WHEN 62 THEN %3 ELSE 0 END AS YanShouQty")
      .arg(own.arg(QStringLiteral("s.BaseQty")), requested, own.arg(QStringLiteral("s.toBaseQty")), accepted);
}

// The document list of the pickers, the queries and the business history:
// dj_state, djStr (type list), BeginDate, EndDate, filter (isred=1: neither
// reversed nor red-word; isOver; summery; code; wldw_id; djtype;
// intoStock_id; OutStock_id; billid), wldwStr/zyStr/ckStr/bmStr (id),
// GoodsStr (id: documents holding the goods).
}  // namespace

Where DocumentFilter(const ProcContext& c) {
  Where w;
  const QString state = c.param(QStringLiteral("dj_state")).trimmed();
  if (!state.isEmpty()) w.add(QStringLiteral("a.dj_state = ?"), {V(ToInt(state))});
  if (c.input().contains(QStringLiteral("djStr"))) w.in(QStringLiteral("a.djType"), IdList(c.param(QStringLiteral("djStr"))));
  const QString begin = c.param(QStringLiteral("BeginDate")).trimmed().left(10);
  const QString end = c.param(QStringLiteral("EndDate")).trimmed().left(10);
  if (!begin.isEmpty()) w.add(QStringLiteral("a.date >= ?"), {Value(begin)});
  if (!end.isEmpty()) w.add(QStringLiteral("substr(a.date, 1, 10) <= ?"), {Value(end)});
  const FilterString f(c.param(QStringLiteral("filter")));
  if (f.value(QStringLiteral("isred")) == QLatin1String("1")) w.add(QStringLiteral("a.isred = 0 AND a.isredword = 0"));
  if (f.contains(QStringLiteral("isOver"))) w.add(QStringLiteral("a.isOver = ?"), {V(ToInt(f.value("isOver")))});
  // ";djzhuangtai=6": the drafts waiting for this operator's approval
  if (f.value(QStringLiteral("djzhuangtai")) == QLatin1String("6")) w.add(report::AwaitingApproval(QStringLiteral("a"), c.operatorId()));
  if (!f.value(QStringLiteral("summery")).trimmed().isEmpty()) w.like({"a.summery"}, f.value(QStringLiteral("summery")));
  if (!f.value(QStringLiteral("code")).trimmed().isEmpty()) w.like({"a.code"}, f.value(QStringLiteral("code")));
  for (const char* k : {"wldw_id", "intoStock_id", "OutStock_id", "djtype"}) {
    const qint64 v = ToInt(f.value(QLatin1String(k)));
    if (v > 0) w.add(QStringLiteral("a.%1 = ?").arg(QLatin1String(k)), {V(v)});
  }
  struct Dim {
    const char* key;
    const char* column;
    const char* purview;
    const char* table;
  };
  for (const Dim& d : {Dim{"wldwStr", "a.wldw_id", "baseWLDWPurview", "baseWLDW"}, Dim{"zyStr", "a.jsr_id", "baseZYPurview", "baseZY"},
                       Dim{"ckStr", "(CASE WHEN a.IntoStock_id > 0 THEN a.IntoStock_id ELSE a.OutStock_id END)", "baseCKPurview", "baseCK"}, Dim{"bmStr", "a.dep_id", "baseBMPurview", "baseBM"}}) {
    const FilterString s = Sub(c, QLatin1String(d.key));
    const qint64 id = ToInt(s.value(QStringLiteral("id")));
    // ";issub=1": a class and everything below it
    if (id > 0 && s.value(QStringLiteral("issub")) == QLatin1String("1"))
      w.add(QStringLiteral("%1 IN (SELECT sr.id FROM %2 AS sr, %2 AS sc WHERE sc.id = ? AND %3)")
                .arg(QLatin1String(d.column), QLatin1String(d.table), report::InSubtree(QStringLiteral("sr"), QStringLiteral("sc"))),
            {V(id)});
    else if (id > 0) w.add(QStringLiteral("%1 = ?").arg(QLatin1String(d.column)), {V(id)});
    if (c.input().contains(QLatin1String(d.key))) {
      const QString a = AllowedBy(QLatin1String(d.purview), QLatin1String(d.column), c.operatorId());
      if (!a.isEmpty()) w.add(a);
    }
  }
  const FilterString goodsKey = Sub(c, QStringLiteral("GoodsStr"));
  const qint64 goods = ToInt(goodsKey.value(QStringLiteral("id")));
  if (goods > 0 && goodsKey.value(QStringLiteral("issub")) == QLatin1String("1"))
    w.add(QStringLiteral("EXISTS(SELECT 1 FROM djList AS gl WHERE gl.id = a.id AND gl.goodsid IN (SELECT sr.id FROM basegoods "
                         "AS sr, basegoods AS sc WHERE sc.id = ? AND %1))")
              .arg(report::InSubtree(QStringLiteral("sr"), QStringLiteral("sc"))),
          {V(goods)});
  else if (goods > 0)
    w.add(QStringLiteral("EXISTS(SELECT 1 FROM djList AS gl WHERE gl.id = a.id AND gl.goodsid = ?)"), {V(goods)});
  return w;
}

namespace {

void GetDJIndex(ProcContext& c) {
  // a request for one document names it by a positive id; anything else is
  // refused rather than read as "every document"
  const QString idText = c.param(QStringLiteral("id")).trimmed();
  bool numeric = false;
  const qint64 id = idText.toLongLong(&numeric);
  if (c.input().contains(QStringLiteral("id")) && (!numeric || id <= 0))
    throw Error(QStringLiteral("单据ID[%1]不正确，不能读取单据！").arg(idText));
  if (id > 0) {
    Answer(c, HeaderSelect(c.db()) + QStringLiteral(" WHERE a.id = ?1"), {V(id)});
    return;
  }
  Where w = DocumentFilter(c);
  QString select = HeaderSelect(c.db());
  // a list of distribution documents alone carries their quantities
  const std::vector<qint64> types = IdList(c.param(QStringLiteral("djStr")));
  if (!types.empty() && std::all_of(types.begin(), types.end(), [](qint64 t) { return t == 0 || (t >= 61 && t <= 63); }))
    select.insert(select.indexOf(QStringLiteral(" FROM djindex AS a")), DistributionSums());
  Answer(c, select + w.sql() + QStringLiteral(" ORDER BY a.date DESC, a.id DESC"), w.binds());
}

// The line set a query type of the two-grid documents names: 0 the first
// data argument of the save, 1 the third.
int LineSetOf(const QString& q) {
  const QString u = q.toUpper();
  if (u.startsWith(QLatin1String("XSHHD_"))) return u.endsWith(QLatin1String("RUKU")) ? 0 : 1;
  if (u.endsWith(QLatin1String("_CHUKU"))) return 0;
  if (u.endsWith(QLatin1String("_RUKU"))) return 1;
  return -1;
}

void GetDJList(ProcContext& c) {
  const QString q = c.param(QStringLiteral("QueryType")).trimmed();
  const QString u = q.toUpper();
  const qint64 id = ToInt(c.param(QStringLiteral("id")));
  // the stock documents name their one line set by the form
  static const QSet<QString> wholeDocument = {QStringLiteral("CWDJ_LIST"), QStringLiteral("KJPZ_LIST"),
                                              QStringLiteral("TJDBD"),     QStringLiteral("BJDBD"),
                                              QStringLiteral("CBTJD"),     QStringLiteral("PHTZD")};
  if (q.isEmpty() || wholeDocument.contains(u)) {
    Answer(c, LineSelect() + QStringLiteral(" WHERE l.id = ?1 ORDER BY l.rowno, l.orderid"), {V(id)});
    return;
  }
  if (const int set = LineSetOf(q); set >= 0) {
    Answer(c, LineSelect() + QStringLiteral(" WHERE l.id = ?1 AND l.itype = ?2 ORDER BY l.rowno, l.orderid"),
           {V(id), V(set)});
    return;
  }
  if (u == QLatin1String("SKD_KM") || u == QLatin1String("FKD_KM")) {
    // the accounts of a receipt or payment: its lines that name an account, as entered
    Answer(c, LineSelect() + QStringLiteral(" WHERE l.id = ?1 AND l.km_id > 0 ORDER BY l.rowno, l.orderid"), {V(id)});
    return;
  }
  if (u == QLatin1String("SKD_DJ") || u == QLatin1String("FKD_DJ")) {
    // the documents this receipt or payment settled, with the amounts
    Answer(c,
           QStringLiteral("SELECT l.orderid, l.id, l.s_id, d.code, d.code AS billCode, d.date, d.djType, d.djname, "
                          "d.total AS djTotal, d.total AS totalSum, round(d.total - d.youhuiTotal - d.sfkTotal - "
                          "d.sfkTotalLj, 4) AS ye, l.Total, l.comment FROM djList AS l JOIN djindex AS d ON d.id = l.s_id "
                          "WHERE l.id = ?1 AND l.s_id > 0 AND l.km_id = 0 ORDER BY l.rowno, l.orderid"),
           {V(id)});
    return;
  }
  if (u == QLatin1String("WSKDJ") || u == QLatin1String("WFKDJ")) {
    // the partner's posted documents still open for settlement: the amount
    // less discount and what was paid at once, less what posted receipts or
    // payments settled; with the amount this document (a draft) settles
    const bool sales = u == QLatin1String("WSKDJ");
    const qint64 partner = ToInt(Sub(c, QStringLiteral("wldwStr")).value(QStringLiteral("id")));
    Where w;
    w.add(QStringLiteral("d.dj_state = 2 AND d.isred = 0 AND d.isredword = 0 AND d.wldw_id = ?"), {V(partner)});
    w.in(QStringLiteral("d.djType"), sales ? std::vector<qint64>{1, 3, 51, 29} : std::vector<qint64>{5, 7, 30});
    const QString begin = c.param(QStringLiteral("BeginDate")).trimmed().left(10);
    const QString end = c.param(QStringLiteral("EndDate")).trimmed().left(10);
    if (!begin.isEmpty()) w.add(QStringLiteral("d.date >= ?"), {Value(begin)});
    if (!end.isEmpty()) w.add(QStringLiteral("substr(d.date, 1, 10) <= ?"), {Value(end)});
    const QString settled = QStringLiteral(
        "ifnull((SELECT sum(s.Total) FROM djList AS s JOIN djindex AS p ON p.id = s.id WHERE s.s_id = d.id AND "
        "p.dj_state = 2 AND p.djType IN (21, 22) AND p.id <> %1), 0)")
                                .arg(id);
    Answer(c,
           QStringLiteral("SELECT k.*, k.weiTotal AS ye FROM (SELECT d.id AS s_id, d.code, d.code AS billCode, d.date, d.djType, "
                          "d.djname, d.total AS djTotal, d.total AS totalSum, "
                          "round(d.total - d.youhuiTotal - d.sfkTotal, 4) AS yingTotal, %1 AS yiTotal, "
                          "round(d.total - d.youhuiTotal - d.sfkTotal - %1, 4) AS weiTotal, ifnull((SELECT sum(m.Total) FROM "
                          "djList AS m WHERE m.id = %2 AND m.s_id = d.id), 0) AS Total, d.summery, d.comment "
                          "FROM djindex AS d")
                   .arg(settled)
                   .arg(id) +
               w.sql() + QStringLiteral(") AS k WHERE k.weiTotal > 1e-6 OR k.Total <> 0 ORDER BY k.date, k.s_id"),
           w.binds());
    return;
  }
  if (u == QLatin1String("XUANDAN")) {
    // lines of the chosen posted documents to take over: what is still open
    // (orders: ordered less received), each naming its source line
    Where w;
    w.in(QStringLiteral("l.id"), IdList(c.param(QStringLiteral("djStr"))));
    w.add(QStringLiteral("d.dj_state = 2 AND d.isred = 0 AND d.isredword = 0"));
    w.add(QStringLiteral("(l.goodsid = 0 OR l.isOver = 0)"));
    w.add(QStringLiteral("(l.goodsid = 0 OR abs(l.BaseQty) - abs(l.toBaseQty) > 1e-9)"));
    const QString r = QStringLiteral("(CASE WHEN abs(l.BaseQty) > 1e-9 THEN (l.BaseQty - l.toBaseQty) / l.BaseQty ELSE 1 END)");
    QStringList cols;
    for (const QString& name : bills::LineColumns(c.db())) {
      const QString lower = name.toLower();
      if (lower == QLatin1String("qty") || lower == QLatin1String("baseqty") || lower == QLatin1String("jbdwqty") ||
          lower == QLatin1String("fdwqty"))
        cols << QStringLiteral("round(l.%1 * %2, 6) AS %1").arg(name, r);
      else if (lower == QLatin1String("total") || lower == QLatin1String("taxtotalsum") ||
               lower == QLatin1String("discounttotal") || lower == QLatin1String("lstotal") ||
               lower == QLatin1String("yftotal"))
        cols << QStringLiteral("round(l.%1 * %2, 4) AS %1").arg(name, r);
      else if (lower == QLatin1String("s_id")) cols << QStringLiteral("l.id AS s_id");
      else if (lower == QLatin1String("s_orderid")) cols << QStringLiteral("l.orderid AS s_orderid");
      else if (lower == QLatin1String("yuandingdanhao")) cols << QStringLiteral("d.code AS YuanDingDanHao");
      else if (lower == QLatin1String("toqty") || lower == QLatin1String("tobaseqty")) cols << QStringLiteral("0 AS %1").arg(name);
      else if (lower == QLatin1String("unitname"))
        // lines saved without the unit's name show the name of their unit
        cols << QStringLiteral("CASE WHEN l.unitName <> '' THEN l.unitName ELSE ifnull((SELECT u.unit FROM baseGoodsUnit AS u "
                               "WHERE u.id = l.unitid AND u.Goodsid = l.goodsid), ifnull(g.unit, '')) END AS unitName");
      else cols << QStringLiteral("l.") + name;
    }
    Answer(c,
           QStringLiteral("SELECT %1, ifnull(g.code, '') AS goodsCode, ifnull(g.fullname, '') AS goodsname, ifnull(g.gg, '') AS gg, "
                          "ifnull(g.xh, '') AS xh, ifnull(g.cd, '') AS addr, ifnull(g.gg, '') AS sp_gg, ifnull(g.xh, '') AS sp_xh, "
                          "ifnull(g.cd, '') AS sp_cd, ifnull(k.code, '') AS "
                          "IntoStockCode, ifnull(k.fullname, '') AS IntoStockname, d.djType AS s_djType, d.code AS s_code, "
                          "d.date AS s_date FROM djList AS l JOIN djindex AS d ON d.id = l.id LEFT JOIN basegoods AS g ON "
                          "g.id = l.goodsid LEFT JOIN baseCK AS k ON k.id = l.IntoStock_id")
                   .arg(cols.join(QStringLiteral(", "))) +
               w.sql() + QStringLiteral(" ORDER BY d.date, l.id, l.rowno"),
           w.binds());
    return;
  }
  throw Error(QStringLiteral("P_JXC_DJ_GetDJList不支持查询类型[%1]").arg(q));
}

// PX_Get_JYLC: QueryType LastBill / NextBill / PriorBill (one document
// after or before filter's billid, of the type list) or empty (the business
// history: the document list).
void GetJYLC(ProcContext& c) {
  const QString q = c.param(QStringLiteral("QueryType")).trimmed().toUpper();
  Where w = DocumentFilter(c);
  const qint64 bill = ToInt(FilterString(c.param(QStringLiteral("filter"))).value(QStringLiteral("billid")));
  if (q == QLatin1String("LASTBILL")) {
    Answer(c, HeaderSelect(c.db()) + w.sql() + QStringLiteral(" ORDER BY a.id DESC LIMIT 1"), w.binds());
  } else if (q == QLatin1String("NEXTBILL")) {
    w.add(QStringLiteral("a.id > ?"), {V(bill)});
    Answer(c, HeaderSelect(c.db()) + w.sql() + QStringLiteral(" ORDER BY a.id LIMIT 1"), w.binds());
  } else if (q == QLatin1String("PRIORBILL")) {
    w.add(QStringLiteral("a.id < ?"), {V(bill)});
    Answer(c, HeaderSelect(c.db()) + w.sql() + QStringLiteral(" ORDER BY a.id DESC LIMIT 1"), w.binds());
  } else if (q.isEmpty() || q == QLatin1String("JYLC")) {
    // the lists: ";isred=2" only reversed documents and their red-word
    // copies; the partner's fields for the partner columns, the order numbers
    // its lines were drawn from (dd_code), the amount after the
    // discount and the money received and paid on the document's accounts
    if (FilterString(c.param(QStringLiteral("filter"))).value(QStringLiteral("isred")) == QLatin1String("2"))
      w.add(QStringLiteral("a.isred > 0 OR a.isredword > 0"));
    report::AdvancedDocumentConditions(c, w);
    Answer(c,
           QStringLiteral("SELECT h.*, h.wldw_id AS dw_id, round(h.total - h.youhuiTotal, 4) AS yhhtotal, "
                          "CASE WHEN h.isDuiZhang = 1 THEN '√' ELSE '' END AS DuiZhang, "
                          "ifnull((SELECT round(sum(k.dbTotal), 4) FROM djKmDetail AS k WHERE k.id = h.id AND k.type = 1), 0) "
                          "AS sktotal, ifnull((SELECT round(sum(k.LendTotal), 4) FROM djKmDetail AS k WHERE k.id = h.id AND "
                          "k.type = 1), 0) AS fktotal, ifnull(pw.code, '') AS dw_dwbh, ifnull(pw.fullname, '') AS dw_dwqm, "
                          "ifnull(pw.name, '') AS dw_dwjm, ifnull(pw.pym, '') AS dw_pym, ifnull(pw.contact, '') AS dw_lxr, "
                          "ifnull(pw.tel, '') AS dw_dhhm, ifnull(pw.sjhm, '') AS dw_sjhm, ifnull(pw.address, '') AS dw_dwdz, "
                          "ifnull(pq.code, '') AS dw_dqbh, ifnull(pq.fullname, '') AS dw_dqqm, ifnull((SELECT group_concat(DISTINCT "
                          "rl.YuanDingDanHao) FROM djList AS rl WHERE rl.id = h.id AND rl.YuanDingDanHao <> ''), '') AS dd_code "
                          "FROM (") +
               HeaderSelect(c.db()) + w.sql() +
               QStringLiteral(") AS h LEFT JOIN baseWLDW AS pw ON pw.id = h.wldw_id LEFT JOIN baseDQ AS pq ON pq.id = pw.dq_id "
                              "ORDER BY h.date, h.id"),
           w.binds());
  } else {
    throw Error(QStringLiteral("PX_Get_JYLC不支持查询类型[%1]").arg(c.param(QStringLiteral("QueryType"))));
  }
}

// P_JXC_DJ_CopyRed: billid; isRed -1 reverses the posted document with a
// red-word copy; isRed 1 copies it into a draft of dj_type under billCode.
void CopyRed(ProcContext& c) {
  const qint64 bill = ToInt(c.required(QStringLiteral("billid")));
  const qint64 isRed = ToInt(c.param(QStringLiteral("isRed")));
  qint64 id = 0;
  if (isRed < 0) {
    id = bills::RedReverse(c.db(), bill, c.operatorId());
  } else {
    int type = int(ToInt(c.param(QStringLiteral("dj_type"))));
    if (type <= 0) {
      Statement st(c.db(), QStringLiteral("SELECT djType FROM djindex WHERE id = ?1"));
      st.bind(1, V(bill));
      type = st.step() ? int(st.integer(0)) : 0;
    }
    const QString module = QString::number(bills::ModuleOfType(type));
    if (!bills::HasRight(c.db(), c.operatorId(), module) ||
        !bills::HasRight(c.db(), c.operatorId(), module + QStringLiteral("02")))
      throw Error(QStringLiteral("您没有执行该操作的权限!"));
    id = bills::CopyToDraft(c.db(), bill, type, unescapeValue(c.param(QStringLiteral("billCode"))), c.operatorId());
  }
  c.setOutput(QStringLiteral("newbillid"), id);
  c.setResult(int(id));
}

// ------------------------------------------------------------ THJService

void LoadPacket(const std::vector<Value>& data, size_t i, DataSet& ds) {
  if (i >= data.size() || data[i].isNull()) return;
  const QByteArray b = data[i].toBytes();
  if (b.isEmpty()) return;
  ds.loadFromPacket(b);
}

void Save(ProcContext& c, bool post) {
  DataSet lines, accounts, lines2;
  LoadPacket(c.data(), 0, lines);
  LoadPacket(c.data(), 1, accounts);
  LoadPacket(c.data(), 2, lines2);
  bills::SaveRequest rq;
  rq.header = c.input();
  rq.lines = &lines;
  rq.accounts = &accounts;
  rq.lines2 = &lines2;
  rq.post = post;
  rq.operatorId = c.operatorId();
  const qint64 id = bills::SaveBill(c.db(), rq);
  c.setOutput(QStringLiteral("billid"), id);
  c.setResult(int(id));
}

}  // namespace

TOVRIN_REGISTER_PROC("P_JXC_DJ_GetDJIndex", GetDJIndex);
TOVRIN_REGISTER_PROC("P_JXC_DJ_GetDJList", GetDJList);
TOVRIN_REGISTER_PROC("PX_Get_JYLC", GetJYLC);
TOVRIN_REGISTER_PROC("P_JXC_DJ_CopyRed", CopyRed);
TOVRIN_REGISTER_PROC("THJService.SaveToDraft", [](ProcContext& c) { Save(c, false); });
TOVRIN_REGISTER_PROC("THJService.SaveToDB", [](ProcContext& c) { Save(c, true); });

}  // namespace tovrin::server::procs
