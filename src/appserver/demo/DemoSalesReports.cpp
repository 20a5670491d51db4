#include "appserver/demo/DemoSalesReports.h"

#include "appserver/SqlUtil.h"
#include "appserver/demo/DemoReports.h"
#include "common/Error.h"

namespace tovrin::server::demo {

void AddSalesReportData(sqlite3* db) {
  const auto g = DemoGoods(db, 3);
  if (g.size() < 3) throw Error(QStringLiteral("演示商品不足"));
  const QDate today = QDate::currentDate();
  DemoDocument exchange;
  // 2 of the first goods taken back (the first set, negated as the goods
  // coming back against a sale's way), 3 of the second sold
  exchange.type = 3;
  exchange.day = today.addDays(-6);
  exchange.partner = 122;
  exchange.lines = {{g[0].first, g[0].second, -2, 15}};
  exchange.lines2 = {{g[1].first, g[1].second, 3, 22}};
  exchange.issuedFrom = 1;
  exchange.summary = QStringLiteral("客户换货");
  PostDemoDocument(db, exchange);
  DemoDocument gift;
  gift.type = 60;
  gift.day = today.addDays(-4);
  gift.partner = 123;
  gift.lines = {{g[2].first, g[2].second, 1, 0, true}};
  gift.issuedFrom = 1;
  gift.summary = QStringLiteral("开业赠送");
  PostDemoDocument(db, gift);
  // by goods: 2 % up to 1000 and 3 % above on every goods; by employee: 1 %
  // up to 5000 and 2 % above on every employee
  ExecOrThrow(db, QStringLiteral(
                      "INSERT INTO basetcIndex(id, code, name, tclxid, del, itype, summery, comment, updateTime, rec_id) "
                      "VALUES(1, 'TC01', '商品销售提成', 0, 0, 0, '', '', '%1 08:00:00', 1), (2, 'TC02', '职员销售提成', 1, 0, "
                      "0, '', '', '%1 08:00:00', 1);"
                      "INSERT INTO basetcList(tcid, rowno, objid, down, up, tax) VALUES(1, 1, 0, 0, 1000, 2), (1, 2, 0, "
                      "1000, 0, 3), (2, 1, 0, 0, 5000, 1), (2, 2, 0, 5000, 0, 2);")
                      .arg(today.toString(QStringLiteral("yyyy-MM-dd"))));
}

}  // namespace tovrin::server::demo
