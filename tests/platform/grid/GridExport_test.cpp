// Export of a grid's current view to .xlsx, read back from the sheet XML.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "common/Numbers.h"
#include "common/Money.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridExport.h"

namespace tovrin {
namespace {

QString sheetOf(const QString& file) {
  QProcess p;
  p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/worksheets/sheet1.xml")});
  p.waitForFinished(20000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(GridExport, CurrentViewWithFormatsFootersAndMasks) {
  BandedGrid g;
  g.addBand(QStringLiteral("商品信息"), 500, true);
  g.addColumn(QStringLiteral("[]"), QStringLiteral("goodsid"), false, 0, 0);
  g.addColumn(QStringLiteral("[%SET%CNT%]商品编号"), QStringLiteral("goodsCode"), true, 90, 0);
  g.addColumn(QStringLiteral("[]商品全名"), QStringLiteral("goodsname"), true, 120, 0);
  g.addColumn(QStringLiteral("[%NUM%SUM%Q%]数量"), QStringLiteral("qty"), true, 80, 0);
  g.addColumn(QStringLiteral("[%NUM%P%Cost%]单价"), QStringLiteral("price"), true, 80, 0);
  g.addColumn(QStringLiteral("[%DATA%]有效期至"), QStringLiteral("yxq"), true, 100, 0);
  g.setRowCount(3);
  const char* names[] = {"螺丝", "螺母", "垫片"};
  for (int r = 0; r < 3; ++r) {
    g.setCellValue(QStringLiteral("goodsid"), r, 100 + r);
    g.setCellValue(QStringLiteral("goodsCode"), r, QStringLiteral("A%1").arg(r));
    g.setCellValue(QStringLiteral("goodsname"), r, QString::fromUtf8(names[r]));
    g.setCellValue(QStringLiteral("qty"), r, r + 1.5);
    g.setCellValue(QStringLiteral("price"), r, 9.75);
  }
  g.setCellValue(QStringLiteral("yxq"), 0, QDateTime(QDate(2027, 3, 1), QTime(0, 0)));
  g.setVisualOrder({0, 2, 1, 3, 4, 5});  // the user put the name first
  g.sortByColumn(3, Qt::DescendingOrder);
  g.setCostVisible(false);

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("进货单.xlsx"));
  int calls = 0;
  xlsx::Options o;
  o.progress = [&](int, int) { return ++calls > 0; };
  ExportGridToXlsx(g, path, o);
  EXPECT_GE(calls, 2);
  const QString sheet = sheetOf(path);
  ASSERT_FALSE(sheet.isEmpty());
  // shown columns in shown order; the hidden id column is left out
  const int name = sheet.indexOf(QStringLiteral("商品全名")), code = sheet.indexOf(QStringLiteral("商品编号"));
  EXPECT_TRUE(name >= 0 && code > name);
  EXPECT_FALSE(sheet.contains(QStringLiteral("<v>100</v>")));
  // rows in shown order: quantity descending, so 垫片 comes first
  EXPECT_LT(sheet.indexOf(QStringLiteral("垫片")), sheet.indexOf(QStringLiteral("螺丝")));
  EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"C2\" s=\"")));
  EXPECT_TRUE(sheet.contains(QStringLiteral("<v>3.5</v>")));
  EXPECT_TRUE(sheet.contains(QStringLiteral("<f>SUM(C2:C4)</f><v>7.5</v>")));
  EXPECT_TRUE(sheet.contains(QStringLiteral("<f>COUNTA(B2:B4)</f><v>3</v>")));
  // masked cost figures stay masked
  EXPECT_TRUE(sheet.contains(QStringLiteral("***")));
  EXPECT_FALSE(sheet.contains(QStringLiteral("9.75")));
  EXPECT_TRUE(sheet.contains(QStringLiteral("2027-03-01")));
}

TEST(GridExport, MoneyValuesOfAnUntaggedAmountAreMoneyAndSumsAreCachedAsShown) {
  Decimals().TotalDot = 2;
  DataSet ds;
  ds.addFieldDef(QStringLiteral("name"), FieldType::String, 20);
  ds.addFieldDef(QStringLiteral("Total"), FieldType::Money);
  ds.addFieldDef(QStringLiteral("rate"), FieldType::Float);
  ds.addFieldDef(QStringLiteral("amount"), FieldType::Float);
  ds.addFieldDef(QStringLiteral("unitRate"), FieldType::Money);
  ds.createDataSet();
  // amounts of five places: 1.005 + 2.0004 + 3.00001 = 6.00541, shown and cached as 6.01
  ds.appendRecord({Value(QStringLiteral("甲")), Value(Money::fromDouble(6000)), Value(0.125), Value(1.005), Value(Money::fromDouble(24))});
  ds.appendRecord({Value(QStringLiteral("乙")), Value(Money::fromDouble(1602.3)), Value(1.5), Value(2.0004), Value()});
  ds.appendRecord({Value(QStringLiteral("丙")), Value(), Value(2.0), Value(3.00001), Value()});
  BandedGrid g;
  g.addBand(QString(), 500, true);
  g.addColumn(QStringLiteral("名称"), QStringLiteral("name"), false, 80, 0);
  g.addColumn(QStringLiteral("累计金额"), QStringLiteral("Total"), false, 80, 0);  // no tags: money under an amount
  g.addColumn(QStringLiteral("比率"), QStringLiteral("rate"), false, 80, 0);        // a float of no kind stays as it is
  g.addColumn(QStringLiteral("[%SUM%M%]金额"), QStringLiteral("amount"), false, 80, 0);
  g.addColumn(QStringLiteral("换算率"), QStringLiteral("unitRate"), false, 80, 0);  // money on the wire, no amount
  ASSERT_TRUE(g.model()->loadDataSet(ds));
  EXPECT_EQ(g.model()->displayText(0, 1), "6000.00");
  EXPECT_EQ(g.model()->displayText(1, 1), "1602.30");
  EXPECT_EQ(g.model()->displayText(1, 2), "1.5");
  EXPECT_EQ(g.model()->displayText(0, 4), "24");
  EXPECT_EQ(g.model()->column(1).alignment & Qt::AlignRight, Qt::AlignRight);

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("余额.xlsx"));
  ExportGridToXlsx(g, path);
  const QString sheet = sheetOf(path);
  // 6000 and 1602.3 are number cells of a styled column, the rate stays text
  EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"B2\" s=\"")) && sheet.contains(QStringLiteral("<v>6000</v>")));
  EXPECT_TRUE(sheet.contains(QStringLiteral("<v>1602.3</v>")));
  EXPECT_FALSE(sheet.contains(QStringLiteral("<v>0.125</v>")));
  EXPECT_TRUE(sheet.contains(QStringLiteral("<f>SUM(D2:D4)</f><v>6.01</v>"))) << sheet.toStdString();
}

}  // namespace
}  // namespace tovrin
