#include "client/bills/fuBillAbstract.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

#include "client/bills/BillLineImport.h"
#include "client/bills/extras/BillPrint.h"
#include "client/bills/extras/BillNavigation.h"
#include "client/bills/extras/InfoDialogs.h"
#include "client/base/BaseEditors.h"
#include "client/base/TfrmBaseSet.h"
#include "client/common/core/fuLogin.h"
#include "client/bills/pickers/TfrmSelectGoodsFZXX.h"
#include "client/common/controls/EditorBinding.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/AppFiles.h"
#include "client/common/core/BillTypes.h"
#include "client/common/core/CoreHelpers.h"
#include "client/common/core/LocalCache.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/picker/SelectBase.h"
#include "client/common/shell/Dispatcher.h"
#include "common/Numbers.h"
#include "common/SqlText.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin {

using namespace bills;

namespace {
constexpr int kColumnWidth = 230;
constexpr int kRowHeight = 26;
qint64 KeyOf(const ThjLabeledButtonEdit* e) { return e ? StrToIntDef(e->KeyText(), 0) : 0; }
double AmountOf(const ThjLabeledCurrencyEdit* e) { return e ? e->Value() : 0; }
}  // namespace

// ================================================================ GridLineTable

int GridLineTable::RowCount() const { return page_.RowCount(); }
bool GridLineTable::HasField(const QString& field) const { return page_.HasColumn(field); }
bool GridLineTable::IsFieldVisible(const QString& field) const { return page_.IsColumnVisible(field); }

Value GridLineTable::Cell(const QString& field, int row) const {
  if (row < 0 || row >= RowCount() || !HasField(field)) return Value();
  return page_.GetCellValue(field, row);
}

void GridLineTable::SetCell(const QString& field, int row, const Value& value) {
  if (row < 0 || row >= RowCount() || !HasField(field)) return;
  page_.SetCellValue(field, row, value);
}

void GridLineTable::DeleteRow(int row) {
  if (row >= 0 && row < RowCount()) page_.CurrentGrid()->deleteRow(row);
}

BillGoodsEntry& GoodsEntry() {
  static BillGoodsEntry entry;
  return entry;
}

// ================================================================ BillFormAdapter

QWidget* BillFormAdapter::widget() { return &form_; }
QString BillFormAdapter::Title() const { return form_.PageTitle(); }
void BillFormAdapter::SetBillType(int billType) { form_.BillType = billType; }
void BillFormAdapter::SetBillId(qint64 billId) { form_.BillId = billId; }
void BillFormAdapter::SetModuleNo(const QString& moduleText) { form_.SetModuleCode(moduleText); }
void BillFormAdapter::SetAutoPost(bool on) { form_.AutoPost = on; }
void BillFormAdapter::SetAutoPrint(bool on) { form_.AutoPrint = on; }
void BillFormAdapter::SetCloseAfterSave(bool on) { form_.CloseAfterSave = on; }
void BillFormAdapter::SetReadOnly(bool readOnly) { form_.SetReadOnly(readOnly); }
void BillFormAdapter::ApplyHeaderLayout(bool create) { form_.ApplyHeaderLayout(create); }
bool BillFormAdapter::SaveButtonVisible() const { return form_.SaveButtonVisible(); }
void BillFormAdapter::SetSaveButtonEnabled(bool enabled) { form_.SetSaveButtonEnabled(enabled); }
void BillFormAdapter::PrintPage(int mode) { form_.PrintPage(mode); }

// ================================================================ BillHostAdapter

TfrmXAbstract& BillHostAdapter::BillPage() { return form_; }
int BillHostAdapter::BillType() const { return form_.BillType; }
qint64 BillHostAdapter::BillId() const { return form_.BillId; }
void BillHostAdapter::SetBillId(qint64 id) { form_.BillId = id; }
bool BillHostAdapter::Modified() const { return form_.Modified; }
bool BillHostAdapter::ConfirmDiscardEdits() { return form_.IsReadOnly() || form_.AskCloseQuestion() == 0; }
void BillHostAdapter::EnableSaveButtons() {
  for (const char* t : {"btnBillSave", "btnBillSaveToDraft", "btnSavePrint"}) form_.Tool(QLatin1String(t))->setEnabled(true);
}
void BillHostAdapter::NewBill() { form_.NewBill(); }
void BillHostAdapter::LoadShownBill() { form_.FormShow(); }
void BillHostAdapter::SetupToolButtons() { form_.SetupToolButtons(); }
bool BillHostAdapter::PartnerPicker(qint64& id, QString& caption) const {
  const ThjLabeledButtonEdit* p = form_.Roles().partner;
  if (!p) return false;
  id = StrToIntDef(p->KeyText(), 0);
  caption = p->Caption();
  return true;
}
void BillHostAdapter::CloseBill() {
  form_.Modified = false;
  form_.close();
}

// ================================================================ creation

TfrmBillAbstract::TfrmBillAbstract(QWidget* parent) : TfrmXAbstract(parent), lines_(*this) {}

TfrmBillAbstract::~TfrmBillAbstract() = default;

const TBillTypeInfo* TfrmBillAbstract::TypeInfo() const {
  return BillTypes().find(BillType > 0 ? BillType : Spec().billType);
}

QString TfrmBillAbstract::GetPageTitle() const {
  const QString c = BillTypes().caption(Spec().billType);
  return c.isEmpty() ? Spec().fallbackTitle : c;
}

PageFeatureSet TfrmBillAbstract::GetPageFeatures() const {
  PageFeatureSet s = 0;
  for (int b : Spec().features) s |= FeatureBit(b);
  return s;
}

void TfrmBillAbstract::FormCreate() {
  TfrmXAbstract::FormCreate();
  SetDraftMode(0);
  AutoPost = AutoPrint = CloseAfterSave = false;
  BillId = 0;
  BillType = Spec().billType;
  buildBase();
  BuildHeader();
  fitLabels();
  buildColumns(0, LineColumns());
  // a form with a second line set (the exchanges) gets the lower grid
  if (const std::vector<LineColumnSpec> lower = LowerLineColumns(); !lower.empty()) {
    buildColumns(1, lower);
    SelectGrid(0);
    twoGrids_ = true;
  }
  lineDlg_ = new TfrmSelectGoodsFZXX(this);
  auto accounts = [this] {
    auto* d = new TfrmSelectGoodsFZXX(this);
    d->Page = 3;
    d->AccountQueryKey = Spec().accountQueryKey;
    return d;
  };
  if (roles_.payAccount) payDlg_ = accounts();
  if (roles_.freightAccount) freightDlg_ = accounts();
  Modified = false;
  if (Sys().SysOption(2067)) ShowBarcodeEntry(false);
}

void TfrmBillAbstract::placeEditor(ThjLabeledControl* e, const QString& name, const QString& caption,
                                   const QString& field, const QString& display, int row, int col, bool lower) {
  e->setObjectName(name);
  e->SetCaption(caption);
  e->SetFieldName(field);
  e->SetFieldDisplayName(display.isEmpty() ? field : display);
  e->SetLabelWidth(80);
  e->setGeometry(8 + col * kColumnWidth, 4 + row * kRowHeight, kColumnWidth - 10, kRowHeight - 2);
  QWidget* panel = lower ? lower_ : header_;
  panel->setMinimumHeight(std::max(panel->minimumHeight(), 8 + (row + 1) * kRowHeight));
  e->show();
}

void TfrmBillAbstract::fitLabels() {
  // the labels of a column as wide as its longest caption: the editors keep the rest
  for (QWidget* panel : {header_, lower_}) {
    std::map<int, std::vector<ThjLabeledControl*>> columns;
    for (ThjLabeledControl* c : panel->findChildren<ThjLabeledControl*>(Qt::FindDirectChildrenOnly))
      columns[c->x()].push_back(c);
    for (auto& [x, controls] : columns) {
      int width = 40;
      for (ThjLabeledControl* c : controls)
        width = std::max(width, c->label()->fontMetrics().horizontalAdvance(c->Caption()) + 8);
      for (ThjLabeledControl* c : controls) c->SetLabelWidth(width);
    }
  }
}

