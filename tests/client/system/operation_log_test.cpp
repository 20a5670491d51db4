// The operation log page against the in-process stand-in: the range, whose
// last day counts whole; an operator's own lines only; the administrator's
// deletion of the selected lines in one request; refresh keeps the range.
#include <gtest/gtest.h>

#include <QAction>
#include <QItemSelectionModel>
#include <QTableView>

#include "client/common/core/SysConfig.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/system/TfrmQCZRZ.h"
#include "platform/grid/BandedGrid.h"
#include "support/StandIn.h"

namespace tovrin::sysadmin {
namespace {

TEST(OperationLogSql, EndDayWholeAndOwnLinesOnly) {
  EXPECT_EQ(OperationLogSql("2026-12-01", "2026-12-27", "2"),
            "  SELECT * FROM syslog  WHERE logDateTime >= '2026-12-01'  AND logDateTime <= '2026-12-27 23:59:59' "
            "AND logUserId = 2  ORDER BY logDateTime desc");
  EXPECT_EQ(OperationLogSql("2026-12-01", "2026-12-27", "1"),
            "  SELECT * FROM syslog  WHERE logDateTime >= '2026-12-01'  AND logDateTime <= '2026-12-27 23:59:59'  "
            "ORDER BY logDateTime desc");
  EXPECT_EQ(OperationLogSql("x' or '1'='1", "2026-12-27", "2 or 1=1"),
            "  SELECT * FROM syslog  WHERE logDateTime >= 'x'' or ''1''=''1'  AND logDateTime <= '2026-12-27 23:59:59' "
            "AND logUserId = 0  ORDER BY logDateTime desc");
  EXPECT_EQ(DeleteLogLinesSql({4, 9}), "delete syslog where logId = 4\r\ndelete syslog where logId = 9");
}

class OperationLogPage : public ::testing::Test {
 protected:
  void SetUp() override {
    core_ = test::NewAccountSet("oplog", "操作日志", false);
    test::AddOperator(core_, "oplog", 2, {"5016"});
    test::LogInTo(core_, "oplog");
    test::FixtureSql(
        "INSERT INTO syslog(logId, logDateTime, logUserName, logUserId, logMsgType, logMsgCont) VALUES "
        "(101, '2026-11-30 23:59:59', 'a', 1, '0', '执行菜单[前一天]'),"
        "(102, '2026-12-01 00:00:00', 'a', 1, '1', '打开窗口[进货单]'),"
        "(103, '2026-12-05 09:00:00', 'b', 2, '1', '打开窗口[销售单]'),"
        "(104, '2026-12-10 23:59:59', 'b', 2, '2', '关闭窗口[销售单]'),"
        "(105, '2026-12-11 00:00:01', 'b', 2, '0', '执行菜单[后一天]')");
    test::LogOut();
  }
  void TearDown() override { test::LogOut(); }

  std::vector<qint64> shownIds(TfrmQCZRZ& page) {
    std::vector<qint64> ids;
    for (int r = 0; r < page.RowCount(); ++r) ids.push_back(page.GetCellValue("logId", r).toInt());
    return ids;
  }

  std::shared_ptr<server::ServerCore> core_;
};

TEST_F(OperationLogPage, AnOperatorSeesHisOwnLinesAndCannotDelete) {
  test::LogInTo(core_, "oplog", "2");
  ASSERT_TRUE(LoadSysConfig());
  ScriptedDialogs dialogs;
  TfrmQCZRZ page;
  page.SetModuleCode("5016");
  page.show();
  dialogs.cancel();
  EXPECT_FALSE(page.RunQuery(true));
  dialogs.answerTexts({"2026-12-01", "2026-12-10"});
  ASSERT_TRUE(page.RunQuery(true));
  EXPECT_EQ(dialogs.last("daterange")->title, "请选择日期");
  EXPECT_EQ(shownIds(page), (std::vector<qint64>{104, 103}));  // newest first, the last day whole
  EXPECT_EQ(page.LabelText("lbDate"), "2026-12-01 至 2026-12-10");
  EXPECT_FALSE(page.Tool("btnDel")->isVisible());
  EXPECT_FALSE(page.IsColumnVisible("logMacAddr"));
  // refresh keeps the range and asks nothing
  dialogs.clear();
  page.Tool("btnRefurbish")->trigger();
  EXPECT_TRUE(dialogs.asked().empty());
  EXPECT_EQ(shownIds(page), (std::vector<qint64>{104, 103}));
}

TEST_F(OperationLogPage, TheAdministratorDeletesTheSelectedLinesAtOnce) {
  test::LogInTo(core_, "oplog");
  ASSERT_TRUE(LoadSysConfig());
  ScriptedDialogs dialogs;
  TfrmQCZRZ page;
  page.SetModuleCode("5016");
  page.show();
  dialogs.answerTexts({"2026-12-01", "2026-12-10"});
  ASSERT_TRUE(page.RunQuery(true));
  ASSERT_EQ(shownIds(page), (std::vector<qint64>{104, 103, 102}));
  EXPECT_TRUE(page.Tool("btnDel")->isVisible());
  QTableView* view = page.CurrentGrid()->tableView();
  // keyed rows are drawn plain, without the alternating tint
  for (int r = 0; r < 3; ++r) EXPECT_EQ(view->model()->index(r, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white)) << r;
  view->selectionModel()->select(view->model()->index(0, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  view->selectionModel()->select(view->model()->index(2, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  dialogs.answer(2);  // 取消: nothing goes
  page.Tool("btnDel")->trigger();
  EXPECT_EQ(page.RowCount(), 3);
  view->selectionModel()->select(view->model()->index(0, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  view->selectionModel()->select(view->model()->index(2, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  dialogs.answer(1);
  page.Tool("btnDel")->trigger();
  EXPECT_EQ(dialogs.last()->text, "您确定要删除选中的数据吗？");
  EXPECT_EQ(shownIds(page), (std::vector<qint64>{103}));
  DataSet left;
  dmMain().ExecQuery("SELECT logId FROM syslog WHERE logId IN (101, 102, 103, 104, 105) ORDER BY logId", left);
  EXPECT_EQ(left.recordCount(), 3);
}

}  // namespace
}  // namespace tovrin::sysadmin
