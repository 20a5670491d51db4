#pragma once
// The TCP client of tovrin-appserver: one connection, one request at a time,
// over the encrypted link (Secure.h).
// A lost connection, a time-out or a broken frame closes the connection;
// connected() is false from then on (also once the server has closed its
// side) and every call gives an error reply until connect() succeeds again.
#include <QString>
#include <cstdint>
#include <memory>
#include <mutex>

#include "link/AppServer.h"
#include "link/Frame.h"
#include "link/Secure.h"

namespace tovrin::link {

struct RemoteOptions {
  int connectTimeoutMs = 5000;
  int callTimeoutMs = 300000;  // a whole request (restores take a while)
  uint32_t maxFrame = kDefaultMaxFrame;
  // The server's public key this client pinned: a server showing another
  // one is refused before anything is sent. Empty on the first connect:
  // any key is taken (serverKey() tells which, for the caller to pin).
  QByteArray pinnedKey;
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
  // The public key the server proved to hold at the last connect.
  QByteArray serverKey() const;
  void setPinnedKey(const QByteArray& key);

 private:
  void dropLocked(const QString& why);

  RemoteOptions options_;
  mutable std::mutex mutex_;
  int fd_ = -1;
  std::unique_ptr<FrameReader> reader_;
  std::unique_ptr<SecureChannel> channel_;
  FrameBuffer out_;  // the request being sent, its room kept from call to call
  QByteArray serverKey_;
  uint32_t nextId_ = 1;
  QString host_;
  uint16_t port_ = 0;
  QString lastError_;
};

}  // namespace tovrin::link
