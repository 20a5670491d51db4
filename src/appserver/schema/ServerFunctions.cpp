// The server functions the client calls after "dbo.", and the helpers the
// SQL translator maps the dialect's built-ins to. Semantics over the schema:
//
// Stock and cost (real stock lives in baseGoodsStock, one row per goods,
// warehouse and batch; goods id, warehouse id or batch id 0 means "all"):
// - fnGetStockQty(goods, warehouse, batch): the summed Qty.
// - fnGetXNKCQty(goods, warehouse): virtual stock = real stock + the open
//   remainder (BaseQty - toBaseQty, not below 0) of posted, unreversed and
//   unfinished purchase orders (type 8) - that of sales orders (type 4); an
//   order line's warehouse is its IntoStock_id, else the header's.
// - fnGetCostPrice(goods, warehouse, batch, unit): moving average per base
//   unit (sum Total / sum Qty) times the unit's rate; without stock the base
//   unit's CostPrice, else the goods' CostPrice.
// - fnGetCostTotal(goods, warehouse, batch, baseQty, unit): baseQty times the
//   average cost per base unit, rounded to 4 decimals; taking the whole stock
//   gives exactly its Total.
// - fnGetCostTotalOther(kind, goods, partner, baseQty): the same over the
//   goods held for or at partners (baseOtherStock, itype = kind: "受托",
//   "借进", "借出", "委外", ...); partner 0 = all partners.
// - fnGetInitStockGoods(kind, date, goods, x): balance before date from the
//   stock ledger baseGoodsFlow: qty/total/fdwQty (real stock, flow kind '',
//   x = warehouse), swckqty (kind 'swck', x = warehouse), stqty/sttotal
//   (consigned in, 'st', x = partner), wtqty/wttotal/wtCosttotal (consigned
//   out, 'wt', x = partner), wwqty/wwtotal (outsourced, 'ww', x = partner).
//   The consignment kinds add the moves of the posted consignment documents.
// Prices and units (baseGoodsUnit: fzdwid 0 the base unit, 1 and 2 the
// first and second auxiliary units; rate = base units in one unit):
// - fnGetGoodsPrice(kind, djType, goods, partner, unit, date): kind 1 gives
//   the partner's tracked discount (baseGoodsPrice.discount, else 1); kind 0
//   the price: the partner's contract price valid on date (basehetong),
//   for sales documents else a price promotion of the partner or its
//   nearest class running on date (baseCuXiao, isjgcx 1, cxPrice per base
//   unit), else the partner's tracked price (baseGoodsPrice), else the unit's
//   latestBuyPrice for purchase documents (5, 6, 7, 8, 59, 64), its price1
//   (else price) for sales documents (1, 2, 3, 4, 43, 60, 65) and its CostPrice
//   for the others. Unit 0 means the base unit.
// - fnGetBaseGoodsFZQty(goods, unit, qty, mode): with base = qty x rate:
//   mode -1 the base quantity (a number); mode 0 the base quantity in the
//   goods' units, largest first ("2箱3个"); modes 1 and 2 the quantity in the
//   first/second auxiliary unit ("2.25箱", empty without that unit).
// - fnFloatToPrice(x), fnFloatToTotal(x), fnFloatToQty(x): x rounded to the
//   price (6), money (4) or quantity (4) decimals until the system settings
//   set them (sysFnConf).
// Accounts and balances:
// - fnGetInterfaceKMID(name): the account bound to an interface name
//   (baseKMInterface), 0 when none.
// - fnGetKMTotal00(account, date, partner, employee, department, operator):
//   balance before date of the account and its sub-accounts in the
//   account's own direction (report/AccountMoves.h, the interface accounts
//   from their ledgers): their openings (only when no partner/employee/
//   department filter is given) and the posted movements before the date;
//   filters > 0 narrow the movements; an operator > 0 skips accounts barred
//   for him (baseYHZHPurview isbj = 0).
// - fnGetWldwTotal00(kind, date, partner) / fnGetzyTotal00(kind, date,
//   employee): the partner's / employee's ystotal, yftotal, yushoutotal or
//   yufutotal before date (ledger djArapFlow).
// - fnGetSysData(name, asNumber): the sysData value of that name.
// - fnGetFirstDayOfMonth(date) / fnGetLastDayOfMonth(date): "yyyy-mm-dd".
// Dates in arithmetic are day numbers counted from 1900-01-01 (ts_dtnum).
// ts_pwhash(password) gives the Argon2id hash string the operator table keeps
// (the translator wraps every password the client writes in it).
#include <sodium.h>
#include <sqlite3.h>

#include <QDateTime>
#include <algorithm>
#include <QHash>
#include <QString>
#include <cmath>
#include <memory>
#include <vector>

#include "appserver/ExactSum.h"
#include "appserver/SqlUtil.h"
#include "appserver/report/AccountMoves.h"
#include "appserver/report/ConsignmentReports.h"
#include "appserver/report/ReportEngine.h"
#include "appserver/schema/Schema.h"

