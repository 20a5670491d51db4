// Master-data writes: saving and deleting goods (with their units),
// partners, employees, warehouses and departments, the classes of their
// trees, and the reading of one record for the editors.
//
// Every procedure runs inside the request's transaction, so a refusal
// changes nothing. Saving or deleting goods moves the sysData stamp
// "spUpdateDate", partners "wldwUpdateDate": the clients compare them with
// the stamps of their local caches and reload.
//
// A record whose class row holds members (sonnum > 0) is a class. A new
// record goes below its parent (PAR_ID, 0 = the top); the parent then
// counts it among its members. Trees are at most five levels deep.
#include <QDateTime>
#include <algorithm>
#include <cmath>

#include "link/AppServer.h"
#include "appserver/ClientValues.h"
#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/BaseRules.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"
#include "common/UnitRules.h"

namespace tovrin::server::procs {

namespace {

constexpr int kMaxLevel = 5;

struct BaseKind {
  const char* table;
  QString caption;   // "商品"
  QString module;    // list module; rights <module>01 add, 02 change, 03 delete
  QString stamp;     // sysData stamp moved by a change; empty: none
  QString purview;   // the operators' restrictions of the kind
  int rule;          // the sysConf row of its uniqueness rule
};

const BaseKind kGoods{"basegoods", QStringLiteral("商品"), QStringLiteral("1001"), QStringLiteral("spUpdateDate"),
                      QStringLiteral("baseGoodsPurview"), kGoodsRule};
const BaseKind kPartner{"baseWLDW", QStringLiteral("单位"), QStringLiteral("1003"), QStringLiteral("wldwUpdateDate"),
                        QStringLiteral("baseWLDWPurview"), kPartnerRule};
const BaseKind kEmployee{"baseZY", QStringLiteral("职员"), QStringLiteral("1002"), QString(), QStringLiteral("baseZYPurview"),
                        kEmployeeRule};
const BaseKind kWarehouse{"baseCK", QStringLiteral("仓库"), QStringLiteral("1004"), QString(), QStringLiteral("baseCKPurview"),
                         kWarehouseRule};
const BaseKind kDepartment{"baseBM", QStringLiteral("部门"), QStringLiteral("1005"), QString(), QStringLiteral("baseBMPurview"),
                          kDepartmentRule};

QString T(const BaseKind& k) { return QString::fromLatin1(k.table); }

// Typed text of the client (escaped in the list).
QString Text(const ProcContext& c, const QString& key) { return c.input().escaped(key).trimmed(); }

// A number the client sent, checked (the caption names it in a refusal).
double Num(const ProcContext& c, const QString& key, const QString& caption) { return ClientNumber(c.param(key), caption); }
qint64 Whole(const ProcContext& c, const QString& key, const QString& caption) {
  return qint64(std::llround(Num(c, key, caption)));
}

void RequireRight(const ProcContext& c, const BaseKind& k, const char* action) {
  if (!bills::HasRight(c.db(), c.operatorId(), k.module + QLatin1String(action)))
    throw Error(QStringLiteral("您没有执行该操作的权限!"));
}

// A record barred for the operator can be neither changed nor deleted.
void RequireRecordAllowed(const ProcContext& c, const BaseKind& k, qint64 id) {
  const QString allowed = AllowedBy(k.purview, QStringLiteral("?1"), c.operatorId());
  if (allowed.isEmpty()) return;
  Statement st(c.db(), QStringLiteral("SELECT ") + allowed);
  st.bind(1, V(id));
  if (st.step() && st.integer(0) == 0) throw Error(QStringLiteral("您没有执行该操作的权限!"));
}

// Moves a change stamp: a new, strictly later text than the one stored.
void MoveStamp(sqlite3* db, const QString& name) {
  if (name.isEmpty()) return;
  QDateTime now = QDateTime::currentDateTime();
  QString old;
  {
    Statement st(db, QStringLiteral("SELECT sysValue FROM sysData WHERE name = ?1"));
    st.bind(1, name);
    if (st.step()) old = st.text(0);
  }
  QString stamp = now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
  while (stamp <= old) {
    now = now.addMSecs(1);
    stamp = now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
  }
  Statement up(db, QStringLiteral("UPDATE sysData SET sysValue = ?2 WHERE name = ?1"));
  up.bind(1, name).bind(2, stamp);
  up.step();
  Statement n(db, QStringLiteral("SELECT changes()"));
  n.step();
  if (n.integer(0) == 0) {
    Statement ins(db, QStringLiteral("INSERT INTO sysData(name, sysValue) VALUES(?1, ?2)"));
    ins.bind(1, name).bind(2, stamp);
    ins.step();
  }
}

bool Exists(sqlite3* db, const QString& sql, const std::vector<Value>& binds) {
  Statement st(db, sql);
  for (size_t i = 0; i < binds.size(); ++i) st.bind(int(i + 1), binds[i]);
  return st.step();
}

struct Row {
  qint64 id = 0;
  qint64 parent = 0;
  QString code, fullname, parJl;
  int level = 0;
  int sonnum = 0;
  bool found = false;
};

Row ReadRow(sqlite3* db, const BaseKind& k, qint64 id) {
  Row r;
  if (id <= 0) return r;
  Statement st(db, QStringLiteral("SELECT id, par_id, code, fullname, par_jl, leveal, sonnum FROM %1 WHERE id = ?1 AND del = 0")
                       .arg(T(k)));
  st.bind(1, V(id));
  if (!st.step()) return r;
  r = {st.integer(0), st.integer(1), st.text(2), st.text(3), st.text(4), int(st.integer(5)), int(st.integer(6)), true};
  return r;
}

// The members of a class are counted again after a change below it.
void Recount(sqlite3* db, const BaseKind& k, qint64 parent) {
  if (parent <= 0) return;
  Statement st(db, QStringLiteral("UPDATE %1 SET sonnum = (SELECT count(*) FROM %1 AS c WHERE c.par_id = ?1 AND c.del = 0) "
                                  "WHERE id = ?1")
                       .arg(T(k)));
  st.bind(1, V(parent));
  st.step();
}

// ---------------------------------------------------------------- in use

// Why a record cannot be deleted (or classified); empty when nothing uses it.
QString UsedBy(sqlite3* db, const BaseKind& k, qint64 id) {
  const std::vector<Value> b{V(id)};
  auto any = [&](const char* sql) { return Exists(db, QString::fromLatin1(sql), b); };
  if (&k == &kGoods) {
    if (any("SELECT 1 FROM djList WHERE goodsid = ?1 LIMIT 1") || any("SELECT 1 FROM baseGoodsFlow WHERE goodsid = ?1 LIMIT 1"))
      return QStringLiteral("该商品已经被单据使用，不能删除！");
    if (any("SELECT 1 FROM baseGoodsStock WHERE goodsid = ?1 LIMIT 1") ||
        any("SELECT 1 FROM baseOtherStock WHERE goodsid = ?1 AND abs(qty) > 1e-9 LIMIT 1"))
      return QStringLiteral("该商品已有库存，不能删除！");
  } else if (&k == &kPartner) {
    if (any("SELECT 1 FROM djindex WHERE wldw_id = ?1 OR yfwldw_id = ?1 LIMIT 1") ||
        any("SELECT 1 FROM djArapFlow WHERE wldw_id = ?1 LIMIT 1"))
      return QStringLiteral("该单位已经被单据使用，不能删除！");
    if (any("SELECT 1 FROM baseWLDW WHERE id = ?1 AND (abs(ystotal) > 1e-9 OR abs(yftotal) > 1e-9 OR abs(yushoutotal) > 1e-9 "
            "OR abs(yufutotal) > 1e-9)"))
      return QStringLiteral("该单位还有应收应付款，不能删除！");
  } else if (&k == &kEmployee) {
    if (any("SELECT 1 FROM baseZY WHERE id = ?1 AND candel = 0")) return QStringLiteral("默认职员不能删除！");
    if (any("SELECT 1 FROM djindex WHERE jsr_id = ?1 LIMIT 1") || any("SELECT 1 FROM djArapFlow WHERE zy_id = ?1 LIMIT 1"))
      return QStringLiteral("该职员已经被单据使用，不能删除！");
    if (any("SELECT 1 FROM sysuser WHERE id = ?1")) return QStringLiteral("该职员是系统操作员，不能删除！");
    if (any("SELECT 1 FROM baseWLDW WHERE jsr_id = ?1 AND del = 0 LIMIT 1"))
      return QStringLiteral("该职员是往来单位的经手人，不能删除！");
  } else if (&k == &kWarehouse) {
    if (any("SELECT 1 FROM djindex WHERE IntoStock_id = ?1 OR OutStock_id = ?1 LIMIT 1") ||
        any("SELECT 1 FROM djList WHERE IntoStock_id = ?1 LIMIT 1"))
      return QStringLiteral("该仓库已经被单据使用，不能删除！");
    if (any("SELECT 1 FROM baseGoodsStock WHERE stockid = ?1 LIMIT 1")) return QStringLiteral("该仓库已有库存，不能删除！");
  } else if (&k == &kDepartment) {
    if (any("SELECT 1 FROM djindex WHERE dep_id = ?1 LIMIT 1") || any("SELECT 1 FROM djKmDetail WHERE dep_id = ?1 LIMIT 1"))
      return QStringLiteral("该部门已经被单据使用，不能删除！");
    if (any("SELECT 1 FROM baseZY WHERE dep_id = ?1 AND del = 0 LIMIT 1"))
      return QStringLiteral("该部门下还有职员，不能删除！");
  }
  return QString();
}

// ---------------------------------------------------------------- the tree record

// Saves the columns every tree carries and returns the record's id. A new
// record goes below PAR_ID.
qint64 SaveTreeRecord(ProcContext& c, const BaseKind& k) {
  sqlite3* db = c.db();
  const qint64 id = ToInt(c.param(QStringLiteral("id")));
  const QString code = Text(c, QStringLiteral("code"));
  const QString fullname = Text(c, QStringLiteral("fullname"));
  QString name = Text(c, QStringLiteral("name"));
  if (code.isEmpty()) throw Error(k.caption + QStringLiteral("编号不能为空！"));
  if (fullname.isEmpty()) throw Error(k.caption + QStringLiteral("全名不能为空！"));
  if (name.isEmpty()) name = fullname;
  // the kind's rule: what may repeat among the records that are not deleted
  const Uniqueness unique = UniquenessOf(db, k.rule);
  if (unique != Uniqueness::NameOnly) {
    Statement st(db, QStringLiteral("SELECT fullname FROM %1 WHERE code = ?1 AND del = 0 AND id <> ?2 LIMIT 1").arg(T(k)));
    st.bind(1, code).bind(2, V(id));
    if (st.step())
      throw Error(QStringLiteral("%1编号[%2]已经被[%3]使用，请重新输入！").arg(k.caption, code, st.text(0)));
  }
  if (unique != Uniqueness::CodeOnly) {
    Statement st(db, QStringLiteral("SELECT code FROM %1 WHERE fullname = ?1 AND del = 0 AND id <> ?2 LIMIT 1").arg(T(k)));
    st.bind(1, fullname).bind(2, V(id));
    if (st.step())
      throw Error(QStringLiteral("%1全名[%2]已经被编号为[%3]的%1使用，请重新输入！").arg(k.caption, fullname, st.text(0)));
  }
  const QString pym = Text(c, QStringLiteral("pym"));
  const QString comment = Text(c, QStringLiteral("comment"));

  if (id > 0) {
    RequireRight(c, k, "02");
    RequireRecordAllowed(c, k, id);
    if (!ReadRow(db, k, id).found) throw Error(QStringLiteral("该%1已经被删除，不能修改！").arg(k.caption));
    Statement st(db, QStringLiteral("UPDATE %1 SET code = ?1, fullname = ?2, name = ?3, pym = ?4, comment = ?5, "
                                    "ordercode = ?1 WHERE id = ?6")
                         .arg(T(k)));
    st.bind(1, code).bind(2, fullname).bind(3, name).bind(4, pym).bind(5, comment).bind(6, V(id));
    st.step();
    return id;
  }

  RequireRight(c, k, "01");
  const qint64 parentId = ToInt(c.param(QStringLiteral("PAR_ID")));
  Row parent;
  if (parentId > 0) {
    parent = ReadRow(db, k, parentId);
    if (!parent.found) throw Error(QStringLiteral("所选的%1分类不存在或已经被删除！").arg(k.caption));
    if (parent.level >= kMaxLevel) throw Error(QStringLiteral("%1分类最多只能有%2级！").arg(k.caption).arg(kMaxLevel));
    if (parent.sonnum == 0) {
      // a record becomes a class: only while nothing uses it
      const QString used = UsedBy(db, k, parentId);
      if (!used.isEmpty())
        throw Error(QStringLiteral("[%1]已经使用，不能在其下建立分类！").arg(parent.fullname));
    }
  }
  // Operators are employees under the same id: a new employee never takes
  // the id of an operator that has no employee record yet.
  qint64 newId = 0;
  {
    Statement next(db, &k == &kEmployee
                           ? QStringLiteral("SELECT max(ifnull((SELECT max(id) FROM baseZY), 0), "
                                            "ifnull((SELECT max(id) FROM sysuser), 0)) + 1")
                           : QStringLiteral("SELECT ifnull(max(id), 0) + 1 FROM %1").arg(T(k)));
    next.step();
    newId = next.integer(0);
  }
  // the class path ends with the row's own id
  const QString above = parentId <= 0           ? QStringLiteral("0,")
                        : parent.parJl.isEmpty() ? QStringLiteral("0,%1,").arg(parentId)
                                                 : parent.parJl;
  const QString parJl = above + QString::number(newId) + u',';
  Statement ins(db, QStringLiteral("INSERT INTO %1(id, code, fullname, name, pym, comment, ordercode, par_id, par_jl, "
                                   "leveal, sonnum, del) VALUES(?9, ?1, ?2, ?3, ?4, ?5, ?1, ?6, ?7, ?8, 0, 0)")
                        .arg(T(k)));
  ins.bind(1, code).bind(2, fullname).bind(3, name).bind(4, pym).bind(5, comment);
  ins.bind(6, V(parentId)).bind(7, parJl).bind(8, V(parentId > 0 ? parent.level + 1 : 1)).bind(9, V(newId));
  ins.step();
  Recount(db, k, parentId);
  return newId;
}

// Writes the kind's own columns: (column, value) pairs; column names are
// fixed in this file.
void SetColumns(sqlite3* db, const BaseKind& k, qint64 id, const std::vector<std::pair<const char*, Value>>& cols) {
  if (cols.empty()) return;
  QStringList sets;
  for (size_t i = 0; i < cols.size(); ++i) sets << QStringLiteral("%1 = ?%2").arg(QLatin1String(cols[i].first)).arg(i + 1);
  Statement st(db, QStringLiteral("UPDATE %1 SET %2 WHERE id = ?%3").arg(T(k), sets.join(QStringLiteral(", "))).arg(cols.size() + 1));
  for (size_t i = 0; i < cols.size(); ++i) st.bind(int(i + 1), cols[i].second);
  st.bind(int(cols.size() + 1), V(id));
  st.step();
}

void Finish(ProcContext& c, const BaseKind& k, qint64 id) {
  MoveStamp(c.db(), k.stamp);
  c.setOutput(QStringLiteral("id"), id);
  c.setResult(int(id));
}

// Deletes one record: classes with members and records in use are refused.
void DeleteRecord(ProcContext& c, const BaseKind& k, qint64 id) {
  RequireRight(c, k, "03");
  RequireRecordAllowed(c, k, id);
  const Row r = ReadRow(c.db(), k, id);
  if (!r.found) throw Error(QStringLiteral("该%1不存在或已经被删除！").arg(k.caption));
  if (r.sonnum > 0) throw Error(QStringLiteral("[%1]下还有%2，不能删除！").arg(r.fullname, k.caption));
  const QString used = UsedBy(c.db(), k, id);
  if (!used.isEmpty()) throw Error(used);
  Statement st(c.db(), QStringLiteral("UPDATE %1 SET del = 1 WHERE id = ?1").arg(T(k)));
  st.bind(1, V(id));
  st.step();
  Recount(c.db(), k, r.parent);
  MoveStamp(c.db(), k.stamp);
  c.setResult(1);
}

Value TextV(const ProcContext& c, const char* key) { return Value(Text(c, QString::fromLatin1(key))); }
Value NumV(const ProcContext& c, const char* key, const char* caption) {
  return Value(Num(c, QString::fromLatin1(key), QString::fromUtf8(caption)));
}
Value IntV(const ProcContext& c, const char* key, const char* caption) {
  return V(Whole(c, QString::fromLatin1(key), QString::fromUtf8(caption)));
}

// ---------------------------------------------------------------- goods units

struct Unit {
  qint64 id = 0;
  int fzdwid = 0;
  QString unit, barcode;
  double rate = 1;
  double price = 0, price1 = 0, price2 = 0, price3 = 0, price4 = 0, price5 = 0, lowest = 0;
};

Unit UnitOf(const FilterString& f) {
  auto num = [&](const char* key) { return ClientNumber(f.value(QString::fromLatin1(key)), UnitFieldCaption(key)); };
  Unit u;
  u.id = ToInt(f.value(QStringLiteral("id")));
  u.fzdwid = int(ToInt(f.value(QStringLiteral("fzdwid"))));
  u.unit = f.value(QStringLiteral("unit")).trimmed();
  u.barcode = f.value(QStringLiteral("barcode")).trimmed();
  u.rate = f.contains(QStringLiteral("rate")) ? num("rate") : 1.0;
  u.price = num("price");
  u.price1 = num("price1");
  u.price2 = num("price2");
  u.price3 = num("price3");
  u.price4 = num("price4");
  u.price5 = num("price5");
  u.lowest = num("lowestSalePrice");
  return u;
}

void CheckBarcode(sqlite3* db, qint64 goodsId, const QString& barcode) {
  if (barcode.isEmpty() || BarcodesMayRepeat(db)) return;
  Statement st(db, QStringLiteral("SELECT g.fullname FROM baseGoodsUnit AS u JOIN basegoods AS g ON g.id = u.Goodsid "
                                  "WHERE u.Barcode = ?1 AND u.Goodsid <> ?2 AND g.del = 0 UNION ALL "
                                  "SELECT fullname FROM basegoods WHERE BarCode = ?1 AND id <> ?2 AND del = 0 LIMIT 1"));
  st.bind(1, barcode).bind(2, V(goodsId));
  if (st.step()) throw Error(QStringLiteral("条码[%1]已经被商品[%2]使用！").arg(barcode, st.text(0)));
}

bool UnitUsed(sqlite3* db, qint64 unitId) {
  return Exists(db, QStringLiteral("SELECT 1 FROM djList WHERE unitid = ?1 LIMIT 1"), {V(unitId)});
}

// Writes one unit row (a new one when its id is 0); returns its id.
qint64 WriteUnit(sqlite3* db, qint64 goodsId, const Unit& u) {
  CheckBarcode(db, goodsId, u.barcode);
  if (u.id > 0) {
    Statement old(db, QStringLiteral("SELECT rate FROM baseGoodsUnit WHERE id = ?1 AND Goodsid = ?2"));
    old.bind(1, V(u.id)).bind(2, V(goodsId));
    if (!old.step()) throw Error(QStringLiteral("单位[%1]不属于该商品！").arg(u.unit));
    if (std::abs(old.real(0) - u.rate) > 1e-9 && UnitUsed(db, u.id))
      throw Error(QStringLiteral("单位[%1]已经被单据使用，不能修改换算率！").arg(u.unit));
    Statement st(db, QStringLiteral("UPDATE baseGoodsUnit SET unit = ?1, rate = ?2, fzdwid = ?3, Barcode = ?4, price = ?5, "
                                    "price1 = ?6, price2 = ?7, price3 = ?8, price4 = ?9, price5 = ?10, lowestSalePrice = ?11, "
                                    "updatetime = datetime('now', 'localtime') WHERE id = ?12"));
    st.bind(1, u.unit).bind(2, Value(u.rate)).bind(3, V(u.fzdwid)).bind(4, u.barcode).bind(5, Value(u.price));
    st.bind(6, Value(u.price1)).bind(7, Value(u.price2)).bind(8, Value(u.price3)).bind(9, Value(u.price4));
    st.bind(10, Value(u.price5)).bind(11, Value(u.lowest)).bind(12, V(u.id));
    st.step();
    return u.id;
  }
  Statement st(db, QStringLiteral("INSERT INTO baseGoodsUnit(Goodsid, unit, rate, fzdwid, Barcode, price, price1, price2, "
                                  "price3, price4, price5, lowestSalePrice, updatetime) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, "
                                  "?8, ?9, ?10, ?11, ?12, datetime('now', 'localtime'))"));
  st.bind(1, V(goodsId)).bind(2, u.unit).bind(3, Value(u.rate)).bind(4, V(u.fzdwid)).bind(5, u.barcode);
  st.bind(6, Value(u.price)).bind(7, Value(u.price1)).bind(8, Value(u.price2)).bind(9, Value(u.price3));
  st.bind(10, Value(u.price4)).bind(11, Value(u.price5)).bind(12, Value(u.lowest));
  st.step();
  Statement last(db, QStringLiteral("SELECT last_insert_rowid()"));
  last.step();
  return last.integer(0);
}

void CheckUnits(const std::vector<Unit>& units) {
  std::vector<UnitRate> rates;
  for (const Unit& u : units) rates.push_back({u.unit, u.rate, u.barcode});
  const QString refusal = CheckUnitRates(rates);
  if (!refusal.isEmpty()) throw Error(refusal);
}

// Replaces the goods' units by the list (matched by id); a removed unit that
// documents use is refused.
void ReplaceUnits(sqlite3* db, qint64 goodsId, std::vector<Unit> units) {
  for (size_t i = 0; i < units.size(); ++i) units[i].fzdwid = int(i);
  CheckUnits(units);
  std::vector<qint64> keep;
  for (const Unit& u : units)
    if (u.id > 0) keep.push_back(u.id);
  {
    Statement st(db, QStringLiteral("SELECT id, unit FROM baseGoodsUnit WHERE Goodsid = ?1"));
    st.bind(1, V(goodsId));
    std::vector<std::pair<qint64, QString>> gone;
    while (st.step())
      if (std::find(keep.begin(), keep.end(), st.integer(0)) == keep.end()) gone.emplace_back(st.integer(0), st.text(1));
    for (const auto& [uid, name] : gone) {
      if (UnitUsed(db, uid)) throw Error(QStringLiteral("单位[%1]已经被单据使用，不能删除！").arg(name));
      Statement del(db, QStringLiteral("DELETE FROM baseGoodsUnit WHERE id = ?1"));
      del.bind(1, V(uid));
      del.step();
    }
  }
  for (const Unit& u : units) WriteUnit(db, goodsId, u);
  const Unit& base = units.front();
  Statement g(db, QStringLiteral("UPDATE basegoods SET unit = ?1, BarCode = ?2, lsprice = ?3, price1 = ?4, price2 = ?5, "
                                 "price3 = ?6, lowestSalePrice = ?7 WHERE id = ?8"));
  g.bind(1, base.unit).bind(2, base.barcode).bind(3, Value(base.price)).bind(4, Value(base.price1));
  g.bind(5, Value(base.price2)).bind(6, Value(base.price3)).bind(7, Value(base.lowest)).bind(8, V(goodsId));
  g.step();
  // the rate text of the goods: "1箱=12个"
  QStringList rates;
  for (size_t i = 1; i < units.size(); ++i)
    rates << QStringLiteral("1%1=%2%3").arg(units[i].unit, QString::number(units[i].rate, 'g', 12), base.unit);
  Statement r(db, QStringLiteral("UPDATE basegoods SET UnitRate = ?1 WHERE id = ?2"));
  r.bind(1, rates.join(u',')).bind(2, V(goodsId));
  r.step();
}

// ---------------------------------------------------------------- p_base_Up_Goods

// id (0 new), PAR_ID, code, fullname, name, pym, gg, xh, addr (origin),
// costmode, sptype, yxqNum, isPici, comment, bz1..bz10, pizhunwenhao,
// pizhunwenhaoyouxiaoqizhi, picture; del "1" deletes the goods instead.
// The units travel as unitCount and unit0..unitN-1 (";unit=..;rate=..;
// barcode=..;price=..;price1..5=..;lowestSalePrice=..;id=.."), unit0 the
// base unit; without unitCount the units stay as they are (p_base_Up_goodsunit
// writes them one by one). Result and output id: the goods id.
void UpGoods(ProcContext& c) {
  const qint64 id = ToInt(c.param(QStringLiteral("id")));
  if (c.param(QStringLiteral("del")).trimmed() == QLatin1String("1")) {
    DeleteRecord(c, kGoods, id);
    return;
  }
  if (id > 0) {
    const Row r = ReadRow(c.db(), kGoods, id);
    if (r.found && r.sonnum > 0 && c.input().contains(QStringLiteral("unitCount")))
      throw Error(QStringLiteral("[%1]是一类商品，不能录入单位和价格！").arg(r.fullname));
  }
  const int costmode = int(Whole(c, QStringLiteral("costmode"), QStringLiteral("成本算法")));
  if (costmode < 0 || costmode > 3) throw Error(QStringLiteral("成本算法不正确！"));
  const qint64 shelf = Whole(c, QStringLiteral("yxqNum"), QStringLiteral("有效期(天)"));
  if (shelf < 0) throw Error(QStringLiteral("有效期(天)不能小于 0"));
  const qint64 goodsId = SaveTreeRecord(c, kGoods);
  std::vector<std::pair<const char*, Value>> cols = {
      {"gg", TextV(c, "gg")},          {"xh", TextV(c, "xh")},
      {"cd", TextV(c, "addr")},        {"costmode", V(costmode)},
      {"sptype", IntV(c, "sptype", "商品类型")},   {"yxqNum", V(shelf)},
      {"isPici", IntV(c, "isPici", "批次管理")},   {"jm", TextV(c, "jm")},
      {"bz", TextV(c, "bz")},          {"pizhunwenhao", TextV(c, "pizhunwenhao")},
      {"picture", TextV(c, "picture")},
      {"pizhunwenhaoyouxiaoqizhi",
       Value(ClientDate(c.param(QStringLiteral("pizhunwenhaoyouxiaoqizhi")), QStringLiteral("批准文号有效期")))},
  };
  static const char* const kNotes[] = {"bz1", "bz2", "bz3", "bz4", "bz5", "bz6", "bz7", "bz8", "bz9", "bz10"};
  for (const char* n : kNotes) cols.emplace_back(n, TextV(c, n));
  SetColumns(c.db(), kGoods, goodsId, cols);
  if (c.input().contains(QStringLiteral("unitCount"))) {
    const int n = int(ToInt(c.param(QStringLiteral("unitCount"))));
    std::vector<Unit> units;
    for (int i = 0; i < n; ++i) units.push_back(UnitOf(Sub(c, QStringLiteral("unit%1").arg(i))));
    ReplaceUnits(c.db(), goodsId, units);
  }
  Finish(c, kGoods, goodsId);
}

// One unit of a goods: Goodsid, fzdwid (0 the base unit), unit, rate,
// barcode, price, price1..price5, lowestSalePrice, id (0 new).
void UpGoodsUnit(ProcContext& c) {
  const qint64 goodsId = ToInt(c.required(QStringLiteral("Goodsid")));
  const Row g = ReadRow(c.db(), kGoods, goodsId);
  if (!g.found) throw Error(QStringLiteral("该商品不存在或已经被删除！"));
  if (g.sonnum > 0) throw Error(QStringLiteral("[%1]是一类商品，不能录入单位和价格！").arg(g.fullname));
  RequireRight(c, kGoods, "02");
  RequireRecordAllowed(c, kGoods, goodsId);
  std::vector<Unit> units;
  {
    Statement st(c.db(), QStringLiteral("SELECT id, fzdwid, unit, rate, Barcode, price, price1, price2, price3, price4, price5, "
                                        "lowestSalePrice FROM baseGoodsUnit WHERE Goodsid = ?1 ORDER BY fzdwid, id"));
    st.bind(1, V(goodsId));
    while (st.step()) {
      Unit u;
      u.id = st.integer(0);
      u.fzdwid = int(st.integer(1));
      u.unit = st.text(2);
      u.rate = st.real(3);
      u.barcode = st.text(4);
      u.price = st.real(5);
      u.price1 = st.real(6);
      u.price2 = st.real(7);
      u.price3 = st.real(8);
      u.price4 = st.real(9);
      u.price5 = st.real(10);
      u.lowest = st.real(11);
      units.push_back(u);
    }
  }
  FilterString f;
  static const char* const kKeys[] = {"id", "fzdwid", "unit", "rate", "barcode", "price", "price1",
                                      "price2", "price3", "price4", "price5", "lowestSalePrice"};
  for (const char* k : kKeys)
    if (c.input().contains(QString::fromLatin1(k))) f.add(QString::fromLatin1(k), c.input().escaped(QString::fromLatin1(k)));
  Unit u = UnitOf(f);
  if (u.fzdwid == 0) u.rate = 1;
  auto at = std::find_if(units.begin(), units.end(), [&](const Unit& x) {
    return (u.id > 0 && x.id == u.id) || (u.id == 0 && x.fzdwid == u.fzdwid);
  });
  if (at != units.end()) {
    u.id = at->id;
    *at = u;
  } else if (u.fzdwid == 0) {
    units.insert(units.begin(), u);
  } else {
    units.push_back(u);
  }
  std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) { return a.fzdwid < b.fzdwid; });
  ReplaceUnits(c.db(), goodsId, units);
  MoveStamp(c.db(), kGoods.stamp);
  c.setResult(1);
}

