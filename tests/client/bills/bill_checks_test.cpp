// CheckBill's messages in their order, the pre-post checks' queries and
// lists, the save request and the approval rules.
#include <gtest/gtest.h>

#include <functional>

#include "client/bills/BillChecks.h"
#include "client/bills/SaveRequest.h"
#include "common/Numbers.h"
#include "platform/data/DataSet.h"

using namespace tovrin;
using namespace tovrin::bills;

namespace {

const QStringList kFields = {"goodsid", "goodsname", "IntoStock_id", "IntoStockCode", "IntoStockname", "qty",
                             "Price",   "Total",     "discount",     "discounttotal", "tax",           "taxTotalSum",
                             "yfTotal", "costTotal", "costPrice",    "costmode",      "yxqdate",       "sp_sptype",
                             "RowTypeName", "unitid", "rate",        "discountprice"};

HeaderField Editor(const char* label, qint64 key = 0, double amount = 0) {
  HeaderField f;
  f.present = true;
  f.label = QString::fromUtf8(label);
  f.key = key;
  f.amount = amount;
  return f;
}

// A valid purchase receipt: supplier, warehouse, one line of 2 x 10.
struct Receipt {
  BillCheckInput in;
  MemoryLineTable lines{kFields, 3};
  Receipt() {
    in.posting = true;
    in.today = in.billDate = QDate(2026, 3, 5);
    in.code = "JH-1";
    in.partner = Editor("供货单位", 5);
    in.handler = Editor("经手人");
    in.department = Editor("部门");
    in.warehouse = Editor("收货仓库", 2);
    in.payAccount = Editor("付款账户");
    in.payAmount = Editor("付款金额");
    in.freightPartner = Editor("运费往来单位");
    in.freightAccount = Editor("运费付款账户");
    in.freightPayment = Editor("运费付款金额");
    in.freightTotal = Editor("运费合计");
    in.discountAmount = Editor("优惠金额");
    lines.SetCell("goodsid", 1, 9);
    lines.SetCell("goodsname", 1, "螺丝");
    lines.SetCell("qty", 1, 2);
    lines.SetCell("Price", 1, 10);
    lines.SetCell("Total", 1, 20);
    lines.SetCell("discount", 1, 1);
    lines.SetCell("discounttotal", 1, 20);
  }
  QString run(AskFunction ask = {}) {
    try {
      CheckBill(in, lines, LineCheckRules{}, ask);
    } catch (const CheckFailure& f) {
      return f.message();
    }
    return "ok";
  }
};

TEST(CheckBill, FirstFailingMessageOfEachCheck) {
  struct Case {
    const char* expected;
    std::function<void(Receipt&)> change;
  };
  const Case cases[] = {
      {"ok", [](Receipt&) {}},
      {"单据编号不能为空！", [](Receipt& r) { r.in.option2016 = true; r.in.code = " "; }},
      {"[供货单位]不能为空，请重新输入", [](Receipt& r) { r.in.partner.key = 0; }},
      {"[经手人]不能为空，请重新输入", [](Receipt& r) { r.in.option2027 = true; }},
      {"[部门]不能为空，请重新输入", [](Receipt& r) { r.in.option2028 = true; }},
      {"[收货仓库]不能为空，请重新输入", [](Receipt& r) { r.in.warehouse.key = 0; }},
      {"[付款金额]不能为负数，请重新输入", [](Receipt& r) { r.in.payAmount.amount = -1; }},
      {"[运费付款金额]不能为负数，请重新输入", [](Receipt& r) { r.in.freightPayment.amount = -1; }},
      {"运费合计没有分配完成！", [](Receipt& r) { r.in.freightTotal.amount = 100; r.lines.SetCell("yfTotal", 1, 99.99); }},
      {"运费付款金额不能大于运费合计！", [](Receipt& r) { r.in.freightPayment.amount = 1; }},
      {"必须输入运费往来单位！", [](Receipt& r) { r.in.freightTotal.amount = 5; r.lines.SetCell("yfTotal", 1, 5); }},
      {"请输入付款账户", [](Receipt& r) { r.in.payAmount.amount = 3; }},
      {"ok", [](Receipt& r) { r.in.payAmount.amount = 3; r.in.payAccount.enabled = false; }},  // split payment
      {"请输入运费付款账户",
       [](Receipt& r) {
         r.in.freightTotal.amount = 5;
         r.lines.SetCell("yfTotal", 1, 5);
         r.in.freightPartner.key = 3;
         r.in.freightPayment.amount = 5;
       }},
      {"优惠金额超出职员最高优惠限额\r\n\r\n请修改优惠金额",
       [](Receipt& r) { r.in.discountAmount.amount = 50; r.in.discountCeiling = 20; }},
      {"第 2 行输入错误:数量必须大于零！", [](Receipt& r) { r.lines.SetCell("qty", 1, 0); }},
      {"第 2 行商品[螺丝] 已过保值期，不允许出入库",
       [](Receipt& r) { r.lines.SetCell("costmode", 1, "1"); r.lines.SetCell("yxqdate", 1, "2026-03-04"); }},
      {"ok", [](Receipt& r) { r.lines.SetCell("costmode", 1, "1"); r.lines.SetCell("yxqdate", 1, "2026-03-05"); }},
      {"第 2 行输入错误:单价必须大于零！", [](Receipt& r) { r.lines.SetCell("Price", 1, 0); }},
      {"ok", [](Receipt& r) { r.lines.SetCell("Price", 1, 0); r.in.posting = false; }},  // a draft may
      {"ok", [](Receipt& r) { r.lines.SetCell("Price", 1, 0); r.lines.SetCell("sp_sptype", 1, 1); }},
      {"第 2 行输入错误:金额必须大于零！", [](Receipt& r) { r.lines.SetCell("Total", 1, 0); }},
      {"第 2 行输入错误:折扣必须大于零！", [](Receipt& r) { r.lines.SetCell("discount", 1, 0); }},
      {"ok",  // a gift line with price 0 and discount 0
       [](Receipt& r) {
         r.lines.SetCell("Price", 1, 0);
         r.lines.SetCell("Total", 1, 0);
         r.lines.SetCell("discount", 1, 0);
         r.lines.SetCell("RowTypeName", 1, kGiftName);
       }},
      {"第 2 行输入错误:税率必须大于 -100%！", [](Receipt& r) { r.lines.SetCell("tax", 1, -100); }},
      {"必须录入明细数据！", [](Receipt& r) { r.lines.SetCell("goodsid", 1, 0); }},
  };
  for (const Case& c : cases) {
    Receipt r;
    c.change(r);
    EXPECT_EQ(r.run(), QString::fromUtf8(c.expected)) << c.expected;
  }
}

TEST(CheckBill, DateQuestionAndCostRefresh) {
  Receipt r;
  r.in.option2023 = true;
  r.in.billDate = r.in.today.addDays(-1);
  QString asked;
  EXPECT_EQ(r.run([&](const QString&, const QString& text, const QStringList&, int def) {
    asked = text;
    return def;  // the default is "取消(&C)"
  }),
            kSilentText);
  EXPECT_EQ(asked, "制单日期与系统日期不一致，是否继续？");
  EXPECT_EQ(r.run([](auto&&...) { return 1; }), "ok");
  r.lines.SetCell("yfTotal", 1, 1);
  r.in.freightTotal.amount = 1;
  r.in.freightPartner.key = 4;
  EXPECT_EQ(r.run([](auto&&...) { return 1; }), "ok");
  EXPECT_EQ(r.lines.Number("costTotal", 1), 21);
  EXPECT_EQ(r.lines.Number("costPrice", 1), 10.5);
}

TEST(PrePost, StockLinesOfTheSameGoodsAndWarehouseAreSummedFirst) {
  MemoryLineTable t(kFields, 4);
  auto line = [&](int r, qint64 goods, qint64 stock, double qty, double rate) {
    t.SetCell("goodsid", r, goods);
    t.SetCell("IntoStock_id", r, stock);
    t.SetCell("qty", r, qty);
    t.SetCell("rate", r, rate);
  };
  line(0, 7, 0, 3, 0);   // header warehouse 2
  line(1, 7, 2, 2, 5);   // the same goods and warehouse: 10 base units
  line(2, 7, 3, 1, 0);   // another warehouse
  line(3, 8, 0, 1, 0);
  t.SetCell("sp_sptype", 3, 1);  // type 1 goods are not checked
  const std::vector<StockLine> s = SumStockLines(t, 2);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].row, 1);
  EXPECT_EQ(s[0].stockId, 2);
  EXPECT_EQ(s[0].qty, 13);
  EXPECT_EQ(s[1].stockId, 3);
  EXPECT_EQ(StockUpperLimitQuery(s),
            "  SELECT min(k.row) as row,k.goodsid AS sp_id,k.stockid AS ck_id,k.warnUp AS Qty_  ,"
            "dbo.fnGetStockQty(k.goodsid,k.stockid,0) - k.warnUp + sum(k.Qty) AS Qty  FROM ("
            "  SELECT a.goodsid,a.stockid,a.warnUp ,1 row ,13 as Qty FROM baseGoodsWarn AS a WHERE a.stockid = 2 and "
            "a.goodsid = 7 union all  SELECT a.goodsid,a.stockid,a.warnUp ,3 row ,1 as Qty FROM baseGoodsWarn AS a "
            "WHERE a.stockid = 3 and a.goodsid = 7 \t) AS k GROUP BY k.goodsid,k.stockid,k.warnUp having "
            "dbo.fnGetStockQty(k.goodsid,k.stockid,0) - k.warnUp + sum(k.Qty) > 0 order by k.row ");
  EXPECT_TRUE(StockUpperLimitQuery({}).isEmpty());
}

