#include "client/common/pages/fuXAbstract.h"

#include <QApplication>
#include <QPointer>

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "client/common/core/LocalCache.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/pages/ColumnConfigs.h"
#include "common/AppDir.h"
#include "common/DateUtil.h"
#include "common/Error.h"
#include "common/IniFile.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridColumnConfig.h"
#include "platform/grid/GridExport.h"
#include "platform/grid/GridLayout.h"
#include "platform/grid/NumberFormat.h"

namespace tovrin {

namespace {

const QString kTip = QStringLiteral("提示");

QKeySequence readKey(const IniFile& ini, const char* key, const QKeySequence& def) {
  const QString text = ini.readString(QStringLiteral("HotKey"), QString::fromLatin1(key)).trimmed();
  if (text.isEmpty()) return def;
  const QKeySequence seq = QKeySequence::fromString(text, QKeySequence::PortableText);
  return seq.isEmpty() ? def : seq;
}

bool shownAndEnabled(const QAction* a) { return a && a->isVisible() && a->isEnabled(); }

}  // namespace

PageHotKeys LoadPageHotKeys() {
  PageHotKeys k;
  const IniFile& ini = ConfigIni();
  k.refresh = readKey(ini, "Refresh", k.refresh);
  k.draft = readKey(ini, "Draft", k.draft);
  k.savePrint = readKey(ini, "SavePrint", k.savePrint);
  k.post = readKey(ini, "Post", k.post);
  k.print = readKey(ini, "Print", k.print);
  return k;
}

QString AskSaveFileName(const QString& caption, const QString& suggested, const QString& filter, QWidget* parent) {
  if (HasDialogAnswerer()) {
    AskedDialog asked;
    asked.kind = QStringLiteral("savefile");
    asked.title = caption;
    asked.values = {suggested};
    const DialogAnswer a = AnswerDialog(asked);
    return a.button == 0 || a.texts.isEmpty() ? QString() : a.texts.front();
  }
  return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

// ================================================================ construction

namespace {
// One watcher for the whole program. The hot keys run on release, which
// editors keep to themselves: the page a release happens in sees it first,
// once, at its first receiver (the focused widget of the page, or the page
// itself when nothing inside it has the focus).
class KeyReleaseRelay : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyRelease || !o->isWidgetType()) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->isAutoRepeat()) return false;
    auto* w = static_cast<QWidget*>(o);
    TfrmXAbstract* page = nullptr;
    for (QWidget* p = w; p && !page; p = p->isWindow() ? nullptr : p->parentWidget()) page = qobject_cast<TfrmXAbstract*>(p);
    if (!page) return false;
    QWidget* focus = QApplication::focusWidget();
    if (w != (page->isAncestorOf(focus) ? focus : static_cast<QWidget*>(page))) return false;
    k->ignore();
    page->FormKeyUp(k);
    return k->isAccepted();
  }
};

void InstallKeyReleaseRelay() {
  static QPointer<KeyReleaseRelay> relay;
  if (relay || !qApp) return;
  relay = new KeyReleaseRelay(qApp);
  qApp->installEventFilter(relay);
}
}  // namespace

TfrmXAbstract::TfrmXAbstract(QWidget* parent) : TfrmBase(parent) {
  InstallColumnConfigStore();
  hotKeys_ = LoadPageHotKeys();
  buildLayout();
  buildTools();
  InstallKeyReleaseRelay();
}

TfrmXAbstract::~TfrmXAbstract() = default;

