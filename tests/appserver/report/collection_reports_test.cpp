// The collection statistics and the profit by partner, employee and
// department against the hand-computed books of tests/support/CollectionBooks.h.
#include <gtest/gtest.h>

#include "../procs/ProcsFixture.h"
#include "support/CollectionBooks.h"

namespace tovrin::server::test {

namespace {

class CollectionReportsTest : public ProcsTest {
 protected:
  void SetUp() override {
    ProcsTest::SetUp();
    ExecDirect(tovrin::test::CollectionBooksSql());
  }
};

// December 2026 with the sales types, then the given lines.
QString Request(const QString& extra) {
  return ScopedRequest("filter=;qty=0\ndjStr=(1,2,3,40,44,0)\nBeginDate=2026-12-01\nEndDate=2026-12-31\n" + extra);
}

}  // namespace

// Sales and collections per handling employee, partner, detail and
// ledger: the receivable before (the opening 100) and at the end, the
// sales less the return, cash and bank collected, the margin; the receipt
// without an employee is the row 0; a reversed receipt and its red copy
// cancel out and leave the ledger with ";isred=1".
TEST_F(CollectionReportsTest, CollectionsByEmployeePartnerAndDocument) {
  const QStringList stats{"id", "sqys", "xsjshj", "youhui", "xjhk", "yhckhk", "hkze", "ysye", "bqlr"};
  const ProcCase cases[] = {
      {"by handling employee, the top level with the row of none", "PX_Get_JSRHKTJ",
       Request("zyStr=;czy_id=1;par_id=0;Other=1"), QStringList{"bmname"} + stats,
       " 1 0 0 0 0 0 0 0 0 | 销售一部 5 100 450 0 150 150 300 250 180 | 销售二部 6 0 300 20 0 0 0 280 100 | "
       " 0 0 0 0 80 0 80 -80 0"},
      {"by handling employee, moved rows only", "PX_Get_JSRHKTJ",
       Request("zyStr=;czy_id=1;par_id=0;Other=1\nfilter=;qty=1"), {"id"}, "5 | 6 | 0"},
      {"by partner", "PX_Get_WLDWHKTJ", Request("wldwStr=;czy_id=1;par_id=0"), stats,
       "11 100 450 0 150 150 300 250 180 | 12 0 300 20 80 0 80 200 100"},
      {"one employee's collections per partner", "PX_Get_JSRHKXQ", Request("zyStr=;czy_id=1;isSub=1;id=5"),
       {"id", "dw_dwqm", "xjhk", "yhckhk", "total"}, "11 甲公司 150 150 300"},
      {"the collections without an employee", "PX_Get_JSRHKXQ", Request("zyStr=;czy_id=1;Other=1"),
       {"id", "xjhk", "yhckhk", "total"}, "12 80 0 80"},
      {"ledger of an employee and a partner", "PX_Get_ZYMXZB",
       Request("zyStr=;czy_id=1;isSub=1;id=5\nwldwStr=;czy_id=1;isSub=1;id=11\nfilter=;isred=0"),
       {"code", "date", "skzhName", "total", "isred"},
       "D1 2026-12-03 现金 200 0 | D3 2026-12-10 银行存款 150 0 | D5 2026-12-15 现金 -50 0 | D8 2026-12-18 银行存款 30 1 | "
       "D9 2026-12-18 银行存款 -30 1"},
      {"ledger without reversed documents", "PX_Get_ZYMXZB",
       Request("zyStr=;czy_id=1;isSub=1;id=5\nwldwStr=;czy_id=1;isSub=1;id=11\nfilter=;isred=1"), {"code", "total"},
       "D1 200 | D3 150 | D5 -50"},
      {"money received per document maker and account", "PX_Get_ZDRSKTJ",
       Request("zyStr=;candel=0;czy_id=1;par_id=0\ndjStr=(1,2,3,40,44,21,0)"), {"id", "sumtotal", "Total8", "Total9"},
       "5 150 150 0 | 6 230 80 150"},
  };
  for (const ProcCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ProcRows(QLatin1String(c.proc), c.params, c.fields), c.expected);
  }
}