void TfrmBillAbstract::buildBase() {
  // header: the form's editors placed by row and column, date and number at the right
  header_ = new QWidget(panBillTitle());
  header_->setObjectName(QStringLiteral("panHeader"));
  header_->setMinimumHeight(8 + kRowHeight);
  panBillTitleLayout()->addWidget(header_);

  edBillDate_ = new ThjLabeledDateEdit(header_);
  edBillDate_->setObjectName(QStringLiteral("edBillDate"));
  edBillDate_->SetCaption(QStringLiteral("录单日期"));
  edBillDate_->SetFieldName(QStringLiteral("date"));
  edBillDate_->SetFieldDisplayName(QStringLiteral("date"));
  edBillDate_->SetDate(Sys().LoginDate);
  edBillDate_->setEnabled(Sys().BillDateEditable);
  edBillDate_->setFocusPolicy(Qt::NoFocus);
  connect(edBillDate_->dateEdit(), &QDateTimeEdit::dateChanged, this, [this] { edBillDatePropertiesChange(); });

  lbRecName_ = new QLabel(header_);
  lbRecName_->setObjectName(QStringLiteral("lbRecName"));
  lbRecName_->setText(GetOperatorName());
  lbRecName_->hide();

  edBillCode_ = new ThjLabeledTextEdit(header_);
  edBillCode_->setObjectName(QStringLiteral("edBillCode"));
  edBillCode_->SetCaption(QStringLiteral("单据编号"));
  edBillCode_->SetFieldName(QStringLiteral("code"));
  edBillCode_->SetFieldDisplayName(QStringLiteral("code"));
  edBillCode_->SetReadOnly(Sys().SysOption(2014));
  edBillCode_->setFocusPolicy(Qt::NoFocus);

  btnzdbh_ = new QToolButton(header_);
  btnzdbh_->setObjectName(QStringLiteral("btnzdbh"));
  btnzdbh_->setToolTip(QStringLiteral("自动编号"));
  btnzdbh_->setText(QStringLiteral("…"));
  connect(btnzdbh_, &QToolButton::clicked, this, [this] { btnzdbhClick(); });
  for (QWidget* w : {static_cast<QWidget*>(edBillDate_), static_cast<QWidget*>(edBillCode_)}) w->resize(260, kRowHeight - 2);

  // the stamp of reversed and red-word documents
  shpFlag_ = new QGroupBox(panTitle());
  shpFlag_->setObjectName(QStringLiteral("shpFlag"));
  auto* fl = new QVBoxLayout(shpFlag_);
  fl->setContentsMargins(2, 2, 2, 2);
  lblFlag_ = new QLabel(kRedReversedStamp, shpFlag_);
  lblFlag_->setObjectName(QStringLiteral("lblFlag"));
  lblFlag_->setAlignment(Qt::AlignCenter);
  lblFlag_->setStyleSheet(QStringLiteral("color: red; background: white; font-weight: bold; font-size: 21px;"));
  fl->addWidget(lblFlag_);
  shpFlag_->move(200, 0);
  shpFlag_->hide();

  // the small buttons of the title panel
  static const std::pair<const char*, const char*> kTitleButtons[] = {
      {"btndanjufujian", "单据附件"}, {"btnchazhaodanju", "查找单据"}, {"btnshangyizhang", "上一张"},
      {"btnxiayizhang", "下一张"},   {"btnzuimoyizhang", "最末一张"}, {"btndanjudaoru", "单据导入"},
      {"btnliepeizhi", "列配置"},    {"btnxinzengdanju", "新增单据"}, {"btnhongcongzuofei", "红冲做废"}};
  for (const auto& [name, hint] : kTitleButtons) {
    auto* b = new QToolButton(panTitle());
    b->setObjectName(QLatin1String(name));
    b->setToolTip(QString::fromUtf8(hint));
    b->setText(QString::fromUtf8(hint));
    b->setAutoRaise(true);
    b->hide();
    titleButtons_.insert(QLatin1String(name), b);
  }

  // below the grid: the lower panel, the approval editors with the barcode box, the status bar
  auto* main = static_cast<QVBoxLayout*>(layout());
  lower_ = new QWidget(this);
  lower_->setObjectName(QStringLiteral("panLower"));
  main->addWidget(lower_);

  audit_ = new QWidget(this);
  audit_->setObjectName(QStringLiteral("panAudit"));
  for (int i = 0; i < 5; ++i) {
    auto* e = new ThjLabeledButtonEdit(audit_);
    e->setObjectName(QStringLiteral("edInput%1").arg(i + 1));
    e->SetTag(9999);
    e->SetReadOnly(true);
    e->resize(190, 20);
    e->button()->setText(QStringLiteral("审核"));
    e->hide();
    const int level = i + 1;
    if (level >= 2) e->SetButtonHandler([this, level](int) { SetAuditLevel(level); });
    else e->SetButtonHandler([](int) {});
    edInput_[size_t(i)] = e;
  }
  barcodeBox_ = new QWidget(audit_);
  barcodeBox_->setObjectName(QStringLiteral("panBarcode"));
  auto* bl = new QHBoxLayout(barcodeBox_);
  bl->setContentsMargins(0, 0, 0, 0);
  bl->addWidget(new QLabel(QStringLiteral("扫描条码(F7)"), barcodeBox_));
  edBarCode_ = new QLineEdit(barcodeBox_);
  edBarCode_->setObjectName(QStringLiteral("edBarCode"));
  bl->addWidget(edBarCode_);
  bl->addWidget(new QLabel(QStringLiteral("数量"), barcodeBox_));
  edQty_ = new QSpinBox(barcodeBox_);
  edQty_->setObjectName(QStringLiteral("edQty"));
  edQty_->setRange(1, 999999);
  edQty_->setValue(1);
  bl->addWidget(edQty_);
  barcodeBox_->move(680, 10);
  barcodeBox_->resize(360, 24);
  barcodeBox_->hide();
  connect(edBarCode_, &QLineEdit::returnPressed, this, [this] { edBarCodeKeyDown(); });
  main->addWidget(audit_);

  sbwldw_ = new QStatusBar(this);
  sbwldw_->setObjectName(QStringLiteral("sbwldw"));
  sbwldw_->setSizeGripEnabled(false);
  for (int i = 0; i < 13; ++i) {
    auto* l = new QLabel(sbwldw_);
    l->setObjectName(QStringLiteral("sbwldwPanel%1").arg(i));
    if (i % 2 == 0 && i < 12) l->setText(Spec().statusCaptions[size_t(i / 2)]);
    const bool shown = i == 12 || Sys().SysOption(2050 + i / 2);
    l->setVisible(shown);
    sbwldw_->addWidget(l, i == 12 ? 1 : 0);
    panels_[size_t(i)] = l;
  }
  sbwldw_->setVisible(Sys().ShowPartnerStatusBar);
  main->addWidget(sbwldw_);
}

void TfrmBillAbstract::buildColumns(int grid, const std::vector<LineColumnSpec>& columns) {
  SelectGrid(grid);
  SetGridMode(1);
  AddBand(QStringLiteral("商品信息"), 500, true);
  AddBand(QStringLiteral("其他信息"), 800);
  for (const LineColumnSpec& c : columns) {
    if (c.width < 0) continue;
    if (c.kind == LineColumnSpec::Kind::GoodsExtras) {
      AddGoodsExtraColumns(c.band);
      continue;
    }
    AddColumn(c.caption, c.field, c.editable, c.width, c.band);
  }
  LoadGridLayout();
  SetRowCount(Sys().DefaultBillRows);
  BandedGrid* g = grid == 0 ? dbX() : dbX2();
  // the handlers of a grid work on that grid
  g->model()->setCanEdit([this, grid](int record, const QString& field) {
    if (grid != 0) SelectGrid(grid);
    return GridEditing(record, field);
  });
  connect(g, &BandedGrid::cellEdited, this, [this, grid](int row, const QString& f) {
    if (grid != 0) SelectGrid(grid);
    GridEditValueChanged(row, f);
  });
  connect(g, &BandedGrid::focusedRowChanged, this, [this, grid](int row) {
    if (grid != 0) SelectGrid(grid);
    GridFocusedRowChanged(row);
  });
  connect(g, &BandedGrid::cellButtonClicked, this,
          [this, grid](int row, const QString& f, int index, const QString& text) {
            if (grid != 0) SelectGrid(grid);
            const QString l = f.toLower();
            if (l == QLatin1String("goodscode") || l == QLatin1String("goodsname")) GoodsButtonClick(row, text);
            else if (l == QLatin1String("intostockcode") || l == QLatin1String("intostockname"))
              LineStockButtonClick(row, index < 0 ? 0 : index, text);
          });
  connect(g, &BandedGrid::cellDoubleClicked, this, [this, grid](int row, const QString& f) {
    if (grid != 0) SelectGrid(grid);
    CellButtonClick(row, f);
  });
  g->setRowStyle([this](int record) {
    GridRowStyle s;
    const int last = CurrentGrid()->columnCount() - 1;
    if (last < 0 || record >= RowCount()) return s;
    const QString text = lines_.Text(GetColumnFieldName(last), record);
    if (text.contains(QStringLiteral("赠送"))) s.text = QApplication::palette().color(QPalette::Highlight);
    else if (text.contains(QStringLiteral("配送"))) s.text = Qt::magenta;
    if (IsRedWord) s.text = Qt::red;
    return s;
  });
  lastFocusedRow_ = GetFocusedRow();
}

QToolButton* TfrmBillAbstract::TitleButton(const QString& name) const { return titleButtons_.value(name); }

bool TfrmBillAbstract::UsableTool(const QString& name) const {
  QAction* a = Tool(name);
  return a && a->isVisible() && a->isEnabled();
}

bool TfrmBillAbstract::SaveButtonVisible() const { return Tool(QStringLiteral("btnBillSave"))->isVisible(); }

