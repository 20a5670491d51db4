#include "appserver/MemoryBudget.h"

#include "common/Error.h"

namespace tovrin::server {

namespace {
thread_local BudgetHold* tCurrent = nullptr;
}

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
