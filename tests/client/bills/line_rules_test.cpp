// Row calculation, editing rules, abandoned-line clean-up and gift toggle.
#include <gtest/gtest.h>

#include <map>

#include "client/bills/LineRules.h"
#include "common/Error.h"
#include "common/Numbers.h"

using namespace tovrin;
using namespace tovrin::bills;

namespace {

const QStringList kFields = {
    "goodsid",     "code",       "fullname",      "goodsCode",     "goodsname",   "IntoStock_id", "IntoStock_code",
    "IntoStock_name", "IntoStockCode", "IntoStockname", "outdate",   "yxqdate",     "unitid",       "rate",
    "qty",         "Price",      "Total",         "discount",      "discountprice", "discounttotal", "tax",
    "Taxtotal",    "TaxPrice",   "taxTotalSum",   "yfTotal",       "costPrice",   "costTotal",    "lsPrice",
    "lsTotal",     "RowTypeName", "RowType",      "rowbeizhu1",    "rowbeizhu2",  "rowbeizhu3",   "rowbeizhu4",
    "sp_yxq",      "zhongliang", "zhongliangAll"};

using Cells = std::map<QString, Value>;

MemoryLineTable OneRow(const Cells& cells) {
  MemoryLineTable t(kFields, 1);
  t.SetCell("goodsid", 0, 7);
  t.SetCell("code", 0, "G7");
  t.SetCell("fullname", 0, "螺丝");
  for (const auto& [f, v] : cells) t.SetCell(f, 0, v);
  return t;
}

struct DecimalsGuard {
  DecimalSettings saved = Decimals();
  ~DecimalsGuard() { Decimals() = saved; }
};

struct CalcCase {
  const char* name;
  const char* field;
  Cells in;
  std::map<QString, double> numbers;  // expected numbers after the calculation
  int taxDot = 2;
};

class CalcRowTable : public ::testing::TestWithParam<CalcCase> {};

TEST_P(CalcRowTable, Branch) {
  const CalcCase& c = GetParam();
  DecimalsGuard g;
  Decimals().TotalDot = 2;
  Decimals().PriceDot = 6;
  Decimals().QtyDot = 4;
  Decimals().DiscountDot = 2;
  Decimals().TaxDot = c.taxDot;
  MemoryLineTable t = OneRow(c.in);
  const CalcOutcome out = CalcRow(t, c.field, 0, CalcContext{});
  EXPECT_TRUE(out.computed);
  for (const auto& [f, v] : c.numbers) EXPECT_DOUBLE_EQ(t.Number(f, 0), v) << c.name << ": " << f.toStdString();

  // The discount-and-tax calculation of the documents without freight is the
  // same table with the freight share and the receiving cost left as read.
  const QStringList costFields = {"yfTotal", "costPrice", "costTotal"};
  MemoryLineTable n = OneRow(c.in);
  CalcContext noFreight;
  noFreight.family = CalcFamily::NoFreight;
  EXPECT_TRUE(CalcRow(n, c.field, 0, noFreight).computed);
  for (const auto& [f, v] : c.numbers)
    if (!costFields.contains(f)) {
      EXPECT_DOUBLE_EQ(n.Number(f, 0), v) << c.name << " without freight: " << f.toStdString();
    }
  for (const QString& f : costFields)
    EXPECT_EQ(n.Cell(f, 0).toString(), OneRow(c.in).Cell(f, 0).toString())
        << c.name << " without freight: " << f.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Branches, CalcRowTable,
    ::testing::Values(
        CalcCase{"qty",
                 "Qty",
                 {{"qty", 3}, {"Price", 10}, {"discount", 0.9}, {"tax", 13}, {"yfTotal", 1}, {"lsPrice", 5}, {"rate", 2},
                  {"zhongliang", "0.5"}},
                 {{"Total", 30}, {"discountprice", 9}, {"discounttotal", 27}, {"TaxPrice", 10.17}, {"taxTotalSum", 30.51},
                  {"Taxtotal", 3.51}, {"costTotal", 28}, {"costPrice", 9.333333}, {"lsTotal", 15}, {"zhongliangAll", 3}}},
        CalcCase{"price", "price", {{"qty", 2}, {"Price", 4.5}}, {{"Total", 9}, {"discount", 1}, {"taxTotalSum", 9}}},
        CalcCase{"total",
                 "total",
                 {{"qty", 4}, {"Total", 50}, {"discount", 0.8}},
                 {{"Price", 12.5}, {"discountprice", 10}, {"discounttotal", 40}, {"costPrice", 10}, {"taxTotalSum", 40}}},
        CalcCase{"tax keeps the discounted amounts",
                 "tax",
                 {{"qty", 2}, {"Price", 10}, {"discount", 1}, {"tax", 17}, {"discounttotal", 20}, {"costTotal", 5}},
                 {{"TaxPrice", 11.7}, {"taxTotalSum", 23.4}, {"Taxtotal", 3.4}, {"discounttotal", 20}, {"costTotal", 5}}},
        CalcCase{"taxprice",
                 "TaxPrice",
                 {{"qty", 2}, {"TaxPrice", 11.3}, {"tax", 13}},
                 {{"taxTotalSum", 22.6}, {"discountprice", 10}, {"Price", 10}, {"Total", 20}, {"Taxtotal", 2.6},
                  {"costPrice", 10}}},
        // tax 13 and discount 0.9, the amount with tax changed: DT = TS / 1.13,
        // T = DT / 0.9, P = RM(T) / qty
        CalcCase{"taxtotalsum",
                 "taxTotalSum",
                 {{"qty", 2}, {"taxTotalSum", 226}, {"tax", 13}, {"discount", 0.9}},
                 {{"discounttotal", 200}, {"Total", 222.22}, {"Price", 111.11}, {"discountprice", 100}, {"TaxPrice", 113},
                  {"Taxtotal", 26}, {"costTotal", 200}}},
        CalcCase{"discount",
                 "discount",
                 {{"qty", 2}, {"Price", 10}, {"discount", 0.75}},
                 {{"discountprice", 7.5}, {"discounttotal", 15}, {"taxTotalSum", 15}, {"costPrice", 7.5}}},
        CalcCase{"discountprice",
                 "discountprice",
                 {{"qty", 2}, {"Price", 10}, {"discountprice", 8}},
                 {{"discount", 0.8}, {"discounttotal", 16}, {"TaxPrice", 8}}},
        CalcCase{"discountprice on a zero price", "discountprice", {{"qty", 2}, {"discountprice", 8}}, {{"discount", 1}}},
        // a discounted amount on a zero price: the discount becomes 1
        CalcCase{"discounttotal on a zero price",
                 "discounttotal",
                 {{"qty", 3}, {"discounttotal", 30}},
                 {{"discount", 1}, {"discountprice", 0}, {"taxTotalSum", 30}, {"costTotal", 30}, {"costPrice", 10}}},
        CalcCase{"discounttotal with tax",
                 "discounttotal",
                 {{"qty", 2}, {"Price", 10}, {"discounttotal", 18}, {"tax", 13}},
                 {{"discount", 0.9}, {"discountprice", 9}, {"TaxPrice", 10.17}, {"taxTotalSum", 20.34}, {"Taxtotal", 2.34}}},
        // the freight share keeps the tax decimals (3 here), the cost the money decimals
        CalcCase{"yftotal",
                 "yftotal",
                 {{"qty", 1}, {"discounttotal", 100}, {"yfTotal", 33.3333}},
                 {{"yfTotal", 33.333}, {"costTotal", 133.33}, {"costPrice", 133.33}},
                 3},
        CalcCase{"empty discount becomes 1", "comment", {{"qty", 1}, {"Price", 3}}, {{"discount", 1}}}),
    [](const auto& info) {
      std::string s = info.param.name;
      for (char& ch : s)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

TEST(CalcRow, DatesFollowTheShelfLife) {
  MemoryLineTable t = OneRow({{"qty", 1}, {"outdate", "2015-01-10"}, {"sp_yxq", 30}});
  CalcRow(t, "outdate", 0, CalcContext{});
  EXPECT_EQ(t.Text("yxqdate", 0), "2015-02-09");
  t.SetCell("yxqdate", 0, "2015-03-01");
  CalcRow(t, "yxqdate", 0, CalcContext{});
  EXPECT_EQ(t.Text("outdate", 0), "2015-01-30");
  CalcContext ctx;
  ctx.today = QDate(2020, 5, 1);
  t.SetCell("outdate", 0, "kein datum");
  CalcRow(t, "outdate", 0, ctx);
  EXPECT_EQ(t.Text("yxqdate", 0), "2020-05-31");
}

TEST(CalcRow, EarlyStops) {
  CalcContext ctx;
  // quantity 0 leaves the amounts alone unless option 2001 is 1
  MemoryLineTable t = OneRow({{"Price", 5}, {"Total", 99}});
  CalcOutcome o = CalcRow(t, "price", 0, ctx);
  EXPECT_TRUE(o.modified);
  EXPECT_FALSE(o.computed);
  EXPECT_EQ(t.Number("Total", 0), 99);
  ctx.option2001 = 1;
  EXPECT_TRUE(CalcRow(t, "price", 0, ctx).computed);
  EXPECT_EQ(t.Number("qty", 0), 1);
  EXPECT_EQ(t.Number("Total", 0), 5);
  // a row without goods, a read-only form
  MemoryLineTable empty(kFields, 1);
  o = CalcRow(empty, "qty", 0, ctx);
  EXPECT_TRUE(o.modified);
  EXPECT_FALSE(o.computed);
  ctx.readOnly = true;
  EXPECT_FALSE(CalcRow(t, "qty", 0, ctx).modified);
}

TEST(CalcRow, TaxRateOfMinus100IsRefusedBeforeAnythingIsWritten) {
  MemoryLineTable t = OneRow({{"qty", 2}, {"TaxPrice", 5}, {"Total", 7}, {"tax", -100}});
  try {
    CalcRow(t, "taxprice", 0, CalcContext{});
    FAIL() << "no refusal";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), TaxRateRefusal(1));
  }
  EXPECT_EQ(t.Number("Total", 0), 7);
  t.SetCell("tax", 0, -99.5);
  EXPECT_TRUE(CalcRow(t, "taxprice", 0, CalcContext{}).computed);
}

TEST(CalcRow, QuantityFactorsAndHeaderWarehouse) {
  MemoryLineTable t = OneRow({{"qty", 9}, {"Price", 2}, {"rowbeizhu1", "2"}, {"rowbeizhu2", "x"}, {"rowbeizhu3", "3"},
                              {"goodsname", "typed"}, {"IntoStock_id", 0}});
  CalcContext ctx;
  ctx.option2048 = true;
  ctx.headerWarehouse = {4, "CK4", "总仓"};
  CalcRow(t, "rowbeizhu3", 0, ctx);
  EXPECT_EQ(t.Number("qty", 0), 6);
  EXPECT_EQ(t.Number("Total", 0), 12);
  EXPECT_EQ(t.Text("goodsname", 0), "螺丝");  // a typed search text does not survive
  EXPECT_EQ(t.Id("IntoStock_id", 0), 4);
  EXPECT_EQ(t.Text("IntoStockname", 0), "总仓");
  // with the line warehouse columns hidden the row keeps warehouse 0
  MemoryLineTable h = OneRow({{"qty", 1}});
  h.SetVisible("IntoStockCode", false);
  h.SetVisible("IntoStockname", false);
  CalcRow(h, "qty", 0, ctx);
  EXPECT_EQ(h.Id("IntoStock_id", 0), 0);
}

TEST(CalcRow, NoFreightFamilyLeavesCostAlone) {
  MemoryLineTable t = OneRow({{"qty", 2}, {"Price", 3}, {"yfTotal", 4}, {"costTotal", 1}});
  CalcContext ctx;
  ctx.family = CalcFamily::NoFreight;
  CalcRow(t, "qty", 0, ctx);
  EXPECT_EQ(t.Number("Total", 0), 6);
  EXPECT_EQ(t.Number("costTotal", 0), 1);
  EXPECT_EQ(t.Number("yfTotal", 0), 4);
}

// The distribution documents: a line without a price takes it from the
// discounted price or amount typed, at no discount (3 at 4: 12); a line with
// a price keeps the template's rule (the discount follows).
TEST(CalcRow, ZeroPriceTakesTheDiscountedPriceOnDistributionDocuments) {
  struct Case {
    const char* field;
    Cells in;
    std::vector<std::pair<QString, double>> out;
  } const cases[] = {
      {"discountprice", {{"qty", 3}, {"discountprice", 4}},
       {{"Price", 4}, {"Total", 12}, {"discount", 1}, {"discounttotal", 12}, {"taxTotalSum", 12}}},
      {"discounttotal", {{"qty", 3}, {"discounttotal", 12}},
       {{"Price", 4}, {"Total", 12}, {"discount", 1}, {"discountprice", 4}, {"taxTotalSum", 12}}},
      {"discountprice", {{"qty", 3}, {"Price", 5}, {"Total", 15}, {"discountprice", 4}},
       {{"Price", 5}, {"Total", 15}, {"discount", 0.8}, {"discounttotal", 12}}},
  };
  CalcContext ctx;
  ctx.family = CalcFamily::NoFreight;
  ctx.zeroPriceFromDiscounted = true;
  for (const Case& c : cases) {
    MemoryLineTable t = OneRow(c.in);
    CalcRow(t, c.field, 0, ctx);
    for (const auto& [f, v] : c.out) EXPECT_DOUBLE_EQ(t.Number(f, 0), v) << c.field << " " << f.toStdString();
  }
}

TEST(CalcRow, AuxQuantityQuery) {
  MemoryLineTable t = OneRow({{"unitid", 12}, {"qty", 2.5}});
  EXPECT_EQ(AuxQtySql(t, 0),
            "select dbo.fnGetBaseGoodsFZQty(7,12,2.5,0) fzQty ,dbo.fnGetBaseGoodsFZQty(7,12,2.5,1) fzQty1 "
            ",dbo.fnGetBaseGoodsFZQty(7,12,2.5,2) fzQty2 ,dbo.fnGetBaseGoodsFZQty(7,12,2.5,-1) jbdwqty ");
}

// ---- editing rules: (column, goods, gift, read-only, page mode, 6006, 6009) -> allowed
struct EditCase {
  const char* column;
  bool goods, gift, readOnly;
  int mode;
  bool r6006, r6009, allowed;
};

TEST(EditingRules, Table) {
  const EditCase cases[] = {
      {"goodsName", false, false, false, 0, false, false, true},  // goods may always be typed in
      {"qty", false, false, false, 0, false, true, false},        // nothing else on an empty row
      {"Price", true, true, false, 0, false, true, false},        // a gift line keeps its price
      {"qty", true, true, false, 0, false, false, true},
      {"IntoStockName", true, true, false, 0, false, false, true},
      {"comment", true, true, false, 0, false, false, true},
      {"discount", true, true, false, 0, false, true, false},
      {"comment", true, false, true, 1, true, false, true},  // the note of a read-only draft with 6006
      {"comment", true, false, true, 2, true, true, false},  // not on a posted document
      {"comment", true, false, true, 1, false, true, false},
      {"goodscode", true, false, true, 1, true, true, false},
      {"qty", true, false, true, 1, true, true, false},
      {"price", true, false, false, 0, false, false, false},  // prices need 6009
      {"price", true, false, false, 0, false, true, true},
      {"taxTotalSum", true, false, false, 1, false, false, false},
      {"ph", true, false, false, 0, false, false, true},
      {"rowbeizhu5", true, false, false, 0, false, false, true},
  };
  for (const EditCase& c : cases) {
    EditContext e{c.column, c.goods, c.gift, c.readOnly, c.mode, c.r6006, c.r6009};
    EXPECT_EQ(EditAllowed(e), c.allowed) << c.column << " goods " << c.goods << " gift " << c.gift << " ro "
                                         << c.readOnly << " mode " << c.mode;
  }
  // lines that value stock goods at their cost: their price and amount are not typed
  const struct {
    const char* column;
    qint64 type;
    bool allowed;
  } byType[] = {{"Price", 0, false}, {"total", 0, false}, {"qty", 0, true}, {"price", 2, true}, {"Total", 1, true}};
  for (const auto& c : byType) {
    EditContext e{c.column, true, false, false, 0, false, true};
    e.stockGoodsAtCost = true;
    e.goodsType = c.type;
    EXPECT_EQ(EditAllowed(e), c.allowed) << c.column << " type " << c.type;
    e.stockGoodsAtCost = false;
    EXPECT_TRUE(EditAllowed(e)) << c.column;
  }
}

// ---- abandoned line clean-up

TEST(CleanUp, Rules) {
  auto row = [] {
    return OneRow({{"goodsCode", "G7"}, {"goodsname", "螺丝"}, {"IntoStock_id", 3}, {"IntoStock_code", "C3"},
                   {"IntoStock_name", "三号仓"}, {"IntoStockCode", "C3"}, {"IntoStockname", "三号仓"}});
  };
  // half-typed texts revert
  MemoryLineTable t = row();
  t.SetCell("goodsname", 0, "螺");
  t.SetCell("IntoStockname", 0, "三");
  EXPECT_FALSE(CleanUpRow(t, 0).rowDeleted);
  EXPECT_EQ(t.Text("goodsname", 0), "螺丝");
  EXPECT_EQ(t.Text("IntoStockname", 0), "三号仓");
  // an emptied warehouse name clears the line's own warehouse
  t = row();
  t.SetCell("IntoStockname", 0, " ");
  EXPECT_FALSE(CleanUpRow(t, 0).rowDeleted);
  EXPECT_EQ(t.Text("IntoStock_id", 0), "0");
  EXPECT_EQ(t.Text("IntoStockCode", 0), "");
  EXPECT_EQ(t.Text("goodsname", 0), "螺丝");
  // ... or takes the warehouse given instead
  t = row();
  t.SetCell("IntoStockCode", 0, "");
  const WarehouseRef header{5, "C5", "五号仓"};
  EXPECT_FALSE(CleanUpRow(t, 0, &header).rowDeleted);
  EXPECT_EQ(t.Text("IntoStock_id", 0), "5");
  for (const char* f : {"IntoStock_code", "IntoStockCode"}) EXPECT_EQ(t.Text(f, 0), "C5") << f;
  for (const char* f : {"IntoStock_name", "IntoStockname"}) EXPECT_EQ(t.Text(f, 0), "五号仓") << f;
  // an emptied goods code deletes the row
  t = row();
  t.SetCell("goodsCode", 0, "");
  EXPECT_TRUE(CleanUpRow(t, 0).rowDeleted);
  EXPECT_EQ(t.RowCount(), 0);
  // a row without goods only reverts its cells
  MemoryLineTable e(kFields, 1);
  e.SetCell("goodsname", 0, "abc");
  EXPECT_FALSE(CleanUpRow(e, 0).rowDeleted);
  EXPECT_EQ(e.Text("goodsname", 0), "");
}

// ---- gift toggle

TEST(GiftToggle, KeepsAndRestoresThePrice) {
  MemoryLineTable t = OneRow({{"qty", 1}, {"Price", 12.5}});
  ASSERT_TRUE(ToggleGift(t, 0));
  EXPECT_EQ(t.Number("Price", 0), 0);
  EXPECT_EQ(t.Number("RowType", 0), 12.5);
  EXPECT_EQ(t.Text("RowTypeName", 0), kGiftName);
  ASSERT_TRUE(ToggleGift(t, 0));
  EXPECT_EQ(t.Number("Price", 0), 12.5);
  EXPECT_EQ(t.Number("RowType", 0), 0);
  EXPECT_EQ(t.Text("RowTypeName", 0), "");
  // a zero price comes back as 0, not 1
  MemoryLineTable z = OneRow({{"qty", 1}, {"Price", 0}});
  ASSERT_TRUE(ToggleGift(z, 0));
  EXPECT_NE(z.Number("RowType", 0), 0);  // still marked as a gift
  ASSERT_TRUE(ToggleGift(z, 0));
  EXPECT_EQ(z.Number("Price", 0), 0);
  // no goods, or the gift column hidden: nothing
  MemoryLineTable e(kFields, 1);
  EXPECT_FALSE(ToggleGift(e, 0));
  t.SetVisible("RowTypeName", false);
  EXPECT_FALSE(ToggleGift(t, 0));
}

}  // namespace
