// The stock forms against the stand-in: each opened by its module, entered,
// posted and reloaded; the stock and its value after posting and after a
// red reversal against figures computed by hand.
#include "StockFixture.h"
#include "client/bills/stock/StockFamily.h"
#include "client/bills/stock/fuBillBSD.h"
#include "client/bills/stock/fuBillBYD.h"
#include "client/bills/stock/fuBillPHTZD.h"
#include "client/bills/stock/fuBillQTCKD.h"
#include "client/bills/stock/fuBillQTRKD.h"
#include "client/bills/FormOfModule.h"
#include "platform/grid/BandedGrid.h"
#include "support/Keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace tovrin;
using namespace tovrin::test;

namespace {

struct StockForms : StockFixture {};

QString Failure(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.message();
  }
  return QString();
}

}  // namespace

TEST(StockFormsRegistry, EveryFormOpensByItsModule) {
  struct Case {
    int module, type;
    const char* title;
  } cases[] = {{201701, 12, "报损单"},     {201702, 13, "报溢单"},     {201703, 11, "其它入库单"},
               {201704, 10, "其它出库单"}, {201705, 15, "同价调拨单"}, {201706, 16, "变价调拨单"},
               {201707, 14, "成本调价单"}, {201710, 73, "批号调整单"}, {202201, 56, "仓库入库单"},
               {202202, 57, "仓库出库单"}, {202203, 58, "仓库调拨单"}};
  for (const Case& c : cases) {
    const std::unique_ptr<QWidget> owner = test::FormOfModule(c.module, c.type, c.title);
    ASSERT_TRUE(owner) << c.module;
  }
}

TEST_F(StockForms, ReceiptLossOverflowIssuePostedAndReversed) {
  ScriptedDialogs dialogs;
  // other receipt: 10 at 6 into warehouse 3
  auto r = open<TfrmBillQTRKD>(0, "201703");
  r->Roles().partner->SetRecord(QString::number(supplier), "", "供应商");
  warehouse(r->Roles().warehouse, w3);
  auto* account = r->findChild<ThjLabeledButtonEdit*>("edkjkm");
  ASSERT_TRUE(account);
  account->Clear();
  plainLine(*r, 0, 10, 6);
  EXPECT_EQ(r->Lines().Number("Total", 0), 60);
  EXPECT_EQ(Failure([&] { r->CheckBill(true); }), "[会计科目]不能为空，请重新输入");
  DataSet km;
  dmMain().ExecQuery("SELECT id FROM baseKM WHERE sonnum = 0 ORDER BY id", km);
  account->SetRecord(km.fieldByName("id").asString(), "", "科目");
  r->CheckBill(true);
  r->SaveBill(true);
  EXPECT_EQ(held(w3), Held(10, 60));

  // loss: 4 leave at their cost 6
  auto l = open<TfrmBillBSD>(0, "201701");
  EXPECT_EQ(l->Roles().warehouse->Caption(), "发货仓库");
  warehouse(l->Roles().warehouse, w3);
  plainLine(*l, 0, 4, 0, "total");
  EXPECT_EQ(l->Lines().Number("Total", 0), 24);
  EXPECT_EQ(l->Lines().Number("Price", 0), 6);
  l->CheckBill(true);
  ASSERT_TRUE(l->CheckBeforePost(true));
  EXPECT_EQ(l->Lines().Number("costPrice", 0), 6);
  l->SaveBill(true);
  const qint64 lossId = l->BillId;
  EXPECT_EQ(held(w3), Held(6, 36));

  // overflow: 2 found, at the cost price 6
  auto o = open<TfrmBillBYD>(0, "201702");
  warehouse(o->Roles().warehouse, w3);
  plainLine(*o, 0, 2);
  EXPECT_EQ(o->Lines().Number("Total", 0), 12);
  o->CheckBill(true);
  ASSERT_TRUE(o->CheckBeforePost(true));
  o->SaveBill(true);
  EXPECT_EQ(held(w3), Held(8, 48));

  // other issue: 3 leave at cost; the stock column shows the warehouse's stock
  auto i = open<TfrmBillQTCKD>(0, "201704");
  i->Roles().partner->SetRecord(QString::number(supplier), "", "供应商");
  warehouse(i->Roles().warehouse, w3);
  plainLine(*i, 0, 3);
  EXPECT_EQ(i->Lines().Number("Total", 0), 18);
  EXPECT_EQ(i->Lines().Number("stockQty", 0), 8);
  i->CheckBill(true);
  ASSERT_TRUE(i->CheckBeforePost(true));
  i->SaveBill(true);
  EXPECT_EQ(held(w3), Held(5, 30));

  // the loss reloads posted, read-only, with its figures
  auto back = open<TfrmBillBSD>(lossId, "201701");
  EXPECT_EQ(back->PageMode(), 2);
  EXPECT_TRUE(back->IsReadOnly());
  EXPECT_EQ(back->Lines().Number("qty", 0), 4);
  EXPECT_EQ(back->Lines().Number("Total", 0), 24);
  EXPECT_EQ(back->Roles().warehouse->KeyText(), QString::number(w3));

  // the red reversal of the loss brings its 4 back at the cost they left at
  redReverse(lossId);
  EXPECT_EQ(held(w3), Held(9, 54));
}

