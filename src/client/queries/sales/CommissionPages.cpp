#include "client/queries/sales/CommissionPages.h"

#include <QAction>

#include "client/base/TfrmBaseTCSet.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/queries/sales/SalesRankPages.h"
#include "common/Error.h"
#include "common/SqlText.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries {

namespace {

// The sales figures of a commission row (the unit prices, tax and the tax-included
// amount start hidden); the statistics add the rates and shares.
std::vector<ColumnDecl> CommissionFigures(bool statistics, bool collected) {
  std::vector<ColumnDecl> c = {{"[%SUM%Q%]销售数量", "Qty", 70},          {"[%P%F%]销售单价", "price", 70},
                               {"[%SUM%Q%]其中赠送量", "zpQty", 70},      {"[%SUM%M%]折前金额", "total", 70},
                               {"[%SUM%M%]折扣金额", "zktotal", 70},      {"[%P%F%]折后单价", "discountprice", 70},
                               {"[%SUM%M%]折后金额", "discounttotal", 70}, {"[%P%F%]税后单价", "TaxPrice", 70},
                               {"[%SUM%M%F%]税额", "Taxtotal", 70},       {"[%SUM%M%F%]价税合计", "taxTotalSum", 70},
                               {"[%P%Cost%]成本单价", "costPrice", 70},   {"[%SUM%M%Cost%]成本金额", "costtotal", 70},
                               {"[%SUM%M%Cost%]毛利", "ml", 70}};
  if (statistics)
    c.insert(c.end(), {{"[%T%Cost%]毛利率%", "mll", 70}, {"[%T%]销售比重%", "xsbz", 70}, {"[%T%Cost%]利润比重%", "lrbz", 70}});
  if (collected) c.push_back({"[%NUM%SUM%M%]回款金额", "hktotal", 70});
  c.push_back({"[%NUM%SUM%M%]提成金额", "tctotal", 70});
  return c;
}

StatsDecl CommissionStats(bool byEmployee) {
  StatsDecl s = StatsHead(byEmployee ? QStringLiteral("职员销售提成统计") : QStringLiteral("商品销售提成统计"),
                          byEmployee ? 400703 : 400702, kStatsFeatures, QStringLiteral("P_JXC_Get_Other"),
                          QStringLiteral("TCTJ"), Dim::Employee);
  s.noCombo = true;
  s.noQuickFind = true;
  s.filterSuffix = QStringLiteral(";ListType=%1").arg(byEmployee ? 1 : 0);
  s.flag = {QStringLiteral("cbfudongticheng"), QStringLiteral("浮动提成"), QStringLiteral("销售提成统计"),
            QStringLiteral("cbfudongticheng"), QStringLiteral(";fudongticheng=")};
  s.filter.size = QSize(409, 290);
  s.filter.pickers = {{"edsp4", "商品全名", Dim::Goods}, {"eddw4", "单位全名", Dim::Partner}};
  s.filter.labelOrder = {Dim::Partner, Dim::Goods};
  // the receipts count too (the collected amount)
  s.filter.docTypes = {DocCode::XSD, DocCode::XSTHD, DocCode::XSHHD, DocCode::JZXSD, DocCode::WTJSD, DocCode::SKD};
  s.filter.fixedFragments = {{Dim::Warehouse, QStringLiteral(";id=0;issub=1;Other=1")}, {Dim::Department, QStringLiteral(";Other=1")}};
  s.treeKeyOnly = true;
  s.treeKind = QStringLiteral("zy");
  s.order = ReportOrder::QueryFirst;
  s.columns = CommissionFigures(true, byEmployee);
  // the margin stays unrounded
  s.rowFigures = RankingFigures(false);
  s.ledger = byEmployee ? &CommissionDetail(true) : &GoodsCommissionQuery();
  return s;
}

LedgerDecl CommissionPage(const char* title, const char* queryType, PageFeatureSet features) {
  LedgerDecl l;
  l.title = QString::fromUtf8(title);
  l.features = features;
  l.proc = QStringLiteral("P_JXC_Get_Other");
  l.queryType = QString::fromLatin1(queryType);
  l.keepsFilter = true;
  l.derivePrices = false;
  l.labels = {{QStringLiteral("lbDate"), QStringLiteral("查询时间：")},
              {QStringLiteral("lbwldw"), QStringLiteral("往来单位：")},
              {QStringLiteral("lbzy"), QStringLiteral("内部职员：")},
              {QStringLiteral("lbsp"), QStringLiteral("商    品：")}};
  return l;
}

}  // namespace

const StatsDecl& GoodsCommissionStats() {
  static const StatsDecl d = CommissionStats(false);
  return d;
}

const StatsDecl& EmployeeCommissionStats() {
  static const StatsDecl d = CommissionStats(true);
  return d;
}

const LedgerDecl& GoodsCommissionQuery() {
  static const LedgerDecl d = [] {
    LedgerDecl l = CommissionPage("商品销售提成查询", "SPXSTCCX", FeaturesFromHalves(0x0102000f, 0));
    l.grid = {{ColumnSet::None, {"zy_id", "zy_id", 0}, 0}, {ColumnSet::Employee, {}, 1},
              {ColumnSet::None, {"sp_id", "sp_id", 0}, 1}, {ColumnSet::Goods, {}, 1}};
    for (ColumnDecl& c : CommissionFigures(false, false)) l.grid.push_back({ColumnSet::None, c, 1});
    l.rowFigures = RankingFigures(false, false);
    l.drill = &CommissionDetail(false);
    l.drillDim = Dim::Goods;
    l.drillId = QStringLiteral("sp_id");
    l.drillName = QStringLiteral("sp_spqm");
    return l;
  }();
  return d;
}

