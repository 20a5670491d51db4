#pragma once
// TfrmBillPSYSD: the distribution acceptance (配送验收单, document type 63,
// module 4503): the receiving warehouse takes in what distribution notes
// sent it. Every line comes from a note (the goods cells open the pull);
// only the quantity may be lowered (F5) or a line dropped. Posting brings
// the accepted goods in at the cost the note took out, never more than
// the note still has open.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillPSYSD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillPSYSD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
