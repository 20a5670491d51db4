#pragma once
// 进货订单查询: the posted purchase orders of a period (OrderQuery.h) with
// their actions. Each action checks its sub right when it is clicked (the
// button's visibility alone proves nothing) and sends one request, which the
// server checks again.
#include "client/queries/TfrmQPage.h"
#include "client/queries/purchase/OrderQuery.h"

namespace tovrin::queries {

class TfrmSelectItems;

class TfrmQJHDDCX : public TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmQJHDDCX(QWidget* parent = nullptr);

  QString GetPageTitle() const override { return QStringLiteral("进货订单查询"); }
  PageFeatureSet GetPageFeatures() const override { return kOrderQueryFeatures; }

  // With showDialog the filter dialog first (false when cancelled).
  bool RunQuery(bool showDialog);
  TfrmSelectItems* FilterDialog() const { return dialog_; }
  ThjLabeledComboBox* cbddzt() const { return cbddzt_; }

  void btnBillClick();
  void btnqzwcClick();
  void btnCopyBillClick();
  void btnDelClick();
  void btnUpdateClick();
  // 执行情况: the receipts of the focused order in a page of their own (null on an empty grid).
  QWidget* btnQListClick();

 protected:
  void FormCreate() override;
  void FormActivate() override;
  void showEvent(QShowEvent* e) override;

 private:
  // The focused order's id, 0 on an empty grid.
  qint64 focusedOrder() const;
  // The sub right of an action, with the refusal shown.
  bool allowed(const QString& sub);
  // Reads the order's state and shows the refusal of a delete or modification.
  bool mayChange(qint64 id, bool modify);

  TfrmSelectItems* dialog_ = nullptr;
  ThjLabeledComboBox* cbddzt_ = nullptr;
  bool syncing_ = false;
  bool shownOnce_ = false;
};

// The chooser of the copy's target type (preselected: `type`); false when cancelled.
// Through the dialog answerer: kind "billtype", button n the n-th type, 0 cancels.
bool SelectCopyTarget(int& type, QWidget* parent = nullptr);

}  // namespace tovrin::queries
