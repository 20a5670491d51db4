// Transfers, the cost adjustment and the batch adjustment against the
// stand-in: what each posting moves, by hand-computed figures, and what the
// red reversal takes back.
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <map>

#include "StockFixture.h"
#include "client/common/core/LocalCache.h"
#include "common/AppDir.h"
#include "common/IniFile.h"
#include "common/Money.h"
#include "common/Numbers.h"
#include "client/bills/purchase/fuBillJHD.h"
#include "client/bills/stock/fuBillBJDBD.h"
#include "platform/grid/BandedGrid.h"
#include "client/bills/stock/fuBillCBTJD.h"
#include "client/bills/stock/fuBillCKCKD.h"
#include "client/bills/stock/fuBillCKDBD.h"
#include "client/bills/stock/fuBillCKRKD.h"
#include "client/bills/stock/fuBillPHTZD.h"
#include "client/bills/stock/fuBillQTRKD.h"
#include "client/bills/stock/fuBillSPCZD.h"
#include "client/bills/stock/fuBillTJDBD.h"
#include "support/Keys.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

struct StockMoves : StockFixture {
  // 10 of the plain goods at 6 into warehouse 3
  void receive() { receiveInto(w3, 10, 6, false); }
  QString failure(TfrmBillAbstract& f) {
    try {
      f.CheckBill(true);
    } catch (const Error& e) {
      return e.message();
    }
    return QString();
  }
  // A batch adjustment of warehouse 1 with goods `g` on its first line.
  std::unique_ptr<TfrmBillPHTZD> batchAdjustment(qint64 g) {
    auto f = open<TfrmBillPHTZD>(0, "201710");
    warehouse(f->Roles().warehouse, 1);
    GridLineTable& l = f->Lines();
    l.SetCell("goodsid", 0, g);
    for (const char* code : {"code", "goodsCode"}) l.SetCell(code, 0, "B1");
    for (const char* name : {"fullname", "goodsname"}) l.SetCell(name, 0, "批次商品");
    l.SetCell("rate", 0, 1);
    return f;
  }
};

}  // namespace

TEST_F(StockMoves, TransfersAndACostAdjustment) {
  ScriptedDialogs dialogs;
  receive();
  ASSERT_EQ(held(w3), Held(10, 60));

  // same price: 4 leave warehouse 3 at their cost 6 and enter warehouse 2 with it
  auto t = open<TfrmBillTJDBD>(0, "201705");
  warehouse(t->Roles().outWarehouse, w2);
  plainLine(*t, 0, 4);
  EXPECT_EQ(t->Lines().Number("stockQty", 0), 0);
  // another sending warehouse recomputes the line: cost and stock of warehouse 3
  warehouse(t->Roles().outWarehouse, w3);
  emit t->Roles().outWarehouse->picked(TSelectInfo{});
  EXPECT_EQ(t->Lines().Number("Total", 0), 24);
  EXPECT_EQ(t->Lines().Number("stockQty", 0), 10);
  EXPECT_EQ(failure(*t), "[收货仓库]不能为空，请重新输入");
  warehouse(t->Roles().warehouse, w3);
  EXPECT_EQ(failure(*t), "发货仓库和收货仓库不能为同一仓库，请重新输入");
  warehouse(t->Roles().warehouse, w2);
  EXPECT_EQ(failure(*t), "");
  t->SaveBill(true);
  EXPECT_EQ(held(w3), Held(6, 36));
  EXPECT_EQ(held(w2), Held(4, 24));

  // price change: 2 leave at cost 12, enter at the price typed, 2 x 7.5
  auto b = open<TfrmBillBJDBD>(0, "201706");
  // its source keys follow the goods name; the same-price transfer keeps them at the end
  auto fields = [](TfrmBillAbstract& f) {
    QStringList out;
    for (int i = 0; i < f.CurrentGrid()->columnCount(); ++i) out << f.CurrentGrid()->columnFieldName(i);
    return out;
  };
  EXPECT_EQ(fields(*b).indexOf("s_orderid"), fields(*b).indexOf("fullname") + 2);
  EXPECT_GT(fields(*t).indexOf("s_id"), fields(*t).indexOf("barcode"));
  warehouse(b->Roles().outWarehouse, w3);
  warehouse(b->Roles().warehouse, w2);
  plainLine(*b, 0, 2, 7.5, "price");
  EXPECT_EQ(b->Lines().Number("Total", 0), 15);
  b->CheckBill(true);
  b->SaveBill(true);
  EXPECT_EQ(held(w3), Held(4, 24));
  EXPECT_EQ(held(w2), Held(6, 39));

  // cost adjustment: the 6 in warehouse 2 (39, 6.5 each) carried at 7 from now on
  auto c = open<TfrmBillCBTJD>(0, "201707");
  warehouse(c->Roles().warehouse, w2);
  plainLine(*c, 0, 6);
  EXPECT_EQ(c->Lines().Number("Total", 0), 39);
  EXPECT_EQ(c->Lines().Number("Price", 0), 6.5);
  EXPECT_EQ(failure(*c), "第 1 行输入错误:调整后单价必须大于零！");
  c->Lines().SetCell("discountprice", 0, 7);
  c->CalcRow("discountprice", 0);
  EXPECT_EQ(c->Lines().Number("discounttotal", 0), 42);
  EXPECT_EQ(c->Lines().Number("Taxtotal", 0), 3);
  c->CheckBill(true);
  c->SaveBill(true);
  const qint64 adjustment = c->BillId;
  EXPECT_EQ(held(w2), Held(6, 42));
  // stored negated, with the header total the new amount
  EXPECT_EQ(number(QString("SELECT qty FROM djList WHERE id = %1").arg(adjustment)), -6);
  EXPECT_EQ(number(QString("SELECT total FROM djindex WHERE id = %1").arg(adjustment)), 42);
  // shown as entered when loaded again
  auto back = open<TfrmBillCBTJD>(adjustment, "201707");
  EXPECT_EQ(back->Lines().Number("qty", 0), 6);
  EXPECT_EQ(back->Lines().Number("discounttotal", 0), 42);
  EXPECT_EQ(back->Lines().Number("Taxtotal", 0), 3);
  EXPECT_EQ(back->Lines().Number("discountprice", 0), 7);

  redReverse(adjustment);
  EXPECT_EQ(held(w2), Held(6, 39));

  // warehouse transfer: 1 back from 2 into 3 at 6.5; the stock shown is what the receiving warehouse holds
  auto k = open<TfrmBillCKDBD>(0, "202203");
  warehouse(k->Roles().outWarehouse, w2);
  warehouse(k->Roles().warehouse, w3);
  plainLine(*k, 0, 1);
  EXPECT_EQ(k->Lines().Number("stockQty", 0), 4);
  k->CheckBill(true);
  k->SaveBill(true);
  EXPECT_EQ(held(w2), Held(5, 32.5));
  EXPECT_EQ(held(w3), Held(5, 30.5));
}

