// The sales document statistics, rankings, two-period comparisons, the
// statistical analysis and the commissions against a small fixture whose
// figures were computed by hand.
#include <gtest/gtest.h>

#include "../procs/ProcsFixture.h"

namespace tovrin::server::test {

namespace {

// Classes 1 饮料 (矿泉水 11, 可乐 12) and 2 食品 (饼干 21); customers 10 (region
// 1 华东) and 12 (region 2 华南); employees 2 张丽 and 3 王强. Each line: quantity,
// amount before discount, after discount, cost; tax-included 1.1 times the
// amount after discount.
//   S1 sale      01-10 customer 10, 张丽: 矿泉水 10 60/50 cost 30, 饼干 4 20/20 cost 12
//   S2 return    01-12 customer 10, 张丽: 矿泉水 2 10/10 cost 6
//   S3 exchange  01-15 customer 12, 王强: 可乐 1 6/6 cost 4 taken back (stored negated, as the goods
//                coming back against a sale's way), 饼干 2 10/10 cost 6 sold
//   S4 sale      01-20 customer 12, 王强: 可乐 5 30/30 cost 20, reversed by its red copy S5
//   S7 gift      01-25 customer 12, 张丽: 可乐 2 at cost 8
//   S6 sale      02-10 customer 10, 王强: 矿泉水 5 25/25 cost 15 and a gift line 饼干 1 cost 3
//   R1 receipt   01-28 张丽 collected 100
class SalesReportsTest : public ProcsTest {
 protected:
  void SetUp() override {
    ProcsTest::SetUp();
    ExecSql(QString::fromUtf8(
        "INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, sonnum, leveal) VALUES"
        " (1, '01', '饮料', '饮料', 0, '0,', 2, 1), (2, '02', '食品', '食品', 0, '0,', 1, 1),"
        " (11, '0101', '矿泉水', '矿泉水', 1, '0,1,', 0, 2), (12, '0102', '可乐', '可乐', 1, '0,1,', 0, 2),"
        " (21, '0201', '饼干', '饼干', 2, '0,2,', 0, 2);"
        "INSERT INTO baseDQ(id, code, fullname, name, par_id, par_jl, sonnum) VALUES(1, 'DQ1', '华东', '华东', 0, '0,', 0),"
        " (2, 'DQ2', '华南', '华南', 0, '0,', 0);"
        "INSERT INTO baseWLDW(id, code, fullname, name, type, dq_id) VALUES(12, 'DW12', '客户丙', '客户丙', 2, 2);"
        "UPDATE baseWLDW SET dq_id = 1 WHERE id = 10;"
        "INSERT INTO baseZY(id, code, fullname, name) VALUES(3, 'ZY3', '王强', '王强');"
        "INSERT INTO djindex(id, djType, code, date, jsr_id, total, dj_state) VALUES(31, 21, 'R1', '2020-01-28', 2, 100, 2);"));
    doc(1, 1, "2020-01-10", 10, 2, {{0, 11, 10, 60, 50, 30}, {0, 21, 4, 20, 20, 12}});
    doc(2, 2, "2020-01-12", 10, 2, {{0, 11, 2, 10, 10, 6}});
    doc(3, 3, "2020-01-15", 12, 3, {{0, 12, -1, -6, -6, -4}, {1, 21, 2, 10, 10, 6}});
    doc(4, 1, "2020-01-20", 12, 3, {{0, 12, 5, 30, 30, 20}}, 1, 0);
    doc(5, 1, "2020-01-20", 12, 3, {{0, 12, -5, -30, -30, -20}}, 0, 1);
    doc(7, 60, "2020-01-25", 12, 2, {{0, 12, 2, 0, 0, 8, true}});
    doc(6, 1, "2020-02-10", 10, 3, {{0, 11, 5, 25, 25, 15}, {0, 21, 1, 0, 0, 3, true}});
    // by goods: the class 饮料 2 % up to 30 and 5 % above, every other goods 1 %;
    // by employee: 1 % up to 50 and 2 % above
    ExecSql(QString::fromUtf8(
        "INSERT INTO basetcIndex(id, code, name, tclxid, del, itype) VALUES(1, 'A', '商品提成', 0, 0, 0), (2, 'B', '职员提成', 1, 0, 0),"
        " (3, 'C', '已删除方案', 0, 1, 0);"
        "INSERT INTO basetcList(tcid, rowno, objid, down, up, tax) VALUES(1, 1, 1, 0, 30, 2), (1, 2, 1, 30, 0, 5),"
        " (1, 3, 0, 0, 0, 1), (2, 1, 0, 0, 50, 1), (2, 2, 0, 50, 0, 2), (3, 1, 0, 0, 0, 50);"));
  }

