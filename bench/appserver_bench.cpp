// The stand-in server's requests: round trips of an empty echo call
// (ConnectionVar) in-process and over loopback TCP (in turns with a bare
// TCP ping-pong in the same run), and clients at once over
// TCP on one account set:
//   - 8 clients: 6 save 200-line purchase receipts while 2 run a 5 s report
//     (a set-based sum over the stored lines, repeated for 5 s in one read):
//     saves/s, save latency p50/p95/p99/max, failed and "locked" saves, and how long
//     the reports took (5 s when nothing held them up);
//   - 64 clients save 100 one-line receipts each: saves/s, p50/p95/p99/max,
//     failures.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "appserver/InProcessServer.h"
#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "link/RemoteServer.h"
#include "appserver/net/TcpServer.h"
#include "common/Error.h"
#include "platform/data/DataSet.h"

namespace {

using namespace tovrin;
using namespace tovrin::server;

void BM_AppServer_EchoInProcess(benchmark::State& state) {
  QTemporaryDir dir;
  InProcessServer server(dir.path());
  AppServerApi api(server);
  for (auto _ : state) {
    Reply r = api.connectionVar();
    benchmark::DoNotOptimize(r.result);
  }
  state.counters["calls/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AppServer_EchoInProcess);

// A bare 64-byte ping-pong over loopback TCP between two threads (no
// framing, no encryption): the echo's peer.
class PingPong {
 public:
  static constexpr size_t kSize = 64;
  PingPong() {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
      ::close(listener);
      return;
    }
    server_ = std::thread([listener] {
      const int fd = ::accept(listener, nullptr, nullptr);
      ::close(listener);
      if (fd < 0) return;
      NoDelay(fd);
      char buf[kSize];
      while (Exact(fd, buf, false) && Exact(fd, buf, true)) {
      }
      ::close(fd);
    });
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
    NoDelay(fd_);
  }
  ~PingPong() {
    if (fd_ >= 0) {
      ::shutdown(fd_, SHUT_RDWR);
      ::close(fd_);
    }
    if (server_.joinable()) server_.join();
  }
  // Nanoseconds for `trips` round trips (-1 when the link failed).
  qint64 nsFor(int64_t trips) {
    char buf[kSize] = {};
    QElapsedTimer t;
    t.start();
    for (int64_t n = 0; n < trips; ++n)
      if (fd_ < 0 || !Exact(fd_, buf, true) || !Exact(fd_, buf, false)) return -1;
    return t.nsecsElapsed();
  }

 private:
  static bool Exact(int fd, char* buf, bool send) {
    for (size_t done = 0; done < kSize;) {
      const ssize_t n = send ? ::send(fd, buf + done, kSize - done, MSG_NOSIGNAL) : ::recv(fd, buf + done, kSize - done, 0);
      if (n <= 0) return false;
      done += size_t(n);
    }
    return true;
  }
  static void NoDelay(int fd) {
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  int fd_ = -1;
  std::thread server_;
};

void BM_AppServer_EchoLoopback(benchmark::State& state) {
  QTemporaryDir dir;
  auto core = std::make_shared<ServerCore>(dir.path());
  net::TcpServerOptions o;
  o.port = 0;
  net::TcpServer tcp(core, o);
  QString e;
  if (!tcp.start(&e)) {
    state.SkipWithError(e.toStdString().c_str());
    return;
  }
  link::RemoteServer client;
  if (!client.connect(QStringLiteral("127.0.0.1"), tcp.port())) {
    state.SkipWithError(client.lastError().toStdString().c_str());
    return;
  }
  AppServerApi api(client);
  // the peer in the same run, in turns with the echo (as many round trips
  // after every round of calls), so that both see the same load
  PingPong peer;
  constexpr int64_t kRound = 100;
  qint64 echoNs = 0, pingNs = 0;
  int64_t calls = 0, trips = 0;
  QElapsedTimer t;
  t.start();
  for (auto _ : state) {
    Reply r = api.connectionVar();
    if (!r.ok()) {
      state.SkipWithError(r.error.toStdString().c_str());
      return;
    }
    if (++calls % kRound == 0) {
      echoNs += t.nsecsElapsed();
      state.PauseTiming();
      const qint64 ns = peer.nsFor(kRound);
      if (ns < 0) return state.SkipWithError("the bare ping-pong failed");
      pingNs += ns;
      trips += kRound;
      state.ResumeTiming();
      t.restart();
    }
  }
  echoNs += t.nsecsElapsed();
  if (trips == 0) {  // a run shorter than a round
    const qint64 ns = peer.nsFor(std::max<int64_t>(calls, 2000));
    if (ns < 0) return state.SkipWithError("the bare ping-pong failed");
    pingNs = ns;
    trips = std::max<int64_t>(calls, 2000);
  }
  const double echoPerS = double(calls) / (double(echoNs) / 1e9);
  const double pingPerS = double(trips) / (double(pingNs) / 1e9);
  state.counters["calls/s"] = echoPerS;
  state.counters["pingpong/s"] = pingPerS;
  state.counters["of_pingpong"] = echoPerS / pingPerS;  // goal >= 0.8
}
BENCHMARK(BM_AppServer_EchoLoopback)->UseRealTime();

// ---------------------------------------------------------------- clients at once

constexpr int kGoods = 200;
constexpr int kSeedDocs = 500;  // 100,000 stored lines for the reports

// A report's work for `ms` milliseconds: the posted lines summed per goods,
// again and again, in the one read of the request.
TOVRIN_REGISTER_PROC("bench.report", [](ProcContext& c) {
  const int ms = c.param(QStringLiteral("ms"), QStringLiteral("5000")).toInt();
  Statement st(c.db(), QStringLiteral("SELECT l.goodsid, sum(l.qty), sum(l.Total) FROM djList AS l JOIN djindex AS d "
                                      "ON d.id = l.id WHERE d.dj_state = 2 GROUP BY l.goodsid"));
  QElapsedTimer t;
  t.start();
  qint64 rounds = 0;
  while (t.elapsed() < ms) {
    st.reset();
    while (st.step()) {
    }
    ++rounds;
  }
  c.setOutput(QStringLiteral("rounds"), rounds);
});

Value V(qint64 v) { return Value(int64_t(v)); }

// An account set of 200 goods and 500 posted 200-line receipts, served over
// loopback TCP.
struct LoadSet {
  QTemporaryDir dir;
  std::shared_ptr<ServerCore> core;
  std::unique_ptr<net::TcpServer> tcp;
  QString error;

  LoadSet() {
    ServerSettings s;
    s.pwhashOpsLimit = 1;
    s.pwhashMemLimit = 8192;
    core = std::make_shared<ServerCore>(dir.path(), s);
    if (!core->createProfile(QStringLiteral("load"), QStringLiteral("并发账套"), false, &error)) return;
    ProfileInfo p;
    core->findProfile(QStringLiteral("load"), &p);
    sqlite3* db = OpenDatabase(core->profilePath(p), false, &error);
    if (!db) return;
    try {
      seed(db);
    } catch (const Error& e) {
      error = e.message();
    }
    sqlite3_close(db);
    net::TcpServerOptions o;
    o.port = 0;
    tcp = std::make_unique<net::TcpServer>(core, o);
    if (error.isEmpty()) tcp->start(&error);
  }

  void seed(sqlite3* db) {
    Transaction tr(db);
    ExecOrThrow(db, QStringLiteral("INSERT INTO baseCK(id, code, fullname, name) VALUES(1, 'CK1', '总仓', '总仓');"
                                   "INSERT INTO baseWLDW(id, code, fullname, name, type) VALUES(1, 'DW1', '供应商', '供应商', 1);"
                                   "INSERT INTO sysdjb(id, name, module, NumHead, inputnum) VALUES(5, '进货单', '2004', 'JH-', 1);"));
    Statement g(db, QStringLiteral("INSERT INTO basegoods(id, code, fullname, name, unit, CostPrice) VALUES(?1, ?2, ?3, ?3, '个', 5)"));
    Statement u(db, QStringLiteral("INSERT INTO baseGoodsUnit(id, Goodsid, unit, rate, fzdwid) VALUES(?1, ?1, '个', 1, 0)"));
    for (int i = 1; i <= kGoods; ++i) {
      g.reset();
      g.bind(1, V(i)).bind(2, QStringLiteral("SP%1").arg(i)).bind(3, QStringLiteral("商品%1").arg(i));
      g.step();
      u.reset();
      u.bind(1, V(i));
      u.step();
    }
    Statement h(db, QStringLiteral("INSERT INTO djindex(id, code, date, djType, djname, dj_state, wldw_id, IntoStock_id, total, "
                                   "czy_id) VALUES(?1, ?2, '2025-06-01', 5, '进货单', 2, 1, 1, 10000, 1)"));
    Statement l(db, QStringLiteral("INSERT INTO djList(id, rowno, goodsid, unitid, rate, qty, BaseQty, Price, Total, dj_state) "
                                   "VALUES(?1, ?2, ?3, ?3, 1, 10, 10, 5, 50, 2)"));
    for (int d = 1; d <= kSeedDocs; ++d) {
      h.reset();
      h.bind(1, V(d)).bind(2, QStringLiteral("JH-S%1").arg(d));
      h.step();
      for (int r = 1; r <= 200; ++r) {
        l.reset();
        l.bind(1, V(d)).bind(2, V(r)).bind(3, V((d + r) % kGoods + 1));
        l.step();
      }
    }
    tr.commit();
  }

  std::unique_ptr<link::RemoteServer> client(QString* e) {
    auto c = std::make_unique<link::RemoteServer>();
    if (!c->connect(QStringLiteral("127.0.0.1"), tcp->port())) {
      *e = c->lastError();
      return nullptr;
    }
    AppServerApi api(*c);
    Reply r = api.initDataBase(QStringLiteral("load"));
    if (r.ok()) r = api.login(QStringLiteral("UserId=1\r\nPassword="));
    if (!r.ok()) {
      *e = r.error;
      return nullptr;
    }
    return c;
  }
};

QByteArray ReceiptLines(int lines) {
  DataSet ds;
  for (const char* f : {"goodsid", "unitid", "qty", "Price", "Total", "taxTotalSum"})
    ds.addFieldDef(QLatin1String(f), FieldType::String, 30);
  ds.createDataSet();
  for (int r = 0; r < lines; ++r) {
    const QString g = QString::number(r % kGoods + 1);
    ds.appendRecord({g, g, QStringLiteral("3"), QStringLiteral("6.5"), QStringLiteral("19.5"), QStringLiteral("19.5")});
  }
  return ds.toPacket();
}

// Save latencies and failures of several clients.
struct SaveLog {
  std::mutex m;
  std::vector<double> ms;
  int failed = 0;
  int locked = 0;
  QString firstError;
  void add(double t, const Reply& r) {
    std::lock_guard<std::mutex> lock(m);
    if (r.ok()) {
      ms.push_back(t);
      return;
    }
    ++failed;
    if (r.error.contains(QLatin1String("locked"), Qt::CaseInsensitive) || r.error.contains(QLatin1String("busy"), Qt::CaseInsensitive))
      ++locked;
    if (firstError.isEmpty()) firstError = r.error;
  }
  void report(benchmark::State& state, double seconds) {
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
    state.counters["saves"] = double(ms.size());
    state.counters["saves/s"] = seconds > 0 ? double(ms.size()) / seconds : 0;
    state.counters["p50_ms"] = at(0.50);
    state.counters["p95_ms"] = at(0.95);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.empty() ? 0 : ms.back();
    state.counters["failed"] = failed;
    state.counters["locked"] = locked;
  }
};

Reply SaveReceipt(IAppServer& s, const QByteArray& lines) {
  return AppServerApi(s).execService(QStringLiteral("THJService"), QStringLiteral("SaveToDB"),
                                     QStringLiteral("date=2026-01-05\r\ndjType=5\r\nwldw_id=1\r\nIntoStock_id=1\r\nOldBillid=0"),
                                     {Value::packet(lines), Value(), Value()});
}

void BM_AppServer_SavesWhileReportsRun(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    LoadSet set;
    if (!set.error.isEmpty()) return state.SkipWithError(set.error.toStdString().c_str());
    std::vector<std::unique_ptr<link::RemoteServer>> clients;
    QString e;
    for (int i = 0; i < 8; ++i) {
      clients.push_back(set.client(&e));
      if (!clients.back()) return state.SkipWithError(e.toStdString().c_str());
    }
    const QByteArray lines = ReceiptLines(200);
    state.ResumeTiming();

    SaveLog log;
    std::atomic<int> reportsLeft{2};
    std::vector<double> reportSeconds(2, 0);
    std::vector<QString> reportErrors(2);
    QElapsedTimer wall;
    wall.start();
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i)
      threads.emplace_back([&, i] {
        QElapsedTimer t;
        t.start();
        Reply r = AppServerApi(*clients[size_t(i)]).execProcQuery(QStringLiteral("bench.report"), QStringLiteral("ms=5000"));
        reportSeconds[size_t(i)] = double(t.nsecsElapsed()) / 1e9;
        if (!r.ok()) reportErrors[size_t(i)] = r.error;
        --reportsLeft;
      });
    for (int i = 2; i < 8; ++i)
      threads.emplace_back([&, i] {
        // saves go on as long as a report runs (bounded: 5,000 each)
        for (int k = 0; k < 5000 && reportsLeft > 0; ++k) {
          QElapsedTimer t;
          t.start();
          Reply r = SaveReceipt(*clients[size_t(i)], lines);
          log.add(double(t.nsecsElapsed()) / 1e6, r);
        }
      });
    for (auto& t : threads) t.join();
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    state.PauseTiming();
    log.report(state, seconds);
    state.counters["report_s"] = std::max(reportSeconds[0], reportSeconds[1]);
    state.counters["report_failed"] = double(!reportErrors[0].isEmpty() + !reportErrors[1].isEmpty());
    if (!log.firstError.isEmpty()) state.SetLabel(log.firstError.toStdString());
    else if (!reportErrors[0].isEmpty()) state.SetLabel(reportErrors[0].toStdString());
    clients.clear();
    set.tcp->stop();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AppServer_SavesWhileReportsRun)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_AppServer_SixtyFourWriters(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    LoadSet set;
    if (!set.error.isEmpty()) return state.SkipWithError(set.error.toStdString().c_str());
    std::vector<std::unique_ptr<link::RemoteServer>> clients;
    QString e;
    for (int i = 0; i < 64; ++i) {
      clients.push_back(set.client(&e));
      if (!clients.back()) return state.SkipWithError(e.toStdString().c_str());
    }
    const QByteArray lines = ReceiptLines(1);
    state.ResumeTiming();
    SaveLog log;
    QElapsedTimer wall;
    wall.start();
    std::vector<std::thread> threads;
    for (int i = 0; i < 64; ++i)
      threads.emplace_back([&, i] {
        for (int k = 0; k < 100; ++k) {
          QElapsedTimer t;
          t.start();
          Reply r = SaveReceipt(*clients[size_t(i)], lines);
          log.add(double(t.nsecsElapsed()) / 1e6, r);
        }
      });
    for (auto& t : threads) t.join();
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    state.PauseTiming();
    log.report(state, seconds);
    if (!log.firstError.isEmpty()) state.SetLabel(log.firstError.toStdString());
    clients.clear();
    set.tcp->stop();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AppServer_SixtyFourWriters)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
