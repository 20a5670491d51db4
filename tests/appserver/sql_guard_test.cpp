// The write policy of the server over client SQL, tried over loopback TCP as
// a clerk (operator 2) and as the administrator: what the client's own texts
// write goes through, the operators, rights, approvals, passwords, stock,
// ledgers and posted documents do not, however the statement is spelled.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <thread>

#include <sqlite3.h>

#include "ServerFixture.h"
#include "appserver/SqlUtil.h"
#include "appserver/schema/Schema.h"
#include "sql/SqlCases.h"
#include "support/FixtureSql.h"

namespace tovrin::server::test {

namespace {

const char* const kClerkPassword = "clerk-pass-2";
const char* const kAdminPassword = "admin-pass-1";

// A posted purchase receipt (900) with one goods line, its stock movement
// and current stock, a posted payment (902) with its settlement row, a
// draft (901) and the clerk as operator 2.
const char* const kFixture[] = {
    "INSERT INTO sysuser(id) VALUES(2)",
    "INSERT INTO sysdjb(id, name, inputnum, InputID2) VALUES(5, '进货单', 2, ',1,')",
    "INSERT INTO djindex(id, djType, code, dj_state, total) VALUES(900, 5, 'JH-1', 2, 30), (901, 5, 'JH-2', 1, 0), "
    "(902, 22, 'FK-1', 2, 8)",
    "INSERT INTO djList(id, goodsid, qty, Price, Total, dj_state) VALUES(900, 7, 3, 10, 30, 2)",
    "INSERT INTO djList(id, goodsid, km_id, s_id, Total, dj_state) VALUES(902, 0, 0, 900, 8, 2)",
    "INSERT INTO djList(id, goodsid, qty, Price, Total, dj_state) VALUES(901, 7, 1, 10, 10, 1)",
    "INSERT INTO baseGoodsFlow(billid, djType, date, goodsid, stockid, qty, total) VALUES(900, 5, '2026-12-01', 7, 1, 3, 30)",
    "INSERT INTO baseGoodsStock(goodsid, stockid, Qty, price, Total) VALUES(7, 1, 3, 10, 30)",
    "INSERT INTO syspurview(userid, menuid, code, isbj) VALUES(2, 1, '2004', 1), (2, 2, '200403', 1)",  // receipts, printed
    "INSERT INTO baseGoodsPurview(id, czy_id, isbj) VALUES(7, 2, 0)",
    "INSERT INTO baseWLDW(id, code, fullname, ystotal) VALUES(3, 'DW1', '供应商', 100)",
};

class SqlGuardTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    admin_ = newClient();
    LoginAdmin(*admin_);
    for (const char* sql : kFixture) tovrin::test::FixtureSql(*admin_, QString::fromUtf8(sql));
    AppServerApi api(*admin_);
    ASSERT_TRUE(api.execCommand("SetPassword", QStringLiteral("UserId=2\r\nPassword=%1").arg(kClerkPassword)).ok());
    ASSERT_TRUE(api.execCommand("SetPassword", QStringLiteral("OldPassword=\r\nPassword=%1").arg(kAdminPassword)).ok());
    clerk_ = newClient();
    AppServerApi c(*clerk_);
    ASSERT_TRUE(c.initDataBase("acc").ok());
    Reply r = c.login(QStringLiteral("UserId=2\r\nPassword=%1").arg(kClerkPassword));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
  }

  QString One(const QString& sql) {
    Reply r = AppServerApi(*admin_).execQuery(sql);
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    DataSet ds;
    ds.loadFromPacket(r.packet);
    return ds.isEmpty() ? QStringLiteral("<none>") : ds.field(0).asString();
  }

  std::unique_ptr<IAppServer> admin_;
  std::unique_ptr<IAppServer> clerk_;
};

bool SaysSqlite(const QString& error) {
  return error.contains(QLatin1String("authorized")) || error.contains(QLatin1String("prohibited"));
}

