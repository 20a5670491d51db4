#include "client/bills/finance/fuBillTXCXZZ.h"

#include "client/bills/finance/FinanceFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillTXCXZZ::TfrmBillTXCXZZ(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillTXCXZZ"));
  Create();
}

const BillFormDecl& TfrmBillTXCXZZ::Decl() const {
  static const BillFormDecl decl = [] {
    FinanceForm f;
    f.type = 20;
    f.title = QStringLiteral("提现存现转账");
    f.accountCaption = QStringLiteral("付款账户");
    f.accountKind = kCashBankPicker;
    f.amountCaption = QStringLiteral("实付金额");
    f.linePicker = kCashBankPicker;
    f.copyWord = QStringLiteral("收入");
    f.word = QStringLiteral("账户");
    f.codeHidden = false;
    BillFormDecl s = FinanceDecl(f);
    s.requiredAfterPartner = {QStringLiteral("edfkzh")};
    s.linesMatchPayment = true;
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(20, TfrmBillTXCXZZ);

}  // namespace tovrin
