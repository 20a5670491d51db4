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
#include "common/DateUtil.h"
#include "common/Numbers.h"
#include "support/StandIn.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "client/bills/pickers/TfrmSelectGoodsFZXX.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridModel.h"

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
  std::pair<double, double> held(bool second = false) {
    DataSet ds;
    dmMain().ExecQuery(QString("SELECT ifnull(sum(qty), 0), ifnull(sum(total), 0) FROM baseOtherStock WHERE itype = '受托' "
                               "AND wldw_id = %1 AND goodsid = %2")
                           .arg(consignor)
                           .arg(second ? goods2 : goods),
                       ds);
    return {ds.field(0).asFloat(), ds.field(1).asFloat()};
  }
  qint64 receive(double qty, double price, bool second = false) {
    auto r = open<TfrmBillSTSHD>(0, "201801");
    header(*r);
    line(*r, 0, qty, price, second);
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
  // Two leaf accounts of a kind (kmtype 3: expenses), lowest ids first.
  std::pair<qint64, qint64> twoAccounts(const char* condition) {
    DataSet ds;
    dmMain().ExecQuery(QString("SELECT id FROM baseKM WHERE sonnum = 0 %1 ORDER BY id").arg(condition), ds);
    const qint64 a = ds.fieldByName("id").asInteger();
    ds.next();
    return {a, ds.fieldByName("id").asInteger()};
  }
  // Row `to` becomes a copy of row `from`.
  static void copyRow(TfrmBillAbstract& f, int from, int to) {
    for (const QString& field : f.Lines().FieldNames()) f.Lines().SetCell(field, to, f.Lines().Cell(field, from));
  }
  static void click(TfrmBillAbstract& f, const char* button) {
    QPushButton* b = f.findChild<QPushButton*>(button);
    ASSERT_NE(b, nullptr) << button;
    b->click();
  }
  qint64 lastSettlement() { return qint64(number("SELECT ifnull(max(id), 0) FROM djindex WHERE djType = 46")); }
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

// The post button refuses a settlement before anything is sent, with the
// message of the first failing check; a line's row number counts the empty
// rows above it and the focus goes to that row.
TEST_F(ConsignIn, ThePostButtonRefusesWithTheFirstFailingCheck) {
  const qint64 cash = twoAccounts("").first;
  const QString today = FormatDate(QDate::currentDate()), yesterday = FormatDate(QDate::currentDate().addDays(-1));
  struct Case {
    const char* name;
    std::function<void(ConsignIn&, TfrmBillSTJSD&)> fill;
    QString message;
    int row;  // the focused row afterwards (-1: not looked at)
  };
  const std::vector<Case> cases = {
      {"no consignor", [](ConsignIn& t, TfrmBillSTJSD& f) { t.line(f, 0, 1, 5); }, "[受托单位]不能为空，请重新输入", -1},
      {"quantity 0 on row 7",
       [](ConsignIn& t, TfrmBillSTJSD& f) {
         t.header(f);
         t.line(f, 6, 0, 5);
       },
       "第 7 行输入错误:数量必须大于零！", 6},
      {"negative quantity",
       [](ConsignIn& t, TfrmBillSTJSD& f) {
         t.header(f);
         t.line(f, 0, -1, 5);
       },
       "第 1 行输入错误:数量必须大于零！", 0},
      {"price 0",
       [](ConsignIn& t, TfrmBillSTJSD& f) {
         t.header(f);
         t.line(f, 0, 2, 5);
         t.line(f, 1, 2, 0);
       },
       "第 2 行输入错误:单价必须大于零！", 1},
      {"a quantity without goods",
       [](ConsignIn& t, TfrmBillSTJSD& f) {
         t.header(f);
         f.Lines().SetCell("qty", 0, 3);
       },
       "必须录入明细数据！", -1},
      {"negative payment",
       [](ConsignIn& t, TfrmBillSTJSD& f) {
         t.header(f);
         t.line(f, 0, 1, 5);
         f.Roles().payAmount->SetValue(-1);
       },
       "[付款金额]不能为负数，请重新输入", -1},
      {"payment without account",
       [](ConsignIn& t, TfrmBillSTJSD& f) {
         t.header(f);
         t.line(f, 0, 1, 5);
         f.Roles().payAmount->SetValue(5);
       },
       "请输入付款账户", -1},
      {"expired yesterday",
       [yesterday](ConsignIn& t, TfrmBillSTJSD& f) {
         t.header(f);
         t.line(f, 0, 1, 5);
         f.Lines().SetCell("costmode", 0, "1");
         f.Lines().SetCell("yxqdate", 0, yesterday);
       },
       "第 1 行商品[商品一] 已过保值期，不允许出入库", 0},
  };
  // the administrator holds right 6018, which lets expired batches pass
  const bool right6018 = Sys().RightFlags.value("6018");
  Sys().RightFlags["6018"] = false;
  const qint64 before = lastSettlement();
  for (const Case& c : cases) {
    ScriptedDialogs dialogs;
    auto f = open<TfrmBillSTJSD>(0, "201803");
    c.fill(*this, *f);
    f->Tool("btnBillSave")->trigger();
    ASSERT_FALSE(dialogs.asked().empty()) << c.name;
    EXPECT_EQ(dialogs.asked().back().kind, "info") << c.name;
    EXPECT_EQ(dialogs.asked().back().text, c.message) << c.name;
    if (c.row >= 0) EXPECT_EQ(f->GetFocusedRow(), c.row) << c.name;
    EXPECT_EQ(lastSettlement(), before) << c.name;
  }
  // expiring today passes, and the draft button saves: "保存成功！", then a new document
  ScriptedDialogs dialogs;
  auto f = open<TfrmBillSTJSD>(0, "201803");
  header(*f);
  line(*f, 0, 1, 5);
  f->Lines().SetCell("costmode", 0, "1");
  f->Lines().SetCell("yxqdate", 0, today);
  f->Roles().payAccount->SetRecord(QString::number(cash), "", "现金");
  f->Tool("btnBillSaveToDraft")->trigger();
  ASSERT_FALSE(dialogs.asked().empty());
  EXPECT_EQ(dialogs.asked().back().kind, "notice");
  EXPECT_EQ(dialogs.asked().back().text, "保存成功！");
  EXPECT_GT(lastSettlement(), before);
  EXPECT_EQ(f->BillId, 0);
  EXPECT_FALSE(f->Lines().HasGoods(0));
  // the account chosen with no amount went with the draft as a row of 0
  EXPECT_EQ(rows(QString("SELECT km_id, dbTotal, LendTotal FROM djKmDetail WHERE id = %1 AND type = 1").arg(lastSettlement())),
            QStringList({QString("%1/0/0").arg(cash)}));
  Sys().RightFlags["6018"] = right6018;
}

// Three lines of 1 at 10 pulled from a receiving of 10 at 6 (30); 10.00 of
// expenses spread by 自动分配 (3.33, 3.33, 3.34: discounted 6.67, 6.67,
// 6.66); 3 + 5 paid from two accounts. The draft shows the consignor's
// balance B as 上次应付 and B + 30 - 10 - 8 = B + 12 as 累计应付; posted, the
// payable rises by 12, the consignor holds 7 worth 42, the stock
// keeps its quantity and is worth 20 - 18 = 2 more (the goods are ours at
// what they were settled for), and the accounts hold 3 and 5 paid and 10
// of expenses.
TEST_F(ConsignIn, ASettlementWithExpensesAndASplitPaymentPostsItsFigures) {
  ScriptedDialogs dialogs;
  for (int id = 2050; id <= 2052; ++id) Sys().SysOptions[id] = true;
  const qint64 fee = twoAccounts("AND kmtype = 3").first;
  // the second goods, which the consignor holds from this receiving only
  ASSERT_EQ(held(true), std::make_pair(0.0, 0.0));
  const qint64 r = receive(10, 6, true);
  const auto [heldQty, heldValue] = held(true);
  ASSERT_EQ(heldValue, 60);
  const double payable = owed(), stockQty = stock(goods2);
  // the balance the bar reads: what we owe less what the consignor owes us
  const double balance = RoundMoney(number(QString("SELECT yftotal - ystotal FROM baseWLDW WHERE id = %1").arg(consignor)));
  auto stockValue = [&] {
    return number(QString("SELECT ifnull(sum(total), 0) FROM baseGoodsStock WHERE goodsid = %1").arg(goods2));
  };
  const double value = stockValue();

  auto s = settlement(r);
  s->Lines().SetCell("qty", 0, 1);
  s->Lines().SetCell("Price", 0, 10);
  s->CalcRow("price", 0);
  copyRow(*s, 0, 1);
  copyRow(*s, 0, 2);
  for (int row : {1, 2}) s->CalcRow("qty", row);
  EXPECT_EQ(s->Roles().freightPayment->Value(), 0);
  // typed expenses lower the amount due at once
  s->Roles().freightPayment->SetValue(10);
  EXPECT_EQ(s->Roles().remainingLabel->text(), "应付金额：20");
  click(*s, "btnzdfp");
  EXPECT_EQ(QStringList({s->Lines().Text("discounttotal", 0), s->Lines().Text("discounttotal", 1),
                         s->Lines().Text("discounttotal", 2)}),
            QStringList({"6.67", "6.67", "6.66"}));
  EXPECT_DOUBLE_EQ(s->Roles().freightPayment->Value(), 10);
  s->Roles().freightAccount->SetRecord(QString::number(fee), "", "费用");

  // the payment over the first two accounts of the cash and bank dialog
  BandedGrid* cashRows = s->AccountPanel(1)->gridAccounts();
  ASSERT_GE(cashRows->rowCount(), 2);
  const qint64 cash1 = cashRows->cellValue("id", 0).toInt(), cash2 = cashRows->cellValue("id", 1).toInt();
  dialogs.answerTexts({"3", "5"});
  click(*s, "btnfkje");
  EXPECT_FALSE(s->Roles().payAccount->isEnabled());
  EXPECT_EQ(s->Roles().payAccount->DisplayText(), "多账户");
  EXPECT_EQ(s->Roles().payAmount->Value(), 8);
  EXPECT_EQ(s->StatusPanel(3)->text(), "12");
  s->Tool("btnBillSaveToDraft")->trigger();
  const qint64 id = lastSettlement();
  // a new document after the save: the settlement block empty and open again
  EXPECT_EQ(s->BillId, 0);
  EXPECT_EQ(s->Roles().payAccount->KeyText(), "0");
  EXPECT_EQ(s->Roles().payAccount->DisplayText(), "");
  EXPECT_TRUE(s->Roles().payAccount->isEnabled());
  EXPECT_TRUE(s->Roles().payAmount->isEnabled());
  EXPECT_EQ(s->Roles().payAmount->Value(), 0);
  EXPECT_EQ(s->Roles().freightAccount->KeyText(), "0");
  EXPECT_EQ(s->Roles().freightPayment->Value(), 0);
  for (int panel : {1, 3, 5}) EXPECT_EQ(s->StatusPanel(panel)->text(), "") << panel;
  BandedGrid* fresh = s->AccountPanel(1)->gridAccounts();
  for (int r = 0; r < fresh->rowCount(); ++r) EXPECT_EQ(fresh->cellValue("total", r).toDouble(), 0) << r;

  auto d = open<TfrmBillSTJSD>(id, "201803");
  ASSERT_EQ(d->PageMode(), 1);
  EXPECT_FALSE(d->Roles().payAmount->isEnabled());
  EXPECT_EQ(d->StatusPanel(0)->text(), "上次应付");
  EXPECT_EQ(d->StatusPanel(1)->text(), FloatToStr(balance));
  EXPECT_EQ(d->StatusPanel(3)->text(), "12");
  EXPECT_EQ(d->StatusPanel(5)->text(), FloatToStr(balance + 12));
  EXPECT_EQ(d->Roles().remainingLabel->text(), "应付金额：20");
  d->Tool("btnBillSave")->trigger();
  EXPECT_EQ(dialogs.asked().back().text, "保存成功！");

  EXPECT_NEAR(owed(), payable + 12, 1e-9);
  EXPECT_EQ(held(true), std::make_pair(heldQty - 3, 42.0));
  EXPECT_EQ(stock(goods2), stockQty);
  EXPECT_NEAR(stockValue(), value + 2, 1e-9);
  EXPECT_EQ(rows(QString("SELECT type, km_id, dbTotal, LendTotal FROM djKmDetail WHERE id = %1 AND type IN (1, 2) "
                         "ORDER BY type, LendTotal").arg(id)),
            QStringList({QString("1/%1/0/3").arg(cash1), QString("1/%1/0/5").arg(cash2), QString("2/%1/0/10").arg(fee)}));

  auto p = open<TfrmBillSTJSD>(id, "201803");
  ASSERT_EQ(p->PageMode(), 2);
  EXPECT_EQ(p->StatusPanel(1)->text(), "");
  EXPECT_EQ(p->StatusPanel(3)->text(), "12");
  EXPECT_EQ(p->StatusPanel(5)->text(), FloatToStr(number(QString("SELECT yftotal - ystotal FROM baseWLDW WHERE id = %1").arg(consignor))));
  EXPECT_TRUE(p->findChild<QPushButton*>("btnzdfp")->isHidden());
  EXPECT_FALSE(p->Tool("btnjhdd")->isEnabled());
  // read-only: the split is shown, not taken over
  dialogs.answerTexts({"1"});
  click(*p, "btnfkje");
  EXPECT_EQ(p->Roles().payAmount->Value(), 8);
  EXPECT_FALSE(p->Roles().payAmount->isEnabled());
  // the three pairs shown are the print variables
  QStringList vars;
  p->AddPrintVariables(vars);
  EXPECT_TRUE(vars.contains("本次应付=12")) << vars.join("|").toStdString();
  EXPECT_TRUE(vars.contains("上次应付=")) << vars.join("|").toStdString();
  EXPECT_FALSE(vars.join("|").contains("预付")) << vars.join("|").toStdString();
  EXPECT_FALSE(vars.join("|").contains("优惠后金额")) << vars.join("|").toStdString();
  for (int id = 2050; id <= 2052; ++id) Sys().SysOptions.remove(id);
}

// The expense split: refused while the expense total is negative; over two
// accounts it closes the expense editors on "多账户"; recomputing a line
// gives the split up, opens the editors again and takes the line
// differences as the expense total.
TEST_F(ConsignIn, RecomputingALineGivesTheExpenseSplitUp) {
  ScriptedDialogs dialogs;
  auto s = open<TfrmBillSTJSD>(0, "201803");
  header(*s);
  line(*s, 0, 2, 10);
  s->Roles().freightPayment->SetValue(-1);
  click(*s, "btnyffkje");
  ASSERT_FALSE(dialogs.asked().empty());
  EXPECT_EQ(dialogs.asked().back().text, "费用合计为负时,不能使用多账户");
  s->Roles().freightPayment->SetValue(0);
  dialogs.answerTexts({"1.5", "2"});
  click(*s, "btnyffkje");
  EXPECT_FALSE(s->Roles().freightAccount->isEnabled());
  EXPECT_FALSE(s->Roles().freightPayment->isEnabled());
  EXPECT_EQ(s->Roles().freightAccount->DisplayText(), "多账户");
  EXPECT_EQ(s->Roles().freightPayment->Value(), 3.5);
  EXPECT_EQ(s->Roles().remainingLabel->text(), "应付金额：16.5");

  s->Lines().SetCell("discount", 0, 0.95);
  s->CalcRow("discount", 0);
  EXPECT_TRUE(s->Roles().freightAccount->isEnabled());
  EXPECT_TRUE(s->Roles().freightPayment->isEnabled());
  EXPECT_EQ(s->Roles().freightAccount->DisplayText(), "");
  EXPECT_EQ(s->Roles().freightPayment->Value(), 1);
  EXPECT_EQ(s->Roles().remainingLabel->text(), "应付金额：19");
  BandedGrid* g = s->AccountPanel(2)->gridAccounts();
  for (int r = 0; r < g->rowCount(); ++r) EXPECT_EQ(g->cellValue("total", r).toDouble(), 0) << r;
  // and the saved draft carries the one expense row of the chosen account only
  const qint64 fee = twoAccounts("AND kmtype = 3").first;
  s->Roles().freightAccount->SetRecord(QString::number(fee), "", "费用");
  s->SaveBill(false);
  EXPECT_EQ(rows(QString("SELECT km_id, LendTotal FROM djKmDetail WHERE id = %1 AND type = 2").arg(s->BillId)),
            QStringList({QString("%1/1").arg(fee)}));
}

// The settlement's lines: caption with its tags, field, band, width and
// editability of every column in order (the goods' secondary columns left
// out); no warehouse, no second unit and no gift columns.
TEST_F(ConsignIn, TheSettlementsColumns) {
  ScriptedDialogs dialogs;
  auto s = open<TfrmBillSTJSD>(0, "201803");
  // as declared (the grid widens a column to its caption)
  QStringList got;
  for (const LineColumnDecl& c : s->LineColumns()) {
    if (c.kind == LineColumnDecl::Kind::GoodsExtras) {
      EXPECT_EQ(c.band, 1);
      continue;
    }
    got << QString("%1|%2|%3|%4%5").arg(c.caption, c.field).arg(c.band).arg(c.width).arg(c.editable ? "e" : "");
  }
  // in the grid in this order, the secondary goods columns after goodsname
  QStringList fields = s->FieldList();
  fields.erase(std::remove_if(fields.begin(), fields.end(),
                              [](const QString& f) { return f.startsWith("sp_") || f == "zhongliang"; }),
               fields.end());
  QStringList declared;
  for (const QString& line : got) declared << line.section('|', 1, 1);
  EXPECT_EQ(fields.join(",").toStdString(), declared.join(",").toStdString());
  const QStringList want = {
      "[%NUM%Q%]商品ID|goodsid|0|0", "[%NUM%Q%]orderid|orderid|0|0", "商品编号|code|0|0", "商品全名|fullname|0|0",
      "[%SET%CNT%F%]商品编号|goodsCode|0|90e", "[%SET%]商品全名|goodsname|0|200e", "成本算法|costmode|1|0",
      "[%F%]批号|ph|1|60", "[%DATA%F%]生产日期|outdate|1|80", "[%DATA%F%]有效期至|yxqdate|1|80",
      "[%NUM%Q%]批次|goodspc|1|0", "[%NUM%Q%]单位id|unitid|1|0", "[%SEL%]单位|unitName|1|60",
      "[%NUM%T%F%]单位关系|rate|1|10", "[%F%]辅助数量|fzqty|1|100", "[%F%]辅助数量1|fzqty1|1|60",
      "[%F%]辅助数量2|fzqty2|1|60", "[%F%]基本数量|jbdwqty|1|100", "[%NUM%SUM%Q%]数量|qty|1|120e",
      "[%NUM%P%Cost%]结算单价|Price|1|100e", "[%NUM%SUM%M%Cost%]结算金额|Total|1|100e", "[%D%]折扣|discount|1|60e",
      "[%NUM%P%F%]折后单价|discountprice|1|60e", "[%NUM%SUM%M%F%]折后金额|discounttotal|1|60e",
      "[%NUM%P%F%]零售价|lsPrice|1|100", "[%NUM%SUM%M%F%]零售金额|lsTotal|1|100", "[]行摘要|comment|1|150e",
      "[%F%]附加信息一|rowbeizhu1|1|100e", "[%F%]附加信息二|rowbeizhu2|1|100e", "[%F%]附加信息三|rowbeizhu3|1|100e",
      "[%F%]附加信息四|rowbeizhu4|1|100e", "[%F%]附加信息五|rowbeizhu5|1|100e", "[%F%]条码|barcode|1|150",
      "[%F%]辅助单位|UnitRate|1|100", "[%NUM%M%]s_id|s_id|1|0", "[%NUM%M%]s_orderid|s_orderid|1|0",
      "[]对方商品编号|duifangbianhao|1|0"};
  EXPECT_EQ(got.join("\n").toStdString(), want.join("\n").toStdString());
}

// Printing while only posted documents print: 否 prints and saves
// nothing; 是 posts the settlement first; when the print then fails the
// settlement stays posted and the form keeps it (no new document).
TEST_F(ConsignIn, PrintingAnUnpostedSettlementPostsItFirst) {
  struct Printing : TfrmBillSTJSD {
    qint64 idWhenPrinted = -1;
    void BuildPrintDetail(DataSet&) override {
      idWhenPrinted = BillId;
      throw Error(QStringLiteral("打印明细"));
    }
  };
  Sys().SysOptions[2010] = true;
  ScriptedDialogs dialogs;
  const qint64 r = receive(10, 6);
  Printing f;
  f.SetModuleCode("201803");
  f.resize(1280, 760);
  f.show();
  f.Roles().partner->SetRecord(QString::number(consignor), "", "受托单位");
  f.SourceOrderId = r;
  ASSERT_TRUE(f.RunPull(bills::tool::Pull));
  const qint64 before = lastSettlement();
  dialogs.answer(2);  // 否
  f.Tool("btnPrint")->trigger();
  ASSERT_NE(dialogs.last("choice"), nullptr);
  EXPECT_EQ(dialogs.last("choice")->text, "只有保存过账后才能打印，是否立即保存过账并打印单据？");
  EXPECT_EQ(dialogs.last("choice")->buttons, QStringList({"是(&O)", "否(&C)"}));
  EXPECT_EQ(dialogs.last("choice")->defaultButton, 1);
  EXPECT_EQ(f.idWhenPrinted, -1);
  EXPECT_EQ(lastSettlement(), before);
  dialogs.answer(1);  // 是
  f.Tool("btnPrint")->trigger();
  EXPECT_GT(lastSettlement(), before);
  EXPECT_EQ(f.idWhenPrinted, lastSettlement());
  EXPECT_EQ(dialogs.last("info")->text, "打印明细");
  EXPECT_EQ(f.BillId, lastSettlement());
  EXPECT_TRUE(f.Lines().HasGoods(0));
  EXPECT_EQ(number(QString("SELECT dj_state FROM djindex WHERE id = %1").arg(f.BillId)), 2);
  Sys().SysOptions.remove(2010);
  // 过账打印 on a new settlement: checked, posted, then printed
  f.NewBill();
  f.Tool("btnSavePrint")->trigger();
  EXPECT_EQ(dialogs.last("info")->text, "[受托单位]不能为空，请重新输入");
  f.Roles().partner->SetRecord(QString::number(consignor), "", "受托单位");
  f.SourceOrderId = receive(2, 6);  // the first receiving is settled in full
  ASSERT_TRUE(f.RunPull(bills::tool::Pull));
  f.Lines().SetCell("qty", 0, 1);
  f.CalcRow("qty", 0);
  const qint64 first = f.BillId;
  f.Tool("btnSavePrint")->trigger();
  EXPECT_GT(lastSettlement(), first);
  EXPECT_EQ(f.idWhenPrinted, lastSettlement());
}

// A line whose goods name is blanked goes when the focus leaves it, and
// the amount due and 本次应付 fall at once (30 - 10 = 20 of 20 + 10).
TEST_F(ConsignIn, ALineLeftWithoutItsGoodsNameGoesAndTheAmountDueFalls) {
  ScriptedDialogs dialogs;
  Sys().SysOptions[2051] = true;
  auto s = open<TfrmBillSTJSD>(0, "201803");
  header(*s);
  line(*s, 0, 2, 10);
  line(*s, 1, 1, 10);
  EXPECT_EQ(s->Roles().remainingLabel->text(), "应付金额：30");
  s->SetFocusedRow(1);
  s->Lines().SetCell("goodsname", 1, "");
  s->SetFocusedRow(0);
  EXPECT_EQ(s->Lines().GoodsRows().size(), 1u);
  EXPECT_EQ(s->Roles().remainingLabel->text(), "应付金额：20");
  EXPECT_EQ(s->StatusPanel(3)->text(), "20");
  Sys().SysOptions.remove(2051);
}

// The pull wants the consignor first; the pulled lines are recomputed, so
// an expense total typed before the pull gives way to what their discounts
// take off (none).
TEST_F(ConsignIn, ThePullNeedsTheConsignorAndReplacesTypedExpenses) {
  ScriptedDialogs dialogs;
  const qint64 r = receive(2, 6);
  auto s = open<TfrmBillSTJSD>(0, "201803");
  s->Tool("btnjhdd")->trigger();
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "请先选择受托单位");
  EXPECT_FALSE(s->Lines().HasGoods(0));
  s->Roles().partner->SetRecord(QString::number(consignor), "", "受托单位");
  s->Roles().freightPayment->SetValue(5);
  s->SourceOrderId = r;
  ASSERT_TRUE(s->RunPull(bills::tool::Pull));
  EXPECT_EQ(s->Lines().Number("qty", 0), 2);
  EXPECT_EQ(s->Lines().Id("s_id", 0), r);
  EXPECT_EQ(s->Roles().freightPayment->Value(), 0);
  EXPECT_EQ(s->Roles().remainingLabel->text(), "应付金额：12");
  // the goods picker lists what the consignor holds on consignment with us
  EXPECT_EQ(s->PickerPlace().warehouse, bills::kConsignedIn);
  EXPECT_EQ(s->PickerPlace().partner, consignor);
  // no gift lines here: F4 changes nothing
  s->SetFocusedRow(0);
  QTest::keyClick(s.get(), Qt::Key_F4);
  EXPECT_EQ(s->Lines().Number("Price", 0), 6);
  EXPECT_FALSE(s->HasColumn("RowTypeName"));
  // the accounts of a document not saved yet
  s->Tool("btnkmxq")->trigger();
  EXPECT_EQ(dialogs.last("info")->text, "只有保存后才能查看科目详情！");
}

