// The outsourced-processing completion against the stand-in: materials
// issued to a processing unit (10 of cloth at 6) are used in part by a
// completion pulled from the issue; the finished goods come in at their
// share of the materials' value plus their share of the processing fee,
// which the processing unit is owed less what is paid at once.
#include <QLabel>
#include <QPushButton>

#include "OutsourceFixture.h"
#include "client/bills/StockLineRules.h"
#include "client/bills/form/Vocabulary.h"
#include "client/bills/outsource/fuBillWWJGWGD.h"
#include "common/Numbers.h"
#include "client/common/controls/NumberEdit.h"
#include "support/Keys.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

struct Completion : OutsourceFixture {
  qint64 issue = 0;
  void SetUp() override {
    OutsourceFixture::SetUp();
    Buy(kCloth, 10, 6);
    ParamList p;
    p.setValue("wldw_id", kProcessor);
    p.setValue("IntoStock_id", kMain);
    issue = Post(53, p, {{kCloth, 10, 6}});
    ASSERT_GT(issue, 0);
  }
  std::unique_ptr<TfrmBillWWJGWGD> form() {
    auto c = open<TfrmBillWWJGWGD>(0, "202103");
    c->Roles().partner->SetRecord(QString::number(kProcessor), "", "华兴加工厂");
    c->Roles().warehouse->SetRecord(QString::number(kMain), "", "主仓库");
    return c;
  }
  ThjLabeledCurrencyEdit* fee(TfrmBillWWJGWGD& c) { return c.findChild<ThjLabeledCurrencyEdit*>("edyhje"); }
  // Materials: `used` of the issue's cloth (pulled); finished: one shirt per amount.
  void enter(TfrmBillWWJGWGD& c, double used, const std::vector<double>& amounts) {
    c.SourceOrderId = issue;
    ASSERT_TRUE(c.RunPull(bills::tool::Pull));
    c.SelectGrid(0);
    ASSERT_EQ(c.Lines().GoodsRows().size(), 1u);
    c.Lines().SetCell("qty", 0, used);
    c.CalcRow("qty", 0);
    c.SelectGrid(1);
    for (size_t i = 0; i < amounts.size(); ++i) {
      line(c, int(i), kShirt, 1);
      c.Lines().SetCell("Total", int(i), amounts[i]);
      c.CalcRow("total", int(i));
    }
    c.SelectGrid(0);
  }
};

