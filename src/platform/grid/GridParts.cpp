#include "platform/grid/GridParts.h"
#include "platform/grid/DateEditor.h"

#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QAbstractItemView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QPointer>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>

#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridModel.h"

namespace tovrin {

// ================================================================ table

QModelIndex GridTableView::nextEditable(const QModelIndex& from, bool back) const {
  if (!from.isValid() || !model()) return {};
  // the scrolling table's header knows the whole shown column order
  const GridTableView* order = frozenPart && peer ? peer : this;
  QHeaderView* h = order->horizontalHeader();
  const int cols = h->count();
  const int step = back ? -1 : 1;
  int row = from.row();
  int v = h->visualIndex(from.column()) + step;
  // in line entry a row with nothing typed yet is not left forwards: what is
  // typed next belongs to it, not to a later row
  const int lastRow = !back && order->enterMovesToNextCell && rowBlank(row) ? row : model()->rowCount() - 1;
  for (; row >= 0 && row <= lastRow; row += step, v = back ? cols - 1 : 0) {
    for (; v >= 0 && v < cols; v += step) {
      const int l = h->logicalIndex(v);
      if (l <= 0 || h->isSectionHidden(l)) continue;  // the first column never takes the focus
      const QModelIndex i = model()->index(row, l);
      if (i.flags() & Qt::ItemIsEditable) return i;
    }
  }
  return {};
}

bool GridTableView::rowBlank(int row) const {
  auto* m = qobject_cast<GridModel*>(model());
  if (!m || row < 0 || row >= m->rowCount()) return false;
  const int record = m->recordAt(row);
  for (int l = 1; l < m->columnCount(); ++l)
    if ((m->index(row, l).flags() & Qt::ItemIsEditable) && !m->isBlank(record, l)) return false;
  return true;
}

bool GridTableView::frozenShows(int logical) const {
  const GridTableView* f = frozenPart ? this : peer;
  return f && f->isVisible() && logical >= 0 && logical < f->horizontalHeader()->count() &&
         !f->horizontalHeader()->isSectionHidden(logical);
}

void GridTableView::moveCursorTo(const QModelIndex& to, bool open) {
  GridTableView* main = frozenPart && peer ? peer : this;
  if (!to.isValid()) return;
  main->setFocus();
  main->selectionModel()->setCurrentIndex(to, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  main->scrollTo(to);
  if (open) main->edit(to);
}

bool GridTableView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // a cell of the frozen columns is edited where it is seen
  if (!frozenPart && peer && index.isValid() && frozenShows(index.column())) return peer->edit(index, trigger, event);
  return QTableView::edit(index, trigger, event);
}

void GridTableView::mousePressEvent(QMouseEvent* e) {
  clickEdit_.stop();
  const QModelIndex at = indexAt(e->position().toPoint());
  pressOnSelected_ = e->button() == Qt::LeftButton && at.isValid() && selectionModel() && selectionModel()->isSelected(at);
  clickIndex_ = at;
  QTableView::mousePressEvent(e);
}

void GridTableView::mouseReleaseEvent(QMouseEvent* e) {
  QTableView::mouseReleaseEvent(e);
  if (pressOnSelected_ && e->button() == Qt::LeftButton && indexAt(e->position().toPoint()) == clickIndex_ &&
      state() != EditingState)
    clickEdit_.start(QApplication::doubleClickInterval(), this);
  pressOnSelected_ = false;
}

void GridTableView::mouseDoubleClickEvent(QMouseEvent* e) {
  clickEdit_.stop();
  QTableView::mouseDoubleClickEvent(e);
}

void GridTableView::timerEvent(QTimerEvent* e) {
  if (e->timerId() != clickEdit_.timerId()) return QTableView::timerEvent(e);
  clickEdit_.stop();
  if (state() != EditingState && clickIndex_.isValid() && currentIndex() == clickIndex_)
    edit(currentIndex(), EditKeyPressed, nullptr);
}

void GridTableView::paintEvent(QPaintEvent* e) {
  QTableView::paintEvent(e);
  if (emptyText.isEmpty() || !model() || model()->rowCount() > 0) return;
  QWidget* vp = viewport();
  QRect area = vp->rect();
  if (emptyArea && emptyArea != vp)
    area = QRect(vp->mapFromGlobal(emptyArea->mapToGlobal(QPoint(0, 0))), emptyArea->size());
  area.setHeight(std::min(area.height(), 40));
  QPainter p(vp);
  p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
  p.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, emptyText);
}

