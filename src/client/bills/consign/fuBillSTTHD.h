#pragma once
// TfrmBillSTTHD: the consignment-in return (受托退货单, document type 48, module
// 201802): goods held on consignment go back to the partner, usually
// drawn from posted receivings.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillSTTHD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillSTTHD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
