#include "appserver/StatementCache.h"

#include <sqlite3.h>

#include <mutex>

namespace tovrin::server {

namespace {

// the caches by their connections
std::mutex gCachesMutex;
QHash<sqlite3*, StatementCache*>& Caches() {
  static QHash<sqlite3*, StatementCache*> caches;
  return caches;
}

}  // namespace

StatementCache::StatementCache(sqlite3* db, size_t capacity) : db_(db), capacity_(capacity < 1 ? 1 : capacity) {
  std::lock_guard<std::mutex> lock(gCachesMutex);
  Caches().insert(db, this);
}

StatementCache::~StatementCache() {
  {
    std::lock_guard<std::mutex> lock(gCachesMutex);
    Caches().remove(db_);
  }
  for (const Held& h : held_) sqlite3_finalize(h.stmt);
}

StatementCache* StatementCache::of(sqlite3* db) {
  std::lock_guard<std::mutex> lock(gCachesMutex);
  return Caches().value(db, nullptr);
}

sqlite3_stmt* StatementCache::take(const QString& sql) {
  auto it = held_.find(sql);
  if (it == held_.end()) return nullptr;
  sqlite3_stmt* st = it->stmt;
  held_.erase(it);
  ++reuses_;
  return st;
}

void StatementCache::give(const QString& sql, sqlite3_stmt* st) {
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  auto it = held_.find(sql);
  if (it != held_.end()) {  // another user's copy came back first
    sqlite3_finalize(st);
    it->used = ++clock_;
    return;
  }
  if (size_t(held_.size()) >= capacity_) {
    auto oldest = held_.begin();
    for (auto i = held_.begin(); i != held_.end(); ++i)
      if (i->used < oldest->used) oldest = i;
    sqlite3_finalize(oldest->stmt);
    held_.erase(oldest);
  }
  held_.insert(sql, {st, ++clock_});
}

}  // namespace tovrin::server
