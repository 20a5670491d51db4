#pragma once
// Small helpers over the SQLite C interface used by the server core and the
// procedures: statements with automatic finalisation, running a text,
// reading a result set into a dataset, and the request transaction.
#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "platform/data/DataSet.h"
#include "platform/data/Value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tovrin {
class DataSet;
namespace data {
struct Table;
struct Column;
}
}  // namespace tovrin

namespace tovrin::server {

class StatementCache;

// A prepared statement, finalised on destruction.
class Statement {
 public:
  Statement(sqlite3* db, const QString& sql);  // raises Error on a prepare failure
  // A statement of the server's own text, taken from the connection's cache
  // (or prepared) and given back to it on destruction; never for client SQL
  // (see StatementCache.h).
  Statement(StatementCache& cache, const QString& sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, const Value& v);  // 1-based
  Statement& bind(int index, const QString& text);
  // Steps once: true while a row is there; raises Error on failure.
  bool step();
  void reset();
  int columnCount() const;
  QString text(int col) const;
  qint64 integer(int col) const;
  double real(int col) const;
  bool isNull(int col) const;
  sqlite3_stmt* handle() const { return stmt_; }

 private:
  void prepare(const QString& sql);

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  StatementCache* cache_ = nullptr;
  QString sql_;  // the cache's key
};

// A statement of the server's own fixed text on `db`: kept prepared for the
// next request when `db` is a connection of the pool, else prepared alone.
// Never for client SQL (see StatementCache.h).
Statement ServerStatement(sqlite3* db, const QString& sql);

// Ids as a JSON array ("[3,1,2]"), bound as one value where a statement
// reads them with json_each(?): its text then stays the same for any list.
QString IdArray(const std::vector<int64_t>& ids);

// Runs one or more statements without results; false with the error text.
bool Exec(sqlite3* db, const QString& sql, QString* error = nullptr);
// Runs one or more statements; raises Error on failure.
void ExecOrThrow(sqlite3* db, const QString& sql);
// Deletes the rows of the server's table `table` that `where` selects;
// raises Error on failure. When they are many and most of the table (a
// year close), its indexes go first and are made again over the rows that
// stay: taking a million entries out of each index one by one costs many
// times more.
void DeleteRows(sqlite3* db, const QString& table, const QString& where);
bool TableExists(sqlite3* db, const QString& table);
QString LastError(sqlite3* db);
// The text of a failed prepare or step (a refusal of the server's guard
// says so).
QString SqlErrorText(sqlite3* db);

// Runs the prepared statement to its end, its values going straight into
// column storage. Field types come from the values the columns hold: whole
// numbers -> Integer, any real -> Float, any text -> String, bytes -> Blob;
// a Float column of four-decimal amounts only is Money; a column of nulls
// only takes its declared type, else String.
data::Table ReadTable(Statement& st);
// A result read in pieces, each piece the rows of its own statement (on its
// own connection and thread, say): table() gives the pieces' rows one after
// the other, typed as ReadTable types one result.
class ResultPieces {
 public:
  explicit ResultPieces(size_t pieces);
  ~ResultPieces();
  ResultPieces(const ResultPieces&) = delete;
  ResultPieces& operator=(const ResultPieces&) = delete;
  // Reads piece i to its end; pieces may be read on different threads.
  void read(size_t i, Statement& st);
  // Makes piece i's columns of the values read now, on the calling thread
  // (what was kept of them while stepping goes at once, and columns of the
  // same values then share their storage); else table() and tables() do it.
  void settle(size_t i);
  data::Table table();
  // The pieces as tables of their own, each column typed as table() types
  // the whole (the pieces' columns are taken).
  std::vector<data::Table> tables();

 private:
  struct Piece;
  size_t checkedColumns() const;
  FieldType commonType(size_t c) const;
  std::vector<FieldDef> definitions(const std::vector<data::Column>& cols) const;
  std::vector<std::unique_ptr<Piece>> pieces_;
};
// The same into a dataset.
void ReadResult(Statement& st, DataSet& ds);
// Frees a result that has been sent: a large one on a thread of its own, so
// that the reply does not wait for its memory to go back (see DestroyAside).
void Discard(data::Table&& t);
// Prepares, binds and reads a query.
data::Table QueryTable(sqlite3* db, const QString& sql, const std::vector<Value>& binds = {});
// A result column by name: the SQL expression that gives it, or none for a
// column the caller fills itself.
struct SelectColumn {
  QString name;
  QString expr;
};
// "expr AS name, ..." of the columns that have an expression.
QString SelectList(const std::vector<SelectColumn>& cols);
// Reads "SELECT <cols>" + `from` (FROM, WHERE, ORDER BY ...) with each
// distinct expression read once: a column repeating an expression is a copy
// of the first, a column without one holds nulls. The columns come in the
// order and under the names given.
data::Table QueryColumns(sqlite3* db, const std::vector<SelectColumn>& cols, const QString& from,
                         const std::vector<Value>& binds = {});
// The statement and the assembly of QueryColumns, for a caller that reads
// the statement itself (in pieces, say).
class ColumnQuery {
 public:
  explicit ColumnQuery(std::vector<SelectColumn> cols);
  QString select() const;  // "SELECT <each distinct expression once>"
  data::Table assemble(data::Table read) const;
  // Without the copies of assemble: the columns without an expression
  // appended to the table read (nulls, under their names, for the caller to
  // fill), then the result's packet straight from those columns.
  void addFilled(data::Table& read) const;
  QByteArray packet(const data::Table& read) const;  // read as addFilled left it
  // The same as the next piece of `packet` (see data::appendPiece).
  void appendPiece(const data::Table& read, QByteArray& packet) const;

 private:
  void write(const data::Table& read, QByteArray& out, bool piece) const;

  std::vector<SelectColumn> cols_, distinct_;
  std::vector<int> source_;  // per column: its expression's column in the statement, -1 none
};
// The same as a packet.
QByteArray QueryPacket(sqlite3* db, const QString& sql, const std::vector<Value>& binds = {});

// The transaction of one request: BEGIN IMMEDIATE (a write; Deferred: a
// read snapshot) in the constructor, ROLLBACK in the destructor unless
// commit() succeeded.
class Transaction {
 public:
  enum class Begin { Immediate, Deferred };
  explicit Transaction(sqlite3* db, Begin begin = Begin::Immediate);  // raises Error when it cannot begin
  ~Transaction();
  void commit();  // raises Error when the commit fails (then rolled back)
  void rollback();

 private:
  sqlite3* db_;
  bool open_ = false;
};

}  // namespace tovrin::server
