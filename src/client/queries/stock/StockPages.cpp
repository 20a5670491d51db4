#include "client/queries/stock/StockPages.h"

#include <algorithm>
#include <iterator>

#include "client/queries/TfrmQLedger.h"
#include "common/SqlText.h"

namespace tovrin::queries {

namespace {
QString Op(const QString& operatorId) { return QStringLiteral(";czy_id=") + operatorId; }
const QString kNoControl = QStringLiteral("不控制");
}  // namespace

ParamList StockPageParams(const StockPageDecl& page, const StockStatusQuery& q, const QString& operatorId) {
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), page.queryType);
  const QString rights =
      page.rightsToken ? QStringLiteral(";kongzhiquanxian=") + (q.noWarehouseRights ? kNoControl : QString()) : QString();
  const QString stopped = page.stoppedBox && !q.includeStopped ? QStringLiteral(";isstop=0") : QString();
  const QString ck = Op(operatorId) + QStringLiteral(";id=") + escapeValue(q.warehouseKey) + QStringLiteral(";issub=1") + rights;
  if (q.fromDialog) {
    // the virtual stock's dialog gives its warehouse the standard fragment, ";Other=1" after it
    const QString dialogCk = page.warehouseInFilter ? Op(operatorId) + QStringLiteral(";id=") + escapeValue(q.warehouseKey) +
                                                          QStringLiteral(";issub=1;Other=1") + rights
                                                    : ck;
    bool ok = false;
    const qint64 goods = q.goodsKey.toLongLong(&ok);
    Navigation nav = q.nav;
    nav.allFilter.clear();
    const QString part = ok && goods >= 1 ? QStringLiteral(";id=%1;issub=1").arg(goods) : NavigationFragment(nav);
    p.setValue(QStringLiteral("ckStr"), dialogCk);
    p.setValue(QStringLiteral("goodsStr"), QStringLiteral(";sptype=0") + Op(operatorId) + part + stopped);
  } else {
    p.setValue(QStringLiteral("goodsStr"), QStringLiteral(";sptype=0") + Op(operatorId) + NavigationFragment(q.nav) + stopped);
    p.setValue(QStringLiteral("ckStr"), ck);
  }
  p.setValue(QStringLiteral("filter"), QStringLiteral(";qty=%1").arg(q.qtyIndex) +
                                           (page.warehouseInFilter ? QStringLiteral(";ckid=") + escapeValue(q.warehouseKey)
                                                                   : QStringLiteral(";ckj=%1").arg(q.priceCode)));
  for (const char* key : {"wldwStr", "zyStr", "bmStr", "kmStr"}) p.setValue(QLatin1String(key), Op(operatorId));
  return p;
}

ParamList StockTreeParams(const QString& operatorId) {
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), QStringLiteral("SP"));
  for (const char* key : {"wldwStr", "zyStr", "ckStr", "bmStr", "kmStr"}) p.setValue(QLatin1String(key), Op(operatorId));
  p.setValue(QStringLiteral("GoodsStr"), Op(operatorId) + QStringLiteral(";sptype=0;TreeView=1"));
  return p;
}

namespace {

// The stock-status tab of the filter dialog: a warehouse and a goods, no dates.
FilterDecl WarehouseGoodsFilter(const QString& caption, const QString& suffix, QSize size) {
  FilterDecl f;
  f.pageCaption = caption;
  f.size = size;
  f.pickers = {{QStringLiteral("edck") + suffix, QStringLiteral("仓库全名"), Dim::Warehouse},
               {QStringLiteral("edsp") + suffix, QStringLiteral("商品全名"), Dim::Goods}};
  f.fixedDocList = QStringLiteral("(0)");
  f.noDates = true;
  return f;
}

}  // namespace

const StockPageDecl& StockStatusPage() {
  static const StockPageDecl d = [] {
    StockPageDecl s;
    s.title = QStringLiteral("库存状况表");
    s.module = kStockStatusModule;
    s.features = kStockStatusFeatures;
    s.proc = QStringLiteral("PX_Get_KCZKB");
    s.load = kQuietEmptied;
    s.exit = ExitRule::FocusedRow;
    s.queryType = QStringLiteral("KCZKB");
    s.stripHeight = 25;
    s.columns = {{"[%F%P%Cost%]最近进价", "latestBuyPrice", 100}, {"[]辅助数量", "fzqty", 80},
                 {"[%F%]辅助数量1", "fzqty1", 80},                {"[%F%]辅助数量2", "fzqty2", 80},
                 {"[%SUM%Q%]库存数量", "stockqty", 80},           {"[%P%Cost%]成本单价", "stockPrice", 100},
                 {"[%SUM%M%Cost%]库存金额", "stockTotal", 100},   {"[%P%F%Cost%]参考单价", "lsPrice", 100},
                 {"[%SUM%F%M%Cost%]参考金额", "lstotal", 100},    {"[%SUM%F%M%Cost%]差额", "total_", 100},
                 {"[%SUM%M%]副单位数量", "fdwqty", 120, kOptionSecondUnit}};
    s.filter = WarehouseGoodsFilter(s.title, QStringLiteral("1"), QSize(355, 218));
    s.filter.focusPicker = QStringLiteral("edsp1");  // the goods first
    s.stoppedBox = s.referencePrice = s.rightsToken = s.secondUnitLedger = true;
    s.batchTools = s.batchListChooser = true;
    return s;
  }();
  return d;
}

