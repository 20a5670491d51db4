// The connections' cache of the server's own prepared statements: a cached
// statement runs again from its first row with the new request's bindings,
// the cache stays bounded and finalises what it drops, and client SQL of the
// very text the server keeps prepared still meets the client-SQL guard.
#include <sqlite3.h>

#include "ServerFixture.h"
#include "appserver/DbPool.h"
#include "appserver/ProcRegistry.h"
#include "appserver/ServerCore.h"
#include "appserver/SqlUtil.h"
#include "appserver/StatementCache.h"
#include "common/Error.h"
#include "appserver/sql/Translator.h"

namespace tovrin::server::test {

namespace {

int OpenStatements(sqlite3* db) {
  int n = 0;
  for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s)) ++n;
  return n;
}

// Deleting most of a large table takes its indexes away and makes them
// again: the rows that stay are the right ones, the indexes are back, and a
// statement cached before the schema change still answers; a small delete
// leaves the schema alone.
TEST(StatementCache, DeletingMostRowsMakesTheIndexesAgain) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  ExecOrThrow(db, QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, k INTEGER, v INTEGER);"
                                 "CREATE INDEX ix_t_k ON t(k); CREATE INDEX \"ix t v\" ON t(v, k);"
                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
                                 "INSERT INTO t(id, k, v) SELECT i, i % 100, i FROM n"));
  const auto number = [db](const char* sql) {
    Statement st(db, QLatin1String(sql));
    return st.step() ? st.integer(0) : -1;
  };
  const auto schemaVersion = [&] { return number("PRAGMA schema_version"); };
  {
    StatementCache cache(db, 4);
    const QString byKey = QStringLiteral("SELECT count(*) FROM t WHERE k = ?1");
    const auto countOf = [&](int k) {
      Statement st(cache, byKey);
      st.bind(1, Value(int64_t(k)));
      return st.step() ? st.integer(0) : -1;
    };
    EXPECT_EQ(countOf(7), 600);
    const qint64 before = schemaVersion();
    DeleteRows(db, QStringLiteral("t"), QStringLiteral("id > 100 AND id <= 200"));  // 100 rows: in place
    EXPECT_EQ(schemaVersion(), before);
    DeleteRows(db, QStringLiteral("t"), QStringLiteral("k <> 7"));  // 59,301 of 59,900
    EXPECT_GT(schemaVersion(), before);
    EXPECT_EQ(number("SELECT count(*) FROM t"), 599);  // 600 of key 7 less id 107
    EXPECT_EQ(countOf(7), 599);
    EXPECT_EQ(number("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name IN ('ix_t_k', 'ix t v')"), 2);
    Statement check(db, QStringLiteral("PRAGMA integrity_check"));
    ASSERT_TRUE(check.step());
    EXPECT_EQ(check.text(0), QStringLiteral("ok"));
  }
  sqlite3_close(db);
}

TEST(StatementCache, ACachedStatementRunsAgainWithItsNewBindings) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  ExecOrThrow(db, QStringLiteral("CREATE TABLE t(k INTEGER, v TEXT); INSERT INTO t VALUES(1,'a'),(1,'b'),(2,'c'),(3,NULL)"));
  const QString sql = QStringLiteral("SELECT v FROM t WHERE k = ?1 OR (?2 IS NULL AND v IS NULL) ORDER BY v");
  {
    StatementCache cache(db, 2);
    auto rows = [&](const std::vector<Value>& binds, int stopAfter = -1) {
      Statement st(cache, sql);
      for (size_t i = 0; i < binds.size(); ++i) st.bind(int(i) + 1, binds[i]);
      QStringList got;
      while ((stopAfter < 0 || got.size() < stopAfter) && st.step()) got << (st.isNull(0) ? QStringLiteral("-") : st.text(0));
      return got.join(u',');
    };
    struct Case {
      std::vector<Value> binds;
      int stopAfter;
      const char* rows;
    };
    const Case cases[] = {
        {{Value(int64_t(1)), Value(QStringLiteral("x"))}, 1, "a"},  // left after its first row
        {{Value(int64_t(1)), Value(QStringLiteral("x"))}, -1, "a,b"},  // begins again at the first row
        {{Value(int64_t(2)), Value(QStringLiteral("x"))}, -1, "c"},
        {{Value(int64_t(2))}, -1, "-,c"},  // ?2 unbound: the last request's value is cleared
    };
    for (const Case& c : cases) EXPECT_EQ(rows(c.binds, c.stopAfter), QString::fromUtf8(c.rows));
    EXPECT_EQ(cache.reuses(), 3u);
    EXPECT_EQ(cache.size(), 1u);
    { Statement st = ServerStatement(db, sql); }  // the connection's cache, found by the connection
    EXPECT_EQ(cache.reuses(), 4u);
    // two users of one text at once: the second prepares its own, one copy is kept
    {
      Statement a(cache, sql), b(cache, sql);
      EXPECT_NE(a.handle(), b.handle());
    }
    EXPECT_EQ(cache.size(), 1u);
    // bounded: the text used longest ago is finalised
    for (const char* other : {"SELECT 1", "SELECT 2", "SELECT 3"}) Statement st(cache, QString::fromUtf8(other));
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(OpenStatements(db), 2);
    // a failed prepare throws and keeps nothing
    EXPECT_THROW(Statement(cache, QStringLiteral("SELECT nope FROM nowhere")), Error);
    EXPECT_EQ(cache.size(), 2u);
  }
  EXPECT_EQ(OpenStatements(db), 0);  // the cache finalised its statements
  { Statement st = ServerStatement(db, sql); }  // no cache now: prepared alone
  EXPECT_EQ(OpenStatements(db), 0);
  EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
}

