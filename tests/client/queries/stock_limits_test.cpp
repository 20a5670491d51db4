// The stock limits and alarms: their request lists as tables, and the pages
// on the in-process stand-in: limits set from the settings page, the
// alarms of both modes and the lower-limit alarm's drafts.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>

#include "client/base/TfrmBaseSet.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/shell/Dispatcher.h"
#include "client/queries/opening/TfrmClassList.h"
#include "client/queries/stock/StockLimits.h"
#include "client/queries/stock/TfrmQKCBJ.h"
#include "client/queries/stock/TfrmQKCSXXBJSZ.h"
#include "client/queries/stock/TfrmQSPBZQCX.h"
#include "client/queries/stock/TfrmSelectAlarm.h"
#include "platform/grid/BandedGrid.h"
#include "support/StandIn.h"

using namespace tovrin;
using namespace tovrin::queries;

namespace {

TEST(StockLimitParams, ListsAsSent) {
  EXPECT_EQ(AlarmParams(AlarmMode::Whole, "2", "3").text().toStdString(),
            "filter=;bjfs=0\r\nwldwStr=;czy_id=3\r\nzyStr=;czy_id=3;candel=0\r\nckStr=;czy_id=3\r\nbmStr=;czy_id=3\r\n"
            "kmStr=;czy_id=3\r\nGoodsStr=;isstop=0;sptype=0;czy_id=3");
  Navigation nav;
  nav.classId = 4;
  EXPECT_EQ(LimitListParams(AlarmMode::PerWarehouse, "2", nav, "3").text().toStdString(),
            "filter=;bjfs=1\r\nwldwStr=;czy_id=3\r\nzyStr=;czy_id=3;candel=0\r\nckStr=;czy_id=3;id=2;issub=1\r\n"
            "bmStr=;czy_id=3\r\nkmStr=;czy_id=3\r\ngoodsStr=;isstop=0;sptype=0;czy_id=3;par_id=4");
  // the example: goods 15, warehouse 2, upper 100, lower 10
  EXPECT_EQ(LimitSaveParams(15, 2, 100, 10).text().toStdString(),
            "id=2\r\nQueryType=KCBJSZ\r\nfilter=;goodsid=15;stockid=2;warnUP=100;warnDown=10");
  // rows of quantity 0 take no part; no quantity at all: no request
  EXPECT_EQ(WarnDraftParams({{11, 0, 6}, {12, 1, 0}, {21, 2, 2.5}}, 5, "进货单", "2020-02-01", "3").text().toStdString(),
            "czy_id=3\r\ndate=2020-02-01\r\ndj_type=5\r\ndj_name=进货单\r\nlines=11:0:6,21:2:2.5");
  EXPECT_EQ(WarnDraftParams({{12, 1, 0}}, 8, "进货订单", "2020-02-01", "3").count(), 0);
}

// Goods 矿泉水 11 (class 1) with 14 in stock over warehouses 1 (10) and 2 (4).
struct StockLimitsTest : ::testing::Test {
  static inline std::shared_ptr<server::ServerCore> core;
  ScriptedDialogs dialogs;

  static void SetUpTestSuite() { core = test::NewAccountSet("stocklimits", "库存报警", false); }
  void SetUp() override {
    ASSERT_TRUE(test::LogInTo(core, "stocklimits"));
    static bool once = false;
    if (once) return;
    once = true;
    test::FixtureSql(
        "INSERT INTO baseCK(id, code, fullname, name, par_id, par_jl, sonnum, del) VALUES(1, 'CK01', '总仓', '总仓', 0, '0,', 0, "
        "0), (2, 'CK02', '门店', '门店', 0, '0,', 0, 0);"
        "INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, sonnum, leveal, del, sptype) VALUES"
        " (1, '01', '饮料', '饮料', 0, '0,', 1, 1, 0, 0), (11, '0101', '矿泉水', '矿泉水', 1, '0,1,', 0, 2, 0, 0);"
        "INSERT INTO baseGoodsFlow(billid, orderid, djType, date, kind, goodsid, stockid, goodspc, wldw_id, qty, total, "
        "costtotal, fdwqty) VALUES (0, 0, 0, '1900-01-01', '', 11, 1, 0, 0, 10, 30, 30, 0),"
        " (0, 0, 0, '1900-01-01', '', 11, 2, 0, 0, 4, 12, 12, 0);");
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TfrmQPage*>(w)) w->close();
    opening::TfrmClassList::DialogRunner() = [](TfrmBaseDialog& d) {
      d.exec();
      return d.Confirmed();
    };
    test::LogOut();
  }
  template <class T>
  static T* Page(int module) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<T*>(w); p && p->isVisible() && p->ModuleCode() == QString::number(module)) return p;
    return nullptr;
  }
};

}  // namespace

