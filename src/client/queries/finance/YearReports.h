#pragma once
// 年度费用报表 and 经营状况表(利润表): the accounts of a year by month, by
// calendar or accounting months. The operating result opens the account
// detail ledger of a row (not of a computed line) and draws a row's twelve
// month amounts through the chart comparison dialog.
#include "client/queries/TfrmQPage.h"
#include "client/queries/finance/FinanceRules.h"

namespace tovrin::queries {

class TfrmSelectFinance;

inline constexpr int kAnnualExpenseModule = 300705;
inline constexpr int kOperatingResultModule = 300707;

class TfrmQNDFYBB : public TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmQNDFYBB(QWidget* parent = nullptr);
  ~TfrmQNDFYBB() override;
  QString GetPageTitle() const override { return QStringLiteral("年度费用报表"); }
  PageFeatureSet GetPageFeatures() const override { return FeaturesFromHalves(0x0402000F, 0); }
  bool RunQuery(bool showDialog);
  TfrmSelectFinance* FilterDialog() const { return dialog_; }

 protected:
  void FormCreate() override;

 private:
  TfrmSelectFinance* dialog_ = nullptr;
};

class TfrmQLRB : public TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmQLRB(QWidget* parent = nullptr);
  ~TfrmQLRB() override;
  QString GetPageTitle() const override { return QStringLiteral("经营状况表(利润表)"); }
  PageFeatureSet GetPageFeatures() const override { return FeaturesFromHalves(0x0502081F, 0); }
  bool RunQuery(bool showDialog);
  // 明细账本 / double click: the account ledger of the focused row.
  void btnQListClick(QAction* sender = nullptr);
  // 图形分析: the twelve month amounts of the focused row as a chart.
  void btnAddClick();
  TfrmSelectFinance* FilterDialog() const { return dialog_; }

  void SaveGridLayout() override;
  bool LoadGridLayout() override;

 protected:
  void FormCreate() override;
  void showEvent(QShowEvent* e) override;

 private:
  void BuildColumns();
  // A field of the record shown in a row (the grid follows the page dataset).
  Value RecordValue(int row, const QString& field);

  TfrmSelectFinance* dialog_ = nullptr;
  bool shownOnce_ = false;
};

}  // namespace tovrin::queries
