// The print engine: a document printed to PDF and read back with poppler,
// the default template, template files, and the print.ini exchange.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetricsF>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include "common/IniFile.h"
#include "platform/print/PrintEngine.h"
#include "platform/print/PrintIni.h"
#include "platform/print/PrintRenderer.h"
#include "platform/print/PrintSession.h"
#include "platform/print/PrintTemplate.h"
#include "support/TestSupport.h"
#include "PrintTestData.h"

using namespace tovrin;
using namespace tovrin::print;
using namespace tovrin::print::test;

namespace {

const QString kTitle = QStringLiteral("进货单");

struct PrintFixture : ::testing::Test {
  QString dir = tovrin::test::freshDir("print");
  std::unique_ptr<DataSet> header = MakeHeader();
  std::unique_ptr<DataSet> detail = MakeDetail(30);

  PrintJob job() const {
    PrintJob j;
    j.header = header.get();
    j.detail = detail.get();
    j.templateName = kTitle;
    j.programDir = dir;
    return j;
  }
  QString pdf(const QString& name = "out.pdf") const { return QDir(dir).filePath(name); }
  // the text of one page without blanks (poppler places the glyphs, not the
  // blanks between them)
  QString pageText(const QString& file, int page) const {
    return RunTool("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), file, "-"})
        .remove(QRegularExpression("\\s"));
  }
  int pngPages(const QString& file) const {
    const QString prefix = QDir(dir).filePath("page");
    int rc = -1;
    RunTool("pdftoppm", {"-r", "40", "-png", file, prefix}, &rc);
    EXPECT_EQ(rc, 0);
    return int(QDir(dir).entryList({"page*.png"}, QDir::Files).size());
  }
  void writeIni(const QList<QPair<QString, QString>>& keys) const {
    IniFile ini(QDir(dir).filePath("print.ini"));
    for (const auto& [k, v] : keys) ini.writeString("PRINT", k, v);
  }
  QString ini(const QString& key) const {
    return IniFile(QDir(dir).filePath("print.ini")).readString("PRINT", key, "<none>");
  }
};

TEST_F(PrintFixture, DocumentPrintsToPdfPagesWithTheText) {
  // a larger body font spreads the 30 lines over more than one page
  PrintTemplate t = DefaultTemplate(kTitle, FromDataSets(header.get(), detail.get()));
  t.bodyFontPt = 14;
  SaveTemplate(t, TemplateFile(dir, kTitle));

  const PrintResult r = PrintToPdf(job(), pdf());
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.copies, 1);
  ASSERT_TRUE(QFileInfo(pdf()).size() > 0);

