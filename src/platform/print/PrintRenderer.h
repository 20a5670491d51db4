#pragma once
// Lays a print out on pages and paints it: the title on every page, the
// header fields on the first page (or every page), the detail table with its
// column captions repeated on every page, the footer sums and footer fields
// on the last page, the further tables (sections) under them, and "第 n 页 / 共 m 页" at the foot of each page.
// Works on any paged device: a printer, the preview, a PDF file.
#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

#include "platform/print/PrintData.h"
#include "platform/print/PrintTemplate.h"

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

class PrintRenderer {
 public:
  PrintRenderer(const PrintTemplate& t, const PrintData& d);

  // Lays the print out for a device whose paint area (the page inside its
  // margins) is `size` device pixels; returns the number of pages (at least 1).
  int paginate(const QPaintDevice* device, const QSizeF& size);
  int pageCount() const { return int(pages_.size()); }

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

 private:
  struct Page {
    int firstRow = 0;
    int rowCount = 0;
    bool header = false;
    bool footer = false;
  };
  QFont font(double pt, bool bold = false) const;
  double mm(double v) const { return v * dpi_ / 25.4; }
  double titleHeight() const;
  double headerHeight() const;
  double footerHeight() const;
  double sectionCaptionHeight() const;
  // Paints a further table from `y` on; returns the height below it.
  double paintSection(QPainter& p, const PrintTable& s, double y) const;
  void paintFields(QPainter& p, const QList<TemplateField>& fields, int perLine, double top, double pt) const;

  PrintTemplate t_;
  const PrintData& d_;
  QList<int> cols_;        // visible template columns
  QList<int> dataIndex_;   // their detail field index (-1 absent)
  QList<double> colX_, colW_;
  QStringList sums_;       // per template column
  QList<double> sumValues_;
  bool anySum_ = false;
  QString family_;
  const QPaintDevice* device_ = nullptr;
  double dpi_ = 96;
  QSizeF area_;
  double rowH_ = 0, pageNoH_ = 0;
  QList<Page> pages_;
};

}  // namespace tovrin::print
