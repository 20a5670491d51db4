#include "client/queries/finance/YearReports.h"

#include <QAction>
#include <QHBoxLayout>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "platform/grid/GridLayout.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/queries/TfrmBaseTXBJ.h"
#include "client/queries/finance/AccountLedger.h"
#include "client/queries/finance/TfrmSelectFinance.h"
#include "common/Error.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries {

namespace {
// The account columns of both pages, band 0: code, full name and the short
// name, pinyin and remark hidden and offered in the column dialog.
void AddAccountNameColumns(TfrmQPage& page) {
  auto caption = [](const char* code) { return Sys().BaseFieldCaption(FieldKind::Account + QLatin1String(code)); };
  page.AddColumn(caption("22"), QStringLiteral("code"), false, 100, 0);
  page.AddColumn(caption("21"), QStringLiteral("kmname"), false, 200, 0);
  page.AddColumn(QStringLiteral("[%F%]") + caption("23"), QStringLiteral("name"), false, 100, 0);
  page.AddColumn(QStringLiteral("[%F%]") + caption("24"), QStringLiteral("pym"), false, 80, 0);
  page.AddColumn(QStringLiteral("[%F%]") + caption("25"), QStringLiteral("comment"), false, 80, 0);
}

const char* const kMonthNames[] = {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月", "十二月"};
}  // namespace

// ---------------------------------------------------------------- 年度费用报表

TfrmQNDFYBB::TfrmQNDFYBB(QWidget* parent) : TfrmQPage(parent) { Create(); }

TfrmQNDFYBB::~TfrmQNDFYBB() { delete dialog_; }

void TfrmQNDFYBB::FormCreate() {
  TfrmQPage::FormCreate();
  dialog_ = new TfrmSelectFinance(AnnualExpenseDialog());
  SetPrintRight(QStringLiteral("01"));
  AddStripLabel(QStringLiteral("lbyear"), QStringLiteral("查询年度："));
  strip()->addStretch();
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(false); });
  connect(Tool(QStringLiteral("btnQuery")), &QAction::triggered, this, [this] { RunQuery(true); });
  PrepareGrid(false);
  BandedGrid* g = CurrentGrid();
  g->setHeaderSorting(false);
  g->setFilterRowVisible(false);
  g->beginUpdate();
  for (const char* key : {"sonnum", "id", "par_id", "par_jl", "fullname"})
    AddColumn(QLatin1String(key), QLatin1String(key), false, 0, 0);
  AddAccountNameColumns(*this);
  for (int m = 1; m <= 12; ++m)
    AddColumn(QStringLiteral("[%M%]") + QString::fromUtf8(kMonthNames[m - 1]), QStringLiteral("je%1").arg(m), false, 60, 1);
  AddColumn(QStringLiteral("[%M%]合计"), QStringLiteral("jesum"), false, 60, 1);
  g->endUpdate();
  LoadGridLayout();
}

bool TfrmQNDFYBB::RunQuery(bool showDialog) {
  if (showDialog && !dialog_->Execute(this)) return false;
  SetLabelText(QStringLiteral("lbyear"), QString::number(dialog_->Year()));
  Params() = AnnualExpenseParams(dialog_->Calendar(), dialog_->Year(), GetOperatorId());
  const int focused = GetFocusedRow();
  ParamList send = Params();
  // a failure reaches the caller (the opening of the page, a button of it); the grid keeps its rows
  dmMain().ExecProcQuery(QStringLiteral("PX_Get_NDFYBB"), send, cdsx());
  FillGridFromDataset(cdsx(), true);
  if (focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  return true;
}

// ---------------------------------------------------------------- 经营状况表(利润表)

TfrmQLRB::TfrmQLRB(QWidget* parent) : TfrmQPage(parent) { Create(); }

TfrmQLRB::~TfrmQLRB() { delete dialog_; }

void TfrmQLRB::FormCreate() {
  TfrmQPage::FormCreate();
  dialog_ = new TfrmSelectFinance(OperatingResultDialog());
  AddStripLabel(QStringLiteral("lbDate"), QStringLiteral("查询年度："));
  AddStripLabel(QStringLiteral("lbwldw"), QStringLiteral("往来单位："));
  AddStripLabel(QStringLiteral("lbjsr"), QStringLiteral("经手人："));
  AddStripLabel(QStringLiteral("lbbm"), QStringLiteral("部门："));
  strip()->addStretch();
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(false); });
  connect(Tool(QStringLiteral("btnQuery")), &QAction::triggered, this, [this] { RunQuery(true); });
  connect(Tool(QStringLiteral("btnQList")), &QAction::triggered, this, [this] { btnQListClick(Tool("btnQList")); });
  connect(Tool(QStringLiteral("btnAdd")), &QAction::triggered, this, [this] { btnAddClick(); });
  connect(CurrentGrid(), &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { btnQListClick(); });
  BuildColumns();
}

void TfrmQLRB::showEvent(QShowEvent* e) {
  if (!shownOnce_) Tool(QStringLiteral("btnAdd"))->setText(QStringLiteral("图形分析"));
  TfrmQPage::showEvent(e);
  shownOnce_ = true;
}

