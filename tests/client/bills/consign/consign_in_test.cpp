// Consignment-in against the stand-in: goods received for a consignor,
// sent back in part through the pull of the receiving, what the consignor
// holds with us after each step, and the refusals of taking back more than
// is outstanding.
#include "../purchase/PurchaseFixture.h"
#include "client/bills/consign/fuBillSTSHD.h"
#include "client/bills/consign/fuBillSTTHD.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

struct ConsignIn : PurchaseFixture {
  qint64 consignor = 0;
  void SetUp() override {
    PurchaseFixture::SetUp();
    consignor = supplier;
  }
  // What the consignor holds with us of the first goods: quantity and value.
  std::pair<double, double> held() {
    DataSet ds;
    dmMain().ExecQuery(QString("SELECT ifnull(sum(qty), 0), ifnull(sum(total), 0) FROM baseOtherStock WHERE itype = '受托' "
                               "AND wldw_id = %1 AND goodsid = %2")
                           .arg(consignor)
                           .arg(goods),
                       ds);
    return {ds.field(0).asFloat(), ds.field(1).asFloat()};
  }
  qint64 receive(double qty, double price) {
    auto r = open<TfrmBillSTSHD>(0, "201801");
    header(*r);
    line(*r, 0, qty, price);
    r->SaveBill(true);
    return r->BillId;
  }
  // A return of `qty` of the receiving's line, pulled without the picker.
  void sendBack(qint64 receiving, double qty) {
    auto t = open<TfrmBillSTTHD>(0, "201802");
    t->Roles().partner->SetRecord(QString::number(consignor), "", "受托单位");
    t->SourceOrderId = receiving;
    ASSERT_TRUE(t->RunPull(bills::tool::Pull));
    ASSERT_EQ(t->Lines().GoodsRows().size(), 1u);
    t->Lines().SetCell("qty", 0, qty);
    t->CalcRow("qty", 0);
    t->SaveBill(true);
  }
};

TEST_F(ConsignIn, ReceivedThenSentBackInPartOverReturnRefused) {
  ScriptedDialogs dialogs;
  const auto [heldQty, heldValue] = held();
  const double start = stock(goods), payable = number(QString("SELECT yftotal FROM baseWLDW WHERE id = %1").arg(consignor));
  // 10 at 6 received: the warehouse and the consignor's goods both +10, worth 60; nothing owed yet
  const qint64 r = receive(10, 6);
  ASSERT_GT(r, 0);
  EXPECT_EQ(stock(goods), start + 10);
  EXPECT_EQ(held(), std::make_pair(heldQty + 10, heldValue + 60));
  EXPECT_EQ(number(QString("SELECT yftotal FROM baseWLDW WHERE id = %1").arg(consignor)), payable);

  // 3 sent back from the receiving: at its price, 18 out of the 60
  sendBack(r, 3);
  EXPECT_EQ(stock(goods), start + 7);
  EXPECT_EQ(held(), std::make_pair(heldQty + 7, heldValue + 42));

  // 8 more is beyond the 7 still open on the receiving line: refused, nothing moves
  try {
    sendBack(r, 8);
    ADD_FAILURE() << "posted";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains("未完成 7")) << e.message().toStdString();
  }
  EXPECT_EQ(stock(goods), start + 7);
  EXPECT_EQ(held(), std::make_pair(heldQty + 7, heldValue + 42));
  // the last 7 complete the receiving, which is no longer offered
  sendBack(r, 7);
  EXPECT_EQ(held(), std::make_pair(heldQty, heldValue));
  EXPECT_EQ(number(QString("SELECT isOver FROM djindex WHERE id = %1").arg(r)), 1);
}

// A return typed by hand (no source line) still cannot take more than the
// consignor holds with us.
TEST_F(ConsignIn, AReturnOfMoreThanTheConsignorHoldsIsRefused) {
  ScriptedDialogs dialogs;
  const auto [heldQty, heldValue] = held();
  auto t = open<TfrmBillSTTHD>(0, "201802");
  EXPECT_EQ(t->PageTitle(), "受托退货单");
  header(*t);
  line(*t, 0, heldQty + 1, 5);
  try {
    t->SaveBill(true);
    ADD_FAILURE() << "posted";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains("受托数量不足")) << e.message().toStdString();
  }
  EXPECT_EQ(held(), std::make_pair(heldQty, heldValue));
}

}  // namespace
