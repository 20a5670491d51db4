#include <gtest/gtest.h>

#include "common/CommonTest.h"
#include "common/Gbk.h"

using namespace tovrin;

TEST(Gbk, RoundTripsAndByteLengths) {
  struct Case {
    QString text;
    qsizetype bytes;
  } cases[] = {{"", 0}, {"abc123", 6}, {"进货单", 6}, {"商品A-01（红）", 14}, {"￥€", 3}, {"a\r\nb", 4}};
  for (const auto& c : cases) {
    QByteArray g = toGbk(c.text);
    EXPECT_EQ(g.size(), c.bytes) << c.text.toStdString();
    EXPECT_EQ(gbkByteLength(c.text), c.bytes);
    EXPECT_EQ(fromGbk(g), c.text);
  }
  EXPECT_EQ(toGbk("中"), QByteArray("\xD6\xD0"));
  EXPECT_EQ(fromGbk(QByteArray("\xB9\xFA")), "国");
}

TEST(Gbk, UnmappableAndInvalid) {
  EXPECT_EQ(toGbk(QString::fromUtf8("a😀b")), QByteArray("a?b"));  // no GBK form
  struct Case {
    QByteArray bytes;
    QString text;
  } cases[] = {
      {QByteArray("\xD6"), u"\uFFFD"_qs},                  // lead byte at the end
      {QByteArray("a\xFF" "b"), u"a\uFFFDb"_qs},           // never a lead byte
      {QByteArray("\xD6\xD0\xD6"), u"中\uFFFD"_qs},
      {QByteArray("\x80"), u"€"_qs},                       // code page 936 euro sign
      {QByteArray("\xFE\x81"), QString(QChar(0xE845))},    // user-defined area: private use
  };
  for (const auto& c : cases) EXPECT_EQ(fromGbk(c.bytes), c.text) << c.bytes.toHex().toStdString();
  // any byte soup decodes without crashing and re-encodes
  QByteArray soup;
  for (int i = 0; i < 4096; ++i) soup += char((i * 7919) & 0xFF);
  QString s = fromGbk(soup);
  EXPECT_FALSE(s.isEmpty());
  EXPECT_FALSE(toGbk(s).isEmpty());
}

TEST(Gbk, TruncationNeverSplitsACharacter) {
  const QByteArray g = toGbk("ab中文c");  // 61 62 D6 D0 CE C4 63
  struct Case {
    qsizetype max;
    QString text;
  } cases[] = {{-1, ""}, {0, ""}, {1, "a"}, {2, "ab"}, {3, "ab"}, {4, "ab中"}, {5, "ab中"}, {6, "ab中文"},
               {7, "ab中文c"}, {100, "ab中文c"}};
  for (const auto& c : cases) {
    EXPECT_EQ(fromGbk(truncateGbk(g, c.max)), c.text) << c.max;
    EXPECT_EQ(truncateToGbkBytes("ab中文c", c.max), c.text) << c.max;
  }
  // a stray lead byte counts as one byte and does not swallow the next one
  EXPECT_EQ(truncateGbk(QByteArray("a\xD6 c"), 2), QByteArray("a\xD6"));
  EXPECT_EQ(truncateGbk(QByteArray("a\xD6" "bc"), 2), QByteArray("a"));  // D6 62 is one character
}

TEST(Gbk, WrapMbcsTextBreaksOnByteWidths) {
  struct Case {
    QString in;
    int width;
    QString out;
  } cases[] = {
      {QStringLiteral("一二三四五六七八"), 10, QStringLiteral("一二三四五\n六七八")},
      {QStringLiteral("一二三四五六七八九十"), 10, QStringLiteral("一二三四五\n六七八九十")},  // no break at the end
      {QStringLiteral("一二三"), 10, QStringLiteral("一二三")},
      {QStringLiteral("abcdefghijk"), 10, QStringLiteral("abcdefghi\njk")},  // the 10th byte starts a line
      {QStringLiteral("a一二三四五"), 10, QStringLiteral("a一二三四\n五")},  // the next byte is the 10th
      {QStringLiteral("一二三"), 0, QStringLiteral("一二三")},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapMbcsText(c.in, c.width), c.out) << c.in.toStdString();
}
