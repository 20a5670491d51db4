// The master-data rule settings, the field captions page and the favourites
// dialog against the in-process stand-in.
#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>

#include "client/common/core/SysConfig.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/system/fuBaseGZSZ.h"
#include "client/system/fuSysCYGN.h"
#include "client/system/fuSysJBXXZDPZ.h"
#include "common/Error.h"
#include "common/ParamList.h"
#include "support/StandIn.h"

namespace tovrin::sysadmin {
namespace {

class BaseSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    core_ = test::NewAccountSet("baseset", "基础设置", false);
    test::AddOperator(core_, "baseset", 2, {});
    test::LogInTo(core_, "baseset");
    ASSERT_TRUE(LoadSysConfig());
  }
  void TearDown() override { test::LogOut(); }

  int number(const QString& sql) {
    DataSet ds;
    dmMain().ExecQuery(sql, ds);
    return ds.isEmpty() ? -1 : int(ds.field(0).asInteger());
  }
  // Saves a department; the server's refusal, empty when it was saved.
  QString saveDepartment(const QString& code, const QString& fullname) {
    ParamList p;
    p.setValue("id", "0");
    p.setValue("PAR_ID", "0");
    p.setEscaped("code", code);
    p.setEscaped("fullname", fullname);
    try {
      dmMain().ExecProc("p_base_Up_BM", p);
    } catch (const Error& e) {
      return e.message();
    }
    return {};
  }

  std::shared_ptr<server::ServerCore> core_;
  ScriptedDialogs dialogs;
};

