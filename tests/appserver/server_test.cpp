// The stand-in server through its interface: the same tests run in-process
// and over loopback TCP.
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <thread>

#include "ServerFixture.h"
#include "support/FixtureSql.h"
#include "appserver/Auth.h"
#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "common/Error.h"

namespace tovrin::server::test {

namespace {

void EnsureTable(sqlite3* db) { ExecOrThrow(db, QStringLiteral("CREATE TABLE IF NOT EXISTS test_kv(k TEXT PRIMARY KEY, v INTEGER)")); }

void PutKv(ProcContext& c) {
  EnsureTable(c.db());
  Statement st(c.db(), QStringLiteral("INSERT OR REPLACE INTO test_kv(k, v) VALUES(?1, ?2)"));
  st.bind(1, c.required(QStringLiteral("k"))).bind(2, Value(int64_t(c.required(QStringLiteral("v")).toLongLong())));
  st.step();
  c.setOutput(QStringLiteral("done"), QStringLiteral("1"));
}

TOVRIN_REGISTER_PROC("test.put", PutKv);
TOVRIN_REGISTER_PROC("test.get", [](ProcContext& c) {
  EnsureTable(c.db());
  c.setPacket(QueryPacket(c.db(), QStringLiteral("SELECT v FROM test_kv WHERE k = ?1"), {c.param(QStringLiteral("k"))}));
});
TOVRIN_REGISTER_PROC("test.slowput", [](ProcContext& c) {
  PutKv(c);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
});
TOVRIN_REGISTER_PROC("test.putfail", [](ProcContext& c) {
  PutKv(c);
  c.fail(QStringLiteral("库存不足，不能保存"));
});
TOVRIN_REGISTER_PROC("test.putthrow", [](ProcContext& c) {
  PutKv(c);
  throw Error(QStringLiteral("单据已经过账"));
});
TOVRIN_REGISTER_PROC("test.adduser", [](ProcContext& c) {
  Statement st(c.db(), QStringLiteral("INSERT OR REPLACE INTO sysuser(id, password, yxqdate) VALUES(?1, ?2, ?3)"));
  st.bind(1, Value(int64_t(c.required(QStringLiteral("id")).toLongLong())))
      .bind(2, auth::HashPassword(c.param(QStringLiteral("pw")), c.session().core().settings()))
      .bind(3, c.param(QStringLiteral("until")));
  st.step();
});
TOVRIN_REGISTER_PROC("TestService.Echo", [](ProcContext& c) {
  c.setOutput(QStringLiteral("sub"), c.request().sub);
  c.setOutput(QStringLiteral("values"), qint64(c.data().size()));
  c.setResult(7);
});

QString Key(const QString& text, const QString& key) { return ParamList(text).value(key); }

}  // namespace

TEST_P(ServerTest, ProfilesCreateListDelete) {
  auto c = newClient();
  AppServerApi api(*c);
  DataSet ds;
  Reply r = api.getProfileList();
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  ds.loadFromPacket(r.packet);
  EXPECT_EQ(ds.recordCount(), 0);

  r = api.createProfile(QStringLiteral("profileName=shop1\r\nprofileText=门店一"));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_TRUE(QFileInfo::exists(dataDir_ + "/shop1.db"));
  // the same name again, names that would leave the folder, a demo without a builder
  for (const char* bad : {"profileName=SHOP1", "profileName=../evil", "profileName=a/b", "profileName=",
                          "profileName=x.db"}) {
    r = api.createProfile(QString::fromUtf8(bad));
    EXPECT_FALSE(r.ok()) << bad;
    EXPECT_FALSE(r.error.isEmpty()) << bad;
  }
  EXPECT_FALSE(QFileInfo::exists(dataDir_ + "/../evil.db"));
  if (!HasDemoDataBuilder()) {
    EXPECT_FALSE(api.createProfile("profileName=good\r\ndemo=1").ok());
    EXPECT_FALSE(QFileInfo::exists(dataDir_ + "/good.db"));
  }

  ds.loadFromPacket(api.getProfileList().packet);
  ASSERT_EQ(ds.recordCount(), 1);
  EXPECT_EQ(ds.fieldByName("profileName").asString(), "shop1");
  EXPECT_EQ(ds.fieldByName("profileText").asString(), "门店一");

  r = api.getProfileUserInfo("shop1");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  ds.loadFromPacket(r.packet);
  ASSERT_EQ(ds.recordCount(), 1);
  EXPECT_EQ(ds.fieldByName("UserId").asString(), "1");
  EXPECT_EQ(ds.findField("password"), nullptr);

  // in use by another session: refused
  auto other = newClient();
  ASSERT_TRUE(AppServerApi(*other).initDataBase("shop1").ok());
  r = api.deleteProfile("shop1");
  EXPECT_FALSE(r.ok());
  other.reset();
  // a removed client's session goes with its connection
  for (int i = 0; i < 100 && core_->openCount("shop1") > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));

