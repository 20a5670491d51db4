#pragma once
// The small information dialogs of the document line popup: goods
// distribution over the warehouses (with its print), the price history of a
// goods, and the receipt and payment history of a posted document. Each is
// created for one call, shown modally and freed; they catch no errors (a
// failed request reaches the caller's handler).
#include <QString>
#include <functional>

#include "client/common/dialogs/TfrmBaseDialog.h"
#include "common/ParamList.h"
#include "platform/data/DataSet.h"
#include "platform/print/PrintEngine.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tovrin {

class BandedGrid;
class ThjLabeledButtonEdit;

// The row indicator of the information dialogs: the row number counted from
// 1, then " →" on the focused row or three blanks; rows of a class (sonnum
// >= 1) "*→" / "*  ".
QString InfoRowIndicatorText(int viewRow, bool focused, bool isClass);
// Installs that indicator (navy, centred, button colours) on a grid;
// classField names the field whose value >= 1 marks a class row.
void InstallInfoRowIndicator(BandedGrid* grid, const QString& classField = QString());

// ---------------------------------------------------------------- goods distribution
class TfrmBaseGoodsFenBu : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmBaseGoodsFenBu(QWidget* parent = nullptr);

  void SetStockKind(int kind) { stockKind_ = kind; }
  // Keeps the goods, titles the dialog with its cached name and runs the query.
  void SetGoods(qint64 goodsId);
  void RunQuery();
  // Double-click: a class row lists its members.
  void DrillDown(int row);
  // Exit: one level up while inside a class (not in list mode), else closes.
  void btnExitClick() override;
  void btnprintClick();
  // The print detail: 行号, 仓库编号, 仓库全名, 库存数量, 库存金额, 虚拟库存 (text).
  void BuildPrintDetail(DataSet& detail);
  // The print entry (the engine's RunPrint; tests replace it).
  std::function<print::PrintResult(const print::PrintJob&)> runPrint;

  qint64 GoodsId() const { return goodsId_; }
  qint64 ClassId() const { return classId_; }
  QString ClassPath() const { return classPath_; }
  BandedGrid* grid() const { return grid_; }
  DataSet& cds() { return cds_; }
  QCheckBox* cb1() const { return cb1_; }
  QPushButton* btnprint() const { return btnprint_; }
  ThjLabeledButtonEdit* edgoods() const { return edgoods_; }
  // The side panel value of a label caption ("本周销售数量：" ...); null when absent or hidden.
  QLabel* SideValue(const QString& caption) const;

 protected:
  void FormShow() override;

 private:
  qint64 goodsId_ = 0;
  qint64 classId_ = 0;
  QString classPath_;
  int stockKind_ = 1;
  ParamList params_;
  DataSet cds_, temp_;
  BandedGrid* grid_ = nullptr;
  QCheckBox* cb1_ = nullptr;
  QPushButton* btnprint_ = nullptr;
  ThjLabeledButtonEdit* edgoods_ = nullptr;
  QWidget* side_ = nullptr;
  std::vector<std::pair<QLabel*, QLabel*>> sideLabels_;
};

// Opens nothing for a goods id not above 0 or without right 6010.
void ShowGoodsDistribution(qint64 goodsId, int stockKind, QWidget* parent = nullptr);

// ---------------------------------------------------------------- price history
class TfrmBaseGoodslishijiage : public TfrmBaseDialog {
  Q_OBJECT
 public:
  // kind 0 purchase prices ("最近进价"), 1 sales prices ("最近售价").
  TfrmBaseGoodslishijiage(int kind, qint64 goodsId, qint64 partnerId, QWidget* parent = nullptr);
  void RunQuery();
  void btnAllClick();  // all partners

  qint64 PartnerId() const { return partnerId_; }
  BandedGrid* grid() const { return grid_; }
  QPushButton* btnAll() const { return btnAll_; }

 protected:
  void FormShow() override;

 private:
  int kind_;
  qint64 goodsId_;
  qint64 partnerId_;
  QString caption_;
  ParamList params_;
  DataSet cds_;
  BandedGrid* grid_ = nullptr;
  QPushButton* btnAll_ = nullptr;
};

// Opens nothing for a goods id not above 0, or for purchase prices without right 6003.
void ShowPriceHistory(int kind, qint64 goodsId, qint64 partnerId, QWidget* parent = nullptr);

// ---------------------------------------------------------------- receipt and payment history
class TfrmBaseShouFuKuanGuoCheng : public TfrmBaseDialog {
  Q_OBJECT
 public:
  // kind 0 payments ("付款过程"), 1 receipts ("收款过程").
  TfrmBaseShouFuKuanGuoCheng(int kind, qint64 billId, QWidget* parent = nullptr);
  void Load();
  // Opens the focused settling document (OpenBill) and closes; nothing on an empty list.
  void btnbillClick();
  // Opens a document; OpenBill by default (tests replace it).
  std::function<void(int billType, qint64 id)> openBill;

  BandedGrid* grid() const { return grid_; }
  QString HeaderValue(const QString& caption) const;  // "未付金额：" ...
  QGroupBox* listBox() const { return listBox_; }

 protected:
  void FormShow() override;

 private:
  int kind_;
  qint64 billId_;
  ParamList params_;
  DataSet cds_, temp_;
  BandedGrid* grid_ = nullptr;
  QGroupBox* listBox_ = nullptr;
  std::vector<std::pair<QString, QLabel*>> header_;
};

// Opens nothing for a document id not above 0 or without right 6003.
void ShowPaymentHistory(int kind, qint64 billId, QWidget* parent = nullptr);

}  // namespace tovrin
