#pragma once
// What the purchase forms share that is purchase only: the supplier picker,
// the supplier header and the pull of a posted purchase receipt by the forms
// that send goods back.
#include <QString>

#include "client/bills/form/BillFormDecl.h"

namespace tovrin::bills {

inline const QString kSupplierPicker = QStringLiteral("gys");
inline constexpr int kPurchaseReceipt = 5;
inline constexpr int kPurchaseOrder = 8;
inline constexpr int kSalesOrder = 4;
inline constexpr int kInquiry = 64;

// The supplier under "供货单位", handler, department; the warehouse under
// its caption (row 1, column 0); summary, note, custom fields; withDiscount
// adds 整单折扣.
HeaderTable SupplierHeader(const QString& warehouseCaption, bool withDiscount);
// The pull of a posted purchase receipt: supplier, handler, department,
// warehouse, the whole-document discount and the lines.
PullDecl ReceiptPull();

}  // namespace tovrin::bills
