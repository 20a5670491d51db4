// The purchase exchange: two grids, four-decimal rows, the outgoing lines
// negated only inside the save request (also when it fails), the stock of
// both sides after posting, the incoming price warning by its own option.
#include "PurchaseFixture.h"
#include "support/Keys.h"
#include "support/StandIn.h"
#include "client/bills/purchase/fuBillHZD.h"
#include "client/bills/purchase/fuBillJHHHD.h"
#include "client/bills/purchase/fuBillTHSQD.h"
#include "common/Numbers.h"
#include "platform/grid/BandedGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace tovrin;
using namespace tovrin::test;

namespace {

QString GoodsCodeHeading() { return Sys().BaseFieldCaption(FieldKind::Goods + QStringLiteral("22")); }

struct Exchange : PurchaseFixture {
  qint64 warehouse2 = 0;
  void SetUp() override {
    PurchaseFixture::SetUp();
    DataSet ds;
    dmMain().ExecQuery("SELECT id FROM baseCK WHERE sonnum = 0 ORDER BY id DESC", ds);
    warehouse2 = ds.fieldByName("id").asInteger();
  }
  double stockIn(qint64 g, qint64 w) {
    return number(QString("SELECT ifnull(sum(qty), 0) FROM baseGoodsStock WHERE goodsid = %1 AND stockid = %2").arg(g).arg(w));
  }
  std::unique_ptr<TfrmBillJHHHD> filled() {
    auto f = open<TfrmBillJHHHD>(0, "2006");
    f->Roles().partner->SetRecord(QString::number(supplier), "", "供应商");
    f->edhcck()->SetRecord(QString::number(warehouse), "", "换出");
    f->Roles().warehouse->SetRecord(QString::number(warehouse2), "", "换入");
    f->SelectGrid(0);
    line(*f, 0, 2, 10);
    f->SelectGrid(1);
    line(*f, 0, 3, 8, true);
    f->SelectGrid(0);
    return f;
  }
};

TEST(ExchangeRules, FourDecimalsAndNegation) {
  bills::MemoryLineTable t({"goodsid", "qty", "Total", "discounttotal", "Taxtotal", "taxTotalSum", "Price"}, 2);
  bills::FixedPointLines fixed(t);
  fixed.SetCell("Price", 0, 1.23456);
  EXPECT_EQ(t.Number("Price", 0), 1.2346);
  t.SetCell("Total", 0, 2.00005);
  EXPECT_EQ(fixed.Number("Total", 0), 2.0001);
  t.SetCell("goodsid", 0, 1);
  t.SetCell("qty", 0, 2);
  t.SetCell("taxTotalSum", 0, 22.6);
  t.SetCell("qty", 1, 5);  // no goods: untouched
  bills::NegateLines(t);
  EXPECT_EQ(t.Number("qty", 0), -2);
  EXPECT_EQ(t.Number("taxTotalSum", 0), -22.6);
  EXPECT_EQ(t.Number("Price", 0), 1.2346);
  EXPECT_EQ(t.Number("qty", 1), 5);
  bills::NegateLines(t);
  EXPECT_EQ(t.Number("qty", 0), 2);
}

TEST_F(Exchange, PostMovesBothSidesAndReloadShowsTheLinesAsEntered) {
  ScriptedDialogs dialogs;
  ASSERT_NE(warehouse, warehouse2);
  // stock to send back
  tovrin::test::FixtureSql(QString("INSERT INTO baseGoodsStock(goodsid, stockid, goodspc, qty, total) VALUES(%1, %2, 0, 10, 100)")
                          .arg(goods)
                          .arg(warehouse));
  const double out0 = stockIn(goods, warehouse), in0 = stockIn(goods2, warehouse2);
  auto f = filled();
  EXPECT_EQ(f->PageTitle(), "进货换货单");
  EXPECT_EQ(f->ExchangeTotals().difference.toDouble(), 4);  // 3 x 8 in, 2 x 10 out
  EXPECT_EQ(f->SaveHeader().value("total"), "4");
  if (const QString dir = qEnvironmentVariable("TOVRIN_SCREENS"); !dir.isEmpty()) {
    f->ShowPartnerBalance();
    EXPECT_TRUE(f->grab().save(dir + "/purchase_exchange_form.png"));
  }
  // the request carries the outgoing lines negated, the grid keeps them positive
  DataSet sent;
  sent.loadFromPacket(f->SaveLines());
  ASSERT_GE(sent.recordCount(), 1);
  EXPECT_EQ(sent.fieldByName("qty").asFloat(), -2);
  EXPECT_EQ(f->Lines().Number("qty", 0), 2);
  f->CheckBill(true);
  ASSERT_TRUE(f->CheckBeforePost(true));
  f->SaveBill(true);
  EXPECT_EQ(stockIn(goods, warehouse), out0 - 2);
  EXPECT_EQ(stockIn(goods2, warehouse2), in0 + 3);
  EXPECT_EQ(f->Lines().Number("qty", 0), 2);

  auto p = open<TfrmBillJHHHD>(f->BillId, "2006");
  EXPECT_EQ(p->PageMode(), 2);
  p->SelectGrid(0);
  EXPECT_EQ(p->Lines().Number("qty", 0), 2);
  EXPECT_EQ(p->Lines().Number("taxTotalSum", 0), 20);
  p->SelectGrid(1);
  EXPECT_EQ(p->Lines().Id("goodsid", 0), goods2);
  EXPECT_EQ(p->Lines().Number("qty", 0), 3);
  EXPECT_EQ(p->edhcck()->KeyText(), QString::number(warehouse));
}

TEST_F(Exchange, PrintDetailListsBothSidesAsEntered) {
  ScriptedDialogs dialogs;
  auto f = filled();
  DataSet d;
  f->BuildPrintDetail(d);
  ASSERT_EQ(d.recordCount(), 4);  // out, empty, heading, in
  d.first();
  EXPECT_EQ(d.fieldByName("数量").asFloat(), 2);
  d.next();
  d.next();
  EXPECT_TRUE(d.fieldByName(GoodsCodeHeading()).asString().startsWith("换入"));
  d.next();
  EXPECT_EQ(d.fieldByName("数量").asFloat(), 3);
  // a negative payment cannot be spread over accounts
  f->Roles().payAmount->SetValue(-5);
  f->btnfkjeClick();
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "收(付)款金额为负时,不能使用多账户");
}

