#pragma once
// The preview window: the pages as they will print, with print (through the
// print dialog), PDF, Excel export (when the operator may export), the
// template designer (when the operator may change print formats), page
// navigation and zoom.
#include <QDialog>
#include <memory>

class QAction;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;

namespace tovrin::print {

class PrintSession;

class PrintPreviewDialog : public QDialog {
  Q_OBJECT
 public:
  PrintPreviewDialog(PrintSession& session, QWidget* parent = nullptr);
  ~PrintPreviewDialog() override;

  QPrintPreviewWidget* preview() const { return view_; }
  int pageCount() const;
  bool errorShown() const { return errorShown_; }
  // Lays the preview out again after the template changed.
  void refresh();

  QAction* printAction() const { return printAct_; }
  QAction* pdfAction() const { return pdfAct_; }
  QAction* excelAction() const { return excelAct_; }
  QAction* designAction() const { return designAct_; }

 private:
  void printClicked();
  void pdfClicked();
  void excelClicked();
  void designClicked();
  void updatePageLabel();
  void report(const QString& error);

  PrintSession& s_;
  std::unique_ptr<QPrinter> printer_;
  QPrintPreviewWidget* view_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  QLabel* status_ = nullptr;
  QAction* printAct_ = nullptr;
  QAction* pdfAct_ = nullptr;
  QAction* excelAct_ = nullptr;
  QAction* designAct_ = nullptr;
  bool errorShown_ = false;
};

}  // namespace tovrin::print
