#include "appserver/net/HttpPost.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QUrl>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tovrin::server::net {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSliceMs = 100;

enum class Wait { Ready, Timeout, Stopped, Failed };

struct Limits {
  Clock::time_point deadline;
  const std::function<bool()>& giveUp;
};

// Waits for `events` on fd in slices, asking giveUp between them.
Wait WaitFd(int fd, short events, const Limits& l) {
  for (;;) {
    if (l.giveUp && l.giveUp()) return Wait::Stopped;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(l.deadline - Clock::now()).count();
    if (left <= 0) return Wait::Timeout;
    pollfd p{fd, events, 0};
    const int rc = ::poll(&p, 1, int(std::min<long long>(left, kSliceMs)));
    if (rc > 0) return (p.revents & (POLLERR | POLLNVAL)) && !(p.revents & events) ? Wait::Failed : Wait::Ready;
    if (rc < 0 && errno != EINTR) return Wait::Failed;
  }
}

// The outcome of a lookup, shared with its helper thread (which may
// outlive the caller when the resolver hangs).
struct Lookup {
  std::mutex m;
  std::condition_variable done;
  bool finished = false;
  int rc = 0;
  addrinfo* result = nullptr;
  ~Lookup() {
    if (result) ::freeaddrinfo(result);
  }
};

std::shared_ptr<Lookup> Resolve(const std::string& host, const std::string& port, const Limits& l, Wait* why) {
  auto lookup = std::make_shared<Lookup>();
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV | AI_NUMERICHOST;
  if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &lookup->result) == 0) {
    lookup->finished = true;
    return lookup;
  }
  lookup->result = nullptr;
  try {
    std::thread([lookup, host, port] {
      addrinfo h{};
      h.ai_family = AF_UNSPEC;
      h.ai_socktype = SOCK_STREAM;
      h.ai_flags = AI_NUMERICSERV;
      addrinfo* res = nullptr;
      const int rc = ::getaddrinfo(host.c_str(), port.c_str(), &h, &res);
      std::lock_guard<std::mutex> lock(lookup->m);
      lookup->rc = rc;
      lookup->result = rc == 0 ? res : nullptr;
      lookup->finished = true;
      lookup->done.notify_all();
    }).detach();
  } catch (const std::exception&) {
    *why = Wait::Failed;
    return nullptr;
  }
  std::unique_lock<std::mutex> lock(lookup->m);
  for (;;) {
    if (lookup->finished) return lookup;
    if (l.giveUp && l.giveUp()) {
      *why = Wait::Stopped;
      return nullptr;
    }
    if (Clock::now() >= l.deadline) {
      *why = Wait::Timeout;
      return nullptr;
    }
    lookup->done.wait_for(lock, std::chrono::milliseconds(kSliceMs));
  }
}

struct Socket {
  int fd = -1;
  ~Socket() {
    if (fd >= 0) ::close(fd);
  }
};

Wait Connect(const addrinfo* a, Socket& s, const Limits& l) {
  s.fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
  if (s.fd < 0) return Wait::Failed;
  int one = 1;
  ::setsockopt(s.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  if (::connect(s.fd, a->ai_addr, a->ai_addrlen) == 0) return Wait::Ready;
  if (errno != EINPROGRESS) return Wait::Failed;
  const Wait w = WaitFd(s.fd, POLLOUT, l);
  if (w != Wait::Ready) return w;
  int err = 0;
  socklen_t len = sizeof err;
  ::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &err, &len);
  return err == 0 ? Wait::Ready : Wait::Failed;
}

// How much of a reply has come: Whole with its head and the body its
// Content-Length gives; Open with a head that gives no length (the body
// ends with the connection).
enum class Arrived { Partial, Open, Whole };

Arrived ReplyState(const QByteArray& raw) {
  const qsizetype headEnd = raw.indexOf("\r\n\r\n");
  if (headEnd < 0) return Arrived::Partial;
  for (const QByteArray& line : raw.left(headEnd).split('\n')) {
    const qsizetype colon = line.indexOf(':');
    if (colon < 0 || line.left(colon).trimmed().toLower() != "content-length") continue;
    bool number = false;
    const qint64 length = line.mid(colon + 1).trimmed().toLongLong(&number);
    return number && length >= 0 && raw.size() - headEnd - 4 >= length ? Arrived::Whole : Arrived::Partial;
  }
  return Arrived::Open;
}

