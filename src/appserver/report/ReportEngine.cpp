#include "appserver/report/ReportEngine.h"

#include <sqlite3.h>

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/schema/LineSums.h"
#include "appserver/schema/Schema.h"
#include "common/SqlText.h"
#include "appserver/service/BillService.h"
#include "platform/data/DataSet.h"

namespace tovrin::server::report {

using procs::IdList;
using procs::ToInt;
using procs::V;
using procs::Where;

namespace {

// A scope key of the request and what it restricts.
struct Scope {
  const char* key;
  Dimension dimension;
};
const Scope kScopes[] = {{"wldwStr", Dimension::Partner},    {"zyStr", Dimension::Employee},
                         {"ckStr", Dimension::Warehouse},     {"bmStr", Dimension::Department},
                         {"GoodsStr", Dimension::Goods}};

const char* keyOf(Dimension d) {
  for (const Scope& s : kScopes)
    if (s.dimension == d) return s.key;
  return "";
}

// The region of a partner id expression.
QString regionOf(const QString& partner) {
  return QStringLiteral("(SELECT rw.dq_id FROM baseWLDW AS rw WHERE rw.id = %1)").arg(partner);
}

// The id of a line's dimension member.
QString lineExpr(Dimension d, Source source = Source::Lines) {
  if (source == Source::ArapFlow) {
    switch (d) {
      case Dimension::Partner: return QStringLiteral("l.wldw_id");
      case Dimension::Employee: return QStringLiteral("l.zy_id");
      case Dimension::Department: return QStringLiteral("ifnull(a.dep_id, 0)");
      case Dimension::Region: return regionOf(QStringLiteral("l.wldw_id"));
      case Dimension::Goods:
      case Dimension::Warehouse: return QStringLiteral("0");
    }
  }
  switch (d) {
    case Dimension::Region: return regionOf(QStringLiteral("a.wldw_id"));
    case Dimension::Goods: return QStringLiteral("l.goodsid");
    case Dimension::Partner: return QStringLiteral("a.wldw_id");
    case Dimension::Employee: return QStringLiteral("a.jsr_id");
    case Dimension::Department: return QStringLiteral("a.dep_id");
    case Dimension::Warehouse: return schema::LineWarehouse(QStringLiteral("l"), QStringLiteral("a"));
  }
  return {};
}

QString purviewOf(Dimension d) {
  switch (d) {
    case Dimension::Goods: return QStringLiteral("baseGoodsPurview");
    case Dimension::Partner: return QStringLiteral("baseWLDWPurview");
    case Dimension::Employee: return QStringLiteral("baseZYPurview");
    case Dimension::Warehouse: return QStringLiteral("baseCKPurview");
    case Dimension::Department: return QStringLiteral("baseBMPurview");
    case Dimension::Region: return {};
  }
  return {};
}

// The fields a row of the dimension shows, under the names of the client's
// column sets, over the tree row alias.
QString memberFields(Dimension d, const QString& r) {
  switch (d) {
    case Dimension::Goods:
      return QStringLiteral("%1.id AS sp_id, %1.code AS sp_spbh, %1.fullname AS sp_spqm, %1.name AS sp_spjm, %1.pym AS "
                            "sp_pym, %1.gg AS sp_gg, %1.xh AS sp_xh, %1.cd AS sp_cd, %1.unit AS sp_jldw, %1.BarCode AS "
                            "sp_tm")
          .arg(r);
    case Dimension::Partner:
      return QStringLiteral("%1.id AS dw_id, %1.code AS dw_dwbh, %1.fullname AS dw_dwqm, %1.name AS dw_dwjm, %1.pym AS "
                            "dw_pym, %1.contact AS dw_lxr, %1.tel AS dw_dhhm, %1.sjhm AS dw_sjhm, %1.address AS dw_dwdz")
          .arg(r);
    case Dimension::Employee:
      return QStringLiteral("%1.id AS zy_id, %1.code AS zy_zybh, %1.fullname AS zy_zyqm").arg(r);
    case Dimension::Warehouse:
      return QStringLiteral("%1.id AS ck_id, %1.code AS ck_ckbh, %1.fullname AS ck_ckqm").arg(r);
    case Dimension::Department:
      return QStringLiteral("%1.id AS bm_id, %1.code AS bm_bmbh, %1.fullname AS bm_bmqm").arg(r);
    case Dimension::Region:
      return QStringLiteral("%1.id AS areaid, %1.code AS areacode, %1.fullname AS areaName").arg(r);
  }
  return {};
}

// The sign of a line: CASE over the document type.
QString signExpr(const std::vector<TypeSign>& types, Source source = Source::Lines,
                 const QString& type = QStringLiteral("a.djType")) {
  if (source != Source::Lines) return QStringLiteral("1");
  QString s = QStringLiteral("(CASE ") + type;
  for (const TypeSign& t : types) s += QStringLiteral(" WHEN %1 THEN %2").arg(t.type).arg(t.sign);
  return s + QStringLiteral(" ELSE 0 END)");
}

// The types of the declaration that the request's djStr names (all of them
// when it names none).
std::vector<qint64> chosenTypes(const std::vector<TypeSign>& types, const ParamList& input) {
  std::vector<qint64> all;
  for (const TypeSign& t : types) all.push_back(t.type);
  if (!input.contains(QStringLiteral("djStr"))) return all;
  const std::vector<qint64> asked = IdList(input.value(QStringLiteral("djStr")));
  std::vector<qint64> out;
  for (qint64 t : all)
    for (qint64 a : asked)
      if (a == t) out.push_back(t);
  return out;
}

// The request's dates: ";year=N" of the filter, else BeginDate and EndDate.
// A stored date may carry a time after its day, so the end is kept as the
// bound every text of that day stays below (the day + "~"), which an index
// on the date can use, instead of cutting each stored date to its day.
struct DateRange {
  QString begin, endBound;
};
DateRange dateRange(const ParamList& input) {
  const FilterString f(input.value(QStringLiteral("filter")));
  QString begin = input.value(QStringLiteral("BeginDate")).trimmed().left(10);
  QString end = input.value(QStringLiteral("EndDate")).trimmed().left(10);
  const qint64 year = ToInt(f.value(QStringLiteral("year")));
  if (year > 0) {
    begin = QStringLiteral("%1-01-01").arg(year, 4, 10, QLatin1Char('0'));
    end = QStringLiteral("%1-12-31").arg(year, 4, 10, QLatin1Char('0'));
  }
  return {begin, end.isEmpty() ? QString() : end + u'~'};
}

// Whether a statistics request is better read from the lines in storage
// order, each finding its header by key, than from the headers of its range
// through the line index: when the range holds at least half the documents.
// The headers inside and outside the range are counted side by side through
// the date index, one of each at a time, until the question is settled: a
// short range (or a range of nearly everything) costs about twice its own
// headers, never a count of them all.
bool readLinesFirst(sqlite3* db, const ParamList& input) {
  const DateRange r = dateRange(input);
  if (r.begin.isEmpty() && r.endBound.isEmpty()) return true;
  Statement inside = ServerStatement(db, QStringLiteral("SELECT 1 FROM djindex WHERE date >= ?1 AND date < ?2"));
  Statement outside = ServerStatement(db, QStringLiteral("SELECT 1 FROM djindex WHERE date < ?1 UNION ALL SELECT 1 FROM djindex "
                                                         "WHERE date >= ?2 UNION ALL SELECT 1 FROM djindex WHERE date IS NULL"));
  for (Statement* st : {&inside, &outside}) {
    st->bind(1, r.begin);
    st->bind(2, r.endBound.isEmpty() ? QStringLiteral("\x7f") : r.endBound);
  }
  qint64 in = 0, out = 0;
  bool inDone = false, outDone = false;
  for (;;) {
    if (!inDone && !(inside.step() && ++in)) inDone = true;
    if (!outDone && !(outside.step() && ++out)) outDone = true;
    if (inDone && outDone) return in > 0 && in >= out;
    if (inDone && out > in) return false;
    if (outDone && in > 0 && in >= out) return true;
  }
}

// The region of the partners a request names (";dqid=N" of wldwStr; 0 none).
qint64 regionScope(const ParamList& input) {
  return ToInt(FilterString(input.value(QStringLiteral("wldwStr"))).value(QStringLiteral("dqid")));
}

// The region N and the regions below it, over a region expression.
void regionCondition(Where& w, const QString& regionExpr, qint64 region) {
  w.add(QStringLiteral("%1 IN (SELECT sr.id FROM baseDQ AS sr, baseDQ AS sc WHERE sc.id = ? AND %2)")
            .arg(regionExpr, InSubtree(QStringLiteral("sr"), QStringLiteral("sc"))),
        {V(region)});
}

// A scope key's id over a member expression: N alone, N and its subtree
// (";issub=1"), -1 the lines without a member (no department); 0 none.
void scopeCondition(Where& w, Dimension d, const QString& expr, const FilterString& sub) {
  const qint64 id = ToInt(sub.value(QStringLiteral("id")));
  if (id == -1) w.add(QStringLiteral("ifnull(%1, 0) = 0").arg(expr));
  if (id <= 0) return;
  if (sub.value(QStringLiteral("issub")) == QLatin1String("1")) {
    const QString t = DimensionTable(d);
    w.add(QStringLiteral("%1 IN (SELECT sr.id FROM %2 AS sr, %2 AS sc WHERE sc.id = ? AND %3)")
              .arg(expr, t, InSubtree(QStringLiteral("sr"), QStringLiteral("sc"))),
          {V(id)});
  } else {
    w.add(QStringLiteral("%1 = ?").arg(expr), {V(id)});
  }
}

// The conditions every request shares: posted lines of the chosen types in
// the date range, the red filter and the scopes that name an id.
void lineConditions(Where& w, const std::vector<TypeSign>& types, const ParamList& input, const QString& operatorId,
                    const std::vector<FilterChoice>& choices = {}, Source source = Source::Lines,
                    const std::vector<ScopeToken>& tokens = {}) {
  const bool flow = source == Source::ArapFlow;
  if (flow) {
    // openings (no document) and the changes of posted documents
    w.add(QStringLiteral("(l.billid = 0 OR a.dj_state = 2)"));
    if (input.contains(QStringLiteral("djStr")) && !IdList(input.value(QStringLiteral("djStr"))).empty())
      w.in(QStringLiteral("l.djType"), IdList(input.value(QStringLiteral("djStr"))));
  } else {
    w.add(QStringLiteral("a.dj_state = 2"));
    w.in(QStringLiteral("a.djType"), chosenTypes(types, input));
  }
  const QString date = flow ? QStringLiteral("l.date") : QStringLiteral("a.date");
  const FilterString f(input.value(QStringLiteral("filter")));
  const DateRange range = dateRange(input);
  if (!range.begin.isEmpty()) w.add(date + QStringLiteral(" >= ?"), {Value(range.begin)});
  if (!range.endBound.isEmpty()) w.add(date + QStringLiteral(" < ?"), {Value(range.endBound)});
  for (const FilterChoice& c : choices) {
    if (!f.contains(c.key)) continue;
    const qint64 n = ToInt(f.value(c.key));
    if (n >= 0 && n < c.conditions.size() && !c.conditions[int(n)].isEmpty()) w.add(c.conditions[int(n)]);
  }
  if (f.value(QStringLiteral("isred")) == QLatin1String("1"))
    w.add(QStringLiteral("ifnull(a.isred, 0) = 0 AND ifnull(a.isredword, 0) = 0"));
  const qint64 region = regionScope(input);
  if (region > 0) regionCondition(w, lineExpr(Dimension::Region, source), region);
  for (const ScopeToken& t : tokens) {
    const qint64 id = ToInt(FilterString(input.value(t.key)).value(t.token));
    if (id <= 0) continue;
    w.add(QString(t.condition)
              .replace(QLatin1String("%1"), QStringLiteral("(SELECT sr.id FROM %1 AS sr, %1 AS sc WHERE sc.id = ? AND %2)")
                                                .arg(t.table, InSubtree(QStringLiteral("sr"), QStringLiteral("sc")))),
          {V(id)});
  }
  for (const Scope& s : kScopes) {
    const QString expr = lineExpr(s.dimension, source);
    scopeCondition(w, s.dimension, expr, FilterString(input.value(QLatin1String(s.key))));
    if (input.contains(QLatin1String(s.key))) {
      const QString allowed = procs::AllowedBy(purviewOf(s.dimension), expr, operatorId);
      if (!allowed.isEmpty()) w.add(allowed);
    }
  }
}

QString rounded(const QString& expr, int decimals) { return QStringLiteral("round(%1, %2)").arg(expr).arg(decimals); }

// --- the monthly line sums (djLineSum) ---

// The sums' dimension of a row dimension (a region's rows sum its partners).
schema::SumDimension sumDimension(Dimension d) {
  switch (d) {
    case Dimension::Goods: return schema::SumDimension::Goods;
    case Dimension::Partner:
    case Dimension::Region: return schema::SumDimension::Partner;
    case Dimension::Warehouse: return schema::SumDimension::Warehouse;
    case Dimension::Employee: return schema::SumDimension::Employee;
    case Dimension::Department: return schema::SumDimension::Department;
  }
  return schema::SumDimension::Goods;
}

// A line measure over the sums s, in ten-thousandths: the expression with
// each line amount in place of its sum. Only sums of amounts (with + and -)
// and choices of the gift mark or the line set qualify, since only those add
// up over the lines of a key as they do line by line; anything else is
// read from the lines (empty result).
QString sumExpression(const QString& lineExpr) {
  QString e = lineExpr;
  for (const char* gift : {"ifnull(l.RowTypeName, '') <> ''", "l.RowTypeName <> ''"})
    e.replace(QLatin1String(gift), QStringLiteral("s.gift <> 0"), Qt::CaseInsensitive);
  static const QRegularExpression token(QStringLiteral(
      R"(\s*(?:([A-Za-z_]\w*)\.([A-Za-z_]\w*)|([A-Za-z_]\w*)|(\d+(?:\.\d+)?)|(<>|[-+()=])|(\S)))"));
  QString out;
  bool inCondition = false;  // between WHEN and THEN
  int at = 0;
  while (at < e.size()) {
    const QRegularExpressionMatch m = token.match(e, at, QRegularExpression::NormalMatch,
                                                  QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch() || m.capturedLength() == 0) break;
    at = m.capturedEnd();
    if (m.capturedLength(6) > 0) return {};
    if (m.capturedLength(1) > 0) {
      const QString alias = m.captured(1).toLower(), column = m.captured(2);
      if (alias == QLatin1String("s") && (column == QLatin1String("gift") || column == QLatin1String("itype"))) {
        if (!inCondition) return {};
        out += u' ' + m.captured(0).trimmed();
        continue;
      }
      if (alias == QLatin1String("l") && column.compare(QLatin1String("itype"), Qt::CaseInsensitive) == 0 && inCondition) {
        out += QStringLiteral(" s.itype");
        continue;
      }
      const auto sum = std::find_if(schema::LineSumColumns().begin(), schema::LineSumColumns().end(),
                                    [&](const QString& c) { return c.compare(column, Qt::CaseInsensitive) == 0; });
      if (alias != QLatin1String("l") || sum == schema::LineSumColumns().end() || inCondition) return {};
      out += QStringLiteral(" s.") + *sum;
      continue;
    }
    if (m.capturedLength(3) > 0) {
      const QString word = m.captured(3).toUpper();
      if (word == QLatin1String("WHEN")) inCondition = true;
      else if (word == QLatin1String("THEN")) inCondition = false;
      else if (word != QLatin1String("CASE") && word != QLatin1String("ELSE") && word != QLatin1String("END")) return {};
      out += u' ' + word;
      continue;
    }
    if (m.capturedLength(4) > 0) {
      // a constant adds per line: only 0 keeps the sum
      if (!inCondition && m.captured(4).toDouble() != 0) return {};
      out += u' ' + m.captured(4);
      continue;
    }
    const QString op = m.captured(5);
    if ((op == QLatin1String("=") || op == QLatin1String("<>")) && !inCondition) return {};
    out += u' ' + op;
  }
  return at >= e.size() ? out.trimmed() : QString();
}

// Whether the operator is barred from some members of a purview table.
bool barredFromSome(sqlite3* db, const QString& purview, const QString& operatorId) {
  if (purview.isEmpty() || ToInt(operatorId) == 1) return false;
  Statement st = ServerStatement(db, QStringLiteral("SELECT 1 FROM %1 WHERE czy_id = ?1 AND isbj = 0 LIMIT 1").arg(purview));
  st.bind(1, V(ToInt(operatorId)));
  return st.step();
}

// A statistics request answered by the monthly sums for the whole months
// of its range, and by the lines for the days before the first and after
// the last of them.
struct SumsPlan {
  QString table = QStringLiteral("djLineSum");  // or djLineSumPair: goods rows filtered on one other dimension
  Where sums;             // over the sums s
  QStringList columns;    // member, sign, the summed measures in ten-thousandths, the line count
  QString firstMonth;     // "yyyy-mm-01" of the first whole month
  QString afterLastMonth; // "yyyy-mm-01" of the month after the last
};

bool planFromSums(sqlite3* db, const StatsProcDecl& decl, const std::vector<Measure>& measures, const ParamList& input,
                  const QString& operatorId, SumsPlan* plan) {
  if (decl.source != Source::Lines || decl.comparison || !decl.lineCondition.isEmpty()) return false;
  // suspended for a bulk load: not equal to the lines until rebuilt
  Statement state = ServerStatement(db, QStringLiteral("SELECT 1 FROM djLineSumState WHERE suspended = 1"));
  if (state.step()) return false;
  // the whole months of the range
  const DateRange range = dateRange(input);
  const QDate begin = QDate::fromString(range.begin, Qt::ISODate);
  const QDate end = QDate::fromString(range.endBound.left(10), Qt::ISODate);
  if (!begin.isValid() || !end.isValid()) return false;
  const QDate first = begin.day() == 1 ? begin : QDate(begin.year(), begin.month(), 1).addMonths(1);
  const QDate afterLast = end.addDays(1).day() == 1 ? end.addDays(1) : QDate(end.year(), end.month(), 1);
  if (first >= afterLast) return false;
  // the filters the sums can answer
  const FilterString f(input.value(QStringLiteral("filter")));
  for (const FilterChoice& c : decl.choices) {
    if (!f.contains(c.key)) continue;
    const qint64 n = ToInt(f.value(c.key));
    if (n >= 0 && n < c.conditions.size() && !c.conditions[int(n)].isEmpty()) return false;
  }
  for (const ScopeToken& t : decl.tokens)
    if (ToInt(FilterString(input.value(t.key)).value(t.token)) > 0) return false;
  const Dimension rowDim = decl.dimension == Dimension::Region ? Dimension::Partner : decl.dimension;
  const QString member = decl.dimension == Dimension::Region ? regionOf(QStringLiteral("s.member")) : QStringLiteral("s.member");
  // the dimension other than the row's that a filter, a region or a right
  // restricts: goods rows read it from the sums per goods and its member
  // (s.other); more than one, or other rows, read the lines
  const qint64 region = regionScope(input);
  std::vector<Dimension> others;
  if (region > 0 && rowDim != Dimension::Partner) others.push_back(Dimension::Partner);
  for (const Scope& sc : kScopes) {
    if (sc.dimension == rowDim) continue;
    const bool scoped = ToInt(FilterString(input.value(QLatin1String(sc.key))).value(QStringLiteral("id"))) != 0;
    const bool barred = input.contains(QLatin1String(sc.key)) && barredFromSome(db, purviewOf(sc.dimension), operatorId);
    if ((scoped || barred) && std::find(others.begin(), others.end(), sc.dimension) == others.end())
      others.push_back(sc.dimension);
  }
  if (others.size() > 1 || (others.size() == 1 && rowDim != Dimension::Goods)) return false;
  const auto exprOf = [&](Dimension d) { return d == rowDim ? QStringLiteral("s.member") : QStringLiteral("s.other"); };
  Where& w = plan->sums;
  if (others.empty()) {
    w.add(QStringLiteral("s.dim = ?"), {V(qint64(sumDimension(decl.dimension)))});
  } else {
    plan->table = QStringLiteral("djLineSumPair");
    w.add(QStringLiteral("s.dim = ?"), {V(qint64(sumDimension(others[0])))});
  }
  w.add(QStringLiteral("s.period >= ? AND s.period < ?"),
        {Value(first.toString(QStringLiteral("yyyy-MM"))), Value(afterLast.toString(QStringLiteral("yyyy-MM")))});
  w.in(QStringLiteral("s.djType"), chosenTypes(decl.types, input));
  if (f.value(QStringLiteral("isred")) == QLatin1String("1")) w.add(QStringLiteral("s.red = 0"));
  if (region > 0) regionCondition(w, regionOf(exprOf(Dimension::Partner)), region);
  for (const Scope& sc : kScopes) {
    if (sc.dimension != rowDim && (others.empty() || sc.dimension != others[0])) continue;
    const FilterString sub(input.value(QLatin1String(sc.key)));
    scopeCondition(w, sc.dimension, exprOf(sc.dimension), sub);
    if (input.contains(QLatin1String(sc.key)) && barredFromSome(db, purviewOf(sc.dimension), operatorId))
      w.add(procs::AllowedBy(purviewOf(sc.dimension), exprOf(sc.dimension), operatorId));
  }
  // the measures, each a sum of the line amounts
  plan->columns = QStringList{member, signExpr(decl.types, Source::Lines, QStringLiteral("s.djType"))};
  for (const Measure& m : measures) {
    if (m.perDocument) return false;
    if (!m.numerator.isEmpty()) continue;
    const QString e = m.signedSum ? sumExpression(m.lineExpr) : QStringLiteral("0");
    if (e.isEmpty()) return false;
    plan->columns << u'(' + e + u')';
  }
  plan->columns << QStringLiteral("s.lines");
  plan->firstMonth = first.toString(Qt::ISODate);
  plan->afterLastMonth = afterLast.toString(Qt::ISODate);
  return true;
}

}  // namespace

void RequestLineConditions(Where& w, const std::vector<TypeSign>& types, const ParamList& input, const QString& operatorId) {
  lineConditions(w, types, input, operatorId);
}

QString LineSign(const std::vector<TypeSign>& types) { return signExpr(types); }

Measure UnsignedMeasure(const QString& name, const QString& expr) {
  Measure m{name, expr};
  m.signedSum = false;
  return m;
}

Measure QuotientMeasure(const QString& name, const QString& numerator, const QString& denominator) {
  Measure m{name, QString()};
  m.numerator = numerator;
  m.denominator = denominator;
  return m;
}

QString DimensionTable(Dimension d) {
  switch (d) {
    case Dimension::Goods: return QStringLiteral("basegoods");
    case Dimension::Partner: return QStringLiteral("baseWLDW");
    case Dimension::Employee: return QStringLiteral("baseZY");
    case Dimension::Warehouse: return QStringLiteral("baseCK");
    case Dimension::Department: return QStringLiteral("baseBM");
    case Dimension::Region: return QStringLiteral("baseDQ");
  }
  return {};
}

QString InSubtree(const QString& r, const QString& c) {
  return QStringLiteral("(%1.id = %2.id OR (',' || %1.par_jl) LIKE ('%,' || %2.id || ',%'))").arg(r, c);
}

// The stock moves a stock-ledger request sums: real stock in the date
// range, the goods and warehouse scopes and the operator's rights.
void StockFlowConditions(sqlite3* db, Where& w, const ParamList& input, const QString& operatorId, const QString& kind) {
  if (kind.isEmpty()) w.add(QStringLiteral("f.kind = ''"));
  else w.add(QStringLiteral("f.kind = ?"), {Value(kind)});
  const DateRange range = dateRange(input);
  if (!range.begin.isEmpty()) w.add(QStringLiteral("f.date >= ?"), {Value(range.begin)});
  if (!range.endBound.isEmpty()) w.add(QStringLiteral("f.date < ?"), {Value(range.endBound)});
  for (const auto& [key, d, column] : {std::tuple{"GoodsStr", Dimension::Goods, "f.goodsid"},
                                       std::tuple{"ckStr", Dimension::Warehouse, "f.stockid"}}) {
    const qint64 id = ToInt(FilterString(input.value(QLatin1String(key))).value(QStringLiteral("id")));
    if (id > 0) {
      const QString t = DimensionTable(d);
      w.add(QStringLiteral("%1 IN (SELECT sr.id FROM %2 AS sr, %2 AS sc WHERE sc.id = ? AND %3)")
                .arg(QLatin1String(column), t, InSubtree(QStringLiteral("sr"), QStringLiteral("sc"))),
            {V(id)});
    }
  }
  const QString goods = procs::AllowedBy(purviewOf(Dimension::Goods), QStringLiteral("f.goodsid"), operatorId);
  if (!goods.isEmpty()) w.add(goods);
  // the server decides the warehouse rights by its own option, whatever the request says
  Statement opt = ServerStatement(db, QStringLiteral("SELECT 1 FROM sysConf WHERE id = 2064 AND sysValue = 1"));
  if (!opt.step()) {
    const QString ck = procs::AllowedBy(purviewOf(Dimension::Warehouse), QStringLiteral("f.stockid"), operatorId);
    if (!ck.isEmpty()) w.add(ck);
  }
}

QString MemberFields(Dimension d, const QString& alias) { return memberFields(d, alias); }

// The name of a document type from the server's type table.
QString PartnerSideTypes() {
  QStringList types;
  for (int t : bills::AllTypes()) {
    int sign = 0;
    if (bills::PartnerSide(t, &sign) != 0) types << QString::number(t);
  }
  return types.join(u',');
}

QString TypeCaptions(const QString& type) {
  QString s = QStringLiteral("CASE ") + type;
  for (int t : bills::AllTypes()) s += QStringLiteral(" WHEN %1 THEN %2").arg(t).arg(QuotedStr(bills::CaptionOfType(t)));
  return s + QStringLiteral(" ELSE '' END");
}

namespace {

// Which row each leaf's lines go to: the row itself, or the row among its
// ancestors (its class path read as a list of ids); -1 none. The few leaves
// a short range meets are looked up one by one, past that the whole tree is
// read once.
class LeafRows {
 public:
  LeafRows(sqlite3* db, const QString& table, const QHash<qint64, int>& rows) : db_(db), table_(table), rows_(rows) {}
  void add(qint64 leaf, int row) { known_.insert(leaf, row); }
  int of(qint64 leaf) {
    const auto it = known_.constFind(leaf);
    if (it != known_.constEnd()) return it.value();
    if (whole_) return -1;
    if (++looked_ > kOneByOne) {
      readWhole();
      return of(leaf);
    }
    Statement st = ServerStatement(db_, QStringLiteral("SELECT par_jl FROM %1 WHERE id = ?1 AND sonnum = 0").arg(table_));
    st.bind(1, V(leaf));
    const int row = st.step() ? rowOf(leaf, st.handle(), 0) : -1;
    known_.insert(leaf, row);
    return row;
  }

