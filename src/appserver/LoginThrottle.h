#pragma once
// Slows down password guessing (logins, the server password, the print
// passwords, each under keys of its own): failed tries are counted per
// operator of an account set and per client address. After a few free
// failures each further one closes that key for a while, doubling up to a
// ceiling; while closed, a try is refused before any password is checked.
// A right password clears its keys; counts are forgotten after a quiet spell.
#include <QHash>
#include <QString>
#include <chrono>
#include <mutex>

namespace tovrin::server {

class LoginThrottle {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr int kFreeFailures = 5;          // per operator
  static constexpr int kFreeAddressFailures = 10;  // per address (several operators work there)
  static constexpr std::chrono::milliseconds kFirstWait{1000};
  static constexpr std::chrono::milliseconds kLongestWait{300000};
  static constexpr std::chrono::milliseconds kForgetAfter{900000};

  // The time the keys stay closed from now (zero when open).
  std::chrono::milliseconds closedFor(const QString& operatorKey, const QString& addressKey, Clock::time_point now = Clock::now());
  void failed(const QString& operatorKey, const QString& addressKey, Clock::time_point now = Clock::now());
  void succeeded(const QString& operatorKey, const QString& addressKey);
  // The refusal while closed: "密码错误的次数太多，请在 N 秒后再试".
  static QString TooManyText(std::chrono::milliseconds wait);

 private:
  struct Entry {
    int failures = 0;
    Clock::time_point last;
    Clock::time_point closedUntil;
  };
  std::chrono::milliseconds closedFor(const QString& key, Clock::time_point now);
  void failed(const QString& key, int free, Clock::time_point now);

  std::mutex mutex_;
  QHash<QString, Entry> entries_;
};

}  // namespace tovrin::server
