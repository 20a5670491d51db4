#pragma once
// Names of the client's settings sections and a sub-folder helper over the
// program folder of src/common/AppDir.h (ConfigIni, PrintIni live there).
#include <QDir>
#include <QString>

#include "common/AppDir.h"

namespace tovrin {

inline const QString kClientSection = QStringLiteral("_CLIENT_");
inline const QString kPrintSection = QStringLiteral("PRINT");

// A sub folder of the program folder ("data"), created when missing, with a
// trailing '/'.
inline QString AppSubDir(const QString& name) {
  const QString dir = GetAppDir() + name + '/';
  QDir().mkpath(dir);
  return dir;
}

}  // namespace tovrin
