#pragma once
// What the documents of goods held for or at partners share (consignment
// in and out, borrowing and lending, outside processing): the partner
// header with one warehouse, the line columns, the declaration every member
// starts from and the pull of a posted handover document.
#include <QString>

#include "client/bills/form/BillFormDecl.h"
#include "client/bills/form/LineColumns.h"

namespace tovrin::bills {

inline constexpr int kConsignInReceiving = 45, kConsignInSettlement = 46, kConsignInReturn = 48,
                     kConsignOutShipment = 43, kConsignOutSettlement = 44, kConsignOutReturn = 47,
                     kConsignOutPriceAdjustment = 49, kConsignInPriceAdjustment = 50;
// The sales orders a consignment-out shipment draws on.
inline constexpr int kShipmentOrders = 4;
// The goods picker's warehouse for what a partner holds of a custody kind.
inline constexpr int kConsignedOut = -3, kConsignedIn = -4;

// The partner under `partnerCaption` (picker "wldw"), handler, department;
// the warehouse edshck under `warehouseCaption` ("" none); summary, note,
// custom fields; without `department` no department editor.
HeaderTable CustodyHeader(const QString& partnerCaption, const QString& warehouseCaption, bool department = true);

// The line grid of a member.
struct CustodyLineDecl {
  bool lineWarehouse = true;           // the line warehouse columns (shown with option 2005)
  // Typed: batch and dates typed; Picked: chosen through the batch picker
  // (a double-click on the batch cell), none of the three typed; Fixed:
  // shown only.
  BatchEntry batch = BatchEntry::Typed;
  // The price and amount captions; with `discounts` the discount, the
  // discounted price and the discounted amount follow them.
  QString qtyCaption = QStringLiteral("数量");
  QString priceCaption = QStringLiteral("单价");
  QString amountCaption = QStringLiteral("金额");
  bool costTags = true;      // prices and amounts are costs (operators without right 6003 see "***")
  bool discounts = false;
  int discountWidth = 60;
  bool discountHidden = false;  // the discount column starts hidden
  bool costPrice = false;    // the cost price completed before posting
  bool gifts = false;        // the gift columns
  bool stockColumn = false;  // the stock of the line's goods in its warehouse (shown with right 6010)
  // The source keys s_id and s_orderid in the goods band right after the
  // picked code and name (the stock column then before the partner's code).
  bool keysWithGoods = false;
  bool batchIdAfterUnit = false;  // goodspc right after the unit (the consignment-out return)
  bool secondUnit = true;         // the secondary-unit quantity fdwqty
  bool partnerCode = true;        // the partner's own goods code (consignment documents)
  bool pricesEditable = true;  // off: price and amount are written by the row calculation only
};
Cols CustodyLineColumns(const CustodyLineDecl& l);

// The declaration every member starts from: type and caption, the features
// (with the pull when `pulls`), the payable or receivable side, the lines'
// amounts summed into "total", prices and amounts above 0, no checks before
// posting, one line set of the given columns and row family.
BillFormDecl CustodyDecl(int billType, const QString& title, bool payable, const CustodyLineDecl& lines,
                         CalcFamily family, bool pulls);

// A unit chosen on a line going back to the partner: once a partner is
// chosen, the line's price is what one base unit of the custody `kind`
// ("受托", "借进" ...) costs with that partner, times the unit's rate.
std::function<void(TfrmBillAbstract&, int row)> PriceAtCustodyCost(const QString& kind);

// The pull of the posted handover documents of `sourceType` not yet
// completed: handler, department and, while none is chosen, the warehouse
// (`warehouse`); the lines keep their line warehouse while a line warehouse
// column shows and are recomputed from their amounts.
PullDecl HandoverPull(int sourceType, bool warehouse);

// The settlement block of a settling member (lower panel): the payment
// account and amount with "多账户" (付款 when `pays`, else 收款), the
// expense account and total with "多账户", "自动分配" and the amount due.
HeaderTable SettlementBlock(bool pays);

// The declaration of a settling member: no warehouse, the goods at their
// settlement price with the discounts that are the expenses, the expense
// total following the lines, the balance moved by the total less the
// expenses less the payment; the goods picker offers what the partner
// holds of the custody kind `custody` (kConsignedIn ...); the expense split
// lists the expense accounts.
BillFormDecl SettlementDecl(int billType, const QString& title, bool payable, int custody);

// What the discounts of the goods rows take off: the sum of Total less
// discounttotal.
double ExpenseTotal(const ILineTable& lines);
// The expense total spread back over the goods rows by quantity (rows
// without goods neither count nor take a share): each row's discounted
// amount becomes its amount less its share.
void AllocateExpenses(TfrmBillAbstract& form);

// The declaration of a price adjustment of what a partner holds of the
// custody kind `custody`: partner and handler, no warehouse, prices and
// amounts of either sign (0 refused), the goods picker on that custody.
BillFormDecl PriceAdjustmentDecl(int billType, const QString& title, bool payable, const QString& partnerCaption,
                                 int custody);

}  // namespace tovrin::bills
