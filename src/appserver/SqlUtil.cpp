#include "appserver/SqlUtil.h"

#include "appserver/MemoryBudget.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <sqlite3.h>

#include <QStringList>

#include "appserver/StatementCache.h"
#include "common/Error.h"
#include "common/Parallel.h"
#include "platform/data/DataSet.h"
#include "platform/data/Packet.h"
#include "platform/data/Table.h"

namespace tovrin::server {

QString LastError(sqlite3* db) {
  if ((sqlite3_errcode(db) & 0xff) == SQLITE_NOMEM && SqliteCharge::refusedOnThisThread()) return kBudgetSpentText;
  if ((sqlite3_errcode(db) & 0xff) == SQLITE_TOOBIG)
    return QStringLiteral("值的长度超过了服务器允许的 %1 MB").arg(sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1) >> 20);
  return QString::fromUtf8(sqlite3_errmsg(db));
}

QString SqlErrorText(sqlite3* db) {
  if ((sqlite3_errcode(db) & 0xff) == SQLITE_AUTH) return QStringLiteral("服务器不允许该操作 (%1)").arg(LastError(db));
  return LastError(db);
}

Statement::Statement(sqlite3* db, const QString& sql) : db_(db) { prepare(sql); }

Statement::Statement(StatementCache& cache, const QString& sql) : db_(cache.db()) {
  stmt_ = cache.take(sql);
  if (!stmt_) prepare(sql);
  cache_ = &cache;
  sql_ = sql;
}

Statement ServerStatement(sqlite3* db, const QString& sql) {
  if (StatementCache* cache = StatementCache::of(db)) return Statement(*cache, sql);
  return Statement(db, sql);
}

void Statement::prepare(const QString& sql) {
  QByteArray u = sql.toUtf8();
  if (sqlite3_prepare_v2(db_, u.constData(), int(u.size()), &stmt_, nullptr) != SQLITE_OK) {
    QString e = SqlErrorText(db_);
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    throw Error(QStringLiteral("SQL 语句错误: %1").arg(e));
  }
  if (!stmt_) throw Error(QStringLiteral("SQL 语句为空"));
}

Statement::~Statement() {
  if (cache_) cache_->give(sql_, stmt_);
  else sqlite3_finalize(stmt_);
}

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

QString IdArray(const std::vector<int64_t>& ids) {
  QByteArray text;
  text.reserve(qsizetype(ids.size()) * 8 + 2);
  text += '[';
  char digits[24];
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i) text += ',';
    const auto end = std::to_chars(digits, digits + sizeof digits, ids[i]).ptr;
    text.append(digits, end - digits);
  }
  text += ']';
  return QString::fromLatin1(text);
}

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

