// Datasets into the grid of a page (with the cached names of goods,
// partners, warehouses, departments and employees) and the grid back into
// a data packet for saving.
#include "client/common/pages/fuXAbstract.h"

#include "client/common/core/LocalCache.h"
#include "client/common/pages/GridZeros.h"
#include "client/common/dialogs/MessageBox.h"
#include "common/Error.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin {

bool TfrmXAbstract::LoadDatasetToGrid(DataSet& dataset, bool clear) {
  const int start = clear ? 0 : std::max(0, GetFocusedRow());
  return loadRows(dataset, clear, start, false);
}

bool TfrmXAbstract::FillGridFromDataset(DataSet& dataset, bool clear) { return loadRows(dataset, clear, 0, true); }

bool TfrmXAbstract::loadRows(DataSet& ds, bool clear, int startRow, bool nameMissing) {
  if (!ds.active() || ds.recordCount() == 0) return false;
  BandedGrid* g = CurrentGrid();
  GridModel* m = g->model();
  const int n = ds.recordCount();
  const int focused = clear ? -1 : (m->recordCount() > 0 ? g->focusedRow() : -1);

  // the records each dataset row goes to: the same walk the grid makes
  std::vector<int> targets;
  targets.reserve(size_t(n));
  GridLoadOptions opt;
  opt.clear = clear;
  opt.blankZeros = !ZerosShown(this);
  if (clear) {
    for (int i = 0; i < n; ++i) targets.push_back(i);
  } else {
    const int goodsCol = GoodsIdColumn(*m);
    const int old = m->recordCount();
    opt.startRecord = startRow;
    opt.isFree = [m, goodsCol, old](int record) { return record >= old || IsFreeGridRow(*m, record, goodsCol); };
    int r = std::max(0, startRow);
    for (int i = 0; i < n; ++i) {
      while (r < old && !IsFreeGridRow(*m, r, goodsCol)) ++r;
      targets.push_back(r++);
    }
  }

  const bool progress = n > 100;
  if (progress) ShowProgress(kReceivingText, 0, n);
  bool ok = false;
  try {
    g->beginUpdate();
    ok = g->loadDataSet(ds, opt);
    if (ok) fillCached(g, ds, targets, nameMissing);
    g->endUpdate();
  } catch (...) {
    g->endUpdate();
    if (progress) HideProgress();
    throw;
  }
  if (progress) {
    StepProgress(n);
    HideProgress();
  }
  if (focused >= 0) g->setFocusedRow(focused);
  return ok;
}

void TfrmXAbstract::fillCached(BandedGrid* grid, DataSet& ds, const std::vector<int>& records, bool nameMissing) {
  GridModel* m = grid->model();
  struct Kind {
    const char* prefix;
    const char* idField;
    const char* nameField;  // written when the id is not cached
    const QString* missingName;
    int which;  // 0 goods, 1 partners, 2 warehouses, 3 departments, 4 employees
  };
  const Kind kinds[] = {
      {"sp_", "sp_id", nullptr, nullptr, 0},
      {"dw_", "dw_id", "dw_dwqm", &kOtherPartnerName, 1},
      {"ck_", "ck_id", nullptr, nullptr, 2},
      {"bm_", "bm_id", "bm_bmqm", &kOtherDepartmentName, 3},
      {"zy_", "zy_id", "zy_zyqm", &kOtherEmployeeName, 4},
  };
  for (const Kind& k : kinds) {
    const int idField = ds.fieldIndex(QString::fromLatin1(k.idField));
    if (idField < 0) continue;
    const QString prefix = QString::fromLatin1(k.prefix);
    std::vector<int> cols;  // grid columns the cached record fills (those the dataset lacks)
    for (int c = 0; c < m->columnCount(); ++c) {
      const QString& f = m->column(c).fieldName;
      if (f.startsWith(prefix, Qt::CaseInsensitive) && f.compare(QString::fromLatin1(k.idField), Qt::CaseInsensitive) &&
          ds.fieldIndex(f) < 0)
        cols.push_back(c);
    }
    const int nameCol = nameMissing && k.nameField ? m->columnIndex(QString::fromLatin1(k.nameField)) : -1;
    if (cols.empty() && nameCol < 0) continue;

    DataSet* cache = nullptr;
    try {
      switch (k.which) {
        case 0: cache = &RefreshGoodsCache(); break;
        case 1: cache = &RefreshPartnerCache(); break;
        case 2: cache = &GetWarehouseList(); break;
        case 3: cache = &GetDepartmentList(); break;
        default: cache = &GetEmployeeList(); break;
      }
    } catch (const Error&) {
      continue;  // no cache to name the rows from
    }
    const int cacheId = cache->fieldIndex(QString::fromLatin1(k.idField));
    if (!cache->active() || cacheId < 0) continue;
    QHash<qint64, int> rowOf;
    for (int r = cache->recordCount() - 1; r >= 0; --r) rowOf.insert(cache->cell(r, cacheId).toInt(), r);
    std::vector<std::pair<int, int>> map;  // (grid column, cache field)
    for (int c : cols) {
      const int f = cache->fieldIndex(m->column(c).fieldName);
      if (f >= 0) map.emplace_back(c, f);
    }
    for (size_t i = 0; i < records.size() && int(i) < ds.recordCount(); ++i) {
      const int record = records[i];
      if (record < 0 || record >= m->recordCount()) continue;
      auto it = rowOf.constFind(ds.cell(int(i), idField).toInt());
      if (it != rowOf.constEnd()) {
        for (const auto& [c, f] : map) m->setValue(record, c, cache->cell(it.value(), f));
      } else if (nameCol >= 0 && m->isBlank(record, nameCol)) {
        m->setValue(record, nameCol, *k.missingName);
      }
    }
  }
}

// ================================================================ grid data

QByteArray TfrmXAbstract::gridData(int index) {
  DataSet out;
  (index == 1 ? dbX2() : grids_[0])->copyToDataSet(out);
  return out.toPacket();
}

QByteArray TfrmXAbstract::GetGridData() const { return const_cast<TfrmXAbstract*>(this)->gridData(current_); }
QByteArray TfrmXAbstract::GetUpperGridData() { return gridData(0); }
QByteArray TfrmXAbstract::GetLowerGridData() { return gridData(1); }

}  // namespace tovrin
