#pragma once
// The business document export "导出业务单据" (module 4081): the posted
// documents of the filter dialog (partner, employee, warehouse, department,
// one type or all ten, summary text, dates), shown all, not yet exported or
// exported; "导出" writes the export rows of the ticked documents under the
// export label line into a TAB-separated file, which the document import
// tool reads back, and gives the documents this export's own mark.
#include <QString>
#include <memory>

#include "client/queries/ReportDecl.h"
#include "client/system/DocumentExportPage.h"

class QLabel;

namespace tovrin {
class ThjLabeledComboBox;
class ThjLabeledTextEdit;
namespace queries {
class TfrmSelectItems;
}
}  // namespace tovrin

namespace tovrin::sysadmin {

inline constexpr int kDocumentExportModule = 4081;
inline const QString kDocumentExportTitle = QStringLiteral("导出业务单据");
inline const QString kExportedMark = QStringLiteral("已导出");

// The filter dialog TfrmSelectItems_Other11 as a declaration; its state
// box is the document type (0 all).
const queries::FilterDecl& DocumentExportFilter();
// The document-type list of the dialog's type choice: all ten types for 0,
// else the one type.
QString DocumentExportTypeList(int choice);
// The filter text of the list request: showtype and the escaped summary text.
QString DocumentExportFilterText(int showType, const QString& summary);

class TfrmSysYWDJDC : public TfrmDocumentExportPage {
  Q_OBJECT
 public:
  explicit TfrmSysYWDJDC(QWidget* parent = nullptr);
  ~TfrmSysYWDJDC() override;
  QString GetPageTitle() const override { return kDocumentExportTitle; }
  PageFeatureSet GetPageFeatures() const override;

  bool RunQuery(bool showDialog);
  // "导出" and the popup item "导出KTLV".
  void ExportDocuments();
  void pmBillPopup() override;

  queries::TfrmSelectItems* Dialog() const { return dialog_.get(); }
  ThjLabeledTextEdit* eddaochubiaoqian() const { return edLabel_; }
  ThjLabeledComboBox* cbred() const { return cbred_; }

 protected:
  void FormCreate() override;

 private:
  std::unique_ptr<queries::TfrmSelectItems> dialog_;
  QLabel* lbDate_ = nullptr;
  ThjLabeledTextEdit* edLabel_ = nullptr;
  ThjLabeledComboBox* cbred_ = nullptr;
};

}  // namespace tovrin::sysadmin
