#pragma once
// 商品智能补货计划: the plan of one warehouse (Replenish.h) and the draft
// purchase receipt made of it. The draft is one server request (the document
// service's save as a draft, which checks the right of 进货单 and saves
// header and lines in one transaction); the plan's request key makes a
// second click answer with the first draft, and the page refuses it before.
#include <QUuid>

#include "client/common/dialogs/TfrmBaseDialog.h"
#include "client/queries/TfrmQPage.h"
#include "client/queries/purchase/Replenish.h"

namespace tovrin {
class ThjLabeledButtonEdit;
class ThjLabeledSpinEdit;
}  // namespace tovrin

namespace tovrin::queries {

// The settings: the warehouse, the demand basis and the days.
class TfrmSelectItems_ZNBHJH : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmSelectItems_ZNBHJH(QWidget* parent = nullptr);
  // Modal; true through OK. Through the dialog answerer: kind "filter", text
  // "智能补货设置"; texts {warehouse key, basis, days} set the controls.
  bool Execute(QWidget* parent = nullptr);
  ThjLabeledButtonEdit* edck0() const { return edck_; }
  ThjLabeledComboBox* cbxql0() const { return cbxql_; }
  ThjLabeledSpinEdit* edDay0() const { return edDay_; }
  void btnOKClick() override;

 private:
  bool confirm();
  ThjLabeledButtonEdit* edck_;
  ThjLabeledComboBox* cbxql_;
  ThjLabeledSpinEdit* edDay_;
};

class TfrmQSPZNBHJH : public TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmQSPZNBHJH(QWidget* parent = nullptr);
  QString GetPageTitle() const override { return QStringLiteral("商品智能补货计划"); }
  PageFeatureSet GetPageFeatures() const override { return FeaturesFromHalves(0x0403000F, 0); }

  bool RunQuery(bool showDialog);
  TfrmSelectItems_ZNBHJH* SettingsDialog() const { return dialog_; }
  // 生成草稿 (the base's counters first, then MakeDraft).
  void btnBillSaveToDraftClick() override;
  // The draft of the plan; its id (0 when none was made).
  qint64 MakeDraft();

 protected:
  void FormCreate() override;
  void showEvent(QShowEvent* e) override;

 private:
  TfrmSelectItems_ZNBHJH* dialog_ = nullptr;
  bool shownOnce_ = false;
};

}  // namespace tovrin::queries
