#include "appserver/report/Drafts.h"

#include <sqlite3.h>

#include <QDateTime>

#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"

namespace tovrin::server::report {

using procs::ToInt;
using procs::V;

qint64 WriteGoodsDraft(sqlite3* db, const GoodsDraft& d) {
  const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  Statement head(db, QStringLiteral("INSERT INTO djindex(code, date, djType, dj_Caption, dj_state, isred, isredword, "
                                    "IntoStock_id, czy_id, createDateTime, summery) VALUES(?1, ?2, ?3, ?4, 1, 0, 0, ?5, ?6, "
                                    "?7, ?8)"));
  head.bind(1, d.code).bind(2, d.date).bind(3, V(d.type)).bind(4, d.caption).bind(5, V(d.stock));
  head.bind(6, V(ToInt(d.operatorId))).bind(7, now).bind(8, d.summery);
  head.step();
  const qint64 id = sqlite3_last_insert_rowid(db);
  Statement line(db, QStringLiteral("INSERT INTO djList(id, itype, rowno, goodsid, unit, unitid, rate, qty, BaseQty, "
                                    "IntoStock_id, dj_state) SELECT ?1, 0, ?2, g.id, 0, ifnull((SELECT u.id FROM "
                                    "baseGoodsUnit AS u WHERE u.Goodsid = g.id ORDER BY u.fzdwid, u.id LIMIT 1), 0), 1, ?3, "
                                    "?3, ?4, 1 FROM basegoods AS g WHERE g.id = ?5 AND g.sonnum = 0 AND g.del = 0"));
  int rowNo = 0;
  for (const auto& [goods, qty] : d.lines) {
    line.reset();
    line.bind(1, V(id)).bind(2, V(++rowNo)).bind(3, Value(qty)).bind(4, V(d.stock)).bind(5, V(goods));
    line.step();
  }
  return id;
}

}  // namespace tovrin::server::report
