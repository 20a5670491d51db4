#pragma once
// The TCP client of tovrin-appserver: one connection, one request at a time.
// A lost connection, a time-out or a broken frame closes the connection;
// connected() is false from then on and every call gives an error reply
// until connect() succeeds again.
#include <QString>
#include <cstdint>
#include <mutex>

#include "appserver/AppServer.h"
#include "appserver/net/Frame.h"

namespace tovrin::server::net {

struct RemoteOptions {
  int connectTimeoutMs = 5000;
  int callTimeoutMs = 300000;  // a whole request (restores take a while)
  uint32_t maxFrame = kDefaultMaxFrame;
};

class RemoteServer : public IAppServer {
 public:
  explicit RemoteServer(RemoteOptions options = {});
  ~RemoteServer() override;

  // Connects and shakes hands; false with lastError().
  bool connect(const QString& host, uint16_t port);
  void disconnect();

  Reply call(const Request& request) override;
  bool connected() const override;
  QString address() const override;
  QString lastError() const;

 private:
  void dropLocked(const QString& why);

  RemoteOptions options_;
  mutable std::mutex mutex_;
  int fd_ = -1;
  uint32_t nextId_ = 1;
  QString host_;
  uint16_t port_ = 0;
  QString lastError_;
};

}  // namespace tovrin::server::net
