// The purchase order against the stand-in: its life from new to posted, its
// flag, the pulls of sales orders and inquiries, the number option.
#include <QLabel>
#include <QGroupBox>

#include "client/bills/purchase/fuBillJHDD.h"
#include "PurchaseFixture.h"
#include "client/common/core/CoreHelpers.h"
#include "client/common/core/Rights.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

struct Order : PurchaseFixture {
  std::unique_ptr<TfrmBillJHDD> order(qint64 id = 0) { return open<TfrmBillJHDD>(id, "2003"); }
};

TEST(OrderFlag, ByStateAndCompletion) {
  struct Case {
    bool red, redWord;
    int isOver, state;
    bool received;
    const char* flag;
  } cases[] = {
      {false, false, 0, 1, false, ""},       {false, false, 0, 2, false, "未完成"},
      {false, false, 0, 2, true, "已发货"},  {false, false, 1, 2, true, "已完成"},
      {false, false, 2, 2, false, "强制完成"}, {false, true, 0, 2, false, "红字单据"},
      // a reversed order is shown as reversed, not as open
      {true, false, 0, 2, false, "已红冲"},  {true, false, 0, 2, true, "已红冲"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bills::OrderFlag(c.red, c.redWord, c.isOver, c.state, c.received), QString::fromUtf8(c.flag))
        << c.isOver << "/" << c.state << "/" << c.received;
}

TEST_F(Order, DraftPostReloadMovesNoStock) {
  ScriptedDialogs dialogs;
  auto f = order();
  EXPECT_EQ(f->PageTitle(), "进货订单");
  EXPECT_EQ(f->BillType, 8);
  header(*f);
  line(*f, 0, 4, 10);
  line(*f, 1, 2, 5, true);
  EXPECT_EQ(f->Roles().remainingLabel->text(), "优惠后金额：50");
  f->CheckBill(false);
  f->SaveBill(false);
  const qint64 id = f->BillId;
  ASSERT_GT(id, 0);
  const double before = stock(goods);

  auto d = order(id);
  EXPECT_EQ(d->PageMode(), 1);
  EXPECT_EQ(d->Lines().Number("qty", 1), 2);
  d->CheckBill(true);
  d->SaveBill(true);
  EXPECT_EQ(d->BillId, id);
  EXPECT_EQ(stock(goods), before);

  auto p = order(id);
  EXPECT_EQ(p->PageMode(), 2);
  EXPECT_TRUE(p->IsReadOnly());
  EXPECT_EQ(p->lblFlag()->text(), "未完成");
  EXPECT_FALSE(p->shpFlag()->isHidden());
  EXPECT_EQ(number(QString("SELECT total FROM djindex WHERE id = %1").arg(id)), 50);
}

TEST_F(Order, WarehouseRequiredOnlyWithItsOption) {
  ScriptedDialogs dialogs;
  auto f = order();
  header(*f);
  f->Roles().warehouse->Clear();
  line(*f, 0, 1, 3);
  Sys().SysOptions[2068] = false;
  EXPECT_NO_THROW(f->CheckBill(true));
  Sys().SysOptions[2068] = true;
  try {
    f->CheckBill(true);
    ADD_FAILURE() << "no warehouse passed";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "[收货仓库]不能为空，请重新输入");
  }
  Sys().SysOptions.remove(2068);
}

TEST_F(Order, DocumentNumberRequiredByOption2016) {
  ScriptedDialogs dialogs;
  auto f = order();
  header(*f);
  line(*f, 0, 1, 3);
  f->edBillCode()->SetText("");
  Sys().SysOptions[2016] = true;
  try {
    f->CheckBill(false);
    ADD_FAILURE() << "an empty number passed";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "单据编号不能为空！");
  }
  Sys().SysOptions.remove(2016);
  EXPECT_NO_THROW(f->CheckBill(false));
}

TEST_F(Order, PullOfASalesOrderMarksItsLinesAndKeepsNumberAndDate) {
  ScriptedDialogs dialogs;
  // a posted sales order of the same partner with a warehouse
  auto s = order();
  s->BillType = 4;
  header(*s);
  s->edBillCode()->SetText("XSDD-1");
  line(*s, 0, 3, 20);
  s->findChild<ThjLabeledTextEdit*>("edzhaiyao")->SetText("客户急需");
  s->SaveBill(true);
  const QString salesCode = code(s->BillId);

  auto f = order();
  f->Roles().partner->SetRecord(QString::number(supplier), "", "供应商");
  line(*f, 0, 1, 7, true);  // a line typed before the pull stays first
  const QString ownCode = f->edBillCode()->Text();
  const QDate ownDate = f->edBillDate()->Date().addDays(-1);
  f->edBillDate()->SetDate(ownDate);
  f->edBillCode()->SetText(ownCode);
  pick(dialogs, salesCode);
  f->btnpcxqClick();
  EXPECT_EQ(f->edBillCode()->Text(), ownCode);
  EXPECT_EQ(f->edBillDate()->Date(), ownDate);
  EXPECT_EQ(f->Lines().Id("goodsid", 0), goods2);
  EXPECT_EQ(f->Lines().Id("goodsid", 1), goods);
  EXPECT_EQ(f->Lines().Number("qty", 1), 3);
  EXPECT_EQ(f->Lines().Number("Price", 1), 0);
  EXPECT_EQ(f->Lines().Text("YuanDingDanHao", 1), salesCode);
  EXPECT_EQ(f->Roles().warehouse->KeyText(), QString::number(warehouse));  // taken: the order had none
  EXPECT_EQ(f->findChild<ThjLabeledTextEdit*>("edzhaiyao")->Text(), "原摘要：客户急需");
  EXPECT_TRUE(f->Modified);
}

