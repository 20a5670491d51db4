#pragma once
// The alarm pages of the stock limits by their AlarmDecl: 库存上限报警 (the
// stock above the upper limit) and 库存下限报警 (below the lower one, with
// 修改数量 and 生成草稿). Each OK of the dialog rebuilds the columns for the
// mode (the warehouse columns per warehouse) under a layout of its own
// ("(总仓)", "(分仓)").
//
// 生成草稿 asks for the draft type first and then makes every draft in one
// server request from the rows with a quantity (goods, warehouse,
// quantity): nothing is written before the type is chosen, no other
// operator's proposals are touched, and each draft is numbered for its type.
#include "client/queries/TfrmQPage.h"
#include "client/queries/stock/StockLimits.h"

namespace tovrin::queries {

class TfrmSelectAlarm;

class TfrmQKCBJ : public TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmQKCBJ(const AlarmDecl& decl, QWidget* parent = nullptr);
  ~TfrmQKCBJ() override;

  QString GetPageTitle() const override { return decl_.title; }
  PageFeatureSet GetPageFeatures() const override { return decl_.features; }

  // False only when the dialog was shown and cancelled.
  bool RunQuery(bool showDialog);
  void btnUpdateClick();                 // 修改数量
  // 生成草稿: the drafts, then the draft counters of the base; the drafts made (0 none).
  int GenerateDrafts();
  void btnBillSaveToDraftClick() override;
  TfrmSelectAlarm* FilterDialog() const { return dialog_; }

 protected:
  void FormCreate() override;
  void showEvent(QShowEvent* e) override;

 private:
  void SetupColumns();

  const AlarmDecl& decl_;
  TfrmSelectAlarm* dialog_ = nullptr;
  AlarmMode mode_ = AlarmMode::Whole;
  QString warehouseKey_;
};

}  // namespace tovrin::queries
