// The server functions on the small fixture of SqlTestDb.
#include "SqlTestDb.h"

namespace tovrin::server::testing {
namespace {

class Functions : public ::testing::Test {
 protected:
  void SetUp() override { db.fixture(); }
  SqlTestDb db;
};

TEST_F(Functions, StockQuantityByGoodsWarehouseAndBatch) {
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetStockQty(1, 1, 0)"), 120);  // both batches
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetStockQty(1, 0, 0)"), 150);  // all warehouses
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetStockQty(1, 1, 7)"), 20);
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetStockQty(2, 1, 0)"), 0);
  // the stock lookup goes through the index
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db.db(),
                     "EXPLAIN QUERY PLAN SELECT sum(Qty) FROM baseGoodsStock WHERE goodsid = 1 AND (1 = 0 OR stockid = 1)",
                     -1, &st, nullptr);
  QString detail;
  while (sqlite3_step(st) == SQLITE_ROW) detail += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
  sqlite3_finalize(st);
  EXPECT_TRUE(detail.contains("ix_stock_goods")) << detail.toStdString();
}

TEST_F(Functions, VirtualStockCountsOpenOrders) {
  ASSERT_EQ(db.exec("INSERT INTO djindex(id, djType, dj_state, IntoStock_id) VALUES(10, 8, 2, 1), (11, 4, 2, 1), (12, 8, 2, 1),"
                    " (13, 8, 1, 1);"
                    "UPDATE djindex SET isOver = 1 WHERE id = 12;"
                    "INSERT INTO djList(id, goodsid, BaseQty, toBaseQty) VALUES(10, 1, 10, 4), (11, 1, 5, 0), (12, 1, 100, 0),"
                    " (13, 1, 100, 0), (10, 1, 3, 5);"),
            QString());
  // 120 in stock + 6 still to come - 5 promised; finished, draft and over-received lines add nothing
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetXNKCQty(1, 1)"), 121);
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetXNKCQty(1, 2)"), 30);
}

TEST_F(Functions, CostFromTheMovingAverage) {
  EXPECT_NEAR(db.number("SELECT fnGetCostPrice(1, 1, 0, 0)"), 250.0 / 120, 1e-9);
  EXPECT_NEAR(db.number("SELECT fnGetCostPrice(1, 1, 0, 2)"), 25, 1e-9);    // per 箱 of 12
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetCostPrice(2, 1, 0, 0)"), 3);      // no stock: the unit's cost price
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetCostPrice(3, 1, 0, 0)"), 0);
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetCostTotal(1, 1, 0, 120, 0)"), 250);  // the whole stock: exactly its amount
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetCostTotal(1, 1, 0, 12, 2)"), 25);
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetCostTotal(1, 1, 0, 1, 0)"), 2.0833);
  ASSERT_EQ(db.exec("INSERT INTO baseOtherStock(itype, wldw_id, goodsid, qty, total) VALUES('受托', 1, 1, 10, 50),"
                    " ('受托', 2, 1, 10, 70), ('委外', 1, 1, 5, 5)"),
            QString());
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetCostTotalOther('受托', 1, 1, 2)"), 10);
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetCostTotalOther('受托', 1, 0, 20)"), 120);
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetCostTotalOther('借出', 1, 1, 2)"), 0);
}

TEST_F(Functions, AuxiliaryQuantities) {
  EXPECT_EQ(db.value("SELECT fnGetBaseGoodsFZQty(1, 0, 27, 0)"), "1件3个");
  EXPECT_EQ(db.value("SELECT fnGetBaseGoodsFZQty(1, 0, -13, 0)"), "-1箱1个");
  EXPECT_EQ(db.value("SELECT fnGetBaseGoodsFZQty(1, 0, 0, 0)"), "0个");
  EXPECT_EQ(db.value("SELECT fnGetBaseGoodsFZQty(1, 2, 2.5, -1)"), "30.0");
  EXPECT_EQ(db.value("SELECT fnGetBaseGoodsFZQty(1, 0, 30, 1)"), "2.5箱");
  EXPECT_EQ(db.value("SELECT fnGetBaseGoodsFZQty(1, 0, 30, 2)"), "1.25件");
  EXPECT_EQ(db.value("SELECT fnGetBaseGoodsFZQty(2, 0, 5, 1)"), "");
  EXPECT_EQ(db.value("SELECT fnGetBaseGoodsFZQty(2, 0, 5, 0)"), "5个");
}

TEST_F(Functions, GoodsPriceByContractTrackingAndUnit) {
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetGoodsPrice(0, 5, 1, 1, 2, '2026-12-15')"), 24);   // latest purchase price
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetGoodsPrice(0, 1, 1, 1, 0, '2026-12-15')"), 2.8);  // base unit, sales price 1
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetGoodsPrice(0, 9, 1, 0, 2, '2026-12-15')"), 24);   // others: cost price
  ASSERT_EQ(db.exec("INSERT INTO baseGoodsPrice(wldw_id, goodsid, unitid, buyprice, discount) VALUES(1, 1, 2, 23, 0.9);"
                    "INSERT INTO basehetong(wldw_id, goodsid, unitid, buyPrice, BeginDate, EndDate)"
                    " VALUES(1, 1, 2, 22, '2026-12-01', '2026-12-31')"),
            QString());
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetGoodsPrice(0, 5, 1, 1, 2, '2026-12-15')"), 22);   // contract
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetGoodsPrice(0, 5, 1, 1, 2, '2027-01-05')"), 23);   // tracked
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetGoodsPrice(1, 5, 1, 1, 2, '2027-01-05')"), 0.9);  // discount
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetGoodsPrice(1, 5, 1, 2, 2, '2027-01-05')"), 1);
}

TEST_F(Functions, OpeningBalancesBeforeADate) {
  ASSERT_EQ(db.exec("INSERT INTO baseGoodsFlow(date, kind, goodsid, stockid, wldw_id, qty, total, fdwqty) VALUES"
                    " ('2026-11-01', '', 1, 1, 0, 10, 20, 1), ('2026-12-05', '', 1, 1, 0, 5, 10, 0),"
                    " ('2026-11-02', '', 1, 2, 0, 7, 7, 0), ('2026-11-03', 'st', 1, 0, 1, 4, 40, 0),"
                    " ('2026-11-04', 'wt', 2, 0, 1, 3, 30, 0);"
                    "INSERT INTO djArapFlow(date, wldw_id, zy_id, ystotal, yufutotal) VALUES('2026-11-01', 1, 0, 100, 0),"
                    " ('2026-12-02', 1, 0, 50, 0), ('2026-11-01', 0, 1, 8, 0);"),
            QString());
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetInitStockGoods('qty', '2026-12-01', 1, 1)"), 10);
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetInitStockGoods('total', '2026-12-01', 1, 0)"), 27);
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetInitStockGoods('fdwQty', '2026-12-01', 1, 1)"), 1);
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetInitStockGoods('sttotal', '2026-12-01', 0, 1)"), 40);
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetInitStockGoods('wtqty', '2026-12-01', 2, 1)"), 3);
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetInitStockGoods('wtqty', '2026-12-01', 2, 9)"), 0);
  EXPECT_TRUE(db.value("SELECT fnGetInitStockGoods('nosuch', '2026-12-01', 1, 1)").contains("nosuch"));
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetWldwTotal00('ystotal', '2026-12-01', 1)"), 100);
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetWldwTotal00('ystotal', '2033-01-01', 1)"), 150);
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetzyTotal00('ystotal', '2026-12-01', 1)"), 8);
  EXPECT_TRUE(db.value("SELECT fnGetWldwTotal00('x', '2026-12-01', 1)").startsWith("<error"));
}

TEST_F(Functions, AccountsAndSettings) {
  EXPECT_EQ(db.value("SELECT fnGetInterfaceKMID('现金')"), "2");
  EXPECT_EQ(db.value("SELECT fnGetInterfaceKMID('没有')"), "0");
  // account 1 and its sub-account 2: openings 150, one posted payment of 30 from account 2
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetKMTotal00(1, '2026-12-01', 0, 0, 0, 0)"), 120);
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetKMTotal00(1, '2026-11-01', 0, 0, 0, 0)"), 150);
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetKMTotal00(2, '2026-12-01', 0, 0, 0, 0)"), 20);
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetKMTotal00(1, '2026-12-01', 1, 0, 0, 0)"), 0);  // no rows of that partner
  ASSERT_EQ(db.exec("INSERT INTO baseYHZHPurview(id, czy_id, isbj) VALUES(2, 5, 0)"), QString());
  EXPECT_DOUBLE_EQ(db.number("SELECT fnGetKMTotal00(1, '2026-12-01', 0, 0, 0, 5)"), 100);  // account 2 barred
  EXPECT_EQ(db.value("SELECT fnGetSysData('JxcPeriodNow', 1)"), "3");
  EXPECT_EQ(db.value("SELECT fnFloatToPrice(1.23456789)"), "1.234568");  // the default six price decimals
  EXPECT_EQ(db.value("SELECT fnGetFirstDayOfMonth('2026-02-14') || ' ' || fnGetLastDayOfMonth('2026-02-14')"),
            "2026-02-01 2026-02-28");
}

TEST_F(Functions, DialectHelpers) {
  EXPECT_EQ(db.value("SELECT ts_dttext(ts_dtnum('2026-03-04 05:06:07'), 120)"), "2026-03-04 05:06:07");
  EXPECT_EQ(db.value("SELECT ts_dttext('2026-03-04', 112) || ' ' || ts_dttext('2026-03-04', 111)"), "20260304 2026/03/04");
  EXPECT_EQ(db.value("SELECT ts_dtnum('1900-01-11')"), "10.0");
  EXPECT_EQ(db.value("SELECT ts_dtnum('')"), "0.0");
  EXPECT_EQ(db.value("SELECT ts_dtnum('kein Datum')"), "<null>");
  EXPECT_EQ(db.value("SELECT ts_datediff('month', '2026-01-31', '2026-02-01')"), "1");
  EXPECT_EQ(db.value("SELECT ts_datediff('year', '2026-12-31', '2027-01-01')"), "1");
  EXPECT_EQ(db.value("SELECT ts_dateadd('month', 1, '2026-01-31')"), "2026-02-28 00:00:00");
  EXPECT_EQ(db.value("SELECT ts_datepart('weekday', '2026-12-27')"), "1");  // Sunday
  EXPECT_EQ(db.value("SELECT ts_charindex('b', 'abcb') || ts_charindex('b', 'abcb', 3) || ts_charindex('x', 'abc')"), "240");
  EXPECT_EQ(db.value("SELECT ts_right('abcdef', 2) || '|' || ts_right('ab', 5) || '|' || ts_right('ab', 0)"), "ef|ab|");
}

}  // namespace
}  // namespace tovrin::server::testing
