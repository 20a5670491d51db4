// Posting figures worked out by hand: the partner balance of returns with
// money paid back, advances used, return requests, the valuation of goods
// that go back, come free or come back from a sale, and document numbers.
#include "ProcsFixture.h"

namespace tovrin::server::test {

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

class PostingTest : public ProcsTest {
 protected:
  // The advance accounts of the interface, as the account sets carry them.
  void SetUp() override {
    ProcsTest::SetUp();
    ProfileInfo p;
    ASSERT_TRUE(core_->findProfile(QStringLiteral("acc"), &p));
    QString e;
    sqlite3* db = OpenDatabase(core_->profilePath(p), false, &e);
    ASSERT_TRUE(db) << e.toStdString();
    ASSERT_TRUE(Exec(db, Q("INSERT INTO baseKM(id, code, fullname, name, kmtype) VALUES(13, '113', '预收账款', '预收账款', 4),"
                           " (14, '114', '预付账款', '预付账款', 4);"
                           "INSERT INTO baseKMInterface(name, km_id) VALUES('预收账款', 13), ('预付账款', 14);"),
                     &e))
        << e.toStdString();
    sqlite3_close(db);
  }

  // One settlement row: money received (db) or paid (lend) through an account.
  static QByteArray Accounts(qint64 km, double received, double paid) {
    return LinesPacket({"km_id", "type", "dbtotal", "Lendtotal"},
                       {{QString::number(km), "1", QString::number(received), QString::number(paid)}});
  }
  qint64 Post(int type, qint64 partner, qint64 stock, const std::vector<Line>& lines, const QString& extra = {},
              const QByteArray& accounts = {}) {
    Reply r = Save(*admin_, true, Header(type, partner, stock, 0, extra), Lines(lines), accounts);
    EXPECT_TRUE(r.ok()) << type << ": " << r.error.toStdString();
    return r.result;
  }
  qint64 FirstLine(qint64 bill) { return qint64(Number(QStringLiteral("SELECT min(orderid) FROM djList WHERE id = %1").arg(bill))); }
  double Balance(const char* column, qint64 partner) {
    return Number(QStringLiteral("SELECT %1 FROM baseWLDW WHERE id = %2").arg(QLatin1String(column)).arg(partner));
  }
  double StockQty() { return Number(QStringLiteral("SELECT sum(Qty) FROM baseGoodsStock WHERE goodsid = 100")); }
  double StockValue() { return Number(QStringLiteral("SELECT sum(Total) FROM baseGoodsStock WHERE goodsid = 100")); }
  std::pair<double, double> Stock(qint64 warehouse) {
    return {Number(QStringLiteral("SELECT ifnull(sum(Qty), 0) FROM baseGoodsStock WHERE goodsid = 100 AND stockid = %1").arg(warehouse)),
            Number(QStringLiteral("SELECT ifnull(sum(Total), 0) FROM baseGoodsStock WHERE goodsid = 100 AND stockid = %1").arg(warehouse))};
  }
  // What a partner holds of the goods under a custody kind: quantity and value.
  std::pair<double, double> Held(const char* kind, qint64 partner) {
    const QString where = QStringLiteral("FROM baseOtherStock WHERE itype = '%1' AND wldw_id = %2 AND goodsid = 100")
                              .arg(Q(kind))
                              .arg(partner);
    return {Number(QStringLiteral("SELECT ifnull(sum(qty), 0) ") + where), Number(QStringLiteral("SELECT ifnull(sum(total), 0) ") + where)};
  }
  double LineCost(qint64 bill) { return Number(QStringLiteral("SELECT costtotal FROM djList WHERE id = %1").arg(bill)); }
  void Reverse(qint64 id) {
    Reply red = AppServerApi(*admin_).execProc(QStringLiteral("P_JXC_DJ_CopyRed"),
                                               QStringLiteral("isRed=-1\r\nbillid=%1\r\ndj_state=2").arg(id));
    ASSERT_TRUE(red.ok()) << red.error.toStdString();
  }
};

}  // namespace

