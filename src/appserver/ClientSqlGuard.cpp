#include "appserver/ClientSqlGuard.h"

#include <sqlite3.h>

#include <QHash>
#include <map>
#include <vector>
#include <QMultiHash>
#include <QSet>
#include <QStringList>

#include "appserver/schema/Schema.h"
#include "appserver/service/BillService.h"

namespace tovrin::server {

namespace {

// What client SQL may write, each entry a client statement of a page or
// form: the table, what it does (the columns an update sets, "+" adding
// rows, "-" removing them) and who may ("*" every operator logged in,
// "admin" the administrator, else the rights of that page, any of which
// will do; the administrator holds every right). A table or column no
// entry names is written by the server's procedures only: the settings
// but the numbering editor's, the prices, the operators and rights, stock,
// balances, ledgers and the header of posted documents (its corrections
// are P_JXC_DJ_UpHeader's). A table whose rows are of several kinds, each
// kept by a page of its own, names its kind column: its n-th right is then
// the right of the rows of kind n only (a row of another kind is refused
// row by row). Rules a column list cannot express are the triggers below.
struct WriteRule {
  const char* table;
  const char* what;
  const char* who;
  const char* kind = nullptr;
};

const WriteRule kRules[] = {
    // marks the pages put on documents
    {"djindex", "printNum", "*"},  // the print right of the document's type, row by row
    {"djindex", "isOver", "*"},    // 询价管理/报价管理 停用: 401804/401904, row by row
    {"djindex", "isDuiZhang DuiZhangShuoMing", "30060502|200206"},  // 往来对账 修改, 经营历程 对账标记
    {"djindex", "pz_Caption", "202305"},                            // 导出凭证
    {"djindex", "ywdc_Caption", "4081"},                            // 导出业务单据
    {"djList", "comment", "6007"},                                  // 修改行备注
    {"djList", "isduizhang groupid", "30060502"},
    {"djKmDetail", "isduizhang groupid", "30060502"},
    // the numbering editor: its rules (sysData 208042000..208042004, row by
    // row), the formats and the counters
    {"sysData", "sysValue", "4008"},
    {"sysdjb", "comment SNFormat", "4008"},
    {"sysbillNo", "YearMaxNo MonthMaxNo DayMaxNo", "4008"},
    {"sysdjb", "DuanXinType DuanXinFaSongGuiZe", "401102"},  // 单据短信规则
    {"syspurview", "isCYGN openCount", "5013"},             // 常用功能设置: the operator's own rows
    {"syslog", "-", "admin"},
    {"qelbDbLog", "-", "admin"},
    // 标准财务接口对应关系设置: 会计科目, 往来单位, 部门, 职员 (itype 1..4)
    {"baseCwDZB", "+ -", "202301|202302|202303|202304", "itype"},
    {"basetcIndex", "del", "40070103"},                   // 提成方案管理 删除
    {"baseCuXiao", "isStop", "401502"},                   // 促销协议管理 停用
    // the client's own working tables: stock-taking sheets, query groups
    {"basePanDianIndex", "+ - *", "300512"},
    {"basePanDianList", "+ - *", "300512"},
    {"baseKuCunChaXun", "+ - *", "*"},
};

// One entry taken apart.
struct Rule {
  bool insert = false, remove = false, allColumns = false;
  QSet<QString> columns;
  bool anyone = false, admin = false;
  QStringList rights;
};

const QMultiHash<QString, Rule>& Rules() {
  static const QMultiHash<QString, Rule> rules = [] {
    QMultiHash<QString, Rule> m;
    for (const WriteRule& w : kRules) {
      Rule r;
      for (const QString& part : QString::fromLatin1(w.what).split(u' ', Qt::SkipEmptyParts)) {
        if (part == QLatin1String("+")) r.insert = true;
        else if (part == QLatin1String("-")) r.remove = true;
        else if (part == QLatin1String("*")) r.allColumns = true;
        else r.columns.insert(part.toLower());
      }
      const QString who = QString::fromLatin1(w.who);
      r.anyone = who == QLatin1String("*");
      r.admin = who == QLatin1String("admin");
      if (!r.anyone && !r.admin) r.rights = who.split(u'|');
      m.insert(QString::fromLatin1(w.table).toLower(), r);
    }
    return m;
  }();
  return rules;
}

// Functions client SQL may call: SQLite's plain scalar, aggregate and window
// functions, the server functions of the client texts and the helpers the
// translator writes (not the password hash).
const QSet<QString>& Functions() {
  static const QSet<QString> names = [] {
    QSet<QString> s;
    for (const char* n :
         {"abs", "avg", "char", "coalesce", "count", "date", "datetime", "glob", "group_concat", "hex", "ifnull", "iif",
          "instr", "julianday", "length", "like", "lower", "ltrim", "max", "min", "nullif", "printf", "format",
          "quote", "replace", "round", "rtrim", "sign", "strftime", "substr", "substring", "sum", "time", "total",
          "trim", "typeof", "unicode", "upper", "unixepoch", "row_number", "rank", "dense_rank", "ntile", "lag", "lead",
          "first_value", "last_value", "nth_value", "percent_rank", "cume_dist", "ts_client_sql"})
      s.insert(QString::fromLatin1(n));
    for (const QString& n : schema::ClientCallableFunctionNames()) s.insert(n.toLower());
    return s;
  }();
  return names;
}

// ts_client_sql(): 1 while a client's statement runs under the guard (the
// triggers below act only then; the server's procedures write freely).
thread_local int tGuarded = 0;

void FnClientSql(sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_int(c, tGuarded > 0 ? 1 : 0); }

// The operator of the guarded statement and the rights he holds (read
// before the statement, as the authorizer may run no SQL); the
// administrator holds every right.
thread_local QString tOperator;
thread_local bool tAdministrator = false;
thread_local const QSet<QString>* tRights = nullptr;

bool Holds(const QString& code) { return tAdministrator || (tRights && tRights->contains(code)); }

// ts_may_print(djType): 1 when the operator may print documents of the type
// (the print right of its module, "..03").
void FnMayPrint(sqlite3_context* c, int, sqlite3_value** v) {
  const int module = bills::ModuleOfType(sqlite3_value_int(v[0]));
  const bool may = tOperator.isEmpty() || module <= 0 || Holds(QString::number(module) + QStringLiteral("03"));
  sqlite3_result_int(c, may ? 1 : 0);
}

// ts_has_right(code), ts_operator(): for the row rules.
void FnHasRight(sqlite3_context* c, int, sqlite3_value** v) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v[0]));
  sqlite3_result_int(c, text && Holds(QString::fromUtf8(text)) ? 1 : 0);
}

