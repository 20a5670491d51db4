// Statistics of the cost adjustments and the assemblies per goods, the
// other receipts against the other issues per partner, and the stock of the
// warehouse documents (its detail and its distribution over a saved
// warehouse group), declared on the report framework.
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/queries/SelectionGroups.h"
#include "client/queries/TfrmQLedger.h"
#include "client/queries/TfrmSelectItems.h"
#include "client/queries/stock/StockPages.h"

namespace tovrin::queries {

namespace {

constexpr int kCostAdjustment = 14, kAssembly = 9, kOtherReceipt = 11, kOtherIssue = 10, kWarehouseReceipt = 56,
              kWarehouseIssue = 57, kWarehouseTransfer = 58;
constexpr int kWarehouseGroupKind = 9;  // baseKuCunChaXun.mokuaileixing of the warehouse distribution

std::vector<PickerDecl> HandlerStockDepartment(const QString& suffix) {
  return {{"edzy" + suffix, "职员全名", Dim::Employee, {}, "lbzy", "职员全名："},
          {"edck" + suffix, "仓库全名", Dim::Warehouse, {}, "lbck", "仓库全名："},
          {"edbm" + suffix, "部门全名", Dim::Department, {}, "lbbm", "部门全名："}};
}

// The strip of the two statistics pages' ledgers.
const std::vector<std::pair<QString, QString>> kAdjustmentLedgerLabels = {
    {"lbDate", "查询时间："}, {"lbsp", "商品全名："}, {"lbzy", "职员全名："}, {"lbck", "仓库全名："}, {"lbbm", "部门："}};

// The lines of a document: its hidden keys, date and number, then the goods.
std::vector<LedgerItem> DocumentLines(std::vector<LedgerItem> rest) {
  std::vector<LedgerItem> g = {{ColumnSet::None, {"isred", "isred", 0}, 0}, {ColumnSet::None, {"id", "id", 0}, 0},
                               {ColumnSet::None, {"djType", "djType", 0}, 0}, {ColumnSet::None, {"日期", "date", 100}, 0},
                               {ColumnSet::None, {"编号", "code", 140}, 0}};
  g.insert(g.end(), rest.begin(), rest.end());
  return g;
}

LedgerDecl Ledger(const char* title, const char* proc, std::vector<LedgerItem> grid) {
  LedgerDecl l;
  l.title = QString::fromUtf8(title);
  l.features = kLedgerFeatures;
  l.proc = QString::fromLatin1(proc);
  l.grid = std::move(grid);
  l.warehouseCaption = QStringLiteral("仓库全名：");
  l.labels = kAdjustmentLedgerLabels;
  l.derivePrices = false;  // the server's prices stay
  return l;
}

// A goods statistics page of one stock document type.
StatsDecl GoodsPage(const char* title, int module, const char* proc, int type, const QString& suffix, int height) {
  StatsDecl s;
  s.title = QString::fromUtf8(title);
  s.module = module;
  s.features = kStatsFeatures;
  s.proc = QString::fromLatin1(proc);
  s.dim = Dim::Goods;
  s.filter.pageCaption = s.title;
  s.filter.size = QSize(355, height);
  s.filter.pickers = HandlerStockDepartment(suffix);
  s.filter.fixedDocList = QStringLiteral(" (%1,0) ").arg(type);
  // a class's list sends its class after the list token
  s.listTagAppended = true;
  return s;
}

const std::vector<ColumnDecl> kInOut = {{"[%SUM%Q%]入库数量", "Qty"},        {"[%F%]入库辅助数量", "fzqty"},
                                        {"[%P%Cost%]入库单价", "price"},     {"[%SUM%M%Cost%]入库金额", "total"},
                                        {"[%SUM%Q%]出库数量", "Qty_"},       {"[%F%]出库辅助数量", "fzqty_"},
                                        {"[%P%Cost%]出库单价", "price_"},    {"[%SUM%M%Cost%]出库金额", "total_"}};

std::vector<LedgerItem> Items(const std::vector<ColumnDecl>& columns) {
  std::vector<LedgerItem> items;
  for (const ColumnDecl& c : columns) items.push_back({ColumnSet::None, c, 1});
  return items;
}
std::vector<LedgerItem> Join(std::vector<LedgerItem> a, const std::vector<LedgerItem>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

const std::vector<const StatsDecl*>& AdjustmentAndAssemblyPages() {
  static const LedgerDecl costLedger = Ledger(
      "成本调价单明细账本", "PX_Get_CBTJDTJMX",
      DocumentLines(Join({{ColumnSet::Goods, {}, 1}, {ColumnSet::Warehouse, {}, 1}},
                         Items({{"[%F%]辅助数量", "fzqty"}, {"[%SUM%Q%]数量", "Qty"}, {"[%P%Cost%]原单价", "price"},
                                {"[%P%Cost%]新单价", "discountprice"}, {"[%F%]摘要", "summery"}}))));
  static const LedgerDecl assemblyLedger = [] {
    LedgerDecl l = Ledger(
        "商品拆装单明细账本", "PX_Get_SPCZDTJMX",
        // both warehouses as the transfer ledgers show them: the codes follow the warehouse field right
        DocumentLines(Join({{ColumnSet::Goods, {}, 1}, {ColumnSet::WarehouseSide, {"入库", "rk_"}, 1},
                            {ColumnSet::WarehouseSide, {"出库", "ck_"}, 1}},
                           Join(Items(kInOut), Items({{"[%F%]摘要", "summery"}})))));
    l.load = kProgressKeepingRows;
    return l;
  }();
  static const StatsDecl cost = [] {
    StatsDecl s = GoodsPage("成本调价单统计", 30051407, "PX_Get_CBTJDTJ", kCostAdjustment, QStringLiteral("1"), 340);
    s.dimPrefix = QStringLiteral(";sptype=0");
    s.treeSuffix = QStringLiteral(";sptype=0;TreeView=1");
    s.comboItems = {QStringLiteral("全部显示"), QStringLiteral("数量大于0"), QStringLiteral("数量等于0")};
    // the tags as the page has them: the average after the adjustment in
    // the money format, the amount after it in the price format without a sum
    s.columns = {{"[]辅助调价数量", "fzqty", 70},           {"[%SUM%Q%]调价数量", "Qty", 70},
                 {"[%P%Cost%]调价前均价", "price", 70},     {"[%SUM%M%Cost%]调价前金额", "total", 70},
                 {"[%M%Cost%]调价后均价", "price_", 70},    {"[%P%Cost%]调价后金额", "total_", 70},
                 {"[%SUM%M%Cost%]调价差额", "ce", 70}};
    s.load = kQuietKeepingRows;
    s.order = ReportOrder::QueryFirst;
    s.ledger = &costLedger;
    return s;
  }();
  static const StatsDecl assembly = [] {
    StatsDecl s = GoodsPage("商品拆装单统计", 30051408, "PX_Get_SPCZDTJ", kAssembly, QStringLiteral("2"), 343);
    s.columns = kInOut;
    s.order = ReportOrder::QueryFirst;
    s.ledger = &assemblyLedger;
    return s;
  }();
  static const std::vector<const StatsDecl*> all = {&cost, &assembly};
  return all;
}

const StatsDecl& OtherDifferencePage() {
  static const LedgerDecl detail = [] {
    LedgerDecl l = Ledger("其它出入库明细表", "PX_Get_QTCRKMXB",
                          DocumentLines({{ColumnSet::None, {"摘要", "summery", 100}, 0},
                                         {ColumnSet::Goods, {}, 1},
                                         {ColumnSet::Warehouse, {}, 1},
                                         {ColumnSet::Partner, {}, 1},
                                         {ColumnSet::None, {"[%SUM%Q%]入库数量", "rkQty"}, 1},
                                         {ColumnSet::None, {"[%SUM%Q%]出库数量", "ckQty"}, 1}}));
    l.warehouseCaption = QStringLiteral("仓    库：");
    l.labels.clear();  // the standard strip: date, partner, employee, warehouse, goods, department
    return l;
  }();
  static const StatsDecl d = [] {
    StatsDecl s;
    s.title = QStringLiteral("其它出入库差异表");
    s.module = 300511;
    s.features = kStatsFeatures;
    s.proc = QStringLiteral("PX_Get_QTCRKCYB");
    s.dim = Dim::Partner;
    s.quickFindCaption = QStringLiteral("快速查找往来单位(Tab)");
    s.columns = {{"[%SUM%Q%]其它入库数量", "rkQty"}, {"[%SUM%Q%]其它出库数量", "ckQty"}, {"[%SUM%Q%]差异数量", "cyqty"}};
    s.filter.pageCaption = s.title;
    s.filter.size = QSize(321, 364);
    s.filter.pickers = GoodsFirstPickers(QStringLiteral("0"));
    s.filter.fixedDocList = QStringLiteral(" (%1,%2,0) ").arg(kOtherReceipt).arg(kOtherIssue);
    s.filter.keepDates = KeepDatesBox::HiddenShared;
    s.load = kQuietKeepingRows;
    s.order = ReportOrder::QueryFirst;
    s.ledger = &detail;
    return s;
  }();
  return d;
}


// ---------------------------------------------------------------- the warehouse documents' stock

namespace {

QString WarehouseDocumentTypes() {
  return QStringLiteral("(0,%1,%2,%3)").arg(kWarehouseReceipt).arg(kWarehouseIssue).arg(kWarehouseTransfer);
}

// 查询条件 of the warehouse detail: a warehouse, a goods and the dates.
const FilterDecl& WarehouseDetailFilter() {
  static const FilterDecl f = [] {
    FilterDecl d;
    d.pageCaption = QStringLiteral("仓库明细表");
    d.size = QSize(355, 300);
    d.pickers = {{QStringLiteral("edck0"), QStringLiteral("仓库全名"), Dim::Warehouse},
                 {QStringLiteral("edsp0"), QStringLiteral("商品全名"), Dim::Goods}};
    d.fixedDocList = WarehouseDocumentTypes();
    return d;
  }();
  return f;
}

// The kept list and the labels of the dialog's warehouse, goods and dates.
void WarehouseDetailConditions(TfrmQLedger& ledger, const FilterResult& r) {
  const qint64 goods = r.keys[int(Dim::Goods)].toLongLong(), warehouse = r.keys[int(Dim::Warehouse)].toLongLong();
  ParamList base = StockLedgerBase({}, goods, warehouse, ledger.GetOperatorId());
  base.setValue(QStringLiteral("djStr"), WarehouseDocumentTypes());
  base.setValue(QStringLiteral("BeginDate"), r.begin);
  base.setValue(QStringLiteral("EndDate"), r.end);
  ledger.SetBase(base);
  ledger.SetLabelText(QStringLiteral("lbsp"), goods > 0 ? r.names[int(Dim::Goods)] : Info(Dim::Goods).allText);
  ledger.SetLabelText(QStringLiteral("lbck"), warehouse > 0 ? r.names[int(Dim::Warehouse)] : Info(Dim::Warehouse).allText);
}

}  // namespace

const LedgerDecl& WarehouseDetail() {
  static const LedgerDecl d = [] {
    LedgerDecl l;
    l.title = QStringLiteral("仓库明细表");
    l.features = FeaturesFromHalves(0x0602080f, 0);
    l.proc = QStringLiteral("PX_Get_KCMXB");
    l.load = kQuietKeepingRows;
    l.grid = {{ColumnSet::None, {"isred", "isred", 0}, 0},          {ColumnSet::None, {"djType", "djType", 0}, 0},
              {ColumnSet::None, {"id", "id", 0}, 0},                {ColumnSet::None, {"单据编号", "code", 140}, 0},
              {ColumnSet::None, {"制单日期", "date", 100}, 1},      {ColumnSet::None, {"单据类型", "dj_Caption", 100}, 1},
              {ColumnSet::None, {"[%F%]制单人", "rec_name", 100}, 1}, {ColumnSet::Goods, {}, 1},
              {ColumnSet::None, {"[%SUM%Q%]入库数量", "rkqty", 100}, 1}, {ColumnSet::None, {"[%SUM%Q%]出库数量", "ckqty", 100}, 1},
              {ColumnSet::None, {"[%Q%]库存余量", "qty", 100}, 1},   {ColumnSet::None, {"摘要", "summery", 100}, 1},
              {ColumnSet::None, {"[%F%]附加说明", "comment", 100}, 1}};
    l.warehouseCaption = QStringLiteral("仓    库：");
    l.labels = {{"lbDate", "查询时间："}, {"lbsp", "商    品："}, {"lbck", "仓    库："}};
    // its own dialog: the warehouse, the goods and the dates
    l.dialog = &WarehouseDetailFilter();
    l.conditions = WarehouseDetailConditions;
    l.derivePrices = false;
    l.docList = WarehouseDocumentTypes();
    // the quantity before the dates, then each line's receipt in and issue out
    l.balance.openingKeys = {QStringLiteral("swckqty")};
    l.balance.qtyFields = {QStringLiteral("rkqty")};
    l.balance.outQtyFields = {QStringLiteral("ckqty")};
    l.balance.receiptOrIssue = true;
    l.balance.stockQty = QStringLiteral("qty");
    l.balance.stockTotal.clear();
    return l;
  }();
  return d;
}

TfrmQLedger* OpenWarehouseDetail(qint64 goodsId, const QString& goodsText, std::optional<std::pair<qint64, QString>> warehouse,
                                 const QString& openedFrom) {
  auto* ledger = new TfrmQLedger(WarehouseDetail());
  ledger->SetOpenedFrom(openedFrom);
  TfrmSelectItems* dialog = ledger->ConditionsDialog();
  dialog->Picker(Dim::Goods)->SetKeyText(QString::number(goodsId));
  dialog->Picker(Dim::Goods)->SetDisplayText(goodsText);
  if (warehouse) {
    dialog->Picker(Dim::Warehouse)->SetKeyText(QString::number(warehouse->first));
    dialog->Picker(Dim::Warehouse)->SetDisplayText(warehouse->second);
  }
  if (!ledger->RunQuery(true)) {
    delete ledger;
    return nullptr;
  }
  TfrmQPage::ShowAsPage(ledger, ledger->PageTitle());
  return ledger;
}

const StatsDecl& WarehouseDistributionPage() {
  static const GroupDecl group = [] {
    GroupDecl g{kWarehouseGroupKind, QStringLiteral("仓库选择组"), Dim::Warehouse};
    g.quantityOnly = true;
    g.addGroupCaption = QStringLiteral("新增");
    g.deleteGroupCaption = QStringLiteral("删除");
    g.size = QSize(477, 414);
    g.goodsPicker = true;  // the dialog of the page: the group, its warehouses and a goods
    g.memberSuffix.clear();
    g.bandsWithItsDialog = true;
    return g;
  }();
  static const StatsDecl d = [] {
    StatsDecl s;
    s.title = QStringLiteral("仓库分布表");
    s.module = 301504;
    s.features = kStatsFeatures;
    s.proc = QStringLiteral("PX_Get_CKFBB");
    s.load = kQuietKeepingRows;
    s.dim = Dim::Goods;
    s.dimPrefix = QStringLiteral(";sptype=0");
    s.treeSuffix = QStringLiteral(";sptype=0;TreeView=1");
    s.comboItems = {QStringLiteral("全部显示"), QStringLiteral("数量大于0"), QStringLiteral("数量等于0")};
    s.filter.noDates = true;  // the stock at present
    s.pageConditions = true;  // no filter dialog: the group dialog asks the goods
    s.group = &group;
    s.order = ReportOrder::QueryFirst;
    // a goods row opens its warehouse detail, the warehouse left to choose there
    s.openMember = [](qint64 id, const QString& name) {
      OpenWarehouseDetail(id, name, std::nullopt, QString::number(301504));
    };
    return s;
  }();
  return d;
}

namespace {
const bool kRegistered = [] {
  for (const StatsDecl* s : AdjustmentAndAssemblyPages()) AddStatsPage(*s);
  AddStatsPage(OtherDifferencePage());
  AddStatsPage(WarehouseDistributionPage());
  // the warehouse detail of its own menu entry asks for its warehouse, goods and dates first
  RegisterReport(kWarehouseDetailModule, WarehouseDetail().title, ReportOrder::QueryFirst,
                 [] { return new TfrmQLedger(WarehouseDetail()); },
                 [](QWidget* p) { return static_cast<TfrmQLedger*>(p)->RunQuery(true); });
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
