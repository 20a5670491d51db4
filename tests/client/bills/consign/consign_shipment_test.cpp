// The consignment-out shipment against the stand-in: buy-and-gift lines of
// the customer's promotions, the stock column, and the stock and cost
// check before posting.
#include "../purchase/PurchaseFixture.h"
#include "client/bills/consign/fuBillWTFHD.h"
#include "client/bills/consign/fuBillWTJSD.h"
#include "client/bills/consign/fuBillWTTJD.h"
#include "client/bills/sales/fuBillXSDD.h"
#include "common/Numbers.h"
#include "client/common/core/CoreHelpers.h"
#include "support/StandIn.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

struct Shipment : PurchaseFixture {
  qint64 customerClass = 0;
  void SetUp() override {
    PurchaseFixture::SetUp();
    customerClass = qint64(number(QString("SELECT par_id FROM baseWLDW WHERE id = %1").arg(supplier)));
    FixtureSql("DELETE FROM baseCuXiao");
    Sys().PromotionsActive = true;
  }
  void TearDown() override {
    FixtureSql("DELETE FROM baseCuXiao");
    Sys().PromotionsActive = false;
    PurchaseFixture::TearDown();
  }
  void promote(qint64 partner, double buy, double give, const QString& note, const QString& end = "2099-12-31") {
    FixtureSql(QString("INSERT INTO baseCuXiao(name, del, isStop, ismzcx, BeginDate, EndDate, goodsid, khid, gmsl, zssl, "
                       "mzsm) VALUES('买赠', 0, 0, 1, '2020-01-01', '%1', %2, %3, %4, %5, '%6')")
                   .arg(end)
                   .arg(goods)
                   .arg(partner)
                   .arg(buy)
                   .arg(give)
                   .arg(note));
  }
  std::unique_ptr<TfrmBillWTFHD> shipment() {
    auto f = open<TfrmBillWTFHD>(0, "201805");
    header(*f);
    return f;
  }
  static void qty(TfrmBillAbstract& f, int row, double q) {
    f.Lines().SetCell("qty", row, q);
    f.GridEditValueChanged(row, "qty");
  }
};

// Buy 10 get 1 for the customer itself, buy 5 get 1 for its class: the
// customer's own wins. 25 give 2 below the line at price 0 with the
// promotion's text; a new price leaves the gift line; 9 take it away, 10
// bring one back; the gift line's own quantity brings no promotion.
TEST_F(Shipment, GiftLineOfTheNearestPromotion) {
  ScriptedDialogs dialogs;
  promote(supplier, 10, 1, "买10赠1");
  promote(customerClass, 5, 1, "买5赠1");
  auto f = shipment();
  line(*f, 0, 25, 8);
  GridLineTable& l = f->Lines();
  ASSERT_TRUE(l.IsGift(1));
  EXPECT_EQ(l.Id("goodsid", 1), goods);
  EXPECT_EQ(l.Number("qty", 1), 2);
  EXPECT_EQ(l.Number("Price", 1), 0);
  EXPECT_EQ(l.Number("Total", 1), 0);
  EXPECT_EQ(l.Number("RowType", 1), 8);
  EXPECT_EQ(l.Text("comment", 1), "买10赠1");
  EXPECT_EQ(l.Number("lsTotal", 1), 16);  // retail price 8 of the copied line
  l.SetCell("Price", 0, 9);
  f->GridEditValueChanged(0, "Price");
  EXPECT_EQ(l.Number("Total", 0), 225);
  EXPECT_EQ(l.Number("qty", 1), 2);
  EXPECT_EQ(l.Number("RowType", 1), 8);
  qty(*f, 0, 9);
  EXPECT_FALSE(l.HasGoods(1));
  qty(*f, 0, 10);
  ASSERT_TRUE(l.IsGift(1));
  EXPECT_EQ(l.Number("qty", 1), 1);
  qty(*f, 1, 30);
  EXPECT_FALSE(l.HasGoods(2));
  // posted and read back: the gift line is kept at price 0
  qty(*f, 1, 1);
  f->SaveBill(true);
  auto p = open<TfrmBillWTFHD>(f->BillId, "201805");
  EXPECT_EQ(p->PageMode(), 2);
  ASSERT_EQ(p->Lines().GoodsRows().size(), 2u);
  EXPECT_EQ(p->Lines().Text("RowTypeName", 1), "赠品");
  EXPECT_EQ(p->Lines().Number("Price", 1), 0);
  EXPECT_EQ(p->Lines().Number("qty", 1), 1);
  EXPECT_EQ(p->Lines().Id("s_orderid", 1), 0);
}

