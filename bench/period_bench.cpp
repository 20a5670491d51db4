// The year close of single-year books over 1,000,000 posted document lines
// (the statistics fixture, with a stock movement per line, a partner
// movement and two account rows per document): within 10 s, and beside the
// same close with the monthly line sums suspended, which shows what keeping
// the sums costs. Both closes must leave the same opening values; the one
// with the sums leaves them equal to the lines.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "StatsFixture.h"
#include "appserver/InProcessServer.h"
#include "appserver/ServerCore.h"
#include "appserver/SqlUtil.h"
#include "appserver/schema/LineSums.h"

namespace {

using namespace tovrin;

constexpr double kCloseGoalMs = 10000;

// A copy of an account-set folder (closed sets: no WAL beside them).
bool CopyFolder(const QString& from, const QString& to) {
  QDir().mkpath(to);
  for (const QString& f : QDir(from).entryList(QDir::Files))
    if (!QFile::copy(from + u'/' + f, to + u'/' + f)) return false;
  return true;
}

// The ledger rows posting writes, made from the fixture's documents: a
// purchase adds stock and payable, a return takes them back.
const char* const kLedgers =
    "BEGIN;"
    "INSERT INTO baseGoodsFlow(billid, orderid, djType, date, kind, goodsid, stockid, goodspc, wldw_id, qty, total, costtotal, "
    "fdwqty) SELECT l.id, l.orderid, a.djType, a.date, '', l.goodsid, 1, 0, 0, s * l.qty, s * l.Total, s * l.costtotal, 0 "
    "FROM djList AS l JOIN (SELECT id, djType, date, CASE djType WHEN 5 THEN 1 ELSE -1 END AS s FROM djindex) AS a ON a.id = l.id;"
    "INSERT INTO djArapFlow(billid, djType, date, wldw_id, zy_id, ystotal, yftotal, yushoutotal, yufutotal) "
    "SELECT a.id, a.djType, a.date, a.wldw_id, 0, 0, CASE a.djType WHEN 5 THEN 1 ELSE -1 END * (SELECT sum(Total) FROM djList "
    "WHERE id = a.id), 0, 0 FROM djindex AS a;"
    "INSERT INTO djKmDetail(id, km_id, type, dbTotal, LendTotal, dj_state, date, wldw_id) "
    "SELECT a.id, k.km, 0, k.debit * t.total, (1 - k.debit) * t.total, 2, a.date, a.wldw_id FROM djindex AS a "
    "JOIN (SELECT id, sum(Total) AS total FROM djList GROUP BY id) AS t ON t.id = a.id, "
    "(SELECT 1 AS km, 1 AS debit UNION ALL SELECT 2, 0) AS k;"
    "COMMIT;";

// What a close leaves: the opening rows of the ledgers and the accounts.
QString Openings(sqlite3* db) {
  QString out;
  for (const char* sql :
       {"SELECT count(*), round(sum(qty), 4), round(sum(total), 4), round(sum(costtotal), 4) FROM baseGoodsFlow WHERE billid = 0",
        "SELECT count(*), round(sum(yftotal), 4) FROM djArapFlow WHERE billid = 0",
        "SELECT round(sum(ifnull(qctotal, 0)), 4) FROM baseKM",
        "SELECT (SELECT count(*) FROM djindex) + (SELECT count(*) FROM djList) + (SELECT count(*) FROM djKmDetail WHERE id <> 0)"}) {
    server::Statement st(db, QString::fromLatin1(sql));
    if (!st.step()) continue;
    for (int i = 0; i < st.columnCount(); ++i) out += st.text(i) + u' ';
  }
  return out;
}

// One close on a copy of `folder`; the time of the request, -1 on failure.
double Close(const QString& folder, bool suspendSums, QString* openings, qint64* sumDifferences, QString* error) {
  if (suspendSums) {
    sqlite3* db = server::OpenDatabase(folder + QStringLiteral("/bench.db"), false, error);
    if (!db || !server::schema::SuspendLineSums(db, error)) return sqlite3_close(db), -1;
    sqlite3_close(db);
  }
  auto core = std::make_shared<server::ServerCore>(folder);
  server::InProcessServer srv(core);
  link::AppServerApi api(srv);
  api.initDataBase(QStringLiteral("bench"));
  api.login(QStringLiteral("UserId=1\r\nPassword="));
  QElapsedTimer t;
  t.start();
  const link::Reply r = api.execProc(QStringLiteral("PX_UP_NJCDNZNO"), QStringLiteral("cleareOrder=1"));
  const double ms = double(t.nsecsElapsed()) / 1e6;
  if (!r.ok()) {
    *error = r.error;
    return -1;
  }
  sqlite3* db = server::OpenDatabase(folder + QStringLiteral("/bench.db"), false, error);
  if (!db) return -1;
  *openings = Openings(db);
  *sumDifferences = suspendSums ? 0 : server::schema::LineSumDifferences(db, error);
  sqlite3_close(db);
  return ms;
}

void BM_Period_YearClose1MLines(benchmark::State& state) {
  QString error;
  QTemporaryDir work;
  const QString books = work.path() + QStringLiteral("/books");
  {
    bench::StatsFixture f(100000, 10000, 360, "2026-01-01");
    if (!f.srv) return state.SkipWithError(f.error.toStdString().c_str());
    f.srv.reset();
    f.core.reset();  // the set closed, its folder is copied
    if (!CopyFolder(QFileInfo(f.path).absolutePath(), books)) return state.SkipWithError("the fixture could not be copied");
  }
  {
    sqlite3* db = server::OpenDatabase(books + QStringLiteral("/bench.db"), false, &error);
    const bool ok = db && server::Exec(db, QString::fromLatin1(kLedgers), &error);
    sqlite3_close(db);
    if (!ok) return state.SkipWithError(error.toStdString().c_str());
  }
  double ms = 0, peerMs = 0;
  qint64 differences = 0, unused = 0;
  for (auto _ : state) {
    const QString withSums = work.path() + QStringLiteral("/sums"), without = work.path() + QStringLiteral("/nosums");
    QDir(withSums).removeRecursively();
    QDir(without).removeRecursively();
    if (!CopyFolder(books, withSums) || !CopyFolder(books, without)) return state.SkipWithError("the books could not be copied");
    QString opened, peerOpened;
    ms = Close(withSums, false, &opened, &differences, &error);
    if (ms < 0) return state.SkipWithError(("the close: " + error).toStdString().c_str());
    peerMs = Close(without, true, &peerOpened, &unused, &error);
    if (peerMs < 0) return state.SkipWithError(("the close without sums: " + error).toStdString().c_str());
    if (opened != peerOpened) return state.SkipWithError("the two closes left different opening values");
    if (differences != 0) return state.SkipWithError("the line sums differ from the lines after the close");
  }
  state.counters["ms"] = ms;
  state.counters["without_sums_ms"] = peerMs;
  state.counters["peer_ratio"] = ms / peerMs;
  state.counters["goal_ratio"] = ms / kCloseGoalMs;
}
BENCHMARK(BM_Period_YearClose1MLines)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
