// The numbering rules editor against the embedded stand-in: loading without
// marking changes, the question before switching types, the refused save,
// the machine number, apply-to-all with typed quotes, the counters per month
// and per day, the counter reset.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>

#include "ExtrasFixture.h"
#include "client/bills/extras/TfrmBillNoSet.h"
#include "client/common/core/SysConfig.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/dialogs/DialogHook.h"

using namespace tovrin;

namespace {

struct BillNoSetFixture : test::ExtrasFixture {
  QString format(int type) { return One(QStringLiteral("select SNFormat from sysdjb where id = %1").arg(type)); }
  QString sysValue(int id) { return One(QStringLiteral("select sysValue from sysData where id = %1").arg(id)); }
  int rowOf(TfrmBillNoSet& f, int type) {
    for (int i = 0; i < f.lbBillType()->count(); ++i)
      if (f.lbBillType()->item(i)->data(Qt::UserRole).toInt() == type) return i;
    return -1;
  }
  // The next number the server draws for a purchase receipt on a day.
  QString next(const QString& day) {
    ParamList p;
    p.setValue("BillType", 5);
    p.setValue("BillDate", day);
    dmMain().ExecProc("p_sys_Get_BillAutoCode", p);
    return unescapeValue(p.value("BillCode"));
  }
};

}  // namespace

TEST_F(BillNoSetFixture, LoadingSwitchingAndTheQuestionForChanges) {
  ScriptedDialogs dialogs;
  TfrmBillNoSet f;
  ASSERT_EQ(f.lbBillType()->count(), 4);
  EXPECT_EQ(f.lbBillType()->item(0)->text(), "进货订单");  // by orderly
  EXPECT_EQ(f.SelectedType(), 8);
  EXPECT_FALSE(f.IsModified());
  EXPECT_TRUE(f.ckAutoSN()->isChecked());
  EXPECT_EQ(f.gbRule(3)->ItemIndex(), 2);

  f.lbBillType()->setCurrentRow(rowOf(f, 5));  // nothing changed: no question
  EXPECT_TRUE(dialogs.asked().empty());
  EXPECT_EQ(f.SelectedType(), 5);
  EXPECT_FALSE(f.IsModified());
  EXPECT_EQ(f.Parts().mid(0, 9), (QStringList{"\"JH\"", "-", "YYYY", "-", "MM", "-", "DD", "-", "[00000]"}));
  EXPECT_EQ(f.LoadedPrefix(), "\"JH\"");
  EXPECT_TRUE(f.SampleText().startsWith("JH-")) << f.SampleText().toStdString();
  EXPECT_TRUE(f.SampleText().endsWith("-00001"));

  f.cbSNFormat(9)->setEditText("[000]");
  EXPECT_TRUE(f.IsModified());
  EXPECT_TRUE(f.SampleText().endsWith("-001"));
  dialogs.answer(2);  // 放弃
  f.lbBillType()->setCurrentRow(rowOf(f, 6));
  ASSERT_NE(dialogs.last("choice"), nullptr);
  EXPECT_EQ(dialogs.last("choice")->text, "数据已经变化，是否保存修改？");
  EXPECT_EQ(dialogs.last("choice")->buttons, (QStringList{"确定", "放弃"}));
  EXPECT_EQ(f.SelectedType(), 6);
  EXPECT_TRUE(format(5).endsWith("[00000]"));  // dropped

  // 确定 saves the changed type before the next one loads
  f.cbSNFormat(1)->setEditText("\"JT\"");
  f.cbSNFormat(3)->setEditText("yy");
  dialogs.answer(1);
  f.lbBillType()->setCurrentRow(rowOf(f, 5));
  EXPECT_EQ(format(6).left(8), "\"JT\"\r\ryy");
  EXPECT_EQ(One("select comment from sysdjb where id = 6"), "\"JT\"");
  EXPECT_EQ(f.SelectedType(), 5);
}

