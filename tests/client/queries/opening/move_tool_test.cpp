// The master-data move tool: its requests as tables, and moves, refusals
// and deletes against the stand-in.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QItemSelectionModel>
#include <QRadioButton>
#include <QTableView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "client/common/core/SysConfig.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/shell/Dispatcher.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/queries/opening/TfrmBaseJCZLBYGJ.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"
#include "support/StandIn.h"
#include "support/TestSupport.h"

using namespace tovrin;
using namespace tovrin::queries::opening;

namespace {

TEST(MoveToolRules, RequestsAndRefusals) {
  EXPECT_EQ(MoveIdList({12, 15}), "(0,12,15,-1)");
  EXPECT_EQ(MoveIdList({7, 8, 9}), "(0,7,8,9,-1)");
  const MoveKind& partners = MoveKinds()[0];
  const ParamList find = MoveListParams(partners, 5, "甲;par_id=9", "1");
  EXPECT_EQ(find.value("QueryType"), "WLDW");
  EXPECT_EQ(find.value("wldwStr"), ";czy_id=1;allfilter=" + escapeValue("甲;par_id=9"));
  EXPECT_EQ(find.value("GoodsStr"), ";czy_id=1");
  EXPECT_EQ(MoveListParams(MoveKinds()[1], 5, QString(), "1").value("GoodsStr"), ";czy_id=1;par_id=5");
  EXPECT_TRUE(MoveTreeSql(MoveKinds()[2]).contains("candel = 1"));
  for (const MoveKind& k : MoveKinds()) {
    SCOPED_TRACE(k.caption);
    EXPECT_EQ(MoveClassifyRefusal(k, 5, 1), kFiveLevelsText);
    EXPECT_EQ(MoveClassifyRefusal(k, 4, 1), QString());
    EXPECT_EQ(MoveDeleteRefusal(k, 2, 1), kClassRowText);
    EXPECT_EQ(MoveDeleteRefusal(k, 0, 0), k.employees() ? kDefaultOperatorText : QString());
  }
}

struct MoveToolPage : ::testing::Test {
  static inline std::shared_ptr<server::ServerCore> core;
  ScriptedDialogs dialogs;

