// The configuration dialog against the in-process stand-in: each tab's save
// writes its own part, checked first; the shared settings reloaded.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysConfig.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/system/fuSysConf.h"
#include "common/Numbers.h"
#include "support/StandIn.h"

namespace tovrin::sysadmin {
namespace {

TEST(DecimalRule, ShrinkingOnlyBeforeTheBooksAreOpened) {
  struct Case {
    DecimalChoice d;
    bool opened;
    bool refused, raised;
  } cases[] = {
      {{{6, 2, 2, 4, 2}, {6, 2, 2, 4, 2}}, true, false, false},
      {{{6, 2, 2, 4, 2}, {5, 2, 2, 4, 2}}, true, true, false},
      {{{6, 2, 2, 4, 2}, {6, 2, 2, 4, 1}}, false, false, false},  // before opening: allowed without asking
      {{{6, 2, 2, 4, 2}, {7, 2, 2, 4, 2}}, true, false, true},    // raising asks
      {{{6, 2, 2, 4, 2}, {7, 2, 1, 4, 2}}, true, true, true},
  };
  for (const Case& c : cases) {
    bool raised = false;
    EXPECT_EQ(!DecimalRefusal(c.d, c.opened, &raised).isEmpty(), c.refused);
    EXPECT_EQ(raised, c.raised);
  }
}

class SysConf : public ::testing::Test {
 protected:
  void SetUp() override {
    core_ = test::NewAccountSet("sysconf", "配置测试", false);
    test::LogInTo(core_, "sysconf");
    test::FixtureSql(QStringLiteral("INSERT INTO sysConf(id, name, sysValue, type, isuse) VALUES(2004, '使用基本信息授权控制', 0, 1, 1), "
                                    "(2005, '录单时检查库存', 1, 1, 1), (2099, '不在列表中', 0, 1, 1)"));
    test::FixtureSql(QStringLiteral("INSERT INTO sysData(name, sysValue) VALUES('isOpen', '0'), ('pricedot', '6'), "
                                    "('单位全名', '旧公司')"));
    ASSERT_TRUE(LoadSysConfig());
  }
  void TearDown() override { test::LogOut(); }
  std::shared_ptr<server::ServerCore> core_;
};

TEST_F(SysConf, EachTabSavesItsOwnPart) {
  ScriptedDialogs dialogs;
  TfrmSysConf dlg;
  ASSERT_EQ(dlg.optionsGrid()->rowCount(), 2);  // the listed options only
  EXPECT_EQ(dlg.companyEditor(0)->Text(), QStringLiteral("旧公司"));
  dlg.companyEditor(0)->SetText(QStringLiteral("新公司"));
  dlg.cbfkc()->setChecked(true);
  dlg.decimal(0)->setValue(7);  // price decimals raised: asks
  dlg.rbbf2()->setChecked(true);
  EXPECT_FALSE(dlg.Modified());  // only the options mark the dialog changed
  for (int r = 0; r < 2; ++r)
    if (dlg.optionsGrid()->item(r, 0)->text() == QStringLiteral("使用基本信息授权控制"))
      dlg.optionsGrid()->item(r, 1)->setCheckState(Qt::Checked);
  EXPECT_TRUE(dlg.Modified());
  const auto value = [](const char* sql) { return test::FirstValue(QString::fromUtf8(sql)); };

  // the options tab: only sysConf
  dlg.pc1()->setCurrentIndex(1);
  ASSERT_EQ(dlg.Save(), 0) << dialogs.askedTexts().join(u'|').toStdString();
  EXPECT_EQ(value("select sysValue from sysConf where id = 2004"), QStringLiteral("1"));
  EXPECT_EQ(value("select sysValue from sysConf where id = 2005"), QStringLiteral("1"));
  EXPECT_EQ(value("select sysValue from sysData where name = '单位全名'"), QStringLiteral("旧公司"));
  EXPECT_EQ(value("select count(*) from sysData where name = '系统使用负库存'"), QStringLiteral("0"));
  EXPECT_TRUE(Sys().SysOption(2004));
  EXPECT_FALSE(dlg.Modified());

  // the system tab: the company and the settings, never the options
  test::FixtureSql(QStringLiteral("UPDATE sysConf SET sysValue = 0 WHERE id = 2004"));
  dlg.pc1()->setCurrentIndex(2);
  dialogs.answer(1);
  ASSERT_EQ(dlg.Save(), 0) << dialogs.askedTexts().join(u'|').toStdString();
  EXPECT_EQ(dialogs.askedTexts().front(), QStringLiteral("小数位数放长后，系统开账后将不能缩短\r\n是否确定放长小数位数？"));
  EXPECT_EQ(value("select sysValue from sysData where name = '单位全名'"), QStringLiteral("新公司"));
  EXPECT_EQ(value("select sysValue from sysData where name = '系统使用负库存'"), QStringLiteral("1"));
  EXPECT_EQ(value("select sysValue from sysData where name = '自动备份天数'"), QStringLiteral("0"));
  EXPECT_EQ(value("select ivalue from sysFnConf where name = 'fnFloatToPrice'"), QStringLiteral("7"));
  EXPECT_EQ(value("select sysValue from sysConf where id = 2004"), QStringLiteral("0"));
  // the running client has the new values
  EXPECT_EQ(Sys().CompanyInfo.FullName, QStringLiteral("新公司"));
  EXPECT_EQ(Decimals().PriceDot, 7);
}

TEST_F(SysConf, RefusalsWriteNothing) {
  ScriptedDialogs dialogs;
  test::FixtureSql(QStringLiteral("UPDATE sysData SET sysValue = '1' WHERE name = 'isOpen'"));
  ASSERT_TRUE(LoadSysConfig());
  {
    TfrmSysConf dlg;
    dlg.companyEditor(0)->SetText(QStringLiteral("新公司"));
    dlg.decimal(0)->setValue(5);
    EXPECT_EQ(dlg.Save(), -1);
    EXPECT_EQ(dialogs.askedTexts(), QStringList({"系统已经开账，不能缩短小数位数！"}));
    EXPECT_EQ(test::FirstValue(QStringLiteral("select sysValue from sysData where name = '单位全名'")), QStringLiteral("旧公司"));
    // the server holds to the same rule when the client's figures are old
    Decimals().PriceDot = 5;
    dialogs.clear();
    EXPECT_EQ(dlg.Save(), -1);
    EXPECT_EQ(dialogs.askedTexts(), QStringList({"信息保存失败：系统已经开账，不能缩短小数位数！"}));
    EXPECT_EQ(test::FirstValue(QStringLiteral("select sysValue from sysData where name = '单位全名'")), QStringLiteral("旧公司"));
  }
  // no option rows: the options tab saves nothing and says so
  test::FixtureSql(QStringLiteral("DELETE FROM sysConf"));
  TfrmSysConf empty;
  empty.pc1()->setCurrentIndex(1);
  dialogs.clear();
  empty.btnOKClick();
  EXPECT_EQ(dialogs.askedTexts(), QStringList({"保存成功！"}));
}

TEST_F(SysConf, ClosingAsksOnlyAboutChangedOptions) {
  ScriptedDialogs dialogs;
  {
    TfrmSysConf dlg;
    dlg.companyEditor(3)->SetText(QStringLiteral("0571-1"));
    dlg.btnExitClick();
    EXPECT_TRUE(dialogs.askedTexts().isEmpty());
  }
  for (int answer : {2, 1}) {
    TfrmSysConf dlg;
    dlg.optionsGrid()->item(0, 1)->setCheckState(Qt::Checked);
    dlg.optionsGrid()->item(1, 1)->setCheckState(Qt::Checked);
    dialogs.clear();
    dialogs.answer(answer);
    dlg.btnExitClick();
    EXPECT_EQ(dialogs.askedTexts(), QStringList({"是否保存你已经修改的配置？"}));
    EXPECT_EQ(test::FirstValue(QStringLiteral("select sysValue from sysConf where id = 2004")),
              answer == 1 ? QStringLiteral("1") : QStringLiteral("0"));
  }
  EXPECT_EQ(test::FirstValue(QStringLiteral("select count(*) from sysData where name = '电话号码'")), QStringLiteral("0"));
}

TEST_F(SysConf, SpaceTicksTheOptionOfTheCurrentRow) {
  TfrmSysConf dlg;
  QTableWidget* grid = dlg.optionsGrid();
  grid->setCurrentCell(0, 0);  // the caption column passes the focus on to 允许
  EXPECT_EQ(grid->currentColumn(), 1);
  const Qt::CheckState before = grid->item(0, 1)->checkState();
  QTest::keyClick(grid, Qt::Key_Space);
  EXPECT_NE(grid->item(0, 1)->checkState(), before);
  EXPECT_TRUE(dlg.Modified());
}

}  // namespace
}  // namespace tovrin::sysadmin
