// The road of a sales order: entered and posted, shipped from 销售订单查询
// with 发货 into a sale that pulls exactly that order, the sale posted; the
// order then shows completed, the stock fell and the receivable rose by the
// sale's amount.
#include <QLabel>
#include <QTest>

#include "SalesOrderFixture.h"
#include "common/Numbers.h"

using namespace tovrin;
using namespace tovrin::test;

TEST_F(SalesOrderFixture, OrderShippedFromTheQueryIntoAPostedSale) {
  logIn("1");
  const qint64 id = order(3);
  ASSERT_GT(id, 0);
  const double stockBefore = stock(), receivableBefore = receivable();

  queries::TfrmQXSDDCX* page = openedPage();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->Tool("btnAdd")->isVisible());
  EXPECT_EQ(page->Tool("btnAdd")->text(), "发货");
  int row = rowOf(*page, id);
  ASSERT_GE(row, 0);
  EXPECT_EQ(page->GetCellValue("isOverName", row).toString(), "否");
  page->SetFocusedRow(row);
  dialogs.clear();
  TfrmBillXSD* sale = page->btnAddClick();
  ASSERT_NE(sale, nullptr);
  EXPECT_EQ(dialogs.last("selectbill"), nullptr);  // no picker shown
  EXPECT_EQ(sale->SourceOrderId, id);
  EXPECT_EQ(sale->eddw()->KeyText(), QString::number(kCustomer));
  EXPECT_EQ(sale->StatusPanel(1)->text(), FloatToStr(RoundMoney(receivableBefore)));
  ASSERT_EQ(sale->Lines().GoodsRows().size(), 1u);
  EXPECT_EQ(sale->Lines().Number("qty", 0), 3);
  EXPECT_EQ(sale->Lines().Id("s_id", 0), id);
  sale->btnBillSaveClick();  // 保存过账
  EXPECT_EQ(dialogs.last("notice")->text, "保存成功！");
  EXPECT_EQ(number(QString("SELECT count(*) FROM djindex AS a WHERE a.djType = 1 AND a.dj_state = 2 AND a.id IN "
                           "(SELECT id FROM djList WHERE s_id = %1)").arg(id)),
            1);
  EXPECT_GT(Sys().SavedBillCount, 0);

  // back on the query: once, a second later
  page->Timer1()->setInterval(0);
  page->Timer1()->start();
  for (int i = 0; i < 100 && Sys().SavedBillCount > 0; ++i) QTest::qWait(20);
  EXPECT_EQ(Sys().SavedBillCount, 0);
  row = rowOf(*page, id);
  ASSERT_GE(row, 0);
  EXPECT_EQ(page->GetCellValue("isOverName", row).toString(), "已完成");
  EXPECT_EQ(stock(), stockBefore - 3);
  EXPECT_EQ(receivable(), receivableBefore + 60);
  // a completed order is not shipped again
  page->SetFocusedRow(row);
  EXPECT_EQ(page->btnAddClick(), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "已完成订单不能再次发货");
}
