#include "client/queries/purchase/TfrmQSPZNBHJH.h"

#include <QAction>
#include <QGridLayout>
#include <QSpinBox>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/queries/ReportDecl.h"
#include "common/Error.h"
#include "common/SqlText.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries {

namespace {
const QString kTip = QStringLiteral("提示");
const QString kTitle = QStringLiteral("智能补货设置");
const QString kReceiptModule = QStringLiteral("2004");
const QString kDraftRight = QStringLiteral("02");
}  // namespace

// ---------------------------------------------------------------- settings

TfrmSelectItems_ZNBHJH::TfrmSelectItems_ZNBHJH(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmSelectItems_ZNBHJH"));
  SetTitle(kTitle);
  auto* grid = new QGridLayout;
  edck_ = new ThjLabeledButtonEdit(clientArea());
  edck_->setObjectName(QStringLiteral("edck0"));
  edck_->SetCaption(QStringLiteral("补货仓库"));
  edck_->SetUProperties(Info(Dim::Warehouse).pickerKind);
  edck_->SetUbtnOne(true);
  edck_->SetUbtnClass(true);
  edck_->SetUbtnAll(true);
  cbxql_ = new ThjLabeledComboBox(clientArea());
  cbxql_->setObjectName(QStringLiteral("cbxql0"));
  cbxql_->SetCaption(QStringLiteral("需求量＝"));
  cbxql_->SetItems(DemandBases());
  cbxql_->SetItemIndex(0);
  edDay_ = new ThjLabeledSpinEdit(clientArea());
  edDay_->setObjectName(QStringLiteral("edDay0"));
  edDay_->SetCaption(QStringLiteral("X "));
  edDay_->SetRange(0, 2147483647);
  edDay_->SetValue(1);
  edDay_->spinBox()->setSuffix(QStringLiteral(" 天"));
  grid->addWidget(edck_, 0, 0, 1, 2);
  grid->addWidget(cbxql_, 1, 0);
  grid->addWidget(edDay_, 1, 1);
  clientLayout()->addLayout(grid);
  // the days count for the daily sales only; hidden they keep their value
  connect(cbxql_->comboBox(), &QComboBox::currentIndexChanged, this, [this](int i) { edDay_->setVisible(i == 0); });
  resize(333, 192);
}

bool TfrmSelectItems_ZNBHJH::confirm() {
  const QString refusal = SettingsRefusal(edDay_->Value());
  if (refusal.isEmpty()) return true;
  ShowInfo(kTip, refusal, this);
  if (edDay_->isVisible()) edDay_->spinBox()->setFocus();
  return false;
}

void TfrmSelectItems_ZNBHJH::btnOKClick() {
  if (confirm()) TfrmBaseDialog::btnOKClick();
}

bool TfrmSelectItems_ZNBHJH::Execute(QWidget* parent) {
  if (cbxql_->ItemIndex() < 0) cbxql_->SetItemIndex(0);
  return ExecuteChecked(
      parent, false, [this] { return AskedDialog{QStringLiteral("filter"), windowTitle(), kTitle, {}, 0, {}}; },
      [this](const DialogAnswer& a) {
        if (a.texts.size() > 0) {
          edck_->SetKeyText(a.texts[0]);
          edck_->SetDisplayText(a.texts[0]);
        }
        if (a.texts.size() > 1) cbxql_->SetItemIndex(a.texts[1].toInt());
        if (a.texts.size() > 2) edDay_->SetValue(a.texts[2].toInt());
      },
      [this] { return confirm(); });
}

// ---------------------------------------------------------------- page

TfrmQSPZNBHJH::TfrmQSPZNBHJH(QWidget* parent) : TfrmQPage(parent) { Create(); }

void TfrmQSPZNBHJH::FormCreate() {
  TfrmQPage::FormCreate();
  dialog_ = new TfrmSelectItems_ZNBHJH(this);
  AddStripLabel(Info(Dim::Warehouse).label, Info(Dim::Warehouse).labelCaption);
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(false); });
  connect(Tool(QStringLiteral("btnQuery")), &QAction::triggered, this, [this] { RunQuery(true); });
  PrepareGrid(false);
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  for (const char* key : {"sonnum", "id", "par_id", "par_jl"}) AddDeclaredColumn({key, key, 0}, 0);
  AddGoodsColumns(1);
  for (const ColumnDecl& c : std::vector<ColumnDecl>{{"[%SUM%Q%]库存数量", "kcQty", 80},
                                                     {"[%P%Cost%]库存单价", "kcprice", 80},
                                                     {"[%SUM%Q%]需求量", "xqQty", 80},
                                                     {"[%SUM%M%Cost%]预计资金", "total", 80},
                                                     {"[%T%]补货比率", "tax", 80},
                                                     {"[%SUM%Q%]计划补货量", "qty", 80}})
    AddDeclaredColumn(c, 1);
  g->endUpdate();
  LoadGridLayout();
}

