#include "support/TestSupport.h"

#include <QDir>
#include <QUuid>

namespace tovrin::test {
QString freshDir(const QString& name) {
  QString base = qEnvironmentVariable("TOVRIN_HOME", QDir::tempPath());
  QString path = base + "/t_" + name + "_" + QUuid::createUuid().toString(QUuid::Id128).left(8);
  QDir().mkpath(path);
  return path;
}
}  // namespace tovrin::test
