#pragma once
// The print engine the pages print through: print with the print dialog,
// the preview window (or the quick print without it), the template
// designer, the Excel export and the PDF file.
//
// Every entry takes the page's one-record header dataset (the print
// variables), its detail dataset and the template name (the page title);
// the template is <program folder>/print/<title>.json, a default when absent.
// The limits of print.ini (section "PRINT", see PrintIni.h) are read before a
// print and "PRINTNUM" holds afterwards the copies really printed (0 when the
// user cancelled or the print failed).
//
// Failures come back in PrintResult::error. When the job carries showError,
// the engine calls it with every failure it meets (also those inside the
// preview and the designer, which stay open) and marks the result `shown`;
// without it failures inside a window are shown in a plain box and those of
// the entry itself are only returned.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/print/PrintData.h"

class QWidget;

namespace tovrin {
class DataSet;
class IniFile;
}

namespace tovrin::print {

// A further table of a print, under the detail on the last page (the
// settlement accounts of a document): its caption and its rows, every field
// a column.
struct PrintSection {
  QString caption;
  const DataSet* rows = nullptr;
};

struct PrintJob {
  const DataSet* header = nullptr;  // one record; fields are the print variables
  const DataSet* detail = nullptr;  // the rows to print
  QString templateName;             // the page title
  // The detail fields a layout made without a template shows (the columns
  // visible on the page); empty: every detail field.
  QStringList defaultColumns;
  // The print variables such a layout leaves out of its header (those of
  // the page's hidden editors); they stay variables for the templates.
  QStringList hiddenVariables;
  // How the page shows the detail fields (figures with their masks, the
  // fields its footer sums); empty: guessed from the field names.
  QList<DetailFormat> formats;
  // The further tables, in this order; those without rows are left out.
  QList<PrintSection> sections;
  QString programDir;               // the program folder (print/ and print.ini); empty: GetAppDir()
  // The page's print.ini object (the client's single PrintIni()). Pass it:
  // the engine then reads and writes the keys through the same object the
  // page reads "PRINTNUM" from afterwards. Null: <programDir>/print.ini is
  // opened on its own (a cached object elsewhere does not see the change).
  IniFile* printIni = nullptr;
  QWidget* parent = nullptr;        // owner of the dialogs
  std::function<void(const QString& error)> showError;  // the page's message box
  // The page's "save as" question (caption, suggested name, filter; empty
  // when cancelled); none: the plain file dialog.
  std::function<QString(const QString& caption, const QString& suggested, const QString& filter)> askSaveFile;
};

struct PrintResult {
  bool ok = true;          // false: failed (error says why)
  bool cancelled = false;  // the user closed a dialog without going on
  bool shown = false;      // the error was already shown to the user
  int copies = 0;          // copies really printed (also left in PRINTNUM)
  QString error;
  QString notice;          // e.g. copies cut down to the limit, template fallback
  QString file;            // the PDF or workbook written
};

// The print entry (print mode 0): the print is shown first, as in the
// preview window below (print through the print dialog, PDF, Excel, design).
PrintResult RunPrint(const PrintJob& job);
// The preview entry: flag 1 prints one copy at once on the default printer
// (the quick print, print mode 1); flag 0 shows the preview window with
// print, PDF, Excel (when OUTEXCEL is YES) and design (when PRINTLIMIT is YES)
// (print mode 2).
PrintResult Run_PriveFrm(const PrintJob& job, int flag);
// The template designer (print mode 3); the caller checks the right to
// change print formats. cancelled when closed without saving.
PrintResult Run_DesignFrm(const PrintJob& job);
// Export of the print to a workbook (print mode 4); an empty file name asks
// for one with a file dialog.
PrintResult Run_ExportXLS(const PrintJob& job, const QString& file = {});
// Prints one copy into a PDF file, without dialogs; counted like a print.
PrintResult PrintToPdf(const PrintJob& job, const QString& file);

// The page framework's print modes: 0 print, 1 quick print, 2 preview,
// 3 design, 4 export.
PrintResult RunPrintMode(int mode, const PrintJob& job);

}  // namespace tovrin::print