  EXPECT_FALSE(api.deleteProfile("nosuch").ok());
  r = api.deleteProfile("shop1");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  ds.loadFromPacket(api.getProfileList().packet);
  EXPECT_EQ(ds.recordCount(), 0);
  EXPECT_FALSE(QFileInfo::exists(dataDir_ + "/shop1.db"));
  EXPECT_EQ(QDir(dataDir_ + "/deleted").entryList({"shop1.*.db"}, QDir::Files).size(), 1);
  EXPECT_FALSE(api.initDataBase("shop1").ok());
}

TEST_P(ServerTest, LoginRightWrongUnknownExpired) {
  auto c = newClient();
  AppServerApi api(*c);
  // nothing but the login window's methods before a login
  ASSERT_TRUE(api.createProfile("profileName=acc").ok());
  EXPECT_FALSE(api.login("UserId=1\r\nPassword=").ok());  // no account set open yet
  ASSERT_TRUE(api.initDataBase("acc").ok());
  Reply r = api.execQuery("select id from sysuser");
  EXPECT_FALSE(r.ok());
  EXPECT_FALSE(api.execProc("test.put", "k=a\r\nv=1").ok());

  r = api.login("UserId=1\r\nPassword=");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(Key(r.text, "UserId"), "1");
  EXPECT_EQ(Key(r.text, "PasswordEmpty"), "1");
  EXPECT_FALSE(r.text.contains("$argon2"));

  ASSERT_TRUE(api.execProc("test.adduser", "czy_id=1\r\nid=2\r\npw=秘密123").ok());
  ASSERT_TRUE(api.execProc("test.adduser", "czy_id=1\r\nid=3\r\npw=x\r\nuntil=2001-05-01").ok());

  struct Case {
    const char* params;
    bool ok;
    const char* errorPart;
  } cases[] = {
      {"UserId=2\r\nPassword=秘密123", true, ""},
      {"UserId=2\r\nPassword=秘密12", false, "操作员[操作员2]的密码不正确"},  // by name, not by number
      {"UserId=2\r\nPassword=", false, "密码不正确"},
      {"UserId=1\r\nPassword=wrong", false, "操作员[系统管理员]的密码不正确"},
      {"UserId=9\r\nPassword=", false, "不存在"},
      {"UserId=abc\r\nPassword=", false, "不存在"},
      {"UserId=3\r\nPassword=x", false, "有效期"},
      {"UserName=系统管理员\r\nPassword=", true, ""},  // by name when no id is sent
      {"UserName=无此人\r\nPassword=", false, "不存在"},
  };
  for (const Case& k : cases) {
    r = api.login(QString::fromUtf8(k.params));
    EXPECT_EQ(r.ok(), k.ok) << k.params << " " << r.error.toStdString();
    EXPECT_TRUE(r.error.contains(QString::fromUtf8(k.errorPart))) << k.params << " " << r.error.toStdString();
    EXPECT_FALSE(r.error.contains("$argon2"));
  }
  // a failed login leaves the session logged out
  EXPECT_FALSE(api.execProcQuery("test.get", "k=a").ok());
  r = api.login("UserId=2\r\nPassword=秘密123");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(Key(r.text, "PasswordEmpty"), "0");
  EXPECT_TRUE(api.execProcQuery("test.get", "k=a\r\nczy_id=2").ok());
}