  const int pages = pngPages(pdf());
  // TOVRIN_SCREENS=<folder> keeps the pages for a look
  if (const QString keep = qEnvironmentVariable("TOVRIN_SCREENS"); !keep.isEmpty()) {
    QFile::remove(keep + "/document.pdf");
    QFile::copy(pdf(), keep + "/document.pdf");
  }
  ASSERT_GE(pages, 2);
  const QString first = pageText(pdf(), 1), last = pageText(pdf(), pages);
  // title, header fields, captions, first line with its masks
  EXPECT_TRUE(first.contains("华东示范贸易有限公司"));
  EXPECT_TRUE(first.contains("进货单"));
  EXPECT_TRUE(first.contains("供应商：苏州精工五金厂"));
  EXPECT_TRUE(first.contains("商品全名"));
  EXPECT_TRUE(first.contains("不锈钢螺丝1号"));
  EXPECT_TRUE(first.contains("13.50"));
  EXPECT_TRUE(first.contains(QString("第1页/共%1页").arg(pages)));
  EXPECT_FALSE(first.contains("合计"));
  // later pages: captions again, header fields only on the first page,
  // sums and the last line on the last page
  EXPECT_TRUE(last.contains("商品全名"));
  EXPECT_FALSE(last.contains("供应商："));
  EXPECT_TRUE(last.contains("不锈钢螺丝30号"));
  EXPECT_TRUE(last.contains("合计"));
  EXPECT_TRUE(last.contains("15267.50")) << last.toStdString();
  EXPECT_TRUE(last.contains(QString("第%1页/共%1页").arg(pages)));
  // every line printed once
  QString all;
  for (int p = 1; p <= pages; ++p) all += pageText(pdf(), p);
  for (int i = 1; i <= 30; ++i) EXPECT_EQ(all.count(QString("不锈钢螺丝%1号").arg(i)), 1) << i;
}

TEST_F(PrintFixture, HeaderOnEveryPageAndEmptyDetail) {
  PrintTemplate t = DefaultTemplate(kTitle, FromDataSets(header.get(), detail.get()));
  t.bodyFontPt = 14;
  t.headerOnEveryPage = true;
  SaveTemplate(t, TemplateFile(dir, kTitle));
  ASSERT_TRUE(PrintToPdf(job(), pdf()).ok);
  const int pages = pngPages(pdf());
  ASSERT_GE(pages, 2);
  EXPECT_TRUE(pageText(pdf(), pages).contains("供应商：苏州精工五金厂"));

  // no lines: one page with the header, the captions and zero sums
  auto empty = MakeDetail(0);
  PrintJob j = job();
  j.detail = empty.get();
  const QString file = pdf("empty.pdf");
  ASSERT_TRUE(PrintToPdf(j, file).ok);
  const QString text = pageText(file, 1);
  EXPECT_TRUE(text.contains("商品全名"));
  EXPECT_TRUE(text.contains("第1页/共1页"));
  EXPECT_TRUE(text.contains("0.00"));
}

TEST_F(PrintFixture, FurtherTablesPrintUnderTheDetailOnTheLastPage) {
  auto table = [](const QList<QStringList>& rows) {
    auto d = std::make_unique<DataSet>();
    d->addFieldDef(QStringLiteral("账户名称"), FieldType::String, 100);
    d->addFieldDef(QStringLiteral("金额"), FieldType::String, 30);
    d->createDataSet();
    for (const QStringList& r : rows) d->appendRecord({r[0], r[1]});
    return d;
  };
  auto cash = table({{"现金", "60"}, {"工商银行", "40.5"}});
  auto expenses = table({{"运输费", "7.25"}});
  auto none = table({});
  auto many = MakeDetail(60);
  PrintJob j = job();
  j.detail = many.get();
  j.sections = {{"收款账户", cash.get()}, {"空的账户", none.get()}, {"费用账户", expenses.get()}};

  PrintSession s(j);
  ASSERT_EQ(s.data().sections.size(), 2);  // the table without rows is left out
  EXPECT_EQ(s.data().sections[0].fields, QStringList({"账户名称", "金额"}));
  EXPECT_EQ(s.data().sections[1].rows, QList<QStringList>({{"运输费", "7.25"}}));

  ASSERT_TRUE(PrintToPdf(j, pdf()).ok);
  const int pages = pngPages(pdf());
  ASSERT_GE(pages, 2);
  const QString first = pageText(pdf(), 1), last = pageText(pdf(), pages);
  EXPECT_FALSE(first.contains("收款账户"));
  // after the sums of the detail, each table with its caption, field names and rows
  const qsizetype sums = last.indexOf("合计"), cashAt = last.indexOf("收款账户"), feeAt = last.indexOf("费用账户");
  EXPECT_GE(sums, 0);
  EXPECT_GT(cashAt, sums);
  EXPECT_GT(feeAt, cashAt) << last.toStdString();
  EXPECT_TRUE(last.contains("账户名称金额现金60工商银行40.5")) << last.toStdString();
  EXPECT_GT(last.indexOf("运输费"), feeAt);
  EXPECT_GT(last.indexOf("7.25"), feeAt);
  EXPECT_FALSE(last.contains("空的账户"));
}

TEST_F(PrintFixture, PageRangeOfThePrintDialog) {
  auto many = MakeDetail(120);
  PrintJob j = job();
  j.detail = many.get();
  PrintSession s(j);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf());
  printer.setPageLayout(PageLayoutOf(s.tpl()));
  printer.setPrintRange(QPrinter::PageRange);
  printer.setFromTo(2, 3);
  QString error;
  ASSERT_TRUE(s.paint(printer, 1, &error)) << error.toStdString();
  EXPECT_EQ(pngPages(pdf()), 2);
  EXPECT_TRUE(pageText(pdf(), 1).contains("第2页/共4页"));
  EXPECT_TRUE(pageText(pdf(), 2).contains("第3页/共4页"));
}

