// The warehouse report procedures against a small fixture whose figures were
// computed by hand: cost adjustments, an assembly, other receipts and issues
// of two partners, a sales return, and the warehouse documents' stock in two
// warehouses.
#include <gtest/gtest.h>

#include "../procs/ProcsFixture.h"

namespace tovrin::server::test {

namespace {

// Classes 1 饮料 (矿泉水 11 retail 5, 可乐 12 retail 6) and 2 食品 (饼干 21);
// warehouses 1 总仓, 2 门店; partners 10 甲, 20 乙. Document lines as posting
// leaves them (cost adjustment: the quantity and the new amount negated, the
// change as cost; assembly: the parts negated in set 0, the product in set 1):
//   D1 01-20 成本调价 @1 矿泉水 10 new 41 change +3 (before 38)
//   D2 01-22 成本调价 @1 可乐 2 new 10 change +2 (before 8)
//   D3 01-25 拆装 饼干 -2 cost 8 out of @1, 可乐 +2 cost 8 into @2
//   D4 02-01 其它入库 甲 @1 矿泉水 5 (15), 饼干 3 (9)
//   D5 02-03 其它出库 甲 @1 矿泉水 2
//   D11 02-04 销售退货 甲 @1 饼干 2 price 10 cost price 6
//   D6 02-05 其它入库 乙 @2 可乐 4;  D7 02-05 其它出库 乙 @2 可乐 4
// Warehouse documents' moves (flow kind swck): opening 矿泉水 @1 10;
//   D8 02-10 仓库入库 矿泉水 @1 +6, 可乐 @2 +5; D9 02-12 仓库出库 矿泉水 @1 -4;
//   D10 02-15 仓库调拨 矿泉水 @1 -3, @2 +3.
// Warehouse stock: 矿泉水 @1 9, @2 3; 可乐 @2 5.
class WarehouseReportsTest : public ProcsTest {
 protected:
  void SetUp() override {
    ProcsTest::SetUp();
    ExecSql(QStringLiteral(
        "INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, sonnum, leveal, lsprice) VALUES"
        " (1, '01', '饮料', '饮料', 0, '0,', 2, 1, 0), (2, '02', '食品', '食品', 0, '0,', 1, 1, 0),"
        " (11, '0101', '矿泉水', '矿泉水', 1, '0,1,', 0, 2, 5), (12, '0102', '可乐', '可乐', 1, '0,1,', 0, 2, 6),"
        " (21, '0201', '饼干', '饼干', 2, '0,2,', 0, 2, 8);"
        "INSERT OR REPLACE INTO baseWLDW(id, code, fullname, name, par_id, par_jl, sonnum, leveal) VALUES"
        " (10, 'A', '甲', '甲', 0, '0,', 0, 1), (20, 'B', '乙', '乙', 0, '0,', 0, 1);"
        "INSERT INTO baseGoodsFlow(billid, orderid, djType, date, kind, goodsid, stockid, goodspc, wldw_id, qty, total, "
        "costtotal, fdwqty) VALUES (0, 0, 0, '1900-01-01', 'swck', 11, 1, 0, 0, 10, 0, 0, 0);"));
    doc(1, 14, "2020-01-20", 0, 1, {{11, 0, -10, 0, -41, 3, 0}});
    doc(2, 14, "2020-01-22", 0, 1, {{12, 0, -2, 0, -10, 2, 0}});
    doc(3, 9, "2020-01-25", 0, 1, {{21, 0, -2, 0, 0, -8, 1}, {12, 1, 2, 0, 0, 8, 2}});
    doc(4, 11, "2020-02-01", 10, 1, {{11, 0, 5, 3, 15, 15, 0}, {21, 0, 3, 3, 9, 9, 0}});
    doc(5, 10, "2020-02-03", 10, 1, {{11, 0, 2, 3, 6, 6, 0}});
    doc(11, 2, "2020-02-04", 10, 1, {{21, 0, 2, 10, 20, 12, 0}});
    doc(6, 11, "2020-02-05", 20, 2, {{12, 0, 4, 4, 16, 16, 0}});
    doc(7, 10, "2020-02-05", 20, 2, {{12, 0, 4, 4, 16, 16, 0}});
    doc(8, 56, "2020-02-10", 0, 1, {{11, 0, 6, 0, 0, 0, 1}, {12, 0, 5, 0, 0, 0, 2}});
    doc(9, 57, "2020-02-12", 0, 1, {{11, 0, -4, 0, 0, 0, 1}});
    doc(10, 58, "2020-02-15", 0, 1, {{11, 0, -3, 0, 0, 0, 1}, {11, 0, 3, 0, 0, 0, 2}});
  }

