// The tovrin-appserver executable: options, serving a client, shutting
// down on SIGTERM.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include "ServerProgram.h"
#include "appserver/AppServer.h"
#include "appserver/net/RemoteServer.h"
#include "common/ParamList.h"
#include "support/TestSupport.h"

namespace tovrin::server::test {

namespace {

int RunToEnd(const QStringList& args) {
  QProcess p;
  p.start(ServerProgram(), args);
  p.waitForFinished(10000);
  return p.exitCode();
}

}  // namespace

TEST(AppServerProgram, OptionsServeAndStopOnSigterm) {
  if (!QFileInfo::exists(ServerProgram())) GTEST_SKIP() << "tovrin-appserver not built";
  EXPECT_EQ(RunToEnd({"--help"}), 0);
  EXPECT_EQ(RunToEnd({"--port", "abc"}), 2);
  EXPECT_EQ(RunToEnd({"--port", "70000"}), 2);
  EXPECT_EQ(RunToEnd({"--bogus"}), 2);

  const QString dir = tovrin::test::freshDir("appserver_exe");
  const QString data = dir + "/data";
  QFile pw(dir + "/server.pw");
  ASSERT_TRUE(pw.open(QIODevice::WriteOnly));
  pw.write("服务器密码-1\n");
  pw.close();
  const uint16_t port = FreePort();
  QProcess server;
  server.start(ServerProgram(), {"--listen", "127.0.0.1", "--port", QString::number(port), "--data", data,
                                 "--server-password-file", pw.fileName()});
  ASSERT_TRUE(server.waitForReadyRead(10000)) << server.readAllStandardError().toStdString();

  net::RemoteServer client;
  ASSERT_TRUE(client.connect("127.0.0.1", port)) << client.lastError().toStdString();
  AppServerApi api(client);
  // account sets are made and removed with the server's password only
  EXPECT_FALSE(api.createProfile("profileName=acc\r\nprofileText=总店").ok());
  EXPECT_FALSE(api.createProfile("profileName=acc\r\nprofileText=总店\r\nServerPassword=wrong").ok());
  Reply made = api.createProfile("profileName=acc\r\nprofileText=总店\r\nServerPassword=服务器密码-1");
  ASSERT_TRUE(made.ok()) << made.error.toStdString();
  EXPECT_FALSE(api.deleteProfile("acc", "Password=").ok());
  ASSERT_TRUE(api.initDataBase("acc").ok());
  Reply r = api.login("UserId=1\r\nPassword=");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(ParamList(r.text).value("PasswordEmpty"), "1");
  EXPECT_TRUE(QFileInfo::exists(data + "/acc.db"));

  server.terminate();  // SIGTERM
  ASSERT_TRUE(server.waitForFinished(10000));
  EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(server.exitCode(), 0);
  EXPECT_FALSE(api.connectionVar().ok());
  EXPECT_FALSE(client.connected());
}

}  // namespace tovrin::server::test
