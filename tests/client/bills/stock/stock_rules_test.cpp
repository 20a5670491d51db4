// The row calculations of the stock documents and the checks their forms
// add, over in-memory lines with a recorded server.
#include <gtest/gtest.h>

#include "client/bills/BillChecks.h"
#include "client/bills/OutgoingStock.h"
#include "client/bills/StockLineRules.h"
#include "platform/data/DataSet.h"

using namespace tovrin;
using namespace tovrin::bills;

namespace {

struct Lines {
  MemoryLineTable t{{"goodsid", "code", "fullname", "goodsCode", "goodsname", "IntoStock_id", "IntoStock_code",
                     "IntoStock_name", "IntoStockCode", "IntoStockname", "goodspc", "unitid", "rate", "qty", "Price",
                     "Total", "lsPrice", "lsTotal", "outdate", "yxqdate", "sp_yxq", "ph", "costmode", "costPrice",
                     "sp_sptype", "s_orderid", "unitName"},
                    3};
  Lines() {
    for (int r = 0; r < 3; ++r) {
      t.SetCell("goodsid", r, 7);
      t.SetCell("unitid", r, 12);
      t.SetCell("rate", r, 1);
    }
  }
};

struct Asked {
  qint64 goods = 0, warehouse = 0, batch = 0, unit = 0;
  double qty = 0;
};

CalcContext Context(CalcFamily family, Asked& asked, qint64 header = 3) {
  CalcContext c;
  c.family = family;
  c.headerWarehouse = {header, "CK3", "三号仓"};
  c.today = QDate(2024, 5, 1);
  c.costTotal = [&asked](qint64 g, qint64 w, qint64 b, double q, qint64 u) {
    asked = {g, w, b, u, q};
    return q * 2.5;  // 2.5 a base unit
  };
  c.costPrice = [&asked](qint64 g, qint64 w, qint64 b, qint64 u) {
    asked = {g, w, b, u, 0};
    return 4.0;
  };
  return c;
}

}  // namespace

TEST(StockRows, ValuedAtTheStockCostOfTheBaseQuantity) {
  // a line of 2 at a unit rate of 12 asks the cost of 24 base units; price = amount / 2
  Lines l;
  l.t.SetCell("qty", 0, 2);
  l.t.SetCell("rate", 0, 12);
  l.t.SetCell("goodspc", 0, 5);
  l.t.SetCell("lsPrice", 0, 10);
  Asked asked;
  ASSERT_TRUE(CalcStockRow(l.t, "total", 0, Context(CalcFamily::AtCost, asked)).computed);
  EXPECT_EQ(asked.qty, 24);
  EXPECT_EQ(asked.warehouse, 3);
  EXPECT_EQ(asked.batch, 5);
  EXPECT_EQ(asked.unit, 12);
  EXPECT_EQ(l.t.Number("Total", 0), 60);
  EXPECT_EQ(l.t.Number("Price", 0), 30);
  EXPECT_EQ(l.t.Number("lsTotal", 0), 20);

  // a line with a warehouse of its own is valued there while the line warehouse shows
  l.t.SetCell("IntoStock_id", 0, 9);
  CalcStockRow(l.t, "qty", 0, Context(CalcFamily::AtCost, asked));
  EXPECT_EQ(asked.warehouse, 9);
  l.t.SetVisible("IntoStockCode", false);
  l.t.SetVisible("IntoStockname", false);
  CalcStockRow(l.t, "qty", 0, Context(CalcFamily::AtCost, asked));
  EXPECT_EQ(asked.warehouse, 3);

  // no header warehouse: amount and price 0
  CalcStockRow(l.t, "qty", 0, Context(CalcFamily::AtCost, asked, 0));
  EXPECT_EQ(l.t.Number("Total", 0), 0);
  EXPECT_EQ(l.t.Number("Price", 0), 0);
}

