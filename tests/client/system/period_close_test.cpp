// Month and year close and the maintenance dialogs against the in-process
// stand-in, with the dialogs answered by script.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "client/common/core/SysConfig.h"
#include "common/AppDir.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/system/Maintenance.h"
#include "client/system/PeriodClose.h"
#include "common/Error.h"
#include "common/ParamList.h"
#include "support/StandIn.h"

namespace tovrin::sysadmin {
namespace {

TEST(PeriodTexts, NotesNamesAndScripts) {
  EXPECT_EQ(ReversalNote(3), "备注：当前系统中有 3 个会计月，你可以反 2 次");
  EXPECT_EQ(MonthCloseRefusal(10), QString());
  EXPECT_EQ(MonthCloseRefusal(11), kMonthCloseTooMany);
  const QDateTime when(QDate(2015, 12, 31), QTime(18, 30));
  EXPECT_EQ(YearCloseBackupName("A", false, "2015年", when), "A.年结存自动备份.20151231.1830.db");
  EXPECT_EQ(YearCloseBackupName("A", true, " 2015年 ", when), "A.年结存自动备份[2015年].20151231.1830.db");
  EXPECT_EQ(SqlScriptBatches("USE vuro3\r\nGO\r\n-- note\r\nUPDATE a\r\n  SET b = 1\r\ngo\r\n\r\n UPDATE c SET d = 2\r\n GO \r\n"),
            (QStringList{"UPDATE a\r\n  SET b = 1", "UPDATE c SET d = 2"}));
  EXPECT_EQ(UpgradeRefusal("2", "/no/such.sql"), kUpgradeAdminOnly);  // before the file is looked at
  EXPECT_EQ(UpgradeRefusal("1", "/no/such.sql"), kUpgradeFileMissing);
}

class PeriodDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    core_ = test::NewAccountSet("periods", "结存", true);
    test::LogInTo(core_, "periods");
    ASSERT_TRUE(LoadSysConfig());
  }
  void TearDown() override { test::LogOut(); }
  int number(const QString& sql) {
    DataSet ds;
    dmMain().ExecQuery(sql, ds);
    return ds.isEmpty() ? -1 : int(ds.field(0).asInteger());
  }
  std::shared_ptr<server::ServerCore> core_;
  ScriptedDialogs dialogs;
};

TEST_F(PeriodDialogs, MonthCloseAndItsReversal) {
  ASSERT_EQ(Sys().JxcPeriodNow, 1);
  {
    TfrmSysPeriodClose d;
    DataSet first;
    dmMain().ExecQuery("SELECT min(date) FROM djindex WHERE dj_state = 2", first);
    EXPECT_EQ(d.findChild<QLabel*>("lbBeginDate")->text(), first.field(0).asString().left(10));  // never closed
    d.edEndDate()->setDate(QDate::currentDate());
    d.btnOK()->click();
    EXPECT_EQ(dialogs.last()->text, "保存成功！");
    EXPECT_TRUE(d.Confirmed());
  }
  EXPECT_EQ(Sys().JxcPeriodNow, 2);
  TfrmSysPeriodClose back;
  back.pc1()->setCurrentIndex(1);
  EXPECT_EQ(back.ReversalText(), ReversalNote(2));
  dialogs.answer(2);  // 取消: nothing is sent
  back.btnOK()->click();
  EXPECT_EQ(Sys().JxcPeriodNow, 2);
  dialogs.answer(1);
  back.btnOK()->click();
  EXPECT_EQ(Sys().JxcPeriodNow, 1);
}

TEST_F(PeriodDialogs, YearCloseBacksUpFirstAndFoldsTheYear) {
  const int posted = number("SELECT count(*) FROM djindex WHERE dj_state = 2");
  ASSERT_GT(posted, 0);
  const int stock = number("SELECT round(sum(Total)) FROM baseGoodsStock");
  TfrmSysYearClose d;
  d.rbyes()->setChecked(true);
  d.edyearname()->setText(" ");
  d.btnOK()->click();
  ASSERT_EQ(dialogs.asked().size(), 1u);  // refused before any question
  EXPECT_EQ(dialogs.last()->text, "请输入年结存名称");
  d.rbno()->setChecked(true);
  dialogs.answer(1);
  d.btnOK()->click();
  EXPECT_EQ(dialogs.last()->text, "年结存成功，请重新启动！");
  EXPECT_TRUE(d.Confirmed());
  // what stays are the open orders (inquiries, quotations and gift contracts among them)
  EXPECT_EQ(number("SELECT count(*) FROM djindex WHERE dj_state = 2 AND NOT (djType IN (4, 8, 64, 65, 71) AND isOver = 0)"), 0);
  EXPECT_EQ(number("SELECT round(sum(Total)) FROM baseGoodsStock"), stock);
  link::Reply list = dmMain().Call(link::Request{"GetProfileBackups", CurrentUser().ProfileDbName, {}, {}, {}});
  ASSERT_TRUE(list.ok()) << list.error.toStdString();
  DataSet backups;
  backups.loadFromPacket(list.packet);
  bool found = false;
  for (backups.first(); !backups.eof(); backups.next())
    found = found || backups.fieldByName("backFileName").asString().contains(d.LastBackupName());
  EXPECT_TRUE(found) << d.LastBackupName().toStdString();
}

