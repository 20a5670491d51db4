// The TCP transport: broken frames, clients that vanish mid-request, lost
// connections and time-outs.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sodium.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "RawClient.h"
#include "ServerFixture.h"
#include "link/Frame.h"
#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "link/Secure.h"

namespace tovrin::server::test {

namespace {

// A statement that runs for minutes unless something stops it; write=1
// changes data first (so it runs as a write, holding the writers' gate).
TOVRIN_REGISTER_PROC("test.spin", [](ProcContext& c) {
  if (c.param(QStringLiteral("write")) == QLatin1String("1"))
    ExecOrThrow(c.db(), QStringLiteral("CREATE TABLE IF NOT EXISTS test_spin(v INTEGER); INSERT INTO test_spin VALUES(1)"));
  Statement st(c.db(), QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 2000000000) "
                                      "SELECT count(*) FROM n"));
  st.step();
});

int ListenLoopback(uint16_t* port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  EXPECT_EQ(::listen(fd, 8), 0);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  *port = ntohs(a.sin_port);
  return fd;
}

// Accepts one connection within 5 s; -1 when none came.
int AcceptOne(int listenFd) {
  pollfd p{listenFd, POLLIN, 0};
  if (::poll(&p, 1, 5000) != 1) return -1;
  return ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
}

// Passes one connection through to the server and keeps every byte that
// crosses it, both ways (what a capture of the wire would see).
class CapturingProxy {
 public:
  explicit CapturingProxy(uint16_t target) : listen_(ListenLoopback(&port_)) {
    thread_ = std::thread([this, target] { run(target); });
  }
  ~CapturingProxy() {
    stop_ = true;
    thread_.join();
    ::close(listen_);
  }
  uint16_t port() const { return port_; }
  QByteArray captured() {
    std::lock_guard<std::mutex> lock(mutex_);
    return bytes_;
  }

 private:
  void run(uint16_t target) {
    const int client = AcceptOne(listen_);
    if (client < 0) return;
    RawClient server(target);
    int fds[2] = {client, server.fd()};
    char buf[65536];
    // bounded: ends when a side closes, when the test is done, or after 30 s
    for (int slice = 0; slice < 300 && !stop_; ++slice) {
      pollfd p[2] = {{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}};
      if (::poll(p, 2, 100) <= 0) continue;
      bool closed = false;
      for (int i = 0; i < 2; ++i) {
        if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t n = ::recv(fds[i], buf, sizeof buf, 0);
        if (n <= 0) {
          closed = true;
          continue;
        }
        {
          std::lock_guard<std::mutex> lock(mutex_);
          bytes_.append(buf, qsizetype(n));
        }
        link::WriteAll(fds[1 - i], QByteArray(buf, qsizetype(n)), 2000);
      }
      if (closed) break;
    }
    ::close(client);
  }

  uint16_t port_ = 0;
  int listen_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  QByteArray bytes_;
};

}  // namespace

