#pragma once
// The small grids of the administration dialogs: captions and widths,
// rows 22 px, header 24 px, a 40 px row-number column, whole-row selection
// and Tab leaving the grid (Space ticks a check box cell).
#include <QString>
#include <utility>
#include <vector>

class QTableWidget;
class QWidget;

namespace tovrin::sysadmin {

QTableWidget* NumberedGrid(QWidget* parent, const QString& name, const std::vector<std::pair<QString, int>>& columns);

// The row numbers of the grid's row-number column, in navy, followed by
// "→" on the current row and by two blanks on the others, kept as the
// current row and the rows change.
void PointAtCurrentRow(QTableWidget* grid);

// The column widths saved under a key (the grid layout file of the key).
void LoadTableLayout(QTableWidget* grid, const QString& key);
void SaveTableLayout(const QTableWidget* grid, const QString& key);

}  // namespace tovrin::sysadmin
