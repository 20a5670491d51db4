// The reports over gift contracts (71), inquiries (64), quotations (65) and
// invoicing (67-70), each summed from the stored documents in one statement:
//   PX_Get_SPZPHTTJ, PX_Get_DWZPHTTJ, PX_Get_ZYZPHTTJ  gift contracts per
//       goods, partner or employee (class levels), with what their lines
//       contracted, what the sales drawn from them delivered beyond it, what
//       they completed, what was force-completed and what is open;
//   P_JXC_Get_Other ZPHTMXCX      the gift contracts' lines;
//   PX_Get_XJGL, PX_Get_BJGL      the lines of the posted inquiries / quotations;
//   P_JXC_Get_KP KPCX ..          the invoicing reports (AnswerInvoicingReport).
#include "appserver/ProcRegistry.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/ContractProcs.h"
#include "appserver/report/ReportEngine.h"
#include "appserver/service/Invoicing.h"

namespace tovrin::server::report {

namespace {

using procs::Answer;
using procs::DocumentFilter;
using procs::IdList;
using procs::Sub;
using procs::ToInt;
using procs::V;
using procs::Where;

constexpr int kGiftContract = 71;

// ---------------------------------------------------------------- gift-contract statistics

// A contract line's quantities: delivered within the contract (wc), beyond
// it (bd), force-completed and open (the rest of the contract by the line's
// state); the amounts at the line's own price.
const QString kDelivered = QStringLiteral("ifnull(l.toQty, 0)");
const QString kWithin = QStringLiteral("min(%1, l.qty)").arg(kDelivered);
const QString kBeyond = QStringLiteral("max(%1 - l.qty, 0)").arg(kDelivered);
const QString kForced = QStringLiteral("CASE WHEN l.isOver = 2 THEN l.qty - %1 ELSE 0 END").arg(kWithin);
const QString kOpen = QStringLiteral("CASE WHEN ifnull(l.isOver, 0) = 0 THEN l.qty - %1 ELSE 0 END").arg(kWithin);
QString AtPrice(const QString& qty) {
  return QStringLiteral("CASE WHEN abs(l.qty) > 1e-9 THEN round(l.Total * (%1) / l.qty, 4) ELSE 0 END").arg(qty);
}

Measure Sum(const char* name, const QString& expr) {
  Measure m;
  m.name = QLatin1String(name);
  m.lineExpr = expr;
  return m;
}

StatsProcDecl ContractStats(const char* proc, Dimension d) {
  StatsProcDecl s;
  s.proc = QString::fromLatin1(proc);
  s.dimension = d;
  s.types = {{kGiftContract, 1}};
  s.measures = {Sum("dhQty", QStringLiteral("l.qty")),     Sum("bdQty", kBeyond),
                Sum("wcQty", kWithin),                    Sum("qzwcQty", kForced),
                Sum("wwcQty", kOpen),                     Sum("dhtotal", QStringLiteral("l.Total")),
                Sum("bdhtotal", AtPrice(kBeyond)),        Sum("wctotal", AtPrice(kWithin)),
                Sum("qzwctotal", AtPrice(kForced)),       Sum("wwctotal", AtPrice(kOpen)),
                QuotientMeasure("dhPrice", "dhtotal", "dhQty")};
  s.filterMeasure = QStringLiteral("dhQty");
  s.positiveFilter = true;
  s.auxQty = QStringLiteral("dhQty");  // the goods rows' contracted quantity in their units (other rows: none)
  // ";djIsOver=": 0 all, 1 the completed contracts (force-completed included), 2 the open ones
  s.choices = {{QStringLiteral("djIsOver"),
                {QString(), QStringLiteral("ifnull(a.isOver, 0) <> 0"), QStringLiteral("ifnull(a.isOver, 0) = 0")}}};
  return s;
}

const std::vector<StatsProcDecl>& ContractStatsProcs() {
  static const std::vector<StatsProcDecl> decls = {ContractStats("PX_Get_SPZPHTTJ", Dimension::Goods),
                                               ContractStats("PX_Get_DWZPHTTJ", Dimension::Partner),
                                               ContractStats("PX_Get_ZYZPHTTJ", Dimension::Employee)};
  return decls;
}

// ---------------------------------------------------------------- inquiry and quotation lines

// The goods scope of GoodsStr over the line's goods (";id=N;issub=1": N and its subtree).
void GoodsScope(const ProcContext& c, Where& w, const QString& goodsExpr) {
  const FilterString goods = Sub(c, QStringLiteral("GoodsStr"));
  const qint64 id = ToInt(goods.value(QStringLiteral("id")));
  if (id <= 0) return;
  if (goods.value(QStringLiteral("issub")) == QLatin1String("1"))
    w.add(QStringLiteral("%1 IN (SELECT sr.id FROM basegoods AS sr, basegoods AS sc WHERE sc.id = ? AND %2)")
              .arg(goodsExpr, InSubtree(QStringLiteral("sr"), QStringLiteral("sc"))),
          {V(id)});
  else
    w.add(QStringLiteral("%1 = ?").arg(goodsExpr), {V(id)});
}

// One row per goods line of the posted, not reversed documents the request names.
void QuoteLines(ProcContext& c) {
  Where w = DocumentFilter(c);
  w.add(QStringLiteral("a.dj_state = 2 AND a.isred = 0 AND a.isredword = 0 AND l.goodsid > 0"));
  GoodsScope(c, w, QStringLiteral("l.goodsid"));
  Answer(c,
         QStringLiteral("SELECT 0 AS isred, a.djType, a.id, l.orderid, l.goodsid AS sp_id, a.wldw_id AS dw_id, a.jsr_id AS "
                        "zy_id, a.dep_id AS bm_id, substr(a.date, 1, 10) AS date, a.code, %1 AS dj_Caption, l.ph, l.outdate, "
                        "l.yxqdate, l.qty, l.Price, l.Total, l.comment AS rowcomment, l.rowbeizhu1, l.rowbeizhu2, l.rowbeizhu3, "
                        "l.rowbeizhu4, l.rowbeizhu5 FROM djList AS l JOIN djindex AS a ON a.id = l.id")
                 .arg(TypeCaptions(QStringLiteral("a.djType"))) +
             w.sql() + QStringLiteral(" ORDER BY substr(a.date, 1, 10), a.id, l.rowno, l.orderid"),
         w.binds());
}

// ---------------------------------------------------------------- invoicing

const QString kPostedInvoice = QStringLiteral(
    "iv.djType IN (67, 68, 69, 70) AND iv.dj_state = 2 AND iv.isred = 0 AND iv.isredword = 0");
const QString kInvoicedDocuments = QStringLiteral(
    "(SELECT il.s_id AS src, round(sum(il.kpTotal), 4) AS kp, max(CASE WHEN iv.djType IN (67, 69) THEN 1 ELSE 0 END) AS "
    "bydoc, max(CASE WHEN iv.djType IN (68, 70) THEN 1 ELSE 0 END) AS bygoods FROM djList AS il JOIN djindex AS iv ON "
    "iv.id = il.id WHERE il.s_id > 0 AND %1 GROUP BY il.s_id)")
                                      .arg(kPostedInvoice);
const QString kInvoicedLines = QStringLiteral(
    "(SELECT il.s_orderid AS src, round(sum(il.kpqty), 4) AS q, round(sum(il.kpTotal), 4) AS kp FROM djList AS il JOIN "
    "djindex AS iv ON iv.id = il.id WHERE il.s_orderid > 0 AND iv.djType IN (68, 70) AND %1 GROUP BY il.s_orderid)")
                                  .arg(kPostedInvoice);

// The names of a header a: partner w, employee z, department b, the maker and poster.
const QString kNames = QStringLiteral(
    "ifnull(w.code, '') AS wldw_code, ifnull(w.fullname, '') AS wldw_name, a.jsr_id, ifnull(z.code, '') AS jsr_code, "
    "ifnull(z.fullname, '') AS jsr_name, a.dep_id, ifnull(b.code, '') AS bm_Code, ifnull(b.fullname, '') AS bm_Name, "
    "ifnull(r.code, '') AS rec_Code, ifnull(r.fullname, CASE a.rec_id WHEN 1 THEN '系统管理员' ELSE '' END) AS rec_Name, "
    "ifnull(p.fullname, CASE a.postid WHEN 1 THEN '系统管理员' ELSE '' END) AS post_Name, a.postDateTime, a.summery, "
    "a.comment, a.printNum, a.zidingyi1, a.zidingyi2, a.zidingyi3, a.zidingyi4, a.zidingyi5, a.zidingyi6, a.zidingyi7, "
    "a.zidingyi8, a.zidingyi9, a.zidingyi10");
const QString kNameJoins = QStringLiteral(
    " LEFT JOIN baseWLDW AS w ON w.id = a.wldw_id LEFT JOIN baseZY AS z ON z.id = a.jsr_id LEFT JOIN baseBM AS b ON b.id = "
    "a.dep_id LEFT JOIN baseZY AS r ON r.id = a.rec_id LEFT JOIN baseZY AS p ON p.id = a.postid");

// ";qty=": 1 nothing invoiced, 2 invoiced in part, 3 invoiced in full (over the row's kptotal and wkptotal).
QString InvoicedState(const ProcContext& c) {
  switch (ToInt(FilterString(c.param(QStringLiteral("filter"))).value(QStringLiteral("qty")))) {
    case 1: return QStringLiteral(" WHERE abs(kptotal) < 5e-5");
    case 2: return QStringLiteral(" WHERE abs(kptotal) >= 5e-5 AND abs(wkptotal) >= 5e-5");
    case 3: return QStringLiteral(" WHERE abs(kptotal) >= 5e-5 AND abs(wkptotal) < 5e-5");
    default: return {};
  }
}

// The posted, unreversed source documents of both sides the request names.
Where SourceDocuments(const ProcContext& c) {
  Where w = DocumentFilter(c);
  std::vector<qint64> types = bills::detail::InvoicedSourceTypes(false);
  for (qint64 t : bills::detail::InvoicedSourceTypes(true)) types.push_back(t);
  w.in(QStringLiteral("a.djType"), types);
  w.add(QStringLiteral("a.dj_state = 2 AND a.isred = 0 AND a.isredword = 0"));
  return w;
}

// KPCX: the posted invoices, by invoice number (";fph=", in comment), number and summary.
void Invoices(ProcContext& c) {
  Where w = DocumentFilter(c);
  w.add(QStringLiteral("a.djType IN (67, 68, 69, 70) AND a.dj_state = 2 AND a.isred = 0 AND a.isredword = 0"));
  const QString number = FilterString(c.param(QStringLiteral("filter"))).value(QStringLiteral("fph")).trimmed();
  if (!number.isEmpty()) w.like({"a.comment"}, number);
  Answer(c,
         QStringLiteral("SELECT a.djType, a.id, %1 AS dj_Caption, substr(a.date, 1, 10) AS date, a.code, %2, ifnull(s.kp, 0) AS "
                        "kptotal FROM djindex AS a LEFT JOIN (SELECT id, round(sum(kpTotal), 4) AS kp FROM djList GROUP BY id) "
                        "AS s ON s.id = a.id")
                 .arg(TypeCaptions(QStringLiteral("a.djType")), kNames) +
             kNameJoins + w.sql() + QStringLiteral(" ORDER BY substr(a.date, 1, 10), a.id"),
         w.binds());
}

// DJKPQKCX: per source document its signed amount, what posted invoices took and what is open.
void DocumentStatus(ProcContext& c) {
  Where w = SourceDocuments(c);
  const QString sign = bills::detail::SourceSignSql(QStringLiteral("a.djType"));
  Answer(c,
         QStringLiteral("SELECT * FROM (SELECT a.djType, a.id, %1 AS dj_Caption, substr(a.date, 1, 10) AS date, a.code, CASE "
                        "WHEN k.bydoc = 1 AND k.bygoods = 1 THEN '按单据,按商品' WHEN k.bydoc = 1 THEN '按单据' WHEN k.bygoods = "
                        "1 THEN '按商品' ELSE '' END AS kpTypes, round(%2 * ifnull(s.amount, 0), 4) AS taxtotalsum, ifnull(k.kp, "
                        "0) AS kptotal, round(%2 * ifnull(s.amount, 0) - ifnull(k.kp, 0), 4) AS wkptotal, %3 FROM djindex AS a "
                        "LEFT JOIN (SELECT id, sum(taxTotalSum) AS amount FROM djList WHERE goodsid > 0 GROUP BY id) AS s ON "
                        "s.id = a.id LEFT JOIN %4 AS k ON k.src = a.id")
                 .arg(TypeCaptions(QStringLiteral("a.djType")), sign, kNames, kInvoicedDocuments) +
             kNameJoins + w.sql() + QStringLiteral(") AS d") + InvoicedState(c) + QStringLiteral(" ORDER BY date, id"),
         w.binds());
}

// SPKPQKCX: per goods line of those documents its signed quantity and
// amount, what invoices took and what is open: invoices by goods on the
// line itself, invoices by document on the document's lines in line order
// (as the pickers count them), so a document's lines add up to its row in
// DJKPQKCX.
void LineStatus(ProcContext& c) {
  Where w = SourceDocuments(c);
  w.add(QStringLiteral("l.goodsid > 0"));
  GoodsScope(c, w, QStringLiteral("l.goodsid"));
  const QString sign = bills::detail::SourceSignSql(QStringLiteral("a.djType"));
  const QString share =
      bills::detail::DocumentShareOnLineSql(QStringLiteral("l"), QStringLiteral("a.djType"), QStringLiteral("0"));
  const QString kpQty = QStringLiteral("round(ifnull(k.q, 0) + %1, 4)").arg(bills::detail::QtyOnLineSql(QStringLiteral("l"), share));
  const QString kpTotal = QStringLiteral("round(ifnull(k.kp, 0) + %1, 4)").arg(share);
  Answer(c,
         QStringLiteral("SELECT * FROM (SELECT a.djType, a.id, l.orderid, a.wldw_id AS dw_id, l.goodsid AS sp_id, a.jsr_id AS "
                        "zy_id, a.dep_id AS bm_id, %1 AS dj_Caption, substr(a.date, 1, 10) AS date, a.code, CASE WHEN "
                        "l.unitName <> '' THEN l.unitName ELSE ifnull(g.unit, '') END AS unitname, round(%2 * l.qty, 4) AS Qty, "
                        "%4 AS kpQty, round(%2 * l.qty - %4, 4) AS wkpqty, round(%2 * l.taxTotalSum, 4) AS taxTotalSum, %5 AS "
                        "kptotal, round(%2 * l.taxTotalSum - %5, 4) AS wkptotal, a.summery, a.comment, a.zidingyi1, a.zidingyi2, a.zidingyi3, a.zidingyi4, a.zidingyi5, "
                        "a.zidingyi6, a.zidingyi7, a.zidingyi8, a.zidingyi9, a.zidingyi10, a.date AS sortdate, l.rowno FROM "
                        "djList AS l JOIN djindex AS a ON a.id = l.id LEFT JOIN basegoods AS g ON g.id = l.goodsid LEFT JOIN "
                        "%3 AS k ON k.src = l.orderid")
                 .arg(TypeCaptions(QStringLiteral("a.djType")), sign, kInvoicedLines, kpQty, kpTotal) +
             w.sql() + QStringLiteral(") AS d") + InvoicedState(c) + QStringLiteral(" ORDER BY sortdate, id, rowno, orderid"),
         w.binds());
}

// DJKPMXCX: the posted invoices that took from one document (";id=").
void DocumentInvoices(ProcContext& c) {
  Where w;
  w.add(QStringLiteral("il.s_id = ?"), {V(ToInt(FilterString(c.param(QStringLiteral("filter"))).value(QStringLiteral("id"))))});
  w.add(kPostedInvoice);
  if (c.input().contains(QStringLiteral("djStr"))) w.in(QStringLiteral("iv.djType"), IdList(c.param(QStringLiteral("djStr"))));
  Answer(c,
         QStringLiteral("SELECT a.djType, a.id, %1 AS dj_Caption, substr(a.date, 1, 10) AS date, a.code, %2, round(sum(il.kpTotal), "
                        "4) AS kptotal FROM djList AS il JOIN djindex AS iv ON iv.id = il.id JOIN djindex AS a ON a.id = iv.id")
                 .arg(TypeCaptions(QStringLiteral("a.djType")), kNames) +
             kNameJoins + w.sql() + QStringLiteral(" GROUP BY a.id ORDER BY substr(a.date, 1, 10), a.id"),
         w.binds());
}

// SPKPMXCX: the invoices that took from one goods line (";orderid="): the
// lines of invoices by goods on it, and each invoice by document of its
// document with the part of it that falls on the line, the invoices by
// document counted in their order (date, id) as LineStatus counts them
// together; the rows add up to the line's row there.
void LineInvoices(ProcContext& c) {
  const qint64 line = ToInt(FilterString(c.param(QStringLiteral("filter"))).value(QStringLiteral("orderid")));
  auto shareUpTo = [](const char* cmp) {
    return bills::detail::DocumentShareOnLineSql(
        QStringLiteral("sl"), QStringLiteral("sd.djType"), QStringLiteral("0"),
        QStringLiteral("(substr(dv.date, 1, 10), dv.id) %1 (substr(a.date, 1, 10), a.id)").arg(QLatin1String(cmp)));
  };
  const QString share = QStringLiteral("round(%1 - %2, 4)").arg(shareUpTo("<="), shareUpTo("<"));
  const QString columns = QStringLiteral(
      "a.djType, a.id, sl.goodsid AS sp_id, a.wldw_id AS dw_id, %1 AS dj_Caption, substr(a.date, 1, 10) AS date, a.code, "
      "a.comment, CASE WHEN sl.unitName <> '' THEN sl.unitName ELSE ifnull(g.unit, '') END AS unitname, %2 AS kpQty, %3 AS "
      "kptotal, a.zidingyi1, a.zidingyi2, a.zidingyi3, a.zidingyi4, a.zidingyi5, a.zidingyi6, a.zidingyi7, a.zidingyi8, "
      "a.zidingyi9, a.zidingyi10");
  const QString captions = TypeCaptions(QStringLiteral("a.djType"));
  const QString byGoods =
      QStringLiteral("SELECT %1, il.rowno AS sortrow FROM djList AS il JOIN djindex AS iv ON iv.id = il.id JOIN djindex AS a ON "
                     "a.id = iv.id JOIN djList AS sl ON sl.orderid = il.s_orderid LEFT JOIN basegoods AS g ON g.id = sl.goodsid "
                     "WHERE il.s_orderid = ? AND %2 AND iv.djType IN (68, 70)")
          .arg(columns.arg(captions, QStringLiteral("round(il.kpqty, 4)"), QStringLiteral("round(il.kpTotal, 4)")),
               kPostedInvoice);
  const QString byDocument =
      QStringLiteral("SELECT * FROM (SELECT %1, 0 AS sortrow FROM djList AS sl JOIN djindex AS sd ON sd.id = sl.id JOIN djindex "
                     "AS a ON a.djType IN (67, 69) AND a.dj_state = 2 AND a.isred = 0 AND a.isredword = 0 AND EXISTS (SELECT "
                     "1 FROM djList AS dl WHERE dl.id = a.id AND dl.s_id = sl.id) LEFT JOIN basegoods AS g ON g.id = "
                     "sl.goodsid WHERE sl.orderid = ? AND sl.goodsid > 0) WHERE abs(kptotal) >= 5e-5")
          .arg(columns.arg(captions, QStringLiteral("round(%1, 4)").arg(bills::detail::QtyOnLineSql(QStringLiteral("sl"), share)),
                           share));
  Answer(c,
         QStringLiteral("SELECT * FROM (%1 UNION ALL %2) ORDER BY date, id, sortrow").arg(byGoods, byDocument),
         {V(line), V(line)});
}

}  // namespace

bool AnswerContractQuery(ProcContext& c, const QString& queryType) {
  if (queryType.compare(QLatin1String("ZPHTMXCX"), Qt::CaseInsensitive) != 0) return false;
  AnswerOrderLines(c, kGiftContract);
  return true;
}

bool AnswerInvoicingReport(ProcContext& c, const QString& queryType) {
  const QString q = queryType.trimmed().toUpper();
  if (q == QLatin1String("KPCX")) Invoices(c);
  else if (q == QLatin1String("DJKPQKCX")) DocumentStatus(c);
  else if (q == QLatin1String("SPKPQKCX")) LineStatus(c);
  else if (q == QLatin1String("DJKPMXCX")) DocumentInvoices(c);
  else if (q == QLatin1String("SPKPMXCX")) LineInvoices(c);
  else return false;
  return true;
}

namespace {

const bool kRegistered = [] {
  for (const char* name : {"PX_Get_SPZPHTTJ", "PX_Get_DWZPHTTJ", "PX_Get_ZYZPHTTJ"})
    ProcRegistry::instance().add(QLatin1String(name), [proc = QString::fromLatin1(name)](ProcContext& c) {
      for (const StatsProcDecl& s : ContractStatsProcs())
        if (s.proc == proc) c.setPacket(RunStats(c.db(), s, c.input(), c.operatorId()));
    });
  return true;
}();

}  // namespace

TOVRIN_REGISTER_PROC("PX_Get_XJGL", QuoteLines);
TOVRIN_REGISTER_PROC("PX_Get_BJGL", QuoteLines);

}  // namespace tovrin::server::report
