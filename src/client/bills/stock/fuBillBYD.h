#pragma once
// TfrmBillBYD: the overflow report (报溢单, document type 13, module 201702):
// goods found in excess enter a warehouse at the current cost price.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillBYD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillBYD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