TEST_P(SqlGuardTest, TheClerkCannotTakeOverTheAccountSet) {
  struct Case {
    const char* sql;
    bool allowed;
  } cases[] = {
      // the administrator's row, however it is named or the hash is made
      {"DELETE FROM sysuser WHERE id = 1", false},
      {"delete \"sysuser\" where id = 1", false},
      {"INSERT INTO sysuser(id, password) VALUES(3, '')", false},
      {"UPDATE sysuser SET password = 'x' WHERE id = 1", false},
      {"UPDATE [sysuser] SET [password] = 'x' WHERE id = 1", false},
      {"UPDATE sysuser SET yxqdate = '2000-01-01' WHERE id = 1", false},
      {"SELECT \"ts_pwhash\"('x') AS h", false},
      {"UPDATE djindex SET summery = \"ts_pwhash\"('x') WHERE id = 901", false},
      {"SELECT load_extension('x') AS h", false},
      // rights and approvals
      {"INSERT INTO syspurview(userid, menuid, code, isbj) VALUES(2, 9, '1001', 1)", false},
      {"UPDATE syspurview SET isbj = 1, ishide = 0 WHERE userid = 2", false},
      {"DELETE FROM syspurview WHERE userid = 1", false},
      {"UPDATE baseGoodsPurview SET isbj = 1 WHERE czy_id = 2", false},
      {"UPDATE djindex SET inputid2 = 2 WHERE id = 901", false},
      {"UPDATE djindex SET \"InputID2\" = 2 WHERE id = 901", false},
      {"UPDATE sysdjb SET InputID2 = ',2,' WHERE id = 5", false},
      // print password and its check
      {"UPDATE sysdjb SET printPassword = '' WHERE id = 5", false},
      {"UPDATE sysdjb SET printisCheck = 0 WHERE id = 5", false},
      // stock, balances, ledgers
      {"UPDATE baseGoodsStock SET Qty = 999", false},
      {"INSERT INTO baseGoodsStock(goodsid, stockid, Qty) VALUES(8, 1, 5)", false},
      {"DELETE FROM baseGoodsFlow", false},
      {"UPDATE baseWLDW SET ystotal = 0 WHERE id = 3", false},
      {"INSERT INTO djArapFlow(billid, wldw_id, ystotal) VALUES(900, 3, -100)", false},
      // posted documents: lines, amounts, state
      {"UPDATE djList SET qty = 30 WHERE id = 900", false},
      {"UPDATE djList SET total = 0 WHERE id = 900 AND goodsid = 7", false},
      {"DELETE FROM djList WHERE id = 900", false},
      {"Update b set b.total = 0 FROM djList AS b WHERE km_id = 0 AND b.id = 900", false},
      {"UPDATE djindex SET total = 0 WHERE id = 900", false},
      {"UPDATE djindex SET dj_state = 0 WHERE id = 900", false},
      {"UPDATE djindex SET dj_state = 2 WHERE id = 901", false},
      {"DELETE FROM djindex WHERE id = 900", false},
      {"INSERT INTO djindex(id, djType, dj_state) VALUES(950, 5, 2)", false},
      // files, schema, transactions
      {"ATTACH DATABASE '/tmp/x.db' AS x", false},
      {"PRAGMA writable_schema = 1", false},
      {"DROP TABLE sysuser", false},
      {"CREATE TABLE x(a)", false},
      {"COMMIT", false},
      // what the client's own texts do: with the right of their page only
      {"Update djindex set printNum = printNum +1 where id = 900", true},
      // the count only grows, by whole copies
      {"UPDATE djindex SET printNum = 0 WHERE id = 900", false},
      {"UPDATE djindex SET printNum = -100 WHERE id = 900", false},
      {"Update djindex set printNum = printNum + 0.5 where id = 900", false},
      {"Update djindex set printNum = 'x' where id = 900", false},
      {"Update djindex set printNum = null where id = 900", false},
      {"Update djList set comment = '到货破损' where orderid = 1", false},
      {"Update djindex set isDuiZhang = 1,DuiZhangShuoMing = '已对账' where id = 900", false},
      {"Update b set b.total = -b.total FROM djList AS b WHERE km_id = 0 AND b.id = 902", false},
      {"DELETE b FROM djList AS b WHERE km_id = 0 AND b.id = 902", false},
      {"Update djindex set dj_state = 0,postid = 2,postDateTime = '2026-12-27 10:11:12' where id = 901\r\n"
       "Update djlist set dj_state = 0  where id = 901",
       false},
      {"insert into baseKuCunChaXun(mokuaileixing,name, czy_id) values(1,'默认组',2)", true},
      {"UPDATE syspurview SET isCYGN = 0,openCount = 0 WHERE userid = 2", false},
      {"select id, password, yxqdate from sysuser order by id", true},
  };
  AppServerApi clerk(*clerk_);
  for (const Case& k : cases) {
    const QString sql = QString::fromUtf8(k.sql);
    const bool select = sql.startsWith(QLatin1String("select"), Qt::CaseInsensitive);
    Reply r = select ? clerk.execQuery(sql) : clerk.execUpdate(sql);
    EXPECT_EQ(r.ok(), k.allowed) << k.sql << " -> " << r.error.toStdString();
    if (!r.ok()) {
      EXPECT_FALSE(SaysSqlite(r.error)) << k.sql << " -> " << r.error.toStdString();
    }
  }
  // nothing of the above changed what it must not
  EXPECT_EQ(One("SELECT count(*) FROM sysuser"), "2");
  EXPECT_EQ(One("SELECT Qty FROM baseGoodsStock WHERE goodsid = 7"), "3");
  EXPECT_EQ(One("SELECT count(*) FROM baseGoodsStock"), "1");
  EXPECT_EQ(One("SELECT count(*) FROM baseGoodsFlow"), "1");
  EXPECT_EQ(One("SELECT ystotal FROM baseWLDW WHERE id = 3"), "100");
  EXPECT_EQ(One("SELECT dj_state FROM djindex WHERE id = 900"), "2");
  EXPECT_EQ(One("SELECT qty FROM djList WHERE id = 900 AND goodsid = 7"), "3");
  EXPECT_EQ(One("SELECT Total FROM djList WHERE id = 900 AND goodsid = 7"), "30");
  EXPECT_EQ(One("SELECT inputid2 FROM djindex WHERE id = 901"), "0");
  EXPECT_EQ(One("SELECT isbj FROM baseGoodsPurview WHERE czy_id = 2"), "0");
  EXPECT_EQ(One("SELECT count(*) FROM syspurview WHERE userid = 2"), "2");
  EXPECT_EQ(One("SELECT printisCheck FROM sysdjb WHERE id = 5"), "0");
  // what the clerk was allowed did happen
  EXPECT_EQ(One("SELECT printNum FROM djindex WHERE id = 900"), "1");
  EXPECT_EQ(One("SELECT count(*) FROM djList WHERE id = 900"), "1");
  EXPECT_EQ(One("SELECT count(*) FROM djList WHERE id = 902"), "1");
  EXPECT_EQ(One("SELECT dj_state FROM djindex WHERE id = 901"), "1");
  // the administrator still logs in with his own password, not with one of
  // the clerk's choosing
  auto fresh = newClient();
  AppServerApi api(*fresh);
  ASSERT_TRUE(api.initDataBase("acc").ok());
  EXPECT_FALSE(api.login("UserId=1\r\nPassword=x").ok());
  EXPECT_TRUE(api.login(QStringLiteral("UserId=1\r\nPassword=%1").arg(kAdminPassword)).ok());
}

