#include "client/bills/LineRules.h"

#include "client/bills/StockLineRules.h"

#include <cmath>

#include "common/Error.h"
#include "common/Money.h"
#include "common/Numbers.h"
#include "common/SqlText.h"

namespace tovrin::bills {

namespace {
QString L(const QString& s) { return s.toLower(); }

double ToNumber(const Value& v) {
  if (v.isNull()) return 0;
  if (v.kind() == Value::Kind::Text) return StrToFloatDef(v.toString(), 0);
  bool ok = false;
  const double d = v.toDouble(&ok);
  return ok ? d : 0;
}
}  // namespace

// ------------------------------------------------------------ ILineTable

double ILineTable::Number(const QString& field, int row) const { return ToNumber(Cell(field, row)); }

QString ILineTable::Text(const QString& field, int row) const {
  const Value v = Cell(field, row);
  return v.isNull() ? QString() : v.toString();
}

qint64 ILineTable::Id(const QString& field, int row) const { return qint64(std::llround(Number(field, row))); }

std::vector<int> ILineTable::GoodsRows() const {
  std::vector<int> out;
  for (int r = 0; r < RowCount(); ++r)
    if (HasGoods(r)) out.push_back(r);
  return out;
}

double ILineTable::Sum(const QString& field) const {
  double s = 0;
  for (int r = 0; r < RowCount(); ++r) s += Number(field, r);
  return s;
}

// ------------------------------------------------------------ MemoryLineTable

MemoryLineTable::MemoryLineTable(const QStringList& fields, int rows) {
  for (const QString& f : fields) AddField(f);
  SetRowCount(rows);
}

void MemoryLineTable::AddField(const QString& field, bool visible) {
  if (!known_.contains(L(field))) {
    fields_.append(field);
    known_.insert(L(field));
  }
  SetVisible(field, visible);
}

void MemoryLineTable::SetVisible(const QString& field, bool visible) {
  if (visible)
    hidden_.remove(L(field));
  else
    hidden_.insert(L(field));
}

void MemoryLineTable::SetRowCount(int rows) { rows_.resize(size_t(std::max(0, rows))); }

bool MemoryLineTable::HasField(const QString& field) const { return known_.contains(L(field)); }

bool MemoryLineTable::IsFieldVisible(const QString& field) const {
  return HasField(field) && !hidden_.contains(L(field));
}

Value MemoryLineTable::Cell(const QString& field, int row) const {
  if (row < 0 || row >= RowCount() || !HasField(field)) return Value();
  return rows_[size_t(row)].value(L(field));
}

void MemoryLineTable::SetCell(const QString& field, int row, const Value& value) {
  if (row < 0 || row >= RowCount() || !HasField(field)) return;
  rows_[size_t(row)][L(field)] = value;
}

void MemoryLineTable::DeleteRow(int row) {
  if (row >= 0 && row < RowCount()) rows_.erase(rows_.begin() + row);
}

void MemoryLineTable::InsertRow(int row) {
  if (row >= 0 && row <= RowCount()) rows_.insert(rows_.begin() + row, QHash<QString, Value>());
}

// ------------------------------------------------------------ CalcRow

QString FormatDate(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString TaxRateRefusal(int lineNumber) {
  return QStringLiteral("第 %1 行输入错误:税率必须大于 -100%！").arg(lineNumber);
}

void SetLineWarehouse(ILineTable& t, int row, const WarehouseRef& w) {
  t.SetCell(QStringLiteral("IntoStock_id"), row, Value(w.id));
  t.SetCell(QStringLiteral("IntoStock_code"), row, Value(w.code));
  t.SetCell(QStringLiteral("IntoStockCode"), row, Value(w.code));
  t.SetCell(QStringLiteral("IntoStock_name"), row, Value(w.name));
  t.SetCell(QStringLiteral("IntoStockname"), row, Value(w.name));
}

bool LineWarehouseShown(const ILineTable& t) {
  return t.IsFieldVisible(QStringLiteral("IntoStockCode")) || t.IsFieldVisible(QStringLiteral("IntoStockname"));
}

QDate DateOrToday(const QString& text, const QDate& today) {
  QDate d = QDate::fromString(text.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
  return d.isValid() ? d : today;
}

void RestoreLineTexts(ILineTable& t, int row, const CalcContext& ctx) {
  if (!t.Text(QStringLiteral("goodsCode"), row).isEmpty())
    t.SetCell(QStringLiteral("goodsCode"), row, t.Cell(QStringLiteral("code"), row));
  if (!t.Text(QStringLiteral("goodsname"), row).isEmpty())
    t.SetCell(QStringLiteral("goodsname"), row, t.Cell(QStringLiteral("fullname"), row));
  t.SetCell(QStringLiteral("IntoStockCode"), row, t.Cell(QStringLiteral("IntoStock_code"), row));
  t.SetCell(QStringLiteral("IntoStockname"), row, t.Cell(QStringLiteral("IntoStock_name"), row));
  if (t.Id(QStringLiteral("IntoStock_id"), row) == 0 && LineWarehouseShown(t) && ctx.headerWarehouse.id > 0)
    SetLineWarehouse(t, row, ctx.headerWarehouse);
}

CalcOutcome CalcRow(ILineTable& t, const QString& fieldName, int row, const CalcContext& ctx) {
  CalcOutcome out;
  if (ctx.readOnly) return out;
  out.modified = true;
  if (ctx.family == CalcFamily::RetailOnly) {
    out.computed = CalcGiftRow(t, fieldName, row, ctx);
    return out;
  }
  if (ctx.family == CalcFamily::AtCost || ctx.family == CalcFamily::AtCostPrice || ctx.family == CalcFamily::Priced ||
      ctx.family == CalcFamily::CostAdjustment || ctx.family == CalcFamily::BatchAdjustment ||
      ctx.family == CalcFamily::AtCustodyCost || ctx.family == CalcFamily::ProcessedGoods ||
      ctx.family == CalcFamily::PricedOrCost || ctx.family == CalcFamily::StockGoodsAtCost)
    return CalcStockRow(t, fieldName, row, ctx);
  if (row < 0 || row >= t.RowCount() || !t.HasGoods(row)) return out;
  QString f = fieldName.toLower();

  RestoreLineTexts(t, row, ctx);

  double Q = t.Number(QStringLiteral("qty"), row);
  double P = t.Number(QStringLiteral("Price"), row);
  double T = t.Number(QStringLiteral("Total"), row);
  double D = t.Number(QStringLiteral("discount"), row);
  double DP = t.Number(QStringLiteral("discountprice"), row);
  double DT = t.Number(QStringLiteral("discounttotal"), row);
  double TX = t.Number(QStringLiteral("tax"), row);
  double TP = t.Number(QStringLiteral("TaxPrice"), row);
  double TT = t.Number(QStringLiteral("Taxtotal"), row);
  double TS = t.Number(QStringLiteral("taxTotalSum"), row);
  const bool freight = ctx.family == CalcFamily::FreightAndCost;
  double YF = freight ? t.Number(QStringLiteral("yfTotal"), row) : 0;
  const double LP = t.Number(QStringLiteral("lsPrice"), row);
  double LT = t.Number(QStringLiteral("lsTotal"), row);
  double CP = t.Number(QStringLiteral("costPrice"), row);
  double CT = t.Number(QStringLiteral("costTotal"), row);
  QString yxq = t.Text(QStringLiteral("yxqdate"), row);
  QString outd = t.Text(QStringLiteral("outdate"), row);
  const int shelfDays = int(t.Id(QStringLiteral("sp_yxq"), row));
  double weightAll = t.Number(QStringLiteral("zhongliangAll"), row);

  if (Q == 0 && ctx.option2001 == 1) Q = 1;
  if (Q == 0) return out;
  if (D <= 0) D = 1;
  // K = 1 + TX / 100 is a divisor below: a rate of -100 or less is refused
  if (TX <= -100) throw Error(TaxRateRefusal(row + 1));

  if (ctx.option2048 && (f == QLatin1String("rowbeizhu1") || f == QLatin1String("rowbeizhu2") ||
                         f == QLatin1String("rowbeizhu3") || f == QLatin1String("rowbeizhu4"))) {
    Q = 1;
    for (int i = 1; i <= 4; ++i) {
      const double n = StrToFloatDef(t.Text(QStringLiteral("rowbeizhu%1").arg(i), row), 0);
      if (n > 0) Q *= n;
    }
    f = QStringLiteral("qty");
  }

  const double K = 1 + TX / 100;
  auto RM = [](double v) { return RoundMoney(v); };
  auto cost = [&](bool roundFirst) {
    CT = DT + YF;
    CP = (roundFirst ? RM(CT) : CT) / Q;
  };

  if (f == QLatin1String("qty") || f == QLatin1String("price")) {
    T = Q * P;
    DP = P * D;
    DT = T * D;
    TP = K * DP;
    TS = K * DT;
    TT = RM(TS) - RM(DT);
    cost(true);
    LT = LP * Q;
    const double rate = t.Number(QStringLiteral("rate"), row);
    const double weight = StrToFloatDef(t.Text(QStringLiteral("zhongliang"), row), 0);
    weightAll = RoundTo(rate * weight * Q, 4);
  } else if (f == QLatin1String("total")) {
    P = T / Q;
    DP = P * D;
    DT = T * D;
    cost(true);
    TP = K * DP;
    TS = K * DT;
    TT = RM(TS) - RM(DT);
  } else if (f == QLatin1String("tax")) {
    TP = P * D * K;
    TS = Q * P * D * K;
    TT = RM(TS) - RM(Q * P * D);
  } else if (f == QLatin1String("taxprice")) {
    TS = TP * Q;
    DP = TP / K;
    P = DP / D;
    T = Q * P;
    DT = T * D;
    TT = RM(TS) - RM(DT);
    cost(false);
  } else if (f == QLatin1String("taxtotalsum")) {
    DT = TS / K;
    DP = DT / Q;
    T = DT / D;
    P = RM(T) / Q;
    TP = TS / Q;
    TT = RM(TS) - RM(DT);
    cost(false);
  } else if (f == QLatin1String("discount")) {
    DP = P * D;
    DT = Q * P * D;
    TP = K * DP;
    TS = K * DT;
    TT = RM(TS) - RM(DT);
    cost(false);
  } else if (f == QLatin1String("discountprice")) {
    if (P == 0 && ctx.zeroPriceFromDiscounted) {
      P = DP;
      T = Q * P;
    }
    D = P == 0 ? 1 : DP / P;
    DT = Q * P * D;
    TP = K * DP;
    TS = K * DT;
    TT = RM(TS) - RM(DT);
    cost(false);
  } else if (f == QLatin1String("discounttotal")) {
    if (P == 0 && ctx.zeroPriceFromDiscounted) {
      P = DT / Q;
      T = DT;
    }
    D = Q * P == 0 ? 1 : DT / (Q * P);
    DP = P * D;
    if (TX == 0) {
      TP = DP;
      TS = DT;
    } else {
      TP = K * DP;
      TS = Q * P * D * K;
    }
    TT = RM(TS) - RM(DT);
    cost(true);
  } else if (f == QLatin1String("yftotal")) {
    cost(true);
  } else if (f == QLatin1String("outdate")) {
    if (!outd.isEmpty()) yxq = FormatDate(DateOrToday(outd, ctx.today).addDays(shelfDays));
  } else if (f == QLatin1String("yxqdate")) {
    if (!yxq.isEmpty()) outd = FormatDate(DateOrToday(yxq, ctx.today).addDays(-shelfDays));
  }

  t.SetCell(QStringLiteral("yxqdate"), row, Value(yxq));
  t.SetCell(QStringLiteral("outdate"), row, Value(outd));
  t.SetCell(QStringLiteral("Qty"), row, Value(RoundQty(Q)));
  t.SetCell(QStringLiteral("price"), row, Value(RoundPrice(P)));
  t.SetCell(QStringLiteral("Total"), row, Value(RM(T)));
  t.SetCell(QStringLiteral("discount"), row, Value(RoundDiscount(D)));
  t.SetCell(QStringLiteral("discountprice"), row, Value(RoundPrice(DP)));
  t.SetCell(QStringLiteral("discounttotal"), row, Value(RM(DT)));
  if (freight) {
    t.SetCell(QStringLiteral("costprice"), row, Value(RoundPrice(CP)));
    t.SetCell(QStringLiteral("costtotal"), row, Value(RM(CT)));
    // the freight share keeps the tax decimals
    t.SetCell(QStringLiteral("yftotal"), row, Value(RoundTax(YF)));
  }
  t.SetCell(QStringLiteral("Tax"), row, Value(RoundTax(TX)));
  t.SetCell(QStringLiteral("TaxPrice"), row, Value(RoundPrice(TP)));
  t.SetCell(QStringLiteral("Taxtotal"), row, Value(RM(TT)));
  t.SetCell(QStringLiteral("taxTotalsum"), row, Value(RM(TS)));
  t.SetCell(QStringLiteral("lsTotal"), row, Value(RM(LT)));
  t.SetCell(QStringLiteral("zhongliangAll"), row, Value(weightAll));
  out.computed = true;
  return out;
}

QString AuxQtySql(const ILineTable& t, int row, qint64 stockWarehouse) {
  if (!t.HasGoods(row)) return QString();
  const QString g = SqlNum(t.Id(QStringLiteral("goodsid"), row));
  const QString u = SqlNum(t.Id(QStringLiteral("unitid"), row));
  const QString q = SqlNum(RoundQty(t.Number(QStringLiteral("qty"), row)));
  auto part = [&](const char* kind) {
    return QStringLiteral("dbo.fnGetBaseGoodsFZQty(") + g + QLatin1Char(',') + u + QLatin1Char(',') + q +
           QLatin1Char(',') + QLatin1String(kind) + QLatin1Char(')');
  };
  return QStringLiteral("select ") + part("0") + QStringLiteral(" fzQty ,") + part("1") + QStringLiteral(" fzQty1 ,") +
         part("2") + QStringLiteral(" fzQty2 ") +
         (stockWarehouse < 0 ? QString()
                             : QStringLiteral(",dbo.fnGetStockQty(") + g + QLatin1Char(',') + SqlNum(stockWarehouse) +
                                   QLatin1Char(',') + SqlNum(t.Id(QStringLiteral("goodspc"), row)) +
                                   QStringLiteral(") stockQty ")) +
         QStringLiteral(",") + part("-1") + QStringLiteral(" jbdwqty ");
}

// ------------------------------------------------------------ editing rules

bool EditAllowed(const EditContext& c) {
  const QString col = c.column.toLower();
  bool allow = true;
  if (col != QLatin1String("goodscode") && col != QLatin1String("goodsname")) {
    allow = c.rowHasGoods;
    static const QSet<QString> onGift = {QStringLiteral("qty"), QStringLiteral("intostockcode"),
                                         QStringLiteral("intostockname"), QStringLiteral("comment")};
    if (!onGift.contains(col)) allow = allow && !c.rowIsGift;
    if (!allow) return false;
  }
  if (c.stockGoodsAtCost && c.goodsType == 0 && (col == QLatin1String("price") || col == QLatin1String("total")))
    return false;
  if (c.readOnly) return col == QLatin1String("comment") && c.pageMode == 1 && c.right6006;
  if (!c.right6009) {
    static const QSet<QString> plain = {
        QStringLiteral("qty"),        QStringLiteral("goodscode"),     QStringLiteral("goodsname"),
        QStringLiteral("intostockcode"), QStringLiteral("intostockname"), QStringLiteral("ph"),
        QStringLiteral("outdate"),    QStringLiteral("yxqdate"),       QStringLiteral("rowbeizhu1"),
        QStringLiteral("rowbeizhu2"), QStringLiteral("rowbeizhu3"),    QStringLiteral("rowbeizhu4"),
        QStringLiteral("rowbeizhu5"), QStringLiteral("comment")};
    return plain.contains(col);
  }
  return true;
}

// ------------------------------------------------------------ clean-up

CleanUpOutcome CleanUpRow(ILineTable& t, int row, const WarehouseRef* fallback) {
  CleanUpOutcome out;
  if (row < 0 || row >= t.RowCount()) return out;
  const bool goods = t.HasGoods(row);
  const QString goodsCode = t.Text(QStringLiteral("goodsCode"), row).trimmed();
  const QString goodsName = t.Text(QStringLiteral("goodsname"), row).trimmed();
  const QString stockCode = t.Text(QStringLiteral("IntoStockCode"), row).trimmed();
  const QString stockName = t.Text(QStringLiteral("IntoStockname"), row).trimmed();
  if ((!stockCode.isEmpty() && !stockName.isEmpty()) || !goods) {
    t.SetCell(QStringLiteral("IntoStockCode"), row, t.Cell(QStringLiteral("IntoStock_code"), row));
    t.SetCell(QStringLiteral("IntoStockname"), row, t.Cell(QStringLiteral("IntoStock_name"), row));
  } else if (fallback) {
    t.SetCell(QStringLiteral("IntoStock_id"), row, Value(QString::number(fallback->id)));
    for (const char* f : {"IntoStock_code", "IntoStockCode"}) t.SetCell(QLatin1String(f), row, Value(fallback->code));
    for (const char* f : {"IntoStock_name", "IntoStockname"}) t.SetCell(QLatin1String(f), row, Value(fallback->name));
  } else {
    t.SetCell(QStringLiteral("IntoStock_id"), row, Value(QStringLiteral("0")));
    for (const char* f : {"IntoStock_code", "IntoStock_name", "IntoStockCode", "IntoStockname"})
      t.SetCell(QLatin1String(f), row, Value(QString()));
  }
  if ((!goodsCode.isEmpty() && !goodsName.isEmpty()) || !goods) {
    t.SetCell(QStringLiteral("goodsCode"), row, t.Cell(QStringLiteral("code"), row));
    t.SetCell(QStringLiteral("goodsname"), row, t.Cell(QStringLiteral("fullname"), row));
  } else {
    t.DeleteRow(row);
    out.rowDeleted = true;
  }
  return out;
}

// ------------------------------------------------------------ gift toggle

bool ToggleGift(ILineTable& t, int row) {
  if (row < 0 || row >= t.RowCount() || !t.HasGoods(row)) return false;
  if (!t.IsFieldVisible(QStringLiteral("RowTypeName"))) return false;
  if (!t.IsGift(row)) {
    const double price = t.Number(QStringLiteral("Price"), row);
    // RowType marks the gift and keeps the former price; -1 stands for 0
    t.SetCell(QStringLiteral("RowType"), row, Value(price == 0 ? -1.0 : price));
    t.SetCell(QStringLiteral("Price"), row, Value(0.0));
    t.SetCell(QStringLiteral("RowTypeName"), row, Value(kGiftName));
  } else {
    const double kept = t.Number(QStringLiteral("RowType"), row);
    t.SetCell(QStringLiteral("Price"), row, Value(kept < 0 ? 0.0 : kept));
    t.SetCell(QStringLiteral("RowType"), row, Value(0.0));
    t.SetCell(QStringLiteral("RowTypeName"), row, Value(QString()));
  }
  return true;
}

// ------------------------------------------------------------ the gift receipt's rows

bool CalcGiftRow(ILineTable& t, const QString& field, int row, const CalcContext& ctx) {
  if (ctx.readOnly || !t.HasGoods(row)) return false;
  RestoreLineTexts(t, row, ctx);
  const double qty = t.Number(QStringLiteral("qty"), row);
  double lstotal = t.Number(QStringLiteral("lstotal"), row);
  const int shelf = int(t.Id(QStringLiteral("sp_yxq"), row));
  auto date = [&](const char* f) { return DateOrToday(t.Text(QLatin1String(f), row), ctx.today); };
  const QString l = field.toLower();
  if (l == QLatin1String("qty")) lstotal = t.Number(QStringLiteral("lsprice"), row) * qty;
  else if (l == QLatin1String("outdate") && !t.Text(QStringLiteral("outdate"), row).isEmpty())
    t.SetCell(QStringLiteral("yxqdate"), row, Value(FormatDate(date("outdate").addDays(shelf))));
  else if (l == QLatin1String("yxqdate") && !t.Text(QStringLiteral("yxqdate"), row).isEmpty())
    t.SetCell(QStringLiteral("outdate"), row, Value(FormatDate(date("yxqdate").addDays(-shelf))));
  t.SetCell(QStringLiteral("qty"), row, Value(RoundQty(qty)));
  t.SetCell(QStringLiteral("lsTotal"), row, Value(RoundMoney(lstotal)));
  return true;
}

// ------------------------------------------------------------ four decimals, negated lines

Value FixedPointLines::Cell(const QString& f, int row) const {
  const Value v = inner_.Cell(f, row);
  if (v.isNull()) return v;
  bool ok = false;
  const double d = v.toString().toDouble(&ok);
  if (!ok || v.toString().trimmed().isEmpty()) return v;
  return Value(Money::fromDouble(d).toDouble());
}

void FixedPointLines::SetCell(const QString& f, int row, const Value& v) {
  bool ok = false;
  const QString text = v.isNull() ? QString() : v.toString();
  const double d = text.toDouble(&ok);
  inner_.SetCell(f, row, ok && !text.trimmed().isEmpty() ? Value(Money::fromDouble(d).toDouble()) : v);
}

const QStringList& NegatedFields() {
  static const QStringList f = {QStringLiteral("qty"), QStringLiteral("Total"), QStringLiteral("discounttotal"),
                                QStringLiteral("Taxtotal"), QStringLiteral("taxTotalSum")};
  return f;
}

void NegateLines(ILineTable& t) {
  for (int r : t.GoodsRows())
    for (const QString& f : NegatedFields())
      if (t.HasField(f)) t.SetCell(f, r, Value((Money() - Money::fromDouble(t.Number(f, r))).toDouble()));
}

}  // namespace tovrin::bills
