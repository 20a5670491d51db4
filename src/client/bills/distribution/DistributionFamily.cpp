#include "client/bills/distribution/DistributionFamily.h"

#include <QSet>

#include "client/bills/form/FormEditors.h"
#include "client/bills/fuBillAbstract.h"
#include "client/bills/stock/StockFamily.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/BillTypes.h"
#include "client/common/core/Rights.h"
#include "client/common/core/duMain.h"
#include "common/SqlText.h"
#include "platform/data/DataSet.h"

namespace tovrin::bills {

namespace {
// The columns this family never shows (kept for the row calculation).
Cols HiddenFor(Cols c, const QSet<QString>& fields) {
  for (LineColumnSpec& col : c)
    if (fields.contains(col.field)) col.width = 0;
  return c;
}
}  // namespace

HeaderTable DistributionHeader(const DistributionHeaderSpec& h) {
  HeaderTable t{PickerEditor(Role::Handler, "edjsr", QStringLiteral("经手人"), "jsr_id", "jsr_Name", "zhiyuan", 0, 0),
                PickerEditor(Role::Department, "edbm", QStringLiteral("部门"), "dep_id", "bm_Name", "bumen", 0, 1)};
  HeaderEditor receiving = WarehouseEditor(Role::Warehouse, h.receivingName, h.receivingCaption, 1, h.receivingFirst ? 0 : 1);
  HeaderEditor shipping = WarehouseEditor(Role::OutWarehouse, h.shippingName, h.shippingCaption, 1, h.receivingFirst ? 1 : 0);
  // in the order they stand, which is the Tab order
  if (h.receivingFirst) t.insert(t.end(), {receiving, shipping});
  else t.insert(t.end(), {shipping, receiving});
  if (h.deliveryDate) {
    HeaderEditor d = DueDateEditor(QStringLiteral("交货日期"));
    d.col = 2;
    t.push_back(d);
  }
  return Join({t, TextRow()});
}

Cols DistributionLineColumns(const QString& doneCaption, bool pickBatch, bool pulledOnly) {
  Cols c = Join({GoodsColumns(), HiddenFor(LineWarehouseColumns(), {"IntoStockCode", "IntoStockname"}),
                 BatchColumns(pickBatch ? BatchEntry::Picked : BatchEntry::Fixed, false, true), UnitQtyColumns(true),
                 HiddenFor(PriceTaxColumns(QStringLiteral("税金")),
                           {"discount", "discountprice", "discounttotal", "tax", "Taxtotal", "TaxPrice", "taxTotalSum"}),
                 RetailColumns(),
                 {Col(QStringLiteral("[%NUM%SUM%M%]开票金额"), "kpTotal", 1, true, 0)}, GiftColumns(0),
                 doneCaption.isEmpty() ? Cols{} : Cols{Col(QStringLiteral("[%NUM%SUM%Q%]") + doneCaption, "toQty", 1, false, 120)},
                 LineTextColumns(),
                 SourceKeyColumns(), {Col(QStringLiteral("[%NUM%SUM%Q%F%]库存数量"), "stockQty", 1, false, 0)}});
  if (pulledOnly)
    for (LineColumnSpec& col : c)
      if (col.field != line::GoodsCode && col.field != line::GoodsName && col.field != line::Comment) col.editable = false;
  return c;
}

BillFormSpec DistributionSpec(int billType, const QString& title, bool drafts, bool pricedLines) {
  using namespace PageFeature;
  BillFormSpec s;
  s.billType = billType;
  s.fallbackTitle = title;
  s.features = {ColConfigure, Print, BillSave, Jhdd};
  if (drafts) s.features.insert(s.features.end(), {BillSaveToDraft, Kmxq});
  s.lineRules.pricesOnPost = pricedLines;
  s.lineRules.pricesOnDraft = pricedLines;
  s.lineRules.refreshCost = false;
  s.lineRules.expiredBatches = pricedLines;
  s.balance = BalanceMode::None;
  s.hiddenStatusPanels = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  s.prePost = PrePostCheck::None;
  s.discountCeiling = false;
  s.headerChecks = {RequireTwoWarehouses};
  return s;
}

QString SameWarehousesFilter(qint64 receiving, qint64 shipping) {
  QString f = QStringLiteral(";ChaKanTaRenDanJu=1;intoStock_id=") + QString::number(receiving);
  if (shipping >= 1) f += QStringLiteral(";ChaKanTaRenDanJu=1;OutStock_id=") + QString::number(shipping);
  return f;
}

PullSpec SameWarehousesPull(int sourceType, bool takeReceiving, bool replace) {
  PullSpec p;
  p.tool = tool::Pull;
  p.sourceType = sourceType;
  p.takes = {TakeHandler(), TakeDepartment()};
  if (takeReceiving) p.takes.push_back(TakeWarehouse());
  p.requiredRole = Role::Warehouse;
  p.filter = [](TfrmBillAbstract& f) {
    return SameWarehousesFilter(KeyOf(f.Roles().warehouse), KeyOf(f.Roles().outWarehouse));
  };
  p.replaceLines = replace;
  return p;
}

bool RequestExecuted(qint64 requestId) {
  DataSet ds;
  dmMain().ExecQuery(QStringLiteral("select * from djlist as a where a.toBaseQty <> 0 and id = ") + SqlNum(requestId), ds);
  return !ds.isEmpty();
}

QString RequestEditRefusal(qint64 requestId) {
  if (RequestExecuted(requestId)) return QStringLiteral("配送申请单已经已经执行,不能再修改");
  if (!HasRight(QString::number(BillTypes().moduleNo(kDistributionRequest)), right::Draft, QStringLiteral("存为草稿")))
    return QStringLiteral("您没有执行该操作的权限!");
  return QString();
}

}  // namespace tovrin::bills