TEST_F(Exchange, AFailedSaveLeavesTheOutgoingLinesAsTheyWere) {
  ScriptedDialogs dialogs;
  auto f = filled();
  f->Roles().partner->SetRecord("987654", "", "不存在");
  EXPECT_THROW(f->SaveBill(true), Error);
  f->SelectGrid(0);
  EXPECT_EQ(f->Lines().Number("qty", 0), 2);
  EXPECT_EQ(f->Lines().Number("taxTotalSum", 0), 20);
}

TEST_F(Exchange, BothGridsNeedLinesAndAPaymentOfEitherSignItsAccount) {
  ScriptedDialogs dialogs;
  auto f = filled();
  f->Roles().payAmount->SetValue(-20);
  try {
    f->CheckBill(true);
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "请输入付款账户");
  }
  f->Roles().payAmount->SetValue(0);
  f->SelectGrid(1);
  f->SetRowCount(0);
  f->SetRowCount(5);
  try {
    f->CheckBill(true);
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "必须录入明细数据！");
  }
}

TEST_F(Exchange, IncomingPriceWarningRunsByItsOwnOption) {
  ScriptedDialogs dialogs;
  test::FixtureSql(QString("UPDATE baseGoodsUnit SET latestBuyPrice = 4 WHERE id = %1").arg(unit2));
  auto f = filled();  // incoming at 8 against a latest purchase price of 4
  Sys().AllowNegativeStock = false;
  Sys().SysOptions[2036] = true;
  dialogs.cancel();  // the warning list is refused
  EXPECT_FALSE(f->CheckBeforePost(true));
  ASSERT_NE(dialogs.last("warninglist"), nullptr);
  Sys().SysOptions[2036] = false;
  EXPECT_TRUE(f->CheckBeforePost(true));
  Sys().SysOptions.remove(2036);
}

