// The stock limits and their alarms. A limit is a row of baseGoodsWarn per
// goods and warehouse (stockid 0: the stock of all warehouses together,
// "总仓报警"; a warehouse: "分仓报警", ";bjfs=1").
//
// PX_Get_KCSXXBJSZ: the goods of a class level (goodsStr: the tree keys)
// with their upper and lower limit of the mode (ckStr ";id=W" in mode 1).
// P_JXC_INI_Other, QueryType KCBJSZ: sets the limits of a goods, or of
// every goods of a class, in warehouse W (filter ";goodsid=;stockid=;
// warnUP=;warnDown="), replacing what was set.
// PX_Get_KCXXBJ / PX_Get_KCSXBJ: the limits whose stock (summed over the
// stock ledger, per warehouse in mode 1) is below the lower / above the
// upper limit, with the quantity that brings it back (qty). One statement.
// P_JXC_DJ_WarnToDraft: the alarm's drafts in one request: "lines" lists
// goods:warehouse:quantity of each row to order, "dj_type" is 8 (进货订单)
// or 5 (进货单); one draft per warehouse, each numbered for that type;
// the result is the number of drafts. Nothing else is written: the
// proposals of other operators and the limits stay as they are.
#include <sqlite3.h>

#include <map>

#include "appserver/ClientValues.h"
#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/Drafts.h"
#include "appserver/report/ReportEngine.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"

