#pragma once
// TfrmBillCKDBD: the warehouse transfer (仓库调拨单, document type 58, module
// 202203): quantities move between two warehouses, without prices.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillCKDBD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillCKDBD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
