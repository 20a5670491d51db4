// The document type table: compiled defaults and the sysdjb overwrite.
#include <gtest/gtest.h>

#include <QSet>

#include "FakeAppServer.h"
#include "client/common/core/BillTypes.h"

using namespace tovrin;
using namespace tovrin::test;

TEST(BillTypes, SeventyThreeTypesWithUniqueCodesAndModules) {
  TBillTypes t;
  ASSERT_EQ(t.count(), 73);
  QSet<int> modules;
  for (int code = 1; code <= 73; ++code) {
    const TBillTypeInfo* info = t.find(code);
    ASSERT_NE(info, nullptr) << code;
    EXPECT_FALSE(info->Caption.isEmpty()) << code;
    EXPECT_GT(info->ModuleNo, 0) << code;
    modules.insert(info->ModuleNo);
    EXPECT_EQ(info->AuditLevels, 1);
    EXPECT_EQ(info->AuditorCaptions[0], "审查人一");
    EXPECT_EQ(info->AuditorCaptions[4], "审查人五");
    EXPECT_TRUE(info->AuditorIds[0].isEmpty());
  }
  EXPECT_EQ(modules.size(), 73);  // one module opens one type
  EXPECT_EQ(t.find(0), nullptr);
  EXPECT_EQ(t.find(74), nullptr);
}

TEST(BillTypes, DefaultsTheFormsRelyOn) {
  TBillTypes t;
  struct Case {
    int type;
    int module;
    const char* caption;
  };
  const Case cases[] = {
      {1, 2009, "销售单"},           {4, 2008, "销售订单"},          {5, 2004, "进货单"},
      {6, 2005, "进货退货单"},       {7, 2006, "进货换货单"},        {8, 2003, "进货订单"},
      {12, 201701, "报损单"},        {13, 201702, "报溢单"},         {9, 201708, "商品拆装单"},
      {21, 2012, "收款单"},          {22, 2007, "付款单"},           {28, 20190702, "调账：应收款减少"},
      {29, 20190701, "调账：应收款增加"}, {32, 20190706, "调账：资金减少"}, {35, 202001, "借进单"},
      {45, 201801, "受托收货单"},    {49, 201808, "委托调价单"},     {50, 201804, "受托调价单"},
      {55, 202103, "委外加工完工单"}, {56, 202201, "仓库入库单"},     {59, 2024, "获赠单"},
      {61, 4501, "配送申请单"},      {64, 2026, "询价单"},           {65, 2027, "报价单"},
      {66, 201909, "劳务费用单"},    {70, 4304, "销售开票[按商品]"}, {71, 4401, "赠品合同单"},
      {72, 2035, "退货申请单"},      {73, 201710, "批号调整单"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ASSERT_NE(t.find(c.type), nullptr);
    EXPECT_EQ(t.moduleNo(c.type), c.module);
    EXPECT_EQ(t.caption(c.type), QString::fromUtf8(c.caption));
  }
  EXPECT_EQ(t.findByModule(2035)->BillType, 72);
}

TEST(BillTypes, SysdjbOverwritesLevelsCaptionsAndLists) {
  TBillTypes t;
  DataSet rows;
  rows.loadFromPacket(Rows({"id", "inputnum", "InputName1", "InputName2", "InputName5", "InputID2", "InputID3",
                            "DuanXinType", "DuanXinFaSongGuiZe"},
                           {{"21", "3", "制单", "财务", "", ",3,12,", ",7,", "1", "[单位]收款[金额]元"},
                            {"8", "9", "a", "b", "c", "", "", "0", ""},
                            {"500", "2", "x", "y", "z", ",1,", "", "0", ""}}));
  t.applyAuditConfig(rows);
  const TBillTypeInfo* skd = t.find(21);
  EXPECT_EQ(skd->AuditLevels, 3);
  EXPECT_EQ(skd->AuditorCaptions[0], "制单");
  EXPECT_EQ(skd->AuditorCaptions[1], "财务");
  EXPECT_EQ(skd->AuditorCaptions[2], "审查人三");  // no column: the default stays
  EXPECT_EQ(skd->AuditorIds[0], ",3,12,");
  EXPECT_EQ(skd->SmsType, 1);
  EXPECT_EQ(skd->SmsRule, "[单位]收款[金额]元");
  EXPECT_TRUE(skd->IsAuditor(2, "12"));
  EXPECT_FALSE(skd->IsAuditor(2, "1"));  // a whole id, not a part of "12"
  EXPECT_TRUE(skd->IsAuditor(3, "7"));
  EXPECT_FALSE(skd->IsAuditor(1, "3"));
  EXPECT_EQ(t.find(8)->AuditLevels, 5);  // clamped
  EXPECT_EQ(t.find(5)->AuditLevels, 1);  // no row: untouched
  EXPECT_EQ(t.find(21)->Caption, "收款单");  // the names do not change
  EXPECT_TRUE(t.approvalInUse());
  t.reset();
  EXPECT_FALSE(t.approvalInUse());
}
