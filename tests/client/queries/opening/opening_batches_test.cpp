// 批次详情 of the opening stock page: the opening batches of a goods kept by
// batch in the chosen warehouse, and its refusals.
#include <gtest/gtest.h>

#include <QAction>
#include <utility>

#include "client/base/TfrmBaseKCPCB.h"
#include "client/base/TfrmBaseSet.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysConfig.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/queries/opening/TfrmClassList.h"
#include "support/StandIn.h"
#include "support/TestSupport.h"

using namespace tovrin;
using namespace tovrin::queries::opening;

namespace {

struct OpeningBatches : ::testing::Test {
  static inline std::shared_ptr<server::ServerCore> core;
  ScriptedDialogs dialogs;
  static void SetUpTestSuite() { core = test::NewAccountSet("openingbatches", "期初批次", false); }
  static void TearDownTestSuite() { core.reset(); }
  void SetUp() override {
    ASSERT_TRUE(test::LogInTo(core, "openingbatches"));
    ASSERT_TRUE(LoadSysConfig());
    static bool seeded = false;  // once for the suite's account set
    if (std::exchange(seeded, true)) return;
    test::FixtureSql(
        "INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, leveal, sonnum, unit, costmode, ordercode) VALUES"
        " (901, 'QCA', '期初甲', '期初甲', 0, '0,901,', 1, 0, '个', 0, 'QCA'),"
        " (902, 'QCB', '期初乙', '期初乙', 0, '0,902,', 1, 0, '瓶', 1, 'QCB');"
        "INSERT INTO baseCK(id, code, fullname, name, par_id, par_jl, leveal, sonnum, ordercode) VALUES"
        " (51, 'CK51', '期初仓', '期初仓', 0, '0,51,', 1, 0, 'CK51'), (52, 'CK52', '二仓', '二仓', 0, '0,52,', 1, 0, 'CK52');");
    for (const char* batch : {"goodsid=902\r\nstockid=51\r\nph=B1\r\noutDate=2026-01-01\r\nyxqDate=2026-12-31\r\nQty=3\r\nTotal=12",
                              "goodsid=902\r\nstockid=51\r\nph=B2\r\noutDate=\r\nyxqDate=\r\nQty=1\r\nTotal=5"}) {
      ParamList p;
      p.setText(QString::fromUtf8(batch));
      dmMain().ExecProc("P_JXC_INI_GoodsStock", p);
    }
  }
  void TearDown() override { test::LogOut(); }
  // The opening stock page, queried, with its row of goods `id` focused by focus(id).
  std::unique_ptr<TfrmClassList> page() {
    auto p = std::make_unique<TfrmClassList>(OpeningStockPage());
    p->SetModuleCode("101301");
    p->show();
    p->RunQuery();
    return p;
  }
  static void focus(TfrmClassList& page, qint64 id) {
    for (int r = 0; r < page.RowCount(); ++r)
      if (page.GetCellValue("id", r).toInt() == id) page.SetFocusedRow(r);
  }
};

TEST_F(OpeningBatches, BatchesOfOneGoodsInOneWarehouse) {
  const auto opened = page();
  TfrmClassList& page = *opened;
  auto focus = [&](qint64 id) { OpeningBatches::focus(page, id); };
  QAction* details = page.Tool("btnpcxq");
  focus(902);
  details->trigger();  // every warehouse
  EXPECT_EQ(dialogs.last("info")->text, kAllWarehousesText + "！");
  page.Picker()->SetKeyText("51");
  page.RunQuery();
  focus(901);
  details->trigger();
  EXPECT_EQ(dialogs.last("info")->text, "该商品成本算法是“加权平均法”，不能查看批次详情");
  focus(902);
  details->trigger();
  ASSERT_NE(dialogs.last("batchlist"), nullptr);
  EXPECT_EQ(dialogs.last("batchlist")->buttons, (QStringList{"B1 3 12", "B2 1 5"}));
}

// 修改 of a goods kept by batch opens its batch list: batches added, one
// changed, one deleted, each sent at once; the page shows their sum. 修改
// with every warehouse is refused before the row's class becomes current.
TEST_F(OpeningBatches, BatchListAddsChangesAndDeletesBatches) {
  const auto opened = page();
  TfrmClassList& page = *opened;
  auto focus = [&](qint64 id) { OpeningBatches::focus(page, id); };
  focus(902);
  const qint64 classBefore = page.Nav().classId;
  page.btnUpdateClick();
  EXPECT_EQ(dialogs.last("info")->text, kAllWarehousesText);
  EXPECT_EQ(page.Nav().classId, classBefore);

  TfrmBaseKCPCB list(0, 902, 52, true, true, true);
  ASSERT_EQ(list.Rows().recordCount(), 0);
  struct Entry {
    const char* ph;
    double qty, total;
  };
  std::vector<Entry> entries = {{"B3", 2, 9}, {"B4", 1, 5}, {"B3", 4, 18}};
  size_t next = 0;
  TfrmBaseKCPCB::EditorRunner() = [&](TfrmBaseSet& d) {
    EXPECT_EQ(d.Page(), 8);
    const Entry& e = entries.at(next++);
    if (next == 3) EXPECT_EQ(d.edPh8->Text(), "B3");  // the batch changed comes with its values
    d.edPh8->SetText(e.ph);
    d.edQty8->SetValue(e.qty);
    d.edTotal8->SetValue(e.total);
    return d.CheckPage().isEmpty();
  };
  EXPECT_TRUE(list.btnAddClick());
  EXPECT_TRUE(list.btnAddClick());
  ASSERT_EQ(list.Rows().recordCount(), 2);
  list.SetFocusedRecord(0);
  EXPECT_TRUE(list.btnUpdateClick());
  list.SetFocusedRecord(1);
  dialogs.answer(1);  // 确定
  EXPECT_TRUE(list.btnDelClick());
  TfrmBaseKCPCB::EditorRunner() = [](TfrmBaseSet& d) { return d.exec(), d.Confirmed(); };
  list.Execute();
  EXPECT_EQ(dialogs.last("batchlist")->buttons, (QStringList{"B3 4 18"}));

  page.Picker()->SetKeyText("52");
  page.RunQuery();
  focus(902);
  EXPECT_DOUBLE_EQ(page.RowText("stockqty").toDouble(), 4);
  EXPECT_DOUBLE_EQ(page.RowText("stockTotal").toDouble(), 18);
  // a list to look at offers no change
  TfrmBaseKCPCB view(0, 902, 52, false, false, false);
  EXPECT_FALSE(view.btnAddClick());
  EXPECT_FALSE(view.btnDelClick());
}

}  // namespace