// Profit = income - expense per partner, employee and department: the
// sales (500 + 280 - 50) on 销售收入 with their cost (300 + 180 - 30) on
// 销售成本, 利息收入 40 and 房租 60; a type column and a root sum their
// subtrees; the expense without a partner is the partner row 0.
TEST_F(CollectionReportsTest, ProfitByPartnerEmployeeAndDepartment) {
  const QStringList accounts{"id", "Total26", "Total25", "Total3", "Total30", "srTotalSum", "Total39", "Total40",
                             "zcTotalSum", "TotalSum"};
  const QStringList sums{"id", "srTotalSum", "zcTotalSum", "TotalSum"};
  const ProcCase cases[] = {
      {"by partner", "PX_Get_WLDWLRB", Request("wldwStr=;czy_id=1;par_id=0;Other=1\ndjStr="), accounts,
       "11 450 450 490 40 490 270 0 270 220 | 12 280 280 280 0 280 180 0 180 100 | 0 0 0 0 0 0 0 60 60 -60"},
      {"by employee", "PX_Get_ZYLRB", Request("zyStr=;czy_id=1;par_id=0;Other=1\ndjStr="), sums,
       "1 0 0 0 | 5 490 270 220 | 6 280 240 40"},
      {"by employee, rows with figures", "PX_Get_ZYLRB", Request("zyStr=;czy_id=1;par_id=0;Other=1\nfilter=;qty=1\ndjStr="),
       {"id"}, "5 | 6"},
      {"by department", "PX_Get_BMLRB", Request("bmStr=;czy_id=1;par_id=0;Other=1\ndjStr="), sums,
       "1 490 270 220 | 2 280 240 40"},
      {"November: nothing", "PX_Get_BMLRB",
       Request("bmStr=;czy_id=1;par_id=0\ndjStr=\nBeginDate=2026-11-01\nEndDate=2026-11-30\nfilter=;qty=1"), {"id"}, ""},
  };
  for (const ProcCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ProcRows(QLatin1String(c.proc), c.params, c.fields), c.expected);
  }
}

// A class row sums its members, also with the row of none beside it (the
// class paths start at "0,"): partner 12 in class 20, employee 6 in class 7.
TEST_F(CollectionReportsTest, ClassRowsBesideTheRowOfNone) {
  ExecDirect(QString::fromUtf8(
      "INSERT INTO baseWLDW(id, code, fullname, name, par_id, par_jl, sonnum, ordercode) VALUES (20, 'DW20', '客户类', '客户类', 0, "
      "'0,20,', 1, '20');"
      "UPDATE baseWLDW SET par_id = 20, par_jl = '0,20,12,' WHERE id = 12;"
      "INSERT INTO baseZY(id, code, fullname, name, par_id, par_jl, sonnum, ordercode) VALUES (7, 'ZY7', '业务组', '业务组', 0, "
      "'0,7,', 1, '7');"
      "UPDATE baseZY SET par_id = 7, par_jl = '0,7,6,' WHERE id = 6;"));
  const ProcCase cases[] = {
      {"profit by partner", "PX_Get_WLDWLRB", Request("wldwStr=;czy_id=1;par_id=0;Other=1\ndjStr="),
       {"id", "sonnum", "TotalSum"}, "11 0 220 | 20 1 100 | 0 0 -60"},
      {"collections by handling employee", "PX_Get_JSRHKTJ", Request("zyStr=;czy_id=1;par_id=0;Other=1\nfilter=;qty=1"),
       {"id", "sonnum", "xsjshj", "hkze"}, "5 0 450 300 | 7 1 300 0 | 0 0 0 80"},
  };
  for (const ProcCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ProcRows(QLatin1String(c.proc), c.params, c.fields), c.expected);
  }
}

}  // namespace tovrin::server::test
