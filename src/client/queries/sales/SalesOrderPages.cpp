#include "client/queries/sales/SalesOrderPages.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/dialogs/TfrmGetValue.h"
#include "client/common/shell/Dispatcher.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/queries/ListDecl.h"
#include "client/queries/TfrmQOrderQuery.h"
#include "client/queries/TfrmSelectItems.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries {

namespace {

// A sales order statistics page (the order statistics of OrderStatsPage over sales orders).
StatsDecl SalesOrderStats(const char* title, int module, const char* proc, Dim dim, int listType) {
  return OrderStatsPage(title, module, proc, "XSPHB", dim, listType, DocCode::XSDD);
}

}  // namespace

const StatsDecl& GoodsSalesOrderStats() {
  static const StatsDecl d = SalesOrderStats("商品销售订单统计", 30042001, "PX_Get_SPXSDDTJ", Dim::Goods, 0);
  return d;
}

const StatsDecl& PartnerSalesOrderStats() {
  static const StatsDecl d = [] {
    StatsDecl s = SalesOrderStats("单位销售订单统计", 30042002, "PX_Get_DWXSDDTJ", Dim::Partner, 1);
    s.quickFindCaption = QStringLiteral("快速查找往来单位(Tab)");
    return s;
  }();
  return d;
}

const StatsDecl& EmployeeSalesOrderStats() {
  static const StatsDecl d = SalesOrderStats("职员销售订单统计", 30042003, "PX_Get_ZYXSDDTJ", Dim::Employee, 2);
  return d;
}

const OrderQueryDecl& SalesOrderLineQuery() {
  static const OrderQueryDecl d = [] {
    OrderQueryDecl q;
    q.title = QStringLiteral("销售订单明细查询");
    q.module = kSalesOrderLinesModule;
    q.features = FeaturesFromHalves(0x0602000f, 0);
    q.actions = false;
    q.orderType = DocCode::XSDD;
    q.executingType = DocCode::XSD;
    q.proc = QStringLiteral("PX_Get_XSDDMXCX");
    q.queryType = QStringLiteral("XSDDMXCX");
    q.load = kQuietEmptied;
    q.filter = OrderQueryFilter(q.title, DocCode::XSDD);
    q.filter.size = QSize(319, 386);
    q.filter.labelOrder = SalesOrderLabelOrder();
    q.states = {QStringLiteral("全部显示"), QStringLiteral("未完成"), QStringLiteral("已发货"), QStringLiteral("已完成"),
                QStringLiteral("强制完成")};
    q.stateStart = 1;
    q.filter.states = {QStringLiteral("订单状态"), q.states, q.stateStart, true};
    q.stateFilter = [](int index) { return QStringLiteral(";dingdianzhuangtai=%1").arg(index); };
    q.employeeCandel = false;
    q.markedRows = true;  // a red-word document's lines in the class style
    q.typeInFixedBand = false;
    q.order = ReportOrder::ShowFirst;
    q.printRight = QStringLiteral("01");
    q.columns = [] {
      std::vector<ColumnDecl> c = {{"isred", "isred", 0},          {"djType", "djType", 0},
                                   {"id", "id", 0},                {"sp_id", "sp_id", 0},
                                   {"dw_id", "dw_id", 0},          {"zy_id", "zy_id", 0},
                                   {"bm_id", "bm_id", 0},          {"ck_id", "ck_id", 0},
                                   {"单据编号", "code", 140},      {"制单日期", "date", 100},
                                   {"单据类型", "dj_Caption", 100}, {"交货日期", "sfkdate", 100}};
      return c;
    };
    q.columnSets = {StandardColumnSet::Goods, StandardColumnSet::Partner, StandardColumnSet::Department,
                    StandardColumnSet::Employee, StandardColumnSet::Warehouse};
    q.columnsAfterSets = [] {
      std::vector<ColumnDecl> c = {{"[%P%]订货售价", "Price", 120},
                                   {"[%SUM%Q%]订货数量", "dinghuoqty", 60},
                                   {"[%SUM%Q%]补订数量", "budingqty", 60},
                                   {"[%SUM%Q%]完成数量", "wanchengqty", 60},
                                   {"[%SUM%Q%]强制完成数量", "qiangzhiwanchengqty", 60},
                                   {"[%SUM%Q%]未完成数量", "weiwanchengqty", 60},
                                   {"[%SUM%M%]订货金额", "dinghuoTotal", 60},
                                   {"[%SUM%M%]补订金额", "budingTotal", 60},
                                   {"[%SUM%M%]完成金额", "wanchengTotal", 60},
                                   {"[%SUM%M%]强制完成金额", "qiangzhiwanchengTotal", 60},
                                   {"[%SUM%M%]未完成金额", "weiwanchengTotal", 60},
                                   {"[%SUM%Q%]赠品数量", "zengpinqty", 60},
                                   {"[%F%]单据摘要", "summery", 100},
                                   {"[%F%]附加说明", "comment", 100},
                                   {"[%F%]行摘要", "rowComment", 100}};
      for (const ColumnDecl& n : LineNoteColumns()) c.push_back(n);
      return c;
    };
    return q;
  }();
  return d;
}

ParamList TrackingParams(const QString& orderCode, int redIndex, const QString& operatorId) {
  const QString op = QStringLiteral(";czy_id=") + operatorId;
  const QString every = PickerFragment(QStringLiteral("0"));
  ParamList p;
  // the number travels as typed, spaces kept; a ';' or '=' in it cannot end the value
  p.setValue(QStringLiteral("filter"),
             QStringLiteral(";isred=%1;yuandingdanhao=").arg(redIndex) + escapeValue(orderCode));
  p.setValue(QStringLiteral("wldwStr"), op + every);
  p.setValue(QStringLiteral("zyStr"), op + every);
  p.setValue(QStringLiteral("ckStr"), op + every);
  p.setValue(QStringLiteral("bmStr"), op + every);
  p.setValue(QStringLiteral("kmStr"), op);
  return p;
}