// The demonstration set: the editor shows the numbering the documents get,
// and saving it unchanged keeps numbering on.
TEST(BillNoSetDemo, ShowsTheRealStateAndSavingKeepsNumberingOn) {
  auto core = test::NewAccountSet("demo", "演示账套", true);
  test::LogInTo(core, "demo", "1", QString(), QDate(2026, 6, 1));
  ASSERT_TRUE(LoadSysConfig());
  ASSERT_TRUE(Sys().AutoNumbering);
  ScriptedDialogs dialogs;
  {
    TfrmBillNoSet f;
    EXPECT_TRUE(f.ckAutoSN()->isChecked());
    f.LoadType(5);
    EXPECT_EQ(f.Parts().mid(0, 6), (QStringList{"\"JH-\"", "yyyy", "mm", "dd", "\"-\"", "[0000]"}));
    EXPECT_EQ(f.SampleText(), "JH-" + QDate::currentDate().toString("yyyyMMdd") + "-0001");
    EXPECT_TRUE(f.btnSetSNFormatClick());
  }
  EXPECT_TRUE(Sys().AutoNumbering);
  ASSERT_TRUE(LoadSysConfig());
  EXPECT_TRUE(Sys().AutoNumbering);  // the stored setting too
  ParamList p;
  p.setValue("BillType", 5);
  p.setValue("BillDate", "2026-06-01");
  dmMain().ExecProc("p_sys_Get_BillAutoCode", p);
  EXPECT_EQ(unescapeValue(p.value("BillCode")), "JH-20260601-0001");
  test::LogOut();
  Sys().resetToDefaults();
}

TEST_F(BillNoSetFixture, AccountSetWithoutTheRowShowsTheLoadedSetting) {
  tovrin::test::FixtureSql("delete from sysData where id = 208042000");
  for (bool on : {true, false}) {
    Sys().AutoNumbering = on;
    TfrmBillNoSet f;
    EXPECT_EQ(f.ckAutoSN()->isChecked(), on);
  }
}

TEST_F(BillNoSetFixture, RefusedSaveWritesNothingAndKeepsTheChanges) {
  ScriptedDialogs dialogs;
  TSysLogin::SetClientId("PC7");
  TfrmBillNoSet f;
  f.ckSetComputerID()->setChecked(true);
  EXPECT_EQ(f.edComputerID()->text(), "PC7");
  EXPECT_TRUE(f.SampleText().startsWith("PC7-"));
  f.edComputerID()->clear();
  f.cbSNFormat(1)->setEditText("\"JD\"");
  EXPECT_FALSE(f.btnSetSNFormatClick());
  EXPECT_EQ(dialogs.last("info")->text, "请输入机器号码");
  EXPECT_TRUE(f.IsModified());
  EXPECT_EQ(sysValue(208042004), "0");
  EXPECT_EQ(format(8), "");
  EXPECT_EQ(TSysLogin::ReadClientId(), "PC7");
  // switching with a refused save stays on the type with the changes
  dialogs.answer(1);
  f.lbBillType()->setCurrentRow(rowOf(f, 5));
  EXPECT_EQ(f.SelectedType(), 8);
  EXPECT_EQ(f.lbBillType()->currentRow(), rowOf(f, 8));
  EXPECT_EQ(f.cbSNFormat(1)->currentText(), "\"JD\"");

  // rule four off: the empty box leaves the stored client id alone
  f.ckSetComputerID()->setChecked(false);
  EXPECT_TRUE(f.btnSetSNFormatClick());
  EXPECT_EQ(TSysLogin::ReadClientId(), "PC7");
  EXPECT_FALSE(f.IsModified());
  // a typed machine number becomes the client id
  f.ckSetComputerID()->setChecked(true);
  f.edComputerID()->setText(" PC9 ");
  EXPECT_TRUE(f.btnSetSNFormatClick());
  EXPECT_EQ(TSysLogin::ReadClientId(), "PC9");
  EXPECT_EQ(sysValue(208042004), "1");
}

