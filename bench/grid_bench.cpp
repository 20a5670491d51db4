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

// ---------------------------------------------------------------------------
// Opening a document form: a new purchase receipt built, laid out and shown
// (its header, the line grid of all its columns with the layout saved by the
// form before it, and the panels) against the in-process stand-in of the
// demonstration set. Goal: <= 50 ms.
#include <QApplication>
#include <QElapsedTimer>

#include "appserver/InProcessServer.h"
#include "appserver/ServerCore.h"
#include "client/bills/purchase/fuBillJHD.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "platform/grid/GridParts.h"

namespace tovrin {
namespace {

struct FormSession {
  QTemporaryDir dir;
  std::shared_ptr<server::ServerCore> core;
  bool ok = false;
  FormSession() {
    server::ServerSettings s;
    s.pwhashOpsLimit = 1;
    s.pwhashMemLimit = 8192;
    core = std::make_shared<server::ServerCore>(dir.path(), s);
    QString error;
    if (!core->createProfile(QStringLiteral("forms"), QStringLiteral("单据窗口"), true, &error)) return;
    auto c = core;
    SetServerFactory([c](const QString&) { return std::make_shared<server::InProcessServer>(c); });
    TLoginInput in;
    in.ServerAddress = kEmbeddedServer;
    in.Profile = QStringLiteral("forms");
    in.UserId = QStringLiteral("1");
    in.UserName = QStringLiteral("1");
    in.LoginDate = QDate::currentDate();
    ok = TSysLogin::Login(in);
  }
};

void BM_OpenDocumentForm(benchmark::State& state) {
  static FormSession session;
  if (!session.ok) return state.SkipWithError("login to the stand-in failed");
  int columns = 0, editors = 0;
  {  // the first form loads the caches every later form shares
    TfrmBillJHD warm;
    warm.BillId = 0;
    warm.SetModuleCode(QStringLiteral("2004"));
    warm.show();
    QApplication::processEvents();
    warm.SaveGridLayout();  // as closing it does: the later forms read a saved layout
  }
  for (auto _ : state) {
    auto f = std::make_unique<TfrmBillJHD>();
    f->BillId = 0;
    f->SetModuleCode(QStringLiteral("2004"));
    f->resize(1280, 760);
    f->show();
    QApplication::processEvents();
    for (BandedGrid* g : f->findChildren<BandedGrid*>()) {
      columns += g->columnCount();
      editors += g->header()->filterEditsMade();
    }
    state.PauseTiming();
    f.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["grid_columns"] = double(columns) / double(state.iterations());
  state.counters["filter_editors"] = double(editors) / double(state.iterations());
}
BENCHMARK(BM_OpenDocumentForm)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace tovrin

// ---------------------------------------------------------------------------
// An unbound grid of 100,000 rows with 4 date columns (and id, code, name,
// quantity, price, amount) loaded from a dataset and drawn, against the same
// cells put into a QStandardItemModel shown in a QTableView; both warmed up
// first, then timed alike, with TZ unset as on most desktops. Goal: <= 300 ms
// and faster than the peer (ratio < 1).
#include <QStandardItemModel>
#include <QTableView>
#include <cstdlib>
#include <ctime>

namespace tovrin {
namespace {

const DataSet& datedSource() {
  static std::unique_ptr<DataSet> ds = [] {
    auto d = std::make_unique<DataSet>();
    d->addFieldDef(QStringLiteral("id"), FieldType::Integer);
    d->addFieldDef(QStringLiteral("code"), FieldType::String, 20);
    d->addFieldDef(QStringLiteral("name"), FieldType::String, 40);
    for (int i = 0; i < 4; ++i) d->addFieldDef(QStringLiteral("d%1").arg(i), FieldType::Date);
    d->addFieldDef(QStringLiteral("qty"), FieldType::Float);
    d->addFieldDef(QStringLiteral("price"), FieldType::Money);
    d->addFieldDef(QStringLiteral("total"), FieldType::Money);
    d->createDataSet();
    const QDate start(2024, 1, 1);
    for (int r = 0; r < kRows; ++r)
      d->appendRecord({r + 1, QStringLiteral("DJ%1").arg(r, 6, 10, QLatin1Char('0')), QStringLiteral("商品%1").arg(r % 5000),
                       start.addDays(r % 700), start.addDays(r % 500 + 3), start.addDays(r % 300 + 30), start.addDays(r % 90),
                       double(r % 97) + 0.5, Money::fromRaw(12345 + r % 1000), Money::fromRaw((12345 + r % 1000) * (r % 97))});
    return d;
  }();
  return *ds;
}

void buildDated(BandedGrid& g) {
  g.addColumn(QStringLiteral("[]编号"), QStringLiteral("id"), false, 60, 0);
  g.addColumn(QStringLiteral("[]单号"), QStringLiteral("code"), false, 90, 0);
  g.addColumn(QStringLiteral("[]名称"), QStringLiteral("name"), false, 120, 0);
  for (int i = 0; i < 4; ++i) g.addColumn(QStringLiteral("[%DATA%]日期%1").arg(i), QStringLiteral("d%1").arg(i), false, 90, 0);
  g.addColumn(QStringLiteral("[%NUM%SUM%Q%]数量"), QStringLiteral("qty"), false, 80, 0);
  g.addColumn(QStringLiteral("[%NUM%P%]单价"), QStringLiteral("price"), false, 80, 0);
  g.addColumn(QStringLiteral("[%NUM%SUM%M%]金额"), QStringLiteral("total"), false, 90, 0);
}

// The peer: every cell an item (dates as dates), rows appended to a fresh
// model that the view then shows.
std::unique_ptr<QStandardItemModel> fillPeer(const DataSet& ds) {
  auto m = std::make_unique<QStandardItemModel>(0, ds.fieldCount());
  for (int r = 0; r < ds.recordCount(); ++r) {
    QList<QStandardItem*> row;
    row.reserve(ds.fieldCount());
    for (int f = 0; f < ds.fieldCount(); ++f) {
      const Value v = ds.cell(r, f);
      auto* item = new QStandardItem;
      if (v.kind() == Value::Kind::DateTime) item->setData(v.toDateTime().date(), Qt::DisplayRole);
      else item->setData(v.toString(), Qt::DisplayRole);
      row.append(item);
    }
    m->appendRow(row);
  }
  return m;
}

void BM_UnboundGridDates(benchmark::State& state) {
  const QByteArray savedTz = qgetenv("TZ");
  const bool hadTz = qEnvironmentVariableIsSet("TZ");
  qunsetenv("TZ");
  tzset();
  const DataSet& ds = datedSource();
  BandedGrid g;
  buildDated(g);
  g.resize(1200, 800);
  g.show();
  std::unique_ptr<QStandardItemModel> peer;
  QTableView view;
  view.resize(1200, 800);
  view.show();
  auto loadGrid = [&] {
    g.loadDataSet(ds);
    g.tableView()->viewport()->repaint();
  };
  std::unique_ptr<QStandardItemModel> former;
  auto loadPeer = [&] {
    std::unique_ptr<QStandardItemModel> fresh = fillPeer(ds);
    view.setModel(fresh.get());
    view.viewport()->repaint();
    former = std::move(peer);  // dropped outside the timing
    peer = std::move(fresh);
  };
  loadGrid();  // warm
  loadPeer();
  former.reset();
  std::vector<double> grid, other;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    loadGrid();
    grid.push_back(double(t.nsecsElapsed()) / 1e6);
    t.restart();
    loadPeer();
    other.push_back(double(t.nsecsElapsed()) / 1e6);
    former.reset();
  }
  std::sort(grid.begin(), grid.end());
  std::sort(other.begin(), other.end());
  const double a = grid[grid.size() / 2], b = other[other.size() / 2];
  state.counters["grid_ms"] = a;
  state.counters["peer_ms"] = b;
  state.counters["ratio"] = a / b;  // goal < 1, and grid_ms <= 300
  if (hadTz) qputenv("TZ", savedTz);
  tzset();
}
BENCHMARK(BM_UnboundGridDates)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same 100,000 rows with 4 date columns, TZ unset: a grid bound to the
// dataset against the unbound grid holding them, each shown, sorted by a
// date column and filtered by a date text (every row's date written once
// per step). Goal: the bound grid as cheap as the unbound one (ratio ~1).
void BM_BoundGridDates(benchmark::State& state) {
  const QByteArray savedTz = qgetenv("TZ");
  const bool hadTz = qEnvironmentVariableIsSet("TZ");
  qunsetenv("TZ");
  tzset();
  DataSet ds;
  ds.copyFrom(datedSource());
  BandedGrid bound, unbound;
  for (BandedGrid* g : {&bound, &unbound}) {
    buildDated(*g);
    g->resize(1200, 800);
    g->show();
  }
  bound.setDataAware(&ds);
  unbound.loadDataSet(ds);
  const int dateColumn = bound.columnIndex(QStringLiteral("d1"));
  auto work = [&](BandedGrid& g) {
    QElapsedTimer t;
    t.start();
    g.sortByColumn(dateColumn, Qt::DescendingOrder);
    g.tableView()->viewport()->repaint();
    g.model()->setFilterText(dateColumn, QStringLiteral("-01-"));
    g.tableView()->viewport()->repaint();
    g.model()->setFilterText(dateColumn, QString());
    g.model()->clearSort();
    g.tableView()->viewport()->repaint();
    return double(t.nsecsElapsed()) / 1e6;
  };
  work(bound);  // warm
  work(unbound);
  std::vector<double> a, b;
  for (auto _ : state) {
    a.push_back(work(bound));
    b.push_back(work(unbound));
  }
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  state.counters["bound_ms"] = a[a.size() / 2];
  state.counters["unbound_ms"] = b[b.size() / 2];
  state.counters["ratio"] = a[a.size() / 2] / b[b.size() / 2];
  if (hadTz) qputenv("TZ", savedTz);
  tzset();
}
BENCHMARK(BM_BoundGridDates)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tovrin

// A saved grid layout of N columns read back (the text parsed, every
// column's settings looked up, the whole applied to a grid of N columns):
// the time per column stays the same from 500 to 4,000 columns when the
// loading is linear (compare the two runs' per-column figures).
#include "platform/grid/GridLayout.h"

namespace tovrin {
namespace {

void BM_GridLayoutLoad(benchmark::State& state) {
  const int n = int(state.range(0));
  BandedGrid g;
  for (int c = 0; c < n; ++c) g.addColumn(QStringLiteral("列%1").arg(c), QStringLiteral("f%1").arg(c), false, 80, 0);
  const QString text = GridLayoutText(g);
  for (auto _ : state) benchmark::DoNotOptimize(ApplyGridLayoutText(g, text));
  state.counters["us_per_column"] =
      benchmark::Counter(double(n) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["text_kb"] = double(text.toUtf8().size()) / 1024.0;
}
BENCHMARK(BM_GridLayoutLoad)->Arg(500)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace tovrin
