#pragma once
// The stock forms against the in-process stand-in: a goods kept without
// batches and two warehouses it has no stock in, so every figure follows
// from the documents of the test alone.
#include "client/bills/purchase/PurchaseFixture.h"
#include "client/bills/stock/fuBillQTRKD.h"

namespace tovrin::test {

struct StockFixture : PurchaseFixture {
  qint64 plain = 0, plainUnit = 0;   // a goods without batches
  qint64 plain2 = 0, plain2Unit = 0; // another one
  qint64 w2 = 0, w3 = 0;             // warehouses it has no stock in

  void SetUp() override {
    PurchaseFixture::SetUp();
    DataSet ds;
    dmMain().ExecQuery("SELECT g.id, u.id AS unitid FROM basegoods AS g JOIN baseGoodsunit AS u ON u.goodsid = g.id "
                       "WHERE g.sonnum = 0 AND g.del = 0 AND u.fzdwid = 0 AND g.isPici = 0 AND "
                       "NOT EXISTS (SELECT 1 FROM baseGoodsStock AS s WHERE s.goodsid = g.id AND s.stockid IN (2, 3)) "
                       "ORDER BY g.id",
                       ds);
    ASSERT_GE(ds.recordCount(), 1);
    ASSERT_GE(ds.recordCount(), 2);
    plain = ds.fieldByName("id").asInteger();
    plainUnit = ds.fieldByName("unitid").asInteger();
    ds.next();
    plain2 = ds.fieldByName("id").asInteger();
    plain2Unit = ds.fieldByName("unitid").asInteger();
    w2 = 2;
    w3 = 3;
  }
  void warehouse(ThjLabeledButtonEdit* e, qint64 id) { e->SetRecord(QString::number(id), QString(), QString("仓%1").arg(id)); }
  // A line of the plain goods at `row` with `qty` (and a typed price).
  void plainLine(TfrmBillAbstract& f, int row, double qty, double price = 0, const char* field = "qty", bool second = false) {
    GridLineTable& l = f.Lines();
    l.SetCell("goodsid", row, second ? plain2 : plain);
    l.SetCell("code", row, "P1");
    l.SetCell("fullname", row, "无批次商品");
    l.SetCell("goodsCode", row, "P1");
    l.SetCell("goodsname", row, "无批次商品");
    l.SetCell("unitid", row, second ? plain2Unit : plainUnit);
    l.SetCell("unitName", row, "个");
    l.SetCell("rate", row, 1);
    l.SetCell("qty", row, qty);
    if (price != 0) l.SetCell("Price", row, price);
    f.CalcRow(field, row);
  }
  // Quantity and value of the plain goods in a warehouse.
  std::pair<double, double> held(qint64 stock, bool second = false) {
    DataSet ds;
    dmMain().ExecQuery(QString("SELECT ifnull(sum(Qty), 0) AS q, ifnull(sum(Total), 0) AS t FROM baseGoodsStock "
                               "WHERE goodsid = %1 AND stockid = %2")
                           .arg(second ? plain2 : plain)
                           .arg(stock),
                       ds);
    return {ds.fieldByName("q").asFloat(), ds.fieldByName("t").asFloat()};
  }
  // `qty` of the plain goods (or the second one) at `price` into a warehouse, by an other receipt
  void receiveInto(qint64 stock, double qty, double price, bool second) {
    auto r = open<TfrmBillQTRKD>(0, "201703");
    r->Roles().partner->SetRecord(QString::number(supplier), "", "供应商");
    warehouse(r->Roles().warehouse, stock);
    DataSet km;
    dmMain().ExecQuery("SELECT id FROM baseKM WHERE sonnum = 0 ORDER BY id", km);
    r->findChild<ThjLabeledButtonEdit*>("edkjkm")->SetRecord(km.fieldByName("id").asString(), "", "科目");
    plainLine(*r, 0, qty, price, "qty", second);
    r->SaveBill(true);
  }
  void redReverse(qint64 id) {
    ParamList p;
    p.setValue("isRed", "-1");
    p.setValue("billid", QString::number(id));
    p.setValue("czy_id", "1");
    p.setValue("dj_state", "2");
    dmMain().ExecProc("P_JXC_DJ_CopyRed", p, true);
  }
};

using Held = std::pair<double, double>;

}  // namespace tovrin::test