namespace tovrin::server::schema {

namespace {

// ---------------------------------------------------------------- values

QString argText(sqlite3_value* v) {
  const unsigned char* t = sqlite3_value_text(v);
  return t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
}
double argNum(sqlite3_value* v) { return sqlite3_value_double(v); }
qint64 argInt(sqlite3_value* v) { return sqlite3_value_int64(v); }
bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

void resultText(sqlite3_context* c, const QString& s) {
  const QByteArray b = s.toUtf8();
  sqlite3_result_text(c, b.constData(), b.size(), SQLITE_TRANSIENT);
}
void resultError(sqlite3_context* c, const QString& s) {
  const QByteArray b = s.toUtf8();
  sqlite3_result_error(c, b.constData(), b.size());
}

// Number text without trailing zeros, up to 4 decimals.
QString numText(double v) {
  // whole numbers (most counts of units) without formatting a fraction
  if (v == std::floor(v) && std::abs(v) < 1e15) return QString::number(qint64(v) == 0 ? 0 : qint64(v));
  QString s = QString::number(v, 'f', 4);
  if (s.contains(u'.')) {
    while (s.endsWith(u'0')) s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
  }
  if (s == QLatin1String("-0")) s = QStringLiteral("0");
  return s;
}

// ---------------------------------------------------------------- queries

// The connection a function runs on. Statements are prepared per call and
// finalized at once, so that closing the connection is never held up.
class Queries {
 public:
  explicit Queries(sqlite3* db) : db_(db) {}
  sqlite3* db() const { return db_; }

 private:
  sqlite3* db_;
};

struct Stmt {
  sqlite3_stmt* st = nullptr;
  ~Stmt() { sqlite3_finalize(st); }
};

struct Bind {
  enum { Int, Real, Text } kind;
  qint64 i = 0;
  double r = 0;
  QByteArray t;
};
Bind I(qint64 v) { return {Bind::Int, v, 0, {}}; }
Bind T(const QString& v) { return {Bind::Text, 0, 0, v.toUtf8()}; }

// Runs a one-row query; the first row's columns go to out (NULL -> 0).
// Returns false when the query failed (error text in *err) or gave no row.
bool row(Queries& q, const char* sql, const std::vector<Bind>& binds, std::vector<double>* out,
         QString* err = nullptr, std::vector<QString>* texts = nullptr) {
  Stmt holder;
  if (sqlite3_prepare_v2(q.db(), sql, -1, &holder.st, nullptr) != SQLITE_OK) {
    if (err) *err = QString::fromUtf8(sqlite3_errmsg(q.db()));
    return false;
  }
  sqlite3_stmt* st = holder.st;
  for (size_t i = 0; i < binds.size(); ++i) {
    const Bind& b = binds[i];
    const int n = int(i) + 1;
    if (b.kind == Bind::Int) sqlite3_bind_int64(st, n, b.i);
    if (b.kind == Bind::Real) sqlite3_bind_double(st, n, b.r);
    if (b.kind == Bind::Text) sqlite3_bind_text(st, n, b.t.constData(), b.t.size(), SQLITE_TRANSIENT);
  }
  const int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    const int cols = sqlite3_column_count(st);
    if (out) {
      out->clear();
      for (int c = 0; c < cols; ++c) out->push_back(sqlite3_column_double(st, c));
    }
    if (texts) {
      texts->clear();
      for (int c = 0; c < cols; ++c) {
        const unsigned char* t = sqlite3_column_text(st, c);
        texts->push_back(t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString());
      }
    }
    return true;
  }
  if (rc != SQLITE_DONE && err) *err = QString::fromUtf8(sqlite3_errmsg(q.db()));
  return false;
}

double value(Queries& q, const char* sql, const std::vector<Bind>& binds, double fallback = 0) {
  std::vector<double> r;
  if (!row(q, sql, binds, &r) || r.empty()) return fallback;
  return r[0];
}

Queries& queries(sqlite3_context* c) { return *static_cast<Queries*>(sqlite3_user_data(c)); }

// ---------------------------------------------------------------- dates

const QDate kDay0(1900, 1, 1);

// A date argument as a day number from 1900-01-01 (fraction = time of day);
// an empty text is day 0 as on the original server; false when no date.
bool dayNumber(sqlite3_value* v, double* out) {
  const int t = sqlite3_value_type(v);
  if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
    *out = argNum(v);
    return true;
  }
  if (t == SQLITE_NULL) return false;
  const QString s = argText(v).trimmed();
  if (s.isEmpty()) {
    *out = 0;
    return true;
  }
  static const char* formats[] = {"yyyy-MM-dd hh:mm:ss.zzz", "yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm",
                                  "yyyy-MM-ddThh:mm:ss",     "yyyy-MM-dd",          "yyyy/MM/dd",
                                  "yyyy/MM/dd hh:mm:ss",     "yyyyMMdd",            "yyyy.MM.dd",
                                  "yyyy-M-d",                "yyyy-M-d h:m:s"};
  for (const char* f : formats) {
    const QDateTime dt = QDateTime::fromString(s, QLatin1String(f));
    if (dt.isValid()) {
      *out = kDay0.daysTo(dt.date()) + dt.time().msecsSinceStartOfDay() / 86400000.0;
      return true;
    }
  }
  return false;
}

QDateTime fromDayNumber(double d) {
  const double whole = std::floor(d);
  const qint64 ms = qint64(std::llround((d - whole) * 86400000.0));
  return QDateTime(kDay0.addDays(qint64(whole)), QTime(0, 0)).addMSecs(ms);
}

QString dateText(double d, int style) {
  const QDateTime dt = fromDayNumber(d);
  switch (style) {
    case 23: return dt.toString(QStringLiteral("yyyy-MM-dd"));
    case 102: return dt.toString(QStringLiteral("yyyy.MM.dd"));
    case 111: return dt.toString(QStringLiteral("yyyy/MM/dd"));
    case 112: return dt.toString(QStringLiteral("yyyyMMdd"));
    case 108: return dt.toString(QStringLiteral("hh:mm:ss"));
    case 21:
    case 121: return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    default: return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  }
}

QString dateArgText(sqlite3_value* v) {
  double d;
  if (!dayNumber(v, &d)) return QString();
  return dateText(d, 23);
}