// Money paid back on a return moves the balance against the return: a
// return of 28 with 10 refunded lowers the payable by 18.
TEST_F(PostingTest, RefundOnAReturnCountsInTheReturnsDirection) {
  Post(5, 10, 1, {{100, 1000, 20, 6}});
  Post(1, 11, 1, {{100, 1000, 10, 10}});
  struct Case {
    int type;
    qint64 partner;
    const char* balance;
    Line line;
    QByteArray accounts;
    double refund, change;
  };
  const std::vector<Case> cases = {
      {6, 10, "yftotal", {100, 1000, 4, 7}, Accounts(3, 10, 0), 10, -18},   // 28 back, 10 refunded
      {2, 11, "ystotal", {100, 1000, 2, 10}, Accounts(3, 0, 5), 5, -15},    // 20 back, 5 paid out
      {52, 11, "ystotal", {100, 1000, 2, 10}, Accounts(3, 0, 5), 5, -15},
  };
  for (const Case& c : cases) {
    const double before = Balance(c.balance, c.partner);
    const qint64 id = Post(c.type, c.partner, 1, {c.line}, QStringLiteral("sfkTotal=%1").arg(c.refund), c.accounts);
    EXPECT_DOUBLE_EQ(Balance(c.balance, c.partner) - before, c.change) << c.type;
    // the red reversal takes it back
    Reply red = AppServerApi(*admin_).execProc(QStringLiteral("P_JXC_DJ_CopyRed"),
                                               QStringLiteral("isRed=-1\r\nbillid=%1\r\ndj_state=2").arg(id));
    ASSERT_TRUE(red.ok()) << red.error.toStdString();
    EXPECT_DOUBLE_EQ(Balance(c.balance, c.partner), before) << c.type;
  }
}

// An order paid 30 in advance; the receipt pulled from it pays the 30 from
// the advance account: the payable is 50 - 30, the advance is used up.
TEST_F(PostingTest, AdvanceUsedOnAReceiptLowersTheAdvance) {
  const qint64 order = Post(8, 10, 1, {{100, 1000, 10, 5}}, QStringLiteral("sfkTotal=30"), Accounts(3, 0, 30));
  EXPECT_DOUBLE_EQ(Balance("yufutotal", 10), 30);
  const qint64 receipt = Post(5, 10, 1, {{100, 1000, 10, 5, FirstLine(order)}}, QStringLiteral("sfkTotal=30"),
                              Accounts(14, 0, 30));
  EXPECT_DOUBLE_EQ(Balance("yftotal", 10), 20);
  EXPECT_DOUBLE_EQ(Balance("yufutotal", 10), 0);
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT dbo.fnGetWldwTotal00('yufutotal', '2099-01-01', 10)")), 0);
  ASSERT_TRUE(AppServerApi(*admin_)
                  .execProc(QStringLiteral("P_JXC_DJ_CopyRed"), QStringLiteral("isRed=-1\r\nbillid=%1\r\ndj_state=2").arg(receipt))
                  .ok());
  EXPECT_DOUBLE_EQ(Balance("yftotal", 10), 0);
  EXPECT_DOUBLE_EQ(Balance("yufutotal", 10), 30);

  // the sales side: 20 received in advance on an order, the sale of 50
  // takes them from 预收账款
  Post(5, 10, 1, {{100, 1000, 10, 5}});
  const qint64 salesOrder = Post(4, 11, 1, {{100, 1000, 5, 10}}, QStringLiteral("sfkTotal=20"), Accounts(3, 20, 0));
  EXPECT_DOUBLE_EQ(Balance("yushoutotal", 11), 20);
  Post(1, 11, 1, {{100, 1000, 5, 10, FirstLine(salesOrder)}}, QStringLiteral("sfkTotal=20"), Accounts(13, 20, 0));
  EXPECT_DOUBLE_EQ(Balance("ystotal", 11), 30);
  EXPECT_DOUBLE_EQ(Balance("yushoutotal", 11), 0);
}

