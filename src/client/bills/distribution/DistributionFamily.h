#pragma once
// What the distribution documents share (request, note, acceptance): two
// warehouses, the one the goods are picked from under IntoStock_id
// (Role::Warehouse) and the other under OutStock_id (Role::OutWarehouse).
// The request and the acceptance keep the receiving warehouse in
// IntoStock_id and the shipping one in OutStock_id; the note keeps its
// shipping warehouse in IntoStock_id and the receiving one in OutStock_id,
// so the pulls translate between them. Also the line columns with the
// quantity the next step has done and the declaration every member starts
// from.
#include <QString>

#include "client/bills/form/BillFormDecl.h"
#include "client/bills/form/LineColumns.h"

namespace tovrin::bills {

inline constexpr int kDistributionRequest = 61, kDistributionNote = 62, kDistributionAcceptance = 63;
inline constexpr int kSalesOrder = 4;

// The header: handler and department (row 0); the warehouse under
// IntoStock_id (edit `intoName` under `intoCaption`, limited to the
// operator's warehouses, with `intoAdd` offering 增加) and the one under
// OutStock_id (any warehouse, 选中 and 全选); with `deliveryDate` the
// delivery date 交货日期; summary, note, custom fields.
struct DistributionHeaderDecl {
  QString intoName, intoCaption, outName, outCaption;
  bool intoAdd = true;
  bool deliveryDate = false;
};
HeaderTable DistributionHeader(const DistributionHeaderDecl& h);

// The line grid: goods with the source keys beside them, batch (picked from
// the shipping warehouse with `pickBatch`), units and quantities, price and
// amount (the discount and tax columns kept hidden), retail, the quantity
// the next step has done under `doneCaption` (read-only; none when empty),
// line texts, barcode, the stock. With
// `pulledOnly` every cell but the goods cells and the line note is read-only;
// with `pricesAtCost` price and amount are masked without the cost right.
Cols DistributionLineColumns(const QString& doneCaption, bool pickBatch, bool pulledOnly, bool pricesAtCost);

// The declaration every member starts from: type and caption, the features
// (a draft with `drafts`), the pull, no partner and no money, the total of
// the tax-inclusive amounts, both warehouses required and different, the
// quantity checked above 0 (with `pricedLines` price, amount and discount
// above 0 too, drafts included); the warehouse under IntoStock_id, then the
// one under OutStock_id required before the lines.
BillFormDecl DistributionDecl(int billType, const QString& title, bool drafts, bool pricedLines);

// The note's pull of posted requests: the note's receiving warehouse
// (required first) is the request's IntoStock_id, its shipping one (when
// chosen) the request's OutStock_id; handler, department and the receiving
// warehouse are taken over.
PullDecl RequestPull();
// The acceptance's pull of posted notes: its receiving warehouse (required
// first) is the note's OutStock_id, its shipping one (when chosen) the
// note's IntoStock_id; handler and department taken over, the lines
// replace those entered.
PullDecl NotePull();
// The filter text of a pull: ";ChaKanTaRenDanJu=1;" + `firstKey` + "=" +
// `first` and, when `second` is chosen, ";ChaKanTaRenDanJu=1;" + `secondKey`
// + "=" + `second`.
QString SameWarehousesFilter(const QString& firstKey, qint64 first, const QString& secondKey, qint64 second);

// Whether a posted or saved request may be edited from a list page:
// refused once any line was distributed ("配送申请单已经已经执行,不能再修改").
// "" allows it; the request is then opened through the document factory
// (the right of the request's module checked), editable, and posted anew
// under its id.
QString RequestEditRefusal(qint64 requestId);
// Whether a line of the request was distributed (toBaseQty not 0).
bool RequestExecuted(qint64 requestId);

}  // namespace tovrin::bills
