#pragma once
// The multi-page value editor. The caller creates it, chooses the page
// (SetPage), may change the caption, presets the editors of that page,
// shows it modally and reads the editors when Confirmed(). A refused OK
// shows its message under "提示" and keeps the dialog open; the editors
// keep their values between two showings of the same instance.
//
// Pages:  0 修改期初            1 期初库存商品录入     2 期初应收应付款
//         3 新价格录入          4 客户价格跟踪录入     5 库存上下限报警设置
//         6 期初借进借出商品    7 期初委托受托商品     8 期初批次录入
//         9 修改单据            10 摘要信息
#include <QString>
#include <functional>
#include <vector>

#include "client/common/dialogs/TfrmBaseDialog.h"

class QPushButton;
class QStackedWidget;

namespace tovrin {

class ThjLabeledButtonEdit;
class ThjLabeledControl;
class ThjLabeledCurrencyEdit;
class ThjLabeledDateEdit;
class ThjLabeledMemo;
class ThjLabeledTextEdit;

class TfrmBaseSet : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmBaseSet(QWidget* parent = nullptr);

  static constexpr int kPageCount = 11;
  // Shows the page and sets the page's title (the caller may set another).
  void SetPage(int page);
  int Page() const { return page_; }
  // The page's refusal of the values (the offending editor focused when
  // shown); empty when OK may close the dialog.
  QString CheckPage();
  void btnOKClick() override;

  // The recalculation after an editor of pages 1, 6, 7 and 8 changed
  // (called by the editors' change events while the dialog is shown).
  void Recalc(ThjLabeledCurrencyEdit* changed);
  // Page 8: the expiry date follows the production date by the goods' shelf
  // life and back (ShelfDays > 0).
  void DateChanged(ThjLabeledDateEdit* changed);

  // ---- page 0 修改期初
  ThjLabeledCurrencyEdit* edTotal00 = nullptr;
  // ---- page 1 期初库存商品录入
  ThjLabeledCurrencyEdit *edQty1 = nullptr, *edPrice1 = nullptr, *edTotal1 = nullptr;
  QPushButton* btnFZSL1 = nullptr;  // 辅助数量
  qint64 GoodsId = 0;
  QString GoodsName;
  // The quantity page of the auxiliary-quantity picker (set by the layer
  // that has it): true with the quantity in base units when confirmed.
  static std::function<bool(qint64 goodsId, const QString& goodsName, double* qty, QWidget* parent)>& AuxQuantityPicker();
  // ---- page 2 期初应收应付款
  ThjLabeledCurrencyEdit *edqcysTotal00 = nullptr, *edqcyfTotal00 = nullptr, *edqcyushouTotal00 = nullptr,
                         *edqcYufuTotal00 = nullptr;
  // ---- page 3 新价格录入
  ThjLabeledCurrencyEdit *edprice1 = nullptr, *edprice2 = nullptr, *edprice3 = nullptr, *edPrice4 = nullptr,
                         *edprice5 = nullptr, *edprice = nullptr, *edbuyprice = nullptr, *edlowestSalePrice = nullptr;
  // ---- page 4 客户价格跟踪录入
  ThjLabeledCurrencyEdit *edbuyprice4 = nullptr, *edsaleprice4 = nullptr, *edbuydiscount4 = nullptr,
                         *edsalediscount4 = nullptr;
  // ---- page 5 库存上下限报警设置
  ThjLabeledCurrencyEdit *edWarnUp5 = nullptr, *edwarnDown5 = nullptr;
  // ---- page 6 期初借进借出商品
  ThjLabeledCurrencyEdit *edQty6 = nullptr, *edPrice6 = nullptr, *edTotal6 = nullptr;
  // ---- page 7 期初委托受托商品
  ThjLabeledCurrencyEdit *edQty7 = nullptr, *edPrice7 = nullptr, *edTotal7 = nullptr, *edCostPrice7 = nullptr,
                         *edCostTotal7 = nullptr;
  void SetCostVisible(bool visible);  // the two cost editors of page 7
  bool CostVisible() const { return costVisible_; }
  // ---- page 8 期初批次录入
  ThjLabeledCurrencyEdit *edQty8 = nullptr, *edPrice8 = nullptr, *edTotal8 = nullptr;
  ThjLabeledTextEdit* edPh8 = nullptr;
  ThjLabeledDateEdit *edOutDate8 = nullptr, *edYxqDate8 = nullptr;
  int ShelfDays = 0;
  // ---- page 9 修改单据
  ThjLabeledButtonEdit *edzy9 = nullptr, *edbm9 = nullptr;
  ThjLabeledTextEdit* edCode9 = nullptr;
  ThjLabeledMemo* edzhaiyao9 = nullptr;
  ThjLabeledDateEdit* edzdrq9 = nullptr;
  int Mode9 = 0;  // the caller's mode of page 9
  // ---- page 10 摘要信息
  ThjLabeledMemo* edZhaiYao10 = nullptr;

 protected:
  void FormShow() override;

 private:
  QWidget* addPage(const QString& caption);
  ThjLabeledCurrencyEdit* money(QWidget* page, const QString& name, const QString& caption, double max = 0);
  void auxQuantity();

  QStackedWidget* stack_ = nullptr;
  std::vector<QWidget*> pages_;
  int page_ = 0;
  bool costVisible_ = true;
  bool recalculating_ = false;
};

}  // namespace tovrin
