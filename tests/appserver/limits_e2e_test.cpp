// The tovrin-appserver program under load it must shrug off: a crowd of
// connections that never log in and frames far too large, while good
// clients keep being served and the server's memory stays bounded; a
// request too big for the memory it may use; and a long statement that
// SIGTERM still stops at once.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <future>

#include "ServerProgram.h"
#include "link/AppServer.h"
#include "link/Frame.h"
#include "link/RemoteServer.h"
#include "link/Secure.h"
#include "support/TestSupport.h"

namespace tovrin::server::test {

namespace {

// The resident memory of a process in KiB (0 when unknown).
qint64 RssKiB(qint64 pid) {
  QFile f(QStringLiteral("/proc/%1/status").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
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
  bool start(qint64 memoryLimit = 0) {
    const QString dir = tovrin::test::freshDir(QStringLiteral("appserver_limits"));
    data_ = dir + QStringLiteral("/data");
    port_ = FreePort();
    QFile pw(dir + QStringLiteral("/server.pw"));
    if (!pw.open(QIODevice::WriteOnly) || pw.write(kServerPassword) < 0) return false;
    pw.close();
    const QStringList args{"--listen", "127.0.0.1", "--port", QString::number(port_), "--data", data_,
                           "--server-password-file", pw.fileName()};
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

// Connects and logs in; `create` makes the account set first (with the
// demonstration data: a few dozen goods).
void LoginClient(link::RemoteServer& c, uint16_t port, bool create) {
  ASSERT_TRUE(c.connect("127.0.0.1", port)) << c.lastError().toStdString();
  AppServerApi api(c);
  if (create) {
    Reply r = api.createProfile(QStringLiteral("profileName=acc\r\nprofileText=总店\r\ndemo=1\r\nServerPassword=") +
                                kServerPassword);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
  }
  ASSERT_TRUE(api.initDataBase("acc").ok());
  Reply r = api.login("UserId=1\r\nPassword=");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
}

QByteArray Header(uint32_t length, uint8_t type, uint32_t id) {
  QByteArray b;
  b.append(reinterpret_cast<const char*>(&length), 4);
  b.append(char(type));
  b.append(reinterpret_cast<const char*>(&id), 4);
  return b;
}

}  // namespace

TEST(AppServerLimits, CrowdBeforeLoginLeavesGoodClientsServedAndMemoryBounded) {
  if (!QFileInfo::exists(ServerProgram())) GTEST_SKIP() << "tovrin-appserver not built";
  // the crowd needs descriptors: raise the soft limit (the server inherits it)
  constexpr int kCrowd = 1000;
  rlimit lim{};
  ::getrlimit(RLIMIT_NOFILE, &lim);
  if (lim.rlim_cur < rlim_t(3 * kCrowd)) {
    lim.rlim_cur = std::min<rlim_t>(lim.rlim_max, rlim_t(3 * kCrowd));
    ::setrlimit(RLIMIT_NOFILE, &lim);
  }
  if (lim.rlim_cur < rlim_t(kCrowd + 200)) GTEST_SKIP() << "descriptor limit " << lim.rlim_cur << " too low";

  ServerProcess server;
  ASSERT_TRUE(server.start());
  link::RemoteOptions o;
  o.callTimeoutMs = 5000;
  link::RemoteServer early(o);
  LoginClient(early, server.port(), true);
  const qint64 before = RssKiB(server.pid());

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
  const qint64 during = RssKiB(server.pid());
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

}  // namespace tovrin::server::test
