// Borrowing, lending and outside processing against the stand-in: every
// form from its menu entry through draft, posting and reload; what a
// partner holds of each custody kind, the stock and the balances after
// borrowing in, giving back in part and buying the rest, after lending out
// and selling, after issuing materials and taking some back; the refusals
// of giving back more than is outstanding.
#include <QTest>

#include "client/common/controls/NumberEdit.h"

#include "../FormOfModule.h"
#include "../purchase/PurchaseFixture.h"
#include "client/bills/loans/LoanFamily.h"
#include "client/bills/loans/fuBillJCD.h"
#include "client/bills/loans/fuBillJCHHD.h"
#include "client/bills/loans/fuBillJJD.h"
#include "client/bills/loans/fuBillJJHCD.h"
#include "client/bills/loans/fuBillJZJHD.h"
#include "client/bills/loans/fuBillJZXSD.h"
#include "client/bills/loans/fuBillWWJGLLD.h"
#include "client/bills/loans/fuBillWWJGTLD.h"
#include "client/common/shell/IBillForm.h"
#include "client/common/core/CoreHelpers.h"
#include "common/Numbers.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridModel.h"
#include "support/StandIn.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

struct Loans : PurchaseFixture {
  // goods kept without batches: a stock line leaves at the warehouse's average
  void SetUp() override {
    PurchaseFixture::SetUp();
    takeGoods("AND g.isPici = 0");
  }
  // What the partner holds of a custody kind of the goods: quantity and value.
  std::pair<double, double> held(const char* kind, qint64 g) {
    DataSet ds;
    dmMain().ExecQuery(QString("SELECT ifnull(sum(qty), 0), ifnull(sum(total), 0) FROM baseOtherStock WHERE itype = '%1' "
                               "AND wldw_id = %2 AND goodsid = %3")
                           .arg(QString::fromUtf8(kind))
                           .arg(supplier)
                           .arg(g),
                       ds);
    return {ds.field(0).asFloat(), ds.field(1).asFloat()};
  }
  double payable() { return number(QString("SELECT yftotal FROM baseWLDW WHERE id = %1").arg(supplier)); }
  double receivable() { return number(QString("SELECT ystotal FROM baseWLDW WHERE id = %1").arg(supplier)); }
  // The stock cost of one unit of the goods in the warehouse, from its stock
  // value and quantity, and of `qty` units.
  double unitCost(qint64 g) {
    const double v = number(QString("SELECT ifnull(sum(total), 0) FROM baseGoodsStock WHERE goodsid = %1 AND stockid = %2")
                                .arg(g)
                                .arg(warehouse));
    return v / stock(g);
  }
  double stockCost(qint64 g, double qty) { return RoundMoney(unitCost(g) * qty); }
  template <class F>
  std::unique_ptr<F> pulled(qint64 source, const char* module) {
    auto f = open<F>(0, module);
    header(*f);
    f->SourceOrderId = source;
    EXPECT_TRUE(f->RunPull(bills::tool::Pull));
    EXPECT_EQ(f->Lines().GoodsRows().size(), 1u);
    return f;
  }
  template <class F>
  qint64 post(double qty, double price, const char* module, bool second = false) {
    auto f = open<F>(0, module);
    header(*f);
    line(*f, 0, qty, price, second);
    f->CheckBill(true);
    f->SaveBill(true);
    return f->BillId;
  }
  void refused(TfrmBillAbstract& f, const char* part) {
    try {
      f.SaveBill(true);
      ADD_FAILURE() << "posted";
    } catch (const Error& e) {
      EXPECT_TRUE(e.message().contains(QString::fromUtf8(part))) << e.message().toStdString();
    }
  }
};

