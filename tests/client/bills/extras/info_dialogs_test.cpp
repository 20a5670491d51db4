// The information dialogs of the line popup against the embedded stand-in:
// goods distribution with its class navigation, list mode and print detail,
// price history for one partner and for all, receipt and payment history.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "ExtrasFixture.h"
#include "client/bills/extras/InfoDialogs.h"
#include "client/common/core/LocalCache.h"
#include "client/common/dialogs/DialogHook.h"
#include "platform/grid/BandedGrid.h"

using namespace tovrin;

TEST(InfoDialogs, RowIndicator) {
  EXPECT_EQ(InfoRowIndicatorText(0, true, false), "1 →");
  EXPECT_EQ(InfoRowIndicatorText(1, false, false), "2   ");
  EXPECT_EQ(InfoRowIndicatorText(2, true, true), "3*→");
  EXPECT_EQ(InfoRowIndicatorText(9, false, true), "10*  ");
}

namespace {

struct InfoFixture : test::ExtrasFixture {
  void SetUp() override {
    test::ExtrasFixture::SetUp();
    tovrin::test::FixtureSql(
        "INSERT INTO baseCK(id, code, fullname, name, par_id, par_jl, leveal, sonnum, ordercode) VALUES "
        "(1, 'CKL', '仓库类A', '仓库类A', 0, '0,1,', 1, 2, '00'), (3, 'CK002', '备用仓库', '备用', 1, '0,1,3,', 2, 0, "
        "'0001'), (4, 'CK003', '门店仓', '门店', 1, '0,1,4,', 2, 0, '0002')");
    tovrin::test::FixtureSql(
        "INSERT INTO baseGoodsStock(goodsid, stockid, Qty, Total) VALUES (51, 3, 5, 50), (51, 4, 2, 20), (51, 2, 1, 10)");
    Sys().RightFlags.insert("6010", true);
    Sys().RightFlags.insert("6003", true);
    LocalCache().Reset();
  }
  void TearDown() override {
    LocalCache().Reset();
    test::ExtrasFixture::TearDown();
  }
  static QStringList column(BandedGrid* g, const QString& field) {
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r) out << g->cellValue(field, r).toString();
    return out;
  }
};

}  // namespace

TEST_F(InfoFixture, GoodsDistributionNavigatesClassesAndPrintsItsRows) {
  TfrmBaseGoodsFenBu d;
  d.SetGoods(51);
  EXPECT_EQ(d.lbltitle()->text(), "华为手机 P30");
  EXPECT_EQ(column(d.grid(), "code"), (QStringList{"CKL", "CK001"}));
  EXPECT_EQ(column(d.grid(), "stockQty"), (QStringList{"7", "1"}));  // the class sums its members
  EXPECT_EQ(d.btnExit()->text(), "退出(&C)");
  ASSERT_NE(d.SideValue("数量合计："), nullptr);
  EXPECT_EQ(d.SideValue("数量合计：")->text(), "8");
  EXPECT_EQ(d.SideValue("金额合计：")->text(), "80");

  d.DrillDown(1);  // not a class: nothing
  EXPECT_EQ(d.ClassId(), 0);
  d.DrillDown(0);
  EXPECT_EQ(d.ClassId(), 1);
  EXPECT_EQ(column(d.grid(), "code"), (QStringList{"CK002", "CK003"}));
  EXPECT_EQ(d.btnExit()->text(), "返回(&C)");
  d.btnExitClick();  // one level up, still open
  EXPECT_EQ(d.ClassId(), 0);
  EXPECT_EQ(column(d.grid(), "code"), (QStringList{"CKL", "CK001"}));

  d.cb1()->setChecked(true);  // every warehouse as one list
  EXPECT_EQ(column(d.grid(), "code").size(), 3);
  EXPECT_FALSE(column(d.grid(), "code").contains("CKL"));

  DataSet detail;
  d.BuildPrintDetail(detail);
  ASSERT_EQ(detail.recordCount(), 3);
  EXPECT_EQ(detail.fieldNames(), (QStringList{"行号", "仓库编号", "仓库全名", "库存数量", "库存金额", "虚拟库存"}));
  EXPECT_EQ(detail.cell(0, 0).toString(), "1");
  print::PrintJob seen;
  d.runPrint = [&](const print::PrintJob& job) {
    seen = job;
    return print::PrintResult();
  };
  d.btnprintClick();
  EXPECT_EQ(seen.templateName, "商品分布");
  if (const QString dir = qEnvironmentVariable("TOVRIN_SCREENS"); !dir.isEmpty()) {
    d.show();
    QApplication::processEvents();
    d.grab().save(dir + "/goods_distribution.png");
  }

  // without the cost right the latest purchase price is hidden and the
  // stock amount prints masked
  for (detail.first(); !detail.eof(); detail.next()) EXPECT_NE(detail.fieldByName("库存金额").asString(), "*");
  Sys().RightFlags.insert("6003", false);
  TfrmBaseGoodsFenBu hidden;
  hidden.SetGoods(51);
  EXPECT_EQ(hidden.SideValue("最近折后进价："), nullptr);
  EXPECT_NE(hidden.SideValue("最近折后售价："), nullptr);
  DataSet masked;
  hidden.BuildPrintDetail(masked);
  ASSERT_GT(masked.recordCount(), 0);
  for (masked.first(); !masked.eof(); masked.next()) {
    EXPECT_EQ(masked.fieldByName("库存金额").asString(), "*");
    EXPECT_FALSE(masked.fieldByName("库存数量").asString().isEmpty());
  }
}

