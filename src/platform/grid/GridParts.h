#pragma once
// Inner parts of the banded grid: the header that draws band captions over
// the column captions and holds the filter row, the footer strip with the
// summaries, and the cell delegate (check box, date and button editors).
#include <QBasicTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>
#include <vector>

namespace tovrin {

class BandedGrid;
class GridModel;

// The table of the grid: Enter may move on to the next editable cell. The
// grid has two: the scrolling table, which holds the keyboard focus and the
// cursor, and the frozen part laid over its left edge, which edits the cells
// of its own columns for it (see peer).
class GridTableView : public QTableView {
  Q_OBJECT
 public:
  explicit GridTableView(QWidget* parent) : QTableView(parent) {}
  bool enterMovesToNextCell = false;
  // In line entry Tab on a row with nothing typed, past its last editable
  // cell, leaves the grid for the next stop (the other grid of a form with two).
  bool tabLeavesBlankRow = false;
  // The other table of the same grid; frozenPart marks the frozen one.
  GridTableView* peer = nullptr;
  bool frozenPart = false;
  // The next (or with back, the previous) visible, editable cell after
  // `from` in the shown column order, wrapping to the next (previous) row;
  // invalid when there is none. In line entry (enterMovesToNextCell) the
  // forward search stays in a blank row (see rowBlank).
  QModelIndex nextEditable(const QModelIndex& from, bool back = false) const;
  // True when every editable cell of the view row is blank (nothing typed yet).
  bool rowBlank(int row) const;
  // True when the frozen part shows the column (its cells are edited there).
  bool frozenShows(int logical) const;
  // The cursor moves to `to` in the scrolling table, which takes the focus;
  // with `open` an editor opens there.
  void moveCursorTo(const QModelIndex& to, bool open);
  bool editing() const { return state() == QAbstractItemView::EditingState; }
  // Writes the open editor's value (of either table) and closes it.
  void commitOpenEditor();
  using QTableView::edit;
  // Text written across the top of `emptyArea` (default: this view's own
  // viewport) while the view shows no rows; the frozen part paints its share.
  QString emptyText;
  QWidget* emptyArea = nullptr;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  // A click on a cell of the selected row opens it a double-click interval
  // later, as a selected click does; a key typed or a double click meanwhile
  // cancels the wait, so the key opens the cell with what was typed.
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void timerEvent(QTimerEvent* e) override;

 private:
  QBasicTimer clickEdit_;
  QPersistentModelIndex clickIndex_;
  bool pressOnSelected_ = false;
};

class BandedHeaderView : public QHeaderView {
  Q_OBJECT
 public:
  BandedHeaderView(GridModel* model, QWidget* parent);
  void setBandsShown(bool on);
  bool bandsShown() const { return bandsShown_; }
  void setFilterShown(bool on);
  bool filterShown() const { return filterShown_; }
  void setBandColor(const QColor& c) { bandColor_ = c; viewport()->update(); }
  void setHeaderColor(const QColor& c) { headerColor_ = c; viewport()->update(); }
  // A header that shows only part of the columns (the frozen part) writes a
  // band's caption only when it shows all of the band's visible columns.
  void setPartial(bool on) { partial_ = on; }
  int bandHeight() const { return bandsShown_ ? 24 : 0; }
  int captionHeight() const { return 24; }
  int filterHeight() const { return filterShown_ ? 22 : 0; }
  QSize sizeHint() const override;
  void syncFilterTexts();  // edits follow the model's filter texts
  QLineEdit* filterEdit(int logical) const;  // nullptr while the filter row never showed
  int filterEditsMade() const { return editsMade_; }  // editors made so far

 signals:
  void filterEdited(int logical, const QString& text);

 protected:
  void paintSection(QPainter* p, const QRect& rect, int logical) const override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void rebuildEdits();
  void placeEdits();
  GridModel* model_;
  bool bandsShown_ = true;
  bool filterShown_ = false;
  bool partial_ = false;
  QColor bandColor_, headerColor_;
  std::vector<QLineEdit*> edits_;
  bool editsStale_ = true;
  int editsMade_ = 0;
};

class GridFooter : public QWidget {
  Q_OBJECT
 public:
  explicit GridFooter(BandedGrid* grid);
  QSize sizeHint() const override { return QSize(100, 22); }
  void setColor(const QColor& c) { color_ = c; update(); }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  BandedGrid* grid_;
  QColor color_;
};

// A line editor with a button at its right ("…").
class ButtonLineEdit : public QWidget {
  Q_OBJECT
 public:
  explicit ButtonLineEdit(QWidget* parent);
  QLineEdit* lineEdit() const { return edit_; }
 signals:
  void buttonClicked();

 private:
  QLineEdit* edit_;
};

// The cell editors of one table. Enter, Tab and Shift+Tab in an editor are
// handled at once, not after the editor's own handling: the value is
// written (or, in a button cell, handed to the page as a search text) and
// the cursor moves on, so keys typed right after them land in the next cell.
// Number cells refuse text that is no number as it is typed.
class GridDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  GridDelegate(BandedGrid* grid, GridTableView* view);
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& opt, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override;
  // the cell as the row shows it (check boxes drawn centred)
  void paintCell(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const;
  bool editorEvent(QEvent* e, QAbstractItemModel* model, const QStyleOptionViewItem& opt,
                   const QModelIndex& index) override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& opt, const QModelIndex& index) const override;
  // A cell too narrow for its text shows the whole text as its tool tip.
  bool helpEvent(QHelpEvent* e, QAbstractItemView* view, const QStyleOptionViewItem& opt, const QModelIndex& index) override;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void buttonEnter(QWidget* editor, const QPersistentModelIndex& index, const QString& text, bool open);
  BandedGrid* grid_;
  GridTableView* view_;
};

// The room a cell's text leaves to its cell's edges, left and right together.
int CellTextRoom(const QWidget* view);

// Said (after the column's caption) when a number cell refuses a typed character.
extern const char* const kNumberRefusedText;

// Lets `edit` take the text of a number only (a sign, digits, one point); a
// refused key says caption + kNumberRefusedText at the edit.
void AcceptNumbersOnly(QLineEdit* edit, const QString& caption);

}  // namespace tovrin
