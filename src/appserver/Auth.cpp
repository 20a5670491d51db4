#include "appserver/Auth.h"

#include <sodium.h>

#include <semaphore>

#include "appserver/SqlUtil.h"
#include "common/Error.h"

namespace tovrin::server::auth {

namespace {
void InitSodium() {
  static const bool ok = sodium_init() >= 0;
  if (!ok) throw Error(QStringLiteral("服务器加密组件初始化失败"));
}
// Each hash takes its memory limit (64 MiB at the interactive level): a
// burst of logins waits here instead of exhausting the server's memory.
std::counting_semaphore<64>& HashSlots() {
  static std::counting_semaphore<64> hashSlots(4);
  return hashSlots;
}

struct SlotGuard {
  SlotGuard() { HashSlots().acquire(); }
  ~SlotGuard() { HashSlots().release(); }
};
}  // namespace

QString HashPassword(const QString& password, const ServerSettings& settings) {
  InitSodium();
  QByteArray pw = password.toUtf8();
  char out[crypto_pwhash_STRBYTES];
  unsigned long long ops = settings.pwhashOpsLimit ? settings.pwhashOpsLimit : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  size_t mem = settings.pwhashMemLimit ? settings.pwhashMemLimit : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  if (ops < crypto_pwhash_OPSLIMIT_MIN) ops = crypto_pwhash_OPSLIMIT_MIN;
  if (mem < crypto_pwhash_MEMLIMIT_MIN) mem = crypto_pwhash_MEMLIMIT_MIN;
  SlotGuard slot;
  const int rc = crypto_pwhash_str(out, pw.constData(), size_t(pw.size()), ops, mem);
  sodium_memzero(pw.data(), size_t(pw.size()));
  if (rc != 0) throw Error(QStringLiteral("生成密码摘要失败"));
  return QString::fromLatin1(out);
}

bool VerifyPassword(const QString& hash, const QString& password) {
  InitSodium();
  QByteArray h = hash.toLatin1();
  if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES) return false;
  QByteArray pw = password.toUtf8();
  SlotGuard slot;
  const bool ok = crypto_pwhash_str_verify(h.constData(), pw.constData(), size_t(pw.size())) == 0;
  sodium_memzero(pw.data(), size_t(pw.size()));
  return ok;
}

bool SameSecret(const QString& a, const QString& b) {
  InitSodium();
  const QByteArray x = a.toUtf8(), y = b.toUtf8();
  if (x.size() != y.size()) return false;
  return sodium_memcmp(x.constData(), y.constData(), size_t(x.size())) == 0;
}

bool ServerPasswordOk(const ServerSettings& settings, const QString& given, QString* error) {
  if (!settings.profilesNeedServerPassword) return true;
  if (settings.serverPassword.isEmpty()) {
    *error = QStringLiteral("应用服务器没有设置服务器密码，不能通过网络新建或删除账套");
    return false;
  }
  if (!SameSecret(settings.serverPassword, given)) {
    *error = QStringLiteral("服务器密码不正确，不能新建或删除账套");
    return false;
  }
  return true;
}

int PasswordValidDays(sqlite3* db) {
  if (!TableExists(db, QStringLiteral("sysData"))) return 0;
  Statement st(db, QStringLiteral("SELECT sysValue FROM sysData WHERE name = ?1"));
  st.bind(1, QStringLiteral("密码有效期天数"));
  if (!st.step()) return 0;
  bool ok = false;
  const int days = st.text(0).trimmed().toInt(&ok);
  return ok && days > 0 ? days : 0;
}

bool PasswordExpired(const QString& expiry, const QDate& today) {
  const QDate until = QDate::fromString(expiry.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
  return until.isValid() && until < today;
}

}  // namespace tovrin::server::auth
