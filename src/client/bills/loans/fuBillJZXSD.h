#pragma once
// TfrmBillJZXSD: the 借转销售单 (document type 40, module 202006): lent goods are
// sold to the partner in the end, with discount and tax, received in part at
// once.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillJZXSD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillJZXSD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
