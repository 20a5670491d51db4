// The report engine's sums against a small fixture computed by hand: two
// goods classes, two receipts, a return and a red reversal.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "../procs/ProcsFixture.h"
#include "appserver/report/ReportEngine.h"

namespace tovrin::server::test {

namespace {

// Classes 1 饮料 (矿泉水 11, 可乐 12) and 2 食品 (饼干 21); suppliers 10 and 12.
//   R1 2020-01-05 supplier 10: 矿泉水 10 @ 3 = 30, 饼干 5 @ 4 = 20
//   R2 2020-01-08 supplier 12: 可乐 6 @ 5 = 30, 矿泉水 4 @ 3.5 = 14 (reversed later: a red copy dated today)
//   T  2020-01-09 supplier 10: return 矿泉水 2 @ 3 = 6
//   S  2020-01-09 customer 11: sale 矿泉水 3 @ 6 = 18
class ReportEngineTest : public ProcsTest {
 protected:
  void SetUp() override {
    ProcsTest::SetUp();
    exec("INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, sonnum, leveal) VALUES"
         " (1, '01', '饮料', '饮料', 0, '0,', 2, 1), (2, '02', '食品', '食品', 0, '0,', 1, 1),"
         " (11, '0101', '矿泉水', '矿泉水', 1, '0,1,', 0, 2), (12, '0102', '可乐', '可乐', 1, '0,1,', 0, 2),"
         " (21, '0201', '饼干', '饼干', 2, '0,2,', 0, 2);"
         "INSERT INTO baseWLDW(id, code, fullname, name, type) VALUES(12, 'DW12', '供应商丙', '供应商丙', 1);"
         "INSERT INTO sysdjb(id, name, module, NumHead, inputnum) VALUES(6, '进货退货单', '2005', 'JT-', 1);");
    r1 = save(5, "2020-01-05", 10, {{11, 10, 3}, {21, 5, 4}});
    r2 = save(5, "2020-01-08", 12, {{12, 6, 5}, {11, 4, 3.5}});
    save(6, "2020-01-09", 10, {{11, 2, 3}});
    save(1, "2020-01-09", 11, {{11, 3, 6}});
    Reply red = AppServerApi(*admin_).execProc(QStringLiteral("P_JXC_DJ_CopyRed"),
                                               QStringLiteral("isRed=-1\r\nbillid=%1\r\nczy_id=1\r\ndj_state=2").arg(r2));
    ASSERT_TRUE(red.ok()) << red.error.toStdString();
  }

  void exec(const char* sql) {
    ProfileInfo p;
    ASSERT_TRUE(core_->findProfile(QStringLiteral("acc"), &p));
    QString e;
    sqlite3* db = OpenDatabase(core_->profilePath(p), false, &e);
    ASSERT_TRUE(db) << e.toStdString();
    EXPECT_TRUE(Exec(db, QString::fromUtf8(sql), &e)) << e.toStdString();
    sqlite3_close(db);
  }

  struct L {
    qint64 goods;
    double qty, price;
  };
  qint64 save(int type, const char* date, qint64 partner, const std::vector<L>& lines) {
    std::vector<QStringList> rows;
    for (const L& l : lines) {
      const QString q = QString::number(l.qty), p = QString::number(l.price), a = QString::number(l.qty * l.price);
      rows.push_back({QString::number(l.goods), q, p, a, "1", p, a, a, "1"});
    }
    const QByteArray packet = LinesPacket(
        {"goodsid", "qty", "Price", "Total", "discount", "discountprice", "discounttotal", "taxTotalSum", "IntoStock_id"}, rows);
    Reply r = Save(*admin_, true, Header(type, partner, 1, 0, QStringLiteral("date=") + QLatin1String(date)), packet);
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    return r.result;
  }

  // The rows of a procedure, each the values of the asked fields, joined by " | ".
  std::string rows(const QString& proc, const QString& params, const QStringList& fields) {
    Rows ds = Proc(*admin_, proc, params);
    QStringList out;
    for (ds->first(); !ds->eof(); ds->next()) {
      QStringList cells;
      for (const QString& f : fields) cells << ds->fieldByName(f).asString();
      out << cells.join(u' ');
    }
    return out.join(QStringLiteral(" | ")).toStdString();
  }

