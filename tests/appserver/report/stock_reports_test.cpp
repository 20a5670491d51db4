// The stock report procedures against a small stock ledger whose figures
// were computed by hand: opening stock, a receipt, a sale, a transfer, a
// loss, a cost adjustment and an assembly in two warehouses.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDate>

#include "../procs/ProcsFixture.h"

namespace tovrin::server::test {

namespace {

// Classes 1 饮料 (矿泉水 11 retail 5, 可乐 12 retail 6) and 2 食品 (饼干 21
// retail 8); warehouses 1 总仓 and 2 门店. Moves as posting leaves them
// (quantity and value signed):
//   opening          矿泉水 @1 10 = 30, 可乐 @2 5 = 25
//   D1 receipt  01-05 @1 矿泉水 +10 = 40, 饼干 +5 = 20
//   D2 sale     01-10 @1 矿泉水 -6 = -21 (average 70 / 20)
//   D3 transfer 01-12 矿泉水 @1 -4 = -14, @2 +4 = +14
//   D4 loss     01-15 @2 可乐 -1 = -5
//   D5 cost adjustment 01-20 @1 矿泉水 0 = +3
//   D6 assembly 01-25 @1 饼干 -2 = -8, 可乐 +2 = +8
// Stock: 矿泉水 @1 10 = 38, @2 4 = 14; 可乐 @1 2 = 8, @2 4 = 20; 饼干 @1 3 = 12.
class StockReportsTest : public ProcsTest {
 protected:
  void SetUp() override {
    ProcsTest::SetUp();
    exec("INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, sonnum, leveal, lsprice, latestBuyPrice, costmode) "
         "VALUES (1, '01', '饮料', '饮料', 0, '0,', 2, 1, 0, 0, 0), (2, '02', '食品', '食品', 0, '0,', 1, 1, 0, 0, 0),"
         " (11, '0101', '矿泉水', '矿泉水', 1, '0,1,', 0, 2, 5, 4, 0), (12, '0102', '可乐', '可乐', 1, '0,1,', 0, 2, 6, 0, 0),"
         " (21, '0201', '饼干', '饼干', 2, '0,2,', 0, 2, 8, 4, 1);"
         "INSERT INTO baseGoodsFlow(billid, orderid, djType, date, kind, goodsid, stockid, goodspc, wldw_id, qty, total, "
         "costtotal, fdwqty) VALUES (0, 0, 0, '1900-01-01', '', 11, 1, 0, 0, 10, 30, 30, 1),"
         " (0, 0, 0, '1900-01-01', '', 12, 2, 0, 0, 5, 25, 25, 0);");
    move(1, 5, "2020-01-05", {{11, 1, 10, 40}, {21, 1, 5, 20}});
    move(2, 1, "2020-01-10", {{11, 1, -6, -21}});
    move(3, 15, "2020-01-12", {{11, 1, -4, -14}, {11, 2, 4, 14}});
    move(4, 12, "2020-01-15", {{12, 2, -1, -5}});
    move(5, 14, "2020-01-20", {{11, 1, 0, 3}});
    move(6, 9, "2020-01-25", {{21, 1, -2, -8}, {12, 1, 2, 8}});
  }

  void exec(const char* sql) { ExecSql(QString::fromUtf8(sql)); }

  struct M {
    qint64 goods, stock;
    double qty, total;
  };
  // A posted document with one line per move and its stock moves.
  void move(qint64 id, int type, const char* date, const std::vector<M>& moves) {
    QString sql = QStringLiteral("INSERT INTO djindex(id, djType, code, date, wldw_id, dj_state, isred, isredword) "
                                 "VALUES(%1, %2, 'D%1', '%3', 10, 2, 0, 0);")
                      .arg(id)
                      .arg(type)
                      .arg(QLatin1String(date));
    int row = 0;
    qint64 orderid = 0;
    for (const M& m : moves) {
      // the line as stored (quantity and cost positive); a transfer's
      // receiving move belongs to the line of its issuing move
      const bool receiving = (type == 15 || type == 16) && m.qty > 0;
      if (!receiving) {
        orderid = id * 10 + ++row;
        sql += QStringLiteral("INSERT INTO djList(orderid, id, rowno, goodsid, qty, costtotal, IntoStock_id, dj_state) "
                              "VALUES(%1, %2, %3, %4, abs(%5), abs(%6), %7, 2);")
                   .arg(orderid)
                   .arg(id)
                   .arg(row)
                   .arg(m.goods)
                   .arg(m.qty)
                   .arg(m.total)
                   .arg(m.stock);
      }
      sql += QStringLiteral("INSERT INTO baseGoodsFlow(billid, orderid, djType, date, kind, goodsid, stockid, goodspc, "
                            "wldw_id, qty, total, costtotal, fdwqty) VALUES(%2, %1, %7, '%8', '', %3, %6, 0, 10, %4, %5, "
                            "%5, 0);")
                 .arg(orderid)
                 .arg(id)
                 .arg(m.goods)
                 .arg(m.qty)
                 .arg(m.total)
                 .arg(m.stock)
                 .arg(type)
                 .arg(QLatin1String(date));
    }
    exec(sql.toUtf8().constData());
  }

