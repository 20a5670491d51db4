#include "client/bills/Allocation.h"

namespace tovrin::bills {

void AllocateInOrder(ILineTable& rows, Money amount, const AllocationFields& f) {
  auto balance = [&](int r) { return Money::fromDouble(rows.Number(f.balance, r)); };
  for (int r = 0; r < rows.RowCount(); ++r) {
    if (rows.Id(f.id, r) <= 0 || balance(r) > Money()) continue;
    rows.SetCell(f.taken, r, Value(balance(r).toDouble()));
    amount -= balance(r);
  }
  for (int r = 0; r < rows.RowCount(); ++r) {
    if (rows.Id(f.id, r) <= 0) continue;
    const Money ye = balance(r);
    if (ye <= Money()) continue;
    if (ye > amount) {
      rows.SetCell(f.taken, r, Value(amount.toDouble()));
      return;
    }
    rows.SetCell(f.taken, r, Value(ye.toDouble()));
    amount -= ye;
  }
}

}  // namespace tovrin::bills
