// Operators and their menu rights on the server, over the wire: who may
// keep operators, what an operator made with a few rights may call.
#include <QDate>

#include <algorithm>

#include "ServerFixture.h"
#include "appserver/rights/RightCatalogue.h"
#include "support/FixtureSql.h"

namespace tovrin::server::test {

namespace {

const QString kNoRight = QStringLiteral("您没有执行该操作的权限!");

TEST(RightCatalogue, ModulesFallIntoTheirTypes) {
  const struct {
    const char* code;
    int type;
  } cases[] = {
      {"1001", 19},   {"101301", 20}, {"2004", 2},    {"2007", 2},    {"2003", 2},  {"2009", 3},   {"2012", 3},
      {"201701", 4},  {"201901", 5},  {"201801", 6},  {"202001", 7},  {"202101", 8}, {"300301", 10}, {"300401", 11},
      {"300501", 12}, {"300618", 13}, {"300701", 14}, {"3020", 18},   {"4001", 21}, {"5007", 22},  {"500402", 22},
      {"6003", 23},   {"202201", 25}, {"4301", 27},   {"200401", 2},
  };
  for (const auto& k : cases) {
    const auto& all = rights::Catalogue();
    const auto it = std::find_if(all.begin(), all.end(), [&](const rights::RightNode& r) { return r.code == QLatin1String(k.code); });
    ASSERT_NE(it, all.end()) << k.code;
    EXPECT_EQ(it->type, k.type) << k.code;
  }
}

class OperatorRightsTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    admin_ = newClient();
    LoginAdmin(*admin_);
    tovrin::test::FixtureSql(*admin_, QStringLiteral("INSERT INTO baseZY(id, code, fullname, name) VALUES(10, 'ZY10', '采购员', "
                                                     "'采购员'), (11, 'ZY11', '经理', '经理'), (12, 'ZY12', '会计', '会计')"));
  }

  Reply Proc(IAppServer& s, const char* name, const QString& params) {
    return AppServerApi(s).execProc(QString::fromLatin1(name), params);
  }
  std::unique_ptr<DataSet> Rows(IAppServer& s, const char* name, const QString& params) {
    Reply r = AppServerApi(s).execProcQuery(QString::fromLatin1(name), params);
    EXPECT_TRUE(r.ok()) << name << ": " << r.error.toStdString();
    auto ds = std::make_unique<DataSet>();
    if (r.ok()) ds->loadFromPacket(r.packet);
    return ds;
  }
  // Makes the employee an operator with a password.
  void AddOperator(qint64 id) {
    Reply r = Proc(*admin_, "p_sys_Up_User", QStringLiteral("id=%1\r\npar_id=1").arg(id));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    r = AppServerApi(*admin_).execCommand("SetPassword", QStringLiteral("UserId=%1\r\nPassword=secret-%1").arg(id));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
  }
  std::unique_ptr<IAppServer> LoginAs(qint64 id) {
    auto s = newClient();
    AppServerApi api(*s);
    EXPECT_TRUE(api.initDataBase(QStringLiteral("acc")).ok());
    Reply r = api.login(QStringLiteral("UserId=%1\r\nPassword=secret-%1").arg(id));
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    return s;
  }
  // The sysMenu id of a right code.
  qint64 MenuId(const char* code) {
    auto ds = Rows(*admin_, "p_sys_Get_purview", QStringLiteral("userid=1\r\nczyid=1\r\ntype=1"));
    for (ds->first(); !ds->eof(); ds->next())
      if (ds->fieldByName(QStringLiteral("code")).asString() == QLatin1String(code)) return ds->fieldByName(QStringLiteral("id")).asInteger();
    auto details = Rows(*admin_, "p_sys_Get_purview",
                           QStringLiteral("userid=1\r\nczyid=1\r\ntype=1\r\ncode=%1").arg(QString::fromLatin1(code).left(4)));
    for (details->first(); !details->eof(); details->next())
      if (details->fieldByName(QStringLiteral("code")).asString() == QLatin1String(code))
        return details->fieldByName(QStringLiteral("id")).asInteger();
    ADD_FAILURE() << "no right " << code;
    return 0;
  }
  QStringList Granted(IAppServer& s, qint64 user) {
    auto ds = Rows(s, "p_sys_Get_purview", QStringLiteral("userid=%1\r\nczyid=%1").arg(user));
    QStringList out;
    for (ds->first(); !ds->eof(); ds->next())
      if (ds->fieldByName(QStringLiteral("isbj")).asInteger() == 1) out << ds->fieldByName(QStringLiteral("code")).asString();
    return out;
  }
  QString Expiry(qint64 id) {
    Reply r = AppServerApi(*admin_).execQuery(QStringLiteral("select yxqdate from sysuser where id = %1").arg(id));
    DataSet ds;
    ds.loadFromPacket(r.packet);
    return ds.isEmpty() ? QStringLiteral("<none>") : ds.field(0).asString();
  }

