#pragma once
// TfrmBillPurchase: what the purchase document forms share on top of the
// document form template: the header editors they have in common, the
// supplier and handler picks, the whole-document discount and discount-rate
// handlers, the line column fragments and the pull of a source document.
// Each form (order, return, exchange, return request, gift receipt) gives
// its identity, its own editors and columns and the points where it differs.
#include <QString>
#include <vector>

#include "client/bills/fuBillAbstract.h"
#include "client/bills/purchase/PurchasePull.h"

class QAction;

namespace tovrin {

struct TSelectInfo;
class ThjLabeledDateEdit;

class TfrmBillPurchase : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillPurchase(QWidget* parent = nullptr);

  // ---- the shared handlers
  // The supplier pick: nothing on a read-only form or editor; on a pick the
  // supplier, an empty handler and department from the supplier, status
  // panels 1, 5 (net payable), 7, 11 (net advance), 3 and 9 cleared, 12 the
  // contact line; then SupplierPicked. False when nothing was picked.
  bool eddwPropertiesButtonClick();
  void edjsrPropertiesButtonClick();
  void edzdzkPropertiesEditValueChanged();
  void edyouhuibilvPropertiesEditValueChanged();
  void DiscountRateChanged() override { edyouhuibilvPropertiesEditValueChanged(); }
  // "多账户": the payment over several accounts.
  virtual void btnfkjeClick() { MultiAccountClick(1); }
  // The pull item "btnjhdd" (and "btnpcxq" where a form has a second pull).
  virtual void btnjhddClick() {}
  virtual void btnpcxqClick() {}
  bool Pull(const bills::PullRequest& request) { return bills::PullSourceBill(*this, request); }
  // The pull of a posted purchase receipt by the forms that send goods back:
  // supplier, handler, department, warehouse, whole-document discount, lines.
  bool PullReceipt();

 protected:
  // Header editors by (name, label, field, display, base-data kind, row, column).
  ThjLabeledButtonEdit* AddButton(const char* name, const char* caption, const char* field, const char* display,
                                  const char* kind, int row, int col, bool add, bool lower = false);
  ThjLabeledCurrencyEdit* AddMoney(const char* name, const char* caption, const char* field, int row, int col,
                                   bool lower = false);
  // Partner, handler, department (row 0), the warehouse under its label
  // (row 1, column 0), summary and note (row 2), the hidden custom fields;
  // withDiscount adds 整单折扣 at row 1, column 2.
  void BuildCommonHeader(const char* warehouseCaption, bool withDiscount);
  // The payment (or refund) editors of the lower panel: account, amount,
  // optionally the discount rate, the discount amount and the label of the
  // total after it.
  void BuildPaymentPanel(const char* accountCaption, const char* accountKind, bool withRate);
  // Connects the pull items to btnjhddClick / btnpcxqClick.
  void ConnectPullItems();
  // Called after a supplier pick with the picked record.
  virtual void SupplierPicked(const TSelectInfo& info) { (void)info; }
  // The last discount rate (YouHuiBiLv) of the supplier on a saved, unreversed
  // document of the type (the purchase receipt's for every purchase form).
  void LookUpDiscountRate(qint64 supplier, int sourceType = 5);
  // Shows or hides the payment editors (account, amount, several accounts).
  void ShowPaymentEditors(bool shown);

  // ---- column fragments, in the order the forms list them
  using Cols = std::vector<LineColumnSpec>;
  static LineColumnSpec Col(const QString& caption, const char* field, int band, bool editable, int width,
                            LineColumnSpec::Kind kind = LineColumnSpec::Kind::Plain);
  static void Append(Cols& to, const Cols& part) { to.insert(to.end(), part.begin(), part.end()); }
  // goodsid, orderid, code, fullname, goodsCode, goodsname, the secondary goods columns
  static Cols GoodsColumns();
  // IntoStock_id .. IntoStockname (the line warehouse, shown with option 2005)
  static Cols LineWarehouseColumns();
  // unitid .. fdwqty (qty and fdwqty editable)
  static Cols UnitQtyColumns(bool rateShown);
  // Price .. taxTotalSum with the tax amount's caption
  static Cols PriceTaxColumns(const QString& taxCaption);
  // comment, rowbeizhu1 .. rowbeizhu5
  static Cols LineTextColumns();
  // the lines of goods that go back to a supplier (purchase return and
  // manufacturer return request), up to the source keys
  static Cols ReturnLineColumns(bool batchEditable, int giftWidth);
  static QString GoodsCodeCaption();

 private:
  QWidget* btnfkje_ = nullptr;
};

}  // namespace tovrin
