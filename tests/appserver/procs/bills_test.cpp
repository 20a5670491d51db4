// The document service in-process: drafts, replacement, posting with stock,
// moving-average cost, partner balances, source orders, refusals that change
// nothing, idempotent retries, rights, red reversal, and the reads back.
#include "ProcsFixture.h"
#include "support/FixtureSql.h"
#include "link/RemoteServer.h"
#include "appserver/net/TcpServer.h"

namespace tovrin::server::test {

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TEST_F(ProcsTest, DraftIsReplacedThenPostedAndReadBack) {
  // a draft of two lines: no stock moves
  Reply r = Save(*admin_, false, Header(5, 10, 1), Lines({{100, 1000, 10, 5}, {100, 1001, 2, 40}}));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  const qint64 id = r.result;
  EXPECT_GT(id, 0);
  EXPECT_EQ(Number(QStringLiteral("SELECT dj_state FROM djindex WHERE id = %1").arg(id)), 1);
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM baseGoodsStock")), 0);
  EXPECT_FALSE(Query(QStringLiteral("SELECT code FROM djindex WHERE id = %1").arg(id))->field(0).asString().isEmpty());

  // the saved line ids come back; replacing the draft keeps the id of a line that carries it
  auto lines = Proc(*admin_, QStringLiteral("P_JXC_DJ_GetDJList"), QStringLiteral("id=%1").arg(id));
  ASSERT_EQ(lines->recordCount(), 2);
  const qint64 kept = lines->fieldByName(QStringLiteral("orderid")).asInteger();
  EXPECT_EQ(lines->fieldByName(QStringLiteral("goodsname")).asString(), Q("测试商品"));
  r = Save(*admin_, false, Header(5, 10, 1, id, QStringLiteral("summery=%1").arg(escapeValue(Q("改;过=的")))),
           Lines({{100, 1000, 10, 5, 0, kept}}));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.result, id);
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM djindex")), 1);
  lines = Proc(*admin_, QStringLiteral("P_JXC_DJ_GetDJList"), QStringLiteral("id=%1").arg(id));
  ASSERT_EQ(lines->recordCount(), 1);
  EXPECT_EQ(lines->fieldByName(QStringLiteral("orderid")).asInteger(), kept);

  // posting the draft: stock and cost of the warehouse
  r = Save(*admin_, true, Header(5, 10, 1, id, QStringLiteral("summery=%1").arg(escapeValue(Q("改;过=的")))),
           Lines({{100, 1000, 10, 5, 0, kept}, {100, 1001, 2, 40}}));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.result, id);
  EXPECT_EQ(Number(QStringLiteral("SELECT sum(Qty) FROM baseGoodsStock WHERE goodsid = 100 AND stockid = 1")), 30);
  EXPECT_EQ(Number(QStringLiteral("SELECT sum(Total) FROM baseGoodsStock WHERE goodsid = 100 AND stockid = 1")), 130);
  EXPECT_EQ(Number(QStringLiteral("SELECT dbo.fnGetStockQty(100, 1, 0)")), 30);

  auto head = Proc(*admin_, QStringLiteral("P_JXC_DJ_GetDJIndex"),
                      QStringLiteral("id=%1\r\nzyStr=;czy_id=1;candel=0").arg(id));
  ASSERT_EQ(head->recordCount(), 1);
  EXPECT_EQ(head->fieldByName(QStringLiteral("dj_state")).asInteger(), 2);
  EXPECT_EQ(head->fieldByName(QStringLiteral("wldw_Name")).asString(), Q("供应商甲"));
  EXPECT_EQ(head->fieldByName(QStringLiteral("IntoStock_Name")).asString(), Q("总仓"));
  EXPECT_EQ(head->fieldByName(QStringLiteral("summery")).asString(), Q("改;过=的"));
  EXPECT_EQ(head->fieldByName(QStringLiteral("total")).asFloat(), 130);
  EXPECT_EQ(head->fieldByName(QStringLiteral("rec_Name")).asString(), Q("系统管理员"));
  lines = Proc(*admin_, QStringLiteral("P_JXC_DJ_GetDJList"), QStringLiteral("id=%1").arg(id));
  ASSERT_EQ(lines->recordCount(), 2);
  lines->last();
  EXPECT_EQ(lines->fieldByName(QStringLiteral("BaseQty")).asFloat(), 20);  // 2 cartons of 10
  EXPECT_EQ(lines->fieldByName(QStringLiteral("costtotal")).asFloat(), 80);

  // a posted receipt is not saved again
  r = Save(*admin_, true, Header(5, 10, 1, id), Lines({{100, 1000, 1, 5}}));
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.error.contains(Q("已经过账"))) << r.error.toStdString();
}

