// printf() and format() whose width and precision stay within the length
// cap. SQLite's own printf gives null past the cap, but only after it has
// looped through the whole width inside one call, where no time limit
// reaches it (printf('%.*c', 900000000, 'x') runs for seconds). This one
// refuses such a width at once ("too big") and leaves every other call to
// SQLite's printf, run on a scratch connection of the thread.
#include <sqlite3.h>

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "appserver/schema/Schema.h"

namespace tovrin::server::schema {

namespace {

// The widest field the format asks for (widths and precisions, "*" taking
// the next argument).
int64_t WidestField(const char* f, sqlite3_value** argv, int argc) {
  int next = 1;  // argv[0] is the format
  auto star = [&] {
    const int64_t v = next < argc ? sqlite3_value_int64(argv[next]) : 0;
    ++next;
    return v < 0 ? -v : v;
  };
  auto digits = [&](const char*& p) {
    int64_t v = 0;
    while (*p >= '0' && *p <= '9') {
      if (v < (int64_t(1) << 40)) v = v * 10 + (*p - '0');
      ++p;
    }
    return v;
  };
  int64_t widest = 0;
  for (const char* p = f; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    while (*p && std::char_traits<char>::find("-+ #0,!", 7, *p)) ++p;
    const int64_t width = *p == '*' ? (++p, star()) : digits(p);
    int64_t precision = 0;
    if (*p == '.') {
      ++p;
      precision = *p == '*' ? (++p, star()) : digits(p);
    }
    while (*p == 'l') ++p;
    if (!*p) break;
    if (*p != '%') ++next;  // the conversion's own argument
    widest = std::max({widest, width, precision});
  }
  return widest;
}

struct Scratch {
  sqlite3* db = nullptr;
  std::map<int, sqlite3_stmt*> statements;  // by argument count
  ~Scratch() {
    for (auto& [n, st] : statements) sqlite3_finalize(st);
    sqlite3_close(db);
  }
  sqlite3_stmt* statement(int argc, int limit) {
    if (!db) {
      if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) != SQLITE_OK) return nullptr;
      sqlite3_limit(db, SQLITE_LIMIT_LENGTH, limit);
    }
    sqlite3_stmt*& st = statements[argc];
    if (!st) {
      QByteArray sql = "SELECT printf(?1";
      for (int i = 2; i <= argc; ++i) sql += ", ?" + QByteArray::number(i);
      sql += ")";
      if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) st = nullptr;
    }
    return st;
  }
};

void BoundedPrintf(sqlite3_context* c, int argc, sqlite3_value** argv) {
  if (argc < 1) return sqlite3_result_null(c);
  const auto* format = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  if (!format) return sqlite3_result_null(c);
  const int limit = sqlite3_limit(sqlite3_context_db_handle(c), SQLITE_LIMIT_LENGTH, -1);
  if (WidestField(format, argv, argc) >= limit) return sqlite3_result_error_toobig(c);
  thread_local Scratch scratch;
  sqlite3_stmt* st = scratch.statement(argc, limit);
  if (!st) return sqlite3_result_error_nomem(c);
  for (int i = 0; i < argc; ++i) sqlite3_bind_value(st, i + 1, argv[i]);
  const int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) sqlite3_result_value(c, sqlite3_column_value(st, 0));
  else if (rc == SQLITE_NOMEM) sqlite3_result_error_nomem(c);  // the request's memory is spent
  else sqlite3_result_error_toobig(c);
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
}

}  // namespace

void RegisterBoundedPrintf(sqlite3* db) {
  for (const char* name : {"printf", "format"})
    sqlite3_create_function_v2(db, name, -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, BoundedPrintf, nullptr, nullptr,
                               nullptr);
}

}  // namespace tovrin::server::schema
