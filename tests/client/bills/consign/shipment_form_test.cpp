// The consignment-out shipment on a small account set: posted, each figure
// worked out by hand (the goods leave the warehouse at its moving average
// and the customer holds them at that value; nothing is owed until they
// are settled); its checks, its gift lines and its balance bar.
#include <QMenu>
#include <QStatusBar>

#include "../outsource/OutsourceFixture.h"
#include "client/bills/consign/fuBillWTFHD.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/CoreHelpers.h"
#include "client/bills/form/FormEditors.h"
#include "common/Numbers.h"
#include "platform/grid/BandedGrid.h"
#include "support/Keys.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

struct ShipmentForm : OutsourceFixture {
  static constexpr qint64 kCustomer = kProcessor;
  // Quantity and value the customer holds of a goods on consignment.
  static std::pair<double, double> consigned(qint64 goods) {
    DataSet ds;
    dmMain().ExecQuery(QString("SELECT ifnull(sum(qty), 0), ifnull(round(sum(total), 4), 0) FROM baseOtherStock WHERE "
                               "itype = '委托' AND wldw_id = %1 AND goodsid = %2")
                           .arg(kCustomer)
                           .arg(goods),
                       ds);
    return {ds.field(0).asFloat(), ds.field(1).asFloat()};
  }
  static double receivable() { return number(QString("SELECT ystotal - yftotal FROM baseWLDW WHERE id = %1").arg(kCustomer)); }
  std::unique_ptr<TfrmBillAbstract> shipment() {
    std::unique_ptr<TfrmBillAbstract> f = open<TfrmBillWTFHD>(0, "201805");
    f->Roles().partner->SetRecord(QString::number(kCustomer), "", "华兴加工厂");
    f->Roles().warehouse->SetRecord(QString::number(kMain), "", "主仓库");
    return f;
  }
  // The popup's gift entry fired on `row`.
  static void makeGift(TfrmBillAbstract& f, int row) {
    f.SetFocusedRow(row);
    f.pmBillPopup();
    QAction* gift = nullptr;
    for (QAction* a : f.pmBill()->actions())
      if (a->text() == "赠品(&F4)") gift = a;
    ASSERT_NE(gift, nullptr);
    gift->trigger();
  }
};

// Cloth bought 10 @ 6 and 10 @ 9: 20 worth 150, an average of 7.5. Shipped
// 4 @ 8 (amount 32) and 1 more as a gift at price 0: 5 leave worth 37.5
// (30 and 7.5 on the lines), 15 stay worth 112.5, the customer holds 5
// worth 37.5; the document's total is 32 and the receivable does not move.
TEST_F(ShipmentForm, GoodsLeaveAtTheAverageAndAreHeldAtIt) {
  ScriptedDialogs dialogs;
  Buy(kCloth, 10, 6);
  Buy(kCloth, 10, 9);
  ASSERT_EQ(stock(kCloth, kMain), std::make_pair(20.0, 150.0));
  const double owed = receivable();
  auto f = shipment();
  line(*f, 0, kCloth, 4, 8);
  EXPECT_EQ(f->Lines().Number("Total", 0), 32);
  line(*f, 1, kCloth, 1, 8);
  makeGift(*f, 1);
  ASSERT_TRUE(f->Lines().IsGift(1));
  EXPECT_EQ(f->Lines().Number("Price", 1), 0);
  EXPECT_EQ(f->Lines().Number("Total", 1), 0);
  f->CheckBill(true);
  f->SaveBill(true);
  ASSERT_GT(f->BillId, 0);
  EXPECT_EQ(stock(kCloth, kMain), std::make_pair(15.0, 112.5));
  EXPECT_EQ(consigned(kCloth), std::make_pair(5.0, 37.5));
  EXPECT_EQ(number(QString("SELECT total FROM djindex WHERE id = %1").arg(f->BillId)), 32);
  EXPECT_EQ(number(QString("SELECT sum(costtotal) FROM djList WHERE id = %1 AND RowType = 0").arg(f->BillId)), 30);
  EXPECT_EQ(number(QString("SELECT sum(costtotal) FROM djList WHERE id = %1 AND RowTypeName = '赠品'").arg(f->BillId)), 7.5);
  EXPECT_EQ(receivable(), owed);
}

