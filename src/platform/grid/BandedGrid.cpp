#include "platform/grid/BandedGrid.h"

#include <QMetaMethod>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "common/Error.h"
#include "platform/data/DataSet.h"
#include "platform/grid/GridParts.h"
#include "platform/grid/GridSkin.h"

namespace tovrin {

namespace {
constexpr int kRowHeight = 22;
constexpr int kIndicatorWidth = 50;

void setupView(QTableView* v) {
  v->setSelectionBehavior(QAbstractItemView::SelectRows);
  v->setSelectionMode(QAbstractItemView::SingleSelection);
  // a selected click is the view's own (GridTableView), so keys typed meanwhile are kept
  v->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                     QAbstractItemView::AnyKeyPressed);
  v->setAlternatingRowColors(true);
  v->setWordWrap(false);
  v->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  v->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  QHeaderView* vh = v->verticalHeader();
  vh->setSectionResizeMode(QHeaderView::Fixed);
  vh->setMinimumSectionSize(10);
  vh->setDefaultSectionSize(kRowHeight);
  vh->setFixedWidth(kIndicatorWidth);
  vh->setDefaultAlignment(Qt::AlignCenter);
}
}  // namespace

BandedGrid::BandedGrid(QWidget* parent) : QWidget(parent), model_(new GridModel(this)) {
  view_ = new GridTableView(this);
  view_->setTabKeyNavigation(false);
  header_ = new BandedHeaderView(model_, view_);
  view_->setHorizontalHeader(header_);
  view_->setModel(model_);
  setupView(view_);
  auto* mainTable = static_cast<GridTableView*>(view_);
  delegate_ = new GridDelegate(this, mainTable);
  view_->setItemDelegate(delegate_);

  auto* frozenTable = new GridTableView(view_);
  frozen_ = frozenTable;
  frozenTable->frozenPart = true;
  frozenTable->peer = mainTable;
  mainTable->peer = frozenTable;
  frozenHeader_ = new BandedHeaderView(model_, frozen_);
  frozenHeader_->setSectionsMovable(false);
  frozenHeader_->setPartial(true);
  frozen_->setHorizontalHeader(frozenHeader_);
  frozen_->setModel(model_);
  frozen_->setSelectionModel(view_->selectionModel());
  setupView(frozen_);
  frozen_->setItemDelegate(new GridDelegate(this, frozenTable));  // a delegate serves one view
  frozen_->verticalHeader()->hide();
  frozen_->setFrameShape(QFrame::NoFrame);
  frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // the scrolling table keeps the focus: the frozen part hands it over
  frozen_->setFocusPolicy(Qt::ClickFocus);
  frozen_->setFocusProxy(view_);
  frozen_->viewport()->installEventFilter(this);
  view_->installEventFilter(this);
  view_->viewport()->installEventFilter(this);
  view_->verticalHeader()->installEventFilter(this);
  view_->viewport()->stackUnder(frozen_);
  static_cast<GridTableView*>(frozen_)->emptyArea = view_->viewport();

  setFocusProxy(view_);  // focusing the grid puts the keys into its cells
  footer_ = new GridFooter(this);
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  lay->addWidget(view_, 1);
  lay->addWidget(footer_);

  // scrolling together
  connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(), &QScrollBar::setValue);
  connect(frozen_->verticalScrollBar(), &QScrollBar::valueChanged, view_->verticalScrollBar(), &QScrollBar::setValue);
  // a scroll made while the frozen part could not follow it (too short a
  // range before the grid was laid out) is caught up when its range grows
  connect(frozen_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
          [this] { frozen_->verticalScrollBar()->setValue(view_->verticalScrollBar()->value()); });
  connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, footer_, [this] { footer_->update(); });

  // user changes to the columns
  connect(header_, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
    if (syncing_ || logical >= model_->columnCount()) return;
    if (size > 0) model_->column(logical).width = size;
    updateFrozen();
    footer_->update();
    emit layoutChanged();
  });
  connect(frozenHeader_, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
    if (syncing_ || size <= 0) return;
    header_->resizeSection(logical, size);
  });
  for (QHeaderView* h : {static_cast<QHeaderView*>(header_), static_cast<QHeaderView*>(frozenHeader_)})
    connect(h, &QHeaderView::sectionHandleDoubleClicked, this, [this](int logical) { fitColumnToValues(logical); });
  connect(header_, &QHeaderView::sectionMoved, this, [this] {
    if (syncing_) return;
    std::vector<int> order;
    for (int v = 0; v < header_->count(); ++v) order.push_back(header_->logicalIndex(v));
    setVisualOrder(order);
    emit layoutChanged();
  });
  auto sortClick = [this](int logical) {
    if (!headerSorting_ || logical < 0 || logical >= model_->columnCount()) return;
    const int record = model_->viewRowCount() ? focusedRow() : -1;
    Qt::SortOrder order = Qt::AscendingOrder;
    if (model_->sortColumn() == logical && model_->sortOrder() == Qt::AscendingOrder) order = Qt::DescendingOrder;
    model_->sortBy(logical, order);
    if (record >= 0) setFocusedRow(record);
  };
  connect(header_, &QHeaderView::sectionClicked, this, sortClick);
  connect(frozenHeader_, &QHeaderView::sectionClicked, this, sortClick);
  auto filterEdit = [this](int logical, const QString& text) {
    model_->setFilterText(logical, text);
    header_->syncFilterTexts();
    frozenHeader_->syncFilterTexts();
  };
  connect(header_, &BandedHeaderView::filterEdited, this, filterEdit);
  connect(frozenHeader_, &BandedHeaderView::filterEdited, this, filterEdit);

  // model resets (loading, sorting, filtering, a page's batched update) drop
  // the header state, the cursor and the editor: put back the state, the
  // cursor's cell and the keyboard focus, so keys typed next reach the grid
  struct Kept {
    int record = -1, column = -1;
    bool focus = false;
  };
  auto kept = std::make_shared<Kept>();
  connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this, kept] {
    const QModelIndex cur = view_->currentIndex();
    const bool valid = cur.isValid() && cur.row() < model_->viewRowCount();
    kept->record = valid ? model_->recordAt(cur.row()) : -1;
    kept->column = valid ? cur.column() : -1;
    kept->focus = isAncestorOf(QApplication::focusWidget());
  });
  connect(model_, &QAbstractItemModel::modelReset, this, [this, kept] {
    syncStructure();
    const int record = kept->record;
    if (record >= 0 && record < model_->recordCount()) {
      const int vr = model_->viewRowOf(record);
      if (vr >= 0 && kept->column >= 0 && kept->column < model_->columnCount() && model_->column(kept->column).visible)
        view_->selectionModel()->setCurrentIndex(model_->index(vr, kept->column),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      else
        setFocusedRow(record);
    }
    // the focus may be left outside the grid or on a dropped editor
    QWidget* f = QApplication::focusWidget();
    if (kept->focus && (!isAncestorOf(f) || !f->isVisible())) view_->setFocus();
  });
  connect(model_, &GridModel::structureChanged, this, [this] { syncStructure(); });
  connect(model_, &GridModel::cellEdited, this, [this](int record, int col) {
    emit cellEdited(record, model_->column(col).fieldName);
  });
  connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& cur, const QModelIndex& prev) {
            // a cell of a column that takes no focus: the row moves, the cell stays in its column
            if (cur.isValid() && !model_->column(cur.column()).focusable) {
              int to = prev.isValid() && model_->column(prev.column()).focusable ? prev.column() : -1;
              for (int c = 0; to < 0 && c < model_->columnCount(); ++c)
                if (model_->column(c).visible && model_->column(c).focusable) to = c;
              if (to >= 0) {
                view_->selectionModel()->setCurrentIndex(model_->index(cur.row(), to), QItemSelectionModel::NoUpdate);
                return;
              }
            }
            model_->setCurrentViewRow(cur.isValid() ? cur.row() : -1);
            DataSet* ds = model_->dataSet();
            if (ds && cur.isValid() && ds->active() && ds->state() == DataSetState::Browse) {
              const int record = model_->recordAt(cur.row());
              if (ds->recNo() != record + 1) ds->setRecNo(record + 1);
            }
            if (cur.row() != prev.row() && cur.isValid()) emit focusedRowChanged(model_->recordAt(cur.row()));
          });
  auto dbl = [this](const QModelIndex& i) {
    if (i.isValid()) emit cellDoubleClicked(model_->recordAt(i.row()), model_->column(i.column()).fieldName);
  };
  connect(view_, &QAbstractItemView::doubleClicked, this, dbl);
  connect(frozen_, &QAbstractItemView::doubleClicked, this, dbl);

  applySkin(CurrentGridSkin());
}

