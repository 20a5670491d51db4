#include "client/bills/stock/StockFamily.h"

#include <algorithm>

#include "client/bills/BillChecks.h"
#include "client/bills/form/FormEditors.h"
#include "client/bills/fuBillAbstract.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/CoreHelpers.h"
#include "client/common/core/SysSettings.h"
#include "client/common/pages/PageRules.h"

namespace tovrin::bills {

namespace {
const QString kAccountEditor = QStringLiteral("edkjkm");

ThjLabeledButtonEdit* AccountEditor(TfrmBillAbstract& f) { return f.findChild<ThjLabeledButtonEdit*>(kAccountEditor); }

[[noreturn]] void Refuse(const QString& message, const QString& editor) { throw CheckFailure(message, editor); }
QString RequiredText(const ThjLabeledButtonEdit* e) {
  return QStringLiteral("[") + e->Caption() + QStringLiteral("]不能为空，请重新输入");
}
}  // namespace

HeaderTable StockHeader(const StockHeaderDecl& h) {
  HeaderTable t;
  int col = 0;
  if (!h.partnerCaption.isEmpty())
    t.push_back(PickerEditor(Role::Partner, "eddw", h.partnerCaption, "wldw_id", "wldw_Name", "wldw", 0, col++));
  t.push_back(PickerEditor(Role::Handler, "edjsr", QStringLiteral("经手人"), "jsr_id", "jsr_Name", "zhiyuan", 0, col++));
  t.push_back(PickerEditor(Role::Department, "edbm", QStringLiteral("部门"), "dep_id", "bm_Name", "bumen", 0, col++));
  if (!h.accountKind.isEmpty()) {
    HeaderEditor a = PickerEditor(Role::None, "edkjkm", QStringLiteral("会计科目"), "sfkKm_id", "sfkKm_Name", "", 0, col++,
                                  false, false);
    a.picker = h.accountKind;
    t.push_back(a);
  }
  col = 0;
  if (!h.outCaption.isEmpty()) t.push_back(WarehouseEditor(Role::OutWarehouse, h.outName, h.outCaption, 1, col++));
  t.push_back(WarehouseEditor(Role::Warehouse, h.warehouseName, h.warehouseCaption, 1, col++));
  return Join({t, TextRow()});
}

Cols StockLineColumns(const StockLineDecl& l, const QString& side) {
  const int stockWidth = Sys().RightFlag(right::GoodsDistribution) ? 80 : 0;
  const QString cost = l.costTags ? QStringLiteral("Cost%") : QString();
  const Cols prices = {Col(QStringLiteral("[%NUM%P%") + cost + QStringLiteral("]单价"), "Price", 1, l.priceEditable, 100),
                       Col(QStringLiteral("[%NUM%SUM%M%") + cost + QStringLiteral("]金额"), "Total", 1, l.priceEditable, 100)};
  const Cols sourceKeys = {Col(QStringLiteral("[%NUM%M%]s_id"), "s_id", 1, false, 0),
                           Col(QStringLiteral("[%NUM%M%]s_orderid"), "s_orderid", 1, false, 0)};
  Cols goods = GoodsColumns(side);
  if (l.sourceKeysAfterName) {
    const auto name = std::find_if(goods.begin(), goods.end(), [](const LineColumnDecl& c) { return c.field == QLatin1String("fullname"); });
    goods.insert(name == goods.end() ? name : name + 1, sourceKeys.begin(), sourceKeys.end());
  }
  // a batch leaving the stock is chosen by a double click on its cell, never typed
  Cols batch = BatchColumns(l.batch, l.datesEditable, l.costPrice);
  if (l.batch == BatchEntry::Picked)
    for (LineColumnDecl& c : batch)
      if (c.field == QLatin1String("ph")) {
        c.caption = QStringLiteral("[%F%]批号");
        c.editable = false;
      }
  return Join({goods, l.lineWarehouse ? LineWarehouseColumns() : Cols{}, batch, UnitQtyColumns(true),
               l.prices ? prices : Cols{}, RetailColumns(), l.gifts ? GiftColumns(l.giftWidth) : Cols{}, LineTextColumns(),
               {Col(QStringLiteral("[%F%]条码"), "barcode", 1, false, 150),
                Col(QStringLiteral("[%F%]辅助单位"), "UnitRate", 1, false, 100)},
               l.sourceKeysAfterName ? Cols{} : sourceKeys,
               l.stockColumn ? Cols{Col(QStringLiteral("[%NUM%SUM%Q%F%]库存数量"), "stockQty", 1, false, stockWidth)}
                             : Cols{}});
}

Cols WithoutColumns(Cols columns, std::initializer_list<const char*> fields) {
  for (const char* f : fields)
    columns.erase(std::remove_if(columns.begin(), columns.end(),
                                 [f](const LineColumnDecl& c) { return c.field == QLatin1String(f); }),
                  columns.end());
  return columns;
}

BillFormDecl StockDecl(int billType, const QString& title, const StockLineDecl& lines, CalcFamily family,
                       const QString& queryType) {
  using namespace PageFeature;
  BillFormDecl s;
  s.billType = billType;
  s.fallbackTitle = title;
  s.features = {ColConfigure, Print, BillSave, BillSaveToDraft, Kmxq};
  s.checkBeforeDraft = false;  // the draft takes no cost completion
  s.lineRules.pricesOnPost = false;
  s.lineRules.refreshCost = false;
  s.totalColumn = line::Total;
  s.balance = BalanceMode::None;
  s.hiddenStatusPanels = {0, 1, 2, 3};
  s.prePost = PrePostCheck::CostsOnly;
  s.discountCeiling = false;
  s.editingNeedsPriceRight = false;  // only the price-change transfer and the assembly ask it
  s.barcodeEntry = false;            // only the other receipt and issue take scanned codes
  LineSetDecl set;
  set.columns = [lines] { return StockLineColumns(lines); };
  set.queryType = queryType;
  set.calcFamily = family;
  set.batchOnAdd = lines.batch == BatchEntry::Picked;
  set.pickBatch = lines.batch == BatchEntry::Picked;
  set.auxQtyOnDoubleClick = false;  // the quantity page opens from inside the quantity editor
  // a price typed by hand may be chosen from inside its editor; a double click
  // on a price cell opens nothing (a cost is never chosen)
  set.choosePrice = lines.priceEditable;
  set.priceCellDoubleClick = false;
  s.lineSets = {set};
  return s;
}

void RequireAccount(TfrmBillAbstract& form) {
  ThjLabeledButtonEdit* a = AccountEditor(form);
  if (a && KeyOf(a) <= 0) Refuse(RequiredText(a), a->objectName());
}

void RequireTwoWarehouses(TfrmBillAbstract& form) {
  ThjLabeledButtonEdit* out = form.Roles().outWarehouse;
  ThjLabeledButtonEdit* in = form.Roles().warehouse;
  if (!out || !in) return;
  if (KeyOf(out) <= 0) Refuse(RequiredText(out), out->objectName());
  if (KeyOf(in) <= 0) Refuse(RequiredText(in), in->objectName());
  if (KeyOf(out) == KeyOf(in)) Refuse(QStringLiteral("发货仓库和收货仓库不能为同一仓库，请重新输入"), in->objectName());
}

BillFormDecl TransferDecl(int billType, const QString& title, const StockLineDecl& lines, CalcFamily family,
                          const QString& queryType, const QString& inCaption, const QString& outCaption) {
  BillFormDecl s = StockDecl(billType, title, lines, family, queryType);
  s.header = StockHeader({inCaption, outCaption});
  s.lineSets[0].warehouse = Role::OutWarehouse;
  s.lineSets[0].recalcOnWarehouse = true;
  s.prePost = PrePostCheck::None;
  // both warehouses are asked for before any line
  s.beforeLineChecks = {RequireTwoWarehouses};
  return s;
}

BillFormDecl WarehouseDocumentDecl(int billType, const QString& title, const QString& caption, int sourceType) {
  StockLineDecl lines;
  lines.batch = BatchEntry::Typed;
  lines.datesEditable = true;
  lines.costPrice = false;
  lines.prices = false;
  lines.gifts = true;
  lines.giftWidth = 0;  // gift lines come only from pulled documents; the mark stays hidden
  BillFormDecl s = StockDecl(billType, title, lines, CalcFamily::Priced);
  // quantities, batch number and production date only
  s.lineSets[0].columns = [lines] { return WithoutColumns(StockLineColumns(lines), {"yxqdate", "fdwqty"}); };
  s.lineSets[0].qtyDefault = false;  // a line keeps the quantity typed or pulled
  s.header = StockHeader({caption});
  s.features.push_back(PageFeature::Jhdd);
  s.pulls = {WarehousePull(sourceType)};
  s.prePost = PrePostCheck::None;
  s.lineRules.expiredBatches = false;
  s.totalColumn.clear();
  return s;
}

PullDecl WarehousePull(int sourceType) {
  PullDecl p;
  p.tool = tool::Pull;
  p.sourceType = sourceType;
  p.takes = {TakeHandler(), TakeDepartment(), TakeWarehouse(true)};
  p.partnerRequired = false;
  p.calcField = QStringLiteral("yftotal");
  return p;
}

void ProposeAccount(TfrmBillAbstract& form, const QString& interfaceName) {
  ThjLabeledButtonEdit* a = AccountEditor(form);
  if (!a) return;
  qint64 id = 0;
  QString name;
  try {
    if (GetInterfaceAccount(interfaceName, id, name) && id > 0) a->SetRecord(QString::number(id), QString(), name);
  } catch (const Error&) {
    // no usable account: the editor stays empty
  }
}

}  // namespace tovrin::bills
