#include "client/bills/form/BillOrderForm.h"

#include <QGroupBox>
#include <QLabel>

#include "client/bills/form/LineColumns.h"
#include "common/Numbers.h"
#include "platform/data/DataSet.h"

namespace tovrin {

namespace bills {
QString OrderFlag(bool isRed, bool isRedWord, int isOver, int state, bool anyDelivered) {
  // a reversed order stays shown as reversed: its completion no longer counts
  if (isRed) return kRedReversedStamp;
  if (isRedWord) return kRedWordStamp;
  if (isOver == 1) return QStringLiteral("已完成");
  if (isOver == 2) return QStringLiteral("强制完成");
  if (isOver == 0 && state == 2) return anyDelivered ? QStringLiteral("已发货") : QStringLiteral("未完成");
  return QString();
}

BillFormDecl OrderDecl(int billType, const QString& title, const HeaderTable& partnerHeader, const QString& payCaption,
                       const QString& deliveredCaption) {
  using namespace PageFeature;
  BillFormDecl s;
  s.billType = billType;
  s.fallbackTitle = title;
  s.features = {ColConfigure, Print, BillSave, BillSaveToDraft, Kmxq};
  s.checkBeforeDraft = false;
  s.dueDateKeptOnNew = true;  // the next order is delivered as the last one
  s.giftLinesTakeUnits = true;
  s.lineRules.refreshCost = false;
  s.lineRules.expiredBatches = false;
  s.accountQueryKey = QStringLiteral("现金银行明细");
  s.header = Join({partnerHeader, {DueDateEditor(QStringLiteral("交货日期"))},
                   PaymentPanel(payCaption, QStringLiteral("现金银行明细"), false)});
  LineSetDecl lines;
  lines.calcFamily = CalcFamily::NoFreight;
  lines.columns = [deliveredCaption] {
    return Join({GoodsColumns(), LineWarehouseColumns(),
                 {Col(QStringLiteral("成本算法"), "costmode", 0, false, 0), Col(QStringLiteral("[%F%]批号"), "ph", 0, false, 0),
                  Col(QStringLiteral("[%DATA%F%]生产日期"), "outdate", 0, false, 0),
                  Col(QStringLiteral("[%NUM%Q%]批次"), "goodspc", 1, false, 0)},
                 UnitQtyColumns(false), PriceTaxColumns(QStringLiteral("税额")), LineTextColumns(), GiftColumns(60),
                 {Col(QStringLiteral("[%NUM%SUM%Q%F%]") + deliveredCaption, "toQty", 1, false, 60),
                  Col(QStringLiteral("[%F%]条码"), "barcode", 1, false, 150),
                  Col(QStringLiteral("[%F%]辅助单位"), "UnitRate", 1, false, 150), FormerOrderColumn(), PartnerCodeColumn()}});
  };
  s.lineSets = {lines};
  s.toolCaptions = {{tool::Post, QStringLiteral("保存")}, {tool::SavePrint, QStringLiteral("保存打印")}};
  // the advance is paid with the order: option 2025 and the payment right
  s.lowerPanel = ShownWhen::ByOption(Option::AdvanceOnOrder).WithModuleRight(right::Payment);
  s.toolRules = {{tool::Accounts, ShownWhen::ByOption(Option::AdvanceOnOrder)}};
  s.advancePanels = ShownWhen::ByOption(Option::AdvanceOnOrder);
  s.hiddenStatusPanels = {0, 1, 2, 3};  // an order adds no payable or receivable
  s.balance = BalanceMode::Advance;
  s.prePost = PrePostCheck::None;
  s.warehouseRequired = Option::OrderWarehouseRequired;
  s.discountCeiling = false;
  return s;
}
}  // namespace bills

void TfrmBillOrder::LoadBill() {
  TfrmBillAbstract::LoadBill();
  if (BillId <= 0 || !cdsx().active() || cdsx().isEmpty()) return;
  auto field = [this](const char* name) {
    Field* f = cdsx().findField(QLatin1String(name));
    return f ? int(StrToIntDef(f->asString(), 0)) : 0;
  };
  bool delivered = false;
  for (int r : Lines().GoodsRows()) delivered = delivered || Lines().Number(bills::line::ReceivedQty, r) > 0;
  const QString flag =
      bills::OrderFlag(field("isred") == 1, field("isredword") == 1, field("isOver"), field("dj_state"), delivered);
  lblFlag()->setText(flag);
  shpFlag()->setVisible(!flag.isEmpty());
}

}  // namespace tovrin
