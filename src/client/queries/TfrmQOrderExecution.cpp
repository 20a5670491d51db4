#include "client/queries/TfrmQOrderExecution.h"

#include <QAction>

#include "client/common/shell/Dispatcher.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries {

TfrmQOrderExecution::TfrmQOrderExecution(const OrderQueryDecl& decl, QWidget* parent) : TfrmQPage(parent), decl_(decl) {
  Create();
}

void TfrmQOrderExecution::FormCreate() {
  TfrmQPage::FormCreate();
  AddStripLabel(QStringLiteral("lbdjcode"), QStringLiteral("单据编号："));
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(); });
  connect(Tool(QStringLiteral("btnBill")), &QAction::triggered, this, [this] { btnBillClick(); });
  PrepareGrid(true);
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  for (const ColumnDecl& c : std::vector<ColumnDecl>{{"isred", "isred", 0},
                                                     {"djType", "djType", 0},
                                                     {"id", "id", 0},
                                                     {"单据编号", "code", 140}})
    AddDeclaredColumn(c, 0);
  for (const ColumnDecl& c : std::vector<ColumnDecl>{{"日期", "date", 100}, {"单据类型", "dj_Caption", 100}, {"摘要", "summery", 100}})
    AddDeclaredColumn(c, 1);
  AddDeclaredColumn({"zy_id", "zy_id", 0}, 0);
  AddDeclaredColumn({"bm_id", "bm_id", 0}, 0);
  AddDeclaredColumn({decl_.executionAmountCaption, "Total", 120}, 1);
  AddDepartmentColumns(1);
  AddEmployeeColumns(1);
  g->endUpdate();
  LoadGridLayout();
  connect(g, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { btnBillClick(); });
}

void TfrmQOrderExecution::SetOrder(qint64 id, const QString& code) {
  order_ = id;
  SetLabelText(QStringLiteral("lbdjcode"), code);
}

bool TfrmQOrderExecution::RunQuery() {
  Params() = ExecutionParams(decl_, order_, GetOperatorId());
  const int focused = GetFocusedRow();
  if (Fetch(decl_.executionProc, Params(), decl_.executionLoad) && focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  return true;
}

void TfrmQOrderExecution::btnBillClick() {
  QAction* bill = Tool(QStringLiteral("btnBill"));
  if (RowCount() == 0 || !bill->isVisible() || !bill->isEnabled()) return;
  const int row = GetFocusedRow();
  OpenBill(int(GetCellValue(QStringLiteral("djType"), row).toInt()), GetCellValue(QStringLiteral("id"), row).toInt());
}

}  // namespace tovrin::queries
