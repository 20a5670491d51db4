#include "client/queries/purchase/TfrmQJHDDCX.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/BillTypes.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/Dispatcher.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/queries/TfrmSelectItems.h"
#include "client/queries/purchase/TfrmQJHDDZXQK.h"
#include "common/Error.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries {

namespace {
const QString kTip = QStringLiteral("提示");
const QString kNoRight = QStringLiteral("您没有执行该操作的权限!");
const QStringList kOkCancel = {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")};
}  // namespace

bool SelectCopyTarget(int& type, QWidget* parent) {
  const std::vector<int>& types = CopyTargetTypes();
  QStringList captions;
  int at = 0;
  for (size_t i = 0; i < types.size(); ++i) {
    captions << BillTypes().caption(types[i]);
    if (types[i] == type) at = int(i);
  }
  int chosen = -1;
  if (HasDialogAnswerer()) {
    const DialogAnswer a =
        AnswerDialog(AskedDialog{"billtype", QStringLiteral("选择单据类型"), QStringLiteral("选择单据类型"), captions, at + 1, {}});
    if (a.button <= 0 || a.button > int(types.size())) return false;
    chosen = a.button - 1;
  } else {
    bool ok = false;
    const QString c = QInputDialog::getItem(parent, QStringLiteral("选择单据类型"), QStringLiteral("单据类型"), captions, at,
                                            false, &ok);
    if (!ok) return false;
    chosen = int(captions.indexOf(c));
    if (chosen < 0) return false;
  }
  type = types[size_t(chosen)];
  return true;
}

TfrmQJHDDCX::TfrmQJHDDCX(QWidget* parent) : TfrmQPage(parent) { Create(); }

void TfrmQJHDDCX::FormCreate() {
  TfrmQPage::FormCreate();
  dialog_ = new TfrmSelectItems(OrderQueryFilter(), Dim::Goods, this);
  AddStripLabel(QStringLiteral("lbDate"), QStringLiteral("查询时间："));
  for (const PickerDecl& p : OrderQueryFilter().pickers) AddStripLabel(Info(p.dim).label, Info(p.dim).labelCaption);
  strip()->addStretch();
  cbddzt_ = AddStripCombo(QStringLiteral("cbddzt"), QStringLiteral("订单状态"), OrderStates());
  cbddzt_->SetItemIndex(0);
  connect(cbddzt_->comboBox(), &QComboBox::currentIndexChanged, this, [this](int) {
    if (Activated() && !syncing_) RunQuery(false);
  });
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(false); });
  connect(Tool(QStringLiteral("btnQuery")), &QAction::triggered, this, [this] { RunQuery(true); });
  connect(Tool(QStringLiteral("btnBill")), &QAction::triggered, this, [this] { btnBillClick(); });
  connect(Tool(QStringLiteral("btnqzwc")), &QAction::triggered, this, [this] { btnqzwcClick(); });
  connect(Tool(QStringLiteral("btncopyBill")), &QAction::triggered, this, [this] { btnCopyBillClick(); });
  connect(Tool(QStringLiteral("btnDel")), &QAction::triggered, this, [this] { btnDelClick(); });
  connect(Tool(QStringLiteral("btnUpdate")), &QAction::triggered, this, [this] { btnUpdateClick(); });
  connect(Tool(QStringLiteral("btnQList")), &QAction::triggered, this, [this] { btnQListClick(); });
  PrepareGrid(false);
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  for (const ColumnDecl& c : OrderQueryColumns()) {
    const bool key = c.width == 0 || c.field == QLatin1String("dj_Caption");
    AddDeclaredColumn(c, key ? 0 : 1);
  }
  g->endUpdate();
  LoadGridLayout();
  connect(g, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { btnBillClick(); });
}

void TfrmQJHDDCX::showEvent(QShowEvent* e) {
  TfrmQPage::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  struct Button {
    const char* tool;
    const QString& sub;
    const char* caption;
  };
  for (const Button& b : {Button{"btnqzwc", OrderRight::ForceComplete, "强制完成"},
                          Button{"btncopyBill", OrderRight::Copy, "复制单据"},
                          Button{"btnDel", OrderRight::Delete, "删除订单"},
                          Button{"btnUpdate", OrderRight::Modify, "修改订单"}}) {
    QAction* a = Tool(QLatin1String(b.tool));
    a->setText(QString::fromUtf8(b.caption));
    a->setVisible(HasPageRight(b.sub));
  }
  Tool(QStringLiteral("btnQList"))->setText(QStringLiteral("执行情况"));
  Tool(QStringLiteral("btnQList"))->setVisible(true);
}

void TfrmQJHDDCX::FormActivate() {
  const bool again = Activated();
  TfrmQPage::FormActivate();
  // documents saved elsewhere meanwhile (an order modified, a receipt posted): the list again
  if (again && Sys().SavedBillCount > 0) RunQuery(false);
}

