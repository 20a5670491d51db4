#include "client/queries/purchase/TfrmQJHDDZXQK.h"

#include <QAction>

#include "client/common/shell/Dispatcher.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries {

ParamList ExecutionParams(qint64 orderId, const QString& operatorId) {
  const QString op = QStringLiteral(";czy_id=") + operatorId;
  ParamList p;
  p.setValue(QStringLiteral("filter"), QStringLiteral(";bill_id=%1;isred=0").arg(orderId));
  p.setValue(QStringLiteral("wldwStr"), op);
  p.setValue(QStringLiteral("zyStr"), QStringLiteral(";Other=1") + op + QStringLiteral(";candel=0"));
  p.setValue(QStringLiteral("ckStr"), op);
  p.setValue(QStringLiteral("bmStr"), QStringLiteral(";Other=1") + op);
  p.setValue(QStringLiteral("kmStr"), op);
  p.setValue(QStringLiteral("GoodsStr"), op);
  p.setValue(QStringLiteral("djStr"), QStringLiteral("(%1)").arg(DocCode::JHD));
  return p;
}

TfrmQJHDDZXQK::TfrmQJHDDZXQK(QWidget* parent) : TfrmQPage(parent) { Create(); }

void TfrmQJHDDZXQK::FormCreate() {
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
  AddDeclaredColumn({"[%SUM%M%Cost%]金额", "Total", 120}, 1);
  AddDepartmentColumns(1);
  AddEmployeeColumns(1);
  g->endUpdate();
  LoadGridLayout();
  connect(g, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { btnBillClick(); });
}

void TfrmQJHDDZXQK::SetOrder(qint64 id, const QString& code) {
  order_ = id;
  SetLabelText(QStringLiteral("lbdjcode"), code);
}

bool TfrmQJHDDZXQK::RunQuery() {
  Params() = ExecutionParams(order_, GetOperatorId());
  const int focused = GetFocusedRow();
  if (Fetch(QStringLiteral("PX_Get_JHDDZXQK"), Params()) && focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  return true;
}

void TfrmQJHDDZXQK::btnBillClick() {
  QAction* bill = Tool(QStringLiteral("btnBill"));
  if (RowCount() == 0 || !bill->isVisible() || !bill->isEnabled()) return;
  const int row = GetFocusedRow();
  OpenBill(int(GetCellValue(QStringLiteral("djType"), row).toInt()), GetCellValue(QStringLiteral("id"), row).toInt());
}

}  // namespace tovrin::queries