// A return request asks only: the receipt stays open for the return that
// sends the goods back, and that return completes it.
TEST_F(PostingTest, ReturnRequestLeavesItsReceiptOpen) {
  const qint64 receipt = Post(5, 10, 1, {{100, 1000, 10, 5}});
  const qint64 line = FirstLine(receipt);
  Post(72, 10, 1, {{100, 1000, 10, 5, line}});
  EXPECT_EQ(Number(QStringLiteral("SELECT isOver FROM djindex WHERE id = %1").arg(receipt)), 0);
  EXPECT_EQ(Number(QStringLiteral("SELECT toQty FROM djList WHERE orderid = %1").arg(line)), 0);
  EXPECT_DOUBLE_EQ(StockQty(), 10);
  Post(6, 10, 1, {{100, 1000, 10, 5, line}});
  EXPECT_EQ(Number(QStringLiteral("SELECT isOver FROM djindex WHERE id = %1").arg(receipt)), 1);
}

// Goods going back to the supplier leave at the price he credits, free
// goods come in at no value, so the stock value follows the payable.
TEST_F(PostingTest, ValuationOfReturnedFreeAndExchangedGoods) {
  Post(5, 10, 1, {{100, 1000, 10, 5}});
  Post(5, 10, 1, {{100, 1000, 10, 7}});
  ASSERT_DOUBLE_EQ(StockValue(), 120);  // 20 at an average of 6
  struct Step {
    const char* what;
    int type;
    std::vector<Line> lines;
    double qty, value, lineCost;
  };
  const std::vector<Step> steps = {
      {"return 4 at 7", 6, {{100, 1000, 4, 7}}, 16, 92, 28},            // not 4 x 6 = 24
      {"gift receipt of 4", 59, {{100, 1000, 4, 3}}, 20, 92, 0},        // not 4 x 5.75
      {"gift line of a receipt", 5, {{100, 1000, 5, 0}}, 25, 92, 0},
      {"exchange out 2 at 7", 7, {{100, 1000, -2, 7}}, 23, 78, -14},    // not 2 x 3.68
  };
  for (const Step& s : steps) {
    const qint64 id = Post(s.type, 10, 1, s.lines);
    EXPECT_DOUBLE_EQ(StockQty(), s.qty) << s.what;
    EXPECT_DOUBLE_EQ(StockValue(), s.value) << s.what;
    EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT costtotal FROM djList WHERE id = %1").arg(id)), s.lineCost) << s.what;
  }
  // what the supplier is owed and what the stock is worth agree: 120 - 28 - 14
  EXPECT_DOUBLE_EQ(Balance("yftotal", 10), 78);
}

// A sales return pulled from its sale comes back at the cost the sale took.
TEST_F(PostingTest, SalesReturnComesBackAtTheCostOfItsSale) {
  Post(5, 10, 1, {{100, 1000, 10, 6}});
  const qint64 sale = Post(1, 11, 1, {{100, 1000, 5, 10}});  // takes 30
  Post(5, 10, 1, {{100, 1000, 5, 9}});                       // 10 worth 75, an average of 7.5
  Post(2, 11, 1, {{100, 1000, 2, 10, FirstLine(sale)}});
  EXPECT_DOUBLE_EQ(StockQty(), 12);
  EXPECT_DOUBLE_EQ(StockValue(), 87);  // 75 + 2 x 6, not 2 x 7.5
}