BandedGrid::~BandedGrid() = default;

bool BandedGrid::activateFocusedRow() {
  auto* v = static_cast<GridTableView*>(view_);
  if (v->editing() || static_cast<GridTableView*>(frozen_)->editing() || v->enterMovesToNextCell) return false;
  if (model_->viewRowCount() == 0 || !isSignalConnected(QMetaMethod::fromSignal(&BandedGrid::cellDoubleClicked)))
    return false;
  QModelIndex cur = view_->currentIndex();
  if (!cur.isValid()) {
    setFocusedRow(focusedRow());
    cur = view_->currentIndex();
  }
  if (!cur.isValid()) return false;
  emit cellDoubleClicked(model_->recordAt(cur.row()), model_->column(cur.column()).fieldName);
  return true;
}

QRect BandedGrid::focusedCellGlobalRect() const {
  const QModelIndex cur = view_->currentIndex();
  QTableView* v = view_;
  if (cur.isValid() && static_cast<GridTableView*>(view_)->frozenShows(cur.column())) v = frozen_;
  const QRect r = cur.isValid() ? v->visualRect(cur) : QRect();
  if (r.isValid() && v->viewport()->rect().intersects(r))
    return QRect(v->viewport()->mapToGlobal(r.topLeft()), r.size());
  return QRect(mapToGlobal(QPoint(0, 0)), size());
}

