#pragma once
// An in-memory account set for the SQL and schema tests: migrated, with the
// server functions registered, and helpers to run dialect texts on it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QString>
#include <QStringList>

#include "appserver/schema/Schema.h"
#include "appserver/sql/Translator.h"

namespace tovrin::server::testing {

class SqlTestDb {
 public:
  // fresh: migrate this database itself; otherwise copy a migrated one
  // (faster for the tests that need many sets).
  explicit SqlTestDb(bool fresh = false) {
    sqlite3_open(":memory:", &db_);
    QString err;
    if (fresh) {
      migrated_ = schema::Migrate(db_, &err);
    } else {
      static sqlite3* migrated = [] {
        sqlite3* t = nullptr;
        sqlite3_open(":memory:", &t);
        QString e;
        schema::Migrate(t, &e);
        return t;
      }();
      sqlite3_backup* b = sqlite3_backup_init(db_, "main", migrated, "main");
      sqlite3_backup_step(b, -1);
      sqlite3_backup_finish(b);
      migrated_ = schema::Migrate(db_, &err);  // a no-op on the copy: it is current
    }
    migrateError_ = err;
    schema::RegisterServerFunctions(db_);
  }
  ~SqlTestDb() { sqlite3_close(db_); }
  SqlTestDb(const SqlTestDb&) = delete;
  SqlTestDb& operator=(const SqlTestDb&) = delete;

  sqlite3* db() const { return db_; }
  bool migrated() const { return migrated_; }
  const QString& migrateError() const { return migrateError_; }

