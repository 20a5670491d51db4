// The document service on a large account set: 5,000 posted documents of
// 200 lines (1,000,000 document lines) over 2,000 goods, generated in one
// transaction with prepared statements. Measured in-process through the
// server's own requests: saving (posting) a 200-line purchase receipt, reading
// a 200-line document back (header and lines), and dbo.fnGetStockQty.
// Targets: save <= 100 ms, read <= 50 ms, fnGetStockQty <= 1 ms.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QElapsedTimer>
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
