// Stock-taking from end to end against the stand-in: counting sheets of a
// warehouse stored as the sheet stores them, merged and posted into an
// overflow and a loss report; afterwards the warehouse holds what was counted.
#include "StockFixture.h"
#include "client/bills/stock/StockTakingRules.h"
#include "client/bills/stock/fuBillPDD.h"
#include "common/SqlText.h"

using namespace tovrin;
using namespace tovrin::test;
using namespace tovrin::bills;

namespace {
struct StockTaking : StockFixture {
  qint64 sheet(const QString& name, qint64 warehouse, const QString& mark = QString()) {
    dmMain().ExecUpdate("INSERT INTO basePanDianIndex(orderid, name, beizhu, pandianDate, caogaocishu, cundangren_id, "
                        "xiugairen_id, ck_id, del, isselect) VALUES(0, " + QuotedStr(name) + ", '', '2024-05-01', 0, 1, 1, " +
                        SqlNum(warehouse) + ", 0, " + QuotedStr(mark) + ")");
    return qint64(number("SELECT max(id) FROM basePanDianIndex"));
  }
  void line(qint64 s, qint64 g, qint64 u, double book, double counted, double price = 0) {
    dmMain().ExecUpdate("INSERT INTO basePanDianList(id, goodsid, unitid, ph, outDate, yxqdate, kcqty, price, kcTotal, pdqty, "
                        "ykqty, pandianDate, goodspc) VALUES(" + SqlNum(s) + "," + SqlNum(g) + "," + SqlNum(u) + ",'','','', " +
                        SqlNum(book) + "," + SqlNum(price) + "," + SqlNum(book * price) + "," + SqlNum(counted) + "," +
                        SqlNum(counted - book) + ",'', '0')");
  }
  int post(qint64 s) {
    ParamList p = stocktaking::PostParams(s, "1", "PD-BS-" + QString::number(s), "报损单", "PD-BY-" + QString::number(s),
                                          "报溢单", true);
    return dmMain().ExecProc("P_JXC_DJ_PanDianToDraft", p, true);
  }
  // The merge as the list page asks for it; the refusal text, or empty.
  QString merge(const QString& name) {
    try {
      ParamList p = stocktaking::MergeParams("1", name, "");
      dmMain().ExecProc("P_JXC_DJ_PanDianToDraft", p, true);
    } catch (const Error& e) {
      return e.message();
    }
    return {};
  }
};
}  // namespace

TEST_F(StockTaking, SheetPostedIntoOverflowAndLossAndTheStockIsTheCount) {
  ScriptedDialogs dialogs;
  receiveInto(w3, 10, 6, false);   // 10 at 6
  receiveInto(w3, 5, 7.1, false);  // 5 at 7.1: 15 worth 95.5, 6.36666... each
  receiveInto(w3, 4, 5, true);     // 4 at 5 of the second goods
  // counted: 12 of the first (3 short), 6 of the second (2 over)
  const qint64 s = sheet("年末盘点", w3);
  line(s, plain, plainUnit, 15, 12);
  line(s, plain2, plain2Unit, 4, 6);
  EXPECT_EQ(post(s), 3);
  // 3 left at their cost 95.5 / 15 x 3 = 19.1, 2 came in at the cost price 5
  EXPECT_EQ(text("SELECT round(sum(Qty), 4) || '|' || round(sum(Total), 4) FROM baseGoodsStock WHERE goodsid = " +
                 SqlNum(plain) + " AND stockid = " + SqlNum(w3)),
            "12.0|76.4");
  EXPECT_EQ(held(w3, true), Held(6, 30));
  EXPECT_EQ(text("SELECT djType || ':' || dj_state FROM djindex WHERE code = 'PD-BS-" + QString::number(s) + "'"), "12:2");
  EXPECT_EQ(text("SELECT djType || ':' || dj_state FROM djindex WHERE code = 'PD-BY-" + QString::number(s) + "'"), "13:2");
  // each report carries its lines at the cost the posting moved and their sum as its total
  const struct {
    const char* code;
    const char* figures;  // price | amount | posted cost | document total
  } reports[] = {{"PD-BS-", "6.3667|19.1|19.1|19.1"}, {"PD-BY-", "5.0|10.0|10.0|10.0"}};
  for (const auto& r : reports)
    EXPECT_EQ(text("SELECT round(l.Price, 4) || '|' || round(l.Total, 4) || '|' || round(abs(l.costtotal), 4) || '|' || "
                   "round(d.Total, 4) FROM djList AS l JOIN djindex AS d ON d.id = l.id WHERE d.code = '" + QString(r.code) +
                   QString::number(s) + "'"),
              r.figures)
        << r.code;
  EXPECT_EQ(number("SELECT caogaocishu FROM basePanDianIndex WHERE id = " + SqlNum(s)), 1);
  // counted again as it now stands: nothing to post
  EXPECT_THROW(post(s), Error);
}

