#include "client/bills/purchase/fuBillJHTHD.h"

#include <QAction>
#include <QLabel>

#include "client/bills/pickers/TfrmSelectGoodsFZXX.h"
#include "client/bills/purchase/OutgoingStock.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/BillTypes.h"
#include "client/common/core/CoreHelpers.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/SelectInfo.h"
#include "client/common/dialogs/TfrmGetValue.h"
#include "client/common/shell/ModuleRegistry.h"
#include "common/Numbers.h"
#include "platform/data/DataSet.h"

namespace tovrin {

using namespace bills;

// ================================================================ shared with the other outgoing forms

bool CheckOutgoingStockOf(TfrmBillAbstract& form, bool posting, int sign) {
  OutgoingCheckInput in;
  in.posting = posting;
  in.sign = sign;
  const ThjLabeledButtonEdit* w = form.Roles().warehouse;
  in.headerWarehouse = w ? StrToIntDef(w->KeyText(), 0) : 0;
  in.realStock = Sys().SysOption(2012);
  in.virtualStock = Sys().SysOption(2002);
  in.allowNegative = Sys().AllowNegativeStock;
  OutgoingCheckServices s;
  s.query = [](const QString& sql, DataSet& ds) { dmMain().ExecQuery(sql, ds); };
  s.confirmNegative = [](int kind, const QString& list) { return ConfirmNegativeStock(kind, list); };
  s.askCost = [&form](const QString& label, double& value) {
    QString text;
    if (!InputValue(text, 0, QStringLiteral("请输入成本价"), label, &form)) return false;
    value = StrToFloatDef(text, 0);
    return true;
  };
  form.SelectGrid(0);
  return CheckOutgoingStock(in, form.Lines(), s);
}

void ShowRefundBalance(TfrmBillAbstract& f) {
  const BillHeaderRoles& r = f.Roles();
  const double total = RoundMoney(f.SumColumn(QStringLiteral("taxTotalSum")));
  const double discount = r.discountAmount ? r.discountAmount->Value() : 0;
  const double refund = r.payAmount ? r.payAmount->Value() : 0;
  f.ShowRemaining(total - discount);
  auto num = [&f](int i) { return StrToFloatDef(f.StatusPanel(i)->text(), 0); };
  const double now = RoundMoney(refund - (total - discount));
  DataSet ds;
  const bool posted = f.PageMode() == 2 && f.Roles().partner &&
                      [&] {
                        dmMain().ExecQuery(
                            QStringLiteral("SELECT ystotal-yftotal as ystotal,yftotal - ystotal as yftotal,yushoutotal - "
                                           "yufuTotal as yushoutotal,yufutotal - yushoutotal as yufutotal FROM baseWLDW "
                                           "WHERE id = ") +
                                QString::number(StrToIntDef(f.Roles().partner->KeyText(), 0)),
                            ds);
                        return ds.active() && ds.recordCount() == 1;
                      }();
  f.StatusPanel(3)->setText(FloatToStr(now));
  if (posted) {
    f.StatusPanel(1)->clear();
    f.StatusPanel(5)->setText(FloatToStr(RoundMoney(ds.fieldByName(QStringLiteral("yftotal")).asFloat())));
  } else {
    f.StatusPanel(5)->setText(FloatToStr(RoundMoney(num(1) + now)));
  }
  if (f.StatusPanel(7)->isVisible() || f.StatusPanel(9)->isVisible() || f.StatusPanel(11)->isVisible()) {
    const qint64 account = r.payAccount ? StrToIntDef(r.payAccount->KeyText(), 0) : 0;
    const bool advance = Sys().AdvancePaymentAccountId > 0 && account == Sys().AdvancePaymentAccountId;
    f.StatusPanel(9)->setText(FloatToStr(advance ? refund : 0));
    if (posted) {
      f.StatusPanel(7)->clear();
      f.StatusPanel(11)->setText(FloatToStr(RoundMoney(ds.fieldByName(QStringLiteral("yufutotal")).asFloat())));
    } else {
      f.StatusPanel(11)->setText(FloatToStr(RoundMoney(num(7) + num(9))));
    }
  }
}

// ================================================================ the form

TfrmBillJHTHD::TfrmBillJHTHD(QWidget* parent) : TfrmBillPurchase(parent) {
  setObjectName(QStringLiteral("frmBillJHTHD"));
  Create();
  ConnectPullItems();
}

const BillFormSpec& TfrmBillJHTHD::Spec() const {
  static const BillFormSpec spec = [] {
    BillFormSpec s;
    s.billType = 6;
    s.fallbackTitle = QStringLiteral("进货退货单");
    s.features = {3, 11, 15, 16, 54, 60};
    s.calcFamily = CalcFamily::NoFreight;
    s.moneySide = MoneySide::Receives;
    s.payableSide = true;
    s.checkBeforeDraft = false;  // the stock is checked when posting only
    s.lineRules.refreshCost = false;
    s.lineRules.expiredBatches = false;
    s.batchOnAdd = true;
    return s;
  }();
  return spec;
}

std::vector<LineColumnSpec> TfrmBillJHTHD::LineColumns() const {
  Cols c = ReturnLineColumns(false, 60);
  Append(c, OrderWeightColumns());
  return c;
}

void TfrmBillJHTHD::BuildHeader() {
  BuildCommonHeader("发货仓库", true);
  BuildPaymentPanel("收款账户", "fkkm", true);
}

void TfrmBillJHTHD::FormShow() {
  TfrmBillAbstract::FormShow();
  if (QAction* a = Tool(QStringLiteral("btnjhdd"))) a->setText(BillTypes().caption(5));
  ShowPaymentEditors(HasRight(ModuleCode(), QStringLiteral("04"), QStringLiteral("收款权限")));
  Roles().discountRate->setVisible(Sys().SysOption(2019) && !IsReadOnly());
  if (!Sys().CostRight()) {
    Roles().discountAmount->hide();
    Roles().remainingLabel->hide();
  }
  Roles().billDiscount->setVisible(Sys().RightFlag(QStringLiteral("6009")) && IsColumnVisible(QStringLiteral("discount")));
}

void TfrmBillJHTHD::SetReadOnly(bool readOnly) {
  TfrmBillAbstract::SetReadOnly(readOnly);
  if (QAction* a = Tool(QStringLiteral("btnjhdd"))) a->setEnabled(!readOnly);
  if (Roles().discountRate) Roles().discountRate->setVisible(!readOnly && Sys().SysOption(2019));
}

bool TfrmBillJHTHD::CheckBeforePost(bool posting) { return CheckOutgoingStockOf(*this, posting); }

void TfrmBillJHTHD::ShowPartnerBalance() { ShowRefundBalance(*this); }

void TfrmBillJHTHD::SupplierPicked(const TSelectInfo& info, bool) { LookUpDiscountRate(StrToIntDef(info.id, 0)); }

void TfrmBillJHTHD::btnjhddClick() { PullReceipt(); }

TOVRIN_REGISTER_BILL_FORM(6, [] { return (new TfrmBillJHTHD)->AsBillForm(); });
TOVRIN_REGISTER_BILL_MODULE(2005, "进货退货单", 6);

}  // namespace tovrin
