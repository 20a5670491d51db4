#pragma once
// TfrmBillTHSQD: the manufacturer return request (退货申请单, document type
// 72, module 2035): goods the business asks a supplier to take back, from a
// warehouse. It moves no stock and no money (no account rows), but is
// checked against the stock like a purchase return before posting.
#include "client/bills/purchase/fuBillPurchase.h"

namespace tovrin {

class TfrmBillTHSQD : public TfrmBillPurchase {
  Q_OBJECT
 public:
  explicit TfrmBillTHSQD(QWidget* parent = nullptr);

  const BillFormSpec& Spec() const override;
  std::vector<LineColumnSpec> LineColumns() const override;
  void BuildHeader() override;

  void FormShow() override;
  void SetReadOnly(bool readOnly) override;
  bool CheckBeforePost(bool posting) override;
  void ShowPartnerBalance() override;
  void btnjhddClick() override { PullReceipt(); }
};

}  // namespace tovrin