void DeleteRows(sqlite3* db, const QString& table, const QString& where) {
  constexpr qint64 kManyRows = 20000;  // fewer are deleted in place: no schema change for everyone
  const QString rows = QStringLiteral("FROM %1 WHERE %2").arg(table, where);
  const auto count = [db](const QString& sql) {
    Statement st(db, sql);
    return st.step() ? st.integer(0) : 0;
  };
  const qint64 going = count(QStringLiteral("SELECT count(*) ") + rows);
  if (going < kManyRows || 2 * going < count(QStringLiteral("SELECT count(*) FROM %1").arg(table))) {
    ExecOrThrow(db, QStringLiteral("DELETE ") + rows);
    return;
  }
  std::vector<std::pair<QString, QString>> indexes;  // name, CREATE statement
  {
    Statement st(db, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 AND sql IS NOT NULL"));
    st.bind(1, table);
    while (st.step()) indexes.emplace_back(st.text(0), st.text(1));
  }
  for (const auto& [name, create] : indexes)
    ExecOrThrow(db, QStringLiteral("DROP INDEX \"%1\"").arg(QString(name).replace(u'"', QStringLiteral("\"\""))));
  ExecOrThrow(db, QStringLiteral("DELETE ") + rows);
  for (const auto& [name, create] : indexes) ExecOrThrow(db, create);
}

bool TableExists(sqlite3* db, const QString& table) {
  Statement st(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ?1 COLLATE NOCASE"));
  st.bind(1, table);
  return st.step();
}

namespace {

constexpr uint32_t kResultTextSize = 8000;  // the size a text field of a result gets
// The UTF-8 bytes of a text a result keeps: enough for kResultTextSize
// UTF-16 units (a unit takes at most three bytes), ending where a character
// ends; what lies beyond is never copied.
constexpr size_t kKeptTextBytes = 3 * kResultTextSize + 3;
size_t KeptTextBytes(const char* t, size_t n) {
  if (n <= kKeptTextBytes) return n;
  size_t cut = kKeptTextBytes;
  while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}
constexpr uint64_t kParallelCells = 1000000;  // results from this many cells are joined on
constexpr size_t kJoinThreads = 8;            // up to this many threads

// Rank of a field type in a result column: a column takes the highest its
// values need (whole numbers < reals < texts < bytes).
int Rank(FieldType t) {
  switch (t) {
    case FieldType::Integer: return 0;
    case FieldType::Float: return 1;
    case FieldType::String: return 2;
    default: return 3;
  }
}

// Values appended in blocks of a fixed size: a growing result never copies
// the rows read so far.
template <class T>
class Blocks {
 public:
  static constexpr size_t kBlock = 16384;
  void push(T v) {
    if (at_ == end_) grow();
    *at_++ = v;
  }
  size_t size() const { return blocks_.empty() ? 0 : (blocks_.size() - 1) * kBlock + size_t(at_ - blocks_.back().get()); }
  // Block b, once full: it never moves, nor does it change any more.
  const T* block(size_t b) const { return blocks_[b].get(); }
  // The values in order, a block at a time (from block `first` on).
  void appendTo(std::vector<T>& out, size_t first = 0) const {
    for (size_t b = first; b < blocks_.size(); ++b) {
      const T* p = blocks_[b].get();
      out.insert(out.end(), p, b + 1 == blocks_.size() ? const_cast<const T*>(at_) : p + kBlock);
    }
  }
  void clear() {
    blocks_.clear();
    at_ = end_ = nullptr;
  }

 private:
  void grow() {
    blocks_.push_back(std::make_unique_for_overwrite<T[]>(kBlock));
    at_ = blocks_.back().get();
    end_ = at_ + kBlock;
  }
  std::vector<std::unique_ptr<T[]>> blocks_;
  T* at_ = nullptr;
  T* end_ = nullptr;
};

// The UTF-8 bytes of texts, each text whole in one block. Blocks never
// move: a reader on another thread works from a snapshot of where they lie.
class TextBlocks {
 public:
  static constexpr size_t kBlock = 256 * 1024;
  struct Span {
    const char* data;
    size_t used;
  };
  void append(const char* p, size_t n) {
    if (n == 0) return;
    if (blocks_.empty() || blocks_.back().size - blocks_.back().used < n) {
      const size_t size = std::max(kBlock, n);
      blocks_.push_back(Block{std::make_unique_for_overwrite<char[]>(size), size, 0});
    }
    Block& b = blocks_.back();
    std::memcpy(b.data.get() + b.used, p, n);
    b.used += n;
  }
  // Where the blocks from `first` on lie, as far as they are filled now.
  std::vector<Span> spans(size_t first) const {
    std::vector<Span> out;
    for (size_t b = first; b < blocks_.size(); ++b) out.push_back(Span{blocks_[b].data.get(), blocks_[b].used});
    return out;
  }
  // The place after the last text: block and offset.
  std::pair<size_t, size_t> end() const {
    return blocks_.empty() ? std::pair<size_t, size_t>(0, 0) : std::pair(blocks_.size() - 1, blocks_.back().used);
  }
  void clear() { blocks_.clear(); }

 private:
  struct Block {
    std::unique_ptr<char[]> data;
    size_t size = 0, used = 0;
  };
  std::vector<Block> blocks_;
};

// Reads texts back in the order they were appended, from a snapshot of the
// blocks that begins at the offset the first text was appended to.
class TextCursor {
 public:
  TextCursor(std::vector<TextBlocks::Span> spans, size_t pos) : spans_(std::move(spans)), pos_(pos) {}
  const char* next(size_t n) {
    if (n == 0) return "";
    if (pos_ + n > spans_[block_].used) {  // it began the next block
      ++block_;
      pos_ = 0;
    }
    const char* at = spans_[block_].data + pos_;
    pos_ += n;
    return at;
  }

 private:
  std::vector<TextBlocks::Span> spans_;
  size_t block_ = 0, pos_ = 0;
};

// Appends n texts to a text column: lengths[i] UTF-8 bytes each, read from
// `text` in order; isNull(i) marks a null. UTF-16 takes no more units than
// UTF-8 takes bytes: the texts are converted into room for that many, then
// moved to the column as they came out.
template <class IsNull>
void AppendTexts(data::Column& col, size_t n, const uint32_t* lengths, const IsNull& isNull, TextCursor& text) {
  size_t bytes = 0;
  for (size_t i = 0; i < n; ++i) bytes += lengths[i];
  const size_t at = col.chars.size();
  if (at + bytes > 0xFFFFFFF0u) {
    // near the column's limit: a text at a time, refused where it no longer fits
    for (size_t i = 0; i < n; ++i) {
      if (isNull(i)) col.appendNull();
      else col.appendUtf8(text.next(lengths[i]), lengths[i], kResultTextSize);
    }
    return;
  }
  const size_t first = col.size();
  col.nulls.resize(first + n);
  col.off.resize(first + n);
  col.len.resize(first + n);
  const auto units = std::make_unique_for_overwrite<char16_t[]>(bytes);
  uint8_t* nulls = col.nulls.mutableData() + first;
  uint32_t* offs = col.off.mutableData() + first;
  uint32_t* lens = col.len.mutableData() + first;
  size_t used = 0;
  for (size_t i = 0; i < n; ++i) {
    if (isNull(i)) {
      nulls[i] = 1;
      continue;
    }
    const size_t k =
        std::min<size_t>(data::utf8ToUtf16(text.next(lengths[i]), lengths[i], units.get() + used), kResultTextSize);
    offs[i] = uint32_t(at + used);
    lens[i] = uint32_t(k);
    used += k;
  }
  col.chars.reserve(at + used);  // no room left over from growing
  col.chars.insert(col.chars.end(), units.get(), units.get() + used);
}

// A thread of its own that turns full blocks of a result's texts into their
// columns while the statement is still being stepped.
class TextConverter {
 public:
  TextConverter() = default;
  TextConverter(const TextConverter&) = delete;
  TextConverter& operator=(const TextConverter&) = delete;
  ~TextConverter() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
      jobs_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  void post(std::function<void()> job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (failed_) return;
      jobs_.push_back(std::move(job));
    }
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    wake_.notify_one();
  }
  // Waits for every job posted; raises the first failure.
  void finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return jobs_.empty() && !busy_; });
    if (failed_) std::rethrow_exception(failed_);
  }

 private:
  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
      wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
      if (stop_) return;
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      busy_ = true;
      lock.unlock();
      std::exception_ptr failed;
      try {
        job();
      } catch (...) {
        failed = std::current_exception();
      }
      lock.lock();
      if (failed && !failed_) failed_ = failed;
      busy_ = false;
      if (jobs_.empty()) done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false, stop_ = false;
  std::exception_ptr failed_;
  std::thread thread_;
};

