// The finance and management reports of the stand-in: the business status
// by year, month and day, the owner's figures and charts, the annual
// expenses and the operating result. Every figure is a sum over the posted
// documents (dj_state 2) in one statement:
// - sales and purchases: the lines (djList) of sales (1), sales returns
//   (2), purchases (5) and purchase returns (6): quantity qty, amount
//   discounttotal, cost costtotal;
// - cash and bank: the account rows (djKmDetail) of the accounts under the
//   interface accounts "全部现金合计" and "全部银行存款合计" (receipt
//   dbTotal, payment LendTotal);
// - receivables and payables: the changes ystotal and yftotal of the
//   partner ledger (djArapFlow);
// - expenses: dbTotal - LendTotal of the expense accounts (kmtype 3);
//   other income: LendTotal - dbTotal of the income accounts (kmtype 2).
// - profit: what each document leaves on the balance sheet, the profit
//   account's movement (AccountMoves.h).
// Derived per row: sales income xssrTotal = sales - returns, sales cost
// xsCostTotal, margin xsmlTotal = income - cost, net profit jlr = the
// documents' profit (an account set without a profit account: the margin
// plus other income less expenses), total expenditure zzc = sales cost +
// expenses, total
// income zsr = jlr + zzc (sales income, other income and what else the
// documents gained: discounts given or taken, stock found or lost, ...).
// The rates and the running cash and bank balances are the client's.
//
// Scopes: wldwStr, zyStr, bmStr ";id=N" (N and its subtree; 0 none) narrow
// documents and account rows by partner, employee and department; GoodsStr
// narrows the lines.
//
// Months: ";itype=1" (or none) calendar months of ";year="; ";itype=0" the
// accounting periods (sysperiod type 0) ending in that year, in order.
#include <QDate>
#include <QRegularExpression>

#include "appserver/ProcRegistry.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/AccountMoves.h"
#include "appserver/report/ReportEngine.h"
#include "common/Error.h"
#include "common/Money.h"
#include "platform/data/DataSet.h"

