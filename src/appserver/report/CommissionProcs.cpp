// Commissions. A scheme (basetcIndex) is by goods (tclxid 0) or by employee
// (1); its brackets (basetcList) name a goods or an employee, a class of
// them or all of them (objid 0) with a lower and an upper bound (0: none)
// and a rate in percent. The base is what an employee sold in the request's
// period (the amount after discount, returns negative): per goods for a
// goods scheme, in all for an employee scheme. Of a scheme the brackets of
// the most specific object that covers the goods or the employee apply (the
// member itself, then its nearest class, then all). With the floating
// commission (";fudongticheng=1") each bracket pays its rate on the part of
// the base inside it; without it the whole base is paid at the rate of the
// bracket it falls in. Every applying scheme pays.
//
// The statistics rows (TCTJ, SPXSTCCX) are the report engine's sales figures
// of the employee or goods rows with the commission `tctotal` and, per
// employee, the receipts he handled `hktotal`; the commission is worked out
// in one statement per request and folded into the rows (a class row sums
// its subtree).
#include "appserver/report/CommissionProcs.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QHash>

#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/ReportEngine.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"
#include "platform/data/DataSet.h"

namespace tovrin::server::report {

using procs::ToInt;
using procs::V;
using procs::Where;

namespace {

const std::vector<TypeSign> kSalesTypes = {{1, 1}, {2, -1}, {3, 1}, {40, 1}, {44, 1}};
constexpr int kReceipt = 21;

bool Floating(const ParamList& input) {
  return FilterString(input.value(QStringLiteral("filter"))).value(QStringLiteral("fudongticheng")) == QLatin1String("1");
}

// The paid part of a bracket row k (base, down, up, tax) and the base it takes.
QString BracketBase(bool floating) {
  return floating ? QStringLiteral("max(0, min(k.base, CASE WHEN k.up > 0 THEN k.up ELSE k.base END) - k.down)")
                  : QStringLiteral("CASE WHEN k.base >= k.down AND (k.up = 0 OR k.base < k.up) THEN k.base ELSE 0 END");
}

// The applying brackets of the request as "k": zy, sp (0 for an employee
// scheme), the scheme and the bracket with base, down, up, tax; then the
// statement's own SELECT over k.
QString Brackets(bool byGoods, const Where& w) {
  const QString sign = LineSign(kSalesTypes);
  const QString base =
      byGoods ? QStringLiteral("SELECT a.jsr_id AS zy, l.goodsid AS sp, sum(%1 * l.discounttotal) AS base FROM djList AS l "
                               "JOIN djindex AS a ON a.id = l.id%2 GROUP BY a.jsr_id, l.goodsid")
                    .arg(sign, w.sql())
              : QStringLiteral("SELECT a.jsr_id AS zy, 0 AS sp, sum(%1 * l.discounttotal) AS base FROM djList AS l JOIN "
                               "djindex AS a ON a.id = l.id%2 GROUP BY a.jsr_id")
                    .arg(sign, w.sql());
  const QString member = byGoods ? QStringLiteral("b.sp") : QStringLiteral("b.zy");
  const QString table = byGoods ? QStringLiteral("basegoods") : QStringLiteral("baseZY");
  return QStringLiteral(
             "WITH b AS (%1), m AS (SELECT b.zy, b.sp, b.base, s.id AS tcid, s.code AS code, s.name AS name, t.rowno, "
             "t.down, t.up, t.tax, CASE WHEN t.objid = 0 THEN 0 WHEN t.objid = %2 THEN 100000 ELSE length(o.par_jl) END AS "
             "depth FROM b JOIN basetcList AS t JOIN basetcIndex AS s ON s.id = t.tcid AND s.del = 0 AND s.tclxid = %3 "
             "JOIN %4 AS g ON g.id = %2 LEFT JOIN %4 AS o ON o.id = t.objid WHERE t.objid = 0 OR t.objid = %2 OR (',' || "
             "g.par_jl) LIKE ('%,' || t.objid || ',%')), k AS (SELECT m.*, max(depth) OVER (PARTITION BY zy, sp, tcid) AS "
             "best FROM m) ")
      .arg(base, member, byGoods ? QStringLiteral("0") : QStringLiteral("1"), table);
}

// The commission per employee (and goods) of the request.
QHash<QPair<qint64, qint64>, double> Commissions(sqlite3* db, const ParamList& input, const QString& op, bool byGoods) {
  Where w;
  RequestLineConditions(w, kSalesTypes, input, op);
  const QString sql = Brackets(byGoods, w) +
                      QStringLiteral("SELECT zy, sp, sum(k.tax / 100.0 * %1) FROM k WHERE depth = best GROUP BY zy, sp")
                          .arg(BracketBase(Floating(input)));
  Statement st(db, sql);
  for (size_t i = 0; i < w.binds().size(); ++i) st.bind(int(i) + 1, w.binds()[i]);
  QHash<QPair<qint64, qint64>, double> out;
  while (st.step()) out.insert({st.integer(0), st.integer(1)}, std::round(st.real(2) * 10000.0) / 10000.0);
  return out;
}

// The receipts each employee handled in the period.
QHash<qint64, double> Receipts(sqlite3* db, const ParamList& input) {
  Where w;
  w.add(QStringLiteral("a.dj_state = 2 AND a.djType = ?"), {V(kReceipt)});
  const QString begin = input.value(QStringLiteral("BeginDate")).left(10), end = input.value(QStringLiteral("EndDate")).left(10);
  if (!begin.isEmpty()) w.add(QStringLiteral("a.date >= ?"), {Value(begin)});
  if (!end.isEmpty()) w.add(QStringLiteral("a.date < ?"), {Value(end + u'~')});
  Statement st(db, QStringLiteral("SELECT a.jsr_id, sum(a.total) FROM djindex AS a%1 GROUP BY a.jsr_id").arg(w.sql()));
  for (size_t i = 0; i < w.binds().size(); ++i) st.bind(int(i) + 1, w.binds()[i]);
  QHash<qint64, double> out;
  while (st.step()) out.insert(st.integer(0), st.real(1));
  return out;
}

std::vector<Measure> Figures() {
  Measure tc{QStringLiteral("tctotal"), QStringLiteral("0")}, hk{QStringLiteral("hktotal"), QStringLiteral("0")};
  return {{"Qty", "l.qty"},
          {"zpQty", "CASE WHEN ifnull(l.RowTypeName, '') <> '' THEN l.qty ELSE 0 END"},
          {"total", "l.Total"},
          {"discounttotal", "l.discounttotal"},
          {"Taxtotal", "l.taxTotalSum - l.discounttotal"},
          {"taxTotalSum", "l.taxTotalSum"},
          {"costtotal", "l.costtotal"},
          hk,
          tc};
}

// The rows of the statistics with a value per leaf member folded in (a
// class row sums the leaves below it).
void Fold(sqlite3* db, DataSet& ds, const QString& table, const QString& field, const QHash<qint64, double>& perLeaf) {
  QHash<qint64, QString> paths;
  Statement st(db, QStringLiteral("SELECT id, par_jl FROM %1 WHERE sonnum = 0").arg(table));
  while (st.step()) paths.insert(st.integer(0), st.text(1));
  Field* f = ds.findField(field);
  if (!f) return;
  const int column = f->index();
  for (int row = 0; row < ds.recordCount(); ++row) {
    ds.setRecNo(row + 1);
    const qint64 id = ds.fieldByName(QStringLiteral("id")).asInteger();
    double sum = 0;
    if (ds.fieldByName(QStringLiteral("sonnum")).asInteger() == 0) {
      sum = perLeaf.value(id);
    } else {
      const QString mark = QStringLiteral(",%1,").arg(id);
      for (auto it = perLeaf.constBegin(); it != perLeaf.constEnd(); ++it)
        if ((u',' + paths.value(it.key())).contains(mark)) sum += it.value();
    }
    ds.setCell(row, column, Value(std::round(sum * 10000.0) / 10000.0));
  }
}

void Statistics(ProcContext& c, bool perGoods) {
  StatsProcDecl s;
  s.proc = QStringLiteral("P_JXC_Get_Other");
  s.dimension = perGoods ? Dimension::Goods : Dimension::Employee;
  s.types = kSalesTypes;
  s.measures = Figures();
  s.leavesOnly = perGoods;  // one employee's goods
  // each goods row names the employee it belongs to
  if (perGoods)
    s.textRowFields = {QStringLiteral("%1 AS zy_id").arg(ToInt(FilterString(c.input().value(QStringLiteral("zyStr"))).value(QStringLiteral("id"))))};
  s.filterMeasure = QStringLiteral("discounttotal");
  DataSet ds;
  ds.loadFromPacket(RunStats(c.db(), s, c.input(), c.operatorId()));
  const bool byEmployee = ToInt(FilterString(c.input().value(QStringLiteral("filter"))).value(QStringLiteral("ListType"))) == 1;
  const auto commissions = Commissions(c.db(), c.input(), c.operatorId(), !byEmployee);
  QHash<qint64, double> perLeaf;
  for (auto it = commissions.constBegin(); it != commissions.constEnd(); ++it)
    perLeaf[perGoods ? it.key().second : it.key().first] += it.value();
  Fold(c.db(), ds, DimensionTable(s.dimension), QStringLiteral("tctotal"), perLeaf);
  if (!perGoods && byEmployee) Fold(c.db(), ds, DimensionTable(s.dimension), QStringLiteral("hktotal"), Receipts(c.db(), c.input()));
  c.setDataSet(ds);
}

// The brackets behind one employee's (and goods') commission.
void Detail(ProcContext& c, bool byGoods) {
  Where w;
  RequestLineConditions(w, kSalesTypes, c.input(), c.operatorId());
  const QString part = BracketBase(Floating(c.input()));
  procs::Answer(c,
                Brackets(byGoods, w) +
                    QStringLiteral("SELECT k.code, k.name, k.down AS down, k.up AS Up, k.tax AS tax, round(sum(%1), 4) AS "
                                   "baseTotal, round(sum(k.tax / 100.0 * %1), 4) AS tctotal FROM k WHERE depth = best GROUP "
                                   "BY k.tcid, k.rowno, k.down ORDER BY k.code, k.tcid, k.down")
                        .arg(part),
                w.binds());
}

void Schemes(ProcContext& c) {
  procs::Answer(c, QStringLiteral(
                       "SELECT a.id, ifnull(a.code, '') AS code, a.name, CASE WHEN ifnull(a.tclxid, 0) = 0 THEN '按商品销售' "
                       "ELSE '按职员销售' END AS tclxName, ifnull(a.updateTime, '') AS updateTime, ifnull((SELECT o.fullname "
                       "FROM baseZY AS o WHERE o.id = a.rec_id), CASE a.rec_id WHEN 1 THEN '系统管理员' ELSE '' END) AS "
                       "rec_name, ifnull(a.summery, '') AS summery, ifnull(a.comment, '') AS comment FROM basetcIndex AS a "
                       "WHERE ifnull(a.del, 0) = 0 ORDER BY a.code, a.id"));
}

// ------------------------------------------------------------ p_base_Up_TCIndex

double Number(const QString& text, bool* ok) {
  const double d = text.trimmed().toDouble(ok);
  if (*ok) *ok = std::isfinite(d);
  return d;
}

// Saves a scheme and its brackets ("lines": objid,down,up,tax rows joined
// by "|"); id 0 adds one. Returns the id in "id".
void UpScheme(ProcContext& c) {
  const qint64 id = ToInt(c.param(QStringLiteral("id")));
  if (!bills::HasRight(c.db(), c.operatorId(), id > 0 ? QStringLiteral("40070102") : QStringLiteral("40070101")))
    throw Error(QStringLiteral("您没有执行该操作的权限!"));
  const QString code = c.input().escaped(QStringLiteral("code")).trimmed();
  const QString name = c.input().escaped(QStringLiteral("name")).trimmed();
  if (code.isEmpty()) throw Error(QStringLiteral("提成方案编号不能为空！"));
  if (name.isEmpty()) throw Error(QStringLiteral("提成名称不能为空！"));
  const int kind = ToInt(c.param(QStringLiteral("TClxid"))) == 0 ? 0 : 1;
  Statement used(c.db(), QStringLiteral("SELECT name FROM basetcIndex WHERE ifnull(del, 0) = 0 AND code = ?1 AND id <> ?2"));
  used.bind(1, code).bind(2, V(id));
  if (used.step()) throw Error(QStringLiteral("提成方案编号[%1]已经被[%2]使用，请重新输入！").arg(code, used.text(0)));
  struct Bracket {
    qint64 obj;
    double down, up, tax;
  };
  std::vector<Bracket> brackets;
  for (const QString& row : c.input().escaped(QStringLiteral("lines")).split(u'|', Qt::SkipEmptyParts)) {
    const QStringList v = row.split(u',');
    bool ok = v.size() == 4;
    Bracket b{};
    if (ok) b.obj = v[0].trimmed().toLongLong(&ok);
    bool o1 = false, o2 = false, o3 = false;
    if (ok) {
      b.down = Number(v[1], &o1);
      b.up = Number(v[2], &o2);
      b.tax = Number(v[3], &o3);
    }
    if (!ok || !o1 || !o2 || !o3) throw Error(QStringLiteral("提成比率设置有误：%1").arg(row));
    if (b.down < 0 || (b.up != 0 && b.up <= b.down)) throw Error(QStringLiteral("上限必须大于下限：%1").arg(row));
    if (b.tax < 0 || b.tax > 100) throw Error(QStringLiteral("提成比率必须在0到100之间：%1").arg(row));
    brackets.push_back(b);
  }
  const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  qint64 saved = id;
  if (id > 0) {
    Statement st(c.db(), QStringLiteral("UPDATE basetcIndex SET code = ?1, name = ?2, summery = ?3, comment = ?4, tclxid = ?5, "
                                        "updateTime = ?6, rec_id = ?7, del = 0 WHERE id = ?8"));
    st.bind(1, code).bind(2, name).bind(3, c.input().escaped(QStringLiteral("summery"))).bind(4, c.input().escaped(QStringLiteral("comment")));
    st.bind(5, V(kind)).bind(6, now).bind(7, V(ToInt(c.operatorId()))).bind(8, V(id));
    st.step();
    if (sqlite3_changes(c.db()) == 0) throw Error(QStringLiteral("该提成方案已经不存在！"));
  } else {
    Statement st(c.db(), QStringLiteral("INSERT INTO basetcIndex(code, name, summery, comment, tclxid, updateTime, rec_id, del, "
                                        "itype) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, 0, 0)"));
    st.bind(1, code).bind(2, name).bind(3, c.input().escaped(QStringLiteral("summery"))).bind(4, c.input().escaped(QStringLiteral("comment")));
    st.bind(5, V(kind)).bind(6, now).bind(7, V(ToInt(c.operatorId())));
    st.step();
    saved = sqlite3_last_insert_rowid(c.db());
  }
  Statement del(c.db(), QStringLiteral("DELETE FROM basetcList WHERE tcid = ?1"));
  del.bind(1, V(saved));
  del.step();
  int rowno = 0;
  for (const Bracket& b : brackets) {
    Statement ins(c.db(), QStringLiteral("INSERT INTO basetcList(tcid, rowno, objid, down, up, tax) VALUES(?1, ?2, ?3, ?4, ?5, ?6)"));
    ins.bind(1, V(saved)).bind(2, V(++rowno)).bind(3, V(b.obj)).bind(4, Value(b.down)).bind(5, Value(b.up)).bind(6, Value(b.tax));
    ins.step();
  }
  c.setOutput(QStringLiteral("id"), saved);
}

const bool kRegistered = [] {
  ProcRegistry::instance().add(QStringLiteral("p_base_Up_TCIndex"), UpScheme);
  return true;
}();

}  // namespace

bool AnswerCommissionQuery(ProcContext& c, const QString& queryType) {
  const QString q = queryType.toUpper();
  if (q == QLatin1String("TCFAGL")) Schemes(c);
  else if (q == QLatin1String("TCTJ")) Statistics(c, false);
  else if (q == QLatin1String("SPXSTCCX")) Statistics(c, true);
  else if (q == QLatin1String("SPXSTCMX")) Detail(c, true);
  else if (q == QLatin1String("ZYXSTCMX")) Detail(c, false);
  else return false;
  return true;
}

}  // namespace tovrin::server::report
