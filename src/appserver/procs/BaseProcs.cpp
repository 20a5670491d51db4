// Master-data reads: the cached lists of the client (P_JXC_Get_Base), class
// trees, the goods picker, accounts, partners and the small side queries.
#include <QDate>
#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <QHash>
#include <cmath>
#include <exception>
#include <functional>
#include <span>
#include <thread>
#include <unordered_map>

#include "appserver/report/AccountMoves.h"
#include "appserver/report/ReportEngine.h"
#include "appserver/report/CommissionProcs.h"
#include "appserver/report/DistributionDocReports.h"
#include "appserver/report/ContractProcs.h"
#include "appserver/ProcRegistry.h"
#include "appserver/ServerCore.h"
#include "appserver/SnapshotPeers.h"
#include "appserver/SqlUtil.h"
#include "appserver/rights/MasterRights.h"
#include "appserver/procs/ExchangeProcs.h"
#include "appserver/procs/OpeningProcs.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/schema/Schema.h"
#include "platform/data/DataSet.h"
#include "common/Error.h"
#include "common/Parallel.h"
#include "platform/data/Packet.h"
#include "platform/data/Table.h"

namespace tovrin::server::procs {

namespace {

QString QueryType(const ProcContext& c) { return c.param(QStringLiteral("QueryType")).trimmed(); }

[[noreturn]] void UnknownQuery(const QString& proc, const QString& q) {
  throw Error(QStringLiteral("%1不支持查询类型[%2]").arg(proc, q));
}

// The operator's restriction of a kind of master data.
void Restrict(Where& w, const ProcContext& c, const QString& purview, const QString& idExpr) {
  const QString a = AllowedBy(purview, idExpr, c.operatorId());
  if (!a.isEmpty()) w.add(a);
}

// ------------------------------------------------------------ P_JXC_Get_Base

// The settlement terms the partner editor keeps beside the partner
// (baseWLDWTerms) and the handler's department: the partner's own when the
// editor stored one, else the handler's. Joins z (the handler) and t.
QString PartnerTermColumns(const QString& prefix) {
  return QStringLiteral("ifnull(t.JieSuanTianShu, 0) AS %1JieSuanTianShu, ifnull(t.isyuejie, 0) AS %1isyuejie, "
                        "ifnull(t.yuejieDate, 0) AS %1yuejieDate, CASE WHEN a.dep_id > 0 THEN a.dep_id ELSE "
                        "ifnull(z.dep_id, 0) END AS %1jsrbmid")
      .arg(prefix);
}

QString PartnerTermJoins() {
  return QStringLiteral(" LEFT JOIN baseZY AS z ON z.id = a.jsr_id LEFT JOIN baseWLDWTerms AS t ON t.wldw_id = a.id");
}

void GetBase(ProcContext& c) {
  if (AnswerBaseList(c)) return;  // the move tool's lists
  if (rights::AnswerMasterRights(c)) return;  // the master-data rights page
  const QString q = QueryType(c);
  Where w;
  if (q.compare(QLatin1String("SP_"), Qt::CaseInsensitive) == 0) {
    // the whole goods tree the operator may see (the client caches it)
    w.add(QStringLiteral("a.del = 0"));
    Restrict(w, c, QStringLiteral("baseGoodsPurview"), QStringLiteral("a.id"));
    Answer(c,
           QStringLiteral("SELECT a.id AS sp_id, a.code AS sp_spbh, a.fullname AS sp_spqm, a.name AS sp_spjm, a.pym AS sp_pym, "
                          "a.gg AS sp_gg, a.xh AS sp_xh, a.cd AS sp_cd, a.sptype AS sp_sptype, "
                          "CASE a.sptype WHEN 1 THEN '服务' ELSE '商品' END AS sp_sptypeName, a.yxqNum AS sp_yxq, "
                          "a.costmode AS sp_cbsf, a.unit AS sp_unit, a.BarCode AS sp_barcode, a.lsprice AS sp_lsj, "
                          "a.price1 AS sp_lsj1, a.price2 AS sp_lsj2, a.price3 AS sp_lsj3, "
                          "(SELECT u.price4 FROM baseGoodsUnit AS u WHERE u.Goodsid = a.id AND u.fzdwid = 0) AS sp_lsj4, "
                          "(SELECT u.price5 FROM baseGoodsUnit AS u WHERE u.Goodsid = a.id AND u.fzdwid = 0) AS sp_lsj5, "
                          "a.bz AS sp_bz, a.bz1 AS sp_bz1, a.bz2 AS sp_bz2, a.bz3 AS sp_bz3, a.bz4 AS sp_bz4, a.bz5 AS sp_bz5, "
                          "a.bz6 AS sp_bz6, a.bz7 AS sp_bz7, a.bz8 AS sp_bz8, a.bz9 AS sp_bz9, a.bz10 AS sp_bz10, "
                          "a.pizhunwenhao AS sp_pizhunwenhao, a.pizhunwenhaoyouxiaoqizhi AS sp_pizhunwenhaoyouxiaoqizhi, "
                          "a.isPici AS sp_isPici, a.par_id AS sp_par_id, a.sonnum AS sp_sonnum, a.CostPrice AS sp_cbj "
                          "FROM basegoods AS a") +
               w.sql() + QStringLiteral(" ORDER BY a.ordercode, a.code, a.id"),
           w.binds());
    return;
  }
  if (q.compare(QLatin1String("DW_"), Qt::CaseInsensitive) == 0) {
    w.add(QStringLiteral("a.del = 0"));
    // a list (";isList=1") holds the partners without their classes
    if (Sub(c, QStringLiteral("wldwStr")).value(QStringLiteral("isList")) == QLatin1String("1")) w.add(QStringLiteral("a.sonnum = 0"));
    Restrict(w, c, QStringLiteral("baseWLDWPurview"), QStringLiteral("a.id"));
    Answer(c,
           QStringLiteral("SELECT a.id AS dw_id, a.code AS dw_dwbh, a.fullname AS dw_dwqm, a.name AS dw_dwjm, a.pym AS dw_pym, "
                          "a.type AS dw_type, a.contact AS dw_lxr, a.tel AS dw_dhhm, a.sjhm AS dw_sjhm, a.fax AS dw_cz, "
                          "a.address AS dw_dwdz, a.bank AS dw_khyh, a.taxno AS dw_sh, a.email AS dw_email, "
                          "q.code AS dw_dqbh, q.fullname AS dw_dqqm, a.zk AS dw_zk, a.par_id AS dw_par_id, "
                          "a.sonnum AS dw_sonnum, a.ystotal AS dw_ystotal, a.yftotal AS dw_yftotal, "
                          "a.jsr_id AS dw_jsr_id, ifnull(z.fullname, '') AS dw_jsr_Name, ") +
               PartnerTermColumns(QString()) +
               QStringLiteral(" FROM baseWLDW AS a LEFT JOIN baseDQ AS q ON q.id = a.dq_id") + PartnerTermJoins() +
               w.sql() + QStringLiteral(" ORDER BY a.ordercode, a.code, a.id"),
           w.binds());
    return;
  }
  if (q.compare(QLatin1String("CK_"), Qt::CaseInsensitive) == 0) {
    w.add(QStringLiteral("a.del = 0 AND a.sonnum = 0"));
    Restrict(w, c, QStringLiteral("baseCKPurview"), QStringLiteral("a.id"));
    Answer(c,
           QStringLiteral("SELECT a.id AS ck_id, a.code AS ck_ckbh, a.fullname AS ck_ckqm, a.name AS ck_name, a.pym AS ck_pym, "
                          "a.code AS ck_code, a.bz AS ck_bz, a.bz1 AS ck_bz1, a.address AS ck_dz FROM baseCK AS a") +
               w.sql() + QStringLiteral(" ORDER BY a.ordercode, a.code, a.id"),
           w.binds());
    return;
  }
  if (q.compare(QLatin1String("ZY_"), Qt::CaseInsensitive) == 0) {
    w.add(QStringLiteral("a.del = 0 AND a.sonnum = 0"));
    Restrict(w, c, QStringLiteral("baseZYPurview"), QStringLiteral("a.id"));
    Answer(c,
           QStringLiteral("SELECT a.id AS zy_id, a.code AS zy_zybh, a.fullname AS zy_zyqm, a.dep_id AS zy_zybmid, "
                          "ifnull(b.fullname, '') AS zy_zybm, a.YouHuiTotalUp AS zy_YouHuiTotalUp, a.tel AS zy_dh "
                          "FROM baseZY AS a LEFT JOIN baseBM AS b ON b.id = a.dep_id") +
               w.sql() + QStringLiteral(" ORDER BY a.ordercode, a.code, a.id"),
           w.binds());
    return;
  }
  if (q.compare(QLatin1String("BM_"), Qt::CaseInsensitive) == 0) {
    w.add(QStringLiteral("a.del = 0 AND a.sonnum = 0"));
    Restrict(w, c, QStringLiteral("baseBMPurview"), QStringLiteral("a.id"));
    Answer(c,
           QStringLiteral("SELECT a.id AS bm_id, a.code AS bm_bmbh, a.fullname AS bm_bmqm, a.code AS bm_Code, "
                          "a.fullname AS bm_Name FROM baseBM AS a") +
               w.sql() + QStringLiteral(" ORDER BY a.ordercode, a.code, a.id"),
           w.binds());
    return;
  }
  if (q.compare(QLatin1String("DQ_"), Qt::CaseInsensitive) == 0) {
    // the regions, and "其它地区" (0) for the partners without one
    // (a compound select orders by result columns only: the order is taken outside it)
    Answer(c, QStringLiteral("SELECT * FROM (SELECT a.id AS dq_id, a.code AS dq_dqbh, a.fullname AS dq_dqqm FROM baseDQ AS a "
                             "WHERE a.del = 0 AND a.sonnum = 0 UNION ALL SELECT 0, '', '其它地区') ORDER BY dq_id = 0, dq_dqbh, "
                             "dq_id"));
    return;
  }
  if (q.compare(QLatin1String("CZY"), Qt::CaseInsensitive) == 0) {
    // the operators: employees with a login that has not run out
    w.add(QStringLiteral("a.del = 0 AND a.sonnum = 0 AND EXISTS(SELECT 1 FROM sysuser AS u WHERE u.id = a.id AND "
                         "(u.yxqdate = '' OR u.yxqdate >= date('now')))"));
    Answer(c,
           QStringLiteral("SELECT a.id, a.code, a.fullname, a.name, a.pym, a.par_id, a.sonnum, a.dep_id AS bmid, "
                          "ifnull(b.code, '') AS bmcode, ifnull(b.fullname, '') AS bmname FROM baseZY AS a "
                          "LEFT JOIN baseBM AS b ON b.id = a.dep_id") +
               w.sql() + QStringLiteral(" ORDER BY a.ordercode, a.code, a.id"),
           w.binds());
    return;
  }
  if (q.compare(QLatin1String("SPCKFB"), Qt::CaseInsensitive) == 0) {
    // the goods' stock per warehouse (classes sum their members); virtual
    // stock adds the open remainder of orders (fnGetXNKCQty)
    const FilterString f = Sub(c, QStringLiteral("Filter"));
    const FilterString ck = Sub(c, QStringLiteral("ckStr"));
    TreeFilter(w, ck, QStringLiteral("a"), QStringLiteral("baseCK"), false);
    Restrict(w, c, QStringLiteral("baseCKPurview"), QStringLiteral("a.id"));
    const qint64 goods = ToInt(f.value(QStringLiteral("spid")));
    const QString members = QStringLiteral("(s.stockid = a.id OR s.stockid IN (SELECT m.id FROM baseCK AS m WHERE a.par_jl <> '' "
                                           "AND m.par_jl LIKE a.par_jl || '%'))");
    Answer(c,
           QStringLiteral("SELECT a.id, a.par_id, a.par_jl, a.sonnum, a.code, a.fullname AS fullName, "
                          "ifnull((SELECT sum(s.Qty) FROM baseGoodsStock AS s WHERE s.goodsid = %1 AND %2), 0) AS stockQty, "
                          "ifnull((SELECT sum(s.Total) FROM baseGoodsStock AS s WHERE s.goodsid = %1 AND %2), 0) AS stockTotal, "
                          "CASE WHEN a.sonnum = 0 THEN fnGetXNKCQty(%1, a.id) ELSE ifnull((SELECT sum(s.Qty) FROM "
                          "baseGoodsStock AS s WHERE s.goodsid = %1 AND %2), 0) END AS xnkcQty FROM baseCK AS a")
                   .arg(goods)
                   .arg(members) +
               w.sql() + QStringLiteral(" ORDER BY a.ordercode, a.code, a.id"),
           w.binds());
    return;
  }
  UnknownQuery(QStringLiteral("P_JXC_Get_Base"), q);
}

// ------------------------------------------------------------ PX_Get_TreeView

void GetTreeView(ProcContext& c) {
  const QString q = QueryType(c).toUpper();
  QString table;
  if (q == QLatin1String("SP") || q == QLatin1String("GOODS")) table = QStringLiteral("basegoods");
  else if (q == QLatin1String("WLDW") || q == QLatin1String("DW")) table = QStringLiteral("baseWLDW");
  else if (q == QLatin1String("ZY")) table = QStringLiteral("baseZY");
  else if (q == QLatin1String("CK")) table = QStringLiteral("baseCK");
  else if (q == QLatin1String("BM")) table = QStringLiteral("baseBM");
  else if (q == QLatin1String("KM")) table = QStringLiteral("baseKM");
  else if (q == QLatin1String("DQ")) table = QStringLiteral("baseDQ");
  else UnknownQuery(QStringLiteral("PX_Get_TreeView"), QueryType(c));
  // the classes in tree order (each followed by its subtree, siblings by
  // their order code), leveal the depth from 0 as the tree view builds it
  Statement st(c.db(), QStringLiteral("SELECT a.id, a.par_id, a.code, a.fullname, a.name, a.par_jl, a.sonnum FROM %1 AS a "
                                      "WHERE a.del = 0 AND a.sonnum > 0 ORDER BY a.ordercode, a.code, a.id")
                           .arg(table));
  struct Node {
    qint64 id, parent;
    QString code, fullname, name, path;
    qint64 sonnum;
  };
  std::vector<Node> nodes;
  QHash<qint64, int> index;
  while (st.step()) {
    index.insert(st.integer(0), int(nodes.size()));
    nodes.push_back({st.integer(0), st.integer(1), st.text(2), st.text(3), st.text(4), st.text(5), st.integer(6)});
  }
  QHash<qint64, std::vector<int>> children;
  std::vector<int> roots;
  for (int i = 0; i < int(nodes.size()); ++i) {
    if (index.contains(nodes[size_t(i)].parent) && nodes[size_t(i)].parent != nodes[size_t(i)].id)
      children[nodes[size_t(i)].parent].push_back(i);
    else
      roots.push_back(i);
  }
  DataSet ds;
  for (const char* f : {"id", "par_id"}) ds.addFieldDef(QLatin1String(f), FieldType::Integer);
  for (const char* f : {"code", "fullname", "name"}) ds.addFieldDef(QLatin1String(f), FieldType::String, 100);
  ds.addFieldDef(QStringLiteral("leveal"), FieldType::Integer);
  ds.addFieldDef(QStringLiteral("par_jl"), FieldType::String, 200);
  ds.addFieldDef(QStringLiteral("sonnum"), FieldType::Integer);
  ds.createDataSet();
  std::vector<std::pair<int, int>> stack;  // (node, depth)
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.emplace_back(*it, 0);
  while (!stack.empty()) {
    const auto [i, depth] = stack.back();
    stack.pop_back();
    const Node& n = nodes[size_t(i)];
    ds.appendRecord({V(n.id), V(n.parent), Value(n.code), Value(n.fullname), Value(n.name), V(depth), Value(n.path),
                     V(n.sonnum)});
    const auto kids = children.value(n.id);
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.emplace_back(*it, depth + 1);
  }
  c.setDataSet(ds);
}

// ------------------------------------------------------------ PX_Get_Goods

// The goods fields every goods row of the picker carries, under the names
// of the goods columns of the document lines (sp_...) and the plain ones;
// the unit is u (the base unit unless another unit is named).
std::vector<SelectColumn> GoodsFieldList() {
  return {{"goodsid", "a.id"}, {"id", "a.id"}, {"code", "a.code"}, {"fullname", "a.fullname"}, {"name", "a.name"},
          {"par_id", "a.par_id"}, {"par_jl", "a.par_jl"}, {"sonnum", "a.sonnum"}, {"leveal", "a.leveal"},
          {"sptype", "a.sptype"}, {"sp_sptype", "a.sptype"},
          {"sp_sptypeName", "CASE a.sptype WHEN 1 THEN '服务' ELSE '商品' END"}, {"sp_spjm", "a.name"},
          {"sp_pym", "a.pym"}, {"gg", "a.gg"}, {"xh", "a.xh"}, {"cd", "a.cd"}, {"sp_gg", "a.gg"}, {"sp_xh", "a.xh"},
          {"sp_cd", "a.cd"}, {"jm", "a.jm"}, {"pym", "a.pym"}, {"costmode", "a.costmode"}, {"sp_cbsf", "a.costmode"},
          {"isPici", "a.isPici"}, {"yxqNum", "a.yxqNum"}, {"sp_yxq", "a.yxqNum"},
          {"barcode", "CASE WHEN ifnull(u.Barcode, '') <> '' THEN u.Barcode ELSE a.BarCode END"},
          {"unitid", "ifnull(u.id, 0)"}, {"unitName", "ifnull(u.unit, a.unit)"}, {"rate", "ifnull(u.rate, 1)"},
          {"UnitRate", "a.UnitRate"}, {"price1", "ifnull(u.price1, a.price1)"}, {"price2", "ifnull(u.price2, a.price2)"},
          {"price3", "ifnull(u.price3, a.price3)"}, {"lsPrice", "ifnull(u.price, a.lsprice)"},
          {"latestBuyPrice", "ifnull(u.latestBuyPrice, a.latestBuyPrice)"},
          {"latestSalePrice", "ifnull(u.latestSalePrice, a.latestSalePrice)"}, {"lowestSalePrice", "a.lowestSalePrice"},
          {"pizhunwenhao", "a.pizhunwenhao"}, {"pizhunwenhaoyouxiaoqizhi", "a.pizhunwenhaoyouxiaoqizhi"},
          {"sp_pizhunwenhao", "a.pizhunwenhao"}, {"sp_pizhunwenhaoyouxiaoqizhi", "a.pizhunwenhaoyouxiaoqizhi"},
          {"ispizhunwenhaoyouxiaoqi", "CASE WHEN a.pizhunwenhaoyouxiaoqizhi <> '' THEN 1 ELSE 0 END"}};
}

// The ten free note fields as `prefix`1..10 ("bz1", "sp_bz1").
std::vector<SelectColumn> NoteFieldList(const QString& prefix) {
  std::vector<SelectColumn> l;
  for (int i = 1; i <= 10; ++i) l.push_back({prefix + QString::number(i), QStringLiteral("a.bz%1").arg(i)});
  return l;
}

QString GoodsFields() { return SelectList(GoodsFieldList()); }
QString NoteFields(const QString& prefix) { return SelectList(NoteFieldList(prefix)); }

// The columns of the goods lists. The stock columns (stockQty, stockTotal,
// stockprice, xnkcQty, fzqty) are summed once per request, one aggregate
// query for each stock table over the goods the list holds, and written into
// the result's columns; no function runs per goods row.
std::vector<SelectColumn> ListColumns() {
  std::vector<SelectColumn> l = GoodsFieldList();
  l.insert(l.end(), {{"price", "ifnull(u.price, a.lsprice)"}, {"unit", "a.unit"}, {"CostPrice", "a.CostPrice"}, {"bz", "a.bz"}});
  for (SelectColumn& n : NoteFieldList(QStringLiteral("bz"))) l.push_back(std::move(n));
  for (const char* filled : {"stockQty", "stockTotal", "stockprice", "xnkcQty", "fzqty"}) l.push_back({filled, QString()});
  return l;
}

// Where the held quantities of a list come from.
struct Held {
  // "SELECT goodsid, qty, total ... GROUP BY goodsid" with %1 for the
  // condition on the goods (an alias-free "goodsid IN (...)", or "1")
  QString stockSql;
  QString openSql;  // "SELECT goodsid, open remainder ..." likewise; empty: none
  QString qtyExpr;  // the held base quantity of goods row a, for conditions
};

// Real stock of one warehouse (0: of all), and for the virtual stock the
// open remainder (BaseQty - toBaseQty, not below 0) of posted, unreversed
// and unfinished purchase orders less that of sales orders, an order line's
// warehouse being its own, else its header's.
Held RealStock(qint64 stock) {
  const QString where = stock > 0 ? QStringLiteral(" AND s.stockid = %1").arg(stock) : QString();
  const QString orderWhere =
      stock > 0 ? QStringLiteral(" AND (CASE WHEN b.IntoStock_id > 0 THEN b.IntoStock_id ELSE h.IntoStock_id END) = %1").arg(stock)
                : QString();
  return {QStringLiteral("SELECT s.goodsid, sum(s.Qty), sum(s.Total) FROM baseGoodsStock AS s WHERE s.%1") + where +
              QStringLiteral(" GROUP BY s.goodsid"),
          QStringLiteral("SELECT b.goodsid, sum(CASE WHEN h.djType = 8 THEN 1 ELSE -1 END * max(b.BaseQty - b.toBaseQty, 0)) "
                         "FROM djindex AS h JOIN djList AS b ON b.id = h.id WHERE h.djType IN (4, 8) AND h.dj_state = 2 "
                         "AND h.isred = 0 AND h.isOver = 0 AND b.%1") +
              orderWhere + QStringLiteral(" GROUP BY b.goodsid"),
          QString()};
}

// The goods-in-custody kinds the pickers name by number (the negative
// warehouse ids -1..-5 of the custody documents), as kept in
// baseOtherStock.itype.
QString CustodyKind(qint64 kind) {
  switch (kind) {
    case 1: return QStringLiteral("借进");
    case 2: return QStringLiteral("借出");
    case 3: return QStringLiteral("委托");
    case 4: return QStringLiteral("受托");
    case 5: return QStringLiteral("委外");
    default: return QString();
  }
}

// The condition on o.wldw_id of a partner (with its members when sub);
// partner 0: every partner. Numbers only.
QString PartnerOf(qint64 partner, bool sub) {
  if (partner <= 0) return QStringLiteral("1");
  if (!sub) return QStringLiteral("o.wldw_id = %1").arg(partner);
  return QStringLiteral("(o.wldw_id = %1 OR o.wldw_id IN (SELECT m.id FROM baseWLDW AS m WHERE m.par_jl LIKE "
                        "(SELECT p.par_jl || '%' FROM baseWLDW AS p WHERE p.id = %1 AND p.par_jl <> '')))")
      .arg(partner);
}

// Goods held for or at partners of one custody kind (the kind text comes
// from CustodyKind, never from the client).
Held CustodyStock(const QString& kind, const QString& partnerCond) {
  const QString from = QStringLiteral("FROM baseOtherStock AS o WHERE o.itype = '%1' AND %2").arg(kind, partnerCond);
  return {QStringLiteral("SELECT o.goodsid, sum(o.qty), sum(o.total) ") + from + QStringLiteral(" AND o.%1 GROUP BY o.goodsid"),
          QString(), QStringLiteral("ifnull((SELECT sum(o.qty) %1 AND o.goodsid = a.id), 0)").arg(from)};
}

int ColumnOf(const data::Table& t, const char* name) {
  for (size_t i = 0; i < t.defs.size(); ++i)
    if (t.defs[i].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return int(i);
  throw Error(QStringLiteral("商品列表缺少字段 %1").arg(QLatin1String(name)));
}

// What the stock columns of a list are made of: per goods the held
// quantity and cost total, the open remainder of orders, and the units.
// Figures by goods id, kept in two flat arrays (a hash of a million goods
// would take several times the memory): added in any order, sorted once.
template <typename T>
class ByGoods {
 public:
  void add(int64_t id, const T& v) {
    sorted_ = sorted_ && (ids_.empty() || ids_.back() < id);
    ids_.push_back(id);
    values_.push_back(v);
  }
  // After the last add: in id order, the last value of an id kept.
  void finish() {
    if (!sorted_) {
      std::vector<uint32_t> at(ids_.size());
      for (uint32_t i = 0; i < at.size(); ++i) at[i] = i;
      std::stable_sort(at.begin(), at.end(), [&](uint32_t x, uint32_t y) { return ids_[x] < ids_[y]; });
      std::vector<int64_t> ids;
      std::vector<T> values;
      for (size_t k = 0; k < at.size(); ++k) {
        if (!ids.empty() && ids.back() == ids_[at[k]]) values.back() = values_[at[k]];
        else {
          ids.push_back(ids_[at[k]]);
          values.push_back(values_[at[k]]);
        }
      }
      ids_.swap(ids);
      values_.swap(values);
      sorted_ = true;
    }
    ids_.shrink_to_fit();
    values_.shrink_to_fit();
    // ids close together (as a set's own goods are) are found by their
    // place in the range, one look each instead of a search through the
    // whole array
    slots_.clear();
    if (!ids_.empty()) {
      const uint64_t span = uint64_t(ids_.back()) - uint64_t(ids_.front());
      if (span < uint64_t(ids_.size()) * 4 + 1024) {
        base_ = ids_.front();
        slots_.assign(size_t(span) + 1, kNone);
        for (uint32_t i = 0; i < ids_.size(); ++i) slots_[size_t(uint64_t(ids_[i]) - uint64_t(base_))] = i;
      }
    }
  }
  const T* find(int64_t id) const {
    if (!slots_.empty()) {
      const uint64_t at = uint64_t(id) - uint64_t(base_);
      if (at >= slots_.size() || slots_[size_t(at)] == kNone) return nullptr;
      return &values_[slots_[size_t(at)]];
    }
    const auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
    return it == ids_.end() || *it != id ? nullptr : &values_[size_t(it - ids_.begin())];
  }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  std::vector<int64_t> ids_;
  std::vector<T> values_;
  bool sorted_ = true;
  int64_t base_ = 0;
  std::vector<uint32_t> slots_;  // place of id base_ + k in ids_, or kNone
};

struct StockFigures {
  ByGoods<std::pair<double, double>> held;
  ByGoods<double> open;
  // each goods' units (rate, name) stay together in `units` (largest rate
  // first), found by `unitsOf`
  std::vector<std::pair<double, QString>> units;
  ByGoods<std::pair<uint32_t, uint32_t>> unitsOf;  // goods -> [begin, end)
};

// The stock figures of a list: the held stock and the units in one or more
// slices of the id range (read side by side), the open orders whole.
struct ListFigures {
  std::vector<StockFigures> slices;
  std::vector<int64_t> starts;  // the first id of each slice after the first
  ByGoods<double> open;

  const StockFigures& sliceOf(int64_t id) const {
    return slices[size_t(std::upper_bound(starts.begin(), starts.end(), id) - starts.begin())];
  }
};

// The goods whose stock figures a list needs: the list's own goods (their
// ids bound as one JSON array, so that the statements' texts stay the same
// from one request to the next), or all of them when the list is most of
// the set.
struct GoodsCondition {
  GoodsCondition() = default;
  QString sql;  // on an alias-free goodsid; empty when the list holds no goods
  QString ids;  // the JSON array bound as :goods, when sql names it

  // The goods rows of the list t.
  explicit GoodsCondition(const data::Table& t) {
    const int idCol = ColumnOf(t, "goodsid"), sonCol = ColumnOf(t, "sonnum");
    std::vector<int64_t> list;
    for (uint32_t r = 0; r < t.rows; ++r)
      if (t.cols[size_t(sonCol)].ints[r] == 0) list.push_back(t.cols[size_t(idCol)].ints[r]);
    if (list.empty()) return;
    if (list.size() > 2000) {
      sql = QStringLiteral("goodsid IS NOT NULL");
      return;
    }
    sql = QStringLiteral("goodsid IN (SELECT value FROM json_each(:goods))");
    ids = IdArray(list);
  }
  // The goods of `list` (ids in any order, classes' too) in a set of
  // `setSize` goods and classes: past a quarter of the set one pass over
  // every goods' figures costs less than finding each.
  GoodsCondition(const std::vector<int64_t>& list, qint64 setSize) {
    if (list.empty()) return;
    if (qint64(list.size()) * 4 > setSize) {
      sql = QStringLiteral("goodsid IS NOT NULL");
      return;
    }
    sql = QStringLiteral("goodsid IN (SELECT value FROM json_each(:goods))");
    ids = IdArray(list);
  }

  // The goods of ids from..to (numbers only).
  static GoodsCondition Between(int64_t from, int64_t to) {
    GoodsCondition g;
    g.sql = QStringLiteral("goodsid BETWEEN %1 AND %2").arg(from).arg(to);
    return g;
  }
  bool everyGoods() const { return ids.isEmpty() && !sql.isEmpty(); }

  // Binds the ids to st, a statement of text.arg(sql).
  void bind(Statement& st) const {
    if (const int at = sqlite3_bind_parameter_index(st.handle(), ":goods"); at > 0) st.bind(at, ids);
  }
};

void ReadHeld(sqlite3* db, const Held& h, const GoodsCondition& goods, StockFigures* f) {
  if (!h.stockSql.isEmpty()) {
    Statement st = ServerStatement(db, h.stockSql.arg(goods.sql));
    goods.bind(st);
    while (st.step()) f->held.add(st.integer(0), {st.real(1), st.real(2)});
    f->held.finish();
  }
  if (!h.openSql.isEmpty()) {
    Statement o = ServerStatement(db, h.openSql.arg(goods.sql));
    goods.bind(o);
    while (o.step()) f->open.add(o.integer(0), o.real(1));
    f->open.finish();
  }
}

// The units, read in the goods' index order.
void ReadUnits(sqlite3* db, const GoodsCondition& goods, StockFigures* f) {
  Statement u = ServerStatement(
      db, QStringLiteral("SELECT goodsid, rate, unit, id FROM baseGoodsUnit WHERE rate > 0 AND %1 ORDER BY goodsid").arg(goods.sql));
  goods.bind(u);
  std::vector<std::pair<QByteArray, QString>> names;  // the few unit names, made once each
  auto nameOf = [&](sqlite3_stmt* s) {
    const QByteArrayView raw(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)), sqlite3_column_bytes(s, 2));
    for (const auto& n : names)
      if (n.first == raw) return n.second;
    QString name = QString::fromUtf8(raw);
    if (names.size() < 256) names.emplace_back(raw.toByteArray(), name);
    return name;
  };
  struct Unit {
    double rate;
    int64_t id;
    QString name;
  };
  std::vector<Unit> group;  // the units of one goods
  int64_t current = 0;
  auto close = [&] {
    if (group.empty()) return;
    std::sort(group.begin(), group.end(), [](const Unit& x, const Unit& y) { return x.rate != y.rate ? x.rate > y.rate : x.id < y.id; });
    const uint32_t begin = uint32_t(f->units.size());
    for (Unit& n : group) f->units.emplace_back(n.rate, std::move(n.name));
    f->unitsOf.add(current, {begin, uint32_t(f->units.size())});
    group.clear();
  };
  while (u.step()) {
    const int64_t g = u.integer(0);
    if (g != current) {
      close();
      current = g;
    }
    group.push_back({u.real(1), u.integer(3), nameOf(u.handle())});
  }
  close();
  f->unitsOf.finish();
  f->units.shrink_to_fit();
}

constexpr uint32_t kRowsPerRun = 25000;  // rows of a list that make a run of their own
// The threads a long list is read and made on: the machine's cores but
// three (left to other requests and to the program itself), 2 to 12.
size_t ListThreads() {
  static const size_t n = std::clamp<size_t>(size_t(std::thread::hardware_concurrency()), 5, 15) - 3;
  return n;
}
constexpr uint64_t kGiveBackRows = 250000;  // lists from this long give freed memory back as they are encoded

// Writes the stock columns of the goods rows of a list, given in one or
// more tables (the pieces of one list; classes show 0 and ''): the held
// quantity in the row's unit, its cost total, the average cost per unit,
// the virtual stock and the quantity in all units. A column is money when
// its figures are amounts in every piece.
void WriteStockColumns(std::vector<data::Table>& tables, const ListFigures& figures) {
  struct Run {
    size_t table;
    uint32_t from, to;
    data::Column qty{FieldType::Float}, total{FieldType::Float}, price{FieldType::Float}, virtualQty{FieldType::Float},
        units{FieldType::String};
  };
  // a long table in a few runs of rows at once, each into columns of its own
  std::vector<Run> out;
  for (size_t i = 0; i < tables.size(); ++i) {
    const uint32_t rows = tables[i].rows;
    // (enough tables are runs of their own)
    const size_t threads = ListThreads();
    const size_t runs = tables.size() < threads && rows >= kRowsPerRun * 2 ? std::min<size_t>(threads, rows / kRowsPerRun) : 1;
    for (size_t run = 0; run < runs; ++run)
      out.push_back({i, uint32_t(uint64_t(rows) * run / runs), uint32_t(uint64_t(rows) * (run + 1) / runs)});
  }
  ParallelFor(out.size(), ListThreads(), [&](size_t k) {
  Run& o = out[k];
  const data::Table& t = tables[o.table];
  const int idCol = ColumnOf(t, "goodsid"), sonCol = ColumnOf(t, "sonnum"), rateCol = ColumnOf(t, "rate");
  const data::Column& rates = t.cols[size_t(rateCol)];
  data::Column &qtyCol = o.qty, &totalCol = o.total, &priceCol = o.price, &virtualCol = o.virtualQty, &unitsCol = o.units;
  for (data::Column* c : {&qtyCol, &totalCol, &priceCol, &virtualCol, &unitsCol}) c->reserve(o.to - o.from);
  for (uint32_t r = o.from; r < o.to; ++r) {
    if (t.cols[size_t(sonCol)].ints[r] != 0) {
      for (data::Column* c : {&qtyCol, &totalCol, &priceCol, &virtualCol}) c->appendDouble(0);
      unitsCol.appendUtf8("", 0);
      continue;
    }
    const int64_t g = t.cols[size_t(idCol)].ints[r];
    const StockFigures& f = figures.sliceOf(g);
    const auto* held = f.held.find(g);
    const double qty = held ? held->first : 0, total = held ? held->second : 0;
    const double* open = figures.open.find(g);
    const double virtualQty = qty + (open ? *open : 0);
    const double rate = rates.isNull(r) ? 1 : rates.value(r).toDouble();
    if (rate == 0) {  // as the division in SQL: no figure
      for (data::Column* c : {&qtyCol, &priceCol, &virtualCol}) c->appendNull();
      totalCol.appendDouble(total);
    } else {
      qtyCol.appendDouble(qty / rate);
      totalCol.appendDouble(total);
      priceCol.appendDouble(std::abs(qty) > 1e-9 ? std::round(total / qty * rate * 1e6) / 1e6 : 0);
      virtualCol.appendDouble(virtualQty / rate);
    }
    std::span<const std::pair<double, QString>> rowUnits;
    if (const auto* un = f.unitsOf.find(g))
      rowUnits = std::span(f.units).subspan(un->first, un->second - un->first);
    const QByteArray text = schema::QuantityInUnits(qty, rowUnits).toUtf8();
    unitsCol.appendUtf8(text.constData(), size_t(text.size()));
  }
  });
  auto put = [&](const char* name, data::Column Run::*member) {
    std::vector<data::Column> cols;
    for (size_t k = 0; k < out.size(); ++k) {
      if (k == 0 || out[k].table != out[k - 1].table) cols.push_back(std::move(out[k].*member));
      else cols.back().append(out[k].*member);
      out[k].*member = data::Column();
    }
    std::vector<data::Column*> pieces;
    for (data::Column& c : cols) pieces.push_back(&c);
    data::becomeMoneyIfExact(pieces);
    for (size_t i = 0; i < tables.size(); ++i) {
      data::Column& c = cols[i];
      data::Table& t = tables[i];
      const int at = ColumnOf(t, name);
      t.defs[size_t(at)].type = c.type;
      t.defs[size_t(at)].size = c.type == FieldType::String ? 8000 : 0;
      t.cols[size_t(at)] = std::move(c);
    }
  };
  put("stockQty", &Run::qty);
  put("stockTotal", &Run::total);
  put("stockprice", &Run::price);
  put("xnkcQty", &Run::virtualQty);
  put("fzqty", &Run::units);
}

// The packet of a list read whole, with its stock columns.
QByteArray ListPacket(sqlite3* db, const ColumnQuery& q, data::Table&& t, const Held& h) {
  q.addFilled(t);
  ListFigures f;
  StockFigures& all = f.slices.emplace_back();
  const GoodsCondition goods(t);
  if (!goods.sql.isEmpty()) {
    ReadHeld(db, h, goods, &all);
    ReadUnits(db, goods, &all);
  }
  f.open = std::move(all.open);
  std::vector<data::Table> one;
  one.push_back(std::move(t));
  WriteStockColumns(one, f);
  QByteArray packet = q.packet(one[0]);
  Discard(std::move(one[0]));
  return packet;
}

// The order of the goods lists.
const char kListOrder[] = " ORDER BY a.sonnum DESC, a.ordercode, a.code, a.id";

// Reads a goods list (the rows of `w` over the goods and `joins`, in the
// list's order) with its stock columns, as its packet. In a large set the rows' ids come
// first, from the goods alone, and the rows are then read by their ids in
// that order: a short list on the request's connection, a long one in runs
// of its ids on peers of the request's connection (see SnapshotPeers), beside
// the stock figures of the listed goods; the runs follow one another as the one
// query gives them, and the packet comes in as many pieces, each encoded
// from its run alone (the list is never held whole). Without peers the list
// is read by the one query. The packet holds the columns of q.
QByteArray ReadGoodsList(ProcContext& c, const ColumnQuery& q, const QString& joins, const Where& w, const Held& h) {
  constexpr qint64 kShortList = 2000;  // rows read on the request's connection, with the stock of their goods alone
  constexpr size_t kRunsPerConnection = 2;
  constexpr size_t kStockSlices = 3;
  // the goods in the order of the ids bound as a JSON array (the array is
  // the outer loop, so the rows come in its order)
  const QString byIds = q.select() + QStringLiteral(" FROM json_each(?1) AS j CROSS JOIN basegoods AS a ON a.id = j.value") + joins;
  auto read = [&](sqlite3* db, const std::vector<int64_t>& ids, ResultPieces& into, size_t piece) {
    Statement st = ServerStatement(db, byIds);
    st.bind(1, IdArray(ids));
    into.read(piece, st);
    into.settle(piece);  // a piece's texts kept as read go before the next piece is read
  };
  auto alone = [&](const Where& where) {
    Statement st = c.statement(q.select() + QStringLiteral(" FROM basegoods AS a") + joins + where.sql() + QLatin1String(kListOrder));
    for (size_t i = 0; i < where.binds().size(); ++i) st.bind(int(i) + 1, where.binds()[i]);
    return ListPacket(c.db(), q, ReadTable(st), h);
  };
  {
    Statement count = c.statement(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM basegoods LIMIT %1)").arg(kShortList + 1));
    if (!count.step() || count.integer(0) <= kShortList) return alone(w);
  }
  std::vector<int64_t> ids;
  {
    // (the unit joined to a row does not move it)
    Statement keys = c.statement(QStringLiteral("SELECT a.id FROM basegoods AS a") + w.sql() + QLatin1String(kListOrder));
    for (size_t i = 0; i < w.binds().size(); ++i) keys.bind(int(i) + 1, w.binds()[i]);
    while (keys.step()) ids.push_back(keys.integer(0));
  }
  if (qint64(ids.size()) <= kShortList) {
    ResultPieces one(1);
    read(c.db(), ids, one, 0);
    return ListPacket(c.db(), q, one.table(), h);
  }
  SnapshotPeers peers(c.session().connection(), int(ListThreads()) - 1);
  if (peers.size() == 0) return alone(w);
  // the work, taken by the connections as they come free: the stock
  // figures of the listed goods first, then runs of ids, a few for each
  // connection
  qint64 setSize = 0;
  {
    Statement count = c.statement(QStringLiteral("SELECT count(*) FROM basegoods"));
    if (count.step()) setSize = count.integer(0);
  }
  const GoodsCondition listed(ids, setSize);
  // a very long list: what a reading thread kept aside goes back to the
  // system after each of its runs and between the stages
  const bool giveBack = ids.size() >= kGiveBackRows;
  Held stockOnly = h, openOnly = h;
  stockOnly.openSql.clear();
  openOnly.stockSql.clear();
  std::vector<uint32_t> byId;  // places in the list, in the order of their ids
  // where the ids lie close together (as a set's own goods do) each one's
  // place is kept at its offset in the range, so that nothing is searched
  constexpr uint32_t kNoPlace = UINT32_MAX;
  std::vector<uint32_t> placeAt;
  const int64_t firstId = *std::min_element(ids.begin(), ids.end());
  const uint64_t span = uint64_t(*std::max_element(ids.begin(), ids.end())) - uint64_t(firstId);
  if (span < uint64_t(ids.size()) * 4 + 1024) {
    placeAt.assign(size_t(span) + 1, kNoPlace);
    for (uint32_t k = 0; k < ids.size(); ++k) placeAt[size_t(uint64_t(ids[k]) - uint64_t(firstId))] = k;
    byId.reserve(ids.size());
    for (const uint32_t k : placeAt)
      if (k != kNoPlace) byId.push_back(k);
  } else {
    byId.resize(ids.size());
    for (uint32_t k = 0; k < byId.size(); ++k) byId[k] = k;
    std::sort(byId.begin(), byId.end(), [&](uint32_t x, uint32_t y) { return ids[x] < ids[y]; });
  }
  // the stock and units of most of the set in a few slices of the listed
  // ids' range, each a task of its own
  std::vector<GoodsCondition> sliceOf;
  ListFigures figures;
  if (!listed.everyGoods()) sliceOf.push_back(listed);
  else
    for (size_t i = 0; i < kStockSlices; ++i) {
      const int64_t first = ids[byId[ids.size() * i / kStockSlices]];
      sliceOf.push_back(GoodsCondition::Between(first, ids[byId[ids.size() * (i + 1) / kStockSlices - 1]]));
      if (i > 0) figures.starts.push_back(first);
    }
  figures.slices.resize(sliceOf.size());
  std::vector<std::function<void(sqlite3*)>> tasks;
  for (size_t i = 0; i < sliceOf.size(); ++i)
    tasks.push_back([&, i](sqlite3* db) { ReadHeld(db, stockOnly, sliceOf[i], &figures.slices[i]); });
  for (size_t i = 0; i < sliceOf.size(); ++i)
    tasks.push_back([&, i](sqlite3* db) { ReadUnits(db, sliceOf[i], &figures.slices[i]); });
  StockFigures orders;
  if (!h.openSql.isEmpty()) tasks.push_back([&](sqlite3* db) { ReadHeld(db, openOnly, listed, &orders); });
  const int lanes = peers.size() + 1;
  const size_t runs = size_t(lanes) * kRunsPerConnection;
  auto pieces = std::make_unique<ResultPieces>(runs);
  std::vector<std::vector<int64_t>> runIds(runs);
  // the runs are of neighbouring ids, each reading its stretch of the goods
  // table forward whatever order the codes give the list; they are put in
  // the list's order once read (see below)
  for (size_t i = 0; i < runs; ++i) {
    const size_t from = ids.size() * i / runs, to = ids.size() * (i + 1) / runs;
    runIds[i].resize(to - from);
    for (size_t k = from; k < to; ++k) runIds[i][k - from] = ids[byId[k]];
    tasks.push_back([&, i](sqlite3* db) {
      read(db, runIds[i], *pieces, i);
      if (giveBack) malloc_trim(0);
    });
  }
  std::atomic<size_t> next{0};
  std::vector<std::exception_ptr> failed(static_cast<size_t>(lanes), nullptr);
  auto run = [&](int lane, sqlite3* db) {
    try {
      for (size_t k = next++; k < tasks.size(); k = next++) tasks[k](db);
    } catch (...) {
      failed[size_t(lane)] = std::current_exception();
      next = tasks.size();  // the others stop after their task
    }
  };
  std::vector<std::thread> threads;
  for (int p = 0; p < peers.size(); ++p) threads.emplace_back(run, p + 1, peers.db(p));
  run(0, c.db());
  for (std::thread& t : threads) t.join();
  peers.passStops();
  for (const std::exception_ptr& e : failed)
    if (e) std::rethrow_exception(e);
  if (giveBack) malloc_trim(0);
  std::vector<data::Table> parts = pieces->tables();
  pieces.reset();
  tasks = {};
  {
    // the rows in the list's order: by the place of their goods in the list
    // (the rows of one goods as they came), cut into as many pieces again
    std::vector<std::pair<uint32_t, uint32_t>> order;  // (run, row as read)
    {
      // (a counting sort: the rows counted per place, then each put after
      // the rows of the places before it)
      std::vector<std::vector<uint32_t>> placeOf(parts.size());
      std::vector<uint32_t> next(ids.size() + 2, 0);
      for (size_t i = 0; i < parts.size(); ++i) {
        const std::vector<int64_t>& run = runIds[i];
        const data::Column& goodsIds = parts[i].cols[size_t(ColumnOf(parts[i], "goodsid"))];
        const size_t base = ids.size() * i / runs;
        placeOf[i].resize(parts[i].rows);
        for (uint32_t r = 0; r < parts[i].rows; ++r) {
          const int64_t g = goodsIds.ints[r];
          if (!placeAt.empty()) {
            const uint64_t at = uint64_t(g) - uint64_t(firstId);
            placeOf[i][r] = at < placeAt.size() && placeAt[size_t(at)] != kNoPlace ? placeAt[size_t(at)] : uint32_t(ids.size());
          } else {
            const size_t k = size_t(std::lower_bound(run.begin(), run.end(), g) - run.begin());
            placeOf[i][r] = k < run.size() && run[k] == g ? byId[base + k] : uint32_t(ids.size());
          }
          ++next[placeOf[i][r] + 1];
        }
      }
      for (size_t p = 1; p < next.size(); ++p) next[p] += next[p - 1];
      order.resize(next.back());
      for (uint32_t i = 0; i < parts.size(); ++i)
        for (uint32_t r = 0; r < parts[i].rows; ++r) order[next[placeOf[i][r]]++] = {i, r};
    }
    std::vector<size_t> sizes(parts.size());
    for (size_t i = 0; i < sizes.size(); ++i) sizes[i] = order.size() * (i + 1) / sizes.size() - order.size() * i / sizes.size();
    parts = data::Rearranged(std::move(parts), order, sizes, ListThreads());
  }
  ids = {};
  placeAt = {};
  runIds = {};
  for (data::Table& part : parts) q.addFilled(part);
  figures.open = std::move(orders.open);
  WriteStockColumns(parts, figures);
  figures = ListFigures();
  // each piece encoded straight at the end of the packet, its rows freed
  // at once
  QByteArray packet;
  for (size_t i = 0; i < parts.size(); ++i) {
    q.appendPiece(parts[i], packet);
    parts[i] = data::Table();
    // (the pieces' rows were made on the reading threads: what they held
    // goes back every few pieces, before the packet grows over it)
    if (giveBack && i % ListThreads() == ListThreads() - 1) malloc_trim(0);
  }
  return packet;
}

const char kGoodsBarcodeMatch[] =
    "a.BarCode = ? OR EXISTS(SELECT 1 FROM baseGoodsUnit AS bu WHERE bu.Goodsid = a.id AND bu.Barcode = ?)";

void GetGoods(ProcContext& c) {
  const QString q = QueryType(c).toUpper();
  const FilterString goods = Sub(c, QStringLiteral("goodsStr"));
  const FilterString filter = Sub(c, QStringLiteral("Filter"));
  const FilterString ck = Sub(c, QStringLiteral("ckStr"));
  const qint64 stock = ToInt(ck.value(QStringLiteral("id")));
  Where w;
  Restrict(w, c, QStringLiteral("baseGoodsPurview"), QStringLiteral("a.id"));
  if (goods.contains(QStringLiteral("sptype"))) w.add(QStringLiteral("(a.sptype = ? OR a.sonnum > 0)"), {V(ToInt(goods.value("sptype")))});
  if (goods.contains(QStringLiteral("costmode")))
    w.add(QStringLiteral("(a.costmode = ? OR a.sonnum > 0)"), {V(ToInt(goods.value("costmode")))});
  const QString barcode = goods.value(QStringLiteral("barcode")).trimmed();
  const QString unitJoin =
      QStringLiteral(" LEFT JOIN baseGoodsUnit AS u ON u.Goodsid = a.id AND u.fzdwid = 0");

  if (q == QLatin1String("XZSPALL") || q == QLatin1String("SP") || q == QLatin1String("SWCK") || q == QLatin1String("QTKC")) {
    if (!barcode.isEmpty()) {
      // a barcode of any unit finds its goods
      // (one index lookup each)
      w.add(QStringLiteral("a.del = 0 AND a.sonnum = 0 AND a.id IN (SELECT g.id FROM basegoods AS g WHERE g.BarCode = ? UNION "
                           "SELECT g.id FROM basegoods AS g WHERE g.code = ? UNION SELECT b.Goodsid FROM baseGoodsUnit AS b "
                           "WHERE b.Barcode = ?)"),
            {Value(barcode), Value(barcode), Value(barcode)});
    } else {
      TreeFilter(w, goods, QStringLiteral("a"), QStringLiteral("basegoods"), q == QLatin1String("SP"),
                 QLatin1String(kGoodsBarcodeMatch));
    }
    if (q == QLatin1String("SP")) w.add(QStringLiteral("a.sonnum = 0"));
    Held held = RealStock(stock);
    if (q == QLatin1String("QTKC")) {
      // goods held at partners (borrowed, lent, consigned, at processors):
      // only goods actually held, and the classes above them
      const qint64 kindNo = ToInt(filter.value(QStringLiteral("typeid")));
      const QString kind = CustodyKind(kindNo);
      if (kind.isEmpty()) throw Error(QStringLiteral("PX_Get_Goods不支持的寄存类型[%1]").arg(filter.value(QStringLiteral("typeid"))));
      const FilterString dw = Sub(c, QStringLiteral("wldwStr"));
      const QString partner =
          PartnerOf(ToInt(dw.value(QStringLiteral("id"))), dw.value(QStringLiteral("issub")) == QLatin1String("1"));
      held = CustodyStock(kind, partner);
      w.add(QStringLiteral("(a.sonnum = 0 AND abs(%1) > 1e-9) OR (a.sonnum > 0 AND EXISTS(SELECT 1 FROM baseOtherStock AS o "
                           "JOIN basegoods AS g ON g.id = o.goodsid WHERE o.itype = '%2' AND %3 AND abs(o.qty) > 1e-9 AND "
                           "g.del = 0 AND a.par_jl <> '' AND g.par_jl LIKE a.par_jl || '%'))")
                .arg(held.qtyExpr, kind, partner));
    }
    const ColumnQuery list(ListColumns());
    c.setPacket(ReadGoodsList(c, list, unitJoin, w, held));
    return;
  }
  if (q == QLatin1String("XZSP")) {
    // one goods with the unit its barcode names (else the base unit),
    // every field a document line takes from it by name, and the line's
    // warehouse: the one asked for when it is a real warehouse, else none
    // (the form then takes the header's)
    const qint64 id = ToInt(goods.value(QStringLiteral("id")));
    const QString code = filter.value(QStringLiteral("Barcode")).trimmed();
    const qint64 billType = ToInt(filter.value(QStringLiteral("djtype")));
    qint64 unit = 0;
    if (!code.isEmpty()) {
      Statement st = c.statement(QStringLiteral("SELECT id FROM baseGoodsUnit WHERE Goodsid = ?1 AND Barcode = ?2 LIMIT 1"));
      st.bind(1, V(id)).bind(2, code);
      if (st.step()) unit = st.integer(0);
    }
    w.add(QStringLiteral("a.id = ? AND a.del = 0"), {V(id)});
    QString join = unit > 0 ? QStringLiteral(" LEFT JOIN baseGoodsUnit AS u ON u.id = %1").arg(unit) : unitJoin;
    join += QStringLiteral(" LEFT JOIN baseCK AS k ON k.id = %1 AND k.del = 0 AND k.sonnum = 0").arg(std::max<qint64>(stock, 0));
    // a warehouse barred for the operator is none for the line either
    const QString allowed = AllowedBy(QStringLiteral("baseCKPurview"), QStringLiteral("k.id"), c.operatorId());
    if (!allowed.isEmpty()) join += QStringLiteral(" AND ") + allowed;
    // the stock of this one goods
    const QString held = QStringLiteral("ifnull((SELECT sum(s.Qty) FROM baseGoodsStock AS s WHERE s.goodsid = a.id%1), 0)")
                             .arg(stock > 0 ? QStringLiteral(" AND s.stockid = %1").arg(stock) : QString());
    // the cost adjustment takes the warehouse's average cost as its price
    const QString price = billType == 14 ? QStringLiteral("fnGetCostPrice(a.id, %1, 0, ifnull(u.id, 0))").arg(std::max<qint64>(stock, 0))
                                         : QStringLiteral("ifnull(u.price1, a.price1)");
    Answer(c,
           QStringLiteral("SELECT ") + GoodsFields() +
               QStringLiteral(", a.code AS goodsCode, a.fullname AS goodsname, a.bz AS sp_bz, %1, "
                              "ifnull(k.id, 0) AS IntoStock_id, ifnull(k.code, '') AS IntoStock_code, "
                              "ifnull(k.fullname, '') AS IntoStock_name, ifnull(k.code, '') AS IntoStockCode, "
                              "ifnull(k.fullname, '') AS IntoStockname, %2 / ifnull(u.rate, 1) AS stockQty, "
                              "%3 AS Price, 1 AS discount, 0 AS tax FROM basegoods AS a")
                   .arg(NoteFields(QStringLiteral("sp_bz")), held, price) +
               join + w.sql(),
           w.binds());
    return;
  }
  if (q == QLatin1String("XZSPPC")) {
    // the batches of a goods (of one warehouse, or of all)
    const qint64 id = ToInt(goods.value(QStringLiteral("id")));
    Where b;
    b.add(QStringLiteral("s.goodsid = ? AND s.goodspc > 0 AND abs(s.Qty) > 1e-9"), {V(id)});
    if (stock > 0) b.add(QStringLiteral("s.stockid = ?"), {V(stock)});
    Restrict(b, c, QStringLiteral("baseCKPurview"), QStringLiteral("s.stockid"));
    Answer(c,
           QStringLiteral("SELECT s.goodsid, s.stockid AS IntoStock_id, k.code AS IntoStockCode, k.fullname AS IntoStockname, "
                          "s.ph, s.outdate, s.yxqdate, s.goodspc, s.Qty AS stockQty, "
                          "CASE WHEN abs(s.Qty) > 1e-9 THEN round(s.Total / s.Qty, 6) ELSE s.price END AS stockPrice, "
                          "s.Total AS stocktotal, s.picibeizhu, 0 AS sonnum FROM baseGoodsStock AS s "
                          "JOIN baseCK AS k ON k.id = s.stockid") +
               b.sql() + QStringLiteral(" ORDER BY CASE WHEN s.yxqdate = '' THEN 1 ELSE 0 END, s.yxqdate, s.id"),
           b.binds());
    return;
  }
  if (q == QLatin1String("SPBASE")) {
    // the goods whose approval number is valid only up to goodsStr's
    // ";sysdate=" (the approval-number alarm: today plus its days)
    w.add(QStringLiteral("a.del = 0 AND a.sonnum = 0 AND ifnull(a.pizhunwenhaoyouxiaoqizhi, '') <> '' AND "
                         "substr(a.pizhunwenhaoyouxiaoqizhi, 1, 10) <= ?"),
          {Value(goods.value(QStringLiteral("sysdate")).trimmed().left(10))});
    Answer(c, QStringLiteral("SELECT a.id AS sp_id, ") + GoodsFields() + QStringLiteral(" FROM basegoods AS a") + unitJoin +
                  w.sql() + QStringLiteral(" ORDER BY a.code, a.id"),
           w.binds());
    return;
  }
  UnknownQuery(QStringLiteral("PX_Get_Goods"), QueryType(c));
}

// ------------------------------------------------------------ PX_Get_KM

void GetKM(ProcContext& c) {
  if (AnswerKmPage(c)) return;  // the opening financial data page
  const QString q = QueryType(c);
  const FilterString km = Sub(c, QStringLiteral("kmStr"));
  Where w;
  w.add(QStringLiteral("a.del = 0"));
  Restrict(w, c, QStringLiteral("baseYHZHPurview"), QStringLiteral("a.id"));
  // kmtype: 1 cash and bank, 2 income, 3 expense, 4 other, 5 fixed assets;
  // "会计科目" is the whole chart, classes included (the pickers cut their
  // families out of it by the class path)
  // the kinds of cash and bank accounts the pickers and panels ask for; a
  // query type that names no kind is refused
  static const QStringList cashKinds = {QStringLiteral("现金银行明细"), QStringLiteral("现金明细"),
                                        QStringLiteral("现金银行"),     QStringLiteral("付款账户"),
                                        QStringLiteral("收款账户")};
  if (q.isEmpty()) throw Error(QStringLiteral("PX_Get_KM没有指定查询类型！"));
  int kind = 1;
  const bool chart = q == QStringLiteral("会计科目");
  if (chart) kind = 0;
  else if (q.contains(QStringLiteral("固定资产"))) kind = 5;
  else if (q.contains(QStringLiteral("收入"))) kind = 2;
  else if (q.contains(QStringLiteral("费用")) || q.contains(QStringLiteral("支出"))) kind = 3;
  else if (q.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0 || q.contains(QStringLiteral("全部"))) kind = 0;
  else if (!cashKinds.contains(q)) UnknownQuery(QStringLiteral("PX_Get_KM"), q);
  if (kind > 0) w.add(QStringLiteral("a.kmtype = ?"), {V(kind)});
  const QString all = km.value(QStringLiteral("allfilter")).trimmed();
  if (!all.isEmpty()) w.like({"a.code", "a.fullname", "a.name", "a.pym"}, all);
  if (!chart) w.add(QStringLiteral("a.sonnum = 0"));
  // an account's balance takes in its sub-accounts, each in its own
  // direction (report/AccountMoves.h: interface accounts from their ledgers)
  const report::AccountMoves book(c.db());
  std::optional<QSet<qint64>> kindAccounts;  // the pickers of one kind need the balances of that kind only
  if (kind > 0) {
    kindAccounts.emplace();
    Statement ids(c.db(), QStringLiteral("SELECT id FROM baseKM WHERE kmtype = ?1"));
    ids.bind(1, V(kind));
    while (ids.step()) kindAccounts->insert(ids.integer(0));
  }
  Answer(c,
         QStringLiteral("WITH b AS (%1) SELECT a.id, a.code, a.fullname, a.name, a.pym, a.kmtype, a.par_id, a.par_jl, a.leveal, "
                        "a.sonnum, round(ifnull((SELECT sum(b.total) FROM b JOIN baseKM AS m ON m.id = b.km_id WHERE %2), 0), 4) "
                        "AS Total, 0 AS qty FROM baseKM AS a")
                 .arg(book.BalancesSql({}, kindAccounts), report::InSubtree(QStringLiteral("m"), QStringLiteral("a"))) +
             w.sql() + QStringLiteral(" ORDER BY a.ordercode, a.code, a.id"),
         w.binds());
}

// ------------------------------------------------------------ PX_Get_WLDW

void GetWLDW(ProcContext& c) {
  const FilterString dw = Sub(c, QStringLiteral("wldwStr"));
  Where w;
  TreeFilter(w, dw, QStringLiteral("a"), QStringLiteral("baseWLDW"), true);
  Restrict(w, c, QStringLiteral("baseWLDWPurview"), QStringLiteral("a.id"));
  if (dw.contains(QStringLiteral("type"))) w.add(QStringLiteral("(a.type = ? OR a.type = 0)"), {V(ToInt(dw.value("type")))});
  Answer(c,
         QStringLiteral("SELECT a.id, a.code, a.fullname, a.fullname AS dw_dwqm, a.name, a.par_id, a.sonnum, a.type, a.contact, a.tel, a.sjhm, a.fax, "
                        "a.address, a.bank, a.taxno, a.email, a.zk, a.ystotal, a.yftotal, a.yushoutotal, a.yufutotal, "
                        "a.ys_xyd, a.yf_xyd, a.jsr_id, ifnull(z.fullname, '') AS jsr_Name, ") +
             PartnerTermColumns(QString()) + QStringLiteral(" FROM baseWLDW AS a") + PartnerTermJoins() +
             w.sql() + QStringLiteral(" ORDER BY a.ordercode, a.code, a.id"),
         w.binds());
}

// ------------------------------------------------------------ P_JXC_Get_Other

void GetOther(ProcContext& c) {
  const QString q = QueryType(c).toUpper();
  const FilterString f = Sub(c, QStringLiteral("Filter"));
  if (q == QLatin1String("SPCKFBLIST")) {
    // the side panel of the goods distribution: sales of this week, month
    // and year, the latest discounted purchase and sales prices, and the
    // stock of the warehouses the operator may use
    const FilterString g = Sub(c, QStringLiteral("GoodsStr"));
    const qint64 goods = ToInt(g.value(QStringLiteral("id")));
    const QDate today = QDate::currentDate();
    const QString week = today.addDays(1 - today.dayOfWeek()).toString(QStringLiteral("yyyy-MM-dd"));
    const QString month = QDate(today.year(), today.month(), 1).toString(QStringLiteral("yyyy-MM-dd"));
    const QString year = QDate(today.year(), 1, 1).toString(QStringLiteral("yyyy-MM-dd"));
    const QString sales = QStringLiteral("FROM djList AS l JOIN djindex AS d ON d.id = l.id WHERE l.goodsid = ?1 AND "
                                         "d.dj_state = 2 AND d.djType IN (1, 51) AND d.date >= ");
    QString allowed = AllowedBy(QStringLiteral("baseCKPurview"), QStringLiteral("s.stockid"), c.operatorId());
    if (!allowed.isEmpty()) allowed = QStringLiteral(" AND ") + allowed;
    Answer(c,
           QStringLiteral("SELECT ifnull((SELECT sum(l.BaseQty) %1?2), 0) AS bzQty, ifnull((SELECT sum(l.taxTotalSum) %1?2), 0) "
                          "AS bzTotal, ifnull((SELECT sum(l.BaseQty) %1?3), 0) AS byQty, ifnull((SELECT sum(l.taxTotalSum) "
                          "%1?3), 0) AS byTotal, ifnull((SELECT sum(l.BaseQty) %1?4), 0) AS bnQty, ifnull((SELECT "
                          "sum(l.taxTotalSum) %1?4), 0) AS bnTotal, ifnull((SELECT l.discountprice FROM djList AS l JOIN "
                          "djindex AS d ON d.id = l.id WHERE l.goodsid = ?1 AND d.dj_state = 2 AND d.djType = 5 ORDER BY "
                          "d.date DESC, d.id DESC LIMIT 1), 0) AS zjzhjj, ifnull((SELECT l.discountprice FROM djList AS l "
                          "JOIN djindex AS d ON d.id = l.id WHERE l.goodsid = ?1 AND d.dj_state = 2 AND d.djType IN (1, 51) "
                          "ORDER BY d.date DESC, d.id DESC LIMIT 1), 0) AS zjzhsj, ifnull((SELECT sum(s.Qty) FROM "
                          "baseGoodsStock AS s WHERE s.goodsid = ?1%2), 0) AS QtySum, ifnull((SELECT sum(s.Total) FROM "
                          "baseGoodsStock AS s WHERE s.goodsid = ?1%2), 0) AS TotalSum, ifnull((SELECT sum(s.Qty) FROM "
                          "baseGoodsStock AS s WHERE s.goodsid = ?1%2), 0) AS Qty")
               .arg(sales, allowed),
           {V(goods), Value(week), Value(month), Value(year)});
    return;
  }
  if (q == QLatin1String("LISHIJIAGE")) {
    // the earlier prices of a goods: purchases (itype 0) or sales (1), of one partner or all
    const bool buying = ToInt(f.value(QStringLiteral("itype"))) == 0;
    const qint64 goods = ToInt(Sub(c, QStringLiteral("GoodsStr")).value(QStringLiteral("id")));
    const qint64 partner = ToInt(Sub(c, QStringLiteral("wldwStr")).value(QStringLiteral("id")));
    Where w;
    w.add(QStringLiteral("l.goodsid = ? AND d.dj_state = 2 AND d.isredword = 0"), {V(goods)});
    w.in(QStringLiteral("d.djType"), buying ? std::vector<qint64>{5, 7, 8} : std::vector<qint64>{1, 3, 4, 51});
    if (partner > 0) w.add(QStringLiteral("d.wldw_id = ?"), {V(partner)});
    Answer(c,
           QStringLiteral("SELECT ifnull(w.code, '') AS code, ifnull(w.fullname, '') AS fullName, d.date, l.Price AS price, "
                          "l.discountprice, CASE WHEN ifnull(l.unitName, '') <> '' THEN l.unitName ELSE ifnull((SELECT u.unit FROM "
                          "baseGoodsUnit AS u WHERE u.id = l.unitid AND u.Goodsid = l.goodsid), ifnull(g.unit, '')) END "
                          "AS unitName, d.code AS billCode FROM djList AS l JOIN djindex AS d ON d.id = l.id "
                          "LEFT JOIN baseWLDW AS w ON w.id = d.wldw_id LEFT JOIN basegoods AS g ON g.id = l.goodsid") +
               w.sql() + QStringLiteral(" ORDER BY d.date DESC, d.id DESC"),
           w.binds());
    return;
  }
  if (q == QLatin1String("SFKGC")) {
    // the receipts (itype 1) or payments (0) that settled a document
    const qint64 bill = ToInt(f.value(QStringLiteral("djid")));
    const qint64 type = ToInt(f.value(QStringLiteral("itype"))) == 0 ? 22 : 21;
    Answer(c,
           QStringLiteral("SELECT d.djType, d.id, d.code, d.date, d.total, l.Total AS sfkTotal, d.comment, "
                          "ifnull(z.fullname, '') AS jsr_Name FROM djList AS l JOIN djindex AS d ON d.id = l.id "
                          "LEFT JOIN baseZY AS z ON z.id = d.jsr_id WHERE l.s_id = ?1 AND d.dj_state = 2 AND "
                          "d.djType = ?2 ORDER BY d.date, d.id"),
           {V(bill), V(type)});
    return;
  }
  if (report::AnswerCommissionQuery(c, q)) return;
  if (AnswerExchangeQuery(c, q)) return;
  if (report::AnswerDistributionQuery(c, q)) return;
  if (report::AnswerContractQuery(c, q)) return;
  UnknownQuery(QStringLiteral("P_JXC_Get_Other"), QueryType(c));
}

}  // namespace

TOVRIN_REGISTER_PROC("P_JXC_Get_Base", GetBase);
TOVRIN_REGISTER_PROC("PX_Get_TreeView", GetTreeView);
TOVRIN_REGISTER_PROC("PX_Get_Goods", GetGoods);
TOVRIN_REGISTER_PROC("PX_Get_KM", GetKM);
TOVRIN_REGISTER_PROC("PX_Get_WLDW", GetWLDW);
TOVRIN_REGISTER_PROC("P_JXC_Get_Other", GetOther);

}  // namespace tovrin::server::procs
