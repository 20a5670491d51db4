#pragma once
// The rules of the invoicing forms (by document and by goods), without
// widgets: the row calculation, 自动分配, the line checks and the lines as
// the save request carries them. A line counts when it names its source
// document (s_id above 0); a credit line (a return) has a negative open
// amount and takes a negative amount.
#include <QString>

#include "client/bills/LineRules.h"
#include "common/Money.h"

namespace tovrin::bills {

namespace invoice {
inline const QString SourceId = QStringLiteral("s_id");
inline const QString SourceLine = QStringLiteral("s_orderid");
inline const QString SourceType = QStringLiteral("djType");
inline const QString SourceQty = QStringLiteral("s_Qty");
inline const QString SourceTotal = QStringLiteral("taxtotalSum");
inline const QString InvoicedQty = QStringLiteral("ykpQty");
inline const QString OpenQty = QStringLiteral("wkpQty");
inline const QString Invoiced = QStringLiteral("ykptotal");
inline const QString Open = QStringLiteral("wkpTotal");
inline const QString Qty = QStringLiteral("kpqty");
inline const QString Price = QStringLiteral("kpPrice");
inline const QString Amount = QStringLiteral("kpTotal");
inline const QString Rest = QStringLiteral("ye");
inline const QString RestQty = QStringLiteral("ye_QTy");
inline const QString Ticked = QStringLiteral("isSelect");
}  // namespace invoice

// Recomputes one line after a change of `field` (any case); false when the
// line names no source. By document: the rest (open less this amount). By
// goods: a quantity or price gives the amount, an amount gives the quantity
// (a line without price takes amount / quantity as its price), then both
// rests, rounded as quantities, prices and money.
bool CalcInvoiceRow(ILineTable& t, const QString& field, int row, bool byGoods);

// 自动分配 of `amount` (rounded as money): every line is cleared, the credit
// lines take their open amount in full, the others their open amount in row
// order until the amount runs out; each line is computed again.
void AllocateInvoice(ILineTable& t, Money amount, bool byGoods);

// The refusal of the first line that does not fit (none: message empty):
// no amount, an amount of the other sign than what is open, more than is
// open (also on a line with nothing open) and, by goods, a quantity of the
// other sign or beyond the open quantity.
struct InvoiceRefusal {
  int row = -1;
  QString field;
  QString message;
};
InvoiceRefusal CheckInvoiceLines(const ILineTable& t, bool byGoods);
inline const QString kNoInvoiceLines = QStringLiteral("必须录入明细数据！");

// The lines as the save request carries them: a credit line's amount as a
// positive figure, its quantity with its sign; the grid keeps what it shows.
class InvoiceRequestLines : public ILineTable {
 public:
  explicit InvoiceRequestLines(const ILineTable& lines) : lines_(lines) {}
  int RowCount() const override { return lines_.RowCount(); }
  bool HasField(const QString& f) const override { return lines_.HasField(f); }
  bool IsFieldVisible(const QString& f) const override { return lines_.IsFieldVisible(f); }
  Value Cell(const QString& f, int row) const override;
  void SetCell(const QString&, int, const Value&) override {}
  void DeleteRow(int) override {}

 private:
  const ILineTable& lines_;
};

}  // namespace tovrin::bills
