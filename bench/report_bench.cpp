// The report pages' two speed goals, as ratios to the goal (below 1 meets it):
// - a statistics page shows a packet of 100,000 rows (the dataset loaded from
//   the packet and copied into the grid) within 300 ms;
// - the stand-in answers a goods statistics request over 1,000,000 posted
//   document lines (10,000 goods in 50 classes) within 1 s.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <memory>

#include "appserver/InProcessServer.h"
#include "appserver/ServerCore.h"
#include "appserver/SqlUtil.h"
#include "client/queries/TfrmQReport.h"
#include "platform/data/DataSet.h"

namespace {

using namespace tovrin;

constexpr double kShowGoalMs = 300;
constexpr double kAnswerGoalMs = 1000;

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

void BM_Report_GoodsStatistics1MLines(benchmark::State& state) {
  QTemporaryDir dir;
  auto core = std::make_shared<server::ServerCore>(dir.path());
  QString e;
  if (!core->createProfile(QStringLiteral("bench"), QStringLiteral("报表"), false, &e)) {
    state.SkipWithError(e.toStdString().c_str());
    return;
  }
  server::ProfileInfo info;
  core->findProfile(QStringLiteral("bench"), &info);
  sqlite3* db = server::OpenDatabase(core->profilePath(info), false, &e);
  // 50 classes of 200 goods; 100,000 posted documents of 10 lines over a year
  const char* fill =
      "BEGIN;"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
      "INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, sonnum, leveal) "
      "SELECT i, printf('%02d', i), '类' || i, '类' || i, 0, '0,', 200, 1 FROM n;"
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 9999) "
      "INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, sonnum, leveal) "
      "SELECT 1000 + i, printf('SP%05d', i), '商品' || i, '商品' || i, 1 + i % 50, '0,' || (1 + i % 50) || ',', 0, 2 FROM n;"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
      "INSERT INTO djindex(id, code, date, djType, dj_state, wldw_id, IntoStock_id, OutStock_id) "
      "SELECT i, 'JH' || i, date('2026-01-01', '+' || (i % 360) || ' days'), CASE WHEN i % 10 = 0 THEN 6 ELSE 5 END, 2, "
      "1 + i % 20, 1, 1 FROM n;"
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999) "
      "INSERT INTO djList(id, rowno, goodsid, qty, Price, Total, discounttotal, taxTotalSum, costtotal, IntoStock_id, "
      "dj_state) SELECT 1 + i / 10, i % 10, 1000 + (i * 7919) % 10000, 1 + i % 9, 3.5, 3.5 * (1 + i % 9), "
      "3.5 * (1 + i % 9), 3.955 * (1 + i % 9), 3.5 * (1 + i % 9), 1, 2 FROM n;"
      "COMMIT;";
  if (!db || !server::Exec(db, QString::fromUtf8(fill), &e)) {
    state.SkipWithError(e.toStdString().c_str());
    if (db) sqlite3_close(db);
    return;
  }
  sqlite3_close(db);
  server::InProcessServer srv(core);
  server::AppServerApi api(srv);
  api.initDataBase(QStringLiteral("bench"));
  api.login(QStringLiteral("UserId=1\r\nPassword="));
  const QString params = QStringLiteral(
      "QueryType=SPJHTJ\r\nfilter=;qty=0\r\nwldwStr=;czy_id=1;id=0;issub=1;Other=1\r\nzyStr=;czy_id=1;id=0;issub=1;"
      "Other=1\r\nckStr=;czy_id=1;id=0;issub=1;Other=1\r\nbmStr=;czy_id=1;id=0;issub=1;Other=1\r\nkmStr=;czy_id=1\r\n"
      "GoodsStr=;czy_id=1;par_id=0\r\ndjStr= (5,6,7,37,46,59,0) \r\nBeginDate=2026-01-01\r\nEndDate=2026-12-31");
  double ms = 0;
  int rows = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    server::Reply r = api.execProcQuery(QStringLiteral("PX_Get_SPJHTJ"), params);
    ms = double(t.nsecsElapsed()) / 1e6;
    if (!r.ok()) {
      state.SkipWithError(r.error.toStdString().c_str());
      return;
    }
    DataSet ds;
    ds.loadFromPacket(r.packet);
    rows = ds.recordCount();
  }
  state.counters["class_rows"] = rows;
  state.counters["ms"] = ms;
  state.counters["goal_ratio"] = ms / kAnswerGoalMs;
}
BENCHMARK(BM_Report_GoodsStatistics1MLines)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
