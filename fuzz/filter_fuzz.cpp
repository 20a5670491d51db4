// libFuzzer target: the filter parser and evaluator on a small dataset with
// a field of every type. Any text either filters or raises Error, and a
// refused text leaves the previous filter in force.
#include <cstdint>
#include <cstdlib>

#include "platform/data/DataSet.h"

using namespace tovrin;

namespace {
DataSet& dataset() {
  static DataSet* ds = [] {
    auto* d = new DataSet;
    d->addFieldDef("id", FieldType::Integer);
    d->addFieldDef("code", FieldType::String, 10);
    d->addFieldDef("qty", FieldType::Float);
    d->addFieldDef("price", FieldType::Money);
    d->addFieldDef("ok", FieldType::Boolean);
    d->addFieldDef("day", FieldType::Date);
    d->addFieldDef("stamp", FieldType::DateTime);
    d->addFieldDef("note", FieldType::Memo);
    d->addFieldDef("pic", FieldType::Blob);
    d->addFieldDef("名称", FieldType::String);
    d->createDataSet();
    d->appendRecord({1, "A1", 2.5, Money::fromString("3.5"), true, QDateTime(QDate(2026, 1, 2), QTime(0, 0)),
                     QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)), "memo", Value::bytes("b"), "苹果"});
    d->appendRecord({2, Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value()});
    d->appendRecord({3, "", -1e300, Money::fromRaw(INT64_MIN + 1), false, Value(), Value(), "", Value(), ""});
    d->setFilter("id > 1");
    d->setFiltered(true);
    return d;
  }();
  return *ds;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DataSet& ds = dataset();
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString before = ds.filter();
  const int count = ds.recordCount();
  try {
    ds.setFilter(text);
    if (ds.recordCount() > 3) std::abort();
  } catch (const Error&) {
    if (ds.filter() != before || ds.recordCount() != count) std::abort();
  }
  ds.setFilter("id > 1");
  return 0;
}
