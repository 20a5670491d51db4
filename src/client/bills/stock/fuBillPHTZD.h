#pragma once
// TfrmBillPHTZD: the batch-number adjustment (批号调整单, document type 73, module
// 201710): goods of a batch in a warehouse take another batch number and
// dates (old values in the fields ending in "_").
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillPHTZD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillPHTZD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
