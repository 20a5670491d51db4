#include "client/bills/fuBillAbstract.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/bills/extras/BillPrint.h"
#include "client/bills/form/FormEditors.h"
#include "client/common/controls/EditorBinding.h"
#include "client/bills/pickers/TfrmSelectGoodsFZXX.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/BillTypes.h"
#include "client/common/core/CoreHelpers.h"
#include "client/common/core/LocalCache.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "common/IniFile.h"
#include "common/Numbers.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridLayout.h"

namespace tovrin {

using namespace bills;

// ================================================================ creation

TfrmBillAbstract::TfrmBillAbstract(QWidget* parent) : TfrmXAbstract(parent), lines_(*this) {}

TfrmBillAbstract::~TfrmBillAbstract() {
  // the page hides only after this: a cell editor still open then writes
  // its value, which must no longer reach the line handlers
  for (BandedGrid* g : {dbX(), dbX2IfMade()}) {
    if (!g) continue;
    disconnect(g, nullptr, this, nullptr);
    g->model()->setCanEdit({});
    g->setRowStyle({});
  }
}

const TBillTypeInfo* TfrmBillAbstract::TypeInfo() const {
  return BillTypes().find(BillType > 0 ? BillType : Decl().billType);
}

QString TfrmBillAbstract::GetPageTitle() const {
  const QString c = BillTypes().caption(Decl().billType);
  return c.isEmpty() ? Decl().fallbackTitle : c;
}

PageFeatureSet TfrmBillAbstract::GetPageFeatures() const {
  PageFeatureSet s = 0;
  for (int b : Decl().features) s |= FeatureBit(b);
  return s;
}

void TfrmBillAbstract::FormCreate() {
  TfrmXAbstract::FormCreate();
  SetDraftMode(0);
  AutoPost = AutoPrint = CloseAfterSave = false;
  BillId = 0;
  BillType = Decl().billType;
  buildBase();
  BuildHeader();
  connectPulls();
  fitLabels();
  buildColumns(0, LineColumns());
  // a form with a second line set (the exchanges) gets the lower grid
  if (const std::vector<LineColumnDecl> lower = LowerLineColumns(); !lower.empty()) {
    buildColumns(1, lower);
    SelectGrid(0);
    twoGrids_ = true;
    // Tab on an untouched line goes on to the other grid
    for (BandedGrid* g : {dbX(), dbX2()}) g->setTabLeavesBlankRow(true);
  }
  Modified = false;
  if (On(Option::BarcodeBox) && Decl().barcodeEntry) ShowBarcodeEntry(false);
  // Tab leads from the header's editors into the lines and then to the
  // panels below (the grids were made before the header)
  std::vector<QWidget*> head, rest;
  QWidget* w = this;
  do {
    w = w->nextInFocusChain();
    if (w == this || !(w->focusPolicy() & Qt::TabFocus) || dbX()->isAncestorOf(w) ||
        (dbX2IfMade() && dbX2IfMade()->isAncestorOf(w)))
      continue;
    (header_->isAncestorOf(w) ? head : rest).push_back(w);
  } while (w != this);
  std::vector<QWidget*> order = head;
  order.push_back(dbX()->tableView());
  if (twoGrids_) order.push_back(dbX2()->tableView());
  order.insert(order.end(), rest.begin(), rest.end());
  for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
  if (!Decl().keepsDocument)
    for (QWidget* w : std::initializer_list<QWidget*>{edBillDate_, edBillCode_, btnzdbh_, audit_, sbwldw_}) w->hide();
}

std::vector<LineColumnDecl> TfrmBillAbstract::LineColumns() const {
  return Decl().lineSets.empty() ? std::vector<LineColumnDecl>{} : Decl().lineSets[0].columns();
}

std::vector<LineColumnDecl> TfrmBillAbstract::LowerLineColumns() const {
  return Decl().lineSets.size() < 2 ? std::vector<LineColumnDecl>{} : Decl().lineSets[1].columns();
}

const LineSetDecl& TfrmBillAbstract::LineSet() const {
  static const LineSetDecl none;
  const std::vector<LineSetDecl>& sets = Decl().lineSets;
  const size_t i = size_t(std::max(0, SelectedGrid()));
  return i < sets.size() ? sets[i] : sets.empty() ? none : sets[0];
}

ThjLabeledButtonEdit* TfrmBillAbstract::GridWarehouse() const {
  return qobject_cast<ThjLabeledButtonEdit*>(RoleEditor(LineSet().warehouse));
}

void TfrmBillAbstract::buildBase() {
  buildHeaderPanel();
  buildTitleButtons();

  // below the grid: the lower panel, the approval editors with the barcode box, the status bar
  auto* main = static_cast<QVBoxLayout*>(layout());
  lower_ = new QWidget(this);
  lower_->setObjectName(QStringLiteral("panLower"));
  main->addWidget(lower_);

  buildApprovalBar();
  buildBarcodeBox();
  main->addWidget(audit_);
  buildStatusBar();
  main->addWidget(sbwldw_);
}

bool TfrmBillAbstract::UsableTool(const QString& name) const {
  QAction* a = Tool(name);
  return a && a->isVisible() && a->isEnabled();
}

bool TfrmBillAbstract::SaveButtonVisible() const { return Tool(tool::Post)->isVisible(); }

void TfrmBillAbstract::SetSaveButtonEnabled(bool enabled) { Tool(tool::Post)->setEnabled(enabled); }

// ================================================================ showing and activation

void TfrmBillAbstract::showEvent(QShowEvent* e) {
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
  TfrmXAbstract::showEvent(e);
}

void TfrmBillAbstract::FormShow() {
  try {
    LoadBill();
  } catch (const Error& e) {
    showFailure(e);
  }
  // a saved document names itself by its number (two open documents of one
  // type stay apart); the title label, which keys the layouts, stays
  if (BillId > 0 && !edBillCode_->Text().trimmed().isEmpty())
    setWindowTitle(PageTitle() + QLatin1Char(' ') + edBillCode_->Text().trimmed());
  const QString m = ModuleCode();
  QAction* save = Tool(tool::Post);
  QAction* draft = Tool(tool::Draft);
  QAction* print = Tool(tool::Print);
  save->setVisible(save->isVisible() && HasRight(m, QStringLiteral("01"), QStringLiteral("过账")));
  draft->setVisible(draft->isVisible() && HasRight(m, QStringLiteral("02"), QStringLiteral("存为草稿")));
  print->setVisible(print->isVisible() && HasRight(m, QStringLiteral("03"), QStringLiteral("打印")));
  QAction* savePrint = Tool(tool::SavePrint);
  savePrint->setVisible(savePrint->isVisible() && save->isVisible() && print->isVisible());
  captionTools();
  ArrangeToolButtons();
  applyPanelRules();

  // one usable warehouse: it is the header warehouse
  for (ThjLabeledButtonEdit* w : {roles_.warehouse, Decl().singleWarehouseBothSides ? roles_.outWarehouse : nullptr}) {
    if (!w || KeyOf(w) > 0 || !Decl().presetsSingleWarehouse) continue;
    try {
      DataSet& ws = GetWarehouseList();
      if (ws.active() && ws.recordCount() == 1) {
        ws.first();
        w->SetRecord(ws.fieldByName(QStringLiteral("ck_id")).asString(), ws.fieldByName(QStringLiteral("ck_code")).asString(),
                     ws.fieldByName(QStringLiteral("ck_name")).asString());
        w->setFocusPolicy(Qt::NoFocus);
      }
    } catch (const Error&) {
    }
  }
  if (Sys().RightFlag(right::OwnHandlerOnly) && !IsAdmin() && roles_.handler && KeyOf(roles_.handler) <= 0)
    lockOwnHandler();
}

void TfrmBillAbstract::lockOwnHandler() {
  // without right 6016 the operator is the handler
  handlerLocked_ = true;
  roles_.handler->SetRecord(GetOperatorId(), QString(), GetOperatorName());
  roles_.handler->SetReadOnly(true);
  roles_.handler->setFocusPolicy(Qt::NoFocus);
  if (!roles_.department) return;
  try {
    DataSet& es = GetEmployeeList();
    if (es.active() && es.locate(QStringLiteral("zy_id"), {Value(GetOperatorId())}))
      roles_.department->SetRecord(es.fieldByName(QStringLiteral("zy_zybmid")).asString(), QString(),
                                   es.fieldByName(QStringLiteral("zy_zybm")).asString());
  } catch (const Error&) {
  }
  // the department follows the handler: locked also when the operator is no employee
  roles_.department->SetReadOnly(true);
  roles_.department->setFocusPolicy(Qt::NoFocus);
}

void TfrmBillAbstract::focusFirstEditor() {
  // a new document starts at its partner; without one at the warehouse its lines take
  auto usable = [](ThjLabeledButtonEdit* w) {
    return w && w->isVisible() && w->isEnabled() && !w->ReadOnly() && (w->lineEdit()->focusPolicy() & Qt::TabFocus);
  };
  if (usable(roles_.partner)) roles_.partner->lineEdit()->setFocus();
  else if (ThjLabeledButtonEdit* w = GridWarehouse(); usable(w)) w->lineEdit()->setFocus();
  // else the first editor that takes typing, or the lines
  else if (const std::vector<QWidget*> stops = TabStops(); !stops.empty()) stops.front()->setFocus();
}

void TfrmBillAbstract::FormActivate() {
  if (!Activated()) {
    placeDateAndCode();
    TfrmXAbstract::FormActivate();
    if (BillId > 0) dbX()->setFocus();
    else focusFirstEditor();  // as NewBill
    SetupToolButtons();
  }
  // a form that posted or printed itself has closed: an activation still on
  // its way to it would post or print the document a second time
  if (autoRunning_ || !isVisible()) return;
  if (AutoPost && PageMode() == 1 && UsableTool(tool::Post)) {
    autoRunning_ = true;
    QApplication::processEvents();
    btnBillSaveClick();
    autoRunning_ = false;
  }
  if (AutoPrint && UsableTool(tool::Print)) {
    autoRunning_ = true;
    QApplication::processEvents();
    const bool quick = Sys().LocalQuickPrint;
    Sys().LocalQuickPrint = true;
    btnPrintClick();
    Sys().LocalQuickPrint = quick;
    autoRunning_ = false;
  }
}

int TfrmBillAbstract::AskCloseQuestion() {
  if (!Modified) return 0;
  QAction* save = Tool(tool::Post);
  QAction* draft = Tool(tool::Draft);
  const bool s = UsableTool(tool::Post);
  const bool d = UsableTool(tool::Draft);
  const QString quit = QStringLiteral("废弃退出(&C)");
  if (s && d) {
    switch (AskChoice(QStringLiteral("单据提示"), kCloseQuestion, {save->text(), draft->text(), quit}, 1, this)) {
      case 1: btnBillSaveClick(); return 1;
      case 2: btnBillSaveToDraftClick(); return 1;
      case 3: Modified = false; return 0;  // discarded: nothing is left to keep
      default: return 2;
    }
  }
  if (s || d) {
    QAction* one = d ? draft : save;
    switch (AskChoice(QStringLiteral("单据提示"), kCloseQuestion, {one->text(), quit}, 1, this)) {
      case 1:
        if (d) btnBillSaveToDraftClick();
        else btnBillSaveClick();
        return 1;
      case 2: Modified = false; return 0;
      default: return 2;
    }
  }
  return 0;
}

bool TfrmBillAbstract::FormCloseQuery() {
  if (IsReadOnly()) return true;
  const bool asked = Modified && (UsableTool(tool::Post) || UsableTool(tool::Draft));
  if (asked) return AskCloseQuestion() == 0;
  return TfrmXAbstract::FormCloseQuery();
}

void TfrmBillAbstract::SetReadOnly(bool readOnly) {
  TfrmXAbstract::SetReadOnly(readOnly);
  // the approval editors keep their buttons (revoking a level is allowed on a read-only draft)
  for (ThjLabeledButtonEdit* e : edInput_) e->SetReadOnly(true);
  enablePulls(readOnly);
  barcodeBox_->setEnabled(!readOnly);
  ApplyShownRules(true);
}

void TfrmBillAbstract::applyPanelRules() {
  ApplyShownRules(false);
  const FormFacts facts = Facts();
  for (const auto& [tool, when] : Decl().toolRules)
    if (QAction* a = Tool(tool); a && !Holds(when, facts)) a->setVisible(false);
  for (int i : Decl().hiddenStatusPanels) StatusPanel(i)->hide();
  if (!Holds(Decl().advancePanels, facts))
    for (int i : {6, 7, 8, 9}) StatusPanel(i)->hide();
  // the lower panel as high as its shown rows
  int rows = 0;
  for (const HeaderEditor& h : Decl().header)
    if (QWidget* w = h.lower ? findChild<QWidget*>(h.name) : nullptr; w && !w->isHidden()) rows = std::max(rows, h.row + 1);
  if (rows > 0) {
    lower_->setMinimumHeight(18 + 20 * rows);
    lower_->setMaximumHeight(18 + 20 * rows);
  }
}

// ================================================================ loading and resetting

void TfrmBillAbstract::LoadBill() {
  requestKey_.clear();
  if (BillId <= 0) {
    LoadAccountPanels(0);
    if (Decl().keepsDocument) drawBillCode();
    return;
  }
  prepareAuditEditors();
  Params().clear();
  Params().setValue(QStringLiteral("id"), BillId);
  if (Decl().headerOperatorFilter)
    Params().setValue(QStringLiteral("zyStr"), QStringLiteral(";czy_id=") + GetOperatorId() + QStringLiteral(";candel=0"));
  dmMain().ExecProcQuery(QStringLiteral("P_JXC_DJ_GetDJIndex"), Params(), cdsx());
  if (!cdsx().active() || cdsx().isEmpty()) {
    ShowInfo(QStringLiteral("提示"), Decl().missingText, this);
    return;
  }
  LoadEditorsFromDataset(cdsx());
  auto field = [this](const char* name) {
    Field* f = cdsx().findField(QLatin1String(name));
    return f ? f->asString() : QString();
  };
  if (roles_.note) roles_.note->SetDisplayText(field("comment"));
  lbRecName_->setText(field("rec_Name"));
  panels_[12]->setText(GetPartnerContactLine(KeyOf(roles_.partner)));
  const bool redWord = field("isredword") == QLatin1String("1");
  SetRedWord(redWord);
  shpFlag_->hide();
  if (field("isred") == QLatin1String("1")) {
    lblFlag_->setText(kRedReversedStamp);
    shpFlag_->show();
  }
  if (redWord) {
    lblFlag_->setText(kRedWordStamp);
    shpFlag_->show();
  }
  const int state = int(StrToIntDef(field("dj_state"), 0));
  billprint::LoadCounters(host_);

  LoadLines();

  SetReadOnly(false);
  if (state == 1) {
    SetDraftMode(1);
    const bool otherMaker = field("rec_id") != GetOperatorId() && !Sys().RightFlag(right::EditOthersDrafts) && !IsAdmin();
    bool approved = false;
    for (qint64 a : Approvers()) approved = approved || a > 0;
    if (otherMaker || approved) SetReadOnly(true);
  } else if (state == 2) {
    SetDraftMode(2);
    for (const char* t : {"btnBillSave", "btnBillSaveToDraft", "btnSavePrint"}) Tool(QLatin1String(t))->setEnabled(false);
    barcodeBox_->hide();
    SetReadOnly(true);
  }
  LoadAccountPanels(BillId);
  applySplitPayments();
  loadPartnerBalance();
  Modified = false;
}

void TfrmBillAbstract::NewBill() {
  shpFlag_->hide();
  resetAuditEditors();
  if (roles_.billDiscount) roles_.billDiscount->SetValue(0);
  for (ThjLabeledControl* c : LabeledControls(this))
    if (auto* t = qobject_cast<ThjLabeledTextEdit*>(c); t && t->FieldName().startsWith(QLatin1String("zidingyi")))
      t->SetText(QString());
  BillId = 0;
  requestKey_.clear();
  SetReadOnly(false);
  SetDraftMode(0);
  SetRedWord(false);
  if (roles_.partner) roles_.partner->Clear();
  for (const bills::HeaderEditor& e : Decl().header)
    if (e.clearedOnNew)
      if (auto* picker = findChild<ThjLabeledButtonEdit*>(e.name)) picker->Clear();
  const bool ownHandler = Sys().RightFlag(right::OwnHandlerOnly) && !IsAdmin();
  if (!ownHandler) {
    if (roles_.handler) roles_.handler->Clear();
    if (roles_.department && !Decl().departmentKeptOnNew) roles_.department->Clear();
  }
  if (roles_.discountRate) roles_.discountRate->SetValue(0);
  for (ThjLabeledButtonEdit* e : {roles_.note, roles_.payAccount, roles_.freightPartner, roles_.freightAccount})
    if (e) e->Clear();
  for (ThjLabeledCurrencyEdit* e : {roles_.payAmount, roles_.freightPayment, roles_.freightTotal, roles_.discountAmount})
    if (e) e->SetValue(0);
  for (ThjLabeledControl* c : LabeledControls(header_))
    if (auto* t = qobject_cast<ThjLabeledTextEdit*>(c); t && t->FieldName() == QLatin1String("summery")) t->SetText(QString());
  if (roles_.remainingLabel) roles_.remainingLabel->ClearValue();
  LoadAccountPanels(0);
  for (QWidget* w : std::initializer_list<QWidget*>{roles_.payAccount, roles_.payAmount, roles_.freightAccount,
                                                    roles_.freightPayment})
    if (w) w->setEnabled(true);
  for (const char* t : {"btnBillSave", "btnBillSaveToDraft", "btnSavePrint"}) Tool(QLatin1String(t))->setEnabled(true);
  if (roles_.dueDate && !Decl().dueDateKeptOnNew) roles_.dueDate->SetDate(Sys().LoginDate);
  for (int g = int(Decl().lineSets.size()) - 1; g >= 0; --g) {
    SelectGrid(g);
    SetRowCount(0);
    SetRowCount(Sys().DefaultBillRows);
  }
  SelectGrid(0);
  lastFocusedRow_ = GetFocusedRow();
  if (Decl().keepsDocument) drawBillCode();
  // SetReadOnly(false) opened the handler and department again
  if (handlerLocked_) lockOwnHandler();
  Modified = false;
  focusFirstEditor();
  for (int i : {1, 3, 5, 7, 9, 11, 12}) panels_[size_t(i)]->clear();
}

void TfrmBillAbstract::LoadLines() {
  const size_t sets = std::max<size_t>(1, Decl().lineSets.size());
  for (size_t g = 0; g < sets; ++g) {
    SelectGrid(int(g));
    Params().clear();
    Params().setValue(QStringLiteral("id"), BillId);
    if (!LineSet().queryType.isEmpty()) Params().setValue(QStringLiteral("QueryType"), LineSet().queryType);
    dmMain().ExecProcQuery(QStringLiteral("P_JXC_DJ_GetDJList"), Params(), cdsDown());
    SetRowCount(0);
    LoadDatasetToGrid(cdsDown(), true);
    if (RowCount() < Sys().DefaultBillRows) SetRowCount(Sys().DefaultBillRows);
    // a line set stored negated is shown as it was entered
    if (LineSet().negated) NegateLines(lines_);
  }
  SelectGrid(0);
}

bool TfrmBillAbstract::LoadGridLayout() {
  const QString suffix = LineSet().layoutKey;
  if (suffix.isEmpty()) return TfrmXAbstract::LoadGridLayout();
  return LoadAutoColWidth(CurrentGrid(), PageTitle() + suffix);
}

void TfrmBillAbstract::SaveGridLayout() {
  if (Decl().lineSets.size() < 2 && LineSet().layoutKey.isEmpty()) return TfrmXAbstract::SaveGridLayout();
  const int previous = SelectedGrid();
  for (size_t g = 0; g < Decl().lineSets.size(); ++g) {
    SelectGrid(int(g));
    if (CurrentGrid()->columnCount() > 0) SaveAutoColWidth(CurrentGrid(), PageTitle() + LineSet().layoutKey);
  }
  SelectGrid(previous);
}

}  // namespace tovrin
