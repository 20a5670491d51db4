#include "platform/data/Packet.h"

#include <zlib.h>

#include <QHash>
#include <bit>
#include <cstring>
#include <type_traits>
#include <algorithm>
#include <limits>
#include <memory>
#include <string_view>

#include "common/Error.h"
#include "common/Parallel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

static_assert(std::endian::native == std::endian::little, "the packet code copies little-endian memory as is");

namespace tovrin {

namespace {

constexpr char kMagic[4] = {'T', 'V', 'P', 'K'};
constexpr char kValuesMagic[4] = {'T', 'V', 'V', 'L'};
constexpr size_t kHeaderSize = 16;
constexpr uint8_t kFlagCompressed = 1;
constexpr uint8_t kFlagMore = 2;  // another piece of the same fields follows
constexpr uint64_t kMaxInflateRatio = 1032;  // deflate never does better
constexpr uint32_t kMaxBody = 1u << 30;       // 1 GiB: no real result set comes near
constexpr uint64_t kParallelCells = 1000000;  // tables from this many cells are written on
constexpr size_t kEncodeThreads = 8;          // up to this many threads

[[noreturn]] void bad(const QString& why) { throw Error(QStringLiteral("数据包无效：%1").arg(why)); }

// ---------------------------------------------------------------- writing

class Writer {
 public:
  explicit Writer(size_t reserve) { buf_.reserve(qsizetype(reserve)); }
  // Writing on at the end of `before`.
  Writer(QByteArray&& before, size_t reserve) : buf_(std::move(before)) {
    if (buf_.capacity() < buf_.size() + qsizetype(reserve)) buf_.reserve(buf_.size() + qsizetype(reserve));
  }
  template <class T>
  void put(T v) {
    buf_.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
  void raw(const void* p, size_t n) { buf_.append(static_cast<const char*>(p), qsizetype(n)); }
  // room for n bytes at the end, returned for filling
  char* grow(size_t n) {
    qsizetype at = buf_.size();
    buf_.resize(at + qsizetype(n));
    return buf_.data() + at;
  }
  QByteArray& bytes() { return buf_; }

 private:
  QByteArray buf_;
};

uint8_t widthFor(uint64_t range) {
  uint8_t w = 1;
  while (w < 8 && (range >> (8 * w)) != 0) ++w;
  return w;
}

// Texts that are all Latin-1 travel one byte a unit.
bool allLatin1(const char16_t* s, size_t n) {
  size_t k = 0;
  char16_t rest = 0;
#if defined(__SSE2__)
  __m128i acc = _mm_setzero_si128();
  for (; k + 8 <= n; k += 8) acc = _mm_or_si128(acc, _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k)));
  const __m128i high = _mm_srli_epi16(acc, 8);
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(high, _mm_setzero_si128())) != 0xFFFF) return false;
#endif
  for (; k < n; ++k) rest = char16_t(rest | s[k]);
  return rest < 0x100;
}

void narrowLatin1(const char16_t* s, size_t n, char* out) {
  size_t k = 0;
#if defined(__SSE2__)
  for (; k + 16 <= n; k += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k + 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(a, b));
  }
#endif
  for (; k < n; ++k) out[k] = char(uint8_t(s[k]));
}

void widenLatin1(const uint8_t* p, size_t n, char16_t* out) {
  size_t k = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; k + 16 <= n; k += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_unpacklo_epi8(v, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k + 8), _mm_unpackhi_epi8(v, zero));
  }
#endif
  for (; k < n; ++k) out[k] = char16_t(p[k]);
}

// Unsigned little-endian numbers of `width` bytes (1, 2 or 4), one per record.
template <int W, class Fn>
void eachLength(const uint8_t* p, size_t n, Fn&& fn) {
  for (size_t i = 0; i < n; ++i) {
    uint32_t l = 0;
    std::memcpy(&l, p + i * W, W);
    fn(i, l);
  }
}
template <class Fn>
void eachLength(const uint8_t* p, size_t n, uint8_t width, Fn&& fn) {
  if (width == 1) eachLength<1>(p, n, fn);
  else if (width == 2) eachLength<2>(p, n, fn);
  else eachLength<4>(p, n, fn);
}
template <int W, class Rows>
void putLengths(char* out, const data::Column& c, const Rows& rows, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const uint32_t r = rows(i);
    const uint32_t l = c.nulls[r] ? 0 : c.len[r];
    std::memcpy(out + i * W, &l, W);
  }
}

// A column's part of the body, worked out before it is written (a large
// table's columns are then written straight to their places).
struct ColumnPlan {
  bool hasNulls = false;
  int64_t lo = 0;  // numbers: base, step and width of the deltas
  uint64_t step = 1;
  uint8_t width = 1;  // numbers: of a delta; texts and bytes: of a length
  bool latin1 = false;
  uint64_t total = 0;  // texts and bytes: units, lying in one run of the
  bool run = true;     // column's buffer from runStart when run
  size_t runStart = 0;
  size_t size = 0;  // bytes of the part
};

