#pragma once
// Whether the alarm book opens by itself after this operator's login: his
// own choice once he made one (kept in the program's settings per account
// set and operator), else the account set's option 2017.
namespace tovrin {

bool AlarmBookAtLogin();
void SetAlarmBookAtLogin(bool on);

}  // namespace tovrin
