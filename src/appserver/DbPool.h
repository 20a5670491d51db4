#pragma once
// The database connections of one open account set, shared by every session
// that has it open.
//
// SQLite in WAL mode lets any number of readers work on snapshots while one
// writer writes. So an account set has
//   - one writing connection behind a first-come-first-served gate: writers
//     wait in line here, not in SQLite's busy loop, so each waits about as
//     long as the writes ahead of it take;
//   - a few reading connections (query_only), opened when needed: a read
//     takes a snapshot and never waits for the writer, nor the writer for it.
//
// The log is folded back into the file by a thread of the account set's own
// (SQLite's passive checkpoint, a few times a second while there are
// writes), not by the writer that happens to commit past a threshold: that
// writer would hold the gate, and every writer behind it, for the whole copy.
// While writers follow each other without a pause, a checkpoint never finds
// the log wholly copied as a write begins, and SQLite only starts the log
// afresh then: so once the log passes a size the thread takes its turn in
// the writers' line and copies the little that came since its last pass,
// and the next write starts the log from its beginning.
//
// Commits are made durable in groups: the writing connection commits
// without waiting for the disk, and a writer, once it has left the gate,
// waits until the log is flushed (fdatasync) up to its commit before its
// client hears of it. One flush covers every commit made before it began, so
// writers queued behind each other share one instead of each paying its own
// with the gate held.
//
// Every connection carries a watch (SQLite's progress handler) that ends the
// running statement when the request's time is up, when its client is gone
// or when the server stops.
#include <QString>
#include <atomic>
#include <cstdint>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "appserver/StatementCache.h"

struct sqlite3;

namespace tovrin::server {

using Clock = std::chrono::steady_clock;

// Why the watch ended a statement.
enum class StopReason { None, TimeLimit, ClientGone, ServerStopping };

struct DbWatch {
  Clock::time_point deadline = Clock::time_point::max();
  std::function<bool()> clientGone;             // polled a few times a second
  const std::atomic<bool>* stopping = nullptr;  // the server's stop flag
  Clock::time_point nextClientCheck{};
  StopReason reason = StopReason::None;
  // reading connections: a statement that would change data began (it is
  // refused; the request then runs again on the writing connection)
  bool wantedWrite = false;

  void arm(Clock::time_point until, std::function<bool()> gone, const std::atomic<bool>* stop) {
    deadline = until;
    clientGone = std::move(gone);
    stopping = stop;
    nextClientCheck = Clock::now();
    reason = StopReason::None;
    wantedWrite = false;
  }
  void disarm() {
    deadline = Clock::time_point::max();
    clientGone = nullptr;
    stopping = nullptr;
  }
};

// A first-come-first-served line: enter() waits until everyone who came
// before has left.
class FifoGate {
 public:
  // False (not entered) when the wait passes `until` or giveUp() says so
  // (checked a few times a second).
  bool enter(Clock::time_point until, const std::function<bool()>& giveUp);
  void leave();

 private:
  std::mutex mutex_;
  struct Waiter {
    std::condition_variable cv;
  };
  std::list<Waiter*> queue_;
  bool held_ = false;
};

class AccountDb;

struct DbConnection {
  sqlite3* db = nullptr;
  bool reader = false;
  DbWatch watch;
  AccountDb* owner = nullptr;
  // reading connections: the account set's write count when the request
  // took it (before its snapshot began)
  uint64_t writesAtLease = 1;
  // the server's own statements kept prepared (see StatementCache.h);
  // dropped before the connection closes
  std::unique_ptr<StatementCache> statements;
};

class AccountDb {
 public:
  // Opens the writing connection and brings the schema up to date; null with
  // the error text.
  static std::shared_ptr<AccountDb> open(const QString& path, int readers, QString* error);
  ~AccountDb();
  AccountDb(const AccountDb&) = delete;
  AccountDb& operator=(const AccountDb&) = delete;