TEST_F(StockForms, DraftSkipsTheCostsAndPostingCompletesThem) {
  ScriptedDialogs dialogs;
  // warehouse 2 holds none of the goods
  auto l = open<TfrmBillBSD>(0, "201701");
  warehouse(l->Roles().warehouse, w2);
  plainLine(*l, 0, 1);
  l->btnBillSaveToDraftClick();
  const qint64 id = qint64(number("SELECT max(id) FROM djindex WHERE djType = 12 AND dj_state = 1"));
  ASSERT_GT(id, 0);
  EXPECT_EQ(number(QString("SELECT costprice FROM djList WHERE id = %1").arg(id)), 0);
  // posting the draft completes the line with the server's cost price
  auto d = open<TfrmBillBSD>(id, "201701");
  ASSERT_EQ(d->PageMode(), 1);
  ASSERT_TRUE(d->CheckBeforePost(true));
  EXPECT_EQ(d->Lines().Number("costPrice", 0),
            number(QString("SELECT dbo.fnGetCostPrice(%1, %2, 0, %3)").arg(plain).arg(w2).arg(plainUnit)));
  EXPECT_GT(d->Lines().Number("costPrice", 0), 0);
}

// The other issue completes missing cost prices only while the stock may
// go negative (otherwise the goods leave at what the stock holds).
TEST_F(StockForms, IssueCompletesCostsOnlyWithNegativeStock) {
  ScriptedDialogs dialogs;
  receiveInto(w3, 10, 6, false);
  const bool kept = Sys().AllowNegativeStock;
  for (const bool negative : {false, true}) {
    Sys().AllowNegativeStock = negative;
    auto i = open<TfrmBillQTCKD>(0, "201704");
    warehouse(i->Roles().warehouse, w3);
    plainLine(*i, 0, 1);
    ASSERT_TRUE(i->CheckBeforePost(true));
    EXPECT_EQ(i->Lines().Number("costPrice", 0), negative ? 6 : 0) << negative;
  }
  Sys().AllowNegativeStock = kept;
}

TEST_F(StockForms, PostAndPrintDoesNothingOnAPostedDocument) {
  ScriptedDialogs dialogs;
  auto o = open<TfrmBillBYD>(0, "201702");
  warehouse(o->Roles().warehouse, w2);
  plainLine(*o, 0, 1);
  o->SaveBill(true);
  const qint64 id = o->BillId;
  const double before = number("SELECT count(*) FROM djindex WHERE djType = 13");
  auto posted = open<TfrmBillBYD>(id, "201702");
  ASSERT_EQ(posted->PageMode(), 2);
  posted->btnSavePrintClick();  // the hot key reaches the handler though its button is disabled
  posted->btnBillSaveClick();
  EXPECT_EQ(number("SELECT count(*) FROM djindex WHERE djType = 13"), before);
  EXPECT_EQ(posted->BillId, id);
}

namespace {

// A double click on a line cell of the form, as the user gives it.
void DoubleClick(TfrmBillAbstract& f, const QString& field) {
  BandedGrid* g = f.CurrentGrid();
  g->setColumnVisible(g->columnIndex(field), true);
  QTableView* v = g->tableView();
  test::DoubleClickCellFromAnotherLine(v, v->model()->index(0, g->columnIndex(field)));
}

}  // namespace

