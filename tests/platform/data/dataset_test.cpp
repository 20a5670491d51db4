// The client dataset: structure, cursor, editing, locate, ordering,
// aggregates and copying.
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "platform/data/DataSet.h"

using namespace tovrin;

namespace {

QStringList column(DataSet& ds, const QString& field) {
  QStringList out;
  for (ds.first(); !ds.eof(); ds.next()) out << ds.fieldByName(field).asString();
  return out;
}

}  // namespace

TEST(DataSet, AddFieldDefMakesNamesUniqueAndWidensTexts) {
  DataSet ds;
  AddFieldDef(ds, "金额", FieldType::String, 0);
  AddFieldDef(ds, "金额", FieldType::String, 0);
  AddFieldDef(ds, "金额", FieldType::Integer, 0);
  AddFieldDef(ds, "ID", FieldType::String, 10);
  AddFieldDef(ds, "id", FieldType::String, 10);  // names ignore case
  ASSERT_EQ(ds.fieldNames(), QStringList({"金额", "_金额", "__金额", "ID", "_id"}));
  EXPECT_EQ(ds.fieldDefs()[0].size, 8000);
  EXPECT_EQ(ds.fieldDefs()[2].size, 0);
  EXPECT_EQ(ds.fieldDefs()[3].size, 10);
  EXPECT_FALSE(ds.fieldDefs()[0].required);
  EXPECT_THROW(ds.addFieldDef("金额", FieldType::String), Error);
  ds.createDataSet();
  EXPECT_THROW(ds.addFieldDef("later", FieldType::String), Error);
}

TEST(DataSet, CursorWalksTheRecords) {
  DataSet ds;
  EXPECT_EQ(ds.recordCount(), 0);
  EXPECT_TRUE(ds.eof());
  test::fillGoods(ds);
  EXPECT_EQ(ds.recordCount(), 6);
  ds.first();
  EXPECT_TRUE(ds.bof());
  EXPECT_FALSE(ds.eof());
  EXPECT_EQ(ds.recNo(), 1);
  ds.prior();
  EXPECT_TRUE(ds.bof());
  EXPECT_EQ(ds.recNo(), 1);
  ds.next();
  EXPECT_FALSE(ds.bof());
  EXPECT_EQ(ds.fieldByName("CODE").asString(), "a002");
  ds.last();
  EXPECT_TRUE(ds.eof());
  EXPECT_EQ(ds.recNo(), 6);
  ds.next();
  EXPECT_EQ(ds.recNo(), 6);
  ds.setRecNo(3);
  EXPECT_EQ(ds.fieldByName("id").asInteger(), 3);
  int n = 0;
  for (ds.first(); !ds.eof(); ds.next()) ++n;
  EXPECT_EQ(n, 6);
  EXPECT_EQ(ds.findField("nope"), nullptr);
  try {
    ds.fieldByName("nope");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "字段 nope 不存在");
  }
  ds.emptyDataSet();
  EXPECT_TRUE(ds.active());
  EXPECT_EQ(ds.recordCount(), 0);
  EXPECT_EQ(ds.recNo(), 0);
  EXPECT_TRUE(ds.fieldByName("id").isNull());
  ds.close();
  EXPECT_FALSE(ds.active());
  EXPECT_EQ(ds.fieldCount(), 11);
}

TEST(DataSet, TypedReadsAndNulls) {
  DataSet ds;
  test::fillGoods(ds);
  ds.first();
  EXPECT_EQ(ds.fieldByName("price").asMoney().raw(), 25000);
  EXPECT_EQ(ds.fieldByName("price").asString(), "2.5");
  EXPECT_EQ(ds.fieldByName("rate").asFloat(), 0.5);
  EXPECT_TRUE(ds.fieldByName("ok").asBoolean());
  EXPECT_EQ(ds.fieldByName("day").asString(), "2026-01-01");
  EXPECT_EQ(ds.fieldByName("stamp").asString(), "2026-01-01 01:15:30");
  EXPECT_EQ(ds.fieldByName("pic").value().toBytes(), "x");
  ds.setRecNo(4);
  for (const char* f : {"price", "rate", "ok", "day"}) {
    EXPECT_TRUE(ds.fieldByName(f).isNull()) << f;
    EXPECT_EQ(ds.fieldByName(f).asString(), "") << f;
  }
  EXPECT_EQ(ds.fieldByName("price").asMoney().raw(), 0);
  ds.setRecNo(6);
  EXPECT_FALSE(ds.fieldByName("name").isNull());  // empty text is not null
  EXPECT_EQ(ds.cellText(5, 2), "");
  EXPECT_TRUE(ds.cellIsNull(4, 2));
  EXPECT_EQ(ds.cell(0, 2), Value("苹果"));
  EXPECT_THROW(ds.cell(6, 0), Error);
  EXPECT_THROW(ds.cell(0, 11), Error);
}

