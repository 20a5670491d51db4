// Column caption tags: every tag form the pages and document forms write.
#include <gtest/gtest.h>

#include "platform/grid/CaptionTags.h"

namespace tovrin {
namespace {

using K = NumberKind;
using S = FooterKind;

struct TagCase {
  const char* tag;
  NumberKind kind;
  FooterKind footer;
  const char* flags;  // C check box, B button, D date, F hidden at start, $ cost
};

TEST(CaptionTags, EveryTagFormOfThePages) {
  const TagCase cases[] = {
      {"[]", K::None, S::None, ""},
      {"[%CNT%]", K::None, S::Count, ""},
      {"[%Cost%]", K::None, S::None, "$"},
      {"[%D%F%]", K::Discount, S::None, "F"},
      {"[%D%]", K::Discount, S::None, ""},
      {"[%DATA%F%]", K::None, S::None, "DF"},
      {"[%F%Cost%]", K::None, S::None, "F$"},
      {"[%F%D%]", K::Discount, S::None, "F"},
      {"[%F%DATA%]", K::None, S::None, "DF"},
      {"[%F%M%Cost%]", K::Money, S::None, "F$"},
      {"[%F%NUM%P%Cost%]", K::Price, S::None, "F$"},
      {"[%F%NUM%SUM%M%Cost%]", K::Money, S::Sum, "F$"},
      {"[%F%NUM%SUM%Q%]", K::Quantity, S::Sum, "F"},
      {"[%F%NUM%T%]", K::Tax, S::None, "F"},
      {"[%F%P%Cost%]", K::Price, S::None, "F$"},
      {"[%F%P%]", K::Price, S::None, "F"},
      {"[%F%SEL%]", K::None, S::None, "F"},
      {"[%F%SUM%M%Cost%]", K::Money, S::Sum, "F$"},
      {"[%F%SUM%M%]", K::Money, S::Sum, "F"},
      {"[%F%SUM%Q%]", K::Quantity, S::Sum, "F"},
      {"[%F%]", K::None, S::None, "F"},
      {"[%M%Cost%]", K::Money, S::None, "$"},
      {"[%M%F%]", K::Money, S::None, "F"},
      {"[%M%]", K::Money, S::None, ""},
      {"[%NUM%D%]", K::Discount, S::None, ""},
      {"[%NUM%M%]", K::Money, S::None, ""},
      {"[%NUM%P%Cost%F%]", K::Price, S::None, "F$"},
      {"[%NUM%P%Cost%]", K::Price, S::None, "$"},
      {"[%NUM%P%F%]", K::Price, S::None, "F"},
      {"[%NUM%P%]", K::Price, S::None, ""},
      {"[%NUM%Q%]", K::Quantity, S::None, ""},
      {"[%NUM%SUM%M%Cost%F%]", K::Money, S::Sum, "F$"},
      {"[%NUM%SUM%M%Cost%]", K::Money, S::Sum, "$"},
      {"[%NUM%SUM%M%F%]", K::Money, S::Sum, "F"},
      {"[%NUM%SUM%M%]", K::Money, S::Sum, ""},
      {"[%NUM%SUM%P%]", K::Price, S::Sum, ""},
      {"[%NUM%SUM%Q%Cost%]", K::Quantity, S::Sum, "$"},
      {"[%NUM%SUM%Q%F%]", K::Quantity, S::Sum, "F"},
      {"[%NUM%SUM%Q%]", K::Quantity, S::Sum, ""},
      {"[%NUM%T%F%]", K::Tax, S::None, "F"},
      {"[%NUM%T%]", K::Tax, S::None, ""},
      {"[%NUM%]", K::None, S::None, ""},
      {"[%P%%Cost%]", K::Price, S::None, "$"},
      {"[%P%Cost%F%]", K::Price, S::None, "F$"},
      {"[%P%Cost%]", K::Price, S::None, "$"},
      {"[%P%F%Cost%]", K::Price, S::None, "F$"},
      {"[%P%F%]", K::Price, S::None, "F"},
      {"[%P%]", K::Price, S::None, ""},
      {"[%Q%F%]", K::Quantity, S::None, "F"},
      {"[%Q%]", K::Quantity, S::None, ""},
      {"[%SEL%]", K::None, S::None, ""},
      {"[%SET%CNT%F%]", K::None, S::Count, "BF"},
      {"[%SET%CNT%]", K::None, S::Count, "B"},
      {"[%SET%F%]", K::None, S::None, "BF"},
      {"[%SET%]", K::None, S::None, "B"},
      {"[%SUM%F%M%Cost%]", K::Money, S::Sum, "F$"},
      {"[%SUM%F%M%]", K::Money, S::Sum, "F"},
      {"[%SUM%F%Q%]", K::Quantity, S::Sum, "F"},
      {"[%SUM%M%%Cost%]", K::Money, S::Sum, "$"},
      {"[%SUM%M%Cost%F%]", K::Money, S::Sum, "F$"},
      {"[%SUM%M%Cost%]", K::Money, S::Sum, "$"},
      {"[%SUM%M%F%]", K::Money, S::Sum, "F"},
      {"[%SUM%M%]", K::Money, S::Sum, ""},
      {"[%SUM%NUM%M%]", K::Money, S::Sum, ""},
      {"[%SUM%P%Cost%]", K::Price, S::Sum, "$"},
      {"[%SUM%P%]", K::Price, S::Sum, ""},
      {"[%SUM%Q%Cost%]", K::Quantity, S::Sum, "$"},
      {"[%SUM%Q%]", K::Quantity, S::Sum, ""},
      {"[%T%Cost%]", K::Tax, S::None, "$"},
      {"[%T%]", K::Tax, S::None, ""},
      {"[&CHK&]", K::None, S::None, "C"},
      {"[&CHK]", K::None, S::None, "C"},
  };
  for (const TagCase& c : cases) {
    SCOPED_TRACE(c.tag);
    const QString flags = QString::fromLatin1(c.flags);
    const CaptionTags t = ParseCaptionTags(QString::fromUtf8(c.tag) + QStringLiteral("数量"));
    EXPECT_EQ(t.caption, QStringLiteral("数量"));
    EXPECT_TRUE(t.hasPrefix);
    EXPECT_EQ(t.number, c.kind);
    EXPECT_EQ(t.footer, c.footer);
    EXPECT_EQ(t.checkBox, flags.contains('C'));
    EXPECT_EQ(t.button, flags.contains('B'));
    EXPECT_EQ(t.date, flags.contains('D'));
    EXPECT_EQ(t.hiddenAtStart, flags.contains('F'));
    EXPECT_EQ(t.cost, flags.contains('$'));
  }
}

TEST(CaptionTags, CaptionsWithoutATagPrefix) {
  CaptionTags t = ParseCaptionTags(QStringLiteral("商品全名"));
  EXPECT_FALSE(t.hasPrefix);
  EXPECT_EQ(t.caption, QStringLiteral("商品全名"));
  EXPECT_EQ(t.number, K::None);

  t = ParseCaptionTags(QStringLiteral("[%SUM%M%没有右括号"));  // unclosed: an ordinary caption
  EXPECT_FALSE(t.hasPrefix);
  EXPECT_EQ(t.footer, S::None);
  EXPECT_EQ(t.caption, QStringLiteral("[%SUM%M%没有右括号"));

  t = ParseCaptionTags(QStringLiteral("[%Cost%]毛利率%"));  // only the first bracket is the prefix
  EXPECT_EQ(t.caption, QStringLiteral("毛利率%"));
  EXPECT_TRUE(t.cost);
}

TEST(CaptionTags, LeastWidthIsTenPixelsPerGbkByte) {
  EXPECT_EQ(MinColumnWidth(QStringLiteral("数量")), 40);
  EXPECT_EQ(MinColumnWidth(QStringLiteral("Qty")), 30);
  EXPECT_EQ(MinColumnWidth(QStringLiteral("单价A")), 50);
  EXPECT_EQ(MinColumnWidth(QString()), 0);
}

}  // namespace
}  // namespace tovrin
