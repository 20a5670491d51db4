// Backup and restore through the dialog against the in-process stand-in:
// a document added after a backup is gone after the restore, the set whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "client/common/core/AppFiles.h"
#include "client/common/core/SysConfig.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/pages/fuBase.h"
#include "client/common/shell/TfrmMain.h"
#include "client/system/fuDbBackupRestore.h"
#include "common/AppDir.h"
#include "common/IniFile.h"
#include "support/StandIn.h"

namespace tovrin::sysadmin {
namespace {

TEST(BackupTexts, NamesAndLocalRefusals) {
  EXPECT_EQ(DefaultBackupName("A", QDateTime(QDate(2015, 3, 3), QTime(14, 5))), "A.20150303.1405.db");
  const QString dir = test::freshDir("localbackup");
  EXPECT_EQ(LocalBackupRefusal("", "a.db"), "本地备份文件路径设置错误，请检查！");
  EXPECT_EQ(LocalBackupRefusal(dir + "/none", "a.db"), "本地备份文件路径设置错误，请检查！");
  QFile f(dir + "/a.db");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  EXPECT_EQ(LocalBackupRefusal(dir, "a.db"), "本地备份文件已经存在，请重新命名文件名称！");
  EXPECT_EQ(LocalBackupRefusal(dir, "b.db"), QString());
}

class BackupRestore : public ::testing::Test {
 protected:
  void SetUp() override {
    core_ = test::NewAccountSet("bak", "备份", false);
    test::LogInTo(core_, "bak");
    ASSERT_TRUE(LoadSysConfig());
    SetRestartProgram([this] { ++restarts_; });
  }
  void TearDown() override {
    SetRestartProgram(nullptr);
    test::LogOut();
  }
  int documents() {
    DataSet ds;
    dmMain().ExecQuery("SELECT count(*) FROM sysData WHERE name = 'bak-marker'", ds);
    return int(ds.field(0).asInteger());
  }
  std::shared_ptr<server::ServerCore> core_;
  ScriptedDialogs dialogs;
  int restarts_ = 0;
};

TEST_F(BackupRestore, ARestoreTakesTheSetBackToTheBackup) {
  {
    TfrmDbBackupRestore backup(true);
    backup.edBackName()->setText("bak.first.db");
    ASSERT_TRUE(backup.Backup());
    EXPECT_EQ(dialogs.last()->text, "数据备份到服务器成功完成");
  }
  test::FixtureSql("INSERT INTO sysData(name, sysValue) VALUES('bak-marker', '1')");
  ASSERT_EQ(documents(), 1);
  // a local copy as well (the administrator's password confirms the download)
  const QString dir = test::freshDir("bakcopy");
  {
    TfrmDbBackupRestore local(true);
    local.btnCltBck()->click();
    local.edLocalDir()->setText(dir);
    local.edBackName()->setText("bak.second.db");
    ASSERT_TRUE(local.Backup());
    EXPECT_TRUE(QFileInfo(dir + "/bak.second.db").size() > 0);
  }
  TfrmDbBackupRestore restore(false);
  restore.LoadBackupList();
  ASSERT_EQ(restore.Backups()->rowCount(), 2);
  restore.findChild<QPushButton*>("Button3")->click();  // nothing chosen
  EXPECT_EQ(dialogs.last()->text, "请先选择你要恢复的服务器备份");
  restore.edSvrRest()->setText("bak.first.db");
  const QString stampKey = CurrentUser().ProfileName + "spUpdateDate_" + CurrentUser().UserId;
  ASSERT_TRUE(restore.Restore());
  EXPECT_EQ(restarts_, 1);
  EXPECT_EQ(dialogs.last()->text, kRestoreRestart);
  EXPECT_EQ(ConfigIni().readString(kClientSection, stampKey), "2000-01-01");
  test::LogOut();
  test::LogInTo(core_, "bak");
  EXPECT_EQ(documents(), 0);
  DataSet check;
  ASSERT_NO_THROW(dmMain().ExecQuery("SELECT count(*) FROM sysuser", check));
  EXPECT_GT(check.field(0).asInteger(), 0);
  // the list still names the backup made after the one restored; deleting a
  // record takes it off the list and leaves the file
  TfrmDbBackupRestore after(false);
  after.LoadBackupList();
  ASSERT_EQ(after.Backups()->rowCount(), 2);
  int second = -1;
  for (int r = 0; r < 2; ++r)
    if (after.Backups()->item(r, 4)->text() == "bak.second.db") second = r;
  ASSERT_GE(second, 0);
  after.Backups()->setCurrentCell(second, 1);
  dialogs.answer(2);  // 取消: kept
  after.DeleteBackupRecord();
  EXPECT_EQ(after.Backups()->rowCount(), 2);
  dialogs.answer(1);
  after.DeleteBackupRecord();
  ASSERT_EQ(after.Backups()->rowCount(), 1);
  EXPECT_EQ(after.Backups()->item(0, 4)->text(), "bak.first.db");
  after.edSvrRest()->setText("bak.second.db");  // typed: the file is still on the server
  ASSERT_TRUE(after.Restore());
  test::LogOut();
  test::LogInTo(core_, "bak");
  EXPECT_EQ(documents(), 1);
}


TEST_F(BackupRestore, TheRestoreOpensInTheListOfBackups) {
  ASSERT_EQ(ShowBackupRestore(false, 5005), 0);
  TfrmDbBackupRestore* shown = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<TfrmDbBackupRestore*>(w); d && d->isVisible()) shown = d;
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->windowTitle(), "账套恢复");
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), shown->Backups());
  shown->close();
}


