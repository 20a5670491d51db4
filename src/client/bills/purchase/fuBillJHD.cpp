#include "client/bills/purchase/fuBillJHD.h"

#include "client/bills/form/LineColumns.h"
#include "client/bills/purchase/PurchaseFamily.h"
#include "client/bills/purchase/PurchasePull.h"
#include "client/common/controls/hjCommonCtrls.h"

namespace tovrin {

using namespace bills;
using namespace PageFeature;

TfrmBillJHD::TfrmBillJHD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillJHD"));
  Create();
}

const BillFormDecl& TfrmBillJHD::Decl() const {
  static const BillFormDecl decl = [] {
    BillFormDecl s;
    s.billType = kPurchaseReceipt;
    s.fallbackTitle = QStringLiteral("进货单");
    s.features = {ColConfigure, Print, BillSave, BillSaveToDraft, Refurbish, Kmxq, Jhdd, Other};
    const ShownWhen freight = ShownWhen::ByOption(Option::Freight);
    s.header = Join({SupplierHeader(QStringLiteral("收货仓库"), true), {DueDateEditor(QStringLiteral("付款日期"))},
                     PaymentPanel(QStringLiteral("付款账户"), QStringLiteral("fkkm"), true),
                     ShownOnlyWhen({PickerEditor(Role::FreightPartner, "edyfwldw", QStringLiteral("运费往来单位"), "yfwldw_id",
                                                 "yfwldw_Name", "wldw", 1, 0, true),
                                    PickerEditor(Role::FreightAccount, "edyffkzh", QStringLiteral("运费付款账户"), "yfKm_id",
                                                 "yfKm_Name", "fkkm", 1, 1, true, false),
                                    MoneyEditor(Role::FreightPayment, "edyffkje", QStringLiteral("运费付款金额"), "yfTotal", 1, 2, true),
                                    MultiAccountButton("btnyffkje", 2),
                                    MoneyEditor(Role::FreightTotal, "edyfhj", QStringLiteral("运费合计"), "yfTotalSum", 1, 3, true)},
                                   freight),
                     ShownOnlyWhen({ButtonEditor("btnzdfp", QStringLiteral("自动分配"), 1, 4,
                                                 [](TfrmBillAbstract& f) { f.AllocateFreight(); })},
                                   freight.WhileEditable())});
    LineSetDecl lines;
    lines.columns = [] {
      const int freightWidth = On(Option::Freight) ? 100 : 0;
      return Join({GoodsColumns(), LineWarehouseColumns(), BatchColumns(BatchEntry::Typed, true, false),
                   UnitQtyColumns(true), PriceTaxColumns(QStringLiteral("税金")),
                   {Col(QStringLiteral("[%NUM%SUM%M%]运费"), "yfTotal", 1, true, freightWidth),
                    Col(QStringLiteral("[%NUM%P%Cost%]入库单价"), "costPrice", 1, false, freightWidth),
                    Col(QStringLiteral("[%NUM%SUM%M%Cost%]入库金额"), "costTotal", 1, false, freightWidth)},
                   RetailColumns(), {Col(QStringLiteral("[%NUM%SUM%M%]开票金额"), "kpTotal", 1, false, 0)}, GiftColumns(60),
                   LineTextColumns(), SourceKeyColumns(), OrderWeightColumns()});
    };
    s.lineSets = {lines};
    s.pulls = {PullOfItsOwn(tool::Pull, kPurchaseOrder, PullOrdersIntoReceipt),
               PullOfItsOwn(tool::Refresh, kInquiry, PullInquiryIntoReceipt)};
    s.toolCaptions = {{tool::List, BillTypes().caption(4)}};
    s.discountRateSource = kPurchaseReceipt;
    s.partnerChangeDropsSources = true;
    return s;
  }();
  return decl;
}


TOVRIN_REGISTER_BILL_FORM_OF_TYPE(5, TfrmBillJHD);

}  // namespace tovrin
