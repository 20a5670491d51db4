// A posted document's own text message by its type's rule: the sale sends
// the rule's text filled in from the stored document right after posting
// (rule 1), offers it again in the popup of the posted sale (rules 1 and 2)
// and sends nothing without a rule; an empty mobile number is told.
#include <QMenu>

#include "../purchase/PurchaseFixture.h"
#include "client/bills/sales/fuBillXSD.h"
#include "common/Numbers.h"
#include "support/SmsGateway.h"
#include "support/StandIn.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

const QString kRule = QStringLiteral("[单位]您好：[录单日期]的单据[单据编号]金额[优惠后金额]元，上次应收[上次应收]，本次应收[本次应收]，累计应收[累计应收]。");

struct SalesSms : PurchaseFixture {
  qint64 customer = 0;
  void SetUp() override {
    PurchaseFixture::SetUp();
    customer = qint64(number("SELECT min(id) FROM baseWLDW WHERE sonnum = 0 AND type = 1"));
    ParamList account;
    account.setEscaped("UserName", "acct");
    account.setEscaped("Gateway", gateway.url());
    dmMain().ExecProc("p_sys_Up_SmsAccount", account);
  }
  void rule(int kind, const QString& mobile) {
    FixtureSql(QString("UPDATE sysdjb SET DuanXinType = %1, DuanXinFaSongGuiZe = '%2' WHERE id = 1; "
                       "UPDATE baseWLDW SET sjhm = '%3' WHERE id = %4")
                   .arg(kind)
                   .arg(kRule, mobile)
                   .arg(customer));
    ASSERT_TRUE(TSysConfigLoader().LoadBillAuditConfig());
  }
  // A posted sale of 2 at 20 to the customer.
  qint64 sale() {
    auto s = open<TfrmBillXSD>(0, "2009");
    s->Roles().partner->SetRecord(QString::number(customer), "", "客户");
    s->Roles().warehouse->SetRecord(QString::number(warehouse), "", "仓库");
    line(*s, 0, 2, 20);
    s->SaveBill(true);
    return s->BillId;
  }
  // The popup of the posted sale: whether it offers 发送短信, which it then runs.
  bool sendFromPopup(qint64 id) {
    auto f = open<TfrmBillXSD>(id, "2009");
    f->pmBillPopup();
    for (QAction* a : f->pmBill()->actions())
      if (a->text() == "发送短信") {
        a->trigger();
        return true;
      }
    return false;
  }
  SmsGateway gateway;
};

TEST_F(SalesSms, APostedSaleSendsItsRuleFilledIn) {
  ScriptedDialogs dialogs;
  ASSERT_GT(customer, 0);
  rule(1, "13900000001");
  const double before = number(QString("SELECT ystotal FROM baseWLDW WHERE id = %1").arg(customer));
  const qint64 id = sale();
  ASSERT_GT(id, 0);
  ASSERT_EQ(gateway.bodies().size(), 1);
  const QString expected = text(QString("SELECT fullname FROM baseWLDW WHERE id = %1").arg(customer)) + "您好：" +
                           QDate::currentDate().toString("yyyy-MM-dd") + "的单据" + code(id) + "金额40元，上次应收" +
                           FloatToStr(before) + "，本次应收40，累计应收" + FloatToStr(before + 40) + "。";
  EXPECT_EQ(SmsMessageOf(gateway.bodies().front()), expected);
  EXPECT_EQ(QUrlQuery(QString::fromLatin1(gateway.bodies().front())).queryItemValue("mobiles"), "13900000001");
  EXPECT_EQ(dialogs.last()->text, "短信发送成功");
  // again from the popup of the posted sale: the same text
  ASSERT_TRUE(sendFromPopup(id));
  ASSERT_EQ(gateway.bodies().size(), 2);
  EXPECT_EQ(SmsMessageOf(gateway.bodies().back()), expected);
}

TEST_F(SalesSms, TheRuleDecidesWhenAMessageGoes) {
  ScriptedDialogs dialogs;
  const struct {
    int kind;
    const char* mobile;
    int afterPost, fromPopup;  // messages sent; -1: no popup item
    const char* told;          // the last dialog after the popup ("": none)
  } cases[] = {
      {0, "13900000001", 0, -1, ""},
      {2, "13900000001", 0, 1, "短信发送成功"},
      {1, "13900000002", 1, 1, "短信发送失败：号码无效"},  // the gateway refuses; the sale stays posted
      {1, "", 0, 0, "手机号码为空，不能发送短信"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    SCOPED_TRACE(c.mobile);
    rule(c.kind, c.mobile);
    gateway.clearBodies();
    dialogs.clear();
    const qint64 id = sale();
    ASSERT_GT(id, 0);
    EXPECT_EQ(number(QString("SELECT dj_state FROM djindex WHERE id = %1").arg(id)), 2);
    EXPECT_EQ(gateway.bodies().size(), c.afterPost);
    gateway.clearBodies();
    dialogs.clear();
    EXPECT_EQ(sendFromPopup(id), c.fromPopup >= 0);
    EXPECT_EQ(gateway.bodies().size(), std::max(c.fromPopup, 0));
    if (*c.told) {
      ASSERT_NE(dialogs.last(), nullptr);
      EXPECT_EQ(dialogs.last()->text, QString::fromUtf8(c.told));
    } else {
      EXPECT_TRUE(dialogs.asked().empty());
    }
  }
}

}  // namespace