void TfrmXAbstract::buildLayout() {
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(0, 0, 0, 0);
  main->setSpacing(0);

  panTitle_ = new QFrame(this);
  panTitle_->setObjectName(QStringLiteral("panTitle"));
  panTitle_->setFrameShape(QFrame::NoFrame);
  panTitle_->setAutoFillBackground(true);
  auto* titleLay = new QHBoxLayout(panTitle_);
  titleLay->setContentsMargins(8, 4, 8, 4);
  lbltitle_ = new QLabel(panTitle_);
  lbltitle_->setObjectName(QStringLiteral("lbltitle"));
  QFont f = lbltitle_->font();
  f.setPointSizeF(f.pointSizeF() * 1.4);
  f.setBold(true);
  lbltitle_->setFont(f);
  titleLay->addWidget(lbltitle_);
  titleLay->addStretch(1);
  main->addWidget(panTitle_);

  panBtn_ = new QWidget(this);
  panBtn_->setObjectName(QStringLiteral("panBtn"));
  panBtnLayout_ = new QHBoxLayout(panBtn_);
  panBtnLayout_->setContentsMargins(4, 2, 4, 2);
  panBtnLayout_->setSpacing(2);
  main->addWidget(panBtn_);

  panBillTitle_ = new QWidget(this);
  panBillTitle_->setObjectName(QStringLiteral("panBillTitle"));
  panBillTitleLayout_ = new QVBoxLayout(panBillTitle_);
  panBillTitleLayout_->setContentsMargins(4, 0, 4, 0);
  main->addWidget(panBillTitle_);

  treeSplitter_ = new QSplitter(Qt::Horizontal, this);
  pnTree_ = new QWidget(treeSplitter_);
  pnTree_->setObjectName(QStringLiteral("pnTree"));
  auto* treeLay = new QVBoxLayout(pnTree_);
  treeLay->setContentsMargins(0, 0, 0, 0);
  tvMenu_ = new QTreeWidget(pnTree_);
  tvMenu_->setObjectName(QStringLiteral("tvMenu"));
  tvMenu_->setHeaderHidden(true);
  treeLay->addWidget(tvMenu_);
  connect(tvMenu_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* cur, QTreeWidgetItem*) { TreeNodeChange(cur); });
  pnTree_->hide();

  gridSplitter_ = new QSplitter(Qt::Vertical, treeSplitter_);
  for (int k = 0; k < 2; ++k) {
    auto* g = new BandedGrid(gridSplitter_);
    g->setObjectName(k == 0 ? QStringLiteral("dbX") : QStringLiteral("dbX2"));
    g->setUnbound();
    grids_[k] = g;
    for (QWidget* w : {static_cast<QWidget*>(g->tableView()), static_cast<QWidget*>(g->frozenView())}) {
      w->installEventFilter(this);
      w->setContextMenuPolicy(Qt::CustomContextMenu);
      auto* view = static_cast<QAbstractScrollArea*>(w);
      connect(view, &QWidget::customContextMenuRequested, this,
              [this, k, view](const QPoint& pos) {
                SelectGrid(k);
                showPopup(view->viewport()->mapToGlobal(pos));
              });
    }
  }
  grids_[1]->hide();
  treeSplitter_->setStretchFactor(1, 1);
  main->addWidget(treeSplitter_, 1);

  pmBill_ = new QMenu(this);
  pmBill_->setObjectName(QStringLiteral("pmBill"));
  exportAction_ = new QAction(kExportCaption, this);
  exportAction_->setObjectName(QStringLiteral("btnExportExcel"));
  connect(exportAction_, &QAction::triggered, this, [this] { ExportToExcel(); });

  cbSmartFilter_ = new QCheckBox(kSmartFilterCaption, panBtn_);
  cbSmartFilter_->setObjectName(QStringLiteral("cbqiyongzhinengguolv"));
  cbSmartFilter_->setFocusPolicy(Qt::NoFocus);
  cbSmartFilter_->hide();
  connect(cbSmartFilter_, &QCheckBox::toggled, this, [this](bool on) { SetSmartFilter(on); });
}

void TfrmXAbstract::buildTools() {
  for (const PageToolSpec& s : PageToolSpecs()) {
    auto* a = new QAction(s.caption, this);
    a->setObjectName(s.name);
    a->setShortcutContext(Qt::WidgetShortcut);  // the page's key handler runs the hot keys
    a->setVisible(false);
    tools_.insert(s.name, a);
    if (!s.menuOnly) {
      auto* b = new QToolButton(panBtn_);
      b->setObjectName(s.name + QStringLiteral("Button"));
      b->setDefaultAction(a);
      b->setToolButtonStyle(Qt::ToolButtonTextOnly);
      b->setAutoRaise(true);
      b->setFocusPolicy(Qt::NoFocus);
      b->hide();
      panBtnLayout_->addWidget(b);
      buttons_.insert(s.name, b);
      connect(a, &QAction::changed, b, [a, b] { b->setVisible(a->isVisible()); });
    }
  }
  panBtnLayout_->addStretch(1);
  panBtnLayout_->addWidget(cbSmartFilter_);

  connect(Tool("btnExit"), &QAction::triggered, this, [this] { btnExitClick(); });
  connect(Tool("btnPrint"), &QAction::triggered, this, [this] { btnPrintClick(Tool("btnPrint")); });
  connect(Tool("btnBillSave"), &QAction::triggered, this, [this] { btnBillSaveClick(); });
  connect(Tool("btnBillSaveToDraft"), &QAction::triggered, this, [this] { btnBillSaveToDraftClick(); });
  connect(Tool("btnSavePrint"), &QAction::triggered, this, [this] { btnSavePrintClick(); });
  connect(Tool("btnColConfigure"), &QAction::triggered, this, [this] { btnColConfigureClick(); });
  connect(Tool("btnHelp"), &QAction::triggered, this, [] {
    const QString help = AppFile(QStringLiteral("Help.chm"));
    if (QFileInfo::exists(help)) QDesktopServices::openUrl(QUrl::fromLocalFile(help));
  });
}

void TfrmXAbstract::Create() {
  if (created_) return;
  created_ = true;
  FormCreate();
  if (CurrentGrid()->columnCount() > 0) LoadGridLayout();
}

void TfrmXAbstract::FormCreate() {
  TfrmBase::FormCreate();
  current_ = 0;
  const QString title = GetPageTitle();
  lbltitle_->setText(title);
  setWindowTitle(title);
  ApplyPageFeatures();
  pnTree_->hide();
  auto hint = [this](const char* name, const QKeySequence& key) {
    QAction* a = Tool(QString::fromLatin1(name));
    const QString k = key.toString(QKeySequence::NativeText);
    a->setToolTip(k.isEmpty() ? a->text() : a->text() + QStringLiteral("(") + k + QStringLiteral(")"));
    a->setShortcut(key);
  };
  hint("btnBillSave", hotKeys_.post);
  hint("btnBillSaveToDraft", hotKeys_.draft);
  hint("btnSavePrint", hotKeys_.savePrint);
  hint("btnPrint", hotKeys_.print);
  hint("btnRefurbish", hotKeys_.refresh);
  Tool("btnQuery")->setText(QStringLiteral("查询条件"));
}

QString TfrmXAbstract::PageTitle() const { return lbltitle_->text(); }

// ================================================================ activation, keys, closing

void TfrmXAbstract::FormActivate() {
  if (!Activated()) placeSmartFilter();
  TfrmBase::FormActivate();
  ArrangeToolButtons();
}

