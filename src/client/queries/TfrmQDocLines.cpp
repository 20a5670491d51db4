#include "client/queries/TfrmQDocLines.h"

#include <QAction>

#include "client/common/core/Rights.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/Dispatcher.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/queries/TfrmSelectItems.h"
#include "common/Error.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries {

TfrmQDocLines::TfrmQDocLines(const DocLinesDecl& decl, QWidget* parent) : TfrmQPage(parent), decl_(decl) { Create(); }

TfrmQDocLines::~TfrmQDocLines() { delete dialog_; }

void TfrmQDocLines::FormCreate() {
  TfrmQPage::FormCreate();
  dialog_ = new TfrmSelectItems(decl_.filter, std::nullopt);
  AddStripLabel(QStringLiteral("lbDate"), QStringLiteral("查询时间："));
  AddPickerLabels(decl_.filter);
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(false); });
  connect(Tool(QStringLiteral("btnQuery")), &QAction::triggered, this, [this] { RunQuery(true); });
  connect(Tool(QStringLiteral("btnBill")), &QAction::triggered, this, [this] { btnBillClick(); });
  for (const DocLinesAction& a : decl_.actions)
    if (QAction* tool = Tool(a.tool))
      connect(tool, &QAction::triggered, this, [this, &a, tool] {
        if (tool->isVisible() && tool->isEnabled() && (!a.needsRow || FocusedDocument() > 0)) a.run(*this);
      });
  // the lower grid: the goods, then the line's figures
  SelectGrid(1);
  SetGridMode(1);
  BandedGrid* lower = CurrentGrid();
  lower->beginUpdate();
  AddBand(QStringLiteral("商品信息"), 500, true);
  AddBand(QStringLiteral("其他信息"), 800);
  lower->setBandsShown(true);
  AddColumn(QStringLiteral("[%CNT%]商品编号"), QStringLiteral("goodsCode"), false, 90, 0);
  AddColumn(QStringLiteral("[%SET%]商品全名"), QStringLiteral("goodsname"), false, 200, 0);
  AddGoodsExtraColumns(0);
  for (const ColumnDecl& c : decl_.lower) AddDeclaredColumn(c, 1);
  lower->endUpdate();
  // the document list above
  SelectGrid(0);
  PrepareGrid(false);
  BandedGrid* upper = CurrentGrid();
  upper->beginUpdate();
  for (const ColumnDecl& c : decl_.upperKeys) AddDeclaredColumn(c, 0);
  for (const ColumnDecl& c : decl_.upper) AddDeclaredColumn(c, 1);
  upper->endUpdate();
  LoadGridLayout();
  connect(upper, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { btnBillClick(); });
  connect(upper, &BandedGrid::focusedRowChanged, this, [this](int) { LoadLines(); });
}

void TfrmQDocLines::showEvent(QShowEvent* e) {
  TfrmQPage::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  Tool(QStringLiteral("btnPrint"))->setVisible(HasPageRight(decl_.printRight, QStringLiteral("打印")));
  for (const DocLinesAction& a : decl_.actions)
    if (QAction* tool = Tool(a.tool)) {
      if (!a.caption.isEmpty()) tool->setText(a.caption);
      tool->setVisible(!a.allowed || a.allowed(*this));
    }
}

bool TfrmQDocLines::RunQuery(bool showDialog) {
  if (showDialog && !dialog_->Execute(this)) return false;
  const FilterResult& f = dialog_->Result();
  SetLabelText(QStringLiteral("lbDate"), f.begin + QStringLiteral(" 至 ") + f.end);
  SetPickerLabels(decl_.filter, f);
  SelectGrid(0);
  Params() = DocLinesParams(decl_, f, GetOperatorId());
  const int focused = GetFocusedRow();
  {
    // the lines follow once, after the rows are in
    const QSignalBlocker quiet(CurrentGrid());
    if (!Fetch(QStringLiteral("P_JXC_DJ_GetDJIndex"), Params())) return true;
    if (focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  }
  LoadLines();
  return true;
}

qint64 TfrmQDocLines::FocusedDocument() {
  SelectGrid(0);
  const int row = GetFocusedRow();
  return RowCount() > 0 && row >= 0 ? GetCellValue(QStringLiteral("id"), row).toInt() : 0;
}

QString TfrmQDocLines::DocumentText(const QString& field) {
  if (FocusedDocument() <= 0 || !HasColumn(field)) return QString();
  return GetCellValue(field, GetFocusedRow()).toString();
}

void TfrmQDocLines::LoadLines() {
  focusedId_ = FocusedDocument();
  SelectGrid(1);
  SetRowCount(0);
  if (focusedId_ > 0) {
    ParamList p = DocLinesLineParams(focusedId_);
    try {
      dmMain().ExecProcQuery(QStringLiteral("P_JXC_DJ_GetDJList"), p, cdsDown());
      LoadDatasetToGrid(cdsDown(), true);
      DeriveRowFigures(decl_.lowerFigures);
    } catch (const Error& e) {
      ShowInfo(QStringLiteral("提示"), e.message(), this);
    }
  }
  SelectGrid(0);
}

void TfrmQDocLines::btnBillClick() {
  const qint64 id = FocusedDocument();
  if (id <= 0) return;
  OpenBill(int(GetCellValue(QStringLiteral("djType"), GetFocusedRow()).toInt()), id);
}

void TfrmQDocLines::BuildPrintDetail(DataSet& detail) {
  SelectGrid(0);
  TfrmQPage::BuildPrintDetail(detail);
}

void AddDocLinesPage(const DocLinesDecl& decl) {
  const DocLinesDecl* d = &decl;
  RegisterReport(d->module, d->title, ReportOrder::QueryFirst, [d] { return new TfrmQDocLines(*d); },
                 [](QWidget* p) { return static_cast<TfrmQDocLines*>(p)->RunQuery(true); });
}

}  // namespace tovrin::queries
