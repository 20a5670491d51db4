// The reports over goods borrowed, lent and at an outside processor,
// against documents stored as posting leaves them, figures by hand.
#include <gtest/gtest.h>

#include "../procs/ProcsFixture.h"
#include "support/LoanBooks.h"

namespace tovrin::server::test {

namespace {

// The books of support/LoanBooks.h.
class LoanReportsTest : public ProcsTest {
 protected:
  void SetUp() override {
    ProcsTest::SetUp();
    ExecSql(QString::fromUtf8(tovrin::test::kLoanBooks));
  }

  static ParamList Request(const QString& queryType, const QString& goods, const QString& partner,
                           const QString& types = {}) {
    ParamList p;
    p.setValue("QueryType", queryType);
    p.setValue("filter", ";qty=0;isred=0");
    p.setValue("goodsStr", ";sptype=0;czy_id=1" + goods);
    p.setValue("wldwStr", ";czy_id=1;id=" + partner + ";issub=1");
    for (const char* k : {"zyStr", "ckStr", "bmStr", "kmStr"}) p.setValue(k, ";czy_id=1");
    if (!types.isEmpty()) p.setValue("djStr", types);
    p.setValue("BeginDate", "2026-01-01");
    p.setValue("EndDate", "2026-01-31");
    return p;
  }
  std::string rows(const char* proc, const ParamList& p, const QStringList& fields) {
    return ProcRows(QLatin1String(proc), p.text(), fields);
  }
};

}  // namespace

TEST_F(LoanReportsTest, WhatPartnersHoldPerClassAndGoods) {
  struct Case {
    const char* proc;
    const char* queryType;
    const char* goods;
    const char* partner;
    const char* expected;
  } cases[] = {
      {"PX_Get_JJSPCX", "JJSPCX", ";par_id=0", "", "1 1 6 6"},
      {"PX_Get_JJSPCX", "JJSPCX", ";par_id=1", "0", "11 1 6 6"},
      {"PX_Get_JJSPCX", "JJSPCX", ";par_id=0", "21", ""},  // 借方乙 lent us nothing
      {"PX_Get_JCSPCX", "", ";isList=1", "21", "12 20 10 0.5"},
      {"P_JXC_Get_WWJG", "WWKCCX", ";par_id=0", "22", "1 3 15 5"},
      {"P_JXC_Get_WWJG", "WWKCCX", ";allfilter=布", "", "11 3 15 5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rows(c.proc, Request(QString::fromUtf8(c.queryType), QString::fromUtf8(c.goods), QString::fromUtf8(c.partner)),
                   {"id", "qty", "Total", "Price"}),
              c.expected)
        << c.proc << " " << c.goods << " " << c.partner;
}

TEST_F(LoanReportsTest, LoanDocumentStatisticsPerType) {
  struct Case {
    const char* proc;
    const char* types;
    const char* expected;
  } cases[] = {
      {"PX_Get_JJDTJ", " (35,0) ", "11 10 60 6"},
      {"PX_Get_JJHCDTJ", " (36,0) ", "11 4 24 6"},
      {"PX_Get_JZJHDTJ", " (37,0) ", "11 5 35 7"},  // after discount, before tax
      {"PX_Get_JCDTJ", " (38,0) ", "12 20 10 0.5"},
      {"PX_Get_JCHHDTJ", " (39,0) ", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rows(c.proc, Request({}, ";isList=1", "0", QString::fromLatin1(c.types)), {"id", "Qty", "total", "price"}),
              c.expected)
        << c.proc;
}

TEST_F(LoanReportsTest, BorrowLedgerAddsTheLoanAndTakesBackReturnAndConversion) {
  ParamList p = Request({}, {}, "20", "(35,36,37)");
  p.setValue("GoodsStr", ";czy_id=1;isSub=1;id=11");
  EXPECT_EQ(rows("PX_Get_SPJJMX", p, {"code", "dj_Caption", "Qty", "Qty_", "dw_dwqm"}),
            "D1 借进单 10 0 借方甲 | D2 借进还出单 0 -4 借方甲 | D3 借转进货单 0 -5 借方甲");
  // a statistics page's ledger keeps its one type
  p.setValue("djStr", " (36,0) ");
  EXPECT_EQ(rows("PX_Get_SPJJMX", p, {"code"}), "D2");
}

TEST_F(LoanReportsTest, ProcessorLedgerRunsOnFromTheOpeningToWhatIsHeld) {
  ParamList p = Request("WWKCMX", {}, "22", "(53,54,55)");
  p.setValue("GoodsStr", ";czy_id=1;isSub=1;id=11");
  EXPECT_EQ(rows("P_JXC_Get_WWJG", p, {"code", "rkqty", "ckqty", "costtotal", "costprice"}), "D5 8 0 40 5 | D6 0 6 -30 5");
  p.setValue("wldwStr", ";czy_id=1;id=20;issub=1");  // another partner holds none of it
  EXPECT_EQ(rows("P_JXC_Get_WWJG", p, {"code"}), "");
  auto opening = [this](const char* day) {
    return Query(QStringLiteral("SELECT dbo.fnGetInitStockGoods('wwqty','%1',11,22) as qty, "
                                "dbo.fnGetInitStockGoods('wwtotal','%1',11,22) as total")
                     .arg(QLatin1String(day)));
  };
  // before the range: the opening; within it: the issue counted; after it: what is held (3 = 15)
  for (const auto& [day, qty, total] : {std::tuple{"2026-01-01", 1.0, 5.0}, std::tuple{"2026-01-15", 9.0, 45.0},
                                        std::tuple{"2026-02-01", 3.0, 15.0}}) {
    const Rows r = opening(day);
    EXPECT_DOUBLE_EQ(r->fieldByName("qty").asFloat(), qty) << day;
    EXPECT_DOUBLE_EQ(r->fieldByName("total").asFloat(), total) << day;
  }
  // another processor holds nothing of it
  EXPECT_DOUBLE_EQ(Number("SELECT dbo.fnGetInitStockGoods('wwqty','2026-02-01',11,20) as qty"), 0.0);
}

TEST_F(LoanReportsTest, ProcessingIssuesAndFinishedGoods) {
  EXPECT_EQ(rows("P_JXC_Get_WWJG", Request("WWLLCX", ";par_id=0", "0", " (53,54,0) "), {"id", "qty", "Total", "Price"}),
            "1 8 40 5");
  ParamList issue = Request("WWLLMXZB", {}, "22", "(53,54)");
  issue.setValue("GoodsStr", ";czy_id=1;isSub=1;id=11");
  EXPECT_EQ(rows("P_JXC_Get_WWJG", issue, {"code", "Qty", "Qty_", "total"}), "D5 8 0 40");
  ParamList finished = Request("WWWGCX", ";id=0;issub=1;Other=1", "0", " (55,0) ");
  EXPECT_EQ(rows("P_JXC_Get_WWJG", finished, {"code", "sp_spqm", "dw_dwqm", "qty", "Total", "yfTotal", "costTotal", "costPrice"}),
            "D6 衬衫 加工厂 3 30 9 39 13");
  finished.setValue("EndDate", "2026-01-19");
  EXPECT_EQ(rows("P_JXC_Get_WWJG", finished, {"code"}), "");
  Reply r;
  Proc(*admin_, "P_JXC_Get_WWJG", Request("WWXX", {}, "0").text(), &r);
  EXPECT_FALSE(r.ok());
}

// The materials at a processor count at what they cost, not at the price
// an issue or a return was typed at: 10 bought at 8; 4 issued typed at 5
// (cost 4 x 8 = 32); 1 returned typed at 9 (custody gives back 8). Issued
// less returned: 3 worth 24, 8 each, which is what the processor holds.
TEST_F(LoanReportsTest, MaterialsIssuedCountAtTheirCost) {
  ASSERT_TRUE(Save(*admin_, true, Header(5, 10, 1), Lines({{100, 1000, 10, 8}})).ok());
  const Reply issued = Save(*admin_, true, Header(53, 11, 1), Lines({{100, 1000, 4, 5}}));
  ASSERT_TRUE(issued.ok()) << issued.error.toStdString();
  const Reply back = Save(*admin_, true, Header(54, 11, 1), Lines({{100, 1000, 1, 9}}));
  ASSERT_TRUE(back.ok()) << back.error.toStdString();
  EXPECT_EQ(rows("P_JXC_Get_WWJG", Request("WWLLCX", ";isList=1", "11", " (53,54,0) "), {"id", "qty", "Total", "Price"}),
            "100 3 24 8");
  ParamList ledger = Request("WWLLMXZB", {}, "11", "(53,54)");
  ledger.setValue("GoodsStr", ";czy_id=1;isSub=1;id=100");
  EXPECT_EQ(rows("P_JXC_Get_WWJG", ledger, {"total", "price"}), "32 8 | -8 8");
  EXPECT_EQ(rows("P_JXC_Get_WWJG", Request("WWKCCX", ";isList=1", "11"), {"id", "qty", "Total"}), "100 3 24");
}

}  // namespace tovrin::server::test

namespace tovrin::server::test {

// Posting keeps what a processor holds in the stock ledger too, at the value
// custody took; the red reversal takes it back, so the opening the ledger
// reads is what the processor holds.
TEST_F(ProcsTest, ProcessorMovesAreKeptInTheStockLedger) {
  ASSERT_TRUE(Save(*admin_, true, Header(5, 10, 1), Lines({{100, 1000, 10, 4}})).ok());
  const Reply issued = Save(*admin_, true, Header(53, 11, 1), Lines({{100, 1000, 4, 4}}));
  ASSERT_TRUE(issued.ok()) << issued.error.toStdString();
  const Reply back = Save(*admin_, true, Header(54, 11, 1), Lines({{100, 1000, 1, 9}}));  // typed at 9: custody takes 4
  ASSERT_TRUE(back.ok()) << back.error.toStdString();
  auto held = [this](const char* key) {
    return Number(QStringLiteral("SELECT dbo.fnGetInitStockGoods('%1','2099-01-01',100,11) as x").arg(QLatin1String(key)));
  };
  EXPECT_DOUBLE_EQ(held("wwqty"), 3);
  EXPECT_DOUBLE_EQ(held("wwtotal"), 12);
  EXPECT_DOUBLE_EQ(Number("SELECT total FROM baseOtherStock WHERE itype = '委外' AND wldw_id = 11 AND goodsid = 100"), 12);
  // real stock is not touched by these moves: 10 - 4 + 1
  EXPECT_DOUBLE_EQ(Number("SELECT sum(qty) FROM baseGoodsFlow WHERE kind = '' AND goodsid = 100"), 7);
  const Reply red = AppServerApi(*admin_).execProc(QStringLiteral("P_JXC_DJ_CopyRed"),
                                                   QStringLiteral("billid=%1\r\nisRed=-1").arg(back.result));
  ASSERT_TRUE(red.ok()) << red.error.toStdString();
  // the return's 4 come back, not the 9 it was typed at
  EXPECT_DOUBLE_EQ(held("wwqty"), 4);
  EXPECT_DOUBLE_EQ(held("wwtotal"), 16);
  EXPECT_DOUBLE_EQ(Number("SELECT total FROM baseOtherStock WHERE itype = '委外' AND wldw_id = 11 AND goodsid = 100"), 16);
}

// A reversal of a loan's return puts back what the return took from the
// partner (borrowed at 6 or lent at the stock's cost), not what the goods
// moved at in stock: what the partner holds is as before the return.
TEST_F(ProcsTest, ReversedLoanReturnsPutBackWhatTheyTook) {
  ASSERT_TRUE(Save(*admin_, true, Header(5, 10, 1), Lines({{100, 1000, 10, 4}})).ok());
  struct Case {
    int out, back;
    const char* kind;
  } const cases[] = {{35, 36, "借进"}, {38, 39, "借出"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_TRUE(Save(*admin_, true, Header(c.out, 11, 1), Lines({{100, 1000, 4, 6}})).ok());
    const QString held = QStringLiteral("SELECT total FROM baseOtherStock WHERE itype = '%1' AND wldw_id = 11 AND goodsid = 100")
                             .arg(QString::fromUtf8(c.kind));
    const double before = Number(held);
    const Reply back = Save(*admin_, true, Header(c.back, 11, 1), Lines({{100, 1000, 1, 9}}));
    ASSERT_TRUE(back.ok()) << back.error.toStdString();
    EXPECT_NEAR(Number(held), before * 3 / 4, 1e-4);  // one of four taken at what they are held for
    ASSERT_TRUE(AppServerApi(*admin_).execProc(QStringLiteral("P_JXC_DJ_CopyRed"),
                                               QStringLiteral("billid=%1\r\nisRed=-1").arg(back.result)).ok());
    EXPECT_NEAR(Number(held), before, 1e-4);
  }
}

}  // namespace tovrin::server::test