void TfrmXAbstract::placeSmartFilter() {
  const QString title = PageTitle();
  const bool on = !title.isEmpty() && ConfigIni().readString(title, kSmartFilterKey) == QLatin1String("1");
  {
    const QSignalBlocker block(cbSmartFilter_);
    cbSmartFilter_->setChecked(on);
  }
  for (BandedGrid* g : grids_) g->setFilterRowVisible(on);
  cbSmartFilter_->setVisible(!split_);
}

void TfrmXAbstract::SetSmartFilter(bool on) {
  if (cbSmartFilter_->isChecked() != on) {
    const QSignalBlocker block(cbSmartFilter_);
    cbSmartFilter_->setChecked(on);
  }
  for (BandedGrid* g : grids_) g->setFilterRowVisible(on);
  const QString title = PageTitle();
  if (!title.isEmpty()) ConfigIni().writeString(title, kSmartFilterKey, on ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TfrmXAbstract::FormCloseQuery() {
  SaveGridLayout();
  if (IsTreeVisible() && !PageTitle().isEmpty())
    ConfigIni().writeInteger(PageTitle(), kTreeWidthKey, pnTree_->width());
  return TfrmBase::FormCloseQuery();
}

void TfrmXAbstract::keyPressEvent(QKeyEvent* e) {
  e->ignore();
  FormKeyDown(e);
  if (!e->isAccepted()) TfrmBase::keyPressEvent(e);
}

void TfrmXAbstract::keyReleaseEvent(QKeyEvent* e) {
  // FormKeyUp already ran on this release (the key-release relay)
  TfrmBase::keyReleaseEvent(e);
}

void TfrmXAbstract::FormKeyDown(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    e->accept();
    btnExitClick();
  } else if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
    e->accept();
    Tool("btnHelp")->trigger();
  } else if ((e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) && (e->modifiers() & Qt::ControlModifier)) {
    QAction* a = Tool(e->key() == Qt::Key_Up ? QStringLiteral("btnUp") : QStringLiteral("btnDown"));
    if (RowCount() > 0 && shownAndEnabled(a)) {
      e->accept();
      const int row = GetFocusedRow();
      a->trigger();
      if (row >= 0) SetFocusedRow(std::clamp(row + (e->key() == Qt::Key_Up ? -1 : 1), 0, RowCount() - 1));
    }
  }
}

void TfrmXAbstract::FormKeyUp(QKeyEvent* e) {
  const QKeySequence seq(e->keyCombination());
  const std::pair<const QKeySequence*, const char*> keys[] = {
      {&hotKeys_.refresh, "btnRefurbish"}, {&hotKeys_.draft, "btnBillSaveToDraft"},
      {&hotKeys_.savePrint, "btnSavePrint"}, {&hotKeys_.print, "btnPrint"}, {&hotKeys_.post, "btnBillSave"}};
  for (const auto& [key, name] : keys)
    if (!key->isEmpty() && *key == seq) {
      QAction* a = Tool(QString::fromLatin1(name));
      if (shownAndEnabled(a)) {
        e->accept();
        a->trigger();
      }
      return;
    }
}

bool TfrmXAbstract::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::FocusIn)
    for (int k = 0; k < 2; ++k)
      if (o == grids_[k]->tableView() || o == grids_[k]->frozenView()) {
        if (current_ != k) SelectGrid(k);  // dbXEnter / dbX2Enter
        break;
      }
  return TfrmBase::eventFilter(o, e);
}

// ================================================================ grids

BandedGrid* TfrmXAbstract::CurrentGrid() const { return grids_[current_]; }

void TfrmXAbstract::SelectGrid(int index) {
  index = index == 1 ? 1 : 0;
  if (index == 1 && !split_) {
    split_ = true;
    grids_[1]->show();
    const int h = std::max(gridSplitter_->height(), 400);
    gridSplitter_->setSizes({200, h - 200});
    gridSplitter_->setStretchFactor(0, 0);
    gridSplitter_->setStretchFactor(1, 1);
    cbSmartFilter_->hide();
  }
  if (current_ != index) {
    current_ = index;
    emit gridSelected(index);
  }
}

void TfrmXAbstract::SetGridMode(int mode) {
  BandedGrid* g = CurrentGrid();
  if (mode == 0) {
    g->setDataAware(&cdsx_);
    g->setRowStyle([this](int record) {
      const int f = cdsx_.fieldIndex(QStringLiteral("sonnum"));
      if (f >= 0 && record >= 0 && record < cdsx_.recordCount() && cdsx_.cell(record, f).toDouble() > 0)
        return ClassRowStyle();
      return GridRowStyle{};
    });
  } else {
    g->setUnbound();
    g->setRowStyle({});
  }
  g->setFilterRowVisible(cbSmartFilter_->isChecked());
  g->tableView()->verticalHeader()->setDefaultSectionSize(22);
}

QStringList TfrmXAbstract::FieldList() const { return CurrentGrid()->fieldList(); }

GridRowStyle TfrmXAbstract::ClassRowStyle() { return GridRowStyle{QColor(Qt::black), QColor(Qt::white), false}; }
GridRowStyle TfrmXAbstract::RedRowStyle() { return GridRowStyle{QColor(Qt::red), QColor(), false}; }

// ================================================================ columns

