#include "common/ErrorLog.h"

#include <QDir>
#include <QFile>

#include "common/AppDir.h"

namespace tovrin {

QString WriteErrorLog(const QString& operatorField, const QString& message, const QDateTime& when) {
  const QString dir = GetAppDir() + QStringLiteral("log/");
  if (!QDir().mkpath(dir)) return {};
  const QString stamp = when.toString(QStringLiteral("yyyyMMddHHmmss"));
  QByteArray body = (when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\n') + operatorField +
                     QLatin1Char('\n') + message + QLatin1Char('\n'))
                        .toUtf8();
  for (int n = 0; n < 10000; ++n) {
    QString path = dir + stamp + (n == 0 ? QString() : QStringLiteral("_%1").arg(n)) + QStringLiteral(".txt");
    QFile f(path);
    // NewOnly: created here or not at all, so a file of another error (or of
    // another instance of the program) is never overwritten.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      if (f.exists()) continue;
      return {};
    }
    if (f.write(body) != body.size()) return {};
    return path;
  }
  return {};
}

}  // namespace tovrin
