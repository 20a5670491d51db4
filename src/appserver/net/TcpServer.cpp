#include "appserver/net/TcpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tovrin::server::net {

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr uint32_t kMaxRequestPacket = 64u * 1024u * 1024u;  // a request's packet, inflated (a document's lines take KiB)
constexpr int64_t kSmallFrame = 64 * 1024;  // never refused for the budget: logins, the pages' usual requests
const QString kAdministrator = QStringLiteral("1");

QString StoppingText() { return QStringLiteral("应用服务器正在停止，连接已关闭，请稍后重新连接"); }
QString FullText() { return QStringLiteral("应用服务器的连接数已满，请稍后再试"); }

void SetNoDelay(int fd) {
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// Sends an error frame and gives up the connection.
void Refuse(int fd, SecureChannel& channel, const QString& message, int timeoutMs) {
  WriteAll(fd, channel.frame(FrameType::Error, 0, EncodeText(message)), timeoutMs);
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

// A refusal on accepting: at once, never waiting for the peer (the accept
// loop must not stall on a flood).
void RefuseNow(int fd, const QString& message) {
  char sink[4096];
  while (::recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0) {
  }
  WriteAll(fd, EncodeFrame(FrameType::Error, 0, EncodeText(message)), 0);
  ::shutdown(fd, SHUT_WR);
  ::close(fd);
}

QString PeerAddress(const sockaddr_storage& ss) {
  char text[INET6_ADDRSTRLEN] = {};
  if (ss.ss_family == AF_INET6)
    ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&ss)->sin6_addr, text, sizeof text);
  else
    ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&ss)->sin_addr, text, sizeof text);
  return QString::fromLatin1(text);
}

// New connections are counted per IPv4 address and per IPv6 network of
// 64 bits (what one host or one site is given).
QString ArrivalKey(const sockaddr_storage& ss) {
  const auto* a6 = reinterpret_cast<const sockaddr_in6*>(&ss);
  if (ss.ss_family != AF_INET6 || IN6_IS_ADDR_V4MAPPED(&a6->sin6_addr)) return PeerAddress(ss);
  in6_addr network = a6->sin6_addr;
  std::memset(network.s6_addr + 8, 0, 8);
  char text[INET6_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET6, &network, text, sizeof text);
  return QString::fromLatin1(text) + QStringLiteral("/64");
}

// The requests that upload: a set restored from the client's file, the
// upgrade script's batches.
bool IsUpload(const Request& q) {
  return q.method.compare(QLatin1String("RestoreProfile"), Qt::CaseInsensitive) == 0 ||
         q.method.compare(QLatin1String("ExecUpdate"), Qt::CaseInsensitive) == 0;
}

int MsLeft(steady_clock::time_point t) {
  const auto ms = std::chrono::duration_cast<milliseconds>(t - steady_clock::now()).count();
  return ms < 0 ? 0 : int(ms);
}

}  // namespace

TcpServer::TcpServer(std::shared_ptr<ServerCore> core, TcpServerOptions options)
    : core_(std::move(core)),
      options_(std::move(options)),
      operatorShares_(core_->budget().limit() / 4),
      addressShares_(core_->budget().limit() / 2) {
  if (!options_.key.valid()) options_.key = GenerateServerKey();
}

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
  // reads end at once, each connection tells its client and ends its
  // request; what is still there after a moment (a client that reads
  // nothing) is cut
  auto shutAll = [this](int how) {
    std::lock_guard<std::mutex> lock(mutex_);
    int left = 0;
    for (auto& c : connections_)
      if (c->fd >= 0) {
        ::shutdown(c->fd, how);
        ++left;
      }
    return left;
  };
  shutAll(SHUT_RD);
  const auto until = steady_clock::now() + milliseconds(2000);
  while (connectionCount() > 0 && steady_clock::now() < until) std::this_thread::sleep_for(milliseconds(10));
  shutAll(SHUT_RDWR);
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
    sockaddr_storage ss{};
    socklen_t len = sizeof ss;
    int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&ss), &len, SOCK_CLOEXEC);
    if (fd < 0) {
      // out of descriptors or memory: give the others a moment
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
        std::this_thread::sleep_for(milliseconds(50));
      continue;
    }
    SetNoDelay(fd);
    try {
      admit(fd, PeerAddress(ss), ArrivalKey(ss));
    } catch (const std::exception&) {  // no thread or memory for it
      RefuseNow(fd, QStringLiteral("应用服务器资源不足，请稍后再试"));
    }
  }
}

