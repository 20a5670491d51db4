// 其它入库分析 (3040): the posted other receipts of a date range, one row per
// document, with a column per goods of a saved goods group (the quantity or
// the amount of that goods on the document) and their sum; declared as a
// list page with member columns.
#include "client/queries/ListDecl.h"
#include "client/queries/SelectionGroups.h"
#include "client/queries/stock/StockPages.h"

namespace tovrin::queries {

namespace {
constexpr int kOtherReceipt = 11;
constexpr int kGoodsGroupKind = 11;  // baseKuCunChaXun.mokuaileixing
}  // namespace

const GroupDecl& OtherReceiptGoodsGroup() {
  static const GroupDecl g = [] {
    GroupDecl d{kGoodsGroupKind, QStringLiteral("其它入库分析选择组"), Dim::Goods};
    d.shared = d.picked = true;
    d.messageNoun = QStringLiteral("仓库");  // the warehouse group's texts ("请选择要查看的仓库")
    d.size = QSize(477, 414);
    return d;
  }();
  return g;
}

const ListDecl& OtherReceiptAnalysisPage() {
  static const ListDecl d = [] {
    ListDecl l;
    l.title = QStringLiteral("其它入库分析");
    l.module = 3040;
    l.features = FeaturesFromHalves(0x0602301f, 0);
    l.proc = QStringLiteral("PX_Get_QTRKFX");
    l.load = kQuietKeepingRows;
    l.filter.pageCaption = l.title;
    l.filter.size = QSize(355, 352);
    l.filter.pickers = {{QStringLiteral("eddw2"), QStringLiteral("单位全名"), Dim::Partner},
                        {QStringLiteral("edzy2"), QStringLiteral("职员全名"), Dim::Employee},
                        {QStringLiteral("edbm2"), QStringLiteral("部门全名"), Dim::Department},
                        {QStringLiteral("edck2"), QStringLiteral("仓库全名"), Dim::Warehouse}};
    l.filter.fixedDocList = QStringLiteral(" (%1,0) ").arg(kOtherReceipt);
    l.combo = {QStringLiteral("cbred"), QStringLiteral("过滤红冲"), {QStringLiteral("全部显示"), QStringLiteral("不显示红冲单据")},
               QStringLiteral(";isred="), 1, QStringLiteral("cbredItemIndex")};
    l.second = {QStringLiteral("cbtype"), QStringLiteral("统计方式"), {QStringLiteral("数量"), QStringLiteral("金额")},
                QStringLiteral(";totalType="), 0, QStringLiteral("cbtypeItemIndex")};
    l.grid = {{ColumnSet::None, {"isred", "isred", 0}, 0},         {ColumnSet::None, {"djType", "djType", 0}, 0},
              {ColumnSet::None, {"id", "id", 0}, 0},               {ColumnSet::None, {"日期", "date", 100}, 0},
              {ColumnSet::None, {"单据类型", "dj_caption", 100}, 0}, {ColumnSet::None, {"[%M%]合计", "SumTotal", 70}, 1},
              {ColumnSet::None, {"单据编号", "code", 150}, 1},     {ColumnSet::None, {"摘要", "summery", 150}, 1},
              {ColumnSet::None, {"[%F%]附加说明", "comment", 150}, 1}};
    l.group = &OtherReceiptGoodsGroup();
    l.memberAt = 5;  // before 合计
    l.memberCaption = QStringLiteral("[%M%]");  // the amount's format in both counting modes
    l.memberField = QStringLiteral("total");
    l.redRows = true;
    l.summaryFlag = 99;  // the summary row, which opens no document (id 0)
    l.order = ReportOrder::QueryFirst;
    return l;
  }();
  return d;
}

namespace {
const bool kRegistered = [] {
  AddListPage(OtherReceiptAnalysisPage());
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
