#pragma once
// Reading connections beside a read request's own that see the same
// snapshot, for a procedure that splits one large read over threads.
//
// A snapshot begins with the first read of a transaction. The peers are
// taken and their snapshots begun after the request's own; when the account
// set's write count (see AccountDb) is the even value it had before the
// request's snapshot began, no write came between and all of them see the
// same data. Otherwise there are no peers and the procedure reads on its own
// connection alone; peers are only taken while two reading connections stay
// free for other requests.
#include <vector>

struct sqlite3;

namespace tovrin::server {

struct DbConnection;

class SnapshotPeers {
 public:
  // Up to `wanted` peers of the request's connection `own`.
  SnapshotPeers(DbConnection* own, int wanted);
  ~SnapshotPeers();  // the peers' snapshots end, the connections go back
  SnapshotPeers(const SnapshotPeers&) = delete;
  SnapshotPeers& operator=(const SnapshotPeers&) = delete;

  int size() const { return int(peers_.size()); }
  sqlite3* db(int i) const;
  // After the work: a peer whose statement its watch stopped (time limit,
  // server stopping) stops the request alike.
  void passStops() const;

 private:
  void release();

  DbConnection* own_;
  std::vector<DbConnection*> peers_;
};

}  // namespace tovrin::server
