// The warehouse keeper's picking: PX_Get_KGBHTJ lists the draft documents
// of the request's types and dates not picked yet (isbeihe 0);
// P_JXC_DJ_PickNo draws the next pick number from a counter of its own (one
// per day, never a document type's); P_JXC_DJ_PickDone marks the documents
// of "ids" as picked, only drafts of the picking types not picked yet, in
// the request's one transaction, and says how many it marked.
#include <sqlite3.h>

#include <QDate>

#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/ReportEngine.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"

namespace tovrin::server::report {

namespace {

using procs::IdList;
using procs::Where;

// The types a keeper picks: the drafts of documents that send goods out.
const std::vector<qint64> kPickTypes = {6, 1, 15, 16, 43, 48, 36, 38, 53};
// The counter row of the pick numbers in sysbillNo: not a document type.
constexpr qint64 kPickCounter = -4020;
// The picking page's module: drawing a pick number and marking picks need it.
const QString kPickingModule = QStringLiteral("4020");

void RequirePickingRight(ProcContext& c) {
  if (!bills::HasRight(c.db(), c.operatorId(), kPickingModule)) throw Error(QStringLiteral("您没有执行该操作的权限!"));
}

std::vector<qint64> PickTypes(const QString& djStr) {
  const std::vector<qint64> asked = IdList(djStr);
  std::vector<qint64> out;
  for (qint64 t : kPickTypes)
    if (djStr.trimmed().isEmpty() || std::find(asked.begin(), asked.end(), t) != asked.end()) out.push_back(t);
  return out;
}

void PickingList(ProcContext& c) {
  Where w;
  w.add(QStringLiteral("a.dj_state = 1 AND ifnull(a.isbeihe, 0) = 0"));
  w.in(QStringLiteral("a.djType"), PickTypes(c.param(QStringLiteral("djStr"))));
  const QString begin = c.param(QStringLiteral("BeginDate")).left(10), end = c.param(QStringLiteral("EndDate")).left(10);
  if (!begin.isEmpty()) w.add(QStringLiteral("a.date >= ?"), {Value(begin)});
  if (!end.isEmpty()) w.add(QStringLiteral("a.date < ?"), {Value(end + u'~')});
  const QString sql =
      QStringLiteral(
          "SELECT a.djType AS djType, a.id AS id, 0 AS isSelect, a.code AS code, substr(a.date, 1, 10) AS date, "
          "ifnull(nullif(a.dj_Caption, ''), %1) AS dj_Caption, ifnull(w.code, '') AS wldw_code, ifnull(w.fullname, '') AS "
          "wldw_name, ifnull(d.code, '') AS dw_dqbh, ifnull(d.fullname, '') AS dw_dqqm, ifnull(z.code, '') AS jsr_code, "
          "ifnull(z.fullname, '') AS jsr_name, ifnull(b.code, '') AS bm_Code, ifnull(b.fullname, '') AS bm_Name, "
          "ifnull(r.fullname, CASE a.rec_id WHEN 1 THEN '系统管理员' ELSE '' END) AS rec_name, "
          "ifnull(nullif(a.postDateTime, ''), ifnull(a.createDateTime, '')) AS postDateTime, round(ifnull(a.total, 0), 4) "
          "AS total, ifnull(a.summery, '') AS summery, ifnull(a.comment, '') AS comment FROM djindex AS a LEFT JOIN "
          "baseWLDW AS w ON w.id = a.wldw_id LEFT JOIN baseDQ AS d ON d.id = w.dq_id LEFT JOIN baseZY AS z ON z.id = "
          "a.jsr_id LEFT JOIN baseBM AS b ON b.id = a.dep_id LEFT JOIN baseZY AS r ON r.id = a.rec_id%2 ORDER BY "
          "substr(a.date, 1, 10), a.id")
          .arg(TypeCaptions(QStringLiteral("a.djType")), w.sql());
  procs::Answer(c, sql, w.binds());
}

void PickNumber(ProcContext& c) {
  RequirePickingRight(c);
  const QDate today = QDate::currentDate();
  const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
  Statement up = c.statement(QStringLiteral(
      "INSERT INTO sysbillNo(billType, BillDate, DayMaxNo) VALUES(?1, ?2, 1) ON CONFLICT(billType, BillDate) DO UPDATE "
      "SET DayMaxNo = ifnull(DayMaxNo, 0) + 1"));
  up.bind(1, Value(int64_t(kPickCounter))).bind(2, day);
  up.step();
  Statement st = c.statement(QStringLiteral("SELECT DayMaxNo FROM sysbillNo WHERE billType = ?1 AND BillDate = ?2"));
  st.bind(1, Value(int64_t(kPickCounter))).bind(2, day);
  const qint64 n = st.step() ? st.integer(0) : 1;
  c.setOutput(QStringLiteral("billcode"),
              QStringLiteral("BH%1-%2").arg(today.toString(QStringLiteral("yyyyMMdd"))).arg(n, 4, 10, QLatin1Char('0')));
}

void PickDone(ProcContext& c) {
  RequirePickingRight(c);
  std::vector<qint64> ids = IdList(c.param(QStringLiteral("ids")));
  ids.erase(std::remove(ids.begin(), ids.end(), 0), ids.end());
  Where w;
  w.add(QStringLiteral("dj_state = 1 AND ifnull(isbeihe, 0) = 0"));
  w.in(QStringLiteral("djType"), kPickTypes);
  w.in(QStringLiteral("id"), ids);
  if (ids.empty()) {
    c.setOutput(QStringLiteral("count"), qint64(0));
    return;
  }
  Statement st(c.db(), QStringLiteral("UPDATE djindex SET isbeihe = 1") + w.sql());
  for (size_t i = 0; i < w.binds().size(); ++i) st.bind(int(i) + 1, w.binds()[i]);
  st.step();
  c.setOutput(QStringLiteral("count"), qint64(sqlite3_changes(c.db())));
}

}  // namespace

TOVRIN_REGISTER_PROC("PX_Get_KGBHTJ", PickingList);
TOVRIN_REGISTER_PROC("P_JXC_DJ_PickNo", PickNumber);
TOVRIN_REGISTER_PROC("P_JXC_DJ_PickDone", PickDone);

}  // namespace tovrin::server::report