// ---------------------------------------------------------------- partners

// The partner's settlement terms and the bank and post details the table
// has no column for are kept beside it.
void EnsurePartnerTerms(sqlite3* db) {
  ExecOrThrow(db, QStringLiteral(
                      "CREATE TABLE IF NOT EXISTS baseWLDWTerms(wldw_id INTEGER PRIMARY KEY, "
                      "JieSuanTianShu INTEGER NOT NULL DEFAULT 0, isyuejie INTEGER NOT NULL DEFAULT 0, "
                      "yuejieDate INTEGER NOT NULL DEFAULT 0, bankcount TEXT NOT NULL DEFAULT '', "
                      "weburl TEXT NOT NULL DEFAULT '')"));
}

// id, PAR_ID, code, fullname, name, pym, comment, type (0 customer and
// supplier, 1 customer), person, tel, sjhm, fax, email, addr, postcode (the
// bank), bankcount, tax, weburl (the postal code), jsr_id, dep_id, dq_id, zk, ys_xyd, yf_xyd,
// JieSuanTianShu, isyuejie, yuejieDate (1..31), bz1..bz10.
void UpWLDW(ProcContext& c) {
  const qint64 days = Whole(c, QStringLiteral("JieSuanTianShu"), QStringLiteral("结算天数"));
  if (days < 0) throw Error(QStringLiteral("结算天数不能小于 0"));
  const bool monthly = Whole(c, QStringLiteral("isyuejie"), QStringLiteral("月结")) == 1;
  const qint64 day = monthly ? Whole(c, QStringLiteral("yuejieDate"), QStringLiteral("月结日")) : 0;
  if (monthly && (day < 1 || day > 31)) throw Error(QStringLiteral("月结日必须在1到31之间！"));
  if (Num(c, QStringLiteral("ys_xyd"), QStringLiteral("应收款上限")) < 0) throw Error(QStringLiteral("应收款上限不能小于 0"));
  if (Num(c, QStringLiteral("yf_xyd"), QStringLiteral("应付款上限")) < 0) throw Error(QStringLiteral("应付款上限不能小于 0"));
  const double zk = ClientNumber(c.param(QStringLiteral("zk")), QStringLiteral("折扣"), {}, 1.0);
  if (zk < 0) throw Error(QStringLiteral("折扣不能小于 0"));
  const qint64 jsr = ToInt(c.param(QStringLiteral("jsr_id")));
  if (jsr > 0 && !ReadRow(c.db(), kEmployee, jsr).found) throw Error(QStringLiteral("所选的经手人不存在！"));
  const qint64 id = SaveTreeRecord(c, kPartner);
  std::vector<std::pair<const char*, Value>> cols = {
      {"type", IntV(c, "type", "单位类型")},       {"contact", TextV(c, "person")}, {"tel", TextV(c, "tel")},
      {"sjhm", TextV(c, "sjhm")},      {"fax", TextV(c, "fax")},        {"email", TextV(c, "email")},
      {"address", TextV(c, "addr")},   {"bank", TextV(c, "postcode")},      {"taxno", TextV(c, "tax")},
      {"jsr_id", V(jsr)},              {"dep_id", IntV(c, "dep_id", "部门")},   {"dq_id", IntV(c, "dq_id", "地区")},
      {"zk", Value(zk)},               {"ys_xyd", NumV(c, "ys_xyd", "应收款上限")},   {"yf_xyd", NumV(c, "yf_xyd", "应付款上限")},
      {"bz", TextV(c, "bz")},
  };
  static const char* const kNotes[] = {"bz1", "bz2", "bz3", "bz4", "bz5", "bz6", "bz7", "bz8", "bz9", "bz10"};
  for (const char* n : kNotes) cols.emplace_back(n, TextV(c, n));
  SetColumns(c.db(), kPartner, id, cols);
  EnsurePartnerTerms(c.db());
  Statement t(c.db(), QStringLiteral("INSERT OR REPLACE INTO baseWLDWTerms(wldw_id, JieSuanTianShu, isyuejie, yuejieDate, "
                                     "bankcount, weburl) VALUES(?1, ?2, ?3, ?4, ?5, ?6)"));
  t.bind(1, V(id)).bind(2, V(days)).bind(3, V(monthly ? 1 : 0)).bind(4, V(day));
  t.bind(5, Text(c, QStringLiteral("bankcount"))).bind(6, Text(c, QStringLiteral("weburl")));
  t.step();
  // opening balances sent with the partner (ystotal00, yftotal00,
  // yushoutotal00, yufutotal00) are saved in the same request
  static const char* const kOpening[][3] = {{"ystotal00", "ysTotal", "期初应收"},
                                            {"yftotal00", "yfTotal", "期初应付"},
                                            {"yushoutotal00", "yuShouTotal", "期初预收"},
                                            {"yufutotal00", "yufuTotal", "期初预付"}};
  ParamList opening;
  bool any = false;
  for (const auto& k : kOpening) {
    const double v = Num(c, QLatin1String(k[0]), QString::fromUtf8(k[2]));
    any = any || std::abs(v) > 1e-9;
    opening.setValue(QLatin1String(k[1]), v);
  }
  if (any) {
    const ProcHandler save = ProcRegistry::instance().find(QStringLiteral("P_JXC_INI_baseWLDW"));
    if (!save) throw Error(QStringLiteral("找不到存储过程P_JXC_INI_baseWLDW"));
    opening.setValue(QStringLiteral("id"), id);
    Request r = c.request();
    r.params = opening.text();
    ProcContext sub(c.db(), c.session(), r);
    save(sub);
    if (sub.result() < 0) throw Error(sub.error());
  }
  Finish(c, kPartner, id);
}

