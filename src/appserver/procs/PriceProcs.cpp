// Contract prices, contract archives, promotions, cash rewards, goods unit
// prices and the per-partner price tracking: the list procedures of their
// pages and the procedures that change their rows. Every change checks the
// page's sub right (01 添加, 02 修改, 03 删除) in the request's transaction;
// a formula run is one request over all the rows of the page's list, its
// results rounded with the price decimals, a division by 0 refused.
#include <QDateTime>
#include <QRegularExpression>
#include <sqlite3.h>

#include "appserver/ClientValues.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"
#include "common/ParamList.h"

namespace tovrin::server::procs {

namespace {

const char* kGoodsFields =
    "sp.code AS sp_spbh, sp.fullname AS sp_spqm, sp.name AS sp_spjm, sp.pym AS sp_pym, sp.gg AS sp_gg, "
    "sp.xh AS sp_xh, sp.cd AS sp_cd, sp.unit AS sp_jldw, sp.BarCode AS sp_tm";
const char* kPartnerFields =
    "dw.code AS dw_dwbh, dw.fullname AS dw_dwqm, dw.name AS dw_dwjm, dw.pym AS dw_pym, dw.contact AS dw_lxr, "
    "dw.tel AS dw_dhhm, dw.sjhm AS dw_sjhm, dw.address AS dw_dwdz";

QString Now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

void Need(const ProcContext& c, const char* module, const char* sub) {
  if (!bills::HasRight(c.db(), c.operatorId(), QLatin1String(module) + QLatin1String(sub)))
    throw Error(QStringLiteral("您没有执行该操作的权限!"));
}

QString Text(const ProcContext& c, const char* key) { return unescapeValue(c.param(QLatin1String(key))).trimmed(); }
// A text the user typed into a cell, stored as typed.
QString Typed(const ProcContext& c, const char* key) { return unescapeValue(c.param(QLatin1String(key))); }
// A number the client sent, checked and named by its caption in a refusal.
double Num(const ProcContext& c, const char* key, const QString& caption) { return ClientNumber(Text(c, key), caption); }
// The same, refused when below 0.
double NotNegative(const ProcContext& c, const char* key, const QString& caption) {
  const double v = Num(c, key, caption);
  if (v < 0) throw Error(QStringLiteral("[%1]不能小于 0").arg(caption));
  return v;
}
qint64 Int(const ProcContext& c, const char* key) { return ToInt(Text(c, key)); }

// The partner and goods conditions of a page's request (wldwStr, GoodsStr).
void PartnerAndGoods(Where& w, const ProcContext& c, bool withPartner = true) {
  if (withPartner) TreeFilter(w, Sub(c, QStringLiteral("wldwStr")), QStringLiteral("dw"), QStringLiteral("baseWLDW"), false);
  TreeFilter(w, Sub(c, QStringLiteral("GoodsStr")), QStringLiteral("sp"), QStringLiteral("basegoods"), false);
}

QString And(const Where& w) {
  QString s = w.sql();
  return s.isEmpty() ? s : QStringLiteral(" AND ") + s.mid(7);
}

void Exec(ProcContext& c, const QString& sql, const std::vector<Value>& binds) {
  Statement st(c.db(), sql);
  for (size_t i = 0; i < binds.size(); ++i) st.bind(int(i + 1), binds[i]);
  st.step();
}

// ---------------------------------------------------------------- lists

void GetHeTong(ProcContext& c) {
  Where w;
  PartnerAndGoods(w, c);
  Answer(c,
         QStringLiteral("SELECT r.id, r.wldw_id, r.goodsid, dw.id AS dw_id, %1, sp.id AS sp_id, %2, "
                        "ifnull(u.unit, sp.unit) AS unitname, r.name, r.buyPrice, r.salePrice, r.comment, r.sdatetime "
                        "FROM basehetong AS r JOIN baseWLDW AS dw ON dw.id = r.wldw_id JOIN basegoods AS sp ON sp.id = r.goodsid "
                        "LEFT JOIN baseGoodsUnit AS u ON u.id = r.unitid WHERE r.del = 0%3 ORDER BY r.id")
             .arg(QLatin1String(kPartnerFields), QLatin1String(kGoodsFields), And(w)),
         w.binds());
}

void GetDangAn(ProcContext& c) {
  Where w;
  PartnerAndGoods(w, c);
  TreeFilter(w, Sub(c, QStringLiteral("zyStr")), QStringLiteral("zy"), QStringLiteral("baseZY"), false);
  if (const QString code = Sub(c, QStringLiteral("filter")).value(QStringLiteral("code")).trimmed(); !code.isEmpty())
    w.like({QStringLiteral("r.code")}, code);
  Answer(c,
         QStringLiteral("SELECT r.id, r.code, r.name, r.billdate, r.beizhu, dw.id AS dw_id, %1, sp.id AS sp_id, %2, "
                        "ifnull(u.unit, sp.unit) AS unitname, zy.id AS zy_id, zy.code AS zy_zybh, zy.fullname AS zy_zyqm, "
                        "r.qty, r.price AS Price, r.total, r.rowbeizhu, r.rowbeizhu1, r.rowbeizhu2, r.rowbeizhu3, r.rowbeizhu4, "
                        "r.rowbeizhu5, r.updatedate FROM baseDangAn AS r JOIN baseWLDW AS dw ON dw.id = r.wldw_id "
                        "JOIN basegoods AS sp ON sp.id = r.sp_id JOIN baseZY AS zy ON zy.id = r.jsr_id "
                        "LEFT JOIN baseGoodsUnit AS u ON u.id = r.unitid WHERE r.del = 0%3 ORDER BY r.code, r.id")
             .arg(QLatin1String(kPartnerFields), QLatin1String(kGoodsFields), And(w)),
         w.binds());
}

void GetCuXiao(ProcContext& c) {
  Where w;
  const FilterString f = Sub(c, QStringLiteral("filter"));
  if (const qint64 id = ToInt(f.value(QStringLiteral("id"))); id > 0) {
    w.add(QStringLiteral("r.id = ?"), {V(id)});
  } else {
    PartnerAndGoods(w, c);
    if (f.value(QStringLiteral("isstop")) != QLatin1String("1")) w.add(QStringLiteral("r.isStop = 0"));
  }
  Answer(c,
         QStringLiteral("SELECT r.id, dw.id AS dw_id, %1, sp.id AS sp_id, %2, r.name, r.BeginDate, r.EndDate, r.khid, "
                        "dw.fullname AS khName, r.goodsid AS Goodsid, sp.fullname AS GoodsName, r.zssp_id, "
                        "ifnull(zs.fullname, '') AS zssp_fullname, r.ismzcx, r.isjgcx, r.gmsl, r.zssl, r.mzsm, r.cxPrice, "
                        "r.cxDiscount, r.comment, r.isStop, CASE WHEN r.isStop = 1 THEN '已停用' ELSE '正常' END AS stopName "
                        "FROM baseCuXiao AS r JOIN baseWLDW AS dw ON dw.id = r.khid JOIN basegoods AS sp ON sp.id = r.goodsid "
                        "LEFT JOIN basegoods AS zs ON zs.id = r.zssp_id WHERE r.del = 0%3 ORDER BY r.id")
             .arg(QLatin1String(kPartnerFields), QLatin1String(kGoodsFields), And(w)),
         w.binds());
}

// The general rows (partner 0, for every partner) are listed too while no
// partner narrows the list.
void GetXianJinJiangLi(ProcContext& c) {
  Where w, partner;
  const FilterString partners = Sub(c, QStringLiteral("wldwStr"));
  TreeFilter(partner, partners, QStringLiteral("dw"), QStringLiteral("baseWLDW"), false);
  const bool named = ToInt(partners.value(QStringLiteral("id"))) > 0 || !partners.value(QStringLiteral("allfilter")).trimmed().isEmpty();
  // the partner conditions again with plain placeholders, bound in the same order
  const QString partnerSql = partner.sql().mid(7).replace(QRegularExpression(QStringLiteral("\\?\\d+")), QStringLiteral("?"));
  if (!partnerSql.isEmpty())
    w.add(named ? partnerSql : QStringLiteral("r.wldwid = 0 OR (%1)").arg(partnerSql), partner.binds());
  PartnerAndGoods(w, c, false);
  Answer(c,
         QStringLiteral("SELECT r.id, r.wldwid AS dw_id, %1, sp.id AS sp_id, %2, ifnull(u.unit, sp.unit) AS unitname, r.Price, "
                        "r.comment, r.BeginDate, r.EndDate, r.sdatetime FROM baseXianJinJiangLi AS r "
                        "LEFT JOIN baseWLDW AS dw ON dw.id = r.wldwid JOIN basegoods AS sp ON sp.id = r.goodsid "
                        "LEFT JOIN baseGoodsUnit AS u ON u.id = r.unitid WHERE 1 = 1%3 ORDER BY r.id")
             .arg(QLatin1String(kPartnerFields), QLatin1String(kGoodsFields), And(w)),
         w.binds());
}

// The unit filter of the price pages (";fzdwid=" index: 0 all units, 1 the
// base unit, 2 and 3 the first and second auxiliary units) over a unit alias.
void UnitFilter(Where& w, const ProcContext& c, const QString& unit, bool baseIncludesNone) {
  const qint64 k = ToInt(Sub(c, QStringLiteral("filter")).value(QStringLiteral("fzdwid")));
  if (k < 1 || k > 3) return;
  if (k == 1 && baseIncludesNone)
    w.add(QStringLiteral("(%1.id IS NULL OR %1.fzdwid = 0)").arg(unit));
  else
    w.add(QStringLiteral("%1.fzdwid = ?").arg(unit), {V(k - 1)});
}

const char* kUnitType = "CASE u.fzdwid WHEN 0 THEN '基本单位' WHEN 1 THEN '辅助单位1' ELSE '辅助单位2' END";

void GetWJGL(ProcContext& c) {
  Where w;
  PartnerAndGoods(w, c, false);
  UnitFilter(w, c, QStringLiteral("u"), false);
  Answer(c,
         QStringLiteral("SELECT u.id, u.Goodsid AS goodsid, sp.id AS sp_id, %1, u.unit AS unitName, %2 AS unitType, "
                        "u.Barcode AS barcode, u.price, u.price1, u.price2, u.price3, u.price4, u.price5, u.latestBuyPrice, "
                        "u.lowestSalePrice, u.CostPrice, CASE WHEN u.price <> 0 THEN round((u.price - u.CostPrice) * 100.0 "
                        "/ u.price, 2) ELSE 0 END AS mll, round(ifnull((SELECT sum(s.Qty) FROM baseGoodsStock AS s WHERE "
                        "s.goodsid = u.Goodsid), 0) / (CASE WHEN u.rate > 0 THEN u.rate ELSE 1 END), 4) AS Qty "
                        "FROM baseGoodsUnit AS u JOIN basegoods AS sp ON sp.id = u.Goodsid WHERE 1 = 1%3 "
                        "ORDER BY sp.code, u.Goodsid, u.fzdwid, u.id")
             .arg(QLatin1String(kGoodsFields), QString::fromUtf8(kUnitType), And(w)),
         w.binds());
}

void GetJGZKGZ(ProcContext& c) {
  Where w;
  PartnerAndGoods(w, c);
  UnitFilter(w, c, QStringLiteral("u"), true);
  Answer(c,
         QStringLiteral("SELECT r.id, r.wldw_id, r.goodsid, r.unitid, dw.id AS dw_id, %1, sp.id AS sp_id, %2, "
                        "ifnull(u.unit, sp.unit) AS unitName, CASE WHEN u.id IS NULL THEN '基本单位' ELSE %3 END AS unitType, "
                        "r.buyprice AS BuyPrice, r.saleprice AS SalePrice, r.buydiscount AS Buydiscount, "
                        "r.salediscount AS Salediscount, r.buydate AS buyDate, r.saledate AS SaleDate FROM baseGoodsPrice AS r "
                        "JOIN baseWLDW AS dw ON dw.id = r.wldw_id JOIN basegoods AS sp ON sp.id = r.goodsid "
                        "LEFT JOIN baseGoodsUnit AS u ON u.id = r.unitid WHERE 1 = 1%4 ORDER BY dw.code, sp.code, r.id")
             .arg(QLatin1String(kPartnerFields), QLatin1String(kGoodsFields), QString::fromUtf8(kUnitType), And(w)),
         w.binds());
}

// ---------------------------------------------------------------- row changes

// Deletion by the row id alone (del = 1); anything else in the request plays no part.
bool DeleteById(ProcContext& c, const char* module, const QString& table) {
  if (Text(c, "del") != QLatin1String("1")) return false;
  Need(c, module, "03");
  const qint64 id = Int(c, "id");
  if (id <= 0) throw Error(QStringLiteral("请选择要删除的数据"));
  Exec(c, QStringLiteral("UPDATE %1 SET del = 1 WHERE id = ?1").arg(table), {V(id)});
  c.setResult(1);
  return true;
}

qint64 EditedId(ProcContext& c, const char* module, const char* sub = "02") {
  Need(c, module, sub);
  const qint64 id = Int(c, "id");
  if (id <= 0) throw Error(QStringLiteral("请选择要修改的数据"));
  return id;
}

void UpHeTong(ProcContext& c) {
  if (DeleteById(c, "4016", QStringLiteral("basehetong"))) return;
  const qint64 id = EditedId(c, "4016");
  Exec(c, QStringLiteral("UPDATE basehetong SET buyPrice = ?1, salePrice = ?2, name = ?3, comment = ?4, sdatetime = ?5 "
                         "WHERE id = ?6 AND del = 0"),
       {Value(Num(c, "buyPrice", QStringLiteral("进价"))), Value(Num(c, "salePrice", QStringLiteral("售价"))), Value(Typed(c, "name")), Value(Typed(c, "comment")),
        Value(Now()), V(id)});
  c.setResult(1);
}

void UpDangAn(ProcContext& c) {
  if (DeleteById(c, "4021", QStringLiteral("baseDangAn"))) return;
  const qint64 id = EditedId(c, "4021");
  Exec(c, QStringLiteral("UPDATE baseDangAn SET rowbeizhu = ?1, rowbeizhu1 = ?2, rowbeizhu2 = ?3, rowbeizhu3 = ?4, "
                         "rowbeizhu4 = ?5, rowbeizhu5 = ?6, updatedate = ?7 WHERE id = ?8 AND del = 0"),
       {Value(Typed(c, "rowbeizhu")), Value(Typed(c, "rowbeizhu1")), Value(Typed(c, "rowbeizhu2")), Value(Typed(c, "rowbeizhu3")),
        Value(Typed(c, "rowbeizhu4")), Value(Typed(c, "rowbeizhu5")), Value(Now()), V(id)});
  c.setResult(1);
}

void UpXianJinJiangLi(ProcContext& c) {
  if (Text(c, "del") == QLatin1String("1")) {
    Need(c, "4089", "");  // the page's buttons have no sub rights of their own
    const qint64 id = Int(c, "id");
    if (id <= 0) throw Error(QStringLiteral("请选择要删除的数据"));
    Exec(c, QStringLiteral("DELETE FROM baseXianJinJiangLi WHERE id = ?1"), {V(id)});
  } else {
    const qint64 id = EditedId(c, "4089", "");
    const double price = Num(c, "Price", QStringLiteral("现金奖励"));
    if (price <= 0) throw Error(QStringLiteral("现金奖励不能小于或等于零"));
    Exec(c, QStringLiteral("UPDATE baseXianJinJiangLi SET Price = ?1, comment = ?2, sdatetime = ?3 WHERE id = ?4"),
         {Value(price), Value(Typed(c, "comment")), Value(Now()), V(id)});
  }
  c.setResult(1);
}

// A promotion of the agreement editor: id > 0 changes that row, 0 adds
// one, -1 adds one per goods of sp_duoxuan (ids joined by ",").
void UpCuXiao(ProcContext& c) {
  if (DeleteById(c, "4015", QStringLiteral("baseCuXiao"))) return;
  const qint64 id = Int(c, "id");
  Need(c, "4015", id > 0 ? "02" : "01");
  const QString begin = ClientDate(Text(c, "BeginDate"), QStringLiteral("开始日期"), {}, true);
  const QString end = ClientDate(Text(c, "EndDate"), QStringLiteral("结束日期"), {}, true);
  if (begin.isEmpty() || end.isEmpty() || begin > end) throw Error(QStringLiteral("开始日期不能大于结束日期"));
  const bool gift = Text(c, "ismzcx") == QLatin1String("1"), price = Text(c, "isjgcx") == QLatin1String("1");
  if (!gift && !price) throw Error(QStringLiteral("请至少选择一种促销方式！"));
  if (Int(c, "khid") <= 0) throw Error(QStringLiteral("请选择促销客户"));
  std::vector<qint64> goods = id < 0 ? IdList(Text(c, "sp_duoxuan")) : std::vector<qint64>{Int(c, "Goodsid")};
  if (goods.empty() || goods.front() <= 0) throw Error(QStringLiteral("请选择促销商品"));
  const double gmsl = gift ? NotNegative(c, "gmsl", QStringLiteral("购买数量")) : 0;
  const double zssl = gift ? NotNegative(c, "zssl", QStringLiteral("赠送数量")) : 0;
  const qint64 zssp = gift ? Int(c, "zssp_id") : 0;
  const QString mzsm = gift ? Text(c, "mzsm") : QString();
  const double cxPrice = price ? NotNegative(c, "cxPrice", QStringLiteral("促销价")) : 0;
  const double cxDiscount = price ? NotNegative(c, "cxDiscount", QStringLiteral("促销折扣")) : 0;
  const QString fields = QStringLiteral(
      "name = ?1, khid = ?2, goodsid = ?3, BeginDate = ?4, EndDate = ?5, ismzcx = ?6, isjgcx = ?7, gmsl = ?8, "
      "qty = ?8, zssl = ?9, zsqty = ?9, zssp_id = ?10, zsgoodsid = ?10, mzsm = ?11, cxPrice = ?12, cxDiscount = ?13, "
      "comment = ?14");
  for (qint64 g : goods) {
    std::vector<Value> b{Value(Text(c, "name")), V(Int(c, "khid")), V(g), Value(begin), Value(end), V(gift), V(price),
                         Value(gmsl), Value(zssl), V(zssp), Value(mzsm), Value(cxPrice), Value(cxDiscount),
                         Value(Text(c, "comment"))};
    if (id > 0) {
      b.push_back(V(id));
      Exec(c, QStringLiteral("UPDATE baseCuXiao SET ") + fields + QStringLiteral(" WHERE id = ?15 AND del = 0"), b);
    } else {
      Exec(c, QStringLiteral("INSERT INTO baseCuXiao(del, isStop) VALUES(0, 0)"), {});
      b.push_back(V(sqlite3_last_insert_rowid(c.db())));
      Exec(c, QStringLiteral("UPDATE baseCuXiao SET ") + fields + QStringLiteral(" WHERE id = ?15"), b);
    }
  }
  c.setResult(1);
}

// ---------------------------------------------------------------- formulas

struct Target {
  const char* name;      // the target column and its request key
  const char* fieldRight;  // the goods field right that shows it (empty: none)
};

// One formula of the request: "src_<target>" (a source column the page
// offers), "op_<target>" (0 +, 1 -, 2 *, 3 /) and "num_<target>"; none
// without a source.
struct Formula {
  QString target, source;
  QChar op;
  double number = 0;
};

std::vector<Formula> Formulas(const ProcContext& c, const std::vector<Target>& targets, const QStringList& sources) {
  std::vector<Formula> out;
  for (const Target& t : targets) {
    const QString src = unescapeValue(c.param(QStringLiteral("src_") + QLatin1String(t.name))).trimmed();
    if (src.isEmpty()) continue;
    if (!sources.contains(src)) throw Error(QStringLiteral("公式的来源不正确：") + src);
    const int op = int(ToInt(c.param(QStringLiteral("op_") + QLatin1String(t.name))));
    if (op < 0 || op > 3) throw Error(QStringLiteral("公式的运算符不正确"));
    const double n = ClientNumber(c.param(QStringLiteral("num_") + QLatin1String(t.name)), QStringLiteral("公式的数值"));
    if (op == 3 && n == 0) throw Error(QStringLiteral("除数不能为 0"));
    if (*t.fieldRight && !bills::HasRight(c.db(), c.operatorId(), QStringLiteral("1001") + QLatin1String(t.fieldRight)))
      throw Error(QStringLiteral("您没有修改该价格的权限!"));
    out.push_back({QLatin1String(t.name), src, QChar(QLatin1String("+-*/").at(op)), n});
  }
  return out;
}

QString IdsIn(const ProcContext& c) {
  QStringList ids;
  for (qint64 id : IdList(c.param(QStringLiteral("ids")))) ids << QString::number(id);
  if (ids.isEmpty()) throw Error(QStringLiteral("当前列表中没有数据"));
  return QStringLiteral("(") + ids.join(u',') + QStringLiteral(")");
}

// The goods records of the units named by `units` take their base unit's prices.
void AlignGoods(ProcContext& c, const QString& goodsCondition, const std::vector<Value>& binds) {
  Exec(c,
       QStringLiteral("UPDATE basegoods SET lsprice = b.price, price1 = b.price1, price2 = b.price2, price3 = b.price3, "
                      "latestBuyPrice = b.latestBuyPrice, latestBuyCount = b.latestBuyCount, latestSalePrice = "
                      "b.latestSalePrice, latestSaleCount = b.latestSaleCount, lowestSalePrice = b.lowestSalePrice "
                      "FROM baseGoodsUnit AS b WHERE b.Goodsid = basegoods.id AND b.fzdwid = 0 AND basegoods.id IN (") +
           goodsCondition + QStringLiteral(")"),
       binds);
}

const std::vector<Target> kUnitPrices = {{"price", "36"}, {"price1", "37"}, {"price2", "38"}, {"price3", "39"},
                                         {"price4", "57"}, {"price5", "58"}, {"latestBuyPrice", ""},
                                         {"lowestSalePrice", ""}};

// 物价管理: mode "edit" (one unit record's prices; a price whose field right
// the operator lacks must stay as stored) or "formula" (the listed records).
void UpWJGL(ProcContext& c) {
  Need(c, "4001", "02");
  if (Text(c, "mode") == QLatin1String("formula")) {
    // the order of the formula dialog's rows
    const std::vector<Target> order = {{"price1", "37"}, {"price2", "38"}, {"price3", "39"},
                                       {"price", "36"},  {"lowestSalePrice", ""}, {"latestBuyPrice", ""}};
    const QString ids = IdsIn(c);
    const std::vector<Formula> formulas =
        Formulas(c, order, {"latestBuyPrice", "CostPrice", "price", "price1", "price2", "price3"});
    if (formulas.empty()) throw Error(QStringLiteral("请设置公式"));
    for (const Formula& f : formulas)
      Exec(c, QStringLiteral("UPDATE baseGoodsUnit SET %1 = fnFloatToPrice(%2 %3 ?1), updatetime = ?2 WHERE id IN %4")
                  .arg(f.target, f.source, f.op, ids),
           {Value(f.number), Value(Now())});
    AlignGoods(c, QStringLiteral("SELECT Goodsid FROM baseGoodsUnit WHERE id IN ") + ids, {});
    return c.setResult(1);
  }
  const qint64 id = Int(c, "id");
  Statement cur(c.db(), QStringLiteral("SELECT Goodsid, price, price1, price2, price3, price4, price5 FROM baseGoodsUnit WHERE id = ?1"));
  cur.bind(1, V(id));
  if (!cur.step()) throw Error(QStringLiteral("请选择要修改的数据"));
  const qint64 goods = cur.integer(0);
  QStringList sets;
  std::vector<Value> binds;
  for (size_t i = 0; i < kUnitPrices.size(); ++i) {
    const Target& t = kUnitPrices[i];
    const double v = Num(c, t.name, UnitFieldCaption(t.name));
    if (v < 0) throw Error(QStringLiteral("价格不能小于 0"));
    if (*t.fieldRight && !bills::HasRight(c.db(), c.operatorId(), QStringLiteral("1001") + QLatin1String(t.fieldRight))) {
      if (i < 6 && qAbs(cur.real(int(i) + 1) - v) > 1e-9) throw Error(QStringLiteral("您没有修改该价格的权限!"));
      continue;
    }
    binds.push_back(Value(v));
    sets << QStringLiteral("%1 = fnFloatToPrice(?%2)").arg(QLatin1String(t.name)).arg(binds.size());
  }
  binds.push_back(Value(Now()));
  sets << QStringLiteral("updatetime = ?%1").arg(binds.size());
  binds.push_back(V(id));
  Exec(c, QStringLiteral("UPDATE baseGoodsUnit SET ") + sets.join(QStringLiteral(", ")) +
              QStringLiteral(" WHERE id = ?%1").arg(binds.size()),
       binds);
  AlignGoods(c, QStringLiteral("?1"), {V(goods)});
  c.setResult(1);
}

// 价格折扣跟踪: mode "add" (the missing records of a partner range and a
// goods range, by their ids), "edit", "formula" and "delete" (by goodsid,
// by wldw_id or by id: exactly that goods', partner's or record's rows).
void UpJGZKGZ(ProcContext& c) {
  const QString mode = Text(c, "mode");
  if (mode == QLatin1String("add")) {
    Need(c, "4002", "01");
    Statement dw(c.db(), QStringLiteral("SELECT par_jl FROM baseWLDW WHERE id = ?1 AND del = 0"));
    Statement sp(c.db(), QStringLiteral("SELECT par_jl FROM basegoods WHERE id = ?1 AND del = 0"));
    dw.bind(1, V(Int(c, "wldw_id")));
    sp.bind(1, V(Int(c, "goodsid")));
    if (!dw.step() || !sp.step()) throw Error(QStringLiteral("请选择往来单位和商品"));
    const Value partnerPath(dw.text(0)), goodsPath(sp.text(0));
    // the chosen record and, through its class path, everything below it
    const auto below = [](const char* a, int n) {
      return QStringLiteral("(%1.id = ?%3 OR (?%2 <> '' AND %1.par_jl LIKE ?%2 || '%'))").arg(QLatin1String(a)).arg(n).arg(n + 2);
    };
    Exec(c,
         QStringLiteral(
             "INSERT INTO baseGoodsPrice(wldw_id, goodsid, unitid) "
             "SELECT dw.id, sp.id, 0 FROM baseWLDW AS dw, basegoods AS sp WHERE dw.del = 0 AND dw.sonnum = 0 "
             "AND %1 AND sp.del = 0 AND sp.sonnum = 0 AND %2 "
             "AND sp.id NOT IN (SELECT m.Goodsid FROM baseGoodsUnit AS m) "
             "AND NOT EXISTS(SELECT 1 FROM baseGoodsPrice AS k WHERE k.wldw_id = dw.id AND k.goodsid = sp.id) "
             "UNION ALL SELECT dw.id, sp.id, u.id FROM baseWLDW AS dw, basegoods AS sp, baseGoodsUnit AS u "
             "WHERE dw.del = 0 AND dw.sonnum = 0 AND %1 AND sp.del = 0 AND sp.sonnum = 0 "
             "AND %2 AND sp.id = u.Goodsid AND NOT EXISTS(SELECT 1 FROM baseGoodsPrice AS k "
             "WHERE k.wldw_id = dw.id AND k.goodsid = sp.id AND k.unitid = u.id) ORDER BY 1, 2, 3")
             .arg(below("dw", 1), below("sp", 2)),
         {partnerPath, goodsPath, V(Int(c, "wldw_id")), V(Int(c, "goodsid"))});
    return c.setResult(1);
  }
  if (mode == QLatin1String("delete")) {
    Need(c, "4002", "03");
    for (const char* key : {"id", "wldw_id", "goodsid"})
      if (c.input().contains(QLatin1String(key))) {
        const qint64 v = Int(c, key);
        if (v <= 0) throw Error(QStringLiteral("请选择要删除的数据"));
        Exec(c, QStringLiteral("DELETE FROM baseGoodsPrice WHERE %1 = ?1").arg(QLatin1String(key)), {V(v)});
        return c.setResult(1);
      }
    throw Error(QStringLiteral("请选择要删除的数据"));
  }
  Need(c, "4002", "02");
  if (mode == QLatin1String("formula")) {
    const QString ids = IdsIn(c);
    std::vector<Formula> formulas = Formulas(c, {{"buyprice", ""}, {"saleprice", ""}},
                                             {"price", "latestBuyPrice", "price10", "price1", "price2", "price3"});
    const std::vector<Formula> discounts =
        Formulas(c, {{"buydiscount", ""}, {"salediscount", ""}}, {"1", "latestBuyCount", "latestSaleCount"});
    formulas.insert(formulas.end(), discounts.begin(), discounts.end());
    if (formulas.empty()) throw Error(QStringLiteral("请设置公式"));
    for (const Formula& f : formulas) {
      // price10 is the unit's stock average price: the goods' moving average
      // over every warehouse in that unit (the preset cost without stock)
      const QString src = f.source == QLatin1String("1")         ? QStringLiteral("1")
                          : f.source == QLatin1String("price10") ? QStringLiteral("fnGetCostPrice(b.Goodsid, 0, 0, b.id)")
                                                                 : QStringLiteral("b.") + f.source;
      Exec(c, QStringLiteral("UPDATE baseGoodsPrice SET %1 = (SELECT fnFloatToPrice(%2 %3 ?1) FROM baseGoodsUnit AS b "
                             "WHERE b.id = baseGoodsPrice.unitid) WHERE id IN %4 AND unitid IN (SELECT id FROM baseGoodsUnit)")
                  .arg(f.target, src, f.op, ids),
           {Value(f.number)});
    }
    return c.setResult(1);
  }
  const qint64 id = EditedId(c, "4002");
  std::vector<Value> binds;
  static const char* const kTracked[][2] = {
      {"buyprice", "进价"}, {"saleprice", "售价"}, {"buydiscount", "进货折扣"}, {"salediscount", "销售折扣"}};
  for (const auto& k : kTracked) binds.push_back(Value(NotNegative(c, k[0], QString::fromUtf8(k[1]))));
  binds.push_back(V(id));
  Exec(c, QStringLiteral("UPDATE baseGoodsPrice SET buyprice = fnFloatToPrice(?1), saleprice = fnFloatToPrice(?2), "
                         "buydiscount = fnFloatToPrice(?3), salediscount = fnFloatToPrice(?4) WHERE id = ?5"),
       binds);
  c.setResult(1);
}

}  // namespace

TOVRIN_REGISTER_PROC("PX_Get_HeTong", GetHeTong);
TOVRIN_REGISTER_PROC("PX_Get_DangAn", GetDangAn);
TOVRIN_REGISTER_PROC("PX_Get_CuXiao", GetCuXiao);
TOVRIN_REGISTER_PROC("PX_DINGZHI_Morveth_XJJL", GetXianJinJiangLi);
TOVRIN_REGISTER_PROC("PX_Get_WJGL", GetWJGL);
TOVRIN_REGISTER_PROC("PX_Get_JGZKGZ", GetJGZKGZ);
TOVRIN_REGISTER_PROC("p_base_Up_HeTong", UpHeTong);
TOVRIN_REGISTER_PROC("p_base_Up_DangAn", UpDangAn);
TOVRIN_REGISTER_PROC("PX_Up_CuXiao", UpCuXiao);
TOVRIN_REGISTER_PROC("PX_Up_XianJinJiangLi", UpXianJinJiangLi);
TOVRIN_REGISTER_PROC("PX_Up_WJGL", UpWJGL);
TOVRIN_REGISTER_PROC("PX_Up_JGZKGZ", UpJGZKGZ);

}  // namespace tovrin::server::procs