namespace tovrin::server::report {

namespace {

using procs::ToInt;
using procs::V;

constexpr int kSale = 1, kSaleReturn = 2, kPurchase = 5, kPurchaseReturn = 6;

struct Scope {
  QString table, key;
  QString column;  // over the document header a and the account row d: "wldw_id", ...
  QString kmColumn;
};

const Scope kScopes[] = {{QStringLiteral("baseWLDW"), QStringLiteral("wldwStr"), QStringLiteral("wldw_id"), QStringLiteral("wldw_id")},
                         {QStringLiteral("baseZY"), QStringLiteral("zyStr"), QStringLiteral("jsr_id"), QStringLiteral("jsr_id")},
                         {QStringLiteral("baseBM"), QStringLiteral("bmStr"), QStringLiteral("dep_id"), QStringLiteral("dep_id")}};

QString SubtreeOf(const QString& table, const QString& column) {
  return QStringLiteral("%1 IN (SELECT sr.id FROM %2 AS sr, %2 AS sc WHERE sc.id = ? AND %3)")
      .arg(column, table, InSubtree(QStringLiteral("sr"), QStringLiteral("sc")));
}

// A bound value of a statement: its placeholder "?N" (binds collects the values in order).
QString Param(std::vector<Value>& binds, const Value& v) {
  binds.push_back(v);
  return QStringLiteral("?%1").arg(binds.size());
}

// A WHERE clause within a statement whose earlier parts bound `binds`: its
// placeholders follow theirs.
QString Bound(const procs::Where& w, std::vector<Value>& binds) {
  const qsizetype offset = binds.size();
  QString sql = w.sql();
  static const QRegularExpression placeholder(QStringLiteral("\\?(\\d+)"));
  QString out;
  qsizetype last = 0;
  for (auto it = placeholder.globalMatch(sql); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out += sql.mid(last, m.capturedStart() - last) + QStringLiteral("?%1").arg(m.captured(1).toLongLong() + offset);
    last = m.capturedEnd();
  }
  out += sql.mid(last);
  for (const Value& v : w.binds()) binds.push_back(v);
  return out;
}

// The request's partner, employee and department narrowing of the rows of
// one alias (documents a or account rows d), and the goods of the lines l.
void AddScopes(const ProcContext& c, procs::Where& w, const QString& alias, bool lines) {
  for (const Scope& s : kScopes) {
    const qint64 id = ToInt(procs::Sub(c, s.key).value(QStringLiteral("id")));
    if (id > 0) w.add(SubtreeOf(s.table, alias + u'.' + s.column), {V(id)});
  }
  if (!lines) return;
  const qint64 goods = ToInt(procs::Sub(c, QStringLiteral("GoodsStr")).value(QStringLiteral("id")));
  if (goods > 0) w.add(SubtreeOf(QStringLiteral("basegoods"), QStringLiteral("l.goodsid")), {V(goods)});
}

// Whether the account set keeps a profit account: the net profit is then
// the documents' profit (AccountMoves.h); without one the margin plus the
// income less the expenses.
bool ProfitBooked(const ProcContext& c) { return AccountMoves(c.db()).ProfitAccount() > 0; }

// Whether the document of an account row d dealt with a partner: a document
// of the sales or the purchase side that names one. Money such a document
// moved through cash or bank was received from or paid to the partner; own
// transfers, fund adjustments and expenses without a partner are neither.
QString PartnerMoneyExpr() {
  return QStringLiteral("ifnull((SELECT 1 FROM djindex AS x WHERE x.id = d.id AND x.wldw_id > 0 AND x.djType IN (%1)), 0)")
      .arg(PartnerSideTypes());
}

// The movements of a date range as (date, billid, kind, qty, amount, cost,
// partner) in one union (partner: 1 on the cash and bank rows of a document
// that dealt with a partner); `binds` collects the bound values in order.
QString Movements(const ProcContext& c, const QString& from, const QString& to, std::vector<Value>& binds) {
  auto range = [&](procs::Where& w, const QString& date) {
    w.add(date + QStringLiteral(" >= ?"), {Value(from)});
    w.add(date + QStringLiteral(" < ?"), {Value(to + u'~')});
  };
  procs::Where lines;
  lines.add(QStringLiteral("a.dj_state = 2"));
  lines.in(QStringLiteral("a.djType"), {kSale, kSaleReturn, kPurchase, kPurchaseReturn});
  range(lines, QStringLiteral("a.date"));
  AddScopes(c, lines, QStringLiteral("a"), true);
  procs::Where km;
  km.add(QStringLiteral("d.dj_state = 2 AND d.id <> 0"));  // a year's profit transfer is no income or expense
  range(km, QStringLiteral("d.date"));
  AddScopes(c, km, QStringLiteral("d"), false);
  procs::Where arap;
  arap.add(QStringLiteral("a.dj_state = 2"));
  range(arap, QStringLiteral("l.date"));
  AddScopes(c, arap, QStringLiteral("a"), false);
  const QString sub = InSubtree(QStringLiteral("k"), QStringLiteral("r"));
  const QString kinds = QStringLiteral(
      "CASE WHEN EXISTS (SELECT 1 FROM baseKM AS k, baseKM AS r WHERE k.id = d.km_id AND r.id = (SELECT km_id FROM "
      "baseKMInterface WHERE name = '全部现金合计') AND %1) THEN 'xj' WHEN EXISTS (SELECT 1 FROM baseKM AS k, baseKM AS r "
      "WHERE k.id = d.km_id AND r.id = (SELECT km_id FROM baseKMInterface WHERE name = '全部银行存款合计') AND %1) THEN "
      "'yh' ELSE (SELECT CASE m.kmtype WHEN 2 THEN 'sr' WHEN 3 THEN 'fy' END FROM baseKM AS m WHERE m.id = d.km_id) END")
                            .arg(sub);
  const QString sql =
      QStringLiteral("SELECT substr(a.date, 1, 10) AS date, a.id AS billid, a.djType AS k, l.qty AS q, l.discounttotal AS t, "
                     "l.costtotal AS c, 0 AS p FROM djList AS l JOIN djindex AS a ON a.id = l.id") +
      Bound(lines, binds) +
      QStringLiteral(" UNION ALL SELECT substr(d.date, 1, 10), d.id, %1, d.dbTotal, d.LendTotal, 0, %2 FROM djKmDetail AS d")
          .arg(kinds, PartnerMoneyExpr()) +
      Bound(km, binds) +
      QStringLiteral(" UNION ALL SELECT substr(l.date, 1, 10), l.billid, 'ar', l.ystotal, l.yftotal, 0, 0 FROM djArapFlow AS l "
                     "JOIN djindex AS a ON a.id = l.billid") +
      Bound(arap, binds);
  // each document's profit: what it leaves on the balance sheet (AccountMoves.h)
  if (!ProfitBooked(c)) return sql;
  procs::Where profit;
  profit.add(QStringLiteral("p.billid <> 0"));
  AddScopes(c, profit, QStringLiteral("p"), false);
  return sql + QStringLiteral(" UNION ALL SELECT p.date, p.billid, 'pl', p.lend - p.db, 0, 0, 0 FROM (%1) AS p")
                   .arg(AccountMoves(c.db()).ProfitSql({from, to, {}})) +
         Bound(profit, binds);
}

// The figures of a bucket over the movements m (grouped by the caller).
QString Figures(bool profitBooked) {
  auto sum = [](const QString& cond, const QString& what) {
    return QStringLiteral("round(ifnull(sum(CASE WHEN %1 THEN %2 END), 0), 4)").arg(cond, what);
  };
  const QString xs = QStringLiteral("m.k = '%1'").arg(kSale), xsth = QStringLiteral("m.k = '%1'").arg(kSaleReturn);
  const QString income = QStringLiteral("(%1 - %2)").arg(sum(xs, "m.t"), sum(xsth, "m.t"));
  const QString cost = QStringLiteral("(%1 - %2)").arg(sum(xs, "m.c"), sum(xsth, "m.c"));
  const QString other = sum("m.k = 'sr'", "m.t - m.q"), expense = sum("m.k = 'fy'", "m.q - m.t");
  return QStringLiteral(
             "%1 AS xsqty, %2 AS xstotal, %3 AS xsthQty, %4 AS xsthTotal, %5 AS jhQty, %6 AS jhTotal, %7 AS jhthQty, "
             "%8 AS jhthTotal, %9 AS xjsk, %10 AS xjfk, 0 AS xjTotal, %11 AS yhsk, %12 AS yhfk, 0 AS yhTotal, %13 AS yszk, "
             "%14 AS yfzk, %15 AS fyTotal, %16 AS xssrTotal, %17 AS xsCostTotal, round(%16 - %17, 4) AS xsmlTotal, "
             "round(%19 + %17 + %15, 4) AS zsr, round(%17 + %15, 4) AS zzc, round(%19, 4) AS jlr, "
             "0 AS mll, 0 AS jll, %18 AS qtsr, %20 AS hkTotal, %21 AS fkTotal")
      .arg(sum(xs, "m.q"), sum(xs, "m.t"), sum(xsth, "m.q"), sum(xsth, "m.t"),
           sum(QStringLiteral("m.k = '%1'").arg(kPurchase), "m.q"), sum(QStringLiteral("m.k = '%1'").arg(kPurchase), "m.t"),
           sum(QStringLiteral("m.k = '%1'").arg(kPurchaseReturn), "m.q"),
           sum(QStringLiteral("m.k = '%1'").arg(kPurchaseReturn), "m.t"), sum("m.k = 'xj'", "m.q"))
      .arg(sum("m.k = 'xj'", "m.t"), sum("m.k = 'yh'", "m.q"), sum("m.k = 'yh'", "m.t"), sum("m.k = 'ar'", "m.q"),
           sum("m.k = 'ar'", "m.t"), expense, income, cost, other)
      .arg(profitBooked ? sum("m.k = 'pl'", "m.q") : QStringLiteral("(%1 + %2 - %3 - %4)").arg(income, other, cost, expense),
           sum("m.k IN ('xj', 'yh') AND m.p = 1", "m.q"), sum("m.k IN ('xj', 'yh') AND m.p = 1", "m.t"));
}

// Whether a row has any movement (";isnull=1" hides the others): a
// document that only gained or lost (stock found, a revaluation) moved the
// profit and the income, so its row stays and the rows shown add up to the
// period's.
const char* kMoved =
    " (xsqty <> 0 OR xstotal <> 0 OR xsthQty <> 0 OR xsthTotal <> 0 OR jhQty <> 0 OR jhTotal <> 0 OR jhthQty <> 0 OR "
    "jhthTotal <> 0 OR xjsk <> 0 OR xjfk <> 0 OR yhsk <> 0 OR yhfk <> 0 OR yszk <> 0 OR yfzk <> 0 OR fyTotal <> 0 OR "
    "qtsr <> 0 OR xsCostTotal <> 0 OR zsr <> 0 OR zzc <> 0 OR jlr <> 0) ";

int YearOf(const FilterString& f) {
  const int y = int(ToInt(f.value(QStringLiteral("year"))));
  return y > 0 ? y : QDate::currentDate().year();
}

// The twelve months of a year as p(m, b, e): calendar months, or the
// accounting periods ending in the year. In the current year the month still
// open counts too, from the day after the last close (from the beginning
// when no month was ever closed) to now, so a set that never closed a month
// shows its figures as its first accounting month.
QString MonthTable(bool calendar, int year, std::vector<Value>& binds) {
  if (calendar) {
    const QString y = Param(binds, Value(int64_t(year)));
    return QStringLiteral(
               "p(m, b, e) AS (WITH RECURSIVE n(m) AS (SELECT 1 UNION ALL SELECT m + 1 FROM n WHERE m < 12) SELECT m, "
               "printf('%04d-%02d-01', Y, m), printf('%04d-%02d-31', Y, m) FROM n)")
        .replace(QLatin1String("Y,"), y + u',');
  }
  const QString y = Param(binds, Value(QString::number(year)));
  const bool thisYear = year == QDate::currentDate().year();
  const QString closed = QStringLiteral("SELECT id, substr(beginDate, 1, 10) AS b, substr(EndDate, 1, 10) AS e FROM sysperiod "
                                        "WHERE type = 0 AND substr(EndDate, 1, 4) = %1")
                             .arg(y);
  const QString open = QStringLiteral(
                           " UNION ALL SELECT 1e18, ifnull((SELECT date(max(substr(EndDate, 1, 10)), '+1 day') FROM sysperiod "
                           "WHERE type = 0 AND ifnull(EndDate, '') <> ''), '0000-01-01'), '9999-12-31' WHERE (SELECT count(*) "
                           "FROM sysperiod WHERE type = 0 AND substr(EndDate, 1, 4) = %1) < 12")
                           .arg(y);
  return QStringLiteral("p(m, b, e) AS (SELECT row_number() OVER (ORDER BY b, id), b, e FROM (") + closed +
         (thisYear ? open : QString()) + QStringLiteral("))");
}

// ---------------------------------------------------------------- business status

void StatusByYear(ProcContext& c) {
  const FilterString f = procs::Sub(c, QStringLiteral("filter"));
  const int year = YearOf(f);
  std::vector<Value> binds;
  const QString moves = Movements(c, QStringLiteral("%1-01-01").arg(year), QStringLiteral("%1-12-31").arg(year), binds);
  const QString sql = QStringLiteral("WITH RECURSIVE n(Month) AS (SELECT 1 UNION ALL SELECT Month + 1 FROM n WHERE Month < 12), "
                                     "mv AS (") +
                      moves +
                      QStringLiteral("), r AS (SELECT n.Month, ") + Figures(ProfitBooked(c)) +
                      QStringLiteral(" FROM n LEFT JOIN mv AS m ON CAST(substr(m.date, 6, 2) AS INTEGER) = n.Month GROUP BY "
                                     "n.Month) SELECT * FROM r") +
                      (ToInt(f.value(QStringLiteral("isnull"))) == 1 ? QStringLiteral(" WHERE") + QLatin1String(kMoved) : QString()) +
                      QStringLiteral(" ORDER BY Month");
  procs::Answer(c, sql, binds);
}

void StatusByMonth(ProcContext& c) {
  const FilterString f = procs::Sub(c, QStringLiteral("filter"));
  const int year = YearOf(f);
  int month = int(ToInt(f.value(QStringLiteral("month"))));
  if (month < 1 || month > 12) month = QDate::currentDate().month();
  const QDate first(year, month, 1);
  std::vector<Value> binds;
  const QString from = Param(binds, Value(first.toString(QStringLiteral("yyyy-MM-dd"))));
  const QString days = Param(binds, Value(int64_t(first.daysInMonth())));
  const QString moves = Movements(c, first.toString(QStringLiteral("yyyy-MM-dd")),
                                  first.addMonths(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd")), binds);
  const QString sql = QStringLiteral("WITH RECURSIVE n(date, k) AS (SELECT %1, 1 UNION ALL SELECT date(date, '+1 day'), k + 1 "
                                     "FROM n WHERE k < %2), mv AS (").arg(from, days) +
                      moves + QStringLiteral("), r AS (SELECT n.date, ") + Figures(ProfitBooked(c)) +
                      QStringLiteral(" FROM n LEFT JOIN mv AS m ON m.date = n.date GROUP BY n.date) SELECT * FROM r") +
                      (ToInt(f.value(QStringLiteral("isnull"))) == 1 ? QStringLiteral(" WHERE") + QLatin1String(kMoved) : QString()) +
                      QStringLiteral(" ORDER BY date");
  procs::Answer(c, sql, binds);
}

void StatusByDay(ProcContext& c) {
  const FilterString f = procs::Sub(c, QStringLiteral("filter"));
  QString day = c.param(QStringLiteral("BeginDate")).trimmed().left(10);
  if (day.isEmpty()) day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  std::vector<Value> binds;
  const QString moves = Movements(c, day, day, binds);
  const bool noRed = ToInt(f.value(QStringLiteral("isred"))) == 1;
  const QString sql =
      QStringLiteral("WITH mv AS (") + moves +
      QStringLiteral("), r AS (SELECT CASE WHEN a.isred > 0 OR a.isredword > 0 THEN 1 ELSE 0 END AS isred, a.id, a.djType AS "
                     "djtype, a.wldw_id AS dw_id, a.code, ") +
      MemberFields(Dimension::Partner, QStringLiteral("w")) +
      QStringLiteral(", a.summery, ") + Figures(ProfitBooked(c)) +
      QStringLiteral(" FROM mv AS m JOIN djindex AS a ON a.id = m.billid LEFT JOIN baseWLDW AS w ON w.id = a.wldw_id") +
      (noRed ? QStringLiteral(" WHERE a.isred = 0 AND a.isredword = 0") : QString()) +
      QStringLiteral(" GROUP BY a.id) SELECT * FROM r ORDER BY code, id");
  procs::Answer(c, sql, binds);
}

// ---------------------------------------------------------------- the owner's figures and charts

// LBBBTJ: the figures of the period (id, xmName, value); LBBBFX with
// ";ListItem=": 7 sales by goods in the period, 6 sales, 8 collections
// (cash and bank received from partners), 9 gross profit, 5 net profit by month of the
// period (fullname "yyyy-mm", total).
void OwnerReport(ProcContext& c) {
  const QString type = c.param(QStringLiteral("QueryType")).trimmed();
  QString begin = c.param(QStringLiteral("BeginDate")).trimmed().left(10);
  QString end = c.param(QStringLiteral("EndDate")).trimmed().left(10);
  if (begin.isEmpty()) begin = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  if (end.isEmpty()) end = begin;
  std::vector<Value> binds;
  const QString moves = Movements(c, begin, end, binds);
  if (type == QLatin1String("LBBBTJ")) {
    struct Item {
      const char* name;
      const char* value;
    } const items[] = {{"销售金额", "xstotal"},     {"销售退货金额", "xsthTotal"}, {"销售收入", "xssrTotal"},
                       {"销售成本", "xsCostTotal"}, {"销售毛利", "xsmlTotal"},    {"进货金额", "jhTotal"},
                       {"进货退货金额", "jhthTotal"}, {"回款金额", "hkTotal"},       {"付款金额", "fkTotal"},
                       {"应收增加", "yszk"},        {"应付增加", "yfzk"},         {"费用合计", "fyTotal"},
                       {"其它收入", "qtsr"},        {"净利润", "jlr"}};
    QString rows;
    for (size_t i = 0; i < std::size(items); ++i) {
      if (i) rows += QStringLiteral(" UNION ALL ");
      rows += QStringLiteral("SELECT %1 AS id, '%2' AS xmName, printf('%.2f', %3) AS value FROM r")
                  .arg(i + 1)
                  .arg(QString::fromUtf8(items[i].name), QString::fromUtf8(items[i].value));
    }
    const QString sql = QStringLiteral("WITH mv AS (") + moves + QStringLiteral("), r AS (SELECT ") + Figures(ProfitBooked(c)) +
                        QStringLiteral(" FROM mv AS m) SELECT id, xmName, value FROM (") + rows +
                        QStringLiteral(") ORDER BY id");
    procs::Answer(c, sql, binds);
    return;
  }
  if (type != QLatin1String("LBBBFX")) throw Error(QStringLiteral("PX_Get_LBBB: 未知的查询类型 %1").arg(type));
  const int item = int(ToInt(procs::Sub(c, QStringLiteral("filter")).value(QStringLiteral("ListItem"))));
  if (item == 7) {
    const QString sql = QStringLiteral("WITH mv AS (") + moves +
                        QStringLiteral(") SELECT g.fullname, round(sum(CASE WHEN a.djType = %1 THEN l.discounttotal ELSE "
                                       "-l.discounttotal END), 4) AS total FROM djList AS l JOIN djindex AS a ON a.id = l.id "
                                       "JOIN basegoods AS g ON g.id = l.goodsid WHERE a.id IN (SELECT billid FROM mv WHERE k IN "
                                       "('%1', '%2')) AND a.djType IN (%1, %2) GROUP BY g.id ORDER BY total DESC, g.code")
                            .arg(kSale)
                            .arg(kSaleReturn);
    procs::Answer(c, sql, binds);
    return;
  }
  const char* field = item == 6 ? "xssrTotal" : item == 8 ? "hkTotal" : item == 9 ? "xsmlTotal" : item == 5 ? "jlr" : nullptr;
  if (!field) {
    procs::Answer(c, QStringLiteral("SELECT '' AS fullname, 0.0 AS total WHERE 0"));
    return;
  }
  const QString sql = QStringLiteral("WITH mv AS (") + moves +
                      QStringLiteral("), r AS (SELECT substr(m.date, 1, 7) AS fullname, ") + Figures(ProfitBooked(c)) +
                      QStringLiteral(" FROM mv AS m GROUP BY substr(m.date, 1, 7)) SELECT fullname, round(%1, 4) AS total "
                                     "FROM r ORDER BY fullname")
                          .arg(QLatin1String(field));
  procs::Answer(c, sql, binds);
}

// ---------------------------------------------------------------- accounts by month

// Per account of a kind (classes summing their subtree) the twelve month
// amounts of a year, signed by the kind (expense debit - credit, income
// credit - debit), as Total01..Total12 (or je1..je12), with the current
// month (fsTotal) and the year so far (Total).
QString AccountMonths(const ProcContext& c, bool calendar, int year, const QString& kmCondition, int sign,
                      std::vector<Value>& binds) {
  const QString months = MonthTable(calendar, year, binds);
  procs::Where w;
  w.add(QStringLiteral("d.dj_state = 2 AND d.id <> 0"));  // a year's profit transfer is no income or expense
  AddScopes(c, w, QStringLiteral("d"), false);
  const QString where = Bound(w, binds);
  QString cols;
  for (int m = 1; m <= 12; ++m)
    cols += QStringLiteral(", round(ifnull(sum(CASE WHEN s.m = %1 THEN s.v END), 0), 4) AS t%1").arg(m);
  return QStringLiteral("WITH ") + months +
         QStringLiteral(", v AS (SELECT d.km_id, p.m, %1 * (d.dbTotal - d.LendTotal) AS v FROM djKmDetail AS d JOIN p ON "
                        "substr(d.date, 1, 10) >= p.b AND substr(d.date, 1, 10) <= p.e")
             .arg(sign) +
         where +
         QStringLiteral("), k AS (SELECT a.id, a.code, a.fullname, a.name, a.pym, a.comment, a.par_id, a.par_jl, a.sonnum, "
                        "a.ordercode") +
         cols +
         QStringLiteral(" FROM baseKM AS a LEFT JOIN (SELECT v.m, v.v, x.id AS kid FROM v JOIN baseKM AS x ON x.id = v.km_id) "
                        "AS s ON s.kid IN (SELECT sr.id FROM baseKM AS sr WHERE ") +
         InSubtree(QStringLiteral("sr"), QStringLiteral("a")) + QStringLiteral(") WHERE a.del = 0 AND ") + kmCondition +
         QStringLiteral(" GROUP BY a.id)");
}

// The month the "current" figures stand for: today's within the chosen
// year, else the year's last.
int CurrentMonth(bool calendar, int year, sqlite3* db) {
  const QDate today = QDate::currentDate();
  if (calendar) return today.year() == year ? today.month() : 12;
  std::vector<Value> binds;
  const QString months = MonthTable(false, year, binds);
  Statement st(db, QStringLiteral("WITH ") + months + QStringLiteral(" SELECT count(*) FROM p WHERE p.b <= '%1'")
                       .arg(today.toString(QStringLiteral("yyyy-MM-dd"))));
  for (size_t i = 0; i < binds.size(); ++i) st.bind(int(i + 1), binds[i]);
  const int n = st.step() ? int(st.integer(0)) : 0;
  return n > 0 ? n : 12;
}

// PX_Get_NDFYBB: the expense accounts (kmtype 3), classes included, with
// je1..je12 and jesum.
void AnnualExpenses(ProcContext& c) {
  const FilterString f = procs::Sub(c, QStringLiteral("filter"));
  const bool calendar = f.value(QStringLiteral("itype")) != QLatin1String("0");
  std::vector<Value> binds;
  QString je, sum;
  for (int m = 1; m <= 12; ++m) {
    je += QStringLiteral(", t%1 AS je%1").arg(m);
    sum += QStringLiteral("%1t%2").arg(m > 1 ? QStringLiteral(" + ") : QString()).arg(m);
  }
  const QString sql = AccountMonths(c, calendar, YearOf(f), QStringLiteral("a.kmtype = 3"), 1, binds) +
                      QStringLiteral(" SELECT sonnum, id, par_id, par_jl, fullname, code, fullname AS kmname, name, pym, comment") + je +
                      QStringLiteral(", round(") + sum + QStringLiteral(", 4) AS jesum FROM k ORDER BY ordercode, code, id");
  procs::Answer(c, sql, binds);
}

// Reads a statement into a dataset.
void Read(sqlite3* db, const QString& sql, const std::vector<Value>& binds, DataSet& ds) {
  Statement st(db, sql);
  for (size_t i = 0; i < binds.size(); ++i) st.bind(int(i + 1), binds[i]);
  ReadResult(st, ds);
}

// One statement line of the operating result: the twelve months.
struct ResultLine {
  qint64 sonnum = 0, id = 0;
  QString code, name, shortName, pym, comment, interfaceName;
  Money months[12];
};

// PX_Get_LRB: the operating result: sales income, sales cost and gross
// profit (computed), the income accounts (kmtype 2), the expense accounts
// (kmtype 3), the other gains and losses and the net profit (computed: the
// documents' profit, AccountMoves.h; the other gains and losses are what
// the gross profit, the income and the expenses of the leaf accounts leave
// of it; without a profit account no such line, and the net profit is the
// gross profit + income - expenses); computed lines carry the interface
// name "利润".
// fsTotal is the current month, Total the year up to it, Total01..Total12
// each month.
void OperatingResult(ProcContext& c) {
  const FilterString f = procs::Sub(c, QStringLiteral("filter"));
  const bool calendar = f.value(QStringLiteral("itype")) != QLatin1String("0");
  const int year = YearOf(f);
  const int current = CurrentMonth(calendar, year, c.db());
  std::vector<ResultLine> lines(3);
  lines[0].name = QStringLiteral("销售收入");
  lines[1].name = QStringLiteral("销售成本");
  lines[2].name = QStringLiteral("销售毛利");
  {
    std::vector<Value> binds;
    const QString months = MonthTable(calendar, year, binds);
    procs::Where w;
    w.add(QStringLiteral("a.dj_state = 2"));
    w.in(QStringLiteral("a.djType"), {kSale, kSaleReturn});
    AddScopes(c, w, QStringLiteral("a"), false);
    const QString where = Bound(w, binds);
    DataSet ds;
    Read(c.db(),
         QStringLiteral("WITH ") + months +
             QStringLiteral(" SELECT p.m, round(sum(CASE WHEN a.djType = %1 THEN l.discounttotal ELSE -l.discounttotal END), 4) "
                            "AS inc, round(sum(CASE WHEN a.djType = %1 THEN l.costtotal ELSE -l.costtotal END), 4) AS cost FROM "
                            "djList AS l JOIN djindex AS a ON a.id = l.id JOIN p ON substr(a.date, 1, 10) >= p.b AND "
                            "substr(a.date, 1, 10) <= p.e")
                 .arg(kSale) +
             where + QStringLiteral(" GROUP BY p.m"),
         binds, ds);
    for (ds.first(); !ds.eof(); ds.next()) {
      const int m = int(ds.fieldByName(QStringLiteral("m")).asInteger());
      if (m < 1 || m > 12) continue;
      lines[0].months[m - 1] = ds.fieldByName(QStringLiteral("inc")).asMoney();
      lines[1].months[m - 1] = ds.fieldByName(QStringLiteral("cost")).asMoney();
      lines[2].months[m - 1] = lines[0].months[m - 1] - lines[1].months[m - 1];
    }
  }
  ResultLine profit;
  profit.name = QStringLiteral("净利润");
  for (int m = 0; m < 12; ++m) profit.months[m] = lines[2].months[m];
  for (int kind : {2, 3}) {
    std::vector<Value> binds;
    QString cols;
    for (int m = 1; m <= 12; ++m) cols += QStringLiteral(", t%1").arg(m);
    DataSet ds;
    Read(c.db(),
         AccountMonths(c, calendar, year, QStringLiteral("a.kmtype = %1").arg(kind), kind == 2 ? -1 : 1, binds) +
             QStringLiteral(" SELECT k.*, ifnull((SELECT i.name FROM baseKMInterface AS i WHERE i.km_id = k.id LIMIT 1), '') AS "
                            "iname FROM k ORDER BY ordercode, code, id"),
         binds, ds);
    for (ds.first(); !ds.eof(); ds.next()) {
      ResultLine l;
      l.sonnum = ds.fieldByName(QStringLiteral("sonnum")).asInteger();
      l.id = ds.fieldByName(QStringLiteral("id")).asInteger();
      l.code = ds.fieldByName(QStringLiteral("code")).asString();
      l.name = ds.fieldByName(QStringLiteral("fullname")).asString();
      l.shortName = ds.fieldByName(QStringLiteral("name")).asString();
      l.pym = ds.fieldByName(QStringLiteral("pym")).asString();
      l.comment = ds.fieldByName(QStringLiteral("comment")).asString();
      l.interfaceName = ds.fieldByName(QStringLiteral("iname")).asString();
      for (int m = 0; m < 12; ++m) {
        l.months[m] = ds.fieldByName(QStringLiteral("t%1").arg(m + 1)).asMoney();
        if (l.sonnum == 0) profit.months[m] += kind == 2 ? l.months[m] : -l.months[m];
      }
      lines.push_back(l);
    }
  }
  // the net profit is what the documents left on the balance sheet (the
  // profit account's movement); what the lines above do not explain is the
  // other gains and losses (discounts, stock found or lost, ...)
  ResultLine net;
  net.name = QStringLiteral("净利润");
  const bool booked = ProfitBooked(c);
  if (!booked) {
    for (int m = 0; m < 12; ++m) net.months[m] = profit.months[m];
  } else {
    std::vector<Value> binds;
    const QString months = MonthTable(calendar, year, binds);
    procs::Where w;
    w.add(QStringLiteral("r.billid <> 0"));
    AddScopes(c, w, QStringLiteral("r"), false);
    const QString where = Bound(w, binds);
    DataSet ds;
    Read(c.db(),
         QStringLiteral("WITH ") + months +
             QStringLiteral(" SELECT p.m, round(sum(r.lend - r.db), 4) AS v FROM (%1) AS r JOIN p ON r.date >= p.b AND r.date <= p.e")
                 .arg(AccountMoves(c.db()).ProfitSql({})) +
             where + QStringLiteral(" GROUP BY p.m"),
         binds, ds);
    for (ds.first(); !ds.eof(); ds.next()) {
      const int m = int(ds.fieldByName(QStringLiteral("m")).asInteger());
      if (m >= 1 && m <= 12) net.months[m - 1] = ds.fieldByName(QStringLiteral("v")).asMoney();
    }
  }
  if (booked) {
    profit.name = QStringLiteral("其它损益");
    profit.interfaceName = QStringLiteral("利润");
    for (int m = 0; m < 12; ++m) profit.months[m] = net.months[m] - profit.months[m];
    lines.push_back(profit);
  }
  lines.push_back(net);
  for (int i : {0, 1, 2}) lines[size_t(i)].interfaceName = QStringLiteral("利润");
  lines.back().interfaceName = QStringLiteral("利润");

  DataSet out;
  for (const char* name : {"sonnum", "id"}) out.addFieldDef(QLatin1String(name), FieldType::Integer);
  for (const char* name : {"code", "kmname", "fullName", "name", "pym", "comment", "InterfaceKMName"})
    out.addFieldDef(QLatin1String(name), FieldType::String, 200);
  out.addFieldDef(QStringLiteral("fsTotal"), FieldType::Money);
  out.addFieldDef(QStringLiteral("Total"), FieldType::Money);
  for (int m = 1; m <= 12; ++m) out.addFieldDef(QStringLiteral("Total%1").arg(m, 2, 10, QLatin1Char('0')), FieldType::Money);
  out.createDataSet();
  for (const ResultLine& l : lines) {
    Money year;
    for (int m = 0; m < current; ++m) year += l.months[m];
    std::vector<Value> row = {Value(int64_t(l.sonnum)), Value(int64_t(l.id)), Value(l.code), Value(l.name), Value(l.name),
                              Value(l.shortName), Value(l.pym), Value(l.comment), Value(l.interfaceName),
                              Value(l.months[current - 1]), Value(year)};
    for (const Money& m : l.months) row.push_back(Value(m));
    out.appendRecord(row);
  }
  c.setDataSet(out);
}

// PX_Get_KMMXZ: the movements of one account and its sub-accounts (kmStr
// ";id=N") in the range (report/AccountMoves.h: an interface account's
// from its ledger), one row per document and account: dbtotal what raised
// the account, Lendtotal what lowered it, each in the account's own
// direction, total the signed movement; ";isred=1" leaves out reversed
// documents and their copies; ";orderby=1" by document date, else by
// posting time.
void AccountLedgerRows(ProcContext& c) {
  const FilterString f = procs::Sub(c, QStringLiteral("filter"));
  const qint64 account = ToInt(procs::Sub(c, QStringLiteral("kmStr")).value(QStringLiteral("id")));
  QSet<qint64> ids;
  {
    Statement st(c.db(), QStringLiteral("SELECT k.id FROM baseKM AS k, baseKM AS r WHERE r.id = ?1 AND %1")
                             .arg(InSubtree(QStringLiteral("k"), QStringLiteral("r"))));
    st.bind(1, V(account));
    while (st.step()) ids.insert(st.integer(0));
  }
  AccountMoves::Range range{c.param(QStringLiteral("BeginDate")).trimmed().left(10),
                            c.param(QStringLiteral("EndDate")).trimmed().left(10), {}};
  const AccountMoves book(c.db());
  procs::Where w;
  AddScopes(c, w, QStringLiteral("m"), false);
  if (ToInt(f.value(QStringLiteral("isred"))) == 1) w.add(QStringLiteral("a.isred = 0 AND a.isredword = 0"));
  const QString order = ToInt(f.value(QStringLiteral("orderby"))) == 1 ? QStringLiteral("a.date, a.id")
                                                                        : QStringLiteral("ifnull(a.postDateTime, a.date), a.id");
  const QString side = AccountSideSql(QStringLiteral("k"));
  std::vector<Value> binds;
  const QString where = Bound(w, binds);
  procs::Answer(c,
                QStringLiteral("SELECT CASE WHEN a.isred > 0 OR a.isredword > 0 THEN 1 ELSE 0 END AS isred, a.djType, a.id, a.code, "
                               "substr(a.date, 1, 10) AS date, ") +
                    TypeCaptions(QStringLiteral("a.djType")) +
                    QStringLiteral(" AS dj_Caption, a.summery, a.comment, ifnull(z.code, '') AS zyCode, ifnull(z.fullname, '') AS "
                                   "zyName, k.code AS kmcode, k.fullname AS kmName, round(sum(CASE WHEN %1 > 0 THEN m.db ELSE "
                                   "m.lend END), 4) AS dbtotal, round(sum(CASE WHEN %1 > 0 THEN m.lend ELSE m.db END), 4) AS "
                                   "Lendtotal, round(sum((m.db - m.lend) * %1), 4) AS total FROM (%2) AS m JOIN djindex AS a ON "
                                   "a.id = m.billid JOIN baseKM AS k ON k.id = m.km_id LEFT JOIN baseZY AS z ON z.id = a.jsr_id")
                        .arg(side, book.Sql(range, ids)) +
                    where + QStringLiteral(" GROUP BY a.id, m.km_id ORDER BY ") + order,
                binds);
}

TOVRIN_REGISTER_PROC("PX_Get_JYZKNB", StatusByYear);
TOVRIN_REGISTER_PROC("PX_Get_JYZKYB", StatusByMonth);
TOVRIN_REGISTER_PROC("PX_Get_JYZKRB", StatusByDay);
TOVRIN_REGISTER_PROC("PX_Get_LBBB", OwnerReport);
TOVRIN_REGISTER_PROC("PX_Get_NDFYBB", AnnualExpenses);
TOVRIN_REGISTER_PROC("PX_Get_LRB", OperatingResult);
TOVRIN_REGISTER_PROC("PX_Get_KMMXZ", AccountLedgerRows);

}  // namespace

}  // namespace tovrin::server::report