template <class Rows>
ColumnPlan planColumn(const data::Column& c, const Rows& rows, size_t n) {
  ColumnPlan p;
  for (size_t i = 0; i < n && !p.hasNulls; ++i) p.hasNulls = c.nulls[rows(i)] != 0;
  p.size = 1 + (p.hasNulls ? (n + 7) / 8 : 0);
  switch (c.store) {
    case data::Store::Ints: {
      // base + delta * step, each delta in the fewest bytes
      int64_t lo = 0, hi = 0;
      bool first = true;
      for (size_t i = 0; i < n; ++i) {
        uint32_t r = rows(i);
        if (c.nulls[r]) continue;
        int64_t v = c.ints[r];
        if (first || v < lo) lo = v;
        if (first || v > hi) hi = v;
        first = false;
      }
      // the steps worth trying: whole days and seconds of dates, whole
      // units and cents of amounts (tested with constant divisors)
      uint64_t step = 1;
      auto all = [&](auto divisor) {
        constexpr uint64_t k = decltype(divisor)::value;
        for (size_t i = 0; i < n; ++i) {
          uint32_t r = rows(i);
          if (!c.nulls[r] && (uint64_t(c.ints[r]) - uint64_t(lo)) % k != 0) return false;
        }
        return true;
      };
      using std::integral_constant;
      if (c.type == FieldType::Date || c.type == FieldType::DateTime) {
        if (all(integral_constant<uint64_t, uint64_t(data::kMsPerDay)>())) step = uint64_t(data::kMsPerDay);
        else if (all(integral_constant<uint64_t, 1000>())) step = 1000;
      } else if (c.type == FieldType::Money) {
        if (all(integral_constant<uint64_t, 10000>())) step = 10000;
        else if (all(integral_constant<uint64_t, 100>())) step = 100;
      }
      p.lo = lo;
      p.step = step;
      p.width = widthFor((uint64_t(hi) - uint64_t(lo)) / step);
      p.size += 17 + n * p.width;
      break;
    }
    case data::Store::Doubles: p.size += n * 8; break;
    case data::Store::Text:
    case data::Store::Bytes: {
      const bool text = c.store == data::Store::Text;
      uint32_t maxLen = 0;
      // the texts written lie one after the other in the column's buffer
      // (as a result just read has them): then they go as one run
      size_t runEnd = 0;
      bool started = false;
      for (size_t i = 0; i < n; ++i) {
        uint32_t r = rows(i);
        uint32_t l = c.nulls[r] ? 0 : c.len[r];
        if (l > maxLen) maxLen = l;
        p.total += l;
        if (l == 0 || !p.run) continue;
        if (!started) {
          p.runStart = runEnd = c.off[r];
          started = true;
        }
        p.run = c.off[r] == runEnd;
        runEnd += l;
      }
      p.latin1 = text;
      if (text && p.run) {
        p.latin1 = allLatin1(c.chars.data() + p.runStart, size_t(p.total));
      } else if (text) {
        for (size_t i = 0; i < n && p.latin1; ++i) {
          uint32_t r = rows(i);
          if (!c.nulls[r]) p.latin1 = allLatin1(c.chars.data() + c.off[r], c.len[r]);
        }
      }
      p.width = maxLen <= 0xFF ? 1 : (maxLen <= 0xFFFF ? 2 : 4);
      p.size += (text ? 1 : 0) + 1 + n * p.width + size_t(p.total) * (text && !p.latin1 ? 2 : 1);
      break;
    }
  }
  return p;
}

// Writes the planned part: p.size bytes from out.
template <class Rows>
void writeColumn(char* out, const data::Column& c, const ColumnPlan& p, const Rows& rows, size_t n) {
  auto put = [&](auto v) {
    std::memcpy(out, &v, sizeof v);
    out += sizeof v;
  };
  put(uint8_t(p.hasNulls ? 1 : 0));
  if (p.hasNulls) {
    std::memset(out, 0, (n + 7) / 8);
    for (size_t i = 0; i < n; ++i)
      if (c.nulls[rows(i)]) out[i >> 3] = char(uint8_t(out[i >> 3]) | (1u << (i & 7)));
    out += (n + 7) / 8;
  }
  switch (c.store) {
    case data::Store::Ints: {
      put(p.lo);
      put(p.step);
      put(p.width);
      const uint64_t lo = uint64_t(p.lo);
      auto deltas = [&](auto divisor, auto bytes) {
        constexpr uint64_t k = decltype(divisor)::value;
        constexpr int W = decltype(bytes)::value;
        for (size_t i = 0; i < n; ++i) {
          uint32_t r = rows(i);
          uint64_t delta = c.nulls[r] ? 0 : (uint64_t(c.ints[r]) - lo) / k;
          std::memcpy(out + i * W, &delta, W);
        }
      };
      using std::integral_constant;
      auto withStep = [&](auto divisor) {
        switch (p.width) {
          case 1: deltas(divisor, integral_constant<int, 1>()); break;
          case 2: deltas(divisor, integral_constant<int, 2>()); break;
          case 3: deltas(divisor, integral_constant<int, 3>()); break;
          case 4: deltas(divisor, integral_constant<int, 4>()); break;
          case 5: deltas(divisor, integral_constant<int, 5>()); break;
          case 6: deltas(divisor, integral_constant<int, 6>()); break;
          case 7: deltas(divisor, integral_constant<int, 7>()); break;
          default: deltas(divisor, integral_constant<int, 8>()); break;
        }
      };
      switch (p.step) {
        case uint64_t(data::kMsPerDay): withStep(integral_constant<uint64_t, uint64_t(data::kMsPerDay)>()); break;
        case 10000: withStep(integral_constant<uint64_t, 10000>()); break;
        case 1000: withStep(integral_constant<uint64_t, 1000>()); break;
        case 100: withStep(integral_constant<uint64_t, 100>()); break;
        default: withStep(integral_constant<uint64_t, 1>()); break;
      }
      break;
    }
    case data::Store::Doubles: {
      for (size_t i = 0; i < n; ++i) {
        uint32_t r = rows(i);
        double d = c.nulls[r] ? 0.0 : c.dbls[r];
        std::memcpy(out + i * 8, &d, 8);
      }
      break;
    }
    case data::Store::Text:
    case data::Store::Bytes: {
      const bool text = c.store == data::Store::Text;
      if (text) put(uint8_t(p.latin1 ? 1 : 0));
      put(p.width);
      if (p.width == 1) putLengths<1>(out, c, rows, n);
      else if (p.width == 2) putLengths<2>(out, c, rows, n);
      else putLengths<4>(out, c, rows, n);
      out += n * p.width;
      if (p.run && p.total) {
        if (!text) std::memcpy(out, c.bytes.data() + p.runStart, size_t(p.total));
        else if (p.latin1) narrowLatin1(c.chars.data() + p.runStart, size_t(p.total), out);
        else std::memcpy(out, c.chars.data() + p.runStart, size_t(p.total) * 2);
        break;
      }
      for (size_t i = 0; i < n; ++i) {
        uint32_t r = rows(i);
        if (c.nulls[r] || c.len[r] == 0) continue;
        const uint32_t l = c.len[r];
        if (!text) {
          std::memcpy(out, c.bytes.data() + c.off[r], l);
          out += l;
        } else if (p.latin1) {
          narrowLatin1(c.chars.data() + c.off[r], l, out);
          out += l;
        } else {
          std::memcpy(out, c.chars.data() + c.off[r], size_t(l) * 2);
          out += size_t(l) * 2;
        }
      }
      break;
    }
  }
}

template <class Rows>
void writeColumn(Writer& w, const data::Column& c, const Rows& rows, size_t n) {
  const ColumnPlan p = planColumn(c, rows, n);
  writeColumn(w.grow(p.size), c, p, rows, n);
}

