#pragma once
// The rules of the document forms that need no screen: when a header editor
// shows, the figures of the partner balance bar, the payment due date and
// the freight shares of the lines.
#include <QDate>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "client/bills/form/Vocabulary.h"

namespace tovrin::bills {

// ---------------------------------------------------------------- when an editor shows
// Every condition given must hold; an empty ShownWhen always holds.
struct ShownWhen {
  Option option{};       // a system option is on
  QString rightFlag;     // the operator holds the right flag
  QString moduleRight;   // the operator holds the sub-right of the form's module
  bool editable = false;  // the form is not read-only
  bool costVisible = false;  // the operator sees costs
  QString column;        // the line column shows
  bool hideOnly = false;  // the rule only hides: an editor the layout hid stays hidden

  static ShownWhen ByOption(Option o) {
    ShownWhen w;
    w.option = o;
    return w;
  }
  ShownWhen WithModuleRight(const QString& sub) const {
    ShownWhen w = *this;
    w.moduleRight = sub;
    return w;
  }
  ShownWhen WhileEditable() const {
    ShownWhen w = *this;
    w.editable = true;
    return w;
  }
};

// What the conditions are asked of.
struct FormFacts {
  std::function<bool(Option)> option;
  std::function<bool(const QString&)> rightFlag;
  std::function<bool(const QString&)> moduleRight;
  std::function<bool(const QString&)> columnShown;
  bool readOnly = false;
  bool costVisible = false;
};

bool Holds(const ShownWhen& when, const FormFacts& facts);
// Whether the rule depends on the form's read-only state (and is asked again when it changes).
inline bool FollowsReadOnly(const ShownWhen& when) { return when.editable; }

// ---------------------------------------------------------------- the partner balance bar
// The panels: 1 previous, 3 this document, 5 cumulative balance; 7, 9, 11
// the same of the advance payment (even panels are captions, 12 the contact line).
enum class BalanceMode {
  Payable,    // the document adds its total after discount less the payment
  Refund,     // goods back: the money received back less the total after discount
  None,       // the document moves no money
  Advance,    // an order: no payable, the payment is an advance
};

struct BalanceInput {
  BalanceMode mode = BalanceMode::Payable;
  double total = 0;     // the lines' total (or the exchange difference)
  double discount = 0;
  double paid = 0;      // the payment (refund) amount
  bool advanceAccount = false;  // paid from (into) the advance account
  double previous = 0;          // panel 1
  QString previousText;         // panel 1 as shown (kept as it is where nothing moves)
  double previousAdvance = 0;   // panel 7
  bool advanceShown = false;    // any of panels 7, 9, 11 shows
  bool posted = false;          // a posted document: the cumulative ones are the partner's balances
  double postedBalance = 0;
  double postedAdvance = 0;
  // The total as the lines sum it, not rounded as money: the panels show
  // four decimals.
  bool exactTotal = false;
};

// The texts the panels take (index, text; "" clears); panels not named keep theirs.
std::vector<std::pair<int, QString>> BalancePanels(const BalanceInput& in);
// The total after the discount ("优惠后金额：") the payment panel shows; the
// Advance and Refund modes show it as Payable does, None shows nothing.
double RemainingAmount(const BalanceInput& in);

// ---------------------------------------------------------------- dates and shares
// The payment due date of a supplier settling on day `day` of the month:
// that day of the document's month, or of the next month when the document
// date lies after it; an invalid day (31 in April) falls back by up to three
// days. Invalid QDate when day <= 0 or no candidate is a date.
QDate PaymentDueDate(const QDate& billDate, int day);

// The freight shares of the lines (qty per row, rows without goods 0): the
// freight per unit rounded to 10 places, each share rounded as the row
// calculation stores freight shares (the tax decimals), the
// last goods line takes the rest. Empty when the quantities sum to 0 or less.
// With `asMoney` each share is rounded in the money decimals instead (a fee
// that is money, as the processing fee).
std::vector<double> FreightShares(const std::vector<double>& qty, const std::vector<bool>& hasGoods, double freight,
                                  bool asMoney = false);

}  // namespace tovrin::bills
