// The purchase report procedures against a small fixture whose figures were
// computed by hand: two suppliers, three goods in two classes, receipts, a
// return, an exchange, a gift receipt and a reversed receipt.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "../procs/ProcsFixture.h"

namespace tovrin::server::test {

namespace {

// Classes 1 饮料 (矿泉水 11, 可乐 12) and 2 食品 (饼干 21); suppliers 10 and 12.
// Amounts are the amounts after discount and at cost alike; the tax-included
// amount is 1.1 times them.
//   D1 receipt   2020-01-05 supplier 10: 矿泉水 10 = 30, 饼干 5 = 20
//   D2 receipt   2020-02-08 supplier 12: 可乐 6 = 30
//   D3 return    2020-02-09 supplier 10: 矿泉水 2 = 6
//   D4 exchange  2020-03-01 supplier 12: 可乐 1 = 5 sent back, 饼干 3 = 12 taken in
//                (the goods sent back stored negated, as the form sends them)
//   D5 gift      2020-03-02 supplier 10: 矿泉水 4
//   D6 receipt   2020-03-03 supplier 12: 矿泉水 5 = 15, reversed by its red copy D7
class PurchaseReportsTest : public ProcsTest {
 protected:
  void SetUp() override {
    ProcsTest::SetUp();
    exec("INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, sonnum, leveal) VALUES"
         " (1, '01', '饮料', '饮料', 0, '0,', 2, 1), (2, '02', '食品', '食品', 0, '0,', 1, 1),"
         " (11, '0101', '矿泉水', '矿泉水', 1, '0,1,', 0, 2), (12, '0102', '可乐', '可乐', 1, '0,1,', 0, 2),"
         " (21, '0201', '饼干', '饼干', 2, '0,2,', 0, 2);"
         "INSERT INTO baseWLDW(id, code, fullname, name, type) VALUES(12, 'DW12', '供应商丙', '供应商丙', 1);");
    doc(1, 5, "2020-01-05", 10, {{0, 11, 10, 30}, {0, 21, 5, 20}});
    doc(2, 5, "2020-02-08", 12, {{0, 12, 6, 30}});
    doc(3, 6, "2020-02-09", 10, {{0, 11, 2, 6}});
    doc(4, 7, "2020-03-01", 12, {{0, 12, -1, -5}, {1, 21, 3, 12}});
    doc(5, 59, "2020-03-02", 10, {{0, 11, 4, 0}}, "'赠品'");
    doc(6, 5, "2020-03-03", 12, {{0, 11, 5, 15}}, "''", 1, 0);
    doc(7, 5, "2020-03-03", 12, {{0, 11, -5, -15}}, "''", 0, 1);
  }

  void exec(const QString& sql) { ExecSql(sql); }
  void exec(const char* sql) { ExecSql(QString::fromUtf8(sql)); }

  struct L {
    int set;  // itype: 1 the incoming lines of an exchange
    qint64 goods;
    double qty, amount;
  };
  // A posted document written as the posting leaves it.
  void doc(qint64 id, int type, const char* date, qint64 partner, const std::vector<L>& lines,
           const char* rowType = "''", int isred = 0, int isredword = 0) {
    QString sql = QStringLiteral(
                      "INSERT INTO djindex(id, djType, code, date, wldw_id, jsr_id, dep_id, IntoStock_id, OutStock_id, "
                      "dj_state, isred, isredword) VALUES(%1, %2, 'D%1', '%3', %4, 2, 1, 1, 1, 2, %5, %6);")
                      .arg(id)
                      .arg(type)
                      .arg(QLatin1String(date))
                      .arg(partner)
                      .arg(isred)
                      .arg(isredword);
    int row = 0;
    for (const L& l : lines)
      sql += QStringLiteral(
                 "INSERT INTO djList(id, itype, rowno, goodsid, qty, Price, Total, discountprice, discounttotal, "
                 "costtotal, taxTotalSum, RowTypeName, IntoStock_id, dj_state) VALUES(%1, %2, %3, %4, %5, 0, %6, 0, %6, "
                 "%6, %7, %8, 1, 2);")
                 .arg(id)
                 .arg(l.set)
                 .arg(++row)
                 .arg(l.goods)
                 .arg(l.qty)
                 .arg(l.amount)
                 .arg(l.amount * 1.1)
                 .arg(QLatin1String(rowType));
    exec(sql);
  }

  // A posted purchase order: lines of goods, ordered and received quantity at a price.
  struct O {
    qint64 orderid, goods;
    double qty, received, price;
  };
  void order(qint64 id, const char* date, qint64 partner, const std::vector<O>& lines, double deposit = 0) {
    bool open = false;
    QString sql;
    for (const O& l : lines) {
      const bool over = l.received >= l.qty;
      open = open || !over;
      sql += QStringLiteral(
                 "INSERT INTO djList(orderid, id, rowno, goodsid, qty, BaseQty, toQty, toBaseQty, isOver, Price, Total, "
                 "discounttotal, taxTotalSum, dj_state) VALUES(%1, %2, 1, %3, %4, %4, %5, %5, %6, %7, %8, %8, %8, 2);")
                 .arg(l.orderid)
                 .arg(id)
                 .arg(l.goods)
                 .arg(l.qty)
                 .arg(l.received)
                 .arg(over ? 1 : 0)
                 .arg(l.price)
                 .arg(l.qty * l.price);
    }
    exec(QStringLiteral("INSERT INTO djindex(id, djType, code, date, wldw_id, jsr_id, dep_id, IntoStock_id, dj_state, "
                        "isOver, sfkTotal) VALUES(%1, 8, 'JD%1', '%2', %3, 2, 1, 1, 2, %4, %5);")
             .arg(id)
             .arg(QLatin1String(date))
             .arg(partner)
             .arg(open ? 0 : 1)
             .arg(deposit) +
         sql);
  }