// One result column filled from the statement. While the rows are stepped
// the values only go into blocks as the statement gives them (texts still in
// UTF-8); they become the column's storage once the result is complete, on
// the threads that join the columns. A text column's full blocks of texts
// are handed to the converter as they fill and become its storage while the
// statement goes on.
struct ResultColumn {
  data::Column col{FieldType::Integer};  // the values before the pending ones
  bool typed = false;  // a non-null value has fixed the type
  // pending values, of col's type (blobs go straight into col); a null
  // pends as a zero value and its place among the pending ones
  size_t pending = 0;
  std::vector<uint32_t> pendingNulls;
  Blocks<int64_t> pendingInts;
  Blocks<double> pendingDoubles;
  Blocks<uint32_t> pendingLengths;  // texts: UTF-8 bytes
  TextBlocks pendingText;
  static constexpr size_t kHandOver = Blocks<uint32_t>::kBlock;  // texts handed over at a time
  TextConverter* converter = nullptr;  // none: all are converted at the end
  size_t handed = 0;                   // pending texts handed over, and their nulls
  size_t handedNulls = 0;
  std::pair<size_t, size_t> textFrom{0, 0};  // where the first text not handed over lies
  std::vector<data::Column> converted;       // what the converter made of them, in order

  // The last full block of texts to the converter, to be appended to col.
  void handOver() {
    const uint32_t* lengths = pendingLengths.block(handed / kHandOver);
    std::vector<uint32_t> nulls(pendingNulls.begin() + ptrdiff_t(handedNulls), pendingNulls.end());
    TextCursor text(pendingText.spans(textFrom.first), textFrom.second);
    converter->post([this, lengths, nulls = std::move(nulls), text = std::move(text), base = handed]() mutable {
      std::vector<uint8_t> isNull(kHandOver, 0);
      for (uint32_t i : nulls) isNull[i - base] = 1;
      data::Column part(FieldType::String);
      AppendTexts(part, kHandOver, lengths, [&](size_t i) { return isNull[i] != 0; }, text);
      converted.push_back(std::move(part));
    });
    handed += kHandOver;
    handedNulls = pendingNulls.size();
    textFrom = pendingText.end();
  }

