#pragma once
// The voucher export "导出凭证" (module 202305): the posted documents of a
// making-date range; the voucher lines the server derives from the ticked
// ones (one voucher per document, or one summary voucher under a label);
// "导出凭证" writes them as '|'-separated lines and marks the documents
// with their number, or with the summary voucher's label.
#include <QString>

#include "client/system/DocumentExportPage.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tovrin::sysadmin {

inline constexpr int kVoucherExportModule = 202305;
inline const QString kVoucherExportTitle = QStringLiteral("导出凭证");

// The document types offered for the voucher export, in list order.
QString VoucherDocumentTypeList();

class TfrmSysDCPZ : public TfrmDocumentExportPage {
  Q_OBJECT
 public:
  explicit TfrmSysDCPZ(QWidget* parent = nullptr);
  QString GetPageTitle() const override { return kVoucherExportTitle; }
  PageFeatureSet GetPageFeatures() const override;

  // Lists the documents (asks for the dates with showDialog); false when the dialog was cancelled.
  bool RunQuery(bool showDialog);
  // The voucher lines of the ticked documents into the lower grid.
  void LoadVoucherLines();
  // "导出凭证": writes the file and marks the documents.
  void btnqzwcClick();
  void cb1Click();

  QCheckBox* cb1() const { return cb1_; }
  QCheckBox* cb2() const { return cb2_; }
  QLineEdit* edpz_Caption() const { return edpzCaption_; }
  QLabel* lbDate() const { return lbDate_; }

  // Each grid's layout under the title + "Up" or "Down".
  void SaveGridLayout() override;
  bool LoadGridLayout() override;

 protected:
  void FormCreate() override;
  void SelectionChanged() override { LoadVoucherLines(); }

 private:
  QString begin_, end_;
  QLabel* lbDate_ = nullptr;
  QCheckBox* cb1_ = nullptr;
  QLineEdit* edpzCaption_ = nullptr;
  QCheckBox* cb2_ = nullptr;
};

}  // namespace tovrin::sysadmin
