#include "appserver/Backup.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "appserver/Auth.h"
#include "appserver/PrivateFiles.h"
#include "appserver/ServerCore.h"
#include "appserver/ServerNames.h"
#include "appserver/SqlUtil.h"
#include "appserver/schema/Schema.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"
#include "common/ParamList.h"
#include "platform/data/DataSet.h"

namespace tovrin::server::backup {

namespace {

const char* const kBackupRight = "5006";  // 账套备份

Reply Fail(const QString& message) {
  Reply r;
  r.result = -1;
  r.error = message;
  return r;
}

QString Stamp(const char* format) { return QDateTime::currentDateTime().toString(QLatin1String(format)); }

// The server's own files in a backup folder (an upload being restored, the
// replaced data kept during a restore) start with a dot, which no backup
// name may: a client cannot name a backup like them, and they are never
// counted against the number of backups nor listed.
QString ServerFile(const QString& dir, const char* what) {
  return dir + QLatin1Char('.') + QLatin1String(what) + QLatin1Char('.') + Stamp("yyyyMMdd.hhmmss.zzz") +
         QStringLiteral(".db");
}

void RemoveDbFiles(const QString& path) {
  QFile::remove(path);
  QFile::remove(path + QStringLiteral("-wal"));
  QFile::remove(path + QStringLiteral("-shm"));
  QFile::remove(path + QStringLiteral("-journal"));
}

// Copies database `from` into `to` page by page with SQLite's online backup
// (a consistent snapshot while others keep working). `to` is created when
// missing; intoLive keeps the live file's WAL mode.
bool OnlineCopy(const QString& from, const QString& to, bool intoLive, QString* error) {
  sqlite3* src = nullptr;
  sqlite3* dst = nullptr;
  auto done = [&](bool ok, const QString& e) {
    if (!ok && error) *error = e;
    sqlite3_close(src);
    sqlite3_close(dst);
    return ok;
  };
  if (sqlite3_open_v2(QFile::encodeName(from).constData(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    return done(false, LastError(src));
  sqlite3_busy_timeout(src, 10000);
  if (intoLive) {
    QString e;
    dst = OpenDatabase(to, false, &e);
    if (!dst) return done(false, e);
  } else {
    MakePrivateFile(to);
    if (sqlite3_open_v2(QFile::encodeName(to).constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
      return done(false, LastError(dst));
  }
  sqlite3_busy_timeout(dst, 10000);
  sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
  if (!b) return done(false, LastError(dst));
  int rc;
  int waits = 0;  // a writer of another session holds the file: up to 30 s
  do {
    rc = sqlite3_backup_step(b, -1);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
      if (++waits > 600) break;
      sqlite3_sleep(50);
    }
  } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
  sqlite3_backup_finish(b);
  if (rc != SQLITE_DONE) return done(false, QString::fromUtf8(sqlite3_errstr(rc)));
  QString e;
  // a backup is one self-contained file; the live set stays in WAL mode
  if (!Exec(dst, intoLive ? QStringLiteral("PRAGMA journal_mode=WAL") : QStringLiteral("PRAGMA journal_mode=DELETE"), &e))
    return done(false, e);
  return done(true, {});
}

// Checks that a file is an undamaged account set; the error names the fault.
bool CheckBackupFile(const QString& path, QString* error) {
  sqlite3* db = nullptr;
  bool ok = false;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    try {
      Statement st(db, QStringLiteral("PRAGMA integrity_check"));
      QString result = st.step() ? st.text(0) : QString();
      if (result != QLatin1String("ok")) {
        *error = QStringLiteral("备份文件已损坏（%1），不能恢复").arg(result.left(200));
      } else if (!TableExists(db, QStringLiteral("sysuser"))) {
        *error = QStringLiteral("该文件不是本系统的账套备份，不能恢复");
      } else {
        ok = true;
      }
    } catch (const Error&) {
      *error = QStringLiteral("该文件不是有效的账套备份，不能恢复");
    }
  } else {
    *error = QStringLiteral("无法打开备份文件，不能恢复");
  }
  sqlite3_close(db);
  return ok;
}

// The account set a backup request names: only the session's own.
bool SessionProfile(Session& s, const Request& r, ProfileInfo* p, Reply* failure) {
  const QString name = r.name.trimmed();
  if (!name.isEmpty() && name.compare(s.profile().name, Qt::CaseInsensitive) != 0) {
    *failure = Fail(QStringLiteral("只能备份或恢复当前登录的账套"));
    return false;
  }
  *p = s.profile();
  return true;
}

// Handing the whole set out (every operator's data, the password hashes)
// and replacing it take the administrator: logged in as operator 1 and the
// administrator's password given with the request ("Password"), checked
// against the stored hash.
bool Administrator(Session& s, const ParamList& params, Reply* failure) {
  if (s.operatorId() != QLatin1String("1")) {
    *failure = Fail(QStringLiteral("只有系统管理员可以下载或恢复账套备份"));
    return false;
  }
  QString hash;
  try {
    Statement st(s.db(), QStringLiteral("SELECT password FROM sysuser WHERE id = 1"));
    if (st.step()) hash = st.text(0);
  } catch (const Error&) {
  }
  if (!auth::VerifyPassword(hash, params.value(QStringLiteral("Password")))) {
    *failure = Fail(QStringLiteral("系统管理员密码不正确，不能下载或恢复账套备份"));
    return false;
  }
  return true;
}

// Makes room for one more backup of the set: the oldest beyond the
// server's number are removed (with their rows in the set's list).
void DropOldestBackups(Session& s, const QString& dir, int keep) {
  if (keep <= 0) return;
  QFileInfoList files;
  for (const QFileInfo& f : QDir(dir).entryInfoList({QStringLiteral("*.db")}, QDir::Files, QDir::Time | QDir::Reversed))
    if (names::IsValidBackupName(f.fileName())) files << f;
  const bool listed = TableExists(s.db(), QStringLiteral("qelbDbLog"));
  // oldest first; the new one makes `keep`
  for (qsizetype i = 0; files.size() - i >= keep; ++i) {
    RemoveDbFiles(files[i].absoluteFilePath());
    if (!listed) continue;
    try {
      Statement st(s.db(), QStringLiteral("DELETE FROM qelbDbLog WHERE profile = ?1 AND backFileName = ?2"));
      st.bind(1, s.profile().name).bind(2, files[i].fileName());
      st.step();
    } catch (const Error&) {
    }
  }
}

}  // namespace

Reply BackupProfile(Session& s, const Request& r) {
  ProfileInfo p;
  Reply failure;
  if (!SessionProfile(s, r, &p, &failure)) return failure;
  // a full copy of the set on the server's disk takes the backup right
  if (!bills::HasRight(s.db(), s.operatorId(), QString::fromLatin1(kBackupRight)))
    return Fail(QStringLiteral("您没有执行该操作的权限!"));
  ParamList params(r.params);
  const bool download = params.value(QStringLiteral("kind")).trimmed() == QLatin1String("1");
  if (download && !Administrator(s, params, &failure)) return failure;
  QString file = params.escaped(QStringLiteral("backFileName")).trimmed();
  if (file.isEmpty()) file = r.sub.trimmed();
  const bool generated = file.isEmpty();
  if (generated) file = names::MakeBackupName(p.name + QLatin1Char('.') + Stamp("yyyyMMdd.hhmm"));
  if (!names::IsValidBackupName(file))
    return Fail(QStringLiteral("备份文件名[%1]不合法：不能含有路径和特殊字符，并以 .db 结尾").arg(file));
  const QString dir = s.core().backupDir(p);
  if (!MakePrivateDir(s.core().dataDir() + QStringLiteral("backups")) || !MakePrivateDir(dir))
    return Fail(QStringLiteral("无法创建备份文件夹"));
  if (generated && QFileInfo::exists(dir + file))
    file = names::MakeBackupName(p.name + QLatin1Char('.') + Stamp("yyyyMMdd.hhmmss.zzz"));
  const QString path = dir + file;
  if (QFileInfo::exists(path)) return Fail(QStringLiteral("服务器上已经有备份文件[%1]，请重新命名").arg(file));
  DropOldestBackups(s, dir, s.core().settings().maxBackupsPerSet);

  QString e;
  if (!OnlineCopy(s.core().profilePath(p), path, false, &e)) {
    RemoveDbFiles(path);
    return Fail(QStringLiteral("备份账套失败: %1").arg(e));
  }
  const QString when = Stamp("yyyy-MM-dd hh:mm:ss");
  // the set's own list of its backups (kept when the table is there)
  if (TableExists(s.db(), QStringLiteral("qelbDbLog"))) {
    try {
      Statement st(s.db(), QStringLiteral("INSERT INTO qelbDbLog(profile, backFileName, backDateTime) VALUES(?1, ?2, ?3)"));
      st.bind(1, p.name).bind(2, file).bind(3, when);
      st.step();
    } catch (const Error&) {
    }
  }
  Reply rep;
  ParamList out;
  out.setEscaped(QStringLiteral("backFileName"), file);
  out.setValue(QStringLiteral("backDateTime"), when);
  out.setValue(QStringLiteral("Message"), QStringLiteral("数据备份到服务器成功完成"));
  rep.text = out.text();
  if (download) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return Fail(QStringLiteral("无法读取备份文件"));
    rep.packet = f.readAll();
  }
  return rep;
}

Reply GetProfileBackups(Session& s, const Request& r) {
  ProfileInfo p;
  Reply failure;
  if (!SessionProfile(s, r, &p, &failure)) return failure;
  const QString dir = s.core().backupDir(p);
  DataSet ds;
  ds.addFieldDef(QStringLiteral("profileText"), FieldType::String, 50);
  ds.addFieldDef(QStringLiteral("profileName"), FieldType::String, 50);
  ds.addFieldDef(QStringLiteral("backDateTime"), FieldType::String, 20);
  ds.addFieldDef(QStringLiteral("backFileName"), FieldType::String, 200);
  ds.createDataSet();
  bool listed = false;
  if (TableExists(s.db(), QStringLiteral("qelbDbLog"))) {
    try {
      Statement st(s.db(), QStringLiteral("SELECT backFileName, backDateTime FROM qelbDbLog WHERE profile = ?1 "
                                          "ORDER BY backDateTime DESC"));
      st.bind(1, p.name);
      while (st.step()) {
        const QString f = st.text(0);
        if (names::IsValidBackupName(f) && QFileInfo::exists(dir + f)) ds.appendRecord({p.text, p.name, st.text(1), f});
      }
      listed = true;
    } catch (const Error&) {
    }
  }
  if (!listed) {
    const QFileInfoList files =
        QDir(dir).entryInfoList({QStringLiteral("*.db")}, QDir::Files, QDir::Time);
    for (const QFileInfo& f : files)
      if (names::IsValidBackupName(f.fileName()))
        ds.appendRecord({p.text, p.name, f.lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), f.fileName()});
  }
  Reply rep;
  rep.packet = ds.toPacket();
  rep.result = 0;
  return rep;
}

Reply RestoreProfile(Session& s, const Request& r) {
  ProfileInfo p;
  Reply failure;
  if (!SessionProfile(s, r, &p, &failure)) return failure;
  ParamList params(r.params);
  if (!Administrator(s, params, &failure)) return failure;
  const bool fromClient = params.value(QStringLiteral("kind")).trimmed() == QLatin1String("1");
  const QString dir = s.core().backupDir(p);
  if (!MakePrivateDir(s.core().dataDir() + QStringLiteral("backups")) || !MakePrivateDir(dir))
    return Fail(QStringLiteral("无法创建备份文件夹"));
  QString source;
  QString uploaded;
  if (fromClient) {
    if (r.data.empty() || r.data.front().toBytes().isEmpty()) return Fail(QStringLiteral("没有收到要恢复的账套文件"));
    uploaded = ServerFile(dir, "upload");
    MakePrivateFile(uploaded);
    QFile f(uploaded);
    if (!f.open(QIODevice::WriteOnly) || f.write(r.data.front().toBytes()) < 0) {
      f.close();
      QFile::remove(uploaded);
      return Fail(QStringLiteral("无法保存要恢复的账套文件"));
    }
    f.close();
    source = uploaded;
  } else {
    QString file = r.sub.trimmed();
    if (file.isEmpty()) file = params.escaped(QStringLiteral("backFileName")).trimmed();
    if (file.isEmpty()) return Fail(QStringLiteral("请先选择你要恢复的服务器备份"));
    if (!names::IsValidBackupName(file) || !QFileInfo::exists(dir + file))
      return Fail(QStringLiteral("服务器上没有备份文件[%1]").arg(file));
    source = dir + file;
  }
  auto dropUpload = [&] {
    if (!uploaded.isEmpty()) RemoveDbFiles(uploaded);
  };

  QString e;
  if (!CheckBackupFile(source, &e)) {
    dropUpload();
    return Fail(e);
  }

  std::lock_guard<std::recursive_mutex> lock(s.core().catalogMutex());
  // a restore under the feet of other sessions would lose what they save
  // meanwhile and what they were told was saved
  if (const int others = s.core().openCount(p.name) - 1; others > 0) {
    dropUpload();
    return Fail(QStringLiteral("账套[%1]还有 %2 个其他连接在使用，请让其他操作员退出后再恢复").arg(p.text).arg(others));
  }
  const QString live = s.core().profilePath(p);
  // the replaced data stays in a file of its own until the restore succeeded
  const QString safety = ServerFile(dir, "restore-safety");
  if (!OnlineCopy(live, safety, false, &e)) {
    RemoveDbFiles(safety);
    dropUpload();
    return Fail(QStringLiteral("恢复前保存当前账套失败，账套未改变: %1").arg(e));
  }
  if (!OnlineCopy(source, live, true, &e)) {
    QString e2;
    if (!OnlineCopy(safety, live, true, &e2)) {
      dropUpload();
      // the replaced data becomes a backup of the set, to be restored by its name
      QString kept = names::MakeBackupName(p.name + QStringLiteral(".restore-safety.") + Stamp("yyyyMMdd.hhmmss.zzz"));
      if (!QFile::rename(safety, dir + kept)) kept = QFileInfo(safety).fileName();
      return Fail(QStringLiteral("恢复账套失败（%1），原账套数据保存在服务器备份文件[%2]中").arg(e, kept));
    }
    RemoveDbFiles(safety);
    dropUpload();
    return Fail(QStringLiteral("恢复账套失败，账套未改变: %1").arg(e));
  }
  // an older backup comes up to the current schema; the list of backups
  // made after it is carried over
  if (!schema::Migrate(s.db(), &e)) {
    QString e2;
    if (OnlineCopy(safety, live, true, &e2)) RemoveDbFiles(safety);
    dropUpload();
    return Fail(QStringLiteral("恢复的账套无法升级到当前结构，账套未改变: %1").arg(e));
  }
  if (TableExists(s.db(), QStringLiteral("qelbDbLog"))) {
    try {
      Statement at(s.db(), QStringLiteral("ATTACH DATABASE ?1 AS prev"));
      at.bind(1, safety);
      at.step();
      QString ignored;
      Exec(s.db(),
           QStringLiteral("INSERT INTO main.qelbDbLog(profile, backFileName, backDateTime) "
                          "SELECT t.profile, t.backFileName, t.backDateTime FROM prev.qelbDbLog AS t "
                          "WHERE NOT EXISTS (SELECT 1 FROM main.qelbDbLog AS m WHERE m.profile = t.profile "
                          "AND m.backFileName = t.backFileName)"),
           &ignored);
      Exec(s.db(), QStringLiteral("DETACH DATABASE prev"), &ignored);
    } catch (const Error&) {
    }
  }
  RemoveDbFiles(safety);
  dropUpload();
  Reply rep;
  ParamList out;
  out.setValue(QStringLiteral("Message"), QStringLiteral("账套恢复成功"));
  rep.text = out.text();
  return rep;
}

}  // namespace tovrin::server::backup