  // Moves the pending values into col.
  void flush() {
    if (handed) {
      // the texts handed over, each part at its exact size once: no room
      // left over from growing
      converter->finish();
      size_t units = 0;
      for (const data::Column& part : converted) units += part.chars.size();
      col.reserve(col.size() + pending);
      col.chars.reserve(col.chars.size() + units);
      for (data::Column& part : converted) {
        col.append(part);
        part = data::Column(FieldType::String);
      }
      converted.clear();
    }
    const size_t n = pending - handed;
    if (n) {
      col.reserve(col.size() + n);
      std::vector<uint8_t> nulls(n, 0);
      for (size_t k = handedNulls; k < pendingNulls.size(); ++k) nulls[pendingNulls[k] - handed] = 1;
      if (col.store == data::Store::Text) {
        std::vector<uint32_t> lengths;
        lengths.reserve(n);
        pendingLengths.appendTo(lengths, handed / kHandOver);
        TextCursor text(pendingText.spans(textFrom.first), textFrom.second);
        AppendTexts(col, n, lengths.data(), [&](size_t i) { return nulls[i] != 0; }, text);
      } else {
        col.nulls.insert(col.nulls.end(), nulls.begin(), nulls.end());
        if (col.store == data::Store::Ints) pendingInts.appendTo(col.ints.edit());
        else pendingDoubles.appendTo(col.dbls.edit());
      }
    }
    pending = handed = handedNulls = 0;
    textFrom = {0, 0};
    pendingNulls.clear();
    pendingInts.clear();
    pendingDoubles.clear();
    pendingLengths.clear();
    pendingText.clear();
  }

  // Re-stores the values so far as `to` (rare: a column of mixed storage classes).
  void promote(FieldType to) {
    flush();
    if (!typed) {
      data::Column fresh(to);
      for (size_t i = 0; i < col.size(); ++i) fresh.appendNull();
      col = std::move(fresh);
      typed = true;
      return;
    }
    const FieldDef def{QString(), to, int(kResultTextSize), false};
    data::Column fresh(to);
    for (uint32_t r = 0; r < col.size(); ++r) {
      fresh.appendNull();
      if (col.isNull(r)) continue;
      const Value v = col.value(r);
      if (to == FieldType::Blob && v.kind() != Value::Kind::Bytes) fresh.set(r, Value::bytes(v.toString().toUtf8()), def);
      else if (to == FieldType::String) fresh.set(r, Value(v.toString()), def);
      else fresh.set(r, v, def);
    }
    col = std::move(fresh);
  }

  void need(FieldType t) {
    if (!typed || Rank(col.type) < Rank(t)) promote(t);
  }

  void appendInt(int64_t i) {
    ++pending;
    pendingInts.push(i);
  }
  void appendDouble(double d) {
    ++pending;
    pendingDoubles.push(d);
  }
  void appendText(const char* t, size_t n) {
    if (col.type == FieldType::Blob) return col.appendBytes(t, n);
    ++pending;
    pendingLengths.push(uint32_t(n));
    pendingText.append(t, n);
    if (converter && pending - handed == kHandOver) handOver();
  }
  void appendNull() {
    switch (col.store) {
      case data::Store::Ints: pendingInts.push(0); break;
      case data::Store::Doubles: pendingDoubles.push(0); break;
      case data::Store::Text: pendingLengths.push(0); break;
      case data::Store::Bytes: return col.appendNull();
    }
    pendingNulls.push_back(uint32_t(pending++));
    if (converter && col.store == data::Store::Text && pending - handed == kHandOver) handOver();
  }

