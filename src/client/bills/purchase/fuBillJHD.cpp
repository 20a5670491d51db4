#include "client/bills/purchase/fuBillJHD.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/BillTypes.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/SelectInfo.h"
#include "client/bills/purchase/PurchasePull.h"
#include "client/common/shell/ModuleRegistry.h"
#include "common/Numbers.h"

namespace tovrin {

using namespace bills;

// ================================================================ the freight allocation

namespace bills {

std::vector<double> FreightShares(const std::vector<double>& qty, const std::vector<bool>& hasGoods, double freight) {
  double s = 0;
  for (double q : qty) s += q;
  s = RoundTo(s, 4);
  const double f = RoundTo(freight, 4);
  if (s <= 0) return {};
  const double u = RoundTo(freight / s, 10);
  std::vector<double> out(qty.size(), 0);
  double sum = 0;
  int last = -1;
  for (size_t i = 0; i < qty.size(); ++i) {
    if (!hasGoods[i]) continue;
    out[i] = RoundTo(RoundTax(qty[i] * u), 4);
    sum = RoundTo(sum + out[i], 4);
    last = int(i);
  }
  if (last >= 0 && sum != f) out[size_t(last)] = RoundTo(out[size_t(last)] + f - sum, 4);
  return out;
}

}  // namespace bills

// ================================================================ the form

TfrmBillJHD::TfrmBillJHD(QWidget* parent) : TfrmBillPurchase(parent) {
  setObjectName(QStringLiteral("frmBillJHD"));
  Create();
  ConnectPullItems();
  // the refresh item pulls an inquiry
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { btnRefurbishClick(); });
}

const BillFormSpec& TfrmBillJHD::Spec() const {
  static const BillFormSpec spec = [] {
    BillFormSpec s;
    s.billType = 5;
    s.fallbackTitle = QStringLiteral("进货单");
    s.features = {3, 11, 15, 16, 17, 54, 60, 62};
    s.calcFamily = CalcFamily::FreightAndCost;
    s.moneySide = MoneySide::Pays;
    s.payableSide = true;
    s.checkBeforeDraft = true;
    return s;
  }();
  return spec;
}

std::vector<LineColumnSpec> TfrmBillJHD::LineColumns() const {
  const TSysSettings& sys = Sys();
  const int freight = sys.SysOption(2032) ? 100 : 0;
  Cols c = GoodsColumns();
  Append(c, LineWarehouseColumns());
  Append(c, BatchColumns(true, true, false));
  Append(c, UnitQtyColumns(true));
  Append(c, PriceTaxColumns(QStringLiteral("税金")));
  Append(c, {Col(QStringLiteral("[%NUM%SUM%M%]运费"), "yfTotal", 1, true, freight),
             Col(QStringLiteral("[%NUM%P%Cost%]入库单价"), "costPrice", 1, false, freight),
             Col(QStringLiteral("[%NUM%SUM%M%Cost%]入库金额"), "costTotal", 1, false, freight),
             Col(QStringLiteral("[%NUM%P%F%]零售价"), "lsPrice", 1, false, 100),
             Col(QStringLiteral("[%NUM%SUM%M%F%]零售金额"), "lsTotal", 1, false, 100),
             Col(QStringLiteral("[%NUM%SUM%M%]开票金额"), "kpTotal", 1, false, 0),
             Col(QStringLiteral("[]是否赠品"), "RowTypeName", 1, false, 60),
             Col(QStringLiteral("[%NUM%]是否赠品"), "RowType", 1, false, 0)});
  Append(c, LineTextColumns());
  Append(c, SourceKeyColumns());
  Append(c, OrderWeightColumns());
  return c;
}

void TfrmBillJHD::BuildHeader() {
  BuildCommonHeader("收货仓库", true);
  AddDueDateEditor("付款日期");
  // the lower panel: payment and discount, then the freight and its payment
  BuildPaymentPanel("付款账户", "fkkm", true);
  BillHeaderRoles& r = Roles();
  r.freightPartner = AddButton("edyfwldw", "运费往来单位", "yfwldw_id", "yfwldw_Name", "wldw", 1, 0, true, true);
  r.freightAccount = AddButton("edyffkzh", "运费付款账户", "yfKm_id", "yfKm_Name", "fkkm", 1, 1, false, true);
  r.freightPayment = AddMoney("edyffkje", "运费付款金额", "yfTotal", 1, 2, true);
  r.freightTotal = AddMoney("edyfhj", "运费合计", "yfTotalSum", 1, 3, true);
  btnyffkje_ = AddMultiAccountButton("btnyffkje", r.freightPayment, [this] { btnyffkjeClick(); });
  auto* zdfp = new QPushButton(QStringLiteral("自动分配"), lowerPanel());
  zdfp->setObjectName(QStringLiteral("btnzdfp"));
  zdfp->setGeometry(8 + 4 * 230, 30, 80, 22);
  connect(zdfp, &QPushButton::clicked, this, [this] { btnzdfpClick(); });
  btnzdfp_ = zdfp;
}

