#pragma once
// TfrmBillBJDBD: the price-change transfer (变价调拨单, document type 16,
// module 201706): goods move between two warehouses at the price typed; gift
// lines carry none.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillBJDBD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillBJDBD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