void fnDtnum(sqlite3_context* c, int, sqlite3_value** a) {
  double d;
  if (dayNumber(a[0], &d))
    sqlite3_result_double(c, d);
  else
    sqlite3_result_null(c);
}

void fnDttext(sqlite3_context* c, int, sqlite3_value** a) {
  double d;
  if (!dayNumber(a[0], &d)) return sqlite3_result_null(c);
  resultText(c, dateText(d, int(argInt(a[1]))));
}

void fnDatediff(sqlite3_context* c, int, sqlite3_value** a) {
  const QString part = argText(a[0]);
  double x, y;
  if (!dayNumber(a[1], &x) || !dayNumber(a[2], &y)) return sqlite3_result_null(c);
  const QDateTime p = fromDayNumber(x), q = fromDayNumber(y);
  qint64 r = 0;
  if (part == "year") r = q.date().year() - p.date().year();
  else if (part == "quarter") r = (q.date().year() * 4 + (q.date().month() - 1) / 3) - (p.date().year() * 4 + (p.date().month() - 1) / 3);
  else if (part == "month") r = (q.date().year() * 12 + q.date().month()) - (p.date().year() * 12 + p.date().month());
  else if (part == "day" || part == "dayofyear" || part == "weekday") r = qint64(std::floor(y)) - qint64(std::floor(x));
  else if (part == "week") r = qint64(std::floor((std::floor(y) + 1) / 7)) - qint64(std::floor((std::floor(x) + 1) / 7));
  else if (part == "hour") r = qint64(std::floor(y * 24 + 1e-9)) - qint64(std::floor(x * 24 + 1e-9));
  else if (part == "minute") r = qint64(std::floor(y * 1440 + 1e-9)) - qint64(std::floor(x * 1440 + 1e-9));
  else if (part == "second") r = qint64(std::llround(y * 86400)) - qint64(std::llround(x * 86400));
  else return resultError(c, QStringLiteral("datediff: 不支持的日期部分 %1").arg(part));
  sqlite3_result_int64(c, r);
}