  struct L {
    int set;
    qint64 goods;
    double qty, total, amount, cost;
    bool gift = false;
  };
  void doc(qint64 id, int type, const char* date, qint64 customer, qint64 employee, const std::vector<L>& lines,
           int isred = 0, int isredword = 0) {
    QString sql = QStringLiteral("INSERT INTO djindex(id, djType, code, date, wldw_id, jsr_id, dep_id, IntoStock_id, "
                                 "OutStock_id, dj_state, isred, isredword) VALUES(%1, %2, 'S%1', '%3', %4, %5, 1, 1, 1, 2, %6, %7);")
                      .arg(id).arg(type).arg(QLatin1String(date)).arg(customer).arg(employee).arg(isred).arg(isredword);
    int row = 0;
    for (const L& l : lines)
      sql += QStringLiteral("INSERT INTO djList(id, itype, rowno, goodsid, qty, Price, Total, discountprice, discounttotal, "
                            "costtotal, taxTotalSum, RowTypeName, IntoStock_id, dj_state) VALUES(%1, %2, %3, %4, %5, 0, %6, 0, "
                            "%7, %8, %9, '%10', 1, 2);")
                 .arg(id).arg(l.set).arg(++row).arg(l.goods).arg(l.qty).arg(l.total).arg(l.amount).arg(l.cost)
                 .arg(l.amount * 1.1).arg(l.gift ? QStringLiteral("赠品") : QString());
    ExecSql(sql);
  }

