#include "appserver/net/RemoteServer.h"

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
Reply Fail(const QString& m) {
  Reply r;
  r.result = -1;
  r.error = m;
  return r;
}

// Why a connection failed, in words for the login window.
QString ConnectFailureText(int err) {
  switch (err) {
    case ECONNREFUSED:
      return QStringLiteral("连接被拒绝，该地址上没有运行应用服务器或端口不对");
    case ETIMEDOUT:
      return QStringLiteral("连接超时，服务器没有应答");
    case EHOSTUNREACH:
    case EHOSTDOWN:
      return QStringLiteral("无法到达该主机");
    case ENETUNREACH:
    case ENETDOWN:
      return QStringLiteral("网络不通");
    case ECONNRESET:
      return QStringLiteral("连接被服务器断开");
    default:
      return QStringLiteral("连接失败（错误代码 %1）").arg(err);
  }
}

// Non-blocking connect with a time-out; the descriptor or -1.
int ConnectTo(const QString& host, uint16_t port, int timeoutMs, QString* error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* res = nullptr;
  int rc = ::getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &res);
  if (rc != 0) {
    *error = QStringLiteral("无法解析服务器地址 %1，请检查主机名").arg(host);
    return -1;
  }
  int fd = -1;
  for (addrinfo* a = res; a && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (fd < 0) continue;
    if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
      int err = errno;
      if (err == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        int soerr = 0;
        socklen_t len = sizeof soerr;
        if (::poll(&p, 1, timeoutMs) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soerr, &len) == 0 && soerr == 0) {
          break;
        }
        err = soerr ? soerr : ETIMEDOUT;
      }
      *error = QStringLiteral("无法连接应用服务器 %1:%2：%3").arg(host).arg(port).arg(ConnectFailureText(err));
      ::close(fd);
      fd = -1;
    }
  }
  ::freeaddrinfo(res);
  if (fd >= 0) {
    // blocking flag off for good: the frame I/O waits with poll
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  return fd;
}
}  // namespace

RemoteServer::RemoteServer(RemoteOptions options) : options_(options) {}

RemoteServer::~RemoteServer() { disconnect(); }

bool RemoteServer::connect(const QString& host, uint16_t port) {
  std::lock_guard<std::mutex> lock(mutex_);
  dropLocked({});
  host_ = host;
  port_ = port;
  QString e;
  int fd = ConnectTo(host, port, options_.connectTimeoutMs, &e);
  if (fd < 0) {
    lastError_ = e;
    return false;
  }
  fd_ = fd;
  IoStatus s = WriteAll(fd_, EncodeFrame(FrameType::Hello, 0, EncodeHello()), options_.connectTimeoutMs);
  Frame f;
  if (s == IoStatus::Ok) s = ReadFrame(fd_, &f, options_.connectTimeoutMs, options_.connectTimeoutMs, 1 << 20);
  if (s != IoStatus::Ok) {
    dropLocked(QStringLiteral("与应用服务器握手失败: %1").arg(IoStatusText(s)));
    return false;
  }
  QString text;
  uint16_t version = 0;
  if (f.type == FrameType::Error && DecodeText(f.payload, &text)) {
    dropLocked(text);
    return false;
  }
  if (f.type != FrameType::Welcome || !DecodeWelcome(f.payload, &version, &text) || version != kProtocolVersion) {
    dropLocked(QStringLiteral("对方不是本系统的应用服务器，或通讯协议版本不一致"));
    return false;
  }
  lastError_.clear();
  return true;
}

void RemoteServer::disconnect() {
  std::lock_guard<std::mutex> lock(mutex_);
  dropLocked({});
}

void RemoteServer::dropLocked(const QString& why) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!why.isEmpty()) lastError_ = why;
}

bool RemoteServer::connected() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fd_ >= 0;
}

QString RemoteServer::address() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return QStringLiteral("%1:%2").arg(host_).arg(port_);
}

QString RemoteServer::lastError() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastError_;
}

Reply RemoteServer::call(const Request& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (fd_ < 0) return Fail(QStringLiteral("与应用服务器的连接已断开"));
  const uint32_t id = nextId_++;
  const QByteArray frame = EncodeFrame(FrameType::Request, id, EncodeRequest(request));
  IoStatus s = WriteAll(fd_, frame, options_.callTimeoutMs);
  if (s != IoStatus::Ok) {
    dropLocked(QStringLiteral("发送请求失败: %1").arg(IoStatusText(s)));
    return Fail(lastError_);
  }
  Frame f;
  s = ReadFrame(fd_, &f, options_.callTimeoutMs, options_.callTimeoutMs, options_.maxFrame);
  if (s != IoStatus::Ok) {
    dropLocked(QStringLiteral("接收应答失败: %1").arg(IoStatusText(s)));
    return Fail(lastError_);
  }
  QString text;
  if (f.type == FrameType::Error) {
    dropLocked(DecodeText(f.payload, &text) ? text : QStringLiteral("应用服务器关闭了连接"));
    return Fail(lastError_);
  }
  Reply rep;
  if (f.type != FrameType::Reply || f.id != id || !DecodeReply(f.payload, &rep, &text)) {
    dropLocked(QStringLiteral("收到无效的应答报文，连接已关闭"));
    return Fail(lastError_);
  }
  return rep;
}

}  // namespace tovrin::server::net
