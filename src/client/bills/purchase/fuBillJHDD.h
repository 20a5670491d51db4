#pragma once
// TfrmBillJHDD: the purchase order (进货订单, document type 8, module 2003):
// goods ordered from a supplier with the expected delivery date and an
// optional advance payment. Receipts consume it line by line; the server
// keeps the received quantities (toQty) and the completion (isOver).
#include <QString>

#include "client/bills/purchase/fuBillPurchase.h"

namespace tovrin {

namespace bills {
// The flag of a loaded order: "已红冲" for a reversed one (whatever its
// completion), "红字单据", else by completion: "未完成" / "已发货" (posted,
// open, something received), "已完成", "强制完成"; empty for none.
QString OrderFlag(bool isRed, bool isRedWord, int isOver, int state, bool anyReceived);
}  // namespace bills

class TfrmBillJHDD : public TfrmBillPurchase {
  Q_OBJECT
 public:
  explicit TfrmBillJHDD(QWidget* parent = nullptr);

  const BillFormSpec& Spec() const override;
  std::vector<LineColumnSpec> LineColumns() const override;
  void BuildHeader() override;

  void FormShow() override;
  void LoadBill() override;
  void SetReadOnly(bool readOnly) override;
  void CheckBill(bool posting) override;
  bool CheckBeforePost(bool) override { return true; }
  void ShowPartnerBalance() override;
  void btnjhddClick() override;  // lines of an inquiry (64)
  void btnpcxqClick() override;  // lines of a sales order (4)
};

}  // namespace tovrin
