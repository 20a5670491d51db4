#pragma once
// 按单结算查询: the documents that make receivables or payables, each
// followed by the receipts and payments that settled it, the balance still
// open after each, and a total row. Its dialog is sheet 2 of the overdue
// pages' dialog.
#include <optional>

#include "client/queries/TfrmQPage.h"

namespace tovrin::queries {

class TfrmSelectItems_WL1;

inline constexpr int kSettlementModule = 300608;

// The document types of "所有单据" in the request (劳务费用单 included, which
// the type combo does not offer) and those the combo offers.
std::vector<int> SettlementTypes(bool request);
// The document types of the type combo as the server's table holds them.
QString SettlementTypesSql();
// The request: filter ";djFilter=" + state + ";djcode=" + the number as
// typed (escaped), the dialog's partner, employee and department
// fragments, djStr "(" + type + ")" or the list of every type, the dates.
ParamList SettlementParams(int stateFilter, const QString& docCode, int type, const QString& partnerKey,
                           const QString& employeeKey, const QString& departmentKey, const QString& begin,
                           const QString& end, const QString& operatorId);

// The rows as the server sends them: the group (s_id), the amount, the balance.
struct SettlementRow {
  qint64 sId = 0;
  Money total, ye;
};
struct SettlementBalance {
  std::vector<std::optional<Money>> ye;  // the balance each row shows (none: as sent)
  Money total, balance;                  // the total row
};
// A row of a new group is its document: it counts into the totals and shows
// its own balance; each following row of the group is a settlement and shows
// the document's amount less the settlements so far.
SettlementBalance SettlementBalances(const std::vector<SettlementRow>& rows);

class TfrmQADJSCX : public TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmQADJSCX(QWidget* parent = nullptr);
  ~TfrmQADJSCX() override;
  QString GetPageTitle() const override { return QStringLiteral("按单结算查询"); }
  PageFeatureSet GetPageFeatures() const override { return FeaturesFromHalves(0x0602000F, 0); }
  bool RunQuery(bool showDialog);
  void btnBillClick(QAction* sender = nullptr);
  TfrmSelectItems_WL1* FilterDialog() const { return dialog_; }
  ThjLabeledComboBox* cbdjType() const { return cbdjType_; }
  ThjLabeledComboBox* cbFilter() const { return cbFilter_; }

 protected:
  void FormCreate() override;
  void showEvent(QShowEvent* e) override;

 private:
  TfrmSelectItems_WL1* dialog_ = nullptr;
  ThjLabeledComboBox* cbdjType_ = nullptr;
  ThjLabeledComboBox* cbFilter_ = nullptr;
  bool shownOnce_ = false;
};

}  // namespace tovrin::queries