// ---------------------------------------------------------------- mode

void BandedGrid::setDataAware(DataSet* ds) { model_->setDataSet(ds); }
void BandedGrid::setUnbound() { model_->setDataSet(nullptr); }
void BandedGrid::refresh() { model_->refresh(); }

// ---------------------------------------------------------------- structure

int BandedGrid::addBand(const QString& caption, int width, bool reset) {
  if (reset) {
    order_.clear();
    model_->resetStructure();
    header_->setSortIndicator(-1, Qt::AscendingOrder);
  }
  return model_->addBand(caption, width);
}

int BandedGrid::addColumn(const QString& taggedCaption, const QString& fieldName, bool editable, int width,
                          int band) {
  if (model_->bandCount() == 0) model_->addBand(QString(), 500);
  band = std::clamp(band, 0, model_->bandCount() - 1);
  // a column joins the end of its band in the visual order
  const int index = model_->addColumn(taggedCaption, fieldName, editable, width, band);
  std::vector<int> order = visualOrder();
  order.erase(std::remove(order.begin(), order.end(), index), order.end());
  auto pos = order.end();
  for (auto it = order.begin(); it != order.end(); ++it)
    if (model_->column(*it).band > band) {
      pos = it;
      break;
    }
  order.insert(pos, index);
  setVisualOrder(order);
  return index;
}

void BandedGrid::setColumnMoving(bool on) { header_->setSectionsMovable(on); }
bool BandedGrid::columnMoving() const { return header_->sectionsMovable(); }

QString BandedGrid::columnFieldName(int index) const {
  return index >= 0 && index < model_->columnCount() ? model_->column(index).fieldName : QString();
}