int TfrmXAbstract::AddBand(const QString& caption, int width, bool reset) {
  BandedGrid* g = CurrentGrid();
  const int b = g->addBand(caption, width, reset);
  if (reset) {
    g->setBandsShown(false);
    g->setFirstBandFrozen(true);  // the new first band stays at the left
  }
  return b;
}

GridColumn* TfrmXAbstract::AddColumn(const QString& taggedCaption, const QString& fieldName, bool editable,
                                     int width, int band) {
  BandedGrid* g = CurrentGrid();
  const int c = g->addColumn(taggedCaption, fieldName, editable, width, band);
  return &g->column(c);
}

QString TfrmXAbstract::GetColumnFieldName(int index) const { return CurrentGrid()->columnFieldName(index); }
QString TfrmXAbstract::GetColumnCaption(const QString& fieldName) const {
  return CurrentGrid()->columnCaption(fieldName);
}
bool TfrmXAbstract::HasColumn(const QString& fieldName) const { return CurrentGrid()->hasColumn(fieldName); }
bool TfrmXAbstract::IsColumnVisible(const QString& fieldName) const {
  return CurrentGrid()->isColumnVisible(fieldName);
}
void TfrmXAbstract::FocusColumn(const QString& fieldName) { CurrentGrid()->focusColumn(fieldName); }

void TfrmXAbstract::addBaseColumn(const QString& kind, const QString& code, const QString& field,
                                  const QString& tags, int width, int band, bool secondary, bool showAll,
                                  bool rightChecked, const QString& fallback) {
  QString caption = code.isEmpty() ? QString() : Sys().BaseFieldCaption(kind + code);
  if (caption.isEmpty()) caption = fallback.isEmpty() ? field : fallback;
  if (rightChecked && !code.isEmpty() && !HasRight(kind, code)) width = 0;
  QStringList tokens;
  if (!tags.isEmpty()) tokens << tags.split(QLatin1Char('%'), Qt::SkipEmptyParts);
  if (secondary && !showAll && width > 0) tokens << QStringLiteral("F");
  const QString tagged = tokens.isEmpty() ? QStringLiteral("[]") + caption
                                          : QStringLiteral("[%") + tokens.join(QLatin1Char('%')) +
                                                QStringLiteral("%]") + caption;
  AddColumn(tagged, field, false, width, band);
}

namespace {

// Holds the grid's view updates while a column set is built.
struct UpdateGuard {
  explicit UpdateGuard(BandedGrid* g) : grid(g) { grid->beginUpdate(); }
  ~UpdateGuard() { grid->endUpdate(); }
  BandedGrid* grid;
};

struct BaseCol {
  const char* field;
  const char* code;  // field code within the kind ("" none)
  const char* caption;  // caption when the code has none
  const char* tags;
  int width;
  bool secondary;
  bool rights;  // width by the operator's field right
};

}  // namespace

void TfrmXAbstract::AddGoodsExtraColumns(int band) {
  const UpdateGuard hold(CurrentGrid());
  const QString kind = FieldKind::Goods;
  const BaseCol cols[] = {
      {"sp_spjm", "23", "", "", 100, true, true},      {"sp_pym", "24", "", "", 80, true, true},
      {"sp_gg", "25", "", "", 80, true, true},         {"sp_xh", "26", "", "", 80, true, true},
      {"sp_cd", "27", "", "", 80, true, true},         {"sp_cbsf", "", "成本算法", "", 70, true, false},
      {"sp_yxq", "29", "", "", 70, true, true},   {"sp_bz", "32", "", "", 100, true, true},
      {"sp_sptypeName", "", "商品类型", "", 80, true, false},
  };
  // the goods type itself is data for the forms, never shown
  AddColumn(QStringLiteral("[]商品类型编码"), QStringLiteral("sp_sptype"), false, 0, band);
  for (const BaseCol& c : cols)
    addBaseColumn(kind, QString::fromLatin1(c.code), QString::fromLatin1(c.field), QString::fromLatin1(c.tags),
                  c.width, band, true, false, c.rights, QString::fromUtf8(c.caption));
  for (int i = 1; i <= 10; ++i)
    addBaseColumn(kind, QString::number(40 + i), QStringLiteral("sp_bz") + QString::number(i), QString(), 80, band,
                  true, false, true, QStringLiteral("自定义") + QString::number(i));
  if (Sys().SysOption(2046)) {
    addBaseColumn(kind, QStringLiteral("55"), QStringLiteral("sp_pizhunwenhao"), QString(), 100, band, true, false,
                  true);
    addBaseColumn(kind, QStringLiteral("56"), QStringLiteral("sp_pizhunwenhaoyouxiaoqizhi"), QStringLiteral("DATA"),
                  100, band, true, false, true);
  }
  addBaseColumn(kind, QStringLiteral("28"), QStringLiteral("zhongliang"), QStringLiteral("NUM%Q"), 70, band, true,
                false, true);
}

