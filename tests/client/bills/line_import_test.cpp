// Line import into a purchase receipt through the document import dialog,
// against the stand-in server on the demonstration data: text files with
// each delimiter, an .xlsx workbook, an unknown goods, malformed workbooks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTextStream>

#include "common/AppDir.h"
#include "common/Gbk.h"
#include "client/bills/BillLineImport.h"
#include "client/bills/LineImportHook.h"
#include "client/bills/purchase/fuBillJHD.h"
#include "client/bills/purchase/fuBillJHHHD.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/TfrmProgressor.h"
#include "client/system/XlsxRows.h"
#include "client/system/fuSysDRDJ.h"
#include "platform/data/DataSet.h"
#include "platform/xlsx/XlsxExport.h"
#include "support/StandIn.h"
#include "support/TestSupport.h"

using namespace tovrin;

namespace {

// a goods name that holds every delimiter, "=" and "%"
const QString kTrickyName = QStringLiteral("甲,乙;丙|丁~戊=己%25");

struct LineImport : ::testing::Test {
  static inline std::shared_ptr<server::ServerCore> core;
  struct Goods {
    qint64 id = 0;
    QString code, barcode, unit;
    qint64 unitId = 0;
  };
  Goods a, b;
  QString dir;

  static void SetUpTestSuite() { core = test::NewAccountSet("lineimport", "导入测试", true); }
  static void TearDownTestSuite() { core.reset(); }

  void SetUp() override {
    ASSERT_TRUE(test::LogInTo(core, "lineimport"));
    DataSet ds;
    dmMain().ExecQuery("SELECT g.id, g.code, u.id AS unitid, u.unit FROM basegoods AS g JOIN baseGoodsUnit AS u "
                       "ON u.Goodsid = g.id AND u.fzdwid = 0 WHERE g.sonnum = 0 AND g.del = 0 ORDER BY g.id LIMIT 2",
                       ds);
    ASSERT_EQ(ds.recordCount(), 2);
    for (Goods* g : {&a, &b}) {
      g->id = ds.fieldByName("id").asInteger();
      g->code = ds.fieldByName("code").asString();
      g->unit = ds.fieldByName("unit").asString();
      g->unitId = ds.fieldByName("unitid").asInteger();
      ds.next();
    }
    // b is found by its barcode alone
    b.barcode = QStringLiteral("IMP-%1").arg(b.id);
    tovrin::test::FixtureSql(QStringLiteral("UPDATE basegoods SET BarCode = '%1', fullname = '%2' WHERE id = %3")
                            .arg(b.barcode, QString(kTrickyName).replace("'", "''"))
                            .arg(b.id));
    dir = test::freshDir("lineimport-files");
  }
  void TearDown() override { test::LogOut(); }

  std::unique_ptr<TfrmBillJHD> open() {
    auto f = std::make_unique<TfrmBillJHD>();
    f->SetModuleCode("2004");
    f->resize(1280, 760);
    f->show();
    return f;
  }
  QString writeText(const QString& name, const QStringList& lines) {
    const QString path = QDir(dir).filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream out(&f);
    for (const QString& l : lines) out << l << '\n';
    return path;
  }
  static QStringList leftOverFiles() {
    return QDir(GetAppDir() + QStringLiteral("temp")).entryList({QStringLiteral("xidmccidmcid*")}, QDir::Files);
  }
  // runs the import with one scripted answer of the dialog
  static void import(TfrmBillAbstract& f, const QString& path, const QString& format, int separator, int grid = 0) {
    ScriptedDialogs d;
    d.push(DialogAnswer{QString(), 1, {path, format, QString::number(separator), QString::number(grid)}});
    bills::ImportLines(f);
  }
  QString twoLines() {
    return writeText("two.txt", {"商品编号,商品条码,商品全名,商品单位,数量,单价", a.code + ",,," + a.unit + ",3,2.5",
                                 "," + b.barcode + ",,,4,1"});
  }
  void expectLines(TfrmBillAbstract& f) {
    GridLineTable& l = f.Lines();
    EXPECT_EQ(l.Id("goodsid", 0), a.id);
    EXPECT_EQ(l.Number("qty", 0), 3);
    EXPECT_EQ(l.Number("Price", 0), 2.5);
    EXPECT_EQ(l.Id("unitid", 0), a.unitId);
    EXPECT_EQ(l.Number("taxTotalSum", 0), 7.5);  // the row was recalculated
    EXPECT_EQ(l.Id("goodsid", 1), b.id);
    EXPECT_EQ(l.Number("qty", 1), 4);
    EXPECT_EQ(l.Cell("goodsname", 1).toString(), kTrickyName);  // the delimiters in a value survive
    EXPECT_EQ(l.Id("goodsid", 2), 0);
    EXPECT_TRUE(f.Modified);
    EXPECT_TRUE(leftOverFiles().isEmpty());  // the line file is gone
  }
};

TEST_F(LineImport, TextFileWithEachDelimiter) {
  for (int item = 0; item < 4; ++item) {
    SCOPED_TRACE(item);
    const QString s = bills::ImportDelimiter(item);
    const QString path = writeText(QStringLiteral("lines%1.txt").arg(item),
                                   {QStringList{"商品编号", "商品条码", "商品全名", "商品单位", "数量", "单价"}.join(s),
                                    QStringList{a.code, "", "", a.unit, "3", "2.5"}.join(s),
                                    QStringList{"", b.barcode, "", "", "4", "1"}.join(s)});
    auto f = open();
    ASSERT_TRUE(bills::LineImportOffered(*f));
    import(*f, path, "txt", item);
    expectLines(*f);
  }
}

// The rows are looked up under the dialog's progress window, one step a row.
TEST_F(LineImport, ProgressFollowsTheRows) {
  const QString path = twoLines();
  auto f = open();
  QStringList seen;  // position/maximum at each request
  const auto saved = dmMain().onRequest;
  dmMain().onRequest = [&](bool running) {
    if (saved) saved(running);
    if (!running) return;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dlg = qobject_cast<sysadmin::TfrmSysDRDJ*>(w))
        if (const TfrmProgressor* p = PageProgressor(dlg); p && p->Running())
          seen << QString("%1 %2/%3").arg(p->Message()).arg(p->Position()).arg(p->Max());
  };
  import(*f, path, "txt", 0);
  dmMain().onRequest = saved;
  // the first row asks for its goods and its unit, the second for its goods
  EXPECT_EQ(seen, QStringList({"正在导入,请稍后...... 0/2", "正在导入,请稍后...... 0/2", "正在导入,请稍后...... 1/2"}));
  expectLines(*f);
}

