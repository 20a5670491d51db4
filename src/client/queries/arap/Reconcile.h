#pragma once
// 往来对账: the dealings of one partner over a period, by goods line or by
// document, with the increase and decrease of the partner's balance
// (receivable less payable, advances included: a supplier's purchases
// lower it) and its running balance over the period; the user records
// the reconciliation on the server: the mark of a line or account row, the
// group number of lines, the mark and note of a document.
#include <optional>

#include "client/common/dialogs/TfrmBaseDialog.h"
#include "client/queries/QueryDates.h"
#include "client/queries/TfrmQPage.h"

class QCheckBox;

namespace tovrin {
class ThjLabeledButtonEdit;
class ThjLabeledCurrencyEdit;
class ThjRadioGroup;
class ThjLabeledDateEdit;
}  // namespace tovrin

namespace tovrin::queries {

inline constexpr int kReconcileModule = 300605;

// The summary request (PX_Get_WLDWHKTJ) and the rows' request (PX_Get_WLDZ).
ParamList ReconcileSummaryParams(const QString& partnerKey, const QString& employeeKey, int type, const QString& begin,
                                 const QString& end, const QString& operatorId);
ParamList ReconcileParams(int mode, int redIndex, bool groupOrder, const QString& partnerKey, const QString& employeeKey,
                          int type, const QString& begin, const QString& end, const QString& operatorId);

struct ReconcileMove {
  Money increase, decrease;
  bool salesType = false;  // xiaoshouleixing not empty: no amounts
  qint64 group = 0;
};
struct ReconcileBalance {
  Money balance;
  std::optional<Money> groupTotal;
};
// The running receivable balance of the period's rows, from 0 (the balance
// before the period shows in 此前余额 alone); with group order the total
// inside each group.
std::vector<ReconcileBalance> ReconcileBalances(const std::vector<ReconcileMove>& moves, bool groupOrder);
// The grid layout key of a mode: the title followed by the mode's index.
QString ReconcileLayoutKey(const QString& title, int mode);

// The statements of a mark and of a group number (numbers only; the note quoted).
QString LineMarkSql(qint64 orderId, qint64 billId, qint64 kmId, bool mark);
QString DocumentMarkSql(qint64 billId, bool mark, const QString& note);
QString GroupSql(qint64 orderId, qint64 billId, qint64 kmId, qint64 group, bool wholeDocument);

// Sheet 0 "往来对账" of the dealings dialog: the partner (required),
// employee, document type and the dates. Under a dialog answerer (kind
// "filter"): texts {begin, end}.
class TfrmSelectItems_WL2 : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmSelectItems_WL2(QWidget* parent = nullptr);
  bool Execute(QWidget* parent);
  ThjLabeledButtonEdit* Partner() const { return partner_; }
  ThjLabeledButtonEdit* Employee() const { return employee_; }
  ThjLabeledButtonEdit* DocType() const { return docType_; }
  QString BeginDate() const;
  QString EndDate() const;
  void SetDates(const QString& begin, const QString& end);  // "yyyy-MM-dd"

  void btnOKClick() override;

 protected:
  void FormShow() override;

 private:
  bool confirm();
  ThjLabeledButtonEdit* partner_;
  ThjLabeledButtonEdit* employee_;
  ThjLabeledButtonEdit* docType_;
  DateBox dates_;
  QCheckBox* cbSaveDate_;
};

// "组号设置": the new group number of a reconciliation line (a whole
// number up to 99999999999) and its scope: "只设置本行组号" (0) or
// "统一设置本单据组号" (1). Under a dialog answerer (kind "input", title
// "组号设置"): texts {number, scope}.
class TfrmBaseSet2 : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmBaseSet2(QWidget* parent = nullptr);
  bool Execute(QWidget* parent);
  ThjLabeledCurrencyEdit* edzuhao2() const { return number_; }
  ThjRadioGroup* rgtype2() const { return scope_; }

 private:
  ThjLabeledCurrencyEdit* number_;
  ThjRadioGroup* scope_;
};

class TfrmQWLDZ : public TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmQWLDZ(QWidget* parent = nullptr);
  ~TfrmQWLDZ() override;
  QString GetPageTitle() const override { return QStringLiteral("往来对账"); }
  PageFeatureSet GetPageFeatures() const override { return FeaturesFromHalves(0x0602005F, 0); }
  bool RunQuery(bool showDialog);
  TfrmSelectItems_WL2* FilterDialog() const { return dialog_; }
  ThjLabeledComboBox* cbType() const { return cbType_; }
  // 对账标记 of the focused row (by goods the line or account row, by
  // document the document with its note); 组号设置.
  void btnUpdateClick();
  void btnAddClick();
  void GridCellDblClick(const QString& field);

 protected:
  void FormCreate() override;
  void showEvent(QShowEvent* e) override;
  // each mode keeps its own layout
  void SaveGridLayout() override;
  bool LoadGridLayout() override;

 private:
  void BuildColumns();
  bool byGoods() const;
  bool confirmUnmark();
  void toggleLine();
  void toggleDocument(bool fromGrid);

  TfrmSelectItems_WL2* dialog_ = nullptr;
  ThjLabeledComboBox* cbType_ = nullptr;
  ThjLabeledComboBox* cbred_ = nullptr;
  QCheckBox* cborder_ = nullptr;
  bool ready_ = true;
  bool shownOnce_ = false;
  int layoutMode_ = -1;  // the mode whose columns the grid shows (-1: none yet)
};

// The reconciliation of one partner (from the partner balances): its dialog
// opens on that partner; the page opened (null when cancelled).
TfrmQWLDZ* OpenReconciliation(qint64 partnerId, const QString& partnerName);
// The reconciliation of one partner over given dates (from the collections
// by partner, module 300605), queried without its dialog.
TfrmQWLDZ* OpenReconciliation(qint64 partnerId, const QString& partnerName, const QString& begin, const QString& end);

}  // namespace tovrin::queries