void TfrmXAbstract::AddGoodsColumns(int band, bool showAll) {
  const UpdateGuard hold(CurrentGrid());
  const QString kind = FieldKind::Goods;
  const BaseCol cols[] = {
      {"sp_spbh", "22", "", "", 100, false, true},     {"sp_spqm", "21", "", "", 160, false, false},
      {"sp_spjm", "23", "", "", 100, true, true},      {"sp_pym", "24", "", "", 80, true, true},
      {"sp_gg", "25", "", "", 80, false, true},        {"sp_xh", "26", "", "", 80, false, true},
      {"sp_cd", "27", "", "", 80, true, true},         {"sp_jldw", "30", "", "", 60, true, true},
      {"sp_tm", "31", "", "", 100, true, true},        {"sp_yxq", "29", "", "", 70, true, true},
      {"sp_bz", "32", "", "", 100, true, true},        {"sp_sptypeName", "", "商品类型", "", 80, true, false},
  };
  for (const BaseCol& c : cols)
    addBaseColumn(kind, QString::fromLatin1(c.code), QString::fromLatin1(c.field), QString::fromLatin1(c.tags),
                  c.width, band, c.secondary, showAll, c.rights, QString::fromUtf8(c.caption));
  for (int i = 1; i <= 10; ++i)
    addBaseColumn(kind, QString::number(40 + i), QStringLiteral("sp_bz") + QString::number(i), QString(), 80, band,
                  true, showAll, true, QStringLiteral("自定义") + QString::number(i));
  if (Sys().SysOption(2046)) {
    addBaseColumn(kind, QStringLiteral("55"), QStringLiteral("sp_pizhunwenhao"), QString(), 100, band, true, showAll,
                  true);
    addBaseColumn(kind, QStringLiteral("56"), QStringLiteral("sp_pizhunwenhaoyouxiaoqizhi"), QStringLiteral("DATA"),
                  100, band, true, showAll, true);
  }
}

void TfrmXAbstract::AddWarehouseColumns(int band, bool showAll) {
  const UpdateGuard hold(CurrentGrid());
  const QString kind = FieldKind::Warehouse;
  addBaseColumn(kind, QStringLiteral("22"), QStringLiteral("ck_ckbh"), QString(), 100, band, true, showAll, true);
  addBaseColumn(kind, QStringLiteral("21"), QStringLiteral("ck_ckqm"), QString(), 100, band, false, showAll, false);
  addBaseColumn(kind, QStringLiteral("24"), QStringLiteral("ck_pym"), QString(), 80, band, true, showAll, true);
  addBaseColumn(kind, QStringLiteral("25"), QStringLiteral("ck_bz"), QString(), 100, band, true, showAll, true);
  for (int i = 1; i <= 10; ++i)
    addBaseColumn(kind, QString::number(40 + i), QStringLiteral("ck_bz") + QString::number(i), QString(), 80, band,
                  true, showAll, true, QStringLiteral("自定义") + QString::number(i));
}

void TfrmXAbstract::AddPartnerColumns(int band, bool showAll) {
  const UpdateGuard hold(CurrentGrid());
  const QString kind = FieldKind::Partner;
  const BaseCol cols[] = {
      {"dw_dwbh", "21", "", "", 100, false, true},  {"dw_dwqm", "22", "", "", 160, false, false},
      {"dw_dwjm", "23", "", "", 100, true, true},   {"dw_pym", "24", "", "", 80, true, true},
      {"dw_lxr", "33", "", "", 80, true, true},     {"dw_dhhm", "26", "", "", 100, true, true},
      {"dw_sjhm", "29", "", "", 100, true, true},   {"dw_dwdz", "25", "", "", 160, true, true},
  };
  for (const BaseCol& c : cols)
    addBaseColumn(kind, QString::fromLatin1(c.code), QString::fromLatin1(c.field), QString::fromLatin1(c.tags),
                  c.width, band, c.secondary, showAll, c.rights, QString::fromUtf8(c.caption));
  addBaseColumn(FieldKind::Area, QStringLiteral("22"), QStringLiteral("dw_dqbh"), QString(), 80, band, true, showAll,
                true);
  addBaseColumn(FieldKind::Area, QStringLiteral("21"), QStringLiteral("dw_dqqm"), QString(), 100, band, true,
                showAll, true);
  for (int i = 1; i <= 10; ++i)
    addBaseColumn(kind, QString::number(40 + i), QStringLiteral("dw_bz") + QString::number(i), QString(), 80, band,
                  true, showAll, true, QStringLiteral("自定义") + QString::number(i));
}

void TfrmXAbstract::AddDepartmentColumns(int band, bool showAll) {
  const UpdateGuard hold(CurrentGrid());
  const QString kind = FieldKind::Department;
  addBaseColumn(kind, QStringLiteral("22"), QStringLiteral("bm_bmbh"), QString(), 100, band, false, showAll, true);
  addBaseColumn(kind, QStringLiteral("21"), QStringLiteral("bm_bmqm"), QString(), 120, band, false, showAll, false);
  addBaseColumn(kind, QStringLiteral("24"), QStringLiteral("bm_pym"), QString(), 80, band, true, showAll, true);
  addBaseColumn(kind, QStringLiteral("25"), QStringLiteral("bm_bz"), QString(), 100, band, true, showAll, true);
  for (int i = 1; i <= 10; ++i)
    addBaseColumn(kind, QString::number(40 + i), QStringLiteral("bm_bz") + QString::number(i), QString(), 80, band,
                  true, showAll, true, QStringLiteral("自定义") + QString::number(i));
}

