// Stock-taking: P_JXC_DJ_PanDianToDraft turns a counting sheet into an
// overflow report (goods counted above the stock) and a loss report (goods
// counted below it), or merges the sheets an operator marked into one.
#include <QDate>
#include <sqlite3.h>
#include <cmath>
#include <map>
#include <tuple>

#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"
#include "common/Money.h"
#include "platform/data/DataSet.h"

namespace tovrin::server::procs {

namespace {

// One goods and batch of a sheet: what was counted, in base units.
struct Counted {
  qint64 goods = 0, batch = 0;
  QString ph, made, expiry;
  double qty = 0;
};

std::vector<Counted> CountedOf(sqlite3* db, qint64 sheet) {
  std::map<std::pair<qint64, qint64>, Counted> at;
  std::vector<std::pair<qint64, qint64>> order;
  Statement st(db, QStringLiteral("SELECT p.goodsid, ifnull(p.goodspc, 0), ifnull(p.ph, ''), ifnull(p.outDate, ''), "
                                  "ifnull(p.yxqdate, ''), ifnull(p.pdqty, 0), CASE WHEN ifnull(u.rate, 0) > 0 THEN u.rate "
                                  "ELSE 1 END FROM basePanDianList AS p LEFT JOIN baseGoodsUnit AS u ON u.id = p.unitid "
                                  "WHERE p.id = ?1 AND p.goodsid > 0 ORDER BY p.rowid"));
  st.bind(1, Value(int64_t(sheet)));
  while (st.step()) {
    const auto key = std::make_pair(st.integer(0), st.integer(1));
    auto it = at.find(key);
    if (it == at.end()) {
      it = at.emplace(key, Counted{key.first, key.second, st.text(2), st.text(3), st.text(4), 0}).first;
      order.push_back(key);
    }
    it->second.qty += st.real(5) * st.real(6);
  }
  std::vector<Counted> out;
  for (const auto& k : order) out.push_back(at[k]);
  return out;
}

double StockOf(sqlite3* db, qint64 goods, qint64 warehouse, qint64 batch) {
  Statement st(db, QStringLiteral("SELECT ifnull(sum(Qty), 0) FROM baseGoodsStock WHERE goodsid = ?1 AND stockid = ?2 AND "
                                  "(?3 = 0 OR goodspc = ?3)"));
  st.bind(1, Value(int64_t(goods))).bind(2, Value(int64_t(warehouse))).bind(3, Value(int64_t(batch)));
  return st.step() ? st.real(0) : 0;
}

qint64 BaseUnit(sqlite3* db, qint64 goods) {
  Statement st(db, QStringLiteral("SELECT id FROM baseGoodsUnit WHERE Goodsid = ?1 AND fzdwid = 0 ORDER BY id LIMIT 1"));
  st.bind(1, Value(int64_t(goods)));
  return st.step() ? st.integer(0) : 0;
}

void LineSet(DataSet& ds) {
  for (const char* f : {"goodsid", "unitid", "rate", "qty", "goodspc", "ph", "outdate", "yxqdate", "Price", "Total"})
    ds.addFieldDef(QLatin1String(f), FieldType::String, 40);
  ds.createDataSet();
}

// A difference line's unit price and amount at the warehouse's cost, as
// the loss and overflow report forms value their lines: what leaves is the
// cost of that quantity (its batch's, else the average), what comes in is
// the quantity at the current cost price; so the reports show and sum the
// value the posting moves.
std::pair<Money, Money> Valued(sqlite3* db, bool leaves, qint64 goods, qint64 warehouse, qint64 batch, Money qty,
                               qint64 unit) {
  Statement st(db, leaves ? QStringLiteral("SELECT fnGetCostTotal(?1, ?2, ?3, ?4, ?5)")
                          : QStringLiteral("SELECT fnGetCostPrice(?1, ?2, ?3, ?5)"));
  st.bind(1, Value(int64_t(goods))).bind(2, Value(int64_t(warehouse))).bind(3, Value(int64_t(batch)));
  st.bind(4, Value(qty.toDouble())).bind(5, Value(int64_t(unit)));
  const Money figure = Money::fromDouble(st.step() ? st.real(0) : 0);
  if (leaves) return {figure / qty, figure};
  return {figure, figure * qty};
}

qint64 SaveReport(ProcContext& c, int type, const QString& code, qint64 warehouse, const QString& sheetName,
                  const DataSet& lines, bool post) {
  bills::SaveRequest rq;
  rq.header.setValue(QStringLiteral("date"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
  rq.header.setValue(QStringLiteral("djType"), qint64(type));
  rq.header.setEscaped(QStringLiteral("code"), code);
  rq.header.setValue(QStringLiteral("IntoStock_id"), warehouse);
  rq.header.setEscaped(QStringLiteral("summery"), QStringLiteral("盘点单[") + sheetName + QStringLiteral("]"));
  rq.header.setValue(QStringLiteral("OldBillid"), QStringLiteral("0"));
  rq.lines = &lines;
  rq.post = post;
  rq.operatorId = c.operatorId();
  return bills::SaveBill(c.db(), rq);
}

// The differences of the sheet against the warehouse's stock at this
// moment (the book figures of the sheet may be old), in base units.
void Post(ProcContext& c) {
  const qint64 sheet = ToInt(c.required(QStringLiteral("billid")));
  Statement h(c.db(), QStringLiteral("SELECT ck_id, ifnull(name, '') FROM basePanDianIndex WHERE id = ?1 AND del = 0"));
  h.bind(1, Value(int64_t(sheet)));
  if (!h.step()) throw Error(QStringLiteral("盘点单不存在，可能已被删除！"));
  const qint64 warehouse = h.integer(0);
  const QString name = h.text(1);
  DataSet over, under;
  LineSet(over);
  LineSet(under);
  for (const Counted& k : CountedOf(c.db(), sheet)) {
    const Money diff = Money::fromDouble(k.qty - StockOf(c.db(), k.goods, warehouse, k.batch));
    if (diff == Money()) continue;
    const Money qty = diff < Money() ? -diff : diff;
    const qint64 unit = BaseUnit(c.db(), k.goods);
    const auto [price, total] = Valued(c.db(), diff < Money(), k.goods, warehouse, k.batch, qty, unit);
    (diff > Money() ? over : under)
        .appendRecord({QString::number(k.goods), QString::number(unit), QStringLiteral("1"), qty.toString(),
                       QString::number(k.batch), k.ph, k.made, k.expiry, price.toString(), total.toString()});
  }
  const bool post = c.param(QStringLiteral("dj_state")).trimmed() == QLatin1String("2");
  int result = 0;
  if (over.recordCount() > 0) {
    c.setOutput(QStringLiteral("BYDid"), SaveReport(c, 13, unescapeValue(c.param(QStringLiteral("BYDCode"))), warehouse, name,
                                                    over, post));
    result |= 1;
  }
  if (under.recordCount() > 0) {
    c.setOutput(QStringLiteral("BSDid"), SaveReport(c, 12, unescapeValue(c.param(QStringLiteral("BSDCode"))), warehouse, name,
                                                    under, post));
    result |= 2;
  }
  if (result == 0) throw Error(QStringLiteral("盘点数量与库存数量一致，没有需要生成的报损单或报溢单！"));
  Statement up(c.db(), QStringLiteral("UPDATE basePanDianIndex SET caogaocishu = ifnull(caogaocishu, 0) + 1 WHERE id = ?1"));
  up.bind(1, Value(int64_t(sheet)));
  up.step();
  c.setResult(result);
}

// The sheets marked "√" (one warehouse, none posted) become one new sheet
// named by BSDCode: lines of the same goods, batch and unit add up their
// counted quantities and keep the book figures of the first such line, as
// each sheet counted a part of the same stock. The marked sheets stay; the
// request's transaction makes the merge all or nothing.
void Merge(ProcContext& c) {
  // the operator's own selection when the request names it (ids joined by
  // "."), so marks other operators set on the server play no part
  QString chosen = QStringLiteral("trim(ifnull(s.isselect, '')) <> ''");
  if (const QString ids = c.param(QStringLiteral("ids")).trimmed(); !ids.isEmpty()) {
    QStringList list;
    for (const QString& id : ids.split(QLatin1Char('.'), Qt::SkipEmptyParts)) list << QString::number(ToInt(id));
    chosen = QStringLiteral("s.id IN (") + list.join(QLatin1Char(',')) + QLatin1Char(')');
  }
  Statement m(c.db(), QStringLiteral("SELECT count(*), count(DISTINCT ck_id), ifnull(max(ck_id), 0), "
                                     "ifnull(max(ifnull(caogaocishu, 0)), 0), ifnull(max(pandianDate), '') FROM "
                                     "basePanDianIndex AS s WHERE s.del = 0 AND ") + chosen);
  m.step();
  if (m.integer(0) == 0) throw Error(QStringLiteral("请选择你要合并的盘点"));
  if (m.integer(1) > 1) throw Error(QStringLiteral("不同仓库的盘点分表不能进行合并"));
  if (m.integer(3) > 0) throw Error(QStringLiteral("不能选择已过账的单据"));
  const qint64 warehouse = m.integer(2);
  const QString date = m.text(4);
  const QString name = unescapeValue(c.param(QStringLiteral("BSDCode"))).trimmed();
  if (name.isEmpty()) throw Error(QStringLiteral("盘点名称不能为空"));
  QString op = c.param(QStringLiteral("czy_id")).trimmed();
  if (op.isEmpty()) op = c.operatorId();

  Statement h(c.db(), QStringLiteral("INSERT INTO basePanDianIndex(orderid, name, beizhu, pandianDate, caogaocishu, "
                                     "cundangren_id, xiugairen_id, ck_id, del, isselect) VALUES(0, ?1, '', ?2, 0, ?3, ?3, ?4, 0, '')"));
  h.bind(1, Value(name)).bind(2, Value(date)).bind(3, Value(int64_t(ToInt(op)))).bind(4, Value(int64_t(warehouse)));
  h.step();
  const qint64 sheet = sqlite3_last_insert_rowid(c.db());
  Statement o(c.db(), QStringLiteral("UPDATE basePanDianIndex SET orderid = id WHERE id = ?1"));
  o.bind(1, Value(int64_t(sheet)));
  o.step();

  Statement l(c.db(), QStringLiteral(
      "INSERT INTO basePanDianList(id, goodsid, unitid, ph, outDate, yxqdate, kcqty, price, kcTotal, pdqty, ykqty, "
      "pandianDate, unitName, UnitRate, fzkcqty, fzpdqty, fzykqty, ykTotal, code, fullname, goodsCode, goodsname, goodspc) "
      "SELECT ?1, f.goodsid, f.unitid, f.ph, f.outDate, f.yxqdate, f.kcqty, f.price, f.kcTotal, g.counted, "
      "round(g.counted - ifnull(f.kcqty, 0), 4), '', f.unitName, f.UnitRate, f.fzkcqty, "
      "fnGetBaseGoodsFZQty(f.goodsid, f.unitid, g.counted, 0), "
      "fnGetBaseGoodsFZQty(f.goodsid, f.unitid, round(g.counted - ifnull(f.kcqty, 0), 4), 0), "
      "round((g.counted - ifnull(f.kcqty, 0)) * ifnull(f.price, 0), 4), f.code, f.fullname, f.goodsCode, f.goodsname, "
      "f.goodspc FROM (SELECT min(p.rowid) AS first, round(sum(ifnull(p.pdqty, 0)), 4) AS counted "
      "FROM basePanDianList AS p JOIN basePanDianIndex AS s ON s.id = p.id "
      "WHERE s.del = 0 AND ") + chosen + QStringLiteral(" AND p.goodsid > 0 "
      "GROUP BY p.goodsid, ifnull(p.goodspc, 0), ifnull(p.unitid, 0), ifnull(p.ph, '')) AS g "
      "JOIN basePanDianList AS f ON f.rowid = g.first ORDER BY g.first"));
  l.bind(1, Value(int64_t(sheet)));
  l.step();
  c.setOutput(QStringLiteral("newid"), sheet);
  c.setResult(1);
}

void PanDianToDraft(ProcContext& c) {
  if (c.param(QStringLiteral("itype")).trimmed() == QLatin1String("1"))
    return Merge(c);
  Post(c);
}

}  // namespace

TOVRIN_REGISTER_PROC("P_JXC_DJ_PanDianToDraft", PanDianToDraft);

}  // namespace tovrin::server::procs
