// Consignment-in against the stand-in: goods received for a consignor,
// settled and sent back in part through the pull of the receiving, what
// the consignor holds with us and what we owe after each step, and the
// refusals of taking back or settling more than is outstanding.
#include "../purchase/PurchaseFixture.h"
#include "client/bills/consign/fuBillSTSHD.h"
#include "client/bills/consign/ConsignFamily.h"
#include "client/bills/consign/fuBillSTJSD.h"
#include "client/bills/consign/fuBillSTTHD.h"
#include "client/bills/consign/fuBillSTTJD.h"
#include "common/Numbers.h"
#include "support/StandIn.h"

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
  double owed() { return number(QString("SELECT yftotal FROM baseWLDW WHERE id = %1").arg(consignor)); }
  // A settlement of the receiving's open lines, pulled without the picker.
  std::unique_ptr<TfrmBillSTJSD> settlement(qint64 receiving) {
    auto s = open<TfrmBillSTJSD>(0, "201803");
    s->Roles().partner->SetRecord(QString::number(consignor), "", "受托单位");
    s->SourceOrderId = receiving;
    EXPECT_TRUE(s->RunPull(bills::tool::Pull));
    EXPECT_EQ(s->Lines().GoodsRows().size(), 1u);
    return s;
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

// Settled in part through the pull of the receiving: 4 of the 10 at the
// settlement price 6 (24) with a discount of 0.9 (21.6) leave 2.4 of
// expenses; 10 paid in cash: the payable rises by 24 - 2.4 - 10 = 11.6 and
// the consignor holds 6 worth 36. Settling 7 more is beyond the 6
// outstanding; the 6 sent back complete the receiving.
TEST_F(ConsignIn, ReceivedSettledInPartThenSentBack) {
  ScriptedDialogs dialogs;
  const qint64 cash = qint64(number("SELECT min(id) FROM baseKM WHERE sonnum = 0"));
  const auto [heldQty, heldValue] = held();
  const double payable = owed();
  const qint64 r = receive(10, 6);
  auto s = settlement(r);
  EXPECT_EQ(s->PageTitle(), "受托结算单");
  EXPECT_EQ(s->Roles().warehouse, nullptr);
  s->Lines().SetCell("qty", 0, 4);
  s->CalcRow("qty", 0);
  EXPECT_EQ(s->Lines().Number("Total", 0), 24);
  s->Lines().SetCell("discount", 0, 0.9);
  s->CalcRow("discount", 0);
  EXPECT_DOUBLE_EQ(s->Lines().Number("discounttotal", 0), 21.6);
  EXPECT_DOUBLE_EQ(s->Roles().freightPayment->Value(), 2.4);
  EXPECT_EQ(s->Roles().remainingLabel->text(), "应付金额：21.6");
  s->Roles().freightAccount->SetRecord(QString::number(cash), "", "费用");
  s->Roles().payAccount->SetRecord(QString::number(cash), "", "现金");
  s->Roles().payAmount->SetValue(10);
  s->SaveBill(true);
  EXPECT_NEAR(owed(), payable + 11.6, 1e-9);
  EXPECT_EQ(held(), std::make_pair(heldQty + 6, heldValue + 36));
  EXPECT_EQ(number(QString("SELECT count(*) FROM djKmDetail WHERE id = %1 AND type = 2 AND abs(LendTotal - 2.4) < 1e-9")
                       .arg(s->BillId > 0 ? s->BillId : qint64(number("SELECT max(id) FROM djindex WHERE djType = 46")))),
            1);

  auto t = settlement(r);
  t->Lines().SetCell("qty", 0, 7);
  t->CalcRow("qty", 0);
  try {
    t->SaveBill(true);
    ADD_FAILURE() << "posted";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains("未完成 6")) << e.message().toStdString();
  }
  EXPECT_NEAR(owed(), payable + 11.6, 1e-9);
  sendBack(r, 6);
  EXPECT_EQ(held(), std::make_pair(heldQty, heldValue));
  EXPECT_EQ(number(QString("SELECT isOver FROM djindex WHERE id = %1").arg(r)), 1);
}

