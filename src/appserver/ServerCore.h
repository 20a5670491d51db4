#pragma once
// The core of the stand-in application server: the data folder with its
// account sets, the sessions, and the one dispatcher that both the in-process
// server and the TCP server use.
//
// Data folder layout:
//   profiles.json            the server's list of account sets (name, text)
//   <name>.db                one SQLite database per account set (WAL)
//   backups/<name>/*.db      online backups of that account set
//   deleted/                 account sets removed by DeleteProfile
//
// A name sent by a client is only ever used after it was found in the list
// (account sets) or matched the strict file-name rule (backups), so no client
// text reaches a path outside the folder.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "appserver/AppServer.h"

struct sqlite3;

namespace tovrin::server {

struct ServerSettings {
  // Initial password of the administrator (operator "1") of a new account
  // set; empty as such programs ship, the login then tells the client.
  QString initialAdminPassword;
  // Argon2id cost of the stored password hashes (libsodium's interactive
  // level by default; tests lower it).
  unsigned long long pwhashOpsLimit = 0;  // 0 = crypto_pwhash_OPSLIMIT_INTERACTIVE
  size_t pwhashMemLimit = 0;              // 0 = crypto_pwhash_MEMLIMIT_INTERACTIVE
};

// Fills a freshly created account set with demo data (inside the creating
// transaction); false with the error text on failure. Provided by the demo
// data generator; none registered means CreateProfile refuses the demo flag.
using DemoDataBuilder = std::function<bool(sqlite3* db, QString* error)>;
void SetDemoDataBuilder(DemoDataBuilder builder);
bool HasDemoDataBuilder();

struct ProfileInfo {
  QString name;  // database name: the file <name>.db
  QString text;  // display name shown in the login window
  QString created;
};

class ServerCore {
 public:
  explicit ServerCore(const QString& dataDir, ServerSettings settings = {});
  ~ServerCore();
  ServerCore(const ServerCore&) = delete;
  ServerCore& operator=(const ServerCore&) = delete;

  const QString& dataDir() const { return dataDir_; }  // absolute, trailing '/'
  const ServerSettings& settings() const { return settings_; }

  // ---- account sets (all thread-safe)
  std::vector<ProfileInfo> profiles() const;
  // The entry of the list with that name (ignoring case); false when absent.
  bool findProfile(const QString& name, ProfileInfo* info) const;
  QString profilePath(const ProfileInfo& p) const { return dataDir_ + p.name + QStringLiteral(".db"); }
  QString backupDir(const ProfileInfo& p) const;
  // Creates a new account set; false with the error text.
  bool createProfile(const QString& name, const QString& text, bool demo, QString* error);
  // Removes an account set from the list and moves its file to deleted/.
  // Refused while a session has it open (other than `except`).
  bool deleteProfile(const QString& name, const class Session* except, QString* error);

  // Counts of sessions that have an account set open.
  void noteOpened(const QString& name);
  void noteClosed(const QString& name);
  int openCount(const QString& name) const;

  // The whole-server lock that account-set changes take.
  std::recursive_mutex& catalogMutex() const { return mutex_; }

 private:
  void loadCatalog();
  bool saveCatalog(QString* error) const;

  QString dataDir_;
  ServerSettings settings_;
  mutable std::recursive_mutex mutex_;
  std::vector<ProfileInfo> catalog_;
  std::vector<std::pair<QString, int>> open_;
};

// One client's session: the account set it opened and the operator who
// logged in. Requests of one session run one at a time.
class Session {
 public:
  explicit Session(ServerCore& core);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  ServerCore& core() const { return core_; }
  sqlite3* db() const { return db_; }
  const ProfileInfo& profile() const { return profile_; }
  bool hasProfile() const { return db_ != nullptr; }

  bool loggedIn() const { return !operatorId_.isEmpty(); }
  const QString& operatorId() const { return operatorId_; }
  const QString& operatorName() const { return operatorName_; }

  // Opens the account set (closing the previous one; the login is dropped).
  bool open(const ProfileInfo& p, QString* error);
  void close();
  void setOperator(const QString& id, const QString& name) {
    operatorId_ = id;
    operatorName_ = name;
  }

  // Asked before a request's transaction commits: true when the client is
  // gone (the TCP connection sets it), and the work is rolled back.
  std::function<bool()> abandoned;

 private:
  ServerCore& core_;
  sqlite3* db_ = nullptr;
  ProfileInfo profile_;
  QString operatorId_;
  QString operatorName_;
};

// Runs one request of a session and gives its reply; never throws.
Reply Handle(Session& session, const Request& request);

// Opens an account-set database file with the settings every connection of
// the server uses (WAL, busy time-out, foreign keys, server functions).
sqlite3* OpenDatabase(const QString& path, bool create, QString* error);

}  // namespace tovrin::server
