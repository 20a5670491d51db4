// The consignment report procedure against a small fixture whose figures
// were computed by hand: goods received on consignment from two suppliers
// with a return, a settlement and a price adjustment, and goods placed with
// two customers with a return, a settlement and a price adjustment.
#include <gtest/gtest.h>

#include "../procs/ProcsFixture.h"

namespace tovrin::server::test {

namespace {

// Class 1 饮料 (矿泉水 11, 可乐 12); partners 10 甲, 20 乙. Lines as posting
// leaves them (quantity, amount, cost; a return or settlement names the line
// it draws on):
//   received:  D1 11-20 45 甲 矿泉水 10 = 30, 可乐 5 = 20;  D2 12-02 45 乙 矿泉水 4 = 14
//              D3 12-05 48 甲 矿泉水 2 = 6 (of D1);  D4 12-10 46 甲 矿泉水 5 = 16 (of D1)
//              D5 12-12 50 甲 可乐 5, +2.5
//   placed:    D6 11-25 43 乙 可乐 8 = 48 cost 32;  D7 12-03 47 乙 可乐 1 = 6 (of D6)
//              D8 12-08 44 乙 可乐 3 = 19.5 (of D6);  D9 12-15 49 乙 可乐 4, +2
//              D10 12-20 43 甲 矿泉水 6 = 30 cost 18
// The value of a return or settlement is its quantity at its source line's
// unit value (received 矿泉水 3, placed 可乐 4).
class ConsignmentReportsTest : public ProcsTest {
 protected:
  void SetUp() override {
    ProcsTest::SetUp();
    ExecSql(QStringLiteral(
        "INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, sonnum, leveal) VALUES"
        " (1, '01', '饮料', '饮料', 0, '0,', 2, 1), (11, '0101', '矿泉水', '矿泉水', 1, '0,1,', 0, 2),"
        " (12, '0102', '可乐', '可乐', 1, '0,1,', 0, 2);"
        "INSERT OR REPLACE INTO baseWLDW(id, code, fullname, name, par_id, par_jl, sonnum, leveal) VALUES"
        " (10, 'A', '甲', '甲', 0, '0,', 0, 1), (20, 'B', '乙', '乙', 0, '0,', 0, 1);"));
    doc(1, 45, "2026-11-20", 10, {{11, 10, 30, 0, 0}, {12, 5, 20, 0, 0}});
    doc(2, 45, "2026-12-02", 20, {{11, 4, 14, 0, 0}});
    doc(3, 48, "2026-12-05", 10, {{11, 2, 6, 0, 11}});
    doc(4, 46, "2026-12-10", 10, {{11, 5, 16, 0, 11}});
    doc(5, 50, "2026-12-12", 10, {{12, 5, 2.5, 0, 0}});
    doc(6, 43, "2026-11-25", 20, {{12, 8, 48, 32, 0}});
    doc(7, 47, "2026-12-03", 20, {{12, 1, 6, 0, 61}});
    doc(8, 44, "2026-12-08", 20, {{12, 3, 19.5, 0, 61}});
    doc(9, 49, "2026-12-15", 20, {{12, 4, 2, 0, 0}});
    doc(10, 43, "2026-12-20", 10, {{11, 6, 30, 18, 0}});
  }

  struct L {
    qint64 goods;
    double qty, amount, cost;
    qint64 source;
  };
  void doc(qint64 id, int type, const char* date, qint64 partner, const std::vector<L>& lines) {
    QString sql = QStringLiteral("INSERT INTO djindex(id, djType, code, date, wldw_id, dj_state, isred, isredword) "
                                 "VALUES(%1, %2, 'D%1', '%3', %4, 2, 0, 0);")
                      .arg(id)
                      .arg(type)
                      .arg(QLatin1String(date))
                      .arg(partner);
    int row = 0;
    for (const L& l : lines) {
      ++row;
      sql += QStringLiteral("INSERT INTO djList(orderid, id, rowno, goodsid, qty, BaseQty, Total, discounttotal, costtotal, "
                            "s_orderid, dj_state) VALUES(%1, %2, %3, %4, %5, %5, %6, %6, %7, %8, 2);")
                 .arg(id * 10 + row)
                 .arg(id)
                 .arg(row)
                 .arg(l.goods)
                 .arg(l.qty)
                 .arg(l.amount)
                 .arg(l.cost)
                 .arg(l.source);
    }
    ExecSql(sql);
  }

