#include "appserver/demo/DemoOpenings.h"

#include <QDate>

#include "appserver/demo/DemoAccounts.h"
#include "appserver/demo/DemoCalls.h"
#include "appserver/demo/DemoReports.h"
#include "appserver/demo/DemoSupport.h"
#include "common/Error.h"
#include "common/Money.h"

namespace tovrin::server::demo {

namespace {

QString Amount(double v) { return Money::fromDouble(v).toString(2); }

struct OpeningGoods {
  qint64 id;
  double buy;
  bool batch;
  int shelfLife;
};

std::vector<OpeningGoods> Goods(sqlite3* db) {
  std::vector<OpeningGoods> out;
  Statement st(db, QStringLiteral("SELECT id, latestBuyPrice, isPici, yxqNum FROM basegoods WHERE sonnum = 0 ORDER BY id"));
  while (st.step()) out.push_back({st.integer(0), st.real(1), st.integer(2) != 0, int(st.integer(3))});
  return out;
}

// 期初库存商品: the main warehouse holds every goods, the shop every third;
// a batch goods comes in one batch per warehouse, made some months ago.
void OpeningStock(DemoCalls& calls) {
  Rng r(20150818);
  const QDate today = QDate::currentDate();
  for (const OpeningGoods& g : Goods(calls.db())) {
    for (const qint64 stock : {kMainStock, kShopStock}) {
      if (stock == kShopStock && g.id % 3 != 0) continue;
      const double qty = stock == kMainStock ? r.range(60, 300) : r.range(10, 60);
      ParamList p;
      p.setValue(QStringLiteral("goodsid"), g.id);
      p.setValue(QStringLiteral("stockid"), stock);
      p.setValue(QStringLiteral("Qty"), qty);
      p.setValue(QStringLiteral("Total"), Amount(LineAmount(qty, g.buy)));
      if (g.batch) {
        const QDate made = today.addDays(-100 - r.range(10, 90));
        p.setEscaped(QStringLiteral("ph"), QStringLiteral("P") + made.toString(QStringLiteral("yyyyMMdd")));
        p.setEscaped(QStringLiteral("outDate"), made.toString(QStringLiteral("yyyy-MM-dd")));
        p.setEscaped(QStringLiteral("yxqDate"), made.addDays(g.shelfLife).toString(QStringLiteral("yyyy-MM-dd")));
      }
      calls.call(QStringLiteral("P_JXC_INI_GoodsStock"), p);
    }
  }
}

// 期初应收应付 and 期初职员应收应付: receivable, payable, advance received, advance paid.
void OpeningBalances(DemoCalls& calls) {
  struct Balance {
    const char* proc;
    qint64 id;
    double ys, yf, yushou, yufu;
  } const balances[] = {
      {"P_JXC_INI_baseWLDW", 121, 3200, 0, 0, 0},    {"P_JXC_INI_baseWLDW", 124, 1850.5, 0, 0, 0},
      {"P_JXC_INI_baseWLDW", 127, 5600, 0, 0, 0},    {"P_JXC_INI_baseWLDW", 130, 0, 0, 1000, 0},
      {"P_JXC_INI_baseWLDW", 103, 0, 8600, 0, 0},    {"P_JXC_INI_baseWLDW", 109, 0, 12500, 0, 0},
      {"P_JXC_INI_baseWLDW", 112, 0, 0, 0, 2000},    {"PX_UP_INI_ZYYSYF", staff::kSellerZhang, 1500, 0, 0, 0},
  };
  for (const Balance& b : balances) {
    ParamList p;
    p.setValue(QStringLiteral("id"), b.id);
    p.setValue(QStringLiteral("ysTotal"), Amount(b.ys));
    p.setValue(QStringLiteral("yfTotal"), Amount(b.yf));
    p.setValue(QStringLiteral("yuShouTotal"), Amount(b.yushou));
    p.setValue(QStringLiteral("yufuTotal"), Amount(b.yufu));
    calls.call(QString::fromLatin1(b.proc), p);
  }
}

void OpeningAccount(DemoCalls& calls, qint64 account, double total) {
  ParamList p;
  p.setValue(QStringLiteral("id"), account);
  p.setValue(QStringLiteral("Total"), Amount(total));
  calls.call(QStringLiteral("P_JXC_INI_baseKM"), p);
}

// 期初财务数据: the money and the fixed assets, then the paid-in capital as
// the opening balance sheet leaves it (assets less liabilities and equity).
void OpeningAccounts(DemoCalls& calls) {
  using namespace account;
  OpeningAccount(calls, kCash, 20000);
  OpeningAccount(calls, kBankIcbc, 300000);
  OpeningAccount(calls, kBankCcb, 150000);
  OpeningAccount(calls, kOfficeEquipment, 12000);
  OpeningAccount(calls, kVehicles, 85000);
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), QStringLiteral("资产负债表"));
  p.setValue(QStringLiteral("kmStr"), QStringLiteral(";czy_id=1"));
  const auto sheet = calls.rows(QStringLiteral("PX_Get_KM"), p);
  Money assets, claims;
  for (sheet->first(); !sheet->eof(); sheet->next()) {
    const qint64 id = sheet->fieldByName(QStringLiteral("id")).asInteger();
    const Money total = Money::fromDouble(sheet->fieldByName(QStringLiteral("Total")).asFloat());
    if (id == kAssets) assets = total;
    if (id == kLiabilities || id == kEquity) claims += total;
  }
  if (assets == Money()) throw Error(QStringLiteral("演示数据：期初资产负债表没有资产"));
  OpeningAccount(calls, kCapital, (assets - claims).toDouble());
}

}  // namespace

void AddOpenings(DemoCalls& calls) {
  OpeningStock(calls);
  OpeningBalances(calls);
  OpeningAccounts(calls);
  ExecOrThrow(calls.db(), QStringLiteral("UPDATE sysData SET sysValue = '1' WHERE name = 'isOpen'"));
}

}  // namespace tovrin::server::demo
