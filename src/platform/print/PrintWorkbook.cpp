// The print's workbook export through the shared table export: the title
// line with the print variables, the captions, the rows (numbers as numbers
// with the column masks) and the sums.
#include <QStringList>
#include <vector>

#include "platform/print/PrintSession.h"
#include "platform/xlsx/XlsxExport.h"

namespace tovrin::print {

namespace {

class PrintRows : public xlsx::TableSource {
 public:
  PrintRows(const PrintData& d, QList<int> fieldIndex) : d_(d), fi_(std::move(fieldIndex)) {}
  int rowCount() const override { return int(d_.rows.size()); }
  Value cell(int row, int col) const override {
    const int fi = fi_[col];
    const QStringList& r = d_.rows[row];
    return fi >= 0 && fi < r.size() ? Value(r[fi]) : Value();
  }

 private:
  const PrintData& d_;
  QList<int> fi_;
};

}  // namespace

void WriteWorkbook(const PrintTemplate& t, const PrintData& d, const QString& file) {
  std::vector<xlsx::Column> cols;
  QList<int> fieldIndex;
  for (const auto& c : t.columns) {
    if (!c.visible) continue;
    // a figure of the page stays a number cell with its format, and the
    // sums follow what the page's footer sums, whatever the template knew
    const DetailFormat* page = d.format(c.field);
    const bool lineNo = c.field == kLineNoField;
    xlsx::Column x;
    x.caption = c.caption.isEmpty() ? c.field : QString(c.caption).replace(QLatin1Char('\n'), QLatin1Char(' '));
    x.number = !c.mask.isEmpty() || (page && page->number) || lineNo;
    x.numberFormat = !c.mask.isEmpty() ? c.mask : page ? page->mask : lineNo ? QStringLiteral("0") : QString();
    x.width = std::max(4.0, c.widthMm / 2.0);
    x.footer = c.sum || (page && page->number && page->sum) ? xlsx::Footer::Sum : xlsx::Footer::None;
    x.alignRight = c.align == Align::Right || x.number;
    cols.push_back(x);
    fieldIndex.append(d.fieldIndex(c.field));
  }
  // the heading lines above the table, one row each: the title lines and
  // every printed variable
  xlsx::Options o;
  for (const QString& s : {d.expand(t.title), d.expand(t.subtitle)})
    if (!s.isEmpty()) o.titleLines << s;
  for (const auto& f : t.headerFields + t.footerFields)
    if (f.visible) o.headingLines << (f.caption.isEmpty() ? f.name : f.caption) + QStringLiteral("：") + d.variable(f.name);
  o.footer = t.footerSums;
  o.footerCaption = t.sumCaption;
  xlsx::ExportTable(file, cols, PrintRows(d, fieldIndex), o);
}

}  // namespace tovrin::print