// One cost adjustment line of warehouse 3 (10 at 6) edited field after field:
// the current cost comes from the warehouse on every change, the new amount
// follows the new unit cost or gives it, and the adjustment is new - current.
TEST_F(StockMoves, CostAdjustmentLineFollowsTheEditedField) {
  ScriptedDialogs dialogs;
  receive();
  auto c = open<TfrmBillCBTJD>(0, "201707");
  for (const auto& col : c->Decl().lineSets[0].columns())
    if (QStringList{"discountprice", "discounttotal", "Taxtotal", "lsPrice", "lsTotal"}.contains(col.field))
      EXPECT_EQ(col.width, 60) << col.field.toStdString();
  plainLine(*c, 0, 4);
  struct Step {
    const char* field;
    double value;  // typed into the field (a line note takes text)
    double price, total, newPrice, newTotal, adjustment;
  } steps[] = {
      {"discountprice", 5, 0, 0, 5, 20, 20},   // no warehouse yet: no current cost
      {"comment", 0, 0, 24, 5, 20, -4},        // warehouse 3 chosen, a note refreshes the current cost
      {"discounttotal", 30, 0, 24, 7.5, 30, 6},  // 30 / 4
      {"qty", 5, 6, 30, 7.5, 37.5, 7.5},       // the new unit cost kept
      {"discountprice", 6, 6, 30, 6, 30, 0},   // equal to the current one
      {"discountprice", 5, 6, 30, 5, 25, -5},  // below it
  };
  for (const Step& s : steps) {
    if (QString(s.field) == "comment") {
      warehouse(c->Roles().warehouse, w3);
      c->Lines().SetCell("comment", 0, "重估");
    } else {
      c->Lines().SetCell(s.field, 0, s.value);
    }
    c->CalcRow(s.field, 0);
    GridLineTable& l = c->Lines();
    EXPECT_EQ(l.Number("Price", 0), s.price) << s.field << s.value;
    EXPECT_EQ(l.Number("Total", 0), s.total) << s.field << s.value;
    EXPECT_EQ(l.Number("discountprice", 0), s.newPrice) << s.field << s.value;
    EXPECT_EQ(l.Number("discounttotal", 0), s.newTotal) << s.field << s.value;
    EXPECT_EQ(l.Number("Taxtotal", 0), s.adjustment) << s.field << s.value;
  }
  EXPECT_EQ(c->DocumentTotal(), 25);  // the new amounts, not the adjustments
}