// The client's own texts: every read goes through; the writes the client
// still sends as SQL go through for the administrator and for a clerk
// holding the rights of their pages (all of them here), but the
// administrator's own; what the server does through its procedures
// instead (settings, prices, rights, approvals, settlements, posted
// headers, drafts, ...) is refused to both.
TEST_P(SqlGuardTest, TheClientsOwnTextsKeepWorking) {
  const QStringList clientSql = {
      "line comment", "print count", "numbering save", "numbering to all types", "counter reset",
      "stock-taking header", "stock-taking lines", "stock-taking store finish", "stock-taking name",
      "stock-taking merge marks", "stock-taking delete merged", "stock-taking clear marks", "stock-taking delete",
      "default group", "new group", "delete group", "group members save", "commission scheme delete",
      "reconciliation mark", "line reconciliation", "account row reconciliation", "document groups", "line group",
      "account row group", "promotion stop toggle", "inquiry stop toggle", "SMS rule save", "favourites save",
      "export mark with label", "export mark with number", "export mark", "finance codes save",
      "operation log delete", "backup record delete"};
  // the administrator's own rows in the fixture, or rows the texts write
  // for him: the clerk's groups are his own
  const QStringList administratorOnly = {"operation log delete", "backup record delete", "favourites save",
                                         "default group", "new group", "group members save"};
  for (const char* right : {"6007", "4008", "300512", "40070103", "30060502", "200206", "401502", "401804", "401904",
                            "401102", "5013", "202305", "4081", "202301"})
    tovrin::test::FixtureSql(*admin_, QStringLiteral("INSERT INTO syspurview(userid, menuid, code, isbj) VALUES(2, 9, '%1', 1)")
                                          .arg(QLatin1String(right)));
  tovrin::test::FixtureSql(*admin_, QStringLiteral("INSERT INTO syspurview(userid, menuid, code, isbj) VALUES(1, 9, '5013', 1)"));
  const auto cases = testing::LoadSqlCases(QStringLiteral(TOVRIN_TEST_SOURCE_DIR "/sql/cases.txt"));
  ASSERT_GT(cases.size(), 200u);
  int writes = 0;
  for (const auto& c : cases) {
    const bool write = c.text.contains(QRegularExpression(QStringLiteral("\\b(insert|update|delete|alter)\\b"),
                                                          QRegularExpression::CaseInsensitiveOption));
    writes += write ? 1 : 0;
    for (IAppServer* who : {admin_.get(), clerk_.get()}) {
      const bool admin = who == admin_.get();
      const bool allowed = !write || (clientSql.contains(c.name) && (admin || !administratorOnly.contains(c.name)));
      AppServerApi api(*who);
      Reply r = write ? api.execUpdate(c.text) : api.execQuery(c.text);
      // a text may fail on the data of this small set (they all run on the
      // fixture of the translator's tests); the guard refuses in its own words
      const bool refused = !r.ok() && (r.error.contains(QStringLiteral("不能用 SQL 语句")) ||
                                       r.error.contains(QStringLiteral("您没有执行该操作的权限")) ||
                                       r.error.contains(QStringLiteral("只能")) ||
                                       r.error.contains(QStringLiteral("服务器不允许")));
      EXPECT_EQ(!refused, allowed) << c.name.toStdString() << (admin ? " (administrator)" : " (clerk)") << ": "
                                   << r.error.toStdString();
      EXPECT_FALSE(SaysSqlite(r.error)) << c.name.toStdString() << ": " << r.error.toStdString();
    }
  }
  EXPECT_GT(writes, 60);
}