QString BandedGrid::columnCaption(const QString& fieldName) const {
  const int c = columnIndex(fieldName);
  return c < 0 ? QString() : model_->column(c).caption();
}

bool BandedGrid::isColumnVisible(const QString& fieldName) const {
  const int c = columnIndex(fieldName);
  return c >= 0 && model_->column(c).visible;
}

void BandedGrid::setColumnVisible(int index, bool visible) {
  if (index < 0 || index >= model_->columnCount()) return;
  model_->setColumnVisible(index, visible);
}

void BandedGrid::setColumnWidth(int index, int width) {
  if (index < 0 || index >= model_->columnCount()) return;
  model_->setColumnWidth(index, width);
  syncStructure();
}

int BandedGrid::columnWidth(int index) const { return model_->column(index).width; }

void BandedGrid::fitColumnToValues(int index) {
  if (index < 0 || index >= model_->columnCount() || !model_->column(index).visible) return;
  const GridColumn& c = model_->column(index);
  const QFontMetrics cell(view_->font()), head(header_->font());
  const int room = CellTextRoom(view_) + 2;  // and the grid lines
  int widest = head.horizontalAdvance(c.caption()) + 2 * room;
  widest = std::max(widest, cell.horizontalAdvance(model_->footerText(index)) + room);
  for (int r = 0; r < model_->viewRowCount(); ++r)
    widest = std::max(widest, cell.horizontalAdvance(model_->displayText(model_->recordAt(r), index)) + room);
  header_->resizeSection(index, std::max(widest, MinColumnWidth(c.caption())));
}

std::vector<int> BandedGrid::visualOrder() const {
  std::vector<int> order;
  const int n = model_->columnCount();
  order.reserve(size_t(n));
  std::vector<bool> placed(size_t(n), false);
  for (int c : order_)
    if (c >= 0 && c < n && !placed[size_t(c)]) {
      placed[size_t(c)] = true;
      order.push_back(c);
    }
  for (int c = 0; c < n; ++c)
    if (!placed[size_t(c)]) order.push_back(c);
  return order;
}

void BandedGrid::setVisualOrder(const std::vector<int>& order) {
  order_ = order;
  if (!model_->updating()) syncStructure();  // else when the update ends
}

void BandedGrid::setBandsShown(bool on) {
  header_->setBandsShown(on);
  frozenHeader_->setBandsShown(on);
  view_->doItemsLayout();  // the header takes its new height
  frozen_->doItemsLayout();
  updateFrozen();
}

bool BandedGrid::bandsShown() const { return header_->bandsShown(); }

void BandedGrid::setFirstBandFrozen(bool on) {
  firstBandFrozen_ = on;
  updateFrozen();
}

void BandedGrid::setFrozenCount(int n) {
  frozenCount_ = std::max(0, n);
  updateFrozen();
}

void BandedGrid::syncStructure() {
  if (syncing_) return;
  syncing_ = true;
  const int n = std::min(model_->columnCount(), header_->count());
  for (int c = 0; c < n; ++c) {
    const GridColumn& col = model_->column(c);
    header_->setSectionHidden(c, !col.visible);
    if (col.width > 0 && header_->sectionSize(c) != col.width) header_->resizeSection(c, col.width);
  }
  if (n == model_->columnCount()) {
    const std::vector<int> order = visualOrder();
    for (int v = 0; v < int(order.size()); ++v) {
      const int from = header_->visualIndex(order[size_t(v)]);
      if (from != v && from >= 0) header_->moveSection(from, v);
    }
  }
  for (BandedHeaderView* h : {header_, frozenHeader_}) {
    const int sc = model_->sortColumn();
    if (h->sortIndicatorSection() != sc || (sc >= 0 && h->sortIndicatorOrder() != model_->sortOrder()))
      h->setSortIndicator(sc, model_->sortOrder());
  }
  syncing_ = false;
  updateFrozen();
  header_->viewport()->update();
  footer_->update();
}