void TfrmBillAbstract::SetSaveButtonEnabled(bool enabled) { Tool(QStringLiteral("btnBillSave"))->setEnabled(enabled); }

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
  const QString m = ModuleCode();
  QAction* save = Tool(QStringLiteral("btnBillSave"));
  QAction* draft = Tool(QStringLiteral("btnBillSaveToDraft"));
  QAction* print = Tool(QStringLiteral("btnPrint"));
  save->setVisible(save->isVisible() && HasRight(m, QStringLiteral("01"), QStringLiteral("过账")));
  draft->setVisible(draft->isVisible() && HasRight(m, QStringLiteral("02"), QStringLiteral("存为草稿")));
  print->setVisible(print->isVisible() && HasRight(m, QStringLiteral("03"), QStringLiteral("打印")));
  QAction* savePrint = Tool(QStringLiteral("btnSavePrint"));
  savePrint->setVisible(savePrint->isVisible() && save->isVisible() && print->isVisible());
  ArrangeToolButtons();

  // one usable warehouse: it is the header warehouse
  if (ThjLabeledButtonEdit* w = roles_.warehouse; w && KeyOf(w) <= 0) {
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
  // without right 6016 the operator is the handler
  if (Sys().RightFlag(QStringLiteral("6016")) && !IsAdmin() && roles_.handler && KeyOf(roles_.handler) <= 0) {
    roles_.handler->SetRecord(GetOperatorId(), QString(), GetOperatorName());
    roles_.handler->SetReadOnly(true);
    roles_.handler->setFocusPolicy(Qt::NoFocus);
    if (roles_.department) {
      try {
        DataSet& es = GetEmployeeList();
        if (es.active() && es.locate(QStringLiteral("zy_id"), {Value(GetOperatorId())})) {
          roles_.department->SetRecord(es.fieldByName(QStringLiteral("zy_zybmid")).asString(), QString(),
                                       es.fieldByName(QStringLiteral("zy_zybm")).asString());
          roles_.department->SetReadOnly(true);
          roles_.department->setFocusPolicy(Qt::NoFocus);
        }
      } catch (const Error&) {
      }
    }
  }
}

void TfrmBillAbstract::FormActivate() {
  if (!Activated()) {
    // date and number at the right of the first row that has room for them,
    // never over the form's own editors on a narrow window
    const int w = std::max(width(), 700);
    constexpr int kNeeded = 200 + 68 + 260 + 24 + 8;
    auto firstFree = [&](int row) {
      int x = 0;
      for (ThjLabeledControl* c : LabeledControls(header_)) {
        if (c == edBillDate_ || c == edBillCode_ || c->isHidden()) continue;
        if (c->y() >= row * kRowHeight && c->y() < (row + 1) * kRowHeight) x = std::max(x, c->x() + c->width() + 8);
      }
      return x;
    };
    int row = 0;
    while (row < 2 && firstFree(row) + kNeeded > w) ++row;
    const int top = 4 + row * kRowHeight;
    const int dateX = std::max(w - 50 - 260 - 68 - 200, firstFree(row));
    edBillDate_->setGeometry(dateX, top, 200, kRowHeight - 2);
    edBillCode_->setGeometry(dateX + 200 + 68, top, 260, kRowHeight - 2);
    btnzdbh_->setGeometry(edBillCode_->x() + 260, top, 24, kRowHeight - 4);
    TfrmXAbstract::FormActivate();
    if (BillId > 0) dbX()->setFocus();
    SetupToolButtons();
  }
  if (autoRunning_) return;
  if (AutoPost && PageMode() == 1 && UsableTool(QStringLiteral("btnBillSave"))) {
    autoRunning_ = true;
    QApplication::processEvents();
    btnBillSaveClick();
    autoRunning_ = false;
  }
  if (AutoPrint && UsableTool(QStringLiteral("btnPrint"))) {
    autoRunning_ = true;
    QApplication::processEvents();
    const bool quick = Sys().LocalQuickPrint;
    Sys().LocalQuickPrint = true;
    btnPrintClick();
    Sys().LocalQuickPrint = quick;
    autoRunning_ = false;
  }
}

void TfrmBillAbstract::SetupToolButtons() {
  for (QToolButton* b : titleButtons_) b->hide();
  QStringList order;
  if (Tool(QStringLiteral("btnColConfigure"))->isVisible()) order << QStringLiteral("btnliepeizhi");
  if (BillType > 0) {
    if (CheckModuleRight(QStringLiteral("2002"))) order << QStringLiteral("btnchazhaodanju");
    order << QStringLiteral("btnzuimoyizhang") << QStringLiteral("btnxiayizhang") << QStringLiteral("btnshangyizhang");
  }
  if (PageMode() == 2 && Sys().RightFlag(QStringLiteral("200201"))) order << QStringLiteral("btnhongcongzuofei");
  if (bills::LineImportOffered(*this)) order << QStringLiteral("btndanjudaoru");
  if (BillType > 0) order << QStringLiteral("btnxinzengdanju");
  int right = panTitle()->width() - 20;
  for (const QString& n : order) {
    QToolButton* b = titleButtons_.value(n);
    const QString glyph = AppSubDir(QStringLiteral("images")) + b->toolTip() + QStringLiteral(".bmp");
    if (QFile::exists(glyph)) b->setIcon(QIcon(glyph));
    b->adjustSize();
    b->move(right - b->width(), std::max(0, panTitle()->height() - 30));
    right -= b->width();
    b->show();
    b->disconnect();
  }
  auto on = [this](const char* name, std::function<void()> fn) {
    connect(titleButtons_.value(QLatin1String(name)), &QToolButton::clicked, this, std::move(fn));
  };
  on("btnliepeizhi", [this] { btnColConfigureClick(); });
  on("btnchazhaodanju", [this] { billnav::OpenBusinessHistory(host_); });
  on("btnshangyizhang", [this] { billnav::Navigate(host_, billnav::Step::Prior); });
  on("btnxiayizhang", [this] { billnav::Navigate(host_, billnav::Step::Next); });
  on("btnzuimoyizhang", [this] { billnav::Navigate(host_, billnav::Step::Last); });
  on("btnhongcongzuofei", [this] { billnav::RedReverse(host_); });
  on("btnxinzengdanju", [this] { billnav::NewBillOfSameType(host_); });
  on("btndanjudaoru", [this] { bills::ImportLines(*this); });
}

int TfrmBillAbstract::AskCloseQuestion() {
  if (!Modified) return 0;
  QAction* save = Tool(QStringLiteral("btnBillSave"));
  QAction* draft = Tool(QStringLiteral("btnBillSaveToDraft"));
  const bool s = UsableTool(QStringLiteral("btnBillSave"));
  const bool d = UsableTool(QStringLiteral("btnBillSaveToDraft"));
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
  const bool asked = Modified && (UsableTool(QStringLiteral("btnBillSave")) || UsableTool(QStringLiteral("btnBillSaveToDraft")));
  if (asked) return AskCloseQuestion() == 0;
  return TfrmXAbstract::FormCloseQuery();
}

// ================================================================ header layout file

QSettings* TfrmBillAbstract::GetHeaderLayoutIni() {
  if (!headerIni_)
    headerIni_ = std::make_unique<QSettings>(AppSubDir(QStringLiteral("temp")) + PageTitle() + QStringLiteral(".ini"),
                                             QSettings::IniFormat);
  return headerIni_.get();
}

void TfrmBillAbstract::ApplyHeaderLayout(bool writeDefaults) {
  QSettings* ini = GetHeaderLayoutIni();
  const int h = ini->value(QStringLiteral("panTitle/Height"), panTitle()->height()).toInt();
  panTitle()->setMinimumHeight(h);
  if (writeDefaults) ini->setValue(QStringLiteral("panTitle/Height"), h);
  for (ThjLabeledControl* c : LabeledControls(this)) {
    if (c->parentWidget() != header_ && c->parentWidget() != lower_) continue;
    if (c->Tag() == 9999 && qobject_cast<ThjLabeledButtonEdit*>(c)) continue;
    const QString sec = c->Caption();
    if (sec.trimmed().isEmpty()) continue;
    ini->beginGroup(sec);
    const bool wasVisible = !c->isHidden();
    c->move(ini->value(QStringLiteral("Left"), c->x()).toInt(), ini->value(QStringLiteral("Top"), c->y()).toInt());
    bool visible = false;
    if (wasVisible) visible = ini->value(QStringLiteral("Visible"), 1).toInt() == 1;
    else if (c->Tag() == 111) visible = ini->value(QStringLiteral("Visible"), 0).toInt() == 1;
    c->setVisible(visible);
    c->resize(ini->value(QStringLiteral("Width"), c->width()).toInt(), c->height());
    c->SetCaption(ini->value(QStringLiteral("Caption"), c->Caption()).toString());
    ini->endGroup();
    if (writeDefaults) {
      ini->beginGroup(c->Caption());
      ini->setValue(QStringLiteral("Left"), c->x());
      ini->setValue(QStringLiteral("Top"), c->y());
      ini->setValue(QStringLiteral("Caption"), c->Caption());
      ini->setValue(QStringLiteral("Visible"), visible ? QStringLiteral("1") : QStringLiteral("0"));
      ini->setValue(QStringLiteral("Width"), c->width());
      ini->endGroup();
    }
  }
  if (writeDefaults) ini->sync();
}

// ================================================================ partner

void TfrmBillAbstract::ApplyPickedSupplier(const TSelectInfo& info) {
  // the supplier's handler and department into empty editors, its balances
  // and contact line into the status bar
  ThjLabeledButtonEdit* h = Roles().handler;
  if (h && StrToIntDef(h->KeyText(), 0) == 0 && h->isVisible() && !h->ReadOnly() && StrToIntDef(info.jsrid, 0) > 0)
    h->SetRecord(QString::number(StrToIntDef(info.jsrid, 0)), QString(), info.jsrName);
  ThjLabeledButtonEdit* dep = Roles().department;
  if (dep && StrToIntDef(dep->KeyText(), 0) == 0 && dep->isVisible() && !dep->ReadOnly()) {
    try {
      DataSet& ds = GetDepartmentList();
      if (ds.active() && ds.locate(QStringLiteral("bm_id"), {Value(info.jsrbmid)}))
        dep->SetRecord(ds.fieldByName(QStringLiteral("bm_id")).asString(), QString(),
                       ds.fieldByName(QStringLiteral("bm_bmqm")).asString());
    } catch (const Error&) {
    }
  }
  const QString payable = FloatToStr(RoundMoney(info.yfTotal.toDouble() - info.ysTotal.toDouble()));
  const QString advance = FloatToStr(RoundMoney(info.yufuTotal.toDouble() - info.yushouTotal.toDouble()));
  StatusPanel(1)->setText(payable);
  StatusPanel(5)->setText(payable);
  StatusPanel(7)->setText(advance);
  StatusPanel(11)->setText(advance);
  StatusPanel(3)->clear();
  StatusPanel(9)->clear();
  StatusPanel(12)->setText(info.contactLine);
}

