#include "appserver/PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

namespace tovrin::server {

bool MakePrivateDir(const QString& path) {
  if (!QDir().mkpath(path)) return false;
  ::chmod(QFile::encodeName(path).constData(), S_IRWXU);
  return true;
}

void RestrictFile(const QString& path) { ::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR); }

void MakePrivateFile(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd >= 0) ::close(fd);
  RestrictFile(path);
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const QByteArray side = name + suffix;
    if (::access(side.constData(), F_OK) == 0) ::chmod(side.constData(), S_IRUSR | S_IWUSR);
  }
}

}  // namespace tovrin::server