TEST_F(BillNoSetFixture, ApplyToAllKeepsEachPrefixAndStoresTypedQuotes) {
  ScriptedDialogs dialogs;
  TfrmBillNoSet f;
  f.lbBillType()->setCurrentRow(rowOf(f, 5));
  f.cbSNFormat(2)->setEditText("'");
  f.cbSNFormat(4)->setEditText("x'); update sysData set sysValue=9 where id=208042001; --");
  f.btnSetAllSNFormatClick();
  const QStringList p8 = billno::SplitFormat(format(8));
  EXPECT_EQ(p8.value(0), "\"JD\"");
  EXPECT_EQ(p8.value(1), "'");
  EXPECT_EQ(p8.value(3), "x'); update sysData set sysValue=9 where id=208042001; --");
  EXPECT_EQ(billno::SplitFormat(format(21)).value(0), "");  // a type without a prefix keeps an empty one
  EXPECT_EQ(billno::SplitFormat(format(5)).value(0), "\"JH\"");
  EXPECT_EQ(sysValue(208042001), "1");
  EXPECT_FALSE(f.IsModified());
}

TEST_F(BillNoSetFixture, CountersRunPerMonthOrPerDayAndReset) {
  ScriptedDialogs dialogs;
  TfrmBillNoSet f;
  f.lbBillType()->setCurrentRow(rowOf(f, 5));
  f.gbRule(3)->SetItemIndex(1);  // 每月编号连续
  ASSERT_TRUE(f.btnSetSNFormatClick());
  EXPECT_EQ(next("2026-06-01"), "JH-2026-06-01-00001");
  EXPECT_EQ(next("2026-06-02"), "JH-2026-06-02-00002");
  EXPECT_EQ(next("2026-07-01"), "JH-2026-07-01-00001");
  f.gbRule(3)->SetItemIndex(2);  // 每日编号连续
  ASSERT_TRUE(f.btnSetSNFormatClick());
  EXPECT_EQ(next("2026-06-02"), "JH-2026-06-02-00001");
  EXPECT_EQ(next("2026-06-02"), "JH-2026-06-02-00002");

  f.btnResetCounterClick();  // the question defaults to 放弃
  EXPECT_EQ(dialogs.last("choice")->text, "是否将系统所有的计数器复位？");
  EXPECT_EQ(dialogs.last("choice")->defaultButton, 2);
  EXPECT_EQ(next("2026-06-02"), "JH-2026-06-02-00003");
  dialogs.answer(1);
  f.btnResetCounterClick();
  EXPECT_EQ(next("2026-06-02"), "JH-2026-06-02-00001");

  // auto numbering off is stored and shared
  f.ckAutoSN()->setChecked(false);
  ASSERT_TRUE(f.btnSetSNFormatClick());
  EXPECT_EQ(sysValue(208042000), "0");
  EXPECT_FALSE(Sys().AutoNumbering);
}

TEST_F(BillNoSetFixture, StyleFiveChecksRuleFourAndScreenshot) {
  ScriptedDialogs dialogs;
  TSysLogin::SetClientId("PC9");
  TfrmBillNoSet f;
  f.lbBillType()->setCurrentRow(rowOf(f, 5));
  f.gbStyle()->SetItemIndex(4);
  EXPECT_TRUE(f.ckSetComputerID()->isChecked());
  EXPECT_TRUE(f.IsModified());
  EXPECT_TRUE(f.SampleText().startsWith("PC9-JH-")) << f.SampleText().toStdString();
  f.gbStyle()->SetItemIndex(3);
  EXPECT_EQ(f.Parts().mid(0, 9), (QStringList{"\"JH\"", "-", "YYYY", "", "MM", "", "DD", "-", "[00000]"}));

  const QString dir = qEnvironmentVariable("TOVRIN_SCREENS");
  if (!dir.isEmpty()) {
    f.show();
    QApplication::processEvents();
    QDir().mkpath(dir);
    EXPECT_TRUE(f.grab().save(dir + "/bill_no_set.png"));
  }
}
