#pragma once
// TfrmBillXSD: the sale (销售单, document type 1, module 2009): goods sold to
// a customer from a warehouse at their cost, with the money received at
// once; it pulls the customer's sales orders (btnjhddClick), or the one
// order of SourceOrderId without showing the picker.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillXSD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillXSD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
  ThjLabeledButtonEdit* eddw() const { return Roles().partner; }
};

}  // namespace tovrin