// 自动分配 spreads the expense total over the goods rows by quantity: a
// row without goods, quantity typed or not, neither counts nor takes a share.
TEST_F(ConsignIn, ExpensesAreSpreadOverTheGoodsRowsOnly) {
  ScriptedDialogs dialogs;
  auto s = open<TfrmBillSTJSD>(0, "201803");
  header(*s);
  line(*s, 0, 1, 10);
  s->Lines().SetCell("qty", 1, 5);  // no goods
  line(*s, 2, 3, 10);
  s->Roles().freightPayment->SetValue(4);
  bills::AllocateExpenses(*s);
  EXPECT_EQ(s->Lines().Number("discounttotal", 0), 9);
  EXPECT_EQ(s->Lines().Number("discounttotal", 2), 27);
  EXPECT_EQ(s->Roles().freightPayment->Value(), 4);
}

// The expense total is never below what the discounts take off the lines:
// a line of 10 at 0.8 leaves 8, so the expenses are at least 2; above 0
// they need their account.
TEST_F(ConsignIn, TheExpensesCoverWhatTheDiscountsTakeOff) {
  ScriptedDialogs dialogs;
  auto s = open<TfrmBillSTJSD>(0, "201803");
  header(*s);
  line(*s, 0, 1, 10);
  s->Lines().SetCell("discount", 0, 0.8);
  s->CalcRow("discount", 0);
  EXPECT_EQ(s->Roles().freightPayment->Value(), 2);
  auto refusal = [&] {
    try {
      s->CheckBill(true);
    } catch (const bills::CheckFailure& e) {
      return e.message();
    }
    return QString();
  };
  s->Roles().freightPayment->SetValue(1.99);
  EXPECT_EQ(refusal(), "费用合计不能小于结算金额减去折后金额的合计!");
  s->Roles().freightPayment->SetValue(2);
  EXPECT_EQ(refusal(), "请选择费用账户");
  s->Roles().freightAccount->SetRecord(QString::number(qint64(number("SELECT min(id) FROM baseKM WHERE sonnum = 0 AND kmtype = 3"))), "", "费用");
  EXPECT_EQ(refusal(), "");
}

// A price adjustment changes the value of what the consignor holds, not the
// quantity: 4 held at 24, a line of 4 at -2.5 (-10) leaves 4 worth 14; a
// price of 0 is refused on the form, goods the consignor does not hold on
// the server.
TEST_F(ConsignIn, APriceAdjustmentRevaluesWhatTheConsignorHolds) {
  ScriptedDialogs dialogs;
  const auto [heldQty, heldValue] = held();
  receive(4, 6);
  auto a = open<TfrmBillSTTJD>(0, "201804");
  EXPECT_EQ(a->PageTitle(), "受托调价单");
  EXPECT_EQ(a->Roles().warehouse, nullptr);
  EXPECT_EQ(a->Roles().department, nullptr);
  a->Roles().partner->SetRecord(QString::number(consignor), "", "发货单位");
  line(*a, 0, 4, 0);
  try {
    a->CheckBill(true);
    ADD_FAILURE() << "a price of 0 passed";
  } catch (const bills::CheckFailure& e) {
    EXPECT_EQ(e.message(), "第 1 行输入错误:单价不能等于零！");
  }
  a->Lines().SetCell("Price", 0, -2.5);
  a->CalcRow("price", 0);
  EXPECT_EQ(a->Lines().Number("Total", 0), -10);
  a->SaveBill(true);
  EXPECT_EQ(held(), std::make_pair(heldQty + 4, heldValue + 14));
  // read back, the bar shows what we owe the consignor: payable less receivable
  auto posted = open<TfrmBillSTTJD>(a->BillId, "201804");
  EXPECT_EQ(posted->StatusPanel(5)->text(),
            FloatToStr(RoundMoney(number(QString("SELECT yftotal - ystotal FROM baseWLDW WHERE id = %1").arg(consignor)))));

  auto b = open<TfrmBillSTTJD>(0, "201804");
  b->Roles().partner->SetRecord(QString::number(consignor), "", "发货单位");
  line(*b, 0, 1, 1, true);  // the second goods, not held
  ASSERT_EQ(number(QString("SELECT ifnull(sum(qty), 0) FROM baseOtherStock WHERE itype = '受托' AND wldw_id = %1 AND "
                            "goodsid = %2").arg(consignor).arg(goods2)),
            0);
  try {
    b->SaveBill(true);
    ADD_FAILURE() << "posted";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains("不能调价")) << e.message().toStdString();
  }
}

