// The base information import from a workbook the test writes with the
// project's xlsx writer, against the in-process stand-in.
#include <gtest/gtest.h>

#include <QFile>

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "client/common/dialogs/DialogHook.h"
#include "client/system/XlsxRows.h"
#include "client/system/fuBaseInfoInput.h"
#include "client/common/dialogs/TfrmProgressor.h"
#include "platform/xlsx/XlsxExport.h"
#include "support/StandIn.h"
#include "support/TestSupport.h"

namespace tovrin::sysadmin {
namespace {

TEST(BaseInfoCells, Conversions) {
  const std::pair<const char*, int> modes[] = {{"移动加权平均", 0}, {"手工指定", 1}, {"先进先出", 2}, {"后进先出", 3},
                                               {"", 0},          {"FIFO", 0}};
  for (const auto& [text, mode] : modes) EXPECT_EQ(CostModeOf(QString::fromUtf8(text)), mode) << text;
  EXPECT_EQ(IntegerOf("30"), "30");
  EXPECT_EQ(IntegerOf("30天"), "0");
  EXPECT_EQ(Number4("12.345678"), "12.3457");
  EXPECT_EQ(Number4("abc"), "0");
}

TEST(BaseInfoTemplate, FourSheetsWithTheirCaptions) {
  const QString path = QDir(test::freshDir("baseinfo-template")).filePath("t.xlsx");
  WriteBaseInfoTemplate(path);
  for (int sheet = 1; sheet <= 4; ++sheet) {
    XlsxLimits limits;
    limits.sheet = sheet;
    limits.columns = 21;
    QString error;
    const auto rows = ReadXlsxRows(path, &error, limits);
    ASSERT_TRUE(rows) << error.toStdString();
    ASSERT_EQ(rows->size(), 1u);
    const QStringList& captions = BaseInfoSheets()[size_t(sheet - 1)].captions;
    EXPECT_EQ(rows->front().mid(0, captions.size()), captions);
  }
}

class BaseInfoImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core_ = test::NewAccountSet("baseinfo", "基本信息导入", false);
    ASSERT_TRUE(test::LogInTo(core_, "baseinfo"));
    test::FixtureSql(
        "INSERT INTO baseGoods(id, code, fullname, name, par_id, par_jl, sonnum, del, ordercode, leveal) VALUES "
        "(700, 'C', '水果', '水果', 0, '', 0, 0, 'z', 0)");
    path_ = QDir(test::freshDir("baseinfo-files")).filePath("in.xlsx");
    // 商品: a goods in class C; one whose barcode another goods has (its unit
    // fails: nothing of it is saved); the blank row ends the sheet
    const std::vector<QStringList> goods = {
        BaseInfoSheets()[0].captions,
        {"C", "G01", "苹果", "", "", "", "", "先进先出", "30天", "个", "", "6901", "12.345678", "1", "", ""},
        {"", "G02", "梨", "", "", "", "", "", "15", "箱", "", "6901", "", "", "", ""},
        {"", "", "", ""},
        {"", "G09", "不读", "", "", "", "", "", "", "个"},
    };
    const std::vector<QStringList> stocks = {BaseInfoSheets()[1].captions, {"", "K1", "主仓", "主", ""}};
    // 单位: one with an opening receivable; one with both an opening
    // receivable and payable (refused: the partner is not saved either)
    QStringList p1(21), p2(21);
    p1[1] = "P1", p1[2] = "甲公司", p1[8] = "100000", p1[10] = "工行", p1[13] = "100.12345";
    p2[1] = "P2", p2[2] = "乙公司", p2[13] = "5", p2[14] = "6";
    const std::vector<QStringList> partners = {BaseInfoSheets()[2].captions, p1, p2};
    // 库存信息: goods by code, warehouse by name; an unknown warehouse
    const std::vector<QStringList> opening = {
        BaseInfoSheets()[3].captions, {"G01", "", "", "主仓", "10", "50", "", ""}, {"G01", "", "K9", "", "1", "1"}};
    xlsx::WriteTextSheets(path_, {{"商品", goods, true}, {"仓库", stocks}, {"单位", partners}, {"库存信息", opening}});
  }
  void TearDown() override { test::LogOut(); }

  std::shared_ptr<server::ServerCore> core_;
  QString path_;
};

