// The print limit: the decision table, the print password kept and checked by
// the server, and the print of a form counting only the copies printed.
#include <gtest/gtest.h>

#include "ExtrasFixture.h"
#include "FakeBillForm.h"
#include "appserver/Auth.h"
#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "client/bills/extras/BillPrint.h"
#include "client/bills/extras/PrintLimit.h"
#include "client/common/dialogs/DialogHook.h"
#include "common/Error.h"

using namespace tovrin;
using namespace tovrin::billprint;

namespace {
// The stored print password as the server keeps it, and one an older account
// set kept in clear (client SQL neither reads nor writes it).
TOVRIN_REGISTER_PROC("test.extras.printpwd", [](server::ProcContext& c) {
  if (c.input().contains(QStringLiteral("set"))) {
    server::Statement up(c.db(), QStringLiteral("UPDATE sysdjb SET printPassword = ?1 WHERE id = 5"));
    up.bind(1, Value(c.param(QStringLiteral("set"))));
    up.step();
  }
  server::Statement st(c.db(), QStringLiteral("SELECT printPassword FROM sysdjb WHERE id = 5"));
  if (st.step()) c.setOutput(QStringLiteral("stored"), st.text(0));
});
QString StoredPrintPassword(const QString& set = QString()) {
  ParamList p;
  if (!set.isEmpty()) p.setValue("set", set);
  dmMain().ExecProc("test.extras.printpwd", p);
  return p.value("stored");
}
}  // namespace

TEST(PrintLimit, Decisions) {
  using P = PasswordAnswer;
  struct Case {
    const char* name;
    qint64 id;
    int pageMode;
    bool onlyPosted, quick, right99, right89, exportOnly;
    int printed, limit;
    bool check;
    P password;
    // expected
    bool print, ask;
    const char* message;
    int mode, limitInForce;
    bool counted;
    const char *once, *sum, *num, *design;
  } cases[] = {
      {"unsaved", 0, 0, false, false, false, false, false, 5, 2, true, P::NotAsked,
       true, false, "", 0, 9999, false, "NO", "9999", "0", "NO"},
      {"under the limit", 7, 2, false, false, false, false, false, 1, 2, true, P::NotAsked,
       true, false, "", 0, 2, true, "YES", "1", "1", "NO"},
      {"limit reached asks", 7, 2, false, false, false, false, false, 2, 2, true, P::NotAsked,
       false, true, "", 0, 2, false, "", "", "", ""},
      {"right password", 7, 2, false, false, true, false, false, 2, 2, true, P::Right,
       true, false, "", 0, 99999, true, "YES", "99997", "2", "YES"},
      {"wrong password", 7, 2, false, false, false, false, false, 3, 2, true, P::Wrong,
       false, false, "打印密码错误", 0, 2, false, "", "", "", ""},
      {"password cancelled", 7, 2, false, false, false, false, false, 3, 2, true, P::Cancelled,
       false, false, "", 0, 2, false, "", "", "", ""},
      {"no password check", 7, 2, false, false, false, false, false, 5, 2, false, P::NotAsked,
       true, false, "", 0, 2, true, "NO", "-3", "5", "NO"},
      {"draft, only after posting", 7, 1, true, false, false, false, false, 0, 2, true, P::NotAsked,
       false, false, "只有保存过账后才能打印!", 0, 2, false, "", "", "", ""},
      {"posted, quick print", 7, 2, true, true, true, false, false, 0, 2, true, P::NotAsked,
       true, false, "", 1, 2, true, "YES", "2", "0", "YES"},
      {"export without 89", 7, 2, false, false, false, false, true, 0, 2, true, P::NotAsked,
       false, false, "没有导出EXCEL的权限", 0, 2, false, "", "", "", ""},
      {"export with 89 ignores the limit", 7, 1, true, false, false, true, true, 3, 2, true, P::NotAsked,
       true, false, "", 4, 2, false, "YES", "-1", "3", "NO"},
  };
  for (const Case& c : cases) {
    PrintFacts f;
    f.billId = c.id;
    f.pageMode = c.pageMode;
    f.onlyPosted = c.onlyPosted;
    f.quickPrint = c.quick;
    f.formatRight = c.right99;
    f.exportRight = c.right89;
    f.exportOnly = c.exportOnly;
    f.counters = {c.printed, c.limit, c.check};
    const PrintDecision d = DecidePrint(f, c.password);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(d.print, c.print);
    EXPECT_EQ(d.askPassword, c.ask);
    EXPECT_EQ(d.message, QString::fromUtf8(c.message));
    if (!d.print) continue;
    EXPECT_EQ(d.mode, c.mode);
    EXPECT_EQ(d.limit, c.limitInForce);
    EXPECT_EQ(d.counted, c.counted);
    EXPECT_EQ(d.printOnlyOnce, c.once);
    EXPECT_EQ(d.printNumSum, c.sum);
    EXPECT_EQ(d.printNum, c.num);
    EXPECT_EQ(d.printLimit, c.design);
    EXPECT_EQ(CopiesToCount(d, 0), 0);
    EXPECT_EQ(CopiesToCount(d, 2), c.counted ? 2 : 0);
  }
  EXPECT_FALSE(CountersSql(7).contains("printPassword", Qt::CaseInsensitive));
}

namespace {

struct PrintFixture : test::ExtrasFixture {
  void setPassword(const QString& pw) {
    ParamList p;
    p.setValue("djType", 5);
    p.setEscaped("Password", pw);
    dmMain().ExecProc("P_sys_SetPrintPassword", p);
  }
  int printNum(qint64 id) { return One(QStringLiteral("select printNum from djindex where id = %1").arg(id)).toInt(); }
};

}  // namespace

