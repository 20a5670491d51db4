#include <gtest/gtest.h>

#include <QFile>

#include "common/CommonTest.h"
#include "common/SeparatedText.h"
#include "support/TestSupport.h"

using namespace tovrin;

TEST(SeparatedText, QuotesOnlyWhatWouldSplitAField) {
  struct Case {
    QString field;
    QChar sep;
    QString written;
  } cases[] = {
      {"plain 文本", u'\t', "plain 文本"},
      {"a,b", u'\t', "a,b"},             // a comma divides nothing in a TAB file
      {"a\tb", u'\t', "\"a\tb\""},
      {"a|b", u'|', "\"a|b\""},
      {"a|b", u'\t', "a|b"},
      {"say \"hi\"", u'|', "\"say \"\"hi\"\"\""},
      {"two\r\nlines", u'\t', "\"two\r\nlines\""},
      {"", u'|', ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuoteSeparatedField(c.field, c.sep), c.written) << c.field.toStdString();
    // every value comes back whole from a record of its own and beside others
    const auto one = SplitSeparated(JoinSeparated({c.field, "x"}, c.sep, true), c.sep);
    ASSERT_EQ(one.size(), 1u) << c.field.toStdString();
    EXPECT_EQ(one[0], QStringList({c.field, "x", ""}));
  }
  EXPECT_EQ(JoinSeparated({"a", "", "b"}, u'|', true), "a||b|");
  EXPECT_EQ(JoinSeparated({"a", "b"}, u',', false), "a,b");
}

TEST(SeparatedText, SplitsRecordsOnLineEndsOutsideQuotes) {
  const auto records = SplitSeparated("h1\th2\r\n1\t\"x\r\ny\"\t3\n\r\nlast", u'\t');
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0], QStringList({"h1", "h2"}));
  EXPECT_EQ(records[1], QStringList({"1", "x\r\ny", "3"}));
  EXPECT_EQ(records[2], QStringList({""}));  // an empty line
  EXPECT_EQ(records[3], QStringList({"last"}));
  EXPECT_TRUE(SplitSeparated("", u'\t').empty());
  EXPECT_EQ(SplitSeparated("a\r\n", u'\t').size(), 1u);
}

TEST(SeparatedText, WritesGbkWithCrLfAfterEveryLine) {
  const QString path = test::freshDir("septext") + "/out.txt";
  QString error;
  ASSERT_TRUE(WriteGbkLines(path, {"中|a", ""}, &error)) << error.toStdString();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("\xD6\xD0|a\r\n\r\n"));
  EXPECT_EQ(ReadGbkText(path, &error).value_or("?"), "中|a\r\n\r\n");
  EXPECT_FALSE(ReadGbkText(path + ".none", &error).has_value());
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(WriteGbkLines(test::freshDir("septext") + "/no/such/dir/x.txt", {"a"}, &error));
}