SSL_CTX* ClientContext() {
  static SSL_CTX* ctx = [] {
    SSL_CTX* c = SSL_CTX_new(TLS_client_method());
    if (c) {
      SSL_CTX_set_min_proto_version(c, TLS1_2_VERSION);
      SSL_CTX_set_default_verify_paths(c);
      SSL_CTX_set_verify(c, SSL_VERIFY_PEER, nullptr);
    }
    return c;
  }();
  return ctx;
}

// The byte stream of the connection: plain or through TLS.
class Stream {
 public:
  Stream(int fd, const Limits& l) : fd_(fd), l_(l) {}
  ~Stream() {
    if (ssl_) SSL_free(ssl_);
  }

  // The TLS handshake with the host's certificate checked; false with the text.
  bool secure(const std::string& host, QString* error, Wait* why) {
    SSL_CTX* ctx = ClientContext();
    if (!ctx || !(ssl_ = SSL_new(ctx))) {
      *error = QStringLiteral("无法建立加密连接");
      return false;
    }
    SSL_set_fd(ssl_, fd_);
    SSL_set_tlsext_host_name(ssl_, host.c_str());
    SSL_set1_host(ssl_, host.c_str());
    for (;;) {
      ERR_clear_error();
      const int rc = SSL_connect(ssl_);
      if (rc == 1) return true;
      const int e = SSL_get_error(ssl_, rc);
      if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) {
        *why = WaitFd(fd_, e == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, l_);
        if (*why != Wait::Ready) return false;
        continue;
      }
      const long verify = SSL_get_verify_result(ssl_);
      *error = verify != X509_V_OK
                   ? QStringLiteral("短信网关的证书未通过验证（%1）").arg(QString::fromUtf8(X509_verify_cert_error_string(verify)))
                   : QStringLiteral("与短信网关的加密握手失败");
      *why = Wait::Failed;
      return false;
    }
  }

  Wait writeAll(const QByteArray& bytes) {
    qsizetype at = 0;
    while (at < bytes.size()) {
      const int n = int(std::min<qsizetype>(bytes.size() - at, 1 << 16));
      if (ssl_) {
        ERR_clear_error();
        const int rc = SSL_write(ssl_, bytes.constData() + at, n);
        if (rc > 0) {
          at += rc;
          continue;
        }
        const int e = SSL_get_error(ssl_, rc);
        if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE) return Wait::Failed;
        if (const Wait w = WaitFd(fd_, e == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, l_); w != Wait::Ready) return w;
      } else {
        const ssize_t rc = ::send(fd_, bytes.constData() + at, size_t(n), MSG_NOSIGNAL);
        if (rc > 0) {
          at += rc;
          continue;
        }
        if (rc < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return Wait::Failed;
        if (const Wait w = WaitFd(fd_, POLLOUT, l_); w != Wait::Ready) return w;
      }
    }
    return Wait::Ready;
  }

  // Reads the reply until the peer closes, the reply is whole by its
  // Content-Length, or `max` bytes came; Ready at the end. A peer that
  // breaks the connection off (a reset; over TLS also a close without
  // close_notify, which many servers do after their reply) ends a reply
  // only when it is whole; *cut then says that one was not.
  Wait readAll(QByteArray* out, int max, bool* cut) {
    char buf[16384];
    const auto brokenOff = [&] {
      *cut = ReplyState(*out) == Arrived::Partial;
      return *cut ? Wait::Failed : Wait::Ready;
    };
    while (out->size() < max) {
      if (ReplyState(*out) == Arrived::Whole) return Wait::Ready;
      if (ssl_) {
        ERR_clear_error();
        const int rc = SSL_read(ssl_, buf, int(sizeof buf));
        if (rc > 0) {
          out->append(buf, rc);
          continue;
        }
        const int e = SSL_get_error(ssl_, rc);
        if (e == SSL_ERROR_ZERO_RETURN) return Wait::Ready;  // closed with close_notify
        if (e == SSL_ERROR_SYSCALL ||
            (e == SSL_ERROR_SSL && ERR_GET_REASON(ERR_peek_error()) == SSL_R_UNEXPECTED_EOF_WHILE_READING))
          return brokenOff();
        if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE) return Wait::Failed;
        if (const Wait w = WaitFd(fd_, e == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, l_); w != Wait::Ready) return w;
      } else {
        const ssize_t rc = ::recv(fd_, buf, sizeof buf, 0);
        if (rc > 0) {
          out->append(buf, int(rc));
          continue;
        }
        if (rc == 0) return Wait::Ready;
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return errno == ECONNRESET ? brokenOff() : Wait::Failed;
        if (const Wait w = WaitFd(fd_, POLLIN, l_); w != Wait::Ready) return w;
      }
    }
    out->truncate(max);
    return Wait::Ready;
  }

 private:
  int fd_;
  const Limits& l_;
  SSL* ssl_ = nullptr;
};

