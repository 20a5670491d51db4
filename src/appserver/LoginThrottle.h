#pragma once
// Slows down password guessing: failed logins are counted per operator of
// an account set and per client address. After a few free failures each
// further one closes that key for a while, doubling up to a ceiling; while
// closed, a login is refused before any password is checked. A successful
// login clears its keys; counts are forgotten after a quiet spell.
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