TEST(PrePost, PriceDeviationOfTwentyPercentOrMoreIsListed) {
  MemoryLineTable t(kFields, 3);
  const double prices[] = {7.5, 8, 8.5};
  for (int r = 0; r < 3; ++r) {
    t.SetCell("goodsid", r, 20 + r);
    t.SetCell("unitid", r, 100 + r);
    t.SetCell("discountprice", r, prices[r]);
  }
  EXPECT_TRUE(PriceDeviationQuery(t).contains(" where k.id = 102"));
  DataSet latest;
  latest.addFieldDef("id", FieldType::Integer);
  latest.addFieldDef("latestBuyPrice", FieldType::Float);
  latest.createDataSet();
  for (int r = 0; r < 3; ++r) latest.appendRecord({100 + r, 10.0});
  EXPECT_EQ(PriceDeviationList(t, latest),
            "\r\n select 1 as row,20 as sp_id,7.5 as Price1,10 as Price2 union all\r\n select 2 as row,21 as "
            "sp_id,8 as Price1,10 as Price2");
}

TEST(PrePost, PayableLimitQuestionAndDecline) {
  EXPECT_TRUE(PayableLimitText("供应商", "甲", 0, 500, 100, true).isEmpty());    // no limit
  EXPECT_TRUE(PayableLimitText("供应商", "甲", 1000, 500, 100, true).isEmpty()); // within it
  const QString text = PayableLimitText("供应商", "甲", 550, 500, 100, true);
  EXPECT_TRUE(text.startsWith("供应商[ 甲 ]应付款超出限制，是否继续？\r\n      应付限额：550 "));
  EXPECT_TRUE(text.contains("\r\n      应付超额：50"));
  EXPECT_EQ(PayableLimitText("职员", "乙", 550, 500, 100, false), "职员[ 乙 ]应付款超出限制，是否继续？");

  MemoryLineTable t(kFields, 1);
  t.SetCell("goodsid", 0, 1);
  t.SetCell("qty", 0, 1);
  t.SetCell("taxTotalSum", 0, 100);
  PrePostInput in;
  in.option2041 = true;
  in.partnerId = 5;
  in.partnerName = "甲";
  QStringList sql;
  PrePostServices s;
  s.query = [&](const QString& q, DataSet& ds) {
    sql << q;
    ds.clear();
    ds.addFieldDef("yftotal", FieldType::Float);
    ds.addFieldDef("yf_xyd", FieldType::Float);
    ds.createDataSet();
    ds.appendRecord({500.0, 550.0});
  };
  int answer = 2;
  s.ask = [&](auto&&...) { return answer; };
  s.confirmWarning = [](int, const QString&) { return true; };
  EXPECT_FALSE(CheckBeforePost(in, t, s));
  EXPECT_EQ(sql.value(0), "select a.* from basewldw as a where a.id = 5");
  answer = 1;
  EXPECT_TRUE(CheckBeforePost(in, t, s));
  in.paymentAmount = 100;  // nothing owed: no question, no query
  sql.clear();
  answer = 2;
  EXPECT_TRUE(CheckBeforePost(in, t, s));
  EXPECT_TRUE(sql.isEmpty());
}

