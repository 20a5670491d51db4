#include "appserver/ServerCore.h"

#include "appserver/ProcRegistry.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <future>
#include <utility>

#include "appserver/Auth.h"
#include "common/Pinyin.h"
#include "appserver/PrivateFiles.h"
#include "appserver/ServerNames.h"
#include "appserver/SqlUtil.h"
#include "appserver/schema/Schema.h"
#include "common/Error.h"

namespace tovrin::server {

namespace {
std::mutex g_demoMutex;
DemoDataBuilder g_demo;

void RemoveDbFiles(const QString& path) {
  QFile::remove(path);
  QFile::remove(path + QStringLiteral("-wal"));
  QFile::remove(path + QStringLiteral("-shm"));
  QFile::remove(path + QStringLiteral("-journal"));
}

// The file an account set is built in before it takes its name.
QString CreatingPath(const QString& dataDir, const QString& name) {
  return dataDir + QStringLiteral("creating.") + name + QStringLiteral(".db");
}
}  // namespace

void SetDemoDataBuilder(DemoDataBuilder builder) {
  std::lock_guard<std::mutex> lock(g_demoMutex);
  g_demo = std::move(builder);
}

bool HasDemoDataBuilder() {
  std::lock_guard<std::mutex> lock(g_demoMutex);
  return bool(g_demo);
}

static DemoDataBuilder CurrentDemoBuilder() {
  std::lock_guard<std::mutex> lock(g_demoMutex);
  return g_demo;
}

sqlite3* OpenDatabase(const QString& path, bool create, QString* error) {
  // made (or kept) 0600 before SQLite opens it: its logs take its mode
  if (create || QFileInfo::exists(path)) MakePrivateFile(path);
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr) != SQLITE_OK) {
    if (error) *error = QStringLiteral("无法打开账套数据库: %1").arg(db ? LastError(db) : QStringLiteral("内存不足"));
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 10000);
  sqlite3_extended_result_codes(db, 1);
  // no value (a text a statement builds, a blob) grows past this: a
  // statement asking for more fails at once instead of taking the memory
  sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
  QString e;
  // synchronous=FULL: a commit the client was told of survives a power cut
  // too (NORMAL in WAL mode may lose the last ones)
  if (!Exec(db, QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;"), &e)) {
    if (error) *error = QStringLiteral("无法打开账套数据库: %1").arg(e);
    sqlite3_close(db);
    return nullptr;
  }
  schema::RegisterServerFunctions(db);
  return db;
}

// ---------------------------------------------------------------- ServerCore

ServerCore::ServerCore(const QString& dataDir, ServerSettings settings)
    : settings_(std::move(settings)), budget_(settings_.memoryBudgetBytes) {
  ProcRegistry::instance().checkUnique();  // a procedure registered twice stops the start
  QDir d(dataDir);
  MakePrivateDir(d.absolutePath());
  dataDir_ = QDir::cleanPath(d.absolutePath()) + QLatin1Char('/');
  if (QFileInfo::exists(dataDir_ + QStringLiteral("backups"))) MakePrivateDir(dataDir_ + QStringLiteral("backups"));
  loadCatalog();
}

ServerCore::~ServerCore() = default;

void ServerCore::loadCatalog() {
  catalog_.clear();
  // sets a killed server left half-made
  for (const QString& f : QDir(dataDir_).entryList({QStringLiteral("creating.*.db*")}, QDir::Files))
    QFile::remove(dataDir_ + f);
  QFile f(dataDir_ + QStringLiteral("profiles.json"));
  if (!f.open(QIODevice::ReadOnly)) return;
  const QJsonArray arr = QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("profiles")).toArray();
  for (const QJsonValue& v : arr) {
    ProfileInfo p;
    p.name = v.toObject().value(QStringLiteral("name")).toString();
    p.text = v.toObject().value(QStringLiteral("text")).toString();
    p.created = v.toObject().value(QStringLiteral("created")).toString();
    // an entry that does not follow the naming rule is ignored: its name
    // would not be safe as a file name
    if (!names::IsValidProfileName(p.name)) continue;
    if (p.text.isEmpty()) p.text = p.name;
    catalog_.push_back(p);
  }
}