TEST_P(ServerTest, CzyIdOfAnotherOperatorRefused) {
  auto c = newClient();
  LoginAdmin(*c);
  AppServerApi api(*c);
  Reply r = api.execProc("test.put", "czy_id=2\r\nk=a\r\nv=5");
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.error.contains("操作员")) << r.error.toStdString();
  EXPECT_EQ(Stored(*c, "a"), -1);
  r = api.execProc("test.put", "czy_id=1\r\nk=a\r\nv=5");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  // the returned text is the input list plus the outputs
  EXPECT_EQ(Key(r.text, "k"), "a");
  EXPECT_EQ(Key(r.text, "done"), "1");
  EXPECT_EQ(Stored(*c, "a"), 5);
}

TEST_P(ServerTest, RegistryDispatchAndRollback) {
  auto c = newClient();
  LoginAdmin(*c);
  AppServerApi api(*c);
  Reply r = api.execProc("P_No_Such_Proc", "czy_id=1");
  EXPECT_LT(r.result, 0);
  EXPECT_TRUE(r.error.contains("P_No_Such_Proc"));
  // names ignore case; services are "Service.Method"
  EXPECT_TRUE(api.execProc("TEST.PUT", "k=b\r\nv=3").ok());
  r = api.execService("testservice", "echo", "czy_id=1", {Value(1), Value::packet(QByteArray("x"))});
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.result, 7);
  EXPECT_EQ(Key(r.text, "sub"), "echo");
  EXPECT_EQ(Key(r.text, "values"), "2");
  EXPECT_FALSE(api.execService("THJService", "NoMethod", "", {}).ok());
  // a refusal or an exception leaves nothing written
  r = api.execProc("test.putfail", "k=b\r\nv=4");
  EXPECT_LT(r.result, 0);
  EXPECT_EQ(r.error, "库存不足，不能保存");
  r = api.execProc("test.putthrow", "k=b\r\nv=5");
  EXPECT_LT(r.result, 0);
  EXPECT_EQ(r.error, "单据已经过账");
  EXPECT_EQ(Stored(*c, "b"), 3);
  r = api.connectionVar();
  EXPECT_TRUE(r.ok());
  r = c->call({"NoSuchMethod", {}, {}, {}, {}});
  EXPECT_LT(r.result, 0);
  EXPECT_TRUE(r.error.contains("NoSuchMethod"));
  r = api.getServerConf();
  ASSERT_TRUE(r.ok());
  EXPECT_FALSE(Key(r.text, "SchemaVersion").isEmpty());
}

TEST_P(ServerTest, QueryAndUpdate) {
  auto c = newClient();
  LoginAdmin(*c);
  AppServerApi api(*c);
  ASSERT_TRUE(api.execProc("test.adduser", "id=2\r\npw=a").ok());
  tovrin::test::FixtureSql(*c, "update sysuser set yxqdate = '2099-12-31' where id >= 1");
  Reply r = api.execUpdate("insert into baseKuCunChaXun(mokuaileixing, name, czy_id) values(1, 'a', 1)\r\n"
                           "insert into baseKuCunChaXun(mokuaileixing, name, czy_id) values(1, 'b', 1)");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  r = api.execUpdate("update baseKuCunChaXun set name = 'c' where czy_id >= 1");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.result, 2);
  r = api.execQuery("select id, yxqdate from sysuser order by id");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  DataSet ds;
  ds.loadFromPacket(r.packet);
  ASSERT_EQ(ds.recordCount(), 2);
  EXPECT_EQ(ds.fieldByName("id").type(), FieldType::Integer);
  EXPECT_EQ(ds.fieldByName("yxqdate").type(), FieldType::String);
  ds.last();
  EXPECT_EQ(ds.fieldByName("id").asInteger(), 2);
  EXPECT_EQ(ds.fieldByName("yxqdate").asString(), "2099-12-31");
  r = api.execUpdate("update no_such_table set x = 1");
  EXPECT_LT(r.result, 0);
  EXPECT_FALSE(r.error.isEmpty());
}

