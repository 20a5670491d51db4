#include "common/Helpers.h"

#include "common/Error.h"

namespace tovrin {

QString PathLevelUp(QString& path) {
  QString p = path;
  if (p.endsWith(QLatin1Char(','))) p.chop(1);
  qsizetype cut = p.lastIndexOf(QLatin1Char(','));
  if (cut < 0) {
    path.clear();
    return QString();
  }
  path = p.left(cut + 1);
  qsizetype prev = cut > 0 ? path.lastIndexOf(QLatin1Char(','), cut - 1) : -1;
  return path.mid(prev + 1, cut - prev - 1);
}

void CheckInput(bool ok, const QString& message) {
  if (!ok) throw Error(message);
}

}  // namespace tovrin