TEST_F(ProcsTest, MovingAverageCostAndPartnerBalances) {
  // 10 at 5 and 10 at 7: the average is 6
  QByteArray pay = LinesPacket({"km_id", "type", "dbtotal", "Lendtotal"}, {{"3", "1", "0", "20"}});
  ASSERT_TRUE(Save(*admin_, true, Header(5, 10, 1, 0, QStringLiteral("sfkTotal=20")), Lines({{100, 1000, 10, 5}}), pay).ok());
  ASSERT_TRUE(Save(*admin_, true, Header(5, 10, 1), Lines({{100, 1000, 10, 7}})).ok());
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT dbo.fnGetCostPrice(100, 1, 0, 0)")), 6);
  // the next purchase from the supplier is offered at the last price
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT dbo.fnGetGoodsPrice(0, 5, 100, 10, 1000, '2026-02-01')")), 7);
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT yftotal FROM baseWLDW WHERE id = 10")), 100);  // 120 less 20 paid
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT sum(LendTotal) FROM djKmDetail WHERE dj_state = 2")), 20);

  // selling 5 takes 30 of cost; selling the other 15 takes exactly what is left
  Reply r = Save(*admin_, true, Header(1, 11, 1), Lines({{100, 1000, 5, 9}}));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT costtotal FROM djList WHERE id = %1").arg(r.result)), 30);
  r = Save(*admin_, true, Header(1, 11, 1), Lines({{100, 1000, 15, 9}}));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT costtotal FROM djList WHERE id = %1").arg(r.result)), 90);
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT Qty FROM baseGoodsStock WHERE goodsid = 100 AND stockid = 1")), 0);
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT Total FROM baseGoodsStock WHERE goodsid = 100 AND stockid = 1")), 0);
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT ystotal FROM baseWLDW WHERE id = 11")), 180);
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT dbo.fnGetWldwTotal00('ystotal', '2099-01-01', 11)")), 180);
  // the stock ledger agrees with the stock
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT sum(qty) FROM baseGoodsFlow WHERE goodsid = 100")), 0);
}

TEST_F(ProcsTest, RefusedSavesChangeNothing) {
  ASSERT_TRUE(Save(*admin_, true, Header(5, 10, 1), Lines({{100, 1000, 3, 5}})).ok());
  const double docs = Number(QStringLiteral("SELECT count(*) FROM djindex"));
  const double lines = Number(QStringLiteral("SELECT count(*) FROM djList"));
  const double counter = Number(QStringLiteral("SELECT count(*) FROM sysbillNo"));
  struct Case {
    const char* what;
    int type;
    qint64 partner, stock;
    std::vector<Line> lines;
    const char* text;
    const char* extra = "";
  };
  // a class of partners and a class of warehouses, each holding members
  ExecSql(QStringLiteral("INSERT INTO baseWLDW(id, code, fullname, name, sonnum) VALUES(20, 'DW20', '客户', '客户', 2);"
                         "INSERT INTO baseCK(id, code, fullname, name, sonnum) VALUES(3, 'CK03', '分仓', '分仓', 1);"));
  const std::vector<Case> cases = {
      {"more than the stock", 1, 11, 1, {{100, 1000, 1, 9}, {100, 1000, 4, 9}}, "库存数量不足"},
      {"a sale to a partner class", 1, 20, 1, {{100, 1000, 1, 5}}, "[客户]是往来单位类别，不能保存！"},
      {"a receipt into a warehouse class", 5, 10, 3, {{100, 1000, 1, 5}}, "[分仓]是仓库类别，不能保存！"},
      {"a negative partner", 5, -1, 1, {{100, 1000, 1, 5}}, "往来单位"},
      {"a negative warehouse", 5, 10, -1, {{100, 1000, 1, 5}}, "仓库[-1]不存在"},
      {"a negative handler", 5, 10, 1, {{100, 1000, 1, 5}}, "经手人[-1]不存在", "jsr_id=-1"},
      {"an unknown department", 5, 10, 1, {{100, 1000, 1, 5}}, "部门[77]不存在", "dep_id=77"},
      {"a unit of another goods", 5, 10, 1, {{100, 1010, 1, 5}}, "第1行的单位[1010]不是商品[测试商品]的单位"},
      {"a negative unit", 5, 10, 1, {{100, -1, 1, 5}}, "第1行的单位[-1]不是商品[测试商品]的单位"},
      {"an expiry date that is no day", 5, 10, 1, {{101, 1010, 1, 5, 0, 0, "P1", "2026-02-30"}},
       "第1行的[有效期至]“2026-02-30”不是有效的日期"},
      {"no partner", 5, 0, 1, {{100, 1000, 1, 5}}, "往来单位"},
      {"unknown partner", 5, 99, 1, {{100, 1000, 1, 5}}, "往来单位[99]不存在"},
      {"unknown warehouse", 5, 10, 9, {{100, 1000, 1, 5}}, "仓库[9]不存在"},
      {"no warehouse", 5, 10, 0, {{100, 1000, 1, 5}}, "仓库"},
      {"unknown goods", 5, 10, 1, {{555, 0, 1, 5}}, "商品[555]不存在"},
      {"no lines", 5, 10, 1, {}, "没有明细"},
  };
  for (const Case& c : cases) {
    Reply r = Save(*admin_, true, Header(c.type, c.partner, c.stock, 0, QString::fromUtf8(c.extra)), Lines(c.lines));
    EXPECT_FALSE(r.ok()) << c.what;
    EXPECT_TRUE(r.error.contains(Q(c.text))) << c.what << ": " << r.error.toStdString();
  }
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM djindex")), docs);
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM djList")), lines);
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM sysbillNo")), counter);
  EXPECT_EQ(Number(QStringLiteral("SELECT Qty FROM baseGoodsStock WHERE goodsid = 100")), 3);
  EXPECT_EQ(Number(QStringLiteral("SELECT ystotal FROM baseWLDW WHERE id = 11")), 0);
}

