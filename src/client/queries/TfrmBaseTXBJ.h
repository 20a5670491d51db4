#pragma once
// The chart comparison dialog ("图形比较") of the report pages: one point per
// "name=value" line on the framework's chart (ReportChart), drawn as bars
// (柱状图, the default; the colours of the chart colour table from index 1,
// values marked) or as a line (线型图, from two points on, every point red);
// "打印" prints the chart, "保存图片" saves it as a bitmap (".bmp" added),
// "退出(&C)" closes.
#include <QString>
#include <QStringList>
#include <vector>

#include "client/common/dialogs/TfrmBaseDialog.h"

#include "client/queries/ReportChart.h"

class QComboBox;

namespace tovrin::queries {

class TfrmBaseTXBJ : public TfrmBaseDialog {
  Q_OBJECT
 public:
  TfrmBaseTXBJ(const QString& title, const QStringList& lines, QWidget* parent = nullptr);

  // Rebuilds the chart: 0 bars, 1 a line (empty below two points).
  void DrawChart(int kind);
  int SeriesCount() const;
  ReportChart* Chart() const { return view_; }
  QComboBox* cbtype() const { return cbtype_; }
  // Saves the chart; ".bmp" is added to a name without it. False when it could not be written.
  bool SaveImage(const QString& fileName);

 private:
  ChartData data_;
  QComboBox* cbtype_ = nullptr;
  ReportChart* view_ = nullptr;
};

// Shows the dialog modally with the title as caption, title label and chart
// title. Through the dialog answerer (tests): kind "chart", text the title,
// values the lines; the dialog is not shown.
void ShowChartComparison(const QString& title, const QStringList& lines, QWidget* parent = nullptr);

}  // namespace tovrin::queries
