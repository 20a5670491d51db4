#pragma once
// 财务明细账本: the documents that moved one account (with its
// sub-accounts) in a date range, after the balance before it ("此前余额："),
// each with its increase or decrease and the running balance. Opened only
// through OpenAccountLedger.
#include "client/queries/TfrmQPage.h"
#include "client/queries/finance/FinanceRules.h"

namespace tovrin::queries {

struct LedgerParty {
  qint64 id = 0;
  QString text;
};

class TfrmQKMMX : public TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmQKMMX(QWidget* parent = nullptr);
  QString GetPageTitle() const override { return QStringLiteral("财务明细账本"); }
  PageFeatureSet GetPageFeatures() const override { return FeaturesFromHalves(0x0202000F, 0); }

  void SetAccount(qint64 id, const QString& text, const LedgerParty& partner, const LedgerParty& employee,
                  const LedgerParty& department);
  // False when the account is an interface account of the partners'
  // balances (refused) or the date range is cancelled.
  bool RunQuery(bool showDialog);
  void btnBillClick(QAction* sender = nullptr);
  Money OpeningBalance() const { return opening_; }
  QString BeginDate() const { return begin_; }
  QString EndDate() const { return end_; }
  void SetDates(const QString& begin, const QString& end) { begin_ = begin, end_ = end; }
  ThjLabeledComboBox* cbred() const { return cbred_; }
  ThjLabeledComboBox* cborderby() const { return cborderby_; }

 protected:
  void FormCreate() override;
  void showEvent(QShowEvent* e) override;

 private:
  AccountLedgerScope scope_;
  QString accountText_;
  QString begin_, end_;
  Money opening_;
  ThjLabeledComboBox* cbred_ = nullptr;
  ThjLabeledComboBox* cborderby_ = nullptr;
  bool shownOnce_ = false;
};

// Creates the ledger of an account, queries it (with the date range when
// showDialog) and shows it as a page; freed when the query returns false.
// Returns the page shown (null when none).
TfrmQKMMX* OpenAccountLedger(qint64 accountId, const QString& accountText, bool showDialog, const LedgerParty& partner,
                             const LedgerParty& employee, const LedgerParty& department);

}  // namespace tovrin::queries
