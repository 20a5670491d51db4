// The .xlsx export read back: the workbook is unzipped and its sheet XML
// checked for captions, number formats, values and the footer formulas.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "common/Error.h"
#include "platform/data/DataSet.h"
#include "platform/xlsx/XlsxExport.h"

namespace tovrin::xlsx {
namespace {

QString unzipPart(const QString& file, const QString& part) {
  QProcess p;
  p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, part});
  p.waitForFinished(20000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

class Rows : public TableSource {
 public:
  std::vector<std::vector<Value>> rows;
  int rowCount() const override { return int(rows.size()); }
  Value cell(int r, int c) const override { return rows[size_t(r)][size_t(c)]; }
};

std::vector<Column> columns() {
  Column name{QStringLiteral("商品全名"), false, QString(), 0, Footer::None, false};
  Column qty{QStringLiteral("数量"), true, QStringLiteral("0.0000"), 0, Footer::Sum, true};
  Column price{QStringLiteral("单价"), true, QStringLiteral("0.00"), 0, Footer::None, true};
  Column code{QStringLiteral("编号"), false, QString(), 0, Footer::Count, false};
  Column rate{QStringLiteral("毛利率"), true, QStringLiteral("0.00%"), 0, Footer::None, true};
  return {name, qty, price, code, rate};
}

TEST(XlsxExport, SmallTableReadBack) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("导出.xlsx"));
  Rows rows;
  rows.rows = {{Value("螺丝"), Value(1.5), Value(2.0), Value("A1"), Value(12.5)},
               {Value("螺母"), Value("2.5"), Value("***"), Value(), Value()},
               {Value("垫片 <&>"), Value(), Value(0.25), Value("A3"), Value()}};
  std::vector<std::pair<int, int>> progress;
  Options o;
  o.sheetName = QStringLiteral("进货单[2027/03]");  // characters Excel refuses in sheet names
  o.progress = [&](int done, int total) {
    progress.emplace_back(done, total);
    return true;
  };
  o.progressStep = 2;
  ExportTable(path, columns(), rows, o);
  ASSERT_TRUE(QFile::exists(path));
  EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 3}, {2, 3}, {3, 3}}));

  const QString sheet = unzipPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
  ASSERT_FALSE(sheet.isEmpty());
  for (const char* text : {"商品全名", "数量", "单价", "编号", "螺丝", "垫片 &lt;&amp;&gt;", "***", "合计"})
    EXPECT_TRUE(sheet.contains(QString::fromUtf8(text))) << text;
  EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"B2\" s=\"")));  // numbers as numbers, formatted
  EXPECT_TRUE(sheet.contains(QStringLiteral("<v>1.5</v>")));
  EXPECT_TRUE(sheet.contains(QStringLiteral("<v>2.5</v>")));  // number text becomes a number
  EXPECT_TRUE(sheet.contains(QStringLiteral("<f>SUM(B2:B4)</f><v>4</v>")));
  EXPECT_TRUE(sheet.contains(QStringLiteral("<f>COUNTA(D2:D4)</f><v>2</v>")));
  EXPECT_TRUE(unzipPart(path, QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("进货单_2027_03_")));
  const QString styles = unzipPart(path, QStringLiteral("xl/styles.xml"));
  EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"0.0000\"")));
  EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"0.00\"")));
  // a percentage is kept as it is shown (12.5 → "12.50%"), not multiplied by 100
  EXPECT_TRUE(sheet.contains(QStringLiteral("<v>12.5</v>")));
  EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"0.00&quot;%&quot;\"")));
}

TEST(XlsxExport, CancelledOrImpossibleExportLeavesNoFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("cancel.xlsx"));
  Rows rows;
  for (int i = 0; i < 50; ++i) rows.rows.push_back({Value("x"), Value(i), Value(1), Value("c"), Value()});
  Options o;
  o.progressStep = 10;
  o.progress = [](int done, int) { return done < 20; };
  try {
    ExportTable(path, columns(), rows, o);
    ADD_FAILURE() << "not cancelled";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), QStringLiteral("导出已取消"));
  }
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));
  EXPECT_THROW(ExportTable(QStringLiteral("/proc/no/such/dir/x.xlsx"), columns(), rows), Error);
}

// Figures computed in binary arithmetic go into the workbook as they read,
// without the noise of their last bits.
TEST(XlsxExport, NumbersWithoutBinaryNoise) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("noise.xlsx"));
  Rows rows;
  rows.rows = {{Value("电水壶"), Value(29 * 338.3), Value(0.1 + 0.2), Value("A1"), Value(1.15 * 3)},
               {Value("卷纸"), Value(123456.7891), Value(-2.675), Value("A2"), Value(80.76)},
               {Value("螺丝"), Value(2.5), Value(0.0001), Value("A3"), Value(-0.5)}};
  ExportTable(path, columns(), rows, Options());
  const QString sheet = unzipPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
  for (const char* v : {"<v>9810.7</v>", "<v>0.3</v>", "<v>3.45</v>", "<v>123456.7891</v>", "<v>-2.675</v>",
                        "<v>80.76</v>", "<v>0.0001</v>", "<v>-0.5</v>", "<f>SUM(B2:B4)</f><v>133269.9891</v>"})
    EXPECT_TRUE(sheet.contains(QString::fromLatin1(v))) << v;
  EXPECT_FALSE(sheet.contains(QStringLiteral("00000000"))) << sheet.toStdString();
  EXPECT_FALSE(sheet.contains(QStringLiteral("99999999"))) << sheet.toStdString();
}

TEST(XlsxExport, DataSetWithItsFieldTypes) {
  DataSet ds;
  ds.addFieldDef(QStringLiteral("code"), FieldType::String, 10);
  ds.addFieldDef(QStringLiteral("qty"), FieldType::Float);
  ds.createDataSet();
  ds.appendRecord({Value("A1"), Value(3.5)});
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("ds.xlsx"));
  ExportDataSet(path, ds);
  const QString sheet = unzipPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
  EXPECT_TRUE(sheet.contains(QStringLiteral("code")));
  EXPECT_TRUE(sheet.contains(QStringLiteral("<v>3.5</v>")));
  EXPECT_FALSE(sheet.contains(QStringLiteral("<f>")));
  EXPECT_EQ(ColumnName(0), QStringLiteral("A"));
  EXPECT_EQ(ColumnName(25), QStringLiteral("Z"));
  EXPECT_EQ(ColumnName(26), QStringLiteral("AA"));
  EXPECT_EQ(ColumnName(701), QStringLiteral("ZZ"));
}

}  // namespace
}  // namespace tovrin::xlsx
