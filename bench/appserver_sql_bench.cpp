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
