#include "client/queries/TfrmQOrderQuery.h"

#include <QAction>
#include <algorithm>
#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>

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
#include "client/queries/TfrmQOrderExecution.h"
#include "common/Error.h"
#include "common/Numbers.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries {

namespace {
const QString kTip = QStringLiteral("提示");
const QString kNoRight = QStringLiteral("您没有执行该操作的权限!");
const QStringList kOkCancel = {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")};
}  // namespace

namespace {
// The document-type chooser of a copy: a list of the types in the chooser's
// order with the current one selected; OK or a double click takes it.
class CopyTargetDialog : public TfrmBaseDialog {
 public:
  CopyTargetDialog(const QStringList& captions, int at, QWidget* parent) : TfrmBaseDialog(parent) {
    setObjectName(QStringLiteral("frmSelectItems_Other3"));
    SetTitle(QStringLiteral("选择单据类型"));
    list_ = new QListWidget(clientArea());
    list_->setObjectName(QStringLiteral("tvType"));
    list_->addItems(captions);
    list_->setCurrentRow(at);
    clientLayout()->addWidget(list_);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { btnOKClick(); });
    resize(248, 335);
  }
  int Chosen() const { return list_->currentRow(); }
  bool Execute(QWidget* parent) {
    return ExecuteChecked(parent, false, [] { return AskedDialog{}; }, [](const DialogAnswer&) {}, [] { return true; });
  }

 private:
  QListWidget* list_ = nullptr;
};
}  // namespace

bool SelectCopyTarget(int& type, QWidget* parent) {
  const std::vector<int>& types = CopyChooserTypes();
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
    CopyTargetDialog d(captions, at, parent);
    if (!d.Execute(parent)) return false;
    chosen = d.Chosen();
    if (chosen < 0) return false;
  }
  type = types[size_t(chosen)];
  return true;
}

TfrmQOrderQuery::TfrmQOrderQuery(const OrderQueryDecl& decl, QWidget* parent) : TfrmQPage(parent), decl_(decl) {
  Create();
  // documents saved elsewhere meanwhile (an order modified, a document
  // made from an order): the list again, a second after it comes back
  if (decl_.watchesSaves) RequeryAfterSaves([this] { RunQuery(false); });
}

void TfrmQOrderQuery::FormCreate() {
  TfrmQPage::FormCreate();
  dialog_ = new TfrmSelectItems(decl_.filter, Dim::Goods, this);
  AddStripLabel(QStringLiteral("lbDate"), QStringLiteral("查询时间："));
  AddPickerLabels(decl_.filter);
  strip()->addStretch();
  cbddzt_ = AddStripCombo(QStringLiteral("cbddzt"), QStringLiteral("订单状态"), decl_.states);
  cbddzt_->SetItemIndex(decl_.stateStart);
  connect(cbddzt_->comboBox(), &QComboBox::currentIndexChanged, this, [this](int) {
    if (Activated()) RunQuery(false);
  });
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(false); });
  connect(Tool(QStringLiteral("btnQuery")), &QAction::triggered, this, [this] { RunQuery(true); });
  connect(Tool(QStringLiteral("btnBill")), &QAction::triggered, this, [this] { btnBillClick(); });
  connect(Tool(QStringLiteral("btnqzwc")), &QAction::triggered, this, [this] { btnqzwcClick(); });
  connect(Tool(QStringLiteral("btncopyBill")), &QAction::triggered, this, [this] { btnCopyBillClick(); });
  connect(Tool(QStringLiteral("btnDel")), &QAction::triggered, this, [this] { btnDelClick(); });
  connect(Tool(QStringLiteral("btnUpdate")), &QAction::triggered, this, [this] { btnUpdateClick(); });
  connect(Tool(QStringLiteral("btnQList")), &QAction::triggered, this, [this] { btnQListClick(); });
  PrepareGrid(decl_.redRows, decl_.markedRows);
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  const bool payments = decl_.paymentOption > 0 && Sys().SysOption(decl_.paymentOption);
  for (ColumnDecl c : decl_.columns()) {
    const bool key = c.width == 0 || (decl_.typeInFixedBand && c.field == QLatin1String("dj_Caption"));
    if (decl_.paymentColumns.contains(c.field)) c.width = payments ? 100 : 0;
    AddDeclaredColumn(c, key && !decl_.paymentColumns.contains(c.field) ? 0 : 1);
  }
  for (StandardColumnSet set : decl_.columnSets) AddStandardColumns(set, 1, false);
  if (decl_.columnsAfterSets)
    for (const ColumnDecl& c : decl_.columnsAfterSets()) AddDeclaredColumn(c, 1);
  g->endUpdate();
  LoadGridLayout();
  connect(g, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { btnBillClick(); });
}

void TfrmQOrderQuery::showEvent(QShowEvent* e) {
  TfrmQPage::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  Tool(QStringLiteral("btnPrint"))->setVisible(HasPageRight(decl_.printRight, QStringLiteral("打印")));
  if (decl_.lineForceComplete) {
    Tool(QStringLiteral("btnqzwc"))->setText(QStringLiteral("强制完成"));
    Tool(QStringLiteral("btnqzwc"))->setVisible(HasPageRight(OrderRight::ForceComplete));
  }
  if (!decl_.actions) return;
  struct Button {
    const char* tool;
    QString sub;
    QString caption;
  };
  for (const Button& b : {Button{"btnqzwc", OrderRight::ForceComplete, QStringLiteral("强制完成")},
                          Button{"btncopyBill", decl_.copyRight, QStringLiteral("复制单据")},
                          Button{"btnDel", decl_.deleteRight, QStringLiteral("删除") + decl_.noun},
                          Button{"btnUpdate", decl_.modifyRight, QStringLiteral("修改") + decl_.noun}}) {
    QAction* a = Tool(QLatin1String(b.tool));
    a->setText(b.caption);
    a->setVisible(!b.sub.isEmpty() && HasPageRight(b.sub));
  }
  if (decl_.executionTitle.isEmpty()) return;
  Tool(QStringLiteral("btnQList"))->setText(QStringLiteral("执行情况"));
  Tool(QStringLiteral("btnQList"))->setVisible(true);
}

bool TfrmQOrderQuery::RunQuery(bool showDialog) {
  if (decl_.watchesSaves) {
    SavesSeen();
    Sys().SavedBillCount = 0;
  }
  if (showDialog && !dialog_->Execute(this, cbddzt_)) return false;
  const FilterResult& f = dialog_->Result();
  SetLabelText(QStringLiteral("lbDate"), f.begin + QStringLiteral(" 至 ") + f.end);
  SetPickerLabels(decl_.filter, f);
  Params() = OrderQueryParams(decl_, f, cbddzt_->ItemIndex(), GetOperatorId());
  const int focused = GetFocusedRow();
  if (!Fetch(decl_.proc, Params(), decl_.load)) return true;
  derivePayments();
  if (focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  return true;
}

void TfrmQOrderQuery::derivePayments() {
  if (decl_.paymentOption <= 0 || !Sys().SysOption(decl_.paymentOption)) return;
  auto cell = [this](const char* field, int row) { return StrToFloatDef(GetCellValue(QLatin1String(field), row).toString(), 0); };
  for (int r = 0; r < RowCount(); ++r) {
    const OrderPayments p = DeriveOrderPayments(cell("sfktotal", r), cell("sfktotallj", r), cell("taxtotalsum", r),
                                                int(GetCellValue(QStringLiteral("isover"), r).toInt()));
    if (p.setReceived) SetCellValue(QStringLiteral("skTotal"), r, Value(p.received));
    if (p.setOpen) SetCellValue(QStringLiteral("yskTotal"), r, Value(p.open));
  }
}

qint64 TfrmQOrderQuery::focusedOrder() const {
  const int row = GetFocusedRow();
  return RowCount() > 0 && row >= 0 ? GetCellValue(QStringLiteral("id"), row).toInt() : 0;
}

bool TfrmQOrderQuery::allowed(const QString& sub) {
  if (HasPageRight(sub)) return true;
  ShowInfo(kTip, kNoRight, this);
  return false;
}

void TfrmQOrderQuery::btnBillClick() {
  const qint64 id = focusedOrder();
  if (id <= 0) return;
  OpenBill(int(GetCellValue(QStringLiteral("djType"), GetFocusedRow()).toInt()), id);
}

void TfrmQOrderQuery::btnqzwcClick() {
  const qint64 id = focusedOrder();
  if (id <= 0 || !allowed(OrderRight::ForceComplete)) return;
  // a line list completes the focused line, an order list the order
  const bool line = decl_.lineForceComplete;
  const QString what = line ? QStringLiteral("该行单据明细") : QStringLiteral("该") + decl_.noun;
  if (GetCellValue(QStringLiteral("isOver"), GetFocusedRow()).toInt() > 0) {
    ShowInfo(kTip, what + QStringLiteral("已完成！"), this);
    return;
  }
  if (AskChoice(kTip, (line ? QStringLiteral("该行单据明细") : decl_.noun) + QStringLiteral("完成后不能恢复，确定要强制完成吗？"),
                kOkCancel, 1, this) != 1)
    return;
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), line ? QStringLiteral("QZWCMX") : QStringLiteral("QZWC"));
  if (line) p.setValue(QStringLiteral("orderid"), qint64(GetCellValue(QStringLiteral("orderid"), GetFocusedRow()).toInt()));
  else p.setValue(QStringLiteral("billid"), id);
  p.setValue(QStringLiteral("czy_id"), GetOperatorId());
  try {
    dmMain().ExecProc(kOtherProc, p);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return;
  }
  RunQuery(false);
}

void TfrmQOrderQuery::btnCopyBillClick() {
  QAction* copy = Tool(QStringLiteral("btncopyBill"));
  const qint64 id = focusedOrder();
  if (id <= 0 || decl_.copyRight.isEmpty() || !copy->isVisible() || !copy->isEnabled() || !allowed(decl_.copyRight)) return;
  if (CopyIntoDraft(*this, id, int(GetCellValue(QStringLiteral("djType"), GetFocusedRow()).toInt()))) RunQuery(false);
}

