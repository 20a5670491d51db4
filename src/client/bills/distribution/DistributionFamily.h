#pragma once
// What the distribution documents share (request, note, acceptance): a
// receiving warehouse (IntoStock_id) and a shipping warehouse
// (OutStock_id) on every member, the same meaning on each, so a member
// pulls the documents of the step before that name the same two
// warehouses; the line columns with the quantity the next step has done;
// the declaration every member starts from.
#include <QString>

#include "client/bills/form/BillFormSpec.h"
#include "client/bills/form/LineColumns.h"

namespace tovrin::bills {

inline constexpr int kDistributionRequest = 61, kDistributionNote = 62, kDistributionAcceptance = 63;
inline constexpr int kSalesOrder = 4;

// The header: handler and department (row 0); the receiving warehouse
// (edit `receivingName` under `receivingCaption`) and the shipping one;
// with `deliveryDate` the delivery date 交货日期; summary, note, custom fields.
struct DistributionHeaderSpec {
  QString receivingName, receivingCaption, shippingName, shippingCaption;
  bool receivingFirst = true;  // which warehouse comes first in row 1
  bool deliveryDate = false;
};
HeaderTable DistributionHeader(const DistributionHeaderSpec& h);

// The line grid: goods, batch (picked from the shipping warehouse with
// `pickBatch`), units and quantities, price and amount (the discount and
// tax columns kept hidden), retail, the quantity the next step has done
// under `doneCaption` (read-only; none when empty), line texts, source keys. With
// `pulledOnly` every cell but the goods cells and the line note is read-only.
Cols DistributionLineColumns(const QString& doneCaption, bool pickBatch, bool pulledOnly);

// The declaration every member starts from: type and caption, the features
// (a draft with `drafts`), the pull, no partner and no money, the total of
// the tax-inclusive amounts, both warehouses required and different, the
// quantity checked above 0 (with `pricedLines` price, amount and discount
// above 0 too, drafts included).
BillFormSpec DistributionSpec(int billType, const QString& title, bool drafts, bool pricedLines);

// The pull of the posted documents of `sourceType` that name this
// document's receiving warehouse (required first) and, when one is chosen,
// its shipping warehouse: handler and department, with `takeReceiving`
// the receiving warehouse too; with `replace` the pulled lines replace
// those entered.
PullSpec SameWarehousesPull(int sourceType, bool takeReceiving, bool replace);
// Its filter text: ";ChaKanTaRenDanJu=1;intoStock_id=" + receiving and, with
// a shipping warehouse, ";ChaKanTaRenDanJu=1;OutStock_id=" + shipping.
QString SameWarehousesFilter(qint64 receiving, qint64 shipping);

// Whether a posted or saved request may be edited from a list page:
// refused once any line was distributed ("配送申请单已经已经执行,不能再修改")
// and without the change right "02" of the request's module. "" allows it;
// the request is then opened through the document factory, so a posted
// one stays read-only.
QString RequestEditRefusal(qint64 requestId);
// Whether a line of the request was distributed (toBaseQty not 0).
bool RequestExecuted(qint64 requestId);

}  // namespace tovrin::bills
