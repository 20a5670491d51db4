#pragma once
// TfrmBillJJD: the 借进单 (document type 35, module 202001): goods borrowed from
// a partner come into a warehouse at the price agreed (a line without a price
// at the stock cost of its quantity).
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillJJD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillJJD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
