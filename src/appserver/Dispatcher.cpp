// The dispatcher of the server methods: one request of one session in, one
// reply out. Both the in-process server and the TCP connections call Handle.
#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <exception>
#include <optional>

#include "appserver/Auth.h"
#include "appserver/Backup.h"
#include "appserver/ClientSqlGuard.h"
#include "appserver/MemoryBudget.h"
#include "appserver/OperationLog.h"
#include "appserver/ProcRegistry.h"
#include "appserver/ServerCore.h"
#include "appserver/ServerNames.h"
#include "appserver/rights/ProcRights.h"
#include "appserver/SqlUtil.h"
#include "appserver/schema/Schema.h"
#include "appserver/sql/Translator.h"
#include "common/Error.h"
#include "common/ParamList.h"
#include "platform/data/DataSet.h"
#include "platform/data/Packet.h"
#include "platform/data/Table.h"

namespace tovrin::server {

namespace {

Reply Fail(const QString& message, int result = -1) {
  Reply r;
  r.result = result < 0 ? result : -1;
  r.error = message;
  return r;
}

QString FirstOf(const ParamList& p, std::initializer_list<const char*> keys) {
  for (const char* k : keys)
    if (p.contains(QLatin1String(k))) return p.value(QLatin1String(k)).trimmed();
  return {};
}

// The reply for a request whose statement the watch stopped.
Reply Stopped(StopReason why, const Session::Lease& lease, bool write) {
  switch (why) {
    case StopReason::TimeLimit: {
      const int ms = lease.limitMs();
      return Fail(QStringLiteral("本次操作超过了服务器规定的 %1 秒时间限制，已被中止%2")
                      .arg(ms / 1000)
                      .arg(write ? QStringLiteral("，数据未改变") : QString()));
    }
    case StopReason::ClientGone: return Fail(QStringLiteral("客户端已断开连接，本次操作已撤销"));
    case StopReason::ServerStopping: return Fail(QStringLiteral("应用服务器正在停止，本次操作已撤销"));
    case StopReason::None: break;
  }
  return Fail(QStringLiteral("本次操作已被中止"));
}

bool Busy(sqlite3* db) { return (sqlite3_extended_errcode(db) & 0xff) == SQLITE_BUSY; }

// How a request reaches the data: a read is tried on a reading connection
// first (a snapshot that never waits for writers) and runs again as a write
// only when one of its statements would change data; a write runs at once
// on the writing connection. The client's own SQL reaches the writing
// connection only through the line of client-SQL writes, with their short
// limit (ClientRead, ClientWrite).
enum class Kind { Read, Write, ClientRead, ClientWrite };

constexpr int kWriteAttempts = 3;  // a BEGIN that found the file busy (another process, a backup)

// Runs fn inside the request's transaction: a write is committed when the
// reply is a success and the client is still there, rolled back otherwise.
// A write of a `logged` request adds its line to the operation log first.
template <typename Fn>
Reply InTransaction(Session& s, Kind kind, Fn&& fn, const Request* logged = nullptr) {
  const bool client = kind == Kind::ClientRead || kind == Kind::ClientWrite;
  if (kind == Kind::Read || kind == Kind::ClientRead) {
    Session::Lease lease(s, Session::Access::Read);
    DbWatch& watch = lease.connection().watch;
    Reply r;
    std::exception_ptr thrown;
    bool refused = false;
    {
      Transaction tr(s.db(), Transaction::Begin::Deferred);
      try {
        r = fn();
      } catch (...) {
        thrown = std::current_exception();
      }
      refused = (sqlite3_extended_errcode(s.db()) & 0xff) == SQLITE_READONLY;
    }  // the snapshot ends; nothing was written
    if (watch.reason != StopReason::None) return Stopped(watch.reason, lease, false);
    if (!watch.wantedWrite && !(refused && (thrown || !r.ok()))) {
      if (thrown) std::rethrow_exception(thrown);
      return r;
    }
  }
  for (int attempt = 1;; ++attempt) {
    Session::Lease lease(s, client ? Session::Access::ClientWrite : Session::Access::Write);
    DbWatch& watch = lease.connection().watch;
    std::optional<Transaction> tr;
    try {
      tr.emplace(s.db());
    } catch (const Error&) {
      if (attempt < kWriteAttempts && Busy(s.db()) && !s.stopRequested()) continue;
      throw;
    }
    Reply r;
    try {
      r = fn();
    } catch (...) {
      if (watch.reason != StopReason::None) return Stopped(watch.reason, lease, true);
      throw;
    }
    if (watch.reason != StopReason::None) return Stopped(watch.reason, lease, true);
    if (!r.ok()) return r;  // rolled back by the destructor
    if (logged) WriteRequestLog(s.db(), s, *logged);
    if (s.abandoned && s.abandoned()) {
      tr->rollback();
      return Fail(QStringLiteral("客户端已断开连接，本次操作已撤销"));
    }
    watch.disarm();  // a commit is never cut short
    tr->commit();
    QString e;
    if (!lease.finish(&e)) return Fail(QStringLiteral("数据已提交，但未能确认写入磁盘（%1），请检查服务器的磁盘").arg(e));
    return r;
  }
}

// Runs every statement of a text (a translated entry may hold several);
// adds the rows changed to *changes.
void RunStatements(sqlite3* db, const QString& sql, qint64* changes) {
  QByteArray u = sql.toUtf8();
  const char* p = u.constData();
  const char* end = p + u.size();
  while (p < end) {
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, p, int(end - p), &st, &tail) != SQLITE_OK)
      throw Error(QStringLiteral("SQL 语句错误: %1").arg(SqlErrorText(db)));
    p = tail;
    if (!st) continue;  // blank or comment
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    const bool readOnly = sqlite3_stmt_readonly(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw Error(QStringLiteral("执行 SQL 出错: %1").arg(LastError(db)));
    if (changes && !readOnly) *changes += sqlite3_changes(db);
  }
}

// Runs the client's statements under the SQL guard, with what SQLite
// allocates for them charged to the request; a refusal of the guard is
// raised with its own text.
template <typename Fn>
Reply Guarded(sqlite3* db, Session& s, Fn&& fn) {
  SqliteCharge charge;
  ClientSqlGuard guard(db, s.operatorId() == QLatin1String("1"), s.operatorId());
  try {
    return fn();
  } catch (const Error&) {
    if (!guard.refusal().isEmpty()) throw Error(guard.refusal());
    throw;
  }
}

sql::Translation TranslateOrThrow(const QString& text) {
  sql::Translation t = sql::Translate(text);
  if (!t.ok) throw Error(QStringLiteral("SQL 语句无法执行: %1").arg(t.error));
  if (t.statements.isEmpty()) throw Error(QStringLiteral("SQL 语句为空"));
  return t;
}

// ------------------------------------------------------------ methods

Reply QueryIn(sqlite3* db, Session& s, const sql::Translation& t) {
  return Guarded(db, s, [&] {
    for (int i = 0; i + 1 < t.statements.size(); ++i) RunStatements(db, t.statements[i], nullptr);
    Statement st(db, t.statements.last());
    data::Table table = ReadTable(st);
    Reply rep;
    rep.packet = data::encodeTable(table, nullptr);
    rep.result = int(table.rows);
    Discard(std::move(table));
    return rep;
  });
}

Reply UpdateIn(sqlite3* db, Session& s, const sql::Translation& t) {
  return Guarded(db, s, [&] {
    qint64 changes = 0;
    for (const QString& stmt : t.statements) RunStatements(db, stmt, &changes);
    Reply rep;
    rep.result = int(std::min<qint64>(changes, INT32_MAX));
    return rep;
  });
}

Reply ExecQuery(Session& s, const Request& r) {
  const sql::Translation t = TranslateOrThrow(r.name);
  return InTransaction(s, Kind::ClientRead, [&] { return QueryIn(s.db(), s, t); });
}

Reply ExecUpdate(Session& s, const Request& r) {
  const sql::Translation t = TranslateOrThrow(r.name);
  return InTransaction(s, Kind::ClientWrite, [&] { return UpdateIn(s.db(), s, t); }, &r);
}

Reply ExecRegistered(Session& s, const Request& r, const QString& key, const QString& kind, Kind access) {
  ProcHandler h = ProcRegistry::instance().find(key);
  if (!h) return Fail(QStringLiteral("应用服务器上不存在%1[%2]").arg(kind, key));
  std::vector<ProcContext::AfterTransaction> after;
  Reply rep = InTransaction(s, access, [&] {
    after.clear();  // a read run again as a write starts over
    rights::RequireProcRight(s.db(), s.operatorId(), key);
    ProcContext c(s.db(), s, r);
    h(c);
    Reply rep;
    rep.result = c.result();
    rep.error = c.error();
    rep.text = c.returnedText();
    rep.packet = c.packet();
    if (rep.result < 0 && rep.error.isEmpty()) rep.error = QStringLiteral("%1[%2]执行失败").arg(kind, key);
    after = c.takeAfterTransaction();
    return rep;
  }, &r);
  if (!rep.ok()) return rep;
  for (auto& work : after) {
    try {
      work(rep);
    } catch (const Error& e) {
      rep.result = -1;
      rep.error = e.message();
    }
    if (!rep.ok()) break;
  }
  return rep;
}

Reply GetProfileList(Session& s) {
  DataSet ds;
  ds.addFieldDef(QStringLiteral("profileName"), FieldType::String, names::kMaxProfileName);
  ds.addFieldDef(QStringLiteral("profileText"), FieldType::String, names::kMaxProfileText);
  ds.addFieldDef(QStringLiteral("createDate"), FieldType::String, 20);
  ds.createDataSet();
  for (const ProfileInfo& p : s.core().profiles()) ds.appendRecord({p.name, p.text, p.created});
  Reply rep;
  rep.packet = ds.toPacket();
  rep.result = ds.recordCount();
  return rep;
}

// The server's password of CreateProfile and DeleteProfile; wrong ones are
// counted with the failed logins of the client's address.
bool ServerPasswordAllowed(Session& s, const ParamList& p, QString* error) {
  const QString key = QStringLiteral("server@") + s.peerAddress;
  LoginThrottle& throttle = s.core().loginThrottle();
  if (const auto wait = throttle.closedFor({}, key); wait.count() > 0) {
    *error = LoginThrottle::TooManyText(wait);
    return false;
  }
  if (auth::ServerPasswordOk(s.core().settings(), p.value(QStringLiteral("ServerPassword")), error)) return true;
  throttle.failed({}, key);
  return false;
}

Reply CreateProfile(Session& s, const Request& r) {
  ParamList p(r.params);
  QString name = FirstOf(p, {"profileName", "ProfileDbName", "dbName", "name"});
  if (name.isEmpty()) name = r.name.trimmed();
  const QString text = FirstOf(p, {"profileText", "ProfileText", "text"});
  const QString demo = FirstOf(p, {"demo", "isDemo", "demoData"});
  QString e;
  if (!ServerPasswordAllowed(s, p, &e)) return Fail(e);
  if (!s.core().createProfile(name, text, demo == QLatin1String("1") || demo.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0, &e))
    return Fail(e);
  ProfileInfo info;
  s.core().findProfile(name, &info);
  ParamList out;
  out.setValue(QStringLiteral("ProfileName"), info.name);
  out.setValue(QStringLiteral("ProfileText"), info.text);
  Reply rep;
  rep.text = out.text();
  return rep;
}

// Reads the stored hash of an operator from an account-set file without
// opening it for the session.
bool ReadOperator(const QString& path, const QString& id, QString* hash, QString* expiry) {
  sqlite3* db = OpenDatabase(path, false, nullptr);
  if (!db) return false;
  bool found = false;
  try {
    Statement st(db, QStringLiteral("SELECT password, yxqdate FROM sysuser WHERE id = ?1"));
    st.bind(1, Value(int64_t(id.toLongLong())));
    if (st.step()) {
      found = true;
      if (hash) *hash = st.text(0);
      if (expiry) *expiry = st.text(1);
    }
  } catch (const Error&) {
  }
  sqlite3_close(db);
  return found;
}

// The account set a request names (its name, else the parameters'); false
// with the refusal in `missing` when there is none of that name.
bool RequestedProfile(Session& s, const Request& r, const ParamList& p, ProfileInfo& info, Reply& missing) {
  QString name = r.name.trimmed();
  if (name.isEmpty()) name = FirstOf(p, {"profileName", "ProfileDbName"});
  if (s.core().findProfile(name, &info)) return true;
  missing = Fail(QStringLiteral("账套[%1]不存在").arg(name));
  return false;
}

Reply DeleteProfile(Session& s, const Request& r) {
  ParamList p(r.params);
  ProfileInfo info;
  if (Reply missing; !RequestedProfile(s, r, p, info, missing)) return missing;
  // removing a set takes the server's password and its administrator's
  QString e;
  if (!ServerPasswordAllowed(s, p, &e)) return Fail(e);
  QString hash;
  if (!ReadOperator(s.core().profilePath(info), QStringLiteral("1"), &hash, nullptr) ||
      !auth::VerifyPassword(hash, p.value(QStringLiteral("Password"))))
    return Fail(QStringLiteral("系统管理员密码不正确，不能删除账套[%1]").arg(info.text));
  if (s.hasProfile() && s.profile().name == info.name) s.close();
  if (!s.core().deleteProfile(info.name, &s, &e)) return Fail(e);
  return {};
}

QString OperatorName(sqlite3* db, const QString& id) {
  if (TableExists(db, QStringLiteral("baseZY"))) {
    try {
      Statement st(db, QStringLiteral("SELECT name FROM baseZY WHERE id = ?1"));
      st.bind(1, Value(int64_t(id.toLongLong())));
      if (st.step() && !st.text(0).trimmed().isEmpty()) return st.text(0).trimmed();
    } catch (const Error&) {
    }
  }
  return id == QLatin1String("1") ? QStringLiteral("系统管理员") : QStringLiteral("操作员%1").arg(id);
}

// The operator whose name is given (the login window may send only the
// name); "" when none or several carry it.
QString OperatorIdByName(sqlite3* db, const QString& name) {
  if (name.isEmpty()) return {};
  QStringList ids;
  Statement st(db, QStringLiteral("SELECT id FROM sysuser ORDER BY id"));
  while (st.step()) {
    const QString id = QString::number(st.integer(0));
    if (OperatorName(db, id) == name) ids << id;
  }
  return ids.size() == 1 ? ids.front() : name;
}

Reply GetProfileUserInfo(Session& s, const Request& r) {
  ProfileInfo info;
  if (!s.core().findProfile(r.name, &info)) return Fail(QStringLiteral("账套[%1]不存在").arg(r.name.trimmed()));
  QString e;
  sqlite3* db = OpenDatabase(s.core().profilePath(info), false, &e);
  if (!db) return Fail(e);
  Reply rep;
  try {
    DataSet ds;
    ds.addFieldDef(QStringLiteral("UserId"), FieldType::String, 20);
    ds.addFieldDef(QStringLiteral("UserName"), FieldType::String, 50);
    ds.addFieldDef(QStringLiteral("yxqdate"), FieldType::String, 10);
    ds.createDataSet();
    Statement st(db, QStringLiteral("SELECT id, yxqdate FROM sysuser ORDER BY id"));
    while (st.step()) {
      const QString id = QString::number(st.integer(0));
      ds.appendRecord({id, OperatorName(db, id), st.text(1)});
    }
    rep.packet = ds.toPacket();
    rep.result = ds.recordCount();
  } catch (const Error& x) {
    rep = Fail(x.message());
  }
  sqlite3_close(db);
  return rep;
}

Reply InitDataBase(Session& s, const Request& r) {
  ParamList p(r.params);
  ProfileInfo info;
  if (Reply missing; !RequestedProfile(s, r, p, info, missing)) return missing;
  QString e;
  if (!s.open(info, &e)) return Fail(e);
  ParamList out;
  out.setValue(QStringLiteral("ProfileName"), info.name);
  out.setValue(QStringLiteral("ProfileText"), info.text);
  out.setValue(QStringLiteral("DbVersion"), qint64(schema::CurrentVersion()));
  Reply rep;
  rep.text = out.text();
  return rep;
}

// What a login needs of the account set, read on the set's connection for
// logins (the password is checked after it is given back).
struct LoginRow {
  bool found = false;
  QString hash, expiry, name;
  int validDays = 0;
};

Reply Login(Session& s, const Request& r) {
  s.setOperator({}, {});
  if (!s.hasProfile()) return Fail(QStringLiteral("请先选择要登录的账套"));
  ParamList p(r.params);
  QString id = FirstOf(p, {"UserId", "czy_id", "userid", "id"});
  const QString password = p.value(QStringLiteral("Password"));
  const QString byName = p.escaped(QStringLiteral("UserName")).trimmed();
  LoginRow row;
  bool numeric = false;
  qint64 n = 0;
  QString e;
  const bool read = s.withAuthConnection(
      [&](sqlite3* db) {
        Transaction tr(db, Transaction::Begin::Deferred);
        if (id.isEmpty()) id = OperatorIdByName(db, byName);
        n = id.toLongLong(&numeric);
        if (!numeric || n <= 0) return;
        Statement st(db, QStringLiteral("SELECT password, yxqdate FROM sysuser WHERE id = ?1"));
        st.bind(1, Value(int64_t(n)));
        if (!st.step()) return;
        row.found = true;
        row.hash = st.text(0);
        row.expiry = st.text(1).trimmed();
        row.name = OperatorName(db, QString::number(n));
        row.validDays = auth::PasswordValidDays(db);
      },
      &e);
  if (!read) return Fail(e);
  LoginThrottle& throttle = s.core().loginThrottle();
  const QString operatorKey = s.profile().name.toLower() + QLatin1Char('/') + (numeric ? QString::number(n) : id);
  const QString addressKey = s.peerAddress.isEmpty() ? QString() : QStringLiteral("@") + s.peerAddress;
  if (const auto wait = throttle.closedFor(operatorKey, addressKey); wait.count() > 0)
    return Fail(QStringLiteral("密码错误的次数太多，请在 %1 秒后再登录").arg((wait.count() + 999) / 1000));
  if (!row.found) {
    throttle.failed(operatorKey, addressKey);
    return Fail(QStringLiteral("操作员[%1]不存在，请检查操作员编号").arg(id));
  }
  if (!auth::VerifyPassword(row.hash, password)) {
    throttle.failed(operatorKey, addressKey);
    return Fail(QStringLiteral("操作员[%1]的密码不正确，请重新输入").arg(row.name));
  }
  throttle.succeeded(operatorKey, addressKey);
  // with password expiry in force an expired password lets the operator in
  // only to set a new one
  const bool mustChange = row.validDays > 0 && auth::PasswordExpired(row.expiry, QDate::currentDate());
  if (!mustChange && !row.expiry.isEmpty()) {
    const QDate until = QDate::fromString(row.expiry.left(10), QStringLiteral("yyyy-MM-dd"));
    if (until.isValid() && until < QDate::currentDate())
      return Fail(QStringLiteral("操作员[%1]的有效期已于%2截止，不能登录")
                      .arg(row.name, until.toString(QStringLiteral("yyyy-MM-dd"))));
  }
  const QString userId = QString::number(n);
  const QString name = row.name;
  s.setOperator(userId, name);
  s.passwordExpired = mustChange;
  ParamList out;
  out.setValue(QStringLiteral("UserId"), userId);
  out.setEscaped(QStringLiteral("UserName"), name);
  out.setValue(QStringLiteral("ProfileName"), s.profile().name);
  out.setEscaped(QStringLiteral("ProfileText"), s.profile().text);
  out.setValue(QStringLiteral("DbUserName"), userId);
  out.setValue(QStringLiteral("LoginDate"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
  out.setValue(QStringLiteral("PasswordEmpty"), password.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"));
  out.setValue(QStringLiteral("PasswordExpired"), mustChange ? QStringLiteral("1") : QStringLiteral("0"));
  Reply rep;
  rep.text = out.text();
  return rep;
}

Reply GetServerConf(Session& s) {
  ParamList out;
  out.setValue(QStringLiteral("ServerName"), QStringLiteral("tovrin-appserver"));
  out.setValue(QStringLiteral("ServerVersion"), QStringLiteral("11.0.150818"));
  out.setValue(QStringLiteral("SchemaVersion"), qint64(schema::CurrentVersion()));
  out.setValue(QStringLiteral("ServerDateTime"),
               QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
  out.setValue(QStringLiteral("ProfileCount"), qint64(s.core().profiles().size()));
  out.setValue(QStringLiteral("DemoData"), HasDemoDataBuilder() ? QStringLiteral("1") : QStringLiteral("0"));
  Reply rep;
  rep.text = out.text();
  return rep;
}


Reply Dispatch(Session& s, const Request& r) {
  const QString& m = r.method;
  auto is = [&](const char* name) { return m.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };

  // methods of the login window: no operator needed
  if (is("ConnectionVar")) {
    Reply rep;
    rep.text = r.params;
    return rep;
  }
  if (is("GetServerConf")) return GetServerConf(s);
  if (is("GetProfileList")) return GetProfileList(s);
  if (is("CreateProfile")) return CreateProfile(s, r);
  if (is("DeleteProfile")) return DeleteProfile(s, r);
  if (is("GetProfileUserInfo")) return GetProfileUserInfo(s, r);
  if (is("InitDataBase")) return InitDataBase(s, r);
  if (is("Login")) return Login(s, r);

  static const char* const kSession[] = {"ExecQuery",     "ExecUpdate",    "ExecProc",          "ExecProcQuery",
                                         "ExecService",   "ExecCommand",   "BackupProfile",     "RestoreProfile",
                                         "GetProfileBackups", "ExecUpgradeFile"};
  bool known = false;
  for (const char* k : kSession) known = known || is(k);
  if (!known) return Fail(QStringLiteral("应用服务器不支持方法[%1]").arg(m));

  if (!s.hasProfile() || !s.loggedIn()) return Fail(QStringLiteral("请先登录账套"));
  ParamList p(r.params);
  if (p.contains(QStringLiteral("czy_id"))) {
    const QString czy = p.value(QStringLiteral("czy_id")).trimmed();
    if (czy != s.operatorId())
      return Fail(QStringLiteral("请求中的操作员[%1]不是当前登录的操作员，服务器拒绝执行").arg(czy));
  }

  if (s.passwordExpired && (is("ExecUpdate") || is("ExecService") || is("BackupProfile") || is("RestoreProfile") ||
                            (is("ExecCommand") && r.name.trimmed() != QLatin1String("SetPassword"))))
    return Fail(QStringLiteral("密码已过期，必须修改密码后才能继续登录"));

  if (is("ExecQuery")) return ExecQuery(s, r);
  if (is("ExecUpdate")) return ExecUpdate(s, r);
  if (is("ExecProc")) return ExecRegistered(s, r, r.name.trimmed(), QStringLiteral("存储过程"), Kind::Read);
  if (is("ExecProcQuery")) return ExecRegistered(s, r, r.name.trimmed(), QStringLiteral("存储过程"), Kind::Read);
  if (is("ExecService"))
    return ExecRegistered(s, r, r.name.trimmed() + QLatin1Char('.') + r.sub.trimmed(), QStringLiteral("服务"), Kind::Write);
  if (is("ExecCommand"))
    return ExecRegistered(s, r, QStringLiteral("Command.") + r.name.trimmed(), QStringLiteral("命令"), Kind::Write);
  // backups copy the file outside a transaction, with the writers held back
  Session::Lease lease(s, Session::Access::Write);
  if (is("BackupProfile")) return backup::BackupProfile(s, r);
  if (is("GetProfileBackups")) return backup::GetProfileBackups(s, r);
  if (is("RestoreProfile")) return backup::RestoreProfile(s, r);
  // ExecUpgradeFile: the stand-in has no program files to hand out
  return Fail(QStringLiteral("本应用服务器不提供在线升级"));
}

}  // namespace

Reply Handle(Session& session, const Request& request) {
  BudgetHold hold(&session.core().budget());  // what the request builds, given back at its end
  try {
    return Dispatch(session, request);
  } catch (const Error& e) {
    return Fail(e.message());
  } catch (const std::bad_alloc&) {
    return Fail(QStringLiteral("应用服务器内存不足"));
  } catch (const std::exception& e) {
    return Fail(QStringLiteral("应用服务器内部错误: %1").arg(QString::fromUtf8(e.what())));
  } catch (...) {
    return Fail(QStringLiteral("应用服务器内部错误"));
  }
}

Reply ClientQueryIn(sqlite3* db, Session& session, const QString& sql) { return QueryIn(db, session, TranslateOrThrow(sql)); }

Reply ClientUpdateIn(sqlite3* db, Session& session, const QString& sql) { return UpdateIn(db, session, TranslateOrThrow(sql)); }

}  // namespace tovrin::server