  std::unique_ptr<IAppServer> admin_;
};

TEST_P(OperatorRightsTest, APurchaseOnlyOperatorCallsOnlyPurchaseWork) {
  AddOperator(10);
  auto ops = Rows(*admin_, "p_sys_Get_User", QStringLiteral("par_id=1"));
  ASSERT_EQ(ops->recordCount(), 2);
  ops->last();
  EXPECT_EQ(ops->fieldByName(QStringLiteral("fullname")).asString(), QStringLiteral("采购员"));
  // the purchase documents and the purchase reports, and nothing else
  for (int type : {2, 10}) {
    Reply r = Proc(*admin_, "p_sys_up_purview", QStringLiteral("id=%1\r\nuserid=10\r\nisbj=1").arg(-type));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
  }
  // the main rights of a type show the grants of the operator
  auto sales = Rows(*admin_, "p_sys_Get_purview", QStringLiteral("userid=10\r\nczyid=1\r\ntype=3"));
  ASSERT_FALSE(sales->isEmpty());
  for (sales->first(); !sales->eof(); sales->next()) EXPECT_EQ(sales->fieldByName(QStringLiteral("isbj")).asInteger(), 0);
  auto receipt = Rows(*admin_, "p_sys_Get_purview", QStringLiteral("userid=10\r\nczyid=1\r\ntype=2\r\ncode=2004"));
  EXPECT_EQ(receipt->recordCount(), 3);  // post, draft, print
  for (receipt->first(); !receipt->eof(); receipt->next()) EXPECT_EQ(receipt->fieldByName(QStringLiteral("isbj")).asInteger(), 1);

  auto buyer = LoginAs(10);
  const QStringList mine = Granted(*buyer, 10);
  EXPECT_TRUE(mine.contains(QStringLiteral("2004")) && mine.contains(QStringLiteral("200401")) &&
              mine.contains(QStringLiteral("300301")));
  EXPECT_FALSE(mine.contains(QStringLiteral("2009")) || mine.contains(QStringLiteral("300401")) ||
               mine.contains(QStringLiteral("500402")));

  // refused by the server: a sales save, a sales report, keeping operators
  AppServerApi api(*buyer);
  ParamList sale;
  sale.setValue(QStringLiteral("djType"), qint64(1));
  sale.setValue(QStringLiteral("date"), QStringLiteral("2026-01-10"));
  Reply r = api.execService(QStringLiteral("THJService"), QStringLiteral("SaveToDraft"), sale.text(), {Value(), Value(), Value()});
  EXPECT_EQ(r.error, kNoRight);
  EXPECT_EQ(AppServerApi(*buyer).execProcQuery(QStringLiteral("PX_Get_SPXSTJ"), QStringLiteral("BeginDate=2026-01-01")).error,
            kNoRight);
  EXPECT_EQ(Proc(*buyer, "p_sys_up_purview", QStringLiteral("id=-3\r\nuserid=10\r\nisbj=1")).error, kNoRight);
  EXPECT_EQ(AppServerApi(*buyer).execProcQuery(QStringLiteral("p_sys_Get_User"), QStringLiteral("par_id=10")).error, kNoRight);
  // printing counts only with the print right of the document's type
  tovrin::test::FixtureSql(*admin_, QStringLiteral("INSERT INTO djindex(id, djType, dj_state, printNum) VALUES(700, 5, 2, 0), "
                                                   "(701, 1, 2, 0)"));
  r = AppServerApi(*buyer).execUpdate(QStringLiteral("Update djindex set printNum = printNum +1 where id = 701"));
  EXPECT_TRUE(r.error.contains(kNoRight)) << r.error.toStdString();
  r = AppServerApi(*buyer).execUpdate(QStringLiteral("Update djindex set printNum = printNum +1 where id = 700"));
  EXPECT_TRUE(r.ok()) << r.error.toStdString();
  // allowed: a purchase report
  r = AppServerApi(*buyer).execProcQuery(QStringLiteral("PX_Get_SPJHTJ"),
                                         QStringLiteral("BeginDate=2026-01-01\r\nEndDate=2026-01-31"));
  EXPECT_TRUE(r.ok()) << r.error.toStdString();
}

