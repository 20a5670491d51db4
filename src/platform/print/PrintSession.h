#pragma once
// One run of the print engine: the print data copied from the datasets, the
// template, the print.ini allowance and the copies printed so far. The
// entries of PrintEngine.h, the preview window and the designer share it.
#include <QString>
#include <memory>

#include "platform/print/PrintData.h"
#include "platform/print/PrintEngine.h"
#include "platform/print/PrintIni.h"
#include "platform/print/PrintTemplate.h"

class QPrinter;
class QWidget;

namespace tovrin {
class IniFile;
}

namespace tovrin::print {

class PrintSession {
 public:
  explicit PrintSession(const PrintJob& job);
  ~PrintSession();

  const PrintJob& job() const { return job_; }
  const PrintData& data() const { return data_; }
  const PrintTemplate& tpl() const { return tpl_; }
  void setTemplate(const PrintTemplate& t) { tpl_ = t; }
  QString templateFile() const;
  const QString& templateName() const { return job_.templateName; }
  QString programDir() const { return dir_; }
  const PrintAllowance& allowance() const { return allowance_; }
  int copies() const { return copies_; }
  const QString& notice() const { return notice_; }

  // Each returns a result for this one action and adds its copies to copies().
  PrintResult printWithDialog(QWidget* parent);
  PrintResult printQuick();
  PrintResult printPdf(const QString& file);
  PrintResult exportXlsx(const QString& file);

  // Paints the current template (or `other`, the designer's draft) on a
  // printer (preview pages, print jobs).
  bool paint(QPrinter& printer, int copies, QString* error, const PrintTemplate* other = nullptr) const;
  // Shows an error with the page's message box, or a plain one.
  void show(const QString& error, QWidget* parent) const;
  // Leaves the copies in print.ini; false (and *error) when it fails.
  bool finish(QString* error) const;

 private:
  PrintResult printOn(QPrinter& printer, int wanted);

  PrintJob job_;
  QString dir_;
  std::unique_ptr<IniFile> ownIni_;
  IniFile* ini_ = nullptr;
  PrintData data_;
  PrintTemplate tpl_;
  PrintAllowance allowance_;
  int copies_ = 0;
  QString notice_;
};

// Writes the visible columns of a print to a workbook: title, header fields,
// the captions, the rows (numbers as numbers with the column masks) and the
// sums. Raises Error.
void WriteWorkbook(const PrintTemplate& t, const PrintData& d, const QString& file);

}  // namespace tovrin::print
