#include "client/system/SystemGrids.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableWidget>

#include "common/IniFile.h"
#include "platform/grid/GridLayout.h"

namespace tovrin::sysadmin {

QTableWidget* NumberedGrid(QWidget* parent, const QString& name, const std::vector<std::pair<QString, int>>& columns) {
  auto* g = new QTableWidget(0, int(columns.size()), parent);
  g->setObjectName(name);
  QStringList captions;
  for (const auto& c : columns) captions << c.first;
  g->setHorizontalHeaderLabels(captions);
  for (int i = 0; i < int(columns.size()); ++i) g->setColumnWidth(i, columns[size_t(i)].second);
  g->verticalHeader()->setDefaultSectionSize(22);
  g->verticalHeader()->setFixedWidth(40);
  g->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  g->horizontalHeader()->setFixedHeight(24);
  g->horizontalHeader()->setSectionsMovable(false);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setTabKeyNavigation(false);
  return g;
}

void PointAtCurrentRow(QTableWidget* grid) {
  auto mark = [grid] {
    const int current = grid->currentRow();
    for (int r = 0; r < grid->rowCount(); ++r) {
      auto* item = grid->verticalHeaderItem(r);
      if (!item) {
        item = new QTableWidgetItem;
        grid->setVerticalHeaderItem(r, item);
      }
      item->setText(QString::number(r + 1) + (r == current ? QStringLiteral("→") : QStringLiteral("  ")));
      item->setForeground(QColor(0, 0, 128));
    }
  };
  QObject::connect(grid, &QTableWidget::currentCellChanged, grid, mark);
  QObject::connect(grid->model(), &QAbstractItemModel::rowsInserted, grid, mark);
  QObject::connect(grid->model(), &QAbstractItemModel::rowsRemoved, grid, mark);
  mark();
}

namespace {
const QString kLayoutSection = QStringLiteral("Table");
}  // namespace

void LoadTableLayout(QTableWidget* grid, const QString& key) {
  const QStringList widths = IniFile(GridLayoutFile(key)).readString(kLayoutSection, QStringLiteral("Widths")).split(u',');
  if (widths.size() != grid->columnCount()) return;
  for (int c = 0; c < grid->columnCount(); ++c) {
    bool ok = false;
    const int w = widths[c].toInt(&ok);
    if (ok && w > 0) grid->setColumnWidth(c, w);
  }
}

void SaveTableLayout(const QTableWidget* grid, const QString& key) {
  QStringList widths;
  for (int c = 0; c < grid->columnCount(); ++c) widths << QString::number(grid->columnWidth(c));
  IniFile(GridLayoutFile(key)).writeString(kLayoutSection, QStringLiteral("Widths"), widths.join(u','));
}

}  // namespace tovrin::sysadmin
