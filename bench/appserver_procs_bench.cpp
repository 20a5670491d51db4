// The document service on a large account set: 5,000 posted documents of
// 200 lines (1,000,000 document lines) over 2,000 goods, generated in one
// transaction with prepared statements. Measured in-process through the
// server's own requests: saving (posting) a 200-line purchase receipt, reading
// a 200-line document back (header and lines), and dbo.fnGetStockQty.
// Targets: save <= 100 ms, read <= 50 ms, fnGetStockQty <= 1 ms.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <malloc.h>
#include <QTemporaryDir>
#include <memory>

#include "appserver/InProcessServer.h"
#include "appserver/ServerCore.h"
#include "appserver/SqlUtil.h"
#include "common/Error.h"
#include "platform/data/DataSet.h"

namespace {

using namespace tovrin;
using namespace tovrin::server;

constexpr int kGoods = 2000;
constexpr int kDocs = 5000;
constexpr int kLinesPerDoc = 200;

Value V(qint64 v) { return Value(int64_t(v)); }

struct BigSet {
  QTemporaryDir dir;
  std::shared_ptr<ServerCore> core;
  std::unique_ptr<InProcessServer> server;
  QString error;
  qint64 sampleDoc = 0;
  double generateMs = 0;

  BigSet() {
    ServerSettings s;
    s.pwhashOpsLimit = 1;
    s.pwhashMemLimit = 8192;
    core = std::make_shared<ServerCore>(dir.path(), s);
    if (!core->createProfile(QStringLiteral("big"), QStringLiteral("大数据账套"), false, &error)) return;
    ProfileInfo p;
    core->findProfile(QStringLiteral("big"), &p);
    sqlite3* db = OpenDatabase(core->profilePath(p), false, &error);
    if (!db) return;
    QElapsedTimer t;
    t.start();
    try {
      generate(db);
    } catch (const Error& e) {
      error = e.message();
    }
    generateMs = double(t.elapsed());
    sqlite3_close(db);
    if (!error.isEmpty()) return;
    server = std::make_unique<InProcessServer>(core);
    AppServerApi api(*server);
    Reply r = api.initDataBase(QStringLiteral("big"));
    if (r.ok()) r = api.login(QStringLiteral("UserId=1\r\nPassword="));
    if (!r.ok()) error = r.error;
  }

