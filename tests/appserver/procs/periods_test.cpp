// Month and year close, rebuild and repair on the stand-in, with figures
// worked out by hand: a receipt of 10 at 4 (payable 40) and a sale of 3 at
// 6 (receivable 18, cost 12) leave 7 worth 28 in the main warehouse.
#include "ProcsFixture.h"
#include "appserver/demo/DemoData.h"

namespace tovrin::server::test {

namespace {

class Periods : public ProcsTest {
 protected:
  Reply call(IAppServer& s, const char* proc, const QString& params = {}) {
    return AppServerApi(s).execProc(QLatin1String(proc), params);
  }
  Reply closeMonth(const QString& date) {
    return call(*admin_, "P_SYS_UP_PeriodClose", QStringLiteral("type=0\r\nDate=%1\r\nName=").arg(date));
  }
  Reply post(int type, qint64 partner, const QString& date, double qty, double price) {
    return Save(*admin_, true, Header(type, partner, 1, 0, QStringLiteral("date=") + date), Lines({{100, 1000, qty, price}}));
  }
  void receiptAndSale() {
    ASSERT_TRUE(post(5, 10, QStringLiteral("2026-01-10"), 10, 4).ok());
    Reply sale = post(1, 11, QStringLiteral("2026-01-12"), 3, 6);
    ASSERT_TRUE(sale.ok()) << sale.error.toStdString();
  }
  std::string stock() {
    Rows r = Query(QStringLiteral("SELECT Qty, Total FROM baseGoodsStock WHERE goodsid = 100 AND stockid = 1"));
    return r->isEmpty() ? "none" : QStringLiteral("%1/%2").arg(r->field(0).asFloat()).arg(r->field(1).asFloat()).toStdString();
  }
};

}  // namespace

TEST_F(Periods, AClosedMonthTakesNoPostingsUntilTheCloseIsTakenBack) {
  ASSERT_TRUE(post(5, 10, QStringLiteral("2026-01-10"), 1, 4).ok());
  auto clerk = login(QStringLiteral("2"));
  EXPECT_FALSE(call(*clerk, "P_SYS_UP_PeriodClose", QStringLiteral("type=0\r\nDate=2026-01-31")).ok());
  EXPECT_FALSE(closeMonth(QStringLiteral("2026-01-05")).ok());  // before the month began
  ASSERT_TRUE(closeMonth(QStringLiteral("2026-01-31")).ok());
  Rows months = Query(QStringLiteral("SELECT id, name, beginDate, EndDate, djnum FROM sysperiod WHERE type = 0 ORDER BY id"));
  ASSERT_EQ(months->recordCount(), 2);
  EXPECT_EQ(months->fieldByName(QStringLiteral("name")).asString(), QStringLiteral("1月"));
  EXPECT_EQ(months->fieldByName(QStringLiteral("EndDate")).asString(), QStringLiteral("2026-01-31"));
  EXPECT_EQ(months->fieldByName(QStringLiteral("djnum")).asInteger(), 1);
  months->next();
  EXPECT_EQ(months->fieldByName(QStringLiteral("beginDate")).asString(), QStringLiteral("2026-02-01"));
  EXPECT_EQ(Number(QStringLiteral("SELECT sysValue FROM sysData WHERE name = 'JxcPeriodNow'")), 2);
  Reply late = post(5, 10, QStringLiteral("2026-01-31"), 1, 4);
  EXPECT_FALSE(late.ok());
  EXPECT_TRUE(late.error.contains(QStringLiteral("月结存"))) << late.error.toStdString();
  EXPECT_TRUE(Save(*admin_, false, Header(5, 10, 1, 0, QStringLiteral("date=2026-01-31")), Lines({{100, 1000, 1, 4}})).ok());
  EXPECT_TRUE(post(5, 10, QStringLiteral("2026-02-01"), 1, 4).ok());
  // taken back: January is open again, and the only month cannot be taken back
  ASSERT_TRUE(call(*admin_, "P_SYS_UP_PeriodClose", QStringLiteral("type=1")).ok());
  EXPECT_TRUE(post(5, 10, QStringLiteral("2026-01-31"), 1, 4).ok());
  EXPECT_FALSE(call(*admin_, "P_SYS_UP_PeriodClose", QStringLiteral("type=1")).ok());
  // eleven closes a year, then the year close
  for (int m = 1; m <= 11; ++m)
    ASSERT_TRUE(closeMonth(QStringLiteral("2026-%1-28").arg(m, 2, 10, QLatin1Char('0'))).ok()) << m;
  Reply twelfth = closeMonth(QStringLiteral("2026-12-28"));
  EXPECT_FALSE(twelfth.ok());
  EXPECT_EQ(twelfth.error, QStringLiteral("本年已做了11次月结存，请直接做年结存操作！"));
}

TEST_F(Periods, TheSingleYearCloseCarriesTheBalancesForward) {
  receiptAndSale();
  ASSERT_EQ(stock(), "7/28");
  ASSERT_TRUE(call(*admin_, "PX_UP_NJCDNZNO", QStringLiteral("cleareOrder=1")).ok());
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM djindex")), 0);
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM djList")), 0);
  Rows flows = Query(QStringLiteral("SELECT billid, date, qty, total FROM baseGoodsFlow WHERE kind = '' AND goodsid = 100"));
  ASSERT_EQ(flows->recordCount(), 1);
  EXPECT_EQ(flows->field(0).asInteger(), 0);
  EXPECT_EQ(flows->field(1).asString(), QStringLiteral("1900-01-01"));
  EXPECT_DOUBLE_EQ(flows->field(2).asFloat(), 7);
  EXPECT_DOUBLE_EQ(flows->field(3).asFloat(), 28);
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT sum(yftotal) FROM djArapFlow WHERE wldw_id = 10 AND billid = 0")), 40);
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT sum(ystotal) FROM djArapFlow WHERE wldw_id = 11 AND billid = 0")), 18);
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM djArapFlow WHERE billid <> 0")), 0);
  EXPECT_EQ(stock(), "7/28");
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM sysperiod WHERE type = 1")), 1);
  EXPECT_EQ(Number(QStringLiteral("SELECT sysValue FROM sysData WHERE name = 'isOpen'")), 0);
  // the totals read from the folded ledgers are the same
  ASSERT_TRUE(call(*admin_, "p_sys_Up_DatabaseRepair").ok());
  EXPECT_EQ(stock(), "7/28");
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT yftotal FROM baseWLDW WHERE id = 10")), 40);
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT ystotal FROM baseWLDW WHERE id = 11")), 18);
}

TEST_F(Periods, TheMultiYearCloseKeepsTheDocumentsAndStartsTheMonthsAgain) {
  receiptAndSale();
  EXPECT_FALSE(call(*admin_, "PX_UP_NJCDNZYES", QStringLiteral("yearName=  \r\nisbnlr=0")).ok());
  ASSERT_TRUE(call(*admin_, "PX_UP_NJCDNZYES", QStringLiteral("yearName=2026年\r\nisbnlr=0")).ok());
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM djindex WHERE dj_state = 2")), 2);
  EXPECT_EQ(Number(QStringLiteral("SELECT djnum FROM sysperiod WHERE type = 1 AND id = 1")), 2);
  // the day of the close takes no postings
  Reply today = post(5, 10, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), 1, 4);
  EXPECT_FALSE(today.ok());
}

