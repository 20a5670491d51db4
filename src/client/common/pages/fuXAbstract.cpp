#include "client/common/pages/fuXAbstract.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/common/core/SysSettings.h"
#include "client/common/pages/ColumnConfigs.h"
#include "common/AppDir.h"
#include "common/IniFile.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridLayout.h"

namespace tovrin {

// ================================================================ construction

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
  // a node chosen (clicked, moved to by keys, set by the page); the tree
  // taking the focus only makes its first node current, which chooses nothing
  connect(tvMenu_, &QTreeWidget::itemSelectionChanged, this, [this] {
    const QList<QTreeWidgetItem*> chosen = tvMenu_->selectedItems();
    if (!chosen.isEmpty()) TreeNodeChange(chosen.front());
  });
  pnTree_->hide();

  gridSplitter_ = new QSplitter(Qt::Vertical, treeSplitter_);
  makeGrid(0);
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

BandedGrid* TfrmXAbstract::makeGrid(int k) {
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
  if (k == 1) {
    // made later than the page around it: it takes the settings the upper
    // grid already has and its place right after it in the Tab order
    if (!split_) g->hide();
    if (created_) g->setCostVisible(Sys().CostRight());
    if (cbSmartFilter_) g->setFilterRowVisible(cbSmartFilter_->isChecked());
    // its focus stops go where it was made before: right after the upper
    // grid's own views, ahead of what the page made after them
    QWidget* prev = nullptr;
    for (QWidget* w = grids_[0]->nextInFocusChain(); grids_[0]->isAncestorOf(w); w = w->nextInFocusChain())
      if (w->focusPolicy() != Qt::NoFocus) prev = w;
    std::vector<QWidget*> stops;
    for (QWidget* w = g->nextInFocusChain(); w != g; w = w->nextInFocusChain())
      if (g->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus) stops.push_back(w);
    for (QWidget* w : stops) {
      if (prev) QWidget::setTabOrder(prev, w);
      prev = w;
    }
  }
  return g;
}

BandedGrid* TfrmXAbstract::dbX2() const {
  return grids_[1] ? grids_[1] : const_cast<TfrmXAbstract*>(this)->makeGrid(1);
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
  // "Cost" columns show, print and export as "***" / "*" without the cost right
  for (BandedGrid* g : grids_)
    if (g) g->setCostVisible(Sys().CostRight());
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

void TfrmXAbstract::SetStripHeight(int height) {
  if (height > 0) panBillTitle_->setFixedHeight(height);
  else {
    panBillTitle_->setMinimumHeight(0);
    panBillTitle_->setMaximumHeight(QWIDGETSIZE_MAX);
  }
}

// ================================================================ activation, keys, closing

void TfrmXAbstract::FormActivate() {
  const bool first = !Activated();
  if (first) placeSmartFilter();
  TfrmBase::FormActivate();
  ArrangeToolButtons();
  // a page opens with its result under the keys (document forms choose their own start)
  if (first && FocusesResultsOnOpen()) FocusResults();
}

void TfrmXAbstract::placeSmartFilter() {
  const QString title = PageTitle();
  const bool on = !title.isEmpty() && ConfigIni().readString(title, kSmartFilterKey) == QLatin1String("1");
  {
    const QSignalBlocker block(cbSmartFilter_);
    cbSmartFilter_->setChecked(on);
  }
  for (BandedGrid* g : grids_)
    if (g) g->setFilterRowVisible(on);
  cbSmartFilter_->setVisible(!split_);
}

void TfrmXAbstract::SetSmartFilter(bool on) {
  if (cbSmartFilter_->isChecked() != on) {
    const QSignalBlocker block(cbSmartFilter_);
    cbSmartFilter_->setChecked(on);
  }
  for (BandedGrid* g : grids_)
    if (g) g->setFilterRowVisible(on);
  const QString title = PageTitle();
  if (!title.isEmpty()) ConfigIni().writeString(title, kSmartFilterKey, on ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TfrmXAbstract::FormCloseQuery() {
  SaveGridLayout();
  if (IsTreeVisible() && !PageTitle().isEmpty())
    ConfigIni().writeInteger(PageTitle(), kTreeWidthKey, pnTree_->width());
  return TfrmBase::FormCloseQuery();
}

bool TfrmXAbstract::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::FocusIn)
    for (int k = 0; k < 2; ++k)
      if (grids_[k] && (o == grids_[k]->tableView() || o == grids_[k]->frozenView())) {
        if (current_ != k) SelectGrid(k);  // dbXEnter / dbX2Enter
        break;
      }
  if (e->type() == QEvent::KeyPress)
    for (int k = 0; k < 2; ++k)
      if (grids_[k] && (o == grids_[k]->tableView() || o == grids_[k]->frozenView())) {
        auto* key = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (GridKeyPress(k, key)) return true;
        // Shift+F10 opens the grid's popup of the page's tools at the focused cell
        if ((key->key() == Qt::Key_F10 && mods == Qt::ShiftModifier) ||
            (key->key() == Qt::Key_Menu && mods == Qt::NoModifier)) {
          SelectGrid(k);
          showPopup(grids_[k]->focusedCellGlobalRect().center(), true);
          return true;
        }
        break;
      }
  return TfrmBase::eventFilter(o, e);
}

bool TfrmXAbstract::FocusResults() {
  BandedGrid* g = CurrentGrid();
  if (!g->isVisible() || !g->isEnabled()) return false;
  // an empty result keeps the keys too (the page's hot keys and popup work there)
  g->tableView()->setFocus(Qt::OtherFocusReason);
  if (g->model()->viewRowCount() == 0) return false;
  // the focused row stays where the page put it (row 0 after a query)
  g->setFocusedRow(g->focusedRow());
  return true;
}

// ================================================================ grids

BandedGrid* TfrmXAbstract::CurrentGrid() const { return grids_[current_]; }

void TfrmXAbstract::SelectGrid(int index) {
  index = index == 1 ? 1 : 0;
  if (index == 1 && !split_) {
    split_ = true;
    dbX2()->show();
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
GridRowStyle TfrmXAbstract::LightBlueRowStyle() {
  return GridRowStyle{QColor(Qt::black), QColor(166, 202, 240), false};  // the skin's sky blue 0xF0CAA6
}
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
  const int width =
      int(PageTitle().isEmpty() ? treeWidthDefault_ : ConfigIni().readInteger(PageTitle(), kTreeWidthKey, treeWidthDefault_));
  pnTree_->show();
  const int total = std::max(treeSplitter_->width(), width + 200);
  treeSplitter_->setSizes({width, total - width});
}

bool TfrmXAbstract::IsTreeVisible() const { return !pnTree_->isHidden(); }

qint64 TfrmXAbstract::TreeNodeId(const QTreeWidgetItem* node) {
  return node ? node->data(0, Qt::UserRole).toLongLong() : 0;
}

}  // namespace tovrin
