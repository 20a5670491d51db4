#pragma once
// Spreading an amount over open rows (自动分配 of the settling and
// invoicing forms), without widgets.
#include <QString>

#include "client/bills/LineRules.h"
#include "common/Money.h"

namespace tovrin::bills {

// The fields the allocation reads and writes.
struct AllocationFields {
  QString id;       // a row counts when this id is above 0
  QString balance;  // what is open on the row
  QString taken;    // what the row takes
};

// Rows whose open balance is 0 or less (returns and other credits) take it
// in full first, which adds to the amount; then the others in row order
// until the amount runs out: the row that does not fit takes what is left
// and ends it; the rows after it are not written.
void AllocateInOrder(ILineTable& rows, Money amount, const AllocationFields& f);

}  // namespace tovrin::bills
