#include <gtest/gtest.h>

#include "common/CommonTest.h"

#include "common/Error.h"
#include "common/SqlText.h"

using namespace tovrin;

TEST(SqlText, QuotedStr) {
  struct Case {
    QString in, out;
  } cases[] = {
      {"", "''"},
      {"abc", "'abc'"},
      {"O'Brien", "'O''Brien'"},
      {"''", "''''''"},
      {"a\\b", "'a\\b'"},            // backslash is an ordinary character
      {"\\'", "'\\'''"},             // and cannot escape the quote after it
      {"x'; drop table t --", "'x''; drop table t --'"},
      {"中文", "'中文'"},
      {QString("a") + QChar(0) + "b", "'ab'"},
  };
  for (const auto& c : cases) EXPECT_EQ(QuotedStr(c.in), c.out) << c.in.toStdString();
}

TEST(SqlText, NumbersInCLocaleWithoutExponent) {
  struct Case {
    double in;
    const char* out;
  } cases[] = {{0, "0"}, {-0.0, "0"}, {12.5, "12.5"}, {-3, "-3"}, {0.1, "0.1"}, {1234567.89, "1234567.89"},
               {1e20, "100000000000000000000"}, {0.000001, "0.000001"}, {2.675, "2.675"}};
  for (const auto& c : cases) EXPECT_EQ(SqlNum(c.in), c.out) << c.in;
  EXPECT_EQ(SqlNum(qint64(-9007199254740993)), "-9007199254740993");
  EXPECT_EQ(SqlNum(42), "42");
  EXPECT_EQ(SqlNum(42u), "42");
  EXPECT_THROW(SqlNum(std::numeric_limits<double>::quiet_NaN()), Error);
  EXPECT_THROW(SqlNum(std::numeric_limits<double>::infinity()), Error);
}