TEST(PrintTemplate, DefaultFromTheDatasets) {
  auto h = MakeHeader();
  auto d = MakeDetail(3);
  // a quantity column that holds text gets neither mask nor sum
  const PrintData data = [&] {
    PrintData x = FromDataSets(h.get(), d.get());
    x.fields << "辅助数量";
    for (auto& row : x.rows) row << "2箱3盒";
    return x;
  }();
  NumberMasks masks{"0.0000", "0.00", "#,##0.00", "0.0", "0.000"};
  const PrintTemplate t = DefaultTemplate(kTitle, data, masks);

  EXPECT_EQ(t.title, "{公司全名}");
  EXPECT_EQ(t.subtitle, kTitle);
  EXPECT_EQ(data.expand(t.title), "华东示范贸易有限公司");
  ASSERT_EQ(t.headerFields.size(), 9);  // every variable but the company name
  EXPECT_EQ(t.headerFields[0].name, "公司地址");
  ASSERT_EQ(t.columns.size(), 8);
  struct Want { const char* field; const char* mask; Align align; bool sum; };
  const Want want[] = {{"行号", "", Align::Center, false},      {"商品编号", "", Align::Left, false},
                       {"商品全名", "", Align::Left, false},     {"单位", "", Align::Left, false},
                       {"数量", "0.00", Align::Right, true},     {"单价", "0.0000", Align::Right, false},
                       {"金额", "#,##0.00", Align::Right, true}, {"辅助数量", "", Align::Left, false}};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(want[i].field);
    EXPECT_EQ(t.columns[i].field, QString::fromUtf8(want[i].field));
    EXPECT_EQ(t.columns[i].mask, QString::fromUtf8(want[i].mask));
    EXPECT_EQ(t.columns[i].align, want[i].align);
    EXPECT_EQ(t.columns[i].sum, want[i].sum);
  }
  EXPECT_DOUBLE_EQ(t.columns[0].widthMm, 10);
  EXPECT_FALSE(t.landscape);
  EXPECT_EQ(CellText(t.columns[6], "1234.5"), "1,234.50");
  EXPECT_EQ(CellText(t.columns[6], "abc"), "abc");

  // the page names the columns it shows: the hidden ones stay out of the
  // default layout (names it does not have are passed over)
  PrintData shown = data;
  shown.defaultFields = QStringList{"行号", "商品全名", "金额", "没有的列"};
  QStringList fields;
  for (const auto& c : DefaultTemplate(kTitle, shown, masks).columns) fields << c.field;
  EXPECT_EQ(fields, (QStringList{"行号", "商品全名", "金额"}));
  // variables of hidden editors stay variables but out of the default header
  PrintData custom;
  custom.variables = {{"经手人", "张三"}, {"自定义一", ""}};
  custom.hiddenVariables = QStringList{"自定义一"};
  QStringList header;
  for (const auto& f : DefaultTemplate(kTitle, custom, masks).headerFields) header << f.name;
  EXPECT_EQ(header, QStringList{"经手人"});

  // no company variable: the page title is the title
  PrintData bare;
  bare.fields << "数量";
  EXPECT_EQ(DefaultTemplate(kTitle, bare).title, kTitle);
  EXPECT_TRUE(DefaultTemplate(kTitle, bare).subtitle.isEmpty());
}

