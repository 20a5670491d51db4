// Server functions on a large account set: fnGetStockQty over 1,000,000
// stock rows (target: well under 1 ms a call).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>
#include <random>

#include "appserver/schema/Schema.h"

namespace {

sqlite3* largeStockSet() {
  static sqlite3* db = [] {
    sqlite3* d = nullptr;
    sqlite3_open(":memory:", &d);
    QString err;
    tovrin::server::schema::Migrate(d, &err);
    tovrin::server::schema::RegisterServerFunctions(d);
    sqlite3_exec(d, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(d, "INSERT INTO baseGoodsStock(goodsid, stockid, goodspc, Qty, Total) VALUES(?, ?, ?, ?, ?)", -1,
                       &ins, nullptr);
    // 100,000 goods x 5 warehouses x 2 batches
    for (int g = 1; g <= 100000; ++g)
      for (int w = 1; w <= 5; ++w)
        for (int b = 0; b < 2; ++b) {
          sqlite3_bind_int(ins, 1, g);
          sqlite3_bind_int(ins, 2, w);
          sqlite3_bind_int(ins, 3, b);
          sqlite3_bind_double(ins, 4, (g + w + b) % 50);
          sqlite3_bind_double(ins, 5, ((g + w + b) % 50) * 2.5);
          sqlite3_step(ins);
          sqlite3_reset(ins);
        }
    sqlite3_finalize(ins);
    sqlite3_exec(d, "COMMIT", nullptr, nullptr, nullptr);
    return d;
  }();
  return db;
}

void BM_fnGetStockQty(benchmark::State& state) {
  sqlite3* db = largeStockSet();
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT fnGetStockQty(?, ?, 0)", -1, &st, nullptr);
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> goods(1, 100000), warehouse(0, 5);
  for (auto _ : state) {
    sqlite3_bind_int(st, 1, goods(rng));
    sqlite3_bind_int(st, 2, warehouse(rng));
    sqlite3_step(st);
    benchmark::DoNotOptimize(sqlite3_column_double(st, 0));
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
}
BENCHMARK(BM_fnGetStockQty)->Unit(benchmark::kMicrosecond);

}  // namespace

// ---------------------------------------------------------------------------
// The result path: SELECT of 100,000 document lines x 30 columns through the
// in-process server (query and packet; then the client's decode into its
// dataset) against a plain SQLite read of the same rows (stepping and reading
// every column). Goal: ratio_with_decode <= 1.3.
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <vector>

#include "appserver/InProcessServer.h"
#include "appserver/ServerCore.h"
#include "appserver/SqlUtil.h"
#include "common/Error.h"
#include "platform/data/DataSet.h"

namespace {

using namespace tovrin;
using namespace tovrin::server;

constexpr int kWideRows = 100000;
const char kWideSelect[] =
    "SELECT orderid, id, itype, rowno, goodsid, code, fullname, IntoStock_id, costprice, costtotal, ph, outdate, "
    "yxqdate, unitid, unitName, rate, qty, BaseQty, Price, Total, tax, taxprice, taxTotalSum, discount, "
    "discountprice, discounttotal, comment, barcode, dj_state, s_id FROM djList";

struct WideSet {
  QTemporaryDir dir;
  std::shared_ptr<ServerCore> core;
  std::unique_ptr<InProcessServer> server;
  sqlite3* plain = nullptr;
  QString error;

  WideSet() {
    ServerSettings s;
    s.pwhashOpsLimit = 1;
    s.pwhashMemLimit = 8192;
    core = std::make_shared<ServerCore>(dir.path(), s);
    if (!core->createProfile(QStringLiteral("wide"), QStringLiteral("结果集"), false, &error)) return;
    ProfileInfo p;
    core->findProfile(QStringLiteral("wide"), &p);
    plain = OpenDatabase(core->profilePath(p), false, &error);
    if (!plain) return;
    try {
      Transaction tr(plain);
      Statement l(plain, QStringLiteral(
                             "INSERT INTO djList(id, itype, rowno, goodsid, code, fullname, IntoStock_id, costprice, costtotal, "
                             "ph, outdate, yxqdate, unitid, unitName, rate, qty, BaseQty, Price, Total, tax, taxprice, "
                             "taxTotalSum, discount, discountprice, discounttotal, comment, barcode, dj_state, s_id) "
                             "VALUES(?1, 0, ?2, ?3, ?4, ?5, 1, 5.25, ?6, ?7, '2026-01-05', '2027-01-05', ?3, '箱', 12, ?8, ?9, "
                             "?10, ?11, 13, ?12, ?13, 1, ?10, ?11, ?14, ?15, 2, 0)"));
      for (int r = 1; r <= kWideRows; ++r) {
        const int g = r % 3000 + 1;
        const double qty = r % 50 + 1, price = 4.5 + (r % 200) * 0.25;
        l.reset();
        l.bind(1, Value(int64_t(r / 200 + 1))).bind(2, Value(int64_t(r % 200 + 1))).bind(3, Value(int64_t(g)));
        l.bind(4, QStringLiteral("SP%1").arg(g, 5, 10, QLatin1Char('0'))).bind(5, QStringLiteral("商品名称%1号矿泉水").arg(g));
        l.bind(6, Value(qty * 5.25)).bind(7, QStringLiteral("PH%1").arg(r % 97));
        l.bind(8, Value(qty)).bind(9, Value(qty * 12)).bind(10, Value(price)).bind(11, Value(qty * price));
        l.bind(12, Value(price * 1.13)).bind(13, Value(qty * price * 1.13));
        l.bind(14, r % 5 ? QString() : QStringLiteral("备注%1").arg(r)).bind(15, QStringLiteral("69%1").arg(g, 11, 10, QLatin1Char('0')));
        l.step();
      }
      tr.commit();
    } catch (const Error& e) {
      error = e.message();
      return;
    }
    server = std::make_unique<InProcessServer>(core);
    AppServerApi api(*server);
    Reply r = api.initDataBase(QStringLiteral("wide"));
    if (r.ok()) r = api.login(QStringLiteral("UserId=1\r\nPassword="));
    if (!r.ok()) error = r.error;
  }
};

WideSet& Wide() {
  static WideSet s;
  return s;
}

// Steps the statement to its end, touching every value as a reader would.
size_t PlainRead(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, kWideSelect, -1, &st, nullptr);
  size_t sink = 0;
  const int n = sqlite3_column_count(st);
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int c = 0; c < n; ++c) {
      switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER: sink += size_t(sqlite3_column_int64(st, c)); break;
        case SQLITE_FLOAT: sink += size_t(sqlite3_column_double(st, c)); break;
        case SQLITE_TEXT:
          sink += size_t(sqlite3_column_bytes(st, c)) + size_t(sqlite3_column_text(st, c)[0]);
          break;
        default: break;
      }
    }
  }
  sqlite3_finalize(st);
  return sink;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_ResultPath_Select100kx30(benchmark::State& state) {
  WideSet& s = Wide();
  if (!s.error.isEmpty()) return state.SkipWithError(s.error.toStdString().c_str());
  AppServerApi api(*s.server);
  std::vector<double> plain, server, decode;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    benchmark::DoNotOptimize(PlainRead(s.plain));
    plain.push_back(double(t.nsecsElapsed()) / 1e6);
    t.restart();
    Reply r = api.execQuery(QString::fromLatin1(kWideSelect));
    server.push_back(double(t.nsecsElapsed()) / 1e6);
    if (!r.ok()) return state.SkipWithError(r.error.toStdString().c_str());
    t.restart();
    DataSet ds;
    ds.loadFromPacket(r.packet);
    decode.push_back(double(t.nsecsElapsed()) / 1e6);
    if (ds.recordCount() != kWideRows || ds.fieldCount() != 30) return state.SkipWithError("wrong result shape");
  }
  const double p = Median(plain), q = Median(server), d = Median(decode);
  state.counters["plain_ms"] = p;
  state.counters["server_ms"] = q;
  state.counters["decode_ms"] = d;
  state.counters["ratio"] = q / p;  // the server's answer against the plain read
  state.counters["ratio_with_decode"] = (q + d) / p;  // goal <= 1.3
}
BENCHMARK(BM_ResultPath_Select100kx30)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace
