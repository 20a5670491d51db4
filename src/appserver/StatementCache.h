#pragma once
// The prepared statements of one connection kept for the next request: the
// server's own fixed texts (the goods lists, the report engine's lookups)
// are then parsed and planned once per connection, not once per request.
//
// Only the server's own texts go here, through Statement's cached
// constructor (ProcContext::statement). Client SQL never does: it is
// prepared fresh under the client-SQL guard, whose checks run as SQLite
// prepares a text, so a statement prepared here and handed out again for
// the same text would skip them.
//
// A connection is used by one thread at a time, so the cache has no lock.
// A statement taken out is not in the cache until it is given back (reset,
// bindings cleared); a second user of the same text meanwhile prepares its
// own. The cache holds a bounded number of statements, dropping the one
// used longest ago, and finalises them all before its connection closes.
#include <QHash>
#include <QString>
#include <cstddef>
#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

namespace tovrin::server {

class StatementCache {
 public:
  static constexpr size_t kDefaultCapacity = 32;

  explicit StatementCache(sqlite3* db, size_t capacity = kDefaultCapacity);
  ~StatementCache();  // finalises the statements held
  StatementCache(const StatementCache&) = delete;
  StatementCache& operator=(const StatementCache&) = delete;

  sqlite3* db() const { return db_; }
  // The cache of a connection of the pool (null for any other connection).
  static StatementCache* of(sqlite3* db);
  // The statement held for `sql` (taken out of the cache), or null.
  sqlite3_stmt* take(const QString& sql);
  // Keeps a statement of `sql` for the next take, reset and unbound.
  void give(const QString& sql, sqlite3_stmt* st);
  size_t size() const { return size_t(held_.size()); }
  // Statements handed out from the cache (not prepared) so far.
  uint64_t reuses() const { return reuses_; }

 private:
  struct Held {
    sqlite3_stmt* stmt;
    uint64_t used;  // when it was given back
  };
  sqlite3* db_;
  size_t capacity_;
  QHash<QString, Held> held_;
  uint64_t clock_ = 0;
  uint64_t reuses_ = 0;
};

}  // namespace tovrin::server
