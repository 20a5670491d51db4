#pragma once
// The line rules of every document form, without widgets: the line table
// the rules work on, the row calculation (CalcRow), the grid's editing
// rules, the clean-up of an abandoned line and the gift toggle.
//
// The forms hand the rules their line grid through GridLineTable
// (fuBillAbstract.h); tests use MemoryLineTable. Field names ignore case.
#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/data/Value.h"

namespace tovrin::bills {

inline const QString kGiftName = QStringLiteral("赠品");

// The lines of a document as the rules see them.
class ILineTable {
 public:
  virtual ~ILineTable() = default;
  virtual int RowCount() const = 0;
  virtual bool HasField(const QString& field) const = 0;
  virtual bool IsFieldVisible(const QString& field) const = 0;
  // A field that is not a column reads as null; writing it does nothing.
  virtual Value Cell(const QString& field, int row) const = 0;
  virtual void SetCell(const QString& field, int row, const Value& value) = 0;
  virtual void DeleteRow(int row) = 0;
  // An empty row at `row` (the rows below move down by one); views that
  // cannot add rows ignore it.
  virtual void InsertRow(int) {}
  // The fields of the columns, in column order (none: a view that does
  // not list them).
  virtual QStringList FieldNames() const { return {}; }

  // Number of a cell: empty cells and text that is no number read 0.
  double Number(const QString& field, int row) const;
  QString Text(const QString& field, int row) const;
  qint64 Id(const QString& field, int row) const;
  // A row holds goods when its goodsid is above 0.
  bool HasGoods(int row) const { return Id(QStringLiteral("goodsid"), row) > 0; }
  bool IsGift(int row) const { return !Text(QStringLiteral("RowTypeName"), row).trimmed().isEmpty(); }
  // Rows that hold goods, in order.
  std::vector<int> GoodsRows() const;
  double Sum(const QString& field) const;
};

// An in-memory line table (tests, the rules' own scratch work).
class MemoryLineTable : public ILineTable {
 public:
  MemoryLineTable() = default;
  MemoryLineTable(const QStringList& fields, int rows);
  void AddField(const QString& field, bool visible = true);
  void SetVisible(const QString& field, bool visible);
  void SetRowCount(int rows);
  const QStringList& Fields() const { return fields_; }

  int RowCount() const override { return int(rows_.size()); }
  bool HasField(const QString& field) const override;
  bool IsFieldVisible(const QString& field) const override;
  Value Cell(const QString& field, int row) const override;
  void SetCell(const QString& field, int row, const Value& value) override;
  void DeleteRow(int row) override;
  void InsertRow(int row) override;
  QStringList FieldNames() const override { return fields_; }

