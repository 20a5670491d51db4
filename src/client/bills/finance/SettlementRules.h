#pragma once
// The rules of receipts and payments without widgets: the figures of the
// footer and the balance bar, the automatic allocation over the open
// documents and ticking a document. Amounts are four-decimal fixed point.
#include <QString>

#include "client/bills/LineRules.h"
#include "common/Money.h"

namespace tovrin::bills {

// Fields of the documents grid.
namespace settle {
inline const QString DocumentId = QStringLiteral("s_id");
inline const QString Number = QStringLiteral("billCode");
inline const QString Balance = QStringLiteral("ye");
inline const QString Settled = QStringLiteral("Total");
inline const QString Ticked = QStringLiteral("xuanzhe");
inline const QString Tick = QStringLiteral("√");
}  // namespace settle

struct SettlementFigures {
  Money amount;     // the accounts (rounded as money) and the discount
  Money settled;    // what the documents take (rounded as money)
  Money remainder;  // amount - settled
  // the footer: 可分配金额 and the advance label
  Money available, advance;
  // the balance bar: 本次收款 (本次付款) and 本次预收 (本次预付); empty when not shown
  QString thisTime, thisAdvance;
  bool toAdvance = false;  // the remainder is an advance (the flag hhlx)
};
// The figures of a receipt or payment: with the advance flag off the
// remainder is still to be distributed, with it on it is the advance.
SettlementFigures Figures(double accountsSum, double discount, double settledSum, bool advanceFlag, bool byDocument = true);

// The refusal of a save (empty: none): with the advance flag off what the
// documents take may not exceed the amount (nor may a negative amount
// settle nothing); with it on the remainder, negative too, is the advance.
QString OverSettlementRefusal(const SettlementFigures& f);

// 自动分配: documents with a balance of 0 or less are settled in full first
// (their balance adds to the amount), then the others in grid order until
// the amount runs out; the row that does not fit takes what is left and ends it.
void AutoAllocate(ILineTable& docs, Money amount);

// Ticking the 选择 cell of `row`: a ticked row is unticked and emptied; a
// row with a negative balance takes it; any other takes its balance or what
// is free (amount less what the other rows take), nothing when nothing is
// free. False when nothing changed.
bool ToggleTick(ILineTable& docs, int row, Money amount);

}  // namespace tovrin::bills
