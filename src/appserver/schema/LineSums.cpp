#include "appserver/schema/LineSums.h"

#include <sqlite3.h>

#include <functional>

namespace tovrin::server::schema {

namespace {

const char* const kKeyColumns = "dim, period, djType, member, itype, gift, red";
// The line columns a change of which moves the line to other keys.
const char* const kLineKeys[] = {"id", "goodsid", "itype", "RowTypeName", "IntoStock_id"};
// The header columns the keys read.
const char* const kHeaderKeys[] = {"id", "dj_state", "date", "djType", "isred", "isredword",
                                   "wldw_id", "jsr_id", "dep_id", "IntoStock_id", "OutStock_id"};
// The triggers write only while the sums are not suspended.
const char* const kActive = "(SELECT suspended FROM djLineSumState) IS NOT 1";

// A value of the line alias in ten-thousandths.
using ValueOf = std::function<QString(const QString& column)>;

// The sums kept: per member of one dimension (djLineSum), and per goods and
// member of another dimension (djLineSumPair, whose `other` is the other
// dimension's member).
enum class Kind { Single, Pair };
const char* tableOf(Kind k) { return k == Kind::Single ? "djLineSum" : "djLineSumPair"; }
const char* keysOf(Kind k) {
  return k == Kind::Single ? kKeyColumns : "dim, other, period, djType, member, itype, gift, red";
}

// The keys and sums of a set of lines (alias `line`) with their header
// (alias `header`), multiplied by `sign`, grouped by key; of one line (a
// trigger's NEW or OLD: one row per dimension) without grouping.
QString contribution(Kind kind, const QString& line, const QString& header, const QString& from, const QString& where, int sign,
                     const ValueOf& value, const QString& lineCount, bool oneLine = false) {
  const QString member =
      QStringLiteral("CASE d.dim WHEN %1 THEN ifnull(%3.goodsid, 0) WHEN %2 THEN ifnull(%4.wldw_id, 0) ")
          .arg(int(SumDimension::Goods))
          .arg(int(SumDimension::Partner))
          .arg(line, header) +
      QStringLiteral("WHEN %1 THEN ifnull(%2, 0) WHEN %3 THEN ifnull(%4.jsr_id, 0) ELSE ifnull(%4.dep_id, 0) END")
          .arg(int(SumDimension::Warehouse))
          .arg(LineWarehouse(line, header))
          .arg(int(SumDimension::Employee))
          .arg(header);
  QStringList sums{QStringLiteral("%1 * %2").arg(sign).arg(lineCount)};
  for (const QString& c : LineSumColumns())
    sums << QString::fromLatin1(oneLine ? "%1 * (%2)" : "%1 * sum(%2)").arg(sign).arg(value(c));
  // a pair's dimension is the other one (never goods), its `other` that
  // dimension's member and its member the goods
  QStringList dims;
  for (SumDimension d : {SumDimension::Goods, SumDimension::Partner, SumDimension::Warehouse, SumDimension::Employee,
                         SumDimension::Department})
    if (kind == Kind::Single || d != SumDimension::Goods) dims << QString::number(int(d));
  const QString period = QStringLiteral("ifnull(substr(%1.date, 1, 7), ''), ifnull(%1.djType, 0)").arg(header);
  const QString keys = kind == Kind::Single
                           ? QStringLiteral("d.dim, %1, %2").arg(period, member)
                           : QStringLiteral("d.dim, %1, %2, ifnull(%3.goodsid, 0)").arg(member, period, line);
  return QStringLiteral("SELECT %1, ifnull(%2.itype, 0) <> 0, ifnull(%2.RowTypeName, '') <> '', ifnull(%3.isred, 0) <> 0 OR "
                        "ifnull(%3.isredword, 0) <> 0, %4 FROM (SELECT %5) AS d, ")
             .arg(keys, line, header, sums.join(QStringLiteral(", ")),
                  dims.join(QStringLiteral(" AS dim UNION ALL SELECT ")) + QStringLiteral(" AS dim")) +
         from + QStringLiteral(" WHERE ") + where +
         (oneLine                ? QString()
          : kind == Kind::Single ? QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7")
                                 : QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8"));
}

// A value in ten-thousandths, rounded half away from zero, in plain SQL so
// that the triggers also run on a connection without the server functions.
QString units(const QString& value) { return QStringLiteral("CAST(round(ifnull(%1, 0) * 10000) AS INTEGER)").arg(value); }

ValueOf unitsOf(const QString& line) {
  return [line](const QString& c) { return units(line + u'.' + c); };
}

// Adds a contribution to the stored sums.
QString upsert(Kind kind, const QString& select) {
  QStringList sets{QStringLiteral("lines = lines + excluded.lines")};
  for (const QString& c : LineSumColumns()) sets << QStringLiteral("%1 = %1 + excluded.%1").arg(c);
  return QStringLiteral("INSERT INTO %5(%1, lines, %2) %3 ON CONFLICT(%1) DO UPDATE SET %4;")
      .arg(QLatin1String(keysOf(kind)), LineSumColumns().join(QStringLiteral(", ")), select, sets.join(QStringLiteral(", ")),
           QLatin1String(tableOf(kind)));
}

// One line of djList (NEW or OLD) with its posted header.
QString lineChange(Kind kind, const char* alias, int sign, bool oneLine) {
  const QString l = QLatin1String(alias);
  return upsert(kind, contribution(kind, l, QStringLiteral("a"), QStringLiteral("djindex AS a"),
                                   QStringLiteral("a.id = %1.id AND a.dj_state = 2").arg(l), sign, unitsOf(l),
                                   QString::fromLatin1(oneLine ? "1" : "count(*)"), oneLine));
}

// Every line of a header (NEW or OLD), when it is posted.
QString documentChange(Kind kind, const char* alias, int sign) {
  const QString h = QLatin1String(alias);
  return upsert(kind, contribution(kind, QStringLiteral("l"), h, QStringLiteral("djList AS l"),
                                   QStringLiteral("l.id = %1.id AND %1.dj_state = 2").arg(h), sign, unitsOf(QStringLiteral("l")),
                                   QStringLiteral("count(*)")));
}

// "a.x IS NOT b.x OR ..." over the columns.
template <size_t N>
QString anyDiffers(const char* const (&columns)[N]) {
  QStringList parts;
  for (const char* c : columns) parts << QStringLiteral("old.%1 IS NOT new.%1").arg(QLatin1String(c));
  return parts.join(QStringLiteral(" OR "));
}

QString allColumns(Kind kind) {
  return QStringLiteral("%1, lines, %2").arg(QLatin1String(keysOf(kind)), LineSumColumns().join(QStringLiteral(", ")));
}

QString freshSums(Kind kind) {
  return contribution(kind, QStringLiteral("l"), QStringLiteral("a"), QStringLiteral("djList AS l JOIN djindex AS a ON a.id = l.id"),
                      QStringLiteral("a.dj_state = 2"), 1, unitsOf(QStringLiteral("l")), QStringLiteral("count(*)"));
}

// The triggers that keep the sums of `kinds`, each change written to all of
// them; a line's own change ungrouped where `oneLine` (the grouped form is
// that of the first set of triggers).
QString triggersSql(std::initializer_list<Kind> kinds, bool oneLine) {
  auto each = [&](const std::function<QString(Kind)>& f) {
    QString out;
    for (Kind k : kinds) out += f(k) + u' ';
    return out;
  };
  QStringList lineKeys, headerKeys, values;
  for (const char* k : kLineKeys) lineKeys << QLatin1String(k);
  for (const char* k : kHeaderKeys) headerKeys << QLatin1String(k);
  for (const QString& c : LineSumColumns()) values << QStringLiteral("old.%1 IS NOT new.%1").arg(c);
  const QString active = QLatin1String(kActive);
  QString sql;
  sql += QStringLiteral("CREATE TRIGGER trg_linesum_line_in AFTER INSERT ON djList WHEN %1 BEGIN %2END;")
             .arg(active, each([&](Kind k) { return lineChange(k, "new", 1, oneLine); }));
  sql += QStringLiteral("CREATE TRIGGER trg_linesum_line_out AFTER DELETE ON djList WHEN %1 BEGIN %2END;")
             .arg(active, each([&](Kind k) { return lineChange(k, "old", -1, oneLine); }));
  sql += QStringLiteral("CREATE TRIGGER trg_linesum_line_keys AFTER UPDATE OF %1 ON djList WHEN %2 AND (%3) BEGIN %4END;")
             .arg(lineKeys.join(QStringLiteral(", ")), active, anyDiffers(kLineKeys),
                  each([&](Kind k) { return lineChange(k, "old", -1, oneLine) + u' ' + lineChange(k, "new", 1, oneLine); }));
  // an amount changed in place (the cost written back at posting): the difference
  const ValueOf delta = [](const QString& c) { return units(QStringLiteral("new.") + c) + u'-' + units(QStringLiteral("old.") + c); };
  sql += QStringLiteral("CREATE TRIGGER trg_linesum_line_values AFTER UPDATE OF %1 ON djList WHEN %2 AND NOT (%3) AND (%4) "
                        "BEGIN %5END;")
             .arg(LineSumColumns().join(QStringLiteral(", ")), active, anyDiffers(kLineKeys), values.join(QStringLiteral(" OR ")),
                  each([&](Kind k) {
                    return upsert(k, contribution(k, QStringLiteral("new"), QStringLiteral("a"), QStringLiteral("djindex AS a"),
                                                  QStringLiteral("a.id = new.id AND a.dj_state = 2"), 1, delta, QStringLiteral("0"),
                                                  oneLine));
                  }));
  sql += QStringLiteral("CREATE TRIGGER trg_linesum_doc_in AFTER INSERT ON djindex WHEN %1 AND new.dj_state = 2 BEGIN %2END;")
             .arg(active, each([](Kind k) { return documentChange(k, "new", 1); }));
  sql += QStringLiteral("CREATE TRIGGER trg_linesum_doc_out AFTER DELETE ON djindex WHEN %1 AND old.dj_state = 2 BEGIN %2END;")
             .arg(active, each([](Kind k) { return documentChange(k, "old", -1); }));
  sql += QStringLiteral("CREATE TRIGGER trg_linesum_doc_change AFTER UPDATE OF %1 ON djindex WHEN %2 AND (old.dj_state = 2 "
                        "OR new.dj_state = 2) AND (%3) BEGIN %4END;")
             .arg(headerKeys.join(QStringLiteral(", ")), active, anyDiffers(kHeaderKeys),
                  each([](Kind k) { return documentChange(k, "old", -1) + u' ' + documentChange(k, "new", 1); }));
  return sql;
}

const char* const kTriggers[] = {"trg_linesum_line_in",     "trg_linesum_line_out",  "trg_linesum_line_keys",
                                 "trg_linesum_line_values", "trg_linesum_doc_in",    "trg_linesum_doc_out",
                                 "trg_linesum_doc_change"};

QString sumColumnsSql() {
  QStringList sums;
  for (const QString& c : LineSumColumns()) sums << c + QStringLiteral(" INTEGER NOT NULL DEFAULT 0");
  return sums.join(QStringLiteral(", "));
}

bool exec(sqlite3* db, const QString& sql, QString* error) {
  char* msg = nullptr;
  if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &msg) == SQLITE_OK) return true;
  if (error) *error = QString::fromUtf8(msg ? msg : sqlite3_errmsg(db));
  sqlite3_free(msg);
  return false;
}

// The first column of the first row (0 without one), or -1 with the error.
qint64 scalar(sqlite3* db, const QString& sql, QString* error) {
  sqlite3_stmt* st = nullptr;
  qint64 n = -1;
  if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
    if (rc == SQLITE_DONE) n = 0;
  }
  if (n < 0 && error) *error = QString::fromUtf8(sqlite3_errmsg(db));
  sqlite3_finalize(st);
  return n;
}

}  // namespace