 private:
  static constexpr int kOneByOne = 500;
  // (the path's ids read from the column's bytes as they are stored)
  int rowOf(qint64 leaf, sqlite3_stmt* st, int pathColumn) const {
    const auto own = rows_.constFind(leaf);
    if (own != rows_.constEnd()) return own.value();
    const auto* p = sqlite3_column_text(st, pathColumn);
    const int n = sqlite3_column_bytes(st, pathColumn);
    qint64 id = 0;
    bool digits = false;
    for (int i = 0; i <= n; ++i) {
      if (i < n && p[i] >= '0' && p[i] <= '9') {
        id = id * 10 + (p[i] - '0');
        digits = true;
        continue;
      }
      if (digits) {
        const auto up = rows_.constFind(id);
        if (up != rows_.constEnd()) return up.value();
      }
      id = 0;
      digits = false;
    }
    return -1;
  }
  void readWhole() {
    whole_ = true;
    Statement map = ServerStatement(db_, QStringLiteral("SELECT id, par_jl FROM %1 WHERE sonnum = 0").arg(table_));
    while (map.step()) {
      const qint64 leaf = sqlite3_column_int64(map.handle(), 0);
      if (known_.contains(leaf)) continue;
      if (const int row = rowOf(leaf, map.handle(), 1); row >= 0) known_.insert(leaf, row);
    }
  }

