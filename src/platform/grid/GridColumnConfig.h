#pragma once
// The column configuration dialog "表格列配置": the columns a user may show
// (Tag not -1) in their visual order, each with a visibility check box and its
// width, moved with "上移"/"下移". OK applies the choice to the grid.
#include <QDialog>

class QTableWidget;

namespace tovrin {

class BandedGrid;

class GridColumnConfigDialog : public QDialog {
  Q_OBJECT
 public:
  explicit GridColumnConfigDialog(BandedGrid* grid, QWidget* parent = nullptr);
  QTableWidget* table() const { return table_; }
  void moveRow(int row, int delta);  // -1 up, +1 down
  void applyToGrid();                // what OK does

 private:
  BandedGrid* grid_;
  QTableWidget* table_;
  std::vector<int> columns_;  // logical index of each row
};

// Shows the dialog modally; true when confirmed (the grid then has the new layout).
bool ShowGridColumnConfig(BandedGrid* grid, QWidget* parent = nullptr);

}  // namespace tovrin