TEST_P(ServerTest, PasswordsSetOnlyThroughTheServerAndNeverRead) {
  auto c = newClient();
  LoginAdmin(*c);
  AppServerApi api(*c);
  ASSERT_TRUE(api.execProc("test.adduser", "id=2\r\npw=old2").ok());
  // client SQL sees no hash and cannot write one
  Reply r = api.execQuery("select id, password from sysuser order by id");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  DataSet ds;
  ds.loadFromPacket(r.packet);
  for (ds.first(); !ds.eof(); ds.next()) EXPECT_TRUE(ds.fieldByName("password").asString().isEmpty());
  r = api.execUpdate("update sysuser set password = 'abc' where id = 1");
  EXPECT_LT(r.result, 0);
  EXPECT_TRUE(api.login("UserId=1\r\nPassword=").ok());
  // nor the print passwords of the document types
  tovrin::test::FixtureSql(*c, "insert into sysdjb(id, printPassword) values(5, 'kept')");
  r = api.execQuery("select * from sysdjb where id = 5");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  ds.loadFromPacket(r.packet);
  ASSERT_EQ(ds.recordCount(), 1);
  EXPECT_TRUE(ds.fieldByName("printPassword").asString().isEmpty());
  EXPECT_LT(api.execUpdate("update sysdjb set printPassword = 'abc' where id = 5").result, 0);
  // approvals go through their procedure, never through client SQL
  tovrin::test::FixtureSql(*c, "insert into djindex(id, djType, dj_state) values(900, 5, 1)");
  EXPECT_LT(api.execUpdate("update djindex set inputid2 = 1 where id = 900").result, 0);
  // nor the header of a document (the forms save it through the document service)
  EXPECT_LT(api.execUpdate("update djindex set summery = 'x' where id = 900").result, 0);

  struct Case {
    const char* who;  // operator logged in ("1" or "2", password of the row before)
    const char* params;
    bool ok;
  } cases[] = {
      {"1", "UserId=1\r\nOldPassword=wrong\r\nPassword=新的管理员密码", false},
      {"1", "UserId=1\r\nOldPassword=\r\nPassword=新的管理员密码", true},
      {"1", "UserId=2\r\nPassword=p2-secret", true},  // the administrator sets another's
      {"1", "UserId=77\r\nPassword=p2-secret", false},
      {"1", "UserId=2\r\nPassword=", false},  // too short, the empty one included
      {"1", "UserId=2\r\nPassword=12345", false},
      {"2", "UserId=1\r\nPassword=hijack", false},  // an operator may not
      {"2", "OldPassword=p2-secret\r\nPassword=p2b-secret", true},
  };
  for (const Case& k : cases) {
    const QString pw = QString::fromUtf8(k.who) == "1" ? QStringLiteral("新的管理员密码") : QStringLiteral("p2-secret");
    if (!api.login(QStringLiteral("UserId=%1\r\nPassword=%2").arg(k.who, pw)).ok()) {
      ASSERT_TRUE(api.login(QStringLiteral("UserId=%1\r\nPassword=").arg(k.who)).ok()) << k.params;
    }
    r = api.execCommand("SetPassword", QString::fromUtf8(k.params));
    EXPECT_EQ(r.ok(), k.ok) << k.params << " " << r.error.toStdString();
    EXPECT_FALSE(r.text.contains("Password")) << k.params;
  }
  EXPECT_FALSE(api.login("UserId=1\r\nPassword=").ok());
  r = api.login("UserId=1\r\nPassword=新的管理员密码");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(Key(r.text, "PasswordEmpty"), "0");
  EXPECT_TRUE(api.login("UserId=2\r\nPassword=p2b-secret").ok());
}

