#include "client/bills/finance/AssetForms.h"

#include "client/bills/finance/FinanceFamily.h"

namespace tovrin {

using namespace bills;

namespace {

const QString kAssetPicker = QStringLiteral("固定资产");
const QString kExpenseMissing = QStringLiteral("必须录入费用明细数据！");

// A member whose lines pick `picker` under the captions of copyWord and word.
FinanceForm Member(int type, const char* title, const QString& picker, const char* copyWord, const char* word) {
  FinanceForm f;
  f.type = type;
  f.title = QString::fromUtf8(title);
  f.linePicker = picker;
  f.copyWord = QString::fromUtf8(copyWord);
  f.word = QString::fromUtf8(word);
  f.codeHidden = false;
  f.emptyMessage = kExpenseMissing;
  return f;
}
// The asset lines under the account captions of the account set.
FinanceForm Asset(int type, const char* title, const char* copyWord) {
  FinanceForm f = Member(type, title, kAssetPicker, copyWord, "科目");
  f.accountCaptions = true;
  return f;
}

BillFormDecl AssetPurchase() {
  FinanceForm f = Asset(23, "固定资产购置", "费用");
  f.partnerCaption = QStringLiteral("供货单位");
  f.accountCaption = QStringLiteral("付款账户");
  f.accountKind = kCashBankPicker;
  f.amountCaption = QStringLiteral("实付金额");
  f.panelKind = kPayAccounts;
  BillFormDecl s = FinanceDecl(f);
  s.headerOperatorFilter = false;  // the saved purchase is asked for by its id alone
  s.handlerPickSkipsDepartment = true;
  return s;
}

BillFormDecl AssetDepreciation() { return FinanceDecl(Asset(24, "固定资产折旧", "科目")); }

BillFormDecl AssetSale() {
  FinanceForm f = Asset(25, "固定资产变卖", "收入");
  f.partnerCaption = QStringLiteral("收购单位");
  f.accountCaption = QStringLiteral("收款账户");
  f.accountKind = kCashBankPicker;
  f.amountCaption = QStringLiteral("实收金额");
  f.panelKind = kReceiveAccounts;
  f.side = MoneySide::Receives;
  f.emptyMessage = QStringLiteral("必须录入收入明细数据！");
  return FinanceDecl(f);
}

BillFormDecl DeferredIncurred() { return FinanceDecl(Member(26, "待摊费用发生", kCashBankPicker, "费用", "账户")); }

BillFormDecl DeferredSpread() {
  BillFormDecl s = FinanceDecl(Member(27, "待摊费用摊销", kExpensePicker, "费用", "摊销费"));
  // a partner may be named; it is not required and fills nothing else
  HeaderEditor partner = PickerEditor(Role::None, "eddw", QStringLiteral("往来单位"), "wldw_id", "wldw_Name", "wldw", 0, 0);
  partner.clearedOnNew = true;
  s.header.insert(s.header.begin(), partner);
  return s;
}

}  // namespace

TOVRIN_DEFINE_FINANCE_FORM(TfrmBillGDZCGZ, 23, AssetPurchase);
TOVRIN_DEFINE_FINANCE_FORM(TfrmBillGDZCZJ, 24, AssetDepreciation);
TOVRIN_DEFINE_FINANCE_FORM(TfrmBillGDZCBM, 25, AssetSale);
TOVRIN_DEFINE_FINANCE_FORM(TfrmBillDTFYFS, 26, DeferredIncurred);
TOVRIN_DEFINE_FINANCE_FORM(TfrmBillDTFYTX, 27, DeferredSpread);

}  // namespace tovrin