void TfrmQSPZNBHJH::showEvent(QShowEvent* e) {
  TfrmQPage::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  Tool(QStringLiteral("btnQuery"))->setText(QStringLiteral("重新设置"));
  Tool(QStringLiteral("btnBillSaveToDraft"))->setText(QStringLiteral("生成草稿"));
  Tool(QStringLiteral("btnPrint"))->setVisible(HasPageRight(QStringLiteral("01")));
}

bool TfrmQSPZNBHJH::RunQuery(bool showDialog) {
  if (showDialog && !dialog_->Execute(this)) return false;
  const QString key = dialog_->edck0()->KeyText();
  SetLabelText(Info(Dim::Warehouse).label,
               key.toLongLong() > 0 ? dialog_->edck0()->DisplayText() : Info(Dim::Warehouse).allText);
  Params() = ReplenishParams(key, dialog_->cbxql0()->ItemIndex(), dialog_->edDay0()->Value(), GetOperatorId());
  const int focused = GetFocusedRow();
  // no progress window; a failed request leaves the last plan in the grid
  if (!Fetch(kReplenishProc, Params(), kQuietKeepingRows)) return true;
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  for (int r = 0; r < RowCount(); ++r) {
    const double qty = GetCellValue(QStringLiteral("qty"), r).toDouble();
    SetCellValue(QStringLiteral("total"), r, PlanFunds(qty, GetCellValue(QStringLiteral("kcprice"), r).toDouble()));
    double ratio = 0;
    if (PlanRatio(qty, GetCellValue(QStringLiteral("xqQty"), r).toDouble(), &ratio))
      SetCellValue(QStringLiteral("tax"), r, ratio);
  }
  g->endUpdate();
  if (focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  return true;
}

void TfrmQSPZNBHJH::btnBillSaveToDraftClick() {
  TfrmQPage::btnBillSaveToDraftClick();  // list pages refresh on their next activation
  MakeDraft();
}

qint64 TfrmQSPZNBHJH::MakeDraft() {
  if (RowCount() == 0) return 0;
  if (!HasRight(kReceiptModule, kDraftRight)) {
    ShowInfo(kTip, QStringLiteral("您没有执行该操作的权限!"), this);
    return 0;
  }
  std::vector<PlanLine> rows;
  for (int r = 0; r < RowCount(); ++r)
    rows.push_back({qint64(GetCellValue(QStringLiteral("id"), r).toInt()), GetCellValue(QStringLiteral("qty"), r).toDouble()});
  const std::vector<PlanLine> lines = DraftLines(rows);
  // no line of a positive quantity: no draft, and nothing to say
  if (lines.empty()) return 0;
  const qint64 warehouse = std::max<qint64>(0, dialog_->edck0()->KeyText().toLongLong());
  try {
    bool isClass = false;
    if (warehouse > 0) {
      DataSet ds;
      dmMain().ExecQuery(QStringLiteral("SELECT sonnum FROM baseCK WHERE id = ") + SqlNum(warehouse), ds);
      isClass = ds.isEmpty() || ds.field(0).asInteger() > 0;
    }
    const QString refusal = DraftRefusal(warehouse, isClass);
    if (!refusal.isEmpty()) {
      ShowInfo(kTip, refusal, this);
      return 0;
    }
    const QString date = Sys().LoginDate.toString(QStringLiteral("yyyy-MM-dd"));
    ParamList header;
    header.setValue(QStringLiteral("date"), date);
    header.setEscaped(QStringLiteral("code"), GetNextBillCode(DocCode::JHD, date));
    header.setValue(QStringLiteral("IntoStock_id"), warehouse);
    // one key per press: a request sent again answers the same draft, a second press makes another
    header.setValue(QStringLiteral("PlanKey"), QUuid::createUuid().toString(QUuid::WithoutBraces));
    DataSet ds;
    ds.addFieldDef(QStringLiteral("goodsid"), FieldType::String, 20);
    ds.addFieldDef(QStringLiteral("qty"), FieldType::String, 30);
    ds.createDataSet();
    for (const PlanLine& l : lines) ds.appendRecord({QString::number(l.goods), QString::number(l.qty, 'f', 4)});
    // header and lines in one request: one server transaction, the rights of 进货单 checked there
    const qint64 id = dmMain().ExecService(kDocumentService, kReplenishDraftMethod, header, Value::packet(ds.toPacket()));
    ShowInfo(kTip, QStringLiteral("生成草稿成功！"), this);
    return id;
  } catch (const Error& e) {
    ShowInfo(kTip, QStringLiteral("生成草稿失败：") + e.message(), this);
    return 0;
  }
}

namespace {
const bool kRegistered = [] {
  RegisterReport(kReplenishModule, QStringLiteral("商品智能补货计划"), ReportOrder::QueryFirst,
                 [] { return new TfrmQSPZNBHJH; }, [](QWidget* p) { return static_cast<TfrmQSPZNBHJH*>(p)->RunQuery(true); });
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