TEST(DataSet, EditingAppendInsertDeleteCancel) {
  DataSet ds;
  test::fillGoods(ds);
  ds.first();
  EXPECT_THROW(ds.fieldByName("qty").setValue(1), Error);  // not editing
  ds.edit();
  ds.fieldByName("qty").setValue("42");
  EXPECT_EQ(ds.fieldByName("qty").asInteger(), 42);
  ds.cancel();
  EXPECT_EQ(ds.fieldByName("qty").asInteger(), 5);
  ds.edit();
  EXPECT_THROW(ds.fieldByName("qty").setValue("abc"), Error);
  ds.fieldByName("qty").setValue("");  // blank text empties a number
  ds.fieldByName("code").setValue(QString("X").repeated(30));  // cut to the size of 20
  ds.post();
  EXPECT_TRUE(ds.fieldByName("qty").isNull());
  EXPECT_EQ(ds.fieldByName("code").asString().size(), 20);

  ds.setRecNo(2);
  ds.insert();
  EXPECT_EQ(ds.state(), DataSetState::Insert);
  ds.fieldByName("id").setValue(100);
  ds.post();
  EXPECT_EQ(ds.recNo(), 2);
  EXPECT_EQ(ds.recordCount(), 7);
  EXPECT_EQ(column(ds, "id"), QStringList({"1", "100", "2", "3", "4", "5", "6"}));

  ds.append();
  ds.fieldByName("id").setValue(200);
  ds.next();  // moving posts the pending record
  EXPECT_EQ(ds.state(), DataSetState::Browse);
  ds.last();
  EXPECT_EQ(ds.fieldByName("id").asInteger(), 200);

  ds.append();
  ds.cancel();
  EXPECT_EQ(ds.recordCount(), 8);

  ds.setRecNo(2);
  ds.deleteRecord();
  EXPECT_EQ(ds.fieldByName("id").asInteger(), 2);
  ds.last();
  ds.deleteRecord();
  EXPECT_EQ(ds.fieldByName("id").asInteger(), 6);
  EXPECT_EQ(column(ds, "id"), QStringList({"1", "2", "3", "4", "5", "6"}));

  DataSet req;
  req.addFieldDef("must", FieldType::String, 0, true);
  req.createDataSet();
  req.append();
  EXPECT_THROW(req.post(), Error);
  req.fieldByName("must").setValue("x");
  req.post();
  EXPECT_EQ(req.recordCount(), 1);
}

TEST(DataSet, LocateVariantsAndLookup) {
  DataSet ds;
  test::fillGoods(ds);
  struct Case {
    const char* fields;
    std::vector<Value> values;
    LocateOptions opt;
    int recNo;  // 0 = not found
  } cases[] = {
      {"code", {"A002"}, {}, 0},
      {"code", {"A002"}, {true, false}, 2},
      {"code", {"A00"}, {}, 0},
      {"code", {"A00"}, {false, true}, 1},
      {"code", {"a00"}, {true, true}, 1},
      {"code;qty", {"A004", 15}, {}, 6},
      {"code;qty", {"A004", 14}, {}, 0},
      {"qty", {"20"}, {}, 3},
      {"price", {4}, {}, 3},
      {"price", {"abc"}, {}, 0},
      {"name", {"苹果"}, {}, 1},
      {"name", {Value()}, {}, 5},  // null matches the null record first
      {"ok;day", {false, "2026-01-05"}, {}, 5},
      {" code ; id ", {"C001", 5}, {}, 5},
  };
  for (const Case& c : cases) {
    ds.setRecNo(4);
    bool found = ds.locate(c.fields, c.values, c.opt);
    EXPECT_EQ(found, c.recNo != 0) << c.fields;
    EXPECT_EQ(ds.recNo(), c.recNo ? c.recNo : 4) << c.fields;  // a miss leaves the cursor
  }
  EXPECT_THROW(ds.locate("code;qty", {"A004"}), Error);
  EXPECT_THROW(ds.locate("nope", {1}), Error);
  ds.setRecNo(4);
  EXPECT_EQ(ds.lookup("id", {3}, "name"), Value("橙子"));
  EXPECT_TRUE(ds.lookup("id", {99}, "name").isNull());
  EXPECT_EQ(ds.recNo(), 4);
}