TEST_F(Exchange, EachGridWorksWithItsOwnWarehouse) {
  ScriptedDialogs dialogs;
  Sys().SysOptions[2005] = true;  // every line carries its warehouse
  tovrin::test::FixtureSql(QString("INSERT INTO baseGoodsStock(goodsid, stockid, goodspc, qty, total) VALUES(%1, %2, 0, 10, 100)")
                          .arg(goods)
                          .arg(warehouse));
  const double out0 = stockIn(goods, warehouse), other0 = stockIn(goods, warehouse2);
  auto f = filled();
  f->SelectGrid(0);
  EXPECT_EQ(f->GridWarehouse(), f->edhcck());
  EXPECT_EQ(f->Lines().Id("IntoStock_id", 0), warehouse);  // the outgoing line leaves 换出仓库
  f->SelectGrid(1);
  EXPECT_EQ(f->Lines().Id("IntoStock_id", 0), warehouse2);
  // the barcode check names the grid's warehouse
  f->SelectGrid(0);
  f->edhcck()->Clear();
  f->ShowBarcodeEntry(false);
  f->edBarCodeKeyDown();
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_TRUE(dialogs.last("info")->text.contains("换出仓库"));
  f->edhcck()->SetRecord(QString::number(warehouse), "", "换出");
  f->CheckBill(true);
  ASSERT_TRUE(f->CheckBeforePost(true));
  f->SaveBill(true);
  EXPECT_EQ(stockIn(goods, warehouse), out0 - 2);
  EXPECT_EQ(stockIn(goods, warehouse2), other0);
  Sys().SysOptions.remove(2005);
}

TEST_F(Exchange, MoneyBackCostsBalancesAndTheNewDocument) {
  ScriptedDialogs dialogs;
  DataSet ds;
  dmMain().ExecQuery("SELECT id FROM baseKM WHERE sonnum = 0 ORDER BY id", ds);
  auto f = filled();
  // money the supplier pays back: a negative payment with its account passes
  f->Roles().payAmount->SetValue(-5);
  f->Roles().payAccount->SetRecord(ds.field(0).asString(), "", "现金");
  EXPECT_NO_THROW(f->CheckBill(true));
  f->Roles().payAmount->SetValue(0);
  // the incoming lines carry their cost
  f->SelectGrid(1);
  EXPECT_EQ(f->Lines().Number("costTotal", 0), 24);
  EXPECT_EQ(f->Lines().Number("costPrice", 0), 8);
  // the print masks cost figures without the cost right
  // (the form's grids take the right when the form is made)
  Sys().RightFlags["6003"] = false;
  {
    auto hidden = filled();
    DataSet d;
    hidden->BuildPrintDetail(d);
    d.first();
    EXPECT_EQ(d.fieldByName("单价").asString(), "*");
    EXPECT_EQ(d.fieldByName("金额").asString(), "*");
    EXPECT_EQ(d.fieldByName("数量").asFloat(), 2);
  }
  Sys().RightFlags["6003"] = true;
  // the posted document shows the supplier's balances
  tovrin::test::FixtureSql(QString("INSERT INTO baseGoodsStock(goodsid, stockid, goodspc, qty, total) VALUES(%1, %2, 0, 10, 100)")
                          .arg(goods)
                          .arg(warehouse));
  f->SelectGrid(0);
  f->SaveBill(true);
  auto p = open<TfrmBillJHHHD>(f->BillId, "2006");
  const QString payable = FloatToStr(RoundMoney(
      number(QString("SELECT yftotal - ystotal FROM baseWLDW WHERE id = %1").arg(supplier))));
  EXPECT_EQ(p->StatusPanel(5)->text(), payable);
  // a new exchange keeps 换出仓库
  f->NewBill();
  EXPECT_EQ(f->edhcck()->KeyText(), QString::number(warehouse));
}

}  // namespace

