#pragma once
// The report framework's chart: a page declares which of its result columns
// make the chart (the label column and one or more value columns), the
// chart draws them on Qt Charts as bars or lines, and printing goes through
// the page's print path (ChartPrintDetail: the chart's figures as the print
// detail) or, for the picture itself, PrintImage and SaveImage.
//
//   ChartDecl c;
//   c.labelField = "fullname";                  // one point per row
//   c.series = {{"total", "销售额"}};           // one bar set or line per value column
//   c.barColour = OwnerChartColour;             // one colour per point (from index 1)
//   chart->Draw(c, ChartRows(c, dataset), ChartKind::Bar);
//
// With one series and a barColour every bar has its own colour and its own
// legend entry ("label  value"); with several series the bars of a label
// stand side by side, one colour per series.
#include <QChartView>
#include <QColor>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class QLabel;

namespace tovrin {
class DataSet;
}

namespace tovrin::queries {

enum class ChartKind { Bar, Line };

struct ChartSeriesDecl {
  QString field;  // the value column
  QString name;   // its legend text (empty: none)
};

struct ChartDecl {
  QString labelField;                    // the point's label column
  std::vector<ChartSeriesDecl> series;   // the value columns
  int wrapBytes = 0;                     // labels wrapped every n GBK bytes (WrapMbcsText); 0: not wrapped
  std::function<QColor(int index)> barColour;  // colour of the n-th bar (from 1) of a one-series chart; none: the series colour
  QColor lineColour;                     // every line and point in this colour (invalid: the series colour)
  bool pointLabels = true;               // the values written at the points
  bool legendValues = false;             // legend entries "label  value" (one-series bars)
  QString emptyLineNote;                 // shown over the chart when a line has fewer than two points (empty: none)
};

// The chart's figures: the labels and, per series, one value per label.
struct ChartData {
  QStringList labels;
  std::vector<std::vector<double>> values;
  int points() const { return int(labels.size()); }
};

// The rows of a dataset from its first record: label text, values as
// numbers (text that is no number counts 0).
ChartData ChartRows(const ChartDecl& decl, DataSet& rows);
// "name=value" lines: label the trimmed name, value the number after "="
// (0 when it is none); lines without "=" are skipped. One series.
ChartData ChartLines(const QStringList& lines);

// The print detail of a chart: "行号", the label caption and one field per
// series (its name, else its field), one record per point.
void ChartPrintDetail(const ChartDecl& decl, const ChartData& data, const QString& labelCaption, DataSet& detail);

// The fixed chart colour table of the report pages: the colour code of an
// index (blue in the high byte of the low three; a system colour is
// 0xFF000000 + its number); indexes 1 to 28 are the table's, any other
// index 0x800080 purple.
uint32_t ChartColourCode(int index);
// The colour of an index (system colours as their classic default colours).
QColor ChartColour(int index);

class ReportChart : public QChartView {
  Q_OBJECT
 public:
  explicit ReportChart(QWidget* parent = nullptr);

  // Rebuilds the chart from scratch (nothing is kept between draws). A line
  // needs two points: with fewer the chart stays empty, the note shows and
  // the result is false.
  bool Draw(const ChartDecl& decl, const ChartData& data, ChartKind kind);
  // Empties the chart (the title stays).
  void Clear();
  void SetTitle(const QString& title);
  QString Title() const;

  int SeriesCount() const;
  // The texts the legend shows, in its order.
  QStringList LegendTexts() const;
  // The colours of the drawn bars or line points, in point order.
  std::vector<QColor> PointColours() const { return colours_; }
  // The labels as drawn (wrapped).
  QStringList DrawnLabels() const { return drawnLabels_; }
  bool NoteShown() const;

  // Saves the chart as a picture (".bmp" added to a name without a suffix).
  bool SaveImage(const QString& fileName);
  // Prints the chart with the print dialog; false when cancelled.
  bool PrintImage(QWidget* parent);

 private:
  QString title_;
  std::vector<QColor> colours_;
  QStringList drawnLabels_;
  QLabel* note_ = nullptr;
};

}  // namespace tovrin::queries
