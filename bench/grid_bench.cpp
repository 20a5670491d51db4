// The banded grid on 100,000 rows x 30 columns: loading a dataset into the
// unbound view (<= 300 ms), the footer summaries (<= 20 ms), sorting by a
// column (<= 200 ms) and the .xlsx export with its progress (<= 5 s).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridExport.h"

namespace tovrin {
namespace {

constexpr int kRows = 100000;

// 10 text, 10 quantity and 10 money fields.
const DataSet& source() {
  static std::unique_ptr<DataSet> ds = [] {
    auto d = std::make_unique<DataSet>();
    for (int i = 0; i < 10; ++i) d->addFieldDef(QStringLiteral("t%1").arg(i), FieldType::String, 30);
    for (int i = 0; i < 10; ++i) d->addFieldDef(QStringLiteral("q%1").arg(i), FieldType::Float);
    for (int i = 0; i < 10; ++i) d->addFieldDef(QStringLiteral("m%1").arg(i), FieldType::Float);
    d->createDataSet();
    std::vector<Value> row(30);
    uint32_t seed = 12345;
    for (int r = 0; r < kRows; ++r) {
      for (int i = 0; i < 10; ++i) {
        seed = seed * 1103515245u + 12345u;
        row[size_t(i)] = Value(QStringLiteral("商品%1-%2").arg(seed % 5000).arg(i));
        row[size_t(10 + i)] = Value(double((seed >> 8) % 1000) / 4.0);
        row[size_t(20 + i)] = Value(double((seed >> 4) % 100000) / 100.0);
      }
      d->appendRecord(row);
    }
    return d;
  }();
  return *ds;
}

void buildColumns(BandedGrid& g) {
  g.addBand(QStringLiteral("商品信息"), 500, true);
  g.addBand(QStringLiteral("其他信息"), 800);
  for (int i = 0; i < 10; ++i) g.addColumn(QStringLiteral("[]名称%1").arg(i), QStringLiteral("t%1").arg(i), false, 100, 0);
  for (int i = 0; i < 10; ++i)
    g.addColumn(QStringLiteral("[%NUM%SUM%Q%]数量%1").arg(i), QStringLiteral("q%1").arg(i), true, 80, 1);
  for (int i = 0; i < 10; ++i)
    g.addColumn(QStringLiteral("[%NUM%SUM%M%]金额%1").arg(i), QStringLiteral("m%1").arg(i), true, 90, 1);
}

// Kept for the whole run (a widget must not outlive the application object,
// so it is never destroyed).
BandedGrid& loadedGrid() {
  static BandedGrid* g = [] {
    auto* grid = new BandedGrid;
    buildColumns(*grid);
    grid->loadDataSet(source());
    return grid;
  }();
  return *g;
}

void BM_GridLoadDataSet(benchmark::State& state) {
  const DataSet& ds = source();
  BandedGrid g;
  buildColumns(g);
  for (auto _ : state) {
    g.loadDataSet(ds);
    benchmark::DoNotOptimize(g.rowCount());
  }
  state.counters["rows"] = g.rowCount();
}
BENCHMARK(BM_GridLoadDataSet)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GridFooterSums(benchmark::State& state) {
  BandedGrid& g = loadedGrid();
  for (auto _ : state) {
    g.model()->computeFooters();  // all 20 sum footers
    benchmark::DoNotOptimize(g.model()->footerValue(10));
  }
}
BENCHMARK(BM_GridFooterSums)->Unit(benchmark::kMillisecond);

// A report page's data-aware grid over the same records.
void BM_GridDataAwareFooters(benchmark::State& state) {
  static BandedGrid* g = [] {
    auto* grid = new BandedGrid;
    buildColumns(*grid);
    grid->setDataAware(const_cast<DataSet*>(&source()));
    return grid;
  }();
  for (auto _ : state) {
    g->model()->computeFooters();
    benchmark::DoNotOptimize(g->model()->footerValue(10));
  }
}
BENCHMARK(BM_GridDataAwareFooters)->Unit(benchmark::kMillisecond);

void BM_GridSortNumber(benchmark::State& state) {
  BandedGrid& g = loadedGrid();
  bool desc = false;
  for (auto _ : state) {
    g.sortByColumn(12, desc ? Qt::DescendingOrder : Qt::AscendingOrder);
    desc = !desc;
  }
  g.model()->clearSort();
}
BENCHMARK(BM_GridSortNumber)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GridSortText(benchmark::State& state) {
  BandedGrid& g = loadedGrid();
  bool desc = false;
  for (auto _ : state) {
    g.sortByColumn(3, desc ? Qt::DescendingOrder : Qt::AscendingOrder);
    desc = !desc;
  }
  g.model()->clearSort();
}
BENCHMARK(BM_GridSortText)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GridExportXlsx(benchmark::State& state) {
  BandedGrid& g = loadedGrid();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("grid.xlsx"));
  int calls = 0, last = 0;
  xlsx::Options o;
  o.progress = [&](int done, int) {
    ++calls;
    last = done;
    return true;
  };
  o.progressStep = 5000;
  for (auto _ : state) ExportGridToXlsx(g, path, o);
  state.counters["progress_calls"] = calls;
  state.counters["last_progress"] = last;
  state.counters["MB"] = double(QFile(path).size()) / 1e6;
}
BENCHMARK(BM_GridExportXlsx)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace tovrin
