#pragma once
// TfrmBillJHTHD: the purchase return (进货退货单, document type 6, module
// 2005): goods sent back to a supplier out of a warehouse, the money the
// supplier pays back received at once.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillJHTHD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillJHTHD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
