// The opening stock entry form: its requests summed per goods and batch, the
// checks, a save that can run twice without adding, save-then-print, and
// the spreadsheet template it writes and reads back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "client/bills/LineImportHook.h"
#include "client/bills/opening/OpeningStock.h"
#include "client/bills/opening/fuBillIniGoodsStock.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysConfig.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "platform/data/DataSet.h"
#include "platform/xlsx/XlsxExport.h"
#include "support/StandIn.h"
#include "support/TestSupport.h"

using namespace tovrin;
using namespace tovrin::bills::opening;

namespace {

TEST(OpeningStockRules, LinesAreSummedPerGoodsAndBatch) {
  bills::MemoryLineTable t({"goodsid", "costmode", "ph", "outdate", "yxqdate", "qty", "rate", "total"}, 6);
  struct Line {
    int goods, costmode;
    const char* ph;
    double qty, rate, total;
  };
  // goods 1 at the average cost: every line one opening whatever the batch;
  // goods 2 by batch: one opening per batch number
  const Line lines[] = {{1, 0, "", 2, 10, 50},       {2, 1, "B1", 1, 1, 5.5},   {1, 0, "X", 3, 0, 12.25},
                        {2, 1, "B2", 4, 1, 8},       {2, 1, "B1", 2, 1, 10.1},  {0, 0, "", 9, 1, 9}};
  for (int r = 0; r < 6; ++r) {
    const Line& l = lines[r];
    t.SetCell("goodsid", r, Value(l.goods));
    t.SetCell("costmode", r, Value(l.costmode));
    t.SetCell("ph", r, Value(QString::fromUtf8(l.ph)));
    t.SetCell("qty", r, Value(l.qty));
    t.SetCell("rate", r, Value(l.rate));
    t.SetCell("total", r, Value(l.total));
  }
  const std::vector<OpeningStockLine> out = OpeningStockLines(t);
  ASSERT_EQ(out.size(), 3u);
  struct Want {
    int row;
    qint64 goods;
    const char* ph;
    double qty;
    const char* total;
  };
  // 2 x 10 + 3 x 1 (a rate of 0 counts as 1) = 23 at 50 + 12.25; B1 1 + 2 at 5.5 + 10.1
  const Want want[] = {{0, 1, "", 23, "62.2500"}, {1, 2, "B1", 3, "15.6000"}, {3, 2, "B2", 4, "8.0000"}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(out[i].row, want[i].row);
    EXPECT_EQ(out[i].goodsId, want[i].goods);
    EXPECT_EQ(out[i].ph, QString::fromUtf8(want[i].ph));
    EXPECT_DOUBLE_EQ(out[i].qty, want[i].qty);
    EXPECT_EQ(out[i].total.toString(), QString::fromUtf8(want[i].total));
  }
  // typed texts cannot add or rename keys of the request
  OpeningStockLine l = out[1];
  l.ph = "P;Qty=999";
  l.outDate = "2026-01-01;stockid=9";
  const ParamList p = OpeningStockParams(l, 7);
  EXPECT_EQ(p.value("stockid"), "7");
  EXPECT_EQ(p.value("Qty"), "3");
  EXPECT_EQ(p.escaped("ph"), "P;Qty=999");
  EXPECT_EQ(p.escaped("outdate"), "2026-01-01;stockid=9");
  EXPECT_FALSE(p.value("ph").contains(';'));
}

TEST(OpeningStockRules, TemplateRowsEndAtTheFirstRowWithoutCodeAndName) {
  const std::vector<QStringList> sheet = {
      TemplateCaptions(),
      {" A1 ", "", "B1", "2026-03-01", "2.5", "4.123456"},
      {"", "甲", "", "", "数量", "1"},
      {"", "", "", "", "7", "7"},
      {"A2", "", "", "", "1", "1"}};
  const std::vector<TemplateRow> rows = TemplateRows(sheet);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].sheetRow, 2);
  EXPECT_EQ(rows[0].code, "A1");
  EXPECT_EQ(rows[0].ph, "B1");
  EXPECT_EQ(rows[0].outDate, "2026-03-01");
  EXPECT_DOUBLE_EQ(rows[0].qty, 2.5);
  EXPECT_DOUBLE_EQ(rows[0].price, 4.1235);  // four decimals
  EXPECT_EQ(rows[1].name, "甲");
  EXPECT_DOUBLE_EQ(rows[1].qty, 0);  // no number
  // a template whose second row is blank imports nothing
  EXPECT_TRUE(TemplateRows({TemplateCaptions(), {}, {"A1", "", "", "", "1", "1"}}).empty());
}

