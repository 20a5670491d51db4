#pragma once
// Invoicing (进货开票 / 销售开票, by document 67 / 69, by goods 68 / 70):
// what posted purchase-side and sales-side documents and their goods lines
// amount to, what posted invoices took of them, and the refusal of an
// invoice that takes more than is open. Amounts and quantities carry the
// source's sign: a return (or an exchange whose outgoing side weighs more)
// is a credit with negative figures. Internal to src/appserver/service and
// the invoicing procedure.
#include <QString>
#include <vector>

struct sqlite3;

namespace tovrin::server::bills::detail {

inline bool IsInvoicing(int type) { return type >= 67 && type <= 70; }
inline bool InvoicesGoods(int type) { return type == 68 || type == 70; }
inline bool InvoicesSales(int type) { return type == 69 || type == 70; }
// The source types of a side (purchase: 5, 6, 7, 37, 46; sales: 1, 2, 3, 40, 44).
const std::vector<qint64>& InvoicedSourceTypes(bool sales);

// SQL expressions (aliases given by the caller):
// the sign of a source type (-1 for the returns);
QString SourceSignSql(const QString& typeExpr);
// the signed amount of a source document (its goods lines' taxTotalSum);
QString DocumentAmountSql(const QString& docAlias);
// what posted, unreversed invoices other than `exceptExpr` took of a
// source document (any invoicing type) or of a source line (by goods only):
// `field` kpTotal or kpqty.
QString InvoicedOnDocumentSql(const QString& docIdExpr, const QString& exceptExpr);
QString InvoicedOnLineSql(const QString& field, const QString& lineIdExpr, const QString& exceptExpr);
// the part of what invoices by document took of the line's document that
// falls on source line `lineAlias` (of a document of type `typeExpr`): the
// amount invoiced by document fills the document's lines in line order, each
// up to what invoices by goods (other than `exceptExpr`) left open on it.
// `byDocumentScope`, when given, is a condition on the invoice by document
// `dv` that limits the invoices counted (e.g. those up to a given one, so
// one invoice's part is the difference of two such shares).
QString DocumentShareOnLineSql(const QString& lineAlias, const QString& typeExpr, const QString& exceptExpr,
                               const QString& byDocumentScope = QString());
// the quantity an amount `amountExpr` invoiced on source line `lineAlias`
// stands for, at the line's price.
QString QtyOnLineSql(const QString& lineAlias, const QString& amountExpr);

// One line of an invoice being saved. In: the amount and quantity as the
// request carries them (credits travel as positive figures). Out: both
// with the sign of their source, as they are stored.
struct InvoicedRow {
  int rowNo = 0;
  qint64 document = 0;  // s_id
  qint64 line = 0;      // s_orderid (by goods)
  double qty = 0;
  double total = 0;
};

// Checks every row against its source: a posted, unreversed document of
// the invoice's side (by goods: one of its goods lines), an amount that is
// not 0, and neither the amount nor (by goods) the quantity beyond what is
// still open, counting the rows before it in the same invoice; the
// document's whole open amount bounds its lines together. Gives the rows
// their source's sign. Raises the first refusal.
void CheckInvoicing(sqlite3* db, int type, qint64 self, std::vector<InvoicedRow>& rows);

}  // namespace tovrin::server::bills::detail