// Each form from its menu entry: a draft of one line of the second goods,
// loaded again, posted, loaded read-only with its line. The forms that take
// goods back come after those that hand them over, so the partner holds
// what they take.
TEST_F(Loans, EachFormFromItsMenuThroughDraftAndPosting) {
  ScriptedDialogs dialogs;
  struct Case {
    int module, type;
    const char* title;
    double qty, price;
  };
  const Case cases[] = {{202001, 35, "借进单", 5, 4},       {202002, 36, "借进还出单", 1, 0},
                        {202003, 37, "借转进货单", 1, 5},   {202004, 38, "借出单", 2, 0},
                        {202005, 39, "借出还回单", 1, 0},   {202006, 40, "借转销售单", 1, 9},
                        {202101, 53, "委外加工领料单", 2, 0}, {202102, 54, "委外加工退料单", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    auto reopen = [&](qint64 id) {
      std::unique_ptr<QWidget> owner(FindBillForm(c.type)()->widget());
      auto* f = qobject_cast<TfrmBillAbstract*>(owner.get());
      f->BillId = id;
      f->SetModuleCode(QString::number(c.module));
      f->show();
      return owner;
    };
    std::unique_ptr<QWidget> owner = FormOfModule(c.module, c.type, c.title);
    ASSERT_TRUE(owner);
    auto* f = qobject_cast<TfrmBillAbstract*>(owner.get());
    ASSERT_TRUE(f);
    f->SetModuleCode(QString::number(c.module));
    f->show();
    header(*f);
    line(*f, 0, c.qty, c.price, true);
    const double total = f->Lines().Number("Total", 0);
    if (c.price == 0) EXPECT_GT(total, 0);  // valued by the server's cost
    f->CheckBill(false);
    f->SaveBill(false);
    const qint64 id = f->BillId;
    ASSERT_GT(id, 0);

    std::unique_ptr<QWidget> d = reopen(id);
    auto* draft = qobject_cast<TfrmBillAbstract*>(d.get());
    EXPECT_EQ(draft->PageMode(), 1);
    EXPECT_EQ(draft->Lines().Id("goodsid", 0), goods2);
    draft->CheckBill(true);
    draft->SaveBill(true);
    EXPECT_EQ(draft->BillId, id);

    std::unique_ptr<QWidget> p = reopen(id);
    auto* posted = qobject_cast<TfrmBillAbstract*>(p.get());
    EXPECT_EQ(posted->PageMode(), 2);
    EXPECT_TRUE(posted->IsReadOnly());
    EXPECT_EQ(posted->Lines().Number("qty", 0), c.qty);
    EXPECT_EQ(posted->Lines().Number("Total", 0), total);
  }
}

// 10 borrowed in at 6: the stock +10, the supplier's goods held 10 worth
// 60, nothing owed. 4 given back from the borrow-in at their borrowed cost
// 24 (price 6); 7 more is beyond the 6 outstanding. The 6 left bought at 7
// with tax 13 %: 42 + 5.46 = 47.46, 10 paid at once, 37.46 owed; nothing
// held any more and the borrow-in is complete.
TEST_F(Loans, BorrowedInGivenBackInPartTheRestBought) {
  ScriptedDialogs dialogs;
  const double start = stock(goods), owed = payable();
  const auto [heldQty, heldValue] = held("借进", goods);
  const qint64 in = post<TfrmBillJJD>(10, 6, "202001");
  ASSERT_GT(in, 0);
  EXPECT_EQ(stock(goods), start + 10);
  EXPECT_EQ(held("借进", goods), std::make_pair(heldQty + 10, heldValue + 60));
  EXPECT_EQ(payable(), owed);

  auto back = pulled<TfrmBillJJHCD>(in, "202002");
  back->Lines().SetCell("qty", 0, 4);
  back->CalcRow("qty", 0);
  EXPECT_EQ(back->Lines().Number("Total", 0), 24);
  EXPECT_EQ(back->Lines().Number("Price", 0), 6);
  back->SaveBill(true);
  EXPECT_EQ(stock(goods), start + 6);
  EXPECT_EQ(held("借进", goods), std::make_pair(heldQty + 6, heldValue + 36));

  auto over = pulled<TfrmBillJJHCD>(in, "202002");
  over->Lines().SetCell("qty", 0, 7);
  over->CalcRow("qty", 0);
  refused(*over, "未完成 6");
  EXPECT_EQ(held("借进", goods), std::make_pair(heldQty + 6, heldValue + 36));

  // a line imported without a price is proposed the borrowed cost of one unit
  auto typed = open<TfrmBillJZJHD>(0, "202003");
  header(*typed);
  line(*typed, 0, 2, 0);
  typed->GridEditValueChanged(0, QString());
  EXPECT_EQ(typed->Lines().Number("Price", 0), 6);
  EXPECT_EQ(typed->Lines().Number("taxTotalSum", 0), 12);

  auto buy = pulled<TfrmBillJZJHD>(in, "202003");
  EXPECT_EQ(buy->Lines().Number("qty", 0), 6);
  EXPECT_EQ(buy->Roles().payAccount->Caption(), "付款账户");
  buy->Lines().SetCell("Price", 0, 7);
  buy->Lines().SetCell("tax", 0, 13);
  buy->CalcRow("price", 0);
  EXPECT_EQ(buy->Lines().Number("taxTotalSum", 0), 47.46);
  EXPECT_EQ(buy->Lines().Number("Taxtotal", 0), 5.46);
  buy->Roles().payAccount->SetRecord(QString::number(qint64(number("SELECT min(id) FROM baseKM WHERE sonnum = 0"))), "",
                                     "现金");
  buy->Roles().payAmount->SetValue(10);
  buy->CheckBill(true);
  buy->SaveBill(true);
  EXPECT_NEAR(payable(), owed + 37.46, 1e-9);
  EXPECT_EQ(stock(goods), start + 6);  // bought where it already is
  EXPECT_EQ(held("借进", goods), std::make_pair(heldQty, heldValue));
  EXPECT_EQ(number(QString("SELECT isOver FROM djindex WHERE id = %1").arg(in)), 1);
}

// 5 lent out at their stock cost C: the stock -5, the customer holds 5
// worth C. 1 comes back at C / 5 (the pulled price gives way to it); 4
// sold at 10 without tax raise the receivable by 40 and leave nothing held;
// selling one more is beyond what is outstanding.
TEST_F(Loans, LentOutOneBackTheRestSold) {
  ScriptedDialogs dialogs;
  const double start = stock(goods), ys = receivable();
  const auto [heldQty, heldValue] = held("借出", goods);
  const double cost = stockCost(goods, 5);
  auto lend = open<TfrmBillJCD>(0, "202004");
  header(*lend);
  line(*lend, 0, 5, 0);
  EXPECT_EQ(lend->Lines().Number("Total", 0), cost);
  lend->SaveBill(true);
  const qint64 out = lend->BillId;
  EXPECT_EQ(stock(goods), start - 5);
  // held at the cost the stock gave (four decimals)
  const double lent = held("借出", goods).second - heldValue;
  EXPECT_EQ(held("借出", goods).first, heldQty + 5);
  EXPECT_NEAR(lent, cost, 0.005);
  EXPECT_EQ(receivable(), ys);

  auto back = pulled<TfrmBillJCHHD>(out, "202005");
  back->Lines().SetCell("qty", 0, 1);
  back->CalcRow("qty", 0);
  const double one = RoundMoney(lent / 5);
  EXPECT_EQ(back->Lines().Number("Total", 0), one);
  EXPECT_EQ(back->Lines().Number("Price", 0), RoundPrice(one));
  back->SaveBill(true);
  EXPECT_EQ(stock(goods), start - 4);
  EXPECT_NEAR(held("借出", goods).second, heldValue + lent - lent / 5, 1e-4);

  auto sale = pulled<TfrmBillJZXSD>(out, "202006");
  EXPECT_EQ(sale->Lines().Number("qty", 0), 4);
  EXPECT_EQ(sale->Roles().payAccount->Caption(), "收款账户");
  sale->Lines().SetCell("Price", 0, 10);
  sale->CalcRow("price", 0);
  EXPECT_EQ(sale->Lines().Number("taxTotalSum", 0), 40);
  sale->SaveBill(true);
  EXPECT_NEAR(receivable(), ys + 40, 1e-9);
  EXPECT_EQ(stock(goods), start - 4);
  EXPECT_EQ(held("借出", goods).first, heldQty);
  EXPECT_NEAR(held("借出", goods).second, heldValue, 1e-9);

  auto more = open<TfrmBillJZXSD>(0, "202006");
  header(*more);
  line(*more, 0, 1, 10);
  refused(*more, "借出数量不足");
}

// 4 issued to the processor at their stock cost C, 1 taken back at C / 4:
// the processor holds 3 worth C - C / 4; taking back 4 more is beyond the 3
// outstanding of the issue.
TEST_F(Loans, MaterialIssuedOneTakenBack) {
  ScriptedDialogs dialogs;
  const double start = stock(goods);
  const auto [heldQty, heldValue] = held("委外", goods);
  const double cost = stockCost(goods, 4);
  const qint64 issue = post<TfrmBillWWJGLLD>(4, 0, "202101");
  EXPECT_EQ(stock(goods), start - 4);
  const double issued = held("委外", goods).second - heldValue;
  EXPECT_EQ(held("委外", goods).first, heldQty + 4);
  EXPECT_NEAR(issued, cost, 0.005);

  auto back = pulled<TfrmBillWWJGTLD>(issue, "202102");
  back->Lines().SetCell("qty", 0, 1);
  back->CalcRow("qty", 0);
  const double one = RoundMoney(issued / 4);
  EXPECT_EQ(back->Lines().Number("Total", 0), one);
  EXPECT_EQ(back->Lines().Number("Price", 0), RoundPrice(one));
  back->SaveBill(true);
  EXPECT_EQ(stock(goods), start - 3);
  EXPECT_EQ(held("委外", goods).first, heldQty + 3);
  EXPECT_NEAR(held("委外", goods).second, heldValue + issued - issued / 4, 1e-4);

  auto over = pulled<TfrmBillWWJGTLD>(issue, "202102");
  over->Lines().SetCell("qty", 0, 4);
  over->CalcRow("qty", 0);
  refused(*over, "未完成 3");
}

// Lines typed before the warehouse is chosen carry no cost; choosing the
// warehouse values them, so none is saved at 0 by oversight.
TEST_F(Loans, ChoosingTheWarehouseValuesTheLinesTypedBefore) {
  ScriptedDialogs dialogs;
  auto lend = open<TfrmBillJCD>(0, "202004");
  lend->Roles().partner->SetRecord(QString::number(supplier), "", "单位");
  line(*lend, 0, 2, 0);
  EXPECT_EQ(lend->Lines().Number("Total", 0), 0);
  lend->Roles().warehouse->SetRecord(QString::number(warehouse), "", "仓库");
  emit lend->Roles().warehouse->picked(TSelectInfo{});
  // the price from the unrounded cost of the two, never from the rounded amount
  const double each = unitCost(goods);
  EXPECT_EQ(lend->Lines().Number("Total", 0), stockCost(goods, 2));
  EXPECT_EQ(lend->Lines().Number("Price", 0), RoundPrice(each));
}

}  // namespace

