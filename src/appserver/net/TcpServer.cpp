#include "appserver/net/TcpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tovrin::server::net {

namespace {
void SetNoDelay(int fd) {
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// Sends an error frame and gives up the connection.
void Refuse(int fd, const QString& message, int timeoutMs) {
  WriteAll(fd, EncodeFrame(FrameType::Error, 0, EncodeText(message)), timeoutMs);
  ::shutdown(fd, SHUT_WR);
  // drain what the peer still sends for a moment: closing with unread bytes
  // would reset the connection and could drop the error frame
  char sink[16384];
  for (int rounds = 0; rounds < 64; ++rounds) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) break;
    if (::recv(fd, sink, sizeof sink, MSG_DONTWAIT) <= 0) break;
  }
}
}  // namespace

TcpServer::TcpServer(std::shared_ptr<ServerCore> core, TcpServerOptions options)
    : core_(std::move(core)), options_(std::move(options)) {}

TcpServer::~TcpServer() { stop(); }

bool TcpServer::start(QString* error) {
  auto fail = [&](const QString& m) {
    if (error) *error = m;
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
    return false;
  };
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* res = nullptr;
  const QByteArray host = options_.address.toUtf8();
  const QByteArray port = QByteArray::number(options_.port);
  int rc = ::getaddrinfo(host.isEmpty() ? nullptr : host.constData(), port.constData(), &hints, &res);
  if (rc != 0) return fail(QStringLiteral("无法解析监听地址 %1: %2").arg(options_.address, QString::fromUtf8(gai_strerror(rc))));
  QString lastError;
  for (addrinfo* a = res; a; a = a->ai_next) {
    int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, 128) == 0) {
      listenFd_ = fd;
      break;
    }
    lastError = QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
  }
  ::freeaddrinfo(res);
  if (listenFd_ < 0) return fail(QStringLiteral("无法在 %1:%2 上监听: %3").arg(options_.address).arg(options_.port).arg(lastError));
  sockaddr_storage ss{};
  socklen_t len = sizeof ss;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&ss), &len);
  port_ = ss.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&ss)->sin6_port)
                                   : ntohs(reinterpret_cast<sockaddr_in*>(&ss)->sin_port);
  if (::pipe2(wakeFds_, O_CLOEXEC | O_NONBLOCK) != 0) return fail(QStringLiteral("无法创建内部管道"));
  stopping_ = false;
  acceptThread_ = std::thread([this] { acceptLoop(); });
  return true;
}

void TcpServer::stop() {
  if (!acceptThread_.joinable()) return;
  stopping_ = true;
  char b = 1;
  [[maybe_unused]] auto n = ::write(wakeFds_[1], &b, 1);
  acceptThread_.join();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& c : connections_)
      if (c->fd >= 0) ::shutdown(c->fd, SHUT_RDWR);
  }
  reap(true);
  ::close(listenFd_);
  ::close(wakeFds_[0]);
  ::close(wakeFds_[1]);
  listenFd_ = wakeFds_[0] = wakeFds_[1] = -1;
}

int TcpServer::connectionCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  int n = 0;
  for (auto& c : connections_)
    if (!c->done) ++n;
  return n;
}

void TcpServer::reap(bool all) {
  std::list<std::unique_ptr<Connection>> finished;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = connections_.begin(); it != connections_.end();) {
      if (all || (*it)->done) {
        finished.push_back(std::move(*it));
        it = connections_.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& c : finished)
    if (c->thread.joinable()) c->thread.join();
}

void TcpServer::acceptLoop() {
  pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
  while (!stopping_) {
    int rc = ::poll(fds, 2, 1000);
    reap(false);
    if (rc <= 0 || stopping_) continue;
    if (!(fds[0].revents & POLLIN)) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    SetNoDelay(fd);
    if (connectionCount() >= options_.maxConnections) {
      Refuse(fd, QStringLiteral("应用服务器的连接数已满，请稍后再试"), 1000);
      ::close(fd);
      continue;
    }
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    Connection* raw = c.get();
    std::lock_guard<std::mutex> lock(mutex_);
    connections_.push_back(std::move(c));
    raw->thread = std::thread([this, raw] { serve(raw); });
  }
}

void TcpServer::serve(Connection* c) {
  const int fd = c->fd;
  auto finish = [&] {
    std::lock_guard<std::mutex> lock(mutex_);
    ::close(fd);
    c->fd = -1;
    c->done = true;
  };
  Frame f;
  IoStatus s = ReadFrame(fd, &f, options_.handshakeTimeoutMs, options_.handshakeTimeoutMs, 1024);
  uint16_t version = 0;
  if (s != IoStatus::Ok || f.type != FrameType::Hello || !DecodeHello(f.payload, &version)) {
    if (s != IoStatus::Closed)
      Refuse(fd, QStringLiteral("连接的握手报文无效（%1），连接已关闭")
                     .arg(s == IoStatus::Ok ? QStringLiteral("不是本系统的协议") : IoStatusText(s)),
             1000);
    return finish();
  }
  if (version != kProtocolVersion) {
    Refuse(fd, QStringLiteral("客户端的通讯协议版本 %1 与服务器的版本 %2 不一致").arg(version).arg(kProtocolVersion), 1000);
    return finish();
  }
  if (WriteAll(fd, EncodeFrame(FrameType::Welcome, 0, EncodeWelcome(QStringLiteral("tovrin-appserver"))),
               options_.writeTimeoutMs) != IoStatus::Ok)
    return finish();

  Session session(*core_);
  // the client left when the peer has shut its side (checked before commit)
  session.abandoned = [fd] {
    pollfd p{fd, POLLRDHUP, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR));
  };
  session.serverStopping = &stopping_;
  for (;;) {
    s = ReadFrame(fd, &f, options_.idleTimeoutMs, options_.readTimeoutMs, options_.maxFrame);
    if (s == IoStatus::Closed || s == IoStatus::Error || stopping_) break;
    if (s != IoStatus::Ok) {
      Refuse(fd, QStringLiteral("收到无效的报文（%1），连接已关闭").arg(IoStatusText(s)), 1000);
      break;
    }
    if (f.type != FrameType::Request) {
      Refuse(fd, QStringLiteral("收到未知类型的报文（%1），连接已关闭").arg(int(f.type)), 1000);
      break;
    }
    Request q;
    QString e;
    if (!DecodeRequest(f.payload, &q, &e)) {
      Refuse(fd, e + QStringLiteral("，连接已关闭"), 1000);
      break;
    }
    f.payload.clear();
    const Reply rep = Handle(session, q);
    if (WriteAll(fd, EncodeFrame(FrameType::Reply, f.id, EncodeReply(rep)), options_.writeTimeoutMs) != IoStatus::Ok)
      break;
  }
  finish();
}

}  // namespace tovrin::server::net
