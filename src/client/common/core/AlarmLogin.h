#pragma once
// Whether the alarm book opens by itself after login: the account set's
// option 2017, seen by every operator and by 用户配置.
namespace tovrin {

bool AlarmBookAtLogin();
// Writes the option through the server (raises the server's error) and
// keeps the shared flag.
void SetAlarmBookAtLogin(bool on);

}  // namespace tovrin