const FilterDecl& TrackingFilter() {
  static const FilterDecl d = [] {
    FilterDecl f;
    f.pageCaption = QStringLiteral("销售订单跟踪");
    f.size = QSize(335, 190);
    f.noDates = true;
    f.keepDates = KeepDatesBox::HiddenShared;
    TextDecl number;
    number.name = QStringLiteral("eddingdanbianhao0");
    number.caption = QStringLiteral("订单编号");
    number.asTyped = true;
    f.texts = {number};
    f.refusal = [](const FilterResult& r) {
      return r.texts.value(0).trimmed().isEmpty() ? QStringLiteral("请录入订单编号") : QString();
    };
    return f;
  }();
  return d;
}

TfrmQXSDDGZ::TfrmQXSDDGZ(QWidget* parent) : TfrmQPage(parent) { Create(); }

TfrmQXSDDGZ::~TfrmQXSDDGZ() { delete dialog_; }

void TfrmQXSDDGZ::FormCreate() {
  TfrmQPage::FormCreate();
  dialog_ = new TfrmSelectItems(TrackingFilter(), std::nullopt);
  AddStripLabel(QStringLiteral("lbcode"), QStringLiteral("订单编号："));
  strip()->addStretch();
  cbred_ = AddStripCombo(QStringLiteral("cbred"), QStringLiteral("过滤红冲"),
                         {QStringLiteral("全部显示"), QStringLiteral("不显示红冲单据")});
  cbred_->SetItemIndex(0);
  connect(cbred_->comboBox(), &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!Activated()) return;
    RunQuery(false);
    StoreComboIndex(QStringLiteral("cbredItemIndex"), index);
  });
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(false); });
  connect(Tool(QStringLiteral("btnQuery")), &QAction::triggered, this, [this] { RunQuery(true); });
  connect(Tool(QStringLiteral("btnBill")), &QAction::triggered, this, [this] { btnBillClick(); });
  PrepareGrid(false, true);  // red-word documents in the class style
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  for (const ColumnDecl& c : std::vector<ColumnDecl>{{"isred", "isred", 0}, {"djType", "djType", 0}, {"id", "id", 0},
                                                     {"单据编号", "code", 140}})
    AddDeclaredColumn(c, 0);
  for (const ColumnDecl& c : std::vector<ColumnDecl>{{"订单编号", "yuandingdanhao", 100}, {"日期", "date", 70}, {"单据类型", "dj_Caption", 70}})
    AddDeclaredColumn(c, 1);
  AddDeclaredColumn({"dw_id", "dw_id", 0}, 0);
  AddDeclaredColumn({"ck_id", "ck_id", 0}, 0);
  AddDeclaredColumn({"sp_id", "sp_id", 0}, 0);
  AddPartnerColumns(1);
  AddWarehouseColumns(1);
  AddGoodsColumns(1);
  for (const ColumnDecl& c : std::vector<ColumnDecl>{{"批号", "ph", 50},
                                                     {"[%F%]生产日期", "OutDate", 70},
                                                     {"[%F%]计量单位", "unitname", 50},
                                                     {"[%F%SUM%Q%]数量", "qty", 70},
                                                     {"[%F%M%Cost%]单价", "Price", 70},
                                                     {"[%SUM%M%Cost%]金额", "Total", 70},
                                                     {"摘要", "summery", 100},
                                                     {"行摘要", "comment", 100}})
    AddDeclaredColumn(c, 1);
  g->endUpdate();
  LoadGridLayout();
  connect(g, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { btnBillClick(); });
}

void TfrmQXSDDGZ::showEvent(QShowEvent* e) {
  TfrmQPage::showEvent(e);
  Tool(QStringLiteral("btnPrint"))->setVisible(HasPageRight(QStringLiteral("01"), QStringLiteral("打印")));
}

bool TfrmQXSDDGZ::RunQuery(bool showDialog) {
  if (showDialog) {
    if (!dialog_->Execute(this)) return false;
    code_ = dialog_->Result().texts.value(0);
  }
  SetLabelText(QStringLiteral("lbcode"), code_);
  Params() = TrackingParams(code_, cbred_->ItemIndex(), GetOperatorId());
  const int focused = GetFocusedRow();
  if (Fetch(QStringLiteral("PX_Get_XSDDGZ"), Params()) && focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  return true;
}

void TfrmQXSDDGZ::btnBillClick() {
  QAction* bill = Tool(QStringLiteral("btnBill"));
  if (RowCount() == 0 || !bill->isVisible() || !bill->isEnabled()) return;
  const int row = GetFocusedRow();
  OpenBill(int(GetCellValue(QStringLiteral("djType"), row).toInt()), GetCellValue(QStringLiteral("id"), row).toInt());
}

namespace {
const bool kRegistered = [] {
  for (const StatsDecl* s : {&GoodsSalesOrderStats(), &PartnerSalesOrderStats(), &EmployeeSalesOrderStats()}) AddStatsPage(*s);
  RegisterOrderQuery(&SalesOrderLineQuery, [] { return new TfrmQXSDDMXCX; });
  RegisterReport(kSalesOrderTrackingModule, QStringLiteral("销售订单跟踪"), ReportOrder::ShowFirst, [] { return new TfrmQXSDDGZ; },
                 [](QWidget* p) { return static_cast<TfrmQXSDDGZ*>(p)->RunQuery(true); });
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