// ================================================================ look

void TfrmBillAbstract::SetRedWord(bool isRed) {
  for (ThjLabeledControl* c : LabeledControls(this)) {
    QWidget* e = c->editor();
    if (!e) continue;
    QPalette p = e->palette();
    p.setColor(QPalette::Text, isRed ? QColor(Qt::red) : QApplication::palette().color(QPalette::Text));
    e->setPalette(p);
  }
  IsRedWord = isRed;
  dbX()->update();
}

void TfrmBillAbstract::SetReadOnly(bool readOnly) {
  TfrmXAbstract::SetReadOnly(readOnly);
  // the approval editors keep their buttons (revoking a level is allowed on a read-only draft)
  for (ThjLabeledButtonEdit* e : edInput_) e->SetReadOnly(true);
  if (QAction* a = Tool(QStringLiteral("btnjhdd"))) a->setEnabled(!readOnly);
  barcodeBox_->setEnabled(!readOnly);
}

// ================================================================ loading and resetting

void TfrmBillAbstract::prepareAuditEditors() {
  const TBillTypeInfo* t = TypeInfo();
  const int levels = t ? t->AuditLevels : 1;
  if (levels <= 1) return;
  audit_->setMinimumHeight(44);
  static const QPoint kPos[5] = {{72, 2}, {72, 20}, {268, 2}, {268, 20}, {464, 20}};
  for (int i = 0; i < 5; ++i) {
    ThjLabeledButtonEdit* e = edInput_[size_t(i)];
    e->setVisible(i == 0 ? levels >= 2 : levels >= i + 1);
    e->SetCaption(t->AuditorCaptions[size_t(i)]);
    e->SetFieldName(i == 0 ? QStringLiteral("rec_id") : QStringLiteral("inputid%1").arg(i + 1));
    e->SetFieldDisplayName(i == 0 ? QStringLiteral("rec_Name") : QStringLiteral("inputid%1Name").arg(i + 1));
    e->move(kPos[i]);
  }
  if (edInput_[3]->isHidden() && !edInput_[2]->isHidden()) edInput_[2]->move(edInput_[2]->x(), 20);
}

void TfrmBillAbstract::resetAuditEditors() {
  for (ThjLabeledButtonEdit* e : edInput_) {
    e->SetRecord(QStringLiteral("0"), QString(), QString());
    e->SetFieldName(QString());
    e->SetFieldDisplayName(QString());
    e->hide();
  }
}

std::array<qint64, 4> TfrmBillAbstract::Approvers() const {
  return {KeyOf(edInput_[1]), KeyOf(edInput_[2]), KeyOf(edInput_[3]), KeyOf(edInput_[4])};
}

bool TfrmBillAbstract::ReadPartnerBalance(DataSet& ds) {
  const qint64 partner = KeyOf(roles_.partner);
  if (partner <= 0) return false;
  dmMain().ExecQuery(QStringLiteral("SELECT ystotal-yftotal as ystotal,yftotal - ystotal as yftotal,yushoutotal - "
                                    "yufuTotal as yushoutotal,yufutotal - yushoutotal as yufutotal FROM baseWLDW WHERE "
                                    "id = ") +
                         SqlNum(partner),
                     ds);
  return ds.active() && ds.recordCount() == 1;
}

void TfrmBillAbstract::LoadBill() {
  requestKey_.clear();
  if (BillId <= 0) {
    LoadAccountPanels(0);
    edBillCode_->SetText(GetNextBillCode(BillType, edBillDate_->DateText()));
    return;
  }
  prepareAuditEditors();
  Params().clear();
  Params().setValue(QStringLiteral("id"), BillId);
  Params().setValue(QStringLiteral("zyStr"), QStringLiteral(";czy_id=") + GetOperatorId() + QStringLiteral(";candel=0"));
  dmMain().ExecProcQuery(QStringLiteral("P_JXC_DJ_GetDJIndex"), Params(), cdsx());
  if (!cdsx().active() || cdsx().isEmpty()) {
    ShowInfo(QStringLiteral("提示"), kBillMissing, this);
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
    const bool otherMaker = field("rec_id") != GetOperatorId() && !Sys().RightFlag(QStringLiteral("6004")) && !IsAdmin();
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
  // a payment spread over several accounts keeps its editors closed
  const bool splitPay = roles_.payAccount && KeyOf(roles_.payAccount) < 1 && AmountOf(roles_.payAmount) > 0;
  if (roles_.payAccount) roles_.payAccount->setEnabled(!splitPay);
  if (roles_.payAmount) roles_.payAmount->setEnabled(!splitPay);
  const bool splitFreight =
      roles_.freightAccount && KeyOf(roles_.freightAccount) < 1 && AmountOf(roles_.freightPayment) > 0;
  if (roles_.freightAccount) roles_.freightAccount->setEnabled(!splitFreight);
  if (roles_.freightPayment) roles_.freightPayment->setEnabled(!splitFreight);

  if (Sys().RightFlag(QStringLiteral("6005"))) {
    DataSet ds;
    if (ReadPartnerBalance(ds)) {
      const char* side = Spec().payableSide ? "yftotal" : "ystotal";
      const char* advance = Spec().payableSide ? "yufutotal" : "yushoutotal";
      panels_[1]->setText(FloatToStr(RoundMoney(ds.fieldByName(QLatin1String(side)).asFloat())));
      panels_[7]->setText(FloatToStr(RoundMoney(ds.fieldByName(QLatin1String(advance)).asFloat())));
    }
  }
  ShowPartnerBalance();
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
  const bool ownHandler = Sys().RightFlag(QStringLiteral("6016")) && !IsAdmin();
  if (!ownHandler) {
    if (roles_.handler) roles_.handler->Clear();
    if (roles_.department) roles_.department->Clear();
  }
  if (roles_.discountRate) roles_.discountRate->SetValue(0);
  for (ThjLabeledButtonEdit* e : {roles_.note, roles_.payAccount, roles_.freightPartner, roles_.freightAccount})
    if (e) e->Clear();
  for (ThjLabeledCurrencyEdit* e : {roles_.payAmount, roles_.freightPayment, roles_.freightTotal, roles_.discountAmount})
    if (e) e->SetValue(0);
  for (ThjLabeledControl* c : LabeledControls(header_))
    if (auto* t = qobject_cast<ThjLabeledTextEdit*>(c); t && t->FieldName() == QLatin1String("summery")) t->SetText(QString());
  if (roles_.remainingLabel) roles_.remainingLabel->clear();
  LoadAccountPanels(0);
  for (QWidget* w : std::initializer_list<QWidget*>{roles_.payAccount, roles_.payAmount, roles_.freightAccount,
                                                    roles_.freightPayment})
    if (w) w->setEnabled(true);
  for (const char* t : {"btnBillSave", "btnBillSaveToDraft", "btnSavePrint"}) Tool(QLatin1String(t))->setEnabled(true);
  SelectGrid(0);
  SetRowCount(0);
  SetRowCount(Sys().DefaultBillRows);
  lastFocusedRow_ = GetFocusedRow();
  edBillCode_->SetText(GetNextBillCode(BillType, edBillDate_->DateText()));
  Modified = false;
  if (roles_.partner && roles_.partner->isVisible()) roles_.partner->lineEdit()->setFocus();
  for (int i : {1, 3, 5, 7, 9, 11, 12}) panels_[size_t(i)]->clear();
}

// ================================================================ saving

ParamList TfrmBillAbstract::SaveHeader() {
  CollectEditorValues(Params());
  SaveHeaderInput in;
  in.editors = Params();
  in.note = roles_.note ? roles_.note->DisplayText() : Params().escaped(QStringLiteral("comment"));
  in.title = PageTitle();
  in.billType = BillType;
  in.oldBillId = BillId;
  in.total = RoundMoney(SumColumn(Spec().totalColumn));
  in.requestKey = requestKey_;
  return BuildSaveHeader(in);
}

QByteArray TfrmBillAbstract::SaveLines() { return GetUpperGridData(); }

void TfrmBillAbstract::LoadLines() {
  Params().clear();
  Params().setValue(QStringLiteral("id"), BillId);
  dmMain().ExecProcQuery(QStringLiteral("P_JXC_DJ_GetDJList"), Params(), cdsDown());
  SelectGrid(0);
  SetRowCount(0);
  LoadDatasetToGrid(cdsDown(), true);
  if (RowCount() < Sys().DefaultBillRows) SetRowCount(Sys().DefaultBillRows);
}

namespace {
std::vector<std::pair<qint64, double>> PanelRows(TfrmSelectGoodsFZXX* d) {
  std::vector<std::pair<qint64, double>> out;
  if (!d) return out;
  BandedGrid* g = d->gridAccounts();
  for (int r = 0; r < g->rowCount(); ++r)
    out.emplace_back(g->cellValue(QStringLiteral("id"), r).toInt(),
                     RoundMoney(StrToFloatDef(g->cellValue(QStringLiteral("total"), r).toString(), 0)));
  return out;
}
}  // namespace

void TfrmBillAbstract::LoadAccountPanels(qint64 billId) {
  try {
    if (payDlg_) payDlg_->LoadAccounts(billId, billId > 0 ? 1 : 0);
    if (freightDlg_) freightDlg_->LoadAccounts(billId, billId > 0 ? 2 : 0);
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), this);
  }
}