TEST_P(OperatorRightsTest, TheHolderOfTheOperatorsRightCannotRaiseHimselfOrGiveIt) {
  AddOperator(10);
  AddOperator(11);
  AddOperator(12);
  const qint64 operators = MenuId("500402");
  ASSERT_TRUE(Proc(*admin_, "p_sys_up_purview", QStringLiteral("id=%1\r\nuserid=11\r\nisbj=1").arg(operators)).ok());
  ASSERT_TRUE(Proc(*admin_, "p_sys_up_purview", QStringLiteral("id=-2\r\nuserid=12\r\nisbj=1")).ok());
  auto manager = LoginAs(11);
  const qint64 sale = MenuId("2009");
  struct Case {
    const char* what;
    QString params;
    const char* error;  // empty: allowed
  } cases[] = {
      {"grant a sales right to another", QStringLiteral("id=%1\r\nuserid=10\r\nisbj=1").arg(sale), ""},
      {"grant himself", QStringLiteral("id=%1\r\nuserid=11\r\nisbj=1").arg(sale), "不能修改自己的权限"},
      {"whole type for himself", QStringLiteral("id=-1\r\nuserid=11\r\nisbj=1"), "不能修改自己的权限"},
      {"the administrator's", QStringLiteral("id=%1\r\nuserid=1\r\nisbj=0").arg(sale), "系统管理员的权限不能修改"},
      {"give the operators right", QStringLiteral("id=%1\r\nuserid=10\r\nisbj=1").arg(operators),
       "只有系统管理员可以授予操作员授权的权限"},
      {"copy his own rights onto another", QStringLiteral("itype=1\r\nid=11\r\nuserid=10"),
       "只有系统管理员可以授予操作员授权的权限"},
      {"copy another's rights", QStringLiteral("itype=1\r\nid=12\r\nuserid=10"), ""},
      {"a whole type holding the right", QStringLiteral("id=-22\r\nuserid=10\r\nisbj=1"), ""},
  };
  for (const Case& c : cases) {
    Reply r = Proc(*manager, "p_sys_up_purview", c.params);
    if (*c.error) EXPECT_EQ(r.error, QString::fromUtf8(c.error)) << c.what;
    else EXPECT_TRUE(r.ok()) << c.what << ": " << r.error.toStdString();
  }
  const QStringList clerk = Granted(*admin_, 10);
  EXPECT_TRUE(clerk.contains(QStringLiteral("2004")));       // copied from 12
  EXPECT_FALSE(clerk.contains(QStringLiteral("2009")));      // the copy replaced the earlier grant
  EXPECT_TRUE(clerk.contains(QStringLiteral("500401")));     // the system type ...
  EXPECT_FALSE(clerk.contains(QStringLiteral("500402")));    // ... without the operators right
  EXPECT_FALSE(Granted(*admin_, 11).contains(QStringLiteral("2009")));

  // passwords: others' without the right, never the administrator's; never empty
  AppServerApi m(*manager);
  EXPECT_TRUE(m.execCommand("SetPassword", QStringLiteral("UserId=12\r\nPassword=new-pass-12")).ok());
  EXPECT_EQ(m.execCommand("SetPassword", QStringLiteral("UserId=1\r\nPassword=new-pass-1")).error,
            QStringLiteral("只有系统管理员可以设置其他操作员的密码"));
  EXPECT_EQ(AppServerApi(*admin_).execCommand("SetPassword", QStringLiteral("UserId=12\r\nPassword=")).error,
            QStringLiteral("密码不能为空"));
  // deleting: not himself, not the administrator
  EXPECT_EQ(Proc(*manager, "p_sys_Up_User", QStringLiteral("id=-11")).error, QStringLiteral("不能删除自己"));
  EXPECT_EQ(Proc(*manager, "p_sys_Up_User", QStringLiteral("id=-1")).error, QStringLiteral("系统管理员不能删除"));
  ASSERT_TRUE(Proc(*manager, "p_sys_Up_User", QStringLiteral("id=-12")).ok());
  EXPECT_TRUE(Granted(*admin_, 12).isEmpty());
  EXPECT_EQ(Expiry(12), QStringLiteral("<none>"));
}

