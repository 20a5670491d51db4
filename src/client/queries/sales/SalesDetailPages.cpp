#include "client/queries/sales/SalesDetailPages.h"

namespace tovrin::queries {

namespace {

const std::vector<int> kSalesKinds = {DocCode::XSD, DocCode::XSTHD, DocCode::XSHHD, DocCode::JZXSD, DocCode::WTJSD};

// The sales lines of a period. The partner page shows the discount, tax and
// line-note columns from the start and has no document notes.
ListDecl Details(const char* title, int module, bool partnerPage) {
  ListDecl l;
  l.title = QString::fromUtf8(title);
  l.module = module;
  l.features = FeaturesFromHalves(0x0602000F, 0);
  l.proc = QStringLiteral("PX_Get_SPXSMXHZB");
  l.queryType = QStringLiteral("SPXSMXHZB");
  l.filter.pageCaption = l.title;
  l.filter.size = QSize(419, 352);
  l.filter.pickers = {{"edsp3", "商品全名", Dim::Goods},       {"eddw3", "单位全名", Dim::Partner},
                      {"edzy3", "职员全名", Dim::Employee},    {"edck3", "仓库全名", Dim::Warehouse},
                      {"eddq3", "地区全名", Dim::Partner, QStringLiteral("area")}, {"edbm3", "部门全名", Dim::Department}};
  l.filter.tokens = {{QStringLiteral("eddq3"), Dim::Partner, QStringLiteral(";dqid="), true}};
  l.filter.docTypes = kSalesKinds;
  l.combo = {QStringLiteral("cbqty"), QStringLiteral("过滤"), {QStringLiteral("全部显示"), QStringLiteral("毛利小于0")},
             QStringLiteral(";qty="), 0, {}};
  std::vector<LedgerItem> document = {ColumnItem("制单日期", "date", 100), ColumnItem("单据编号", "code", 140),
                                      ColumnItem("单据类型", "dj_Caption", 100)};
  if (!partnerPage) {
    // hidden until the column configuration shows them
    document.push_back(ColumnItem("[%F%]单据摘要", "summery", 100));
    document.push_back(ColumnItem("[%F%]附加说明", "comment", 100));
  }
  const char* discount = partnerPage ? "[%D%]折扣" : "[%F%D%]折扣";
  const char* discountPrice = partnerPage ? "[%P%]折后单价" : "[%F%P%]折后单价";
  const char* discountTotal = partnerPage ? "[%SUM%M%]折后金额" : "[%F%SUM%M%]折后金额";
  const char* taxTotal = partnerPage ? "[%SUM%M%]含税金额" : "[%F%SUM%M%]含税金额";
  const char* rowComment = partnerPage ? "[]行摘要" : "[%F%]行摘要";
  l.grid = DocumentLineGrid(document, {{"[%F%]批号", "ph", 100},
                                       {"[%F%]生产日期", "outdate", 100},
                                       {"[%F%]有效期至", "yxqdate", 100},
                                       {"[%SUM%Q%]销售数量", "qty", 60},
                                       {"[%P%]单价", "Price", 120},
                                       {"[%SUM%M%]金额", "Total", 120},
                                       {QString::fromUtf8(discount), "discount", 60},
                                       {QString::fromUtf8(discountPrice), "discountprice", 60},
                                       {QString::fromUtf8(discountTotal), "discounttotal", 60},
                                       {"[%SUM%M%F%]税额", "Taxtotal", 60},
                                       {"[%P%F%]含税单价", "TaxPrice", 60},
                                       {QString::fromUtf8(taxTotal), "taxTotalSum", 60},
                                       {"[%P%Cost%]成本单价", "costPrice", 100},
                                       {"[%SUM%M%Cost%]成本金额", "costTotal", 100},
                                       {"[%SUM%M%Cost%]毛利金额", "mlTotal", 100},
                                       {QString::fromUtf8(rowComment), "rowcomment", 150}});
  l.grid.push_back({ColumnSet::None, {QStringLiteral("[]介绍人"), QStringLiteral("JieShaoRenName"), 100, kOptionIntroducer}, 1});
  l.grid.push_back(
      {ColumnSet::None, {QStringLiteral("[%SUM%M%]介绍人提成"), QStringLiteral("JieShaoRenTotal"), 100, kOptionIntroducer}, 1});
  // a return line (negative quantity and amounts) shows positive prices; its margin keeps its sign
  l.prices = {{"Price", "Total", {"qty"}},
              {"discountprice", "discounttotal", {"qty"}},
              {"TaxPrice", "taxTotalSum", {"qty"}},
              {"costPrice", "costTotal", {"qty"}}};
  l.markedRows = true;  // a red-word document's lines in the class style
  l.rowFigures.rowQty = QStringLiteral("qty");
  l.rowFigures.figures = {Difference("mlTotal", {"discounttotal"}, {"costTotal"}, FigureRound::Money)};
  return l;
}

}  // namespace

const ListDecl& GoodsSalesDetails() {
  static const ListDecl d = Details("商品销售明细汇总表", 300410, false);
  return d;
}

const ListDecl& PartnerSalesDetails() {
  static const ListDecl d = Details("单位销售明细汇总表", 300411, true);
  return d;
}

const LedgerDecl& SalesCostLines() {
  static const LedgerDecl d = [] {
    LedgerDecl l;
    l.title = QStringLiteral("成本明细清单");
    l.features = FeaturesFromHalves(0x0002000F, 0);
    l.proc = QStringLiteral("PX_Get_CBMXB");
    l.queryType = QStringLiteral("CBMXB");
    l.labels = {{QStringLiteral("lbdjcode"), QStringLiteral("单据编号：")}};
    l.redCombo = false;
    l.rowToken = QStringLiteral(";bill_id=");
    l.rowLabel = {QStringLiteral("lbdjcode"), QStringLiteral("code")};
    l.grid = DocumentLedgerHead();
    l.grid.insert(l.grid.end(), {
              HiddenItem("sp_id"),
              HiddenItem("ck_id"),
              HiddenItem("dw_id"),
              {ColumnSet::None, {QStringLiteral("ZY_id"), QStringLiteral("zy_id"), 0}, 0},
              ColumnItem("[%SUM%Q%]销售数量", "Qty", 100),
              ColumnItem("[%P%]销售单价", "price", 100),
              ColumnItem("[%SUM%M%]销售收入", "total", 100),
              ColumnItem("[%P%Cost%]成本单价", "costprice", 100),
              ColumnItem("[%SUM%M%Cost%]成本金额", "costtotal", 100),
              ColumnItem("[%SUM%M%Cost%]销售毛利", "ml", 100),
              SetItem(ColumnSet::Goods),
              SetItem(ColumnSet::Warehouse),
              SetItem(ColumnSet::Partner),
              SetItem(ColumnSet::Employee)});
    l.prices = {{"price", "total", {"Qty"}}, {"costprice", "costtotal", {"Qty"}}};
    // the margin always, also where it is 0
    l.rowFigures.figures = {Difference("ml", {"total"}, {"costtotal"}, FigureRound::None, RowFigure::When::Always)};
    return l;
  }();
  return d;
}

const ListDecl& SalesCostTable() {
  static const ListDecl d = [] {
    ListDecl l;
    l.title = QStringLiteral("商品销售成本表");
    l.module = 300412;
    l.features = FeaturesFromHalves(0x0702000F, 0);
    l.proc = QStringLiteral("PX_Get_SPXSCBB");
    l.queryType = QStringLiteral("SPXSCBB");
    l.load = kQuietKeepingRows;
    l.filter.pageCaption = l.title;
    l.filter.size = QSize(363, 353);
    l.filter.pickers = {{"edsp0", "商品全名", Dim::Goods},   {"eddw0", "单位全名", Dim::Partner}, {"edzy0", "职员全名", Dim::Employee},
                        {"edck0", "仓库全名", Dim::Warehouse}, {"edbm0", "部门全名", Dim::Department}};
    l.filter.fixedDocList = DocTypeList(kSalesKinds);
    l.combo = {QStringLiteral("cbred"), QStringLiteral("过滤红冲"), {QStringLiteral("全部显示"), QStringLiteral("不显示红冲单据")},
               QStringLiteral(";isred="), 0, QStringLiteral("cbredItemIndex")};
    l.grid = {HiddenItem("isred"),
              HiddenItem("djType"),
              HiddenItem("id"),
              ColumnItem("单据编号", "code", 140, 0),
              ColumnItem("日期", "date", 100),
              ColumnItem("单据类型", "dj_Caption", 100),
              ColumnItem("摘要", "summery", 100),
              HiddenItem("dw_id"),
              HiddenItem("zy_id"),
              HiddenItem("bm_id"),
              HiddenItem("ck_id"),
              ColumnItem("[%SUM%M%]销售收入", "Total", 120),
              ColumnItem("[%SUM%M%]优惠", "youhuiTotal", 120),
              ColumnItem("[%SUM%M%Cost%]销售成本", "costTotal", 100),
              ColumnItem("[%SUM%M%Cost%]销售毛利", "ml", 100),
              ColumnItem("[%T%Cost%]毛利率%", "mll", 100),
              SetItem(ColumnSet::Partner),
              SetItem(ColumnSet::Department),
              SetItem(ColumnSet::Employee),
              SetItem(ColumnSet::Warehouse)};
    // the margin unrounded where it is not 0, then its rate of the revenue where that is not 0
    l.rowFigures.figures = {Difference("ml", {"Total"}, {"costTotal", "youhuiTotal"}, FigureRound::None),
                            Percent("mll", "ml", "Total", RowFigure::When::DivisorNotZero)};
    l.redRows = true;
    l.ledger = &SalesCostLines();
    l.order = ReportOrder::QueryFirst;
    return l;
  }();
  return d;
}

namespace {
const bool kRegistered = [] {
  for (const ListDecl* l : {&GoodsSalesDetails(), &PartnerSalesDetails(), &SalesCostTable()}) AddListPage(*l);
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