void TfrmBillAbstract::ShowRemaining(double amount) {
  if (roles_.remainingLabel) roles_.remainingLabel->setText(QStringLiteral("优惠后金额：") + FloatToStr(RoundMoney(amount)));
}

void TfrmBillAbstract::MultiAccountClick(int type) {
  TfrmSelectGoodsFZXX* d = AccountPanel(type);
  ThjLabeledButtonEdit* account = type == 2 ? roles_.freightAccount : roles_.payAccount;
  ThjLabeledCurrencyEdit* amount = type == 2 ? roles_.freightPayment : roles_.payAmount;
  if (!d || !account || !amount || IsReadOnly()) return;
  d->Page = 3;
  if (!d->Execute()) return;
  ApplyAccountPanel(type);
}

void TfrmBillAbstract::ApplyAccountPanel(int type) {
  TfrmSelectGoodsFZXX* d = AccountPanel(type);
  ThjLabeledButtonEdit* account = type == 2 ? roles_.freightAccount : roles_.payAccount;
  ThjLabeledCurrencyEdit* amount = type == 2 ? roles_.freightPayment : roles_.payAmount;
  if (!d || !account || !amount) return;
  const bool single = d->AccountId > 0 || d->AccountTotal == 0;
  account->setEnabled(single);
  amount->setEnabled(single);
  account->SetRecord(QString::number(d->AccountId), QString(), d->GoodsName);
  amount->SetValue(d->AccountTotal);
  Modified = true;
  ShowPartnerBalance();
}

void TfrmBillAbstract::LoadSourceAccounts(const std::vector<qint64>& billIds, int type) {
  TfrmSelectGoodsFZXX* d = AccountPanel(type);
  if (!d) return;
  d->LoadAccounts(billIds, type);
  if (d->SumUpAccounts() && d->AccountTotal != 0) ApplyAccountPanel(type);
}

void TfrmBillAbstract::SaveAccounts(DataSet& rows) {
  AccountSource pay{KeyOf(roles_.payAccount), AmountOf(roles_.payAmount),
                    roles_.payAmount ? roles_.payAmount->isEnabled() : true, PanelRows(payDlg_)};
  AccountSource freight{KeyOf(roles_.freightAccount), AmountOf(roles_.freightPayment),
                        roles_.freightPayment ? roles_.freightPayment->isEnabled() : true, PanelRows(freightDlg_)};
  BuildAccountRows(rows, pay, roles_.freightAccount ? &freight : nullptr, Spec().moneySide);
}

void TfrmBillAbstract::SaveBill(bool post) {
  if (post) {
    const TBillTypeInfo* t = TypeInfo();
    const QString refusal = PostApprovalRefusal(t ? t->AuditLevels : 1, Approvers());
    if (!refusal.isEmpty()) throw Error(refusal);
  }
  SelectGrid(0);
  ResetHiddenLineWarehouses(lines_);
  // the key stays until the save succeeded: a retry after a lost reply is
  // answered with the first save's document instead of a second one
  if (requestKey_.isEmpty()) requestKey_ = NewRequestKey();
  ParamList header = SaveHeader();
  const QByteArray lines = SaveLines();
  const QByteArray lower = SaveLowerLines();
  DataSet accounts;
  SaveAccounts(accounts);
  Params() = header;
  const int id = dmMain().ExecService(kSaveService, post ? kPostMethod : kDraftMethod, Params(), Value::packet(lines),
                                      Value::packet(accounts.toPacket()), lower.isEmpty() ? Value() : Value::packet(lower));
  BillId = id;
  requestKey_.clear();
}

void TfrmBillAbstract::showFailure(const Error& e) {
  if (auto* f = dynamic_cast<const CheckFailure*>(&e)) {
    if (!f->editor().isEmpty())
      if (auto* c = findChild<ThjLabeledControl*>(f->editor()); c && c->editor()) c->editor()->setFocus();
    if (f->row() >= 0) {
      SetFocusedRow(f->row());
      if (!f->field().isEmpty() && HasColumn(f->field())) FocusColumn(f->field());
    }
  }
  ShowInfo(QStringLiteral("提示"), e.message(), this);
}

void TfrmBillAbstract::closeOrNew() {
  if (CloseAfterSave) {
    Modified = false;
    close();
  } else {
    NewBill();
  }
}

void TfrmBillAbstract::btnBillSaveClick() {
  // an approved (read-only) draft is posted through this button too
  if (!UsableTool(QStringLiteral("btnBillSave"))) return;
  TfrmXAbstract::btnBillSaveClick();
  if (Sys().SysOption(2014)) edBillCode_->SetText(GetNextBillCode(BillType, edBillDate_->DateText()));
  try {
    CheckBill(true);
    if (!CheckBeforePost(true)) return;
    SaveBill(true);
    if (AutoPost) {
      Modified = false;
      close();
      return;
    }
    ShowNotice(QString(), kSavedNotice, this);
    closeOrNew();
  } catch (const Error& e) {
    showFailure(e);
  }
}

void TfrmBillAbstract::btnBillSaveToDraftClick() {
  if (!UsableTool(QStringLiteral("btnBillSaveToDraft"))) return;
  TfrmXAbstract::btnBillSaveToDraftClick();
  if (Sys().SysOption(2014)) edBillCode_->SetText(GetNextBillCode(BillType, edBillDate_->DateText()));
  try {
    CheckBill(false);
    if (Spec().checkBeforeDraft && !CheckBeforePost(false)) return;
    SaveBill(false);
    ShowNotice(QString(), kSavedNotice, this);
    closeOrNew();
  } catch (const Error& e) {
    showFailure(e);
  }
}

void TfrmBillAbstract::btnSavePrintClick() {
  // posts like the post button: only when that button is usable (shown with
  // right "01", disabled on a posted document); the hot key reaches it directly
  if (!UsableTool(QStringLiteral("btnBillSave")) || PageMode() == 2) return;
  if (!HasRight(ModuleCode(), QStringLiteral("01"), QStringLiteral("过账"))) return;
  TfrmXAbstract::btnSavePrintClick();
  if (Sys().SysOption(2014)) edBillCode_->SetText(GetNextBillCode(BillType, edBillDate_->DateText()));
  try {
    CheckBill(true);
    if (!CheckBeforePost(true)) return;
    SaveBill(true);
    billprint::PrintOptions o;
    o.justPosted = true;
    billprint::PrintBill(host_, o);
    closeOrNew();
  } catch (const Error& e) {
    showFailure(e);
  }
}

void TfrmBillAbstract::btnPrintClick(QAction* sender) {
  if (Sys().SysOption(2010) && PageMode() != 2 && UsableTool(QStringLiteral("btnBillSave"))) {
    if (AskChoice(QStringLiteral("提示"), QStringLiteral("只有保存过账后才能打印，是否立即保存过账并打印单据？"),
                  {QStringLiteral("是(&O)"), QStringLiteral("否(&C)")}, 1, this) == 1)
      btnSavePrintClick();
    return;
  }
  if (sender && !(sender->isVisible() && sender->isEnabled())) return;
  billprint::PrintOptions o;
  o.forceQuick = AutoPrint;
  billprint::PrintBill(host_, o);
  if (AutoPrint) close();
}

void TfrmBillAbstract::btnzdbhClick() {
  if (IsReadOnly()) return;
  try {
    edBillCode_->SetText(GetNextBillCode(BillType, edBillDate_->DateText()));
  } catch (const Error& e) {
    showFailure(e);
  }
}

void TfrmBillAbstract::edBillDatePropertiesChange() {
  if (!Activated()) return;
  btnzdbhClick();
}

void TfrmBillAbstract::btnkmxqClick() {
  if (BillId <= 0) {
    ShowInfo(QStringLiteral("提示"), QStringLiteral("只有保存后才能查看科目详情！"), this);
    return;
  }
  dmMain().ExecQuery(QStringLiteral("SELECT a.*,a.dbTotal - a.LendTotal AS total,b.fullname  FROM djKmDetail AS a,baseKM "
                                    "AS b WHERE a.dj_state = 2 and a.km_id = b.id and a.id = ") +
                         SqlNum(BillId),
                     cdsx());
  if (cdsx().isEmpty()) {
    ShowInfo(QStringLiteral("提示"), QStringLiteral("无科目详情！"), this);
    return;
  }
  QString text;
  for (cdsx().first(); !cdsx().eof(); cdsx().next())
    text += cdsx().fieldByName(QStringLiteral("fullname")).asString() + QStringLiteral("：") +
            FloatToStr(cdsx().fieldByName(QStringLiteral("total")).asFloat()) + QStringLiteral("\n");
  ShowInfo(QStringLiteral("科目"), text, this);
}