TEST_F(InfoFixture, PriceHistoryOfOnePartnerAndOfAll) {
  ASSERT_GT(PostReceipt(11, 100, 1, "2026-05-01"), 0);
  ASSERT_GT(PostReceipt(11, 90, 2, "2026-05-03"), 0);
  ASSERT_GT(PostReceipt(12, 95, 1, "2026-05-04"), 0);

  TfrmBaseGoodslishijiage d(0, 51, 11);
  EXPECT_EQ(d.windowTitle(), "最近进价");
  EXPECT_TRUE(!d.btnAll()->isHidden());
  EXPECT_EQ(d.btnAll()->text(), "针对所有供应商");
  d.RunQuery();
  EXPECT_EQ(d.lbltitle()->text(), "最近进价(上海华联超市)");
  EXPECT_EQ(d.grid()->rowCount(), 2);
  // each price with its unit
  ASSERT_TRUE(d.grid()->isColumnVisible("unitName"));
  EXPECT_EQ(d.grid()->cellValue("unitName", 0).toString(), "台");
  d.btnAllClick();
  EXPECT_EQ(d.lbltitle()->text(), "最近进价");
  EXPECT_EQ(d.grid()->rowCount(), 3);

  TfrmBaseGoodslishijiage sales(1, 51, 0);
  EXPECT_TRUE(sales.btnAll()->isHidden());
  EXPECT_EQ(sales.btnAll()->text(), "针对所有客户");
}

TEST_F(InfoFixture, PaymentHistoryShowsTheOpenAmountAndOpensASettlingDocument) {
  const qint64 bill = PostReceipt(11, 100.1, 2, "2026-05-01");
  ASSERT_GT(bill, 0);
  tovrin::test::FixtureSql(QStringLiteral("INSERT INTO djindex(id, djType, code, date, dj_state, total, wldw_id) VALUES "
                                     "(300, 22, 'FK-1', '2026-05-02', 2, 150, 11)"));
  tovrin::test::FixtureSql(QStringLiteral("INSERT INTO djList(id, s_id, Total) VALUES (300, %1, 80.05)").arg(bill));
  tovrin::test::FixtureSql(QStringLiteral("UPDATE djindex SET sfktotalLJ = 80.05 WHERE id = %1").arg(bill));

  TfrmBaseShouFuKuanGuoCheng d(0, bill);
  EXPECT_EQ(d.windowTitle(), "付款过程");
  EXPECT_EQ(d.listBox()->title(), "付款过程列表");
  d.Load();
  EXPECT_EQ(d.HeaderValue("供 应 商："), "上海华联超市");
  EXPECT_EQ(d.HeaderValue("总 金 额："), "200.2");
  EXPECT_EQ(d.HeaderValue("未付金额："), QString::number(200.2 - 80.05, 'g', 15));  // not rounded
  ASSERT_EQ(d.grid()->rowCount(), 1);
  EXPECT_EQ(d.grid()->cellValue("code", 0).toString(), "FK-1");
  EXPECT_EQ(d.grid()->cellValue("sfkTotal", 0).toDouble(), 80.05);
  std::pair<int, qint64> opened{0, 0};
  d.openBill = [&](int t, qint64 id) { opened = {t, id}; };
  d.btnbillClick();
  EXPECT_EQ(opened, (std::pair<int, qint64>{22, 300}));

  // a document nobody settled: the list is empty and 查看单据 does nothing
  const qint64 other = PostReceipt(11, 10, 1, "2026-05-05");
  TfrmBaseShouFuKuanGuoCheng empty(0, other);
  empty.Load();
  EXPECT_EQ(empty.grid()->rowCount(), 0);
  opened = {0, 0};
  empty.openBill = [&](int t, qint64 id) { opened = {t, id}; };
  empty.btnbillClick();
  EXPECT_EQ(opened.first, 0);
}