// Text files from a Chinese editor come in GBK: the unit name still matches.
TEST_F(LineImport, TextFileInGbk) {
  const QString path = QDir(dir).filePath("gbk.txt");
  QFile out(path);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(toGbk(QStringList{"商品编号,商品条码,商品全名,商品单位,数量,单价", a.code + ",,," + a.unit + ",3,2.5",
                              "," + b.barcode + ",,,4,1"}
                      .join('\n')));
  out.close();
  auto f = open();
  import(*f, path, "txt", 0);
  expectLines(*f);
}

TEST_F(LineImport, XlsxWorkbookEndsAtTheFirstBlankRow) {
  struct Rows : xlsx::TableSource {
    std::vector<QStringList> rows;
    int rowCount() const override { return int(rows.size()); }
    Value cell(int r, int c) const override { return Value(rows[size_t(r)][c]); }
  } src;
  src.rows = {{a.code, "", "", a.unit, "3", "2.5"}, {"", b.barcode, "", "", "4", "1"}, {"", "", "", "", "9", "9"},
              {a.code, "", "", "", "5", "5"}};
  std::vector<xlsx::Column> cols;
  for (const char* c : {"商品编号", "商品条码", "商品全名", "商品单位", "数量", "单价"}) {
    xlsx::Column col;
    col.caption = QString::fromUtf8(c);
    cols.push_back(col);
  }
  xlsx::Options o;
  o.footer = false;
  const QString path = QDir(dir).filePath("lines.xlsx");
  xlsx::ExportTable(path, cols, src, o);
  auto f = open();
  import(*f, path, "Excel", 0);
  expectLines(*f);
}

TEST_F(LineImport, LowerGridOfAnExchangeAndLinesWithoutAFreeRow) {
  auto x = std::make_unique<TfrmBillJHHHD>();
  x->SetModuleCode("2006");
  x->resize(1280, 760);
  x->show();
  ASSERT_TRUE(bills::LineImportOffered(*x));
  import(*x, twoLines(), "txt", 0, 1);
  EXPECT_EQ(x->SelectedGrid(), 1);
  expectLines(*x);
  x->SelectGrid(0);
  EXPECT_EQ(x->Lines().Id("goodsid", 0), 0);

  // one free row: the second line gets a row of its own, nothing is lost
  auto f = open();
  f->SetRowCount(1);
  ScriptedDialogs d;
  d.push(DialogAnswer{QString(), 1, {twoLines(), "txt", "0", "0"}});
  bills::ImportLines(*f);
  EXPECT_EQ(f->RowCount(), 2);
  EXPECT_EQ(f->Lines().Id("goodsid", 0), a.id);
  EXPECT_EQ(f->Lines().Id("goodsid", 1), b.id);
  EXPECT_EQ(f->Lines().Number("qty", 1), 4);
  EXPECT_EQ(d.last("info"), nullptr);
  // a posted document offers no import
  f->SetDraftMode(2);
  EXPECT_FALSE(bills::LineImportOffered(*f));
}