const QStringList& LineSumColumns() {
  static const QStringList c = {"qty",      "BaseQty",   "fdwqty",      "Total",     "lsTotal",
                                "discounttotal", "Taxtotal", "taxTotalSum", "costtotal", "yftotal"};
  return c;
}

QString LineWarehouse(const QString& line, const QString& header) {
  return QStringLiteral("(CASE WHEN %1.IntoStock_id > 0 THEN %1.IntoStock_id WHEN %2.IntoStock_id > 0 THEN %2.IntoStock_id "
                        "ELSE %2.OutStock_id END)")
      .arg(line, header);
}

QString LineSumsSchemaSql() {
  const QString sql = QStringLiteral(
                          "CREATE TABLE djLineSum(dim INTEGER NOT NULL, period TEXT NOT NULL, djType INTEGER NOT NULL, member "
                          "INTEGER NOT NULL, itype INTEGER NOT NULL, gift INTEGER NOT NULL, red INTEGER NOT NULL, lines INTEGER "
                          "NOT NULL DEFAULT 0, %1, PRIMARY KEY(%2)) WITHOUT ROWID;"
                          "CREATE TABLE djLineSumState(suspended INTEGER NOT NULL DEFAULT 0);"
                          "INSERT INTO djLineSumState(suspended) VALUES(0);")
                          .arg(sumColumnsSql(), QLatin1String(kKeyColumns));
  return sql + triggersSql({Kind::Single}, false) +
         QStringLiteral("INSERT INTO djLineSum(%1) %2;").arg(allColumns(Kind::Single), freshSums(Kind::Single));
}

