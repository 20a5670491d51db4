#include "platform/grid/GridExport.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QProgressDialog>

#include "common/Error.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/NumberFormat.h"

#include <memory>

namespace tovrin {

namespace {
xlsx::Footer footerOf(FooterKind k) {
  switch (k) {
    case FooterKind::Sum: return xlsx::Footer::Sum;
    case FooterKind::Count: return xlsx::Footer::Count;
    case FooterKind::Max: return xlsx::Footer::Max;
    case FooterKind::Min: return xlsx::Footer::Min;
    case FooterKind::Average: return xlsx::Footer::Average;
    case FooterKind::None: break;
  }
  return xlsx::Footer::None;
}

class GridSource : public xlsx::TableSource {
 public:
  GridSource(const GridModel& m, std::vector<int> cols) : m_(m), cols_(std::move(cols)) {}
  int rowCount() const override { return m_.viewRowCount(); }
  Value cell(int row, int col) const override {
    const int c = cols_[size_t(col)];
    const int record = m_.recordAt(row);
    const GridColumn& gc = m_.column(c);
    if (m_.isMasked(c)) return Value(QStringLiteral("***"));
    if (gc.isNumber()) return m_.value(record, c);
    return Value(m_.displayText(record, c));
  }

 private:
  const GridModel& m_;
  std::vector<int> cols_;
};
}  // namespace

void ExportGridToXlsx(const BandedGrid& grid, const QString& path, const xlsx::Options& options) {
  const GridModel& m = *grid.model();
  std::vector<int> cols;
  std::vector<xlsx::Column> out;
  for (int c : grid.visualOrder()) {
    const GridColumn& gc = m.column(c);
    if (!gc.visible) continue;
    xlsx::Column x;
    x.caption = gc.caption();
    x.number = gc.isNumber() && !m.isMasked(c);
    x.numberFormat = gc.isNumber() ? MaskOf(gc.numberKind()) : QString();
    x.width = gc.width > 0 ? gc.width / 7.0 : 0;
    x.footer = m.isMasked(c) ? xlsx::Footer::None : footerOf(gc.tags.footer);
    x.alignRight = gc.alignment & Qt::AlignRight;
    cols.push_back(c);
    out.push_back(x);
  }
  xlsx::ExportTable(path, out, GridSource(m, cols), options);
}

QString ExportGridToExcel(const BandedGrid& grid, QWidget* parent, const QString& fileNamePrefix) {
  const QString suggested = QDir::home().filePath(fileNamePrefix + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                                                  QStringLiteral(".xlsx"));
  QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("转成Excel"), suggested,
                                              QStringLiteral("Excel 工作簿 (*.xlsx)"));
  if (path.isEmpty()) return QString();
  if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) path += QStringLiteral(".xlsx");
  const int rows = grid.model()->viewRowCount();
  xlsx::Options o;
  o.sheetName = fileNamePrefix.isEmpty() ? QStringLiteral("Sheet1") : fileNamePrefix;
  std::unique_ptr<QProgressDialog> progress;
  if (rows > 1000) {
    progress = std::make_unique<QProgressDialog>(QStringLiteral("正在导出数据，请稍等......"), QStringLiteral("取消"), 0,
                                                 rows, parent);
    progress->setWindowTitle(QStringLiteral("转成Excel"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(0);
    o.progressStep = std::max(100, rows / 100);
    o.progress = [&](int done, int) {
      progress->setValue(done);
      QApplication::processEvents();
      return !progress->wasCanceled();
    };
  }
  try {
    ExportGridToXlsx(grid, path, o);
  } catch (const Error& e) {
    if (progress && progress->wasCanceled()) return QString();
    throw;
  }
  return path;
}

}  // namespace tovrin
