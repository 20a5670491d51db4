#pragma once
// TfrmBillSTSHD: the consignment-in receiving (受托收货单, document type 45, module
// 201801): goods a partner hands over to be sold on its behalf enter a
// warehouse at the agreed price.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillSTSHD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillSTSHD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