void FnOperator(sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_int64(c, tOperator.toLongLong()); }

// The most columns a client statement's result, table or sort may have (the
// widest table has under a hundred): a row of more is refused as the
// statement is prepared.
constexpr int kClientColumns = 500;

const char* const kTriggerPrefix = "ts_guard_";

// Parts of the selection groups' row rules (below).
#define TS_GROUP_NOT_OWN                                                                         \
  "(new.czy_id IS NOT ts_operator() OR ifnull((SELECT g.czy_id FROM main.baseKuCunChaXun AS g " \
  "WHERE g.id = new.groupid), ts_operator()) IS NOT ts_operator())"
#define TS_GROUP_ROW_TOO_BIG                                                                                   \
  "(typeof(new.mokuaileixing) NOT IN ('integer', 'null') OR typeof(new.itype) NOT IN ('integer', 'null') OR " \
  "typeof(new.groupid) NOT IN ('integer', 'null') OR typeof(new.ckid) NOT IN ('integer', 'null') OR "        \
  "ifnull(length(new.name), 0) > 50 OR ifnull(length(new.ckName), 0) > 200)"
#define TS_GROUP_OWN_TEXT "只能修改自己保存的选择组"
#define TS_GROUP_ROW_TEXT "选择组的组名最多50个字、成员名称最多200个字，编号必须是整数"
#define TS_GROUP_ROWS "2000"

