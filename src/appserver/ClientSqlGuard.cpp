#include "appserver/ClientSqlGuard.h"

#include <sqlite3.h>

#include <QHash>
#include <QSet>
#include <QStringList>

#include "appserver/schema/Schema.h"
#include "appserver/service/BillService.h"

namespace tovrin::server {

namespace {

enum class Who { Nobody, Administrator, Anyone };

// What client SQL may write in one table: adding and removing rows, and the
// columns it may change ("*": every column; a table not listed is written by
// the server's procedures only). Built from the statements the client
// sends; the "administrator" columns belong to the administrator's own
// windows (operators, rights, approval levels, print checks).
struct TableRule {
  const char* table;
  Who insert;
  Who remove;
  const char* columns;       // anyone
  const char* adminColumns;  // the administrator only
};

constexpr Who N = Who::Nobody, A = Who::Administrator, Y = Who::Anyone;

const TableRule kRules[] = {
    // documents: marks, corrections of the header, removal of drafts and
    // orders, the settlement rows of receipts and payments (the triggers below
    // keep postings, goods lines and the approvals out of reach)
    {"djindex", N, N,
     "printNum dj_state postid postDateTime isbeihe jsr_id dep_id code date summery isDuiZhang DuiZhangShuoMing "
     "zidingyi1 zidingyi2 zidingyi3 zidingyi4 zidingyi5 zidingyi6 zidingyi7 zidingyi8 zidingyi9 zidingyi10 isOver "
     "pz_Caption ywdc_Caption",
     ""},
    {"djList", N, Y, "comment total dj_state isduizhang groupid XianJinJiangLi_LingYongZhuangTaiName", ""},
    {"djKmDetail", N, N, "isduizhang groupid", ""},
    // settings
    {"sysData", N, N, "sysValue", ""},
    {"sysConf", N, N, "sysValue", ""},
    {"sysFnConf", Y, N, "ivalue", ""},  // the price decimals: one row replaced
    {"sysbillNo", N, N, "YearMaxNo MonthMaxNo DayMaxNo", ""},
    {"sysdjb", N, N, "comment SNFormat DuanXinType DuanXinFaSongGuiZe",
     "inputnum InputName1 InputName2 InputName3 InputName4 InputName5 InputID2 InputID3 InputID4 InputID5 inputText2 "
     "inputText3 inputText4 inputText5 printisCheck"},
    {"baseFieldNames", N, N, "name", ""},
    {"sysMenu", N, N, "name", ""},
    {"syspurview", N, N, "isCYGN openCount", ""},  // the favourites, not the rights
    {"syslog", N, A, "", ""},
    {"qelbDbLog", N, A, "", ""},
    // operators and their rights: the administrator's windows
    {"sysuser", N, N, "", "yxqdate"},
    {"baseGoodsPurview", N, N, "", "isbj"},
    {"baseWLDWPurview", N, N, "", "isbj"},
    {"baseCKPurview", N, N, "", "isbj"},
    {"baseBMPurview", N, N, "", "isbj"},
    {"baseZYPurview", N, N, "", "isbj"},
    {"baseYHZHPurview", N, N, "", "isbj"},
    // master data: prices and marks the lists change in place
    {"basegoods", N, N,
     "lsprice price1 price2 price3 latestBuyPrice latestBuyCount latestSalePrice latestSaleCount lowestSalePrice", ""},
    {"baseGoodsUnit", N, N, "price price1 price2 price3 lowestSalePrice latestBuyPrice updatetime", ""},
    {"baseGoodsPrice", Y, Y, "buyprice unitid", ""},
    {"baseGoodsWarn", Y, Y, "qty", ""},
    {"baseShengChanMoBan", N, N, "isselect zuzhuangchaifenshuliang", ""},
    {"basetcIndex", N, N, "del", ""},
    {"basehetong", N, N, "buyPrice salePrice name comment sdatetime", ""},
    {"baseDangAn", N, N, "rowbeizhu rowbeizhu1 rowbeizhu2 rowbeizhu3 rowbeizhu4 rowbeizhu5 updatedate", ""},
    {"baseCuXiao", N, N, "isStop", ""},
    {"baseXianJinJiangLi", Y, Y, "Price comment sdatetime", ""},
    {"baseXianJinJiangLiFF", Y, Y, "del", ""},
    {"baseCwDZB", Y, Y, "", ""},
    // the client's own working tables: stock-taking sheets, query groups
    {"basePanDianIndex", Y, Y, "*", ""},
    {"basePanDianList", Y, Y, "*", ""},
    {"baseKuCunChaXun", Y, Y, "*", ""},
};

struct Rule {
  Who insert = Who::Nobody;
  Who remove = Who::Nobody;
  bool allColumns = false;
  QSet<QString> columns;
  QSet<QString> adminColumns;
};

QSet<QString> LowerWords(const char* text) {
  QSet<QString> out;
  for (const QString& w : QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts)) out.insert(w.toLower());
  return out;
}

const QHash<QString, Rule>& Rules() {
  static const QHash<QString, Rule> rules = [] {
    QHash<QString, Rule> m;
    for (const TableRule& t : kRules) {
      Rule r;
      r.insert = t.insert;
      r.remove = t.remove;
      r.allColumns = QLatin1String(t.columns) == QLatin1String("*");
      if (!r.allColumns) r.columns = LowerWords(t.columns);
      r.adminColumns = LowerWords(t.adminColumns);
      m.insert(QString::fromLatin1(t.table).toLower(), r);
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

bool Allowed(Who who, bool administrator) { return who == Who::Anyone || (who == Who::Administrator && administrator); }

// ts_client_sql(): 1 while a client's statement runs under the guard (the
// triggers below act only then; the server's procedures write freely).
thread_local int tGuarded = 0;

void FnClientSql(sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_int(c, tGuarded > 0 ? 1 : 0); }

// ts_may_print(djType): 1 when the operator of the guarded statement may
// print documents of the type (the print right of its module, "..03").
thread_local QString tOperator;

void FnMayPrint(sqlite3_context* c, int, sqlite3_value** v) {
  const int module = bills::ModuleOfType(sqlite3_value_int(v[0]));
  const bool may = tOperator.isEmpty() || module <= 0 ||
                   bills::HasRight(sqlite3_context_db_handle(c), tOperator, QString::number(module) + QStringLiteral("03"));
  sqlite3_result_int(c, may ? 1 : 0);
}

const char* const kTriggerPrefix = "ts_guard_";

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
    "CREATE TEMP TRIGGER IF NOT EXISTS ts_guard_djindex_print BEFORE UPDATE OF printNum ON main.djindex "
    "WHEN ts_client_sql() AND ifnull(new.printNum, 0) > ifnull(old.printNum, 0) AND NOT ts_may_print(old.djType) "
    "BEGIN SELECT RAISE(ABORT, '您没有执行该操作的权限!'); END;";

constexpr int kTriggerCount = 5;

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
  }
  // A reading connection can write nothing, so it needs no row rules; a
  // writing one makes them once. Both are asked with plain reads, so that
  // guarding a read never runs a statement that changes anything (the
  // server runs a read again as a write when it sees one).
  if (ReadsOne(db, "SELECT query_only FROM pragma_query_only") == 1) return;
  if (ReadsOne(db, "SELECT count(*) FROM sqlite_temp_master WHERE type = 'trigger' AND name LIKE 'ts_guard_%'") ==
      kTriggerCount)
    return;
  // Fails only on a set without documents (before its migration): nothing
  // to guard then.
  sqlite3_exec(db, kTriggers, nullptr, nullptr, nullptr);
}

int Authorizer(void* self, int action, const char* a, const char* b, const char* database, const char* trigger) {
  return static_cast<ClientSqlGuard*>(self)->authorize(action, a, b, database, trigger);
}

QString Name(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

}  // namespace

ClientSqlGuard::ClientSqlGuard(sqlite3* db, bool administrator, const QString& operatorId)
    : db_(db), administrator_(administrator) {
  Install(db_);
  sqlite3_set_authorizer(db_, Authorizer, this);
  ++tGuarded;
  tOperator = administrator ? QString() : operatorId.trimmed();
}

ClientSqlGuard::~ClientSqlGuard() {
  tOperator.clear();
  --tGuarded;
  sqlite3_set_authorizer(db_, nullptr, nullptr);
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
      const auto rule = Rules().constFind(key);
      const bool known = mainDb && rule != Rules().constEnd();
      if (action == SQLITE_UPDATE) {
        const QString column = Name(b);
        const QString col = column.toLower();
        if (known && (rule->allColumns || rule->columns.contains(col))) return SQLITE_OK;
        if (known && rule->adminColumns.contains(col)) {
          if (administrator_) return SQLITE_OK;
          return refuse(QStringLiteral("只有系统管理员可以修改[%1]的[%2]").arg(table, column));
        }
        return refuse(QStringLiteral("不能用 SQL 语句修改[%1]的[%2]：这项数据只能由服务器的业务功能写入").arg(table, column));
      }
      const Who who = !known ? Who::Nobody : action == SQLITE_INSERT ? rule->insert : rule->remove;
      if (Allowed(who, administrator_)) return SQLITE_OK;
      const QString verb = action == SQLITE_INSERT ? QStringLiteral("添加") : QStringLiteral("删除");
      if (who == Who::Administrator) return refuse(QStringLiteral("只有系统管理员可以%1[%2]的记录").arg(verb, table));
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
