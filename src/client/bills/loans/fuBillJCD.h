#pragma once
// TfrmBillJCD: the 借出单 (document type 38, module 202004): goods lent to a
// partner leave a warehouse at their stock cost.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillJCD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillJCD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
