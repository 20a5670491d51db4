// Result sets read straight into column storage: the field type each column
// takes from the values it holds, texts of every script, and the names.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "appserver/SqlUtil.h"
#include "platform/data/DataSet.h"
#include "platform/data/Packet.h"
#include "platform/data/Table.h"

namespace tovrin::server {

namespace {

struct MemoryDb {
  sqlite3* db = nullptr;
  MemoryDb() { sqlite3_open(":memory:", &db); }
  ~MemoryDb() { sqlite3_close(db); }
};

}  // namespace

TEST(ResultReader, ColumnsTakeTheTypeTheirValuesNeed) {
  MemoryDb m;
  ExecOrThrow(m.db, QStringLiteral(
                        "CREATE TABLE t(k INTEGER, n INTEGER, r REAL, x, b, e REAL, s TEXT);"
                        "INSERT INTO t VALUES(1, 5, 2.5, 7, NULL, NULL, NULL);"
                        "INSERT INTO t VALUES(2, NULL, 3, '八', x'00ff', NULL, NULL);"
                        "INSERT INTO t VALUES(3, -9, 1.0 / 3, 1.5, 4, NULL, NULL);"));
  Statement st(m.db, QStringLiteral("SELECT k, n, r, x, b, e, s, r AS R, k + 0.0001 AS m FROM t ORDER BY k"));
  DataSet ds;
  ReadResult(st, ds);
  ASSERT_EQ(ds.recordCount(), 3);
  struct Case {
    const char* field;
    FieldType type;
    std::vector<Value> values;
  };
  const std::vector<Case> cases = {
      {"k", FieldType::Integer, {int64_t(1), int64_t(2), int64_t(3)}},
      {"n", FieldType::Integer, {int64_t(5), Value(), int64_t(-9)}},
      {"r", FieldType::Float, {2.5, 3.0, 1.0 / 3}},  // 1/3 is no amount
      {"x", FieldType::String, {"7", "八", "1.5"}},  // numbers before a text become texts
      {"b", FieldType::Blob, {Value(), Value::bytes(QByteArray("\x00\xff", 2)), Value::bytes("4")}},
      {"e", FieldType::Float, {Value(), Value(), Value()}},   // nulls only: the declared type
      {"s", FieldType::String, {Value(), Value(), Value()}},
      {"_R", FieldType::Float, {2.5, 3.0, 1.0 / 3}},          // a name taken ignoring case
      {"m", FieldType::Money, {Money::fromString("1.0001"), Money::fromString("2.0001"), Money::fromString("3.0001")}},
  };
  for (const Case& c : cases) {
    const int f = ds.fieldIndex(QLatin1String(c.field));
    ASSERT_GE(f, 0) << c.field;
    EXPECT_EQ(ds.fieldDefs()[size_t(f)].type, c.type) << c.field;
    for (int r = 0; r < 3; ++r) EXPECT_EQ(ds.cell(r, f), c.values[size_t(r)]) << c.field << " row " << r;
  }
}

// A result read in pieces (one statement per piece, a piece of nulls and an
// empty one among them) is the result one statement gives: each column takes
// the type all pieces' values need.
TEST(ResultReader, PiecesJoinAsOneResult) {
  MemoryDb m;
  ExecOrThrow(m.db, QStringLiteral(
                        "CREATE TABLE t(k INTEGER, n INTEGER, r REAL, x, b, s TEXT);"
                        "INSERT INTO t VALUES(1, 5, 2.5, 7, NULL, 'a');"
                        "INSERT INTO t VALUES(2, NULL, 3, '八', x'00ff', '');"
                        "INSERT INTO t VALUES(3, -9, 1.0 / 3, 1.5, 4, NULL);"
                        "INSERT INTO t VALUES(4, 6, 0.25, 8, 'z', '矿泉水');"));
  const QString select = QStringLiteral("SELECT k, n, r, x, b, s, r AS R, k + 0.0001 AS m FROM t");
  Statement whole(m.db, select + QStringLiteral(" ORDER BY k"));
  const QByteArray expected = data::encodeTable(ReadTable(whole), nullptr);
  for (const std::vector<const char*>& cuts : std::vector<std::vector<const char*>>{
           {"k <= 1", "k = 2", "k = 9", "k >= 3"}, {"k = 1", "k > 1"}, {"k <= 4"}}) {
    ResultPieces pieces(cuts.size());
    for (size_t i = 0; i < cuts.size(); ++i) {
      Statement st(m.db, select + QStringLiteral(" WHERE %1 ORDER BY k").arg(QLatin1String(cuts[i])));
      pieces.read(i, st);
    }
    EXPECT_EQ(data::encodeTable(pieces.table(), nullptr), expected) << cuts.size() << " pieces";
  }
}

TEST(ResultReader, TextsOfEveryScriptAndMalformedBytes) {
  MemoryDb m;
  Statement st(m.db, QStringLiteral("SELECT ?1 AS t UNION ALL SELECT ?2 UNION ALL SELECT ?3 UNION ALL SELECT CAST(?4 AS TEXT)"));
  const QString mixed = QStringLiteral("矿泉水 Water ü €");
  const QString astral = QString::fromUcs4(U"\U0001F600 表情");
  st.bind(1, mixed).bind(2, astral).bind(3, QString());
  sqlite3_bind_blob(st.handle(), 4, "a\xff" "b\xe4\xb8", 5, SQLITE_STATIC);  // a stray byte, a cut character
  DataSet ds;
  ReadResult(st, ds);
  ASSERT_EQ(ds.recordCount(), 4);
  EXPECT_EQ(ds.cell(0, 0), Value(mixed));
  EXPECT_EQ(ds.cell(1, 0), Value(astral));
  EXPECT_EQ(ds.cell(2, 0), Value(QString()));
  EXPECT_EQ(ds.cell(3, 0).toString(), QStringLiteral("a\uFFFDb\uFFFD\uFFFD"));
}

}  // namespace tovrin::server
