#pragma once
// One column of an unbound grid's cells (internal to src/platform/grid):
// per cell the kind of its value and an 8-byte payload (integers, booleans,
// money in ten-thousandths, doubles, dates as local calendar milliseconds),
// texts in one UTF-16 buffer addressed by offset and length, and the rare
// byte values beside. No value object is kept per cell, and a date cell is
// shown without building a date-time (so without asking the time zone).
#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

#include "platform/data/Value.h"

namespace tovrin::grid {

// The text of a date cell held as local calendar milliseconds: "yyyy-MM-dd",
// with " hh:mm:ss" unless dateOnly or at midnight. Made from the day and the
// milliseconds themselves, never through a date-time (no time-zone rule).
QString CalendarText(int64_t ms, bool dateOnly);

class GridCells {
 public:
  size_t size() const { return kind_.size(); }
  void resize(size_t n);  // new cells are null
  void clear();
  void reserve(size_t n);
  void insertNull(size_t at);
  void erase(size_t at);
  void move(size_t from, size_t to);  // the cell at `from` ends up at `to`

  Value value(size_t r) const;
  void set(size_t r, const Value& v);
  void append(const Value& v);
  // Appending straight from stored columns.
  void appendNull();
  void appendInt(int64_t v) { push(Value::Kind::Int, v); }
  void appendBool(bool v) { push(Value::Kind::Bool, v ? 1 : 0); }
  void appendMoney(int64_t raw) { push(Value::Kind::Money, raw); }
  void appendDouble(double d);
  void appendCalendarMs(int64_t ms) { push(Value::Kind::DateTime, ms); }
  void appendText(QStringView s);

  Value::Kind kind(size_t r) const { return Value::Kind(kind_[r]); }
  bool isNull(size_t r) const { return kind_[r] == uint8_t(Value::Kind::Null); }
  // Null, or a text of spaces only.
  bool isBlank(size_t r) const;
  // The cell as a number (numbers, money, booleans, number texts); false for
  // anything else.
  bool number(size_t r, double* out) const;
  // The text a date cell shows: "yyyy-MM-dd", with " hh:mm:ss" unless dateOnly
  // or at midnight; empty for an invalid date.
  QString dateText(size_t r, bool dateOnly) const;

 private:
  void push(Value::Kind k, int64_t payload);
  void setText(size_t r, QStringView s);
  void ensureTexts();
  void ensureOthers();
  void compact();

  std::vector<uint8_t> kind_;
  std::vector<int64_t> num_;
  // allocated with the first text
  std::vector<uint32_t> off_, len_;
  std::vector<char16_t> chars_;
  size_t garbage_ = 0;
  std::vector<Value> others_;  // bytes and packets; allocated with the first
};

}  // namespace tovrin::grid