TEST_F(Periods, RebuildAndRepair) {
  receiptAndSale();
  auto clerk = login(QStringLiteral("2"));
  EXPECT_FALSE(call(*clerk, "p_sys_Up_DatabaseRepair").ok());
  EXPECT_FALSE(call(*clerk, "P_SYS_Up_Restart", QStringLiteral("DelDraft=0\r\nDelKmInfo=0\r\nDelOrderform=0")).ok());
  // a total gone astray is put right from the ledger
  ExecSql(QStringLiteral("UPDATE baseGoodsStock SET Qty = 99, Total = 1 WHERE goodsid = 100; UPDATE baseWLDW SET yftotal = 0"));
  ASSERT_TRUE(call(*admin_, "p_sys_Up_DatabaseRepair").ok());
  EXPECT_EQ(stock(), "7/28");
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT yftotal FROM baseWLDW WHERE id = 10")), 40);
  // the rebuild takes the posted documents away: the stock is the opening stock again (none)
  ASSERT_TRUE(Save(*admin_, false, Header(5, 10, 1), Lines({{100, 1000, 1, 4}})).ok());
  ASSERT_TRUE(call(*admin_, "P_SYS_Up_Restart", QStringLiteral("DelDraft=0\r\nDelKmInfo=0\r\nDelOrderform=0")).ok());
  EXPECT_EQ(stock(), "0/0");
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM djindex")), 1);  // the draft stays
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT yftotal FROM baseWLDW WHERE id = 10")), 0);
}

// The demonstration set's stored totals are what its ledgers give.
TEST(PeriodsDemo, RepairKeepsTheStoredFigures) {
  const QString dir = tovrin::test::freshDir(QStringLiteral("repairdemo"));
  auto core = std::make_shared<ServerCore>(dir, ProcsCheapSettings());
  QString e;
  ASSERT_TRUE(core->createProfile(QStringLiteral("demo"), QStringLiteral("演示"), true, &e)) << e.toStdString();
  InProcessServer s(core);
  AppServerApi api(s);
  ASSERT_TRUE(api.initDataBase(QStringLiteral("demo")).ok());
  ASSERT_TRUE(api.login(QStringLiteral("UserId=1\r\nPassword=")).ok());
  auto snapshot = [&] {
    QString out;
    for (const char* sql : {"SELECT id, round(Qty, 4), round(Total, 4) FROM baseGoodsStock ORDER BY id",
                            "SELECT id, round(ystotal, 4), round(yftotal, 4), round(yushoutotal, 4), round(yufutotal, 4) "
                            "FROM baseWLDW ORDER BY id"}) {
      Reply q = api.execQuery(QLatin1String(sql));
      EXPECT_TRUE(q.ok()) << q.error.toStdString();
      DataSet ds;
      ds.loadFromPacket(q.packet);
      for (ds.first(); !ds.eof(); ds.next()) {
        for (int f = 0; f < ds.fieldCount(); ++f) out += ds.field(f).asString() + QLatin1Char(':');
        out += QLatin1Char(' ');
      }
    }
    return out;
  };
  const QString before = snapshot();
  Reply r = api.execProc(QStringLiteral("p_sys_Up_DatabaseRepair"), {});
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(snapshot().toStdString(), before.toStdString());
}

}  // namespace tovrin::server::test
