#include "appserver/MemoryBudget.h"

#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <mutex>

#include "common/Error.h"

namespace tovrin::server {

namespace {
thread_local BudgetHold* tCurrent = nullptr;
thread_local SqliteCharge* tCharge = nullptr;

constexpr int64_t kChargeStep = 1 << 20;

// SQLite's own allocator, wrapped.
sqlite3_mem_methods gSqliteMemory{};

void* ChargedMalloc(int n) {
  SqliteCharge* c = tCharge;
  const int64_t size = gSqliteMemory.xRoundup(n);
  if (c && !c->charge(size)) return nullptr;
  void* p = gSqliteMemory.xMalloc(n);
  if (!p && c) c->credit(size);
  return p;
}

void ChargedFree(void* p) {
  if (SqliteCharge* c = tCharge; c && p) c->credit(gSqliteMemory.xSize(p));
  gSqliteMemory.xFree(p);
}

void* ChargedRealloc(void* p, int n) {
  SqliteCharge* c = tCharge;
  if (!c) return gSqliteMemory.xRealloc(p, n);
  const int64_t before = gSqliteMemory.xSize(p);
  const int64_t grows = std::max<int64_t>(0, gSqliteMemory.xRoundup(n) - before);
  if (grows && !c->charge(grows)) return nullptr;
  void* q = gSqliteMemory.xRealloc(p, n);
  if (!q) {
    c->credit(grows);
    return nullptr;
  }
  c->credit(before + grows - gSqliteMemory.xSize(q));
  return q;
}

// at the program's start, before anything opens a database
[[maybe_unused]] const bool kSqliteCharged = InstallSqliteCharging();
// Blocks of a megabyte and more are mapped and unmapped one by one, in
// every program that holds the server: what a large request freed goes back
// to the system at once, instead of staying in the heap of whichever thread
// made it (a long list is read on a dozen) while the next request, on
// another thread, takes as much again.
[[maybe_unused]] const bool kLargeBlocksMapped = mallopt(M_MMAP_THRESHOLD, 1 << 20) == 1;
}  // namespace

bool InstallSqliteCharging() {
  static std::once_flag once;
  static bool installed = false;
  std::call_once(once, [] {
    if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &gSqliteMemory) != SQLITE_OK || !gSqliteMemory.xMalloc) return;
    sqlite3_mem_methods charged = gSqliteMemory;  // its sizes, start and end as they are
    charged.xMalloc = ChargedMalloc;
    charged.xFree = ChargedFree;
    charged.xRealloc = ChargedRealloc;
    installed = sqlite3_config(SQLITE_CONFIG_MALLOC, &charged) == SQLITE_OK;
    // SQLite's own count of its memory takes one lock for the whole
    // process on every allocation, which parallel reads of one request
    // wait on; the charges above count what matters here
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  });
  return installed;
}

SqliteCharge::SqliteCharge() : hold_(BudgetHold::current()), previous_(tCharge) { tCharge = this; }

SqliteCharge::~SqliteCharge() { tCharge = previous_; }

bool SqliteCharge::charge(int64_t bytes) {
  live_ += bytes;
  if (live_ <= charged_ || !hold_) return true;
  const int64_t step = std::max(live_ - charged_, kChargeStep);
  if (!hold_->take(step)) {
    live_ -= bytes;
    refused_ = true;
    return false;
  }
  charged_ += step;
  return true;
}

bool SqliteCharge::refusedOnThisThread() { return tCharge && tCharge->refused_; }

const QString kBudgetSpentText = QStringLiteral("应用服务器正在处理的数据量已达上限，本次操作已取消，请缩小查询范围或稍后再试");

bool MemoryBudget::take(int64_t bytes, bool force) {
  if (limit_ <= 0 || bytes <= 0) return true;
  if (force) {
    used_.fetch_add(bytes);
    return true;
  }
  int64_t now = used_.load();
  do {
    if (now + bytes > limit_) return false;
  } while (!used_.compare_exchange_weak(now, now + bytes));
  return true;
}

bool BudgetShares::take(const QString& holder, int64_t bytes, bool force) {
  std::lock_guard<std::mutex> lock(mutex_);
  int64_t& used = used_[holder];
  if (!force && used + bytes > limit_) {
    if (used == 0) used_.remove(holder);
    return false;
  }
  used += bytes;
  return true;
}

void BudgetShares::give(const QString& holder, int64_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = used_.find(holder);
  if (it == used_.end()) return;
  if ((*it -= bytes) <= 0) used_.erase(it);
}

int64_t BudgetShares::used(const QString& holder) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return used_.value(holder);
}

BudgetHold::BudgetHold(MemoryBudget* budget) : budget_(budget), previous_(tCurrent) {
  if (previous_)
    for (int i = 0; i < 2; ++i) shares_[i] = previous_->shares_[i];
  tCurrent = this;
}

BudgetHold::~BudgetHold() {
  tCurrent = previous_;
  if (held_ <= 0) return;
  if (budget_) budget_->give(held_);
  for (const Share& s : shares_)
    if (s.shares) s.shares->give(s.holder, held_);
}

void BudgetHold::shareWith(BudgetShares* shares, const QString& holder) {
  for (Share& s : shares_)
    if (!s.shares) {
      s = {shares, holder};
      return;
    }
}

bool BudgetHold::take(int64_t bytes, bool force) {
  if (!budget_ || budget_->limit() <= 0 || bytes <= 0) return true;
  int taken = 0;
  for (; taken < 2 && shares_[taken].shares; ++taken)
    if (!shares_[taken].shares->take(shares_[taken].holder, bytes, force)) break;
  const bool sharesOk = taken == 2 || !shares_[taken].shares;
  if (!sharesOk || !budget_->take(bytes, force)) {
    while (taken-- > 0) shares_[taken].shares->give(shares_[taken].holder, bytes);
    return false;
  }
  held_ += bytes;
  return true;
}

BudgetHold* BudgetHold::current() { return tCurrent; }

void ChargeRequest(int64_t bytes) {
  if (BudgetHold* h = tCurrent; h && !h->take(bytes)) throw Error(kBudgetSpentText);
}

}  // namespace tovrin::server
