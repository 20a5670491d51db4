#include "appserver/demo/DemoLoans.h"

#include <QDate>

#include "appserver/SqlUtil.h"
#include "appserver/demo/DemoReports.h"
#include "common/Error.h"

namespace tovrin::server::demo {

namespace {
constexpr qint64 kLender = 106, kBorrower = 107, kProcessor = 108;  // partners no other demonstration uses so

// What one unit of a goods held by a partner is worth (the price the forms
// give a line that brings it back).
double HeldPrice(sqlite3* db, const char* kind, qint64 partner, qint64 goods) {
  Statement st(db, QStringLiteral("SELECT CASE WHEN qty <> 0 THEN round(total / qty, 4) ELSE 0 END FROM baseOtherStock "
                                  "WHERE itype = ?1 AND wldw_id = ?2 AND goodsid = ?3"));
  st.bind(1, QString::fromUtf8(kind)).bind(2, Value(int64_t(partner))).bind(3, Value(int64_t(goods)));
  return st.step() ? st.real(0) : 0.0;
}
}  // namespace

void AddLoanDocuments(sqlite3* db) {
  const auto g = DemoGoods(db, 3);
  if (g.size() < 3) throw Error(QStringLiteral("演示商品不足"));
  const auto line = [&g](size_t i, double qty, double price) { return DemoDocument::Line{g[i].first, g[i].second, qty, price}; };
  PostDemoDocument(db, DemoDoc(35, 12, kLender, {line(0, 10, 6), line(1, 5, 4)}, "临时借货"));
  PostDemoDocument(db, DemoDoc(36, 9, kLender, {line(0, 3, HeldPrice(db, "借进", kLender, g[0].first))}, "归还部分"));
  PostDemoDocument(db, DemoDoc(37, 7, kLender, {line(0, 4, 7)}, "借货转进货"));
  PostDemoDocument(db, DemoDoc(38, 11, kBorrower, {line(1, 4, 4)}, "客户试用"));
  PostDemoDocument(db, DemoDoc(39, 8, kBorrower, {line(1, 1, HeldPrice(db, "借出", kBorrower, g[1].first))}, "试用退回"));
  PostDemoDocument(db, DemoDoc(40, 6, kBorrower, {line(1, 1, 10)}, "试用转销售"));
  PostDemoDocument(db, DemoDoc(53, 10, kProcessor, {line(2, 6, 5)}, "外发加工"));
  const double atProcessor = HeldPrice(db, "委外", kProcessor, g[2].first);
  PostDemoDocument(db, DemoDoc(54, 8, kProcessor, {line(2, 1, atProcessor)}, "退回余料"));
  // the completion: the materials used (negated) at what the processor holds
  // them for, and what came back finished for as much
  DemoDocument done = DemoDoc(55, 5, kProcessor, {line(2, -3, atProcessor)}, "加工完工");
  done.lines2 = {line(0, 2, atProcessor * 3 / 2)};
  PostDemoDocument(db, done);
}

}  // namespace tovrin::server::demo