  sqlite3* db_;
  QString table_;
  const QHash<qint64, int>& rows_;
  QHash<qint64, int> known_;
  bool whole_ = false;
  int looked_ = 0;
};

}  // namespace

QByteArray RunStats(sqlite3* db, const StatsProcDecl& decl, const ParamList& input, const QString& operatorId) {
  const Dimension d = decl.dimension;
  const QString table = DimensionTable(d);

  // 1. the rows of the level, the list or the quick find, each with the
  //    leaves whose lines it sums (a class row its whole subtree)
  const FilterString nav(input.value(QLatin1String(keyOf(d))));
  Where rows;
  rows.add(QStringLiteral("r.del = 0"));
  const QString all = nav.value(QStringLiteral("allfilter")).trimmed();
  const qint64 par = ToInt(nav.value(QStringLiteral("par_id")));
  const qint64 member = decl.memberById ? ToInt(nav.value(QStringLiteral("id"))) : 0;
  if (member > 0) {
    rows.add(QStringLiteral("r.id = ?"), {V(member)});
  } else if (decl.leavesOnly) {
    rows.add(QStringLiteral("r.sonnum = 0"));
  } else if (!all.isEmpty()) {
    rows.add(QStringLiteral("r.sonnum = 0"));
    rows.like({QStringLiteral("r.code"), QStringLiteral("r.fullname"), QStringLiteral("r.name"), QStringLiteral("r.pym")}, all);
  } else if (nav.value(QStringLiteral("isList")) == QLatin1String("1")) {
    rows.add(QStringLiteral("r.sonnum = 0"));
    if (par > 0)
      rows.add(QStringLiteral("EXISTS(SELECT 1 FROM %1 AS lc WHERE lc.id = ? AND %2)")
                   .arg(table, InSubtree(QStringLiteral("r"), QStringLiteral("lc"))),
               {V(par)});
  } else {
    rows.add(QStringLiteral("r.par_id = ?"), {V(par)});
  }
  const QString allowed =
      purviewOf(d).isEmpty() ? QString() : procs::AllowedBy(purviewOf(d), QStringLiteral("r.id"), operatorId);
  if (!allowed.isEmpty()) rows.add(allowed);

  DataSet out;
  std::vector<qint64> rowIds;
  QHash<qint64, int> rowOf;
  {
    const QString own = memberFields(d, QStringLiteral("r")) +
                        (decl.textRowFields.isEmpty() ? QString() : ", " + decl.textRowFields.join(", ")) +
                        (decl.rowFields.isEmpty() ? QString() : ", " + decl.rowFields.join(", "));
    Statement st = ServerStatement(db, QStringLiteral("SELECT r.sonnum, r.id, r.par_id, r.par_jl, %1 FROM %2 AS r%3 ORDER BY "
                                                      "r.ordercode, r.code, r.id")
                                           .arg(own, table, rows.sql()));
    for (size_t i = 0; i < rows.binds().size(); ++i) st.bind(int(i) + 1, rows.binds()[i]);
    std::vector<bool> number;
    for (int c = 0; c < st.columnCount(); ++c) {
      const QString name = QString::fromUtf8(sqlite3_column_name(st.handle(), c));
      const bool own = c >= st.columnCount() - int(decl.rowFields.size());
      number.push_back(!own && (c < 3 || name.endsWith(QLatin1String("_id"), Qt::CaseInsensitive)));
      if (own) out.addFieldDef(name, FieldType::Float);
      else out.addFieldDef(name, number.back() ? FieldType::Integer : FieldType::String, number.back() ? 0 : 100);
    }
    for (const Measure& m : decl.measures) out.addFieldDef(m.name, FieldType::Float);
    const bool aux = !decl.auxQty.isEmpty() && d == Dimension::Goods;
    if (aux) out.addFieldDef(QStringLiteral("fzqty"), FieldType::String, 100);
    out.createDataSet();
    const int fixed = st.columnCount();
    std::vector<Value> record(size_t(out.fieldCount()));
    std::vector<std::vector<Value>> kept;
    while (st.step()) {
      for (int c = 0; c < fixed; ++c)
        record[size_t(c)] = c >= fixed - int(decl.rowFields.size()) ? Value(st.real(c))
                            : number[size_t(c)]                      ? Value(int64_t(st.integer(c)))
                                                                     : Value(st.text(c));
      rowOf.insert(st.integer(1), int(kept.size()));
      rowIds.push_back(st.integer(1));
      kept.push_back(record);
    }
    // the lines without a member: a row of their own at the top or in the whole list
    int otherIndex = -1;
    const bool otherRow = !decl.otherRow.isEmpty() && member <= 0 && all.isEmpty() && par <= 0 &&
                          nav.value(QStringLiteral("Other")) == QLatin1String("1");
    if (otherRow) {
      std::fill(record.begin(), record.end(), Value());
      for (int c = 0; c < fixed; ++c)
        record[size_t(c)] = number[size_t(c)] || c >= fixed - int(decl.rowFields.size()) ? Value(int64_t(0)) : Value(QString());
      for (int c = 0; c < fixed; ++c)
        if (out.fieldDefs()[size_t(c)].name.endsWith(QLatin1String("qm"))) record[size_t(c)] = Value(decl.otherRow);
      // not among the rows a class path names: the paths start at "0,"
      otherIndex = int(kept.size());
      rowIds.push_back(0);
      kept.push_back(record);
    }
    LeafRows leafRow(db, table, rowOf);
    if (otherRow) leafRow.add(0, otherIndex);

    // 2. the signed lines, summed per row in ten-thousandths (exact)
    Where lines;
    std::vector<Measure> measures = decl.measures;
    ParamList request = input;
    if (decl.comparison) {
      // either period's lines; each measure names the period it sums
      const FilterString f(input.value(QStringLiteral("filter")));
      ParamList second;
      second.setValue(QStringLiteral("BeginDate"), f.value(QStringLiteral("BeginDate_")));
      second.setValue(QStringLiteral("EndDate"), f.value(QStringLiteral("EndDate_")));
      auto within = [](const DateRange& r) {
        QStringList c;
        if (!r.begin.isEmpty()) c << QStringLiteral("a.date >= ") + QuotedStr(r.begin);
        if (!r.endBound.isEmpty()) c << QStringLiteral("a.date < ") + QuotedStr(r.endBound);
        return c.isEmpty() ? QStringLiteral("(1 = 1)") : u'(' + c.join(QStringLiteral(" AND ")) + u')';
      };
      const QString period = within(dateRange(input)), other = within(dateRange(second));
      for (Measure& m : measures)
        m.lineExpr.replace(QLatin1String("{period}"), period).replace(QLatin1String("{comparison}"), other);
      request.remove(QStringLiteral("BeginDate"));
      request.remove(QStringLiteral("EndDate"));
      lines.add(u'(' + period + QStringLiteral(" OR ") + other + u')');
    }
    if (decl.source == Source::StockFlow) StockFlowConditions(db, lines, request, operatorId);
    else lineConditions(lines, decl.types, request, operatorId, decl.choices, decl.source, decl.tokens);
    if (!decl.lineCondition.isEmpty()) lines.add(decl.lineCondition);
    // whole months from their sums, the days around them from the lines
    SumsPlan plan;
    const bool fromSums = planFromSums(db, decl, measures, request, operatorId, &plan);
    if (fromSums) lines.add(QStringLiteral("(a.date < ? OR a.date >= ?)"), {Value(plan.firstMonth), Value(plan.afterLastMonth)});
    QStringList cols{decl.source == Source::StockFlow
                         ? (d == Dimension::Warehouse ? QStringLiteral("f.stockid") : QStringLiteral("f.goodsid"))
                         : lineExpr(d, decl.source),
                     signExpr(decl.types, decl.source)};
    std::vector<int> summed;  // measure index of each summed column
    for (size_t i = 0; i < measures.size(); ++i) {
      const Measure& m = measures[i];
      if (!m.numerator.isEmpty()) continue;
      cols << (m.signedSum ? QStringLiteral("(") + m.lineExpr + u')' : QStringLiteral("0"));
      summed.push_back(int(i));
    }
    const bool perDocument = std::any_of(measures.begin(), measures.end(), [](const Measure& m) { return m.perDocument; });
    const int documentColumn = int(cols.size());
    if (perDocument) cols << QStringLiteral("l.id");
    QSet<QPair<int, qint64>> documentsSeen;  // (row, document) already summed once
    std::vector<std::vector<qint64>> sums(kept.size(), std::vector<qint64>(measures.size(), 0));
    std::vector<int> counts(kept.size(), 0);
    if (!kept.empty() && fromSums) {
      Statement st(db, QStringLiteral("SELECT %1 FROM %2 AS s%3").arg(plan.columns.join(QStringLiteral(", ")), plan.table, plan.sums.sql()));
      for (size_t i = 0; i < plan.sums.binds().size(); ++i) st.bind(int(i) + 1, plan.sums.binds()[i]);
      sqlite3_stmt* h = st.handle();
      const int lineCount = int(plan.columns.size()) - 1;
      while (st.step()) {
        const qint64 sign = sqlite3_column_int64(h, 1);
        const qint64 n = sqlite3_column_int64(h, lineCount);
        if (sign == 0 || n == 0) continue;
        const int at = leafRow.of(sqlite3_column_int64(h, 0));
        if (at < 0) continue;
        std::vector<qint64>& row = sums[size_t(at)];
        for (size_t k = 0; k < summed.size(); ++k) row[size_t(summed[k])] += sign * sqlite3_column_int64(h, int(k) + 2);
        counts[size_t(at)] += int(n);
      }
    }
    if (!kept.empty()) {
      const QString from =
          decl.source == Source::ArapFlow
              ? (decl.flows.isEmpty() ? QStringLiteral("djArapFlow") : u'(' + decl.flows + u')') +
                    QStringLiteral(" AS l LEFT JOIN djindex AS a ON a.id = l.billid")
          : decl.source == Source::StockFlow
              ? (decl.stockSource.isEmpty() ? QStringLiteral("baseGoodsFlow") : u'(' + decl.stockSource + u')') +
                    QStringLiteral(" AS f LEFT JOIN basegoods AS g ON g.id = f.goodsid")
              : QStringLiteral("djList AS l %1 djindex AS a ON a.id = l.id")
                    .arg(!fromSums && readLinesFirst(db, input) ? QStringLiteral("CROSS JOIN") : QStringLiteral("JOIN"));
      Statement st2(db, QStringLiteral("SELECT %1 FROM %2%3").arg(cols.join(QStringLiteral(", ")), from, lines.sql()));
      for (size_t i = 0; i < lines.binds().size(); ++i) st2.bind(int(i) + 1, lines.binds()[i]);
      sqlite3_stmt* h = st2.handle();
      while (st2.step()) {
        const qint64 sign = sqlite3_column_int64(h, 1);
        if (sign == 0) continue;
        const int at = leafRow.of(sqlite3_column_int64(h, 0));
        if (at < 0) continue;
        std::vector<qint64>& row = sums[size_t(at)];
        const bool firstOfDocument = perDocument && !documentsSeen.contains({at, sqlite3_column_int64(h, documentColumn)});
        if (firstOfDocument) documentsSeen.insert({at, sqlite3_column_int64(h, documentColumn)});
        for (size_t k = 0; k < summed.size(); ++k)
          if (!measures[size_t(summed[k])].perDocument || firstOfDocument)
            row[size_t(summed[k])] += sign * std::llround(sqlite3_column_double(h, int(k) + 2) * 10000.0);
        ++counts[size_t(at)];
      }
    }

    // 3. the rows with lines, their quotients and the quantity filter
    auto indexOf = [&](const QString& name) {
      for (size_t i = 0; i < measures.size(); ++i)
        if (measures[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
      return -1;
    };
    std::vector<int> filterIndexes;
    for (const QString& m : decl.filterMeasures.isEmpty() ? QStringList{decl.filterMeasure} : decl.filterMeasures)
      if (indexOf(m) >= 0) filterIndexes.push_back(indexOf(m));
    const int qty = int(ToInt(FilterString(input.value(QStringLiteral("filter"))).value(QStringLiteral("qty"))));
    std::vector<std::vector<Value>> ranked;
    // the units of every goods, largest first, read once (Goodsid -> units)
    QHash<qint64, std::vector<std::pair<double, QString>>> units;
    const int auxAt = aux ? indexOf(decl.auxQty) : -1;
    if (auxAt >= 0) {
      Statement u = ServerStatement(
          db, QStringLiteral("SELECT Goodsid, rate, unit FROM baseGoodsUnit WHERE rate > 0 ORDER BY Goodsid, rate DESC, id"));
      while (u.step()) units[u.integer(0)].emplace_back(u.real(1), u.text(2));
    }
    for (size_t r = 0; r < kept.size(); ++r) {
      if (counts[r] == 0 && (!decl.rowsWithoutLines || (otherRow && rowIds[r] == 0))) continue;
      bool zero = true, positive = !filterIndexes.empty();
      for (int i : filterIndexes) {
        zero = zero && sums[r][size_t(i)] == 0;
        positive = positive && sums[r][size_t(i)] > 0;
      }
      if ((qty == 1 && (decl.positiveFilter ? !positive : zero)) || (qty == 2 && !zero)) continue;
      std::vector<Value>& rec = kept[r];
      for (size_t i = 0; i < measures.size(); ++i) {
        const Measure& m = measures[i];
        double v = double(sums[r][i]) / 10000.0;
        if (!m.numerator.isEmpty()) {
          const int n = indexOf(m.numerator), dn = indexOf(m.denominator);
          const qint64 den = dn >= 0 ? sums[r][size_t(dn)] : 0;
          const double p = std::pow(10.0, m.decimals);
          v = den != 0 && n >= 0 ? std::round(double(sums[r][size_t(n)]) * m.scale / double(den) * p) / p : 0;
        }
        rec[size_t(fixed) + i] = Value(v);
      }
      if (aux) {
        const bool leaf = rec[0].toInt() == 0 && auxAt >= 0 && sums[r][size_t(auxAt)] != 0;
        rec[size_t(fixed) + measures.size()] =
            Value(leaf ? schema::QuantityInUnits(double(sums[r][size_t(auxAt)]) / 10000.0, units.value(rowIds[r])) : QString());
      }
      ranked.push_back(rec);
    }
    if (!decl.rankBy.isEmpty() && indexOf(decl.rankBy) >= 0) {
      const size_t at = size_t(fixed + indexOf(decl.rankBy));
      std::stable_sort(ranked.begin(), ranked.end(), [at](const std::vector<Value>& a, const std::vector<Value>& b) {
        return a[at].toDouble() > b[at].toDouble();
      });
    }
    for (const std::vector<Value>& rec : ranked) out.appendRecord(rec);
  }
  return out.toPacket();
}

namespace {

// The document of a ledger row: red mark, id, type, day, number, summary.
QStringList documentColumns() {
  return {QStringLiteral("CASE WHEN a.isred > 0 OR a.isredword > 0 THEN 1 ELSE 0 END AS isred"), QStringLiteral("a.id AS id"),
          QStringLiteral("a.djType AS djType"), QStringLiteral("substr(a.date, 1, 10) AS date"), QStringLiteral("a.code AS code"),
          QStringLiteral("a.summery AS summery")};
}

// The per-document ledger: the document's columns and its figures as
// window sums over its lines, of which the first row of each document is kept.
QByteArray runDocumentLedger(sqlite3* db, const LedgerProcDecl& decl, const Where& w, const QString& sign,
                             const QString& stock) {
  const QString document = QStringLiteral("PARTITION BY a.id ORDER BY l.rowno, l.orderid");
  QStringList inner = documentColumns();
  inner << QStringList{
      QStringLiteral("ifnull(nullif(a.dj_Caption, ''), %1) AS dj_Caption").arg(TypeCaptions(QStringLiteral("a.djType"))),
      QStringLiteral("a.wldw_id AS dw_id, ifnull(w.code, '') AS dw_dwbh, ifnull(w.fullname, '') AS dw_dwqm"),
      QStringLiteral("a.jsr_id AS zy_id, ifnull(z.code, '') AS zy_zybh, ifnull(z.fullname, '') AS zy_zyqm"),
      QStringLiteral("a.dep_id AS bm_id, ifnull(b.code, '') AS bm_bmbh, ifnull(b.fullname, '') AS bm_bmqm"),
      QStringLiteral("%1 AS ck_id, ifnull(k.code, '') AS ck_ckbh, ifnull(k.fullname, '') AS ck_ckqm").arg(stock),
  };
  QStringList outer{QStringLiteral("isred, id, djType, date, code, summery, dj_Caption, dw_id, dw_dwbh, dw_dwqm, zy_id, "
                                   "zy_zybh, zy_zyqm, bm_id, bm_bmbh, bm_bmqm, ck_id, ck_ckbh, ck_ckqm")};
  for (const QString& f : decl.fields) {
    inner << f;
    outer << f.section(QStringLiteral(" AS "), -1).trimmed();
  }
  for (const Measure& m : decl.measures) {
    if (!m.ofMeasures.isEmpty()) {
      outer << rounded(m.ofMeasures, m.decimals) + QStringLiteral(" AS ") + m.name;
      continue;
    }
    const QString value = m.signedSum ? sign + QStringLiteral(" * (") + m.lineExpr + u')' : m.lineExpr;
    inner << (m.perDocument ? QStringLiteral("first_value(%1) OVER (%2)").arg(value, document)
                            : QStringLiteral("sum(%1) OVER (PARTITION BY a.id)").arg(value)) +
                 QStringLiteral(" AS ") + m.name;
    outer << rounded(m.name, m.decimals) + QStringLiteral(" AS ") + m.name;
  }
  inner << QStringLiteral("row_number() OVER (%1) AS documentLine").arg(document);
  const QString sql =
      QStringLiteral("WITH d AS (SELECT %1 FROM djList AS l JOIN djindex AS a ON a.id = l.id LEFT JOIN baseCK AS k ON k.id = "
                     "%2 LEFT JOIN baseWLDW AS w ON w.id = a.wldw_id LEFT JOIN baseZY AS z ON z.id = a.jsr_id LEFT JOIN "
                     "baseBM AS b ON b.id = a.dep_id %3%4) SELECT %5 FROM d WHERE documentLine = 1 ORDER BY date, id")
          .arg(inner.join(QStringLiteral(", ")), stock, decl.joins, w.sql(), outer.join(QStringLiteral(", ")));
  return QueryPacket(db, sql, w.binds());
}

}  // namespace

LedgerProcDecl FiguresLedger(const char* proc, std::vector<TypeSign> types, bool perDocument) {
  LedgerProcDecl l;
  l.proc = QLatin1String(proc);
  l.types = std::move(types);
  l.inQty.clear();
  l.outQty.clear();
  l.perDocument = perDocument;
  return l;
}

QByteArray RunLedger(sqlite3* db, const LedgerProcDecl& decl, const ParamList& input, const QString& operatorId) {
  Where w;
  lineConditions(w, decl.types, input, operatorId, decl.choices, Source::Lines, decl.tokens);
  if (!decl.documentKey.isEmpty())
    w.add(QStringLiteral("a.id = ?"), {V(ToInt(FilterString(input.value(QStringLiteral("filter"))).value(decl.documentKey)))});
  if (!decl.lineCondition.isEmpty()) w.add(decl.lineCondition);
  const QString sign = signExpr(decl.types);
  const QString stock = decl.warehouseExpr.isEmpty() ? lineExpr(Dimension::Warehouse) : decl.warehouseExpr;
  if (decl.perDocument) return runDocumentLedger(db, decl, w, sign, stock);
  QStringList outs = documentColumns();
  outs << QStringList{
      memberFields(Dimension::Goods, QStringLiteral("g")),
      QStringLiteral("%1 AS ck_id, ifnull(k.code, '') AS ck_ckbh, ifnull(k.fullname, '') AS ck_ckqm").arg(stock),
      QStringLiteral("a.wldw_id AS dw_id, ifnull(w.code, '') AS dw_dwbh, ifnull(w.fullname, '') AS dw_dwqm"),
  };
  // returned: a type that counts negative, and the side of an exchange that
  // goes against its type's way (stored negated)
  const QString back = QStringLiteral("(%1 < 0 OR (a.djType IN (3, 7) AND l.itype = 0))").arg(sign);
  if (!decl.inQty.isEmpty())
    outs << QStringLiteral("CASE WHEN NOT %1 THEN round(%2 * l.qty, 4) ELSE 0 END AS %3").arg(back, sign, decl.inQty);
  if (!decl.outQty.isEmpty())
    outs << QStringLiteral("CASE WHEN %1 THEN round(%2 * l.qty, 4) ELSE 0 END AS %3").arg(back, sign, decl.outQty);
  for (const Measure& m : decl.measures)
    outs << rounded(m.signedSum ? sign + QStringLiteral(" * (") + m.lineExpr + u')' : m.lineExpr, m.decimals) +
                QStringLiteral(" AS ") + m.name;
  outs << decl.fields;
  const QString sql =
      QStringLiteral("SELECT %1 FROM djList AS l JOIN djindex AS a ON a.id = l.id LEFT JOIN basegoods AS g ON g.id = "
                     "l.goodsid LEFT JOIN baseCK AS k ON k.id = %2 LEFT JOIN baseWLDW AS w ON w.id = a.wldw_id LEFT JOIN "
                     "sysdjb AS t ON t.id = a.djType LEFT JOIN baseZY AS z ON z.id = a.jsr_id LEFT JOIN baseBM AS b ON b.id "
                     "= a.dep_id %3%4 ORDER BY substr(a.date, 1, 10), a.id, l.rowno, l.orderid")
          .arg(outs.join(QStringLiteral(", ")), stock, decl.joins, w.sql());
  return QueryPacket(db, sql, w.binds());
}

QByteArray RunArapLedger(sqlite3* db, const ParamList& input, const QString& operatorId) {
  Where w;
  lineConditions(w, {}, input, operatorId, {}, Source::ArapFlow);
  const bool byDate = FilterString(input.value(QStringLiteral("filter"))).value(QStringLiteral("orderby")) == QLatin1String("1");
  const QString sql =
      QStringLiteral(
          "SELECT CASE WHEN ifnull(a.isred, 0) > 0 OR ifnull(a.isredword, 0) > 0 THEN 1 ELSE 0 END AS isred, l.djType AS "
          "djType, l.billid AS id, ifnull(a.code, '') AS code, substr(min(l.date), 1, 10) AS date, CASE WHEN l.billid = 0 "
          "THEN '期初余额' WHEN ifnull(a.dj_Caption, '') <> '' THEN a.dj_Caption ELSE ifnull((SELECT CASE WHEN t.fullname "
          "<> '' THEN t.fullname ELSE t.name END FROM sysdjb AS t WHERE t.id = l.djType), '') END AS dj_Caption, "
          "ifnull((SELECT o.fullname FROM baseZY AS o WHERE o.id = a.rec_id), CASE a.rec_id WHEN 1 THEN '系统管理员' ELSE "
          "'' END) AS rec_name, ifnull(w2.fullname, '') AS yfwldw_Name, ifnull(a.summery, '') AS summery, "
          "ifnull(a.comment, '') AS comment, round(sum(l.ystotal), 4) AS ysTotal, round(sum(l.yftotal), 4) AS yfTotal, "
          "round(sum(l.yushoutotal), 4) AS yushouTotal, round(sum(l.yufutotal), 4) AS yufuTotal FROM djArapFlow AS l "
          "LEFT JOIN djindex AS a ON a.id = l.billid LEFT JOIN baseWLDW AS w2 ON w2.id = a.yfwldw_id%1 GROUP BY l.billid "
          "ORDER BY l.billid <> 0, %2, l.billid")
          .arg(w.sql(), byDate ? QStringLiteral("substr(min(l.date), 1, 10)")
                               : QStringLiteral("ifnull(a.postDateTime, ''), substr(min(l.date), 1, 10)"));
  return QueryPacket(db, sql, w.binds());
}

QByteArray RunStockLedger(sqlite3* db, const StockLedgerProcDecl& decl, const ParamList& input, const QString& operatorId) {
  Where w;
  StockFlowConditions(db, w, input, operatorId, decl.kind);
  w.add(QStringLiteral("f.billid > 0 AND a.dj_state = 2"));
  const qint64 partner = decl.partnerScope ? ToInt(FilterString(input.value(QStringLiteral("wldwStr"))).value(QStringLiteral("id"))) : 0;
  if (partner > 0)
    w.add(QStringLiteral("f.wldw_id IN (SELECT sr.id FROM baseWLDW AS sr, baseWLDW AS sc WHERE sc.id = ? AND %1)")
              .arg(InSubtree(QStringLiteral("sr"), QStringLiteral("sc"))),
          {V(partner)});
  if (input.contains(QStringLiteral("djStr"))) {
    std::vector<qint64> types = IdList(input.value(QStringLiteral("djStr")));
    types.erase(std::remove(types.begin(), types.end(), 0), types.end());
    w.in(QStringLiteral("f.djType"), types);
  }
  if (FilterString(input.value(QStringLiteral("filter"))).value(QStringLiteral("isred")) == QLatin1String("1"))
    w.add(QStringLiteral("a.isred = 0 AND a.isredword = 0"));
  const QString q = decl.qtyColumn;
  const QString sql =
      QStringLiteral(
          "SELECT CASE WHEN a.isred > 0 OR a.isredword > 0 THEN 1 ELSE 0 END AS isred, a.id AS id, f.djType AS djType, "
          "substr(f.date, 1, 10) AS date, a.code AS code, ifnull(nullif(a.dj_Caption, ''), %4) AS dj_Caption, "
          "ifnull((SELECT z.fullname FROM baseZY AS z WHERE z.id = "
          "a.rec_id), '') AS rec_name, a.summery AS summery, ifnull(l.comment, '') AS comment, %1, f.stockid AS ck_id, "
          "ifnull(k.code, '') AS ck_ckbh, ifnull(k.fullname, '') AS ck_ckqm, a.wldw_id AS dw_id, ifnull(w.code, '') AS "
          "dw_dwbh, ifnull(w.fullname, '') AS dw_dwqm, ifnull(l.ph, '') AS ph, ifnull(l.outdate, '') AS outdate, "
          "ifnull(l.yxqdate, '') AS yxqdate, CASE WHEN %2 > 0 THEN round(%2, 4) ELSE 0 END AS rkqty, CASE WHEN %2 < 0 "
          "THEN round(-%2, 4) ELSE 0 END AS ckqty, 0 AS qty, CASE WHEN abs(f.qty) > 1e-9 THEN round(abs(f.total / "
          "f.qty), 4) ELSE 0 END AS costprice, 0 AS price, round(f.total, 4) AS costtotal "
          "FROM baseGoodsFlow AS f JOIN djindex AS a ON a.id = f.billid LEFT JOIN djList AS l ON l.orderid = f.orderid "
          "LEFT JOIN basegoods AS g ON g.id = f.goodsid LEFT JOIN baseCK AS k ON k.id = f.stockid LEFT JOIN baseWLDW AS w "
          "ON w.id = a.wldw_id%3 ORDER BY substr(f.date, 1, 10), f.billid, f.id")
          .arg(memberFields(Dimension::Goods, QStringLiteral("g")), q, w.sql(), TypeCaptions(QStringLiteral("f.djType")));
  return QueryPacket(db, sql, w.binds());
}

QByteArray RunMonthItems(sqlite3* db, const MonthItemsProcDecl& decl, const ParamList& input, const QString& operatorId) {
  Where w;
  lineConditions(w, decl.types, input, operatorId);
  const QString sign = signExpr(decl.types);
  QStringList items, values, lineValues;
  for (size_t i = 0; i < decl.items.size(); ++i) {
    items << QStringLiteral("SELECT %1 AS n, %2 AS name").arg(i).arg(QuotedStr(decl.items[i].caption));
    values << QStringLiteral("WHEN %1 THEN x.v%1").arg(i);
    lineValues << QStringLiteral("%1 * (%2) AS v%3").arg(sign, decl.items[i].lineExpr).arg(i);
  }
  const QString value = QStringLiteral("(CASE i.n %1 ELSE 0 END)").arg(values.join(u' '));
  QStringList outs{QStringLiteral("i.name AS xmName"), QStringLiteral("round(ifnull(sum(%1), 0), 4) AS Total00").arg(value)};
  for (int m = 1; m <= 12; ++m)
    outs << QStringLiteral("round(ifnull(sum(CASE WHEN x.month = %1 THEN %2 ELSE 0 END), 0), 4) AS Total%3")
                .arg(m)
                .arg(value)
                .arg(m, 2, 10, QLatin1Char('0'));
  const QString sql =
      QStringLiteral("SELECT %1 FROM (%2) AS i LEFT JOIN (SELECT CAST(substr(a.date, 6, 2) AS INTEGER) AS month, %3 FROM "
                     "djList AS l JOIN djindex AS a ON a.id = l.id%4) AS x ON 1 = 1 GROUP BY i.n ORDER BY i.n")
          .arg(outs.join(QStringLiteral(", ")), items.join(QStringLiteral(" UNION ALL ")), lineValues.join(QStringLiteral(", ")),
               w.sql());
  return QueryPacket(db, sql, w.binds());
}

QByteArray RunRecentPrices(sqlite3* db, const RecentPriceProcDecl& decl, const ParamList& input, const QString& operatorId) {
  // the page's djStr "(0)" names no type: the declaration's types count
  ParamList request = input;
  request.remove(QStringLiteral("djStr"));
  Where w;
  lineConditions(w, decl.types, request, operatorId);
  w.add(QStringLiteral("a.isred = 0 AND a.isredword = 0 AND l.qty > 0"));
  if (!decl.lineCondition.isEmpty()) w.add(decl.lineCondition);
  QStringList prices;
  for (int n = 1; n <= decl.count; ++n)
    prices << QStringLiteral("max(CASE WHEN p.n = %1 THEN p.price END) AS buyPrice%1").arg(n);
  // the goods of the request's scope, for the goods without lines
  Where goods;
  goods.add(QStringLiteral("r.sonnum = 0 AND r.del = 0"));
  const qint64 scope = ToInt(FilterString(input.value(QStringLiteral("GoodsStr"))).value(QStringLiteral("id")));
  if (scope > 0)
    goods.add(QStringLiteral("EXISTS(SELECT 1 FROM basegoods AS sc WHERE sc.id = ? AND %1)")
                  .arg(InSubtree(QStringLiteral("r"), QStringLiteral("sc"))),
              {V(scope)});
  const QString allowed = procs::AllowedBy(purviewOf(Dimension::Goods), QStringLiteral("r.id"), operatorId);
  if (!allowed.isEmpty()) goods.add(allowed);
  const bool all = ToInt(FilterString(input.value(QStringLiteral("filter"))).value(QStringLiteral("qty"))) == 0;
  QString sql =
      QStringLiteral(
          "WITH p AS (SELECT l.goodsid AS goodsid, a.wldw_id AS wldw_id, round(l.discounttotal / l.qty, 4) AS price, "
          "l.discounttotal AS amount, l.qty AS qty, row_number() OVER (PARTITION BY l.goodsid, a.wldw_id ORDER BY "
          "a.date DESC, a.id DESC, l.rowno DESC, l.orderid DESC) AS n FROM djList AS l JOIN djindex AS a ON a.id = l.id%1), "
          "s AS (SELECT goodsid, wldw_id, %2, min(price) AS MinPrice, round(sum(amount) / sum(qty), 4) AS avgPrice FROM p "
          "GROUP BY goodsid, wldw_id) SELECT %3, ifnull(w.id, 0) AS dw_id, ifnull(w.code, '') AS dw_dwbh, "
          "ifnull(w.fullname, '') AS dw_dwqm, ifnull(w.name, '') AS dw_dwjm, s.*")
          .arg(w.sql(), prices.join(QStringLiteral(", ")), memberFields(Dimension::Goods, QStringLiteral("r")));
  // the goods without lines keep their place by code, after those with lines of the same code
  sql += QStringLiteral(" FROM basegoods AS r %1 s ON s.goodsid = r.id LEFT JOIN baseWLDW AS w ON w.id = s.wldw_id")
             .arg(all ? QStringLiteral("LEFT JOIN") : QStringLiteral("JOIN"));
  sql += goods.sql() + QStringLiteral(" ORDER BY r.code, r.id, w.code, w.id");
  std::vector<Value> binds = w.binds();
  for (const Value& v : goods.binds()) binds.push_back(v);
  return QueryPacket(db, sql, binds);
}

}  // namespace tovrin::server::report
