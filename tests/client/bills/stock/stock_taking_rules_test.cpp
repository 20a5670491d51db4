// The stock-taking rules the sheet and its list page share.
#include <gtest/gtest.h>

#include "client/bills/LineRules.h"
#include "client/bills/stock/StockTakingRules.h"

using namespace tovrin;
using namespace tovrin::bills::stocktaking;

TEST(StockTakingRules, PostingResultsAndRequest) {
  const struct {
    int result;
    QStringList messages;
  } cases[] = {
      {1, {"[盘点报溢] [BY-1] 保存成功"}},
      {2, {"[保存报损] [BS-1] 保存成功"}},
      {3, {"[盘点报溢] [BY-1] 保存成功", "[保存报损] [BS-1] 保存成功"}},
      {0, {}},
      {4, {}},
      {-1, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(PostMessages(c.result, "BY-1", "BS-1"), c.messages) << c.result;

  const ParamList p = PostParams(7, "3", "BS;1=x", "报损单", "BY-1", "报溢单", true);
  EXPECT_EQ(p.value("billid"), "7");
  EXPECT_EQ(p.escaped("BSDCode"), "BS;1=x");  // typed text survives the list
  EXPECT_EQ(p.value("BSDdj_type"), "12");
  EXPECT_EQ(p.value("BYDdj_type"), "13");
  EXPECT_EQ(p.value("dj_state"), "2");
  EXPECT_FALSE(PostParams(7, "3", "a", "b", "c", "d", false).contains("dj_state"));
  EXPECT_EQ(MergeParams("3", "张三", "2024-05-01").escaped("BSDCode"), "张三合并盘点2024-05-01");
}

TEST(StockTakingRules, MergeSelectionAndMarks) {
  const struct {
    std::vector<ListedSheet> rows;
    std::vector<qint64> ids;
    QString refusal;
  } cases[] = {
      {{{1, 3, "√"}, {2, 3, ""}, {4, 3, " √ "}}, {1, 4}, ""},
      {{{1, 3, "√"}, {2, 2, "√"}, {4, 3, "√"}}, {}, "不同仓库的盘点分表不能进行合并"},
      {{{1, 3, ""}, {2, 2, "  "}}, {}, "请选择你要合并的盘点"},
      {{}, {}, "请选择你要合并的盘点"},
  };
  for (const auto& c : cases) {
    QString refusal;
    EXPECT_EQ(MergeSelection(c.rows, &refusal), c.ids);
    EXPECT_EQ(refusal, c.refusal);
  }
  QString refusal;
  EXPECT_EQ(ToggledMark(0, "", &refusal), "√");
  EXPECT_EQ(ToggledMark(0, "√", &refusal), "");
  EXPECT_EQ(refusal, "");
  EXPECT_EQ(ToggledMark(1, "", &refusal), "");
  EXPECT_EQ(refusal, "不能选择已过账的单据");
}

namespace {
using tovrin::bills::MemoryLineTable;
const QStringList kSheetFields = {"goodsid", "code", "fullname", "goodsCode", "goodsname", "rate", "pdqty", "kcqty",
                                  "costmode", "unitid", "unitName", "UnitRate", "ph", "goodspc", "outdate", "yxqdate",
                                  "fzkcqty", "Price", "kcTotal", "fzpdqty", "ykqty", "fzykqty", "ykTotal", "sp_yxq"};
MemoryLineTable SheetLine(double rate, qint64 batch = 0) {
  MemoryLineTable t(kSheetFields, 1);
  t.SetCell("goodsid", 0, 5);
  t.SetCell("code", 0, "A1");
  t.SetCell("fullname", 0, "甲商品");
  t.SetCell("goodsCode", 0, "A");  // partial typing
  t.SetCell("goodsname", 0, "甲商品");
  t.SetCell("unitid", 0, 9);
  t.SetCell("rate", 0, rate);
  t.SetCell("goodspc", 0, batch);
  t.SetCell("sp_yxq", 0, 30);
  return t;
}
}  // namespace

TEST(StockTakingRules, SheetLineFromTheBookFigures) {
  // book: 30 base units worth 75 (2.5 each); `counted` typed before the edit of `field`
  const struct {
    const char* field;
    double rate;
    double counted;
    double book, price, total, diff, diffTotal;
  } cases[] = {
      {"total", 1, 0, 30, 2.5, 75, 0, 0},      // just picked: counted = book
      {"pdqty", 1, 28, 30, 2.5, 75, -2, -5},   // 2 short at 2.5
      {"qty", 1, 31, 30, 2.5, 75, 1, 2.5},     // a refresh keeps the count
      {"total", 12, 0, 2.5, 30, 75, 0, 0},     // a dozen-unit line: 30 / 12
      {"pdqty", 0, 31, 30, 2.5, 75, 1, 2.5},   // rate 0 counts as 1
  };
  for (const auto& c : cases) {
    MemoryLineTable t = SheetLine(c.rate);
    t.SetCell("pdqty", 0, c.counted);
    SheetContext ctx;
    ctx.warehouse = 3;
    ctx.sheetDate = QDate(2024, 5, 1);
    QString asked;
    ctx.book = [&](qint64 g, qint64 w, qint64 b, bool stockRow, const QString& ref) {
      asked = QString("%1/%2/%3/%4/%5").arg(g).arg(w).arg(b).arg(stockRow).arg(ref);
      return BookFigures{30, 75};
    };
    ASSERT_TRUE(CalcSheetLine(t, c.field, 0, ctx)) << c.field;
    EXPECT_EQ(asked, "5/3/0/0/2024-05-02");  // the figures at the end of the stock-taking day
    EXPECT_DOUBLE_EQ(t.Number("kcqty", 0), c.book) << c.field << c.rate;
    EXPECT_DOUBLE_EQ(t.Number("Price", 0), c.price) << c.field << c.rate;
    EXPECT_DOUBLE_EQ(t.Number("kcTotal", 0), c.total);
    EXPECT_DOUBLE_EQ(t.Number("ykqty", 0), c.diff) << c.field << c.rate;
    EXPECT_DOUBLE_EQ(t.Number("ykTotal", 0), c.diffTotal) << c.field << c.rate;
    EXPECT_EQ(t.Text("goodsCode", 0), "A1");  // partial typing gives way to the goods
  }

  // a batch line: the batch's own stock row; nothing in stock keeps the typed price
  MemoryLineTable b = SheetLine(1, 44);
  b.SetCell("Price", 0, 4);
  b.SetCell("pdqty", 0, 2);
  SheetContext ctx;
  ctx.warehouse = 3;
  ctx.sheetDate = QDate(2024, 5, 1);
  bool stockRow = false;
  ctx.book = [&](qint64, qint64, qint64 batch, bool row, const QString&) {
    stockRow = row && batch == 44;
    return BookFigures{};
  };
  ASSERT_TRUE(CalcSheetLine(b, "pdqty", 0, ctx));
  EXPECT_TRUE(stockRow);
  EXPECT_DOUBLE_EQ(b.Number("ykqty", 0), 2);
  EXPECT_DOUBLE_EQ(b.Number("ykTotal", 0), 8);

  // the dates follow each other by the shelf life of 30 days
  MemoryLineTable d = SheetLine(1);
  d.SetCell("outdate", 0, "2015-01-10");
  ASSERT_TRUE(CalcSheetLine(d, "outdate", 0, ctx));
  EXPECT_EQ(d.Text("yxqdate", 0), "2015-02-09");
  d.SetCell("yxqdate", 0, "2015-03-01");
  ASSERT_TRUE(CalcSheetLine(d, "yxqdate", 0, ctx));
  EXPECT_EQ(d.Text("outdate", 0), "2015-01-30");

  // nothing computed: read-only, no warehouse, no goods
  ctx.readOnly = true;
  EXPECT_FALSE(CalcSheetLine(d, "pdqty", 0, ctx));
  ctx.readOnly = false;
  ctx.warehouse = 0;
  EXPECT_FALSE(CalcSheetLine(d, "pdqty", 0, ctx));
  MemoryLineTable empty(kSheetFields, 1);
  ctx.warehouse = 3;
  EXPECT_FALSE(CalcSheetLine(empty, "pdqty", 0, ctx));
}

TEST(StockTakingRules, SheetCellsEditable) {
  MemoryLineTable t(kSheetFields, 3);
  t.SetCell("goodsid", 1, 5);
  t.SetCell("goodsid", 2, 5);
  t.SetCell("goodspc", 2, 44);  // a stored batch
  const struct {
    const char* field;
    int row;
    bool readOnly;
    bool editable;
  } cases[] = {
      {"goodsCode", 0, false, true}, {"pdqty", 0, false, false},  // no goods: only the goods cells
      {"pdqty", 1, false, true},     {"ph", 1, false, true},     {"Price", 1, false, true},
      {"pdqty", 2, false, true},     {"ph", 2, false, false},    {"outdate", 2, false, false},
      {"yxqdate", 2, false, false},  {"price", 2, false, false}, {"goodsname", 1, true, false},
      {"pdqty", 1, true, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SheetCellEditable(t, c.field, c.row, c.readOnly), c.editable) << c.field << " row " << c.row << c.readOnly;
}

TEST(StockTakingRules, SheetStatementsQuoteTextsAndGoTenAtATime) {
  MemoryLineTable t(kSheetFields, 27);
  for (int r = 0; r < 25; ++r) {
    t.SetCell("goodsid", r, 100 + r);
    t.SetCell("pdqty", r, 1.5);
  }
  t.SetCell("ph", 3, "O'Neil; --");  // typed batch with a quote
  const QStringList requests = SheetLineStatements(t, 77);
  ASSERT_EQ(requests.size(), 3);
  EXPECT_EQ(requests[0].count("INSERT INTO"), 10);
  EXPECT_EQ(requests[1].count("INSERT INTO"), 10);
  EXPECT_EQ(requests[2].count("INSERT INTO"), 5);
  EXPECT_TRUE(requests[0].contains("VALUES(77,103,0,'O''Neil; --',")) << requests[0].toStdString();
  EXPECT_TRUE(SheetLineStatements(MemoryLineTable(kSheetFields, 2), 1).isEmpty());

  const QString head = NewSheetHeaderSql("O'Brien", "4", 3, "2024-05-01");
  EXPECT_TRUE(head.contains("'O''Brien盘点数据2024-05-01'")) << head.toStdString();
  EXPECT_TRUE(head.endsWith("RETURNING id"));
  EXPECT_EQ(CompleteSheetSql(9, 0), "UPDATE basePanDianIndex SET del = 0, orderid = id WHERE id = 9");
  EXPECT_TRUE(RenameSheetSql(4, "a'b", "c'd").contains("name = 'a''b', beizhu = 'c''d' WHERE id = 4"));
}
