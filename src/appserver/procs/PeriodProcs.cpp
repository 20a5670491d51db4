// Month and year close, the deletion of a closed year's data, the rebuild
// and the repair of the account set. Each runs in the request's one
// transaction and is the administrator's alone.
//
// A year is closed in one of two ways. With single-year books every posted
// document (and, when asked, the drafts and finished orders) is folded into
// opening values: the stock, custody and partner ledgers keep one opening
// row per key with the sums, the accounts take their balance as opening
// value, the documents are removed and the books wait to be opened again.
// With multi-year books the documents stay; the year is recorded and its
// profit carried over (TransferProfit). Either way the months start again at period 1 the day after the close.
#include "appserver/procs/PeriodProcs.h"

#include <QDate>

#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/AccountMoves.h"
#include "appserver/schema/LineSums.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"
#include "common/Money.h"
#include "common/SqlText.h"

namespace tovrin::server::procs {

namespace {

const QString kNoRight = QStringLiteral("您没有执行该操作的权限!");
const char* const kOpeningDate = "1900-01-01";
constexpr int kMaxMonthCloses = 11;

QString DayText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// The work of a menu module takes that module's right (the administrator
// holds every right), also when the request does not come through the menu.
void RequireRight(ProcContext& c, const char* module) {
  if (!bills::HasRight(c.db(), c.operatorId(), QString::fromLatin1(module))) throw Error(kNoRight);
}

qint64 Number(sqlite3* db, const QString& sql, const std::vector<Value>& binds = {}) {
  Statement st = ServerStatement(db, sql);
  for (size_t i = 0; i < binds.size(); ++i) st.bind(int(i + 1), binds[i]);
  return st.step() ? st.integer(0) : 0;
}

QString Text(sqlite3* db, const QString& sql, const std::vector<Value>& binds = {}) {
  Statement st = ServerStatement(db, sql);
  for (size_t i = 0; i < binds.size(); ++i) st.bind(int(i + 1), binds[i]);
  return st.step() ? st.text(0) : QString();
}


int CurrentPeriod(sqlite3* db) {
  const int n = Text(db, QStringLiteral("SELECT sysValue FROM sysData WHERE name = 'JxcPeriodNow'")).toInt();
  return n > 0 ? n : 1;
}

QString FirstDocumentDate(sqlite3* db) {
  const QString first = Text(db, QStringLiteral("SELECT min(date) FROM djindex WHERE dj_state = 2"));
  return first.isEmpty() ? DayText(QDate::currentDate()) : first.left(10);
}

// The row of the current month, made when the months were never closed.
void EnsureCurrentMonth(sqlite3* db) {
  const int n = CurrentPeriod(db);
  if (Number(db, QStringLiteral("SELECT count(*) FROM sysperiod WHERE type = 0 AND id = ?1"), {V(n)}) > 0) return;
  Statement ins(db, QStringLiteral("INSERT INTO sysperiod(id, type, name, beginDate, EndDate, djnum) VALUES(?1, 0, '', ?2, '', 0)"));
  ins.bind(1, V(n)).bind(2, FirstDocumentDate(db));
  ins.step();
}

qint64 PostedBetween(sqlite3* db, const QString& begin, const QString& end) {
  return Number(db, QStringLiteral("SELECT count(*) FROM djindex WHERE dj_state = 2 AND date >= ?1 AND date <= ?2"),
                {Value(begin), Value(end + QStringLiteral("~"))});
}

QDate DateParam(const ProcContext& c, const char* key) {
  const QString text = c.param(QLatin1String(key)).trimmed().left(10);
  const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
  if (!d.isValid()) throw Error(QStringLiteral("日期[%1]不正确").arg(text));
  return d;
}

// P_SYS_UP_PeriodClose: type 0 closes the current month at Date under Name,
// 1 takes the last close back.
void PeriodClose(ProcContext& c) {
  RequireRight(c, "5007");
  sqlite3* db = c.db();
  EnsureCurrentMonth(db);
  const int n = CurrentPeriod(db);
  if (ToInt(c.param(QStringLiteral("type"))) == 1) {
    if (n <= 1) throw Error(QStringLiteral("当系统中只剩下本会计月时，不能做反月结存操作！"));
    Statement del(db, QStringLiteral("DELETE FROM sysperiod WHERE type = 0 AND id >= ?1"));
    del.bind(1, V(n));
    del.step();
    Statement open(db, QStringLiteral("UPDATE sysperiod SET EndDate = '', djnum = 0 WHERE type = 0 AND id = ?1"));
    open.bind(1, V(n - 1));
    open.step();
    SetSysDataValue(db, QStringLiteral("JxcPeriodNow"), QString::number(n - 1));
    return;
  }
  if (n > kMaxMonthCloses) throw Error(QStringLiteral("本年已做了11次月结存，请直接做年结存操作！"));
  const QDate end = DateParam(c, "Date");
  const QString begin = Text(db, QStringLiteral("SELECT beginDate FROM sysperiod WHERE type = 0 AND id = ?1"), {V(n)});
  if (DayText(end) < begin.left(10)) throw Error(QStringLiteral("本月结束日期不能早于本月开始日期[%1]").arg(begin.left(10)));
  QString name = c.input().escaped(QStringLiteral("Name")).trimmed();
  if (name.isEmpty()) name = QStringLiteral("%1月").arg(end.month());
  Statement up(db, QStringLiteral("UPDATE sysperiod SET EndDate = ?2, name = ?3, djnum = ?4 WHERE type = 0 AND id = ?1"));
  up.bind(1, V(n)).bind(2, DayText(end)).bind(3, name).bind(4, V(PostedBetween(db, begin, DayText(end))));
  up.step();
  Statement next(db, QStringLiteral("INSERT INTO sysperiod(id, type, name, beginDate, EndDate, djnum) VALUES(?1, 0, '', ?2, '', 0)"));
  next.bind(1, V(n + 1)).bind(2, DayText(end.addDays(1)));
  next.step();
  SetSysDataValue(db, QStringLiteral("JxcPeriodNow"), QString::number(n + 1));
}

// The closed year's row; the months start again at 1 tomorrow.
void RecordYear(sqlite3* db, const QString& name) {
  EnsureCurrentMonth(db);
  const QString begin = Text(db, QStringLiteral("SELECT ifnull(min(beginDate), '') FROM sysperiod WHERE type = 0"));
  const QString today = DayText(QDate::currentDate());
  Statement ins(db, QStringLiteral("INSERT INTO sysperiod(id, type, name, beginDate, EndDate, djnum) VALUES("
                                   "(SELECT ifnull(max(id), 0) + 1 FROM sysperiod WHERE type = 1), 1, ?1, ?2, ?3, ?4)"));
  ins.bind(1, name).bind(2, begin).bind(3, today).bind(4, V(PostedBetween(db, begin, today)));
  ins.step();
  ExecOrThrow(db, QStringLiteral("DELETE FROM sysperiod WHERE type = 0"));
  Statement first(db, QStringLiteral("INSERT INTO sysperiod(id, type, name, beginDate, EndDate, djnum) VALUES(1, 0, '', ?1, '', 0)"));
  first.bind(1, DayText(QDate::currentDate().addDays(1)));
  first.step();
  SetSysDataValue(db, QStringLiteral("JxcPeriodNow"), QStringLiteral("1"));
}

QString OrderTypeList() {
  QStringList types;
  for (int t : bills::AllTypes())
    if (bills::IsOrderType(t)) types << QString::number(t);
  return types.isEmpty() ? QStringLiteral("-1") : types.join(QLatin1Char(','));
}

// The accounts fed by the ledgers (their account rows are not theirs to keep).
QString FedIds(const report::AccountMoves& book) {
  QStringList ids;
  for (qint64 id : book.FedAccounts()) ids << QString::number(id);
  return ids.isEmpty() ? QStringLiteral("0") : ids.join(u',');
}

// Removes the documents of temp.gone with their lines and account rows; the
// monthly line sums lose them at once, not line by line.
void RemoveDocuments(sqlite3* db) {
  QString e;
  const bool ok = schema::RemoveFromLineSums(db, QStringLiteral("SELECT id FROM temp.gone"), [db] {
    for (const char* t : {"djKmDetail", "djList", "djindex"})
      DeleteRows(db, QLatin1String(t), QStringLiteral("id IN (SELECT id FROM temp.gone)"));
  }, &e);
  if (!ok) throw Error(e);
}

// Folds the posted documents dated up to `until` into opening values (the
// real stock's rows by goods, warehouse and batch, the partner kinds' by
// partner too); with
// `drafts` the drafts and finished orders of that time go too. Open orders stay.
void FoldIntoOpening(sqlite3* db, const QString& until, bool drafts) {
  const QString orders = OrderTypeList();
  ExecOrThrow(db, QStringLiteral("DROP TABLE IF EXISTS temp.gone; CREATE TEMP TABLE gone(id INTEGER PRIMARY KEY);"
                                 "DROP TABLE IF EXISTS temp.folded; CREATE TEMP TABLE folded(id INTEGER PRIMARY KEY)"));
  Statement pick(db, QStringLiteral("INSERT INTO temp.folded(id) SELECT id FROM djindex WHERE dj_state = 2 AND date <= ?1 AND "
                                    "NOT (djType IN (%1) AND ifnull(isOver, 0) = 0)")
                         .arg(orders));
  pick.bind(1, until + QStringLiteral("~"));
  pick.step();
  ExecOrThrow(db, QStringLiteral("INSERT INTO temp.gone(id) SELECT id FROM temp.folded"));
  if (drafts) {
    Statement more(db, QStringLiteral("INSERT OR IGNORE INTO temp.gone(id) SELECT id FROM djindex WHERE date <= ?1 AND "
                                      "(dj_state < 2 OR (djType IN (%1) AND ifnull(isOver, 0) <> 0))")
                           .arg(orders));
    more.bind(1, until + QStringLiteral("~"));
    more.step();
  }
  // what the folded documents (and the years' profit transfers) left in the
  // profit account becomes its opening, as the ledgers' rows become theirs
  const report::AccountMoves book(db);
  if (book.ProfitAccount() > 0) {
    const Money profit = book.ProfitOf(QStringLiteral("(billid IN (SELECT id FROM temp.folded) OR (billid = 0 AND date <= %1))")
                                           .arg(QuotedStr(until)));
    Statement up(db, QStringLiteral("UPDATE baseKM SET qctotal = round(ifnull(qctotal, 0) + ?1, 4) WHERE id = ?2"));
    up.bind(1, Value(profit.toDouble())).bind(2, V(book.ProfitAccount()));
    up.step();
  }
  // the ledgers: one opening row per key with the sums of the old ones
  const QString keep = QStringLiteral("billid = 0 OR billid IN (SELECT id FROM temp.folded)");
  ExecOrThrow(db, QStringLiteral(
      "DROP TABLE IF EXISTS temp.sums;"
      "CREATE TEMP TABLE sums AS SELECT kind, goodsid, stockid, goodspc, CASE WHEN kind = '' THEN 0 ELSE wldw_id END AS "
      "wldw_id, round(sum(qty), 4) AS qty, round(sum(total), 4) AS total, round(sum(costtotal), 4) AS costtotal, "
      "round(sum(fdwqty), 4) AS fdwqty FROM baseGoodsFlow WHERE %1 "
      "GROUP BY kind, goodsid, stockid, goodspc, CASE WHEN kind = '' THEN 0 ELSE wldw_id END;").arg(keep));
  DeleteRows(db, QStringLiteral("baseGoodsFlow"), keep);
  ExecOrThrow(db, QStringLiteral(
      "INSERT INTO baseGoodsFlow(billid, orderid, djType, date, kind, goodsid, stockid, goodspc, wldw_id, qty, total, costtotal, "
      "fdwqty) SELECT 0, 0, 0, '%1', kind, goodsid, stockid, goodspc, wldw_id, qty, total, costtotal, fdwqty FROM temp.sums "
      "WHERE qty <> 0 OR total <> 0 OR costtotal <> 0;"
      "DROP TABLE temp.sums;"
      "CREATE TEMP TABLE sums AS SELECT wldw_id, zy_id, round(sum(ystotal), 4) AS ys, round(sum(yftotal), 4) AS yf, "
      "round(sum(yushoutotal), 4) AS yus, round(sum(yufutotal), 4) AS yuf FROM djArapFlow WHERE %2 GROUP BY wldw_id, zy_id;")
                      .arg(QLatin1String(kOpeningDate), keep));
  DeleteRows(db, QStringLiteral("djArapFlow"), keep);
  ExecOrThrow(db, QStringLiteral(
      "INSERT INTO djArapFlow(billid, djType, date, wldw_id, zy_id, ystotal, yftotal, yushoutotal, yufutotal) "
      "SELECT 0, 0, '%1', wldw_id, zy_id, ys, yf, yus, yuf FROM temp.sums WHERE ys <> 0 OR yf <> 0 OR yus <> 0 OR yuf <> 0;"
      "DROP TABLE temp.sums;"
      "UPDATE baseKM SET qctotal = round(ifnull(qctotal, 0) + %3 * (SELECT ifnull(sum(d.dbTotal - d.LendTotal), 0) FROM "
      "djKmDetail AS d WHERE d.km_id = baseKM.id AND d.dj_state = 2 AND (d.id IN (SELECT id FROM temp.folded) OR (d.id = 0 AND "
      "d.date <= '%2'))), 4) WHERE id NOT IN (%4);"
      "DELETE FROM djKmDetail WHERE id = 0 AND date <= '%2'")
                          .arg(QLatin1String(kOpeningDate), until + QStringLiteral("~"),
                               report::AccountSideSql(QStringLiteral("baseKM")), FedIds(book)));
  RemoveDocuments(db);
  ExecOrThrow(db, QStringLiteral("DROP TABLE temp.gone; DROP TABLE temp.folded"));
}

// PX_UP_NJCDNZNO: the year close of single-year books (cleareOrder "1":
// drafts and finished orders go as well).
void YearCloseSingle(ProcContext& c) {
  RequireRight(c, "5008");
  sqlite3* db = c.db();
  RecordYear(db, QStringLiteral("%1年").arg(QDate::currentDate().year()));
  FoldIntoOpening(db, QStringLiteral("9999-12-31"), c.param(QStringLiteral("cleareOrder")).trimmed() == QLatin1String("1"));
  SetSysDataValue(db, QStringLiteral("isOpen"), QStringLiteral("0"));
}

// The account bound to an interface name; made (a top-level account) when
// the account set has none yet.
qint64 InterfaceAccount(sqlite3* db, const QString& name, const QString& code) {
  const qint64 bound = Number(db, QStringLiteral("SELECT k.id FROM baseKMInterface AS i JOIN baseKM AS k ON k.id = i.km_id "
                                                 "WHERE i.name = ?1 AND k.del = 0"),
                              {Value(name)});
  if (bound > 0) return bound;
  const qint64 id = Number(db, QStringLiteral("SELECT ifnull(max(id), 0) + 1 FROM baseKM"));
  const bool taken = Number(db, QStringLiteral("SELECT count(*) FROM baseKM WHERE code = ?1"), {Value(code)}) > 0;
  const QString own = taken ? QString::number(id) : code;
  Statement km(db, QStringLiteral("INSERT INTO baseKM(id, code, fullname, name, kmtype, par_id, par_jl, leveal, sonnum, ordercode) "
                                  "VALUES(?1, ?2, ?3, ?3, 4, 0, ?4, 1, 0, ?2)"));
  km.bind(1, V(id)).bind(2, own).bind(3, name).bind(4, QStringLiteral("0,%1,").arg(id));
  km.step();
  Statement bind(db, QStringLiteral("INSERT OR REPLACE INTO baseKMInterface(name, km_id) VALUES(?1, ?2)"));
  bind.bind(1, name).bind(2, V(id));
  bind.step();
  return id;
}

// The profit of the year begin..end as the operating result counts it (the
// profit account's movements of the year's documents; without a profit
// account the margin of sales and sales returns, the income accounts less
// the expense accounts) goes through 本年利润 into 实收资本 (isbnlr 0) or 未分配利润 (1):
// rows without a document (id 0, kYearTransferRow) dated the last day bring
// every income and expense account's movement of the year back to nothing.
void TransferProfit(sqlite3* db, const QString& begin, const QString& end, bool undistributed, const QString& operatorId) {
  const QString range = QStringLiteral("substr(%1, 1, 10) >= ?1 AND substr(%1, 1, 10) <= ?2");
  const std::vector<Value> dates = {Value(begin), Value(end)};
  Statement margin(db, QStringLiteral("SELECT round(ifnull(sum(CASE WHEN a.djType = 1 THEN l.discounttotal - l.costtotal ELSE "
                                      "l.costtotal - l.discounttotal END), 0), 4) FROM djList AS l JOIN djindex AS a ON a.id = "
                                      "l.id WHERE a.dj_state = 2 AND a.djType IN (1, 2) AND ") +
                           range.arg(QStringLiteral("a.date")));
  margin.bind(1, dates[0]).bind(2, dates[1]);
  Money profit = margin.step() ? Money::fromDouble(margin.real(0)) : Money();
  std::vector<std::pair<qint64, Money>> moves;  // account, debit less credit of the year
  Statement st(db, QStringLiteral("SELECT d.km_id, round(sum(d.dbTotal - d.LendTotal), 4) FROM djKmDetail AS d JOIN baseKM AS k ON "
                                  "k.id = d.km_id WHERE d.dj_state = 2 AND d.id <> 0 AND k.kmtype IN (2, 3) AND ") +
                   range.arg(QStringLiteral("d.date")) + QStringLiteral(" GROUP BY d.km_id ORDER BY d.km_id"));
  st.bind(1, dates[0]).bind(2, dates[1]);
  while (st.step()) {
    const Money v = Money::fromDouble(st.real(1));
    if (v == Money()) continue;
    moves.emplace_back(st.integer(0), v);
    profit -= v;
  }
  // with a profit account the year's profit is what it gathered from the year's documents
  const report::AccountMoves accounts(db);
  if (accounts.ProfitAccount() > 0)
    profit = accounts.ProfitOf(QStringLiteral("billid <> 0 AND date >= %1 AND date <= %2").arg(QuotedStr(begin), QuotedStr(end)));
  if (moves.empty() && profit == Money()) return;
  const QString targetName = undistributed ? QStringLiteral("未分配利润") : QStringLiteral("实收资本");
  const qint64 year = InterfaceAccount(db, QStringLiteral("本年利润"), QStringLiteral("302"));
  const qint64 target = InterfaceAccount(db, targetName, undistributed ? QStringLiteral("303") : QStringLiteral("301"));
  Statement row(db, QStringLiteral("INSERT INTO djKmDetail(id, km_id, type, dbTotal, LendTotal, dj_state, date, wldw_id, jsr_id, "
                                   "dep_id, czy_id, comment) VALUES(0, ?1, ?2, ?3, ?4, 2, ?5, 0, 0, 0, ?6, ?7)"));
  const QString comment = QStringLiteral("年结存：本年利润转入") + targetName;
  auto book = [&](qint64 km, const Money& debit) {  // a negative debit is a credit
    row.reset();
    row.bind(1, V(km)).bind(2, V(kYearTransferRow));
    const bool credit = debit < Money();
    row.bind(3, Value(credit ? 0.0 : debit.toDouble())).bind(4, Value(credit ? -debit.toDouble() : 0.0));
    row.bind(5, end).bind(6, V(ToInt(operatorId))).bind(7, comment);
    row.step();
  };
  for (const auto& [km, v] : moves) book(km, -v);
  book(year, -profit);
  book(year, profit);
  book(target, -profit);
}

// PX_UP_NJCDNZYES: the year close of multi-year books (yearName; isbnlr
// where the year's profit goes).
void YearCloseMulti(ProcContext& c) {
  RequireRight(c, "5008");
  const QString name = c.input().escaped(QStringLiteral("yearName")).trimmed();
  if (name.isEmpty()) throw Error(QStringLiteral("请输入年结存名称"));
  sqlite3* db = c.db();
  EnsureCurrentMonth(db);
  const QString begin = Text(db, QStringLiteral("SELECT ifnull(min(beginDate), '') FROM sysperiod WHERE type = 0")).left(10);
  TransferProfit(db, begin, DayText(QDate::currentDate()), ToInt(c.param(QStringLiteral("isbnlr"))) == 1, c.operatorId());
  RecordYear(db, name);
}

// PX_DEL_NJCXXB: the data of a closed year (id, not the last year) are
// folded into opening values.
void DeleteYearData(ProcContext& c) {
  RequireRight(c, "5010");
  sqlite3* db = c.db();
  const qint64 id = ToInt(c.required(QStringLiteral("id")));
  const qint64 last = Number(db, QStringLiteral("SELECT ifnull(max(id), 0) FROM sysperiod WHERE type = 1"));
  const QString end = Text(db, QStringLiteral("SELECT EndDate FROM sysperiod WHERE type = 1 AND id = ?1"), {V(id)});
  if (end.isEmpty() || id >= last) throw Error(QStringLiteral("操作无效"));
  FoldIntoOpening(db, end.left(10), true);
  Statement up(db, QStringLiteral("UPDATE sysperiod SET djnum = 0 WHERE type = 1 AND id <= ?1"));
  up.bind(1, V(id));
  up.step();
}

// P_SYS_Up_Restart: the books start afresh. Posted documents and their
// ledger rows go; DelDraft 1 the drafts, DelOrderform 1 every order (0 keeps
// them: refused while a posted order carries a payment), DelKmInfo 1 the
// opening values of stock and accounts.
void Restart(ProcContext& c) {
  RequireRight(c, "500404");
  sqlite3* db = c.db();
  const QString orders = OrderTypeList();
  const bool dropOrders = ToInt(c.param(QStringLiteral("DelOrderform"))) == 1;
  if (!dropOrders &&
      Number(db, QStringLiteral("SELECT count(*) FROM djindex WHERE djType IN (%1) AND dj_state = 2 AND ifnull(sfktotal, 0) <> 0")
                     .arg(orders)) > 0)
    throw Error(QStringLiteral("订单使用了收款功能，做系统重建必须要清除订单"));
  ExecOrThrow(db, QStringLiteral("DROP TABLE IF EXISTS temp.gone; CREATE TEMP TABLE gone(id INTEGER PRIMARY KEY);"
                                 "INSERT INTO temp.gone(id) SELECT id FROM djindex WHERE dj_state = 2 AND djType NOT IN (%1)")
                      .arg(orders));
  if (dropOrders) ExecOrThrow(db, QStringLiteral("INSERT OR IGNORE INTO temp.gone(id) SELECT id FROM djindex WHERE djType IN (%1)").arg(orders));
  if (ToInt(c.param(QStringLiteral("DelDraft"))) == 1)
    ExecOrThrow(db, QStringLiteral("INSERT OR IGNORE INTO temp.gone(id) SELECT id FROM djindex WHERE dj_state < 2"));
  ExecOrThrow(db, QStringLiteral("DELETE FROM baseGoodsFlow WHERE billid <> 0; DELETE FROM djArapFlow WHERE billid <> 0"));
  if (ToInt(c.param(QStringLiteral("DelKmInfo"))) == 1)
    ExecOrThrow(db, QStringLiteral("DELETE FROM baseGoodsFlow; UPDATE baseKM SET qctotal = 0"));
  RemoveDocuments(db);
  ExecOrThrow(db, QStringLiteral("DROP TABLE temp.gone; DELETE FROM djKmDetail WHERE id = 0"));  // the years' profit transfers
  RecomputeTotals(db);
  ExecOrThrow(db, QStringLiteral("DELETE FROM sysperiod WHERE type = 0"));
  SetSysDataValue(db, QStringLiteral("JxcPeriodNow"), QStringLiteral("1"));
}

// p_sys_Up_DatabaseRepair: the file's own check, then the totals again from
// the ledgers.
void Repair(ProcContext& c) {
  RequireRight(c, "500407");
  sqlite3* db = c.db();
  QStringList problems;
  Statement check(db, QStringLiteral("PRAGMA integrity_check"));
  while (check.step())
    if (check.text(0) != QLatin1String("ok")) problems << check.text(0);
  if (!problems.isEmpty()) throw Error(QStringLiteral("账套文件已损坏：") + problems.mid(0, 5).join(QLatin1Char('；')));
  RecomputeTotals(db);
}

}  // namespace

QString OpenPeriodBegin(sqlite3* db) {
  return Text(db, QStringLiteral("SELECT beginDate FROM sysperiod WHERE type = 0 AND id = ?1 AND EndDate = ''"),
              {V(CurrentPeriod(db))})
      .left(10);
}

void CheckPostingDate(sqlite3* db, const QString& date) {
  const QString begin = OpenPeriodBegin(db);
  if (!begin.isEmpty() && date.left(10) < begin)
    throw Error(QStringLiteral("单据日期[%1]在已经月结存的会计期间内，不能过账！本月从%2开始").arg(date.left(10), begin));
}

void RecomputeTotals(sqlite3* db) {
  ExecOrThrow(db, QStringLiteral(
      "UPDATE baseGoodsStock SET "
      "Qty = ifnull((SELECT round(sum(f.qty), 4) FROM baseGoodsFlow AS f WHERE f.kind = '' AND f.goodsid = baseGoodsStock.goodsid "
      "AND f.stockid = baseGoodsStock.stockid AND f.goodspc = baseGoodsStock.goodspc), 0), "
      "Total = ifnull((SELECT round(sum(f.total), 4) FROM baseGoodsFlow AS f WHERE f.kind = '' AND f.goodsid = baseGoodsStock.goodsid "
      "AND f.stockid = baseGoodsStock.stockid AND f.goodspc = baseGoodsStock.goodspc), 0);"
      "UPDATE baseGoodsStock SET price = round(Total / Qty, 4) WHERE abs(Qty) > 1e-9"));
  for (const auto& [table, column] : {std::pair{"baseWLDW", "wldw_id"}, std::pair{"baseZY", "zy_id"}}) {
    QStringList sets;
    for (const char* k : {"ystotal", "yftotal", "yushoutotal", "yufutotal"})
      sets << QStringLiteral("%1 = ifnull((SELECT round(sum(f.%1), 4) FROM djArapFlow AS f WHERE f.%2 = %3.id), 0)")
                  .arg(QLatin1String(k), QLatin1String(column), QLatin1String(table));
    ExecOrThrow(db, QStringLiteral("UPDATE %1 SET ").arg(QLatin1String(table)) + sets.join(QStringLiteral(", ")));
  }
  // the statistics' monthly sums are derived from the lines as well
  QString e;
  if (!schema::RebuildLineSums(db, &e)) throw Error(e);
}

TOVRIN_REGISTER_PROC("P_SYS_UP_PeriodClose", PeriodClose);
TOVRIN_REGISTER_PROC("PX_UP_NJCDNZNO", YearCloseSingle);
TOVRIN_REGISTER_PROC("PX_UP_NJCDNZYES", YearCloseMulti);
TOVRIN_REGISTER_PROC("PX_DEL_NJCXXB", DeleteYearData);
TOVRIN_REGISTER_PROC("P_SYS_Up_Restart", Restart);
TOVRIN_REGISTER_PROC("p_sys_Up_DatabaseRepair", Repair);

}  // namespace tovrin::server::procs