// Numbers that four-decimal fixed point cannot hold, text in number
// columns, days that are no days or lie outside 1900..2099 and a missing
// date are refused with the line and column; nothing is stored, stock and
// balances stay.
TEST_F(ProcsTest, BadNumbersAndDatesAreRefusedAndChangeNothing) {
  ASSERT_TRUE(Save(*admin_, true, Header(5, 10, 1), Lines({{100, 1000, 3, 5}})).ok());
  const double docs = Number(QStringLiteral("SELECT count(*) FROM djindex"));
  struct Case {
    const char* qty;
    const char* price;
    const char* date;
    const char* text;
  } cases[] = {
      {"nan", "5", "2026-01-10", "第1行的[数量]“nan”不是有效的数字"},
      {"inf", "5", "2026-01-10", "第1行的[数量]“inf”不是有效的数字"},
      {"-inf", "5", "2026-01-10", "不是有效的数字"},
      {"abc", "5", "2026-01-10", "第1行的[数量]“abc”不是有效的数字"},
      {"1e300", "5", "2026-01-10", "第1行的[数量]“1e300”超出了允许的范围"},
      {"2", "1e13", "2026-01-10", "第1行的[单价]“1e13”超出了允许的范围"},
      {"2", "-1000000000001", "2026-01-10", "超出了允许的范围"},
      {"2", "5", "2026-02-30", "[单据日期]“2026-02-30”不是有效的日期"},
      {"2", "5", "2026-13-01", "[单据日期]“2026-13-01”不是有效的日期"},
      {"2", "5", "garbage", "[单据日期]“garbage”不是有效的日期"},
      {"2", "5", "9999-12-31", "[单据日期]“9999-12-31”超出了允许的范围（1900-01-01 至 2099-12-31）"},
      {"2", "5", "1899-12-31", "[单据日期]“1899-12-31”超出了允许的范围"},
      {"2", "5", "", "请输入单据日期"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ParamList h(Header(5, 10, 1));
    h.setValue(QStringLiteral("date"), QString::fromLatin1(c.date));
    const QByteArray lines = LinesPacket({"goodsid", "unitid", "qty", "Price", "Total", "taxTotalSum"},
                                         {{"100", "1000", c.qty, c.price, "10", "10"}});
    for (bool post : {false, true}) {
      Reply r = Save(*admin_, post, h.text(), lines);
      EXPECT_FALSE(r.ok());
      EXPECT_TRUE(r.error.contains(Q(c.text))) << r.error.toStdString();
    }
  }
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM djindex")), docs);
  EXPECT_EQ(Number(QStringLiteral("SELECT Qty FROM baseGoodsStock WHERE goodsid = 100")), 3);
  EXPECT_EQ(Number(QStringLiteral("SELECT Total FROM baseGoodsStock WHERE goodsid = 100")), 15);
  EXPECT_EQ(Number(QStringLiteral("SELECT yftotal FROM baseWLDW WHERE id = 10")), 15);
  // the largest amount that is held goes through
  const QByteArray big = LinesPacket({"goodsid", "unitid", "qty", "Price", "Total", "taxTotalSum"},
                                     {{"100", "1000", "1", "1000000000000", "1000000000000", "1000000000000"}});
  EXPECT_TRUE(Save(*admin_, false, Header(5, 10, 1), big).ok());
}

TEST_F(ProcsTest, RetriedSaveWithTheSameRequestKeyGivesTheFirstDocument) {
  const QString header = Header(5, 10, 1, 0, QStringLiteral("RequestKey=7f3a-001"));
  Reply a = Save(*admin_, true, header, Lines({{100, 1000, 4, 5}}));
  Reply b = Save(*admin_, true, header, Lines({{100, 1000, 4, 5}}));
  ASSERT_TRUE(a.ok()) << a.error.toStdString();
  ASSERT_TRUE(b.ok()) << b.error.toStdString();
  EXPECT_EQ(a.result, b.result);
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM djindex")), 1);
  EXPECT_EQ(Number(QStringLiteral("SELECT Qty FROM baseGoodsStock WHERE goodsid = 100")), 4);
  // another key is another document
  Reply c = Save(*admin_, true, Header(5, 10, 1, 0, QStringLiteral("RequestKey=7f3a-002")), Lines({{100, 1000, 4, 5}}));
  ASSERT_TRUE(c.ok());
  EXPECT_NE(c.result, a.result);
}

TEST_F(ProcsTest, OperatorNeedsTheRightOfTheDocumentType) {
  auto clerk = login(QStringLiteral("2"));
  Reply r = Save(*clerk, true, Header(5, 10, 1), Lines({{100, 1000, 1, 5}}));
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error, Q("您没有执行该操作的权限!"));
  r = Save(*clerk, false, Header(1, 11, 1), Lines({{100, 1000, 1, 5}}));
  EXPECT_FALSE(r.ok());
  r = Save(*clerk, false, Header(5, 10, 1), Lines({{100, 1000, 1, 5}}));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(Number(QStringLiteral("SELECT rec_id FROM djindex WHERE id = %1").arg(r.result)), 2);
  // the administrator's draft is not the clerk's to change
  Reply mine = Save(*admin_, false, Header(5, 10, 1), Lines({{100, 1000, 1, 5}}));
  ASSERT_TRUE(mine.ok());
  r = Save(*clerk, false, Header(5, 10, 1, mine.result), Lines({{100, 1000, 9, 5}}));
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.error.contains(Q("其他操作员"))) << r.error.toStdString();
  EXPECT_EQ(Number(QStringLiteral("SELECT qty FROM djList WHERE id = %1").arg(mine.result)), 1);
}

TEST_F(ProcsTest, ReceiptsFillTheSourceOrderAndIgnoreForeignLineIds) {
  Reply o = Save(*admin_, true, Header(8, 10, 1), Lines({{100, 1000, 10, 5}, {100, 1001, 1, 45}}));
  ASSERT_TRUE(o.ok()) << o.error.toStdString();
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM baseGoodsStock")), 0);  // an order moves no stock
  auto src = Proc(*admin_, QStringLiteral("P_JXC_DJ_GetDJList"), QStringLiteral("id=%1").arg(o.result));
  const qint64 l1 = src->fieldByName(QStringLiteral("orderid")).asInteger();
  src->next();
  const qint64 l2 = src->fieldByName(QStringLiteral("orderid")).asInteger();

  // the picker lists the open lines
  auto open = Proc(*admin_, QStringLiteral("P_JXC_DJ_GetDJList"),
                      QStringLiteral("QueryType=xuandan\r\ndjStr= (%1, 0)").arg(o.result));
  ASSERT_EQ(open->recordCount(), 2);
  EXPECT_EQ(open->fieldByName(QStringLiteral("s_orderid")).asInteger(), l1);

  // a pulled line carries its source line in orderid as well: a new document ignores it
  Reply a = Save(*admin_, true, Header(5, 10, 1), Lines({{100, 1000, 4, 5, l1, l1}}));
  ASSERT_TRUE(a.ok()) << a.error.toStdString();
  EXPECT_NE(Number(QStringLiteral("SELECT orderid FROM djList WHERE id = %1").arg(a.result)), l1);
  EXPECT_EQ(Number(QStringLiteral("SELECT toQty FROM djList WHERE orderid = %1").arg(l1)), 4);
  EXPECT_EQ(Number(QStringLiteral("SELECT qty FROM djList WHERE orderid = %1").arg(l1)), 10);
  EXPECT_EQ(Number(QStringLiteral("SELECT isOver FROM djindex WHERE id = %1").arg(o.result)), 0);
  open = Proc(*admin_, QStringLiteral("P_JXC_DJ_GetDJList"), QStringLiteral("QueryType=xuandan\r\ndjStr=(%1)").arg(o.result));
  ASSERT_EQ(open->recordCount(), 2);
  EXPECT_DOUBLE_EQ(open->fieldByName(QStringLiteral("qty")).asFloat(), 6);

  ASSERT_TRUE(Save(*admin_, true, Header(5, 10, 1), Lines({{100, 1000, 6, 5, l1}, {100, 1001, 1, 45, l2}})).ok());
  EXPECT_EQ(Number(QStringLiteral("SELECT isOver FROM djindex WHERE id = %1").arg(o.result)), 1);
  EXPECT_EQ(Proc(*admin_, QStringLiteral("P_JXC_DJ_GetDJIndex"),
                 QStringLiteral("dj_state=2\r\ndjStr=(8)\r\nfilter=;isred=1;isOver=0\r\nBeginDate=2000-01-01\r\nEndDate=2099-01-01"))
                ->recordCount(),
            0);
  EXPECT_EQ(Number(QStringLiteral("SELECT sum(Qty) FROM baseGoodsStock WHERE goodsid = 100")), 20);
}

