// The remote server's key: pinned at the first connect, checked at every
// later one, forgotten with the server.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "link/Secure.h"
#include "appserver/net/TcpServer.h"
#include "client/common/core/AppFiles.h"
#include "client/common/core/ServerFactory.h"
#include "common/Error.h"
#include "common/IniFile.h"

using namespace tovrin;

TEST(ServerFactory, PinsTheServerKeyAtTheFirstConnectAndRefusesAnother) {
  QFile::remove(GetAppDir() + "vuro3config.ini");
  ConfigIni().reload();
  QTemporaryDir dir;
  server::net::TcpServerOptions o;
  o.port = 0;
  server::net::TcpServer tcp(std::make_shared<server::ServerCore>(dir.path()), o);
  QString e;
  ASSERT_TRUE(tcp.start(&e)) << e.toStdString();
  const QString address = QStringLiteral("127.0.0.1:%1").arg(tcp.port());
  const QString fingerprint = link::Fingerprint(tcp.publicKey());

  ASSERT_TRUE(DefaultServerFactory(address)->connected());
  EXPECT_EQ(ConfigIni().readString("ServerKeys", address), QString::fromLatin1(tcp.publicKey().toHex()));
  EXPECT_TRUE(ServerKeyNote(address).contains("第一次")) << ServerKeyNote(address).toStdString();
  EXPECT_TRUE(ServerKeyNote(address).contains(fingerprint));

  ASSERT_TRUE(DefaultServerFactory(address)->connected());
  EXPECT_FALSE(ServerKeyNote(address).contains("第一次"));
  EXPECT_TRUE(ServerKeyNote(address).contains(fingerprint));

  // another key under that address: refused, naming both fingerprints
  const QByteArray other = link::GenerateServerKey().publicKey;
  ConfigIni().writeString("ServerKeys", address, QString::fromLatin1(other.toHex()));
  try {
    DefaultServerFactory(address);
    ADD_FAILURE() << "connected to a server with another key";
  } catch (const Error& x) {
    EXPECT_TRUE(x.message().contains(fingerprint)) << x.message().toStdString();
    EXPECT_TRUE(x.message().contains(link::Fingerprint(other)));
  }
  ForgetServerKey(address);
  EXPECT_TRUE(DefaultServerFactory(address)->connected());
  EXPECT_TRUE(ServerKeyNote(address).contains("第一次"));
  tcp.stop();
}