namespace {

// A lend-to-sale below cost with the price warnings on: the warning comes
// before a draft as well, and declining it keeps the document unsaved.
TEST_F(Loans, ASaleBelowCostIsQuestionedBeforeADraft) {
  ScriptedDialogs dialogs;
  std::vector<int> asked;
  SetPriceWarningDialog([&](int kind, const QString&) {
    asked.push_back(kind);
    return false;
  });
  Sys().SysOptions[2035] = true;
  auto sale = open<TfrmBillJZXSD>(0, "202006");
  header(*sale);
  line(*sale, 0, 1, 0.01);
  sale->btnBillSaveToDraftClick();
  Sys().SysOptions[2035] = false;
  SetPriceWarningDialog(nullptr);
  EXPECT_EQ(sale->BillId, 0);
  EXPECT_FALSE(asked.empty());
}

// What the goods picker of each form is given: the forms handing goods out
// of the stock look in their warehouse for any partner; those drawing on a
// partner's custody look at what that partner holds.
TEST_F(Loans, TheGoodsPickerLooksWhereTheGoodsAre) {
  struct Case {
    const char* module;
    std::unique_ptr<TfrmBillAbstract> form;
    qint64 warehouse;  // 0: the header warehouse
    bool partner;
  } cases[] = {
      {"202004", open<TfrmBillJCD>(0, "202004"), 0, false},       {"202101", open<TfrmBillWWJGLLD>(0, "202101"), 0, false},
      {"202003", open<TfrmBillJZJHD>(0, "202003"), -1, true},     {"202006", open<TfrmBillJZXSD>(0, "202006"), -2, true},
      {"202002", open<TfrmBillJJHCD>(0, "202002"), -1, true},     {"202102", open<TfrmBillWWJGTLD>(0, "202102"), -5, true},
  };
  for (Case& c : cases) {
    header(*c.form);
    const TfrmBillAbstract::GoodsPickerPlace at = c.form->PickerPlace();
    EXPECT_EQ(at.warehouse, c.warehouse ? c.warehouse : warehouse) << c.module;
    EXPECT_EQ(at.partner, c.partner ? supplier : 0) << c.module;
  }
}

// The pull of a conversion keeps the form's own number and date and takes
// the source's summary and note with their prefixes and its whole-document
// discount.
TEST_F(Loans, AConversionPullKeepsItsNumberAndMarksWhatItTook) {
  ScriptedDialogs dialogs;
  auto in = open<TfrmBillJJD>(0, "202001");
  header(*in);
  line(*in, 0, 3, 6);
  in->Roles().summary->SetText("借来展示");
  in->Roles().note->SetDisplayText("月底归还");
  in->SaveBill(true);
  FixtureSql(QString("UPDATE djindex SET billDiscount = 0.9 WHERE id = %1").arg(in->BillId));

  auto buy = open<TfrmBillJZJHD>(0, "202003");
  header(*buy);
  buy->edBillDate()->SetDate(QDate(2026, 12, 1));
  buy->edBillCode()->SetText("JZ-OWN-1");
  buy->SourceOrderId = in->BillId;
  ASSERT_TRUE(buy->RunPull(bills::tool::Pull));
  EXPECT_EQ(buy->edBillCode()->Text(), "JZ-OWN-1");
  EXPECT_EQ(buy->edBillDate()->Date(), QDate(2026, 12, 1));
  EXPECT_EQ(buy->Roles().summary->Text(), "原摘要：借来展示");
  EXPECT_EQ(buy->Roles().note->DisplayText(), "原说明：月底归还");
  EXPECT_EQ(buy->Roles().billDiscount->Value(), 0.9);
  EXPECT_EQ(buy->Lines().Number("qty", 0), 3);
}

// The balance bar of the lend-to-sale shows the lines' tax-inclusive sum as
// summed; the borrow-to-purchase rounds it as money (both send "total"
// rounded).
TEST_F(Loans, TheSaleBarShowsTheLinesSumAsSummed) {
  auto sale = open<TfrmBillJZXSD>(0, "202006");
  auto buy = open<TfrmBillJZJHD>(0, "202003");
  for (TfrmBillAbstract* f : {static_cast<TfrmBillAbstract*>(sale.get()), static_cast<TfrmBillAbstract*>(buy.get())}) {
    header(*f);
    line(*f, 0, 1, 10);
    f->Lines().SetCell("taxTotalSum", 0, 10.126);
    f->ShowPartnerBalance();
  }
  EXPECT_EQ(sale->StatusPanel(3)->text(), "10.126");
  EXPECT_EQ(buy->StatusPanel(3)->text(), "10.13");
  EXPECT_EQ(sale->SaveHeader().value("total"), "10.13");
}

// A pull keeps each pulled line's own warehouse while a line warehouse
// column shows (option 2005); with the columns hidden the lines go with the
// header's warehouse. The material return values what it pulled at what
// comes back (its price follows the cost, not the issue's price).
TEST_F(Loans, APullKeepsTheLineWarehouseWhileItShows) {
  ScriptedDialogs dialogs;
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    Sys().SysOptions[2005] = shown;
    auto in = open<TfrmBillJJD>(0, "202001");
    header(*in);
    line(*in, 0, 3, 6);
    EXPECT_EQ(in->Lines().Id("IntoStock_id", 0), shown ? warehouse : 0);
    in->SaveBill(true);
    auto back = pulled<TfrmBillJJHCD>(in->BillId, "202002");
    EXPECT_EQ(back->Lines().Id("IntoStock_id", 0), shown ? warehouse : 0);
  }
  Sys().SysOptions.remove(2005);

