// Money arithmetic and text, and the conversions of Value.
#include <gtest/gtest.h>

#include "common/Money.h"
#include "platform/data/Value.h"

using namespace tovrin;

TEST(Money, RoundsHalfAwayFromZeroOnTheDecimalValue) {
  struct Case {
    double in;
    int64_t raw;
  } cases[] = {{0.00005, 1}, {-0.00005, -1}, {0.00004, 0}, {1.23455, 12346}, {2.675, 26750},
               {1e20, INT64_MAX}, {-12.5, -125000}};
  for (const Case& c : cases) EXPECT_EQ(Money::fromDouble(c.in).raw(), c.raw) << c.in;
}

TEST(Money, ParsesAndFormats) {
  struct Case {
    const char* in;
    bool ok;
    int64_t raw;
  } cases[] = {{"123.4567", true, 1234567}, {"-0.5", true, -5000}, {"1,234.50", true, 12345000},
               {" 7 ", true, 70000},        {"0.00005", true, 1},   {"+3.", true, 30000},
               {"", false, 0},              {"abc", false, 0},      {"1.2.3", false, 0},
               {",1", false, 0},            {"1e5", false, 0},      {"99999999999999999999", false, 0}};
  for (const Case& c : cases) {
    bool ok = false;
    Money m = Money::fromString(QString::fromUtf8(c.in), &ok);
    EXPECT_EQ(ok, c.ok) << c.in;
    EXPECT_EQ(m.raw(), c.raw) << c.in;
  }
  EXPECT_EQ(Money::fromRaw(1234567).toString(2), "123.46");
  EXPECT_EQ(Money::fromRaw(-1234567).toString(2), "-123.46");
  EXPECT_EQ(Money::fromRaw(-4).toString(2), "0.00");
  EXPECT_EQ(Money::fromRaw(5).toString(0), "0");
  EXPECT_EQ(Money::fromRaw(50000).toString(0), "5");
  EXPECT_EQ(Money::fromRaw(12).toString(), "0.0012");
}

TEST(Money, MultipliesAndDividesWithRounding) {
  Money price = Money::fromString("3.3333");
  Money qty = Money::fromString("3");
  EXPECT_EQ((price * qty).toString(), "9.9999");
  EXPECT_EQ((Money::fromString("10") / Money::fromString("3")).toString(), "3.3333");
  EXPECT_EQ((Money::fromString("-2") / Money::fromString("3")).toString(), "-0.6667");
  EXPECT_EQ((Money::fromString("1") / Money()).raw(), 0);
  EXPECT_EQ((Money::fromString("0.0001") * Money::fromString("0.5")).raw(), 1);  // 0.00005 rounds up
}

TEST(Value, ConvertsAsADatabaseWould) {
  bool ok = true;
  EXPECT_EQ(Value("12.5").toDouble(&ok), 12.5);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Value("abc").toDouble(&ok), 0);
  EXPECT_FALSE(ok);
  EXPECT_EQ(Value("abc").toInt(&ok), 0);
  EXPECT_FALSE(ok);
  EXPECT_EQ(Value(" 42 ").toInt(), 42);
  EXPECT_EQ(Value(2.5).toInt(), 3);
  EXPECT_EQ(Value(Money::fromString("2.5")).toInt(), 3);
  EXPECT_EQ(Value("1,234.5").toMoney().raw(), 12345000);
  EXPECT_EQ(Value(0.1).toString(), "0.1");
  EXPECT_EQ(Value(Money::fromString("12.5000")).toString(), "12.5");
  EXPECT_EQ(Value(int64_t(-7)).toString(), "-7");
  EXPECT_EQ(Value().toString(), "");
  EXPECT_TRUE(Value("True").toBool());
  EXPECT_TRUE(Value("1").toBool());
  EXPECT_FALSE(Value("0").toBool());
  QDateTime t(QDate(2026, 1, 5), QTime(8, 30, 0));
  EXPECT_EQ(Value(t).toString(), "2026-01-05 08:30:00");
  EXPECT_EQ(Value("2026-01-05").toDateTime(), QDateTime(QDate(2026, 1, 5), QTime(0, 0)));
  EXPECT_EQ(Value("2026-01-05 08:30:00").toDateTime(), t);
  EXPECT_FALSE(Value("2026-13-05").toDateTime().isValid());
  EXPECT_EQ(Value::bytes("ab").kind(), Value::Kind::Bytes);
  EXPECT_EQ(Value::packet("ab").kind(), Value::Kind::Packet);
  EXPECT_NE(Value::bytes("ab"), Value::packet("ab"));
  EXPECT_EQ(Value::packet("ab").toBytes(), "ab");
}

#include "platform/data/TextOrder.h"

TEST(TextOrder, FollowsGbkBytes) {
  using data::compareText;
  // ASCII by byte, the euro sign (0x80), Chinese in GBK order (啊 B0A1, 阿 B0A2, 张 D5C5),
  // then characters GBK does not hold
  const char* ordered[] = {"", "A", "AB", "B", "a", "€", "啊", "阿", "张", "张三", "\xF0\x9F\x98\x80"};
  const int n = int(sizeof ordered / sizeof *ordered);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      QString a = QString::fromUtf8(ordered[i]), b = QString::fromUtf8(ordered[j]);
      int c = compareText(a, b);
      EXPECT_EQ(c < 0, i < j) << ordered[i] << " vs " << ordered[j];
      EXPECT_EQ(c == 0, i == j) << ordered[i] << " vs " << ordered[j];
    }
}

TEST(Value, TakesEveryIntegerTypeAndDates) {
  EXPECT_EQ(Value(qint64(5)).kind(), Value::Kind::Int);
  EXPECT_EQ(Value(5u).toInt(), 5);
  EXPECT_EQ(Value(size_t(7)).toInt(), 7);
  EXPECT_EQ(Value(short(-2)).toInt(), -2);
  EXPECT_EQ(Value(QDate(2026, 3, 4)).toString(), "2026-03-04 00:00:00");
  EXPECT_TRUE(Value(true).toBool());
  EXPECT_EQ(Value(true).kind(), Value::Kind::Bool);
}