// ---------------------------------------------------------------- reading

class Reader {
 public:
  Reader(const char* p, size_t n) : p_(reinterpret_cast<const uint8_t*>(p)), n_(n) {}
  size_t left() const { return n_ - pos_; }
  void need(uint64_t k) const {
    if (k > left()) bad(QStringLiteral("内容被截断（第 %1 字节处还需 %2 字节）").arg(pos_).arg(k));
  }
  template <class T>
  T get() {
    need(sizeof(T));
    T v;
    std::memcpy(&v, p_ + pos_, sizeof v);
    pos_ += sizeof v;
    return v;
  }
  const uint8_t* take(uint64_t k) {
    need(k);
    const uint8_t* at = p_ + pos_;
    pos_ += size_t(k);
    return at;
  }
  size_t pos() const { return pos_; }

 private:
  const uint8_t* p_;
  size_t n_;
  size_t pos_ = 0;
};

// Unsigned little-endian numbers of W bytes, one per record.
template <int W>
void readDeltas(const uint8_t* p, uint32_t n, int64_t base, uint64_t step, int64_t* out) {
  for (uint32_t i = 0; i < n; ++i) {
    uint64_t d = 0;
    std::memcpy(&d, p + size_t(i) * W, W);
    out[i] = int64_t(uint64_t(base) + d * step);
  }
}

template <int W>
bool readLengths(const uint8_t* p, uint32_t n, uint64_t limit, data::Column& c, uint32_t at, uint64_t unitAt,
                 uint64_t* totalOut) {
  uint64_t total = 0;
  uint32_t* offs = c.off.mutableData() + at;
  uint32_t* lens = c.len.mutableData() + at;
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t l = 0;
    std::memcpy(&l, p + size_t(i) * W, W);
    offs[i] = uint32_t(unitAt + total);
    lens[i] = l;
    total += l;
  }
  *totalOut = total;
  return total <= limit;
}

// Reads a column of n records into c; `sized`: c already holds room for
// them from record `at` (their texts or bytes from unit `unitAt`), as the
// pieces of one packet are read, else c is made of them alone.
void readColumn(Reader& rd, data::Column& c, uint32_t n, const QString& name, bool sized = false, uint32_t at = 0,
                uint64_t unitAt = 0) {
  const uint8_t hasNulls = rd.get<uint8_t>();
  if (hasNulls > 1) bad(QStringLiteral("字段 %1 的空值标记无效").arg(name));
  if (!sized) c.nulls.assign(n, 0);
  uint8_t* nulls = c.nulls.mutableData() + at;
  if (hasNulls) {
    const uint8_t* bits = rd.take((uint64_t(n) + 7) / 8);
    for (uint32_t i = 0; i < n; ++i) nulls[i] = (bits[i >> 3] >> (i & 7)) & 1;
  }
  switch (c.store) {
    case data::Store::Ints: {
      int64_t base = rd.get<int64_t>();
      uint64_t step = rd.get<uint64_t>();
      uint8_t width = rd.get<uint8_t>();
      if (step == 0 || width < 1 || width > 8) bad(QStringLiteral("字段 %1 的数值编码无效").arg(name));
      const uint8_t* p = rd.take(uint64_t(n) * width);
      if (!sized) c.ints.resize(n);
      int64_t* ints = c.ints.mutableData() + at;
      switch (width) {
        case 1: readDeltas<1>(p, n, base, step, ints); break;
        case 2: readDeltas<2>(p, n, base, step, ints); break;
        case 3: readDeltas<3>(p, n, base, step, ints); break;
        case 4: readDeltas<4>(p, n, base, step, ints); break;
        case 5: readDeltas<5>(p, n, base, step, ints); break;
        case 6: readDeltas<6>(p, n, base, step, ints); break;
        case 7: readDeltas<7>(p, n, base, step, ints); break;
        default: readDeltas<8>(p, n, base, step, ints); break;
      }
      const bool boolean = c.type == FieldType::Boolean;
      if (hasNulls || boolean)
        for (uint32_t i = 0; i < n; ++i) {
          if (nulls[i]) ints[i] = 0;
          else if (boolean) ints[i] = ints[i] != 0;
        }
      break;
    }
    case data::Store::Doubles: {
      const uint8_t* p = rd.take(uint64_t(n) * 8);
      if (!sized) c.dbls.resize(n);
      double* dbls = c.dbls.mutableData() + at;
      if (n) std::memcpy(dbls, p, size_t(n) * 8);
      if (hasNulls)
        for (uint32_t i = 0; i < n; ++i)
          if (nulls[i]) dbls[i] = 0;
      break;
    }
    case data::Store::Text:
    case data::Store::Bytes: {
      const bool text = c.store == data::Store::Text;
      uint8_t latin1 = text ? rd.get<uint8_t>() : 0;
      if (latin1 > 1) bad(QStringLiteral("字段 %1 的文本编码无效").arg(name));
      uint8_t width = rd.get<uint8_t>();
      if (width != 1 && width != 2 && width != 4) bad(QStringLiteral("字段 %1 的长度宽度无效").arg(name));
      const uint8_t* lens = rd.take(uint64_t(n) * width);
      if (!sized) {
        c.off.resize(n);
        c.len.resize(n);
      }
      const size_t unit = text && !latin1 ? 2 : 1;
      const uint64_t limit = rd.left() / unit;
      uint64_t total = 0;
      bool fits = width == 1   ? readLengths<1>(lens, n, limit, c, at, unitAt, &total)
                  : width == 2 ? readLengths<2>(lens, n, limit, c, at, unitAt, &total)
                               : readLengths<4>(lens, n, limit, c, at, unitAt, &total);
      if (!fits) bad(QStringLiteral("字段 %1 的内容长度超出数据包").arg(name));
      if (hasNulls)
        for (uint32_t i = 0; i < n; ++i)
          if (nulls[i] && c.len[at + i] != 0) bad(QStringLiteral("字段 %1 的空值带有内容").arg(name));
      const uint8_t* p = rd.take(total * unit);
      const size_t room = text ? c.chars.size() : c.bytes.size();
      if (sized && unitAt + total > room) bad(QStringLiteral("字段 %1 的内容长度超出数据包").arg(name));
      if (!text) {
        if (!sized) c.bytes.assign(reinterpret_cast<const char*>(p), reinterpret_cast<const char*>(p) + total);
        else if (total) std::memcpy(c.bytes.mutableData() + unitAt, p, size_t(total));
      } else if (latin1) {
        if (!sized) c.chars.resize(size_t(total));
        widenLatin1(p, size_t(total), c.chars.mutableData() + unitAt);
      } else {
        if (!sized) c.chars.resize(size_t(total));
        if (total) std::memcpy(c.chars.mutableData() + unitAt, p, size_t(total) * 2);
      }
      break;
    }
  }
}

