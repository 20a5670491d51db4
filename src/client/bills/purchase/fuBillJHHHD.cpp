#include "client/bills/purchase/fuBillJHHHD.h"

#include <QLabel>

#include "client/bills/form/LineColumns.h"
#include "client/bills/form/TwoGrids.h"
#include "client/bills/purchase/PurchaseFamily.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/CoreHelpers.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "common/Numbers.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin {

using namespace bills;
using namespace PageFeature;

namespace {
Cols ExchangeColumns(bool out) {
  return Join({GoodsColumns(out ? QStringLiteral("换出") : QStringLiteral("换入")), LineWarehouseColumns(),
               BatchColumns(out ? BatchEntry::Picked : BatchEntry::Typed, !out, out), UnitQtyColumns(true),
               PriceTaxColumns(QStringLiteral("税金")),
               out ? Cols{}
                   : Cols{Col(QStringLiteral("[%NUM%P%]入库单价"), "costPrice", 1, false, 0),
                          Col(QStringLiteral("[%NUM%SUM%M%]入库金额"), "costTotal", 1, false, 0)},
               RetailColumns(), GiftColumns(60), LineTextColumns(), SourceKeyColumns(), {PartnerCodeColumn()}});
}

const std::array<TotalLabel, 5> kLabels = {{{"lbhcQty", QStringLiteral("换出数量：")},
                                            {"lbhcTotal", QStringLiteral("换出金额：")},
                                            {"lbhrqty", QStringLiteral("换入数量：")},
                                            {"lbhrTotal", QStringLiteral("换入金额：")},
                                            {"lbhhce", QStringLiteral("换货差额：")}}};
}  // namespace

TfrmBillJHHHD::TfrmBillJHHHD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillJHHHD"));
  Create();
}

const BillFormDecl& TfrmBillJHHHD::Decl() const {
  static const BillFormDecl decl = [] {
    BillFormDecl s;
    s.billType = 7;
    s.fallbackTitle = QStringLiteral("进货换货单");
    s.features = {ColConfigure, Print, BillSave, BillSaveToDraft, Kmxq};
    s.lineRules.refreshCost = false;
    s.lineRules.everyGoodsTypePriced = true;  // every goods type of either side is priced
    ShownWhen cost;
    cost.costVisible = true;
    cost.hideOnly = true;
    HeaderEditor kind = ComboEditor("cbhhlx", QStringLiteral("换货类型"), "hhlx",
                                    {QStringLiteral("正常换货"), QStringLiteral("损坏换货")}, 1, 2);
    kind.tabStop = false;
    s.header = Join({PartnerRow(QStringLiteral("往来单位"), kSupplierPicker),
                     {WarehouseEditor(Role::OutWarehouse, QStringLiteral("edhcck"), QStringLiteral("换出仓库"), 1, 0),
                      WarehouseEditor(Role::Warehouse, QStringLiteral("edhrck"), QStringLiteral("换入仓库"), 1, 1), kind},
                     TextRow(), PaymentPanel(QStringLiteral("付款账户"), QStringLiteral("fkkm"), false),
                     {TotalLabelEditor(kLabels[0], 1, 0), TotalLabelEditor(kLabels[2], 1, 2)},
                     ShownOnlyWhen({TotalLabelEditor(kLabels[1], 1, 1), TotalLabelEditor(kLabels[3], 1, 3),
                                    TotalLabelEditor(kLabels[4], 1, 4)},
                                   cost)});
    // the outgoing goods leave 换出仓库 at their cost; the incoming ones come into 换入仓库 with a cost
    LineSetDecl out{[] { return ExchangeColumns(true); }, QStringLiteral("JHHHD_ChuKu"), Role::OutWarehouse, true, true,
                    QStringLiteral("Up"), CalcFamily::NoFreight, true, true, false, LineKind::Goods, {}, {}};
    LineSetDecl in{[] { return ExchangeColumns(false); }, QStringLiteral("JHHHD_RuKu"), Role::Warehouse, false, true,
                   QStringLiteral("Down"), CalcFamily::FreightAndCost, false, false, false, LineKind::Goods, {}, {}};
    s.lineSets = {out, in};
    s.paymentEitherSign = true;
    s.numberRequiredOption = false;  // checked without its number
    s.singleWarehouseBothSides = true;
    return s;
  }();
  return decl;
}

void TfrmBillJHHHD::FormShow() {
  TfrmBillAbstract::FormShow();
  ShowPartnerBalance();
}

void TfrmBillJHHHD::NewBill() {
  TfrmBillAbstract::NewBill();
  for (const TotalLabel& t : kLabels)
    if (auto* l = findChild<ThjCaptionLabel*>(QLatin1String(t.name))) l->ClearValue();
}

void TfrmBillJHHHD::btnfkjeClick() {
  if (Roles().payAmount->Value() < 0) {
    ShowInfo(QStringLiteral("提示"), QStringLiteral("收(付)款金额为负时,不能使用多账户"), this);
    return;
  }
  MultiAccountClick(1);
}

void TfrmBillJHHHD::BuildPrintDetail(DataSet& d) {
  BuildTwoGridDetail(*this, d,
                     {QStringLiteral("批号"), QStringLiteral("生产日期"), QStringLiteral("单位"), QStringLiteral("辅助数量"),
                      QStringLiteral("辅助数量1"), QStringLiteral("辅助数量2"), QStringLiteral("数量"), QStringLiteral("单价"),
                      QStringLiteral("金额"), QStringLiteral("折扣"), QStringLiteral("折后单价"), QStringLiteral("折后金额"),
                      QStringLiteral("税率"), QStringLiteral("税金"), QStringLiteral("含税单价"), QStringLiteral("含税金额")},
                     {"ph", "outdate", "unitName", "fzqty", "fzqty1", "fzqty2", "qty", "Price", "Total", "discount",
                      "discountprice", "discounttotal", "tax", "Taxtotal", "TaxPrice", "taxTotalSum"},
                     QStringLiteral("换入"));
}

TfrmBillJHHHD::Totals TfrmBillJHHHD::ExchangeTotals() { return SumTwoGrids(*this, line::TaxTotal); }

void TfrmBillJHHHD::ShowPartnerBalance() {
  if (!findChild<QLabel*>(QStringLiteral("lbhcQty"))) return;
  ShowTwoGridTotals(*this, ExchangeTotals(), kLabels);
  // a positive difference adds to what is owed to the supplier
  TfrmBillAbstract::ShowPartnerBalance();
}

bool TfrmBillJHHHD::CheckBeforePost(bool posting) {
  SelectGrid(0);
  if (!CheckLeavingStock(posting)) return false;
  // the incoming prices against the latest purchase prices: by their own option
  SelectGrid(1);
  bool ok = true;
  if (On(Option::PriceWarning))
    if (const QString sql = PriceDeviationQuery(Lines()); !sql.isEmpty()) {
      DataSet ds;
      dmMain().ExecQuery(sql, ds);
      const QString list = PriceDeviationList(Lines(), ds);
      ok = list.isEmpty() || ConfirmPriceWarning(4, list);
    }
  SelectGrid(0);
  return ok;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(7, TfrmBillJHHHD);

}  // namespace tovrin
