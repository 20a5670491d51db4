// The statistics of one kind of stock document per goods (loss, overflow,
// other receipt, other issue, the two transfers) declared on the report
// framework, with the ledgers of their lines.
#include "client/queries/stock/StockPages.h"

#include <algorithm>

#include "client/common/picker/SelectBase.h"
#include "client/queries/SelectionGroups.h"

namespace tovrin::queries {

namespace {

// The employee, warehouse and department pickers of the loss, overflow and
// transfer dialogs, with the captions of the page's labels (empty: the
// dimension's "内部职员：", "仓库：", "部门：").
std::vector<PickerDecl> ThreePickers(const QString& suffix, bool departmentLast, const QString& employeeLabel = {},
                                     const QString& warehouseLabel = {}, const QString& departmentLabel = {}) {
  const PickerDecl employee{"edzy" + suffix, "职员全名", Dim::Employee, {}, {}, employeeLabel},
      warehouse{"edck" + suffix, "仓库全名", Dim::Warehouse, {}, {}, warehouseLabel},
      department{"edbm" + suffix, "部门全名", Dim::Department, {}, {}, departmentLabel};
  if (departmentLast) return {employee, warehouse, department};
  return {employee, department, warehouse};
}

// The partner, employee, warehouse and department pickers of the other
// receipt and issue dialogs; the partner's label reads "单位：".
std::vector<PickerDecl> OtherDocPickers(const QString& suffix) {
  std::vector<PickerDecl> p = FourPickers(suffix);
  p.front().labelCaption = QStringLiteral("单位：");
  return p;
}

const QStringList kGreaterCombo = {QStringLiteral("全部显示"), QStringLiteral("数量大于0"), QStringLiteral("数量等于0")};

// The ledger of a stock-document page: the document lines of the goods.
LedgerDecl DocLedger(const QString& title, const char* proc, std::vector<ColumnDecl> figures) {
  LedgerDecl l;
  l.title = title;
  l.features = kLedgerFeatures;
  l.proc = QString::fromLatin1(proc);
  l.grid = {{ColumnSet::None, {"isred", "isred", 0}, 0}, {ColumnSet::None, {"id", "id", 0}, 0},
            {ColumnSet::None, {"djType", "djType", 0}, 0}, {ColumnSet::None, {"日期", "date", 100}, 0},
            {ColumnSet::None, {"编号", "code", 140}, 0},   {ColumnSet::None, {"sp_id", "sp_id", 0}, 0},
            {ColumnSet::Goods, {}, 1},                      {ColumnSet::None, {"ck_id", "ck_id", 0}, 1},
            {ColumnSet::Warehouse, {}, 1}};
  for (ColumnDecl& c : figures) l.grid.push_back({ColumnSet::None, std::move(c), 1});
  l.grid.push_back({ColumnSet::None, {"摘要", "summery", 100}, 1});
  // no partner label: the partner condition still travels in wldwStr
  l.labels = {{QStringLiteral("lbDate"), QStringLiteral("查询时间：")},
              {QStringLiteral("lbsp"), QStringLiteral("商品全名：")},
              {QStringLiteral("lbzy"), QStringLiteral("职员全名：")},
              {QStringLiteral("lbck"), QStringLiteral("仓库全名：")},
              {QStringLiteral("lbbm"), QStringLiteral("部门：")}};
  return l;
}

LedgerDecl StockDocLedger(const char* title) {
  return DocLedger(QString::fromUtf8(title), "PX_Get_KCMXZB",
                   {{"[%SUM%Q%]数量", "Qty"}, {"[%F%]辅助数量", "fzqty"}, {"[%P%Cost%]单价", "price"},
                    {"[%SUM%M%Cost%]金额", "total"}});
}

LedgerDecl TransferLedger(const char* title, const char* proc) {
  LedgerDecl l = DocLedger(QString::fromUtf8(title), proc,
                   {{"[%SUM%Q%]入库数量", "Qty"}, {"[%F%]入库辅助数量", "fzqty"}, {"[%P%Cost%]入库单价", "price"},
                    {"[%SUM%M%Cost%]入库金额", "total"}, {"[%SUM%Q%]出库数量", "Qty_"},
                    {"[%F%]出库辅助数量", "fzqty_"}, {"[%P%Cost%]出库单价", "price_"},
                    {"[%SUM%M%Cost%]出库金额", "total_"}});
  // the receiving and the issuing warehouse of each line, each in columns of its own, and no
  // other goods or warehouse key
  std::erase_if(l.grid, [](const LedgerItem& i) {
    return i.set == ColumnSet::None && (i.column.field == QLatin1String("sp_id") || i.column.field == QLatin1String("ck_id"));
  });
  for (LedgerItem& item : l.grid)
    if (item.set == ColumnSet::Warehouse) item = {ColumnSet::WarehouseSide, {"入库", "rk_"}, 1};
  const auto received = std::find_if(l.grid.begin(), l.grid.end(), [](const LedgerItem& i) { return i.set == ColumnSet::WarehouseSide; });
  l.grid.insert(received + 1, {ColumnSet::WarehouseSide, {"出库", "ck_"}, 1});
  l.grid.back().column.caption = QStringLiteral("[%F%]摘要");  // starts hidden here
  l.derivePrices = false;  // both sides carry the quantity: the server's prices stay
  l.redCombo = false;      // hidden: ";isred=0" always
  return l;
}

// A statistics page of one document type over the goods tree.
StatsDecl DocPage(const char* title, int module, const char* proc, const char* queryType, int type,
                  std::vector<PickerDecl> pickers, const LedgerDecl* ledger) {
  StatsDecl s;
  s.title = QString::fromUtf8(title);
  s.module = module;
  s.features = kStatsFeatures;
  s.proc = QString::fromLatin1(proc);
  s.queryType = QString::fromLatin1(queryType);
  s.dim = Dim::Goods;
  s.dimPrefix = QStringLiteral(";sptype=0");
  s.treeSuffix = QStringLiteral(";sptype=0;TreeView=1");  // the stock goods' tree
  s.filter.pageCaption = s.title;
  s.filter.size = QSize(355, 352);
  s.filter.pickers = std::move(pickers);
  s.filter.fixedDocList = QStringLiteral(" (%1,0) ").arg(type);
  s.ledger = ledger;
  s.comboItems = kGreaterCombo;
  s.order = ReportOrder::QueryFirst;
  return s;
}

std::vector<ColumnDecl> DocFigures(const char* noun, int width) {
  const QString n = QString::fromUtf8(noun);
  return {{"[]辅助" + n + "数量", "fzqty", 70},
          {"[%SUM%Q%]" + n + "数量", "Qty", 70},
          {"[%P%Cost%]单价", "price", width},
          {"[%SUM%M%Cost%]" + n + "金额", "total", width}};
}

std::vector<ColumnDecl> TransferFigures(bool difference) {
  // the auxiliary quantities start hidden ("F") and show through the column configuration
  std::vector<ColumnDecl> c = {{"[%SUM%Q%]入库数量", "Qty"},         {"[%F%]入库辅助数量", "fzqty"},
                               {"[%P%Cost%]入库单价", "price"},       {"[%SUM%M%Cost%]入库金额", "total"},
                               {"[%SUM%Q%]出库数量", "Qty_"},        {"[%F%]出库辅助数量", "fzqty_"},
                               {"[%P%Cost%]出库单价", "price_"},      {"[%SUM%M%Cost%]出库金额", "total_"}};
  if (difference) c.push_back({"[%SUM%M%Cost%]调拨差额", "ce"});
  return c;
}

}  // namespace

const std::vector<const StatsDecl*>& StockDocumentPages() {
  // one ledger behind the four document kinds: its title is "库存明细账本"
  // (where its red filter is stored), each page names it in the title label
  // (its layout key)
  static const LedgerDecl stockDocs = StockDocLedger("库存明细账本"),
                          samePrice = TransferLedger("同价调拨单明细账本", "PX_Get_TJDBDTJMX"),
                          newPrice = TransferLedger("变价调拨单明细账本", "PX_Get_BJDBDTJMX");
  static const std::vector<StatsDecl> pages = [] {
    std::vector<StatsDecl> p;
    StatsDecl s = DocPage("报损单统计", 30051401, "PX_Get_BSDTJ", "", 12, ThreePickers("1", true), &stockDocs);
    s.ledgerTitle = QStringLiteral("报损单明细账本");
    s.filter.size = QSize(358, 328);
    s.columns = DocFigures("报损", 70);
    p.push_back(s);
    s = DocPage("报溢单统计", 30051402, "PX_Get_BYDTJ", "", 13, ThreePickers("2", true), &stockDocs);
    s.ledgerTitle = QStringLiteral("报溢单明细账本");
    s.filter.size = QSize(358, 328);
    s.columns = DocFigures("报溢", 70);
    s.exit = ExitRule::FocusedRow;
    p.push_back(s);
    s = DocPage("其它入库单统计", 30051403, "PX_Get_QTRKDTJ", "QTRKDTJ", 11, OtherDocPickers(QStringLiteral("0")), &stockDocs);
    s.ledgerTitle = QStringLiteral("其它入库单明细账本");
    s.filter.datesOnce = true;  // its dialog keeps the dates last entered
    s.columns = DocFigures("其它入库", 100);
    s.exit = ExitRule::FocusedRow;
    p.push_back(s);
    s = DocPage("其它出库单统计", 30051404, "PX_Get_QTCKDTJ", "", 10, OtherDocPickers(QStringLiteral("1")), &stockDocs);
    s.ledgerTitle = QStringLiteral("其它出库单明细账本");
    s.columns = DocFigures("其它出库", 70);
    s.exit = ExitRule::FocusedRow;
    p.push_back(s);
    s = DocPage("同价调拨单统计", 30051405, "PX_Get_TJDBDTJ", "", 15, ThreePickers("", false, {}, "仓库全名："), &samePrice);
    s.filter.size = QSize(355, 343);
    s.comboItems.clear();
    s.columns = TransferFigures(false);
    s.exit = ExitRule::FocusedRow;
    p.push_back(s);
    s = DocPage("变价调拨单统计", 30051406, "PX_Get_BJDBDTJ", "", 16,
                ThreePickers("", false, "职员全名：", "仓库全名：", "部门全名："), &newPrice);
    s.filter.size = QSize(355, 343);
    s.columns = TransferFigures(true);
    s.exit = ExitRule::FocusedRow;
    p.push_back(s);
    return p;
  }();
  static const std::vector<const StatsDecl*> all = [] {
    std::vector<const StatsDecl*> v;
    for (const StatsDecl& s : pages) v.push_back(&s);
    return v;
  }();
  return all;
}

const StatsDecl& StockDistributionPage() {
  // the warehouses and the goods held by consignees (委托库存, -3), asked
  // with a goods in the one dialog of the page
  static const GroupDecl group = [] {
    GroupDecl g{0, QStringLiteral("仓库选择组"), Dim::Warehouse,
                {{-3, QStringLiteral("委托库存"), QStringLiteral("wtQty"), QStringLiteral("wtTotal")}}};
    g.addGroupCaption = QStringLiteral("新增");
    g.deleteGroupCaption = QStringLiteral("删除");
    g.size = QSize(477, 414);
    g.goodsPicker = true;
    g.memberSuffix.clear();  // ckStr ";selectid=(..)" alone
    g.groupToken.clear();    // filter ";qty=" alone
    return g;
  }();
  static const StatsDecl d = [] {
    StatsDecl s;
    s.title = QStringLiteral("库存状况分布");
    s.module = 300504;
    s.features = kStatsFeatures;
    s.proc = QStringLiteral("PX_Get_KCZKFB");
    s.dim = Dim::Goods;
    s.dimPrefix = QStringLiteral(";sptype=0");
    s.treeSuffix = QStringLiteral(";sptype=0;TreeView=1");
    s.filter.pageCaption = s.title;
    s.filter.size = QSize(477, 414);
    s.filter.pickers = {{QStringLiteral("edsp3"), QStringLiteral("商品全名"), Dim::Goods}};
    s.filter.noDates = true;  // the stock at present
    s.pageConditions = true;  // no filter dialog: the group dialog asks the goods
    // the stock is valued at its cost price; the goods asked narrows the rows, no label of its own
    s.fixedLabels = {{QStringLiteral("lbDate"), QStringLiteral("价格方式："), QStringLiteral("库存成本价")}};
    s.hiddenLabels = {QStringLiteral("lbsp")};
    s.group = &group;
    s.load = kQuietKeepingRows;  // no progress window; the answer replaces the rows
    s.order = ReportOrder::QueryFirst;
    // a goods row's ledger at a warehouse asked for first
    s.openMember = [](qint64 id, const QString& name) {
      SelectBaseFlags flags;
      TSelectInfo warehouse;
      if (SelectBase(QStringLiteral("cangku"), warehouse, QString(), flags)) OpenGoodsLedger(id, name, warehouse.id.toLongLong(), warehouse.name);
    };
    return s;
  }();
  return d;
}

namespace {
const bool kRegistered = [] {
  for (const StatsDecl* s : StockDocumentPages()) AddStatsPage(*s);
  AddStatsPage(StockDistributionPage());
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
