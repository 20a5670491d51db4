// The purchase return against the stand-in: a receipt raises the stock, a
// return pulled from it lowers it; the goods-leaving checks sum the lines of
// the same goods, warehouse and batch; refunds, balances, print variables.
#include <QApplication>
#include <QKeyEvent>

#include "PurchaseFixture.h"
#include "common/AppDir.h"
#include "common/IniFile.h"
#include "client/bills/extras/PrintLimit.h"
#include "client/bills/purchase/fuBillJHD.h"
#include "client/bills/OutgoingStock.h"
#include "client/bills/purchase/fuBillJHHHD.h"
#include "client/bills/purchase/fuBillJHTHD.h"
#include "client/bills/purchase/fuBillTHSQD.h"
#include "client/common/controls/NumberEdit.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/NumberFormat.h"
#include "support/Keys.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

struct Return : PurchaseFixture {
  std::unique_ptr<TfrmBillJHTHD> ret(qint64 id = 0) { return open<TfrmBillJHTHD>(id, "2005"); }
  // A posted receipt of `qty` of the first goods at `price`.
  qint64 receipt(double qty, double price, bool second = false) {
    auto r = open<TfrmBillJHD>(0, "2004");
    header(*r);
    line(*r, 0, qty, price, second);
    r->SaveBill(true);
    return r->BillId;
  }
  // The goods-leaving checks over a table of lines with a recorded server.
  struct Lines {
    bills::MemoryLineTable t{{"goodsid", "sp_sptype", "IntoStock_id", "IntoStockCode", "IntoStockname", "costmode",
                              "goodspc", "qty", "rate", "unitid", "costPrice", "s_orderid", "code", "fullname", "unitName"},
                             3};
    void add(int row, qint64 goods, double qty, int type = 0) {
      t.SetCell("goodsid", row, goods);
      t.SetCell("sp_sptype", row, type);
      t.SetCell("qty", row, qty);
      t.SetCell("rate", row, 1);
    }
  };
};

TEST_F(Return, PulledFromAReceiptAndPostedLowersTheStock) {
  ScriptedDialogs dialogs;
  const double start = stock(goods);
  const qint64 rid = receipt(10, 6);
  EXPECT_EQ(stock(goods), start + 10);

  auto f = ret();
  EXPECT_EQ(f->PageTitle(), "进货退货单");
  f->Roles().partner->SetRecord(QString::number(supplier), "", "供应商");
  const QString ownCode = f->edBillCode()->Text();
  pick(dialogs, code(rid));
  f->btnjhddClick();
  EXPECT_EQ(f->edBillCode()->Text(), ownCode);
  ASSERT_EQ(f->Lines().GoodsRows().size(), 1u);
  EXPECT_EQ(f->Lines().Number("qty", 0), 10);
  EXPECT_EQ(f->Lines().Id("s_id", 0), rid);
  EXPECT_GT(f->Lines().Id("s_orderid", 0), 0);
  EXPECT_EQ(f->Roles().warehouse->KeyText(), QString::number(warehouse));
  f->Lines().SetCell("qty", 0, 4);
  f->CalcRow("qty", 0);
  EXPECT_EQ(f->Lines().Number("taxTotalSum", 0), 24);
  // the supplier refunds 24 into one account: one row with the money received
  DataSet accounts;
  dmMain().ExecQuery("SELECT id FROM baseKM WHERE sonnum = 0 ORDER BY id", accounts);
  f->Roles().payAccount->SetRecord(accounts.fieldByName("id").asString(), "", "现金");
  f->Roles().payAmount->SetValue(24);
  DataSet rows;
  f->SaveAccounts(rows);
  ASSERT_EQ(rows.recordCount(), 1);
  EXPECT_EQ(rows.fieldByName("dbtotal").asFloat(), 24);
  EXPECT_EQ(rows.fieldByName("Lendtotal").asFloat(), 0);
  f->CheckBill(true);
  ASSERT_TRUE(f->CheckBeforePost(true));
  f->SaveBill(true);
  EXPECT_EQ(stock(goods), start + 6);

  auto p = ret(f->BillId);
  EXPECT_EQ(p->PageMode(), 2);
  EXPECT_EQ(p->Lines().Number("qty", 0), 4);
  EXPECT_EQ(p->Lines().Id("s_id", 0), rid);
}