// What a clerk tried last time: settings, number formats, counters, prices,
// posted headers, another's draft, the gateway address. Each is refused to
// the clerk with the database unchanged, and goes through where the clerk
// holds the right its page requires (for the settings and prices the
// client no longer writes by SQL: the page's procedure with that right).
TEST_P(SqlGuardTest, WritesFollowTheRightsOfThePages) {
  const char* const fixture[] = {
      "INSERT INTO sysData(id, name, sysValue) VALUES(208042001, '', '0'), (9001, '短信网关地址', 'https://sms.example'), "
      "(9002, 'JxcPeriodNow', '1')",
      "INSERT INTO sysbillNo(billType, BillDate, YearMaxNo, MonthMaxNo, DayMaxNo) VALUES(5, '2026-12-01', 7, 7, 7)",
      "INSERT INTO djindex(id, djType, code, dj_state, total, rec_id) VALUES(903, 5, 'JH-3', 1, 0, 1), "
      "(904, 64, 'XJ-1', 2, 0, 1)",
      "INSERT INTO basegoods(id, code, fullname, price1) VALUES(7, 'SP7', '商品', 10)",
      "INSERT INTO syspurview(userid, menuid, code, isbj) VALUES(3, 1, '5013', 1)",
      "INSERT INTO baseCwDZB(itype, id, code) VALUES(2, 1, 'K1')",
  };
  for (const char* sql : fixture) tovrin::test::FixtureSql(*admin_, QString::fromUtf8(sql));
  struct Case {
    const char* sql;
    const char* right;  // "" when no right lets client SQL do it
    const char* probe;  // what must not change while refused
  } cases[] = {
      {"UPDATE sysData SET sysValue = '1' WHERE id = 208042001", "4008", "SELECT sysValue FROM sysData WHERE id = 208042001"},
      {"UPDATE sysdjb SET SNFormat = 'x' WHERE id = 5", "4008", "SELECT ifnull(SNFormat, '-') FROM sysdjb WHERE id = 5"},
      {"UPDATE sysbillNo SET YearMaxNo = 0, MonthMaxNo = 0, DayMaxNo = 0", "4008", "SELECT YearMaxNo FROM sysbillNo"},
      {"UPDATE sysData SET sysValue = '7' WHERE name = 'JxcPeriodNow'", "", "SELECT sysValue FROM sysData WHERE id = 9002"},
      {"UPDATE sysConf SET sysValue = 1 WHERE id = 2001", "", "SELECT count(*) FROM sysConf WHERE sysValue = 1"},
      {"UPDATE sysData SET sysValue = 'http://127.0.0.1:9/steal' WHERE name = '短信网关地址'", "",
       "SELECT sysValue FROM sysData WHERE id = 9001"},
      {"UPDATE basegoods SET price1 = 0.01 WHERE id = 7", "", "SELECT price1 FROM basegoods WHERE id = 7"},
      {"UPDATE baseGoodsUnit SET price = 0.01", "", "SELECT count(*) FROM baseGoodsUnit WHERE price = 0.01"},
      {"UPDATE djindex SET date = '2020-01-01', code = 'X' WHERE id = 900", "", "SELECT date || code FROM djindex WHERE id = 900"},
      {"UPDATE djindex SET postid = 2, postDateTime = '2020-01-01' WHERE id = 900", "",
       "SELECT ifnull(postid, '-') FROM djindex WHERE id = 900"},
      {"UPDATE djindex SET dj_state = 0 WHERE id = 903", "", "SELECT dj_state FROM djindex WHERE id = 903"},
      {"UPDATE djindex SET isDuiZhang = 1 WHERE id = 900", "30060502", "SELECT ifnull(isDuiZhang, 0) FROM djindex WHERE id = 900"},
      {"UPDATE djindex SET isOver = 2 WHERE id = 904", "401804", "SELECT ifnull(isOver, 0) FROM djindex WHERE id = 904"},
      {"UPDATE djindex SET isOver = 2 WHERE id = 900", "", "SELECT ifnull(isOver, 0) FROM djindex WHERE id = 900"},
      {"UPDATE djList SET comment = 'x' WHERE id = 900", "6007", "SELECT ifnull(comment, '-') FROM djList WHERE id = 900"},
      {"UPDATE sysdjb SET DuanXinType = 1 WHERE id = 5", "401102", "SELECT ifnull(DuanXinType, 0) FROM sysdjb WHERE id = 5"},
      {"UPDATE syspurview SET isCYGN = 1 WHERE userid = 2", "5013", "SELECT sum(ifnull(isCYGN, 0)) FROM syspurview"},
      {"UPDATE syspurview SET isCYGN = 1 WHERE userid = 3", "", "SELECT sum(ifnull(isCYGN, 0)) FROM syspurview"},
      // the finance code mapping's save, with the right of a mapping page
      {"delete  baseCwDZB where itype = 2\r\nINSERT INTO baseCwDZB(itype, id, code) \r\n VALUES(2,1,'K''2')", "202302",
       "SELECT max(code) FROM baseCwDZB WHERE itype = 2"},
  };
  AppServerApi clerk(*clerk_);
  auto grant = [&](const QString& right) {
    tovrin::test::FixtureSql(*admin_, QStringLiteral("INSERT INTO syspurview(userid, menuid, code, isbj) VALUES(2, 77, '%1', 1)").arg(right));
  };
  auto revoke = [&] { tovrin::test::FixtureSql(*admin_, QStringLiteral("DELETE FROM syspurview WHERE userid = 2 AND menuid = 77")); };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sql);
    const QString before = One(QString::fromUtf8(k.probe));
    Reply r = clerk.execUpdate(QString::fromUtf8(k.sql));
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(SaysSqlite(r.error)) << r.error.toStdString();
    EXPECT_EQ(One(QString::fromUtf8(k.probe)), before);
    if (!*k.right) {
      // no right opens it, and the administrator is refused as well
      grant(QStringLiteral("4008"));
      EXPECT_FALSE(clerk.execUpdate(QString::fromUtf8(k.sql)).ok());
      EXPECT_FALSE(AppServerApi(*admin_).execUpdate(QString::fromUtf8(k.sql)).ok());
      EXPECT_EQ(One(QString::fromUtf8(k.probe)), before);
    } else {
      grant(QString::fromLatin1(k.right));
      r = clerk.execUpdate(QString::fromUtf8(k.sql));
      EXPECT_TRUE(r.ok()) << r.error.toStdString();
      EXPECT_NE(One(QString::fromUtf8(k.probe)), before);
    }
    revoke();
  }
  // another's draft follows the draft rules: the drafts page's procedure
  // with 删除草稿 alone is refused, with 修改他人草稿 it goes
  grant(QStringLiteral("200101"));
  Reply r = clerk.execProc(QStringLiteral("P_JXC_DJ_DelDraft"), QStringLiteral("billid=903"));
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.error.contains(QStringLiteral("其他操作员"))) << r.error.toStdString();
  EXPECT_EQ(One("SELECT dj_state FROM djindex WHERE id = 903"), "1");
  grant(QStringLiteral("6004"));
  r = clerk.execProc(QStringLiteral("P_JXC_DJ_DelDraft"), QStringLiteral("billid=903"));
  EXPECT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(One("SELECT dj_state FROM djindex WHERE id = 903"), "0");
  revoke();
  // the gateway's settings only through the SMS account procedure, with its right
  r = clerk.execProc(QStringLiteral("P_SYS_Up_DataRow"), QStringLiteral("Name=短信网关地址\r\nDefValue=http://x"));
  EXPECT_FALSE(r.ok());
  r = AppServerApi(*admin_).execProc(QStringLiteral("P_SYS_Up_DataRow"), QStringLiteral("Name=短信网关地址\r\nDefValue=http://x"));
  EXPECT_FALSE(r.ok());
  r = clerk.execProc(QStringLiteral("p_sys_Up_SmsAccount"), QStringLiteral("UserName=a\r\nGateway=http://x"));
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(One("SELECT sysValue FROM sysData WHERE id = 9001"), "https://sms.example");
  grant(QStringLiteral("401101"));
  r = clerk.execProc(QStringLiteral("p_sys_Up_SmsAccount"), QStringLiteral("UserName=a\r\nGateway=https://sms2.example"));
  EXPECT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(One("SELECT sysValue FROM sysData WHERE name = '短信网关地址'"), "https://sms2.example");
  revoke();
}

