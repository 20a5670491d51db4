#include "client/common/core/ServerFactory.h"

#include "appserver/InProcessServer.h"
#include "link/RemoteServer.h"
#include "link/Secure.h"
#include "client/common/core/AppFiles.h"
#include "client/common/core/fuLogin.h"
#include "common/Error.h"
#include "common/IniFile.h"

#include <QHash>

namespace tovrin {

namespace {
const QString kKeySection = QStringLiteral("ServerKeys");

QHash<QString, QString>& Notes() {
  static QHash<QString, QString> notes;
  return notes;
}
}  // namespace

QString ServerKeyNote(const QString& address) { return Notes().value(address.trimmed()); }

void ForgetServerKey(const QString& address) {
  ConfigIni().deleteKey(kKeySection, address.trimmed());
  Notes().remove(address.trimmed());
}

std::shared_ptr<link::IAppServer> DefaultServerFactory(const QString& address) {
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
  const QByteArray pinned = QByteArray::fromHex(ConfigIni().readString(kKeySection, a).toLatin1());
  auto remote = std::make_shared<link::RemoteServer>();
  remote->setPinnedKey(pinned);
  if (!remote->connect(a.left(colon), uint16_t(a.mid(colon + 1).toUInt())))
    throw Error(remote->lastError());  // names the address and the reason
  const QString fingerprint = link::Fingerprint(remote->serverKey());
  if (pinned.isEmpty()) {
    ConfigIni().writeString(kKeySection, a, QString::fromLatin1(remote->serverKey().toHex()));
    Notes()[a] = QStringLiteral("第一次连接该服务器，已记住它的密钥指纹 %1，请与服务器启动时显示的指纹核对").arg(fingerprint);
  } else {
    Notes()[a] = QStringLiteral("服务器密钥指纹 %1").arg(fingerprint);
  }
  return remote;
}

void InstallDefaultServerFactory() { SetServerFactory(DefaultServerFactory); }

}  // namespace tovrin
