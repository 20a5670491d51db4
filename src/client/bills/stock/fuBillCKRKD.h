#pragma once
// TfrmBillCKRKD: the warehouse receipt (仓库入库单, document type 56, module
// 202201): goods of posted purchase receipts counted into a warehouse.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillCKRKD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillCKRKD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