void TfrmXAbstract::AddEmployeeColumns(int band, bool showAll) {
  const UpdateGuard hold(CurrentGrid());
  const QString kind = FieldKind::Employee;
  const BaseCol cols[] = {
      {"zy_zybh", "22", "", "", 100, false, true}, {"zy_zyqm", "21", "", "", 100, false, false},
      {"zy_pym", "28", "", "", 80, true, true},    {"zy_zybm", "24", "", "", 100, true, true},
      {"zy_dh", "30", "", "", 100, true, true},    {"zy_dz", "31", "", "", 160, true, true},
      {"zy_bz", "32", "", "", 100, true, true},
  };
  for (const BaseCol& c : cols)
    addBaseColumn(kind, QString::fromLatin1(c.code), QString::fromLatin1(c.field), QString::fromLatin1(c.tags),
                  c.width, band, c.secondary, showAll, c.rights, QString::fromUtf8(c.caption));
  for (int i = 1; i <= 10; ++i)
    addBaseColumn(kind, QString::number(40 + i), QStringLiteral("zy_bz") + QString::number(i), QString(), 80, band,
                  true, showAll, true, QStringLiteral("自定义") + QString::number(i));
}

void TfrmXAbstract::AddAccountColumns(int band, bool showAll) {
  const UpdateGuard hold(CurrentGrid());
  const QString kind = FieldKind::Account;
  addBaseColumn(kind, QStringLiteral("22"), QStringLiteral("km_kmbh"), QString(), 100, band, false, showAll, true);
  addBaseColumn(kind, QStringLiteral("21"), QStringLiteral("km_kmqm"), QString(), 160, band, false, showAll, false);
  addBaseColumn(kind, QStringLiteral("23"), QStringLiteral("km_kmjm"), QString(), 100, band, true, showAll, true);
  addBaseColumn(kind, QStringLiteral("24"), QStringLiteral("km_pym"), QString(), 80, band, true, showAll, true);
  addBaseColumn(kind, QStringLiteral("25"), QStringLiteral("km_bz"), QString(), 100, band, true, showAll, true);
}

// ================================================================ rows and cells

int TfrmXAbstract::RowCount() const { return CurrentGrid()->rowCount(); }
void TfrmXAbstract::SetRowCount(int count) { CurrentGrid()->setRowCount(std::max(0, count)); }
int TfrmXAbstract::GetFocusedRow() const { return CurrentGrid()->focusedRow(); }
void TfrmXAbstract::SetFocusedRow(int row) { CurrentGrid()->setFocusedRow(row); }

Value TfrmXAbstract::GetCellValue(const QString& fieldName, int row) const {
  return CurrentGrid()->cellValue(fieldName, row);
}

void TfrmXAbstract::SetCellValue(const QString& fieldName, int row, const Value& value) {
  CurrentGrid()->setCellValue(fieldName, row, value);
}

double TfrmXAbstract::SumColumn(const QString& fieldName) const { return CurrentGrid()->sumColumn(fieldName); }

// ================================================================ datasets into the grid

bool TfrmXAbstract::LoadDatasetToGrid(DataSet& dataset, bool clear) {
  const int start = clear ? 0 : std::max(0, GetFocusedRow());
  return loadRows(dataset, clear, start, false);
}

bool TfrmXAbstract::FillGridFromDataset(DataSet& dataset, bool clear) { return loadRows(dataset, clear, 0, true); }

bool TfrmXAbstract::loadRows(DataSet& ds, bool clear, int startRow, bool nameMissing) {
  if (!ds.active() || ds.recordCount() == 0) return false;
  BandedGrid* g = CurrentGrid();
  GridModel* m = g->model();
  const int n = ds.recordCount();
  const int focused = clear ? -1 : (m->recordCount() > 0 ? g->focusedRow() : -1);

  // the records each dataset row goes to: the same walk the grid makes
  std::vector<int> targets;
  targets.reserve(size_t(n));
  GridLoadOptions opt;
  opt.clear = clear;
  if (clear) {
    for (int i = 0; i < n; ++i) targets.push_back(i);
  } else {
    const int goodsCol = GoodsIdColumn(*m);
    const int old = m->recordCount();
    opt.startRecord = startRow;
    opt.isFree = [m, goodsCol, old](int record) { return record >= old || IsFreeGridRow(*m, record, goodsCol); };
    int r = std::max(0, startRow);
    for (int i = 0; i < n; ++i) {
      while (r < old && !IsFreeGridRow(*m, r, goodsCol)) ++r;
      targets.push_back(r++);
    }
  }

  const bool progress = n > 100;
  if (progress) ShowProgress(kReceivingText, 0, n);
  bool ok = false;
  try {
    g->beginUpdate();
    ok = g->loadDataSet(ds, opt);
    if (ok) fillCached(g, ds, targets, nameMissing);
    g->endUpdate();
  } catch (...) {
    g->endUpdate();
    if (progress) HideProgress();
    throw;
  }
  if (progress) {
    StepProgress(n);
    HideProgress();
  }
  if (focused >= 0) g->setFocusedRow(focused);
  return ok;
}

