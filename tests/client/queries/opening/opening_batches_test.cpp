// 批次详情 of the opening stock page: the opening batches of a goods kept by
// batch in the chosen warehouse, and its refusals.
#include <gtest/gtest.h>

#include <QAction>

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
    ASSERT_TRUE(LoadSysConfig());
  }
  void TearDown() override { test::LogOut(); }
};

TEST_F(OpeningBatches, BatchesOfOneGoodsInOneWarehouse) {
  TfrmClassList page(OpeningStockPage());
  page.SetModuleCode("101301");
  page.show();
  page.RunQuery();
  auto focus = [&](qint64 id) {
    for (int r = 0; r < page.RowCount(); ++r)
      if (page.GetCellValue("id", r).toInt() == id) page.SetFocusedRow(r);
  };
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

}  // namespace