void GridTableView::keyPressEvent(QKeyEvent* e) {
  clickEdit_.stop();  // a key typed after a click opens the cell with itself
  const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
  const bool enter = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
  const bool tab = e->key() == Qt::Key_Tab && mods == Qt::NoModifier;
  const bool backTab = e->key() == Qt::Key_Backtab || (e->key() == Qt::Key_Tab && mods == Qt::ShiftModifier);
  // Enter and Tab go from editable cell to editable cell (Shift+Tab back)
  if (enterMovesToNextCell && !frozenPart && (enter || tab || backTab) && state() != QAbstractItemView::EditingState) {
    const QModelIndex next = nextEditable(currentIndex(), backTab);
    if (tab && !next.isValid() && tabLeavesBlankRow && rowBlank(currentIndex().row())) {
      e->ignore();  // the focus moves on (QAbstractItemView::focusNextPrevChild)
      return;
    }
    if (next.isValid() || (!backTab && rowBlank(currentIndex().row()))) {
      moveCursorTo(next.isValid() ? next : currentIndex(), false);
      e->accept();
      return;
    }
  }
  QTableView::keyPressEvent(e);
}

void GridTableView::focusInEvent(QFocusEvent* e) {
  QTableView::focusInEvent(e);
  // the keys typed into the grid go to the cursor's cell: it must be one
  // that is shown (and, in line entry, one that can be edited)
  const QModelIndex cur = currentIndex();
  if (frozenPart || !model() || model()->rowCount() == 0 || editing()) return;
  const bool shown = cur.isValid() && !horizontalHeader()->isSectionHidden(cur.column());
  if (shown && (!enterMovesToNextCell || (cur.column() > 0 && (cur.flags() & Qt::ItemIsEditable)))) return;
  const int row = cur.isValid() ? cur.row() : 0;
  QModelIndex to;
  for (int v = 0; v < horizontalHeader()->count() && !to.isValid(); ++v) {
    const int l = horizontalHeader()->logicalIndex(v);
    if (l < 0 || horizontalHeader()->isSectionHidden(l)) continue;
    const QModelIndex i = model()->index(row, l);
    if (!enterMovesToNextCell || (l > 0 && (i.flags() & Qt::ItemIsEditable))) to = i;
  }
  if (to.isValid()) selectionModel()->setCurrentIndex(to, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void GridTableView::commitOpenEditor() {
  for (GridTableView* v : {this, peer}) {
    if (!v || !v->editing()) continue;
    if (QWidget* e = v->indexWidget(v->currentIndex())) {
      v->commitData(e);
      if (v->indexWidget(v->currentIndex()) == e) v->closeEditor(e, QAbstractItemDelegate::NoHint);
    }
  }
}

void GridTableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // the editors of this grid end through GridDelegate, which moves the cursor itself
  if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)
    hint = QAbstractItemDelegate::NoHint;
  QTableView::closeEditor(editor, hint);
}

// ================================================================ header

BandedHeaderView::BandedHeaderView(GridModel* model, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), model_(model) {
  setSectionsMovable(true);
  setSectionsClickable(true);
  setHighlightSections(false);
  setSortIndicatorShown(true);
  setSortIndicator(-1, Qt::AscendingOrder);
  setDefaultAlignment(Qt::AlignCenter);
  setMinimumSectionSize(8);
  // the filter editors are made while the filter row shows, and again
  // only when the columns changed
  connect(model_, &GridModel::structureChanged, this, [this] {
    editsStale_ = true;
    if (filterShown_) rebuildEdits();
  });
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    if (filterShown_ && (editsStale_ || int(edits_.size()) != model_->columnCount())) rebuildEdits();
    placeEdits();
  });
  connect(this, &QHeaderView::sectionResized, this, [this] { placeEdits(); });
  connect(this, &QHeaderView::sectionMoved, this, [this] { placeEdits(); });
}

void BandedHeaderView::setBandsShown(bool on) {
  if (bandsShown_ == on) return;
  bandsShown_ = on;
  updateGeometry();
  if (auto* v = qobject_cast<QAbstractItemView*>(parentWidget())) v->updateGeometry();
  viewport()->update();
  placeEdits();
}