TEST(DataSet, OrderingIsStableAndKeepsNullsFirst) {
  DataSet ds;
  test::fillGoods(ds);
  ds.setIndexFieldNames("ok");
  // nulls first, then false, true; equal keys keep their physical order
  EXPECT_EQ(column(ds, "id"), QStringList({"4", "2", "5", "1", "3", "6"}));
  ds.setIndexFieldNames("-ok;-qty");
  EXPECT_EQ(column(ds, "id"), QStringList({"3", "6", "1", "2", "5", "4"}));
  ds.sort({{"price", true}});
  EXPECT_EQ(column(ds, "id"), QStringList({"6", "3", "2", "1", "5", "4"}));
  // texts: ASCII before Chinese, Chinese in GBK order (橙 c, 苹 p, 香 x)
  ds.setIndexFieldNames("name");
  EXPECT_EQ(column(ds, "name"), QStringList({"", "", "Apple 's", "橙子", "苹果", "香蕉"}));
  ds.setIndexFieldNames("code");
  EXPECT_EQ(column(ds, "code"), QStringList({"A001", "A003", "A004", "B001", "C001", "a002"}));
  EXPECT_THROW(ds.setIndexFieldNames("nope"), Error);
  EXPECT_EQ(column(ds, "code").first(), "A001");  // previous order kept

  // an edit moves the record to its place; posting into an ordered view too
  ds.first();
  ds.edit();
  ds.fieldByName("code").setValue("Z");
  ds.post();
  EXPECT_EQ(ds.recNo(), 5);  // 'Z' sorts before 'a'
  ds.append();
  ds.fieldByName("code").setValue("B000");
  ds.post();
  EXPECT_EQ(ds.recNo(), 3);
  ds.setIndexFieldNames("");
  EXPECT_EQ(column(ds, "code"), QStringList({"Z", "a002", "B001", "A003", "C001", "A004", "B000"}));
}

TEST(DataSet, AggregatesOverTheFilteredRecords) {
  DataSet ds;
  test::fillGoods(ds);
  EXPECT_EQ(ds.sum("qty"), 63);
  EXPECT_EQ(ds.sumMoney("price").toString(), "18.7499");
  EXPECT_DOUBLE_EQ(ds.sum("rate"), 8.25);
  EXPECT_EQ(ds.count("price"), 5);
  EXPECT_EQ(ds.min("qty"), Value(int64_t(0)));
  EXPECT_EQ(ds.max("price"), Value(Money::fromString("10")));
  EXPECT_EQ(ds.min("name"), Value(""));
  EXPECT_EQ(ds.max("name"), Value("香蕉"));
  EXPECT_DOUBLE_EQ(ds.average("qty"), 10.5);
  ds.setFilter("qty > 10");
  ds.setFiltered(true);
  EXPECT_EQ(ds.sum("qty"), 58);
  EXPECT_EQ(ds.count("id"), 4);
  EXPECT_EQ(ds.sumMoney("price").toString(), "16.2499");
  ds.setFilter("qty > 100");
  EXPECT_TRUE(ds.min("qty").isNull());
  EXPECT_EQ(ds.average("qty"), 0);
  EXPECT_THROW(ds.sum("nope"), Error);
}

TEST(DataSet, CopiesStructureAndVisibleRecords) {
  DataSet src;
  test::fillGoods(src);
  src.setFilter("qty >= 11");
  src.setFiltered(true);
  src.setIndexFieldNames("-qty");
  DataSet dst;
  dst.copyFrom(src);
  EXPECT_EQ(dst.fieldNames(), src.fieldNames());
  EXPECT_EQ(column(dst, "id"), QStringList({"3", "6", "2", "5"}));
  EXPECT_EQ(column(dst, "name"), QStringList({"橙子", "", "香蕉", ""}));
  dst.first();
  EXPECT_FALSE(dst.fieldByName("name").isNull());
  dst.last();
  EXPECT_TRUE(dst.fieldByName("name").isNull());
  DataSet shape;
  shape.copyStructure(src);
  EXPECT_FALSE(shape.active());
  shape.createDataSet();
  EXPECT_EQ(shape.fieldCount(), 11);
  EXPECT_EQ(shape.recordCount(), 0);
  dst.copyFrom(dst);  // onto itself
  EXPECT_EQ(dst.recordCount(), 4);
}
