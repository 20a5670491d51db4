// The lists of the base-data picker that have no procedure of their own
// elsewhere: warehouses (PX_Get_CK), employees and operators (PX_Get_ZY),
// departments (PX_Get_BM), areas (PX_Get_DQ) and the stored note texts
// (PX_Get_ZhaiYao). Each takes its right string (ckStr, zyStr, bmStr, dqStr,
// zhaiyaoStr) with the tree keys of TreeFilter (par_id, isList, id/issub,
// allfilter) and ";kongzhiquanxian=不控制", which lifts the operator's
// restriction of that kind (warehouses: only while system option 2062 or
// 2064 allows it). Rows carry the tree columns (id, par_id, par_jl,
// leveal, sonnum) so the picker can show the classes.
#include <vector>

#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "common/Error.h"

namespace tovrin::server::procs {

namespace {

const QString kNoRestriction = QStringLiteral("不控制");

// A list of one master-data tree: the tree filter of the right string, the
// operator's restriction unless it is lifted, then the query.
struct TreeList {
  QString rightKey;   // "ckStr", ...
  QString table;      // "baseCK", ...
  QString purview;    // "baseCKPurview"; empty: no restriction exists
  QString columns;    // extra select columns (alias a; joins in `joins`)
  QString joins;
  QString extraWhere;  // a fixed condition of the kind
  // system options (sysConf ids) of which one must be on before the client
  // may lift the restriction; none: the client's word is enough
  std::vector<int> liftOptions;
};

bool AnyOptionOn(sqlite3* db, const std::vector<int>& ids) {
  for (int id : ids) {
    Statement st(db, QStringLiteral("SELECT 1 FROM sysConf WHERE id = ?1 AND sysValue = 1"));
    st.bind(1, V(id));
    if (st.step()) return true;
  }
  return false;
}

void AnswerTreeList(ProcContext& c, const TreeList& t) {
  const FilterString f = Sub(c, t.rightKey);
  Where w;
  TreeFilter(w, f, QStringLiteral("a"), t.table, true);
  const bool lifted = f.value(QStringLiteral("kongzhiquanxian")).trimmed() == kNoRestriction &&
                      (t.liftOptions.empty() || AnyOptionOn(c.db(), t.liftOptions));
  if (!t.purview.isEmpty() && !lifted) {
    const QString allowed = AllowedBy(t.purview, QStringLiteral("a.id"), c.operatorId());
    if (!allowed.isEmpty()) w.add(allowed);
  }
  if (!t.extraWhere.isEmpty()) w.add(t.extraWhere);
  QString cols = QStringLiteral("a.id, a.code, a.fullname, a.name, a.pym, a.par_id, a.par_jl, a.leveal, a.sonnum, a.comment");
  if (!t.columns.isEmpty()) cols += QStringLiteral(", ") + t.columns;
  Answer(c,
         QStringLiteral("SELECT %1 FROM %2 AS a%3").arg(cols, t.table, t.joins) + w.sql() +
             QStringLiteral(" ORDER BY a.ordercode, a.code, a.id"),
         w.binds());
}

QString QueryTypeOf(const ProcContext& c) { return c.param(QStringLiteral("QueryType")).trimmed(); }

void RequireQueryType(const ProcContext& c, const QString& proc, const QStringList& allowed) {
  const QString q = QueryTypeOf(c);
  for (const QString& a : allowed)
    if (q.compare(a, Qt::CaseInsensitive) == 0) return;
  throw Error(QStringLiteral("%1不支持查询类型[%2]").arg(proc, q));
}

// ------------------------------------------------------------ warehouses
void GetCK(ProcContext& c) {
  RequireQueryType(c, QStringLiteral("PX_Get_CK"), {QStringLiteral("CKSelect")});
  // the warehouse rights are lifted only where the account set's options
  // say so (2062 the document warehouses, 2064 the stock reports)
  AnswerTreeList(c, {QStringLiteral("ckStr"), QStringLiteral("baseCK"), QStringLiteral("baseCKPurview"),
                     QStringLiteral("a.address"), QString(), QString(), {2062, 2064}});
}

// ------------------------------------------------------------ employees and operators
void GetZY(ProcContext& c) {
  RequireQueryType(c, QStringLiteral("PX_Get_ZY"), {QStringLiteral("ZYSelect"), QStringLiteral("CZY")});
  const bool operators = QueryTypeOf(c).compare(QLatin1String("CZY"), Qt::CaseInsensitive) == 0;
  // operators: employees with a login whose validity has not run out
  const QString extra = operators ? QStringLiteral(
                                        "EXISTS(SELECT 1 FROM sysuser AS u WHERE u.id = a.id AND "
                                        "(u.yxqdate = '' OR u.yxqdate >= date('now')))")
                                  : QString();
  AnswerTreeList(c, {QStringLiteral("zyStr"), QStringLiteral("baseZY"), QStringLiteral("baseZYPurview"),
                     QStringLiteral("a.tel, a.sjhm, a.candel, a.dep_id AS bmid, ifnull(b.code, '') AS bmcode, "
                                    "ifnull(b.fullname, '') AS bmname"),
                     QStringLiteral(" LEFT JOIN baseBM AS b ON b.id = a.dep_id"), extra, {}});
}

// ------------------------------------------------------------ departments
void GetBM(ProcContext& c) {
  RequireQueryType(c, QStringLiteral("PX_Get_BM"), {QStringLiteral("BMSelect")});
  AnswerTreeList(c, {QStringLiteral("bmStr"), QStringLiteral("baseBM"), QStringLiteral("baseBMPurview"), QString(),
                     QString(), QString(), {}});
}

// ------------------------------------------------------------ areas
void GetDQ(ProcContext& c) {
  RequireQueryType(c, QStringLiteral("PX_Get_DQ"), {QStringLiteral("DQSelect")});
  AnswerTreeList(c, {QStringLiteral("dqStr"), QStringLiteral("baseDQ"), QString(), QString(), QString(), QString(), {}});
}

// ------------------------------------------------------------ note texts
// The stored note texts live in baseZhaiYao, made on first use in account
// sets that do not have it yet.
void EnsureNoteTable(sqlite3* db) {
  if (TableExists(db, QStringLiteral("baseZhaiYao"))) return;
  ExecOrThrow(db, QStringLiteral(
                      "CREATE TABLE baseZhaiYao(id INTEGER PRIMARY KEY, code TEXT NOT NULL DEFAULT '' COLLATE NOCASE, "
                      "fullname TEXT NOT NULL DEFAULT '' COLLATE NOCASE, name TEXT NOT NULL DEFAULT '' COLLATE NOCASE, "
                      "pym TEXT NOT NULL DEFAULT '' COLLATE NOCASE, par_id INTEGER NOT NULL DEFAULT 0, "
                      "par_jl TEXT NOT NULL DEFAULT '', leveal INTEGER NOT NULL DEFAULT 1, "
                      "sonnum INTEGER NOT NULL DEFAULT 0, del INTEGER NOT NULL DEFAULT 0, "
                      "ordercode TEXT NOT NULL DEFAULT '', comment TEXT NOT NULL DEFAULT '')"));
}

void GetZhaiYao(ProcContext& c) {
  EnsureNoteTable(c.db());
  AnswerTreeList(c, {QStringLiteral("zhaiyaoStr"), QStringLiteral("baseZhaiYao"), QString(), QString(), QString(), QString(), {}});
}

// Adds a note text ("fullname", optional "code" and "pym"); returns its id
// under "id". A blank text is refused.
void UpZhaiYao(ProcContext& c) {
  EnsureNoteTable(c.db());
  const QString text = c.input().escaped(QStringLiteral("fullname")).trimmed();
  if (text.isEmpty()) throw Error(QStringLiteral("摘要内容不能为空"));
  const qint64 id = ToInt(c.param(QStringLiteral("id")));
  if (id > 0) {
    Statement st(c.db(), QStringLiteral("UPDATE baseZhaiYao SET fullname = ?1, name = ?1, code = ?2, pym = ?3 WHERE id = ?4"));
    st.bind(1, text).bind(2, c.input().escaped(QStringLiteral("code"))).bind(3, c.input().escaped(QStringLiteral("pym")));
    st.bind(4, V(id));
    st.step();
    c.setOutput(QStringLiteral("id"), id);
    return;
  }
  Statement st(c.db(), QStringLiteral("INSERT INTO baseZhaiYao(code, fullname, name, pym, ordercode) VALUES(?1, ?2, ?2, ?3, ?1)"));
  st.bind(1, c.input().escaped(QStringLiteral("code"))).bind(2, text).bind(3, c.input().escaped(QStringLiteral("pym")));
  st.step();
  Statement last(c.db(), QStringLiteral("SELECT last_insert_rowid()"));
  last.step();
  c.setOutput(QStringLiteral("id"), last.integer(0));
}

void DelZhaiYao(ProcContext& c) {
  EnsureNoteTable(c.db());
  Statement st(c.db(), QStringLiteral("UPDATE baseZhaiYao SET del = 1 WHERE id = ?1"));
  st.bind(1, V(ToInt(c.required(QStringLiteral("id")))));
  st.step();
}

}  // namespace

TOVRIN_REGISTER_PROC("PX_Get_CK", GetCK);
TOVRIN_REGISTER_PROC("PX_Get_ZY", GetZY);
TOVRIN_REGISTER_PROC("PX_Get_BM", GetBM);
TOVRIN_REGISTER_PROC("PX_Get_DQ", GetDQ);
TOVRIN_REGISTER_PROC("PX_Get_ZhaiYao", GetZhaiYao);
TOVRIN_REGISTER_PROC("p_base_Up_ZhaiYao", UpZhaiYao);
TOVRIN_REGISTER_PROC("p_base_Del_ZhaiYao", DelZhaiYao);

}  // namespace tovrin::server::procs