class TransportTest : public ServerTest {
 protected:
  // Waits until only `n` connections are left on the server.
  void waitConnections(int n) {
    for (int i = 0; i < 300 && tcp_->connectionCount() > n; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(tcp_->connectionCount(), n);
  }
  // A server of its own on a free port.
  static std::unique_ptr<net::TcpServer> Started(std::shared_ptr<ServerCore> core, net::TcpServerOptions o = {}) {
    o.port = 0;
    auto tcp = std::make_unique<net::TcpServer>(std::move(core), o);
    QString e;
    EXPECT_TRUE(tcp->start(&e)) << e.toStdString();
    return tcp;
  }
  // One with these caps of connections waiting for their login (of one
  // address, in all).
  std::unique_ptr<net::TcpServer> WaitingCapped(int perAddress, int total) {
    net::TcpServerOptions o;
    o.maxPendingPerAddress = perAddress;
    o.maxPending = total;
    return Started(core_, o);
  }
};

// Frames read as their bytes come: in pieces that split a header anywhere,
// or several frames (one larger than the reader's buffer) in one send, so
// that one read takes the end of one frame and the start of the next. An
// oversized length is refused on its own four bytes. Sealed frames open
// where they arrived.
TEST(FrameReading, PiecesSeveralInOneReadAndOversizedLength) {
  link::SecureChannel client, server;
  const link::ServerKey key = link::GenerateServerKey();
  ASSERT_TRUE(server.establishServer(key, client.prepareClient()));
  ASSERT_TRUE(client.establishClient(key.publicKey));
  const std::vector<QByteArray> payloads = {QByteArray("第一个请求"), QByteArray(3000, 'x'),
                                            QByteArray(int(link::FrameReader::kBufferSize) * 3 + 7, 'y'),
                                            QByteArray("最后一个")};
  for (const bool inPieces : {true, false}) {
    SCOPED_TRACE(inPieces ? "in pieces" : "at once");
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    QByteArray all;
    for (size_t i = 0; i < payloads.size(); ++i) all += client.frame(link::FrameType::Request, uint32_t(7 + i), payloads[i]);
    std::thread writer([&] {
      if (!inPieces) {
        EXPECT_EQ(link::WriteAll(fds[0], all, 3000), link::IoStatus::Ok);
        return;
      }
      for (qsizetype at = 0, step = 1; at < all.size(); at += step, step = step % 4 + 1) {
        const qsizetype n = std::min(step, all.size() - at);
        ASSERT_EQ(::send(fds[0], all.constData() + at, size_t(n), 0), ssize_t(n));
        std::this_thread::sleep_for(std::chrono::microseconds(at < 40 ? 2000 : 0));
      }
    });
    link::FrameReader reader(fds[1]);
    for (size_t i = 0; i < payloads.size(); ++i) {
      link::Frame f;
      ASSERT_EQ(reader.read(&f, 3000, 3000, link::kDefaultMaxFrame), link::IoStatus::Ok) << i;
      ASSERT_TRUE(server.open(&f)) << i;
      EXPECT_EQ(f.id, 7u + i);
      EXPECT_EQ(f.payload, payloads[i]) << i;
    }
    writer.join();
    const uint32_t huge = 2000;
    ASSERT_EQ(::send(fds[0], &huge, 4, 0), 4);
    link::Frame f;
    EXPECT_EQ(reader.read(&f, 3000, 3000, 1024), link::IoStatus::TooLarge);
    ::close(fds[0]);
    ::close(fds[1]);
  }
}

// A frame's seal is the plain XChaCha20-Poly1305 of its count as the nonce,
// whether the subkey was made ahead or at once: builds before and after
// talk. A frame opened under another count, or changed, does not open.
TEST(FrameCipher, SealsAsThePlainConstructionAndOpensOnlyItsOwn) {
  unsigned char key[32];
  for (int i = 0; i < 32; ++i) key[i] = uchar(i * 7 + 3);
  link::FrameCipher sealer(key), opener(key);
  const unsigned char ad[5] = {3, 9, 0, 0, 0};
  for (const uint64_t counter : {uint64_t(0), uint64_t(1), uint64_t(300), (uint64_t(1) << 32) + 5}) {
    for (const int size : {0, 1, 64, 1000}) {
      SCOPED_TRACE(testing::Message() << "counter " << counter << ", size " << size);
      QByteArray plain(size, Qt::Uninitialized);
      for (int i = 0; i < size; ++i) plain[i] = char(i * 31 + int(counter));
      unsigned char nonce[crypto_aead_xchacha20poly1305_ietf_NPUBBYTES] = {};
      std::memcpy(nonce, &counter, sizeof counter);
      QByteArray expected(size + link::FrameCipher::kTagSize, Qt::Uninitialized);
      crypto_aead_xchacha20poly1305_ietf_encrypt(reinterpret_cast<uchar*>(expected.data()), nullptr,
                                                 reinterpret_cast<const uchar*>(plain.constData()), size_t(size), ad,
                                                 sizeof ad, nullptr, nonce, key);
      if (size % 2) sealer.prepare(counter);
      QByteArray sealed(expected.size(), Qt::Uninitialized);
      sealer.seal(counter, ad, sizeof ad, reinterpret_cast<const uchar*>(plain.constData()), size_t(size),
                  reinterpret_cast<uchar*>(sealed.data()));
      EXPECT_EQ(sealed, expected);
      QByteArray opened(size, Qt::Uninitialized);
      EXPECT_FALSE(opener.open(counter + 1, ad, sizeof ad, reinterpret_cast<const uchar*>(sealed.constData()),
                               size_t(sealed.size()), reinterpret_cast<uchar*>(opened.data())));
      QByteArray changed = sealed;
      changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 1);
      EXPECT_FALSE(opener.open(counter, ad, sizeof ad, reinterpret_cast<const uchar*>(changed.constData()),
                               size_t(changed.size()), reinterpret_cast<uchar*>(opened.data())));
      // in place, as frames are opened
      ASSERT_TRUE(opener.open(counter, ad, sizeof ad, reinterpret_cast<const uchar*>(sealed.constData()),
                              size_t(sealed.size()), reinterpret_cast<uchar*>(sealed.data())));
      EXPECT_EQ(sealed.left(size), plain);
    }
  }
}

