// The report pages' two speed goals, as ratios to the goal (below 1 meets it):
// - a statistics page shows a packet of 100,000 rows (the dataset loaded from
//   the packet and copied into the grid) within 300 ms;
// - the stand-in answers a goods statistics request over 1,000,000 posted
//   document lines (10,000 goods in 50 classes) within 400 ms and over
//   10,000,000 lines within 3 s, each beside a plain GROUP BY of the same
//   sums in the same run, whose figures it must equal.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <memory>

#include "appserver/InProcessServer.h"
#include "appserver/ServerCore.h"
#include "appserver/SqlUtil.h"
#include "appserver/schema/LineSums.h"
#include "client/queries/TfrmQReport.h"
#include "StatsFixture.h"
#include "platform/data/DataSet.h"

namespace {

using namespace tovrin;
using bench::StatsFixture;

constexpr double kShowGoalMs = 300;

// A statistics packet as the stand-in sends it: key columns, goods fields, figures.
QByteArray StatsPacket(int rows) {
  DataSet ds;
  for (const char* f : {"sonnum", "id", "par_id"}) ds.addFieldDef(QLatin1String(f), FieldType::Integer);
  for (const char* f : {"par_jl", "sp_spbh", "sp_spqm", "sp_gg"}) ds.addFieldDef(QLatin1String(f), FieldType::String, 40);
  ds.addFieldDef(QStringLiteral("sp_id"), FieldType::Integer);
  for (const char* f : {"Qty", "price", "discounttotal", "Taxtotal", "TaxPrice", "taxTotalSum", "costPrice", "costtotal"})
    ds.addFieldDef(QLatin1String(f), FieldType::Float);
  ds.createDataSet();
  for (int i = 0; i < rows; ++i) {
    const double q = 1 + i % 97, p = 2.5 + i % 13;
    ds.appendRecord({Value(int64_t(0)), Value(int64_t(1000 + i)), Value(int64_t(1 + i % 50)),
                     Value(QStringLiteral("0,%1,").arg(1 + i % 50)), Value(QStringLiteral("SP%1").arg(i)),
                     Value(QStringLiteral("商品%1").arg(i)), Value(QStringLiteral("500ml")), Value(int64_t(1000 + i)),
                     Value(q), Value(p), Value(q * p), Value(q * p * 0.13), Value(p * 1.13), Value(q * p * 1.13),
                     Value(p * 0.8), Value(q * p * 0.8)});
  }
  return ds.toPacket();
}

void BM_Report_Show100kRows(benchmark::State& state) {
  const QByteArray packet = StatsPacket(100000);
  queries::TfrmQReport page(queries::PurchaseGoodsStats());
  double ms = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    page.cdsx().loadFromPacket(packet);
    page.LoadDatasetToGrid(page.cdsx(), true);
    ms = double(t.nsecsElapsed()) / 1e6;
    benchmark::DoNotOptimize(page.RowCount());
  }
  state.counters["rows"] = page.RowCount();
  state.counters["ms"] = ms;
  state.counters["goal_ratio"] = ms / kShowGoalMs;
}
BENCHMARK(BM_Report_Show100kRows)->Unit(benchmark::kMillisecond)->Iterations(3);

QString StatsRequest(const QString& begin, const QString& end) {
  return QStringLiteral(
             "QueryType=SPJHTJ\r\nfilter=;qty=0\r\nwldwStr=;czy_id=1;id=0;issub=1;Other=1\r\nzyStr=;czy_id=1;id=0;issub=1;"
             "Other=1\r\nckStr=;czy_id=1;id=0;issub=1;Other=1\r\nbmStr=;czy_id=1;id=0;issub=1;Other=1\r\nkmStr=;czy_id=1\r\n"
             "GoodsStr=;czy_id=1;par_id=0\r\ndjStr= (5,6,7,37,46,59,0) \r\nBeginDate=%1\r\nEndDate=%2")
      .arg(begin, end);
}

// Class id -> (quantity, amount after discount) in ten-thousandths.
using ClassSums = std::map<qint64, std::pair<qint64, qint64>>;

// The hand-written peer: one GROUP BY of the same signed sums per class.
ClassSums PlainGroupBy(sqlite3* db, const QString& begin, const QString& end) {
  server::Statement st(db, QStringLiteral(
                               "SELECT g.par_id, sum(s * l.qty), sum(s * l.discounttotal) FROM (SELECT l.goodsid, l.qty, "
                               "l.discounttotal, CASE a.djType WHEN 5 THEN 1 WHEN 6 THEN -1 ELSE 0 END AS s FROM djList AS l "
                               "JOIN djindex AS a ON a.id = l.id WHERE a.dj_state = 2 AND a.djType IN (5, 6) AND a.date >= ?1 "
                               "AND a.date < ?2) AS l JOIN basegoods AS g ON g.id = l.goodsid GROUP BY g.par_id"));
  st.bind(1, begin).bind(2, end + u'~');
  ClassSums out;
  while (st.step())
    out[st.integer(0)] = {std::llround(st.real(1) * 10000.0), std::llround(st.real(2) * 10000.0)};
  return out;
}

