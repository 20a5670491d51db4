#pragma once
// TfrmBillJJHCD: the 借进还出单 (document type 36, module 202002): borrowed goods
// go back to the partner, valued at what they cost as borrowed goods.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillJJHCD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillJJHCD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
