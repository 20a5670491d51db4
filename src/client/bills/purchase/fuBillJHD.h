#pragma once
// TfrmBillJHD: the purchase receipt (进货单, document type 5, module 2004):
// goods received from a supplier into a warehouse, with the payment made at
// once, the freight and its payment and a discount on the whole document.
#include <vector>

#include "client/bills/purchase/fuBillPurchase.h"

namespace tovrin {

namespace bills {
// The freight shares of the lines (qty per row, rows without goods 0): the
// freight per unit rounded to 10 places, each share rounded as the row
// calculation stores freight shares (the tax decimals), the
// last goods line takes the rest. Empty when the quantities sum to 0 or less.
std::vector<double> FreightShares(const std::vector<double>& qty, const std::vector<bool>& hasGoods, double freight);
}  // namespace bills

class TfrmBillJHD : public TfrmBillPurchase {
  Q_OBJECT
 public:
  explicit TfrmBillJHD(QWidget* parent = nullptr);

  const BillFormSpec& Spec() const override;
  std::vector<LineColumnSpec> LineColumns() const override;
  void BuildHeader() override;

  void FormShow() override;
  void NewBill() override;
  void SetReadOnly(bool readOnly) override;
  void btnjhddClick() override;  // lines of purchase orders (8)
  void btnRefurbishClick();      // lines of an inquiry (64)
  void btnzdfpClick();
  // "多账户" of the freight payment.
  void btnyffkjeClick() { MultiAccountClick(2); }

  ThjLabeledButtonEdit* eddw() const { return Roles().partner; }

 protected:
  void SupplierPicked(const TSelectInfo& info, bool changed) override;

 private:
  QWidget* btnzdfp_ = nullptr;
  QWidget* btnyffkje_ = nullptr;
};

}  // namespace tovrin
