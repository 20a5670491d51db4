#pragma once
// 商品保质期查询 (300506): the stock batches of a warehouse (or all) that
// expire within the chosen number of days, with their quantity, unit cost
// and value. Its dialog asks for the warehouse and the days ("提前报警天数",
// 1 to 9999, kept while the page lives).
//
// Through the dialog answerer (tests): kind "shelflife", values {warehouse
// key, days}; an answer's texts give {warehouse key, warehouse name, days}.
#include "client/common/dialogs/TfrmBaseDialog.h"
#include "client/queries/TfrmQPage.h"

namespace tovrin {
class ThjLabeledButtonEdit;
class ThjLabeledSpinEdit;
}  // namespace tovrin

namespace tovrin::queries {

inline constexpr int kShelfLifeModule = 300506;

// The request: QueryType SPBZQCX, ";day=" + days, the warehouse fragment in ckStr.
ParamList ShelfLifeParams(const QString& warehouseKey, int days, const QString& operatorId);

class TfrmSelectShelfLife : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmSelectShelfLife(QWidget* parent = nullptr);
  bool Execute(QWidget* parent = nullptr);
  ThjLabeledButtonEdit* edck1() const { return edck1_; }
  ThjLabeledSpinEdit* edtqbjts1() const { return days_; }

 private:
  ThjLabeledButtonEdit* edck1_ = nullptr;
  ThjLabeledSpinEdit* days_ = nullptr;
};

class TfrmQSPBZQCX : public TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmQSPBZQCX(QWidget* parent = nullptr);
  ~TfrmQSPBZQCX() override;

  QString GetPageTitle() const override { return QStringLiteral("商品保质期查询"); }
  PageFeatureSet GetPageFeatures() const override { return FeaturesFromHalves(0x0402000f, 0); }
  bool RunQuery(bool showDialog);
  TfrmSelectShelfLife* FilterDialog() const { return dialog_; }

 protected:
  void FormCreate() override;
  void showEvent(QShowEvent* e) override;

 private:
  TfrmSelectShelfLife* dialog_ = nullptr;
};

}  // namespace tovrin::queries
