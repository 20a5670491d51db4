// The tovrin-appserver executable: options, serving a client, shutting
// down on SIGTERM.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>

#include <QElapsedTimer>
#include <future>

#include "ServerProgram.h"
#include "link/AppServer.h"
#include "link/RemoteServer.h"
#include "common/ParamList.h"
#include "support/SmsGateway.h"
#include "support/TlsSmsGateway.h"
#include "support/TestSupport.h"

namespace tovrin::server::test {

namespace {

// The permission bits of a file or folder (-1 when missing).
int Mode(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// The program on a free port with a data folder of its own and the server
// password "服务器密码-1"; false when it did not come up.
bool StartServer(QProcess& server, const char* name, const QStringList& more, QString* data, uint16_t* port) {
  const QString dir = tovrin::test::freshDir(QString::fromLatin1(name));
  *data = dir + "/data";
  QFile pw(dir + "/server.pw");
  if (!pw.open(QIODevice::WriteOnly)) return false;
  pw.write("服务器密码-1\n");
  pw.close();
  *port = FreePort();
  server.start(ServerProgram(), QStringList{"--listen", "127.0.0.1", "--port", QString::number(*port), "--data", *data,
                                            "--server-password-file", pw.fileName()} + more);
  return server.waitForReadyRead(10000);
}

// Connected to the server on `port`, the account set "acc" made and the
// administrator logged in to it.
::testing::AssertionResult NewSetAsAdministrator(link::RemoteServer& client, uint16_t port) {
  if (!client.connect("127.0.0.1", port)) return ::testing::AssertionFailure() << client.lastError().toStdString();
  AppServerApi api(client);
  for (const Reply& r : {api.createProfile("profileName=acc\r\nprofileText=总店\r\nServerPassword=服务器密码-1"),
                         api.initDataBase("acc"), api.login("UserId=1\r\nPassword=")})
    if (!r.ok()) return ::testing::AssertionFailure() << r.error.toStdString();
  return ::testing::AssertionSuccess();
}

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

  QProcess server;
  QString data;
  uint16_t port = 0;
  ASSERT_TRUE(StartServer(server, "appserver_exe", {}, &data, &port));

  link::RemoteServer client;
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

TEST(AppServerProgram, SmsKeepsItsDeadlineFilesArePrivateAndSigtermEndsTheServer) {
  if (!QFileInfo::exists(ServerProgram())) GTEST_SKIP() << "tovrin-appserver not built";
  QProcess server;
  QString data;
  uint16_t port = 0;
  ASSERT_TRUE(StartServer(server, "appserver_sms", {"--sms-time-limit", "2", "--max-backups", "3"}, &data, &port));
  link::RemoteServer client;
  ASSERT_TRUE(NewSetAsAdministrator(client, port));
  AppServerApi api(client);

  tovrin::test::SmsGateway answering;
  tovrin::test::SmsGateway silent(tovrin::test::SmsGateway::Behaviour::Silent);
  auto account = [&](const QString& gateway) {
    Reply r = api.execProc("p_sys_Up_SmsAccount", "UserName=acct\r\nGateway=" + gateway + "\r\nPassword=gateway-secret");
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_FALSE(r.text.contains("gateway-secret"));  // never echoed
  };
  auto send = [&] { return api.execProc("p_sys_SendSms", "mobile=13900000001\r\nmessage=hi"); };
  account(answering.url());
  QElapsedTimer t;
  t.start();
  Reply sent = send();
  EXPECT_TRUE(sent.ok()) << sent.error.toStdString();
  EXPECT_EQ(answering.posts(), 1);
  // a gateway that never answers: refused when the deadline passes, and
  // the server goes on
  account(silent.url());
  t.restart();
  Reply hung = send();
  EXPECT_FALSE(hung.ok());
  EXPECT_TRUE(hung.error.contains("没有应答")) << hung.error.toStdString();
  EXPECT_GE(t.elapsed(), 1500);
  EXPECT_LT(t.elapsed(), 5000);
  EXPECT_EQ(silent.posts(), 1);
  EXPECT_TRUE(api.connectionVar().ok());

  // bounded backups: the oldest go, also under the names of the server's
  // own files of a restore (never left out of the count)
  const char* const kinds[] = {"b%1.db", "upload.%1.db", "restore-safety.%1.db"};
  QStringList made;
  for (int i = 0; i < 9; ++i) {
    made << QString::fromLatin1(kinds[i % 3]).arg(i);
    Reply b = api.backupProfile("acc", "backFileName=" + made.last());
    ASSERT_TRUE(b.ok()) << b.error.toStdString();
  }
  QStringList kept = QDir(data + "/backups/acc").entryList(QDir::Files | QDir::Hidden), newest = made.mid(6);
  kept.sort();
  newest.sort();
  EXPECT_EQ(kept.join(u' ').toStdString(), newest.join(u' ').toStdString());

  // the data folder, the sets, their logs and backups are the server's alone
  EXPECT_EQ(Mode(data), 0700);
  EXPECT_EQ(Mode(data + "/backups"), 0700);
  EXPECT_EQ(Mode(data + "/backups/acc"), 0700);
  for (const QString& f : {QString("acc.db"), QString("acc.db-wal"), QString("acc.db-shm"), QString("profiles.json"),
                           QString("server.key"), QString("backups/acc/b6.db")})
    EXPECT_EQ(Mode(data + "/" + f), 0600) << f.toStdString();

  // SIGTERM while a send waits for the silent gateway: the server ends at once
  auto waiting = std::async(std::launch::async, send);
  ASSERT_EQ(waiting.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
  t.restart();
  server.terminate();
  ASSERT_TRUE(server.waitForFinished(5000));
  EXPECT_LT(t.elapsed(), 5000);
  EXPECT_EQ(server.exitCode(), 0);
  EXPECT_FALSE(waiting.get().ok());
}

// An https gateway that takes the message and closes without close_notify:
// the message went when its reply came whole, and only then.
TEST(AppServerProgram, HttpsGatewayClosingWithoutNotifyAfterAWholeReply) {
  if (!QFileInfo::exists(ServerProgram())) GTEST_SKIP() << "tovrin-appserver not built";
  using Ending = tovrin::test::TlsSmsGateway::Reply;
  const QString dir = tovrin::test::freshDir("appserver_tls_gateway");
  struct Case {
    Ending reply;
    bool sent;
  } cases[] = {{Ending::Whole, true}, {Ending::WithoutLength, true}, {Ending::Cut, false}};
  std::vector<std::unique_ptr<tovrin::test::TlsSmsGateway>> gateways;
  QFile bundle(dir + "/authorities.pem");  // the gateways' certificates, trusted by the server
  ASSERT_TRUE(bundle.open(QIODevice::WriteOnly));
  for (const Case& k : cases) {
    QDir().mkpath(dir + QString("/g%1").arg(gateways.size()));
    gateways.push_back(std::make_unique<tovrin::test::TlsSmsGateway>(dir + QString("/g%1").arg(gateways.size()), k.reply));
    QFile cert(gateways.back()->certificateFile());
    ASSERT_TRUE(cert.open(QIODevice::ReadOnly));
    bundle.write(cert.readAll());
  }
  bundle.close();

  QProcess server;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("SSL_CERT_FILE", bundle.fileName());
  server.setProcessEnvironment(env);
  QString data;
  uint16_t port = 0;
  ASSERT_TRUE(StartServer(server, "appserver_tls", {"--sms-time-limit", "5"}, &data, &port));
  link::RemoteServer client;
  ASSERT_TRUE(NewSetAsAdministrator(client, port));
  AppServerApi api(client);
  for (size_t i = 0; i < gateways.size(); ++i) {
    ASSERT_TRUE(api.execProc("p_sys_Up_SmsAccount", "UserName=acct\r\nGateway=" + gateways[i]->url() + "\r\nPassword=pw").ok());
    Reply sent = api.execProc("p_sys_SendSms", "mobile=13900000001\r\nmessage=hi");
    EXPECT_EQ(sent.ok(), cases[i].sent) << i << " " << sent.error.toStdString();
    if (!cases[i].sent) {
      EXPECT_TRUE(sent.error.contains("断开")) << sent.error.toStdString();
    }
    EXPECT_EQ(gateways[i]->posts(), 1) << i;
  }
  server.terminate();
  ASSERT_TRUE(server.waitForFinished(10000));
}

}  // namespace tovrin::server::test