  // The sales S1 .. S5 (ids 21 .. 25) of the sales tests below, with the
  // discounts of the headers: S1 77 tax included less 7, S2 11 less 1.
  void sales() {
    doc(21, 1, "2020-04-01", 10, {{0, 11, 10, 50}, {0, 21, 4, 20}});
    doc(22, 2, "2020-04-02", 10, {{0, 11, 2, 10}});
    doc(23, 3, "2020-04-03", 12, {{0, 12, -1, -6}, {1, 21, 2, 10}});
    doc(24, 1, "2020-04-04", 12, {{0, 12, 5, 30}}, "''", 1, 0);
    doc(25, 1, "2020-04-04", 12, {{0, 12, -5, -30}}, "''", 0, 1);
    exec("UPDATE djindex SET taxTotalSum = 77, youhuiTotal = 7 WHERE id = 21;"
         "UPDATE djindex SET taxTotalSum = 11, youhuiTotal = 1 WHERE id = 22;");
  }

  // A procedure's request and the rows it must answer (see rows()).
  struct ProcCase {
    const char* name;
    const char* proc;
    QString params;
    QStringList fields;
    std::string expected;
  };
  template <size_t N>
  void check(const ProcCase (&cases)[N]) {
    for (const ProcCase& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(rows(c.proc, c.params, c.fields), c.expected);
    }
  }

