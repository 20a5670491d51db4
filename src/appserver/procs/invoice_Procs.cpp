// P_JXC_Get_KP: the invoicing picker's documents (XUANDAN) and goods lines
// (XUANDAN_SP) still open for invoicing, and the lines of a saved invoice
// by document (DKADKPDJ) or by goods (DKASPKPDJ), each with what was
// invoiced before and what is open; figures carry the source's sign.
#include "appserver/ProcRegistry.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/ContractProcs.h"
#include "appserver/report/ReportEngine.h"
#include "appserver/service/Invoicing.h"
#include "common/Error.h"

namespace tovrin::server::procs {

namespace {

using bills::detail::DocumentAmountSql;
using bills::detail::DocumentShareOnLineSql;
using bills::detail::InvoicedOnDocumentSql;
using bills::detail::InvoicedOnLineSql;
using bills::detail::InvoicedSourceTypes;
using bills::detail::QtyOnLineSql;
using bills::detail::SourceSignSql;

QString TypeCaption(const QString& d) {
  return QStringLiteral("ifnull((SELECT CASE WHEN t.fullname <> '' THEN t.fullname ELSE t.name END FROM sysdjb AS t WHERE "
                        "t.id = %1.djType), %1.djname)")
      .arg(d);
}

QString PersonName(const QString& idExpr) {
  return QStringLiteral("ifnull((SELECT o.fullname FROM baseZY AS o WHERE o.id = %1), '')").arg(idExpr);
}

// The goods-line columns a source line shows (l the source line, d its
// document), with what invoices other than `except` took of it.
QString SourceLineColumns(const QString& except) {
  const QString sign = SourceSignSql(QStringLiteral("d.djType"));
  const QString qty = QStringLiteral("round(%1 * l.qty, 4)").arg(sign);
  const QString amount = QStringLiteral("round(%1 * l.taxTotalSum, 4)").arg(sign);
  // what invoices by document took of the document counts on its lines too,
  // in line order, its quantity at the line's price
  const QString share = DocumentShareOnLineSql(QStringLiteral("l"), QStringLiteral("d.djType"), except);
  const QString invQty =
      QStringLiteral("round(%1 + %2, 4)")
          .arg(InvoicedOnLineSql(QStringLiteral("kpqty"), QStringLiteral("l.orderid"), except),
               QtyOnLineSql(QStringLiteral("l"), share));
  const QString invTotal =
      QStringLiteral("round(%1 + %2, 4)").arg(InvoicedOnLineSql(QStringLiteral("kpTotal"), QStringLiteral("l.orderid"), except), share);
  return QStringLiteral(
             "l.id AS s_id, l.orderid AS s_orderid, d.djType, d.code, %1 AS dj_Caption, substr(d.date, 1, 10) AS date, "
             "d.summery, l.goodsid AS sp_id, ifnull(g.code, '') AS goodsCode, ifnull(g.fullname, '') AS goodsName, "
             "CASE WHEN l.unitName <> '' THEN l.unitName ELSE ifnull((SELECT u.unit FROM baseGoodsUnit AS u WHERE u.id = "
             "l.unitid AND u.Goodsid = l.goodsid), ifnull(g.unit, '')) END AS unitname, %2 AS s_Qty, CASE WHEN "
             "abs(l.qty) > 1e-9 THEN round(l.taxTotalSum / l.qty, 6) ELSE 0 END AS s_Price, %3 AS taxtotalSum, "
             "%4 AS ykpQty, round(%2 - %4, 4) AS wkpQty, %5 AS ykptotal, round(%3 - %5, 4) AS wkpTotal")
      .arg(TypeCaption(QStringLiteral("d")), qty, amount, invQty, invTotal);
}

const QString kLineTexts = QStringLiteral("%1.comment, %1.rowbeizhu1, %1.rowbeizhu2, %1.rowbeizhu3, %1.rowbeizhu4, %1.rowbeizhu5");

// The posted documents of the picker's side still open for invoicing.
void OpenDocuments(ProcContext& c) {
  const FilterString f(c.param(QStringLiteral("filter")));
  const int mode = int(ToInt(f.value(QStringLiteral("itemsid"))));
  Where w = DocumentFilter(c);
  w.add(QStringLiteral("a.dj_state = 2 AND a.isred = 0 AND a.isredword = 0"));
  w.in(QStringLiteral("a.djType"), InvoicedSourceTypes(mode >= 2));
  const QString amount = DocumentAmountSql(QStringLiteral("a"));
  const QString invoiced = InvoicedOnDocumentSql(QStringLiteral("a.id"), QStringLiteral("0"));
  Answer(c,
         QStringLiteral("SELECT k.*, k.wkptotal AS kpTotal FROM (SELECT a.id, a.id AS s_id, a.jsr_id AS zy_id, a.djType, 0 AS "
                        "isSelect, a.code, substr(a.date, 1, 10) AS date, %1 AS dj_Caption, a.wldw_id, ifnull(w.fullname, '') "
                        "AS wldw_name, ifnull(z.code, '') AS jsr_code, ifnull(z.fullname, '') AS jsr_name, ifnull(b.code, '') "
                        "AS bm_Code, ifnull(b.fullname, '') AS bm_Name, %2 AS rec_name, %3 AS post_Name, a.postDateTime, %4 "
                        "AS taxtotalSum, %5 AS ykptotal, round(%4 - %5, 4) AS wkptotal, a.summery, a.comment FROM djindex AS "
                        "a LEFT JOIN baseWLDW AS w ON w.id = a.wldw_id LEFT JOIN baseZY AS z ON z.id = a.jsr_id LEFT JOIN "
                        "baseBM AS b ON b.id = a.dep_id")
                 .arg(TypeCaption(QStringLiteral("a")), PersonName(QStringLiteral("a.rec_id")),
                      PersonName(QStringLiteral("a.postid")), amount, invoiced) +
             w.sql() + QStringLiteral(") AS k WHERE abs(k.wkptotal) > 1e-6 ORDER BY k.date, k.id"),
         w.binds());
}

// The goods lines of the chosen documents still open for invoicing.
void OpenLines(ProcContext& c) {
  const FilterString f(c.param(QStringLiteral("filter")));
  Where w;
  w.in(QStringLiteral("l.id"), IdList(f.value(QStringLiteral("allid"))));
  w.add(QStringLiteral("l.goodsid > 0 AND d.dj_state = 2 AND d.isred = 0 AND d.isredword = 0"));
  std::vector<qint64> types = InvoicedSourceTypes(false);
  for (qint64 t : InvoicedSourceTypes(true)) types.push_back(t);
  w.in(QStringLiteral("d.djType"), types);
  const FilterString goods = Sub(c, QStringLiteral("GoodsStr"));
  const qint64 goodsId = ToInt(goods.value(QStringLiteral("id")));
  if (goodsId > 0 && goods.value(QStringLiteral("issub")) == QLatin1String("1"))
    w.add(QStringLiteral("l.goodsid IN (SELECT sr.id FROM basegoods AS sr, basegoods AS sc WHERE sc.id = ? AND %1)")
              .arg(report::InSubtree(QStringLiteral("sr"), QStringLiteral("sc"))),
          {V(goodsId)});
  else if (goodsId > 0)
    w.add(QStringLiteral("l.goodsid = ?"), {V(goodsId)});
  Answer(c,
         QStringLiteral("SELECT k.*, k.s_orderid AS id, 0 AS isSelect, k.s_Price AS kpPrice, k.wkpQty AS kpqty, k.wkpTotal AS "
                        "kpTotal, 0 AS ye, 0 AS ye_QTy FROM (SELECT %1, %2, d.date AS sortdate, l.rowno FROM djList AS l JOIN "
                        "djindex AS d ON d.id = l.id LEFT JOIN basegoods AS g ON g.id = l.goodsid")
                 .arg(SourceLineColumns(QStringLiteral("0")), kLineTexts.arg(QStringLiteral("l"))) +
             w.sql() + QStringLiteral(") AS k WHERE abs(k.wkpTotal) > 1e-6 ORDER BY k.sortdate, k.s_id, k.rowno"),
         w.binds());
}

qint64 InvoiceId(const ProcContext& c) {
  const qint64 id = ToInt(FilterString(c.param(QStringLiteral("filter"))).value(QStringLiteral("id")));
  if (id <= 0) throw Error(QStringLiteral("单据ID不正确，不能读取开票明细！"));
  return id;
}

// A saved invoice by document: its lines with the sources as they stand.
void InvoiceByDocument(ProcContext& c) {
  const QString amount = DocumentAmountSql(QStringLiteral("d"));
  const QString invoiced = InvoicedOnDocumentSql(QStringLiteral("d.id"), QStringLiteral("i.id"));
  Answer(c,
         QStringLiteral("SELECT i.s_id, d.djType, i.orderid, d.code AS Code, %1 AS dj_Caption, substr(d.date, 1, 10) AS date, "
                        "d.summery, %2 AS taxtotalSum, %3 AS ykptotal, round(%2 - %3, 4) AS wkpTotal, i.kpTotal, round(%2 - %3 - "
                        "i.kpTotal, 4) AS ye, %4 FROM djList AS i JOIN djindex AS d ON d.id = i.s_id WHERE i.id = ?1 ORDER BY "
                        "i.rowno, i.orderid")
             .arg(TypeCaption(QStringLiteral("d")), amount, invoiced, kLineTexts.arg(QStringLiteral("i"))),
         {V(InvoiceId(c))});
}

// A saved invoice by goods.
void InvoiceByGoods(ProcContext& c) {
  Answer(c,
         QStringLiteral("SELECT k.*, round(k.wkpTotal - k.kpTotal, 4) AS ye, round(k.wkpQty - k.kpqty, 4) AS ye_QTy FROM (SELECT "
                        "%1, i.orderid, i.kpqty, i.kpPrice, i.kpTotal, %2, i.rowno FROM djList AS i JOIN djList AS l ON "
                        "l.orderid = i.s_orderid JOIN djindex AS d ON d.id = l.id LEFT JOIN basegoods AS g ON g.id = l.goodsid "
                        "WHERE i.id = ?1) AS k ORDER BY k.rowno, k.orderid")
             .arg(SourceLineColumns(QStringLiteral("i.id")), kLineTexts.arg(QStringLiteral("i"))),
         {V(InvoiceId(c))});
}

void GetKP(ProcContext& c) {
  const QString q = c.param(QStringLiteral("QueryType")).trimmed().toUpper();
  if (q == QLatin1String("XUANDAN")) return OpenDocuments(c);
  if (q == QLatin1String("XUANDAN_SP")) return OpenLines(c);
  if (q == QLatin1String("DKADKPDJ")) return InvoiceByDocument(c);
  if (q == QLatin1String("DKASPKPDJ")) return InvoiceByGoods(c);
  if (report::AnswerInvoicingReport(c, q)) return;
  throw Error(QStringLiteral("P_JXC_Get_KP不支持查询类型[%1]").arg(c.param(QStringLiteral("QueryType"))));
}

}  // namespace

TOVRIN_REGISTER_PROC("P_JXC_Get_KP", GetKP);

}  // namespace tovrin::server::procs