// Tried as a new user: the limits of the class in the whole stock from the
// settings page, the lower-limit alarm with its quantity changed, then the
// drafts: the type asked first, a cancel writes nothing, 进货单 makes one.
TEST_F(StockLimitsTest, LimitsAlarmAndDrafts) {
  dialogs.cancel();
  EXPECT_FALSE(OpenModule(kLimitSettingsModule));
  dialogs.answerTexts({"0"});
  ASSERT_TRUE(OpenModule(kLimitSettingsModule));
  auto* settings = Page<TfrmQKCSXXBJSZ>(kLimitSettingsModule);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->PageTitle(), "库存上下限报警设置(总仓)");
  ASSERT_EQ(settings->RowCount(), 1);  // the class 饮料
  settings->SetFocusedRow(0);
  opening::TfrmClassList::DialogRunner() = [](TfrmBaseDialog& d) {
    auto& set = static_cast<TfrmBaseSet&>(d);
    set.edWarnUp5->SetValue(30);
    set.edwarnDown5->SetValue(20);
    return true;
  };
  dialogs.answer(2);  // "否(&N)": a class is not set
  EXPECT_FALSE(settings->btnUpdateClick());
  dialogs.answer(1);
  EXPECT_TRUE(settings->btnUpdateClick());
  ASSERT_NE(dialogs.last("choice"), nullptr);
  EXPECT_EQ(dialogs.last("choice")->text, "是否对某类商品设置上下限？");
  EXPECT_EQ(dialogs.last("choice")->title, "提示");  // the title without a trailing blank
  settings->btnDownLevelClick();
  EXPECT_EQ(settings->GetCellValue("warnDown", 0).toDouble(), 20);

  // 14 in stock, 20 the lower limit: 6 to order, changed to 8
  dialogs.answerTexts({"0"});
  ASSERT_TRUE(OpenModule(kLowerAlarmModule));
  auto* lower = Page<TfrmQKCBJ>(kLowerAlarmModule);
  ASSERT_NE(lower, nullptr);
  ASSERT_EQ(lower->RowCount(), 1);
  EXPECT_EQ(lower->GetCellValue("KCQty", 0).toDouble(), 14);
  EXPECT_EQ(lower->GetCellValue("qty", 0).toDouble(), 6);
  lower->SetFocusedRow(0);
  dialogs.answerText("8");
  lower->btnUpdateClick();
  EXPECT_EQ(lower->GetCellValue("qty", 0).toDouble(), 8);
  auto draftCount = [] {
    DataSet ds;
    dmMain().ExecQuery("SELECT count(*) AS n FROM djindex WHERE dj_state = 1", ds);
    return ds.cell(0, 0).toInt();
  };
  dialogs.cancel();
  EXPECT_EQ(lower->GenerateDrafts(), 0);
  EXPECT_EQ(draftCount(), 0);
  dialogs.answerTexts({"5"});
  EXPECT_EQ(lower->GenerateDrafts(), 1);
  EXPECT_EQ(draftCount(), 1);
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_TRUE(dialogs.last("info")->text.contains("本次共生成【 1 】张草稿"));
  DataSet ds;
  dmMain().ExecQuery("SELECT a.djType, l.qty FROM djindex AS a JOIN djList AS l ON l.id = a.id WHERE a.dj_state = 1", ds);
  EXPECT_EQ(ds.cell(0, 0).toInt(), 5);
  EXPECT_EQ(ds.cell(0, 1).toDouble(), 8);
  // a row of quantity 0 makes no draft
  lower->SetCellValue("qty", 0, Value(0.0));
  dialogs.clear();
  EXPECT_EQ(lower->GenerateDrafts(), 0);
  EXPECT_EQ(dialogs.last("info")->text, kNoDraftQtyText);
  // 生成草稿 itself counts a save for the pages that wait on one, drafts made or not
  QAction* draft = lower->Tool(QStringLiteral("btnBillSaveToDraft"));
  ASSERT_TRUE(draft->isVisible());
  EXPECT_EQ(draft->text(), "生成草稿");
  const qint64 saved = Sys().SavedBillCount.serial;
  Sys().DraftChangeState = 0;
  draft->trigger();
  EXPECT_EQ(dialogs.last("info")->text, kNoDraftQtyText);
  EXPECT_EQ(Sys().SavedBillCount.serial, saved + 1);
  EXPECT_EQ(Sys().DraftChangeState, 2);
  EXPECT_EQ(draftCount(), 1);
}

