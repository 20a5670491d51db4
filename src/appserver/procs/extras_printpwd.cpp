// The print password of the document types (sysdjb.printPassword): kept as
// a salted Argon2id hash and checked here, so the password never travels to
// a client. It is hashed and compared as typed; the stored form is
// "typed:" followed by the hash string.
//
//   P_sys_CheckPrintPassword  djType (or billid: the type of that document),
//                             Password (escapeValue) -> result 1 right, 0 wrong; output
//                             PasswordOK 1/0. The password is not echoed.
//                             Wrong answers slow down as wrong logins do
//                             (per operator and per client address).
//   P_sys_SetPrintPassword    djType, Password (empty clears it); the
//                             administrator only.
//   p_sys_Get_PrintLimits, p_sys_Up_PrintLimits: the print-count dialog's
//                             rules with the passwords (below).
//
// Older account sets kept the value in clear, or hashed it lower-cased
// (then it matched regardless of case): both still open with the right
// answer (the hash with the lower-cased one) and are replaced then by the
// hash of the text as typed.
#include <sodium.h>

#include "appserver/Auth.h"
#include "appserver/ClientValues.h"
#include "appserver/ProcRegistry.h"
#include "appserver/ServerCore.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"

namespace tovrin::server::procs {
namespace {

const QLatin1String kTyped("typed:");
const QString kPrintLimitsRight = QStringLiteral("4009");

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
  LoginThrottle& throttle = c.session().core().loginThrottle();
  const QString operatorKey = QStringLiteral("print:") + c.session().profile().name.toLower() + QLatin1Char('/') + c.operatorId();
  const QString addressKey =
      c.session().peerAddress.isEmpty() ? QString() : QStringLiteral("print@") + c.session().peerAddress;
  if (const auto wait = throttle.closedFor(operatorKey, addressKey); wait.count() > 0)
    throw Error(LoginThrottle::TooManyText(wait));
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
  if (ok)
    throttle.succeeded(operatorKey, addressKey);
  else
    throttle.failed(operatorKey, addressKey);
  c.setOutput(QStringLiteral("PasswordOK"), ok ? 1 : 0);
  c.setResult(ok ? 1 : 0);
}

void SetPrintPassword(ProcContext& c) {
  c.setEchoInput(false);
  if (c.operatorId() != QLatin1String("1")) throw Error(QStringLiteral("您没有执行该操作的权限!"));
  StoreHash(c, TypeOf(c), unescapeValue(c.param(QStringLiteral("Password"))));
  c.setResult(1);
}

// p_sys_Get_PrintLimits  ids ("5,6,..."): the print rules of those types:
//                        id, fullname, printisCheck, printNumSum and
//                        hasPassword (1 when a password is kept; never the
//                        password). Needs the print-count right (4009).
// p_sys_Up_PrintLimits   n and per row i (1..n) id<i>, chk<i> (1/0), max<i>,
//                        pwd<i> (escapeValue; stored as given, empty clears
//                        it) or keep<i> 1 (the kept password stays).
//                        Every row is checked before anything is written.
void GetPrintLimits(ProcContext& c) {
  if (!bills::HasRight(c.db(), c.operatorId(), kPrintLimitsRight)) throw Error(QStringLiteral("您没有执行该操作的权限!"));
  Where w;
  w.in(QStringLiteral("id"), IdList(c.param(QStringLiteral("ids"))));
  Answer(c,
         QStringLiteral("SELECT id, ifnull(fullname, '') AS fullname, ifnull(printisCheck, 0) AS printisCheck, "
                        "ifnull(printNumSum, 0) AS printNumSum, CASE WHEN ifnull(printPassword, '') = '' THEN 0 ELSE 1 END "
                        "AS hasPassword FROM sysdjb") +
             w.sql() + QStringLiteral(" ORDER BY id"),
         w.binds());
}

void UpPrintLimits(ProcContext& c) {
  c.setEchoInput(false);
  if (!bills::HasRight(c.db(), c.operatorId(), kPrintLimitsRight)) throw Error(QStringLiteral("您没有执行该操作的权限!"));
  struct Row {
    int type;
    bool check;
    qint64 max;
    QString password;
    bool keep;
  };
  std::vector<Row> rows;
  const qint64 n = ToInt(c.param(QStringLiteral("n")));
  for (qint64 i = 1; i <= n; ++i) {
    const QString k = QString::number(i);
    Row r{int(ToInt(c.param(QStringLiteral("id") + k))), ToInt(c.param(QStringLiteral("chk") + k)) == 1,
          ClientWhole(c.param(QStringLiteral("max") + k), QStringLiteral("打印次数"), 0, 1000000),
          unescapeValue(c.param(QStringLiteral("pwd") + k)),
          ToInt(c.param(QStringLiteral("keep") + k)) == 1};
    QString stored;
    Statement st(c.db(), QStringLiteral("SELECT ifnull(printPassword, '') FROM sysdjb WHERE id = ?1"));
    st.bind(1, V(r.type));
    if (!st.step()) throw Error(QStringLiteral("单据类型[%1]不存在").arg(r.type));
    stored = st.text(0);
    if (r.check && r.max < 1) throw Error(QStringLiteral("第 %1 行设置了控制 打印次数必须大于 1 ").arg(i));
    if (r.check && r.password.isEmpty() && (!r.keep || stored.isEmpty()))
      throw Error(QStringLiteral("第 %1 行设置了控制 打印密码不能为空").arg(i));
    rows.push_back(r);
  }
  for (const Row& r : rows) {
    Statement up(c.db(), QStringLiteral("UPDATE sysdjb SET printisCheck = ?2, printNumSum = ?3 WHERE id = ?1"));
    up.bind(1, V(r.type)).bind(2, V(r.check ? 1 : 0)).bind(3, V(r.check ? r.max : 0));
    up.step();
    if (!r.keep || !r.password.isEmpty()) StoreHash(c, r.type, r.password);
  }
  c.setResult(int(rows.size()));
}

}  // namespace

TOVRIN_REGISTER_PROC("P_sys_CheckPrintPassword", CheckPrintPassword);
TOVRIN_REGISTER_PROC("P_sys_SetPrintPassword", SetPrintPassword);
TOVRIN_REGISTER_PROC("p_sys_Get_PrintLimits", GetPrintLimits);
TOVRIN_REGISTER_PROC("p_sys_Up_PrintLimits", UpPrintLimits);

}  // namespace tovrin::server::procs