  const qint64 issue = post<TfrmBillWWJGLLD>(2, 0, "202101");
  FixtureSql(QString("UPDATE djList SET Price = 99, Total = 198 WHERE id = %1").arg(issue));
  auto ret = pulled<TfrmBillWWJGTLD>(issue, "202102");
  EXPECT_NE(ret->Lines().Number("Price", 0), 99);
  // the price shows in cents, so twice it may be a cent off the amount
  EXPECT_NEAR(ret->Lines().Number("Price", 0) * 2, ret->Lines().Number("Total", 0), 0.011);
}

}  // namespace

// 借转进货单: the balance bar's caption panels 52 wide and its value panels
// 90; 实付金额 takes no more than 99999999999 (a thirteenth digit typed is
// refused); 整单折扣 outside 0 to 1 is refused and reset; with option 2023
// a bill date other than today is asked about, cancelled the save stops.
TEST_F(Loans, BorrowToPurchaseBarAmountsAndBillDate) {
  ScriptedDialogs dialogs;
  auto buy = open<TfrmBillJZJHD>(0, "202003");
  for (int i = 0; i < 12; ++i) EXPECT_EQ(buy->StatusPanel(i)->width(), i % 2 ? 90 : 52) << i;
  ThjLabeledCurrencyEdit* paid = buy->Roles().payAmount;
  ASSERT_NE(paid, nullptr);
  EXPECT_EQ(paid->MaxValue(), 99999999999.0);
  paid->numberEdit()->selectAll();
  QTest::keyClicks(paid->numberEdit(), "1234567890123");
  EXPECT_LE(paid->Value(), 99999999999.0);
  ThjLabeledCurrencyEdit* discount = buy->Roles().billDiscount;
  ASSERT_NE(discount, nullptr);
  for (const double v : {1.5, -0.1}) {
    dialogs.answerBox("info", 1);
    discount->SetValue(v);
    ASSERT_NE(dialogs.last("info"), nullptr) << v;
    EXPECT_EQ(dialogs.last("info")->text, "默认折扣率必须在 0...1 之间，如9折可输入 0.9");
    EXPECT_EQ(discount->Value(), 0) << v;
  }
  discount->SetValue(0.9);
  EXPECT_EQ(discount->Value(), 0.9);
  discount->SetValue(0);

  paid->SetValue(0);
  header(*buy);
  line(*buy, 0, 2, 6);
  buy->edBillDate()->SetDate(QDate::currentDate().addDays(-1));
  const bool saved = Sys().SysOptions.value(2023);
  Sys().SysOptions[2023] = true;
  dialogs.answer(2);
  EXPECT_THROW(buy->CheckBill(true), Error);
  ASSERT_NE(dialogs.last(), nullptr);
  EXPECT_EQ(dialogs.last()->text, "制单日期与系统日期不一致，是否继续？");
  dialogs.answer(1);
  EXPECT_NO_THROW(buy->CheckBill(true));
  Sys().SysOptions[2023] = saved;
}

