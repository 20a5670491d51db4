#pragma once
// TfrmBillPSSQD: the distribution request (配送申请单, document type 61,
// module 4501): a requesting warehouse asks a shipping warehouse for goods,
// by hand or from posted sales orders. Posting moves no stock; the lines
// show what distribution notes have shipped of them.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillPSSQD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillPSSQD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