// Another unit chosen on a line takes the server's price of that unit for
// the consignor and the bill date, and the amount follows; the line menu
// offers 商品信息(&J) on a line with goods only.
TEST_F(ConsignIn, AUnitChosenTakesItsPriceAndTheLineMenuOffersTheGoods) {
  ScriptedDialogs dialogs;
  DataSet u;
  dmMain().ExecQuery("SELECT goodsid, id, unit FROM baseGoodsUnit WHERE goodsid IN (SELECT goodsid FROM baseGoodsUnit GROUP BY "
                     "goodsid HAVING count(*) > 1) ORDER BY goodsid, rate, id",
                     u);
  ASSERT_GE(u.recordCount(), 2);
  const qint64 g = u.fieldByName("goodsid").asInteger(), base = u.fieldByName("id").asInteger();
  u.next();
  const qint64 other = u.fieldByName("id").asInteger();
  const QString otherName = u.fieldByName("unit").asString();
  auto s = open<TfrmBillSTJSD>(0, "201803");
  header(*s);
  line(*s, 0, 3, 1);
  s->Lines().SetCell("goodsid", 0, g);
  s->Lines().SetCell("unitid", 0, base);
  s->SetFocusedRow(0);
  dialogs.answer(2);  // the second unit of the list
  s->CellButtonClick(0, "unitName");
  ASSERT_EQ(s->Lines().Id("unitid", 0), other);
  EXPECT_EQ(s->Lines().Text("unitName", 0), otherName);
  const double price = number(QString("SELECT dbo.fnGetGoodsPrice(0, 46, %1, %2, %3, '%4')")
                                  .arg(g)
                                  .arg(consignor)
                                  .arg(other)
                                  .arg(s->edBillDate()->DateText()));
  EXPECT_EQ(s->Lines().Number("Price", 0), RoundPrice(price));
  EXPECT_EQ(s->Lines().Number("Total", 0), RoundMoney(3 * RoundPrice(price)));

  auto items = [&] {
    s->pmBillPopup();
    QStringList out;
    for (QAction* a : s->pmBill()->actions()) out << a->text();
    return out;
  };
  EXPECT_TRUE(items().contains("商品信息(&J)"));
  s->SetFocusedRow(1);
  EXPECT_FALSE(items().contains("商品信息(&J)"));
}

