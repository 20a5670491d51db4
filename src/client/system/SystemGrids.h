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

}  // namespace tovrin::sysadmin
