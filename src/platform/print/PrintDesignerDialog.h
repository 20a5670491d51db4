#pragma once
// The template designer: edits the page set-up, the title, the header and
// footer fields and the detail columns of one page's print, with a live
// preview; saving writes the template file.
#include <QDialog>
#include <memory>

#include "platform/print/PrintTemplate.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLineEdit;
class QPrintPreviewWidget;
class QPrinter;
class QSpinBox;
class QTableWidget;
class QTimer;

namespace tovrin::print {

class PrintSession;

class PrintDesignerDialog : public QDialog {
  Q_OBJECT
 public:
  PrintDesignerDialog(PrintSession& session, QWidget* parent = nullptr);
  ~PrintDesignerDialog() override;

  // The template as the editors show it now.
  PrintTemplate draft();
  // Puts a template into the editors (and the preview).
  void load(const PrintTemplate& t);
  bool errorShown() const { return errorShown_; }
  QPrintPreviewWidget* preview() const { return view_; }
  QTableWidget* columnTable() const { return cols_; }
  QTableWidget* fieldTable() const { return fields_; }
  // Saves the draft; false (the error shown) when the file cannot be written.
  bool save();
  // Applies the editors to the preview at once (normally after a short pause).
  void refreshPreview();
  // Moves the current row of the field or the column table (上移 / 下移).
  void moveRow(QTableWidget* table, int delta);

 private:
  void changed();
  void fillTables();
  void readTables();
  QWidget* pageTab();
  QWidget* fieldsTab();
  QWidget* columnsTab();

  PrintSession& s_;
  PrintTemplate work_;
  std::unique_ptr<QPrinter> printer_;
  QPrintPreviewWidget* view_ = nullptr;
  QTimer* timer_ = nullptr;
  bool filling_ = false;
  bool errorShown_ = false;

  QComboBox* paper_ = nullptr;
  QComboBox* orientation_ = nullptr;
  QDoubleSpinBox* margins_[4] = {};
  QLineEdit* title_ = nullptr;
  QLineEdit* subtitle_ = nullptr;
  QFontComboBox* family_ = nullptr;
  QDoubleSpinBox* titlePt_ = nullptr;
  QDoubleSpinBox* headerPt_ = nullptr;
  QDoubleSpinBox* bodyPt_ = nullptr;
  QSpinBox* headerColumns_ = nullptr;
  QCheckBox* everyPage_ = nullptr;
  QCheckBox* sums_ = nullptr;
  QLineEdit* sumCaption_ = nullptr;
  QCheckBox* pageNumbers_ = nullptr;
  QCheckBox* fitWidth_ = nullptr;
  QTableWidget* fields_ = nullptr;
  QTableWidget* cols_ = nullptr;
};

}  // namespace tovrin::print
