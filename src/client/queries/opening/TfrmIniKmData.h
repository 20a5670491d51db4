#pragma once
// TfrmIniKmData: the chart of accounts with amounts in eight modes (the
// mode table of KmData.h). The opening modes edit the opening amount of an
// account until the books are opened; the balance modes show this period's
// and the cumulative amount, a closed month chosen in the period chooser,
// and open the account ledger.
#include <functional>

#include "client/queries/TfrmQPage.h"
#include "client/queries/opening/KmData.h"

namespace tovrin {
class TfrmBaseSet;
class TfrmBaseDialog;
}  // namespace tovrin

namespace tovrin::queries::opening {

// The closed months (sysperiod type 0, newest first) in the chooser
// "月结存信息框"; the chosen row or none when cancelled.
struct ClosedPeriod {
  int id = 0;
  QString name, beginDate, endDate;
};
std::optional<ClosedPeriod> SelectClosedPeriod(QWidget* parent);

class TfrmIniKmData : public TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmIniKmData(int mode = 6, QWidget* parent = nullptr);
  ~TfrmIniKmData() override;

  QString GetPageTitle() const override { return kKmTitle; }
  PageFeatureSet GetPageFeatures() const override;
  const KmMode& Mode() const { return mode_; }

  // Loads the grid; with chooseHistory the period chooser first (false when cancelled).
  bool RunQuery(bool chooseHistory = false);
  void btnUpdateClick();
  void btnQListClick();
  // The period whose month the balance modes show (0: this period's figures).
  int PeriodId() const { return periodId_; }

  // How the page's value editor is shown: true when confirmed; tests answer it.
  static std::function<bool(TfrmBaseDialog&)>& DialogRunner();
  TfrmBaseSet& Editor();

 protected:
  void FormCreate() override;
  void showEvent(QShowEvent* e) override;

 private:
  void showMonth();
  const KmMode mode_;
  TfrmBaseSet* editor_ = nullptr;
  int periodId_ = 0;
  std::optional<int> month_;  // the month of the chosen period
  bool shownOnce_ = false;
};

}  // namespace tovrin::queries::opening