const StockPageDecl& BookDifferencePage() {
  static const StockPageDecl d = [] {
    StockPageDecl s;
    s.title = QStringLiteral("仓库账面差异表");
    s.module = 301503;
    s.features = kStockStatusFeatures;
    s.proc = QStringLiteral("PX_Get_CKZMCYB");
    s.load = kQuietKeepingRows;
    s.columns = {{"[%SUM%Q%]账面库存数量", "zmstockqty", 80},
                 {"[%SUM%Q%]仓库库存数量", "ckstockqty", 80},
                 {"[%SUM%Q%]差异数量", "qty", 80},
                 {"[%F%]辅助差异数量", "fzqty", 80}};
    s.filter = WarehouseGoodsFilter(s.title, QStringLiteral("1"), QSize(355, 218));
    s.noDialog = true;
    s.warehouseBatches = true;
    s.goodsDistribution = false;
    s.order = ReportOrder::QueryFirst;
    s.printRight = QStringLiteral("01");
    s.ledgerTool = QStringLiteral("btnQuery");
    s.ledgerCaption = QStringLiteral("账面明细");
    s.ledgerRight.clear();  // the goods ledger is offered to whoever may open the page
    s.detail = &WarehouseDetail();
    s.detailCaption = QStringLiteral("仓库明细");
    s.detailModule = kWarehouseDetailModule;
    return s;
  }();
  return d;
}

const StockPageDecl& WarehouseBalancePage() {
  static const StockPageDecl d = [] {
    StockPageDecl s;
    s.title = QStringLiteral("仓库库存余额表");
    s.module = 301501;
    s.features = FeaturesFromHalves(0x05023a0f, 0);
    s.proc = QStringLiteral("PX_Get_CKKCYEB");
    s.load = kQuietKeepingRows;
    s.columns = {{"[]辅助数量", "fzqty", 80},          {"[%F%]辅助数量1", "fzqty1", 80}, {"[%F%]辅助数量2", "fzqty2", 80},
                 {"[%SUM%Q%]库存数量", "stockqty", 80}, {"[%P%F%Cost%]参考单价", "lsPrice", 100},
                 {"[%SUM%F%M%Cost%]参考金额", "lstotal", 100}};
    s.filter = WarehouseGoodsFilter(s.title, QStringLiteral("1"), QSize(355, 218));
    s.filter.focusPicker = QStringLiteral("edsp1");
    s.referencePrice = s.rightsToken = true;
    s.detail = &WarehouseDetail();
    s.goodsDistribution = false;
    s.order = ReportOrder::QueryFirst;
    return s;
  }();
  return d;
}

const StockPageDecl& VirtualStockPage() {
  static const StockPageDecl d = [] {
    StockPageDecl s;
    s.title = QStringLiteral("虚拟库存查询");
    s.module = kVirtualStockModule;
    // 批次列表 (btnpcxq) in the grid menu beside the template's tools
    s.features = FeaturesFromHalves(0x0502320f, 0) | FeatureBit(PageFeature::Pcxq);
    s.proc = QStringLiteral("PX_Get_XNKCCX");
    s.load = kProgressKeepingRows;
    s.queryType = QStringLiteral("XNKCCX");
    s.columns = {{"[%SUM%Q%]库存数量", "kcQty", 70},     {"[]库存辅助数量", "fzqty", 80},
                 {"[%SUM%Q%]进货订单", "jhddQty", 70},   {"[%SUM%Q%]销售订单", "xsddQty", 70},
                 {"[%SUM%Q%]订单库存", "ddkcQty", 70},   {"[%SUM%Q%]草稿数量", "cgQty", 70},
                 {"[%SUM%Q%]虚拟库存", "xnkcQty", 70},   {"[]虚拟库存辅助数量", "xnkcfzQty", 70},
                 {"[%SUM%Q%]待出库数量", "wfhQty", 70},  {"[%SUM%Q%]可用库存", "kykcQty", 70}};
    s.filter = WarehouseGoodsFilter(s.title, QStringLiteral("0"), QSize(352, 213));
    s.filter.focusPicker = QStringLiteral("edsp0");  // the goods first
    s.warehouseInFilter = true;
    s.ledgerRight.clear();  // 明细账本 always offered
    s.batchTools = true;
    s.printRight = QStringLiteral("01");
    return s;
  }();
  return d;
}

