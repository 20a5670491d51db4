// The sale price checks: each line against its own record (unit and batch),
// the warnings of option 2035 and the refusals without rights 6013 / 6017.
#include <gtest/gtest.h>

#include "client/bills/SalePriceChecks.h"
#include "platform/data/DataSet.h"

using namespace tovrin;
using namespace tovrin::bills;

namespace {

// Two lines of one unit in two batches at 5, a gift line and a service.
MemoryLineTable Lines() {
  MemoryLineTable t({"goodsid", "unitid", "goodspc", "discountprice", "sp_sptype", "RowTypeName"}, 4);
  for (int r = 0; r < 4; ++r) {
    t.SetCell("goodsid", r, 7);
    t.SetCell("unitid", r, 11);
    t.SetCell("discountprice", r, 5);
  }
  t.SetCell("goodspc", 1, 2);
  t.SetCell("RowTypeName", 2, "赠品");
  t.SetCell("sp_sptype", 3, 1);
  return t;
}

// The server's answer for the two examined lines: the second batch costs 7.
void Answer(DataSet& ds) {
  for (const char* f : {"id", "sp_id"}) ds.addFieldDef(f, FieldType::Integer);
  for (const char* f : {"latestBuyPrice", "lowestSalePrice", "CostPrice"}) ds.addFieldDef(f, FieldType::Float);
  ds.createDataSet();
  ds.appendRecord({Value(11), Value(7), Value(6.0), Value(4.0), Value(4.5)});
  ds.appendRecord({Value(11), Value(7), Value(6.0), Value(4.0), Value(7.0)});
}

TEST(SalePriceChecks, EachLineIsComparedWithItsOwnRecord) {
  const MemoryLineTable t = Lines();
  const QString sql = SalePriceQuery(t);
  EXPECT_EQ(sql.count("select k.id"), 2);  // gift line and service left out
  EXPECT_TRUE(sql.contains("dbo.fnGetCostPrice(7,0,2,11)"));
  DataSet ds;
  Answer(ds);
  const SalePriceLists l = BuildSalePriceLists(t, ds);
  EXPECT_EQ(l.latestBuy.count(" as row"), 2);
  // the second line's batch costs 7, above its price; the first's 4.5 is not
  EXPECT_EQ(l.cost, "\r\n select 2 as row,7 as sp_id,0 as ck_id,5 as Price1,7 as Price2");
  EXPECT_TRUE(l.lowest.isEmpty());
}

// A line whose unit has no record (a unit removed since) is passed over;
// the line after it is still compared with its own record, not left out.
TEST(SalePriceChecks, ALineWithoutARecordLeavesTheOthersTheirOwn) {
  MemoryLineTable t({"goodsid", "unitid", "goodspc", "discountprice", "sp_sptype", "RowTypeName"}, 2);
  for (int r = 0; r < 2; ++r) {
    t.SetCell("goodsid", r, 7);
    t.SetCell("discountprice", r, 5);
  }
  t.SetCell("unitid", 0, 99);  // no such unit
  t.SetCell("unitid", 1, 11);
  DataSet ds;
  for (const char* f : {"id", "sp_id"}) ds.addFieldDef(f, FieldType::Integer);
  for (const char* f : {"latestBuyPrice", "lowestSalePrice", "CostPrice"}) ds.addFieldDef(f, FieldType::Float);
  ds.createDataSet();
  ds.appendRecord({Value(11), Value(7), Value(0.0), Value(6.0), Value(4.0)});
  const SalePriceLists l = BuildSalePriceLists(t, ds);
  EXPECT_EQ(l.lowest, "\r\n select 2 as row,7 as sp_id,0 as ck_id,5 as Price1,6 as Price2");
  EXPECT_TRUE(l.cost.isEmpty());
}

TEST(SalePriceChecks, WarningsThenRefusals) {
  const struct {
    const char* name;
    SalePriceInput in;
    int declined;  // the kind answered "no" (0 none)
    bool queried;
    QList<int> asked;
    bool result;
  } cases[] = {
      {"a draft without option 2035", {false, false, false, false}, 0, false, {}, true},
      {"posting with both rights", {true, false, true, true}, 0, false, {}, true},
      {"a draft with option 2035: the lists with lines", {false, true, false, false}, 0, true, {1, 2}, true},
      {"the first warning declined", {false, true, false, false}, 1, true, {1}, false},
      {"posting below the cost without 6017", {true, false, false, false}, 6, true, {6}, false},
      {"posting with 6017: nothing below the lowest price", {true, false, false, true}, 0, true, {}, true},
  };
  const MemoryLineTable t = Lines();
  for (const auto& c : cases) {
    bool queried = false;
    QList<int> asked;
    SalePriceServices s;
    s.query = [&](const QString&, DataSet& ds) {
      queried = true;
      Answer(ds);
    };
    s.confirmWarning = [&](int kind, const QString&) {
      asked << kind;
      return kind != c.declined;
    };
    EXPECT_EQ(CheckSalePrices(c.in, t, s), c.result) << c.name;
    EXPECT_EQ(queried, c.queried) << c.name;
    EXPECT_EQ(asked, c.asked) << c.name;
  }
}

}  // namespace