// 4 of the 10 used (24 at the processor's cost of 6); three shirts carrying
// 8 each; a fee of 10 spread 3.33, 3.33, 3.34 (the last line takes the
// rounding); 4 paid in cash. The processor keeps 6 worth 36, the shirts
// come in worth 34, the processor is owed 10 - 4 more, the issue line has
// 4 done. Reloaded, the materials show positive again.
TEST_F(Completion, MaterialsUsedAtTheProcessorsCostGoodsInAtCostPlusFee) {
  ScriptedDialogs dialogs;
  const double owed = payable();
  auto c = form();
  EXPECT_EQ(c->PageTitle(), "委外加工完工单");
  EXPECT_EQ(c->Tool(bills::tool::Pull)->text(), "委外加工领料单");
  EXPECT_EQ(c->Tool("btnAdd")->text(), "调用模板");
  EXPECT_TRUE(c->Tool("btnAdd")->isVisible());
  enter(*c, 4, {8, 8, 8});
  EXPECT_EQ(c->Lines().Number("Total", 0), 24);
  EXPECT_EQ(c->Lines().Number("Price", 0), 6);
  EXPECT_EQ(c->Lines().Id("s_orderid", 0), qint64(number(QString("SELECT orderid FROM djList WHERE id = %1").arg(issue))));
  fee(*c)->SetValue(10);
  c->btnzdfpClick();
  c->SelectGrid(1);
  const double shares[] = {3.33, 3.33, 3.34};
  for (int r = 0; r < 3; ++r) {
    EXPECT_DOUBLE_EQ(c->Lines().Number("yfTotal", r), shares[r]);
    EXPECT_DOUBLE_EQ(c->Lines().Number("costTotal", r), 8 + shares[r]);
    EXPECT_DOUBLE_EQ(c->Lines().Number("costPrice", r), 8 + shares[r]);
    EXPECT_EQ(c->Lines().Number("Price", r), 8);
  }
  EXPECT_EQ(fee(*c)->Value(), 10);
  c->Roles().payAccount->SetRecord(QString::number(cashAccount()), "", "现金");
  c->Roles().payAmount->SetValue(4);
  c->CheckBill(true);
  c->SaveBill(true);
  ASSERT_GT(c->BillId, 0);

  EXPECT_EQ(held(kCloth), std::make_pair(6.0, 36.0));
  EXPECT_EQ(stock(kShirt, kMain), std::make_pair(3.0, 34.0));
  EXPECT_EQ(stock(kCloth, kMain), std::make_pair(0.0, 0.0));
  EXPECT_NEAR(payable(), owed + 6, 1e-9);
  EXPECT_EQ(number(QString("SELECT toQty FROM djList WHERE id = %1").arg(issue)), 4);
  EXPECT_EQ(number(QString("SELECT total FROM djindex WHERE id = %1").arg(c->BillId)), 10);
  const qint64 id = c->BillId;
  // the next document starts without this one's fee and totals
  EXPECT_EQ(c->findChild<QLabel*>("lbhrTotal")->text(), "换入金额：34");
  c->NewBill();
  EXPECT_EQ(fee(*c)->Value(), 0);
  EXPECT_EQ(c->findChild<QLabel*>("lbhrTotal")->text(), "");

  auto r = open<TfrmBillWWJGWGD>(id, "202103");
  EXPECT_EQ(r->PageMode(), 2);
  EXPECT_TRUE(r->IsReadOnly());
  r->SelectGrid(0);
  EXPECT_EQ(r->Lines().Number("qty", 0), 4);
  EXPECT_EQ(r->Lines().Number("Total", 0), 24);
  r->SelectGrid(1);
  EXPECT_EQ(r->Lines().GoodsRows().size(), 3u);
  EXPECT_DOUBLE_EQ(r->Lines().Number("yfTotal", 2), 3.34);
  EXPECT_EQ(fee(*r)->Value(), 10);
  // posted: 本次应付 the fee less the payment, 累计应付 the stored balance that holds it
  EXPECT_EQ(r->StatusPanel(1)->text(), "");
  EXPECT_EQ(r->StatusPanel(3)->text(), "6");
  EXPECT_EQ(StrToFloatDef(r->StatusPanel(5)->text(), -1), payable());
}

// The totals sit in the header, under its editors: 4 of cloth used worth
// 24, two shirts of 12 each coming in, no fee yet.
TEST_F(Completion, TotalsInTheHeader) {
  auto c = form();
  enter(*c, 4, {12, 12});
  c->ShowPartnerBalance();
  const std::pair<const char*, const char*> shown[] = {{"lbhcQty", "委外数量：4"},   {"lbhcTotal", "委外金额：24"},
                                                       {"lbhrqty", "换入数量：2"},   {"lbhrTotal", "换入金额：24"},
                                                       {"lbce", "差额：0"}};
  for (const auto& [name, text] : shown) {
    auto* l = c->findChild<QLabel*>(name);
    ASSERT_NE(l, nullptr) << name;
    EXPECT_EQ(l->parentWidget(), c->headerPanel()) << name;
    EXPECT_GE(c->headerPanel()->minimumHeight(), l->geometry().bottom()) << name;
    EXPECT_EQ(l->text(), QString::fromUtf8(text));
  }
}

// A draft saved, opened again and posted from there; then read back posted.
TEST_F(Completion, DraftThenPostedThenReloaded) {
  ScriptedDialogs dialogs;
  auto c = form();
  enter(*c, 5, {30});
  c->CheckBill(false);
  c->SaveBill(false);
  const qint64 id = c->BillId;
  ASSERT_GT(id, 0);
  EXPECT_EQ(held(kCloth), std::make_pair(10.0, 60.0));  // a draft moves nothing

  auto d = open<TfrmBillWWJGWGD>(id, "202103");
  EXPECT_EQ(d->PageMode(), 1);
  d->SelectGrid(0);
  EXPECT_EQ(d->Lines().Number("qty", 0), 5);
  d->CheckBill(true);
  d->SaveBill(true);
  EXPECT_EQ(held(kCloth), std::make_pair(5.0, 30.0));
  EXPECT_EQ(stock(kShirt, kMain), std::make_pair(1.0, 30.0));
  auto r = open<TfrmBillWWJGWGD>(d->BillId, "202103");
  EXPECT_EQ(r->PageMode(), 2);
}