ClassSums EngineSums(const QByteArray& packet) {
  DataSet ds;
  ds.loadFromPacket(packet);
  ClassSums out;
  for (ds.first(); !ds.eof(); ds.next())
    out[ds.fieldByName(QStringLiteral("id")).asInteger()] = {
        std::llround(ds.fieldByName(QStringLiteral("Qty")).asFloat() * 10000.0),
        std::llround(ds.fieldByName(QStringLiteral("discounttotal")).asFloat() * 10000.0)};
  return out;
}

// 商品进货统计 over the fixture, the first level (a row per class): the
// engine's answer against the plain GROUP BY in the same run, whose figures
// it must equal; and the engine with the sums suspended (every line read).
void GoodsStatistics(benchmark::State& state, qint64 docs, int goods, int days, const char* firstDay, const QString& begin,
                     const QString& end, double goalMs) {
  StatsFixture f(docs, goods, days, firstDay);
  if (!f.srv) return state.SkipWithError(f.error.toStdString().c_str());
  link::AppServerApi api(*f.srv);
  const QString params = StatsRequest(begin, end);
  QString e;
  sqlite3* db = server::OpenDatabase(f.path, false, &e);
  std::vector<double> engine;
  double peerMs = 0, linesMs = 0;
  int rows = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    link::Reply r = api.execProcQuery(QStringLiteral("PX_Get_SPJHTJ"), params);
    engine.push_back(double(t.nsecsElapsed()) / 1e6);
    if (!r.ok()) {
      sqlite3_close(db);
      return state.SkipWithError(r.error.toStdString().c_str());
    }
    if (engine.size() > 1) continue;
    // once per run: the peer, the check of the figures and the lines alone
    t.restart();
    const ClassSums plain = PlainGroupBy(db, begin, end);
    peerMs = double(t.nsecsElapsed()) / 1e6;
    const ClassSums answered = EngineSums(r.packet);
    rows = int(answered.size());
    if (answered != plain) {
      sqlite3_close(db);
      return state.SkipWithError("the statistics differ from the plain GROUP BY");
    }
    server::Exec(db, QStringLiteral("UPDATE djLineSumState SET suspended = 1"), &e);
    t.restart();
    link::Reply lines = api.execProcQuery(QStringLiteral("PX_Get_SPJHTJ"), params);
    linesMs = double(t.nsecsElapsed()) / 1e6;
    server::Exec(db, QStringLiteral("UPDATE djLineSumState SET suspended = 0"), &e);
    if (lines.packet != r.packet) {
      sqlite3_close(db);
      return state.SkipWithError("the answer from the lines differs from the answer from the sums");
    }
  }
  sqlite3_close(db);
  std::sort(engine.begin(), engine.end());
  const double ms = engine[engine.size() / 2];
  state.counters["class_rows"] = rows;
  state.counters["ms"] = ms;
  state.counters["peer_groupby_ms"] = peerMs;
  state.counters["lines_only_ms"] = linesMs;
  state.counters["peer_ratio"] = ms / peerMs;
  state.counters["goal_ratio"] = ms / goalMs;
  if (f.buildMs > 0) state.counters["fixture_build_s"] = f.buildMs / 1000;
}

// 1,000,000 lines, 10,000 goods, one year; the whole year and a range with
// partial months at both ends.
void BM_Report_GoodsStatistics1MLines(benchmark::State& state) {
  GoodsStatistics(state, 100000, 10000, 360, "2026-01-01", QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"), 400);
}
BENCHMARK(BM_Report_GoodsStatistics1MLines)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Report_GoodsStatistics1MLinesPartialMonths(benchmark::State& state) {
  GoodsStatistics(state, 100000, 10000, 360, "2026-01-01", QStringLiteral("2026-01-16"), QStringLiteral("2026-11-15"), 400);
}
BENCHMARK(BM_Report_GoodsStatistics1MLinesPartialMonths)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// 10,000,000 lines over five years of 20,000 goods (the fixture is built
// by the benchmark: a few minutes; run it by name when needed).
void BM_Report_GoodsStatistics10MLines(benchmark::State& state) {
  GoodsStatistics(state, 1000000, 20000, 1825, "2022-01-01", QStringLiteral("2022-01-01"), QStringLiteral("2026-12-31"), 3000);
}
BENCHMARK(BM_Report_GoodsStatistics10MLines)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
