#pragma once
// The small line and header dialog of the document forms with four pages, one
// shown per use: 0 the goods' units ("请选择商品的计量单位"), 1 a quantity as
// base unit plus two auxiliary units ("商品多单位录入"), 2 the goods' prices
// ("请选择单价") and 3 the split of a payment over several accounts
// ("多支付方式"). A form keeps its instances and sets the inputs before each
// Execute(); every show rebuilds pages 0-2, page 3 keeps its rows until the
// next LoadAccounts.
//
// With a dialog answerer installed Execute() asks "fzxx" (title = the page's
// title, buttons = the unit names, quantity rows, price kinds or account
// names): page 0 and 2 take button n (0 cancels); pages 1 and 3 take texts as
// the quantities / amounts of the rows in order (no texts: cancel).
#include <QString>
#include <vector>

#include "client/common/dialogs/TfrmBaseDialog.h"
#include "common/ParamList.h"
#include "platform/data/DataSet.h"

class QStackedWidget;

namespace tovrin {

class BandedGrid;

namespace bills {

inline const QString kMultiAccount = QStringLiteral("多账户");
inline const QString kNegativeAmount = QStringLiteral("金额不能小于 0 ");

class TfrmSelectGoodsFZXX : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmSelectGoodsFZXX(QWidget* parent = nullptr);

  // ---- inputs and results
  int Page = 0;
  qint64 GoodsId = 0;
  qint64 UnitId = 0;
  QString GoodsName;         // pages 0-2: the goods' name; page 3 result: account name or "多账户"
  double Qty = 0;            // page 1: base quantity in and out
  double Price = 0;          // page 2 result
  qint64 AccountId = 0;      // page 3 result (0 when several or none)
  double AccountTotal = 0;   // page 3 result
  QString AccountQueryKey;   // page 3: QueryType of PX_Get_KM ("付款账户", "收款账户", ...)
  QString AccountFilter;     // page 3: appended to kmStr
  DataSet& cdsgoods() { return units_; }  // page 0: the units, on the chosen one after OK
  ParamList& Params() { return params_; }

  // A page's grid is made when the page is first used.
  BandedGrid* gridUnits() { return grid(0); }
  BandedGrid* gridQty() { return grid(1); }
  BandedGrid* gridPrice() { return grid(2); }
  BandedGrid* gridAccounts() { return grid(3); }

  // Builds the shown page from the inputs (what the show does).
  void PreparePage();
  // Fills the account page: the accounts of the query key, with the
  // document's stored amounts of that row type when both are above 0.
  void LoadAccounts(qint64 billId, int rowType);
  // The same with the amounts of several documents summed per account.
  void LoadAccounts(const std::vector<qint64>& billIds, int rowType);
  // The account page with `amount` on the account's row and 0 on every other.
  void SetAccountAmounts(qint64 accountId, double amount);
  // AccountId, AccountTotal and the account name (GoodsName) from the
  // account page's rows, as its OK takes them; false (with a message) when
  // an amount is below 0.
  bool SumUpAccounts();
  // The SQL of the price page (goods G, unit U).
  static QString PriceQuery(qint64 goodsId, qint64 unitId);

  void btnOKClick() override;
  // Shows the page modally (or asks the answerer); true when confirmed.
  bool Execute();

 protected:
  void FormShow() override;

 private:
  BandedGrid* grid(int page);
  void buildPage(int page, BandedGrid* g);
  void showUnits();
  void showQty();
  void showPrices();
  bool acceptQty();

  QStackedWidget* pages_ = nullptr;
  BandedGrid* grids_[4] = {nullptr, nullptr, nullptr, nullptr};
  DataSet units_;
  ParamList params_;
  bool prepared_ = false;
  bool accepted_ = false;
};

}  // namespace bills
}  // namespace tovrin
