#include "appserver/SnapshotPeers.h"

#include <sqlite3.h>

#include "appserver/DbPool.h"
#include "appserver/SqlUtil.h"

namespace tovrin::server {

namespace {

constexpr int kKeepFree = 2;  // reading connections left to other requests

// Begins the connection's snapshot now (a transaction's first read does).
bool BeginSnapshot(sqlite3* db) {
  return Exec(db, QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1"));
}

}  // namespace

SnapshotPeers::SnapshotPeers(DbConnection* own, int wanted) : own_(own) {
  if (!own || !own->reader || !own->owner || wanted <= 0 || sqlite3_get_autocommit(own->db)) return;
  const uint64_t before = own->writesAtLease;
  if (before % 2 != 0 || !BeginSnapshot(own->db)) return;
  AccountDb& account = *own->owner;
  while (int(peers_.size()) < wanted) {
    DbConnection* c = account.tryAcquireReader(kKeepFree);
    if (!c) break;
    // the peers keep the request's time limit and the server's stop; the
    // client's going is the request's own connection's to notice
    c->watch.arm(own->watch.deadline, nullptr, own->watch.stopping);
    peers_.push_back(c);
    if (!Exec(c->db, QStringLiteral("BEGIN DEFERRED")) || !BeginSnapshot(c->db)) {
      release();
      return;
    }
  }
  if (account.writeCount() != before) release();
}

SnapshotPeers::~SnapshotPeers() { release(); }

sqlite3* SnapshotPeers::db(int i) const { return peers_[size_t(i)]->db; }

void SnapshotPeers::passStops() const {
  for (DbConnection* c : peers_)
    if (c->watch.reason != StopReason::None && own_->watch.reason == StopReason::None) own_->watch.reason = c->watch.reason;
}

void SnapshotPeers::release() {
  for (DbConnection* c : peers_) {
    c->watch.disarm();
    if (!sqlite3_get_autocommit(c->db)) Exec(c->db, QStringLiteral("ROLLBACK"));
    c->owner->releaseReader(c);
  }
  peers_.clear();
}

}  // namespace tovrin::server