// Texts are converted straight into the frame and back into the texts of a
// request kept from one to the next: the bytes are those of toUtf8 (also for
// unpaired surrogates and a leading byte order mark), and a short text after
// a long one, or after a payload that failed to decode, comes out whole.
TEST(FrameCoding, TextsAsBeforeOnTheWireAndIntoReusedRequests) {
  auto text = [](const QString& t) {
    const QByteArray u = t.toUtf8();
    const uint32_t n = uint32_t(u.size());
    return QByteArray(reinterpret_cast<const char*>(&n), 4) + u;
  };
  const QString longText = QString(5000, QChar(0x4E2D)) + QStringLiteral("=1;");
  const std::vector<QString> texts = {longText,
                                      QStringLiteral("ConnectionVar"),
                                      {},
                                      QStringLiteral("单位=箱;数量=12.5"),
                                      QString::fromUtf16(u"表情\xD83D\xDE00"),
                                      QString::fromUtf16(u"a\xD800" u"b"),
                                      QString::fromUtf16(u"\xDC00"),
                                      QString::fromUtf16(u"尾\xD83D"),
                                      QString::fromUtf16(u"\xFEFF" u"x"),
                                      QString(300, QLatin1Char('p'))};
  Request reused;
  for (const QString& t : texts) {
    SCOPED_TRACE(t.left(20).toStdString());
    const Request q{t, QStringLiteral("名"), {}, t, {}};
    const QByteArray wire = link::EncodeRequest(q);
    EXPECT_EQ(wire, text(t) + text(QStringLiteral("名")) + text({}) + text(t) + QByteArray(4, '\0'));
    Reply rep;
    rep.result = 3;
    rep.text = t;
    rep.error = t;
    const int32_t three = 3;
    EXPECT_EQ(link::EncodeReply(rep), QByteArray(reinterpret_cast<const char*>(&three), 4) + text(t) +
                                          QByteArray(4, '\0') + text(t));
    QString e;
    ASSERT_TRUE(link::DecodeRequest(wire, &reused, &e));
    const QString back = QString::fromUtf8(t.toUtf8());
    EXPECT_EQ(reused.method, back);
    EXPECT_EQ(reused.name, QStringLiteral("名"));
    EXPECT_TRUE(reused.sub.isEmpty());
    EXPECT_EQ(reused.params, back);
    EXPECT_FALSE(link::DecodeRequest(wire.left(wire.size() - 1), &reused, &e));
    EXPECT_EQ(e, QStringLiteral("请求报文格式错误"));
  }
}

// One connection's frames keep their room from call to call: replies that
// outgrow the reader's buffer and the kept room, then small ones again, an
// error reply and a data packet between them, all come back whole.
TEST_P(TransportTest, LargeRepliesAfterSmallOnesAndRepliesAfterAnError) {
  auto c = newClient();
  LoginAdmin(*c);
  ASSERT_TRUE(Put(*c, QStringLiteral("k"), 42).ok());
  const QString unit = QStringLiteral("价格=12.5;");  // 13 bytes of UTF-8
  for (const int repeat : {1, 3000, 40000, 0, 100000, 2, 40000, 1}) {
    SCOPED_TRACE(repeat);
    const QString params = unit.repeated(repeat) + QString::fromUtf16(u"\xD800");
    const Reply r = c->call({QStringLiteral("ConnectionVar"), {}, {}, params, {}});
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.text, QString::fromUtf8(params.toUtf8()));
    const Reply failed = c->call({QStringLiteral("NoSuchMethod"), {}, {}, params.left(20), {}});
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.error, QStringLiteral("应用服务器不支持方法[NoSuchMethod]"));
    EXPECT_EQ(Stored(*c, QStringLiteral("k")), 42);
  }
  EXPECT_TRUE(c->connected());
}