TEST_F(Return, LinesOfTheSameGoodsAndWarehouseAreSummedBeforeTheStockCheck) {
  ScriptedDialogs dialogs;
  receipt(5, 2, true);
  const double have = stock(goods2);
  ASSERT_GE(have, 5);
  Lines l;
  l.add(0, goods2, have / 2 + 1);
  l.add(1, goods2, have / 2 + 1);
  // each line alone is covered, both together are not
  const std::vector<bills::OutgoingLine> need = bills::SumOutgoingLines(l.t, warehouse);
  ASSERT_EQ(need.size(), 1u);
  EXPECT_EQ(need[0].qty, have + 2);
  int queries = 0;
  QString shortage;
  bills::OutgoingCheckServices s;
  s.query = [&](const QString& sql, DataSet& ds) {
    ++queries;
    dmMain().ExecQuery(sql, ds);
  };
  s.confirmNegative = [&](int kind, const QString& list) {
    EXPECT_EQ(kind, 1);
    shortage = list;
    return false;
  };
  s.askCost = [](const QString&, double&) { return false; };
  bills::OutgoingCheckInput in;
  in.headerWarehouse = warehouse;
  in.realStock = true;
  EXPECT_FALSE(bills::CheckOutgoingStock(in, l.t, s));
  EXPECT_TRUE(shortage.contains(" select 1 as row,")) << shortage.toStdString();
  EXPECT_TRUE(shortage.contains(QString(" as fkcQty")));
  // the shortage list runs on the server as the warning list does
  DataSet ds;
  dmMain().ExecQuery(shortage, ds);
  ASSERT_EQ(ds.recordCount(), 1);
  EXPECT_EQ(ds.fieldByName("fkcQty").asFloat(), -2);
  EXPECT_EQ(queries, 1);

  // services only (goods type 1): no query is sent at all
  Lines services;
  services.add(0, goods2, 1000, 1);
  queries = 0;
  in.virtualStock = true;
  in.allowNegative = true;
  EXPECT_TRUE(bills::CheckOutgoingStock(in, services.t, s));
  EXPECT_EQ(queries, 0);
}

TEST_F(Return, BatchLinesAreCheckedAgainstTheirBatch) {
  Lines l;
  l.add(0, goods, 2);
  l.add(1, goods, 2);
  l.add(2, goods, 2);
  for (int r : {0, 1, 2}) l.t.SetCell("costmode", r, 1);
  l.t.SetCell("goodspc", 0, 7);
  l.t.SetCell("goodspc", 1, 8);
  l.t.SetCell("goodspc", 2, 7);
  const std::vector<bills::OutgoingLine> need = bills::SumOutgoingLines(l.t, warehouse);
  ASSERT_EQ(need.size(), 2u);
  EXPECT_EQ(need[0].batchId, 7);
  EXPECT_EQ(need[0].qty, 4);
  EXPECT_EQ(need[1].row, 2);
  EXPECT_TRUE(bills::RealStockQuery(need).contains("dbo.fnGetStockQty(" + QString::number(goods) + "," +
                                                   QString::number(warehouse) + ",7)"));
}

TEST_F(Return, CostPriceAskedOnceForGoodsWithoutStockOrCost) {
  Lines l;
  l.add(0, 999999, 1);
  l.add(2, 999999, 1);
  l.t.SetCell("s_orderid", 1, 5);
  int asked = 0;
  bills::OutgoingCheckServices s;
  s.query = [](const QString& sql, DataSet& ds) { dmMain().ExecQuery(sql, ds); };
  s.confirmNegative = [](int, const QString&) { return true; };
  s.askCost = [&](const QString& label, double& v) {
    ++asked;
    EXPECT_TRUE(label.startsWith("编号："));
    v = 3.5;
    return true;
  };
  bills::OutgoingCheckInput in;
  in.headerWarehouse = warehouse;
  in.allowNegative = true;
  EXPECT_TRUE(bills::CheckOutgoingStock(in, l.t, s));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(l.t.Number("costPrice", 0), 3.5);
  EXPECT_EQ(l.t.Number("costPrice", 2), 3.5);
  // a draft is never asked
  l.t.SetCell("costPrice", 0, 0);
  l.t.SetCell("costPrice", 2, 0);
  in.posting = false;
  EXPECT_TRUE(bills::CheckOutgoingStock(in, l.t, s));
  EXPECT_EQ(asked, 1);
}

