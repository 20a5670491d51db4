#pragma once
// Fields of a dataset's current record as the document code reads them: a
// missing field reads "" or 0.
#include <QString>

#include "platform/data/DataSet.h"

namespace tovrin::bills {

inline QString FieldText(DataSet& ds, const QString& name) {
  Field* f = ds.findField(name);
  return f ? f->asString() : QString();
}

inline qint64 FieldInt(DataSet& ds, const QString& name) {
  Field* f = ds.findField(name);
  return f ? f->asInteger() : 0;
}

}  // namespace tovrin::bills
