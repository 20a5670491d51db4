// The files of the stock-taking terminal: dBase tables written with GBK
// texts cut at character boundaries and read back; the answer's lines.
#include <gtest/gtest.h>

#include "client/bills/stock/TerminalFiles.h"
#include "common/Gbk.h"

using namespace tovrin;
using namespace tovrin::bills;

TEST(TerminalFiles, GoodsTableWrittenAndReadBack) {
  DbfTable t = GoodsBarcodeTable();
  // a code of 25 bytes keeps 20; a name of 21 Chinese characters (42 bytes)
  // keeps 20 characters, never half of one
  const QString longName = QString(21, QChar(0x8336));  // 茶
  t.rows = {{"6901234567890", "ABCDEFGHIJKLMNOPQRSTUVWXY", longName, "500ml", "瓶"},
            {"6901234567891", "G2", "绿茶", "", "箱"}};
  const QByteArray file = WriteDbf(t, QDate(2024, 5, 1));
  EXPECT_EQ(quint8(file[0]), 0x03);
  EXPECT_EQ(quint8(file[29]), 0x7A);  // code page 936
  EXPECT_EQ(quint8(file[1]), 124);
  EXPECT_EQ(file.back(), char(0x1A));
  // header 32 + 9 x 32 + 1, records 1 + 150 bytes
  EXPECT_EQ(file.size(), 32 + 9 * 32 + 1 + 2 * 151 + 1);

  DbfTable back;
  ASSERT_TRUE(ReadDbf(file, &back));
  ASSERT_EQ(back.fields.size(), 9u);
  EXPECT_EQ(back.fields[2].name, "商品名称");
  EXPECT_EQ(back.fields[2].length, 40);
  ASSERT_EQ(back.rows.size(), 2u);
  EXPECT_EQ(back.rows[0][1], "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(back.rows[0][2], QString(20, QChar(0x8336)));
  EXPECT_EQ(back.rows[0][4], "瓶");
  EXPECT_EQ(back.rows[0][5], "");  // prices and stock stay empty
  EXPECT_EQ(back.rows[1][2], "绿茶");

  // an odd byte limit cuts before the character it would split
  DbfTable odd;
  odd.fields = {{"X", 5}};
  odd.rows = {{"茶茶茶"}};
  ASSERT_TRUE(ReadDbf(WriteDbf(odd, QDate(2024, 5, 1)), &back));
  EXPECT_EQ(back.rows[0][0], "茶茶");
  EXPECT_FALSE(ReadDbf(QByteArray("not a table"), &back));
}

TEST(TerminalFiles, CountedLines) {
  struct Case {
    const char* line;
    bool ok;
    const char* barcode;
    double qty;
    const char* code;
  } cases[] = {
      {"6901234567890,12", true, "6901234567890", 12, ""},
      {"6901234567890,2.5,G1", true, "6901234567890", 2.5, "G1"},
      {"6901234567890 3", true, "6901234567890", 3, ""},
      {"\"69 01\",x", true, "69 01", 0, ""},  // quoted blanks stay; no number counts 0
      {",5", false, "", 0, ""},
      {"", false, "", 0, ""},
  };
  for (const Case& c : cases) {
    CountedLine l;
    ASSERT_EQ(ParseCountedLine(QString::fromUtf8(c.line), &l), c.ok) << c.line;
    if (!c.ok) continue;
    EXPECT_EQ(l.barcode, QString::fromUtf8(c.barcode)) << c.line;
    EXPECT_EQ(l.qty, c.qty) << c.line;
    EXPECT_EQ(l.goodsCode, QString::fromUtf8(c.code)) << c.line;
  }
}
