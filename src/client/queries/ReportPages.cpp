// The declared report pages and their menu entries: 商品进货统计 with
// 进货明细账本 (purchase query centre) and 商品销售统计 with 销售明细账本
// (sales query centre).
#include "client/common/shell/ModuleRegistry.h"
#include "client/queries/ReportDecl.h"
#include "client/queries/TfrmQReport.h"
#include "client/queries/sales/SalesAnalysisPages.h"

namespace tovrin::queries {

std::vector<PickerDecl> FourPickers(const QString& suffix) {
  return {{"eddw" + suffix, "单位全名", Dim::Partner},
          {"edzy" + suffix, "职员全名", Dim::Employee},
          {"edck" + suffix, "仓库全名", Dim::Warehouse},
          {"edbm" + suffix, "部门全名", Dim::Department}};
}

std::vector<PickerDecl> GoodsFirstPickers(const QString& suffix) {
  return {{"edsp" + suffix, "商品全名", Dim::Goods},
          {"edzy" + suffix, "职员全名", Dim::Employee},
          {"edck" + suffix, "仓库全名", Dim::Warehouse},
          {"edbm" + suffix, "部门全名", Dim::Department}};
}

QString MonthName(int month) {
  static const char* const names[] = {"一月", "二月", "三月", "四月", "五月", "六月",
                                      "七月", "八月", "九月", "十月", "十一月", "十二月"};
  return month >= 1 && month <= 12 ? QString::fromUtf8(names[month - 1]) : QString();
}

std::vector<BandDecl> MonthBands(const QString& amountCaption) {
  auto band = [&](const QString& caption, const QString& qty, const QString& total) {
    return BandDecl{caption, {{QStringLiteral("[%SUM%Q%]数量"), qty, 70}, {amountCaption, total, 70}}};
  };
  std::vector<BandDecl> bands = {band(QStringLiteral("本年总额"), QStringLiteral("SumQty"), QStringLiteral("SumTotal"))};
  for (int m = 1; m <= 12; ++m)
    bands.push_back(band(MonthName(m), QStringLiteral("Qty%1").arg(m), QStringLiteral("Total%1").arg(m)));
  return bands;
}

std::vector<LedgerItem> LedgerGrid(const std::vector<ColumnDecl>& figures) {
  std::vector<LedgerItem> g = {
      {ColumnSet::None, {"isred", "isred", 0}, 0},   {ColumnSet::None, {"id", "id", 0}, 0},
      {ColumnSet::None, {"djType", "djType", 0}, 0}, {ColumnSet::None, {"日期", "date", 100}, 0},
      {ColumnSet::None, {"编号", "code", 140}, 0},   {ColumnSet::None, {"摘要", "summery", 100}, 0},
      {ColumnSet::None, {"sp_id", "sp_id", 0}, 0},   {ColumnSet::Goods, {}, 1},
      {ColumnSet::None, {"ck_id", "ck_id", 0}, 1},   {ColumnSet::Warehouse, {}, 1},
      {ColumnSet::None, {"dw_id", "dw_id", 0}, 1},   {ColumnSet::Partner, {}, 1},
  };
  for (const ColumnDecl& c : figures) g.push_back({ColumnSet::None, c, 1});
  return g;
}

namespace BillType = DocCode;

const LedgerDecl& PurchaseLedger() {
  static const LedgerDecl d = [] {
    LedgerDecl l;
    l.title = QStringLiteral("进货明细账本");
    l.features = kLedgerFeatures;
    l.proc = QStringLiteral("PX_Get_JHMXZB");
    l.queryType = QStringLiteral("JHMXZB");
    l.grid = LedgerGrid({{"[%SUM%Q%]进货数量", "Qty"},
                         {"[%SUM%Q%]退货数量", "Qty_"},
                         {"[%P%Cost%]单价", "price"},
                         {"[%SUM%M%Cost%]金额", "total"},
                         {"[%P%Cost%]入库单价", "costPrice"},
                         {"[%SUM%M%Cost%]入库金额", "costtotal"},
                         {"[%SUM%Q%]副单位数量", "fdwqty", 120, kOptionSecondUnit}});
    l.warehouseCaption = QStringLiteral("仓    库：");
    return l;
  }();
  return d;
}

const LedgerDecl& SalesLedger() {
  static const LedgerDecl d = [] {
    LedgerDecl l;
    l.title = QStringLiteral("销售明细账本");
    l.features = kLedgerFeatures;
    l.proc = QStringLiteral("PX_Get_XSMXZB");
    l.queryType = QStringLiteral("XSMXZB");
    l.grid = LedgerGrid({{"[%SUM%Q%]销售出库数", "Qty"},
                         {"[%SUM%Q%]销售退货数", "Qty_"},
                         {"[%P%]单价", "price"},
                         {"[%SUM%M%]金额", "total"},
                         {"[%P%Cost%]成本单价", "costPrice"},
                         {"[%SUM%M%Cost%]成本金额", "costtotal"},
                         {"[%SUM%M%Cost%]毛利", "ml"}});
    l.warehouseCaption = QStringLiteral("仓库：");
    l.goodsCaption = QStringLiteral("商品：");
    l.margin = true;
    return l;
  }();
  return d;
}

const StatsDecl& PurchaseGoodsStats() {
  static const StatsDecl d = [] {
    StatsDecl s;
    s.title = QStringLiteral("商品进货统计");
    s.module = 300301;
    s.features = kStatsFeatures;
    s.proc = QStringLiteral("PX_Get_SPJHTJ");
    s.queryType = QStringLiteral("SPJHTJ");
    s.dim = Dim::Goods;
    s.columns = {{"[]辅助进货数量", "fzqty"},
                 {"[%SUM%Q%]进货数量", "Qty"},
                 {"[%P%Cost%]进货均价", "price"},
                 {"[%SUM%M%Cost%]折后金额", "discounttotal"},
                 {"[%SUM%M%Cost%F%]税额", "Taxtotal"},
                 {"[%P%Cost%F%]含税单价", "TaxPrice"},
                 {"[%SUM%M%Cost%F%]价税合计", "taxTotalSum"},
                 {"[%SUM%M%]运费", "yunfeiTotal", 100, kOptionFreight},
                 {"[%P%Cost%]入库单价", "costPrice"},
                 {"[%SUM%M%Cost%]入库金额", "costtotal"},
                 {"[%SUM%M%]赠品数量", "zpQty"},
                 {"[%SUM%M%]赠品零售额", "zpTotal"},
                 {"[%SUM%Q%]副单位数量", "fdwqty", 120, kOptionSecondUnit}};
    s.filter.pageCaption = s.title;
    s.filter.size = QSize(417, 333);
    s.filter.pickers = FourPickers();
    s.filter.docTypes = {BillType::JHD, BillType::JHTHD, BillType::JHHHD, BillType::JZJHD, BillType::STJSD, BillType::HZD};
    s.ledger = &PurchaseLedger();
    s.order = ReportOrder::ShowFirst;
    return s;
  }();
  return d;
}

const StatsDecl& SalesGoodsStats() {
  static const StatsDecl d = [] {
    StatsDecl s;
    s.title = QStringLiteral("商品销售统计");
    s.module = 300401;
    s.features = kStatsFeatures;
    s.proc = QStringLiteral("PX_Get_SPXSTJ");
    s.exit = ExitRule::ClassLevel;
    s.queryType = QStringLiteral("SPXSTJ");
    s.dim = Dim::Goods;
    s.columns = {{"[]辅助销售数量", "fzqty", 70},
                 {"[%SUM%Q%]销售数量", "Qty", 70},
                 {"[%P%]销售均价", "price", 70},
                 {"[%SUM%M%]折后金额", "discounttotal", 70},
                 {"[%SUM%M%F%]税额", "Taxtotal", 70},
                 {"[%P%F%]含税单价", "TaxPrice", 70},
                 {"[%SUM%M%F%]价税合计", "taxTotalSum", 70},
                 {"[%SUM%M%Cost%]赠品成本金额", "zpTotal", 100},
                 {"[%SUM%M%]赠品数量", "zpQty", 70},
                 {"[%SUM%M%]赠品零售额", "zpLsTotal", 70}};
    s.filter.pageCaption = s.title;
    s.filter.size = QSize(433, 319);
    s.filter.pickers = FourPickers();
    s.filter.docTypes = {BillType::XSD, BillType::XSTHD, BillType::XSHHD, BillType::JZXSD, BillType::WTJSD, BillType::ZSD};
    s.ledger = &SalesLedger();
    s.order = ReportOrder::ShowFirst;
    // 单品分析 of the focused row (a class row gives its class), with the dialog's choices
    s.rowTools = {{QStringLiteral("btnAdd"), QStringLiteral("单品分析"), QString::number(kSingleGoodsModule),
                   {}, &OpenSingleGoodsAnalysis}};
    return s;
  }();
  return d;
}

namespace {
std::vector<const StatsDecl*>& AddedPages() {
  static std::vector<const StatsDecl*> pages;
  return pages;
}

void RegisterMenuEntry(const StatsDecl* s) {
  RegisterReport(s->module, s->title, s->order, [s] { return s->make ? s->make(*s) : new TfrmQReport(*s); },
                 [](QWidget* p) { return static_cast<TfrmQReport*>(p)->RunQuery(true, true, QString()); });
}

// One menu entry per statistics page declared here.
const bool kRegistered = [] {
  RegisterMenuEntry(&PurchaseGoodsStats());
  RegisterMenuEntry(&SalesGoodsStats());
  return true;
}();
}  // namespace

std::vector<const StatsDecl*> AllStatsPages() {
  std::vector<const StatsDecl*> all = {&PurchaseGoodsStats(), &SalesGoodsStats()};
  all.insert(all.end(), AddedPages().begin(), AddedPages().end());
  return all;
}

void AddStatsPage(const StatsDecl& page) {
  AddedPages().push_back(&page);
  RegisterMenuEntry(&page);
}

}  // namespace tovrin::queries
