#pragma once
// The receivable and payable detail ledger of one partner or employee (单位
// / 职员明细账本) by its ArapLedgerDecl: its dialog asks the period and the
// side; the page shows the opening balances before the period, the
// documents of the period with the running balance after each, and opens
// a document from a row. Opened by OpenPartnerLedger / OpenEmployeeLedger.
#include "client/common/dialogs/TfrmBaseDialog.h"
#include "client/queries/TfrmQPage.h"
#include "client/queries/arap/ArapLedger.h"

class QButtonGroup;
class QCheckBox;

namespace tovrin {
class ThjLabeledDateEdit;
}

namespace tovrin::queries {

// The ledger's dialog: begin and end date, the side ("应收款明细",
// "应付款明细") and "保存时间条件". Under a dialog answerer (kind
// "arapledger"): texts {begin, end[, side[, "1"/"0" the box]]}.
class TfrmSelectItems_WLDWMX : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmSelectItems_WLDWMX(const ArapLedgerDecl& decl, QWidget* parent = nullptr);
  bool Execute(QWidget* parent);
  int Side() const;
  QString BeginDate() const;
  QString EndDate() const;

  void btnOKClick() override;

 protected:
  void FormShow() override;

 private:
  bool confirm();
  const ArapLedgerDecl& decl_;
  ThjLabeledDateEdit* edStartDate_;
  ThjLabeledDateEdit* edEndDate_;
  QButtonGroup* rgysyf_;
  QCheckBox* cb1_;
};

class TfrmQArapLedger : public TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmQArapLedger(const ArapLedgerDecl& decl, QWidget* parent = nullptr);
  ~TfrmQArapLedger() override;

  QString GetPageTitle() const override { return decl_.title; }
  PageFeatureSet GetPageFeatures() const override { return kLedgerFeatures; }

  // The member whose ledger the page shows.
  void SetMember(qint64 id, const QString& name);
  // With showDialog (or before a side was chosen) the dialog first: false
  // when cancelled. Then the opening balances, the documents and the
  // running balances.
  bool RunQuery(bool showDialog);
  void btnBillClick(QAction* sender = nullptr);

  int Side() const { return side_; }
  TfrmSelectItems_WLDWMX* FilterDialog() const { return dialog_; }
  ThjLabeledComboBox* cbred() const { return cbred_; }
  ThjLabeledComboBox* cborderby() const { return cborderby_; }

 protected:
  void FormCreate() override;

 private:
  void SetupColumns();
  void WriteBalances(Money opening, Money openingAdvance);

  const ArapLedgerDecl& decl_;
  TfrmSelectItems_WLDWMX* dialog_ = nullptr;
  ThjLabeledComboBox* cbred_ = nullptr;
  ThjLabeledComboBox* cborderby_ = nullptr;
  int side_ = -1;
  qint64 id_ = 0;
  QString name_, begin_, end_;
};

// The ledger openers: the page of the member shown as a page of the main
// window, its dialog asking the side and the period; closed when cancelled.
// The page opened (null when cancelled).
TfrmQArapLedger* OpenPartnerLedger(int side, qint64 id, const QString& name);
TfrmQArapLedger* OpenEmployeeLedger(int side, qint64 id, const QString& name);

}  // namespace tovrin::queries
