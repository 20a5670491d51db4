#include "client/bills/invoice/InvoiceRules.h"

#include <cmath>

#include "client/bills/Allocation.h"
#include "common/Numbers.h"

namespace tovrin::bills {

using namespace invoice;

namespace {

Money M(double v) { return Money::fromDouble(v); }
bool Is(const QString& field, const QString& name) { return field.compare(name, Qt::CaseInsensitive) == 0; }

}  // namespace

bool CalcInvoiceRow(ILineTable& t, const QString& field, int row, bool byGoods) {
  if (t.Id(SourceId, row) <= 0) return false;
  if (!byGoods) {
    t.SetCell(Rest, row, Value(t.Number(Open, row) - t.Number(Amount, row)));
    return true;
  }
  double qty = t.Number(Qty, row), price = t.Number(Price, row), amount = t.Number(Amount, row);
  if (Is(field, Qty) || Is(field, Price)) {
    amount = qty * price;
  } else if (Is(field, Amount)) {
    if (price != 0) qty = amount / price;
    if (qty != 0) price = amount / qty;
  }
  const double restQty = t.Number(SourceQty, row) - t.Number(InvoicedQty, row) - qty;
  const double rest = t.Number(SourceTotal, row) - t.Number(Invoiced, row) - amount;
  t.SetCell(Qty, row, Value(RoundQty(qty)));
  t.SetCell(Price, row, Value(RoundPrice(price)));
  t.SetCell(Amount, row, Value(RoundMoney(amount)));
  t.SetCell(Rest, row, Value(RoundMoney(rest)));
  t.SetCell(RestQty, row, Value(RoundQty(restQty)));
  return true;
}

void AllocateInvoice(ILineTable& t, Money amount, bool byGoods) {
  for (int r = 0; r < t.RowCount(); ++r) {
    if (t.Id(SourceId, r) <= 0) continue;
    t.SetCell(Amount, r, Value(0.0));
    CalcInvoiceRow(t, Amount, r, byGoods);
  }
  AllocateInOrder(t, M(RoundMoney(amount.toDouble())), {SourceId, Rest, Amount});
  for (int r = 0; r < t.RowCount(); ++r) CalcInvoiceRow(t, Amount, r, byGoods);
}

InvoiceRefusal CheckInvoiceLines(const ILineTable& t, bool byGoods) {
  bool any = false;
  for (int r = 0; r < t.RowCount(); ++r) {
    if (t.Id(SourceId, r) <= 0) continue;
    any = true;
    const QString n = QStringLiteral("第 %1 行").arg(r + 1);
    const Money open = M(t.Number(Open, r)), kp = M(t.Number(Amount, r));
    auto refuse = [&](const QString& field, const QString& text) { return InvoiceRefusal{r, field, n + text}; };
    if (kp == Money()) return refuse(Amount, QStringLiteral("输入错误：请输入开票金额"));
    if (open > Money() && kp < Money()) return refuse(Amount, QStringLiteral("本次开票金额不能小于 0"));
    if (open < Money() && kp > Money()) return refuse(Amount, QStringLiteral("本次开票金额不能大于 0"));
    // nothing open takes nothing (an amount there would invoice the document twice)
    if ((open >= Money() && kp > open) || (open < Money() && kp < open))
      return refuse(Amount, QStringLiteral("本次开票金额不能超过未开票金额！"));
    if (!byGoods) continue;
    const Money openQty = M(t.Number(OpenQty, r)), qty = M(t.Number(Qty, r));
    const bool credit = open < Money();
    if (!credit && qty < Money()) return refuse(Qty, QStringLiteral("本次开票数量不能小于 0"));
    if (credit && qty > Money()) return refuse(Qty, QStringLiteral("本次开票数量不能大于 0"));
    if ((!credit && qty > openQty) || (credit && qty < openQty))
      return refuse(Qty, QStringLiteral("本次开票数量不能超过未开票数量！"));
  }
  if (!any) return {-1, QString(), kNoInvoiceLines};
  return {};
}

Value InvoiceRequestLines::Cell(const QString& f, int row) const {
  const Value v = lines_.Cell(f, row);
  // only the amount of a credit line travels positive; its quantity keeps its sign
  if (!Is(f, Amount) || lines_.Number(Open, row) >= 0 || v.isNull()) return v;
  return Value(std::fabs(lines_.Number(f, row)));
}

}  // namespace tovrin::bills
