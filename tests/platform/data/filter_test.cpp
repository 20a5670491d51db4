// Dataset filters: expressions -> record counts, errors with positions.
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "platform/data/DataSet.h"

using namespace tovrin;

TEST(Filter, ExpressionsSelectTheRightRecords) {
  DataSet ds;
  test::fillGoods(ds);
  struct Case {
    const char* expr;
    int count;
  } cases[] = {
      {"qty = 12", 1},
      {"qty <> 12", 5},
      {"qty != 12", 5},
      {"qty > 10", 4},
      {"qty >= 12", 3},
      {"qty < 5", 1},
      {"qty <= 5", 2},
      {"qty > 10 and code like 'A%'", 2},
      {"qty > 10 or code like 'a%'", 6},
      {"not qty > 10", 2},
      {"not (qty > 10 or id = 1)", 1},
      {"(id = 1 or id = 2) and (ok = true)", 1},
      {"code like 'a%'", 4},  // like ignores case
      {"code like '%01'", 3},
      {"code like '_00_'", 6},
      {"code like 'A0_1'", 1},
      {"code not like 'A%'", 2},
      {"name like '%果'", 1},
      {"name = '苹果'", 1},
      {"name = ''", 2},  // a null text counts as empty
      {"name is null", 1},
      {"name is not null", 5},
      {"price is null", 1},
      {"price > 3", 3},
      {"price = 2.5", 1},
      {"price < 0", 1},
      {"price = '3.25'", 1},
      {"rate = -3", 1},
      {"rate > -3.5 and rate < 1e1", 5},
      {"id in (1, 3, 99)", 2},
      {"id not in (1, 3)", 4},
      {"code in ('A001', 'B001')", 2},
      {"ok", 3},
      {"not ok", 3},  // false and null
      {"ok = false", 2},
      {"day = '2026-01-03'", 1},
      {"day >= '2026-01-03'", 3},
      {"stamp > '2026-01-01 04:00:00'", 3},
      {"name = 'Apple ''s'", 1},
      {"name = \"Apple 's\"", 1},
      {"[name] = '橙子'", 1},
      {"NAME = '橙子' AND QTY = 20", 1},
      {"qty > price", 5},  // field against field
      {"code > 'B'", 3},
      {"id = 4 and price is null and not (rate is not null)", 1},
      {"note = ''", 3},
      {"1 = 1", 6},
      {"qty > 100", 0},
  };
  for (const Case& c : cases) {
    ds.setFilter(QString::fromUtf8(c.expr));
    ds.setFiltered(true);
    EXPECT_EQ(ds.recordCount(), c.count) << c.expr;
    ds.setFiltered(false);
    EXPECT_EQ(ds.recordCount(), 6) << c.expr;
  }
}

TEST(Filter, BadExpressionsNameThePositionAndKeepThePreviousFilter) {
  DataSet ds;
  test::fillGoods(ds);
  ds.setFilter("qty > 10");
  ds.setFiltered(true);
  ASSERT_EQ(ds.recordCount(), 4);
  struct Case {
    const char* expr;
    int pos;
  } cases[] = {
      {"qty >", 6},
      {"qty > 10 and", 13},
      {"(qty > 10", 10},
      {"qty > 10)", 9},
      {"qty 10", 5},
      {"name = 'abc", 8},
      {"qty > 10 # 3", 10},
      {"code like 5", 11},
      {"id in 1, 2", 7},
      {"id in (1, qty)", 11},
      {"nope = 1", 1},
      {"qty = 'abc'", 7},
      {"day = 'not a date'", 7},
      {"id is 5", 7},
      {"and", 1},
      {"", 0},  // empty text switches the filter off instead
  };
  for (const Case& c : cases) {
    if (c.pos == 0) continue;
    try {
      ds.setFilter(QString::fromUtf8(c.expr));
      ADD_FAILURE() << c.expr << " was accepted";
    } catch (const Error& e) {
      EXPECT_TRUE(e.message().contains(QStringLiteral("第 %1 个字符").arg(c.pos))) << c.expr << ": "
                                                                                  << e.message().toStdString();
    }
    EXPECT_EQ(ds.filter(), "qty > 10") << c.expr;
    EXPECT_EQ(ds.recordCount(), 4) << c.expr;
  }
  // deep nesting is refused, not a stack overflow
  EXPECT_THROW(ds.setFilter(QString(5000, '(') + "id = 1" + QString(5000, ')')), Error);
  EXPECT_THROW(ds.setFilter(QString(5000, '-')), Error);
  QString longChain = "id = 1";
  for (int i = 0; i < 3000; ++i) longChain += " or id = 1";
  EXPECT_THROW(ds.setFilter(longChain), Error);
  ds.setFilter("");
  EXPECT_EQ(ds.recordCount(), 6);
}

TEST(Filter, UnknownFieldIsCaughtWhenFilteringStarts) {
  DataSet ds;
  test::fillGoods(ds);
  ds.setFilter("nope = 1");  // not filtering yet: only the syntax is checked
  EXPECT_THROW(ds.setFiltered(true), Error);
  EXPECT_FALSE(ds.filtered());
  EXPECT_EQ(ds.recordCount(), 6);
}

TEST(Filter, EditsAndAppendsFollowTheFilter) {
  DataSet ds;
  test::fillGoods(ds);
  ds.setFilter("goodsid_missing_is_fine_later = 1 or qty > 10");
  ds.setFilter("qty > 10");
  ds.setFiltered(true);
  ds.first();
  EXPECT_EQ(ds.fieldByName("id").asInteger(), 2);
  ds.edit();
  ds.fieldByName("qty").setValue(1);  // no longer passes
  ds.post();
  EXPECT_EQ(ds.recordCount(), 3);
  ds.append();
  ds.fieldByName("qty").setValue(50);
  ds.post();
  EXPECT_EQ(ds.recordCount(), 4);
  ds.append();
  ds.fieldByName("qty").setValue(0);
  ds.post();
  EXPECT_EQ(ds.recordCount(), 4);
  ds.setFiltered(false);
  EXPECT_EQ(ds.recordCount(), 8);
  // a stock check as the document forms do it
  ds.setFilter("id = 3 and qty = 20");
  ds.setFiltered(true);
  ASSERT_EQ(ds.recordCount(), 1);
  EXPECT_EQ(ds.fieldByName("name").asString(), "橙子");
}
