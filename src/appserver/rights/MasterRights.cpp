// The master-data rights page's server side:
//
//   P_JXC_Get_Base  QueryType SPSQ/DWSQ/CKSQ/YHZHSQ/ZYSQ/BMSQ, the kind's
//                   right string (";czy_id=..;par_id=N"), filter ";zy_id=N":
//                   the records directly under class N (bank accounts: all
//                   of them) with isbj 1 when granted to operator zy_id.
//   p_base_Up_Purview  QueryType (as above), zy_id (the operator), isbj (1
//                   grant, 0 bar), ids ("5,9": each record with its whole
//                   subtree). Rows are added or changed (insert or update);
//                   then every class of the operator counts as granted
//                   exactly when a non-deleted leaf below it is (not for
//                   bank accounts, a flat list).
// Both need the right of the page (500403); nobody changes his own rights
// or the administrator's.
#include "appserver/rights/MasterRights.h"

#include <sqlite3.h>

#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"

namespace tovrin::server::rights {

using procs::ToInt;
using procs::V;

namespace {

struct Kind {
  const char* queryType;
  const char* rightsTable;
  const char* masterTable;
  const char* rightKey;  // the right string's key
  const char* idAlias;
  bool flat;             // bank accounts: one list, no classes
};

const Kind kKinds[] = {
    {"SPSQ", "baseGoodsPurview", "basegoods", "GoodsStr", "sp_id", false},
    {"DWSQ", "baseWLDWPurview", "baseWLDW", "wldwStr", "dw_id", false},
    {"CKSQ", "baseCKPurview", "baseCK", "ckStr", "ck_id", false},
    {"YHZHSQ", "baseYHZHPurview", "baseKM", "kmStr", "km_id", true},
    {"ZYSQ", "baseZYPurview", "baseZY", "zyStr", "zy_id", false},
    {"BMSQ", "baseBMPurview", "baseBM", "BMStr", "bm_id", false},
};

const Kind* KindOf(const ProcContext& c) {
  const QString q = c.param(QStringLiteral("QueryType")).trimmed();
  for (const Kind& k : kKinds)
    if (q.compare(QLatin1String(k.queryType), Qt::CaseInsensitive) == 0) return &k;
  return nullptr;
}

qint64 TargetOf(const ProcContext& c, const QString& text) {
  if (!bills::HasRight(c.db(), c.operatorId(), QStringLiteral("500403"))) throw Error(QStringLiteral("您没有执行该操作的权限!"));
  const qint64 op = ToInt(text);
  Statement st(c.db(), QStringLiteral("SELECT 1 FROM sysuser WHERE id = ?1"));
  st.bind(1, V(op));
  if (op <= 0 || !st.step()) throw Error(QStringLiteral("操作员[%1]不存在").arg(text));
  if (op == 1) throw Error(QStringLiteral("系统管理员的权限不能修改"));
  if (op == ToInt(c.operatorId())) throw Error(QStringLiteral("不能修改自己的权限"));
  return op;
}

// Bank accounts: the cash and bank accounts that are no classes.
QString Scope(const Kind& k) {
  return k.flat ? QStringLiteral("a.kmtype = 1 AND a.sonnum = 0 AND a.del = 0") : QStringLiteral("a.par_id = ?2 AND a.del = 0");
}

void UpPurview(ProcContext& c) {
  const Kind* k = KindOf(c);
  if (!k) throw Error(QStringLiteral("QueryType[%1]不正确").arg(c.param(QStringLiteral("QueryType"))));
  const qint64 op = TargetOf(c, c.param(QStringLiteral("zy_id")));
  const int on = ToInt(c.param(QStringLiteral("isbj"))) == 1 ? 1 : 0;
  const QString rights = QString::fromLatin1(k->rightsTable), master = QString::fromLatin1(k->masterTable);
  // the record and its subtree: rows changed, then the missing ones added
  Statement up(c.db(), QStringLiteral("UPDATE %1 SET isbj = ?3 WHERE czy_id = ?1 AND id IN (SELECT b.id FROM %2 AS b, %2 AS r "
                                      "WHERE r.id = ?2 AND (b.id = r.id OR (r.par_jl <> '' AND b.par_jl LIKE r.par_jl || '%')))")
                           .arg(rights, master));
  Statement ins(c.db(), QStringLiteral("INSERT INTO %1(id, czy_id, isbj) SELECT b.id, ?1, ?3 FROM %2 AS b, %2 AS r WHERE r.id = ?2 "
                                       "AND (b.id = r.id OR (r.par_jl <> '' AND b.par_jl LIKE r.par_jl || '%')) AND NOT EXISTS(SELECT 1 FROM %1 AS p WHERE p.id = b.id "
                                       "AND p.czy_id = ?1)")
                            .arg(rights, master));
  for (qint64 id : procs::IdList(c.param(QStringLiteral("ids")))) {
    for (Statement* st : {&up, &ins}) {
      st->reset();
      st->bind(1, V(op)).bind(2, V(id)).bind(3, V(on));
      st->step();
    }
  }
  if (k->flat) return;
  // the classes: granted while a non-deleted leaf below is
  Statement classes(c.db(), QStringLiteral("INSERT INTO %1(id, czy_id, isbj) SELECT b.id, ?1, 1 FROM %2 AS b WHERE b.sonnum > 0 "
                                           "AND NOT EXISTS(SELECT 1 FROM %1 AS p WHERE p.id = b.id AND p.czy_id = ?1)")
                                .arg(rights, master));
  classes.bind(1, V(op));
  classes.step();
  Statement recount(
      c.db(), QStringLiteral("UPDATE %1 SET isbj = CASE WHEN EXISTS(SELECT 1 FROM %2 AS h, %2 AS b WHERE b.id = %1.id AND "
                             "b.par_jl <> '' AND h.par_jl LIKE b.par_jl || '%' AND h.sonnum = 0 AND h.del = 0 AND NOT EXISTS(SELECT 1 FROM %1 AS m "
                             "WHERE m.id = h.id AND m.czy_id = ?1 AND m.isbj = 0)) THEN 1 ELSE 0 END WHERE czy_id = ?1 AND id IN "
                             "(SELECT id FROM %2 WHERE sonnum > 0)")
                  .arg(rights, master));
  recount.bind(1, V(op));
  recount.step();
}

}  // namespace

bool AnswerMasterRights(ProcContext& c) {
  const Kind* k = KindOf(c);
  if (!k) return false;
  const FilterString filter(c.param(QStringLiteral("filter")));
  const qint64 op = TargetOf(c, filter.value(QStringLiteral("zy_id")));
  const FilterString scope = procs::Sub(c, QString::fromLatin1(k->rightKey));
  const qint64 parent = ToInt(scope.value(QStringLiteral("par_id")));
  const QString name = k->flat ? QStringLiteral("a.code AS km_code, a.fullname AS km_name, ") : QStringLiteral("a.code, a.fullname, a.name, ");
  procs::Answer(c,
                QStringLiteral("SELECT a.id, a.id AS %1, a.par_id, a.par_jl, a.sonnum, %2CASE WHEN EXISTS(SELECT 1 FROM %3 AS p "
                               "WHERE p.id = a.id AND p.czy_id = ?1 AND p.isbj = 0) THEN 0 ELSE 1 END AS isbj FROM %4 AS a WHERE ")
                        .arg(QString::fromLatin1(k->idAlias), name, QString::fromLatin1(k->rightsTable),
                             QString::fromLatin1(k->masterTable)) +
                    Scope(*k) + QStringLiteral(" ORDER BY a.ordercode, a.code, a.id"),
                k->flat ? std::vector<Value>{V(op)} : std::vector<Value>{V(op), V(parent)});
  return true;
}

TOVRIN_REGISTER_PROC("p_base_Up_Purview", UpPurview);

}  // namespace tovrin::server::rights