  // The statement's value of this column in the current row, of the given
  // storage class (read through the value object: one call into the
  // connection per cell).
  void take(sqlite3_value* v, int type) {
    switch (type) {
      case SQLITE_INTEGER: {
        if (!typed) promote(FieldType::Integer);
        const int64_t i = sqlite3_value_int64(v);
        if (col.type == FieldType::Integer) appendInt(i);
        else if (col.type == FieldType::Float) appendDouble(double(i));
        else appendAsText(Value(i).toString());
        break;
      }
      case SQLITE_FLOAT: {
        need(FieldType::Float);
        const double d = sqlite3_value_double(v);
        if (col.type == FieldType::Float) appendDouble(d);
        else appendAsText(Value(d).toString());
        break;
      }
      case SQLITE_TEXT: {
        need(FieldType::String);
        const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
        appendText(t, KeptTextBytes(t, size_t(sqlite3_value_bytes(v))));
        break;
      }
      case SQLITE_BLOB: {
        need(FieldType::Blob);
        const char* b = static_cast<const char*>(sqlite3_value_blob(v));
        col.appendBytes(b, size_t(sqlite3_value_bytes(v)));
        break;
      }
      default: appendNull(); break;
    }
  }

  void appendAsText(const QString& text) {
    const QByteArray u = text.toUtf8();
    appendText(u.constData(), size_t(u.size()));
  }
};

// The type of a column that held nulls only: its declared type.
FieldType DeclaredType(sqlite3_stmt* s, int c) {
  const char* decl = sqlite3_column_decltype(s, c);
  if (!decl) return FieldType::String;
  const QString d = QString::fromUtf8(decl).toUpper();
  if (d.contains(QLatin1String("INT"))) return FieldType::Integer;
  if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("DOUB")) ||
      d.contains(QLatin1String("NUM")))
    return FieldType::Float;
  return FieldType::String;
}

}  // namespace

// One piece of a result: its columns as read, with the statement's column
// names and declared types.
struct ResultPieces::Piece {
  std::vector<ResultColumn> cols;
  QStringList names;
  std::vector<FieldType> declared;
  uint32_t rows = 0;
  TextConverter converter;  // last: it stops before the columns go
};

ResultPieces::ResultPieces(size_t pieces) {
  for (size_t i = 0; i < pieces; ++i) pieces_.push_back(std::make_unique<Piece>());
}

ResultPieces::~ResultPieces() = default;

void ResultPieces::read(size_t i, Statement& st) {
  Piece& p = *pieces_[i];
  sqlite3_stmt* s = st.handle();
  const int n = sqlite3_column_count(s);
  p.cols.clear();
  p.cols.resize(size_t(n));
  for (int c = 0; c < n; ++c) {
    p.cols[size_t(c)].converter = &p.converter;
    p.names << QString::fromUtf8(sqlite3_column_name(s, c));
    p.declared.push_back(DeclaredType(s, c));
  }
  // what the rows take is charged to the request's share of the server's
  // memory before it is copied, a megabyte at a time (what SQLite holds
  // is charged as it builds it: SqliteCharge)
  int64_t pending = 0;
  while (st.step()) {
    for (int c = 0; c < n; ++c) {
      sqlite3_value* v = sqlite3_column_value(s, c);
      const int type = sqlite3_value_type(v);
      pending += 16 + (type == SQLITE_BLOB   ? sqlite3_value_bytes(v)
                       : type == SQLITE_TEXT ? int64_t(std::min<size_t>(sqlite3_value_bytes(v), kKeptTextBytes))
                                             : 0);
      if (pending >= (1 << 20)) {
        ChargeRequest(pending);
        pending = 0;
      }
      p.cols[size_t(c)].take(v, type);
    }
    if (++p.rows == 0) throw Error(QStringLiteral("查询结果的行数超出上限"));
  }
  ChargeRequest(pending);
  p.converter.finish();
}

