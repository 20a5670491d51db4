#include "appserver/ClientValues.h"

#include <QDate>
#include <QTime>
#include <cmath>

#include "common/Error.h"

namespace tovrin::server {

namespace {

[[noreturn]] void Refuse(const QString& where, const QString& caption, const QString& why) {
  const QString field = QStringLiteral("[%1]").arg(caption);
  throw Error((where.isEmpty() ? field : QStringLiteral("%1的%2").arg(where, field)) + why + QStringLiteral("，不能保存！"));
}

QString Shown(const QString& t) { return t.left(40); }

}  // namespace

double ClientNumber(const QString& text, const QString& caption, const QString& where, double empty) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return empty;
  bool ok = false;
  const double d = t.toDouble(&ok);
  if (!ok || !std::isfinite(d)) Refuse(where, caption, QStringLiteral("“%1”不是有效的数字").arg(Shown(t)));
  if (std::fabs(d) > kMaxClientMagnitude)
    Refuse(where, caption, QStringLiteral("“%1”超出了允许的范围（绝对值不超过 10¹²）").arg(Shown(t)));
  return d;
}

qint64 ClientWhole(const QString& text, const QString& caption, qint64 low, qint64 high, qint64 empty) {
  if (text.trimmed().isEmpty()) return empty;
  const double d = ClientNumber(text, caption);
  if (d != std::floor(d) || d < double(low) || d > double(high))
    Refuse({}, caption, QStringLiteral("“%1”应为 %2 到 %3 之间的整数").arg(Shown(text.trimmed())).arg(low).arg(high));
  return qint64(d);
}

QString ClientDate(const QString& text, const QString& caption, const QString& where, bool withTime) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return t;
  const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
  bool ok = d.isValid() && t.size() >= 10;
  if (ok && t.size() > 10) {
    const QString time = t.mid(11);
    ok = withTime && t.at(10) == QLatin1Char(' ') &&
         (QTime::fromString(time, QStringLiteral("hh:mm:ss")).isValid() ||
          QTime::fromString(time, QStringLiteral("hh:mm:ss.zzz")).isValid() ||
          QTime::fromString(time, QStringLiteral("hh:mm")).isValid());
  }
  if (!ok) Refuse(where, caption, QStringLiteral("“%1”不是有效的日期（应为 yyyy-mm-dd）").arg(Shown(t)));
  const QString day = d.toString(QStringLiteral("yyyy-MM-dd"));
  if (day < QLatin1String(kFirstClientDate) || day > QLatin1String(kLastClientDate))
    Refuse(where, caption,
           QStringLiteral("“%1”超出了允许的范围（%2 至 %3）").arg(day, QLatin1String(kFirstClientDate), QLatin1String(kLastClientDate)));
  return day;
}

}  // namespace tovrin::server
