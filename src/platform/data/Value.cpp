#include "platform/data/Value.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace tovrin {

namespace {

int64_t roundToInt(double d, bool* ok) {
  if (!std::isfinite(d) || d >= 9.2e18 || d <= -9.2e18) {
    if (ok) *ok = false;
    return 0;
  }
  if (ok) *ok = true;
  return int64_t(std::llround(d));
}

bool parseDouble(const QString& s, double* out) {
  bool ok = false;
  QString t = s.trimmed();
  double d = t.toDouble(&ok);  // C locale, independent of the system's
  if (!ok) {
    // amounts may carry thousands separators
    if (t.contains(QLatin1Char(','))) {
      Money m = Money::fromString(t, &ok);
      if (ok) d = m.toDouble();
    }
  }
  if (!ok) return false;
  *out = d;
  return true;
}

}  // namespace

QDateTime parseDateTimeText(const QString& text) {
  QString s = text.trimmed();
  if (s.isEmpty()) return {};
  static const char* const formats[] = {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm:ss.zzz", "yyyy-MM-dd hh:mm",
                                        "yyyy-MM-ddThh:mm:ss", "yyyy-MM-ddThh:mm:ss.zzz", "yyyy-MM-dd",
                                        "yyyy/MM/dd hh:mm:ss", "yyyy/MM/dd", "yyyy-M-d", "yyyy/M/d",
                                        "yyyyMMdd"};
  for (const char* f : formats) {
    QString fmt = QString::fromLatin1(f);
    if (fmt.contains(QLatin1Char('h'))) {
      QDateTime t = QDateTime::fromString(s, fmt);
      if (t.isValid()) return t;
    } else {
      QDate d = QDate::fromString(s, fmt);
      if (d.isValid()) return QDateTime(d, QTime(0, 0));
    }
  }
  return {};
}

Value::Kind Value::kind() const {
  switch (v_.index()) {
    case 0: return Kind::Null;
    case 1: return Kind::Bool;
    case 2: return Kind::Int;
    case 3: return Kind::Double;
    case 4: return Kind::Money;
    case 5: return Kind::Text;
    case 6: return Kind::DateTime;
    default: return std::get<BytesBox>(v_).isPacket ? Kind::Packet : Kind::Bytes;
  }
}

bool Value::toBool() const {
  switch (kind()) {
    case Kind::Null: return false;
    case Kind::Bool: return std::get<bool>(v_);
    case Kind::Int: return std::get<int64_t>(v_) != 0;
    case Kind::Double: return std::get<double>(v_) != 0.0;
    case Kind::Money: return std::get<Money>(v_).raw() != 0;
    case Kind::Text: {
      QString s = std::get<QString>(v_).trimmed().toLower();
      if (s == QLatin1String("true") || s == QLatin1String("t") || s == QLatin1String("yes") ||
          s == QLatin1String("y") || s == QStringLiteral("是"))
        return true;
      double d = 0;
      return parseDouble(s, &d) && d != 0.0;
    }
    case Kind::DateTime: return std::get<QDateTime>(v_).isValid();
    case Kind::Bytes:
    case Kind::Packet: return !std::get<BytesBox>(v_).data.isEmpty();
  }
  return false;
}

int64_t Value::toInt(bool* ok) const {
  if (ok) *ok = true;
  switch (kind()) {
    case Kind::Null: return 0;
    case Kind::Bool: return std::get<bool>(v_) ? 1 : 0;
    case Kind::Int: return std::get<int64_t>(v_);
    case Kind::Double: return roundToInt(std::get<double>(v_), ok);
    case Kind::Money: {
      int64_t r = std::get<Money>(v_).raw();
      int64_t q = r / 10000, rem = r % 10000;
      if (rem >= 5000) ++q;
      if (rem <= -5000) --q;
      return q;
    }
    case Kind::Text: {
      const QString& s = std::get<QString>(v_);
      bool good = false;
      qlonglong i = s.trimmed().toLongLong(&good);
      if (good) return i;
      double d = 0;
      if (parseDouble(s, &d)) return roundToInt(d, ok);
      if (ok) *ok = false;
      return 0;
    }
    default:
      if (ok) *ok = false;
      return 0;
  }
}

double Value::toDouble(bool* ok) const {
  if (ok) *ok = true;
  switch (kind()) {
    case Kind::Null: return 0;
    case Kind::Bool: return std::get<bool>(v_) ? 1 : 0;
    case Kind::Int: return double(std::get<int64_t>(v_));
    case Kind::Double: return std::get<double>(v_);
    case Kind::Money: return std::get<Money>(v_).toDouble();
    case Kind::Text: {
      double d = 0;
      if (parseDouble(std::get<QString>(v_), &d)) return d;
      if (ok) *ok = false;
      return 0;
    }
    default:
      if (ok) *ok = false;
      return 0;
  }
}

Money Value::toMoney(bool* ok) const {
  if (ok) *ok = true;
  switch (kind()) {
    case Kind::Null: return Money();
    case Kind::Bool: return Money::fromRaw(std::get<bool>(v_) ? 10000 : 0);
    case Kind::Int: {
      int64_t i = std::get<int64_t>(v_);
      if (i > std::numeric_limits<int64_t>::max() / 10000 || i < -std::numeric_limits<int64_t>::max() / 10000) {
        if (ok) *ok = false;
        return Money();
      }
      return Money::fromRaw(i * 10000);
    }
    case Kind::Double: return Money::fromDouble(std::get<double>(v_));
    case Kind::Money: return std::get<Money>(v_);
    case Kind::Text: {
      bool good = false;
      Money m = Money::fromString(std::get<QString>(v_).trimmed(), &good);
      if (good) return m;
      double d = 0;
      if (parseDouble(std::get<QString>(v_), &d)) return Money::fromDouble(d);
      if (ok) *ok = false;
      return Money();
    }
    default:
      if (ok) *ok = false;
      return Money();
  }
}

QString Value::toString() const {
  switch (kind()) {
    case Kind::Null: return QString();
    case Kind::Bool: return std::get<bool>(v_) ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Int: return QString::number(std::get<int64_t>(v_));
    case Kind::Double: {
      double d = std::get<double>(v_);
      if (!std::isfinite(d)) return QString::number(d);
      if (d != 0 && (std::fabs(d) >= 1e21 || std::fabs(d) < 1e-12))
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
      return QString::number(d, 'f', QLocale::FloatingPointShortest);
    }
    case Kind::Money: {
      // shortest form: 12.5, 3, -0.0001
      QString s = std::get<Money>(v_).toString(4);
      while (s.endsWith(QLatin1Char('0'))) s.chop(1);
      if (s.endsWith(QLatin1Char('.'))) s.chop(1);
      if (s == QLatin1String("-0")) s = QStringLiteral("0");
      return s;
    }
    case Kind::Text: return std::get<QString>(v_);
    case Kind::DateTime: {
      const QDateTime& t = std::get<QDateTime>(v_);
      return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
    }
    case Kind::Bytes:
    case Kind::Packet: return QString::fromUtf8(std::get<BytesBox>(v_).data);
  }
  return QString();
}

QDateTime Value::toDateTime() const {
  switch (kind()) {
    case Kind::DateTime: return std::get<QDateTime>(v_);
    case Kind::Text: return parseDateTimeText(std::get<QString>(v_));
    default: return QDateTime();
  }
}

QByteArray Value::toBytes() const {
  switch (kind()) {
    case Kind::Null: return QByteArray();
    case Kind::Bytes:
    case Kind::Packet: return std::get<BytesBox>(v_).data;
    default: return toString().toUtf8();
  }
}

}  // namespace tovrin