// ---------------------------------------------------------------- employees, warehouses, departments

// id, PAR_ID, code, fullname, name, pym, comment, tel, sjhm, dep_id,
// ys_xyd, yf_xyd, YouHuiTotalUp, bz, bz1..bz10.
void UpZY(ProcContext& c) {
  const qint64 dep = ToInt(c.param(QStringLiteral("dep_id")));
  if (dep > 0 && !ReadRow(c.db(), kDepartment, dep).found) throw Error(QStringLiteral("所选的部门不存在！"));
  if (Num(c, QStringLiteral("YouHuiTotalUp"), QStringLiteral("优惠金额上限")) < 0)
    throw Error(QStringLiteral("优惠金额上限不能小于 0"));
  const bool isNew = ToInt(c.param(QStringLiteral("id"))) <= 0;
  const qint64 id = SaveTreeRecord(c, kEmployee);
  std::vector<std::pair<const char*, Value>> cols = {
      {"tel", TextV(c, "tel")},          {"sjhm", TextV(c, "sjhm")},        {"dep_id", V(dep)},
      {"ys_xyd", NumV(c, "ys_xyd", "应收款上限")},     {"yf_xyd", NumV(c, "yf_xyd", "应付款上限")},
      {"YouHuiTotalUp", NumV(c, "YouHuiTotalUp", "优惠金额上限")},
      {"bz", TextV(c, "bz")},
  };
  if (isNew) cols.emplace_back("candel", V(1));
  static const char* const kNotes[] = {"bz1", "bz2", "bz3", "bz4", "bz5", "bz6", "bz7", "bz8", "bz9", "bz10"};
  for (const char* n : kNotes) cols.emplace_back(n, TextV(c, n));
  SetColumns(c.db(), kEmployee, id, cols);
  Finish(c, kEmployee, id);
}