void TfrmXAbstract::fillCached(BandedGrid* grid, DataSet& ds, const std::vector<int>& records, bool nameMissing) {
  GridModel* m = grid->model();
  struct Kind {
    const char* prefix;
    const char* idField;
    const char* nameField;  // written when the id is not cached
    const QString* missingName;
    int which;  // 0 goods, 1 partners, 2 warehouses, 3 departments, 4 employees
  };
  const Kind kinds[] = {
      {"sp_", "sp_id", nullptr, nullptr, 0},
      {"dw_", "dw_id", "dw_dwqm", &kOtherPartnerName, 1},
      {"ck_", "ck_id", nullptr, nullptr, 2},
      {"bm_", "bm_id", "bm_bmqm", &kOtherDepartmentName, 3},
      {"zy_", "zy_id", "zy_zyqm", &kOtherEmployeeName, 4},
  };
  for (const Kind& k : kinds) {
    const int idField = ds.fieldIndex(QString::fromLatin1(k.idField));
    if (idField < 0) continue;
    const QString prefix = QString::fromLatin1(k.prefix);
    std::vector<int> cols;  // grid columns the cached record fills (those the dataset lacks)
    for (int c = 0; c < m->columnCount(); ++c) {
      const QString& f = m->column(c).fieldName;
      if (f.startsWith(prefix, Qt::CaseInsensitive) && f.compare(QString::fromLatin1(k.idField), Qt::CaseInsensitive) &&
          ds.fieldIndex(f) < 0)
        cols.push_back(c);
    }
    const int nameCol = nameMissing && k.nameField ? m->columnIndex(QString::fromLatin1(k.nameField)) : -1;
    if (cols.empty() && nameCol < 0) continue;

    DataSet* cache = nullptr;
    try {
      switch (k.which) {
        case 0: cache = &RefreshGoodsCache(); break;
        case 1: cache = &RefreshPartnerCache(); break;
        case 2: cache = &GetWarehouseList(); break;
        case 3: cache = &GetDepartmentList(); break;
        default: cache = &GetEmployeeList(); break;
      }
    } catch (const Error&) {
      continue;  // no cache to name the rows from
    }
    const int cacheId = cache->fieldIndex(QString::fromLatin1(k.idField));
    if (!cache->active() || cacheId < 0) continue;
    QHash<qint64, int> rowOf;
    for (int r = cache->recordCount() - 1; r >= 0; --r) rowOf.insert(cache->cell(r, cacheId).toInt(), r);
    std::vector<std::pair<int, int>> map;  // (grid column, cache field)
    for (int c : cols) {
      const int f = cache->fieldIndex(m->column(c).fieldName);
      if (f >= 0) map.emplace_back(c, f);
    }
    for (size_t i = 0; i < records.size() && int(i) < ds.recordCount(); ++i) {
      const int record = records[i];
      if (record < 0 || record >= m->recordCount()) continue;
      auto it = rowOf.constFind(ds.cell(int(i), idField).toInt());
      if (it != rowOf.constEnd()) {
        for (const auto& [c, f] : map) m->setValue(record, c, cache->cell(it.value(), f));
      } else if (nameCol >= 0 && m->isBlank(record, nameCol)) {
        m->setValue(record, nameCol, *k.missingName);
      }
    }
  }
}

// ================================================================ grid data

QByteArray TfrmXAbstract::gridData(int index) {
  DataSet out;
  grids_[index]->copyToDataSet(out);
  return out.toPacket();
}

QByteArray TfrmXAbstract::GetGridData() const { return const_cast<TfrmXAbstract*>(this)->gridData(current_); }
QByteArray TfrmXAbstract::GetUpperGridData() { return gridData(0); }
QByteArray TfrmXAbstract::GetLowerGridData() { return gridData(1); }

// ================================================================ tools

QAction* TfrmXAbstract::Tool(const QString& name) const { return tools_.value(name); }
QToolButton* TfrmXAbstract::ToolButton(const QString& name) const { return buttons_.value(name); }

void TfrmXAbstract::ApplyPageFeatures() {
  const QStringList shown = ShownPageTools(GetPageFeatures(), Sys().CostRight());
  for (auto it = tools_.cbegin(); it != tools_.cend(); ++it) it.value()->setVisible(shown.contains(it.key()));
  ArrangeToolButtons();
}

void TfrmXAbstract::ArrangeToolButtons() {
  for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it) {
    QAction* a = tools_.value(it.key());
    it.value()->setVisible(a && a->isVisible());
  }
  panBtnLayout_->invalidate();
}

void TfrmXAbstract::pmBillPopup() {
  pmBill_->clear();
  for (const PageToolSpec& s : PageToolSpecs()) {
    if (s.name == QLatin1String("btnExit") || s.name == QLatin1String("btnHelp")) continue;
    QAction* a = Tool(s.name);
    if (shownAndEnabled(a)) pmBill_->addAction(a);
  }
  const bool mayExport = HasPageRight(kExportRight);
  exportAction_->setVisible(mayExport);
  if (mayExport) {
    pmBill_->addSeparator();
    pmBill_->addAction(exportAction_);
  }
}

void TfrmXAbstract::showPopup(const QPoint& globalPos) {
  pmBillPopup();
  if (!pmBill_->isEmpty()) pmBill_->popup(globalPos);
}

void TfrmXAbstract::btnExitClick() {
  if (!dmMain().BeginExit()) return;  // a second click while the page is closing is ignored
  // an MDI page closes its sub-window, which asks the page (FormCloseQuery) and frees both
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
  else close();
}

void TfrmXAbstract::btnPrintClick(QAction* sender) {
  if (sender && !shownAndEnabled(sender)) return;
  PrintPage(PrintMode());
}

int TfrmXAbstract::PrintMode() const { return Sys().LocalQuickPrint ? 1 : 2; }

void TfrmXAbstract::btnBillSaveClick() {
  TSysSettings& s = Sys();
  ++s.SavedBillCount;
  if (s.DraftChangeState == 1) s.DraftChangeState = 2;
}

void TfrmXAbstract::btnSavePrintClick() { TfrmXAbstract::btnBillSaveClick(); }

void TfrmXAbstract::btnBillSaveToDraftClick() {
  TSysSettings& s = Sys();
  ++s.SavedBillCount;
  s.DraftChangeState = 2;
}