// ---- save request

TEST(SaveRequest, HeaderReplacesAndAppendsInOrder) {
  SaveHeaderInput in;
  in.editors.setValue("date", "2026-03-05");
  in.editors.setValue("code", "JH-1");
  in.editors.setValue("comment", "x");
  in.editors.setValue("wldw_id", "5");
  in.note = "  附加  ";
  in.title = "进货单";
  in.billType = 5;
  in.oldBillId = 12;
  in.total = 10.005;
  in.requestKey = "k-1";
  const ParamList p = BuildSaveHeader(in);
  EXPECT_EQ(p.text().split("\r\n", Qt::SkipEmptyParts).join("|"),
            "date=2026-03-05|code=JH-1|comment=附加|wldw_id=5|dj_Caption=进货单|djType=5|OldBillid=12|total=10.01|"
            "RequestKey=k-1");
}

TEST(SaveRequest, AccountRowsInOrder) {
  AccountSource pay{7, 100.126, true, {}};
  AccountSource freight{0, 30, false, {{3, 10}, {4, 0}, {5, 20}}};
  DataSet rows;
  BuildAccountRows(rows, pay, &freight, MoneySide::Pays);
  ASSERT_EQ(rows.recordCount(), 3);
  QStringList got;
  for (rows.first(); !rows.eof(); rows.next())
    got << QStringList{rows.field(0).asString(), rows.field(1).asString(), rows.field(2).asString(),
                       rows.field(3).asString()}
               .join(",");
  EXPECT_EQ(got.join("|"), "7,1,0,100.13|3,2,0,10|5,2,0,20");
  EXPECT_EQ(rows.fieldNames().join(","), "km_id,type,dbtotal,Lendtotal");
  // a form that receives money puts it into dbtotal; a disabled single
  // account falls back to the (here empty) panel
  BuildAccountRows(rows, AccountSource{7, 5, true, {}}, nullptr, MoneySide::Receives);
  rows.first();
  EXPECT_EQ(rows.field(2).asString(), "5");
  EXPECT_EQ(rows.field(3).asString(), "0");
  BuildAccountRows(rows, AccountSource{7, 5, false, {}}, nullptr, MoneySide::Pays);
  EXPECT_EQ(rows.recordCount(), 0);
  // a single account kept only with an amount: without one the panel's rows go
  struct Case {
    double amount;
    const char* rows;
  } cases[] = {{5, "7=5"}, {0, "3=2"}, {0.00004, "3=2"}};
  for (const Case& c : cases) {
    BuildAccountRows(rows, AccountSource{7, c.amount, true, {{3, 2}}, true}, nullptr, MoneySide::Receives);
    QStringList got;
    for (rows.first(); !rows.eof(); rows.next()) got << rows.field(0).asString() + "=" + rows.field(2).asString();
    EXPECT_EQ(got.join("|"), c.rows) << c.amount;
  }
  // a settlement's expense account goes only with expenses of either sign
  // (without any, only the panel's positive rows, here none)
  const Case expenses[] = {{1.5, "9=1.5"}, {-2, "9=-2"}, {0, ""}};
  for (const Case& c : expenses) {
    AccountSource fee{9, c.amount, true, {{4, 0}}};
    fee.onlyNonZero = true;
    BuildAccountRows(rows, AccountSource{}, &fee, MoneySide::Pays);
    QStringList got;
    for (rows.first(); !rows.eof(); rows.next()) got << rows.field(0).asString() + "=" + rows.field(3).asString();
    EXPECT_EQ(got.join("|"), c.rows) << c.amount;
  }
}