// Using more than the processor holds is refused by the server; the
// materials grid, negated only inside the request, shows what was typed.
TEST_F(Completion, AFailedSaveLeavesTheMaterialsAsTyped) {
  ScriptedDialogs dialogs;
  auto c = form();
  line(*c, 0, kCloth, 12);
  EXPECT_EQ(c->Lines().Number("Total", 0), 72);  // 12 at the average of 6
  c->SelectGrid(1);
  line(*c, 0, kShirt, 1);
  c->Lines().SetCell("Total", 0, 72);
  c->CalcRow("total", 0);
  try {
    c->SaveBill(true);
    ADD_FAILURE() << "posted";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains("委外数量不足")) << e.message().toStdString();
  }
  c->SelectGrid(0);
  EXPECT_EQ(c->Lines().Number("qty", 0), 12);
  EXPECT_EQ(c->Lines().Number("Total", 0), 72);
  EXPECT_EQ(held(kCloth), std::make_pair(10.0, 60.0));
}

// The checks of the fee, the amounts and the payment: which refuse a
// draft, which only a posting.
TEST_F(Completion, FeeAmountAndPaymentChecks) {
  ScriptedDialogs dialogs;
  struct Case {
    const char* what;
    double finished, feeTotal, lineFee, paid, price;
    bool posting;
    const char* refusal;  // "" passes
    double finishedQty = 1;  // below 0: no finished line
  };
  const Case cases[] = {
      {"fee not spread, draft", 24, 10, 9.99, 0, 24, false, "加工费用合计没有分配完成！"},
      {"fee off by 0.0001", 24, 10, 9.9999, 0, 24, false, "加工费用合计没有分配完成！"},
      {"fee checked before the finished quantities", 24, 10, 9.99, 0, 24, false, "加工费用合计没有分配完成！", 0},
      {"finished quantity 0", 24, 0, 0, 0, 24, false, "第 1 行输入错误:数量必须大于零！", 0},
      {"amounts unequal, draft", 23.99, 0, 0, 0, 23.99, false, ""},
      {"amounts unequal, post", 23.99, 0, 0, 0, 23.99, true, "金额不等，请重新输入入库商品的金额！"},
      {"paid beyond the fee", 24, 2, 2, 3, 24, true, "加工付款金额不能大于加工费合计！"},
      {"price 0 declined", 24, 0, 0, 0, 0, true, "请输入第 1  行入库单价"},
      {"no finished goods yet, draft", 0, 0, 0, 0, 0, false, "", -1},
      {"no finished goods, post", 0, 0, 0, 0, 0, true, "必须录入明细数据！", -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto c = form();
    line(*c, 0, kCloth, 4);
    c->SelectGrid(1);
    if (k.finishedQty >= 0) {
      line(*c, 0, kShirt, 1, k.price);
      c->Lines().SetCell("qty", 0, k.finishedQty);
      c->Lines().SetCell("Total", 0, k.finished);
      c->Lines().SetCell("yfTotal", 0, k.lineFee);
    }
    c->SelectGrid(0);
    c->Roles().payAccount->SetRecord(QString::number(cashAccount()), "", "现金");
    c->Roles().payAmount->SetValue(k.paid);
    fee(*c)->SetValue(k.feeTotal);
    if (k.price == 0) dialogs.answer(2);
    try {
      c->CheckBill(k.posting);
      EXPECT_STREQ(k.refusal, "");
    } catch (const bills::CheckFailure& e) {
      EXPECT_EQ(e.message(), QString::fromUtf8(k.refusal));
    }
  }
  EXPECT_EQ(dialogs.last()->text, "第 1 行 您确定要 0 单价入库吗？");
}

// The payment before the lines: an amount below 0 is refused, an amount
// above 0 needs its account; an account with nothing paid passes.
TEST_F(Completion, PaymentAmountAndAccountChecks) {
  ScriptedDialogs dialogs;
  struct Case {
    double paid;
    bool account;
    const char* refusal;  // "" passes
  };
  const Case cases[] = {{-1, true, "[付款金额]不能为负数，请重新输入"},
                        {2, false, "请输入付款账户"},
                        {0, true, ""},
                        {0, false, ""}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.paid);
    auto c = form();
    enter(*c, 4, {24});
    c->SelectGrid(1);
    c->Lines().SetCell("yfTotal", 0, 2);
    c->CalcRow("yftotal", 0);
    c->SelectGrid(0);
    if (k.account) c->Roles().payAccount->SetRecord(QString::number(cashAccount()), "", "现金");
    c->Roles().payAmount->SetValue(k.paid);
    try {
      c->CheckBill(true);
      EXPECT_STREQ(k.refusal, "");
    } catch (const bills::CheckFailure& e) {
      EXPECT_EQ(e.message(), QString::fromUtf8(k.refusal));
    }
  }
}