  // Runs SQLite text (several statements allowed); the error text or empty.
  QString exec(const QString& sql) {
    char* e = nullptr;
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &e) == SQLITE_OK) return {};
    QString r = QString::fromUtf8(e ? e : "error");
    sqlite3_free(e);
    return r;
  }

  // The first column of the first row of a SQLite query, as text ("<none>"
  // without a row, "<error: ...>" on failure).
  QString value(const QString& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
      return QStringLiteral("<error: %1>").arg(QString::fromUtf8(sqlite3_errmsg(db_)));
    QString r = QStringLiteral("<none>");
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(st, 0);
      r = t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QStringLiteral("<null>");
    } else if (rc != SQLITE_DONE) {
      r = QStringLiteral("<error: %1>").arg(QString::fromUtf8(sqlite3_errmsg(db_)));
    }
    sqlite3_finalize(st);
    return r;
  }
  double number(const QString& sql) { return value(sql).toDouble(); }

  // Translates a dialect text and runs every statement to its end; returns
  // the error text (translation or SQLite) or empty. *rows gets the rows of
  // the last statement.
  QString runDialect(const QString& text, int* rows = nullptr, QStringList* translated = nullptr) {
    const sql::Translation t = sql::Translate(text);
    if (translated) *translated = t.statements;
    if (!t.ok) return t.error;
    for (const QString& s : t.statements) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db_, s.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        return QStringLiteral("%1 [%2]").arg(QString::fromUtf8(sqlite3_errmsg(db_)), s);
      int n = 0, rc;
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) ++n;
      sqlite3_finalize(st);
      if (rc != SQLITE_DONE) return QStringLiteral("%1 [%2]").arg(QString::fromUtf8(sqlite3_errmsg(db_)), s);
      if (rows) *rows = n;
    }
    return {};
  }

  // A small trading fixture: goods 1 (units 个 = 1, 箱 = 12, 件 = 24) and
  // goods 2 (only 个), warehouses 1 and 2, partner 1 under class 10,
  // employee 1, accounts with interface names, one posted purchase receipt.
  void fixture() {
    const QString e = exec(QStringLiteral(
        "INSERT INTO basegoods(id, code, fullname, par_id, par_jl, sonnum, BarCode, yxqNum, jxqNum, CostPrice)"
        " VALUES(1, 'SP001', '可乐', 0, '1,', 0, '6901234567892', 365, 30, 2), (2, 'SP002', '雪碧', 0, '2,', 0, '', 0, 0, 3),"
        " (3, 'SP003', '芬达', 0, '3,', 0, '', 0, 0, 0);"
        "INSERT INTO baseGoodsUnit(id, Goodsid, unit, rate, fzdwid, price, price1, latestBuyPrice, CostPrice)"
        " VALUES(1, 1, '个', 1, 0, 3, 2.8, 2.1, 2), (2, 1, '箱', 12, 1, 33, 32, 24, 24), (3, 1, '件', 24, 2, 60, 60, 48, 48),"
        " (4, 2, '个', 1, 0, 4, 0, 3, 3);"
        "INSERT INTO baseCK(id, code, fullname, par_jl) VALUES(1, 'CK01', '主仓库', '1,'), (2, 'CK02', '分仓库', '2,');"
        "INSERT INTO baseGoodsStock(goodsid, stockid, goodspc, ph, outdate, Qty, price, Total)"
        " VALUES(1, 1, 0, '', '', 100, 2, 200), (1, 1, 7, 'P7', '2026-01-10', 20, 2.5, 50), (1, 2, 0, '', '', 30, 3, 90);"
        "INSERT INTO baseWLDW(id, code, fullname, par_id, par_jl, sonnum, ystotal, yftotal, sjhm)"
        " VALUES(10, 'DW', '供应商', 0, '10,', 1, 0, 0, ''), (1, 'DW001', '供应商一', 10, '10,1,', 0, 50, 500, '13800000000');"
        "INSERT INTO baseZY(id, code, fullname, par_jl, candel, tel) VALUES(1, 'ZY001', '张三', '1,', 1, '139');"
        "INSERT INTO sysuser(id, password) VALUES(1, ''), (2, '');"
        "INSERT INTO baseKM(id, code, fullname, par_id, par_jl, sonnum, qctotal)"
        " VALUES(1, '1001', '现金', 0, '1,', 1, 100), (2, '100101', '现金一', 1, '1,2,', 0, 50),"
        " (3, '1002', '银行存款', 0, '3,', 0, 1000), (4, '1123', '预付账款', 0, '4,', 0, 0);"
        "INSERT INTO baseKMInterface(name, km_id) VALUES('全部现金合计', 1), ('全部银行存款合计', 3), ('预付账款', 4),"
        " ('现金', 2);"
        "INSERT INTO sysData(id, name, sysValue) VALUES(1, 'JxcPeriodNow', 3);"
        "INSERT INTO sysdjb(id, name, fullname, comment) VALUES(5, '进货单', '进货单', 'JH'), (1, '销售单', '销售单', 'XS');"
        "INSERT INTO djindex(id, code, date, djType, dj_state, wldw_id, IntoStock_id, YouHuiBiLv)"
        " VALUES(1, 'JH-1', '2026-11-20', 5, 2, 1, 1, 0.95);"
        "INSERT INTO djList(orderid, id, goodsid, unit, unitid, qty, BaseQty, Price, Total, s_id)"
        " VALUES(1, 1, 1, 1, 1, 100, 100, 2, 200, 0);"
        "INSERT INTO djKmDetail(id, km_id, type, dbTotal, LendTotal, dj_state, date) VALUES(1, 2, 1, 0, 30, 2, '2026-11-20');"
        "INSERT INTO basePanDianIndex(id, orderid, name) VALUES(1, 1, '盘点一'), (2, 0, '');"
        "INSERT INTO baseGoodsWarn(id, goodsid, stockid, warnUp) VALUES(1, 1, 1, 100);"));
    EXPECT_TRUE(e.isEmpty()) << e.toStdString();
  }

 private:
  sqlite3* db_ = nullptr;
  bool migrated_ = false;
  QString migrateError_;
};

}  // namespace tovrin::server::testing

// Readable QString values in test failures.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE
