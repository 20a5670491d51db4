// The accounts the finance pages read, after real postings on an account
// set with balanced openings (every figure by hand): the balance sheet
// balances, each interface account equals its ledger, the reconciliation's
// closing is the partner's balance on both sides, the employee's balance is
// the same on his balance page, in his ledger and in his record, and the
// account ledger of the stock lists the documents that moved it.
//
// Chart (class paths stored with the leading "0,"): 1 assets {8 现金 1000,
// 9 银行存款 {91 工商银行 5000}, 10 库存商品, 11 应收账款, 12 预付账款},
// 2 liabilities {20 应付账款, 21 预收账款}, 5 equity {50 实收资本 6150,
// 51 利润}, 3 income {30 利息收入}, 4 expenses {40 房租}. Openings: 10 pcs of
// goods 100 worth 50, partner 11 owes 300, partner 10 is owed 200:
// 1000 + 5000 + 50 + 300 = 200 + 6150.
//
//   2026-01-05 purchase order  10: 20 paid ahead from the bank    advance paid 20
//   2026-01-05 sales order     11: 15 received ahead in cash      advance received 15
//   2026-01-10 purchase        10: 20 pcs at 5 = 100, 40 paid     stock +100, payable +60
//   2026-01-10 sale            11: 10 pcs at 9 = 90, 30 cash      stock -50, receivable +60 (employee 2), profit 40
//   2026-01-10 sales return    11: 2 pcs at 9 = 18                stock +10, receivable -18 (employee 2), profit -8
//   2026-01-10 receipt         11: 50 into the bank               receivable -50
//   2026-01-10 payment         10: 30 from cash                   payable -30
//   2026-01-10 cash expense       rent 40 from cash              profit -40
//   2026-01-10 bank to cash       100
//   2026-01-10 stock transfer     5 pcs from warehouse 1 to 2
//
// cash 1000 + 15 + 30 - 30 - 40 + 100 = 1075, bank 5000 - 20 - 40 + 50 - 100
// = 4890, stock 50 + 100 - 50 + 10 = 110, receivable 300 + 60 - 18 - 50 =
// 292, advance paid 20: assets 6387; payable 200 + 60 - 30 = 230, advance
// received 15: liabilities 245; profit 40 - 8 - 40 = -8: equity 6142.
#include <map>

#include "../procs/ProcsFixture.h"

namespace tovrin::server::test {

namespace {

class AccountsTest : public ProcsTest {
 protected:
  void SetUp() override {
    ProcsTest::SetUp();
    ExecDirect(QString::fromUtf8(
        "DELETE FROM baseKM;"
        "INSERT INTO baseKM(id, code, fullname, name, par_id, par_jl, sonnum, kmtype, qctotal, ordercode, del) VALUES"
        " (1, '1', '资产类', '资产类', 0, '0,1,', 5, 0, 0, '1', 0), (8, '101', '现金', '现金', 1, '0,1,8,', 0, 1, 1000, '101', 0),"
        " (9, '102', '银行存款', '银行存款', 1, '0,1,9,', 1, 1, 0, '102', 0),"
        " (91, '10201', '工商银行', '工商银行', 9, '0,1,9,91,', 0, 1, 5000, '10201', 0),"
        " (10, '103', '库存商品', '库存商品', 1, '0,1,10,', 0, 4, 0, '103', 0),"
        " (11, '104', '应收账款', '应收账款', 1, '0,1,11,', 0, 4, 0, '104', 0),"
        " (12, '105', '预付账款', '预付账款', 1, '0,1,12,', 0, 4, 0, '105', 0),"
        " (2, '2', '负债类', '负债类', 0, '0,2,', 2, 0, 0, '2', 0),"
        " (20, '201', '应付账款', '应付账款', 2, '0,2,20,', 0, 4, 0, '201', 0),"
        " (21, '202', '预收账款', '预收账款', 2, '0,2,21,', 0, 4, 0, '202', 0),"
        " (5, '5', '所有者权益', '所有者权益', 0, '0,5,', 2, 0, 0, '5', 0),"
        " (50, '501', '实收资本', '实收资本', 5, '0,5,50,', 0, 4, 6150, '501', 0),"
        " (51, '502', '利润', '利润', 5, '0,5,51,', 0, 4, 0, '502', 0),"
        " (3, '3', '收入类', '收入类', 0, '0,3,', 1, 2, 0, '3', 0),"
        " (30, '301', '利息收入', '利息收入', 3, '0,3,30,', 0, 2, 0, '301', 0),"
        " (4, '4', '费用类', '费用类', 0, '0,4,', 1, 3, 0, '4', 0), (40, '401', '房租', '房租', 4, '0,4,40,', 0, 3, 0, '401', 0);"
        "INSERT INTO baseKMInterface(name, km_id) VALUES ('全部现金合计', 8), ('全部银行存款合计', 9), ('库存商品', 10),"
        " ('应收款合计', 11), ('预付账款', 12), ('应付款合计', 20), ('预收账款', 21), ('利润', 51);"
        "INSERT INTO baseGoodsStock(goodsid, stockid, goodspc, Qty, price, Total) VALUES (100, 1, 0, 10, 5, 50);"
        "INSERT INTO baseGoodsFlow(billid, orderid, djType, date, kind, goodsid, stockid, goodspc, wldw_id, qty, total, costtotal,"
        " fdwqty) VALUES (0, 0, 0, '1900-01-01', '', 100, 1, 0, 0, 10, 50, 50, 0);"
        "INSERT INTO djArapFlow(billid, djType, date, wldw_id, zy_id, ystotal, yftotal, yushoutotal, yufutotal) VALUES"
        " (0, 0, '1900-01-01', 11, 0, 300, 0, 0, 0), (0, 0, '1900-01-01', 10, 0, 0, 200, 0, 0);"
        "UPDATE baseWLDW SET ystotal = 300 WHERE id = 11; UPDATE baseWLDW SET yftotal = 200 WHERE id = 10;"));
  }

  static QByteArray Settlement(qint64 km, double received, double paid) {
    return LinesPacket({"km_id", "type", "dbtotal", "Lendtotal"},
                       {{QString::number(km), "1", QString::number(received), QString::number(paid)}});
  }
  static QByteArray AccountLines(qint64 km, double total) {
    return LinesPacket({"km_id", "Total"}, {{QString::number(km), QString::number(total)}});
  }
  void Post(int type, qint64 partner, qint64 stock, const QByteArray& lines, const QString& extra = {},
            const QByteArray& accounts = {}) {
    Reply r = Save(*admin_, true, Header(type, partner, stock, 0, extra), lines, accounts);
    ASSERT_TRUE(r.ok()) << type << ": " << r.error.toStdString();
  }
  void Settle(int type, qint64 partner, qint64 km, double total) {
    std::vector<Value> data{Value::packet(AccountLines(km, total)), Value(), Value::packet(LinesPacket({"s_id", "Total"}, {}))};
    Reply r = AppServerApi(*admin_).execService(QStringLiteral("THJService"), QStringLiteral("SaveToDB"),
                                                Header(type, partner, 0, 0, QStringLiteral("total=%1").arg(total)), data);
    ASSERT_TRUE(r.ok()) << type << ": " << r.error.toStdString();
  }
  void PostTheBooks() {
    Post(8, 10, 1, Lines({{100, 1000, 10, 5}}), "date=2026-01-05\r\nsfkTotal=20", Settlement(91, 0, 20));
    Post(4, 11, 1, Lines({{100, 1000, 5, 9}}), "date=2026-01-05\r\nsfkTotal=15", Settlement(8, 15, 0));
    Post(5, 10, 1, Lines({{100, 1000, 20, 5}}), "sfkTotal=40", Settlement(91, 0, 40));
    Post(1, 11, 1, Lines({{100, 1000, 10, 9}}), "sfkTotal=30\r\njsr_id=2", Settlement(8, 30, 0));
    Post(2, 11, 1, Lines({{100, 1000, 2, 9}}), "jsr_id=2");
    Settle(21, 11, 91, 50);
    Settle(22, 10, 8, 30);
    Post(17, 0, 0, AccountLines(40, 40), "total=40\r\nsfkKm_id=8");
    Post(20, 0, 0, AccountLines(8, 100), "total=100\r\nsfkTotal=100\r\nsfkKm_id=91", Settlement(91, 0, 100));
    Post(15, 0, 2, Lines({{100, 1000, 5, 5}}), "OutStock_id=1");
  }
  // Each account's Total of the balance sheet's answer.
  std::map<qint64, double> Sheet() {
    Rows rows = Proc(*admin_, "PX_Get_KM", "QueryType=资产负债表\nkmStr=;czy_id=1");
    std::map<qint64, double> out;
    for (rows->first(); !rows->eof(); rows->next())
      out[rows->fieldByName("id").asInteger()] = rows->fieldByName("Total").asFloat();
    return out;
  }
  // The reconciliation of a partner over January 8 to 31: the summary's
  // balance before and after, and the before plus the rows by document.
  std::tuple<double, double, double> Reconcile(qint64 partner) {
    const QString scope = QStringLiteral("wldwStr=;czy_id=1;id=%1;issub=1;Other=1\nBeginDate=2026-01-08\nEndDate=2026-01-31\n").arg(partner);
    Rows summary = Proc(*admin_, "PX_Get_WLDWHKTJ", ScopedRequest(scope + "djStr=(1,2,3,40,44,0)"));
    Rows rows = Proc(*admin_, "PX_Get_WLDZ",
                     ScopedRequest(scope + "QueryType=WLDZ\nfilter=;isred=0;groupid=0;duizhangfangshi=1\n"
                                           "djStr=(0,5,6,7,4,1,2,3,11,10,21,22,19,66,18,0)"));
    double running = 0;
    for (rows->first(); !rows->eof(); rows->next())
      running += rows->fieldByName("yszj").asFloat() - rows->fieldByName("ysjs").asFloat();
    const double before = summary->fieldByName("sqys").asFloat();
    return {before, summary->fieldByName("ysye").asFloat(), before + running};
  }
};

}  // namespace

TEST_F(AccountsTest, TheSheetBalancesAndEachInterfaceAccountIsItsLedger) {
  const std::map<qint64, double> opening = Sheet();
  EXPECT_DOUBLE_EQ(opening.at(1), 6350);
  EXPECT_DOUBLE_EQ(opening.at(1), opening.at(2) + opening.at(5));
  PostTheBooks();
  const std::map<qint64, double> now = Sheet();
  struct Case {
    qint64 account;
    double expected;
    const char* ledger;  // the same figure from the ledger itself
  } const cases[] = {
      {8, 1075, nullptr},
      {9, 4890, nullptr},
      {10, 110, "SELECT sum(Total) FROM baseGoodsStock"},
      {11, 292, "SELECT sum(ystotal) FROM baseWLDW"},
      {12, 20, "SELECT sum(yufutotal) FROM baseWLDW"},
      {20, 230, "SELECT sum(yftotal) FROM baseWLDW"},
      {21, 15, "SELECT sum(yushoutotal) FROM baseWLDW"},
      {51, -8, nullptr},
      {1, 6387, nullptr},
      {2, 245, nullptr},
      {5, 6142, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    EXPECT_DOUBLE_EQ(now.at(c.account), c.expected);
    if (c.ledger) EXPECT_DOUBLE_EQ(Number(QString::fromLatin1(c.ledger)), c.expected);
  }
  EXPECT_DOUBLE_EQ(now.at(1), now.at(2) + now.at(5));
  // the balance before a day, as the business status and the account ledger read it
  EXPECT_DOUBLE_EQ(Number("SELECT dbo.fnGetKMTotal00(10, '2026-01-10', 0, 0, 0, 0)"), 50);
  EXPECT_DOUBLE_EQ(Number("SELECT dbo.fnGetKMTotal00(1, '2026-01-10', 0, 0, 0, 0)"), 6350 + 15);  // the orders' advances
  EXPECT_DOUBLE_EQ(Number("SELECT dbo.fnGetKMTotal00(51, '2026-02-01', 0, 0, 0, 0)"), -8);
  EXPECT_DOUBLE_EQ(Number("SELECT dbo.fnGetKMTotal00(20, '2026-02-01', 10, 0, 0, 0)"), 30);  // partner 10's moves: +60 -30
}

// An employee's own opening receivable and payable (rows without a partner)
// have lines of their own: 应收账款 and 应付账款 stay the sums the partner
// balance page shows, also after the sale and return the employee handled,
// and the sheet still balances. Employee 2 owes 70 and is owed 25, the
// capital is 45 higher: assets 6387 + 70 = 6457, liabilities 245 + 25 =
// 270, equity 6142 + 45 = 6187.
TEST_F(AccountsTest, AnEmployeesOwnBalanceHasALineOfItsOwn) {
  ExecDirect(QString::fromUtf8(
      "UPDATE baseKM SET sonnum = 6 WHERE id = 1; UPDATE baseKM SET sonnum = 3 WHERE id = 2;"
      "UPDATE baseKM SET qctotal = 6195 WHERE id = 50;"
      "INSERT INTO baseKM(id, code, fullname, name, par_id, par_jl, sonnum, kmtype, qctotal, ordercode, del) VALUES"
      " (13, '106', '其它应收款', '其它应收款', 1, '0,1,13,', 0, 4, 0, '106', 0),"
      " (22, '203', '其它应付款', '其它应付款', 2, '0,2,22,', 0, 4, 0, '203', 0);"
      "INSERT INTO baseKMInterface(name, km_id) VALUES ('职员应收款', 13), ('职员应付款', 22);"
      "INSERT INTO djArapFlow(billid, djType, date, wldw_id, zy_id, ystotal, yftotal, yushoutotal, yufutotal) VALUES"
      " (0, 0, '1900-01-01', 0, 2, 70, 0, 0, 0), (0, 0, '1900-01-01', 0, 2, 0, 25, 0, 0);"
      "UPDATE baseZY SET ystotal = 70, yftotal = 25 WHERE id = 2;"));
  auto partnerSum = [&](const char* field) {
    Rows rows = Proc(*admin_, "PX_Get_DWYSYF",
                     ScopedRequest("QueryType=DWYSYF\nfilter=;qty=0\nwldwStr=;czy_id=1;isList=1"));
    double sum = 0;
    for (rows->first(); !rows->eof(); rows->next())
      if (rows->fieldByName("sonnum").asInteger() == 0) sum += rows->fieldByName(field).asFloat();
    return sum;
  };
  struct Case {
    qint64 account;
    double opening, closing;
    const char* partnerField;  // the partner page's column it equals
  } const cases[] = {
      {11, 300, 292, "ystotal"}, {20, 200, 230, "yftotal"}, {13, 70, 70, nullptr}, {22, 25, 25, nullptr},
      {1, 6420, 6457, nullptr},  {2, 225, 270, nullptr},    {5, 6195, 6187, nullptr},
  };
  for (int posted = 0; posted < 2; ++posted) {
    if (posted) PostTheBooks();
    const std::map<qint64, double> sheet = Sheet();
    for (const Case& c : cases) {
      SCOPED_TRACE(QStringLiteral("%1 after postings: %2").arg(c.account).arg(posted).toStdString());
      EXPECT_DOUBLE_EQ(sheet.at(c.account), posted ? c.closing : c.opening);
      if (c.partnerField) EXPECT_DOUBLE_EQ(partnerSum(c.partnerField), sheet.at(c.account));
    }
    EXPECT_DOUBLE_EQ(sheet.at(1), sheet.at(2) + sheet.at(5));
  }
}

// The stock's account ledger lists the documents that moved the stock value
// (the transfer moves none); the profit's those that made a profit or loss.
TEST_F(AccountsTest, TheLedgerOfAnInterfaceAccountListsItsDocuments) {
  PostTheBooks();
  auto ledger = [&](qint64 account) {
    return ProcRows("PX_Get_KMMXZ",
                    ScopedRequest(QStringLiteral("filter=;isred=0;orderby=1\nkmStr=;czy_id=1;id=%1;issub=1\nBeginDate=2026-01-01\n"
                                                 "EndDate=2026-01-31").arg(account)),
                    {"djType", "dbtotal", "Lendtotal", "total"});
  };
  EXPECT_EQ(ledger(10), "5 100 0 100 | 1 0 50 -50 | 2 10 0 10");
  EXPECT_EQ(ledger(51), "1 40 0 40 | 2 0 8 -8 | 17 0 40 -40");
  // a liability in its own direction: the advance received raises it
  EXPECT_EQ(ledger(21), "4 15 0 15");
}

// 往来对账 follows the partner's one balance (receivable less payable, with
// the advances): its closing is the partner's balance for a customer and a
// supplier alike, and the rows of the period lead from the balance before to it.
TEST_F(AccountsTest, TheReconciliationClosesOnThePartnersBalance) {
  PostTheBooks();
  struct Case {
    qint64 partner;
    double before, closing;
  } const cases[] = {{11, 300 - 15, 292 - 15}, {10, -200 + 20, -230 + 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.partner);
    const auto [before, closing, rows] = Reconcile(c.partner);
    EXPECT_DOUBLE_EQ(before, c.before);
    EXPECT_DOUBLE_EQ(closing, c.closing);
    EXPECT_DOUBLE_EQ(rows, c.closing);
    EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT ystotal - yftotal + yufutotal - yushoutotal FROM baseWLDW WHERE id = %1")
                                .arg(c.partner)),
                     c.closing);
  }
}

// The employee's receivable is the sum of his ledger rows: his record, his
// balance page and his ledger agree.
TEST_F(AccountsTest, TheEmployeesBalanceAgreesOnItsPages) {
  PostTheBooks();
  EXPECT_DOUBLE_EQ(Number("SELECT ystotal FROM baseZY WHERE id = 2"), 42);
  Rows page = Proc(*admin_, "PX_Get_ZYYSYF", ScopedRequest("QueryType=ZYYSYF\nfilter=;qty=0\nzyStr=;czy_id=1;par_id=0"));
  double shown = 0;
  for (page->first(); !page->eof(); page->next())
    if (page->fieldByName("id").asInteger() == 2) shown = page->fieldByName("ystotal").asFloat();
  EXPECT_DOUBLE_EQ(shown, 42);
  Rows ledger = Proc(*admin_, "PX_Get_ZYYFMX",
                     ScopedRequest("QueryType=ZYYFMX\nfilter=;isred=0\nzyStr=;czy_id=1;candel=0;id=2;issub=1\n"
                                   "BeginDate=2026-01-08\nEndDate=2026-01-31"));
  double running = Number("SELECT dbo.fnGetzyTotal00('ystotal', '2026-01-08', 2)");
  for (ledger->first(); !ledger->eof(); ledger->next()) running += ledger->fieldByName("ysTotal").asFloat();
  EXPECT_DOUBLE_EQ(running, 42);
  // the repair counts the same
  ASSERT_TRUE(AppServerApi(*admin_).execProc(QStringLiteral("p_sys_Up_DatabaseRepair"), QString()).ok());
  EXPECT_DOUBLE_EQ(Number("SELECT ystotal FROM baseZY WHERE id = 2"), 42);
}

}  // namespace tovrin::server::test
