#pragma once
// A client session on the in-process stand-in server: a fresh account set
// (optionally with the demonstration data), the client's data module routed
// to it, and an operator logged in. Header-only: only tests that link the
// client libraries include it.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QDate>
#include <QStringList>
#include <memory>

#include "appserver/InProcessServer.h"
#include "appserver/ProcRegistry.h"
#include "appserver/ServerCore.h"
#include "appserver/SqlUtil.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "support/FixtureSql.h"
#include "support/TestSupport.h"

namespace tovrin::test {

// A server procedure answered by another handler until restore() or the
// end of the scope, also when a failed assertion leaves the test early (a
// handler left in place would outlive what it captured and answer the next
// tests).
class ReplacedProc {
 public:
  ReplacedProc(const QString& name, server::ProcHandler handler)
      : name_(name), real_(server::ProcRegistry::instance().find(name)) {
    server::ProcRegistry::instance().replace(name_, std::move(handler));
  }
  ~ReplacedProc() { restore(); }
  ReplacedProc(const ReplacedProc&) = delete;
  ReplacedProc& operator=(const ReplacedProc&) = delete;
  void restore() {
    if (restored_) return;
    restored_ = true;
    server::ProcRegistry::instance().replace(name_, real_);
  }

 private:
  QString name_;
  server::ProcHandler real_;
  bool restored_ = false;
};

// Password hashing cheap enough for tests.
inline server::ServerSettings CheapServerSettings() {
  server::ServerSettings settings;
  settings.pwhashOpsLimit = 1;
  settings.pwhashMemLimit = 8192;
  return settings;
}

// A new account set named `profile` in a fresh folder.
inline std::shared_ptr<server::ServerCore> NewAccountSet(const QString& profile, const QString& caption, bool demo) {
  auto core = std::make_shared<server::ServerCore>(freshDir(profile), CheapServerSettings());
  QString error;
  EXPECT_TRUE(core->createProfile(profile, caption, demo, &error)) << error.toStdString();
  return core;
}

// Adds operator `id` with the administrator's initial password and the
// menu rights `codes` (edit flag set) to the account set.
inline void AddOperator(const std::shared_ptr<server::ServerCore>& core, const QString& profile, int id,
                        const QStringList& codes) {
  server::ProfileInfo info;
  ASSERT_TRUE(core->findProfile(profile, &info));
  QString error;
  sqlite3* db = server::OpenDatabase(core->profilePath(info), false, &error);
  ASSERT_TRUE(db) << error.toStdString();
  QString sql = QStringLiteral("INSERT INTO sysuser(id, password) SELECT %1, password FROM sysuser WHERE id = 1;").arg(id);
  for (const QString& c : codes)
    sql += QStringLiteral("INSERT INTO syspurview(userid, code, isbj) VALUES(%1, '%2', 1);").arg(id).arg(c);
  EXPECT_TRUE(server::Exec(db, sql, &error)) << error.toStdString();
  sqlite3_close(db);
}

// Logs the operator in over the server the client is routed to (raises
// the server's refusal). Returns what TSysLogin::Login returns.
inline bool LogInAs(const QString& profile, const QString& userId = QStringLiteral("1"), const QString& password = QString(),
                    const QDate& date = QDate::currentDate()) {
  CurrentUser().clear();
  TLoginInput in;
  in.ServerAddress = kEmbeddedServer;
  in.Profile = profile;
  in.UserId = userId;
  in.UserName = userId;
  in.Password = password;
  in.LoginDate = date;
  return TSysLogin::Login(in);
}

// Routes the client to the core and logs the operator in, as LogInAs.
inline bool LogInTo(const std::shared_ptr<server::ServerCore>& core, const QString& profile,
                    const QString& userId = QStringLiteral("1"), const QString& password = QString(),
                    const QDate& date = QDate::currentDate()) {
  SetServerFactory([core](const QString&) { return std::make_shared<server::InProcessServer>(core); });
  return LogInAs(profile, userId, password, date);
}

// Test data written past the guard over client SQL, on the session of the
// client's data module (raises the error).
inline void FixtureSql(const QString& sql) { FixtureSql(dmMain().AppServer(), sql); }

// The first column of the first row of a query on the client's session as
// text ("<none>" when it has no row).
inline QString FirstValue(const QString& sql) {
  DataSet ds;
  TdmMain::instance().ExecQuery(sql, ds);
  return ds.isEmpty() ? QStringLiteral("<none>") : ds.field(0).asString();
}

// Ends the session of LogInTo.
inline void LogOut() {
  dmMain().Disconnect();
  SetServerFactory(nullptr);
  CurrentUser().clear();
}

}  // namespace tovrin::test
