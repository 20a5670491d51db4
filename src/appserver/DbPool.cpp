#include "appserver/DbPool.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "appserver/ServerCore.h"
#include "appserver/SqlUtil.h"
#include "appserver/schema/Schema.h"

namespace tovrin::server {

namespace {

constexpr auto kClientCheckEvery = std::chrono::milliseconds(200);
constexpr auto kWaitSlice = std::chrono::milliseconds(100);
constexpr int kWatchEveryOps = 4000;  // virtual machine steps between two looks
constexpr auto kCheckpointEvery = std::chrono::milliseconds(250);
// the writer runs the saving and posting of every kind of document, whose
// statements (with the triggers SQLite compiles into each) are kept for the
// next write: room for all of them
constexpr size_t kWriterStatements = 256;
// past this many frames (4 KB pages) the checkpointer takes a turn at the
// gate so that the log starts afresh
constexpr int kRestartLogFrames = 4000;

int WatchCallback(void* p) {
  auto* w = static_cast<DbWatch*>(p);
  if (w->stopping && w->stopping->load(std::memory_order_relaxed)) {
    w->reason = StopReason::ServerStopping;
    return 1;
  }
  if (w->deadline == Clock::time_point::max() && !w->clientGone) return 0;
  const auto now = Clock::now();
  if (now >= w->deadline) {
    w->reason = StopReason::TimeLimit;
    return 1;
  }
  if (w->clientGone && now >= w->nextClientCheck) {
    w->nextClientCheck = now + kClientCheckEvery;
    if (w->clientGone()) {
      w->reason = StopReason::ClientGone;
      return 1;
    }
  }
  return 0;
}

// Reading connections note a statement that would write as it begins
// (query_only refuses it; the request runs again as a write).
int TraceCallback(unsigned type, void* ctx, void* p, void*) {
  if (type == SQLITE_TRACE_STMT && !sqlite3_stmt_readonly(static_cast<sqlite3_stmt*>(p)))
    static_cast<DbWatch*>(ctx)->wantedWrite = true;
  return 0;
}

Clock::time_point Sooner(Clock::time_point a, Clock::time_point b) { return a < b ? a : b; }

}  // namespace

AccountDb::AccountDb(const QString& path, int readers) : path_(path), maxReaders_(readers < 1 ? 1 : readers) {}

AccountDb::~AccountDb() {
  if (checkpointer_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(checkpointMutex_);
      closing_ = true;
    }
    checkpointWake_.notify_one();
    checkpointer_.join();
  }
  sqlite3_close(checkpointDb_);
  sqlite3_close(authDb_);
  for (auto& c : readers_) {
    c->statements.reset();
    sqlite3_close(c->db);
  }
  writer_.statements.reset();
  sqlite3_close(writer_.db);
}

