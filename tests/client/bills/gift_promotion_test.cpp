// The buy-and-gift line below a bought line: added, refreshed and removed
// with the bought quantity; only a gift line of the same goods counts.
#include <gtest/gtest.h>

#include <map>

#include "client/bills/GiftPromotion.h"

using namespace tovrin;
using namespace tovrin::bills;

namespace {

const QStringList kFields = {"goodsid", "orderid",  "code",  "qty",       "Price", "Total",   "RowTypeName",
                             "RowType", "comment",  "s_id",  "s_orderid", "goodspc", "unitid", "rowbeizhu1"};

using Cells = std::map<QString, Value>;

Cells Bought(qint64 goods, double qty, double price = 8) {
  return {{"goodsid", goods}, {"qty", qty}, {"Price", price}, {"orderid", 55}, {"s_id", 3}, {"s_orderid", 4},
          {"goodspc", 9},     {"unitid", 2}, {"rowbeizhu1", "蓝"}};
}
Cells Gift(qint64 goods, double qty) {
  return {{"goodsid", goods}, {"qty", qty}, {"Price", 0}, {"RowTypeName", "赠品"}, {"RowType", 5}, {"comment", "旧"}};
}

// "goods:qty:gift" per row, the gift mark "G".
QString Shape(const ILineTable& t) {
  QStringList rows;
  for (int r = 0; r < t.RowCount(); ++r)
    rows << QString("%1:%2:%3").arg(t.Id("goodsid", r)).arg(t.Number("qty", r)).arg(t.IsGift(r) ? "G" : "");
  return rows.join(',');
}

struct Case {
  const char* name;
  GiftPromotion promotion;
  std::vector<Cells> rows;
  bool made;
  const char* shape;
};

TEST(GiftPromotion, GiftLineFollowsTheBoughtQuantity) {
  const GiftPromotion buy10get1{10, 1, "买10赠1"};
  const Case cases[] = {
      {"25 bought: 2 given below, last row", buy10get1, {Bought(7, 25)}, true, "7:25:,7:2:G"},
      {"30 bought: the gift line below is refreshed", buy10get1, {Bought(7, 30), Gift(7, 2)}, true, "7:30:,7:3:G"},
      {"9 bought: the gift line goes", buy10get1, {Bought(7, 9), Gift(7, 2)}, false, "7:9:"},
      {"9 bought, nothing below: nothing", buy10get1, {Bought(7, 9)}, false, "7:9:"},
      {"an ordinary line below: the gift goes between", buy10get1, {Bought(7, 10), Bought(8, 4)}, true, "7:10:,7:1:G,8:4:"},
      {"a gift of other goods below is left alone", buy10get1, {Bought(7, 25), Gift(8, 6)}, true, "7:25:,7:2:G,8:6:G"},
      {"nor removed", buy10get1, {Bought(7, 9), Gift(8, 6)}, false, "7:9:,8:6:G"},
      {"a gift line is never promoted", buy10get1, {Gift(7, 25)}, false, "7:25:G"},
      {"buy 0 gives nothing", {0, 1, "x"}, {Bought(7, 25), Gift(7, 2)}, false, "7:25:,7:2:G"},
      {"buy -5 gives nothing", {-5, 1, "x"}, {Bought(7, 25)}, false, "7:25:"},
      {"fractions: 0.5 per 3 of 10 is 1.5", {3, 0.5, "x"}, {Bought(7, 10)}, true, "7:10:,7:1.5:G"},
      {"a line without goods", buy10get1, {{{"qty", 25}}}, false, "0:25:"},
  };
  for (const Case& c : cases) {
    MemoryLineTable t(kFields, int(c.rows.size()));
    for (int r = 0; r < int(c.rows.size()); ++r)
      for (const auto& [f, v] : c.rows[size_t(r)]) t.SetCell(f, r, v);
    EXPECT_EQ(ApplyGiftPromotion(t, 0, t.Number("qty", 0), c.promotion), c.made) << c.name;
    EXPECT_EQ(Shape(t), c.shape) << c.name;
  }
}

// The gift line is a copy of the bought line without its line id and source
// keys, at price 0 with the former price kept and the promotion's text.
TEST(GiftPromotion, GiftLineCopiesTheBoughtLine) {
  MemoryLineTable t(kFields, 1);
  for (const auto& [f, v] : Bought(7, 25)) t.SetCell(f, 0, v);
  ASSERT_TRUE(ApplyGiftPromotion(t, 0, 25, {10, 1, "买10赠1"}));
  const std::map<QString, QString> expected = {
      {"goodsid", "7"}, {"goodspc", "9"}, {"unitid", "2"}, {"rowbeizhu1", "蓝"}, {"Price", "0"},   {"RowType", "8"},
      {"RowTypeName", "赠品"}, {"comment", "买10赠1"}, {"orderid", "0"}, {"s_id", "0"}, {"s_orderid", "0"}, {"qty", "2"}};
  for (const auto& [f, v] : expected) EXPECT_EQ(t.Text(f, 1), v) << f.toStdString();
  // the bought line keeps its own keys
  EXPECT_EQ(t.Id("orderid", 0), 55);
  EXPECT_EQ(t.Id("s_orderid", 0), 4);
  // a bought line at price 0: its gift line returns to 0 when made ordinary again
  t.SetCell("Price", 0, 0);
  ASSERT_TRUE(ApplyGiftPromotion(t, 0, 25, {10, 1, "买10赠1"}));
  EXPECT_EQ(t.Number("RowType", 1), -1);
}

}  // namespace
