#include "client/bills/OutgoingStock.h"

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "common/Numbers.h"
#include "common/SqlText.h"
#include "platform/data/DataSet.h"

namespace tovrin::bills {

namespace {
double R4(double v) { return std::round(v * 10000.0) / 10000.0; }
const QString kCrLf = QStringLiteral("\r\n");

qint64 WarehouseOf(const ILineTable& t, int r, qint64 header) {
  const qint64 own = LineWarehouseShown(t) ? t.Id(QStringLiteral("IntoStock_id"), r) : 0;
  return own > 0 ? own : header;
}

bool Qualifies(const ILineTable& t, int r) { return t.HasGoods(r) && t.Id(QStringLiteral("sp_sptype"), r) != 1; }

// The result record of summed line `index` (the queries name it in "row").
bool Seek(DataSet& ds, int index) {
  if (!ds.active()) return false;
  for (ds.first(); !ds.eof(); ds.next())
    if (ds.fieldByName(QStringLiteral("row")).asInteger() == index) return true;
  return false;
}

void Join(QString& list, const QString& part) {
  if (!list.isEmpty()) list += kCrLf + QStringLiteral(" union all");
  list += kCrLf + part;
}

QString FzQty(qint64 goods, double qty) {
  return QStringLiteral("dbo.fnGetBaseGoodsFZQty(") + SqlNum(goods) + QStringLiteral(",0,") + SqlNum(R4(qty)) +
         QStringLiteral(",0)");
}

// The shortage lists: a summed line's row of the negative-stock list (stock
// s) and of the negative virtual-stock list (stock k, virtual stock v),
// empty when the line is covered. `locate` moves the dataset to the line's
// record (false: none, the figures are 0).
using Locate = std::function<bool(DataSet&, size_t)>;

QString StockShortage(const std::vector<OutgoingLine>& need, DataSet& ds, const Locate& locate) {
  QString list;
  for (size_t i = 0; i < need.size(); ++i) {
    const OutgoingLine& n = need[i];
    const double s = locate(ds, i) ? R4(ds.fieldByName(QStringLiteral("qty")).asFloat()) : 0;
    if (n.qty <= s + 1e-9) continue;
    Join(list, QStringLiteral(" select ") + SqlNum(n.row) + QStringLiteral(" as row,") + SqlNum(n.goodsId) +
                   QStringLiteral(" as sp_id,") + SqlNum(s) + QStringLiteral(" as qty,") + FzQty(n.goodsId, s) +
                   QStringLiteral(" as fzqty,") + SqlNum(R4(s - n.qty)) + QStringLiteral(" as fkcQty,") +
                   FzQty(n.goodsId, s - n.qty) + QStringLiteral(" as fkcfzqty"));
  }
  return list;
}

QString VirtualShortage(const std::vector<OutgoingLine>& need, DataSet& ds, const Locate& locate) {
  QString list;
  for (size_t i = 0; i < need.size(); ++i) {
    const OutgoingLine& n = need[i];
    double k = 0, v = 0;
    if (locate(ds, i)) {
      k = R4(ds.fieldByName(QStringLiteral("kcqty")).asFloat());
      v = R4(ds.fieldByName(QStringLiteral("xnkcqty")).asFloat());
    }
    if (n.qty <= v + 1e-9) continue;
    Join(list, QStringLiteral(" select ") + SqlNum(n.row) + QStringLiteral(" as row,") + SqlNum(n.goodsId) +
                   QStringLiteral(" as sp_id,") + SqlNum(k) + QStringLiteral(" AS kcqty  ,") + SqlNum(R4(k - n.qty)) +
                   QStringLiteral(" AS qty  ,") + FzQty(n.goodsId, k - n.qty) + QStringLiteral(" as fzQty,") + SqlNum(v) +
                   QStringLiteral(" as xnkcQty,") + SqlNum(R4(v - n.qty)) + QStringLiteral(" as fkcQty,") +
                   FzQty(n.goodsId, v - n.qty) + QStringLiteral(" as fkcfzqty"));
  }
  return list;
}

Locate ByRow() {
  return [](DataSet& ds, size_t i) { return Seek(ds, int(i)); };
}
}  // namespace

std::vector<OutgoingLine> SumOutgoingLines(const ILineTable& t, qint64 headerWarehouse, int sign) {
  return SumLinesByStock(t, headerWarehouse, sign, true);
}

std::vector<OutgoingLine> SumLinesByStock(const ILineTable& t, qint64 headerWarehouse, int sign, bool byBatch) {
  std::vector<OutgoingLine> out;
  std::map<std::tuple<qint64, qint64, qint64>, size_t> at;
  for (int r = 0; r < t.RowCount(); ++r) {
    if (!Qualifies(t, r)) continue;
    const qint64 w = WarehouseOf(t, r, headerWarehouse);
    const bool batched = byBatch && t.Id(QStringLiteral("costmode"), r) == 1;
    const qint64 batch = batched ? t.Id(QStringLiteral("goodspc"), r) : 0;
    const double rate = t.Number(QStringLiteral("rate"), r);
    const double qty = t.Number(QStringLiteral("qty"), r) * (sign < 0 ? -1 : 1);
    const double base = R4(rate > 0 ? qty * rate : qty);
    const auto key = std::make_tuple(t.Id(QStringLiteral("goodsid"), r), w, batch);
    auto it = at.find(key);
    if (it == at.end()) {
      at.emplace(key, out.size());
      out.push_back({r + 1, std::get<0>(key), w, batch, base});
    } else {
      out[it->second].qty = R4(out[it->second].qty + base);
    }
  }
  return out;
}

QString RealStockQuery(const std::vector<OutgoingLine>& need) {
  QStringList parts;
  for (size_t i = 0; i < need.size(); ++i)
    parts << QStringLiteral(" select ") + SqlNum(qint64(i)) + QStringLiteral(" as row,dbo.fnGetStockQty(") +
                 SqlNum(need[i].goodsId) + QStringLiteral(",") + SqlNum(need[i].stockId) + QStringLiteral(",") +
                 SqlNum(need[i].batchId) + QStringLiteral(") as qty");
  return parts.join(QStringLiteral(" union all"));
}

QString VirtualStockQuery(const std::vector<OutgoingLine>& need) {
  QStringList parts;
  for (size_t i = 0; i < need.size(); ++i)
    parts << QStringLiteral(" select ") + SqlNum(qint64(i)) + QStringLiteral(" as row,") + SqlNum(need[i].goodsId) +
                 QStringLiteral(" as goodsid,") + SqlNum(need[i].stockId) + QStringLiteral(" as stockid,dbo.fnGetStockQty(") +
                 SqlNum(need[i].goodsId) + QStringLiteral(",") + SqlNum(need[i].stockId) + QStringLiteral(",") +
                 SqlNum(need[i].batchId) + QStringLiteral(") as kcqty,dbo.fnGetXNKCQty(") + SqlNum(need[i].goodsId) +
                 QStringLiteral(",") + SqlNum(need[i].stockId) + QStringLiteral(") as xnkcqty");
  return parts.join(QStringLiteral(" union all"));
}

QString RealStockShortage(const std::vector<OutgoingLine>& need, DataSet& ds) {
  return StockShortage(need, ds, ByRow());
}

QString VirtualStockShortage(const std::vector<OutgoingLine>& need, DataSet& ds) {
  return VirtualShortage(need, ds, ByRow());
}

QString CostPriceQuery(const ILineTable& t, qint64 headerWarehouse) {
  QStringList parts;
  for (int r = 0; r < t.RowCount(); ++r) {
    if (!Qualifies(t, r)) continue;
    const qint64 g = t.Id(QStringLiteral("goodsid"), r);
    const qint64 w = WarehouseOf(t, r, headerWarehouse);
    parts << QStringLiteral(" select ") + SqlNum(g) + QStringLiteral(" as goodsid,dbo.fnGetStockQty(") + SqlNum(g) +
                 QStringLiteral(",") + SqlNum(w) + QStringLiteral(",0) as stockQty ,dbo.fnGetCostPrice(") + SqlNum(g) +
                 QStringLiteral(",") + SqlNum(w) + QStringLiteral(",") + SqlNum(t.Id(QStringLiteral("goodspc"), r)) +
                 QStringLiteral(",") + SqlNum(t.Id(QStringLiteral("unitid"), r)) + QStringLiteral(") as costPrice");
  }
  return parts.join(QStringLiteral(" union all"));
}

QString GoodsStockQuery(const ILineTable& t) {
  QString goods = QStringLiteral("(0");
  bool any = false;
  for (int r = 0; r < t.RowCount(); ++r)
    if (Qualifies(t, r)) {
      goods += QLatin1Char(',') + SqlNum(t.Id(QStringLiteral("goodsid"), r));
      any = true;
    }
  if (!any) return QString();
  return QStringLiteral("SELECT goodsid,stockid,sum(qty) as qty FROM baseGoodsStock  WHERE goodsid in ") + goods +
         QStringLiteral(") GROUP BY goodsid,stockid");
}

QString GoodsVirtualStockQuery(const std::vector<OutgoingLine>& need) {
  QString sql;
  for (const OutgoingLine& n : need) {
    if (!sql.isEmpty()) sql += QStringLiteral(" union all");
    const QString g = SqlNum(n.goodsId), w = SqlNum(n.stockId);
    sql += QStringLiteral(" select ") + g + QStringLiteral(" as goodsid,") + w + QStringLiteral(" as stockid") +
           QStringLiteral(",dbo.fnGetStockQty(") + g + QLatin1Char(',') + w + QStringLiteral(",0) as kcqty") +
           QStringLiteral(",dbo.fnGetXNKCQty(") + g + QLatin1Char(',') + w + QStringLiteral(") as xnkcqty");
  }
  return sql;
}

namespace {
// The one record of a goods and warehouse (false: none or several).
bool SeekGoods(DataSet& ds, const OutgoingLine& n) {
  const int g = ds.active() ? ds.fieldIndex(QStringLiteral("goodsid")) : -1;
  const int w = ds.active() ? ds.fieldIndex(QStringLiteral("stockid")) : -1;
  if (g < 0 || w < 0) return false;
  int found = 0;
  int at = -1;
  for (int i = 0; i < ds.recordCount(); ++i)
    if (ds.cell(i, g).toInt() == n.goodsId && ds.cell(i, w).toInt() == n.stockId) {
      ++found;
      at = i;
    }
  if (found != 1) return false;
  ds.first();
  for (int i = 0; i < at; ++i) ds.next();
  return true;
}
}  // namespace

QString GoodsStockShortage(const std::vector<OutgoingLine>& need, DataSet& ds) {
  return StockShortage(need, ds, [&need](DataSet& d, size_t i) { return SeekGoods(d, need[i]); });
}

QString GoodsVirtualStockShortage(const std::vector<OutgoingLine>& need, DataSet& ds) {
  return VirtualShortage(need, ds, [&need](DataSet& d, size_t i) { return SeekGoods(d, need[i]); });
}

QString NoCostRefusal(int lineNumber) { return QStringLiteral("第 %1 行商品单价为零不能保存。").arg(lineNumber); }

bool CheckOutgoingStock(const OutgoingCheckInput& in, ILineTable& t, const OutgoingCheckServices& s) {
  const std::vector<OutgoingLine> need = SumLinesByStock(t, in.headerWarehouse, in.sign, !in.byGoodsAndWarehouse);
  if (in.byGoodsAndWarehouse) {
    if (in.realStock && !need.empty()) {
      DataSet ds;
      s.query(GoodsStockQuery(t), ds);
      const QString list = GoodsStockShortage(need, ds);
      if (!list.isEmpty() && !s.confirmNegative(1, list)) return false;
    }
    if (in.virtualStock && !need.empty()) {
      DataSet ds;
      s.query(GoodsVirtualStockQuery(need), ds);
      const QString list = GoodsVirtualStockShortage(need, ds);
      if (!list.isEmpty() && !s.confirmNegative(0, list)) return false;
    }
  } else if (in.realStock && !need.empty()) {
    DataSet ds;
    s.query(RealStockQuery(need), ds);
    const QString list = RealStockShortage(need, ds);
    if (!list.isEmpty() && !s.confirmNegative(1, list)) return false;
  }
  if (in.virtualStock && !need.empty() && !in.byGoodsAndWarehouse) {
    DataSet ds;
    s.query(VirtualStockQuery(need), ds);
    const QString list = VirtualStockShortage(need, ds);
    if (!list.isEmpty() && !s.confirmNegative(0, list)) return false;
  }
  if (!in.allowNegative && !in.costsAlways) return true;
  const QString sql = CostPriceQuery(t, in.headerWarehouse);
  if (sql.isEmpty()) return true;
  DataSet ds;
  s.query(sql, ds);
  // the cost query gives one row per qualifying line, in line order; a cost
  // found or typed goes to the later lines of the same goods, warehouse,
  // batch and unit
  std::vector<int> rows;
  for (int r = 0; r < t.RowCount(); ++r)
    if (Qualifies(t, r)) rows.push_back(r);
  auto key = [&t, &in](int r) {
    return std::make_tuple(t.Id(QStringLiteral("goodsid"), r), WarehouseOf(t, r, in.headerWarehouse),
                           t.Id(QStringLiteral("goodspc"), r), t.Id(QStringLiteral("unitid"), r));
  };
  auto spread = [&](size_t from, double price) {
    for (size_t i = from; i < rows.size(); ++i)
      if (key(rows[i]) == key(rows[from])) t.SetCell(QStringLiteral("costPrice"), rows[i], Value(price));
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    const int r = rows[i];
    if (t.Id(QStringLiteral("s_orderid"), r) != 0 || t.Number(QStringLiteral("costPrice"), r) != 0) continue;
    bool found = false;
    if (ds.active() && int(i) < ds.recordCount()) {
      ds.first();
      for (size_t k = 0; k < i; ++k) ds.next();
      found = ds.fieldByName(QStringLiteral("goodsid")).asInteger() == t.Id(QStringLiteral("goodsid"), r);
    }
    if (found && (ds.fieldByName(QStringLiteral("costPrice")).asFloat() > 0 ||
                  ds.fieldByName(QStringLiteral("stockQty")).asFloat() > 0)) {
      spread(i, ds.fieldByName(QStringLiteral("costPrice")).asFloat());
      continue;
    }
    if (!in.mayEnterCost) {
      if (s.refuse) s.refuse(NoCostRefusal(r + 1));
      return false;
    }
    if (!in.posting) return true;
    double price = 0;
    const QString label = QStringLiteral("编号：") + t.Text(QStringLiteral("code"), r) + QStringLiteral("  商品：") +
                          t.Text(QStringLiteral("fullname"), r) + QStringLiteral(" 单位：") +
                          t.Text(QStringLiteral("unitName"), r);
    if (!s.askCost(label, price)) return false;
    spread(i, price);
  }
  return true;
}

}  // namespace tovrin::bills
