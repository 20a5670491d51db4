#pragma once
// The listening side of tovrin-appserver: accepts connections, shakes hands
// and serves each connection on a thread of its own with a session of its
// own; the requests of one connection run one at a time.
#include <QString>
#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "appserver/ServerCore.h"
#include "appserver/net/Frame.h"

namespace tovrin::server::net {

struct TcpServerOptions {
  QString address = QStringLiteral("127.0.0.1");
  uint16_t port = 211;  // 0: any free port (see port())
  int maxConnections = 256;
  uint32_t maxFrame = kDefaultMaxFrame;
  int handshakeTimeoutMs = 10000;
  int readTimeoutMs = 30000;   // to complete a frame once it began
  int writeTimeoutMs = 30000;
  int idleTimeoutMs = -1;      // between requests (-1: no limit)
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
  // Stops accepting, closes every connection (a running request finishes or
  // is rolled back) and waits for the threads.
  void stop();
  int connectionCount() const;

 private:
  struct Connection {
    int fd = -1;
    std::thread thread;
    std::atomic<bool> done{false};
  };
  void acceptLoop();
  void serve(Connection* c);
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
};

}  // namespace tovrin::server::net
