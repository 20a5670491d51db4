#pragma once
// TfrmBillCBTJD: the cost price adjustment (成本调价单, document type 14, module
// 201707): the cost at which goods are carried in a warehouse is set anew,
// without moving any quantity.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillCBTJD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillCBTJD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
