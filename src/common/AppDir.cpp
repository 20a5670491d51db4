#include "common/AppDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <memory>

#include "common/IniFile.h"

namespace tovrin {

namespace {

QString& overrideDir() {
  static QString dir;
  return dir;
}

QString withSlash(QString dir) {
  dir = QDir::cleanPath(QDir(dir).absolutePath());
  if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  return dir;
}

// Creates path with the given lines unless it exists.
void ensureFile(const QString& path, const QByteArray& content) {
  if (QFile::exists(path)) return;
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(content);
}

}  // namespace

QString GetAppDir() {
  if (!overrideDir().isEmpty()) return withSlash(overrideDir());
  QString env = qEnvironmentVariable("TOVRIN_HOME");
  if (!env.isEmpty()) return withSlash(env);
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
  return withSlash(base + QStringLiteral("/TovrinERP"));
}

QString AppFile(const QString& name) { return GetAppDir() + name; }

QString TempFile(const QString& name, const QString& extension) {
  QString safe;
  safe.reserve(name.size());
  for (QChar c : name) {
    if (c.unicode() < 0x20 || QStringView(u"/\\:*?\"<>|").contains(c))
      safe += QLatin1Char('_');
    else
      safe += c;
  }
  for (qsizetype i = 0; i < safe.size() && safe[i] == QLatin1Char('.'); ++i) safe[i] = QLatin1Char('_');
  if (safe.isEmpty()) safe = QStringLiteral("_");
  return GetAppDir() + QStringLiteral("temp/") + safe + extension;
}

QStringList SetAppDirFromArguments(const QStringList& arguments) {
  QStringList rest;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    if (a == QLatin1String("--home") && i + 1 < arguments.size()) {
      SetAppDir(arguments[++i]);
    } else if (a.startsWith(QLatin1String("--home="))) {
      SetAppDir(a.mid(7));
    } else {
      rest << a;
    }
  }
  return rest;
}

void SetAppDir(const QString& dir) { overrideDir() = dir; }

bool EnsureAppDirLayout() {
  const QString dir = GetAppDir();
  QDir d;
  if (!d.mkpath(dir)) return false;
  for (const char* sub : {"temp", "images", "log", "data"}) d.mkpath(dir + QLatin1String(sub));
  ensureFile(dir + QStringLiteral("vuro3config.ini"), "[_CLIENT_]\r\n");
  ensureFile(dir + QStringLiteral("print.ini"), "[PRINT]\r\n");
  ensureFile(dir + QStringLiteral("SkinCfg.dll"), "[SkinDefination]\r\n");
  return QFileInfo(dir).isDir();
}

namespace {
std::unique_ptr<IniFile>& slot(int which) {
  static std::unique_ptr<IniFile> files[3];
  return files[which];
}
IniFile& single(int which, const char* name) {
  auto& s = slot(which);
  if (!s) s = std::make_unique<IniFile>(AppFile(QLatin1String(name)));
  return *s;
}
}  // namespace

IniFile& ConfigIni() { return single(0, "vuro3config.ini"); }
IniFile& PrintIni() { return single(1, "print.ini"); }
IniFile& SkinIni() { return single(2, "SkinCfg.dll"); }

void ResetSettingsIni() {
  for (int i = 0; i < 3; ++i) slot(i).reset();
}

}  // namespace tovrin
