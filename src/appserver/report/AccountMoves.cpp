#include "appserver/report/AccountMoves.h"

#include <QDate>
#include <QStringList>

#include "appserver/SqlUtil.h"
#include "common/SqlText.h"

namespace tovrin::server::report {

namespace {

// The ledgers that feed interface accounts: the ledger, its row's value in
// debit terms (the row aliased x), the kinds of the stock ledger it reads
// (documents, openings) or the rows of the partner ledger it reads: a
// partner's rows (which also name the document's employee) feed the
// partner accounts, the rows of an employee alone (his openings) the
// employees' accounts.
struct FeedDef {
  const char* name;
  int ledger;  // 0 baseGoodsFlow f, 1 djArapFlow l
  const char* value;
  const char* kinds;
};
constexpr const char* kPartnerRows = "ifnull(x.wldw_id, 0) <> 0";
constexpr const char* kEmployeeRows = "ifnull(x.wldw_id, 0) = 0";
const FeedDef kFeeds[] = {
    {"库存商品", 0, "x.total", "''"},
    {"借出商品", 0, "x.costtotal", "'jc'"},
    {"委托代销商品", 0, "x.costtotal", "'wtkc', 'wt'"},
    {"委外加工商品", 0, "x.costtotal", "'ww'"},
    {"借入商品", 0, "-x.costtotal", "'jj'"},
    {"受托代销商品", 0, "-x.costtotal", "'stkc', 'st'"},
    {"应收款合计", 1, "x.ystotal", kPartnerRows},
    {"预付账款", 1, "x.yufutotal", kPartnerRows},
    {"应付款合计", 1, "-x.yftotal", kPartnerRows},
    {"预收账款", 1, "-x.yushoutotal", kPartnerRows},
    {"职员应收款", 1, "x.ystotal + x.yufutotal", kEmployeeRows},
    {"职员应付款", 1, "-x.yftotal - x.yushoutotal", kEmployeeRows},
};
const char* kProfit = "利润";

QString Ids(const QSet<qint64>& ids) {
  QStringList out;
  for (qint64 id : ids) out << QString::number(id);
  out.sort();
  return out.isEmpty() ? QStringLiteral("0") : out.join(u',');
}

// The range's conditions on a date column.
QString InRange(const QString& column, const AccountMoves::Range& r) {
  QString sql;
  auto day = [](const QString& t) {
    const QDate d = QDate::fromString(t.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
  };
  const QString from = day(r.from), to = day(r.to), before = day(r.before);
  if (!from.isEmpty()) sql += QStringLiteral(" AND %1 >= %2").arg(column, QuotedStr(from));
  if (!to.isEmpty()) sql += QStringLiteral(" AND %1 < %2").arg(column, QuotedStr(to + u'~'));
  if (!before.isEmpty()) sql += QStringLiteral(" AND %1 < %2").arg(column, QuotedStr(before));
  return sql;
}

// A signed sum s of a group split into its debit and credit.
QString Split(const QString& s) {
  return QStringLiteral("CASE WHEN %1 > 0 THEN %1 ELSE 0 END AS db, CASE WHEN %1 < 0 THEN -(%1) ELSE 0 END AS lend").arg(s);
}

bool OnSheet(int accountClass) { return accountClass == 1 || accountClass == 2 || accountClass == 5; }

}  // namespace

QString AccountClassSql(const QString& k) {
  return QStringLiteral("(CASE WHEN ifnull(%1.par_jl, '') IN ('', '0,') THEN %1.id WHEN %1.par_jl LIKE '0,%' THEN "
                        "CAST(substr(%1.par_jl, 3) AS INTEGER) ELSE CAST(%1.par_jl AS INTEGER) END)")
      .arg(k);
}

QString AccountSideSql(const QString& k) {
  return QStringLiteral("(CASE WHEN %1 IN (2, 3, 5) THEN -1 ELSE 1 END)").arg(AccountClassSql(k));
}

AccountMoves::AccountMoves(sqlite3* db) : db_(db) {
  Statement st(db, QStringLiteral("SELECT i.name, k.id, %1 FROM baseKMInterface AS i JOIN baseKM AS k ON k.id = i.km_id AND "
                                  "ifnull(k.del, 0) = 0")
                       .arg(AccountClassSql(QStringLiteral("k"))));
  while (st.step()) {
    const QString name = st.text(0);
    const qint64 id = st.integer(1);
    const bool sheet = OnSheet(int(st.integer(2)));
    if (name == QString::fromUtf8(kProfit)) {
      profit_ = id;
      profitOnSheet_ = sheet;
      continue;
    }
    for (const FeedDef& d : kFeeds)
      if (name == QString::fromUtf8(d.name))
        feeds_.push_back({id, sheet, d.ledger, QString::fromLatin1(d.value), QString::fromLatin1(d.kinds)});
  }
}

QSet<qint64> AccountMoves::FedAccounts() const {
  QSet<qint64> out;
  for (const Feed& f : feeds_) out.insert(f.account);
  if (profit_ > 0) out.insert(profit_);
  return out;
}

QString AccountMoves::accountRows(const Range& r, const std::optional<QSet<qint64>>& accounts, bool balanceSheetOnly) const {
  QString sql = QStringLiteral("SELECT d.km_id AS km_id, d.id AS billid, substr(d.date, 1, 10) AS date, d.dbTotal AS db, "
                               "d.LendTotal AS lend, ifnull(d.wldw_id, 0) AS wldw_id, ifnull(d.jsr_id, 0) AS jsr_id, "
                               "ifnull(d.dep_id, 0) AS dep_id FROM djKmDetail AS d");
  if (balanceSheetOnly) sql += QStringLiteral(" JOIN baseKM AS k ON k.id = d.km_id");
  sql += QStringLiteral(" WHERE d.dj_state = 2 AND d.km_id NOT IN (%1)").arg(Ids(FedAccounts()));
  if (accounts) sql += QStringLiteral(" AND d.km_id IN (%1)").arg(Ids(*accounts));
  if (balanceSheetOnly) sql += QStringLiteral(" AND %1 IN (1, 2, 5)").arg(AccountClassSql(QStringLiteral("k")));
  return sql + InRange(QStringLiteral("d.date"), r);
}

QString AccountMoves::ledgerRows(const Feed& f, const Range& r, bool openings) const {
  // the ledger's table (aliased x) and its rows of the feed; per document
  // and day (and partner, on the partner ledger) the signed sum
  const bool stock = f.ledger == 0;
  const QString from = stock ? QStringLiteral(" FROM baseGoodsFlow AS x WHERE x.kind IN (%1) AND").arg(f.kinds)
                             : QStringLiteral(" FROM djArapFlow AS x WHERE %1 AND").arg(f.kinds);
  const QString& value = f.value;
  const QString rows = from + (openings ? QStringLiteral(" x.billid = 0") : QStringLiteral(" x.billid <> 0") + InRange(QStringLiteral("x.date"), r));
  if (openings) return QStringLiteral("SELECT %1 AS km_id, sum(%2) AS total").arg(f.account).arg(value) + rows;
  // the stock ledger's partner is the document's; the partner ledger's row names its own, and the employee
  const QString partner = stock ? QStringLiteral("max(x.wldw_id)") : QStringLiteral("ifnull(x.wldw_id, 0)");
  const QString employee = stock ? QStringLiteral("0") : QStringLiteral("max(ifnull(x.zy_id, 0))");
  return QStringLiteral("SELECT %1 AS km_id, g.billid, g.date, %2, %3 AS wldw_id, %4 AS jsr_id, ifnull(a.dep_id, 0) AS dep_id "
                        "FROM (SELECT x.billid, substr(x.date, 1, 10) AS date, %5 AS wldw_id, %6 AS jsr_id, round(sum(%7), 4) "
                        "AS s%8 GROUP BY x.billid, substr(x.date, 1, 10)%9) AS g LEFT JOIN djindex AS a ON a.id = g.billid "
                        "WHERE g.s <> 0")
      .arg(f.account)
      .arg(Split(QStringLiteral("g.s")), stock ? QStringLiteral("ifnull(a.wldw_id, g.wldw_id)") : QStringLiteral("g.wldw_id"),
           stock ? QStringLiteral("ifnull(a.jsr_id, 0)") : QStringLiteral("g.jsr_id"), partner, employee, value, rows,
           stock ? QString() : QStringLiteral(", ifnull(x.wldw_id, 0)"));
}

QString AccountMoves::profitRows(const Range& r) const {
  QStringList parts{accountRows(r, std::nullopt, true)};
  for (const Feed& f : feeds_)
    if (f.balanceSheet) parts << ledgerRows(f, r, false);
  return QStringLiteral("SELECT %1 AS km_id, p.billid, p.date, CASE WHEN p.s < 0 THEN -p.s ELSE 0 END AS db, CASE WHEN p.s > 0 "
                        "THEN p.s ELSE 0 END AS lend, ifnull(a.wldw_id, 0) AS wldw_id, ifnull(a.jsr_id, 0) AS jsr_id, "
                        "ifnull(a.dep_id, 0) AS dep_id FROM (SELECT billid, date, round(sum(db - lend), 4) AS s FROM (%2) GROUP "
                        "BY billid, date) AS p LEFT JOIN djindex AS a ON a.id = p.billid WHERE p.s <> 0")
      .arg(profit_)
      .arg(parts.join(QStringLiteral(" UNION ALL ")));
}

QString AccountMoves::Sql(const Range& range, const std::optional<QSet<qint64>>& accounts) const {
  const QSet<qint64> fed = FedAccounts();
  QStringList parts;
  bool unfed = !accounts;
  if (accounts)
    for (qint64 id : *accounts)
      if (!fed.contains(id)) unfed = true;
  if (unfed) parts << accountRows(range, accounts, false);
  for (const Feed& f : feeds_)
    if (!accounts || accounts->contains(f.account)) parts << ledgerRows(f, range, false);
  if (profit_ > 0 && (!accounts || accounts->contains(profit_))) parts << profitRows(range);
  if (parts.isEmpty())
    return QStringLiteral("SELECT 0 AS km_id, 0 AS billid, '' AS date, 0 AS db, 0 AS lend, 0 AS wldw_id, 0 AS jsr_id, 0 AS "
                          "dep_id WHERE 0");
  return parts.join(QStringLiteral(" UNION ALL "));
}

QString AccountMoves::OpeningsSql() const {
  QSet<qint64> ledgerFed;
  for (const Feed& f : feeds_) ledgerFed.insert(f.account);
  QStringList parts{QStringLiteral("SELECT k.id AS km_id, ifnull(k.qctotal, 0) AS total FROM baseKM AS k WHERE ifnull(k.del, 0) = 0 "
                                   "AND k.id NOT IN (%1)")
                        .arg(Ids(ledgerFed))};
  // a fed account's opening in its own direction: debit terms turned for a credit account
  for (const Feed& f : feeds_)
    parts << QStringLiteral("SELECT o.km_id, o.total * (SELECT %1 FROM baseKM AS k WHERE k.id = o.km_id) FROM (%2) AS o")
                 .arg(AccountSideSql(QStringLiteral("k")), ledgerRows(f, Range{}, true));
  return parts.join(QStringLiteral(" UNION ALL "));
}

QString AccountMoves::BalancesSql(const Range& range, const std::optional<QSet<qint64>>& accounts) const {
  return QStringLiteral("SELECT km_id, round(sum(total), 4) AS total FROM (%1 UNION ALL SELECT m.km_id, (m.db - m.lend) * %2 FROM "
                        "(%3) AS m JOIN baseKM AS k ON k.id = m.km_id) GROUP BY km_id")
      .arg(OpeningsSql(), AccountSideSql(QStringLiteral("k")), Sql(range, accounts));
}

Money AccountMoves::ProfitOf(const QString& billCondition) const {
  if (profit_ <= 0) return Money();
  Statement st(db_, QStringLiteral("SELECT round(ifnull(sum(lend - db), 0), 4) FROM (%1) WHERE %2").arg(profitRows(Range{}), billCondition));
  return st.step() ? Money::fromDouble(st.real(0)) : Money();
}

}  // namespace tovrin::server::report