// Moves rd past the column of n records that begins where it stands, as
// readColumn would read it, without reading the values.
void skipColumn(Reader& rd, data::Store store, uint32_t n, const QString& name, uint64_t* units = nullptr) {
  if (rd.get<uint8_t>()) rd.take((uint64_t(n) + 7) / 8);
  switch (store) {
    case data::Store::Ints: {
      rd.take(16);
      const uint8_t width = rd.get<uint8_t>();
      if (width < 1 || width > 8) bad(QStringLiteral("字段 %1 的数值编码无效").arg(name));
      rd.take(uint64_t(n) * width);
      break;
    }
    case data::Store::Doubles: rd.take(uint64_t(n) * 8); break;
    case data::Store::Text:
    case data::Store::Bytes: {
      const bool text = store == data::Store::Text;
      const bool latin1 = text && rd.get<uint8_t>() == 1;
      const uint8_t width = rd.get<uint8_t>();
      if (width != 1 && width != 2 && width != 4) bad(QStringLiteral("字段 %1 的长度宽度无效").arg(name));
      const uint8_t* lens = rd.take(uint64_t(n) * width);
      uint64_t total = 0;
      eachLength(lens, n, width, [&](size_t, uint32_t l) { total += l; });
      rd.take(total * (text && !latin1 ? 2 : 1));
      if (units) *units = total;
      break;
    }
  }
}

// The field definitions and the record count at the head of a body (the
// table's columns made, empty).
uint32_t readHead(Reader& rd, data::Table& t) {
  uint32_t fieldCount = rd.get<uint32_t>();
  if (uint64_t(fieldCount) * 9 > rd.left()) bad(QStringLiteral("字段个数 %1 超出数据包").arg(fieldCount));
  t.defs.reserve(fieldCount);
  QHash<QString, int> seen;
  for (uint32_t i = 0; i < fieldCount; ++i) {
    uint16_t nameLen = rd.get<uint16_t>();
    if (nameLen == 0) bad(QStringLiteral("第 %1 个字段没有名称").arg(i + 1));
    const uint8_t* name = rd.take(nameLen);
    FieldDef d;
    d.name = QString::fromUtf8(reinterpret_cast<const char*>(name), nameLen);
    uint8_t type = rd.get<uint8_t>();
    if (!data::validFieldType(type)) bad(QStringLiteral("字段 %1 的类型 %2 无效").arg(d.name).arg(type));
    d.type = FieldType(type);
    int32_t size = rd.get<int32_t>();
    if (size < 0) bad(QStringLiteral("字段 %1 的长度无效").arg(d.name));
    d.size = size;
    uint8_t flags = rd.get<uint8_t>();
    if (flags > 1) bad(QStringLiteral("字段 %1 的标志无效").arg(d.name));
    d.required = flags & 1;
    QString key = d.name.toCaseFolded();
    if (d.name.trimmed().isEmpty() || seen.contains(key)) bad(QStringLiteral("字段名 %1 无效或重复").arg(d.name));
    seen.insert(key, int(i));
    t.defs.push_back(std::move(d));
  }
  uint32_t rows = rd.get<uint32_t>();
  // every column takes at least one byte per record
  if (rows > 0 && (fieldCount == 0 || rows > rd.left()))
    bad(QStringLiteral("记录数 %1 超出数据包").arg(rows));
  t.resetColumns();
  return rows;
}

// Per field, the first earlier field of the same type whose column is the
// same bytes in every body, else -1: such a column is decoded once and the
// two share it (ten empty note fields, a field sent under two names).
// at(i, f): where field f's column lies in body i.
template <class At>
std::vector<int> sameColumns(const std::vector<FieldDef>& defs, size_t bodies, At&& at) {
  const size_t fields = defs.size();
  // a cheap print of each column first: its lengths and words from along it
  std::vector<uint64_t> prints(fields, 0);
  for (size_t f = 0; f < fields; ++f) {
    uint64_t h = 0;
    for (size_t i = 0; i < bodies; ++i) {
      const std::string_view s = at(i, f);
      h = (h ^ s.size()) * 0x9E3779B97F4A7C15ull;
      if (s.size() < 8) {
        uint64_t w = 0;
        std::memcpy(&w, s.data(), s.size());
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        continue;
      }
      for (size_t k = 0; k < 16; ++k) {
        uint64_t w;
        std::memcpy(&w, s.data() + (s.size() - 8) * k / 15, 8);
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
      }
    }
    prints[f] = h;
  }
  // (the first equal field is never a copy itself: an earlier one would be
  // equal too)
  std::vector<int> same(fields, -1);
  std::vector<size_t> maybe;  // the fields with an earlier one of the same print
  for (size_t f = 0; f < fields; ++f)
    for (size_t g = 0; g < f; ++g)
      if (defs[g].type == defs[f].type && prints[g] == prints[f]) {
        maybe.push_back(f);
        break;
      }
  ParallelFor(maybe.size(), kEncodeThreads, [&](size_t k) {
    const size_t f = maybe[k];
    for (size_t g = 0; g < f; ++g) {
      if (defs[g].type != defs[f].type || prints[g] != prints[f]) continue;
      bool equal = true;
      for (size_t i = 0; equal && i < bodies; ++i) equal = at(i, g) == at(i, f);
      if (equal) {
        same[f] = int(g);
        return;
      }
    }
  });
  return same;
}

