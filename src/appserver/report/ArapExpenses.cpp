// The expense distribution (PX_Get_BMFYFB by department, PX_Get_ZYFYFB by
// employee, PX_Get_DQFYFB by the partner's region, PX_Get_DWFYFB by
// partner): one row per expense account (the account tree of kind 3, by
// code; a class sums the accounts below it) with sumtotal, what was booked
// on it from BeginDate to EndDate by posted documents (debit less credit of
// their booking rows), and "Total" + id for each member of the member key's
// ";selectid=(3,5,-1)" (the regions ";DQselectid="; -1 only closes the list); a region 0 is the
// partners without a region ("其它地区"). The total holds only the listed
// members. The department page may narrow to the employees of zyStr, the
// employee page to the departments of bmStr (";id=N;issub=1").
#include <QHash>

#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/ReportEngine.h"
#include "platform/data/DataSet.h"

namespace tovrin::server::report {

namespace {

using procs::ToInt;
using procs::V;

struct Kind {
  const char* proc;
  const char* memberKey;  // where the members travel
  const char* memberToken;  // and after which token
  const char* member;     // the booking row's member
  const char* filterKey;  // the other page's narrowing (none: "")
  const char* filterColumn;
  const char* filterTable;
};
constexpr Kind kKinds[] = {
    {"PX_Get_BMFYFB", "bmStr", "selectid", "k.dep_id", "zyStr", "k.jsr_id", "baseZY"},
    {"PX_Get_ZYFYFB", "zyStr", "selectid", "k.jsr_id", "bmStr", "k.dep_id", "baseBM"},
    {"PX_Get_DQFYFB", "wldwStr", "DQselectid", "ifnull((SELECT rw.dq_id FROM baseWLDW AS rw WHERE rw.id = k.wldw_id), 0)", "", "", ""},
    {"PX_Get_DWFYFB", "wldwStr", "selectid", "k.wldw_id", "", "", ""},
};
constexpr int kExpenseAccounts = 3;

// The ids of "(3,5,-1)" in order (0 kept, -1 and blanks not).
std::vector<qint64> Members(const QString& text) {
  QString t = text.trimmed();
  t.remove(u'(').remove(u')');
  std::vector<qint64> ids;
  for (const QString& part : t.split(u',', Qt::SkipEmptyParts)) {
    bool ok = false;
    const qint64 id = part.trimmed().toLongLong(&ok);
    if (ok && id >= 0 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
  return ids;
}

void Distribution(ProcContext& c, const Kind& kind) {
  sqlite3* db = c.db();
  const std::vector<qint64> members =
      Members(FilterString(c.param(QLatin1String(kind.memberKey))).value(QLatin1String(kind.memberToken)));
  QHash<qint64, int> column;
  for (size_t i = 0; i < members.size(); ++i) column.insert(members[i], int(i));

  // the accounts in code order, each with its parent for the class sums
  DataSet out;
  for (const char* f : {"sonnum", "id", "par_id", "par_jl", "fullname", "code", "kmname", "name", "pym", "comment"})
    out.addFieldDef(QLatin1String(f), QLatin1String(f) == QLatin1String("sonnum") || QLatin1String(f) == QLatin1String("id") ||
                                          QLatin1String(f) == QLatin1String("par_id")
                                      ? FieldType::Integer
                                      : FieldType::String,
                    200);
  out.addFieldDef(QStringLiteral("sumtotal"), FieldType::Float);
  for (qint64 m : members) out.addFieldDef(QStringLiteral("Total%1").arg(m), FieldType::Float);
  out.createDataSet();
  std::vector<std::vector<Value>> rows;
  QHash<qint64, int> rowOf;
  QHash<qint64, qint64> parentOf;
  {
    Statement st(db, QStringLiteral("SELECT sonnum, id, par_id, par_jl, fullname, code, fullname, name, pym, comment FROM baseKM "
                                    "WHERE del = 0 AND kmtype = ?1 ORDER BY code, id"));
    st.bind(1, V(kExpenseAccounts));
    while (st.step()) {
      std::vector<Value> r;
      for (int i = 0; i < 3; ++i) r.push_back(Value(st.integer(i)));
      for (int i = 3; i < 10; ++i) r.push_back(Value(st.text(i)));
      rows.push_back(std::move(r));
      rowOf.insert(st.integer(1), int(rows.size()) - 1);
      parentOf.insert(st.integer(1), st.integer(2));
    }
  }
  // the booked amounts per account and member in ten-thousandths
  std::vector<std::vector<qint64>> sums(rows.size(), std::vector<qint64>(members.size() + 1, 0));
  procs::Where w;
  w.add(QStringLiteral("k.type = 0 AND a.dj_state = 2"));
  const QString begin = c.param(QStringLiteral("BeginDate")).trimmed().left(10);
  const QString end = c.param(QStringLiteral("EndDate")).trimmed().left(10);
  if (!begin.isEmpty()) w.add(QStringLiteral("a.date >= ?"), {Value(begin)});
  if (!end.isEmpty()) w.add(QStringLiteral("a.date < ?"), {Value(end + u'~')});
  if (*kind.filterKey) {
    const FilterString f(c.param(QLatin1String(kind.filterKey)));
    const qint64 id = ToInt(f.value(QStringLiteral("id")));
    if (id > 0)
      w.add(QStringLiteral("%1 IN (SELECT sr.id FROM %2 AS sr, %2 AS sc WHERE sc.id = ? AND %3)")
                .arg(QLatin1String(kind.filterColumn), QLatin1String(kind.filterTable),
                     InSubtree(QStringLiteral("sr"), QStringLiteral("sc"))),
            {V(id)});
  }
  Statement st(db, QStringLiteral("SELECT k.km_id, %1, round(sum(k.dbTotal - k.LendTotal), 4) FROM djKmDetail AS k JOIN djindex "
                                  "AS a ON a.id = k.id%2 GROUP BY 1, 2")
                       .arg(QLatin1String(kind.member), w.sql()));
  for (size_t i = 0; i < w.binds().size(); ++i) st.bind(int(i) + 1, w.binds()[i]);
  while (st.step()) {
    const auto m = column.constFind(st.integer(1));
    if (m == column.constEnd()) continue;
    const qint64 amount = std::llround(st.real(2) * 10000.0);
    // the account and every class above it
    for (qint64 km = st.integer(0), guard = 0; km > 0 && rowOf.contains(km) && guard < 64; km = parentOf.value(km), ++guard) {
      sums[size_t(rowOf.value(km))][size_t(m.value())] += amount;
      sums[size_t(rowOf.value(km))][members.size()] += amount;
    }
  }
  for (size_t r = 0; r < rows.size(); ++r) {
    std::vector<Value> rec = rows[r];
    rec.push_back(Value(double(sums[r][members.size()]) / 10000.0));
    for (size_t m = 0; m < members.size(); ++m) rec.push_back(Value(double(sums[r][m]) / 10000.0));
    out.appendRecord(rec);
  }
  c.setPacket(out.toPacket());
}

const bool kRegistered = [] {
  for (const Kind& k : kKinds)
    ProcRegistry::instance().add(QLatin1String(k.proc), [&k](ProcContext& c) { Distribution(c, k); });
  return true;
}();

}  // namespace

}  // namespace tovrin::server::report
