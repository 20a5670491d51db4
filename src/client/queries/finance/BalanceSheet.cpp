#include "client/queries/finance/BalanceSheet.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/ModuleRegistry.h"
#include "common/Error.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries {

namespace {
const QString kPeriodsSql = QStringLiteral(
    " SELECT a.name AS period ,a.beginDate,a.enddate,a.id FROM sysperiod AS a WHERE a.type = 0 ORDER BY a.id DESC ");
}

// ---------------------------------------------------------------- 月结存信息框

TfrmSelectItems_CW4::TfrmSelectItems_CW4(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmSelectItems_CW4"));
  SetTitle(QStringLiteral("月结存信息框"));
  grid_ = new QTableWidget(0, 4, clientArea());
  grid_->setObjectName(QStringLiteral("gbtvPrice"));
  grid_->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("月结存期间"), QStringLiteral("开始日期"),
                                    QStringLiteral("结束日期")});
  grid_->setColumnHidden(0, true);
  grid_->setColumnWidth(1, 92);
  grid_->setColumnWidth(2, 106);
  grid_->setColumnWidth(3, 116);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->setDefaultSectionSize(22);
  clientLayout()->addWidget(grid_);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { btnOKClick(); });
  resize(346, 353);
}

void TfrmSelectItems_CW4::LoadPeriods() {
  const int focused = std::max(0, grid_->currentRow());
  DataSet ds;
  dmMain().ExecQuery(kPeriodsSql, ds);
  grid_->setRowCount(ds.recordCount());
  int r = 0;
  for (ds.first(); !ds.eof(); ds.next(), ++r) {
    grid_->setItem(r, 0, new QTableWidgetItem(ds.fieldByName(QStringLiteral("id")).asString()));
    grid_->setItem(r, 1, new QTableWidgetItem(ds.fieldByName(QStringLiteral("period")).asString()));
    grid_->setItem(r, 2, new QTableWidgetItem(ds.fieldByName(QStringLiteral("beginDate")).asString().left(10)));
    grid_->setItem(r, 3, new QTableWidgetItem(ds.fieldByName(QStringLiteral("enddate")).asString().left(10)));
  }
  if (grid_->rowCount() > 0) grid_->setCurrentCell(std::min(focused, grid_->rowCount() - 1), 1);
  grid_->setFocus();
}

void TfrmSelectItems_CW4::TakeFocused() {
  const int r = grid_->currentRow();
  periodId_ = r >= 0 && grid_->item(r, 0) ? grid_->item(r, 0)->text().toLongLong() : 0;
  periodEnd_ = r >= 0 && grid_->item(r, 3) ? grid_->item(r, 3)->text() : QString();
}

bool TfrmSelectItems_CW4::Execute(QWidget* parent) {
  LoadPeriods();
  // under a dialog answerer the answer's text is the period id to focus
  return ExecuteChecked(
      parent, false, [this] { return AskedDialog{QStringLiteral("period"), windowTitle(), lbltitle()->text(), {}, 0, {}}; },
      [this](const DialogAnswer& a) {
        if (a.texts.isEmpty()) return;
        for (int r = 0; r < grid_->rowCount(); ++r)
          if (grid_->item(r, 0)->text() == a.texts[0]) grid_->setCurrentCell(r, 1);
      },
      [this] {
        TakeFocused();
        return true;
      });
}

// ---------------------------------------------------------------- the page

TfrmQCWZCFZB::TfrmQCWZCFZB(int mode, QWidget* parent) : TfrmQPage(parent), mode_(mode) { Create(); }

TfrmQCWZCFZB::~TfrmQCWZCFZB() { delete dialog_; }

void TfrmQCWZCFZB::FormCreate() {
  TfrmQPage::FormCreate();
  dialog_ = new TfrmSelectItems_CW4;
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { QueryBalances(false); });
  connect(Tool(QStringLiteral("btnQuery")), &QAction::triggered, this, [this] { QueryBalances(true); });
  SetGridMode(1);
  BandedGrid* g = CurrentGrid();
  AddBand(QString(), 1, true);
  g->setHeaderSorting(false);
  g->beginUpdate();
  AddColumn(QStringLiteral("资产类"), QStringLiteral("zcl"), false, 200, 0);
  AddColumn(QStringLiteral("[%M%]累计金额(资产类)"), QStringLiteral("zcllj"), false, 100, 0);
  AddColumn(QStringLiteral("负债及权益类"), QStringLiteral("fzl"), false, 200, 0);
  AddColumn(QStringLiteral("[%M%]累计金额(负债及权益类)"), QStringLiteral("fzllj"), false, 100, 0);
  g->endUpdate();
  // one layout key for both modes: the page title
  LoadGridLayout();
}

