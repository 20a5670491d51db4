#pragma once
// TfrmBillSTJSD: the consignment-in settlement (受托结算单, document type
// 46, module 201803): the consigned goods sold are settled with the
// consignor; the discounts of the lines are the expenses deducted from
// what is due.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillSTJSD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillSTJSD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