QString LineSumPairsSchemaSql() {
  QString sql = QStringLiteral(
                    "CREATE TABLE djLineSumPair(dim INTEGER NOT NULL, other INTEGER NOT NULL, period TEXT NOT NULL, djType "
                    "INTEGER NOT NULL, member INTEGER NOT NULL, itype INTEGER NOT NULL, gift INTEGER NOT NULL, red INTEGER NOT "
                    "NULL, lines INTEGER NOT NULL DEFAULT 0, %1, PRIMARY KEY(%2)) WITHOUT ROWID;")
                    .arg(sumColumnsSql(), QLatin1String(keysOf(Kind::Pair)));
  for (const char* t : kTriggers) sql += QStringLiteral("DROP TRIGGER IF EXISTS %1;").arg(QLatin1String(t));
  // (filled only while the sums are kept: a suspended set gets them at its rebuild)
  return sql + triggersSql({Kind::Single, Kind::Pair}, true) +
         QStringLiteral("INSERT INTO djLineSumPair(%1) SELECT * FROM (%2) WHERE %3;")
             .arg(allColumns(Kind::Pair), freshSums(Kind::Pair), QLatin1String(kActive));
}

bool RebuildLineSums(sqlite3* db, QString* error) {
  return exec(db,
              QStringLiteral("DELETE FROM djLineSum; INSERT INTO djLineSum(%1) %2; DELETE FROM djLineSumPair; INSERT INTO "
                             "djLineSumPair(%3) %4; UPDATE djLineSumState SET suspended = 0;")
                  .arg(allColumns(Kind::Single), freshSums(Kind::Single), allColumns(Kind::Pair), freshSums(Kind::Pair)),
              error);
}

