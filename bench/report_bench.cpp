// The report pages' two speed goals, as ratios to the goal (below 1 meets it):
// - a statistics page shows a packet of 100,000 rows (the dataset loaded from
//   the packet and copied into the grid) within 300 ms;
// - the stand-in answers a goods statistics request over 1,000,000 posted
//   document lines (10,000 goods in 50 classes) within 400 ms and over
//   10,000,000 lines within 3 s, of everything or of one warehouse, partner,
//   employee or department, each beside a plain GROUP BY of the same sums in
//   the same run, whose figures it must equal; a range inside one month
//   within twice that plain query's time.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QDate>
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

// A filter of the statistics on one member of another dimension: the
// request's key, and the same as a condition of the plain query over the
// line l and its header a.
struct MemberFilter {
  const char* key;  // e.g. "ckStr"
  qint64 id;
  const char* plain;
};
const MemberFilter kWarehouse1{"ckStr", 1,
                               "(CASE WHEN l.IntoStock_id > 0 THEN l.IntoStock_id WHEN a.IntoStock_id > 0 THEN a.IntoStock_id "
                               "ELSE a.OutStock_id END) = 1"};
const MemberFilter kPartner3{"wldwStr", 3, "a.wldw_id = 3"};
const MemberFilter kEmployee2{"zyStr", 2, "a.jsr_id = 2"};
const MemberFilter kDepartment1{"bmStr", 1, "a.dep_id = 1"};

QString StatsRequest(const QString& begin, const QString& end, const MemberFilter* only = nullptr) {
  QString scopes;
  for (const char* key : {"wldwStr", "zyStr", "ckStr", "bmStr"})
    scopes += QStringLiteral("%1=;czy_id=1;id=%2;issub=1;Other=1\r\n")
                  .arg(QLatin1String(key))
                  .arg(only && qstrcmp(only->key, key) == 0 ? only->id : 0);
  return QStringLiteral(
             "QueryType=SPJHTJ\r\nfilter=;qty=0\r\n%3kmStr=;czy_id=1\r\nGoodsStr=;czy_id=1;par_id=0\r\n"
             "djStr= (5,6,7,37,46,59,0) \r\nBeginDate=%1\r\nEndDate=%2")
      .arg(begin, end, scopes);
}

// Class id -> (quantity, amount after discount) in ten-thousandths.
using ClassSums = std::map<qint64, std::pair<qint64, qint64>>;

// The hand-written peer: one GROUP BY of the same signed sums per class.
ClassSums PlainGroupBy(sqlite3* db, const QString& begin, const QString& end, const MemberFilter* only) {
  server::Statement st(db, QStringLiteral(
                               "SELECT g.par_id, sum(s * l.qty), sum(s * l.discounttotal) FROM (SELECT l.goodsid, l.qty, "
                               "l.discounttotal, CASE a.djType WHEN 5 THEN 1 WHEN 6 THEN -1 ELSE 0 END AS s FROM djList AS l "
                               "JOIN djindex AS a ON a.id = l.id WHERE a.dj_state = 2 AND a.djType IN (5, 6) AND a.date >= ?1 "
                               "AND a.date < ?2%1) AS l JOIN basegoods AS g ON g.id = l.goodsid GROUP BY g.par_id")
                               .arg(only ? QStringLiteral(" AND ") + QLatin1String(only->plain) : QString()));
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

// 商品进货统计 over the fixture, the first level (a row per class), of
// everything or of one member of another dimension: the engine's answer
// against the plain GROUP BY in the same run, whose figures it must equal;
// and the engine with the sums suspended (every line read). The goal is
// goalMs, or (goalMs 0) twice the plain query's time.
void GoodsStatistics(benchmark::State& state, qint64 docs, int goods, int days, const char* firstDay, const QString& begin,
                     const QString& end, double goalMs, const MemberFilter* only = nullptr) {
  StatsFixture f(docs, goods, days, firstDay);
  if (!f.srv) return state.SkipWithError(f.error.toStdString().c_str());
  link::AppServerApi api(*f.srv);
  const QString params = StatsRequest(begin, end, only);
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
    const ClassSums plain = PlainGroupBy(db, begin, end, only);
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
  state.counters["goal_ratio"] = goalMs > 0 ? ms / goalMs : ms / (2 * peerMs);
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

// The two fixtures, for the rows below: the whole range and its goal.
struct StatsSet {
  qint64 docs;
  int goods, days;
  const char* firstDay;
  const char* lastDay;
  double goalMs;
};
const StatsSet k1M{100000, 10000, 360, "2026-01-01", "2026-12-31", 400};
const StatsSet k10M{1000000, 20000, 1825, "2022-01-01", "2026-12-31", 3000};

// The whole range of a fixture, of one warehouse (two thirds of the lines),
// partner (a twentieth), employee (an eighth) or department (a quarter).
const MemberFilter* const kFilters[] = {&kWarehouse1, &kPartner3, &kEmployee2, &kDepartment1};
void OneMember(benchmark::State& state, const StatsSet& set) {
  GoodsStatistics(state, set.docs, set.goods, set.days, set.firstDay, QLatin1String(set.firstDay), QLatin1String(set.lastDay),
                  set.goalMs, kFilters[state.range(0)]);
  state.SetLabel(kFilters[state.range(0)]->key);
}
void BM_Report_GoodsStatistics1MLinesOneMember(benchmark::State& state) { OneMember(state, k1M); }
BENCHMARK(BM_Report_GoodsStatistics1MLinesOneMember)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
void BM_Report_GoodsStatistics10MLinesOneMember(benchmark::State& state) { OneMember(state, k10M); }
BENCHMARK(BM_Report_GoodsStatistics10MLinesOneMember)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A range inside the third month of a fixture (a day, half a month): at most
// twice the plain query.
void InsideOneMonth(benchmark::State& state, const StatsSet& set) {
  const QDate day = QDate::fromString(QLatin1String(set.firstDay), Qt::ISODate).addMonths(2).addDays(4);
  GoodsStatistics(state, set.docs, set.goods, set.days, set.firstDay, day.toString(Qt::ISODate),
                  day.addDays(state.range(0) ? 15 : 0).toString(Qt::ISODate), 0);
}
void BM_Report_GoodsStatistics1MLinesInsideOneMonth(benchmark::State& state) { InsideOneMonth(state, k1M); }
BENCHMARK(BM_Report_GoodsStatistics1MLinesInsideOneMonth)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
void BM_Report_GoodsStatistics10MLinesInsideOneMonth(benchmark::State& state) { InsideOneMonth(state, k10M); }
BENCHMARK(BM_Report_GoodsStatistics10MLinesInsideOneMonth)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
