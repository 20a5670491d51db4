// The receivable and payable procedures against a small ledger whose
// figures were computed by hand: openings, sales, a receipt, a purchase, a
// payment, a reversed sale, a document that moves receivable and payable
// alike and an advance received.
#include <gtest/gtest.h>

#include "../procs/ProcsFixture.h"

namespace tovrin::server::test {

namespace {

// Partners: 10 供应商甲 (region 2 华北) at the top; class 20 客户类 with 11
// 客户乙 and 13 客户丁 (both region 3 上海 in 1 华东). Employees 1 and 2.
// Departments 1 and 2.
//   opening  partner 11 receivable 100, partner 10 payable 50, employee 2 receivable 30
//   D1 sale      2020-01-05  11 by 2, dep 1: receivable +80
//   D2 receipt   2020-01-10  11 by 2, dep 1: receivable -50
//   D3 purchase  2020-01-12  10 by 2, dep 2: payable +40
//   D4 payment   2020-02-01  10,      dep 2: payable -30
//   D5 sale      2020-02-03  13 by 2, dep 1: receivable +25, reversed by its red copy D6 (-25)
//   D7 exchange  2020-02-05  11 by 1, dep 1: receivable +10 and payable +10
//   D8 order     2020-02-06  11 by 1, dep 1: advance received +15
class ArapReportsTest : public ProcsTest {
 protected:
  void SetUp() override {
    ProcsTest::SetUp();
    ExecDirect(QString::fromUtf8(
        "INSERT INTO baseWLDW(id, code, fullname, name, par_id, par_jl, sonnum, type) VALUES"
        " (20, 'C20', '客户类', '客户类', 0, '0,', 2, 2), (13, 'DW13', '客户丁', '客户丁', 20, '0,20,', 0, 2);"
        "UPDATE baseWLDW SET par_id = 20, par_jl = '0,20,' WHERE id = 11;"
        "INSERT INTO baseDQ(id, code, fullname, name, par_id, par_jl, sonnum) VALUES (1, 'Q1', '华东', '华东', 0, '0,', 1),"
        " (2, 'Q2', '华北', '华北', 0, '0,', 0), (3, 'Q3', '上海', '上海', 1, '0,1,', 0);"
        "UPDATE baseWLDW SET dq_id = 2 WHERE id = 10; UPDATE baseWLDW SET dq_id = 3 WHERE id IN (11, 13);"
        "INSERT INTO baseBM(id, code, fullname, name, par_id, par_jl, sonnum) VALUES (1, 'B1', '销售部', '销售部', 0, '0,', 0),"
        " (2, 'B2', '采购部', '采购部', 0, '0,', 0);"
        "INSERT INTO djArapFlow(billid, djType, date, wldw_id, zy_id, ystotal, yftotal, yushoutotal, yufutotal) VALUES"
        " (0, 0, '1900-01-01', 11, 0, 100, 0, 0, 0), (0, 0, '1900-01-01', 10, 0, 0, 50, 0, 0),"
        " (0, 0, '1900-01-01', 0, 2, 30, 0, 0, 0);"
        "INSERT INTO sysdjb(id, name) VALUES(3, '销售换货单');"));
    doc(1, 1, "2020-01-05", 11, 2, 1, 80, 0);
    doc(2, 21, "2020-01-10", 11, 2, 1, -50, 0);
    doc(3, 5, "2020-01-12", 10, 2, 2, 0, 40);
    doc(4, 22, "2020-02-01", 10, 0, 2, 0, -30);
    doc(5, 1, "2020-02-03", 13, 2, 1, 25, 0, 0, 1);
    doc(6, 1, "2020-02-03", 13, 2, 1, -25, 0, 0, 0, 1);
    doc(7, 3, "2020-02-05", 11, 1, 1, 10, 10);
    doc(8, 4, "2020-02-06", 11, 1, 1, 0, 0, 15);
  }

