#include <gtest/gtest.h>

#include "common/CommonTest.h"
#include "common/DateUtil.h"

using namespace tovrin;

TEST(DateUtil, FormatAndParse) {
  EXPECT_EQ(FormatDate(QDate(2008, 4, 1)), "2008-04-01");
  EXPECT_EQ(FormatDate(QDateTime(QDate(2026, 12, 27), QTime(23, 59))), "2026-12-27");
  EXPECT_EQ(FormatDate(QDate()), "");

  struct Case {
    const char* text;
    QDate date;  // invalid: no value expected
  } cases[] = {
      {"2008-04-01", {2008, 4, 1}},          {"2008-4-1", {2008, 4, 1}},
      {" 2008/04/01 ", {2008, 4, 1}},        {"2008.12.31", {2008, 12, 31}},
      {"20080401", {2008, 4, 1}},            {"2008-04-01 10:20:30", {2008, 4, 1}},
      {"2008-04-01T10:20", {2008, 4, 1}},    {"2008-02-29", {2008, 2, 29}},
      {"2007-02-29", {}},                    {"2008-13-01", {}},
      {"2008-04-31", {}},                    {"", {}},
      {"abc", {}},                           {"2008-04", {}},
      {"2008-04/01", {}},                    {"2008-04-01 25:00", {}},
      {"08-04-01", {}},
  };
  for (const auto& c : cases) {
    auto d = ParseDate(c.text);
    if (c.date.isValid()) {
      ASSERT_TRUE(d.has_value()) << c.text;
      EXPECT_EQ(*d, c.date) << c.text;
    } else {
      EXPECT_FALSE(d.has_value()) << c.text;
    }
  }
  EXPECT_EQ(ParseDateTime("2008-04-01 10:20:30")->time(), QTime(10, 20, 30));
  EXPECT_EQ(ParseDateTime("2008-04-01")->time(), QTime(0, 0));
  EXPECT_EQ(ParseDateDef("x", QDate(2000, 1, 1)), QDate(2000, 1, 1));
}

TEST(DateUtil, NumberFormatPatterns) {
  const QDateTime t(QDate(2008, 4, 1), QTime(9, 5, 7, 42));
  const QDateTime pm(QDate(2008, 11, 23), QTime(15, 30, 0));
  struct Case {
    const char* pattern;
    const QDateTime* when;
    const char* out;
  } cases[] = {
      {"yyyy-mm-dd", &t, "2008-04-01"},
      {"YYYYMMDDHHMMSS", &t, "20080401090507"},  // MM after HH: minutes
      {"yymmdd", &t, "080401"},
      {"m/d", &t, "4/1"},
      {"hh:mm:ss", &t, "09:05:07"},
      {"h:n:s", &t, "9:5:7"},
      {"hh\"点\"mm", &t, "09点05"},             // a literal between does not break the rule
      {"hh nn mm", &t, "09 05 04"},             // after nn, mm is the month again
      {"\"JH\"-yyyy-mm-dd-[00000]", &t, "JH-2008-04-01-[00000]"},
      {"'PC9'-\"JH\"yyyy\"年\"mm\"月\"", &t, "PC9-JH2008年04月"},
      {"yyyy\"年\"m\"月\"d\"日\"", &pm, "2008年11月23日"},
      {"hh:nn am/pm", &pm, "03:30 pm"},
      {"h a/p", &t, "9 a"},
      {"hh ampm", &pm, "03 下午"},
      {"zzz", &t, "042"},
      {"ddddd", &t, "2008-04-01"},
      {"dddd", &t, "星期二"},
      {"mmmm", &pm, "十一月"},
      {"tt", &pm, "15:30:00"},
      {"c", &t, "2008-04-01 09:05:07"},
      {"\"unclosed", &t, "unclosed"},
      {"", &t, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.pattern), *c.when), QString::fromUtf8(c.out)) << c.pattern;
}

TEST(DateUtil, BillNumbers) {
  const QDateTime t(QDate(2008, 4, 1), QTime(9, 5, 7));
  struct Case {
    const char* format;
    qint64 seq;
    const char* out;
  } cases[] = {
      {"\"JH\"\r-\rYYYY\r-\rMM\r-\rDD\r-\r[00000]", 12, "JH-2008-04-01-00012"},
      {"\"JH\"\r\n-\r\nYYYY\r\n\r\nMM\r\n\r\nDD\r\n-\r\n[00000]", 1, "JH-20080401-00001"},
      {"\"PC9\"\r-\r\"JH\"\r-\rYYYY\r-\r[000]", 123456, "PC9-JH-2008-123456"},
      {"\"XS\"hhmm[0000]", 7, "XS09050007"},
      {"\"XS\"[00x]", 7, "XS[00x]"},
      {"", 5, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatBillNumber(c.seq, c.format, t), c.out) << c.format;
}