// The customer's own promotion ended the day before the document: no gift,
// though the class's runs; without it the class's applies. A promotion of
// buy 0 gives nothing.
TEST_F(Shipment, PromotionWindowAndClasses) {
  ScriptedDialogs dialogs;
  const QString yesterday = QDate::currentDate().addDays(-1).toString("yyyy-MM-dd");
  promote(supplier, 10, 1, "买10赠1", yesterday);
  promote(customerClass, 5, 1, "买5赠1");
  const struct {
    const char* name;
    const char* sql;
    double gift;
  } cases[] = {
      {"the nearest ended yesterday", "", 0},
      {"the class's once the customer's is gone", "DELETE FROM baseCuXiao WHERE gmsl = 10", 5},
      {"buy 0", "UPDATE baseCuXiao SET gmsl = 0", 0},
  };
  for (const auto& c : cases) {
    if (*c.sql) FixtureSql(c.sql);
    auto f = shipment();
    line(*f, 0, 25, 8);
    EXPECT_EQ(f->Lines().IsGift(1) ? f->Lines().Number("qty", 1) : 0, c.gift) << c.name;
  }
}

// The stock column keeps the fractions of the stock.
TEST_F(Shipment, StockColumnKeepsDecimals) {
  ScriptedDialogs dialogs;
  Sys().RightFlags["6010"] = true;
  FixtureSql(QString("INSERT INTO baseGoodsStock(goodsid, stockid, goodspc, Qty, price, Total) VALUES(%1, %2, 0, 0.25, 0, 0)")
                 .arg(goods)
                 .arg(warehouse));
  const double have = stock(goods);
  auto f = shipment();
  line(*f, 0, 1, 8);
  EXPECT_DOUBLE_EQ(f->Lines().Number("stockQty", 0), have);
  FixtureSql(QString("DELETE FROM baseGoodsStock WHERE goodsid = %1 AND stockid = %2 AND Qty = 0.25").arg(goods).arg(warehouse));
}

// Two lines of the same goods, each below the stock, together above it:
// the negative-stock list shows (declined: nothing is posted).
TEST_F(Shipment, LinesOfOneGoodsAreSummedAgainstTheStock) {
  ScriptedDialogs dialogs;
  const double have = stock(goods);
  ASSERT_GT(have, 0);
  Sys().SysOptions[2012] = true;
  QString list;
  SetNegativeStockDialog([&](int kind, const QString& text) {
    EXPECT_EQ(kind, 1);
    list = text;
    return false;
  });
  auto f = shipment();
  line(*f, 0, have * 0.6, 8);
  line(*f, 1, have * 0.6, 8);
  f->CheckBill(true);
  EXPECT_FALSE(f->CheckBeforePost(true));
  EXPECT_TRUE(list.contains(" select 1 as row,")) << list.toStdString();
  // one line of the two alone passes
  list.clear();
  f->Lines().DeleteRow(1);
  EXPECT_TRUE(f->CheckBeforePost(true));
  EXPECT_TRUE(list.isEmpty());
  SetNegativeStockDialog(nullptr);
  Sys().SysOptions.remove(2012);
}

// The cost price of a line is its own goods, warehouse, batch and unit's:
// a later line of the same goods in a box of 12 gets twelve times the
// cost, not the first line's.
TEST_F(Shipment, CostPricesMatchTheLinesUnit) {
  ScriptedDialogs dialogs;
  FixtureSql(QString("INSERT INTO baseGoodsUnit(id, Goodsid, unit, rate, fzdwid) VALUES(990001, %1, '箱', 12, 1)").arg(goods));
  const bool negative = Sys().AllowNegativeStock;
  Sys().AllowNegativeStock = true;
  auto f = shipment();
  line(*f, 0, 1, 8);
  line(*f, 1, 1, 96);
  line(*f, 2, 2, 8);
  f->Lines().SetCell("unitid", 1, 990001);
  f->Lines().SetCell("rate", 1, 12);
  for (int r : {0, 1, 2}) f->Lines().SetCell("costPrice", r, 0);
  EXPECT_TRUE(f->CheckBeforePost(true));
  const double base = number(QString("SELECT dbo.fnGetCostPrice(%1, %2, 0, %3)").arg(goods).arg(warehouse).arg(unit));
  ASSERT_GT(base, 0);
  EXPECT_NEAR(f->Lines().Number("costPrice", 0), base, 1e-6);
  EXPECT_NEAR(f->Lines().Number("costPrice", 1), base * 12, 1e-4);
  EXPECT_NEAR(f->Lines().Number("costPrice", 2), base, 1e-6);
  Sys().AllowNegativeStock = negative;
  FixtureSql("DELETE FROM baseGoodsUnit WHERE id = 990001");
}