void fnDateadd(sqlite3_context* c, int, sqlite3_value** a) {
  const QString part = argText(a[0]);
  const qint64 n = argInt(a[1]);
  double d;
  if (!dayNumber(a[2], &d)) return sqlite3_result_null(c);
  QDateTime dt = fromDayNumber(d);
  if (part == "year") dt = dt.addYears(int(n));
  else if (part == "quarter") dt = dt.addMonths(int(n * 3));
  else if (part == "month") dt = dt.addMonths(int(n));
  else if (part == "day" || part == "dayofyear" || part == "weekday") dt = dt.addDays(n);
  else if (part == "week") dt = dt.addDays(n * 7);
  else if (part == "hour") dt = dt.addSecs(n * 3600);
  else if (part == "minute") dt = dt.addSecs(n * 60);
  else if (part == "second") dt = dt.addSecs(n);
  else return resultError(c, QStringLiteral("dateadd: 不支持的日期部分 %1").arg(part));
  resultText(c, dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

void fnDatepart(sqlite3_context* c, int, sqlite3_value** a) {
  const QString part = argText(a[0]);
  double d;
  if (!dayNumber(a[1], &d)) return sqlite3_result_null(c);
  const QDateTime dt = fromDayNumber(d);
  qint64 r;
  if (part == "year") r = dt.date().year();
  else if (part == "quarter") r = (dt.date().month() - 1) / 3 + 1;
  else if (part == "month") r = dt.date().month();
  else if (part == "day") r = dt.date().day();
  else if (part == "dayofyear") r = dt.date().dayOfYear();
  else if (part == "weekday") r = dt.date().dayOfWeek() % 7 + 1;  // Sunday = 1
  else if (part == "week") r = dt.date().weekNumber();
  else if (part == "hour") r = dt.time().hour();
  else if (part == "minute") r = dt.time().minute();
  else if (part == "second") r = dt.time().second();
  else return resultError(c, QStringLiteral("datepart: 不支持的日期部分 %1").arg(part));
  sqlite3_result_int64(c, r);
}

void fnFirstDay(sqlite3_context* c, int, sqlite3_value** a) {
  double d;
  if (!dayNumber(a[0], &d)) return sqlite3_result_null(c);
  const QDate x = fromDayNumber(d).date();
  resultText(c, QDate(x.year(), x.month(), 1).toString(QStringLiteral("yyyy-MM-dd")));
}

void fnLastDay(sqlite3_context* c, int, sqlite3_value** a) {
  double d;
  if (!dayNumber(a[0], &d)) return sqlite3_result_null(c);
  const QDate x = fromDayNumber(d).date();
  resultText(c, QDate(x.year(), x.month(), x.daysInMonth()).toString(QStringLiteral("yyyy-MM-dd")));
}

// ---------------------------------------------------------------- texts

void fnRight(sqlite3_context* c, int, sqlite3_value** a) {
  if (isNull(a[0])) return sqlite3_result_null(c);
  const QString s = argText(a[0]);
  const qint64 n = argInt(a[1]);
  resultText(c, n <= 0 ? QString() : s.right(int(n)));
}

void fnCharindex(sqlite3_context* c, int n, sqlite3_value** a) {
  if (isNull(a[0]) || isNull(a[1])) return sqlite3_result_null(c);
  const QString needle = argText(a[0]), hay = argText(a[1]);
  qint64 start = n > 2 ? argInt(a[2]) : 1;
  if (start < 1) start = 1;
  if (needle.isEmpty()) return sqlite3_result_int64(c, 0);
  sqlite3_result_int64(c, hay.indexOf(needle, int(start - 1), Qt::CaseInsensitive) + 1);
}

void fnCeiling(sqlite3_context* c, int, sqlite3_value** a) {
  if (isNull(a[0])) return sqlite3_result_null(c);
  sqlite3_result_double(c, std::ceil(argNum(a[0])));
}
void fnFloor(sqlite3_context* c, int, sqlite3_value** a) {
  if (isNull(a[0])) return sqlite3_result_null(c);
  sqlite3_result_double(c, std::floor(argNum(a[0])));
}
void fnSpace(sqlite3_context* c, int, sqlite3_value** a) {
  resultText(c, QString(int(std::max<qint64>(0, std::min<qint64>(argInt(a[0]), 8000))), u' '));
}
void fnReplicate(sqlite3_context* c, int, sqlite3_value** a) {
  resultText(c, argText(a[0]).repeated(int(std::max<qint64>(0, std::min<qint64>(argInt(a[1]), 8000)))));
}
void fnReverse(sqlite3_context* c, int, sqlite3_value** a) {
  QString s = argText(a[0]);
  std::reverse(s.begin(), s.end());
  resultText(c, s);
}

// ---------------------------------------------------------------- stock

const char* kStockQty =
    "SELECT ifnull(sum(Qty),0), ifnull(sum(Total),0) FROM baseGoodsStock WHERE goodsid = ?1"
    " AND (?2 = 0 OR stockid = ?2) AND (?3 = 0 OR goodspc = ?3)";

void fnGetStockQty(sqlite3_context* c, int, sqlite3_value** a) {
  sqlite3_result_double(c, value(queries(c), kStockQty, {I(argInt(a[0])), I(argInt(a[1])), I(argInt(a[2]))}));
}

void fnGetXNKCQty(sqlite3_context* c, int, sqlite3_value** a) {
  Queries& q = queries(c);
  const qint64 g = argInt(a[0]), w = argInt(a[1]);
  const double real = value(q, kStockQty, {I(g), I(w), I(0)});
  const double open = value(q,
                            "SELECT ifnull(sum(CASE WHEN a.djType = 8 THEN 1 ELSE -1 END *"
                            " max(b.BaseQty - b.toBaseQty, 0)),0) FROM djList AS b JOIN djindex AS a ON a.id = b.id"
                            " WHERE b.goodsid = ?1 AND a.djType IN (4, 8) AND a.dj_state = 2 AND a.isred = 0"
                            " AND a.isOver = 0 AND (?2 = 0 OR (CASE WHEN b.IntoStock_id > 0 THEN b.IntoStock_id"
                            " ELSE a.IntoStock_id END) = ?2)",
                            {I(g), I(w)});
  sqlite3_result_double(c, real + open);
}

double unitRate(Queries& q, qint64 goods, qint64 unit) {
  if (unit <= 0) return 1;
  const double r = value(q, "SELECT rate FROM baseGoodsUnit WHERE id = ?1 AND Goodsid = ?2", {I(unit), I(goods)}, 1);
  return r > 0 ? r : 1;
}

// Average cost per base unit; *stockQty/*stockTotal receive the stock.
double baseCost(Queries& q, qint64 g, qint64 w, qint64 b, double* stockQty = nullptr, double* stockTotal = nullptr) {
  std::vector<double> r;
  row(q, kStockQty, {I(g), I(w), I(b)}, &r);
  const double qty = r.size() > 0 ? r[0] : 0, total = r.size() > 1 ? r[1] : 0;
  if (stockQty) *stockQty = qty;
  if (stockTotal) *stockTotal = total;
  if (std::abs(qty) > 1e-9) return total / qty;
  const double unitCost =
      value(q, "SELECT CostPrice FROM baseGoodsUnit WHERE Goodsid = ?1 AND fzdwid = 0 ORDER BY id LIMIT 1", {I(g)});
  if (unitCost != 0) return unitCost;
  return value(q, "SELECT CostPrice FROM basegoods WHERE id = ?1", {I(g)});
}

void fnGetCostPrice(sqlite3_context* c, int, sqlite3_value** a) {
  Queries& q = queries(c);
  const qint64 g = argInt(a[0]);
  sqlite3_result_double(c, baseCost(q, g, argInt(a[1]), argInt(a[2])) * unitRate(q, g, argInt(a[3])));
}

double round4(double v) { return std::round(v * 10000.0) / 10000.0; }

void fnGetCostTotal(sqlite3_context* c, int, sqlite3_value** a) {
  Queries& q = queries(c);
  const double want = argNum(a[3]);
  double qty = 0, total = 0;
  const double cost = baseCost(q, argInt(a[0]), argInt(a[1]), argInt(a[2]), &qty, &total);
  if (std::abs(qty) > 1e-9 && std::abs(want - qty) < 1e-9) return sqlite3_result_double(c, round4(total));
  sqlite3_result_double(c, round4(cost * want));
}

void fnGetCostTotalOther(sqlite3_context* c, int, sqlite3_value** a) {
  Queries& q = queries(c);
  std::vector<double> r;
  row(q,
      "SELECT ifnull(sum(qty),0), ifnull(sum(total),0) FROM baseOtherStock WHERE itype = ?1 AND goodsid = ?2"
      " AND (?3 = 0 OR wldw_id = ?3)",
      {T(argText(a[0])), I(argInt(a[1])), I(argInt(a[2]))}, &r);
  const double qty = r.size() > 0 ? r[0] : 0, total = r.size() > 1 ? r[1] : 0;
  const double want = argNum(a[3]);
  if (std::abs(qty) < 1e-9) return sqlite3_result_double(c, 0);
  if (std::abs(want - qty) < 1e-9) return sqlite3_result_double(c, round4(total));
  sqlite3_result_double(c, round4(total / qty * want));
}

// The ids of a record and of everything below it (its class path holds its
// id), the record given by the statement's parameter ?n.
QString Subtree(const QString& table, int n) {
  return QStringLiteral("(SELECT s.id FROM %1 AS s WHERE s.id = ?%2 OR (',' || s.par_jl) LIKE ('%,' || ?%2 || ',%'))")
      .arg(table)
      .arg(n);
}

void fnGetInitStockGoods(sqlite3_context* c, int, sqlite3_value** a) {
  const QString kind = argText(a[0]).toLower();
  struct K {
    const char* kind;
    const char* flow;
    const char* column;
    bool partner;
  };
  static const K kinds[] = {{"qty", "", "qty", false},          {"total", "", "total", false},
                            {"fdwqty", "", "fdwqty", false},    {"swckqty", "swck", "qty", false},
                            {"stqty", "st", "qty", true},       {"sttotal", "st", "total", true},
                            {"wtqty", "wt", "qty", true},       {"wttotal", "wt", "total", true},
                            {"wtcosttotal", "wt", "costtotal", true}, {"wwqty", "ww", "qty", true},
                            {"wwtotal", "ww", "total", true}};
  for (const K& k : kinds) {
    if (kind != QLatin1String(k.kind)) continue;
    const QString date = dateArgText(a[1]);
    // a class (of goods, warehouses or partners) takes its whole subtree, as the ledgers' lines do
    const QString scope = k.partner ? QStringLiteral("wldw_id") : QStringLiteral("stockid");
    const QString scopeTable = k.partner ? QStringLiteral("baseWLDW") : QStringLiteral("baseCK");
    const QByteArray sql = QStringLiteral(
                               "SELECT ifnull(sum(%1),0) FROM baseGoodsFlow WHERE kind = ?1 AND date < ?2"
                               " AND (?3 = 0 OR goodsid IN %2) AND (?4 = 0 OR %3 IN %4)")
                               .arg(QLatin1String(k.column), Subtree(QStringLiteral("basegoods"), 3), scope,
                                    Subtree(scopeTable, 4))
                               .toUtf8();
    double v = value(queries(c), sql.constData(), {T(QLatin1String(k.flow)), T(date), I(argInt(a[2])), I(argInt(a[3]))});
    // the consignments: the opening rows above and the posted documents' moves (report/ConsignmentReports.h)
    const QString moves = report::ConsignmentMovesSql(QLatin1String(k.flow));
    if (!moves.isEmpty())
      v += value(queries(c),
                 QStringLiteral("SELECT ifnull(sum(%1),0) FROM (%2) WHERE date < ?1 AND (?2 = 0 OR goodsid IN %3) AND (?3 = 0 OR "
                                "wldw_id IN %4)")
                     .arg(QLatin1String(k.column), moves, Subtree(QStringLiteral("basegoods"), 2),
                          Subtree(QStringLiteral("baseWLDW"), 3))
                     .toUtf8()
                     .constData(),
                 {T(date), I(argInt(a[2])), I(argInt(a[3]))});
    sqlite3_result_double(c, v);
    return;
  }
  resultError(c, QStringLiteral("fnGetInitStockGoods: 未知的类型 %1").arg(argText(a[0])));
}

// ---------------------------------------------------------------- prices

bool isPurchaseType(qint64 t) { return t == 5 || t == 6 || t == 7 || t == 8 || t == 59 || t == 64; }
// the consignment-out shipment (43) prices its lines as a sale
bool isSalesType(qint64 t) { return t == 1 || t == 2 || t == 3 || t == 4 || t == 43 || t == 60 || t == 65; }

void fnGetGoodsPrice(sqlite3_context* c, int, sqlite3_value** a) {
  Queries& q = queries(c);
  const qint64 kind = argInt(a[0]), type = argInt(a[1]), g = argInt(a[2]), partner = argInt(a[3]);
  qint64 unit = argInt(a[4]);
  const QString date = dateArgText(a[5]);
  const bool buy = isPurchaseType(type), sale = isSalesType(type);
  if (unit <= 0)
    unit = qint64(value(q, "SELECT id FROM baseGoodsUnit WHERE Goodsid = ?1 AND fzdwid = 0 ORDER BY id LIMIT 1", {I(g)}));
  std::vector<double> r;
  if (kind == 1) {
    const double d = value(q,
                           "SELECT discount FROM baseGoodsPrice WHERE wldw_id = ?1 AND goodsid = ?2"
                           " AND unitid IN (?3, 0) AND discount > 0 ORDER BY unitid DESC LIMIT 1",
                           {I(partner), I(g), I(unit)}, 1);
    return sqlite3_result_double(c, d > 0 ? d : 1);
  }
  if (partner > 0 && (buy || sale)) {
    const double p = value(q,
                           buy ? "SELECT buyPrice FROM basehetong WHERE del = 0 AND wldw_id = ?1 AND goodsid = ?2 AND unitid IN (?3, 0)"
                                 " AND buyPrice > 0 AND (BeginDate = '' OR BeginDate <= ?4) AND (EndDate = '' OR EndDate >= ?4)"
                                 " ORDER BY unitid DESC, id DESC LIMIT 1"
                               : "SELECT salePrice FROM basehetong WHERE del = 0 AND wldw_id = ?1 AND goodsid = ?2 AND unitid IN (?3, 0)"
                                 " AND salePrice > 0 AND (BeginDate = '' OR BeginDate <= ?4) AND (EndDate = '' OR EndDate >= ?4)"
                                 " ORDER BY unitid DESC, id DESC LIMIT 1",
                           {I(partner), I(g), I(unit), T(date)});
    if (p > 0) return sqlite3_result_double(c, p);
    if (sale) {
      // a price promotion of the partner or of the nearest class above it,
      // running on the date (its price is per base unit)
      const double cx = value(q,
                              "SELECT a.cxPrice * (SELECT CASE WHEN u.rate > 0 THEN u.rate ELSE 1 END FROM baseGoodsUnit AS u"
                              " WHERE u.id = ?3 UNION ALL SELECT 1 LIMIT 1) FROM baseCuXiao AS a"
                              " JOIN baseWLDW AS k ON k.id = a.khid JOIN baseWLDW AS m ON m.id = ?1"
                              " WHERE a.del = 0 AND a.isStop = 0 AND a.isjgcx = 1 AND a.goodsid = ?2 AND a.cxPrice > 0"
                              " AND a.BeginDate <= ?4 AND a.EndDate >= ?4"
                              " AND (k.id = m.id OR (k.par_jl <> '' AND m.par_jl LIKE k.par_jl || '%'))"
                              " ORDER BY length(k.par_jl) DESC, a.id DESC LIMIT 1",
                              {I(partner), I(g), I(unit), T(date)});
      if (cx > 0) return sqlite3_result_double(c, cx);
    }
    const double t = value(q,
                           buy ? "SELECT buyprice FROM baseGoodsPrice WHERE wldw_id = ?1 AND goodsid = ?2 AND unitid = ?3"
                                 " AND buyprice > 0 ORDER BY id DESC LIMIT 1"
                               : "SELECT saleprice FROM baseGoodsPrice WHERE wldw_id = ?1 AND goodsid = ?2 AND unitid = ?3"
                                 " AND saleprice > 0 ORDER BY id DESC LIMIT 1",
                           {I(partner), I(g), I(unit)});
    if (t > 0) return sqlite3_result_double(c, t);
  }
  row(q, "SELECT latestBuyPrice, price1, price, CostPrice FROM baseGoodsUnit WHERE id = ?1", {I(unit)}, &r);
  if (r.size() < 4) return sqlite3_result_double(c, 0);
  if (buy) return sqlite3_result_double(c, r[0]);
  if (sale) return sqlite3_result_double(c, r[1] != 0 ? r[1] : r[2]);
  sqlite3_result_double(c, r[3]);
}

}  // namespace

QString QuantityInUnits(double base, std::span<const std::pair<double, QString>> units) {
  if (units.empty()) return numText(base);
  QString out = base < 0 ? QStringLiteral("-") : QString();
  double rest = std::abs(round4(base));
  for (size_t i = 0; i < units.size(); ++i) {
    const bool last = i + 1 == units.size();
    const double n = last ? rest : std::floor(rest / units[i].first + 1e-9);
    if (n > 0 || (last && out.size() <= 1 && rest == 0)) out += numText(n) + units[i].second;
    rest = round4(rest - n * units[i].first);
  }
  return out;
}

namespace {

void fnGetBaseGoodsFZQty(sqlite3_context* c, int, sqlite3_value** a) {
  Queries& q = queries(c);
  const qint64 g = argInt(a[0]);
  const double base = argNum(a[2]) * unitRate(q, g, argInt(a[1]));
  const qint64 mode = argInt(a[3]);
  if (mode == -1) return sqlite3_result_double(c, base);
  if (mode == 1 || mode == 2) {
    std::vector<double> r;
    std::vector<QString> t;
    if (!row(q, "SELECT rate, unit FROM baseGoodsUnit WHERE Goodsid = ?1 AND fzdwid = ?2 ORDER BY id LIMIT 1",
             {I(g), I(mode)}, &r, nullptr, &t) ||
        r[0] <= 0)
      return resultText(c, QString());
    return resultText(c, numText(base / r[0]) + t[1]);
  }
  if (mode != 0) return resultError(c, QStringLiteral("fnGetBaseGoodsFZQty: 未知的方式 %1").arg(mode));
  // the base quantity in all units, largest first
  Stmt holder;
  if (sqlite3_prepare_v2(q.db(), "SELECT rate, unit FROM baseGoodsUnit WHERE Goodsid = ?1 AND rate > 0 ORDER BY rate DESC, id",
                         -1, &holder.st, nullptr) != SQLITE_OK)
    return resultError(c, QString::fromUtf8(sqlite3_errmsg(q.db())));
  sqlite3_stmt* st = holder.st;
  sqlite3_bind_int64(st, 1, g);
  std::vector<std::pair<double, QString>> units;
  while (sqlite3_step(st) == SQLITE_ROW)
    units.push_back({sqlite3_column_double(st, 0),
                     QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)))});
  resultText(c, QuantityInUnits(base, units));
}