// id, PAR_ID, code, fullname, name, pym, comment, addr, bz, bz1.
void UpCK(ProcContext& c) {
  const qint64 id = SaveTreeRecord(c, kWarehouse);
  SetColumns(c.db(), kWarehouse, id, {{"address", TextV(c, "addr")}, {"bz", TextV(c, "bz")}, {"bz1", TextV(c, "bz1")}});
  Finish(c, kWarehouse, id);
}

// id, PAR_ID, code, fullname, name, pym, comment, bz.
void UpBM(ProcContext& c) {
  const qint64 id = SaveTreeRecord(c, kDepartment);
  SetColumns(c.db(), kDepartment, id, {{"bz", TextV(c, "bz")}});
  Finish(c, kDepartment, id);
}

void DelOf(ProcContext& c, const BaseKind& k) { DeleteRecord(c, k, ToInt(c.required(QStringLiteral("id")))); }

// ---------------------------------------------------------------- one record

// PX_Get_BaseOne: QueryType SP, SPUnit (the units of a goods, base unit
// first), WLDW, ZY, CK or BM with the record's id; every column of the
// record, with its class path and the names of its links.
void GetOne(ProcContext& c) {
  const QString q = c.param(QStringLiteral("QueryType")).trimmed().toUpper();
  const qint64 id = ToInt(c.required(QStringLiteral("id")));
  if (q == QLatin1String("SP")) {
    Answer(c, QStringLiteral("SELECT a.*, a.cd AS addr FROM basegoods AS a WHERE a.id = ?1 AND a.del = 0"), {V(id)});
  } else if (q == QLatin1String("SPUNIT")) {
    Answer(c, QStringLiteral("SELECT u.* FROM baseGoodsUnit AS u WHERE u.Goodsid = ?1 ORDER BY u.fzdwid, u.id"), {V(id)});
  } else if (q == QLatin1String("WLDW")) {
    EnsurePartnerTerms(c.db());
    Answer(c, QStringLiteral("SELECT a.*, ifnull(t.JieSuanTianShu, 0) AS JieSuanTianShu, ifnull(t.isyuejie, 0) AS isyuejie, "
                             "ifnull(t.yuejieDate, 0) AS yuejieDate, ifnull(t.bankcount, '') AS bankcount, "
                             "ifnull(t.weburl, '') AS weburl, a.contact AS person, a.address AS addr, a.bank AS postcode, "
                             "a.taxno AS tax, ifnull(z.fullname, '') AS jsr_Name, "
                             "ifnull(b.fullname, '') AS bm_Name, ifnull(q.fullname, '') AS dq_Name FROM baseWLDW AS a "
                             "LEFT JOIN baseWLDWTerms AS t ON t.wldw_id = a.id LEFT JOIN baseZY AS z ON z.id = a.jsr_id "
                             "LEFT JOIN baseBM AS b ON b.id = a.dep_id LEFT JOIN baseDQ AS q ON q.id = a.dq_id "
                             "WHERE a.id = ?1 AND a.del = 0"),
           {V(id)});
  } else if (q == QLatin1String("ZY")) {
    Answer(c, QStringLiteral("SELECT a.*, ifnull(b.fullname, '') AS bm_Name FROM baseZY AS a LEFT JOIN baseBM AS b ON "
                             "b.id = a.dep_id WHERE a.id = ?1 AND a.del = 0"),
           {V(id)});
  } else if (q == QLatin1String("CK")) {
    Answer(c, QStringLiteral("SELECT a.*, a.address AS addr FROM baseCK AS a WHERE a.id = ?1 AND a.del = 0"), {V(id)});
  } else if (q == QLatin1String("BM")) {
    Answer(c, QStringLiteral("SELECT a.* FROM baseBM AS a WHERE a.id = ?1 AND a.del = 0"), {V(id)});
  } else {
    throw Error(QStringLiteral("PX_Get_BaseOne不支持查询类型[%1]").arg(c.param(QStringLiteral("QueryType"))));
  }
}

}  // namespace