bool TfrmQJHDDCX::RunQuery(bool showDialog) {
  Sys().SavedBillCount = 0;
  if (showDialog && !dialog_->Execute(this)) return false;
  const FilterResult& f = dialog_->Result();
  SetLabelText(QStringLiteral("lbDate"), f.begin + QStringLiteral(" 至 ") + f.end);
  for (const PickerDecl& p : OrderQueryFilter().pickers) {
    bool ok = false;
    const qint64 key = f.keys[int(p.dim)].toLongLong(&ok);
    SetLabelText(Info(p.dim).label, ok && key > 0 ? f.names[int(p.dim)] : Info(p.dim).allText);
  }
  Params() = OrderQueryParams(f, cbddzt_->ItemIndex(), GetOperatorId());
  const int focused = GetFocusedRow();
  if (!Fetch(kOrderListProc, Params())) return true;
  if (focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  return true;
}

qint64 TfrmQJHDDCX::focusedOrder() const {
  const int row = GetFocusedRow();
  return RowCount() > 0 && row >= 0 ? GetCellValue(QStringLiteral("id"), row).toInt() : 0;
}

bool TfrmQJHDDCX::allowed(const QString& sub) {
  if (HasPageRight(sub)) return true;
  ShowInfo(kTip, kNoRight, this);
  return false;
}

void TfrmQJHDDCX::btnBillClick() {
  const qint64 id = focusedOrder();
  if (id <= 0) return;
  OpenBill(int(GetCellValue(QStringLiteral("djType"), GetFocusedRow()).toInt()), id);
}

void TfrmQJHDDCX::btnqzwcClick() {
  const qint64 id = focusedOrder();
  if (id <= 0 || !allowed(OrderRight::ForceComplete)) return;
  if (GetCellValue(QStringLiteral("isOver"), GetFocusedRow()).toInt() > 0) {
    ShowInfo(kTip, QStringLiteral("该订单已完成！"), this);
    return;
  }
  if (AskChoice(kTip, QStringLiteral("订单完成后不能恢复，确定要强制完成吗？"), kOkCancel, 1, this) != 1) return;
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), QStringLiteral("QZWC"));
  p.setValue(QStringLiteral("billid"), id);
  p.setValue(QStringLiteral("czy_id"), GetOperatorId());
  try {
    dmMain().ExecProc(kOtherProc, p);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return;
  }
  RunQuery(false);
}

void TfrmQJHDDCX::btnCopyBillClick() {
  QAction* copy = Tool(QStringLiteral("btncopyBill"));
  const qint64 id = focusedOrder();
  if (id <= 0 || !copy->isVisible() || !copy->isEnabled() || !allowed(OrderRight::Copy)) return;
  int target = int(GetCellValue(QStringLiteral("djType"), GetFocusedRow()).toInt());
  if (!SelectCopyTarget(target, this)) return;
  // the target type's own right: its module opens the copy
  if (!HasRight(QString::number(BillTypes().moduleNo(target)), QString())) {
    ShowInfo(kTip, kNoRight, this);
    return;
  }
  try {
    const QString code = GetNextBillCode(target, Sys().LoginDate.toString(QStringLiteral("yyyy-MM-dd")));
    ParamList p = CopyParams(id, target, code, GetOperatorId());
    dmMain().ExecProc(kCopyProc, p);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return;
  }
  ShowNotice(kTip, QStringLiteral("复制成功！"), this);
  RunQuery(false);
}

bool TfrmQJHDDCX::mayChange(qint64 id, bool modify) {
  DataSet& ds = cdsBaseTemp();
  dmMain().ExecQuery(OrderStateSql(id, modify), ds);
  if (ds.isEmpty()) return false;
  const QString refusal =
      OrderActionRefusal(modify, int(ds.fieldByName(QStringLiteral("isover")).asInteger()),
                         ds.fieldByName(QStringLiteral("sfktotal")).asFloat(), ds.fieldByName(QStringLiteral("delivered")).asInteger() != 0);
  if (refusal.isEmpty()) return true;
  ShowInfo(kTip, refusal, this);
  return false;
}

void TfrmQJHDDCX::btnDelClick() {
  const qint64 id = focusedOrder();
  if (id <= 0 || !allowed(OrderRight::Delete)) return;
  try {
    if (!mayChange(id, false)) return;
    if (AskChoice(QStringLiteral("确定"), QStringLiteral("您确定要删除选中的数据吗？"), kOkCancel, 1, this) != 1) return;
    // one request: the order leaves the posted state (and with it the
    // virtual stock) in one server transaction, or nothing happens
    ParamList p;
    p.setValue(QStringLiteral("billid"), id);
    p.setValue(QStringLiteral("czy_id"), GetOperatorId());
    dmMain().ExecProc(kDeleteOrderProc, p);
  } catch (const Error& e) {
    ShowError(QStringLiteral("错误"), QStringLiteral("删除订单失败：") + e.message(), this);
    return;
  }
  RunQuery(false);
}

void TfrmQJHDDCX::btnUpdateClick() {
  const qint64 id = focusedOrder();
  if (id <= 0 || !allowed(OrderRight::Modify)) return;
  try {
    if (!mayChange(id, true)) return;
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return;
  }
  // the document factory checks the right of the order's module and opens
  // the order for editing; it saves under its old id and closes itself
  OpenBill(DocCode::JHDD, id, false, false, true);
}

QWidget* TfrmQJHDDCX::btnQListClick() {
  const qint64 id = focusedOrder();
  if (id <= 0) return nullptr;
  auto* view = new TfrmQJHDDZXQK;
  view->SetOpenedFrom(RightModule());
  view->SetOrder(id, GetCellValue(QStringLiteral("code"), GetFocusedRow()).toString());
  ShowAsPage(view, view->PageTitle());
  view->RunQuery();
  return view;
}

namespace {
const bool kRegistered = [] {
  RegisterReport(kOrderQueryModule, QStringLiteral("进货订单查询"), ReportOrder::QueryFirst, [] { return new TfrmQJHDDCX; },
                 [](QWidget* p) { return static_cast<TfrmQJHDDCX*>(p)->RunQuery(true); });
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
