#pragma once
// The listening side of tovrin-appserver: accepts connections, shakes hands
// (the encrypted link, see Secure.h) and serves each connection on a thread
// of its own with a session of its own; the requests of one connection run
// one at a time.
//
// Before its login a connection is held short: small frames only, a
// deadline for the login, a cap of such connections per address and in all,
// and new connections of one address come at a bounded rate. At a cap the
// connection that waited longest makes room, unless it shook hands and sent
// a request (a client logging in is never pushed out for a younger one);
// at the cap of one address, that address's own. A connection pushed out,
// or closed when the server stops, is told why first.
//
// A login counts against the sessions one operator may hold and the slots
// of the server, of which a few are kept for the administrator (he is
// bounded by the slots alone); a login past them is answered with the
// refusal instead of its success.
//
// After the login frames stay a few MiB, except the uploads of the
// administrator (restores, upgrades); every frame is held within the
// server's budget of bytes in flight as its bytes arrive, frames of up to
// 64 KiB (logins among them) always, and the frames and results of one
// operator other than the administrator take at most a quarter of the
// budget, those of one address half.
#include <QHash>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "appserver/MemoryBudget.h"
#include "appserver/ServerCore.h"
#include "link/Frame.h"
#include "link/Secure.h"

namespace tovrin::server::net {

struct TcpServerOptions {
  QString address = QStringLiteral("127.0.0.1");
  uint16_t port = 211;  // 0: any free port (see port())
  int maxConnections = 256;               // logged-in clients
  int maxPending = 128;                   // connections not logged in yet
  int maxPendingPerAddress = 16;
  int maxSessionsPerOperator = 32;        // logged-in sessions of one operator (not the administrator) of one account set
  int keptForAdministrator = 4;           // of maxConnections (at most a quarter), for the administrator's logins
  int newConnectionsPerSecond = 32;       // from one address, after a burst of
  int newConnectionBurst = 128;
  uint32_t maxFrame = kDefaultMaxFrame;   // after the login, for the uploads (restores, upgrades)
  uint32_t maxFrameAfterLogin = 8u * 1024u * 1024u;  // after the login, every other request
  uint32_t maxFrameBeforeLogin = 64u * 1024u;
  int loginTimeoutMs = 60000;             // from the connect (or a failed re-login) to a login
  int handshakeTimeoutMs = 10000;
  int readTimeoutMs = 30000;   // to complete a frame once it began
  int writeTimeoutMs = 30000;
  int idleTimeoutMs = 30 * 60000;  // between requests after the login (the client checks in every 30 s); -1: no limit
  // The server's key pair; a fresh one is made when none is given.
  ServerKey key;
};

class TcpServer {
 public:
  TcpServer(std::shared_ptr<ServerCore> core, TcpServerOptions options);
  ~TcpServer();  // stops
  TcpServer(const TcpServer&) = delete;
  TcpServer& operator=(const TcpServer&) = delete;

  // Binds and starts accepting; false with the error text.
  bool start(QString* error);
  uint16_t port() const { return port_; }
  const QByteArray& publicKey() const { return options_.key.publicKey; }
  // Stops accepting, closes every connection (a running request is stopped
  // and rolled back) and waits for the threads.
  void stop();
  int connectionCount() const;

 private:
  struct Connection {
    int fd = -1;
    QString address;  // the peer's
    std::thread thread;
    std::atomic<bool> done{false};
    std::atomic<bool> loggedIn{false};
    QString operatorKey;     // account set and operator while logged in
    bool engaged = false;    // shook hands and sent a request: never pushed out
    std::atomic<bool> pushedOut{false};  // shut down to make room; told why and gone in a moment
    std::chrono::steady_clock::time_point since;  // connected, or lost its login
  };
  // New connections of one address: a bucket of tokens refilled at a rate.
  struct Arrivals {
    double tokens = 0;
    std::chrono::steady_clock::time_point at;
  };
  void acceptLoop();
  void admit(int fd, const QString& address, const QString& arrivalKey);
  bool arrivalAllowed(const QString& key, std::chrono::steady_clock::time_point now);
  void serve(Connection* c);
  void serveSession(Connection* c, SecureChannel& channel, bool* told);
  // The refusal of a login past the caps (empty: admitted); records the
  // connection's login either way.
  QString admitLogin(Connection* c, const Session& session);
  void reap(bool all);

  std::shared_ptr<ServerCore> core_;
  TcpServerOptions options_;
  int listenFd_ = -1;
  int wakeFds_[2] = {-1, -1};
  uint16_t port_ = 0;
  std::thread acceptThread_;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::list<std::unique_ptr<Connection>> connections_;
  QHash<QString, Arrivals> arrivals_;  // by address (IPv6: by network of 64 bits)
  BudgetShares operatorShares_;
  BudgetShares addressShares_;
};

}  // namespace tovrin::server::net
