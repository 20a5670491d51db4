// The framework's chart and the chart comparison dialog.
#include <gtest/gtest.h>

#include <QBarCategoryAxis>
#include <QChart>
#include <QComboBox>
#include <QDir>
#include <QFile>

#include "client/common/dialogs/DialogHook.h"
#include "client/queries/ReportChart.h"
#include "client/queries/TfrmBaseTXBJ.h"
#include "platform/data/DataSet.h"
#include "support/TestSupport.h"

using namespace tovrin;
using namespace tovrin::queries;

TEST(Chart, LinesAndRowsGiveThePoints) {
  const ChartData lines = ChartLines({" 一月 =1234.5", "二月=0", "三月=abc", "没有等号"});
  ASSERT_EQ(lines.points(), 3);
  EXPECT_EQ(lines.labels[0], "一月");
  EXPECT_DOUBLE_EQ(lines.values[0][0], 1234.5);
  EXPECT_DOUBLE_EQ(lines.values[0][2], 0);

  DataSet rows;
  rows.addFieldDef("fullname", FieldType::String, 40);
  rows.addFieldDef("total", FieldType::Float);
  rows.addFieldDef("qty", FieldType::String, 20);
  rows.createDataSet();
  rows.appendRecord({Value(QStringLiteral("2026-11")), Value(120.5), Value(QStringLiteral("3"))});
  rows.appendRecord({Value(QStringLiteral("2026-12")), Value(-8.0), Value(QStringLiteral("x"))});
  ChartDecl d;
  d.labelField = "fullname";
  d.series = {{"total", "金额"}, {"qty", "数量"}};
  const ChartData data = ChartRows(d, rows);
  EXPECT_EQ(data.labels, QStringList({"2026-11", "2026-12"}));
  EXPECT_EQ(data.values[0], std::vector<double>({120.5, -8}));
  EXPECT_EQ(data.values[1], std::vector<double>({3, 0}));

  DataSet detail;
  ChartPrintDetail(d, data, "月份", detail);
  EXPECT_EQ(detail.fieldNames(), QStringList({"行号", "月份", "金额", "数量"}));
  ASSERT_EQ(detail.recordCount(), 2);
  detail.last();
  EXPECT_EQ(detail.fieldByName("行号").asString(), "2");
  EXPECT_DOUBLE_EQ(detail.fieldByName("金额").asFloat(), -8);
}

TEST(Chart, ColourTableBarsLinesAndWrappedLabels) {
  EXPECT_EQ(ChartColourCode(1), 0x008000u);
  EXPECT_EQ(ChartColourCode(15), 0xFF00000Au);  // system colour 10
  EXPECT_EQ(ChartColourCode(28), 0xFF000018u);
  EXPECT_EQ(ChartColourCode(0), 0x800080u);
  EXPECT_EQ(ChartColourCode(29), 0x800080u);
  EXPECT_EQ(ChartColour(3), QColor(0, 0, 255));  // 0xFF0000 is blue
  EXPECT_EQ(ChartColour(4), QColor(255, 0, 0));

  QStringList lines;
  for (int i = 1; i <= 30; ++i) lines << QStringLiteral("点%1=%2").arg(i).arg(i * 10);
  ChartDecl bars;
  bars.series = {{"value", {}}};
  bars.barColour = ChartColour;
  bars.lineColour = ChartColour(4);
  bars.wrapBytes = 10;
  bars.emptyLineNote = "无数据或单个值不能显示折线图";
  ReportChart chart;
  ASSERT_TRUE(chart.Draw(bars, ChartLines(lines), ChartKind::Bar));
  const std::vector<QColor> colours = chart.PointColours();
  ASSERT_EQ(colours.size(), 30u);
  for (int i = 0; i < 28; ++i) EXPECT_EQ(colours[size_t(i)], ChartColour(i + 1)) << i;
  EXPECT_EQ(colours[28], QColor(0x80, 0, 0x80));
  EXPECT_EQ(colours[29], QColor(0x80, 0, 0x80));

  ASSERT_TRUE(chart.Draw(bars, ChartLines({"一二三四五六七八=1", "一二三四五六七八九十=2"}), ChartKind::Line));
  EXPECT_EQ(chart.DrawnLabels(), QStringList({"一二三四五\n六七八", "一二三四五\n六七八九十"}));
  // the axis shows the two lines (it writes rich text)
  QStringList axis;
  for (QAbstractAxis* a : chart.chart()->axes(Qt::Horizontal))
    if (auto* c = qobject_cast<QBarCategoryAxis*>(a)) axis = c->categories();
  EXPECT_EQ(axis, QStringList({"一二三四五<br>六七八", "一二三四五<br>六七八九十"}));
  for (const QColor& c : chart.PointColours()) EXPECT_EQ(c, QColor(255, 0, 0));
  EXPECT_FALSE(chart.NoteShown());
  EXPECT_EQ(chart.LegendTexts(), QStringList{QString()});  // without values in the legend: the line, unnamed
  // with values in the legend: each point with its value, bars and line alike
  bars.legendValues = true;
  for (ChartKind kind : {ChartKind::Bar, ChartKind::Line}) {
    ASSERT_TRUE(chart.Draw(bars, ChartLines({"一月=12", "二月=-3.5"}), kind));
    EXPECT_EQ(chart.LegendTexts(), QStringList({"一月  12", "二月  -3.5"})) << int(kind);
    EXPECT_EQ(chart.SeriesCount(), 1);
  }
  bars.legendValues = false;

  EXPECT_FALSE(chart.Draw(bars, ChartLines({"一月=1"}), ChartKind::Line));  // a line needs two points
  EXPECT_EQ(chart.SeriesCount(), 0);
  EXPECT_TRUE(chart.NoteShown());
  EXPECT_TRUE(chart.Draw(bars, ChartLines({"一月=1"}), ChartKind::Bar));
  EXPECT_FALSE(chart.NoteShown());
}

TEST(Chart, ComparisonDialog) {
  TfrmBaseTXBJ chart("图形分析--矿泉水", {"一月=12", "二月=30"});
  EXPECT_EQ(chart.windowTitle(), "图形分析--矿泉水");
  EXPECT_EQ(chart.SeriesCount(), 1);  // the bars
  chart.cbtype()->setCurrentIndex(1);
  EXPECT_EQ(chart.SeriesCount(), 1);  // the line
  TfrmBaseTXBJ single("一个点", {"一月=12"});
  single.DrawChart(1);
  EXPECT_EQ(single.SeriesCount(), 0);  // a line needs two points
  const QString file = test::freshDir("chart") + "/月份";
  ASSERT_TRUE(chart.SaveImage(file));
  EXPECT_TRUE(QFile::exists(file + ".bmp"));
  ScriptedDialogs dialogs;
  ShowChartComparison("图形分析", {"一月=1"});
  ASSERT_NE(dialogs.last("chart"), nullptr);
  EXPECT_EQ(dialogs.last("chart")->values, QStringList({"一月=1"}));
}