namespace {

struct ExchangeChecks : Exchange {};

// The header in its order: the partner, then 换入仓库 and 换出仓库; the
// prices of every goods type count on either side.
TEST_F(ExchangeChecks, HeaderInItsOrderAndEveryGoodsTypePriced) {
  ScriptedDialogs dialogs;
  auto f = filled();
  f->Roles().partner->Clear();
  f->Roles().warehouse->Clear();
  auto failure = [&f](bool posting) {
    try {
      f->CheckBill(posting);
    } catch (const Error& e) {
      return e.message();
    }
    return QString();
  };
  EXPECT_EQ(failure(true), "[往来单位]不能为空，请重新输入");
  f->Roles().partner->SetRecord(QString::number(supplier), "", "供应商");
  f->edhcck()->Clear();
  EXPECT_EQ(failure(true), "[换入仓库]不能为空，请重新输入");
  f->Roles().warehouse->SetRecord(QString::number(warehouse2), "", "换入");
  EXPECT_EQ(failure(true), "[换出仓库]不能为空，请重新输入");
  f->edhcck()->SetRecord(QString::number(warehouse), "", "换出");
  f->SelectGrid(1);
  f->Lines().SetCell("sp_sptype", 0, 1);
  f->Lines().SetCell("Price", 0, 0.0);
  f->CalcRow("price", 0);
  EXPECT_EQ(failure(false), "");
  EXPECT_EQ(failure(true), "第 1 行输入错误:单价必须大于零！");
}

}  // namespace

namespace {

// A new exchange after a saved one starts without the totals of the last.
TEST_F(ExchangeChecks, ANewExchangeStartsWithoutTheLastTotals) {
  ScriptedDialogs dialogs;
  auto f = filled();
  f->ShowPartnerBalance();
  ASSERT_EQ(f->findChild<QLabel*>("lbhcQty")->text(), "换出数量：2");
  f->NewBill();
  for (const char* name : {"lbhcQty", "lbhcTotal", "lbhrqty", "lbhrTotal", "lbhhce"})
    EXPECT_TRUE(f->findChild<QLabel*>(name)->text().isEmpty()) << name;
}

}  // namespace