// Taking back a receipt whose batch was partly used up: the refusal names
// the batch and the warehouse's whole stock beside the batch's.
TEST_F(ProcsTest, RedReversalShortOfABatchNamesTheBatch) {
  Reply a = Save(*admin_, true, Header(5, 10, 1), Lines({{101, 1010, 10, 5, 0, 0, QStringLiteral("B-0110")}}));
  Reply b = Save(*admin_, true, Header(5, 10, 1), Lines({{101, 1010, 30, 5, 0, 0, QStringLiteral("B-0120")}}));
  ASSERT_TRUE(a.ok()) << a.error.toStdString();
  ASSERT_TRUE(b.ok()) << b.error.toStdString();
  {  // 6 of the first batch went out
    ProfileInfo p;
    ASSERT_TRUE(core_->findProfile(QStringLiteral("acc"), &p));
    QString e;
    sqlite3* db = OpenDatabase(core_->profilePath(p), false, &e);
    ASSERT_TRUE(db) << e.toStdString();
    EXPECT_TRUE(Exec(db, QStringLiteral("UPDATE baseGoodsStock SET Qty = 4, Total = 20 WHERE ph = 'B-0110'"), &e))
        << e.toStdString();
    sqlite3_close(db);
  }
  Reply r = AppServerApi(*admin_).execProc(QStringLiteral("P_JXC_DJ_CopyRed"),
                                           QStringLiteral("isRed=-1\r\nbillid=%1\r\nczy_id=1\r\ndj_state=2").arg(a.result));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error, Q("商品[批次商品]在仓库[总仓]批次[B-0110]的库存数量不足（该批次现有 4，需要 10；仓库共有 34），"
                       "不允许负库存，不能红冲！"));
  // goods without batches keep the plain text
  ASSERT_TRUE(Save(*admin_, true, Header(5, 10, 1), Lines({{100, 1000, 5, 5}})).ok());
  Reply out = Save(*admin_, true, Header(1, 11, 1), Lines({{100, 1000, 8, 9}}));
  EXPECT_FALSE(out.ok());
  EXPECT_EQ(out.error, Q("商品[测试商品]在仓库[总仓]的库存数量不足（现有库存 5，需要 8），不允许负库存，不能过账！"));
}

