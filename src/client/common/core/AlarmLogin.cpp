#include "client/common/core/AlarmLogin.h"

#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "common/ParamList.h"

namespace tovrin {

namespace {
constexpr int kAlarmAtLoginOption = 2017;
}  // namespace

bool AlarmBookAtLogin() { return Sys().SysOption(kAlarmAtLoginOption); }

void SetAlarmBookAtLogin(bool on) {
  ParamList p;
  p.setValue(QStringLiteral("sysValue"), on ? QStringLiteral("1") : QStringLiteral("0"));
  TdmMain::instance().ExecProc(QStringLiteral("p_sys_Up_AlarmAtLogin"), p, true);
  Sys().SysOptions[kAlarmAtLoginOption] = on;
}

}  // namespace tovrin
