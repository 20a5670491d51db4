#include "appserver/demo/DemoSales.h"

#include "appserver/SqlUtil.h"
#include "appserver/demo/DemoAccounts.h"
#include "appserver/demo/DemoReports.h"
#include "common/Error.h"

namespace tovrin::server::demo {

namespace {

constexpr int kSale = 1, kSalesOrder = 4;
using Line = DemoDocument::Line;

qint64 Order(sqlite3* db, qint64 customer, int daysBack, const std::vector<Line>& lines, double deposit,
             const QString& summary) {
  DemoDocument d;
  d.type = kSalesOrder;
  d.day = QDate::currentDate().addDays(-daysBack);
  d.partner = customer;
  d.lines = lines;
  d.summary = summary;
  d.received = deposit;
  d.account = account::kCash;
  d.due = d.day.addDays(10);  // to be delivered within ten days
  return PostDemoDocument(db, d);
}

// A sale of the given quantities of the order's lines (0 leaves a line out).
void Ship(sqlite3* db, qint64 order, int daysBack, const std::vector<double>& qty, const QString& summary) {
  DemoDocument d;
  d.type = kSale;
  d.day = QDate::currentDate().addDays(-daysBack);
  d.summary = summary;
  Statement st(db, QStringLiteral("SELECT l.orderid, l.goodsid, l.unitid, l.Price, h.wldw_id FROM djList AS l JOIN djindex AS h "
                                  "ON h.id = l.id WHERE l.id = ?1 AND l.goodsid > 0 ORDER BY l.rowno, l.orderid"));
  st.bind(1, Value(int64_t(order)));
  for (size_t i = 0; st.step(); ++i) {
    d.partner = st.integer(4);
    if (i < qty.size() && qty[i] > 0) d.lines.push_back({st.integer(1), st.integer(2), qty[i], st.real(3), false, st.integer(0)});
  }
  PostDemoDocument(db, d);
}

}  // namespace

void AddSalesDocuments(sqlite3* db) {
  const auto g = DemoGoods(db, 3);
  if (g.size() < 3) throw Error(QStringLiteral("演示商品不足"));
  const qint64 partly = Order(db, 122, 20, {{g[0].first, g[0].second, 10, 15}, {g[1].first, g[1].second, 6, 22}}, 100,
                              QStringLiteral("月度备货"));
  Ship(db, partly, 15, {10, 3}, QStringLiteral("按订单发货"));
  const qint64 whole = Order(db, 123, 18, {{g[2].first, g[2].second, 4, 30}}, 0, QString());
  Ship(db, whole, 12, {4}, QStringLiteral("按订单发货"));
  Order(db, 124, 8, {{g[0].first, g[0].second, 5, 15}, {g[1].first, g[1].second, 2, 22}}, 50, QStringLiteral("预订，已收订金"));
  const qint64 stopped = Order(db, 125, 25, {{g[1].first, g[1].second, 3, 22}}, 0, QStringLiteral("客户取消"));
  // force-completed as 强制完成 of the order query leaves it
  ExecOrThrow(db, QStringLiteral("UPDATE djindex SET isOver = 2 WHERE id = %1; UPDATE djList SET isOver = 2 WHERE id = %1 AND "
                                 "ifnull(isOver, 0) = 0")
                      .arg(stopped));
}

}  // namespace tovrin::server::demo