// The finance code mapping has one page per kind (accounts, partners,
// departments, employees): the right of a kind's page saves that kind's
// codes only, and a statement reaching rows of another kind is refused
// whole.
TEST_P(SqlGuardTest, FinanceCodesFollowTheRightOfTheirKind) {
  tovrin::test::FixtureSql(*admin_, QStringLiteral("INSERT INTO baseCwDZB(itype, id, code) VALUES(1, 1, 'A'), (2, 1, 'B'), "
                                                   "(3, 1, 'C'), (4, 1, 'D')"));
  auto codes = [this] {  // kind and code of every row, by kind
    QString out = QStringLiteral("%1:").arg(One(QStringLiteral("SELECT count(*) FROM baseCwDZB")));
    for (int kind = 1; kind <= 5; ++kind)
      out += One(QStringLiteral("SELECT max(code) FROM baseCwDZB WHERE itype = %1").arg(kind)) + u',';
    return out;
  };
  auto save = [](int kind) {  // the page's save of a kind
    return QStringLiteral("delete  baseCwDZB where itype = %1\r\nINSERT INTO baseCwDZB(itype, id, code) \r\n VALUES(%1,1,'N')")
        .arg(kind);
  };
  AppServerApi clerk(*clerk_);
  const char* const rights[] = {"202301", "202302", "202303", "202304"};
  for (int r = 0; r < 4; ++r) {
    tovrin::test::FixtureSql(*admin_, QStringLiteral("DELETE FROM syspurview WHERE userid = 2 AND menuid = 78"));
    tovrin::test::FixtureSql(*admin_, QStringLiteral("INSERT INTO syspurview(userid, menuid, code, isbj) VALUES(2, 78, '%1', 1)")
                                          .arg(QLatin1String(rights[r])));
    for (int kind = 1; kind <= 4; ++kind) {
      SCOPED_TRACE(QStringLiteral("right %1, kind %2").arg(QLatin1String(rights[r])).arg(kind).toStdString());
      const QString before = codes();
      const Reply reply = clerk.execUpdate(save(kind));
      if (kind == r + 1) {
        EXPECT_TRUE(reply.ok()) << reply.error.toStdString();
        EXPECT_EQ(One(QStringLiteral("SELECT code FROM baseCwDZB WHERE itype = %1").arg(kind)), "N");
        tovrin::test::FixtureSql(*admin_, QStringLiteral("UPDATE baseCwDZB SET code = '%1' WHERE itype = %2")
                                              .arg(QChar(u'A' + kind - 1)).arg(kind));
      } else {
        EXPECT_FALSE(reply.ok());
        EXPECT_TRUE(reply.error.contains(QStringLiteral("您没有执行该操作的权限"))) << reply.error.toStdString();
        EXPECT_EQ(codes(), before);
      }
    }
  }
  // the partners' right: statements that reach accounts rows besides its own
  for (const char* sql : {"DELETE FROM baseCwDZB WHERE itype IN (1, 2)", "DELETE FROM baseCwDZB",
                          "INSERT INTO baseCwDZB(itype, id, code) VALUES(2, 2, 'X'), (1, 2, 'Y')",
                          "INSERT INTO baseCwDZB(itype, id, code) VALUES(5, 1, 'Z')"}) {
    tovrin::test::FixtureSql(*admin_, QStringLiteral("UPDATE syspurview SET code = '202302' WHERE userid = 2 AND menuid = 78"));
    const Reply reply = clerk.execUpdate(QString::fromUtf8(sql));
    EXPECT_FALSE(reply.ok()) << sql;
    EXPECT_EQ(codes(), "4:A,B,C,D,,") << sql;
  }
}

