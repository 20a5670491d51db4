#include "appserver/ServerNames.h"

namespace tovrin::server::names {

bool IsValidProfileName(const QString& name) {
  if (name.isEmpty() || name.size() > kMaxProfileName) return false;
  for (int i = 0; i < name.size(); ++i) {
    const char16_t c = name.at(i).unicode();
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool digit = c >= '0' && c <= '9';
    if (i == 0 ? !letter : !(letter || digit || c == '_')) return false;
  }
  return true;
}

bool IsValidProfileText(const QString& text) {
  if (text.trimmed().isEmpty() || text.size() > kMaxProfileText) return false;
  for (QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
  return true;
}

static bool BadBackupChar(QChar c) {
  const char16_t u = c.unicode();
  return u < 0x20 || u == 0x7f || u == '/' || u == '\\' || u == ':' || u == '*' || u == '?' || u == '"' ||
         u == '<' || u == '>' || u == '|';
}

bool IsValidBackupName(const QString& name) {
  if (name.size() < 4 || name.size() > kMaxBackupName) return false;
  if (name.startsWith(QLatin1Char('.')) || !name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive)) return false;
  for (QChar c : name)
    if (BadBackupChar(c)) return false;
  return true;
}

QString MakeBackupName(const QString& text) {
  QString s = text.trimmed();
  for (QChar& c : s)
    if (BadBackupChar(c)) c = QLatin1Char('_');
  while (s.startsWith(QLatin1Char('.'))) s[0] = QLatin1Char('_');
  if (!s.endsWith(QLatin1String(".db"), Qt::CaseInsensitive)) s += QStringLiteral(".db");
  if (s.size() > kMaxBackupName) s = s.left(kMaxBackupName - 3) + QStringLiteral(".db");
  if (s == QLatin1String(".db")) s = QStringLiteral("backup.db");
  return s;
}

}  // namespace tovrin::server::names