TEST_F(StockMoves, BatchAdjustmentMovesTheQuantityIntoTheNewBatch) {
  ScriptedDialogs dialogs;
  DataSet row;
  dmMain().ExecQuery("SELECT s.goodsid, s.goodspc, s.ph, s.Qty, s.Total, u.id AS unitid FROM baseGoodsStock AS s "
                     "JOIN basegoods AS g ON g.id = s.goodsid JOIN baseGoodsunit AS u ON u.goodsid = g.id AND u.fzdwid = 0 "
                     "WHERE s.stockid = 1 AND g.isPici = 1 AND s.goodspc > 0 AND s.Qty >= 4 ORDER BY s.id",
                     row);
  ASSERT_GE(row.recordCount(), 1);
  const qint64 g = row.fieldByName("goodsid").asInteger(), pc = row.fieldByName("goodspc").asInteger();
  const double qty = row.fieldByName("Qty").asFloat(), total = row.fieldByName("Total").asFloat();
  auto sum = [&](const QString& where) {
    DataSet ds;
    dmMain().ExecQuery(QString("SELECT ifnull(sum(Qty), 0) AS q, ifnull(sum(Total), 0) AS t FROM baseGoodsStock WHERE "
                               "goodsid = %1 AND stockid = 1 AND %2")
                           .arg(g)
                           .arg(where),
                       ds);
    return Held(ds.fieldByName("q").asFloat(), ds.fieldByName("t").asFloat());
  };
  const Held whole = sum("1 = 1");

  auto f = batchAdjustment(g);
  GridLineTable& l = f->Lines();
  l.SetCell("unitid", 0, row.fieldByName("unitid").asInteger());
  l.SetCell("goodspc", 0, pc);
  l.SetCell("ph", 0, row.fieldByName("ph").asString());
  l.SetCell("qty", 0, 2);
  // the batch just picked becomes the old one
  f->GridEditValueChanged(0, QString());
  EXPECT_EQ(l.Text("ph_", 0), row.fieldByName("ph").asString());
  EXPECT_EQ(l.Number("costTotal", 0), RoundMoney(2 * total / qty));
  l.SetCell("ph", 0, "NEW-01");
  l.SetCell("outdate", 0, "2024-01-01");
  l.SetCell("yxqdate", 0, "2025-01-01");
  f->CalcRow("ph", 0);
  EXPECT_EQ(l.Text("ph_", 0), row.fieldByName("ph").asString());
  f->CheckBill(true);
  f->SaveBill(true);
  const qint64 id = f->BillId;

  // the old batch gives 2 at its average, the new batch holds them, the goods as a whole unchanged
  const double moved = std::round(2 * total / qty * 10000) / 10000;
  const Held old = sum(QString("goodspc = %1").arg(pc));
  EXPECT_DOUBLE_EQ(old.first, qty - 2);
  EXPECT_NEAR(old.second, total - moved, 1e-6);
  const Held fresh = sum("ph = 'NEW-01' AND yxqdate = '2025-01-01'");
  EXPECT_DOUBLE_EQ(fresh.first, 2);
  EXPECT_NEAR(fresh.second, moved, 1e-6);
  EXPECT_NEAR(sum("1 = 1").second, whole.second, 1e-6);
  EXPECT_EQ(sum("1 = 1").first, whole.first);
  // the old values are kept with the line
  auto back = open<TfrmBillPHTZD>(id, "201710");
  EXPECT_EQ(back->Lines().Text("ph_", 0), row.fieldByName("ph").asString());
  EXPECT_EQ(back->Lines().Text("ph", 0), "NEW-01");

  redReverse(id);
  EXPECT_DOUBLE_EQ(sum(QString("goodspc = %1").arg(pc)).first, qty);
  EXPECT_NEAR(sum(QString("goodspc = %1").arg(pc)).second, total, 1e-6);
  EXPECT_DOUBLE_EQ(fresh.first - sum("ph = 'NEW-01' AND yxqdate = '2025-01-01'").first, 2);
}

// The old batch of a line is corrected by picking it from the stock (the
// button of 原批号); what was typed as the new batch stays.
TEST_F(StockMoves, BatchAdjustmentPicksTheOldBatchAndKeepsTheNewValues) {
  ScriptedDialogs dialogs;
  DataSet two;
  dmMain().ExecQuery("SELECT s.goodsid FROM baseGoodsStock AS s JOIN basegoods AS g ON g.id = s.goodsid WHERE s.stockid = 1 "
                     "AND g.costmode = 1 AND s.goodspc > 0 AND s.Qty > 0 GROUP BY s.goodsid HAVING count(*) >= 2 ORDER BY s.goodsid",
                     two);
  ASSERT_GE(two.recordCount(), 1);
  const qint64 g = two.fieldByName("goodsid").asInteger();
  auto f = batchAdjustment(g);
  GridLineTable& l = f->Lines();
  l.SetCell("qty", 0, 1);
  for (const auto& [field, value] : std::vector<std::pair<QString, QString>>{
           {"ph", "NEW-02"}, {"outdate", "2024-02-01"}, {"yxqdate", "2025-02-01"}, {"comment", "改批号"}})
    l.SetCell(field, 0, value);
  // goods not kept in batches chosen by hand: no picker
  l.SetCell("costmode", 0, 0);
  f->BatchButtonClick(0);
  EXPECT_EQ(dialogs.last("selectbatch"), nullptr);
  l.SetCell("costmode", 0, 1);
  dialogs.answer(2);  // the second batch of the list
  f->BatchButtonClick(0);
  const AskedDialog* picker = dialogs.last("selectbatch");
  ASSERT_NE(picker, nullptr);
  ASSERT_GE(picker->buttons.size(), 2);
  EXPECT_EQ(l.Text("ph_", 0), picker->buttons[1]);
  EXPECT_GT(l.Id("goodspc", 0), 0);
  EXPECT_GT(l.Number("costTotal", 0), 0);  // computed for the batch picked
  for (const auto& [field, value] : std::vector<std::pair<QString, QString>>{
           {"ph", "NEW-02"}, {"outdate", "2024-02-01"}, {"yxqdate", "2025-02-01"}, {"comment", "改批号"}})
    EXPECT_EQ(l.Text(field, 0), value) << field.toStdString();
  // cancelled: nothing changes
  const QString old = l.Text("ph_", 0);
  dialogs.cancel();
  f->BatchButtonClick(0);
  EXPECT_EQ(l.Text("ph_", 0), old);
  EXPECT_EQ(l.Text("ph", 0), "NEW-02");
}

namespace {
struct Assembly : StockMoves {};
}  // namespace

