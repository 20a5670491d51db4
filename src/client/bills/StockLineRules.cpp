#include "client/bills/StockLineRules.h"

#include "common/Money.h"
#include "common/Numbers.h"

namespace tovrin::bills {

qint64 CostWarehouse(const ILineTable& t, int row, const CalcContext& ctx) {
  const qint64 own = t.Id(QStringLiteral("IntoStock_id"), row);
  if (own > 0 && LineWarehouseShown(t)) return own;
  return ctx.headerWarehouse.id;
}

QString CustodyKindOf(int pickerWarehouse) {
  switch (pickerWarehouse) {
    case -1: return QStringLiteral("借进");
    case -2: return QStringLiteral("借出");
    case -3: return QStringLiteral("委托");
    case -4: return QStringLiteral("受托");
    case -5: return QStringLiteral("委外");
    default: return QString();
  }
}

void FollowBatchDates(ILineTable& t, const QString& field, int row, const QDate& today) {
  const int shelfDays = int(t.Id(QStringLiteral("sp_yxq"), row));
  const QString f = field.toLower();
  if (f == QLatin1String("outdate")) {
    const QString made = t.Text(QStringLiteral("outdate"), row);
    if (made.trimmed().isEmpty()) return;
    t.SetCell(QStringLiteral("yxqdate"), row, Value(FormatDate(DateOrToday(made, today).addDays(shelfDays))));
    t.SetCell(QStringLiteral("outdate"), row, Value(FormatDate(DateOrToday(made, today))));
  } else if (f == QLatin1String("yxqdate")) {
    const QString expiry = t.Text(QStringLiteral("yxqdate"), row);
    if (expiry.trimmed().isEmpty()) return;
    t.SetCell(QStringLiteral("outdate"), row, Value(FormatDate(DateOrToday(expiry, today).addDays(-shelfDays))));
    t.SetCell(QStringLiteral("yxqdate"), row, Value(FormatDate(DateOrToday(expiry, today))));
  }
}

CalcOutcome CalcStockRow(ILineTable& t, const QString& fieldName, int row, const CalcContext& ctx) {
  CalcOutcome out;
  if (ctx.readOnly) return out;
  out.modified = true;
  if (row < 0 || row >= t.RowCount() || !t.HasGoods(row)) return out;
  const QString f = fieldName.toLower();
  RestoreLineTexts(t, row, ctx);

  double q = t.Number(QStringLiteral("qty"), row);
  if (q == 0 && ctx.option2001 == 1) q = 1;
  if (q == 0) return out;
  const qint64 goods = t.Id(QStringLiteral("goodsid"), row);
  const qint64 batch = t.Id(QStringLiteral("goodspc"), row);
  const qint64 unit = t.Id(QStringLiteral("unitid"), row);
  const qint64 w = CostWarehouse(t, row, ctx);
  double p = t.Number(QStringLiteral("Price"), row);
  double total = t.Number(QStringLiteral("Total"), row);
  double retail = t.Number(QStringLiteral("lsTotal"), row);
  const double lsPrice = t.Number(QStringLiteral("lsPrice"), row);

  // the cost of the line's quantity in base units (0 without a warehouse)
  auto baseQty = [&] {
    double rate = t.Number(QStringLiteral("rate"), row);
    if (rate == 0) rate = 1;
    return Money::fromDouble(q * rate).toDouble();
  };
  auto costOfQty = [&] { return w >= 1 && ctx.costTotal ? ctx.costTotal(goods, w, batch, baseQty(), unit) : 0.0; };
  if (ctx.family == CalcFamily::CostAdjustment) {
    const double now = costOfQty();
    double newPrice = t.Number(QStringLiteral("discountprice"), row);
    double newTotal = t.Number(QStringLiteral("discounttotal"), row);
    if (f == QLatin1String("qty") || f == QLatin1String("discountprice")) {
      p = now / q;
      newTotal = RoundMoney(q * newPrice);
      retail = lsPrice * q;
    } else if (f == QLatin1String("discounttotal")) {
      newPrice = RoundPrice(newTotal / q);
    }
    t.SetCell(QStringLiteral("Qty"), row, Value(RoundQty(q)));
    t.SetCell(QStringLiteral("Price"), row, Value(RoundPrice(p)));
    t.SetCell(QStringLiteral("Total"), row, Value(RoundMoney(now)));
    t.SetCell(QStringLiteral("discountprice"), row, Value(RoundPrice(newPrice)));
    t.SetCell(QStringLiteral("discounttotal"), row, Value(RoundMoney(newTotal)));
    t.SetCell(QStringLiteral("Taxtotal"), row, Value(RoundMoney(RoundMoney(newTotal) - RoundMoney(now))));
    t.SetCell(QStringLiteral("lsTotal"), row, Value(RoundMoney(retail)));
    out.computed = true;
    return out;
  }
  if (ctx.family == CalcFamily::BatchAdjustment) {
    if (f == QLatin1String("qty")) {
      const double cost = costOfQty();
      t.SetCell(QStringLiteral("costTotal"), row, Value(RoundMoney(cost)));
      t.SetCell(QStringLiteral("costPrice"), row, Value(RoundPrice(cost / q)));
    }
    FollowBatchDates(t, f, row, ctx.today);
    t.SetCell(QStringLiteral("Qty"), row, Value(RoundQty(q)));
    out.computed = true;
    return out;
  }

  switch (ctx.family) {
    case CalcFamily::AtCost: {
      total = costOfQty();
      p = total / q;
      retail = lsPrice * q;
      break;
    }
    case CalcFamily::StockGoodsAtCost:
      if (t.Id(QStringLiteral("sp_sptype"), row) == 0) {
        total = t.IsGift(row) ? 0.0 : costOfQty();
        p = total / q;
        retail = lsPrice * q;
      } else if (f == QLatin1String("qty") || f == QLatin1String("price")) {
        total = q * p;
        retail = lsPrice * q;
      } else if (f == QLatin1String("total")) {
        p = total / q;
        retail = lsPrice * q;
      }
      break;
    case CalcFamily::AtCustodyCost: {
      // the header warehouse decides only whether the cost is asked
      total = ctx.headerWarehouse.id >= 1 && ctx.custodyCost
                  ? Money::fromDouble(ctx.custodyCost(goods, baseQty())).toDouble()
                  : 0.0;
      // the price follows the cost on every change, so price x quantity is the amount saved
      // (or, where the form says so, on a change of the quantity only)
      if (!ctx.custodyPriceOnQtyOnly || f == QLatin1String("qty")) {
        p = Money::fromDouble(total / q).toDouble();
        retail = lsPrice * q;
      }
      break;
    }
    case CalcFamily::AtCostPrice:
      p = w >= 1 && ctx.costPrice ? ctx.costPrice(goods, w, batch, unit) : 0;
      if (f == QLatin1String("qty")) {
        total = q * p;
        retail = lsPrice * q;
      }
      break;
    default:  // Priced, PricedOrCost, ProcessedGoods
      // the priced-or-cost lines recompute their retail amount on every change
      if (ctx.family == CalcFamily::PricedOrCost) retail = lsPrice * q;
      if (f == QLatin1String("qty") || f == QLatin1String("price")) {
        total = q * p;
        retail = lsPrice * q;
        if (ctx.family == CalcFamily::PricedOrCost && f == QLatin1String("qty") && total == 0 &&
            ctx.headerWarehouse.id >= 1 && ctx.costTotal) {
          total = ctx.costTotal(goods, ctx.headerWarehouse.id, 0, baseQty(), unit);
          p = total / q;
        }
      } else if (f == QLatin1String("total")) {
        p = total / q;
      }
      break;
  }
  if (ctx.family == CalcFamily::ProcessedGoods) {
    // the receipt amount is the line amount plus the fee in four decimals;
    // the fee cell keeps the tax decimals
    const double fee = t.Number(QStringLiteral("yfTotal"), row);
    if (f == QLatin1String("qty") || f == QLatin1String("price") || f == QLatin1String("total") ||
        f == QLatin1String("yftotal")) {
      const double receipt = RoundMoney((Money::fromDouble(total) + Money::fromDouble(fee)).toDouble());
      t.SetCell(QStringLiteral("costTotal"), row, Value(receipt));
      t.SetCell(QStringLiteral("costPrice"), row, Value(RoundPrice(Money::fromDouble(receipt / q).toDouble())));
    }
    t.SetCell(QStringLiteral("yfTotal"), row, Value(RoundTax(fee)));
  }
  if (ctx.family != CalcFamily::AtCost && ctx.family != CalcFamily::StockGoodsAtCost) FollowBatchDates(t, f, row, ctx.today);
  t.SetCell(QStringLiteral("Qty"), row, Value(RoundQty(q)));
  t.SetCell(QStringLiteral("Price"), row, Value(RoundPrice(p)));
  t.SetCell(QStringLiteral("Total"), row, Value(RoundMoney(total)));
  t.SetCell(QStringLiteral("lsTotal"), row, Value(RoundMoney(retail)));
  out.computed = true;
  return out;
}

}  // namespace tovrin::bills
