#pragma once
// TfrmBillZPHTD: the gift contract (赠品合同单, document type 71, module
// 4401): the gift goods a customer is to receive, from which warehouse,
// drawn down later by sales and gift issues; lines may come from posted
// quotations. A deposit taken with it travels as a receipt request, a
// receipt number drawn at each save. The partner's receivable and advance
// received show at the right of the title panel (right 6005).
#include "client/bills/fuBillAbstract.h"

class QLabel;

namespace tovrin {

class TfrmBillZPHTD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillZPHTD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;

  void FormCreate() override;
  void FormShow() override;
  void FormActivate() override;
  void LoadBill() override;
  void NewBill() override;
  ParamList SaveHeader() override;
  // A posted contract turns the pull of gift contracts on (保存 and 保存打印 alike).
  void SaveBill(bool post) override;

 protected:
  void PartnerPicked(const TSelectInfo& info, bool changed) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void hideDeposit();
  void setBalances(const QString& receivable, const QString& advance);
  void placeBalances();
  QLabel* lbys_ = nullptr;
  QLabel* lbyushou_ = nullptr;
};

}  // namespace tovrin
