#pragma once
// The inquiry (询价单, type 64) and the quotation (报价单, type 65): a
// partner's goods lines with quantity, price, discount and tax, posted in
// one step, pulled later by the purchase and sales forms and the gift
// contract. One declaration with the values of each side.
#include "client/bills/fuBillAbstract.h"

class QCheckBox;

namespace tovrin {

// What the two share beyond their declaration: the hidden box 订单完成
// (`cbOver`), ticked on loading a document whose stop mark isOver is set.
class TfrmQuoteBill : public TfrmBillAbstract {
  Q_OBJECT
 public:
  using TfrmBillAbstract::TfrmBillAbstract;
  void FormCreate() override;
  void LoadBill() override;
  QCheckBox* cbOver() const { return cbOver_; }

 private:
  QCheckBox* cbOver_ = nullptr;
};

// 询价单: the prices a supplier offers.
class TfrmBillXJD : public TfrmQuoteBill {
  Q_OBJECT
 public:
  explicit TfrmBillXJD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

// 报价单: the prices offered to a customer.
class TfrmBillBJD : public TfrmQuoteBill {
  Q_OBJECT
 public:
  explicit TfrmBillBJD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
