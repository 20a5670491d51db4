// The unbound grid's cell store: every kind of value comes back as stored,
// rows move with all their parts, and date cells are written from their
// calendar day.
#include <gtest/gtest.h>

#include "platform/grid/GridCells.h"

using namespace tovrin;
using tovrin::grid::GridCells;

TEST(GridCells, ValuesOfEveryKindComeBackAndRowsMoveWhole) {
  const std::vector<Value> values = {Value(),
                                     Value(true),
                                     Value(int64_t(-42)),
                                     Value(2.75),
                                     Value(Money::fromString("107542.32")),
                                     Value(QStringLiteral("矿泉水")),
                                     Value(QDateTime(QDate(2026, 3, 4), QTime(13, 5, 9))),
                                     Value(QDateTime()),
                                     Value::bytes("\x01\x02"),
                                     Value(QString())};
  GridCells cells;
  for (const Value& v : values) cells.append(v);
  ASSERT_EQ(cells.size(), values.size());
  for (size_t r = 0; r < values.size(); ++r) EXPECT_EQ(cells.value(r), values[r]) << r;

  // overwriting, inserting, moving and erasing keep each cell whole
  cells.set(5, Value(QStringLiteral("长一些的新名称")));
  cells.set(3, Value(QStringLiteral("12.5")));
  cells.insertNull(1);
  EXPECT_TRUE(cells.isNull(1));
  EXPECT_EQ(cells.value(6), Value(QStringLiteral("长一些的新名称")));
  cells.move(6, 0);
  EXPECT_EQ(cells.value(0), Value(QStringLiteral("长一些的新名称")));
  EXPECT_EQ(cells.value(5), Value(QStringLiteral("12.5")));
  cells.move(0, 9);
  EXPECT_EQ(cells.value(9), Value(QStringLiteral("长一些的新名称")));
  EXPECT_EQ(cells.value(8), Value::bytes("\x01\x02"));
  cells.erase(9);
  EXPECT_EQ(cells.size(), values.size());
  EXPECT_EQ(cells.value(9), Value(QString()));

  // numbers and blanks as footers read them
  double d = 0;
  EXPECT_TRUE(cells.number(4, &d));
  EXPECT_DOUBLE_EQ(d, 12.5);  // a number text
  EXPECT_TRUE(cells.number(5, &d));
  EXPECT_DOUBLE_EQ(d, 107542.32);
  EXPECT_FALSE(cells.number(6, &d));  // a date
  EXPECT_TRUE(cells.isBlank(0));
  EXPECT_TRUE(cells.isBlank(9));
  cells.resize(4);
  EXPECT_EQ(cells.value(3), Value(int64_t(-42)));
}

TEST(GridCells, DateCellsAreWrittenFromTheirDay) {
  GridCells cells;
  cells.append(Value(QDate(2026, 1, 5)));
  cells.append(Value(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58))));
  cells.append(Value(QDateTime()));
  cells.append(Value(QDateTime(QDate(1800, 2, 1), QTime(0, 0, 1))));
  struct Case {
    size_t row;
    bool dateOnly;
    const char* text;
  };
  for (const Case& c : {Case{0, false, "2026-01-05"}, Case{1, false, "1999-12-31 23:59:58"}, Case{1, true, "1999-12-31"},
                        Case{2, false, ""}, Case{3, false, "1800-02-01 00:00:01"}})
    EXPECT_EQ(cells.dateText(c.row, c.dateOnly), QString::fromLatin1(c.text)) << c.row;
}
