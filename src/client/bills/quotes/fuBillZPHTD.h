#pragma once
// TfrmBillZPHTD: the gift contract (赠品合同单, document type 71, module
// 4401): the gift goods a customer is to receive, from which warehouse,
// drawn down later by sales and gift issues; lines may come from posted
// quotations. A deposit taken with it travels as a receipt request with
// one receipt number per contract.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillZPHTD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillZPHTD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;

  void FormCreate() override;
  void FormShow() override;
  void LoadBill() override;
  void NewBill() override;
  ParamList SaveHeader() override;
  // A posted contract turns the pull of gift contracts on (保存 and 保存打印 alike).
  void SaveBill(bool post) override;
  // The receipt number of the contract's deposit (empty until one was drawn).
  const QString& DepositReceiptNumber() const { return receiptNumber_; }

 private:
  void hideDeposit();
  QString receiptNumber_;
};

}  // namespace tovrin
