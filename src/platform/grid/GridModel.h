#pragma once
// The data side of the banded grid: bands, columns built from caption tags,
// and the rows, either held by the grid itself (unbound mode: one cell store
// per column, see GridCells; cells addressed by record index and field name) or read
// from a client dataset (data-aware mode). Sorting and the filter row only
// change the view order (a list of record numbers); record indices stay put.
// Footer summaries and column sums run over the stored values, never through
// the view, so 100,000 rows stay quick.
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/data/Value.h"
#include "platform/grid/CaptionTags.h"
#include "platform/grid/GridCells.h"

namespace tovrin {

class DataSet;
enum class FieldType : uint8_t;

struct GridBand {
  QString caption;
  int width = 0;
  bool visible = true;
};

// Column Tag code: -1 never listed in the column dialog and not restored from
// a layout; otherwise 100 + 10 x printed + visible (110 created hidden but
// offered, 111 shown and printed).
struct GridColumn {
  QString fieldName;
  QString taggedCaption;
  CaptionTags tags;
  int width = 80;
  int band = 0;
  bool editable = false;
  bool visible = true;
  bool focusable = true;  // the current cell may be in it (else it stays in the column it was in)
  int tag = 111;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  // The kind the values' own type gives (money under an amount's caption:
  // Money), for a column whose tags name none; set as the rows come in.
  NumberKind valueKind = NumberKind::None;

  const QString& caption() const { return tags.caption; }
  // The tags' number kind, else the values'.
  NumberKind numberKind() const { return tags.isNumber() ? tags.number : valueKind; }
  bool isNumber() const { return numberKind() != NumberKind::None; }
  bool printed() const { return tag >= 100 && (tag / 10) % 10 == 1; }
};

// Per-row look chosen by the page (class rows, red-reversed documents).
struct GridRowStyle {
  QColor text;        // invalid = default
  QColor background;  // invalid = default
  bool bold = false;
};

// Text and colour of one row's indicator cell (the page's own numbering).
struct GridRowIndicator {
  QString text;
  QColor color;  // invalid = default
};
// record, shown position (0 = top row) and whether the row has the focus.
using GridRowIndicatorFn = std::function<GridRowIndicator(int record, int viewRow, bool focused)>;

// The numbered indicator of the pickers and information dialogs: the row
// number counted from 1, "*" behind it for a class row, " →" (class rows
// "*→") on the focused row; padded so the numbers stay in place.
QString NumberedIndicatorText(int viewRow, bool focused, bool isClass);

struct GridLoadOptions {
  bool clear = true;        // empty the rows first and fill from record 0
  int startRecord = 0;      // without clear: first record that may take data
  bool blankZeros = true;   // a numeric zero (not the text "0") of a visible column is stored empty
  // Without clear: whether a record is free to take a dataset record
  // (default: all its cells are blank). The grid first grows by the
  // dataset's record count; records run out -> rows are appended.
  std::function<bool(int record)> isFree;
};

struct GridCopyOptions {
  bool viewRowsOnly = true;    // only the rows the filter row lets through, in view order
  int blankLeadingCells = 4;   // a row whose first N cells are all blank is left out (0 = keep all)
  bool emptyNumberAsZero = true;
};

class GridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit GridModel(QObject* parent = nullptr);
  ~GridModel() override;

  // ---- structure
  void resetStructure();  // removes bands, columns and rows
  int addBand(const QString& caption, int width);
  int bandCount() const { return int(bands_.size()); }
  GridBand& band(int i) { return bands_.at(size_t(i)); }
  const GridBand& band(int i) const { return bands_.at(size_t(i)); }
  // Builds the column from its tagged caption; returns its index. The field
  // name defaults to the visible caption.
  int addColumn(const QString& taggedCaption, const QString& fieldName, bool editable, int width, int band);
  int columnCount() const { return int(columns_.size()); }
  GridColumn& column(int i) { return *columns_.at(size_t(i)); }
  const GridColumn& column(int i) const { return *columns_.at(size_t(i)); }
  int columnIndex(const QString& fieldName) const;  // ignoring case; -1 when absent
  QStringList fieldList() const;
  void setColumnVisible(int col, bool visible);  // notifies structureChanged
  void setColumnWidth(int col, int width);

  // ---- rows (record index = position in the store / dataset view)
  bool isUnbound() const { return ds_ == nullptr; }
  void setDataSet(DataSet* ds);  // nullptr = unbound mode
  DataSet* dataSet() const { return ds_; }
  void refresh();  // after the dataset changed behind the grid's back
  int recordCount() const;
  void setRecordCount(int n);  // unbound: grows with empty records or cuts; 0 empties
  void appendRecord();
  void insertRecord(int record);            // an empty record before `record` (at the end when == count)
  void deleteRecord(int record);
  void moveRecord(int from, int to);        // the record at `from` ends up at index `to`
  Value value(int record, int col) const;
  void setValue(int record, int col, const Value& v);
  // The value the last user edit (cellEdited) replaced, so a refused entry
  // can be put back.
  const Value& valueBeforeEdit() const { return beforeEdit_; }
  bool isBlank(int record, int col) const;
  QString displayText(int record, int col) const;  // as the cell shows it ("***" when masked)
  QString exportText(int record, int col) const;   // text of a text column / a masked cell