// Goods that came in at no value (3 received at price 0) and are handed
// over, 2 for an amount of 20: they leave at no value and the partner
// holds them at 0, not at the amount typed, for the shipment, the lend-out
// and the material issue alike.
TEST_F(ShipmentForm, GoodsOfNoValueAreHeldAtNoValue) {
  ScriptedDialogs dialogs;
  struct Case {
    int type;
    const char* kind;
    qint64 goods;
  };
  const Case cases[] = {{43, "委托", kShirt}, {38, "借出", kCloth}, {53, "委外", kShirt}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.type);
    Buy(k.goods, 3, 0);
    const std::pair<double, double> before = stock(k.goods, kMain);
    ParamList p;
    p.setValue("wldw_id", kCustomer);
    p.setValue("IntoStock_id", kMain);
    ASSERT_GT(Post(k.type, p, {{k.goods, 2, 10}}), 0);
    EXPECT_EQ(stock(k.goods, kMain), std::make_pair(before.first - 2, before.second));
    EXPECT_EQ(number(QString("SELECT round(ifnull(sum(total), 0), 4) FROM baseOtherStock WHERE itype = '%1' AND wldw_id = %2 "
                             "AND goodsid = %3")
                         .arg(QString::fromUtf8(k.kind))
                         .arg(kCustomer)
                         .arg(k.goods)),
              0);
  }
}