namespace {

// With handler and department required (options 2027 and 2028), partner and
// handler given, neither warehouse nor department: the borrow-in return asks
// for its warehouse first, the others for the department.
TEST_F(Loans, RequiredWarehouseAndDepartmentInEachFormsOrder) {
  ScriptedDialogs dialogs;
  Sys().SysOptions[2027] = true;
  Sys().SysOptions[2028] = true;
  struct Case {
    std::unique_ptr<TfrmBillAbstract> form;
    const char* first;
  } cases[] = {
      {open<TfrmBillJJD>(0, "202001"), "[部门]不能为空，请重新输入"},
      {open<TfrmBillJJHCD>(0, "202002"), "[发货仓库]不能为空，请重新输入"},
      {open<TfrmBillJCD>(0, "202004"), "[部门]不能为空，请重新输入"},
      {open<TfrmBillJCHHD>(0, "202005"), "[部门]不能为空，请重新输入"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.first);
    c.form->Roles().partner->SetRecord(QString::number(supplier), "", "单位");
    c.form->Roles().handler->SetRecord(QString::number(qint64(number("SELECT min(id) FROM baseZY"))), "", "员工");
    line(*c.form, 0, 1, 5);
    try {
      c.form->CheckBill(true);
      ADD_FAILURE() << "passed";
    } catch (const Error& e) {
      EXPECT_EQ(e.message(), QString::fromUtf8(c.first));
    }
  }
  Sys().SysOptions.remove(2027);
  Sys().SysOptions.remove(2028);
}

// A lend-out line of 3 pulled into the lend-out return keeps the lend-out's
// price 10 beside the amount of what comes back, the cost C of the 3 lent;
// the quantity changed to 2 gives the cost of 2 and its price.
TEST_F(Loans, ALentOutLinePulledBackKeepsItsPriceUntilItsQuantityChanges) {
  ScriptedDialogs dialogs;
  const qint64 out = post<TfrmBillJCD>(3, 0, "202004");
  const double lent = number(QString("SELECT costtotal FROM djList WHERE id = %1").arg(out));
  FixtureSql(QString("UPDATE djList SET Price = 10, Total = 30 WHERE id = %1").arg(out));
  auto back = pulled<TfrmBillJCHHD>(out, "202005");
  EXPECT_EQ(back->Lines().Number("Price", 0), 10);
  EXPECT_EQ(back->Lines().Number("Total", 0), RoundMoney(lent));
  back->Lines().SetCell("qty", 0, 2);
  back->CalcRow("qty", 0);
  const double two = RoundMoney(lent * 2 / 3);
  EXPECT_NEAR(back->Lines().Number("Total", 0), two, 0.0051);
  EXPECT_EQ(back->Lines().Number("Price", 0), RoundPrice(back->Lines().Number("Total", 0) / 2));
}

}  // namespace

