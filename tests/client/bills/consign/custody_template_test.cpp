// The shape every consignment, loan and outside-processing form shares,
// seen on the forms themselves against the stand-in: what a new document
// opens with, what loading a saved one shows and locks, what a new
// document after a save keeps, the partner pick, and the line grid's
// editing rules, line removal and multi-unit entry.
#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QLabel>
#include <QStatusBar>

#include "../purchase/PurchaseFixture.h"
#include "client/bills/consign/fuBillSTSHD.h"
#include "client/bills/consign/fuBillSTTHD.h"
#include "client/bills/consign/fuBillWTFHD.h"
#include "client/bills/consign/fuBillWTTHD.h"
#include "client/bills/loans/fuBillJJD.h"
#include "client/bills/pickers/TfrmSelectGoodsFZXX.h"
#include "client/common/core/LocalCache.h"
#include "client/common/shell/IBillForm.h"
#include "common/Numbers.h"
#include "platform/grid/BandedGrid.h"
#include "support/FixtureSql.h"
#include "support/Keys.h"
#include "support/StandIn.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

struct CustodyTemplate : PurchaseFixture {
  // The clerk of the demonstration set logged in instead.
  void asClerk() {
    dmMain().Disconnect();
    LogInAs(QStringLiteral("purchase"), QStringLiteral("2"));
    ASSERT_EQ(CurrentUser().UserId, "2");
    ASSERT_TRUE(LoadSysConfig());
  }
  std::unique_ptr<TfrmBillAbstract> form(int type, const char* module, qint64 id = 0) {
    std::unique_ptr<TfrmBillAbstract> f(qobject_cast<TfrmBillAbstract*>(FindBillForm(type)()->widget()));
    f->BillId = id;
    f->SetModuleCode(QString::fromLatin1(module));
    f->resize(1280, 760);
    f->show();
    return f;
  }
  QString caption(TfrmBillAbstract& f, const char* name) {
    auto* c = f.findChild<ThjLabeledControl*>(QLatin1String(name));
    return c ? c->Caption() : QStringLiteral("<none>");
  }
};

