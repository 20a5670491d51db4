#pragma once
// 客户往来查询 and 供应商往来查询: per partner or partner class the balance
// before a period, the period's increase and decrease, the closing balance,
// the part above the credit limit and the cumulative figures, declared on
// the statistics page; and the choice of the partner balance page's
// "往来查询" (customer or supplier side, the dates) that opens one of them
// for its focused partner.
#include "client/common/dialogs/TfrmBaseDialog.h"
#include "client/queries/QueryDates.h"
#include "client/queries/ReportDecl.h"

class QRadioButton;
class QCheckBox;

namespace tovrin {
class ThjLabeledDateEdit;
}

namespace tovrin::queries {

class TfrmQReport;

const StatsDecl& CustomerDealings();  // 300606
const StatsDecl& SupplierDealings();  // 300607

// Opens the dealings page of a side for one partner and the dates, showing
// only that partner; a refresh afterwards shows the top level.
TfrmQReport* OpenDealings(bool supplier, qint64 partnerId, const QString& partnerName, const QString& begin,
                          const QString& end);

// "查询条件" of "往来查询": 客户往来查询 / 供应商往来查询 and the dates (from
// the shared defaults, kept with "保存时间条件"). Under a dialog answerer
// (kind "filter"): texts {"0" customer / "1" supplier, begin, end}.
class TfrmSelectItems_WL3 : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmSelectItems_WL3(QWidget* parent = nullptr);
  bool Execute(QWidget* parent);
  bool Supplier() const;
  QString BeginDate() const;
  QString EndDate() const;
  void btnOKClick() override;

 protected:
  void FormShow() override;

 private:
  bool confirm();
  QRadioButton* customer_;
  QRadioButton* supplier_;
  DateBox dates_;
  QCheckBox* cbSaveDate_;
};

// "往来查询" of the partner balance page for the focused partner.
void AskDealings(QWidget* parent, qint64 partnerId, const QString& partnerName);

}  // namespace tovrin::queries