struct OpeningStockForm : ::testing::Test {
  static inline std::shared_ptr<server::ServerCore> core;
  QString dir;

  static void SetUpTestSuite() { core = test::NewAccountSet("openingform", "期初测试", false); }
  static void TearDownTestSuite() { core.reset(); }

  void SetUp() override {
    ASSERT_TRUE(test::LogInTo(core, "openingform"));
    test::FixtureSql(
        "DELETE FROM baseGoodsFlow; DELETE FROM baseGoodsStock; DELETE FROM baseGoodsUnit WHERE Goodsid IN (901, 902, 903);"
        "DELETE FROM basegoods WHERE id IN (901, 902, 903); DELETE FROM baseCK WHERE id = 51;"
        "INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, leveal, sonnum, unit, costmode, yxqNum, ordercode) VALUES"
        " (901, 'QCA', '期初甲', '期初甲', 0, '0,901,', 1, 0, '个', 0, 0, 'QCA'),"
        " (902, 'QCB', '期初乙', '期初乙', 0, '0,902,', 1, 0, '瓶', 1, 30, 'QCB'),"
        " (903, 'QCC', '期初甲二', '期初甲二', 0, '0,903,', 1, 0, '个', 0, 0, 'QCC');"
        "INSERT INTO baseGoodsUnit(id, Goodsid, unit, rate, fzdwid) VALUES (9010, 901, '个', 1, 0), (9011, 901, '箱', 10, 1),"
        " (9020, 902, '瓶', 1, 0), (9030, 903, '个', 1, 0);"
        "INSERT INTO baseCK(id, code, fullname, name, par_id, par_jl, leveal, sonnum, ordercode) VALUES"
        " (51, 'CK51', '期初仓', '期初仓', 0, '0,51,', 1, 0, 'CK51');"
        "DELETE FROM sysData WHERE name = 'isOpen';");
    ASSERT_TRUE(LoadSysConfig());
    Sys().SysOptions[2010] = false;
    dir = test::freshDir("openingform-files");
  }
  void TearDown() override {
    Sys().SysOptions[2010] = false;
    test::LogOut();
  }

  std::unique_ptr<TfrmBillIniGoodsStock> open(bool warehouse = true) {
    auto f = std::make_unique<TfrmBillIniGoodsStock>();
    f->SetModuleCode("101301");
    f->resize(1280, 760);
    f->show();
    if (warehouse) f->edshck()->SetRecord("51", "CK51", "期初仓");
    return f;
  }
  // one typed line: the goods picked by its code, then batch, quantity and price
  static void type(TfrmBillIniGoodsStock& f, int row, const QString& code, const QString& ph, double qty, double price) {
    f.GoodsButtonClick(row, code);
    ASSERT_TRUE(f.Lines().HasGoods(row)) << code.toStdString();
    f.SetCellValue("ph", row, Value(ph));
    f.SetCellValue("qty", row, Value(qty));
    f.SetCellValue("Price", row, Value(price));
    f.CalcRow("qty", row);
  }
  static double stock(qint64 goods, const char* column) {
    DataSet ds;
    dmMain().ExecQuery(QStringLiteral("SELECT ifnull(sum(%1), 0) AS v FROM baseGoodsStock WHERE goodsid = %2 AND stockid = 51")
                           .arg(QLatin1String(column))
                           .arg(goods),
                       ds);
    return ds.fieldByName("v").asFloat();
  }
};

