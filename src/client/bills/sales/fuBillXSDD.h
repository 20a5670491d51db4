#pragma once
// TfrmBillXSDD: the sales order (销售订单, document type 4, module 2008):
// goods a customer ordered, optionally with an advance received (option
// 2025); its stamp tells how far it was shipped.
#include "client/bills/form/BillOrderForm.h"

namespace tovrin {

class TfrmBillXSDD : public TfrmBillOrder {
  Q_OBJECT
 public:
  explicit TfrmBillXSDD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
