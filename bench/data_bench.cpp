// Client dataset figures on a generated packet of 100,000 records x 30
// fields (ids, codes, Chinese names, quantities, prices, amounts, dates):
// decode+load against filling a QStandardItemModel with the same cells,
// ordering by text and by number, a filter, a sum and the memory held.
// The last benchmark prints every figure with its limit.
#include <QStandardItemModel>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "platform/data/DataSet.h"

using namespace tovrin;

namespace {

constexpr int kRecords = 100000;

struct Figures {
  double loadMs = 0, encodeMs = 0, modelMs = 0, sortTextMs = 0, sortNumberMs = 0, filterMs = 0, sumMs = 0;
  int filterCount = 0;
  size_t datasetBytes = 0, heapBytes = 0, rawUtf8 = 0, rawUtf16 = 0, packetBytes = 0;
};
Figures g;

const QString kHan = QStringLiteral(
    "苹果香蕉橙子葡萄西瓜草莓大米面粉食用油酱油香醋白糖茶叶牛奶饼干矿泉水洗衣粉牙膏毛巾电池灯泡插座电线螺丝"
    "锤子钳子剪刀胶带纸巾手套口罩雨伞水杯饭盒筷子勺子碗盘锅铲菜刀砧板拖把扫帚垃圾袋衣架鞋油");
const QString kCities = QStringLiteral("北京上海广州深圳杭州南京成都武汉西安重庆天津苏州长沙郑州青岛");

QString han(std::mt19937& rng, int minLen, int maxLen) {
  int n = std::uniform_int_distribution<int>(minLen, maxLen)(rng);
  QString s;
  for (int i = 0; i < n; ++i) s += kHan[std::uniform_int_distribution<int>(0, int(kHan.size()) - 1)(rng)];
  return s;
}

// Builds the dataset once and keeps its packet.
const QByteArray& packet() {
  static QByteArray bytes = [] {
    std::mt19937 rng(20260101);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    DataSet ds;
    ds.addFieldDef("id", FieldType::Integer);
    ds.addFieldDef("bill_id", FieldType::Integer);
    ds.addFieldDef("goodsid", FieldType::Integer);
    ds.addFieldDef("code", FieldType::String, 20);
    ds.addFieldDef("goodsname", FieldType::String, 60);
    ds.addFieldDef("model", FieldType::String, 30);
    ds.addFieldDef("unit", FieldType::String, 8);
    ds.addFieldDef("barcode", FieldType::String, 20);
    ds.addFieldDef("qty", FieldType::Integer);
    ds.addFieldDef("price", FieldType::Money);
    ds.addFieldDef("total", FieldType::Money);
    ds.addFieldDef("discount", FieldType::Float);
    ds.addFieldDef("disprice", FieldType::Money);
    ds.addFieldDef("distotal", FieldType::Money);
    ds.addFieldDef("taxrate", FieldType::Float);
    ds.addFieldDef("tax", FieldType::Money);
    ds.addFieldDef("taxtotal", FieldType::Money);
    ds.addFieldDef("cost", FieldType::Money);
    ds.addFieldDef("billdate", FieldType::Date);
    ds.addFieldDef("makedate", FieldType::Date);
    ds.addFieldDef("validdate", FieldType::Date);
    ds.addFieldDef("posttime", FieldType::DateTime);
    ds.addFieldDef("stockid", FieldType::Integer);
    ds.addFieldDef("stockname", FieldType::String, 40);
    ds.addFieldDef("wldwname", FieldType::String, 60);
    ds.addFieldDef("batch", FieldType::String, 20);
    ds.addFieldDef("zyname", FieldType::String, 20);
    ds.addFieldDef("isgift", FieldType::Boolean);
    ds.addFieldDef("state", FieldType::Integer);
    ds.addFieldDef("memo", FieldType::Memo);
    ds.createDataSet();
    const QDate base(2025, 1, 1);
    for (int i = 0; i < kRecords; ++i) {
      int qty = pick(0, 100);
      Money price = Money::fromRaw(int64_t(pick(100, 5000000)));
      Money total = price * Money::fromRaw(int64_t(qty) * 10000);
      double discount = pick(0, 1) ? 1.0 : pick(80, 99) / 100.0;
      Money disprice = Money::fromDouble(price.toDouble() * discount);
      Money distotal = disprice * Money::fromRaw(int64_t(qty) * 10000);
      double rate = pick(0, 2) == 0 ? 0.0 : (pick(0, 1) ? 13.0 : 17.0);
      Money tax = Money::fromDouble(distotal.toDouble() * rate / 100.0);
      QDate day = base.addDays(pick(0, 364));
      std::vector<Value> row = {
          int64_t(i + 1),
          int64_t(pick(1, 20000)),
          int64_t(pick(1, 50000)),
          QStringLiteral("%1%2").arg(QChar(u'A' + pick(0, 25))).arg(pick(0, 99999), 5, 10, QLatin1Char('0')),
          han(rng, 2, 8),
          pick(0, 2) ? Value(QStringLiteral("%1*%2").arg(pick(1, 500)).arg(pick(1, 48))) : Value(""),
          kHan.mid(pick(0, int(kHan.size()) - 1), 1),
          QStringLiteral("69%1%2").arg(pick(0, 999999), 6, 10, QLatin1Char('0')).arg(pick(0, 99999), 5, 10, QLatin1Char('0')),
          int64_t(qty),
          price,
          total,
          discount,
          disprice,
          distotal,
          rate,
          tax,
          distotal + tax,
          Money::fromDouble(price.toDouble() * 0.8),
          QDateTime(day, QTime(0, 0)),
          pick(0, 3) ? Value(QDateTime(day.addDays(-pick(0, 300)), QTime(0, 0))) : Value(),
          pick(0, 3) ? Value(QDateTime(day.addDays(pick(100, 900)), QTime(0, 0))) : Value(),
          QDateTime(day, QTime(pick(8, 20), pick(0, 59), pick(0, 59))),
          int64_t(pick(1, 30)),
          kCities.mid(pick(0, int(kCities.size()) / 2 - 1) * 2, 2) + QStringLiteral("仓库"),
          kCities.mid(pick(0, int(kCities.size()) / 2 - 1) * 2, 2) + han(rng, 2, 6) + QStringLiteral("有限公司"),
          pick(0, 1) ? Value(QStringLiteral("B%1").arg(pick(0, 999999))) : Value(""),
          han(rng, 2, 3),
          pick(0, 9) == 0,
          int64_t(pick(0, 2)),
          pick(0, 4) == 0 ? Value(han(rng, 4, 20)) : Value(),
      };
      ds.appendRecord(row);
    }
    // raw cell texts, as the grid would show them
    for (int r = 0; r < ds.recordCount(); ++r)
      for (int f = 0; f < ds.fieldCount(); ++f) {
        QString t = ds.cellText(r, f);
        g.rawUtf16 += size_t(t.size()) * 2;
        g.rawUtf8 += size_t(t.toUtf8().size());
      }
    QByteArray p = ds.toPacket();
    g.packetBytes = size_t(p.size());
    return p;
  }();
  return bytes;
}

template <class F>
double timeMs(F&& f) {
  auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void keepMin(double& slot, double v) { slot = (slot == 0 || v < slot) ? v : slot; }

void DataSet_DecodeLoad(benchmark::State& state) {
  const QByteArray& p = packet();
  for (auto _ : state) {
    DataSet ds;
    keepMin(g.loadMs, timeMs([&] { ds.loadFromPacket(p); }));
    benchmark::DoNotOptimize(ds.recordCount());
  }
  // memory held by one loaded dataset
  size_t before = mallinfo2().uordblks;
  auto ds = std::make_unique<DataSet>();
  ds->loadFromPacket(p);
  g.heapBytes = mallinfo2().uordblks - before;
  g.datasetBytes = ds->memoryBytes();
  state.counters["records"] = ds->recordCount();
}
BENCHMARK(DataSet_DecodeLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

void DataSet_Encode(benchmark::State& state) {
  DataSet ds;
  ds.loadFromPacket(packet());
  for (auto _ : state) {
    QByteArray out;
    keepMin(g.encodeMs, timeMs([&] { out = ds.toPacket(); }));
    benchmark::DoNotOptimize(out.size());
  }
}
BENCHMARK(DataSet_Encode)->Unit(benchmark::kMillisecond)->Iterations(2);

void DataSet_QStandardItemModelFill(benchmark::State& state) {
  // the same cells as display texts, ready before the clock starts
  DataSet ds;
  ds.loadFromPacket(packet());
  std::vector<QString> cells;
  cells.reserve(size_t(ds.recordCount()) * size_t(ds.fieldCount()));
  for (int r = 0; r < ds.recordCount(); ++r)
    for (int f = 0; f < ds.fieldCount(); ++f) cells.push_back(ds.cellText(r, f));
  const int cols = ds.fieldCount();
  for (auto _ : state) {
    auto model = std::make_unique<QStandardItemModel>(0, cols);
    keepMin(g.modelMs, timeMs([&] {
      size_t i = 0;
      for (int r = 0; r < kRecords; ++r) {
        QList<QStandardItem*> items;
        items.reserve(cols);
        for (int f = 0; f < cols; ++f) items.append(new QStandardItem(cells[i++]));
        model->appendRow(items);
      }
    }));
    state.PauseTiming();
    model.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(DataSet_QStandardItemModelFill)->Unit(benchmark::kMillisecond)->Iterations(1);

void sortBench(benchmark::State& state, const char* field, double& slot) {
  DataSet ds;
  ds.loadFromPacket(packet());
  for (auto _ : state) {
    keepMin(slot, timeMs([&] { ds.setIndexFieldNames(QString::fromLatin1(field)); }));
    state.PauseTiming();
    ds.setIndexFieldNames(QString());
    state.ResumeTiming();
  }
}
void DataSet_OrderByText(benchmark::State& state) { sortBench(state, "goodsname", g.sortTextMs); }
void DataSet_OrderByNumber(benchmark::State& state) { sortBench(state, "total", g.sortNumberMs); }
BENCHMARK(DataSet_OrderByText)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(DataSet_OrderByNumber)->Unit(benchmark::kMillisecond)->Iterations(5);

void DataSet_Filter(benchmark::State& state) {
  DataSet ds;
  ds.loadFromPacket(packet());
  ds.setFilter("qty > 10 and code like 'A%'");
  for (auto _ : state) {
    keepMin(g.filterMs, timeMs([&] { ds.setFiltered(true); }));
    g.filterCount = ds.recordCount();
    state.PauseTiming();
    ds.setFiltered(false);
    state.ResumeTiming();
  }
  state.counters["passing"] = g.filterCount;
}
BENCHMARK(DataSet_Filter)->Unit(benchmark::kMillisecond)->Iterations(10);

void DataSet_Sum(benchmark::State& state) {
  DataSet ds;
  ds.loadFromPacket(packet());
  for (auto _ : state) {
    double s = 0;
    keepMin(g.sumMs, timeMs([&] { s = ds.sum("total"); }));
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(DataSet_Sum)->Unit(benchmark::kMillisecond)->Iterations(20);

void DataSet_Summary(benchmark::State& state) {
  for (auto _ : state) {
  }
  auto line = [](const char* what, double v, const char* unit, const char* limit, bool ok) {
    if (v == 0) {
      std::printf("  %-44s %14s  %-24s\n", what, "(not run)", limit);
      return;
    }
    std::printf("  %-44s %10.2f %-3s  %-24s %s\n", what, v, unit, limit, ok ? "ok" : "OVER");
  };
  const double mb = 1024.0 * 1024.0;
  std::printf("\nClient dataset, %d records x 30 fields (packet %.1f MB)\n", kRecords, double(g.packetBytes) / mb);
  line("decode + load", g.loadMs, "ms", "<= 150 ms", g.loadMs <= 150);
  line("encode (toPacket, zlib level 1)", g.encodeMs, "ms", "(no limit)", true);
  line("fill QStandardItemModel, same cells", g.modelMs, "ms", "(comparison)", true);
  double ratio = g.loadMs > 0 ? g.modelMs / g.loadMs : 0;
  line("  model fill / dataset load", ratio, "x", ">= 5x", ratio >= 5);
  line("order by text (goodsname)", g.sortTextMs, "ms", "<= 150 ms", g.sortTextMs <= 150);
  line("order by number (total)", g.sortNumberMs, "ms", "<= 150 ms", g.sortNumberMs <= 150);
  line("filter qty > 10 and code like 'A%'", g.filterMs, "ms", "<= 50 ms", g.filterMs <= 50);
  std::printf("  %-44s %10d rec\n", "  records passing", g.filterCount);
  line("sum of one field (total)", g.sumMs, "ms", "<= 5 ms", g.sumMs <= 5);
  line("raw cell texts (UTF-8)", double(g.rawUtf8) / mb, "MB", "", true);
  line("raw cell texts (UTF-16)", double(g.rawUtf16) / mb, "MB", "", true);
  line("dataset memory (own count)", double(g.datasetBytes) / mb, "MB", "", true);
  line("dataset memory (heap growth)", double(g.heapBytes) / mb, "MB", "", true);
  double mem = g.rawUtf8 ? double(std::max(g.datasetBytes, g.heapBytes)) / double(g.rawUtf8) : 0;
  line("  memory / raw UTF-8 texts", mem, "x", "<= 3x", mem <= 3);
  std::printf("\n");
  std::fflush(stdout);
}
BENCHMARK(DataSet_Summary)->Iterations(1);

}  // namespace
