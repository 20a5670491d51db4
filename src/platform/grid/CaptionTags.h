#pragma once
// Column caption tags: a caption may begin with a bracketed prefix that sets
// the column's number format, footer summary, editor and start visibility,
// e.g. "[%NUM%SUM%Q%]数量", "[%NUM%P%Cost%]单价", "[&CHK&]选择",
// "[%DATA%F%]有效期至", "[]备注". The text after the bracket is the caption
// the user sees. Tokens are separated by '%' or '&':
//   R percent, M money, Q quantity, P price, D discount, T tax rate
//     (the first of them in this order sets the number kind; none = text)
//   SUM / CNT / MAX / MIN / AVG  footer summary
//   Cost   the cells are masked ("***") for operators without the cost right;
//          they stay editable, typed in a password-echo editor
//   CHK    check-box column holding "1"/"0"
//   SET    cell editor with a button
//   DATA   date editor ("yyyy-mm-dd")
//   F      a visible column starts hidden but is offered in the column dialog
//   NUM, SEL  markers without effect
#include <QString>
#include <cstdint>

namespace tovrin {

enum class NumberKind : uint8_t { None = 0, Quantity, Price, Money, Tax, Discount, Percent };
enum class FooterKind : uint8_t { None = 0, Sum, Count, Max, Min, Average };

struct CaptionTags {
  QString caption;  // visible caption
  NumberKind number = NumberKind::None;
  FooterKind footer = FooterKind::None;
  bool checkBox = false;
  bool button = false;
  bool date = false;
  bool hiddenAtStart = false;  // "F"
  bool cost = false;           // "Cost"
  bool hasPrefix = false;      // the caption carried a bracketed prefix

  bool isNumber() const { return number != NumberKind::None; }
  bool operator==(const CaptionTags&) const = default;
};

CaptionTags ParseCaptionTags(const QString& taggedCaption);

// The least width of a shown column: 10 pixels per GBK byte of its caption.
int MinColumnWidth(const QString& caption);

}  // namespace tovrin