// The header of the save request: every editor under its field names (the
// settlement block's among them; a name=value list keeps no empty value),
// then 标题, type, the document's id, the money-rounded total of 结算金额
// and the trimmed note, in this order.
TEST_F(ConsignIn, TheSaveRequestsHeader) {
  ScriptedDialogs dialogs;
  const qint64 cash = twoAccounts("").first, fee = twoAccounts("AND kmtype = 3").first;
  auto s = open<TfrmBillSTJSD>(0, "201803");
  header(*s);
  line(*s, 0, 1, 2.5);
  line(*s, 1, 1, 1.25);
  s->Lines().SetCell("discount", 1, 0.8);
  s->CalcRow("discount", 1);
  s->Roles().payAccount->SetRecord(QString::number(cash), "", "现金");
  s->Roles().payAmount->SetValue(2);
  s->Roles().freightAccount->SetRecord(QString::number(fee), "", "费用");
  s->Roles().summary->SetText("月结");
  s->Roles().note->SetRecord("0", "", "  付清 ");
  const ParamList p = s->SaveHeader();
  QStringList names;
  for (const QString& line : p.lines()) names << line.section('=', 0, 0);
  for (const char* key : {"date", "code", "wldw_id", "wldw_Name", "jsr_id", "dep_id", "summery", "sfkKm_id", "sfkKm_Name",
                          "sfkTotal", "yfKm_id", "yfKm_Name", "yfTotal"})
    EXPECT_TRUE(names.contains(key)) << key;
  EXPECT_FALSE(names.contains("IntoStock_id"));
  EXPECT_EQ(p.value("wldw_id"), QString::number(supplier));
  EXPECT_EQ(p.value("sfkKm_id"), QString::number(cash));
  EXPECT_EQ(StrToFloatDef(p.value("sfkTotal"), -1), 2);
  EXPECT_EQ(p.value("yfKm_id"), QString::number(fee));
  EXPECT_EQ(StrToFloatDef(p.value("yfTotal"), -1), 0.25);
  EXPECT_EQ(p.value("summery"), "月结");
  EXPECT_EQ(p.value("dj_Caption"), "受托结算单");
  EXPECT_EQ(p.value("djType"), "46");
  EXPECT_EQ(p.value("OldBillid"), "0");
  EXPECT_EQ(p.value("total"), "3.75");
  EXPECT_EQ(p.value("comment"), "付清");
  const qsizetype at = names.indexOf("dj_Caption");
  EXPECT_EQ(names.mid(at, 4), QStringList({"dj_Caption", "djType", "OldBillid", "total"}));
  EXPECT_LT(names.indexOf("comment"), at);  // the note editor's own line, replaced in place
}

