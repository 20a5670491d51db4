#pragma once
// The value type of data packets and of the variant arguments of the server
// interface: null, boolean, 64-bit integer, double, four-decimal money, text,
// date-time, bytes, or a nested packet (the packet's bytes).
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <type_traits>
#include <variant>

#include "common/Money.h"

namespace tovrin {

class Value {
 public:
  enum class Kind : uint8_t { Null = 0, Bool, Int, Double, Money, Text, DateTime, Bytes, Packet };

  Value() = default;
  Value(bool b) : v_(b) {}
  Value(int i) : v_(int64_t(i)) {}
  Value(int64_t i) : v_(i) {}
  // other integer types (qint64 is long long, not int64_t's long; unsigned counts)
  template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                          !std::is_same_v<T, int> && !std::is_same_v<T, int64_t>,
                                      int> = 0>
  Value(T i) : v_(int64_t(i)) {}
  Value(double d) : v_(d) {}
  Value(Money m) : v_(m) {}
  Value(const QString& s) : v_(s) {}
  Value(const char* s) : v_(QString::fromUtf8(s)) {}
  Value(const QDateTime& t) : v_(t) {}
  Value(const QDate& d) : v_(d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime()) {}  // the day at 00:00
  static Value bytes(const QByteArray& b) { Value v; v.v_ = BytesBox{b, false}; return v; }
  static Value packet(const QByteArray& b) { Value v; v.v_ = BytesBox{b, true}; return v; }

  Kind kind() const;
  bool isNull() const { return std::holds_alternative<std::monostate>(v_); }

  // Conversions; a value of another kind converts as a database would
  // (text "12.5" reads as 12.5; a non-number text reads as 0 with ok=false).
  bool toBool() const;
  int64_t toInt(bool* ok = nullptr) const;
  double toDouble(bool* ok = nullptr) const;
  Money toMoney(bool* ok = nullptr) const;
  QString toString() const;  // numbers in the C locale; date-time "yyyy-MM-dd hh:mm:ss"
  QDateTime toDateTime() const;
  QByteArray toBytes() const;  // bytes or packet content

  bool operator==(const Value& o) const { return v_ == o.v_; }
  bool operator!=(const Value& o) const { return !(v_ == o.v_); }

 private:
  struct BytesBox {
    QByteArray data;
    bool isPacket = false;
    bool operator==(const BytesBox& o) const { return isPacket == o.isPacket && data == o.data; }
  };
  std::variant<std::monostate, bool, int64_t, double, Money, QString, QDateTime, BytesBox> v_;
};

// Reads "yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd" and a few close forms (T between
// date and time, '/' between the parts, milliseconds); invalid when none fits.
QDateTime parseDateTimeText(const QString& text);

}  // namespace tovrin
