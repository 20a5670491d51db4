// Approval of one level of a saved draft (分级审核): P_JXC_DJ_SetAudit with
// "id" (djindex id), "level" (2..5) and "approve" (1 approve, 0 revoke), for
// the operator of the session. The server itself checks the level's
// approver list (sysdjb.InputID<level>), that the document is still a draft
// and that the level is free (approve) or the operator's own (revoke); the
// update is conditional and a change of no row is refused.
#include <sqlite3.h>

#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "common/Error.h"

namespace tovrin::server::procs {

namespace {

void SetAudit(ProcContext& c) {
  const qint64 id = ToInt(c.required(QStringLiteral("id")));
  const int level = int(ToInt(c.required(QStringLiteral("level"))));
  const bool approve = ToInt(c.param(QStringLiteral("approve"), QStringLiteral("1"))) != 0;
  const QString op = c.operatorId().trimmed();
  const qint64 opId = ToInt(op);
  if (level < 2 || level > 5) throw Error(QStringLiteral("审核级别必须在 2 到 5 之间！"));
  if (opId <= 0) throw Error(QStringLiteral("请先登录！"));
  const QString col = QStringLiteral("inputid%1").arg(level);

  int state = 0, type = 0;
  qint64 current = 0;
  {
    Statement st(c.db(), QStringLiteral("SELECT dj_state, djType, ifnull(%1, 0) FROM djindex WHERE id = ?1").arg(col));
    st.bind(1, V(id));
    if (!st.step()) throw Error(QStringLiteral("你要审核的单据无效,有可能此张单据已被删除或修改！"));
    state = int(st.integer(0));
    type = int(st.integer(1));
    current = st.integer(2);
  }
  if (state != 1) throw Error(QStringLiteral("只有草稿单据才能审核或反审核！"));

  int levels = 1;
  QString list;
  {
    Statement st(c.db(), QStringLiteral("SELECT ifnull(inputnum, 1), ifnull(InputID%1, '') FROM sysdjb WHERE id = ?1").arg(level));
    st.bind(1, V(type));
    if (st.step()) {
      levels = int(st.integer(0));
      list = st.text(1);
    }
  }
  if (level > levels) throw Error(QStringLiteral("这种单据没有第%1级审核！").arg(level));

  qint64 changed = 0;
  if (approve) {
    if (!(QStringLiteral(",") + list.trimmed() + QStringLiteral(",")).contains(QStringLiteral(",") + op + QStringLiteral(",")))
      throw Error(QStringLiteral("您没有这种单据这一级的审核权限！"));
    Statement st(c.db(), QStringLiteral("UPDATE djindex SET %1 = ?2 WHERE id = ?1 AND dj_state = 1 AND ifnull(%1, 0) = 0")
                             .arg(col));
    st.bind(1, V(id)).bind(2, V(opId));
    st.step();
    changed = sqlite3_changes(c.db());
    if (changed == 0) throw Error(QStringLiteral("本级已经被审核，不能重复审核！"));
  } else {
    if (current != opId && current > 0) throw Error(QStringLiteral("本级已经被其他操作员审核，您不能反审核！"));
    Statement st(c.db(), QStringLiteral("UPDATE djindex SET %1 = 0 WHERE id = ?1 AND dj_state = 1 AND %1 = ?2").arg(col));
    st.bind(1, V(id)).bind(2, V(opId));
    st.step();
    changed = sqlite3_changes(c.db());
    if (changed == 0) throw Error(QStringLiteral("本级没有审核，不能反审核！"));
  }
  c.setOutput(col, approve ? opId : 0);
  c.setResult(int(changed));
}

}  // namespace

TOVRIN_REGISTER_PROC("P_JXC_DJ_SetAudit", SetAudit);

}  // namespace tovrin::server::procs
