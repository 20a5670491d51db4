#pragma once
// The server-wide budget of bytes in flight: the frames being received and
// the results being built by every request together stay below one figure,
// so a few greedy clients cannot take the memory the others need. A
// request that finds the budget spent is refused with a clear text and
// keeps nothing.
#include <QHash>
#include <QString>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace tovrin::server {

class MemoryBudget {
 public:
  explicit MemoryBudget(int64_t limit) : limit_(limit) {}
  // False (nothing taken) when the bytes would pass the limit; `force`
  // takes them anyway (small frames, whose count is bounded elsewhere).
  bool take(int64_t bytes, bool force = false);
  void give(int64_t bytes) { used_.fetch_sub(bytes); }
  int64_t used() const { return used_.load(); }
  int64_t limit() const { return limit_; }

 private:
  std::atomic<int64_t> used_{0};
  int64_t limit_;
};

// The parts of the budget that single holders (an operator, a client
// address) take, each at most `limit` bytes.
class BudgetShares {
 public:
  explicit BudgetShares(int64_t limit) : limit_(limit) {}
  bool take(const QString& holder, int64_t bytes, bool force);
  void give(const QString& holder, int64_t bytes);
  int64_t used(const QString& holder) const;

 private:
  mutable std::mutex mutex_;
  QHash<QString, int64_t> used_;
  int64_t limit_;
};

// The bytes one request holds of the budget, given back when it ends. While
// it lives it is the thread's current hold (ChargeRequest). A hold made
// while another is the thread's current one charges the same shares.
class BudgetHold {
 public:
  explicit BudgetHold(MemoryBudget* budget);
  ~BudgetHold();
  BudgetHold(const BudgetHold&) = delete;
  BudgetHold& operator=(const BudgetHold&) = delete;
  // Also charges the holder's share (at most two shares).
  void shareWith(BudgetShares* shares, const QString& holder);
  bool take(int64_t bytes, bool force = false);
  int64_t held() const { return held_; }
  static BudgetHold* current();

 private:
  struct Share {
    BudgetShares* shares = nullptr;
    QString holder;
  };
  MemoryBudget* budget_;
  int64_t held_ = 0;
  BudgetHold* previous_;
  Share shares_[2];
};

// Charges the thread's current request (nothing when there is none);
// raises Error when the server's budget is spent.
void ChargeRequest(int64_t bytes);
extern const QString kBudgetSpentText;

// While one lives, what SQLite allocates on the thread is charged to the
// thread's current request as SQLite allocates it, a megabyte at a time:
// the values a statement builds, its sorts and the rows it holds count
// before anything copies them, and an allocation the budget has no room
// for fails (the statement ends with SQLITE_NOMEM, told as
// kBudgetSpentText). What is freed meanwhile makes room again.
class SqliteCharge {
 public:
  SqliteCharge();
  ~SqliteCharge();
  SqliteCharge(const SqliteCharge&) = delete;
  SqliteCharge& operator=(const SqliteCharge&) = delete;
  // Whether an allocation on this thread was refused under the innermost one.
  static bool refusedOnThisThread();

  // (for the allocator)
  bool charge(int64_t bytes);
  void credit(int64_t bytes) { live_ -= bytes; }

 private:
  BudgetHold* hold_;
  SqliteCharge* previous_;
  int64_t live_ = 0;     // allocated less freed under this charge
  int64_t charged_ = 0;  // taken from the hold
  bool refused_ = false;
};

// Puts SQLite's allocations through the charges above; once, before SQLite
// is first used (at the program's start; false when SQLite had started).
bool InstallSqliteCharging();

}  // namespace tovrin::server