// Three approval levels: a new settlement cannot be posted, its draft can;
// level 3 may be approved before level 2; with both the draft posts; the
// approval buttons do nothing on a new or a posted document.
TEST_F(ConsignIn, ASettlementWithApprovalLevelsPostsOnceApproved) {
  ScriptedDialogs dialogs;
  FixtureSql("UPDATE sysdjb SET inputnum = 3, InputID2 = ',1,', InputID3 = ',1,' WHERE id = 46");
  TBillTypeInfo* t = BillTypes().find(46);
  const TBillTypeInfo saved = *t;
  t->AuditLevels = 3;
  t->AuditorIds = {",1,", ",1,", "", ""};
  const QString refused = "这张单据采用分级审核，现在还没有审核完，不能过账！";
  auto s = settlement(receive(3, 6));
  const qint64 before = lastSettlement();
  s->Tool("btnBillSave")->trigger();
  EXPECT_EQ(dialogs.last("info")->text, refused);
  EXPECT_EQ(lastSettlement(), before);
  s->edInput(2)->button()->click();  // not saved yet: nothing
  EXPECT_EQ(s->edInput(2)->KeyText(), "0");
  s->Tool("btnBillSaveToDraft")->trigger();
  const qint64 id = lastSettlement();
  ASSERT_GT(id, before);

  auto d = open<TfrmBillSTJSD>(id, "201803");
  ASSERT_EQ(d->PageMode(), 1);
  d->edInput(3)->button()->click();
  EXPECT_EQ(d->edInput(3)->KeyText(), "1");
  d->Tool("btnBillSave")->trigger();
  EXPECT_EQ(dialogs.last("info")->text, refused);
  EXPECT_EQ(number(QString("SELECT dj_state FROM djindex WHERE id = %1").arg(id)), 1);
  d->edInput(2)->button()->click();
  EXPECT_EQ(d->edInput(2)->KeyText(), "1");
  d->Tool("btnBillSave")->trigger();
  EXPECT_EQ(dialogs.last("notice")->text, "保存成功！");
  EXPECT_EQ(number(QString("SELECT dj_state FROM djindex WHERE id = %1").arg(id)), 2);

  auto p = open<TfrmBillSTJSD>(id, "201803");
  ASSERT_EQ(p->PageMode(), 2);
  const size_t asked = dialogs.asked().size();
  p->edInput(2)->button()->click();
  EXPECT_EQ(p->edInput(2)->KeyText(), "1");
  EXPECT_EQ(dialogs.asked().size(), asked);
  EXPECT_EQ(number(QString("SELECT inputid2 FROM djindex WHERE id = %1").arg(id)), 1);
  *t = saved;
  FixtureSql("UPDATE sysdjb SET inputnum = 1, InputID2 = '', InputID3 = '' WHERE id = 46");
}