TEST_F(Assembly, PartsLeaveAtCostTheProductComesInAtItsPrice) {
  ScriptedDialogs dialogs;
  receive();  // 10 at 6 in warehouse 3
  auto f = open<TfrmBillSPCZD>(0, "201708");
  ASSERT_TRUE(f->TwoGrids());
  warehouse(f->Roles().outWarehouse, w3);
  warehouse(f->Roles().warehouse, w2);
  // two lines of the part, 3 and 1: they leave at their cost, 18 and 6
  f->SelectGrid(0);
  plainLine(*f, 0, 3);
  plainLine(*f, 1, 1);
  EXPECT_EQ(f->Lines().Number("Total", 0), 18);
  // the product: 1 at 30 into warehouse 2
  f->SelectGrid(1);
  plainLine(*f, 0, 1, 0, "price", true);
  EXPECT_EQ(failure(*f), "第 1 行输入错误:单价必须大于零！");
  f->SelectGrid(1);
  f->Lines().SetCell("Price", 0, 30);
  f->CalcRow("price", 0);
  EXPECT_EQ(f->Lines().Number("Total", 0), 30);
  EXPECT_EQ(f->DocumentTotal(), 6);
  f->ShowPartnerBalance();
  EXPECT_EQ(f->findChild<QLabel*>("lbhcQty")->text(), "换出数量：4");
  f->CheckBill(true);
  ASSERT_TRUE(f->CheckBeforePost(true));
  f->SaveBill(true);
  const qint64 id = f->BillId;
  EXPECT_EQ(held(w3), Held(6, 36));
  EXPECT_EQ(held(w2, true), Held(1, 30));
  // the parts are stored negated, the total is what came in less what went out
  EXPECT_EQ(number(QString("SELECT sum(qty) FROM djList WHERE id = %1 AND itype = 0").arg(id)), -4);
  EXPECT_EQ(number(QString("SELECT total FROM djindex WHERE id = %1").arg(id)), 6);

  auto back = open<TfrmBillSPCZD>(id, "201708");
  back->SelectGrid(0);
  EXPECT_EQ(back->Lines().Number("qty", 0), 3);
  EXPECT_EQ(back->Lines().Number("Total", 1), 6);
  back->SelectGrid(1);
  EXPECT_EQ(back->Lines().Number("Price", 0), 30);
  const QString product = back->Lines().Text("code", 0);

  // printed: the parts, an empty line, the heading, the product; the
  // customer layout prints the parts only and names the product in the variables
  for (const QString layout : {QString(), TfrmBillSPCZD::kCustomerLayout}) {
    ConfigIni().writeString("DINGZHI", "KEHUMING", layout);
    const QStringList vars = back->PrintVariableLines(back->panBillTitle());
    DataSet detail;
    back->BuildPrintDetail(detail);
    EXPECT_EQ(detail.recordCount(), layout.isEmpty() ? 5 : 2) << layout.toStdString();
    EXPECT_EQ(vars.contains("产品编号=" + product), !layout.isEmpty());
    EXPECT_EQ(vars.contains("数量=1"), !layout.isEmpty());
  }
  ConfigIni().writeString("DINGZHI", "KEHUMING", "");

  redReverse(id);
  EXPECT_EQ(held(w3), Held(10, 60));
  EXPECT_EQ(held(w2, true), Held(0, 0));
}

namespace {
struct WarehouseDocuments : StockMoves {};
}  // namespace

TEST_F(WarehouseDocuments, QuantitiesInAndOutWithoutPrices) {
  ScriptedDialogs dialogs;
  receive();  // 10 at 6 in warehouse 3
  auto in = open<TfrmBillCKRKD>(0, "202201");
  EXPECT_EQ(in->Roles().warehouse->Caption(), "入库仓库");
  EXPECT_FALSE(in->HasColumn("Price"));
  warehouse(in->Roles().warehouse, w3);
  plainLine(*in, 0, 2);
  in->CheckBill(true);
  ASSERT_TRUE(in->CheckBeforePost(true));
  in->SaveBill(true);
  EXPECT_EQ(held(w3), Held(12, 72));  // at the average
  EXPECT_EQ(number(QString("SELECT total FROM djindex WHERE id = %1").arg(in->BillId)), 0);
  auto out = open<TfrmBillCKCKD>(0, "202202");
  warehouse(out->Roles().warehouse, w3);
  plainLine(*out, 0, 3);
  out->SaveBill(true);
  EXPECT_EQ(held(w3), Held(9, 54));
}

namespace {

// The figures of the cost adjustment and assembly statistics for one goods
// (zeros when it has no row), and the sums of their ledgers' lines.
struct Figures {
  std::map<QString, double> row, lines;
};
Figures StatsAndLedger(const char* stats, const char* ledger, qint64 goods, const QStringList& fields) {
  auto list = [](const QString& goodsStr, const QString& filter) {
    ParamList p;
    for (const char* k : {"wldwStr", "zyStr", "ckStr", "bmStr", "kmStr"}) p.setValue(k, ";czy_id=1");
    p.setValue("GoodsStr", goodsStr);
    p.setValue("filter", filter);
    p.setValue("BeginDate", "2000-01-01");
    p.setValue("EndDate", "2099-12-31");
    return p;
  };
  Figures f;
  DataSet ds;
  ParamList statsParams = list(";sptype=0;czy_id=1;isList=1", ";qty=0");
  dmMain().ExecProcQuery(stats, statsParams, ds);
  const bool found = ds.locate("id", {Value(goods)});
  for (const QString& k : fields) f.row[k] = found ? Money::fromDouble(ds.fieldByName(k).asFloat()).toDouble() : 0;
  DataSet detail;
  ParamList ledgerParams = list(QString(";czy_id=1;isSub=1;id=%1").arg(goods), ";isred=0");
  dmMain().ExecProcQuery(ledger, ledgerParams, detail);
  // the cost adjustment ledger shows the unit prices before and after: a
  // line's amounts are its quantity at them
  const bool prices = detail.findField("discountprice") != nullptr;
  std::map<QString, Money> sums;
  for (detail.first(); !detail.eof(); detail.next()) {
    auto at = [&](const char* k) { return Money::fromDouble(detail.fieldByName(k).asFloat()); };
    if (!prices) {
      for (const QString& k : fields) sums[k] = sums[k] + Money::fromDouble(detail.fieldByName(k).asFloat());
      continue;
    }
    const Money before = Money::fromDouble(at("Qty").toDouble() * at("price").toDouble()),
                after = Money::fromDouble(at("Qty").toDouble() * at("discountprice").toDouble());
    sums["Qty"] = sums["Qty"] + at("Qty");
    sums["total"] = sums["total"] + before;
    sums["total_"] = sums["total_"] + after;
    sums["ce"] = sums["ce"] + (after - before);
  }
  for (const QString& k : fields) f.lines[k] = sums[k].toDouble();
  return f;
}

}  // namespace