TEST_F(BaseInfoImportTest, RowsSavedWholeOrNotAtAll) {
  QStringList log;
  BaseInfoImport run(path_, [&](const QString& l) { log << l; });
  const auto results = run.Run();
  ASSERT_EQ(results.size(), 4u);
  const std::pair<int, int> counts[] = {{1, 1}, {1, 0}, {1, 1}, {1, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(results[size_t(i)].succeeded, counts[i].first) << i;
    EXPECT_EQ(results[size_t(i)].failed, counts[i].second) << i;
  }
  const QString text = log.join('\n');
  EXPECT_TRUE(text.contains("开始导入商品------------------------>\n第 2 行导入成功(商品)!\n第 3 行导入失败:\n条码[6901]"))
      << text.toStdString();
  EXPECT_TRUE(text.contains("本次操作结果:\n            成功 1 条\n            失败 1 条"));
  EXPECT_TRUE(text.contains("第 3 行,仓库全名[]仓库编号[K9]不存在,导入失败"));
  EXPECT_TRUE(text.contains("第 2 行导入成功(库存信息)!"));

  // the goods with its unit, in its class; nothing of the refused rows
  EXPECT_EQ(test::FirstValue("SELECT g.code || '|' || g.par_id || '|' || g.costmode || '|' || g.yxqNum || '|' || u.unit || "
                             "'|' || u.price || '|' || u.price1 || '|' || u.BarCode FROM basegoods AS g JOIN "
                             "baseGoodsUnit AS u ON u.Goodsid = g.id WHERE g.code = 'G01'"),
            "G01|700|2|0|个|12.3457|1.0|6901");
  EXPECT_EQ(test::FirstValue("SELECT count(*) FROM basegoods WHERE code IN ('G02', 'G09')"), "0");
  EXPECT_EQ(test::FirstValue("SELECT count(*) FROM baseGoodsUnit WHERE unit = '箱'"), "0");
  // the partner with its opening receivable in money decimals; the refused one absent
  EXPECT_EQ(test::FirstValue("SELECT w.bank || '|' || t.weburl || '|' || w.type FROM baseWLDW AS w JOIN baseWLDWTerms AS t "
                             "ON t.wldw_id = w.id WHERE w.code = 'P1'"),
            "工行|100000|2");
  EXPECT_EQ(test::FirstValue("SELECT round(sum(f.ystotal), 2) FROM djArapFlow AS f JOIN baseWLDW AS w ON w.id = f.wldw_id "
                             "WHERE w.code = 'P1' AND f.billid = 0"),
            "100.12");
  EXPECT_EQ(test::FirstValue("SELECT count(*) FROM baseWLDW WHERE code = 'P2'"), "0");
  EXPECT_EQ(test::FirstValue("SELECT count(*) FROM djArapFlow AS f WHERE f.wldw_id NOT IN (SELECT id FROM baseWLDW)"), "0");
}

TEST_F(BaseInfoImportTest, DialogReportsFailuresAndMissingFiles) {
  // a file that is no workbook
  const QString broken = QDir(test::freshDir("baseinfo-broken")).filePath("broken.xlsx");
  {
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no workbook");
  }
  struct Case {
    QString path;
    QString message;  // "" any message
    bool closed;
    QString log;
  } cases[] = {
      {"/no/such/file.xlsx", "导入的文件不存在,请重新选择!", false, ""},
      {"", "导入完成，2 行导入失败，请查看导入记录", false, "失败 1 条"},  // the fixture's workbook
      // the first sheet's summary is written, then the error ends the import
      {broken, "", false, "本次操作结果:\n            成功 0 条\n            失败 0 条"},
  };
  for (Case& c : cases) {
    if (c.path.isEmpty()) c.path = path_;
    TfrmBaseInfoInput dlg;
    dlg.edpath()->setText(c.path);
    ScriptedDialogs d;
    dlg.btnOKClick();
    ASSERT_EQ(d.askedTexts().size(), 1) << c.path.toStdString();
    if (!c.message.isEmpty()) EXPECT_EQ(d.askedTexts().front(), c.message) << c.path.toStdString();
    EXPECT_EQ(dlg.Confirmed(), c.closed);
    EXPECT_TRUE(dlg.cxMemo1()->toPlainText().contains(c.log)) << dlg.cxMemo1()->toPlainText().toStdString();
    if (c.path == broken) EXPECT_EQ(dlg.cxMemo1()->toPlainText().count("本次操作结果"), 1);
  }
  // the log of the second run stays on screen
  EXPECT_EQ(test::FirstValue("SELECT count(*) FROM basegoods WHERE code = 'G01'"), "1");
}

// An opening-stock row names its warehouse by code or full name; when the two
// point at different warehouses the row needs one that has both. Refused rows
// count neither as saved nor as failed.
TEST_F(BaseInfoImportTest, StockRowsFindTheirWarehouse) {
  test::FixtureSql("INSERT INTO baseck(id, code, fullname, name, par_id, sonnum, del) VALUES "
                   "(951, 'W1', '东仓', '东', 0, 0, 0), (952, 'W2', '西仓', '西', 0, 0, 0)");
  const QString path = QDir(test::freshDir("baseinfo-stock")).filePath("stock.xlsx");
  xlsx::WriteTextSheets(path, {{"商品", {BaseInfoSheets()[0].captions}, true},
                               {"仓库", {BaseInfoSheets()[1].captions}},
                               {"单位", {BaseInfoSheets()[2].captions}},
                               {"库存信息",
                                {BaseInfoSheets()[3].captions,
                                 {"NOPE", "", "W1", "西仓", "1", "1"},     // code and name of two warehouses
                                 {"NOPE", "", "W2", "西仓", "1", "1"}}}});  // one warehouse: on to the goods
  QStringList log;
  const SheetResult r = BaseInfoImport(path, [&](const QString& l) { log << l; }).ImportSheet(4);
  EXPECT_EQ(log, QStringList({"开始导入库存------------------------>", "第 2 行,仓库全名[西仓]仓库编号[W1]不存在,导入失败",
                              "第 3 行,商品全名[]商品编号[NOPE]不存在,导入失败", "本次操作结果:", "            成功 0 条",
                              "            失败 0 条"}));
  EXPECT_EQ(r.succeeded + r.failed, 0);
}

// 导入数据 shows a progress window per sheet that follows the rows; it is
// gone when the closing message comes.
TEST_F(BaseInfoImportTest, ProgressFollowsTheRows) {
  TfrmBaseInfoInput dlg;
  dlg.show();
  dlg.edpath()->setText(path_);
  ScriptedDialogs d;
  QStringList seen;  // each log line with the progress window's text and position/maximum
  QObject::connect(dlg.cxMemo1(), &QPlainTextEdit::textChanged, &dlg, [&] {
    const TfrmProgressor* p = PageProgressor(&dlg);
    const QString line = dlg.cxMemo1()->toPlainText().section('\n', -1);
    if (!line.isEmpty())
      seen << line + " | " +
                  (p && p->Running() ? QString("%1 %2/%3").arg(p->Message()).arg(p->Position()).arg(p->Max()) : "-");
  });
  dlg.btnOK()->click();
  EXPECT_EQ(d.askedTexts(), QStringList{"导入完成，2 行导入失败，请查看导入记录"});
  EXPECT_EQ(PageProgressor(&dlg), nullptr);
  // 商品 has four rows after the captions (the fourth, blank, ends it), 仓库 one
  for (const char* expected : {"开始导入商品------------------------> | 正在导入商品,请稍后...... 0/4",
                               "第 2 行导入成功(商品)! | 正在导入商品,请稍后...... 0/4",
                               "第 3 行导入失败: | 正在导入商品,请稍后...... 1/4",
                               "开始导入仓库------------------------> | 正在导入仓库,请稍后...... 0/1",
                               "第 3 行,仓库全名[]仓库编号[K9]不存在,导入失败 | 正在导入库存信息,请稍后...... 1/2"})
    EXPECT_TRUE(seen.contains(QString::fromUtf8(expected))) << expected << "\n" << seen.join('\n').toStdString();
}

TEST_F(BaseInfoImportTest, CleanWorkbookEndsWithSuccess) {
  const QString path = QDir(test::freshDir("baseinfo-clean")).filePath("ok.xlsx");
  xlsx::WriteTextSheets(path, {{"商品", {BaseInfoSheets()[0].captions, {"", "N1", "橙", "", "", "", "", "", "", "个"}}, true},
                               {"仓库", {BaseInfoSheets()[1].captions}},
                               {"单位", {BaseInfoSheets()[2].captions}},
                               {"库存信息", {BaseInfoSheets()[3].captions}}});
  TfrmBaseInfoInput dlg;
  dlg.edpath()->setText(path);
  ScriptedDialogs d;
  dlg.btnOKClick();
  EXPECT_EQ(d.askedTexts(), QStringList{"导入成功"});
  EXPECT_TRUE(dlg.Confirmed());
  EXPECT_TRUE(dlg.cxMemo1()->toPlainText().contains("第 2 行导入成功(商品)!"));
}

}  // namespace
}  // namespace tovrin::sysadmin
