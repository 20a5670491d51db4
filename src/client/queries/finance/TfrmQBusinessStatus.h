#pragma once
// 经营状况年报, 经营状况月报 and 经营状况日报: one page class by its kind.
// Above the server's rows the page inserts "上期结余" with the cash and bank
// balances at the start of the period, runs them on row by row and computes
// the gross and net margin rates. A month of the annual report opens the
// monthly report of that month, a day of the monthly report the daily
// report of that day, a row of the daily report its document.
#include "client/queries/TfrmQPage.h"
#include "client/queries/finance/FinanceRules.h"

namespace tovrin::queries {

class TfrmSelectFinance;

class TfrmQBusinessStatus : public TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmQBusinessStatus(StatusKind kind, QWidget* parent = nullptr);
  ~TfrmQBusinessStatus() override;

  QString GetPageTitle() const override { return StatusPage(kind_).title; }
  PageFeatureSet GetPageFeatures() const override;
  StatusKind Kind() const { return kind_; }

  bool RunQuery(bool showDialog);
  // 明细账本 / the double click: the month or day of the focused row opens
  // the next report (returns it; null when the row is no month or day).
  TfrmQBusinessStatus* btnQListClick(QAction* sender = nullptr);
  void btnBillClick(QAction* sender = nullptr);
  TfrmSelectFinance* FilterDialog() const { return dialog_; }
  ThjLabeledComboBox* cbred() const { return cbred_; }

 protected:
  void FormCreate() override;

 private:
  StatusConditions Conditions() const;

  StatusKind kind_;
  TfrmSelectFinance* dialog_ = nullptr;
  ThjLabeledComboBox* cbred_ = nullptr;
};

}  // namespace tovrin::queries
