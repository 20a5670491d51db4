#include "platform/grid/GridColumnConfig.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/grid/BandedGrid.h"

namespace tovrin {

GridColumnConfigDialog::GridColumnConfigDialog(BandedGrid* grid, QWidget* parent) : QDialog(parent), grid_(grid) {
  setWindowTitle(QStringLiteral("表格列配置"));
  resize(420, 480);
  auto* lay = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("表格列配置"), this);
  QFont f = title->font();
  f.setBold(true);
  title->setFont(f);
  lay->addWidget(title);

  table_ = new QTableWidget(this);
  table_->setColumnCount(3);
  table_->setHorizontalHeaderLabels({QStringLiteral("显示"), QStringLiteral("列名称"), QStringLiteral("宽度")});
  table_->verticalHeader()->hide();
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  table_->setColumnWidth(0, 50);
  table_->setColumnWidth(2, 80);

  for (int c : grid->visualOrder()) {
    const GridColumn& col = grid->column(c);
    if (col.tag == -1) continue;
    const int r = table_->rowCount();
    table_->insertRow(r);
    auto* check = new QTableWidgetItem;
    check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    check->setCheckState(col.visible ? Qt::Checked : Qt::Unchecked);
    table_->setItem(r, 0, check);
    auto* cap = new QTableWidgetItem(col.caption());
    cap->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    table_->setItem(r, 1, cap);
    auto* spin = new QSpinBox(table_);
    spin->setRange(10, 2000);
    spin->setValue(std::max(10, col.width));
    table_->setCellWidget(r, 2, spin);
    columns_.push_back(c);
  }
  lay->addWidget(table_, 1);

  auto* buttons = new QHBoxLayout;
  auto* up = new QPushButton(QStringLiteral("上移"), this);
  auto* down = new QPushButton(QStringLiteral("下移"), this);
  auto* ok = new QPushButton(QStringLiteral("确定(&O)"), this);
  auto* cancel = new QPushButton(QStringLiteral("退出(&C)"), this);
  buttons->addWidget(up);
  buttons->addWidget(down);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  lay->addLayout(buttons);
  connect(up, &QPushButton::clicked, this, [this] { moveRow(table_->currentRow(), -1); });
  connect(down, &QPushButton::clicked, this, [this] { moveRow(table_->currentRow(), 1); });
  connect(ok, &QPushButton::clicked, this, [this] {
    applyToGrid();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void GridColumnConfigDialog::moveRow(int row, int delta) {
  const int to = row + delta;
  if (row < 0 || to < 0 || row >= table_->rowCount() || to >= table_->rowCount()) return;
  // swap the two rows' contents
  const Qt::CheckState a = table_->item(row, 0)->checkState(), b = table_->item(to, 0)->checkState();
  table_->item(row, 0)->setCheckState(b);
  table_->item(to, 0)->setCheckState(a);
  const QString ca = table_->item(row, 1)->text(), cb = table_->item(to, 1)->text();
  table_->item(row, 1)->setText(cb);
  table_->item(to, 1)->setText(ca);
  auto* sa = qobject_cast<QSpinBox*>(table_->cellWidget(row, 2));
  auto* sb = qobject_cast<QSpinBox*>(table_->cellWidget(to, 2));
  const int wa = sa->value();
  sa->setValue(sb->value());
  sb->setValue(wa);
  std::swap(columns_[size_t(row)], columns_[size_t(to)]);
  table_->setCurrentCell(to, 1);
}

void GridColumnConfigDialog::applyToGrid() {
  // the listed columns take the listed order in the places they held; the
  // unlisted ones keep their places
  std::vector<int> order = grid_->visualOrder();
  std::vector<size_t> places;
  for (size_t i = 0; i < order.size(); ++i)
    if (std::find(columns_.begin(), columns_.end(), order[i]) != columns_.end()) places.push_back(i);
  for (size_t k = 0; k < places.size() && k < columns_.size(); ++k) order[places[k]] = columns_[k];
  grid_->beginUpdate();
  for (int r = 0; r < table_->rowCount(); ++r) {
    const int c = columns_[size_t(r)];
    grid_->column(c).width = qobject_cast<QSpinBox*>(table_->cellWidget(r, 2))->value();
    grid_->setColumnVisible(c, table_->item(r, 0)->checkState() == Qt::Checked);
  }
  grid_->endUpdate();
  grid_->setVisualOrder(order);
  emit grid_->layoutChanged();
}

bool ShowGridColumnConfig(BandedGrid* grid, QWidget* parent) {
  if (!grid) return false;
  GridColumnConfigDialog dlg(grid, parent ? parent : grid->window());
  return dlg.exec() == QDialog::Accepted;
}

}  // namespace tovrin