TEST_F(PrintFixture, PasswordIsHashedAndCheckedByTheServer) {
  setPassword("Ab;c=1");
  EXPECT_TRUE(One("select printPassword from sysdjb where id = 5").isEmpty());  // never reaches the client
  const QString stored = StoredPrintPassword();
  EXPECT_TRUE(stored.startsWith("typed:$argon2")) << stored.toStdString();
  EXPECT_FALSE(stored.contains("Ab;c"));
  EXPECT_TRUE(CheckPrintPassword(5, 0, "Ab;c=1"));  // as typed
  EXPECT_FALSE(CheckPrintPassword(5, 0, "ab;c=1"));
  EXPECT_FALSE(CheckPrintPassword(5, 0, "AB;C=1"));
  EXPECT_FALSE(CheckPrintPassword(5, 0, "ab;c"));
  EXPECT_FALSE(CheckPrintPassword(5, 0, ""));
  // the answer carries no password back
  ParamList p;
  p.setValue("djType", 5);
  p.setEscaped("Password", "Ab;c=1");
  EXPECT_EQ(dmMain().ExecProc(kCheckPasswordProc, p), 1);
  EXPECT_FALSE(p.text().contains("Ab")) << p.text().toStdString();

  // a password an older set kept in clear still opens, and is hashed then
  EXPECT_THROW(dmMain().ExecUpdate("update sysdjb set printPassword = 'x' where id = 5"), Error);
  StoredPrintPassword("Old");
  EXPECT_FALSE(CheckPrintPassword(5, 0, "new"));
  EXPECT_FALSE(CheckPrintPassword(5, 0, "OLD"));
  EXPECT_EQ(StoredPrintPassword(), "Old");
  EXPECT_TRUE(CheckPrintPassword(5, 0, "Old"));
  EXPECT_TRUE(StoredPrintPassword().startsWith("typed:$argon2"));
  EXPECT_TRUE(CheckPrintPassword(5, 0, "Old"));
  EXPECT_FALSE(CheckPrintPassword(5, 0, "old"));
  // a hash an older set made of the lower-cased text: the lower-cased answer
  // opens it once, then the text as typed is kept
  StoredPrintPassword(server::auth::HashPassword("legacy", tovrin::test::CheapServerSettings()));
  EXPECT_TRUE(CheckPrintPassword(5, 0, "Legacy"));
  EXPECT_TRUE(StoredPrintPassword().startsWith("typed:$argon2"));
  EXPECT_FALSE(CheckPrintPassword(5, 0, "legacy"));
  EXPECT_TRUE(CheckPrintPassword(5, 0, "Legacy"));
  // a type without a password: nothing opens it
  EXPECT_FALSE(CheckPrintPassword(6, 0, "x"));
}

TEST_F(PrintFixture, EveryPrintPathChecksTheLimitAndCountsRealCopies) {
  setPassword("abc");
  tovrin::test::FixtureSql("insert into djindex(id, djType, code, dj_state, printNum) values (100, 5, 'JH-1', 2, 1)");
  test::FakeBillForm form;
  form.id = 100;
  form.SetDraftMode(2);
  ScriptedDialogs dialogs;

  // printed 1 of 2: no password; the print variables carry the number of this print
  EXPECT_EQ(PrintBill(form), 1);
  EXPECT_EQ(form.log.takeLast(), "print 0 打印次数=2 sum=1 num=1 once=YES limit=YES");
  EXPECT_EQ(printNum(100), 2);

  // limit reached: a wrong password prints nothing, on every path
  for (const PrintOptions& o : {PrintOptions{}, PrintOptions{true, false, false}, PrintOptions{false, true, false}}) {
    dialogs.answerText("xyz");
    EXPECT_EQ(PrintBill(form, o), 0);
    EXPECT_EQ(dialogs.last("info")->text, "打印密码错误");
    EXPECT_TRUE(form.log.isEmpty()) << form.log.join("|").toStdString();
  }
  // cancelling the password stops silently
  dialogs.clear();
  dialogs.cancel();
  EXPECT_EQ(PrintBill(form), 0);
  EXPECT_EQ(dialogs.last("info"), nullptr);
  ASSERT_NE(dialogs.last("input"), nullptr);
  EXPECT_EQ(dialogs.last("input")->text, "请输入打印密码");

  // the right password lifts the limit; a quick print that printed nothing is not counted
  form.copies = 0;
  dialogs.answerText("abc");  // as typed when it was set
  EXPECT_EQ(PrintBill(form, {true, false, false}), 0);
  EXPECT_EQ(form.log.takeLast(), "print 1 打印次数=3 sum=99997 num=2 once=YES limit=YES");
  EXPECT_EQ(printNum(100), 2);
  EXPECT_EQ(PrintIni().readString("PRINT", "PRINTNUM"), "0");
  // save and print runs the same check and counts the copies printed
  form.copies = 3;
  dialogs.answerText("abc");
  EXPECT_EQ(PrintBill(form, {false, true, false}), 3);
  EXPECT_EQ(printNum(100), 5);

  // an unsaved document prints under 9999 and counts nowhere
  test::FakeBillForm fresh;
  EXPECT_EQ(PrintBill(fresh), 0);
  EXPECT_EQ(fresh.log.takeLast(), "print 0 打印次数=1 sum=9999 num=0 once=NO limit=YES");

  // only after posting: a draft is refused before anything is read
  test::FixtureSql("update sysConf set sysValue = 1 where id = 2010");
  Sys().SysOptions[2010] = true;
  form.SetDraftMode(1);
  EXPECT_EQ(PrintBill(form), 0);
  EXPECT_EQ(dialogs.last("info")->text, "只有保存过账后才能打印!");
}