// x rounded to the decimals the system settings gave the function `name`.
void roundTo(sqlite3_context* c, sqlite3_value** a, const char* name, int fallback) {
  if (isNull(a[0])) return sqlite3_result_null(c);
  const int dec = int(value(queries(c), "SELECT ivalue FROM sysFnConf WHERE name = ?1", {T(QLatin1String(name))}, fallback));
  const double f = std::pow(10.0, std::clamp(dec, 0, 10));
  sqlite3_result_double(c, std::round(argNum(a[0]) * f) / f);
}

void fnFloatToPrice(sqlite3_context* c, int, sqlite3_value** a) { roundTo(c, a, "fnFloatToPrice", 6); }
void fnFloatToTotal(sqlite3_context* c, int, sqlite3_value** a) { roundTo(c, a, "fnFloatToTotal", 4); }
void fnFloatToQty(sqlite3_context* c, int, sqlite3_value** a) { roundTo(c, a, "fnFloatToQty", 4); }

// ts_round(x, n): round half away from zero to n decimals; a negative n
// rounds to tens, hundreds, ...
void fnRound(sqlite3_context* c, int, sqlite3_value** a) {
  if (isNull(a[0])) return sqlite3_result_null(c);
  const int n = std::clamp(int(argInt(a[1])), -15, 15);
  const double f = std::pow(10.0, std::abs(n));
  const double x = argNum(a[0]);
  const double r = n >= 0 ? std::round(x * f) / f : std::round(x / f) * f;
  if (n <= 0 && std::abs(r) < 9e15) return sqlite3_result_int64(c, qint64(r));
  sqlite3_result_double(c, r);
}

