#include <gtest/gtest.h>

#include "common/CommonTest.h"

#include <cmath>
#include <limits>

#include "common/Numbers.h"

using namespace tovrin;

namespace {
// Restores the decimal settings after a test changes them.
struct DecimalsGuard {
  DecimalSettings saved = Decimals();
  ~DecimalsGuard() { Decimals() = saved; }
};
}  // namespace

TEST(Numbers, RoundToHalfAwayFromZeroOnTheShownDecimal) {
  struct Case {
    double in;
    int places;
    double out;
  } cases[] = {
      {2.675, 2, 2.68},   {1.005, 2, 1.01},     {-2.675, 2, -2.68}, {-1.005, 2, -1.01},
      {0.125, 2, 0.13},   {0.124999, 2, 0.12},  {2.5, 0, 3},        {-2.5, 0, -3},
      {0.5, 0, 1},        {0.49, 0, 0},         {9.995, 2, 10},     {-9.995, 2, -10},
      {99999.99995, 4, 100000}, {1.23456785, 7, 1.2345679}, {0.0000005, 6, 0.000001},
      {123456789012.345, 2, 123456789012.35}, {1e-20, 2, 0}, {5e20, 2, 5e20}, {0, 2, 0},
      {1.5, 10, 1.5},     {0.1 + 0.2, 2, 0.3},  {1.15 * 3, 2, 3.45}, {0.285 * 100 / 100, 2, 0.29}, {1234567890123456.5, 0, 1234567890123457},  {1234.5, -1, 1235},  // places clamped to 0
  };
  for (const auto& c : cases) EXPECT_EQ(RoundTo(c.in, c.places), c.out) << c.in << " @" << c.places;
  EXPECT_FALSE(std::signbit(RoundTo(-0.001, 2)));  // no negative zero
  EXPECT_TRUE(std::isnan(RoundTo(std::numeric_limits<double>::quiet_NaN(), 2)));
}

TEST(Numbers, RoundKindsFollowTheDecimalSettings) {
  DecimalsGuard guard;
  EXPECT_EQ(RoundMoney(2.675), 2.68);
  EXPECT_EQ(RoundQty(1.23455), 1.2346);
  EXPECT_EQ(RoundPrice(1.2345675), 1.234568);
  EXPECT_EQ(RoundDiscount(0.855), 0.86);
  EXPECT_EQ(RoundTax(-0.125), -0.13);
  EXPECT_EQ(MoneyMask(), "0.00");
  EXPECT_EQ(QtyMask(), "0.0000");
  EXPECT_EQ(PriceMask(), "0.000000");

  Decimals().TotalDot = 0;
  Decimals().QtyDot = 1;
  EXPECT_EQ(MoneyMask(), "0");
  EXPECT_EQ(RoundMoney(2.5), 3);
  EXPECT_EQ(RoundQty(2.25), 2.3);
  Decimals().TotalDot = 99;  // nonsense from the server is clamped
  EXPECT_EQ(MoneyMask(), "0.0000000000");
}

TEST(Numbers, FormatFloatMasks) {
  struct Case {
    const char* mask;
    double in;
    const char* out;
  } cases[] = {
      {"0.00", 2.675, "2.68"},
      {"0.00", -2.675, "-2.68"},
      {"0.00", -0.001, "0.00"},  // no "-0.00"
      {"0.00", 1e20, "100000000000000000000.00"},
      {"0.00", 1.15 * 3, "3.45"},
      {"#,##0.00", 1234567.891, "1,234,567.89"},
      {"#,##0.00", -1234.5, "-1,234.50"},
      {"#,##0.00", 999.995, "1,000.00"},
      {"#,##0.00", 0.5, "0.50"},
      {"0.####", 1.5, "1.5"},
      {"0.####", 2, "2"},
      {"0.####", 0.123456, "0.1235"},
      {"0.00##", 1.1, "1.10"},
      {"0.00##", 1.12345, "1.1235"},
      {"#.##", 0.5, ".5"},
      {"0", 2.5, "3"},
      {"00000", 42, "00042"},
      {"0.00元", 3, "3.00元"},
      {"'￥'#,##0.00", 1234, "￥1,234.00"},
      {"0.00;(0.00)", -5, "(5.00)"},
      {"0.00;;'零'", 0, "零"},
      {"0.00;;'零'", 0.001, "零"},
      {"0.00;;'零'", 1, "1.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.mask, c.in), c.out) << c.mask << " " << c.in;
}

TEST(Numbers, NumberTextAndParsing) {
  struct Text {
    double in;
    const char* out;
  } texts[] = {{0, "0"}, {-0.0, "0"}, {0.1 + 0.2, "0.3"}, {12.5, "12.5"}, {-1234567.25, "-1234567.25"},
               {1e-7, "0.0000001"}, {123456789012345.0, "123456789012345"}, {2.68, "2.68"}};
  for (const auto& t : texts) EXPECT_EQ(FloatToStr(t.in), t.out) << t.in;

  struct Parse {
    const char* in;
    double out;
  } parses[] = {{"12.5", 12.5}, {" -3 ", -3}, {"+.5", 0.5}, {"1e3", 1000}, {"5.", 5},  {"", -1},
                {"12,5", -1},   {"abc", -1},  {"1.2.3", -1}, {"nan", -1}, {"inf", -1}, {"--1", -1},
                {"1 2", -1},    {"１２", -1}};
  for (const auto& p : parses) EXPECT_EQ(StrToFloatDef(QString::fromUtf8(p.in), -1), p.out) << p.in;

  EXPECT_EQ(StrToIntDef("42", 0), 42);
  EXPECT_EQ(StrToIntDef(" -7 ", 0), -7);
  EXPECT_EQ(StrToIntDef("$1F", 0), 31);
  EXPECT_EQ(StrToIntDef("0x1f", 0), 31);
  EXPECT_EQ(StrToIntDef("1.5", 9), 9);
  EXPECT_EQ(StrToIntDef("", 9), 9);
  EXPECT_EQ(StrToIntDef("99999999999999999999", 9), 9);
}