// 自动分配 shares the expenses in money whatever the tax decimals: 10.00
// over three lines of 1 at 10 are 3.33, 3.33 and 3.34 also with four tax
// decimals; with no quantity nothing changes.
TEST_F(ConsignIn, ExpenseSharesAreMoney) {
  ScriptedDialogs dialogs;
  const int taxDot = Decimals().TaxDot;
  Decimals().TaxDot = 4;
  auto s = open<TfrmBillSTJSD>(0, "201803");
  header(*s);
  for (int row : {0, 1, 2}) line(*s, row, 1, 10);
  s->Roles().freightPayment->SetValue(10);
  click(*s, "btnzdfp");
  EXPECT_EQ(QStringList({s->Lines().Text("discounttotal", 0), s->Lines().Text("discounttotal", 1),
                         s->Lines().Text("discounttotal", 2)}),
            QStringList({"6.67", "6.67", "6.66"}));
  EXPECT_DOUBLE_EQ(bills::ExpenseTotal(s->Lines()), 10);
  Decimals().TaxDot = taxDot;

  auto z = open<TfrmBillSTJSD>(0, "201803");
  header(*z);
  line(*z, 0, 0, 10);
  z->Lines().SetCell("discounttotal", 0, 4);
  z->Roles().freightPayment->SetValue(3);
  click(*z, "btnzdfp");
  EXPECT_EQ(z->Lines().Number("discounttotal", 0), 4);
  EXPECT_EQ(z->Roles().freightPayment->Value(), 3);
}

}  // namespace