TOVRIN_REGISTER_PROC("p_base_Up_Goods", UpGoods);
TOVRIN_REGISTER_PROC("p_base_Up_goodsunit", UpGoodsUnit);
TOVRIN_REGISTER_PROC("p_Base_Up_Wldw", UpWLDW);
TOVRIN_REGISTER_PROC("p_Base_Up_zy", UpZY);
TOVRIN_REGISTER_PROC("p_Base_Up_ck", UpCK);
TOVRIN_REGISTER_PROC("p_base_Up_BM", UpBM);
TOVRIN_REGISTER_PROC("p_Base_Del_WLDW", [](ProcContext& c) { DelOf(c, kPartner); });
TOVRIN_REGISTER_PROC("p_Base_Del_zy", [](ProcContext& c) { DelOf(c, kEmployee); });
TOVRIN_REGISTER_PROC("p_Base_Del_CK", [](ProcContext& c) { DelOf(c, kWarehouse); });
TOVRIN_REGISTER_PROC("p_base_Del_BM", [](ProcContext& c) { DelOf(c, kDepartment); });
TOVRIN_REGISTER_PROC("p_base_Del_Goods", [](ProcContext& c) { DelOf(c, kGoods); });
TOVRIN_REGISTER_PROC("PX_Get_BaseOne", GetOne);

}  // namespace tovrin::server::procs
