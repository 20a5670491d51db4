#include "common/SqlText.h"

#include <charconv>
#include <cmath>

#include "common/Error.h"

namespace tovrin {

QString QuotedStr(const QString& text) {
  QString out;
  out.reserve(text.size() + 2);
  out += QLatin1Char('\'');
  for (QChar c : text) {
    if (c == QLatin1Char('\'')) out += QLatin1Char('\'');
    if (c.unicode() == 0) continue;
    out += c;
  }
  out += QLatin1Char('\'');
  return out;
}

QString SqlNum(double value) {
  if (!std::isfinite(value)) throw Error(QStringLiteral("无效的数值"));
  if (value == 0) return QStringLiteral("0");  // also -0
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (r.ec != std::errc()) throw Error(QStringLiteral("无效的数值"));
  return QString::fromLatin1(buf, r.ptr - buf);
}

QString SqlNum(qint64 value) { return QString::number(value); }

}  // namespace tovrin
