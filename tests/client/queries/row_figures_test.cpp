// The figures report pages derive per row: the sales rankings, the
// commission statistics, the two-period comparison and the statistical
// analysis, each on rows whose expected values were worked out by hand
// (two money, six price and two rate decimals).
#include <gtest/gtest.h>

#include <QHash>
#include <map>

#include "client/queries/RowFigures.h"
#include "client/queries/distribution/DistributionPages.h"
#include "client/queries/purchase/PurchasePages.h"
#include "client/queries/sales/SalesStatsPages.h"
#include "client/queries/sales/SalesDetailPages.h"
#include "client/queries/sales/CommissionPages.h"
#include "client/queries/sales/SalesRankPages.h"
#include "client/queries/stock/StockPages.h"
#include "common/Numbers.h"

using namespace tovrin::queries;

namespace {

// Rows as field -> value; a written field is marked so the test sees what was left alone.
struct Rows : FigureRows {
  std::vector<std::map<QString, double>> rows;
  std::vector<QHash<QString, bool>> written;
  explicit Rows(std::vector<std::map<QString, double>> r) : rows(std::move(r)), written(rows.size()) {}
  int count() const override { return int(rows.size()); }
  double value(int row, const QString& f) const override {
    const auto it = rows[size_t(row)].find(f);
    return it == rows[size_t(row)].end() ? 0 : it->second;
  }
  void write(int row, const QString& f, double v) override {
    rows[size_t(row)][f] = v;
    written[size_t(row)][f] = true;
  }
  // "field=value" of the written fields in the order asked, "-" for one left alone
  std::string show(int row, const QStringList& fields) const {
    QStringList out;
    for (const QString& f : fields)
      out << (written[size_t(row)].value(f) ? QString::number(value(row, f), 'g', 12) : QStringLiteral("-"));
    return out.join(u' ').toStdString();
  }
};

// The decimals the expected values were worked out with (a login of an earlier test may have changed them).
struct DefaultDecimals {
  DefaultDecimals() { tovrin::Decimals() = tovrin::DecimalSettings{}; }
};

const QStringList kRankFields{"price", "discountprice", "costPrice", "zktotal", "ml", "mll", "xsbz", "lrbz"};

}  // namespace

