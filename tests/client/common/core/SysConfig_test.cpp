// The configuration loader filling the shared settings from server rows.
#include <gtest/gtest.h>

#include "FakeAppServer.h"
#include "client/common/core/BillTypes.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysConfig.h"
#include "client/common/core/SysSettings.h"
#include "common/Numbers.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

struct ConfigFixture : ::testing::Test {
  FakeSession session{"5"};
  FakeAppServer& fake = session.fake();
  QStringList messages;
  TSysConfigLoader loader;

  void SetUp() override {
    Sys() = TSysSettings(QDate(2026, 5, 20));
    Decimals() = DecimalSettings();
    BillTypes().reset();
    loader.report = [this](const QString& m) { messages << m; };
    fake.script("ExecProcQuery", "p_sys_Get_purview",
                Ok({}, Rows({"code", "isbj", "hide"}, {{"2004", "1", "0"},
                                                       {"6003", "1", "0"},
                                                       {"6005", "1", "0"},
                                                       {"6016", "0", "0"},
                                                       {"100326", "1", "0"},
                                                       {"200201", "0", "1"}})));
    fake.script("ExecQuery", TSysConfigLoader::SysDataQuery(),
                Ok({}, Rows({"id", "name", "sysvalue"},
                            {{"1", "默认单据行数", "80"},       {"2", "本地快速打印", "1"},
                             {"3", " 系统使用负库存 ", "1"},    {"4", "收付款结算方式", "1"},
                             {"5", "AutoSN", "1"},              {"6", "isOpen", "1"},
                             {"7", "JxcPeriodNow", "4"},        {"8", "PRICEDOT", "3"},
                             {"9", "qtydot", "2"},              {"10", "totaldot", "3"},
                             {"11", "taxdot", "4"},             {"12", "discountdot", "1"},
                             {"13", "单位全名", "示范商贸有限公司"}, {"14", "电话号码", "010-1234"},
                             {"15", "成本算法", "2"},           {"16", "自动备份天数", "3"},
                             {"17", "密码有效期天数", "90"},    {"18", "短信用户名", "acct"},
                             {"19", "短信用户密码", "pw"},      {"20", "销售单默认收款账户ID", "12"},
                             {"21", "保质期提前报警天数", "15"}, {"22", "客户端不允许修改制单日期", "1"}})));
    fake.script("ExecQuery", TSysConfigLoader::SysConfQuery(),
                Ok({}, Rows({"id", "name", "sysvalue"}, {{"2001", "a", "1"},
                                                         {"2012", "b", "1"},
                                                         {"2034", "c", "0"},
                                                         {"2050", "d", "1"},
                                                         {"2056", "e", "1"},
                                                         {"2057", "f", "1"},
                                                         {"2017", "g", "0"}})));
    fake.script("ExecQuery", TSysConfigLoader::FieldNamesQuery(),
                Ok({}, Rows({"code", "name"}, {{"100122", "货号"}, {"100321", "客户编号"}})));
    fake.script("ExecQuery", TSysConfigLoader::BillAuditQuery(),
                Ok({}, Rows({"id", "inputnum", "InputName1", "InputName2", "InputID2", "DuanXinType",
                             "DuanXinFaSongGuiZe"},
                            {{"5", "3", "制单", "仓管", ",3,7,", "0", ""},
                             {"21", "1", "审查人一", "审查人二", "", "1", "[单位]收款[金额]"},
                             {"999", "4", "x", "y", ",1,", "0", ""}})));
    fake.script("ExecQuery", TSysConfigLoader::AdvancePaymentQuery(), Ok({}, Rows({"yufukm_id"}, {{"31"}})));
    fake.script("ExecQuery", TSysConfigLoader::PromotionsQuery(), Ok({}, Rows({"id"}, {{"1"}})));
    fake.script("ExecQuery", TSysConfigLoader::GiftContractsQuery(), Ok({}, Rows({"id"}, {})));
  }
};

}  // namespace

