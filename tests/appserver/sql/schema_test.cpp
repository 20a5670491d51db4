// Migrations of the account set: from nothing, from the first version,
// again, refusals and rollback; the tables and columns the client uses.
#include "SqlTestDb.h"

namespace tovrin::server::schema {
namespace {

int version(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr);
  sqlite3_step(st);
  const int v = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  return v;
}

struct RawDb {
  sqlite3* db = nullptr;
  RawDb() { sqlite3_open(":memory:", &db); }
  ~RawDb() { sqlite3_close(db); }
  QString value(const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return "<error>";
    QString r = "<none>";
    if (sqlite3_step(st) == SQLITE_ROW) r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return r;
  }
  void exec(const char* sql) { ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
};

TEST(Schema, MigratesFromNothingAndAgain) {
  RawDb d;
  QString err;
  ASSERT_TRUE(Migrate(d.db, &err)) << err.toStdString();
  EXPECT_EQ(version(d.db), CurrentVersion());
  for (const char* t : {"sysData", "sysConf", "sysdjb", "baseFieldNames", "sysColConfigure", "sysMessage", "sysperiod",
                        "sysbillNo", "sysuser", "basegoods", "baseGoodsUnit", "baseGoodsStock",
                        "baseGoodsWarn", "baseGoodsPrice", "baseWLDW", "baseZY", "baseCK", "baseBM", "baseKM",
                        "baseCuXiao", "baseKuCunChaXun", "djindex", "djList", "djKmDetail", "baseGoodsFlow"}) {
    EXPECT_TRUE(HasTable(t)) << t;
    EXPECT_EQ(d.value(QStringLiteral("SELECT count(*) FROM %1").arg(t).toUtf8().constData()), "0") << t;
  }
  // the rights catalogue: one row per right, none granted yet; the administrator's row of each
  EXPECT_EQ(d.value("SELECT count(*) FROM syspurview WHERE userid <> 1"), "0");
  EXPECT_EQ(d.value("SELECT count(*) FROM syspurview WHERE userid = 1 AND isbj = 1"), d.value("SELECT count(*) FROM sysMenu"));
  EXPECT_EQ(d.value("SELECT name FROM sysMenu WHERE code = '500402'"), "操作员授权");
  EXPECT_EQ(d.value("SELECT count(*) FROM sysMenu WHERE par_id = (SELECT id FROM sysMenu WHERE code = '2004')"), "3");
  // columns the documents and procedures work with
  for (const char* c : {"dj_state", "djType", "isred", "isOver", "wldw_id", "IntoStock_id", "rec_id", "inputid5"})
    EXPECT_EQ(KindOfColumn("DJINDEX", c), ColumnKind::Number) << c;
  for (const char* c : {"toQty", "toBaseQty", "s_id", "s_orderid", "BaseQty", "goodspc", "unitid"})
    EXPECT_EQ(KindOfColumn("djList", c), ColumnKind::Number) << c;
  EXPECT_EQ(KindOfColumn("djList", "YuanDingDanHao"), ColumnKind::Text);
  EXPECT_EQ(KindOfColumn("sysuser", "password"), ColumnKind::Text);
  EXPECT_EQ(KindOfColumn("baseZY", "YouHuiTotalUp"), ColumnKind::Number);  // added by a later step
  EXPECT_EQ(KindOfColumn("baseWLDW", "bz10"), ColumnKind::Text);
  EXPECT_EQ(KindOfColumn("djList", "nosuch"), ColumnKind::Unknown);
  EXPECT_EQ(KindOfColumn("nosuch", "id"), ColumnKind::Unknown);

  // running it again changes nothing
  d.exec("INSERT INTO basegoods(id, code) VALUES(7, 'A7')");
  ASSERT_TRUE(Migrate(d.db, &err)) << err.toStdString();
  EXPECT_EQ(d.value("SELECT code FROM basegoods WHERE id = 7"), "A7");
  EXPECT_EQ(d.value("SELECT count(*) FROM sysMenu WHERE code = '500402'"), "1");
  EXPECT_EQ(version(d.db), CurrentVersion());
}

TEST(Schema, UpgradesAFirstVersionSetKeepingItsOperators) {
  RawDb d;
  d.exec("CREATE TABLE sysuser(id INTEGER PRIMARY KEY, password TEXT NOT NULL DEFAULT '', yxqdate TEXT NOT NULL DEFAULT '');"
         "INSERT INTO sysuser(id, password) VALUES(1, 'hash-1'); PRAGMA user_version = 1;");
  QString err;
  ASSERT_TRUE(Migrate(d.db, &err)) << err.toStdString();
  EXPECT_EQ(version(d.db), CurrentVersion());
  EXPECT_EQ(d.value("SELECT password FROM sysuser WHERE id = 1"), "hash-1");
  EXPECT_EQ(d.value("SELECT count(*) FROM djindex"), "0");
}

TEST(Schema, StockTakingLinesSurviveTheirRebuild) {
  RawDb d;
  QString err;
  ASSERT_TRUE(MigrateTo(d.db, 3, &err)) << err.toStdString();
  d.exec("INSERT INTO basePanDianList(id, goodsid, unitid, qty, pdqty, price, goodspc) VALUES(4, 1, 2, 10, 9, 2.5, 7)");
  ASSERT_TRUE(Migrate(d.db, &err)) << err.toStdString();
  EXPECT_EQ(d.value("SELECT id || '/' || goodsid || '/' || unitid || '/' || kcqty || '/' || pdqty || '/' || price || '/' ||"
                    " goodspc FROM basePanDianList"),
            "4/1/2/10.0/9.0/2.5/7");
  // the client writes the lines by position
  d.exec("INSERT INTO basePanDianList VALUES(5,1,1,'','','',1,2,2,1,0,'','个','','','','',0,'SP001','可乐','SP001','可乐','0')");
  EXPECT_EQ(d.value("SELECT goodsname FROM basePanDianList WHERE id = 5"), "可乐");
}

// Class paths of an older set (the ancestors only) end with the row's own id
// afterwards; the document lines gain the columns the forms send.
TEST(Schema, ClassPathsOfAnOlderSetEndWithTheRow) {
  RawDb d;
  QString err;
  ASSERT_TRUE(MigrateTo(d.db, 6, &err)) << err.toStdString();
  d.exec("INSERT INTO baseWLDW(id, par_id, par_jl) VALUES(2, 0, '0,'), (5, 2, '0,2,'), (6, 2, '0,2,'), (9, 5, '0,2,5,');"
         "INSERT INTO baseKM(id, par_id, par_jl) VALUES(1, 0, '0,'), (3, 1, '0,1,');");
  ASSERT_TRUE(Migrate(d.db, &err)) << err.toStdString();
  EXPECT_EQ(d.value("SELECT group_concat(par_jl, ' ') FROM (SELECT par_jl FROM baseWLDW ORDER BY id)"),
            "0,2, 0,2,5, 0,2,6, 0,2,5,9,");
  EXPECT_EQ(d.value("SELECT par_jl FROM baseKM WHERE id = 3"), "0,1,3,");
  for (const char* c : {"RowType", "zhongliang", "zhongliangAll", "kpTotal"})
    EXPECT_EQ(KindOfColumn("djList", c), ColumnKind::Number) << c;
  EXPECT_EQ(KindOfColumn("djList", "duifangbianhao"), ColumnKind::Text);
}

TEST(Schema, AFailedStepLeavesTheSetAsItWas) {
  RawDb d;
  // a version-1 set that already holds a table the next step creates
  d.exec("CREATE TABLE sysuser(id INTEGER PRIMARY KEY, password TEXT, yxqdate TEXT); CREATE TABLE djindex(x);"
         "PRAGMA user_version = 1;");
  QString err;
  EXPECT_FALSE(Migrate(d.db, &err));
  EXPECT_TRUE(err.contains("djindex")) << err.toStdString();
  EXPECT_EQ(version(d.db), 1);
  EXPECT_EQ(d.value("SELECT count(*) FROM sqlite_master WHERE name = 'sysData'"), "0");
}

TEST(Schema, RefusesASetOfANewerProgram) {
  RawDb d;
  d.exec("PRAGMA user_version = 99");
  QString err;
  EXPECT_FALSE(Migrate(d.db, &err));
  EXPECT_TRUE(err.contains("99")) << err.toStdString();
  EXPECT_EQ(version(d.db), 99);
}

TEST(Schema, CodesAndNamesCompareIgnoringCase) {
  testing::SqlTestDb db;
  db.fixture();
  EXPECT_EQ(db.value("SELECT id FROM basegoods WHERE code = 'sp001'"), "1");
  ASSERT_EQ(db.exec("INSERT INTO baseFieldNames(code, name) VALUES('sp_spbh', '商品编号')"), QString());
  EXPECT_EQ(db.value("SELECT name FROM baseFieldNames WHERE code = 'SP_SPBH'"), "商品编号");
  EXPECT_FALSE(db.exec("INSERT INTO baseFieldNames(code, name) VALUES('SP_SPBH', '重复')").isEmpty());
  EXPECT_EQ(db.value("SELECT count(*) FROM basegoods WHERE code LIKE 'sp%'"), "3");
}

}  // namespace
}  // namespace tovrin::server::schema
