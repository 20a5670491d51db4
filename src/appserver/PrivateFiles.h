#pragma once
// The server's files are its own: account sets, their logs, backups, the
// list of sets and the key are readable by the server's user alone (files
// 0600, folders 0700), whatever the process's umask says.
#include <QString>

namespace tovrin::server {

// Creates the folder (and its parents) when missing and makes it 0700;
// false when it cannot be made.
bool MakePrivateDir(const QString& path);
// Creates an empty file when missing, and makes it (and the SQLite files
// beside a database: -wal, -shm, -journal) 0600.
void MakePrivateFile(const QString& path);
// Makes an existing file 0600 (nothing when it is missing).
void RestrictFile(const QString& path);

}  // namespace tovrin::server
