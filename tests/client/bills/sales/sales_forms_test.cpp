// The sale and the sales order against the stand-in: an order with an
// advance received, shipped in two parts through the silent pull of the one
// order; the receivable, the advance, the stock and the order's completion
// after each sale; the pull's refusals.
#include <QGroupBox>
#include <QLabel>

#include "../purchase/PurchaseFixture.h"
#include "client/bills/sales/fuBillXSD.h"
#include "client/bills/sales/fuBillXSDD.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

struct Sales : PurchaseFixture {
  qint64 customer = 0, cash = 0, advanceAccount = 0;
  void SetUp() override {
    PurchaseFixture::SetUp();
    customer = qint64(number("SELECT min(id) FROM baseWLDW WHERE sonnum = 0 AND type = 1"));
    cash = qint64(number("SELECT min(id) FROM baseKM WHERE sonnum = 0"));
    advanceAccount = qint64(number("SELECT dbo.fnGetInterfaceKMID('预收账款')"));
  }
  double balance(const char* column) {
    return number(QString("SELECT %1 FROM baseWLDW WHERE id = %2").arg(column).arg(customer));
  }
  // A posted order of `qty` of the first goods at 20 with `advance` received in cash.
  qint64 order(double qty, double advance) {
    auto o = open<TfrmBillXSDD>(0, "2008");
    o->Roles().partner->SetRecord(QString::number(customer), "", "客户");
    o->Roles().warehouse->SetRecord(QString::number(warehouse), "", "仓库");
    line(*o, 0, qty, 20);
    if (advance > 0) {
      o->Roles().payAccount->SetRecord(QString::number(cash), "", "现金");
      o->Roles().payAmount->SetValue(advance);
    }
    o->SaveBill(true);
    return o->BillId;
  }
  // A sale of the order's open lines, pulled without the picker.
  std::unique_ptr<TfrmBillXSD> shipping(qint64 orderId) {
    auto s = open<TfrmBillXSD>(0, "2009");
    s->SourceOrderId = orderId;
    s->eddw()->SetRecord(QString::number(customer), "", "客户");
    return s;
  }
};

TEST_F(Sales, AnOrderShippedInTwoPartsThroughTheSilentPull) {
  ScriptedDialogs dialogs;
  ASSERT_GT(customer, 0);
  ASSERT_GT(advanceAccount, 0);
  const double ys = balance("ystotal"), yushou = balance("yushoutotal"), start = stock(goods);
  const qint64 o = order(5, 30);
  EXPECT_EQ(balance("yushoutotal"), yushou + 30);  // the advance received with the order
  EXPECT_EQ(balance("ystotal"), ys);               // an order is no receivable

  // first sale: 3 of the 5; the order's advance of 30 is used up
  auto s = shipping(o);
  const QString ownCode = s->edBillCode()->Text();
  ASSERT_TRUE(s->RunPull(bills::tool::Pull));
  EXPECT_TRUE(dialogs.asked().empty());  // no filter dialog, no picker
  EXPECT_EQ(s->edBillCode()->Text(), ownCode);
  ASSERT_EQ(s->Lines().GoodsRows().size(), 1u);
  EXPECT_EQ(s->Lines().Number("qty", 0), 5);
  EXPECT_EQ(s->Lines().Id("s_id", 0), o);
  EXPECT_EQ(s->Roles().warehouse->KeyText(), QString::number(warehouse));
  EXPECT_EQ(s->Roles().payAccount->KeyText(), QString::number(advanceAccount));
  EXPECT_EQ(s->Roles().payAmount->Value(), 30);
  s->Lines().SetCell("qty", 0, 3);
  s->CalcRow("qty", 0);
  EXPECT_EQ(s->Lines().Number("taxTotalSum", 0), 60);
  ASSERT_TRUE(s->CheckBeforePost(true));
  s->SaveBill(true);
  EXPECT_EQ(stock(goods), start - 3);
  EXPECT_EQ(balance("ystotal"), ys + 30);  // 60 less the 30 from the advance
  EXPECT_EQ(balance("yushoutotal"), yushou);
  EXPECT_EQ(number(QString("SELECT isOver FROM djindex WHERE id = %1").arg(o)), 0);
  auto shown = open<TfrmBillXSDD>(o, "2008");
  EXPECT_EQ(shown->lblFlag()->text(), "已发货");

  // second sale: the 2 still open, nothing left of the advance; the order completes
  auto t = shipping(o);
  ASSERT_TRUE(t->RunPull(bills::tool::Pull));
  EXPECT_EQ(t->Lines().Number("qty", 0), 2);
  EXPECT_EQ(t->Roles().payAmount->Value(), 0);
  t->SaveBill(true);
  EXPECT_EQ(stock(goods), start - 5);
  EXPECT_EQ(balance("ystotal"), ys + 70);
  EXPECT_EQ(number(QString("SELECT isOver FROM djindex WHERE id = %1").arg(o)), 1);
  // a completed order is no longer pulled
  auto u = shipping(o);
  EXPECT_FALSE(u->RunPull(bills::tool::Pull));
  EXPECT_TRUE(u->Lines().GoodsRows().empty());
}

TEST_F(Sales, ThePullAsksForTheCustomerAndShowsThePickerWithoutAnOrder) {
  ScriptedDialogs dialogs;
  const qint64 o = order(2, 0);
  auto s = open<TfrmBillXSD>(0, "2009");
  EXPECT_EQ(s->PageTitle(), "销售单");
  EXPECT_FALSE(s->RunPull(bills::tool::Pull));
  EXPECT_EQ(dialogs.askedTexts().value(0), "请先选择购货单位");
  s->eddw()->SetRecord(QString::number(customer), "", "客户");
  dialogs.clear();
  pick(dialogs, code(o));
  ASSERT_TRUE(s->RunPull(bills::tool::Pull));
  EXPECT_EQ(dialogs.pending(), 0);
  EXPECT_EQ(s->Lines().Id("s_id", 0), o);
}

// Without negative stock a sale of more than the warehouse holds is refused
// and changes nothing; the balance bar speaks of the receivable.
TEST_F(Sales, ASaleOfMoreThanTheStockIsRefused) {
  ScriptedDialogs dialogs;
  auto s = open<TfrmBillXSD>(0, "2009");
  EXPECT_EQ(s->StatusPanel(0)->text(), "上次应收");
  EXPECT_EQ(s->StatusPanel(6)->text(), "上次预收");
  s->eddw()->SetRecord(QString::number(customer), "", "客户");
  s->Roles().warehouse->SetRecord(QString::number(warehouse), "", "仓库");
  const double have = stock(goods), ys = balance("ystotal");
  line(*s, 0, have + 1, 20);
  try {
    s->SaveBill(true);
    ADD_FAILURE() << "posted";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains("库存数量不足")) << e.message().toStdString();
  }
  EXPECT_EQ(stock(goods), have);
  EXPECT_EQ(balance("ystotal"), ys);
}

}  // namespace
