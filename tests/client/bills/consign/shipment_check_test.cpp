// The consignment-out shipment's check before posting, without a screen:
// the stock of each goods and warehouse asked at once and compared with the
// lines summed, the virtual stock of each goods and warehouse, and the cost
// prices asked of whoever posts only while the stock may go negative.
#include <gtest/gtest.h>

#include "client/bills/OutgoingStock.h"
#include "platform/data/DataSet.h"

using namespace tovrin;
using namespace tovrin::bills;

namespace {

// Two lines of goods 7 (6 and 6), 3 boxes of 12 of goods 8, a service; the
// header warehouse 3, the line warehouse columns hidden.
MemoryLineTable Lines() {
  MemoryLineTable t({"goodsid", "code", "fullname", "unitName", "unitid", "qty", "rate", "sp_sptype", "goodspc",
                     "IntoStock_id", "IntoStockCode", "IntoStockname", "costPrice", "s_orderid"},
                    5);
  t.SetVisible("IntoStockCode", false);
  t.SetVisible("IntoStockname", false);
  const struct {
    qint64 goods;
    double qty, rate;
    int type;
  } rows[] = {{7, 6, 1, 0}, {7, 6, 1, 0}, {8, 3, 12, 0}, {9, 100, 1, 1}};
  for (int r = 0; r < 4; ++r) {
    t.SetCell("goodsid", r, rows[r].goods);
    t.SetCell("code", r, QString("A%1").arg(rows[r].goods));
    t.SetCell("fullname", r, rows[r].goods == 7 ? "甲" : "乙");
    t.SetCell("unitName", r, "个");
    t.SetCell("unitid", r, rows[r].goods * 10);
    t.SetCell("qty", r, rows[r].qty);
    t.SetCell("rate", r, rows[r].rate);
    t.SetCell("sp_sptype", r, rows[r].type);
    t.SetCell("IntoStock_id", r, 5);  // left from before: the columns are hidden
  }
  return t;
}

struct Server {
  QStringList asked;
  QList<QPair<int, QString>> lists;
  int costsAsked = 0;
  bool goOn = false;
  bool costTyped = true;
  OutgoingCheckServices services() {
    OutgoingCheckServices s;
    s.query = [this](const QString& sql, DataSet& ds) {
      asked << sql;
      ds.close();
      if (sql.startsWith("SELECT goodsid,stockid,sum(qty)")) {
        for (const char* f : {"goodsid", "stockid"}) ds.addFieldDef(f, FieldType::Integer);
        ds.addFieldDef("qty", FieldType::Float);
        ds.createDataSet();
        ds.appendRecord({Value(7), Value(3), Value(10.0)});
        ds.appendRecord({Value(7), Value(5), Value(50.0)});
        ds.appendRecord({Value(8), Value(3), Value(30.0)});
      } else if (sql.contains("fnGetXNKCQty")) {
        for (const char* f : {"goodsid", "stockid"}) ds.addFieldDef(f, FieldType::Integer);
        for (const char* f : {"kcqty", "xnkcqty"}) ds.addFieldDef(f, FieldType::Float);
        ds.createDataSet();
        ds.appendRecord({Value(7), Value(3), Value(10.0), Value(12.0)});
        ds.appendRecord({Value(8), Value(3), Value(30.0), Value(20.0)});
      } else {
        ds.addFieldDef("goodsid", FieldType::Integer);
        for (const char* f : {"stockQty", "costPrice"}) ds.addFieldDef(f, FieldType::Float);
        ds.createDataSet();
        ds.appendRecord({Value(7), Value(0.0), Value(0.0)});
        ds.appendRecord({Value(7), Value(0.0), Value(0.0)});
        ds.appendRecord({Value(8), Value(30.0), Value(2.0)});
      }
    };
    s.confirmNegative = [this](int kind, const QString& list) {
      lists.append({kind, list});
      return goOn;
    };
    s.askCost = [this](const QString& label, double& value) {
      ++costsAsked;
      EXPECT_EQ(label, "编号：A7  商品：甲 单位：个");
      value = 4.5;
      return costTyped;
    };
    s.refuse = [](const QString& m) { ADD_FAILURE() << m.toStdString(); };
    return s;
  }
};

OutgoingCheckInput Shipment(bool stock, bool virtualStock, bool negative) {
  OutgoingCheckInput in;
  in.headerWarehouse = 3;
  in.realStock = stock;
  in.virtualStock = virtualStock;
  in.allowNegative = negative;
  in.byGoodsAndWarehouse = true;
  return in;
}

// Without the stock options and without negative stock nothing is asked.
TEST(ShipmentCheck, NothingToCheckPassesAtOnce) {
  MemoryLineTable t = Lines();
  Server s;
  EXPECT_TRUE(CheckOutgoingStock(Shipment(false, false, false), t, s.services()));
  EXPECT_TRUE(s.asked.isEmpty());
  EXPECT_EQ(s.costsAsked, 0);
}

// The stock of the goods asked at once; goods 7 in warehouse 3 holds 10
// against 6 + 6 (the two lines together), goods 8 30 against 36 base units;
// the service is not looked at. Declined: the check stops.
TEST(ShipmentCheck, StockOfEachGoodsAndWarehouse) {
  MemoryLineTable t = Lines();
  Server s;
  EXPECT_FALSE(CheckOutgoingStock(Shipment(true, false, false), t, s.services()));
  ASSERT_EQ(s.asked.size(), 1);
  EXPECT_EQ(s.asked[0], "SELECT goodsid,stockid,sum(qty) as qty FROM baseGoodsStock  WHERE goodsid in (0,7,7,8) GROUP BY "
                        "goodsid,stockid");
  ASSERT_EQ(s.lists.size(), 1);
  EXPECT_EQ(s.lists[0].first, 1);
  EXPECT_EQ(s.lists[0].second,
            "\r\n select 1 as row,7 as sp_id,10 as qty,dbo.fnGetBaseGoodsFZQty(7,0,10,0) as fzqty,-2 as fkcQty,"
            "dbo.fnGetBaseGoodsFZQty(7,0,-2,0) as fkcfzqty\r\n union all\r\n select 3 as row,8 as sp_id,30 as qty,"
            "dbo.fnGetBaseGoodsFZQty(8,0,30,0) as fzqty,-6 as fkcQty,dbo.fnGetBaseGoodsFZQty(8,0,-6,0) as fkcfzqty");
}

// The virtual stock of each goods and warehouse once: 12 of goods 7 against
// 12 passes, 20 of goods 8 against 36 is listed.
TEST(ShipmentCheck, VirtualStockOfEachGoodsAndWarehouse) {
  MemoryLineTable t = Lines();
  Server s;
  s.goOn = true;
  EXPECT_TRUE(CheckOutgoingStock(Shipment(false, true, false), t, s.services()));
  ASSERT_EQ(s.asked.size(), 1);
  EXPECT_EQ(s.asked[0],
            " select 7 as goodsid,3 as stockid,dbo.fnGetStockQty(7,3,0) as kcqty,dbo.fnGetXNKCQty(7,3) as xnkcqty union all"
            " select 8 as goodsid,3 as stockid,dbo.fnGetStockQty(8,3,0) as kcqty,dbo.fnGetXNKCQty(8,3) as xnkcqty");
  ASSERT_EQ(s.lists.size(), 1);
  EXPECT_EQ(s.lists[0].first, 0);
  EXPECT_TRUE(s.lists[0].second.startsWith("\r\n select 3 as row,8 as sp_id,30 AS kcqty  ,-6 AS qty  ,"));
  EXPECT_EQ(s.lists[0].second.count(" as row"), 1);
}

// While the stock may go negative: goods 7 has neither stock nor a cost, so
// whoever posts is asked once and both its lines get the price typed;
// goods 8 takes the server's. Cancelled, the check stops.
TEST(ShipmentCheck, CostsAskedWhileTheStockMayGoNegative) {
  MemoryLineTable t = Lines();
  Server s;
  EXPECT_TRUE(CheckOutgoingStock(Shipment(false, false, true), t, s.services()));
  EXPECT_EQ(s.costsAsked, 1);
  EXPECT_EQ(t.Number("costPrice", 0), 4.5);
  EXPECT_EQ(t.Number("costPrice", 1), 4.5);
  EXPECT_EQ(t.Number("costPrice", 2), 2);
  EXPECT_EQ(t.Number("costPrice", 3), 0);

  MemoryLineTable again = Lines();
  s.costTyped = false;
  EXPECT_FALSE(CheckOutgoingStock(Shipment(false, false, true), again, s.services()));
}


// A line taken from a sales order is not asked for its cost: the first line
// of goods 7 comes from an order, so the second is asked and only it and
// those after it get the price. A shipment of services only asks nothing,
// whatever is switched on.
TEST(ShipmentCheck, OrderLinesAndServicesAreNotAskedForCosts) {
  MemoryLineTable t = Lines();
  t.SetCell("s_orderid", 0, 55);
  Server s;
  EXPECT_TRUE(CheckOutgoingStock(Shipment(false, false, true), t, s.services()));
  EXPECT_EQ(s.costsAsked, 1);
  EXPECT_EQ(t.Number("costPrice", 0), 0);
  EXPECT_EQ(t.Number("costPrice", 1), 4.5);

  MemoryLineTable services({"goodsid", "qty", "rate", "sp_sptype", "IntoStock_id", "IntoStockCode", "IntoStockname",
                            "costPrice", "s_orderid", "goodspc", "unitid"},
                           2);
  services.SetCell("goodsid", 0, 9);
  services.SetCell("qty", 0, 100);
  services.SetCell("sp_sptype", 0, 1);
  Server none;
  EXPECT_TRUE(CheckOutgoingStock(Shipment(true, true, true), services, none.services()));
  EXPECT_TRUE(none.lists.isEmpty());
  EXPECT_EQ(none.costsAsked, 0);
  EXPECT_EQ(services.Number("costPrice", 0), 0);
}

}  // namespace
