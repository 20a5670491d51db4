#pragma once
// TfrmBillCKCKD: the warehouse issue (仓库出库单, document type 57, module
// 202202): goods of posted sales counted out of a warehouse.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillCKCKD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillCKCKD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
