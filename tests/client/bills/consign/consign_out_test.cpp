// Consignment-out against the stand-in: goods shipped to a customer who
// sells them for us, settled and sent back in part through the pull of the
// shipment; what the customer holds of ours, the stock and the receivable
// after each step; taking back more than is outstanding refused.
#include <QAction>
#include <QMenu>

#include "../purchase/PurchaseFixture.h"
#include "client/bills/consign/fuBillWTFHD.h"
#include "client/bills/consign/fuBillWTJSD.h"
#include "client/bills/consign/fuBillWTTHD.h"
#include "client/bills/pickers/TfrmSelectGoodsFZXX.h"
#include "platform/grid/BandedGrid.h"
#include "client/common/core/CoreHelpers.h"
#include "support/StandIn.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

struct ConsignOut : PurchaseFixture {
  double held(const char* column) {
    return number(QString("SELECT ifnull(sum(%1), 0) FROM baseOtherStock WHERE itype = '委托' AND wldw_id = %2 AND "
                          "goodsid = %3")
                      .arg(column)
                      .arg(supplier)
                      .arg(goods));
  }
  double owed() { return number(QString("SELECT ystotal FROM baseWLDW WHERE id = %1").arg(supplier)); }
  template <class F>
  std::unique_ptr<F> pulled(qint64 shipment, const char* module) {
    auto f = open<F>(0, module);
    f->Roles().partner->SetRecord(QString::number(supplier), "", "单位");
    f->SourceOrderId = shipment;
    EXPECT_TRUE(f->RunPull(bills::tool::Pull));
    EXPECT_EQ(f->Lines().GoodsRows().size(), 1u);
    return f;
  }
};

// 5 shipped at 8: the stock falls by 5, the customer holds 5 at their
// cost, nothing is owed yet; 3 settled at 10 raise the receivable by 30 and
// leave 2 held; 3 sent back are beyond the 2 outstanding; the 2 sent back
// come into the stock again and empty what the customer holds.
TEST_F(ConsignOut, ShippedSettledInPartThenSentBack) {
  ScriptedDialogs dialogs;
  const double start = stock(goods), ys = owed(), heldQty = held("qty"), heldValue = held("total");
  auto s = open<TfrmBillWTFHD>(0, "201805");
  EXPECT_EQ(s->PageTitle(), "委托发货单");
  header(*s);
  line(*s, 0, 5, 8);
  s->SaveBill(true);
  const qint64 shipment = qint64(number("SELECT max(id) FROM djindex WHERE djType = 43"));
  const double cost = number(QString("SELECT costtotal FROM djList WHERE id = %1 AND goodsid > 0").arg(shipment));
  EXPECT_EQ(stock(goods), start - 5);
  EXPECT_EQ(held("qty"), heldQty + 5);
  EXPECT_NEAR(held("total"), heldValue + cost, 1e-9);
  EXPECT_EQ(owed(), ys);

  auto j = pulled<TfrmBillWTJSD>(shipment, "201807");
  EXPECT_EQ(j->Roles().payAccount->Caption(), "收款账户");
  j->Lines().SetCell("qty", 0, 3);
  j->Lines().SetCell("Price", 0, 10);
  j->CalcRow("price", 0);
  EXPECT_EQ(j->Lines().Number("Total", 0), 30);
  j->SaveBill(true);
  EXPECT_NEAR(owed(), ys + 30, 1e-9);
  EXPECT_EQ(held("qty"), heldQty + 2);

  auto t = pulled<TfrmBillWTTHD>(shipment, "201806");
  t->Lines().SetCell("qty", 0, 3);
  t->CalcRow("qty", 0);
  try {
    t->SaveBill(true);
    ADD_FAILURE() << "posted";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains("未完成 2")) << e.message().toStdString();
  }
  EXPECT_EQ(held("qty"), heldQty + 2);
  auto u = pulled<TfrmBillWTTHD>(shipment, "201806");
  EXPECT_EQ(u->Lines().Number("qty", 0), 2);
  u->SaveBill(true);
  EXPECT_EQ(stock(goods), start - 3);
  EXPECT_EQ(held("qty"), heldQty);
  EXPECT_NEAR(held("total"), heldValue, 1e-9);
}

