// The operators dialog against the in-process stand-in: an operator made
// here with purchase rights only logs in and sees exactly those menus.
#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include "client/common/core/Rights.h"
#include "client/common/core/fuLogin.h"
#include "client/common/core/SysConfig.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/shell/TfrmMain.h"
#include "client/system/fuSysPurview.h"
#include "support/StandIn.h"

namespace tovrin::sysadmin {
namespace {

QStringList ActionTexts(QMenu* menu) {
  QStringList out;
  if (!menu) return out;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) out << a->text();
  return out;
}

class SysPurview : public ::testing::Test {
 protected:
  void SetUp() override {
    core_ = test::NewAccountSet("purview", "授权测试", false);
    test::LogInTo(core_, "purview");
    test::FixtureSql(QStringLiteral("INSERT INTO baseZY(id, code, fullname, name) VALUES(1, 'ZY01', '系统管理员', '系统管理员'), "
                                    "(10, 'ZY10', '采购员', '采购员'), (11, 'ZY11', '营业员', '营业员')"));
  }
  void TearDown() override { test::LogOut(); }

  // Picks the type by its caption.
  static void ChooseType(TfrmSysPurview& dlg, const QString& caption) {
    const auto items = dlg.tvType()->findItems(caption, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    dlg.tvType()->setCurrentItem(items.front());
  }
  static int RowOf(DataSet& ds, const QString& code) {
    for (int r = 0; r < ds.recordCount(); ++r)
      if (ds.cellText(r, ds.fieldIndex(QStringLiteral("code"))) == code) return r;
    return -1;
  }
  // Adds the employee as an operator with the password through the dialog.
  static void AddWithPassword(TfrmSysPurview& dlg, ScriptedDialogs& dialogs, const char* code, const char* password) {
    dialogs.push({QString(), 1, {QString::fromLatin1(code)}});
    dlg.AddOperator();
    dialogs.answerText(QString::fromLatin1(password));
    dlg.btnPasswordClick();
  }

  std::shared_ptr<server::ServerCore> core_;
};

TEST_F(SysPurview, APurchaseOperatorSeesOnlyPurchaseMenusAndButtons) {
  ScriptedDialogs dialogs;
  {
    TfrmSysPurview dlg;
    dlg.LoadOperators(0);
    ASSERT_EQ(dlg.tvType()->count(), 24);
    EXPECT_EQ(dlg.SelectedOperator(), 1);
    // the administrator's rights are read-only
    EXPECT_FALSE(dlg.btnAll()->isEnabled());
    ASSERT_GT(dlg.mainGrid()->rowCount(), 0);
    EXPECT_FALSE(dlg.mainGrid()->item(0, 1)->flags() & Qt::ItemIsUserCheckable);

    AddWithPassword(dlg, dialogs, "ZY10", "buyer-pass");
    ASSERT_EQ(dlg.SelectedOperator(), 10);
    EXPECT_EQ(dlg.tvUser()->currentItem()->text(), QStringLiteral("采购员"));
    EXPECT_TRUE(dlg.btnAll()->isEnabled());
    ChooseType(dlg, QStringLiteral("进货类单据"));
    dlg.btnAllClick();
    for (int r = 0; r < dlg.cdsMain().recordCount(); ++r)
      EXPECT_EQ(dlg.mainGrid()->item(r, 1)->checkState(), Qt::Checked) << r;
    // one report, ticked in the grid; then the print right of the receipt cleared
    ChooseType(dlg, QStringLiteral("进货类报表"));
    const int report = RowOf(dlg.cdsMain(), QStringLiteral("300301"));
    ASSERT_GE(report, 0);
    dlg.mainGrid()->item(report, 1)->setCheckState(Qt::Checked);
    EXPECT_EQ(dlg.cdsMain().cell(report, dlg.cdsMain().fieldIndex(QStringLiteral("isbj"))).toInt(), 1);
    ChooseType(dlg, QStringLiteral("进货类单据"));
    const int receipt = RowOf(dlg.cdsMain(), QStringLiteral("2004"));
    dlg.mainGrid()->setCurrentCell(receipt, 0);
    const int print = RowOf(dlg.cdsList(), QStringLiteral("200403"));
    ASSERT_GE(print, 0);
    dlg.detailGrid()->item(print, 1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(dlg.cdsList().cell(print, dlg.cdsList().fieldIndex(QStringLiteral("isbj"))).toInt(), 0);
    EXPECT_TRUE(dialogs.askedTexts().filter(QStringLiteral("错误")).isEmpty()) << dialogs.askedTexts().join(u'|').toStdString();
  }
  test::LogOut();
  test::LogInTo(core_, "purview", QStringLiteral("10"), QStringLiteral("buyer-pass"));
  ASSERT_EQ(CurrentUser().UserId, QStringLiteral("10"));
  ASSERT_TRUE(LoadSysConfig());
  TfrmMain main(false);
  main.LoadMenuRights();
  EXPECT_EQ(ActionTexts(main.FamilyMenu(QStringLiteral("业务单据"))),
            QStringList({"进货订单", "进货单", "进货退货单", "进货换货单", "付款单", "获赠单", "询价单"}));
  EXPECT_EQ(ActionTexts(main.FamilyMenu(QStringLiteral("查询报表"))), QStringList({"进货报表(&J)"}));
  EXPECT_EQ(ActionTexts(main.findChild<QMenu*>(QStringLiteral("mnuGroup0"))), QStringList({"商品进货统计"}));
  EXPECT_EQ(main.FamilyMenu(QStringLiteral("基本信息")), nullptr);
  EXPECT_EQ(main.FamilyMenu(QStringLiteral("系统管理")), nullptr);
  // the buttons of the receipt: post and draft, no print
  EXPECT_TRUE(HasRight(QStringLiteral("2004"), QStringLiteral("01")));
  EXPECT_TRUE(HasRight(QStringLiteral("2004"), QStringLiteral("02")));
  EXPECT_FALSE(HasRight(QStringLiteral("2004"), QStringLiteral("03")));
  EXPECT_FALSE(HasRight(QStringLiteral("2009"), QStringLiteral("01")));
}

TEST_F(SysPurview, CopyDeleteAndRefusals) {
  ScriptedDialogs dialogs;
  TfrmSysPurview dlg;
  dlg.LoadOperators(0);
  AddWithPassword(dlg, dialogs, "ZY10", "buyer-pass");
  // only the administrator and the target: nothing to copy
  dialogs.clear();
  dlg.btncopyClick();
  EXPECT_EQ(dialogs.askedTexts(), QStringList({"没有可复制的操作员！"}));

  AddWithPassword(dlg, dialogs, "ZY11", "clerk-pass");
  ChooseType(dlg, QStringLiteral("销售类单据"));
  dlg.btnAllClick();
  dlg.LoadOperators(10);
  ASSERT_EQ(dlg.SelectedOperator(), 10);
  dialogs.clear();
  dialogs.push({QString(), 1, {QStringLiteral("ZY11")}});
  dlg.btncopyClick();
  ASSERT_NE(dialogs.last(QStringLiteral("selectczy")), nullptr);
  EXPECT_EQ(dialogs.last(QStringLiteral("selectczy"))->values, QStringList({"ZY11\t营业员"}));  // never the administrator or 10
  EXPECT_TRUE(dialogs.askedTexts().contains(QStringLiteral("权限复制成功！")));
  ChooseType(dlg, QStringLiteral("销售类单据"));
  const int sale = RowOf(dlg.cdsMain(), QStringLiteral("2009"));
  ASSERT_GE(sale, 0);
  EXPECT_EQ(dlg.mainGrid()->item(sale, 1)->checkState(), Qt::Checked);

  // an empty password is not taken: the server keeps only a hash of a real one
  dialogs.clear();
  dialogs.answerText(QString());
  dlg.btnPasswordClick();
  EXPECT_EQ(dialogs.askedTexts().last(), QStringLiteral("密码设置失败：密码不能为空"));

  // deleting asks; the first operator is chosen afterwards
  dialogs.clear();
  dialogs.answer(1);
  dlg.btnDelClick();
  EXPECT_EQ(dialogs.askedTexts().front(), QStringLiteral("你确定要删除选择的操作员吗？"));
  EXPECT_EQ(dlg.tvUser()->count(), 2);
  EXPECT_EQ(dlg.SelectedOperator(), 1);
}

}  // namespace
}  // namespace tovrin::sysadmin
