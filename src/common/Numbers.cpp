#include "common/Numbers.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace tovrin {

DecimalSettings& Decimals() {
  static DecimalSettings settings;
  return settings;
}

namespace {

// A finite decimal: value = (neg ? -1 : 1) * 0.digits * 10^intLen.
// digits carries no leading zeros; an empty digits string is zero.
struct Decimal {
  bool neg = false;
  std::string digits;
  int intLen = 0;
};

Decimal fromChars(const char* first, const char* last) {
  // "d.ddde+XX" from std::to_chars scientific
  Decimal d;
  const char* p = first;
  if (p < last && *p == '-') { d.neg = true; ++p; }
  int exp = 0;
  for (; p < last; ++p) {
    if (*p >= '0' && *p <= '9') d.digits += *p;
    else if (*p == 'e') { std::from_chars(p + 1 + (p[1] == '+'), last, exp); break; }
  }
  d.intLen = exp + 1;
  size_t lead = d.digits.find_first_not_of('0');
  if (lead == std::string::npos) { d.digits.clear(); d.intLen = 0; return d; }
  d.digits.erase(0, lead);
  d.intLen -= int(lead);
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  return d;
}

// v with at most `significant` significant digits.
Decimal significantDigits(double v, int significant) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, significant - 1);
  return fromChars(buf, r.ptr);
}

// Rounds half away from zero to `places` decimals.
void roundDecimal(Decimal& d, int places) {
  int keep = d.intLen + places;
  if (keep >= int(d.digits.size())) return;
  if (keep < 0) { d.digits.clear(); d.intLen = 0; return; }
  bool up = d.digits[size_t(keep)] >= '5';
  d.digits.resize(size_t(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[size_t(i)] == '9') d.digits[size_t(i--)] = '0';
    if (i >= 0) ++d.digits[size_t(i)];
    else { d.digits.insert(d.digits.begin(), '1'); ++d.intLen; }
  }
  size_t end = d.digits.find_last_not_of('0');
  if (end == std::string::npos) { d.digits.clear(); d.intLen = 0; }
  else d.digits.erase(end + 1);
}

double toDouble(const Decimal& d) {
  if (d.digits.empty()) return 0.0;
  std::string s = (d.neg ? "-0." : "0.") + d.digits + "e" + std::to_string(d.intLen);
  double v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

std::string intDigits(const Decimal& d) {
  if (d.intLen <= 0) return {};
  std::string s = d.digits.substr(0, size_t(std::min<int>(d.intLen, int(d.digits.size()))));
  s.append(size_t(d.intLen) - s.size(), '0');
  return s;
}

std::string fracDigits(const Decimal& d, int places) {
  std::string s;
  for (int i = 0; i < places; ++i) {
    int idx = d.intLen + i;
    s += (idx >= 0 && idx < int(d.digits.size())) ? d.digits[size_t(idx)] : '0';
  }
  return s;
}

// The decimal value the user sees: 15 significant digits, the most a double
// always carries. Any value with up to 15 digits (2.675, 1.005) comes back as
// written, and the noise of binary arithmetic (1.15 * 3 = 3.4499999999999997)
// is gone before rounding.
// From 1e15 on, 15 digits would change the whole part, so such values keep
// their shortest round-trip text.
Decimal shown(double v) {
  if (std::fabs(v) < 1e15) return significantDigits(v, 15);
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  return fromChars(buf, r.ptr);
}

int clampPlaces(int n) { return std::clamp(n, 0, 10); }

}  // namespace

double RoundTo(double value, int places) {
  if (!std::isfinite(value)) return value;
  Decimal d = shown(value);
  roundDecimal(d, std::clamp(places, 0, 15));
  return toDouble(d);
}

double RoundMoney(double v) { return RoundTo(v, clampPlaces(Decimals().TotalDot)); }
double RoundQty(double v) { return RoundTo(v, clampPlaces(Decimals().QtyDot)); }
double RoundPrice(double v) { return RoundTo(v, clampPlaces(Decimals().PriceDot)); }
double RoundDiscount(double v) { return RoundTo(v, clampPlaces(Decimals().DiscountDot)); }
double RoundTax(double v) { return RoundTo(v, clampPlaces(Decimals().TaxDot)); }

QString DecimalMask(int places) {
  places = clampPlaces(places);
  return places == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(places, QLatin1Char('0'));
}
QString MoneyMask() { return DecimalMask(Decimals().TotalDot); }
QString QtyMask() { return DecimalMask(Decimals().QtyDot); }
QString PriceMask() { return DecimalMask(Decimals().PriceDot); }
QString DiscountMask() { return DecimalMask(Decimals().DiscountDot); }
QString TaxMask() { return DecimalMask(Decimals().TaxDot); }

namespace {

// One section of a mask, split into its pieces.
struct MaskSection {
  QString text;
  bool hasPoint = false;
  bool grouping = false;
  int intZeros = 0;   // '0' before the point: minimum integer digits
  int fracAll = 0;    // '0' and '#' after the point: decimals rounded to
  int fracZeros = 0;  // position of the last '0' after the point: minimum decimals
  bool hasDigits = false;
};

MaskSection analyse(const QString& text) {
  MaskSection m;
  m.text = text;
  QChar quote;
  bool afterPoint = false;
  int fracPos = 0;
  for (QChar c : text) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      continue;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) { quote = c; continue; }
    if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
      m.hasDigits = true;
      if (afterPoint) {
        ++fracPos;
        m.fracAll = fracPos;
        if (c == QLatin1Char('0')) m.fracZeros = fracPos;
      } else if (c == QLatin1Char('0')) {
        ++m.intZeros;
      }
    } else if (c == QLatin1Char('.') && !afterPoint) {
      afterPoint = true;
      m.hasPoint = true;
    } else if (c == QLatin1Char(',') && !afterPoint) {
      m.grouping = true;
    }
  }
  return m;
}