namespace {

// What posting moves, by hand: the goods sent back leave 换出仓库 at what the
// supplier credits for them, the goods taken come into 换入仓库 at their
// amount, the payable grows by the difference less the payment, and the
// payment (or the money paid back) moves the account.
TEST_F(ExchangeChecks, PostingMovesStockPayableAndAccountByTheDifference) {
  ScriptedDialogs dialogs;
  const qint64 cash = qint64(number("SELECT min(id) FROM baseKM WHERE sonnum = 0"));
  tovrin::test::FixtureSql(QString("INSERT INTO baseGoodsStock(goodsid, stockid, goodspc, qty, total) VALUES(%1, %2, 0, 10, 100)")
                               .arg(goods)
                               .arg(warehouse));
  auto value = [&](qint64 g, qint64 w) {
    return number(QString("SELECT ifnull(round(sum(total), 4), 0) FROM baseGoodsStock WHERE goodsid = %1 AND stockid = %2")
                      .arg(g)
                      .arg(w));
  };
  auto payable = [&] { return number(QString("SELECT yftotal - ystotal FROM baseWLDW WHERE id = %1").arg(supplier)); };
  auto balance = [&] {
    return number(QString("SELECT qctotal + ifnull((SELECT sum(dbTotal - LendTotal) FROM djKmDetail WHERE dj_state = 2 AND "
                          "km_id = %1), 0) FROM baseKM WHERE id = %1")
                      .arg(cash));
  };
  struct Case {
    double outQty, outPrice, inQty, inPrice, payment;
    double difference, panel3, payableChange;
  };
  const Case cases[] = {
      {2, 12, 4, 6, 0, 0, 0, 0},    // 24 out against 24 in
      {2, 12, 4, 8, 5, 8, 3, 3},    // 32 in: 8 more owed, 5 of it paid
      {2, 12, 4, 5, -4, -4, 0, 0},  // 20 in: the supplier pays the 4 back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inPrice);
    const double out0 = stockIn(goods, warehouse), outValue0 = value(goods, warehouse);
    const double in0 = stockIn(goods2, warehouse2), inValue0 = value(goods2, warehouse2);
    const double payable0 = payable(), cash0 = balance();
    auto f = open<TfrmBillJHHHD>(0, "2006");
    f->Roles().partner->SetRecord(QString::number(supplier), "", "供应商");
    f->edhcck()->SetRecord(QString::number(warehouse), "", "换出");
    f->Roles().warehouse->SetRecord(QString::number(warehouse2), "", "换入");
    f->SelectGrid(0);
    line(*f, 0, c.outQty, c.outPrice);
    f->SelectGrid(1);
    line(*f, 0, c.inQty, c.inPrice, true);
    if (c.payment != 0) {
      f->Roles().payAccount->SetRecord(QString::number(cash), "", "现金");
      f->Roles().payAmount->SetValue(c.payment);
    }
    f->ShowPartnerBalance();
    EXPECT_EQ(f->SaveHeader().value("total"), FloatToStr(c.difference));
    EXPECT_EQ(f->findChild<QLabel*>("lbhhce")->text(), "换货差额：" + FloatToStr(c.difference));
    EXPECT_EQ(f->StatusPanel(3)->text(), FloatToStr(c.panel3));  // 本次应付: difference - discount - payment
    f->CheckBill(true);
    ASSERT_TRUE(f->CheckBeforePost(true));
    f->SaveBill(true);
    EXPECT_EQ(stockIn(goods, warehouse), out0 - c.outQty);
    EXPECT_EQ(value(goods, warehouse), outValue0 - c.outQty * c.outPrice);
    EXPECT_EQ(stockIn(goods2, warehouse2), in0 + c.inQty);
    EXPECT_EQ(value(goods2, warehouse2), inValue0 + c.inQty * c.inPrice);
    EXPECT_NEAR(payable(), payable0 + c.payableChange, 1e-9);
    EXPECT_NEAR(balance(), cash0 - c.payment, 1e-9);
  }
}

// An outgoing line leaves from a definite batch: its batch cell is not
// typed, a double click on it opens the batch picker for 换出仓库; the
// incoming line's batch is typed.
TEST_F(ExchangeChecks, OutgoingBatchIsPickedByADoubleClickIncomingTyped) {
  ScriptedDialogs dialogs;
  auto f = filled();
  for (int g : {0, 1}) {
    f->SelectGrid(g);
    BandedGrid* grid = f->CurrentGrid();
    for (const char* field : {"ph", "outdate", "yxqdate"})
      EXPECT_EQ(grid->column(grid->columnIndex(field)).editable, g == 1) << field;
    EXPECT_FALSE(grid->column(grid->columnIndex("ph")).tags.button);
  }
  f->resize(1200, 700);
  f->show();
  f->SelectGrid(0);
  f->Lines().SetCell("costmode", 0, "1");  // goods kept by batch
  BandedGrid* g = f->dbX();
  g->setColumnVisible(g->columnIndex("ph"), true);
  QTableView* v = g->tableView();
  const QModelIndex at = v->model()->index(0, g->columnIndex("ph"));
  v->scrollTo(at);
  const QPoint point = v->visualRect(at).center();
  dialogs.cancel();
  test::DoubleClickAt(v->viewport(), point);
  EXPECT_EQ(v->indexWidget(at), nullptr);  // no editor opened on the batch
  ASSERT_NE(dialogs.last("selectbatch"), nullptr);
}

}  // namespace

namespace {

// 换货类型 is chosen by a click: Tab through the header passes it; a new
// exchange keeps the kind (and the two warehouses) of the last one.
TEST_F(ExchangeChecks, TabPassesTheExchangeKindAndANewExchangeKeepsIt) {
  ScriptedDialogs dialogs;
  auto f = filled();
  f->NewBill();
  f->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
  auto* kind = f->findChild<ThjLabeledComboBox*>("cbhhlx");
  ASSERT_NE(kind, nullptr);
  ASSERT_TRUE(f->Roles().partner->isAncestorOf(FocusedWidget()));
  QStringList passed;
  for (int i = 0; i < 15 && !f->CurrentGrid()->isAncestorOf(FocusedWidget()); ++i) {
    PressKey(Qt::Key_Tab);
    EXPECT_FALSE(kind->isAncestorOf(FocusedWidget())) << "Tab stopped in 换货类型 after " << passed.join(",").toStdString();
    for (QWidget* w = FocusedWidget(); w && w != f.get(); w = w->parentWidget())
      if (w->inherits("tovrin::ThjLabeledControl") || w->objectName().startsWith("dbX")) {
        passed << w->objectName();
        break;
      }
  }
  EXPECT_TRUE(passed.contains("edhrck")) << passed.join(",").toStdString();
  kind->SetItemIndex(1);
  EXPECT_EQ(f->SaveHeader().value("hhlx"), "1");
  f->NewBill();
  EXPECT_EQ(f->SaveHeader().value("hhlx"), "1");
  EXPECT_EQ(f->Roles().warehouse->KeyText(), QString::number(warehouse2));
}

}  // namespace

