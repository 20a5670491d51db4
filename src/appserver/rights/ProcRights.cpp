#include "appserver/rights/ProcRights.h"

#include <QHash>

#include "appserver/SqlUtil.h"
#include "common/Error.h"

namespace tovrin::server::rights {

namespace {

// A right pattern "3003*" stands for every code below 3003 (300301, 30031301,
// ...); a pattern without the star is one module's code.
struct Group {
  std::initializer_list<const char*> rights;
  std::initializer_list<const char*> procedures;
};

// A procedure may sit in several groups (a ledger that pages of two groups
// open, a list the opening balances share with a report): a right of any of
// them lets it run. Procedures the document forms and pickers call (goods,
// partners, accounts, classes, 经营历程) belong to no group.
const Group kGroups[] = {
    // purchase
    {{"3003*", "3025"},
     {"PX_Get_SPJHTJ", "PX_Get_DWJHTJ", "PX_Get_SPJHTHTJ", "PX_Get_DWJHTHTJ", "PX_Get_DWJHFB", "PX_Get_CKJHFB",
      "PX_Get_SPJJBDB", "PX_Get_SPJHYFX", "PX_Get_SPJHMXHZB", "PX_Get_HZDMXZB", "PX_Get_HZDTJ", "PX_Get_JHDTJ",
      "PX_Get_JHTHDTJ", "PX_Get_JHHHDTJ", "PX_Get_JHHHMXZB", "PX_Get_SPJHTJFX", "PX_Get_SPJHTJFXMX", "PX_Get_SPJHDDTJ",
      "PX_Get_DWJHDDTJ", "PX_Get_ZYJHDDTJ", "PX_Get_JHDDCX", "PX_Get_JHDDZXQK", "PX_Get_JHDDMXCX", "PX_Get_JHMXZB",
      "PX_Get_ZNBHJH"}},
    // sales
    {{"3004*", "3026"},
     {"PX_Get_SPXSTJ", "PX_Get_DWXSTJ", "PX_Get_SPXSTHTJ", "PX_Get_KHXSTHTJ", "PX_Get_XSHHMXZB", "PX_Get_DPFX",
      "PX_Get_SPXSYFX", "PX_Get_CBMXB", "PX_Get_SPXSCBB", "PX_Get_SPXSMXHZB", "PX_Get_BMXSYHTJB", "PX_Get_DWXSYHTJB",
      "PX_Get_XSYHMXZB", "PX_Get_ZYXSYHTJB", "PX_Get_CKXSFB", "PX_Get_DWXSFB", "PX_Get_XSDTJ", "PX_Get_XSHHDTJ",
      "PX_Get_XSTHDTJ", "PX_Get_ZSDMXZB", "PX_Get_ZSDTJ", "PX_Get_DWXSDDTJ", "PX_Get_SPXSDDTJ", "PX_Get_ZYXSDDTJ",
      "PX_Get_XSDDCX", "PX_Get_XSDDZXQK", "PX_Get_XSDDMXCX", "PX_Get_XSDDGZ", "PX_Get_BMXSPHB", "PX_Get_CKXSPHB",
      "PX_Get_DQXSPHB", "PX_Get_KHXSPHB", "PX_Get_SPXSPHB", "PX_Get_ZYXSPHB", "PX_Get_KHXSDBFX", "PX_Get_SPXSDBFX",
      "PX_Get_SPXSTJFX", "PX_Get_SPXSTJFXMX", "PX_Get_XSMXZB"}},
    // stock
    {{"3005*", "3015*"},
     {"PX_Get_KCZKB", "PX_Get_KCZKFB", "PX_Get_XNKCCX", "PX_Get_CKKCYEB", "PX_Get_CKZMCYB", "PX_Get_CKFBB",
      "PX_Get_CKLSZ", "PX_Get_SPMXZB", "PX_Get_FDWKCSLMX", "PX_Get_KCMXB", "PX_Get_KCMXZB", "PX_Get_KCPCLB",
      "PX_Get_SPPCGZ", "PX_Get_SPBZQCX", "PX_Get_KCSXBJ", "PX_Get_KCXXBJ", "PX_Get_KCSXXBJSZ", "PX_Get_BSDTJ",
      "PX_Get_BYDTJ", "PX_Get_QTRKDTJ", "PX_Get_QTCKDTJ", "PX_Get_TJDBDTJ", "PX_Get_TJDBDTJMX", "PX_Get_BJDBDTJ",
      "PX_Get_BJDBDTJMX", "PX_Get_CBTJDTJ", "PX_Get_CBTJDTJMX", "PX_Get_SPCZDTJ", "PX_Get_SPCZDTJMX",
      "PX_Get_QTCRKCYB", "PX_Get_QTCRKMXB"}},
    // receivables and payables, collections, profit by member
    {{"3006*"},
     {"PX_Get_DWYSYF", "PX_Get_ZYYSYF", "PX_Get_BMYSYF", "PX_Get_DQYSYF", "PX_Get_YSYFDWMX", "PX_Get_YSYFZYMX",
      "PX_Get_DWYFMX", "PX_Get_ZYYFMX", "PX_Get_WLDZ", "PX_Get_WLDWHKTJ", "PX_Get_KHWLCX", "PX_Get_GYSWLCX",
      "PX_Get_ADJSCX", "PX_Get_CQYSK", "PX_Get_CQYFK", "PX_Get_JSRHKTJ", "PX_Get_JSRHKXQ", "PX_Get_ZDRSKTJ",
      "PX_Get_ZYMXZB", "PX_Get_WLDWLRB", "PX_Get_ZYLRB", "PX_Get_BMLRB"}},
    // finance
    {{"3007*"},
     {"PX_Get_BMFYFB", "PX_Get_DQFYFB", "PX_Get_DWFYFB", "PX_Get_ZYFYFB", "PX_Get_NDFYBB", "PX_Get_LRB",
      "PX_Get_KMMXZ"}},
    // the opening balances list what some reports list
    {{"1013*"}, {"PX_Get_KCZKB", "PX_Get_DWYSYF", "PX_Get_ZYYSYF", "PX_Get_QC", "PX_Get_KMMXZ"}},
    // the reports of one module each
    {{"3020"}, {"PX_Get_QNJXCBDB", "PX_Get_SPMXZB"}},
    {{"3021", "3022", "3023"}, {"PX_Get_JYZKNB", "PX_Get_JYZKYB", "PX_Get_JYZKRB"}},
    {{"3030"}, {"PX_Get_LBBB"}},
    {{"3040"}, {"PX_Get_QTRKFX"}},
};

const QHash<QString, QStringList>& PatternsOfProcedure() {
  static const QHash<QString, QStringList> m = [] {
    QHash<QString, QStringList> out;
    for (const Group& g : kGroups)
      for (const char* p : g.procedures)
        for (const char* r : g.rights) out[QString::fromLatin1(p).toLower()] << QString::fromLatin1(r);
    return out;
  }();
  return m;
}

bool Matches(const QString& code, const QString& pattern) {
  if (!pattern.endsWith(QLatin1Char('*'))) return code == pattern;
  const QString prefix = pattern.chopped(1);
  return code.size() > prefix.size() && code.startsWith(prefix);
}

}  // namespace

bool IsGroupedProcedure(const QString& procedure) {
  return PatternsOfProcedure().contains(procedure.trimmed().toLower());
}

bool RightOpensProcedure(const QString& rightCode, const QString& procedure) {
  const auto it = PatternsOfProcedure().constFind(procedure.trimmed().toLower());
  if (it == PatternsOfProcedure().constEnd()) return true;
  for (const QString& p : *it)
    if (Matches(rightCode.trimmed(), p)) return true;
  return false;
}

void RequireProcRight(sqlite3* db, const QString& operatorId, const QString& procedure) {
  if (!IsGroupedProcedure(procedure) || operatorId.trimmed() == QLatin1String("1")) return;
  Statement st(db, QStringLiteral("SELECT code FROM syspurview WHERE userid = ?1 AND (isbj = 1 OR ishide = 1)"));
  st.bind(1, Value(int64_t(operatorId.trimmed().toLongLong())));
  while (st.step())
    if (RightOpensProcedure(st.text(0), procedure)) return;
  throw Error(QStringLiteral("您没有执行该操作的权限!"));
}

}  // namespace tovrin::server::rights
