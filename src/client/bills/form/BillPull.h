#pragma once
// Pulling the lines of a posted source document into a document form
// through the document picker: the form keeps its own number and date, the
// chosen header fields are taken over (a summary prefixed "原摘要：", a note
// "原说明：") and the chosen lines are appended to those already entered.
#include <QString>
#include <functional>
#include <vector>

namespace tovrin {

class DataSet;
class TfrmBillAbstract;
class ThjLabeledButtonEdit;
class ThjLabeledCurrencyEdit;

namespace bills {

inline const QString kFormerSummary = QStringLiteral("原摘要：");
inline const QString kFormerNote = QStringLiteral("原说明：");

// A header editor and the source fields it takes (id and name).
struct PullTakeOver {
  ThjLabeledButtonEdit* editor = nullptr;
  QString idField;
  QString nameField;
  bool onlyWhenEmpty = false;  // taken only while the editor's id is 0 or less
};

struct PullRequest {
  int sourceType = 0;               // type list "(type)"
  bool partnerRequired = true;      // "请先选择" + the partner's label when none
  bool partnerFilter = true;        // ";wldw_id=" + partner id (when one is chosen)
  std::vector<PullTakeOver> takeOver;
  bool takeDiscount = false;        // 整单折扣 from billDiscount
  QString calcField = QStringLiteral("qty");  // CalcRow(calcField) over every row afterwards ("" none)
  // Runs for every row with goods after the lines were appended, before
  // the rows are computed; `head` stands on the chosen document.
  std::function<void(int row, DataSet& head)> eachLine;
  // Runs once after the lines (the head on the chosen document, the lines
  // filtered to the chosen ones).
  std::function<void(DataSet& head, DataSet& lines)> after;
};

// The pull; false when nothing was pulled (no partner, cancelled, failed:
// a failure is shown under "提示").
bool PullSourceBill(TfrmBillAbstract& form, const PullRequest& request);

// The summary and note of a pulled document with their prefixes ("" stays "").
QString FormerSummary(const QString& text);
QString FormerNote(const QString& text);

}  // namespace bills
}  // namespace tovrin
