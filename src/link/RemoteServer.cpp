#include "link/RemoteServer.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tovrin::link {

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
    // the frame reader puts the descriptor back in blocking mode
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
  reader_ = std::make_unique<FrameReader>(fd_);
  channel_ = std::make_unique<SecureChannel>();
  const QByteArray myKey = channel_->prepareClient();
  IoStatus s = WriteAll(fd_, EncodeFrame(FrameType::Hello, 0, EncodeHello(myKey)), options_.connectTimeoutMs);
  Frame f;
  if (s == IoStatus::Ok) s = reader_->read(&f, options_.connectTimeoutMs, options_.connectTimeoutMs, 1 << 20);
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
  QByteArray key, proof, name;
  if (f.type != FrameType::Welcome || !DecodeWelcome(f.payload, &version, &key, &proof) || version != kProtocolVersion) {
    dropLocked(QStringLiteral("对方不是本系统的应用服务器，或通讯协议版本不一致"));
    return false;
  }
  // the sealed name opens only for the holder of the key's secret half
  if (!channel_->establishClient(key) || !channel_->unseal(FrameType::Welcome, 0, proof, &name)) {
    dropLocked(QStringLiteral("应用服务器未能证明它持有所出示的密钥，连接已断开"));
    return false;
  }
  if (!options_.pinnedKey.isEmpty() && options_.pinnedKey != key) {
    dropLocked(QStringLiteral("应用服务器 %1:%2 出示的密钥（指纹 %3）与本机记住的密钥（指纹 %4）不同，"
                              "可能有人冒充该服务器，连接已断开。如果服务器确实更换了密钥，请先与服务器管理员核对新的指纹，"
                              "再在登录窗口删除该服务器并重新添加")
                   .arg(host)
                   .arg(port)
                   .arg(Fingerprint(key), Fingerprint(options_.pinnedKey)));
    return false;
  }
  serverKey_ = key;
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
  reader_.reset();
  channel_.reset();
  if (!why.isEmpty()) lastError_ = why;
}

bool RemoteServer::connected() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (fd_ < 0) return false;
  // between calls nothing may arrive: bytes or an end mean the server has
  // closed the connection (an idle or login time-out, a stop)
  pollfd p{fd_, POLLIN | POLLRDHUP, 0};
  return ::poll(&p, 1, 0) == 0;
}

QString RemoteServer::address() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return QStringLiteral("%1:%2").arg(host_).arg(port_);
}

QByteArray RemoteServer::serverKey() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return serverKey_;
}

void RemoteServer::setPinnedKey(const QByteArray& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  options_.pinnedKey = key;
}

QString RemoteServer::lastError() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastError_;
}

Reply RemoteServer::call(const Request& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (fd_ < 0) return Fail(QStringLiteral("与应用服务器的连接已断开"));
  const uint32_t id = nextId_++;
  out_.start();
  AppendRequest(out_, request);
  channel_->seal(out_, FrameType::Request, id);
  IoStatus s = WriteAll(fd_, out_.data(), out_.size(), options_.callTimeoutMs);
  out_.releaseRoom();  // a large upload is not kept
  if (s != IoStatus::Ok) {
    dropLocked(QStringLiteral("发送请求失败: %1").arg(IoStatusText(s)));
    return Fail(lastError_);
  }
  channel_->prepareNext();  // while the server works
  FrameView f;  // read and opened in the reader's room, on this thread
  s = reader_->read(&f, options_.callTimeoutMs, options_.callTimeoutMs, options_.maxFrame);
  if (s != IoStatus::Ok) {
    dropLocked(QStringLiteral("接收应答失败: %1").arg(IoStatusText(s)));
    return Fail(lastError_);
  }
  QString text;
  if (!channel_->open(&f)) {
    dropLocked(QStringLiteral("收到的应答未能通过校验（可能在传输中被改动），连接已关闭"));
    return Fail(lastError_);
  }
  if (f.type == FrameType::Error) {
    dropLocked(DecodeText(f.data, f.size, &text) ? text : QStringLiteral("应用服务器关闭了连接"));
    return Fail(lastError_);
  }
  Reply rep;
  if (f.type != FrameType::Reply || f.id != id || !DecodeReply(f.data, f.size, &rep, &text)) {
    dropLocked(QStringLiteral("收到无效的应答报文，连接已关闭"));
    return Fail(lastError_);
  }
  reader_->releaseRoom();  // a large reply's bytes are in rep now
  return rep;
}

}  // namespace tovrin::link
