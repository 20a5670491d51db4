#include "client/common/core/AlarmLogin.h"

#include "client/common/core/SysSettings.h"
#include "client/common/core/fuLogin.h"
#include "common/AppDir.h"
#include "common/IniFile.h"

namespace tovrin {

namespace {
const QString kSection = QStringLiteral("AlarmBook");
QString Key() { return CurrentUser().ProfileName + u'/' + CurrentUser().UserId; }
}  // namespace

bool AlarmBookAtLogin() {
  const QString v = ConfigIni().readString(kSection, Key()).trimmed();
  return v.isEmpty() ? Sys().SysOption(2017) : v == QLatin1String("1");
}

void SetAlarmBookAtLogin(bool on) { ConfigIni().writeBool(kSection, Key(), on); }

}  // namespace tovrin