  void generate(sqlite3* db) {
    Transaction tr(db);
    ExecOrThrow(db, QStringLiteral(
                        "INSERT INTO baseCK(id, code, fullname, name) VALUES(1, 'CK1', '总仓', '总仓'), (2, 'CK2', '分仓', '分仓');"
                        "INSERT INTO baseWLDW(id, code, fullname, name, type) VALUES(1, 'DW1', '供应商', '供应商', 1),"
                        " (2, 'DW2', '客户', '客户', 2);"
                        "INSERT INTO sysdjb(id, name, module, NumHead, inputnum) VALUES(5, '进货单', '2004', 'JH-', 1),"
                        " (1, '销售单', '2009', 'XS-', 1);"));
    {
      Statement g(db, QStringLiteral("INSERT INTO basegoods(id, code, fullname, name, unit, CostPrice) VALUES(?1, ?2, ?3, ?3, '个', 5)"));
      Statement u(db, QStringLiteral("INSERT INTO baseGoodsUnit(id, Goodsid, unit, rate, fzdwid) VALUES(?1, ?1, '个', 1, 0)"));
      Statement s(db, QStringLiteral("INSERT INTO baseGoodsStock(goodsid, stockid, goodspc, Qty, price, Total) VALUES(?1, ?2, 0, ?3, 5, ?4)"));
      for (int i = 1; i <= kGoods; ++i) {
        g.reset();
        g.bind(1, V(i)).bind(2, QStringLiteral("SP%1").arg(i)).bind(3, QStringLiteral("商品%1").arg(i));
        g.step();
        u.reset();
        u.bind(1, V(i));
        u.step();
        for (int k = 1; k <= 2; ++k) {
          s.reset();
          s.bind(1, V(i)).bind(2, V(k)).bind(3, Value(100000.0)).bind(4, Value(500000.0));
          s.step();
        }
      }
    }
    Statement h(db, QStringLiteral("INSERT INTO djindex(id, code, date, djType, djname, dj_state, wldw_id, IntoStock_id, total, "
                                   "rec_id, czy_id, postid) VALUES(?1, ?2, ?3, 5, '进货单', 2, 1, 1, ?4, 1, 1, 1)"));
    Statement l(db, QStringLiteral("INSERT INTO djList(id, rowno, goodsid, code, fullname, unitid, unitName, rate, qty, BaseQty, "
                                   "jbdwqty, Price, Total, discount, discountprice, discounttotal, taxprice, taxTotalSum, "
                                   "costprice, costtotal, dj_state) VALUES(?1, ?2, ?3, ?4, ?5, ?3, '个', 1, ?6, ?6, ?6, 5, ?7, 1, 5, "
                                   "?7, 5, ?7, 5, ?7, 2)"));
    const QDate start(2024, 1, 1);
    for (int d = 1; d <= kDocs; ++d) {
      h.reset();
      h.bind(1, V(d)).bind(2, QStringLiteral("JH-%1").arg(d, 6, 10, QLatin1Char('0')));
      h.bind(3, start.addDays(d % 700).toString(QStringLiteral("yyyy-MM-dd"))).bind(4, Value(double(kLinesPerDoc) * 50));
      h.step();
      for (int r = 1; r <= kLinesPerDoc; ++r) {
        const int goods = (d * 7 + r * 13) % kGoods + 1;
        l.reset();
        l.bind(1, V(d)).bind(2, V(r)).bind(3, V(goods)).bind(4, QStringLiteral("SP%1").arg(goods));
        l.bind(5, QStringLiteral("商品%1").arg(goods)).bind(6, Value(10.0)).bind(7, Value(50.0));
        l.step();
      }
    }
    sampleDoc = kDocs / 2;
    tr.commit();
    ExecOrThrow(db, QStringLiteral("ANALYZE"));
  }
};

BigSet& Set() {
  static BigSet s;
  return s;
}

QByteArray ReceiptLines() {
  DataSet ds;
  for (const char* f : {"goodsid", "unitid", "qty", "Price", "Total", "discount", "discountprice", "discounttotal", "tax",
                        "taxprice", "taxTotalSum", "IntoStock_id"})
    ds.addFieldDef(QLatin1String(f), FieldType::String, 30);
  ds.createDataSet();
  for (int r = 0; r < kLinesPerDoc; ++r) {
    const QString g = QString::number(r * 9 % kGoods + 1);
    ds.appendRecord({g, g, QStringLiteral("3"), QStringLiteral("6.5"), QStringLiteral("19.5"), QStringLiteral("1"),
                     QStringLiteral("6.5"), QStringLiteral("19.5"), QStringLiteral("0"), QStringLiteral("6.5"),
                     QStringLiteral("19.5"), QStringLiteral("0")});
  }
  return ds.toPacket();
}

void BM_Procs_SaveAndPost200Lines(benchmark::State& state) {
  BigSet& s = Set();
  if (!s.error.isEmpty()) return state.SkipWithError(s.error.toStdString().c_str());
  AppServerApi api(*s.server);
  const QByteArray lines = ReceiptLines();
  const QString header = QStringLiteral("date=2026-01-05\r\ndjType=5\r\nwldw_id=1\r\nIntoStock_id=1\r\nOldBillid=0");
  for (auto _ : state) {
    Reply r = api.execService(QStringLiteral("THJService"), QStringLiteral("SaveToDB"), header,
                              {Value::packet(lines), Value(), Value()});
    if (!r.ok()) return state.SkipWithError(r.error.toStdString().c_str());
  }
  state.counters["lines"] = double(kLinesPerDoc);
  state.counters["generate_ms"] = s.generateMs;
}
BENCHMARK(BM_Procs_SaveAndPost200Lines)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_Procs_Read200Lines(benchmark::State& state) {
  BigSet& s = Set();
  if (!s.error.isEmpty()) return state.SkipWithError(s.error.toStdString().c_str());
  AppServerApi api(*s.server);
  const QString id = QStringLiteral("id=%1").arg(s.sampleDoc);
  for (auto _ : state) {
    Reply h = api.execProcQuery(QStringLiteral("P_JXC_DJ_GetDJIndex"), id + QStringLiteral("\r\nzyStr=;czy_id=1;candel=0"));
    Reply l = api.execProcQuery(QStringLiteral("P_JXC_DJ_GetDJList"), id);
    if (!h.ok() || !l.ok()) return state.SkipWithError((h.error + l.error).toStdString().c_str());
    DataSet ds;
    ds.loadFromPacket(l.packet);
    if (ds.recordCount() != kLinesPerDoc) return state.SkipWithError("wrong line count");
  }
}
BENCHMARK(BM_Procs_Read200Lines)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_Procs_FnGetStockQty(benchmark::State& state) {
  BigSet& s = Set();
  if (!s.error.isEmpty()) return state.SkipWithError(s.error.toStdString().c_str());
  AppServerApi api(*s.server);
  int g = 0;
  for (auto _ : state) {
    Reply r = api.execQuery(QStringLiteral("SELECT dbo.fnGetStockQty(%1, 1, 0) AS qty").arg(g++ % kGoods + 1));
    if (!r.ok()) return state.SkipWithError(r.error.toStdString().c_str());
  }
}
BENCHMARK(BM_Procs_FnGetStockQty)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

// ---------------------------------------------------------------------------
// The goods picker (PX_Get_Goods) on account sets of 10,000, 100,000 and
// 1,000,000 goods in 100 classes, each goods with a carton unit, stock in two
// warehouses and every tenth one on an open purchase or sales order (a
// thousand posted receipts of 20 lines are the document history). Timed per
// request: all goods of the set (the list of the root), one class, the root's
// classes, a barcode; beside the class, the plain query of its columns in the
// same run (its floor). The goods codes are shuffled against the ids. Goals: all goods <= 300 ms at 100,000 goods and
// <= 2.5 s at 1,000,000 with a peak of at most 1 GB (max_rss_mb); the class
// within 1.5 times its floor.
#include <sys/resource.h>

#include <numeric>
#include <random>
#include <tuple>
#include <unordered_map>

namespace {

struct PickerSet {
  QTemporaryDir dir;
  std::shared_ptr<ServerCore> core;
  std::unique_ptr<InProcessServer> server;
  QString error;