namespace {

// A lend-to-sale of 1 at 3 below the lowest sale price 5 and the cost price
// 4 (latest purchase price 0, never listed), saved through its buttons:
// which price warnings are asked, in order, and whether it is saved. The
// warnings (option 2035) come before drafts too; posting below the lowest
// price needs right 6013, below cost 6017; with both and no warnings no
// check is made. Every warning is declined. The one posting that passes
// sells the one lent out before.
TEST_F(Loans, LendToSalePriceWarningsByOptionAndRights) {
  ScriptedDialogs dialogs;
  struct Case {
    bool warnings, post, belowLowest, belowCost;
    std::vector<int> asked;
    bool saved;
  } cases[] = {
      {false, false, false, false, {}, true},     {true, false, true, true, {3}, false},
      {false, true, false, true, {5}, false},     {false, true, true, false, {6}, false},
      {false, true, true, true, {}, true},
  };
  const bool lowest = Sys().RightFlags.value("6013"), cost = Sys().RightFlags.value("6017");
  post<TfrmBillJCD>(1, 0, "202004");  // lent out, for the one sale posted
  FixtureSql(QString("UPDATE baseGoodsunit SET lowestSalePrice = 5, latestBuyPrice = 0 WHERE id = %1").arg(unit));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.warnings << c.post << c.belowLowest << c.belowCost);
    std::vector<int> asked;
    SetPriceWarningDialog([&](int kind, const QString& list) {
      asked.push_back(kind);
      EXPECT_TRUE(list.contains(" as Price1")) << list.toStdString();
      return false;
    });
    Sys().SysOptions[2035] = c.warnings;
    Sys().RightFlags["6013"] = c.belowLowest;
    Sys().RightFlags["6017"] = c.belowCost;
    auto sale = open<TfrmBillJZXSD>(0, "202006");
    header(*sale);
    line(*sale, 0, 1, 3);
    // the cost price is what the stand-in's cost function gives: made 4 here
    FixtureSql(QString("UPDATE baseGoodsStock SET total = qty * 4 WHERE goodsid = %1").arg(goods));
    sale->Tool(c.post ? "btnBillSave" : "btnBillSaveToDraft")->trigger();
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(sale->BillId > 0 || sale->Lines().GoodsRows().empty(), c.saved);
  }
  SetPriceWarningDialog(nullptr);
  Sys().SysOptions[2035] = false;
  Sys().RightFlags["6013"] = lowest;
  Sys().RightFlags["6017"] = cost;
}

}  // namespace

