#include "appserver/demo/DemoReports.h"

#include <QDate>

#include "appserver/SqlUtil.h"
#include "appserver/demo/DemoSupport.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"
#include "common/Money.h"
#include "platform/data/DataSet.h"

namespace tovrin::server::demo {

namespace {

constexpr int kReceipt = 5, kReturn = 6, kExchange = 7, kGiftReceipt = 59;
constexpr qint64 kSupplier = 102;
const QString kGift = QStringLiteral("赠品");
using Line = DemoDocument::Line;

QString Text(double v, int decimals) { return Money::fromDouble(v).toString(decimals); }

// Whom a document of the type has for its handler: the buyers handle what
// comes from suppliers, the sellers what goes to customers, the keepers the
// stock documents, the office the money; the day picks one of them.
qint64 HandlerOf(int type, const QDate& day) {
  using namespace staff;
  static const QSet<int> buying = {5, 6, 7, 8, 22, 23, 35, 36, 37, 45, 46, 48, 50, 53, 54, 55, 59, 64, 67, 68, 72};
  static const QSet<int> selling = {1, 2, 3, 4, 21, 38, 39, 40, 43, 44, 47, 49, 51, 52, 60, 65, 69, 70, 71};
  static const QSet<int> stock = {9, 10, 11, 12, 13, 14, 15, 16, 41, 42, 56, 57, 58, 61, 62, 63, 73};
  const qint64 n = day.toJulianDay();
  if (buying.contains(type)) return n % 2 ? kBuyerLi : kBuyerChen;
  if (selling.contains(type)) {
    const qint64 sellers[] = {kSellerZhang, kSellerWang, kSellerLiu, kSellerHuang};
    return sellers[n % 4];
  }
  if (stock.contains(type)) return n % 2 ? kKeeperZhao : kKeeperYang;
  return kManagerZhou;
}

qint64 Post(sqlite3* db, int type, const QDate& day, const std::vector<Line>& lines, const QString& summary,
            const std::vector<Line>& lines2 = {}) {
  DemoDocument d = DemoDoc(type, int(day.daysTo(QDate::currentDate())), kSupplier, lines, "");
  d.lines2 = lines2;
  d.summary = summary;
  // an exchange names the warehouse its returned goods leave (换出仓库) as the form does
  if (type == kExchange) d.issuedFrom = kMainStock;
  return PostDemoDocument(db, d);
}

}  // namespace

qint64 DepartmentOf(qint64 employee) {
  using namespace staff;
  switch (employee) {
    case kBuyerLi:
    case kBuyerChen: return kPurchasing;
    case kSellerZhang:
    case kSellerWang:
    case kSellerLiu:
    case kSellerHuang: return kSales;
    case kKeeperZhao:
    case kKeeperYang: return kStores;
    default: return kDirection;
  }
}

bool MoneyComesIn(int type) {
  int sign = 0;
  return (bills::PartnerSide(type, &sign) == 's' && sign > 0) || type == kReturn || type == 4 || type == 21 || type == 33;
}

double LineAmount(double qty, double price) {
  return Money::fromString((Money::fromDouble(qty) * Money::fromDouble(price)).toString(2)).toDouble();
}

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
  const int direction = bills::StockDirection(type);
  const qint64 into = d.intoStock > 0 ? d.intoStock : kMainStock;
  // goods that leave take the header's issuing warehouse; the others land in the receiving one
  const qint64 lineStock = direction < 0 ? 0 : into;
  Money total;
  auto lineSet = [&total, lineStock](DataSet& ds, const std::vector<Line>& lines) {
    for (const char* f : {"goodsid", "unitid", "rate", "qty", "Price", "Total", "discount", "discountprice", "discounttotal",
                          "tax", "taxprice", "taxTotalSum", "IntoStock_id", "RowTypeName", "s_orderid"})
      ds.addFieldDef(QLatin1String(f), FieldType::String, 40);
    ds.createDataSet();
    for (const Line& l : lines) {
      const double price = l.gift ? 0 : l.price;
      const double amount = LineAmount(l.qty, price);
      total += Money::fromDouble(amount);
      const QString a = Text(amount, 2), p = Text(price, 4);
      ds.appendRecord({QString::number(l.goods), QString::number(l.unit), QStringLiteral("1"), Text(l.qty, 4), p, a,
                       QStringLiteral("1"), p, a, QStringLiteral("0"), p, a, QString::number(l.stock > 0 ? l.stock : lineStock),
                       l.gift ? kGift : QString(), QString::number(l.sourceLine)});
    }
  };
  DataSet ds, ds2;
  lineSet(ds, d.lines);
  if (!d.lines2.empty()) lineSet(ds2, d.lines2);
  const qint64 handler = d.handler > 0 ? d.handler : HandlerOf(type, d.day);
  bills::SaveRequest rq;
  rq.header.setValue(QStringLiteral("date"), d.day.toString(QStringLiteral("yyyy-MM-dd")));
  rq.header.setValue(QStringLiteral("djType"), qint64(type));
  rq.header.setValue(QStringLiteral("wldw_id"), d.partner);
  rq.header.setValue(QStringLiteral("jsr_id"), handler);
  rq.header.setValue(QStringLiteral("dep_id"), DepartmentOf(handler));
  // a sale and a purchase return name the warehouse the goods leave; the others the receiving one
  if (type == kReturn || type == 1) rq.header.setValue(QStringLiteral("OutStock_id"), kMainStock);
  else rq.header.setValue(QStringLiteral("IntoStock_id"), into);
  if (d.issuedFrom > 0) rq.header.setValue(QStringLiteral("OutStock_id"), d.issuedFrom);
  rq.header.setValue(QStringLiteral("total"), total.toString(2));
  rq.header.setEscaped(QStringLiteral("summery"), d.summary);
  if (d.due.isValid()) rq.header.setValue(QStringLiteral("sfkDate"), d.due.toString(QStringLiteral("yyyy-MM-dd")));
  rq.header.setValue(QStringLiteral("billDiscount"), QStringLiteral("1"));
  DataSet acc;
  for (const char* f : {"km_id", "type", "dbtotal", "Lendtotal"}) acc.addFieldDef(QLatin1String(f), FieldType::String, 20);
  acc.createDataSet();
  if (d.received > 0 && d.account > 0) {
    // money paid with the document (a sales order's deposit, a sale's payment, a purchase paid at once)
    const QString paid = Text(d.received, 2), none = QStringLiteral("0");
    const bool in = MoneyComesIn(type);
    acc.appendRecord({QString::number(d.account), QStringLiteral("1"), in ? paid : none, in ? none : paid});
    rq.header.setValue(QStringLiteral("sfkTotal"), paid);
    rq.header.setValue(QStringLiteral("sfkKm_id"), d.account);
    rq.accounts = &acc;
  }
  rq.header.setValue(QStringLiteral("OldBillid"), QStringLiteral("0"));
  rq.lines = &ds;
  if (!d.lines2.empty()) rq.lines2 = &ds2;
  rq.post = d.post;
  rq.operatorId = QStringLiteral("1");
  rq.checkRights = false;
  return bills::SaveBill(db, rq);
}

