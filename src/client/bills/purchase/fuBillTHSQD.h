#pragma once
// TfrmBillTHSQD: the return request (退货申请单, document type 72, module
// 2035): goods asked to go back to a supplier; it moves no money.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillTHSQD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillTHSQD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
