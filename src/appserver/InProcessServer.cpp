#include "appserver/InProcessServer.h"

namespace tovrin::server {

InProcessServer::InProcessServer(const QString& dataDir, ServerSettings settings)
    : InProcessServer(std::make_shared<ServerCore>(dataDir, std::move(settings))) {}

InProcessServer::InProcessServer(std::shared_ptr<ServerCore> core)
    : core_(std::move(core)), session_(std::make_unique<Session>(*core_)) {}

InProcessServer::~InProcessServer() = default;

Reply InProcessServer::call(const Request& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  return Handle(*session_, request);
}

}  // namespace tovrin::server
