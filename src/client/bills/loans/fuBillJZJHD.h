#pragma once
// TfrmBillJZJHD: the 借转进货单 (document type 37, module 202003): borrowed goods
// are bought in the end, with discount and tax, paid in part at once.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillJZJHD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillJZJHD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
