// The payment panels of a form: one account or a payment spread over
// several accounts (多账户), for the payment and the second payment.
#include "client/bills/fuBillAbstract.h"

#include <QLabel>
#include <QPushButton>

#include "client/bills/form/BillQueries.h"
#include "client/bills/form/FormEditors.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/bills/pickers/TfrmSelectGoodsFZXX.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "common/Numbers.h"
#include "common/SqlText.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin {

using namespace bills;

namespace {
std::vector<std::pair<qint64, double>> PanelRows(TfrmSelectGoodsFZXX* d) {
  std::vector<std::pair<qint64, double>> out;
  if (!d) return out;
  BandedGrid* g = d->gridAccounts();
  for (int r = 0; r < g->rowCount(); ++r)
    out.emplace_back(g->cellValue(QStringLiteral("id"), r).toInt(),
                     RoundMoney(StrToFloatDef(g->cellValue(QStringLiteral("total"), r).toString(), 0)));
  return out;
}
}  // namespace

TfrmSelectGoodsFZXX* TfrmBillAbstract::accountDialog(int type) {
  TfrmSelectGoodsFZXX*& d = type == 2 ? freightDlg_ : payDlg_;
  if (!d && (type == 2 ? roles_.freightAccount : roles_.payAccount)) {
    const QString& second = Decl().secondAccountQueryKey;
    d = new TfrmSelectGoodsFZXX(this);
    d->Page = int(PickerPage::Accounts);
    d->AccountQueryKey = type == 2 && !second.isEmpty() ? second : Decl().accountQueryKey;
  }
  return d;
}

TfrmSelectGoodsFZXX* TfrmBillAbstract::AccountPanel(int type) {
  TfrmSelectGoodsFZXX* d = accountDialog(type);
  bool& pending = panelsPending_[type == 2 ? 1 : 0];
  if (d && pending) {
    pending = false;
    try {
      d->LoadAccounts(panelsBillId_, panelsBillId_ > 0 ? (type == 2 ? 2 : 1) : 0);
    } catch (const Error& e) {
      ShowInfo(QStringLiteral("提示"), e.message(), this);
    }
  }
  return d;
}

void TfrmBillAbstract::LoadAccountPanels(qint64 billId) {
  panelsBillId_ = billId;
  panelsPending_ = {true, true};
}

void TfrmBillAbstract::ShowRemaining(double amount) {
  if (roles_.remainingLabel) roles_.remainingLabel->ShowValue(FloatToStr(RoundMoney(amount)));
}

void TfrmBillAbstract::MultiAccountClick(int type) {
  TfrmSelectGoodsFZXX* d = AccountPanel(type);
  ThjLabeledButtonEdit* account = type == 2 ? roles_.freightAccount : roles_.payAccount;
  ThjLabeledCurrencyEdit* amount = type == 2 ? roles_.freightPayment : roles_.payAmount;
  if (!d || !account || !amount) return;
  // the expenses of a settlement are spread over accounts only while they are not negative
  if (type == 2 && Decl().expensesDeducted && amount->Value() < 0) {
    ShowInfo(QStringLiteral("提示"), amount->Caption() + QStringLiteral("为负时,不能使用多账户"), this);
    return;
  }
  d->Page = int(PickerPage::Accounts);
  if (IsReadOnly()) {
    // a posted or read-only document shows its accounts without changing them
    d->btnOK()->hide();
    d->Execute();
    d->btnOK()->show();
    return;
  }
  if (!d->Execute()) return;
  ApplyAccountPanel(type);
}

void TfrmBillAbstract::ApplyAccountPanel(int type) {
  TfrmSelectGoodsFZXX* d = AccountPanel(type);
  ThjLabeledButtonEdit* account = type == 2 ? roles_.freightAccount : roles_.payAccount;
  ThjLabeledCurrencyEdit* amount = type == 2 ? roles_.freightPayment : roles_.payAmount;
  if (!d || !account || !amount) return;
  const bool single = d->AccountId > 0 || d->AccountTotal == 0;
  account->setEnabled(single);
  amount->setEnabled(single);
  account->SetRecord(QString::number(d->AccountId), QString(), d->GoodsName);
  amount->SetValue(d->AccountTotal);
  Modified = true;
  ShowPartnerBalance();
}

void TfrmBillAbstract::ClearAccountPanel(int type) {
  TfrmSelectGoodsFZXX* d = AccountPanel(type);
  if (!d) return;
  BandedGrid* g = d->gridAccounts();
  for (int r = 0; r < g->rowCount(); ++r) g->setCellValue(QStringLiteral("total"), r, Value(0.0));
}

