#pragma once
// TfrmBillTJDBD: the same-price transfer (同价调拨单, document type 15, module
// 201705): goods move between two warehouses at their cost in the sending one.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillTJDBD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillTJDBD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
  // The receiving warehouse lists every warehouse with option 2062.
  void FormShow() override;
};

}  // namespace tovrin
