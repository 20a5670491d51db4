// The print password of the document types (sysdjb.printPassword): kept as
// a salted Argon2id hash and checked here, so the password never travels to
// a client. It is hashed and compared as typed; the stored form is
// "typed:" followed by the hash string.
//
//   P_sys_CheckPrintPassword  djType (or billid: the type of that document),
//                             Password (escapeValue) -> result 1 right, 0 wrong; output
//                             PasswordOK 1/0. The password is not echoed.
//   P_sys_SetPrintPassword    djType, Password (empty clears it); the
//                             administrator only.
//
// Older account sets kept the value in clear, or hashed it lower-cased
// (then it matched regardless of case): both still open with the right
// answer (the hash with the lower-cased one) and are replaced then by the
// hash of the text as typed.
#include <sodium.h>

#include "appserver/Auth.h"
#include "appserver/ProcRegistry.h"
#include "appserver/ServerCore.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "common/Error.h"

namespace tovrin::server::procs {
namespace {

const QLatin1String kTyped("typed:");

bool IsLegacyHash(const QString& stored) { return stored.startsWith(QLatin1String("$argon2")); }

int TypeOf(ProcContext& c) {
  qint64 type = ToInt(c.param(QStringLiteral("djType")));
  if (type <= 0) {
    const qint64 bill = ToInt(c.param(QStringLiteral("billid")));
    if (bill > 0) {
      Statement st(c.db(), QStringLiteral("SELECT djType FROM djindex WHERE id = ?1"));
      st.bind(1, V(bill));
      if (st.step()) type = st.integer(0);
    }
  }
  if (type <= 0) throw Error(QStringLiteral("单据类型不正确"));
  return int(type);
}

// Constant-time comparison of two texts (the legacy clear values).
bool SameText(const QString& a, const QString& b) {
  const QByteArray x = a.toUtf8(), y = b.toUtf8();
  if (x.size() != y.size()) return false;
  return sodium_memcmp(x.constData(), y.constData(), size_t(x.size())) == 0;
}

void StoreHash(ProcContext& c, int type, const QString& password) {
  const QString value =
      password.isEmpty() ? QString() : kTyped + auth::HashPassword(password, c.session().core().settings());
  Statement up(c.db(), QStringLiteral("UPDATE sysdjb SET printPassword = ?1 WHERE id = ?2"));
  up.bind(1, value).bind(2, V(type));
  up.step();
}

void CheckPrintPassword(ProcContext& c) {
  c.setEchoInput(false);
  if (c.operatorId().isEmpty()) throw Error(QStringLiteral("您没有执行该操作的权限!"));
  const int type = TypeOf(c);
  const QString given = unescapeValue(c.param(QStringLiteral("Password")));
  QString stored;
  {
    Statement st(c.db(), QStringLiteral("SELECT ifnull(printPassword, '') FROM sysdjb WHERE id = ?1"));
    st.bind(1, V(type));
    if (st.step()) stored = st.text(0);
  }
  bool ok = false;
  if (stored.startsWith(kTyped)) {
    ok = auth::VerifyPassword(stored.mid(kTyped.size()), given);
  } else {
    // the forms of older sets; an empty stored password matches only an
    // empty answer
    ok = IsLegacyHash(stored) ? auth::VerifyPassword(stored, given.toLower()) : SameText(stored, given);
    if (ok && !stored.isEmpty()) StoreHash(c, type, given);
  }
  c.setOutput(QStringLiteral("PasswordOK"), ok ? 1 : 0);
  c.setResult(ok ? 1 : 0);
}

void SetPrintPassword(ProcContext& c) {
  c.setEchoInput(false);
  if (c.operatorId() != QLatin1String("1")) throw Error(QStringLiteral("您没有执行该操作的权限!"));
  StoreHash(c, TypeOf(c), unescapeValue(c.param(QStringLiteral("Password"))));
  c.setResult(1);
}

}  // namespace

TOVRIN_REGISTER_PROC("P_sys_CheckPrintPassword", CheckPrintPassword);
TOVRIN_REGISTER_PROC("P_sys_SetPrintPassword", SetPrintPassword);

}  // namespace tovrin::server::procs
