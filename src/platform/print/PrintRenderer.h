#pragma once
// Lays a print out on pages and paints it: the title on every page, the
// header fields on the first page (or every page), the detail table with its
// column captions repeated on every page, the footer sums and footer fields
// on the last page, the further tables (sections) under them, and "第 n 页 / 共 m 页" at the foot of each page.
// Figures are never cut: see paginate().
// Works on any paged device: a printer, the preview, a PDF file.
#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

#include "platform/print/PrintData.h"
#include "platform/print/PrintTemplate.h"

class QFontMetricsF;
class QPainter;
class QPagedPaintDevice;
class QPaintDevice;

namespace tovrin::print {

// The family used for Chinese text: the template's family when installed,
// else the first installed of the common CJK families, else the default font.
QString ChineseFontFamily(const QString& preferred = {});

// The page set-up of a template (paper, orientation, margins in mm).
QPageLayout PageLayoutOf(const PrintTemplate& t);

// The text a detail cell prints: numbers through the column's mask, other
// text as it is.
QString CellText(const TemplateColumn& c, const QString& value);

// The text with its line ends where the print wraps it in the width: at
// its own line ends, after spaces, a caption's colon and punctuation first;
// a piece wider than a line breaks between Chinese characters, never inside
// a run of Latin letters and digits nor between such a run and the
// character after it ("100号" stays whole) while that unit fits a line.
QString LaidOutText(const QFontMetricsF& fm, const QString& text, double width);

class PrintRenderer {
 public:
  PrintRenderer(const PrintTemplate& t, const PrintData& d);

  // Lays the print out for a device whose paint area (the page inside its
  // margins) is `size` device pixels; returns the number of pages (at least 1).
  //
  // No figure is ever cut: a column is at least as wide as its widest value
  // (caption, rows, sum) at the print font; numbers and dates stay on one
  // line, text (names, notes, header fields) wraps. When the columns do not
  // fit the width, the captions wrap first (values stay on one line), then
  // the text columns are narrowed, then the font is lowered down to kFloorPt, and then the columns continue on further page
  // bands (each band repeating the leading line-number and name columns).
  int paginate(const QPaintDevice* device, const QSizeF& size);
  int pageCount() const { return int(pages_.size()); }
  // Column bands the last layout needed (1 when every column fits the width).
  int bandCount() const { return int(bands_.size()); }
  // The body font size the last layout chose.
  double bodyPt() const { return pt_; }
  // Whether every column fits a paint area `width` device pixels wide (at
  // the floor font at worst): the engine turns a portrait page to landscape
  // when it does not.
  bool fitsWidth(const QPaintDevice* device, double width);

  // Paints one page (0-based) of the last layout with the painter's origin
  // at the top-left of the paint area.
  void paintPage(QPainter& p, int page) const;

  // Lays out and paints the print `copies` times on an open painter of a
  // paged device (a new page between pages); pages `from` to `to` (1-based,
  // 0 = all, clamped to the pages there are). The painter must be active.
  void paintAll(QPainter& p, QPagedPaintDevice& device, int copies = 1, int from = 0, int to = 0);

  // The footer sum of a column ("" when the column is not summed).
  QString sumText(int column) const;
  double sumValue(int column) const;

  // The smallest body font the layout lowers to before it turns the page or
  // continues on a further band.
  static constexpr double kFloorPt = 7.0;

 private:
  struct Page {
    int band = 0;
    int firstRow = 0;
    int rowCount = 0;
    bool header = false;
    bool footer = false;     // the sums under this band's last rows
    bool lastPage = false;   // sections and footer fields
  };
  // One band: the visible columns it prints (indices into cols_) and their widths.
  struct Band {
    QList<int> cols;
    QList<double> x, w;
  };
  QFont font(double pt, bool bold = false) const;
  double mm(double v) const { return v * dpi_ / 25.4; }
  double titleHeight() const;
  double headerHeight() const;
  double footerFieldsHeight() const;
  double sectionHeight(const PrintTable& s) const;
  double sumRowHeight() const;
  // Wrapped height of a text in a cell of width w (padding included).
  double textHeight(const QString& text, double w, const QFont& f) const;
  double rowHeight(const Band& b, int row) const;
  double captionHeight(const Band& b) const;
  QString cellText(int k, int row) const;  // k: index into cols_
  // The widths of the visible columns at a font; false when they cannot fit `width`.
  bool fitColumns(double pt, double width, QList<double>* widths) const;
  // The same for some of them (indices into cols_); widths in their order.
  bool fitColumns(double pt, double width, const QList<int>& ks, QList<double>* widths) const;
  void layBands(double width);
  // Paints a further table from `y` on; returns the height below it.
  double paintSection(QPainter& p, const PrintTable& s, double y) const;
  QList<double> sectionWidths(const PrintTable& s) const;
  // Field lines: each line's height for the fields laid `perLine` to a line.
  QList<double> fieldLineHeights(const QList<TemplateField>& fields, int perLine, double pt) const;
  void paintFields(QPainter& p, const QList<TemplateField>& fields, int perLine, double top, double pt) const;

  PrintTemplate t_;
  const PrintData& d_;
  QList<int> cols_;        // visible template columns
  QList<int> dataIndex_;   // their detail field index (-1 absent)
  QList<bool> whole_;      // numbers, dates, codes, line numbers: one line, never narrowed
  QStringList sums_;       // per template column
  QList<double> sumValues_;
  bool anySum_ = false;
  QString family_;
  const QPaintDevice* device_ = nullptr;
  double dpi_ = 96;
  QSizeF area_;
  double pt_ = 9;          // the body font of the layout
  QFont body_, bold_;      // at pt_
  QList<QList<double>> heights_;  // per band, the height of every row
  double rowH_ = 0, pageNoH_ = 0;
  QList<Band> bands_;
  QList<Page> pages_;
};

}  // namespace tovrin::print