// Row rules of the documents. A document with postings (stock movements,
// receivables and payables, posted account rows) keeps its state; client
// SQL only ever removes (state 0) a document; goods lines are neither
// deleted nor re-priced and follow their removed header only.
const char* const kTriggers =
    "CREATE TEMP TRIGGER IF NOT EXISTS ts_guard_djindex_state BEFORE UPDATE OF dj_state ON main.djindex "
    "WHEN ts_client_sql() AND new.dj_state IS NOT old.dj_state AND (new.dj_state IS NOT 0 "
    " OR EXISTS(SELECT 1 FROM main.baseGoodsFlow AS f WHERE f.billid = old.id) "
    " OR EXISTS(SELECT 1 FROM main.djArapFlow AS f WHERE f.billid = old.id) "
    " OR EXISTS(SELECT 1 FROM main.djKmDetail AS k WHERE k.id = old.id AND k.dj_state = 2)) "
    "BEGIN SELECT RAISE(ABORT, '已过账的单据不能用 SQL 语句删除或改变状态，请用单据的红冲或删除功能'); END;"
    "CREATE TEMP TRIGGER IF NOT EXISTS ts_guard_djlist_delete BEFORE DELETE ON main.djList "
    "WHEN ts_client_sql() AND old.goodsid IS NOT 0 "
    "BEGIN SELECT RAISE(ABORT, '单据的商品明细不能用 SQL 语句删除'); END;"
    "CREATE TEMP TRIGGER IF NOT EXISTS ts_guard_djlist_total BEFORE UPDATE OF total ON main.djList "
    "WHEN ts_client_sql() AND old.goodsid IS NOT 0 AND new.total IS NOT old.total "
    "BEGIN SELECT RAISE(ABORT, '单据商品明细的金额不能用 SQL 语句修改'); END;"
    "CREATE TEMP TRIGGER IF NOT EXISTS ts_guard_djlist_state BEFORE UPDATE OF dj_state ON main.djList "
    "WHEN ts_client_sql() AND old.goodsid IS NOT 0 AND new.dj_state IS NOT old.dj_state AND (new.dj_state IS NOT 0 "
    " OR ifnull((SELECT h.dj_state FROM main.djindex AS h WHERE h.id = old.id), 0) IS NOT 0) "
    "BEGIN SELECT RAISE(ABORT, '单据商品明细的状态不能用 SQL 语句修改'); END;"
    // the print count only grows, by whole copies, with the print right
    "CREATE TEMP TRIGGER IF NOT EXISTS ts_guard_djindex_print BEFORE UPDATE OF printNum ON main.djindex "
    "WHEN ts_client_sql() AND new.printNum IS NOT old.printNum "
    "BEGIN SELECT CASE WHEN typeof(new.printNum) IS NOT 'integer' OR new.printNum < ifnull(old.printNum, 0) "
    " THEN RAISE(ABORT, '单据的打印次数只能按打印的份数增加，不能减少或改成其他值') "
    " WHEN NOT ts_may_print(old.djType) THEN RAISE(ABORT, '您没有执行该操作的权限!') END; END;"
    // the stop mark of the inquiry and quotation lists, only there
    "CREATE TEMP TRIGGER IF NOT EXISTS ts_guard_djindex_over BEFORE UPDATE OF isOver ON main.djindex "
    "WHEN ts_client_sql() AND new.isOver IS NOT old.isOver AND NOT ((old.djType = 64 AND ts_has_right('401804')) "
    " OR (old.djType = 65 AND ts_has_right('401904'))) "
    "BEGIN SELECT RAISE(ABORT, '您没有执行该操作的权限!'); END;"
    // the numbering editor's rules are the only settings client SQL writes
    "CREATE TEMP TRIGGER IF NOT EXISTS ts_guard_sysdata BEFORE UPDATE ON main.sysData "
    "WHEN ts_client_sql() AND (old.id NOT BETWEEN 208042000 AND 208042004 OR new.id IS NOT old.id) "
    "BEGIN SELECT RAISE(ABORT, '这项系统设置只能在它自己的设置窗口中修改，不能用 SQL 语句修改'); END;"
    // favourites: the operator's own
    "CREATE TEMP TRIGGER IF NOT EXISTS ts_guard_favourites BEFORE UPDATE ON main.syspurview "
    "WHEN ts_client_sql() AND old.userid IS NOT ts_operator() "
    "BEGIN SELECT RAISE(ABORT, '只能设置自己的常用功能'); END;"
    // selection groups: the operator's own rows (a member row in his own
    // group), as short as the group dialogs write them (whole-number ids, a
    // name typed in, a member's name), and not more of them than an
    // operator keeps
    "CREATE TEMP TRIGGER IF NOT EXISTS ts_guard_groups_add BEFORE INSERT ON main.baseKuCunChaXun "
    "WHEN ts_client_sql() BEGIN SELECT CASE WHEN " TS_GROUP_NOT_OWN " THEN RAISE(ABORT, '" TS_GROUP_OWN_TEXT "') "
    " WHEN " TS_GROUP_ROW_TOO_BIG " THEN RAISE(ABORT, '" TS_GROUP_ROW_TEXT "') "
    " WHEN (SELECT count(*) FROM main.baseKuCunChaXun AS g WHERE g.czy_id = new.czy_id) >= " TS_GROUP_ROWS
    " THEN RAISE(ABORT, '每个操作员最多保存" TS_GROUP_ROWS "条选择组和组成员，请先删除不用的选择组') END; END;"
    "CREATE TEMP TRIGGER IF NOT EXISTS ts_guard_groups_change BEFORE UPDATE ON main.baseKuCunChaXun "
    "WHEN ts_client_sql() BEGIN SELECT CASE WHEN old.czy_id IS NOT ts_operator() OR " TS_GROUP_NOT_OWN
    " THEN RAISE(ABORT, '" TS_GROUP_OWN_TEXT "') "
    " WHEN " TS_GROUP_ROW_TOO_BIG " THEN RAISE(ABORT, '" TS_GROUP_ROW_TEXT "') END; END;"
    "CREATE TEMP TRIGGER IF NOT EXISTS ts_guard_groups_remove BEFORE DELETE ON main.baseKuCunChaXun "
    "WHEN ts_client_sql() AND old.czy_id IS NOT ts_operator() "
    "BEGIN SELECT RAISE(ABORT, '" TS_GROUP_OWN_TEXT "'); END;";

