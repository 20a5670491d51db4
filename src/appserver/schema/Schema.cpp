#include "appserver/schema/Schema.h"

#include <sqlite3.h>

namespace tovrin::server::schema {

// Placeholder until the migrations land: the operator table the login needs.
int CurrentVersion() { return 1; }

bool Migrate(sqlite3* db, QString* error) {
  const char* sql =
      "CREATE TABLE IF NOT EXISTS sysuser(id INTEGER PRIMARY KEY, password TEXT NOT NULL DEFAULT '',"
      " yxqdate TEXT NOT NULL DEFAULT '');"
      "PRAGMA user_version=1;";
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    if (error) *error = QString::fromUtf8(err ? err : "migrate failed");
    sqlite3_free(err);
    return false;
  }
  return true;
}

void RegisterServerFunctions(sqlite3*) {}

}  // namespace tovrin::server::schema
