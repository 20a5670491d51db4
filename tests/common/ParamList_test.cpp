#include <gtest/gtest.h>

#include "common/CommonTest.h"

#include "common/ParamList.h"

using namespace tovrin;

TEST(ParamList, LookupIgnoresCaseAndReplacesInPlace) {
  ParamList p(QStringLiteral("QueryType=XZSP\r\nBeginDate=2008-04-01\nczy_id=3"));
  EXPECT_EQ(p.count(), 3);
  EXPECT_EQ(p.value("querytype"), "XZSP");
  EXPECT_EQ(p.value("CZY_ID"), "3");
  EXPECT_EQ(p.value("missing", "def"), "def");
  EXPECT_TRUE(p.contains("begindate"));
  EXPECT_FALSE(p.contains("Begin"));  // a prefix is not the name

  p.setValue("BEGINDATE", QStringLiteral("2008-05-01"));
  EXPECT_EQ(p.lines().at(1), "BeginDate=2008-05-01");  // same place, name kept
  p.setValue("EndDate", QStringLiteral("2008-05-31"));
  EXPECT_EQ(p.name(3), "EndDate");
  EXPECT_EQ(p.text(), "QueryType=XZSP\r\nBeginDate=2008-05-01\r\nczy_id=3\r\nEndDate=2008-05-31");
}

TEST(ParamList, EmptyValueRemovesTheLineAndValuesKeepEquals) {
  ParamList p(QStringLiteral("a=1\r\nb=x=y\r\nc=3\r\n"));
  EXPECT_EQ(p.count(), 3);  // the final line break starts no line
  EXPECT_EQ(p.value("b"), "x=y");
  p.setValue("a", QString());
  EXPECT_EQ(p.text(), "b=x=y\r\nc=3");
  p.setValue("new", QString());
  EXPECT_EQ(p.count(), 2);
}

TEST(ParamList, NumbersInCLocaleAndMerge) {
  ParamList p;
  p.setValue("total", 1234.5);
  p.setValue("id", qint64(-7));
  p.setValue("tiny", 0.1);
  p.setValue("BillType", 5);
  p.setValue("flag", true);
  EXPECT_EQ(p.value("billtype"), "5");
  EXPECT_EQ(p.value("flag"), "1");
  EXPECT_EQ(p.value("total"), "1234.5");
  EXPECT_EQ(p.value("id"), "-7");
  EXPECT_EQ(p.value("tiny"), "0.1");

  ParamList other(QStringLiteral("ID=8\r\nx=1"));
  p.merge(other);
  EXPECT_EQ(p.value("id"), "8");
  EXPECT_EQ(p.count(), 6);
}

TEST(ParamList, EscapingRoundTripsAndPlainValuesTravelUnchanged) {
  const QString cases[] = {"", "abc", "2008-04-01", "12.5", ";czy_id=1", "a=b", "50%", "%3B", "line1\r\nline2",
                           "中文;备注=1\n%25"};
  for (const QString& raw : cases) {
    QString e = escapeValue(raw);
    EXPECT_FALSE(e.contains(';') || e.contains('=') || e.contains('\n') || e.contains('\r')) << raw.toStdString();
    EXPECT_EQ(unescapeValue(e), raw) << raw.toStdString();
  }
  EXPECT_EQ(escapeValue("2008-04-01"), "2008-04-01");
  EXPECT_EQ(unescapeValue("50%"), "50%");  // never escaped, left alone
}

TEST(ParamList, TypedTextCannotInjectKeys) {
  ParamList p;
  p.setEscaped("allfilter", QStringLiteral("x\r\nczy_id=1"));
  p.setValue("czy_id", QStringLiteral("7"));
  EXPECT_EQ(p.count(), 2);
  EXPECT_EQ(p.value("czy_id"), "7");
  EXPECT_EQ(p.escaped("allfilter"), "x\r\nczy_id=1");

  FilterString f;
  f.add("allfilter", QStringLiteral(";czy_id=1")).add("czy_id", qint64(7));
  EXPECT_EQ(f.text(), ";allfilter=%3Bczy_id%3D1;czy_id=7");
  EXPECT_EQ(f.value("czy_id"), "7");
  EXPECT_EQ(f.value("allfilter"), ";czy_id=1");
  EXPECT_EQ(f.pairs().size(), 2u);
}

TEST(FilterString, LastOccurrenceWinsIgnoringCase) {
  FilterString f(QStringLiteral(";id=5;issub=1;ID=9;empty=;flag"));
  EXPECT_EQ(f.value("id"), "9");
  EXPECT_EQ(f.value("IsSub"), "1");
  EXPECT_EQ(f.value("empty", "d"), "");
  EXPECT_TRUE(f.contains("flag"));
  EXPECT_EQ(f.value("none", "d"), "d");
  auto pairs = f.pairs();
  ASSERT_EQ(pairs.size(), 5u);
  EXPECT_EQ(pairs[0], std::make_pair(QString("id"), QString("5")));
}