void BandedGrid::updateFrozen() {
  if (syncing_) return;
  syncing_ = true;
  const int n = std::min(model_->columnCount(), frozenHeader_->count());
  std::vector<bool> in(size_t(n), false);
  int taken = 0, width = 0;
  for (int v = 0; v < header_->count() && (firstBandFrozen_ || taken < frozenCount_); ++v) {
    const int l = header_->logicalIndex(v);
    if (l >= n || header_->isSectionHidden(l)) continue;
    if (firstBandFrozen_ && model_->column(l).band != 0) break;
    in[size_t(l)] = true;
    ++taken;
    width += header_->sectionSize(l);
  }
  for (int c = 0; c < n; ++c) {
    frozenHeader_->setSectionHidden(c, !in[size_t(c)]);
    if (header_->sectionSize(c) > 0) frozenHeader_->resizeSection(c, header_->sectionSize(c));
  }
  for (int v = 0; v < header_->count() && v < frozenHeader_->count(); ++v) {
    const int l = header_->logicalIndex(v);
    const int from = frozenHeader_->visualIndex(l);
    if (from != v && from >= 0) frozenHeader_->moveSection(from, v);
  }
  syncing_ = false;
  frozenHeader_->setBandsShown(header_->bandsShown());
  frozenHeader_->setFilterShown(header_->filterShown());
  const int x = view_->verticalHeader()->isVisible() ? view_->verticalHeader()->width() : 0;
  frozen_->setGeometry(x + view_->frameWidth(), view_->frameWidth(), width,
                       view_->viewport()->height() + header_->sizeHint().height());
  frozen_->setVisible(width > 0);
  frozen_->raise();
  footer_->update();
}

void BandedGrid::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  updateFrozen();
}

bool BandedGrid::eventFilter(QObject* o, QEvent* e) {
  if ((o == view_ || o == view_->viewport() || o == view_->verticalHeader()) &&
      (e->type() == QEvent::Resize || e->type() == QEvent::Show || e->type() == QEvent::Hide))
    updateFrozen();
  if (o == frozen_->viewport() && e->type() == QEvent::Wheel) {
    // the wheel over the frozen part scrolls the grid
    QCoreApplication::sendEvent(view_->viewport(), e);
    return true;
  }
  return QWidget::eventFilter(o, e);
}

bool BandedGrid::columnRect(int logical, int* x, int* width, bool* frozen) const {
  if (logical < 0 || logical >= header_->count() || header_->isSectionHidden(logical)) return false;
  const bool inFrozen = frozen_->isVisible() && logical < frozenHeader_->count() &&
                        !frozenHeader_->isSectionHidden(logical);
  const BandedHeaderView* h = inFrozen ? frozenHeader_ : header_;
  *x = h->viewport()->mapTo(const_cast<BandedGrid*>(this), QPoint(h->sectionViewportPosition(logical), 0)).x();
  *width = h->sectionSize(logical);
  *frozen = inFrozen;
  return true;
}

int BandedGrid::scrollLeft() const {
  int x = header_->viewport()->mapTo(const_cast<BandedGrid*>(this), QPoint(0, 0)).x();
  if (frozen_->isVisible()) x += frozen_->width();
  return x;
}

int BandedGrid::scrollRight() const {
  return header_->viewport()->mapTo(const_cast<BandedGrid*>(this), QPoint(header_->viewport()->width(), 0)).x();
}

// ---------------------------------------------------------------- cells

int BandedGrid::checkColumn(const QString& fieldName) const {
  const int c = columnIndex(fieldName);
  if (c < 0)
    throw Error(QStringLiteral("第") + QString::number(c) + QLatin1Char('/') + QString::number(columnCount()) +
                QStringLiteral("列索引越界 ") + fieldName);
  return c;
}

void BandedGrid::checkRow(const QString& fieldName, int row) const {
  if (row < 0 || row >= rowCount())
    throw Error(QStringLiteral("第") + QString::number(row) + QLatin1Char('/') + QString::number(rowCount()) +
                QStringLiteral("行索引越界 ") + fieldName);
}