// Posted, a cost adjustment and an assembly count in their statistics as
// their lines sum; reversed, the red-word copy takes back all of it.
TEST_F(Assembly, ReversedCostAdjustmentAndAssemblyCountNothing) {
  ScriptedDialogs dialogs;
  receive();  // 10 at 6 in warehouse 3
  const QStringList costFields{"Qty", "total", "total_", "ce"}, assemblyFields{"Qty", "total", "Qty_", "total_"};
  using M = std::map<QString, double>;
  const Figures cost0 = StatsAndLedger("PX_Get_CBTJDTJ", "PX_Get_CBTJDTJMX", plain, costFields);
  const Figures part0 = StatsAndLedger("PX_Get_SPCZDTJ", "PX_Get_SPCZDTJMX", plain, assemblyFields);
  const Figures product0 = StatsAndLedger("PX_Get_SPCZDTJ", "PX_Get_SPCZDTJMX", plain2, assemblyFields);
  auto plus = [](M a, const M& b) {
    for (auto& [k, v] : a) v = (Money::fromDouble(v) + Money::fromDouble(b.at(k))).toDouble();
    return a;
  };
  for (const Figures* f : {&cost0, &part0, &product0}) EXPECT_EQ(f->row, f->lines);

  // 3 of the goods leave warehouse 3 at 6 (18); 1 of the second goods comes into warehouse 2 at 30
  auto a = open<TfrmBillSPCZD>(0, "201708");
  warehouse(a->Roles().outWarehouse, w3);
  warehouse(a->Roles().warehouse, w2);
  a->SelectGrid(0);
  plainLine(*a, 0, 3);
  a->SelectGrid(1);
  plainLine(*a, 0, 1, 30, "price", true);
  a->CheckBill(true);
  ASSERT_TRUE(a->CheckBeforePost(true));
  a->SaveBill(true);
  const qint64 assembly = a->BillId;
  Figures part = StatsAndLedger("PX_Get_SPCZDTJ", "PX_Get_SPCZDTJMX", plain, assemblyFields);
  Figures product = StatsAndLedger("PX_Get_SPCZDTJ", "PX_Get_SPCZDTJMX", plain2, assemblyFields);
  EXPECT_EQ(part.row, plus(part0.row, M{{"Qty", 0}, {"total", 0}, {"Qty_", 3}, {"total_", 18}}));
  EXPECT_EQ(product.row, plus(product0.row, M{{"Qty", 1}, {"total", 30}, {"Qty_", 0}, {"total_", 0}}));
  EXPECT_EQ(part.row, part.lines);
  EXPECT_EQ(product.row, product.lines);
  redReverse(assembly);
  part = StatsAndLedger("PX_Get_SPCZDTJ", "PX_Get_SPCZDTJMX", plain, assemblyFields);
  product = StatsAndLedger("PX_Get_SPCZDTJ", "PX_Get_SPCZDTJMX", plain2, assemblyFields);
  EXPECT_EQ(part.row, part0.row);
  EXPECT_EQ(product.row, product0.row);
  EXPECT_EQ(part.row, part.lines);
  EXPECT_EQ(product.row, product.lines);

  // the 10 in warehouse 3 (60) carried at 7 (70): a change of 10
  auto c = open<TfrmBillCBTJD>(0, "201707");
  warehouse(c->Roles().warehouse, w3);
  plainLine(*c, 0, 10);
  c->Lines().SetCell("discountprice", 0, 7);
  c->CalcRow("discountprice", 0);
  c->CheckBill(true);
  c->SaveBill(true);
  const qint64 adjustment = c->BillId;
  Figures cost = StatsAndLedger("PX_Get_CBTJDTJ", "PX_Get_CBTJDTJMX", plain, costFields);
  EXPECT_EQ(cost.row, plus(cost0.row, M{{"Qty", 10}, {"total", 60}, {"total_", 70}, {"ce", 10}}));
  EXPECT_EQ(cost.row, cost.lines);
  redReverse(adjustment);
  cost = StatsAndLedger("PX_Get_CBTJDTJ", "PX_Get_CBTJDTJMX", plain, costFields);
  EXPECT_EQ(cost.row, cost0.row);
  EXPECT_EQ(cost.row, cost.lines);
  EXPECT_EQ(held(w3), Held(10, 60));
}

