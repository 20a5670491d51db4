#include "appserver/MemoryBudget.h"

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

int ChargedSize(void* p) { return gSqliteMemory.xSize(p); }
int ChargedRoundup(int n) { return gSqliteMemory.xRoundup(n); }
int ChargedInit(void* app) { return gSqliteMemory.xInit(app); }
void ChargedShutdown(void* app) { gSqliteMemory.xShutdown(app); }

// at the program's start, before anything opens a database
[[maybe_unused]] const bool kSqliteCharged = InstallSqliteCharging();
}  // namespace

bool InstallSqliteCharging() {
  static std::once_flag once;
  static bool installed = false;
  std::call_once(once, [] {
    if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &gSqliteMemory) != SQLITE_OK || !gSqliteMemory.xMalloc) return;
    sqlite3_mem_methods charged = gSqliteMemory;
    charged.xMalloc = ChargedMalloc;
    charged.xFree = ChargedFree;
    charged.xRealloc = ChargedRealloc;
    charged.xSize = ChargedSize;
    charged.xRoundup = ChargedRoundup;
    charged.xInit = ChargedInit;
    charged.xShutdown = ChargedShutdown;
    installed = sqlite3_config(SQLITE_CONFIG_MALLOC, &charged) == SQLITE_OK;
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

bool MemoryBudget::take(int64_t bytes) {
  if (limit_ <= 0 || bytes <= 0) return true;
  int64_t now = used_.load();
  do {
    if (now + bytes > limit_) return false;
  } while (!used_.compare_exchange_weak(now, now + bytes));
  return true;
}

BudgetHold::BudgetHold(MemoryBudget* budget) : budget_(budget), previous_(tCurrent) { tCurrent = this; }

BudgetHold::~BudgetHold() {
  tCurrent = previous_;
  if (budget_ && held_ > 0) budget_->give(held_);
}

bool BudgetHold::take(int64_t bytes) {
  if (!budget_ || budget_->limit() <= 0) return true;
  if (!budget_->take(bytes)) return false;
  held_ += bytes;
  return true;
}

BudgetHold* BudgetHold::current() { return tCurrent; }

void ChargeRequest(int64_t bytes) {
  if (BudgetHold* h = tCurrent; h && !h->take(bytes)) throw Error(kBudgetSpentText);
}

}  // namespace tovrin::server