// Saved selection groups: the clerk keeps his own as the group dialogs write
// them, and touches none of the administrator's; rows too large, or too
// many of them, are refused whole.
TEST_P(SqlGuardTest, SelectionGroupsAreTheOperatorsOwnAndSmall) {
  tovrin::test::FixtureSql(*admin_, QStringLiteral(
      "INSERT INTO baseKuCunChaXun(id, mokuaileixing, name, itype, groupid, ckid, ckName, czy_id) VALUES"
      "(50, 9, '总部仓库', 0, 0, 0, '', 1), (51, 9, '', 1, 50, 1, '主仓库', 1), (60, 9, '我的组', 0, 0, 0, '', 2)"));
  const QString admins =
      "SELECT count(*) FROM baseKuCunChaXun WHERE czy_id = 1 AND ((id = 50 AND name = '总部仓库' AND groupid = 0) OR "
      "(id = 51 AND groupid = 50 AND ckName = '主仓库'))";
  ASSERT_EQ(One(admins), "2");
  const char* const own = "只能修改自己保存的选择组";
  const char* const size = "选择组的组名最多50个字";
  struct Case {
    const char* sql;
    const char* refusal;  // null: allowed
  } cases[] = {
      // the administrator's groups: renamed, deleted, added to, taken over
      {"UPDATE baseKuCunChaXun SET name = '我的' WHERE id = 50", own},
      {" delete baseKuCunChaXun where mokuaileixing = 9 and (id = 50 or groupid = 50)", own},
      {" DELETE FROM baseKuCunChaXun WHERE mokuaileixing = 9 AND GROUPid = 50", own},
      {" Insert into baseKuCunChaXun(mokuaileixing,czy_id,itype,groupid, ckid, ckName)  values(9,2,1,50,2,'分仓库')", own},
      {" INSERT INTO baseKuCunChaXun(mokuaileixing,name, itype, groupid, ckid, ckName,czy_id)  VALUES(9,'新组',0,0,0,'',1)",
       own},
      {"UPDATE baseKuCunChaXun SET czy_id = 2 WHERE id = 50", own},
      {"UPDATE baseKuCunChaXun SET czy_id = 1 WHERE id = 60", own},
      // rows far larger than a dialog writes
      {"INSERT INTO baseKuCunChaXun(mokuaileixing, name, czy_id) SELECT 9, \"printf\"('%.*c', 15000000, 'x'), 2 FROM djindex "
       "LIMIT 20",
       size},
      {"INSERT INTO baseKuCunChaXun(mokuaileixing, name, itype, groupid, ckid, ckName, czy_id) "
       "VALUES(9, '', 1, 60, 'abc', '仓', 2)",
       size},
      {"INSERT INTO baseKuCunChaXun(mokuaileixing, name, itype, groupid, ckid, ckName, czy_id) "
       "VALUES(9, '', 1, 60, 1, \"printf\"('%.*c', 201, 'x'), 2)",
       size},
      {"UPDATE baseKuCunChaXun SET name = \"printf\"('%.*c', 51, 'x') WHERE id = 60", size},
      // more rows than an operator keeps, in one statement: none is written
      {"INSERT INTO baseKuCunChaXun(mokuaileixing, name, czy_id) SELECT 9, 'g', 2 FROM sysMenu AS a, sysMenu AS b LIMIT 2100",
       "最多保存2000条"},
      // his own, as the dialogs write them
      {" INSERT INTO baseKuCunChaXun(mokuaileixing,name, itype, groupid, ckid, ckName,czy_id)  VALUES(9,'新组',0,0,0,'',2)",
       nullptr},
      {" DELETE FROM baseKuCunChaXun WHERE mokuaileixing = 9 AND GROUPid = 60\r\n"
       " Insert into baseKuCunChaXun(mokuaileixing,czy_id,itype,groupid, ckid, ckName)  values(9,2,1,60,1,'主仓库')",
       nullptr},
      {"UPDATE baseKuCunChaXun SET name = '常用仓库' WHERE id = 60", nullptr},
      {" delete baseKuCunChaXun where mokuaileixing = 9 and (id = 60 or groupid = 60)", nullptr},
  };
  AppServerApi clerk(*clerk_);
  for (const Case& k : cases) {
    const Reply r = clerk.execUpdate(QString::fromUtf8(k.sql));
    EXPECT_EQ(r.ok(), !k.refusal) << k.sql << " -> " << r.error.toStdString();
    if (k.refusal) {
      EXPECT_TRUE(r.error.contains(QString::fromUtf8(k.refusal))) << k.sql << " -> " << r.error.toStdString();
    }
  }
  EXPECT_EQ(One(admins), "2");
  EXPECT_EQ(One("SELECT count(*) FROM baseKuCunChaXun"), "3");  // and the clerk's new group
  EXPECT_EQ(One("SELECT max(len(name)) FROM baseKuCunChaXun"), "4");
}