// The text as the server runs it for a client.
QString AsRun(const char* clientText) { return sql::Translate(QString::fromUtf8(clientText)).statements.last(); }

const char kStockWrite[] = "UPDATE baseGoodsStock SET Qty = 99 WHERE goodsid = 7";
const char kPasswordRead[] = "SELECT password FROM sysuser WHERE id = 1";

// Runs the client's texts as the server's own, through the cache, twice
// over; says how many came from the cache and what the read gave.
TOVRIN_REGISTER_PROC("test.cachedtexts", [](ProcContext& c) {
  const QString write = c.param(QStringLiteral("write")) == QLatin1String("1") ? AsRun(kStockWrite) : QString();
  int reused = 0;
  QString read;
  for (int i = 0; i < 2; ++i) {
    const uint64_t before = c.session().connection()->statements->reuses();
    if (!write.isEmpty()) c.statement(write).step();
    Statement st = c.statement(AsRun(kPasswordRead));
    if (st.step()) read = st.isNull(0) ? QStringLiteral("null") : QStringLiteral("hash");
    reused += int(c.session().connection()->statements->reuses() - before);
  }
  c.setOutput(QStringLiteral("reused"), reused);
  c.setOutput(QStringLiteral("read"), read);
});

class StatementCacheServerTest : public ServerTest {};

TEST_P(StatementCacheServerTest, ClientSqlOfACachedTextStillMeetsTheGuard) {
  auto s = newClient();
  LoginAdmin(*s);
  AppServerApi api(*s);
  ASSERT_TRUE(api.execCommand("SetPassword", QStringLiteral("OldPassword=\r\nPassword=admin-pass-1")).ok());
  for (const char* access : {"0", "1"}) {  // a reading connection, the writing one
    const QString in = QStringLiteral("write=") + QLatin1String(access);
    Reply r = access[0] == '1' ? api.execProc("test.cachedtexts", in) : api.execProcQuery("test.cachedtexts", in);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    const ParamList out(r.text);
    EXPECT_EQ(out.value(QStringLiteral("reused")), access[0] == '1' ? "2" : "1") << access;
    EXPECT_EQ(out.value(QStringLiteral("read")), "hash") << access;
  }
  // the same texts from the client: the stock stays the server's, the
  // password hash reads as null
  EXPECT_FALSE(api.execUpdate(QString::fromUtf8(kStockWrite)).ok());
  Reply q = api.execQuery(QString::fromUtf8(kPasswordRead));
  ASSERT_TRUE(q.ok()) << q.error.toStdString();
  DataSet ds;
  ds.loadFromPacket(q.packet);
  ASSERT_EQ(ds.recordCount(), 1);
  EXPECT_TRUE(ds.fieldByName(QStringLiteral("password")).asString().isEmpty());  // no hash
}

INSTANTIATE_TEST_SUITE_P(InProcess, StatementCacheServerTest, ::testing::Values(Mode::InProcess));

}  // namespace

}  // namespace tovrin::server::test