// Where the print wraps a text: at its own line ends (a two-row heading),
// after a caption's colon, between Chinese characters, never inside a
// figure nor between it and the character after it.
TEST(PrintLayout, TextsWrapAtCaptionAndWordBoundaries) {
  const QFontMetricsF fm(QFont(ChineseFontFamily(), 10));
  const struct {
    QString text, fitsWidthOf, laid;
  } cases[] = {
      {"商品信息\n商品编号", "商品信息商品", "商品信息\n商品编号"},  // the band above its column
      {"商品信息\n商品编号", "商品", "商品\n信息\n商品\n编号"},
      {"公司地址：文三路100号", "公司地址：文三", "公司地址：\n文三路100号"},
      {"浙江省杭州市文三路100号", "浙江省杭州市文三路100", "浙江省杭州市文三路\n100号"},
      {"XS-20261227-0001 已过账", "XS-20261227-0001 已", "XS-20261227-0001 \n已过账"},
      {"短文本", "短文本", "短文本"},
      // a caption of Chinese characters breaks after two, four, ... characters
      {"商品编号", "商品编", "商品\n编号"},
      {"毛利率", "毛利", "毛利\n率"},
      {"赠品零售额", "赠品零售", "赠品零售\n额"},
      {"辅助进货数量", "辅助进货数", "辅助进货\n数量"},
      {"销售退货金额", "销售退", "销售\n退货\n金额"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LaidOutText(fm, c.text, fm.horizontalAdvance(c.fitsWidthOf) + 0.5), c.laid) << c.text.toStdString();
}

TEST(PrintData, HeaderFromVariableLines) {
  DataSet h;
  FillHeader(h, {"公司全名=华东示范贸易有限公司", "备注=a=b", "没有等号", "操作员=张三", "操作员=李四", "=空"});
  auto d = MakeDetail(2);
  const PrintData data = FromDataSets(&h, d.get());
  ASSERT_EQ(data.variables.size(), 3);
  EXPECT_EQ(data.variable("备注"), "a=b");
  EXPECT_EQ(data.variable("操作员"), "张三");
  EXPECT_EQ(data.expand("{公司全名}/{操作员}/{无此变量}"), "华东示范贸易有限公司/张三/{无此变量}");
  ASSERT_EQ(data.rows.size(), 2);
  EXPECT_EQ(data.rows[1][2], "不锈钢螺丝2号");
}

TEST(PrintTemplate, SaveLoadRoundTripAndBrokenFiles) {
  const QString dir = tovrin::test::freshDir("tpl");
  auto h = MakeHeader();
  auto d = MakeDetail(2);
  PrintTemplate t = DefaultTemplate(kTitle, FromDataSets(h.get(), d.get()));
  t.paper = "A5";
  t.landscape = true;
  t.marginLeft = 7.5;
  t.marginTop = 8;
  t.marginRight = 9;
  t.marginBottom = 10;
  t.title = "{公司全名} 进货单";
  t.fontFamily = "WenQuanYi Zen Hei";
  t.titleFontPt = 18;
  t.headerFontPt = 11;
  t.bodyFontPt = 8.5;
  t.headerColumns = 2;
  t.headerOnEveryPage = true;
  t.headerFields[1].visible = false;
  t.headerFields[2].caption = "日期";
  t.footerFields = {{"经手人", "经办", true}, {"操作员", {}, true}};
  t.columns[2].caption = "名称";
  t.columns[2].widthMm = 44.5;
  t.columns[3].visible = false;
  t.columns.move(5, 1);
  t.footerSums = false;
  t.sumCaption = "总计";
  t.pageNumbers = false;
  t.fitWidth = false;

  const QString file = TemplateFile(dir, kTitle);
  EXPECT_EQ(file, QDir(dir).filePath("print/进货单.json"));
  SaveTemplate(t, file);
  EXPECT_EQ(LoadTemplate(file), t);
  EXPECT_EQ(TemplateFor(dir, kTitle, {}), t);

  // a title never leads out of the template folder
  EXPECT_EQ(TemplateFile(dir, "../a/b:c"), QDir(dir).filePath("print/.._a_b_c.json"));

  // a broken file: the default, and the reason for the user
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("{\"page\": {\"paper\": 5}}");
  f.close();
  QString problem;
  const PrintTemplate fallback = TemplateFor(dir, kTitle, FromDataSets(h.get(), d.get()), &problem);
  EXPECT_EQ(fallback, DefaultTemplate(kTitle, FromDataSets(h.get(), d.get())));
  EXPECT_TRUE(problem.contains("paper")) << problem.toStdString();
  EXPECT_THROW(LoadTemplate(QDir(dir).filePath("none.json")), Error);
  // the reasons are the system's own words, and numbers out of any range
  // are kept within it
  struct Case {
    const char* content;
    const char* reason;  // "" when the file loads
  } cases[] = {
      {"{\"page\": ", "个字符处的格式不正确"},
      {"[1, 2]", "内容不是打印格式"},
      {"{\"header\": {\"columns\": 1e300}}", ""},
      {"{\"header\": {\"columns\": -1e300}}", ""},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.content);
    f.close();
    try {
      const PrintTemplate loaded = LoadTemplate(file);
      EXPECT_STREQ(c.reason, "") << c.content;
      EXPECT_GE(loaded.headerColumns, 1);
      EXPECT_LE(loaded.headerColumns, 8);
    } catch (const Error& e) {
      EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << c.content << ": " << e.message().toStdString();
      EXPECT_FALSE(QString::fromUtf8(c.reason).isEmpty()) << e.message().toStdString();
    }
  }
  try {
    LoadTemplate(QDir(dir).filePath("none.json"));
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains("文件不存在")) << e.message().toStdString();
  }
}