  // The rows of a procedure, each the values of the asked fields, joined by " | ".
  std::string rows(const char* proc, const QString& params, const QStringList& fields) {
    Rows ds = Proc(*admin_, QLatin1String(proc), params);
    QStringList out;
    for (ds->first(); !ds->eof(); ds->next()) {
      QStringList cells;
      for (const QString& f : fields) cells << ds->fieldByName(f).asString();
      out << cells.join(u' ');
    }
    return out.join(QStringLiteral(" | ")).toStdString();
  }
};

// A request as the pages send it: the row dimension's key carries `nav`.
QString Params(const char* navKey, const QString& nav, const QString& djStr, const QString& extra = {}) {
  ParamList p;
  p.setValue("filter", ";qty=0");
  for (const char* k : {"wldwStr", "zyStr", "ckStr", "bmStr", "kmStr", "GoodsStr"}) p.setValue(k, ";czy_id=1");
  p.setValue(QLatin1String(navKey), ";czy_id=1" + nav);
  p.setValue("djStr", djStr);
  p.setValue("BeginDate", "2020-01-01");
  p.setValue("EndDate", "2020-12-31");
  ParamList e(extra);
  p.merge(e);
  return p.text();
}

}  // namespace

// Purchases against returns: received (receipts, the exchange's incoming
// lines; the reversal cancels its receipt), returned (returns, the goods the
// exchange sent back), stocked in (the difference) and the return rate in
// percent of the received amount.
TEST_F(PurchaseReportsTest, PurchasesAgainstReturnsPerGoodsAndPerPartner) {
  const QStringList fields{"id", "jhQty", "jhTotal", "thQty", "thTotal", "rkQty", "rkTotal", "Tax"};
  const QString goods = "(5,6,37,46,7)", partners = "(5,6,7)";
  struct Case {
    const char* name;
    const char* proc;
    QString params;
    std::string expected;
  };
  const Case cases[] = {
      // class 1: received 10 + 6 + 5 - 5 = 16 for 60, returned 2 + 1 = 3 for 11, 11 / 60 = 18.33 %
      {"goods classes", "PX_Get_SPJHTHTJ", Params("GoodsStr", ";par_id=0", goods),
       "1 16 60 3 11 13 49 18.33 | 2 8 32 0 0 8 32 0"},
      {"goods of a class", "PX_Get_SPJHTHTJ", Params("GoodsStr", ";par_id=1", goods),
       "11 10 30 2 6 8 24 20 | 12 6 30 1 5 5 25 16.67"},
      {"without the reversed receipt and its copy", "PX_Get_SPJHTHTJ",
       Params("GoodsStr", ";par_id=1", goods, "filter=;qty=0;isred=1"), "11 10 30 2 6 8 24 20 | 12 6 30 1 5 5 25 16.67"},
      // supplier 10: 15 for 50 received, 2 for 6 returned (12 %); supplier 12: 6 + 3 + 5 - 5 = 9 for
      // 30 + 12 + 15 - 15 = 42 received, 1 for 5 returned (11.9 %)
      {"partners", "PX_Get_DWJHTHTJ", Params("wldwStr", ";type=0;par_id=0", partners),
       "10 15 50 2 6 13 44 12 | 12 9 42 1 5 8 37 11.9"},
      // the amount filter of the partner page: no partner has a stocked-in amount of 0
      {"partners with amount 0", "PX_Get_DWJHTHTJ",
       Params("wldwStr", ";type=0;par_id=0", partners, "filter=;qty=2"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rows(c.proc, c.params, fields), c.expected);
  }
}

// The sales side of the return statistics over sales of their own:
//   S1 sale      2020-04-01 customer 10: 矿泉水 10 = 50, 饼干 4 = 20
//   S2 return    2020-04-02 customer 10: 矿泉水 2 = 10
//   S3 exchange  2020-04-03 customer 12: 可乐 1 = 6 taken back (stored negated), 饼干 2 = 10 sold
//   S4 sale      2020-04-04 customer 12: 可乐 5 = 30, reversed by its red copy S5
// Sold is issued less returned; the return rate is in percent of the issued
// quantity per goods and of the issued amount per customer.
TEST_F(PurchaseReportsTest, SalesAgainstReturnsPerGoodsAndPerCustomer) {
  sales();
  const QStringList goodsFields{"id", "xsQty", "xsTotal", "ckQty", "ckTotal", "thQty", "thTotal", "Tax"};
  const QStringList customerFields{"id", "cktotal", "thTotal", "Tax"};
  const QString types = "(1,2,44,40,3)";
  const ProcCase cases[] = {
      // class 1: sold 8 - 1 = 7 for 40 - 6 = 34, issued 10 for 50, returned 2 + 1 = 3 for 16: 3 / 10 = 30 %
      {"goods classes", "PX_Get_SPXSTHTJ", Params("GoodsStr", ";par_id=0", types), goodsFields,
       "1 7 34 10 50 3 16 30 | 2 6 30 6 30 0 0 0"},
      // 可乐: nothing issued once the reversal cancels its sale, so no rate
      {"goods of a class", "PX_Get_SPXSTHTJ", Params("GoodsStr", ";par_id=1", types), goodsFields,
       "11 8 40 10 50 2 10 20 | 12 -1 -6 0 0 1 6 0"},
      {"goods with nothing issued", "PX_Get_SPXSTHTJ", Params("GoodsStr", ";par_id=1", types, "filter=;qty=2"),
       goodsFields, "12 -1 -6 0 0 1 6 0"},
      // customer 10: issued 70, returned 10 (14.29 %); customer 12: issued 10, returned 6 (60 %)
      {"customers", "PX_Get_KHXSTHTJ", Params("wldwStr", ";type=1;par_id=0", types), customerFields,
       "10 70 10 14.29 | 12 10 6 60"},
      {"customers with amount 0", "PX_Get_KHXSTHTJ", Params("wldwStr", ";type=1;par_id=0", types, "filter=;qty=2"),
       customerFields, ""},
      // the partner sales statistics: 10 sold 12 for 60 in one sale (the return takes its discount
      // back: 7 - 1, after it 66 - 6), 12 sold -1 + 2 for -6 + 10 in a sale its red copy took back (4.4 with tax)
      {"partner sales", "PX_Get_DWXSTJ", Params("wldwStr", ";type=1;par_id=0", " (1,2,3,40,44,60,0) "),
       {"id", "Qty", "discounttotal", "xsQty", "youhuiTotal", "youhuihouTotal"}, "10 12 60 1 6 60 | 12 1 4 0 0 4.4"},
      // the discounts per customer and per employee (张丽 made every sale): the lines' amounts with
      // tax, 77 - 11, and the headers' discounts, 7 - 1; customer 12 has no discount, its lines 1.1 x 4
      {"discounts per customer", "PX_Get_DWXSYHTJB", Params("wldwStr", "", types), {"id", "taxTotalSum", "youhuitotal", "youhuihoutotal"},
       "10 66 6 60 | 12 4.4 0 4.4"},
      {"discounts per employee", "PX_Get_ZYXSYHTJB", Params("zyStr", "", types), {"id", "taxTotalSum", "youhuitotal", "youhuihoutotal"},
       "2 70.4 6 64.4"},
  };
  check(cases);
}

// The sales pages over S1 .. S5 with the costs the posting recorded and a
// sixth sale in June:
//   S1 矿泉水 cost 30, 饼干 cost 12; S2 矿泉水 back at cost 6; S3 可乐 back at
//   cost 4, 饼干 sold at cost 6; S4/S5 可乐 cost 20 and its reversal;
//   S6 sale 2020-06-10 customer 12: 饼干 3 = 15 at cost 9.
TEST_F(PurchaseReportsTest, SalesDistributionsMonthsCostsAndDiscountDocuments) {
  sales();
  doc(26, 1, "2020-06-10", 12, {{0, 21, 3, 15}});
  exec("UPDATE djList SET costtotal = 30 WHERE id = 21 AND goodsid = 11;"
       "UPDATE djList SET costtotal = 12 WHERE id = 21 AND goodsid = 21;"
       "UPDATE djList SET costtotal = 6 WHERE id = 22;"
       "UPDATE djList SET costtotal = -4 WHERE id = 23 AND goodsid = 12;"
       "UPDATE djList SET costtotal = 6 WHERE id = 23 AND goodsid = 21;"
       "UPDATE djList SET costtotal = 20 WHERE id = 24;"
       "UPDATE djList SET costtotal = -20 WHERE id = 25;"
       "UPDATE djList SET costtotal = 9 WHERE id = 26;");
  const QString types = " (1,2,3,40,44,0) ";
  const QString members = "wldwStr=;czy_id=1;selectid=(10,12,0);isSub=1\nfilter=;totalType=";
  const QStringList bands{"id", "SumQty", "SumTotal", "Qty10", "Total10", "Qty12", "Total12"};
  const QStringList months{"id", "SumQty", "SumTotal", "Qty4", "Total4", "Qty6", "Total6"};
  const QStringList items{"xmName", "Total00", "Total04", "Total06"};
  const QStringList costs{"id", "Total", "youhuiTotal", "costTotal", "ml", "mll"};
  const ProcCase cases[] = {
      // class 1: customer 10 10 - 2 = 8 for 40, customer 12 -1 + 5 - 5 for -6; class 2: 4 for 20, 2 + 3 for 25
      {"partner bands before tax", "PX_Get_DWXSFB", Params("GoodsStr", ";par_id=0", types, members + "0;agroupid=7"), bands,
       "1 7 34 8 40 -1 -6 | 2 9 45 4 20 5 25"},
      {"partner bands after tax", "PX_Get_DWXSFB", Params("GoodsStr", ";par_id=0", types, members + "1;agroupid=7"), bands,
       "1 7 37.4 8 44 -1 -6.6 | 2 9 49.5 4 22 5 27.5"},
      {"warehouse bands", "PX_Get_CKXSFB",
       Params("GoodsStr", ";sptype=0;par_id=0", types, "ckStr=;czy_id=1;selectid=(1,0);isSub=1\nfilter=;totalType=0"),
       {"id", "Qty1", "Total1", "SumQty"}, "1 7 34 7 | 2 9 45 9"},
      // April and June; the year in the filter replaces the dates
      {"months", "PX_Get_SPXSYFX", Params("GoodsStr", ";par_id=0", types, "filter=;qty=0;year=2020"), months,
       "1 7 34 7 34 0 0 | 2 9 45 6 30 3 15"},
      {"months of another year", "PX_Get_SPXSYFX", Params("GoodsStr", ";par_id=0", types, "filter=;qty=0;year=2021"), months,
       ""},
      // 饼干 over the year: every item a row, the months in two digits
      {"one goods", "PX_Get_DPFX", Params("GoodsStr", ";id=21;issub=1;Other=1", types, "filter=;year=2020"), items,
       "销售数量 9 6 3 | 销售金额 45 30 15 | 含税金额 49.5 33 16.5 | 销售成本 27 18 9 | 销售毛利 18 12 6 | 退货数量 0 0 0"},
      {"one goods with a return", "PX_Get_DPFX", Params("GoodsStr", ";id=11;issub=1;Other=1", types, "filter=;year=2020"),
       {"xmName", "Total00", "Total04"}, "销售数量 8 8 | 销售金额 40 40 | 含税金额 44 44 | 销售成本 24 24 | 销售毛利 16 16 | 退货数量 2 2"},
      // per document: the revenue, the header's discount once (signed as the document's first line), the
      // cost and the margin; the exchange takes 可乐 back first, so its header counts negative
      {"cost table", "PX_Get_SPXSCBB", Params("GoodsStr", "", types, "filter=;isred=0"), costs,
       "21 70 7 42 21 30 | 22 -10 -1 -6 -3 30 | 23 4 0 2 2 50 | 24 30 0 20 10 33.33 | 25 -30 0 -20 -10 33.33 | "
       "26 15 0 9 6 40"},
      {"cost table without reversals", "PX_Get_SPXSCBB", Params("GoodsStr", "", types, "filter=;isred=1"), {"id"},
       "21 | 22 | 23 | 26"},
      {"cost lines of the exchange", "PX_Get_CBMXB", Params("GoodsStr", "", types, "filter=;bill_id=23;isred=0"),
       {"sp_id", "Qty", "total", "costtotal", "ml", "zy_zyqm"}, "12 -1 -6 -4 -2 张丽 | 21 2 10 6 4 张丽"},
      {"cost lines without a document", "PX_Get_CBMXB", Params("GoodsStr", "", types, "filter=;isred=0"), {"sp_id"}, ""},
      // customer 10's documents behind its discount row (66, 6, 60)
      {"discount documents", "PX_Get_XSYHMXZB", Params("wldwStr", ";isSub=1;id=10", types, "filter=;isred=0"),
       {"id", "dw_dwqm", "zy_zyqm", "taxTotalSum", "youhuitotal", "youhuihoutotal"},
       "21 供应商甲 张丽 77 7 70 | 22 供应商甲 张丽 -11 -1 -10"},
      // the sales lines with their margins; ";qty=1" keeps the lines sold below cost (none)
      {"sales lines", "PX_Get_SPXSMXHZB", Params("GoodsStr", ";id=21;issub=1", types, "filter=;qty=0"),
       {"id", "qty", "discounttotal", "costTotal", "mlTotal"}, "21 4 20 12 8 | 23 2 10 6 4 | 26 3 15 9 6"},
      {"sales lines below cost", "PX_Get_SPXSMXHZB", Params("GoodsStr", "", types, "filter=;qty=1"), {"id"}, ""},
  };
  check(cases);
}

// One document type per page: the receipts alone (the reversal cancels),
// the returns alone shown positive, the gift receipts with their ledger.
TEST_F(PurchaseReportsTest, StatisticsOfOneDocumentType) {
  const QStringList fields{"id", "Qty", "discounttotal", "price", "taxTotalSum"};
  EXPECT_EQ(rows("PX_Get_JHDTJ", Params("GoodsStr", ";par_id=1", " (5)"), fields), "11 10 30 3 33 | 12 6 30 5 33");
  EXPECT_EQ(rows("PX_Get_JHTHDTJ", Params("GoodsStr", ";par_id=0", " (6)"), fields), "1 2 6 3 6.6");
  EXPECT_EQ(rows("PX_Get_HZDTJ", Params("GoodsStr", ";par_id=0", " (59,0) "), {"id", "Qty"}), "1 4");
  // the gift ledger of one goods: its one line, the document to open
  EXPECT_EQ(rows("PX_Get_HZDMXZB", Params("GoodsStr", ";isSub=1;id=11", " (59,0) ", "filter=;isred=0"),
                 {"id", "djType", "date", "sp_spqm", "dw_dwqm", "Qty"}),
            "5 59 2020-03-02 矿泉水 供应商甲 4");
  // the partner statistics the partner page reads
  EXPECT_EQ(rows("PX_Get_DWJHTJ", Params("wldwStr", ";type=0;par_id=0", " (5,6,7,37,46,59,0) "), {"id", "Qty", "discounttotal"}),
            "10 17 44 | 12 8 37");
}

// The year by months: returns and the goods an exchange sent back count
// negative, the reversal cancels its receipt in March; the year in the
// filter replaces the dates.
TEST_F(PurchaseReportsTest, MonthlyBandsOfTheYear) {
  const QStringList fields{"id", "SumQty", "SumTotal", "Qty1", "Total1", "Qty2", "Total2", "Qty3", "Total3", "Qty4"};
  const QString types = " (5,6,7,37,46,0) ";
  EXPECT_EQ(rows("PX_Get_SPJHYFX", Params("GoodsStr", ";par_id=1", types, "filter=;qty=0;year=2020"), fields),
            "11 8 24 10 30 -2 -6 0 0 0 | 12 5 25 0 0 6 30 -1 -5 0");
  EXPECT_EQ(rows("PX_Get_SPJHYFX", Params("GoodsStr", ";par_id=0", types, "filter=;qty=0;year=2020"), fields),
            "1 13 49 10 30 4 24 -1 -5 0 | 2 8 32 5 20 0 0 3 12 0");
  EXPECT_EQ(rows("PX_Get_SPJHYFX", Params("GoodsStr", ";par_id=0", types, "filter=;qty=0;year=2019"), fields), "");
  // "数量大于0": a return of 9 可乐 in May leaves it at 5 - 9 = -4, which only 全部显示 shows
  doc(10, 6, "2020-05-01", 12, {{0, 12, 9, 45}});
  EXPECT_EQ(rows("PX_Get_SPJHYFX", Params("GoodsStr", ";par_id=1", types, "filter=;qty=0;year=2020"), {"id", "SumQty"}),
            "11 8 | 12 -4");
  EXPECT_EQ(rows("PX_Get_SPJHYFX", Params("GoodsStr", ";par_id=1", types, "filter=;qty=1;year=2020"), {"id", "SumQty"}),
            "11 8");
}

// The distributions over the chosen members: supplier 10 and 12 each in a
// band of their own, the lines of other members left out of the sums.
TEST_F(PurchaseReportsTest, DistributionBandsPerMember) {
  const QString types = " (5,6,7,37,46,0) ";
  // class 1: supplier 10 10 - 2 = 8 for 24, supplier 12 6 - 1 + 5 - 5 = 5 for 25
  EXPECT_EQ(rows("PX_Get_DWJHFB",
                 Params("GoodsStr", ";par_id=0", types, "wldwStr=;czy_id=1;selectid=(10,12,0);isSub=1\nfilter=;qty=0;agroupid=7"),
                 {"id", "Qty10", "Total10", "Qty12", "Total12", "SumQty", "SumTotal"}),
            "1 8 24 5 25 13 49 | 2 5 20 3 12 8 32");
  EXPECT_EQ(rows("PX_Get_DWJHFB", Params("GoodsStr", ";par_id=1", types, "wldwStr=;czy_id=1;selectid=(12,0);isSub=1"),
                 {"id", "Qty12", "SumQty", "SumTotal"}),
            "11 0 0 0 | 12 5 5 25");
  // every line went into warehouse 1
  EXPECT_EQ(rows("PX_Get_CKJHFB", Params("GoodsStr", ";par_id=0", types, "ckStr=;czy_id=1;selectid=(1,2,0);isSub=1"),
                 {"id", "Qty1", "Total1", "Qty2", "SumQty"}),
            "1 13 49 0 13 | 2 8 32 0 8");
  EXPECT_EQ(rows("PX_Get_CKJHFB", Params("GoodsStr", ";par_id=0", types, "ckStr=;czy_id=1;selectid=(2,0);isSub=1"), {"id"}), "");
}

// The analysis splits the receipts and returns into purchased lines and
// gifts (D2's 可乐 made a gift of retail value 8): class 1 purchased
// 10 + 5 - 5 - 2 = 8 for 30 + 15 - 15 - 6 = 24, 6 given for 8.
TEST_F(PurchaseReportsTest, StatisticalAnalysis) {
  exec("UPDATE djList SET RowTypeName = '赠品', lsTotal = 8 WHERE id = 2;");  // D2's 可乐 a gift
  EXPECT_EQ(rows("PX_Get_SPJHTJFX", Params("GoodsStr", ";par_id=0", " (5,6,0) ", "QueryType=XSPHB\nfilter=;qty=0;ListType=0"),
                 {"id", "xsQty", "xstotal", "xsprice", "zsQty", "zstotal", "zsprice", "psQty"}),
            "1 8 24 3 6 8 1.3333 0 | 2 5 20 4 0 0 0 0");
  EXPECT_EQ(rows("PX_Get_SPJHTJFXMX", Params("GoodsStr", ";isSub=1;id=12", " (5,6,0) ", "QueryType=XSMXZB\nfilter=;isred=0"),
                 {"id", "zsQty", "zstotal", "xsQty", "dj_Caption"}),
            "2 6 8 0 进货单");
}

// The replenishment plan of warehouse 1: 矿泉水 8 in stock for 24, 30 sold in
// the last 30 days (1 a day); 可乐 5 for 25, 60 sold (2 a day); 饼干 neither.
// Demand of 7 days: 7 and 14, planned 0 and 14 - 5 = 9; the upper limit 20 of
// 矿泉水 plans 12, its lower limit 10 plans 2.
TEST_F(PurchaseReportsTest, ReplenishmentProposal) {
  const QString day = QDate::currentDate().addDays(-10).toString("yyyy-MM-dd");
  doc(31, 1, day.toLatin1().constData(), 11, {{0, 11, 30, 90}, {0, 12, 60, 300}});
  exec("INSERT INTO baseGoodsStock(goodsid, stockid, Qty, Total) VALUES(11, 1, 8, 24), (12, 1, 5, 25);"
       "INSERT INTO baseGoodsWarn(goodsid, stockid, warnUp, warnDown) VALUES(11, 1, 20, 10);");
  auto plan = [&](const char* stock, const char* filter) {
    ParamList p(Params("GoodsStr", ";islist=1", " (0)", QStringLiteral("filter=") + filter));
    p.setValue("ckStr", QStringLiteral(";czy_id=1;id=%1;issub=1;Other=1").arg(QLatin1String(stock)));
    return rows("PX_Get_ZNBHJH", p.text(), {"id", "kcQty", "kcprice", "xqQty", "qty"});
  };
  EXPECT_EQ(plan("1", ";xql=0;day=7"), "11 8 3 7 0 | 12 5 5 14 9");
  EXPECT_EQ(plan("0", ";xql=0;day=7"), "11 8 3 7 0 | 12 5 5 14 9");  // all warehouses
  EXPECT_EQ(plan("1", ";xql=1;day=7"), "11 8 3 20 12");
  EXPECT_EQ(plan("1", ";xql=2;day=7"), "11 8 3 10 2");
  EXPECT_EQ(plan("2", ";xql=0;day=7"), "");  // nothing sold from or stored in warehouse 2
}

// The plan's draft is one request: refused without the receipt's rights
// and for a class of warehouses; without a warehouse it waits for one in
// the form; the same request sent again answers the draft it made.
TEST_F(PurchaseReportsTest, ReplenishmentDraftInOneRequest) {
  exec("INSERT INTO baseCK(id, code, fullname, name, sonnum) VALUES(3, 'CK03', '外仓', '外仓', 1);");
  const QByteArray lines = LinesPacket({"goodsid", "qty"}, {{"11", "3"}, {"12", "0"}, {"21", "2.5"}});
  auto draft = [&](IAppServer& s, const char* stock, const char* key) {
    return AppServerApi(s).execService(
        "THJService", "ReplenishDraft",
        QStringLiteral("IntoStock_id=%1\r\ndate=2020-05-01\r\nPlanKey=%2").arg(QLatin1String(stock), QLatin1String(key)),
        {Value::packet(lines), Value(), Value()});
  };
  exec("INSERT INTO sysuser(id, password) SELECT 4, password FROM sysuser WHERE id = 1;"
       "INSERT INTO syspurview(userid, code, isbj) VALUES(4, '2004', 1);");
  auto clerk = login("4");  // may open receipts, but not save drafts
  EXPECT_EQ(draft(*clerk, "1", "p1").error.toStdString(), "您没有执行该操作的权限!");
  EXPECT_EQ(draft(*admin_, "3", "p1").error.toStdString(), "请在重新设置中选择一个补货仓库（不能是仓库类别）！");
  const Reply made = draft(*admin_, "1", "p1");
  ASSERT_TRUE(made.ok()) << made.error.toStdString();
  const Reply again = draft(*admin_, "1", "p1");
  ASSERT_TRUE(again.ok()) << again.error.toStdString();
  EXPECT_EQ(again.result, made.result);
  EXPECT_EQ(Number("SELECT count(*) FROM djindex WHERE djType = 5 AND dj_state = 1"), 1);
  const Reply none = draft(*admin_, "0", "p2");
  ASSERT_TRUE(none.ok()) << none.error.toStdString();
  EXPECT_EQ(Number(QStringLiteral("SELECT IntoStock_id FROM djindex WHERE id = %1").arg(none.result)), 0);
  EXPECT_EQ(Number("SELECT count(*) FROM djindex WHERE djType = 5 AND dj_state = 1"), 2);
  EXPECT_EQ(QString::fromStdString(rows("P_JXC_DJ_GetDJList", QStringLiteral("id=%1").arg(made.result),
                                        {"goodsid", "qty", "IntoStock_id"})),
            "11 3 1 | 21 2.5 1");
}

// The latest purchase prices per goods and partner: receipts and the goods
// an exchange took in count (D8, a later receipt of 矿泉水 4 for 14, first),
// the returns, the goods sent back, the gifts (D9, a gift line of a later
// receipt) and the reversed receipt with its red copy do not. 矿泉水 from
// supplier 10: 3.5, then 3; the average 44 / 14 = 3.1429.
TEST_F(PurchaseReportsTest, RecentPurchasePricesPerGoodsAndPartner) {
  doc(8, 5, "2020-04-01", 10, {{0, 11, 4, 14}});
  doc(9, 5, "2020-04-02", 10, {{0, 11, 1, 0}}, "'赠品'");
  auto prices = [&](const char* partner, const char* goods, const char* filter, const QStringList& fields) {
    ParamList p(Params("GoodsStr", goods, "(0)", QStringLiteral("filter=") + filter));
    p.setValue("wldwStr", QStringLiteral(";czy_id=1;id=%1;issub=1;Other=1").arg(QLatin1String(partner)));
    p.remove("BeginDate");
    p.remove("EndDate");
    return rows("PX_Get_SPJJBDB", p.text(), fields);
  };
  const QStringList fields{"sp_id", "dw_id", "buyPrice1", "buyPrice2", "MinPrice", "avgPrice"};
  EXPECT_EQ(prices("0", ";id=0;issub=1;Other=1", ";qty=1", fields),
            "11 10 3.5 3 3 3.1429 | 12 12 5  5 5 | 21 10 4  4 4 | 21 12 4  4 4");
  EXPECT_EQ(prices("0", ";id=1;issub=1;Other=1", ";qty=1", {"sp_id", "dw_id"}), "11 10 | 12 12");
  // 全部显示: the goods without purchases from supplier 12 too, without partner
  EXPECT_EQ(prices("12", ";id=0;issub=1;Other=1", ";qty=0", {"sp_id", "dw_id", "buyPrice1"}),
            "11 0  | 12 12 5 | 21 12 4 | 100 0  | 101 0 ");
}

// The purchase lines of a period: returns and the goods an exchange sent
// back negative, the reversed receipt and its red copy marked red (and left
// out with ;isred=1); ";dqid=" takes the partners of an area.
TEST_F(PurchaseReportsTest, PurchaseDetailLines) {
  exec("INSERT INTO baseDQ(id, code, fullname, name, par_id, par_jl, sonnum) VALUES(3, 'DQ3', '华东', '华东', 0, '0,', 0);"
       "UPDATE baseWLDW SET dq_id = 3 WHERE id = 12;");
  const QString types = " (5,6,7,37,46,0) ";
  EXPECT_EQ(rows("PX_Get_SPJHMXHZB", Params("GoodsStr", ";id=11;issub=1;Other=1", types, "filter=;isred=0"),
                 {"id", "isred", "qty", "Total", "costTotal", "Taxtotal"}),
            "1 0 10 30 30 3 | 3 0 -2 -6 -6 -0.6 | 6 1 5 15 15 1.5 | 7 1 -5 -15 -15 -1.5");
  EXPECT_EQ(rows("PX_Get_SPJHMXHZB", Params("GoodsStr", ";id=11;issub=1;Other=1", types, "filter=;isred=1"),
                 {"id", "dj_Caption", "zy_zyqm", "ck_ckqm", "dw_dwqm"}),
            "1 进货单 张丽 总仓 供应商甲 | 3  张丽 总仓 供应商甲");
  EXPECT_EQ(rows("PX_Get_SPJHMXHZB",
                 Params("GoodsStr", "", types, "filter=;isred=1\nwldwStr=;czy_id=1;id=0;issub=1;Other=1;dqid=3"),
                 {"id", "sp_id", "qty"}),
            "2 12 6 | 4 12 -1 | 4 21 3");
}

// The exchange D4: 可乐 1 sent back (tax included 5.5), 饼干 3 taken in
// (13.2); each warehouse restricts its own side.
TEST_F(PurchaseReportsTest, ExchangeStatisticsAndLedger) {
  const QStringList fields{"id", "Qty_", "taxTotalSum_", "price_", "Qty", "taxTotalSum", "price"};
  auto stats = [&](const char* in, const char* out) {
    ParamList p(Params("GoodsStr", ";par_id=0", " (7,0) ", "QueryType=JHHHDTJ"));
    p.setValue("ckStr", QStringLiteral(";czy_id=1;cukuck=%1;rukuck=%2").arg(QLatin1String(out), QLatin1String(in)));
    return rows("PX_Get_JHHHDTJ", p.text(), fields);
  };
  EXPECT_EQ(stats("0", "0"), "1 1 5.5 5.5 0 0 0 | 2 0 0 0 3 13.2 4.4");
  EXPECT_EQ(stats("2", "0"), "1 1 5.5 5.5 0 0 0");
  EXPECT_EQ(stats("0", "2"), "2 0 0 0 3 13.2 4.4");
  EXPECT_EQ(stats("1", "1"), "1 1 5.5 5.5 0 0 0 | 2 0 0 0 3 13.2 4.4");
  EXPECT_EQ(rows("PX_Get_JHHHMXZB", Params("GoodsStr", "", " (7,0) ", "QueryType=JHHHMXZB\nfilter=;isred=0"),
                 {"id", "sp_id", "rk_ckqm", "ck_ckqm", "Qty_", "Qty", "taxTotalSum_", "taxTotalSum"}),
            "4 12  总仓 1 0 5.5 0 | 4 21 总仓  0 3 0 13.2");
}

// Orders: O1 supplier 10 partly received (矿泉水 10 of which 4 came, 饼干 5
// all came), O2 supplier 12 all received, O3 supplier 12 open with a
// deposit, O4 supplier 10 open and untouched; one receipt line drew from O1.
class OrderQueryTest : public PurchaseReportsTest {
 protected:
  void SetUp() override {
    PurchaseReportsTest::SetUp();
    order(21, "2020-04-01", 10, {{2101, 11, 10, 4, 3}, {2102, 21, 5, 5, 4}});
    order(22, "2020-04-02", 12, {{2201, 12, 6, 6, 5}});
    order(23, "2020-04-03", 12, {{2301, 12, 2, 0, 5}}, 10);
    order(24, "2020-04-04", 10, {{2401, 11, 1, 0, 3}});
    exec("UPDATE djList SET s_orderid = 2101, s_id = 21 WHERE id = 1 AND goodsid = 11;");
  }
  Reply call(IAppServer& s, const char* proc, qint64 id, const char* extra = "") {
    return AppServerApi(s).execProc(QLatin1String(proc),
                                    QStringLiteral("billid=%1%2").arg(id).arg(QLatin1String(extra)));
  }
  QString orders(const QString& filter = {}) {
    ParamList p(Params("wldwStr", {}, " (8,0) "));
    p.setValue("dj_state", "2");
    p.setValue("filter", filter);
    return QString::fromStdString(rows("PX_Get_JHDDCX", p.text(), {"id", "isOver", "isOverName", "TotalSum", "sfkTotal"}));
  }
};

TEST_F(OrderQueryTest, OrdersWithTheirStateAndSums) {
  // O1: 10 * 3 + 5 * 4 = 50
  EXPECT_EQ(orders(), "21 0 未完成 50 0 | 22 1 已完成 30 0 | 23 0 未完成 10 10 | 24 0 未完成 3 0");
  EXPECT_EQ(orders(";isOver=0"), "21 0 未完成 50 0 | 23 0 未完成 10 10 | 24 0 未完成 3 0");
  EXPECT_EQ(orders(";isOver=1"), "22 1 已完成 30 0");
  // one supplier, one goods (a class takes its subtree)
  ParamList p(Params("wldwStr", ";id=12;issub=1", " (8,0) "));
  EXPECT_EQ(rows("PX_Get_JHDDCX", p.text(), {"id"}), "22 | 23");
  ParamList g(Params("GoodsStr", ";id=2;issub=1", " (8,0) "));
  EXPECT_EQ(rows("PX_Get_JHDDCX", g.text(), {"id"}), "21");
}

// The order lines per goods, partner and employee: ordered, received,
// force-completed and open quantities, over all, completed or open orders.
TEST_F(OrderQueryTest, OrderStatisticsTrackTheOrders) {
  const QStringList fields{"id", "dhQty", "wcQty", "qzwcQty", "wwcQty"};
  auto stats = [&](const char* proc, const char* key, const char* nav, const char* state) {
    return rows(proc, Params(key, nav, " (8,0) ", QStringLiteral("filter=;qty=0;ListType=0;djIsOver=") + state), fields);
  };
  // class 1: 10 + 6 + 2 + 1 = 19 ordered, 4 + 6 = 10 received, 6 + 2 + 1 = 9 open
  EXPECT_EQ(stats("PX_Get_SPJHDDTJ", "GoodsStr", ";par_id=0", "0"), "1 19 10 0 9 | 2 5 5 0 0");
  EXPECT_EQ(stats("PX_Get_SPJHDDTJ", "GoodsStr", ";par_id=0", "1"), "1 6 6 0 0");
  EXPECT_EQ(stats("PX_Get_SPJHDDTJ", "GoodsStr", ";par_id=0", "2"), "1 13 4 0 9 | 2 5 5 0 0");
  EXPECT_EQ(stats("PX_Get_DWJHDDTJ", "wldwStr", ";type=1;par_id=0", "0"), "10 16 9 0 7 | 12 8 6 0 2");
  EXPECT_EQ(stats("PX_Get_ZYJHDDTJ", "zyStr", ";par_id=0", "0"), "2 24 15 0 9");
  // force-completing O1 moves its open 6 of 矿泉水 from open to force-completed
  ASSERT_TRUE(call(*admin_, "P_JXC_DJ_Other", 21, "\r\nQueryType=QZWC").ok());
  EXPECT_EQ(stats("PX_Get_SPJHDDTJ", "GoodsStr", ";par_id=1", "0"), "11 11 4 6 1 | 12 8 6 0 2");
  EXPECT_EQ(stats("PX_Get_SPJHDDTJ", "GoodsStr", ";par_id=0", "2"), "1 3 0 0 3");
}

// The receipts drawn from an order: D1's line of 矿泉水 came from O1.
TEST_F(OrderQueryTest, ExecutionListsTheReceiptsOfAnOrder) {
  auto view = [&](qint64 order) {
    ParamList p(Params("wldwStr", {}, "(5)", QStringLiteral("filter=;bill_id=%1;isred=0").arg(order)));
    return rows("PX_Get_JHDDZXQK", p.text(), {"id", "code", "djType", "Total", "zy_zyqm"});
  };
  EXPECT_EQ(view(21), "1 D1 5 30 张丽");
  EXPECT_EQ(view(24), "");
}

// Each action is one request checked on the server: the sub right of the
// page and the order's state; a refusal changes nothing.
TEST_F(OrderQueryTest, ActionsCheckRightAndStateOnTheServer) {
  exec("INSERT INTO sysuser(id, password) SELECT 3, password FROM sysuser WHERE id = 1;"
       "INSERT INTO syspurview(userid, code, isbj) VALUES(3, '300314', 1), (3, '30031401', 1), (3, '30031403', 1);");
  auto clerk = login("2");  // rights on receipts only
  auto buyer = login("3");  // force-complete and delete orders
  struct Case {
    const char* name;
    IAppServer* who;
    const char* proc;
    qint64 order;
    const char* extra;
    const char* error;  // empty: done
  };
  const Case cases[] = {
      {"force-complete without the right", clerk.get(), "P_JXC_DJ_Other", 24, "\r\nQueryType=QZWC", "您没有执行该操作的权限!"},
      {"delete without the right", clerk.get(), "P_JXC_DJ_DelOrder", 24, "", "您没有执行该操作的权限!"},
      {"force-complete a completed order", buyer.get(), "P_JXC_DJ_Other", 22, "\r\nQueryType=QZWC", "该订单已完成！"},
      {"delete a completed order", buyer.get(), "P_JXC_DJ_DelOrder", 22, "", "订单已经完成，不能删除"},
      {"delete an order with a deposit", buyer.get(), "P_JXC_DJ_DelOrder", 23, "", "订单已经收了订金，不能删除,只能红冲"},
      {"delete a delivered order", buyer.get(), "P_JXC_DJ_DelOrder", 21, "", "订单已经发货，不能删除"},
      {"delete a receipt through the order action", buyer.get(), "P_JXC_DJ_DelOrder", 1, "", "要处理的订单不存在，可能已被删除！"},
      {"force-complete a partly received order", buyer.get(), "P_JXC_DJ_Other", 21, "\r\nQueryType=QZWC", ""},
      {"delete an open order", buyer.get(), "P_JXC_DJ_DelOrder", 24, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Reply r = call(*c.who, c.proc, c.order, c.extra);
    EXPECT_EQ(r.ok(), !*c.error);
    if (*c.error) {
      EXPECT_EQ(r.error.toStdString(), c.error);
    }
  }
  // O1 force-completed with its open line, O4 gone; the rest as they were
  EXPECT_EQ(orders(), "21 2 强制完成 50 0 | 22 1 已完成 30 0 | 23 0 未完成 10 10");
  EXPECT_EQ(Number("SELECT count(*) FROM djList WHERE id = 21 AND isOver = 2"), 1);
  EXPECT_EQ(Number("SELECT dj_state FROM djList WHERE id = 24"), 0);
}

// The order lines by state: open, received in part or whole, completed,
// force-completed (after O1 was force-completed its open 6 of 矿泉水).
TEST_F(OrderQueryTest, OrderLinesByState) {
  auto lines = [&](int state) {
    ParamList p(Params("wldwStr", {}, " (8,0) ", QStringLiteral("QueryType=JHDDMXCX\nfilter=;dingdianzhuangtai=%1").arg(state)));
    return rows("PX_Get_JHDDMXCX", p.text(),
                {"id", "sp_id", "dinghuoqty", "wanchengqty", "qiangzhiwanchengqty", "weiwanchengqty", "weiwanchengTotal"});
  };
  EXPECT_EQ(lines(0), "21 11 10 4 0 6 18 | 21 21 5 5 0 0 0 | 22 12 6 6 0 0 0 | 23 12 2 0 0 2 10 | 24 11 1 0 0 1 3");
  EXPECT_EQ(lines(1), "21 11 10 4 0 6 18 | 23 12 2 0 0 2 10 | 24 11 1 0 0 1 3");
  EXPECT_EQ(lines(2), "21 11 10 4 0 6 18 | 21 21 5 5 0 0 0 | 22 12 6 6 0 0 0");
  EXPECT_EQ(lines(3), "21 21 5 5 0 0 0 | 22 12 6 6 0 0 0");
  EXPECT_EQ(lines(4), "");
  ASSERT_TRUE(call(*admin_, "P_JXC_DJ_Other", 21, "\r\nQueryType=QZWC").ok());
  EXPECT_EQ(lines(4), "21 11 10 4 6 0 0");
}

}  // namespace tovrin::server::test