// The shipment's columns: the source keys with the goods, the stock before
// the partner's own code.
TEST_F(Shipment, ColumnOrder) {
  ScriptedDialogs dialogs;
  const QStringList f = shipment()->FieldList();
  EXPECT_EQ(f.mid(0, 8), QStringList({"goodsid", "orderid", "code", "fullname", "s_id", "s_orderid", "goodsCode", "goodsname"}));
  EXPECT_EQ(f.count("s_id"), 1);
  const qsizetype unitRate = f.indexOf("UnitRate");
  EXPECT_EQ(f.mid(unitRate - 1, 4), QStringList({"barcode", "UnitRate", "stockQty", "duifangbianhao"}));
}

// 5 shipped, then their value raised by 1 each: the customer holds them
// worth 5 more; read back, the bar shows receivable less payable.
TEST_F(Shipment, PriceAdjustmentOfWhatTheCustomerHolds) {
  ScriptedDialogs dialogs;
  auto held = [this](const char* column) {
    return number(QString("SELECT ifnull(sum(%1), 0) FROM baseOtherStock WHERE itype = '委托' AND wldw_id = %2 AND goodsid = %3")
                      .arg(column)
                      .arg(supplier)
                      .arg(goods));
  };
  auto s = shipment();
  line(*s, 0, 5, 8);
  s->SaveBill(true);
  const double qty = held("qty"), value = held("total");
  auto a = open<TfrmBillWTTJD>(0, "201808");
  EXPECT_EQ(a->PageTitle(), "委托调价单");
  a->Roles().partner->SetRecord(QString::number(supplier), "", "代销单位");
  line(*a, 0, 5, 1);
  a->SaveBill(true);
  EXPECT_EQ(held("qty"), qty);
  EXPECT_NEAR(held("total"), value + 5, 1e-9);
  auto p = open<TfrmBillWTTJD>(a->BillId, "201808");
  EXPECT_EQ(p->StatusPanel(5)->text(),
            FloatToStr(RoundMoney(number(QString("SELECT ystotal - yftotal FROM baseWLDW WHERE id = %1").arg(supplier)))));
}

// The shipment's lines are priced as a sale's for the customer and date,
// not at the cost as the other consignment documents.
TEST_F(Shipment, LinesArePricedAsASale) {
  const QString price = QString("SELECT dbo.fnGetGoodsPrice(0, %2, %1, %3, %4, '2026-12-28')").arg(goods);
  auto of = [&](int type) { return number(price.arg(type).arg(supplier).arg(unit)); };
  EXPECT_EQ(of(43), of(1));
  EXPECT_NE(of(43), of(47));
}

// Lines pulled from a sales order are computed as after a quantity change:
// the pulled 25 bring their gift line.
TEST_F(Shipment, PulledOrderLinesGetTheirGiftLines) {
  ScriptedDialogs dialogs;
  promote(supplier, 10, 1, "买10赠1");
  auto o = open<TfrmBillXSDD>(0, "2008");
  header(*o);
  line(*o, 0, 25, 8);
  o->SaveBill(true);
  auto f = shipment();
  f->SourceOrderId = o->BillId;
  ASSERT_TRUE(f->RunPull(bills::tool::Pull));
  GridLineTable& l = f->Lines();
  ASSERT_EQ(l.GoodsRows().size(), 2u);
  EXPECT_EQ(l.Number("qty", 0), 25);
  EXPECT_EQ(l.Id("s_id", 0), o->BillId);
  EXPECT_TRUE(l.IsGift(1));
  EXPECT_EQ(l.Number("qty", 1), 2);
  EXPECT_EQ(l.Id("s_id", 1), 0);
}

