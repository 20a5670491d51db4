// The sales order procedures over figures computed by hand. A receipt of
// 10 at 6 stocks the goods; order A of 5 at 10 with a deposit of 20 is
// shipped in part by a sale of 3 (30, 10 received in cash); order B of 4 at
// 10 is force-completed.
#include <gtest/gtest.h>

#include "../procs/ProcsFixture.h"

namespace tovrin::server::test {

namespace {

class SalesOrdersTest : public ProcsTest {
 protected:
  void SetUp() override {
    ProcsTest::SetUp();
    post(5, 10, {{100, 1000, 10, 6}});
    a_ = post(4, 11, {{100, 1000, 5, 10}}, QStringLiteral("sfkTotal=20"), LinesPacket({"km_id", "type", "dbtotal", "Lendtotal"}, {{"3", "1", "20", "0"}}));
    const qint64 line = qint64(Number(QStringLiteral("SELECT min(orderid) FROM djList WHERE id = %1").arg(a_)));
    sale_ = post(1, 11, {{100, 1000, 3, 10, line}}, QStringLiteral("sfkTotal=10"),
                 LinesPacket({"km_id", "type", "dbtotal", "Lendtotal"}, {{"3", "1", "10", "0"}}));
    b_ = post(4, 11, {{100, 1000, 4, 10}});
    Reply r = AppServerApi(*admin_).execProc(QStringLiteral("P_JXC_DJ_Other"), QStringLiteral("QueryType=QZWC\r\nbillid=%1").arg(b_));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
  }
  qint64 post(int type, qint64 partner, const std::vector<Line>& lines, const QString& extra = {}, const QByteArray& acc = {}) {
    Reply r = Save(*admin_, true, Header(type, partner, 1, 0, extra), Lines(lines), acc);
    EXPECT_TRUE(r.ok()) << type << ": " << r.error.toStdString();
    return r.result;
  }
  // The row of document `id` in a result.
  static bool at(DataSet& ds, qint64 id) { return ds.locate(QStringLiteral("id"), {Value(int64_t(id))}); }
  qint64 a_ = 0, b_ = 0, sale_ = 0;
};

}  // namespace

TEST_F(SalesOrdersTest, OrderListWithItsPayments) {
  Rows ds = Proc(*admin_, QStringLiteral("PX_Get_XSDDCX"), QStringLiteral("dj_state=2\r\ndjStr= (4,0) "));
  ASSERT_EQ(ds->recordCount(), 2);
  ASSERT_TRUE(at(*ds, a_));
  EXPECT_EQ(ds->fieldByName("isOverName").asString(), QString::fromUtf8("否"));
  EXPECT_EQ(ds->fieldByName("dw_id").asInteger(), 11);
  EXPECT_DOUBLE_EQ(ds->fieldByName("taxTotalSum").asFloat(), 50);
  EXPECT_DOUBLE_EQ(ds->fieldByName("sfkTotal").asFloat(), 20);
  EXPECT_DOUBLE_EQ(ds->fieldByName("sfkTotallj").asFloat(), 30);  // the deposit and the sale's 10
  EXPECT_DOUBLE_EQ(ds->fieldByName("skTotal").asFloat(), 10);
  EXPECT_DOUBLE_EQ(ds->fieldByName("yskTotal").asFloat(), 20);
  ASSERT_TRUE(at(*ds, b_));
  EXPECT_EQ(ds->fieldByName("isOverName").asString(), QString::fromUtf8("强制完成"));
  EXPECT_DOUBLE_EQ(ds->fieldByName("yskTotal").asFloat(), 0);
  // the open orders only
  ds = Proc(*admin_, QStringLiteral("PX_Get_XSDDCX"), QStringLiteral("dj_state=2\r\nfilter=;isOver=0"));
  EXPECT_EQ(ds->recordCount(), 1);
  // the execution page: the sale
  ds = Proc(*admin_, QStringLiteral("PX_Get_XSDDZXQK"), QStringLiteral("QueryType=XSDDZXQK\r\nfilter=;bill_id=%1;isred=0").arg(a_));
  ASSERT_EQ(ds->recordCount(), 1);
  EXPECT_EQ(ds->fieldByName("id").asInteger(), sale_);
  EXPECT_DOUBLE_EQ(ds->fieldByName("Total").asFloat(), 30);
}

TEST_F(SalesOrdersTest, OrderLinesByStateAndTracking) {
  struct Case {
    int state;
    qint64 order;  // the one line listed (0: none)
    double ordered, done, forced, open, doneTotal, forcedTotal, openTotal;
  };
  for (const Case& c : {Case{1, 0}, Case{2, a_, 5, 3, 0, 2, 30, 0, 20}, Case{3, 0}, Case{4, b_, 4, 0, 4, 0, 0, 40, 0}}) {
    SCOPED_TRACE(c.state);
    Rows ds = Proc(*admin_, QStringLiteral("PX_Get_XSDDMXCX"),
                   QStringLiteral("QueryType=XSDDMXCX\r\nfilter=;dingdianzhuangtai=%1\r\ndjStr= (4,0) ").arg(c.state));
    ASSERT_EQ(ds->recordCount(), c.order ? 1 : 0);
    if (!c.order) continue;
    EXPECT_EQ(ds->fieldByName("id").asInteger(), c.order);
    EXPECT_EQ(ds->fieldByName("sp_id").asInteger(), 100);
    EXPECT_DOUBLE_EQ(ds->fieldByName("dinghuoqty").asFloat(), c.ordered);
    EXPECT_DOUBLE_EQ(ds->fieldByName("wanchengqty").asFloat(), c.done);
    EXPECT_DOUBLE_EQ(ds->fieldByName("qiangzhiwanchengqty").asFloat(), c.forced);
    EXPECT_DOUBLE_EQ(ds->fieldByName("weiwanchengqty").asFloat(), c.open);
    EXPECT_DOUBLE_EQ(ds->fieldByName("wanchengTotal").asFloat(), c.doneTotal);
    EXPECT_DOUBLE_EQ(ds->fieldByName("qiangzhiwanchengTotal").asFloat(), c.forcedTotal);
    EXPECT_DOUBLE_EQ(ds->fieldByName("weiwanchengTotal").asFloat(), c.openTotal);
  }
  Rows all = Proc(*admin_, QStringLiteral("PX_Get_XSDDMXCX"), QStringLiteral("filter=;dingdianzhuangtai=0"));
  EXPECT_EQ(all->recordCount(), 2);
  // the documents made from order A, found by its number
  const QString code = Query(QStringLiteral("SELECT code FROM djindex WHERE id = %1").arg(a_))->field(0).asString();
  Rows t = Proc(*admin_, QStringLiteral("PX_Get_XSDDGZ"), QStringLiteral("filter=;isred=0;yuandingdanhao=") + escapeValue(code));
  ASSERT_EQ(t->recordCount(), 1);
  EXPECT_EQ(t->fieldByName("id").asInteger(), sale_);
  EXPECT_DOUBLE_EQ(t->fieldByName("qty").asFloat(), 3);
  EXPECT_EQ(t->fieldByName("yuandingdanhao").asString(), code);
  t = Proc(*admin_, QStringLiteral("PX_Get_XSDDGZ"), QStringLiteral("filter=;isred=0;yuandingdanhao=") + escapeValue(code + " "));
  EXPECT_EQ(t->recordCount(), 0);
}

}  // namespace tovrin::server::test