std::vector<PriceChoice> ReferencePrices(const std::function<bool(int)>& fieldRight, bool costRight,
                                         const std::function<QString(int)>& fieldCaption) {
  std::vector<PriceChoice> out;
  for (int code = 0; code < 4; ++code)
    if (fieldRight(36 + code)) out.push_back({code, fieldCaption(36 + code)});
  if (costRight)
    for (const PriceChoice& c : {PriceChoice{4, QStringLiteral("最近售价")}, PriceChoice{5, QStringLiteral("最低售价")},
                                 PriceChoice{6, QStringLiteral("最近进价")}})
      out.push_back(c);
  return out;
}

// The documents whose moves the goods ledger lists. The borrow converted
// into a purchase, the consignment-in settlement and its price adjustment
// (37, 46, 50) move no quantity but change the stock value of the goods
// where they lie, so they are listed too: without them the ledger would
// close away from the stock status.
constexpr int kValueOnlyTypes[] = {37, 46, 50};

const std::vector<int>& GoodsLedgerTypes() {
  static const std::vector<int> t = [] {
    std::vector<int> all = {5,  72, 6,  7,  1,  2,  3,  12, 13, 11, 10, 15, 16, 14, 9, 43,
                            47, 45, 48, 35, 36, 38, 39, 53, 54, 55, 59, 60, 62, 63, 73};
    all.insert(all.end(), std::begin(kValueOnlyTypes), std::end(kValueOnlyTypes));
    return all;
  }();
  return t;
}

const std::vector<int>& SecondUnitLedgerTypes() {
  static const std::vector<int> t = [] {
    std::vector<int> all;
    // quantities alone: the value-only moves change none
    for (int type : GoodsLedgerTypes())
      if (type != 72 && type != 73 && std::find(std::begin(kValueOnlyTypes), std::end(kValueOnlyTypes), type) ==
                                          std::end(kValueOnlyTypes))
        all.push_back(type);
    return all;
  }();
  return t;
}

ParamList StockLedgerBase(const std::vector<int>& types, qint64 goodsId, qint64 warehouseId, const QString& operatorId) {
  ParamList p;
  p.setValue(QStringLiteral("dj_state"), QStringLiteral("2"));
  p.setValue(QStringLiteral("wldwStr"), Op(operatorId));
  p.setValue(QStringLiteral("zyStr"), Op(operatorId) + QStringLiteral(";candel=0"));
  p.setValue(QStringLiteral("ckStr"), Op(operatorId) + QStringLiteral(";id=%1;issub=1").arg(warehouseId));
  p.setValue(QStringLiteral("bmStr"), Op(operatorId));
  p.setValue(QStringLiteral("kmStr"), Op(operatorId));
  p.setValue(QStringLiteral("GoodsStr"), Op(operatorId) + QStringLiteral(";id=%1;issub=1").arg(goodsId));
  QStringList codes{QStringLiteral("0")};
  for (int t : types) codes << QString::number(t);
  p.setValue(QStringLiteral("djStr"), u'(' + codes.join(u',') + u')');
  return p;
}

