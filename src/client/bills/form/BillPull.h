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
struct BillHeaderRoles;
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
  // Chosen before the picker opens instead of the partner ("请先选择" + its label).
  ThjLabeledButtonEdit* required = nullptr;
  // The picker's extra filter instead of the partner's (when not empty).
  QString filter;
  bool replaceLines = false;  // the pulled lines replace those entered
  // > 0: the silent pull of this one document: no filter dialog and no
  // picker are shown, no date bounds the list; nothing happens when the
  // partner's open documents do not hold it.
  qint64 onlySource = 0;
};

// The pull; false when nothing was pulled (no partner, cancelled, failed:
// a failure is shown under "提示").
bool PullSourceBill(TfrmBillAbstract& form, const PullRequest& request);

// Partner, handler, department and (while empty) the warehouse of the source.
std::vector<PullTakeOver> HeaderTakeOver(BillHeaderRoles& roles);
// The pull of orders of `orderType` into a document that executes them
// (`executingType`): the header, the whole-document discount and the
// discount amount, the lines; the advances still open on the chosen orders
// into the payment editors (TakeOrderAdvances).
PullRequest OrderPullRequest(TfrmBillAbstract& form, int orderType, int executingType);

// The source documents the pulled lines name (s_id), in order.
std::vector<qint64> SourceIds(DataSet& lines);

// The advances still open on the chosen orders, summed, into the form's
// payment editors under the advance account (预付账款 of a purchase, 预收账款
// of a sale): each order's deposit less what posted documents of
// `executingType` drawn from it already settled through that account.
void TakeOrderAdvances(TfrmBillAbstract& form, const std::vector<qint64>& orders, int executingType);
// The part of an order's advance that posted documents of `executingType`
// drawn from it settled through `advanceAccount` (paid out on the paying
// side, received on the receiving side).
QString AdvanceUsedSql(qint64 orderId, qint64 advanceAccount, int executingType, bool receives);

// The summary and note of a pulled document with their prefixes ("" stays "").
QString FormerSummary(const QString& text);
QString FormerNote(const QString& text);

}  // namespace bills
}  // namespace tovrin
