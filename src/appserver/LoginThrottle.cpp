#include "appserver/LoginThrottle.h"

#include <algorithm>

namespace tovrin::server {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

milliseconds LoginThrottle::closedFor(const QString& key, Clock::time_point now) {
  if (key.isEmpty()) return milliseconds(0);
  auto it = entries_.find(key);
  if (it == entries_.end()) return milliseconds(0);
  if (now - it->last > kForgetAfter) {
    entries_.erase(it);
    return milliseconds(0);
  }
  return it->closedUntil > now ? duration_cast<milliseconds>(it->closedUntil - now) : milliseconds(0);
}

milliseconds LoginThrottle::closedFor(const QString& operatorKey, const QString& addressKey, Clock::time_point now) {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::max(closedFor(operatorKey, now), closedFor(addressKey, now));
}

void LoginThrottle::failed(const QString& key, int free, Clock::time_point now) {
  if (key.isEmpty()) return;
  Entry& e = entries_[key];
  if (e.failures > 0 && now - e.last > kForgetAfter) e = Entry{};
  ++e.failures;
  e.last = now;
  if (e.failures > free) {
    const int doublings = std::min(e.failures - free - 1, 20);
    e.closedUntil = now + std::min<milliseconds>(kFirstWait * (int64_t(1) << doublings), kLongestWait);
  }
}

void LoginThrottle::failed(const QString& operatorKey, const QString& addressKey, Clock::time_point now) {
  std::lock_guard<std::mutex> lock(mutex_);
  // a crowd of guessers must not grow the table without end
  if (entries_.size() > 100000) entries_.clear();
  failed(operatorKey, kFreeFailures, now);
  failed(addressKey, kFreeAddressFailures, now);
}

void LoginThrottle::succeeded(const QString& operatorKey, const QString& addressKey) {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.remove(operatorKey);
  entries_.remove(addressKey);
}

QString LoginThrottle::TooManyText(milliseconds wait) {
  return QStringLiteral("密码错误的次数太多，请在 %1 秒后再试").arg((wait.count() + 999) / 1000);
}

}  // namespace tovrin::server
