#include "common/AppDir.h"

#include <QDir>
#include <QFile>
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
IniFile& single(std::unique_ptr<IniFile>& slot, const char* name) {
  if (!slot) slot = std::make_unique<IniFile>(AppFile(QLatin1String(name)));
  return *slot;
}
}  // namespace

IniFile& ConfigIni() {
  static std::unique_ptr<IniFile> ini;
  return single(ini, "vuro3config.ini");
}

IniFile& PrintIni() {
  static std::unique_ptr<IniFile> ini;
  return single(ini, "print.ini");
}

IniFile& SkinIni() {
  static std::unique_ptr<IniFile> ini;
  return single(ini, "SkinCfg.dll");
}

}  // namespace tovrin
