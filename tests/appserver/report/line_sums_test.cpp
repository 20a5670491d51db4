// The monthly sums of the posted lines: equal to the lines after every kind
// of change a document goes through, rebuilt by the repair, and giving the
// statistics exactly the figures the lines give.
#include <gtest/gtest.h>

#include "../procs/ProcsFixture.h"
#include "appserver/schema/LineSums.h"

namespace tovrin::server::test {

namespace {

// Goods 100 and 102 (a second plain goods), department 1. Documents of
// three months of 2020:
//   R1 2020-01-05 receipt from 10 into 1: 100 × 10 @ 3, 102 × 5 @ 4
//   R2 2020-02-15 receipt from 10 into 2 by employee 2: 100 × 4 @ 3.5
//   S1 2020-02-20 sale to 11 from 1 by employee 1: 100 × 3 @ 6 and a gift 102 × 1
//   T1 2020-03-03 return to 10 from 1: 100 × 2 @ 3
//   R3 2020-03-31 receipt from 10 into 1: 102 × 7 @ 4.25
class LineSumsTest : public ProcsTest {
 protected:
  void SetUp() override {
    ProcsTest::SetUp();
    ExecDirect(QStringLiteral(
        "INSERT INTO basegoods(id, code, fullname, name, unit) VALUES(102, 'SP102', '商品二', '商品二', '个');"
        "INSERT INTO baseGoodsUnit(id, Goodsid, unit, rate, fzdwid) VALUES(1020, 102, '个', 1, 0);"
        "INSERT INTO baseBM(id, code, fullname, name) VALUES(1, 'BM1', '门市部', '门市部');"
        "INSERT INTO sysdjb(id, name, module, NumHead, inputnum) VALUES(6, '进货退货单', '2005', 'JT-', 1);"
        "INSERT INTO sysConf(id, name, sysValue) VALUES(2031, '修改已过账单据', 1);"));
    r1 = save(5, "2020-01-05", 10, 1, {{100, 1000, 10, 3}, {102, 1020, 5, 4}});
    r2 = save(5, "2020-02-15", 10, 2, {{100, 1000, 4, 3.5}}, "jsr_id=2");
    s1 = save(1, "2020-02-20", 11, 1, {{100, 1000, 3, 6}, {102, 1020, 1, 0}}, "jsr_id=1");
    ExecDirect(QStringLiteral("UPDATE djList SET RowTypeName = '赠品' WHERE id = %1 AND goodsid = 102").arg(s1));
    t1 = save(6, "2020-03-03", 10, 1, {{100, 1000, 2, 3}});
    r3 = save(5, "2020-03-31", 10, 1, {{102, 1020, 7, 4.25}});
  }

  qint64 save(int type, const char* date, qint64 partner, qint64 stock, const std::vector<Line>& lines,
              const QString& extra = {}) {
    Reply r = Save(*admin_, true, Header(type, partner, stock, 0, QStringLiteral("date=%1\r\n%2").arg(QLatin1String(date), extra)),
                   Lines(lines));
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    return r.result;
  }

  sqlite3* open() {
    ProfileInfo p;
    core_->findProfile(QStringLiteral("acc"), &p);
    QString e;
    return OpenDatabase(core_->profilePath(p), false, &e);
  }
  qint64 differences() {
    sqlite3* db = open();
    QString e;
    const qint64 n = schema::LineSumDifferences(db, &e);
    sqlite3_close(db);
    EXPECT_GE(n, 0) << e.toStdString();
    return n;
  }
  void proc(const char* name, const QString& params) {
    Reply r = AppServerApi(*admin_).execProc(QLatin1String(name), params);
    ASSERT_TRUE(r.ok()) << name << ": " << r.error.toStdString();
  }
  QByteArray answer(const QString& proc, const QString& params) {
    Reply r = AppServerApi(*admin_).execProcQuery(proc, params);
    EXPECT_TRUE(r.ok()) << proc.toStdString() << ": " << r.error.toStdString();
    return r.packet;
  }

