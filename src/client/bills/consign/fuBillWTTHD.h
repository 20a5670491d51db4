#pragma once
// TfrmBillWTTHD: the consignment-out return (委托退货单, document type 47, module
// 201806): goods a customer held on consignment come back into a
// warehouse, usually drawn from posted shipments.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillWTTHD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillWTTHD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
