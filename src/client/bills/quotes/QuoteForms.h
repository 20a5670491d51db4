#pragma once
// The inquiry (询价单, type 64) and the quotation (报价单, type 65): a
// partner's goods lines with quantity, price, discount and tax, posted in
// one step, pulled later by the purchase and sales forms and the gift
// contract. One declaration with the values of each side.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

// 询价单: the prices a supplier offers.
class TfrmBillXJD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillXJD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

// 报价单: the prices offered to a customer.
class TfrmBillBJD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillBJD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
