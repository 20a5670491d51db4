#pragma once
// The row calculations of the stock documents, without widgets: lines
// valued at the stock cost of the goods (goods that leave a warehouse),
// lines valued at the current cost price (goods found in excess) and lines
// priced by the user (goods received, transfers at a new price). The cost
// comes from the server through the functions of CalcContext.
#include "client/bills/LineRules.h"

namespace tovrin::bills {

// The warehouse a line's cost and stock are asked for: its own warehouse
// while the line warehouse columns show and it has one, else the header's.
qint64 CostWarehouse(const ILineTable& t, int row, const CalcContext& ctx);

// The custody kind (baseOtherStock.itype) of a goods picker's custody
// warehouse (-1 borrowed in .. -5 at outside processors); "" for a real
// warehouse.
QString CustodyKindOf(int pickerWarehouse);

// The row calculation of the families AtCost, AtCostPrice and Priced (see
// CalcFamily). The steps before the price (read-only guard, goods and
// warehouse texts, a zero quantity) are those of CalcRow.
CalcOutcome CalcStockRow(ILineTable& t, const QString& field, int row, const CalcContext& ctx);

// The dates of a batch from each other: a changed production date sets the
// expiry date after the shelf life, a changed expiry date the production date
// before it (a text that is no date counts as today).
void FollowBatchDates(ILineTable& t, const QString& field, int row, const QDate& today);

}  // namespace tovrin::bills
