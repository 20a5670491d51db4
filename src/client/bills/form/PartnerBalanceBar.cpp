// The partner balance bar below the lines: balances before, of and after
// this document.
#include "client/bills/fuBillAbstract.h"

#include <QLabel>
#include <QStatusBar>

#include "client/bills/AccountLines.h"
#include "client/bills/extras/BillPrint.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/bills/form/BillQueries.h"
#include "client/bills/form/FormEditors.h"
#include "client/common/core/LocalCache.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "common/Error.h"
#include "common/Numbers.h"
#include "common/SqlText.h"

namespace tovrin {

using namespace bills;

void TfrmBillAbstract::buildStatusBar() {
  sbwldw_ = new QStatusBar(this);
  sbwldw_->setObjectName(QStringLiteral("sbwldw"));
  sbwldw_->setSizeGripEnabled(false);
  for (int i = 0; i < 13; ++i) {
    auto* l = new QLabel(sbwldw_);
    l->setObjectName(QStringLiteral("sbwldwPanel%1").arg(i));
    if (i % 2 == 0 && i < 12) l->setText(Decl().statusCaptions[size_t(i / 2)]);
    // caption panels 52 wide, value panels 90; the contact line takes the rest
    if (i < 12) l->setFixedWidth(i % 2 == 0 ? 52 : 90);
    const bool shown = i == 12 || Sys().SysOption(2050 + i / 2);
    l->setVisible(shown);
    sbwldw_->addWidget(l, i == 12 ? 1 : 0);
    panels_[size_t(i)] = l;
  }
  sbwldw_->setVisible(Sys().ShowPartnerStatusBar);
}

void TfrmBillAbstract::loadPartnerBalance() {
  if (Sys().RightFlag(right::PartnerBalance)) {
    DataSet ds;
    if (ReadPartnerBalance(ds)) {
      const char* side = Decl().payableSide ? "yftotal" : "ystotal";
      const char* advance = Decl().payableSide ? "yufutotal" : "yushoutotal";
      panels_[1]->setText(FloatToStr(RoundMoney(ds.fieldByName(QLatin1String(side)).asFloat())));
      panels_[7]->setText(FloatToStr(RoundMoney(ds.fieldByName(QLatin1String(advance)).asFloat())));
    }
  }
  ShowPartnerBalance();
}

void TfrmBillAbstract::ApplyPickedSupplier(const TSelectInfo& info) {
  // the supplier's handler and department into empty editors, its balances
  // and contact line into the status bar
  ThjLabeledButtonEdit* h = Roles().handler;
  if (h && StrToIntDef(h->KeyText(), 0) == 0 && h->isVisible() && !h->ReadOnly() && StrToIntDef(info.jsrid, 0) > 0)
    h->SetRecord(QString::number(StrToIntDef(info.jsrid, 0)), QString(), info.jsrName);
  ThjLabeledButtonEdit* dep = Roles().department;
  if (dep && StrToIntDef(dep->KeyText(), 0) == 0 && dep->isVisible() && !dep->ReadOnly()) {
    try {
      DataSet& ds = GetDepartmentList();
      if (ds.active() && ds.locate(QStringLiteral("bm_id"), {Value(info.jsrbmid)}))
        dep->SetRecord(ds.fieldByName(QStringLiteral("bm_id")).asString(), QString(),
                       ds.fieldByName(QStringLiteral("bm_bmqm")).asString());
    } catch (const Error&) {
    }
  }
  // the balance of the form's side: payable and advance paid, or receivable and advance received
  const double side = Decl().payableSide ? 1 : -1;
  const QString payable = FloatToStr(RoundMoney(side * (info.yfTotal.toDouble() - info.ysTotal.toDouble())));
  const QString advance = FloatToStr(RoundMoney(side * (info.yufuTotal.toDouble() - info.yushouTotal.toDouble())));
  StatusPanel(1)->setText(payable);
  StatusPanel(5)->setText(payable);
  StatusPanel(7)->setText(advance);
  StatusPanel(11)->setText(advance);
  StatusPanel(3)->clear();
  StatusPanel(9)->clear();
  StatusPanel(12)->setText(info.contactLine);
}

bool TfrmBillAbstract::ReadPartnerBalance(DataSet& ds) {
  const qint64 partner = KeyOf(roles_.partner);
  if (partner <= 0) return false;
  dmMain().ExecQuery(PartnerBalanceSql(partner), ds);
  return ds.active() && ds.recordCount() == 1;
}

qint64 TfrmBillAbstract::AdvanceAccountId() {
  if (Decl().payableSide) return Sys().AdvancePaymentAccountId;
  if (advanceAccount_ < 0) {
    advanceAccount_ = 0;
    try {
      DataSet ds;
      dmMain().ExecQuery(AdvanceAccountSql(AdvanceAccountName()), ds);
      if (ds.active() && !ds.isEmpty()) advanceAccount_ = ds.field(0).asInteger();
    } catch (const Error&) {
    }
  }
  return advanceAccount_;
}

QString TfrmBillAbstract::AdvanceAccountName() const {
  return Decl().payableSide ? QStringLiteral("预付账款") : QStringLiteral("预收账款");
}

double TfrmBillAbstract::PaidAmount() const { return AmountOf(roles_.payAmount); }

double TfrmBillAbstract::DocumentTotal() {
  if (Decl().totalColumn.isEmpty()) return 0;
  // account lines count only when they are sent
  if (LineSet().kind == LineKind::Accounts) return SentLinesTotal(lines_).toDouble();
  return RoundMoney(SumColumn(Decl().totalColumn));
}

void TfrmBillAbstract::ShowPartnerBalance() {
  BalanceInput in;
  in.mode = Decl().balance;
  in.exactTotal = Decl().balanceTotalExact && !Decl().totalColumn.isEmpty();
  in.total = in.exactTotal ? RoundTo(SumColumn(Decl().totalColumn), 4) : BalanceTotal();
  in.discount = AmountOf(roles_.discountAmount) + (Decl().expensesDeducted ? AmountOf(roles_.freightPayment) : 0.0);
  in.paid = PaidAmount();
  in.advanceAccount = roles_.payAccount && AdvanceAccountId() > 0 && KeyOf(roles_.payAccount) == AdvanceAccountId();
  auto num = [this](int i) { return StrToFloatDef(panels_[size_t(i)]->text(), 0); };
  in.previous = num(1);
  in.previousText = panels_[1]->text();
  in.previousAdvance = num(7);
  in.advanceShown = panels_[7]->isVisible() || panels_[9]->isVisible() || panels_[11]->isVisible();
  DataSet ds;
  in.posted = PageMode() == 2 && ReadPartnerBalance(ds);
  if (in.posted) {
    in.postedBalance = ds.fieldByName(QLatin1String(Decl().payableSide ? "yftotal" : "ystotal")).asFloat();
    in.postedAdvance = ds.fieldByName(QLatin1String(Decl().payableSide ? "yufutotal" : "yushoutotal")).asFloat();
  }
  if (in.mode != BalanceMode::None) ShowRemaining(RemainingAmount(in));
  if (roles_.freightTotal && HasColumn(line::Freight)) roles_.freightTotal->SetValue(SumColumn(line::Freight));
  for (const auto& [panel, text] : BalancePanels(in)) panels_[size_t(panel)]->setText(text);
}

void TfrmBillAbstract::AddPrintVariables(QStringList& lines) {
  TfrmXAbstract::AddPrintVariables(lines);
  billprint::AddPrintVariables(host_, lines);
  // the total the header shows after the discount, where it is shown (a
  // settlement's label is the amount due, which it does not print)
  if (roles_.remainingLabel && roles_.remainingLabel->isVisibleTo(this) && !Decl().expensesDeducted) {
    lines << QStringLiteral("优惠后金额=") + roles_.remainingLabel->Value();
  }
  // a panel counts by its own visibility, also while the bar is not shown
  for (int i = 1; i <= 11; i += 2)
    if (!panels_[size_t(i)]->isHidden())
      lines << panels_[size_t(i - 1)]->text() + QStringLiteral("=") + panels_[size_t(i)]->text();
}

}  // namespace tovrin
