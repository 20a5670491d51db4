// The tovrin-appserver program under load it must shrug off: a crowd of
// connections that never log in and frames far too large, while good
// clients keep being served and the server's memory stays bounded; a
// request too big for the memory it may use; and a long statement that
// SIGTERM still stops at once.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <atomic>
#include <deque>
#include <future>
#include <thread>

#include "RawClient.h"
#include "ServerProgram.h"
#include "link/AppServer.h"
#include "link/Frame.h"
#include "link/RemoteServer.h"
#include "link/Secure.h"
#include "platform/data/DataSet.h"
#include "support/TestSupport.h"

namespace tovrin::server::test {

namespace {

// A figure in KiB of a process's status: its resident memory ("VmRSS:"),
// its peak ("VmHWM:"); 0 when unknown.
qint64 StatusKiB(qint64 pid, const char* key = "VmRSS:") {
  QFile f(QStringLiteral("/proc/%1/status").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(key)) return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
  return 0;
}

// A connection from a local address of 127.0.0.0/8; -1 when it failed.
int ConnectFrom(const char* from, uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  ::inet_pton(AF_INET, from, &local.sin_addr);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The server's password for making account sets.
const char* const kServerPassword = "server-pass-1";

// The server program on a free port with a data folder of its own.
class ServerProcess {
 public:
  // `memoryLimit`: the address space the server may use (prlimit), 0 = none
  // `more`: further options of the server
  bool start(qint64 memoryLimit = 0, const QStringList& more = {}) {
    const QString dir = tovrin::test::freshDir(QStringLiteral("appserver_limits"));
    data_ = dir + QStringLiteral("/data");
    port_ = FreePort();
    QFile pw(dir + QStringLiteral("/server.pw"));
    if (!pw.open(QIODevice::WriteOnly) || pw.write(kServerPassword) < 0) return false;
    pw.close();
    const QStringList args = QStringList{"--listen", "127.0.0.1", "--port", QString::number(port_), "--data", data_,
                           "--server-password-file", pw.fileName()} + more;
    if (memoryLimit > 0)
      p_.start(QStringLiteral("prlimit"), QStringList{QStringLiteral("--as=%1").arg(memoryLimit), "--", ServerProgram()} + args);
    else
      p_.start(ServerProgram(), args);
    return p_.waitForReadyRead(10000);
  }
  ~ServerProcess() {
    if (p_.state() != QProcess::NotRunning) {
      p_.kill();
      p_.waitForFinished(5000);
    }
  }
  uint16_t port() const { return port_; }
  qint64 pid() const { return p_.processId(); }
  QProcess& process() { return p_; }

 private:
  QProcess p_;
  QString data_;
  uint16_t port_ = 0;
};

// Connects and logs in (the administrator, or the demonstration set's clerk
// "2"); `create` makes the account set first (with the demonstration data: a
// few dozen goods).
void LoginClient(link::RemoteServer& c, uint16_t port, bool create, const char* user = "1") {
  ASSERT_TRUE(c.connect("127.0.0.1", port)) << c.lastError().toStdString();
  AppServerApi api(c);
  if (create) {
    Reply r = api.createProfile(QStringLiteral("profileName=acc\r\nprofileText=总店\r\ndemo=1\r\nServerPassword=") +
                                kServerPassword);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
  }
  ASSERT_TRUE(api.initDataBase("acc").ok());
  Reply r = api.login(QStringLiteral("UserId=%1\r\nPassword=").arg(QLatin1String(user)));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
}

// A bare client of the set "acc" logged in as `user` (empty password);
// `login` receives the login's reply.
std::unique_ptr<RawClient> RawLogin(uint16_t port, const char* user, const char* from = nullptr, Reply* login = nullptr) {
  auto c = std::make_unique<RawClient>(port, from);
  c->hello();
  Reply r = c->login(QStringLiteral("acc"), QLatin1String(user));
  if (login) *login = r;
  return c;
}

// Raises the soft limit of descriptors to n (the server inherits it); false
// when the hard limit does not allow it.
bool RaiseDescriptorLimit(rlim_t n) {
  rlimit lim{};
  ::getrlimit(RLIMIT_NOFILE, &lim);
  if (lim.rlim_cur < n) {
    lim.rlim_cur = std::min(lim.rlim_max, n);
    ::setrlimit(RLIMIT_NOFILE, &lim);
  }
  return lim.rlim_cur >= n;
}

}  // namespace

TEST(AppServerLimits, CrowdBeforeLoginLeavesGoodClientsServedAndMemoryBounded) {
  if (!QFileInfo::exists(ServerProgram())) GTEST_SKIP() << "tovrin-appserver not built";
  // the crowd needs descriptors: raise the soft limit (the server inherits it)
  constexpr int kCrowd = 1000;
  if (!RaiseDescriptorLimit(rlim_t(3 * kCrowd)) && !RaiseDescriptorLimit(rlim_t(kCrowd + 200)))
    GTEST_SKIP() << "descriptor limit too low";

  ServerProcess server;
  ASSERT_TRUE(server.start());
  link::RemoteOptions o;
  o.callTimeoutMs = 5000;
  link::RemoteServer early(o);
  LoginClient(early, server.port(), true);
  const qint64 before = StatusKiB(server.pid());

  // half the crowd from one address (most are turned away at once), half
  // from 125 addresses, four each; every one says hello and then idles
  std::vector<int> crowd;
  for (int i = 0; i < kCrowd; ++i) {
    const QByteArray from = i < kCrowd / 2 ? QByteArray("127.0.0.2") : QByteArray("127.0.1.") + QByteArray::number(1 + i % 125);
    const int fd = ConnectFrom(from.constData(), server.port());
    if (fd < 0) continue;
    link::SecureChannel ch;
    link::WriteAll(fd, link::EncodeFrame(link::FrameType::Hello, 0, link::EncodeHello(ch.prepareClient())), 200);
    crowd.push_back(fd);
  }
  EXPECT_GT(crowd.size(), size_t(kCrowd * 9 / 10));
  {  // a frame header of 4 GiB before the login
    const int fd = ConnectFrom("127.0.0.3", server.port());
    ASSERT_GE(fd, 0);
    link::SecureChannel ch;
    ASSERT_EQ(link::WriteAll(fd, link::EncodeFrame(link::FrameType::Hello, 0, link::EncodeHello(ch.prepareClient())), 2000),
              link::IoStatus::Ok);
    link::Frame f;
    link::FrameReader reader(fd);
    ASSERT_EQ(reader.read(&f, 5000, 5000, 1 << 16), link::IoStatus::Ok);
    uint16_t version = 0;
    QByteArray key, proof, name;
    QString refusal;
    if (f.type == link::FrameType::Error) link::DecodeText(f.payload, &refusal);
    ASSERT_TRUE(link::DecodeWelcome(f.payload, &version, &key, &proof)) << int(f.type) << " " << f.payload.size() << " " << refusal.toStdString();
    ASSERT_TRUE(ch.establishClient(key) && ch.unseal(link::FrameType::Welcome, 0, proof, &name));
    ASSERT_EQ(link::WriteAll(fd, Header(0xffffffffu, 3, 1), 2000), link::IoStatus::Ok);
    ASSERT_EQ(reader.read(&f, 5000, 5000, 1 << 16), link::IoStatus::Ok);
    ASSERT_TRUE(ch.open(&f));
    QString text;
    ASSERT_TRUE(link::DecodeText(f.payload, &text));
    EXPECT_TRUE(text.contains("上限")) << text.toStdString();
    ::close(fd);
  }

  // while the crowd is there: the client from before and a new one are served
  link::RemoteServer late(o);
  LoginClient(late, server.port(), false);
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(AppServerApi(late).execQuery("SELECT 1 AS x").ok());
    ASSERT_TRUE(AppServerApi(early).execQuery("SELECT 2 AS x").ok());
  }
  const qint64 during = StatusKiB(server.pid());
  std::printf("crowd of %zu: server memory %lld KiB before, %lld KiB during; 40 requests took %lld ms\n", crowd.size(),
              static_cast<long long>(before), static_cast<long long>(during), static_cast<long long>(t.elapsed()));
  EXPECT_LT(during - before, 128 * 1024) << "the waiting connections take too much memory";
  for (int fd : crowd) ::close(fd);
}

TEST(AppServerLimits, RequestTooBigForTheMemoryEndsOnlyItsConnection) {
  if (!QFileInfo::exists(ServerProgram())) GTEST_SKIP() << "tovrin-appserver not built";
  QProcess probe;
  probe.start(QStringLiteral("prlimit"), {"--version"});
  if (!probe.waitForFinished(5000) || probe.exitCode() != 0) GTEST_SKIP() << "prlimit not available";
  ServerProcess server;
  ASSERT_TRUE(server.start(450ll * 1024 * 1024));
  link::RemoteServer good;
  LoginClient(good, server.port(), true);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    link::RemoteServer greedy;
    LoginClient(greedy, server.port(), false);
    // 120 MiB of SQL text: the frame, its text and the translation pass the limit
    EXPECT_FALSE(AppServerApi(greedy).execQuery(QString(120 * 1024 * 1024, QChar('a'))).ok());
    EXPECT_EQ(server.process().state(), QProcess::Running);
    EXPECT_TRUE(AppServerApi(good).connectionVar().ok());
  }
}