// A settlement below the stock cost: posted only with right 6017; a draft
// without option 2035 asks nothing.
TEST_F(ConsignOut, SettlementBelowTheStockCostIsRefusedWithoutTheRight) {
  ScriptedDialogs dialogs;
  auto s = open<TfrmBillWTFHD>(0, "201805");
  header(*s);
  line(*s, 0, 5, 8);
  s->SaveBill(true);
  auto j = pulled<TfrmBillWTJSD>(s->BillId, "201807");
  j->Lines().SetCell("Price", 0, 0.01);
  j->CalcRow("price", 0);
  QList<int> kinds;
  SetPriceWarningDialog([&](int kind, const QString&) {
    kinds << kind;
    return false;
  });
  Sys().RightFlags["6017"] = false;
  EXPECT_FALSE(j->CheckBeforePost(true));
  EXPECT_EQ(kinds, QList<int>{6});
  EXPECT_TRUE(j->CheckBeforePost(false));
  Sys().RightFlags["6017"] = true;
  EXPECT_TRUE(j->CheckBeforePost(true));
  EXPECT_EQ(kinds, QList<int>{6});
  SetPriceWarningDialog(nullptr);
}

// The print of a settlement carries its saved account rows: what was
// received into which account and the expenses, under the editors' captions.
TEST_F(ConsignOut, SettlementPrintsItsAccountRows) {
  ScriptedDialogs dialogs;
  DataSet ds;
  dmMain().ExecQuery("SELECT id, fullname FROM baseKM WHERE sonnum = 0 ORDER BY id", ds);
  const qint64 cash = ds.fieldByName("id").asInteger();
  const QString cashName = ds.fieldByName("fullname").asString();
  ds.next();
  const qint64 fees = ds.fieldByName("id").asInteger();
  const QString feesName = ds.fieldByName("fullname").asString();
  auto s = open<TfrmBillWTFHD>(0, "201805");
  header(*s);
  line(*s, 0, 5, 8);
  s->SaveBill(true);
  // 3 at 10 = 30, 10 % off: expenses 3; 20 received
  auto j = pulled<TfrmBillWTJSD>(s->BillId, "201807");
  EXPECT_TRUE(j->BuildPrintSections().empty());  // nothing saved yet
  // the expense split offers the expense accounts, the receipt split the cash and bank accounts
  auto listed = [](bills::TfrmSelectGoodsFZXX* d) {
    QStringList ids;
    for (int r = 0; r < d->gridAccounts()->rowCount(); ++r) ids << d->gridAccounts()->cellValue("id", r).toString();
    return ids;
  };
  auto accountsOf = [&](int kmtype) {
    return rows(QString("SELECT id FROM baseKM WHERE kmtype = %1 AND sonnum = 0 AND del = 0 ORDER BY ordercode, code, id")
                    .arg(kmtype));
  };
  EXPECT_EQ(listed(j->AccountPanel(2)), accountsOf(3));
  EXPECT_EQ(listed(j->AccountPanel(1)), accountsOf(1));
  j->Lines().SetCell("qty", 0, 3);
  j->Lines().SetCell("Price", 0, 10);
  j->CalcRow("price", 0);
  j->Lines().SetCell("discount", 0, 0.9);
  j->CalcRow("discount", 0);
  EXPECT_DOUBLE_EQ(j->Roles().freightPayment->Value(), 3);
  EXPECT_EQ(j->Roles().remainingLabel->text(), "应收金额：27");  // 30 less the expenses
  j->Roles().payAccount->SetRecord(QString::number(cash), "", cashName);
  j->Roles().payAmount->SetValue(20);
  j->Roles().freightAccount->SetRecord(QString::number(fees), "", feesName);
  j->SaveBill(true);

  auto posted = open<TfrmBillWTJSD>(j->BillId, "201807");
  ASSERT_EQ(posted->PageMode(), 2);
  const auto sections = posted->BuildPrintSections();
  ASSERT_EQ(sections.size(), 2u);
  auto rows = [](const DataSet& d) {
    QStringList out;
    for (int r = 0; r < d.recordCount(); ++r) out << d.cell(r, 0).toString() + "=" + d.cell(r, 1).toString();
    return out;
  };
  EXPECT_EQ(sections[0].caption, "收款账户");
  EXPECT_EQ(rows(*sections[0].rows), QStringList{cashName + "=20"});
  EXPECT_EQ(sections[1].caption, "费用账户");
  EXPECT_EQ(rows(*sections[1].rows), QStringList{feesName + "=3"});
}


