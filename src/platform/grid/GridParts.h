#pragma once
// Inner parts of the banded grid: the header that draws band captions over
// the column captions and holds the filter row, the footer strip with the
// summaries, and the cell delegate (check box, date and button editors).
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>
#include <vector>

namespace tovrin {

class BandedGrid;
class GridModel;

// The table of the grid: Enter may move on to the next editable cell.
class GridTableView : public QTableView {
  Q_OBJECT
 public:
  explicit GridTableView(QWidget* parent) : QTableView(parent) {}
  bool enterMovesToNextCell = false;
  // The next visible, editable cell after `from` in the shown column order,
  // wrapping to the next row; invalid when there is none.
  QModelIndex nextEditable(const QModelIndex& from) const;
  // Text written across the top of `emptyArea` (default: this view's own
  // viewport) while the view shows no rows; the frozen part paints its share.
  QString emptyText;
  QWidget* emptyArea = nullptr;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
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
  QLineEdit* filterEdit(int logical) const;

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

class GridDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit GridDelegate(BandedGrid* grid);
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& opt, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override;
  bool editorEvent(QEvent* e, QAbstractItemModel* model, const QStyleOptionViewItem& opt,
                   const QModelIndex& index) override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& opt, const QModelIndex& index) const override;

 private:
  BandedGrid* grid_;
};

}  // namespace tovrin