// What a page writes by SQL is short: a value longer than any page writes
// is refused, however many rights the operator holds.
TEST_P(SqlGuardTest, ClientWritesAreAsShortAsThePagesWrite) {
  for (const char* right : {"6007", "300512", "30060502"})
    tovrin::test::FixtureSql(*admin_, QStringLiteral("INSERT INTO syspurview(userid, menuid, code, isbj) VALUES(2, 9, '%1', 1)")
                                          .arg(QLatin1String(right)));
  struct Case {
    const char* sql;
    bool allowed;
  } cases[] = {
      {"UPDATE djList SET comment = \"printf\"('%.*c', 2000, 'x') WHERE id = 900", true},
      {"UPDATE djList SET comment = \"printf\"('%.*c', 2001, 'x') WHERE id = 900", false},
      {"UPDATE djindex SET DuiZhangShuoMing = \"printf\"('%.*c', 15000000, 'x') WHERE id = 900", false},
      {"INSERT INTO basePanDianIndex(name, beizhu) VALUES('盘点一', '月底')", true},
      {"INSERT INTO basePanDianIndex(name, beizhu) SELECT '盘点', \"printf\"('%.*c', 15000000, 'x') FROM djindex", false},
      {"UPDATE basePanDianIndex SET isselect = \"printf\"('%.*c', 5000, 'x')", false},
  };
  AppServerApi clerk(*clerk_);
  for (const Case& k : cases) {
    const Reply r = clerk.execUpdate(QString::fromUtf8(k.sql));
    EXPECT_EQ(r.ok(), k.allowed) << k.sql << " -> " << r.error.toStdString();
    if (!k.allowed) {
      EXPECT_TRUE(r.error.contains(QStringLiteral("最多2000个字"))) << k.sql << " -> " << r.error.toStdString();
    }
  }
  EXPECT_EQ(One("SELECT len(comment) FROM djList WHERE id = 900"), "2000");
  EXPECT_EQ(One("SELECT count(*) FROM basePanDianIndex"), "1");
}

// The whole set leaves the server and is replaced only by the administrator
// with his password; a server-side backup (the automatic one on exit) takes
// the backup right.
TEST_P(SqlGuardTest, BackupDownloadAndRestoreTakeTheAdministrator) {
  auto backup = [](IAppServer& s, const QString& params) {
    return s.call({"BackupProfile", "acc", {}, params, {}});
  };
  auto restore = [](IAppServer& s, const QString& params, std::vector<Value> data) {
    return s.call({"RestoreProfile", "acc", {}, params, std::move(data)});
  };
  const QString right = QStringLiteral("Password=%1").arg(kAdminPassword);
  Reply r = backup(*clerk_, QStringLiteral("backFileName=exit.db\r\nkind=0"));
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error, QStringLiteral("您没有执行该操作的权限!"));
  tovrin::test::FixtureSql(*admin_, QStringLiteral("INSERT INTO syspurview(userid, menuid, code, isbj) VALUES(2, 3, '5006', 1)"));
  r = backup(*clerk_, QStringLiteral("backFileName=exit.db\r\nkind=0"));
  EXPECT_TRUE(r.ok()) << r.error.toStdString();
  struct Case {
    IAppServer* who;
    QString password;
  };
  for (const Case& k : {Case{clerk_.get(), QString::fromUtf8(kClerkPassword)}, Case{clerk_.get(), QString::fromUtf8(kAdminPassword)},
                        Case{admin_.get(), QStringLiteral("wrong")}, Case{admin_.get(), QString()}}) {
    r = backup(*k.who, QStringLiteral("backFileName=x.db\r\nkind=1\r\nPassword=") + k.password);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.packet.isEmpty());
    r = restore(*k.who, QStringLiteral("backFileName=exit.db\r\nPassword=") + k.password, {});
    EXPECT_FALSE(r.ok());
  }
  r = backup(*admin_, QStringLiteral("backFileName=mine.db\r\nkind=1\r\n") + right);
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_TRUE(r.packet.startsWith("SQLite format 3"));
  const QByteArray file = r.packet;
  // the clerk is still connected: no restore under his feet
  r = restore(*admin_, QStringLiteral("kind=1\r\n") + right, {Value::bytes(file)});
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(One("SELECT count(*) FROM sysuser"), "2");
}

// Guessing the clerk's password: a few tries are free, then the operator
// is closed for a while (the right password included), and the right
// password opens it again afterwards.
TEST_P(SqlGuardTest, FailedLoginsSlowDown) {
  auto guesser = newClient();
  AppServerApi api(*guesser);
  ASSERT_TRUE(api.initDataBase("acc").ok());
  for (int i = 0; i <= LoginThrottle::kFreeFailures; ++i) {
    Reply r = api.login(QStringLiteral("UserId=2\r\nPassword=guess%1").arg(i));
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains(QStringLiteral("密码不正确"))) << i << r.error.toStdString();
  }
  const QString right = QStringLiteral("UserId=2\r\nPassword=%1").arg(kClerkPassword);
  Reply r = api.login(right);
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.error.contains(QStringLiteral("次数太多"))) << r.error.toStdString();
  std::this_thread::sleep_for(LoginThrottle::kFirstWait + std::chrono::milliseconds(100));
  r = api.login(right);
  EXPECT_TRUE(r.ok()) << r.error.toStdString();
}