constexpr int kTriggerCount = 11;

// The longest value client SQL writes into a column its rules open (a line
// comment, a reconciliation note, an SMS rule, an export label, a sheet's
// name): the selection groups have shorter bounds of their own above.
constexpr int kClientValueChars = 2000;

// Per table client SQL writes (but the selection groups, bounded above):
// whether it adds rows, and the columns it may set.
struct SizedTable {
  QString table;
  bool insert = false, allColumns = false;
  QSet<QString> columns;
};

const std::vector<SizedTable>& SizedTables() {
  static const std::vector<SizedTable> tables = [] {
    std::map<QString, SizedTable> byName;
    for (auto it = Rules().constBegin(); it != Rules().constEnd(); ++it) {
      if (it.key() == QLatin1String("basekucunchaxun")) continue;
      SizedTable& t = byName[it.key()];
      t.table = it.key();
      t.insert = t.insert || it->insert;
      t.allColumns = t.allColumns || it->allColumns;
      t.columns.unite(it->columns);
    }
    std::vector<SizedTable> out;
    for (auto& [name, t] : byName)
      if (t.insert || t.allColumns || !t.columns.isEmpty()) out.push_back(t);
    return out;
  }();
  return tables;
}

// Their triggers: one for the rows a table gets, one for the columns that
// change.
int SizeTriggerCount() {
  int n = 0;
  for (const SizedTable& t : SizedTables()) n += (t.insert ? 1 : 0) + (t.allColumns || !t.columns.isEmpty() ? 1 : 0);
  return n;
}

QStringList TableColumns(sqlite3* db, const QString& table) {
  QStringList out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1)", -1, &st, nullptr) == SQLITE_OK) {
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  }
  sqlite3_finalize(st);
  return out;
}

QString SizeTriggers(sqlite3* db) {
  QString sql;
  for (const SizedTable& t : SizedTables()) {
    const QStringList all = TableColumns(db, t.table);  // none: the set has no such table
    QStringList changed;  // only columns the table has (a trigger naming another would break its statements)
    for (const QString& c : all)
      if (t.allColumns || t.columns.contains(c.toLower())) changed << c;
    auto tooLong = [](const QStringList& cols) {
      QStringList c;
      for (const QString& col : cols) c << QStringLiteral("length(new.\"%1\") > %2").arg(col).arg(kClientValueChars);
      return c.join(QStringLiteral(" OR "));
    };
    const QString raise =
        QStringLiteral(" BEGIN SELECT RAISE(ABORT, '写入的内容太长：每一项最多%1个字'); END;").arg(kClientValueChars);
    if (t.insert && !all.isEmpty())
      sql += QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS ts_guard_size_%1_add BEFORE INSERT ON main.%1 "
                            "WHEN ts_client_sql() AND (%2)")
                 .arg(t.table, tooLong(all)) +
             raise;
    if (!changed.isEmpty())
      sql += QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS ts_guard_size_%1_change BEFORE UPDATE OF %2 ON main.%1 "
                            "WHEN ts_client_sql() AND (%3)")
                 .arg(t.table, changed.join(QStringLiteral(", ")), tooLong(changed)) +
             raise;
  }
  return sql;
}

// Per table with kinds: one trigger for each way its rule writes (rows
// added, removed, changed) refusing a row whose kind's right the operator
// lacks (the statement was let through on any of the table's rights).
struct KindTrigger {
  QString table, event, check;
};

