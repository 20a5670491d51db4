#include "appserver/demo/DemoConsign.h"

#include <QDate>

#include "appserver/SqlUtil.h"
#include "appserver/demo/DemoReports.h"
#include "common/Error.h"

namespace tovrin::server::demo {

namespace {

constexpr int kInReceipt = 45, kInReturn = 48, kInSettlement = 46, kInAdjustment = 50;
constexpr int kOutDelivery = 43, kOutReturn = 47, kOutSettlement = 44, kOutAdjustment = 49;
constexpr qint64 kCustomer = 101, kSupplier = 102, kWarehouse = 1;

qint64 Post(sqlite3* db, int type, int daysBack, qint64 partner, std::vector<DemoDocument::Line> lines, const char* summary,
            bool leaves = false) {
  DemoDocument d = DemoDoc(type, daysBack, partner, std::move(lines), summary);
  if (leaves) d.issuedFrom = kWarehouse;
  return PostDemoDocument(db, d);
}

// The line of a posted document (its first line of the goods).
qint64 LineOf(sqlite3* db, qint64 document, qint64 goods) {
  Statement st(db, QStringLiteral("SELECT orderid FROM djList WHERE id = ?1 AND goodsid = ?2 ORDER BY rowno, orderid LIMIT 1"));
  st.bind(1, Value(int64_t(document))).bind(2, Value(int64_t(goods)));
  if (!st.step()) throw Error(QStringLiteral("演示委托代销单据没有商品行"));
  return st.integer(0);
}

}  // namespace

void AddConsignDocuments(sqlite3* db) {
  const auto g = DemoGoods(db, 2);
  if (g.size() < 2) throw Error(QStringLiteral("演示商品不足"));
  const auto [a, ua] = g[0];
  const auto [b, ub] = g[1];
  const qint64 received = Post(db, kInReceipt, 9, kSupplier, {{a, ua, 20, 6}, {b, ub, 10, 9}}, "受托代销到货", true);
  const qint64 line = LineOf(db, received, a);
  Post(db, kInReturn, 6, kSupplier, {{a, ua, 2, 6, false, line}}, "受托商品退回", true);
  Post(db, kInSettlement, 4, kSupplier, {{a, ua, 8, 6.5, false, line}}, "受托代销结算");
  Post(db, kInAdjustment, 2, kSupplier, {{b, ub, 10, 0.5}}, "受托商品调价");
  const qint64 placed = Post(db, kOutDelivery, 8, kCustomer, {{a, ua, 6, 12}}, "委托代销发货", true);
  const qint64 sent = LineOf(db, placed, a);
  Post(db, kOutReturn, 5, kCustomer, {{a, ua, 1, 12, false, sent}}, "委托商品退回");
  Post(db, kOutSettlement, 3, kCustomer, {{a, ua, 3, 12.5, false, sent}}, "委托代销结算");
  Post(db, kOutAdjustment, 1, kCustomer, {{a, ua, 2, 0.5}}, "委托商品调价");
}

}  // namespace tovrin::server::demo