void BandedHeaderView::setFilterShown(bool on) {
  if (filterShown_ == on) return;
  filterShown_ = on;
  if (on && (editsStale_ || int(edits_.size()) != model_->columnCount())) rebuildEdits();
  updateGeometry();
  placeEdits();
}

QSize BandedHeaderView::sizeHint() const {
  // the rows' heights are fixed and the view gives the header its width, so
  // the captions are not measured (that laid out every caption's text again
  // whenever the columns changed)
  return QSize(length(), bandHeight() + captionHeight() + filterHeight());
}

QLineEdit* BandedHeaderView::filterEdit(int logical) const {
  return logical >= 0 && logical < int(edits_.size()) ? edits_[size_t(logical)] : nullptr;
}

void BandedHeaderView::rebuildEdits() {
  // editors are kept per column position; only missing ones are made
  const int n = model_->columnCount();
  while (int(edits_.size()) > n) {
    edits_.back()->deleteLater();
    edits_.pop_back();
  }
  for (int c = int(edits_.size()); c < n; ++c) {
    auto* e = new QLineEdit(viewport());
    e->setFrame(false);
    e->setPlaceholderText(QStringLiteral("过滤"));
    e->hide();
    connect(e, &QLineEdit::textEdited, this, [this, c](const QString& t) { emit filterEdited(c, t); });
    edits_.push_back(e);
    ++editsMade_;
  }
  editsStale_ = false;
  syncFilterTexts();
  placeEdits();
}

void BandedHeaderView::syncFilterTexts() {
  for (int c = 0; c < int(edits_.size()); ++c) {
    const QString t = model_->filterText(c);
    if (edits_[size_t(c)]->text() != t) edits_[size_t(c)]->setText(t);
  }
}

void BandedHeaderView::placeEdits() {
  const int y = bandHeight() + captionHeight();
  for (int c = 0; c < int(edits_.size()); ++c) {
    QLineEdit* e = edits_[size_t(c)];
    if (!filterShown_ || c >= count() || isSectionHidden(c)) {
      e->hide();
      continue;
    }
    e->setGeometry(sectionViewportPosition(c) + 1, y + 1, sectionSize(c) - 2, filterHeight() - 2);
    e->show();
  }
}

void BandedHeaderView::updateGeometries() {
  QHeaderView::updateGeometries();
  placeEdits();
}

void BandedHeaderView::scrollContentsBy(int dx, int dy) {
  QHeaderView::scrollContentsBy(dx, dy);
  placeEdits();
}

void BandedHeaderView::paintSection(QPainter* p, const QRect& rect, int logical) const {
  QStyleOptionHeader opt;
  initStyleOption(&opt);
  opt.rect = QRect(rect.left(), rect.top() + bandHeight(), rect.width(), captionHeight());
  opt.section = logical;
  opt.text = model_->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
  opt.textAlignment = Qt::AlignCenter;
  opt.position = QStyleOptionHeader::Middle;
  if (sortIndicatorSection() == logical && isSortIndicatorShown())
    opt.sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                     : QStyleOptionHeader::SortUp;
  else
    opt.sortIndicator = QStyleOptionHeader::None;
  if (headerColor_.isValid()) opt.palette.setColor(QPalette::Button, headerColor_);
  p->save();
  style()->drawControl(QStyle::CE_Header, &opt, p, this);
  p->restore();
  if (filterShown_) {  // background of the filter cell
    const QRect fr(rect.left(), rect.top() + bandHeight() + captionHeight(), rect.width(), filterHeight());
    p->fillRect(fr, palette().base());
    p->setPen(palette().color(QPalette::Mid));
    p->drawRect(fr.adjusted(0, 0, -1, -1));
  }
}

