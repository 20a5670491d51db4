// 销售订单查询 and its pages: the derived payment figures, the refusals of
// its actions (the page's sub rights, the sale's right, the target type's
// right, an order changed meanwhile), the silent pull of an order dated after
// any fixed bound, the tracking request, against the stand-in.
#include <QDateEdit>
#include <QLabel>

#include "SalesOrderFixture.h"
#include "client/queries/TfrmSelectItems.h"
#include "client/queries/sales/SalesOrderPages.h"
#include "common/Numbers.h"

using namespace tovrin;
using namespace tovrin::test;
using namespace tovrin::queries;

// Deposit 100, received in all 250, 400 with tax: 收款 150, 应收款 150; a
// force-completed order keeps the server's 应收款; 0 figures keep theirs.
TEST(SalesOrderQuery, PaymentsDerivedFromTheOrdersReceipts) {
  struct Case {
    double deposit, all, tax;
    int isOver;
    bool setReceived;
    double received;
    bool setOpen;
    double open;
  };
  for (const Case& c : {Case{100, 250, 400, 0, true, 150, true, 150}, Case{100, 250, 400, 2, true, 150, false, 150},
                        Case{100, 100, 100, 0, false, 0, false, 0}, Case{0, 0.00004, 0, 0, false, 0, false, 0}}) {
    const OrderPayments p = DeriveOrderPayments(c.deposit, c.all, c.tax, c.isOver);
    EXPECT_EQ(p.setReceived, c.setReceived) << c.deposit << " " << c.all;
    if (c.setReceived) EXPECT_DOUBLE_EQ(p.received, c.received);
    EXPECT_EQ(p.setOpen, c.setOpen) << c.isOver;
    if (c.setOpen) EXPECT_DOUBLE_EQ(p.open, c.open);
  }
}

// Each action's refusal names its own action: the delete of an order with a
// receipt made from it speaks of deleting.
TEST(SalesOrderQuery, ReceiptRefusalsNameTheirAction) {
  EXPECT_EQ(OrderReceiptRefusal(false, "SK-7"), "你要删除的这张订单已经自动生成了收款单\r\n必须红冲收款后才能删除\r\n收款单编号：SK-7");
  EXPECT_EQ(OrderReceiptRefusal(true, "SK-7"), "你要修改的这张订单已经自动生成了收款单\r\n必须红冲收款后才能修改\r\n收款单编号：SK-7");
  EXPECT_EQ(OrderReceiptRefusal(false, ""), "");
}

// The typed number is sent escaped: a ';' in it cannot add a key.
TEST(SalesOrderQuery, TrackingSendsTheNumberEscaped) {
  const ParamList p = TrackingParams(" XD-1;isred=1", 1, "5");
  EXPECT_EQ(p.value("filter"), ";isred=1;yuandingdanhao= XD-1%3Bisred%3D1");
  EXPECT_EQ(FilterString(p.value("filter")).value("yuandingdanhao"), " XD-1;isred=1");
  EXPECT_EQ(p.value("wldwStr"), ";czy_id=5;id=0;issub=1;Other=1");
  EXPECT_FALSE(p.contains("QueryType"));
  EXPECT_FALSE(p.contains("BeginDate"));
}

TEST_F(SalesOrderFixture, ActionsRefusedWithoutTheirRightsHereAndOnTheServer) {
  logIn("1");
  const qint64 id = order(2);
  LogOut();
  logIn("7");
  TfrmQXSDDCX* page = openedPage();
  ASSERT_NE(page, nullptr);
  for (const char* tool : {"btnqzwc", "btnDel", "btnUpdate", "btnPrint"}) EXPECT_FALSE(page->Tool(tool)->isVisible()) << tool;
  EXPECT_TRUE(page->Tool("btncopyBill")->isVisible());
  EXPECT_TRUE(page->Tool("btnAdd")->isVisible());  // the sale's own right (2009)
  const int row = rowOf(*page, id);
  ASSERT_GE(row, 0);
  page->SetFocusedRow(row);
  for (auto action : {&TfrmQOrderQuery::btnqzwcClick, &TfrmQOrderQuery::btnDelClick, &TfrmQOrderQuery::btnUpdateClick}) {
    dialogs.clear();
    (page->*action)();
    ASSERT_NE(dialogs.last("info"), nullptr);
    EXPECT_EQ(dialogs.last("info")->text, "您没有执行该操作的权限!");
    EXPECT_EQ(dialogs.last("choice"), nullptr);
  }
  // a copy into a type whose document operator 7 may not open (进货单) is refused
  const double drafts = number("SELECT count(*) FROM djindex WHERE dj_state = 1");
  dialogs.clear();
  dialogs.answer(2);
  page->btnCopyBillClick();
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "您没有执行该操作的权限!");
  EXPECT_EQ(number("SELECT count(*) FROM djindex WHERE dj_state = 1"), drafts);
  // sent straight to the server, the actions are refused there as well
  for (const QString& proc : {QStringLiteral("P_JXC_DJ_Other"), QStringLiteral("P_JXC_DJ_DelOrder")}) {
    ParamList p;
    p.setValue("QueryType", "QZWC");
    p.setValue("billid", id);
    EXPECT_THROW(dmMain().ExecProc(proc, p), Error) << proc.toStdString();
  }
  EXPECT_EQ(number(QString("SELECT isOver * 10 + dj_state FROM djindex WHERE id = %1").arg(id)), 2);
}