TEST_P(ServerTest, BackupChangeRestore) {
  auto c = newClient();
  LoginAdmin(*c);
  AppServerApi api(*c);
  ASSERT_TRUE(Put(*c, "stock", 10).ok());
  Reply r = c->call({"BackupProfile", "acc", {}, "backFileName=测试账套.20260101.0900.db", {}});
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_TRUE(QFileInfo::exists(dataDir_ + "/backups/acc/测试账套.20260101.0900.db"));
  // the same name again, and names that would leave the backup folder
  for (const char* bad : {"测试账套.20260101.0900.db", "../acc.db", "..", "/tmp/x.db", "a\\b.db", "x.txt"}) {
    r = c->call({"BackupProfile", "acc", {}, QString("backFileName=") + QString::fromUtf8(bad), {}});
    EXPECT_FALSE(r.ok()) << bad;
  }
  r = api.backupProfile("acc");  // a name of the server's choosing
  ASSERT_TRUE(r.ok()) << r.error.toStdString();

  r = api.getProfileBackups("acc");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  DataSet ds;
  ds.loadFromPacket(r.packet);
  EXPECT_EQ(ds.recordCount(), 2);
  EXPECT_TRUE(ds.locate("backFileName", {Value("测试账套.20260101.0900.db")}));

  ASSERT_TRUE(Put(*c, "stock", 99).ok());
  ASSERT_TRUE(Put(*c, "later", 1).ok());
  EXPECT_FALSE(api.restoreProfile("acc", "../../acc.db").ok());
  EXPECT_FALSE(api.restoreProfile("acc", "missing.db").ok());
  EXPECT_FALSE(api.restoreProfile("other", "测试账套.20260101.0900.db").ok());
  // a damaged upload is refused before anything changes
  r = c->call({"RestoreProfile", "acc", {}, "kind=1", {Value::bytes(QByteArray("SQLite format 3\0garbage", 24))}});
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(Stored(*c, "stock"), 99);

  auto other = newClient();  // another session on the set: no restore under its feet
  LoginAdmin(*other);
  ASSERT_EQ(Stored(*other, "stock"), 99);
  r = api.restoreProfile("acc", "测试账套.20260101.0900.db");
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.error.contains(QStringLiteral("其他连接"))) << r.error.toStdString();
  EXPECT_EQ(Stored(*c, "stock"), 99);
  other.reset();  // its connection goes; the server notices shortly after
  for (int i = 0; i < 100; ++i) {
    r = api.restoreProfile("acc", "测试账套.20260101.0900.db");
    if (r.ok() || !r.error.contains(QStringLiteral("其他连接"))) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(Stored(*c, "stock"), 10);
  EXPECT_EQ(Stored(*c, "later"), -1);
  // the safety copy of the replaced data is gone after success
  const auto serverFiles = [&] { return QDir(dataDir_ + "/backups/acc").entryList({".*"}, QDir::Files | QDir::Hidden); };
  EXPECT_EQ(serverFiles(), QStringList());

  // a backup handed to the client and restored from its bytes
  r = c->call({"BackupProfile", "acc", {}, "backFileName=local.db\r\nkind=1", {}});
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  const QByteArray file = r.packet;
  EXPECT_TRUE(file.startsWith("SQLite format 3"));
  ASSERT_TRUE(Put(*c, "stock", 7).ok());
  r = c->call({"RestoreProfile", "acc", {}, "kind=1", {Value::bytes(file)}});
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(Stored(*c, "stock"), 10);
  EXPECT_EQ(serverFiles(), QStringList());  // nor the upload
}

TEST_P(ServerTest, TwoClientsAtOnce) {
  auto a = newClient();
  auto b = newClient();
  LoginAdmin(*a);
  LoginAdmin(*b);
  std::atomic<int> failures{0};
  auto work = [&](IAppServer* s, const QString& prefix) {
    for (int i = 0; i < 40; ++i)
      if (!Put(*s, prefix + QString::number(i), i).ok()) ++failures;
  };
  std::thread ta(work, a.get(), QStringLiteral("a"));
  std::thread tb(work, b.get(), QStringLiteral("b"));
  ta.join();
  tb.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(Stored(*a, "b39"), 39);
  EXPECT_EQ(Stored(*b, "a39"), 39);
}

