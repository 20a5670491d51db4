#include "client/bills/purchase/fuBillTHSQD.h"

#include <QAction>
#include <QLabel>

#include "client/bills/purchase/fuBillJHTHD.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/BillTypes.h"
#include "client/common/core/SysSettings.h"
#include "client/common/shell/ModuleRegistry.h"

namespace tovrin {

using namespace bills;

TfrmBillTHSQD::TfrmBillTHSQD(QWidget* parent) : TfrmBillPurchase(parent) {
  setObjectName(QStringLiteral("frmBillTHSQD"));
  Create();
  ConnectPullItems();
}

const BillFormSpec& TfrmBillTHSQD::Spec() const {
  static const BillFormSpec spec = [] {
    BillFormSpec s;
    s.billType = 72;
    s.fallbackTitle = QStringLiteral("退货申请单");
    s.features = {3, 11, 15, 16, 54, 60};
    s.calcFamily = CalcFamily::NoFreight;
    s.moneySide = MoneySide::Receives;
    s.checkBeforeDraft = false;
    s.lineRules.refreshCost = false;
    s.lineRules.expiredBatches = false;
    s.batchOnAdd = true;
    return s;
  }();
  return spec;
}

std::vector<LineColumnSpec> TfrmBillTHSQD::LineColumns() const { return ReturnLineColumns(true, 0); }

void TfrmBillTHSQD::BuildHeader() { BuildCommonHeader("发货仓库", true); }

void TfrmBillTHSQD::FormShow() {
  TfrmBillAbstract::FormShow();
  lowerPanel()->hide();
  if (QAction* a = Tool(QStringLiteral("btnjhdd"))) a->setText(BillTypes().caption(5));
  for (int i = 0; i < 4; ++i) StatusPanel(i)->hide();
  Roles().billDiscount->setVisible(Sys().RightFlag(QStringLiteral("6009")) && IsColumnVisible(QStringLiteral("discount")));
}

void TfrmBillTHSQD::SetReadOnly(bool readOnly) {
  TfrmBillAbstract::SetReadOnly(readOnly);
  if (QAction* a = Tool(QStringLiteral("btnjhdd"))) a->setEnabled(!readOnly);
}

bool TfrmBillTHSQD::CheckBeforePost(bool posting) { return CheckOutgoingStockOf(*this, posting); }

// the request moves no money: the cumulative payable stays the previous one
void TfrmBillTHSQD::ShowPartnerBalance() { StatusPanel(5)->setText(StatusPanel(1)->text()); }

TOVRIN_REGISTER_BILL_FORM(72, [] { return (new TfrmBillTHSQD)->AsBillForm(); });
TOVRIN_REGISTER_BILL_MODULE(2035, "退货申请单", 72);

}  // namespace tovrin