double TfrmBillAbstract::PaidAmount() const { return AmountOf(roles_.payAmount); }

void TfrmBillAbstract::ShowPartnerBalance() {
  const double total = RoundMoney(SumColumn(Spec().totalColumn));
  const double discount = AmountOf(roles_.discountAmount);
  ShowRemaining(total - discount);
  if (roles_.freightTotal && HasColumn(QStringLiteral("yftotal"))) roles_.freightTotal->SetValue(SumColumn(QStringLiteral("yftotal")));
  const double now = RoundMoney(total - discount - PaidAmount());
  panels_[3]->setText(FloatToStr(now));
  auto num = [this](int i) { return StrToFloatDef(panels_[size_t(i)]->text(), 0); };
  DataSet ds;
  const bool posted = PageMode() == 2 && ReadPartnerBalance(ds);
  if (posted) {
    panels_[1]->clear();
    panels_[5]->setText(FloatToStr(RoundMoney(ds.fieldByName(QLatin1String(Spec().payableSide ? "yftotal" : "ystotal")).asFloat())));
  } else {
    panels_[5]->setText(FloatToStr(RoundMoney(num(1) + now)));
  }
  if (panels_[7]->isVisible() || panels_[9]->isVisible() || panels_[11]->isVisible()) {
    const bool advance = roles_.payAccount && KeyOf(roles_.payAccount) == Sys().AdvancePaymentAccountId &&
                         Sys().AdvancePaymentAccountId > 0;
    panels_[9]->setText(FloatToStr(advance ? -PaidAmount() : 0));
    if (posted) {
      panels_[7]->clear();
      panels_[11]->setText(
          FloatToStr(RoundMoney(ds.fieldByName(QLatin1String(Spec().payableSide ? "yufutotal" : "yushoutotal")).asFloat())));
    } else {
      panels_[11]->setText(FloatToStr(RoundMoney(num(7) + num(9))));
    }
  }
}

// ================================================================ printing

void TfrmBillAbstract::AddPrintVariables(QStringList& lines) {
  TfrmXAbstract::AddPrintVariables(lines);
  billprint::AddPrintVariables(host_, lines);
  for (int i = 1; i <= 11; i += 2)
    if (panels_[size_t(i)]->isVisible())
      lines << panels_[size_t(i - 1)]->text() + QStringLiteral("=") + panels_[size_t(i)]->text();
}

void TfrmBillAbstract::FillAccountRows(DataSet& ds, int type) {
  ds.clear();
  ds.addFieldDef(QStringLiteral("账户名称"), FieldType::String, 100);
  ds.addFieldDef(QStringLiteral("金额"), FieldType::String, 30);
  ds.createDataSet();
  if (BillId <= 0) return;
  DataSet rows;
  dmMain().ExecQuery(QStringLiteral(" select b.fullname,a.dbTotal + a.LendTotal as total   FROM djKmDetail AS a,baseKM AS b "
                                    "WHERE a.km_id = b.id AND a.id = ") +
                         SqlNum(BillId) + QStringLiteral(" AND a.type = ") + SqlNum(type),
                     rows);
  for (rows.first(); !rows.eof(); rows.next())
    ds.appendRecord({rows.fieldByName(QStringLiteral("fullname")).asString(),
                     FloatToStr(rows.fieldByName(QStringLiteral("total")).asFloat())});
}

// ================================================================ checks

namespace {
HeaderField FieldOf(const ThjLabeledControl* e) {
  HeaderField f;
  if (!e) return f;
  f.present = true;
  f.label = e->Caption();
  f.name = e->objectName();
  f.enabled = e->isEnabled();
  f.visible = !e->isHidden();
  if (auto* b = qobject_cast<const ThjLabeledButtonEdit*>(e)) {
    f.key = StrToIntDef(b->KeyText(), 0);
    f.text = b->DisplayText();
  }
  if (auto* c = qobject_cast<const ThjLabeledCurrencyEdit*>(e)) f.amount = c->Value();
  return f;
}
}  // namespace

BillCheckInput TfrmBillAbstract::CheckInput(bool posting) {
  BillCheckInput in;
  in.posting = posting;
  in.pageMode = PageMode();
  in.today = QDate::currentDate();
  in.billDate = edBillDate_->Date();
  in.code = edBillCode_->Text();
  in.codeEditor = FieldOf(edBillCode_);
  in.partner = FieldOf(roles_.partner);
  in.handler = FieldOf(roles_.handler);
  in.department = FieldOf(roles_.department);
  in.warehouse = FieldOf(roles_.warehouse);
  in.payAccount = FieldOf(roles_.payAccount);
  in.payAmount = FieldOf(roles_.payAmount);
  in.freightPartner = FieldOf(roles_.freightPartner);
  in.freightAccount = FieldOf(roles_.freightAccount);
  in.freightPayment = FieldOf(roles_.freightPayment);
  in.freightTotal = FieldOf(roles_.freightTotal);
  in.discountAmount = FieldOf(roles_.discountAmount);
  in.option2016 = Sys().SysOption(2016);
  in.option2023 = Sys().SysOption(2023);
  in.option2027 = Sys().SysOption(2027);
  in.option2028 = Sys().SysOption(2028);
  in.right6018 = Sys().RightFlag(QStringLiteral("6018"));
  if (in.discountAmount.amount > 0) {
    try {
      DataSet& es = GetEmployeeList();
      if (es.active() && es.locate(QStringLiteral("zy_id"), {Value(GetOperatorId())}))
        if (Field* f = es.findField(QStringLiteral("zy_YouHuiTotalUp"))) in.discountCeiling = f->asFloat();
    } catch (const Error&) {
    }
  }
  return in;
}

void TfrmBillAbstract::CheckBill(bool posting) {
  SelectGrid(0);
  bills::CheckBill(CheckInput(posting), lines_, Spec().lineRules,
                   [this](const QString& t, const QString& m, const QStringList& b, int d) {
                     return AskChoice(t, m, b, d, this);
                   });
}

bool TfrmBillAbstract::CheckBeforePost(bool posting) {
  PrePostInput in;
  in.posting = posting;
  in.pageMode = PageMode();
  in.partnerId = KeyOf(roles_.partner);
  in.partnerName = roles_.partner ? roles_.partner->DisplayText() : QString();
  in.handlerId = KeyOf(roles_.handler);
  in.handlerName = roles_.handler ? roles_.handler->DisplayText() : QString();
  in.headerWarehouse = KeyOf(roles_.warehouse);
  in.discountAmount = AmountOf(roles_.discountAmount);
  in.paymentAmount = PaidAmount();
  in.option2036 = Sys().SysOption(2036);
  in.option2039 = Sys().SysOption(2039);
  in.option2041 = Sys().SysOption(2041);
  in.option2065 = Sys().SysOption(2065);
  in.right6005 = Sys().RightFlag(QStringLiteral("6005"));
  PrePostServices s;
  s.query = [](const QString& sql, DataSet& ds) { dmMain().ExecQuery(sql, ds); };
  s.ask = [this](const QString& t, const QString& m, const QStringList& b, int d) { return AskChoice(t, m, b, d, this); };
  s.confirmWarning = [](int kind, const QString& list) { return ConfirmPriceWarning(kind, list); };
  SelectGrid(0);
  return bills::CheckBeforePost(in, lines_, s);
}

// ================================================================ approval

void TfrmBillAbstract::SetAuditLevel(int level) {
  if (PageMode() == 2 || BillId <= 0 || level < 2 || level > 5) return;
  ThjLabeledButtonEdit* e = edInput_[size_t(level - 1)];
  const TBillTypeInfo* t = TypeInfo();
  try {
    const AuditStep step = DecideAuditStep(KeyOf(e), e->DisplayText(), t ? t->AuditorIds[size_t(level - 2)] : QString(),
                                           GetOperatorId());
    ParamList p;
    p.setValue(QStringLiteral("id"), BillId);
    p.setValue(QStringLiteral("level"), level);
    p.setValue(QStringLiteral("approve"), step.approve ? 1 : 0);
    dmMain().ExecProc(kAuditProc, p, true);
    if (step.approve) e->SetRecord(GetOperatorId(), QString(), GetOperatorName());
    else e->SetRecord(QStringLiteral("0"), QString(), QString());
    // an approved draft can no longer be edited; all levels revoked, it is
    // editable again for its maker (or with right 6004)
    bool approved = false;
    for (qint64 a : Approvers()) approved = approved || a > 0;
    const bool otherMaker =
        edInput_[0]->KeyText() != GetOperatorId() && !Sys().RightFlag(QStringLiteral("6004")) && !IsAdmin();
    SetReadOnly(approved || otherMaker);
  } catch (const Error& err) {
    ShowInfo(QStringLiteral("提示"), err.message(), this);
  }
}

// ================================================================ line entry

CalcContext TfrmBillAbstract::CalcContextNow() const {
  CalcContext c;
  c.readOnly = IsReadOnly();
  c.option2001 = Sys().Option2001;
  c.option2048 = Sys().SysOption(2048);
  if (roles_.warehouse) c.headerWarehouse = {KeyOf(roles_.warehouse), roles_.warehouse->Code(), roles_.warehouse->DisplayText()};
  c.family = Spec().calcFamily;
  return c;
}