// Several selected rows take the same limits, one call each, and the page
// asks again once; the editor starts from 0 and 0, not from a row.
TEST_F(StockLimitsTest, SelectedRowsTakeTheSameLimits) {
  test::FixtureSql("UPDATE basegoods SET sonnum = 2 WHERE id = 1;"
                   "DELETE FROM basegoods WHERE id = 12;"
                   "INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, sonnum, leveal, del, sptype) "
                   "VALUES (12, '0102', '可乐', '可乐', 1, '0,1,', 0, 2, 0, 0);");
  dialogs.answerTexts({"0"});
  ASSERT_TRUE(OpenModule(kLimitSettingsModule));
  auto* settings = Page<TfrmQKCSXXBJSZ>(kLimitSettingsModule);
  ASSERT_NE(settings, nullptr);
  settings->SetFocusedRow(0);
  settings->btnDownLevelClick();
  ASSERT_EQ(settings->RowCount(), 2);
  BandedGrid* grid = settings->CurrentGrid();
  ASSERT_TRUE(grid->multiSelect());
  grid->selectRows({1, 0});
  EXPECT_EQ(grid->selectedRows(), (std::vector<int>{1, 0}));
  double startUp = -1, startDown = -1;
  opening::TfrmClassList::DialogRunner() = [&](TfrmBaseDialog& d) {
    auto& set = static_cast<TfrmBaseSet&>(d);
    startUp = set.edWarnUp5->Value();
    startDown = set.edwarnDown5->Value();
    set.edWarnUp5->SetValue(50);
    set.edwarnDown5->SetValue(5);
    return true;
  };
  EXPECT_TRUE(settings->btnUpdateClick());
  EXPECT_EQ(startUp, 0);
  EXPECT_EQ(startDown, 0);
  ASSERT_EQ(settings->RowCount(), 2);
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(settings->GetCellValue("warnUp", r).toDouble(), 50) << r;
    EXPECT_EQ(settings->GetCellValue("warnDown", r).toDouble(), 5) << r;
  }
  DataSet ds;
  dmMain().ExecQuery("SELECT count(*) FROM baseGoodsWarn WHERE stockid = 0 AND warnUp = 50 AND warnDown = 5", ds);
  EXPECT_EQ(ds.cell(0, 0).toInt(), 2);
}

// A picture of the lower-limit alarm for a look by eye: written only when
// TOVRIN_SCREENS names a folder.
TEST_F(StockLimitsTest, Screenshot) {
  const QString dir = qEnvironmentVariable("TOVRIN_SCREENS");
  if (dir.isEmpty()) GTEST_SKIP() << "TOVRIN_SCREENS not set";
  QDir().mkpath(dir);
  // 矿泉水 below its lower limit of 20 in the whole stock
  test::FixtureSql("DELETE FROM baseGoodsWarn WHERE goodsid = 11 AND stockid = 0;"
                   "INSERT INTO baseGoodsWarn(goodsid, stockid, qty, warnUp, warnDown) VALUES(11, 0, 0, 30, 20);");
  dialogs.answerTexts({"0"});
  ASSERT_TRUE(OpenModule(kLowerAlarmModule));
  auto* lower = Page<TfrmQKCBJ>(kLowerAlarmModule);
  ASSERT_NE(lower, nullptr);
  lower->resize(1000, 360);
  QApplication::processEvents();
  EXPECT_TRUE(lower->grab().save(dir + "/lower_alarm.png"));
}

// The shelf-life query from the menu: its dialog's warehouse and days travel.
TEST_F(StockLimitsTest, ShelfLifeQueryFromTheMenu) {
  EXPECT_EQ(ShelfLifeParams("2", 30, "3").text().toStdString(),
            "QueryType=SPBZQCX\r\nfilter=;day=30\r\nwldwStr=;czy_id=3\r\nzyStr=;czy_id=3\r\nckStr=;czy_id=3;id=2;issub=1;"
            "Other=1\r\nbmStr=;czy_id=3;Other=1\r\nkmStr=;czy_id=3\r\nGoodsStr=;czy_id=3");
  dialogs.cancel();
  EXPECT_FALSE(OpenModule(kShelfLifeModule));
  dialogs.answerTexts({"", "", "30"});
  ASSERT_TRUE(OpenModule(kShelfLifeModule));
  auto* page = Page<TfrmQSPBZQCX>(kShelfLifeModule);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->LabelText("lbday"), " 30 天");
  EXPECT_EQ(page->LabelText("lbck"), "全部仓库");
  EXPECT_TRUE(page->SentText().contains("filter=;day=30"));
}