// A close that is refused, wherever along the way, leaves the books as they
// were: the documents, the stock and the periods.
TEST_F(PeriodDialogs, ARefusedCloseChangesNothing) {
  auto books = [this] {
    return QStringLiteral("%1/%2/%3/%4")
        .arg(number("SELECT count(*) FROM djindex WHERE dj_state = 2"))
        .arg(number("SELECT round(sum(Total)) FROM baseGoodsStock"))
        .arg(number("SELECT count(*) FROM sysperiod"))
        .arg(number("SELECT sysValue FROM sysData WHERE name = 'JxcPeriodNow'"));
  };
  const QString before = books();
  struct Case {
    const char* what;
    int operatorId;          // 0: the administrator
    QStringList rights;
    bool year;
    int endDaysFromToday;    // month close only
    const char* refusalStart;
  } cases[] = {
      // the automatic backup is refused (no backup right): the year stays open
      {"year close without the backup right", 10, {"5008"}, true, 0, "备份账套时出错："},
      {"month close ending before its begin", 0, {}, false, -36500, "本月结束日期不能早于本月开始日期"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.operatorId) {
      test::LogOut();
      test::AddOperator(core_, "periods", c.operatorId, c.rights);
      test::LogInTo(core_, "periods", QString::number(c.operatorId));
      ASSERT_TRUE(LoadSysConfig());
    }
    dialogs.clear();
    dialogs.answer(1);
    if (c.year) {
      TfrmSysYearClose d;
      d.btnOK()->click();
      EXPECT_FALSE(d.Confirmed());
    } else {
      TfrmSysPeriodClose d;
      d.edEndDate()->setDate(QDate::currentDate().addDays(c.endDaysFromToday));
      d.btnOK()->click();
      EXPECT_FALSE(d.Confirmed());
    }
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_TRUE(dialogs.last()->text.startsWith(QString::fromUtf8(c.refusalStart))) << dialogs.last()->text.toStdString();
    if (c.operatorId) {
      test::LogOut();
      ASSERT_TRUE(test::LogInTo(core_, "periods"));
    }
    EXPECT_EQ(books(), before);
  }
  // the work itself asks for the module's right, also past the dialogs
  test::LogOut();
  test::AddOperator(core_, "periods", 11, {"5008"});
  test::LogInTo(core_, "periods", "11");
  for (const char* proc : {"P_SYS_UP_PeriodClose", "P_SYS_Up_Restart", "p_sys_Up_DatabaseRepair"}) {
    ParamList p;
    p.setValue("type", qint64(0));
    p.setValue("Date", QDate::currentDate().toString("yyyy-MM-dd"));
    try {
      dmMain().ExecProc(QString::fromLatin1(proc), p);
      ADD_FAILURE() << proc << " ran without its right";
    } catch (const Error& e) {
      EXPECT_EQ(e.message(), "您没有执行该操作的权限!") << proc;
    }
  }
  test::LogOut();
  ASSERT_TRUE(test::LogInTo(core_, "periods"));
  EXPECT_EQ(books(), before);
}

