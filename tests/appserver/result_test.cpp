// Result sets read straight into column storage: the field type each column
// takes from the values it holds, texts of every script, and the names.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCryptographicHash>

#include "appserver/MemoryBudget.h"
#include "appserver/SqlUtil.h"
#include "common/Error.h"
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

// A text keeps its first 8000 UTF-16 units, whatever its script; only
// that much of it is copied out of the statement.
TEST(ResultReader, LongTextsKeepTheirFirst8000Units) {
  const QString han(8100, QChar(0x8868));                      // 表: three bytes, one unit
  const QString astral = QString::fromUcs4(U"\U0001F600").repeated(5000);  // four bytes, two units
  struct Case {
    QString text, kept;
  } cases[] = {
      {QString(30000, QChar('a')), QString(8000, QChar('a'))},
      {han, han.left(8000)},
      {QStringLiteral("a") + han, QStringLiteral("a") + han.left(7999)},  // the cut falls inside a character
      {astral, astral.left(8000)},
  };
  for (const Case& c : cases) {
    MemoryDb m;
    Statement st(m.db, QStringLiteral("SELECT ?1 AS t"));
    st.bind(1, c.text);
    DataSet ds;
    ReadResult(st, ds);
    EXPECT_EQ(ds.cell(0, 0).toString(), c.kept) << c.text.size();
  }
}

