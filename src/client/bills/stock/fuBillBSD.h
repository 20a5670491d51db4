#pragma once
// TfrmBillBSD: the loss report (报损单, document type 12, module 201701):
// goods lost or damaged leave a warehouse at their stock cost.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillBSD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillBSD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
