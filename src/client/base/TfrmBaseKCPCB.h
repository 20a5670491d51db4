#pragma once
// The stock batch list "库存批次表" of one goods in one warehouse. Mode 0
// lists its opening batches (batch number, dates, quantity, cost price and
// amount); 添加 and 修改 enter a batch in the value editor's page 8
// (期初批次录入), 删除 asks first and sends the batch with quantity 0. Each
// change goes to the server at once (P_JXC_INI_GoodsStock) and the list
// reads itself again; the caller shows the buttons it allows (none: a list
// to look at). Server refusals are shown under "提示".
//
// Through the dialog answerer (tests) the list itself describes itself as
// "batchlist" (title, the goods name, one row per batch: number, quantity,
// amount) and closes; its actions are called directly.
#include <QString>
#include <functional>

#include "client/common/dialogs/TfrmBaseDialog.h"
#include "platform/data/DataSet.h"

class QPushButton;

namespace tovrin {

class BandedGrid;
class TfrmBaseSet;

class TfrmBaseKCPCB : public TfrmBaseDialog {
  Q_OBJECT
 public:
  TfrmBaseKCPCB(int mode, qint64 goodsId, qint64 warehouseId, bool canDelete, bool canUpdate, bool canAdd,
                QWidget* parent = nullptr);
  ~TfrmBaseKCPCB() override;

  // Reads the batches again (the focused batch stays focused).
  void Reload();
  // The three actions; true when something was sent and saved.
  bool btnAddClick();
  bool btnUpdateClick();
  bool btnDelClick();
  // Shows the list modally (or describes it to the dialog answerer).
  void Execute();

  DataSet& Rows() { return rows_; }
  BandedGrid* grid() const { return grid_; }
  QPushButton* btnAdd() const { return btnAdd_; }
  QPushButton* btnUpdate() const { return btnUpdate_; }
  QPushButton* btnDel() const { return btnDel_; }
  int FocusedRecord() const;
  void SetFocusedRecord(int record);
  // How the batch editor is run (tests answer it): true when confirmed.
  static std::function<bool(TfrmBaseSet&)>& EditorRunner();

 private:
  bool editBatch(qint64 batchId);
  bool send(qint64 batchId, const QString& qty, const QString& total, const QString& ph, const QString& made,
            const QString& until);

  qint64 goodsId_, warehouseId_;
  QString goodsName_;
  int shelfDays_ = 0;
  DataSet rows_;
  BandedGrid* grid_ = nullptr;
  QPushButton *btnAdd_ = nullptr, *btnUpdate_ = nullptr, *btnDel_ = nullptr;
  TfrmBaseSet* editor_ = nullptr;
};

// Opens the list modally (mode 0: the opening batches) and returns when it is closed.
void ShowStockBatchList(int mode, qint64 goodsId, qint64 warehouseId, bool canDelete, bool canUpdate, bool canAdd,
                        QWidget* parent);

}  // namespace tovrin