TEST_F(Return, RefundBalanceAndPrintVariables) {
  ScriptedDialogs dialogs;
  auto f = ret();
  header(*f);
  line(*f, 0, 10, 30);
  f->Roles().discountAmount->SetValue(0);
  f->Roles().payAmount->SetValue(100);
  f->ShowPartnerBalance();
  EXPECT_EQ(f->StatusPanel(3)->text(), "-200");
  EXPECT_EQ(f->Roles().remainingLabel->text(), "优惠后金额：300");
  // printing hands over the print count and the print keys like every document
  QStringList vars;
  f->AddPrintVariables(vars);
  EXPECT_TRUE(vars.filter(billprint::kPrintCountVariable).size() == 1) << vars.join("|").toStdString();
  // and the export key of the page (right 89; the administrator holds it)
  EXPECT_EQ(PrintIni().readString("PRINT", "OUTEXCEL"), "YES");
}

TEST_F(Return, DraftSkipsTheStockCheckAndNumberOptionApplies) {
  ScriptedDialogs dialogs;
  auto f = ret();
  header(*f);
  line(*f, 0, 100000, 1);
  Sys().SysOptions[2012] = true;
  f->btnBillSaveToDraftClick();  // far more than the stock: a draft saves anyway
  EXPECT_GT(number("SELECT count(*) FROM djindex WHERE djType = 6 AND dj_state = 1"), 0);
  Sys().SysOptions.remove(2012);
  auto g = ret();
  header(*g);
  line(*g, 0, 1, 1);
  g->edBillCode()->SetText("");
  Sys().SysOptions[2016] = true;
  EXPECT_THROW(g->CheckBill(false), Error);
  Sys().SysOptions.remove(2016);
}

}  // namespace

namespace {

// The manufacturer return request: pulled from a receipt like a return,
// checked against the stock, but it moves neither stock nor money.
TEST_F(Return, ReturnRequestMovesNoStockAndSendsNoAccountRows) {
  ScriptedDialogs dialogs;
  const qint64 rid = receipt(3, 2);
  const double before = stock(goods);
  auto f = open<TfrmBillTHSQD>(0, "2035");
  EXPECT_EQ(f->PageTitle(), "退货申请单");
  EXPECT_TRUE(f->lowerPanel()->isHidden());
  f->Roles().partner->SetRecord(QString::number(supplier), "", "供应商");
  pick(dialogs, code(rid));
  f->btnjhddClick();
  ASSERT_EQ(f->Lines().GoodsRows().size(), 1u);
  EXPECT_EQ(f->Lines().Id("s_id", 0), rid);
  DataSet rows;
  f->SaveAccounts(rows);
  EXPECT_EQ(rows.recordCount(), 0);
  f->CheckBill(true);
  ASSERT_TRUE(f->CheckBeforePost(true));
  f->SaveBill(true);
  EXPECT_EQ(stock(goods), before);
  auto p = open<TfrmBillTHSQD>(f->BillId, "2035");
  EXPECT_EQ(p->PageMode(), 2);
  EXPECT_EQ(p->Lines().Number("qty", 0), 3);
}

TEST_F(Return, GoodsGoingBackPickTheirBatch) {
  ScriptedDialogs dialogs;
  receipt(10, 6);  // a batch in the warehouse
  const qint64 emptyWarehouse = qint64(number("SELECT id FROM baseCK WHERE sonnum = 0 ORDER BY id DESC"));
  ASSERT_NE(emptyWarehouse, warehouse);
  std::unique_ptr<TfrmBillAbstract> forms[] = {ret(), open<TfrmBillTHSQD>(0, "2035"), open<TfrmBillJHHHD>(0, "2006")};
  for (auto& f : forms) {
    SCOPED_TRACE(f->PageTitle().toStdString());
    f->SelectGrid(0);
    header(*f);
    if (f->GridWarehouse() != f->Roles().warehouse) {
      // the exchange: the batches of 换出仓库, not of the incoming warehouse
      f->GridWarehouse()->SetRecord(QString::number(warehouse), "", "仓库");
      f->Roles().warehouse->SetRecord(QString::number(emptyWarehouse), "", "空仓库");
    }
    line(*f, 0, 1, 6);
    BandedGrid* g = f->CurrentGrid();
    const int batch = g->columnIndex("ph");
    ASSERT_GE(batch, 0);
    // the request's batch is typed, the others' only picked by a double click
    EXPECT_EQ(g->column(batch).editable, f->BillType == 72);
    EXPECT_FALSE(g->column(batch).tags.button);
    EXPECT_TRUE(f->GridEditing(0, "ph"));
    f->Lines().SetCell("costmode", 0, "1");  // goods kept by batch
    dialogs.answer(1);
    f->SetFocusedRow(0);
    f->CellButtonClick(0, "ph");  // the double click
    ASSERT_NE(dialogs.last("selectbatch"), nullptr);
    EXPECT_GT(f->Lines().Id("goodspc", 0), 0);
    EXPECT_EQ(f->Lines().Id("IntoStock_id", 0), warehouse);  // the batch is one of the grid's warehouse
    EXPECT_EQ(f->Lines().Number("qty", 0), 1);
    dialogs.clear();
  }
}

}  // namespace