TEST_F(BackupRestore, FileChoicesStartInTheLocalBackupFolder) {
  const QString folder = GetAppDir() + "backupData/";
  const QString dir = test::freshDir("bakpick");
  TfrmDbBackupRestore backup(true);
  backup.btnCltBck()->click();
  EXPECT_TRUE(backup.edLocalDir()->isEnabled());
  backup.edBackName()->setText("mine.db");
  dialogs.answerText(dir + "/chosen.db");
  backup.findChild<QPushButton*>("btnSelectDir")->click();
  ASSERT_NE(dialogs.last("savefile"), nullptr);
  EXPECT_EQ(dialogs.last("savefile")->values, QStringList{folder + "mine.db"});
  EXPECT_EQ(backup.edBackName()->text(), "chosen.db");
  EXPECT_EQ(backup.edLocalDir()->text(), dir + "/");
  backup.btnCltBck()->click();  // local again: the name stays
  EXPECT_EQ(backup.edBackName()->text(), "chosen.db");
  backup.btnSvrBck()->click();  // server: a fresh default name, no folder
  EXPECT_TRUE(backup.edBackName()->text().endsWith(".db"));
  EXPECT_NE(backup.edBackName()->text(), "chosen.db");
  EXPECT_TRUE(backup.edLocalDir()->text().isEmpty());
  EXPECT_FALSE(backup.edLocalDir()->isEnabled());

  TfrmDbBackupRestore restore(false);
  restore.btnCltRest()->click();
  dialogs.answerText(dir + "/chosen.db");
  restore.findChild<QPushButton*>("btnSelectRest")->click();
  ASSERT_NE(dialogs.last("openfile"), nullptr);
  EXPECT_EQ(dialogs.last("openfile")->values, QStringList{folder});
  EXPECT_EQ(restore.edCltRest()->text(), dir + "/chosen.db");
  restore.btnCltRest()->click();
  restore.edCltRest()->setText(dir + "/none.db");
  dialogs.clear();
  restore.findChild<QPushButton*>("Button3")->click();
  EXPECT_EQ(dialogs.last()->text, "要恢复的本地文件不存在，请检查");
}


// Before a restore the open pages are closed, once the user agreed; "放弃"
// (the default) leaves everything as it was.
TEST_F(BackupRestore, ARestoreWithPagesOpenAsksFirst) {
  TfrmMain main(false);
  // the start page (when the window has made it) and a page of work: two children
  while (main.PageCount() < 2) main.AddPage(new TfrmBase, 0, "其它页面");
  const int start = main.PageCount() - 1;
  dialogs.clear();
  dialogs.answer(2);
  EXPECT_EQ(ShowBackupRestore(false, 5005), -1);
  ASSERT_EQ(dialogs.asked().size(), 1u);
  EXPECT_EQ(dialogs.last()->title, "警告");
  EXPECT_EQ(dialogs.last()->text, "系统在恢复账套之前，将关闭所有的业务处理窗口,是否继续?");
  EXPECT_EQ(main.PageCount(), start + 1);
  dialogs.answer(1);
  EXPECT_EQ(ShowBackupRestore(false, 5005), 0);
  EXPECT_LE(main.PageCount(), 1);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<TfrmDbBackupRestore*>(w); d && d->isVisible()) d->close();
}

}  // namespace
}  // namespace tovrin::sysadmin