// The keys a page writes before the print and what the engine leaves.
TEST_F(PrintFixture, PrintIniAroundAPrint) {
  struct Case {
    const char* name;
    QList<QPair<QString, QString>> before;
    bool printed;
  };
  const Case cases[] = {
      {"no limit", {{"PrintOnlyOnce", "NO"}, {"PRINTNUMSUM", "9999"}, {"PRINTNUM", "5"}}, true},
      {"under the limit", {{"PrintOnlyOnce", "YES"}, {"PRINTNUMSUM", "2"}, {"PRINTNUM", "1"}}, true},
      {"limit reached", {{"PrintOnlyOnce", "YES"}, {"PRINTNUMSUM", "0"}, {"PRINTNUM", "3"}}, false},
      {"limit unreadable", {{"PrintOnlyOnce", "YES"}, {"PRINTNUMSUM", "x"}, {"PRINTNUM", "3"}}, false},
      {"password given", {{"PrintOnlyOnce", "YES"}, {"PRINTNUMSUM", "99997"}, {"PRINTNUM", "2"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(pdf());
    writeIni(c.before);
    writeIni({{"PRINTLIMIT", "NO"}});
    QStringList shown;
    PrintJob j = job();
    j.showError = [&](const QString& e) { shown << e; };
    const PrintResult r = PrintToPdf(j, pdf());
    EXPECT_EQ(r.ok, c.printed);
    EXPECT_EQ(QFileInfo::exists(pdf()), c.printed);
    EXPECT_EQ(ini("PRINTNUM"), c.printed ? "1" : "0");
    EXPECT_EQ(ini("PrintOnlyOnce"), "NO");
    EXPECT_EQ(ini("PRINTNUMSUM"), "99999");
    EXPECT_EQ(ini("PRINTLIMIT"), "YES");
    if (c.printed) {
      EXPECT_TRUE(shown.isEmpty());
    } else {
      EXPECT_EQ(r.error, LimitReachedText());
      EXPECT_TRUE(r.shown);
      EXPECT_EQ(shown, QStringList{LimitReachedText()});
    }
  }
}

TEST_F(PrintFixture, FailedPrintIsReportedAndNotCounted) {
  writeIni({{"PRINTNUM", "4"}});
  const PrintResult r = PrintToPdf(job(), QDir(dir).filePath("no/such/folder/\0x.pdf"));
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.isEmpty());
  EXPECT_FALSE(r.shown);  // no message box given: the caller shows it
  EXPECT_EQ(r.copies, 0);
  EXPECT_EQ(ini("PRINTNUM"), "0");

  if (QPrinterInfo::defaultPrinter().isNull()) {
    writeIni({{"PRINTNUM", "4"}});
    const PrintResult q = Run_PriveFrm(job(), 1);
    EXPECT_FALSE(q.ok);
    EXPECT_EQ(q.error, "没有找到默认打印机，无法打印");
    EXPECT_EQ(ini("PRINTNUM"), "0");
  }
}

TEST_F(PrintFixture, ExportsAWorkbook) {
  const QString file = QDir(dir).filePath("进货单.xlsx");
  const PrintResult r = Run_ExportXLS(job(), file);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.copies, 0);
  const QString sheet = RunTool("unzip", {"-p", file, "xl/worksheets/sheet1.xml"}) +
                        RunTool("unzip", {"-p", file, "xl/sharedStrings.xml"});
  EXPECT_TRUE(sheet.contains("商品全名"));
  EXPECT_TRUE(sheet.contains("不锈钢螺丝30号"));
  EXPECT_TRUE(sheet.contains("供应商：苏州精工五金厂"));
  EXPECT_TRUE(sheet.contains("<v>15267.5</v>")) << "the amount sum is a number";
  // 行号 is a number column (a text cell carries t="s")
  EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<c r="A\d+"( s="\d+")?><v>30</v></c>)"))) << sheet.left(3000).toStdString();

  const PrintResult bad = Run_ExportXLS(job(), "/proc/no/such.xlsx");
  EXPECT_FALSE(bad.ok);
  EXPECT_FALSE(bad.error.isEmpty());
}

}  // namespace