// The account rows sent with the save: one row for the one account, also
// when nothing is paid (a fee of 0); none without an account.
TEST_F(Completion, AccountRowsOfTheOnePaymentAccount) {
  ScriptedDialogs dialogs;
  struct Case {
    bool account;
    double paid;
    QStringList rows;  // km_id/type/dbtotal/Lendtotal
  };
  const Case cases[] = {{true, 0, {"901/1/0/0"}}, {true, 4, {"901/1/0/4"}}, {false, 0, {}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.paid);
    auto c = form();
    if (k.account) c->Roles().payAccount->SetRecord(QString::number(cashAccount()), "", "现金");
    c->Roles().payAmount->SetValue(k.paid);
    DataSet rows;
    c->SaveAccounts(rows);
    QStringList got;
    for (rows.first(); !rows.eof(); rows.next())
      got << QStringList{rows.fieldByName("km_id").asString(), rows.fieldByName("type").asString(),
                         rows.fieldByName("dbtotal").asString(), rows.fieldByName("Lendtotal").asString()}
                 .join('/');
    EXPECT_EQ(got, k.rows);
  }
}

// 自动分配 by quantity, in money: the rate 100 / 3 = 33.3333333333 gives
// 33.33 twice and the last line the rest; a line of quantity 0 gets 0 and
// the rest still goes to the last goods line; no quantity, no change.
TEST_F(Completion, FeeSpreadByQuantity) {
  ScriptedDialogs dialogs;
  struct Case {
    double fee;
    std::vector<double> qty;
    std::vector<double> shares;
  };
  const Case cases[] = {
      {100, {1, 1, 1}, {33.33, 33.33, 33.34}},
      {10, {2, 0, 1}, {6.67, 0, 3.33}},
      {1, {1, 1, 1}, {0.33, 0.33, 0.34}},
      {5, {0, 0}, {7, 7}},  // untouched: the fee typed before stays
  };
  for (const Case& k : cases) {
    auto c = form();
    c->SelectGrid(1);
    for (size_t i = 0; i < k.qty.size(); ++i) {
      line(*c, int(i), kShirt, k.qty[i], 2);
      c->Lines().SetCell("yfTotal", int(i), 7);
    }
    fee(*c)->SetValue(k.fee);
    c->btnzdfpClick();
    c->SelectGrid(1);
    for (size_t i = 0; i < k.qty.size(); ++i) EXPECT_DOUBLE_EQ(c->Lines().Number("yfTotal", int(i)), k.shares[i]) << k.fee << " row " << i;
  }
}

// 本次应付 is the fee as the lines value it, less what is paid: materials 24,
// finished 20 with a fee of 10 → 6 − 2 paid; 累计应付 adds it to 上次应付.
TEST_F(Completion, ThisDocumentsPayableFromTheLines) {
  ScriptedDialogs dialogs;
  auto c = form();
  enter(*c, 4, {20});
  c->SelectGrid(1);
  c->Lines().SetCell("yfTotal", 0, 10);
  c->CalcRow("yftotal", 0);
  c->Roles().payAmount->SetValue(2);
  c->ShowPartnerBalance();
  EXPECT_EQ(fee(*c)->Value(), 10);
  EXPECT_EQ(c->StatusPanel(3)->text(), "4");
  EXPECT_EQ(StrToFloatDef(c->StatusPanel(5)->text(), 0), StrToFloatDef(c->StatusPanel(1)->text(), 0) + 4);
}