  // The writing connection, once the writers before have left; null when
  // the wait passes `until` or giveUp() says so (checked a few times a
  // second).
  DbConnection* acquireWriter(Clock::time_point until, const std::function<bool()>& giveUp);
  // Gives the gate to the next writer; returns the write count, for
  // makeDurable, when the holder changed the data, else 0.
  uint64_t releaseWriter();
  // Client-SQL writes take this line, one at a time, before they line up
  // for the writing connection: however many a client sends, at most one of
  // them stands between another operator's save and the writer.
  FifoGate& clientWriteLine() { return clientWrites_; }
  // An operator whose client-SQL write ran out of its time waits out a
  // pause before his next one (the same write sent again at once would
  // hold the writer again): what is left of his pause (0 when none), and
  // the start of one.
  std::chrono::milliseconds clientWritePauseLeft(const QString& holder);
  void pauseClientWrites(const QString& holder, std::chrono::milliseconds pause);
  // Waits until every commit released at or before `write` (releaseWriter's
  // count) is on disk; false with *error when the flush failed.
  bool makeDurable(uint64_t write, QString* error);
  // A reading connection (opened when all are busy and the limit allows);
  // null on time-out, give-up or when no connection can be opened (*error).
  // `holder` (an operator) holds at most `perHolder` of them at once (0:
  // no bound); more of his wait for one of his own to come back.
  DbConnection* acquireReader(Clock::time_point until, const std::function<bool()>& giveUp, QString* error,
                              const QString& holder = QString(), int perHolder = 0);
  void releaseReader(DbConnection* c);
  // Runs fn on a reading connection kept for logins and password checks
  // (a few short reads), so that readers busy with long queries never keep
  // an operator from logging in; false with *error when it cannot be opened.
  bool withAuthConnection(const std::function<void(sqlite3*)>& fn, QString* error);
  // An idle reading connection, or a new one while the limit allows, as
  // long as `keepFree` others stay to be had; null at once otherwise (never
  // waits).
  DbConnection* tryAcquireReader(int keepFree);

  // Counts the holds of the writing connection: odd while it is held. Two
  // snapshots begun while the count stayed at one even value see the same
  // data, as every change goes through the writing connection (or, as
  // restores do, is made while it is held).
  uint64_t writeCount() const { return writes_.load(); }

  const QString& path() const { return path_; }

 private:
  AccountDb(const QString& path, int readers);
  static void InstallWatch(DbConnection* c);
  DbConnection* openReader(QString* error);
  void checkpointLoop();
  bool flushLog(QString* error);
  static int LogGrew(void* self, sqlite3*, const char*, int frames);

  QString path_;
  int maxReaders_;

  FifoGate gate_;  // the writers'
  FifoGate clientWrites_;
  std::mutex pauseMutex_;
  std::map<QString, Clock::time_point> clientWritePauses_;  // until when, per operator
  DbConnection writer_;
  std::atomic<uint64_t> writes_{0};
  uint32_t dataVersionAtHold_ = 0;  // the writer's data version as the gate was taken

  std::mutex flushMutex_;
  std::condition_variable flushed_;
  bool flushing_ = false;
  uint64_t durable_ = 0;  // commits released up to this write count are on disk
  bool dirSynced_ = false;
  QString logPath_;
  std::atomic<int> logFrames_{0};  // frames in the log after the last commit

  std::mutex readMutex_;
  std::condition_variable readFree_;
  std::vector<std::unique_ptr<DbConnection>> readers_;
  std::vector<DbConnection*> idle_;
  int opening_ = 0;
  std::map<QString, int> heldBy_;              // reading connections per holder
  std::map<DbConnection*, QString> holderOf_;  // whose each lent one is

  std::mutex authMutex_;
  sqlite3* authDb_ = nullptr;

  std::mutex checkpointMutex_;
  std::condition_variable checkpointWake_;
  bool written_ = false;  // commits since the last checkpoint
  bool closing_ = false;
  sqlite3* checkpointDb_ = nullptr;
  std::thread checkpointer_;
};

}  // namespace tovrin::server
