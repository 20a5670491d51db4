#include "appserver/demo/DemoDistribution.h"

#include "appserver/SqlUtil.h"
#include "appserver/demo/DemoReports.h"
#include "common/Error.h"

namespace tovrin::server::demo {

namespace {
constexpr int kRequest = 61, kNote = 62, kAcceptance = 63;
constexpr qint64 kMain = 1, kShop = 2;
constexpr int kRewardGroupKind = 90;

qint64 FirstLine(sqlite3* db, qint64 bill) {
  Statement st(db, QStringLiteral("SELECT min(orderid) FROM djList WHERE id = ?1"));
  st.bind(1, Value(int64_t(bill)));
  return st.step() ? st.integer(0) : 0;
}

qint64 Distribute(sqlite3* db, int type, int daysBack, qint64 goods, qint64 unit, double qty, double price, qint64 source,
                  const char* summary) {
  DemoDocument d = DemoDoc(type, daysBack, 0, {{goods, unit, qty, price, false, source}}, summary);
  // from the main warehouse to the shop: the note keeps its shipping warehouse in IntoStock_id
  d.intoStock = type == kNote ? kMain : kShop;
  d.issuedFrom = type == kNote ? kShop : kMain;
  return PostDemoDocument(db, d);
}
}  // namespace

void AddDistributionDocuments(sqlite3* db) {
  const auto g = DemoGoods(db, 1);
  if (g.empty()) throw Error(QStringLiteral("演示商品不足"));
  const qint64 request = Distribute(db, kRequest, 4, g[0].first, g[0].second, 6, 8, 0, "门店补货");
  const qint64 note = Distribute(db, kNote, 3, g[0].first, g[0].second, 4, 8, FirstLine(db, request), "先送一部分");
  Distribute(db, kAcceptance, 2, g[0].first, g[0].second, 3, 8, FirstLine(db, note), "破损一件未收");
  // cash rewards of 0.5 a base unit on the two goods sold most, for their customers
  const QString most = QStringLiteral(
      "SELECT l.goodsid FROM djList AS l JOIN djindex AS a ON a.id = l.id WHERE a.djType = 1 AND a.dj_state = 2 AND "
      "l.goodsid > 0 GROUP BY l.goodsid ORDER BY count(*) DESC, l.goodsid LIMIT 2");
  ExecOrThrow(db, QStringLiteral("INSERT INTO baseXianJinJiangLi(wldwid, goodsid, unitid, Price, BeginDate, EndDate, comment) "
                                 "SELECT DISTINCT a.wldw_id, l.goodsid, u.id, 0.5, '', '', '演示' FROM djList AS l JOIN djindex AS "
                                 "a ON a.id = l.id JOIN baseGoodsUnit AS u ON u.Goodsid = l.goodsid AND u.fzdwid = 0 WHERE "
                                 "a.djType = 1 AND a.dj_state = 2 AND a.wldw_id > 0 AND l.goodsid IN (%1)")
                      .arg(most));
  ExecOrThrow(db, QStringLiteral("INSERT INTO baseKuCunChaXun(mokuaileixing, name, czy_id, itype, groupid, ckid, ckName) "
                                 "VALUES(%1, '默认组', 1, 0, 0, 0, '')")
                      .arg(kRewardGroupKind));
  ExecOrThrow(db, QStringLiteral("INSERT INTO baseKuCunChaXun(mokuaileixing, name, czy_id, itype, groupid, ckid, ckName) "
                                 "SELECT %1, '', 1, 1, (SELECT max(id) FROM baseKuCunChaXun WHERE mokuaileixing = %1 AND itype = 0), "
                                 "g.id, g.fullname FROM basegoods AS g WHERE g.id IN (%2)")
                      .arg(kRewardGroupKind)
                      .arg(most));
}

}  // namespace tovrin::server::demo