TEST_F(ProcsTest, RedReversalTakesTheEffectsBack) {
  Reply a = Save(*admin_, true, Header(5, 10, 1), Lines({{100, 1000, 10, 5}}));
  Reply b = Save(*admin_, true, Header(5, 10, 1), Lines({{100, 1000, 10, 7}}));
  ASSERT_TRUE(a.ok() && b.ok());
  Reply r = AppServerApi(*admin_).execProc(QStringLiteral("P_JXC_DJ_CopyRed"),
                                           QStringLiteral("isRed=-1\r\nbillid=%1\r\nczy_id=1\r\ndj_state=2").arg(a.result));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(Number(QStringLiteral("SELECT isred FROM djindex WHERE id = %1").arg(a.result)), 1);
  EXPECT_EQ(Number(QStringLiteral("SELECT isredword FROM djindex WHERE id = %1").arg(r.result)), 1);
  EXPECT_EQ(Number(QStringLiteral("SELECT qty FROM djList WHERE id = %1").arg(r.result)), -10);
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT Qty FROM baseGoodsStock WHERE goodsid = 100")), 10);
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT Total FROM baseGoodsStock WHERE goodsid = 100")), 70);
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT yftotal FROM baseWLDW WHERE id = 10")), 70);
  r = AppServerApi(*admin_).execProc(QStringLiteral("P_JXC_DJ_CopyRed"),
                                     QStringLiteral("isRed=-1\r\nbillid=%1\r\nczy_id=1\r\ndj_state=2").arg(a.result));
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error, Q("不能对已红冲单据再次红冲操作！"));
  // a copy into a draft
  r = AppServerApi(*admin_).execProc(QStringLiteral("P_JXC_DJ_CopyRed"),
                                     QStringLiteral("isRed=1\r\nbillid=%1\r\ndj_type=8\r\nbillCode=JD-COPY\r\ndj_state=2").arg(b.result));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  auto h = Query(QStringLiteral("SELECT djType, dj_state, code FROM djindex WHERE id = %1").arg(r.result));
  EXPECT_EQ(h->field(0).asInteger(), 8);
  EXPECT_EQ(h->field(1).asInteger(), 1);
  EXPECT_EQ(h->field(2).asString(), QStringLiteral("JD-COPY"));
}

TEST_F(ProcsTest, BatchGoodsKeepTheirBatches) {
  ASSERT_TRUE(Save(*admin_, true, Header(5, 10, 1),
                   Lines({{101, 1010, 5, 2, 0, 0, "A1", "2027-01-01"}, {101, 1010, 5, 3, 0, 0, "A2", "2026-06-01"}}))
                  .ok());
  auto b = Proc(*admin_, QStringLiteral("PX_Get_Goods"),
                   QStringLiteral("QueryType=XZSPPC\r\ngoodsStr=;id=101\r\nckStr=;id=1;czy_id=1"));
  ASSERT_EQ(b->recordCount(), 2);
  EXPECT_EQ(b->fieldByName(QStringLiteral("ph")).asString(), QStringLiteral("A2"));  // the earliest expiry first
  // a sale without a batch takes the earliest expiry first
  Reply r = Save(*admin_, true, Header(1, 11, 1), Lines({{101, 1010, 7, 9}}));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT costtotal FROM djList WHERE id = %1").arg(r.result)), 5 * 3 + 2 * 2);
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT Qty FROM baseGoodsStock WHERE ph = 'A1'")), 3);
  // reversing the sale puts each batch back as it was
  Reply red = AppServerApi(*admin_).execProc(QStringLiteral("P_JXC_DJ_CopyRed"),
                                             QStringLiteral("isRed=-1\r\nbillid=%1\r\ndj_state=2").arg(r.result));
  ASSERT_TRUE(red.ok()) << red.error.toStdString();
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT Qty FROM baseGoodsStock WHERE ph = 'A1'")), 5);
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT Qty FROM baseGoodsStock WHERE ph = 'A2'")), 5);
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT Total FROM baseGoodsStock WHERE ph = 'A2'")), 15);
}

