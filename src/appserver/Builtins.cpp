// Commands the server itself provides (ExecCommand "<name>").
#include <sqlite3.h>

#include <QDate>

#include "appserver/Auth.h"
#include "appserver/ProcRegistry.h"
#include "appserver/ServerCore.h"
#include "appserver/SqlUtil.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"

namespace tovrin::server {

namespace {

// SetPassword: UserId (default: the session's operator), Password (the new
// one, at least auth::kMinPasswordLength characters, taken as typed),
// OldPassword (needed when operators change their own; the holder of the
// operators right sets those of operators without it). An operator's own
// new password starts a new validity when passwords expire. The
// administrator (operator 1) sets the passwords of others without it. Only
// the Argon2id hash is stored; nothing of it comes back.
void SetPassword(ProcContext& c) {
  c.setEchoInput(false);
  const QString me = c.operatorId();
  QString target = c.param(QStringLiteral("UserId")).trimmed();
  if (target.isEmpty()) target = me;
  bool numeric = false;
  const qint64 id = target.toLongLong(&numeric);
  QString stored;
  bool found = false;
  if (numeric) {
    Statement st(c.db(), QStringLiteral("SELECT password FROM sysuser WHERE id = ?1"));
    st.bind(1, Value(int64_t(id)));
    if ((found = st.step())) stored = st.text(0);
  }
  if (!found) return c.fail(QStringLiteral("操作员[%1]不存在").arg(target));
  if (QString::number(id) == me) {
    if (!auth::VerifyPassword(stored, c.param(QStringLiteral("OldPassword"))))
      return c.fail(QStringLiteral("原密码不正确，密码没有修改"));
  } else if (me != QLatin1String("1") &&
             (id == 1 || !bills::HasRight(c.db(), me, QStringLiteral("500402")) ||
              bills::HasRight(c.db(), QString::number(id), QStringLiteral("500402")))) {
    // the holder of the operators right sets the passwords of the operators
    // without it; the administrator's and theirs only the administrator
    return c.fail(QStringLiteral("只有系统管理员可以设置其他操作员的密码"));
  }
  const QString password = c.param(QStringLiteral("Password"));
  if (password.trimmed().isEmpty()) return c.fail(QStringLiteral("密码不能为空"));
  if (password.size() < auth::kMinPasswordLength)
    return c.fail(QStringLiteral("密码至少要有 %1 个字符").arg(auth::kMinPasswordLength));
  Statement up(c.db(), QStringLiteral("UPDATE sysuser SET password = ?1 WHERE id = ?2"));
  up.bind(1, auth::HashPassword(password, c.session().core().settings()))
      .bind(2, Value(int64_t(id)));
  up.step();
  const int validDays = auth::PasswordValidDays(c.db());
  if (QString::number(id) == me && validDays > 0) {
    Statement until(c.db(), QStringLiteral("UPDATE sysuser SET yxqdate = ?1 WHERE id = ?2"));
    until.bind(1, QDate::currentDate().addDays(validDays).toString(QStringLiteral("yyyy-MM-dd")))
        .bind(2, Value(int64_t(id)));
    until.step();
    c.session().passwordExpired = false;
  }
  c.setOutput(QStringLiteral("UserId"), QString::number(id));
}

}  // namespace

TOVRIN_REGISTER_PROC("Command.SetPassword", SetPassword);

}  // namespace tovrin::server