// ts_plus(a, b): the dialect's '+' where the kinds of both sides are known
// only at run time: two texts are joined, anything else is added (a text
// side read as a number); null stays null.
void fnPlus(sqlite3_context* c, int, sqlite3_value** a) {
  if (isNull(a[0]) || isNull(a[1])) return sqlite3_result_null(c);
  const bool text0 = sqlite3_value_type(a[0]) == SQLITE_TEXT, text1 = sqlite3_value_type(a[1]) == SQLITE_TEXT;
  if (text0 && text1) return resultText(c, argText(a[0]) + argText(a[1]));
  if (sqlite3_value_numeric_type(a[0]) == SQLITE_INTEGER && sqlite3_value_numeric_type(a[1]) == SQLITE_INTEGER)
    return sqlite3_result_int64(c, argInt(a[0]) + argInt(a[1]));
  sqlite3_result_double(c, argNum(a[0]) + argNum(a[1]));
}

// ---------------------------------------------------------------- accounts

void fnGetInterfaceKMID(sqlite3_context* c, int, sqlite3_value** a) {
  sqlite3_result_int64(c, qint64(value(queries(c), "SELECT km_id FROM baseKMInterface WHERE name = ?1", {T(argText(a[0]))})));
}

void fnGetKMTotal00(sqlite3_context* c, int, sqlite3_value** a) {
  Queries& q = queries(c);
  const qint64 km = argInt(a[0]), p = argInt(a[2]), e = argInt(a[3]), b = argInt(a[4]), op = argInt(a[5]);
  const QString date = dateArgText(a[1]).left(10);
  try {
    // the account and its sub-accounts, less those barred for the operator
    QSet<qint64> ids;
    {
      Statement st(q.db(), QStringLiteral("SELECT k.id FROM baseKM AS k, baseKM AS r WHERE r.id = ?1 AND %1 AND (?2 = 0 OR NOT "
                                          "EXISTS (SELECT 1 FROM baseYHZHPurview AS y WHERE y.id = k.id AND y.czy_id = ?2 AND "
                                          "y.isbj = 0))")
                               .arg(report::InSubtree(QStringLiteral("k"), QStringLiteral("r"))));
      st.bind(1, Value(int64_t(km))).bind(2, Value(int64_t(op)));
      while (st.step()) ids.insert(st.integer(0));
    }
    if (ids.isEmpty()) return sqlite3_result_double(c, 0);
    const report::AccountMoves book(q.db());
    report::AccountMoves::Range before;
    before.before = date.isEmpty() ? QStringLiteral("9999-12-31") : date;
    QString sql;
    if (p == 0 && e == 0 && b == 0) {
      // the opening and what moved before the date
      QStringList list;
      for (qint64 id : ids) list << QString::number(id);
      sql = QStringLiteral("SELECT ifnull(sum(total), 0) FROM (%1) WHERE km_id IN (%2)").arg(book.BalancesSql(before, ids), list.join(u','));
    } else {
      // the movements of the partner, employee and department before the date
      sql = QStringLiteral("SELECT ifnull(sum((m.db - m.lend) * %1), 0) FROM (%2) AS m JOIN baseKM AS k ON k.id = m.km_id WHERE "
                           "(?1 = 0 OR m.wldw_id = ?1) AND (?2 = 0 OR m.jsr_id = ?2) AND (?3 = 0 OR m.dep_id = ?3)")
                .arg(report::AccountSideSql(QStringLiteral("k")), book.Sql(before, ids));
    }
    Statement st(q.db(), sql);
    if (p != 0 || e != 0 || b != 0) st.bind(1, Value(int64_t(p))).bind(2, Value(int64_t(e))).bind(3, Value(int64_t(b)));
    sqlite3_result_double(c, round4(st.step() ? st.real(0) : 0));
  } catch (const std::exception& x) {
    resultError(c, QString::fromUtf8(x.what()));
  }
}

