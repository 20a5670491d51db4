#pragma once
// TfrmBillSTTJD: the consignment-in price adjustment (受托调价单, document type 50,
// module 201804): re-prices the goods a consignor holds with us.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillSTTJD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillSTTJD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
