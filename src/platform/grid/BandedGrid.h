#pragma once
// The banded grid widget of every grid page: bands above the columns, a
// frozen first column (the leading visible columns, count adjustable), a row
// indicator, a footer with the summaries the caption tags ask for, a filter
// row, sorting by header click, column moving and sizing, check-box, button
// and date editors. Two modes: data-aware (shows a client dataset) and
// unbound (the grid holds the cells; see GridModel).
//
// Rows are addressed by record index: sorting and the filter row change only
// what is shown, not the index a page writes to.
#include <QColor>
#include <QTableView>
#include <QWidget>
#include <functional>

#include "platform/data/Value.h"
#include "platform/grid/GridModel.h"

class QKeyEvent;

namespace tovrin {

class BandedHeaderView;
class GridFooter;
class GridDelegate;
class DataSet;
struct GridSkin;

class BandedGrid : public QWidget {
  Q_OBJECT
 public:
  enum class Mode { DataAware = 0, Unbound = 1 };

  explicit BandedGrid(QWidget* parent = nullptr);
  ~BandedGrid() override;

  GridModel* model() const { return model_; }
  QTableView* tableView() const { return view_; }
  QTableView* frozenView() const { return frozen_; }
  BandedHeaderView* header() const { return header_; }

  // ---- mode
  // Data-aware shows `ds` (kept by the caller) and moves its cursor to the
  // focused row; unbound drops any dataset.
  void setDataAware(DataSet* ds);
  void setUnbound();
  Mode mode() const { return model_->isUnbound() ? Mode::Unbound : Mode::DataAware; }
  void refresh();  // data-aware: the dataset was reloaded

  // ---- structure
  // Adds a band; reset first removes all bands, columns and rows. Returns its index.
  int addBand(const QString& caption, int width, bool reset = false);
  // Adds a column from a tagged caption; width 0 hides it for good. Returns its index.
  int addColumn(const QString& taggedCaption, const QString& fieldName, bool editable, int width, int band);
  GridColumn& column(int index) { return model_->column(index); }
  int columnCount() const { return model_->columnCount(); }
  int columnIndex(const QString& fieldName) const { return model_->columnIndex(fieldName); }
  QStringList fieldList() const { return model_->fieldList(); }
  QString columnFieldName(int index) const;
  QString columnCaption(const QString& fieldName) const;  // "" when absent
  bool hasColumn(const QString& fieldName) const { return columnIndex(fieldName) >= 0; }
  bool isColumnVisible(const QString& fieldName) const;
  void setColumnVisible(int index, bool visible);
  void setColumnWidth(int index, int width);
  int columnWidth(int index) const;
  // Widens or narrows a column to its widest shown value, caption and
  // footer (a double click on the column's right divider), as a user's resize.
  void fitColumnToValues(int index);
  // Visual order of the columns (logical indices, left to right, hidden ones included).
  std::vector<int> visualOrder() const;
  void setVisualOrder(const std::vector<int>& order);
  void setBandsShown(bool on);
  bool bandsShown() const;
  void setFrozenCount(int n);  // leading visible columns kept in place (default 1)
  int frozenCount() const { return frozenCount_; }
  // Keeps the leading visible columns of the first band in place instead
  // (the fixed first band of the document and picker grids).
  void setFirstBandFrozen(bool on);
  bool firstBandFrozen() const { return firstBandFrozen_; }

  // ---- rows and cells (record index)
  int rowCount() const { return model_->recordCount(); }
  void setRowCount(int n);
  // Unbound rows: insert an empty one, delete one, move one (the focus follows a moved row).
  void insertRow(int row) { model_->insertRecord(row); }
  void deleteRow(int row) { model_->deleteRecord(row); }
  void moveRow(int from, int to);
  // Cell by field name (ignoring case) and record index; an empty cell of a
  // number column reads 0, of a text column "". Raises
  // "第" + row + "/" + count + "行索引越界 " + field for a bad row and
  // "第" + column + "/" + column count + "列索引越界 " + field for a field that is no column.
  Value cellValue(const QString& fieldName, int row) const;
  // Same checks; does not fire cellEdited; write errors of a valid cell are swallowed.
  void setCellValue(const QString& fieldName, int row, const Value& v);
  // Focused record: -1 when empty; row 0 is focused when none is.
  int focusedRow();
  void setFocusedRow(int row);  // ignored outside the view
  // Up, Down, PageUp and PageDown typed elsewhere (a find box above the list)
  // move the focused row, the keys staying where they are; false for any
  // other key.
  bool moveFocusedRowByKey(QKeyEvent* e);
  // Multi-selection of whole rows (off: one row, the focused one). The
  // selected records in the order they were selected; selectRows replaces
  // the selection (records outside the view are skipped) and focuses the first.
  void setMultiSelect(bool on);
  bool multiSelect() const;
  std::vector<int> selectedRows() const;
  void selectRows(const std::vector<int>& records);
  // Focuses the column in the focused row and starts editing (never column 0).
  void focusColumn(const QString& fieldName);
  // Writes what an open cell editor holds into its cell and closes it (the
  // page's tools call it, so a value typed without Enter is saved too).
  void commitEdit();
  // Enter on a row of a grid that is not in line entry: what a double click
  // on the focused cell does (cellDoubleClicked). False, doing nothing,
  // while a cell editor is open, the grid is empty or nothing listens.
  bool activateFocusedRow();
  // The focused cell's rectangle in global coordinates (the grid's own
  // when nothing is focused): where a popup opened by keys appears.
  QRect focusedCellGlobalRect() const;
  // Sum over all records of the cells read as numbers (0 for text that is no number).
  double sumColumn(const QString& fieldName) const;
  QString footerText(const QString& fieldName) const;