void BandedHeaderView::paintEvent(QPaintEvent* e) {
  QHeaderView::paintEvent(e);
  if (!bandsShown_ || model_->bandCount() == 0) return;
  QPainter p(viewport());
  const int n = count();
  int v = 0;
  while (v < n) {
    const int first = logicalIndex(v);
    if (isSectionHidden(first)) {
      ++v;
      continue;
    }
    const int band = first < model_->columnCount() ? model_->column(first).band : 0;
    int x0 = sectionViewportPosition(first);
    int x1 = x0 + sectionSize(first);
    int w = v + 1;
    for (; w < n; ++w) {
      const int l = logicalIndex(w);
      if (isSectionHidden(l)) continue;
      if (l >= model_->columnCount() || model_->column(l).band != band) break;
      x1 = sectionViewportPosition(l) + sectionSize(l);
    }
    const QRect r(x0, 0, x1 - x0, bandHeight());
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = r;
    opt.section = band;
    opt.text = band < model_->bandCount() ? model_->band(band).caption : QString();
    if (partial_) {
      int inBand = 0, shown = 0;
      for (int c = 0; c < model_->columnCount(); ++c) {
        if (model_->column(c).band != band || !model_->column(c).visible) continue;
        ++inBand;
        if (c < n && !isSectionHidden(c)) ++shown;
      }
      if (shown < inBand) opt.text.clear();
    }
    opt.textAlignment = Qt::AlignCenter;
    opt.position = QStyleOptionHeader::Middle;
    opt.sortIndicator = QStyleOptionHeader::None;
    if (bandColor_.isValid()) opt.palette.setColor(QPalette::Button, bandColor_);
    style()->drawControl(QStyle::CE_Header, &opt, &p, this);
    v = w;
  }
}

void BandedHeaderView::mousePressEvent(QMouseEvent* e) {
  const int y = int(e->position().y());
  if (y < bandHeight() || y >= bandHeight() + captionHeight()) {
    // the band strip and the filter strip neither sort nor drag; edges still size
    const int pos = int(e->position().x());
    const int l = logicalIndexAt(pos);
    const bool nearEdge = l >= 0 && (std::abs(sectionViewportPosition(l) + sectionSize(l) - pos) < 4 ||
                                     std::abs(sectionViewportPosition(l) - pos) < 4);
    if (!nearEdge) return;
  }
  QHeaderView::mousePressEvent(e);
}

// ================================================================ footer

GridFooter::GridFooter(BandedGrid* grid) : QWidget(grid), grid_(grid) {
  setFixedHeight(22);
  connect(grid->model(), &GridModel::footersChanged, this, [this] { update(); });
  connect(grid->model(), &QAbstractItemModel::modelReset, this, [this] { update(); });
}

void GridFooter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor bg = color_.isValid() ? color_ : palette().color(QPalette::Button);
  p.fillRect(rect(), bg);
  p.setPen(palette().color(QPalette::Mid));
  p.drawLine(0, 0, width(), 0);
  GridModel* m = grid_->model();
  const int left = grid_->scrollLeft(), right = grid_->scrollRight();
  auto drawCell = [&](int c, int x, int w) {
    const QString t = m->footerText(c);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(x, 2, w - 1, height() - 5);
    if (t.isEmpty()) return;
    p.setPen(palette().color(QPalette::ButtonText));
    const Qt::Alignment a = m->column(c).tags.footer == FooterKind::Count ? Qt::AlignLeft | Qt::AlignVCenter
                                                                          : Qt::AlignRight | Qt::AlignVCenter;
    p.drawText(QRect(x + 3, 0, w - 6, height()), int(a), t);
  };
  // scrolling part first, then the frozen part over it
  p.save();
  p.setClipRect(QRect(left, 0, std::max(0, right - left), height()));
  for (int c = 0; c < m->columnCount(); ++c) {
    int x, w;
    bool frozen;
    if (grid_->columnRect(c, &x, &w, &frozen) && !frozen) drawCell(c, x, w);
  }
  p.restore();
  for (int c = 0; c < m->columnCount(); ++c) {
    int x, w;
    bool frozen;
    if (grid_->columnRect(c, &x, &w, &frozen) && frozen) drawCell(c, x, w);
  }
}

// ================================================================ editors

ButtonLineEdit::ButtonLineEdit(QWidget* parent) : QWidget(parent) {
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  edit_ = new QLineEdit(this);
  edit_->setFrame(false);
  auto* btn = new QToolButton(this);
  btn->setText(QStringLiteral("…"));
  btn->setFocusPolicy(Qt::NoFocus);
  btn->setFixedWidth(20);
  lay->addWidget(edit_);
  lay->addWidget(btn);
  setFocusProxy(edit_);
  connect(btn, &QToolButton::clicked, this, &ButtonLineEdit::buttonClicked);
}

const char* const kNumberRefusedText = "只能输入数字";