// A warehouse chosen on a line recomputes it: the quantity typed before
// brings its gift line.
TEST_F(Shipment, ALineWarehouseRecomputesTheLine) {
  ScriptedDialogs dialogs;
  promote(supplier, 10, 1, "买10赠1");
  auto f = shipment();
  line(*f, 0, 5, 8);
  f->Lines().SetCell("qty", 0, 25);
  dialogs.answerText(text(QString("SELECT code FROM baseCK WHERE id = %1").arg(warehouse)));
  f->LineStockButtonClick(0, 0, QString());
  EXPECT_EQ(f->Lines().Id("IntoStock_id", 0), warehouse);
  EXPECT_EQ(f->Lines().Number("Total", 0), 200);
  ASSERT_TRUE(f->Lines().IsGift(1));
  EXPECT_EQ(f->Lines().Number("qty", 1), 2);
}

// Where the gift line goes and what the quantity is: between the line and
// an ordinary line below it (which moves down), after the last row of the
// grid, and an empty quantity taken as 1 under option 2001.
TEST_F(Shipment, GiftLinePlacesAndTheDefaultQuantity) {
  ScriptedDialogs dialogs;
  promote(supplier, 10, 1, "买10赠1");
  auto f = shipment();
  GridLineTable& l = f->Lines();
  line(*f, 0, 5, 8);
  line(*f, 1, 3, 5, true);
  qty(*f, 0, 30);
  ASSERT_TRUE(l.IsGift(1));
  EXPECT_EQ(l.Number("qty", 1), 3);
  EXPECT_EQ(l.Id("goodsid", 2), goods2);
  EXPECT_EQ(l.Number("Total", 2), 15);

  const int last = l.RowCount() - 1;
  line(*f, last, 10, 8);
  ASSERT_EQ(l.RowCount(), last + 2);
  EXPECT_TRUE(l.IsGift(last + 1));
  EXPECT_EQ(l.Number("qty", last + 1), 1);

  const int option = Sys().Option2001;
  Sys().Option2001 = 1;
  auto g = shipment();
  line(*g, 0, 0, 8);
  EXPECT_EQ(g->Lines().Number("qty", 0), 1);
  EXPECT_EQ(g->Lines().Number("Total", 0), 8);
  Sys().Option2001 = option;
}

// The SQL the stand-in is sent, recorded on the way.
struct RecordingServer : link::IAppServer {
  std::shared_ptr<link::IAppServer> server;
  QStringList* sql = nullptr;
  link::Reply call(const link::Request& r) override {
    if (r.method == QLatin1String("ExecQuery")) *sql << r.name;
    return server->call(r);
  }
  bool connected() const override { return true; }
  QString address() const override { return server->address(); }
};

// The auxiliary-quantity query asks the stock of the shipping warehouse
// between fzQty2 and jbdwqty; without a warehouse it asks warehouse 0 and
// the stock column shows 0.
TEST_F(Shipment, StockItemOfTheAuxiliaryQuery) {
  ScriptedDialogs dialogs;
  static QStringList sent;
  dmMain().Disconnect();
  SetServerFactory([](const QString&) {
    auto r = std::make_shared<RecordingServer>();
    r->server = std::make_shared<server::InProcessServer>(core);
    r->sql = &sent;
    return r;
  });
  ASSERT_TRUE(LogInAs(QStringLiteral("purchase")));
  ASSERT_TRUE(LoadSysConfig());
  Sys().PromotionsActive = false;
  for (const bool withWarehouse : {true, false}) {
    SCOPED_TRACE(withWarehouse);
    auto f = open<TfrmBillWTFHD>(0, "201805");
    f->Roles().partner->SetRecord(QString::number(supplier), "", "客户");
    if (withWarehouse) f->Roles().warehouse->SetRecord(QString::number(warehouse), "", "仓库");
    sent.clear();
    line(*f, 0, 3, 8);
    const QString w = QString::number(withWarehouse ? warehouse : 0);
    const QString g = QString::number(goods), u = QString::number(unit);
    auto aux = [&](const char* kind) { return "dbo.fnGetBaseGoodsFZQty(" + g + "," + u + ",3," + kind + ")"; };
    EXPECT_TRUE(sent.contains("select " + aux("0") + " fzQty ," + aux("1") + " fzQty1 ," + aux("2") + " fzQty2 ,dbo.fnGetStockQty(" + g +
                              "," + w + ",0) stockQty ," + aux("-1") + " jbdwqty "))
        << sent.join("\n").toStdString();
    if (withWarehouse) EXPECT_EQ(f->Lines().Number("stockQty", 0), stock(goods));
    else EXPECT_EQ(f->Lines().Number("stockQty", 0), 0);
  }
}

}  // namespace
