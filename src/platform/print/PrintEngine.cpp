#include "platform/print/PrintEngine.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

#include "platform/print/PrintDesignerDialog.h"
#include "platform/print/PrintPreviewDialog.h"
#include "platform/print/PrintSession.h"

namespace tovrin::print {

namespace {

// Every entry ends here: the copies go to print.ini (0 when nothing was
// printed, so a cancelled or failed print is never counted) and a failure
// reaches the page's message box when it gave one.
PrintResult finish(PrintSession& s, PrintResult r) {
  r.copies = s.copies();
  QString error;
  if (!s.finish(&error) && r.ok) {
    r.ok = false;
    r.error = error;
  }
  if (r.notice.isEmpty()) r.notice = s.notice();
  if (!r.ok && !r.shown && s.job().showError) {
    s.job().showError(r.error);
    r.shown = true;
  }
  return r;
}

}  // namespace

PrintResult RunPrint(const PrintJob& job) {
  // the print entry shows the print first: printing (through the print
  // dialog), PDF, Excel and the format design as print.ini allows them
  return Run_PriveFrm(job, 0);
}

PrintResult Run_PriveFrm(const PrintJob& job, int flag) {
  PrintSession s(job);
  if (flag == 1) return finish(s, s.printQuick());
  PrintPreviewDialog dlg(s, job.parent);
  dlg.exec();
  PrintResult r;
  r.shown = dlg.errorShown();
  return finish(s, r);
}

PrintResult Run_DesignFrm(const PrintJob& job) {
  PrintSession s(job);
  PrintDesignerDialog dlg(s, job.parent);
  PrintResult r;
  r.cancelled = dlg.exec() != QDialog::Accepted;
  r.shown = dlg.errorShown();
  if (!r.cancelled) r.file = s.templateFile();
  return finish(s, r);
}

PrintResult Run_ExportXLS(const PrintJob& job, const QString& file) {
  PrintSession s(job);
  QString target = file;
  if (target.isEmpty()) {
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested = QDir(docs).filePath(s.templateName() + QStringLiteral(".xlsx"));
    const QString filter = QStringLiteral("Excel 文件 (*.xlsx)");
    target = job.askSaveFile ? job.askSaveFile(QStringLiteral("导出到Excel"), suggested, filter)
                             : QFileDialog::getSaveFileName(job.parent, QStringLiteral("导出到Excel"), suggested, filter);
    if (target.isEmpty()) {
      PrintResult r;
      r.cancelled = true;
      return finish(s, r);
    }
  }
  return finish(s, s.exportXlsx(target));
}

PrintResult PrintToPdf(const PrintJob& job, const QString& file) {
  PrintSession s(job);
  return finish(s, s.printPdf(file));
}

PrintResult RunPrintMode(int mode, const PrintJob& job) {
  switch (mode) {
    case 0: return RunPrint(job);
    case 1: return Run_PriveFrm(job, 1);
    case 2: return Run_PriveFrm(job, 0);
    case 3: return Run_DesignFrm(job);
    case 4: return Run_ExportXLS(job);
    default: {
      PrintResult r;
      r.ok = false;
      r.error = QStringLiteral("未知的打印方式 %1").arg(mode);
      if (job.showError) {
        job.showError(r.error);
        r.shown = true;
      }
      return r;
    }
  }
}

}  // namespace tovrin::print