TEST_F(ProcsTest, ReceiptsSettleOpenSales) {
  ASSERT_TRUE(Save(*admin_, true, Header(5, 10, 1), Lines({{100, 1000, 10, 5}})).ok());
  Reply sale = Save(*admin_, true, Header(1, 11, 1), Lines({{100, 1000, 10, 10}}));
  ASSERT_TRUE(sale.ok()) << sale.error.toStdString();
  const QString open = QStringLiteral("QueryType=WSKDJ\r\nid=0\r\nwldwStr=;czy_id=1;id=11\r\nBeginDate=1988-01-01\r\nEndDate=2030-01-01");
  auto before = Proc(*admin_, QStringLiteral("P_JXC_DJ_GetDJList"), open);
  ASSERT_EQ(before->recordCount(), 1);
  EXPECT_DOUBLE_EQ(before->fieldByName(QStringLiteral("weiTotal")).asFloat(), 100);
  // a receipt of 60 against the sale
  QByteArray lines = LinesPacket({"s_id", "Total"}, {{QString::number(sale.result), "60"}});
  Reply rec = Save(*admin_, true, Header(21, 11, 0, 0, QStringLiteral("total=60")), lines);
  ASSERT_TRUE(rec.ok()) << rec.error.toStdString();
  auto after = Proc(*admin_, QStringLiteral("P_JXC_DJ_GetDJList"), open);
  ASSERT_EQ(after->recordCount(), 1);
  EXPECT_DOUBLE_EQ(after->fieldByName(QStringLiteral("weiTotal")).asFloat(), 40);
  auto settled = Proc(*admin_, QStringLiteral("P_JXC_DJ_GetDJList"), QStringLiteral("QueryType=SKD_DJ\r\nid=%1").arg(rec.result));
  ASSERT_EQ(settled->recordCount(), 1);
  EXPECT_EQ(settled->fieldByName(QStringLiteral("s_id")).asInteger(), sale.result);
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT ystotal FROM baseWLDW WHERE id = 11")), 40);
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT sfkTotalLj FROM djindex WHERE id = %1").arg(sale.result)), 60);
  auto history = Proc(*admin_, QStringLiteral("P_JXC_Get_Other"),
                      QStringLiteral("QueryType=SFKGC\r\nFilter=;itype=1;djid=%1").arg(sale.result));
  ASSERT_EQ(history->recordCount(), 1);
  EXPECT_DOUBLE_EQ(history->fieldByName(QStringLiteral("sfkTotal")).asFloat(), 60);
  EXPECT_EQ(history->fieldByName(QStringLiteral("id")).asInteger(), rec.result);

  // the price history and the distribution of the goods
  auto prices = Proc(*admin_, QStringLiteral("P_JXC_Get_Other"),
                     QStringLiteral("QueryType=LISHIJIAGE\r\nFilter=;itype=1\r\nwldwStr=;czy_id=1;id=11;issub=1\r\n"
                                    "GoodsStr=;czy_id=1;id=100;issub=1"));
  ASSERT_EQ(prices->recordCount(), 1);
  EXPECT_DOUBLE_EQ(prices->fieldByName(QStringLiteral("price")).asFloat(), 10);
  EXPECT_EQ(prices->fieldByName(QStringLiteral("fullName")).asString(), Q("客户乙"));
  auto dist = Proc(*admin_, QStringLiteral("P_JXC_Get_Base"),
                   QStringLiteral("QueryType=SPCKFB\r\nFilter=;spid=100;ckType=1\r\nckStr=;czy_id=1;isList=1\r\n"
                                  "GoodsStr=;czy_id=1;id=100;issub=1"));
  ASSERT_EQ(dist->recordCount(), 2);
  EXPECT_DOUBLE_EQ(dist->sum(QStringLiteral("stockQty")), 0);  // 10 in, 10 sold
  auto panel = Proc(*admin_, QStringLiteral("P_JXC_Get_Other"),
                    QStringLiteral("QueryType=SPCKFBLIST\r\nFilter=;ckType=1\r\nGoodsStr=;czy_id=1;id=100;issub=1"));
  ASSERT_EQ(panel->recordCount(), 1);
  EXPECT_DOUBLE_EQ(panel->fieldByName(QStringLiteral("zjzhjj")).asFloat(), 5);
}

