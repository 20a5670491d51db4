// The number format language of the numbering rules editor: the parts of a
// format, the numbers they give, the common styles and the sample with the
// machine number in front.
#include <gtest/gtest.h>

#include "client/bills/extras/BillNoFormat.h"
#include "client/common/pages/fuBase.h"
#include "common/DateUtil.h"

using namespace tovrin;
using namespace tovrin::billno;

namespace {
const QDateTime kApril1(QDate(2008, 4, 1), QTime(9, 5, 7));
}

TEST(BillNoFormat, NumbersOfFormats) {
  struct Case {
    QStringList parts;
    qint64 sequence;
    const char* number;
  } cases[] = {
      {{"\"JH\"", "-", "YYYY", "-", "MM", "-", "DD", "-", "[00000]"}, 12, "JH-2008-04-01-00012"},
      {{"\"XS\"", "", "yy", "", "m", "", "d", "", "[000]"}, 7, "XS0841007"},          // short date letters
      {{"\"FK\"", "/", "yyyy", "", "", "", "", "", "[00]"}, 123, "FK/2008123"},       // longer than its mask
      {{"\"DB\"", "", "[0000]"}, 5, "DB0005"},                                         // a short format
      {{"\"YYYY\"", "-", "[00000]"}, 3, "YYYY-00003"},                                 // quoted letters stay
      {{"yyyy", "\"年\"", "mm", "\"月\"", "dd", "\"日\"", "[000]"}, 42, "2008年04月01日042"},
      {{"\"JD\"", ":", "hh", ":", "nn", "", "[00]"}, 1, "JD:09:0501"},                 // minutes after the hour
      {{}, 1, ""},                                                                     // no format
  };
  for (const Case& c : cases) {
    const QString format = JoinFormat(c.parts);
    EXPECT_EQ(SplitFormat(format).mid(0, c.parts.size()), c.parts);
    EXPECT_EQ(FormatBillNumber(c.sequence, format, kApril1), QString::fromUtf8(c.number)) << format.toStdString();
  }
  // the page framework draws numbers with the same language
  EXPECT_EQ(TfrmBase::FormatBillCode(12, JoinFormat(cases[0].parts), kApril1.date()),
            QStringLiteral("JH-2008-04-01-00012"));
}

TEST(BillNoFormat, PartsAreTenLinesWhateverTheLineBreaks) {
  const QStringList parts = SplitFormat("\"JH\"\r\n-\nYYYY\r-");
  ASSERT_EQ(parts.size(), kPartCount);
  EXPECT_EQ(parts.mid(0, 5), (QStringList{"\"JH\"", "-", "YYYY", "-", ""}));
  EXPECT_EQ(SplitFormat("").join(""), "");
  EXPECT_EQ(SplitFormat("1\r2\r3\r4\r5\r6\r7\r8\r9\r10\r11").last(), "10");
  EXPECT_EQ(JoinFormat({"\"JH\"", "-"}).count('\r'), kPartCount - 1);
}

TEST(BillNoFormat, CommonStylesGiveTheNumbersTheirCaptionsShow) {
  const QDateTime jan1(QDate(2008, 1, 1), QTime(10, 0));
  ASSERT_EQ(CommonStyles().size(), 5u);
  for (int i = 0; i < 5; ++i) {
    const CommonStyle& s = CommonStyles()[size_t(i)];
    const QString shown = s.caption.section(' ', -1);
    EXPECT_EQ(SampleNumber(ApplyStyle(i, "\"JH\""), s.machineFirst, "PC9", jan1), shown) << i;
  }
  EXPECT_TRUE(CommonStyles()[4].machineFirst);
  EXPECT_EQ(ApplyStyle(9, "\"JH\""), SplitFormat("\"JH\""));
}

TEST(BillNoFormat, MachineNumberIsALiteralInFront) {
  const QStringList parts = SplitFormat(JoinFormat({"\"JH\"", "-", "[000]"}));
  EXPECT_EQ(SampleFormat(parts, true, " PC9 ").left(8), "\"PC9\"\r-\r");
  EXPECT_EQ(SampleNumber(parts, true, "PC9", kApril1), "PC9-JH-001");
  // a quote in the machine number does not open the rest to the date letters
  EXPECT_EQ(SampleNumber(parts, true, "D\"y", kApril1), "Dy-JH-001");
  EXPECT_EQ(SampleNumber(parts, false, "PC9", kApril1), "JH-001");
}

TEST(BillNoFormat, EditorSqlQuotesTypedParts) {
  QStringList parts = SplitFormat(JoinFormat({"\"J'H\"", "-", "YYYY", "'); delete from sysDjb; --", "[000]"}));
  NumberingRules r;
  r.autoNumbering = true;
  r.rule3 = 2;
  const QString save = SaveSql(r, parts, 5);
  EXPECT_TRUE(save.contains("comment='\"J''H\"'")) << save.toStdString();
  EXPECT_TRUE(save.contains("\r''); delete from sysDjb; --\r")) << save.toStdString();
  EXPECT_TRUE(save.endsWith(" update sysData set sysValue=1 where id=208042000 "));
  const QString all = ApplyToAllSql(parts, 5);
  EXPECT_TRUE(all.contains("+ CHAR(13) + '''); delete from sysDjb; --' ")) << all.toStdString();
  EXPECT_TRUE(all.endsWith("where (sonnum=0) and (id<>5) "));
  EXPECT_EQ(ListedTypes().size(), 68u);
}
