#pragma once
// TfrmBillPurchase: what the purchase document forms share on top of the
// document form template: the header editors they have in common, the
// supplier and handler picks, the whole-document discount and discount-rate
// handlers, the line column fragments and the pull of a source document.
// Each form (order, return, exchange, return request, gift receipt) gives
// its identity, its own editors and columns and the points where it differs.
#include <QDate>
#include <QString>
#include <functional>
#include <vector>

#include "client/bills/fuBillAbstract.h"
#include "client/bills/purchase/PurchasePull.h"

class QAction;
class QPushButton;

namespace tovrin {

struct TSelectInfo;
class ThjLabeledDateEdit;

namespace bills {
// The payment due date of a supplier settling on day `day` of the month:
// that day of the document's month, or of the next month when the document
// date lies after it; an invalid day (31 in April) falls back by up to three
// days. Invalid QDate when day <= 0 or no candidate is a date.
QDate PaymentDueDate(const QDate& billDate, int day);
}  // namespace bills

class TfrmBillPurchase : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillPurchase(QWidget* parent = nullptr);

  // ---- the shared handlers
  // The supplier pick: nothing on a read-only form or editor; on a pick the
  // due date from the supplier's settlement terms (forms with a due-date
  // editor), the supplier, an empty handler and department from the
  // supplier, status panels 1, 5 (net payable), 7, 11 (net advance), 3 and 9
  // cleared, 12 the contact line; then SupplierPicked. False when nothing
  // was picked.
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

  // The due date (payment date of the receipt, delivery date of the order):
  // a supplier settling monthly keeps its settlement day, and every change
  // of the document date after the first activation moves the date to that
  // day; other suppliers set it to the document date plus their days.
  ThjLabeledDateEdit* edjhrq() const { return dueDate_; }
  void SetPaymentDueDate();
  void edBillDatePropertiesChange() override;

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
  // Its parts: row 0 (the partner under its label, handler, department) and
  // row 2 (summary, note, the hidden custom fields).
  void BuildPartnerRow(const char* partnerCaption);
  void BuildTextRow();
  // The payment (or refund) editors of the lower panel: account, amount,
  // optionally the discount rate, the discount amount and the label of the
  // total after it.
  void BuildPaymentPanel(const char* accountCaption, const char* accountKind, bool withRate);
  // The due-date editor "edjhrq" (field sfkDate) at row 1, column 1: starts
  // at the login date, no tab stop.
  void AddDueDateEditor(const char* caption);
  // The "多账户" button right of an amount editor of the lower panel (the
  // editor gives up the button's width).
  QPushButton* AddMultiAccountButton(const char* name, ThjLabeledCurrencyEdit* amount, std::function<void()> click);
  // Connects the pull items to btnjhddClick / btnpcxqClick.
  void ConnectPullItems();
  // Called after a supplier pick with the picked record; `changed` when it
  // is another supplier than the one chosen before.
  virtual void SupplierPicked(const TSelectInfo& info, bool changed) {
    (void)info;
    (void)changed;
  }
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
  // goodsid, orderid, code, fullname, goodsCode, goodsname, the secondary
  // goods columns; `side` ("换出", "换入") goes before the goods captions
  static Cols GoodsColumns(const QString& side = QString());
  // IntoStock_id .. IntoStockname (the line warehouse, shown with option 2005)
  static Cols LineWarehouseColumns();
  // unitid .. fdwqty (qty and fdwqty editable)
  static Cols UnitQtyColumns(bool rateShown);
  // Price .. taxTotalSum with the tax amount's caption
  static Cols PriceTaxColumns(const QString& taxCaption);
  // costmode, the cost price (costPrice), ph (editable with `batchEditable`),
  // outdate and yxqdate (with `datesEditable`), goodspc
  static Cols BatchColumns(bool batchEditable, bool datesEditable, bool costPrice);
  // lsPrice, lsTotal, RowTypeName, RowType
  static Cols RetailGiftColumns(int giftWidth);
  // comment, rowbeizhu1 .. rowbeizhu5
  static Cols LineTextColumns();
  // barcode, UnitRate, s_id, s_orderid
  static Cols SourceKeyColumns();
  // the supplier's own goods code (duifangbianhao, shown with option 2061)
  static LineColumnSpec PartnerCodeColumn();
  // YuanDingDanHao (option 2030), zhongliangAll (the weight, option 2060),
  // the supplier's own goods code
  static Cols OrderWeightColumns();
  // the lines of goods that go back to a supplier (purchase return and
  // manufacturer return request), up to the source keys
  static Cols ReturnLineColumns(bool batchEditable, int giftWidth);
  static QString GoodsCodeCaption();

 private:
  QWidget* btnfkje_ = nullptr;
  ThjLabeledDateEdit* dueDate_ = nullptr;
  int settlementDay_ = 0;
};

}  // namespace tovrin
