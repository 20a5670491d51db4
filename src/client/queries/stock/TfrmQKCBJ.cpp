#include "client/queries/stock/TfrmQKCBJ.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/BillTypes.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmGetValue.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/queries/stock/TfrmSelectAlarm.h"
#include "common/Error.h"
#include "common/Numbers.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries {

namespace {
const QString kTip = QStringLiteral("提示");

// The goods field caption of the default supplier, "默认供应商" unless configured.
QString DefaultSupplierCaption() {
  const QString c = Sys().BaseFieldCaption(QStringLiteral("100153")).trimmed();
  return c.isEmpty() ? QStringLiteral("默认供应商") : c;
}
}

TfrmQKCBJ::TfrmQKCBJ(const AlarmDecl& decl, QWidget* parent) : TfrmQPage(parent), decl_(decl) { Create(); }

TfrmQKCBJ::~TfrmQKCBJ() { delete dialog_; }

void TfrmQKCBJ::FormCreate() {
  TfrmQPage::FormCreate();
  dialog_ = new TfrmSelectAlarm(decl_.lower ? TfrmSelectAlarm::Tab::LowerAlarm : TfrmSelectAlarm::Tab::UpperAlarm);
  AddStripLabel(QStringLiteral("lbck"), QStringLiteral("仓库："))->hide();
  strip()->addStretch();
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(false); });
  connect(Tool(QStringLiteral("btnQuery")), &QAction::triggered, this, [this] { RunQuery(true); });
  if (decl_.lower) {
    connect(Tool(QStringLiteral("btnUpdate")), &QAction::triggered, this, [this] { btnUpdateClick(); });
  }
}

void TfrmQKCBJ::showEvent(QShowEvent* e) {
  TfrmQPage::showEvent(e);
  Tool(QStringLiteral("btnPrint"))->setVisible(HasPageRight(QStringLiteral("01"), QStringLiteral("打印")));
  if (decl_.lower) {
    Tool(QStringLiteral("btnUpdate"))->setText(QStringLiteral("修改数量"));
    Tool(QStringLiteral("btnBillSaveToDraft"))->setText(QStringLiteral("生成草稿"));
  }
}

void TfrmQKCBJ::SetupColumns() {
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  PrepareGrid(false);
  // the first column stays 0, so no row takes the class style
  AddColumn(QStringLiteral("sonnum"), QStringLiteral("sonnum"), false, 0, 0);
  if (decl_.lower) AddColumn(QStringLiteral("warnid"), QStringLiteral("warnid"), false, 0, 0);
  AddColumn(QStringLiteral("id"), QStringLiteral("id"), false, 0, 0);
  if (mode_ == AlarmMode::PerWarehouse) {
    AddColumn(QStringLiteral("ck_id"), QStringLiteral("ck_id"), false, 0, 0);
    AddWarehouseColumns(1);
  }
  AddGoodsColumns(1);
  if (decl_.lower)
    AddDeclaredColumn({DefaultSupplierCaption(), QStringLiteral("wldw_name"),
                       HasRight(QStringLiteral("1001"), QStringLiteral("53")) ? 80 : 0},
                      1);
  AddDeclaredColumn({QStringLiteral("[%Q%]库存数量"), QStringLiteral("KCQty"), 80}, 1);
  if (decl_.lower) {
    AddDeclaredColumn({QStringLiteral("[%Q%]库存下限"), QStringLiteral("warnDown"), 80}, 1);
    AddDeclaredColumn({QStringLiteral("[%Q%]生成草稿数量"), QStringLiteral("qty"), 80}, 1);
  } else {
    AddDeclaredColumn({QStringLiteral("[%Q%]库存上限"), QStringLiteral("warnUp"), 80}, 1);
    AddDeclaredColumn({QStringLiteral("[%Q%]调整数量"), QStringLiteral("qty"), 80}, 1);
  }
  LoadGridLayout();
  g->endUpdate();
}

bool TfrmQKCBJ::RunQuery(bool showDialog) {
  if (showDialog) {
    if (!dialog_->Execute(this)) return false;
    mode_ = dialog_->Mode();
    warehouseKey_ = dialog_->WarehouseKey();
    dialog_->ShowMode(*this, decl_.title);
    SetupColumns();
  }
  Params() = AlarmParams(mode_, warehouseKey_, GetOperatorId());
  const int focused = GetFocusedRow();
  if (Fetch(decl_.proc, Params(), decl_.load) && focused >= 0) SetFocusedRow(focused);
  return true;
}

void TfrmQKCBJ::btnUpdateClick() {
  const int row = GetFocusedRow();
  if (RowCount() == 0 || row < 0) return;
  QString value = GetCellValue(QStringLiteral("qty"), row).toString();
  if (!InputValue(value, 5, QStringLiteral("请修改调整数量"), QStringLiteral("请修改调整数量"), this)) return;
  SetCellValue(QStringLiteral("qty"), row, Value(RoundQty(value.toDouble())));
}

void TfrmQKCBJ::btnBillSaveToDraftClick() {
  GenerateDrafts();
  TfrmQPage::btnBillSaveToDraftClick();
}

int TfrmQKCBJ::GenerateDrafts() {
  if (RowCount() == 0) return 0;
  std::vector<DraftRow> rows;
  for (int r = 0; r < RowCount(); ++r)
    rows.push_back({GetCellValue(QStringLiteral("id"), r).toInt(),
                    mode_ == AlarmMode::PerWarehouse && HasColumn(QStringLiteral("ck_id"))
                        ? GetCellValue(QStringLiteral("ck_id"), r).toInt()
                        : 0,
                    GetCellValue(QStringLiteral("qty"), r).toDouble()});
  // the type is asked before anything is written
  ParamList p = WarnDraftParams(rows, 5, QString(), QString(), GetOperatorId());
  if (p.count() == 0) {
    ShowInfo(kTip, kNoDraftQtyText, this);
    return 0;
  }
  TfrmSelectAlarm type(TfrmSelectAlarm::Tab::DraftType);
  if (!type.Execute(this)) return 0;
  const int code = type.DraftType();
  p = WarnDraftParams(rows, code, BillTypes().caption(code), Sys().LoginDate.toString(QStringLiteral("yyyy-MM-dd")),
                      GetOperatorId());
  int made = 0;
  try {
    made = dmMain().ExecProc(QStringLiteral("P_JXC_DJ_WarnToDraft"), p);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return 0;
  }
  if (made > 0)
    ShowInfo(kTip, QStringLiteral("生成草稿成功。\r\n\r\n本次共生成【 %1 】张草稿，请在业务草稿中处理。").arg(made), this);
  else
    ShowInfo(kTip, kNoDraftMadeText, this);
  return made;
}

namespace {
const bool kRegistered = [] {
  for (const AlarmDecl* d : {&UpperAlarmPage(), &LowerAlarmPage()})
    RegisterReport(d->module, d->title, ReportOrder::QueryFirst, [d] { return new TfrmQKCBJ(*d); },
                   [](QWidget* p) { return static_cast<TfrmQKCBJ*>(p)->RunQuery(true); });
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