bool TcpServer::arrivalAllowed(const QString& key, steady_clock::time_point now) {
  if (options_.newConnectionsPerSecond <= 0) return true;
  const double burst = std::max(1, options_.newConnectionBurst);
  // addresses whose bucket is full again are forgotten; should too many
  // still be counted, all are
  if (arrivals_.size() > 4096) {
    for (auto it = arrivals_.begin(); it != arrivals_.end();)
      it = std::chrono::duration<double>(now - it->at).count() * options_.newConnectionsPerSecond >= burst
               ? arrivals_.erase(it)
               : std::next(it);
    if (arrivals_.size() > 65536) arrivals_.clear();
  }
  auto it = arrivals_.find(key);
  if (it == arrivals_.end()) it = arrivals_.insert(key, Arrivals{burst, now});
  Arrivals& a = *it;
  a.tokens = std::min(burst, a.tokens + std::chrono::duration<double>(now - a.at).count() * options_.newConnectionsPerSecond);
  a.at = now;
  if (a.tokens < 1) return false;
  a.tokens -= 1;
  return true;
}

void TcpServer::admit(int fd, const QString& address, const QString& arrivalKey) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto refuse = [&](const QString& message) {
    lock.unlock();
    RefuseNow(fd, message);
  };
  if (!arrivalAllowed(arrivalKey, steady_clock::now()))
    return refuse(QStringLiteral("来自地址 %1 的新连接过于频繁，请稍后再试").arg(address));
  int live = 0, pending = 0, pendingHere = 0;
  // the connections that may make room: waiting, and no request sent yet
  Connection* oldest = nullptr;
  Connection* oldestHere = nullptr;
  for (auto& c : connections_) {
    if (c->done || c->pushedOut) continue;
    ++live;
    if (c->loggedIn) continue;
    ++pending;
    const bool pushable = !c->engaged && c->fd >= 0;
    if (pushable && (!oldest || c->since < oldest->since)) oldest = c.get();
    if (c->address != address) continue;
    ++pendingHere;
    if (pushable && (!oldestHere || c->since < oldestHere->since)) oldestHere = c.get();
  }
  // its thread sees the read end, tells the client why and closes
  auto pushOut = [](Connection* c) {
    c->pushedOut = true;
    ::shutdown(c->fd, SHUT_RD);
  };
  // one address at its cap (a shared host, a NAT): its own oldest waiting
  // connection makes room, so one user idling cannot shut the others out
  if (pendingHere >= options_.maxPendingPerAddress) {
    if (!oldestHere) return refuse(QStringLiteral("来自地址 %1 等待登录的连接数已满，请稍后再试").arg(address));
    pushOut(oldestHere);
    --pending;
    --live;
    if (oldest == oldestHere) oldest = nullptr;
  }
  if (live >= options_.maxConnections + options_.maxPending) return refuse(FullText());
  // the waiting list is full: the one that waited longest makes room
  if (pending >= options_.maxPending) {
    if (!oldest) return refuse(FullText());
    pushOut(oldest);
  }
  auto c = std::make_unique<Connection>();
  c->fd = fd;
  c->address = address;
  c->since = steady_clock::now();
  Connection* raw = c.get();
  connections_.push_back(std::move(c));
  try {
    raw->thread = std::thread([this, raw] { serve(raw); });
  } catch (...) {
    connections_.pop_back();
    throw;
  }
}

