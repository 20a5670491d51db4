// 仓库流水账 (300515): the lines of the documents that move stock in a date
// range, declared as a list page: the partner, employee, warehouse and goods
// pickers, the red and direction filters, the amounts the page derives, and
// the print cut-off date it may record after printing.
#include "client/queries/stock/StockJournal.h"

#include "client/queries/ListDecl.h"
#include "common/Numbers.h"

namespace tovrin::queries {

namespace {
constexpr int kSalesReturn = 2, kLoss = 12, kOverflow = 13, kConsignmentReturn = 47;
}

JournalFigures JournalLine(int djType, Money qty, Money price, Money costPrice) {
  auto amount = [](Money a, Money b) {
    const Money m = Money::fromDouble(RoundMoney((a * b).toDouble()));
    return m < Money() ? -m : m;
  };
  JournalFigures f{amount(qty, price), amount(qty, costPrice), {}};
  f.lrtotal = djType == kLoss || djType == kOverflow ? f.total : f.total - f.costtotal;
  if (djType == kSalesReturn || djType == kConsignmentReturn || djType == kLoss) f.lrtotal = -f.lrtotal;
  return f;
}

const ListDecl& JournalPage() {
  static const ListDecl d = [] {
    ListDecl l;
    l.title = QStringLiteral("仓库流水账");
    l.module = 300515;
    l.features = FeaturesFromHalves(0x0602000F, 0);
    l.proc = QStringLiteral("PX_Get_CKLSZ");
    l.queryType = QStringLiteral("CKLSZ");
    l.filter.pageCaption = l.title;
    l.filter.size = QSize(355, 351);
    l.filter.pickers = {{QStringLiteral("eddw3"), QStringLiteral("单位全名"), Dim::Partner},
                        {QStringLiteral("edzy3"), QStringLiteral("职员全名"), Dim::Employee},
                        {QStringLiteral("edck3"), QStringLiteral("仓库全名"), Dim::Warehouse},
                        {QStringLiteral("edsp3"), QStringLiteral("商品全名"), Dim::Goods}};
    QStringList types;
    for (int t : {5, 6, 7, 1, 2, 3, 12, 13, 10, 11, 15, 16, 9, 45, 48, 43, 47, 35, 36, 38, 39, 53, 54, 55, 59, 60})
      types << QString::number(t);
    l.filter.fixedDocList = QStringLiteral(" (") + types.join(u',') + QStringLiteral(",0) ");
    l.filter.fixedFragments = {{Dim::Department, QStringLiteral(";Other=1")}};
    l.combo = {QStringLiteral("cbred"), QStringLiteral("过滤红冲"), {QStringLiteral("全部显示"), QStringLiteral("不显示红冲单据")},
               QStringLiteral(";isred="), 0, QStringLiteral("cbredItemIndex")};
    l.second = {QStringLiteral("cbtype"), QStringLiteral("显示过滤"),
                {QStringLiteral("全部显示"), QStringLiteral("只查看入库"), QStringLiteral("只查看出库")}, QStringLiteral(";istype=")};
    l.grid = {{ColumnSet::None, {"isred", "isred", 0}, 0},          {ColumnSet::None, {"djType", "djType", 0}, 0},
              {ColumnSet::None, {"id", "id", 0}, 0},                {ColumnSet::None, {"dw_id", "dw_id", 0}, 0},
              {ColumnSet::None, {"sp_id", "sp_id", 0}, 0},          {ColumnSet::None, {"zy_id", "zy_id", 0}, 0},
              {ColumnSet::None, {"单据编号", "code", 140}, 1},      {ColumnSet::None, {"日期", "date", 70}, 1},
              {ColumnSet::None, {"单据类型", "djname", 70}, 1},     {ColumnSet::None, {"摘要", "summery", 100}, 1},
              {ColumnSet::Partner, {}, 1},                          {ColumnSet::Goods, {}, 1},
              {ColumnSet::Employee, {}, 1},                         {ColumnSet::None, {"[%F%]批号", "ph", 50}, 1},
              {ColumnSet::None, {"[%F%]生产日期", "OutDate", 70}, 1}, {ColumnSet::None, {"[%SUM%Q%]出入库数量", "qty", 70}, 1},
              {ColumnSet::None, {"[]辅助数量", "fzqty", 70}, 1},     {ColumnSet::None, {"[%P%]单价", "baseprice", 70}, 1},
              {ColumnSet::None, {"[%SUM%M%]金额", "total", 70}, 1},  {ColumnSet::None, {"[%P%Cost%]成本单价", "costprice", 70}, 1},
              {ColumnSet::None, {"[%SUM%M%Cost%]成本金额", "costtotal", 70}, 1},
              {ColumnSet::None, {"[%SUM%M%]利润", "lrtotal", 70}, 1}, {ColumnSet::None, {"[%F%]行摘要", "comment", 100}, 1}};
    l.rowCells = [](const std::function<double(const QString&)>& cell) {
      const JournalFigures f = JournalLine(int(cell(QStringLiteral("djType"))), Money::fromDouble(cell(QStringLiteral("qty"))),
                                           Money::fromDouble(cell(QStringLiteral("baseprice"))),
                                           Money::fromDouble(cell(QStringLiteral("costprice"))));
      return std::vector<std::pair<QString, double>>{{QStringLiteral("total"), f.total.toDouble()},
                                                     {QStringLiteral("costtotal"), f.costtotal.toDouble()},
                                                     {QStringLiteral("lrtotal"), f.lrtotal.toDouble()}};
    };
    l.printCutoff = QStringLiteral("流水账打印截止日期");
    l.combosStoreFirst = true;  // either combo writes cbred's index
    l.load = kQuietKeepingRows;
    l.order = ReportOrder::QueryFirst;
    l.redRows = true;
    return l;
  }();
  return d;
}

namespace {

const bool kRegistered = [] {
  AddListPage(JournalPage());
  return true;
}();

}  // namespace

}  // namespace tovrin::queries
