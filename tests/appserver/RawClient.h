#pragma once
// A bare socket that speaks bytes to the TCP server, for the tests of what
// no proper client sends.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

#include "link/AppServer.h"
#include "link/Frame.h"
#include "link/Secure.h"

namespace tovrin::server::test {

// A frame's header alone: its length, type and request id.
inline QByteArray Header(uint32_t length, uint8_t type, uint32_t id) {
  QByteArray b;
  b.append(reinterpret_cast<const char*>(&length), 4);
  b.append(char(type));
  b.append(reinterpret_cast<const char*>(&id), 4);
  return b;
}

// A bare socket that speaks bytes, for frames no proper client sends; it
// shakes hands like a client (hello()) and seals what it sends after that.
class RawClient {
 public:
  // `from`: the local address to connect from (any of 127.0.0.0/8)
  explicit RawClient(uint16_t port, const char* from = nullptr) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (from) {
      sockaddr_in local{};
      local.sin_family = AF_INET;
      ::inet_pton(AF_INET, from, &local.sin_addr);
      EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    EXPECT_TRUE(connected_);
  }
  ~RawClient() { close(); }
  void close() {
    reader_.reset();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  void send(const QByteArray& b) { ASSERT_EQ(link::WriteAll(fd_, b, 2000), link::IoStatus::Ok); }
  link::IoStatus read(link::Frame* f) {
    if (!reader_) reader_ = std::make_unique<link::FrameReader>(fd_);
    return reader_->read(f, 3000, 3000, link::kDefaultMaxFrame);
  }
  // The hello alone (the server's Welcome is left unread).
  void sendHello() { send(link::EncodeFrame(link::FrameType::Hello, 0, link::EncodeHello(channel_.prepareClient()))); }
  void hello() {
    sendHello();
    link::Frame f;
    ASSERT_EQ(read(&f), link::IoStatus::Ok);
    ASSERT_EQ(f.type, link::FrameType::Welcome);
    uint16_t version = 0;
    QByteArray key, proof, name;
    ASSERT_TRUE(link::DecodeWelcome(f.payload, &version, &key, &proof));
    ASSERT_TRUE(channel_.establishClient(key));
    ASSERT_TRUE(channel_.unseal(link::FrameType::Welcome, 0, proof, &name));
  }
  QByteArray sealed(link::FrameType type, uint32_t id, const QByteArray& payload) { return channel_.frame(type, id, payload); }
  QByteArray request(const Request& q, uint32_t id) { return sealed(link::FrameType::Request, id, link::EncodeRequest(q)); }
  Reply call(const Request& q, uint32_t id) {
    send(request(q, id));
    link::Frame f;
    Reply r;
    QString e;
    EXPECT_EQ(read(&f), link::IoStatus::Ok);
    EXPECT_TRUE(channel_.open(&f));
    EXPECT_EQ(f.id, id);
    EXPECT_TRUE(link::DecodeReply(f.payload, &r, &e));
    return r;
  }
  // Opens the account set and logs in as `user` with an empty password
  // (requests 1 and 2); the login's reply.
  Reply login(const QString& profile, const QString& user) {
    EXPECT_TRUE(call({QStringLiteral("InitDataBase"), profile, {}, {}, {}}, 1).ok());
    return call({QStringLiteral("Login"), {}, {}, QStringLiteral("UserId=%1\r\nPassword=").arg(user), {}}, 2);
  }
  // Expects an error frame and then the end of the connection.
  QString refused() {
    link::Frame f;
    EXPECT_EQ(read(&f), link::IoStatus::Ok);
    EXPECT_TRUE(channel_.open(&f));
    EXPECT_EQ(f.type, link::FrameType::Error);
    QString text;
    link::DecodeText(f.payload, &text);
    EXPECT_EQ(read(&f), link::IoStatus::Closed);
    return text;
  }
  bool connected() const { return connected_; }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  std::unique_ptr<link::FrameReader> reader_;
  bool connected_ = false;
  link::SecureChannel channel_;
};

}  // namespace tovrin::server::test
