#pragma once
// 资产负债表(平衡表): asset accounts on the left, liability and equity
// accounts on the right, the two totals on a closing row. Mode 0 (期初, the
// opening-balance menu) shows the opening balances; mode 1 the current
// balances, or, after a month period was chosen under "历史记录", the
// balances at the end of that period: the opening of the period's own year
// plus its months up to the period's own month (the period's year travels
// to the server, so a period of an earlier year shows that year's figures).
#include "client/common/dialogs/TfrmBaseDialog.h"
#include "client/queries/TfrmQPage.h"
#include "client/queries/finance/FinanceRules.h"

class QTableWidget;

namespace tovrin::queries {

inline constexpr int kOpeningBalanceSheetModule = 101310;
inline constexpr int kBalanceSheetModule = 300708;

// 月结存信息框: the month periods of sysperiod, newest first.
class TfrmSelectItems_CW4 : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmSelectItems_CW4(QWidget* parent = nullptr);
  // Reads the periods and shows them; false when cancelled (the chosen period stays).
  bool Execute(QWidget* parent);
  void LoadPeriods();
  qint64 PeriodId() const { return periodId_; }
  QString PeriodEnd() const { return periodEnd_; }
  QTableWidget* grid() const { return grid_; }

 private:
  void TakeFocused();

  QTableWidget* grid_ = nullptr;
  qint64 periodId_ = 0;
  QString periodEnd_;
};

class TfrmQCWZCFZB : public TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmQCWZCFZB(int mode, QWidget* parent = nullptr);
  ~TfrmQCWZCFZB() override;
  QString GetPageTitle() const override { return QStringLiteral("资产负债表(平衡表)"); }
  PageFeatureSet GetPageFeatures() const override { return 0x20807; }
  int Mode() const { return mode_; }
  bool QueryBalances(bool showDialog);
  TfrmSelectItems_CW4* PeriodDialog() const { return dialog_; }

 protected:
  void FormCreate() override;
  void showEvent(QShowEvent* e) override;

 private:
  void BuildBalanceSheet();

  int mode_;
  TfrmSelectItems_CW4* dialog_ = nullptr;
  bool shownOnce_ = false;
};

}  // namespace tovrin::queries
