#include "client/bills/finance/SettlementRules.h"

#include "client/bills/Allocation.h"
#include "common/Numbers.h"

namespace tovrin::bills {

namespace {
Money M(double v) { return Money::fromDouble(v); }
QString Text(Money m) { return FloatToStr(m.toDouble()); }
}  // namespace

SettlementFigures Figures(double accountsSum, double discount, double settledSum, bool advanceFlag, bool byDocument) {
  SettlementFigures f;
  f.amount = M(RoundMoney(accountsSum)) + M(discount);
  f.settled = byDocument ? M(RoundMoney(settledSum)) : Money();
  f.remainder = f.amount - f.settled;
  f.toAdvance = advanceFlag;
  f.available = advanceFlag ? Money() : f.remainder;
  f.advance = advanceFlag ? f.remainder : Money();
  if (!advanceFlag) f.thisTime = Text(f.amount);
  if (byDocument && advanceFlag) f.thisTime = Text(f.settled);
  if (advanceFlag) f.thisAdvance = Text(byDocument ? f.remainder : f.amount);
  return f;
}

QString OverSettlementRefusal(const SettlementFigures& f) {
  return f.available < Money() ? QStringLiteral("结算金额超过了可分配的总金额") : QString();
}

void AutoAllocate(ILineTable& docs, Money amount) {
  AllocateInOrder(docs, amount, {settle::DocumentId, settle::Balance, settle::Settled});
}

bool ToggleTick(ILineTable& docs, int row, Money amount) {
  if (row < 0 || row >= docs.RowCount() || docs.Text(settle::Number, row).trimmed().isEmpty()) return false;
  if (!docs.Text(settle::Ticked, row).isEmpty()) {
    docs.SetCell(settle::Settled, row, Value());
    docs.SetCell(settle::Ticked, row, Value(QString()));
    return true;
  }
  const Money ye = M(docs.Number(settle::Balance, row));
  Money take = ye;
  if (ye >= Money()) {
    Money taken;
    for (int r = 0; r < docs.RowCount(); ++r) taken += M(docs.Number(settle::Settled, r));
    const Money free = amount - taken + M(docs.Number(settle::Settled, row));
    if (free == Money()) return false;
    take = free > ye ? ye : free;
  }
  docs.SetCell(settle::Settled, row, Value(take.toDouble()));
  docs.SetCell(settle::Ticked, row, Value(settle::Tick));
  return true;
}

}  // namespace tovrin::bills
