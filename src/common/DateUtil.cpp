#include "common/DateUtil.h"

#include <QRegularExpression>

namespace tovrin {

QString FormatDate(const QDate& date) {
  return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString FormatDate(const QDateTime& dateTime) { return FormatDate(dateTime.date()); }

QString FormatDateTimeText(const QDateTime& dateTime) {
  return dateTime.isValid() ? dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

namespace {

std::optional<QDateTime> parse(const QString& text, bool wantTime) {
  static const QRegularExpression re(QStringLiteral(
      "^([0-9]{4})(?:([-/.])([0-9]{1,2})\\2([0-9]{1,2})|([0-9]{2})([0-9]{2}))"
      "(?:[ T]+([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2})(?:\\.([0-9]{1,3}))?)?)?$"));
  auto m = re.match(text.trimmed());
  if (!m.hasMatch()) return std::nullopt;
  int y = m.captured(1).toInt();
  int mo = m.captured(3).isEmpty() ? m.captured(5).toInt() : m.captured(3).toInt();
  int d = m.captured(4).isEmpty() ? m.captured(6).toInt() : m.captured(4).toInt();
  QDate date(y, mo, d);
  if (!date.isValid()) return std::nullopt;
  QTime time(0, 0);
  if (!m.captured(7).isEmpty()) {
    time = QTime(m.captured(7).toInt(), m.captured(8).toInt(), m.captured(9).toInt(),
                 m.captured(10).isEmpty() ? 0 : m.captured(10).leftJustified(3, QLatin1Char('0')).toInt());
    if (!time.isValid()) return std::nullopt;
  }
  (void)wantTime;
  return QDateTime(date, time);
}

const char16_t* const kMonthNames[] = {u"一月", u"二月", u"三月", u"四月", u"五月", u"六月",
                                       u"七月", u"八月", u"九月", u"十月", u"十一月", u"十二月"};
const char16_t* const kDayNames[] = {u"星期一", u"星期二", u"星期三", u"星期四", u"星期五", u"星期六", u"星期日"};

QString num(int v, int width) { return QString::number(v).rightJustified(width, QLatin1Char('0')); }

}  // namespace

std::optional<QDate> ParseDate(const QString& text) {
  auto dt = parse(text, false);
  if (!dt) return std::nullopt;
  return dt->date();
}

std::optional<QDateTime> ParseDateTime(const QString& text) { return parse(text, true); }

QDate ParseDateDef(const QString& text, const QDate& fallback) {
  auto d = ParseDate(text);
  return d ? *d : fallback;
}

QString FormatDateTime(const QString& pattern, const QDateTime& dateTime) {
  const QDate date = dateTime.date();
  const QTime time = dateTime.time();
  QString out;
  const qsizetype n = pattern.size();
  QChar lastToken;

  // whether an am/pm marker follows later in the pattern (outside quotes)
  auto twelveHour = [&](qsizetype from) {
    QChar q;
    for (qsizetype j = from; j < n; ++j) {
      QChar c = pattern[j];
      if (!q.isNull()) { if (c == q) q = QChar(); continue; }
      if (c == QLatin1Char('\'') || c == QLatin1Char('"')) { q = c; continue; }
      QStringView rest = QStringView(pattern).mid(j);
      if (rest.startsWith(u"am/pm", Qt::CaseInsensitive) || rest.startsWith(u"a/p", Qt::CaseInsensitive) ||
          rest.startsWith(u"ampm", Qt::CaseInsensitive))
        return true;
      if (c.toUpper() == QLatin1Char('H')) return false;
    }
    return false;
  };

  qsizetype i = 0;
  while (i < n) {
    QChar c = pattern[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      qsizetype end = pattern.indexOf(c, i + 1);
      if (end < 0) end = n;
      out += pattern.mid(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    QChar token = c.toUpper();
    if (token.unicode() < 'A' || token.unicode() > 'Z') {
      out += c;
      ++i;
      continue;
    }
    // am/pm markers
    QStringView rest = QStringView(pattern).mid(i);
    if (token == QLatin1Char('A')) {
      if (rest.startsWith(u"am/pm", Qt::CaseInsensitive)) {
        bool pm = time.hour() >= 12;
        QStringView src = rest.mid(pm ? 3 : 0, 2);
        out += src.toString();
        i += 5;
      } else if (rest.startsWith(u"a/p", Qt::CaseInsensitive)) {
        bool pm = time.hour() >= 12;
        out += rest.mid(pm ? 2 : 0, 1).toString();
        i += 3;
      } else if (rest.startsWith(u"ampm", Qt::CaseInsensitive)) {
        out += time.hour() >= 12 ? QStringLiteral("下午") : QStringLiteral("上午");
        i += 4;
      } else {
        out += c;
        ++i;
      }
      lastToken = token;
      continue;
    }
    qsizetype count = 1;
    while (i + count < n && pattern[i + count].toUpper() == token) ++count;
    if (token == QLatin1Char('M') && lastToken == QLatin1Char('H')) token = QLatin1Char('N');
    lastToken = token;
    switch (token.unicode()) {
      case 'Y':
        out += count <= 2 ? num(date.year() % 100, 2) : num(date.year(), 4);
        break;
      case 'M':
        if (count <= 2) out += num(date.month(), int(count));
        else out += QString::fromUtf16(kMonthNames[date.month() - 1]);
        break;
      case 'D':
        if (count <= 2) out += num(date.day(), int(count));
        else if (count <= 4) out += QString::fromUtf16(kDayNames[date.dayOfWeek() - 1]);
        else if (count == 5) out += FormatDate(date);
        else out += QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
        break;
      case 'H': {
        int h = time.hour();
        if (twelveHour(i + count)) h = h == 0 ? 12 : (h > 12 ? h - 12 : h);
        out += num(h, count >= 2 ? 2 : 1);
        break;
      }
      case 'N':
        out += num(time.minute(), count >= 2 ? 2 : 1);
        break;
      case 'S':
        out += num(time.second(), count >= 2 ? 2 : 1);
        break;
      case 'Z':
        out += num(time.msec(), count >= 3 ? 3 : 1);
        break;
      case 'T':
        out += count >= 2 ? time.toString(QStringLiteral("HH:mm:ss")) : time.toString(QStringLiteral("HH:mm"));
        break;
      case 'C':
        out += FormatDate(date);
        if (time != QTime(0, 0)) out += QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
        break;
      default:
        out += pattern.mid(i, count);
        break;
    }
    i += count;
  }
  return out;
}

QString FormatBillNumber(qint64 sequence, const QString& format, const QDateTime& when) {
  QString f = format;
  f.remove(QLatin1Char('\r'));
  f.remove(QLatin1Char('\n'));
  QString text = FormatDateTime(f, when);
  static const QRegularExpression mask(QStringLiteral("\\[(0+)\\]"));
  QString out;
  qsizetype last = 0;
  for (auto it = mask.globalMatch(text); it.hasNext();) {
    auto m = it.next();
    out += QStringView(text).mid(last, m.capturedStart() - last);
    out += QString::number(sequence).rightJustified(m.capturedLength(1), QLatin1Char('0'));
    last = m.capturedEnd();
  }
  out += QStringView(text).mid(last);
  return out;
}

}  // namespace tovrin
