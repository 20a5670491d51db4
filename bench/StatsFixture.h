#pragma once
// The statistics fixture of the benchmarks: posted documents with their
// lines, written in one transaction and summed once at the end.
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <memory>

#include "appserver/InProcessServer.h"
#include "appserver/ServerCore.h"
#include "appserver/SqlUtil.h"
#include "appserver/schema/LineSums.h"

namespace tovrin::bench {

// A statistics fixture: `docs` posted documents of 10 lines (a purchase,
// every tenth a return) spread over `days` days from `firstDay`, over
// `goods` goods in classes of 200, from 20 partners, by 8 employees of 4
// departments; a third of the lines go to warehouse 2, the others to the
// header's warehouse 1. Written with the line sums suspended and
// summed once at the end, as a bulk load does. With TOVRIN_BENCH_FIXTURES
// set the account set is kept there and used again by the next run.
struct StatsFixture {
  std::unique_ptr<QTemporaryDir> temp;
  std::shared_ptr<server::ServerCore> core;
  std::unique_ptr<server::InProcessServer> srv;
  QString error, path;
  double buildMs = 0;

  StatsFixture(qint64 docs, int goods, int days, const char* firstDay) {
    const QString kept = qEnvironmentVariable("TOVRIN_BENCH_FIXTURES");
    QString dir;
    if (kept.isEmpty()) {
      temp = std::make_unique<QTemporaryDir>();
      dir = temp->path();
    } else {
      dir = QStringLiteral("%1/stats2-%2-%3").arg(kept).arg(docs).arg(goods);
      QDir().mkpath(dir);
    }
    core = std::make_shared<server::ServerCore>(dir);
    server::ProfileInfo info;
    if (!core->findProfile(QStringLiteral("bench"), &info)) {
      QElapsedTimer t;
      t.start();
      if (!core->createProfile(QStringLiteral("bench"), QStringLiteral("报表"), false, &error)) return;
      core->findProfile(QStringLiteral("bench"), &info);
      sqlite3* db = server::OpenDatabase(core->profilePath(info), false, &error);
      if (!db) return;
      const int classes = std::max(1, goods / 200);
      const QString fill = QStringLiteral(
          "BEGIN;"
          "UPDATE djLineSumState SET suspended = 1;"
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
          "INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, sonnum, leveal) "
          "SELECT i, printf('%04d', i), '类' || i, '类' || i, 0, '0,', 200, 1 FROM n;"
          "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %2 - 1) "
          "INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, sonnum, leveal) "
          "SELECT 100000 + i, printf('SP%07d', i), '商品' || i, '商品' || i, 1 + i % %1, '0,' || (1 + i % %1) || ',', 0, 2 "
          "FROM n;"
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) "
          "INSERT INTO baseWLDW(id, code, fullname, name, par_jl, sonnum) SELECT i, 'DW' || i, '单位' || i, '单位' || i, "
          "'0,', 0 FROM n;"
          "INSERT INTO baseCK(id, code, fullname, name, par_jl, sonnum) VALUES(1, 'CK1', '总仓', '总仓', '0,', 0), "
          "(2, 'CK2', '分仓', '分仓', '0,', 0);"
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 8) "
          "INSERT INTO baseZY(id, code, fullname, name, par_jl, sonnum) SELECT i, 'ZY' || i, '职员' || i, '职员' || i, "
          "'0,', 0 FROM n;"
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4) "
          "INSERT INTO baseBM(id, code, fullname, name, par_jl, sonnum) SELECT i, 'BM' || i, '部门' || i, '部门' || i, "
          "'0,', 0 FROM n;"
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %3) "
          "INSERT INTO djindex(id, code, date, djType, dj_state, wldw_id, IntoStock_id, OutStock_id, jsr_id, dep_id) "
          "SELECT i, 'JH' || i, date('%5', '+' || (i % %4) || ' days'), CASE WHEN i % 10 = 0 THEN 6 ELSE 5 END, 2, "
          "1 + i % 20, 1, 1, 1 + i % 8, 1 + i % 4 FROM n;"
          "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %3 * 10 - 1) "
          "INSERT INTO djList(id, rowno, goodsid, qty, Price, Total, discounttotal, taxTotalSum, costtotal, IntoStock_id, "
          "dj_state) SELECT 1 + i / 10, i % 10, 100000 + (i * 7919) % %2, 1 + i % 9, 3.5, 3.5 * (1 + i % 9), "
          "3.5 * (1 + i % 9), 3.955 * (1 + i % 9), 3.5 * (1 + i % 9), CASE WHEN i % 3 = 0 THEN 2 ELSE 0 END, 2 FROM n;"
          "COMMIT;")
          .arg(classes).arg(goods).arg(docs).arg(days).arg(QLatin1String(firstDay));
      const bool ok = server::Exec(db, fill, &error) && server::schema::RebuildLineSums(db, &error);
      sqlite3_close(db);
      if (!ok) return;
      buildMs = double(t.nsecsElapsed()) / 1e6;
    }
    path = core->profilePath(info);
    srv = std::make_unique<server::InProcessServer>(core);
    link::AppServerApi api(*srv);
    api.initDataBase(QStringLiteral("bench"));
    api.login(QStringLiteral("UserId=1\r\nPassword="));
  }
};

}  // namespace tovrin::bench