TEST(StockRows, PricedAtTheCostPriceOrByTheUser) {
  struct Case {
    CalcFamily family;
    const char* field;
    double qty, price, total;     // before
    double wantPrice, wantTotal;  // after
  } cases[] = {
      // overflow: the current cost price 4; only a new quantity recomputes the amount
      {CalcFamily::AtCostPrice, "qty", 3, 0, 0, 4, 12},
      {CalcFamily::AtCostPrice, "ph", 3, 0, 7, 4, 7},
      {CalcFamily::AtCostPrice, "comment", 5, 4, 12, 4, 12},
      // priced by the user: price and amount from each other
      {CalcFamily::Priced, "qty", 3, 2.5, 0, 2.5, 7.5},
      {CalcFamily::Priced, "price", 2, 1.25, 9, 1.25, 2.5},
      {CalcFamily::Priced, "total", 4, 9, 10, 2.5, 10},
      {CalcFamily::Priced, "price", 2, 0, 9, 0, 0},
  };
  for (const Case& c : cases) {
    Lines l;
    l.t.SetCell("qty", 0, c.qty);
    l.t.SetCell("Price", 0, c.price);
    l.t.SetCell("Total", 0, c.total);
    Asked asked;
    CalcStockRow(l.t, c.field, 0, Context(c.family, asked));
    EXPECT_EQ(l.t.Number("Price", 0), c.wantPrice) << c.field;
    EXPECT_EQ(l.t.Number("Total", 0), c.wantTotal) << c.field;
  }
}

TEST(StockRows, PartsLeaveAtCostByTheirGoodsType) {
  // stock goods (type 0) at 2.5 a base unit of the header warehouse, a gift
  // of them at nothing; other goods as typed
  struct Case {
    qint64 type;
    bool gift;
    qint64 header;
    const char* field;
    double qty, price, total;     // before
    double wantPrice, wantTotal;  // after
  } cases[] = {
      {0, false, 3, "qty", 4, 9, 0, 2.5, 10},
      {0, false, 3, "price", 4, 9, 0, 2.5, 10},  // a typed price gives way to the cost
      {0, true, 3, "price", 4, 0, 10, 0, 0},
      {0, false, 0, "qty", 4, 9, 10, 0, 0},      // no outgoing warehouse: no cost
      {2, false, 3, "qty", 2, 4.5, 0, 4.5, 9},
      {2, false, 3, "total", 2, 4.5, 10, 5, 10},
      {2, false, 3, "comment", 2, 4.5, 7, 4.5, 7},
      {2, true, 3, "price", 2, 0, 9, 0, 0},
  };
  for (const Case& c : cases) {
    MemoryLineTable t{{"goodsid", "unitid", "rate", "qty", "Price", "Total", "lsPrice", "lsTotal", "sp_sptype",
                       "RowTypeName", "outdate", "yxqdate", "sp_yxq"},
                      1};
    t.SetCell("goodsid", 0, 7);
    t.SetCell("unitid", 0, 12);
    t.SetCell("rate", 0, 1);
    t.SetCell("sp_sptype", 0, c.type);
    if (c.gift) t.SetCell("RowTypeName", 0, "赠品");
    t.SetCell("qty", 0, c.qty);
    t.SetCell("Price", 0, c.price);
    t.SetCell("Total", 0, c.total);
    Asked asked;
    CalcStockRow(t, c.field, 0, Context(CalcFamily::StockGoodsAtCost, asked, c.header));
    EXPECT_EQ(t.Number("Price", 0), c.wantPrice) << c.type << c.gift << c.field;
    EXPECT_EQ(t.Number("Total", 0), c.wantTotal) << c.type << c.gift << c.field;
  }
}

