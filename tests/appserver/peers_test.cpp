// Reading connections beside a read request's own: they see its snapshot,
// or there are none when a write may have come between.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <chrono>

#include "appserver/DbPool.h"
#include "appserver/ServerCore.h"
#include "appserver/SnapshotPeers.h"
#include "appserver/SqlUtil.h"

namespace tovrin::server {

TEST(SnapshotPeers, PeersShareTheRequestsSnapshotOrThereAreNone) {
  QTemporaryDir dir;
  ServerSettings settings;
  settings.pwhashOpsLimit = 1;
  settings.pwhashMemLimit = 8192;
  ServerCore core(dir.path(), settings);
  QString e;
  ASSERT_TRUE(core.createProfile(QStringLiteral("peers"), QStringLiteral("同一快照"), false, &e)) << e.toStdString();
  ProfileInfo p;
  ASSERT_TRUE(core.findProfile(QStringLiteral("peers"), &p));
  std::shared_ptr<AccountDb> account = core.openAccount(p, &e);
  ASSERT_TRUE(account) << e.toStdString();
  const Clock::time_point until = Clock::now() + std::chrono::seconds(10);
  auto write = [&] {
    DbConnection* w = account->acquireWriter(until, nullptr);
    ExecOrThrow(w->db, QStringLiteral("INSERT INTO baseCK(code, fullname, name) VALUES('X', 'X', 'X')"));
    account->releaseWriter();
  };
  auto count = [](sqlite3* db) {
    Statement st(db, QStringLiteral("SELECT count(*) FROM baseCK"));
    st.step();
    return st.integer(0);
  };
  DbConnection* own = account->acquireReader(until, nullptr, &e);
  ASSERT_TRUE(own);
  // as a read request begins: the write count noted, then the snapshot
  auto begin = [&] {
    own->writesAtLease = account->writeCount();
    ExecOrThrow(own->db, QStringLiteral("BEGIN DEFERRED"));
  };
  begin();
  const qint64 before = count(own->db);
  {
    SnapshotPeers peers(own, 2);
    ASSERT_EQ(peers.size(), 2);
    write();  // after the peers began: none of them sees it
    for (int i = 0; i < peers.size(); ++i) EXPECT_EQ(count(peers.db(i)), before);
    EXPECT_EQ(count(own->db), before);
  }
  // a write between the request's start and the peers
  ExecOrThrow(own->db, QStringLiteral("ROLLBACK"));
  begin();
  EXPECT_EQ(count(own->db), before + 1);
  write();
  EXPECT_EQ(SnapshotPeers(own, 2).size(), 0);
  // the writing connection held while the request began
  ExecOrThrow(own->db, QStringLiteral("ROLLBACK"));
  ASSERT_TRUE(account->acquireWriter(until, nullptr));
  begin();
  EXPECT_EQ(SnapshotPeers(own, 2).size(), 0);
  account->releaseWriter();
  ExecOrThrow(own->db, QStringLiteral("ROLLBACK"));
  account->releaseReader(own);
}

}  // namespace tovrin::server