  std::string rows(IAppServer& s, const char* proc, const ParamList& p, const QStringList& fields) {
    Rows ds = Proc(s, QLatin1String(proc), p.text());
    QStringList out;
    for (ds->first(); !ds->eof(); ds->next()) {
      QStringList cells;
      for (const QString& f : fields) cells << ds->fieldByName(f).asString();
      out << cells.join(u' ');
    }
    return out.join(QStringLiteral(" | ")).toStdString();
  }
};

// The stock status request as the page sends it.
ParamList Status(const QString& goods, const QString& ck, const QString& filter, const QString& op = "1") {
  ParamList p;
  p.setValue("QueryType", "KCZKB");
  p.setValue("ckStr", ";czy_id=" + op + ck + ";kongzhiquanxian=");
  p.setValue("goodsStr", ";sptype=0;czy_id=" + op + goods + ";isstop=0");
  p.setValue("filter", filter);
  for (const char* k : {"wldwStr", "zyStr", "bmStr", "kmStr"}) p.setValue(k, ";czy_id=" + op);
  return p;
}

}  // namespace

TEST_F(StockReportsTest, StockStatusPerClassGoodsAndWarehouse) {
  const QStringList fields{"id", "stockqty", "stockTotal", "stockPrice", "lsPrice", "lstotal", "total_"};
  struct Case {
    const char* name;
    ParamList params;
    std::string expected;
  };
  const Case cases[] = {
      // class 1: 14 + 6 = 20 for 52 + 28 = 80; reference 14 * 5 + 6 * 6 = 106, 106 - 80 = 26
      {"classes, all warehouses", Status(";par_id=0", ";id=;issub=1", ";qty=0;ckj=0"),
       "1 20 80 4 5.3 106 26 | 2 3 12 4 8 24 12"},
      // 矿泉水 52 / 14 = 3.7143; 可乐 28 / 6 = 4.6667
      {"goods of a class", Status(";par_id=1", ";id=;issub=1", ";qty=0;ckj=0"),
       "11 14 52 3.7143 5 70 18 | 12 6 28 4.6667 6 36 8"},
      {"one warehouse", Status(";par_id=1", ";id=1;issub=1", ";qty=0;ckj=0"),
       "11 10 38 3.8 5 50 12 | 12 2 8 4 6 12 4"},
      // the latest purchase price as reference: 矿泉水 4, 可乐 none
      {"latest purchase price", Status(";par_id=1", ";id=1;issub=1", ";qty=0;ckj=6"),
       "11 10 38 3.8 4 40 2 | 12 2 8 4 0 0 -8"},
      {"quick find in every class", Status(";allfilter=饼", ";id=;issub=1", ";qty=1;ckj=0"), "21 3 12 4 8 24 12"},
      {"list of class 1 with quantity 0 only", Status(";isList=1;par_id=1", ";id=;issub=1", ";qty=2;ckj=0"), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(rows(*admin_, "PX_Get_KCZKB", c.params, fields), c.expected) << c.name;
  // the goods' own figures travel with the row
  EXPECT_EQ(rows(*admin_, "PX_Get_KCZKB", Status(";par_id=2", ";id=;issub=1", ";qty=0;ckj=0"),
                 {"sp_spqm", "latestBuyPrice", "costMode", "fdwqty"}),
            "饼干 4 1 0");
}

// The warehouse rights are the server's: a request that says "不控制"
// still sees only the operator's warehouses unless option 2064 lifts them.
TEST_F(StockReportsTest, WarehouseRightsAreDecidedByTheServer) {
  // the clerk holds the stock status report and is barred from the second warehouse
  exec("INSERT INTO baseCKPurview(id, czy_id, isbj) VALUES(2, 2, 0); INSERT INTO syspurview(userid, code, isbj) VALUES(2, '300501', 1);");
  auto clerk = login(QStringLiteral("2"));
  ParamList p = Status(";par_id=0", ";id=;issub=1", ";qty=0;ckj=0", "2");
  p.setValue("ckStr", ";czy_id=2;id=;issub=1;kongzhiquanxian=不控制");
  // 总仓 only: 矿泉水 10 = 38, 可乐 2 = 8
  EXPECT_EQ(rows(*clerk, "PX_Get_KCZKB", p, {"id", "stockqty", "stockTotal"}), "1 12 46 | 2 3 12");
  exec("INSERT INTO sysConf(id, name, sysValue) VALUES(2064, '库存查询不控制仓库权限', 1);");
  EXPECT_EQ(rows(*clerk, "PX_Get_KCZKB", p, {"id", "stockqty", "stockTotal"}), "1 20 80 | 2 3 12");
}

// The opening page keeps its own answer of the shared procedure name.
TEST_F(StockReportsTest, OpeningStockAnswerStaysBesideTheStockStatus) {
  ParamList p;
  p.setValue("QueryType", "QCKC");
  p.setValue("filter", ";qty=0");
  p.setValue("goodsStr", ";sptype=0;czy_id=1;par_id=1");
  p.setValue("ckStr", ";czy_id=1;id=2;issub=1");
  EXPECT_EQ(rows(*admin_, "PX_Get_KCZKB", p, {"id", "stockqty", "stockTotal"}), "11 0 0 | 12 5 25");
}

// The virtual stock: the stock with the open quantities of the posted
// orders (purchase order 10 of which 4 received, sales order 5 of which 2
// shipped) and the drafts signed by their direction (a sale of 2, a receipt of 1).
TEST_F(StockReportsTest, VirtualStockAddsOpenOrdersAndDrafts) {
  exec("INSERT INTO djindex(id, djType, code, date, dj_state, IntoStock_id, OutStock_id) VALUES"
       " (20, 8, 'JD1', '2020-02-01', 2, 1, 0), (21, 4, 'XD1', '2020-02-01', 2, 0, 1),"
       " (22, 1, 'CG1', '2020-02-02', 1, 0, 1), (23, 5, 'CG2', '2020-02-02', 1, 1, 0), (24, 8, 'JD2', '2020-02-03', 1, 1, 0);"
       "INSERT INTO djList(id, rowno, goodsid, qty, BaseQty, toQty, toBaseQty, isOver, IntoStock_id, dj_state) VALUES"
       " (20, 1, 11, 10, 10, 4, 4, 0, 1, 2), (21, 1, 12, 5, 5, 2, 2, 0, 1, 2), (22, 1, 11, 2, 2, 0, 0, 0, 0, 1),"
       " (23, 1, 21, 1, 1, 0, 0, 0, 1, 1), (24, 1, 11, 9, 9, 0, 0, 0, 1, 1);");
  ParamList p = Status(";par_id=1", ";id=;issub=1", ";qty=0;ckid=");
  p.setValue("QueryType", "XNKCCX");
  const QStringList fields{"id", "kcQty", "jhddQty", "xsddQty", "ddkcQty", "cgQty", "xnkcQty", "kykcQty"};
  // 矿泉水 14 + 6 ordered - 2 in a draft sale; 可乐 6 - 3 still to ship
  EXPECT_EQ(rows(*admin_, "PX_Get_XNKCCX", p, fields), "11 14 6 0 20 -2 18 18 | 12 6 0 3 3 0 3 3");
  p.setValue("goodsStr", ";sptype=0;czy_id=1;par_id=0");
  EXPECT_EQ(rows(*admin_, "PX_Get_XNKCCX", p, fields), "1 20 6 3 23 -2 21 21 | 2 3 0 0 3 1 4 4");
  // 门店 alone: nothing ordered or drafted there
  p.setValue("ckStr", ";czy_id=1;id=2;issub=1");
  EXPECT_EQ(rows(*admin_, "PX_Get_XNKCCX", p, fields), "1 8 0 0 8 0 8 8");
}

// The goods ledger: every move of the goods in the dates, each warehouse's
// move of a transfer on its own, the cost adjustment with its signed value;
// the opening balance before the begin date from the stock function.
TEST_F(StockReportsTest, GoodsLedgerListsTheMovesWithTheirSignedValues) {
  ParamList p;
  p.setValue("dj_state", "2");
  p.setValue("QueryType", "SPMX");
  p.setValue("filter", ";isred=0");
  p.setValue("ckStr", ";czy_id=1;id=0;issub=1");
  p.setValue("GoodsStr", ";czy_id=1;id=11;issub=1");
  p.setValue("djStr", "(0,5,1,12,15,14,9)");
  p.setValue("BeginDate", "2020-01-06");
  p.setValue("EndDate", "2020-01-31");
  EXPECT_EQ(rows(*admin_, "PX_Get_SPMXZB", p, {"code", "djType", "ck_id", "rkqty", "ckqty", "costprice", "costtotal"}),
            "D2 1 1 0 6 3.5 -21 | D3 15 1 0 4 3.5 -14 | D3 15 2 4 0 3.5 14 | D5 14 1 0 0 0 3");
  Rows opening = Query(QStringLiteral("SELECT dbo.fnGetInitStockGoods('qty','2020-01-06',11,0) as qty, "
                                      "dbo.fnGetInitStockGoods('total','2020-01-06',11,0) as total"));
  ASSERT_EQ(opening->recordCount(), 1);
  EXPECT_DOUBLE_EQ(opening->fieldByName("qty").asFloat(), 20);
  EXPECT_DOUBLE_EQ(opening->fieldByName("total").asFloat(), 70);
  // one warehouse, only the transfer's and the adjustment's types
  p.setValue("ckStr", ";czy_id=1;id=2;issub=1");
  EXPECT_EQ(rows(*admin_, "PX_Get_SPMXZB", p, {"code", "rkqty", "costtotal"}), "D3 4 14");
}

// A class's opening takes the class's goods, as its ledger's lines do:
// 饮料 before 01-06 is 矿泉水 20 = 70 and 可乐 5 = 25; at 门店 only 可乐 5 = 25;
// 食品 before 01-26 is 饼干 5 - 2 = 3 = 12.
TEST_F(StockReportsTest, ClassOpeningTakesTheWholeClass) {
  struct Case {
    const char* date;
    int goods, warehouse;
    double qty, total;
  };
  for (const Case& k : {Case{"2020-01-06", 1, 0, 25, 95}, Case{"2020-01-06", 1, 2, 5, 25}, Case{"2020-01-26", 2, 0, 3, 12},
                        Case{"2020-01-06", 11, 1, 20, 70}, Case{"2020-01-06", 0, 0, 30, 115}}) {
    Rows opening = Query(QStringLiteral("SELECT dbo.fnGetInitStockGoods('qty','%1',%2,%3) as qty, "
                                        "dbo.fnGetInitStockGoods('total','%1',%2,%3) as total")
                             .arg(QLatin1String(k.date))
                             .arg(k.goods)
                             .arg(k.warehouse));
    ASSERT_EQ(opening->recordCount(), 1);
    EXPECT_DOUBLE_EQ(opening->fieldByName("qty").asFloat(), k.qty) << k.date << " " << k.goods << " " << k.warehouse;
    EXPECT_DOUBLE_EQ(opening->fieldByName("total").asFloat(), k.total) << k.date << " " << k.goods << " " << k.warehouse;
  }
}

// The stock distribution: a band per chosen warehouse and the total.
TEST_F(StockReportsTest, StockDistributionOverChosenWarehouses) {
  ParamList p;
  p.setValue("filter", ";qty=0;agroupid=1");
  for (const char* k : {"wldwStr", "zyStr", "bmStr", "kmStr"}) p.setValue(k, ";czy_id=1");
  p.setValue("ckStr", ";czy_id=1;selectid=(1,2,0);isSub=1");
  p.setValue("GoodsStr", ";sptype=0;czy_id=1;par_id=0");
  EXPECT_EQ(rows(*admin_, "PX_Get_KCZKFB", p, {"id", "Qty1", "Total1", "Qty2", "Total2", "SumQty", "SumTotal"}),
            "1 12 46 8 34 20 80 | 2 3 12 0 0 3 12");
  // only the shop: 饼干 has nothing there
  p.setValue("ckStr", ";czy_id=1;selectid=(2,0);isSub=1");
  EXPECT_EQ(rows(*admin_, "PX_Get_KCZKFB", p, {"id", "Qty2", "SumTotal"}), "1 8 34");
  // the consigned stock as member -3: 3 矿泉水 = 10.5 at a consignee
  exec("INSERT INTO baseOtherStock(itype, wldw_id, goodsid, qty, total, costtotal) VALUES('委托', 10, 11, 3, 10.5, 10.5);");
  p.setValue("ckStr", ";czy_id=1;selectid=(1,-3,0);isSub=1");
  EXPECT_EQ(rows(*admin_, "PX_Get_KCZKFB", p, {"id", "Qty1", "Total1", "wtQty", "wtTotal", "SumQty", "SumTotal"}),
            "1 12 46 3 10.5 15 56.5 | 2 3 12 0 0 3 12");
}

// The book stock against the warehouse documents' stock: 总仓 counted 8 of
// its 10 矿泉水 (2 short), 门店 nothing yet.
TEST_F(StockReportsTest, BookAgainstWarehouseStock) {
  exec("INSERT INTO baseGoodsFlow(billid, orderid, djType, date, kind, goodsid, stockid, goodspc, wldw_id, qty, total, "
       "costtotal, fdwqty) VALUES (30, 0, 56, '2020-01-30', 'swck', 11, 1, 0, 0, 8, 0, 0, 0);");
  ParamList p = Status(";par_id=1", ";id=1;issub=1", ";qty=0");
  p.remove("QueryType");
  EXPECT_EQ(rows(*admin_, "PX_Get_CKZMCYB", p, {"id", "zmstockqty", "ckstockqty", "qty"}), "11 10 8 2 | 12 2 0 2");
  p.setValue("filter", ";qty=2");  // no difference
  p.setValue("ckStr", ";czy_id=1;id=;issub=1");
  EXPECT_EQ(rows(*admin_, "PX_Get_CKZMCYB", p, {"id"}), "");
}

// The statistics of one stock document kind and their ledgers: the loss of
// 可乐 (1 = 5), the transfer of 矿泉水 (4 = 14 on both sides, no difference).
TEST_F(StockReportsTest, StockDocumentStatisticsAndLedgers) {
  auto request = [](const char* djStr, const char* goods) {
    ParamList p;
    p.setValue("filter", ";qty=0");
    for (const char* k : {"wldwStr", "zyStr", "ckStr", "bmStr", "kmStr"}) p.setValue(k, ";czy_id=1");
    p.setValue("GoodsStr", QString(";sptype=0;czy_id=1") + goods);
    p.setValue("djStr", djStr);
    p.setValue("BeginDate", "2020-01-01");
    p.setValue("EndDate", "2020-12-31");
    return p;
  };
  EXPECT_EQ(rows(*admin_, "PX_Get_BSDTJ", request(" (12,0) ", ";par_id=0"), {"id", "Qty", "total", "price"}), "1 1 5 5");
  EXPECT_EQ(rows(*admin_, "PX_Get_BYDTJ", request(" (13,0) ", ";par_id=0"), {"id"}), "");
  EXPECT_EQ(rows(*admin_, "PX_Get_TJDBDTJ", request(" (15,0) ", ";par_id=1"), {"id", "Qty", "total", "Qty_", "total_", "ce"}),
            "11 4 14 4 14 0");
  ParamList ledger = request(" (12,0) ", ";isSub=1;id=12");
  ledger.setValue("filter", ";isred=0");
  EXPECT_EQ(rows(*admin_, "PX_Get_KCMXZB", ledger, {"code", "Qty", "total"}), "D4 1 5");
  ledger = request(" (15,0) ", ";isSub=1;id=11");
  EXPECT_EQ(rows(*admin_, "PX_Get_TJDBDTJMX", ledger, {"code", "Qty", "Qty_", "price", "total", "price_", "total_"}),
            "D3 4 4 3.5 14 3.5 14");
  // each side's warehouse in columns of its own: out of 总仓 (the header's), into 门店
  exec("UPDATE djindex SET OutStock_id = 1, IntoStock_id = 2 WHERE id = 3;");
  EXPECT_EQ(rows(*admin_, "PX_Get_TJDBDTJMX", ledger, {"rk_ckbh", "rk_ckqm", "ck_ckbh", "ck_ckqm"}), "CK02 门店 CK01 总仓");
  // a line that names the receiving warehouse itself
  exec("UPDATE djindex SET IntoStock_id = 0 WHERE id = 3; UPDATE djList SET IntoStock_id = 2 WHERE id = 3;");
  EXPECT_EQ(rows(*admin_, "PX_Get_TJDBDTJMX", ledger, {"rk_ckqm", "ck_ckqm"}), "门店 总仓");
}

// The limits set through the server, then the alarms of both modes over the
// stock: 矿泉水 14 (总仓 lower 20 → 6 to order), 可乐 6 (总仓 upper 5 → 1 too
// many; 总仓 lower 0), 可乐 @1 2 (lower 5 → 3), 饼干 @2 0 (lower 1 → 1).
TEST_F(StockReportsTest, LimitsAndTheirAlarms) {
  auto set = [&](qint64 goods, qint64 stock, const char* up, const char* down) {
    ParamList p;
    p.setValue("id", stock);
    p.setValue("QueryType", "KCBJSZ");
    p.setValue("filter", QString(";goodsid=%1;stockid=%2;warnUP=%3;warnDown=%4").arg(goods).arg(stock).arg(up).arg(down));
    const Reply r = AppServerApi(*admin_).execProc("P_JXC_INI_Other", p.text());
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
  };
  set(1, 0, "30", "20");  // the class: both its goods
  set(12, 0, "5", "0");   // set again: replaced, not added
  set(12, 1, "0", "5");
  set(21, 2, "0", "1");
  EXPECT_EQ(Number("SELECT count(*) FROM baseGoodsWarn WHERE goodsid = 12 AND stockid = 0"), 1);
  auto alarm = [](const char* mode, const QString& ck) {
    ParamList p;
    p.setValue("filter", QString(";bjfs=") + mode);
    p.setValue("ckStr", ";czy_id=1" + ck);
    p.setValue("GoodsStr", ";isstop=0;sptype=0;czy_id=1");
    return p;
  };
  EXPECT_EQ(rows(*admin_, "PX_Get_KCXXBJ", alarm("0", ""), {"id", "ck_id", "KCQty", "warnDown", "qty"}), "11 0 14 20 6");
  EXPECT_EQ(rows(*admin_, "PX_Get_KCSXBJ", alarm("0", ""), {"id", "KCQty", "warnUp", "qty"}), "12 6 5 1");
  EXPECT_EQ(rows(*admin_, "PX_Get_KCXXBJ", alarm("1", ";id=;issub=1"), {"id", "ck_id", "KCQty", "warnDown", "qty"}),
            "12 1 2 5 3 | 21 2 0 1 1");
  EXPECT_EQ(rows(*admin_, "PX_Get_KCXXBJ", alarm("1", ";id=2;issub=1"), {"id", "ck_id", "qty"}), "21 2 1");
  // the settings list of a level in the mode
  ParamList list = alarm("0", "");
  list.setValue("goodsStr", ";isstop=0;sptype=0;czy_id=1;par_id=1");
  EXPECT_EQ(rows(*admin_, "PX_Get_KCSXXBJSZ", list, {"id", "warnUp", "warnDown"}), "11 30 20 | 12 5 0");
}

// The drafts of an alarm: one request, one draft per warehouse numbered for
// the chosen type; the proposals and limits of the table stay untouched; a
// bad line refuses the whole request; the order type needs its rights.
TEST_F(StockReportsTest, AlarmDraftsInOneRequest) {
  exec("INSERT INTO baseGoodsWarn(goodsid, stockid, qty, warnUp, warnDown) VALUES(11, 0, 7, 0, 20), (12, 1, 4, 0, 5);");
  auto drafts = [&](IAppServer& s, const char* type, const char* lines) {
    ParamList p;
    p.setValue("date", "2020-02-01");
    p.setValue("dj_type", type);
    p.setValue("dj_name", "进货单");
    p.setValue("lines", lines);
    return AppServerApi(s).execProc("P_JXC_DJ_WarnToDraft", p.text());
  };
  Reply r = drafts(*admin_, "5", "11:0:6,12:1:3,21:2:1,12:0:0");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.result, 3);
  Rows made = Query("SELECT a.djType, a.IntoStock_id, substr(a.code, 1, 3) AS head, l.goodsid, l.qty FROM djindex AS a JOIN "
                    "djList AS l ON l.id = a.id WHERE a.dj_state = 1 ORDER BY a.IntoStock_id");
  QStringList got;
  for (made->first(); !made->eof(); made->next())
    got << QString("%1 %2 %3 %4 %5")
               .arg(made->fieldByName("djType").asString(), made->fieldByName("IntoStock_id").asString(),
                    made->fieldByName("head").asString(), made->fieldByName("goodsid").asString(),
                    made->fieldByName("qty").asString());
  EXPECT_EQ(got.join(" | ").toStdString(), "5 0 JH- 11 6 | 5 1 JH- 12 3 | 5 2 JH- 21 1");
  EXPECT_EQ(Number("SELECT sum(qty) FROM baseGoodsWarn"), 11);
  // a goods that does not exist: nothing made at all
  r = drafts(*admin_, "8", "11:0:6,999:1:3");
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(Number("SELECT count(*) FROM djindex WHERE dj_state = 1"), 3);
  // the clerk may save receipts as drafts but holds no order rights
  auto clerk = login(QStringLiteral("2"));
  EXPECT_FALSE(drafts(*clerk, "8", "11:0:6").ok());
  r = drafts(*clerk, "5", "11:0:6");
  EXPECT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.result, 1);
}

// The batch reports. 饼干 is kept in batches: B1 came with D1 (5 = 20), 2
// of it went into the assembly D6 (-8) and 1 to the shop with the transfer
// D7 (01-28, -4 / +4); B2 came with D8 (01-29, 4 = 18, line comment 临期).
// Stock per batch: @1 B1 2 = 8, @1 B2 4 = 18 (4.5), @2 B1 1 = 4.
TEST_F(StockReportsTest, BatchListAndBatchTracking) {
  move(7, 15, "2020-01-28", {{21, 1, -1, -4}, {21, 2, 1, 4}});
  move(8, 5, "2020-01-29", {{21, 1, 4, 18}});
  exec("INSERT INTO baseGoodsStock(id, goodsid, stockid, goodspc, ph, outdate, yxqdate, Qty, price, Total) VALUES"
       " (901, 21, 1, 901, 'B1', '2019-12-01', '2020-06-01', 2, 4, 8), (902, 21, 1, 902, 'B2', '2020-01-02', '2020-07-02', 4, "
       "4.5, 18), (903, 21, 2, 901, 'B1', '2019-12-01', '2020-06-01', 1, 4, 4);"
       "UPDATE baseGoodsFlow SET goodspc = 901 WHERE goodsid = 21 AND billid IN (1, 6, 7);"
       "UPDATE baseGoodsFlow SET goodspc = 902 WHERE billid = 8;"
       "UPDATE djList SET ph = 'B1' WHERE goodsid = 21 AND id IN (1, 6, 7);"
       "UPDATE djList SET ph = 'B2', comment = '临期' WHERE id = 8;");
  auto scopes = [](const char* goods, const char* ck) {
    ParamList p;
    p.setValue("wldwStr", ";czy_id=1");
    p.setValue("zyStr", ";czy_id=1;candel=0");
    p.setValue("ckStr", QString(";czy_id=1;id=") + ck + ";issub=1");
    p.setValue("bmStr", ";czy_id=1");
    p.setValue("kmStr", ";czy_id=1");
    p.setValue("GoodsStr", QString(";czy_id=1;id=") + goods + ";issub=1");
    return p;
  };
  EXPECT_EQ(rows(*admin_, "PX_Get_KCPCLB", scopes("21", "0"), {"id", "ck_id", "qty", "Price", "Total", "ph", "outDate"}),
            "21 1 2 4 8 B1 2019-12-01 | 21 1 4 4.5 18 B2 2020-01-02 | 21 2 1 4 4 B1 2019-12-01");
  EXPECT_EQ(rows(*admin_, "PX_Get_KCPCLB", scopes("21", "2"), {"ck_id", "qty", "ph"}), "2 1 B1");
  // all goods: those without batches per warehouse, a class with its goods
  EXPECT_EQ(rows(*admin_, "PX_Get_KCPCLB", scopes("0", "0"), {"id", "ck_id", "qty", "ph"}),
            "11 1 10  | 11 2 4  | 12 1 2  | 12 2 4  | 21 1 2 B1 | 21 1 4 B2 | 21 2 1 B1");
  EXPECT_EQ(rows(*admin_, "PX_Get_KCPCLB", scopes("1", "1"), {"id", "qty"}), "11 10 | 12 2");

  auto tracking = [&](const char* goods, const char* ck, const QString& filter, const char* end = "2020-01-31") {
    ParamList p = scopes(goods, ck);
    p.setValue("filter", filter);
    p.setValue("BeginDate", "2020-01-01");
    p.setValue("EndDate", end);
    return p;
  };
  const QStringList fields{"code", "ck_id", "qty", "Price", "Total", "ph"};
  EXPECT_EQ(rows(*admin_, "PX_Get_SPPCGZ", tracking("21", "0", ";isred=0;ph=B1;RowComment="), fields),
            "D1 1 5 4 20 B1 | D6 1 -2 4 -8 B1 | D7 1 -1 4 -4 B1 | D7 2 1 4 4 B1");
  EXPECT_EQ(rows(*admin_, "PX_Get_SPPCGZ", tracking("21", "2", ";isred=0;ph=B1;RowComment="), fields), "D7 2 1 4 4 B1");
  EXPECT_EQ(rows(*admin_, "PX_Get_SPPCGZ", tracking("0", "0", ";isred=0;ph=B2;RowComment="), fields), "D8 1 4 4.5 18 B2");
  EXPECT_EQ(rows(*admin_, "PX_Get_SPPCGZ", tracking("0", "0", ";isred=0;ph=B2;RowComment=", "2020-01-28"), fields), "");
  // by the line comment alone; the document's caption from the type table
  EXPECT_EQ(rows(*admin_, "PX_Get_SPPCGZ", tracking("0", "0", ";isred=0;ph=;RowComment=临"), {"code", "dj_Caption", "OutDate"}),
            "D8 进货单 2020-01-02");
}

// The shelf-life query: the batches of the ledger that expire within the days.
TEST_F(StockReportsTest, ShelfLifeListsTheBatchesDueWithinTheDays) {
  const QString soon = QDate::currentDate().addDays(5).toString("yyyy-MM-dd");
  const QString later = QDate::currentDate().addDays(40).toString("yyyy-MM-dd");
  ExecSql(QString("UPDATE basegoods SET yxqNum = 180 WHERE id = 21;"
                  "INSERT INTO baseGoodsStock(id, goodsid, stockid, goodspc, ph, outdate, yxqdate, Qty, price, Total) VALUES"
                  " (901, 21, 1, 901, 'P1', '2020-01-01', '%1', 2, 4, 8), (902, 21, 1, 902, 'P2', '2020-01-02', '%2', 1, 4, 4);"
                  "INSERT INTO baseGoodsFlow(billid, orderid, djType, date, kind, goodsid, stockid, goodspc, wldw_id, qty, total, "
                  "costtotal, fdwqty) VALUES (1, 0, 5, '2020-01-05', '', 21, 1, 901, 0, 2, 8, 8, 0),"
                  " (1, 0, 5, '2020-01-05', '', 21, 1, 902, 0, 1, 4, 4, 0);")
              .arg(soon, later));
  ParamList p;
  p.setValue("QueryType", "SPBZQCX");
  p.setValue("filter", ";day=10");
  p.setValue("ckStr", ";czy_id=1;id=0;issub=1;Other=1");
  const QStringList fields{"sp_id", "ck_id", "qty", "Price", "Total", "bzq", "ph"};
  EXPECT_EQ(rows(*admin_, "PX_Get_SPBZQCX", p, fields), "21 1 2 4 8 180天 P1");
  p.setValue("filter", ";day=60");
  EXPECT_EQ(rows(*admin_, "PX_Get_SPBZQCX", p, {"ph", "dqrq"}), ("P1 " + soon + " | P2 " + later).toStdString());
}

}  // namespace tovrin::server::test
