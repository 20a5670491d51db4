// Server-function helpers, confirmations, SMS request text and XML replies.
#include <gtest/gtest.h>


#include "FakeAppServer.h"
#include "client/common/core/CoreHelpers.h"
#include "client/common/core/SysSettings.h"
#include "common/Error.h"

using namespace tovrin;
using namespace tovrin::test;

TEST(CoreHelpers, ServerFunctionTexts) {
  FakeSession s("4");
  s.fake().handler = [](const link::Request&) { return Ok({}, Rows({"Price"}, {{"12.5"}})); };
  EXPECT_DOUBLE_EQ(GetGoodsPrice(0, 5, 101, 7, 3, "2026-02-01"), 12.5);
  GetCostTotal(101, 2, 0, Money::fromString("3.25"), 3);
  GetCostTotalOther("委外", 101, 7, Money::fromString("2"));
  GetCostPrice(101, 2, 9, 3);
  GetCostTotalOther("o'x", 1, 2, Money::fromString("1"));
  const auto calls = s.fake().calls();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].name, "SELECT dbo.fnGetGoodsPrice(0,5,101,7,3,'2026-02-01') as Price");
  EXPECT_EQ(calls[1].name, "SELECT dbo.fnGetCostTotal(101,2,0,3.2500,3) as Price");
  EXPECT_EQ(calls[2].name, "SELECT dbo.fnGetCostTotalOther('委外',101,7,2.0000) as Price");
  EXPECT_EQ(calls[3].name, "SELECT dbo.fnGetCostPrice(101,2,9,3) as Price");
  EXPECT_EQ(calls[4].name, "SELECT dbo.fnGetCostTotalOther('o''x',1,2,1.0000) as Price");

  s.fake().handler = [](const link::Request&) { return Fail("函数不存在"); };
  EXPECT_THROW(GetGoodsPrice(0, 5, 1, 0, 1, "2026-02-01"), Error);
}

TEST(CoreHelpers, InterfaceAccount) {
  FakeSession s("4");
  Sys().SysOptions.clear();
  s.fake().handler = [](const link::Request&) { return Ok({}, Rows({"id", "fullname"}, {{"31", "预付账款"}})); };
  qint64 id = -1;
  QString name;
  EXPECT_TRUE(GetInterfaceAccount("预付账款", id, name));
  EXPECT_EQ(id, 31);
  EXPECT_EQ(name, "预付账款");
  EXPECT_EQ(s.fake().calls().back().name, "select * from basekm where id = dbo.fnGetInterfaceKMID('预付账款')");

  Sys().SysOptions = {{2004, true}};
  s.fake().handler = [](const link::Request&) { return Ok({}, Rows({"id", "fullname", "bj"}, {{"8", "工行", "0"}})); };
  EXPECT_FALSE(GetInterfaceAccount("银行", id, name));  // the operator may not use it
  EXPECT_EQ(s.fake().calls().back().name,
            " SELECT a.* ,isnull(b.isbj,1) AS bj FROM basekm AS a LEFT JOIN baseYHZHPurview AS b ON a.id = b.id AND "
            "b.czy_id = 4 WHERE a.id = dbo.fnGetInterfaceKMID('银行')");
  s.fake().handler = [](const link::Request&) { return Ok({}, Rows({"id", "fullname"}, {})); };
  EXPECT_FALSE(GetInterfaceAccount("无", id, name));
  EXPECT_EQ(id, 0);
  EXPECT_TRUE(name.isEmpty());
  Sys().SysOptions.clear();
}

TEST(CoreHelpers, ConfirmationsAskOnlyWhenNeeded) {
  QList<int> asked;
  SetNegativeStockDialog([&](int kind, const QString&) { asked << kind; return kind == 0; });
  SetPriceWarningDialog([&](int kind, const QString&) { asked << 100 + kind; return false; });
  Sys().SysOptions.clear();
  EXPECT_TRUE(ConfirmNegativeStock(1, ""));
  EXPECT_TRUE(ConfirmNegativeStock(1, "select 1"));  // real stock check off (2012)
  EXPECT_TRUE(ConfirmNegativeStock(0, "select 1"));  // virtual stock always asks
  Sys().SysOptions = {{2012, true}};
  EXPECT_FALSE(ConfirmNegativeStock(1, "select 1"));
  EXPECT_TRUE(ConfirmPriceWarning(2, "select 1"));   // 2035 off
  EXPECT_FALSE(ConfirmPriceWarning(5, "select 1"));  // kinds 5.. always ask
  EXPECT_TRUE(ConfirmPriceWarning(5, " "));
  EXPECT_EQ(asked, (QList<int>{0, 1, 105}));
  SetNegativeStockDialog(nullptr);
  EXPECT_FALSE(ConfirmNegativeStock(1, "select 1"));  // no dialog: never posts unasked
  SetPriceWarningDialog(nullptr);
  Sys().SysOptions.clear();
}

TEST(CoreHelpers, XmlNodeText) {
  const QString xml = "<?xml version=\"1.0\"?><result><errorcode>0</errorcode><a><errorcode>9</errorcode></a>"
                      "<errordescription>余额不足</errordescription></result>";
  EXPECT_EQ(GetXmlNodeText(xml, "errorcode"), "0");
  EXPECT_EQ(GetXmlNodeText(xml, "errordescription"), "余额不足");
  EXPECT_EQ(GetXmlNodeText(xml, "missing"), "");
  EXPECT_EQ(GetXmlNodeText("not xml", "errorcode"), "");
}
