// PX_Get_ZNBHJH: the replenishment plan of a warehouse (ckStr ";id=N;issub=1",
// N and its subtree; all warehouses for 0), one row per goods with a demand:
// the stock (kcQty) and its price (kcprice), the demand (xqQty) and the
// planned quantity (qty = demand less stock, never below 0). The filter's
// ";xql=" chooses the demand: 0 the average daily sales of the last 30 days
// times ";day=" days, 1 the stock's upper, 2 its lower limit (baseGoodsWarn).
// One statement over the stock, the limits and the posted sales.
//
// THJService.ReplenishDraft (IntoStock_id, date, code, PlanKey; the lines
// packet: goodsid, qty): the plan's draft purchase receipt in one request,
// so header and lines in one transaction. Refused without the rights of
// 进货单 (2004 and its draft right 200402), for a class of warehouses or an
// unknown one and without a line of a positive quantity; no warehouse (0)
// leaves it to the receipt form. A request sent again with its key
// (PlanKey) answers with the draft it made and writes nothing. The partner,
// prices and the rest are completed in the receipt form.
#include <sqlite3.h>

#include <QDateTime>

#include "appserver/ClientValues.h"
#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/Drafts.h"
#include "appserver/report/ReportEngine.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"
#include "platform/data/DataSet.h"