  qint64 r1 = 0, r2 = 0, s1 = 0, t1 = 0, r3 = 0;
};

QString Request(const char* queryType, const QString& rowKey, const char* types, const char* begin, const char* end,
                const QString& extra = {}) {
  ParamList p;
  p.setValue("QueryType", queryType);
  p.setValue("filter", ";qty=0");
  for (const char* k : {"wldwStr", "zyStr", "ckStr", "bmStr", "kmStr", "GoodsStr"}) p.setValue(k, ";czy_id=1");
  p.setValue("djStr", QLatin1String(types));
  p.setValue("BeginDate", QLatin1String(begin));
  p.setValue("EndDate", QLatin1String(end));
  ParamList row(rowKey);
  p.merge(row);
  ParamList e(extra);
  p.merge(e);
  return p.text();
}

}  // namespace

TEST_F(LineSumsTest, SumsFollowPostingReversalCorrectionAndDeletion) {
  EXPECT_EQ(differences(), 0);
  // five dimensions over the lines: R1's goods 100 in January
  EXPECT_EQ(Number("SELECT qty FROM djLineSum WHERE dim = 1 AND period = '2020-01' AND member = 100 AND djType = 5"), 100000);
  EXPECT_EQ(Number("SELECT lines FROM djLineSum WHERE dim = 2 AND period = '2020-02' AND member = 10 AND djType = 5"), 1);
  EXPECT_EQ(Number("SELECT qty FROM djLineSum WHERE dim = 1 AND member = 102 AND djType = 1 AND gift = 1"), 10000);
  // per goods and warehouse: R2's 100 × 4 into warehouse 2
  EXPECT_EQ(Number("SELECT qty FROM djLineSumPair WHERE dim = 3 AND other = 2 AND member = 100 AND period = '2020-02'"), 40000);

  proc("P_JXC_DJ_CopyRed", QStringLiteral("isRed=-1\r\nbillid=%1\r\nczy_id=1\r\ndj_state=2").arg(r2));
  EXPECT_EQ(differences(), 0);
  EXPECT_EQ(Number("SELECT qty FROM djLineSum WHERE dim = 4 AND period = '2020-02' AND member = 2 AND red = 0"), 0);

  proc("P_JXC_DJ_UpHeader", QStringLiteral("billid=%1\r\npart=header\r\njsr_id=1\r\ndep_id=1").arg(s1));
  EXPECT_EQ(differences(), 0);
  EXPECT_EQ(Number("SELECT sum(lines) FROM djLineSum WHERE dim = 5 AND member = 1 AND djType = 1"), 2);
  EXPECT_EQ(Number("SELECT sum(lines) FROM djLineSum WHERE dim = 5 AND member = 0 AND djType = 1"), 0);

  proc("PX_DEL_Bill", QStringLiteral("billid=%1\r\nczy_id=1").arg(r3));
  EXPECT_EQ(differences(), 0);
  EXPECT_EQ(Number("SELECT count(*) FROM djLineSum WHERE period = '2020-03' AND djType = 5 AND lines <> 0"), 0);

  // derived data gone wrong is rebuilt by the repair
  ExecDirect(QStringLiteral("UPDATE djLineSum SET qty = qty + 1 WHERE dim = 1; DELETE FROM djLineSum WHERE dim = 3;"));
  EXPECT_GT(differences(), 0);
  proc("p_sys_Up_DatabaseRepair", QString());
  EXPECT_EQ(differences(), 0);
  ExecDirect(QStringLiteral("UPDATE djLineSumPair SET qty = qty + 1 WHERE dim = 2 AND other = 10"));
  EXPECT_GT(differences(), 0);
  proc("p_sys_Up_DatabaseRepair", QString());
  EXPECT_EQ(differences(), 0);
}

// Documents deleted in bulk leave the sums equal to the lines whether a few
// of them go (their lines taken out at once) or most (the rest summed
// again); sums suspended for a bulk load stay suspended and untouched.
TEST_F(LineSumsTest, ABulkRemovalTakesTheDocumentsOutAtOnce) {
  struct Case {
    const char* name;
    QList<qint64> gone;
    bool suspended;
    const char* figure;  // ... and its value
    qint64 value;
  };
  const Case cases[] = {
      // R1 goes: goods 100 keeps R2's 4 (in ten-thousandths), January has no key left
      {"a few", {r1}, false, "SELECT sum(qty) FROM djLineSum WHERE dim = 1 AND member = 100 AND djType = 5", 40000},
      {"a few, January", {r1}, false, "SELECT count(*) FROM djLineSum WHERE period = '2020-01'", 0},
      {"a few, January per goods and member", {r1}, false, "SELECT count(*) FROM djLineSumPair WHERE period = '2020-01'", 0},
      // all but R3 go: 7 × 4.25 = 29.75 of goods 102 stay
      {"most", {r1, r2, s1, t1}, false, "SELECT sum(Total) FROM djLineSum WHERE dim = 1", 297500},
      // suspended: R1's 10 of goods 100 in January are still there
      {"suspended", {r1}, true, "SELECT qty FROM djLineSum WHERE dim = 1 AND period = '2020-01' AND member = 100", 100000},
  };
  sqlite3* db = open();
  QString e;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Exec(db, QStringLiteral("BEGIN"), &e));
    if (c.suspended) ASSERT_TRUE(schema::SuspendLineSums(db, &e));
    QStringList ids;
    for (qint64 id : c.gone) ids << QString::number(id);
    const QString list = ids.join(u',');
    int removals = 0;
    EXPECT_TRUE(schema::RemoveFromLineSums(db, QStringLiteral("SELECT id FROM djindex WHERE id IN (%1)").arg(list), [&] {
      ++removals;
      ExecOrThrow(db, QStringLiteral("DELETE FROM djList WHERE id IN (%1); DELETE FROM djindex WHERE id IN (%1)").arg(list));
    }, &e)) << e.toStdString();
    EXPECT_EQ(removals, 1);
    Statement figure(db, QLatin1String(c.figure));
    ASSERT_TRUE(figure.step());
    EXPECT_EQ(figure.integer(0), c.value);
    Statement state(db, QStringLiteral("SELECT suspended FROM djLineSumState"));
    ASSERT_TRUE(state.step());
    EXPECT_EQ(state.integer(0), c.suspended ? 1 : 0);
    if (!c.suspended) EXPECT_EQ(schema::LineSumDifferences(db, &e), 0);
    ASSERT_TRUE(Exec(db, QStringLiteral("ROLLBACK"), &e));
  }
  sqlite3_close(db);
}