void AddReportDocuments(sqlite3* db) {
  const auto goods = DemoGoods(db, 4);
  if (goods.size() < 4) throw Error(QStringLiteral("演示商品不足"));
  const QDate today = QDate::currentDate();
  const auto line = [&goods](size_t i, double qty, double price, bool gift = false) {
    return Line{goods[i].first, goods[i].second, qty, price, gift};
  };
  const qint64 wrong = Post(db, kReceipt, today.addDays(-12), {line(0, 20, 8.5), line(1, 10, 12)}, QStringLiteral("数量录错，已红冲"));
  bills::RedReverse(db, wrong, QStringLiteral("1"));
  Post(db, kReceipt, today.addDays(-11), {line(0, 12, 8.5), line(1, 10, 12), line(2, 2, 5, true)},
       QStringLiteral("重新到货，附赠品"));
  Post(db, kReturn, today.addDays(-5), {line(1, 3, 12)}, QStringLiteral("包装破损退货"));
  // 4 of the first goods sent back, 6 of the fourth taken instead (the first set leaves)
  Post(db, kExchange, today.addDays(-9), {line(0, -4, 8.5)}, QStringLiteral("规格不符换货"), {line(3, 6, 5.5)});
  Post(db, kGiftReceipt, today.addDays(-14), {line(2, 5, 5, true)}, QStringLiteral("供应商随货赠品"));
  Post(db, kGiftReceipt, today.addDays(-7), {line(3, 3, 5.5, true)}, QStringLiteral("年终答谢赠品"));
}

}  // namespace tovrin::server::demo
