// 商品智能补货计划: its request and figures, and the draft it makes against
// the in-process stand-in with the demonstration data: one draft per plan,
// refused for a warehouse class, without a warehouse and without the right.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAction>
#include <QApplication>

#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysConfig.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/TfrmProgressor.h"
#include "client/common/shell/Dispatcher.h"
#include "client/queries/purchase/TfrmQSPZNBHJH.h"
#include "common/Error.h"
#include "platform/data/DataSet.h"
#include "support/StandIn.h"

using namespace tovrin;
using namespace tovrin::queries;

TEST(Replenish, RequestFiguresAndRefusals) {
  EXPECT_EQ(ReplenishParams("", 2, 5, "1").text(),
            "wldwStr=;czy_id=1\r\nzyStr=;czy_id=1\r\nckStr=;czy_id=1;id=0;issub=1;Other=1\r\nbmStr=;czy_id=1;Other=1\r\n"
            "kmStr=;czy_id=1\r\nfilter=;xql=2;day=5\r\nGoodsStr=;czy_id=1;islist=1\r\ndjStr= (0)");
  EXPECT_EQ(SettingsRefusal(0), "需求量天数录入错误，只能大于零！");
  EXPECT_EQ(SettingsRefusal(1), "");
  EXPECT_DOUBLE_EQ(PlanFunds(3, -2.5), 7.5);  // the sign dropped after rounding
  double ratio = -1;
  EXPECT_TRUE(PlanRatio(3, 4, &ratio));
  EXPECT_DOUBLE_EQ(ratio, 75);
  EXPECT_FALSE(PlanRatio(3, 0, &ratio));
  const std::vector<PlanLine> lines = DraftLines({{11, 3}, {12, 0}, {13, -1}, {14, 0.5}});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].goods, 14);
  // only a class of warehouses is refused: none chosen leaves the warehouse to the receipt form
  EXPECT_EQ(DraftRefusal(5, true), "请在重新设置中选择一个补货仓库（不能是仓库类别）！");
  EXPECT_EQ(DraftRefusal(0, false), "");
  EXPECT_EQ(DraftRefusal(5, false), "");
}

namespace {

struct ReplenishPageTest : ::testing::Test {
  static inline std::shared_ptr<server::ServerCore> core;
  ScriptedDialogs dialogs;

  static void SetUpTestSuite() {
    core = test::NewAccountSet("replenish", "补货测试", true);
    // a warehouse class; operator 8 opens the page but may not make receipts
    server::ProfileInfo info;
    ASSERT_TRUE(core->findProfile("replenish", &info));
    QString error;
    sqlite3* db = server::OpenDatabase(core->profilePath(info), false, &error);
    ASSERT_TRUE(db) << error.toStdString();
    EXPECT_TRUE(server::Exec(db,
                             "INSERT INTO baseCK(id, code, fullname, name, par_id, par_jl, sonnum) VALUES(50, 'CK50', "
                             "'外仓', '外仓', 0, '0,50,', 1);"
                             "INSERT INTO sysuser(id, password) SELECT 8, password FROM sysuser WHERE id = 1;"
                             "INSERT INTO syspurview(userid, code, isbj) VALUES(8, '300309', 1);",
                             &error))
        << error.toStdString();
    sqlite3_close(db);
  }
  static void TearDownTestSuite() { core.reset(); }
  void logIn(const QString& user) {
    try {
      test::LogInTo(core, "replenish", user);
    } catch (const Error& e) {
      FAIL() << e.message().toStdString();
    }
    ASSERT_TRUE(LoadSysConfig());
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TfrmQPage*>(w)) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    test::LogOut();
  }
  // The page opened from the menu with the settings {warehouse, basis, days}.
  TfrmQSPZNBHJH* opened(const QStringList& settings) {
    dialogs.answerTexts(settings);
    if (!OpenModule(kReplenishModule)) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<TfrmQSPZNBHJH*>(w)) return p;
    return nullptr;
  }
  static double drafts() {
    DataSet ds;
    dmMain().ExecQuery("SELECT count(*) FROM djindex WHERE djType = 5 AND dj_state = 1", ds);
    return ds.field(0).asFloat();
  }
};

}  // namespace

