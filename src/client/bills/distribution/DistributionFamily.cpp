#include "client/bills/distribution/DistributionFamily.h"

#include <QSet>

#include "client/bills/form/FormEditors.h"
#include "client/bills/fuBillAbstract.h"
#include "client/bills/stock/StockFamily.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/duMain.h"
#include "common/SqlText.h"
#include "platform/data/DataSet.h"

namespace tovrin::bills {

namespace {
// The columns this family never shows (kept for the row calculation).
Cols HiddenFor(Cols c, const QSet<QString>& fields) {
  for (LineColumnDecl& col : c)
    if (fields.contains(col.field)) col.width = 0;
  return c;
}
}  // namespace

HeaderTable DistributionHeader(const DistributionHeaderDecl& h) {
  HeaderTable t{PickerEditor(Role::Handler, "edjsr", QStringLiteral("经手人"), "jsr_id", "jsr_Name", "zhiyuan", 0, 0),
                PickerEditor(Role::Department, "edbm", QStringLiteral("部门"), "dep_id", "bm_Name", "bumen", 0, 1)};
  HeaderEditor into = WarehouseEditor(Role::Warehouse, h.intoName, h.intoCaption, 1, 0);
  into.add = h.intoAdd;
  HeaderEditor out = WarehouseEditor(Role::OutWarehouse, h.outName, h.outCaption, 1, 1);
  out.add = false;
  out.all = true;
  out.rightsLimited = false;
  t.insert(t.end(), {into, out});
  if (h.deliveryDate) {
    HeaderEditor d = DueDateEditor(QStringLiteral("交货日期"));
    d.col = 2;
    t.push_back(d);
  }
  return Join({t, TextRow()});
}

Cols DistributionLineColumns(const QString& doneCaption, bool pickBatch, bool pulledOnly, bool pricesAtCost) {
  const QString cost = pricesAtCost ? QStringLiteral("Cost%") : QString();
  Cols c = Join({GoodsColumnsWithSourceKeys(), HiddenFor(LineWarehouseColumns(), {"IntoStockCode", "IntoStockname"}),
                 BatchColumns(pickBatch ? BatchEntry::Picked : BatchEntry::Fixed, false, true), UnitQtyColumns(true),
                 {Col(QStringLiteral("[%NUM%P%") + cost + QStringLiteral("]单价"), "Price", 1, true, 100),
                  Col(QStringLiteral("[%NUM%SUM%M%") + cost + QStringLiteral("]金额"), "Total", 1, true, 100),
                  // kept for the row calculation, never shown
                  Col(QStringLiteral("[%D%]折扣"), "discount", 1, true, 0),
                  Col(QStringLiteral("[%NUM%P%F%]折后单价"), "discountprice", 1, true, 0),
                  Col(QStringLiteral("[%NUM%SUM%M%F%]折后金额"), "discounttotal", 1, true, 0),
                  Col(QStringLiteral("[%NUM%T%F%]税率"), "tax", 1, true, 0),
                  Col(QStringLiteral("[%NUM%SUM%M%F%]税金"), "Taxtotal", 1, false, 0),
                  Col(QStringLiteral("[%NUM%P%F%]含税单价"), "TaxPrice", 1, true, 0),
                  Col(QStringLiteral("[%NUM%SUM%M%F%]含税金额"), "taxTotalSum", 1, true, 0)},
                 RetailColumns(),
                 {Col(QStringLiteral("[%NUM%SUM%M%]开票金额"), "kpTotal", 1, true, 0)}, GiftColumns(0),
                 doneCaption.isEmpty() ? Cols{} : Cols{Col(QStringLiteral("[%NUM%SUM%Q%]") + doneCaption, "toQty", 1, false, 120)},
                 LineTextColumns(), BarcodeColumns(),
                 {Col(QStringLiteral("[%NUM%SUM%Q%F%]库存数量"), "stockQty", 1, false, 0)}});
  if (pulledOnly)
    for (LineColumnDecl& col : c)
      if (col.field != line::GoodsCode && col.field != line::GoodsName && col.field != line::Comment) col.editable = false;
  return c;
}

BillFormDecl DistributionDecl(int billType, const QString& title, bool drafts, bool pricedLines) {
  using namespace PageFeature;
  BillFormDecl s;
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
  s.outWarehouseRequired = true;
  s.priceKey = true;
  return s;
}

QString SameWarehousesFilter(const QString& firstKey, qint64 first, const QString& secondKey, qint64 second) {
  QString f = QStringLiteral(";ChaKanTaRenDanJu=1;") + firstKey + QStringLiteral("=") + QString::number(first);
  if (second >= 1) f += QStringLiteral(";ChaKanTaRenDanJu=1;") + secondKey + QStringLiteral("=") + QString::number(second);
  return f;
}

PullDecl RequestPull() {
  PullDecl p;
  p.tool = tool::Pull;
  p.sourceType = kDistributionRequest;
  // the request's requesting warehouse becomes the note's receiving one
  p.takes = {TakeHandler(), TakeDepartment(), {Role::OutWarehouse, line::StockId, QStringLiteral("IntoStock_Name")}};
  p.requiredRole = Role::OutWarehouse;
  p.filter = [](TfrmBillAbstract& f) {
    return SameWarehousesFilter(QStringLiteral("intoStock_id"), KeyOf(f.Roles().outWarehouse), QStringLiteral("OutStock_id"),
                                KeyOf(f.Roles().warehouse));
  };
  return p;
}

PullDecl NotePull() {
  PullDecl p;
  p.tool = tool::Pull;
  p.sourceType = kDistributionNote;
  p.takes = {TakeHandler(), TakeDepartment()};
  p.requiredRole = Role::Warehouse;
  p.filter = [](TfrmBillAbstract& f) {
    return SameWarehousesFilter(QStringLiteral("OutStock_id"), KeyOf(f.Roles().warehouse), QStringLiteral("intoStock_id"),
                                KeyOf(f.Roles().outWarehouse));
  };
  p.replaceLines = true;
  return p;
}

bool RequestExecuted(qint64 requestId) {
  DataSet ds;
  dmMain().ExecQuery(QStringLiteral("select * from djlist as a where a.toBaseQty <> 0 and id = ") + SqlNum(requestId), ds);
  return !ds.isEmpty();
}

QString RequestEditRefusal(qint64 requestId) {
  if (RequestExecuted(requestId)) return QStringLiteral("配送申请单已经已经执行,不能再修改");
  return QString();
}

}  // namespace tovrin::bills
