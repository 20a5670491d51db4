#pragma once
// The account-set schema: versioned migrations and the server functions
// (fnGetStockQty, fnGetGoodsPrice, ...) registered on each connection.
#include <QString>

struct sqlite3;

namespace tovrin::server::schema {

// The schema version this build creates.
int CurrentVersion();
// Brings the database up to CurrentVersion() inside one transaction; returns
// false with the error text on failure (the database is left as it was).
bool Migrate(sqlite3* db, QString* error);
// Registers the server functions and collations on a connection.
void RegisterServerFunctions(sqlite3* db);

}  // namespace tovrin::server::schema