// The line columns the forms send come back as they were sent: a gift
// line keeps its former price, the weight total and the partner's code of
// the goods stay.
TEST_F(PostingTest, LineColumnsTheFormsSendComeBack) {
  const QByteArray lines =
      LinesPacket({"goodsid", "unitid", "qty", "Price", "Total", "RowType", "RowTypeName", "zhongliang", "zhongliangAll",
                   "duifangbianhao", "kpTotal"},
                  {{"100", "1000", "4", "0", "0", "12.5", Q("赠品"), "0.25", "1", "DF-100", "0"}});
  Reply r = Save(*admin_, false, Header(5, 10, 1), lines);
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  auto back = Proc(*admin_, QStringLiteral("P_JXC_DJ_GetDJList"), QStringLiteral("id=%1").arg(r.result));
  ASSERT_EQ(back->recordCount(), 1);
  EXPECT_DOUBLE_EQ(back->fieldByName(QStringLiteral("RowType")).asFloat(), 12.5);
  EXPECT_EQ(back->fieldByName(QStringLiteral("RowTypeName")).asString(), Q("赠品"));
  EXPECT_DOUBLE_EQ(back->fieldByName(QStringLiteral("zhongliang")).asFloat(), 0.25);
  EXPECT_DOUBLE_EQ(back->fieldByName(QStringLiteral("zhongliangAll")).asFloat(), 1);
  EXPECT_EQ(back->fieldByName(QStringLiteral("duifangbianhao")).asString(), QStringLiteral("DF-100"));
}

// Where a number is taken when drawn, a number another document carries is
// refused; the document saved again keeps its own.
TEST_F(PostingTest, DuplicateNumberIsRefused) {
  const QString code = QStringLiteral("code=JH-0001");
  Reply draft = Save(*admin_, false, Header(5, 10, 1, 0, code), Lines({{100, 1000, 1, 5}}));
  ASSERT_TRUE(draft.ok()) << draft.error.toStdString();
  Reply again = Save(*admin_, true, Header(5, 10, 1, 0, code), Lines({{100, 1000, 1, 5}}));
  EXPECT_FALSE(again.ok());
  EXPECT_EQ(again.error, Q("单据编号[JH-0001]已经被其他进货单使用，不能保存！"));
  Reply same = Save(*admin_, true, Header(5, 10, 1, draft.result, code), Lines({{100, 1000, 1, 5}}));
  EXPECT_TRUE(same.ok()) << same.error.toStdString();
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM djindex")), 1);
}

// A sale takes its goods at the moving average and fills the order it
// names; its reversal gives both back. Receipts of 10 at 5 and 10 at 7: 20
// worth 120, an average of 6. The order of 8 at 10 is shipped by a sale of
// 3 (cost 18) and a sale of 5 (cost 30).
TEST_F(PostingTest, ASaleLeavesAtTheAverageAndFillsItsOrder) {
  Post(5, 10, 1, {{100, 1000, 10, 5}});
  Post(5, 10, 1, {{100, 1000, 10, 7}});
  const qint64 order = Post(4, 11, 1, {{100, 1000, 8, 10}});
  const qint64 line = FirstLine(order);
  EXPECT_DOUBLE_EQ(StockQty(), 20);  // an order moves no stock
  EXPECT_DOUBLE_EQ(Balance("ystotal", 11), 0);
  auto isOver = [&] { return Number(QStringLiteral("SELECT isOver FROM djindex WHERE id = %1").arg(order)); };
  auto shipped = [&] { return Number(QStringLiteral("SELECT toQty FROM djList WHERE orderid = %1").arg(line)); };

  const qint64 first = Post(1, 11, 1, {{100, 1000, 3, 10, line}});
  EXPECT_DOUBLE_EQ(StockQty(), 17);
  EXPECT_DOUBLE_EQ(StockValue(), 102);
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT costtotal FROM djList WHERE id = %1").arg(first)), 18);
  EXPECT_DOUBLE_EQ(Balance("ystotal", 11), 30);
  EXPECT_EQ(shipped(), 3);
  EXPECT_EQ(isOver(), 0);

  const qint64 second = Post(1, 11, 1, {{100, 1000, 5, 10, line}});
  EXPECT_DOUBLE_EQ(StockValue(), 72);
  EXPECT_DOUBLE_EQ(Balance("ystotal", 11), 80);
  EXPECT_EQ(shipped(), 8);
  EXPECT_EQ(isOver(), 1);

  ASSERT_TRUE(AppServerApi(*admin_)
                  .execProc(QStringLiteral("P_JXC_DJ_CopyRed"), QStringLiteral("isRed=-1\r\nbillid=%1\r\ndj_state=2").arg(second))
                  .ok());
  EXPECT_DOUBLE_EQ(StockQty(), 17);
  EXPECT_DOUBLE_EQ(StockValue(), 102);
  EXPECT_DOUBLE_EQ(Balance("ystotal", 11), 30);
  EXPECT_EQ(shipped(), 3);
  EXPECT_EQ(isOver(), 0);
}