namespace {

bool CellEditable(BandedGrid* g, int row, const QString& field) {
  GridModel* m = g->model();
  return m->flags(m->index(row, m->columnIndex(field))) & Qt::ItemIsEditable;
}

// Material coming back from the processor: 3 issued and pulled back are
// valued at what the processor holds of them (the issue's value), the price
// the amount over 3; a line note asks the amount again and keeps the price;
// the batch and its dates are typed (30 days of shelf life between them),
// an expired batch may come back and a line without a cost saves; the
// amount and price cannot be typed and there is no secondary-unit quantity.
TEST_F(Loans, MaterialReturnValuesTheLinesAtWhatTheProcessorHolds) {
  ScriptedDialogs dialogs;
  const qint64 issue = post<TfrmBillWWJGLLD>(3, 0, "202101");
  // the processor's average of all it holds of the goods, for 3
  const auto [heldQty, heldValue] = held("委外", goods);
  ASSERT_GE(heldQty, 3);
  const double expected = RoundMoney(heldValue / heldQty * 3);

  auto back = pulled<TfrmBillWWJGTLD>(issue, "202102");
  GridLineTable& l = back->Lines();
  EXPECT_EQ(l.Number("qty", 0), 3);
  EXPECT_EQ(l.Number("Total", 0), expected);
  EXPECT_EQ(l.Number("Price", 0), RoundPrice(l.Number("Total", 0) / 3));

  l.SetCell("Price", 0, 7);
  l.SetCell("Total", 0, 1);
  l.SetCell("comment", 0, "余料");
  back->CalcRow("comment", 0);
  EXPECT_EQ(l.Number("Price", 0), 7);            // kept
  EXPECT_EQ(l.Number("Total", 0), expected);     // asked again

  struct Dates {
    const char* field;
    const char* typed;
    const char* outdate;
    const char* yxqdate;
  } dates[] = {{"outdate", "2026-01-01", "2026-01-01", "2026-01-31"}, {"yxqdate", "2026-03-01", "2026-01-30", "2026-03-01"}};
  l.SetCell("sp_yxq", 0, 30);
  for (const Dates& d : dates) {
    l.SetCell(d.field, 0, d.typed);
    back->CalcRow(d.field, 0);
    EXPECT_EQ(l.Text("outdate", 0), d.outdate) << d.field;
    EXPECT_EQ(l.Text("yxqdate", 0), d.yxqdate) << d.field;
  }

  BandedGrid* grid = back->dbX();
  for (const char* f : {"ph", "outdate", "yxqdate", "qty"}) EXPECT_TRUE(CellEditable(grid, 0, f)) << f;
  for (const char* f : {"Price", "Total"}) EXPECT_FALSE(CellEditable(grid, 0, f)) << f;
  EXPECT_EQ(grid->model()->columnIndex("fdwqty"), -1);

  // an expired batch, and a line entered before the warehouse was chosen: no cost asked
  l.SetCell("ph", 0, "B1");
  l.SetCell("yxqdate", 0, "2020-01-01");
  back->CalcRow("yxqdate", 0);
  back->Roles().warehouse->Clear();
  line(*back, 1, 1, 5, true);
  EXPECT_EQ(l.Number("Total", 1), 0);
  EXPECT_EQ(l.Number("Price", 1), 0);
  back->Roles().warehouse->SetRecord(QString::number(warehouse), "", "仓库");
  EXPECT_NO_THROW(back->CheckBill(true));
}

// The pull asks for the processor first and opens no picker without one;
// a receiving warehouse chosen before the pull stays.
TEST_F(Loans, MaterialReturnPullNeedsTheProcessorAndKeepsTheWarehouse) {
  ScriptedDialogs dialogs;
  auto none = open<TfrmBillWWJGTLD>(0, "202102");
  none->Tool("btnjhdd")->trigger();
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "请先选择加工单位");
  EXPECT_EQ(none->Lines().GoodsRows().size(), 0u);

