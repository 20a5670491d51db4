#pragma once
// What the stock documents share: their header (handler, department, the
// warehouse or the two warehouses of a transfer, a partner and an account
// on the other receipt and issue), their line columns, the declaration every
// stock form starts from and the header checks of their own.
#include <QString>

#include "client/bills/form/BillFormDecl.h"
#include "client/bills/form/LineColumns.h"

namespace tovrin::bills {

inline constexpr int kAssembly = 9, kOtherIssue = 10, kOtherReceipt = 11, kLossReport = 12, kOverflowReport = 13,
                     kCostAdjustment = 14, kSamePriceTransfer = 15, kPriceChangeTransfer = 16, kWarehouseReceipt = 56,
                     kWarehouseIssue = 57, kWarehouseTransfer = 58, kBatchAdjustment = 73;

// The header of a stock form. Row 0: [the partner under `partnerCaption`,]
// handler, department[, the account `accountKind` under "会计科目"]; row 1:
// the warehouse under `warehouseCaption` (edshck) and, with `outCaption`,
// the warehouse the goods leave before it (edfhck); row 2: summary, note,
// custom fields.
struct StockHeaderDecl {
  QString warehouseCaption;
  QString outCaption;       // "" no second warehouse
  QString partnerCaption;   // "" no partner
  QString accountKind;      // "" no account
  QString warehouseName = QStringLiteral("edshck");
  QString outName = QStringLiteral("edfhck");
};
HeaderTable StockHeader(const StockHeaderDecl& h);

// The line grid of a stock form.
struct StockLineDecl {
  bool lineWarehouse = true;  // the line warehouse columns (shown with option 2005)
  BatchEntry batch = BatchEntry::Picked;
  bool datesEditable = false;
  bool priceEditable = false;  // Price and Total typed by the user
  bool stockColumn = false;    // stockQty, shown with right 6010
  bool gifts = false;          // the gift columns
  int giftWidth = 60;          // width of the gift mark (0: kept hidden)
  bool costPrice = true;       // the cost price column (filled before posting)
  bool prices = true;          // Price and Total (the warehouse documents have none)
  bool costTags = true;        // Price and Total masked for who does not see costs
  bool sourceKeysAfterName = false;  // s_id and s_orderid right after the goods name, not at the end
};
// `side` goes before the goods captions (the assembly's sides).
Cols StockLineColumns(const StockLineDecl& l, const QString& side = QString());
// The columns without the given fields.
Cols WithoutColumns(Cols columns, std::initializer_list<const char*> fields);

// The declaration every stock form starts from: its type and caption, the
// stock features, no money and no partner balance, costs completed before
// posting, the expiry check; one line set of the given columns, family and
// query type.
BillFormDecl StockDecl(int billType, const QString& title, const StockLineDecl& lines, CalcFamily family,
                       const QString& queryType = QString());

// Checks of the stock headers, run after the template's: the account
// editor chosen, the two warehouses chosen and different.
void RequireAccount(TfrmBillAbstract& form);
void RequireTwoWarehouses(TfrmBillAbstract& form);

// The declaration of a transfer: the receiving warehouse (edshck) and the
// sending one (edfhck) under their captions, both required and different;
// the lines take cost and stock from the sending warehouse and are
// recomputed when it changes; no cost completion.
BillFormDecl TransferDecl(int billType, const QString& title, const StockLineDecl& lines, CalcFamily family,
                          const QString& queryType, const QString& inCaption, const QString& outCaption);

// The pull of the posted documents of `sourceType` by a warehouse document:
// handler, department and, while none is chosen, the warehouse.
PullDecl WarehousePull(int sourceType);

// The declaration of a warehouse receipt or issue: its one warehouse under
// `caption`, quantities without prices (gift lines kept as pulled), the pull
// of the posted documents of `sourceType`, no cost completion and no total.
BillFormDecl WarehouseDocumentDecl(int billType, const QString& title, const QString& caption, int sourceType);

// The account bound to the interface name into the form's account editor.
void ProposeAccount(TfrmBillAbstract& form, const QString& interfaceName);

}  // namespace tovrin::bills
