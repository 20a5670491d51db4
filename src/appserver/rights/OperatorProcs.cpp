// Operators and their menu rights, kept by the operators dialog:
//
//   p_sys_Get_User       par_id: the operators (id, code, fullname), by id.
//   p_sys_Up_User        id > 0: the employee id becomes an operator (no
//                        password yet: he logs in once one is set; his
//                        password validity starts today when passwords
//                        expire); id < 0: operator -id is deleted with his
//                        rights.
//   p_sys_up_purview     id > 0, userid, isbj: one right (sysMenu id) granted
//                        or cleared; id < 0: every right of type -id (-1:
//                        all); itype = 1: the rights of operator id copied
//                        onto userid.
//   p_sys_Up_UserValidity id: the password validity of that one operator
//                        restarts today (the stored "密码有效期天数"; 0
//                        clears the date); id 0: of every operator (the
//                        holder of the right other than the administrator
//                        leaves his own and the administrator's as they are).
//
// All of them need the operators right (500402). Nobody changes his own
// rights or those of the administrator, and only the administrator gives
// the operators right itself (or copies it, or deletes its holder).
#include <sqlite3.h>

#include <QDate>

#include "appserver/Auth.h"
#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/rights/RightCatalogue.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"

namespace tovrin::server::rights {

using procs::ToInt;
using procs::V;

namespace {

const QString kNoRight = QStringLiteral("您没有执行该操作的权限!");

bool IsAdmin(const ProcContext& c) { return ToInt(c.operatorId()) == 1; }

void RequireOperatorsRight(const ProcContext& c) {
  if (!bills::HasRight(c.db(), c.operatorId(), kOperatorRights)) throw Error(kNoRight);
}

bool IsOperator(sqlite3* db, qint64 id) {
  Statement st(db, QStringLiteral("SELECT 1 FROM sysuser WHERE id = ?1"));
  st.bind(1, V(id));
  return st.step();
}

// The operator whose rights or settings a call changes: an operator, not
// the administrator, not the caller himself, and one holding the operators
// right only when the caller is the administrator.
qint64 TargetOperator(const ProcContext& c, const QString& key) {
  const qint64 target = ToInt(c.param(key));
  if (target <= 0 || !IsOperator(c.db(), target)) throw Error(QStringLiteral("操作员[%1]不存在").arg(c.param(key)));
  if (target == 1) throw Error(QStringLiteral("系统管理员的权限不能修改"));
  if (target == ToInt(c.operatorId())) throw Error(QStringLiteral("不能修改自己的权限"));
  if (!IsAdmin(c) && bills::HasRight(c.db(), QString::number(target), kOperatorRights))
    throw Error(QStringLiteral("只有系统管理员可以修改拥有操作员授权权限的操作员"));
  return target;
}

// Grants or clears one right of an operator (the row is added when missing).
void SetGrant(sqlite3* db, qint64 user, qint64 menuId, const QString& code, bool on) {
  Statement up(db, QStringLiteral("UPDATE syspurview SET isbj = ?3, ishide = 0, menuid = ?4 WHERE userid = ?1 AND code = ?2"));
  up.bind(1, V(user)).bind(2, code).bind(3, V(on ? 1 : 0)).bind(4, V(menuId));
  up.step();
  if (sqlite3_changes(db) > 0 || !on) return;
  Statement ins(db, QStringLiteral("INSERT INTO syspurview(userid, menuid, code, isbj, ishide, isbtn, leveal) "
                                   "SELECT ?1, id, code, 1, 0, isBtn, leveal FROM sysMenu WHERE id = ?2"));
  ins.bind(1, V(user)).bind(2, V(menuId));
  ins.step();
}

struct MenuRow {
  qint64 id;
  QString code;
};

std::vector<MenuRow> MenuRows(sqlite3* db, int type) {
  std::vector<MenuRow> out;
  Statement st(db, type == kAllRights ? QStringLiteral("SELECT id, code FROM sysMenu ORDER BY id")
                                      : QStringLiteral("SELECT id, code FROM sysMenu WHERE module = ?1 ORDER BY id"));
  if (type != kAllRights) st.bind(1, QString::number(type));
  while (st.step()) out.push_back({st.integer(0), st.text(1)});
  return out;
}

void GetUser(ProcContext& c) {
  if (!bills::HasRight(c.db(), c.operatorId(), kOperatorRights) &&
      !bills::HasRight(c.db(), c.operatorId(), QStringLiteral("500403")))
    throw Error(kNoRight);
  procs::Answer(c, QStringLiteral("SELECT u.id, ifnull(z.code, '') AS code, CASE WHEN u.id = 1 THEN ifnull(nullif(z.fullname, ''), "
                                  "'系统管理员') ELSE ifnull(z.fullname, '') END AS fullname FROM sysuser AS u LEFT JOIN baseZY AS z "
                                  "ON z.id = u.id ORDER BY u.id"));
}

void UpUser(ProcContext& c) {
  RequireOperatorsRight(c);
  const qint64 id = ToInt(c.required(QStringLiteral("id")));
  if (id == 0) throw Error(QStringLiteral("请选择职员"));
  if (id < 0) {
    const qint64 op = -id;
    if (op == 1) throw Error(QStringLiteral("系统管理员不能删除"));
    if (op == ToInt(c.operatorId())) throw Error(QStringLiteral("不能删除自己"));
    if (!IsOperator(c.db(), op)) throw Error(QStringLiteral("操作员[%1]不存在").arg(op));
    if (!IsAdmin(c) && bills::HasRight(c.db(), QString::number(op), kOperatorRights))
      throw Error(QStringLiteral("只有系统管理员可以删除拥有操作员授权权限的操作员"));
    for (const char* sql : {"DELETE FROM syspurview WHERE userid = ?1", "DELETE FROM sysuser WHERE id = ?1",
                            "DELETE FROM baseGoodsPurview WHERE czy_id = ?1", "DELETE FROM baseWLDWPurview WHERE czy_id = ?1",
                            "DELETE FROM baseCKPurview WHERE czy_id = ?1", "DELETE FROM baseBMPurview WHERE czy_id = ?1",
                            "DELETE FROM baseZYPurview WHERE czy_id = ?1", "DELETE FROM baseYHZHPurview WHERE czy_id = ?1"}) {
      Statement st(c.db(), QString::fromLatin1(sql));
      st.bind(1, V(op));
      st.step();
    }
    return;
  }
  {
    Statement st(c.db(), QStringLiteral("SELECT 1 FROM baseZY WHERE id = ?1 AND sonnum = 0 AND del = 0"));
    st.bind(1, V(id));
    if (!st.step()) throw Error(QStringLiteral("职员[%1]不存在").arg(id));
  }
  if (IsOperator(c.db(), id)) throw Error(QStringLiteral("该职员已经是操作员"));
  const int days = auth::PasswordValidDays(c.db());
  Statement ins(c.db(), QStringLiteral("INSERT INTO sysuser(id, password, yxqdate) VALUES(?1, '', ?2)"));
  ins.bind(1, V(id)).bind(2, days > 0 ? QDate::currentDate().addDays(days).toString(QStringLiteral("yyyy-MM-dd")) : QString());
  ins.step();
  c.setResult(int(id));
}

void UpPurview(ProcContext& c) {
  RequireOperatorsRight(c);
  const qint64 user = TargetOperator(c, QStringLiteral("userid"));
  const qint64 id = ToInt(c.required(QStringLiteral("id")));
  if (ToInt(c.param(QStringLiteral("itype"))) == 1) {
    // copy: the target's rights become the source's
    if (!IsOperator(c.db(), id) || id == 1) throw Error(QStringLiteral("操作员[%1]不存在").arg(id));
    if (!IsAdmin(c) && bills::HasRight(c.db(), QString::number(id), kOperatorRights))
      throw Error(QStringLiteral("只有系统管理员可以授予操作员授权的权限"));
    for (const MenuRow& r : MenuRows(c.db(), kAllRights))
      SetGrant(c.db(), user, r.id, r.code, bills::HasRight(c.db(), QString::number(id), r.code));
    return;
  }
  const bool on = ToInt(c.param(QStringLiteral("isbj"))) == 1;
  if (id < 0) {
    for (const MenuRow& r : MenuRows(c.db(), int(-id)))
      if (IsAdmin(c) || r.code != kOperatorRights) SetGrant(c.db(), user, r.id, r.code, on);
    return;
  }
  Statement st(c.db(), QStringLiteral("SELECT code FROM sysMenu WHERE id = ?1"));
  st.bind(1, V(id));
  if (!st.step()) throw Error(QStringLiteral("权限[%1]不存在").arg(id));
  const QString code = st.text(0);
  if (code == kOperatorRights && !IsAdmin(c)) throw Error(QStringLiteral("只有系统管理员可以授予操作员授权的权限"));
  SetGrant(c.db(), user, id, code, on);
}

void UpUserValidity(ProcContext& c) {
  RequireOperatorsRight(c);
  const qint64 user = ToInt(c.required(QStringLiteral("id")));
  const int days = auth::PasswordValidDays(c.db());
  const QString until = days > 0 ? QDate::currentDate().addDays(days).toString(QStringLiteral("yyyy-MM-dd")) : QString();
  if (user == 0) {
    Statement all(c.db(), IsAdmin(c) ? QStringLiteral("UPDATE sysuser SET yxqdate = ?1")
                                     : QStringLiteral("UPDATE sysuser SET yxqdate = ?1 WHERE id <> 1 AND id <> ?2"));
    all.bind(1, until);
    if (!IsAdmin(c)) all.bind(2, V(ToInt(c.operatorId())));
    all.step();
    return;
  }
  if (!IsOperator(c.db(), user)) throw Error(QStringLiteral("操作员[%1]不存在").arg(user));
  if (!IsAdmin(c) && (user == 1 || user == ToInt(c.operatorId()))) throw Error(kNoRight);
  Statement up(c.db(), QStringLiteral("UPDATE sysuser SET yxqdate = ?2 WHERE id = ?1"));
  up.bind(1, V(user)).bind(2, until);
  up.step();
}

}  // namespace

TOVRIN_REGISTER_PROC("p_sys_Get_User", GetUser);
TOVRIN_REGISTER_PROC("p_sys_Up_User", UpUser);
TOVRIN_REGISTER_PROC("p_sys_up_purview", UpPurview);
TOVRIN_REGISTER_PROC("p_sys_Up_UserValidity", UpUserValidity);

}  // namespace tovrin::server::rights
