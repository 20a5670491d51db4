// The dialect translator: one table of input -> SQLite text, one of inputs
// that must be refused with the construct named.
#include <gtest/gtest.h>
#include <sodium.h>

#include "appserver/sql/Translator.h"
#include "SqlTestDb.h"

namespace tovrin::server::sql {
namespace {

struct Rewrite {
  const char* in;
  const char* out;  // the statements joined by " ;; "
};

const Rewrite kRewrites[] = {
    // functions, prefixes, names, strings, hints
    {"select dbo.fnGetStockQty(1,2,0) as q", "SELECT fnGetStockQty(1, 2, 0) AS q"},
    {"select isnull(a.qty,0) from [baseGoodsStock] as a with(nolock)", "SELECT ifnull(a.qty, 0) FROM \"baseGoodsStock\" AS a"},
    {"select * from master.dbo.qelbDbLog (nolock) where backFileName = N'备份'",
     "SELECT * FROM qelbDbLog WHERE backFileName = '备份'"},
    {"select len(code), substring(code,2,3), left(code,2), right(code,2), charindex('-',code) from basegoods",
     "SELECT length(rtrim(code)), substr(code, 2, 3), substr(code, 1, 2), ts_right(code, 2), ts_charindex('-', code) "
     "FROM basegoods"},
    {"select 'it''s'", "SELECT 'it''s'"},
    {"select id from basegoods where sonnum = 0AND del = 0", "SELECT id FROM basegoods WHERE sonnum = 0 AND del = 0"},
    {"select 5 - - 2, -(1), 3*-qty from djList", "SELECT 5 - -2, -(1), 3 * -qty FROM djList"},
    {"select - -2", "SELECT - -2"},
    // TOP n at its own level
    {"SELECT TOP 1 a.id FROM djIndex AS a ORDER BY a.id desc", "SELECT a.id FROM djIndex AS a ORDER BY a.id DESC LIMIT 1"},
    {"select * from djindex where id = (select top 1 id from djList order by orderid desc) and dj_state = 2",
     "SELECT * FROM djindex WHERE id = (SELECT id FROM djList ORDER BY orderid DESC LIMIT 1) AND dj_state = 2"},
    {"select distinct top (5) goodsid from djList", "SELECT DISTINCT goodsid FROM djList LIMIT 5"},
    // + on texts: decided by the kinds of the chain's terms
    {"select code + '-' + fullname from basegoods", "SELECT code || '-' || fullname FROM basegoods"},
    {"select a.par_jl + '%' from baseWLDW as a", "SELECT a.par_jl || '%' FROM baseWLDW AS a"},
    {"select qty + 1, qty + Total from baseGoodsStock", "SELECT qty + 1, qty + Total FROM baseGoodsStock"},
    {"select '1' + 2", "SELECT '1' + 2"},
    {"select cast(id as varchar(10)) + code from basegoods", "SELECT substr(CAST(id AS TEXT), 1, 10) || code FROM basegoods"},
    {"select (code + 'x') + char(13) from basegoods", "SELECT (code || 'x') || char(13) FROM basegoods"},
    {"select a.qty * 2 + b.code from baseGoodsStock as a, basegoods as b",
     "SELECT a.qty * 2 + b.code FROM baseGoodsStock AS a, basegoods AS b"},
    // dates: CONVERT/CAST, day arithmetic, getdate, datediff/dateadd
    {"select convert(varchar(10), convert(datetime, outdate) + 30, 120) from baseGoodsStock",
     "SELECT substr(ts_dttext(ts_dtnum(outdate) + 30, 120), 1, 10) FROM baseGoodsStock"},
    {"select convert(int, getdate()), convert(varchar(20), getdate(), 20)",
     "SELECT CAST(ts_floor(ts_dtnum(datetime('now', 'localtime'))) AS INTEGER), "
     "substr(ts_dttext(datetime('now', 'localtime'), 20), 1, 20)"},
    {"select convert(numeric(18,2), qty), cast(qty as int) from djList",
     "SELECT round(CAST(qty AS REAL), 2), CAST(qty AS INTEGER) FROM djList"},
    {"select datediff(day, '2026-01-01', date), dateadd(mm, 1, date) from djindex",
     "SELECT ts_datediff('day', '2026-01-01', date), ts_dateadd('month', 1, date) FROM djindex"},
    // UPDATE ... FROM and DELETE with a join
    {"Update b set b.total = -b.total FROM djList AS b WHERE b.id = 3",
     "UPDATE djList AS b SET total = -b.total WHERE b.id = 3"},
    {"UPDATE b SET b.name = a.Name FROM baseFieldNames AS a,sysMenu AS b WHERE a.code = b.code",
     "UPDATE sysMenu AS b SET name = a.Name FROM baseFieldNames AS a WHERE a.code = b.code"},
    {"update djindex set printNum = printNum + 1 from djindex, djList where djindex.id = djList.id",
     "UPDATE djindex SET printNum = printNum + 1 FROM djList WHERE djindex.id = djList.id"},
    {"DELETE b FROM djList AS b, djindex AS a WHERE a.id = b.id AND a.dj_state = 0",
     "DELETE FROM djList WHERE rowid IN (SELECT b.rowid FROM djList AS b, djindex AS a WHERE a.id = b.id AND a.dj_state = 0)"},
    {"delete b from djList b join djindex a on a.id = b.id where a.isred = 1",
     "DELETE FROM djList WHERE rowid IN (SELECT b.rowid FROM djList b JOIN djindex a ON a.id = b.id WHERE a.isred = 1)"},
    {"update a set a.qty = 0 from baseGoodsWarn a where a.stockid = 0", "UPDATE baseGoodsWarn AS a SET qty = 0 WHERE a.stockid = 0"},
    {"delete basexianjinjiangli where id = 4", "DELETE FROM basexianjinjiangli WHERE id = 4"},
    {"insert baseCwDZB(itype, id, code) values(1, 2, 'x')", "INSERT INTO baseCwDZB (itype, id, code) VALUES (1, 2, 'x')"},
    // batches: split only at statement boundaries
    {"Update djindex set isbeihe = 1 where id in (1,2)\r\nUPDATE sysbillno SET YearMaxNo = YearMaxNo+1",
     "UPDATE djindex SET isbeihe = 1 WHERE id IN (1, 2) ;; UPDATE sysbillno SET YearMaxNo = YearMaxNo + 1"},
    {"update baseGoodsWarn set qty = 0 where id = 1INSERT INTO baseGoodsWarn(goodsid, qty) values(2,3)",
     "UPDATE baseGoodsWarn SET qty = 0 WHERE id = 1 ;; INSERT INTO baseGoodsWarn (goodsid, qty) VALUES (2, 3)"},
    {"select 1 as a\r\n union all\r\n select 2 as a", "SELECT 1 AS a UNION ALL SELECT 2 AS a"},
    {"insert into baseGoodsPrice(goodsid) select id from basegoods union all select 0",
     "INSERT INTO baseGoodsPrice (goodsid) SELECT id FROM basegoods UNION ALL SELECT 0"},
    {"select 1; select 2", "SELECT 1 ;; SELECT 2"},
    {"update djindex set summery = 'a\r\nupdate b' where id = 1", "UPDATE djindex SET summery = 'a\r\nupdate b' WHERE id = 1"},
    {"select 1 -- update x\r\n", "SELECT 1"},
    // operator passwords: stored hashed, never read back
    {"UPDATE sysuser SET password = 'abc' ,yxqdate = '2027-01-01'  WHERE id = 2",
     "UPDATE sysuser SET password = ts_pwhash('abc'), yxqdate = '2027-01-01' WHERE id = 2"},
    {"select * from sysuser where id = 1", "SELECT * FROM (SELECT id, '' AS password, yxqdate FROM sysuser) AS sysuser WHERE id = 1"},
    {"SELECT a.*,b.code FROM sysuser AS a,baseZY AS b WHERE a.id = b.id",
     "SELECT a.*, b.code FROM (SELECT id, '' AS password, yxqdate FROM sysuser) AS a, baseZY AS b WHERE a.id = b.id"},
    {"delete from sysuser where id = 3", "DELETE FROM sysuser WHERE id = 3"},
    // the price decimals of fnFloatToPrice
    {"ALTER    FUNCTION fnFloatToPrice(@float numeric(24,10))\r\nRETURNS numeric(24,10)\r\nAS \r\nBEGIN\r\n   SELECT @float "
     "= round(@float,2)\r\n   RETURN @float\r\nEND",
     "INSERT OR REPLACE INTO sysFnConf(name, ivalue) VALUES('fnFloatToPrice', 2)"},
    {"select code from baseCK where code like '[A-C]_%*'", "SELECT code FROM baseCK WHERE code GLOB '[A-Ca-c]?*[*]'"},
};

TEST(Translator, RewritesTheDialect) {
  for (const Rewrite& r : kRewrites) {
    const Translation t = Translate(QString::fromUtf8(r.in));
    EXPECT_TRUE(t.ok) << r.in << "\n  " << t.error.toStdString();
    EXPECT_EQ(t.statements.join(" ;; ").toStdString(), std::string(r.out)) << "input: " << r.in;
  }
}

struct Refusal {
  const char* in;
  const char* names;  // the error names this
  int position;       // 1-based position of the construct
};

const Refusal kRefusals[] = {
    {"select dbo.fnNoSuch(1)", "fnNoSuch", 12},
    {"exec P_JXC_Get_Base 1", "exec", 1},
    {"select 1\r\ndeclare @x int", "declare", 11},
    {"select @x", "@x", 8},
    {"select * from #tmp", "临时表", 15},
    {"select top 10 percent * from djindex", "percent", 15},
    {"select * from djindex cross apply djList", "apply", 29},
    {"select convert(varchar(10), date, 101) from djindex", "101", 8},
    {"select convert(xml, code) from djindex", "xml", 8},
    {"select id into newtable from djindex", "SELECT INTO", 11},
    {"select top 1 id from djindex union all select 2", "TOP", 8},
    {"with k as (select 1) select * from k", "WITH", 1},
    {"select 'abc", "字符串", 8},
    {"select (1", "括号", 9},
    {"ALTER FUNCTION fnOther(@a int) RETURNS int AS BEGIN RETURN @a END", "fnOther", 16},
    {"select a ~ b", "~", 10},
    {"select 0x1F", "十六进制", 8},
    {"insert into sysuser(id, password) values(3, 'x')", "密码", 25},
    {"update b set b.x = 1 from djindex a join djList b on a.id = b.id", "JOIN", 8},
    {"select code from baseCK where code LIKE '[A-C]%' escape '!'", "ESCAPE", 50},
};

TEST(Translator, RefusesWhatItDoesNotKnow) {
  for (const Refusal& r : kRefusals) {
    const Translation t = Translate(QString::fromUtf8(r.in));
    EXPECT_FALSE(t.ok) << r.in;
    EXPECT_TRUE(t.statements.isEmpty()) << r.in;
    EXPECT_TRUE(t.error.contains(QString::fromUtf8(r.names), Qt::CaseInsensitive))
        << r.in << " -> " << t.error.toStdString();
    EXPECT_TRUE(t.error.contains(QStringLiteral("位置 %1）").arg(r.position))) << r.in << " -> " << t.error.toStdString();
  }
}

// The rewritten forms do what the original server did on data.
TEST(Translator, RewrittenStatementsActOnData) {
  testing::SqlTestDb db;
  db.fixture();
  // UPDATE .. FROM with an alias touches only the joined rows
  EXPECT_EQ(db.runDialect("INSERT INTO djList(id, goodsid, km_id, Total) VALUES(2, 0, 0, 5), (3, 0, 0, 7)"), QString());
  EXPECT_EQ(db.runDialect("Update b set b.total = -b.total FROM djList AS b WHERE km_id = 0 AND b.id = 2"), QString());
  EXPECT_EQ(db.value("SELECT Total FROM djList WHERE id = 2"), "-5.0");
  EXPECT_EQ(db.value("SELECT Total FROM djList WHERE id = 3"), "7.0");
  // DELETE with a join deletes the target rows only
  EXPECT_EQ(db.runDialect("DELETE b FROM djList AS b, djindex AS a WHERE a.id = b.id AND a.code = 'JH-1'"), QString());
  EXPECT_EQ(db.value("SELECT count(*) FROM djList WHERE id = 1"), "0");
  EXPECT_EQ(db.value("SELECT count(*) FROM djindex WHERE id = 1"), "1");
  // + on a text column concatenates; codes compare ignoring case
  int rows = 0;
  EXPECT_EQ(db.runDialect("select code + '/' + fullname as x from basegoods where code = 'sp001'", &rows), QString());
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(db.value(Translate("select code + '/' + fullname from basegoods where id = 1").statements.value(0)),
            "SP001/可乐");
  // days are added to dates
  EXPECT_EQ(db.value(Translate("select convert(varchar(10), convert(datetime, '2026-02-27') + 3, 120)").statements.value(0)),
            "2026-03-02");
  // the week of the original server starts on Monday (2026-12-27 is a Sunday)
  EXPECT_EQ(db.value("SELECT ts_dateadd('week', ts_datediff('week', 0, ts_dtnum('2026-12-27') - 1), 0)"),
            "2026-12-21 00:00:00");
  EXPECT_EQ(db.value("SELECT ts_dateadd('week', ts_datediff('week', 0, ts_dtnum('2026-12-28') - 1), 0)"),
            "2026-12-28 00:00:00");
  // the price decimals follow ALTER FUNCTION
  EXPECT_EQ(db.runDialect("ALTER FUNCTION fnFloatToPrice(@float numeric(24,10)) RETURNS numeric(24,10) AS BEGIN "
                          "SELECT @float = round(@float,2) RETURN @float END"),
            QString());
  EXPECT_EQ(db.value("SELECT fnFloatToPrice(2.34567)"), "2.35");
}

// A password the client sets is kept as its Argon2id hash and is never sent
// back through client SQL.
TEST(Translator, OperatorPasswordsStayOnTheServer) {
  testing::SqlTestDb db;
  db.fixture();
  ASSERT_EQ(db.runDialect("Update sysuser set password = 'geheim' where id = 2"), QString());
  const QString stored = db.value("SELECT password FROM sysuser WHERE id = 2");
  EXPECT_TRUE(stored.startsWith("$argon2id$")) << stored.toStdString();
  EXPECT_FALSE(stored.contains("geheim"));
  EXPECT_EQ(crypto_pwhash_str_verify(stored.toUtf8().constData(), "geheim", 6), 0);
  EXPECT_EQ(db.value(Translate("select password from sysuser where id = 2").statements.value(0)), "");
  EXPECT_EQ(db.value(Translate("SELECT b.password FROM baseZY AS a LEFT JOIN sysUser AS b ON a.id = b.id WHERE a.id = 1")
                         .statements.value(0)),
            "");
}

// The rounding functions the system settings rewrite, negative precision,
// '+' between columns of a derived table, and a selected date-time.
TEST(Translator, SettingsRoundingJoiningAndDates) {
  testing::SqlTestDb db;
  db.fixture();
  auto run = [&](const char* text) {
    const Translation t = Translate(QString::fromUtf8(text));
    EXPECT_TRUE(t.ok) << text << ": " << t.error.toStdString();
    QString last;
    for (const QString& s : t.statements) last = db.value(s);
    return last;
  };
  struct Case {
    const char* text;
    const char* value;
  };
  const Case cases[] = {
      {"ALTER    FUNCTION fnFloatToTotal(@float numeric(24,10))\r\nRETURNS numeric(24,10)\r\nAS \r\nBEGIN\r\n   SELECT @float "
       "= round(@float,2)\r\n   RETURN @float\r\nEND",
       "<none>"},
      {"select dbo.fnFloatToTotal(12.3456)", "12.35"},
      {"ALTER    FUNCTION fnFloatToQty(@float numeric(24,10))\r\nRETURNS numeric(24,10)\r\nAS \r\nBEGIN\r\n   SELECT @float "
       "= round(@float,1)\r\n   RETURN @float\r\nEND",
       "<none>"},
      {"select dbo.fnFloatToQty(2.25), dbo.fnFloatToPrice(1.2345678)", "2.3"},
      {"select count(*) from baseCK where code LIKE '[A-C]%'", "2"},    // CK01, CK02
      {"select count(*) from baseCK where code LIKE '[a-c]k0[^1]'", "1"},  // CK02
      {"select count(*) from baseCK where code NOT LIKE '_K0[12]'", "0"},
      {"select count(*) from baseCK where fullname LIKE '[主分]仓库%'", "2"},
      {"select round(1234.5, -2)", "1200"},
      {"select round(-1250, -2)", "-1300"},
      {"select round(2.345, 2)", "2.35"},
      {"select k.code + k.fullname from (select code, fullname from baseCK) as k where k.code = 'CK01'", "CK01主仓库"},
      {"select k.code + k.fullname AS name from (select a.code, a.fullname from baseCK as a) k order by k.code", "CK01主仓库"},
      {"select k.a + k.b from (select 1 as a, 2 as b) as k", "3"},
      {"select convert(datetime, '2026-12-27') as d", "2026-12-27 00:00:00"},
      {"select cast(a.date as datetime) from djindex as a", "2026-11-20 00:00:00"},
      // the days of shelf life left stay a number of days
      {"select CONVERT(datetime,'2027-01-10') + 0 - CONVERT(int,CONVERT(datetime,'2026-12-27')) AS baozhiqi", "14.0"},
      {"select count(*) from djindex where convert(datetime, date) >= convert(datetime, '2026-11-01')", "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.text), QString::fromUtf8(c.value)) << c.text;
}

// A few client texts whose figures depend on the rewrites.
TEST(Translator, ClientQueriesGiveTheirFigures) {
  testing::SqlTestDb db;
  db.fixture();
  auto first = [&](const char* text) {
    const Translation t = Translate(QString::fromUtf8(text));
    EXPECT_TRUE(t.ok) << t.error.toStdString();
    return db.value(t.statements.value(0));
  };
  // stock 120 + 10 + 45.5 received against an upper limit of 100
  EXPECT_EQ(first("  SELECT sum(k.Qty) + 0 * min(k.row), dbo.fnGetStockQty(k.goodsid,k.stockid,0) - k.warnUp + sum(k.Qty) AS Qty"
                  "  FROM (  SELECT a.goodsid,a.stockid,a.warnUp ,1 row ,10 as Qty FROM baseGoodsWarn AS a WHERE a.stockid = 1"
                  " and a.goodsid = 1 union all  SELECT a.goodsid,a.stockid,a.warnUp ,2 row ,45.5 as Qty FROM baseGoodsWarn AS a"
                  " WHERE a.stockid = 1 and a.goodsid = 1 \t) AS k GROUP BY k.goodsid,k.stockid,k.warnUp"),
            "55.5");
  // shelf life: made 2026-01-10, 365 days -> due 2027-01-10
  EXPECT_EQ(first("SELECT CONVERT(varchar(10),CONVERT(datetime,b.outdate)+a.yxqNum,20) AS daoqiriqi FROM baseGoods AS a,"
                  "baseGoodsStock AS b WHERE a.ID = b.goodsid AND b.outdate <> '' AND CONVERT(varchar(10),"
                  "CONVERT(datetime,b.outdate) + a.yxqNum - 30 ,20) <= '2026-12-27'"),
            "2027-01-10");
  EXPECT_EQ(first("SELECT count(*) FROM baseGoods AS a,baseGoodsStock AS b WHERE a.ID = b.goodsid AND b.outdate <> ''"
                  " AND CONVERT(varchar(10),CONVERT(datetime,b.outdate) + a.yxqNum - 30 ,20) <= '2026-12-10'"),
            "0");
  // the supplier's latest discount rate
  EXPECT_EQ(first("SELECT TOP 1 a.YouHuiBiLv   FROM djIndex AS a  WHERE a.dj_state <> 0 AND a.isred = 0 AND a.wldw_id = 1"
                  " AND a.djType = 5 ORDER BY a.id desc"),
            "0.95");
  // partners below a class through "par_jl + '%'"
  EXPECT_EQ(first(" SELECT count(*) FROM baseWLDW AS a,baseWLDW AS b WHERE a.par_jl LIKE b.par_jl + '%' AND ((b.id = 10)"
                  " OR (10 = 0))"),
            "2");
}

}  // namespace
}  // namespace tovrin::server::sql