// The checks in their order, each on a document that passes the ones
// before it: partner, handler (option 2027), warehouse, then each line by
// its number: quantity, an expired batch (without right 6018), price and
// amount of an ordinary line; a gift line passes at 0; no lines at all.
TEST_F(ShipmentForm, ChecksInTheirOrder) {
  ScriptedDialogs dialogs;
  const QString yesterday = QDate::currentDate().addDays(-1).toString("yyyy-MM-dd");
  struct Case {
    const char* what;
    std::function<void(TfrmBillAbstract&)> change;
    const char* refusal;  // "" passes
  };
  const Case cases[] = {
      {"as entered", [](TfrmBillAbstract&) {}, ""},
      {"no customer", [](TfrmBillAbstract& f) { f.Roles().partner->SetRecord("0", "", ""); }, "[收货单位]不能为空，请重新输入"},
      {"no handler under 2027", [](TfrmBillAbstract&) { Sys().SysOptions[2027] = true; }, "[经手人]不能为空，请重新输入"},
      {"no warehouse", [](TfrmBillAbstract& f) { f.Roles().warehouse->SetRecord("0", "", ""); }, "[发货仓库]不能为空，请重新输入"},
      {"quantity 0 on line 2", [](TfrmBillAbstract& f) { f.Lines().SetCell("qty", 1, 0); }, "第 2 行输入错误:数量必须大于零！"},
      {"expired batch",
       [&](TfrmBillAbstract& f) {
         f.Lines().SetCell("costmode", 0, 1);
         f.Lines().SetCell("yxqdate", 0, yesterday);
       },
       "第 1 行商品[棉布] 已过保值期，不允许出入库"},
      {"expired batch with 6018",
       [&](TfrmBillAbstract& f) {
         Sys().RightFlags["6018"] = true;
         f.Lines().SetCell("costmode", 0, 1);
         f.Lines().SetCell("yxqdate", 0, yesterday);
       },
       ""},
      {"batch expiring today", [](TfrmBillAbstract& f) {
         f.Lines().SetCell("costmode", 0, 1);
         f.Lines().SetCell("yxqdate", 0, QDate::currentDate().toString("yyyy-MM-dd"));
       }, ""},
      {"price 0", [](TfrmBillAbstract& f) { f.Lines().SetCell("Price", 0, 0); }, "第 1 行输入错误:单价必须大于零！"},
      {"amount 0", [](TfrmBillAbstract& f) { f.Lines().SetCell("Total", 0, 0); }, "第 1 行输入错误:金额必须大于零！"},
      {"price 0 on the gift line", [](TfrmBillAbstract& f) { f.Lines().SetCell("Price", 1, 0); }, ""},
      {"no lines",
       [](TfrmBillAbstract& f) {
         f.Lines().SetCell("goodsid", 0, 0);
         f.Lines().SetCell("goodsid", 1, 0);
       },
       "必须录入明细数据！"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Sys().SysOptions[2027] = false;
    Sys().RightFlags["6018"] = false;
    auto f = shipment();
    line(*f, 0, kCloth, 4, 8);
    line(*f, 1, kCloth, 1, 8);
    makeGift(*f, 1);
    k.change(*f);
    try {
      f->CheckBill(true);
      EXPECT_STREQ(k.refusal, "");
    } catch (const Error& e) {
      EXPECT_EQ(e.message(), QString::fromUtf8(k.refusal));
    }
  }
  Sys().SysOptions[2027] = false;
  Sys().RightFlags["6018"] = true;
}

// The popup offers 赠品(&F4) on goods lines only. A gift line (made with
// F4) keeps only its quantity, line warehouse and note editable and
// ignores a double click on its unit, while its batch cell still opens the
// batch picker. F4 again makes it ordinary at its old price, and another
// unit then takes the server's sale price of that unit.
TEST_F(ShipmentForm, GiftLinesKeepOnlyQuantityWarehouseAndNote) {
  ScriptedDialogs dialogs;
  Sys().RightFlags["6009"] = true;  // prices may be typed
  FixtureSql("INSERT INTO baseGoodsUnit(id, Goodsid, unit, rate, fzdwid, price1) VALUES (511, 51, '箱', 10, 1, 75)");
  auto f = shipment();
  line(*f, 0, kCloth, 4, 8);
  // an empty line offers no gift entry
  f->SetFocusedRow(1);
  f->pmBillPopup();
  for (QAction* a : f->pmBill()->actions()) EXPECT_NE(a->text(), "赠品(&F4)");
  f->SetFocusedRow(0);
  f->CurrentView()->setFocus();
  PressKey(Qt::Key_F4);
  ASSERT_TRUE(f->Lines().IsGift(0));
  EXPECT_EQ(f->Lines().Number("Price", 0), 0);
  EXPECT_EQ(f->Lines().Number("RowType", 0), 8);
  const std::pair<const char*, bool> cells[] = {{"qty", true},       {"IntoStockCode", true}, {"IntoStockname", true},
                                                {"comment", true},   {"Price", false},        {"Total", false},
                                                {"rowbeizhu1", false}, {"goodsname", true}};
  for (const auto& [field, editable] : cells) EXPECT_EQ(f->GridEditing(0, field), editable) << field;
  ASSERT_EQ(f->GetFocusedRow(), 0);
  f->CellButtonClick(0, "unitName");
  EXPECT_TRUE(dialogs.asked().empty());
  // the batch cell of goods kept by batch still opens the batch picker
  f->Lines().SetCell("costmode", 0, 1);
  f->CellButtonClick(0, "ph");
  ASSERT_EQ(dialogs.asked().size(), 1u);
  EXPECT_EQ(dialogs.asked().front().kind, "selectbatch");
  dialogs.clear();
  PressKey(Qt::Key_F4);
  ASSERT_FALSE(f->Lines().IsGift(0));
  EXPECT_EQ(f->Lines().Number("Price", 0), 8);
  EXPECT_EQ(f->Lines().Number("Total", 0), 32);
  EXPECT_TRUE(f->GridEditing(0, "Price"));
  // the box of 10 at the sale price 75: the 4 lines become 4 boxes at 75, 300
  ASSERT_EQ(f->GetFocusedRow(), 0);
  dialogs.answer(2);
  f->CellButtonClick(0, "unitName");
  ASSERT_NE(dialogs.last("fzxx"), nullptr);
  EXPECT_EQ(f->Lines().Id("unitid", 0), 511);
  EXPECT_EQ(f->Lines().Number("rate", 0), 10);
  EXPECT_EQ(f->Lines().Number("Price", 0), 75);
  EXPECT_EQ(f->Lines().Number("Total", 0), 300);
}

// The bar of a customer with receivable 500, payable 100, advances 30
// received and 10 paid: 累计应收 400 and 累计预收 20 when chosen, the same
// from the stored balance when the posted shipment is opened again (a
// shipment moves no balance).
TEST_F(ShipmentForm, BalanceBarShowsTheReceivableSide) {
  ScriptedDialogs dialogs;
  Buy(kCloth, 10, 6);
  FixtureSql(QString("UPDATE baseWLDW SET ystotal = 500, yftotal = 100, yushoutotal = 30, yufutotal = 10 WHERE id = %1").arg(kCustomer));
  Sys().SysOptions[2052] = true;
  Sys().SysOptions[2055] = true;
  Sys().ShowPartnerStatusBar = true;
  auto f = open<TfrmBillWTFHD>(0, "201805");
  dialogs.answerText("DW001");
  ASSERT_TRUE(f->eddwPropertiesButtonClick());
  EXPECT_EQ(bills::KeyOf(f->Roles().partner), kCustomer);
  const std::pair<int, const char*> shown[] = {{4, "累计应收"}, {5, "400"}, {10, "累计预收"}, {11, "20"}};
  for (const auto& [panel, text] : shown) {
    EXPECT_EQ(f->StatusPanel(panel)->text(), QString::fromUtf8(text)) << panel;
    EXPECT_TRUE(f->StatusPanel(panel)->isVisible()) << panel;
  }
  for (int hidden : {0, 1, 2, 3, 6, 7, 8, 9}) EXPECT_FALSE(f->StatusPanel(hidden)->isVisible()) << hidden;
  f->Roles().warehouse->SetRecord(QString::number(kMain), "", "主仓库");
  line(*f, 0, kCloth, 2, 8);
  f->SaveBill(true);
  auto r = open<TfrmBillWTFHD>(f->BillId, "201805");
  EXPECT_EQ(r->StatusPanel(5)->text(), "400");
  EXPECT_EQ(r->StatusPanel(11)->text(), "20");
}

// With the stock check on, posting 12 of the 10 in stock shows the
// negative-stock list; declined, nothing is saved and the form stays
// editable; saved as a draft, no list is shown.
TEST_F(ShipmentForm, DeclinedStockCheckSavesNothing) {
  ScriptedDialogs dialogs;
  Buy(kCloth, 10, 6);
  Sys().SysOptions[2012] = true;
  auto f = shipment();
  line(*f, 0, kCloth, 12, 8);
  const double shipments = number("SELECT count(*) FROM djindex WHERE djType = 43");
  QList<int> lists;
  SetNegativeStockDialog([&](int kind, const QString&) {
    lists << kind;
    return false;
  });
  f->Tool("btnBillSave")->trigger();
  EXPECT_EQ(lists, QList<int>{1});
  EXPECT_EQ(number("SELECT count(*) FROM djindex WHERE djType = 43"), shipments);
  EXPECT_EQ(f->BillId, 0);
  EXPECT_FALSE(f->IsReadOnly());
  EXPECT_EQ(f->Lines().Number("qty", 0), 12);
  f->Tool("btnBillSaveToDraft")->trigger();
  EXPECT_EQ(lists, QList<int>{1});
  SetNegativeStockDialog(nullptr);
  EXPECT_EQ(number("SELECT count(*) FROM djindex WHERE djType = 43 AND dj_state = 1"), 1);
  EXPECT_EQ(stock(kCloth, kMain), std::make_pair(10.0, 60.0));
}

}  // namespace