Value BandedGrid::cellValue(const QString& fieldName, int row) const {
  const int c = checkColumn(fieldName);
  checkRow(fieldName, row);
  const Value v = model_->value(row, c);
  if (model_->isBlank(row, c)) return model_->column(c).isNumber() ? Value(0.0) : Value(QString());
  return v;
}

void BandedGrid::setCellValue(const QString& fieldName, int row, const Value& v) {
  const int c = checkColumn(fieldName);
  checkRow(fieldName, row);
  try {
    model_->setValue(row, c, v);
  } catch (const std::exception&) {
    // a refused write of a valid cell leaves it as it was
  }
}

void BandedGrid::setRowCount(int n) { model_->setRecordCount(n); }

void BandedGrid::moveRow(int from, int to) {
  if (from < 0 || to < 0 || from >= rowCount() || to >= rowCount()) return;
  model_->moveRecord(from, to);
  setFocusedRow(to);
}

void BandedGrid::setMultiSelect(bool on) {
  for (QTableView* v : {view_, frozen_})
    v->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool BandedGrid::multiSelect() const { return view_->selectionMode() == QAbstractItemView::ExtendedSelection; }

std::vector<int> BandedGrid::selectedRows() const {
  std::vector<int> out;
  for (const QItemSelectionRange& range : view_->selectionModel()->selection())
    for (int vr = range.top(); vr <= range.bottom(); ++vr) {
      const int record = model_->recordAt(vr);
      if (std::find(out.begin(), out.end(), record) == out.end()) out.push_back(record);
    }
  return out;
}

void BandedGrid::selectRows(const std::vector<int>& records) {
  QItemSelection selection;
  int first = -1;
  for (int record : records) {
    const int vr = model_->viewRowOf(record);
    if (vr < 0) continue;
    if (first < 0) first = vr;
    selection.append(QItemSelectionRange(model_->index(vr, 0), model_->index(vr, std::max(model_->columnCount() - 1, 0))));
  }
  QItemSelectionModel* sm = view_->selectionModel();
  if (first >= 0) sm->setCurrentIndex(model_->index(first, 0), QItemSelectionModel::NoUpdate);
  sm->select(selection, QItemSelectionModel::ClearAndSelect);
}

int BandedGrid::focusedRow() {
  if (model_->viewRowCount() == 0) return -1;
  QModelIndex cur = view_->currentIndex();
  if (!cur.isValid()) {
    setFocusedRow(model_->recordAt(0));
    cur = view_->currentIndex();
    if (!cur.isValid()) return model_->recordAt(0);
  }
  return model_->recordAt(cur.row());
}

bool BandedGrid::moveFocusedRowByKey(QKeyEvent* e) {
  const int key = e->key();
  if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier ||
      (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_PageUp && key != Qt::Key_PageDown))
    return false;
  QKeyEvent copy(QEvent::KeyPress, key, e->modifiers(), e->text());
  QCoreApplication::sendEvent(tableView(), &copy);
  return true;
}

void BandedGrid::setFocusedRow(int row) {
  const int vr = model_->viewRowOf(row);
  if (vr < 0) return;
  int col = view_->currentIndex().isValid() ? view_->currentIndex().column() : -1;
  if (col < 0) {
    for (int c : visualOrder())
      if (model_->column(c).visible) {
        col = c;
        break;
      }
  }
  if (col < 0) col = 0;
  const QModelIndex idx = model_->index(vr, col);
  view_->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  view_->scrollTo(idx);
}

void BandedGrid::focusColumn(const QString& fieldName) {
  const int c = columnIndex(fieldName);
  if (c <= 0 || !model_->column(c).visible) return;
  const int record = focusedRow();
  if (record < 0) return;
  const QModelIndex idx = model_->index(model_->viewRowOf(record), c);
  view_->setFocus();
  view_->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  view_->scrollTo(idx);
  view_->edit(idx);
}