 private:
  QStringList fields_;
  QSet<QString> known_;   // lower case
  QSet<QString> hidden_;  // lower case
  std::vector<QHash<QString, Value>> rows_;
};

// The header warehouse (id 0 when none is chosen).
struct WarehouseRef {
  qint64 id = 0;
  QString code;
  QString name;
};

// Which variant of the row calculation a form carries.
enum class CalcFamily {
  // The purchase receipt's reference copy: amounts, tax, freight share and
  // receiving cost.
  FreightAndCost,
  // The forms without freight: the freight share and the receiving cost are
  // neither computed nor written. This is the one discount-and-tax row
  // calculation (amount, discount, tax price, tax amount as the difference of
  // two money-rounded amounts) of every priced document that carries
  // discount and tax columns.
  NoFreight,
  // Goods received without a price (the gift receipt): quantity, retail
  // amount and the batch dates only (CalcGiftRow).
  RetailOnly,
  // Stock documents (StockLineRules.h): the amount is the stock cost of the
  // quantity (costTotal); the price follows from it.
  AtCost,
  // Goods that leave the stock by their type (sp_sptype): stock goods (type
  // 0) as AtCost, a gift line of them at no cost; goods of any other type
  // as Priced.
  StockGoodsAtCost,
  // The price is the current cost price (costPrice); a new quantity gives
  // the amount.
  AtCostPrice,
  // Price and amount are the user's, each from the other.
  Priced,
  // The same, but a new quantity on a line without a price takes the stock
  // cost of that quantity in the header warehouse (batch 0) as its amount.
  PricedOrCost,
  // The cost adjustment: the current cost (Price, Total) against the new
  // one (discountprice, discounttotal), the difference in Taxtotal.
  CostAdjustment,
  // The batch adjustment: the cost of the quantity (costPrice, costTotal)
  // and the new batch dates.
  BatchAdjustment,
  // Goods a partner holds for the company (materials at a processor) or
  // the company holds for a partner (borrowed goods): the amount is the
  // cost of the quantity at the partner (custodyCost) on every change, the
  // price follows from it (price x quantity stays the amount) and the batch
  // dates follow the shelf life.
  AtCustodyCost,
  // Finished goods received from a processor: price and amount each from
  // the other, the processing fee on top (yfTotal, money) gives the
  // receipt amount costTotal and its price costPrice.
  ProcessedGoods,
};

struct CalcContext {
  bool readOnly = false;
  int option2001 = 0;      // 1: a quantity of 0 is taken as 1
  bool option2048 = false; // the first four line texts are quantity factors
  WarehouseRef headerWarehouse;
  CalcFamily family = CalcFamily::FreightAndCost;
  // A line without a unit price takes it from a typed discounted price or
  // discounted amount, at no discount (the distribution documents).
  bool zeroPriceFromDiscounted = false;
  QDate today = QDate::currentDate();  // the date arithmetic's fallback
  // The stock families' server answers: the cost of a quantity in base units
  // of goods, warehouse and batch, and the cost price per unit.
  std::function<double(qint64 goods, qint64 warehouse, qint64 batch, double baseQty, qint64 unit)> costTotal;
  std::function<double(qint64 goods, qint64 warehouse, qint64 batch, qint64 unit)> costPrice;
  // AtCustodyCost: the cost of a quantity in base units of goods held at the
  // document's partner (0 without one), asked while a header warehouse is
  // chosen.
  std::function<double(qint64 goods, double baseQty)> custodyCost;
  // AtCustodyCost: the price (and the retail amount) follow the cost only
  // when the quantity changes; any other change keeps them as they are, so
  // a pulled line keeps the price it came with beside the amount.
  bool custodyPriceOnQtyOnly = false;
};

// The "yyyy-mm-dd" date at the start of a cell text, `today` when it is none.
QDate DateOrToday(const QString& text, const QDate& today);
// Whether a line warehouse column (IntoStockCode or IntoStockname) shows.
bool LineWarehouseShown(const ILineTable& t);
// A warehouse into the line's warehouse cells (id, stored and shown texts).
void SetLineWarehouse(ILineTable& t, int row, const WarehouseRef& w);
// What a row calculation does first on a row with goods: a search text typed
// into the goods cells gives way to the picked code and name, the shown line
// warehouse takes the stored one, and a line without a warehouse takes the
// header's while a line warehouse column shows.
void RestoreLineTexts(ILineTable& t, int row, const CalcContext& ctx);

struct CalcOutcome {
  bool modified = false;  // the form's Modified flag is to be set
  bool computed = false;  // the row was computed and written back
};

// The refusal of a tax rate of -100 % or below (it would divide by zero).
QString TaxRateRefusal(int lineNumber);

// Recalculates one line after a change of `field` (any case). Stops without
// writing when read-only, when the row holds no goods or when the quantity
// is 0. Raises Error (TaxRateRefusal) before anything is written when the
// tax rate is -100 or below. The caller then runs the auxiliary-quantity
// query (AuxQtySql) and refreshes the totals.
CalcOutcome CalcRow(ILineTable& lines, const QString& field, int row, const CalcContext& ctx);

// The row calculation of the RetailOnly family: quantity, retail amount,
// production and expiry dates from each other. False when read-only or the
// row holds no goods.
bool CalcGiftRow(ILineTable& t, const QString& field, int row, const CalcContext& ctx);

// The auxiliary quantities of a computed row ("" when the row holds no
// goods): select dbo.fnGetBaseGoodsFZQty(g,u,q,kind) for kinds 0, 1, 2, -1
// as fzQty, fzQty1, fzQty2 and jbdwqty; with a stock warehouse (>= 0) also
// the stock on hand of the line's goods and batch there as stockQty.
QString AuxQtySql(const ILineTable& lines, int row, qint64 stockWarehouse = -1);

// ---- editing rules

struct EditContext {
  QString column;        // field name of the edited column (any case)
  bool rowHasGoods = false;
  bool rowIsGift = false;
  bool readOnly = false;
  int pageMode = 0;      // 0 new, 1 draft, 2 posted
  bool right6006 = false;  // may edit the line note of a read-only draft
  bool right6009 = false;  // may edit prices and amounts
  // The line set values stock goods (goods type 0) at their cost: their
  // price and amount cannot be typed.
  bool stockGoodsAtCost = false;
  qint64 goodsType = 0;  // sp_sptype of the row
};
// Whether the cell may be edited (the column's own editing flag applies besides).
bool EditAllowed(const EditContext& c);

// ---- abandoned line clean-up

struct CleanUpOutcome {
  bool rowDeleted = false;  // the form refreshes its discount amount then
};
// For the row that loses the focus: a half-typed warehouse reverts or, when
// one warehouse cell was emptied, the line loses its own warehouse; a
// half-typed goods text reverts or, when the goods code or name was emptied,
// the row is deleted.
// With `fallback`, a line whose warehouse cell was emptied takes that
// warehouse (the grid's header warehouse) instead of losing its own.
CleanUpOutcome CleanUpRow(ILineTable& lines, int row, const WarehouseRef* fallback = nullptr);

// ---- gift toggle

// An ordinary line becomes a gift (price 0, "赠品", the former price kept in
// RowType) and a gift line returns to its former price. The price 0 of a
// line made a gift is kept as RowType -1, so it returns as 0. True when the
// line was toggled; the caller then runs CalcRow("price").
bool ToggleGift(ILineTable& lines, int row);

// ---- line sets held with four decimals, negated in the save request

// A line view that holds every number with four decimals: each value read
// or written is rounded to the nearest 0.0001.
class FixedPointLines : public ILineTable {
 public:
  explicit FixedPointLines(ILineTable& inner) : inner_(inner) {}
  int RowCount() const override { return inner_.RowCount(); }
  bool HasField(const QString& f) const override { return inner_.HasField(f); }
  bool IsFieldVisible(const QString& f) const override { return inner_.IsFieldVisible(f); }
  Value Cell(const QString& f, int row) const override;
  void SetCell(const QString& f, int row, const Value& v) override;
  void DeleteRow(int row) override { inner_.DeleteRow(row); }
  void InsertRow(int row) override { inner_.InsertRow(row); }
  QStringList FieldNames() const override { return inner_.FieldNames(); }

 private:
  ILineTable& inner_;
};

// The cells of a line set that travel negated.
const QStringList& NegatedFields();
// Negates those cells of every row with goods.
void NegateLines(ILineTable& lines);

// "yyyy-MM-dd" text of a date.
QString FormatDate(const QDate& date);

}  // namespace tovrin::bills