bool ServerCore::saveCatalog(QString* error) const {
  QJsonArray arr;
  for (const ProfileInfo& p : catalog_)
    arr.append(QJsonObject{{QStringLiteral("name"), p.name}, {QStringLiteral("text"), p.text},
                           {QStringLiteral("created"), p.created}});
  QSaveFile f(dataDir_ + QStringLiteral("profiles.json"));
  if (!f.open(QIODevice::WriteOnly) ||
      f.write(QJsonDocument(QJsonObject{{QStringLiteral("profiles"), arr}}).toJson()) < 0 || !f.commit()) {
    if (error) *error = QStringLiteral("无法保存账套列表: %1").arg(f.errorString());
    return false;
  }
  RestrictFile(dataDir_ + QStringLiteral("profiles.json"));
  return true;
}

std::vector<ProfileInfo> ServerCore::profiles() const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return catalog_;
}

bool ServerCore::findProfile(const QString& name, ProfileInfo* info) const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  const QString n = name.trimmed();
  for (const ProfileInfo& p : catalog_)
    if (p.name.compare(n, Qt::CaseInsensitive) == 0) {
      if (info) *info = p;
      return true;
    }
  return false;
}

QString ServerCore::backupDir(const ProfileInfo& p) const {
  return dataDir_ + QStringLiteral("backups/") + p.name + QLatin1Char('/');
}

bool ServerCore::createProfile(const QString& name, const QString& text, bool demo, QString* error) {
  auto fail = [&](const QString& m) {
    if (error) *error = m;
    return false;
  };
  const QString n = name.trimmed();
  if (!names::IsValidProfileName(n))
    return fail(QStringLiteral("账套数据库名称[%1]不合法：只能由字母开头的字母、数字和下划线组成，最长 %2 个字符")
                    .arg(n)
                    .arg(names::kMaxProfileName));
  const QString t = text.trimmed().isEmpty() ? n : text.trimmed();
  if (!names::IsValidProfileText(t)) return fail(QStringLiteral("账套名称[%1]不合法").arg(t));
  DemoDataBuilder builder;
  if (demo) {
    builder = CurrentDemoBuilder();
    if (!builder) return fail(QStringLiteral("本服务器没有提供演示数据"));
  }
  // hashed on a thread of its own while the set is made: Argon2id takes its time
  std::future<QString> adminHash =
      std::async(std::launch::async, [this] { return auth::HashPassword(settings_.initialAdminPassword, settings_); });
  // and the demonstration data's search codes are made ready meanwhile
  std::future<void> pinyin;
  if (builder) pinyin = std::async(std::launch::async, PreparePinyin);

  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (findProfile(n, nullptr)) return fail(QStringLiteral("账套[%1]已经存在").arg(n));
  ProfileInfo p{n, t, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))};
  const QString path = profilePath(p);
  if (QFileInfo::exists(path)) return fail(QStringLiteral("账套文件[%1.db]已经存在，请换一个账套数据库名称").arg(n));

  // made under a name of its own and renamed when complete: a server killed
  // meanwhile leaves no half-made set under the real name (the leftover is
  // removed at the next start or the next try)
  const QString building = CreatingPath(dataDir_, n);
  RemoveDbFiles(building);
  QString e;
  sqlite3* db = OpenDatabase(building, true, &e);
  if (!db) {
    RemoveDbFiles(building);
    return fail(e);
  }
  bool ok = schema::Migrate(db, &e);
  if (ok) {
    // the program's schema, as the SQL translator needs it, read from the set
    // just made rather than from one more made in memory
    schema::PrimeCatalog(db);
    try {
      Transaction tr(db);
      Statement st(db, QStringLiteral("INSERT INTO sysuser(id, password) VALUES(1, ?1) "
                                      "ON CONFLICT(id) DO UPDATE SET password = excluded.password"));
      st.bind(1, adminHash.get());
      st.step();
      if (builder) {
        Session admin(*this);
        admin.setOperator(QStringLiteral("1"), QString());
        if (!builder(db, admin, &e)) throw Error(QStringLiteral("生成演示数据失败: %1").arg(e));
      }
      tr.commit();
    } catch (const Error& x) {
      e = x.message();
      ok = false;
    }
  } else {
    e = QStringLiteral("创建账套结构失败: %1").arg(e);
  }
  if (sqlite3_close(db) != SQLITE_OK) {
    ok = false;
    e = QStringLiteral("创建账套失败: %1").arg(LastError(db));
    sqlite3_close_v2(db);
  }
  if (ok && (QFileInfo::exists(building + QStringLiteral("-wal")) || !QFile::rename(building, path))) {
    ok = false;
    e = QStringLiteral("创建账套失败：无法写入账套文件[%1.db]").arg(n);
  }
  if (!ok) RemoveDbFiles(building);
  if (ok) {
    catalog_.push_back(p);
    if (!saveCatalog(&e)) {
      catalog_.pop_back();
      ok = false;
    }
  }
  if (!ok) {
    RemoveDbFiles(path);
    return fail(e);
  }
  return true;
}