const LedgerDecl& CommissionDetail(bool byEmployee) {
  // the brackets that produced the commission, no derived figures
  auto detail = [](bool employee) {
    LedgerDecl l = employee ? CommissionPage("职员提成明细", "ZYXSTCMX", FeaturesFromHalves(0x0002000f, 0))
                            : CommissionPage("商品提成明细", "SPXSTCMX", FeaturesFromHalves(0x0002000f, 0));
    l.grid = {{ColumnSet::None, {"提成方案编号", "code", 70}, 1},      {ColumnSet::None, {"提成方案名称", "name", 70}, 1},
              {ColumnSet::None, {"[%M%]下限", "down", 70}, 1},         {ColumnSet::None, {"[%M%]上限", "Up", 70}, 1},
              {ColumnSet::None, {"[%M%]提成比率(%)", "tax", 70}, 1},   {ColumnSet::None, {"[%SUM%NUM%M%]提成基数", "baseTotal", 70}, 1},
              {ColumnSet::None, {"[%SUM%NUM%M%]提成金额", "tctotal", 70}, 1}};
    return l;
  };
  static const LedgerDecl goods = detail(false), employee = detail(true);
  return byEmployee ? employee : goods;
}

// ---------------------------------------------------------------- the scheme list

TfrmBaseTCFAGL::TfrmBaseTCFAGL(QWidget* parent) : TfrmQPage(parent) { Create(); }

void TfrmBaseTCFAGL::FormCreate() {
  TfrmQPage::FormCreate();
  connect(Tool(QStringLiteral("btnAdd")), &QAction::triggered, this, [this] { btnAddClick(); });
  connect(Tool(QStringLiteral("btnUpdate")), &QAction::triggered, this, [this] { btnUpdateClick(); });
  connect(Tool(QStringLiteral("btnDel")), &QAction::triggered, this, [this] { btnDelClick(); });
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(); });
  PrepareGrid(false, true);  // every scheme row (a first column id above 0) in the class style
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  AddGridItems({{ColumnSet::None, {"id", "id", 0}, 0},
                {ColumnSet::None, {"编号", "code", 140}, 0},
                {ColumnSet::None, {"提成名称", "name", 120}, 0},
                {ColumnSet::None, {"提成类型", "tclxName", 120}, 1},
                {ColumnSet::None, {"最后修改日期", "updateTime", 100}, 1},
                {ColumnSet::None, {"修改人", "rec_name", 100}, 1},
                {ColumnSet::None, {"摘要", "summery", 100}, 1},
                {ColumnSet::None, {"备注", "comment", 150}, 1}});
  g->endUpdate();
  connect(g, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { btnUpdateClick(); });
}

void TfrmBaseTCFAGL::showEvent(QShowEvent* e) {
  TfrmQPage::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  Tool(QStringLiteral("btnAdd"))->setText(QStringLiteral("添加"));
  for (const auto& [tool, right, caption] : {std::tuple{"btnAdd", "01", "添加"}, std::tuple{"btnUpdate", "02", "修改"},
                                             std::tuple{"btnDel", "03", "删除"}, std::tuple{"btnPrint", "04", "打印"}})
    Tool(QLatin1String(tool))->setVisible(HasPageRight(QLatin1String(right), QString::fromUtf8(caption)));
  RunQuery();
}

bool TfrmBaseTCFAGL::RunQuery(bool) {
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), QStringLiteral("TCFAGL"));
  for (const char* k : {"wldwStr", "zyStr", "ckStr", "bmStr", "kmStr", "GoodsStr"})
    p.setValue(QLatin1String(k), QStringLiteral(";czy_id=") + GetOperatorId());
  Params() = p;
  const int focused = GetFocusedRow();
  if (Fetch(QStringLiteral("P_JXC_Get_Other"), Params(), kQuietKeepingRows) && focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  return true;
}

void TfrmBaseTCFAGL::btnAddClick() {
  // a saved scheme opens the editor again for the next one
  while (ShowCommissionPlanEditor(0, true, this)) RunQuery();
}

void TfrmBaseTCFAGL::btnUpdateClick() {
  QAction* update = Tool(QStringLiteral("btnUpdate"));
  if (!update->isVisible() || !update->isEnabled() || RowCount() == 0) return;
  if (ShowCommissionPlanEditor(FocusedText(QStringLiteral("id")).toLongLong(), true, this)) RunQuery();
}

void TfrmBaseTCFAGL::btnDelClick() {
  QAction* del = Tool(QStringLiteral("btnDel"));
  if (!del->isVisible() || !del->isEnabled() || RowCount() == 0) return;
  if (AskChoice(QStringLiteral("确定"), QStringLiteral("您确定要删除选中的数据吗？"),
                {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")}, 1, this) != 1)
    return;
  try {
    dmMain().ExecUpdate(QStringLiteral("Update basetcIndex set del = 1 where id = ") +
                        SqlNum(FocusedText(QStringLiteral("id")).toLongLong()));
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), this);
    return;
  }
  RunQuery();
}

namespace {
const bool kRegistered = [] {
  AddStatsPage(GoodsCommissionStats());
  AddStatsPage(EmployeeCommissionStats());
  RegisterModule(400701, QStringLiteral("提成方案管理"), ModuleKind::Page, [] { return new TfrmBaseTCFAGL; });
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
