// Guarding client SQL on a connection runs no statement that changes
// anything once the connection is set up, and none at all on a reading
// connection: the server takes any such statement for a write and runs the
// request again behind the writers.
#include <vector>

#include "ProcsFixture.h"
#include "appserver/ClientSqlGuard.h"

namespace tovrin::server::test {

namespace {

int RecordWrites(unsigned type, void* ctx, void* p, void*) {
  auto* st = static_cast<sqlite3_stmt*>(p);
  if (type == SQLITE_TRACE_STMT && !sqlite3_stmt_readonly(st))
    static_cast<std::vector<QString>*>(ctx)->push_back(QString::fromUtf8(sqlite3_sql(st)));
  return 0;
}

int CountDocuments(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  int n = -1;
  if (sqlite3_prepare_v2(db, "SELECT count(*) FROM djindex", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    n = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  return n;
}

}  // namespace

TEST_F(ProcsTest, GuardingAReadWritesNothing) {
  ProfileInfo p;
  ASSERT_TRUE(core_->findProfile(QStringLiteral("acc"), &p));
  QString e;
  sqlite3* writer = OpenDatabase(core_->profilePath(p), false, &e);
  sqlite3* reader = OpenDatabase(core_->profilePath(p), false, &e);
  ASSERT_TRUE(writer && reader) << e.toStdString();
  ASSERT_TRUE(Exec(reader, QStringLiteral("PRAGMA query_only=1"), &e)) << e.toStdString();
  { ClientSqlGuard first(writer, false); }  // the writing connection is set up once

  std::vector<QString> writes;
  for (sqlite3* db : {writer, reader}) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, RecordWrites, &writes);
    for (int i = 0; i < 2; ++i) {
      ClientSqlGuard guard(db, false);
      EXPECT_EQ(CountDocuments(db), 0);
    }
  }
  EXPECT_TRUE(writes.empty()) << writes.front().left(120).toStdString();
  sqlite3_close(reader);
  sqlite3_close(writer);
}

}  // namespace tovrin::server::test