namespace tovrin::server::report {

namespace {

using procs::ToInt;
using procs::V;
using procs::Where;

const char* const kGoods =
    "g.id AS id, g.code AS sp_spbh, g.fullname AS sp_spqm, g.name AS sp_spjm, g.pym AS sp_pym, g.gg AS sp_gg, g.xh AS "
    "sp_xh, g.cd AS sp_cd, g.unit AS sp_jldw, g.BarCode AS sp_tm";

bool PerWarehouse(const ProcContext& c) {
  return FilterString(c.param(QStringLiteral("filter"))).value(QStringLiteral("bjfs")) == QLatin1String("1");
}
qint64 WarehouseOf(const ProcContext& c) {
  return ToInt(FilterString(c.param(QStringLiteral("ckStr"))).value(QStringLiteral("id")));
}

void LimitList(ProcContext& c) {
  const qint64 stock = PerWarehouse(c) ? std::max<qint64>(WarehouseOf(c), 0) : 0;
  Where w;
  procs::TreeFilter(w, FilterString(c.param(QStringLiteral("goodsStr"))), QStringLiteral("g"), QStringLiteral("basegoods"),
                    false);
  w.add(QStringLiteral("ifnull(g.sptype, 0) = 0"));
  const QString allowed = procs::AllowedBy(QStringLiteral("baseGoodsPurview"), QStringLiteral("g.id"), c.operatorId());
  if (!allowed.isEmpty()) w.add(allowed);
  std::vector<Value> binds = w.binds();
  binds.push_back(V(stock));
  procs::Answer(c,
                QStringLiteral("SELECT g.sonnum, g.par_id, g.par_jl, %1, ifnull(l.warnUp, 0) AS warnUp, ifnull(l.warnDown, 0) "
                               "AS warnDown FROM basegoods AS g LEFT JOIN baseGoodsWarn AS l ON l.id = (SELECT min(x.id) FROM "
                               "baseGoodsWarn AS x WHERE x.goodsid = g.id AND x.stockid = ?%2)%3 ORDER BY g.ordercode, g.code, g.id")
                    .arg(QLatin1String(kGoods))
                    .arg(binds.size())
                    .arg(w.sql()),
                binds);
}

void SetLimits(ProcContext& c) {
  const QString q = c.param(QStringLiteral("QueryType")).trimmed();
  if (q.compare(QLatin1String("KCBJSZ"), Qt::CaseInsensitive) != 0)
    throw Error(QStringLiteral("P_JXC_INI_Other不支持查询类型[%1]").arg(q));
  const FilterString f(c.param(QStringLiteral("filter")));
  const qint64 goods = ToInt(f.value(QStringLiteral("goodsid")));
  const qint64 stock = std::max<qint64>(ToInt(f.value(QStringLiteral("stockid"))), 0);
  const double up = ClientNumber(f.value(QStringLiteral("warnUP")), QStringLiteral("库存上限"));
  const double down = ClientNumber(f.value(QStringLiteral("warnDown")), QStringLiteral("库存下限"));
  if (up < 0 || down < 0) throw Error(QStringLiteral("报警量不能小于0！"));
  // the goods itself, or every goods of the class
  const QString members = QStringLiteral(
                              "SELECT m.id FROM basegoods AS m, basegoods AS k WHERE k.id = ?1 AND m.sonnum = 0 AND m.del = 0 AND %1")
                              .arg(InSubtree(QStringLiteral("m"), QStringLiteral("k")));
  Statement upd(c.db(), QStringLiteral("UPDATE baseGoodsWarn SET warnUp = ?3, warnDown = ?4 WHERE stockid = ?2 AND goodsid IN "
                                       "(%1)")
                            .arg(members));
  upd.bind(1, V(goods)).bind(2, V(stock)).bind(3, Value(up)).bind(4, Value(down));
  upd.step();
  Statement ins(c.db(), QStringLiteral("INSERT INTO baseGoodsWarn(goodsid, stockid, qty, warnUp, warnDown) SELECT id, ?2, 0, ?3, "
                                       "?4 FROM (%1) AS n WHERE NOT EXISTS(SELECT 1 FROM baseGoodsWarn AS x WHERE x.goodsid = "
                                       "n.id AND x.stockid = ?2)")
                            .arg(members));
  ins.bind(1, V(goods)).bind(2, V(stock)).bind(3, Value(up)).bind(4, Value(down));
  ins.step();
}

// The alarms of one kind: below the lower limit or above the upper one.
void Alarms(ProcContext& c, bool lower) {
  const bool per = PerWarehouse(c);
  Where w;
  w.add(QStringLiteral("g.del = 0 AND g.sonnum = 0"));
  w.add(per ? QStringLiteral("l.stockid > 0") : QStringLiteral("l.stockid = 0"));
  const qint64 stock = WarehouseOf(c);
  if (per && stock > 0)
    w.add(QStringLiteral("l.stockid IN (SELECT s.id FROM baseCK AS s, baseCK AS k WHERE k.id = ? AND %1)")
              .arg(InSubtree(QStringLiteral("s"), QStringLiteral("k"))),
          {V(stock)});
  const QString goods = procs::AllowedBy(QStringLiteral("baseGoodsPurview"), QStringLiteral("g.id"), c.operatorId());
  if (!goods.isEmpty()) w.add(goods);
  if (per) {
    const QString ck = procs::AllowedBy(QStringLiteral("baseCKPurview"), QStringLiteral("l.stockid"), c.operatorId());
    if (!ck.isEmpty()) w.add(ck);
  }
  const QString held = per ? QStringLiteral("s.goodsid = g.id AND s.stockid = l.stockid") : QStringLiteral("s.goodsid = g.id");
  const QString limit = lower ? QStringLiteral("warnDown") : QStringLiteral("warnUp");
  const QString sql =
      QStringLiteral(
          "WITH s AS (SELECT goodsid, stockid, sum(qty) AS qty FROM baseGoodsFlow WHERE kind = '' GROUP BY goodsid, stockid) "
          "SELECT * FROM (SELECT l.id AS warnid, %1, l.stockid AS ck_id, ifnull(k.code, '') AS ck_ckbh, ifnull(k.fullname, "
          "'') AS ck_ckqm, '' AS wldw_name, round(ifnull((SELECT sum(s.qty) FROM s WHERE %2), 0), 4) AS KCQty, "
          "ifnull(l.%3, 0) AS %3 FROM baseGoodsWarn AS l JOIN basegoods AS g ON g.id = l.goodsid LEFT JOIN baseCK AS k ON "
          "k.id = l.stockid%4) WHERE %5 ORDER BY sp_spbh, id, ck_id")
          .arg(QLatin1String(kGoods), held, limit, w.sql(),
               lower ? QStringLiteral("warnDown > 0 AND KCQty < warnDown") : QStringLiteral("warnUp > 0 AND KCQty > warnUp"));
  const QString withQty = QStringLiteral("SELECT *, round(%1, 4) AS qty FROM (%2)")
                              .arg(lower ? QStringLiteral("warnDown - KCQty") : QStringLiteral("KCQty - warnUp"), sql);
  procs::Answer(c, withQty, w.binds());
}

void WarnToDraft(ProcContext& c) {
  const int type = int(ToInt(c.param(QStringLiteral("dj_type"))));
  if (type != 5 && type != 8) throw Error(QStringLiteral("草稿只能是进货订单或进货单！"));
  const QString module = QString::number(bills::ModuleOfType(type));
  if (!bills::HasRight(c.db(), c.operatorId(), module) || !bills::HasRight(c.db(), c.operatorId(), module + "02"))
    throw Error(QStringLiteral("您没有执行该操作的权限!"));
  QString date = ClientDate(c.param(QStringLiteral("date")), QStringLiteral("单据日期"), {}, true);
  if (date.isEmpty()) date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  // goods:warehouse:quantity, one draft per warehouse
  std::map<qint64, std::vector<std::pair<qint64, double>>> byStock;
  Statement leaf(c.db(), QStringLiteral("SELECT fullname FROM basegoods WHERE id = ?1 AND sonnum = 0 AND del = 0"));
  for (const QString& row : c.param(QStringLiteral("lines")).split(u',', Qt::SkipEmptyParts)) {
    const QStringList part = row.split(u':');
    bool okGoods = false, okStock = false;
    const qint64 goods = part.value(0).toLongLong(&okGoods), stock = part.value(1).toLongLong(&okStock);
    if (part.size() != 3 || !okGoods || !okStock || part.value(2).trimmed().isEmpty())
      throw Error(QStringLiteral("草稿行[%1]不正确").arg(row.left(40)));
    const double qty = ClientNumber(part.value(2), QStringLiteral("草稿数量"));
    if (qty <= 0) continue;
    leaf.reset();
    leaf.bind(1, V(goods));
    if (!leaf.step()) throw Error(QStringLiteral("商品[%1]不存在，不能生成草稿！").arg(goods));
    byStock[std::max<qint64>(stock, 0)].emplace_back(goods, qty);
  }
  if (byStock.empty()) throw Error(QStringLiteral("草稿数量小于或等于0，不能生成草稿！ "));
  int made = 0;
  for (const auto& [stock, lines] : byStock) {
    GoodsDraft d;
    d.type = type;
    d.caption = bills::CaptionOfType(type);
    d.stock = stock;
    d.date = date;
    d.code = bills::NextBillCode(c.db(), type, date, QString(), true).code;
    d.operatorId = c.operatorId();
    d.summery = QStringLiteral("库存报警");
    d.lines = lines;
    WriteGoodsDraft(c.db(), d);
    ++made;
  }
  c.setResult(made);
}

}  // namespace

TOVRIN_REGISTER_PROC("PX_Get_KCSXXBJSZ", LimitList);
TOVRIN_REGISTER_PROC("P_JXC_INI_Other", SetLimits);
TOVRIN_REGISTER_PROC("PX_Get_KCXXBJ", [](ProcContext& c) { Alarms(c, true); });
TOVRIN_REGISTER_PROC("PX_Get_KCSXBJ", [](ProcContext& c) { Alarms(c, false); });
TOVRIN_REGISTER_PROC("P_JXC_DJ_WarnToDraft", WarnToDraft);

}  // namespace tovrin::server::report
