#include "appserver/rights/ProcRights.h"

#include <QHash>

#include "appserver/SqlUtil.h"
#include "common/Error.h"

namespace tovrin::server::rights {

namespace {

struct Group {
  const char* modulePrefix;  // the group's report rights: codes beginning with it
  std::initializer_list<const char*> procedures;
};

const Group kGroups[] = {
    {"3003",
     {"PX_Get_SPJHTJ", "PX_Get_DWJHTJ", "PX_Get_SPJHTHTJ", "PX_Get_DWJHTHTJ", "PX_Get_DWJHFB", "PX_Get_CKJHFB",
      "PX_Get_SPJJBDB", "PX_Get_SPJHYFX", "PX_Get_SPJHMXHZB", "PX_Get_HZDMXZB", "PX_Get_HZDTJ", "PX_Get_JHDTJ",
      "PX_Get_JHTHDTJ", "PX_Get_JHHHDTJ", "PX_Get_JHHHMXZB", "PX_Get_SPJHTJFX", "PX_Get_SPJHTJFXMX", "PX_Get_SPJHDDTJ",
      "PX_Get_DWJHDDTJ", "PX_Get_ZYJHDDTJ", "PX_Get_JHDDCX", "PX_Get_JHDDZXQK", "PX_Get_JHDDMXCX"}},
    {"3004",
     {"PX_Get_SPXSTJ", "PX_Get_DWXSTJ", "PX_Get_SPXSTHTJ", "PX_Get_KHXSTHTJ", "PX_Get_XSHHMXZB", "PX_Get_DPFX",
      "PX_Get_SPXSYFX", "PX_Get_CBMXB", "PX_Get_SPXSCBB", "PX_Get_SPXSMXHZB", "PX_Get_BMXSYHTJB", "PX_Get_DWXSYHTJB",
      "PX_Get_XSYHMXZB", "PX_Get_ZYXSYHTJB", "PX_Get_CKXSFB", "PX_Get_DWXSFB", "PX_Get_XSDTJ", "PX_Get_XSHHDTJ",
      "PX_Get_XSTHDTJ", "PX_Get_ZSDMXZB", "PX_Get_ZSDTJ", "PX_Get_DWXSDDTJ", "PX_Get_SPXSDDTJ", "PX_Get_ZYXSDDTJ",
      "PX_Get_XSDDCX", "PX_Get_XSDDZXQK", "PX_Get_XSDDMXCX", "PX_Get_XSDDGZ", "PX_Get_BMXSPHB", "PX_Get_CKXSPHB",
      "PX_Get_DQXSPHB", "PX_Get_KHXSPHB", "PX_Get_SPXSPHB", "PX_Get_ZYXSPHB", "PX_Get_KHXSDBFX", "PX_Get_SPXSDBFX",
      "PX_Get_SPXSTJFX", "PX_Get_SPXSTJFXMX"}},
};

const QHash<QString, QString>& PrefixOfProcedure() {
  static const QHash<QString, QString> m = [] {
    QHash<QString, QString> out;
    for (const Group& g : kGroups)
      for (const char* p : g.procedures) out.insert(QString::fromLatin1(p).toLower(), QString::fromLatin1(g.modulePrefix));
    return out;
  }();
  return m;
}

}  // namespace

void RequireProcRight(sqlite3* db, const QString& operatorId, const QString& procedure) {
  const auto it = PrefixOfProcedure().constFind(procedure.trimmed().toLower());
  if (it == PrefixOfProcedure().constEnd() || operatorId.trimmed() == QLatin1String("1")) return;
  Statement st(db, QStringLiteral("SELECT 1 FROM syspurview WHERE userid = ?1 AND substr(code, 1, length(?2)) = ?2 AND "
                                  "length(code) > length(?2) AND (isbj = 1 OR ishide = 1) LIMIT 1"));
  st.bind(1, Value(int64_t(operatorId.trimmed().toLongLong()))).bind(2, it.value());
  if (!st.step()) throw Error(QStringLiteral("您没有执行该操作的权限!"));
}

}  // namespace tovrin::server::rights