data::Table ResultPieces::table() {
  data::Table t;
  if (pieces_.empty()) return t;
  const size_t n = checkedColumns();
  for (const auto& p : pieces_) t.rows += p->rows;
  // each column on its own: a few at a time when the result is large
  t.cols.assign(n, data::Column());
  const size_t threads = uint64_t(t.rows) * n >= kParallelCells ? kJoinThreads : 1;
  ParallelFor(n, threads, [&](size_t c) {
    const FieldType type = commonType(c);
    data::Column col(type);
    for (size_t i = 0; i < pieces_.size(); ++i) {
      ResultColumn& rc = pieces_[i]->cols[c];
      rc.flush();
      if (!rc.typed || rc.col.type != type) rc.promote(type);
      if (i == 0) col = std::move(rc.col);
      else col.append(rc.col);
      rc.col = data::Column(type);  // freed as it goes
    }
    // amounts travel as four-decimal money, not as binary fractions
    col.becomeMoneyIfExact();
    t.cols[c] = std::move(col);
  });
  t.defs = definitions(t.cols);
  return t;
}

void ResultPieces::settle(size_t i) {
  std::vector<data::Column*> cols;
  for (ResultColumn& c : pieces_[i]->cols) {
    c.flush();
    cols.push_back(&c.col);
  }
  // (a long list's empty note fields and the like are kept once)
  data::shareSameColumns(cols);
}

std::vector<data::Table> ResultPieces::tables() {
  std::vector<data::Table> out(pieces_.size());
  if (pieces_.empty()) return out;
  const size_t n = checkedColumns();
  uint64_t rows = 0;
  for (size_t i = 0; i < pieces_.size(); ++i) {
    out[i].rows = pieces_[i]->rows;
    out[i].cols.assign(n, data::Column());
    rows += pieces_[i]->rows;
  }
  const size_t threads = rows * n >= kParallelCells ? kJoinThreads : 1;
  ParallelFor(n, threads, [&](size_t c) {
    const FieldType type = commonType(c);
    std::vector<data::Column*> cols;
    for (size_t i = 0; i < pieces_.size(); ++i) {
      ResultColumn& rc = pieces_[i]->cols[c];
      rc.flush();
      if (!rc.typed || rc.col.type != type) rc.promote(type);
      cols.push_back(&rc.col);
    }
    data::becomeMoneyIfExact(cols);
    for (size_t i = 0; i < pieces_.size(); ++i) {
      data::Column& col = pieces_[i]->cols[c].col;
      out[i].cols[c] = std::move(col);
      col = data::Column(type);
    }
  });
  const std::vector<FieldDef> defs = definitions(out[0].cols);
  for (data::Table& t : out) t.defs = defs;
  return out;
}

size_t ResultPieces::checkedColumns() const {
  const size_t n = pieces_[0]->cols.size();
  for (const auto& p : pieces_)
    if (p->cols.size() != n) throw Error(QStringLiteral("查询结果的各部分列数不同"));
  return n;
}

// The type the values of every piece need (a piece of nulls only takes it;
// nulls only everywhere: the declared type).
FieldType ResultPieces::commonType(size_t c) const {
  bool typed = false;
  FieldType type = pieces_[0]->declared[c];
  for (const auto& p : pieces_) {
    const ResultColumn& rc = p->cols[c];
    if (rc.typed && (!typed || Rank(type) < Rank(rc.col.type))) type = rc.col.type;
    typed = typed || rc.typed;
  }
  return type;
}

std::vector<FieldDef> ResultPieces::definitions(const std::vector<data::Column>& cols) const {
  std::vector<FieldDef> defs;
  defs.reserve(cols.size());
  for (size_t c = 0; c < cols.size(); ++c) {
    // names stay unique as AddFieldDef makes them
    QString name = pieces_[0]->names[qsizetype(c)];
    auto taken = [&](const QString& x) {
      for (const FieldDef& d : defs)
        if (d.name.compare(x, Qt::CaseInsensitive) == 0) return true;
      return false;
    };
    while (taken(name)) name.prepend(QLatin1Char('_'));
    defs.push_back(FieldDef{name, cols[c].type, cols[c].type == FieldType::String ? int(kResultTextSize) : 0, false});
  }
  return defs;
}

data::Table ReadTable(Statement& st) {
  ResultPieces one(1);
  one.read(0, st);
  return one.table();
}

void ReadResult(Statement& st, DataSet& ds) {
  ds.loadTable(ReadTable(st));
  ds.first();
}