bool ServerCore::deleteProfile(const QString& name, const Session* except, QString* error) {
  auto fail = [&](const QString& m) {
    if (error) *error = m;
    return false;
  };
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  ProfileInfo p;
  if (!findProfile(name, &p)) return fail(QStringLiteral("账套[%1]不存在").arg(name));
  int users = openCount(p.name);
  if (except && except->hasProfile() && except->profile().name == p.name) --users;
  if (users > 0) return fail(QStringLiteral("账套[%1]正在使用中，不能删除").arg(p.text));
  const QString path = profilePath(p);
  // fold the write-ahead log into the file so one file carries the whole set
  if (sqlite3* db = OpenDatabase(path, false, nullptr)) {
    Exec(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE;"));
    sqlite3_close(db);
  }
  MakePrivateDir(dataDir_ + QStringLiteral("deleted"));
  const QString target = dataDir_ + QStringLiteral("deleted/") + p.name + QLatin1Char('.') +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd.hhmmss.zzz")) +
                         QStringLiteral(".db");
  if (QFileInfo::exists(path) && !QFile::rename(path, target))
    return fail(QStringLiteral("无法删除账套文件[%1.db]").arg(p.name));
  QFile::remove(path + QStringLiteral("-wal"));
  QFile::remove(path + QStringLiteral("-shm"));
  auto it = std::find_if(catalog_.begin(), catalog_.end(), [&](const ProfileInfo& x) { return x.name == p.name; });
  catalog_.erase(it);
  QString e;
  if (!saveCatalog(&e)) {
    catalog_.push_back(p);
    QFile::rename(target, path);
    return fail(e);
  }
  return true;
}

void ServerCore::noteOpened(const QString& name) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  for (auto& [n, c] : open_)
    if (n == name) {
      ++c;
      return;
    }
  open_.emplace_back(name, 1);
}

void ServerCore::noteClosed(const QString& name) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  for (auto& [n, c] : open_)
    if (n == name && c > 0) --c;
}

int ServerCore::openCount(const QString& name) const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  for (auto& [n, c] : open_)
    if (n == name) return c;
  return 0;
}

// ---------------------------------------------------------------- Session

Session::Session(ServerCore& core) : core_(core) {}

Session::~Session() { close(); }

std::shared_ptr<AccountDb> ServerCore::openAccount(const ProfileInfo& p, QString* error) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  auto it = accounts_.find(p.name);
  if (it != accounts_.end())
    if (auto a = it->second.lock()) return a;
  auto a = AccountDb::open(profilePath(p), settings_.readConnections, error);
  if (a) accounts_[p.name] = a;
  return a;
}

bool Session::open(const ProfileInfo& p, QString* error) {
  close();
  std::lock_guard<std::recursive_mutex> lock(core_.catalogMutex());
  ProfileInfo current;
  // the list may have changed since the caller looked
  if (!core_.findProfile(p.name, &current)) {
    if (error) *error = QStringLiteral("账套[%1]不存在").arg(p.name);
    return false;
  }
  auto account = core_.openAccount(current, error);
  if (!account) return false;
  account_ = std::move(account);
  profile_ = current;
  core_.noteOpened(current.name);
  return true;
}

