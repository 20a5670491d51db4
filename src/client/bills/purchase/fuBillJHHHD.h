#pragma once
// TfrmBillJHHHD: the purchase exchange (进货换货单, document type 7, module
// 2006): goods going back to a supplier out of one warehouse (the upper,
// outgoing grid) and goods coming in from the supplier into another (the
// lower, incoming grid), the difference settled through the payable and an
// optional payment of either sign. Its rows compute with four decimals; the
// outgoing lines travel negated in the save request and are shown positive again.
#include "client/bills/fuBillAbstract.h"
#include "client/bills/form/TwoGrids.h"

namespace tovrin {

class TfrmBillJHHHD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillJHHHD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;

  void FormShow() override;
  // The template's reset, and the exchange totals emptied.
  void NewBill() override;
  // Several accounts only for a payment (not for money paid back).
  void btnfkjeClick() override;
  // Both line sets, the outgoing lines as entered, then a heading and the
  // incoming ones; cost figures masked without the cost right.
  void BuildPrintDetail(DataSet& detail) override;
  bool CheckBeforePost(bool posting) override;
  void ShowPartnerBalance() override;
  double DocumentTotal() override { return ExchangeTotals().difference.toDouble(); }

  // The exchange totals (incoming minus outgoing amount with tax = the difference).
  using Totals = bills::TwoGridTotals;
  Totals ExchangeTotals();
  ThjLabeledButtonEdit* edhcck() const { return Roles().outWarehouse; }
};

}  // namespace tovrin