data::Table QueryTable(sqlite3* db, const QString& sql, const std::vector<Value>& binds) {
  Statement st(db, sql);
  for (size_t i = 0; i < binds.size(); ++i) st.bind(int(i) + 1, binds[i]);
  return ReadTable(st);
}

QString SelectList(const std::vector<SelectColumn>& cols) {
  QStringList l;
  for (const SelectColumn& c : cols)
    if (!c.expr.isEmpty()) l << c.expr + QStringLiteral(" AS ") + c.name;
  return l.join(QStringLiteral(", "));
}

ColumnQuery::ColumnQuery(std::vector<SelectColumn> cols) : cols_(std::move(cols)) {
  for (const SelectColumn& c : cols_) {
    int at = -1;
    for (size_t i = 0; i < distinct_.size() && !c.expr.isEmpty(); ++i)
      if (distinct_[i].expr == c.expr) at = int(i);
    if (at < 0 && !c.expr.isEmpty()) {
      at = int(distinct_.size());
      distinct_.push_back(c);
    }
    source_.push_back(at);
  }
}

QString ColumnQuery::select() const { return QStringLiteral("SELECT ") + SelectList(distinct_); }

data::Table ColumnQuery::assemble(data::Table read) const {
  data::Table t;
  t.rows = read.rows;
  for (size_t i = 0; i < cols_.size(); ++i) {
    const int at = source_[i];
    if (at < 0) {
      t.defs.push_back(FieldDef{cols_[i].name, FieldType::Float, 0, false});
      data::Column none(FieldType::Float);
      none.nulls.assign(t.rows, 1);
      none.dbls.assign(t.rows, 0);
      t.cols.push_back(std::move(none));
      continue;
    }
    FieldDef def = read.defs[size_t(at)];
    def.name = cols_[i].name;
    t.defs.push_back(def);
    // the last use takes the column, the others copy it
    bool later = false;
    for (size_t k = i + 1; k < cols_.size() && !later; ++k) later = source_[k] == at;
    t.cols.push_back(later ? read.cols[size_t(at)] : std::move(read.cols[size_t(at)]));
  }
  return t;
}

void ColumnQuery::addFilled(data::Table& read) const {
  for (size_t i = 0; i < cols_.size(); ++i) {
    if (source_[i] >= 0) continue;
    read.defs.push_back(FieldDef{cols_[i].name, FieldType::Float, 0, false});
    data::Column none(FieldType::Float);
    none.nulls.assign(read.rows, 1);
    none.dbls.assign(read.rows, 0);
    read.cols.push_back(std::move(none));
  }
}

QByteArray ColumnQuery::packet(const data::Table& read) const {
  QByteArray out;
  write(read, out, false);
  return out;
}

void ColumnQuery::appendPiece(const data::Table& read, QByteArray& packet) const { write(read, packet, true); }

void ColumnQuery::write(const data::Table& read, QByteArray& out, bool piece) const {
  std::vector<FieldDef> defs;
  std::vector<const data::Column*> cols;
  size_t filled = distinct_.size();
  for (size_t i = 0; i < cols_.size(); ++i) {
    const size_t at = source_[i] >= 0 ? size_t(source_[i]) : filled++;
    if (at >= read.cols.size()) throw Error(QStringLiteral("查询结果缺少字段 %1").arg(cols_[i].name));
    FieldDef def = read.defs[at];
    def.name = cols_[i].name;
    defs.push_back(std::move(def));
    cols.push_back(&read.cols[at]);
  }
  if (piece) data::appendPiece(out, defs, cols, read.rows);
  else out = data::encodeColumns(defs, cols, read.rows);
}

data::Table QueryColumns(sqlite3* db, const std::vector<SelectColumn>& cols, const QString& from,
                         const std::vector<Value>& binds) {
  const ColumnQuery q(cols);
  return q.assemble(QueryTable(db, q.select() + from, binds));
}

void Discard(data::Table&& t) {
  constexpr uint64_t kAsideCells = 100000;
  if (uint64_t(t.rows) * t.cols.size() >= kAsideCells) DestroyAside(std::move(t));
  else t = data::Table();
}

QByteArray QueryPacket(sqlite3* db, const QString& sql, const std::vector<Value>& binds) {
  data::Table t = QueryTable(db, sql, binds);
  QByteArray packet = data::encodeTable(t, nullptr);
  Discard(std::move(t));
  return packet;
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