void TfrmBillJHD::FormShow() {
  TfrmBillAbstract::FormShow();
  const BillHeaderRoles& r = Roles();
  if (QAction* a = Tool(QStringLiteral("btnjhdd"))) a->setText(BillTypes().caption(8));
  if (QAction* a = Tool(QStringLiteral("btnRefurbish"))) a->setText(BillTypes().caption(64));
  if (QAction* a = Tool(QStringLiteral("btnList"))) a->setText(BillTypes().caption(4));
  const bool freight = Sys().SysOption(2032);
  for (QWidget* w : std::initializer_list<QWidget*>{r.freightPartner, r.freightAccount, r.freightPayment, r.freightTotal,
                                                    btnyffkje_})
    w->setVisible(freight);
  // a posted receipt (shown again by the navigation too) offers no allocation or rate
  btnzdfp_->setVisible(freight && !IsReadOnly());
  r.discountRate->setVisible(Sys().SysOption(2019) && !IsReadOnly());
  lowerPanel()->setMinimumHeight(freight ? 58 : 38);
  lowerPanel()->setMaximumHeight(freight ? 58 : 38);
  if (!HasRight(ModuleCode(), QStringLiteral("04"), QStringLiteral("付款权限"))) ShowPaymentEditors(false);
  if (!Sys().CostRight()) {
    r.discountAmount->hide();
    r.remainingLabel->hide();
  }
  r.billDiscount->setVisible(Sys().RightFlag(QStringLiteral("6009")) && IsColumnVisible(QStringLiteral("discount")));
}

void TfrmBillJHD::NewBill() {
  TfrmBillAbstract::NewBill();
  edjhrq()->SetDate(Sys().LoginDate);
}

void TfrmBillJHD::SetReadOnly(bool readOnly) {
  TfrmBillAbstract::SetReadOnly(readOnly);
  if (btnzdfp_) btnzdfp_->setVisible(!readOnly && Sys().SysOption(2032));
  if (Roles().discountRate) Roles().discountRate->setVisible(!readOnly && Sys().SysOption(2019));
}

void TfrmBillJHD::SupplierPicked(const TSelectInfo& info, bool changed) {
  // lines pulled from another supplier's orders no longer belong to them
  if (changed)
    for (int r : Lines().GoodsRows()) {
      Lines().SetCell(QStringLiteral("s_id"), r, Value(0));
      Lines().SetCell(QStringLiteral("s_orderid"), r, Value(0));
    }
  LookUpDiscountRate(StrToIntDef(info.id, 0));
}

void TfrmBillJHD::btnjhddClick() { PullOrdersIntoReceipt(*this); }
void TfrmBillJHD::btnRefurbishClick() { PullInquiryIntoReceipt(*this); }

void TfrmBillJHD::btnzdfpClick() {
  if (IsReadOnly()) return;
  std::vector<double> qty;
  std::vector<bool> goods;
  for (int r = 0; r < Lines().RowCount(); ++r) {
    qty.push_back(Lines().Number(QStringLiteral("qty"), r));
    goods.push_back(Lines().HasGoods(r));
  }
  const std::vector<double> shares = FreightShares(qty, goods, Roles().freightTotal->Value());
  const double total = Roles().freightTotal->Value();
  for (size_t r = 0; r < shares.size(); ++r) {
    if (!goods[r]) continue;
    Lines().SetCell(QStringLiteral("yfTotal"), int(r), Value(shares[r]));
    CalcRow(QStringLiteral("yftotal"), int(r));
  }
  Roles().freightTotal->SetValue(total);
}

TOVRIN_REGISTER_BILL_FORM(5, [] { return (new TfrmBillJHD)->AsBillForm(); });
TOVRIN_REGISTER_BILL_MODULE(2004, "进货单", 5);

}  // namespace tovrin