namespace {

// The option that requires a document number holds for the gift receipt;
// the exchange and the return request are checked without their number.
TEST_F(ExchangeChecks, OnlyTheGiftReceiptRefusesAnEmptyNumber) {
  ScriptedDialogs dialogs;
  Sys().SysOptions[2016] = true;
  std::unique_ptr<TfrmBillAbstract> exchange = filled();
  std::unique_ptr<TfrmBillAbstract> request = open<TfrmBillTHSQD>(0, "2035");
  std::unique_ptr<TfrmBillAbstract> gift = open<TfrmBillHZD>(0, "2024");
  for (TfrmBillAbstract* f : {request.get(), gift.get()}) {
    header(*f);
    line(*f, 0, 2, 5);
  }
  const struct {
    TfrmBillAbstract* form;
    QString failure;
  } cases[] = {{exchange.get(), ""}, {request.get(), ""}, {gift.get(), "单据编号不能为空！"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form->PageTitle().toStdString());
    c.form->edBillCode()->SetText("");
    QString failure;
    try {
      c.form->CheckBill(true);
    } catch (const Error& e) {
      failure = e.message();
    }
    EXPECT_EQ(failure, c.failure);
  }
  Sys().SysOptions.remove(2016);
}

}  // namespace

namespace {

// Each grid keeps its own layout, under the title + "Up" and + "Down": a
// width changed in the upper grid is stored on closing and comes back
// there, leaving the lower one.
TEST_F(ExchangeChecks, EachGridKeepsItsOwnLayout) {
  ScriptedDialogs dialogs;
  int upper = 0, lower = 0;
  {
    auto f = open<TfrmBillJHHHD>(0, "2006");
    BandedGrid* up = f->dbX();
    upper = up->columnWidth(up->columnIndex("qty")) + 37;
    lower = f->dbX2()->columnWidth(f->dbX2()->columnIndex("qty"));
    up->setColumnWidth(up->columnIndex("qty"), upper);
    ASSERT_TRUE(f->close());  // closing stores both layouts
  }
  auto g = open<TfrmBillJHHHD>(0, "2006");
  EXPECT_EQ(g->dbX()->columnWidth(g->dbX()->columnIndex("qty")), upper);
  EXPECT_EQ(g->dbX2()->columnWidth(g->dbX2()->columnIndex("qty")), lower);
  // put the shared layout back for the other tests
  g->dbX()->setColumnWidth(g->dbX()->columnIndex("qty"), upper - 37);
  g->close();
}

}  // namespace

namespace {

// A scan while the incoming grid is in use and no 换入仓库 is chosen names
// that warehouse and adds nothing.
TEST_F(ExchangeChecks, ScanIntoTheIncomingGridNeedsItsWarehouse) {
  ScriptedDialogs dialogs;
  auto f = filled();
  f->Roles().warehouse->Clear();
  f->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
  f->dbX2()->tableView()->setFocus();  // the lower grid in use
  QApplication::processEvents();
  ASSERT_EQ(f->SelectedGrid(), 1);
  const size_t before = f->Lines().GoodsRows().size();
  PressKey(Qt::Key_F7);
  auto* box = f->findChild<QLineEdit*>("edBarCode");
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(FocusedWidget(), box);
  TypeKeys("6901234567890");
  PressKey(Qt::Key_Return);
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "请先选择[ 换入仓库 ]再扫描条码！");
  f->SelectGrid(1);
  EXPECT_EQ(f->Lines().GoodsRows().size(), before);
}

}  // namespace
