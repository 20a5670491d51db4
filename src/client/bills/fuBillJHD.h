#pragma once
// TfrmBillJHD: the purchase receipt (进货单, document type 5, module 2004):
// goods received from a supplier into a warehouse, with the payment made at
// once, the freight and its payment and a discount on the whole document.
#include <QDate>
#include <vector>

#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class ThjLabeledDateEdit;

namespace bills {
// The payment due date of a supplier settling on day `day` of the month:
// that day of the document's month, or of the next month when the document
// date lies after it; an invalid day (31 in April) falls back by up to three
// days. Invalid QDate when day <= 0 or no candidate is a date.
QDate PaymentDueDate(const QDate& billDate, int day);
// The freight shares of the lines (qty per row, rows without goods 0): the
// freight per unit rounded to 10 places, each share rounded as the row
// calculation stores freight shares (the tax decimals), the
// last goods line takes the rest. Empty when the quantities sum to 0 or less.
std::vector<double> FreightShares(const std::vector<double>& qty, const std::vector<bool>& hasGoods, double freight);
}  // namespace bills

class TfrmBillJHD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillJHD(QWidget* parent = nullptr);

  const BillFormSpec& Spec() const override;
  std::vector<LineColumnSpec> LineColumns() const override;
  void BuildHeader() override;

  void FormShow() override;
  void NewBill() override;
  void SetReadOnly(bool readOnly) override;
  void edBillDatePropertiesChange() override;

  void eddwPropertiesButtonClick();
  void edjsrPropertiesButtonClick();
  void SetPaymentDueDate();
  void btnzdfpClick();
  void edzdzkPropertiesEditValueChanged();
  void edyouhuibilvPropertiesEditValueChanged();
  void DiscountRateChanged() override { edyouhuibilvPropertiesEditValueChanged(); }

  ThjLabeledButtonEdit* eddw() const { return roles().partner; }
  ThjLabeledDateEdit* edjhrq() const { return edjhrq_; }

 private:
  const BillHeaderRoles& roles() const { return Roles(); }
  ThjLabeledDateEdit* edjhrq_ = nullptr;
  QWidget* btnzdfp_ = nullptr;
  QWidget* btnfkje_ = nullptr;
  QWidget* btnyffkje_ = nullptr;
  int settlementDay_ = 0;  // the payment-date editor's Tag
};

}  // namespace tovrin