void AcceptNumbersOnly(QLineEdit* edit, const QString& caption) {
  edit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\s*[-+]?\\d*(\\.\\d*)?\\s*")), edit));
  QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, caption] {
    QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), caption + QString::fromUtf8(kNumberRefusedText), edit);
  });
}

GridDelegate::GridDelegate(BandedGrid* grid, GridTableView* view) : QStyledItemDelegate(grid), grid_(grid), view_(view) {}

int CellTextRoom(const QWidget* view) {
  const QStyle* st = view ? view->style() : QApplication::style();
  return 2 * (st->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 2;
}

bool GridDelegate::helpEvent(QHelpEvent* e, QAbstractItemView* view, const QStyleOptionViewItem& opt,
                             const QModelIndex& index) {
  if (e->type() != QEvent::ToolTip || !index.isValid()) return QStyledItemDelegate::helpEvent(e, view, opt, index);
  const QString text = index.data(Qt::DisplayRole).toString();
  if (!text.isEmpty() && QFontMetrics(opt.font).horizontalAdvance(text) > opt.rect.width() - CellTextRoom(view)) {
    QToolTip::showText(e->globalPos(), text, view->viewport(), opt.rect);
    return true;
  }
  QToolTip::hideText();
  return true;
}

namespace {
constexpr const char* kIndexProperty = "gridCellIndex";

// Text that a number cell may hold while it is typed: a sign, digits and one point.
bool NumberTextAcceptable(const QString& t) {
  static const QRegularExpression re(QStringLiteral("^\\s*[-+]?\\d*(\\.\\d*)?\\s*$"));
  return re.match(t).hasMatch();
}
}  // namespace

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& opt, const QModelIndex& index) const {
  const GridColumn& c = grid_->model()->column(index.column());
  if (c.tags.checkBox) return nullptr;
  if (c.tags.date) {
    auto* e = new DateEditor(parent);
    e->setProperty(kIndexProperty, QVariant::fromValue(QPersistentModelIndex(index)));  // Enter and Tab take the date
    return e;
  }
  if (c.tags.button) {
    auto* e = new ButtonLineEdit(parent);
    const int record = grid_->model()->recordAt(index.row());
    const QString field = c.fieldName;
    BandedGrid* grid = grid_;
    connect(e, &ButtonLineEdit::buttonClicked, grid, [grid, e, record, field] {
      emit grid->cellButtonClicked(record, field, 0, e->lineEdit()->text());
    });
    // Enter in the line reaches this delegate's filter (eventFilter)
    e->lineEdit()->installEventFilter(const_cast<GridDelegate*>(this));
    if (grid_->model()->isMasked(index.column())) e->lineEdit()->setEchoMode(QLineEdit::Password);
    e->setProperty(kIndexProperty, QVariant::fromValue(QPersistentModelIndex(index)));
    return e;
  }
  QWidget* w = QStyledItemDelegate::createEditor(parent, opt, index);
  if (auto* le = qobject_cast<QLineEdit*>(w)) {
    le->setFrame(false);
    le->setAlignment(c.alignment);
    if (c.isNumber()) AcceptNumbersOnly(le, c.caption());  // a number cell takes no letters
    // a cost figure the operator may not see is typed blind
    if (grid_->model()->isMasked(index.column())) le->setEchoMode(QLineEdit::Password);
  }
  if (w) w->setProperty(kIndexProperty, QVariant::fromValue(QPersistentModelIndex(index)));
  return w;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const QString text = index.data(Qt::EditRole).toString();
  if (auto* d = qobject_cast<QDateEdit*>(editor)) {
    QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    d->setDate(date.isValid() ? date : QDate::currentDate());
    return;
  }
  if (auto* b = qobject_cast<ButtonLineEdit*>(editor)) {
    b->lineEdit()->setText(index.data(Qt::DisplayRole).toString());
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  if (auto* d = qobject_cast<QDateEdit*>(editor)) {
    model->setData(index, d->date().toString(QStringLiteral("yyyy-MM-dd")), Qt::EditRole);
    return;
  }
  if (auto* b = qobject_cast<ButtonLineEdit*>(editor)) {
    if (b->lineEdit()->text() != index.data(Qt::DisplayRole).toString())
      model->setData(index, b->lineEdit()->text(), Qt::EditRole);
    return;
  }
  if (auto* le = qobject_cast<QLineEdit*>(editor);
      le && grid_->model()->column(index.column()).isNumber() && !NumberTextAcceptable(le->text()))
    return;  // pasted or set text that is no number leaves the cell as it was
  QStyledItemDelegate::setModelData(editor, model, index);
}

bool GridDelegate::eventFilter(QObject* o, QEvent* e) {
  auto* w = qobject_cast<QWidget*>(o);
  if (!w) return false;
  // the inner line of a button editor stands for its editor; focus moving
  // inside that editor ends no editing
  const bool inner = !w->property(kIndexProperty).isValid() && qobject_cast<ButtonLineEdit*>(w->parentWidget());
  QWidget* editor = inner ? w->parentWidget() : w;
  // an editor dropped by a reset of the lines ends nothing any more
  const QPersistentModelIndex index = editor->property(kIndexProperty).value<QPersistentModelIndex>();
  if (!index.isValid() || view_->indexWidget(index) != editor) return false;
  if (e->type() == QEvent::MouseButtonDblClick) {
    GridModel* m = grid_->model();
    emit grid_->cellEditorDoubleClicked(m->recordAt(index.row()), m->column(index.column()).fieldName);
    return inner ? false : QStyledItemDelegate::eventFilter(o, e);
  }
  if (e->type() != QEvent::KeyPress) return inner ? false : QStyledItemDelegate::eventFilter(o, e);
  auto* k = static_cast<QKeyEvent*>(e);
  const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
  const bool enter = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
  const bool tab = k->key() == Qt::Key_Tab && mods == Qt::NoModifier;
  const bool backTab = k->key() == Qt::Key_Backtab || (k->key() == Qt::Key_Tab && mods == Qt::ShiftModifier);
  if (!enter && !tab && !backTab) return inner ? false : QStyledItemDelegate::eventFilter(o, e);
  if (auto* b = qobject_cast<ButtonLineEdit*>(editor)) {
    // a typed text is a search text: Enter, and Tab after typing, hand it to the page
    const QString text = b->lineEdit()->text();
    if (enter || (!backTab && text != index.data(Qt::DisplayRole).toString())) {
      buttonEnter(editor, index, text, tab);
      return true;
    }
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    const QModelIndex to = view_->nextEditable(index, backTab);
    view_->moveCursorTo(to.isValid() ? to : QModelIndex(index), to.isValid());
    return true;
  }
  GridModel* m = grid_->model();
  const int record = m->recordAt(index.row());
  const int column = index.column();
  emit commitData(editor);
  // the page's handler of the edit may have rebuilt the lines, editor included
  if (index.isValid() && view_->indexWidget(index) == editor) emit closeEditor(editor, QAbstractItemDelegate::NoHint);
  const int row = m->viewRowOf(record);
  if (row < 0) return true;
  const QModelIndex from = m->index(row, column);
  if (enter) {
    if (view_->enterMovesToNextCell || (view_->peer && view_->peer->enterMovesToNextCell))
      view_->moveCursorTo(view_->nextEditable(from), false);
    else
      view_->moveCursorTo(from, false);
  } else {
    const QModelIndex to = view_->nextEditable(from, backTab);
    view_->moveCursorTo(to.isValid() ? to : from, to.isValid());
  }
  return true;
}

// Enter (or Tab, `open`) in a button cell: the typed text goes to the page
// as a search text (it is no value of the cell). When the page changed the
// lines and left the cursor there, the cursor moves on as Enter (Tab) does;
// when nothing changed the editor comes back with the text, so nothing typed
// is lost.
void GridDelegate::buttonEnter(QWidget* editor, const QPersistentModelIndex& index, const QString& text, bool open) {
  GridModel* m = grid_->model();
  const int record = m->recordAt(index.row());
  const int column = index.column();
  const QString field = m->column(column).fieldName;
  emit closeEditor(editor, QAbstractItemDelegate::NoHint);
  int changes = 0;
  auto count = [&changes] { ++changes; };
  const QMetaObject::Connection c1 = connect(m, &QAbstractItemModel::dataChanged, this, count);
  const QMetaObject::Connection c2 = connect(m, &QAbstractItemModel::rowsInserted, this, count);
  const QMetaObject::Connection c3 = connect(m, &QAbstractItemModel::modelReset, this, count);
  QPointer<GridDelegate> alive(this);
  emit grid_->cellButtonClicked(record, field, -1, text);
  if (!alive) return;
  disconnect(c1);
  disconnect(c2);
  disconnect(c3);
  GridTableView* main = view_->frozenPart && view_->peer ? view_->peer : view_;
  if (main->editing() || view_->editing())
    return;  // the page opened an editor of its own choice
  const QModelIndex cur = main->currentIndex();
  if (!cur.isValid() || cur.column() != column) return;  // the page put the cursor elsewhere
  if (changes > 0) {
    const bool moves = main->enterMovesToNextCell || open;
    const QModelIndex next = moves ? main->nextEditable(cur) : QModelIndex();
    main->moveCursorTo(next.isValid() ? next : cur, open && next.isValid());
    return;
  }
  if (m->recordAt(cur.row()) != record) return;
  main->moveCursorTo(cur, true);
  if (auto* b = qobject_cast<ButtonLineEdit*>(main->indexWidget(cur) ? main->indexWidget(cur) : main->peer ? main->peer->indexWidget(cur) : nullptr))
    b->lineEdit()->setText(text);
}

void GridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& opt, const QModelIndex&) const {
  editor->setGeometry(opt.rect);
}

void GridDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // the current cell stands out of its selected row, so the user sees where
  // the next key goes: unselected, in a frame of the selection colour
  const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
  const bool current = view && view->selectionModel() && view->selectionModel()->currentIndex() == index &&
                       view->selectionBehavior() == QAbstractItemView::SelectRows;
  QStyleOptionViewItem opt = option;
  if (current) {
    opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    // the table painted the row's selection under the cell already
    const QVariant bg = index.data(Qt::BackgroundRole);
    const QBrush brush = bg.canConvert<QBrush>() && bg.value<QBrush>().style() != Qt::NoBrush
                             ? bg.value<QBrush>()
                             : option.palette.brush(QPalette::Active, (option.features & QStyleOptionViewItem::Alternate)
                                                                          ? QPalette::AlternateBase
                                                                          : QPalette::Base);
    p->fillRect(option.rect, brush);
  }
  paintCell(p, opt, index);
  if (current) {
    p->save();
    const QColor frame = option.palette.color(QPalette::Active, QPalette::Highlight);
    p->setPen(QPen(frame, 2));
    p->setBrush(Qt::NoBrush);
    p->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    p->restore();
  }
}

void GridDelegate::paintCell(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const {
  const QVariant check = index.data(Qt::CheckStateRole);
  if (!check.isValid()) {
    QStyledItemDelegate::paint(p, opt, index);
    return;
  }
  QStyleOptionViewItem o = opt;
  initStyleOption(&o, index);
  o.features &= ~QStyleOptionViewItem::HasCheckIndicator;
  o.text.clear();
  QStyle* st = o.widget ? o.widget->style() : QApplication::style();
  st->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
  QStyleOptionButton b;
  const QRect ind = st->subElementRect(QStyle::SE_CheckBoxIndicator, &b, o.widget);
  b.rect = QRect(opt.rect.center().x() - ind.width() / 2, opt.rect.center().y() - ind.height() / 2, ind.width(),
                 ind.height());
  b.state = QStyle::State_Enabled | (check.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
  st->drawPrimitive(QStyle::PE_IndicatorCheckBox, &b, p, o.widget);
}

bool GridDelegate::editorEvent(QEvent* e, QAbstractItemModel* model, const QStyleOptionViewItem& opt,
                               const QModelIndex& index) {
  const QVariant check = index.data(Qt::CheckStateRole);
  if (!check.isValid()) return QStyledItemDelegate::editorEvent(e, model, opt, index);
  if (!(index.flags() & Qt::ItemIsUserCheckable)) return false;
  bool toggle = false;
  if (e->type() == QEvent::MouseButtonRelease) {
    auto* me = static_cast<QMouseEvent*>(e);
    toggle = me->button() == Qt::LeftButton && opt.rect.contains(me->position().toPoint());
  } else if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
    return true;  // the release toggles
  } else if (e->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(e)->key();
    toggle = k == Qt::Key_Space || k == Qt::Key_Select;
  }
  if (!toggle) return false;
  const int next = check.toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
  return model->setData(index, next, Qt::CheckStateRole);
}

}  // namespace tovrin
