#pragma once
// TfrmBillJHD: the purchase receipt (进货单, document type 5, module 2004):
// goods received from a supplier into a warehouse, with the payment made at
// once, the freight and its payment and a discount on the whole document.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillJHD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillJHD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
  // 自动分配
  void btnzdfpClick() { AllocateFreight(); }
  ThjLabeledButtonEdit* eddw() const { return Roles().partner; }
};

}  // namespace tovrin