void TfrmQCWZCFZB::showEvent(QShowEvent* e) {
  TfrmQPage::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  lbltitle()->setText((mode_ == 0 ? QStringLiteral("期初") : QString()) + GetPageTitle());
  QAction* history = Tool(QStringLiteral("btnQuery"));
  history->setVisible(mode_ != 0);
  history->setText(QStringLiteral("历史记录"));
  setWindowTitle(lbltitle()->text());
  QueryBalances(false);
}

bool TfrmQCWZCFZB::QueryBalances(bool showDialog) {
  if (showDialog && !dialog_->Execute(this)) return false;
  Params().clear();
  Params().setValue(QStringLiteral("QueryType"), QStringLiteral("资产负债表"));
  Params().setValue(QStringLiteral("kmStr"), QStringLiteral(";czy_id=") + GetOperatorId());
  const auto [month, year] = PeriodMonthYear(dialog_->PeriodEnd());
  if (mode_ == 1 && dialog_->PeriodId() > 0 && year > 0)
    Params().setValue(QStringLiteral("filter"), QStringLiteral(";year=%1").arg(year));
  const int focused = GetFocusedRow();
  ParamList send = Params();
  try {
    dmMain().ExecProcQuery(QStringLiteral("PX_Get_KM"), send, cdsx());
  } catch (const Error& e) {
    ShowInfo(kFinanceTip, e.message(), this);
    return true;
  }
  BuildBalanceSheet();
  if (focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  return true;
}

void TfrmQCWZCFZB::BuildBalanceSheet() {
  DataSet& ds = cdsx();
  if (!ds.active() || ds.isEmpty()) return;
  std::vector<SheetAccount> accounts;
  for (ds.first(); !ds.eof(); ds.next()) {
    SheetAccount a;
    a.id = ds.fieldByName(QStringLiteral("id")).asInteger();
    a.name = ds.fieldByName(QStringLiteral("kmName")).asString();
    a.classPath = ds.fieldByName(QStringLiteral("Par_jl")).asString();
    a.total = ds.fieldByName(QStringLiteral("total")).asFloat();
    a.total00 = ds.fieldByName(QStringLiteral("total00")).asFloat();
    for (int m = 0; m < 12; ++m)
      if (Field* f = ds.findField(QStringLiteral("total%1").arg(m + 1, 2, 10, QLatin1Char('0')))) a.months[m] = f->asFloat();
    accounts.push_back(a);
  }
  const int periodMonth = dialog_->PeriodId() > 0 ? PeriodMonthYear(dialog_->PeriodEnd()).first : 0;
  const std::vector<SheetRow> rows = BalanceSheet(mode_, periodMonth, accounts);
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  SetRowCount(0);
  SetRowCount(int(rows.size()));
  for (int r = 0; r < int(rows.size()); ++r) {
    const SheetRow& s = rows[size_t(r)];
    if (!s.left.isEmpty()) SetCellValue(QStringLiteral("zcl"), r, Value(s.left));
    if (s.leftAmount) SetCellValue(QStringLiteral("zcllj"), r, Value(*s.leftAmount));
    if (!s.right.isEmpty()) SetCellValue(QStringLiteral("fzl"), r, Value(s.right));
    if (s.rightAmount) SetCellValue(QStringLiteral("fzllj"), r, Value(*s.rightAmount));
  }
  g->endUpdate();
}

namespace {
const bool kRegistered = [] {
  RegisterModule(kBalanceSheetModule, QStringLiteral("资产负债表(平衡表)"), ModuleKind::Page, [] { return new TfrmQCWZCFZB(1); });
  if (!RegisteredModule(kOpeningBalanceSheetModule))
    RegisterModule(kOpeningBalanceSheetModule, QStringLiteral("期初资产负债表(平衡表)"), ModuleKind::Page,
                   [] { return new TfrmQCWZCFZB(0); });
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