void TfrmQLRB::BuildColumns() {
  SetGridMode(0);
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  AddBand(QString(), 500, true);
  AddBand(QStringLiteral("band2"), 500);
  g->setHeaderSorting(false);
  g->setColumnMoving(false);
  AddColumn(QStringLiteral("sonnum"), QStringLiteral("sonnum"), false, 0, 0);
  AddAccountNameColumns(*this);
  AddColumn(QStringLiteral("本月发生额"), QStringLiteral("fsTotal"), false, 120, 0);
  AddColumn(QStringLiteral("累计金额"), QStringLiteral("Total"), false, 120, 0);
  const QString hidden = dialog_->Monthly() ? QString() : QStringLiteral("[%F%]");
  for (int m = 1; m <= 12; ++m)
    AddColumn(hidden + QString::fromUtf8(kMonthNames[m - 1]), QStringLiteral("Total%1").arg(m, 2, 10, QLatin1Char('0')),
              false, 80, 1);
  g->endUpdate();
  LoadGridLayout();
}

void TfrmQLRB::SaveGridLayout() {
  if (CurrentGrid()->columnCount() > 0) SaveAutoColWidth(CurrentGrid(), OperatingLayoutKey(GetPageTitle(), dialog_->Monthly()));
}

bool TfrmQLRB::LoadGridLayout() {
  return LoadAutoColWidth(CurrentGrid(), OperatingLayoutKey(GetPageTitle(), dialog_->Monthly()));
}

bool TfrmQLRB::RunQuery(bool showDialog) {
  if (showDialog) {
    SaveGridLayout();  // the layout of the columns shown so far stays under its key
    if (!dialog_->Execute(this)) return false;
    BuildColumns();
  }
  const bool calendar = dialog_->Calendar();
  SetLabelText(QStringLiteral("lbDate"), QStringLiteral("%1 年").arg(dialog_->Year()));
  if (ThjLabeledLabel* l = Label(QStringLiteral("lbDate"))) l->setVisible(calendar);
  SetLabelText(QStringLiteral("lbwldw"), dialog_->Shown(Dim::Partner, QStringLiteral("全部单位")));
  SetLabelText(QStringLiteral("lbjsr"), dialog_->Shown(Dim::Employee, QStringLiteral("全部经手人")));
  SetLabelText(QStringLiteral("lbbm"), dialog_->Shown(Dim::Department, QStringLiteral("全部部门")));
  Params() = OperatingResultParams(calendar, dialog_->Year(), dialog_->Keys(), dialog_->Fragments(), GetOperatorId());
  const int focused = GetFocusedRow();
  ParamList send = Params();
  ShowProgress(kQueryingText, 0, 100);
  try {
    dmMain().ExecProcQuery(QStringLiteral("PX_Get_LRB"), send, cdsx());
  } catch (...) {
    // the caller reports it (the opening of the page, a button of it)
    HideProgress();
    throw;
  }
  HideProgress();
  CurrentGrid()->setDataAware(&cdsx());
  if (focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  return true;
}

Value TfrmQLRB::RecordValue(int row, const QString& field) {
  const int f = cdsx().fieldIndex(field);
  return f >= 0 && row >= 0 && row < cdsx().recordCount() ? cdsx().cell(row, f) : Value();
}

void TfrmQLRB::btnQListClick(QAction* sender) {
  QAction* list = Tool(QStringLiteral("btnQList"));
  if (sender && (!list->isVisible() || !list->isEnabled())) return;
  if (!list->isVisible() || !list->isEnabled() || RowCount() == 0 || GetFocusedRow() < 0) return;
  const int row = GetFocusedRow();
  auto field = [this, row](const char* name) { return RecordValue(row, QLatin1String(name)); };
  if (field("InterfaceKMName").toString() == QStringLiteral("利润")) {
    ShowInfo(kFinanceTip, QStringLiteral("该科目值由计算而来，不能查看明细"), this);
    return;
  }
  const FinanceKeys k = dialog_->Keys();
  OpenAccountLedger(field("id").toInt(), field("fullName").toString(),
                    true, {KeyId(k.partner), dialog_->Shown(Dim::Partner, {})}, {KeyId(k.employee), dialog_->Shown(Dim::Employee, {})},
                    {KeyId(k.department), dialog_->Shown(Dim::Department, {})});
}

void TfrmQLRB::btnAddClick() {
  if (RowCount() == 0 || GetFocusedRow() < 0) return;
  const int row = GetFocusedRow();
  std::vector<double> months;
  for (int m = 1; m <= 12; ++m)
    months.push_back(RecordValue(row, QStringLiteral("Total%1").arg(m, 2, 10, QLatin1Char('0'))).toDouble());
  ShowChartComparison(QStringLiteral("图形分析--") + RecordValue(row, QStringLiteral("kmname")).toString().trimmed(),
                      MonthChartLines(months), this);
}

namespace {
const bool kRegistered = [] {
  RegisterReport(kAnnualExpenseModule, QStringLiteral("年度费用报表"), ReportOrder::QueryFirst, [] { return new TfrmQNDFYBB; },
                 [](QWidget* p) { return static_cast<TfrmQNDFYBB*>(p)->RunQuery(true); });
  // opened without its dialog: the first result has the dialog's defaults
  RegisterReport(kOperatingResultModule, QStringLiteral("经营状况表(利润表)"), ReportOrder::QueryFirst, [] { return new TfrmQLRB; },
                 [](QWidget* p) { return static_cast<TfrmQLRB*>(p)->RunQuery(false); });
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
