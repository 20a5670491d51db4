// The cash rewards over figures computed by hand. Goods 100 earns customer
// 11 a reward of 2 per piece and customer 12 one of 10 per carton (1 per
// piece), both for 2026. Customer 11 buys 5 (01-10) and 3 (02-10): 10 + 6;
// 2 more on 03-10: 4; 2 on 02-12 at a discount of 0.4, below the minimum
// 0.5: nothing. Customer 12 buys 20 (01-20): 20.
#include <gtest/gtest.h>

#include "../procs/ProcsFixture.h"

namespace tovrin::server::test {

namespace {

class RewardReportsTest : public ProcsTest {
 protected:
  void SetUp() override {
    ProcsTest::SetUp();
    ExecSql(QStringLiteral(
        "INSERT INTO baseWLDW(id, code, fullname, name, type) VALUES(12, 'DW12', '客户丙', '客户丙', 2);"
        "INSERT INTO baseXianJinJiangLi(wldwid, goodsid, unitid, Price, BeginDate, EndDate) VALUES"
        " (11, 100, 1000, 2, '2026-01-01', '2026-12-31'), (12, 100, 1001, 10, '2026-01-01', '2026-12-31');"
        "INSERT INTO syspurview(userid, code, isbj) VALUES(2, '4090', 1);"));
    post(5, 10, 1, "2026-01-05", 50, 4);
    post(1, 11, 1, "2026-01-10", 5, 10);
    post(1, 11, 1, "2026-02-10", 3, 10);
    post(1, 11, 1, "2026-03-10", 2, 10);
    const qint64 cheap = post(1, 11, 1, "2026-02-12", 2, 10);
    ExecSql(QStringLiteral("UPDATE djList SET discount = 0.4 WHERE id = %1").arg(cheap));
    post(1, 12, 1, "2026-01-20", 20, 10);
  }
  qint64 post(int type, qint64 partner, qint64 stock, const char* date, double qty, double price) {
    Reply r = Save(*admin_, true, Header(type, partner, stock, 0, QStringLiteral("date=%1").arg(QLatin1String(date))),
                   Lines({{100, 1000, qty, price}}));
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    return r.result;
  }
  // The conditions of the reward pages: goods 100, the sales types, the minimum discount.
  static QString Request(const QString& extra) {
    return ScopedRequest(QStringLiteral("QueryType=CKXSFB\r\nfilter=;zdzk=0.5\r\nGoodsStr=;czy_id=1;selectid=(100,0);isSub=1\r\n"
                                        "djStr= (1,2,0) \r\n") +
                         extra);
  }
  QString payout(IAppServer& s, const QString& rows) {
    Reply r = AppServerApi(s).execProc(QStringLiteral("PX_Up_XianJinJiangLiFF"),
                                       Request(QStringLiteral("EndDate=2026-02-28\r\nBeginDate=1800-01-01\r\nrows=") + rows));
    return r.ok() ? QString() : r.error;
  }
};

}  // namespace

TEST_F(RewardReportsTest, StatisticsPerPartnerAndGoods) {
  EXPECT_EQ(ProcRows(QStringLiteral("PX_DINGZHI_Morveth_XJJLTJ"),
                     Request(QStringLiteral("wldwStr=;type=0;czy_id=1;isList=1\r\nBeginDate=2026-01-01\r\nEndDate=2026-02-28")),
                     {"id", "Qty100", "Total100", "SumQty", "SumTotal"}),
            "11 8 16 16 0 | 12 20 20 20 0");
  // no goods chosen: the partners' rows carry nothing
  EXPECT_EQ(ProcRows(QStringLiteral("PX_DINGZHI_Morveth_XJJLTJ"),
                     ScopedRequest(QStringLiteral("filter=;zdzk=0.5\r\nGoodsStr=;czy_id=1;selectid=(0);isSub=1\r\n"
                                                  "wldwStr=;czy_id=1;isList=1")),
                     {"id"}),
            "");
}

TEST_F(RewardReportsTest, PayoutOfOneOperatorLeavesTheOthersPendingRowsAndClaimsOnlyItsPartnersLines) {
  // operator 2's save in progress, and a pending row of operator 1's own interrupted save
  ExecSql(QStringLiteral("INSERT INTO baseXianJinJiangLiFF(wldwid, czyid, EndDate, bqTotal, sjTotal, del) VALUES"
                         " (12, 2, '2026-01-31', 5, 5, 1), (12, 1, '2026-01-31', 7, 7, 1)"));
  EXPECT_EQ(ProcRows(QStringLiteral("PX_DINGZHI_Morveth_XJJLFF"),
                     Request(QStringLiteral("wldwStr=;czy_id=1\r\nBeginDate=1800-01-01\r\nEndDate=2026-02-28")),
                     {"id", "sqTotal", "bqTotal", "ljTotal", "sjTotal"}),
            "11 0 16 16 0 | 12 0 20 20 0");
  // operator 2 holds the statistics, not the payout page: he may not pay out
  auto clerk = login(QStringLiteral("2"));
  EXPECT_EQ(payout(*clerk, QStringLiteral("11,16")), QStringLiteral("您没有执行该操作的权限!"));
  // partner 11 only, 15.5 paid of 16; a partner with nothing due writes nothing
  ASSERT_EQ(payout(*admin_, QStringLiteral("11,15.5|10,3")), QString());
  EXPECT_EQ(ProcRows(QStringLiteral("PX_DINGZHI_Morveth_XJJLFFMX"), Request(QStringLiteral("wldwStr=;czy_id=1;isSub=1;id=11")),
                     {"dw_id", "date", "bqtotal", "sjtotal"}),
            "11 2026-02-28 16 15.5");
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM baseXianJinJiangLiFF WHERE del = 1 AND czyid = 2")), 1);
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM baseXianJinJiangLiFF WHERE czyid = 1")), 1);
  // claimed: the two lines behind the 16; not partner 12's, not the one after the end date, not the cheap one
  const QString lines = QStringLiteral("wldwStr=;czy_id=1;isSub=1;id=%1\r\nBeginDate=2026-01-01\r\nEndDate=2026-12-31\r\n"
                                       "filter=;zdzk=0.5;isred=%2");
  EXPECT_EQ(ProcRows(QStringLiteral("PX_DINGZHI_Morveth_XJJLMX"), Request(lines.arg(11).arg(2)), {"date", "Qty", "xianjinjiangli_total", "wly"}),
            "2026-01-10 5 10 0 | 2026-02-10 3 6 0");
  EXPECT_EQ(ProcRows(QStringLiteral("PX_DINGZHI_Morveth_XJJLMX"), Request(lines.arg(11).arg(1)), {"date", "wly"}), "2026-03-10 4");
  EXPECT_EQ(ProcRows(QStringLiteral("PX_DINGZHI_Morveth_XJJLMX"), Request(lines.arg(12).arg(1)), {"date", "wly"}), "2026-01-20 20");
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM djList WHERE XianJinJiangLi_LingYongZhuangTaiName = '已领用'")), 2);
  // afterwards: partner 11's next line lies after the payout, partner 12 is due as before
  EXPECT_EQ(ProcRows(QStringLiteral("PX_DINGZHI_Morveth_XJJLFF"),
                     Request(QStringLiteral("wldwStr=;czy_id=1\r\nBeginDate=1800-01-01\r\nEndDate=2026-03-31")),
                     {"id", "sqTotal", "bqTotal", "ljTotal"}),
            "11 0 4 4 | 12 0 20 20");
  EXPECT_EQ(ProcRows(QStringLiteral("PX_DINGZHI_Morveth_XJJLTJ"),
                     Request(QStringLiteral("wldwStr=;type=0;czy_id=1;isList=1\r\nBeginDate=2026-01-01\r\nEndDate=2026-02-28")),
                     {"id", "SumQty", "SumTotal"}),
            "11 16 16 | 12 20 0");
}

}  // namespace tovrin::server::test