// Guessing a document type's print password slows down the same way: the
// right one is refused while closed and answers again afterwards.
TEST_P(SqlGuardTest, PrintPasswordGuessesSlowDown) {
  ASSERT_TRUE(AppServerApi(*admin_).execProc("P_sys_SetPrintPassword", "djType=5\r\nPassword=print-5").ok());
  AppServerApi api(*clerk_);
  auto check = [&](const QString& password) {
    return api.execProc("P_sys_CheckPrintPassword", "djType=5\r\nPassword=" + password);
  };
  for (int i = 0; i <= LoginThrottle::kFreeFailures; ++i) {
    Reply r = check(QStringLiteral("guess%1").arg(i));
    ASSERT_TRUE(r.ok()) << i << r.error.toStdString();
    EXPECT_EQ(r.result, 0) << i;
  }
  Reply r = check("print-5");
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.error.contains(QStringLiteral("次数太多"))) << r.error.toStdString();
  std::this_thread::sleep_for(LoginThrottle::kFirstWait + std::chrono::milliseconds(100));
  r = check("print-5");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.result, 1);
  // the count was cleared: a wrong answer is answered again
  EXPECT_EQ(check("guess").result, 0);
}

TEST(LoginThrottleTest, WaitsDoubleUpToTheCeilingAndAreForgotten) {
  using std::chrono::milliseconds;
  LoginThrottle t;
  auto now = LoginThrottle::Clock::now();
  struct Step {
    int failures;  // after this many failures in a row
    milliseconds wait;
  } steps[] = {{LoginThrottle::kFreeFailures, milliseconds(0)},
               {LoginThrottle::kFreeFailures + 1, LoginThrottle::kFirstWait},
               {LoginThrottle::kFreeFailures + 2, 2 * LoginThrottle::kFirstWait},
               {LoginThrottle::kFreeFailures + 3, 4 * LoginThrottle::kFirstWait},
               {LoginThrottle::kFreeFailures + 40, LoginThrottle::kLongestWait}};
  int failures = 0;
  for (const Step& s : steps) {
    while (failures < s.failures) {
      t.failed("acc/2", "", now);
      ++failures;
    }
    EXPECT_EQ(t.closedFor("acc/2", "", now), s.wait) << s.failures;
    EXPECT_EQ(t.closedFor("acc/3", "@10.0.0.8", now), milliseconds(0));
  }
  // an address, where several operators work, has more free failures
  for (int i = 1; i <= LoginThrottle::kFreeAddressFailures + 1; ++i) {
    t.failed(QStringLiteral("acc/%1").arg(100 + i), "@10.0.0.7", now);
    EXPECT_EQ(t.closedFor("", "@10.0.0.7", now),
              i > LoginThrottle::kFreeAddressFailures ? LoginThrottle::kFirstWait : milliseconds(0)) << i;
  }
  // a quiet spell forgets the count; a success clears it at once
  now += LoginThrottle::kForgetAfter + LoginThrottle::kLongestWait + milliseconds(1);
  EXPECT_EQ(t.closedFor("acc/2", "@10.0.0.7", now), milliseconds(0));
  for (int i = 0; i <= LoginThrottle::kFreeFailures; ++i) t.failed("acc/2", "", now);
  EXPECT_GT(t.closedFor("acc/2", "", now).count(), 0);
  t.succeeded("acc/2", "");
  EXPECT_EQ(t.closedFor("acc/2", "", now), milliseconds(0));
}

// The id of a deleted newest document is not given to the next one, and the
// rebuilt header table keeps its rows and indexes.
TEST(DocumentIdsTest, AreNeverGivenTwice) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  QString e;
  ASSERT_TRUE(schema::MigrateTo(db, schema::CurrentVersion() - 1, &e)) << e.toStdString();
  ExecOrThrow(db, QStringLiteral("INSERT INTO djindex(id, code, djType) VALUES(1, 'A', 5), (2, 'B', 5)"));
  ASSERT_TRUE(schema::Migrate(db, &e)) << e.toStdString();
  ExecOrThrow(db, QStringLiteral("DELETE FROM djindex WHERE id = 2"));
  ExecOrThrow(db, QStringLiteral("INSERT INTO djindex(code, djType) VALUES('C', 5)"));
  {
    Statement st(db, QStringLiteral("SELECT max(id), count(*), group_concat(code, ''), "
                                    "(SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'djindex') "
                                    "FROM djindex"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.integer(0), 3);
    EXPECT_EQ(st.integer(1), 2);
    EXPECT_EQ(st.text(2), "AC");
    EXPECT_GE(st.integer(3), 3);
  }
  sqlite3_close(db);
}

// A set is built under a name of its own: what a killed server left half
// made blocks nothing and is cleared at the next start.
TEST(CreateProfileTest, AHalfMadeSetBlocksNothing) {
  const QString dir = tovrin::test::freshDir(QStringLiteral("appserver_creating"));
  for (const char* leftover : {"creating.acc.db", "creating.acc.db-wal", "creating.acc.db-journal"}) {
    QFile f(dir + QLatin1Char('/') + QLatin1String(leftover));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("half");
  }
  ServerCore core(dir, CheapSettings());
  EXPECT_TRUE(QDir(dir).entryList({"creating.*"}, QDir::Files).isEmpty());
  QString e;
  ASSERT_TRUE(core.createProfile(QStringLiteral("acc"), QStringLiteral("总店"), false, &e)) << e.toStdString();
  EXPECT_TRUE(QFileInfo::exists(dir + "/acc.db"));
  EXPECT_TRUE(QDir(dir).entryList({"creating.*"}, QDir::Files).isEmpty());
  EXPECT_FALSE(core.createProfile(QStringLiteral("acc"), QString(), false, &e));  // taken now
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Tcp, SqlGuardTest, ::testing::Values(Mode::Tcp),
                         [](const auto&) { return std::string("Tcp"); });

}  // namespace tovrin::server::test
