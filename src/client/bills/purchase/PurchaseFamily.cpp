#include "client/bills/purchase/PurchaseFamily.h"

#include "client/bills/fuBillAbstract.h"

namespace tovrin::bills {

HeaderTable SupplierHeader(const QString& warehouseCaption, bool withDiscount) {
  HeaderTable t = Join({PartnerRow(QStringLiteral("供货单位"), kSupplierPicker),
                        {WarehouseEditor(Role::Warehouse, QStringLiteral("edshck"), warehouseCaption, 1, 0)}, TextRow()});
  if (withDiscount) t.push_back(BillDiscountEditor());
  return t;
}

PullSpec ReceiptPull() {
  PullSpec p;
  p.tool = tool::Pull;
  p.sourceType = kPurchaseReceipt;
  p.takes = {TakePartner(), TakeHandler(), TakeDepartment(), TakeWarehouse()};
  p.takeDiscount = true;
  return p;
}

QString OrderFlag(bool isRed, bool isRedWord, int isOver, int state, bool anyReceived) {
  // a reversed order stays shown as reversed: its completion no longer counts
  if (isRed) return kRedReversedStamp;
  if (isRedWord) return kRedWordStamp;
  if (isOver == 1) return QStringLiteral("已完成");
  if (isOver == 2) return QStringLiteral("强制完成");
  if (isOver == 0 && state == 2) return anyReceived ? QStringLiteral("已发货") : QStringLiteral("未完成");
  return QString();
}

}  // namespace tovrin::bills
