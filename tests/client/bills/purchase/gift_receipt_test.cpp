// The gift receipt: quantities and retail values only, no total; a purchase
// order pulled into it is received into the stock.
#include "PurchaseFixture.h"
#include "client/bills/purchase/fuBillHZD.h"
#include "client/bills/purchase/fuBillJHDD.h"
#include "common/Numbers.h"

#include <QMenu>

using namespace tovrin;
using namespace tovrin::test;

namespace {

struct GiftReceipt : PurchaseFixture {};

TEST(GiftRow, QuantityRetailAndDates) {
  bills::MemoryLineTable t({"goodsid", "code", "fullname", "goodsCode", "goodsname", "IntoStock_id", "IntoStock_code",
                            "IntoStock_name", "IntoStockCode", "IntoStockname", "qty", "lsprice", "lstotal", "outdate",
                            "yxqdate", "sp_yxq"},
                           2);
  t.SetVisible("IntoStockCode", false);
  t.SetVisible("IntoStockname", false);
  bills::CalcContext ctx;
  ctx.today = QDate(2026, 3, 1);
  t.SetCell("goodsid", 0, 4);
  t.SetCell("code", 0, "G4");
  t.SetCell("goodsCode", 0, "g4 typed");
  t.SetCell("lsprice", 0, 2.5);
  t.SetCell("sp_yxq", 0, 30);
  struct Case {
    const char* field;
    double qty;
    const char* outdate;
    const char* yxqdate;
    double lstotal;
    const char* expectOut;
    const char* expectYxq;
  } cases[] = {
      {"qty", 3, "", "", 7.5, "", ""},
      {"qty", 0, "", "", 0, "", ""},  // a quantity of 0 is computed too
      {"outdate", 2, "2026-01-01", "", 7.5, "2026-01-01", "2026-01-31"},
      {"yxqdate", 2, "", "2026-02-28", 7.5, "2026-01-29", "2026-02-28"},
  };
  for (const Case& c : cases) {
    t.SetCell("qty", 0, c.qty);
    t.SetCell("lstotal", 0, 7.5);
    t.SetCell("outdate", 0, c.outdate);
    t.SetCell("yxqdate", 0, c.yxqdate);
    ASSERT_TRUE(bills::CalcGiftRow(t, c.field, 0, ctx));
    EXPECT_EQ(t.Number("lstotal", 0), c.lstotal) << c.field << c.qty;
    EXPECT_EQ(t.Text("outdate", 0), c.expectOut) << c.field;
    EXPECT_EQ(t.Text("yxqdate", 0), c.expectYxq) << c.field;
  }
  EXPECT_EQ(t.Text("goodsCode", 0), "G4");
  EXPECT_FALSE(bills::CalcGiftRow(t, "qty", 1, ctx));  // no goods
  ctx.readOnly = true;
  EXPECT_FALSE(bills::CalcGiftRow(t, "qty", 0, ctx));
}

TEST_F(GiftReceipt, PulledOrderIsReceivedIntoStockWithoutTotal) {
  ScriptedDialogs dialogs;
  auto o = open<TfrmBillJHDD>(0, "2003");
  header(*o);
  line(*o, 0, 5, 4);
  o->SaveBill(true);
  const qint64 orderId = o->BillId;
  const double before = stock(goods);

  auto f = open<TfrmBillHZD>(0, "2024");
  EXPECT_EQ(f->PageTitle(), "获赠单");
  EXPECT_TRUE(f->lowerPanel()->isHidden());
  f->Roles().partner->SetRecord(QString::number(supplier), "", "供应商");
  const QString ownCode = f->edBillCode()->Text();
  pick(dialogs, code(orderId));
  f->btnjhddClick();
  EXPECT_EQ(f->edBillCode()->Text(), ownCode);
  ASSERT_EQ(f->Lines().GoodsRows().size(), 1u);
  EXPECT_EQ(f->Lines().Id("s_id", 0), orderId);
  EXPECT_EQ(f->Roles().warehouse->KeyText(), QString::number(warehouse));
  EXPECT_FALSE(f->SaveHeader().contains("total"));
  f->CheckBill(true);  // no price, amount or discount is asked of a gift
  f->SaveBill(true);
  EXPECT_EQ(stock(goods), before + 5);
  EXPECT_EQ(number(QString("SELECT isOver FROM djindex WHERE id = %1").arg(orderId)), 1);

  auto p = open<TfrmBillHZD>(f->BillId, "2024");
  EXPECT_EQ(p->PageMode(), 2);
  EXPECT_EQ(p->Lines().Number("qty", 0), 5);
}

TEST_F(GiftReceipt, UnitTakesItsRetailPriceAndNoGiftMarking) {
  ScriptedDialogs dialogs;
  auto f = open<TfrmBillHZD>(0, "2024");
  header(*f);
  line(*f, 0, 4, 0);
  DataSet u;
  dmMain().ExecQuery(QString("SELECT unit, price FROM baseGoodsUnit WHERE Goodsid = %1 ORDER BY rate").arg(goods), u);
  const double price = u.fieldByName("price").asFloat();
  f->SetFocusedRow(0);
  dialogs.answer(1);
  f->CellButtonClick(0, "unitName");
  EXPECT_EQ(f->Lines().Text("unitName", 0), u.fieldByName("unit").asString());
  EXPECT_EQ(f->Lines().Number("lsPrice", 0), price);
  EXPECT_EQ(f->Lines().Number("lsTotal", 0), RoundMoney(4 * price));
  // no gift line here: F4 changes nothing and the line menu offers no gift item
  f->ToggleGiftRow();
  EXPECT_EQ(f->Lines().Number("lsPrice", 0), price);
  f->pmBillPopup();
  QStringList items;
  for (QAction* a : f->pmBill()->actions()) items << a->text();
  EXPECT_FALSE(items.contains("赠品(&F4)"));
  EXPECT_TRUE(items.contains("商品信息(&J)"));
}

}  // namespace