// "调用模板" with an assembly template (1 shirt from 2 of cloth: the cloth
// row's rate 0.5) chosen for 3: the materials get 3 / 0.5 = 6 of cloth at
// the processor's cost of 6 (36), the finished goods 3 / 1 = 3 shirts,
// both noted with the template's name; the shared template table keeps no
// choice. The shirts carrying the 36 and a fee of 9 spread onto them come
// in worth 45 (15 each); the processor keeps 4 worth 24 and is owed 9.
TEST_F(Completion, TemplateLinesPostedWithTheirFee) {
  ScriptedDialogs dialogs;
  FixtureSql("INSERT INTO baseShengChanMoBan(billid, name, goodsid, qty, isbiaotou, mobanleixing, rate, isselect, "
             "zuzhuangchaifenshuliang) VALUES (701, '衬衫模板', 52, 1, 1, '组装', 1, 0, 0), "
             "(701, '衬衫模板', 51, 2, 0, '组装', 0.5, 0, 0)");
  const double owed = payable();
  auto c = form();
  dialogs.answerTexts({"701=3"});
  c->Tool("btnAdd")->trigger();
  EXPECT_EQ(c->SelectedGrid(), 0);
  ASSERT_EQ(c->Lines().GoodsRows(), std::vector<int>{0});
  EXPECT_EQ(c->Lines().Id("goodsid", 0), kCloth);
  EXPECT_EQ(c->Lines().Number("qty", 0), 6);
  EXPECT_EQ(c->Lines().Number("Price", 0), 6);
  EXPECT_EQ(c->Lines().Number("Total", 0), 36);
  EXPECT_EQ(c->Lines().Text("comment", 0), "模板--衬衫模板");
  c->SelectGrid(1);
  ASSERT_EQ(c->Lines().GoodsRows(), std::vector<int>{0});
  EXPECT_EQ(c->Lines().Id("goodsid", 0), kShirt);
  EXPECT_EQ(c->Lines().Number("qty", 0), 3);
  EXPECT_EQ(c->Lines().Text("comment", 0), "模板--衬衫模板");
  EXPECT_EQ(number("SELECT count(*) FROM baseShengChanMoBan WHERE isselect <> 0 OR zuzhuangchaifenshuliang <> 0"), 0);
  EXPECT_TRUE(c->Modified);

  c->Lines().SetCell("Total", 0, 36);
  c->CalcRow("total", 0);
  EXPECT_EQ(c->Lines().Number("Price", 0), 12);
  fee(*c)->SetValue(9);
  auto* spread = c->findChild<QPushButton*>("btnzdfp");
  ASSERT_NE(spread, nullptr);
  EXPECT_EQ(spread->text(), "自动分配");
  spread->click();
  c->SelectGrid(1);
  EXPECT_EQ(c->Lines().Number("yfTotal", 0), 9);
  EXPECT_EQ(c->Lines().Number("costTotal", 0), 45);
  EXPECT_EQ(c->Lines().Number("costPrice", 0), 15);
  c->CheckBill(true);
  c->SaveBill(true);
  ASSERT_GT(c->BillId, 0);
  EXPECT_EQ(stock(kShirt, kMain), std::make_pair(3.0, 45.0));
  EXPECT_EQ(held(kCloth), std::make_pair(4.0, 24.0));
  EXPECT_NEAR(payable(), owed + 9, 1e-9);
}

// 付款金额 typed into its editor: 本次应付 follows at once, 10 − 3 = 7
// (materials 24, finished 24 with a fee of 10).
TEST_F(Completion, TypedPaymentRefreshesThisDocumentsPayable) {
  ScriptedDialogs dialogs;
  auto c = form();
  enter(*c, 4, {24});
  c->SelectGrid(1);
  c->Lines().SetCell("yfTotal", 0, 10);
  c->CalcRow("yftotal", 0);
  EXPECT_EQ(c->StatusPanel(3)->text(), "10");
  c->activateWindow();
  c->Roles().payAmount->numberEdit()->setFocus();
  c->Roles().payAmount->numberEdit()->selectAll();
  TypeKeys("3");
  EXPECT_EQ(c->StatusPanel(3)->text(), "7");
}

