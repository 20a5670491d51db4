#include "appserver/demo/DemoContracts.h"

#include <QDate>
#include <cmath>

#include "appserver/SqlUtil.h"
#include "appserver/demo/DemoReports.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"
#include "platform/data/DataSet.h"

namespace tovrin::server::demo {

namespace {

constexpr int kSale = 1, kInquiry = 64, kQuotation = 65, kInvoiceByGoods = 68, kGiftContract = 71;
constexpr qint64 kSupplier = 104, kCustomer = 122, kGiftCustomer = 123;

qint64 Post(sqlite3* db, int type, qint64 partner, int daysBack, std::vector<DemoDocument::Line> lines, const QString& summary) {
  DemoDocument d;
  d.type = type;
  d.day = QDate::currentDate().addDays(-daysBack);
  d.partner = partner;
  d.lines = std::move(lines);
  d.summary = summary;
  return PostDemoDocument(db, d);
}

qint64 FirstLine(sqlite3* db, qint64 document) {
  Statement st(db, QStringLiteral("SELECT min(orderid) FROM djList WHERE id = ?1 AND goodsid > 0"));
  st.bind(1, Value(int64_t(document)));
  return st.step() ? st.integer(0) : 0;
}

// Half of the latest receipt line invoiced by goods.
void InvoiceHalfAReceiptLine(sqlite3* db) {
  Statement st(db, QStringLiteral("SELECT l.id, l.orderid, l.qty, l.taxTotalSum, a.wldw_id FROM djList AS l JOIN djindex AS a ON "
                                  "a.id = l.id WHERE a.djType = 5 AND a.dj_state = 2 AND a.isred = 0 AND a.isredword = 0 AND "
                                  "l.goodsid > 0 AND l.qty >= 2 ORDER BY a.date DESC, l.orderid LIMIT 1"));
  if (!st.step()) return;
  const qint64 receipt = st.integer(0), line = st.integer(1), partner = st.integer(4);
  const double qty = std::floor(st.real(2) / 2), amount = std::round(st.real(3) / st.real(2) * qty * 100) / 100;
  DataSet lines;
  for (const char* f : {"s_id", "s_orderid", "kpqty", "kpTotal"}) lines.addFieldDef(QLatin1String(f), FieldType::String, 40);
  lines.createDataSet();
  lines.appendRecord({QString::number(receipt), QString::number(line), QString::number(qty), QString::number(amount)});
  bills::SaveRequest rq;
  rq.header.setValue(QStringLiteral("date"), QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd")));
  rq.header.setValue(QStringLiteral("djType"), qint64(kInvoiceByGoods));
  rq.header.setValue(QStringLiteral("wldw_id"), partner);
  rq.header.setValue(QStringLiteral("jsr_id"), qint64(3));
  rq.header.setEscaped(QStringLiteral("comment"), QStringLiteral("FP20261227"));
  rq.header.setValue(QStringLiteral("kptotal"), amount);
  rq.header.setValue(QStringLiteral("OldBillid"), QStringLiteral("0"));
  rq.lines = &lines;
  rq.post = true;
  rq.operatorId = QStringLiteral("1");
  bills::SaveBill(db, rq);
}

}  // namespace

void AddContractDocuments(sqlite3* db) {
  const auto g = DemoGoods(db, 2);
  if (g.size() < 2) throw Error(QStringLiteral("演示商品不足"));
  Post(db, kInquiry, kSupplier, 9, {{g[0].first, g[0].second, 20, 14}}, QStringLiteral("年前备货询价"));
  Post(db, kQuotation, kCustomer, 7, {{g[0].first, g[0].second, 5, 15}, {g[1].first, g[1].second, 3, 22}}, QString());
  const qint64 contract = Post(db, kGiftContract, kGiftCustomer, 6,
                               {{g[0].first, g[0].second, 4, 15}, {g[1].first, g[1].second, 2, 22}}, QStringLiteral("年终赠品"));
  Post(db, kSale, kGiftCustomer, 3, {{g[0].first, g[0].second, 2, 15, false, FirstLine(db, contract)}}, QStringLiteral("按合同发货"));
  InvoiceHalfAReceiptLine(db);
}

}  // namespace tovrin::server::demo