// The body of a packet; crc: the check sum it must have (null: not checked).
data::Table decodeBody(const char* p, size_t n, const uint32_t* crc) {
  Reader rd(p, n);
  data::Table t;
  const uint32_t rows = readHead(rd, t);
  auto sumOf = [](const char* at, size_t len) { return crc32(0L, reinterpret_cast<const Bytef*>(at), uInt(len)); };
  if (uint64_t(rows) * t.defs.size() < kParallelCells) {
    if (crc && uint32_t(sumOf(p, n)) != *crc) bad(QStringLiteral("校验不符，内容已损坏"));
    for (size_t f = 0; f < t.defs.size(); ++f) readColumn(rd, t.cols[f], rows, t.defs[f].name);
    if (rd.left() != 0) bad(QStringLiteral("末尾有 %1 字节多余的数据").arg(rd.left()));
  } else {
    // a large body: where each column lies first, then the columns (and
    // their check sums, combined into the body's) a few at a time
    const size_t head = rd.pos();
    std::vector<std::pair<size_t, size_t>> spans;  // (begin, length)
    for (size_t f = 0; f < t.defs.size(); ++f) {
      const size_t at = rd.pos();
      skipColumn(rd, t.cols[f].store, rows, t.defs[f].name);
      spans.emplace_back(at, rd.pos() - at);
    }
    if (rd.left() != 0) bad(QStringLiteral("末尾有 %1 字节多余的数据").arg(rd.left()));
    const std::vector<int> same =
        sameColumns(t.defs, 1, [&](size_t, size_t f) { return std::string_view(p + spans[f].first, spans[f].second); });
    std::vector<uLong> sums(spans.size());
    ParallelFor(spans.size(), kEncodeThreads, [&](size_t f) {
      const char* at = p + spans[f].first;
      if (crc) sums[f] = sumOf(at, spans[f].second);
      if (same[f] >= 0) return;
      Reader column(at, spans[f].second);
      readColumn(column, t.cols[f], rows, t.defs[f].name);
    });
    for (size_t f = 0; f < spans.size(); ++f)
      if (same[f] >= 0) t.cols[f] = t.cols[size_t(same[f])];
    if (crc) {
      uLong all = sumOf(p, head);
      for (size_t f = 0; f < spans.size(); ++f) all = crc32_combine(all, sums[f], z_off_t(spans[f].second));
      if (uint32_t(all) != *crc) bad(QStringLiteral("校验不符，内容已损坏"));
    }
  }
  t.rows = rows;
  return t;
}

// ---------------------------------------------------------------- values

void putValue(Writer& w, const Value& v) {
  w.put<uint8_t>(uint8_t(v.kind()));
  switch (v.kind()) {
    case Value::Kind::Null: break;
    case Value::Kind::Bool: w.put<uint8_t>(v.toBool() ? 1 : 0); break;
    case Value::Kind::Int: w.put<int64_t>(v.toInt()); break;
    case Value::Kind::Double: w.put<double>(v.toDouble()); break;
    case Value::Kind::Money: w.put<int64_t>(v.toMoney().raw()); break;
    case Value::Kind::Text: {
      QByteArray u = v.toString().toUtf8();
      w.put<uint32_t>(uint32_t(u.size()));
      w.raw(u.constData(), size_t(u.size()));
      break;
    }
    case Value::Kind::DateTime: {
      QDateTime t = v.toDateTime();
      w.put<uint8_t>(t.isValid() ? 1 : 0);
      w.put<int64_t>(data::calendarMs(t));
      break;
    }
    case Value::Kind::Bytes:
    case Value::Kind::Packet: {
      QByteArray b = v.toBytes();
      w.put<uint32_t>(uint32_t(b.size()));
      w.raw(b.constData(), size_t(b.size()));
      break;
    }
  }
}

Value getValue(Reader& rd) {
  uint8_t kind = rd.get<uint8_t>();
  switch (Value::Kind(kind)) {
    case Value::Kind::Null: return Value();
    case Value::Kind::Bool: {
      uint8_t b = rd.get<uint8_t>();
      if (b > 1) bad(QStringLiteral("逻辑值无效"));
      return Value(b == 1);
    }
    case Value::Kind::Int: return Value(rd.get<int64_t>());
    case Value::Kind::Double: return Value(rd.get<double>());
    case Value::Kind::Money: return Value(Money::fromRaw(rd.get<int64_t>()));
    case Value::Kind::Text: {
      uint32_t n = rd.get<uint32_t>();
      const uint8_t* p = rd.take(n);
      return Value(QString::fromUtf8(reinterpret_cast<const char*>(p), qsizetype(n)));
    }
    case Value::Kind::DateTime: {
      uint8_t valid = rd.get<uint8_t>();
      int64_t ms = rd.get<int64_t>();
      if (valid > 1) bad(QStringLiteral("日期值无效"));
      if (!valid) return Value(QDateTime());
      QDateTime t = data::fromCalendarMs(ms);
      if (!t.isValid() || data::calendarMs(t) != ms) bad(QStringLiteral("日期值超出范围"));
      return Value(t);
    }
    case Value::Kind::Bytes:
    case Value::Kind::Packet: {
      uint32_t n = rd.get<uint32_t>();
      const uint8_t* p = rd.take(n);
      QByteArray b(reinterpret_cast<const char*>(p), qsizetype(n));
      return Value::Kind(kind) == Value::Kind::Bytes ? Value::bytes(b) : Value::packet(b);
    }
  }
  bad(QStringLiteral("值的类别 %1 无效").arg(kind));
}

// Inflates exactly `bodyLen` bytes from the payload. The buffer grows with
// the output zlib really produces (never more than the declared length), so a
// packet that only claims a large body cannot make us allocate it.
std::unique_ptr<char[]> inflateBody(const char* payload, size_t payloadLen, uint32_t bodyLen) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) bad(QStringLiteral("无法解压"));
  struct End {
    z_stream* z;
    ~End() { inflateEnd(z); }
  } end{&zs};
  size_t cap = std::min<uint64_t>(bodyLen, uint64_t(payloadLen) * 8 + 65536);
  std::unique_ptr<char[]> buf(new char[cap ? cap : 1]);
  size_t have = 0;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(payload));
  zs.avail_in = uInt(payloadLen);
  while (true) {
    if (have == cap && cap >= bodyLen) {
      // full: only the end of the stream may follow
      Bytef probe;
      zs.next_out = &probe;
      zs.avail_out = 1;
      int rc = inflate(&zs, Z_NO_FLUSH);
      if (rc != Z_STREAM_END || zs.avail_out != 1) bad(QStringLiteral("解压后的内容与声明的长度不符"));
      break;
    }
    if (have == cap) {
      size_t grown = std::min<uint64_t>(bodyLen, uint64_t(cap) * 2);
      std::unique_ptr<char[]> bigger(new char[grown]);
      std::memcpy(bigger.get(), buf.get(), have);
      buf.swap(bigger);
      cap = grown;
    }
    zs.next_out = reinterpret_cast<Bytef*>(buf.get() + have);
    zs.avail_out = uInt(cap - have);
    int rc = inflate(&zs, Z_NO_FLUSH);
    have = cap - zs.avail_out;
    if (rc == Z_STREAM_END) break;
    if (rc != Z_OK) bad(QStringLiteral("压缩内容已损坏"));
    if (zs.avail_in == 0 && have < cap) bad(QStringLiteral("压缩内容被截断"));
  }
  if (have != bodyLen || zs.avail_in != 0) bad(QStringLiteral("解压后的长度与声明的不符"));
  return buf;
}

}  // namespace