// The print detail: the materials numbered from 1 with 0 for the fee and
// receipt figures they do not have, an empty record, the finished heading.
TEST_F(Completion, PrintDetailOfBothGrids) {
  ScriptedDialogs dialogs;
  auto c = form();
  enter(*c, 4, {24});
  DataSet d;
  c->BuildPrintDetail(d);
  ASSERT_EQ(d.recordCount(), 4);
  d.first();
  EXPECT_EQ(d.fieldByName("行号").asString(), "1");
  EXPECT_EQ(d.fieldByName("数量").asString(), "4");
  for (const char* f : {"加工费用", "入库单价", "入库金额"}) EXPECT_EQ(d.fieldByName(f).asString(), "0") << f;
  d.next();
  EXPECT_EQ(d.fieldByName("数量").asString(), "");
  d.next();
  EXPECT_EQ(d.fieldByName("商品全名").asString(), "入库商品全名");
  EXPECT_EQ(d.fieldByName("数量").asString(), "完工数量");
  EXPECT_EQ(d.fieldByName("入库金额").asString(), "入库金额");
  d.next();
  EXPECT_EQ(d.fieldByName("行号").asString(), "1");
  EXPECT_EQ(d.fieldByName("数量").asString(), "1");
}

}  // namespace

// The finished line as typed: the amount gives the price, the price the
// amount, the fee only the receipt amount and price; the fee is kept as
// money. 3 shirts.
TEST(ProcessedGoodsRow, EachFieldFromTheOthers) {
  using namespace tovrin::bills;
  struct Case {
    const char* field;
    double price, total, fee;
    double wantPrice, wantTotal, wantCost, wantCostPrice, wantFee;
  };
  const Case cases[] = {
      {"total", 0, 30, 0, 10, 30, 30, 10, 0},
      {"price", 4, 0, 0, 4, 12, 12, 4, 0},
      {"yftotal", 4, 12, 1.5, 4, 12, 13.5, 4.5, 1.5},
      {"yftotal", 4, 12, 1.125, 4, 12, 13.13, 4.3767, 1.13},  // the quotient in four decimals
      {"yftotal, fee in three tax decimals", 4, 12, 1.1254, 4, 12, 13.13, 4.3767, 1.125},
  };
  const DecimalSettings saved = Decimals();
  for (const Case& k : cases) {
    Decimals().TaxDot = QString(k.field).contains("three") ? 3 : saved.TaxDot;
    MemoryLineTable t({"goodsid", "qty", "rate", "Price", "Total", "yfTotal", "costPrice", "costTotal", "lsPrice",
                       "lsTotal", "outdate", "yxqdate", "sp_yxq"},
                      1);
    t.SetCell("goodsid", 0, 52);
    t.SetCell("qty", 0, 3);
    t.SetCell("Price", 0, k.price);
    t.SetCell("Total", 0, k.total);
    t.SetCell("yfTotal", 0, k.fee);
    CalcContext ctx;
    ctx.family = CalcFamily::ProcessedGoods;
    ASSERT_TRUE(CalcRow(t, QString(k.field).section(',', 0, 0), 0, ctx).computed);
    EXPECT_DOUBLE_EQ(t.Number("Price", 0), k.wantPrice) << k.field;
    EXPECT_DOUBLE_EQ(t.Number("Total", 0), k.wantTotal) << k.field;
    EXPECT_DOUBLE_EQ(t.Number("costTotal", 0), k.wantCost) << k.field;
    EXPECT_DOUBLE_EQ(t.Number("costPrice", 0), k.wantCostPrice) << k.field;
    EXPECT_DOUBLE_EQ(t.Number("yfTotal", 0), k.wantFee) << k.field;
  }
  Decimals() = saved;
  // a production date gives the expiry date after the shelf life
  MemoryLineTable t({"goodsid", "qty", "Price", "Total", "yfTotal", "costTotal", "costPrice", "outdate", "yxqdate", "sp_yxq"}, 1);
  t.SetCell("goodsid", 0, 52);
  t.SetCell("qty", 0, 1);
  t.SetCell("outdate", 0, "2015-01-01");
  t.SetCell("sp_yxq", 0, 365);
  CalcContext ctx;
  ctx.family = CalcFamily::ProcessedGoods;
  CalcRow(t, "outdate", 0, ctx);
  EXPECT_EQ(t.Text("yxqdate", 0), "2016-01-01");
}
