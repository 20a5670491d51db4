#include "platform/print/PrintSession.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "common/AppDir.h"
#include "common/Error.h"
#include "common/IniFile.h"
#include "platform/data/DataSet.h"
#include "platform/print/PrintRenderer.h"

namespace tovrin::print {

namespace {

PrintResult failed(const QString& error) {
  PrintResult r;
  r.ok = false;
  r.error = error;
  return r;
}

}  // namespace

PrintSession::PrintSession(const PrintJob& job) : job_(job) {
  if (job_.templateName.trimmed().isEmpty()) job_.templateName = QStringLiteral("打印");
  dir_ = job_.programDir.isEmpty() ? GetAppDir() : job_.programDir;
  // the page's own print.ini object, so both sides see each other's keys
  if (job_.printIni) {
    ini_ = job_.printIni;
  } else {
    ownIni_ = std::make_unique<IniFile>(QDir(dir_).filePath(QStringLiteral("print.ini")));
    ini_ = ownIni_.get();
  }
  allowance_ = ReadAllowance(*ini_);
  data_ = FromDataSets(job_.header, job_.detail);
  for (const PrintSection& sec : job_.sections)
    if (sec.rows && sec.rows->active() && sec.rows->recordCount() > 0) data_.sections.append(TableOf(sec.caption, *sec.rows));
  data_.defaultFields = job_.defaultColumns;
  data_.hiddenVariables = job_.hiddenVariables;
  data_.formats = job_.formats;
  tpl_ = TemplateFor(dir_, job_.templateName, data_, &notice_);
}

PrintSession::~PrintSession() = default;

QString PrintSession::templateFile() const { return TemplateFile(dir_, job_.templateName); }

bool PrintSession::paint(QPrinter& printer, int copies, QString* error, const PrintTemplate* other) const {
  const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
  PrintRenderer r(other ? *other : tpl_, data_);
  // columns that do not fit a portrait page even at the floor font turn it
  // to landscape (before the painter starts: the first page takes the layout)
  QPageLayout layout = printer.pageLayout();
  if (layout.orientation() == QPageLayout::Portrait &&
      !r.fitsWidth(&printer, layout.paintRectPixels(printer.resolution()).width())) {
    layout.setOrientation(QPageLayout::Landscape);
    printer.setPageLayout(layout);
  }
  QPainter p;
  if (!p.begin(&printer)) {
    *error = pdf ? QStringLiteral("无法写入文件 %1").arg(printer.outputFileName())
                 : QStringLiteral("无法连接打印机 %1").arg(printer.printerName());
    return false;
  }
  const bool range = printer.printRange() == QPrinter::PageRange;
  r.paintAll(p, printer, copies, range ? printer.fromPage() : 0, range ? printer.toPage() : 0);
  const bool ended = p.end();
  if (!ended || printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted) {
    *error = pdf ? QStringLiteral("写入文件 %1 失败").arg(printer.outputFileName())
                 : QStringLiteral("打印机 %1 打印失败").arg(printer.printerName());
    return false;
  }
  return true;
}

PrintResult PrintSession::printOn(QPrinter& printer, int wanted) {
  PrintAllowance left = allowance_;
  left.remaining -= copies_;
  const int n = left.allow(std::max(1, wanted));
  if (n <= 0) return failed(LimitReachedText());
  PrintResult r;
  if (n < wanted)
    r.notice = QStringLiteral("该单据最多还能打印 %1 份，只打印了 %1 份").arg(n);
  // a printer that makes the copies itself gets the number; others get the
  // pages painted again
  int paintCopies = n;
  if (printer.outputFormat() == QPrinter::NativeFormat && printer.supportsMultipleCopies()) {
    printer.setCopyCount(n);
    paintCopies = 1;
  } else {
    printer.setCopyCount(1);
  }
  QString error;
  if (!paint(printer, paintCopies, &error)) return failed(error);
  copies_ += n;
  r.copies = n;
  if (printer.outputFormat() == QPrinter::PdfFormat) r.file = printer.outputFileName();
  return r;
}

PrintResult PrintSession::printWithDialog(QWidget* parent) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(PageLayoutOf(tpl_));
  printer.setDocName(job_.templateName);
  printer.setCreator(QStringLiteral("TovrinERP"));
  if (allowance_.limited && allowance_.remaining - copies_ <= 0) return failed(LimitReachedText());
  QPrintDialog dlg(&printer, parent);
  dlg.setWindowTitle(QStringLiteral("打印 - %1").arg(job_.templateName));
  dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
  dlg.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  if (dlg.exec() != QDialog::Accepted) {
    PrintResult r;
    r.cancelled = true;
    return r;
  }
  return printOn(printer, printer.copyCount());
}

PrintResult PrintSession::printQuick() {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return failed(QStringLiteral("没有找到默认打印机，无法打印"));
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setPageLayout(PageLayoutOf(tpl_));
  printer.setDocName(job_.templateName);
  printer.setCreator(QStringLiteral("TovrinERP"));
  return printOn(printer, 1);
}

PrintResult PrintSession::printPdf(const QString& file) {
  if (file.isEmpty()) return failed(QStringLiteral("没有指定 PDF 文件名"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  printer.setPageLayout(PageLayoutOf(tpl_));
  printer.setDocName(job_.templateName);
  printer.setCreator(QStringLiteral("TovrinERP"));
  return printOn(printer, 1);
}

PrintResult PrintSession::exportXlsx(const QString& file) {
  if (file.isEmpty()) return failed(QStringLiteral("没有指定 Excel 文件名"));
  try {
    WriteWorkbook(tpl_, data_, file);
  } catch (const Error& e) {
    return failed(e.message());
  }
  PrintResult r;
  r.file = file;
  return r;
}

void PrintSession::show(const QString& error, QWidget* parent) const {
  if (job_.showError)
    job_.showError(error);
  else
    QMessageBox::warning(parent, QStringLiteral("提示"), error);
}

bool PrintSession::finish(QString* error) const {
  if (WritePrinted(*ini_, copies_)) return true;
  *error = QStringLiteral("无法写入打印设置文件 %1").arg(ini_->path());
  return false;
}

}  // namespace tovrin::print