TEST_F(LineImport, UnknownGoodsIsReportedAndMarkedInTheFile) {
  const QString path = writeText("unknown.txt", {"商品编号,商品条码,商品全名,商品单位,数量,单价", a.code + ",,,,1,1",
                                                 "NO-SUCH-GOODS,,,,2,2"});
  const QDir temp(GetAppDir() + QStringLiteral("temp"));
  for (const QString& old : temp.entryList({QStringLiteral("unknown-*")}, QDir::Files)) QFile::remove(temp.filePath(old));
  auto f = open();
  ScriptedDialogs d;
  d.push(DialogAnswer{QString(), 1, {path, "txt", "0", "0"}});  // then the dialog is left with cancel
  bills::ImportLines(*f);
  EXPECT_TRUE(d.askedTexts().join("|").contains("无法导入，请检查文件第 2 行")) << d.askedTexts().join("|").toStdString();
  EXPECT_EQ(f->Lines().Id("goodsid", 0), 0);
  auto read = [](const QString& p) {
    QFile in(p);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << p.toStdString();
    return QString::fromUtf8(in.readAll()).split('\n');
  };
  // the user's file is as it was; the marked copy lies in the temporary folder
  EXPECT_EQ(read(path).value(2), "NO-SUCH-GOODS,,,,2,2");
  const QStringList marked = QDir(GetAppDir() + QStringLiteral("temp")).entryList({QStringLiteral("unknown-*")}, QDir::Files);
  ASSERT_EQ(marked.size(), 1);
  const QString copy = QDir(GetAppDir() + QStringLiteral("temp")).filePath(marked.first());
  EXPECT_TRUE(d.askedTexts().join("|").contains(copy));
  const QStringList back = read(copy);
  EXPECT_EQ(back.value(2), "NO-SUCH-GOODS,,,,2,2,不能确定商品资料唯一性");
  EXPECT_EQ(back.value(1), a.code + ",,,,1,1");
  QFile::remove(copy);
  EXPECT_TRUE(leftOverFiles().isEmpty());
}

TEST_F(LineImport, MalformedWorkbooksAreRefused) {
  // a real workbook cut short, and bytes that are no archive at all
  struct One : xlsx::TableSource {
    int rowCount() const override { return 1; }
    Value cell(int, int) const override { return Value(QStringLiteral("x")); }
  } one;
  xlsx::Options o;
  o.footer = false;
  const QString good = QDir(dir).filePath("good.xlsx");
  std::vector<xlsx::Column> two(2);
  two[0].caption = "a";
  two[1].caption = "b";
  xlsx::ExportTable(good, two, one, o);
  QFile g(good);
  ASSERT_TRUE(g.open(QIODevice::ReadOnly));
  const QByteArray bytes = g.readAll();
  QByteArray flipped = bytes;
  for (qsizetype i = 40; i < flipped.size() - 200; i += 7) flipped[i] = char(flipped[i] ^ 0x5a);
  const QByteArray cases[] = {bytes.left(bytes.size() / 2), bytes.right(bytes.size() / 2), flipped,
                              QByteArray("PK\x05\x06garbage", 11), QByteArray(5000, 'x')};
  int n = 0;
  for (const QByteArray& c : cases) {
    SCOPED_TRACE(n);
    const QString path = QDir(dir).filePath(QStringLiteral("bad%1.xlsx").arg(n++));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c);
    f.close();
    QString error;
    EXPECT_FALSE(sysadmin::ReadXlsxRows(path, &error).has_value());
    EXPECT_TRUE(error.startsWith("不是有效的Excel")) << error.toStdString();
    auto form = open();
    ScriptedDialogs d;
    d.push(DialogAnswer{QString(), 1, {path, "Excel", "0", "0"}});
    bills::ImportLines(*form);
    EXPECT_EQ(form->Lines().Id("goodsid", 0), 0);
    ASSERT_NE(d.last("info"), nullptr);
    EXPECT_TRUE(d.last("info")->text.startsWith("不是有效的Excel"));
  }
  // the intact workbook reads
  QString error;
  const auto rows = sysadmin::ReadXlsxRows(good, &error);
  ASSERT_TRUE(rows.has_value()) << error.toStdString();
  EXPECT_EQ(rows->at(1).value(0), "x");
}

}  // namespace

TEST_F(LineImport, TemplatesOfBothFormats) {
  const QStringList captions = {"商品编号", "商品条码", "商品全名", "商品单位", "数量", "单价"};
  sysadmin::TfrmSysDRDJ dlg;
  dlg.rbTXT()->setChecked(true);
  dlg.SetSeparatorItem(2);
  {
    ScriptedDialogs d;
    d.answerText(QDir(dir).filePath("t"));
    ASSERT_TRUE(dlg.Label5Click());
  }
  QFile t(QDir(dir).filePath("t.txt"));
  ASSERT_TRUE(t.open(QIODevice::ReadOnly));
  EXPECT_EQ(fromGbk(t.readAll()), "商品编号 | 商品条码 | 商品全名 | 商品单位 | 数量 | 单价\r\n");
  dlg.rbEXCEL()->setChecked(true);
  {
    ScriptedDialogs d;
    d.answerText(QDir(dir).filePath("x"));
    ASSERT_TRUE(dlg.Label5Click());
  }
  QString error;
  const auto rows = sysadmin::ReadXlsxRows(QDir(dir).filePath("x.xlsx"), &error);
  ASSERT_TRUE(rows) << error.toStdString();
  EXPECT_EQ(rows->front(), captions);
}