TEST_P(TransportTest, GarbledOversizedUnknownFramesRefusedOthersKeepWorking) {
  auto good = newClient();
  LoginAdmin(*good);
  ASSERT_TRUE(Put(*good, "x", 1).ok());

  struct Case {
    const char* what;
    bool hello;
    std::function<QByteArray(RawClient&)> bytes;
    const char* errorPart;
  };
  uint16_t v1 = 1;
  const QByteArray oldVersion = QByteArray("TVAS") + QByteArray(reinterpret_cast<const char*>(&v1), 2);
  const Case cases[] = {
      {"text instead of a handshake", false, [](RawClient&) { return QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\r\n"); }, "握手"},
      {"other protocol version", false, [&](RawClient&) { return link::EncodeFrame(link::FrameType::Hello, 0, oldVersion); }, "版本"},
      {"request before the handshake", false,
       [](RawClient&) { return link::EncodeFrame(link::FrameType::Request, 1, link::EncodeRequest({"ConnectionVar", {}, {}, {}, {}})); },
       "握手"},
      {"frame header of 4 GiB", true, [](RawClient&) { return Header(0xffffffffu, 3, 1); }, "上限"},
      {"frame above the limit before the login", true, [](RawClient&) { return Header(1u << 20, 3, 1); }, "登录前"},
      {"frame shorter than its header", true, [](RawClient&) { return Header(2, 3, 1); }, "格式"},
      {"unknown frame type", true, [](RawClient&) { return Header(5, 42, 1); }, "格式"},
      {"frame not sealed", true,
       [](RawClient&) { return link::EncodeFrame(link::FrameType::Request, 1, link::EncodeRequest({"ConnectionVar", {}, {}, {}, {}})); },
       "校验"},
      {"sealed frame changed on the way", true,
       [](RawClient& c) {
         QByteArray b = c.request({"ConnectionVar", {}, {}, {}, {}}, 1);
         b[b.size() - 20] = char(b[b.size() - 20] ^ 1);
         return b;
       },
       "校验"},
      {"reply frame sent to the server", true, [](RawClient& c) { return c.sealed(link::FrameType::Reply, 1, link::EncodeReply({})); }, "未知"},
      {"packet declaring 2 GiB once inflated", true,
       [](RawClient& c) {
         DataSet ds;
         ds.addFieldDef(QStringLiteral("a"), FieldType::String, 10);
         ds.createDataSet();
         QByteArray packet = ds.toPacket();
         const uint32_t claimed = 0x7fffffffu;
         std::memcpy(packet.data() + 8, &claimed, 4);  // the header's body length
         return c.request({"ExecService", "THJService", "SaveToDB", {}, {Value::packet(packet)}}, 1);
       },
       "解压后"},
      {"garbled request payload", true,
       [](RawClient& c) { return c.sealed(link::FrameType::Request, 1, QByteArray("\xff\xff\xff\x7f" "abc", 7)); }, "格式"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    RawClient raw(tcp_->port());
    if (k.hello) raw.hello();
    raw.send(k.bytes(raw));
    const QString text = raw.refused();
    EXPECT_TRUE(text.contains(QString::fromUtf8(k.errorPart))) << text.toStdString();
    // the others are served as before
    EXPECT_TRUE(AppServerApi(*good).connectionVar().ok());
  }
  EXPECT_TRUE(good->connected());
  EXPECT_EQ(Stored(*good, "x"), 1);
}

TEST_P(TransportTest, ClientKilledMidRequestLeavesDataAsBefore) {
  auto watcher = newClient();
  LoginAdmin(*watcher);
  ASSERT_TRUE(Put(*watcher, "k", 1).ok());

  {  // half a request frame, then gone
    RawClient raw(tcp_->port());
    raw.hello();
    ASSERT_TRUE(raw.call({"InitDataBase", "acc", {}, {}, {}}, 1).ok());
    ASSERT_TRUE(raw.call({"Login", {}, {}, "UserId=1\r\nPassword=", {}}, 2).ok());
    QByteArray frame = raw.request({"ExecProc", "test.put", {}, "k=k\r\nv=2", {}}, 3);
    raw.send(frame.left(frame.size() / 2));
  }
  waitConnections(1);
  EXPECT_EQ(Stored(*watcher, "k"), 1);

  {  // a whole request whose client leaves while it runs
    RawClient raw(tcp_->port());
    raw.hello();
    ASSERT_TRUE(raw.call({"InitDataBase", "acc", {}, {}, {}}, 1).ok());
    ASSERT_TRUE(raw.call({"Login", {}, {}, "UserId=1\r\nPassword=", {}}, 2).ok());
    raw.send(raw.request({"ExecProc", "test.slowput", {}, "k=k\r\nv=3", {}}, 3));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  waitConnections(1);
  EXPECT_EQ(Stored(*watcher, "k"), 1);
}

TEST_P(TransportTest, TimeOutAndLostConnection) {
  auto watcher = newClient();
  LoginAdmin(*watcher);

  link::RemoteOptions o;
  o.callTimeoutMs = 150;
  link::RemoteServer slow(o);
  ASSERT_TRUE(slow.connect("127.0.0.1", tcp_->port()));
  LoginAdmin(slow);
  Reply r = Put(slow, "t", 5, "test.slowput");
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.error.contains("超时")) << r.error.toStdString();
  EXPECT_FALSE(slow.connected());
  EXPECT_FALSE(AppServerApi(slow).connectionVar().ok());
  waitConnections(1);
  EXPECT_EQ(Stored(*watcher, "t"), -1);  // its work was rolled back

  link::RemoteServer refused;
  EXPECT_FALSE(refused.connect("127.0.0.1", 1));  // nobody listens there
  // the reason is told in Chinese, not in the system's English words
  EXPECT_TRUE(refused.lastError().contains("连接被拒绝")) << refused.lastError().toStdString();
  EXPECT_FALSE(refused.lastError().contains("refused", Qt::CaseInsensitive));
  tcp_->stop();
  r = AppServerApi(*watcher).connectionVar();
  EXPECT_FALSE(r.ok());
  EXPECT_FALSE(watcher->connected());
}

TEST_P(TransportTest, PasswordAndDataNeverCrossTheWireInClear) {
  const QString password = QStringLiteral("Kennwort-密码-8731");
  auto admin = newClient();
  LoginAdmin(*admin);
  ASSERT_TRUE(AppServerApi(*admin).execCommand(QStringLiteral("SetPassword"), "UserId=1\r\nOldPassword=\r\nPassword=" + password).ok());

  CapturingProxy proxy(tcp_->port());
  link::RemoteServer client;
  ASSERT_TRUE(client.connect("127.0.0.1", proxy.port())) << client.lastError().toStdString();
  LoginAdmin(client, QStringLiteral("acc"), password);
  Reply r = AppServerApi(client).execQuery(QStringLiteral("SELECT 'Geheimnis-机密' AS t"));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  client.disconnect();

  const QByteArray wire = proxy.captured();
  EXPECT_TRUE(wire.contains("TVAS"));  // the capture holds the handshake
  EXPECT_GT(wire.size(), 300);
  const QByteArray utf16(reinterpret_cast<const char*>(password.utf16()), password.size() * 2);
  for (const QByteArray& secret : {password.toUtf8(), utf16, QByteArray("Kennwort"), QByteArray("8731"),
                                   QByteArray("Password"), QByteArray("Login"), QByteArray("SELECT"),
                                   QByteArray("Geheimnis"), QString("机密").toUtf8()})
    EXPECT_FALSE(wire.contains(secret)) << secret.toStdString();
}

TEST_P(TransportTest, ClientPinsTheServerKeyAndRefusesAnother) {
  link::RemoteServer first;
  ASSERT_TRUE(first.connect("127.0.0.1", tcp_->port()));
  EXPECT_EQ(first.serverKey(), tcp_->publicKey());
  const QString fingerprint = link::Fingerprint(tcp_->publicKey());
  EXPECT_EQ(fingerprint.size(), 39) << fingerprint.toStdString();  // 8 groups of 4 hex digits

  link::RemoteOptions o;
  o.pinnedKey = tcp_->publicKey();
  link::RemoteServer pinned(o);
  EXPECT_TRUE(pinned.connect("127.0.0.1", tcp_->port())) << pinned.lastError().toStdString();

  o.pinnedKey = link::GenerateServerKey().publicKey;
  link::RemoteServer other(o);
  EXPECT_FALSE(other.connect("127.0.0.1", tcp_->port()));
  EXPECT_TRUE(other.lastError().contains(fingerprint)) << other.lastError().toStdString();
  EXPECT_FALSE(other.connected());

  // a server that shows the real public key without holding its secret half
  uint16_t port = 0;
  const int listenFd = ListenLoopback(&port);
  std::thread impostor([&] {
    const int fd = AcceptOne(listenFd);
    if (fd < 0) return;
    link::Frame f;
    link::FrameReader reader(fd);
    if (reader.read(&f, 3000, 3000, 1024) == link::IoStatus::Ok)
      link::WriteAll(fd, link::EncodeFrame(link::FrameType::Welcome, 0, link::EncodeWelcome(tcp_->publicKey(), QByteArray(48, 'x'))), 2000);
    reader.read(&f, 3000, 3000, 1024);  // until the client hangs up
    ::close(fd);
  });
  o.pinnedKey = tcp_->publicKey();
  link::RemoteServer fooled(o);
  EXPECT_FALSE(fooled.connect("127.0.0.1", port));
  EXPECT_TRUE(fooled.lastError().contains("证明")) << fooled.lastError().toStdString();
  impostor.join();
  ::close(listenFd);
}

TEST_P(TransportTest, ConnectionsBeforeLoginAreTimedAndCapped) {
  {  // no login within the deadline
    net::TcpServerOptions o;
    o.port = 0;
    o.loginTimeoutMs = 300;
    net::TcpServer tcp(core_, o);
    QString e;
    ASSERT_TRUE(tcp.start(&e)) << e.toStdString();
    RawClient idle(tcp.port());
    idle.hello();
    EXPECT_TRUE(idle.refused().contains("规定的时间内登录"));
  }
  auto started = WaitingCapped(3, 5);
  net::TcpServer& tcp = *started;
  std::vector<std::unique_ptr<RawClient>> waiting;
  for (const char* from : {"127.0.0.2", "127.0.0.2", "127.0.0.2", "127.0.0.3", "127.0.0.4"}) {
    waiting.push_back(std::make_unique<RawClient>(tcp.port(), from));
    waiting.back()->hello();
  }
  // a fourth one from the same address pushes that address's oldest out
  // (another user behind the same NAT is not shut out), telling it why
  RawClient fourth(tcp.port(), "127.0.0.2");
  fourth.hello();
  EXPECT_TRUE(waiting[0]->refused().contains("等待的时间最长"));
  // a sixth in all pushes the one that waited longest out
  RawClient sixth(tcp.port(), "127.0.0.5");
  sixth.hello();
  EXPECT_TRUE(waiting[1]->refused().contains("等待的时间最长"));
  // a client that logs in is served meanwhile, and no longer counts as waiting
  link::RemoteServer good;
  ASSERT_TRUE(good.connect("127.0.0.1", tcp.port())) << good.lastError().toStdString();
  LoginAdmin(good);
  RawClient seventh(tcp.port(), "127.0.0.6");
  seventh.hello();
  EXPECT_TRUE(AppServerApi(good).connectionVar().ok());
  EXPECT_TRUE(good.connected());
}

TEST_P(TransportTest, LoginsAndSmallFramesPassWhenTheBudgetIsSpent) {
  ServerSettings st = CheapSettings();
  st.memoryBudgetBytes = 2 << 20;
  auto core = std::make_shared<ServerCore>(dataDir_ + QStringLiteral("/spent"), st);
  auto started = Started(core);
  net::TcpServer& tcp = *started;
  link::RemoteServer admin;
  ASSERT_TRUE(admin.connect("127.0.0.1", tcp.port()));
  LoginAdmin(admin);
  // the administrator's upload under way holds almost all of the budget:
  // the header charges nothing, its bytes as they come
  RawClient upload(tcp.port());
  upload.hello();
  ASSERT_TRUE(upload.login(QStringLiteral("acc"), QStringLiteral("1")).ok());
  upload.send(Header(4u << 20, 3, 3));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_LT(core->budget().used(), 1024);
  upload.send(QByteArray((2 << 20) - (64 << 10), 'x'));
  for (int i = 0; i < 200 && core->budget().used() < (2 << 20) - (64 << 10); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_GE(core->budget().used(), (2 << 20) - (64 << 10));
  // a new login, the open session's small frames: served (what a request
  // builds stays within the budget, so a query's result would not be)
  link::RemoteServer late;
  ASSERT_TRUE(late.connect("127.0.0.1", tcp.port()));
  LoginAdmin(late);
  EXPECT_TRUE(AppServerApi(admin).connectionVar().ok());
  // a frame larger than 64 KiB is refused for the budget
  RawClient large(tcp.port());
  large.hello();
  ASSERT_TRUE(large.login(QStringLiteral("acc"), QStringLiteral("1")).ok());
  large.send(large.request({QStringLiteral("ExecQuery"), QString(200 << 10, QChar('a')), {}, {}, {}}, 3));
  EXPECT_TRUE(large.refused().contains("上限"));
}

TEST_P(TransportTest, WaitingConnectionsThatSentARequestAreNeverPushedOut) {
  auto started = WaitingCapped(2, 3);
  net::TcpServer& tcp = *started;
  const Request ping{QStringLiteral("ConnectionVar"), {}, {}, {}, {}};
  std::vector<std::unique_ptr<RawClient>> asking;
  for (int i = 0; i < 2; ++i) {
    asking.push_back(std::make_unique<RawClient>(tcp.port(), "127.0.0.2"));
    asking.back()->hello();
    ASSERT_TRUE(asking.back()->call(ping, 1).ok());
  }
  // the address's waiting connections all sent a request: the new one is refused
  RawClient third(tcp.port(), "127.0.0.2");
  EXPECT_TRUE(third.refused().contains("等待登录的连接数已满"));
  // the list full: the younger one that sent nothing makes room
  RawClient silent(tcp.port(), "127.0.0.3");
  silent.hello();
  RawClient late(tcp.port(), "127.0.0.4");
  late.hello();
  EXPECT_TRUE(silent.refused().contains("等待的时间最长"));
  for (auto& c : asking) EXPECT_TRUE(c->call(ping, 2).ok());
}

TEST_P(TransportTest, TimeLimitLostClientAndStopEndRunningStatements) {
  {  // the time limits: the write is rolled back
    ServerSettings st = CheapSettings();
    st.writeTimeLimitMs = 300;
    st.readTimeLimitMs = 300;
    InProcessServer s(std::make_shared<ServerCore>(dataDir_ + QStringLiteral("/limits"), st));
    LoginAdmin(s);
    for (const char* params : {"write=1", "write=0"}) {
      SCOPED_TRACE(params);
      Reply r = AppServerApi(s).execProc(QStringLiteral("test.spin"), QString::fromLatin1(params));
      EXPECT_FALSE(r.ok());
      EXPECT_TRUE(r.error.contains("时间限制")) << r.error.toStdString();
    }
    Reply r = AppServerApi(s).execQuery(QStringLiteral("SELECT count(*) AS n FROM sqlite_master WHERE name = 'test_spin'"));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    DataSet ds;
    ds.loadFromPacket(r.packet);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("n")).asInteger(), 0);
  }
  auto watcher = newClient();
  LoginAdmin(*watcher);
  {  // a writer whose client gives up lets the next writer in
    link::RemoteOptions o;
    o.callTimeoutMs = 300;
    link::RemoteServer quitter(o);
    ASSERT_TRUE(quitter.connect("127.0.0.1", tcp_->port()));
    LoginAdmin(quitter);
    EXPECT_FALSE(AppServerApi(quitter).execProc(QStringLiteral("test.spin"), QStringLiteral("write=1")).ok());
    o.callTimeoutMs = 10000;
    link::RemoteServer next(o);
    ASSERT_TRUE(next.connect("127.0.0.1", tcp_->port()));
    LoginAdmin(next);
    Reply r = Put(next, "after", 7);
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
  }
  EXPECT_EQ(Stored(*watcher, "after"), 7);
  // stopping the server ends a running read
  link::RemoteServer reader;
  ASSERT_TRUE(reader.connect("127.0.0.1", tcp_->port()));
  LoginAdmin(reader);
  auto read = std::async(std::launch::async, [&] { return AppServerApi(reader).execProcQuery(QStringLiteral("test.spin"), {}); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  auto stopped = std::async(std::launch::async, [&] { tcp_->stop(); });
  ASSERT_EQ(stopped.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  ASSERT_EQ(read.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_FALSE(read.get().ok());
}

INSTANTIATE_TEST_SUITE_P(Tcp, TransportTest, ::testing::Values(Mode::Tcp),
                         [](const auto&) { return std::string("Tcp"); });

}  // namespace tovrin::server::test
