#include "appserver/demo/DemoStock.h"

#include "appserver/SqlUtil.h"
#include "appserver/demo/DemoReports.h"
#include "common/Error.h"

namespace tovrin::server::demo {

namespace {

constexpr int kOtherIssue = 10, kOtherReceipt = 11, kLoss = 12, kOverflow = 13, kPriceTransfer = 16;
constexpr qint64 kShop = 2;

void Post(sqlite3* db, int type, int daysBack, const DemoDocument::Line& line, const QString& summary, qint64 from = 0) {
  DemoDocument d;
  d.type = type;
  d.day = QDate::currentDate().addDays(-daysBack);
  d.lines = {line};
  d.summary = summary;
  d.issuedFrom = from;
  PostDemoDocument(db, d);
}

}  // namespace

void AddStockDocuments(sqlite3* db) {
  const auto g = DemoGoods(db, 3);
  if (g.size() < 3) throw Error(QStringLiteral("演示商品不足"));
  Post(db, kLoss, 9, {g[0].first, g[0].second, 1, 8.5}, QStringLiteral("破损报损"));
  Post(db, kOverflow, 8, {g[1].first, g[1].second, 2, 12}, QStringLiteral("盘点报溢"));
  Post(db, kOtherReceipt, 7, {g[2].first, g[2].second, 5, 5}, QStringLiteral("样品入库"));
  Post(db, kOtherIssue, 6, {g[1].first, g[1].second, 1, 12}, QStringLiteral("领用出库"));
  // one unit of a goods the shop holds back into the main warehouse at a new price
  Statement st(db, QStringLiteral("SELECT s.goodsid, (SELECT u.id FROM baseGoodsUnit AS u WHERE u.Goodsid = s.goodsid ORDER BY "
                                  "u.fzdwid, u.id LIMIT 1), s.price FROM baseGoodsStock AS s JOIN basegoods AS b ON b.id = "
                                  "s.goodsid WHERE s.stockid = ?1 AND s.Qty >= 1 AND ifnull(b.isPici, 0) = 0 ORDER BY s.goodsid "
                                  "LIMIT 1"));
  st.bind(1, Value(int64_t(kShop)));
  if (st.step())
    Post(db, kPriceTransfer, 4, {st.integer(0), st.integer(1), 1, st.real(2) + 1}, QStringLiteral("门店退回总仓"), kShop);
}

}  // namespace tovrin::server::demo
