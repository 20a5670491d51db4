// P_JXC_DJ_DelDraft (billid): deletes a draft for the drafts page in one
// request, so in one transaction: the draft's header and lines get dj_state
// 0, the deleting operator and the time are kept in postid and
// postDateTime. Refused (nothing changed) without right 200101 (删除草稿 of
// the drafts page), for another operator's draft without 6004 (修改他人草稿),
// or when the document is no draft. The stand-in's virtual
// stock counts open orders, not drafts: a draft holds none to give back.
#include <QDateTime>

#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"

namespace tovrin::server::report {

namespace {

const QString kDeleteDraftRight = QStringLiteral("200101");
const QString kOthersDraftsRight = QStringLiteral("6004");

void DeleteDraft(ProcContext& c) {
  const qint64 id = procs::ToInt(c.required(QStringLiteral("billid")));
  Statement st(c.db(), QStringLiteral("SELECT dj_state, rec_id FROM djindex WHERE id = ?1"));
  st.bind(1, procs::V(id));
  if (!st.step()) throw Error(QStringLiteral("要删除的草稿不存在，可能已被删除！"));
  if (st.integer(0) != 1) throw Error(QStringLiteral("只能删除草稿单据！"));
  if (!bills::HasRight(c.db(), c.operatorId(), kDeleteDraftRight)) throw Error(QStringLiteral("您没有执行该操作的权限!"));
  // another operator's draft as the document form has it: only with 6004
  if (st.integer(1) > 0 && st.integer(1) != procs::ToInt(c.operatorId()) &&
      !bills::HasRight(c.db(), c.operatorId(), kOthersDraftsRight))
    throw Error(QStringLiteral("这张草稿是其他操作员制作的，您没有修改他人草稿的权限！"));
  Statement head(c.db(), QStringLiteral("UPDATE djindex SET dj_state = 0, postid = ?2, postDateTime = ?3 WHERE id = ?1"));
  head.bind(1, procs::V(id)).bind(2, procs::V(procs::ToInt(c.operatorId())));
  head.bind(3, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
  head.step();
  Statement lines(c.db(), QStringLiteral("UPDATE djList SET dj_state = 0 WHERE id = ?1"));
  lines.bind(1, procs::V(id));
  lines.step();
}

}  // namespace

TOVRIN_REGISTER_PROC("P_JXC_DJ_DelDraft", DeleteDraft);

}  // namespace tovrin::server::report
