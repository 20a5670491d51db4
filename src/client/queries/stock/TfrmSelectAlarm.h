#pragma once
// The dialog of the stock-limit pages: the alarm mode ("总仓报警" /
// "分仓报警") with the alarm warehouse, or the type of the alarm's drafts
// ("进货订单" / "进货单"). The limit settings refuse the per-warehouse mode
// without a warehouse ("请选择报警仓库").
//
// Through the dialog answerer (tests): kind "alarm", text the tab's
// caption, values {mode, warehouse key} or {draft type}; an answer's texts
// give {mode, warehouse key, warehouse name} or {type code}.
#include "client/common/dialogs/TfrmBaseDialog.h"
#include "client/queries/stock/StockLimits.h"

class QRadioButton;

namespace tovrin {
class ThjLabeledButtonEdit;
}

namespace tovrin::queries {

class TfrmQPage;

class TfrmSelectAlarm : public TfrmBaseDialog {
  Q_OBJECT
 public:
  enum class Tab { DraftType = 0, LowerAlarm = 1, UpperAlarm = 2, Settings = 3 };
  explicit TfrmSelectAlarm(Tab tab, QWidget* parent = nullptr);

  bool Execute(QWidget* parent = nullptr);
  AlarmMode Mode() const;
  QString WarehouseKey() const;
  QString WarehouseName() const;
  int DraftType() const;  // 8 进货订单, 5 进货单
  // Shows the confirmed mode on a page: its lbck (per warehouse only, the
  // warehouse or "全部仓库") and the title with "(总仓)" or "(分仓)".
  void ShowMode(TfrmQPage& page, const QString& title) const;

  ThjLabeledButtonEdit* edck() const { return edck_; }
  void btnOKClick() override;

 private:
  bool confirm();

  Tab tab_;
  QString caption_;
  QRadioButton* whole_ = nullptr;
  QRadioButton* perWarehouse_ = nullptr;
  ThjLabeledButtonEdit* edck_ = nullptr;
  QRadioButton* order_ = nullptr;
  QRadioButton* receipt_ = nullptr;
};

}  // namespace tovrin::queries
