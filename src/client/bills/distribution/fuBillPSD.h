#pragma once
// TfrmBillPSD: the distribution note (配送单, document type 62, module
// 4502): goods leave the shipping warehouse for the receiving one, pulled
// from the requests between the two warehouses or entered by batch. Posting
// takes them out of the shipping warehouse; their acceptance brings them in.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillPSD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillPSD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
