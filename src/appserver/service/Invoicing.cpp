#include "appserver/service/Invoicing.h"

#include <QHash>
#include <algorithm>
#include <cmath>

#include "appserver/SqlUtil.h"
#include "appserver/service/BillService.h"
#include "appserver/service/BillSupport.h"
#include "common/Error.h"

namespace tovrin::server::bills::detail {

namespace {

constexpr double kTolerance = 5e-5;  // below the fourth decimal

QString Posted(const QString& alias) {
  return QStringLiteral("%1.dj_state = 2 AND %1.isred = 0 AND %1.isredword = 0").arg(alias);
}

double Sign(double v) { return v < 0 ? -1.0 : 1.0; }

}  // namespace

const std::vector<qint64>& InvoicedSourceTypes(bool sales) {
  static const std::vector<qint64> purchase{5, 6, 7, 37, 46}, sale{1, 2, 3, 40, 44};
  return sales ? sale : purchase;
}

QString SourceSignSql(const QString& typeExpr) {
  QString s = QStringLiteral("(CASE %1").arg(typeExpr);
  for (bool sales : {false, true})
    for (qint64 t : InvoicedSourceTypes(sales)) {
      int sign = 1;
      PartnerSide(int(t), &sign);
      if (sign < 0) s += QStringLiteral(" WHEN %1 THEN -1").arg(t);
    }
  return s + QStringLiteral(" ELSE 1 END)");
}

QString DocumentAmountSql(const QString& docAlias) {
  return QStringLiteral("round(%1 * ifnull((SELECT sum(sl.taxTotalSum) FROM djList AS sl WHERE sl.id = %2.id AND "
                        "sl.goodsid > 0), 0), 4)")
      .arg(SourceSignSql(docAlias + QStringLiteral(".djType")), docAlias);
}

QString InvoicedOnDocumentSql(const QString& docIdExpr, const QString& exceptExpr) {
  return QStringLiteral("round(ifnull((SELECT sum(il.kpTotal) FROM djList AS il JOIN djindex AS iv ON iv.id = il.id WHERE "
                        "il.s_id = %1 AND iv.djType IN (67, 68, 69, 70) AND %2 AND iv.id <> %3), 0), 4)")
      .arg(docIdExpr, Posted(QStringLiteral("iv")), exceptExpr);
}

QString InvoicedOnLineSql(const QString& field, const QString& lineIdExpr, const QString& exceptExpr) {
  return QStringLiteral("round(ifnull((SELECT sum(il.%1) FROM djList AS il JOIN djindex AS iv ON iv.id = il.id WHERE "
                        "il.s_orderid = %2 AND iv.djType IN (68, 70) AND %3 AND iv.id <> %4), 0), 4)")
      .arg(field, lineIdExpr, Posted(QStringLiteral("iv")), exceptExpr);
}

QString DocumentShareOnLineSql(const QString& lineAlias, const QString& typeExpr, const QString& exceptExpr,
                               const QString& byDocumentScope) {
  const QString sign = SourceSignSql(typeExpr);
  auto open = [&](const QString& x) {
    return QStringLiteral("(round(%1 * %2.taxTotalSum, 4) - %3)")
        .arg(sign, x, InvoicedOnLineSql(QStringLiteral("kpTotal"), x + QStringLiteral(".orderid"), exceptExpr));
  };
  const QString byDocument = QStringLiteral(
                                 "round(ifnull((SELECT sum(dl.kpTotal) FROM djList AS dl JOIN djindex AS dv ON dv.id = dl.id "
                                 "WHERE dl.s_id = %1.id AND dv.djType IN (67, 69) AND %2 AND (%3)), 0), 4)")
                                 .arg(lineAlias, Posted(QStringLiteral("dv")),
                                      byDocumentScope.isEmpty() ? QStringLiteral("1") : byDocumentScope);
  const QString before = QStringLiteral(
                             "ifnull((SELECT sum(%1) FROM djList AS el WHERE el.id = %2.id AND el.goodsid > 0 AND (el.rowno, "
                             "el.orderid) < (%2.rowno, %2.orderid)), 0)")
                             .arg(open(QStringLiteral("el")), lineAlias);
  return QStringLiteral("round(%1 * max(0, min(abs(%2), abs(%3) - abs(%4))), 4)").arg(sign, open(lineAlias), byDocument, before);
}

QString QtyOnLineSql(const QString& lineAlias, const QString& amountExpr) {
  return QStringLiteral("CASE WHEN abs(%1.taxTotalSum) > 1e-9 THEN %2 * %1.qty / %1.taxTotalSum ELSE 0 END")
      .arg(lineAlias, amountExpr);
}

void CheckInvoicing(sqlite3* db, int type, qint64 self, std::vector<InvoicedRow>& rows) {
  const bool byGoods = InvoicesGoods(type);
  const std::vector<qint64>& sources = InvoicedSourceTypes(InvoicesSales(type));
  Statement doc(db, QStringLiteral("SELECT d.djType, d.code, %1, %2 FROM djindex AS d WHERE d.id = ?1 AND %3")
                        .arg(DocumentAmountSql(QStringLiteral("d")), InvoicedOnDocumentSql(QStringLiteral("d.id"), QStringLiteral("?2")),
                             Posted(QStringLiteral("d"))));
  Statement line(db, QStringLiteral("SELECT round(%1 * l.taxTotalSum, 4), round(%1 * l.qty, 4), %2, %3 FROM djList AS l JOIN "
                                    "djindex AS d ON d.id = l.id WHERE l.orderid = ?1 AND l.id = ?2 AND l.goodsid > 0")
                         .arg(SourceSignSql(QStringLiteral("d.djType")),
                              InvoicedOnLineSql(QStringLiteral("kpTotal"), QStringLiteral("l.orderid"), QStringLiteral("?3")),
                              InvoicedOnLineSql(QStringLiteral("kpqty"), QStringLiteral("l.orderid"), QStringLiteral("?3"))));
  QHash<qint64, double> docTaken, lineTaken, lineQtyTaken;  // by this invoice so far
  struct DocumentOpen {
    double amount = 0, invoiced = 0;
    QString code;
    int rowNo = 0;
  };
  QHash<qint64, DocumentOpen> docOpen;
  for (InvoicedRow& r : rows) {
    doc.reset();
    doc.bind(1, V(r.document)).bind(2, V(self));
    if (!doc.step() || std::find(sources.begin(), sources.end(), doc.integer(0)) == sources.end())
      throw Error(QStringLiteral("第%1行的单据不是已过账的%2来源单据，不能开票！").arg(r.rowNo).arg(CaptionOfType(type)));
    const QString code = doc.text(1);
    const double docAmount = doc.real(2), docInvoiced = doc.real(3);
    const double amount = std::fabs(r.total), qty = std::fabs(r.qty);
    if (amount < kTolerance)
      throw Error(QStringLiteral("第%1行输入错误：请输入开票金额").arg(r.rowNo));
    double sign = Sign(docAmount);
    if (byGoods) {
      line.reset();
      line.bind(1, V(r.line)).bind(2, V(r.document)).bind(3, V(self));
      if (!line.step())
        throw Error(QStringLiteral("第%1行的商品行不在单据[%2]中，不能开票！").arg(r.rowNo).arg(code));
      const double lineAmount = line.real(0), lineQty = line.real(1);
      sign = Sign(lineAmount);
      const double openAmount = sign * (lineAmount - line.real(2)) - lineTaken.value(r.line);
      const double openQty = sign * (lineQty - line.real(3)) - lineQtyTaken.value(r.line);
      if (amount > openAmount + kTolerance)
        throw Error(QStringLiteral("第%1行本次开票金额不能超过未开票金额！").arg(r.rowNo));
      if (qty > std::max(openQty, 0.0) + kTolerance)
        throw Error(QStringLiteral("第%1行本次开票数量不能超过未开票数量！").arg(r.rowNo));
      lineTaken[r.line] += amount;
      lineQtyTaken[r.line] += qty;
    }
    docTaken[r.document] += sign * amount;
    docOpen[r.document] = {docAmount, docInvoiced, code, r.rowNo};
    // by document: no more than is open on the document, rows before it counted
    if (!byGoods && sign * (docAmount - docInvoiced - docTaken.value(r.document)) < -kTolerance)
      throw Error(QStringLiteral("第%1行本次开票金额不能超过未开票金额！").arg(r.rowNo));
    r.total = sign * amount;
    r.qty = sign * qty;
  }
  // by goods: the lines of a document together take no more than the
  // document amount leaves after every invoice (by document ones included)
  if (!byGoods) return;
  for (auto it = docOpen.cbegin(); it != docOpen.cend(); ++it) {
    const double taken = it.value().invoiced + docTaken.value(it.key());
    if (std::fabs(taken) > std::fabs(it.value().amount) + kTolerance)
      throw Error(QStringLiteral("第%1行本次开票金额超过单据[%2]的未开票金额！").arg(it.value().rowNo).arg(it.value().code));
  }
}

}  // namespace tovrin::server::bills::detail