bool SuspendLineSums(sqlite3* db, QString* error) {
  return exec(db, QStringLiteral("UPDATE djLineSumState SET suspended = 1"), error);
}

bool RemoveFromLineSums(sqlite3* db, const QString& documentIds, const std::function<void()>& remove, QString* error) {
  const qint64 suspended = scalar(db, QStringLiteral("SELECT suspended FROM djLineSumState"), error);
  if (suspended < 0) return false;
  if (suspended == 1) {
    remove();
    return true;
  }
  // the lines that go (drafts' included: a bound is enough) against all posted ones
  const qint64 going = scalar(db, QStringLiteral("SELECT count(*) FROM djList WHERE id IN (%1)").arg(documentIds), error);
  const qint64 all = scalar(
      db, QStringLiteral("SELECT ifnull(sum(lines), 0) FROM djLineSum WHERE dim = %1").arg(int(SumDimension::Goods)), error);
  if (going < 0 || all < 0) return false;
  const bool rebuild = 2 * going >= all;
  if (!rebuild)
    for (Kind k : {Kind::Single, Kind::Pair})
      if (!exec(db,
                upsert(k, contribution(k, QStringLiteral("l"), QStringLiteral("a"),
                                       QStringLiteral("djList AS l JOIN djindex AS a ON a.id = l.id"),
                                       QStringLiteral("a.dj_state = 2 AND a.id IN (%1)").arg(documentIds), -1,
                                       unitsOf(QStringLiteral("l")), QStringLiteral("count(*)"))),
                error))
        return false;
  if (!SuspendLineSums(db, error)) return false;
  remove();
  if (rebuild) return RebuildLineSums(db, error);
  // keys left at nothing go, as a rebuild leaves none
  QStringList zero{QStringLiteral("lines = 0")};
  for (const QString& c : LineSumColumns()) zero << c + QStringLiteral(" = 0");
  return exec(db,
              QStringLiteral("DELETE FROM djLineSum WHERE %1; DELETE FROM djLineSumPair WHERE %1; UPDATE djLineSumState SET "
                             "suspended = 0;")
                  .arg(zero.join(QStringLiteral(" AND "))),
              error);
}

qint64 LineSumDifferences(sqlite3* db, QString* error) {
  // rows whose lines all went (a reversal, a deletion) stay as zeros until the next rebuild
  QStringList nonZero{QStringLiteral("lines <> 0")};
  for (const QString& c : LineSumColumns()) nonZero << c + QStringLiteral(" <> 0");
  qint64 total = 0;
  for (Kind k : {Kind::Single, Kind::Pair}) {
    const QString sql =
        QStringLiteral("WITH fresh(%1) AS (%2), stored AS (SELECT %1 FROM %4 WHERE %3) SELECT (SELECT count(*) FROM "
                       "(SELECT * FROM fresh EXCEPT SELECT * FROM stored)) + (SELECT count(*) FROM (SELECT * FROM stored "
                       "EXCEPT SELECT * FROM fresh))")
            .arg(allColumns(k), freshSums(k), nonZero.join(QStringLiteral(" OR ")), QLatin1String(tableOf(k)));
    sqlite3_stmt* st = nullptr;
    qint64 n = -1;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int64(st, 0);
    else if (error)
      *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    if (n < 0) return -1;
    total += n;
  }
  return total;
}

}  // namespace tovrin::server::schema