TEST_F(SalesOrderFixture, DeleteIsOneRequestRefusedWhenTheOrderWasShippedMeanwhile) {
  logIn("1");
  const qint64 shipped = order(2), kept = order(1);
  TfrmQXSDDCX* page = openedPage();
  ASSERT_NE(page, nullptr);
  // a sale of the first order posted after the page read the list
  TfrmBillXSD sale;
  sale.SetModuleCode("2009");
  sale.show();
  sale.SourceOrderId = shipped;
  sale.eddw()->SetRecord(QString::number(kCustomer), "", "客户");
  ASSERT_TRUE(sale.RunPull(bills::tool::Pull));
  sale.Lines().SetCell("qty", 0, 1);  // a part of it
  sale.CalcRow("qty", 0);
  sale.SaveBill(true);
  ParamList p;
  p.setValue("billid", shipped);
  try {
    dmMain().ExecProc(kDeleteOrderProc, p);
    ADD_FAILURE() << "deleted";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "订单已经发货，不能删除");
  }
  EXPECT_EQ(number(QString("SELECT dj_state FROM djindex WHERE id = %1").arg(shipped)), 2);
  // the page's own road: the question, then one request; the order leaves the list
  page->RunQuery(false);
  page->SetFocusedRow(rowOf(*page, kept));
  dialogs.answer(1);  // 您确定要删除选中的数据吗？
  page->btnDelClick();
  EXPECT_EQ(dialogs.last("choice")->text, "您确定要删除选中的数据吗？");
  EXPECT_EQ(number(QString("SELECT dj_state FROM djindex WHERE id = %1").arg(kept)), 0);
  EXPECT_LT(rowOf(*page, kept), 0);
}

TEST_F(SalesOrderFixture, CopyNeedsTheTargetTypesRightAndForceCompleteAsksFirst) {
  logIn("1");
  const qint64 id = order(2);
  TfrmQXSDDCX* page = openedPage();
  ASSERT_NE(page, nullptr);
  page->SetFocusedRow(rowOf(*page, id));
  // the chooser starts on 销售订单; 销售单 (the third type) gets a new draft
  const double drafts = number("SELECT count(*) FROM djindex WHERE djType = 1 AND dj_state = 1");
  dialogs.answer(3);
  page->btnCopyBillClick();
  ASSERT_NE(dialogs.last("billtype"), nullptr);
  EXPECT_EQ(dialogs.last("billtype")->buttons.value(16), "销售订单");
  EXPECT_EQ(dialogs.last("billtype")->defaultButton, 17);
  EXPECT_EQ(dialogs.last("notice")->text, "复制成功！");
  EXPECT_EQ(number("SELECT count(*) FROM djindex WHERE djType = 1 AND dj_state = 1"), drafts + 1);
  // 取消(&C) sends nothing; then force-completed
  dialogs.answer(2);
  page->btnqzwcClick();
  EXPECT_EQ(number(QString("SELECT isOver FROM djindex WHERE id = %1").arg(id)), 0);
  dialogs.answer(1);
  page->btnqzwcClick();
  EXPECT_EQ(number(QString("SELECT isOver FROM djindex WHERE id = %1").arg(id)), 2);
  const int row = rowOf(*page, id);
  EXPECT_EQ(page->GetCellValue("isOverName", row).toString(), "强制完成");
  page->SetFocusedRow(row);
  EXPECT_EQ(page->btnAddClick(), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "已完成订单不能再次发货");
}

// An order dated years ahead is still pulled: no end date bounds the silent pull.
TEST_F(SalesOrderFixture, TheSilentPullHasNoEndDate) {
  logIn("1");
  TfrmBillXSDD o;
  o.SetModuleCode("2008");
  o.show();
  o.edBillDate()->SetDate(QDate(2031, 6, 1));
  o.Roles().partner->SetRecord(QString::number(kCustomer), "", "客户");
  o.Roles().warehouse->SetRecord(QString::number(kWarehouse), "", "仓库");
  o.Lines().SetCell("goodsid", 0, goods);
  o.Lines().SetCell("unitid", 0, unit);
  o.Lines().SetCell("rate", 0, 1);
  o.Lines().SetCell("qty", 0, 1);
  o.Lines().SetCell("Price", 0, 20);
  o.CalcRow("qty", 0);
  o.SaveBill(true);
  ASSERT_EQ(text(QString("SELECT substr(date, 1, 10) FROM djindex WHERE id = %1").arg(o.BillId)), "2031-06-01");
  TfrmBillXSD sale;
  sale.SetModuleCode("2009");
  sale.show();
  sale.SourceOrderId = o.BillId;
  sale.eddw()->SetRecord(QString::number(kCustomer), "", "客户");
  ASSERT_TRUE(sale.RunPull(bills::tool::Pull));
  EXPECT_EQ(sale.Lines().Id("s_id", 0), o.BillId);
}

// The tracking asks for the number in its own dialog: blanks alone are
// refused under 提示, any other text travels exactly as typed; a reversed
// document's row is drawn in the class style.
TEST_F(SalesOrderFixture, TrackingRefusesABlankNumberAndSendsItAsTyped) {
  logIn("1");
  TfrmQXSDDGZ page;
  page.SetModuleCode("300425");
  page.show();
  const QString today = QDate::currentDate().toString("yyyy-MM-dd");
  dialogs.answerTexts({today, today, "0", "0", "   "}).cancel();
  EXPECT_FALSE(page.RunQuery(true));
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->title, "提示");
  EXPECT_EQ(dialogs.last("info")->text, "请录入订单编号");
  EXPECT_EQ(page.FilterDialog()->size(), QSize(335, 190));
  dialogs.answerTexts({today, today, "0", "0", " XD-1 "});
  ASSERT_TRUE(page.RunQuery(true));
  EXPECT_EQ(page.LabelText("lbcode"), " XD-1 ");
  EXPECT_EQ(page.Params().value("filter"), ";isred=0;yuandingdanhao= XD-1 ");
  EXPECT_EQ(page.Params().value("wldwStr"), ";czy_id=1;id=0;issub=1;Other=1");
}
