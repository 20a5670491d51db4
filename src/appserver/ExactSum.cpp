#include "appserver/ExactSum.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tovrin::server {

namespace {

// Amounts are stored as REAL, so 0.01 is held as the double nearest to it.
// A double that is the nearest one to a decimal of up to eight places is
// taken as that decimal and added exactly (as a count of 1e-8); only other
// doubles are added in floating point (compensated). The result is then the
// double nearest to the exact decimal sum: a million times 0.01 is 10000.
constexpr double kScale4 = 1e4, kScale8 = 1e8;
constexpr __int128 kE4 = 10000, kE8 = 100000000;

// 128-bit counters kept as bytes: SQLite's aggregate memory is only 8-byte
// aligned.
struct Wide {
  unsigned char b[16];
  __int128 get() const {
    __int128 v;
    std::memcpy(&v, b, 16);
    return v;
  }
  void add(__int128 d) {
    const __int128 v = get() + d;
    std::memcpy(b, &v, 16);
  }
};

// Zeroed memory is the empty state.
struct Acc {
  int64_t count;   // non-null values
  int64_t reals;   // of them of the real class
  Wide ints;       // sum of the integers
  Wide exact;      // sum of the decimals in units of 1e-8
  double rest, restErr;  // the other doubles (Neumaier)
  int64_t restCount;
};

bool shortDecimal(double d, double scale, __int128 unit, __int128* out) {
  const double s = d * scale;
  if (!(std::fabs(s) < 9e15)) return false;
  const double r = std::nearbyint(s);
  if (r / scale != d) return false;
  *out = __int128(int64_t(r)) * unit;
  return true;
}

void addRest(Acc& a, double d, int sign) {
  d *= sign;
  const double t = a.rest + d;
  if (std::fabs(a.rest) >= std::fabs(d)) a.restErr += (a.rest - t) + d;
  else a.restErr += (d - t) + a.rest;
  a.rest = t;
  a.restCount += sign;
}

void add(Acc& a, sqlite3_value* v, int sign) {
  const int type = sqlite3_value_numeric_type(v);
  if (type == SQLITE_NULL) return;
  a.count += sign;
  if (type == SQLITE_INTEGER) {
    a.ints.add(__int128(sqlite3_value_int64(v)) * sign);
    return;
  }
  a.reals += sign;
  const double d = sqlite3_value_double(v);
  __int128 units = 0;
  if (shortDecimal(d, kScale4, kE4, &units) || shortDecimal(d, kScale8, 1, &units)) a.exact.add(units * sign);
  else addRest(a, d, sign);
}

std::string decimalText(__int128 units) {  // units of 1e-8 as "-123.00000001"
  const bool neg = units < 0;
  unsigned __int128 u = neg ? (unsigned __int128)(-(units + 1)) + 1 : (unsigned __int128)units;
  std::string digits;
  do {
    digits.insert(digits.begin(), char('0' + int(u % 10)));
    u /= 10;
  } while (u);
  while (digits.size() < 9) digits.insert(digits.begin(), '0');
  digits.insert(digits.end() - 8, '.');
  return neg ? "-" + digits : digits;
}

// The double nearest to units * 1e-8. A whole number of at most 53 bits and
// a power of ten up to 1e22 are exact doubles, and IEEE division rounds
// their quotient correctly, so the common sizes need no decimal text.
double nearestDouble(__int128 units) {
  constexpr __int128 kExact = __int128(1) << 53;
  if (units <= kExact && units >= -kExact) return double(int64_t(units)) / 1e8;
  if (units % kE4 == 0 && units / kE4 <= kExact && units / kE4 >= -kExact) return double(int64_t(units / kE4)) / 1e4;
  return std::strtod(decimalText(units).c_str(), nullptr);
}

double realValue(const Acc& a) {
  const double exact = nearestDouble(a.ints.get() * kE8 + a.exact.get());
  if (a.restCount == 0) return exact;
  return exact + (a.rest + a.restErr);
}

Acc* state(sqlite3_context* c, bool create) {
  return static_cast<Acc*>(sqlite3_aggregate_context(c, create ? int(sizeof(Acc)) : 0));
}

void step(sqlite3_context* c, int, sqlite3_value** v) {
  if (Acc* a = state(c, true)) add(*a, v[0], 1);
}

void inverse(sqlite3_context* c, int, sqlite3_value** v) {
  if (Acc* a = state(c, true)) add(*a, v[0], -1);
}

enum class Kind { Sum, Total, Avg };

template <Kind K>
void result(sqlite3_context* c) {
  const Acc* a = state(c, false);
  Acc none;
  std::memset(&none, 0, sizeof none);
  if (!a) a = &none;
  if (K == Kind::Total) return sqlite3_result_double(c, a->count ? realValue(*a) : 0.0);
  if (a->count == 0) return sqlite3_result_null(c);
  if (K == Kind::Avg) return sqlite3_result_double(c, realValue(*a) / double(a->count));
  if (a->reals == 0) {
    const __int128 i = a->ints.get();
    if (i > INT64_MAX || i < INT64_MIN) return sqlite3_result_error(c, "integer overflow", -1);
    return sqlite3_result_int64(c, int64_t(i));
  }
  sqlite3_result_double(c, realValue(*a));
}

}  // namespace

void RegisterExactSums(sqlite3* db) {
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  sqlite3_create_window_function(db, "sum", 1, flags, nullptr, step, result<Kind::Sum>, result<Kind::Sum>, inverse,
                                 nullptr);
  sqlite3_create_window_function(db, "total", 1, flags, nullptr, step, result<Kind::Total>, result<Kind::Total>,
                                 inverse, nullptr);
  sqlite3_create_window_function(db, "avg", 1, flags, nullptr, step, result<Kind::Avg>, result<Kind::Avg>, inverse,
                                 nullptr);
}

}  // namespace tovrin::server