// A unit chosen on a return line: with the consignor chosen the price is
// the consignment cost of one base unit times the unit's rate; without a
// consignor the price read for the unit stays.
TEST_F(ConsignIn, AReturnLinePricesANewUnitAtTheConsignmentCost) {
  ScriptedDialogs dialogs;
  receive(10, 6);
  const double each = number(QString("SELECT dbo.fnGetCostTotalOther('受托', %1, %2, 1)").arg(goods).arg(consignor));
  ASSERT_GT(each, 0);
  auto t = open<TfrmBillSTTHD>(0, "201802");
  header(*t);
  line(*t, 0, 1, 3);
  t->Lines().SetCell("rate", 0, 12);
  const auto& chosen = t->Decl().lineSets[0].unitChosen;
  ASSERT_TRUE(chosen);
  chosen(*t, 0);
  EXPECT_NEAR(t->Lines().Number("Price", 0), RoundPrice(each * 12), 1e-9);
  t->Roles().partner->SetRecord("0", "", "");
  t->Lines().SetCell("Price", 0, 3);
  chosen(*t, 0);
  EXPECT_EQ(t->Lines().Number("Price", 0), 3);
}

// A draft whose expenses went to two accounts reads back with the expense
// pair closed on "多账户" like the payment pair, and saves again with both
// rows.
TEST_F(ConsignIn, ADraftWithExpensesOverTwoAccountsSavesAgain) {
  ScriptedDialogs dialogs;
  DataSet ds;
  // two expense accounts (the expense split lists those)
  dmMain().ExecQuery("SELECT id FROM baseKM WHERE sonnum = 0 AND kmtype = 3 ORDER BY id", ds);
  const qint64 fee1 = ds.fieldByName("id").asInteger();
  ds.next();
  const qint64 fee2 = ds.fieldByName("id").asInteger();
  ASSERT_GT(fee2, 0);
  auto s = settlement(receive(10, 6));
  s->Lines().SetCell("qty", 0, 4);
  s->CalcRow("qty", 0);
  s->Lines().SetCell("discount", 0, 0.9);
  s->CalcRow("discount", 0);
  s->Roles().freightAccount->SetRecord(QString::number(fee1), "", "费用");
  s->SaveBill(false);
  const qint64 draft = s->BillId;
  FixtureSql(QString("UPDATE djindex SET yfKm_id = 0 WHERE id = %1").arg(draft));
  FixtureSql(QString("DELETE FROM djKmDetail WHERE id = %1 AND type = 2").arg(draft));
  FixtureSql(QString("INSERT INTO djKmDetail(id, km_id, type, dbTotal, LendTotal, dj_state) VALUES(%1, %2, 2, 0, 1.4, 1), "
                     "(%1, %3, 2, 0, 1, 1)")
                 .arg(draft)
                 .arg(fee1)
                 .arg(fee2));
  auto d = open<TfrmBillSTJSD>(draft, "201803");
  EXPECT_EQ(d->PageMode(), 1);
  EXPECT_FALSE(d->Roles().freightAccount->isEnabled());
  EXPECT_FALSE(d->Roles().freightPayment->isEnabled());
  EXPECT_DOUBLE_EQ(d->Roles().freightPayment->Value(), 2.4);
  EXPECT_TRUE(d->BuildPrintSections().empty());  // the consignment-in settlement prints no account rows
  d->CheckBill(false);
  d->SaveBill(false);
  dmMain().ExecQuery(QString("SELECT km_id, LendTotal FROM djKmDetail WHERE id = %1 AND type = 2 ORDER BY LendTotal DESC")
                         .arg(d->BillId),
                     ds);
  QStringList rows;
  for (ds.first(); !ds.eof(); ds.next()) rows << QString("%1/%2").arg(ds.field(0).asInteger()).arg(ds.field(1).asFloat());
  EXPECT_EQ(rows, QStringList({QString("%1/1.4").arg(fee1), QString("%1/1").arg(fee2)}));
}

}  // namespace
