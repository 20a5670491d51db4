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

std::vector<LineColumnSpec> TfrmBillTHSQD::LineColumns() const {
  Cols c = GoodsColumns();
  Append(c, LineWarehouseColumns());
  Append(c, {Col(QStringLiteral("成本算法"), "costmode", 1, false, 0),
             Col(QStringLiteral("[%NUM%Q%]成本价"), "costprice", 1, false, 0),
             Col(QStringLiteral("[%F%]批号"), "ph", 1, true, 60),
             Col(QStringLiteral("[%DATA%F%]生产日期"), "outdate", 1, true, 80),
             Col(QStringLiteral("[%DATA%F%]有效期至"), "yxqdate", 1, true, 80),
             Col(QStringLiteral("[%NUM%Q%]批次"), "goodspc", 1, false, 0)});
  Append(c, UnitQtyColumns(true));
  Append(c, PriceTaxColumns(QStringLiteral("税金")));
  Append(c, {Col(QStringLiteral("[%NUM%P%F%]零售价"), "lsPrice", 1, false, 100),
             Col(QStringLiteral("[%NUM%SUM%M%F%]零售金额"), "lsTotal", 1, false, 100),
             Col(QStringLiteral("[]是否赠品"), "RowTypeName", 1, false, 0),
             Col(QStringLiteral("[%NUM%]是否赠品"), "RowType", 1, false, 0)});
  Append(c, LineTextColumns());
  Append(c, {Col(QStringLiteral("[%F%]条码"), "barcode", 1, false, 150),
             Col(QStringLiteral("[%F%]辅助单位"), "UnitRate", 1, false, 100),
             Col(QStringLiteral("[%NUM%M%]s_id"), "s_id", 1, false, 0),
             Col(QStringLiteral("[%NUM%M%]s_orderid"), "s_orderid", 1, false, 0)});
  return c;
}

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
