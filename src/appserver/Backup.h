#pragma once
// Backups of account sets: SQLite's online backup into the set's backup
// folder, the list of backups, and a restore that checks the backup first
// and keeps a copy of the replaced data until the restore succeeded.
#include "link/AppServer.h"

namespace tovrin::server {
class Session;
}

namespace tovrin::server::backup {

// BackupProfile: params backFileName (default "<name>.yyyyMMdd.hhmm.db"),
// kind (1 = also hand the file's bytes back in the reply's packet).
Reply BackupProfile(Session& s, const Request& r);
// GetProfileBackups: packet profileText, profileName, backDateTime,
// backFileName.
Reply GetProfileBackups(Session& s, const Request& r);
// RestoreProfile: the backup named by r.sub or backFileName (kind 0), or the
// file bytes in r.data[0] (kind 1).
Reply RestoreProfile(Session& s, const Request& r);

}  // namespace tovrin::server::backup
