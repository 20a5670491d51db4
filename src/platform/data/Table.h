#pragma once
// Column storage of a dataset (internal to src/platform/data): one column per
// field, with a null mark per record. Numbers, money (ten-thousandths),
// booleans and dates live in 64-bit integers, floats in doubles, texts in one
// UTF-16 buffer per column addressed by offset and length, blobs likewise in
// a byte buffer. Dates and date-times are kept as "local calendar
// milliseconds" (Julian day * 86,400,000 + milliseconds of the day), so no
// time-zone rule changes them on the way.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/data/DataSet.h"
#include "platform/data/SharedVector.h"

namespace tovrin::data {

enum class Store : uint8_t { Ints, Doubles, Text, Bytes };

inline Store storeOf(FieldType t) {
  switch (t) {
    case FieldType::Float: return Store::Doubles;
    case FieldType::String:
    case FieldType::Memo: return Store::Text;
    case FieldType::Blob: return Store::Bytes;
    default: return Store::Ints;
  }
}

bool validFieldType(int t);
QString fieldTypeName(FieldType t);

constexpr int64_t kMsPerDay = 86400000;
int64_t calendarMs(const QDateTime& t);  // invalid -> 0
QDateTime fromCalendarMs(int64_t ms);

// Writes the UTF-8 bytes as UTF-16 (a malformed byte as U+FFFD) and gives
// the units written: never more than n.
size_t utf8ToUtf16(const char* utf8, size_t n, char16_t* out);

struct Column {
  FieldType type = FieldType::String;
  Store store = Store::Text;
  // A copy of a column shares these with it until either is written.
  SharedVector<uint8_t> nulls;  // 1 = null
  SharedVector<int64_t> ints;
  SharedVector<double> dbls;
  SharedVector<uint32_t> off, len;  // Text and Bytes
  SharedVector<char16_t> chars;
  SharedVector<char> bytes;
  uint64_t garbage = 0;  // units of chars/bytes no longer referenced

  explicit Column(FieldType t = FieldType::String) : type(t), store(storeOf(t)) {}

  size_t size() const { return nulls.size(); }
  bool isNull(uint32_t r) const { return nulls[r] != 0; }
  QStringView text(uint32_t r) const {
    return QStringView(chars.data() + off[r], qsizetype(len[r]));
  }
  QByteArray blob(uint32_t r) const { return QByteArray(bytes.data() + off[r], qsizetype(len[r])); }

  // Record r's value as a Value of the field's type (Null when null).
  Value value(uint32_t r) const;
  // The record's value as text: what Field::asString gives.
  QString toText(uint32_t r) const;

  // Stores v (converted to the field's type) in record r / a new last record.
  // Raises Error when v does not convert; size > 0 cuts texts to size.
  void set(uint32_t r, const Value& v, const FieldDef& def);
  // v as field `def` would hold it (Null, or the kind of the field's type).
  static Value convert(const Value& v, const FieldDef& def);
  void appendNull();
  // Bulk filling by readers of result sets: a new last record holding the
  // value as it is (the column's store must fit it). Texts are cut to
  // maxUnits UTF-16 units (0: no limit).
  void appendInt(int64_t v) {
    nulls.push_back(0);
    ints.push_back(v);
  }
  void appendDouble(double v) {
    nulls.push_back(0);
    dbls.push_back(v);
  }
  void appendUtf8(const char* utf8, size_t n, uint32_t maxUnits = 0);
  void appendBytes(const char* p, size_t n);
  // A Float column whose every value is a four-decimal amount (up to the
  // noise of binary arithmetic) becomes a Money column; false leaves it (as
  // it leaves a column of nulls only).
  bool becomeMoneyIfExact();
  // Appends the records of `other`, a column of the same type.
  void append(const Column& other);
  // A column of the records at `rows` ((column of `from`, record) pairs),
  // in that order; the columns are of one type.
  static Column gathered(const std::vector<const Column*>& from, std::span<const std::pair<uint32_t, uint32_t>> rows);
  // Whether o holds the same values in the same layout (same type, the
  // same buffers byte for byte, no garbage in either).
  bool sameValues(const Column& o) const;
  void insertNull(uint32_t at);
  void erase(uint32_t at);
  void clear();
  void reserve(size_t n);
  size_t memoryBytes() const;

 private:
  void setText(uint32_t r, QStringView s);
  void setBytes(uint32_t r, const QByteArray& b);
  void compact();
};

// The same decided over the pieces of one column: each becomes Money when
// every value of all of them is such an amount.
bool becomeMoneyIfExact(const std::vector<Column*>& pieces);
// Each column that holds the same values as an earlier one (sameValues)
// shares the earlier one's storage from now on.
void shareSameColumns(const std::vector<Column*>& cols);

struct Table;
// Tables of the same columns (pieces of one result) made again of the records
// at `order` ((table, record) pairs), in that order, cut into tables of
// `sizes` records each, on up to `threads` threads. The columns of `from` go
// as they are taken; columns that shared their storage in every table of
// `from` share it in the new ones.
std::vector<Table> Rearranged(std::vector<Table>&& from, const std::vector<std::pair<uint32_t, uint32_t>>& order,
                              const std::vector<size_t>& sizes, size_t threads);

// The content of a dataset: definitions, columns and the record count.
struct Table {
  std::vector<FieldDef> defs;
  std::vector<Column> cols;
  uint32_t rows = 0;

  void resetColumns();  // one empty column per definition
  void appendRecord();  // a record of nulls
};

}  // namespace tovrin::data