TEST(AppServerLimits, SigtermStopsARunningStatementAtOnce) {
  if (!QFileInfo::exists(ServerProgram())) GTEST_SKIP() << "tovrin-appserver not built";
  ServerProcess server;
  ASSERT_TRUE(server.start());
  link::RemoteServer client;
  LoginClient(client, server.port(), true);
  // a read that would take many minutes
  auto running = std::async(std::launch::async, [&] {
    return AppServerApi(client).execQuery(
        "SELECT count(*) AS c FROM basegoods a, basegoods b, basegoods c, basegoods d, basegoods e, basegoods f");
  });
  ASSERT_EQ(running.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout) << running.get().error.toStdString();
  QElapsedTimer t;
  t.start();
  server.process().terminate();
  ASSERT_TRUE(server.process().waitForFinished(10000));
  EXPECT_EQ(server.process().exitCode(), 0);
  std::printf("stopped %lld ms after SIGTERM\n", static_cast<long long>(t.elapsed()));
  ASSERT_EQ(running.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_FALSE(running.get().ok());
}

namespace {

// One receipt of one line of a demonstration goods that keeps no batches.
class OneLineReceipt {
 public:
  explicit OneLineReceipt(AppServerApi& api) : api_(api) {
    Reply r = api_.execQuery(
        "SELECT (SELECT min(g.id) FROM basegoods AS g WHERE g.sonnum = 0 AND ifnull(g.isPici, 0) = 0) AS g, "
        "(SELECT min(id) FROM baseWLDW WHERE sonnum = 0) AS w, (SELECT min(id) FROM baseCK WHERE sonnum = 0) AS k");
    if (!r.ok()) return;
    DataSet ids;
    ids.loadFromPacket(r.packet);
    ids.first();
    goods_ = ids.fieldByName("g").asString();
    params_ = QStringLiteral("date=2026-01-10\r\ndjType=5\r\nwldw_id=%1\r\nIntoStock_id=%2\r\nOldBillid=0\r\n")
                  .arg(ids.fieldByName("w").asString(), ids.fieldByName("k").asString());
    r = api_.execQuery("SELECT id FROM baseGoodsUnit WHERE fzdwid = 0 AND Goodsid = " + goods_);
    if (!r.ok()) return;
    DataSet unit;
    unit.loadFromPacket(r.packet);
    unit.first();
    unit_ = unit.fieldByName("id").asString();
  }
  Reply save(int n) {
    DataSet ds;
    for (const char* f : {"goodsid", "unitid", "qty", "Price", "Total", "taxTotalSum"})
      ds.addFieldDef(QLatin1String(f), FieldType::String, 30);
    ds.createDataSet();
    ds.appendRecord({goods_, unit_, "1", "5", "5", "5"});
    return api_.execService("THJService", "SaveToDB", params_ + QStringLiteral("RequestKey=one-line-%1").arg(n),
                            {Value::packet(ds.toPacket()), Value(), Value()});
  }

 private:
  AppServerApi& api_;
  QString goods_, unit_, params_;
};

}  // namespace

// The clerk sends writes whose reading part would run for minutes, one after
// the other; meanwhile the administrator's one-line saves go through at once
// and each of the clerk's writes is stopped soon and rolled back.
TEST(AppServerLimits, SlowClientSqlWritesNeitherHoldTheWriterNorRunLong) {
  if (!QFileInfo::exists(ServerProgram())) GTEST_SKIP() << "tovrin-appserver not built";
  ServerProcess server;
  ASSERT_TRUE(server.start());
  link::RemoteOptions o;
  o.callTimeoutMs = 120000;
  link::RemoteServer admin(o), clerk(o);
  LoginClient(admin, server.port(), true);
  LoginClient(clerk, server.port(), false, "2");
  AppServerApi adminApi(admin);
  OneLineReceipt receipt(adminApi);
  {
    const Reply first = receipt.save(0);
    ASSERT_TRUE(first.ok()) << first.error.toStdString();
  }
  const QString slowRows = "FROM djList a, djList b, djList c, djList d WHERE a.qty + b.qty + c.qty + d.qty < -1e12";
  // (the first writes a row before its slow statement: rolled back with it)
  const QStringList slowWrites{
      "INSERT INTO baseKuCunChaXun(mokuaileixing, name, czy_id) VALUES(9, 'first', 2)\r\n"
      "INSERT INTO baseKuCunChaXun(mokuaileixing, name, czy_id) SELECT 9, 'x', 2 " + slowRows,
      "UPDATE djindex SET printNum = printNum WHERE id IN (SELECT a.id " + slowRows + ")"};
  std::atomic<bool> done{false};
  std::vector<qint64> attackMs;
  std::vector<QString> attackErrors;
  std::thread attacker([&] {
    AppServerApi api(clerk);
    for (int i = 0; !done; ++i) {
      QElapsedTimer t;
      t.start();
      const Reply r = api.execUpdate(slowWrites[i % 2]);
      attackMs.push_back(t.elapsed());
      attackErrors.push_back(r.ok() ? QStringLiteral("(succeeded)") : r.error);
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // the saves spread over more than the clerk's pause after a stopped write
  std::vector<qint64> saveMs;
  for (int i = 1; i <= 20; ++i) {
    if (i > 1) std::this_thread::sleep_for(std::chrono::milliseconds(600));
    QElapsedTimer t;
    t.start();
    const Reply r = receipt.save(i);
    saveMs.push_back(t.elapsed());
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
  }
  done = true;
  attacker.join();
  std::sort(saveMs.begin(), saveMs.end());
  std::printf("20 saves beside slow client writes: median %lld ms, slowest %lld ms; %zu client writes, slowest %lld ms\n",
              static_cast<long long>(saveMs[10]), static_cast<long long>(saveMs.back()), attackMs.size(),
              static_cast<long long>(*std::max_element(attackMs.begin(), attackMs.end())));
  EXPECT_LT(saveMs.back(), 2000) << "a save waited behind the client's write";
  // the first is stopped and rolled back, the next ones wait out a pause
  ASSERT_FALSE(attackErrors.empty());
  EXPECT_TRUE(attackErrors[0].contains(QStringLiteral("时间限制，已被中止，数据未改变"))) << attackErrors[0].toStdString();
  for (size_t i = 0; i < attackErrors.size(); ++i) {
    EXPECT_TRUE(attackErrors[i].contains(QStringLiteral("时间限制"))) << attackErrors[i].toStdString();
    EXPECT_LT(attackMs[i], 10000);
  }
  const Reply kept = adminApi.execQuery("SELECT count(*) AS n FROM baseKuCunChaXun WHERE name = 'first'");
  ASSERT_TRUE(kept.ok()) << kept.error.toStdString();
  DataSet n;
  n.loadFromPacket(kept.packet);
  n.first();
  EXPECT_EQ(n.fieldByName("n").asInteger(), 0);
}

// Rows of many values of 15 MB each, from one operator and from several at
// once: what the server builds stays within its budget of bytes in flight,
// and a small query is served afterwards.
TEST(AppServerLimits, WideRowsOfHugeValuesStayWithinTheMemoryBudget) {
  if (!QFileInfo::exists(ServerProgram())) GTEST_SKIP() << "tovrin-appserver not built";
  ServerProcess server;
  ASSERT_TRUE(server.start());
  link::RemoteOptions o;
  o.callTimeoutMs = 120000;
  link::RemoteServer admin(o);
  LoginClient(admin, server.port(), true);
  auto wide = [](int columns) {
    QStringList cols;
    for (int c = 0; c < columns; ++c) cols << QStringLiteral("\"printf\"('%.*c', 15000000, 'a') AS c%1").arg(c);
    return "SELECT " + cols.join(", ");
  };
  const auto refusedOrServed = [](const Reply& r) {
    return r.ok() || r.error.contains(QStringLiteral("上限")) || r.error.contains(QStringLiteral("内存"));
  };
  {  // within the budget: served, each text cut to what a result keeps
    const Reply r = AppServerApi(admin).execQuery(wide(20));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    DataSet row;
    row.loadFromPacket(r.packet);
    row.first();
    EXPECT_EQ(row.fieldByName("c19").asString(), QString(8000, QChar('a')));
  }
  for (int columns : {50, 60}) {
    const Reply r = AppServerApi(admin).execQuery(wide(columns));
    EXPECT_TRUE(refusedOrServed(r)) << columns << ": " << r.error.toStdString();
  }
  std::vector<std::unique_ptr<link::RemoteServer>> clients;
  for (int i = 0; i < 3; ++i) {
    clients.push_back(std::make_unique<link::RemoteServer>(o));
    LoginClient(*clients.back(), server.port(), false, i % 2 ? "2" : "1");
  }
  std::vector<std::future<Reply>> running;
  for (auto& c : clients)
    running.push_back(std::async(std::launch::async, [&, c = c.get()] { return AppServerApi(*c).execQuery(wide(40)); }));
  for (auto& f : running) {
    const Reply r = f.get();
    EXPECT_TRUE(refusedOrServed(r)) << r.error.toStdString();
  }
  const qint64 peak = StatusKiB(server.pid(), "VmHWM:");
  std::printf("peak server memory after rows of 20, 50, 60 and 3 x 40 values of 15 MB: %lld MiB\n",
              static_cast<long long>(peak / 1024));
  EXPECT_LT(peak, (768 + 256) * 1024);
  EXPECT_TRUE(AppServerApi(admin).execQuery("SELECT 1 AS x").ok());
  EXPECT_EQ(server.process().state(), QProcess::Running);
}

TEST(AppServerLimits, FramesOfOneOperatorLeaveTheBudgetToTheOthers) {
  if (!QFileInfo::exists(ServerProgram())) GTEST_SKIP() << "tovrin-appserver not built";
  constexpr int kSessions = 48;
  ASSERT_TRUE(RaiseDescriptorLimit(rlim_t(kSessions + 250)));
  ServerProcess server;
  ASSERT_TRUE(server.start(0, {"--max-sessions-per-operator", "100"}));
  link::RemoteOptions o;
  o.callTimeoutMs = 10000;
  link::RemoteServer admin(o);
  LoginClient(admin, server.port(), true);
  // the administrator's open session, a new login and a small request of
  // the clerk are all served
  auto othersServed = [&](const char* when) {
    SCOPED_TRACE(when);
    for (int i = 0; i < 10; ++i) {
      Reply r = AppServerApi(admin).execQuery("SELECT 1 AS x");
      ASSERT_TRUE(r.ok()) << r.error.toStdString();
    }
    link::RemoteServer late(o);
    LoginClient(late, server.port(), false);
    Reply login;
    auto clerk = RawLogin(server.port(), "2", "127.0.0.7", &login);
    ASSERT_TRUE(login.ok()) << login.error.toStdString();
    Reply r = clerk->call({QStringLiteral("ExecQuery"), QStringLiteral("SELECT 2 AS x"), {}, {}, {}}, 3);
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
  };
  const qint64 before = StatusKiB(server.pid());
  // 48 sessions of the clerk each begin a frame of 8 MiB, and more the
  // halves of 4 MiB down to 16 bytes: the headers alone
  constexpr uint32_t kDeclared = 8u << 20;
  std::vector<uint32_t> declared(kSessions, kDeclared);
  for (uint32_t n = kDeclared / 2; n >= 16; n /= 2) declared.push_back(n);
  std::vector<std::unique_ptr<RawClient>> clerks;
  for (uint32_t n : declared) {
    Reply login;
    clerks.push_back(RawLogin(server.port(), "2", nullptr, &login));
    ASSERT_TRUE(login.ok()) << clerks.size() << " " << login.error.toStdString();
    clerks.back()->send(Header(n, 3, 3));
  }
  othersServed("headers");
  // then 7 MiB of each frame: the clerk's share of the budget runs out, the others' frames are served still
  const QByteArray body(7 << 20, 'x');
  for (int i = 0; i < kSessions; ++i) link::WriteAll(clerks[i]->fd(), body, 10000);
  int refused = 0;
  for (int i = 0; i < kSessions; ++i) {
    pollfd p{clerks[i]->fd(), POLLIN, 0};
    refused += ::poll(&p, 1, 0) == 1;
  }
  const qint64 during = StatusKiB(server.pid());
  othersServed("bodies");
  std::printf("%d frames of 8 MiB begun, %d refused; server memory %lld KiB before, %lld KiB with 7 MiB of each\n",
              kSessions, refused, static_cast<long long>(before), static_cast<long long>(during));
  // a quarter of the 768 MiB budget is one operator's: 24 such frames
  EXPECT_GE(refused, kSessions / 3);
  EXPECT_LT(during - before, (192 + 160) * 1024);
}

TEST(AppServerLimits, ConnectionFloodLeavesLoginsFromAnotherAddressServed) {
  if (!QFileInfo::exists(ServerProgram())) GTEST_SKIP() << "tovrin-appserver not built";
  constexpr size_t kKeptOpen = 600;
  ASSERT_TRUE(RaiseDescriptorLimit(rlim_t(3 * kKeptOpen)));
  ServerProcess server;
  ASSERT_TRUE(server.start());
  { link::RemoteServer maker; LoginClient(maker, server.port(), true); }
  // three floods of up to 4,000 new connections a second each for up to
  // 8 s, half from one address and half from 198, half of them saying
  // hello; the last 200 of each stay open
  std::atomic<bool> floodOver{false};
  std::atomic<int> made{0};
  std::vector<std::thread> floods;
  for (int k = 0; k < 3; ++k)
    floods.emplace_back([&, k] {
      std::deque<int> open;
      QElapsedTimer t;
      t.start();
      for (int i = 0; !floodOver && i < 16000 && t.elapsed() < 8000; ++i) {
        const QByteArray from = i % 2 ? QByteArray("127.0.0.2")
                                      : QByteArray("127.0.") + QByteArray::number(2 + k) + '.' + QByteArray::number(1 + i / 2 % 198);
        const int fd = ConnectFrom(from.constData(), server.port());
        if (fd >= 0) {
          if (i % 4 < 2) {
            link::SecureChannel ch;
            link::WriteAll(fd, link::EncodeFrame(link::FrameType::Hello, 0, link::EncodeHello(ch.prepareClient())), 0);
          }
          open.push_back(fd);
          ++made;
        }
        while (open.size() > kKeptOpen / 3) {
          ::close(open.front());
          open.pop_front();
        }
        if (i % 40 == 39) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      for (int fd : open) ::close(fd);
    });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // ten good logins from another address during the flood
  link::RemoteOptions o;
  o.callTimeoutMs = 20000;
  int good = 0;
  QStringList errors;
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < 10; ++i) {
    link::RemoteServer c(o);
    AppServerApi api(c);
    Reply r;
    if (!c.connect("127.0.0.1", server.port())) {
      errors << c.lastError();
      continue;
    }
    if (!(r = api.initDataBase("acc")).ok() || !(r = api.login("UserId=1\r\nPassword=")).ok() ||
        !(r = api.execQuery("SELECT 1 AS x")).ok()) {
      errors << r.error;
      continue;
    }
    ++good;
  }
  const qint64 loginsMs = t.elapsed();
  floodOver = true;
  for (auto& f : floods) f.join();
  // a burst from one address: past its first connections, refused at once with a reason
  constexpr int kBurst = 400;
  std::vector<int> burst;
  for (int i = 0; i < kBurst; ++i)
    if (const int fd = ConnectFrom("127.0.0.4", server.port()); fd >= 0) burst.push_back(fd);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  int rateRefused = 0;
  for (int fd : burst) {
    pollfd p{fd, POLLIN, 0};
    link::Frame f;
    QString text;
    if (::poll(&p, 1, 0) == 1 && link::FrameReader(fd).read(&f, 100, 100, 1 << 16) == link::IoStatus::Ok &&
        f.type == link::FrameType::Error && link::DecodeText(f.payload, &text) && text.contains("频繁"))
      ++rateRefused;
    ::close(fd);
  }
  std::printf("flood of %d connections: %d of 10 logins from another address served (%lld ms); "
              "%d of %d connections of a burst from one address refused at once\n",
              made.load(), good, static_cast<long long>(loginsMs), rateRefused, kBurst);
  EXPECT_EQ(good, 10) << errors.join(" | ").toStdString();
  EXPECT_GT(rateRefused, kBurst / 4);
}

TEST(AppServerLimits, OneOperatorCannotTakeEverySlot) {
  if (!QFileInfo::exists(ServerProgram())) GTEST_SKIP() << "tovrin-appserver not built";
  struct Case {
    QStringList options;
    int clerkTries, clerkServed;
  };
  // 10 slots keep 2 for the administrator; a cap of 3 sessions an operator
  for (const Case& k : {Case{{"--max-connections", "10"}, 12, 8}, Case{{"--max-sessions-per-operator", "3"}, 5, 3}}) {
    SCOPED_TRACE(k.options.join(' ').toStdString());
    ServerProcess server;
    ASSERT_TRUE(server.start(0, k.options));
    { link::RemoteServer maker; LoginClient(maker, server.port(), true); }
    std::vector<std::unique_ptr<RawClient>> clerks;
    int served = 0;
    for (int i = 0; i < k.clerkTries; ++i) {
      Reply login;
      clerks.push_back(RawLogin(server.port(), "2", nullptr, &login));
      if (login.ok()) {
        ++served;
        continue;
      }
      // the refusal is the login's reply, and the connection stays for another try
      EXPECT_TRUE(login.error.contains("连接数已满")) << login.error.toStdString();
      EXPECT_TRUE(clerks.back()->call({QStringLiteral("ConnectionVar"), {}, {}, {}, {}}, 3).ok());
    }
    EXPECT_EQ(served, k.clerkServed);
    link::RemoteServer admin;
    LoginClient(admin, server.port(), false);
    EXPECT_TRUE(AppServerApi(admin).execQuery("SELECT 1 AS x").ok());
    std::printf("%d of %d logins of the clerk served, the administrator's login served\n", served, k.clerkTries);
  }
}

TEST(AppServerLimits, PushedOutAndStoppedConnectionsAreToldWhy) {
  if (!QFileInfo::exists(ServerProgram())) GTEST_SKIP() << "tovrin-appserver not built";
  ServerProcess server;
  ASSERT_TRUE(server.start());
  auto loggedIn = [&] {
    Reply login;
    auto c = RawLogin(server.port(), "1", "127.0.0.8", &login);
    EXPECT_TRUE(login.ok()) << login.error.toStdString();
    return c;
  };
  { link::RemoteServer maker; LoginClient(maker, server.port(), true); }
  // 16 connections of one address wait for their login: a 17th pushes the oldest out
  std::vector<std::unique_ptr<RawClient>> waiting;
  for (int i = 0; i < 17; ++i) {
    waiting.push_back(std::make_unique<RawClient>(server.port(), "127.0.0.5"));
    waiting.back()->hello();
  }
  const QString pushed = waiting.front()->refused();
  EXPECT_TRUE(pushed.contains("连接")) << pushed.toStdString();
  // at SIGTERM: a logged-in client, one after its handshake, one before it
  auto idle = loggedIn();
  RawClient shaken(server.port(), "127.0.0.9");
  shaken.hello();
  RawClient bare(server.port(), "127.0.0.10");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.process().terminate();
  for (RawClient* c : {idle.get(), &shaken, &bare}) {
    const QString text = c->refused();
    EXPECT_TRUE(text.contains("正在停止")) << text.toStdString();
  }
  ASSERT_TRUE(server.process().waitForFinished(10000));
  std::printf("pushed out: \"%s\"\n", qPrintable(pushed));
}

}  // namespace tovrin::server::test
