// Print counts and approval levels of the document types against the
// in-process stand-in: the print password stays on the server, the levels
// set here are the ones the approval of a draft follows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "client/common/core/fuLogin.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/system/fuSysDJDYCSSZ.h"
#include "client/system/fuSysDJSHJSSZ.h"
#include "common/Error.h"
#include "common/ParamList.h"
#include "support/StandIn.h"

namespace tovrin::sysadmin {
namespace {

TEST(PrintLimitRules, FirstBrokenRowIsNamed) {
  auto row = [](bool check, const char* max, const char* pwd, const char* pwd2, bool stored = false) {
    PrintLimitRow r;
    r.check = check;
    r.max = QString::fromUtf8(max);
    r.password = QString::fromUtf8(pwd);
    r.password2 = QString::fromUtf8(pwd2);
    r.stored = stored;
    return r;
  };
  struct Case {
    std::vector<PrintLimitRow> rows;
    const char* refusal;
  } cases[] = {
      {{row(true, "1", "p", "p")}, ""},                         // one print is a limit
      {{row(false, "", "", "")}, ""},                           // free rows need nothing
      {{row(true, "0", "p", "p")}, "第 1 行设置了控制 打印次数必须大于 1 "},
      {{row(false, "", "", ""), row(true, "", "p", "p")}, "第 2 行设置了控制 打印次数必须大于 1 "},
      {{row(true, "2", "", "")}, "第 1 行设置了控制 打印密码不能为空"},
      {{row(true, "2", "", "", true)}, ""},                     // the kept password stays
      {{row(true, "2", "p", "")}, "第 1 行设置了控制 确认密码不能为空"},
      {{row(true, "2", "p", "P")}, "第 1 行设置了控制 打印密码和确认密码必须相同"},
      {{row(true, "x", "p", "p"), row(true, "0", "", "")}, "第 1 行设置了控制 打印次数必须大于 1 "},
  };
  for (const Case& c : cases) EXPECT_EQ(PrintLimitRefusal(c.rows), QString::fromUtf8(c.refusal)) << c.refusal;
}

class DocumentRules : public ::testing::Test {
 protected:
  void SetUp() override {
    core_ = test::NewAccountSet("djrules", "单据规则", false);
    test::AddOperator(core_, "djrules", 10, {});
    test::AddOperator(core_, "djrules", 11, {});
    test::LogInTo(core_, "djrules");
    test::FixtureSql(QStringLiteral("INSERT INTO baseZY(id, code, fullname, name) VALUES(10, 'ZY10', '主管', '主管'), "
                                    "(11, 'ZY11', '经理', '经理')"));
    test::FixtureSql(QStringLiteral("INSERT INTO sysdjb(id, name, fullname, inputnum, orderly) VALUES(1, '销售单', '销售单', 1, 2), "
                                    "(5, '进货单', '进货单', 1, 1)"));
  }
  void TearDown() override { test::LogOut(); }
  static bool PrintPasswordOk(int type, const QString& password) {
    ParamList p;
    p.setValue(QStringLiteral("djType"), qint64(type));
    p.setEscaped(QStringLiteral("Password"), password);
    return TdmMain::instance().ExecProc(QStringLiteral("P_sys_CheckPrintPassword"), p) == 1;
  }
  std::shared_ptr<server::ServerCore> core_;
};

TEST_F(DocumentRules, PrintCountsWithThePasswordKeptOnTheServer) {
  ScriptedDialogs dialogs;
  {
    TfrmSysDJDYCSSZ dlg;
    dlg.Load();
    ASSERT_EQ(dlg.Rows().size(), 2u);
    EXPECT_EQ(dlg.Rows()[1].fullname, QStringLiteral("进货单"));
    dlg.Rows()[1].check = true;
    dlg.Rows()[1].max = QStringLiteral("2");
    dlg.Rows()[1].password = dlg.Rows()[1].password2 = QStringLiteral("print-5");
    dlg.Fill();
    ASSERT_EQ(dlg.Save(), 0);
  }
  EXPECT_EQ(test::FirstValue(QStringLiteral("select printNumSum from sysdjb where id = 5")), QStringLiteral("2"));
  EXPECT_EQ(test::FirstValue(QStringLiteral("select printPassword from sysdjb where id = 5")), QString());  // never sent
  EXPECT_TRUE(PrintPasswordOk(5, QStringLiteral("print-5")));
  EXPECT_FALSE(PrintPasswordOk(5, QStringLiteral("print-6")));
  {
    // opened again: the password is kept without being shown; a new limit keeps it
    TfrmSysDJDYCSSZ dlg;
    dlg.Load();
    EXPECT_TRUE(dlg.Rows()[1].stored);
    EXPECT_TRUE(dlg.Rows()[1].password.isEmpty());
    dlg.Rows()[1].max = QStringLiteral("1");
    dlg.Fill();
    ASSERT_EQ(dlg.Save(), 0);
    EXPECT_TRUE(PrintPasswordOk(5, QStringLiteral("print-5")));
  }
  {
    // a row without control keeps the password it holds
    test::FixtureSql(QStringLiteral("UPDATE sysdjb SET printisCheck = 0, printNumSum = 0 WHERE id = 5"));
    TfrmSysDJDYCSSZ dlg;
    dlg.Load();
    ASSERT_FALSE(dlg.Rows()[1].check);
    ASSERT_EQ(dlg.Save(), 0);
    EXPECT_TRUE(PrintPasswordOk(5, QStringLiteral("print-5")));
    // one setting for all: refused until the count and both passwords hold
    dialogs.clear();
    dialogs.answer(1).answerTexts({"0", "p", "p"}).answerTexts({"3", "p", ""}).answerTexts({"3", "all", "all"});
    dlg.AllSet();
    EXPECT_EQ(dialogs.askedTexts().mid(1, 4), QStringList({"", "打印次数不能小于 1 ", "", "确认密码不正确，请重新输入"}));
    EXPECT_EQ(dlg.Rows()[0].max, QStringLiteral("3"));
    ASSERT_EQ(dlg.Save(), 0);
    EXPECT_TRUE(PrintPasswordOk(1, QStringLiteral("all")));
    // clear all: no limit, no password
    dialogs.answer(1);
    dlg.AllClear();
    ASSERT_EQ(dlg.Save(), 0);
  }
  EXPECT_EQ(test::FirstValue(QStringLiteral("select printisCheck || ',' || printNumSum from sysdjb where id = 5")), QStringLiteral("0,0"));
  EXPECT_TRUE(PrintPasswordOk(5, QString()));
}

TEST_F(DocumentRules, ApprovalLevelsSetHereAreTheOnesADraftFollows) {
  ScriptedDialogs dialogs;
  test::FixtureSql(QStringLiteral("INSERT INTO djindex(id, djType, dj_state) VALUES(900, 5, 1), (901, 5, 1)"));
  {
    TfrmSysDJSHJSSZ dlg;
    ASSERT_EQ(dlg.lbBillType()->count(), 2);
    EXPECT_EQ(dlg.lbBillType()->item(0)->text(), QStringLiteral("进货单"));  // by orderly
    ASSERT_EQ(dlg.ShownType(), 5);
    EXPECT_FALSE(dlg.edzy(2)->isEnabled());
    dlg.cbshjs()->setCurrentIndex(2);  // 三级
    EXPECT_TRUE(dlg.edzy(3)->isEnabled());
    EXPECT_FALSE(dlg.edzy(4)->isEnabled());
    dlg.edscr(2)->setText(QStringLiteral("主管审核"));
    // level 2: 主管, added twice (refused once); level 3: 经理
    dialogs.answerText(QStringLiteral("add")).answerText(QStringLiteral("ZY10"));
    dialogs.answerText(QStringLiteral("add")).answerText(QStringLiteral("ZY10"));
    dialogs.answerText(QStringLiteral("ok"));
    dlg.SetApprovers(2);
    EXPECT_TRUE(dialogs.askedTexts().contains(QStringLiteral("不能重复添加")));
    EXPECT_EQ(dlg.edzy(2)->toolTip(), QStringLiteral("(0,10,0)"));
    EXPECT_EQ(dlg.edzy(2)->text(), QStringLiteral("主管"));
    dialogs.answerText(QStringLiteral("add")).answerText(QStringLiteral("ZY11")).answerText(QStringLiteral("ok"));
    dlg.SetApprovers(3);
    ASSERT_EQ(dlg.SaveBillType(), 0);
    EXPECT_TRUE(dialogs.askedTexts().contains(QStringLiteral("保存成功！")));
    EXPECT_EQ(dlg.cbshjs()->currentIndex(), 2);  // the dialog stays with what was saved
    // two levels with a new caption for the third: only levels one and two are written
    dlg.cbshjs()->setCurrentIndex(1);
    dlg.edscr(3)->setText(QStringLiteral("不写"));
    ASSERT_EQ(dlg.SaveBillType(), 0);
  }
  EXPECT_EQ(test::FirstValue(QStringLiteral("select inputnum || '|' || InputID3 || '|' || inputText3 || '|' || InputName3 || '|' || "
                                            "InputName2 from sysdjb where id = 5")),
            QStringLiteral("2|(0,11,0)|经理|审查人三|主管审核"));
  // the approval of a draft follows them
  auto audit = [](qint64 bill, int level) {
    ParamList p;
    p.setValue(QStringLiteral("id"), bill);
    p.setValue(QStringLiteral("level"), qint64(level));
    try {
      TdmMain::instance().ExecProc(QStringLiteral("P_JXC_DJ_SetAudit"), p);
      return QString();
    } catch (const Error& e) {
      return e.message();
    }
  };
  test::LogOut();
  test::LogInTo(core_, "djrules", QStringLiteral("11"));
  EXPECT_EQ(audit(900, 2), QStringLiteral("您没有这种单据这一级的审核权限！"));
  EXPECT_EQ(audit(900, 3), QStringLiteral("这种单据没有第3级审核！"));
  test::LogOut();
  test::LogInTo(core_, "djrules", QStringLiteral("10"));
  EXPECT_EQ(audit(900, 2), QString());
  test::LogOut();
  test::LogInTo(core_, "djrules");
  {
    // a level whose approvers were all removed is stored as the empty list
    TfrmSysDJSHJSSZ dlg;
    ASSERT_EQ(dlg.ShownType(), 5);
    ASSERT_EQ(dlg.edzy(2)->toolTip(), QStringLiteral("(0,10,0)"));
    dialogs.answerText(QStringLiteral("del")).answerText(QStringLiteral("ok"));
    dlg.SetApprovers(2);
    EXPECT_EQ(dlg.edzy(2)->toolTip(), QStringLiteral("(0,0)"));
    EXPECT_EQ(dlg.edzy(2)->text(), QString());
    ASSERT_EQ(dlg.SaveBillType(), 0);
  }
  EXPECT_EQ(test::FirstValue(QStringLiteral("select InputID2 || '|' || ifnull(inputText2, '') from sysdjb where id = 5")),
            QStringLiteral("(0,0)|"));
}

TEST_F(DocumentRules, SwitchingTypesAsksAboutUnsavedChanges) {
  ScriptedDialogs dialogs;
  TfrmSysDJSHJSSZ dlg;
  dlg.edscr(1)->setText(QStringLiteral("制单"));
  ASSERT_TRUE(dlg.Modified());
  dialogs.answer(2);  // 放弃
  dlg.lbBillType()->setCurrentRow(1);
  ASSERT_EQ(dialogs.askedTexts(), QStringList({"数据已经变化，是否保存修改？"}));
  EXPECT_EQ(dlg.ShownType(), 1);
  dlg.findChild<QLineEdit*>(QStringLiteral("edLoat"))->setText(QStringLiteral("进货"));
  dlg.findChild<QPushButton*>(QStringLiteral("btnLoat"))->click();  // 定位
  EXPECT_EQ(dlg.ShownType(), 5);
  EXPECT_EQ(dlg.edscr(1)->text(), QStringLiteral("审查人一"));  // dropped: the default caption again

  // Enter in the locate box locates; it neither saves nor closes the dialog
  auto* locate = dlg.findChild<QLineEdit*>(QStringLiteral("edLoat"));
  ASSERT_NE(locate, nullptr);
  dialogs.clear();
  locate->setText(QStringLiteral("销售"));
  QTest::keyClick(locate, Qt::Key_Return);
  EXPECT_NE(dlg.ShownType(), 5);
  EXPECT_TRUE(dialogs.askedTexts().isEmpty());
  EXPECT_NE(dlg.result(), int(QDialog::Accepted));
}

}  // namespace
}  // namespace tovrin::sysadmin
