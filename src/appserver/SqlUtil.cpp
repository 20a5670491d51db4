#include "appserver/SqlUtil.h"

#include <sqlite3.h>

#include "common/Error.h"
#include "platform/data/DataSet.h"

namespace tovrin::server {

QString LastError(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

QString SqlErrorText(sqlite3* db) {
  if ((sqlite3_errcode(db) & 0xff) == SQLITE_AUTH) return QStringLiteral("服务器不允许该操作 (%1)").arg(LastError(db));
  return LastError(db);
}

Statement::Statement(sqlite3* db, const QString& sql) : db_(db) {
  QByteArray u = sql.toUtf8();
  if (sqlite3_prepare_v2(db, u.constData(), int(u.size()), &stmt_, nullptr) != SQLITE_OK) {
    QString e = SqlErrorText(db);
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    throw Error(QStringLiteral("SQL 语句错误: %1").arg(e));
  }
  if (!stmt_) throw Error(QStringLiteral("SQL 语句为空"));
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::bind(int index, const QString& text) {
  QByteArray u = text.toUtf8();
  sqlite3_bind_text(stmt_, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
  return *this;
}

Statement& Statement::bind(int index, const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null: sqlite3_bind_null(stmt_, index); break;
    case Value::Kind::Bool:
    case Value::Kind::Int: sqlite3_bind_int64(stmt_, index, v.toInt()); break;
    case Value::Kind::Double:
    case Value::Kind::Money: sqlite3_bind_double(stmt_, index, v.toDouble()); break;
    case Value::Kind::Bytes:
    case Value::Kind::Packet: {
      QByteArray b = v.toBytes();
      sqlite3_bind_blob(stmt_, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
      break;
    }
    default: bind(index, v.toString()); break;
  }
  return *this;
}

bool Statement::step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw Error(QStringLiteral("执行 SQL 出错: %1").arg(LastError(db_)));
}

void Statement::reset() { sqlite3_reset(stmt_); }
int Statement::columnCount() const { return sqlite3_column_count(stmt_); }
QString Statement::text(int col) const {
  const unsigned char* t = sqlite3_column_text(stmt_, col);
  return t ? QString::fromUtf8(reinterpret_cast<const char*>(t), sqlite3_column_bytes(stmt_, col)) : QString();
}
qint64 Statement::integer(int col) const { return sqlite3_column_int64(stmt_, col); }
double Statement::real(int col) const { return sqlite3_column_double(stmt_, col); }
bool Statement::isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }

bool Exec(sqlite3* db, const QString& sql, QString* error) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
    if (error) *error = QString::fromUtf8(err ? err : sqlite3_errmsg(db));
    sqlite3_free(err);
    return false;
  }
  return true;
}

void ExecOrThrow(sqlite3* db, const QString& sql) {
  QString e;
  if (!Exec(db, sql, &e)) throw Error(QStringLiteral("执行 SQL 出错: %1").arg(e));
}

bool TableExists(sqlite3* db, const QString& table) {
  Statement st(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ?1 COLLATE NOCASE"));
  st.bind(1, table);
  return st.step();
}

void ReadResult(Statement& st, DataSet& ds) {
  sqlite3_stmt* s = st.handle();
  const int n = sqlite3_column_count(s);
  std::vector<std::vector<Value>> rows;
  // per column: seen storage classes
  std::vector<uint8_t> seen(size_t(n), 0);  // bit 0 int, 1 real, 2 text, 3 blob
  while (st.step()) {
    std::vector<Value> row;
    row.reserve(size_t(n));
    for (int c = 0; c < n; ++c) {
      switch (sqlite3_column_type(s, c)) {
        case SQLITE_INTEGER: row.emplace_back(int64_t(sqlite3_column_int64(s, c))); seen[c] |= 1; break;
        case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(s, c)); seen[c] |= 2; break;
        case SQLITE_TEXT: row.emplace_back(st.text(c)); seen[c] |= 4; break;
        case SQLITE_BLOB: {
          const char* b = static_cast<const char*>(sqlite3_column_blob(s, c));
          row.push_back(Value::bytes(QByteArray(b, sqlite3_column_bytes(s, c))));
          seen[c] |= 8;
          break;
        }
        default: row.emplace_back(); break;
      }
    }
    rows.push_back(std::move(row));
  }
  ds.clear();
  std::vector<FieldType> types(static_cast<size_t>(n), FieldType::String);
  for (int c = 0; c < n; ++c) {
    FieldType t = FieldType::String;
    const uint8_t k = seen[c];
    if (k & 8) t = FieldType::Blob;
    else if (k & 4) t = FieldType::String;
    else if (k & 2) t = FieldType::Float;
    else if (k & 1) t = FieldType::Integer;
    else if (const char* decl = sqlite3_column_decltype(s, c)) {
      QString d = QString::fromUtf8(decl).toUpper();
      if (d.contains(QLatin1String("INT"))) t = FieldType::Integer;
      else if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) ||
               d.contains(QLatin1String("DOUB")) || d.contains(QLatin1String("NUM")))
        t = FieldType::Float;
    }
    types[size_t(c)] = t;
    AddFieldDef(ds, QString::fromUtf8(sqlite3_column_name(s, c)), t, 0);
  }
  ds.createDataSet();
  for (auto& row : rows) {
    for (int c = 0; c < n; ++c) {
      Value& v = row[size_t(c)];
      if (v.isNull()) continue;
      // mixed columns: the field type decides
      if (types[size_t(c)] == FieldType::String && v.kind() != Value::Kind::Text) v = Value(v.toString());
      else if (types[size_t(c)] == FieldType::Float && v.kind() == Value::Kind::Int) v = Value(v.toDouble());
      else if (types[size_t(c)] == FieldType::Blob && v.kind() != Value::Kind::Bytes) v = Value::bytes(v.toString().toUtf8());
    }
    ds.appendRecord(row);
  }
  ds.first();
}

QByteArray QueryPacket(sqlite3* db, const QString& sql, const std::vector<Value>& binds) {
  Statement st(db, sql);
  for (size_t i = 0; i < binds.size(); ++i) st.bind(int(i) + 1, binds[i]);
  DataSet ds;
  ReadResult(st, ds);
  return ds.toPacket();
}

Transaction::Transaction(sqlite3* db, Begin begin) : db_(db) {
  QString e;
  if (!Exec(db_, begin == Begin::Immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN DEFERRED"), &e)) throw Error(QStringLiteral("无法开始数据库事务: %1").arg(e));
  open_ = true;
}

Transaction::~Transaction() {
  if (open_) rollback();
}

void Transaction::commit() {
  if (!open_) return;
  QString e;
  if (!Exec(db_, QStringLiteral("COMMIT"), &e)) {
    rollback();
    throw Error(QStringLiteral("提交数据库事务失败: %1").arg(e));
  }
  open_ = false;
}

void Transaction::rollback() {
  if (!open_) return;
  open_ = false;
  if (sqlite3_get_autocommit(db_) == 0) Exec(db_, QStringLiteral("ROLLBACK"));
}

}  // namespace tovrin::server