  struct L {
    qint64 goods;
    int itype;
    double qty, price, amount, cost;
    qint64 stock;  // the line's warehouse (0: the header's)
  };
  // A posted document; the warehouse documents' lines also leave their swck moves.
  void doc(qint64 id, int type, const char* date, qint64 partner, qint64 stock, const std::vector<L>& lines) {
    QString sql = QStringLiteral("INSERT INTO djindex(id, djType, code, date, wldw_id, dj_state, isred, isredword, IntoStock_id, "
                                 "OutStock_id) VALUES(%1, %2, 'D%1', '%3', %4, 2, 0, 0, %5, %5);")
                      .arg(id)
                      .arg(type)
                      .arg(QLatin1String(date))
                      .arg(partner)
                      .arg(stock);
    int row = 0;
    for (const L& l : lines) {
      const qint64 orderid = id * 10 + ++row;
      sql += QStringLiteral("INSERT INTO djList(orderid, id, itype, rowno, goodsid, qty, Price, discounttotal, costtotal, "
                            "costprice, IntoStock_id, dj_state) VALUES(%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, 2);")
                 .arg(orderid)
                 .arg(id)
                 .arg(l.itype)
                 .arg(row)
                 .arg(l.goods)
                 .arg(l.qty)
                 .arg(l.price)
                 .arg(l.amount)
                 .arg(l.cost)
                 .arg(type == 2 ? 6 : 0)
                 .arg(l.stock);
      if (type >= 56 && type <= 58)
        sql += QStringLiteral("INSERT INTO baseGoodsFlow(billid, orderid, djType, date, kind, goodsid, stockid, goodspc, "
                              "wldw_id, qty, total, costtotal, fdwqty) VALUES(%1, %2, %3, '%4', 'swck', %5, %6, 0, 0, %7, "
                              "0, 0, 0);")
                   .arg(id)
                   .arg(orderid)
                   .arg(type)
                   .arg(QLatin1String(date))
                   .arg(l.goods)
                   .arg(l.stock)
                   .arg(l.qty);
    }
    ExecSql(sql);
  }

