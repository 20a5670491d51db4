#include "appserver/MemoryBudget.h"

#include "common/Error.h"

namespace tovrin::server {

namespace {
thread_local BudgetHold* tCurrent = nullptr;
}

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
