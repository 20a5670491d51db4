#pragma once
// TfrmBillQTRKD: the other receipt (其它入库单, document type 11, module
// 201703): goods from a partner enter a warehouse at the price typed,
// booked against an income account.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillQTRKD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillQTRKD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