std::vector<KindTrigger> KindTriggers() {
  std::vector<KindTrigger> out;
  for (const WriteRule& w : kRules) {
    if (!w.kind) continue;
    const QString table = QString::fromLatin1(w.table).toLower();
    const QStringList rights = QString::fromLatin1(w.who).split(u'|');
    auto mayKind = [&](const QString& row) {
      QString c = QStringLiteral("ts_has_right(CASE %1.\"%2\"").arg(row, QString::fromLatin1(w.kind));
      for (int i = 0; i < rights.size(); ++i) c += QStringLiteral(" WHEN %1 THEN '%2'").arg(i + 1).arg(rights[i]);
      return c + QStringLiteral(" END)");
    };
    const QString what = QString::fromLatin1(w.what);
    const QStringList parts = what.split(u' ', Qt::SkipEmptyParts);
    if (parts.contains(QStringLiteral("+"))) out.push_back({table, QStringLiteral("INSERT"), mayKind(QStringLiteral("new"))});
    if (parts.contains(QStringLiteral("-"))) out.push_back({table, QStringLiteral("DELETE"), mayKind(QStringLiteral("old"))});
    if (parts.size() > parts.count(QStringLiteral("+")) + parts.count(QStringLiteral("-")))
      out.push_back({table, QStringLiteral("UPDATE"),
                     mayKind(QStringLiteral("old")) + QStringLiteral(" AND ") + mayKind(QStringLiteral("new"))});
  }
  return out;
}

QString KindTriggerSql() {
  QString sql;
  for (const KindTrigger& t : KindTriggers())
    sql += QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS ts_guard_kind_%1_%2 BEFORE %3 ON main.%1 "
                          "WHEN ts_client_sql() AND NOT (%4) "
                          "BEGIN SELECT RAISE(ABORT, '您没有执行该操作的权限!'); END;")
               .arg(t.table, t.event.toLower(), t.event, t.check);
  return sql;
}

// The first column of the first row of a reading statement (-1 when none).
int ReadsOne(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  int v = -1;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    v = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  return v;
}

// Makes the gate function and the row triggers of this connection (once:
// the prepare tells whether they are there).
void Install(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  const bool hasFunction = sqlite3_prepare_v2(db, "SELECT ts_client_sql()", -1, &st, nullptr) == SQLITE_OK;
  sqlite3_finalize(st);
  if (!hasFunction) {
    sqlite3_create_function_v2(db, "ts_client_sql", 0, SQLITE_UTF8, nullptr, FnClientSql, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ts_may_print", 1, SQLITE_UTF8, nullptr, FnMayPrint, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ts_has_right", 1, SQLITE_UTF8, nullptr, FnHasRight, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ts_operator", 0, SQLITE_UTF8, nullptr, FnOperator, nullptr, nullptr, nullptr);
  }
  // A reading connection can write nothing, so it needs no row rules; a
  // writing one makes them once. Both are asked with plain reads, so that
  // guarding a read never runs a statement that changes anything (the
  // server runs a read again as a write when it sees one).
  if (ReadsOne(db, "SELECT query_only FROM pragma_query_only") == 1) return;
  if (ReadsOne(db, "SELECT count(*) FROM sqlite_temp_master WHERE type = 'trigger' AND name LIKE 'ts_guard_%'") ==
      kTriggerCount + SizeTriggerCount() + int(KindTriggers().size()))
    return;
  // Fails only on a set without documents (before its migration): nothing
  // to guard then.
  sqlite3_exec(db, kTriggers, nullptr, nullptr, nullptr);
  sqlite3_exec(db, SizeTriggers(db).toUtf8().constData(), nullptr, nullptr, nullptr);
  sqlite3_exec(db, KindTriggerSql().toUtf8().constData(), nullptr, nullptr, nullptr);
}

int Authorizer(void* self, int action, const char* a, const char* b, const char* database, const char* trigger) {
  return static_cast<ClientSqlGuard*>(self)->authorize(action, a, b, database, trigger);
}

QString Name(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

}  // namespace

ClientSqlGuard::ClientSqlGuard(sqlite3* db, bool administrator, const QString& operatorId)
    : db_(db), administrator_(administrator) {
  Install(db_);
  if (!administrator_ && !operatorId.trimmed().isEmpty()) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT code FROM syspurview WHERE userid = ?1 AND (isbj = 1 OR ishide = 1)", -1, &st,
                           nullptr) == SQLITE_OK) {
      sqlite3_bind_int64(st, 1, operatorId.trimmed().toLongLong());
      while (sqlite3_step(st) == SQLITE_ROW)
        rights_.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).trimmed());
    }
    sqlite3_finalize(st);
  }
  sqlite3_set_authorizer(db_, Authorizer, this);
  columnLimit_ = sqlite3_limit(db_, SQLITE_LIMIT_COLUMN, kClientColumns);
  ++tGuarded;
  tOperator = operatorId.trimmed();
  tAdministrator = administrator_;
  tRights = &rights_;
}

