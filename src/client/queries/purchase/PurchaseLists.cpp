// The purchase list pages declared on the report framework.
#include "client/queries/purchase/PurchaseLists.h"

namespace tovrin::queries {

namespace {

const PickerDecl kGoods{"edsp0", "商品全名", Dim::Goods}, kPartner{"eddw0", "单位全名", Dim::Partner},
    kEmployee{"edzy0", "职员全名", Dim::Employee}, kWarehouse{"edck0", "仓库全名", Dim::Warehouse},
    kDepartment{"edbm0", "部门全名", Dim::Department};

// The purchase lines of a period; the two titles differ in the width of the stock-in columns.
ListDecl Details(const char* title, int module, int stockInWidth) {
  ListDecl l;
  l.title = QString::fromUtf8(title);
  l.module = module;
  l.features = FeaturesFromHalves(0x0602000F, 0);
  l.proc = QStringLiteral("PX_Get_SPJHMXHZB");
  l.queryType = QStringLiteral("SPJHMXHZB");
  l.filter.pageCaption = l.title;
  l.filter.pickers = {kGoods, kPartner, kEmployee, kWarehouse, kDepartment,
                      {"edarea0", "地区全名", Dim::Partner, QStringLiteral("area")}};
  l.filter.tokens = {{QStringLiteral("edarea0"), Dim::Partner, QStringLiteral(";dqid="), true}};
  l.filter.docTypes = {DocCode::JHD, DocCode::JHTHD, DocCode::JHHHD, DocCode::JZJHD, DocCode::STJSD};
  l.combo = {QStringLiteral("cbred"), QStringLiteral("过滤红冲"), {QStringLiteral("全部显示"), QStringLiteral("不显示红冲单据")},
             QStringLiteral(";isred="), 0, QStringLiteral("cbredItemIndex")};
  l.grid = DocumentLineGrid({ColumnItem("制单日期", "date", 100), ColumnItem("单据编号", "code", 140), ColumnItem("单据类型", "dj_Caption", 100)},
                    {{"[%F%]批号", "ph", 100},
                                {"[%F%]生产日期", "outdate", 100},
                                {"[%F%]有效期至", "yxqdate", 100},
                                {"[%SUM%Q%]数量", "qty", 60},
                                {"[%P%Cost%]单价", "Price", 120},
                                {"[%SUM%M%Cost%]金额", "Total", 120},
                                {"[%D%]折扣", "discount", 60},
                                {"[%P%Cost%]折后单价", "discountprice", 60},
                                {"[%SUM%M%Cost%]折后金额", "discounttotal", 60},
                                {"[%SUM%M%Cost%F%]税额", "Taxtotal", 60},
                                {"[%P%Cost%F%]含税单价", "TaxPrice", 60},
                                {"[%SUM%M%Cost%]含税金额", "taxTotalSum", 60},
                                {"[%SUM%M%]运费", "yunfeiTotal", 100, kOptionFreight},
                                {"[%P%Cost%]入库单价", "costPrice", stockInWidth},
                                {"[%SUM%M%Cost%]入库金额", "costTotal", stockInWidth},
                                {"[]行摘要", "rowcomment", 150}});
  // a return line (negative quantity and amounts) shows positive prices
  l.prices = {{"Price", "Total", {"qty"}},
              {"discountprice", "discounttotal", {"qty"}},
              {"TaxPrice", "taxTotalSum", {"qty"}},
              {"costPrice", "costTotal", {"qty"}}};
  l.redRows = true;
  return l;
}

}  // namespace

const ListDecl& PriceFluctuation() {
  static const ListDecl d = [] {
    ListDecl l;
    l.title = QStringLiteral("商品进价波动分析");
    l.module = 300307;
    l.features = FeaturesFromHalves(0x0402000F, 0);
    l.proc = QStringLiteral("PX_Get_SPJJBDB");  // no QueryType line
    l.filter.pageCaption = l.title;
    l.filter.pickers = {kGoods, kPartner};
    l.filter.noDates = true;
    l.filter.fixedDocList = QStringLiteral("(0)");
    l.filter.fixedFragments = {{Dim::Department, QStringLiteral(";Other=1")}};
    l.combo = {QStringLiteral("cbqty"), QStringLiteral("过滤"), {QStringLiteral("全部显示"), QStringLiteral("无发生不显示")},
               QStringLiteral(";qty="), 1, QStringLiteral("cbqtyItemIndex")};
    l.grid = {SetItem(ColumnSet::Goods), SetItem(ColumnSet::Partner)};
    // prices in the money decimals, masked without the cost right, no footer
    for (int i = 1; i <= 7; ++i)
      l.grid.push_back({ColumnSet::None, {QStringLiteral("[%M%Cost%]最近进价%1").arg(i), QStringLiteral("buyPrice%1").arg(i), 80}, 1});
    l.grid.push_back(ColumnItem("[%M%Cost%]最低进价", "MinPrice", 80));
    l.grid.push_back(ColumnItem("[%M%Cost%]平均进价", "avgPrice", 80));
    l.opensBill = false;
    return l;
  }();
  return d;
}

const ListDecl& GoodsPurchaseDetails() {
  static const ListDecl d = Details("商品进货明细汇总表", 300310, 100);
  return d;
}

const ListDecl& PartnerPurchaseDetails() {
  static const ListDecl d = Details("单位进货明细汇总表", 300311, 60);
  return d;
}

const ListDecl& OrderLineQuery() {
  static const ListDecl d = [] {
    const QStringList states = {QStringLiteral("全部显示"), QStringLiteral("未完成"), QStringLiteral("已发货"),
                                QStringLiteral("已完成"), QStringLiteral("强制完成")};
    ListDecl l;
    l.title = QStringLiteral("进货订单明细查询");
    l.module = 300316;
    l.features = FeaturesFromHalves(0x0602000F, 0);
    l.proc = QStringLiteral("PX_Get_JHDDMXCX");
    l.queryType = QStringLiteral("JHDDMXCX");
    l.load = kQuietEmptied;
    l.filter.pageCaption = l.title;
    l.filter.size = QSize(319, 390);
    l.filter.pickers = {kGoods, kPartner, kEmployee, kWarehouse, kDepartment};
    l.filter.fixedDocList = QStringLiteral(" (%1,0) ").arg(DocCode::JHDD);
    l.filter.states = {QStringLiteral("订单状态"), states, 1, true};
    l.markedRows = true;  // a red-word document's lines in the class style
    l.combo = {QStringLiteral("cbddzt"), QStringLiteral("订单状态"), states, QStringLiteral(";dingdianzhuangtai="), 1, {}};
    l.grid = DocumentLineGrid({ColumnItem("单据编号", "code", 140), ColumnItem("制单日期", "date", 100), ColumnItem("单据类型", "dj_Caption", 100),
                       ColumnItem("交货日期", "sfkdate", 100)},
                      {{"[%P%Cost%]订货进价", "Price", 120},
                                  {"[%SUM%Q%]订货数量", "dinghuoqty", 60},
                                  {"[%SUM%Q%]补订数量", "budingqty", 60},
                                  {"[%SUM%Q%]完成数量", "wanchengqty", 60},
                                  {"[%SUM%Q%]强制完成数量", "qiangzhiwanchengqty", 60},
                                  {"[%SUM%Q%]未完成数量", "weiwanchengqty", 60},
                                  {"[%SUM%M%Cost%]订货金额", "dinghuoTotal", 60},
                                  {"[%SUM%M%Cost%]补订金额", "budingTotal", 60},
                                  {"[%SUM%M%Cost%]完成金额", "wanchengTotal", 60},
                                  {"[%SUM%M%Cost%]强制完成金额", "qiangzhiwanchengTotal", 60},
                                  {"[%SUM%M%Cost%]未完成金额", "weiwanchengTotal", 60},
                                  {"[%SUM%Q%]赠品数量", "zengpinqty", 60},
                                  {"[%F%]单据摘要", "summery", 100},
                                  {"[%F%]附加说明", "comment", 100},
                                  {"[%F%]行摘要", "rowComment", 100}});
    return l;
  }();
  return d;
}

namespace {
const bool kRegistered = [] {
  for (const ListDecl* l : {&PriceFluctuation(), &GoodsPurchaseDetails(), &PartnerPurchaseDetails(), &OrderLineQuery()})
    AddListPage(*l);
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