TEST_F(ConfigFixture, SendsTheLoadRequestsInOrder) {
  ASSERT_TRUE(loader.Load());
  EXPECT_EQ(fake.callNames(),
            (QStringList{"ExecProcQuery:p_sys_Get_purview", "ExecQuery: SELECT * FROM sysData ",
                         "ExecQuery: SELECT * FROM sysConf ", "ExecQuery:SELECT * FROM baseFieldNames",
                         "ExecQuery:SELECT * FROM sysdjb",
                         "ExecQuery:SELECT dbo.fnGetInterfaceKMID('预付账款') as yufukm_id ",
                         "ExecQuery:SELECT TOP 1 id  FROM baseCuXiao WHERE isStop = 0",
                         "ExecQuery:SELECT TOP 1 a.id FROM djIndex AS a WHERE a.dj_state = 2 AND a.djType = 71"}));
  EXPECT_EQ(fake.calls()[0].params, "userid=5\r\nczyid=5\r\nczy_id=5");
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ConfigFixture, FillsEverySetting) {
  ASSERT_TRUE(loader.Load());
  const TSysSettings& s = Sys();
  EXPECT_EQ(s.LoginDate, QDate(2026, 5, 20));
  EXPECT_EQ(s.DefaultBeginDate, "2026-04-20");
  EXPECT_EQ(s.DefaultEndDate, "2026-05-20");
  EXPECT_EQ(s.DefaultBillRows, 80);
  EXPECT_TRUE(s.LocalQuickPrint);
  EXPECT_TRUE(s.AllowNegativeStock);  // names compare trimmed
  EXPECT_EQ(s.SettlementMode, 1);
  EXPECT_TRUE(s.AutoNumbering);
  EXPECT_TRUE(s.BooksOpened);
  EXPECT_EQ(s.JxcPeriodNow, 4);
  EXPECT_EQ(s.CostMethod, 2);
  EXPECT_EQ(s.AutoBackupDays, 3);
  EXPECT_EQ(s.PasswordValidDays, 90);
  EXPECT_EQ(s.SmsUserName, "acct");
  EXPECT_EQ(s.DefaultReceiptAccountId, 12);
  EXPECT_EQ(s.ShelfLifeAlarmDays, 15);
  EXPECT_FALSE(s.BillDateEditable);
  EXPECT_EQ(s.CompanyInfo.FullName, "示范商贸有限公司");
  EXPECT_EQ(s.CompanyInfo.Tel, "010-1234");
  EXPECT_EQ(s.AdvancePaymentAccountId, 31);
  EXPECT_TRUE(s.PromotionsActive);
  EXPECT_FALSE(s.PostedGiftContractsExist);
  EXPECT_TRUE(s.ApprovalInUse);
  // decimal places go to the rounding settings (names without regard to case)
  EXPECT_EQ(Decimals().PriceDot, 3);
  EXPECT_EQ(Decimals().QtyDot, 2);
  EXPECT_EQ(Decimals().TotalDot, 3);
  EXPECT_EQ(Decimals().TaxDot, 4);
  EXPECT_EQ(Decimals().DiscountDot, 1);
  // captions: configured ones replace the defaults, the others stay
  EXPECT_EQ(s.BaseFieldCaption("100122"), "货号");
  EXPECT_EQ(s.BaseFieldCaption("100321"), "客户编号");
  EXPECT_EQ(s.BaseFieldCaption("100422"), "仓库编号");
}

TEST_F(ConfigFixture, OptionsAndRightFlags) {
  ASSERT_TRUE(loader.Load());
  const TSysSettings& s = Sys();
  EXPECT_EQ(s.Option2001, 1);
  EXPECT_TRUE(s.SysOption(2012));
  EXPECT_FALSE(s.SysOption(2034));
  EXPECT_FALSE(s.ContinuousEntry());
  EXPECT_FALSE(s.SysOption(2017));  // present and 0
  EXPECT_FALSE(s.SysOption(2035));  // missing: off
  EXPECT_TRUE(s.SysOption(2050));   // with right 6005
  EXPECT_FALSE(s.SysOption(2056));  // the contact person needs right 100333
  EXPECT_TRUE(s.SysOption(2057));   // the telephone has right 100326
  EXPECT_TRUE(s.ShowPartnerStatusBar);
  EXPECT_TRUE(s.RightFlag("6003"));
  EXPECT_FALSE(s.RightFlag("6004"));
  EXPECT_TRUE(s.RightFlag("6016"));  // stored negated: the row's flags are 0
  EXPECT_TRUE(s.RightFlag("200201"));  // granted through the hidden flag
}

TEST_F(ConfigFixture, PartnerBalancePanelsNeedTheirRight) {
  fake.script("ExecProcQuery", "p_sys_Get_purview", Ok({}, Rows({"code", "isbj", "hide"}, {{"2004", "1", "0"}})));
  ASSERT_TRUE(loader.Load());
  EXPECT_FALSE(Sys().SysOption(2050));
  EXPECT_FALSE(Sys().ShowPartnerStatusBar);
  EXPECT_TRUE(Sys().RightFlag("6016"));  // lacking 6016 sets the negated flag
}

TEST_F(ConfigFixture, FailuresOfTheOptionalTablesKeepDefaults) {
  fake.script("ExecQuery", TSysConfigLoader::BillAuditQuery(), Fail("对象名 sysdjb 无效"));
  fake.script("ExecQuery", TSysConfigLoader::FieldNamesQuery(), Fail("连接超时"));
  ASSERT_TRUE(loader.Load());
  EXPECT_EQ(messages, (QStringList{"读取基本信息字段配置信息失败:连接超时", "读取单据审核配置信息失败:对象名 sysdjb 无效"}));
  EXPECT_EQ(BillTypes().find(5)->AuditLevels, 1);
  EXPECT_EQ(Sys().BaseFieldCaption("100122"), "商品编号");
}

TEST_F(ConfigFixture, FailureOfTheSystemTablesFailsTheLoad) {
  fake.script("ExecQuery", TSysConfigLoader::SysConfQuery(), Fail("表不存在"));
  EXPECT_FALSE(loader.Load());
  EXPECT_EQ(messages, (QStringList{"读取系统配置信息失败:表不存在"}));
}

TEST_F(ConfigFixture, RightsFailureStopsOnlyOperatorsOtherThanTheAdministrator) {
  fake.script("ExecProcQuery", "p_sys_Get_purview", Fail("存储过程不存在"));
  EXPECT_FALSE(loader.Load());
  EXPECT_EQ(messages, (QStringList{"读取系统配置信息失败:ProcName:[p_sys_Get_purview]Error:[存储过程不存在]"}));
  messages.clear();
  CurrentUser().UserId = "1";
  EXPECT_TRUE(loader.Load());
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_TRUE(Sys().RightFlag("6003"));   // the administrator holds every right
  EXPECT_FALSE(Sys().RightFlag("6016"));  // and so is not fixed as the handler
}
