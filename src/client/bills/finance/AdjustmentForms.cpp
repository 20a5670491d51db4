#include "client/bills/finance/AdjustmentForms.h"

#include "client/bills/finance/FinanceFamily.h"

namespace tovrin {

using namespace bills;

namespace {

// Income types (shown code column) or expense types (hidden at first).
FinanceForm Adjustment(int type, const char* title, bool income) {
  FinanceForm f;
  f.type = type;
  f.title = QString::fromUtf8(title);
  f.linePicker = income ? kIncomePicker : kExpensePicker;
  f.word = income ? QStringLiteral("收入") : QStringLiteral("费用");
  f.codeHidden = !income;
  return f;
}

// A partner's balance: the partner required, no money account.
BillFormDecl PartnerAdjustment(int type, const char* title, bool income) {
  FinanceForm f = Adjustment(type, title, income);
  f.partnerCaption = QStringLiteral("往来单位");
  f.copyWord = QStringLiteral("费用");
  f.emptyMessage = QStringLiteral("必须录入费用明细数据！");
  return FinanceDecl(f);
}

// An account's balance: the account required, the lines adding up to its amount.
BillFormDecl FundAdjustment(int type, const char* title, bool increase) {
  FinanceForm f = Adjustment(type, title, increase);
  f.copyWord = QStringLiteral("收入");
  f.accountCaption = increase ? QStringLiteral("收款账户") : QStringLiteral("付款账户");
  f.accountKind = kCashBankPicker;
  f.amountCaption = increase ? QStringLiteral("实收金额") : QStringLiteral("实付金额");
  f.side = increase ? MoneySide::Receives : MoneySide::Pays;
  BillFormDecl s = FinanceDecl(f);
  s.requiredAfterPartner = {QStringLiteral("edfkzh")};
  s.linesMatchPayment = true;
  return s;
}

BillFormDecl YSJS() { return PartnerAdjustment(28, "调账：应收款减少", false); }
BillFormDecl YSZJ() { return PartnerAdjustment(29, "调账：应收款增加", true); }
BillFormDecl YFZJ() { return PartnerAdjustment(30, "调账：应付款增加", false); }
BillFormDecl YFJS() { return PartnerAdjustment(31, "调账：应付款减少", true); }
BillFormDecl ZJJS() { return FundAdjustment(32, "调账：资金减少", false); }
BillFormDecl ZJZJ() { return FundAdjustment(33, "调账：资金增加", true); }

}  // namespace

TOVRIN_DEFINE_FINANCE_FORM(TfrmBillYSJS, 28, YSJS);
TOVRIN_DEFINE_FINANCE_FORM(TfrmBillYSZJ, 29, YSZJ);
TOVRIN_DEFINE_FINANCE_FORM(TfrmBillYFZJ, 30, YFZJ);
TOVRIN_DEFINE_FINANCE_FORM(TfrmBillYFJS, 31, YFJS);
TOVRIN_DEFINE_FINANCE_FORM(TfrmBillZJJS, 32, ZJJS);
TOVRIN_DEFINE_FINANCE_FORM(TfrmBillZJZJ, 33, ZJZJ);

}  // namespace tovrin
