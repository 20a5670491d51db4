#include "common/Money.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tovrin {

namespace {

constexpr int64_t kMaxRaw = std::numeric_limits<int64_t>::max();

// Divides with rounding half away from zero.
int64_t divRound(__int128 num, __int128 den) {
  if (den == 0) return 0;
  bool neg = (num < 0) != (den < 0);
  if (num < 0) num = -num;
  if (den < 0) den = -den;
  __int128 q = num / den;
  __int128 r = num % den;
  if (r * 2 >= den) ++q;
  if (q > kMaxRaw) q = kMaxRaw;
  return neg ? -int64_t(q) : int64_t(q);
}

// Parses [+-]digits[.digits] (commas allowed among the integer digits) into
// ten-thousandths, rounding half away from zero on the fifth decimal.
bool parseDecimal(const char* p, const char* end, int64_t* out) {
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  while (end > p && (end[-1] == ' ' || end[-1] == '\t')) --end;
  bool neg = false;
  if (p < end && (*p == '+' || *p == '-')) {
    neg = *p == '-';
    ++p;
  }
  __int128 whole = 0;
  int digits = 0;
  bool lastComma = false;
  for (; p < end && ((*p >= '0' && *p <= '9') || *p == ','); ++p) {
    if (*p == ',') {
      if (digits == 0 || lastComma) return false;
      lastComma = true;
      continue;
    }
    lastComma = false;
    whole = whole * 10 + (*p - '0');
    if (whole > __int128(kMaxRaw / 10000)) return false;
    ++digits;
  }
  if (lastComma) return false;
  int64_t frac = 0;
  int fracDigits = 0;
  bool roundUp = false;
  if (p < end && *p == '.') {
    ++p;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
      if (fracDigits < 4) {
        frac = frac * 10 + (*p - '0');
      } else if (fracDigits == 4) {
        roundUp = *p >= '5';
      }
      ++fracDigits;
      ++digits;
    }
  }
  if (p != end || digits == 0) return false;
  for (int i = fracDigits; i < 4; ++i) frac *= 10;
  __int128 raw = whole * 10000 + frac + (roundUp ? 1 : 0);
  if (raw > kMaxRaw) return false;
  *out = neg ? -int64_t(raw) : int64_t(raw);
  return true;
}

}  // namespace

Money Money::fromDouble(double v) {
  if (!std::isfinite(v)) return Money();
  if (v >= 9.2e14) return fromRaw(kMaxRaw);
  if (v <= -9.2e14) return fromRaw(-kMaxRaw);
  // The shortest text that reads back as v is the decimal value the caller
  // meant (0.00005, not 0.0000499999...), so round that text.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (res.ec != std::errc()) return Money();
  int64_t raw = 0;
  if (!parseDecimal(buf, res.ptr, &raw)) return Money();
  return fromRaw(raw);
}

Money Money::fromString(const QString& s, bool* ok) {
  QByteArray b = s.toLatin1();
  int64_t raw = 0;
  bool good = !b.isEmpty() && s.size() < 64 && parseDecimal(b.constData(), b.constData() + b.size(), &raw);
  if (ok) *ok = good;
  return good ? fromRaw(raw) : Money();
}

QString Money::toString(int decimals) const {
  if (decimals < 0) decimals = 0;
  if (decimals > 4) decimals = 4;
  static const int64_t pow10[] = {10000, 1000, 100, 10, 1};
  int64_t unit = pow10[decimals];
  int64_t scaled = divRound(raw_, unit);  // in units of 10^-decimals
  bool neg = scaled < 0;
  uint64_t mag = neg ? uint64_t(0) - uint64_t(scaled) : uint64_t(scaled);
  uint64_t div = uint64_t(10000 / unit);
  QString out = QString::number(mag / div);
  if (decimals > 0) {
    QString frac = QString::number(mag % div);
    out += QLatin1Char('.') + QString(decimals - frac.size(), QLatin1Char('0')) + frac;
  }
  if (neg) out.prepend(QLatin1Char('-'));
  return out;
}

Money Money::operator*(Money o) const { return fromRaw(divRound(__int128(raw_) * o.raw_, 10000)); }

Money Money::operator/(Money o) const {
  if (o.raw_ == 0) return Money();
  return fromRaw(divRound(__int128(raw_) * 10000, o.raw_));
}

}  // namespace tovrin
