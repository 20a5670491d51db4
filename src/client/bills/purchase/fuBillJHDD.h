#pragma once
// TfrmBillJHDD: the purchase order (进货订单, document type 8, module 2003):
// goods ordered from a supplier, optionally with an advance payment
// (option 2025); its stamp tells how far it was received.
#include "client/bills/form/BillOrderForm.h"
#include "client/bills/purchase/PurchaseFamily.h"

namespace tovrin {

class TfrmBillJHDD : public TfrmBillOrder {
  Q_OBJECT
 public:
  explicit TfrmBillJHDD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
