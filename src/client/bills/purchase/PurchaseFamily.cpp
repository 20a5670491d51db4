#include "client/bills/purchase/PurchaseFamily.h"

#include "client/bills/fuBillAbstract.h"

namespace tovrin::bills {

HeaderTable SupplierHeader(const QString& warehouseCaption, bool withDiscount) {
  return PartnerHeader(QStringLiteral("供货单位"), kSupplierPicker, warehouseCaption, withDiscount);
}

PullDecl ReceiptPull() {
  PullDecl p;
  p.tool = tool::Pull;
  p.sourceType = kPurchaseReceipt;
  p.takes = {TakePartner(), TakeHandler(), TakeDepartment(), TakeWarehouse()};
  p.takeDiscount = true;
  return p;
}

}  // namespace tovrin::bills
