#include "client/bills/form/FormRules.h"

#include "client/common/core/SysSettings.h"
#include "common/Numbers.h"

namespace tovrin::bills {

bool On(Option option) { return Sys().SysOption(int(option)); }

bool Holds(const ShownWhen& w, const FormFacts& f) {
  if (w.option != Option{} && !(f.option && f.option(w.option))) return false;
  if (!w.rightFlag.isEmpty() && !(f.rightFlag && f.rightFlag(w.rightFlag))) return false;
  if (!w.moduleRight.isEmpty() && !(f.moduleRight && f.moduleRight(w.moduleRight))) return false;
  if (w.editable && f.readOnly) return false;
  if (w.costVisible && !f.costVisible) return false;
  if (!w.column.isEmpty() && !(f.columnShown && f.columnShown(w.column))) return false;
  return true;
}

double RemainingAmount(const BalanceInput& in) { return in.total - in.discount; }

std::vector<std::pair<int, QString>> BalancePanels(const BalanceInput& in) {
  std::vector<std::pair<int, QString>> out;
  auto round = [&in](double v) { return in.exactTotal ? RoundTo(v, 4) : RoundMoney(v); };
  auto set = [&out, &round](int panel, double v) { out.emplace_back(panel, FloatToStr(round(v))); };
  const double total = round(in.total);
  double now = 0;    // what this document adds to the balance
  double nowAdvance = 0;
  switch (in.mode) {
    case BalanceMode::Payable:
      now = round(total - in.discount - in.paid);
      nowAdvance = in.advanceAccount ? -in.paid : 0;
      break;
    case BalanceMode::Refund:
      now = round(in.paid - (total - in.discount));
      nowAdvance = in.advanceAccount ? in.paid : 0;
      break;
    case BalanceMode::Advance:
      nowAdvance = in.paid;
      break;
    case BalanceMode::None:
      break;
  }
  if (in.mode == BalanceMode::Payable || in.mode == BalanceMode::Refund) set(3, now);
  if (in.posted) {
    if (in.mode != BalanceMode::Advance && in.mode != BalanceMode::None) out.emplace_back(1, QString());
    set(5, in.postedBalance);
  } else if (in.mode == BalanceMode::Advance || in.mode == BalanceMode::None) {
    out.emplace_back(5, in.previousText);
  } else {
    set(5, in.previous + now);
  }
  if (in.advanceShown) {
    // a document that moves no money leaves 本次预付 as the partner pick left it
    if (in.mode != BalanceMode::None) set(9, nowAdvance);
    if (in.posted) {
      out.emplace_back(7, QString());
      set(11, in.postedAdvance);
    } else {
      set(11, in.previousAdvance + nowAdvance);
    }
  }
  return out;
}

QDate PaymentDueDate(const QDate& billDate, int day) {
  if (day <= 0 || !billDate.isValid()) return QDate();
  int y = billDate.year(), m = billDate.month();
  if (billDate.day() > day) {
    if (m <= 11) {
      ++m;
    } else {
      m = 1;
      ++y;
    }
  }
  for (int d = day; d >= day - 3; --d)
    if (QDate::isValid(y, m, d)) return QDate(y, m, d);
  return QDate();
}

std::vector<double> FreightShares(const std::vector<double>& qty, const std::vector<bool>& hasGoods, double freight,
                                  bool asMoney) {
  // only lines with goods share the freight; a quantity typed on a line without goods counts for nothing
  double s = 0;
  for (size_t i = 0; i < qty.size(); ++i)
    if (hasGoods[i]) s += qty[i];
  s = RoundTo(s, 4);
  const double f = RoundTo(freight, 4);
  if (s <= 0) return {};
  const double u = RoundTo(freight / s, 10);
  std::vector<double> out(qty.size(), 0);
  double sum = 0;
  int last = -1;
  for (size_t i = 0; i < qty.size(); ++i) {
    if (!hasGoods[i]) continue;
    out[i] = RoundTo(asMoney ? RoundMoney(qty[i] * u) : RoundTax(qty[i] * u), 4);
    sum = RoundTo(sum + out[i], 4);
    last = int(i);
  }
  if (last >= 0 && sum != f) out[size_t(last)] = RoundTo(out[size_t(last)] + f - sum, 4);
  return out;
}

}  // namespace tovrin::bills