  static QString List(std::initializer_list<std::pair<const char*, QString>> keys) {
    ParamList p;
    for (const char* k : {"wldwStr", "zyStr", "ckStr", "bmStr", "kmStr", "GoodsStr"}) p.setValue(QLatin1String(k), ";czy_id=1");
    for (const auto& [k, v] : keys) p.setValue(QLatin1String(k), v);
    return p.text();
  }
};

}  // namespace

// Cost adjustments and assemblies per goods class and goods: quantities,
// amounts before and after, their averages, what went in and out.
TEST_F(WarehouseReportsTest, CostAdjustmentAndAssemblyStatistics) {
  const QString dates = QStringLiteral("2020-01-01");
  struct Case {
    const char* proc;
    QString goods;
    const char* filter;
    QStringList fields;
    std::string expected;
  };
  const QStringList cost{"id", "Qty", "total", "price", "total_", "price_", "ce"};
  const QStringList assembly{"id", "Qty", "total", "price", "Qty_", "total_", "price_"};
  const Case cases[] = {
      // 矿泉水 10: 38 -> 41; 可乐 2: 8 -> 10; class 12: 46 (3.8333) -> 51 (4.25)
      {"PX_Get_CBTJDTJ", ";sptype=0;czy_id=1;par_id=0", ";qty=0", cost, "1 12 46 3.8333 51 4.25 5"},
      {"PX_Get_CBTJDTJ", ";sptype=0;czy_id=1;par_id=1", ";qty=1", cost, "11 10 38 3.8 41 4.1 3 | 12 2 8 4 10 5 2"},
      {"PX_Get_CBTJDTJ", ";sptype=0;czy_id=1;par_id=2", ";qty=0", cost, ""},
      // the product 可乐 came in at 8, the part 饼干 went out at 8
      {"PX_Get_SPCZDTJ", ";czy_id=1;par_id=0", ";qty=0", assembly, "1 2 8 4 0 0 0 | 2 0 0 0 2 8 4"},
      {"PX_Get_SPCZDTJ", ";czy_id=1;isList=1", ";qty=2", assembly, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProcRows(QLatin1String(c.proc),
                       List({{"GoodsStr", c.goods}, {"filter", c.filter}, {"BeginDate", dates}, {"EndDate", "2020-12-31"}}),
                       c.fields),
              c.expected)
        << c.proc << " " << c.goods.toStdString();
  // the ledgers: old and new unit price per line; the assembly's receiving and issuing warehouses
  EXPECT_EQ(ProcRows("PX_Get_CBTJDTJMX", List({{"GoodsStr", ";czy_id=1;isSub=1;id=1"}, {"filter", ";isred=0"}}),
                     {"code", "sp_spqm", "Qty", "price", "discountprice"}),
            "D1 矿泉水 10 3.8 4.1 | D2 可乐 2 4 5");
  ExecSql("INSERT OR REPLACE INTO baseCK(id, code, fullname, name, par_id, par_jl, sonnum, leveal) VALUES"
          " (1, 'K1', '总仓', '总仓', 0, '0,', 0, 1), (2, 'K2', '门店', '门店', 0, '0,', 0, 1)");
  EXPECT_EQ(ProcRows("PX_Get_SPCZDTJMX", List({{"filter", ";isred=0"}}),
                     {"sp_spqm", "rk_ckqm", "ck_ckqm", "Qty", "total", "Qty_", "total_", "price_"}),
            "饼干  总仓 0 0 2 8 4 | 可乐 门店  2 8 0 0 0");
}

// Other receipts against other issues per partner, the quantity filter on
// the difference, and the documents behind a partner.
TEST_F(WarehouseReportsTest, OtherReceiptAndIssueDifferences) {
  const QStringList fields{"id", "rkQty", "ckQty", "cyqty"};
  const QString dj = QStringLiteral(" (11,10,0) ");
  EXPECT_EQ(ProcRows("PX_Get_QTCRKCYB", List({{"wldwStr", ";czy_id=1;par_id=0"}, {"filter", ";qty=0"}, {"djStr", dj}}), fields),
            "10 8 2 6 | 20 4 4 0");
  EXPECT_EQ(ProcRows("PX_Get_QTCRKCYB", List({{"wldwStr", ";czy_id=1;par_id=0"}, {"filter", ";qty=1"}, {"djStr", dj}}), fields),
            "10 8 2 6");
  EXPECT_EQ(ProcRows("PX_Get_QTCRKCYB", List({{"wldwStr", ";czy_id=1;par_id=0"}, {"filter", ";qty=2"}, {"djStr", dj},
                                                {"GoodsStr", ";czy_id=1;id=21;issub=1;Other=1"}}),
                     fields),
            "");
  EXPECT_EQ(ProcRows("PX_Get_QTCRKMXB", List({{"wldwStr", ";czy_id=1;isSub=1;id=10"}, {"filter", ";isred=0"}, {"djStr", dj}}),
                     {"code", "sp_spqm", "rkQty", "ckQty"}),
            "D4 矿泉水 5 0 | D4 饼干 3 0 | D5 矿泉水 0 2");
}

// The stock of the warehouse documents: the balance per class and goods with
// a reference price, the detail of one goods in one warehouse with the
// quantity before the range, and the distribution over chosen warehouses.
TEST_F(WarehouseReportsTest, WarehouseBalanceDetailAndDistribution) {
  const QStringList balance{"id", "stockqty", "lsPrice", "lstotal"};
  // 17 in all: 12 x 5 + 5 x 6 = 90, 90 / 17 = 5.2941
  EXPECT_EQ(ProcRows("PX_Get_CKKCYEB", List({{"goodsStr", ";sptype=0;czy_id=1;par_id=0"}, {"ckStr", ";czy_id=1;id=0;issub=1"},
                                               {"filter", ";qty=0;ckj=0"}}),
                     balance),
            "1 17 5.2941 90");
  EXPECT_EQ(ProcRows("PX_Get_CKKCYEB", List({{"goodsStr", ";sptype=0;czy_id=1;par_id=1"}, {"ckStr", ";czy_id=1;id=1;issub=1"},
                                               {"filter", ";qty=1;ckj=0"}}),
                     balance),
            "11 9 5 45");
  // before 02-11: 10 + 6 = 16; then 4 and 3 go out
  EXPECT_EQ(Number("SELECT dbo.fnGetInitStockGoods('swckqty','2020-02-11',11,1) AS qty"), 16);
  EXPECT_EQ(ProcRows("PX_Get_KCMXB", List({{"dj_state", "2"}, {"filter", ";isred=0"}, {"ckStr", ";czy_id=1;id=1;issub=1;Other=1"},
                                             {"GoodsStr", ";czy_id=1;id=11;issub=1;Other=1"}, {"djStr", "(0,56,57,58)"},
                                             {"BeginDate", "2020-02-11"}, {"EndDate", "2020-12-31"}}),
                     {"code", "dj_Caption", "rkqty", "ckqty"}),
            "D9 仓库出库单 0 4 | D10 仓库调拨单 0 3");
  const QStringList dist{"id", "Qty1", "Qty2", "SumQty"};
  EXPECT_EQ(ProcRows("PX_Get_CKFBB", List({{"goodsStr", ";sptype=0;czy_id=1;par_id=1"}, {"ckStr", ";czy_id=1;selectid=(1,2,0)"},
                                             {"filter", ";qty=0"}}),
                     dist),
            "11 9 3 12 | 12 0 5 5");
  // the second warehouse alone
  EXPECT_EQ(ProcRows("PX_Get_CKFBB", List({{"goodsStr", ";sptype=0;czy_id=1;par_id=0"}, {"ckStr", ";czy_id=1;selectid=(2,0)"},
                                             {"filter", ";qty=1"}}),
                     {"id", "Qty2", "SumQty"}),
            "1 8 8");
}

// The journal: the lines that move stock, signed by their direction, and
// the receipts-only and issues-only choices.
TEST_F(WarehouseReportsTest, WarehouseJournalSignsAndDirections) {
  auto journal = [this](int istype) {
    return ProcRows("PX_Get_CKLSZ",
                    List({{"filter", QStringLiteral(";isred=0;istype=%1").arg(istype)},
                          {"djStr", " (5,6,7,1,2,3,12,13,10,11,15,16,9,45,48,43,47,35,36,38,39,53,54,55,59,60,0) "},
                          {"BeginDate", "2020-02-01"}, {"EndDate", "2020-02-05"}}),
                    {"code", "djname", "sp_spqm", "qty", "baseprice", "costprice"});
  };
  EXPECT_EQ(journal(0),
            "D4 其它入库单 矿泉水 5 3 0 | D4 其它入库单 饼干 3 3 0 | D5 其它出库单 矿泉水 -2 3 0 | D11 销售退货单 饼干 2 10 6 "
            "| D6 其它入库单 可乐 4 4 0 | D7 其它出库单 可乐 -4 4 0");
  EXPECT_EQ(journal(1), "D4 其它入库单 矿泉水 5 3 0 | D4 其它入库单 饼干 3 3 0 | D11 销售退货单 饼干 2 10 6 | D6 其它入库单 可乐 4 4 0");
  EXPECT_EQ(journal(2), "D5 其它出库单 矿泉水 -2 3 0 | D7 其它出库单 可乐 -4 4 0");
  // a reversed other issue of 1 and its red-word copy: the copy puts the 1 back
  ExecSql("INSERT INTO djindex(id, djType, code, date, wldw_id, dj_state, isred, isredword, IntoStock_id, OutStock_id) VALUES"
          " (12, 10, 'D12', '2020-02-02', 10, 2, 1, 0, 1, 1), (13, 10, 'D13', '2020-02-02', 10, 2, 0, 1, 1, 1);"
          "INSERT INTO djList(orderid, id, itype, rowno, goodsid, qty, Price, IntoStock_id, dj_state) VALUES"
          " (121, 12, 0, 1, 11, 1, 3, 0, 2), (131, 13, 0, 1, 11, -1, 3, 0, 2)");
  EXPECT_EQ(journal(2), "D12 其它出库单 矿泉水 -1 3 0 | D13 其它出库单 矿泉水 1 3 0 | D5 其它出库单 矿泉水 -2 3 0 | D7 其它出库单 可乐 -4 4 0");
}

// The other-receipt analysis: one row per other receipt with a figure per
// goods of the saved group (quantity or amount) and their sum, then the sums.
TEST_F(WarehouseReportsTest, OtherReceiptAnalysisOverASavedGoodsGroup) {
  ExecSql("INSERT INTO baseKuCunChaXun(id, mokuaileixing, name, czy_id, itype, groupid, ckid, ckName) VALUES"
          " (100, 11, '组', 1, 0, 0, 0, ''), (101, 11, '', 1, 1, 100, 11, '矿泉水'), (102, 11, '', 1, 1, 100, 21, '饼干')");
  auto analysis = [this](int totalType) {
    return ProcRows("PX_Get_QTRKFX",
                    List({{"filter", QStringLiteral(";agroupid=100;isred=1;totalType=%1").arg(totalType)},
                          {"djStr", " (11,0) "}, {"BeginDate", "2020-01-01"}, {"EndDate", "2020-12-31"}}),
                    {"code", "dj_caption", "total11", "total21", "SumTotal"});
  };
  // the summary row (isred 99) ends the list
  EXPECT_EQ(analysis(0), "D4 其它入库单 5 3 8 |  合计 5 3 8");
  EXPECT_EQ(analysis(1), "D4 其它入库单 15 9 24 |  合计 15 9 24");
}

// Picking done marks only drafts of the picking types not picked yet, in
// one request; the pick numbers come from a counter no document type uses.
TEST_F(WarehouseReportsTest, PickingMarksOnlyOpenDraftsAndNumbersOnItsOwnCounter) {
  ExecSql("INSERT INTO djindex(id, djType, code, date, dj_state, isbeihe) VALUES (40, 1, 'P1', '2020-03-01', 1, 0),"
          " (41, 5, 'P2', '2020-03-01', 1, 0), (42, 1, 'P3', '2020-03-01', 2, 0), (43, 6, 'P4', '2020-03-02', 1, 0)");
  auto list = [this] {
    return ProcRows("PX_Get_KGBHTJ", List({{"dj_state", "1"}, {"filter", ";isbeihe=0"}, {"djStr", " (6,1,15,16,43,48,36,38,53,0) "},
                                            {"BeginDate", "2020-03-01"}, {"EndDate", "2020-03-31"}}),
                    {"code", "dj_Caption"});
  };
  EXPECT_EQ(list(), "P1 销售单 | P4 进货退货单");
  // an operator without the picking page's right marks nothing and draws no number
  auto clerk = login(QStringLiteral("2"));
  EXPECT_FALSE(AppServerApi(*clerk).execProc("P_JXC_DJ_PickDone", "ids= (40,41,42, 0)").ok());
  EXPECT_FALSE(AppServerApi(*clerk).execProc("P_JXC_DJ_PickNo", "").ok());
  EXPECT_EQ(list(), "P1 销售单 | P4 进货退货单");
  Reply r = AppServerApi(*admin_).execProc("P_JXC_DJ_PickDone", "ids= (40,41,42, 0)");
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_TRUE(r.text.contains("count=1")) << r.text.toStdString();
  EXPECT_EQ(list(), "P4 进货退货单");
  QStringList numbers;
  for (int i = 0; i < 2; ++i) {
    Reply n = AppServerApi(*admin_).execProc("P_JXC_DJ_PickNo", "");
    ASSERT_TRUE(n.ok()) << n.error.toStdString();
    numbers << ParamList(n.text).value("billcode");
  }
  EXPECT_EQ(numbers[0].right(5), "-0001");
  EXPECT_EQ(numbers[1].right(5), "-0002");
  EXPECT_EQ(Number("SELECT count(*) FROM sysbillNo WHERE billType = 51"), 0);
}

}  // namespace tovrin::server::test
