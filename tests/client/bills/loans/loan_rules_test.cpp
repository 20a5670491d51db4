// The row calculations of goods issued at their stock cost, of goods going
// back at the cost of what a partner holds and of goods priced by the user
// that fall back to the stock cost, with the server's answers faked: which
// warehouse the cost is asked for, and that the price always follows the
// amount the cost gave.
#include <gtest/gtest.h>

#include <map>

#include "client/bills/LineRules.h"
#include "common/Numbers.h"

using namespace tovrin;
using namespace tovrin::bills;

namespace {

const QStringList kFields = {"goodsid", "code",    "fullname", "goodsCode", "goodsname", "IntoStock_id", "IntoStock_code",
                             "IntoStock_name", "IntoStockCode", "IntoStockname", "goodspc", "unitid", "rate", "qty",
                             "Price", "Total", "lsPrice", "lsTotal", "outdate", "yxqdate", "sp_yxq"};

struct CostCase {
  const char* name;
  CalcFamily family;
  const char* field;
  std::map<QString, Value> cells;
  qint64 headerWarehouse;
  double total, price;
  qint64 askedWarehouse;  // the warehouse the stock cost was asked for (-1 none asked)
  double askedQty;        // the base quantity the cost was asked for
  bool priceOnQtyOnly = false;  // the price follows the cost on a quantity change only
};

class CostFamilies : public ::testing::TestWithParam<CostCase> {};

// The stock costs 2.5 per base unit anywhere, what the partner holds 8 per
// base unit.
TEST_P(CostFamilies, Row) {
  const CostCase& c = GetParam();
  MemoryLineTable t(kFields, 1);
  t.SetCell("goodsid", 0, 7);
  t.SetCell("unitid", 0, 3);
  for (const auto& [f, v] : c.cells) t.SetCell(f, 0, v);
  CalcContext ctx;
  ctx.family = c.family;
  ctx.headerWarehouse = {c.headerWarehouse, "H", "总仓"};
  ctx.today = QDate(2026, 12, 28);
  ctx.custodyPriceOnQtyOnly = c.priceOnQtyOnly;
  qint64 asked = -1;
  double askedQty = 0;
  ctx.costTotal = [&](qint64 goods, qint64 w, qint64, double q, qint64 unit) {
    EXPECT_EQ(goods, 7);
    EXPECT_EQ(unit, 3);
    asked = w;
    askedQty = q;
    return 2.5 * q;
  };
  ctx.custodyCost = [&](qint64 goods, double q) {
    EXPECT_EQ(goods, 7);
    asked = 0;
    askedQty = q;
    return 8 * q;
  };
  EXPECT_TRUE(CalcRow(t, c.field, 0, ctx).computed);
  EXPECT_DOUBLE_EQ(t.Number("Total", 0), c.total) << c.name;
  EXPECT_DOUBLE_EQ(t.Number("Price", 0), c.price) << c.name;
  EXPECT_EQ(asked, c.askedWarehouse) << c.name;
  if (c.askedWarehouse >= 0) EXPECT_DOUBLE_EQ(askedQty, c.askedQty) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CostFamilies,
    ::testing::Values(
        // a line of its own warehouse is valued there, not in the header's
        CostCase{"issue from the line warehouse", CalcFamily::AtCost, "qty",
                 {{"qty", 4}, {"IntoStock_id", 9}, {"IntoStock_code", "L"}, {"IntoStock_name", "分仓"}}, 3, 10, 2.5, 9, 4},
        CostCase{"issue from the header warehouse", CalcFamily::AtCost, "qty", {{"qty", 4}, {"rate", 2}}, 3, 20, 5, 3, 8},
        CostCase{"issue without a warehouse", CalcFamily::AtCost, "qty", {{"qty", 4}, {"Price", 6}}, 0, 0, 0, -1, 0},
        // a pulled line keeps no price of its own: 3 at 10 pulled, the cost 24 gives 8
        CostCase{"going back pulled", CalcFamily::AtCustodyCost, "total", {{"qty", 3}, {"Price", 10}, {"Total", 30}}, 3, 24, 8,
                 0, 3},
        CostCase{"going back on a note", CalcFamily::AtCustodyCost, "comment", {{"qty", 2}, {"Price", 10}, {"rate", 3}}, 3, 48,
                 24, 0, 6},
        // without a header warehouse nothing is asked: amount and price 0
        CostCase{"going back without a warehouse", CalcFamily::AtCustodyCost, "qty", {{"qty", 2}, {"Price", 10}}, 0, 0, 0, -1,
                 0},
        // coming back where the price follows the quantity only: the pulled 3 at 10
        // keep their price beside the cost 24; the quantity changed to 2 gives
        // 16 / 2 = 8; without a warehouse the amount is 0 and the price stays
        CostCase{"coming back pulled", CalcFamily::AtCustodyCost, "total",
                 {{"qty", 3}, {"Price", 10}, {"Total", 30}}, 3, 24, 10, 0, 3, true},
        CostCase{"coming back on a new quantity", CalcFamily::AtCustodyCost, "qty", {{"qty", 2}, {"Price", 10}}, 3, 16, 8, 0,
                 2, true},
        CostCase{"coming back without a warehouse", CalcFamily::AtCustodyCost, "comment", {{"qty", 2}, {"Price", 10}}, 0, 0,
                 10, -1, 0, true},

        // priced by the user; a quantity without a price takes the stock cost
        CostCase{"unpriced quantity", CalcFamily::PricedOrCost, "qty", {{"qty", 3}, {"goodspc", 5}}, 3, 7.5, 2.5, 3, 3},
        CostCase{"priced quantity", CalcFamily::PricedOrCost, "qty", {{"qty", 3}, {"Price", 4}}, 3, 12, 4, -1, 0},
        CostCase{"unpriced without a warehouse", CalcFamily::PricedOrCost, "qty", {{"qty", 3}}, 0, 0, 0, -1, 0},
        CostCase{"amount typed", CalcFamily::PricedOrCost, "total", {{"qty", 4}, {"Total", 10}}, 3, 10, 2.5, -1, 0}),
    [](const auto& info) {
      std::string s = info.param.name;
      for (char& ch : s)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

// Goods coming back with a typed batch: the dates follow the shelf life.
TEST(CostFamilies, GoingBackDatesFollowTheShelfLife) {
  MemoryLineTable t(kFields, 1);
  t.SetCell("goodsid", 0, 7);
  t.SetCell("qty", 0, 1);
  t.SetCell("sp_yxq", 0, 30);
  t.SetCell("outdate", 0, "2026-12-01");
  CalcContext ctx;
  ctx.family = CalcFamily::AtCustodyCost;
  ctx.headerWarehouse = {3, "H", "总仓"};
  CalcRow(t, "outdate", 0, ctx);
  EXPECT_EQ(t.Text("yxqdate", 0), "2026-12-31");
}

}  // namespace
