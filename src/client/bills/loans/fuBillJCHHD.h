#pragma once
// TfrmBillJCHHD: the 借出还回单 (document type 39, module 202005): lent goods come
// back from the partner, valued at what they cost as lent goods.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillJCHHD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillJCHHD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
