#pragma once
// TfrmBillJHTHD: the purchase return (进货退货单, document type 6, module
// 2005): goods sent back to a supplier from a warehouse, with the refund the
// supplier pays. The goods leave the stock, so posting first checks real and
// virtual stock and completes the lines' cost prices.
#include "client/bills/purchase/fuBillPurchase.h"

namespace tovrin {

class TfrmBillJHTHD : public TfrmBillPurchase {
  Q_OBJECT
 public:
  explicit TfrmBillJHTHD(QWidget* parent = nullptr);

  const BillFormSpec& Spec() const override;
  std::vector<LineColumnSpec> LineColumns() const override;
  void BuildHeader() override;

  void FormShow() override;
  void SetReadOnly(bool readOnly) override;
  bool CheckBeforePost(bool posting) override;
  void ShowPartnerBalance() override;
  void btnjhddClick() override;  // lines of a purchase receipt (5)

 protected:
  void SupplierPicked(const TSelectInfo& info, bool changed) override;
};

// The goods-leaving checks of a form, shared by the purchase return, the
// manufacturer return request and the exchange's outgoing lines.
bool CheckOutgoingStockOf(TfrmBillAbstract& form, bool posting, int sign = 1);
// A return's partner balance (the refund lowers what is owed).
void ShowRefundBalance(TfrmBillAbstract& form);

}  // namespace tovrin
