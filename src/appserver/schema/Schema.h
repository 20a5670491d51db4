#pragma once
// The account-set schema: versioned migrations and the server functions
// (fnGetStockQty, fnGetGoodsPrice, ...) registered on each connection.
#include <QString>
#include <QStringList>
#include <span>
#include <utility>
#include <vector>

struct sqlite3;

namespace tovrin::server::schema {

// The schema version this build creates.
int CurrentVersion();
// Brings the database up to CurrentVersion() inside one transaction; returns
// false with the error text on failure (the database is left as it was).
bool Migrate(sqlite3* db, QString* error);
// The same up to an earlier version (tests of the later steps start there).
bool MigrateTo(sqlite3* db, int version, QString* error);
// Registers the server functions and collations on a connection.
void RegisterServerFunctions(sqlite3* db);
// printf() and format() with their widths held within the length cap
// (part of RegisterServerFunctions).
void RegisterBoundedPrintf(sqlite3* db);

// The class paths of a tree table worked out again from par_id: par_jl is
// "0," followed by the ids from the top class down to the row itself, each
// with a comma ("0,2,5,9," for row 9 in class 5 in class 2), so that
// `a.par_jl LIKE b.par_jl || '%'` means "a is b or below it"; leveal is
// the row's level from 1. Rows whose parents cannot be reached keep theirs.
QString TreePathsSql(const QString& table, bool withLevels);

// --- catalog of the current schema (used by the SQL translator) ---
enum class ColumnKind { Unknown, Text, Number };
// The kind of a column (names compared ignoring case); Unknown when the table
// or the column does not exist.
ColumnKind KindOfColumn(const QString& table, const QString& column);
bool HasTable(const QString& table);
// Every table of the current schema (lower-case names).
QStringList TableNames();
// Takes the catalog from db, a set just migrated, when it was not read yet
// (else it is read from a database made in memory at its first use).
void PrimeCatalog(sqlite3* db);

// A base quantity in units given as (rate, name), largest rate first, as
// fnGetBaseGoodsFZQty mode 0 writes it ("2箱3个"; the number alone without
// units).
QString QuantityInUnits(double base, std::span<const std::pair<double, QString>> units);

// Names of the registered server functions (as the client writes them after
// "dbo."), and whether a function returns text.
QStringList ServerFunctionNames();
// Every function registered on the server's connections that client SQL may
// reach (the server functions and the translator's helpers; not the
// password hash).
QStringList ClientCallableFunctionNames();
bool ServerFunctionReturnsText(const QString& name);

}  // namespace tovrin::server::schema
