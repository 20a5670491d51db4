#include "appserver/demo/DemoWarehouse.h"

#include <QDate>

#include "appserver/SqlUtil.h"
#include "appserver/demo/DemoReports.h"
#include "common/Error.h"

namespace tovrin::server::demo {

namespace {
constexpr int kAssembly = 9, kOtherIssue = 10, kOtherReceipt = 11, kCostAdjustment = 14;
constexpr qint64 kCustomer = 101;

DemoDocument Doc(int type, int daysBack, std::vector<DemoDocument::Line> lines, const char* summary, qint64 partner = 0) {
  return DemoDoc(type, daysBack, partner, std::move(lines), summary);
}
}  // namespace

void AddWarehouseDocuments(sqlite3* db) {
  const auto g = DemoGoods(db, 3);
  if (g.size() < 3) throw Error(QStringLiteral("演示商品不足"));
  PostDemoDocument(db, Doc(kCostAdjustment, 5, {{g[0].first, g[0].second, 2, 9}}, "进价调整"));
  DemoDocument assembly = Doc(kAssembly, 5, {{g[1].first, g[1].second, -1, 0}}, "拆零组装");
  assembly.lines2 = {{g[2].first, g[2].second, 1, 15}};
  PostDemoDocument(db, assembly);
  PostDemoDocument(db, Doc(kOtherReceipt, 4, {{g[0].first, g[0].second, 3, 6}}, "客户寄存", kCustomer));
  PostDemoDocument(db, Doc(kOtherIssue, 3, {{g[0].first, g[0].second, 1, 6}}, "寄存取回", kCustomer));
  // the other-receipt analysis' default group of the goods received
  ExecOrThrow(db, QStringLiteral("INSERT INTO baseKuCunChaXun(mokuaileixing, name, czy_id, itype, groupid, ckid, ckName) "
                                 "VALUES(11, '默认组', 1, 0, 0, 0, '')"));
  ExecOrThrow(db, QStringLiteral("INSERT INTO baseKuCunChaXun(mokuaileixing, name, czy_id, itype, groupid, ckid, ckName) "
                                 "SELECT 11, '', 1, 1, (SELECT max(id) FROM baseKuCunChaXun WHERE mokuaileixing = 11 AND itype = "
                                 "0), g.id, g.fullname FROM basegoods AS g WHERE g.id IN (%1, %2)")
                      .arg(g[0].first)
                      .arg(g[2].first));
  // the warehouse's own count starts from the book's opening stock
  ExecOrThrow(db, QStringLiteral("INSERT INTO baseGoodsFlow(billid, orderid, djType, date, kind, goodsid, stockid, goodspc, wldw_id, "
                          "qty, total, costtotal, fdwqty) SELECT 0, 0, 0, date, 'swck', goodsid, stockid, 0, 0, qty, 0, 0, 0 "
                          "FROM baseGoodsFlow WHERE billid = 0 AND kind = ''"));
}

}  // namespace tovrin::server::demo
