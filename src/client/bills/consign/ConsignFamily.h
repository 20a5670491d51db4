#pragma once
// What the documents of goods held for or at partners share (consignment
// in and out, borrowing and lending, outside processing): the partner
// header with one warehouse, the line columns, the declaration every member
// starts from and the pull of a posted handover document.
#include <QString>

#include "client/bills/form/BillFormSpec.h"
#include "client/bills/form/LineColumns.h"

namespace tovrin::bills {

inline constexpr int kConsignInReceiving = 45, kConsignInSettlement = 46, kConsignInReturn = 48;

// The partner under `partnerCaption` (picker "wldw"), handler, department;
// the warehouse edshck under `warehouseCaption` ("" none); summary, note,
// custom fields.
HeaderTable CustodyHeader(const QString& partnerCaption, const QString& warehouseCaption);

// The line grid of a member.
struct CustodyLineSpec {
  bool lineWarehouse = true;           // the line warehouse columns (shown with option 2005)
  BatchEntry batch = BatchEntry::Typed;
  // The price and amount captions; with `discounts` the discount, the
  // discounted price and the discounted amount follow them.
  QString priceCaption = QStringLiteral("单价");
  QString amountCaption = QStringLiteral("金额");
  bool discounts = false;
};
Cols CustodyLineColumns(const CustodyLineSpec& l);

// The declaration every member starts from: type and caption, the features
// (with the pull when `pulls`), the payable or receivable side, the lines'
// amounts summed into "total", prices and amounts above 0, no checks before
// posting, one line set of the given columns and row family.
BillFormSpec CustodySpec(int billType, const QString& title, bool payable, const CustodyLineSpec& lines,
                         CalcFamily family, bool pulls);

// The pull of the posted handover documents of `sourceType` not yet
// completed: handler, department and, while none is chosen, the warehouse
// (`warehouse`); the lines lose their line warehouse and are recomputed
// from their amounts.
PullSpec HandoverPull(int sourceType, bool warehouse);

}  // namespace tovrin::bills
