#include "client/system/SystemGrids.h"

#include <QHeaderView>
#include <QTableWidget>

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

}  // namespace tovrin::sysadmin
