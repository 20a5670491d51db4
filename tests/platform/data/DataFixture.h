#pragma once
// A small goods-stock dataset shared by the dataset tests.
#include "platform/data/DataSet.h"

namespace tovrin::test {

// id, code, name, qty (integer), price (money), rate (float), ok (boolean),
// day (date), stamp (date-time), note (memo), pic (blob); six records:
//   1 A001 苹果   5  2.5   ...
inline void fillGoods(DataSet& ds) {
  ds.clear();
  ds.addFieldDef("id", FieldType::Integer);
  ds.addFieldDef("code", FieldType::String, 20);
  ds.addFieldDef("name", FieldType::String, 40);
  ds.addFieldDef("qty", FieldType::Integer);
  ds.addFieldDef("price", FieldType::Money);
  ds.addFieldDef("rate", FieldType::Float);
  ds.addFieldDef("ok", FieldType::Boolean);
  ds.addFieldDef("day", FieldType::Date);
  ds.addFieldDef("stamp", FieldType::DateTime);
  ds.addFieldDef("note", FieldType::Memo);
  ds.addFieldDef("pic", FieldType::Blob);
  ds.createDataSet();
  auto day = [](int d) { return Value(QDateTime(QDate(2026, 1, d), QTime(0, 0))); };
  auto stamp = [](int h) { return Value(QDateTime(QDate(2026, 1, 1), QTime(h, 15, 30))); };
  ds.appendRecord({1, "A001", "苹果", 5, Money::fromString("2.5"), 0.5, true, day(1), stamp(1), "红富士", Value::bytes("x")});
  ds.appendRecord({2, "a002", "香蕉", 12, Money::fromString("3.25"), 1.5, false, day(2), stamp(2), "", Value()});
  ds.appendRecord({3, "B001", "橙子", 20, Money::fromString("4"), 2.0, true, day(3), Value(), Value(), Value()});
  ds.appendRecord({4, "A003", "Apple 's", 0, Value(), Value(), Value(), Value(), stamp(4), "n", Value()});
  ds.appendRecord({5, "C001", Value(), 11, Money::fromString("-1.0001"), -3.0, false, day(5), stamp(5), Value(), Value()});
  ds.appendRecord({6, "A004", "", 15, Money::fromString("10"), 7.25, true, day(6), stamp(6), "x", Value()});
}

}  // namespace tovrin::test