  const qint64 issue = post<TfrmBillWWJGLLD>(1, 0, "202101");
  const qint64 other = qint64(number(QString("SELECT id FROM baseCK WHERE sonnum = 0 AND id <> %1 ORDER BY id").arg(warehouse)));
  ASSERT_GT(other, 0);
  auto back = open<TfrmBillWWJGTLD>(0, "202102");
  back->Roles().partner->SetRecord(QString::number(supplier), "", "单位");
  back->Roles().warehouse->SetRecord(QString::number(other), "", "仓库二");
  back->SourceOrderId = issue;
  back->Tool("btnjhdd")->trigger();
  EXPECT_EQ(back->Lines().GoodsRows().size(), 1u);
  EXPECT_EQ(back->Roles().warehouse->KeyText(), QString::number(other));

  // the issuing warehouse when none was chosen
  auto plain = open<TfrmBillWWJGTLD>(0, "202102");
  plain->Roles().partner->SetRecord(QString::number(supplier), "", "单位");
  plain->SourceOrderId = issue;
  plain->Tool("btnjhdd")->trigger();
  EXPECT_EQ(plain->Roles().warehouse->KeyText(), QString::number(warehouse));
}

// The material issue's post button checks, in order, the processor, the
// handler (option 2027), the department (option 2028) and the warehouse,
// each as "[label]不能为空，请重新输入", before its lines; nothing is sent.
TEST_F(Loans, TheMaterialIssueChecksItsHeaderInOrder) {
  ScriptedDialogs dialogs;
  Sys().SysOptions[2027] = true;
  Sys().SysOptions[2028] = true;
  const QString handler = QString::number(qint64(number("SELECT min(id) FROM baseZY")));
  const QString department = QString::number(qint64(number("SELECT min(id) FROM baseBM")));
  const QString stock = QString::number(warehouse), partner = QString::number(supplier);
  struct Case {
    QStringList keys;  // partner, handler, department, warehouse
    const char* message;
  };
  const Case cases[] = {
      {{"0", handler, department, stock}, "[加工单位]不能为空，请重新输入"},
      {{partner, "0", department, stock}, "[经手人]不能为空，请重新输入"},
      {{partner, handler, "0", stock}, "[部门]不能为空，请重新输入"},
      {{partner, handler, department, "0"}, "[发货仓库]不能为空，请重新输入"},
      {{partner, handler, department, stock}, "必须录入明细数据！"},
  };
  const double before = number("SELECT count(*) FROM djindex WHERE djType = 53");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    auto f = open<TfrmBillWWJGLLD>(0, "202101");
    ThjLabeledButtonEdit* editors[] = {f->Roles().partner, f->Roles().handler, f->Roles().department, f->Roles().warehouse};
    for (int i = 0; i < 4; ++i) editors[i]->SetRecord(c.keys[i], "", c.keys[i] == "0" ? "" : "x");
    f->Tool("btnBillSave")->trigger();
    ASSERT_NE(dialogs.last("info"), nullptr);
    EXPECT_EQ(dialogs.last("info")->text, c.message);
  }
  EXPECT_EQ(number("SELECT count(*) FROM djindex WHERE djType = 53"), before);
  Sys().SysOptions.remove(2027);
  Sys().SysOptions.remove(2028);
}

}  // namespace
