// Password expiry on the server: an expired password lets the operator in
// only to set a new one, which starts a new validity.
#include <QDate>

#include "ServerFixture.h"
#include "appserver/Auth.h"
#include "support/FixtureSql.h"

namespace tovrin::server::test {

namespace {

TEST(PasswordExpiryRule, OnlyADateBeforeTodayExpires) {
  const QDate today(2026, 12, 28);
  struct Case {
    const char* expiry;
    bool expired;
  } cases[] = {
      {"", false},            // no date: no expiry
      {"   ", false},
      {"not a date", false},
      {"2026-12-27", true},   // yesterday
      {"2025-01-01", true},
      {"2026-12-28", false},  // today still valid
      {"2027-03-01", false},
  };
  for (const Case& k : cases) EXPECT_EQ(auth::PasswordExpired(QString::fromUtf8(k.expiry), today), k.expired) << k.expiry;
}

class PasswordExpiryTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    admin_ = newClient();
    LoginAdmin(*admin_);
    AppServerApi api(*admin_);
    tovrin::test::FixtureSql(*admin_, QStringLiteral("INSERT INTO sysuser(id) VALUES(2)"));
    ASSERT_TRUE(api.execCommand("SetPassword", QStringLiteral("UserId=2\r\nPassword=clerk-pass")).ok());
    clerk_ = newClient();
    ASSERT_TRUE(AppServerApi(*clerk_).initDataBase("acc").ok());
  }
  void SetValidDays(const QString& days) {
    tovrin::test::FixtureSql(*admin_, QStringLiteral("DELETE FROM sysData WHERE name = '密码有效期天数'"));
    tovrin::test::FixtureSql(
        *admin_, QStringLiteral("INSERT INTO sysData(name, sysValue) VALUES('密码有效期天数', '%1')").arg(days));
  }
  void SetExpiry(const QString& date) {
    tovrin::test::FixtureSql(*admin_, QStringLiteral("UPDATE sysuser SET yxqdate = '%1' WHERE id = 2").arg(date));
  }
  QString Expiry() {
    Reply r = AppServerApi(*admin_).execQuery(QStringLiteral("select yxqdate from sysuser where id = 2"));
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    DataSet ds;
    ds.loadFromPacket(r.packet);
    return ds.isEmpty() ? QStringLiteral("<none>") : ds.field(0).asString();
  }
  static QString Key(const QString& text, const char* key) { return ParamList(text).value(QString::fromUtf8(key)); }

  std::unique_ptr<IAppServer> admin_;
  std::unique_ptr<IAppServer> clerk_;
};

TEST_P(PasswordExpiryTest, AnExpiredPasswordOnlyLetsTheOperatorSetANewOne) {
  SetValidDays(QStringLiteral("30"));
  const QString yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
  SetExpiry(yesterday);
  AppServerApi c(*clerk_);
  Reply r = c.login(QStringLiteral("UserId=2\r\nPassword=clerk-pass"));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(Key(r.text, "PasswordExpired"), "1");
  // reading goes on (settings and rights load); writing waits for the new password
  EXPECT_TRUE(c.execQuery(QStringLiteral("select id from sysuser where id = 2")).ok());
  r = c.execUpdate(QStringLiteral("UPDATE sysData SET comment = 'x' WHERE name = '密码有效期天数'"));
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error, QStringLiteral("密码已过期，必须修改密码后才能继续登录"));

  r = c.execCommand("SetPassword", QStringLiteral("OldPassword=clerk-pass\r\nPassword=clerk-new-1"));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(Expiry(), QDate::currentDate().addDays(30).toString(QStringLiteral("yyyy-MM-dd")));
  r = c.execUpdate(QStringLiteral("UPDATE sysData SET comment = 'x' WHERE name = '密码有效期天数'"));
  EXPECT_NE(r.error, QStringLiteral("密码已过期，必须修改密码后才能继续登录"));
  r = c.login(QStringLiteral("UserId=2\r\nPassword=clerk-new-1"));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(Key(r.text, "PasswordExpired"), "0");
}

TEST_P(PasswordExpiryTest, NoExpiryWithoutADateOrWithoutValidDays) {
  const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
  struct Case {
    QString days, expiry, expired;
  } cases[] = {
      {"30", "", "0"},
      {"30", tomorrow, "0"},
      {"0", "", "0"},
  };
  AppServerApi c(*clerk_);
  for (const Case& k : cases) {
    SetValidDays(k.days);
    SetExpiry(k.expiry);
    Reply r = c.login(QStringLiteral("UserId=2\r\nPassword=clerk-pass"));
    ASSERT_TRUE(r.ok()) << k.days.toStdString() << " " << k.expiry.toStdString() << " " << r.error.toStdString();
    EXPECT_EQ(Key(r.text, "PasswordExpired"), k.expired) << k.expiry.toStdString();
  }
  // without valid days a change leaves the date alone
  SetValidDays(QStringLiteral("0"));
  SetExpiry(tomorrow);
  ASSERT_TRUE(c.execCommand("SetPassword", QStringLiteral("OldPassword=clerk-pass\r\nPassword=clerk-new-2")).ok());
  EXPECT_EQ(Expiry(), tomorrow);
}

INSTANTIATE_TEST_SUITE_P(InProcess, PasswordExpiryTest, ::testing::Values(Mode::InProcess));

}  // namespace

}  // namespace tovrin::server::test