void BandedGrid::commitEdit() { static_cast<GridTableView*>(view_)->commitOpenEditor(); }

double BandedGrid::sumColumn(const QString& fieldName) const {
  const int c = columnIndex(fieldName);
  return c < 0 ? 0.0 : model_->sumColumn(c);
}

QString BandedGrid::footerText(const QString& fieldName) const {
  const int c = columnIndex(fieldName);
  return c < 0 ? QString() : model_->footerText(c);
}

// ---------------------------------------------------------------- view

void BandedGrid::setFilterRowVisible(bool on) {
  if (!on) model_->clearFilters();
  header_->setFilterShown(on);
  header_->syncFilterTexts();
  frozenHeader_->syncFilterTexts();
  // the table lays its header out again from the header's size hint
  view_->doItemsLayout();
  frozen_->doItemsLayout();
  updateFrozen();
}

bool BandedGrid::filterRowVisible() const { return header_->filterShown(); }

void BandedGrid::setNumberedRowIndicator(std::function<bool(int record)> isClass, const QColor& color) {
  setRowIndicator([isClass = std::move(isClass), color](int record, int viewRow, bool focused) {
    return GridRowIndicator{NumberedIndicatorText(viewRow, focused, isClass && isClass(record)), color};
  });
}

void BandedGrid::setIndicatorWidth(int width) {
  view_->verticalHeader()->setFixedWidth(std::max(0, width));
  updateFrozen();
  footer_->update();
}

int BandedGrid::indicatorWidth() const { return view_->verticalHeader()->width(); }

void BandedGrid::setEmptyText(const QString& text) {
  static_cast<GridTableView*>(view_)->emptyText = text;
  static_cast<GridTableView*>(frozen_)->emptyText = text;
  view_->viewport()->update();
  frozen_->viewport()->update();
}

QString BandedGrid::emptyText() const { return static_cast<GridTableView*>(view_)->emptyText; }

void BandedGrid::setEnterMovesToNextCell(bool on) {
  static_cast<GridTableView*>(view_)->enterMovesToNextCell = on;
  // Tab walks the cells only in line entry; elsewhere it goes on to the
  // page's next control (the arrows move between cells)
  view_->setTabKeyNavigation(on);
}

void BandedGrid::setTabLeavesBlankRow(bool on) { static_cast<GridTableView*>(view_)->tabLeavesBlankRow = on; }

bool BandedGrid::enterMovesToNextCell() const { return static_cast<GridTableView*>(view_)->enterMovesToNextCell; }

void BandedGrid::setFooterVisible(bool on) { footer_->setVisible(on); }
bool BandedGrid::footerVisible() const { return !footer_->isHidden(); }

void BandedGrid::endUpdate() {
  model_->endUpdate();
  syncStructure();
}

void BandedGrid::applySkin(const GridSkin& s) {
  for (QTableView* v : {view_, frozen_}) {
    QPalette p = v->palette();
    if (s.background.isValid()) p.setColor(QPalette::Base, s.background);
    if (s.alternateRow.isValid()) p.setColor(QPalette::AlternateBase, s.alternateRow);
    if (s.text.isValid()) p.setColor(QPalette::Text, s.text);
    if (s.selection.isValid()) {
      p.setColor(QPalette::Highlight, s.selection);
      p.setColor(QPalette::Inactive, QPalette::Highlight, s.selection);
    }
    if (s.selectionText.isValid()) {
      p.setColor(QPalette::HighlightedText, s.selectionText);
      p.setColor(QPalette::Inactive, QPalette::HighlightedText, s.selectionText);
    }
    v->setPalette(p);
  }
  header_->setBandColor(s.band);
  frozenHeader_->setBandColor(s.band);
  header_->setHeaderColor(s.header);
  frozenHeader_->setHeaderColor(s.header);
  footer_->setColor(s.footer);
}

bool BandedGrid::loadDataSet(const DataSet& ds, const GridLoadOptions& opt) { return model_->loadDataSet(ds, opt); }

}  // namespace tovrin
