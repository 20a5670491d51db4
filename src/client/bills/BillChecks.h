#pragma once
// The checks before a document is saved, without widgets: CheckBill (the
// header and every line; raises CheckFailure) and the pre-post checks that
// compare the document with limits on the server (payable limits, stock
// upper limits, purchase price deviation; the user may go on or stop).
#include <QDate>
#include <QString>
#include <functional>
#include <vector>

#include "client/bills/LineRules.h"
#include "common/Error.h"

namespace tovrin {
class DataSet;
}

namespace tovrin::bills {

inline const QString kSilentText = QStringLiteral("不提示");

// One header editor as the checks see it. present false: the form has no
// such editor and every check of it is skipped.
struct HeaderField {
  bool present = false;
  QString label;   // the editor's label caption (used in the messages)
  qint64 key = 0;  // button editors: the picked record's id
  QString text;    // display text
  double amount = 0;  // currency editors
  bool enabled = true;
  bool visible = true;
  QString name;    // the editor's component name, focused on a failure
};

// A refused check: the message, and what to focus (an editor by component
// name, or a line cell by row and field).
class CheckFailure : public Error {
 public:
  explicit CheckFailure(const QString& message, QString editor = QString(), int row = -1, QString field = QString())
      : Error(message), editor_(std::move(editor)), row_(row), field_(std::move(field)) {}
  const QString& editor() const { return editor_; }
  int row() const { return row_; }
  const QString& field() const { return field_; }

 private:
  QString editor_;
  int row_;
  QString field_;
};

struct BillCheckInput {
  bool posting = false;
  int pageMode = 0;
  QDate today = QDate::currentDate();
  QDate billDate = QDate::currentDate();
  QString code;
  HeaderField codeEditor;  // only its name is used
  HeaderField partner, handler, department, warehouse;
  HeaderField secondWarehouse;  // required right after `warehouse` (the exchanges' outgoing one)
  bool warehouseBeforeDepartment = false;  // the warehouse is asked for before the department
  HeaderField payAccount, payAmount;
  HeaderField freightPartner, freightAccount, freightPayment, freightTotal;
  HeaderField discountAmount;
  // zy_YouHuiTotalUp of the operator's employee record (0: none or no ceiling).
  double discountCeiling = 0;
  bool discountCeilingUnknown = false;  // the employee list could not be read
  // options and rights
  bool option2016 = false;  // number required
  bool option2023 = false;  // ask when the date is not today
  bool option2027 = false;  // handler required
  bool option2028 = false;  // department required
  bool right6018 = false;   // expired batches may be received
  // the payment may be negative (money the partner pays back); an amount of
  // either sign then needs its account
  bool paymentEitherSign = false;
  // editors required right after the partner (a settlement account, a second partner)
  std::vector<HeaderField> requiredAfterPartner;
  // The settlements' expenses (the freight payment editor holds the expense
  // total): never below what the discounts take off the lines
  // (`discountedAway`, the sum of Total less discounttotal), and with an
  // expense account when above 0.
  bool settlementExpenses = false;
  double discountedAway = 0;
  // the form's own header checks between the header and the lines (raise CheckFailure)
  std::function<void()> beforeLines;
};

// What a form's copy of CheckBill checks of its lines.
struct LineCheckRules {
  bool pricesOnPost = true;   // price and amount above 0 when posting
  bool pricesOnDraft = false; // with pricesOnPost: also when saving a draft
  bool refreshCost = true;    // costtotal / costprice refreshed from the freight share
  bool expiredBatches = true; // manual-batch goods past their expiry date refused
  bool priceNotNegative = false;  // a unit price below 0 refused (0 accepted)
  bool newCostPositive = false;   // the new unit cost (discountprice) above 0
  bool pricesNotZero = false;     // price and amount of either sign, only 0 refused (price adjustments)
  bool everyGoodsTypePriced = false;  // pricesOnPost for goods of every type, not only type 0
  QString noLinesText = QStringLiteral("必须录入明细数据！");  // the refusal of a document without goods lines
};

// Asks (title, text, buttons, default) -> the 1-based button, 0 on Esc.
using AskFunction = std::function<int(const QString&, const QString&, const QStringList&, int)>;

// The header checks in their order (the date question, number, partner
// and the editors required after it, handler, department, warehouse,
// payments and freight, discount ceiling); `freightSum` is the lines'
// freight. Raises CheckFailure.
void CheckBillHeader(const BillCheckInput& in, double freightSum, const AskFunction& ask);

// The checks in their order; raises CheckFailure with the first failing
// message ("不提示" when a question was declined).
void CheckBill(const BillCheckInput& in, ILineTable& lines, const LineCheckRules& rules, const AskFunction& ask);

// ---- pre-post checks

// One goods and warehouse of the document with the quantities of all its
// lines summed (base units); row is the first line's number (1-based).
struct StockLine {
  int row = 0;
  qint64 goodsId = 0;
  qint64 stockId = 0;
  double qty = 0;
};
// The lines that hold goods of type other than 1, summed by goods and
// warehouse: the line's own warehouse when above 0 (and a line warehouse
// column is shown), else the header warehouse; quantity qty x rate (rate
// above 0) with 4 decimals.
std::vector<StockLine> SumStockLines(const ILineTable& lines, qint64 headerWarehouse);

// The stock upper-limit query (empty when no line qualifies) and the
// warning list built from its result (kind 8).
QString StockUpperLimitQuery(const std::vector<StockLine>& stock);
QString StockUpperLimitList(DataSet& result);

// The latest purchase price query of the lines (empty when none) and the
// warning list of the lines whose discounted price deviates by 20 % or more
// (kind 4).
QString PriceDeviationQuery(const ILineTable& lines);
QString PriceDeviationList(const ILineTable& lines, DataSet& result);

// The payable-limit question ("供应商[ name ]应付款超出限制，是否继续？" or the
// employee's), empty when the limit is not exceeded: limit yf_xyd, the
// current payable yftotal, this document's amount owed.
QString PayableLimitText(const QString& who, const QString& name, double limit, double current, double owed,
                         bool details);

// The server calls and dialogs the pre-post checks use.
struct PrePostServices {
  std::function<void(const QString& sql, DataSet& result)> query;
  AskFunction ask;
  std::function<bool(int kind, const QString& list)> confirmWarning;  // ConfirmPriceWarning
};

struct PrePostInput {
  bool posting = false;
  int pageMode = 0;
  qint64 partnerId = 0;
  QString partnerName;
  qint64 handlerId = 0;
  QString handlerName;
  qint64 headerWarehouse = 0;
  double discountAmount = 0;
  double paymentAmount = 0;
  bool option2036 = false;  // price deviation when posting
  bool option2039 = false;  // stock upper limits
  bool option2041 = false;  // supplier payable limit
  bool option2065 = false;  // handler payable limit
  bool right6005 = false;   // detail lines in the payable questions
};

// The purchase receipt's checks; false as soon as the user declines.
bool CheckBeforePost(const PrePostInput& in, ILineTable& lines, const PrePostServices& s);

}  // namespace tovrin::bills
