// The purchase statistics pages declared on the report framework: per
// partner, purchases against returns, the gift receipts and the statistics
// of one document type, with the ledgers they drill into.
#include "client/queries/purchase/PurchasePages.h"

#include "client/queries/OrderQuery.h"

#include "client/queries/SelectionGroups.h"

namespace tovrin::queries {

namespace {

// The purchase figures of a statistics row, as the goods page shows them.
std::vector<ColumnDecl> PurchaseFigures() {
  return {{"[%SUM%Q%]进货数量", "Qty"},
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
}

// A statistics page with the values every page of its side shares: the
// partner rows of the purchase side are suppliers (";type=0"), of the sales
// side customers (";type=1"), in the tree request and the query alike.
StatsDecl Page(TradeSide side, const char* title, int module, const char* proc, const char* queryType, Dim dim) {
  StatsDecl s;
  s.title = QString::fromUtf8(title);
  s.module = module;
  s.features = kStatsFeatures;
  s.proc = QString::fromLatin1(proc);
  s.queryType = QString::fromLatin1(queryType);
  s.dim = dim;
  if (dim == Dim::Partner)
    s.dimPrefix = s.treePrefix = side == TradeSide::Purchase ? QStringLiteral(";type=0") : QStringLiteral(";type=1");
  s.filter.pageCaption = s.title;
  s.filter.size = side == TradeSide::Purchase ? QSize(417, 333) : QSize(433, 319);
  s.filter.pickers = dim == Dim::Partner ? GoodsFirstPickers(QStringLiteral("1")) : FourPickers();
  s.order = ReportOrder::ShowFirst;
  return s;
}
StatsDecl Page(const char* title, int module, const char* proc, const char* queryType, Dim dim) {
  return Page(TradeSide::Purchase, title, module, proc, queryType, dim);
}

// The fixed document list of the return pages of a side.
QString ReturnDocList(TradeSide side, bool partner) {
  using namespace DocCode;
  if (side == TradeSide::Sales) return QStringLiteral("(%1,%2,%3,%4,%5)").arg(XSD).arg(XSTHD).arg(WTJSD).arg(JZXSD).arg(XSHHD);
  if (partner) return QStringLiteral("(%1,%2,%3)").arg(JHD).arg(JHTHD).arg(JHHHD);
  return QStringLiteral("(%1,%2,%3,%4,%5)").arg(JHD).arg(JHTHD).arg(JZJHD).arg(STJSD).arg(JHHHD);
}

// A page the dispatcher queries before it shows it: a cancelled dialog frees it unseen.
StatsDecl QueryFirst(StatsDecl s) {
  s.order = ReportOrder::QueryFirst;
  return s;
}

// A page whose quantity combo reads "数量大于0".
StatsDecl Positive(StatsDecl s) {
  s.comboItems = {QStringLiteral("全部显示"), QStringLiteral("数量大于0"), QStringLiteral("数量等于0")};
  return s;
}

}  // namespace

const LedgerDecl& GiftReceiptLedger() {
  static const LedgerDecl d = [] {
    LedgerDecl l;
    l.title = QStringLiteral("获赠单明细账本");
    l.features = kLedgerFeatures;
    l.proc = QStringLiteral("PX_Get_HZDMXZB");  // no QueryType line
    l.grid = LedgerGrid({{"[%SUM%Q%]数量", "Qty"}});
    l.warehouseCaption = QStringLiteral("仓    库：");
    return l;
  }();
  return d;
}

StatsDecl PartnerStatsPage(TradeSide side) {
  using namespace DocCode;
  if (side == TradeSide::Sales) {
    StatsDecl s = Page(side, "单位销售统计", 300402, "PX_Get_DWXSTJ", "DWXSTJ", Dim::Partner);
    // the goods page's figures without the auxiliary quantity, with the
    // number of sales and the discounts before the gifts
    for (const ColumnDecl& c : SalesGoodsStats().columns) {
      if (c.field == QLatin1String("fzqty")) continue;
      if (c.field == QLatin1String("zpTotal"))
        s.columns.insert(s.columns.end(), {{"[%SUM%Q%]销售次数", "xsQty", 70},
                                           {"[%SUM%M%]优惠金额", "youhuiTotal", 70},
                                           {"[%SUM%M%]优惠后金额", "youhuihouTotal", 70}});
      s.columns.push_back(c);
    }
    s.filter.docTypes = {XSD, XSTHD, XSHHD, JZXSD, WTJSD, ZSD};
    s.ledger = &SalesLedger();
    return s;
  }
  StatsDecl s = Page(side, "单位进货统计", 300302, "PX_Get_DWJHTJ", "DWJHTJ", Dim::Partner);
  s.columns = PurchaseFigures();
  s.filter.docTypes = {JHD, JHTHD, JHHHD, JZJHD, STJSD, HZD};
  s.ledger = &PurchaseLedger();
  return s;
}

StatsDecl GoodsReturnStatsPage(TradeSide side) {
  const bool sales = side == TradeSide::Sales;
  StatsDecl s = sales ? Page(side, "商品销售退货统计", 300403, "PX_Get_SPXSTHTJ", "SPXSTHTJ", Dim::Goods)
                      : Page(side, "商品进货退货统计", 300303, "PX_Get_SPJHTHTJ", "SPJHTHTJ", Dim::Goods);
  s.features = kStatsNoLedgerFeatures;
  s.filter.pickers = FourPickers(QStringLiteral("2"));
  s.filter.size = sales ? QSize(328, 327) : QSize(300, 333);
  s.filter.fixedDocList = ReturnDocList(side, false);
  // the return rate in the tax decimals, without sign, where something was issued
  if (sales) s.rowFigures.figures = {Percent("Tax", "thQty", "ckQty", RowFigure::When::DivisorNotZero, true)};
  if (sales) {
    s.columns = {{"[%SUM%Q%]销售数量", "xsQty"},     {"[%SUM%M%]销售折后金额", "xsTotal"},
                 {"[%SUM%Q%]销售出库数量", "ckQty"}, {"[%SUM%M%]销售出库金额", "ckTotal"},
                 {"[%SUM%Q%]销售退货数量", "thQty"}, {"[%SUM%M%]销售退货金额", "thTotal"},
                 {"[%T%]退货率%", "Tax"}};
    s.columns[5].notCost = true;  // the customer's return at its sales price, no cost figure
  } else
    s.columns = {{"[%SUM%Q%]进货数量", "jhQty"},       {"[%SUM%M%Cost%]进货折后金额", "jhTotal"},
                 {"[%SUM%Q%]进货入库数量", "rkQty"},   {"[%SUM%M%Cost%]进货入库金额", "rkTotal"},
                 {"[%SUM%Q%]进货退货数量", "thQty"},   {"[%SUM%M%Cost%]进货退货金额", "thTotal"},
                 {"[%T%]退货率%", "Tax"}};
  return s;
}

StatsDecl PartnerReturnStatsPage(TradeSide side) {
  const bool sales = side == TradeSide::Sales;
  StatsDecl s = sales ? Page(side, "客户销售退货统计", 300404, "PX_Get_KHXSTHTJ", "KHXSTHTJ", Dim::Partner)
                      : Page(side, "单位进货退货统计", 300304, "PX_Get_DWJHTHTJ", "", Dim::Partner);
  s.features = kStatsNoLedgerFeatures;
  s.amountCombo = true;
  s.filter.fixedDocList = ReturnDocList(side, true);
  if (sales) {
    s.filter.pickers = {{"edbm3", "部门全名", Dim::Department},
                        {"edzy3", "职员全名", Dim::Employee},
                        {"edck3", "仓库全名", Dim::Warehouse},
                        {"edsp3", "商品全名", Dim::Goods}};
    s.filter.size = QSize(327, 333);
    s.rowFigures.figures = {Percent("Tax", "thTotal", "cktotal", RowFigure::When::DivisorNotZero, true)};
    s.columns = {{"[%SUM%M%]销售出库金额", "cktotal", 70}, {"[%SUM%M%]销售退货金额", "thTotal", 70}, {"[%T%]退货率%", "Tax"}};
    s.columns[1].notCost = true;  // returned at the sales price, no cost figure
  } else {
    s.filter.pickers = GoodsFirstPickers(QStringLiteral("17"));
    s.filter.size = QSize(300, 333);
    // 进货入库金额 stays visible without the cost right here
    ColumnDecl received{"[%SUM%M%]进货入库金额", "rkTotal"};
    received.notCost = true;
    s.columns = {received, {"[%SUM%M%Cost%]进货退货金额", "thTotal"}, {"[%T%]退货率%", "Tax"}};
  }
  return s;
}

const StatsDecl& PartnerPurchaseStats() {
  static const StatsDecl d = PartnerStatsPage(TradeSide::Purchase);
  return d;
}

const StatsDecl& GoodsPurchaseReturnStats() {
  static const StatsDecl d = GoodsReturnStatsPage(TradeSide::Purchase);
  return d;
}

const StatsDecl& PartnerPurchaseReturnStats() {
  static const StatsDecl d = PartnerReturnStatsPage(TradeSide::Purchase);
  return d;
}

const StatsDecl& GiftReceiptStats() {
  static const StatsDecl d = [] {
    StatsDecl s = QueryFirst(Page("获赠单统计", 30031304, "PX_Get_HZDTJ", "SPJHTJ", Dim::Goods));
    s.filter.size = QSize(355, 331);
    s.filter.fixedDocList = QStringLiteral(" (%1,0) ").arg(DocCode::HZD);
    s.filter.keepDatesInButtonBar = true;
    s.columns = {{"[]辅助赠送数量", "fzqty"}, {"[%SUM%Q%]赠送数量", "Qty"}};
    s.hiddenLabels = {QStringLiteral("lbbm")};  // the ledger still shows the department chosen
    s.ledger = &GiftReceiptLedger();
    return s;
  }();
  return d;
}

const StatsDecl& ReceiptStats() {
  static const StatsDecl d = [] {
    StatsDecl s = QueryFirst(Page("进货单统计", 30031301, "PX_Get_JHDTJ", "SPJHTJ", Dim::Goods));
    s.filter.pickers = FourPickers(QStringLiteral("12"));
    s.filter.fixedDocList = QStringLiteral(" (%1)").arg(DocCode::JHD);
    s.columns = {{"[]辅助进货数量", "fzqty"},
                 {"[%SUM%Q%]进货数量", "Qty"},
                 {"[%P%Cost%]进货均价", "price"},
                 {"[%SUM%M%Cost%]折后金额", "discounttotal"},
                 {"[%SUM%M%Cost%F%]税额", "Taxtotal"},
                 {"[%P%Cost%F%]含税单价", "TaxPrice"},
                 {"[%SUM%M%Cost%F%]价税合计", "taxTotalSum"},
                 {"[%SUM%M%]运费", "yunfeiTotal", 100, kOptionFreight},
                 {"[%P%Cost%]入库单价", "costPrice"},
                 {"[%SUM%M%Cost%]入库金额", "costtotal"}};
    s.ledger = &PurchaseLedger();
    return s;
  }();
  return d;
}

const StatsDecl& ReceiptReturnStats() {
  static const StatsDecl d = [] {
    StatsDecl s = QueryFirst(Page("进货退货单统计", 30031302, "PX_Get_JHTHDTJ", "JHTHDTJ", Dim::Goods));
    s.filter.pickers = FourPickers(QStringLiteral("13"));
    s.filter.fixedDocList = QStringLiteral(" (%1)").arg(DocCode::JHTHD);
    s.columns = {{"[]辅助退货数量", "fzqty"},
                 {"[%SUM%Q%]进货退货数量", "Qty"},
                 {"[%P%Cost%]进货退货均价", "price"},
                 {"[%SUM%M%Cost%]进货退货金额", "discounttotal"},
                 {"[%SUM%M%Cost%F%]税额", "Taxtotal"},
                 {"[%P%Cost%F%]含税单价", "TaxPrice"},
                 {"[%SUM%M%Cost%F%]价税合计", "taxTotalSum"}};
    // the purchase ledger retitled, window included: its layout and print apart, its red filter stored as the ledger's
    s.ledger = &PurchaseLedger();
    s.ledgerTitle = QStringLiteral("进货退货明细账本");
    s.ledgerCaptioned = true;
    return s;
  }();
  return d;
}

const StatsDecl& GoodsOrderStats() {
  static const StatsDecl d =
      OrderStatsPage("商品进货订单统计", 30031501, "PX_Get_SPJHDDTJ", "", Dim::Goods, 0, DocCode::JHDD);
  return d;
}

const StatsDecl& PartnerOrderStats() {
  static const StatsDecl d =
      OrderStatsPage("单位进货订单统计", 30031502, "PX_Get_DWJHDDTJ", "XSPHB", Dim::Partner, 1, DocCode::JHDD);
  return d;
}

const StatsDecl& EmployeeOrderStats() {
  static const StatsDecl d =
      OrderStatsPage("职员进货订单统计", 30031503, "PX_Get_ZYJHDDTJ", "XSPHB", Dim::Employee, 2, DocCode::JHDD);
  return d;
}

namespace {
// The purchased, distributed and gift parts with their prices; no cost tags.
std::vector<ColumnDecl> AnalysisFigures() {
  return {{"[%SUM%Q%]进货数量", "xsQty", 70}, {"[%P%]进货单价", "xsprice", 70}, {"[%SUM%M%]进货金额", "xstotal", 70},
          {"[%SUM%Q%]配送数量", "psQty", 70}, {"[%P%]配送单价", "psprice", 70}, {"[%SUM%M%]配送金额", "pstotal", 70},
          {"[%SUM%Q%]赠送数量", "zsQty", 70}, {"[%P%]赠送单价", "zsprice", 70}, {"[%SUM%M%]赠送金额", "zstotal", 70}};
}
}  // namespace

const LedgerDecl& PurchaseAnalysisLedger() {
  static const LedgerDecl d = [] {
    LedgerDecl l;
    l.title = QStringLiteral("进货统计分析明细账本");
    l.features = kLedgerFeatures;
    l.proc = QStringLiteral("PX_Get_SPJHTJFXMX");
    l.queryType = QStringLiteral("XSMXZB");
    l.grid = LedgerGrid(AnalysisFigures());
    // the document's kind after its summary; every figure, the prices too, as the server sends it
    l.grid.insert(l.grid.begin() + 6, {ColumnSet::None, {QStringLiteral("单据类型"), QStringLiteral("dj_caption"), 100}, 0});
    l.derivePrices = false;
    l.prices.clear();
    l.warehouseCaption = QStringLiteral("仓库：");
    l.goodsCaption = QStringLiteral("商品：");
    return l;
  }();
  return d;
}

const StatsDecl& PurchaseAnalysis() {
  static const StatsDecl d = [] {
    StatsDecl s = QueryFirst(Page("进货统计分析", 3025, "PX_Get_SPJHTJFX", "XSPHB", Dim::Goods));
    s.filter.pickers = {{"eddw", "单位全名", Dim::Partner},
                        {"edzy", "职员全名", Dim::Employee},
                        {"edck", "仓库全名", Dim::Warehouse},
                        {"edbm", "部门全名", Dim::Department}};
    s.filter.docTypes = {DocCode::JHD, DocCode::JHTHD};
    s.filter.datesOnce = true;
    s.filter.keepDatesInButtonBar = true;
    s.treeKeyOnly = true;
    s.listRefusal = QStringLiteral("只能对一类进行列表！");
    s.filterSuffix = QStringLiteral(";ListType=0");
    s = Positive(s);
    s.columns = AnalysisFigures();
    // the three unit prices from the server's amounts and quantities, without sign (class rows too)
    s.rowFigures.figures = {UnitPrice("xsprice", "xstotal", {"xsQty"}), UnitPrice("zsprice", "zstotal", {"zsQty"}),
                            UnitPrice("psprice", "pstotal", {"psQty"})};
    s.ledger = &PurchaseAnalysisLedger();
    return s;
  }();
  return d;
}

const StatsDecl& GoodsMonthlyStats() {
  static const StatsDecl d = [] {
    StatsDecl s = QueryFirst(Page("商品进货月分析", 300308, "PX_Get_SPJHYFX", "SPJHYFX", Dim::Goods));
    s.features = kStatsNoLedgerFeatures;
    s.filter.yearOnly = true;
    s = Positive(s);
    s.filter.docTypes = {DocCode::JHD, DocCode::JHTHD, DocCode::JHHHD, DocCode::JZJHD, DocCode::STJSD};
    s.bands = MonthBands(QStringLiteral("[%SUM%M%Cost%]金额"));
    return s;
  }();
  return d;
}

namespace {
// The saved groups of a purchase distribution; a new group takes its name as
// typed, an empty one too.
GroupDecl PurchaseGroup(int kind, const QString& iniKey, Dim members) {
  GroupDecl g{kind, iniKey, members};
  g.blankGroupName = true;
  return g;
}

// A distribution page: the goods rows spread over the members of a saved group.
StatsDecl Distribution(const char* title, int module, const char* proc, const char* queryType, const GroupDecl& group) {
  StatsDecl s = Page(title, module, proc, queryType, Dim::Goods);
  s.features = FeaturesFromHalves(0x0502321F, 0);  // with the add button as "我的查询"
  s.order = ReportOrder::QueryFirst;
  s.group = &group;
  s.groupAsTicked = true;  // the ticks at the query, a cancelled 我的查询's too, make the bands
  s.load = kQuietKeepingRows;
  s.filter.docTypes = {DocCode::JHD, DocCode::JHTHD, DocCode::JHHHD, DocCode::JZJHD, DocCode::STJSD};
  s.ledger = &PurchaseLedger();
  return s;
}
}  // namespace

const StatsDecl& PartnerPurchaseDistribution() {
  static const GroupDecl group = PurchaseGroup(1, QStringLiteral("单位进货分布选择组"), Dim::Partner);
  static const StatsDecl d = [] {
    StatsDecl s = Distribution("单位进货分布", 300305, "PX_Get_DWJHFB", "DWJHFB", group);
    s.filter.pickers = {{QStringLiteral("edzy0"), QStringLiteral("职员全名"), Dim::Employee},
                        {QStringLiteral("edck0"), QStringLiteral("仓库全名"), Dim::Warehouse},
                        {QStringLiteral("edbm0"), QStringLiteral("部门全名"), Dim::Department}};
    return s;
  }();
  return d;
}

const StatsDecl& WarehousePurchaseDistribution() {
  static const GroupDecl group = PurchaseGroup(2, QStringLiteral("仓库进货分布选择组"), Dim::Warehouse);
  static const StatsDecl d = [] {
    StatsDecl s = Distribution("仓库进货分布", 300306, "PX_Get_CKJHFB", "CKJHFB", group);
    s.dimPrefix = QStringLiteral(";sptype=0");
    s.treeSuffix = QStringLiteral(";TreeView=1;sptype=0");
    s.filter.pickers = {{QStringLiteral("eddw0"), QStringLiteral("单位全名"), Dim::Partner},
                        {QStringLiteral("edzy0"), QStringLiteral("职员全名"), Dim::Employee},
                        {QStringLiteral("edbm0"), QStringLiteral("部门全名"), Dim::Department}};
    return s;
  }();
  return d;
}

LedgerDecl ExchangeLedgerPage(TradeSide side) {
  const bool sales = side == TradeSide::Sales;
  LedgerDecl l;
  l.title = sales ? QStringLiteral("销售换货明细账本") : QStringLiteral("进货换货明细账本");
  l.features = kLedgerFeatures;
  l.proc = sales ? QStringLiteral("PX_Get_XSHHMXZB") : QStringLiteral("PX_Get_JHHHMXZB");
  l.queryType = sales ? QStringLiteral("XSHHMXZB") : QStringLiteral("JHHHMXZB");
  l.warehouseLabels = {{QStringLiteral("lbckrk"), QStringLiteral("入库仓库：")},
                       {QStringLiteral("lbckck"), QStringLiteral("出库仓库：")}};
  auto col = [](const QString& caption, const char* field, int width, int band = 1) {
    return LedgerItem{ColumnSet::None, {caption, QLatin1String(field), width}, band};
  };
  // the captions of the goods coming back (set 0) and of those going out (set 1)
  const QStringList c = sales ? QStringList{"[%SUM%Q%]退货数量", "[%F%]退货辅助数量", "[%P%]退货含税单价",
                                            "[%SUM%M%]退货价税合计", "[%SUM%Q%]销售数量", "[%F%]销售辅助数量",
                                            "[%P%]销售含税单价", "[%SUM%M%]价税合计"}
                              : QStringList{"[%SUM%Q%]退货出库数量", "[]辅助退货出库数量", "[%P%]退货单价",
                                            "[%SUM%M%]退货价税合计", "[%SUM%Q%]进货数量", "[]辅助进货数量",
                                            "[%P%]进货单价", "[%SUM%M%]进货价税合计"};
  // no cost tags: the ledger's prices and amounts show without the cost right
  l.grid = {col("isred", "isred", 0, 0),
            col("id", "id", 0, 0),
            col("djType", "djType", 0, 0),
            col("日期", "date", 100, 0),
            col("编号", "code", 140, 0),
            col("sp_id", "sp_id", 0, 0),
            {ColumnSet::Goods, {}, 1},
            // the configured warehouse captions; the codes start hidden and exist only with the field right
            {ColumnSet::WarehouseSide, {QStringLiteral("入库"), QStringLiteral("rk_")}, 1},
            {ColumnSet::WarehouseSide, {QStringLiteral("出库"), QStringLiteral("ck_")}, 1},
            col("dw_id", "dw_id", 0),
            {ColumnSet::Partner, {}, 1},
            col(c[0], "Qty_", 100),
            col(c[1], "fzqty_", 100),
            col(c[2], "price_", 100),
            col(c[3], "taxTotalSum_", 100),
            col(c[4], "Qty", 100),
            col(c[5], "fzqty", 100),
            col(c[6], "price", 100),
            col(c[7], "taxTotalSum", 100),
            col("摘要", "summery", 100)};
  // tax-included amounts per unit, never negative; a zero quantity or amount keeps the server's price
  l.prices = {{"price", "taxTotalSum", {"Qty"}}, {"price_", "taxTotalSum_", {"Qty_"}}};
  // the purchase ledger clears its rows only when the answer has come
  if (!sales) l.load = kProgressKeepingRows;
  return l;
}

const LedgerDecl& ExchangeLedger() {
  static const LedgerDecl d = ExchangeLedgerPage(TradeSide::Purchase);
  return d;
}

const StatsDecl& ExchangeStats() {
  static const StatsDecl d = [] {
    StatsDecl s = QueryFirst(Page("进货换货单统计", 30031303, "PX_Get_JHHHDTJ", "JHHHDTJ", Dim::Goods));
    // the two warehouses travel in ckStr as tokens of their own, not as its fragment
    s.filter.pickers = {{"eddw0", "单位全名", Dim::Partner},
                        {"edzy0", "职员全名", Dim::Employee},
                        {"edck0rk", "入库仓库", Dim::Warehouse, {}, QStringLiteral("lbckrk"), QStringLiteral("入库仓库：")},
                        {"edck0ck", "出库仓库", Dim::Warehouse, {}, QStringLiteral("lbckck"), QStringLiteral("出库仓库：")},
                        {"edbm0", "部门全名", Dim::Department}};
    s.filter.tokens = {{QStringLiteral("edck0ck"), Dim::Warehouse, QStringLiteral(";cukuck=")},
                       {QStringLiteral("edck0rk"), Dim::Warehouse, QStringLiteral(";rukuck=")}};
    s.filter.fixedDocList = QStringLiteral(" (%1,0) ").arg(DocCode::JHHHD);
    s.filter.keepDates = KeepDatesBox::AfterFirstOk;
    s.columns = {{"[%SUM%Q%]退货出库数量", "Qty_"},       {"[]辅助退货出库数量", "fzqty_"},
                 {"[%P%Cost%]退货单价", "price_"},         {"[%SUM%M%Cost%]退货价税合计", "taxTotalSum_"},
                 {"[%SUM%Q%]进货数量", "Qty"},             {"[]辅助进货数量", "fzqty"},
                 {"[%P%Cost%]进货单价", "price"},          {"[%SUM%M%Cost%]进货价税合计", "taxTotalSum"}};
    s.ledger = &ExchangeLedger();
    return s;
  }();
  return d;
}

namespace {
const bool kRegistered = [] {
  for (const StatsDecl* s : {&PartnerPurchaseStats(), &GoodsPurchaseReturnStats(), &PartnerPurchaseReturnStats(),
                             &ReceiptStats(), &ReceiptReturnStats(), &GiftReceiptStats(), &GoodsOrderStats(),
                             &PartnerOrderStats(), &EmployeeOrderStats(), &GoodsMonthlyStats(),
                             &PurchaseAnalysis(), &PartnerPurchaseDistribution(), &WarehousePurchaseDistribution(), &ExchangeStats()})
    AddStatsPage(*s);
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