void arapTotal(sqlite3_context* c, sqlite3_value** a, bool employee) {
  const QString kind = argText(a[0]).toLower();
  static const char* kinds[] = {"ystotal", "yftotal", "yushoutotal", "yufutotal"};
  for (const char* k : kinds) {
    if (kind != QLatin1String(k)) continue;
    const QByteArray sql = QStringLiteral("SELECT ifnull(sum(%1),0) FROM djArapFlow WHERE %2 = ?1 AND date < ?2")
                               .arg(QLatin1String(k), employee ? QStringLiteral("zy_id") : QStringLiteral("wldw_id"))
                               .toUtf8();
    sqlite3_result_double(c, round4(value(queries(c), sql.constData(), {I(argInt(a[2])), T(dateArgText(a[1]))})));
    return;
  }
  resultError(c, QStringLiteral("%1: 未知的类型 %2").arg(employee ? "fnGetzyTotal00" : "fnGetWldwTotal00", argText(a[0])));
}
void fnGetWldwTotal00(sqlite3_context* c, int, sqlite3_value** a) { arapTotal(c, a, false); }
void fnGetzyTotal00(sqlite3_context* c, int, sqlite3_value** a) { arapTotal(c, a, true); }

void fnGetSysData(sqlite3_context* c, int n, sqlite3_value** a) {
  std::vector<QString> t;
  const bool found = row(queries(c), "SELECT sysValue FROM sysData WHERE name = ?1 ORDER BY id LIMIT 1",
                         {T(argText(a[0]))}, nullptr, nullptr, &t);
  const QString v = found && !t.empty() ? t[0] : QString();
  if (n > 1 && argInt(a[1]) == 1) {
    const double d = v.toDouble();
    if (d == std::floor(d)) return sqlite3_result_int64(c, qint64(d));
    return sqlite3_result_double(c, d);
  }
  resultText(c, v);
}

