#pragma once
// The batch picker "请选择商品批次": the batches of one goods in stock (one
// warehouse or all) from PX_Get_Goods "XZSPPC"; the chosen batch goes into
// the focused line by field name (batch, dates, remark, stock and the
// warehouse that holds it). A batch past its valid-until date is refused with
// "你选择的产品已过保质期，不允许出入库" unless the operator holds right 6018.
//
// With a dialog answerer installed the modal show asks "selectbatch" (text =
// the goods name, buttons and values = the batch numbers): button n takes
// batch row n (a refused batch is shown and the next answer taken), 0 leaves.
#include <QString>

#include "client/bills/pickers/PickerLines.h"
#include "client/common/dialogs/TfrmBaseDialog.h"
#include "common/ParamList.h"
#include "platform/data/DataSet.h"

class QKeyEvent;
class QLabel;

namespace tovrin {

class BandedGrid;

namespace bills {

inline const QString kExpiredBatch = QStringLiteral("你选择的产品已过保质期，不允许出入库");
inline const QString kNoBatches = QStringLiteral("库存中没有批次");

class TfrmSelectGoodsPC : public TfrmBaseDialog {
  Q_OBJECT
 public:
  TfrmSelectGoodsPC(qint64 goodsId, qint64 warehouseId, IPickerLines* lines, qint64 partnerId,
                    QWidget* parent = nullptr);
  ~TfrmSelectGoodsPC() override;

  // Builds the query and loads the batches (once, before the show).
  void LoadBatches();
  ParamList& Params() { return params_; }
  DataSet& Batches() { return batches_; }
  BandedGrid* grid() const { return grid_; }
  QLabel* lblGoods() const { return lblGoods_; }
  QLabel* lblWarehouse() const { return lblWarehouse_; }
  // Whether a batch row is past its date (red) / refused (before today).
  static bool ExpiredBy(const QString& validUntil, const QString& today, bool strict);

  // Takes the focused batch; false when nothing was taken (empty, refused).
  bool ChooseFocused();
  void btnOKClick() override;
  bool Execute();

 protected:
  // Enter in the batch list (or its filter row) takes the focused batch
  void keyPressEvent(QKeyEvent* e) override;

 private:
  qint64 goodsId_, warehouseId_;
  IPickerLines* lines_;
  ParamList params_;
  DataSet batches_;
  BandedGrid* grid_ = nullptr;
  QLabel* lblGoods_ = nullptr;
  QLabel* lblWarehouse_ = nullptr;
};

// False at once without a line grid; true when a batch was written.
bool SelectGoodsBatch(qint64 goodsId, qint64 warehouseId, IPickerLines* lines, qint64 partnerId);

}  // namespace bills
}  // namespace tovrin