// Each statistics request is answered once from the lines alone (the sums
// suspended) and once with the sums for its whole months: the packets are
// the same byte for byte. Where the sums serve, sums made wrong on purpose
// show in the answer; where they cannot (a figure per document, a filter
// over two other dimensions, no whole month), the answer stays right.
TEST_F(LineSumsTest, StatisticsFromTheSumsEqualTheLines) {
  proc("P_JXC_DJ_CopyRed", QStringLiteral("isRed=-1\r\nbillid=%1\r\nczy_id=1\r\ndj_state=2").arg(r2));
  ExecDirect(QStringLiteral("UPDATE djindex SET dep_id = 1 WHERE id = %1").arg(s1));
  struct Case {
    const char* name;
    const char* proc;
    QString params;
    bool fromSums;
  };
  const char* purchases = " (5,6,7,37,46,59,0) ";
  const char* sales = " (1,2,3,40,44,60,51,52,0) ";
  const Case cases[] = {
      {"goods, whole year", "PX_Get_SPJHTJ", Request("SPJHTJ", "GoodsStr=;czy_id=1;isList=1", purchases, "2020-01-01", "2020-12-31"), true},
      {"goods, edges of two months", "PX_Get_SPJHTJ",
       Request("SPJHTJ", "GoodsStr=;czy_id=1;isList=1", purchases, "2020-01-04", "2020-03-30"), true},
      {"goods, without reversed documents", "PX_Get_SPJHTJ",
       Request("SPJHTJ", "GoodsStr=;czy_id=1;isList=1", purchases, "2019-12-01", "2021-01-31", "filter=;qty=1;isred=1"), true},
      {"goods, returns only", "PX_Get_SPJHTJ", Request("SPJHTJ", "GoodsStr=;czy_id=1;isList=1", " (6,0) ", "2020-01-01", "2020-12-31"), true},
      {"goods, one partner's", "PX_Get_SPJHTJ",
       Request("SPJHTJ", "GoodsStr=;czy_id=1;isList=1", purchases, "2020-01-01", "2020-12-31", "wldwStr=;czy_id=1;id=10"), true},
      {"goods, one warehouse's, edges of two months", "PX_Get_SPJHTJ",
       Request("SPJHTJ", "GoodsStr=;czy_id=1;isList=1", purchases, "2020-01-04", "2020-03-30", "ckStr=;czy_id=1;id=2"), true},
      {"sales goods, one employee's", "PX_Get_SPXSTJ",
       Request("SPXSTJ", "GoodsStr=;czy_id=1;isList=1", sales, "2020-01-01", "2020-12-31", "zyStr=;czy_id=1;id=1"), true},
      {"sales goods, one department's", "PX_Get_SPXSTJ",
       Request("SPXSTJ", "GoodsStr=;czy_id=1;isList=1", sales, "2020-01-01", "2020-12-31", "bmStr=;czy_id=1;id=1"), true},
      {"goods, no department's", "PX_Get_SPJHTJ",
       Request("SPJHTJ", "GoodsStr=;czy_id=1;isList=1", purchases, "2020-01-01", "2020-12-31", "bmStr=;czy_id=1;id=-1"), true},
      {"goods, one partner's and one warehouse's: from the lines", "PX_Get_SPJHTJ",
       Request("SPJHTJ", "GoodsStr=;czy_id=1;isList=1", purchases, "2020-01-01", "2020-12-31",
               "wldwStr=;czy_id=1;id=10\r\nckStr=;czy_id=1;id=1"), false},
      {"partners, one warehouse's: from the lines", "PX_Get_DWJHTJ",
       Request("DWJHTJ", "wldwStr=;czy_id=1;par_id=0", purchases, "2020-01-01", "2020-12-31", "ckStr=;czy_id=1;id=1"), false},
      {"goods, inside one month: from the lines", "PX_Get_SPJHTJ",
       Request("SPJHTJ", "GoodsStr=;czy_id=1;isList=1", purchases, "2020-02-02", "2020-02-28"), false},
      {"partners", "PX_Get_DWJHTJ", Request("DWJHTJ", "wldwStr=;czy_id=1;par_id=0", purchases, "2020-01-01", "2020-12-31"), true},
      {"one partner", "PX_Get_DWJHTJ", Request("DWJHTJ", "wldwStr=;czy_id=1;par_id=0;id=10", purchases, "2020-01-01", "2020-12-31"), true},
      {"sales goods with gifts", "PX_Get_SPXSTJ", Request("SPXSTJ", "GoodsStr=;czy_id=1;isList=1", sales, "2020-01-01", "2020-12-31"), true},
      {"sales partners: a figure per document", "PX_Get_DWXSTJ",
       Request("DWXSTJ", "wldwStr=;czy_id=1;par_id=0", sales, "2020-01-01", "2020-12-31"), false},
      {"warehouses ranked", "PX_Get_CKXSPHB", Request("CKXSPHB", "ckStr=;czy_id=1;par_id=0", sales, "2020-01-01", "2020-12-31"), true},
      {"employees ranked", "PX_Get_ZYXSPHB", Request("ZYXSPHB", "zyStr=;czy_id=1;par_id=0", sales, "2020-01-01", "2020-12-31"), true},
      {"departments ranked", "PX_Get_BMXSPHB", Request("BMXSPHB", "bmStr=;czy_id=1;par_id=0", sales, "2020-01-01", "2020-12-31"), true},
  };
  sqlite3* db = open();
  QString e;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(schema::SuspendLineSums(db, &e)) << e.toStdString();
    const QByteArray plain = answer(QLatin1String(c.proc), c.params);
    ASSERT_TRUE(schema::RebuildLineSums(db, &e)) << e.toStdString();
    EXPECT_EQ(answer(QLatin1String(c.proc), c.params), plain);
    ASSERT_TRUE(Exec(db, QStringLiteral("UPDATE djLineSum SET qty = qty + 10000, discounttotal = discounttotal + 10000; UPDATE "
                                        "djLineSumPair SET qty = qty + 10000, discounttotal = discounttotal + 10000"), &e));
    EXPECT_EQ(answer(QLatin1String(c.proc), c.params) != plain, c.fromSums);
    ASSERT_TRUE(schema::RebuildLineSums(db, &e)) << e.toStdString();
  }
  sqlite3_close(db);
}

}  // namespace tovrin::server::test
