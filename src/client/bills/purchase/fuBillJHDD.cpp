#include "client/bills/purchase/fuBillJHDD.h"

#include <QGroupBox>
#include <QLabel>

#include "client/bills/form/LineColumns.h"
#include "common/Numbers.h"
#include "platform/data/DataSet.h"

namespace tovrin {

using namespace bills;
using namespace PageFeature;

TfrmBillJHDD::TfrmBillJHDD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillJHDD"));
  Create();
}

const BillFormSpec& TfrmBillJHDD::Spec() const {
  static const BillFormSpec spec = [] {
    BillFormSpec s;
    s.billType = kPurchaseOrder;
    s.fallbackTitle = QStringLiteral("进货订单");
    s.features = {ColConfigure, Print, BillSave, BillSaveToDraft, Kmxq, Jhdd, Pcxq};
    s.checkBeforeDraft = false;
    s.lineRules.refreshCost = false;
    s.lineRules.expiredBatches = false;
    s.accountQueryKey = QStringLiteral("现金银行明细");
    s.header = Join({SupplierHeader(QStringLiteral("收货仓库"), true), {DueDateEditor(QStringLiteral("交货日期"))},
                     PaymentPanel(QStringLiteral("付款账户"), QStringLiteral("现金银行明细"), false)});
    LineSetSpec lines;
    lines.calcFamily = CalcFamily::NoFreight;
    lines.columns = [] {
      return Join({GoodsColumns(), LineWarehouseColumns(),
                   {Col(QStringLiteral("成本算法"), "costmode", 0, false, 0), Col(QStringLiteral("[%F%]批号"), "ph", 0, false, 0),
                    Col(QStringLiteral("[%DATA%F%]生产日期"), "outdate", 0, false, 0),
                    Col(QStringLiteral("[%NUM%Q%]批次"), "goodspc", 1, false, 0)},
                   UnitQtyColumns(false), PriceTaxColumns(QStringLiteral("税额")), LineTextColumns(), GiftColumns(60),
                   {Col(QStringLiteral("[%NUM%SUM%Q%F%]到货数量"), "toQty", 1, false, 60),
                    Col(QStringLiteral("[%F%]条码"), "barcode", 1, false, 150),
                    Col(QStringLiteral("[%F%]辅助单位"), "UnitRate", 1, false, 150), FormerOrderColumn(), PartnerCodeColumn()}});
    };
    s.lineSets = {lines};
    // an inquiry's lines; a sales order's goods ordered without its price, marked with its number
    PullSpec inquiry;
    inquiry.tool = tool::Pull;
    inquiry.sourceType = kInquiry;
    inquiry.takes = {TakePartner(), TakeHandler()};
    PullSpec salesOrder;
    salesOrder.tool = tool::SecondPull;
    salesOrder.sourceType = kSalesOrder;
    salesOrder.partnerRequired = false;
    salesOrder.takes = {TakeHandler(), TakeDepartment(), TakeWarehouse(true)};
    salesOrder.takeDiscount = true;
    salesOrder.hiddenWhenReadOnly = true;
    salesOrder.eachLine = [](TfrmBillAbstract& f, int row, DataSet& head) {
      f.Lines().SetCell(line::Price, row, Value(0));
      f.Lines().SetCell(line::FormerOrder, row, Value(head.fieldByName(QStringLiteral("code")).asString()));
    };
    s.pulls = {inquiry, salesOrder};
    s.toolCaptions = {{tool::Post, QStringLiteral("保存")}, {tool::SavePrint, QStringLiteral("保存打印")}};
    // the advance payment is paid with the order: option 2025 and the payment right
    s.lowerPanel = ShownWhen::ByOption(Option::AdvanceOnOrder).WithModuleRight(right::Payment);
    s.toolRules = {{tool::Accounts, ShownWhen::ByOption(Option::AdvanceOnOrder)}};
    s.advancePanels = ShownWhen::ByOption(Option::AdvanceOnOrder);
    s.hiddenStatusPanels = {0, 1, 2, 3};  // the order adds no payable
    s.balance = BalanceMode::Advance;
    s.prePost = PrePostCheck::None;
    s.warehouseRequired = Option::OrderWarehouseRequired;
    s.discountCeiling = false;
    return s;
  }();
  return spec;
}

void TfrmBillJHDD::LoadBill() {
  TfrmBillAbstract::LoadBill();
  if (BillId <= 0 || !cdsx().active() || cdsx().isEmpty()) return;
  auto field = [this](const char* name) {
    Field* f = cdsx().findField(QLatin1String(name));
    return f ? int(StrToIntDef(f->asString(), 0)) : 0;
  };
  bool received = false;
  for (int r : Lines().GoodsRows()) received = received || Lines().Number(line::ReceivedQty, r) > 0;
  const QString flag = OrderFlag(field("isred") == 1, field("isredword") == 1, field("isOver"), field("dj_state"), received);
  lblFlag()->setText(flag);
  shpFlag()->setVisible(!flag.isEmpty());
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(8, TfrmBillJHDD);

}  // namespace tovrin