HttpReply Failure(Wait why, const QString& what) {
  HttpReply r;
  r.timedOut = why == Wait::Timeout;
  switch (why) {
    case Wait::Timeout: r.error = QStringLiteral("短信网关在规定的时间内没有应答（%1）").arg(what); break;
    case Wait::Stopped: r.error = QStringLiteral("发送已中止：应用服务器正在停止或客户端已断开"); break;
    default: r.error = what; break;
  }
  return r;
}

}  // namespace

HttpReply PostForm(const QString& url, const QByteArray& body, Clock::time_point deadline,
                   const std::function<bool()>& giveUp, int maxBody) {
  const QUrl u(url.trimmed());
  const QString scheme = u.scheme().toLower();
  if (!u.isValid() || u.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    return Failure(Wait::Failed, QStringLiteral("短信网关地址无效，应以 http:// 或 https:// 开头"));
  const bool tls = scheme == QLatin1String("https");
  const std::string host = u.host(QUrl::FullyEncoded).toStdString();
  const std::string port = std::to_string(u.port(tls ? 443 : 80));
  const Limits l{deadline, giveUp};

  Wait why = Wait::Failed;
  const std::shared_ptr<Lookup> lookup = Resolve(host, port, l, &why);
  if (!lookup) return Failure(why, QStringLiteral("查找主机 %1").arg(u.host()));
  if (!lookup->result) return Failure(Wait::Failed, QStringLiteral("找不到短信网关的主机 %1").arg(u.host()));

  Socket s;
  why = Wait::Failed;
  for (const addrinfo* a = lookup->result; a; a = a->ai_next) {
    Socket attempt;
    why = Connect(a, attempt, l);
    if (why == Wait::Ready) {
      std::swap(s.fd, attempt.fd);
      break;
    }
    if (why != Wait::Failed) break;
  }
  if (s.fd < 0) return Failure(why, QStringLiteral("无法连接短信网关 %1").arg(u.host()));

  Stream stream(s.fd, l);
  QString error;
  if (tls && !stream.secure(host, &error, &why)) return Failure(why, error.isEmpty() ? QStringLiteral("加密握手") : error);

  QString target = u.path(QUrl::FullyEncoded);
  if (target.isEmpty()) target = QStringLiteral("/");
  if (u.hasQuery()) target += QLatin1Char('?') + u.query(QUrl::FullyEncoded);
  const QString hostHeader = u.port() > 0 ? u.host(QUrl::FullyEncoded) + QLatin1Char(':') + QString::number(u.port())
                                          : u.host(QUrl::FullyEncoded);
  // HTTP/1.0: one request, the reply ends with the connection, no chunks
  QByteArray request = "POST " + target.toLatin1() + " HTTP/1.0\r\nHost: " + hostHeader.toLatin1() +
                       "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                       QByteArray::number(body.size()) + "\r\nConnection: close\r\nUser-Agent: tovrin-appserver\r\n\r\n" + body;
  if ((why = stream.writeAll(request)) != Wait::Ready) return Failure(why, QStringLiteral("发送请求"));
  QByteArray raw;
  bool cut = false;
  if ((why = stream.readAll(&raw, maxBody + 16384, &cut)) != Wait::Ready)
    return Failure(why, cut ? QStringLiteral("短信网关在应答完整之前断开了连接") : QStringLiteral("等待应答"));

  const qsizetype headEnd = raw.indexOf("\r\n\r\n");
  const QList<QByteArray> statusLine = raw.left(raw.indexOf("\r\n")).split(' ');
  bool number = false;
  const int status = statusLine.value(1).toInt(&number);
  if (headEnd < 0 || !statusLine.value(0).startsWith("HTTP/") || !number)
    return Failure(Wait::Failed, QStringLiteral("短信网关的应答无效"));
  HttpReply r;
  r.ok = true;
  r.status = status;
  r.body = raw.mid(headEnd + 4).left(maxBody);
  return r;
}

}  // namespace tovrin::server::net
