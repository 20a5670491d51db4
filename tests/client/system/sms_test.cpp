// Text messages: the account kept on the server (its password never read
// back), the rules of the sales document, and sending through a small HTTP
// gateway this test runs on 127.0.0.1.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QUrlQuery>

#include "client/common/core/BillTypes.h"
#include "client/common/core/CoreHelpers.h"
#include "client/common/core/SysConfig.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/system/SmsDialogs.h"
#include "support/SmsGateway.h"
#include "support/StandIn.h"

namespace tovrin::sysadmin {
namespace {

TEST(SmsTexts, PlaceholdersAndLines) {
  const QStringList p = SmsPlaceholders(1);
  ASSERT_EQ(p.size(), 21);
  EXPECT_EQ(p.front(), "[单位]");
  EXPECT_EQ(p.back(), "[累计预收]");
  EXPECT_TRUE(SmsPlaceholders(5).isEmpty());
  EXPECT_EQ(AppendPlaceholder("", "[单位]"), "[单位]");
  EXPECT_EQ(AppendPlaceholder("您好", "[单位]"), "您好\r\n[单位]");
  EXPECT_EQ(MobileOfLine("13900000001,张三"), "13900000001");
  EXPECT_EQ(MobileOfLine(" 13900000001 "), "13900000001");  // typed without a comma
  EXPECT_EQ(SmsRuleSql(1, 2, "a'b"), " update sysDjb  set DuanXinType=2 , DuanXinFaSongGuiZe= 'a''b' where id= 1");
}

class Sms : public ::testing::Test {
 protected:
  void SetUp() override {
    core_ = test::NewAccountSet("sms", "短信", false);
    test::AddOperator(core_, "sms", 2, {});
    test::LogInTo(core_, "sms");
    ASSERT_TRUE(LoadSysConfig());
  }
  void TearDown() override { test::LogOut(); }
  std::shared_ptr<server::ServerCore> core_;
  ScriptedDialogs dialogs;
};

TEST_F(Sms, TheServerKeepsThePasswordAndSendsUntilARefusal) {
  test::SmsGateway gateway;
  {
    Tfrmbasedxzhsz account;
    account.eduser()->setText(" acct ");
    account.edpassword()->setText("p@ss word");
    account.edgateway()->setText(gateway.url());
    ASSERT_TRUE(account.SaveAccount());
  }
  EXPECT_EQ(Sys().SmsUserName, "acct");
  // the password is nowhere a client can read it
  DataSet rows;
  dmMain().ExecQuery("SELECT count(*) FROM sysData WHERE sysValue LIKE '%p@ss%'", rows);
  EXPECT_EQ(rows.field(0).asInteger(), 0);
  dmMain().ExecQuery("SELECT value FROM sysSecret", rows);
  ASSERT_EQ(rows.recordCount(), 1);
  EXPECT_TRUE(rows.field(0).isNull());
  // saved again without a password: the stored one stays
  {
    Tfrmbasedxzhsz again;
    EXPECT_TRUE(again.edpassword()->text().isEmpty());
    EXPECT_EQ(again.edgateway()->text(), gateway.url());
    ASSERT_TRUE(again.SaveAccount());
  }
  TfrmBasefasongduanxin send;
  EXPECT_EQ(send.SendAll(), 0);
  EXPECT_EQ(dialogs.last()->text, kNoRecipient);
  send.edsjhm()->setPlainText("13900000001,张三\n13900000002,李四\n13900000003");
  send.edduanxinneirong()->setPlainText("您好 & 再见");
  dialogs.clear();
  EXPECT_EQ(send.SendAll(), 1);
  EXPECT_EQ(send.edsjhm()->toPlainText(), "13900000001,张三,发送成功\n13900000002,李四,发送失败：号码无效\n13900000003");
  EXPECT_TRUE(dialogs.asked().empty());  // a refusal stops without a summary
  ASSERT_EQ(gateway.bodies().size(), 2);
  const QByteArray digest = QCryptographicHash::hash("p@ss word", QCryptographicHash::Md5).toHex();
  EXPECT_TRUE(gateway.bodies()[0].contains("username=acct"));
  EXPECT_TRUE(gateway.bodies()[0].contains("password=" + digest));
  EXPECT_FALSE(gateway.bodies()[0].contains("p%40ss"));
  // all accepted: the count
  send.edsjhm()->setPlainText("13900000001\n13900000003,王五");
  EXPECT_EQ(send.SendAll(), 2);
  EXPECT_EQ(dialogs.last()->text, "发送成功，本次供发送 2 条");
  // an operator without the right sends nothing
  test::LogOut();
  test::LogInTo(core_, "sms", "2");
  QString reply;
  EXPECT_FALSE(SendSms("13900000001", reply, "x"));
  EXPECT_EQ(reply, "您没有执行该操作的权限!");
}

TEST_F(Sms, RulesOfTheSalesDocument) {
  test::FixtureSql("INSERT INTO sysdjb(id, name, fullname, module, sonnum, orderly) VALUES(1, '销售单', '销售单', '2009', 0, 1), "
                   "(5, '进货单', '进货单', '2004', 0, 2)");
  ASSERT_TRUE(LoadSysConfig());
  Tfrmbasedjdxgz rules;
  ASSERT_EQ(rules.lbBillType()->count(), 1);
  EXPECT_EQ(rules.ShownType(), 1);
  EXPECT_TRUE(rules.rbDuanXinType(0)->isChecked());
  EXPECT_EQ(rules.lbBillguize()->count(), 21);
  rules.AddPlaceholder(0);
  rules.AddPlaceholder(5);
  rules.rbDuanXinType(1)->click();
  EXPECT_TRUE(rules.Modified());
  ASSERT_TRUE(rules.SaveRule());
  EXPECT_FALSE(rules.Modified());
  const TBillTypeInfo* sale = BillTypes().find(1);
  ASSERT_NE(sale, nullptr);
  EXPECT_EQ(sale->SmsType, 1);
  EXPECT_EQ(sale->SmsRule, "[单位]\r\n[单据编号]");
  // a change given up keeps the stored rule
  rules.rbDuanXinType(2)->click();
  dialogs.answer(2);
  rules.LoadRule();
  EXPECT_TRUE(rules.rbDuanXinType(1)->isChecked());
}

}  // namespace
}  // namespace tovrin::sysadmin