// A shipment saved with 整单折扣 0.9 and a line at 0.8: the settlement's pull
// shows 0.9 and the line keeps its 0.8. Settling 3 at 10 at 0.8: 30, 24
// after the discount, so expenses 6; a gift line of the goods at price 0
// saves while an ordinary line at 0 is refused. A receipt account chosen with
// nothing received books no account row; the receivable rises by 30 - 6 = 24.
TEST_F(ConsignOut, SettlementTakesTheShipmentsDiscountAndSavesItsGiftLine) {
  ScriptedDialogs dialogs;
  const double ys = owed();
  auto s = open<TfrmBillWTFHD>(0, "201805");
  header(*s);
  line(*s, 0, 5, 8);
  s->SaveBill(true);
  FixtureSql(QString("UPDATE djindex SET billDiscount = 0.9 WHERE id = %1").arg(s->BillId));
  FixtureSql(QString("UPDATE djList SET discount = 0.8 WHERE id = %1 AND goodsid > 0").arg(s->BillId));

  auto j = pulled<TfrmBillWTJSD>(s->BillId, "201807");
  ASSERT_NE(j->Roles().billDiscount, nullptr);
  EXPECT_EQ(j->Roles().billDiscount->Value(), 0.9);
  EXPECT_EQ(j->Lines().Number("discount", 0), 0.8);
  // a default discount typed goes into the lines
  for (double d : {0.7, 0.8}) {
    j->Roles().billDiscount->SetValue(d);
    EXPECT_EQ(j->Lines().Number("discount", 0), d);
  }
  EXPECT_FALSE(j->Roles().billDiscount->editor()->focusPolicy() & Qt::TabFocus);  // Tab passes it
  j->Lines().SetCell("qty", 0, 3);
  j->Lines().SetCell("Price", 0, 10);
  j->CalcRow("price", 0);
  EXPECT_EQ(j->Lines().Number("discounttotal", 0), 24);
  EXPECT_DOUBLE_EQ(j->Roles().freightPayment->Value(), 6);

  line(*j, 1, 1, 0);
  j->SetFocusedRow(1);
  j->pmBillPopup();
  QAction* gift = nullptr;
  for (QAction* a : j->pmBill()->actions())
    if (a->text() == "赠品(&F4)") gift = a;
  ASSERT_NE(gift, nullptr);
  gift->trigger();
  EXPECT_EQ(j->Lines().Text("RowTypeName", 1), "赠品");

  j->Lines().SetCell("Price", 0, 0);
  j->CalcRow("price", 0);
  try {
    j->CheckBill(true);
    ADD_FAILURE() << "checked";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "第 1 行输入错误:单价必须大于零！");
  }
  j->Lines().SetCell("Price", 0, 10);
  j->CalcRow("price", 0);

  DataSet ds;
  dmMain().ExecQuery("SELECT id, fullname FROM baseKM WHERE sonnum = 0 ORDER BY id", ds);
  j->Roles().payAccount->SetRecord(ds.fieldByName("id").asString(), "", ds.fieldByName("fullname").asString());
  j->Roles().payAmount->SetValue(0);
  ds.next();
  const QString fees = ds.fieldByName("id").asString();
  j->Roles().freightAccount->SetRecord(fees, "", ds.fieldByName("fullname").asString());
  EXPECT_NO_THROW(j->CheckBill(true));
  j->SaveBill(true);
  EXPECT_EQ(rows(QString("SELECT type, km_id, dbTotal, LendTotal FROM djKmDetail WHERE id = %1 ORDER BY type").arg(j->BillId)),
            QStringList{"2/" + fees + "/6/0"});  // the expenses only
  EXPECT_NEAR(owed(), ys + 24, 1e-9);
}


// A return from the customer: the picker looks at what the customer holds
// on consignment, on the document date; a shipment line of 4 whose amount
// is 100 comes back at 25 whatever price it carried; 180 days of shelf life
// lie between the typed dates; a gift line saves at price 0 while an
// ordinary line at 0 is refused.
TEST_F(ConsignOut, ReturnPricesFromThePulledAmountAndDatesFollowTheShelfLife) {
  ScriptedDialogs dialogs;
  auto s = open<TfrmBillWTFHD>(0, "201805");
  header(*s);
  line(*s, 0, 4, 25);
  s->SaveBill(true);
  FixtureSql(QString("UPDATE djList SET Price = 99 WHERE id = %1 AND goodsid > 0").arg(s->BillId));

  auto t = pulled<TfrmBillWTTHD>(s->BillId, "201806");
  const TfrmBillAbstract::GoodsPickerPlace at = t->PickerPlace();
  EXPECT_EQ(at.warehouse, -3);
  EXPECT_EQ(at.partner, supplier);
  GridLineTable& l = t->Lines();
  EXPECT_EQ(l.Number("qty", 0), 4);
  EXPECT_EQ(l.Number("Total", 0), 100);
  EXPECT_EQ(l.Number("Price", 0), 25);

  struct Dates {
    const char* field;
    const char* typed;
    const char* outdate;
    const char* yxqdate;
  } dates[] = {{"outdate", "2026-01-01", "2026-01-01", "2026-06-30"}, {"yxqdate", "2026-12-31", "2026-07-04", "2026-12-31"}};
  l.SetCell("sp_yxq", 0, 180);
  for (const Dates& d : dates) {
    l.SetCell(d.field, 0, d.typed);
    t->CalcRow(d.field, 0);
    EXPECT_EQ(l.Text("outdate", 0), d.outdate) << d.field;
    EXPECT_EQ(l.Text("yxqdate", 0), d.yxqdate) << d.field;
  }
  EXPECT_EQ(l.Number("Price", 0), 25);

  l.SetCell("Price", 0, 0);
  t->CalcRow("price", 0);
  auto failure = [&] {
    try {
      t->CheckBill(true);
    } catch (const Error& e) {
      return e.message();
    }
    return QString();
  };
  EXPECT_EQ(failure(), "第 1 行输入错误:单价必须大于零！");
  t->SetFocusedRow(0);
  t->pmBillPopup();
  for (QAction* a : t->pmBill()->actions())
    if (a->text() == "赠品(&F4)") a->trigger();
  EXPECT_EQ(l.Text("RowTypeName", 0), "赠品");
  EXPECT_EQ(failure(), "");
}

