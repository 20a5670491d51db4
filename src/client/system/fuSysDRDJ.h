#pragma once
// The document import dialog "导入单据": fills the goods lines of the open
// document from an Excel workbook (.xlsx) or a text file. Each input row
// (after one header row) holds goods code, barcode, full name, unit,
// quantity and unit price; the dialog finds the row's goods on the server
// and writes the line file the document form reads (client/bills/
// LineImportHook.h): the input's header line, then per row the six fields,
// "qty=", "Price=", the unit's "unitid=", "unitName=", "rate=" when the unit
// is one of the goods, and every field of the goods record.
#include <QStringList>

#include "client/common/dialogs/TfrmBaseDialog.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tovrin::sysadmin {

class TfrmSysDRDJ : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmSysDRDJ(QWidget* parent = nullptr);

  void SetBillType(int billType) { billType_ = billType; }
  int BillType() const { return billType_; }

  // ---- controls
  QRadioButton* rbEXCEL() const { return rbEXCEL_; }
  QRadioButton* rbTXT() const { return rbTXT_; }
  QGroupBox* rgfgf() const { return rgfgf_; }
  QLineEdit* edpath() const { return edpath_; }
  QGroupBox* rgbiaotixuanzhe() const { return rgbiaotixuanzhe_; }
  int SeparatorItem() const;       // 0..3 of ",", ";", "|", "~"
  void SetSeparatorItem(int item);
  int GridItem() const;            // 0 "上表体", 1 "下表体"
  void SetGridItem(int item);

  // The line file of the last successful import ("" before).
  const QString& ResultPath() const { return resultPath_; }
  // The marked copy of a text input whose row failed ("" when none): the
  // input itself is never written.
  const QString& MarkedCopyPath() const { return markedCopy_; }
  QChar Separator() const { return separator_; }

  // Shows the dialog modally (or asks the scripted answerer: kind
  // "lineimport", texts {path, "Excel" or "txt", separator item, grid item});
  // true when it closed with OK.
  bool Execute();

  void rbEXCELClick();
  void btnpathClick();
  void btnOKClick() override;
  // The import; false (with the reason shown) when the file is refused.
  bool RunImport();
  // "点此下载导入模板": the empty template of the chosen format (the text
  // form with the chosen separator); false when cancelled or refused.
  bool Label5Click();

 private:
  bool ReadExcelRows(QStringList& lines);
  QString JoinItems(const QStringList& items) const;

  int billType_ = 0;
  QChar separator_;
  QString resultPath_;
  QString markedCopy_;
  QRadioButton* rbEXCEL_ = nullptr;
  QRadioButton* rbTXT_ = nullptr;
  QGroupBox* rgfgf_ = nullptr;
  QButtonGroup* separators_ = nullptr;
  QLineEdit* edpath_ = nullptr;
  QPushButton* btnpath_ = nullptr;
  QGroupBox* rgbiaotixuanzhe_ = nullptr;
  QButtonGroup* grids_ = nullptr;
};

// Splits one text row by the separator: a field in double quotes may hold
// the separator (inner quotes doubled); a control character ends a field.
QStringList SplitImportRow(const QString& line, QChar separator);

}  // namespace tovrin::sysadmin
