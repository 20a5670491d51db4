// Export of a grid's current view to .xlsx, read back from the sheet XML.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "common/Numbers.h"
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

}  // namespace
}  // namespace tovrin