bool isDataPacket(const QByteArray& bytes) {
  return bytes.size() >= qsizetype(kHeaderSize) && std::memcmp(bytes.constData(), kMagic, 4) == 0;
}

namespace data {

QByteArray encodeTable(const Table& t, const std::vector<uint32_t>* order) {
  std::vector<const Column*> cols;
  cols.reserve(t.cols.size());
  for (const Column& c : t.cols) cols.push_back(&c);
  return encodeColumns(t.defs, cols, t.rows, order);
}

namespace {

// One packet of a chain: where its payload lies and what its header says.
struct PieceAt {
  const char* payload;
  size_t payloadLen;
  uint8_t flags;
  uint32_t bodyLen, crc;
};

// The pieces of a packet, in order: a piece marked kFlagMore is followed
// by another; a compressed one then gives its payload's length in place of
// the check sum (zlib's own check covers it).
std::vector<PieceAt> piecesOf(const QByteArray& packet) {
  std::vector<PieceAt> out;
  const char* p = packet.constData();
  size_t left = size_t(packet.size());
  for (;;) {
    if (left < kHeaderSize) bad(QStringLiteral("长度只有 %1 字节").arg(left));
    if (std::memcmp(p, kMagic, 4) != 0) bad(QStringLiteral("开头的标识不符"));
    uint16_t ver;
    std::memcpy(&ver, p + 4, 2);
    if (ver != kPacketVersion) bad(QStringLiteral("版本 %1 不受支持").arg(ver));
    PieceAt at{};
    at.flags = uint8_t(p[6]);
    if ((at.flags & ~(kFlagCompressed | kFlagMore)) != 0 || p[7] != 0) bad(QStringLiteral("标志无效"));
    std::memcpy(&at.bodyLen, p + 8, 4);
    std::memcpy(&at.crc, p + 12, 4);
    at.payload = p + kHeaderSize;
    const size_t rest = left - kHeaderSize;
    const bool more = at.flags & kFlagMore;
    at.payloadLen = !more ? rest : (at.flags & kFlagCompressed) ? size_t(at.crc) : size_t(at.bodyLen);
    if (at.payloadLen > rest) bad(QStringLiteral("声明的长度 %1 超出数据包").arg(at.payloadLen));
    if (!(at.flags & kFlagCompressed) && at.payloadLen != at.bodyLen)
      bad(QStringLiteral("声明的长度 %1 与实际的 %2 不符").arg(at.bodyLen).arg(at.payloadLen));
    out.push_back(at);
    if (!more) return out;
    p = at.payload + at.payloadLen;
    left = rest - at.payloadLen;
  }
}

// Writes the packet of the columns at the end of `before` (base: where it
// begins there).
QByteArray encodeAfter(QByteArray&& before, const std::vector<FieldDef>& defs, const std::vector<const Column*>& cols,
                       uint32_t rows, const std::vector<uint32_t>* order) {
  Check(defs.size() == cols.size(), QStringLiteral("数据包的字段与列数不符"));
  const size_t n = order ? order->size() : rows;
  size_t estimate = 64;
  for (const Column* c : cols) estimate += 16 + n * 9 + c->chars.size() * 2 + c->bytes.size();
  const size_t base = size_t(before.size());
  Writer w(std::move(before), kHeaderSize + estimate);
  w.grow(kHeaderSize);  // the header goes in front once the body is known
  w.put<uint32_t>(uint32_t(defs.size()));
  for (const FieldDef& d : defs) {
    QByteArray name = d.name.toUtf8();
    w.put<uint16_t>(uint16_t(std::min<qsizetype>(name.size(), 0xFFFF)));
    w.raw(name.constData(), std::min<size_t>(size_t(name.size()), 0xFFFF));
    w.put<uint8_t>(uint8_t(d.type));
    w.put<int32_t>(d.size);
    w.put<uint8_t>(d.required ? 1 : 0);
  }
  w.put<uint32_t>(defs.empty() ? 0 : uint32_t(n));
  // the check sum of the body so far (-1: made over the whole body at the end)
  int64_t crcSoFar = -1;
  if (!defs.empty() && uint64_t(n) * cols.size() >= kParallelCells) {
    // a large table: each column planned, then written straight to its
    // place with its check sum, a few at a time; the sums combine into the
    // body's (a column given again is written once and copied)
    std::vector<size_t> firstOf(cols.size()), distinct;
    for (size_t i = 0; i < cols.size(); ++i) {
      firstOf[i] = size_t(std::find(cols.begin(), cols.begin() + ptrdiff_t(i), cols[i]) - cols.begin());
      if (firstOf[i] == i) distinct.push_back(i);
    }
    auto each = [&](auto&& fn) {
      if (order) {
        const std::vector<uint32_t>& o = *order;
        fn([&](size_t k) { return o[k]; });
      } else {
        fn([](size_t k) { return uint32_t(k); });
      }
    };
    std::vector<ColumnPlan> plans(cols.size());
    ParallelFor(distinct.size(), kEncodeThreads, [&](size_t j) {
      const size_t i = distinct[j];
      each([&](const auto& rows) { plans[i] = planColumn(*cols[i], rows, n); });
    });
    const size_t headSize = size_t(w.bytes().size());
    std::vector<size_t> at(cols.size());
    size_t end = headSize;
    for (size_t i = 0; i < cols.size(); ++i) {
      plans[i] = plans[firstOf[i]];
      at[i] = end;
      end += plans[i].size;
    }
    w.bytes().reserve(qsizetype(end));
    char* body = w.grow(end - headSize) - headSize;
    std::vector<uLong> crcs(cols.size());
    ParallelFor(distinct.size(), kEncodeThreads, [&](size_t j) {
      const size_t i = distinct[j];
      each([&](const auto& rows) { writeColumn(body + at[i], *cols[i], plans[i], rows, n); });
      crcs[i] = crc32(0L, reinterpret_cast<const Bytef*>(body + at[i]), uInt(plans[i].size));
      for (size_t k = i + 1; k < cols.size(); ++k)
        if (firstOf[k] == i) std::memcpy(body + at[k], body + at[i], plans[i].size);
    });
    const QByteArray& head = w.bytes();
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(head.constData() + base + kHeaderSize), uInt(headSize - base - kHeaderSize));
    for (size_t i = 0; i < cols.size(); ++i) crc = crc32_combine(crc, crcs[firstOf[i]], z_off_t(plans[i].size));
    crcSoFar = int64_t(crc);
  } else if (!defs.empty()) {
    for (const Column* col : cols) {
      const Column& c = *col;
      if (order) {
        const std::vector<uint32_t>& o = *order;
        writeColumn(w, c, [&](size_t i) { return o[i]; }, n);
      } else {
        writeColumn(w, c, [](size_t i) { return uint32_t(i); }, n);
      }
    }
  }
  QByteArray& out = w.bytes();
  const uint64_t bodySize = uint64_t(out.size()) - base - kHeaderSize;
  Check(bodySize <= 0xFFFFFFFFull, QStringLiteral("数据包超过 4 GB，不能发送"));
  const uint32_t bodyLen = uint32_t(bodySize);
  const uint32_t crc = crcSoFar >= 0 ? uint32_t(crcSoFar)
                                     : uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(out.constData() + base + kHeaderSize), uInt(bodyLen)));
  char* h = out.data() + base;
  std::memcpy(h, kMagic, 4);
  const uint16_t ver = kPacketVersion;
  std::memcpy(h + 4, &ver, 2);
  h[6] = 0;
  h[7] = 0;
  std::memcpy(h + 8, &bodyLen, 4);
  std::memcpy(h + 12, &crc, 4);
  return std::move(out);
}

}  // namespace