  qint64 r1 = 0, r2 = 0;
};

QString Params(const QString& goods, const QString& extra = {}, const QString& filter = QStringLiteral(";qty=0")) {
  ParamList p;
  p.setValue("QueryType", "SPJHTJ");
  p.setValue("filter", filter);
  for (const char* k : {"wldwStr", "zyStr", "ckStr", "bmStr", "kmStr"}) p.setValue(k, ";czy_id=1");
  p.setValue("GoodsStr", ";czy_id=1" + goods);
  p.setValue("djStr", " (5,6,7,37,46,59,0) ");
  p.setValue("BeginDate", "2000-01-01");
  p.setValue("EndDate", "2099-12-31");
  ParamList e(extra);
  p.merge(e);
  return p.text();
}

}  // namespace

// Each case: the keys sent and the rows expected (id, quantity, amount,
// average price). Red reversal: R2 and its copy cancel unless excluded.
TEST_F(ReportEngineTest, GoodsStatisticsSumTheStoredDocuments) {
  struct Case {
    const char* name;
    QString params;
    std::string expected;
  };
  const QStringList fields{"id", "sonnum", "Qty", "discounttotal", "price"};
  const Case cases[] = {
      {"top level: one row per class, summing its subtree", Params(";par_id=0"), "1 2 8 24 3 | 2 1 5 20 4"},
      {"inside a class", Params(";par_id=1"), "11 0 8 24 3 | 12 0 0 0 0"},
      {"quantity not 0", Params(";par_id=1", {}, ";qty=1"), "11 0 8 24 3"},
      {"quantity 0", Params(";par_id=1", {}, ";qty=2"), "12 0 0 0 0"},
      {"without reversed documents", Params(";par_id=1", {}, ";qty=0;isred=1"), "11 0 8 24 3"},
      {"dates before the return and the reversal", Params(";par_id=1", "EndDate=2020-01-08"), "11 0 14 44 3.1429 | 12 0 6 30 5"},
      {"returns only", Params(";par_id=0", "djStr= (6,0) "), "1 2 -2 -6 3"},
      {"one supplier and its subtree", Params(";par_id=0", "wldwStr=;czy_id=1;id=10;issub=1;Other=1"), "1 2 8 24 3 | 2 1 5 20 4"},
      {"the other supplier: received and reversed", Params(";par_id=0", "wldwStr=;czy_id=1;id=12;issub=1;Other=1"), "1 2 0 0 0"},
      {"whole list", Params(";isList=1"), "11 0 8 24 3 | 12 0 0 0 0 | 21 0 5 20 4"},
      {"list of one class", Params(";isList=1;par_id=2"), "21 0 5 20 4"},
      {"quick find", Params(";allfilter=饼"), "21 0 5 20 4"},
      {"quick find text with keys in it is only text", Params(";allfilter=" + escapeValue("饼;par_id=1")), ""},
  };
  for (const char* convention : {"parent path", "own path"}) {
    if (QLatin1String(convention) == QLatin1String("own path"))
      exec("UPDATE basegoods SET par_jl = par_jl || id || ',';");  // the path ends with the row's own id
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(convention) + ": " + c.name);
      EXPECT_EQ(rows("PX_Get_SPJHTJ", c.params, fields), c.expected);
    }
  }
}

// A document stamped with a time on the last day of the range counts, in a
// range of most documents (read from the lines) and of a few (from the
// headers) alike.
TEST_F(ReportEngineTest, LastDayOfTheRangeCountsWithItsTime) {
  exec("UPDATE djindex SET date = substr(date, 1, 10) || ' 18:30:00';");
  const QStringList fields{"id", "Qty", "discounttotal"};
  EXPECT_EQ(rows("PX_Get_SPJHTJ", Params(";par_id=1", "EndDate=2020-01-08"), fields), "11 14 44 | 12 6 30");
  EXPECT_EQ(rows("PX_Get_SPJHTJ", Params(";par_id=1", "BeginDate=2020-01-08\nEndDate=2020-01-08"), fields),
            "11 4 14 | 12 6 30");
  EXPECT_EQ(rows("PX_Get_SPJHTJ", Params(";par_id=1", "EndDate=2020-01-09"), fields), "11 12 38 | 12 6 30");
}

TEST_F(ReportEngineTest, PurchaseLedgerListsTheLinesOfAClass) {
  const QStringList fields{"sp_id", "Qty", "Qty_", "total", "isred"};
  const QString cls = "GoodsStr=;czy_id=1;isSub=1;id=1\nQueryType=JHMXZB\nfilter=";
  EXPECT_EQ(rows("PX_Get_JHMXZB", Params({}, cls + ";isred=0"), fields),
            "11 10 0 30 0 | 12 6 0 30 1 | 11 4 0 14 1 | 11 0 -2 -6 0 | 12 -6 0 -30 1 | 11 -4 0 -14 1");
  EXPECT_EQ(rows("PX_Get_JHMXZB", Params({}, cls + ";isred=1"), fields), "11 10 0 30 0 | 11 0 -2 -6 0");
  // one goods, the documents to open
  Rows ds = Proc(*admin_, "PX_Get_JHMXZB", Params({}, "GoodsStr=;czy_id=1;isSub=1;id=21"));
  ASSERT_EQ(ds->recordCount(), 1);
  EXPECT_EQ(ds->fieldByName("id").asInteger(), r1);
  EXPECT_EQ(ds->fieldByName("djType").asInteger(), 5);
  EXPECT_EQ(ds->fieldByName("date").asString(), "2020-01-05");
  EXPECT_EQ(ds->fieldByName("sp_spqm").asString(), "饼干");
  EXPECT_EQ(ds->fieldByName("dw_dwqm").asString(), "供应商甲");
}

TEST_F(ReportEngineTest, SalesCountOnlySales) {
  const QString sales = "djStr= (1,2,3,40,44,60,0) ";
  EXPECT_EQ(rows("PX_Get_SPXSTJ", Params(";par_id=0", sales), {"id", "Qty", "discounttotal"}), "1 3 18");
  EXPECT_EQ(rows("PX_Get_XSMXZB", Params({}, sales + "\nGoodsStr=;czy_id=1;isSub=1;id=11"), {"sp_id", "Qty", "total"}),
            "11 3 18");
  // without djStr the purchase types count: the purchases of 矿泉水 only
  EXPECT_EQ(rows("PX_Get_SPXSTJ", Params(";par_id=1", "djStr= (5,0) "), {"id"}), "");
  // the partner rows of the purchases: both suppliers at the top level
  EXPECT_EQ(rows("PX_Get_DWJHTJ", Params({}, "wldwStr=;type=0;czy_id=1;par_id=0"), {"id", "Qty", "discounttotal"}),
            "10 13 44 | 12 0 0");
}

}  // namespace tovrin::server::test
