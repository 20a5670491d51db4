#pragma once
// A stand-in server for the tests, run either in-process or over loopback
// TCP, with cheap password hashes and a few procedures of the tests' own.
#include <gtest/gtest.h>

#include <memory>

#include "link/AppServer.h"
#include "appserver/InProcessServer.h"
#include "appserver/ServerCore.h"
#include "link/RemoteServer.h"
#include "appserver/net/TcpServer.h"
#include "common/ParamList.h"
#include "platform/data/DataSet.h"
#include "support/TestSupport.h"

namespace tovrin::server::test {

enum class Mode { InProcess, Tcp };

inline ServerSettings CheapSettings() {
  ServerSettings s;
  s.pwhashOpsLimit = 1;      // raised to libsodium's minimum
  s.pwhashMemLimit = 8192;   // idem
  return s;
}

class ServerTest : public ::testing::TestWithParam<Mode> {
 protected:
  void SetUp() override {
    dataDir_ = tovrin::test::freshDir(QStringLiteral("appserver"));
    core_ = std::make_shared<ServerCore>(dataDir_, CheapSettings());
    if (GetParam() == Mode::Tcp) {
      net::TcpServerOptions o;
      o.port = 0;
      o.maxFrame = 4u * 1024u * 1024u;
      o.readTimeoutMs = 2000;
      tcp_ = std::make_unique<net::TcpServer>(core_, o);
      QString e;
      ASSERT_TRUE(tcp_->start(&e)) << e.toStdString();
    }
  }
  void TearDown() override {
    if (tcp_) tcp_->stop();
  }

  std::unique_ptr<IAppServer> newClient() {
    if (GetParam() == Mode::InProcess) return std::make_unique<InProcessServer>(core_);
    auto r = std::make_unique<link::RemoteServer>();
    EXPECT_TRUE(r->connect(QStringLiteral("127.0.0.1"), tcp_->port())) << r->lastError().toStdString();
    return r;
  }

  // Creates the account set (when missing), opens it and logs operator 1 in.
  static void LoginAdmin(IAppServer& s, const QString& profile = QStringLiteral("acc"), const QString& password = {}) {
    AppServerApi api(s);
    api.createProfile(QStringLiteral("profileName=%1\r\nprofileText=测试账套").arg(profile));
    Reply r = api.initDataBase(profile);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    r = api.login(QStringLiteral("UserId=1\r\nPassword=") + password);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
  }

  // The value stored under a key in the tests' own table (-1 when absent).
  static qint64 Stored(IAppServer& s, const QString& key) {
    Reply r = AppServerApi(s).execProcQuery(QStringLiteral("test.get"), QStringLiteral("k=") + key);
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    DataSet ds;
    ds.loadFromPacket(r.packet);
    return ds.isEmpty() ? -1 : ds.fieldByName(QStringLiteral("v")).asInteger();
  }
  static Reply Put(IAppServer& s, const QString& key, qint64 v, const QString& proc = QStringLiteral("test.put")) {
    return AppServerApi(s).execProc(proc, QStringLiteral("k=%1\r\nv=%2").arg(key).arg(v));
  }

  QString dataDir_;
  std::shared_ptr<ServerCore> core_;
  std::unique_ptr<net::TcpServer> tcp_;
};

}  // namespace tovrin::server::test
