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
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "link/AppServer.h"
#include "appserver/LoginThrottle.h"
#include "appserver/DbPool.h"
#include "appserver/MemoryBudget.h"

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
  // Reading connections of one account set (reads of that many clients run
  // at once; more wait for one to be free). A long goods list reads on up
  // to twelve of them at once while two stay free.
  int readConnections = 16;
  // Time limits of a request's SQL: a write holds the writers' gate, so its
  // limit is short; a read keeps nobody waiting. The wait for the gate or a
  // reading connection is bounded by the same figure. 0 = no limit.
  int writeTimeLimitMs = 60000;
  int readTimeLimitMs = 600000;
  // The work limit of a client's own SQL write (ExecUpdate): the pages write
  // a few rows with it, and another operator's save may wait behind one.
  // One that runs out of it makes its operator's next wait this pause.
  int clientWriteTimeLimitMs = 1000;
  int clientWritePauseMs = 10000;
  // Clients create and delete account sets (CreateProfile, DeleteProfile)
  // only with the server's own password ("ServerPassword"): the network
  // server sets it; without one configured there these methods are refused.
  // The embedded server leaves it off (the program's user owns its folder).
  bool profilesNeedServerPassword = false;
  // The longest a text message may take at the gateway (the request then
  // answers that it did not go out).
  int smsTimeLimitMs = 20000;
  // Backups an account set keeps on the server: a new one removes the
  // oldest beyond this number (0 = no bound).
  int maxBackupsPerSet = 20;
  // Bytes in flight in all requests together (frames received, results
  // being built); 0 = no bound.
  int64_t memoryBudgetBytes = int64_t(768) << 20;
  // Reading connections one operator's requests hold at once (the others
  // wait); 0 = half of readConnections.
  int readConnectionsPerOperator = 0;
  QString serverPassword;
};

// Fills a freshly created account set with demo data (inside the creating
// transaction); false with the error text on failure. The session is the
// administrator's, so the builder can run the procedures a client calls on
// db. Provided by the demo data generator; none registered means
// CreateProfile refuses the demo flag.
class Session;
using DemoDataBuilder = std::function<bool(sqlite3* db, Session& session, QString* error)>;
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

  // The counts of failed logins (per operator and per client address).
  LoginThrottle& loginThrottle() const { return loginThrottle_; }

  // The server-wide budget of bytes in flight.
  MemoryBudget& budget() const { return budget_; }

  // The whole-server lock that account-set changes take.
  std::recursive_mutex& catalogMutex() const { return mutex_; }

  // The connections of an account set, shared by the sessions that have it
  // open (opened, and the schema brought up to date, by the first).
  std::shared_ptr<AccountDb> openAccount(const ProfileInfo& p, QString* error);

 private:
  void loadCatalog();
  bool saveCatalog(QString* error) const;

  QString dataDir_;
  ServerSettings settings_;
  mutable std::recursive_mutex mutex_;
  mutable LoginThrottle loginThrottle_;
  mutable MemoryBudget budget_;
  std::vector<ProfileInfo> catalog_;
  std::vector<std::pair<QString, int>> open_;
  std::map<QString, std::weak_ptr<AccountDb>> accounts_;
};

// One client's session: the account set it opened and the operator who
// logged in. Requests of one session run one at a time; each borrows a
// connection of the account set for its duration (see Lease).
class Session {
 public:
  explicit Session(ServerCore& core);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  ServerCore& core() const { return core_; }
  // The connection the running request borrowed (null outside a Lease).
  sqlite3* db() const { return conn_ ? conn_->db : nullptr; }
  DbConnection* connection() const { return conn_; }
  const ProfileInfo& profile() const { return profile_; }
  bool hasProfile() const { return account_ != nullptr; }

  bool loggedIn() const { return !operatorId_.isEmpty(); }
  const QString& operatorId() const { return operatorId_; }
  const QString& operatorName() const { return operatorName_; }

  // Opens the account set (closing the previous one; the login is dropped).
  bool open(const ProfileInfo& p, QString* error);
  void close();
  void setOperator(const QString& id, const QString& name) {
    operatorId_ = id;
    operatorName_ = name;
    passwordExpired = false;
  }
  // Set by a login whose password has expired: until the operator sets a
  // new one, the session may read but not write.
  bool passwordExpired = false;

  // Asked before a request's transaction commits and while its statements
  // run: true when the client is gone (the TCP connection sets it), and the
  // work is stopped and rolled back.
  std::function<bool()> abandoned;
  // Set when the server stops: running statements end, waits give up.
  const std::atomic<bool>* serverStopping = nullptr;

  enum class Access { Read, Write, ClientWrite };
  // A connection of the session's account set for one request: Read a
  // reading one (a snapshot; writes refused), Write the writing one (the
  // writers' gate held), ClientWrite the writing one for client SQL (taken
  // through the account set's line of client-SQL writes, one at a time).
  // The watch is armed with the access's time limit (limitMs()). Raises
  // Error when none becomes free in time.
  class Lease {
   public:
    Lease(Session& s, Access access);
    ~Lease();  // finish(), when not called before
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    DbConnection& connection() const { return *conn_; }
    int limitMs() const { return limitMs_; }
    // Gives the connection back; after a write that changed data, waits
    // until it is on disk (see AccountDb::makeDurable): false with *error
    // when that failed.
    bool finish(QString* error);

   private:
    Session& s_;
    std::shared_ptr<AccountDb> account_;
    DbConnection* conn_;
    DbConnection* previous_;
    int limitMs_ = 0;
    bool inClientLine_ = false;
  };
  // Runs fn on the account set's connection for logins and password checks
  // (see AccountDb::withAuthConnection).
  bool withAuthConnection(const std::function<void(sqlite3*)>& fn, QString* error);

  bool stopRequested() const {
    return (serverStopping && serverStopping->load()) || (abandoned && abandoned());
  }

  // The client's address (TCP connections; empty in-process): failed logins
  // are also counted per address.
  QString peerAddress;

 private:
  ServerCore& core_;
  std::shared_ptr<AccountDb> account_;
  DbConnection* conn_ = nullptr;
  ProfileInfo profile_;
  QString operatorId_;
  QString operatorName_;
};

// Runs one request of a session and gives its reply; never throws.
Reply Handle(Session& session, const Request& request);
// The client SQL of ExecQuery and ExecUpdate, translated and run on `db`
// under the SQL guard for the session's operator, inside a transaction the
// caller holds (making an account set); raises tovrin::Error.
Reply ClientQueryIn(sqlite3* db, Session& session, const QString& sql);
Reply ClientUpdateIn(sqlite3* db, Session& session, const QString& sql);

// The longest text or blob any statement may make or store.
inline constexpr int kMaxValueBytes = 16 << 20;

// Opens an account-set database file with the settings every connection of
// the server uses (WAL, busy time-out, foreign keys, server functions).
sqlite3* OpenDatabase(const QString& path, bool create, QString* error);

}  // namespace tovrin::server