QString TcpServer::admitLogin(Connection* c, const Session& session) {
  const QString key = session.loggedIn() ? session.profile().name.toLower() + QLatin1Char('/') + session.operatorId() : QString();
  if (key == c->operatorKey) return {};  // written by this connection's thread alone
  std::lock_guard<std::mutex> lock(mutex_);
  auto record = [&](const QString& k) {
    // a failed re-login: the login deadline starts again (a login refused
    // here keeps the deadline it had)
    if (k.isEmpty() && !c->operatorKey.isEmpty()) c->since = steady_clock::now();
    c->operatorKey = k;
    c->loggedIn = !k.isEmpty();
  };
  if (key.isEmpty()) {
    record({});
    return {};
  }
  int logged = 0, same = 0;
  for (auto& x : connections_) {
    if (x.get() == c || x->done || !x->loggedIn) continue;
    ++logged;
    same += x->operatorKey == key;
  }
  // the last slots are the administrator's: he can always get in to see
  // who holds the others
  const bool administrator = session.operatorId() == kAdministrator;
  const int kept = std::min(options_.keptForAdministrator, options_.maxConnections / 4);
  QString refusal;
  if (logged >= options_.maxConnections - (administrator ? 0 : kept))
    refusal = FullText();
  else if (!administrator && same >= options_.maxSessionsPerOperator)
    refusal = QStringLiteral("应用服务器的连接数已满：操作员[%1]同时登录的连接已达到 %2 个的上限，请先退出不用的连接")
                  .arg(session.operatorName().isEmpty() ? session.operatorId() : session.operatorName())
                  .arg(options_.maxSessionsPerOperator);
  record(refusal.isEmpty() ? key : QString());
  return refusal;
}

void TcpServer::serve(Connection* c) {
  SecureChannel channel;
  bool told = false;
  try {
    serveSession(c, channel, &told);
  } catch (...) {
    // out of memory (or worse) while serving this connection: it alone ends
  }
  if (!told && (c->pushedOut || stopping_))
    Refuse(c->fd, channel,
           c->pushedOut ? QStringLiteral("应用服务器等待登录的连接数已满，本连接等待的时间最长，已被关闭，请重新连接")
                        : StoppingText(),
           1000);
  std::lock_guard<std::mutex> lock(mutex_);
  ::close(c->fd);
  c->fd = -1;
  c->done = true;
}