TEST(ServerSettingsTest, InitialAdministratorPasswordFromTheSetting) {
  ServerSettings settings = CheapSettings();
  settings.initialAdminPassword = QStringLiteral("起始密码");
  InProcessServer s(tovrin::test::freshDir("appserver_pw"), settings);
  AppServerApi api(s);
  ASSERT_TRUE(api.createProfile("profileName=acc").ok());
  ASSERT_TRUE(api.initDataBase("acc").ok());
  EXPECT_FALSE(api.login("UserId=1\r\nPassword=").ok());
  Reply r = api.login("UserId=1\r\nPassword=起始密码");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(Key(r.text, "PasswordEmpty"), "0");
  // removing the set takes that password
  EXPECT_FALSE(api.deleteProfile("acc").ok());
  EXPECT_TRUE(api.deleteProfile("acc", "Password=起始密码").ok());
}

// Eight long reads of one operator take at most half the reading
// connections: another operator logs in and reads at once; a value of 900
// MB is refused by the length cap before it takes the memory.
TEST(ServerLimitsTest, LongReadsOfOneOperatorLeaveRoomForOthers) {
  ServerSettings settings = CheapSettings();
  settings.readTimeLimitMs = 4000;
  auto core = std::make_shared<ServerCore>(tovrin::test::freshDir("appserver_reads"), settings);
  InProcessServer admin(core);
  AppServerApi a(admin);
  ASSERT_TRUE(a.createProfile("profileName=acc").ok());
  ASSERT_TRUE(a.initDataBase("acc").ok());
  ASSERT_TRUE(a.login("UserId=1\r\nPassword=").ok());
  ASSERT_TRUE(a.execProc("test.adduser", "id=2\r\npw=clerk").ok());
  ASSERT_TRUE(a.execProc("test.adduser", "id=3\r\npw=other").ok());
  std::vector<std::unique_ptr<InProcessServer>> clerks;
  for (int i = 0; i < 8; ++i) {
    clerks.push_back(std::make_unique<InProcessServer>(core));
    AppServerApi c(*clerks.back());
    ASSERT_TRUE(c.initDataBase("acc").ok());
    ASSERT_TRUE(c.login("UserId=2\r\nPassword=clerk").ok());
  }
  std::vector<std::thread> reads;
  std::atomic<int> stopped{0};
  for (auto& c : clerks)
    reads.emplace_back([&stopped, s = c.get()] {
      Reply r = AppServerApi(*s).execQuery("SELECT count(*) AS c FROM sysMenu a, sysMenu b, sysMenu c, sysMenu d");
      if (!r.ok() && (r.error.contains("时间限制") || r.error.contains("服务器忙"))) ++stopped;
    });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  InProcessServer other(core);
  AppServerApi o(other);
  QElapsedTimer t;
  t.start();
  ASSERT_TRUE(o.initDataBase("acc").ok());
  Reply r = o.login("UserId=3\r\nPassword=other");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_LT(t.elapsed(), 1000);
  r = o.execQuery("SELECT 1 AS x");
  EXPECT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_LT(t.elapsed(), 1000);
  t.restart();
  for (const char* sql : {"SELECT \"printf\"('%.*c', 900000000, 'x') AS v", "SELECT \"printf\"('%900000000d', 1) AS v",
                          "SELECT length(replace(\"printf\"('%.*c', 10000000, 'x'), 'x', 'yy')) AS n"}) {
    r = o.execQuery(sql);
    EXPECT_FALSE(r.ok()) << sql;
    EXPECT_TRUE(r.error.contains("16 MB")) << sql << ": " << r.error.toStdString();
  }
  EXPECT_LT(t.elapsed(), 1000);
  for (auto& th : reads) th.join();
  EXPECT_EQ(stopped.load(), 8);  // stopped at the limit, or waited for one of his own that long
  r = o.execQuery("SELECT \"printf\"('%05d-%s', 42, 'x') AS v");  // within the cap: SQLite's own printf
  ASSERT_TRUE(r.ok()) << "in cap: " << r.error.toStdString();
  DataSet ds;
  ds.loadFromPacket(r.packet);
  EXPECT_EQ(ds.field(0).asString(), "00042-x");
}

INSTANTIATE_TEST_SUITE_P(Both, ServerTest, ::testing::Values(Mode::InProcess, Mode::Tcp),
                         [](const auto& info) { return info.param == Mode::Tcp ? "Tcp" : "InProcess"; });

}  // namespace tovrin::server::test