TEST(RowFigures, RankingPricesMarginsAndShares) {
  const DefaultDecimals decimals;
  struct Case {
    const char* name;
    std::vector<std::map<QString, double>> rows;
    bool roundMargin;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // 3 for 10: 3.333333, the return row too (no sign); 200 at cost 150: margin 50, rate 25;
      // shares of the page's sums: amount 200, margin 50
      {"prices, margins and shares",
       {{{"Qty", 3}, {"total", 10}, {"discounttotal", 10}, {"costtotal", 8}},
        {{"Qty", -3}, {"total", -10}, {"discounttotal", -10}, {"costtotal", -8}},
        {{"Qty", 4}, {"total", 220}, {"discounttotal", 200}, {"costtotal", 150}}},
       true,
       {"3.333333 3.333333 2.666667 - 2 20 5 4", "3.333333 3.333333 2.666667 - -2 20 -5 -4",
        "55 50 37.5 20 50 25 100 100"}},
      // two rows: margins 30 and 10, amounts 300 and 100; a row of quantity 0 gets only its shares
      {"two rows and a row without quantity",
       {{{"Qty", 1}, {"total", 300}, {"discounttotal", 300}, {"costtotal", 270}},
        {{"Qty", 1}, {"total", 100}, {"discounttotal", 100}, {"costtotal", 90}},
        {{"Qty", 0.00004}, {"total", 5}, {"discounttotal", 5}, {"costtotal", 5}, {"ml", 5}}},
       true,
       {"300 300 270 - 30 10 74.07 66.67", "100 100 90 - 10 10 24.69 22.22", "- - - - - - 1.23 11.11"}},
      // the employee pages keep 12.3456; the others store 12.35
      {"margin rounding", {{{"Qty", 1}, {"total", 100}, {"discounttotal", 100}, {"costtotal", 87.6544}}}, false,
       {"100 100 87.6544 - 12.3456 12.35 100 100"}},
      {"margin rounded", {{{"Qty", 1}, {"total", 100}, {"discounttotal", 100}, {"costtotal", 87.6544}}}, true,
       {"100 100 87.6544 - 12.35 12.35 100 100"}},
      // the page's margin sum 0 or below: no profit share; amount 0: no discount price, rate or sales share
      {"no shares of sums not above 0",
       {{{"Qty", 2}, {"total", 10}, {"discounttotal", 10}, {"costtotal", 15}},
        {{"Qty", 2}, {"total", 0}, {"discounttotal", 0}, {"costtotal", 0}}},
       true,
       {"5 5 7.5 - -5 -50 100 -", "- - - - - - - -"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rows rows(c.rows);
    DeriveFigures(RankingFigures(c.roundMargin), rows);
    for (size_t r = 0; r < c.expected.size(); ++r) EXPECT_EQ(rows.show(int(r), kRankFields), c.expected[r]) << "row " << r;
  }
}

TEST(RowFigures, CommissionRowsWithoutQuantityKeepTheServersValues) {
  const DefaultDecimals decimals;
  // the goods commission query: no rate and no shares; a row of quantity 0 keeps everything
  Rows rows({{{"Qty", 0}, {"total", 50}, {"discounttotal", 40}, {"costtotal", 10}, {"ml", 7}},
             {{"Qty", 4}, {"total", 50}, {"discounttotal", 40}, {"costtotal", 10}}});
  DeriveFigures(GoodsCommissionQuery().rowFigures, rows);
  EXPECT_EQ(rows.show(0, kRankFields), "- - - - - - - -");
  EXPECT_EQ(rows.show(1, kRankFields), "12.5 10 2.5 10 30 - - -");
}

TEST(RowFigures, ComparisonRatiosKeepTheirSign) {
  const DefaultDecimals decimals;
  const QStringList fields{"ml", "ml_", "mlTax", "QtyTax", "TotalTax", "CostTax"};
  Rows rows({// 150 against 100, 80 against 100 in amount, cost 60 against 50
             {{"Qty", 150}, {"Qty_", 100}, {"discounttotal", 80}, {"discounttotal_", 100}, {"costtotal", 60}, {"costtotal_", 50}},
             // returns made the period negative: -50 against 100 is -50.00
             {{"Qty", -50}, {"Qty_", 100}, {"discounttotal", -50}, {"discounttotal_", 100}, {"costtotal", 0}, {"costtotal_", 50}},
             // nothing in the comparison period: no ratio; amount equal to cost keeps the server's margin
             {{"Qty", 5}, {"discounttotal", 20}, {"costtotal", 20}, {"ml", 3}}});
  DeriveFigures(GoodsSalesComparison().rowFigures, rows);
  EXPECT_EQ(rows.show(0, fields), "20 50 40 150 80 120");
  EXPECT_EQ(rows.show(1, fields), "-50 50 -100 -50 -50 -");
  EXPECT_EQ(rows.show(2, fields), "- - - - - -");
}

// 销售统计分析: the cost spreads over the three kinds' quantities; the
// margin is the ordinary sales amount less the whole cost (50 - 39 = 11),
// written on every row.
TEST(RowFigures, AnalysisMarginIsTheOrdinarySalesLessTheWholeCost) {
  const DefaultDecimals decimals;
  const QStringList fields{"xsprice", "psprice", "zsprice", "costPrice", "ml"};
  Rows rows({// sold 10 for 50, 2 distributed for 8, 1 gift for 0; cost of all 13 is 39
             {{"xsQty", 10}, {"xstotal", 50}, {"psQty", 2}, {"pstotal", 8}, {"zsQty", 1}, {"zstotal", 0}, {"costtotal", 39}},
             // nothing sold: no price, the margin still written (0 and negative alike)
             {{"xsQty", 0}, {"zsQty", 0}, {"costtotal", 0}},
             {{"zsQty", 2}, {"costtotal", 6}}});
  DeriveFigures(SalesAnalysis().rowFigures, rows);
  EXPECT_EQ(rows.show(0, fields), "5 4 - 3 11");
  EXPECT_EQ(rows.show(1, fields), "- - - - 0");
  EXPECT_EQ(rows.show(2, fields), "- - - 3 -6");
}

// 进货统计分析: |amount / quantity| in the price decimals where both are not 0.
TEST(RowFigures, PurchaseAnalysisPricesWithoutSign) {
  const DefaultDecimals decimals;
  const QStringList fields{"xsprice", "psprice", "zsprice"};
  Rows rows({{{"xsQty", 4}, {"xstotal", 10}, {"psQty", 3}, {"pstotal", 10}, {"zsQty", 0}, {"zstotal", 5}},
             {{"xsQty", 4}, {"xstotal", -10}, {"psQty", -2}, {"pstotal", -7}, {"zsQty", 2}, {"zstotal", 0}}});
  DeriveFigures(PurchaseAnalysis().rowFigures, rows);
  EXPECT_EQ(rows.show(0, fields), "2.5 3.333333 -");
  EXPECT_EQ(rows.show(1, fields), "2.5 3.5 -");
}

// The figures the list pages derive: the summaries' margin (rounded, none
// on a zero quantity, none for a margin of 0), the cost table's unrounded
// margin after the discount and its rate, the cost lines' margin always,
// the return rates without sign. Each case runs the page's whole declaration
// on one row.
TEST(RowFigures, ListPageMarginsAndReturnRates) {
  const DefaultDecimals decimals;
  struct Case {
    RowFigures decl;
    std::map<QString, double> row;
    QStringList fields;
    const char* expected;
  };
  const QStringList margin{"mlTotal"}, cost{"ml", "mll"}, line{"ml"}, rate{"Tax"};
  const Case cases[] = {
      // the worked rows: qty 4, 90 after discount, cost 60; a return of 2 for -50 at cost -30
      {GoodsSalesDetails().rowFigures, {{"qty", 4}, {"discounttotal", 90}, {"costTotal", 60}}, margin, "30"},
      {GoodsSalesDetails().rowFigures, {{"qty", -2}, {"discounttotal", -50}, {"costTotal", -30}}, margin, "-20"},
      {GoodsSalesDetails().rowFigures, {{"qty", 0}, {"discounttotal", 90}, {"costTotal", 60}}, margin, "-"},
      {GoodsSalesDetails().rowFigures, {{"qty", 4}, {"discounttotal", 60}, {"costTotal", 60}}, margin, "-"},
      {GoodsSalesDetails().rowFigures, {{"qty", 3}, {"discounttotal", 10.005}, {"costTotal", 0}}, margin, "10.01"},
      // total 200, discount 10, cost 150: 40 and 20 %; 300 at cost 200: 100 and 33.33 %
      {SalesCostTable().rowFigures, {{"Total", 200}, {"youhuiTotal", 10}, {"costTotal", 150}}, cost, "40 20"},
      {SalesCostTable().rowFigures, {{"Total", 300}, {"costTotal", 200}}, cost, "100 33.33"},
      {SalesCostTable().rowFigures, {{"Total", 10.0001}}, cost, "10.0001 100"},
      {SalesCostTable().rowFigures, {{"Total", 160}, {"youhuiTotal", 10}, {"costTotal", 150}}, cost, "- 0"},
      {SalesCostTable().rowFigures, {{"Total", 0}, {"costTotal", 40}}, cost, "-40 -"},
      {SalesCostLines().rowFigures, {{"total", 10}, {"costtotal", 10}}, line, "0"},
      {SalesCostLines().rowFigures, {{"total", -6}, {"costtotal", -4}}, line, "-2"},
      // the return rates: 2 of 10 issued, a negative figure without its sign, nothing issued keeps the packet's
      {GoodsSalesReturnStats().rowFigures, {{"thQty", 2}, {"ckQty", 10}}, rate, "20"},
      {GoodsSalesReturnStats().rowFigures, {{"thQty", 1}, {"ckQty", -3}}, rate, "33.33"},
      {GoodsSalesReturnStats().rowFigures, {{"thQty", 1}, {"ckQty", 0}}, rate, "-"},
      {CustomerSalesReturnStats().rowFigures, {{"thTotal", 10}, {"cktotal", 70}}, rate, "14.29"},
  };
  for (const Case& c : cases) {
    Rows rows({c.row});
    DeriveFigures(c.decl, rows);
    EXPECT_EQ(rows.show(0, c.fields), c.expected) << c.fields.join(u' ').toStdString();
  }
}

// A margin is a four-place decimal, not a binary remainder: 33.33 − 20.35 in
// doubles is 12.979999999999997, which a cell, an export and a print would carry.
TEST(RowFigures, MarginsAreExactDecimals) {
  const DefaultDecimals decimals;
  Rows rows({{{"total", 33.33}, {"costtotal", 20.35}}, {{"total", 100.1}, {"costtotal", 87.12}}, {{"total", 1.1}, {"costtotal", 2.2}}});
  DeriveFigures(SalesCostLines().rowFigures, rows);
  EXPECT_EQ(rows.value(0, "ml"), 12.98);
  EXPECT_EQ(rows.value(1, "ml"), 12.98);
  EXPECT_EQ(rows.value(2, "ml"), -1.1);
}

// 全能进销存变动表: the averages of the opening and the two totals, the
// closing figures recomputed from them, each kind's average; a zero
// quantity never divides and leaves the server's value.
TEST(RowFigures, StockMovementClosingFiguresAndAverages) {
  const DefaultDecimals decimals;
  const QStringList fields{"qcPrice", "rkPrice", "ckPrice", "qmQty", "qmPrice", "qmTotal", "jhPrice", "tjckPrice", "wtllPrice"};
  struct Case {
    const char* name;
    std::map<QString, double> row;
    std::string expected;
  };
  const Case cases[] = {
      // 10 at 100, in 5 at 60, out 3 at 33: closing 12 at 127, 127 / 12 = 10.583333
      {"opening, receipts and issues",
       {{"qcQty", 10}, {"qcTotal", 100}, {"rkhjQty", 5}, {"rkhjTotal", 60}, {"ckhjQty", 3}, {"ckhjTotal", 33},
        {"jhQty", 5}, {"jhTotal", 60}, {"wtllQty", 3}, {"wwllTotal", 33}},
       "10 12 11 12 10.583333 127 12 - 11"},
      // a price adjustment moves the amount alone: no price where the quantity is 0
      {"amount without quantity", {{"qcQty", 2}, {"qcTotal", 10}, {"tjckQty", 0}, {"tjckTotal", 5}, {"ckhjTotal", 5}},
       "5 - - 2 2.5 5 - - -"},
      // all gone but an amount left: the amount is written, the average kept
      {"closing quantity 0", {{"qcQty", 3}, {"qcTotal", 30}, {"ckhjQty", 3}, {"ckhjTotal", 29.99}, {"qmPrice", 7}},
       "10 - 9.996667 - - 0.01 - - -"},
      // the closing quantity keeps its four places (not the money's two)
      {"four-place quantity", {{"qcQty", 1.2345}, {"qcTotal", 12.345}}, "10 - - 1.2345 10 12.35 - - -"},
  };
  for (const Case& c : cases) {
    Rows rows({c.row});
    DeriveFigures(tovrin::queries::StockMovementFigures(), rows);
    EXPECT_EQ(rows.show(0, fields), c.expected) << c.name;
  }
}

// 配送商品统计: in transit, not yet distributed, the average prices over the
// distributed quantity and the difference to cost; each only where it is not
// 0 (the prices: where something was distributed), else the server's cell stays.
TEST(RowFigures, DistributedGoodsInTransitOpenAndAveragePrices) {
  const DefaultDecimals decimals;
  const QStringList fields{"ztQty", "psjj", "psce", "cbjj", "wpsQty"};
  // 10 asked, 2 written off, 6 sent for 20 at cost 14, 4 accepted: 2 on the way,
  // 2 still to send, 20/6 and 14/6 in four places, 6 over cost
  Rows rows({{{"sqQty", 10}, {"qzwcQty", 2}, {"psQty", 6}, {"ysQty", 4}, {"psje", 20}, {"cbje", 14}},
             // nothing sent yet: only what is still to send
             {{"sqQty", 5}, {"qzwcQty", 1}},
             // all sent and accepted at cost: only the prices
             {{"sqQty", 8}, {"qzwcQty", 3}, {"psQty", 5}, {"ysQty", 5}, {"psje", 10}, {"cbje", 10}}});
  DeriveFigures(DistributedGoodsStats().rowFigures, rows);
  EXPECT_EQ(rows.show(0, fields), "2 3.3333 6 2.3333 2");
  EXPECT_EQ(rows.show(1, fields), "- - - - 4");
  EXPECT_EQ(rows.show(2, fields), "- 2 - 2 -");
}