void TcpServer::serveSession(Connection* c, SecureChannel& channel, bool* told) {
  const int fd = c->fd;
  auto refuse = [&](const QString& message) {
    *told = true;
    Refuse(fd, channel, message, 1000);
  };
  const auto loginDeadline = [&] {
    std::lock_guard<std::mutex> lock(mutex_);
    return c->since + milliseconds(options_.loginTimeoutMs);
  };
  Frame hello;
  FrameReader reader(fd);
  const int handshakeMs = std::min(options_.handshakeTimeoutMs, MsLeft(loginDeadline()));
  IoStatus s = reader.read(&hello, handshakeMs, handshakeMs, 1024);
  uint16_t version = 0;
  QByteArray clientKey;
  if (s != IoStatus::Ok || hello.type != FrameType::Hello || !DecodeHello(hello.payload, &version, &clientKey)) {
    if (s != IoStatus::Closed)
      refuse(QStringLiteral("连接的握手报文无效（%1），连接已关闭")
                 .arg(s == IoStatus::Ok ? QStringLiteral("不是本系统的协议") : IoStatusText(s)));
    return;
  }
  if (version != kProtocolVersion) {
    refuse(QStringLiteral("客户端的通讯协议版本 %1 与服务器的版本 %2 不一致，请使用与服务器相同版本的客户端")
               .arg(version)
               .arg(kProtocolVersion));
    return;
  }
  if (!channel.establishServer(options_.key, clientKey)) {
    refuse(QStringLiteral("连接的握手报文无效（密钥交换失败），连接已关闭"));
    return;
  }
  const QByteArray proof = channel.seal(FrameType::Welcome, 0, EncodeText(QStringLiteral("tovrin-appserver")));
  if (WriteAll(fd, EncodeFrame(FrameType::Welcome, 0, EncodeWelcome(options_.key.publicKey, proof)),
               options_.writeTimeoutMs) != IoStatus::Ok)
    return;

  Session session(*core_);
  session.peerAddress = c->address;
  // the client left when the peer has shut its side (checked while a
  // request runs and before it commits)
  session.abandoned = [fd] {
    pollfd p{fd, POLLRDHUP, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR));
  };
  session.serverStopping = &stopping_;
  // kept from request to request: the frame read and opened where it
  // arrived, the request decoded into the same texts, the reply assembled
  // and sealed in the same room
  FrameView f;
  Request q;
  FrameBuffer out;
  for (;;) {
    const bool in = c->loggedIn;
    int idleMs = options_.idleTimeoutMs, readMs = options_.readTimeoutMs;
    uint32_t maxFrame = options_.maxFrame;
    if (!in) {
      const int left = MsLeft(loginDeadline());
      if (left == 0) {
        refuse(QStringLiteral("连接后没有在规定的时间内登录，连接已关闭"));
        break;
      }
      idleMs = left;
      readMs = std::min(readMs, left);
      maxFrame = options_.maxFrameBeforeLogin;
    }
    // the frame's bytes are held within the server's budget as they
    // arrive, until its reply is out; the uploads of the administrator may
    // be large, and his frames are bounded by the budget alone
    BudgetHold frameHold(&core_->budget());
    const bool uploader = in && session.operatorId() == kAdministrator;
    if (!uploader) {
      if (in) frameHold.shareWith(&operatorShares_, c->operatorKey);
      frameHold.shareWith(&addressShares_, c->address);
    }
    if (in && !uploader) maxFrame = std::min(maxFrame, options_.maxFrameAfterLogin);
    int64_t room = 0;
    s = reader.read(&f, idleMs, readMs, maxFrame, [&](uint32_t more) {
      room += more;
      return frameHold.take(more, room <= kSmallFrame);
    });
    if (s == IoStatus::Closed || s == IoStatus::Error || stopping_) break;
    if (s == IoStatus::Timeout) {
      refuse(!in && MsLeft(loginDeadline()) == 0
                 ? QStringLiteral("连接后没有在规定的时间内登录，连接已关闭")
                 : QStringLiteral("连接空闲时间过长或报文没有在规定的时间内收完，连接已关闭"));
      break;
    }
    if (s != IoStatus::Ok) {
      refuse(s == IoStatus::NoMemory
                 ? QStringLiteral("%1，请稍后再试，连接已关闭").arg(IoStatusText(s))
                 : QStringLiteral("收到无效的报文（%1%2），连接已关闭")
                       .arg(IoStatusText(s))
                       .arg(s == IoStatus::TooLarge && !in  ? QStringLiteral("，登录前只接受小报文")
                            : s == IoStatus::TooLarge ? QStringLiteral("，只有恢复账套和数据库升级可以发送大报文")
                                                      : QString()));
      break;
    }
    const uint64_t length = uint64_t(f.size) + 5;
    if (!c->engaged) {  // a request came: the connection makes no more room for younger ones
      std::lock_guard<std::mutex> lock(mutex_);
      if (c->pushedOut) break;
      c->engaged = true;
    }
    // and the request decoded from it
    if (!frameHold.take(int64_t(length), int64_t(length) <= kSmallFrame)) {
      refuse(QStringLiteral("%1，请稍后再试，连接已关闭").arg(IoStatusText(IoStatus::NoMemory)));
      break;
    }
    if (!channel.open(&f)) {
      refuse(QStringLiteral("收到的报文未能通过校验（可能在传输中被改动），连接已关闭"));
      break;
    }
    if (f.type != FrameType::Request) {
      refuse(QStringLiteral("收到未知类型的报文（%1），连接已关闭").arg(int(f.type)));
      break;
    }
    QString e;
    if (!DecodeRequest(f.data, f.size, &q, &e) || !CheckRequestPackets(q, kMaxRequestPacket, &e)) {
      refuse(e + QStringLiteral("，连接已关闭"));
      break;
    }
    if (length > options_.maxFrameAfterLogin && !IsUpload(q)) {
      refuse(QStringLiteral("收到无效的报文（%1，只有恢复账套和数据库升级可以发送大报文），连接已关闭")
                              .arg(IoStatusText(IoStatus::TooLarge)));
      break;
    }
    reader.releaseRoom();
    Reply rep = Handle(session, q);
    ReleaseLargeRoom(&q);
    // a login past the caps is answered with the refusal, not its success
    if (const QString refusal = admitLogin(c, session); !refusal.isEmpty()) {
      session.setOperator({}, {});
      rep = {};
      rep.result = -1;
      rep.error = refusal;
    }
    out.start();
    AppendReply(out, rep);
    rep = {};
    channel.seal(out, FrameType::Reply, f.id);
    const IoStatus sent = WriteAll(fd, out.data(), out.size(), options_.writeTimeoutMs);
    out.releaseRoom();
    if (sent != IoStatus::Ok) break;
    channel.prepareNext();  // while the client reads the reply
  }
}

}  // namespace tovrin::server::net