TEST(BaseRuleChoices, Refusals) {
  struct Case {
    int kind, index;
    bool barcodes;
    QString refusal;
  } cases[] = {
      {kAccountsRule, CodeMayRepeat, false, kAccountsCodeRefusal},
      {kAccountsRule, CodeMayRepeat, true, kAccountsCodeRefusal},
      {kAccountsRule, NameMayRepeat, false, {}},
      {kGoodsRule, CodeMayRepeat, true, kGoodsCodeRefusal},
      {kGoodsRule, CodeMayRepeat, false, {}},
      {1111, CodeMayRepeat, true, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(RuleChoiceRefusal(c.kind, c.index, c.barcodes), c.refusal) << c.kind << " " << c.index;
  // the box ticked after goods took "编号可以相同" is refused only on saving
  EXPECT_EQ(RuleSaveRefusal({{kGoodsRule, CodeMayRepeat}}, true), kGoodsCodeRefusal);
  EXPECT_EQ(RuleSaveRefusal({{kGoodsRule, CodeMayRepeat}}, false), QString());
}

// A new set has no rule rows: the dialog shows 0, saving adds every row, and
// the saves of master data follow the rules from then on.
TEST_F(BaseSettings, RulesAreStoredAndApplied) {
  EXPECT_EQ(number("SELECT count(*) FROM sysConf WHERE id BETWEEN 1111 AND 1117"), 0);
  EXPECT_EQ(saveDepartment("B1", "采购部"), QString());
  // rule 0 (missing row): neither the code nor the full name repeats
  EXPECT_TRUE(saveDepartment("B1", "销售部").contains("编号[B1]"));
  EXPECT_TRUE(saveDepartment("B2", "采购部").contains("全名[采购部]"));
  {
    TfrmbaseGZSZ d;
    EXPECT_EQ(d.tvbaseType()->currentRow(), 0);  // 会计科目 first
    EXPECT_EQ(d.rg1()->checkedId(), NothingRepeats);
    d.ChooseRule(CodeMayRepeat);  // refused for accounts at once
    EXPECT_EQ(d.Rule(kAccountsRule), NothingRepeats);
    EXPECT_EQ(dialogs.last()->text, kAccountsCodeRefusal);
    d.ShowKind(4);  // 公司部门
    d.ChooseRule(CodeMayRepeat);
    d.ShowKind(3);  // 商品信息
    d.ChooseRule(CodeMayRepeat);
    d.cbtiaoma()->setChecked(true);
    EXPECT_FALSE(d.SaveRules());  // goods codes may not repeat while barcodes may
    EXPECT_EQ(dialogs.last()->text, kGoodsCodeRefusal);
    EXPECT_EQ(number("SELECT count(*) FROM sysConf WHERE id BETWEEN 1111 AND 1117"), 0);
    d.ChooseRule(NameMayRepeat);
    ASSERT_TRUE(d.SaveRules());
  }
  EXPECT_EQ(number("SELECT count(*) FROM sysConf WHERE id BETWEEN 1111 AND 1117"), 7);
  EXPECT_EQ(number("SELECT sysValue FROM sysConf WHERE id = 1117"), 1);
  EXPECT_EQ(number("SELECT sysValue FROM sysConf WHERE id = 1116"), 2);
  EXPECT_EQ(number("SELECT sysValue FROM sysConf WHERE id = 2043"), 1);
  EXPECT_TRUE(Sys().SysOption(kBarcodesRepeatOption));
  // departments: the code may repeat now, the full name still not
  EXPECT_EQ(saveDepartment("B1", "销售部"), QString());
  EXPECT_TRUE(saveDepartment("B3", "采购部").contains("全名[采购部]"));
  // the dialog opens with what was stored
  TfrmbaseGZSZ again;
  again.ShowKind(4);
  EXPECT_EQ(again.rg1()->checkedId(), CodeMayRepeat);
  EXPECT_TRUE(again.cbtiaoma()->isChecked());
  // the server refuses what the dialog refuses, and the rules need right 1000
  ParamList p;
  for (int id : {1111, 1112, 1113, 1115, 1116, 1117, 2043}) p.setValue(QString("R%1").arg(id), "0");
  p.setValue("R1114", "1");
  EXPECT_THROW(dmMain().ExecProc("p_sys_Up_BaseRules", p), Error);
  test::LogOut();
  test::LogInTo(core_, "baseset", "2");
  p.setValue("R1114", "0");
  EXPECT_THROW(dmMain().ExecProc("p_sys_Up_BaseRules", p), Error);
}

TEST_F(BaseSettings, FieldCaptionsAreSavedWholeOrNotAtAll) {
  test::FixtureSql("INSERT INTO sysMenu(id, code, name, par_id, sonnum, hide, isBtn, leveal) VALUES(900, '100122', '商品编号', 0, 0, 0, 0, 1)");
  TfrmSysJBXXZDPZ page;
  page.SetModuleCode("500408");
  page.show();
  ASSERT_TRUE(page.RunQuery());
  ASSERT_GT(page.RowCount(), 20);
  EXPECT_EQ(page.GetCellValue("code", 0).toString(), "100121");
  EXPECT_EQ(page.GetCellValue("Name", 1).toString(), "商品编号");
  page.SetCellValue("Name", 1, QString("货号"));
  page.SetCellValue("Name", 5, QString("  "));
  EXPECT_FALSE(page.SaveRows());
  EXPECT_EQ(dialogs.last()->text, kEmptyDisplayName);
  EXPECT_EQ(page.GetFocusedRow(), 5);
  EXPECT_EQ(number("SELECT count(*) FROM baseFieldNames"), 0);  // nothing saved before the blank row
  page.SetCellValue("Name", 5, QString("型号"));
  ASSERT_TRUE(page.SaveRows());
  EXPECT_EQ(Sys().BaseFieldCaption("100122"), "货号");
  DataSet menu;
  dmMain().ExecQuery("SELECT name FROM sysMenu WHERE id = 900", menu);
  EXPECT_EQ(menu.field(0).asString(), "货号");
  // another kind shows its own fields; 默认标签 + 保存 puts the defaults back
  page.KindButton(2)->setChecked(true);
  EXPECT_TRUE(page.GetCellValue("code", 0).toString().startsWith("1002"));
  page.KindButton(0)->setChecked(true);
  EXPECT_EQ(page.GetCellValue("Name", 1).toString(), "货号");
  EXPECT_EQ(page.Tool("btncopyBill")->text(), "默认标签");
  EXPECT_EQ(page.Tool("btnBillSaveToDraft")->text(), "保存");
  page.Tool("btncopyBill")->trigger();
  EXPECT_TRUE(page.Modified());
  page.Tool("btnBillSaveToDraft")->trigger();
  EXPECT_EQ(Sys().BaseFieldCaption("100122"), "商品编号");
  EXPECT_FALSE(page.Modified());
}

TEST(Favourites, AtMostTwentyOne) {
  FavouriteLists lists;
  for (int i = 0; i < 25; ++i) lists.others.push_back({i + 1, QString::number(i)});
  EXPECT_TRUE(AddFavourite(lists, 3));
  EXPECT_EQ(lists.favourites.front().rowId, 4);
  EXPECT_FALSE(AddAllFavourites(lists));  // stops at 21
  EXPECT_EQ(lists.favourites.size(), 21u);
  EXPECT_EQ(lists.others.size(), 4u);
  EXPECT_FALSE(AddFavourite(lists, 0));  // the 22nd by ">"
  EXPECT_EQ(lists.favourites.size(), 21u);
  RemoveFavourite(lists, 0);
  EXPECT_EQ(lists.others.back().rowId, 4);
  RemoveAllFavourites(lists);
  EXPECT_EQ(lists.others.size(), 25u);
  EXPECT_EQ(SaveFavouritesSql("2", {{7, "a"}, {9, "b"}}),
            "UPDATE syspurview SET isCYGN = 0,openCount = 0 WHERE userid = 2\r\n"
            " Update syspurview set iscygn = 1,openCount = 99999999 where userid = 2 and id in (7,9, 0)");
}

TEST_F(BaseSettings, FavouritesOfTheOperatorOnly) {
  test::FixtureSql(
      "INSERT INTO sysMenu(id, code, name, par_id, sonnum, hide, isBtn, leveal, ordercode) VALUES "
      "(801, '2009', '销售单', 0, 0, 0, 0, 1, '01'), (802, '2004', '进货单', 0, 0, 0, 0, 1, '02'), "
      "(803, '200901', '过账', 801, 0, 0, 1, 2, '03')");
  test::FixtureSql(
      "INSERT INTO syspurview(id, userid, menuid, code, isbj, isCYGN, openCount) VALUES "
      "(90051, 2, 801, '2009', 1, 0, 5), (90052, 2, 802, '2004', 1, 1, 7), (90053, 2, 803, '200901', 1, 0, 0), "
      "(90054, 1, 801, '2009', 1, 1, 3), (90055, 2, 0, '5013', 1, 0, 0)");
  test::LogOut();
  test::LogInTo(core_, "baseset", "2");
  TfrmsysCYGN d;
  ASSERT_EQ(d.Lists().others.size(), 1u);  // buttons are no functions
  EXPECT_EQ(d.Lists().others.front().name, "销售单");
  ASSERT_EQ(d.Lists().favourites.size(), 1u);
  AddFavourite(d.Lists(), 0);
  RemoveFavourite(d.Lists(), 0);  // 进货单 back
  ASSERT_GE(d.SaveFavourites(), 0);
  test::LogOut();
  test::LogInTo(core_, "baseset");
  DataSet rows;
  dmMain().ExecQuery("SELECT id, isCYGN, openCount FROM syspurview WHERE id BETWEEN 90051 AND 90054 ORDER BY id", rows);
  const std::vector<std::vector<int>> expected = {{90051, 1, 99999999}, {90052, 0, 0}, {90053, 0, 0}, {90054, 1, 3}};
  int i = 0;
  for (rows.first(); !rows.eof(); rows.next(), ++i)
    for (int f = 0; f < 3; ++f) EXPECT_EQ(rows.field(f).asInteger(), expected[size_t(i)][size_t(f)]) << i << " " << f;
}

// The administrator holds every function without rights rows of his own
// being granted; his favourites are kept like anybody's.
TEST_F(BaseSettings, TheAdministratorChoosesAmongAllFunctions) {
  DataSet menu;
  dmMain().ExecQuery("SELECT count(*) FROM sysMenu WHERE hide = 0 AND sonnum = 0 AND isBtn = 0", menu);
  TfrmsysCYGN d;
  ASSERT_GT(menu.field(0).asInteger(), 0);
  EXPECT_EQ(qint64(d.Lists().others.size() + d.Lists().favourites.size()), menu.field(0).asInteger());
  RemoveAllFavourites(d.Lists());
  ASSERT_TRUE(AddFavourite(d.Lists(), 0));
  const qint64 chosen = d.Lists().favourites.front().rowId;
  ASSERT_GE(d.SaveFavourites(), 0);
  DataSet rows;
  dmMain().ExecQuery(QStringLiteral("SELECT id FROM syspurview WHERE userid = 1 AND isCYGN = 1"), rows);
  ASSERT_EQ(rows.recordCount(), 1);
  EXPECT_EQ(rows.field(0).asInteger(), chosen);
}

}  // namespace
}  // namespace tovrin::sysadmin
