#include "client/bills/extras/BillNoFormat.h"

#include <QRegularExpression>

#include "common/DateUtil.h"
#include "common/SqlText.h"

namespace tovrin::billno {

const QStringList& FormatElements() {
  static const QStringList list = {
      QStringLiteral("c"),     QStringLiteral("d"),       QStringLiteral("dd"),    QStringLiteral("ddd"),
      QStringLiteral("dddd"),  QStringLiteral("ddddd"),   QStringLiteral("dddddd"), QStringLiteral("m"),
      QStringLiteral("mm"),    QStringLiteral("mmm"),     QStringLiteral("mmmm"),  QStringLiteral("yy"),
      QStringLiteral("yyyy"),  QStringLiteral("h"),       QStringLiteral("hh"),    QStringLiteral("n"),
      QStringLiteral("nn"),    QStringLiteral("s"),       QStringLiteral("ss"),    QStringLiteral("z"),
      QStringLiteral("zzz"),   QStringLiteral("t"),       QStringLiteral("tt"),    QStringLiteral("am/pm"),
      QStringLiteral("a/p"),   QStringLiteral("ampm"),    QStringLiteral("[00]"),  QStringLiteral("[000]"),
      QStringLiteral("[0000]"), QStringLiteral("[00000]"),
  };
  return list;
}

const QStringList& Separators() {
  static const QStringList list = {
      QStringLiteral("\"年\""), QStringLiteral("\"月\""),   QStringLiteral("\"日\""), QStringLiteral("\"上午\""),
      QStringLiteral("\"下午\""), QStringLiteral("-"),      QStringLiteral("/"),      QStringLiteral(":"),
  };
  return list;
}

QStringList SplitFormat(const QString& snFormat) {
  QString text = snFormat;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
  text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
  QStringList lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\r'));
  while (lines.size() > kPartCount) lines.removeLast();
  while (lines.size() < kPartCount) lines << QString();
  return lines;
}

QString JoinFormat(const QStringList& parts) {
  QStringList ten = parts.mid(0, kPartCount);
  while (ten.size() < kPartCount) ten << QString();
  return ten.join(QLatin1Char('\r'));
}

QString CleanMachineNumber(const QString& machine) {
  QString m = machine.trimmed();
  m.remove(QLatin1Char('"'));
  return m;
}

QString SampleFormat(const QStringList& parts, bool machineFirst, const QString& machine) {
  QString format = JoinFormat(parts);
  if (machineFirst)
    format = QLatin1Char('"') + CleanMachineNumber(machine) + QStringLiteral("\"\r-\r") + format;
  return format;
}

QString SampleNumber(const QStringList& parts, bool machineFirst, const QString& machine, const QDateTime& when) {
  return FormatBillNumber(1, SampleFormat(parts, machineFirst, machine), when);
}

const std::vector<CommonStyle>& CommonStyles() {
  static const QString e;
  static const QString dash = QStringLiteral("-");
  static const QString y = QStringLiteral("YYYY"), mo = QStringLiteral("MM"), d = QStringLiteral("DD");
  static const QString seq = QStringLiteral("[00000]");
  static const std::vector<CommonStyle> styles = {
      {QStringLiteral("样式一    JH-2008-01-01-00001"), {dash, y, dash, mo, dash, d, dash, seq, e}, false},
      {QStringLiteral("样式二    JH-2008-00001"), {dash, y, dash, e, e, e, e, seq, e}, false},
      {QStringLiteral("样式三    JH-01-01-00001"), {dash, e, e, mo, dash, d, dash, seq, e}, false},
      {QStringLiteral("样式四    JH-20080101-00001"), {dash, y, e, mo, e, d, dash, seq, e}, false},
      {QStringLiteral("样式五    PC9-JH-2008-01-01-00001"), {dash, y, dash, mo, dash, d, dash, seq, e}, true},
  };
  return styles;
}

QStringList ApplyStyle(int index, const QString& prefix) {
  const auto& styles = CommonStyles();
  QStringList parts;
  parts << prefix;
  if (index >= 0 && index < int(styles.size())) parts << styles[size_t(index)].parts;
  while (parts.size() < kPartCount) parts << QString();
  return parts;
}

const std::vector<int>& ListedTypes() {
  static const std::vector<int> types = {8,  5,  7,  6,  59, 4,  1,  3,  2,  60, 12, 13, 11, 10, 15, 16, 14,
                                         9,  45, 46, 48, 50, 43, 44, 47, 49, 35, 36, 37, 38, 39, 40, 53, 54,
                                         55, 56, 57, 58, 22, 21, 17, 18, 19, 20, 23, 24, 25, 26, 27, 28, 29,
                                         30, 31, 32, 33, 34, 66, 61, 62, 63, 64, 65, 67, 68, 69, 70, 71, 73};
  return types;
}

QString TypeListSql() {
  QStringList codes;
  for (int t : ListedTypes()) codes << SqlNum(t);
  return QStringLiteral("select id, fullname from sysDjb where sonnum=0 and id in (0 ,") + codes.join(QStringLiteral(" ,")) +
         QStringLiteral(") order by orderly ");
}

QString RulesSql() {
  return QStringLiteral(" select * from sysData where id in (%1,%2,%3,%4,%5) order by id ")
      .arg(kAutoSNId)
      .arg(kRule1Id)
      .arg(kRule2Id)
      .arg(kRule3Id)
      .arg(kMachineFirstId);
}

QString FormatSql(int typeId) {
  return QStringLiteral(" select NumHead, SNFormat from sysDjb where id=%1 ").arg(SqlNum(typeId));
}

QString SaveSql(const NumberingRules& r, const QStringList& parts, int typeId) {
  const QString box1 = parts.value(0);
  QStringList st;
  st << QStringLiteral(" update sysData set sysValue=%1 where id=%2 ").arg(SqlNum(r.rule1)).arg(kRule1Id)
     << QStringLiteral(" update sysData set sysValue=%1 where id=%2 ").arg(SqlNum(r.rule2)).arg(kRule2Id)
     << QStringLiteral(" update sysData set sysValue=%1 where id=%2 ").arg(SqlNum(r.rule3)).arg(kRule3Id)
     << QStringLiteral(" update sysData set sysValue=%1 where id=%2 ").arg(r.machineFirst ? 1 : 0).arg(kMachineFirstId)
     << QStringLiteral(" update sysDjb set comment=%1, SNFormat=%2 where id=%3 ")
            .arg(QuotedStr(box1), QuotedStr(JoinFormat(parts)), SqlNum(typeId));
  return st.join(QStringLiteral("\r\n")) + QStringLiteral(" update sysData set sysValue=") +
         QLatin1String(r.autoNumbering ? "1" : "0") + QStringLiteral(" where id=%1 ").arg(kAutoSNId);
}

QString ApplyToAllSql(const QStringList& parts, int typeId) {
  // a type that never had a prefix saved keeps an empty one, not a null format
  QString expr = QStringLiteral(" isnull(comment, '') ");
  for (int i = 1; i < kPartCount; ++i) expr += QStringLiteral("+ CHAR(13) + ") + QuotedStr(parts.value(i)) + QLatin1Char(' ');
  return QStringLiteral(" update sysDjb set SNFormat=%1 where (sonnum=0) and (id<>%2) ").arg(expr, SqlNum(typeId));
}

QString ResetCountersSql() { return QStringLiteral(" update sysbillNo set yearMaxNo=0, monthMaxNo=0, dayMaxNo=0 "); }

}  // namespace tovrin::billno