TEST_F(Order, InquiryPullNeedsASupplier) {
  ScriptedDialogs dialogs;
  auto f = order();
  f->btnjhddClick();
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "请先选择供货单位");
  EXPECT_EQ(f->Lines().GoodsRows().size(), 0u);
}

}  // namespace

namespace {

// The operator's menu rights: one row per code, editable.
void GrantRights(const QStringList& codes) {
  DataSet ds;
  for (const char* f : {"code", "isbj", "hide"}) ds.addFieldDef(f, FieldType::String, 20);
  ds.createDataSet();
  for (const QString& c : codes) ds.appendRecord({c, "1", "0"});
  MenuRights().dataset().loadFromPacket(ds.toPacket());
  MenuRights().Rebuild();
}

// The advance payment is paid with the order only by operators holding its
// payment right, as on the other purchase forms.
TEST_F(Order, AdvancePaymentPanelNeedsThePaymentRight) {
  ScriptedDialogs dialogs;
  Sys().SysOptions[2025] = true;
  CurrentUser().UserId = "7";  // not the administrator
  for (const bool payRight : {false, true}) {
    QStringList codes{"2003", "200301", "200302", "200303"};
    if (payRight) codes << "200304";
    GrantRights(codes);
    auto f = order();
    EXPECT_EQ(!f->lowerPanel()->isHidden(), payRight);
  }
  MenuRights().Clear();
  CurrentUser().UserId = "1";
  Sys().SysOptions.remove(2025);
}

TEST_F(Order, OffersSavingAsADraft) {
  ScriptedDialogs dialogs;
  auto f = order();
  QAction* draft = f->Tool("btnBillSaveToDraft");
  ASSERT_NE(draft, nullptr);
  EXPECT_TRUE(draft->isVisible());
  EXPECT_TRUE(f->UsableTool("btnBillSaveToDraft"));
}

}  // namespace

namespace {

struct OrderEntry : PurchaseFixture {
  std::unique_ptr<TfrmBillJHDD> order() { return open<TfrmBillJHDD>(0, "2003"); }
};

// The next order keeps the delivery date of the one before; its discount and
// the total after it show without the cost right.
TEST_F(OrderEntry, NextOrderKeepsItsDeliveryDateAndEveryoneSeesTheDiscount) {
  ScriptedDialogs dialogs;
  Sys().SysOptions[2025] = true;
  const bool cost = Sys().RightFlag("6003");
  Sys().RightFlags.insert("6003", false);
  auto f = order();
  EXPECT_FALSE(f->Roles().discountAmount->isHidden());
  EXPECT_FALSE(f->Roles().remainingLabel->isHidden());
  const QDate delivery = QDate::currentDate().addDays(12);
  f->edjhrq()->SetDate(delivery);
  f->NewBill();
  EXPECT_EQ(f->edjhrq()->Date(), delivery);
  Sys().RightFlags.insert("6003", cost);
  Sys().SysOptions.remove(2025);
}

// A gift line of an order takes another unit and stays free: the unit's
// price is what it returns to.
TEST_F(OrderEntry, AGiftLineTakesAnotherUnitAndStaysFree) {
  ScriptedDialogs dialogs;
  auto f = order();
  header(*f);
  line(*f, 0, 2, 10);
  f->SetFocusedRow(0);
  f->ToggleGiftRow();
  ASSERT_TRUE(f->Lines().IsGift(0));
  dialogs.answer(1);  // the first unit
  f->CellButtonClick(0, "unitName");
  ASSERT_NE(dialogs.last("fzxx"), nullptr);
  EXPECT_EQ(f->Lines().Number("Price", 0), 0);
  EXPECT_EQ(f->Lines().Number("taxTotalSum", 0), 0);
  const double unitPrice = GetGoodsPrice(0, 8, goods, supplier, f->Lines().Id("unitid", 0), f->edBillDate()->DateText());
  f->ToggleGiftRow();
  EXPECT_DOUBLE_EQ(f->Lines().Number("Price", 0), unitPrice);
}

}  // namespace
