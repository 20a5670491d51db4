// PX_DEL_Bill (billid): deletes a posted document for the business history
// in one request, so in one transaction: its effects on stock, costs,
// balances and accounts are taken back, and its header, lines and account
// rows get dj_state 0 with the deleting operator and the time kept in
// postid and postDateTime. Refused, with nothing changed, unless posted
// documents may be reopened (option 2031) and the operator holds both the
// history's right to modify documents (200204) and the post right of the
// document's own module; refused for reversed and red-word documents, a
// completed delivery, a document before the current stock period, one with
// goods not costed by the moving average, and one settled by a receipt or
// payment.
#include <QDateTime>

#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/service/BillPoster.h"
#include "appserver/service/BillService.h"
#include "appserver/service/BillSupport.h"
#include "common/Error.h"

namespace tovrin::server::report {

namespace {

using procs::V;

const QString kModifyRight = QStringLiteral("200204");
const QString kNotesRight = QStringLiteral("200205");
constexpr int kNumberLockOption = 2014;
constexpr int kReopenOption = 2031;
constexpr int kDelivery = 62;

bool Any(sqlite3* db, const QString& sql, qint64 id) {
  Statement st(db, sql);
  st.bind(1, V(id));
  return st.step();
}

void DeletePosted(ProcContext& c) {
  sqlite3* db = c.db();
  const qint64 id = procs::ToInt(c.required(QStringLiteral("billid")));
  Statement st(db, QStringLiteral("SELECT dj_state, djType, isred, isredword, isOver FROM djindex WHERE id = ?1"));
  st.bind(1, V(id));
  if (!st.step()) throw Error(QStringLiteral("要删除的单据不存在，可能已被删除！"));
  const int type = int(st.integer(1));
  if (st.integer(0) != 2) throw Error(QStringLiteral("只能删除已过账的单据！"));
  Statement option(db, QStringLiteral("SELECT 1 FROM sysConf WHERE id = ?1 AND sysValue = 1"));
  option.bind(1, V(kReopenOption));
  if (!option.step()) throw Error(QStringLiteral("系统没有启用修改已过账单据，不能删除！"));
  const QString module = QString::number(bills::ModuleOfType(type));
  if (!bills::HasRight(db, c.operatorId(), kModifyRight) || !bills::HasRight(db, c.operatorId(), module) ||
      !bills::HasRight(db, c.operatorId(), module + QStringLiteral("01")))
    throw Error(QStringLiteral("您没有执行该操作的权限!"));
  if (st.integer(2) != 0 || st.integer(3) != 0) throw Error(QStringLiteral("不能删除已红冲的单据！"));
  if (type == kDelivery && st.integer(4) != 0) throw Error(QStringLiteral("配送单 已经完成验收不能删除"));
  if (Any(db, QStringLiteral("SELECT 1 FROM djindex AS a, sysperiod AS b WHERE a.id = ?1 AND a.date < b.beginDate AND "
                             "b.type = 0 AND b.id = fnGetSysData('JxcPeriodNow', 1)"),
          id))
    throw Error(QStringLiteral("本张单据已月结存，不能删除"));
  if (Any(db, QStringLiteral("SELECT 1 FROM djList AS b JOIN basegoods AS sp ON sp.id = b.goodsid WHERE b.id = ?1 AND "
                             "sp.costmode <> 0 LIMIT 1"),
          id))
    throw Error(QStringLiteral("本张单据包含非加权平均商品，不允许删除"));
  if (Any(db, QStringLiteral("SELECT 1 FROM djindex AS a JOIN djList AS b ON b.id = a.id WHERE a.dj_state = 2 AND "
                             "a.djType IN (21, 22) AND b.s_id = ?1 LIMIT 1"),
          id))
    throw Error(QStringLiteral("该单据已经按单结算，请先删除或红冲对应的收付款单据！"));
  bills::detail::ApplyEffects(db, id, -1, id);
  Statement head(db, QStringLiteral("UPDATE djindex SET dj_state = 0, postid = ?2, postDateTime = ?3 WHERE id = ?1"));
  head.bind(1, V(id)).bind(2, V(procs::ToInt(c.operatorId())));
  head.bind(3, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
  head.step();
  for (const char* table : {"djList", "djKmDetail"}) {
    Statement rows(db, QStringLiteral("UPDATE %1 SET dj_state = 0 WHERE id = ?1").arg(QLatin1String(table)));
    rows.bind(1, V(id));
    rows.step();
  }
}

// The corrections of the business history that leave a posted document's
// effects alone (its date, lines and figures stay): P_JXC_DJ_UpHeader with
// billid and either part=header (jsr_id, dep_id, code, summery; the
// history's right to modify documents, 200204) or part=texts (the custom
// texts zidingyi1..10, absent ones emptied; its right to change them,
// 200205). Client SQL never
// writes a posted document's header.
void UpdateHeader(ProcContext& c) {
  sqlite3* db = c.db();
  const qint64 id = procs::ToInt(c.required(QStringLiteral("billid")));
  const bool texts = c.param(QStringLiteral("part")) == QLatin1String("texts");
  if (!bills::HasRight(db, c.operatorId(), texts ? kNotesRight : kModifyRight))
    throw Error(QStringLiteral("您没有执行该操作的权限!"));
  Statement st(db, QStringLiteral("SELECT isred, isDuiZhang, jsr_id, djType FROM djindex WHERE id = ?1"));
  st.bind(1, V(id));
  if (!st.step()) throw Error(QStringLiteral("单据无效"));
  if (texts) {
    QStringList sets;
    for (int i = 1; i <= 10; ++i) sets << QStringLiteral("zidingyi%1 = ?%2").arg(i).arg(i + 1);
    Statement up(db, QStringLiteral("UPDATE djindex SET %1 WHERE id = ?1").arg(sets.join(QStringLiteral(", "))));
    up.bind(1, V(id));
    for (int i = 1; i <= 10; ++i) up.bind(i + 1, c.input().escaped(QStringLiteral("zidingyi%1").arg(i)));
    up.step();
    return;
  }
  if (st.integer(0) != 0) throw Error(QStringLiteral("不能修改已红冲的单据"));
  if (st.integer(1) == 1) throw Error(QStringLiteral("不能修改已对账的单据"));
  const qint64 handler = procs::ToInt(c.param(QStringLiteral("jsr_id")));
  // a handler whose receivable or payable the document moved stays
  if (handler != st.integer(2) &&
      Any(db, QStringLiteral("SELECT 1 FROM djArapFlow WHERE billid = ?1 AND zy_id <> 0 LIMIT 1"), id))
    throw Error(QStringLiteral("这张单据已经记入经手人的应收应付，不能修改经手人"));
  if (handler != 0 && (handler < 0 || !bills::detail::Exists(db, "baseZY", handler)))
    throw Error(QStringLiteral("经手人[%1]不存在").arg(handler));
  const qint64 department = procs::ToInt(c.param(QStringLiteral("dep_id")));
  if (department != 0 && (department < 0 || !bills::detail::Exists(db, "baseBM", department)))
    throw Error(QStringLiteral("部门[%1]不存在").arg(department));
  QString code = c.input().escaped(QStringLiteral("code"));
  Statement lock(db, QStringLiteral("SELECT 1 FROM sysConf WHERE id = ?1 AND sysValue = 1"));
  lock.bind(1, V(kNumberLockOption));
  const bool locked = lock.step();
  Statement up(db, locked ? QStringLiteral("UPDATE djindex SET jsr_id = ?2, dep_id = ?3, summery = ?5 WHERE id = ?1")
                          : QStringLiteral("UPDATE djindex SET jsr_id = ?2, dep_id = ?3, code = ?4, summery = ?5 WHERE id = ?1"));
  up.bind(1, V(id)).bind(2, V(handler)).bind(3, V(department));
  up.bind(4, code).bind(5, c.input().escaped(QStringLiteral("summery")));
  up.step();
}

}  // namespace

TOVRIN_REGISTER_PROC("PX_DEL_Bill", DeletePosted);
TOVRIN_REGISTER_PROC("P_JXC_DJ_UpHeader", UpdateHeader);

}  // namespace tovrin::server::report
