// The chart comparison dialog: its points and its two kinds of chart.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>

#include "client/common/dialogs/DialogHook.h"
#include "client/queries/TfrmBaseTXBJ.h"
#include "support/TestSupport.h"

using namespace tovrin;
using namespace tovrin::queries;

TEST(Chart, PointsBarsAndLine) {
  const std::vector<ChartPoint> points = ChartPoints({" 一月 =1234.5", "二月=0", "三月=abc", "没有等号"});
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].label, "一月");
  EXPECT_DOUBLE_EQ(points[0].value, 1234.5);
  EXPECT_DOUBLE_EQ(points[2].value, 0);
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