namespace {

// Where a return request differs from a return: prices checked for drafts
// too, no barcode box (F7), no Tab stop on its default discount.
TEST_F(Return, RequestAgainstAReturn) {
  ScriptedDialogs dialogs;
  auto request = open<TfrmBillTHSQD>(0, "2035");
  auto back = ret();
  for (TfrmBillAbstract* f : std::initializer_list<TfrmBillAbstract*>{request.get(), back.get()}) {
    header(*f);
    line(*f, 0, 1, 0);
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent key(type, Qt::Key_F7, Qt::NoModifier);
      QApplication::sendEvent(f, &key);
    }
  }
  try {
    request->CheckBill(false);
    ADD_FAILURE() << "a request's draft without a price passed";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "第 1 行输入错误:单价必须大于零！");
  }
  EXPECT_NO_THROW(back->CheckBill(false));
  EXPECT_THROW(back->CheckBill(true), Error);
  EXPECT_TRUE(request->findChild<QWidget*>("panBarcode")->isHidden());
  EXPECT_FALSE(back->findChild<QWidget*>("panBarcode")->isHidden());
  EXPECT_FALSE(request->Roles().billDiscount->editor()->focusPolicy() & Qt::TabFocus);
  EXPECT_TRUE(back->Roles().billDiscount->editor()->focusPolicy() & Qt::TabFocus);
}

// The request's default discount is typed like the others: at most eleven
// digits with the discount's decimals, and only a factor of 0 to 1 is spread
// over the lines.
TEST_F(Return, RequestDiscountTypedIsBoundAndSpreadOverTheLines) {
  ScriptedDialogs dialogs;
  auto f = open<TfrmBillTHSQD>(0, "2035");
  f->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
  header(*f);
  line(*f, 0, 2, 10);
  ThjLabeledCurrencyEdit* d = f->Roles().billDiscount;
  ASSERT_TRUE(d);
  EXPECT_EQ(d->MaxValue(), kMaxTypedNumber);
  EXPECT_EQ(d->numberEdit()->decimals(), DecimalsOf(NumberKind::Discount));
  auto typeDiscount = [&](const char* typed) {
    dialogs.clear();
    d->numberEdit()->setFocus();  // a click: Tab passes it by
    d->numberEdit()->selectAll();
    TypeKeys(QString::fromLatin1(typed));
  };
  typeDiscount("0.9");
  EXPECT_EQ(dialogs.last("info"), nullptr);
  EXPECT_EQ(d->Value(), 0.9);
  EXPECT_EQ(f->Lines().Number("discount", 0), 0.9);
  typeDiscount("1.5");
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "默认折扣率必须在 0...1 之间，如9折可输入 0.9");
  EXPECT_EQ(d->Value(), 0);
  EXPECT_TRUE(d->numberEdit()->hasFocus());
}

}  // namespace
