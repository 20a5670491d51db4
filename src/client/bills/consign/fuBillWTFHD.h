#pragma once
// TfrmBillWTFHD: the consignment-out shipment (委托发货单, document type 43, module
// 201805): goods sent out of a warehouse to a customer who sells them on
// our behalf; the goods stay ours, held at the customer.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillWTFHD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillWTFHD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