// A new document of each kind: its title, the next number, the default
// number of empty lines, no flag box and no approval editors; the common
// header captions, the note editor out of the Tab order, the custom fields
// hidden; the pull item only on the forms that pull; the status bar's
// balance-before and this-document pairs hidden.
TEST_F(CustodyTemplate, ANewDocumentOfEachForm) {
  ScriptedDialogs dialogs;
  const struct {
    int type;
    const char* module;
    const char* title;
    const char* partner;
    const char* warehouse;
    bool pulls;
  } cases[] = {
      {45, "201801", "受托收货单", "发货单位", "收货仓库", false},
      {48, "201802", "受托退货单", nullptr, nullptr, true},
      {43, "201805", "委托发货单", nullptr, nullptr, true},
      {35, "202001", "借进单", "发货单位", "收货仓库", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    auto f = form(c.type, c.module);
    EXPECT_EQ(f->PageTitle(), c.title);
    EXPECT_EQ(f->lbltitle()->text(), c.title);
    EXPECT_EQ(f->PageMode(), 0);
    EXPECT_EQ(f->RowCount(), Sys().DefaultBillRows);
    EXPECT_EQ(Sys().DefaultBillRows, 50);
    EXPECT_FALSE(f->edBillCode()->Text().trimmed().isEmpty());
    EXPECT_TRUE(f->shpFlag()->isHidden());
    for (int level = 1; level <= 5; ++level) EXPECT_TRUE(f->edInput(level)->isHidden()) << level;
    if (c.partner) EXPECT_EQ(f->Roles().partner->Caption(), c.partner);
    if (c.warehouse) EXPECT_EQ(f->Roles().warehouse->Caption(), c.warehouse);
    EXPECT_EQ(f->Roles().handler->Caption(), "经手人");
    EXPECT_EQ(f->Roles().department->Caption(), "部门");
    EXPECT_EQ(f->Roles().summary->Caption(), "摘要");
    ASSERT_NE(f->Roles().note, nullptr);
    EXPECT_EQ(f->Roles().note->Caption(), "附加说明");
    EXPECT_FALSE(f->Roles().note->lineEdit()->focusPolicy() & Qt::TabFocus);
    for (int i = 1; i <= 10; ++i) {
      auto* z = f->findChild<ThjLabeledTextEdit*>(QStringLiteral("edzidingyi%1").arg(i));
      ASSERT_NE(z, nullptr) << i;
      EXPECT_TRUE(z->isHidden()) << i;
    }
    EXPECT_EQ(quint64(f->GetPageFeatures()), c.pulls ? 0x1040000000018808ull : 0x0040000000018808ull);
    QAction* pull = f->Tool(QStringLiteral("btnjhdd"));
    EXPECT_EQ(pull && pull->isVisible(), c.pulls);
    for (int p : {0, 1, 2, 3, 6, 7, 8, 9}) EXPECT_TRUE(f->StatusPanel(p)->isHidden()) << p;
    for (int p : {1, 3, 5, 7, 9, 11, 12}) EXPECT_TRUE(f->StatusPanel(p)->text().isEmpty()) << p;
  }
}


// A posted receiving with two lines: after the save the form starts the
// next document, keeping the date and the warehouse and clearing the rest;
// opened again it shows its two lines among the default empty rows, is
// read-only with its save buttons off, and no cell opens for editing. Its
// draft opens editable in draft mode.
TEST_F(CustodyTemplate, SavedDocumentLoadsLockedAndTheNextStartsClean) {
  ScriptedDialogs dialogs;
  DataSet ds;
  dmMain().ExecQuery("SELECT id, name FROM baseZY WHERE sonnum = 0 ORDER BY id", ds);
  const QString handlerId = ds.fieldByName("id").asString();
  auto f = form(45, "201801");
  f->CloseAfterSave = false;  // as with option 2034 on
  const QDate date = f->edBillDate()->Date();
  header(*f);
  f->Roles().handler->SetRecord(handlerId, "", ds.fieldByName("name").asString());
  f->Roles().summary->SetText("第一张");
  f->Roles().note->SetRecord("0", "", "手写说明");
  line(*f, 0, 2, 5);
  line(*f, 1, 3, 4, true);
  const QString firstCode = f->edBillCode()->Text();
  f->Tool("btnBillSave")->trigger();
  const qint64 posted = qint64(number("SELECT max(id) FROM djindex WHERE djType = 45 AND dj_state = 2"));
  ASSERT_GT(posted, 0);
  // the next document
  EXPECT_EQ(f->BillId, 0);
  EXPECT_EQ(f->PageMode(), 0);
  EXPECT_FALSE(f->IsReadOnly());
  EXPECT_FALSE(f->Modified);
  EXPECT_EQ(f->Roles().partner->KeyText(), "0");
  EXPECT_EQ(f->Roles().handler->KeyText(), "0");
  EXPECT_EQ(f->Roles().department->KeyText(), "0");
  EXPECT_TRUE(f->Roles().summary->Text().isEmpty());
  EXPECT_TRUE(f->Roles().note->DisplayText().isEmpty());
  EXPECT_EQ(f->Roles().warehouse->KeyText(), QString::number(warehouse));
  EXPECT_EQ(f->edBillDate()->Date(), date);
  EXPECT_NE(f->edBillCode()->Text(), firstCode);
  EXPECT_EQ(f->RowCount(), 50);
  EXPECT_EQ(f->Lines().GoodsRows().size(), 0u);

  // the consignor's net payable 35.5 - 10 = 25.5 shows as the cumulative balance
  FixtureSql(QString("UPDATE baseWLDW SET ystotal = 10, yftotal = 35.5, yushoutotal = 3, yufutotal = 7 WHERE id = %1").arg(supplier));
  auto g = form(45, "201801", posted);
  EXPECT_EQ(g->StatusPanel(5)->text(), "25.5");
  EXPECT_EQ(g->PageMode(), 2);
  EXPECT_TRUE(g->IsReadOnly());
  EXPECT_EQ(g->RowCount(), 50);
  ASSERT_EQ(g->Lines().GoodsRows(), (std::vector<int>{0, 1}));
  EXPECT_EQ(g->Lines().Number("Total", 1), 12);
  EXPECT_EQ(g->edBillCode()->Text(), firstCode);
  EXPECT_EQ(g->Roles().summary->Text(), "第一张");
  EXPECT_EQ(g->Roles().note->DisplayText(), "手写说明");
  EXPECT_EQ(g->Roles().partner->KeyText(), QString::number(supplier));
  for (const char* t : {"btnBillSave", "btnBillSaveToDraft", "btnSavePrint"}) EXPECT_FALSE(g->Tool(QLatin1String(t))->isEnabled()) << t;
  for (const char* c : {"qty", "Price", "comment", "goodsname"}) EXPECT_FALSE(g->GridEditing(0, QLatin1String(c))) << c;

  f->Roles().partner->SetRecord(QString::number(supplier), "", "供应商");
  line(*f, 0, 1, 7);
  f->Tool("btnBillSaveToDraft")->trigger();
  const qint64 draft = qint64(number("SELECT max(id) FROM djindex WHERE djType = 45 AND dj_state = 1"));
  auto d = form(45, "201801", draft);
  EXPECT_EQ(d->PageMode(), 1);
  EXPECT_FALSE(d->IsReadOnly());
  EXPECT_TRUE(d->GridEditing(0, "qty"));
  EXPECT_TRUE(d->Tool("btnBillSave")->isEnabled());
}

// A document the server no longer has: the message, nothing loaded.
TEST_F(CustodyTemplate, ADocumentThatIsGoneIsSaidSo) {
  ScriptedDialogs dialogs;
  auto f = form(35, "202001", 987654321);
  ASSERT_NE(dialogs.last(), nullptr);
  EXPECT_EQ(dialogs.last()->text, "你要打开的单据无效,有可能此张订单已被删除或修改！");
  EXPECT_EQ(f->PageMode(), 0);
  EXPECT_EQ(f->Lines().GoodsRows().size(), 0u);
}

// Picking the partner: its handler and that handler's department go into
// the empty editors, and the balance panels show the partner's side in
// money rounding, the cumulative panels repeating the previous ones.
// Consignor: payable 35.5 - receivable 10 = 25.5, advance paid 7 - advance
// received 3 = 4; a consignee's side is the other way round.
TEST_F(CustodyTemplate, PickingThePartnerFillsHandlerDepartmentAndBalances) {
  ScriptedDialogs dialogs;
  DataSet ds;
  dmMain().ExecQuery("SELECT z.id, z.name, z.dep_id, b.name AS bm FROM baseZY AS z JOIN baseBM AS b ON b.id = z.dep_id "
                     "WHERE z.sonnum = 0 ORDER BY z.id",
                     ds);
  ASSERT_FALSE(ds.isEmpty());
  const QString zy = ds.fieldByName("id").asString(), zyName = ds.fieldByName("name").asString();
  const QString bm = ds.fieldByName("dep_id").asString(), bmName = ds.fieldByName("bm").asString();
  FixtureSql(QString("UPDATE baseWLDW SET jsr_id = %1, ystotal = 10, yftotal = 35.5, yushoutotal = 3, yufutotal = 7 "
                     "WHERE id = %2").arg(zy).arg(supplier));
  dmMain().ExecQuery(QString("SELECT code FROM baseWLDW WHERE id = %1").arg(supplier), ds);
  const QString code = ds.field(0).asString();
  const struct {
    int type;
    const char* module;
    const char* balance;
    const char* advance;
  } cases[] = {{45, "201801", "25.5", "4"}, {43, "201805", "-25.5", "-4"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    auto f = form(c.type, c.module);
    dialogs.answerText(code);
    ASSERT_TRUE(f->eddwPropertiesButtonClick());
    EXPECT_EQ(f->Roles().partner->KeyText(), QString::number(supplier));
    EXPECT_EQ(f->Roles().handler->KeyText(), zy);
    EXPECT_EQ(f->Roles().handler->DisplayText(), zyName);
    EXPECT_EQ(f->Roles().department->KeyText(), bm);
    EXPECT_EQ(f->Roles().department->DisplayText(), bmName);
    EXPECT_EQ(f->StatusPanel(1)->text(), c.balance);
    EXPECT_EQ(f->StatusPanel(5)->text(), c.balance);
    EXPECT_EQ(f->StatusPanel(7)->text(), c.advance);
    EXPECT_EQ(f->StatusPanel(11)->text(), c.advance);
    EXPECT_TRUE(f->StatusPanel(3)->text().isEmpty());
    EXPECT_TRUE(f->StatusPanel(9)->text().isEmpty());
    // a handler already chosen stays
    f->Roles().handler->SetRecord("999", "", "别人");
    dialogs.answerText(code);
    ASSERT_TRUE(f->eddwPropertiesButtonClick());
    EXPECT_EQ(f->Roles().handler->KeyText(), "999");
  }
}


// Which cells of the borrow-in's lines open for editing: on an empty line
// only the goods cells; on a goods line everything editable, and without
// right 6009 the prices, amounts and the secondary-unit quantity close.
TEST_F(CustodyTemplate, WhichLineCellsOpen) {
  ScriptedDialogs dialogs;
  auto f = form(35, "202001");
  header(*f);
  line(*f, 0, 2, 5);
  const struct {
    int row;
    const char* field;
    bool priceRight;
    bool open;
  } cases[] = {
      {1, "goodsname", true, true}, {1, "goodsCode", true, true}, {1, "qty", true, false},  {1, "comment", true, false},
      {0, "qty", true, true},       {0, "Price", true, true},     {0, "Total", true, true}, {0, "fdwqty", true, true},
      {0, "qty", false, true},      {0, "Price", false, false},   {0, "Total", false, false}, {0, "fdwqty", false, false},
      {0, "ph", false, true},       {0, "outdate", false, true},  {0, "comment", false, true}, {0, "rowbeizhu3", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1 %2 %3").arg(c.row).arg(c.field).arg(c.priceRight).toStdString());
    Sys().RightFlags[bills::right::EditPrices] = c.priceRight;
    EXPECT_EQ(f->GridEditing(c.row, QLatin1String(c.field)), c.open);
  }
  // nor does the price choice open without it
  f->SetFocusedRow(0);
  for (bool priceRight : {false, true}) {
    Sys().RightFlags[bills::right::EditPrices] = priceRight;
    dialogs.clear();
    f->CellButtonClick(0, "Price");
    EXPECT_EQ(dialogs.asked().size(), priceRight ? 1u : 0u) << priceRight;
  }
  Sys().RightFlags[bills::right::EditPrices] = true;
}

// Leaving a line by the Down key: an emptied goods name removes the line;
// an emptied line warehouse name clears the line warehouse; a search text
// left in the warehouse name gives way to the stored warehouse.
TEST_F(CustodyTemplate, LeavingALineTidiesIt) {
  ScriptedDialogs dialogs;
  auto f = form(35, "202001");
  header(*f);
  line(*f, 0, 2, 5);
  line(*f, 1, 3, 4, true);
  line(*f, 2, 1, 1);
  GridLineTable& l = f->Lines();
  for (int r : {1, 2}) {
    l.SetCell("IntoStock_id", r, warehouse);
    l.SetCell("IntoStock_code", r, "CK");
    l.SetCell("IntoStock_name", r, "仓库");
    l.SetCell("IntoStockCode", r, "CK");
    l.SetCell("IntoStockname", r, "仓库");
  }
  auto leave = [&](int row) {
    f->SetFocusedRow(row);
    f->CurrentGrid()->tableView()->setFocus();
    PressKey(Qt::Key_Down);
  };
  l.SetCell("IntoStockname", 1, "");
  leave(1);
  EXPECT_EQ(l.Id("IntoStock_id", 1), 0);
  EXPECT_TRUE(l.Text("IntoStock_name", 1).isEmpty());
  EXPECT_TRUE(l.Text("IntoStockCode", 1).isEmpty());
  EXPECT_EQ(l.Id("goodsid", 1), goods2);
  l.SetCell("IntoStockname", 2, "搜索");
  leave(2);
  EXPECT_EQ(l.Text("IntoStockname", 2), "仓库");
  EXPECT_EQ(l.Id("IntoStock_id", 2), warehouse);
  l.SetCell("goodsname", 0, "");
  leave(0);
  EXPECT_EQ(l.Id("goodsid", 0), goods2);  // the second line moved up
  EXPECT_EQ(l.GoodsRows().size(), 2u);
}

// The multi-unit quantity of a line in a unit of 12: a quantity of 2 is
// offered as 24 base units; 30 confirmed makes the quantity 2.5 and the
// amount 2.5 x 4 = 10. A rate of 0 counts as 1.
TEST_F(CustodyTemplate, MultiUnitQuantityCountsInTheLinesUnit) {
  ScriptedDialogs dialogs;
  auto f = form(35, "202001");
  header(*f);
  line(*f, 0, 2, 4);
  GridLineTable& l = f->Lines();
  const struct {
    double rate, qty;
    double offered;
    const char* confirmed;
    double after, total;
  } cases[] = {{12, 2, 24, "30", 2.5, 10}, {0, 3, 3, "5", 5, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    l.SetCell("rate", 0, c.rate);
    l.SetCell("qty", 0, c.qty);
    f->SetFocusedRow(0);
    auto* dlg = f->findChild<bills::TfrmSelectGoodsFZXX*>();
    dialogs.answerTexts({});  // closed without a quantity: nothing changes
    f->CellButtonClick(0, "qty");
    dlg = f->findChild<bills::TfrmSelectGoodsFZXX*>();
    ASSERT_NE(dlg, nullptr);
    BandedGrid* q = dlg->gridQty();
    double offered = 0;
    for (int r = 0; r < q->rowCount(); ++r) offered += q->cellValue("qty", r).toDouble() * q->cellValue("rate", r).toDouble();
    EXPECT_DOUBLE_EQ(offered, c.offered);
    EXPECT_EQ(l.Number("qty", 0), c.qty);
    QStringList texts{QLatin1String(c.confirmed)};
    for (int r = 1; r < q->rowCount(); ++r) texts << "0";
    dialogs.answerTexts(texts);
    f->CellButtonClick(0, "qty");
    EXPECT_DOUBLE_EQ(l.Number("qty", 0), c.after);
    EXPECT_DOUBLE_EQ(l.Number("Total", 0), c.total);
  }
}


// Values typed into a line, each cell left with Tab, in the forms of each
// row-calculation family. Hand-computed:
// - receiving (price and amount): 3 x 2.5 = 7.5; an amount of 10 over 4
//   gives the price 2.5;
// - consignor settlement (discounts): 4 x 5 = 20, at 0.9 the discounted
//   price 4.5 and amount 18; a discounted price typed on a line without a
//   price leaves the discount at 1;
// - borrow-to-purchase (discount and tax): 2 x 10 at 0.9 = 18, with 13 %
//   the amount with tax 20.34 and the tax 2.34 = 20.34 - 18 exactly.
TEST_F(CustodyTemplate, TypedValuesRecalculateTheLine) {
  ScriptedDialogs dialogs;
  struct Step {
    const char* field;
    const char* typed;
  };
  struct Expect {
    const char* field;
    double value;
  };
  const struct {
    int type;
    const char* module;
    double qty, price;
    std::vector<Step> steps;
    std::vector<Expect> expected;
  } cases[] = {
      {45, "201801", 1, 2.5, {{"qty", "3"}}, {{"Total", 7.5}, {"Price", 2.5}}},
      {45, "201801", 1, 2.5, {{"qty", "4"}, {"Total", "10"}}, {{"Price", 2.5}, {"Total", 10}}},
      {46, "201803", 1, 5, {{"qty", "4"}, {"discount", "0.9"}}, {{"Total", 20}, {"discountprice", 4.5}, {"discounttotal", 18}}},
      {46, "201803", 2, 0, {{"discountprice", "8"}}, {{"discount", 1}, {"Price", 0}}},
      {37, "202003", 1, 10, {{"qty", "2"}, {"discount", "0.9"}, {"Tax", "13"}},
       {{"discounttotal", 18}, {"taxTotalSum", 20.34}, {"Taxtotal", 2.34}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    auto f = form(c.type, c.module);
    header(*f);
    line(*f, 0, c.qty, c.price);
    GridLineTable& l = f->Lines();
    l.SetCell("Total", 0, RoundMoney(c.qty * c.price));
    for (const char* d : {"discount"}) if (f->HasColumn(d)) l.SetCell(d, 0, 1);
    f->SetFocusedRow(0);
    for (const Step& s : c.steps) {
      ASSERT_TRUE(f->HasColumn(s.field)) << s.field;
      // a column that starts hidden is shown as the user shows it
      BandedGrid* g = f->CurrentGrid();
      if (!f->IsColumnVisible(s.field)) g->setColumnVisible(g->columnIndex(QLatin1String(s.field)), true);
      f->FocusColumn(s.field);
      TypeKeys(QLatin1String(s.typed));
      PressKey(Qt::Key_Tab);
    }
    for (const Expect& e : c.expected) EXPECT_DOUBLE_EQ(l.Number(e.field, 0), e.value) << e.field;
    if (f->HasColumn("taxTotalSum"))
      EXPECT_DOUBLE_EQ(l.Number("taxTotalSum", 0), l.Number("discounttotal", 0) + l.Number("Taxtotal", 0));
  }
}

// With the integer option 2001 at 1 a quantity of 0 counts as 1: the
// amount is the price; without it price and amount stay as they were.
TEST_F(CustodyTemplate, AZeroQuantityUnderOption2001) {
  ScriptedDialogs dialogs;
  const int before = Sys().Option2001;
  for (int option : {1, 0}) {
    SCOPED_TRACE(option);
    Sys().Option2001 = option;
    auto f = form(45, "201801");
    header(*f);
    line(*f, 0, 3, 6);
    f->Lines().SetCell("Total", 0, 18);
    f->SetFocusedRow(0);
    f->FocusColumn("qty");
    TypeKeys("0");
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(f->Lines().Number("qty", 0), option == 1 ? 1 : 0);
    EXPECT_EQ(f->Lines().Number("Total", 0), option == 1 ? 6 : 18);
    EXPECT_EQ(f->Lines().Number("Price", 0), 6);
  }
  Sys().Option2001 = before;
}

// F4 in a form with gift lines: a line at 8 becomes a gift (price 0, the 8
// kept in RowType, "赠品"), only its quantity, line warehouse and note stay
// open; F4 again restores the 8. On a posted document F4 does nothing.
TEST_F(CustodyTemplate, F4MakesAGiftLineAndBack) {
  ScriptedDialogs dialogs;
  auto f = form(47, "201806");
  header(*f);
  line(*f, 0, 2, 8);
  GridLineTable& l = f->Lines();
  l.SetCell("Total", 0, 16);
  f->SetFocusedRow(0);
  f->CurrentGrid()->tableView()->setFocus();
  PressKey(Qt::Key_F4);
  EXPECT_EQ(l.Number("Price", 0), 0);
  EXPECT_EQ(l.Number("Total", 0), 0);
  EXPECT_EQ(l.Number("RowType", 0), 8);
  EXPECT_EQ(l.Text("RowTypeName", 0), "赠品");
  for (const char* c : {"qty", "IntoStockCode", "IntoStockname", "comment"}) EXPECT_TRUE(f->GridEditing(0, QLatin1String(c))) << c;
  for (const char* c : {"Price", "Total", "ph"}) EXPECT_FALSE(f->GridEditing(0, QLatin1String(c))) << c;
  f->CurrentGrid()->tableView()->setFocus();
  PressKey(Qt::Key_F4);
  EXPECT_EQ(l.Number("Price", 0), 8);
  EXPECT_EQ(l.Number("Total", 0), 16);
  EXPECT_EQ(l.Number("RowType", 0), 0);
  EXPECT_TRUE(l.Text("RowTypeName", 0).isEmpty());

  f->SetReadOnly(true);
  f->CurrentGrid()->tableView()->setFocus();
  PressKey(Qt::Key_F4);
  EXPECT_TRUE(l.Text("RowTypeName", 0).isEmpty());
  EXPECT_EQ(l.Number("Price", 0), 8);
}


// An operator bound to being the handler (right 6016 stored negated, not
// the administrator): a new document shows him as handler and his
// department, both locked and out of the Tab order, and the next document
// after a save keeps them. Where the operator is no employee the
// department stays empty but is locked all the same.
TEST_F(CustodyTemplate, AnOperatorBoundToBeTheHandler) {
  ScriptedDialogs dialogs;
  asClerk();
  Sys().RightFlags[bills::right::OwnHandlerOnly] = true;
  DataSet ds;
  dmMain().ExecQuery("SELECT z.name, z.dep_id, b.name AS bm FROM baseZY AS z JOIN baseBM AS b ON b.id = z.dep_id WHERE z.id = 2", ds);
  for (bool employee : {true, false}) {
    SCOPED_TRACE(employee);
    if (!employee) {
      DataSet& zy = GetEmployeeList();
      ASSERT_TRUE(zy.locate("zy_id", {Value(2)}));
      zy.deleteRecord();
    }
    auto f = form(45, "201801");
    ThjLabeledButtonEdit* h = f->Roles().handler;
    ThjLabeledButtonEdit* d = f->Roles().department;
    EXPECT_EQ(h->KeyText(), "2");
    EXPECT_EQ(h->DisplayText(), ds.fieldByName("name").asString());
    EXPECT_EQ(d->KeyText(), employee ? ds.fieldByName("dep_id").asString() : QString("0"));
    if (employee) EXPECT_EQ(d->DisplayText(), ds.fieldByName("bm").asString());
    for (ThjLabeledButtonEdit* e : {h, d}) {
      EXPECT_TRUE(e->ReadOnly()) << e->objectName().toStdString();
      EXPECT_FALSE(e->focusPolicy() & Qt::TabFocus) << e->objectName().toStdString();
    }
    f->NewBill();
    EXPECT_EQ(h->KeyText(), "2");
    EXPECT_TRUE(h->ReadOnly());
    EXPECT_TRUE(d->ReadOnly());
  }
}


// Goods typed into the name cell of an empty line and Enter: the one goods
// the text finds is added without the picker's window, and with the line
// warehouse shown (option 2005) the line takes the header warehouse. Enter
// again on the line's own name opens the picker without a filter.
TEST_F(CustodyTemplate, GoodsTypedIntoAnEmptyLine) {
  ScriptedDialogs dialogs;
  const bool shown = Sys().SysOptions.value(2005);
  Sys().SysOptions[2005] = true;
  DataSet ds;
  dmMain().ExecQuery(QString("SELECT code FROM basegoods WHERE id = %1").arg(goods), ds);
  const QString code = ds.field(0).asString();
  auto f = form(35, "202001");
  header(*f);
  f->SetFocusedRow(0);
  f->FocusColumn("goodsname");
  TypeKeys(code);
  PressKey(Qt::Key_Return);
  GridLineTable& l = f->Lines();
  EXPECT_EQ(l.Id("goodsid", 0), goods);
  EXPECT_TRUE(f->Modified);
  EXPECT_EQ(l.Id("IntoStock_id", 0), warehouse);
  EXPECT_FALSE(l.Text("IntoStockname", 0).isEmpty());
  EXPECT_EQ(dialogs.last("selectgoods"), nullptr);  // no window shown

  dialogs.cancel();
  f->SetFocusedRow(0);
  f->FocusColumn("goodsname");
  PressKey(Qt::Key_Return);
  ASSERT_NE(dialogs.last("selectgoods"), nullptr);
  EXPECT_TRUE(dialogs.last("selectgoods")->text.isEmpty()) << dialogs.last("selectgoods")->text.toStdString();
  EXPECT_EQ(l.Id("goodsid", 0), goods);  // cancelled: the line stays
  Sys().SysOptions[2005] = shown;
}


// The administrator's draft opened by the clerk: read-only without right
// 6004, where right 6006 opens the line note alone; with 6004 the draft is
// the clerk's to edit.
TEST_F(CustodyTemplate, AnotherOperatorsDraft) {
  ScriptedDialogs dialogs;
  {
    auto f = form(35, "202001");
    header(*f);
    line(*f, 0, 2, 5);
    f->SaveBill(false);
  }
  const qint64 draft = qint64(number("SELECT max(id) FROM djindex WHERE djType = 35 AND dj_state = 1"));
  asClerk();
  const struct {
    bool others, note;
    bool readOnly, commentOpen, qtyOpen;
  } cases[] = {{false, true, true, true, false}, {false, false, true, false, false}, {true, false, false, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1 %2").arg(c.others).arg(c.note).toStdString());
    Sys().RightFlags[bills::right::EditOthersDrafts] = c.others;
    Sys().RightFlags[bills::right::EditDraftLineNote] = c.note;
    auto f = form(35, "202001", draft);
    EXPECT_EQ(f->PageMode(), 1);
    EXPECT_EQ(f->IsReadOnly(), c.readOnly);
    EXPECT_EQ(f->GridEditing(0, "comment"), c.commentOpen);
    EXPECT_EQ(f->GridEditing(0, "qty"), c.qtyOpen);
  }
}


// A clerk allowed one warehouse finds it preset as the receiving warehouse,
// which leaves the Tab order; a new document after a save keeps it. With
// two warehouses allowed nothing is preset.
TEST_F(CustodyTemplate, TheOnlyWarehouseIsPreset) {
  ScriptedDialogs dialogs;
  DataSet ds;
  dmMain().ExecQuery("SELECT id FROM baseCK WHERE sonnum = 0 ORDER BY id", ds);
  ASSERT_GE(ds.recordCount(), 3);
  std::vector<qint64> ids;
  for (ds.first(); !ds.eof(); ds.next()) ids.push_back(ds.field(0).asInteger());
  for (int allowed : {1, 2}) {
    SCOPED_TRACE(allowed);
    FixtureSql("DELETE FROM baseCKPurview WHERE czy_id = 2");
    for (size_t i = size_t(allowed); i < ids.size(); ++i)
      FixtureSql(QString("INSERT INTO baseCKPurview(id, czy_id, isbj) VALUES(%1, 2, 0)").arg(ids[i]));
    asClerk();
    auto f = form(45, "201801");
    ThjLabeledButtonEdit* w = f->Roles().warehouse;
    if (allowed == 1) {
      EXPECT_EQ(w->KeyText(), QString::number(ids[0]));
      EXPECT_FALSE(w->DisplayText().isEmpty());
      EXPECT_FALSE(w->focusPolicy() & Qt::TabFocus);
      f->NewBill();
      EXPECT_EQ(w->KeyText(), QString::number(ids[0]));
    } else {
      EXPECT_EQ(w->KeyText(), "0");
    }
  }
}


// A note typed by hand stays when the note editor is left; picking the
// handler puts that employee's department in, over one chosen before.
TEST_F(CustodyTemplate, TypedNoteStaysAndTheHandlersDepartmentFollows) {
  ScriptedDialogs dialogs;
  auto f = form(45, "201801");
  ThjLabeledButtonEdit* note = f->Roles().note;
  for (int leave : {int(Qt::Key_Tab), int(Qt::Key_Return)}) {
    SCOPED_TRACE(leave);
    dialogs.clear();
    note->lineEdit()->setFocus();
    note->lineEdit()->clear();
    TypeKeys("pay on arrival");
    PressKey(leave);
    EXPECT_EQ(note->lineEdit()->text(), "pay on arrival");
    EXPECT_EQ(note->DisplayText(), "pay on arrival");
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.askedTexts().join("|").toStdString();  // no look-up
  }
  DataSet ds;
  dmMain().ExecQuery("SELECT z.code, z.dep_id, b.name AS bm FROM baseZY AS z JOIN baseBM AS b ON b.id = z.dep_id "
                     "WHERE z.sonnum = 0 AND z.id > 1 ORDER BY z.id",
                     ds);
  f->Roles().department->SetRecord("999", "", "别的部门");
  dialogs.answerText(ds.fieldByName("code").asString());
  f->edjsrPropertiesButtonClick();
  EXPECT_EQ(f->Roles().department->KeyText(), ds.fieldByName("dep_id").asString());
  EXPECT_EQ(f->Roles().department->DisplayText(), ds.fieldByName("bm").asString());
}

}  // namespace