QString render(const MaskSection& m, const Decimal& d, bool minus) {
  std::string ip = intDigits(d);
  if (int(ip.size()) < m.intZeros) ip.insert(0, size_t(m.intZeros) - ip.size(), '0');
  if (m.grouping && ip.size() > 3) {
    std::string g;
    for (size_t i = 0; i < ip.size(); ++i) {
      if (i > 0 && (ip.size() - i) % 3 == 0) g += ',';
      g += ip[i];
    }
    ip = g;
  }
  std::string fp = fracDigits(d, m.fracAll);
  while (int(fp.size()) > m.fracZeros && !fp.empty() && fp.back() == '0') fp.pop_back();

  QString out;
  if (minus) out += QLatin1Char('-');
  QChar quote;
  bool afterPoint = false, intDone = false, fracDone = false;
  for (QChar c : m.text) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      else out += c;
      continue;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) { quote = c; continue; }
    bool digit = c == QLatin1Char('0') || c == QLatin1Char('#');
    if (!afterPoint && (digit || c == QLatin1Char(','))) {
      if (!intDone) { out += QString::fromLatin1(ip.data(), qsizetype(ip.size())); intDone = true; }
    } else if (c == QLatin1Char('.') && !afterPoint) {
      afterPoint = true;
      if (!intDone) { out += QString::fromLatin1(ip.data(), qsizetype(ip.size())); intDone = true; }
      if (!fp.empty()) { out += QLatin1Char('.') + QString::fromLatin1(fp.data(), qsizetype(fp.size())); }
      fracDone = true;
    } else if (afterPoint && digit) {
      // decimals were written at the point
    } else {
      out += c;
    }
  }
  (void)fracDone;
  return out;
}

}  // namespace

QString FormatFloat(const QString& mask, double value) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  // split into sections at ';' outside quotes
  QStringList sections;
  {
    QString cur;
    QChar quote;
    for (QChar c : mask) {
      if (!quote.isNull()) { if (c == quote) quote = QChar(); cur += c; continue; }
      if (c == QLatin1Char('\'') || c == QLatin1Char('"')) { quote = c; cur += c; continue; }
      if (c == QLatin1Char(';')) { sections << cur; cur.clear(); continue; }
      cur += c;
    }
    sections << cur;
  }
  MaskSection first = analyse(sections[0]);
  if (!first.hasDigits) {
    // a mask without placeholders: Delphi-style general text of the number
    first = analyse(QStringLiteral("0.###############"));
  }
  Decimal d = shown(value);
  roundDecimal(d, first.fracAll);
  bool isZero = d.digits.empty();
  bool negative = d.neg && !isZero;
  d.neg = false;
  if (negative && sections.size() >= 2 && !sections[1].isEmpty()) {
    MaskSection neg = analyse(sections[1]);
    Decimal n = shown(-value);
    roundDecimal(n, neg.fracAll);
    if (!n.digits.empty()) return render(neg, n, false);
    isZero = true;
  }
  if (isZero && sections.size() >= 3 && !sections[2].isEmpty()) {
    MaskSection zero = analyse(sections[2]);
    return render(zero, Decimal{}, false);
  }
  return render(first, d, negative);
}

QString FloatToStr(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? QStringLiteral("NAN") : (value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF"));
  Decimal d = significantDigits(value, 15);
  if (d.digits.empty()) return QStringLiteral("0");
  std::string ip = intDigits(d);
  std::string fp = fracDigits(d, std::max(0, int(d.digits.size()) - d.intLen));
  std::string s = d.neg ? "-" : "";
  s += ip.empty() ? "0" : ip;
  if (!fp.empty()) s += "." + fp;
  return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

double StrToFloatDef(const QString& text, double def) {
  QByteArray s = text.trimmed().toLatin1();
  if (s.isEmpty() || s.size() != text.trimmed().size()) return def;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return def;
  const char* p = s.constData();
  const char* end = p + s.size();
  bool neg = false;
  if (*p == '+' || *p == '-') { neg = *p == '-'; ++p; }
  if (p == end || *p == '+' || *p == '-') return def;
  double v = 0;
  auto r = std::from_chars(p, end, v);
  if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v)) return def;
  return neg ? -v : v;
}

qint64 StrToIntDef(const QString& text, qint64 def) {
  QString t = text.trimmed();
  bool neg = false;
  if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) { neg = t[0] == QLatin1Char('-'); t.remove(0, 1); }
  int base = 10;
  if (t.startsWith(QLatin1Char('$'))) { base = 16; t.remove(0, 1); }
  else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) { base = 16; t.remove(0, 2); }
  if (t.isEmpty() || t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) return def;
  bool ok = false;
  qint64 v = t.toLongLong(&ok, base);
  if (!ok) return def;
  return neg ? -v : v;
}

}  // namespace tovrin