QByteArray encodeColumns(const std::vector<FieldDef>& defs, const std::vector<const Column*>& cols, uint32_t rows,
                         const std::vector<uint32_t>* order) {
  return encodeAfter(QByteArray(), defs, cols, rows, order);
}

void appendPiece(QByteArray& packet, const std::vector<FieldDef>& defs, const std::vector<const Column*>& cols, uint32_t rows,
                 const std::vector<uint32_t>* order) {
  if (!packet.isEmpty()) {
    // the last piece so far is followed by this one
    const std::vector<PieceAt> pieces = piecesOf(packet);
    for (const PieceAt& at : pieces)
      if (at.flags & kFlagCompressed) bad(QStringLiteral("只能接在未压缩的数据包之后"));
    packet[pieces.back().payload - packet.constData() - qsizetype(kHeaderSize) + 6] = char(kFlagMore);
  }
  packet = encodeAfter(std::move(packet), defs, cols, rows, order);
}

namespace {

// The body of a compressed piece, its declared length checked first.
std::unique_ptr<char[]> inflatePiece(const PieceAt& at) {
  if (uint64_t(at.bodyLen) > uint64_t(at.payloadLen) * kMaxInflateRatio + 64)
    bad(QStringLiteral("声明的长度 %1 与压缩内容不符").arg(at.bodyLen));
  if (at.bodyLen > kMaxBody) bad(QStringLiteral("声明的长度 %1 超过上限").arg(at.bodyLen));
  return inflateBody(at.payload, at.payloadLen, at.bodyLen);
}

Table decodePiece(const PieceAt& at) {
  if (at.flags & kFlagCompressed) {
    std::unique_ptr<char[]> body = inflatePiece(at);
    return decodeBody(body.get(), at.bodyLen, nullptr);
  }
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  return decodeBody(at.payload, at.payloadLen, &at.crc);
#else
  return decodeBody(at.payload, at.payloadLen, nullptr);
#endif
}

// A piece's body (inflated when it came compressed), checked and measured:
// its definitions and record count, where each column lies and how many
// text or byte units it holds.
struct PieceBody {
  std::unique_ptr<char[]> inflated;
  const char* p = nullptr;
  size_t n = 0;
  Table head;
  uint32_t rows = 0;
  std::vector<std::pair<size_t, size_t>> spans;  // (begin, length)
  std::vector<uint64_t> units;

  explicit PieceBody(const PieceAt& at) {
    p = at.payload;
    n = at.payloadLen;
    if (at.flags & kFlagCompressed) {
      inflated = inflatePiece(at);
      p = inflated.get();
      n = at.bodyLen;
    } else {
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
      if (uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(p), uInt(n))) != at.crc) bad(QStringLiteral("校验不符，内容已损坏"));
#endif
    }
    Reader rd(p, n);
    rows = readHead(rd, head);
    units.assign(head.defs.size(), 0);
    for (size_t f = 0; f < head.defs.size(); ++f) {
      const size_t begin = rd.pos();
      skipColumn(rd, head.cols[f].store, rows, head.defs[f].name, &units[f]);
      spans.emplace_back(begin, rd.pos() - begin);
    }
    if (rd.left() != 0) bad(QStringLiteral("末尾有 %1 字节多余的数据").arg(rd.left()));
  }
};

}  // namespace