TEST_P(OperatorRightsTest, EachReportGroupRunsForAHolderOfOneOfItsRights) {
  AddOperator(10);
  auto clerk = LoginAs(10);
  const struct {
    const char* right;
    const char* proc;   // runs with the right
    const char* other;  // of another group: refused with the right
  } cases[] = {
      {"300301", "PX_Get_SPJHTJ", "PX_Get_SPXSTJ"},   {"3025", "PX_Get_SPJHTJFX", "PX_Get_SPXSTJFX"},
      {"300401", "PX_Get_SPXSTJ", "PX_Get_SPJHTJ"},   {"3026", "PX_Get_SPXSTJFX", "PX_Get_KCZKB"},
      {"300501", "PX_Get_KCZKB", "PX_Get_DWYSYF"},    {"301501", "PX_Get_CKKCYEB", "PX_Get_LRB"},
      {"300601", "PX_Get_DWYSYF", "PX_Get_KCZKB"},    {"300613", "PX_Get_WLDWHKTJ", "PX_Get_NDFYBB"},
      {"300707", "PX_Get_LRB", "PX_Get_DWYSYF"},      {"101301", "PX_Get_KCZKB", "PX_Get_CKKCYEB"},
      {"3020", "PX_Get_QNJXCBDB", "PX_Get_KCZKB"},    {"3022", "PX_Get_JYZKYB", "PX_Get_LBBB"},
      {"3030", "PX_Get_LBBB", "PX_Get_JYZKNB"},       {"3040", "PX_Get_QTRKFX", "PX_Get_QTRKDTJ"},
  };
  const QString params = QStringLiteral("BeginDate=2026-01-01\r\nEndDate=2026-01-31");
  auto call = [&](const char* proc) { return AppServerApi(*clerk).execProcQuery(QString::fromLatin1(proc), params).error; };
  for (const auto& c : cases) {
    const qint64 id = MenuId(c.right);
    EXPECT_EQ(call(c.proc), kNoRight) << c.right << " not yet held: " << c.proc;
    ASSERT_TRUE(Proc(*admin_, "p_sys_up_purview", QStringLiteral("id=%1\r\nuserid=10\r\nisbj=1").arg(id)).ok());
    EXPECT_NE(call(c.proc), kNoRight) << c.right << ": " << c.proc;
    EXPECT_EQ(call(c.other), kNoRight) << c.right << ": " << c.other;
    ASSERT_TRUE(Proc(*admin_, "p_sys_up_purview", QStringLiteral("id=%1\r\nuserid=10\r\nisbj=0").arg(id)).ok());
  }
  // a document right alone: the form's pickers and lists still answer
  ASSERT_TRUE(Proc(*admin_, "p_sys_up_purview", QStringLiteral("id=%1\r\nuserid=10\r\nisbj=1").arg(MenuId("2004"))).ok());
  for (const char* picker : {"PX_Get_Goods", "PX_Get_WLDW", "PX_Get_CK", "PX_Get_ZY", "PX_Get_KM", "PX_Get_TreeView",
                             "PX_Get_JYLC", "P_JXC_Get_Base"})
    EXPECT_NE(call(picker), kNoRight) << picker;
  EXPECT_EQ(call("PX_Get_SPJHTJ"), kNoRight);
}

