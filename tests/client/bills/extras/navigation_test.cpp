// Navigation through the posted documents of a type, the question for
// unsaved edits, the business history button and the red reversal of a
// posted purchase receipt, against the embedded stand-in.
#include <gtest/gtest.h>

#include "ExtrasFixture.h"
#include "FakeBillForm.h"
#include "client/bills/extras/BillNavigation.h"
#include "client/common/dialogs/DialogHook.h"

using namespace tovrin;
using billnav::Step;

namespace {
struct NavFixture : test::ExtrasFixture {
  void TearDown() override {
    billnav::SetBusinessHistoryOpener({});
    billnav::SetReopenBill({});
    test::ExtrasFixture::TearDown();
  }
  static QString Stock() { return One("select ifnull(sum(Qty), 0) from baseGoodsStock where goodsid = 51"); }
};
}  // namespace

TEST_F(NavFixture, StepsThroughThePostedDocumentsOfTheType) {
  const qint64 a = PostReceipt(11, 10, 1, "2026-05-01");
  const qint64 b = PostReceipt(11, 10, 1, "2026-05-02");
  const qint64 c = PostReceipt(11, 10, 1, "2026-05-03");
  tovrin::test::FixtureSql("INSERT INTO djindex(id, djType, code, dj_state) VALUES (900, 5, 'JH-draft', 1), "
                      "(901, 6, 'JT-1', 2)");
  test::FakeBillForm f;
  ScriptedDialogs dialogs;

  EXPECT_TRUE(billnav::Navigate(f, Step::Prior));  // a new form steps to the newest
  EXPECT_EQ(f.id, c);
  EXPECT_EQ(f.log, (QStringList{"enable", "new", QStringLiteral("load %1").arg(c), "tools"}));
  f.log.clear();
  EXPECT_FALSE(billnav::Navigate(f, Step::Next));  // nothing after the newest
  EXPECT_TRUE(f.log.isEmpty());
  EXPECT_EQ(f.id, c);
  EXPECT_TRUE(billnav::Navigate(f, Step::Prior));
  EXPECT_EQ(f.id, b);
  EXPECT_TRUE(billnav::Navigate(f, Step::Prior));
  EXPECT_EQ(f.id, a);
  EXPECT_FALSE(billnav::Navigate(f, Step::Prior));
  EXPECT_TRUE(billnav::Navigate(f, Step::Next));
  EXPECT_EQ(f.id, b);
  EXPECT_TRUE(billnav::Navigate(f, Step::Last));
  EXPECT_EQ(f.id, c);

  // unsaved edits: the form's close question comes first; keeping them stays
  f.id = a;
  f.modified = true;
  f.log.clear();
  EXPECT_FALSE(billnav::Navigate(f, Step::Next));
  EXPECT_EQ(f.log, QStringList{"ask"});
  EXPECT_EQ(f.id, a);
  f.discard = true;
  f.log.clear();
  EXPECT_TRUE(billnav::Navigate(f, Step::Next));
  EXPECT_EQ(f.id, b);
  EXPECT_EQ(f.log.mid(0, 3), (QStringList{"ask", "enable", "new"}));

  ParamList p;
  billnav::NavigationParams(p, Step::Prior, 0, 5, "7");
  EXPECT_EQ(p.value("filter"), ";billid=99999999");
  EXPECT_EQ(p.value("djStr"), "(5)");
  EXPECT_EQ(p.value("zyStr"), ";czy_id=7;candel=0");
}

TEST_F(NavFixture, BusinessHistoryOfThePartner) {
  test::FakeBillForm f;
  ScriptedDialogs dialogs;
  QStringList opened;
  billnav::SetBusinessHistoryOpener([&](const QString& filter) {
    opened << filter;
    return true;
  });
  EXPECT_FALSE(billnav::OpenBusinessHistory(f));  // the picker is empty
  EXPECT_EQ(dialogs.last("info")->text, "请选择供货单位");
  f.partnerId = 11;
  EXPECT_TRUE(billnav::OpenBusinessHistory(f));
  f.hasPartner = false;
  f.partnerId = 0;
  EXPECT_TRUE(billnav::OpenBusinessHistory(f));
  EXPECT_EQ(opened, (QStringList{";id=11", ";id=0"}));

  // the least history page lists the partner's documents
  PostReceipt(11, 10, 1, "2026-05-20");  // inside the default query range
  PostReceipt(12, 10, 1, "2026-05-20");
  TfrmQJYLC page;
  page.SetPartnerFilter(";id=11");
  dialogs.cancel();
  EXPECT_FALSE(page.RunQuery(true));
  EXPECT_TRUE(page.RunQuery(false));
  EXPECT_EQ(page.cdsx().recordCount(), 1);
}