// Borrowed goods bought in the end are bought goods: they stay where they
// lie and are worth their price from then on. 10 borrowed at 6 into an
// empty warehouse (60), 4 given back at what they were borrowed at (24), 5
// of the 6 left bought at 7: the payable rises by 35 and the warehouse holds
// 6 worth 36 - 30 + 35 = 41 (the one still borrowed at 6, the five bought
// at 7). The reversal gives the 41 back as 36.
TEST_F(PostingTest, ABorrowBoughtInTheEndIsWorthItsPrice) {
  const qint64 in = Post(35, 10, 2, {{100, 1000, 10, 6}});
  EXPECT_EQ(Stock(2), std::make_pair(10.0, 60.0));
  EXPECT_DOUBLE_EQ(Balance("yftotal", 10), 0);
  Post(36, 10, 2, {{100, 1000, 4, 6, FirstLine(in)}});
  EXPECT_EQ(Stock(2), std::make_pair(6.0, 36.0));
  const qint64 buy = Post(37, 10, 0, {{100, 1000, 5, 7, FirstLine(in)}});
  EXPECT_EQ(Stock(2), std::make_pair(6.0, 41.0));
  EXPECT_DOUBLE_EQ(Balance("yftotal", 10), 35);
  EXPECT_EQ(Held("借进", 10), std::make_pair(1.0, 6.0));
  EXPECT_DOUBLE_EQ(LineCost(buy), 35);
  Reverse(buy);
  EXPECT_EQ(Stock(2), std::make_pair(6.0, 36.0));
  EXPECT_DOUBLE_EQ(Balance("yftotal", 10), 0);
  EXPECT_EQ(Held("借进", 10), std::make_pair(6.0, 36.0));
}

// A price adjustment of goods consigned in revalues them in the warehouse
// they came into as well as in the custody, so the two keep one value:
// 10 received at 6 (60), +10 (70), taken back (60), -12 (48), 4 sent back
// at 4.8 leave 6 worth 28.8 on both sides.
TEST_F(PostingTest, AConsignmentInPriceAdjustmentRevaluesTheWarehouseToo) {
  Post(45, 10, 2, {{100, 1000, 10, 6}});
  const qint64 up = Post(50, 10, 0, {{100, 1000, 10, 1}});
  EXPECT_EQ(Stock(2), std::make_pair(10.0, 70.0));
  EXPECT_EQ(Held("受托", 10), std::make_pair(10.0, 70.0));
  Reverse(up);
  EXPECT_EQ(Stock(2), std::make_pair(10.0, 60.0));
  EXPECT_EQ(Held("受托", 10), std::make_pair(10.0, 60.0));
  Post(50, 10, 0, {{100, 1000, 10, -1.2}});
  Post(48, 10, 2, {{100, 1000, 4, 4.8}});
  EXPECT_EQ(Stock(2), std::make_pair(6.0, 28.8));
  EXPECT_EQ(Held("受托", 10), std::make_pair(6.0, 28.8));
}

