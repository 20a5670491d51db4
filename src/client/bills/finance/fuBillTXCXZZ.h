#pragma once
// TfrmBillTXCXZZ: 提现存现转账 (document type 20, module 201904): money moves
// from one cash or bank account (the header's paying account) into the
// accounts of the lines, which must add up to the amount paid out.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillTXCXZZ : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillTXCXZZ(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
