#pragma once
// TfrmBillQTCKD: the other issue (其它出库单, document type 10, module
// 201704): goods leave a warehouse to a partner at their stock cost,
// booked against an expense account; the stock is checked before posting.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillQTCKD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillQTCKD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