// The save button stops each form at its first missing piece: the number
// (option 2016) on the receipt and the issue only, then the warehouses, the
// transfer's both before any line and never the same one twice.
TEST_F(WarehouseDocuments, SaveStopsAtTheFirstMissingPiece) {
  ScriptedDialogs dialogs;
  Sys().SysOptions[2016] = true;
  struct Case {
    const char* form;
    const char* code;
    qint64 out, in;  // warehouses (out only on the transfer)
    bool line;
    const char* refusal;
  };
  const Case cases[] = {
      {"receipt", "", 0, 3, true, "单据编号不能为空！"},
      {"receipt", "R1", 0, 0, true, "[入库仓库]不能为空，请重新输入"},
      {"receipt", "R1", 0, 3, false, "必须录入明细数据！"},
      {"issue", "", 0, 3, true, "单据编号不能为空！"},
      {"issue", "I1", 0, 0, true, "[出库仓库]不能为空，请重新输入"},
      {"transfer", "", 0, 2, false, "[出库仓库]不能为空，请重新输入"},
      {"transfer", "", 3, 0, false, "[入库仓库]不能为空，请重新输入"},
      {"transfer", "", 3, 3, false, "发货仓库和收货仓库不能为同一仓库，请重新输入"},
      {"transfer", "", 3, 2, false, "必须录入明细数据！"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TfrmBillAbstract> f;
    const QString form = c.form;
    if (form == "receipt") f = open<TfrmBillCKRKD>(0, "202201");
    if (form == "issue") f = open<TfrmBillCKCKD>(0, "202202");
    if (form == "transfer") f = open<TfrmBillCKDBD>(0, "202203");
    f->edBillCode()->SetText(c.code);
    if (c.out) warehouse(f->Roles().outWarehouse, c.out);
    if (c.in) warehouse(f->Roles().warehouse, c.in);
    if (c.line) plainLine(*f, 0, 1);
    dialogs.clear();
    f->Tool("btnBillSave")->trigger();
    EXPECT_EQ(dialogs.askedTexts().value(0), c.refusal) << c.form << " " << c.code << " " << c.out << "/" << c.in;
    EXPECT_EQ(f->BillId, 0) << c.form;
  }
  Sys().SysOptions.remove(2016);
  // the gift mark is a hidden column: gift lines come only from pulled documents
  for (auto* f : std::initializer_list<TfrmBillAbstract*>{open<TfrmBillCKRKD>(0, "202201").release(),
                                                          open<TfrmBillCKCKD>(0, "202202").release()}) {
    std::unique_ptr<TfrmBillAbstract> owned(f);
    BandedGrid* g = f->CurrentGrid();
    for (const char* field : {"RowTypeName", "RowType"}) {
      ASSERT_TRUE(g->hasColumn(field)) << field;
      EXPECT_EQ(g->columnWidth(g->columnIndex(field)), 0) << field;
    }
  }
}

// Pulling posted purchase receipts: the first chosen document gives the
// handler and the summary (marked as the original's, or emptied), its
// warehouse only when none is chosen; the lines keep their source and go
// without a line warehouse; the own number stays.
TEST_F(WarehouseDocuments, PullTakesTheFirstDocumentsHeaderAndItsLines) {
  ScriptedDialogs dialogs;
  auto purchase = [&](const QString& summary, double qty) {
    auto p = open<TfrmBillJHD>(0, "2004");
    p->Roles().partner->SetRecord(QString::number(supplier), "", "供应商");
    warehouse(p->Roles().warehouse, w3);
    p->Roles().summary->SetText(summary);
    p->Roles().handler->SetRecord("1", "", "经手");
    plainLine(*p, 0, qty, 6, "Price");
    p->SaveBill(true);
    return p->BillId;
  };
  const qint64 withSummary = purchase("进十个", 10), without = purchase("", 4);

  auto in = open<TfrmBillCKRKD>(0, "202201");
  EXPECT_EQ(in->Tool("btnjhdd")->text(), "进货单");
  const QString own = in->edBillCode()->Text();
  in->Roles().summary->SetText("自己的");
  pick(dialogs, code(withSummary));
  in->Tool("btnjhdd")->trigger();
  EXPECT_EQ(in->edBillCode()->Text(), own);
  EXPECT_EQ(in->Roles().warehouse->KeyText(), QString::number(w3));
  EXPECT_EQ(in->Roles().summary->Text(), "原摘要：进十个");
  EXPECT_EQ(in->Roles().handler->KeyText(), "1");
  ASSERT_EQ(in->Lines().GoodsRows(), std::vector<int>{0});
  EXPECT_EQ(in->Lines().Number("qty", 0), 10);
  EXPECT_EQ(in->Lines().Id("s_id", 0), withSummary);
  EXPECT_EQ(in->Lines().Text("IntoStock_id", 0), "0");  // no line warehouse shown (option 2005 off)

  // a warehouse already chosen stays; an empty summary empties the typed one
  auto second = open<TfrmBillCKRKD>(0, "202201");
  warehouse(second->Roles().warehouse, w2);
  second->Roles().summary->SetText("自己的");
  dialogs.cancel();  // the filter dialog cancelled: nothing
  second->Tool("btnjhdd")->trigger();
  EXPECT_TRUE(second->Lines().GoodsRows().empty());
  EXPECT_EQ(second->Roles().summary->Text(), "自己的");
  dialogs.clear();
  pick(dialogs, code(without));
  second->Tool("btnjhdd")->trigger();
  EXPECT_EQ(second->Roles().warehouse->KeyText(), QString::number(w2));
  EXPECT_EQ(second->Roles().summary->Text(), "");
  EXPECT_EQ(second->Lines().Number("qty", 0), 4);
}

// The warehouse transfer moves the goods at their cost: 4 of 10 held at 6
// leave warehouse 3 (6 left, 36) and enter warehouse 2 (4, 24); the stock
// column shows what the receiving warehouse holds.
TEST_F(WarehouseDocuments, TransferMovesAtCostAndShowsTheReceivingStock) {
  ScriptedDialogs dialogs;
  Sys().RightFlags.insert("6010", true);
  receive();
  auto t = open<TfrmBillCKDBD>(0, "202203");
  EXPECT_FALSE(t->Tool("btnjhdd")->isVisible());
  warehouse(t->Roles().outWarehouse, w3);
  warehouse(t->Roles().warehouse, w3);
  plainLine(*t, 0, 4);
  EXPECT_EQ(t->Lines().Number("stockQty", 0), 10);
  warehouse(t->Roles().warehouse, w2);
  t->Lines().SetCell("lsPrice", 0, 2.5);
  t->CalcRow("qty", 0);
  EXPECT_EQ(t->Lines().Number("stockQty", 0), 0);
  EXPECT_EQ(t->Lines().Number("lsTotal", 0), 10);
  t->Tool("btnBillSave")->trigger();
  ASSERT_TRUE(dialogs.askedTexts().contains("保存成功！")) << dialogs.askedTexts().join("|").toStdString();
  EXPECT_EQ(held(w3), Held(6, 36));
  EXPECT_EQ(held(w2), Held(4, 24));
  Sys().RightFlags.remove("6010");
}

// sysConf 2001 = 1 gives an empty quantity 1 on the transfer only (lsTotal
// 2.5 × 1); the receipt and the issue keep the 0 typed.
TEST_F(WarehouseDocuments, OnlyTheTransferDefaultsAnEmptyQuantity) {
  ScriptedDialogs dialogs;
  Sys().Option2001 = 1;
  const std::pair<const char*, double> cases[] = {{"receipt", 0}, {"issue", 0}, {"transfer", 1}};
  for (const auto& [form, qty] : cases) {
    std::unique_ptr<TfrmBillAbstract> f;
    if (QString(form) == "receipt") f = open<TfrmBillCKRKD>(0, "202201");
    if (QString(form) == "issue") f = open<TfrmBillCKCKD>(0, "202202");
    if (QString(form) == "transfer") f = open<TfrmBillCKDBD>(0, "202203");
    if (f->Roles().outWarehouse) warehouse(f->Roles().outWarehouse, w3);
    warehouse(f->Roles().warehouse, QString(form) == "transfer" ? w2 : w3);
    plainLine(*f, 0, 0);
    f->Lines().SetCell("lsPrice", 0, 2.5);
    f->CalcRow("qty", 0);
    EXPECT_EQ(f->Lines().Number("qty", 0), qty) << form;
    if (qty > 0) EXPECT_EQ(f->Lines().Number("lsTotal", 0), 2.5) << form;
  }
  Sys().Option2001 = 0;
}

TEST_F(Assembly, OutgoingGiftsCostNothingAndOnlyTheIncomingGridOffersGifts) {
  ScriptedDialogs dialogs;
  receive();  // 10 at 6 in warehouse 3
  auto f = open<TfrmBillSPCZD>(0, "201708");
  f->show();
  warehouse(f->Roles().outWarehouse, w3);
  warehouse(f->Roles().warehouse, w2);
  f->SelectGrid(0);
  f->Lines().SetCell("sp_sptype", 0, 0);
  plainLine(*f, 0, 3);
  ASSERT_EQ(f->Lines().Number("Total", 0), 18);
  EXPECT_FALSE(f->GridEditing(0, "price"));  // stock goods leave at their cost
  EXPECT_FALSE(f->GridEditing(0, "total"));
  f->SelectGrid(1);
  plainLine(*f, 0, 2, 12.5, "price", true);
  ASSERT_EQ(f->Lines().Number("Total", 0), 25);

  auto popup = [&](int grid) {
    f->SelectGrid(grid);
    f->SetFocusedRow(0);
    f->pmBillPopup();
    QStringList items;
    for (QAction* a : f->pmBill()->actions()) items << a->text();
    return items.contains("赠品(&F4)");
  };
  EXPECT_FALSE(popup(0));
  EXPECT_TRUE(popup(1));

  // F4 in the outgoing grid: the part becomes a gift and leaves at no cost, and back at its cost
  auto f4 = [&](int grid) {
    f->SelectGrid(grid);
    (grid == 0 ? f->dbX() : f->dbX2())->setFocus();
    f->SetFocusedRow(0);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QApplication::sendEvent(f.get(), &key);
    f->SelectGrid(grid);
  };
  f4(0);
  EXPECT_EQ(f->Lines().Text("RowTypeName", 0), "赠品");
  EXPECT_EQ(f->Lines().Number("Total", 0), 0);
  EXPECT_EQ(f->DocumentTotal(), 25);
  f4(0);
  EXPECT_EQ(f->Lines().Text("RowTypeName", 0), "");
  EXPECT_EQ(f->Lines().Number("Total", 0), 18);

  // a part of another goods type is priced as typed
  f->SelectGrid(0);
  f->Lines().SetCell("sp_sptype", 1, 2);
  plainLine(*f, 1, 2, 4.5, "qty", true);
  EXPECT_EQ(f->Lines().Number("Total", 1), 9);
  EXPECT_TRUE(f->GridEditing(1, "price"));
  f->ShowPartnerBalance();
  EXPECT_EQ(f->findChild<QLabel*>("lbhcTotal")->text(), "换出金额：27");

  // the next document starts with empty totals
  f->NewBill();
  for (const char* l : {"lbhcQty", "lbhcTotal", "lbhrqty", "lbhrTotal"})
    EXPECT_FALSE(f->findChild<QLabel*>(l)->text().contains(QRegularExpression("[0-9]"))) << l;
}

TEST_F(Assembly, TheOnlyWarehouseGivesAndTakes) {
  ScriptedDialogs dialogs;
  // the operator may use one warehouse only
  DataSet& ws = GetWarehouseList();
  ASSERT_GE(ws.recordCount(), 2);
  ws.first();
  const QString only = ws.fieldByName("ck_id").asString();
  ws.next();
  while (!ws.eof()) ws.deleteRecord();
  ASSERT_EQ(ws.recordCount(), 1);
  auto f = open<TfrmBillSPCZD>(0, "201708");
  f->show();
  for (ThjLabeledButtonEdit* w : {f->Roles().outWarehouse, f->Roles().warehouse}) {
    EXPECT_EQ(w->KeyText(), only) << w->objectName().toStdString();
    EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << w->objectName().toStdString();
  }
  LocalCache().MarkBaseListsStale();
}

namespace {
// What a double click on line 1 of a grid opens: the title of the line
// dialog's page, "" when nothing opens; on the cell or inside its editor.
QString AssemblyDoubleClick(TfrmBillAbstract& f, int grid, const char* field, bool insideEditor) {
  ScriptedDialogs d;
  f.SelectGrid(grid);
  QTableView* v = f.CurrentGrid()->tableView();
  const QModelIndex at = v->model()->index(0, f.CurrentGrid()->columnIndex(QLatin1String(field)));
  if (!test::DoubleClickCellOrItsEditor(v, at, insideEditor)) return QStringLiteral("no editor");
  const AskedDialog* page = d.last("fzxx");
  return page ? page->title : QString();
}
}  // namespace

// The price is chosen only for what comes in, from inside its editor; the
// quantity in other units from inside the quantity editor of either grid.
TEST_F(Assembly, PriceChoiceOnlyInTheIncomingPriceEditor) {
  ScriptedDialogs dialogs;
  auto f = open<TfrmBillSPCZD>(0, "201708");
  f->resize(1600, 900);
  f->show();
  warehouse(f->Roles().outWarehouse, w3);
  warehouse(f->Roles().warehouse, w2);
  f->SelectGrid(0);
  f->Lines().SetCell("sp_sptype", 0, 2);  // a part priced by hand, so its price has an editor
  plainLine(*f, 0, 2, 4, "qty");
  f->SelectGrid(1);
  plainLine(*f, 0, 1, 30, "price", true);
  const QString qty = "商品多单位录入", price = "请选择单价";
  const struct {
    int grid;
    const char* field;
    bool editor;
    QString opens;
  } cases[] = {{0, "price", true, ""}, {0, "price", false, ""}, {0, "qty", true, qty}, {0, "qty", false, ""},
               {1, "price", true, price}, {1, "price", false, ""}, {1, "qty", true, qty}, {1, "qty", false, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(AssemblyDoubleClick(*f, c.grid, c.field, c.editor), c.opens)
        << "grid " << c.grid << " " << c.field << (c.editor ? " editor" : " cell");
}

// A line whose warehouse the user empties goes back to its grid's warehouse.
TEST_F(Assembly, AnEmptiedLineWarehouseIsTheGridsWarehouse) {
  ScriptedDialogs dialogs;
  auto f = open<TfrmBillSPCZD>(0, "201708");
  f->show();
  warehouse(f->Roles().outWarehouse, w3);
  warehouse(f->Roles().warehouse, w2);
  for (int grid : {0, 1}) {
    f->SelectGrid(grid);
    plainLine(*f, 0, 1, 5, "qty", grid == 1);
    GridLineTable& l = f->Lines();
    l.SetCell("IntoStock_id", 0, 9);
    l.SetCell("IntoStock_name", 0, "九号仓");
    f->SetFocusedRow(0);
    l.SetCell("IntoStockname", 0, "");
    f->SetFocusedRow(1);
    f->SelectGrid(grid);
    EXPECT_EQ(l.Id("IntoStock_id", 0), grid == 0 ? w3 : w2) << grid;
    EXPECT_EQ(l.Text("IntoStockname", 0), QString("仓%1").arg(grid == 0 ? w3 : w2)) << grid;
  }
}

// Only the price-change transfer chooses a price, from inside its price
// editor; a double click on a price cell opens nothing, and the costs of the
// same-price transfer and of the cost adjustment are never chosen.
TEST_F(StockMoves, OnlyAPriceTypedByHandIsChosenFromItsEditor) {
  ScriptedDialogs dialogs;
  receive();
  auto t = open<TfrmBillTJDBD>(0, "201705");
  auto b = open<TfrmBillBJDBD>(0, "201706");
  auto c = open<TfrmBillCBTJD>(0, "201707");
  for (TfrmBillAbstract* f : {(TfrmBillAbstract*)t.get(), (TfrmBillAbstract*)b.get(), (TfrmBillAbstract*)c.get()}) {
    f->resize(1600, 900);
    f->show();
    if (f->Roles().outWarehouse) warehouse(f->Roles().outWarehouse, w3);
    warehouse(f->Roles().warehouse, f->Roles().outWarehouse ? w2 : w3);
    plainLine(*f, 0, 2, f == b.get() ? 7.5 : 0, f == b.get() ? "price" : "qty");
  }
  const QString price = "请选择单价";
  const struct {
    TfrmBillAbstract* form;
    const char* field;
    bool editor;
    QString opens;
  } cases[] = {{b.get(), "Price", true, price}, {b.get(), "Price", false, ""}, {t.get(), "Price", false, ""},
               {t.get(), "Price", true, "no editor"}, {c.get(), "Price", false, ""}, {c.get(), "discountprice", false, ""}};
  for (const auto& k : cases)
    EXPECT_EQ(AssemblyDoubleClick(*k.form, 0, k.field, k.editor), k.opens)
        << k.form->objectName().toStdString() << " " << k.field << (k.editor ? " editor" : " cell");
  EXPECT_EQ(t->Lines().Number("Price", 0), 6);  // the cost stays
}