// Per form: whether its batch cell can be typed in, whether a double click
// on it opens the batch picker of the header warehouse for goods kept in
// batches chosen by hand, and whether F7 shows the barcode box (only the
// other receipt and issue take scanned codes); on the issue a click into
// the partner editor opens the partner picker; only the overflow report
// opens the quantity page from the quantity cell itself (elsewhere from
// inside its editor). Every form keeps the unit
// relation text after the barcode.
TEST_F(StockForms, BatchCellBarcodeBoxAndUnitTextOfEachForm) {
  DataSet batch;
  dmMain().ExecQuery("SELECT s.goodsid FROM baseGoodsStock AS s JOIN basegoods AS g ON g.id = s.goodsid WHERE s.stockid = 1 "
                     "AND g.costmode = 1 AND s.goodspc > 0 AND s.Qty > 0 ORDER BY s.goodsid",
                     batch);
  ASSERT_GE(batch.recordCount(), 1);
  const qint64 g = batch.fieldByName("goodsid").asInteger();
  struct Case {
    std::function<std::unique_ptr<TfrmBillAbstract>()> open;
    const char* batchCell;
    bool typed;   // the batch number is typed in
    bool picker;  // a double click opens the batch picker
    bool barcode;
    bool partnerClick;  // a click into the partner editor opens its picker
    bool qtyCell;       // a double click on the quantity cell opens the quantity page
  };
  const Case cases[] = {
      {[&] { return std::unique_ptr<TfrmBillAbstract>(open<TfrmBillBSD>(0, "201701")); }, "ph", false, true, false, false, false},
      {[&] { return std::unique_ptr<TfrmBillAbstract>(open<TfrmBillBYD>(0, "201702")); }, "ph", true, false, false, false, true},
      {[&] { return std::unique_ptr<TfrmBillAbstract>(open<TfrmBillQTRKD>(0, "201703")); }, "ph", true, false, true, false, false},
      {[&] { return std::unique_ptr<TfrmBillAbstract>(open<TfrmBillQTCKD>(0, "201704")); }, "ph", false, true, true, true, false},
      {[&] { return std::unique_ptr<TfrmBillAbstract>(open<TfrmBillPHTZD>(0, "201710")); }, "ph_", false, true, false, false, false},
  };
  for (const Case& c : cases) {
    ScriptedDialogs dialogs;
    std::unique_ptr<TfrmBillAbstract> f = c.open();
    SCOPED_TRACE(f->GetPageTitle().toStdString());
    f->resize(1200, 600);
    BandedGrid* grid = f->CurrentGrid();
    EXPECT_EQ(grid->column(grid->columnIndex(c.batchCell)).editable, c.typed);
    const int unitText = grid->columnIndex("UnitRate");
    ASSERT_GE(unitText, 0);
    EXPECT_EQ(grid->column(unitText - 1).fieldName, "barcode");
    EXPECT_EQ(grid->column(unitText).taggedCaption, "[%F%]辅助单位");
    warehouse(f->Roles().warehouse, 1);
    GridLineTable& l = f->Lines();
    l.SetCell("goodsid", 0, g);
    for (const char* code : {"code", "goodsCode"}) l.SetCell(code, 0, "B1");
    for (const char* name : {"fullname", "goodsname"}) l.SetCell(name, 0, "批次商品");
    l.SetCell("costmode", 0, 1);
    l.SetCell("rate", 0, 1);
    l.SetCell("qty", 0, 1);
    dialogs.cancel();
    DoubleClick(*f, c.batchCell);
    EXPECT_EQ(dialogs.last("selectbatch") != nullptr, c.picker);
    dialogs.cancel();
    DoubleClick(*f, "qty");
    EXPECT_EQ(dialogs.last("fzxx") != nullptr, c.qtyCell);
    // the press only: elsewhere the release of F7 is the post-and-print hot key
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
    QApplication::sendEvent(f.get(), &press);
    EXPECT_EQ(!f->findChild<QWidget*>("panBarcode")->isHidden(), c.barcode);
    if (ThjLabeledButtonEdit* partner = f->Roles().partner) {
      dialogs.cancel();
      QTest::mouseClick(partner->lineEdit(), Qt::LeftButton);
      EXPECT_EQ(dialogs.last("selectbase") != nullptr, c.partnerClick);
    }
    f->Modified = false;
  }
}
