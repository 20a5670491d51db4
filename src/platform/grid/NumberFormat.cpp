#include "platform/grid/NumberFormat.h"

#include <algorithm>

#include "common/Numbers.h"

namespace tovrin {

int DecimalsOf(NumberKind kind) {
  const DecimalSettings& d = Decimals();
  int n = 0;
  switch (kind) {
    case NumberKind::Quantity: n = d.QtyDot; break;
    case NumberKind::Price: n = d.PriceDot; break;
    case NumberKind::Money: n = d.TotalDot; break;
    case NumberKind::Tax: n = d.TaxDot; break;
    case NumberKind::Discount: n = d.DiscountDot; break;
    case NumberKind::Percent: n = d.TaxDot; break;
    case NumberKind::None: n = 0; break;
  }
  return std::clamp(n, 0, 10);
}

QString MaskOf(NumberKind kind) {
  if (kind == NumberKind::None) return QString();
  QString m = DecimalMask(DecimalsOf(kind));
  if (kind == NumberKind::Percent) m += QLatin1Char('%');
  return m;
}

QString FormatNumber(double v, NumberKind kind) {
  if (kind == NumberKind::None) return QString();
  QString s = FormatFloat(DecimalMask(DecimalsOf(kind)), v);
  if (s.startsWith(QLatin1Char('-'))) {  // no "-0.00"
    bool allZero = true;
    for (int i = 1; i < s.size(); ++i)
      if (s[i] != QLatin1Char('0') && s[i] != QLatin1Char('.')) { allZero = false; break; }
    if (allZero) s.remove(0, 1);
  }
  if (kind == NumberKind::Percent) s += QLatin1Char('%');
  return s;
}

double CellNumber(const Value& v, bool* ok) {
  if (v.isNull()) {
    if (ok) *ok = false;
    return 0.0;
  }
  bool good = false;
  const double d = v.toDouble(&good);  // numbers as they are, text parsed, other kinds refused
  if (ok) *ok = good;
  return good ? d : 0.0;
}

}  // namespace tovrin