  // ---- view
  void setFilterRowVisible(bool on);
  bool filterRowVisible() const;
  // Enter (and Enter ending an edit) moves to the next visible, editable cell.
  void setEnterMovesToNextCell(bool on);
  bool enterMovesToNextCell() const;
  // Tab on a line with nothing typed, past its last editable cell, goes on
  // to the next control instead of staying (forms with two line grids).
  void setTabLeavesBlankRow(bool on);
  void setFooterVisible(bool on);
  bool footerVisible() const;
  void sortByColumn(int index, Qt::SortOrder order) { model_->sortBy(index, order); }
  // Whether a header click sorts (off where the row order carries a grouping).
  void setHeaderSorting(bool on) { headerSorting_ = on; }
  bool headerSorting() const { return headerSorting_; }
  // Whether a column's header can be dragged to another place (the column
  // dialog and saved layouts still order the columns).
  void setColumnMoving(bool on);
  bool columnMoving() const;
  void setCostVisible(bool on) { model_->setCostVisible(on); }  // false masks "Cost" columns
  void setReadOnly(bool on) { model_->setReadOnly(on); }
  void setRowStyle(std::function<GridRowStyle(int record)> f) { model_->setRowStyle(std::move(f)); }
  // The row indicator's text and colour per row (the rows on screen only);
  // an empty function brings back the plain focus mark.
  void setRowIndicator(GridRowIndicatorFn f) { model_->setRowIndicator(std::move(f)); }
  // The numbered indicator (NumberedIndicatorText) in `color`; `isClass`
  // (record -> bool) marks class rows with "*".
  void setNumberedRowIndicator(std::function<bool(int record)> isClass = {}, const QColor& color = QColor(0, 0, 128));
  GridRowIndicator rowIndicator(int viewRow) const { return model_->rowIndicator(viewRow); }
  void setIndicatorWidth(int width);
  int indicatorWidth() const;
  // Shown in the empty grid ("库存中没有批次"); "" shows nothing.
  void setEmptyText(const QString& text);
  QString emptyText() const;
  void beginUpdate() { model_->beginUpdate(); }
  void endUpdate();
  void applySkin(const GridSkin& skin);

  // ---- data
  bool loadDataSet(const DataSet& ds, const GridLoadOptions& opt = {});
  void copyToDataSet(DataSet& out, const GridCopyOptions& opt = {}) const { model_->copyToDataSet(out, opt); }

  // Geometry used by the footer: x of a column's left edge in this widget's
  // coordinates and whether it lies in the frozen part.
  bool columnRect(int logical, int* x, int* width, bool* frozen) const;
  int scrollLeft() const;   // x where the scrolling part begins
  int scrollRight() const;  // x where it ends

 signals:
  // The button of a "SET" cell editor (buttonIndex 0), or Enter in that
  // editor (buttonIndex -1); editorText is what the editor holds.
  void cellButtonClicked(int row, const QString& fieldName, int buttonIndex, const QString& editorText);
  void cellEdited(int row, const QString& fieldName);  // user edits only
  void cellDoubleClicked(int row, const QString& fieldName);
  // A double click inside an open cell editor (the cell's own double click
  // opens the editor and is cellDoubleClicked).
  void cellEditorDoubleClicked(int row, const QString& fieldName);
  void focusedRowChanged(int row);
  void layoutChanged();  // columns moved, sized, shown or hidden by the user

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  friend class GridDelegate;
  void syncStructure();
  void updateFrozen();
  void checkRow(const QString& fieldName, int row) const;
  int checkColumn(const QString& fieldName) const;

  GridModel* model_;
  QTableView* view_;
  QTableView* frozen_;
  BandedHeaderView* header_;
  BandedHeaderView* frozenHeader_;
  GridFooter* footer_;
  GridDelegate* delegate_;
  int frozenCount_ = 1;
  bool firstBandFrozen_ = false;
  std::vector<int> order_;  // visual order of the columns (logical indices)
  bool syncing_ = false;
  bool headerSorting_ = true;
};

}  // namespace tovrin