ClientSqlGuard::~ClientSqlGuard() {
  tOperator.clear();
  tAdministrator = false;
  tRights = nullptr;
  --tGuarded;
  sqlite3_limit(db_, SQLITE_LIMIT_COLUMN, columnLimit_);
  sqlite3_set_authorizer(db_, nullptr, nullptr);
}

bool ClientSqlGuard::mayWrite(const QString& table, int action, const QString& column, bool* named) const {
  *named = false;
  for (auto it = Rules().constFind(table); it != Rules().constEnd() && it.key() == table; ++it) {
    const Rule& r = it.value();
    const bool covers = action == SQLITE_INSERT   ? r.insert
                        : action == SQLITE_DELETE ? r.remove
                                                  : r.allColumns || r.columns.contains(column);
    if (!covers) continue;
    *named = true;
    if (r.anyone || administrator_) return true;
    if (r.admin) continue;
    for (const QString& right : r.rights)
      if (rights_.contains(right)) return true;
  }
  return false;
}

int ClientSqlGuard::refuse(const QString& why) {
  refusal_ = why;
  return SQLITE_DENY;
}

int ClientSqlGuard::authorize(int action, const char* a, const char* b, const char* database, const char* trigger) {
  // the statements of the guard's own triggers
  if (trigger && qstrncmp(trigger, kTriggerPrefix, qstrlen(kTriggerPrefix)) == 0 &&
      (action == SQLITE_READ || action == SQLITE_SELECT || action == SQLITE_FUNCTION))
    return SQLITE_OK;
  const QString table = Name(a);
  const QString key = table.toLower();
  const bool mainDb = !database || qstrcmp(database, "main") == 0;
  switch (action) {
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE: return SQLITE_OK;
    case SQLITE_READ: {
      const QString column = Name(b).toLower();
      if ((key == QLatin1String("sysuser") && column == QLatin1String("password")) ||
          (key == QLatin1String("sysdjb") && column == QLatin1String("printpassword")) ||
          key == QLatin1String("syssecret"))
        return SQLITE_IGNORE;  // read as null
      return SQLITE_OK;
    }
    case SQLITE_FUNCTION: {
      const QString fn = Name(b);
      if (Functions().contains(fn.toLower())) return SQLITE_OK;
      return refuse(QStringLiteral("服务器不允许在 SQL 语句中调用函数[%1]").arg(fn));
    }
    case SQLITE_INSERT:
    case SQLITE_DELETE:
    case SQLITE_UPDATE: {
      const QString column = Name(b);
      bool named = false;
      if (mainDb && mayWrite(key, action, action == SQLITE_UPDATE ? column.toLower() : QString(), &named)) return SQLITE_OK;
      if (named) return refuse(QStringLiteral("您没有执行该操作的权限!"));
      if (action == SQLITE_UPDATE)
        return refuse(QStringLiteral("不能用 SQL 语句修改[%1]的[%2]：这项数据只能由服务器的业务功能写入").arg(table, column));
      const QString verb = action == SQLITE_INSERT ? QStringLiteral("添加") : QStringLiteral("删除");
      return refuse(QStringLiteral("不能用 SQL 语句%1[%2]的记录：这项数据只能由服务器的业务功能写入").arg(verb, table));
    }
    case SQLITE_ATTACH:
    case SQLITE_DETACH: return refuse(QStringLiteral("服务器不允许在 SQL 语句中附加或分离数据库"));
    case SQLITE_PRAGMA: return refuse(QStringLiteral("服务器不允许在 SQL 语句中使用 PRAGMA"));
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT: return refuse(QStringLiteral("服务器不允许在 SQL 语句中控制事务：每个请求自成一个事务"));
    default: return refuse(QStringLiteral("服务器不允许用 SQL 语句修改账套的结构"));
  }
}

}  // namespace tovrin::server