namespace tovrin::server::report {

namespace {

using procs::ToInt;
using procs::V;

// Sales count positive, returns negative; the sales exchange keeps the goods
// it takes back negated, so its lines count as stored.
const char* const kSoldQty =
    "(CASE a.djType WHEN 1 THEN 1 WHEN 40 THEN 1 WHEN 44 THEN 1 WHEN 51 THEN 1 WHEN 60 THEN 1 WHEN 2 THEN -1 WHEN 52 "
    "THEN -1 WHEN 3 THEN 1 ELSE 0 END) * l.qty";
constexpr int kSalesDays = 30;

void Plan(ProcContext& c) {
  const FilterString f(c.param(QStringLiteral("filter")));
  const qint64 basis = ToInt(f.value(QStringLiteral("xql")));
  const double days = f.value(QStringLiteral("day")).toDouble();
  const qint64 stock = ToInt(FilterString(c.param(QStringLiteral("ckStr"))).value(QStringLiteral("id")));
  // the warehouses of the plan: the chosen one and its subtree, or all
  const QString inStock = stock > 0 ? QStringLiteral("IN (SELECT sr.id FROM baseCK AS sr, baseCK AS sc WHERE sc.id = ?1 AND %1)")
                                          .arg(InSubtree(QStringLiteral("sr"), QStringLiteral("sc")))
                                    : QStringLiteral("> -1 OR ?1 = 0");
  QString demand;
  if (basis == 1 || basis == 2) {
    demand = QStringLiteral("ifnull((SELECT sum(w.%1) FROM baseGoodsWarn AS w WHERE w.goodsid = g.id AND (w.stockid %2)), 0)")
                 .arg(basis == 1 ? QStringLiteral("warnUp") : QStringLiteral("warnDown"), inStock);
  } else {
    demand = QStringLiteral(
                 "ifnull((SELECT sum(%1) FROM djList AS l JOIN djindex AS a ON a.id = l.id WHERE l.goodsid = g.id AND "
                 "a.dj_state = 2 AND a.date >= date('now', 'localtime', '-%2 days') AND ((CASE WHEN l.IntoStock_id > 0 "
                 "THEN l.IntoStock_id ELSE a.OutStock_id END) %3)), 0) / %2.0 * %4")
                 .arg(QLatin1String(kSoldQty))
                 .arg(kSalesDays)
                 .arg(inStock)
                 .arg(QString::number(days, 'f', 4));
  }
  QString allowed = procs::AllowedBy(QStringLiteral("baseGoodsPurview"), QStringLiteral("g.id"), c.operatorId());
  if (!allowed.isEmpty()) allowed = QStringLiteral(" AND ") + allowed;
  const QString sql =
      QStringLiteral(
          "SELECT * FROM (SELECT g.sonnum, g.id, g.par_id, g.par_jl, g.id AS sp_id, g.code AS sp_spbh, g.fullname AS "
          "sp_spqm, g.name AS sp_spjm, g.pym AS sp_pym, g.gg AS sp_gg, g.xh AS sp_xh, g.cd AS sp_cd, g.unit AS sp_jldw, "
          "g.BarCode AS sp_tm, round(ifnull(s.qty, 0), 4) AS kcQty, CASE WHEN s.qty <> 0 THEN round(s.total / s.qty, 4) ELSE 0 END "
          "AS kcprice, round(%1, 4) AS xqQty FROM basegoods AS g LEFT JOIN (SELECT goodsid, sum(Qty) AS qty, sum(Total) "
          "AS total FROM baseGoodsStock WHERE stockid %2 GROUP BY goodsid) AS s ON s.goodsid = g.id WHERE g.sonnum = 0 "
          "AND g.del = 0%3) AS p WHERE p.xqQty > 0")
          .arg(demand, inStock, allowed);
  // the planned quantity from the two figures of the row
  procs::Answer(c,
                QStringLiteral("SELECT p.*, CASE WHEN p.xqQty > p.kcQty THEN round(p.xqQty - p.kcQty, 4) ELSE 0 END AS qty, "
                               "0 AS total, 0 AS tax FROM (") +
                    sql + QStringLiteral(") AS p ORDER BY p.sp_spbh, p.id"),
                {V(stock)});
}

constexpr int kReceiptType = 5;

void Draft(ProcContext& c) {
  if (!bills::HasRight(c.db(), c.operatorId(), QStringLiteral("2004")) ||
      !bills::HasRight(c.db(), c.operatorId(), QStringLiteral("200402")))
    throw Error(QStringLiteral("您没有执行该操作的权限!"));
  const qint64 stock = ToInt(c.param(QStringLiteral("IntoStock_id")));
  Statement ck(c.db(), QStringLiteral("SELECT sonnum FROM baseCK WHERE id = ?1 AND del = 0"));
  ck.bind(1, V(stock));
  if (stock < 0 || (stock > 0 && (!ck.step() || ck.integer(0) > 0)))
    throw Error(QStringLiteral("请在重新设置中选择一个补货仓库（不能是仓库类别）！"));
  const QString key = c.param(QStringLiteral("PlanKey")).trimmed();
  if (!key.isEmpty()) {
    Statement prior(c.db(), QStringLiteral("SELECT k.billid FROM sysRequestKey AS k JOIN djindex AS d ON d.id = k.billid "
                                           "WHERE k.reqkey = ?1 AND k.czy_id = ?2 AND d.dj_state <> 0"));
    prior.bind(1, key).bind(2, c.operatorId());
    if (prior.step()) {
      const qint64 made = prior.integer(0);
      c.setOutput(QStringLiteral("billid"), made);
      c.setResult(int(made));
      return;
    }
  }
  DataSet lines;
  if (!c.data().empty() && !c.data()[0].isNull()) lines.loadFromPacket(c.data()[0].toBytes());
  std::vector<std::pair<qint64, double>> rows;
  if (lines.active())
    for (lines.first(); !lines.eof(); lines.next()) {
      const qint64 goods = ToInt(lines.fieldByName(QStringLiteral("goodsid")).asString());
      const double qty = ClientNumber(lines.fieldByName(QStringLiteral("qty")).asString(), QStringLiteral("计划补货量"),
                                      QStringLiteral("第%1行").arg(lines.recNo()));
      if (goods > 0 && qty > 0) rows.emplace_back(goods, qty);
    }
  if (rows.empty()) throw Error(QStringLiteral("没有计划补货量大于零的商品，不能生成草稿！"));
  const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  QString date = ClientDate(c.param(QStringLiteral("date")), QStringLiteral("单据日期"), {}, true);
  if (date.isEmpty()) date = now.left(10);
  QString code = unescapeValue(c.param(QStringLiteral("code"))).trimmed();
  if (code.isEmpty()) code = bills::NextBillCode(c.db(), kReceiptType, date, QString(), true).code;
  GoodsDraft draft;
  draft.type = kReceiptType;
  draft.caption = QStringLiteral("进货单");
  draft.stock = stock;
  draft.date = date;
  draft.code = code;
  draft.operatorId = c.operatorId();
  draft.summery = QStringLiteral("智能补货");
  draft.lines = rows;
  const qint64 id = WriteGoodsDraft(c.db(), draft);
  if (!key.isEmpty()) {
    Statement remember(c.db(), QStringLiteral("INSERT OR REPLACE INTO sysRequestKey(reqkey, czy_id, billid, created) "
                                              "VALUES(?1, ?2, ?3, ?4)"));
    remember.bind(1, key).bind(2, c.operatorId()).bind(3, V(id)).bind(4, now);
    remember.step();
  }
  c.setOutput(QStringLiteral("billid"), id);
  c.setResult(int(id));
}

}  // namespace

TOVRIN_REGISTER_PROC("PX_Get_ZNBHJH", Plan);
TOVRIN_REGISTER_PROC("THJService.ReplenishDraft", Draft);

}  // namespace tovrin::server::report