// The year list deletes the data of a closed year, never of the current
// (last) one; its button is fired as the user does.
TEST_F(PeriodDialogs, TheYearListDeletesOnlyAnEarlierYear) {
  test::FixtureSql("INSERT INTO sysperiod(id, type, name, beginDate, EndDate, djnum) VALUES"
                   "(1, 1, '2000年', '2000-01-01', '2000-12-31', 7)");
  TfrmQNJCXXB list;
  ASSERT_TRUE(list.RunQuery());
  QAction* del = list.Tool("btnDel");
  ASSERT_NE(del, nullptr);
  EXPECT_EQ(del->text(), "删除数据");
  dialogs.clear();
  list.SetFocusedRow(0);
  del->trigger();  // a single row
  ASSERT_EQ(dialogs.asked().size(), 1u);
  EXPECT_EQ(dialogs.last()->text, "操作无效");
  test::FixtureSql("INSERT INTO sysperiod(id, type, name, beginDate, EndDate, djnum) VALUES"
                   "(2, 1, '2001年', '2001-01-01', '2001-12-31', 9)");
  ASSERT_TRUE(list.RunQuery());
  ASSERT_EQ(list.RowCount(), 2);
  dialogs.clear();
  list.SetFocusedRow(1);
  del->trigger();  // the current year
  ASSERT_EQ(dialogs.asked().size(), 1u);
  EXPECT_EQ(dialogs.last()->text, "操作无效");
  list.SetFocusedRow(0);
  dialogs.clear();
  dialogs.answer(2);
  del->trigger();  // asked and declined
  ASSERT_EQ(dialogs.asked().size(), 1u);
  EXPECT_EQ(number("SELECT djnum FROM sysperiod WHERE type = 1 AND id = 1"), 7);
  dialogs.answer(1);
  del->trigger();
  EXPECT_EQ(dialogs.last()->text, "删除成功");
  EXPECT_EQ(number("SELECT djnum FROM sysperiod WHERE type = 1 AND id = 1"), 0);
  EXPECT_EQ(list.GetCellValue("djnum", 0).toInt(), 0);  // the list again
  EXPECT_EQ(number("SELECT djnum FROM sysperiod WHERE type = 1 AND id = 2"), 9);
}

TEST_F(PeriodDialogs, RebuildKeepsOrdersWithPaymentsAndUpgradeStopsAtTheFirstFailingBatch) {
  test::FixtureSql("UPDATE djindex SET sfkTotal = 5 WHERE id = (SELECT min(id) FROM djindex WHERE djname = '销售订单' AND dj_state = 2)");
  const int posted = number("SELECT count(*) FROM djindex WHERE dj_state = 2");
  {
    TfrmSysRestart d;
    if (number("SELECT count(*) FROM djindex WHERE sfkTotal <> 0 AND djname = '销售订单'") > 0) {
      d.btnOK()->click();
      EXPECT_EQ(dialogs.last()->text, kOrdersCarryPayments);
    }
    d.cb3()->setCurrentIndex(1);
    dialogs.answer(1).answer(2);  // the second question declined: nothing sent
    d.btnOK()->click();
    EXPECT_FALSE(d.Confirmed());
  }
  EXPECT_EQ(number("SELECT count(*) FROM djindex WHERE dj_state = 2"), posted);
  // the upgrade: batch by batch up to the first failure; a failing TRUNCATE batch is passed over
  const int first = number("SELECT min(id) FROM djindex"), last = number("SELECT max(id) FROM djindex");
  const QString path = test::freshDir("upgrade") + "/up.sql";
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QStringLiteral("UPDATE djindex SET pz_Caption = 'a' WHERE id = %1\r\nGO\r\n"
                         "TRUNCATE TABLE nosuchtable\r\nGO\r\n"
                         "UPDATE djindex SET pz_Caption = 'b' WHERE id = %2\r\nGO\r\n"
                         "UPDATE nosuchtable SET a = 1\r\nGO\r\n"
                         "UPDATE djindex SET pz_Caption = 'c' WHERE id = %1\r\nGO\r\n")
              .arg(first)
              .arg(last)
              .toUtf8());
  f.close();
  TfrmSysUpgrade up;
  up.edName()->setText(path);
  EXPECT_FALSE(up.Upgrade());
  EXPECT_TRUE(dialogs.last()->text.startsWith("操作失败："));
  auto mark = [](int id) {
    DataSet ds;
    dmMain().ExecQuery(QStringLiteral("SELECT pz_Caption FROM djindex WHERE id = %1").arg(id), ds);
    return ds.field(0).asString();
  };
  EXPECT_EQ(mark(first), "a");  // applied before the failure, the batch after it never sent
  EXPECT_EQ(mark(last), "b");   // after the passed-over TRUNCATE
  // 选择升级文件 opens in workData, and the file chosen becomes the name
  dialogs.answerText(path);
  up.findChild<QPushButton*>("btnSelectPath")->click();
  ASSERT_NE(dialogs.last("openfile"), nullptr);
  EXPECT_EQ(dialogs.last("openfile")->values, QStringList{GetAppDir() + "workData"});
  EXPECT_EQ(up.edName()->text(), path);
}

}  // namespace
}  // namespace tovrin::sysadmin