void TfrmBillAbstract::LoadSourceAccounts(const std::vector<qint64>& billIds, int type) {
  TfrmSelectGoodsFZXX* d = accountDialog(type);
  if (!d) return;
  panelsPending_[type == 2 ? 1 : 0] = false;
  d->LoadAccounts(billIds, type);
  if (d->SumUpAccounts() && d->AccountTotal != 0) ApplyAccountPanel(type);
}

void TfrmBillAbstract::SaveAccounts(DataSet& rows) {
  auto source = [this](int type, ThjLabeledButtonEdit* account, ThjLabeledCurrencyEdit* amount) {
    AccountSource s{KeyOf(account), AmountOf(amount), amount ? amount->isEnabled() : true, {},
                    type == 1 && Decl().singleAccountOnlyWithAmount};
    // a settlement's expense account goes with the document only with expenses
    s.onlyNonZero = type == 2 && Decl().expensesDeducted;
    // the panel's rows count only when the payment is not one account
    if (s.accountId <= 0 || !s.amountEnabled || (s.onlyWithAmount && RoundMoney(s.amount) <= 0) ||
        (s.onlyNonZero && s.amount == 0))
      s.split = PanelRows(AccountPanel(type));
    return s;
  };
  const AccountSource pay = source(1, roles_.payAccount, roles_.payAmount);
  const AccountSource freight = source(2, roles_.freightAccount, roles_.freightPayment);
  BuildAccountRows(rows, pay, roles_.freightAccount ? &freight : nullptr, Decl().moneySide);
}

void TfrmBillAbstract::btnkmxqClick() {
  if (BillId <= 0) {
    ShowInfo(QStringLiteral("提示"), QStringLiteral("只有保存后才能查看科目详情！"), this);
    return;
  }
  dmMain().ExecQuery(AccountDetailSql(BillId), cdsx());
  if (cdsx().isEmpty()) {
    ShowInfo(QStringLiteral("提示"), QStringLiteral("无科目详情！"), this);
    return;
  }
  QString text;
  for (cdsx().first(); !cdsx().eof(); cdsx().next())
    text += cdsx().fieldByName(QStringLiteral("fullname")).asString() + QStringLiteral("：") +
            FloatToStr(cdsx().fieldByName(QStringLiteral("total")).asFloat()) + QStringLiteral("\n");
  ShowInfo(QStringLiteral("科目"), text, this);
}

void TfrmBillAbstract::FillAccountRows(DataSet& ds, int type) {
  ds.clear();
  ds.addFieldDef(QStringLiteral("账户名称"), FieldType::String, 100);
  ds.addFieldDef(QStringLiteral("金额"), FieldType::String, 30);
  ds.createDataSet();
  if (BillId <= 0) return;
  DataSet rows;
  dmMain().ExecQuery(AccountRowsSql(BillId, type), rows);
  for (rows.first(); !rows.eof(); rows.next())
    ds.appendRecord({rows.fieldByName(QStringLiteral("fullname")).asString(),
                     FloatToStr(rows.fieldByName(QStringLiteral("total")).asFloat())});
}

std::vector<TfrmXAbstract::PrintSectionRows> TfrmBillAbstract::BuildPrintSections() {
  std::vector<PrintSectionRows> out;
  if (!Decl().printsAccountRows) return out;
  const std::pair<int, ThjLabeledButtonEdit*> kinds[] = {{1, roles_.payAccount}, {2, roles_.freightAccount}};
  for (const auto& [type, editor] : kinds) {
    PrintSectionRows s;
    s.caption = editor ? editor->Caption() : QString();
    s.rows = std::make_unique<DataSet>();
    if (type == 1)
      FillAccountPrintData(*s.rows);
    else
      FillAccountPrintData2(*s.rows);
    if (s.rows->recordCount() > 0) out.push_back(std::move(s));
  }
  return out;
}

void TfrmBillAbstract::applySplitPayments() {
  // a payment spread over several accounts keeps its editors closed
  const bool splitPay = roles_.payAccount && KeyOf(roles_.payAccount) < 1 && AmountOf(roles_.payAmount) > 0;
  if (roles_.payAccount) roles_.payAccount->setEnabled(!splitPay);
  if (roles_.payAmount) roles_.payAmount->setEnabled(!splitPay);
  const bool splitFreight =
      roles_.freightAccount && KeyOf(roles_.freightAccount) < 1 && AmountOf(roles_.freightPayment) > 0;
  if (roles_.freightAccount) roles_.freightAccount->setEnabled(!splitFreight);
  if (roles_.freightPayment) roles_.freightPayment->setEnabled(!splitFreight);
}

}  // namespace tovrin
