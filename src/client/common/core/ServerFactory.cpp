#include "client/common/core/ServerFactory.h"

#include "appserver/InProcessServer.h"
#include "appserver/net/RemoteServer.h"
#include "client/common/core/AppFiles.h"
#include "client/common/core/fuLogin.h"
#include "common/Error.h"

namespace tovrin {

std::shared_ptr<server::IAppServer> DefaultServerFactory(const QString& address) {
  const QString a = address.trimmed();
  if (a.isEmpty() || a == kEmbeddedServer) {
    // one core for the whole run, so a second connect sees the same sets
    static std::shared_ptr<server::ServerCore> core;
    if (!core) {
      core = std::make_shared<server::ServerCore>(AppSubDir("data"));
      // the first start gets the demonstration account set to log in to
      if (core->profiles().empty()) {
        QString error;
        core->createProfile(QStringLiteral("demo"), QStringLiteral("演示账套"), server::HasDemoDataBuilder(), &error);
      }
    }
    return std::make_shared<server::InProcessServer>(core);
  }
  if (!TSysLogin::IsValidHostPort(a)) throw Error(QStringLiteral("服务器地址格式应为 主机:端口"));
  const int colon = a.lastIndexOf(':');
  auto remote = std::make_shared<server::net::RemoteServer>();
  if (!remote->connect(a.left(colon), uint16_t(a.mid(colon + 1).toUInt())))
    throw Error(remote->lastError());  // names the address and the reason
  return remote;
}

void InstallDefaultServerFactory() { SetServerFactory(DefaultServerFactory); }

}  // namespace tovrin