namespace {

// A report of `figures` figure columns beside a date, a number, a long name
// and a long note: amounts in the hundred millions, negative margins.
struct WideReport {
  std::unique_ptr<DataSet> header = std::make_unique<DataSet>();
  std::unique_ptr<DataSet> detail = std::make_unique<DataSet>();
  QStringList values;  // every text that must print whole

  explicit WideReport(int figures, int rows = 4) {
    const QList<QPair<QString, QString>> vars = {
        {"公司全名", "华东示范贸易有限公司"},
        {"公司地址", "上海市浦东新区张江高科技园区示范路八十八号国际商务中心A座二十八层二八零八室"},
        {"开户银行", "中国工商银行股份有限公司上海市分行张江高科技园区支行营业部"},
        {"银行账号", "6222021001098765432100"}};
    for (const auto& v : vars) header->addFieldDef(v.first, FieldType::String, 200);
    header->createDataSet();
    header->append();
    for (int i = 0; i < vars.size(); ++i) header->field(i).setValue(vars[i].second);
    header->post();
    values << vars[1].second << vars[2].second << vars[3].second;

    QStringList fields{"行号", "日期", "单据编号", "商品全名", "备注"};
    for (int k = 0; k < figures; ++k) fields << QString("金额%1").arg(k + 1);
    for (const QString& f : fields) detail->addFieldDef(f, FieldType::String, 100);
    detail->createDataSet();
    for (int r = 1; r <= rows; ++r) {
      std::vector<Value> row{QString::number(r), QString("2026-12-%1").arg(10 + r), QString("XS-20261227-%1").arg(r, 4, 10, QChar('0')),
                             QString("超长名称的不锈钢六角头螺栓螺母垫圈组合套装第%1号").arg(r),
                             QString("客户要求分三批送货，第%1批须在月底之前送到浦东仓库并由仓管签收").arg(r)};
      for (int k = 0; k < figures; ++k)
        row.push_back(QString::number((r % 2 ? 1 : -1) * (123456789.12 + r * 1000 + k), 'f', 2));
      detail->appendRecord(row);
      for (const Value& v : row) values << v.toString();
    }
  }
  PrintJob job(const QString& dir) const { return JobOf(header.get(), detail.get(), QStringLiteral("销售明细账本"), dir); }
};

}  // namespace