  // ---- view order
  int viewRowCount() const { return identity_ ? recordCount() : int(order_.size()); }
  int recordAt(int viewRow) const { return identity_ ? viewRow : order_.at(size_t(viewRow)); }
  int viewRowOf(int record) const;  // -1 when filtered out
  void setFilterText(int col, const QString& text);
  QString filterText(int col) const;
  void clearFilters();
  bool filterActive() const;
  void sortBy(int col, Qt::SortOrder order);
  void clearSort();
  int sortColumn() const { return sortCol_; }
  Qt::SortOrder sortOrder() const { return sortOrder_; }

  // ---- summaries
  // Footer of a column over the view rows (sum, count of non-blank cells, ...).
  Value footerValue(int col) const;
  QString footerText(int col) const;  // "" for masked cost columns
  void computeFooters() const;        // all at once; cached until data changes
  // Sum over all records of each cell read as a number (text that is no number counts 0).
  double sumColumn(int col) const;

  // ---- rights and look
  void setCostVisible(bool on);
  bool costVisible() const { return costVisible_; }
  bool isMasked(int col) const { return !costVisible_ && column(col).tags.cost; }
  void setReadOnly(bool on) { readOnly_ = on; }
  bool readOnly() const { return readOnly_; }
  void setRowStyle(std::function<GridRowStyle(int record)> f) { rowStyle_ = std::move(f); }
  // The page's own per-cell editing rule (record, field name) on top of the
  // column's editing flag; an empty function allows every editable column.
  void setCanEdit(std::function<bool(int record, const QString& fieldName)> f) { canEdit_ = std::move(f); }
  void setCurrentViewRow(int viewRow);
  int currentViewRow() const { return currentViewRow_; }
  // The page's indicator text; an empty function shows the plain focus mark.
  // Asked only for the rows on screen.
  void setRowIndicator(GridRowIndicatorFn f);
  bool hasRowIndicator() const { return bool(rowIndicator_); }
  GridRowIndicator rowIndicator(int viewRow) const;

  // ---- bulk copy
  // Copies the dataset's records (its filtered, ordered view) into the unbound
  // rows, cells matched by field name ignoring case. False when the dataset is
  // closed or empty (nothing changes then). The dataset's records are walked
  // with its cursor, which is put back on its record afterwards.
  bool loadDataSet(const DataSet& ds, const GridLoadOptions& opt = {});
  // One text field per column named by its field name, in column order.
  // Raises "无数据" when the view has no rows.
  void copyToDataSet(DataSet& out, const GridCopyOptions& opt = {}) const;

  // Suspends view notifications during bulk work (nesting allowed); a
  // structure change inside is told once, when the outermost update ends.
  void beginUpdate();
  void endUpdate();
  bool updating() const { return updating_ > 0; }

  // ---- QAbstractItemModel
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  void sort(int column, Qt::SortOrder order) override { sortBy(column, order); }

 signals:
  void structureChanged();            // columns or bands added, removed, shown or hidden
  void footersChanged();
  void cellEdited(int record, int col);  // a user edit through the view

 private:
  void rebuildOrder();
  void structureTouched();  // structureChanged now, or when the update ends
  void touchData();  // footers dirty + notify
  void mapFields();
  // A column takes the number kind of the field type its values come in.
  void takeValueKind(int col, FieldType type);
  Value storedValue(const Value& v, int col) const;
  // A date cell's text from its calendar day (own cells and dataset cells
  // alike, see CalendarText); false when the cell holds no date.
  bool dateText(int record, int col, bool dateOnly, QString* out) const;

  std::vector<GridBand> bands_;
  std::vector<std::unique_ptr<GridColumn>> columns_;
  QHash<QString, int> byName_;  // lower-case field name -> column
  std::vector<grid::GridCells> cells_;  // unbound: one store per column
  int records_ = 0;
  DataSet* ds_ = nullptr;
  std::vector<int> fieldOf_;  // data-aware: dataset field of each column (-1 none)

  bool identity_ = true;
  std::vector<int> order_;
  std::vector<int> rowOf_;  // record -> view row (-1 filtered out), when not identity
  std::vector<QString> filters_;
  int sortCol_ = -1;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;

  mutable std::vector<Value> footers_;
  mutable bool footersDirty_ = true;
  bool costVisible_ = true;
  bool readOnly_ = false;
  int currentViewRow_ = -1;
  int updating_ = 0;
  bool resetPending_ = false;
  bool structurePending_ = false;
  std::function<GridRowStyle(int)> rowStyle_;
  GridRowIndicatorFn rowIndicator_;
  std::function<bool(int, const QString&)> canEdit_;
  Value beforeEdit_;
};

}  // namespace tovrin
