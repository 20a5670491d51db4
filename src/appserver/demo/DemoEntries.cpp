#include "appserver/demo/DemoEntries.h"

#include <QDate>
#include <QStringList>

#include "appserver/demo/DemoCalls.h"
#include "appserver/demo/DemoReports.h"
#include "appserver/demo/DemoSupport.h"
#include "common/Error.h"
#include "common/Money.h"

namespace tovrin::server::demo {

namespace {

constexpr qint64 kWholesaleCustomer = 122, kSupplier = 103, kRetailCustomers = 6;  // the retail customers' class

QString Day(int daysFromToday) { return QDate::currentDate().addDays(daysFromToday).toString(QStringLiteral("yyyy-MM-dd")); }
QString Price(double v) { return Money::fromDouble(v).toString(2); }

Value Packet(const QStringList& fields, const std::vector<QStringList>& rows) {
  return Value::packet(TextRowsPacket(fields, rows));
}

void Save(DemoCalls& calls, const char* kind, const char* key, ParamList p, const Value& lines) {
  p.setValue(QStringLiteral("kind"), QLatin1String(kind));
  p.setValue(QStringLiteral("EntryKey"), QLatin1String(key));
  calls.call(QStringLiteral("THJService.SaveEntries"), p, {lines});
}

}  // namespace

void AddEntries(DemoCalls& calls) {
  const auto goods = DemoGoods(calls.db(), 6);
  if (goods.size() < 6) throw Error(QStringLiteral("演示商品不足"));
  const auto id = [&goods](size_t i, bool unit = false) { return QString::number(unit ? goods[i].second : goods[i].first); };

  // contract prices: what the wholesale customer buys at and we pay for it
  ParamList prices;
  prices.setValue(QStringLiteral("wldwid"), kWholesaleCustomer);
  prices.setEscaped(QStringLiteral("name"), QStringLiteral("年度供货合同价"));
  prices.setEscaped(QStringLiteral("comment"), QStringLiteral("按合同执行至年底"));
  Save(calls, "HeTong", "demo-hetong-1", prices,
       Packet({"goodsid", "unitid", "buyPrice", "salePrice"},
              {{id(0), id(0, true), Price(2.4), Price(3.1)}, {id(1), id(1, true), Price(3.2), Price(4.2)},
               {id(2), id(2, true), Price(4.1), Price(5.3)}}));

  // a contract archive with a supplier
  ParamList archive;
  archive.setEscaped(QStringLiteral("code"), QStringLiteral("HT-2026-001"));
  archive.setEscaped(QStringLiteral("name"), QStringLiteral("饮料年度采购合同"));
  archive.setValue(QStringLiteral("billdate"), Day(-40));
  archive.setValue(QStringLiteral("wldw_id"), kSupplier);
  archive.setValue(QStringLiteral("jsr_id"), staff::kBuyerLi);
  archive.setEscaped(QStringLiteral("beizhu"), QStringLiteral("月结30天"));
  Save(calls, "DangAn", "demo-dangan-1", archive,
       Packet({"sp_id", "unitid", "qty", "price", "total", "rowbeizhu", "rowbeizhu1", "rowbeizhu2", "rowbeizhu3", "rowbeizhu4", "rowbeizhu5"},
              {{id(3), id(3, true), "500", Price(2.3), Price(1150), QStringLiteral("分批到货"), {}, {}, {}, {}, {}},
               {id(4), id(4, true), "300", Price(3.0), Price(900), {}, {}, {}, {}, {}, {}}}));

  // a price promotion for the retail customers over this month
  ParamList promotion;
  promotion.setEscaped(QStringLiteral("name"), QStringLiteral("月末饮品特价"));
  promotion.setValue(QStringLiteral("khid"), kRetailCustomers);
  promotion.setValue(QStringLiteral("BeginDate"), Day(-10));
  promotion.setValue(QStringLiteral("EndDate"), Day(20));
  promotion.setValue(QStringLiteral("ismzcx"), QStringLiteral("0"));
  promotion.setEscaped(QStringLiteral("comment"), QStringLiteral("门店同步执行"));
  Save(calls, "CuXiao", "demo-cuxiao-1", promotion,
       Packet({"rowno", "goodsid", "unitid", "cxPrice", "cxDiscount"},
              {{"1", id(0), id(0, true), Price(2.8), "0.9"}, {"2", id(5), id(5, true), Price(4.5), "0.85"}}));
}

}  // namespace tovrin::server::demo