// What SQLite builds for a statement counts against the budget as it is
// built: a row of values past the budget is refused before it is whole,
// one within it is read, and the budget is whole again afterwards.
TEST(ResultReader, WhatSqliteBuildsIsChargedAsItIsBuilt) {
  ASSERT_TRUE(InstallSqliteCharging());
  MemoryBudget budget(int64_t(128) << 20);
  auto read = [&](int columns) {
    BudgetHold hold(&budget);
    SqliteCharge charge;
    QStringList cols;
    for (int c = 0; c < columns; ++c) cols << QStringLiteral("printf('%.*c', 10000000, 'a') AS c%1").arg(c);
    MemoryDb m;
    Statement st(m.db, QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")));
    try {
      ReadTable(st);
    } catch (const Error& e) {
      return e.message();
    }
    return QString();
  };
  EXPECT_EQ(read(4), QString());                     // 40 MB (and what printf grows on the way)
  EXPECT_TRUE(read(16).contains(kBudgetSpentText));  // 160 MB
  EXPECT_EQ(budget.used(), 0);
}

// The packets of results read from a statement are the bytes they always
// were (the checksums were taken from the reader and writer before they
// worked in blocks), and they decode into the values the statement gave.
// One table of every kind of value, small (written in one piece) and large
// (columns read in many blocks and written on several threads).
TEST(ResultReader, PacketsKeepTheirBytes) {
  MemoryDb m;
  // rows: null, integer, real, amount, Chinese text, control characters,
  // empty text against null, blob; a column turning from numbers to text and
  // one from text to bytes
  const QString select = QStringLiteral(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
      "SELECT i AS id, CASE WHEN i % 7 = 0 THEN NULL ELSE i * 1000 - 3 END AS qty, "
      "i / 3.0 AS ratio, CASE WHEN i % 11 = 0 THEN NULL ELSE i * 0.0125 END AS amount, "
      "(i % 50) * 2.5 AS price, -i * 100000000000 AS big, i % 2 AS flag, "
      "printf('商品%05d号矿泉水', i) AS name, CASE i % 4 WHEN 0 THEN NULL WHEN 1 THEN '' ELSE printf('备注%d', i) END AS note, "
      "printf('a%sb%sc', char(1), char(31)) || char(9) || i AS ctrl, printf('SP%05d', i % 3000) AS code, "
      "CASE WHEN i % 5 = 0 THEN NULL ELSE CAST(printf('%08x', i) AS BLOB) END AS raw, "
      "CASE WHEN i < %1 THEN i ELSE '末行' END AS mixed, CASE WHEN i < %1 THEN printf('t%d', i) ELSE x'00ff01' END AS tb, "
      "NULL AS blank, CASE WHEN i % 3 = 0 THEN 1.5 ELSE i END AS intreal, "
      "printf('%s', char(20013 + i % 100, 0x1F600 - i % 3)) AS wide, '2026-01-05' AS outdate, "
      "i % 200 + 1 AS rowno, CASE WHEN i % 9 = 0 THEN NULL ELSE 'Latin ü' END AS latin, "
      "i * 12 AS baseqty, i * 0.01 AS cents, i * 1.13 AS taxprice, 13 AS tax, "
      "CASE WHEN i % 13 = 0 THEN NULL ELSE -i END AS neg, printf('69%011d', i) AS barcode, "
      "i % 3 = 0 AS state, 0 AS sid, 1.0 AS one, printf('%.*c', i % 40, 'x') AS pad FROM n");
  struct Case {
    int rows;
    const char* sha256;
  };
  for (const Case& c : std::vector<Case>{{50, "9c79bcfc2910e45b31c2e2eaf8007b02ea89aefaf27328771e60dd13fe68f136"}, {40000, "9051e908e4366a51728cba9f6298182114212bd1a0f03d7c33470e5212037aa1"}}) {
    Statement st(m.db, select.arg(c.rows));
    const QByteArray packet = data::encodeTable(ReadTable(st), nullptr);
    EXPECT_EQ(QCryptographicHash::hash(packet, QCryptographicHash::Sha256).toHex().toStdString(), c.sha256) << c.rows;
    DataSet ds;
    ds.loadFromPacket(packet);
    ASSERT_EQ(ds.recordCount(), c.rows);
    ASSERT_EQ(ds.fieldCount(), 30);
    EXPECT_EQ(data::encodeTable(ds.storage(), nullptr), packet) << c.rows;
    Statement again(m.db, select.arg(c.rows));
    for (int r = 0; again.step(); ++r) {
      for (int f = 0; f < 30; ++f) {
        sqlite3_stmt* s = again.handle();
        const Value got = ds.cell(r, f);
        switch (sqlite3_column_type(s, f)) {
          case SQLITE_NULL: ASSERT_TRUE(got.isNull()) << r << "," << f; break;
          case SQLITE_INTEGER:
            if (got.kind() == Value::Kind::Text) ASSERT_EQ(got.toString(), again.text(f)) << r << "," << f;
            else ASSERT_EQ(got.toDouble(), sqlite3_column_double(s, f)) << r << "," << f;
            break;
          case SQLITE_FLOAT: ASSERT_NEAR(got.toDouble(), sqlite3_column_double(s, f), 1e-9) << r << "," << f; break;
          case SQLITE_TEXT:
            if (got.kind() == Value::Kind::Bytes) ASSERT_EQ(got.toBytes(), again.text(f).toUtf8()) << r << "," << f;
            else ASSERT_EQ(got.toString(), again.text(f)) << r << "," << f;
            break;
          default:
            ASSERT_EQ(got.toBytes(), QByteArray(static_cast<const char*>(sqlite3_column_blob(s, f)),
                                                sqlite3_column_bytes(s, f))) << r << "," << f;
        }
      }
    }
  }
}

// Texts of a long result are converted while the statement is still being
// stepped, a block at a time: the result is the one a result read in short
// pieces gives (converted at the end), with a column turning from numbers to
// texts and one from texts to bytes half-way, nulls and empty texts at the
// blocks' edges.
TEST(ResultReader, TextsConvertedWhileSteppingMatchTheEnd) {
  MemoryDb m;
  const QString select = QStringLiteral(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
      "SELECT i, CASE WHEN i % 16384 IN (0, 1) THEN NULL WHEN i % 16384 = 2 THEN '' ELSE printf('第%d行', i) END AS t, "
      "CASE WHEN i < 20000 THEN i ELSE printf('文本%d', i) END AS it, "
      "CASE WHEN i < 30000 THEN printf('t%d', i) ELSE CAST(printf('b%d', i) AS BLOB) END AS tb, "
      "CASE WHEN i % 3 = 0 THEN NULL ELSE printf('%.*c', i % 300, 'x') END AS pad FROM n WHERE i BETWEEN ?1 AND ?2");
  Statement whole(m.db, select);
  whole.bind(1, Value(int64_t(1))).bind(2, Value(int64_t(50000)));
  const QByteArray expected = data::encodeTable(ReadTable(whole), nullptr);
  ResultPieces pieces(5);
  for (int i = 0; i < 5; ++i) {
    Statement st(m.db, select);
    st.bind(1, Value(int64_t(i * 10000 + 1))).bind(2, Value(int64_t(i * 10000 + 10000)));
    pieces.read(size_t(i), st);
  }
  EXPECT_EQ(data::encodeTable(pieces.table(), nullptr), expected);
}

}  // namespace tovrin::server
