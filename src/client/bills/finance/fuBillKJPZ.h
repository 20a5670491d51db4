#pragma once
// TfrmBillKJPZ: 会计凭证 (document type 34, module 201908): free double entry.
// Each line names an account with a debit (借方, Total) or a credit (贷方,
// discountTotal); the debits equal the credits. Lines on the receivable,
// payable and advance accounts name a partner as well ("-->" in the name);
// the accounts of stock goods, stored value, lent and borrowed goods and
// profit are refused.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillKJPZ : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillKJPZ(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
  void AccountButtonClick(int row, const QString& editorText) override;
  void CheckBill(bool posting) override;
};

namespace bills {
// The voucher's line checks and its balance ("本张凭证中借贷不等，不能继续过账！"),
// the amounts rounded as money; raises CheckFailure.
void CheckVoucherLines(ILineTable& lines);
// The interface test of a chosen account ("库存商品", "会员储值", "借出商品",
// "借入商品", "利润") and the test whether it needs a partner ("应收款合计",
// "应付款合计", "预收账款", "预付账款"): one row back means yes.
QString RefusedAccountSql(qint64 account);
QString PartnerAccountSql(qint64 account);
}  // namespace bills

}  // namespace tovrin
