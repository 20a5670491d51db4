// The TCP transport: broken frames, clients that vanish mid-request, lost
// connections and time-outs.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "ServerFixture.h"
#include "appserver/net/Frame.h"

namespace tovrin::server::test {

namespace {

// A bare socket that speaks bytes, for frames no proper client sends.
class RawClient {
 public:
  explicit RawClient(uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  }
  ~RawClient() { close(); }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  void send(const QByteArray& b) { ASSERT_EQ(net::WriteAll(fd_, b, 2000), net::IoStatus::Ok); }
  net::IoStatus read(net::Frame* f) { return net::ReadFrame(fd_, f, 3000, 3000, net::kDefaultMaxFrame); }
  void hello() {
    send(net::EncodeFrame(net::FrameType::Hello, 0, net::EncodeHello()));
    net::Frame f;
    ASSERT_EQ(read(&f), net::IoStatus::Ok);
    ASSERT_EQ(f.type, net::FrameType::Welcome);
  }
  Reply call(const Request& q, uint32_t id) {
    send(net::EncodeFrame(net::FrameType::Request, id, net::EncodeRequest(q)));
    net::Frame f;
    Reply r;
    QString e;
    EXPECT_EQ(read(&f), net::IoStatus::Ok);
    EXPECT_EQ(f.id, id);
    EXPECT_TRUE(net::DecodeReply(f.payload, &r, &e));
    return r;
  }
  // Expects an error frame and then the end of the connection.
  QString refused() {
    net::Frame f;
    EXPECT_EQ(read(&f), net::IoStatus::Ok);
    EXPECT_EQ(f.type, net::FrameType::Error);
    QString text;
    net::DecodeText(f.payload, &text);
    EXPECT_EQ(read(&f), net::IoStatus::Closed);
    return text;
  }

 private:
  int fd_ = -1;
};

QByteArray Header(uint32_t length, uint8_t type, uint32_t id) {
  QByteArray b;
  b.append(reinterpret_cast<const char*>(&length), 4);
  b.append(char(type));
  b.append(reinterpret_cast<const char*>(&id), 4);
  return b;
}

}  // namespace

class TransportTest : public ServerTest {
 protected:
  // Waits until only `n` connections are left on the server.
  void waitConnections(int n) {
    for (int i = 0; i < 300 && tcp_->connectionCount() > n; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(tcp_->connectionCount(), n);
  }
};

TEST_P(TransportTest, GarbledOversizedUnknownFramesRefusedOthersKeepWorking) {
  auto good = newClient();
  LoginAdmin(*good);
  ASSERT_TRUE(Put(*good, "x", 1).ok());

  struct Case {
    const char* what;
    bool hello;
    QByteArray bytes;
    const char* errorPart;
  };
  uint16_t v99 = 99;
  QByteArray badVersion = QByteArray("TVAS") + QByteArray(reinterpret_cast<const char*>(&v99), 2);
  const Case cases[] = {
      {"text instead of a handshake", false, QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\r\n"), "握手"},
      {"other protocol version", false, net::EncodeFrame(net::FrameType::Hello, 0, badVersion), "版本"},
      {"request before the handshake", false, net::EncodeFrame(net::FrameType::Request, 1, net::EncodeRequest({"ConnectionVar", {}, {}, {}, {}})), "握手"},
      {"oversized frame", true, Header(0x7fffff00u, 3, 1), "上限"},
      {"frame shorter than its header", true, Header(2, 3, 1), "格式"},
      {"unknown frame type", true, Header(5, 42, 1), "格式"},
      {"reply frame sent to the server", true, net::EncodeFrame(net::FrameType::Reply, 1, net::EncodeReply({})), "未知"},
      {"garbled request payload", true, net::EncodeFrame(net::FrameType::Request, 1, QByteArray("\xff\xff\xff\x7f" "abc", 7)), "格式"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    RawClient raw(tcp_->port());
    if (k.hello) raw.hello();
    raw.send(k.bytes);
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
    QByteArray frame = net::EncodeFrame(net::FrameType::Request, 3,
                                        net::EncodeRequest({"ExecProc", "test.put", {}, "k=k\r\nv=2", {}}));
    raw.send(frame.left(frame.size() / 2));
  }
  waitConnections(1);
  EXPECT_EQ(Stored(*watcher, "k"), 1);

  {  // a whole request whose client leaves while it runs
    RawClient raw(tcp_->port());
    raw.hello();
    ASSERT_TRUE(raw.call({"InitDataBase", "acc", {}, {}, {}}, 1).ok());
    ASSERT_TRUE(raw.call({"Login", {}, {}, "UserId=1\r\nPassword=", {}}, 2).ok());
    raw.send(net::EncodeFrame(net::FrameType::Request, 3,
                              net::EncodeRequest({"ExecProc", "test.slowput", {}, "k=k\r\nv=3", {}})));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  waitConnections(1);
  EXPECT_EQ(Stored(*watcher, "k"), 1);
}

TEST_P(TransportTest, TimeOutAndLostConnection) {
  auto watcher = newClient();
  LoginAdmin(*watcher);

  net::RemoteOptions o;
  o.callTimeoutMs = 150;
  net::RemoteServer slow(o);
  ASSERT_TRUE(slow.connect("127.0.0.1", tcp_->port()));
  LoginAdmin(slow);
  Reply r = Put(slow, "t", 5, "test.slowput");
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.error.contains("超时")) << r.error.toStdString();
  EXPECT_FALSE(slow.connected());
  EXPECT_FALSE(AppServerApi(slow).connectionVar().ok());
  waitConnections(1);
  EXPECT_EQ(Stored(*watcher, "t"), -1);  // its work was rolled back

  net::RemoteServer refused;
  EXPECT_FALSE(refused.connect("127.0.0.1", 1));  // nobody listens there
  // the reason is told in Chinese, not in the system's English words
  EXPECT_TRUE(refused.lastError().contains("连接被拒绝")) << refused.lastError().toStdString();
  EXPECT_FALSE(refused.lastError().contains("refused", Qt::CaseInsensitive));
  tcp_->stop();
  r = AppServerApi(*watcher).connectionVar();
  EXPECT_FALSE(r.ok());
  EXPECT_FALSE(watcher->connected());
}

INSTANTIATE_TEST_SUITE_P(Tcp, TransportTest, ::testing::Values(Mode::Tcp),
                         [](const auto&) { return std::string("Tcp"); });

}  // namespace tovrin::server::test