// Two counters counted parts of one warehouse: their counts add up against
// the one book stock, and the merged sheet posts as any other.
TEST_F(StockTaking, MarkedSheetsOfOneWarehouseMergeIntoOneSheet) {
  ScriptedDialogs dialogs;
  receiveInto(w3, 10, 6, false);
  receiveInto(w3, 4, 5, true);
  const qint64 a = sheet("前架", w3, "√");
  line(a, plain, plainUnit, 10, 4, 6);
  const qint64 b = sheet("后架", w3, "√");
  line(b, plain, plainUnit, 10, 3, 6);
  line(b, plain2, plain2Unit, 4, 6, 5);
  const qint64 other = sheet("二号库", w2);
  line(other, plain, plainUnit, 0, 1, 6);

  const QString name = "张三's 合并盘点";  // a quote and a space stay as typed
  ASSERT_EQ(merge("张三's "), "");
  const qint64 m = qint64(number("SELECT max(id) FROM basePanDianIndex"));
  EXPECT_EQ(text("SELECT name || '|' || ck_id || '|' || del || '|' || (orderid = id) || '|' || ifnull(caogaocishu, 0) || "
                 "'|' || ifnull(isselect, '') FROM basePanDianIndex WHERE id = " + SqlNum(m)),
            name + "|" + QString::number(w3) + "|0|1|0|");
  // first goods 4 + 3 counted against 10 at 6: -3, -18; second 6 against 4 at 5: +2, +10
  DataSet ds;
  dmMain().ExecQuery("SELECT goodsid || ':' || pdqty || '/' || kcqty || '/' || ykqty || '/' || ykTotal FROM basePanDianList "
                     "WHERE id = " + SqlNum(m) + " ORDER BY rowid", ds);
  QStringList lines;
  for (ds.first(); !ds.eof(); ds.next()) lines << ds.field(0).asString();
  EXPECT_EQ(lines, QStringList({QString("%1:7.0/10.0/-3.0/-18.0").arg(plain), QString("%1:6.0/4.0/2.0/10.0").arg(plain2)}));
  // the originals stay, still marked, for the list page to delete or unmark
  EXPECT_EQ(number("SELECT count(*) FROM basePanDianIndex WHERE isselect = '√' AND id IN (" + SqlNum(a) + "," + SqlNum(b) + ")"), 2);

  dmMain().ExecUpdate(stocktaking::DeleteSheetsSql({a, b}));
  EXPECT_EQ(number("SELECT count(*) FROM basePanDianIndex WHERE id IN (" + SqlNum(a) + "," + SqlNum(b) + ")"), 0);
  EXPECT_EQ(number("SELECT count(*) FROM basePanDianList WHERE id IN (" + SqlNum(a) + "," + SqlNum(b) + ")"), 0);
  EXPECT_EQ(number("SELECT count(*) FROM basePanDianList WHERE id = " + SqlNum(other)), 1);

  EXPECT_EQ(post(m), 3);
  EXPECT_EQ(held(w3), Held(7, 42));
  EXPECT_EQ(held(w3, true), Held(6, 30));

  // refusals leave the sheets as they are
  const double sheets = number("SELECT count(*) FROM basePanDianIndex");
  dmMain().ExecUpdate("UPDATE basePanDianIndex SET isselect = '√' WHERE id IN (" + SqlNum(other) + "," + SqlNum(m) + ")");
  EXPECT_EQ(merge("x"), "不同仓库的盘点分表不能进行合并");
  dmMain().ExecUpdate("UPDATE basePanDianIndex SET isselect = '' WHERE id = " + SqlNum(other));
  EXPECT_EQ(merge("x"), "不能选择已过账的单据");
  dmMain().ExecUpdate("UPDATE basePanDianIndex SET isselect = ''");
  EXPECT_EQ(merge("x"), "请选择你要合并的盘点");
  EXPECT_EQ(number("SELECT count(*) FROM basePanDianIndex"), sheets);
}

// The sheet form from the count to the documents: posting stores the sheet,
// makes an overflow and a loss report and the stock becomes the count.
TEST_F(StockTaking, SheetFormPostsIntoOverflowAndLoss) {
  ScriptedDialogs dialogs;
  receiveInto(w3, 10, 6, false);
  receiveInto(w3, 4, 5, true);
  TfrmBillPDD f;
  f.OpenSheet(w3, "三号仓", QDate::currentDate(), 0);
  f.show();
  const struct {
    qint64 goods, unit;
    double counted;
  } lines[] = {{plain, plainUnit, 7}, {plain2, plain2Unit, 6}};
  for (int r = 0; r < 2; ++r) {
    GridLineTable& l = f.Lines();
    l.SetCell("goodsid", r, lines[r].goods);
    l.SetCell("code", r, "P");
    l.SetCell("fullname", r, "商品");
    l.SetCell("unitid", r, lines[r].unit);
    l.SetCell("rate", r, 1);
    f.GridEditValueChanged(r, QString());
    l.SetCell("pdqty", r, lines[r].counted);
    f.GridEditValueChanged(r, "pdqty");
  }
  f.btnBillSaveClick();
  const QStringList asked = dialogs.askedTexts();
  const auto overflow = std::find_if(asked.begin(), asked.end(), [](const QString& t) { return t.startsWith("[盘点报溢]"); });
  const auto loss = std::find_if(asked.begin(), asked.end(), [](const QString& t) { return t.startsWith("[保存报损]"); });
  ASSERT_NE(overflow, asked.end()) << asked.join("\n").toStdString();
  ASSERT_NE(loss, asked.end());
  EXPECT_LT(overflow, loss);  // the overflow first
  const qint64 sheet = f.SheetId();
  ASSERT_GT(sheet, 0);
  EXPECT_EQ(number("SELECT caogaocishu FROM basePanDianIndex WHERE id = " + SqlNum(sheet)), 1);
  // the documents under the numbers the messages name, posted
  auto codeIn = [](const QString& message) { return message.section("] [", 1).section("] ", 0, 0); };
  EXPECT_EQ(text("SELECT djType || ':' || dj_state FROM djindex WHERE code = " + QuotedStr(codeIn(*overflow))), "13:2");
  EXPECT_EQ(text("SELECT djType || ':' || dj_state FROM djindex WHERE code = " + QuotedStr(codeIn(*loss))), "12:2");
  EXPECT_EQ(held(w3), Held(7, 42));
  EXPECT_EQ(held(w3, true), Held(6, 30));
}
