#pragma once
// The embedded application server: the client links the stand-in and calls
// it directly, with the account sets in a data folder of its choice (the
// client passes <program folder>/data).
#include <memory>
#include <mutex>

#include "link/AppServer.h"
#include "appserver/ServerCore.h"

namespace tovrin::server {

class InProcessServer : public IAppServer {
 public:
  explicit InProcessServer(const QString& dataDir, ServerSettings settings = {});
  // A further session on a core that others use too (tests: two clients).
  explicit InProcessServer(std::shared_ptr<ServerCore> core);
  ~InProcessServer() override;

  Reply call(const Request& request) override;
  bool connected() const override { return true; }
  QString address() const override { return QStringLiteral("(内置)"); }

  ServerCore& core() const { return *core_; }
  const std::shared_ptr<ServerCore>& sharedCore() const { return core_; }

 private:
  std::shared_ptr<ServerCore> core_;
  std::unique_ptr<Session> session_;
  std::mutex mutex_;
};

}  // namespace tovrin::server