// Goods held for or at partners move at the value they are held at, so the
// warehouse and the custody never part: what goes back leaves at it, what
// comes back comes in at it, what is bought where it lies is revalued from
// it to its price, what is sold costs it. Warehouse 1 starts with 10 of our
// own at 5; warehouse 2 is empty.
TEST_F(PostingTest, GoodsHeldForPartnersMoveAtTheValueTheyAreHeldAt) {
  Post(5, 10, 1, {{100, 1000, 10, 5}});
  struct Step {
    const char* what;
    int type;
    qint64 partner, warehouse;
    double qty, price;
    int source;  // the step whose line it draws on (-1 none)
    double stockQty, stockValue, lineCost;
    const char* balance;
    double balanceChange;
  };
  const std::vector<Step> steps = {
      {"borrow 10 at 6", 35, 10, 1, 10, 6, -1, 20, 110, 60, "yftotal", 0},
      {"give 4 back at 6, not at the average 5.5", 36, 10, 1, 4, 6, 0, 16, 86, 24, "yftotal", 0},
      {"lend 5 at the average 5.375", 38, 11, 1, 5, 0, -1, 11, 59.125, 26.875, "ystotal", 0},
      {"buy 5 at 9", 5, 10, 1, 5, 9, -1, 16, 104.125, 45, "yftotal", 45},
      {"2 lent come back at 5.375, not at the average", 39, 11, 1, 2, 0, 2, 18, 114.875, 10.75, "ystotal", 0},
      {"3 lent sold at 10 cost what they were lent at", 40, 11, 0, 3, 10, 2, 18, 114.875, 16.125, "ystotal", 30},
      {"receive 10 on consignment at 6", 45, 10, 2, 10, 6, -1, 10, 60, 60, "yftotal", 0},
      {"send 2 back", 48, 10, 2, 2, 6, 6, 8, 48, 12, "yftotal", 0},
      {"settle 5 at 7: bought where they lie", 46, 10, 0, 5, 7, 6, 8, 53, 35, "yftotal", 35},
      {"ship 4 on consignment at the average 6.625", 43, 11, 2, 4, 8, -1, 4, 26.5, 26.5, "ystotal", 0},
      {"1 shipped comes back at 6.625", 47, 11, 2, 1, 8, 9, 5, 33.125, 6.625, "ystotal", 0},
      {"3 shipped settled at 10 cost 6.625 each", 44, 11, 0, 3, 10, 9, 5, 33.125, 19.875, "ystotal", 30},
  };
  std::vector<qint64> ids;
  for (const Step& s : steps) {
    const double before = Balance(s.balance, s.partner);
    const qint64 source = s.source >= 0 ? FirstLine(ids[size_t(s.source)]) : 0;
    ids.push_back(Post(s.type, s.partner, s.warehouse, {{100, 1000, s.qty, s.price, source}}));
    const qint64 at = s.warehouse > 0 ? s.warehouse : steps[size_t(s.source)].warehouse;
    const auto [qty, value] = Stock(at);
    EXPECT_DOUBLE_EQ(qty, s.stockQty) << s.what;
    EXPECT_DOUBLE_EQ(value, s.stockValue) << s.what;
    EXPECT_DOUBLE_EQ(std::fabs(LineCost(ids.back())), s.lineCost) << s.what;
    EXPECT_DOUBLE_EQ(Balance(s.balance, s.partner) - before, s.balanceChange) << s.what;
  }
  // still held: the 6 borrowed and the 3 consigned in; nothing lent and nothing consigned out
  EXPECT_EQ(Held("借进", 10), std::make_pair(6.0, 36.0));
  EXPECT_EQ(Held("借出", 11), std::make_pair(0.0, 0.0));
  EXPECT_EQ(Held("受托", 10), std::make_pair(3.0, 18.0));
  EXPECT_EQ(Held("委托", 11), std::make_pair(0.0, 0.0));
}

}  // namespace tovrin::server::test
