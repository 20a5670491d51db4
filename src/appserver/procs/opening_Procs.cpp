// Opening balances and the master-data move tool.
//
// The opening stock of a goods in a warehouse (and batch) is a stock flow
// with billid 0 and djType 0, the opening receivables and payables of a
// partner or an employee an arap flow with billid 0 and djType 0, both
// dated before the books open. Saving an opening replaces that flow and
// moves the current totals (baseGoodsStock, baseWLDW, baseZY) by the
// difference, so the stock, cost and balance figures start from it. Once the
// books are opened (sysData "isOpen" = 1) every opening write is refused.
//
// PX_Up_DragDrop moves records of the five master-data trees below another
// record: only those tables, never below one of the moved records, never
// deeper than five levels, and only with the kind's change right.
#include <QHash>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>

#include "appserver/ClientValues.h"
#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/OpeningProcs.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/AccountMoves.h"
#include "appserver/report/ArapProcs.h"
#include "appserver/report/ReportEngine.h"
#include "appserver/report/StockReports.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"

namespace tovrin::server::procs {

namespace {

const QString kBooksOpened = QStringLiteral("已经开账，不能再修改期初数据！");
constexpr int kMaxLevel = 5;
const char* const kOpeningDate = "1900-01-01";

double R4(double v) { return std::round(v * 10000.0) / 10000.0; }
Value D(double v) { return Value(v); }

// An amount or quantity the client sent, checked (the caption names it in a refusal).
double Number(const ProcContext& c, const QString& key, const QString& caption) { return ClientNumber(c.param(key), caption); }
double Amount(const ProcContext& c, const QString& key, const QString& caption) { return R4(Number(c, key, caption)); }
// A batch's production or expiry date, checked ("" when none).
QString BatchDate(const ProcContext& c, const QString& key, const QString& caption) {
  return ClientDate(unescapeValue(c.param(key)), caption);
}

bool BooksOpened(sqlite3* db) {
  Statement st(db, QStringLiteral("SELECT sysValue FROM sysData WHERE name = 'isOpen'"));
  return st.step() && st.integer(0) == 1;
}

void RefuseWhenOpened(const ProcContext& c) {
  if (BooksOpened(c.db())) throw Error(kBooksOpened);
}

QString Operator(const ProcContext& c) { return c.operatorId(); }

// The scope of a ";id=N;issub=1" warehouse list over a stock column: N and
// the warehouses below it; none (empty, 0) for every warehouse.
// The bound value goes at the end of binds (numbered placeholders).
QString WarehouseScope(const FilterString& ck, const QString& column, std::vector<Value>* binds) {
  const qint64 id = ToInt(ck.value(QStringLiteral("id")));
  if (id <= 0) return QStringLiteral("1");
  binds->push_back(V(id));
  return QStringLiteral("%1 IN (SELECT s.id FROM baseCK AS s, baseCK AS k WHERE k.id = ?%2 AND %3)")
      .arg(column)
      .arg(binds->size())
      .arg(report::InSubtree(QStringLiteral("s"), QStringLiteral("k")));
}

// ------------------------------------------------------------ opening stock

// The quantity of a goods row in its units, largest first ("1箱2个"); a
// class row sums goods of different units and shows none.
QString AuxQty(const QString& qtyColumn) {
  return QStringLiteral("CASE WHEN sonnum = 0 THEN fnGetBaseGoodsFZQty(id, 0, %1, 0) ELSE '' END AS fzqty").arg(qtyColumn);
}

const char* const kGoodsFields =
    "a.code AS sp_spbh, a.fullname AS sp_spqm, a.name AS sp_spjm, a.pym AS sp_pym, a.gg AS sp_gg, a.xh AS sp_xh, "
    "a.cd AS sp_cd, a.unit AS sp_jldw, a.BarCode AS sp_tm, a.yxqNum AS sp_yxq, a.bz AS sp_bz, "
    "CASE a.sptype WHEN 1 THEN '服务' ELSE '商品' END AS sp_sptypeName, a.costmode AS costMode";

void GetKCZKB(ProcContext& c) {
  const QString q = c.param(QStringLiteral("QueryType")).trimmed();
  if (q.compare(QLatin1String("KCZKB"), Qt::CaseInsensitive) == 0) return report::StockStatus(c);  // the stock status
  if (q.compare(QLatin1String("QCKC"), Qt::CaseInsensitive) != 0)
    throw Error(QStringLiteral("PX_Get_KCZKB不支持查询类型[%1]").arg(q));
  const FilterString goods = Sub(c, QStringLiteral("goodsStr"));
  const FilterString filter = Sub(c, QStringLiteral("filter"));
  Where w;
  TreeFilter(w, goods, QStringLiteral("a"), QStringLiteral("basegoods"), false);
  w.add(QStringLiteral("a.sptype = 0"));
  const QString allowed = AllowedBy(QStringLiteral("baseGoodsPurview"), QStringLiteral("a.id"), Operator(c));
  if (!allowed.isEmpty()) w.add(allowed);
  std::vector<Value> binds = w.binds();
  const QString stock = WarehouseScope(Sub(c, QStringLiteral("ckStr")), QStringLiteral("f.stockid"), &binds);
  const QString sum = QStringLiteral("(SELECT ifnull(sum(o.%1), 0) FROM o JOIN basegoods AS m ON m.id = o.goodsid WHERE ") +
                      report::InSubtree(QStringLiteral("m"), QStringLiteral("a")) + u')';
  QString sql = QStringLiteral(
                    "WITH o AS (SELECT f.goodsid, sum(f.qty) AS qty, sum(f.total) AS total FROM baseGoodsFlow AS f "
                    "WHERE f.billid = 0 AND f.djType = 0 AND f.kind = '' AND %1 GROUP BY f.goodsid) "
                    "SELECT *, %5 FROM (SELECT a.sonnum, a.id, a.par_id, a.par_jl, %2, %3 AS stockqty, "
                    "CASE WHEN abs(%3) > 1e-9 THEN round(%4 / %3, 4) ELSE 0 END AS stockPrice, round(%4, 4) AS stockTotal "
                    "FROM basegoods AS a")
                    .arg(stock, QLatin1String(kGoodsFields), sum.arg(QStringLiteral("qty")), sum.arg(QStringLiteral("total")),
                         AuxQty(QStringLiteral("stockqty"))) +
                w.sql() + QStringLiteral(" ORDER BY a.ordercode, a.code, a.id)");
  const qint64 qty = ToInt(filter.value(QStringLiteral("qty")));
  if (qty == 1) sql += QStringLiteral(" WHERE stockqty > 1e-9");
  if (qty == 2) sql += QStringLiteral(" WHERE abs(stockqty) <= 1e-9");
  Answer(c, sql, binds);
}

struct Leaf {
  QString fullname;
  int sonnum = 0;
  int costmode = 0;
  bool found = false;
};

Leaf ReadLeaf(sqlite3* db, const QString& table, qint64 id, const QString& costColumn = QStringLiteral("0")) {
  Leaf l;
  Statement st(db, QStringLiteral("SELECT fullname, sonnum, %1 FROM %2 WHERE id = ?1 AND del = 0").arg(costColumn, table));
  st.bind(1, V(id));
  if (st.step()) l = {st.text(0), int(st.integer(1)), int(st.integer(2)), true};
  return l;
}

// Sets the opening stock of a goods in a warehouse and batch to qty and
// total: the opening flow is replaced, the stock row moves by the difference.
void SetOpeningStock(sqlite3* db, qint64 goods, qint64 stock, qint64 row, double qty, double total) {
  Statement old(db, QStringLiteral("SELECT ifnull(sum(qty), 0), ifnull(sum(total), 0) FROM baseGoodsFlow WHERE billid = 0 "
                                   "AND djType = 0 AND kind = '' AND goodsid = ?1 AND stockid = ?2 AND goodspc = ?3"));
  Statement pcOf(db, QStringLiteral("SELECT goodspc FROM baseGoodsStock WHERE id = ?1"));
  pcOf.bind(1, V(row));
  const qint64 pc = pcOf.step() ? pcOf.integer(0) : 0;
  old.bind(1, V(goods)).bind(2, V(stock)).bind(3, V(pc));
  old.step();
  const double dq = qty - old.real(0), dt = R4(total - old.real(1));
  Statement del(db, QStringLiteral("DELETE FROM baseGoodsFlow WHERE billid = 0 AND djType = 0 AND kind = '' AND goodsid = ?1 "
                                   "AND stockid = ?2 AND goodspc = ?3"));
  del.bind(1, V(goods)).bind(2, V(stock)).bind(3, V(pc));
  del.step();
  if (std::fabs(qty) > 1e-9 || std::fabs(total) > 1e-9) {
    Statement ins(db, QStringLiteral("INSERT INTO baseGoodsFlow(billid, orderid, djType, date, kind, goodsid, stockid, goodspc, "
                                     "wldw_id, qty, total, costtotal, fdwqty) VALUES(0, 0, 0, ?1, '', ?2, ?3, ?4, 0, ?5, ?6, ?6, 0)"));
    ins.bind(1, QString::fromLatin1(kOpeningDate)).bind(2, V(goods)).bind(3, V(stock)).bind(4, V(pc));
    ins.bind(5, D(qty)).bind(6, D(total));
    ins.step();
  }
  Statement up(db, QStringLiteral("UPDATE baseGoodsStock SET Qty = Qty + ?1, Total = round(Total + ?2, 4), price = CASE WHEN "
                                  "abs(Qty + ?1) > 1e-9 THEN round((Total + ?2) / (Qty + ?1), 4) ELSE price END WHERE id = ?3"));
  up.bind(1, D(dq)).bind(2, D(dt)).bind(3, V(row));
  up.step();
}

// The stock row of a goods, warehouse and batch (created when missing; a
// batch goods keys its rows by batch number and dates, goodspc = row id).
qint64 StockRowOf(sqlite3* db, qint64 goods, qint64 stock, bool batch, const QString& ph, const QString& made,
                  const QString& until) {
  Statement find(db, batch ? QStringLiteral("SELECT id FROM baseGoodsStock WHERE goodsid = ?1 AND stockid = ?2 AND goodspc > 0 "
                                            "AND ifnull(ph, '') = ?3 AND ifnull(outdate, '') = ?4 AND ifnull(yxqdate, '') = ?5 "
                                            "ORDER BY id LIMIT 1")
                           : QStringLiteral("SELECT id FROM baseGoodsStock WHERE goodsid = ?1 AND stockid = ?2 AND goodspc = 0 "
                                            "ORDER BY id LIMIT 1"));
  find.bind(1, V(goods)).bind(2, V(stock));
  if (batch) find.bind(3, ph).bind(4, made).bind(5, until);
  if (find.step()) return find.integer(0);
  Statement ins(db, QStringLiteral("INSERT INTO baseGoodsStock(goodsid, stockid, goodspc, ph, outdate, yxqdate, Qty, price, Total) "
                                   "VALUES(?1, ?2, 0, ?3, ?4, ?5, 0, 0, 0)"));
  ins.bind(1, V(goods)).bind(2, V(stock)).bind(3, batch ? ph : QString()).bind(4, batch ? made : QString());
  ins.bind(5, batch ? until : QString());
  ins.step();
  const qint64 id = sqlite3_last_insert_rowid(db);
  if (batch) {
    Statement pc(db, QStringLiteral("UPDATE baseGoodsStock SET goodspc = id WHERE id = ?1"));
    pc.bind(1, V(id));
    pc.step();
  }
  return id;
}

void IniGoodsStock(ProcContext& c) {
  RefuseWhenOpened(c);
  sqlite3* db = c.db();
  const qint64 id = ToInt(c.param(QStringLiteral("id")));
  const double qty = Number(c, QStringLiteral("Qty"), QStringLiteral("期初数量"));
  const double total = Amount(c, QStringLiteral("Total"), QStringLiteral("期初金额"));
  const QString made = BatchDate(c, QStringLiteral("outDate"), QStringLiteral("生产日期"));
  const QString until = BatchDate(c, QStringLiteral("yxqDate"), QStringLiteral("有效期至"));
  if (id > 0) {
    // one batch row of the batch list; quantity 0 removes its opening
    Statement st(db, QStringLiteral("SELECT goodsid, stockid FROM baseGoodsStock WHERE id = ?1"));
    st.bind(1, V(id));
    if (!st.step()) throw Error(QStringLiteral("该期初批次已经被删除！"));
    const qint64 goods = st.integer(0), stock = st.integer(1);
    if (c.input().contains(QStringLiteral("ph"))) {
      Statement up(db, QStringLiteral("UPDATE baseGoodsStock SET ph = ?1, outdate = ?2, yxqdate = ?3 WHERE id = ?4"));
      up.bind(1, unescapeValue(c.param(QStringLiteral("ph")))).bind(2, made).bind(3, until).bind(4, V(id));
      up.step();
    }
    SetOpeningStock(db, goods, stock, id, qty, total);
    return;
  }
  const qint64 goods = ToInt(c.param(QStringLiteral("goodsid")));
  const qint64 stock = ToInt(c.param(QStringLiteral("stockid")));
  const Leaf g = ReadLeaf(db, QStringLiteral("basegoods"), goods, QStringLiteral("costmode"));
  if (!g.found) throw Error(QStringLiteral("商品不存在或已经被删除！"));
  if (g.sonnum > 0) throw Error(QStringLiteral("[%1]是一类商品，不能录入期初库存！").arg(g.fullname));
  const Leaf ck = ReadLeaf(db, QStringLiteral("baseCK"), stock);
  if (!ck.found || ck.sonnum > 0) throw Error(QStringLiteral("现在为所有仓库合计值，请先选择某一仓库"));
  const qint64 row = StockRowOf(db, goods, stock, g.costmode != 0, unescapeValue(c.param(QStringLiteral("ph"))), made, until);
  SetOpeningStock(db, goods, stock, row, qty, total);
}

// ------------------------------------------------------------ goods held by or for partners

// The kinds of P_JXC_INI_GoodsStockOther's typeid: the name of the current
// total (baseOtherStock.itype) and the kind of the opening flow.
struct CustodyKind {
  int typeId;
  const char* itype;
  const char* flow;
  const char* queryType;
};
const CustodyKind kCustody[] = {{1, "借进", "jj", "JJSP"},
                                {2, "借出", "jc", "JCSP"},
                                {3, "委托", "wt", "WTSP"},
                                {4, "受托", "st", "STSP"},
                                {5, "委外", "ww", "WWSP"}};

const CustodyKind* CustodyOf(int typeId, const QString& queryType) {
  for (const CustodyKind& k : kCustody)
    if (k.typeId == typeId || queryType.compare(QLatin1String(k.queryType), Qt::CaseInsensitive) == 0) return &k;
  return nullptr;
}

void GetQC(ProcContext& c) {
  const QString q = c.param(QStringLiteral("QueryType")).trimmed();
  const CustodyKind* k = CustodyOf(0, q);
  if (!k) throw Error(QStringLiteral("PX_Get_QC不支持查询类型[%1]").arg(q));
  Where w;
  TreeFilter(w, Sub(c, QStringLiteral("goodsStr")), QStringLiteral("a"), QStringLiteral("basegoods"), false);
  w.add(QStringLiteral("a.sptype = 0"));
  const QString allowed = AllowedBy(QStringLiteral("baseGoodsPurview"), QStringLiteral("a.id"), Operator(c));
  if (!allowed.isEmpty()) w.add(allowed);
  std::vector<Value> binds = w.binds();
  binds.push_back(Value(QString::fromLatin1(k->flow)));
  const int kindAt = int(binds.size());
  const qint64 partner = ToInt(Sub(c, QStringLiteral("wldwStr")).value(QStringLiteral("id")));
  binds.push_back(V(partner));
  const int partnerAt = int(binds.size());
  const QString sum = QStringLiteral("(SELECT round(ifnull(sum(o.%1), 0), 4) FROM o JOIN basegoods AS m ON m.id = o.goodsid WHERE ") +
                      report::InSubtree(QStringLiteral("m"), QStringLiteral("a")) + u')';
  QString sql =
      QStringLiteral("WITH o AS (SELECT f.goodsid, sum(f.qty) AS qty, sum(f.total) AS total, sum(f.costtotal) AS costtotal "
                     "FROM baseGoodsFlow AS f WHERE f.billid = 0 AND f.djType = 0 AND f.kind = ?%1 AND (?%2 = 0 OR "
                     "f.wldw_id = ?%2) GROUP BY f.goodsid) "
                     "SELECT * FROM (SELECT a.sonnum, a.id, a.par_id, a.par_jl, %3, "
                     "CASE WHEN ?%2 = 0 THEN '' ELSE ifnull((SELECT d.fullname FROM baseWLDW AS d WHERE d.id = ?%2), '') "
                     "END AS dw_dwqm, %4 AS qty, %5 AS Total, %6 AS costTotal FROM basegoods AS a")
          .arg(kindAt)
          .arg(partnerAt)
          .arg(QLatin1String(kGoodsFields), sum.arg(QStringLiteral("qty")), sum.arg(QStringLiteral("total")),
               sum.arg(QStringLiteral("costtotal"))) +
      w.sql() + QStringLiteral(" ORDER BY a.ordercode, a.code, a.id)");
  sql = QStringLiteral("SELECT *, %1, CASE WHEN abs(qty) > 1e-9 THEN round(Total / qty, 4) ELSE 0 END AS Price, CASE WHEN "
                       "abs(qty) > 1e-9 THEN round(costTotal / qty, 4) ELSE 0 END AS costPrice FROM (")
            .arg(AuxQty(QStringLiteral("qty"))) +
        sql + u')';
  const qint64 qty = ToInt(Sub(c, QStringLiteral("filter")).value(QStringLiteral("qty")));
  if (qty == 1) sql += QStringLiteral(" WHERE qty > 1e-9");
  if (qty == 2) sql += QStringLiteral(" WHERE abs(qty) <= 1e-9");
  Answer(c, sql, binds);
}

// The opening of one goods held by or for one partner: the opening flow of
// the kind is replaced, the current total moves by the difference.
void IniGoodsStockOther(ProcContext& c) {
  RefuseWhenOpened(c);
  sqlite3* db = c.db();
  const CustodyKind* k = CustodyOf(int(ToInt(c.param(QStringLiteral("typeid")))), QString());
  if (!k) throw Error(QStringLiteral("期初商品的类型[%1]不正确！").arg(c.param(QStringLiteral("typeid"))));
  const qint64 goods = ToInt(c.param(QStringLiteral("goodsid")));
  const qint64 partner = ToInt(c.param(QStringLiteral("wldw_id")));
  const Leaf g = ReadLeaf(db, QStringLiteral("basegoods"), goods);
  if (!g.found || g.sonnum > 0) throw Error(QStringLiteral("请选择某一商品！"));
  const Leaf d = ReadLeaf(db, QStringLiteral("baseWLDW"), partner);
  if (!d.found || d.sonnum > 0) throw Error(QStringLiteral("现在为所有单位合计值，请先选择某一单位后再修改！"));
  const double qty = Number(c, QStringLiteral("Qty"), QStringLiteral("数量"));
  const double total = Amount(c, QStringLiteral("Total"), QStringLiteral("金额"));
  const double cost = Amount(c, QStringLiteral("costTotal"), QStringLiteral("成本金额"));
  const QString flow = QString::fromLatin1(k->flow);
  Statement old(db, QStringLiteral("SELECT ifnull(sum(qty), 0), ifnull(sum(total), 0), ifnull(sum(costtotal), 0) FROM "
                                   "baseGoodsFlow WHERE billid = 0 AND djType = 0 AND kind = ?1 AND goodsid = ?2 AND wldw_id = ?3"));
  old.bind(1, flow).bind(2, V(goods)).bind(3, V(partner));
  old.step();
  const double dq = qty - old.real(0), dt = R4(total - old.real(1)), dc = R4(cost - old.real(2));
  Statement del(db, QStringLiteral("DELETE FROM baseGoodsFlow WHERE billid = 0 AND djType = 0 AND kind = ?1 AND goodsid = ?2 "
                                   "AND wldw_id = ?3"));
  del.bind(1, flow).bind(2, V(goods)).bind(3, V(partner));
  del.step();
  if (std::fabs(qty) > 1e-9 || std::fabs(total) > 1e-9 || std::fabs(cost) > 1e-9) {
    Statement ins(db, QStringLiteral("INSERT INTO baseGoodsFlow(billid, orderid, djType, date, kind, goodsid, stockid, goodspc, "
                                     "wldw_id, qty, total, costtotal, fdwqty) VALUES(0, 0, 0, ?1, ?2, ?3, 0, 0, ?4, ?5, ?6, ?7, 0)"));
    ins.bind(1, QString::fromLatin1(kOpeningDate)).bind(2, flow).bind(3, V(goods)).bind(4, V(partner));
    ins.bind(5, D(qty)).bind(6, D(total)).bind(7, D(cost));
    ins.step();
  }
  const QString itype = QString::fromUtf8(k->itype);
  Statement find(db, QStringLiteral("SELECT id FROM baseOtherStock WHERE itype = ?1 AND wldw_id = ?2 AND goodsid = ?3"));
  find.bind(1, itype).bind(2, V(partner)).bind(3, V(goods));
  if (!find.step()) {
    Statement ins(db, QStringLiteral("INSERT INTO baseOtherStock(itype, wldw_id, goodsid, qty, total, costtotal) "
                                     "VALUES(?1, ?2, ?3, 0, 0, 0)"));
    ins.bind(1, itype).bind(2, V(partner)).bind(3, V(goods));
    ins.step();
  }
  Statement up(db, QStringLiteral("UPDATE baseOtherStock SET qty = qty + ?1, total = round(total + ?2, 4), "
                                  "costtotal = round(costtotal + ?3, 4) WHERE itype = ?4 AND wldw_id = ?5 AND goodsid = ?6"));
  up.bind(1, D(dq)).bind(2, D(dt)).bind(3, D(dc)).bind(4, itype).bind(5, V(partner)).bind(6, V(goods));
  up.step();
}

// ------------------------------------------------------------ receivables and payables

struct ArapKind {
  QString table;     // baseWLDW, baseZY
  QString column;    // wldw_id, zy_id of djArapFlow
  QString fields;    // the base fields of a row
  QString purview;
};

const ArapKind& PartnerArap() {
  static const ArapKind k{QStringLiteral("baseWLDW"), QStringLiteral("wldw_id"),
                          QStringLiteral("a.code AS dw_dwbh, a.fullname AS dw_dwqm, a.name AS dw_dwjm, a.pym AS dw_pym, "
                                         "a.contact AS dw_lxr, a.tel AS dw_dhhm, a.sjhm AS dw_sjhm, a.address AS dw_dwdz, "
                                         "a.comment AS dw_bz"),
                          QStringLiteral("baseWLDWPurview")};
  return k;
}
const ArapKind& EmployeeArap() {
  static const ArapKind k{QStringLiteral("baseZY"), QStringLiteral("zy_id"),
                          QStringLiteral("a.code AS zy_zybh, a.fullname AS zy_zyqm, a.pym AS zy_pym, a.tel AS zy_dh, "
                                         "ifnull((SELECT b.fullname FROM baseBM AS b WHERE b.id = a.dep_id), '') AS zy_zybm, "
                                         "a.comment AS zy_bz"),
                          QStringLiteral("baseZYPurview")};
  return k;
}

void GetArap(ProcContext& c, const ArapKind& k, const QString& key) {
  const QString q = c.param(QStringLiteral("QueryType")).trimmed();
  // the current balances of the receivable and payable reports
  if (q.compare(QLatin1String("DWYSYF"), Qt::CaseInsensitive) == 0 || q.compare(QLatin1String("ZYYSYF"), Qt::CaseInsensitive) == 0)
    return report::GetArapBalances(c, k.column == QLatin1String("zy_id"));
  if (q.compare(QLatin1String("QCYSYF"), Qt::CaseInsensitive) != 0)
    throw Error(QStringLiteral("不支持查询类型[%1]").arg(q));
  Where w;
  TreeFilter(w, Sub(c, key), QStringLiteral("a"), k.table, false);
  const QString allowed = AllowedBy(k.purview, QStringLiteral("a.id"), Operator(c));
  if (!allowed.isEmpty()) w.add(allowed);
  const QString sum = QStringLiteral("(SELECT round(ifnull(sum(o.%1), 0), 4) FROM o JOIN %2 AS m ON m.id = o.rid WHERE %3)");
  const QString in = report::InSubtree(QStringLiteral("m"), QStringLiteral("a"));
  QString sql = QStringLiteral("WITH o AS (SELECT %1 AS rid, sum(ystotal) AS ys, sum(yftotal) AS yf, sum(yushoutotal) AS yushou, "
                               "sum(yufutotal) AS yufu FROM djArapFlow WHERE billid = 0 AND djType = 0 AND %1 > 0 GROUP BY %1) "
                               "SELECT * FROM (SELECT a.sonnum, a.id, a.par_id, a.par_jl, %2, %3 AS ysTotal00, %4 AS yfTotal00, "
                               "%5 AS yushouTotal00, %6 AS YufuTotal00 FROM %7 AS a")
                    .arg(k.column, k.fields, sum.arg(QStringLiteral("ys"), k.table, in),
                         sum.arg(QStringLiteral("yf"), k.table, in), sum.arg(QStringLiteral("yushou"), k.table, in),
                         sum.arg(QStringLiteral("yufu"), k.table, in), k.table) +
                w.sql() + QStringLiteral(" ORDER BY a.ordercode, a.code, a.id)");
  const qint64 f = ToInt(Sub(c, QStringLiteral("filter")).value(QStringLiteral("qcqty")));
  const QString zero = QStringLiteral("abs(ysTotal00) + abs(yfTotal00) + abs(yushouTotal00) + abs(YufuTotal00) <= 1e-9");
  if (f == 1) sql += QStringLiteral(" WHERE NOT (") + zero + u')';
  if (f == 2) sql += QStringLiteral(" WHERE ") + zero;
  Answer(c, sql, w.binds());
}

void SaveArap(ProcContext& c, const ArapKind& k) {
  RefuseWhenOpened(c);
  sqlite3* db = c.db();
  const qint64 id = ToInt(c.param(QStringLiteral("id")));
  const Leaf r = ReadLeaf(db, k.table, id);
  if (!r.found) throw Error(QStringLiteral("该记录不存在或已经被删除！"));
  if (r.sonnum > 0) throw Error(QStringLiteral("[%1]是一个分类，不能录入期初数据！").arg(r.fullname));
  const double v[4] = {Amount(c, QStringLiteral("ysTotal"), QStringLiteral("期初应收")),
                       Amount(c, QStringLiteral("yfTotal"), QStringLiteral("期初应付")),
                       Amount(c, QStringLiteral("yuShouTotal"), QStringLiteral("期初预收")),
                       Amount(c, QStringLiteral("yufuTotal"), QStringLiteral("期初预付"))};
  for (double x : v)
    if (x < 0) throw Error(QStringLiteral("期初金额不能小于 0"));
  if (v[2] > 0 && v[3] > 0) throw Error(QStringLiteral("不能同时录入期初预收和期初预付！"));
  if (v[0] > 0 && v[1] > 0) throw Error(QStringLiteral("不能同时录入期初应收和期初应付！"));
  Statement old(db, QStringLiteral("SELECT ifnull(sum(ystotal), 0), ifnull(sum(yftotal), 0), ifnull(sum(yushoutotal), 0), "
                                   "ifnull(sum(yufutotal), 0) FROM djArapFlow WHERE billid = 0 AND djType = 0 AND %1 = ?1")
                         .arg(k.column));
  old.bind(1, V(id));
  old.step();
  double d[4];
  for (int i = 0; i < 4; ++i) d[i] = R4(v[i] - old.real(i));
  Statement del(db, QStringLiteral("DELETE FROM djArapFlow WHERE billid = 0 AND djType = 0 AND %1 = ?1").arg(k.column));
  del.bind(1, V(id));
  del.step();
  if (v[0] != 0 || v[1] != 0 || v[2] != 0 || v[3] != 0) {
    Statement ins(db, QStringLiteral("INSERT INTO djArapFlow(billid, djType, date, wldw_id, zy_id, ystotal, yftotal, yushoutotal, "
                                     "yufutotal) VALUES(0, 0, ?1, ?2, ?3, ?4, ?5, ?6, ?7)"));
    const bool partner = k.column == QLatin1String("wldw_id");
    ins.bind(1, QString::fromLatin1(kOpeningDate)).bind(2, V(partner ? id : 0)).bind(3, V(partner ? 0 : id));
    for (int i = 0; i < 4; ++i) ins.bind(4 + i, D(v[i]));
    ins.step();
  }
  Statement up(db, QStringLiteral("UPDATE %1 SET ystotal = round(ifnull(ystotal, 0) + ?1, 4), yftotal = round(ifnull(yftotal, 0) "
                                  "+ ?2, 4), yushoutotal = round(ifnull(yushoutotal, 0) + ?3, 4), yufutotal = "
                                  "round(ifnull(yufutotal, 0) + ?4, 4) WHERE id = ?5")
                        .arg(k.table));
  for (int i = 0; i < 4; ++i) up.bind(1 + i, D(d[i]));
  up.bind(5, V(id));
  up.step();
}

// ------------------------------------------------------------ goods codes per partner

// The goods of a level with the chosen partner's own code (empty without a
// partner); ";qty=1" only goods with a code, 2 only goods without.
void GetSPDTBHSZ(ProcContext& c) {
  Where w;
  TreeFilter(w, Sub(c, QStringLiteral("goodsStr")), QStringLiteral("a"), QStringLiteral("basegoods"), false);
  w.add(QStringLiteral("a.sptype = 0"));
  const QString allowed = AllowedBy(QStringLiteral("baseGoodsPurview"), QStringLiteral("a.id"), Operator(c));
  if (!allowed.isEmpty()) w.add(allowed);
  std::vector<Value> binds = w.binds();
  binds.push_back(V(ToInt(Sub(c, QStringLiteral("wldwStr")).value(QStringLiteral("id")))));
  QString sql = QStringLiteral("SELECT * FROM (SELECT a.sonnum, a.id, a.par_id, a.par_jl, %1, ifnull((SELECT k.code FROM "
                               "baseWLDWGoodsCode AS k WHERE k.goods_id = a.id AND k.wldw_id = ?%2), '') AS dwspcode "
                               "FROM basegoods AS a")
                    .arg(QLatin1String(kGoodsFields))
                    .arg(binds.size()) +
                w.sql() + QStringLiteral(" ORDER BY a.ordercode, a.code, a.id)");
  const qint64 qty = ToInt(Sub(c, QStringLiteral("filter")).value(QStringLiteral("qty")));
  if (qty == 1) sql += QStringLiteral(" WHERE sonnum > 0 OR dwspcode <> ''");
  if (qty == 2) sql += QStringLiteral(" WHERE sonnum > 0 OR dwspcode = ''");
  Answer(c, sql, binds);
}

// One goods' code of a partner (an empty code removes it), or with copy=1
// every code of dw_id copied to copydw_id (replacing the target's codes of
// those goods).
void UpSPDTBHSZ(ProcContext& c) {
  sqlite3* db = c.db();
  const qint64 partner = ToInt(c.param(QStringLiteral("dw_id")));
  const Leaf from = ReadLeaf(db, QStringLiteral("baseWLDW"), partner);
  if (!from.found || from.sonnum > 0) throw Error(QStringLiteral("请先选择某一单位后再修改！"));
  if (c.param(QStringLiteral("copy")) == QLatin1String("1")) {
    const qint64 target = ToInt(c.param(QStringLiteral("copydw_id")));
    const Leaf to = ReadLeaf(db, QStringLiteral("baseWLDW"), target);
    if (!to.found || to.sonnum > 0) throw Error(QStringLiteral("请选择单位全名"));
    if (target == partner) throw Error(QStringLiteral("复制单位和被复制单位相同，不能复制"));
    Statement st(db, QStringLiteral("INSERT OR REPLACE INTO baseWLDWGoodsCode(wldw_id, goods_id, code) SELECT ?1, goods_id, "
                                    "code FROM baseWLDWGoodsCode WHERE wldw_id = ?2"));
    st.bind(1, V(target)).bind(2, V(partner));
    st.step();
    return;
  }
  const qint64 goods = ToInt(c.param(QStringLiteral("sp_id")));
  const Leaf g = ReadLeaf(db, QStringLiteral("basegoods"), goods);
  if (!g.found) throw Error(QStringLiteral("商品不存在或已经被删除！"));
  if (g.sonnum > 0) throw Error(QStringLiteral("[%1]是一类商品，不能设置编号！").arg(g.fullname));
  const QString code = unescapeValue(c.param(QStringLiteral("dwspcode"))).trimmed();
  Statement st(db, code.isEmpty() ? QStringLiteral("DELETE FROM baseWLDWGoodsCode WHERE wldw_id = ?1 AND goods_id = ?2")
                                  : QStringLiteral("INSERT OR REPLACE INTO baseWLDWGoodsCode(wldw_id, goods_id, code) "
                                                   "VALUES(?1, ?2, ?3)"));
  st.bind(1, V(partner)).bind(2, V(goods));
  if (!code.isEmpty()) st.bind(3, code);
  st.step();
}

// ------------------------------------------------------------ accounts: openings and balances

// The kinds of PX_Get_KM the opening financial data page sends: the whole
// chart (classes included) or the accounts of one kmtype (leaves, as the
// pickers of the same query type see them).
struct KmPageKind {
  const char* queryType;
  int kmtype;  // 0 the whole chart
};
const KmPageKind kKmPageKinds[] = {{"期初财务数据", 0}, {"资产负债表", 0}, {"现金银行", 1},
                                   {"固定资产合计", 5}, {"收入类型合计", 2}, {"费用类型合计", 3}};

}  // namespace

bool AnswerKmPage(ProcContext& c) {
  const QString q = c.param(QStringLiteral("QueryType")).trimmed();
  const KmPageKind* k = nullptr;
  for (const KmPageKind& p : kKmPageKinds)
    if (q == QString::fromUtf8(p.queryType)) k = &p;
  if (!k) return false;
  Where w;
  w.add(QStringLiteral("a.del = 0"));
  const QString allowed = AllowedBy(QStringLiteral("baseYHZHPurview"), QStringLiteral("a.id"), Operator(c));
  if (!allowed.isEmpty()) w.add(allowed);
  if (k->kmtype > 0) w.add(QStringLiteral("a.kmtype = ? AND a.sonnum = 0"), {V(k->kmtype)});
  // the pickers of the same query types search by code, names and pinyin initials
  const QString all = Sub(c, QStringLiteral("kmStr")).value(QStringLiteral("allfilter")).trimmed();
  if (!all.isEmpty()) w.like({"a.code", "a.fullname", "a.name", "a.pym"}, all);
  // the posted amounts per account in its own direction (report/AccountMoves.h:
  // the interface accounts from their ledgers): in all, in this month and
  // in each month of this year; the balance sheet of a past month period
  // sends its year (";year="): then the months are that year's and Total00
  // is the balance before it
  const int year = int(ToInt(Sub(c, QStringLiteral("filter")).value(QStringLiteral("year"))));
  const QString yearText = year > 0 ? QStringLiteral("'%1-'").arg(year) : QStringLiteral("strftime('%Y-', 'now')");
  const QString move = QStringLiteral("(m.db - m.lend) * %1").arg(report::AccountSideSql(QStringLiteral("k")));
  QString months;
  for (int m = 1; m <= 12; ++m)
    months += QStringLiteral(", sum(CASE WHEN substr(m.date, 1, 7) = %2 || '%1' THEN %3 ELSE 0 END) AS t%1")
                  .arg(m, 2, 10, QLatin1Char('0'))
                  .arg(yearText, move);
  if (year > 0)
    months += QStringLiteral(", sum(CASE WHEN m.date < '%1-01-01' THEN %2 ELSE 0 END) AS bf").arg(year).arg(move);
  else
    months += QStringLiteral(", 0 AS bf");
  QString sums;
  for (int m = 1; m <= 12; ++m)
    sums += QStringLiteral(", round(ifnull(sum(s.t%1), 0), 4) AS Total%1").arg(m, 2, 10, QLatin1Char('0'));
  const report::AccountMoves book(c.db());
  const QString sql =
      QStringLiteral("WITH d AS (SELECT m.km_id, sum(%1) AS total, sum(CASE WHEN substr(m.date, 1, 7) = "
                     "strftime('%Y-%m', 'now') THEN %1 ELSE 0 END) AS fs").arg(move) +
      months +
      QStringLiteral(" FROM (%1) AS m JOIN baseKM AS k ON k.id = m.km_id GROUP BY m.km_id), o AS (SELECT km_id, sum(total) AS "
                     "total FROM (%2) GROUP BY km_id), s AS (SELECT m.id, m.par_jl, ifnull(o.total, 0) AS qctotal, "
                     "ifnull(d.bf, 0) AS bf, d.total, d.fs")
          .arg(book.Sql({}), book.OpeningsSql());
  QString tcols;
  for (int m = 1; m <= 12; ++m) tcols += QStringLiteral(", d.t%1").arg(m, 2, 10, QLatin1Char('0'));
  // the balance sheet reads each account's class from the first id of Par_jl
  const QString path = q == QStringLiteral("资产负债表")
                           ? QStringLiteral("CASE WHEN a.par_jl LIKE '0,%' THEN substr(a.par_jl, 3) ELSE a.par_jl END AS par_jl")
                           : QStringLiteral("a.par_jl");
  const QString full =
      sql + tcols +
      QStringLiteral(" FROM baseKM AS m LEFT JOIN d ON d.km_id = m.id LEFT JOIN o ON o.km_id = m.id WHERE m.del = 0) "
                     "SELECT a.id, a.code, a.fullname, a.fullname AS kmname, a.name, a.pym, a.comment, a.kmtype, a.par_id, "
                     "%1, a.leveal, a.sonnum, round(ifnull(sum(s.qctotal), 0) + ifnull(sum(s.bf), 0), 4) AS Total00")
          .arg(path) +
      sums +
      QStringLiteral(", round(ifnull(sum(s.fs), 0), 4) AS fsTotal, round(ifnull(sum(s.fs), 0), 4) AS tempTotal, "
                     "round(ifnull(sum(s.qctotal), 0) + ifnull(sum(s.total), 0), 4) AS Total, 0 AS qty, "
                     "ifnull((SELECT group_concat(p.fullname, '\\') FROM (SELECT p.fullname FROM baseKM AS p WHERE "
                     "p.id <> a.id AND ',' || a.par_jl LIKE '%,' || p.id || ',%' ORDER BY p.leveal) AS p), '') AS pathName, "
                     "ifnull((SELECT i.name FROM baseKMInterface AS i WHERE i.km_id = a.id LIMIT 1), '') AS InterfaceKMName "
                     "FROM baseKM AS a LEFT JOIN s ON ") +
      report::InSubtree(QStringLiteral("s"), QStringLiteral("a")) + w.sql() +
      QStringLiteral(" GROUP BY a.id ORDER BY a.ordercode, a.code, a.id");
  Answer(c, full, w.binds());
  return true;
}

namespace {

// The opening amount of one account (its own, not a class's): refused once
// the books are opened; the balances start from it.
void IniBaseKM(ProcContext& c) {
  RefuseWhenOpened(c);
  const qint64 id = ToInt(c.param(QStringLiteral("id")));
  const Leaf k = ReadLeaf(c.db(), QStringLiteral("baseKM"), id);
  if (!k.found) throw Error(QStringLiteral("该科目不存在或已经被删除！"));
  if (k.sonnum > 0) throw Error(QStringLiteral("本行为合计值，不能直接修改！"));
  // an account a ledger feeds opens with that ledger's openings (stock, partners, goods held)
  const report::AccountMoves book(c.db());
  if (book.FedAccounts().contains(id) && id != book.ProfitAccount())
    throw Error(QStringLiteral("该科目的期初值来自期初库存商品、期初应收应付或期初往来商品，不能在此修改！"));
  Statement up(c.db(), QStringLiteral("UPDATE baseKM SET qctotal = ?1 WHERE id = ?2"));
  up.bind(1, D(Amount(c, QStringLiteral("Total"), QStringLiteral("期初金额")))).bind(2, V(id));
  up.step();
}

// ------------------------------------------------------------ the move tool's lists

// P_JXC_Get_Base for the move tool: the members of one class (or a quick
// find) of a master-data kind with their level, class path name and the
// columns the tool shows. False for the query types of other callers.
struct BaseListKind {
  const char* queryType;
  const char* table;
  const char* key;      // the right string that carries the scope
  const char* purview;
  const char* columns;  // besides the tree columns
};
const BaseListKind kBaseLists[] = {
    {"WLDW", "baseWLDW", "wldwStr", "baseWLDWPurview", "a.tel, a.sjhm, a.address AS addr, 1 AS candel"},
    {"SP", "basegoods", "GoodsStr", "baseGoodsPurview",
     "a.gg, a.xh, a.cd AS addr, '' AS stopName, a.unit AS unitName, 1 AS candel"},
    {"ZY", "baseZY", "zyStr", "baseZYPurview",
     "ifnull((SELECT b.fullname FROM baseBM AS b WHERE b.id = a.dep_id), '') AS bmName, a.tel, '' AS Birthday, "
     "'' AS Worktime, '' AS addr, '' AS Anumber, a.candel"},
    {"CK", "baseCK", "ckStr", "baseCKPurview", "1 AS candel"},
    {"BM", "baseBM", "bmStr", "", "1 AS candel"}};

}  // namespace

bool AnswerBaseList(ProcContext& c) {
  const QString q = c.param(QStringLiteral("QueryType")).trimmed();
  const BaseListKind* k = nullptr;
  for (const BaseListKind& b : kBaseLists)
    if (q.compare(QLatin1String(b.queryType), Qt::CaseInsensitive) == 0) k = &b;
  if (!k) return false;
  const QString table = QLatin1String(k->table);
  Where w;
  TreeFilter(w, Sub(c, QLatin1String(k->key)), QStringLiteral("a"), table, false);
  if (*k->purview) {
    const QString allowed = AllowedBy(QLatin1String(k->purview), QStringLiteral("a.id"), Operator(c));
    if (!allowed.isEmpty()) w.add(allowed);
  }
  Answer(c,
         QStringLiteral("SELECT a.sonnum, a.id, a.par_id, a.par_jl, a.leveal, a.code, a.fullname, a.name, a.pym, a.comment, %1, "
                        "ifnull((SELECT group_concat(p.fullname, '\\') FROM (SELECT p.fullname FROM %2 AS p WHERE p.id <> a.id "
                        "AND ',' || a.par_jl LIKE '%,' || p.id || ',%' ORDER BY p.leveal) AS p), '') AS pathName, '' AS _order "
                        "FROM %2 AS a")
                 .arg(QLatin1String(k->columns), table) +
             w.sql() + QStringLiteral(" ORDER BY a.ordercode, a.code, a.id"),
         w.binds());
  return true;
}

namespace {

// ------------------------------------------------------------ move tool

struct MoveTable {
  const char* name;    // as the tool sends it (any letter case)
  const char* table;
  const char* module;  // the list module; <module>02 is the change right
};
const MoveTable kMoveTables[] = {{"basewldw", "baseWLDW", "1003"},
                                 {"basegoods", "basegoods", "1001"},
                                 {"basezy", "baseZY", "1002"},
                                 {"baseck", "baseCK", "1004"},
                                 {"basebm", "baseBM", "1005"}};

struct Node {
  qint64 id = 0, parent = 0;
  QString path;
  int level = 0;
};

// Every record of a tree by id (the moves recompute paths from parents).
QHash<qint64, Node> LoadTree(sqlite3* db, const QString& table) {
  QHash<qint64, Node> out;
  Statement st(db, QStringLiteral("SELECT id, par_id FROM %1 WHERE del = 0").arg(table));
  while (st.step()) out.insert(st.integer(0), {st.integer(0), st.integer(1), QString(), 0});
  return out;
}

void DragDrop(ProcContext& c) {
  const QString name = c.param(QStringLiteral("TableName")).trimmed();
  const MoveTable* t = nullptr;
  for (const MoveTable& m : kMoveTables)
    if (name.compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0) t = &m;
  if (!t) throw Error(QStringLiteral("不能搬移[%1]的记录！").arg(name));
  if (!bills::HasRight(c.db(), c.operatorId(), QLatin1String(t->module) + QLatin1String("02")))
    throw Error(QStringLiteral("您没有执行该操作的权限!"));
  sqlite3* db = c.db();
  const QString table = QLatin1String(t->table);
  const qint64 target = ToInt(c.param(QStringLiteral("par_id")));
  std::vector<qint64> moved;
  for (qint64 id : IdList(c.param(QStringLiteral("idStrList"))))
    if (std::find(moved.begin(), moved.end(), id) == moved.end()) moved.push_back(id);
  if (moved.empty()) throw Error(QStringLiteral("请选择要搬移的记录！"));
  QHash<qint64, Node> tree = LoadTree(db, table);
  if (target > 0 && !tree.contains(target)) throw Error(QStringLiteral("目标分类不存在或已经被删除！"));
  for (qint64 id : moved) {
    if (!tree.contains(id)) throw Error(QStringLiteral("要搬移的记录不存在或已经被删除！"));
    // the target must not be a moved record or lie below one
    for (qint64 a = target; a > 0 && tree.contains(a); a = tree[a].parent)
      if (a == id) throw Error(QStringLiteral("不能搬移到自身或其下级分类中！"));
  }
  std::vector<qint64> oldParents;
  for (qint64 id : moved) {
    oldParents.push_back(tree[id].parent);
    tree[id].parent = target;
  }
  // paths and levels from the roots down; a record deeper than the limit refuses the move
  QHash<qint64, std::vector<qint64>> children;
  for (const Node& n : tree) children[n.parent].push_back(n.id);
  std::vector<qint64> todo = {0};
  QHash<qint64, QString> path;
  QHash<qint64, int> level;
  path[0] = QStringLiteral("0,");
  level[0] = 0;
  while (!todo.empty()) {
    const qint64 p = todo.back();
    todo.pop_back();
    for (qint64 ch : children.value(p)) {
      level[ch] = level[p] + 1;
      if (level[ch] > kMaxLevel) throw Error(QStringLiteral("系统最大支持%1级，不能搬移到该分类下！").arg(kMaxLevel));
      path[ch] = path[p] + QString::number(ch) + u',';
      todo.push_back(ch);
    }
  }
  // records under a parent that no longer exists keep their place
  Statement up(db, QStringLiteral("UPDATE %1 SET par_id = ?1, par_jl = ?2, leveal = ?3 WHERE id = ?4").arg(table));
  for (auto it = path.cbegin(); it != path.cend(); ++it) {
    if (it.key() == 0) continue;
    up.reset();
    up.bind(1, V(tree[it.key()].parent)).bind(2, it.value()).bind(3, V(level[it.key()])).bind(4, V(it.key()));
    up.step();
  }
  Statement count(db, QStringLiteral("UPDATE %1 SET sonnum = (SELECT count(*) FROM %1 AS c WHERE c.par_id = %1.id AND "
                                     "c.del = 0) WHERE del = 0")
                          .arg(table));
  count.step();
}

}  // namespace

TOVRIN_REGISTER_PROC("PX_Get_KCZKB", GetKCZKB);
TOVRIN_REGISTER_PROC("P_JXC_INI_GoodsStock", IniGoodsStock);
TOVRIN_REGISTER_PROC("PX_Get_DWYSYF", [](ProcContext& c) { GetArap(c, PartnerArap(), QStringLiteral("wldwStr")); });
TOVRIN_REGISTER_PROC("PX_Get_ZYYSYF", [](ProcContext& c) { GetArap(c, EmployeeArap(), QStringLiteral("zyStr")); });
TOVRIN_REGISTER_PROC("P_JXC_INI_baseWLDW", [](ProcContext& c) { SaveArap(c, PartnerArap()); });
TOVRIN_REGISTER_PROC("PX_UP_INI_ZYYSYF", [](ProcContext& c) { SaveArap(c, EmployeeArap()); });
TOVRIN_REGISTER_PROC("PX_Up_DragDrop", DragDrop);
TOVRIN_REGISTER_PROC("PX_Get_SPDTBHSZ", GetSPDTBHSZ);
TOVRIN_REGISTER_PROC("PX_Get_QC", GetQC);
TOVRIN_REGISTER_PROC("P_JXC_INI_GoodsStockOther", IniGoodsStockOther);
TOVRIN_REGISTER_PROC("PX_UP_SPDTBHSZ", UpSPDTBHSZ);
TOVRIN_REGISTER_PROC("P_JXC_INI_baseKM", IniBaseKM);

}  // namespace tovrin::server::procs