TEST(SaveRequest, LinesPacketSkipsBlankRowsAndHiddenWarehousesAreReset) {
  MemoryLineTable t({"goodsid", "orderid", "code", "fullname", "IntoStock_id", "IntoStockCode", "IntoStockname"}, 3);
  t.SetCell("goodsid", 1, 4);
  t.SetCell("IntoStock_id", 1, 9);
  t.SetVisible("IntoStockCode", false);
  t.SetVisible("IntoStockname", false);
  ResetHiddenLineWarehouses(t);
  DataSet ds;
  ds.loadFromPacket(LinesPacket(t, t.Fields()));
  ASSERT_EQ(ds.recordCount(), 1);
  EXPECT_EQ(ds.fieldByName("goodsid").asString(), "4");
  EXPECT_EQ(ds.fieldByName("IntoStock_id").asString(), "0");
}

// ---- approval

TEST(Approval, PostingNeedsEveryLevelAndTheListTestIncludesTheCommas) {
  EXPECT_TRUE(PostApprovalRefusal(1, {0, 0, 0, 0}).isEmpty());
  EXPECT_EQ(PostApprovalRefusal(3, {5, 0, 0, 0}), "这张单据采用分级审核，现在还没有审核完，不能过账！");
  EXPECT_TRUE(PostApprovalRefusal(3, {5, 6, 0, 0}).isEmpty());

  EXPECT_TRUE(DecideAuditStep(0, "", ",3,12,", "12").approve);
  try {
    DecideAuditStep(0, "", ",12,", "2");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "您没有这种单据这一级的审核权限！");
  }
  EXPECT_FALSE(DecideAuditStep(12, "张三", ",12,", "12").approve);  // revoking one's own
  try {
    DecideAuditStep(12, "张三", ",12,3,", "3");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "本级已经被[张三]审核，您不能反审核！");
  }
}

}  // namespace
