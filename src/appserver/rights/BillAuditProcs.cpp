// The approval levels of the document types (sysdjb), kept by the approval
// levels dialog and used by the approval of drafts (P_JXC_DJ_SetAudit):
//
//   p_sys_Up_BillAudit  id (the type), inputnum (1 to 5), InputName1..5,
//                       InputID2..5 (operator lists "(0,12,15,0)"),
//                       inputText2..5 (their names). The levels above the
//                       count keep what they hold. Needs the right of the
//                       dialog (4010).
#include <QRegularExpression>

#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"

namespace tovrin::server::procs {

namespace {

const QString kEmptyList = QStringLiteral("(0,0)");

void UpBillAudit(ProcContext& c) {
  if (!bills::HasRight(c.db(), c.operatorId(), QStringLiteral("4010"))) throw Error(QStringLiteral("您没有执行该操作的权限!"));
  const qint64 type = ToInt(c.required(QStringLiteral("id")));
  const qint64 levels = ToInt(c.param(QStringLiteral("inputnum")));
  if (levels < 1 || levels > 5) throw Error(QStringLiteral("审核级数必须在 1 到 5 之间"));
  {
    Statement st(c.db(), QStringLiteral("SELECT 1 FROM sysdjb WHERE id = ?1"));
    st.bind(1, V(type));
    if (!st.step()) throw Error(QStringLiteral("单据类型[%1]不存在").arg(type));
  }
  static const QRegularExpression list(QStringLiteral("^\\(0(,\\d+)*,0\\)$"));
  Statement head(c.db(), QStringLiteral("UPDATE sysdjb SET inputnum = ?2, InputName1 = ?3 WHERE id = ?1"));
  head.bind(1, V(type)).bind(2, V(levels)).bind(3, unescapeValue(c.param(QStringLiteral("InputName1"))));
  head.step();
  for (int level = 2; level <= levels; ++level) {
    const QString n = QString::number(level);
    QString ids = c.param(QStringLiteral("InputID") + n).trimmed(), names = unescapeValue(c.param(QStringLiteral("inputText") + n));
    if (ids.isEmpty()) {
      ids = kEmptyList;
    } else if (!list.match(ids).hasMatch()) {
      throw Error(QStringLiteral("第%1级审核职员不正确").arg(level));
    }
    Statement up(c.db(), QStringLiteral("UPDATE sysdjb SET InputName%1 = ?2, InputID%1 = ?3, inputText%1 = ?4 WHERE id = ?1").arg(level));
    up.bind(1, V(type)).bind(2, unescapeValue(c.param(QStringLiteral("InputName") + n))).bind(3, ids).bind(4, names);
    up.step();
  }
}

}  // namespace

TOVRIN_REGISTER_PROC("p_sys_Up_BillAudit", UpBillAudit);

}  // namespace tovrin::server::procs