void AccountDb::checkpointLoop() {
  std::unique_lock<std::mutex> lock(checkpointMutex_);
  auto closing = [this] {
    std::lock_guard<std::mutex> l(checkpointMutex_);
    return closing_;
  };
  while (!closing_) {
    checkpointWake_.wait(lock, [&] { return closing_ || written_; });
    if (closing_) break;
    written_ = false;
    lock.unlock();
    sqlite3_wal_checkpoint_v2(checkpointDb_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // between two writes the rest is copied in a moment, and the next write
    // starts the log afresh (see the header)
    if (logFrames_.load() >= kRestartLogFrames && gate_.enter(Clock::time_point::max(), closing)) {
      sqlite3_wal_checkpoint_v2(checkpointDb_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      logFrames_.store(0);  // counted again from the next commit
      gate_.leave();
    }
    lock.lock();
    // at most a few checkpoints a second, each copying what came since
    checkpointWake_.wait_for(lock, kCheckpointEvery, [&] { return closing_; });
  }
}

void AccountDb::InstallWatch(DbConnection* c) { sqlite3_progress_handler(c->db, kWatchEveryOps, WatchCallback, &c->watch); }

std::shared_ptr<AccountDb> AccountDb::open(const QString& path, int readers, QString* error) {
  std::shared_ptr<AccountDb> a(new AccountDb(path, readers));
  a->writer_.db = OpenDatabase(path, false, error);
  if (!a->writer_.db) return nullptr;
  QString e;
  if (!schema::Migrate(a->writer_.db, &e)) {
    if (error) *error = QStringLiteral("升级账套结构失败: %1").arg(e);
    return nullptr;
  }
  InstallWatch(&a->writer_);
  a->writer_.statements = std::make_unique<StatementCache>(a->writer_.db, kWriterStatements);
  // the checkpoints are the checkpointer's, and the writer's commits are
  // flushed in groups after it left the gate (see the header)
  // (only in WAL mode: in any other the commits keep flushing themselves)
  a->checkpointDb_ = OpenDatabase(path, false, error);
  if (!a->checkpointDb_ || !Exec(a->writer_.db, QStringLiteral("PRAGMA wal_autocheckpoint=0"), error)) return nullptr;
  const bool wal = [&] {
    Statement mode(a->writer_.db, QStringLiteral("PRAGMA journal_mode"));
    return mode.step() && mode.text(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
  }();
  if (wal && !Exec(a->writer_.db, QStringLiteral("PRAGMA synchronous=NORMAL"), error)) return nullptr;
  sqlite3_wal_hook(a->writer_.db, LogGrew, a.get());
  a->logPath_ = QString::fromUtf8(sqlite3_filename_wal(sqlite3_db_filename(a->writer_.db, "main")));
  a->checkpointer_ = std::thread([p = a.get()] { p->checkpointLoop(); });
  return a;
}

int AccountDb::LogGrew(void* self, sqlite3*, const char*, int frames) {
  static_cast<AccountDb*>(self)->logFrames_.store(frames);
  return SQLITE_OK;
}

bool FifoGate::enter(Clock::time_point until, const std::function<bool()>& giveUp) {
  std::unique_lock<std::mutex> lock(mutex_);
  Waiter me;
  queue_.push_back(&me);
  while (held_ || queue_.front() != &me) {
    me.cv.wait_until(lock, Sooner(until, Clock::now() + kWaitSlice));
    if (held_ || queue_.front() != &me) {
      if (Clock::now() >= until || (giveUp && giveUp())) {
        queue_.remove(&me);
        if (!held_ && !queue_.empty()) queue_.front()->cv.notify_one();
        return false;
      }
    }
  }
  queue_.pop_front();
  held_ = true;
  return true;
}

void FifoGate::leave() {
  std::lock_guard<std::mutex> lock(mutex_);
  held_ = false;
  if (!queue_.empty()) queue_.front()->cv.notify_one();
}

namespace {

uint32_t DataVersion(sqlite3* db) {
  unsigned v = 0;
  sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &v);
  return v;
}

}  // namespace

DbConnection* AccountDb::acquireWriter(Clock::time_point until, const std::function<bool()>& giveUp) {
  if (!gate_.enter(until, giveUp)) return nullptr;
  writes_.fetch_add(1);  // odd: held
  dataVersionAtHold_ = DataVersion(writer_.db);
  return &writer_;
}

uint64_t AccountDb::releaseWriter() {
  const bool changed = DataVersion(writer_.db) != dataVersionAtHold_;
  const uint64_t write = writes_.fetch_add(1) + 1;  // even: free
  gate_.leave();
  if (!changed) return 0;
  {
    std::lock_guard<std::mutex> lock(checkpointMutex_);
    written_ = true;
  }
  checkpointWake_.notify_one();
  return write;
}

// One writer flushes while those after it wait; its flush covers every
// commit released before it began, so they are usually done when it ends.
bool AccountDb::makeDurable(uint64_t write, QString* error) {
  std::unique_lock<std::mutex> lock(flushMutex_);
  while (durable_ < write) {
    if (flushing_) {
      flushed_.wait(lock);
      continue;
    }
    flushing_ = true;
    const uint64_t upTo = writes_.load();  // an odd count's commit is not yet made
    lock.unlock();
    QString e;
    const bool ok = flushLog(&e);
    lock.lock();
    flushing_ = false;
    if (ok) durable_ = std::max(durable_, upTo);
    flushed_.notify_all();
    if (!ok) {
      if (error) *error = e;
      return false;
    }
  }
  return true;
}

// fdatasync of the log through a descriptor of our own: a flush writes out
// the file's pages whichever descriptor wrote them. No log means it was
// folded into the file, which SQLite flushed before removing it.
bool AccountDb::flushLog(QString* error) {
  auto fail = [&](const char* what) {
    if (error) *error = QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  };
  const QByteArray path = logPath_.toLocal8Bit();
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? true : fail("无法打开数据库日志文件");
  const bool ok = ::fdatasync(fd) == 0;
  const int err = errno;
  ::close(fd);
  errno = err;
  if (!ok) return fail("数据库日志文件写入磁盘失败");
  if (!dirSynced_) {  // once: the log's own entry in its folder
    const QByteArray dir = QFileInfo(logPath_).absolutePath().toLocal8Bit();
    const int d = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d >= 0) {
      if (::fsync(d) == 0) dirSynced_ = true;
      ::close(d);
    }
  }
  return true;
}

std::chrono::milliseconds AccountDb::clientWritePauseLeft(const QString& holder) {
  std::lock_guard<std::mutex> lock(pauseMutex_);
  const auto it = clientWritePauses_.find(holder);
  if (it == clientWritePauses_.end()) return {};
  const auto now = Clock::now();
  if (it->second <= now) {
    clientWritePauses_.erase(it);
    return {};
  }
  return std::chrono::ceil<std::chrono::milliseconds>(it->second - now);
}

void AccountDb::pauseClientWrites(const QString& holder, std::chrono::milliseconds pause) {
  std::lock_guard<std::mutex> lock(pauseMutex_);
  clientWritePauses_[holder] = Clock::now() + pause;
}

DbConnection* AccountDb::acquireReader(Clock::time_point until, const std::function<bool()>& giveUp, QString* error,
                                       const QString& holder, int perHolder) {
  std::unique_lock<std::mutex> lock(readMutex_);
  auto lend = [&](DbConnection* c) {
    if (c && !holder.isEmpty()) {
      ++heldBy_[holder];
      holderOf_[c] = holder;
    }
    return c;
  };
  for (;;) {
    const bool mayHold = holder.isEmpty() || perHolder <= 0 || heldBy_[holder] < perHolder;
    if (mayHold && !idle_.empty()) {
      DbConnection* c = idle_.back();
      idle_.pop_back();
      return lend(c);
    }
    if (mayHold && int(readers_.size()) + opening_ < maxReaders_) {
      ++opening_;
      if (!holder.isEmpty()) ++heldBy_[holder];  // counted while it opens
      lock.unlock();
      DbConnection* c = openReader(error);
      lock.lock();
      if (!holder.isEmpty()) {
        --heldBy_[holder];
        lend(c);
      }
      return c;
    }
    readFree_.wait_until(lock, Sooner(until, Clock::now() + kWaitSlice));
    if (Clock::now() >= until || (giveUp && giveUp())) return nullptr;
  }
}

bool AccountDb::withAuthConnection(const std::function<void(sqlite3*)>& fn, QString* error) {
  std::lock_guard<std::mutex> lock(authMutex_);
  if (!authDb_) {
    QString e;
    authDb_ = OpenDatabase(path_, false, &e);
    if (authDb_ && !Exec(authDb_, QStringLiteral("PRAGMA query_only=1"), &e)) {
      sqlite3_close(authDb_);
      authDb_ = nullptr;
    }
    if (!authDb_) {
      if (error) *error = e;
      return false;
    }
  }
  fn(authDb_);
  return true;
}

// Opens one more reading connection; called without readMutex_ after
// counting it in opening_ under it.
DbConnection* AccountDb::openReader(QString* error) {
  QString e;
  auto c = std::make_unique<DbConnection>();
  c->reader = true;
  c->owner = this;
  c->db = OpenDatabase(path_, false, &e);
  if (c->db && !Exec(c->db, QStringLiteral("PRAGMA query_only=1"), &e)) {
    sqlite3_close(c->db);
    c->db = nullptr;
  }
  if (c->db) {
    InstallWatch(c.get());
    c->statements = std::make_unique<StatementCache>(c->db);
    sqlite3_trace_v2(c->db, SQLITE_TRACE_STMT, TraceCallback, &c->watch);
  }
  std::lock_guard<std::mutex> lock(readMutex_);
  --opening_;
  if (!c->db) {
    if (error) *error = e;
    readFree_.notify_one();
    return nullptr;
  }
  readers_.push_back(std::move(c));
  return readers_.back().get();
}

DbConnection* AccountDb::tryAcquireReader(int keepFree) {
  {
    std::lock_guard<std::mutex> lock(readMutex_);
    const int free = int(idle_.size()) + maxReaders_ - int(readers_.size()) - opening_;
    if (free <= keepFree) return nullptr;
    if (!idle_.empty()) {
      DbConnection* c = idle_.back();
      idle_.pop_back();
      return c;
    }
    if (int(readers_.size()) + opening_ >= maxReaders_) return nullptr;
    ++opening_;
  }
  return openReader(nullptr);
}

void AccountDb::releaseReader(DbConnection* c) {
  std::lock_guard<std::mutex> lock(readMutex_);
  if (auto it = holderOf_.find(c); it != holderOf_.end()) {
    if (--heldBy_[it->second] <= 0) heldBy_.erase(it->second);
    holderOf_.erase(it);
  }
  idle_.push_back(c);
  readFree_.notify_all();  // the waiters differ in whose share is left
}

}  // namespace tovrin::server