// ---------------------------------------------------------------- passwords

// ts_pwhash(password): the salted Argon2id hash string of an operator
// password (libsodium crypto_pwhash_str, interactive limits), the form the
// operator table stores; the login verifies against it.
void fnPwhash(sqlite3_context* c, int, sqlite3_value** a) {
  if (sodium_init() < 0) return resultError(c, QStringLiteral("密码加密模块初始化失败"));
  const QByteArray pw = argText(a[0]).toUtf8();
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, pw.constData(), size_t(pw.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return resultError(c, QStringLiteral("密码加密失败"));
  sqlite3_result_text(c, out, -1, SQLITE_TRANSIENT);
}

// ---------------------------------------------------------------- registry

using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);
struct FnDef {
  const char* name;
  int args;
  Fn fn;
  bool text;      // returns text
  bool server;    // a server function the client calls by name
  bool pure;      // deterministic (reads no table)
};

const FnDef kFunctions[] = {
    {"fnGetStockQty", 3, fnGetStockQty, false, true, false},
    {"fnGetXNKCQty", 2, fnGetXNKCQty, false, true, false},
    {"fnGetCostPrice", 4, fnGetCostPrice, false, true, false},
    {"fnGetCostTotal", 5, fnGetCostTotal, false, true, false},
    {"fnGetCostTotalOther", 4, fnGetCostTotalOther, false, true, false},
    {"fnGetInitStockGoods", 4, fnGetInitStockGoods, false, true, false},
    {"fnGetGoodsPrice", 6, fnGetGoodsPrice, false, true, false},
    {"fnGetBaseGoodsFZQty", 4, fnGetBaseGoodsFZQty, false, true, false},
    {"fnFloatToPrice", 1, fnFloatToPrice, false, true, false},
    {"fnFloatToTotal", 1, fnFloatToTotal, false, true, false},
    {"fnFloatToQty", 1, fnFloatToQty, false, true, false},
    {"fnGetInterfaceKMID", 1, fnGetInterfaceKMID, false, true, false},
    {"fnGetKMTotal00", 6, fnGetKMTotal00, false, true, false},
    {"fnGetWldwTotal00", 3, fnGetWldwTotal00, false, true, false},
    {"fnGetzyTotal00", 3, fnGetzyTotal00, false, true, false},
    {"fnGetSysData", 2, fnGetSysData, false, true, false},
    {"fnGetSysData", 1, fnGetSysData, false, false, false},
    {"fnGetFirstDayOfMonth", 1, fnFirstDay, true, true, true},
    {"fnGetLastDayOfMonth", 1, fnLastDay, true, true, true},
    {"ts_dtnum", 1, fnDtnum, false, false, true},
    {"ts_dttext", 2, fnDttext, true, false, true},
    {"ts_datediff", 3, fnDatediff, false, false, true},
    {"ts_dateadd", 3, fnDateadd, true, false, true},
    {"ts_datepart", 2, fnDatepart, false, false, true},
    {"ts_right", 2, fnRight, true, false, true},
    {"ts_charindex", 2, fnCharindex, false, false, true},
    {"ts_charindex", 3, fnCharindex, false, false, true},
    {"ts_ceiling", 1, fnCeiling, false, false, true},
    {"ts_floor", 1, fnFloor, false, false, true},
    {"ts_round", 2, fnRound, false, false, true},
    {"ts_plus", 2, fnPlus, false, false, true},
    {"ts_space", 1, fnSpace, true, false, true},
    {"ts_replicate", 2, fnReplicate, true, false, true},
    {"ts_reverse", 1, fnReverse, true, false, true},
    {"ts_pwhash", 1, fnPwhash, true, false, false},
};

}  // namespace

void RegisterServerFunctions(sqlite3* db) {
  RegisterExactSums(db);
  RegisterBoundedPrintf(db);
  for (const FnDef& f : kFunctions) {
    auto* state = new Queries(db);
    sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | (f.pure ? SQLITE_DETERMINISTIC : 0), state, f.fn,
                               nullptr, nullptr, [](void* p) { delete static_cast<Queries*>(p); });
  }
}

QStringList ServerFunctionNames() {
  QStringList names;
  for (const FnDef& f : kFunctions)
    if (f.server && !names.contains(QLatin1String(f.name))) names << QLatin1String(f.name);
  return names;
}

QStringList ClientCallableFunctionNames() {
  QStringList names;
  for (const FnDef& f : kFunctions)
    if (f.fn != fnPwhash && !names.contains(QLatin1String(f.name))) names << QLatin1String(f.name);
  return names;
}

bool ServerFunctionReturnsText(const QString& name) {
  for (const FnDef& f : kFunctions)
    if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0) return f.text;
  return false;
}

}  // namespace tovrin::server::schema
