// Document numbers: the format of a type and the counters of the numbering
// rules in sysData (208042001..208042004).
#include <QDate>
#include <QTime>

#include "appserver/service/BillService.h"
#include "appserver/service/BillSupport.h"

namespace tovrin::server::bills {

using namespace detail;

QString FormatBillCode(const QString& format, qint64 number, const QString& date) {
  QString f = format;
  f.remove(u'\r').remove(u'\n');
  QDate d = QDate::fromString(date.left(10), QStringLiteral("yyyy-MM-dd"));
  if (!d.isValid()) d = QDate::currentDate();
  const QTime now = QTime::currentTime();
  QString out;
  int i = 0;
  auto run = [&](QChar c) {
    int n = 0;
    while (i + n < f.size() && f[i + n].toLower() == c) ++n;
    return n;
  };
  while (i < f.size()) {
    const QChar c = f[i];
    if (c == u'"' || c == u'\'') {
      const int end = f.indexOf(c, i + 1);
      const int stop = end < 0 ? f.size() : end;
      out += f.mid(i + 1, stop - i - 1);
      i = stop + 1;
      continue;
    }
    if (c == u'[') {
      const int end = f.indexOf(u']', i);
      if (end > i) {
        const QString mask = f.mid(i + 1, end - i - 1);
        if (!mask.isEmpty() && mask.count(u'0') == mask.size()) {
          out += QStringLiteral("%1").arg(number, int(mask.size()), 10, QLatin1Char('0'));
          i = end + 1;
          continue;
        }
      }
    }
    const QChar l = c.toLower();
    int n = run(l);
    if (l == u'y') out += n >= 3 ? QString::number(d.year()) : QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'));
    else if (l == u'm') out += n >= 2 ? QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0')) : QString::number(d.month());
    else if (l == u'd') out += n >= 2 ? QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')) : QString::number(d.day());
    else if (l == u'h') out += n >= 2 ? QStringLiteral("%1").arg(now.hour(), 2, 10, QLatin1Char('0')) : QString::number(now.hour());
    else if (l == u'n') out += n >= 2 ? QStringLiteral("%1").arg(now.minute(), 2, 10, QLatin1Char('0')) : QString::number(now.minute());
    else if (l == u's') out += n >= 2 ? QStringLiteral("%1").arg(now.second(), 2, 10, QLatin1Char('0')) : QString::number(now.second());
    else {
      out += c;
      n = 1;
    }
    i += n;
  }
  return out;
}

BillCode NextBillCode(sqlite3* db, int djType, const QString& date, const QString& machineId, bool consume) {
  const qint64 rule1 = SysDataById(db, 208042001);  // 0 one sequence for all types, 1 per type
  const qint64 rule3 = SysDataById(db, 208042003);  // 0 per year, 1 per month, 2 per day
  const qint64 rule4 = SysDataById(db, 208042004);  // machine number in front
  QDate d = QDate::fromString(date.left(10), QStringLiteral("yyyy-MM-dd"));
  if (!d.isValid()) d = QDate::currentDate();
  const QString period = rule3 == 2 ? d.toString(QStringLiteral("yyyy-MM-dd"))
                         : rule3 == 1 ? d.toString(QStringLiteral("yyyy-MM"))
                                      : d.toString(QStringLiteral("yyyy"));
  const char* column = rule3 == 2 ? "DayMaxNo" : rule3 == 1 ? "MonthMaxNo" : "YearMaxNo";
  const int counterType = rule1 == 0 ? 0 : djType;
  qint64 current = 0;
  {
    Statement st = ServerStatement(db, QStringLiteral("SELECT %1 FROM sysbillNo WHERE billType = ?1 AND BillDate = ?2")
                         .arg(QLatin1String(column)));
    st.bind(1, V(counterType)).bind(2, period);
    if (st.step()) current = st.integer(0);
  }
  BillCode bc;
  bc.number = current + 1;
  if (consume) {
    Statement up = ServerStatement(db, QStringLiteral("INSERT INTO sysbillNo(billType, BillDate, %1) VALUES(?1, ?2, ?3) "
                                    "ON CONFLICT(billType, BillDate) DO UPDATE SET %1 = excluded.%1")
                         .arg(QLatin1String(column)));
    up.bind(1, V(counterType)).bind(2, period).bind(3, V(bc.number));
    up.step();
  }
  QString head;
  {
    Statement st = ServerStatement(db, QStringLiteral("SELECT SNFormat, NumHead FROM sysdjb WHERE id = ?1"));
    st.bind(1, V(djType));
    if (st.step()) {
      bc.format = st.text(0);
      head = st.text(1);
    }
  }
  if (bc.format.trimmed().isEmpty()) {
    QString h = head.trimmed();
    if (h.isEmpty()) h = QStringLiteral("DJ%1").arg(djType);
    h.remove(u'"');
    bc.format = QStringLiteral("\"%1\"\ryyyy\rmm\rdd\r\"-\"\r[0000]").arg(h);
  }
  QString f = bc.format;
  if (rule4 == 1 && !machineId.trimmed().isEmpty()) {
    QString m = machineId.trimmed();
    m.remove(u'"');
    f = QStringLiteral("\"%1\"\r\"-\"\r").arg(m) + f;
  }
  bc.code = FormatBillCode(f, bc.number, d.toString(QStringLiteral("yyyy-MM-dd")));
  return bc;
}

}  // namespace tovrin::server::bills