  std::string rows(const char* proc, const QString& params, const QStringList& fields) {
    return ProcRows(QLatin1String(proc), params, fields);
  }
};

// A request of January as the pages send it: the row dimension's key carries `nav`.
QString Params(const char* navKey, const QString& nav, const QString& djStr, const QString& extra = {}) {
  ParamList p;
  p.setValue("filter", ";qty=0");
  for (const char* k : {"wldwStr", "zyStr", "ckStr", "bmStr", "kmStr", "GoodsStr"}) p.setValue(k, ";czy_id=1");
  if (*navKey) p.setValue(QLatin1String(navKey), ";czy_id=1" + nav);
  p.setValue("djStr", djStr);
  p.setValue("BeginDate", "2020-01-01");
  p.setValue("EndDate", "2020-01-31");
  ParamList e(extra);
  p.merge(e);
  return p.text();
}

const QString kRankDocs = " (1,2,3,40,44,0) ";

}  // namespace

// One document type per page: the sales alone (the reversal cancels), the
// returns shown positive, the exchange's two sets side by side, the gifts at cost.
TEST_F(SalesReportsTest, StatisticsOfOneSalesDocumentType) {
  const QString goods = ";par_id=1";
  EXPECT_EQ(rows("PX_Get_XSDTJ", Params("GoodsStr", goods, " (1,0) "), {"id", "Qty", "discounttotal", "price"}),
            "11 10 50 5 | 12 0 0 0");
  EXPECT_EQ(rows("PX_Get_XSTHDTJ", Params("GoodsStr", goods, " (2,0) "), {"id", "Qty", "discounttotal", "taxTotalSum"}),
            "11 2 10 11");
  EXPECT_EQ(rows("PX_Get_XSHHDTJ", Params("GoodsStr", ";par_id=0", " (3,0) ", "ckStr=;czy_id=1;cukuck=;rukuck="),
                 {"id", "Qty_", "taxTotalSum_", "Qty", "taxTotalSum", "price"}),
            "1 1 6.6 0 0 0 | 2 0 0 2 11 5.5");
  // the warehouse that takes the goods back restricts only those lines
  EXPECT_EQ(rows("PX_Get_XSHHDTJ", Params("GoodsStr", ";par_id=0", " (3,0) ", "ckStr=;czy_id=1;cukuck=;rukuck=2"),
                 {"id", "Qty_", "Qty"}),
            "2 0 2");
  EXPECT_EQ(rows("PX_Get_ZSDTJ", Params("GoodsStr", goods, " (60,0) "), {"id", "Qty", "costtotal", "costPrice"}), "12 2 8 4");
  EXPECT_EQ(rows("PX_Get_ZSDMXZB", Params("GoodsStr", "", " (60,0) ", "filter=;isred=0"), {"code", "sp_id", "Qty", "costtotal"}),
            "S7 12 2 8");
  EXPECT_EQ(rows("PX_Get_XSHHMXZB", Params("GoodsStr", "", " (3,0) ", "filter=;isred=0"), {"sp_id", "rk_ckqm", "ck_ckqm", "Qty_", "Qty"}),
            "12 总仓  1 0 | 21  总仓 0 2");
}

// Rankings: sales less returns, the exchange's two sets, the reversal
// cancelled; rows by the amount after discount, largest first.
TEST_F(SalesReportsTest, RankingsPerDimension) {
  const QStringList fields{"id", "Qty", "total", "discounttotal", "costtotal", "ml"};
  struct Case {
    const char* proc;
    const char* navKey;
    const char* nav;
    std::string expected;
  };
  const Case cases[] = {
      {"PX_Get_SPXSPHB", "GoodsStr", ";par_id=0", "1 7 44 34 20 14 | 2 6 30 30 18 12"},
      {"PX_Get_SPXSPHB", "GoodsStr", ";par_id=1", "11 8 50 40 24 16 | 12 -1 -6 -6 -4 -2"},
      {"PX_Get_KHXSPHB", "wldwStr", ";type=1;par_id=0", "10 12 70 60 36 24 | 12 1 4 4 2 2"},
      {"PX_Get_ZYXSPHB", "zyStr", ";par_id=0", "2 12 70 60 36 24 | 3 1 4 4 2 2"},
      {"PX_Get_CKXSPHB", "ckStr", ";par_id=0", "1 13 74 64 38 26"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.proc);
    EXPECT_EQ(rows(c.proc, Params(c.navKey, c.nav, kRankDocs), fields), c.expected);
  }
  // regions: every region with sales, no classes
  EXPECT_EQ(rows("PX_Get_DQXSPHB", Params("", "", kRankDocs, "filter=;qty=0;ListType=5"), {"areaid", "areaName", "discounttotal"}),
            "1 华东 60 | 2 华南 4");
  // a region's ledger: the lines of its customers
  EXPECT_EQ(rows("PX_Get_XSMXZB", Params("", "", kRankDocs, "wldwStr=;czy_id=1;id=0;issub=1;dqid=2\nfilter=;isred=1"),
                 {"code", "sp_id", "Qty", "Qty_"}),
            "S3 12 0 -1 | S3 21 2 0");
}

// January beside February: each period's quantity, amount, cost and margin.
TEST_F(SalesReportsTest, TwoPeriodComparison) {
  const QString feb = "filter=;qty=0;BeginDate_=2020-02-01;EndDate_=2020-02-29";
  const QStringList fields{"id", "Qty", "Qty_", "discounttotal", "discounttotal_", "costtotal", "costtotal_", "ml", "ml_"};
  EXPECT_EQ(rows("PX_Get_SPXSDBFX", Params("GoodsStr", ";par_id=1", kRankDocs, feb), fields),
            "11 8 5 40 25 24 15 16 10 | 12 -1 0 -6 0 -4 0 -2 0");
  EXPECT_EQ(rows("PX_Get_SPXSDBFX", Params("GoodsStr", ";par_id=2", kRankDocs, feb), fields), "21 6 1 30 0 18 3 12 -3");
  EXPECT_EQ(rows("PX_Get_KHXSDBFX", Params("wldwStr", ";type=1;par_id=0", kRankDocs, feb), {"id", "discounttotal", "discounttotal_"}),
            "10 60 25 | 12 4 0");
}

// The ordinary part, the gifts and the cost of all, January and February.
TEST_F(SalesReportsTest, StatisticalAnalysisSplitsTheKinds) {
  const QString both = "EndDate=2020-02-29";
  EXPECT_EQ(rows("PX_Get_SPXSTJFX", Params("GoodsStr", ";isList=1", " (1,2,0) ", both),
                 {"id", "xsQty", "xstotal", "zsQty", "zstotal", "costtotal"}),
            "11 13 65 0 0 39 | 12 0 0 0 0 0 | 21 4 20 1 0 15");
  // 数量大于0 keeps the goods sold in the ordinary part
  EXPECT_EQ(rows("PX_Get_SPXSTJFX", Params("GoodsStr", ";isList=1", " (1,2,0) ", both + "\nfilter=;qty=1;ListType=0"), {"id"}),
            "11 | 21");
  EXPECT_EQ(rows("PX_Get_SPXSTJFXMX", Params("GoodsStr", ";isSub=1;id=21", " (1,2,0) ", both + "\nfilter=;isred=0"),
                 {"code", "dj_caption", "xsQty", "zsQty"}),
            "S1 销售单 4 0 | S6 销售单 0 1");
}

// Commissions: the scheme's most specific brackets, floating or not; the
// deleted scheme pays nothing.
TEST_F(SalesReportsTest, CommissionsByGoodsAndByEmployee) {
  auto request = [](const char* queryType, int mode, int floating, const QString& extra = {}) {
    return Params("zyStr", ";par_id=0", kRankDocs,
                  QStringLiteral("QueryType=%1\nfilter=;ListType=%2;fudongticheng=%3\n").arg(QLatin1String(queryType)).arg(mode).arg(floating) + extra);
  };
  const QStringList fields{"id", "discounttotal", "hktotal", "tctotal"};
  // by goods, floating: 张丽's 矿泉水 40 = 30 x 2 % + 10 x 5 %, 饼干 20 x 1 %; 王强's 饼干 10 x 1 % (可乐 -6 pays nothing)
  EXPECT_EQ(rows("P_JXC_Get_Other", request("TCTJ", 0, 1), fields), "2 60 0 1.3 | 3 4 0 0.1");
  // not floating: the whole 40 at 5 %
  EXPECT_EQ(rows("P_JXC_Get_Other", request("TCTJ", 0, 0), fields), "2 60 0 2.2 | 3 4 0 0.1");
  // by employee: 60 = 50 x 1 % + 10 x 2 % floating, 60 x 2 % not; 张丽 collected 100
  EXPECT_EQ(rows("P_JXC_Get_Other", request("TCTJ", 1, 1), fields), "2 60 100 0.7 | 3 4 0 0.04");
  EXPECT_EQ(rows("P_JXC_Get_Other", request("TCTJ", 1, 0), fields), "2 60 100 1.2 | 3 4 0 0.04");
  // one employee's goods, and the brackets behind one goods
  // (each goods row names the employee, whose columns the page fills from it)
  EXPECT_EQ(rows("P_JXC_Get_Other", request("SPXSTCCX", 0, 1, "zyStr=;czy_id=1;isSub=1;id=2"), {"id", "zy_id", "discounttotal", "tctotal"}),
            "11 2 40 1.1 | 21 2 20 0.2");
  EXPECT_EQ(rows("P_JXC_Get_Other",
                 request("SPXSTCMX", 0, 1, "zyStr=;czy_id=1;isSub=1;id=2\nGoodsStr=;czy_id=1;isSub=1;id=11"),
                 {"code", "down", "Up", "tax", "baseTotal", "tctotal"}),
            "A 0 30 2 30 0.6 | A 30 0 5 10 0.5");
  EXPECT_EQ(rows("P_JXC_Get_Other", request("ZYXSTCMX", 1, 0, "zyStr=;czy_id=1;isSub=1;id=2"),
                 {"code", "down", "tax", "baseTotal", "tctotal"}),
            "B 0 1 0 0 | B 50 2 60 1.2");
}

// Saving a scheme: its brackets replaced, the number unique, bad brackets refused.
TEST_F(SalesReportsTest, SchemesAreSavedWithTheirBrackets) {
  ParamList p;
  p.setValue("id", "0");
  p.setEscaped("code", "D");
  p.setEscaped("name", "新方案");
  p.setValue("TClxid", "1");
  p.setEscaped("lines", "3,0,100,1.5|0,100,0,2");
  Reply r = AppServerApi(*admin_).execProc("p_base_Up_TCIndex", p.text());
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  const QString id = ParamList(r.text).value("id");
  EXPECT_EQ(rows("P_JXC_Get_Other", "QueryType=TCFAGL", {"code", "name", "tclxName", "rec_name"}),
            "A 商品提成 按商品销售  | B 职员提成 按职员销售  | D 新方案 按职员销售 系统管理员");
  p.setValue("id", id);
  p.setEscaped("lines", "0,0,0,3");
  ASSERT_TRUE(AppServerApi(*admin_).execProc("p_base_Up_TCIndex", p.text()).ok());
  // 王强's 4 under both employee schemes: B's first bracket and D's only one
  EXPECT_EQ(rows("P_JXC_Get_Other",
                 Params("zyStr", ";isSub=1;id=3", kRankDocs, "QueryType=ZYXSTCMX\nfilter=;ListType=1;fudongticheng=0"),
                 {"code", "tax", "tctotal"}),
            "B 1 0.04 | B 2 0 | D 3 0.12");
  const struct {
    const char* code;
    const char* lines;
  } refused[] = {{"A", "0,0,0,1"}, {"E", "0,50,20,1"}, {"E", "0,0,0,120"}, {"E", "x,0,0,1"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.lines);
    ParamList q = p;
    q.setValue("id", "0");
    q.setEscaped("code", c.code);
    q.setEscaped("lines", c.lines);
    EXPECT_FALSE(AppServerApi(*admin_).execProc("p_base_Up_TCIndex", q.text()).ok());
  }
}

}  // namespace tovrin::server::test
