#pragma once
// The document import tool "业务单据导入工具" (module 4080): reads a file of
// the business document export, matches type, partner, handler,
// warehouse, department and goods by code and full name in this account
// set, and creates and posts each document through the server. The log
// shows every document imported, refused or failed; the dialog stays open.
#include <QString>
#include <QStringList>
#include <functional>

#include "client/common/dialogs/TfrmBaseDialog.h"

class QPlainTextEdit;
class QRadioButton;

namespace tovrin {
class ThjLabeledTextEdit;
}

namespace tovrin::sysadmin {

inline constexpr int kDocumentImportModule = 4080;
inline const QString kDocumentImportTitle = QStringLiteral("业务单据导入工具");

// One import run over the text of a document file, each log line handed to
// `log`. A document whose number its type already holds is refused and
// skipped; an unknown type, a line that is no record of the file and a
// refusal of the server (a right, goods not found) end the run, the
// document being read not saved. True when the run reached the end.
// `progress` is told the number of records read and their total.
bool ImportDocuments(const QString& text, const std::function<void(const QString&)>& log,
                     const std::function<void(int done, int total)>& progress = {});

class TfrmSysYWDJDR : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmSysYWDJDR(QWidget* parent = nullptr);

  ThjLabeledTextEdit* edpath() const { return edpath_; }
  QPlainTextEdit* cxMemo1() const { return memo_; }
  // "导入数据": clears the log and imports the file of the path.
  void btnOKClick() override;
  // "选择": the file to import.
  void Button1Click();

 private:
  QRadioButton* rbdrsj_ = nullptr;
  ThjLabeledTextEdit* edpath_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
};

}  // namespace tovrin::sysadmin
