#pragma once
// A small SMS gateway on 127.0.0.1 for the tests, on a thread of its own (the
// server sends with blocking calls, also from the thread that runs the
// test): it keeps the body of every form post it is sent and answers with
// errorcode 0, or 1 "号码无效" for 13900000002; a silent one reads the posts
// and never answers.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrlQuery>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace tovrin::test {

// A listening socket on a free port of 127.0.0.1.
inline int ListenOnLoopback(uint16_t* port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(fd, 16);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  *port = ntohs(a.sin_port);
  return fd;
}

// The body of the form post in `buffer` once the post is complete.
inline bool SmsGatewayRequest(const QByteArray& buffer, QByteArray* body) {
  const qsizetype head = buffer.indexOf("\r\n\r\n");
  if (head < 0) return false;
  int length = 0;
  for (const QByteArray& line : buffer.left(head).toLower().split('\n'))
    if (line.startsWith("content-length:")) length = line.mid(15).trimmed().toInt();
  if (buffer.size() < head + 4 + length) return false;
  *body = buffer.mid(head + 4, length);
  return true;
}

// The gateway's whole HTTP reply to a post: errorcode 0, or 1 "号码无效"
// for 13900000002.
inline QByteArray SmsGatewayReply(const QByteArray& body) {
  const bool bad = QUrlQuery(QString::fromLatin1(body)).queryItemValue("mobiles") == "13900000002";
  const QByteArray xml = bad ? QString("<?xml version=\"1.0\"?><result><errorcode>1</errorcode><errordescription>号码无效"
                                       "</errordescription></result>").toUtf8()
                             : QByteArray("<?xml version=\"1.0\"?><result><errorcode>0</errorcode></result>");
  return "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
         QByteArray::number(xml.size()) + "\r\n\r\n" + xml;
}

class SmsGateway {
 public:
  enum class Behaviour { Answer, Silent };

  explicit SmsGateway(Behaviour b = Behaviour::Answer) : behaviour_(b) {
    fd_ = ListenOnLoopback(&port_);
    thread_ = std::thread([this] { run(); });
  }
  ~SmsGateway() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  SmsGateway(const SmsGateway&) = delete;
  SmsGateway& operator=(const SmsGateway&) = delete;

  QString url() const { return QString("http://127.0.0.1:%1/sms").arg(port_); }
  QList<QByteArray> bodies() const {
    std::lock_guard<std::mutex> lock(m_);
    return bodies_;
  }
  void clearBodies() {
    std::lock_guard<std::mutex> lock(m_);
    bodies_.clear();
  }
  // Posts seen (also by a silent gateway once their body is complete).
  int posts() const { return int(bodies().size()); }

 private:
  struct Peer {
    int fd;
    QByteArray buffer;
    bool answered = false;
  };

  void run() {
    std::vector<Peer> peers;
    while (!stop_) {
      std::vector<pollfd> fds{{fd_, POLLIN, 0}};
      for (const Peer& p : peers) fds.push_back({p.fd, POLLIN, 0});
      if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
      if (fds[0].revents & POLLIN) {
        const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c >= 0) peers.push_back({c, {}});
      }
      for (size_t i = 1; i < fds.size(); ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
        Peer& p = peers[i - 1];
        char buf[4096];
        const ssize_t n = ::recv(p.fd, buf, sizeof buf, 0);
        if (n <= 0) {
          ::close(p.fd);
          p.fd = -1;
          continue;
        }
        p.buffer.append(buf, int(n));
        take(p);
      }
      std::erase_if(peers, [](const Peer& p) { return p.fd < 0; });
    }
    for (const Peer& p : peers) ::close(p.fd);
  }

  void take(Peer& p) {
    if (p.answered) return;
    QByteArray body;
    if (!SmsGatewayRequest(p.buffer, &body)) return;
    {
      std::lock_guard<std::mutex> lock(m_);
      bodies_ << body;
    }
    p.answered = true;
    if (behaviour_ == Behaviour::Silent) return;
    const QByteArray reply = SmsGatewayReply(body);
    ::send(p.fd, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL);
    ::shutdown(p.fd, SHUT_WR);
  }

  Behaviour behaviour_;
  int fd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex m_;
  QList<QByteArray> bodies_;
  std::thread thread_;
};

// The message text of a kept form post.
inline QString SmsMessageOf(const QByteArray& body) {
  return QUrlQuery(QString::fromLatin1(body)).queryItemValue(QStringLiteral("message"), QUrl::FullyDecoded);
}

}  // namespace tovrin::test
