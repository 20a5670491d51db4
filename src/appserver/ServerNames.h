#pragma once
// The naming rules that keep client texts away from the file system: an
// account-set database name becomes <name>.db in the data folder, a backup
// name a file in that set's backup folder.
#include <QString>

namespace tovrin::server::names {

inline constexpr int kMaxProfileName = 40;
inline constexpr int kMaxProfileText = 50;
inline constexpr int kMaxBackupName = 200;

// A letter, then letters, digits and '_' (ASCII), at most kMaxProfileName.
bool IsValidProfileName(const QString& name);
// A display name: 1..kMaxProfileText characters, no control characters.
bool IsValidProfileText(const QString& text);
// A backup file name: 1..kMaxBackupName characters ending in ".db"; no
// folder separators, no ':', wildcard or control characters, no leading
// dot, not "." or "..".
bool IsValidBackupName(const QString& name);
// A backup name made from any text: the characters the rule refuses become
// '_' and ".db" is appended when missing.
QString MakeBackupName(const QString& text);

}  // namespace tovrin::server::names
