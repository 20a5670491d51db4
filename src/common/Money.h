#pragma once
// Four-decimal fixed-point money: a 64-bit count of ten-thousandths. Used where
// amounts are compared "with four decimal places" and by the exchange forms'
// row calculation.
#include <QString>
#include <compare>
#include <cstdint>

namespace tovrin {

class Money {
 public:
  constexpr Money() = default;
  static constexpr Money fromRaw(int64_t tenThousandths) { Money m; m.raw_ = tenThousandths; return m; }
  // Rounds half away from zero on the decimal value (so 0.00005 -> 0.0001).
  static Money fromDouble(double v);
  // Parses "123.4567", "-0.5", "1,234.50"; ok=false for anything else.
  static Money fromString(const QString& s, bool* ok = nullptr);

  constexpr int64_t raw() const { return raw_; }
  double toDouble() const { return double(raw_) / 10000.0; }
  // C-locale text with exactly `decimals` (0..4) places, rounded half away from zero.
  QString toString(int decimals = 4) const;

  constexpr Money operator+(Money o) const { return fromRaw(raw_ + o.raw_); }
  constexpr Money operator-(Money o) const { return fromRaw(raw_ - o.raw_); }
  constexpr Money operator-() const { return fromRaw(-raw_); }
  Money& operator+=(Money o) { raw_ += o.raw_; return *this; }
  Money& operator-=(Money o) { raw_ -= o.raw_; return *this; }
  // Product and quotient rounded half away from zero to four places.
  Money operator*(Money o) const;
  Money operator/(Money o) const;  // division by zero gives 0
  constexpr auto operator<=>(const Money&) const = default;

 private:
  int64_t raw_ = 0;
};

}  // namespace tovrin
