#pragma once
// TfrmBillWWJGTLD: the 委外加工退料单 (document type 54, module 202102): materials an
// outside processor did not use come back, valued at what they cost at the
// processor.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillWWJGTLD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillWWJGTLD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
