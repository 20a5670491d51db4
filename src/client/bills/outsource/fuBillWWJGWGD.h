#pragma once
// TfrmBillWWJGWGD: the outsourced-processing completion (委外加工完工单,
// document type 55, module 202103). The upper grid holds the materials the
// processing unit used out of what it holds for the company (valued at
// their cost there, travelling negated), the lower grid the finished goods
// received into the warehouses: each carries its share of the materials'
// value (金额) and of the processing fee (加工费用), which give its receipt
// amount and price. The fee is owed to the processing unit, less what is
// paid at once.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillWWJGWGD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillWWJGWGD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;

  // The template's checks, then the fee allocated to the last cent and,
  // when posting, the finished lines' prices, equal amounts of both grids
  // and a payment within the fee.
  void CheckBill(bool posting) override;
  void ShowPartnerBalance() override;
  // The template's, then the fee total and the totals labels emptied.
  void NewBill() override;
  // The processing fee total (加工费用合计), rounded as money.
  double DocumentTotal() override;
  // The fee as the lines value it: the receipt amount less the materials'.
  double BalanceTotal() override;
  void BuildPrintDetail(DataSet& detail) override;

  // "自动分配": 加工费用合计 spread over the finished lines by quantity, in
  // money; the last goods line takes what rounding leaves.
  void btnzdfpClick();
};

}  // namespace tovrin
