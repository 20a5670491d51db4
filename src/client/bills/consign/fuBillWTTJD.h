#pragma once
// TfrmBillWTTJD: the consignment-out price adjustment (委托调价单, document type 49,
// module 201808): re-prices our goods a customer holds on consignment.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillWTTJD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillWTTJD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
