#pragma once
// TfrmBillWTJSD: the consignment-out settlement (委托结算单, document type 44, module
// 201807): the goods a customer sold on our behalf are settled, the
// expenses deducted from what the customer owes.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillWTJSD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillWTJSD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
