#include "platform/grid/GridCells.h"

#include <QDate>
#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/data/Table.h"

namespace tovrin::grid {

namespace {
constexpr int64_t kInvalidDate = std::numeric_limits<int64_t>::min();
constexpr uint8_t kNull = uint8_t(Value::Kind::Null);

template <class T>
void moveIn(std::vector<T>& v, size_t from, size_t to) {
  if (v.empty()) return;
  if (from < to) std::rotate(v.begin() + long(from), v.begin() + long(from) + 1, v.begin() + long(to) + 1);
  else std::rotate(v.begin() + long(to), v.begin() + long(from), v.begin() + long(from) + 1);
}

void putDigits(char16_t* out, int64_t v, int n) {
  for (int i = n - 1; i >= 0; --i) {
    out[i] = char16_t(u'0' + v % 10);
    v /= 10;
  }
}
}  // namespace

void GridCells::resize(size_t n) {
  kind_.resize(n, kNull);
  num_.resize(n, 0);
  if (!off_.empty() || !len_.empty()) {
    off_.resize(n, 0);
    len_.resize(n, 0);
  }
  if (!others_.empty()) others_.resize(n);
  if (n == 0) clear();
}

void GridCells::clear() { *this = GridCells(); }

void GridCells::reserve(size_t n) {
  kind_.reserve(n);
  num_.reserve(n);
}

void GridCells::insertNull(size_t at) {
  kind_.insert(kind_.begin() + long(at), kNull);
  num_.insert(num_.begin() + long(at), 0);
  if (!off_.empty()) {
    off_.insert(off_.begin() + long(at), 0);
    len_.insert(len_.begin() + long(at), 0);
  }
  if (!others_.empty()) others_.insert(others_.begin() + long(at), Value());
}

void GridCells::erase(size_t at) {
  kind_.erase(kind_.begin() + long(at));
  num_.erase(num_.begin() + long(at));
  if (!off_.empty()) {
    garbage_ += len_[at];
    off_.erase(off_.begin() + long(at));
    len_.erase(len_.begin() + long(at));
  }
  if (!others_.empty()) others_.erase(others_.begin() + long(at));
}

void GridCells::move(size_t from, size_t to) {
  moveIn(kind_, from, to);
  moveIn(num_, from, to);
  moveIn(off_, from, to);
  moveIn(len_, from, to);
  moveIn(others_, from, to);
}

void GridCells::push(Value::Kind k, int64_t payload) {
  kind_.push_back(uint8_t(k));
  num_.push_back(payload);
  if (!off_.empty()) {
    off_.push_back(0);
    len_.push_back(0);
  }
  if (!others_.empty()) others_.emplace_back();
}

void GridCells::appendNull() { push(Value::Kind::Null, 0); }

void GridCells::appendDouble(double d) {
  int64_t bits;
  std::memcpy(&bits, &d, 8);
  push(Value::Kind::Double, bits);
}

void GridCells::appendText(QStringView s) {
  push(Value::Kind::Text, 0);
  setText(size() - 1, s);
}

void GridCells::append(const Value& v) {
  appendNull();
  set(size() - 1, v);
}

void GridCells::ensureTexts() {
  if (off_.size() == kind_.size()) return;
  off_.resize(kind_.size(), 0);
  len_.resize(kind_.size(), 0);
}

void GridCells::ensureOthers() {
  if (others_.size() != kind_.size()) others_.resize(kind_.size());
}

void GridCells::setText(size_t r, QStringView s) {
  ensureTexts();
  const uint32_t n = uint32_t(s.size());
  if (n <= len_[r]) {
    if (n) std::memcpy(chars_.data() + off_[r], s.utf16(), n * sizeof(char16_t));
    garbage_ += len_[r] - n;
  } else {
    garbage_ += len_[r];
    off_[r] = uint32_t(chars_.size());
    chars_.insert(chars_.end(), s.utf16(), s.utf16() + n);
  }
  len_[r] = n;
  if (garbage_ > (1u << 20) && garbage_ * 2 > chars_.size()) compact();
}

void GridCells::compact() {
  std::vector<char16_t> fresh;
  fresh.reserve(chars_.size() - garbage_);
  for (size_t r = 0; r < off_.size(); ++r) {
    const uint32_t at = uint32_t(fresh.size());
    fresh.insert(fresh.end(), chars_.begin() + off_[r], chars_.begin() + off_[r] + len_[r]);
    off_[r] = at;
  }
  chars_.swap(fresh);
  garbage_ = 0;
}

void GridCells::set(size_t r, const Value& v) {
  if (kind_[r] == uint8_t(Value::Kind::Text)) {  // the old text is given up
    garbage_ += len_[r];
    len_[r] = 0;
  }
  if (!others_.empty()) others_[r] = Value();
  const Value::Kind k = v.kind();
  kind_[r] = uint8_t(k);
  num_[r] = 0;
  switch (k) {
    case Value::Kind::Null: break;
    case Value::Kind::Bool: num_[r] = v.toBool() ? 1 : 0; break;
    case Value::Kind::Int: num_[r] = v.toInt(); break;
    case Value::Kind::Money: num_[r] = v.toMoney().raw(); break;
    case Value::Kind::Double: {
      const double d = v.toDouble();
      std::memcpy(&num_[r], &d, 8);
      break;
    }
    case Value::Kind::DateTime: {
      const QDateTime t = v.toDateTime();
      num_[r] = t.isValid() ? data::calendarMs(t) : kInvalidDate;
      break;
    }
    case Value::Kind::Text: {
      const QString s = v.toString();
      setText(r, s);
      break;
    }
    case Value::Kind::Bytes:
    case Value::Kind::Packet:
      ensureOthers();
      others_[r] = v;
      break;
  }
}

Value GridCells::value(size_t r) const {
  const int64_t p = num_[r];
  switch (Value::Kind(kind_[r])) {
    case Value::Kind::Null: return Value();
    case Value::Kind::Bool: return Value(p != 0);
    case Value::Kind::Int: return Value(p);
    case Value::Kind::Money: return Value(Money::fromRaw(p));
    case Value::Kind::Double: {
      double d;
      std::memcpy(&d, &p, 8);
      return Value(d);
    }
    case Value::Kind::DateTime: return p == kInvalidDate ? Value(QDateTime()) : Value(data::fromCalendarMs(p));
    case Value::Kind::Text: return Value(QStringView(chars_.data() + off_[r], qsizetype(len_[r])).toString());
    default: return others_[r];
  }
}

bool GridCells::isBlank(size_t r) const {
  switch (Value::Kind(kind_[r])) {
    case Value::Kind::Null: return true;
    case Value::Kind::Text: return QStringView(chars_.data() + off_[r], qsizetype(len_[r])).trimmed().isEmpty();
    default: return false;
  }
}

bool GridCells::number(size_t r, double* out) const {
  const int64_t p = num_[r];
  switch (Value::Kind(kind_[r])) {
    case Value::Kind::Bool:
    case Value::Kind::Int: *out = double(p); return true;
    case Value::Kind::Money: *out = Money::fromRaw(p).toDouble(); return true;
    case Value::Kind::Double: std::memcpy(out, &p, 8); return true;
    case Value::Kind::Text: {
      bool ok = false;
      *out = value(r).toDouble(&ok);
      return ok;
    }
    default: return false;
  }
}

QString GridCells::dateText(size_t r, bool dateOnly) const {
  const int64_t ms = num_[r];
  if (ms == kInvalidDate) return QString();
  return CalendarText(ms, dateOnly);
}

QString CalendarText(int64_t ms, bool dateOnly) {
  int64_t jd = ms / data::kMsPerDay, rest = ms % data::kMsPerDay;
  if (rest < 0) {
    rest += data::kMsPerDay;
    --jd;
  }
  const QDate d = QDate::fromJulianDay(jd);
  int y = 0, m = 0, day = 0;
  d.getDate(&y, &m, &day);
  if (y < 0 || y > 9999) return d.toString(QStringLiteral("yyyy-MM-dd"));
  const bool withTime = !dateOnly && rest != 0;
  QString s(withTime ? 19 : 10, Qt::Uninitialized);
  char16_t* o = reinterpret_cast<char16_t*>(s.data());
  putDigits(o, y, 4);
  o[4] = u'-';
  putDigits(o + 5, m, 2);
  o[7] = u'-';
  putDigits(o + 8, day, 2);
  if (withTime) {
    const int64_t sec = rest / 1000;
    o[10] = u' ';
    putDigits(o + 11, sec / 3600, 2);
    o[13] = u':';
    putDigits(o + 14, sec / 60 % 60, 2);
    o[16] = u':';
    putDigits(o + 17, sec % 60, 2);
  }
  return s;
}

}  // namespace tovrin::grid