// No printed figure is ever cut: as the figure columns grow the print first
// narrows the text, then lowers the font, then turns the page, then goes on
// in further column bands; every value reads back whole, nothing elided.
TEST_F(PrintFixture, EveryFigureAndNamePrintsWhole) {
  const struct {
    int figures;
    bool smallerFont, landscape, bands;
  } cases[] = {
      {3, false, false, false},  // the text columns narrowed: names and notes wrap
      {4, true, false, false},
      {6, false, true, false},
      {9, true, true, false},
      {16, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.figures);
    const WideReport report(c.figures);
    PrintJob j = report.job(dir);
    // a portrait template of the page's own
    PrintTemplate t = DefaultTemplate(j.templateName, FromDataSets(j.header, j.detail));
    t.landscape = false;
    SaveTemplate(t, TemplateFile(dir, j.templateName));

    const QString file = pdf(QString("wide%1.pdf").arg(c.figures));
    const PrintResult r = PrintToPdf(j, file);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    if (const QString keep = qEnvironmentVariable("TOVRIN_SCREENS"); !keep.isEmpty()) {
      QFile::remove(keep + "/" + QFileInfo(file).fileName());
      QFile::copy(file, keep + "/" + QFileInfo(file).fileName());
    }
    // the cells in the order they were drawn: a wrapped text stays together
    const QString text = RunTool("pdftotext", {"-raw", file, "-"}).remove(QRegularExpression("\\s"));
    EXPECT_FALSE(text.contains(QChar(0x2026))) << "an elided value";
    for (const QString& v : report.values) EXPECT_TRUE(text.contains(QString(v).remove(' '))) << v.toStdString();

    const QString info = RunTool("pdfinfo", {file});
    const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)").match(info);
    ASSERT_TRUE(size.hasMatch());
    EXPECT_EQ(size.captured(1).toDouble() > size.captured(2).toDouble(), c.landscape);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QPageLayout layout = PageLayoutOf(t);
    layout.setOrientation(c.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageLayout(layout);
    const PrintData data = FromDataSets(j.header, j.detail);
    PrintRenderer renderer(t, data);
    renderer.paginate(&printer, layout.paintRectPixels(printer.resolution()).size());
    EXPECT_EQ(renderer.bodyPt() < t.bodyFontPt, c.smallerFont) << renderer.bodyPt();
    EXPECT_EQ(renderer.bandCount() > 1, c.bands);
  }
}

namespace {

// A list of partners: their names beside code columns whose captions are
// wider than their codes, and `figures` amounts.
struct CodeReport {
  std::unique_ptr<DataSet> header = std::make_unique<DataSet>();
  std::unique_ptr<DataSet> detail = std::make_unique<DataSet>();
  explicit CodeReport(int figures) {
    header->addFieldDef("公司全名", FieldType::String, 100);
    header->createDataSet();
    header->appendRecord({Value("华东示范贸易有限公司")});
    QStringList fields{"行号", "单位全名", "单位编号", "部门编号", "职员编号", "仓库编号", "地区编号", "类别编号"};
    for (int k = 0; k < figures; ++k) fields << QString("金额%1").arg(k + 1);
    for (const QString& f : fields) detail->addFieldDef(f, FieldType::String, 100);
    detail->createDataSet();
    const QStringList names{"上海金诚超市", "苏州鑫源商行", "无锡佳美商行"};
    for (int r = 0; r < names.size(); ++r) {
      std::vector<Value> row{QString::number(r + 1), names[r], "D1", "B1", "Z1", "C1", "A1", "L1"};
      for (int k = 0; k < figures; ++k) row.push_back(QString::number(1234.5 + r + k, 'f', 2));
      detail->appendRecord(row);
    }
  }
};

}  // namespace

// Short of width the captions of the codes and figures wrap in their heading
// before a name wraps on every line.
TEST_F(PrintFixture, CaptionsWrapBeforeNames) {
  const struct {
    int figures;
    bool captionsWrap, landscape;
  } cases[] = {
      {3, false, false},  // room enough
      {5, true, false},   // the code captions in two lines, the names whole
      {6, true, false},
      {10, false, true},  // turned: room again
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.figures);
    const CodeReport report(c.figures);
    PrintJob j = JobOf(report.header.get(), report.detail.get(), QStringLiteral("往来单位列表"), dir);
    PrintTemplate t = DefaultTemplate(j.templateName, FromDataSets(j.header, j.detail));
    t.landscape = false;
    SaveTemplate(t, TemplateFile(dir, j.templateName));
    const QString file = pdf(QString("codes%1.pdf").arg(c.figures));
    ASSERT_TRUE(PrintToPdf(j, file).ok);
    const QString text = RunTool("pdftotext", {"-layout", file, "-"});
    for (const char* name : {"上海金诚超市", "苏州鑫源商行", "无锡佳美商行"}) EXPECT_TRUE(text.contains(name)) << name;
    EXPECT_EQ(!text.contains("部门编号"), c.captionsWrap);
    if (c.captionsWrap) EXPECT_TRUE(text.contains("部门") && text.contains("编号"));  // 部门 over 编号
    EXPECT_EQ(RunTool("pdfinfo", {file}).contains("842 x 595"), c.landscape);
  }
}