TEST_F(NavFixture, RedReversalOfAPostedReceipt) {
  const qint64 bill = PostReceipt(11, 10, 3, "2026-05-01");
  ASSERT_EQ(Stock(), "3");
  test::FakeBillForm f;
  f.id = bill;
  ScriptedDialogs dialogs;
  std::pair<int, qint64> reopened{0, 0};
  billnav::SetReopenBill([&](int t, qint64 id) {
    reopened = {t, id};
    f.log << "reopen";
  });

  EXPECT_FALSE(billnav::RedReverse(f));  // not read-only: nothing, nothing asked
  EXPECT_TRUE(dialogs.asked().empty());

  f.SetReadOnly(true);
  dialogs.answer(2);  // 取消(&C)
  EXPECT_FALSE(billnav::RedReverse(f));
  EXPECT_EQ(dialogs.last("choice")->text, "确定要对这张单据进行红字反冲吗？");
  EXPECT_EQ(One(QStringLiteral("select isred from djindex where id = %1").arg(bill)), "0");

  dialogs.clear();
  EXPECT_TRUE(billnav::RedReverse(f));  // 确定(&O) is the default
  EXPECT_EQ(dialogs.last("info")->text, "红字反冲完成，请确认继续！");
  EXPECT_EQ(One(QStringLiteral("select isred from djindex where id = %1").arg(bill)), "1");
  const QString copy = One(QStringLiteral("select red_id from djindex where id = %1").arg(bill));
  EXPECT_EQ(One(QStringLiteral("select isredword from djindex where id = %1").arg(copy)), "1");
  EXPECT_EQ(Stock(), "0");
  EXPECT_EQ(reopened, (std::pair<int, qint64>{5, bill}));
  // the reversed form closes before the document reopens in a new one
  ASSERT_GE(f.log.size(), 2);
  EXPECT_EQ(f.log.mid(f.log.size() - 2), (QStringList{"close", "reopen"}));
  EXPECT_EQ(Sys().SavedBillCount, 1);

  dialogs.clear();
  EXPECT_FALSE(billnav::RedReverse(f));
  EXPECT_EQ(dialogs.last("info")->text, "不能对已红冲单据再次红冲操作！");
}

TEST_F(NavFixture, RedReversalRefusalsAndTheSettledQuestion) {
  ScriptedDialogs dialogs;
  tovrin::test::FixtureSql("INSERT INTO djindex(id, djType, code, dj_state, sfktotal) VALUES (400, 8, 'JD-1', 2, 0)");
  test::FakeBillForm order;
  order.type = 8;
  order.id = 400;
  order.SetReadOnly(true);
  EXPECT_FALSE(billnav::RedReverse(order));
  EXPECT_EQ(dialogs.last("info")->text, "进货订单不能不能红冲，请在进货订单查询中直接删除单据！");

  const qint64 bill = PostReceipt(11, 10, 1, "2026-05-01");
  tovrin::test::FixtureSql("INSERT INTO djindex(id, djType, code, dj_state, total) VALUES (300, 22, 'FK-1', 2, 10)");
  tovrin::test::FixtureSql(QStringLiteral("INSERT INTO djList(id, s_id, Total) VALUES (300, %1, 10)").arg(bill));
  test::FakeBillForm f;
  f.id = bill;
  f.SetReadOnly(true);
  billnav::SetReopenBill([](int, qint64) {});
  dialogs.clear();
  dialogs.answer(2);  // 取消(&C) on the settled question
  EXPECT_FALSE(billnav::RedReverse(f));
  EXPECT_EQ(dialogs.last("choice")->text, "你要红冲的单据已经按单结算，请找对应的收付款单据重新结算");
  EXPECT_EQ(dialogs.last("choice")->buttons, (QStringList{"我知道了(&O)", "取消(&C)"}));
  EXPECT_EQ(One(QStringLiteral("select isred from djindex where id = %1").arg(bill)), "0");
  dialogs.clear();
  EXPECT_TRUE(billnav::RedReverse(f));  // 我知道了, then 确定
  EXPECT_EQ(dialogs.asked().size(), 3u);
}