bool CopyIntoDraft(TfrmXAbstract& page, qint64 id, int type) {
  int target = type;
  const std::vector<int>& copyable = CopyTargetTypes();
  if (std::find(copyable.begin(), copyable.end(), type) != copyable.end()) {
    if (!SelectCopyTarget(target, &page)) return false;
  } else if (AskChoice(kTip, QStringLiteral("是否将选中的单据复制到草稿中去？"), kOkCancel, 1, &page) != 1) {
    return false;
  }
  // the target type's own right: its module opens the copy
  if (!HasRight(QString::number(BillTypes().moduleNo(target)), QString())) {
    ShowInfo(kTip, kNoRight, &page);
    return false;
  }
  try {
    const QString code = page.GetNextBillCode(target, Sys().LoginDate.toString(QStringLiteral("yyyy-MM-dd")));
    ParamList p = CopyParams(id, target, code, page.GetOperatorId());
    // the procedure answers the new document's id; 0 is no copy
    if (dmMain().ExecProc(kCopyProc, p) <= 0) {
      ShowInfo(kTip, QStringLiteral("复制失败！"), &page);
      return false;
    }
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), &page);
    return false;
  }
  ShowNotice(kTip, QStringLiteral("复制成功！"), &page);
  return true;
}

bool TfrmQOrderQuery::mayChange(qint64 id, bool modify, QString* receipt) {
  DataSet& ds = cdsBaseTemp();
  dmMain().ExecQuery(OrderStateSql(id, decl_.executingType, modify), ds);
  if (ds.isEmpty()) return false;
  const bool depositCounts = !modify || decl_.depositBlocksModify;
  const QString refusal =
      OrderActionRefusal(modify, int(ds.fieldByName(QStringLiteral("isover")).asInteger()),
                         depositCounts ? ds.fieldByName(QStringLiteral("sfktotal")).asFloat() : 0,
                         ds.fieldByName(QStringLiteral("delivered")).asInteger() != 0, decl_.noun);
  *receipt = depositCounts ? ds.fieldByName(QStringLiteral("receipt")).asString() : QString();
  if (refusal.isEmpty()) return true;
  ShowInfo(kTip, refusal, this);
  return false;
}

void TfrmQOrderQuery::btnDelClick() {
  const qint64 id = focusedOrder();
  if (id <= 0 || decl_.deleteRight.isEmpty() || !allowed(decl_.deleteRight)) return;
  try {
    QString receipt;
    if (!mayChange(id, false, &receipt)) return;
    if (AskChoice(QStringLiteral("确定"), QStringLiteral("您确定要删除选中的数据吗？"), kOkCancel, 1, this) != 1) return;
    if (!receipt.isEmpty()) {
      ShowInfo(kTip, OrderReceiptRefusal(false, receipt, decl_.noun), this);
      return;
    }
    // one request: the order leaves the posted state (and with it the
    // virtual stock) in one server transaction, or nothing happens
    ParamList p;
    p.setValue(QStringLiteral("billid"), id);
    p.setValue(QStringLiteral("czy_id"), GetOperatorId());
    dmMain().ExecProc(kDeleteOrderProc, p);
  } catch (const Error& e) {
    ShowError(QStringLiteral("错误"), QStringLiteral("删除") + decl_.noun + QStringLiteral("失败：") + e.message(), this);
    return;
  }
  RunQuery(false);
}

void TfrmQOrderQuery::btnUpdateClick() {
  const qint64 id = focusedOrder();
  if (id <= 0 || decl_.modifyRight.isEmpty() || !allowed(decl_.modifyRight)) return;
  try {
    QString receipt;
    if (!mayChange(id, true, &receipt)) return;
    if (!receipt.isEmpty()) {
      ShowInfo(kTip, OrderReceiptRefusal(true, receipt, decl_.noun), this);
      return;
    }
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return;
  }
  // the document factory checks the right of the order's module and opens
  // the order for editing; it saves under its old id and closes itself
  OpenBill(decl_.orderType, id, false, false, true);
}

QWidget* TfrmQOrderQuery::btnQListClick() {
  const qint64 id = focusedOrder();
  if (id <= 0 || decl_.executionTitle.isEmpty()) return nullptr;
  auto* view = new TfrmQOrderExecution(decl_);
  view->SetOpenedFrom(RightModule());
  view->SetOrder(id, GetCellValue(QStringLiteral("code"), GetFocusedRow()).toString());
  ShowAsPage(view, view->PageTitle());
  view->RunQuery();
  return view;
}

void RegisterOrderQuery(const OrderQueryDecl& (*decl)(), std::function<TfrmQOrderQuery*()> create) {
  RegisterReport(decl().module, decl().title, decl().order, [create] { return create(); },
                 [](QWidget* p) { return static_cast<TfrmQOrderQuery*>(p)->RunQuery(true); });
}

}  // namespace tovrin::queries