  // A posted document and the change it made to its partner's balances.
  void doc(qint64 id, int type, const char* date, qint64 partner, qint64 jsr, qint64 dep, double ys, double yf,
           double yushou = 0, int isred = 0, int isredword = 0) {
    ExecDirect(QStringLiteral("INSERT INTO djindex(id, djType, code, date, wldw_id, jsr_id, dep_id, dj_state, isred, isredword, "
                              "rec_id) VALUES(%1, %2, 'D%1', '%3', %4, %5, %6, 2, %7, %8, 1);"
                              "INSERT INTO djArapFlow(billid, djType, date, wldw_id, zy_id, ystotal, yftotal, yushoutotal, "
                              "yufutotal) VALUES(%1, %2, '%3', %4, %5, %9, %10, %11, 0);")
                   .arg(id)
                   .arg(type)
                   .arg(QLatin1String(date))
                   .arg(partner)
                   .arg(jsr)
                   .arg(dep)
                   .arg(isred)
                   .arg(isredword)
                   .arg(ys)
                   .arg(yf)
                   .arg(yushou));
  }
};

// A request as the pages send it: every key ";czy_id=1", then the extras.
QString Request(const QString& extra) {
  ParamList p;
  for (const char* k : {"wldwStr", "zyStr", "ckStr", "bmStr", "kmStr", "GoodsStr"}) p.setValue(k, ";czy_id=1");
  ParamList e(extra);
  p.merge(e);
  return p.text();
}

const QStringList kBalance{"id", "ystotal", "yftotal", "yushouTotal", "yufuTotal"};
const QStringList kMovement{"id", "ysfse", "yffse", "yushoufse", "yufufse"};

}  // namespace

// Current balances: openings plus every posted change; a class sums its
// partners; the reversal cancels its sale; "金额等于0" keeps the partners
// whose four balances are all 0, "金额不等于0" the others.
TEST_F(ArapReportsTest, BalancesByPartnerAndEmployee) {
  struct Case {
    const char* name;
    const char* proc;
    QString params;
    std::string expected;
  };
  const Case cases[] = {
      // class 20: 100 + 80 - 50 + 10 = 140 receivable, 10 payable, 15 advance; 10: 50 + 40 - 30 = 60
      {"top level", "PX_Get_DWYSYF", Request("QueryType=DWYSYF\nfilter=;qty=0\nwldwStr=;czy_id=1;par_id=0"),
       "20 140 10 15 0 | 10 0 60 0 0"},
      {"class", "PX_Get_DWYSYF", Request("QueryType=DWYSYF\nfilter=;qty=0\nwldwStr=;czy_id=1;par_id=20"),
       "11 140 10 15 0 | 13 0 0 0 0"},
      {"amount 0", "PX_Get_DWYSYF", Request("QueryType=DWYSYF\nfilter=;qty=2\nwldwStr=;czy_id=1;par_id=20"), "13 0 0 0 0"},
      {"amount not 0", "PX_Get_DWYSYF", Request("QueryType=DWYSYF\nfilter=;qty=1\nwldwStr=;czy_id=1;par_id=20"),
       "11 140 10 15 0"},
      {"quick find", "PX_Get_DWYSYF", Request("QueryType=DWYSYF\nfilter=;qty=0\nwldwStr=;czy_id=1;allfilter=丁"), "13 0 0 0 0"},
      // employee 2: 30 + 80 - 50 = 60 receivable, 40 payable; employee 1: D7 and D8
      {"employees", "PX_Get_ZYYSYF", Request("QueryType=ZYYSYF\nfilter=;qty=0\nzyStr=;czy_id=1;par_id=0"),
       "1 10 10 15 0 | 2 60 40 0 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ProcRows(QLatin1String(c.proc), c.params, kBalance), c.expected);
  }
  // the opening-balance pages keep their own query type
  EXPECT_EQ(ProcRows("PX_Get_DWYSYF", Request("QueryType=QCYSYF\nwldwStr=;czy_id=1;par_id=0"), {"id", "ysTotal00", "yfTotal00"}),
            "20 100 0 | 10 0 50");
}

// Movements of a period by department and region, and their details by
// partner and by employee.
TEST_F(ArapReportsTest, MovementsByDepartmentAndRegion) {
  const QString year = "BeginDate=2020-01-01\nEndDate=2020-12-31\n";
  struct Case {
    const char* name;
    const char* proc;
    QString params;
    std::string expected;
  };
  const Case cases[] = {
      // dep 1: 80 - 50 + 25 - 25 + 10 = 40, payable 10, advance 15; dep 2: 40 - 30 = 10 payable
      {"departments", "PX_Get_BMYSYF", Request(year + "bmStr=;czy_id=1;par_id=0;Other=1"), "1 40 10 15 0 | 2 0 10 0 0"},
      {"departments in February", "PX_Get_BMYSYF",
       Request("BeginDate=2020-02-01\nEndDate=2020-02-28\nbmStr=;czy_id=1;par_id=0;Other=1"), "1 10 10 15 0 | 2 0 -30 0 0"},
      {"regions", "PX_Get_DQYSYF", Request(year), "1 40 10 15 0 | 2 0 10 0 0"},
      {"partners of department 1", "PX_Get_YSYFDWMX",
       Request(year + "bmStr=;czy_id=1;isSub=1;id=1\nzyStr=;czy_id=1;Other=1"), "11 40 10 15 0 | 13 0 0 0 0"},
      {"partners of region 1", "PX_Get_YSYFDWMX", Request(year + "wldwStr=;czy_id=1;dqid=1\nzyStr=;czy_id=1;Other=1"),
       "11 40 10 15 0 | 13 0 0 0 0"},
      {"employees of region 2", "PX_Get_YSYFZYMX", Request(year + "wldwStr=;czy_id=1;dqid=2\nbmStr=;czy_id=1;Other=1"),
       "2 0 40 0 0"},
      {"employees without a department", "PX_Get_YSYFZYMX",
       Request(year + "bmStr=;czy_id=1;Other=1;id=-1\nwldwStr=;czy_id=1;Other=1"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ProcRows(QLatin1String(c.proc), c.params, kMovement), c.expected);
  }
}

// The detail ledgers: one row per document with its four changes; without
// the reversed sale and its red copy on ";isred=1"; the opening balance
// before the period from the server function.
TEST_F(ArapReportsTest, PartnerAndEmployeeLedgers) {
  const QStringList fields{"id", "isred", "ysTotal", "yfTotal", "yushouTotal"};
  const QString period = "BeginDate=2020-01-01\nEndDate=2020-12-31\nzyStr=;czy_id=1;candel=0\n";
  EXPECT_EQ(ProcRows("PX_Get_DWYFMX", Request(period + "filter=;isred=0;orderby=1\nwldwStr=;czy_id=1;id=11;issub=1"), fields),
            "1 0 80 0 0 | 2 0 -50 0 0 | 7 0 10 10 0 | 8 0 0 0 15");
  EXPECT_EQ(ProcRows("PX_Get_DWYFMX", Request(period + "filter=;isred=0;orderby=1\nwldwStr=;czy_id=1;id=13;issub=1"), fields),
            "5 1 25 0 0 | 6 1 -25 0 0");
  EXPECT_EQ(ProcRows("PX_Get_DWYFMX", Request(period + "filter=;isred=1;orderby=1\nwldwStr=;czy_id=1;id=13;issub=1"), fields), "");
  EXPECT_EQ(ProcRows("PX_Get_DWYFMX", Request("BeginDate=2020-02-01\nEndDate=2020-02-05\nfilter=;isred=1;orderby=0\n"
                                              "wldwStr=;czy_id=1;id=20;issub=1"),
                     {"id", "code", "dj_Caption", "rec_name"}),
            "7 D7 销售换货单 系统管理员");
  EXPECT_EQ(ProcRows("PX_Get_ZYYFMX", Request("QueryType=ZYYFMX\nBeginDate=2020-01-01\nEndDate=2020-12-31\nfilter=;isred=0;"
                                              "orderby=1\nzyStr=;czy_id=1;candel=0;id=2;issub=1"),
                     fields),
            "1 0 80 0 0 | 2 0 -50 0 0 | 3 0 0 40 0 | 5 1 25 0 0 | 6 1 -25 0 0");
  // receivable 100 + 80 - 50 = 130 before February; employee 2: 30 + 80 - 50 = 60
  EXPECT_EQ(Number("SELECT dbo.fnGetWldwTotal00('ystotal','2020-02-01',11)"), 130);
  EXPECT_EQ(Number("SELECT dbo.fnGetzyTotal00('ystotal','2020-02-01',2)"), 60);
}


// Overdue at a cut-off date: open documents of the side whose due date lies
// before it. D1 80 due 2020-01-20, 50 allocated by a receipt: 30 owed; D9 40
// due 2020-03-31, 15 paid with it: 25 owed from April; the reversed D5 never;
// the purchase D3 40 due 2020-01-31 with 10 paid: 30 owed.
TEST_F(ArapReportsTest, OverdueItemsAtACutOffDate) {
  ExecDirect(QString::fromUtf8(
      "UPDATE djindex SET total = 80, sfkDate = '2020-01-20', sfkTotalLj = 50 WHERE id = 1;"
      "UPDATE djindex SET total = 25, sfkDate = '2020-02-10' WHERE id = 5;"
      "UPDATE djindex SET total = 40, sfkDate = '2020-01-31', sfkTotal = 10 WHERE id = 3;"
      "INSERT INTO djindex(id, djType, code, date, wldw_id, jsr_id, dj_state, isred, isredword, total, youhuiTotal, sfkTotal, "
      "sfkDate) VALUES(9, 1, 'D9', '2020-03-01', 13, 2, 2, 0, 0, 42, 2, 15, '2020-03-31');"));
  const QStringList fields{"id", "sfkdate", "jiashuiheji", "yishoujine", "qiankuanjine"};
  auto at = [](const char* cut, const char* partner = "0") {
    return Request(QStringLiteral("wldwStr=;czy_id=1;id=%1;issub=1;Other=1\ndjStr= (1,0) \nBeginDate=%2\nEndDate=%2")
                       .arg(QLatin1String(partner), QLatin1String(cut)));
  };
  EXPECT_EQ(ProcRows("PX_Get_CQYSK", at("2020-01-20"), fields), "");
  EXPECT_EQ(ProcRows("PX_Get_CQYSK", at("2020-03-15"), fields), "1 2020-01-20 80 50 30");
  EXPECT_EQ(ProcRows("PX_Get_CQYSK", at("2020-04-01"), fields), "1 2020-01-20 80 50 30 | 9 2020-03-31 40 15 25");
  EXPECT_EQ(ProcRows("PX_Get_CQYSK", at("2020-04-01", "13"), fields), "9 2020-03-31 40 15 25");
  EXPECT_EQ(ProcRows("PX_Get_CQYSK", at("2020-04-01", "20"), fields), "1 2020-01-20 80 50 30 | 9 2020-03-31 40 15 25");
  EXPECT_EQ(ProcRows("PX_Get_CQYFK",
                     Request("wldwStr=;czy_id=1;id=0;issub=1;Other=1\ndjStr= (5,0) \nBeginDate=2020-02-01\nEndDate=2020-02-01"),
                     {"id", "qixianriqi", "yifujine", "qiankuanjine"}),
            "3 2020-01-31 10 30");
}

// Settlement by document: D1 (80) settled by the receipts D2 (30) and D10
// (20): 30 open; D3 (40) by the payment D4 (30): 10 open; the reversed D5
// not at all.
TEST_F(ArapReportsTest, SettlementByDocument) {
  ExecDirect(QString::fromUtf8(
      "UPDATE djindex SET total = 80, sfkTotalLj = 50 WHERE id = 1; UPDATE djindex SET total = 40, sfkTotalLj = 30 WHERE id = 3;"
      "UPDATE djindex SET total = 25 WHERE id IN (5, 6);"
      "INSERT INTO djindex(id, djType, code, date, wldw_id, jsr_id, dj_state, isred, isredword) VALUES"
      " (10, 21, 'D10', '2020-01-15', 11, 2, 2, 0, 0);"
      "INSERT INTO djList(id, rowno, s_id, total, dj_state) VALUES (2, 1, 1, 30, 2), (10, 1, 1, 20, 2), (4, 1, 3, 30, 2);"));
  const QStringList fields{"id", "s_id", "code", "Total", "ye"};
  auto request = [](const char* filter, const char* djStr) {
    return Request(QStringLiteral("filter=%1\ndjStr=%2\nBeginDate=2020-01-01\nEndDate=2020-12-31")
                       .arg(QLatin1String(filter), QLatin1String(djStr)));
  };
  EXPECT_EQ(ProcRows("PX_Get_ADJSCX", request(";djFilter=0;djcode=", "(1,5, 0)"), fields),
            "1 1 D1 80 30 | 2 1 D2 30  | 10 1 D10 20  | 3 3 D3 40 10 | 4 3 D4 30 ");
  EXPECT_EQ(ProcRows("PX_Get_ADJSCX", request(";djFilter=2;djcode=D3", "(1,5, 0)"), fields), "3 3 D3 40 10 | 4 3 D4 30 ");
  EXPECT_EQ(ProcRows("PX_Get_ADJSCX", request(";djFilter=1;djcode=", "(1,5, 0)"), fields), "");
  EXPECT_EQ(ProcRows("PX_Get_ADJSCX", request(";djFilter=0;djcode=", "(5)"), {"id"}), "3 | 4");
}


// Reconciliation of partner 11 over 2020 on its one balance (receivable less
// payable and advance received): by goods D1's line (80), the receipt D2
// (-50) and the advance of D8 (-15) as account rows (no lines), D7's +10
// receivable and +10 payable moving nothing; by document one row each; the
// summary: 100 before, 80 sold, 50 collected, 115 at the end.
TEST_F(ArapReportsTest, ReconciliationRowsAndSummary) {
  ExecDirect("UPDATE djindex SET total = 80 WHERE id = 1;"
             "INSERT INTO djList(id, rowno, goodsid, qty, discounttotal, dj_state) VALUES (1, 1, 100, 8, 80, 2);");
  auto request = [](const char* filter) {
    return Request(QStringLiteral("QueryType=WLDZ\nfilter=%1\nwldwStr=;czy_id=1;id=11;issub=1;Other=1\n"
                                  "djStr=(0,5,6,7,4,1,2,3,21,22,0)\nBeginDate=2020-01-01\nEndDate=2020-12-31")
                       .arg(QLatin1String(filter)));
  };
  const QStringList fields{"id", "orderid", "yszj", "ysjs"};
  EXPECT_EQ(ProcRows("PX_Get_WLDZ", request(";isred=0;groupid=0;duizhangfangshi=0"), {"id", "sp_id", "yszj", "ysjs"}),
            "1 100 80 0 | 2 0 0 50 | 8 0 0 15");
  EXPECT_EQ(ProcRows("PX_Get_WLDZ", request(";isred=0;groupid=0;duizhangfangshi=1"), {"id", "yszj", "ysjs", "DuiZhang"}),
            "1 80 0  | 2 0 50  | 7 0 0  | 8 0 15 ");
  // marked rows only: the marked line
  ExecDirect("UPDATE djList SET isduizhang = 1 WHERE id = 1;");
  EXPECT_EQ(ProcRows("PX_Get_WLDZ", request(";isred=2;groupid=0;duizhangfangshi=0"), {"id", "duizhangbiaoji"}), "1 √");
  EXPECT_EQ(ProcRows("PX_Get_WLDWHKTJ",
                     Request("wldwStr=;czy_id=1;id=11;issub=1;Other=1\ndjStr=(1,2,3,40,44,0)\nBeginDate=2020-01-01\n"
                             "EndDate=2020-12-31"),
                     {"sqys", "xsjshj", "youhui", "hkze", "ysye"}),
            "100 80 0 50 115");
  // a sale of 30 paid in full in cash as it was made moves no balance, but
  // it is one of the partner's dealings: its line counts up and the money
  // down; the summary counts it sold and collected, as the collection
  // statistics do, and the balance stays
  ExecDirect("INSERT INTO djindex(id, djType, code, date, wldw_id, jsr_id, dep_id, dj_state, isred, isredword, total, sfkTotal, "
             "sfkKm_id) VALUES(9, 1, 'D9', '2020-03-01', 11, 2, 1, 2, 0, 0, 30, 30, 8);"
             "INSERT INTO djList(id, rowno, goodsid, qty, discounttotal, dj_state) VALUES (9, 1, 100, 3, 30, 2);");
  ExecDirect("UPDATE djList SET isduizhang = 0;");
  EXPECT_EQ(ProcRows("PX_Get_WLDZ", request(";isred=0;groupid=0;duizhangfangshi=0"), {"id", "sp_id", "yszj", "ysjs"}),
            "1 100 80 0 | 2 0 0 50 | 8 0 0 15 | 9 100 30 0 | 9 0 0 30");
  EXPECT_EQ(ProcRows("PX_Get_WLDZ", request(";isred=0;groupid=0;duizhangfangshi=1"), {"id", "yszj", "ysjs"}),
            "1 80 0 | 2 0 50 | 7 0 0 | 8 0 15 | 9 30 30");
  const QString summary = "wldwStr=;czy_id=1;id=11;issub=1;Other=1\ndjStr=(1,2,3,40,44,0)\nBeginDate=2020-01-01\nEndDate=2020-12-31";
  EXPECT_EQ(ProcRows("PX_Get_WLDWHKTJ", Request(summary), {"sqys", "xsjshj", "youhui", "hkze", "ysye"}), "100 110 0 80 115");
  // the partner's row of the collection statistics says the same
  EXPECT_EQ(ProcRows("PX_Get_WLDWHKTJ", Request("wldwStr=;czy_id=1;par_id=20\ndjStr=(1,2,3,40,44,0)\nBeginDate=2020-01-01\n"
                                                "EndDate=2020-12-31"),
                     {"id", "xsjshj", "hkze"})
                .substr(0, 9),
            "11 110 80");
}

}  // namespace tovrin::server::test

namespace tovrin::server::test {

// Dealings of a period per partner (customer side: receivable flows only;
// supplier side: payable flows only). Partner 11 has a receivable limit of
// 120: in January 100 before, +80 -50, 130 at the end (10 above the limit),
// 140 up to now (20 above); class 20 sums 11 and 13 (13: +25 -25 in February).
TEST_F(ArapReportsTest, DealingsOfCustomersAndSuppliers) {
  ExecDirect("UPDATE baseWLDW SET ys_xyd = 120 WHERE id = 11");
  const QString jan = "BeginDate=2020-01-01\nEndDate=2020-01-31\nfilter=;qty=0\n";
  const QString feb = "BeginDate=2020-02-01\nEndDate=2020-02-28\nfilter=;qty=0\n";
  const QStringList fields{"id", "qcTotal", "bqzj", "bqjs", "qmTotal", "qmceTotal", "ljTotal", "ljceTotal"};
  struct Case {
    const char* name;
    const char* proc;
    QString params;
    std::string expected;
  };
  const Case cases[] = {
      {"customers at the top in February", "PX_Get_KHWLCX", Request(feb + "wldwStr=;type=1;czy_id=1;par_id=0"),
       "20 130 35 25 140 0 140 0"},
      {"customers of class 20 in January", "PX_Get_KHWLCX", Request(jan + "wldwStr=;type=1;czy_id=1;par_id=20"),
       "11 100 80 50 130 10 140 20 | 13 0 0 0 0 0 0 0"},
      {"amount not 0", "PX_Get_KHWLCX",
       Request("BeginDate=2020-01-01\nEndDate=2020-01-31\nfilter=;qty=1\nwldwStr=;type=1;czy_id=1;par_id=20"),
       "11 100 80 50 130 10 140 20"},
      {"amount 0", "PX_Get_KHWLCX",
       Request("BeginDate=2020-01-01\nEndDate=2020-01-31\nfilter=;qty=2\nwldwStr=;type=1;czy_id=1;par_id=20"),
       "13 0 0 0 0 0 0 0"},
      {"one partner", "PX_Get_KHWLCX", Request(feb + "wldwStr=;type=1;czy_id=1;id=11"), "11 130 10 0 140 20 140 20"},
      {"one class", "PX_Get_KHWLCX", Request(feb + "wldwStr=;type=1;czy_id=1;id=20"), "20 130 35 25 140 0 140 0"},
      // 10: 50 + 40 before February, -30 on 1 February; 11: +10 payable of the exchange
      {"suppliers in February", "PX_Get_GYSWLCX", Request(feb + "wldwStr=;type=0;czy_id=1;par_id=0"),
       "20 0 10 0 10 0 10 0 | 10 90 0 30 60 0 60 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ProcRows(QLatin1String(c.proc), c.params, fields), c.expected);
  }
}

}  // namespace tovrin::server::test

namespace tovrin::server::test {

// The business history's advanced conditions: a partner class with the
// partners below it, the texts as typed (escaped in the request), the
// discount state, price, discount and tax-rate comparisons of goods lines,
// and an account (with the accounts below it).
TEST_F(ArapReportsTest, HistoryAdvancedConditions) {
  ExecDirect(QString::fromUtf8(
      "UPDATE djindex SET comment = '加急;备注' WHERE id = 1; UPDATE djindex SET youhuiTotal = 5 WHERE id = 3;"
      "INSERT INTO djList(id, rowno, goodsid, qty, Price, discount, tax, comment, YuanDingDanHao, dj_state) VALUES"
      " (1, 1, 100, 8, 10, 0.9, 13, '红色', 'DD-7', 2), (3, 1, 100, 2, 20, 1, 0, '', '', 2);"
      "INSERT INTO baseKM(id, code, fullname, name, par_id, par_jl, sonnum) VALUES (4, 'K4', '货币资金', '货币资金', 0, '0,', 1),"
      " (5, 'K5', '现金', '现金', 4, '0,4,', 0);"
      "INSERT INTO djKmDetail(id, km_id, type, dbTotal, dj_state) VALUES (2, 5, 1, 50, 2);"));
  const QString base = "dj_state=2\nQueryType=JYLC\nBeginDate=2020-01-01\nEndDate=2020-12-31\n";
  struct Case {
    const char* name;
    QString extra;
    std::string ids;
  };
  const Case cases[] = {
      {"nothing chosen", "filter=;isred=0;youhuitotal=0;spdj=0;spdjvalue=0", "1 | 2 | 3 | 4 | 5 | 6 | 7 | 8"},
      {"a partner class", "filter=;isred=0\nwldwStr=;czy_id=1;id=20;issub=1;Other=1", "1 | 2 | 5 | 6 | 7 | 8"},
      {"a partner", "filter=;isred=0\nwldwStr=;czy_id=1;id=13;issub=1;Other=1", "5 | 6"},
      {"note with a semicolon", "filter=;isred=0;comment=" + escapeValue("急;备"), "1"},
      {"line note", "filter=;isred=0;rowcomment=红", "1"},
      {"order number in any case", "filter=;isred=0;dd_code=dd-7", "1"},
      {"with a discount", "filter=;isred=0;youhuitotal=1", "3"},
      {"without a discount", "filter=;isred=0;youhuitotal=2", "1 | 2 | 4 | 5 | 6 | 7 | 8"},
      {"price above 15", "filter=;isred=0;spdj=1;spdjvalue=15", "3"},
      {"price equal to 10", "filter=;isred=0;spdj=2;spdjvalue=10", "1"},
      {"discount below 1", "filter=;isred=0;spzk=3;spzkvalue=1", "1"},
      {"tax rate at least 13", "filter=;isred=0;spsl=5;spslvalue=13", "1"},
      {"tax rate at most 0", "filter=;isred=0;spsl=4;spslvalue=0", "3"},
      {"an account class", "filter=;isred=0\nkmStr=;czy_id=1;id=4;issub=1;Other=1", "2"},
      {"an account", "filter=;isred=0\nkmStr=;czy_id=1;id=5", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ProcRows("PX_Get_JYLC", Request(base + c.extra), {"id"}), c.ids);
  }
}

}  // namespace tovrin::server::test

namespace tovrin::server::test {

// The expense distribution: the expense accounts (class 8 费用类 with 9 房租
// and 10 水电费) by department, narrowed to an employee, and by region (0:
// no partner's region). Documents: 20 (dep 1, employee 2, partner 11 in
// region 3) 房租 100 and 水电费 30; 21 (dep 2, employee 1, partner 10) 房租
// 50; 23 (dep 2, no partner) 水电费 7; a draft and a settlement row count not.
TEST_F(ArapReportsTest, ExpenseDistribution) {
  ExecDirect(QString::fromUtf8(
      "INSERT INTO baseKM(id, code, fullname, name, par_id, par_jl, sonnum, kmtype) VALUES (8, '601', '费用类', '费用类', 0, '0,', 2, 3),"
      " (9, '60101', '房租', '房租', 8, '0,8,', 0, 3), (10, '60102', '水电费', '水电费', 8, '0,8,', 0, 3),"
      " (6, '50101', '利息收入', '利息收入', 0, '0,', 0, 2);"
      "INSERT INTO djindex(id, djType, code, date, wldw_id, jsr_id, dep_id, dj_state) VALUES"
      " (20, 17, 'F20', '2020-03-01', 11, 2, 1, 2), (21, 17, 'F21', '2020-03-02', 10, 1, 2, 2),"
      " (22, 17, 'F22', '2020-03-03', 11, 2, 1, 1), (23, 17, 'F23', '2020-03-04', 0, 0, 2, 2);"
      "INSERT INTO djKmDetail(id, km_id, type, dbTotal, LendTotal, dj_state, wldw_id, jsr_id, dep_id) VALUES"
      " (20, 9, 0, 100, 0, 2, 11, 2, 1), (20, 10, 0, 30, 0, 2, 11, 2, 1), (20, 2, 1, 0, 130, 2, 11, 2, 1),"
      " (21, 9, 0, 50, 0, 2, 10, 1, 2), (22, 9, 0, 999, 0, 1, 11, 2, 1), (23, 10, 0, 7, 0, 2, 0, 0, 2);"));
  const QString march = "BeginDate=2020-03-01\nEndDate=2020-03-31\nQueryType=FYFBB\n";
  struct Case {
    const char* name;
    const char* proc;
    QString params;
    QStringList fields;
    std::string expected;
  };
  const Case cases[] = {
      {"by department", "PX_Get_BMFYFB", Request(march + "bmStr=;czy_id=1;selectid=(1,2,-1);isSub=1"),
       {"id", "sumtotal", "Total1", "Total2"}, "8 187 130 57 | 9 150 100 50 | 10 37 30 7"},
      {"by department, employee 2", "PX_Get_BMFYFB",
       Request(march + "bmStr=;czy_id=1;selectid=(1,2,-1);isSub=1\nzyStr=;czy_id=1;id=2;issub=1"),
       {"id", "sumtotal", "Total1", "Total2"}, "8 130 130 0 | 9 100 100 0 | 10 30 30 0"},
      {"by region with 其它地区", "PX_Get_DQFYFB", Request(march + "wldwStr=;czy_id=1;DQselectid=(3,0,-1);isSub=1;Other=1"),
       {"id", "sumtotal", "Total3", "Total0"}, "8 137 130 7 | 9 100 100 0 | 10 37 30 7"},
      {"by employee", "PX_Get_ZYFYFB", Request(march + "zyStr=;czy_id=1;selectid=(1,-1);isSub=1"),
       {"id", "sumtotal", "Total1"}, "8 50 50 | 9 50 50 | 10 0 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ProcRows(QLatin1String(c.proc), c.params, c.fields), c.expected);
  }
}

}  // namespace tovrin::server::test