  std::string Rows(const char* queryType, const QString& extra, const QStringList& fields) {
    return ProcRows(QStringLiteral("P_JXC_Get_DX"),
                    ScopedRequest(QStringLiteral("QueryType=%1\r\n").arg(QLatin1String(queryType)) + extra), fields);
  }
};

const QString kDecember = QStringLiteral("BeginDate=2026-12-01\r\nEndDate=2026-12-31");

}  // namespace

// What is held: per class and goods, per partner, per goods and partner;
// the partner field narrows, the combo keeps rows by quantity or amount.
TEST_F(ConsignmentReportsTest, CustodyStockPerGoodsAndPartner) {
  const QStringList stock{"id", "qty", "Total", "costTotal"};
  const ProcCase cases[] = {
      // received: 矿泉水 10+4-2-5 = 7, 30+14-6-16 = 22, value 44-6-15 = 23; 可乐 5, 20+2.5 both
      {"class", "STKCCX", "GoodsStr=;sptype=0;czy_id=1;par_id=0\r\nfilter=;qty=0", stock, "1 12 44.5 45.5"},
      {"goods", "STKCCX", "GoodsStr=;sptype=0;czy_id=1;par_id=1\r\nfilter=;qty=0", stock, "11 7 22 23 | 12 5 22.5 22.5"},
      {"of 甲", "STKCCX", "GoodsStr=;sptype=0;czy_id=1;par_id=1\r\nwldwStr=;czy_id=1;id=10;issub=1\r\nfilter=;qty=0", stock,
       "11 3 8 9 | 12 5 22.5 22.5"},
      {"quantity 0 only", "STKCCX", "GoodsStr=;sptype=0;czy_id=1;par_id=1\r\nfilter=;qty=2", stock, ""},
      // placed: 可乐 8-1-3 = 4, 48-6-19.5+2 = 24.5, value 32-4-12 = 16 (the adjustment moves no value)
      {"placed", "WTKCCX", "GoodsStr=;sptype=0;czy_id=1;par_id=1\r\nfilter=;qty=1", stock, "11 6 30 18 | 12 4 24.5 16"},
      {"suppliers", "STGYSCX", "wldwStr=;czy_id=1;par_id=0\r\nfilter=;total=0", {"id", "Total", "costTotal"},
       "10 30.5 31.5 | 20 14 14"},
      {"customers", "WTKHCX", "wldwStr=;czy_id=1;par_id=0\r\nfilter=;total=1", {"id", "Total", "costTotal"}, "10 30 18 | 20 24.5 16"},
      {"no amount 0", "WTKHCX", "wldwStr=;czy_id=1;par_id=0\r\nfilter=;total=2", {"id", "Total"}, ""},
      // December's movement and the stock at its end, per goods and partner
      {"goods and suppliers", "STGYSSPCX", kDecember, {"sp_id", "dw_id", "Qty", "Total", "qmQty", "qmTotal"},
       "11 10 -7 -22 3 8 | 11 20 4 14 4 14 | 12 10 0 2.5 5 22.5"},
      {"goods and customers", "WTKHSPCX", kDecember + "\r\nwldwStr=;czy_id=1;id=20;issub=1;Other=1",
       {"sp_id", "dw_id", "Qty", "Total", "qmQty", "qmTotal"}, "12 20 -4 -23.5 4 24.5"},
  };
  for (const ProcCase& c : cases)
    EXPECT_EQ(Rows(c.proc, c.params, c.fields), c.expected) << c.name;
}

// A period: the balance before it, receipts, returns and settlements in it.
TEST_F(ConsignmentReportsTest, PeriodMovementsWithTheBalanceBefore) {
  const QString goods = QStringLiteral("\r\nGoodsStr=;sptype=0;czy_id=1;par_id=1");
  EXPECT_EQ(Rows("STJSCX", kDecember + goods, {"id", "qcQty", "qcTotal", "shQty", "shTotal", "thQty", "thTotal", "jsQty", "jsTotal"}),
            "11 10 30 4 14 2 6 5 16 | 12 5 20 0 0 0 0 0 0");
  EXPECT_EQ(Rows("WTJSCX", kDecember + goods + "\r\nfilter=;Date=2027-01-01",
                 {"id", "qcQty", "qcTotal", "qccostTotal", "shQty", "shTotal", "shcostTotal", "thQty", "thTotal",
                  "thcostTotal", "jsQty", "jsTotal", "jscostTotal", "QmCostTotal"}),
            "11 0 0 0 6 30 18 0 0 0 0 0 0 18 | 12 8 48 32 0 0 0 1 6 4 3 19.5 12 16");
  // a period before everything: nothing before it, all of it within
  EXPECT_EQ(Rows("STJSCX", "BeginDate=2026-01-01\r\nEndDate=2026-11-30" + goods, {"id", "qcQty", "shQty", "shTotal"}),
            "11 0 10 30 | 12 0 5 20");
}

// The lines behind a row, and the balances before the ledger's dates that
// the ledger starts from: they and the lines give the page's stock.
TEST_F(ConsignmentReportsTest, LedgerLinesAndOpeningBalances) {
  const QString ledger = kDecember + "\r\nfilter=;isred=0";
  EXPECT_EQ(Rows("STSHCKMXZB", ledger + "\r\nGoodsStr=;czy_id=1;isSub=1;id=11\r\ndjStr=(45,48,46,50)",
                 {"code", "dj_Caption", "Qty", "total"}),
            "D2 受托收货单 4 14 | D3 受托退货单 -2 -6 | D4 受托结算单 -5 -16");
  // the supplier 甲 over every goods: the return, the settlement, the adjustment
  EXPECT_EQ(Rows("STSHCKMXZB", ledger + "\r\nwldwStr=;czy_id=1;issub=1;id=10\r\ndjStr=(45,48,46,50)", {"code", "total"}),
            "D3 -6 | D4 -16 | D5 2.5");
  EXPECT_EQ(Rows("WTFHKCMX", ledger + "\r\nGoodsStr=;czy_id=1;isSub=1;id=12\r\nwldwStr=;czy_id=1;isSub=1;id=20\r\ndjStr=(43,44,47,49)",
                 {"code", "Qty", "total", "costTotal"}),
            "D7 -1 -6 -4 | D8 -3 -19.5 -12 | D9 0 2 0");
  struct Opening {
    const char* sql;
    double value;
  };
  const Opening openings[] = {
      {"SELECT dbo.fnGetInitStockGoods('stqty','2026-12-01',11,0) as qty", 10},
      {"SELECT dbo.fnGetInitStockGoods('sttotal','2026-12-01',11,0) as total", 30},
      {"SELECT dbo.fnGetInitStockGoods('sttotal','2026-12-01',0,10) as total", 50},
      {"SELECT dbo.fnGetInitStockGoods('wtqty','2026-12-01',12,20) as qty", 8},
      {"SELECT dbo.fnGetInitStockGoods('wttotal','2026-12-01',12,20) as total", 48},
      {"SELECT dbo.fnGetInitStockGoods('wtCosttotal','2026-12-01',12,20) as Costtotal", 32},
      // opening 10/30 and December's lines give the stock of the page: 7 and 22
      {"SELECT dbo.fnGetInitStockGoods('stqty','2027-01-01',11,0) as qty", 7},
      {"SELECT dbo.fnGetInitStockGoods('wtCosttotal','2027-01-01',12,0) as Costtotal", 16},
  };
  for (const Opening& o : openings) EXPECT_DOUBLE_EQ(Number(QString::fromUtf8(o.sql)), o.value) << o.sql;
}

// One row per delivery line with what came back and what was settled before
// the filter's date.
TEST_F(ConsignmentReportsTest, DeliveryLinesWithTheirReturnsAndSettlements) {
  const QStringList fields{"fhdCode", "orderid", "fhQty", "fhTotal", "fhCostTotal", "thQty", "thTotal", "ysQty", "ysTotal"};
  const QString request = "BeginDate=2026-11-01\r\nEndDate=2026-12-31\r\ndjStr= (43,0) ";
  EXPECT_EQ(Rows("WTSPMX", request + "\r\nfilter=;Date=2027-01-01", fields),
            "D6 61 8 48 32 1 6 3 19.5 | D10 101 6 30 18 0 0 0 0");
  EXPECT_EQ(Rows("WTSPMX", request + "\r\nfilter=;Date=2026-12-05", fields),
            "D6 61 8 48 32 1 6 0 0 | D10 101 6 30 18 0 0 0 0");
  Reply r;
  Proc(*admin_, QStringLiteral("P_JXC_Get_DX"), QStringLiteral("QueryType=NOSUCH"), &r);
  EXPECT_FALSE(r.ok());
}

// A reversal of a consignment return or settlement puts back what it took
// from the partner (the average of what the partner holds), not the line's
// own cost or amount. Each case its own goods: held 10 @6 and 10 @9 (20 =
// 150, average 7.5); 4 taken at 11 take 30 (16 = 120); the reversal puts
// back 30 (20 = 150). The consignments received share the warehouse with 10
// bought @4, so a return leaves the warehouse at 190 / 30 a unit, not 7.5.
TEST_F(ProcsTest, ReversedConsignmentTakingsPutBackWhatTheyTook) {
  struct Case {
    const char* kind;
    int in, take;
    qint64 goods;
  } const cases[] = {{"受托", 45, 48, 102}, {"受托", 45, 46, 103}, {"委托", 43, 47, 104}, {"委托", 43, 44, 105}};
  for (const Case& c : cases) {
    ExecSql(QStringLiteral("INSERT INTO basegoods(id, code, fullname, name, unit) VALUES(%1, 'SP%1', '寄售%1', '寄售%1', '个');"
                           "INSERT INTO baseGoodsUnit(id, Goodsid, unit, rate, fzdwid) VALUES(%1, %1, '个', 1, 0)")
                .arg(c.goods));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.take);
    const bool received = c.in == 45;
    const qint64 partner = received ? 10 : 11, g = c.goods;
    auto post = [&](int type, double qty, double price) {
      const Reply r = Save(*admin_, true, Header(type, type == 5 ? 10 : partner, 1), Lines({{g, g, qty, price}}));
      EXPECT_TRUE(r.ok()) << type << " " << r.error.toStdString();
      return r.result;
    };
    if (received) {
      post(5, 10, 4);
      post(c.in, 10, 6);
      post(c.in, 10, 9);
    } else {
      // placed at the warehouse cost: 10 @6, then 10 @9
      post(5, 10, 6);
      post(c.in, 10, 8);
      post(5, 10, 9);
      post(c.in, 10, 8);
    }
    auto held = [&](const char* column) {
      return Number(QStringLiteral("SELECT %1 FROM baseOtherStock WHERE itype = '%2' AND wldw_id = %3 AND goodsid = %4")
                        .arg(QLatin1String(column), QString::fromUtf8(c.kind))
                        .arg(partner)
                        .arg(g));
    };
    EXPECT_DOUBLE_EQ(held("qty"), 20);
    EXPECT_DOUBLE_EQ(held("total"), 150);
    const int taken = post(c.take, 4, 11);
    EXPECT_DOUBLE_EQ(held("qty"), 16);
    EXPECT_DOUBLE_EQ(held("total"), 120);
    const Reply red = AppServerApi(*admin_).execProc(QStringLiteral("P_JXC_DJ_CopyRed"),
                                                     QStringLiteral("billid=%1\r\nisRed=-1").arg(taken));
    ASSERT_TRUE(red.ok()) << red.error.toStdString();
    EXPECT_DOUBLE_EQ(held("qty"), 20);
    EXPECT_DOUBLE_EQ(held("total"), 150);
  }
}

}  // namespace tovrin::server::test
