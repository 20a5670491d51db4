#include "appserver/demo/DemoReports.h"

#include <QDate>

#include "appserver/SqlUtil.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"
#include "platform/data/DataSet.h"

namespace tovrin::server::demo {

namespace {

constexpr int kReceipt = 5, kReturn = 6;
constexpr qint64 kSupplier = 102, kWarehouse = 1;
const QString kGift = QStringLiteral("赠品");
using Line = DemoDocument::Line;

qint64 Post(sqlite3* db, int type, const QDate& day, const std::vector<Line>& lines, const QString& summary) {
  DemoDocument d;
  d.type = type;
  d.day = day;
  d.partner = kSupplier;
  d.lines = lines;
  d.summary = summary;
  return PostDemoDocument(db, d);
}

}  // namespace

std::vector<std::pair<qint64, qint64>> DemoGoods(sqlite3* db, int n) {
  std::vector<std::pair<qint64, qint64>> out;
  Statement st(db, QStringLiteral("SELECT g.id, u.id FROM basegoods AS g JOIN baseGoodsUnit AS u ON u.Goodsid = g.id AND "
                                  "u.fzdwid = 0 WHERE g.sonnum = 0 AND g.del = 0 AND g.isPici = 0 ORDER BY g.id LIMIT ?1"));
  st.bind(1, Value(int64_t(n)));
  while (st.step()) out.emplace_back(st.integer(0), st.integer(1));
  return out;
}

DemoDocument DemoDoc(int type, int daysBack, qint64 partner, std::vector<DemoDocument::Line> lines, const char* summary) {
  DemoDocument d;
  d.type = type;
  d.day = QDate::currentDate().addDays(-daysBack);
  d.partner = partner;
  d.lines = std::move(lines);
  d.summary = QString::fromUtf8(summary);
  return d;
}

qint64 PostDemoDocument(sqlite3* db, const DemoDocument& d) {
  const int type = d.type;
  const qint64 into = d.intoStock > 0 ? d.intoStock : kWarehouse;
  double total = 0;
  auto lineSet = [&total, into](DataSet& ds, const std::vector<Line>& lines) {
    for (const char* f : {"goodsid", "unitid", "rate", "qty", "Price", "Total", "discount", "discountprice", "discounttotal",
                          "taxprice", "taxTotalSum", "IntoStock_id", "RowTypeName", "s_orderid"})
      ds.addFieldDef(QLatin1String(f), FieldType::String, 40);
    ds.createDataSet();
    for (const Line& l : lines) {
      const double price = l.gift ? 0 : l.price;
      const QString a = QString::number(l.qty * price), p = QString::number(price);
      total += l.qty * price;
      ds.appendRecord({QString::number(l.goods), QString::number(l.unit), QStringLiteral("1"), QString::number(l.qty), p, a,
                       QStringLiteral("1"), p, a, p, a, QString::number(into), l.gift ? kGift : QString(),
                       QString::number(l.sourceLine)});
    }
  };
  DataSet ds, ds2;
  lineSet(ds, d.lines);
  if (!d.lines2.empty()) lineSet(ds2, d.lines2);
  bills::SaveRequest rq;
  rq.header.setValue(QStringLiteral("date"), d.day.toString(QStringLiteral("yyyy-MM-dd")));
  rq.header.setValue(QStringLiteral("djType"), qint64(type));
  rq.header.setValue(QStringLiteral("wldw_id"), d.partner);
  rq.header.setValue(QStringLiteral("jsr_id"), qint64(3));
  rq.header.setValue(QStringLiteral("dep_id"), qint64(2));
  // goods leave from OutStock_id (the returns and the sales)
  rq.header.setValue(type == kReturn || type == 1 ? QStringLiteral("OutStock_id") : QStringLiteral("IntoStock_id"),
                     type == kReturn || type == 1 ? kWarehouse : into);
  if (d.issuedFrom > 0) rq.header.setValue(QStringLiteral("OutStock_id"), d.issuedFrom);
  rq.header.setValue(QStringLiteral("total"), total);
  rq.header.setEscaped(QStringLiteral("summery"), d.summary);
  DataSet acc;
  for (const char* f : {"km_id", "type", "dbtotal", "Lendtotal"}) acc.addFieldDef(QLatin1String(f), FieldType::String, 20);
  acc.createDataSet();
  if (d.received > 0 && d.account > 0) {
    // money received with the document (a sales order's deposit, a sale's payment)
    acc.appendRecord({QString::number(d.account), QStringLiteral("1"), QString::number(d.received), QStringLiteral("0")});
    rq.header.setValue(QStringLiteral("sfkTotal"), d.received);
    rq.header.setValue(QStringLiteral("sfkKm_id"), d.account);
    rq.accounts = &acc;
  }
  rq.header.setValue(QStringLiteral("OldBillid"), QStringLiteral("0"));
  rq.lines = &ds;
  if (!d.lines2.empty()) rq.lines2 = &ds2;
  rq.post = true;
  rq.operatorId = QStringLiteral("1");
  rq.checkRights = false;
  return bills::SaveBill(db, rq);
}

void AddReportDocuments(sqlite3* db) {
  const auto goods = DemoGoods(db, 3);
  if (goods.size() < 3) throw Error(QStringLiteral("演示商品不足"));
  const QDate today = QDate::currentDate();
  const qint64 wrong = Post(db, kReceipt, today.addDays(-12),
                            {{goods[0].first, goods[0].second, 20, 8.5}, {goods[1].first, goods[1].second, 10, 12}},
                            QStringLiteral("数量录错，已红冲"));
  bills::RedReverse(db, wrong, QStringLiteral("1"));
  Post(db, kReceipt, today.addDays(-11),
       {{goods[0].first, goods[0].second, 12, 8.5},
        {goods[1].first, goods[1].second, 10, 12},
        {goods[2].first, goods[2].second, 2, 5, true}},
       QStringLiteral("重新到货，附赠品"));
  Post(db, kReturn, today.addDays(-5), {{goods[1].first, goods[1].second, 3, 12}}, QStringLiteral("包装破损退货"));
}

}  // namespace tovrin::server::demo
