// The sales rankings, comparisons and the statistical analysis declared on
// the report framework; the figures each page derives are RowFigures.
#include "client/queries/sales/SalesRankPages.h"

namespace tovrin::queries {

namespace {

using When = RowFigure::When;

const std::vector<int> kRankDocs = {DocCode::XSD, DocCode::XSTHD, DocCode::XSHHD, DocCode::JZXSD, DocCode::WTJSD};
const QStringList kQtyCombo = {QStringLiteral("全部显示"), QStringLiteral("数量不等于0"), QStringLiteral("数量等于0")};

// The ranking figures after the dimension's columns.
std::vector<ColumnDecl> RankColumns() {
  return {{"[%SUM%Q%]销售数量", "Qty", 70},       {"[%P%]销售单价", "price", 70},
          {"[%SUM%Q%]其中赠送量", "zpQty", 70},   {"[%SUM%M%]折前金额", "total", 70},
          {"[%SUM%M%]折扣金额", "zktotal", 70},   {"[%P%]折后单价", "discountprice", 70},
          {"[%SUM%M%]折后金额", "discounttotal", 70}, {"[%P%F%]税后单价", "TaxPrice", 70},
          {"[%SUM%M%F%]税额", "Taxtotal", 70},    {"[%SUM%M%F%]价税合计", "taxTotalSum", 70},
          {"[%P%Cost%]成本单价", "costPrice"},    {"[%SUM%M%Cost%]成本金额", "costtotal"},
          {"[%SUM%M%Cost%]毛利", "ml"},           {"[%T%Cost%]毛利率%", "mll"},
          {"[%T%]销售比重%", "xsbz", 70},         {"[%T%Cost%]利润比重%", "lrbz"}};
}

FilterDecl RankFilter(const char* title, std::vector<PickerDecl> pickers) {
  FilterDecl f;
  f.pageCaption = QString::fromUtf8(title);
  f.size = QSize(355, 396);
  f.pickers = std::move(pickers);
  f.docTypes = kRankDocs;
  return f;
}

StatsDecl Ranking(const char* title, int module, const char* proc, Dim dim, int listType,
                  std::vector<PickerDecl> pickers) {
  StatsDecl s = StatsHead(QString::fromUtf8(title), module, kStatsFeatures, QString::fromLatin1(proc),
                          QStringLiteral("XSPHB"), dim);
  if (dim == Dim::Partner) {
    s.dimPrefix = s.treePrefix = QStringLiteral(";type=1");
    s.quickFindCaption = QStringLiteral("快速查找往来单位(Tab)");
  }
  s.filterSuffix = QStringLiteral(";ListType=%1").arg(listType);
  s.filter = RankFilter(title, std::move(pickers));
  s.filter.datesOnce = true;  // set when the dialog is made: a later showing keeps the last dates
  s.order = ReportOrder::QueryFirst;
  s.treeKeyOnly = true;
  s.listRefusal = QStringLiteral("只能对一类进行列表！");
  if (dim == Dim::Employee) s.treeKind = QStringLiteral("zy");
  if (dim == Dim::Department) s.treeKind = QStringLiteral("bm");
  if (dim == Dim::Warehouse) s.treeKind = QStringLiteral("ck");
  if (dim == Dim::Department) s.quickFindCaption = QStringLiteral("快速查找部门Tab)");
  if (dim == Dim::Warehouse) s.quickFindCaption = QStringLiteral("快速查找仓库Tab)");
  s.columns = RankColumns();
  if (dim == Dim::Goods) s.columns.insert(s.columns.begin(), {"[]辅助销售数量", "fzqty", 70});
  // the employee ranking keeps the margin unrounded
  s.rowFigures = RankingFigures(dim != Dim::Employee);
  s.ledger = &SalesLedger();
  return s;
}

}  // namespace

RowFigures RankingFigures(bool roundMargin, bool rateAndShares) {
  RowFigures r;
  r.rowQty = QStringLiteral("Qty");
  RowFigure discount = Margin("zktotal", {"total"}, "discounttotal", FigureRound::None);
  r.figures = {UnitPrice("price", "total", {"Qty"}),
               UnitPrice("discountprice", "discounttotal", {"Qty"}),
               UnitPrice("TaxPrice", "taxTotalSum", {"Qty"}),
               UnitPrice("costPrice", "costtotal", {"Qty"}),
               discount,
               Margin("ml", {"discounttotal"}, "costtotal", roundMargin ? FigureRound::Money : FigureRound::None)};
  if (rateAndShares) {
    r.figures.push_back(Percent("mll", "ml", "discounttotal", When::DivisorNotZero));
    r.shares = {{"lrbz", "ml"}, {"xsbz", "discounttotal"}};
  }
  return r;
}

const std::vector<const StatsDecl*>& SalesRankingPages() {
  static const std::vector<StatsDecl> pages = {
      Ranking("商品销售排行榜", 30040601, "PX_Get_SPXSPHB", Dim::Goods, 0,
              {{"eddw", "单位全名", Dim::Partner}, {"edzy", "职员全名", Dim::Employee},
               {"edck", "仓库全名", Dim::Warehouse}, {"edbm", "部门全名", Dim::Department}}),
      Ranking("客户销售排行榜", 30040602, "PX_Get_KHXSPHB", Dim::Partner, 1,
              {{"edsp", "商品全名", Dim::Goods}, {"edzy", "职员全名", Dim::Employee},
               {"edck", "仓库全名", Dim::Warehouse}, {"edbm", "部门全名", Dim::Department}}),
      Ranking("职员销售排行榜", 30040603, "PX_Get_ZYXSPHB", Dim::Employee, 2,
              {{"edsp", "商品全名", Dim::Goods}, {"edwldw", "单位全名", Dim::Partner},
               {"edck", "仓库全名", Dim::Warehouse}, {"edbm", "部门全名", Dim::Department}}),
      Ranking("部门销售排行榜", 30040604, "PX_Get_BMXSPHB", Dim::Department, 3,
              {{"edsp", "商品全名", Dim::Goods}, {"edwldw", "单位全名", Dim::Partner},
               {"edck", "仓库全名", Dim::Warehouse}, {"edzy", "职员全名", Dim::Employee, {}, {}, "职员："}}),
      Ranking("仓库销售排行榜", 30040605, "PX_Get_CKXSPHB", Dim::Warehouse, 4,
              {{"edsp", "商品全名", Dim::Goods}, {"edwldw", "单位全名", Dim::Partner},
               {"edzy", "职员全名", Dim::Employee, {}, {}, "职员："}, {"edbm", "部门全名", Dim::Department}}),
  };
  static const std::vector<const StatsDecl*> all = [] {
    std::vector<const StatsDecl*> v;
    for (const StatsDecl& s : pages) v.push_back(&s);
    return v;
  }();
  return all;
}

const ListDecl& RegionRanking() {
  static const ListDecl d = [] {
    ListDecl l;
    l.title = QStringLiteral("地区销售排行榜");
    l.module = 30040606;
    l.features = FeaturesFromHalves(0x0502300F, 0);
    l.proc = QStringLiteral("PX_Get_DQXSPHB");
    l.load = kQuietKeepingRows;
    l.queryType = QStringLiteral("XSPHB");
    l.filter = RankFilter("地区销售排行榜", {{"edsp0", "商品全名", Dim::Goods},
                                             {"eddw0", "单位全名", Dim::Partner},
                                             {"edzy0", "职员全名", Dim::Employee},
                                             {"edck0", "仓库全名", Dim::Warehouse},
                                             {"edbm0", "部门全名", Dim::Department}});
    l.filter.size = QSize(419, 323);
    l.filter.labelOrder = {Dim::Partner, Dim::Employee, Dim::Warehouse, Dim::Goods, Dim::Department};
    l.order = ReportOrder::QueryFirst;
    l.combo = {QStringLiteral("cbqty"), QStringLiteral("过滤数量"), kQtyCombo, QStringLiteral(";qty="), 0,
               QStringLiteral("cbqtyItemIndex")};
    l.filterSuffix = QStringLiteral(";ListType=5");
    l.grid = {{ColumnSet::None, {"sonnum", "sonnum", 0}, 0},   {ColumnSet::None, {"id", "id", 0}, 0},
              {ColumnSet::None, {"par_id", "par_id", 0}, 0},   {ColumnSet::None, {"par_jl", "par_jl", 0}, 0},
              {ColumnSet::None, {"areaid", "areaid", 0}, 0},   {ColumnSet::None, {"地区编号", "areacode", 100}, 0},
              {ColumnSet::None, {"地区全名", "areaName", 100}, 0}};
    for (ColumnDecl& c : RankColumns()) l.grid.push_back({ColumnSet::None, c, 1});
    l.opensBill = false;
    l.rowFigures = RankingFigures(false);
    l.rowLedger = {&SalesLedger(), Dim::Partner, QStringLiteral(";dqid="), QStringLiteral("areaid"), QStringLiteral("lbdq"),
                   QStringLiteral("areaName")};
    return l;
  }();
  return d;
}

// ---------------------------------------------------------------- comparisons

namespace {

StatsDecl Comparison(const char* title, int module, const char* proc, const char* queryType, Dim dim) {
  StatsDecl s = StatsHead(QString::fromUtf8(title), module, kStatsNoLedgerFeatures, QString::fromLatin1(proc),
                          QString::fromLatin1(queryType), dim);
  s.filter.size = QSize(356, 434);
  s.filter.fixedDocList = DocTypeList(kRankDocs);
  s.filter.comparison = true;
  s.stripHeight = 43;
  s.filter.keepDates = KeepDatesBox::HiddenUnticked;  // OK never keeps its dates
  s.order = ReportOrder::QueryFirst;
  const bool goods = dim == Dim::Goods;
  s.filter.pickers = {goods ? PickerDecl{"eddw", "单位全名", Dim::Partner} : PickerDecl{"edsp", "商品全名", Dim::Goods},
                      {"edzy", "职员全名", Dim::Employee},
                      {"edck", "仓库全名", Dim::Warehouse},
                      {"edbm", "部门全名", Dim::Department}};
  if (goods) s.columns = {{"[%F%]辅助销售数量", "fzqty", 70}};
  s.columns.insert(s.columns.end(), {{"[%SUM%Q%]销售数量", "Qty", 70}});
  if (goods) s.columns.push_back({"[%F%]对比辅助销售数量", "fzqty_", 70});
  s.columns.insert(s.columns.end(), {{"[%SUM%Q%]对比销售数量", "Qty_", 70},
                                     {"[%T%]数量比(%)", "QtyTax", 70},
                                     {"[%SUM%M%]销售折后金额", "discounttotal", 70},
                                     {"[%SUM%M%]对比销售折后金额", "discounttotal_", 70},
                                     {"[%T%]金额比(%)", "TotalTax", 70},
                                     {"[%SUM%M%Cost%]销售成本", "costTotal"},
                                     {"[%SUM%M%Cost%]对比销售成本", "costTotal_"},
                                     {"[%T%Cost%]成本比(%)", "CostTax"},
                                     {"[%SUM%M%Cost%]销售毛利", "ml"},
                                     {"[%SUM%M%Cost%]对比销售毛利", "ml_"},
                                     {"[%T%Cost%]毛利比(%)", "mlTax"}});
  // each ratio the period's value in percent of the comparison period's,
  // with its sign: a period that fell below zero shows a negative ratio
  s.rowFigures.figures = {Margin("ml", {"discounttotal"}, "costtotal", FigureRound::Money),
                       Margin("ml_", {"discounttotal_"}, "costtotal_", FigureRound::Money),
                       Percent("mlTax", "ml", "ml_", When::BothNotZero),
                       Percent("QtyTax", "Qty", "Qty_", When::BothNotZero),
                       Percent("TotalTax", "discounttotal", "discounttotal_", When::BothNotZero),
                       Percent("CostTax", "costtotal", "costtotal_", When::BothNotZero)};
  return s;
}

}  // namespace

const StatsDecl& GoodsSalesComparison() {
  static const StatsDecl d = Comparison("商品销售对比分析", 300422, "PX_Get_SPXSDBFX", "SPXSDBFX", Dim::Goods);
  return d;
}

const StatsDecl& CustomerSalesComparison() {
  static const StatsDecl d = [] {
    StatsDecl s = Comparison("客户销售对比分析", 300423, "PX_Get_KHXSDBFX", "KHXSDBFX", Dim::Partner);
    s.quickFindCaption = QStringLiteral("快速查找往来单位(Tab)");
    return s;
  }();
  return d;
}

// ---------------------------------------------------------------- statistical analysis

namespace {
std::vector<ColumnDecl> AnalysisFigures() {
  return {{"[%SUM%Q%]销售数量", "xsQty", 70}, {"[%P%]销售单价", "xsprice", 70}, {"[%SUM%M%]销售金额", "xstotal", 70},
          {"[%SUM%Q%]配送数量", "psQty", 70}, {"[%P%]配送单价", "psprice", 70}, {"[%SUM%M%]配送金额", "pstotal", 70},
          {"[%SUM%Q%]赠送数量", "zsQty", 70}, {"[%P%]赠送单价", "zsprice", 70}, {"[%SUM%M%]赠送金额", "zstotal", 70}};
}
}  // namespace

const LedgerDecl& SalesAnalysisLedger() {
  static const LedgerDecl d = [] {
    LedgerDecl l;
    l.title = QStringLiteral("销售统计分析明细账本");
    l.features = kLedgerFeatures;
    l.proc = QStringLiteral("PX_Get_SPXSTJFXMX");
    l.queryType = QStringLiteral("XSMXZB");
    l.grid = LedgerGrid(AnalysisFigures());
    l.grid.insert(l.grid.begin() + 6, {ColumnSet::None, {"单据类型", "dj_caption", 100}, 0});  // after 摘要
    l.warehouseCaption = QStringLiteral("仓库：");
    l.derivePrices = false;  // the ledger shows the lines as sent
    return l;
  }();
  return d;
}

const StatsDecl& SalesAnalysis() {
  static const StatsDecl d = [] {
    StatsDecl s = StatsHead(QStringLiteral("销售统计分析"), 3026, kStatsFeatures, QStringLiteral("PX_Get_SPXSTJFX"),
                            QStringLiteral("XSPHB"), Dim::Goods);
    s.filterSuffix = QStringLiteral(";ListType=0");
    s.comboItems = {QStringLiteral("全部显示"), QStringLiteral("数量大于0"), QStringLiteral("数量等于0")};
    s.filter.size = QSize(355, 396);
    s.filter.pickers = FourPickers(QString());
    s.filter.docTypes = {DocCode::XSD, DocCode::XSTHD};
    s.filter.datesOnce = true;  // set when the dialog is made: a later showing keeps the last choice
    s.order = ReportOrder::QueryFirst;
    s.treeKeyOnly = true;
    s.listRefusal = QStringLiteral("只能对一类进行列表！");
    s.columns = AnalysisFigures();
    s.columns.insert(s.columns.end(), {{"[%P%Cost%]成本单价", "costPrice"}, {"[%SUM%M%Cost%]成本金额", "costtotal"},
                                       {"[%SUM%M%Cost%]毛利", "ml"}});
    // the cost spreads over the three kinds' quantities; the margin is the
    // ordinary sales amount less the whole cost, on every row
    s.rowFigures.figures = {UnitPrice("xsprice", "xstotal", {"xsQty"}), UnitPrice("zsprice", "zstotal", {"zsQty"}),
                         UnitPrice("psprice", "pstotal", {"psQty"}),
                         UnitPrice("costPrice", "costtotal", {"psQty", "xsQty", "zsQty"}),
                         Margin("ml", {"xstotal"}, "costtotal", FigureRound::Money, When::Always)};
    s.ledger = &SalesAnalysisLedger();
    return s;
  }();
  return d;
}

namespace {
const bool kRegistered = [] {
  for (const StatsDecl* s : SalesRankingPages()) AddStatsPage(*s);
  AddListPage(RegionRanking());
  for (const StatsDecl* s : {&GoodsSalesComparison(), &CustomerSalesComparison(), &SalesAnalysis()}) AddStatsPage(*s);
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