TEST_F(ReplenishPageTest, DraftsOfThePlanIntoOneWarehouseOrNone) {
  logIn("1");
  TfrmQSPZNBHJH* page = opened({"50", "0", "30"});  // a class of warehouses: a plan, but no draft
  ASSERT_NE(page, nullptr);
  const double before = drafts();
  if (page->RowCount() > 0) {
    EXPECT_EQ(page->MakeDraft(), 0);
    EXPECT_EQ(dialogs.last("info")->text, "请在重新设置中选择一个补货仓库（不能是仓库类别）！");
    EXPECT_EQ(drafts(), before);
  }
  // all warehouses: the draft goes without a warehouse
  dialogs.answerTexts({"0", "0", "30"});
  ASSERT_TRUE(page->RunQuery(true));
  ASSERT_GT(page->RowCount(), 0);
  EXPECT_EQ(page->LabelText("lbck"), "全部仓库");
  EXPECT_TRUE(page->SentText().contains("filter=;xql=0;day=30"));
  int planned = 0;
  for (int r = 0; r < page->RowCount(); ++r) planned += page->GetCellValue("qty", r).toDouble() > 0;
  if (planned > 0) {
    const qint64 none = page->MakeDraft();
    ASSERT_GT(none, 0) << (dialogs.last("info") ? dialogs.last("info")->text.toStdString() : "");
    DataSet head;
    dmMain().ExecQuery(QStringLiteral("SELECT IntoStock_id FROM djindex WHERE id = %1").arg(none), head);
    EXPECT_EQ(head.field(0).asInteger(), 0);
  }
  // days 0 are refused whatever the basis
  dialogs.answerTexts({"2", "1", "0"});
  dialogs.answerTexts({"2", "0", "3000"});
  ASSERT_TRUE(page->RunQuery(true));
  EXPECT_EQ(dialogs.askedTexts().contains("需求量天数录入错误，只能大于零！"), true);
  if (page->RowCount() == 0) GTEST_SKIP() << "no sales from warehouse 2 in the demonstration";
  planned = 0;
  for (int r = 0; r < page->RowCount(); ++r) planned += page->GetCellValue("qty", r).toDouble() > 0;
  const double beforeTwo = drafts();
  const qint64 id = page->MakeDraft();
  ASSERT_GT(id, 0) << (dialogs.last("info") ? dialogs.last("info")->text.toStdString() : "");
  EXPECT_EQ(dialogs.last("info")->text, "生成草稿成功！");
  EXPECT_EQ(drafts(), beforeTwo + 1);
  DataSet ds;
  dmMain().ExecQuery(QStringLiteral("SELECT count(*), min(IntoStock_id) FROM djList WHERE id = %1").arg(id), ds);
  EXPECT_EQ(ds.field(0).asInteger(), planned);
  // every press makes a draft of its own
  EXPECT_GT(page->MakeDraft(), id);
  EXPECT_EQ(drafts(), beforeTwo + 2);
}

// The plan is asked without a progress window, and a failing request
// leaves the rows of the last plan in the grid.
TEST_F(ReplenishPageTest, FailedPlanKeepsTheLastRowsWithoutProgress) {
  logIn("1");
  TfrmQSPZNBHJH* page = opened({"0", "1", "1"});  // the upper stock limits
  ASSERT_NE(page, nullptr);
  const int rows = page->RowCount();
  ASSERT_GT(rows, 0);
  server::ProcRegistry& procs = server::ProcRegistry::instance();
  const server::ProcHandler real = procs.find(kReplenishProc);
  bool progress = true;
  int rowsAtCall = -1;
  procs.replace(kReplenishProc, [&](server::ProcContext&) {
    TfrmProgressor* window = PageProgressor(page);
    progress = window && window->Running();
    rowsAtCall = page->RowCount();
    throw Error(QStringLiteral("连接中断"));
  });
  page->Tool("btnRefurbish")->trigger();
  procs.replace(kReplenishProc, real);
  EXPECT_FALSE(progress);
  EXPECT_EQ(rowsAtCall, rows);
  EXPECT_EQ(page->RowCount(), rows);
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_TRUE(dialogs.last("info")->text.contains("连接中断"));
}

TEST_F(ReplenishPageTest, NoDraftWithoutTheRightOfTheReceipt) {
  logIn("8");
  TfrmQSPZNBHJH* page = opened({"2", "0", "3000"});
  ASSERT_NE(page, nullptr);
  if (page->RowCount() == 0) GTEST_SKIP() << "no sales from warehouse 2 in the demonstration";
  const double before = drafts();
  EXPECT_EQ(page->MakeDraft(), 0);
  EXPECT_EQ(dialogs.last("info")->text, "您没有执行该操作的权限!");
  EXPECT_EQ(drafts(), before);
}