// The same save and read over the TCP transport: the packets travel as data
// arguments and come back whole.
TEST_F(ProcsTest, SaveAndReadOverTcp) {
  net::TcpServerOptions o;
  o.port = 0;
  net::TcpServer tcp(core_, o);
  QString e;
  ASSERT_TRUE(tcp.start(&e)) << e.toStdString();
  link::RemoteServer remote;
  ASSERT_TRUE(remote.connect(QStringLiteral("127.0.0.1"), tcp.port())) << remote.lastError().toStdString();
  AppServerApi api(remote);
  ASSERT_TRUE(api.initDataBase(QStringLiteral("acc")).ok());
  ASSERT_TRUE(api.login(QStringLiteral("UserId=1\r\nPassword=")).ok());
  Reply r = Save(remote, true, Header(5, 10, 1, 0, QStringLiteral("RequestKey=tcp-1")), Lines({{100, 1000, 6, 5}, {101, 1010, 2, 3}}));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  auto lines = Proc(remote, QStringLiteral("P_JXC_DJ_GetDJList"), QStringLiteral("id=%1").arg(r.result));
  EXPECT_EQ(lines->recordCount(), 2);
  EXPECT_EQ(Save(remote, true, Header(5, 10, 1, 0, QStringLiteral("RequestKey=tcp-1")), Lines({{100, 1000, 6, 5}})).result, r.result);
  tcp.stop();
}

// The purchase exchange: the first line set goes back to the supplier with
// negated quantities, the third argument's lines come in.
TEST_F(ProcsTest, ExchangeMovesBothLineSets) {
  ASSERT_TRUE(Save(*admin_, true, Header(5, 10, 1), Lines({{100, 1000, 10, 5}})).ok());
  std::vector<Value> data{Value::packet(Lines({{100, 1000, -2, 5}})), Value(), Value::packet(Lines({{101, 1010, 3, 4}}))};
  Reply r = AppServerApi(*admin_).execService(QStringLiteral("THJService"), QStringLiteral("SaveToDB"),
                                              Header(7, 10, 1, 0, QStringLiteral("total=2")), data);
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT sum(Qty) FROM baseGoodsStock WHERE goodsid = 100")), 8);
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT sum(Qty) FROM baseGoodsStock WHERE goodsid = 101")), 3);
  auto out = Proc(*admin_, QStringLiteral("P_JXC_DJ_GetDJList"), QStringLiteral("id=%1\r\nQueryType=JHHHD_ChuKu").arg(r.result));
  auto in = Proc(*admin_, QStringLiteral("P_JXC_DJ_GetDJList"), QStringLiteral("id=%1\r\nQueryType=JHHHD_RuKu").arg(r.result));
  ASSERT_EQ(out->recordCount(), 1);
  ASSERT_EQ(in->recordCount(), 1);
  EXPECT_DOUBLE_EQ(out->fieldByName(QStringLiteral("qty")).asFloat(), -2);
  EXPECT_EQ(in->fieldByName(QStringLiteral("goodsid")).asInteger(), 101);
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT yftotal FROM baseWLDW WHERE id = 10")), 52);
}

// A type with two approval levels posts only a draft whose second level is given.
TEST_F(ProcsTest, PostingWaitsForTheApprovals) {
  tovrin::test::FixtureSql(*admin_, QStringLiteral("UPDATE sysdjb SET inputnum = 2, InputID2 = ',1,' WHERE id = 5"));
  Reply r = Save(*admin_, true, Header(5, 10, 1), Lines({{100, 1000, 1, 5}}));
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error, Q("这张单据采用分级审核，现在还没有审核完，不能过账！"));
  Reply draft = Save(*admin_, false, Header(5, 10, 1), Lines({{100, 1000, 1, 5}}));
  ASSERT_TRUE(draft.ok());
  EXPECT_FALSE(Save(*admin_, true, Header(5, 10, 1, draft.result), Lines({{100, 1000, 1, 5}})).ok());
  // approvals are not client SQL, but the approval procedure's
  EXPECT_FALSE(AppServerApi(*admin_).execUpdate(QStringLiteral("UPDATE djindex SET inputid2 = 1 WHERE id = %1").arg(draft.result)).ok());
  Reply audit = AppServerApi(*admin_).execProc(QStringLiteral("P_JXC_DJ_SetAudit"),
                                               QStringLiteral("id=%1\r\nlevel=2\r\napprove=1").arg(draft.result));
  ASSERT_TRUE(audit.ok()) << audit.error.toStdString();
  // approved: no more changes as a draft, but it posts
  EXPECT_FALSE(Save(*admin_, false, Header(5, 10, 1, draft.result), Lines({{100, 1000, 2, 5}})).ok());
  r = Save(*admin_, true, Header(5, 10, 1, draft.result), Lines({{100, 1000, 1, 5}}));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(Number(QStringLiteral("SELECT inputid2 FROM djindex WHERE id = %1").arg(draft.result)), 1);
}

}  // namespace tovrin::server::test
