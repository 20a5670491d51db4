// Month and year close, rebuild and repair on the stand-in, with figures
// worked out by hand: a receipt of 10 at 4 (payable 40) and a sale of 3 at
// 6 (receivable 18, cost 12) leave 7 worth 28 in the main warehouse.
#include <QDate>

#include <map>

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

// The year's profit: a sale of 3 at 6 costing 12 (margin 6), interest of 50
// received and rent of 30 paid: 6 + 50 - 30 = 26, moved through 本年利润 into
// the chosen account; the income and expense accounts end at nothing and the
// year's operating result still shows them.
struct ProfitCase {
  int isbnlr;
  bool bound;  // the account set binds 实收资本 already
  const char* target;
};
class PeriodsProfit : public Periods, public ::testing::WithParamInterface<ProfitCase> {};

TEST_P(PeriodsProfit, TheMultiYearCloseCarriesTheYearsProfitOver) {
  const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  const ProfitCase k = GetParam();
  {
    ASSERT_TRUE(post(5, 10, today, 10, 4).ok());
    ASSERT_TRUE(post(1, 11, today, 3, 6).ok());
    ExecSql(QStringLiteral(
        "INSERT INTO baseKM(id, code, fullname, name, kmtype, par_id, par_jl, leveal, sonnum, ordercode) VALUES "
        "(70, '102', '银行', '银行', 1, 0, '0,70,', 1, 0, '102'), (71, '501', '利息收入', '利息收入', 2, 0, '0,71,', 1, 0, '501'), "
        "(72, '601', '房租', '房租', 3, 0, '0,72,', 1, 0, '601'), (73, '301', '实收资本', '实收资本', 4, 0, '0,73,', 1, 0, '301');"
        "INSERT INTO djindex(id, djType, dj_state, date) VALUES (900, 29, 2, '%1'), (901, 27, 2, '%1');"
        "INSERT INTO djKmDetail(id, km_id, type, dbTotal, LendTotal, dj_state, date) VALUES "
        "(900, 70, 0, 50, 0, 2, '%1'), (900, 71, 0, 0, 50, 2, '%1'), (901, 72, 0, 30, 0, 2, '%1'), (901, 70, 0, 0, 30, 2, '%1')")
                .arg(today));
    if (k.bound) ExecSql(QStringLiteral("INSERT INTO baseKMInterface(name, km_id) VALUES('实收资本', 73)"));
    ASSERT_TRUE(call(*admin_, "PX_UP_NJCDNZYES", QStringLiteral("yearName=本年\r\nisbnlr=%1").arg(k.isbnlr)).ok());
    auto balance = [&](const QString& account) {
      return Number(QStringLiteral("SELECT ifnull(sum(d.dbTotal - d.LendTotal), 0) FROM djKmDetail AS d WHERE d.km_id = "
                                   "(SELECT km_id FROM baseKMInterface WHERE name = '%1')")
                        .arg(account));
    };
    EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT sum(dbTotal - LendTotal) FROM djKmDetail WHERE km_id = 71")), 0);
    EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT sum(dbTotal - LendTotal) FROM djKmDetail WHERE km_id = 72")), 0);
    EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT sum(dbTotal - LendTotal) FROM djKmDetail WHERE km_id = 70")), 20);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("本年利润")), 0);
    EXPECT_DOUBLE_EQ(balance(QString::fromUtf8(k.target)), -26);  // a credit
    EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT sum(LendTotal) FROM djKmDetail WHERE id = 0 AND km_id = (SELECT km_id FROM "
                                           "baseKMInterface WHERE name = '本年利润')")), 26);
    // a bound account is used; a missing one is made and bound
    EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM baseKMInterface AS i JOIN baseKM AS k ON k.id = i.km_id WHERE "
                                    "i.name = k.fullname AND k.id %1 73").arg(k.bound ? "=" : ">")), k.bound ? 1 : 2);
    // the operating result of the year: the interest and the net profit as before the close
    Reply lrb = AppServerApi(*admin_).execProcQuery(QStringLiteral("PX_Get_LRB"),
                                                    QStringLiteral("filter=;year=%1;itype=1").arg(QDate::currentDate().year()));
    ASSERT_TRUE(lrb.ok()) << lrb.error.toStdString();
    DataSet ds;
    ds.loadFromPacket(lrb.packet);
    std::map<QString, double> year;
    for (ds.first(); !ds.eof(); ds.next())
      year[ds.fieldByName(QStringLiteral("fullName")).asString()] = ds.fieldByName(QStringLiteral("Total")).asFloat();
    EXPECT_DOUBLE_EQ(year[QStringLiteral("利息收入")], 50);
    EXPECT_DOUBLE_EQ(year[QStringLiteral("房租")], 30);
    EXPECT_DOUBLE_EQ(year[QStringLiteral("净利润")], 26);
    // the rebuild takes the transfer away with the documents
    ASSERT_TRUE(call(*admin_, "P_SYS_Up_Restart", QStringLiteral("DelDraft=0\r\nDelKmInfo=0\r\nDelOrderform=0")).ok());
    EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM djKmDetail WHERE id = 0")), 0);
  }
}
INSTANTIATE_TEST_SUITE_P(Targets, PeriodsProfit,
                         ::testing::Values(ProfitCase{1, false, "未分配利润"}, ProfitCase{0, true, "实收资本"}));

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
