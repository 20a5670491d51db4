// The finance code mapping page against the in-process stand-in.
#include <gtest/gtest.h>

#include <QAction>
#include <QAbstractItemModel>
#include <QLabel>

#include "client/common/dialogs/DialogHook.h"
#include "client/system/fuSysJBXXCWPZ.h"
#include "common/Error.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridModel.h"
#include "support/StandIn.h"

namespace tovrin::sysadmin {
namespace {

TEST(FinanceMappingSql, TheKindIsRewrittenWhole) {
  // blank codes send no row; a code keeps its blanks and its quote
  EXPECT_EQ(FinanceMappingSaveSql(2, {{5, "   "}, {6, ""}, {7, " O'B "}, {8, "A"}}),
            "delete  baseCwDZB where itype = 2\r\n"
            "INSERT INTO baseCwDZB(itype, id, code) \r\n VALUES(2,7,' O''B ')\r\n"
            "INSERT INTO baseCwDZB(itype, id, code) \r\n VALUES(2,8,'A')");
  EXPECT_EQ(FinanceMappingSaveSql(1, {{1, " "}}), "delete  baseCwDZB where itype = 1");
  EXPECT_EQ(FinanceMappingCaption(4), "标准财务接口对应关系设置(职员)");
  EXPECT_TRUE(FinanceMappingListSql(5).isEmpty());
}

class FinanceMapping : public ::testing::Test {
 protected:
  void SetUp() override {
    core_ = test::NewAccountSet("cwdzb", "财务对应", false);
    test::LogInTo(core_, "cwdzb");
    // partners: 901 a class, 902 and 903 leaves, 904 deleted; an account 902 of kind 1
    test::FixtureSql(
        "INSERT INTO baseWLDW(id, code, fullname, name, par_id, sonnum, del, ordercode) VALUES "
        "(901, 'K', '华东', '华东', 0, 1, 0, 'z1'), (902, 'A', '甲公司', '甲', 901, 0, 0, 'z2'), "
        "(903, 'B', '乙公司', '乙', 901, 0, 0, 'z3'), (904, 'C', '丙公司', '丙', 901, 0, 1, 'z4')");
    test::FixtureSql(
        "INSERT INTO baseCwDZB(itype, id, code) VALUES (2, 901, 'K1'), (2, 902, 'A1'), (2, 904, 'C1'), (1, 902, 'KM')");
  }
  void TearDown() override { test::LogOut(); }

  // The stored mapping of a kind as "id=code" in id order.
  QStringList stored(int kind) {
    DataSet ds;
    dmMain().ExecQuery(QStringLiteral("SELECT id, code FROM baseCwDZB WHERE itype = %1 ORDER BY id").arg(kind), ds);
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next()) out << ds.field(0).asString() + "=" + ds.field(1).asString();
    return out;
  }
  int rowOf(TfrmSysJBXXCWPZ& page, int id) {
    for (int r = 0; r < page.RowCount(); ++r)
      if (page.GetCellValue("id", r).toInt() == id) return r;
    return -1;
  }
  // Types a code into the grid as the user does.
  void type(TfrmSysJBXXCWPZ& page, int row, const QString& code) {
    QAbstractItemModel* m = page.dbX()->model();
    ASSERT_TRUE(m->setData(m->index(row, page.dbX()->columnIndex("code")), code, Qt::EditRole));
  }

  std::shared_ptr<server::ServerCore> core_;
  ScriptedDialogs dialogs;
};

// The kind is rewritten whole: records the list does not show (the class
// 901, the deleted 904) lose their rows, other kinds keep theirs.
TEST_F(FinanceMapping, SaveRewritesTheKind) {
  TfrmSysJBXXCWPZ page(2);
  page.show();
  ASSERT_TRUE(page.RunQuery());
  EXPECT_EQ(page.lbltitle()->text(), "标准财务接口对应关系设置(往来单位)");
  EXPECT_EQ(rowOf(page, 901), -1);
  EXPECT_EQ(rowOf(page, 904), -1);
  const int a = rowOf(page, 902), b = rowOf(page, 903);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_EQ(page.GetCellValue("code", a).toString(), "A1");
  EXPECT_FALSE(page.Modified());
  type(page, a, "  ");
  type(page, b, " O'B ");
  EXPECT_TRUE(page.Modified());
  ASSERT_TRUE(page.SaveMapping());
  EXPECT_FALSE(page.Modified());
  EXPECT_EQ(stored(2), QStringList({"903= O'B "}));
  EXPECT_EQ(stored(1), QStringList({"902=KM"}));
}

// 同一名称 marks the page modified, so the exit button asks; "是" saves.
TEST_F(FinanceMapping, CopyNamesAsksOnExit) {
  auto* page = new TfrmSysJBXXCWPZ(2);
  page->show();
  ASSERT_TRUE(page->RunQuery());
  page->Tool("btncopyBill")->trigger();
  EXPECT_TRUE(page->Modified());
  EXPECT_EQ(page->GetCellValue("code", rowOf(*page, 903)).toString(), "乙公司");
  dialogs.answer(1);
  page->Tool("btnExit")->trigger();
  EXPECT_EQ(dialogs.askedTexts().value(0), "是否保存修改的配置！");
  EXPECT_EQ(stored(2), QStringList({"902=甲公司", "903=乙公司"}));
}

// 刷新数据 reloads from the server without asking; the edits are gone but
// the page still counts as modified, so the exit button asks; "否" sends nothing.
TEST_F(FinanceMapping, RefreshDropsEditsAndKeepsTheFlag) {
  auto* page = new TfrmSysJBXXCWPZ(2);
  page->show();
  ASSERT_TRUE(page->RunQuery());
  type(*page, rowOf(*page, 902), "NEW");
  page->Tool("btnRefurbish")->trigger();
  EXPECT_TRUE(dialogs.asked().empty());
  EXPECT_EQ(page->GetCellValue("code", rowOf(*page, 902)).toString(), "A1");
  EXPECT_TRUE(page->Modified());
  dialogs.answer(2);
  page->Tool("btnExit")->trigger();
  EXPECT_EQ(dialogs.askedTexts().value(0), "是否保存修改的配置！");
  EXPECT_EQ(stored(2), QStringList({"901=K1", "902=A1", "904=C1"}));
}

// The save is one request: when a statement fails nothing of it is kept.
TEST_F(FinanceMapping, FailedSaveKeepsServerAndFlag) {
  {  // a trigger in the account set refuses the second row of the save
    server::ProfileInfo info;
    ASSERT_TRUE(core_->findProfile("cwdzb", &info));
    QString error;
    sqlite3* db = server::OpenDatabase(core_->profilePath(info), false, &error);
    ASSERT_TRUE(db) << error.toStdString();
    EXPECT_TRUE(server::Exec(db,
                             "CREATE TRIGGER cwdzb_refuse BEFORE INSERT ON baseCwDZB WHEN NEW.id = 903 "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                             &error))
        << error.toStdString();
    sqlite3_close(db);
  }
  TfrmSysJBXXCWPZ page(2);
  page.show();
  ASSERT_TRUE(page.RunQuery());
  type(page, rowOf(page, 902), "A2");
  type(page, rowOf(page, 903), "B2");
  EXPECT_FALSE(page.SaveMapping());
  EXPECT_TRUE(dialogs.last()->text.startsWith("错误："));
  EXPECT_TRUE(page.Modified());
  EXPECT_EQ(stored(2), QStringList({"901=K1", "902=A1", "904=C1"}));
}

}  // namespace
}  // namespace tovrin::sysadmin