bool Session::withAuthConnection(const std::function<void(sqlite3*)>& fn, QString* error) {
  if (!account_) {
    if (error) *error = QStringLiteral("请先选择要登录的账套");
    return false;
  }
  return account_->withAuthConnection(fn, error);
}

void Session::close() {
  operatorId_.clear();
  operatorName_.clear();
  if (account_) {
    account_.reset();
    core_.noteClosed(profile_.name);
    profile_ = {};
  }
}

Session::Lease::Lease(Session& s, Access access) : s_(s), account_(s.account_), conn_(nullptr), previous_(s.conn_) {
  if (!account_) throw Error(QStringLiteral("请先选择要登录的账套"));
  const ServerSettings& set = s.core_.settings();
  const int waitMs = access == Access::Read ? set.readTimeLimitMs : set.writeTimeLimitMs;
  limitMs_ = waitMs;
  if (access == Access::ClientWrite && set.clientWriteTimeLimitMs > 0)
    limitMs_ = waitMs > 0 ? std::min(waitMs, set.clientWriteTimeLimitMs) : set.clientWriteTimeLimitMs;
  // the wait for a connection gets the access's limit, the work on it its own
  auto deadline = [](int ms) {
    return ms > 0 ? Clock::now() + std::chrono::milliseconds(ms) : Clock::time_point::max();
  };
  const Clock::time_point until = deadline(waitMs);
  auto giveUp = [&s] { return s.stopRequested(); };
  auto busy = [&] {
    if (s.serverStopping && s.serverStopping->load()) return Error(QStringLiteral("应用服务器正在停止，请稍后重新连接"));
    return Error(QStringLiteral("应用服务器忙，等待数据库超过了 %1 秒，请稍后再试").arg(waitMs / 1000));
  };
  QString e;
  if (access == Access::ClientWrite) {
    if (const auto left = account_->clientWritePauseLeft(s.operatorId()); left.count() > 0)
      throw Error(QStringLiteral("您的上一条 SQL 写入超过了服务器规定的 %1 秒时间限制，请在 %2 秒后再试")
                      .arg(limitMs_ / 1000)
                      .arg((left.count() + 999) / 1000));
    if (!account_->clientWriteLine().enter(until, giveUp)) throw busy();
    inClientLine_ = true;
  }
  const int perOperator =
      set.readConnectionsPerOperator > 0 ? set.readConnectionsPerOperator : std::max(1, set.readConnections / 2);
  conn_ = access != Access::Read ? account_->acquireWriter(until, giveUp)
                                 : account_->acquireReader(until, giveUp, &e, s.operatorId(), perOperator);
  if (!conn_) {
    if (inClientLine_) account_->clientWriteLine().leave();
    inClientLine_ = false;
    if (!e.isEmpty() && !(s.serverStopping && s.serverStopping->load())) throw Error(e);
    throw busy();
  }
  conn_->watch.arm(deadline(limitMs_), s.abandoned, s.serverStopping);
  if (conn_->reader) conn_->writesAtLease = account_->writeCount();  // before the snapshot begins
  s.conn_ = conn_;
}

Session::Lease::~Lease() { finish(nullptr); }

bool Session::Lease::finish(QString* error) {
  if (!conn_) return true;
  DbConnection* c = std::exchange(conn_, nullptr);
  c->watch.disarm();
  // a request that left a transaction open (it should not) ends it here
  if (sqlite3_get_autocommit(c->db) == 0) Exec(c->db, QStringLiteral("ROLLBACK"));
  s_.conn_ = previous_;
  if (c->reader) {
    account_->releaseReader(c);
    return true;
  }
  const uint64_t write = account_->releaseWriter();
  if (std::exchange(inClientLine_, false)) {
    if (c->watch.reason == StopReason::TimeLimit && s_.core_.settings().clientWritePauseMs > 0)
      account_->pauseClientWrites(s_.operatorId(), std::chrono::milliseconds(s_.core_.settings().clientWritePauseMs));
    account_->clientWriteLine().leave();
  }
  return write == 0 || account_->makeDurable(write, error);
}

}  // namespace tovrin::server
