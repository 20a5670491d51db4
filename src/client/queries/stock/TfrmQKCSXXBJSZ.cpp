#include "client/queries/stock/TfrmQKCSXXBJSZ.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>

#include "client/base/TfrmBaseSet.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/queries/opening/TfrmClassList.h"
#include "client/queries/stock/StockPages.h"
#include "client/queries/stock/TfrmSelectAlarm.h"
#include "common/Error.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries {

TfrmQKCSXXBJSZ::TfrmQKCSXXBJSZ(QWidget* parent) : TfrmQClassPage(Dim::Goods, parent) {
  SetExitRule(ExitRule::FocusedRow);
  Create();
}

TfrmQKCSXXBJSZ::~TfrmQKCSXXBJSZ() {
  delete dialog_;
  delete editor_;
}

TfrmBaseSet& TfrmQKCSXXBJSZ::LimitEditor() {
  if (!editor_) {
    editor_ = new TfrmBaseSet;
    editor_->SetPage(5);
  }
  return *editor_;
}

void TfrmQKCSXXBJSZ::FormCreate() {
  TfrmQClassPage::FormCreate();
  dialog_ = new TfrmSelectAlarm(TfrmSelectAlarm::Tab::Settings);
  AddQuickFind(QStringLiteral("快速查找商品(Tab)"));
  AddStripLabel(QStringLiteral("lbck"), QStringLiteral("仓库："))->hide();
  strip()->addStretch();
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(false); });
  connect(Tool(QStringLiteral("btnQuery")), &QAction::triggered, this, [this] { RunQuery(true); });
  connect(Tool(QStringLiteral("btnList")), &QAction::triggered, this, [this] { btnListClick(); });
  connect(Tool(QStringLiteral("btnUpdate")), &QAction::triggered, this, [this] { btnUpdateClick(); });
  PrepareGrid(false);
  BandedGrid* g = CurrentGrid();
  g->setMultiSelect(true);  // one limit for many rows at once
  g->beginUpdate();
  AddDimensionColumns(1);
  AddDeclaredColumn({QStringLiteral("[%Q%]库存上限"), QStringLiteral("warnUp"), 80}, 1);
  AddDeclaredColumn({QStringLiteral("[%Q%]库存下限"), QStringLiteral("warnDown"), 80}, 1);
  g->endUpdate();
  connect(g, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) {
    if (RowCount() > 0 && !EnterFocusedClass()) btnUpdateClick();
  });
}

void TfrmQKCSXXBJSZ::showEvent(QShowEvent* e) {
  TfrmQClassPage::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  Tool(QStringLiteral("btnUpdate"))->setText(QStringLiteral("报警设置"));
  ShowTree(true);
}

bool TfrmQKCSXXBJSZ::RunQuery(bool showDialog, const QString& allFilter) {
  if (showDialog) {
    if (!dialog_->Execute(this)) return false;
    mode_ = dialog_->Mode();
    warehouseKey_ = dialog_->WarehouseKey();
    dialog_->ShowMode(*this, GetPageTitle());
  }
  Navigation nav = nav_;
  nav.allFilter = allFilter;
  Params() = LimitListParams(mode_, warehouseKey_, nav, GetOperatorId());
  const int focused = GetFocusedRow();
  if (Fetch(QStringLiteral("PX_Get_KCSXXBJSZ"), Params()) && focused >= 0) SetFocusedRow(focused);
  Tool(QStringLiteral("btnExit"))->setText(ExitCaption(nav_));
  return true;
}

bool TfrmQKCSXXBJSZ::btnUpdateClick() {
  QAction* update = Tool(QStringLiteral("btnUpdate"));
  if (!update->isVisible() || !update->isEnabled() || RowCount() == 0 || GetFocusedRow() < 0) return false;
  const std::vector<int> selected = CurrentGrid()->selectedRows();
  if (selected.size() > 1) return saveSelected(selected);
  if (FocusedText(QStringLiteral("sonnum")).toLongLong() > 0 &&
      AskChoice(QStringLiteral("提示"), QStringLiteral("是否对某类商品设置上下限？"),
                {QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")}, 1, this) != 1)
    return false;
  TfrmBaseSet& d = LimitEditor();
  d.edWarnUp5->SetValue(FocusedText(QStringLiteral("warnUp")).toDouble());
  d.edwarnDown5->SetValue(FocusedText(QStringLiteral("warnDown")).toDouble());
  if (!opening::TfrmClassList::DialogRunner()(d)) return false;
  const qint64 stock = mode_ == AlarmMode::PerWarehouse ? warehouseKey_.toLongLong() : 0;
  ParamList p = LimitSaveParams(FocusedText(QStringLiteral("id")).toLongLong(), stock, d.edWarnUp5->Value(),
                                d.edwarnDown5->Value());
  try {
    dmMain().ExecProc(QStringLiteral("P_JXC_INI_Other"), p);
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), this);
    return false;
  }
  RunQuery(false);
  return true;
}

// The same limits for every selected row (a class row like a goods row), one
// call each in the order they were selected; the first refusal stops the
// rest, the rows before it stay saved.
bool TfrmQKCSXXBJSZ::saveSelected(const std::vector<int>& rows) {
  TfrmBaseSet& d = LimitEditor();
  d.edWarnUp5->SetValue(0);
  d.edwarnDown5->SetValue(0);
  if (!opening::TfrmClassList::DialogRunner()(d)) return false;
  const qint64 stock = mode_ == AlarmMode::PerWarehouse ? warehouseKey_.toLongLong() : 0;
  ShowProgress(QStringLiteral("正在批量保存，请稍后..."), 0, double(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    StepProgress(double(i + 1));
    ParamList p = LimitSaveParams(GetCellValue(QStringLiteral("id"), rows[i]).toInt(), stock, d.edWarnUp5->Value(),
                                  d.edwarnDown5->Value());
    try {
      dmMain().ExecProc(QStringLiteral("P_JXC_INI_Other"), p);
    } catch (const Error& e) {
      HideProgress();
      ShowInfo(QStringLiteral("提示"), e.message(), this);
      return false;
    }
  }
  HideProgress();
  RunQuery(false);
  return true;
}

void TfrmQKCSXXBJSZ::LoadTreeData() {
  FetchTree(StockTreeParams(GetOperatorId()));
}

namespace {
const bool kRegistered = [] {
  RegisterReport(kLimitSettingsModule, QStringLiteral("库存上下限报警设置"), ReportOrder::QueryFirst,
                 [] { return new TfrmQKCSXXBJSZ; },
                 [](QWidget* p) { return static_cast<TfrmQKCSXXBJSZ*>(p)->RunQuery(true); });
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