// The pull fired by its menu entry through the picker: without a customer
// "请先选择" + the partner's label; a cancelled filter dialog changes
// nothing; a pull takes the shipment's handler, department and (the form's
// being empty) warehouse, its summary and note with their prefixes, keeps
// the number and date typed, leaves a line typed by hand where it was and
// appends the shipment's two lines after it; a second pull appends again.
TEST_F(ConsignOut, PullFiredByItsMenuEntry) {
  ScriptedDialogs dialogs;
  auto s = open<TfrmBillWTFHD>(0, "201805");
  header(*s);
  s->Roles().summary->SetText("发货十个");
  s->Roles().note->SetDisplayText("加急");
  s->Roles().handler->SetRecord("2", "", "职员");
  s->Roles().department->SetRecord("1", "", "部门");
  line(*s, 0, 5, 8);
  line(*s, 1, 2, 6, true);
  s->SaveBill(true);
  const qint64 shipment = qint64(number("SELECT max(id) FROM djindex WHERE djType = 43"));

  auto t = open<TfrmBillWTTHD>(0, "201806");
  QAction* pull = t->Tool(bills::tool::Pull);
  EXPECT_EQ(pull->text(), "委托发货单");
  EXPECT_TRUE(pull->isEnabled());
  pull->trigger();
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "请先选择" + t->Roles().partner->Caption());
  t->Roles().partner->SetRecord(QString::number(supplier), "", "代销单位");
  t->edBillDate()->SetDate(QDate(2026, 12, 20));
  t->edBillCode()->SetText("HAND-1");
  line(*t, 0, 1, 3, true);
  dialogs.cancel();
  pull->trigger();
  EXPECT_EQ(t->Lines().GoodsRows().size(), 1u);

  pick(dialogs, code(shipment));
  pull->trigger();
  EXPECT_EQ(t->edBillCode()->Text(), "HAND-1");
  EXPECT_EQ(t->edBillDate()->Date(), QDate(2026, 12, 20));
  EXPECT_EQ(t->Roles().handler->KeyText(), "2");
  EXPECT_EQ(t->Roles().department->KeyText(), "1");
  EXPECT_EQ(t->Roles().warehouse->KeyText(), QString::number(warehouse));
  EXPECT_EQ(t->Roles().summary->Text(), "原摘要：发货十个");
  EXPECT_EQ(t->Roles().note->DisplayText(), "原说明：加急");
  GridLineTable& l = t->Lines();
  ASSERT_EQ(l.GoodsRows(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(l.Id("goodsid", 0), goods2);  // the typed line
  EXPECT_EQ(l.Id("s_id", 0), 0);
  EXPECT_EQ(l.Number("qty", 0), 1);
  EXPECT_EQ(l.Id("goodsid", 1), goods);
  EXPECT_EQ(l.Number("qty", 1), 5);
  EXPECT_EQ(l.Number("Total", 1), 40);
  EXPECT_EQ(l.Id("s_id", 1), shipment);
  EXPECT_EQ(l.Id("s_id", 2), shipment);
  for (int r : {1, 2}) EXPECT_EQ(l.Id("IntoStock_id", r), 0);  // the line warehouse columns are hidden
  pick(dialogs, code(shipment));
  pull->trigger();
  EXPECT_EQ(l.GoodsRows(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(l.Id("s_id", 4), shipment);

  // a posted document offers no pull
  auto posted = open<TfrmBillWTFHD>(shipment, "201805");
  EXPECT_FALSE(posted->Tool(bills::tool::Pull)->isEnabled());
}

}  // namespace