void TfrmBillAbstract::CalcRow(const QString& field, int row) {
  // on the current grid: the exchanges compute the row of the grid being edited
  if (!twoGrids_) SelectGrid(0);
  CalcOutcome out;
  CurrentGrid()->beginUpdate();
  try {
    out = bills::CalcRow(CalcLines(), field, row, CalcContextNow());
  } catch (const Error& e) {
    CurrentGrid()->endUpdate();
    // the refused tax rate does not stay in the line
    lines_.SetCell(QStringLiteral("tax"), row, Value(0.0));
    ShowInfo(QStringLiteral("提示"), e.message(), this);
    bills::CalcRow(CalcLines(), QStringLiteral("tax"), row, CalcContextNow());
    return;
  }
  if (out.modified) Modified = true;
  if (!out.computed) {
    CurrentGrid()->endUpdate();
    return;
  }
  try {
    const QString sql = AuxQtySql(lines_, row);
    if (!sql.isEmpty() && HasColumn(QStringLiteral("fzqty"))) {
      dmMain().ExecQuery(sql, cdsBaseTemp());
      if (!cdsBaseTemp().isEmpty())
        for (const char* f : {"fzqty", "fzqty1", "fzqty2", "jbdwqty"})
          if (Field* fd = cdsBaseTemp().findField(QLatin1String(f))) lines_.SetCell(QLatin1String(f), row, Value(fd->asString()));
    }
  } catch (const Error& e) {
    CurrentGrid()->endUpdate();
    ShowInfo(QStringLiteral("提示"), e.message(), this);
    return;
  }
  CurrentGrid()->endUpdate();
  if (Sys().SysOption(2020)) DiscountRateChanged();
  ShowPartnerBalance();
}

void TfrmBillAbstract::GridEditValueChanged(int row, const QString& field) {
  CalcRow(field.isEmpty() ? QStringLiteral("qty") : field.toLower(), row);
}

bool TfrmBillAbstract::GridEditing(int row, const QString& field) const {
  EditContext c;
  c.column = field;
  c.rowHasGoods = lines_.HasGoods(row);
  c.rowIsGift = lines_.IsGift(row);
  c.readOnly = IsReadOnly();
  c.pageMode = PageMode();
  c.right6006 = Sys().RightFlag(QStringLiteral("6006"));
  c.right6009 = Sys().RightFlag(QStringLiteral("6009"));
  return EditAllowed(c);
}

void TfrmBillAbstract::GridFocusedRowChanged(int row) {
  if (cleaning_) return;
  const int left = lastFocusedRow_;
  lastFocusedRow_ = row;
  if (IsReadOnly() || left < 0 || left >= RowCount() || left == row) return;
  cleaning_ = true;
  const CleanUpOutcome out = CleanUpRow(lines_, left);
  cleaning_ = false;
  if (out.rowDeleted) {
    lastFocusedRow_ = GetFocusedRow();
    if (roles_.discountRate && roles_.discountRate->isVisible()) DiscountRateChanged();
    ShowPartnerBalance();
  }
}

void TfrmBillAbstract::GoodsButtonClick(int row, const QString& editorText) {
  if (IsReadOnly()) return;
  if (!twoGrids_) SelectGrid(0);  // a two-grid form works on the grid in use
  SetFocusedRow(row);
  QString search = editorText;
  if (lines_.HasGoods(row) && (search.compare(lines_.Text(QStringLiteral("goodsname"), row), Qt::CaseInsensitive) == 0 ||
                               search.compare(lines_.Text(QStringLiteral("goodsCode"), row), Qt::CaseInsensitive) == 0))
    search.clear();
  bool picked = false;
  try {
    picked = GoodsEntry().pick && GoodsEntry().pick(*this, search);
  } catch (const Error& e) {
    showFailure(e);
    return;
  }
  if (!picked) return;
  Modified = true;
  const int r = GetFocusedRow();
  lines_.SetCell(QStringLiteral("RowType"), r, Value(0));
  lines_.SetCell(QStringLiteral("RowTypeName"), r, Value(QString()));
  const WarehouseRef w = CalcContextNow().headerWarehouse;
  if (lines_.Id(QStringLiteral("IntoStock_id"), r) == 0 && w.id > 0 && LineWarehouseShown(lines_))
    SetLineWarehouse(lines_, r, w);
  dbX()->setFocus();
}

void TfrmBillAbstract::LineStockButtonClick(int row, int buttonIndex, const QString& editorText) {
  if (IsReadOnly()) return;
  QString search = editorText;
  if (lines_.Id(QStringLiteral("IntoStock_id"), row) > 0 &&
      (search.compare(lines_.Text(QStringLiteral("IntoStockname"), row), Qt::CaseInsensitive) == 0 ||
       search.compare(lines_.Text(QStringLiteral("IntoStockCode"), row), Qt::CaseInsensitive) == 0))
    search.clear();
  TSelectInfo info;
  if (!SelectBase(QStringLiteral("cangku"), info, search, SelectBaseFlags(), this)) return;
  SetLineWarehouse(lines_, row, WarehouseRef{StrToIntDef(info.id, 0), info.code, info.name});
  Modified = true;
  FocusColumn(buttonIndex != 0 ? QStringLiteral("ph") : QStringLiteral("IntoStockname"));
}

void TfrmBillAbstract::ToggleGiftRow() {
  if (IsReadOnly()) return;
  if (!Tool(QStringLiteral("btnBillSave"))->isEnabled() && !Tool(QStringLiteral("btnBillSaveToDraft"))->isEnabled()) return;
  if (!twoGrids_) SelectGrid(0);  // a two-grid form works on the grid in use
  const int row = GetFocusedRow();
  if (!ToggleGift(lines_, row)) return;
  CalcRow(QStringLiteral("price"), row);
  FocusColumn(QStringLiteral("RowTypeName"));
}

void TfrmBillAbstract::CellButtonClick(int row, const QString& field) {
  if (IsReadOnly() || row != GetFocusedRow()) return;
  const QString f = field.toLower();
  const bool plain = lines_.HasGoods(row) && !lines_.IsGift(row);
  if (f == QLatin1String("unitname") && plain) ChangeUnit(row);
  else if (f == QLatin1String("qty") && plain) EnterAuxQty(row);
  else if (f == QLatin1String("price")) ChoosePrice(row);
  else if (f == QLatin1String("rowtypename") && IsColumnVisible(QStringLiteral("RowTypeName"))) ToggleGiftRow();
}

void TfrmBillAbstract::ChangeUnit(int row) {
  lineDlg_->Page = 0;
  lineDlg_->GoodsId = lines_.Id(QStringLiteral("goodsid"), row);
  lineDlg_->UnitId = lines_.Id(QStringLiteral("unitid"), row);
  lineDlg_->GoodsName = lines_.Text(QStringLiteral("goodsname"), row);
  if (!lineDlg_->Execute() || lineDlg_->cdsgoods().isEmpty()) return;
  DataSet& u = lineDlg_->cdsgoods();
  auto text = [&u](const char* f) {
    Field* fd = u.findField(QLatin1String(f));
    return fd ? fd->asString() : QString();
  };
  lines_.SetCell(QStringLiteral("unitid"), row, Value(text("id")));
  lines_.SetCell(QStringLiteral("unitName"), row, Value(text("unit")));
  lines_.SetCell(QStringLiteral("rate"), row, Value(StrToFloatDef(text("rate"), 0)));
  lines_.SetCell(QStringLiteral("barcode"), row, Value(text("barcode")));
  const double ls = StrToFloatDef(text("price"), 0);
  lines_.SetCell(QStringLiteral("lsprice"), row, Value(ls));
  lines_.SetCell(QStringLiteral("lstotal"), row, Value(RoundMoney(lines_.Number(QStringLiteral("qty"), row) * ls)));
  // the unit's own price, on forms whose lines have one (the gift receipt's have none)
  if (HasColumn(QStringLiteral("Price"))) try {
      lines_.SetCell(QStringLiteral("price"), row,
                     Value(GetGoodsPrice(0, BillType, lines_.Id(QStringLiteral("goodsid"), row), KeyOf(roles_.partner),
                                         StrToIntDef(text("id"), 0), edBillDate_->DateText())));
    } catch (const Error& e) {
      ShowInfo(QStringLiteral("提示"), e.message(), this);
    }
  CalcRow(QStringLiteral("qty"), row);
}

void TfrmBillAbstract::EnterAuxQty(int row) {
  if (!lines_.HasGoods(row)) return;
  double rate = RoundTo(lines_.Number(QStringLiteral("rate"), row), 4);
  if (rate == 0) rate = 1;
  lineDlg_->Page = 1;
  lineDlg_->GoodsId = lines_.Id(QStringLiteral("goodsid"), row);
  lineDlg_->UnitId = lines_.Id(QStringLiteral("unitid"), row);
  lineDlg_->GoodsName = lines_.Text(QStringLiteral("goodsname"), row);
  lineDlg_->Qty = lines_.Number(QStringLiteral("qty"), row) * rate;
  if (!lineDlg_->Execute()) return;
  lines_.SetCell(QStringLiteral("qty"), row, Value(lineDlg_->Qty / rate));
  CalcRow(QStringLiteral("qty"), row);
}

