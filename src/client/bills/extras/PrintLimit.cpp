#include "client/bills/extras/PrintLimit.h"

#include "common/IniFile.h"
#include "common/SqlText.h"

namespace tovrin::billprint {

namespace {
const QString kSection = QStringLiteral("PRINT");
QString YesNo(bool on) { return on ? QStringLiteral("YES") : QStringLiteral("NO"); }
}  // namespace

bool PasswordNeeded(const PrintFacts& f) {
  return f.billId > 0 && f.counters.passwordCheck && f.counters.printedCount >= f.counters.printLimit;
}

PrintDecision DecidePrint(const PrintFacts& f, PasswordAnswer password) {
  PrintDecision d;
  const PrintCounters& c = f.counters;
  d.limit = f.billId > 0 ? c.printLimit : kNoLimit;
  if (f.exportOnly) {
    // an export prints nothing and is not counted
    if (!f.exportRight) {
      d.message = kNoExportText;
      return d;
    }
    d.print = true;
    d.mode = 4;
  } else {
    if (f.onlyPosted && f.pageMode != 2) {
      d.message = kOnlyPostedText;
      return d;
    }
    if (PasswordNeeded(f)) {
      switch (password) {
        case PasswordAnswer::NotAsked:
          d.askPassword = true;
          return d;
        case PasswordAnswer::Cancelled:
          return d;
        case PasswordAnswer::Wrong:
          d.message = kWrongPasswordText;
          return d;
        case PasswordAnswer::Right:
          d.limit = kPasswordLimit;
          break;
      }
    }
    d.print = true;
    d.mode = f.quickPrint ? 1 : 0;
    d.counted = f.billId > 0;
  }
  const int printed = f.billId > 0 ? c.printedCount : 0;
  d.printOnlyOnce = YesNo(f.billId > 0 && c.passwordCheck);
  d.printNumSum = QString::number(d.limit - printed);
  d.printNum = QString::number(printed);
  d.printLimit = YesNo(f.formatRight);
  return d;
}

void WritePrintKeys(IniFile& ini, const PrintDecision& d) {
  ini.writeString(kSection, QStringLiteral("PrintOnlyOnce"), d.printOnlyOnce);
  ini.writeString(kSection, QStringLiteral("PRINTNUMSUM"), d.printNumSum);
  ini.writeString(kSection, QStringLiteral("PRINTNUM"), d.printNum);
  ini.writeString(kSection, QStringLiteral("PRINTLIMIT"), d.printLimit);
}

// The print being made counts: the first print of a document reads 1.
QString PrintCountLine(const PrintCounters& c) { return kPrintCountVariable + QString::number(c.printedCount + 1); }

int CopiesToCount(const PrintDecision& d, int copiesPrinted) {
  return d.print && d.counted && copiesPrinted > 0 ? copiesPrinted : 0;
}

QString CountersSql(qint64 billId) {
  return QStringLiteral(
             " select a.printnum,b.printNumSum,b.printisCheck from djindex AS a,sysDjb AS b    WHERE a.djType = b.id "
             "AND a.id = ") +
         SqlNum(billId);
}

QString AddPrintCountSql(qint64 billId, int copies) {
  return QStringLiteral("Update djindex set printNum = printNum +") + SqlNum(copies) + QStringLiteral(" where id = ") +
         SqlNum(billId);
}

}  // namespace tovrin::billprint
