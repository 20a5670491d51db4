#include "client/bills/finance/ExpenseForms.h"

#include "client/bills/finance/FinanceFamily.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/CoreHelpers.h"

namespace tovrin {

using namespace bills;

namespace {
const QString kExpenseMissing = QStringLiteral("必须录入费用明细数据！");

FinanceForm Expense(int type, const char* title) {
  FinanceForm f;
  f.type = type;
  f.title = QString::fromUtf8(title);
  f.partnerCaption = QStringLiteral("往来单位");
  f.accountCaption = QStringLiteral("付款账户");
  f.amountCaption = QStringLiteral("实付金额");
  f.panelKind = kPayAccounts;
  f.linePicker = kExpensePicker;
  f.copyWord = f.word = QStringLiteral("费用");
  f.emptyMessage = kExpenseMissing;
  return f;
}
}  // namespace

TfrmBillXJFYD::TfrmBillXJFYD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillXJFYD"));
  Create();
}

const BillFormDecl& TfrmBillXJFYD::Decl() const {
  static const BillFormDecl decl = [] {
    FinanceForm f = Expense(17, "现金费用单");
    f.partnerCaption.clear();
    f.accountCaption.clear();
    BillFormDecl s = FinanceDecl(f);
    HeaderEditor cash = PickerEditor(Role::None, "edkjkm", QStringLiteral("现金账户"), "sfkKm_id", "sfkKm_Name", "", 1, 0,
                                     false, false);
    cash.picker = kCashPicker;
    s.header.push_back(cash);
    s.requiredAfterPartner = {cash.name};
    return s;
  }();
  return decl;
}

void TfrmBillXJFYD::FormCreate() {
  TfrmBillAbstract::FormCreate();
  auto* cash = findChild<ThjLabeledButtonEdit*>(QStringLiteral("edkjkm"));
  if (!cash) return;
  cash->setFocusPolicy(Qt::NoFocus);
  qint64 id = 0;
  QString name;
  try {
    if (GetInterfaceAccount(QStringLiteral("现金"), id, name) || id > 0)
      cash->SetRecord(QString::number(id), QString(), name);
  } catch (const Error&) {
  }
}

TfrmBillYBFYD::TfrmBillYBFYD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillYBFYD"));
  Create();
}

const BillFormDecl& TfrmBillYBFYD::Decl() const {
  static const BillFormDecl decl = [] {
    FinanceForm f = Expense(18, "一般费用单");
    f.accountKind = QStringLiteral("fkkm");
    return FinanceDecl(f);
  }();
  return decl;
}

TfrmBillQTSRD::TfrmBillQTSRD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillQTSRD"));
  Create();
}

const BillFormDecl& TfrmBillQTSRD::Decl() const {
  static const BillFormDecl decl = [] {
    FinanceForm f;
    f.type = 19;
    f.title = QStringLiteral("其它收入单");
    f.partnerCaption = QStringLiteral("付款单位");
    f.accountCaption = QStringLiteral("收款账户");
    f.accountKind = kCashBankPicker;
    f.amountCaption = QStringLiteral("实收金额");
    f.panelKind = kReceiveAccounts;
    f.side = MoneySide::Receives;
    f.linePicker = kIncomePicker;
    f.copyWord = f.word = QStringLiteral("收入");
    f.codeHidden = false;
    f.emptyMessage = QStringLiteral("必须录入收入明细数据！");
    return FinanceDecl(f);
  }();
  return decl;
}

TfrmBillLWFYD::TfrmBillLWFYD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillLWFYD"));
  Create();
}

const BillFormDecl& TfrmBillLWFYD::Decl() const {
  static const BillFormDecl decl = [] {
    FinanceForm f = Expense(66, "劳务费用单");
    f.accountKind = kCashBankPicker;
    BillFormDecl s = FinanceDecl(f);
    HeaderEditor settler = PickerEditor(Role::None, "edlwdw", QStringLiteral("结算单位"), "yfwldw_id", "yfwldw_Name", "wldw", 1,
                                        0);
    s.header.push_back(settler);
    s.requiredAfterPartner = {settler.name};
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(17, TfrmBillXJFYD);
TOVRIN_REGISTER_BILL_FORM_OF_TYPE(18, TfrmBillYBFYD);
TOVRIN_REGISTER_BILL_FORM_OF_TYPE(19, TfrmBillQTSRD);
TOVRIN_REGISTER_BILL_FORM_OF_TYPE(66, TfrmBillLWFYD);

}  // namespace tovrin
