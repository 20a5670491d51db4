#pragma once
// Dataset filter expressions:
//   goodsid = 12 and stockid = 3
//   pz_caption = ''            (a null text counts as empty text here)
//   not (qty <= 0 or price is null)
//   code like 'A%'             (% any run, _ one character, ignoring case)
//   type in (1, 2, 5)          [名称] <> '现金'
// Comparisons: = <> != < > <= >=; and, or, not, parentheses; texts in '…'
// ('' for a quote) or "…"; numbers (123, -4.5, 1e3); null, true, false;
// field names as identifiers or in [brackets]. A bare boolean field is a
// condition of its own. Keywords ignore case.
//
// Semantics: a comparison with a null number, date or boolean is false (and
// `not` of it true); texts compare in the dataset's text order (TextOrder.h),
// case-sensitively; a text compared with a number or date field is read as a
// number or date first. A bad expression raises Error naming the 1-based
// character position; parsing never fails in another way.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>

#include "platform/data/DataSet.h"

namespace tovrin::data {

// What a filter reads of a record (implemented by the dataset).
class RowSource {
 public:
  virtual int fieldIndex(const QString& name) const = 0;  // -1 when absent
  virtual FieldType fieldType(int field) const = 0;
  virtual bool isNull(uint32_t row, int field) const = 0;
  // Integer, Boolean, Money (ten-thousandths), Date and DateTime (calendar ms)
  virtual int64_t intAt(uint32_t row, int field) const = 0;
  virtual double doubleAt(uint32_t row, int field) const = 0;  // Float
  virtual QStringView textAt(uint32_t row, int field) const = 0;  // String, Memo
  virtual QString displayText(uint32_t row, int field) const = 0;  // any type as text

 protected:
  ~RowSource() = default;
};

struct FilterNode;

class Filter {
 public:
  // Parses only (no field lookup); raises Error naming the position.
  static void check(const QString& text);
  // Parses and binds to the source's fields; raises Error for bad syntax or
  // an unknown field (also naming the position).
  Filter(const QString& text, const RowSource& source);
  ~Filter();
  Filter(const Filter&) = delete;
  Filter& operator=(const Filter&) = delete;

  bool matches(const RowSource& source, uint32_t row) const;

 private:
  std::unique_ptr<FilterNode> root_;
};

}  // namespace tovrin::data