  explicit PickerSet(int goods) {
    ServerSettings s;
    s.pwhashOpsLimit = 1;
    s.pwhashMemLimit = 8192;
    core = std::make_shared<ServerCore>(dir.path(), s);
    if (!core->createProfile(QStringLiteral("pick"), QStringLiteral("选择商品"), false, &error)) return;
    ProfileInfo p;
    core->findProfile(QStringLiteral("pick"), &p);
    sqlite3* db = OpenDatabase(core->profilePath(p), false, &error);
    if (!db) return;
    try {
      generate(db, goods);
    } catch (const Error& e) {
      error = e.message();
    }
    sqlite3_close(db);
    if (!error.isEmpty()) return;
    server = std::make_unique<InProcessServer>(core);
    AppServerApi api(*server);
    Reply r = api.initDataBase(QStringLiteral("pick"));
    if (r.ok()) r = api.login(QStringLiteral("UserId=1\r\nPassword="));
    if (!r.ok()) error = r.error;
  }

  static void generate(sqlite3* db, int goods) {
    Transaction tr(db);
    ExecOrThrow(db, QStringLiteral("INSERT INTO baseCK(id, code, fullname, name, par_jl) VALUES(1, 'CK1', '总仓', '总仓', '0,1,'),"
                                   " (2, 'CK2', '分仓', '分仓', '0,2,');"));
    constexpr int kClasses = 100;
    Statement g(db, QStringLiteral("INSERT INTO basegoods(id, code, fullname, name, pym, BarCode, unit, par_id, par_jl, leveal, "
                                   "sonnum, CostPrice, price1) VALUES(?1, ?2, ?3, ?3, ?4, ?5, '个', ?6, ?7, ?8, ?9, 5, 8)"));
    for (int c = 1; c <= kClasses; ++c) {
      g.reset();
      g.bind(1, V(c)).bind(2, QStringLiteral("L%1").arg(c, 3, 10, QLatin1Char('0'))).bind(3, QStringLiteral("类别%1").arg(c));
      g.bind(4, QStringLiteral("LB%1").arg(c)).bind(5, QString()).bind(6, V(0)).bind(7, QStringLiteral("0,%1,").arg(c));
      g.bind(8, V(1)).bind(9, V(goods / kClasses));
      g.step();
    }
    Statement u(db, QStringLiteral("INSERT INTO baseGoodsUnit(Goodsid, unit, rate, fzdwid, Barcode, price1) VALUES(?1, ?2, ?3, ?4, ?5, ?6)"));
    Statement s(db, QStringLiteral("INSERT INTO baseGoodsStock(goodsid, stockid, goodspc, Qty, price, Total) VALUES(?1, ?2, 0, ?3, 5, ?4)"));
    // the codes in an order of their own, unrelated to the ids (as goods
    // entered over years and coded by a scheme come), so that the list's
    // order is not the table's
    std::vector<int> codes(static_cast<size_t>(goods));
    std::iota(codes.begin(), codes.end(), 1);
    std::shuffle(codes.begin(), codes.end(), std::mt19937(20260105));
    for (int i = 1; i <= goods; ++i) {
      const int id = kClasses + i, cls = (i - 1) % kClasses + 1;
      g.reset();
      g.bind(1, V(id)).bind(2, QStringLiteral("SP%1").arg(codes[size_t(i - 1)], 6, 10, QLatin1Char('0')));
      g.bind(3, QStringLiteral("商品%1号矿泉水").arg(i));
      g.bind(4, QStringLiteral("SP%1KQS").arg(i)).bind(5, QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0')));
      g.bind(6, V(cls)).bind(7, QStringLiteral("0,%1,%2,").arg(cls).arg(id)).bind(8, V(2)).bind(9, V(0));
      g.step();
      for (int k = 0; k < 2; ++k) {
        u.reset();
        u.bind(1, V(id)).bind(2, k ? QStringLiteral("箱") : QStringLiteral("个")).bind(3, Value(k ? 12.0 : 1.0)).bind(4, V(k));
        u.bind(5, k ? QStringLiteral("79%1").arg(i, 11, 10, QLatin1Char('0')) : QString()).bind(6, Value(k ? 96.0 : 8.0));
        u.step();
        s.reset();
        s.bind(1, V(id)).bind(2, V(k + 1)).bind(3, Value(double(i % 37 + 1))).bind(4, Value(double(i % 37 + 1) * 5));
        s.step();
      }
    }
    // the document history: posted receipts, and open orders
    Statement h(db, QStringLiteral("INSERT INTO djindex(id, code, date, djType, dj_state, wldw_id, IntoStock_id, isred, isOver) "
                                   "VALUES(?1, ?2, '2026-01-05', ?3, 2, 1, 1, 0, 0)"));
    Statement l(db, QStringLiteral("INSERT INTO djList(id, rowno, goodsid, unitid, rate, qty, BaseQty, toBaseQty, Price, Total, "
                                   "dj_state) VALUES(?1, ?2, ?3, 0, 1, 10, 10, ?4, 5, 50, 2)"));
    int bill = 0;
    auto document = [&](int type, int firstGoods, int step, int lines, double done) {
      ++bill;
      h.reset();
      h.bind(1, V(bill)).bind(2, QStringLiteral("D%1").arg(bill)).bind(3, V(type));
      h.step();
      for (int r = 0; r < lines; ++r) {
        l.reset();
        l.bind(1, V(bill)).bind(2, V(r + 1)).bind(3, V(kClasses + (firstGoods + r * step) % goods + 1)).bind(4, Value(done));
        l.step();
      }
    };
    for (int d = 0; d < 1000; ++d) document(5, d * 7, 13, 20, 0);
    for (int d = 0; d < goods / 200; ++d) document(d % 2 ? 4 : 8, d * 200, 10, 20, 3);
    tr.commit();
    ExecOrThrow(db, QStringLiteral("ANALYZE"));
  }
};

// The peak resident size since the last ResetPeakMb (this request's own), in MB (0 where the
// system does not tell).
double PeakMb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0;
}
void ResetPeakMb() {
  malloc_trim(0);  // what the allocator kept from earlier requests goes back first
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// Whether a list of all goods holds each goods with its own code, name and
// stock in warehouse 1, in the order of the codes, as a plain query reads them.
bool SameAsPlainQuery(PickerSet& s, DataSet& ds) {
  ProfileInfo p;
  s.core->findProfile(QStringLiteral("pick"), &p);
  QString e;
  sqlite3* db = OpenDatabase(s.core->profilePath(p), true, &e);
  if (!db) throw Error(e);
  std::unordered_map<qint64, std::tuple<QString, QString, double>> plain;
  {
    Statement st(db, QStringLiteral("SELECT a.id, a.code, a.fullname, ifnull((SELECT sum(k.Qty) FROM baseGoodsStock AS k WHERE "
                                    "k.goodsid = a.id AND k.stockid = 1), 0) / ifnull(u.rate, 1) FROM basegoods AS a LEFT JOIN "
                                    "baseGoodsUnit AS u ON u.Goodsid = a.id AND u.fzdwid = 0 WHERE a.del = 0 AND a.sonnum = 0"));
    while (st.step()) plain[st.integer(0)] = {st.text(1), st.text(2), st.real(3)};
  }
  sqlite3_close(db);
  if (plain.size() != size_t(ds.recordCount())) return false;
  QString previous;
  for (ds.first(); !ds.eof(); ds.next()) {
    const auto it = plain.find(ds.fieldByName(QStringLiteral("goodsid")).asInteger());
    const QString code = ds.fieldByName(QStringLiteral("code")).asString();
    if (it == plain.end() || code < previous || std::get<0>(it->second) != code ||
        std::get<1>(it->second) != ds.fieldByName(QStringLiteral("fullname")).asString() ||
        std::abs(std::get<2>(it->second) - ds.fieldByName(QStringLiteral("stockQty")).asFloat()) > 1e-9)
      return false;
    previous = code;
  }
  return true;
}

// The server's time for a list (*clientMs: with the client's decode into
// its dataset; *peakMb: the process's peak over both; *check: whether the
// list is the plain query's).
double PickerMs(PickerSet& s, const QString& params, int* rows, double* clientMs = nullptr, double* peakMb = nullptr,
                bool* check = nullptr) {
  AppServerApi api(*s.server);
  if (peakMb) ResetPeakMb();
  QElapsedTimer t;
  t.start();
  Reply r = api.execProcQuery(QStringLiteral("PX_Get_Goods"), params);
  const double ms = double(t.nsecsElapsed()) / 1e6;
  if (!r.ok()) throw Error(r.error);
  DataSet ds;
  ds.loadFromPacket(r.packet);
  if (clientMs) *clientMs = double(t.nsecsElapsed()) / 1e6;
  if (peakMb) *peakMb = PeakMb();
  *rows = ds.recordCount();
  if (check) *check = SameAsPlainQuery(s, ds);
  return ms;
}

// The floor of a class's list: one plain query of the class's goods with
// their base unit and their stock in the warehouse, every cell read.
double ClassFloorMs(PickerSet& s, qint64 cls, int* rows) {
  ProfileInfo p;
  s.core->findProfile(QStringLiteral("pick"), &p);
  QString e;
  sqlite3* db = OpenDatabase(s.core->profilePath(p), true, &e);
  if (!db) throw Error(e);
  QElapsedTimer t;
  t.start();
  Statement st(db, QStringLiteral("SELECT a.*, u.unit, u.rate, u.price1, ifnull((SELECT sum(k.Qty) FROM baseGoodsStock AS k "
                                  "WHERE k.goodsid = a.id AND k.stockid = 1), 0), ifnull((SELECT sum(k.Total) FROM "
                                  "baseGoodsStock AS k WHERE k.goodsid = a.id AND k.stockid = 1), 0) FROM basegoods AS a LEFT "
                                  "JOIN baseGoodsUnit AS u ON u.Goodsid = a.id AND u.fzdwid = 0 WHERE a.par_id = ?1 ORDER BY "
                                  "a.code"));
  st.bind(1, V(cls));
  *rows = 0;
  size_t bytes = 0;
  while (st.step()) {
    ++*rows;
    for (int i = 0, n = sqlite3_column_count(st.handle()); i < n; ++i) {
      sqlite3_column_text(st.handle(), i);
      bytes += size_t(sqlite3_column_bytes(st.handle(), i));
    }
  }
  benchmark::DoNotOptimize(bytes);
  const double ms = double(t.nsecsElapsed()) / 1e6;
  sqlite3_close(db);
  return ms;
}

void BM_GoodsPicker(benchmark::State& state) {
  const int goods = int(state.range(0));
  PickerSet s(goods);
  if (!s.error.isEmpty()) return state.SkipWithError(s.error.toStdString().c_str());
  const QString ck = QStringLiteral("\r\nckStr=;id=1;czy_id=1");
  const QString all = QStringLiteral("QueryType=XZSPALL\r\ngoodsStr=;isList=1;par_id=0") + ck;
  const QString cls = QStringLiteral("QueryType=XZSPALL\r\ngoodsStr=;isList=1;par_id=7") + ck;
  const QString root = QStringLiteral("QueryType=XZSPALL\r\ngoodsStr=;par_id=0") + ck;
  const QString code = QStringLiteral("QueryType=XZSPALL\r\ngoodsStr=;barcode=SP%1").arg(goods / 2, 6, 10, QLatin1Char('0')) + ck;
  std::vector<double> a, c, r, b, floor, client, peak;
  int rowsAll = 0, rowsClass = 0, rowsRoot = 0, rowsCode = 0, rowsFloor = 0;
  try {
    for (auto _ : state) {
      double clientMs = 0, peakMb = 0;
      bool same = true;
      a.push_back(PickerMs(s, all, &rowsAll, &clientMs, &peakMb, a.empty() ? &same : nullptr));
      if (!same) return state.SkipWithError("the list of all goods differs from the plain query");
      client.push_back(clientMs);
      peak.push_back(peakMb);
      floor.push_back(ClassFloorMs(s, 7, &rowsFloor));
      c.push_back(PickerMs(s, cls, &rowsClass));
      r.push_back(PickerMs(s, root, &rowsRoot));
      b.push_back(PickerMs(s, code, &rowsCode));
    }
  } catch (const Error& e) {
    return state.SkipWithError(e.message().toStdString().c_str());
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  state.counters["all_ms"] = median(a);
  state.counters["all_rows"] = rowsAll;
  state.counters["all_client_ms"] = median(client);  // with the client's decode
  state.counters["all_peak_mb"] = *std::max_element(peak.begin(), peak.end());  // of the request and the decode
  state.counters["class_ms"] = median(c);
  state.counters["class_rows"] = rowsClass;
  state.counters["root_ms"] = median(r);
  state.counters["root_rows"] = rowsRoot;
  state.counters["code_ms"] = median(b);
  state.counters["code_rows"] = rowsCode;
  state.counters["class_floor_ms"] = median(floor);
  state.counters["class_floor_ratio"] = median(c) / median(floor);  // goal: <= 1.5
  if (rowsFloor != rowsClass) state.SkipWithError("the class's list and its plain query differ in rows");
  // all goods in the client's dataset against the goal: 300 ms at 100,000
  // goods, 2.5 s at 1,000,000
  state.counters["goal_ratio"] = median(client) / (goods > 100000 ? 2500.0 : 300.0);
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  state.counters["max_rss_mb"] = double(u.ru_maxrss) / 1024.0;  // goal at 1,000,000 goods: <= 1024
}
BENCHMARK(BM_GoodsPicker)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
