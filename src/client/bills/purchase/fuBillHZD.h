#pragma once
// TfrmBillHZD: the gift receipt (获赠单, document type 59, module 2024):
// goods a supplier gives, received into a warehouse without a price.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillHZD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillHZD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
