// Deleting a posted document from the business history: one request that
// checks the option, both rights and the document's state, and takes the
// document's effects back.
#include <gtest/gtest.h>

#include "../procs/ProcsFixture.h"

namespace tovrin::server::test {

namespace {

class HistoryProcsTest : public ProcsTest {
 protected:
  // A posted receipt of 2 at 5 from supplier 10 into warehouse 1: stock 2, payable 10.
  qint64 receipt() {
    Reply r = Save(*admin_, true, Header(5, 10, 1), Lines({{100, 1000, 2, 5}}));
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    return r.result;
  }
  Reply del(IAppServer& s, qint64 id, int op = 1) {
    return AppServerApi(s).execProc(QStringLiteral("PX_DEL_Bill"), QStringLiteral("billid=%1\r\nczy_id=%2").arg(id).arg(op));
  }
  double payable() { return Number(QStringLiteral("SELECT yftotal FROM baseWLDW WHERE id = 10")); }
  double stock() { return Number(QStringLiteral("SELECT ifnull(sum(Qty), 0) FROM baseGoodsStock WHERE goodsid = 100")); }
  double state(qint64 id) { return Number(QStringLiteral("SELECT dj_state FROM djindex WHERE id = %1").arg(id)); }
};

}  // namespace

TEST_F(HistoryProcsTest, DeletingAPostedDocumentTakesItsEffectsBack) {
  const qint64 id = receipt();
  ASSERT_EQ(payable(), 10);
  ASSERT_EQ(stock(), 2);
  // without option 2031 nothing happens
  Reply r = del(*admin_, id);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error, QStringLiteral("系统没有启用修改已过账单据，不能删除！"));
  ExecDirect("INSERT INTO sysConf(id, name, sysValue) VALUES(2031, '修改已过账单据', 1);");
  // the clerk may save receipts as drafts only: refused, nothing changed
  ExecDirect("INSERT INTO syspurview(userid, code, isbj) VALUES(2, '200204', 1);");
  auto clerk = login(QStringLiteral("2"));
  r = del(*clerk, id, 2);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error, QStringLiteral("您没有执行该操作的权限!"));
  EXPECT_EQ(state(id), 2);
  EXPECT_EQ(payable(), 10);
  // deleted: the payable, the stock and the partner ledger as before
  r = del(*admin_, id);
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(state(id), 0);
  EXPECT_EQ(payable(), 0);
  EXPECT_EQ(stock(), 0);
  EXPECT_EQ(Number("SELECT ifnull(sum(yftotal), 0) FROM djArapFlow WHERE wldw_id = 10"), 0);
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM djList WHERE id = %1 AND dj_state <> 0").arg(id)), 0);
  // a second time: no longer posted
  EXPECT_EQ(del(*admin_, id).error, QStringLiteral("只能删除已过账的单据！"));
}

TEST_F(HistoryProcsTest, ReversedDocumentsAreNotDeleted) {
  ExecDirect("INSERT INTO sysConf(id, name, sysValue) VALUES(2031, '修改已过账单据', 1);");
  const qint64 id = receipt();
  Reply red = AppServerApi(*admin_).execProc(QStringLiteral("P_JXC_DJ_CopyRed"),
                                             QStringLiteral("isRed=-1\r\nbillid=%1\r\nczy_id=1\r\ndj_state=2").arg(id));
  ASSERT_TRUE(red.ok()) << red.error.toStdString();
  EXPECT_EQ(del(*admin_, id).error, QStringLiteral("不能删除已红冲的单据！"));
  EXPECT_EQ(del(*admin_, red.result).error, QStringLiteral("不能删除已红冲的单据！"));
  EXPECT_EQ(payable(), 0);
}

}  // namespace tovrin::server::test
