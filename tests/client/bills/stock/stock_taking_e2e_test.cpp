// Stock-taking from end to end against the stand-in: a counting sheet of a
// warehouse stored as the sheet stores it, posted into an overflow and a
// loss report; afterwards the warehouse holds what was counted.
#include "StockFixture.h"
#include "common/SqlText.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {
struct StockTaking : StockFixture {};
}  // namespace

TEST_F(StockTaking, SheetPostedIntoOverflowAndLossAndTheStockIsTheCount) {
  ScriptedDialogs dialogs;
  receiveInto(w3, 10, 6, false);  // 10 at 6
  receiveInto(w3, 4, 5, true);    // 4 at 5 of the second goods
  // counted: 7 of the first (3 short), 6 of the second (2 over)
  dmMain().ExecUpdate("INSERT INTO basePanDianIndex(orderid, name, beizhu, pandianDate, caogaocishu, cundangren_id, "
                      "xiugairen_id, ck_id, del, isselect) VALUES(0, " + QuotedStr("年末盘点") + ", '', '2024-05-01', 0, 1, 1, " +
                      SqlNum(w3) + ", 0, '')");
  const qint64 sheet = qint64(number("SELECT max(id) FROM basePanDianIndex"));
  auto add = [&](qint64 g, qint64 u, double book, double counted) {
    dmMain().ExecUpdate("INSERT INTO basePanDianList(id, goodsid, unitid, ph, outDate, yxqdate, kcqty, price, kcTotal, pdqty, "
                        "ykqty, pandianDate, goodspc) VALUES(" + SqlNum(sheet) + "," + SqlNum(g) + "," + SqlNum(u) +
                        ",'','','', " + SqlNum(book) + ",0,0," + SqlNum(counted) + "," + SqlNum(counted - book) + ",'', '0')");
  };
  add(plain, plainUnit, 10, 7);
  add(plain2, plain2Unit, 4, 6);
  ParamList p;
  p.setValue("billid", sheet);
  p.setValue("czy_id", "1");
  p.setValue("BSDCode", "PD-BS-1");
  p.setValue("BSDdj_type", "12");
  p.setValue("BSD_name", "报损单");
  p.setValue("BYDCode", "PD-BY-1");
  p.setValue("BYDdj_type", "13");
  p.setValue("BYD_name", "报溢单");
  p.setValue("dj_state", "2");
  EXPECT_EQ(dmMain().ExecProc("P_JXC_DJ_PanDianToDraft", p, true), 3);
  // 3 left at their cost 18, 2 came in at the cost price 5
  EXPECT_EQ(held(w3), Held(7, 42));
  EXPECT_EQ(held(w3, true), Held(6, 30));
  EXPECT_EQ(text("SELECT djType || ':' || dj_state FROM djindex WHERE code = 'PD-BS-1'"), "12:2");
  EXPECT_EQ(text("SELECT djType || ':' || dj_state FROM djindex WHERE code = 'PD-BY-1'"), "13:2");
  EXPECT_EQ(number("SELECT caogaocishu FROM basePanDianIndex WHERE id = " + SqlNum(sheet)), 1);
  // counted again as it now stands: nothing to post
  EXPECT_THROW(dmMain().ExecProc("P_JXC_DJ_PanDianToDraft", p, true), Error);
}
