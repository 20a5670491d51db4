// The purchase receipt's own rules: the payment due date of a supplier
// settling on a day of the month, and the freight allocation.
#include <gtest/gtest.h>

#include "client/bills/purchase/fuBillJHD.h"
#include "common/Numbers.h"

using namespace tovrin;
using namespace tovrin::bills;

TEST(PaymentDueDate, DayOfTheMonthWithFallback) {
  struct Case {
    QDate bill;
    int day;
    QDate due;
  };
  const Case cases[] = {
      {{2015, 4, 10}, 31, {2015, 4, 30}},   // day 31 of April is invalid
      {{2015, 12, 20}, 15, {2016, 1, 15}},  // into January of the next year
      {{2015, 12, 15}, 15, {2015, 12, 15}},
      {{2015, 1, 31}, 30, {2015, 2, 28}},   // 02-30 and 02-29 are invalid
      {{2024, 2, 10}, 31, {2024, 2, 29}},   // a leap February: 02-31 and 02-30 fail
      {{2023, 2, 10}, 31, {2023, 2, 28}},   // three days back, the last try
      {{2015, 1, 31}, 0, QDate()},          // no settlement day
  };
  for (const Case& c : cases) EXPECT_EQ(PaymentDueDate(c.bill, c.day), c.due) << c.bill.toString().toStdString();
}

TEST(FreightShares, LastGoodsLineTakesTheRest) {
  DecimalSettings saved = Decimals();
  Decimals().TotalDot = 2;
  const std::vector<double> s = FreightShares({1, 1, 0, 1}, {true, true, false, true}, 100);
  ASSERT_EQ(s.size(), 4u);
  EXPECT_DOUBLE_EQ(s[0], 33.33);
  EXPECT_DOUBLE_EQ(s[1], 33.33);
  EXPECT_DOUBLE_EQ(s[2], 0);
  EXPECT_DOUBLE_EQ(s[3], 33.34);
  EXPECT_TRUE(FreightShares({0, 0}, {true, true}, 100).empty());  // all quantities 0: nothing
  // a quantity on a line without goods does not thin the goods lines' shares
  const std::vector<double> t = FreightShares({1, 2, 1}, {true, false, true}, 100);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_DOUBLE_EQ(t[0], 50);
  EXPECT_DOUBLE_EQ(t[1], 0);
  EXPECT_DOUBLE_EQ(t[2], 50);
  Decimals() = saved;
}
