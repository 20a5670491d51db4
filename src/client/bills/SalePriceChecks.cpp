#include "client/bills/SalePriceChecks.h"

#include <cmath>
#include <vector>

#include "common/SqlText.h"
#include "platform/data/DataSet.h"

namespace tovrin::bills {

namespace {
double R4(double v) { return std::round(v * 10000.0) / 10000.0; }

std::vector<int> Examined(const ILineTable& t) {
  std::vector<int> rows;
  for (int r = 0; r < t.RowCount(); ++r)
    if (t.HasGoods(r) && !t.IsGift(r) && t.Id(QStringLiteral("sp_sptype"), r) != 1) rows.push_back(r);
  return rows;
}

void Add(QString& list, int row, qint64 goods, double p1, double p2) {
  if (!list.isEmpty()) list += QStringLiteral(" union all");
  list += QStringLiteral("\r\n select ") + SqlNum(row + 1) + QStringLiteral(" as row,") + SqlNum(goods) +
          QStringLiteral(" as sp_id,0 as ck_id,") + SqlNum(p1) + QStringLiteral(" as Price1,") + SqlNum(p2) +
          QStringLiteral(" as Price2");
}
}  // namespace

QString SalePriceQuery(const ILineTable& t) {
  QString sql;
  for (int r : Examined(t)) {
    if (!sql.isEmpty()) sql += QStringLiteral(" union all");
    const QString unit = SqlNum(t.Id(QStringLiteral("unitid"), r));
    sql += QStringLiteral("  select k.id,k.goodsid as sp_id ,k.latestBuyPrice,k.lowestSalePrice,dbo.fnGetCostPrice(") +
           SqlNum(t.Id(QStringLiteral("goodsid"), r)) + QStringLiteral(",0,") +
           SqlNum(t.Id(QStringLiteral("goodspc"), r)) + QStringLiteral(",") + unit +
           QStringLiteral(") as CostPrice from baseGoodsunit as k  where k.id = ") + unit;
  }
  return sql;
}

SalePriceLists BuildSalePriceLists(const ILineTable& t, DataSet& ds) {
  SalePriceLists out;
  if (!ds.active()) return out;
  const std::vector<int> rows = Examined(t);
  // each line takes the next record of its unit (the records come in line
  // order, one per line whose unit exists): a line whose unit has no record
  // is passed over without moving the others off their own
  int next = 0;
  for (const int r : rows) {
    const qint64 unit = t.Id(QStringLiteral("unitid"), r);
    int at = next;
    ds.first();
    for (int k = 0; k < at; ++k) ds.next();
    while (!ds.eof() && ds.fieldByName(QStringLiteral("id")).asInteger() != unit) {
      ds.next();
      ++at;
    }
    if (ds.eof()) continue;
    next = at + 1;
    const qint64 goods = t.Id(QStringLiteral("goodsid"), r);
    const double p1 = R4(t.Number(QStringLiteral("discountprice"), r));
    const double latest = R4(ds.fieldByName(QStringLiteral("latestBuyPrice")).asFloat());
    const double cost = R4(ds.fieldByName(QStringLiteral("CostPrice")).asFloat());
    const double lowest = R4(ds.fieldByName(QStringLiteral("lowestSalePrice")).asFloat());
    if (latest > p1 && latest > 0) Add(out.latestBuy, r, goods, p1, latest);
    if (cost > p1) Add(out.cost, r, goods, p1, cost);
    if (lowest > p1) Add(out.lowest, r, goods, p1, lowest);
  }
  return out;
}

bool CheckSalePrices(const SalePriceInput& in, const ILineTable& t, const SalePriceServices& s) {
  if (!in.warnings && (!in.posting || (in.mayBelowLowest && in.mayBelowCost))) return true;
  const QString sql = SalePriceQuery(t);
  if (sql.isEmpty()) return true;
  DataSet ds;
  s.query(sql, ds);
  const SalePriceLists l = BuildSalePriceLists(t, ds);
  auto ok = [&s](int kind, const QString& list) { return list.isEmpty() || s.confirmWarning(kind, list); };
  if (in.warnings && (!ok(1, l.latestBuy) || !ok(3, l.lowest) || !ok(2, l.cost))) return false;
  if (in.posting && !in.mayBelowLowest && !ok(5, l.lowest)) return false;
  if (in.posting && !in.mayBelowCost && !ok(6, l.cost)) return false;
  return true;
}

}  // namespace tovrin::bills
