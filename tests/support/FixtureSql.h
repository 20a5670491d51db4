#pragma once
// Test data written straight into the account set of a session, past the
// guard over client SQL: fixtures set up documents, stock and master data
// that the client itself would only create through the server's services.
// The procedure is registered by the tests that use it, never by the server.
#include <QString>

#include "link/AppServer.h"
#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "appserver/sql/Translator.h"
#include "common/Error.h"

namespace tovrin::test {

inline const QString& FixtureSqlProc() {
  static const QString name = [] {
    const QString n = QStringLiteral("test.FixtureSql");
    server::ProcRegistry::instance().add(n, [](server::ProcContext& c) {
      const QString text = c.data().empty() ? QString() : c.data().front().toString();
      const server::sql::Translation t = server::sql::Translate(text);
      if (!t.ok) throw Error(t.error);
      for (const QString& st : t.statements) server::ExecOrThrow(c.db(), st);
    });
    return n;
  }();
  return name;
}

// Runs the dialect SQL on the session of `server` (raises the error).
inline void FixtureSql(link::IAppServer& server, const QString& sql) {
  const link::Reply r = server.call({QStringLiteral("ExecProc"), FixtureSqlProc(), {}, {}, {Value(sql)}});
  if (!r.ok()) throw Error(r.error);
}

}  // namespace tovrin::test
