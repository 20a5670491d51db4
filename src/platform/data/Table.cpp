#include "platform/data/Table.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/Error.h"
#include "common/Parallel.h"

namespace tovrin::data {

bool validFieldType(int t) { return t >= int(FieldType::String) && t <= int(FieldType::Blob); }

QString fieldTypeName(FieldType t) {
  switch (t) {
    case FieldType::String: return QStringLiteral("文本");
    case FieldType::Integer: return QStringLiteral("整数");
    case FieldType::Float: return QStringLiteral("浮点数");
    case FieldType::Money: return QStringLiteral("金额");
    case FieldType::Boolean: return QStringLiteral("逻辑");
    case FieldType::Date: return QStringLiteral("日期");
    case FieldType::DateTime: return QStringLiteral("日期时间");
    case FieldType::Memo: return QStringLiteral("备注");
    case FieldType::Blob: return QStringLiteral("二进制");
  }
  return QString();
}

namespace {
constexpr int64_t kMaxJulianDay = 100000000000LL;  // keeps day * ms-per-day inside 64 bits

bool toCalendarMs(const QDateTime& t, int64_t* out) {
  if (!t.isValid()) return false;
  int64_t jd = t.date().toJulianDay();
  if (jd > kMaxJulianDay || jd < -kMaxJulianDay) return false;
  *out = jd * kMsPerDay + t.time().msecsSinceStartOfDay();
  return true;
}

int64_t floorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

[[noreturn]] void badValue(const Value& v, const FieldDef& def) {
  throw Error(QStringLiteral("“%1”不是字段 %2（%3）的有效值").arg(v.toString(), def.name, fieldTypeName(def.type)));
}

bool blankText(const Value& v) { return v.kind() == Value::Kind::Text && v.toString().trimmed().isEmpty(); }
}  // namespace

int64_t calendarMs(const QDateTime& t) {
  int64_t ms = 0;
  return toCalendarMs(t, &ms) ? ms : 0;
}

QDateTime fromCalendarMs(int64_t ms) {
  int64_t jd = ms / kMsPerDay;  // floor division without overflow at the ends of the range
  int64_t rest = ms % kMsPerDay;
  if (rest < 0) {
    rest += kMsPerDay;
    --jd;
  }
  return QDateTime(QDate::fromJulianDay(jd), QTime::fromMSecsSinceStartOfDay(int(rest)));
}

Value Column::value(uint32_t r) const {
  if (nulls[r]) return Value();
  switch (type) {
    case FieldType::Integer: return Value(ints[r]);
    case FieldType::Money: return Value(Money::fromRaw(ints[r]));
    case FieldType::Boolean: return Value(ints[r] != 0);
    case FieldType::Date:
    case FieldType::DateTime: return Value(fromCalendarMs(ints[r]));
    case FieldType::Float: return Value(dbls[r]);
    case FieldType::String:
    case FieldType::Memo: return Value(text(r).toString());
    case FieldType::Blob: return Value::bytes(blob(r));
  }
  return Value();
}

QString Column::toText(uint32_t r) const {
  if (nulls[r]) return QString();
  switch (type) {
    case FieldType::Integer: return QString::number(ints[r]);
    case FieldType::Date:  // the calendar day, without a date-time (no time-zone rule is asked)
      return QDate::fromJulianDay(floorDiv(ints[r], kMsPerDay)).toString(QStringLiteral("yyyy-MM-dd"));
    case FieldType::String:
    case FieldType::Memo: return text(r).toString();
    default: return value(r).toString();
  }
}

void Column::set(uint32_t r, const Value& v, const FieldDef& def) {
  if (v.isNull() || (store != Store::Text && store != Store::Bytes && blankText(v))) {
    nulls.edit()[r] = 1;
    if (store == Store::Ints) ints.edit()[r] = 0;
    else if (store == Store::Doubles) dbls.edit()[r] = 0;
    else if (store == Store::Text) setText(r, QStringView());
    else setBytes(r, QByteArray());
    return;
  }
  bool ok = true;
  switch (type) {
    case FieldType::Integer: {
      int64_t i = v.toInt(&ok);
      if (!ok) badValue(v, def);
      ints.edit()[r] = i;
      break;
    }
    case FieldType::Money: {
      Money m = v.toMoney(&ok);
      if (!ok) badValue(v, def);
      ints.edit()[r] = m.raw();
      break;
    }
    case FieldType::Boolean: ints.edit()[r] = v.toBool() ? 1 : 0; break;
    case FieldType::Date:
    case FieldType::DateTime: {
      int64_t ms = 0;
      if (!toCalendarMs(v.toDateTime(), &ms)) badValue(v, def);
      if (type == FieldType::Date) ms = floorDiv(ms, kMsPerDay) * kMsPerDay;
      ints.edit()[r] = ms;
      break;
    }
    case FieldType::Float: {
      double d = v.toDouble(&ok);
      if (!ok) badValue(v, def);
      dbls.edit()[r] = d;
      break;
    }
    case FieldType::String:
    case FieldType::Memo: {
      QString s = v.toString();
      QStringView sv(s);
      if (def.size > 0 && type == FieldType::String && sv.size() > def.size) sv = sv.first(def.size);
      setText(r, sv);
      break;
    }
    case FieldType::Blob: setBytes(r, v.toBytes()); break;
  }
  nulls.edit()[r] = 0;
}

Value Column::convert(const Value& v, const FieldDef& def) {
  const Store st = storeOf(def.type);
  if (v.isNull() || (st != Store::Text && st != Store::Bytes && blankText(v))) return Value();
  bool ok = true;
  switch (def.type) {
    case FieldType::Integer: {
      if (v.kind() == Value::Kind::Int) return v;
      int64_t i = v.toInt(&ok);
      if (!ok) badValue(v, def);
      return Value(i);
    }
    case FieldType::Money: {
      if (v.kind() == Value::Kind::Money) return v;
      Money m = v.toMoney(&ok);
      if (!ok) badValue(v, def);
      return Value(m);
    }
    case FieldType::Boolean: return Value(v.toBool());
    case FieldType::Date:
    case FieldType::DateTime: {
      int64_t ms = 0;
      if (!toCalendarMs(v.toDateTime(), &ms)) badValue(v, def);
      if (def.type == FieldType::Date) ms = floorDiv(ms, kMsPerDay) * kMsPerDay;
      return Value(fromCalendarMs(ms));
    }
    case FieldType::Float: {
      if (v.kind() == Value::Kind::Double) return v;
      double d = v.toDouble(&ok);
      if (!ok) badValue(v, def);
      return Value(d);
    }
    case FieldType::String:
    case FieldType::Memo: {
      QString s = v.toString();
      if (def.size > 0 && def.type == FieldType::String && s.size() > def.size) s.truncate(def.size);
      return Value(s);
    }
    case FieldType::Blob: return Value::bytes(v.toBytes());
  }
  return Value();
}

void Column::setText(uint32_t r, QStringView s) {
  uint32_t n = uint32_t(s.size());
  if (n <= len[r]) {
    if (n) std::memcpy(chars.mutableData() + off[r], s.utf16(), n * sizeof(char16_t));
    garbage += len[r] - n;
    len.edit()[r] = n;
  } else {
    if (chars.size() + n > 0xFFFFFFF0u) {
      compact();
      if (chars.size() + n > 0xFFFFFFF0u) throw Error(QStringLiteral("数据集的文本超出容量"));
    }
    garbage += len[r];
    off.edit()[r] = uint32_t(chars.size());
    len.edit()[r] = n;
    chars.insert(chars.end(), s.utf16(), s.utf16() + n);
  }
  if (garbage > (1u << 20) && garbage * 2 > chars.size()) compact();
}

void Column::setBytes(uint32_t r, const QByteArray& b) {
  uint32_t n = uint32_t(b.size());
  if (n <= len[r]) {
    if (n) std::memcpy(bytes.mutableData() + off[r], b.constData(), n);
    garbage += len[r] - n;
    len.edit()[r] = n;
  } else {
    if (bytes.size() + n > 0xFFFFFFF0u) {
      compact();
      if (bytes.size() + n > 0xFFFFFFF0u) throw Error(QStringLiteral("数据集的二进制内容超出容量"));
    }
    garbage += len[r];
    off.edit()[r] = uint32_t(bytes.size());
    len.edit()[r] = n;
    bytes.insert(bytes.end(), b.constData(), b.constData() + n);
  }
  if (garbage > (1u << 20) && garbage * 2 > bytes.size()) compact();
}

void Column::compact() {
  if (store == Store::Text) {
    std::vector<char16_t> fresh;
    fresh.reserve(chars.size() - garbage);
    uint32_t* offs = off.mutableData();
    for (size_t r = 0; r < off.size(); ++r) {
      uint32_t o = uint32_t(fresh.size());
      fresh.insert(fresh.end(), chars.begin() + offs[r], chars.begin() + offs[r] + len[r]);
      offs[r] = o;
    }
    chars = std::move(fresh);
  } else if (store == Store::Bytes) {
    std::vector<char> fresh;
    fresh.reserve(bytes.size() - garbage);
    uint32_t* offs = off.mutableData();
    for (size_t r = 0; r < off.size(); ++r) {
      uint32_t o = uint32_t(fresh.size());
      fresh.insert(fresh.end(), bytes.begin() + offs[r], bytes.begin() + offs[r] + len[r]);
      offs[r] = o;
    }
    bytes = std::move(fresh);
  }
  garbage = 0;
}

void Column::appendNull() {
  nulls.push_back(1);
  switch (store) {
    case Store::Ints: ints.push_back(0); break;
    case Store::Doubles: dbls.push_back(0); break;
    default:
      off.push_back(0);
      len.push_back(0);
  }
}

size_t utf8ToUtf16(const char* utf8, size_t n, char16_t* out) {
  char16_t* o = out;
  const auto* p = reinterpret_cast<const uint8_t*>(utf8);
  const uint8_t* end = p + n;
  auto cont = [&](int k) {  // k continuation bytes follow p
    if (end - p <= k) return false;
    for (int i = 1; i <= k; ++i)
      if ((p[i] & 0xC0) != 0x80) return false;
    return true;
  };
  while (p < end) {
    // runs of ASCII eight bytes at a time
    while (end - p >= 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      if (w & 0x8080808080808080ull) break;
      for (int i = 0; i < 8; ++i) o[i] = p[i];
      o += 8;
      p += 8;
    }
    if (p == end) break;
    const uint8_t b = *p;
    if (b < 0x80) {
      *o++ = b;
      ++p;
    } else if (b >= 0xC2 && b < 0xE0 && cont(1)) {
      *o++ = char16_t(((b & 0x1F) << 6) | (p[1] & 0x3F));
      p += 2;
    } else if (b >= 0xE0 && b < 0xF0 && cont(2)) {
      const char16_t u = char16_t(((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
      *o++ = (u < 0x800 || (u >= 0xD800 && u < 0xE000)) ? char16_t(0xFFFD) : u;
      p += 3;
    } else if (b >= 0xF0 && b < 0xF5 && cont(3)) {
      const uint32_t u = (uint32_t(b & 0x07) << 18) | (uint32_t(p[1] & 0x3F) << 12) | (uint32_t(p[2] & 0x3F) << 6) |
                         (p[3] & 0x3F);
      if (u < 0x10000 || u > 0x10FFFF) {
        *o++ = 0xFFFD;
      } else {
        *o++ = char16_t(0xD800 + ((u - 0x10000) >> 10));
        *o++ = char16_t(0xDC00 + ((u - 0x10000) & 0x3FF));
      }
      p += 4;
    } else {
      *o++ = 0xFFFD;  // a malformed byte stands for itself
      ++p;
    }
  }
  return size_t(o - out);
}

void Column::appendUtf8(const char* utf8, size_t n, uint32_t maxUnits) {
  const size_t at = chars.size();
  if (at + n > 0xFFFFFFF0u) throw Error(QStringLiteral("数据集的文本超出容量"));
  // UTF-16 never takes more units than UTF-8 takes bytes
  chars.resize(at + n);
  size_t units = utf8ToUtf16(utf8, n, chars.mutableData() + at);
  if (maxUnits && units > maxUnits) units = maxUnits;
  chars.resize(at + units);
  nulls.push_back(0);
  off.push_back(uint32_t(at));
  len.push_back(uint32_t(units));
}

void Column::appendBytes(const char* p, size_t n) {
  const size_t at = bytes.size();
  if (at + n > 0xFFFFFFF0u) throw Error(QStringLiteral("数据集的二进制内容超出容量"));
  bytes.insert(bytes.end(), p, p + n);
  nulls.push_back(0);
  off.push_back(uint32_t(at));
  len.push_back(uint32_t(n));
}

namespace {

// v as a whole number of ten-thousandths, when it is a four-decimal amount
// up to the noise of binary arithmetic.
bool exactAmount(double v, int64_t* raw) {
  const double scaled = v * 10000.0;
  if (!(std::fabs(scaled) < 9e18)) return false;
  const double whole = std::nearbyint(scaled);
  // sums and differences of amounts carry binary noise far below this
  if (std::fabs(scaled - whole) > std::max(1.0, std::fabs(scaled)) * 4e-12) return false;
  *raw = int64_t(whole);
  return true;
}

// Whether every value of c, a Float column, is such an amount (*any: set
// when c holds one).
bool allExact(const Column& c, bool* any) {
  int64_t raw = 0;
  for (size_t r = 0; r < c.dbls.size(); ++r) {
    if (c.nulls[r]) continue;
    *any = true;
    if (!exactAmount(c.dbls[r], &raw)) return false;
  }
  return true;
}

// c, a Float column, as the Money column of the amounts in raw.
void takeMoney(Column& c, std::vector<int64_t>&& raw) {
  c.type = FieldType::Money;
  c.store = Store::Ints;
  c.ints = std::move(raw);
  c.dbls.clear();
  c.dbls.shrink_to_fit();
}

}  // namespace

bool Column::becomeMoneyIfExact() {
  if (type != FieldType::Float) return false;
  std::vector<int64_t> raw(dbls.size(), 0);
  bool any = false;
  for (size_t r = 0; r < dbls.size(); ++r) {
    if (nulls[r]) continue;
    any = true;
    if (!exactAmount(dbls[r], &raw[r])) return false;
  }
  if (!any) return false;  // nothing tells an amount
  takeMoney(*this, std::move(raw));
  return true;
}

bool becomeMoneyIfExact(const std::vector<Column*>& pieces) {
  bool any = false;
  for (const Column* c : pieces)
    if (c->type != FieldType::Float || !allExact(*c, &any)) return false;
  if (!any) return false;  // nothing tells an amount
  for (Column* c : pieces) {
    std::vector<int64_t> raw(c->dbls.size(), 0);
    for (size_t r = 0; r < c->dbls.size(); ++r)
      if (!c->nulls[r]) exactAmount(c->dbls[r], &raw[r]);
    takeMoney(*c, std::move(raw));
  }
  return true;
}

void Column::append(const Column& other) {
  nulls.insert(nulls.end(), other.nulls.begin(), other.nulls.end());
  switch (store) {
    case Store::Ints: ints.insert(ints.end(), other.ints.begin(), other.ints.end()); break;
    case Store::Doubles: dbls.insert(dbls.end(), other.dbls.begin(), other.dbls.end()); break;
    case Store::Text:
    case Store::Bytes: {
      const size_t base = store == Store::Text ? chars.size() : bytes.size();
      if (base + other.chars.size() + other.bytes.size() > 0xFFFFFFF0u) throw Error(QStringLiteral("数据集的文本超出容量"));
      for (uint32_t o : other.off) off.push_back(uint32_t(base + o));
      len.insert(len.end(), other.len.begin(), other.len.end());
      chars.insert(chars.end(), other.chars.begin(), other.chars.end());
      bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
      garbage += other.garbage;
      break;
    }
  }
}

Column Column::gathered(const std::vector<const Column*>& from, std::span<const std::pair<uint32_t, uint32_t>> rows) {
  Column c(from.empty() ? FieldType::String : from[0]->type);
  if (from.empty()) return c;
  c.store = from[0]->store;
  auto pick = [&]<class T>(SharedVector<T> Column::*member) {
    std::vector<T> v(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) v[i] = (from[rows[i].first]->*member)[rows[i].second];
    c.*member = std::move(v);
  };
  pick(&Column::nulls);
  switch (c.store) {
    case Store::Ints: pick(&Column::ints); break;
    case Store::Doubles: pick(&Column::dbls); break;
    case Store::Text:
    case Store::Bytes: {
      // the texts back to back, nothing unreferenced kept
      std::vector<uint32_t> o(rows.size()), l(rows.size());
      size_t total = 0;
      for (const auto& [t, r] : rows) total += from[t]->len[r];
      if (total > 0xFFFFFFF0u) throw Error(QStringLiteral("数据集的文本超出容量"));
      auto copy = [&]<class T>(SharedVector<T> Column::*member) {
        std::vector<T> v;
        v.reserve(total);
        for (size_t i = 0; i < rows.size(); ++i) {
          const Column& f = *from[rows[i].first];
          const uint32_t r = rows[i].second;
          o[i] = uint32_t(v.size());
          l[i] = f.len[r];
          v.insert(v.end(), (f.*member).data() + f.off[r], (f.*member).data() + f.off[r] + f.len[r]);
        }
        c.*member = std::move(v);
      };
      if (c.store == Store::Text) copy(&Column::chars);
      else copy(&Column::bytes);
      c.off = std::move(o);
      c.len = std::move(l);
      break;
    }
  }
  return c;
}

namespace {

template <class T>
bool sameBytes(const SharedVector<T>& a, const SharedVector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

bool Column::sameValues(const Column& o) const {
  if (type != o.type || store != o.store || size() != o.size() || garbage != 0 || o.garbage != 0) return false;
  // the values first: columns that differ mostly differ early there
  switch (store) {
    case Store::Ints:
      if (!sameBytes(ints, o.ints)) return false;
      break;
    case Store::Doubles:
      if (!sameBytes(dbls, o.dbls)) return false;
      break;
    case Store::Text:
      if (chars.size() != o.chars.size() || !sameBytes(len, o.len) || !sameBytes(chars, o.chars) || !sameBytes(off, o.off))
        return false;
      break;
    case Store::Bytes:
      if (bytes.size() != o.bytes.size() || !sameBytes(len, o.len) || !sameBytes(bytes, o.bytes) || !sameBytes(off, o.off))
        return false;
      break;
  }
  return sameBytes(nulls, o.nulls);
}

void shareSameColumns(const std::vector<Column*>& cols) {
  // (an equal column is looked for among the first of their values only:
  // a copy equals its first too)
  std::vector<Column*> firsts;
  for (Column* c : cols) {
    bool copied = false;
    for (Column* f : firsts)
      if (f->sameValues(*c)) {
        *c = *f;
        copied = true;
        break;
      }
    if (!copied) firsts.push_back(c);
  }
}

void Column::insertNull(uint32_t at) {
  nulls.insert(nulls.begin() + at, 1);
  switch (store) {
    case Store::Ints: ints.insert(ints.begin() + at, 0); break;
    case Store::Doubles: dbls.insert(dbls.begin() + at, 0); break;
    default:
      off.insert(off.begin() + at, 0);
      len.insert(len.begin() + at, 0);
  }
}

void Column::erase(uint32_t at) {
  nulls.erase(nulls.begin() + at);
  switch (store) {
    case Store::Ints: ints.erase(ints.begin() + at); break;
    case Store::Doubles: dbls.erase(dbls.begin() + at); break;
    default:
      garbage += len[at];
      off.erase(off.begin() + at);
      len.erase(len.begin() + at);
  }
}

void Column::clear() { *this = Column(type); }

void Column::reserve(size_t n) {
  nulls.reserve(n);
  switch (store) {
    case Store::Ints: ints.reserve(n); break;
    case Store::Doubles: dbls.reserve(n); break;
    default:
      off.reserve(n);
      len.reserve(n);
  }
}

size_t Column::memoryBytes() const {
  return sizeof(Column) + nulls.bytesShare() + ints.bytesShare() + dbls.bytesShare() + off.bytesShare() + len.bytesShare() +
         chars.bytesShare() + bytes.bytesShare();
}

void Table::resetColumns() {
  cols.clear();
  cols.reserve(defs.size());
  for (const FieldDef& d : defs) cols.emplace_back(d.type);
  rows = 0;
}

void Table::appendRecord() {
  for (Column& c : cols) c.appendNull();
  ++rows;
}

std::vector<Table> Rearranged(std::vector<Table>&& from, const std::vector<std::pair<uint32_t, uint32_t>>& order,
                              const std::vector<size_t>& sizes, size_t threads) {
  std::vector<Table> out(sizes.size());
  if (from.empty()) return out;
  const size_t columns = from[0].cols.size();
  // the columns holding an earlier one's buffers in every table, found
  // before any is taken
  auto sameStorage = [](const Column& a, const Column& b) {
    if (a.store != b.store || !a.nulls.sameBuffer(b.nulls)) return false;
    switch (a.store) {
      case Store::Ints: return a.ints.sameBuffer(b.ints);
      case Store::Doubles: return a.dbls.sameBuffer(b.dbls);
      case Store::Text: return a.chars.sameBuffer(b.chars) && a.off.sameBuffer(b.off) && a.len.sameBuffer(b.len);
      case Store::Bytes: return a.bytes.sameBuffer(b.bytes) && a.off.sameBuffer(b.off) && a.len.sameBuffer(b.len);
    }
    return false;
  };
  std::vector<size_t> copyOf(columns);
  for (size_t j = 0; j < columns; ++j) {
    copyOf[j] = j;
    for (size_t k = 0; k < j && copyOf[j] == j; ++k)
      if (copyOf[k] == k && std::all_of(from.begin(), from.end(), [&](const Table& t) { return sameStorage(t.cols[k], t.cols[j]); }))
        copyOf[j] = k;
  }
  std::vector<size_t> first(sizes.size() + 1, 0);
  for (size_t p = 0; p < sizes.size(); ++p) first[p + 1] = first[p] + sizes[p];
  if (first.back() != order.size()) throw Error(QStringLiteral("数据集的记录数不符"));
  for (size_t p = 0; p < sizes.size(); ++p) {
    out[p].defs = from[0].defs;
    out[p].cols.resize(columns);
    out[p].rows = uint32_t(sizes[p]);
  }
  for (size_t j = 0; j < columns; ++j) {
    if (copyOf[j] != j) {
      for (Table& t : out) t.cols[j] = t.cols[copyOf[j]];
    } else {
      std::vector<const Column*> sources;
      for (const Table& t : from) sources.push_back(&t.cols[j]);
      ParallelFor(sizes.size(), threads, [&](size_t p) {
        out[p].cols[j] = Column::gathered(sources, std::span(order).subspan(first[p], sizes[p]));
      });
    }
    // (a column is freed once its last copy is taken)
    for (Table& t : from) t.cols[j] = Column();
  }
  from.clear();
  return out;
}

}  // namespace tovrin::data
