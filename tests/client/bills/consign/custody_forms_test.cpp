// What each of the sixteen consignment, loan and outside-processing forms
// declares of its lines, checked on the forms themselves: which prices are
// costs, how a batch is entered, which columns the form has, what a double
// click on the quantity and the price opens; and that a draft is checked as
// a posting is.
#include "../purchase/PurchaseFixture.h"
#include "client/bills/fuBillAbstract.h"
#include "common/DateUtil.h"
#include "client/common/shell/IBillForm.h"
#include "platform/grid/BandedGrid.h"
#include "support/StandIn.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

struct CustodyForms : PurchaseFixture {
  std::unique_ptr<QWidget> form(int type, const char* module) {
    std::unique_ptr<QWidget> owner(FindBillForm(type)()->widget());
    auto* f = qobject_cast<TfrmBillAbstract*>(owner.get());
    f->SetModuleCode(QString::fromLatin1(module));
    f->show();
    return owner;
  }
};

enum Batch { Typed, Picked, Shown };

// cost: price and amount are costs; batch: how ph and the dates are
// entered; fdwqty, partner code and gift columns; quantity: a double click on
// the quantity cell opens the multi-unit entry; price: on the price cell the
// price choice.
TEST_F(CustodyForms, WhatEachFormDeclaresOfItsLines) {
  ScriptedDialogs dialogs;
  struct Case {
    int type;
    const char* module;
    bool cost;
    Batch batch;
    bool secondUnit, partnerCode, gifts, quantity, price;
  };
  const Case cases[] = {
      {45, "201801", true, Typed, true, true, false, true, true},    {48, "201802", true, Picked, true, true, false, false, true},
      {46, "201803", true, Shown, false, true, false, true, true},   {50, "201804", false, Typed, false, true, false, true, true},
      {43, "201805", false, Picked, true, true, true, false, true},  {47, "201806", false, Typed, true, true, true, true, true},
      {44, "201807", false, Typed, false, true, true, true, true},   {49, "201808", false, Typed, false, true, false, true, true},
      {35, "202001", true, Typed, true, false, false, true, true},   {36, "202002", true, Picked, true, false, false, false, false},
      {37, "202003", true, Typed, false, false, false, true, true},  {38, "202004", true, Picked, true, false, false, false, false},
      {39, "202005", true, Typed, true, false, false, true, false},  {40, "202006", false, Typed, false, false, false, true, true},
      {53, "202101", true, Picked, true, false, false, false, false}, {54, "202102", true, Typed, false, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::unique_ptr<QWidget> owner = form(c.type, c.module);
    auto* f = qobject_cast<TfrmBillAbstract*>(owner.get());
    GridModel* m = f->CurrentGrid()->model();
    auto column = [m](const char* field) -> const GridColumn& { return m->column(m->columnIndex(field)); };
    EXPECT_EQ(column("Price").tags.cost, c.cost);
    EXPECT_EQ(column("Total").tags.cost, c.cost);
    EXPECT_EQ(column("ph").editable, c.batch == Typed);
    EXPECT_EQ(column("yxqdate").editable, c.batch == Typed);
    EXPECT_FALSE(column("ph").tags.button);
    EXPECT_EQ(f->HasColumn("fdwqty"), c.secondUnit);
    EXPECT_EQ(f->HasColumn("duifangbianhao"), c.partnerCode);
    EXPECT_EQ(f->HasColumn("RowTypeName"), c.gifts);

    header(*f);
    line(*f, 0, 2, 5);
    f->SetFocusedRow(0);
    dialogs.clear();
    f->CellButtonClick(0, "qty");
    EXPECT_EQ(dialogs.asked().size(), c.quantity ? 1u : 0u);
    dialogs.clear();
    f->CellButtonClick(0, "Price");
    EXPECT_EQ(dialogs.asked().size(), c.price ? 1u : 0u);
  }
}

// The consignment-out return lists its batch id after the unit.
TEST_F(CustodyForms, TheConsignmentOutReturnsColumnOrder) {
  ScriptedDialogs dialogs;
  std::unique_ptr<QWidget> owner = form(47, "201806");
  const QStringList f = qobject_cast<TfrmBillAbstract*>(owner.get())->FieldList();
  const qsizetype at = f.indexOf("costmode");
  EXPECT_EQ(f.mid(at, 8), QStringList({"costmode", "ph", "outdate", "yxqdate", "unitid", "unitName", "goodspc", "rate"}));
  EXPECT_EQ(f.mid(f.indexOf("lsTotal"), 4), QStringList({"lsTotal", "RowTypeName", "RowType", "comment"}));
  EXPECT_EQ(f.mid(f.size() - 3), QStringList({"s_id", "s_orderid", "duifangbianhao"}));
}

// A draft is checked as a posting is: a receiving line at price 0 is
// refused, goods of another type too; a price adjustment refuses only 0.
TEST_F(CustodyForms, ADraftIsCheckedAsAPostingIs) {
  ScriptedDialogs dialogs;
  std::unique_ptr<QWidget> owner = form(45, "201801");
  auto* f = qobject_cast<TfrmBillAbstract*>(owner.get());
  header(*f);
  line(*f, 0, 5, 0);
  for (int type : {0, 2}) {
    SCOPED_TRACE(type);
    f->Lines().SetCell("sp_sptype", 0, type);
    try {
      f->CheckBill(false);
      ADD_FAILURE() << "saved";
    } catch (const Error& e) {
      EXPECT_EQ(e.message(), "第 1 行输入错误:单价必须大于零！");
    }
  }
  std::unique_ptr<QWidget> adj = form(50, "201804");
  auto* a = qobject_cast<TfrmBillAbstract*>(adj.get());
  header(*a);
  line(*a, 0, 4, -2.5);
  EXPECT_EQ(a->Lines().Number("Total", 0), -10);
  EXPECT_NO_THROW(a->CheckBill(false));
}

// The two price adjustments: an amount typed on 4 gives the price 30 / 4 =
// 7.5 and keeps the retail amount; a manual batch past its expiry date is
// refused without right 6018 on the consignment-in one only.
TEST_F(CustodyForms, PriceAdjustmentsPriceFromTheAmountAndTheirExpiredBatches) {
  ScriptedDialogs dialogs;
  const bool expiredRight = Sys().RightFlag("6018");
  Sys().RightFlags.insert("6018", false);
  struct Case {
    int type;
    const char* module;
    bool refusesExpired;
  };
  for (const Case& c : {Case{50, "201804", true}, Case{49, "201808", false}}) {
    SCOPED_TRACE(c.type);
    std::unique_ptr<QWidget> owner = form(c.type, c.module);
    auto* f = qobject_cast<TfrmBillAbstract*>(owner.get());
    header(*f);
    line(*f, 0, 4, 2);
    ASSERT_EQ(f->Lines().Number("lsTotal", 0), 8);
    f->Lines().SetCell("Total", 0, 30);
    f->CalcRow("total", 0);
    EXPECT_EQ(f->Lines().Number("Price", 0), 7.5);
    EXPECT_EQ(f->Lines().Number("Total", 0), 30);
    EXPECT_EQ(f->Lines().Number("lsTotal", 0), 8);
    f->Lines().SetCell("costmode", 0, "1");
    f->Lines().SetCell("yxqdate", 0, FormatDate(QDate::currentDate().addDays(-1)));
    try {
      f->CheckBill(true);
      EXPECT_FALSE(c.refusesExpired) << "an expired batch passed";
    } catch (const Error& e) {
      EXPECT_TRUE(c.refusesExpired) << e.message().toStdString();
      EXPECT_EQ(e.message(), "第 1 行商品[商品一] 已过保值期，不允许出入库");
    }
  }
  Sys().RightFlags.insert("6018", expiredRight);
}

}  // namespace