void TfrmXAbstract::btnColConfigureClick() {
  if (ShowGridColumnConfig(CurrentGrid(), this)) SaveGridLayout();
}

void TfrmXAbstract::ExportToExcel() {
  if (!HasPageRight(kExportRight)) {
    ShowInfo(kTip, kNoRightText, this);
    return;
  }
  const QString title = PageTitle().isEmpty() ? QStringLiteral("导出数据") : PageTitle();
  QString path = AskSaveFileName(QStringLiteral("转成Excel"), title + QStringLiteral(".xlsx"),
                                 QStringLiteral("Excel 工作簿 (*.xlsx)"), this);
  if (path.trimmed().isEmpty()) return;
  if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) path += QStringLiteral(".xlsx");
  try {
    ExportCurrentView(path);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
  }
}

void TfrmXAbstract::ExportCurrentView(const QString& path) {
  const int rows = CurrentGrid()->model()->viewRowCount();
  ShowProgress(QStringLiteral("正在导出数据，请稍等......"), 0, std::max(rows, 1));
  xlsx::Options o;
  o.progressStep = 500;
  o.progress = [this](int done, int) {
    StepProgress(done);
    return true;
  };
  try {
    ExportGridToXlsx(*CurrentGrid(), path, o);
  } catch (...) {
    HideProgress();
    throw;
  }
  HideProgress();
}

// ================================================================ layouts

void TfrmXAbstract::SaveGridLayout() {
  const QString key = PageTitle();
  if (key.trimmed().isEmpty() || CurrentGrid()->columnCount() == 0) return;
  SaveAutoColWidth(CurrentGrid(), key);
}

bool TfrmXAbstract::LoadGridLayout() {
  const QString key = PageTitle();
  if (key.trimmed().isEmpty()) return false;
  return LoadAutoColWidth(CurrentGrid(), key);
}

// ================================================================ tree

void TfrmXAbstract::ShowTree(bool show) {
  if (!show) {
    pnTree_->hide();
    return;
  }
  LoadTreeData();
  {
    const QSignalBlocker block(tvMenu_);
    tvMenu_->clear();
    if (cdsTV_.active()) {
      const int fName = cdsTV_.fieldIndex(QStringLiteral("fullname"));
      const int fLevel = cdsTV_.fieldIndex(QStringLiteral("leveal"));
      const int fId = cdsTV_.fieldIndex(QStringLiteral("id"));
      std::vector<QTreeWidgetItem*> parents;  // the last node of each depth
      for (int r = 0; r < cdsTV_.recordCount(); ++r) {
        const int level = fLevel >= 0 ? std::max<int>(0, int(cdsTV_.cell(r, fLevel).toInt())) : 0;
        const int depth = std::min<int>(level, int(parents.size()));
        QTreeWidgetItem* node = depth == 0 ? new QTreeWidgetItem(tvMenu_) : new QTreeWidgetItem(parents[size_t(depth - 1)]);
        node->setText(0, fName >= 0 ? cdsTV_.cellText(r, fName) : QString());
        node->setData(0, Qt::UserRole, QVariant::fromValue<qint64>(fId >= 0 ? cdsTV_.cell(r, fId).toInt() : 0));
        parents.resize(size_t(depth));
        parents.push_back(node);
      }
    }
    tvMenu_->expandAll();
  }
  const int width = int(PageTitle().isEmpty() ? 195 : ConfigIni().readInteger(PageTitle(), kTreeWidthKey, 195));
  pnTree_->show();
  const int total = std::max(treeSplitter_->width(), width + 200);
  treeSplitter_->setSizes({width, total - width});
}

bool TfrmXAbstract::IsTreeVisible() const { return !pnTree_->isHidden(); }

qint64 TfrmXAbstract::TreeNodeId(const QTreeWidgetItem* node) {
  return node ? node->data(0, Qt::UserRole).toLongLong() : 0;
}

// ================================================================ printing

void TfrmXAbstract::BuildPrintDetail(DataSet& detail) { BuildGridPrintDetail(*CurrentGrid(), detail); }

void TfrmXAbstract::AddPrintVariables(QStringList& lines) {
  PrintIni().writeString(QStringLiteral("PRINT"), QStringLiteral("OUTEXCEL"),
                         HasPageRight(kExportRight) ? QStringLiteral("YES") : QStringLiteral("NO"));
  TfrmBase::AddPrintVariables(lines);
}

print::PrintResult TfrmXAbstract::PrintPage(int mode) {
  DataSet header, detail;
  print::PrintResult result;
  try {
    BuildPrintVariables(panBillTitle_, header);
    BuildPrintDetail(detail);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    result.ok = false;
    result.shown = true;
    result.error = e.message();
    return result;
  }
  print::PrintJob job;
  job.header = &header;
  job.detail = &detail;
  job.templateName = PageTitle();
  job.defaultColumns = PrintDetailShownNames(*CurrentGrid());
  job.hiddenVariables = HiddenPrintVariables(panBillTitle_);
  job.printIni = &PrintIni();
  job.parent = this;
  job.showError = [this](const QString& error) { ShowInfo(kTip, error, this); };
  result = print::RunPrintMode(mode, job);
  if (!result.ok && !result.shown && !result.cancelled && !result.error.isEmpty())
    ConfigIni().writeString(QStringLiteral("ErrorLog"), FormatDateTimeText(QDateTime::currentDateTime()),
                            PageTitle() + QStringLiteral(": ") + result.error);
  return result;
}

}  // namespace tovrin