  static void SetUpTestSuite() { core = test::NewAccountSet("movetool", "搬移测试", false); }
  static void TearDownTestSuite() { core.reset(); }
  void SetUp() override {
    ASSERT_TRUE(test::LogInTo(core, "movetool"));
    test::FixtureSql(
        "DELETE FROM basegoods WHERE id IN (20, 30, 100, 101); DELETE FROM baseZY WHERE id IN (2, 3);"
        "INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, leveal, sonnum, ordercode) VALUES"
        " (20, 'C1', '一类', '一类', 0, '0,20,', 1, 2, 'C1'), (30, 'C2', '二类', '二类', 0, '0,30,', 1, 0, 'C2'),"
        " (100, 'G1', '甲', '甲', 20, '0,20,100,', 2, 0, 'G1'), (101, 'G2', '乙', '乙', 20, '0,20,101,', 2, 0, 'G2');"
        "INSERT INTO baseZY(id, code, fullname, name, par_id, par_jl, leveal, sonnum, candel, ordercode) VALUES"
        " (2, 'Z2', '张丽', '张丽', 0, '0,2,', 1, 0, 1, 'Z2'), (3, 'Z3', '王五', '王五', 0, '0,3,', 1, 0, 0, 'Z3');");
    ASSERT_TRUE(LoadSysConfig());
  }
  void TearDown() override { test::LogOut(); }
  static void select(TfrmBaseJCZLBYGJ& page, std::initializer_list<qint64> ids) {
    QTableView* v = page.CurrentGrid()->tableView();
    v->selectionModel()->clearSelection();
    for (qint64 id : ids)
      for (int r = 0; r < page.RowCount(); ++r)
        if (page.GetCellValue("id", r).toInt() == id)
          v->selectionModel()->select(v->model()->index(page.CurrentGrid()->model()->viewRowOf(r), 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  static double number(const QString& sql) {
    DataSet ds;
    dmMain().ExecQuery(sql, ds);
    return ds.field(0).asFloat();
  }
};

TEST_F(MoveToolPage, RowsMoveBelowANodeAndACycleIsRefused) {
  TfrmBaseJCZLBYGJ page;
  page.SetModuleCode("4017");
  page.show();
  EXPECT_TRUE(page.Radio(2)->isChecked());  // 职员信息 first
  page.ChooseKind(1);
  EXPECT_EQ(page.Tool("btnExit")->text(), "退出(&C)");
  EXPECT_EQ(page.RowCount(), 2);  // the two classes
  // the tree: every record below its own class, whatever the order codes say
  auto node = [&](qint64 id) -> QTreeWidgetItem* {
    for (QTreeWidgetItemIterator it(page.tvMenu()); *it; ++it)
      if (TfrmXAbstract::TreeNodeId(*it) == id) return *it;
    return nullptr;
  };
  test::FixtureSql("UPDATE basegoods SET ordercode = 'A' WHERE id = 100");
  page.ChooseKind(1);
  ASSERT_NE(node(100), nullptr);
  EXPECT_EQ(TfrmXAbstract::TreeNodeId(node(100)->parent()), 20);
  EXPECT_EQ(node(20)->parent(), node(0));
  // into class 一类: both goods onto the node 二类
  page.Nav().classId = 20;
  page.RunQuery();
  ASSERT_EQ(page.RowCount(), 2);
  select(page, {100, 101});
  EXPECT_EQ(page.SelectedIds(), (std::vector<qint64>{100, 101}));
  ASSERT_TRUE(page.MoveSelectedTo(30));
  EXPECT_EQ(page.Nav().classId, 30);  // the target's class is shown
  EXPECT_EQ(page.RowCount(), 2);
  EXPECT_EQ(number("SELECT count(*) FROM basegoods WHERE par_id = 30"), 2);
  EXPECT_EQ(number("SELECT sonnum FROM basegoods WHERE id = 20"), 0);
  // 二类 below its own member: refused, nothing moves
  page.Nav().classId = 0;
  page.RunQuery();
  select(page, {30});
  EXPECT_FALSE(page.MoveSelectedTo(100));
  EXPECT_EQ(dialogs.last("info")->text, "不能搬移到自身或其下级分类中！");
  EXPECT_EQ(number("SELECT par_id FROM basegoods WHERE id = 30"), 0);
}

// Delete checks every selected row before anything is deleted.
TEST_F(MoveToolPage, DeleteChecksEverySelectedRowFirst) {
  TfrmBaseJCZLBYGJ page;
  page.SetModuleCode("4017");
  page.show();
  page.ChooseKind(2);
  select(page, {2, 3});  // 王五 is the default operator (candel 0)
  page.btnDelClick();
  EXPECT_EQ(dialogs.last("info")->text, kDefaultOperatorText);
  EXPECT_EQ(number("SELECT count(*) FROM baseZY WHERE id IN (2, 3) AND del = 0"), 2);
  // the other one alone: asked, then deleted
  select(page, {2});
  dialogs.answer(1);
  page.btnDelClick();
  EXPECT_EQ(dialogs.last("choice")->text, "您确定要删除选中的数据吗？");
  EXPECT_EQ(number("SELECT count(*) FROM baseZY WHERE id = 2 AND del = 0"), 0);
}


// Rows dropped on a tree node, as a drag out of the grid ends: the selected
// rows move below the node (the root too), and the node's class shows; a
// drop beside the nodes moves nothing.
TEST_F(MoveToolPage, RowsDroppedOnATreeNodeMoveBelowIt) {
  TfrmBaseJCZLBYGJ page;
  page.SetModuleCode("4017");
  page.resize(1000, 600);
  page.show();
  page.ChooseKind(1);
  auto node = [&](qint64 id) -> QTreeWidgetItem* {
    for (QTreeWidgetItemIterator it(page.tvMenu()); *it; ++it)
      if (TfrmXAbstract::TreeNodeId(*it) == id) return *it;
    return nullptr;
  };
  auto drop = [&](const QPoint& at) {
    QMimeData mime;
    mime.setData("application/x-tovrin-move-rows", "rows");
    // what the tree's viewport receives when a drag out of the grid ends there
    QDropEvent e(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject&>(page).eventFilter(page.tvMenu()->viewport(), &e);
  };
  auto at = [&](qint64 id) {
    QTreeWidgetItem* n = node(id);
    page.tvMenu()->expandAll();
    page.tvMenu()->scrollToItem(n);
    QApplication::processEvents();
    const QRect r = page.tvMenu()->visualItemRect(n);
    EXPECT_FALSE(r.isEmpty()) << id;
    return r.center();
  };
  page.Nav().classId = 20;
  page.RunQuery();
  select(page, {100, 101});
  drop(at(30));
  EXPECT_EQ(number("SELECT count(*) FROM basegoods WHERE par_id = 30"), 2);
  EXPECT_EQ(page.Nav().classId, 30);
  EXPECT_EQ(page.RowCount(), 2);
  // one of them onto the root
  select(page, {101});
  drop(at(0));
  EXPECT_EQ(number("SELECT par_id FROM basegoods WHERE id = 101"), 0);
  EXPECT_EQ(page.Nav().classId, 0);
  EXPECT_EQ(page.Tool("btnExit")->text(), "退出(&C)");
  // beside the nodes: nothing moves
  page.Nav().classId = 30;
  page.RunQuery();
  select(page, {100});
  drop(QPoint(page.tvMenu()->viewport()->width() / 2, page.tvMenu()->viewport()->height() - 2));
  EXPECT_EQ(number("SELECT par_id FROM basegoods WHERE id = 100"), 30);
}

// The page opened from the menu waits with an empty grid; 修改 on a row of a
// quick find makes the row's class the current one, id and path together.
TEST_F(MoveToolPage, OpensEmptyAndAnEditTakesTheRowsClass) {
  ASSERT_TRUE(OpenModule(4017));
  TfrmBaseJCZLBYGJ* page = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* p = qobject_cast<TfrmBaseJCZLBYGJ*>(w)) page = p;
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->RowCount(), 0);
  page->ChooseKind(1);
  page->QuickFind()->SetText("乙");
  page->RunQuery("乙");
  ASSERT_EQ(page->RowCount(), 1);
  qint64 edited = -1;
  const TfrmBaseJCZLBYGJ::EditorFn kept = TfrmBaseJCZLBYGJ::EditorRunner();
  TfrmBaseJCZLBYGJ::EditorRunner() = [&](const MoveKind&, qint64, qint64 id, DataSet*, QWidget*) {
    edited = id;
    return true;
  };
  page->Tool("btnUpdate")->trigger();
  EXPECT_EQ(edited, 101);
  EXPECT_EQ(page->Nav().classId, 20);
  EXPECT_EQ(page->Nav().classPath, "0,20,");
  EXPECT_EQ(page->Tool("btnExit")->text(), "返回(&C)");
  page->Tool("btnExit")->trigger();
  EXPECT_EQ(page->Nav().classId, 0);
  TfrmBaseJCZLBYGJ::EditorRunner() = kept;
  page->close();
  delete page;
}

}  // namespace