TEST(StockRows, BatchDatesFollowTheShelfLife) {
  struct Case {
    const char* field;
    const char* made;
    const char* expiry;
    double qty;
    const char* wantMade;
    const char* wantExpiry;
  } cases[] = {
      {"outdate", "2015-01-10", "", 1, "2015-01-10", "2015-02-09"},
      {"yxqdate", "", "2015-02-09", 1, "2015-01-10", "2015-02-09"},
      {"outdate", "no date", "", 1, "2024-05-01", "2024-05-31"},  // not a date: today
      {"outdate", "2015-01-10", "", 0, "2015-01-10", ""},          // quantity 0: stops before the dates
  };
  for (const Case& c : cases) {
    Lines l;
    l.t.SetCell("sp_yxq", 0, 30);
    l.t.SetCell("qty", 0, c.qty);
    l.t.SetCell("outdate", 0, c.made);
    l.t.SetCell("yxqdate", 0, c.expiry);
    Asked asked;
    CalcStockRow(l.t, c.field, 0, Context(CalcFamily::AtCostPrice, asked));
    EXPECT_EQ(l.t.Text("outdate", 0), c.wantMade) << c.field << c.made;
    EXPECT_EQ(l.t.Text("yxqdate", 0), c.wantExpiry) << c.field << c.made;
  }
}

TEST(StockChecks, PricesAndExpiryDates) {
  struct Case {
    double price;
    const char* expiry;
    bool priceRule;
    const char* want;  // "" passes
  } cases[] = {
      {0, "", true, ""},
      {-1, "", true, "第 1 行输入错误:单价必须大于等于零！"},
      {-1, "", false, ""},
      // expiry dates compare as dates, not as texts
      {1, "2024-4-30", false, "第 1 行商品[甲] 已过保值期，不允许出入库"},
      {1, "2024-5-1", false, ""},
      {1, "2024-05-01", false, ""},
  };
  for (const Case& c : cases) {
    Lines l;
    l.t.SetCell("qty", 0, 1);
    l.t.SetCell("Price", 0, c.price);
    l.t.SetCell("goodsname", 0, "甲");
    l.t.SetCell("costmode", 0, 1);
    l.t.SetCell("yxqdate", 0, c.expiry);
    for (int r : {1, 2}) l.t.SetCell("goodsid", r, 0);
    BillCheckInput in;
    in.today = in.billDate = QDate(2024, 5, 1);
    LineCheckRules rules;
    rules.pricesOnPost = false;
    rules.refreshCost = false;
    rules.priceNotNegative = c.priceRule;
    QString got;
    try {
      CheckBill(in, l.t, rules, {});
    } catch (const Error& e) {
      got = e.message();
    }
    EXPECT_EQ(got, QString::fromUtf8(c.want)) << c.price << c.expiry;
  }
}

TEST(StockChecks, CostsCompletedAlwaysAndTypedOnlyByWhoSeesCosts) {
  // goods 7 has a cost price, goods 8 neither cost nor stock
  Lines l;
  l.t.SetCell("qty", 0, 1);
  l.t.SetCell("goodsid", 1, 8);
  l.t.SetCell("qty", 1, 1);
  l.t.SetCell("goodsid", 2, 0);
  OutgoingCheckServices s;
  s.query = [](const QString&, DataSet& ds) {
    ds.clear();
    ds.addFieldDef("goodsid", FieldType::Integer);
    ds.addFieldDef("stockQty", FieldType::Float);
    ds.addFieldDef("costPrice", FieldType::Float);
    ds.createDataSet();
    ds.appendRecord({Value(qint64(7)), Value(5.0), Value(2.5)});
    ds.appendRecord({Value(qint64(8)), Value(0.0), Value(0.0)});
  };
  QString refused;
  s.refuse = [&](const QString& m) { refused = m; };
  int asked = 0;
  s.askCost = [&](const QString&, double& v) {
    ++asked;
    v = 1.5;
    return true;
  };
  OutgoingCheckInput in;
  in.headerWarehouse = 3;
  in.costsAlways = true;  // completed though negative stock is not allowed
  in.mayEnterCost = false;
  EXPECT_FALSE(CheckOutgoingStock(in, l.t, s));
  EXPECT_EQ(refused, "第 2 行商品单价为零不能保存。");
  EXPECT_EQ(l.t.Number("costPrice", 0), 2.5);
  EXPECT_EQ(asked, 0);
  in.mayEnterCost = true;
  EXPECT_TRUE(CheckOutgoingStock(in, l.t, s));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(l.t.Number("costPrice", 1), 1.5);
}