namespace {

// The ledger grid of the stock moves: document, goods and partner, the
// batch (with values), the quantities in and out and the running figures.
// 制单人 and 附加说明 start hidden and show through the column configuration.
std::vector<LedgerItem> StockLedgerGrid(bool values) {
  std::vector<LedgerItem> g = {
      {ColumnSet::None, {"isred", "isred", 0}, 0},          {ColumnSet::None, {"djType", "djType", 0}, 0},
      {ColumnSet::None, {"id", "id", 0}, 0},
  };
  if (values) g.push_back({ColumnSet::None, {"sp_id", "sp_id", 0}, 0});
  g.insert(g.end(), {{ColumnSet::None, {"单据编号", "code", 140}, 0},
                     {ColumnSet::None, {"制单日期", "date", values ? 80 : 100}, 1},
                     {ColumnSet::None, {"单据类型", "dj_Caption", values ? 80 : 100}, 1},
                     {ColumnSet::None, {"[%F%]制单人", "rec_name", 100}, 1},
                     {ColumnSet::Goods, {}, 1},
                     {ColumnSet::Partner, {}, 1}});
  if (values)
    g.insert(g.end(), {{ColumnSet::None, {"[%F%]批号", "ph", 100}, 1},
                       {ColumnSet::None, {"[%F%]生产日期", "outdate", 100}, 1},
                       {ColumnSet::None, {"[%F%]有效期至", "yxqdate", 100}, 1}});
  g.insert(g.end(), {{ColumnSet::None, {"[%Q%]入库数量", "rkqty", 100}, 1},
                     {ColumnSet::None, {"[%Q%]出库数量", "ckqty", 100}, 1},
                     {ColumnSet::None, {"[%Q%]库存余量", "qty", 100}, 1}});
  if (values)
    for (const ColumnDecl& c : std::vector<ColumnDecl>{{"[%P%Cost%]出入库成本单价", "costprice", 100},
                                                       {"[%P%Cost%]库存均价", "price", 100},
                                                       {"[%M%Cost%]当前余额", "costtotal", 100}})
      g.push_back({ColumnSet::None, c, 1});
  g.push_back({ColumnSet::None, {"摘要", "summery", 100}, 1});
  g.push_back({ColumnSet::None, {"[%F%]附加说明", "comment", 100}, 1});
  return g;
}

LedgerDecl StockLedgerDecl(const char* title, const char* proc, bool values) {
  LedgerDecl l;
  l.title = QString::fromUtf8(title);
  l.features = kStockLedgerFeatures;
  l.proc = QString::fromLatin1(proc);
  l.grid = StockLedgerGrid(values);
  l.labels = {{QStringLiteral("lbDate"), QStringLiteral("查询时间：")},
              {QStringLiteral("lbsp"), QStringLiteral("商    品：")},
              {QStringLiteral("lbck"), QStringLiteral("仓    库：")}};
  l.asksDates = true;
  l.datesCaption = l.datesTitle = QStringLiteral("查询条件");
  l.redStart = 1;  // 不显示红冲单据
  l.balance.openingLabel = QStringLiteral("lbyl");
  // a line takes its quantity in and out (both where it carries both) and
  // changes the value by its signed amount, a cost adjustment included
  l.balance.scope = Dim::Warehouse;
  l.balance.qtyFields = {QStringLiteral("rkqty")};
  l.balance.outQtyFields = {QStringLiteral("ckqty")};
  l.balance.stockQty = QStringLiteral("qty");
  return l;
}

}  // namespace

const LedgerDecl& GoodsLedger() {
  static const LedgerDecl d = [] {
    LedgerDecl l = StockLedgerDecl("商品明细账本", "PX_Get_SPMXZB", true);
    l.queryType = QStringLiteral("SPMX");
    l.stripHeight = 48;
    l.balance.openingKeys = {QStringLiteral("qty"), QStringLiteral("total")};
    l.balance.amountField = QStringLiteral("costtotal");
    l.balance.stockTotal = QStringLiteral("costtotal");
    l.balance.stockPrice = QStringLiteral("price");
    l.balance.amountCaption = QStringLiteral("此前余额：");
    l.docList = StockLedgerBase(GoodsLedgerTypes(), 0, 0, QString()).value(QStringLiteral("djStr"));  // whoever opens it
    return l;
  }();
  return d;
}

const LedgerDecl& SecondUnitLedger() {
  static const LedgerDecl d = [] {
    LedgerDecl l = StockLedgerDecl("副单位库存数量明细表", "PX_Get_FDWKCSLMX", false);
    l.balance.openingKeys = {QStringLiteral("fdwQty")};
    l.balance.stockTotal.clear();
    l.filterRow = false;
    return l;
  }();
  return d;
}

TfrmQLedger* OpenStockLedger(const LedgerDecl& decl, qint64 goodsId, const QString& goodsText, qint64 warehouseId,
                             const QString& warehouseText, const QString& openedFrom) {
  auto* ledger = new TfrmQLedger(decl);
  ledger->SetOpenedFrom(openedFrom);
  ParamList base = StockLedgerBase(&decl == &SecondUnitLedger() ? SecondUnitLedgerTypes() : GoodsLedgerTypes(), goodsId,
                                  warehouseId, ledger->GetOperatorId());
  if (!decl.docList.isEmpty()) base.setValue(QStringLiteral("djStr"), decl.docList);
  ledger->SetBase(base);
  ledger->SetLabelText(QStringLiteral("lbsp"), goodsText);
  ledger->SetLabelText(QStringLiteral("lbck"), warehouseId > 0 ? warehouseText : QStringLiteral("全部仓库"));
  TfrmQPage::ShowAsPage(ledger, ledger->PageTitle());
  if (!ledger->RunQuery(true) && ledger->BeginDate().isEmpty()) {
    ledger->ClosePage();
    return nullptr;
  }
  return ledger;
}

}  // namespace tovrin::queries
