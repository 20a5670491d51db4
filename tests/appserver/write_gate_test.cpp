// Writers of one account set behind its gate: commits flushed in groups,
// and a log that starts afresh although the writers never pause.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "appserver/DbPool.h"
#include "appserver/ServerCore.h"
#include "appserver/SqlUtil.h"

namespace tovrin::server {

namespace {

struct GateFixture : ::testing::Test {
  QTemporaryDir dir;
  std::unique_ptr<ServerCore> core;
  std::shared_ptr<AccountDb> account;
  QString path;

  void SetUp() override {
    ServerSettings settings;
    settings.pwhashOpsLimit = 1;
    settings.pwhashMemLimit = 8192;
    core = std::make_unique<ServerCore>(dir.path(), settings);
    QString e;
    ASSERT_TRUE(core->createProfile(QStringLiteral("gate"), QStringLiteral("写入排队"), false, &e)) << e.toStdString();
    ProfileInfo p;
    ASSERT_TRUE(core->findProfile(QStringLiteral("gate"), &p));
    path = core->profilePath(p);
    account = core->openAccount(p, &e);
    ASSERT_TRUE(account) << e.toStdString();
    DbConnection* w = account->acquireWriter(Clock::time_point::max(), nullptr);
    ExecOrThrow(w->db, QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, v BLOB)"));
    account->releaseWriter();
  }

  // The log's checkpoint sequence (its header's 4th word): counts the
  // times the log started afresh.
  quint32 logGeneration() const {
    QFile f(path + QStringLiteral("-wal"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray h = f.read(16);
    if (h.size() < 16) return 0;
    return quint32(uchar(h[12])) << 24 | quint32(uchar(h[13])) << 16 | quint32(uchar(h[14])) << 8 | quint32(uchar(h[15]));
  }
};

}  // namespace

TEST_F(GateFixture, ChangesWaitForTheirFlushReadsAndRollbacksDoNot) {
  const auto until = Clock::now() + std::chrono::seconds(10);
  DbConnection* w = account->acquireWriter(until, nullptr);
  ASSERT_TRUE(w);
  ExecOrThrow(w->db, QStringLiteral("SELECT count(*) FROM t"));
  EXPECT_EQ(account->releaseWriter(), 0u);  // nothing changed: nothing to wait for

  w = account->acquireWriter(until, nullptr);
  ExecOrThrow(w->db, QStringLiteral("BEGIN IMMEDIATE; INSERT INTO t(v) VALUES(1); ROLLBACK"));
  EXPECT_EQ(account->releaseWriter(), 0u);

  w = account->acquireWriter(until, nullptr);
  ExecOrThrow(w->db, QStringLiteral("INSERT INTO t(v) VALUES(1)"));
  const uint64_t write = account->releaseWriter();
  EXPECT_NE(write, 0u);
  QString e;
  EXPECT_TRUE(account->makeDurable(write, &e)) << e.toStdString();
}

TEST_F(GateFixture, WritersWithoutPauseShareFlushesAndTheLogStartsAfresh) {
  const quint32 first = logGeneration();
  std::atomic<bool> restarted{false};
  std::atomic<int> commits{0}, failures{0};
  const auto stopAt = Clock::now() + std::chrono::seconds(60);
  const QByteArray blob(12000, 'x');  // a few pages a commit
  std::vector<std::thread> writers;
  for (int i = 0; i < 4; ++i)
    writers.emplace_back([&] {
      while (!restarted && Clock::now() < stopAt) {
        DbConnection* w = account->acquireWriter(stopAt, nullptr);
        if (!w) break;
        {
          Statement st(w->db, QStringLiteral("INSERT INTO t(v) VALUES(?1)"));
          st.bind(1, Value::bytes(blob));
          st.step();
        }
        const uint64_t write = account->releaseWriter();
        QString e;
        if (write == 0 || !account->makeDurable(write, &e)) ++failures;
        ++commits;
        if (logGeneration() != first) restarted = true;
      }
    });
  for (auto& t : writers) t.join();
  EXPECT_TRUE(restarted) << "the log grew for a minute without starting afresh";
  EXPECT_EQ(failures.load(), 0);
  DbConnection* r = account->acquireWriter(Clock::time_point::max(), nullptr);
  {
    Statement count(r->db, QStringLiteral("SELECT count(*) FROM t"));
    count.step();
    EXPECT_EQ(count.integer(0), commits.load());
  }
  account->releaseWriter();
}

}  // namespace tovrin::server