void TfrmBillAbstract::ChoosePrice(int row) {
  if (RowCount() == 0 || !Sys().RightFlag(QStringLiteral("6009")) || !lines_.HasGoods(row) || lines_.IsGift(row)) return;
  lineDlg_->Page = 2;
  lineDlg_->GoodsId = lines_.Id(QStringLiteral("goodsid"), row);
  lineDlg_->UnitId = lines_.Id(QStringLiteral("unitid"), row);
  lineDlg_->GoodsName = lines_.Text(QStringLiteral("goodsname"), row);
  if (!lineDlg_->Execute()) return;
  lines_.SetCell(QStringLiteral("price"), row, Value(RoundPrice(lineDlg_->Price)));
  CalcRow(QStringLiteral("price"), row);
}

void TfrmBillAbstract::InsertLine() {
  if (IsReadOnly()) return;
  const int row = std::max(0, GetFocusedRow());
  CurrentGrid()->insertRow(row);
  lastFocusedRow_ = GetFocusedRow();
}

void TfrmBillAbstract::DeleteLine() {
  if (IsReadOnly() || GetFocusedRow() < 0) return;
  cleaning_ = true;
  CurrentGrid()->deleteRow(GetFocusedRow());
  cleaning_ = false;
  lastFocusedRow_ = GetFocusedRow();
  Modified = true;
  ShowPartnerBalance();
}

void TfrmBillAbstract::ShowLineGoods() {
  const int row = GetFocusedRow();
  if (row < 0 || !lines_.HasGoods(row)) return;
  ShowGoodsEditor(-1, lines_.Id(QStringLiteral("goodsid"), row), nullptr, this);
}

void TfrmBillAbstract::ShowLineGoodsPicture() {
  const int row = GetFocusedRow();
  if (!HasColumn(QStringLiteral("goodsid")) || row < 0) return;
  const QString file = AppSubDir(QStringLiteral("temp")) + CurrentUser().ProfileDbName + QStringLiteral("Image") +
                       QString::number(lines_.Id(QStringLiteral("goodsid"), row)) + QStringLiteral(".jpg");
  if (QFile::exists(file)) ShowGoodsPicture(file, this);
}

void TfrmBillAbstract::EditLineComment() {
  const int row = GetFocusedRow();
  const qint64 lineId = row >= 0 ? lines_.Id(QStringLiteral("orderid"), row) : 0;
  if (lineId <= 0) return;
  const bool may = Sys().RightFlag(QStringLiteral("6007"));
  TfrmBaseSet d(this);
  d.SetPage(10);
  d.edZhaiYao10->SetText(lines_.Text(QStringLiteral("comment"), row));
  d.edZhaiYao10->SetReadOnly(!may);
  d.btnOK()->setVisible(may);
  d.exec();
  if (!may || !d.Confirmed()) return;
  const QString text = d.edZhaiYao10->Text();
  try {
    dmMain().ExecUpdate(QStringLiteral("Update djList set comment = ") + QuotedStr(text) +
                        QStringLiteral(" where orderid = ") + SqlNum(lineId));
    lines_.SetCell(QStringLiteral("comment"), row, Value(text));
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), this);
  }
}

void TfrmBillAbstract::ShowBarcodeEntry(bool focus) {
  audit_->setMinimumHeight(44);
  barcodeBox_->show();
  if (focus && edBarCode_->isEnabled()) edBarCode_->setFocus();
}

void TfrmBillAbstract::edBarCodeKeyDown() {
  if (IsReadOnly()) return;
  if (roles_.warehouse && KeyOf(roles_.warehouse) <= 0) {
    ShowInfo(QStringLiteral("提示"), QStringLiteral("请先选择[ ") + roles_.warehouse->Caption() + QStringLiteral(" ]再扫描条码！"),
             this);
    roles_.warehouse->lineEdit()->setFocus();
    return;
  }
  if (!twoGrids_) SelectGrid(0);  // a two-grid form works on the grid in use
  try {
    if (GoodsEntry().pickByCode && GoodsEntry().pickByCode(*this, edBarCode_->text().trimmed())) {
      Modified = true;
      const int r = GetFocusedRow();
      lines_.SetCell(QStringLiteral("qty"), r, Value(double(edQty_->value())));
      CalcRow(QStringLiteral("qty"), r);
      lines_.SetCell(QStringLiteral("RowType"), r, Value(0));
      lines_.SetCell(QStringLiteral("RowTypeName"), r, Value(QString()));
      if (r == RowCount() - 1) SetRowCount(RowCount() + 1);
      SetFocusedRow(r + 1);
    }
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), this);
  }
  edBarCode_->clear();
  edQty_->setValue(1);
  edBarCode_->setFocus();
}

void TfrmBillAbstract::pmBillPopup() {
  TfrmXAbstract::pmBillPopup();
  QMenu* m = pmBill();
  const qint64 goods = GetFocusedRow() >= 0 ? lines_.Id(QStringLiteral("goodsid"), GetFocusedRow()) : 0;
  if (PageMode() == 2 && HasColumn(QStringLiteral("orderid")) && HasColumn(QStringLiteral("comment")) &&
      GetFocusedRow() >= 0 && lines_.Id(QStringLiteral("orderid"), GetFocusedRow()) > 0)
    m->addAction((Sys().RightFlag(QStringLiteral("6007")) ? QStringLiteral("修改") : QStringLiteral("查看")) +
                     QStringLiteral("行摘要"),
                 this, [this] { EditLineComment(); });
  const qint64 partner = KeyOf(roles_.partner);
  auto in = [this](std::initializer_list<int> types) {
    for (int t : types)
      if (t == BillType) return true;
    return false;
  };
  // viewers of the header's picked records
  for (ThjLabeledControl* c : LabeledControls(this)) {
    auto* e = qobject_cast<ThjLabeledButtonEdit*>(c);
    const qint64 id = KeyOf(e);
    if (!e || id <= 0) continue;
    const QString f = e->FieldName().toLower();
    std::function<void()> view;
    if (f == QLatin1String("wldw_id")) view = [this, id] { ShowPartnerEditor(-1, id, nullptr, this); };
    else if (f == QLatin1String("jsr_id")) view = [this, id] { ShowEmployeeEditor(-1, id, nullptr, this); };
    else if (f == QLatin1String("dep_id")) view = [this, id] { ShowDepartmentEditor(-1, id, nullptr, this); };
    else if (f == QLatin1String("intostock_id") || f == QLatin1String("outstock_id"))
      view = [this, id] { ShowWarehouseEditor(-1, id, nullptr, this); };
    if (view) m->addAction(QStringLiteral("查看") + e->Caption(), this, view);
  }
  if (goods > 0 && Sys().RightFlag(QStringLiteral("6010")))
    m->addAction(QStringLiteral("商品分布"), this, [this, goods] { ShowGoodsDistribution(goods, 1, this); });
  if (goods > 0 && Sys().RightFlag(QStringLiteral("6003")) && in({8, 64, 5, 6, 7, 37, 46, 59}))
    m->addAction(QStringLiteral("历史进价"), this, [this, goods, partner] { ShowPriceHistory(0, goods, partner, this); });
  if (goods > 0 && in({4, 65, 1, 2, 3, 40, 44, 60}))
    m->addAction(QStringLiteral("历史售价"), this, [this, goods, partner] { ShowPriceHistory(1, goods, partner, this); });
  if (Sys().SettlementMode == 0 && BillId > 0 && PageMode() == 2) {
    if (in({1, 6, 3, 44}))
      m->addAction(QStringLiteral("收款过程"), this, [this] { ShowPaymentHistory(1, BillId, this); });
    if (in({5, 2, 7, 46}))
      m->addAction(QStringLiteral("付款过程"), this, [this] { ShowPaymentHistory(0, BillId, this); });
  }
  if (bills::LineImportOffered(*this)) m->addAction(QStringLiteral("单据导入"), this, [this] { bills::ImportLines(*this); });
  const bool editable = !IsReadOnly() && (UsableTool(QStringLiteral("btnBillSave")) ||
                                          UsableTool(QStringLiteral("btnBillSaveToDraft")));
  const int row = GetFocusedRow();
  if (editable) {
    m->addAction(QStringLiteral("插入一行"), this, [this] { InsertLine(); });
    m->addAction(QStringLiteral("删除一行"), this, [this] { DeleteLine(); });
  }
  if (editable && row >= 0 && lines_.HasGoods(row) && IsColumnVisible(QStringLiteral("RowTypeName")))
    m->addAction(QStringLiteral("赠品(&F4)"), this, [this] { ToggleGiftRow(); });
  if (row >= 0 && lines_.HasGoods(row)) m->addAction(QStringLiteral("商品信息(&J)"), this, [this] { ShowLineGoods(); });
}

void TfrmBillAbstract::FormKeyDown(QKeyEvent* e) {
  if (!IsReadOnly() && e->key() == Qt::Key_F4) {
    e->accept();
    ToggleGiftRow();
    return;
  }
  if (!IsReadOnly() && e->key() == Qt::Key_F7) {
    // F7 belongs to the barcode box here; its release must not run a hot key too
    e->accept();
    barcodeKey_ = true;
    ShowBarcodeEntry(true);
    return;
  }
  TfrmXAbstract::FormKeyDown(e);
}

void TfrmBillAbstract::FormKeyUp(QKeyEvent* e) {
  if (barcodeKey_ && e->key() == Qt::Key_F7) {
    barcodeKey_ = false;
    e->accept();
    return;
  }
  TfrmXAbstract::FormKeyUp(e);
  if (e->key() == Qt::Key_F6 && e->modifiers() == Qt::NoModifier && Sys().SysOption(2045)) ShowLineGoodsPicture();
}

}  // namespace tovrin
