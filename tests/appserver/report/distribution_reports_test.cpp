// The distribution documents over figures computed by hand: 10 pieces at 6
// in the main warehouse (1); the shop (2) asks for 6, the main warehouse
// sends 4 at 8 (cost 24), the shop accepts 3; a second request for 5 is
// force-completed with nothing sent.
#include <gtest/gtest.h>

#include "../procs/ProcsFixture.h"

namespace tovrin::server::test {

namespace {

class DistributionReportsTest : public ProcsTest {
 protected:
  void SetUp() override {
    ProcsTest::SetUp();
    post(5, 10, {{100, 1000, 10, 6}});
    request_ = post(61, 0, {{100, 1000, 6, 6}});
    note_ = post(62, 0, {{100, 1000, 4, 8, line(request_)}});
    post(63, 0, {{100, 1000, 3, 8, line(note_)}});
    second_ = post(61, 0, {{100, 1000, 5, 6}});
    Reply r = AppServerApi(*admin_).execProc(QStringLiteral("P_JXC_DJ_Other"), QStringLiteral("QueryType=QZWC\r\nbillid=%1").arg(second_));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
  }
  // shop 2 receives from the main warehouse 1; the note keeps its shipping
  // warehouse in IntoStock_id
  qint64 post(int type, qint64 partner, const std::vector<Line>& lines) {
    const QString header = type == 5    ? Header(type, partner, 1)
                           : type == 62 ? Header(type, 0, 1, 0, QStringLiteral("OutStock_id=2"))
                                        : Header(type, 0, 2, 0, QStringLiteral("OutStock_id=1"));
    Reply r = Save(*admin_, true, header, Lines(lines));
    EXPECT_TRUE(r.ok()) << type << ": " << r.error.toStdString();
    return r.result;
  }
  qint64 line(qint64 bill) { return qint64(Number(QStringLiteral("SELECT min(orderid) FROM djList WHERE id = %1").arg(bill))); }
  static QString Stats(const QString& filter) {
    return ScopedRequest(QStringLiteral("QueryType=PSSPTJ\r\nfilter=;qty=0") + filter +
                         QStringLiteral("\r\nGoodsStr=;sptype=0;czy_id=1;isList=1\r\ndjStr= (61,62,63,0) "));
  }
  qint64 request_ = 0, note_ = 0, second_ = 0;
};

}  // namespace

TEST_F(DistributionReportsTest, GoodsStatisticsAndTheNoteLedger) {
  const QStringList fields = {"sp_id", "sqQty", "qzwcQty", "psQty", "ysQty", "psje", "cbje"};
  for (const QString& filter : {QString(), QStringLiteral(";psck=1"), QStringLiteral(";rkck=2"), QStringLiteral(";psck=1;rkck=2")}) {
    SCOPED_TRACE(filter.toStdString());
    EXPECT_EQ(ProcRows(QStringLiteral("P_JXC_Get_Other"), Stats(filter), fields), "100 11 5 4 3 32 24");
  }
  // the receiving warehouse is the shop, the shipping one the main warehouse
  EXPECT_EQ(ProcRows(QStringLiteral("P_JXC_Get_Other"), Stats(QStringLiteral(";rkck=1")), fields), "");
  EXPECT_EQ(ProcRows(QStringLiteral("P_JXC_Get_Other"), Stats(QStringLiteral(";psck=2")), fields), "");
  EXPECT_EQ(ProcRows(QStringLiteral("P_JXC_Get_Other"),
                     ScopedRequest(QStringLiteral("QueryType=PSSPMXZB\r\nfilter=;isred=0\r\nGoodsStr=;czy_id=1;isSub=1;id=100\r\n"
                                                  "djStr=(62)")),
                     {"id", "djType", "Qty", "price", "total", "costprice", "costtotal"}),
            QStringLiteral("%1 62 4 8 32 6 24").arg(note_).toStdString());
}

TEST_F(DistributionReportsTest, RequestListFiltersByBothWarehousesAndRefusesDeletingAnExecutedRequest) {
  const QString list = QStringLiteral("dj_state=2\r\nfilter=;isred=1;ChaKanTaRenDanJu=1%1\r\ndjStr=(61)");
  const QString both = QStringLiteral(";intoStock_id=2;OutStock_id=1");
  EXPECT_EQ(ProcRows(QStringLiteral("P_JXC_DJ_GetDJIndex"), list.arg(both), {"id", "isOver"}),
            QStringLiteral("%1 2 | %2 0").arg(second_).arg(request_).toStdString());
  EXPECT_EQ(ProcRows(QStringLiteral("P_JXC_DJ_GetDJIndex"), list.arg(QStringLiteral(";intoStock_id=2;OutStock_id=2")), {"id"}), "");
  EXPECT_EQ(ProcRows(QStringLiteral("P_JXC_DJ_GetDJIndex"), list.arg(QStringLiteral(";intoStock_id=1;OutStock_id=1")), {"id"}), "");
  Reply r = AppServerApi(*admin_).execProc(QStringLiteral("P_JXC_DJ_DelOrder"), QStringLiteral("billid=%1").arg(request_));
  EXPECT_EQ(r.error, QStringLiteral("配送申请单已经执行，不能删除"));
  // the force-completed request with nothing sent may go; it leaves the list
  r = AppServerApi(*admin_).execProc(QStringLiteral("P_JXC_DJ_DelOrder"), QStringLiteral("billid=%1").arg(second_));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(ProcRows(QStringLiteral("P_JXC_DJ_GetDJIndex"), list.arg(both), {"id"}), QString::number(request_).toStdString());
  // a clerk without 450402 may not delete
  auto clerk = login(QStringLiteral("2"));
  r = AppServerApi(*clerk).execProc(QStringLiteral("P_JXC_DJ_DelOrder"), QStringLiteral("billid=%1").arg(request_));
  EXPECT_EQ(r.error, QStringLiteral("您没有执行该操作的权限!"));
}

}  // namespace tovrin::server::test
