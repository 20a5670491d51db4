// Writes the starting corpus of the fuzz targets: packets of every field
// type (plain and compressed), value lists and filter texts.
#include <QDir>
#include <QFile>
#include <cstdio>

#include "platform/data/DataSet.h"
#include "platform/data/Packet.h"

using namespace tovrin;

static void write(const QString& path, const QByteArray& b) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(b);
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const QString dir = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(dir + "/packet");
  QDir().mkpath(dir + "/filter");
  DataSet ds;
  ds.addFieldDef("id", FieldType::Integer);
  ds.addFieldDef("code", FieldType::String, 10, true);
  ds.addFieldDef("qty", FieldType::Float);
  ds.addFieldDef("price", FieldType::Money);
  ds.addFieldDef("ok", FieldType::Boolean);
  ds.addFieldDef("day", FieldType::Date);
  ds.addFieldDef("stamp", FieldType::DateTime);
  ds.addFieldDef("note", FieldType::Memo);
  ds.addFieldDef("pic", FieldType::Blob);
  ds.addFieldDef("名称", FieldType::String);
  ds.createDataSet();
  write(dir + "/packet/empty", ds.toPacket());
  ds.appendRecord({1, "A1", 2.5, Money::fromString("3.5"), true, QDateTime(QDate(2026, 1, 2), QTime(0, 0)),
                   QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)), "memo", Value::bytes("b"), "苹果"});
  ds.appendRecord({2, "B", Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value()});
  write(dir + "/packet/small", ds.toPacket());
  for (int i = 0; i < 400; ++i) ds.appendRecord({i, QString("C%1").arg(i), i * 0.5, Value(), i % 2 == 0});
  write(dir + "/packet/compressed", ds.toPacket());
  write(dir + "/packet/values", encodeValues({Value(), true, 5, 2.5, Money::fromRaw(7), "文本",
                                              QDateTime(QDate(2026, 1, 1), QTime(1, 2)), Value::bytes("x"),
                                              Value::packet("TVPK")}));
  const char* filters[] = {"id = 1", "code like 'A%' and not (qty > 2)", "price is not null or ok",
                           "day >= '2026-01-01' and stamp < '2027-01-01 00:00:00'", "id in (1, 2, -3.5e2)",
                           "[名称] = '苹果' or note <> \"x\"", "pic like '%b_'"};
  int n = 0;
  for (const char* f : filters) write(dir + QString("/filter/%1").arg(n++), QByteArray(f));
  return 0;
}