Table decodeTable(const QByteArray& packet) {
  const std::vector<PieceAt> at = piecesOf(packet);
  if (at.size() == 1) return decodePiece(at[0]);
  // the pieces measured first, then each piece's columns read straight
  // into the table's, made once at their full size
  std::vector<std::unique_ptr<PieceBody>> pieces(at.size());
  ParallelFor(at.size(), kEncodeThreads, [&](size_t i) { pieces[i] = std::make_unique<PieceBody>(at[i]); });
  Table t;
  t.defs = pieces[0]->head.defs;
  const size_t fields = t.defs.size();
  uint64_t rows = 0;
  std::vector<uint32_t> firstRow;
  std::vector<uint64_t> units(fields, 0);
  std::vector<std::vector<uint64_t>> firstUnit(pieces.size(), std::vector<uint64_t>(fields, 0));
  for (size_t i = 0; i < pieces.size(); ++i) {
    const PieceBody& p = *pieces[i];
    bool same = p.head.defs.size() == fields;
    for (size_t f = 0; same && f < fields; ++f)
      same = p.head.defs[f].name == t.defs[f].name && p.head.defs[f].type == t.defs[f].type &&
             p.head.defs[f].size == t.defs[f].size && p.head.defs[f].required == t.defs[f].required;
    if (!same) bad(QStringLiteral("各部分的字段不同"));
    firstRow.push_back(uint32_t(rows));
    rows += p.rows;
    if (rows > 0xFFFFFFF0u) bad(QStringLiteral("记录数 %1 超出上限").arg(rows));
    for (size_t f = 0; f < fields; ++f) {
      firstUnit[i][f] = units[f];
      units[f] += p.units[f];
      if (units[f] > 0xFFFFFFF0u) bad(QStringLiteral("字段 %1 的文本超出容量").arg(t.defs[f].name));
    }
  }
  const std::vector<int> same = sameColumns(t.defs, pieces.size(), [&](size_t i, size_t f) {
    return std::string_view(pieces[i]->p + pieces[i]->spans[f].first, pieces[i]->spans[f].second);
  });
  t.resetColumns();
  t.rows = uint32_t(rows);
  ParallelFor(fields, kEncodeThreads, [&](size_t f) {
    if (same[f] >= 0) return;
    Column& c = t.cols[f];
    c.nulls.assign(size_t(rows), 0);
    switch (c.store) {
      case Store::Ints: c.ints.resize(size_t(rows)); break;
      case Store::Doubles: c.dbls.resize(size_t(rows)); break;
      case Store::Text:
      case Store::Bytes:
        c.off.resize(size_t(rows));
        c.len.resize(size_t(rows));
        if (c.store == Store::Text) c.chars.resize(size_t(units[f]));
        else c.bytes.resize(size_t(units[f]));
        break;
    }
  });
  ParallelFor(pieces.size() * fields, kEncodeThreads, [&](size_t k) {
    const size_t i = k / fields, f = k % fields;
    if (same[f] >= 0) return;
    const PieceBody& p = *pieces[i];
    Reader column(p.p + p.spans[f].first, p.spans[f].second);
    readColumn(column, t.cols[f], p.rows, t.defs[f].name, true, firstRow[i], firstUnit[i][f]);
  });
  for (size_t f = 0; f < fields; ++f)
    if (same[f] >= 0) t.cols[f] = t.cols[size_t(same[f])];
  return t;
}

}  // namespace data

namespace {

// The packet (a single one, uncompressed) with its body compressed when
// that pays; `more` marks it as followed by another piece.
QByteArray compressOne(const char* packet, size_t size, bool more) {
  const char* body = packet + kHeaderSize;
  const uLong bodyLen = uLong(size - kHeaderSize);
  QByteArray out;
  uLongf cap = compressBound(bodyLen);
  if (bodyLen > uLong(kCompressAbove)) {
    out.resize(qsizetype(kHeaderSize + cap));
    if (compress2(reinterpret_cast<Bytef*>(out.data() + kHeaderSize), &cap, reinterpret_cast<const Bytef*>(body), bodyLen,
                  Z_BEST_SPEED) != Z_OK || cap >= bodyLen)
      out.clear();
  }
  if (out.isEmpty()) {
    out = QByteArray(packet, qsizetype(size));
    out[6] = char(more ? kFlagMore : 0);
    return out;
  }
  out.resize(qsizetype(kHeaderSize + cap));
  std::memcpy(out.data(), packet, 8);
  out[6] = char(kFlagCompressed | (more ? kFlagMore : 0));
  const uint32_t len = uint32_t(bodyLen);
  // zlib's own check covers the body; a piece followed by another gives
  // the length of its compressed payload there instead
  const uint32_t check = more ? uint32_t(cap) : 0;
  std::memcpy(out.data() + 8, &len, 4);
  std::memcpy(out.data() + 12, &check, 4);
  return out;
}

}  // namespace

QByteArray compressPacket(const QByteArray& packet) {
  if (!isDataPacket(packet) || (packet[6] & kFlagCompressed)) return packet;
  if (!(packet[6] & kFlagMore)) {
    if (packet.size() - qsizetype(kHeaderSize) <= kCompressAbove) return packet;
    QByteArray out = compressOne(packet.constData(), size_t(packet.size()), false);
    return out.size() < packet.size() ? out : packet;
  }
  // pieces: each on its own (a malformed chain goes as it is, for the
  // reader to refuse)
  std::vector<data::PieceAt> pieces;
  try {
    pieces = data::piecesOf(packet);
  } catch (const Error&) {
    return packet;
  }
  std::vector<std::pair<size_t, size_t>> spans;  // (begin, size)
  for (const data::PieceAt& at : pieces) {
    if (at.flags & kFlagCompressed) return packet;
    spans.emplace_back(size_t(at.payload - packet.constData()) - kHeaderSize, kHeaderSize + at.payloadLen);
  }
  std::vector<QByteArray> parts(spans.size());
  ParallelFor(spans.size(), kEncodeThreads, [&](size_t i) {
    parts[i] = compressOne(packet.constData() + spans[i].first, spans[i].second, i + 1 < spans.size());
  });
  qsizetype total = 0;
  for (const QByteArray& p : parts) total += p.size();
  if (total >= packet.size()) return packet;
  QByteArray out;
  out.reserve(total);
  for (QByteArray& p : parts) {
    out.append(p);
    p = QByteArray();
  }
  return out;
}

QByteArray encodeValues(const std::vector<Value>& values) {
  Writer w(64);
  w.raw(kValuesMagic, 4);
  w.put<uint16_t>(kPacketVersion);
  w.put<uint32_t>(uint32_t(values.size()));
  for (const Value& v : values) putValue(w, v);
  return w.bytes();
}

std::vector<Value> decodeValues(const QByteArray& bytes) {
  Reader rd(bytes.constData(), size_t(bytes.size()));
  const uint8_t* magic = rd.take(4);
  if (std::memcmp(magic, kValuesMagic, 4) != 0) bad(QStringLiteral("参数列表的标识不符"));
  uint16_t ver = rd.get<uint16_t>();
  if (ver != kPacketVersion) bad(QStringLiteral("参数列表的版本 %1 不受支持").arg(ver));
  uint32_t n = rd.get<uint32_t>();
  if (n > rd.left()) bad(QStringLiteral("参数个数 %1 超出数据").arg(n));
  std::vector<Value> out;
  out.reserve(n);
  for (uint32_t i = 0; i < n; ++i) out.push_back(getValue(rd));
  if (rd.left() != 0) bad(QStringLiteral("参数列表末尾有多余的数据"));
  return out;
}

}  // namespace tovrin