TEST_F(OpeningStockForm, ChecksBeforeAnythingIsSent) {
  ScriptedDialogs d;
  struct Case {
    bool warehouse;
    double qty;  // < 0: no line
    const char* refusal;
  };
  const Case cases[] = {{false, 2, "[仓库]不能为空，请重新输入"},
                        {true, 0, "第 1 行输入错误:数量必须大于零！"},
                        {true, -1, "必须录入明细数据！"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    auto f = open(c.warehouse);
    if (!c.warehouse) f->edshck()->Clear();  // the one warehouse of the set is preset
    if (c.qty >= 0) type(*f, 0, "QCA", "", c.qty, 3);
    f->btnBillSaveClick();
    ASSERT_NE(d.last("info"), nullptr);
    EXPECT_EQ(d.last("info")->text, QString::fromUtf8(c.refusal));
    EXPECT_DOUBLE_EQ(stock(901, "Qty"), 0);
  }
}

TEST_F(OpeningStockForm, SavingTwiceSetsTheSameOpeningStock) {
  ScriptedDialogs d;
  auto f = open();
  EXPECT_EQ(f->GetPageTitle(), "期初库存录入");
  EXPECT_TRUE(f->edBillCode()->isHidden());
  EXPECT_EQ(f->Tool("btnBillSave")->text(), "保存");
  f->CloseAfterSave = false;
  // 2 箱 (20 个) at 3 and 5 个 at 2.4 of the average-cost goods: 25 at 72;
  // the batch goods 4 at 1.25 in B1 and 1 at 9 in B2
  auto enter = [&] {
    type(*f, 0, "QCA", "", 5, 2.4);
    type(*f, 1, "期初乙", "B1", 4, 1.25);
    type(*f, 2, "QCA", "", 2, 30);
    f->SetCellValue("unitid", 2, Value(9011));
    f->SetCellValue("rate", 2, Value(10));
    f->CalcRow("qty", 2);
    EXPECT_EQ(f->GetCellValue("fzqty", 2).toString(), "2箱");
    type(*f, 3, "期初乙", "B2", 1, 9);
    f->SetCellValue("outdate", 3, Value("2026-01-10"));
    f->CalcRow("outdate", 3);
    EXPECT_EQ(f->GetCellValue("yxqdate", 3).toString(), "2026-02-09");  // 30 days of shelf life
  };
  enter();
  f->btnBillSaveClick();
  EXPECT_EQ(d.last("notice")->text, "保存成功！");
  EXPECT_FALSE(f->Lines().HasGoods(0));  // cleared for the next entry, the warehouse kept
  EXPECT_EQ(f->edshck()->KeyText(), "51");
  // the same lines saved again: the openings are set again, never added
  enter();
  f->btnBillSaveClick();
  EXPECT_DOUBLE_EQ(stock(901, "Qty"), 25);
  EXPECT_DOUBLE_EQ(stock(901, "Total"), 72);
  EXPECT_DOUBLE_EQ(stock(902, "Qty"), 5);
  EXPECT_DOUBLE_EQ(stock(902, "Total"), 14);
  DataSet ds;
  dmMain().ExecQuery("SELECT count(*) AS n FROM baseGoodsStock WHERE goodsid = 902 AND stockid = 51", ds);
  EXPECT_EQ(ds.fieldByName("n").asInteger(), 2);  // one row per batch
  // and the opening stock page starts from them
  ParamList p;
  p.setValue("QueryType", "QCKC");
  p.setValue("filter", ";qty=1");
  p.setValue("goodsStr", ";sptype=0;czy_id=1;par_id=0");
  p.setValue("ckStr", ";czy_id=1;id=51;issub=1");
  DataSet rows;
  dmMain().ExecProcQuery("PX_Get_KCZKB", p, rows);
  ASSERT_TRUE(rows.locate("id", {Value(901)}));
  EXPECT_DOUBLE_EQ(rows.fieldByName("stockPrice").asFloat(), 2.88);
  EXPECT_EQ(rows.fieldByName("fzqty").asString(), "2箱5个");
}

// Printing with "print only after posting": 是 saves the lines, then prints.
TEST_F(OpeningStockForm, PrintOnlyAfterSavingSavesThenPrints) {
  struct Printing : TfrmBillIniGoodsStock {
    double qtyWhenPrinted = -1;
    void BuildPrintDetail(DataSet&) override {
      qtyWhenPrinted = OpeningStockForm::stock(901, "Qty");
      throw Error(QStringLiteral("打印明细"));
    }
  };
  Sys().SysOptions[2010] = true;
  ScriptedDialogs d;
  Printing f;
  f.SetModuleCode("101301");
  f.show();
  f.edshck()->SetRecord("51", "CK51", "期初仓");
  type(f, 0, "QCA", "", 3, 2);
  d.answer(2);  // 否: nothing
  f.btnPrintClick();
  EXPECT_EQ(d.last("choice")->text, "只有保存过账后才能打印，是否立即保存过账并打印单据？");
  EXPECT_DOUBLE_EQ(f.qtyWhenPrinted, -1);
  EXPECT_DOUBLE_EQ(stock(901, "Qty"), 0);
  d.answer(1);  // 是
  f.btnPrintClick();
  EXPECT_DOUBLE_EQ(f.qtyWhenPrinted, 3);  // saved before the print
  EXPECT_DOUBLE_EQ(stock(901, "Qty"), 3);
}

TEST_F(OpeningStockForm, TemplateWrittenFilledAndReadBack) {
  ScriptedDialogs d;
  auto f = open();
  // the template: ".xlsx" added to a bare name, the six captions on "期初库存数量"
  const QString bare = QDir(dir).filePath("模板");
  d.push(DialogAnswer{QString(), 1, {bare}});
  ASSERT_TRUE(f->CreateImportTemplate());
  const QString path = bare + ".xlsx";
  ASSERT_TRUE(QFile::exists(path));
  QString error;
  const auto header = bills::XlsxRowsReader()(path, 6, &error);
  ASSERT_TRUE(header.has_value()) << error.toStdString();
  ASSERT_GE(header->size(), 1u);
  EXPECT_EQ((*header)[0], TemplateCaptions());
  // an existing file is replaced only after 是
  d.push(DialogAnswer{QString(), 1, {path}});
  d.answer(2);
  EXPECT_FALSE(f->CreateImportTemplate());

  // filled: by code; by name when the code is unknown; a row found by
  // neither and a row whose pick was cancelled are skipped; the blank row ends it
  struct Rows : xlsx::TableSource {
    std::vector<QStringList> cells = {{"QCA", "", "", "", "4", "2.5"},
                                      {"NOPE", "期初乙", "B7", "2026-05-01", "2", "1.5"},
                                      {"NOPE", "没有", "", "", "1", "1"},
                                      {"NOPE", "期初甲", "", "", "6", "1"},
                                      {"", "", "", "", "", ""},
                                      {"QCA", "", "", "", "9", "9"}};
    int rowCount() const override { return int(cells.size()); }
    Value cell(int r, int c) const override { return Value(cells[size_t(r)][c]); }
  } filled;
  std::vector<xlsx::Column> columns;
  for (const QString& c : TemplateCaptions()) columns.push_back({c});
  xlsx::Options o;
  o.footer = false;
  const QString data = QDir(dir).filePath("filled.xlsx");
  xlsx::ExportTable(data, columns, filled, o);
  type(*f, 0, "QCC", "", 1, 1);  // a line typed before stays
  d.push(DialogAnswer{QString(), 1, {data}});
  d.cancel();  // "期初甲" is one full name, but the picker's own search also shows 期初甲二: cancelled
  EXPECT_EQ(f->LoadImportTemplate(), 2);
  bills::ILineTable& l = f->Lines();
  EXPECT_EQ(l.Id("goodsid", 0), 903);
  EXPECT_EQ(l.Id("goodsid", 1), 901);
  EXPECT_DOUBLE_EQ(l.Number("total", 1), 10);
  EXPECT_EQ(l.Id("goodsid", 2), 902);
  EXPECT_EQ(l.Text("ph", 2), "B7");
  EXPECT_EQ(l.Text("outdate", 2), "2026-05-01");
  EXPECT_DOUBLE_EQ(l.Number("total", 2), 3);
  EXPECT_FALSE(l.HasGoods(3));  // the cancelled row left nothing behind
  EXPECT_DOUBLE_EQ(l.Number("qty", 3), 0);
  // a missing file is refused
  d.push(DialogAnswer{QString(), 1, {QDir(dir).filePath("none.xlsx")}});
  EXPECT_EQ(f->LoadImportTemplate(), -1);
  EXPECT_EQ(d.last("info")->text, "导入的文件不存在,请重新选择!");
}

}  // namespace
