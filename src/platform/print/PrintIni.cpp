#include "platform/print/PrintIni.h"

#include "common/IniFile.h"

namespace tovrin::print {

namespace {
const QString kSection = QStringLiteral("PRINT");
bool yes(const QString& v) { return v.trimmed().compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0; }
}  // namespace

PrintAllowance ReadAllowance(const IniFile& ini) {
  PrintAllowance a;
  a.limited = yes(ini.readString(kSection, QStringLiteral("PrintOnlyOnce"), QStringLiteral("NO")));
  // an unreadable limit while limited allows nothing rather than everything
  a.remaining = int(ini.readInteger(kSection, QStringLiteral("PRINTNUMSUM"), a.limited ? 0 : 99999));
  a.printedBefore = int(ini.readInteger(kSection, QStringLiteral("PRINTNUM"), 0));
  a.mayDesign = yes(ini.readString(kSection, QStringLiteral("PRINTLIMIT"), QStringLiteral("YES")));
  a.mayExport = yes(ini.readString(kSection, QStringLiteral("OUTEXCEL"), QStringLiteral("NO")));
  return a;
}

bool WritePrinted(IniFile& ini, int copies) {
  const bool autoSave = ini.autoSave();
  ini.setAutoSave(false);
  ini.writeString(kSection, QStringLiteral("PRINTNUM"), QString::number(copies < 0 ? 0 : copies));
  ini.writeString(kSection, QStringLiteral("PrintOnlyOnce"), QStringLiteral("NO"));
  ini.writeString(kSection, QStringLiteral("PRINTNUMSUM"), QStringLiteral("99999"));
  ini.writeString(kSection, QStringLiteral("PRINTLIMIT"), QStringLiteral("YES"));
  const bool ok = ini.save();
  ini.setAutoSave(autoSave);
  return ok;
}

QString LimitReachedText() { return QStringLiteral("该单据已达到允许的打印次数，不能再打印！"); }

}  // namespace tovrin::print