TEST_P(OperatorRightsTest, ValidityRestartsForOneOperatorOrForAll) {
  AddOperator(10);
  AddOperator(11);
  tovrin::test::FixtureSql(*admin_, QStringLiteral("UPDATE sysuser SET yxqdate = '2030-01-01'"));
  ASSERT_TRUE(Proc(*admin_, "P_SYS_Up_DataRow", QStringLiteral("Name=密码有效期天数\r\nDefValue=30")).ok());
  ASSERT_TRUE(Proc(*admin_, "p_sys_Up_UserValidity", QStringLiteral("id=10")).ok());
  EXPECT_EQ(Expiry(10), QDate::currentDate().addDays(30).toString(QStringLiteral("yyyy-MM-dd")));
  EXPECT_EQ(Expiry(11), QStringLiteral("2030-01-01"));
  EXPECT_EQ(Expiry(1), QStringLiteral("2030-01-01"));
  // a new operator starts with the validity; 0 days: no date
  AddOperator(12);
  EXPECT_EQ(Expiry(12), QDate::currentDate().addDays(30).toString(QStringLiteral("yyyy-MM-dd")));
  ASSERT_TRUE(Proc(*admin_, "P_SYS_Up_DataRow", QStringLiteral("Name=密码有效期天数\r\nDefValue=0")).ok());
  ASSERT_TRUE(Proc(*admin_, "p_sys_Up_UserValidity", QStringLiteral("id=11")).ok());
  EXPECT_EQ(Expiry(11), QString());
  EXPECT_EQ(Expiry(10), QDate::currentDate().addDays(30).toString(QStringLiteral("yyyy-MM-dd")));
  // id 0: every operator, counted from today
  ASSERT_TRUE(Proc(*admin_, "P_SYS_Up_DataRow", QStringLiteral("Name=密码有效期天数\r\nDefValue=7")).ok());
  ASSERT_TRUE(Proc(*admin_, "p_sys_Up_UserValidity", QStringLiteral("id=0")).ok());
  const QString week = QDate::currentDate().addDays(7).toString(QStringLiteral("yyyy-MM-dd"));
  for (qint64 id : {1, 10, 11, 12}) EXPECT_EQ(Expiry(id), week) << id;
  // a holder of the operators right leaves his own and the administrator's
  ASSERT_TRUE(Proc(*admin_, "p_sys_up_purview", QStringLiteral("id=%1\r\nuserid=10\r\nisbj=1").arg(MenuId("500402"))).ok());
  tovrin::test::FixtureSql(*admin_, QStringLiteral("UPDATE sysuser SET yxqdate = '2030-01-01'"));
  auto holder = LoginAs(10);
  const Reply r = Proc(*holder, "p_sys_Up_UserValidity", QStringLiteral("id=0"));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(Expiry(11), week);
  EXPECT_EQ(Expiry(10), QStringLiteral("2030-01-01"));
  EXPECT_EQ(Expiry(1), QStringLiteral("2030-01-01"));
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Wire, OperatorRightsTest, ::testing::Values(Mode::InProcess, Mode::Tcp));

}  // namespace tovrin::server::test
