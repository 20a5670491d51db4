// The master-data rights page against the in-process stand-in: a record is
// granted or barred with its subtree, rows are added where none existed,
// the classes above are recounted, and the goods lists follow the grants.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include "client/common/core/SysConfig.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/system/fuBasePurview.h"
#include "common/Error.h"
#include "common/ParamList.h"
#include "support/StandIn.h"

namespace tovrin::sysadmin {
namespace {

class BasePurview : public ::testing::Test {
 protected:
  void SetUp() override {
    core_ = test::NewAccountSet("basepv", "授权测试", false);
    test::AddOperator(core_, "basepv", 10, {});
    test::AddOperator(core_, "basepv", 11, {});
    test::LogInTo(core_, "basepv");
    // 饮料 (50) holds 51 and 52; 60 stands alone; 11 may not be deleted, 12 is no operator
    test::FixtureSql(QStringLiteral(
        "INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, sonnum) VALUES(50, 'A', '饮料', '饮料', 0, '0,50,', 2), "
        "(51, 'A1', '可乐', '可乐', 50, '0,50,51,', 0), (52, 'A2', '雪碧', '雪碧', 50, '0,50,52,', 0), "
        "(60, 'B', '纸巾', '纸巾', 0, '0,60,', 0)"));
    test::FixtureSql(QStringLiteral("INSERT INTO baseZY(id, code, fullname, name, candel) VALUES(10, 'ZY10', '业务员', '业务员', 1), "
                                    "(11, 'ZY11', '默认职员', '默认职员', 0), (12, 'ZY12', '库管', '库管', 1)"));
    test::FixtureSql(QStringLiteral("INSERT INTO sysConf(id, name, sysValue, type, isuse) VALUES(2004, '使用基本信息授权控制', 1, 1, 1)"));
    ASSERT_TRUE(LoadSysConfig());
  }
  void TearDown() override { test::LogOut(); }
  static int Row(TfrmBasePurview& p, qint64 id) {
    for (int r = 0; r < p.RowCount(); ++r)
      if (p.GetCellValue(QStringLiteral("id"), r).toInt() == id) return r;
    return -1;
  }
  static int Granted(TfrmBasePurview& p, qint64 id) {
    const int r = Row(p, id);
    EXPECT_GE(r, 0) << id;
    return r < 0 ? -1 : int(p.GetCellValue(QStringLiteral("isbj"), r).toInt());
  }
  std::shared_ptr<server::ServerCore> core_;
};

TEST_F(BasePurview, GrantsCoverTheSubtreeAndClassesAreRecounted) {
  ScriptedDialogs dialogs;
  TfrmBasePurview page;
  ASSERT_TRUE(page.Open());
  ASSERT_EQ(page.tvMenu()->topLevelItemCount(), 1);  // 业务员 only
  EXPECT_EQ(page.SelectedOperator(), 10);
  // the operators' panel is narrow until the operator drags it
  page.show();
  EXPECT_EQ(page.pnTree()->width(), 145);
  ASSERT_EQ(page.RowCount(), 2);
  EXPECT_EQ(Granted(page, 50), 1);  // without rows everything is granted
  // the goods columns name the rows, classes too
  EXPECT_EQ(page.GetCellValue(QStringLiteral("sp_spqm"), Row(page, 50)).toString(), QStringLiteral("饮料"));
  EXPECT_EQ(page.GetCellValue(QStringLiteral("sp_spbh"), Row(page, 60)).toString(), QStringLiteral("B"));
  // bar the class: its goods too (rows added, not only changed)
  page.SetFocusedRow(Row(page, 50));
  page.btnUpdateClick();
  EXPECT_EQ(Granted(page, 50), 0);
  EXPECT_EQ(Granted(page, 60), 1);
  page.SetFocusedRow(Row(page, 50));
  page.btnDownLevelClick();
  EXPECT_EQ(page.CurrentClass(), 50);
  EXPECT_EQ(Granted(page, 51), 0);
  EXPECT_EQ(Granted(page, 52), 0);
  // one leaf granted again: the class counts as granted
  page.SetFocusedRow(Row(page, 51));
  page.GridCellDblClick(QStringLiteral("isbj"));
  EXPECT_EQ(Granted(page, 51), 1);
  page.btnExitClick();  // back to the top
  EXPECT_EQ(page.CurrentClass(), 0);
  EXPECT_EQ(Granted(page, 50), 1);
  // clear all at the top, recounted as well
  page.GrantAll(false);
  EXPECT_EQ(Granted(page, 50), 0);
  EXPECT_EQ(Granted(page, 60), 0);
  page.GrantAll(true);
  EXPECT_EQ(Granted(page, 50), 1);
  // 52 barred: the operator's own goods list leaves it out
  page.btnDownLevelClick();
  page.SetFocusedRow(Row(page, 52));
  page.btnUpdateClick();
  EXPECT_TRUE(dialogs.asked().empty()) << dialogs.askedTexts().join(u'|').toStdString();
  test::LogOut();
  test::LogInTo(core_, "basepv", QStringLiteral("10"));
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), QStringLiteral("SP_"));
  DataSet goods;
  TdmMain::instance().ExecProcQuery(QStringLiteral("P_JXC_Get_Base"), p, goods);
  QStringList ids;
  for (goods.first(); !goods.eof(); goods.next()) ids << goods.fieldByName(QStringLiteral("sp_id")).asString();
  EXPECT_EQ(ids, QStringList({"50", "51", "60"}));
  // and he cannot grant himself
  ParamList self;
  self.setValue(QStringLiteral("QueryType"), QStringLiteral("SPSQ"));
  self.setValue(QStringLiteral("zy_id"), QStringLiteral("10"));
  self.setValue(QStringLiteral("isbj"), QStringLiteral("1"));
  self.setValue(QStringLiteral("ids"), QStringLiteral("52"));
  EXPECT_THROW(TdmMain::instance().ExecProc(QStringLiteral("p_base_Up_Purview"), self), Error);
}

TEST_F(BasePurview, OpeningNeedsTheOptionAndAnOperator) {
  ScriptedDialogs dialogs;
  const auto module = FindModule(kBasePurviewModule);
  ASSERT_TRUE(module.has_value());
  test::FixtureSql(QStringLiteral("UPDATE sysConf SET sysValue = 0 WHERE id = 2004"));
  ASSERT_TRUE(LoadSysConfig());
  EXPECT_EQ(module->create(), nullptr);
  EXPECT_EQ(dialogs.askedTexts(), QStringList({"系统配置中没有使用基本信息授权控制！"}));
  test::FixtureSql(QStringLiteral("UPDATE sysConf SET sysValue = 1 WHERE id = 2004; UPDATE baseZY SET candel = 0 WHERE id = 10"));
  ASSERT_TRUE(LoadSysConfig());
  dialogs.clear();
  EXPECT_EQ(module->create(), nullptr);
  EXPECT_EQ(dialogs.askedTexts(), QStringList({"没有可以授权的操作员"}));
}

}  // namespace
}  // namespace tovrin::sysadmin
