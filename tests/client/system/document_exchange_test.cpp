// The voucher export, the business document export and the document import
// against the in-process stand-in: three posted documents of three types
// (a purchase with a discounted, taxed line, a sale with a returned line of
// negative quantity, a stock receipt whose number holds a comma) go out
// as files and come back into a fresh account set.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/TfrmProgressor.h"
#include "client/system/fuSysDCPZ.h"
#include "client/system/fuSysYWDJDC.h"
#include "client/system/fuSysYWDJDR.h"
#include "common/CommonTest.h"
#include "common/Error.h"
#include "common/ParamList.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridModel.h"
#include "support/StandIn.h"

namespace tovrin::sysadmin {
namespace {

const QDate kLoginDate(2026, 12, 28);

// The master data of both account sets: the same codes and names under ids
// moved by `shift`, so the import has to find them by code and name.
void MasterData(int shift) {
  auto id = [&](int n) { return QString::number(n + shift); };
  const QString sql[] = {
      "INSERT INTO sysdjb(id, name, fullname, module, NumHead, inputnum) VALUES (5, '进货单', '进货单', '2004', 'JH-', 1), "
      "(1, '销售单', '销售单', '2009', 'XS-', 1), (11, '其它入库单', '其它入库单', '2014', 'QR-', 1)",
      "INSERT INTO baseCK(id, code, fullname, name, par_id, par_jl, leveal, sonnum, ordercode) VALUES (" + id(1) +
          ", 'CK1', '总仓', '总仓', 0, '', 1, 0, '01')",
      "INSERT INTO baseWLDW(id, code, fullname, name, par_id, par_jl, leveal, sonnum, type, ordercode) VALUES (" + id(21) +
          ", 'G1', '甲供应商', '甲', 0, '', 1, 0, 0, '01'), (" + id(22) + ", 'K1', '乙客户', '乙', 0, '', 1, 0, 0, '02')",
      "INSERT INTO baseZY(id, code, fullname, name, par_id, par_jl, leveal, sonnum, ordercode) VALUES (" + id(11) +
          ", 'ZY1', '张三', '张三', 0, '', 1, 0, '01'), (" + id(12) + ", 'ZY2', '李四', '李四', 0, '', 1, 0, '02')",
      "INSERT INTO baseBM(id, code, fullname, name, par_id, par_jl, leveal, sonnum, ordercode) VALUES (" + id(31) +
          ", 'BM1', '采购部', '采购', 0, '', 1, 0, '01'), (" + id(32) + ", 'BM2', '销售部', '销售', 0, '', 1, 0, '02')",
      "INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, leveal, sonnum, unit, ordercode) VALUES (" + id(51) +
          ", 'SP1', '铅笔', '铅笔', 0, '', 1, 0, '支', '01'), (" + id(52) + ", 'SP2', '橡皮', '橡皮', 0, '', 1, 0, '块', '02')",
      "INSERT INTO baseGoodsUnit(id, Goodsid, unit, rate, fzdwid) VALUES (" + id(510) + ", " + id(51) + ", '支', 1, 0), (" +
          id(520) + ", " + id(52) + ", '块', 1, 0)",
      // the receivable and payable accounts with their codes in the finance package
      "INSERT INTO baseKM(id, code, fullname, name, kmtype, par_id, par_jl, leveal, sonnum, ordercode) VALUES "
      "(18, '211', '应付账款', '应付账款', 4, 0, '0,18,', 1, 0, '211'), (19, '112', '应收账款', '应收账款', 4, 0, '0,19,', 1, 0, "
      "'112')",
      "INSERT INTO baseKMInterface(name, km_id) VALUES ('应付款合计', 18), ('应收款合计', 19)",
      "INSERT INTO baseCwDZB(itype, id, code) VALUES (1, 18, '2202'), (1, 19, '1122'), (2, " + id(21) + ", 'G01')",
  };
  for (const QString& s : sql) test::FixtureSql(s);
}

struct Line {
  int goods, unit;
  double qty, total, discount, tax;
};

// Posts a document through the document service.
void Post(int type, const QString& code, const QString& date, const QString& header, const std::vector<Line>& lines) {
  DataSet ds;
  for (const char* f : {"goodsid", "unitid", "qty", "Price", "Total", "discount", "discountprice", "discounttotal", "tax",
                        "taxprice", "taxTotalSum"})
    ds.addFieldDef(QString::fromUtf8(f), FieldType::String, 40);
  ds.createDataSet();
  for (const Line& l : lines) {
    const double disc = l.total * l.discount, sum = disc * (1 + l.tax / 100);
    std::vector<Value> v;
    for (double x : {double(l.goods), double(l.unit), l.qty, l.total / l.qty, l.total, l.discount, disc / l.qty, disc, l.tax,
                     sum / l.qty, sum})
      v.emplace_back(QString::number(x, 'g', 12));
    ds.appendRecord(v);
  }
  ParamList p(header);
  p.setValue("date", date);
  p.setValue("djType", type);
  p.setEscaped("code", code);
  p.setValue("OldBillid", 0);
  dmMain().ExecService("THJService", "SaveToDB", p, Value::packet(ds.toPacket()));
}

void PostDocuments() {
  Post(5, "JH-001", "2026-12-01", "wldw_id=21\r\njsr_id=11\r\ndep_id=31\r\nIntoStock_id=1",
       {{51, 510, 10, 20, 1, 0}, {52, 520, 5, 10, 0.9, 10}});
  ParamList sale("wldw_id=22\r\njsr_id=12\r\ndep_id=32\r\nOutStock_id=1");
  sale.setEscaped("summery", "含|竖线");
  Post(1, "XS-001", "2026-12-02", sale.text(), {{51, 510, 4, 12, 1, 0}, {52, 520, -1, -2.5, 1, 0}});
  Post(11, "QR,001", "2026-12-03", "jsr_id=11\r\nIntoStock_id=1", {{51, 510, 3, 6, 1, 0}});
}

// The rows of a query, each row's cells joined by `sep` (numbers in their
// shortest form, an empty cell "-").
QStringList Rows(const QString& sql, const QString& sep = " ") {
  DataSet ds;
  dmMain().ExecQuery(sql, ds);
  QStringList out;
  for (ds.first(); !ds.eof(); ds.next()) {
    QStringList cells;
    for (int i = 0; i < ds.fieldCount(); ++i) {
      const Value v = ds.field(i).value();
      const QString t = v.isNull() ? QString() : ds.field(i).asString();
      bool number = false;
      const double x = t.toDouble(&number);
      cells << (t.isEmpty() ? QStringLiteral("-") : number ? QString::number(x, 'g', 12) : t);
    }
    out << cells.join(sep);
  }
  return out;
}

// Every line of every posted document with what it refers to by code.
QStringList Documents() {
  return Rows(
      "SELECT d.djType, d.code, w.code, z.code, b.code, k.code, d.total, g.code, l.qty, l.Total, l.discount, "
      "l.discounttotal, l.tax, l.taxTotalSum FROM djindex AS d JOIN djList AS l ON l.id = d.id JOIN basegoods AS g ON "
      "g.id = l.goodsid LEFT JOIN baseWLDW AS w ON w.id = d.wldw_id LEFT JOIN baseZY AS z ON z.id = d.jsr_id LEFT JOIN "
      "baseBM AS b ON b.id = d.dep_id LEFT JOIN baseCK AS k ON k.id = (CASE WHEN d.IntoStock_id > 0 THEN d.IntoStock_id "
      "ELSE d.OutStock_id END) WHERE d.dj_state = 2 AND d.isred = 0 AND d.isredword = 0 ORDER BY d.date, l.rowno");
}

// What posting left: stock per goods and the partners' payables and receivables.
QString Balances() {
  return (Rows("SELECT g.code, s.Qty FROM baseGoodsStock AS s JOIN basegoods AS g ON g.id = s.goodsid ORDER BY g.code", "=") +
          Rows("SELECT code, yftotal, ystotal FROM baseWLDW ORDER BY code", ":"))
      .join(" ");
}

// The two export marks of every document: voucher mark / business export mark.
QString Marks() { return Rows("SELECT pz_Caption, ywdc_Caption FROM djindex ORDER BY id", "/").join(" "); }

const QStringList kDocuments = {
    "5 JH-001 G1 ZY1 BM1 CK1 29.9 SP1 10 20 1 20 0 20",   "5 JH-001 G1 ZY1 BM1 CK1 29.9 SP2 5 10 0.9 9 10 9.9",
    "1 XS-001 K1 ZY2 BM2 CK1 9.5 SP1 4 12 1 12 0 12",     "1 XS-001 K1 ZY2 BM2 CK1 9.5 SP2 -1 -2.5 1 -2.5 0 -2.5",
    "11 QR,001 - ZY1 - CK1 6 SP1 3 6 1 6 0 6",
};

QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

class DocumentExchange : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::freshDir("exchange");
    core_ = test::NewAccountSet("source", "导出账套", false);
    ASSERT_TRUE(test::LogInTo(core_, "source", "1", QString(), kLoginDate));
    MasterData(0);
    PostDocuments();
  }
  void TearDown() override { test::LogOut(); }

  QString dir_;
  std::shared_ptr<server::ServerCore> core_;
};

TEST_F(DocumentExchange, VoucherFileMatchesItsGoldenCopyAndMarksByNumber) {
  ASSERT_EQ(Documents(), kDocuments);
  ScriptedDialogs dialogs;
  TfrmSysDCPZ page;
  dialogs.answerTexts({"2026-12-01", "2026-12-31"});
  ASSERT_TRUE(page.RunQuery(true));
  ASSERT_EQ(page.RowCount(), 3);
  // 全选 ticks the rows the filter row lets through; the others keep their state
  GridModel* rows = page.CurrentGrid()->model();
  rows->setFilterText(rows->columnIndex("code"), "XS");
  page.Tool("btnSelecAll")->trigger();
  EXPECT_EQ(page.GetSelectedIds(), " (" + test::FirstValue("SELECT id FROM djindex WHERE code = 'XS-001'") + ", 0)");
  rows->setFilterText(rows->columnIndex("code"), QString());
  page.Tool("btnSelecAll")->trigger();
  EXPECT_EQ(page.GetSelectedIds().count(u','), 3);

  // a summary voucher without its label is refused
  page.cb1()->click();  // ticked
  EXPECT_TRUE(page.edpz_Caption()->text().startsWith("汇总凭证"));
  page.edpz_Caption()->setText("  ");
  dialogs.clear();
  page.Tool("btnqzwc")->trigger();
  EXPECT_EQ(dialogs.askedTexts(), QStringList({"请输入汇总凭证的凭证说明标签！"}));
  page.cb1()->click();  // unticked

  // "abc" names abc.txt: an existing abc.txt is replaced only when the user says so
  const QString abc = dir_ + "/abc";
  {
    QFile old(abc + ".txt");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  dialogs.clear();
  dialogs.answerText(abc).answer(2);
  page.Tool("btnqzwc")->trigger();
  EXPECT_EQ(FileBytes(abc + ".txt"), QByteArray("old"));
  EXPECT_TRUE(dialogs.askedTexts().join(" ").contains("已经存在")) << dialogs.askedTexts().join(" ").toStdString();
  EXPECT_EQ(test::FirstValue("SELECT count(*) FROM djindex WHERE pz_Caption <> ''"), "0");

  // the exact name of an existing file is refused; "abc" replaces abc.txt once confirmed
  dialogs.clear();
  dialogs.answerText(abc + ".txt");
  page.Tool("btnqzwc")->trigger();
  EXPECT_EQ(dialogs.askedTexts().last(), "文件已经存在，请重新命名文件名称！");
  EXPECT_EQ(FileBytes(abc + ".txt"), QByteArray("old"));
  dialogs.clear();
  dialogs.answerText(abc).answer(1);
  page.Tool("btnqzwc")->trigger();
  QFile golden(QStringLiteral(TOVRIN_TEST_SOURCE_DIR) + "/golden/voucher-export.txt");
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  EXPECT_EQ(FileBytes(abc + ".txt"), golden.readAll());
  EXPECT_FALSE(QFile::exists(abc + ".txt.txt"));
  EXPECT_TRUE(dialogs.askedTexts().contains("凭证导出成功！"));

  // each document carries its number as the voucher mark, and only that mark
  EXPECT_EQ(Marks(), "JH-001/- XS-001/- QR,001/-");
  ASSERT_TRUE(page.cb2()->isChecked());
  page.cb2()->click();  // exported documents shown again, with their marks
  EXPECT_EQ(page.RowCount(), 3);
  page.cb2()->click();
  EXPECT_EQ(page.RowCount(), 0);
}

// A tick in the check box (as the user's click writes it) re-queries the
// voucher lines at once; the last one unticked empties them.
TEST_F(DocumentExchange, TickingADocumentShowsItsVoucherLines) {
  ScriptedDialogs dialogs;
  TfrmSysDCPZ page;
  dialogs.answerTexts({"2026-12-01", "2026-12-31"});
  ASSERT_TRUE(page.RunQuery(true));
  ASSERT_EQ(page.RowCount(), 3);
  GridModel* rows = page.CurrentGrid()->model();
  const int tick = rows->columnIndex("isSelect");
  auto click = [&](int row, bool on) {
    ASSERT_TRUE(rows->setData(rows->index(row, tick), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
  };
  auto lines = [&] {
    page.SelectGrid(1);
    const int n = page.RowCount();
    page.SelectGrid(0);
    return n;
  };
  EXPECT_EQ(lines(), 0);
  auto rowOf = [&](const QString& code) {
    for (int r = 0; r < page.RowCount(); ++r)
      if (page.GetCellValue("code", r).toString() == code) return r;
    return -1;
  };
  const int jh = rowOf("JH-001"), xs = rowOf("XS-001");
  ASSERT_GE(jh, 0);
  ASSERT_GE(xs, 0);
  click(jh, true);
  const int one = lines();
  EXPECT_GT(one, 0);
  click(xs, true);
  EXPECT_GT(lines(), one);
  click(jh, false);
  EXPECT_EQ(lines(), one);  // the same count for either document here: one line each
  click(xs, false);
  EXPECT_EQ(lines(), 0);
  EXPECT_TRUE(page.GetSelectedIds().isEmpty());
}

TEST_F(DocumentExchange, ExportedDocumentsComeBackIntoAFreshAccountSet) {
  // a reversed receipt and its red-word copy share a number and cancel out: not exported
  Post(11, "QR-002", "2026-12-04", "jsr_id=11\r\nIntoStock_id=1", {{52, 520, 2, 4, 1, 0}});
  ParamList red;
  red.setValue("billid", test::FirstValue("SELECT id FROM djindex WHERE code = 'QR-002'"));
  red.setValue("isRed", -1);
  dmMain().ExecProc("P_JXC_DJ_CopyRed", red, true);
  ASSERT_EQ(test::FirstValue("SELECT count(*) FROM djindex WHERE code = 'QR-002' AND dj_state = 2"), "2");
  ScriptedDialogs dialogs;
  const QString file = dir_ + "/docs";
  {
    TfrmSysYWDJDC page;
    dialogs.answerTexts({"2026-12-01", "2026-12-31"});
    ASSERT_TRUE(page.RunQuery(true));
    ASSERT_EQ(page.RowCount(), 3);
    page.Tool("btnSelecAll")->trigger();

    // the label is the file's first line
    page.eddaochubiaoqian()->SetText("十二月单据");
    dialogs.answerText(file);
    page.Tool("btnqzwc")->trigger();
    EXPECT_TRUE(dialogs.askedTexts().contains("凭证导出成功！"));
    // this export's own mark; the voucher mark stays empty
    EXPECT_EQ(Marks(), "-/已导出 -/已导出 -/已导出 -/- -/-");
    ASSERT_TRUE(page.RunQuery(false));  // "未导出单据"
    EXPECT_EQ(page.RowCount(), 0);
  }
  const QByteArray bytes = FileBytes(file + ".txt");
  ASSERT_TRUE(bytes.startsWith(QByteArray("\xCA\xAE\xB6\xFE\xD4\xC2\xB5\xA5\xBE\xDD\r\n1\tP\t")));  // 十二月单据 in GBK
  EXPECT_EQ(bytes.count("\r\n"), 9);  // the label, three headers, five lines
  const QString source = Balances();
  test::LogOut();

  auto target = test::NewAccountSet("target", "导入账套", false);
  ASSERT_TRUE(test::LogInTo(target, "target", "1", QString(), kLoginDate));
  MasterData(100);
  auto runImport = [&] {
    TfrmSysYWDJDR dialog;
    dialog.show();
    dialog.edpath()->SetText(file + ".txt");
    // the progress window is up while the documents are logged, gone after
    int withProgress = 0;
    QObject::connect(dialog.cxMemo1(), &QPlainTextEdit::textChanged, &dialog, [&] {
      const TfrmProgressor* p = PageProgressor(&dialog);
      if (p && p->Running() && p->Message() == "正在导入单据,请稍后......") ++withProgress;
    });
    dialog.btnOK()->click();
    EXPECT_GT(withProgress, 0);
    EXPECT_EQ(PageProgressor(&dialog), nullptr);
    return dialog.cxMemo1()->toPlainText().split('\n');
  };
  EXPECT_EQ(runImport(), QStringList({"开始导入------------------------>", "单据[ JH-001 ]导入成功", "单据[ XS-001 ]导入成功",
                                      "单据[ QR,001 ]导入成功", "操作完成"}));
  // the same documents, signs and totals, posted with the same effects
  EXPECT_EQ(Documents(), kDocuments);
  EXPECT_EQ(Balances(), source);
  EXPECT_EQ(source, "SP1=9 SP2=6 G1:29.9:0 K1:0:9.5");
  EXPECT_EQ(test::FirstValue("SELECT count(*) FROM sysImportBill"), "0");

  // a second run imports nothing twice
  EXPECT_EQ(runImport(), QStringList({"开始导入------------------------>", "第 1 行 单据[JH-001]已经存在，不能重复导入！",
                                      "第 4 行 单据[XS-001]已经存在，不能重复导入！",
                                      "第 7 行 单据[QR,001]已经存在，不能重复导入！", "操作完成"}));
  EXPECT_EQ(Documents(), kDocuments);
  test::LogOut();

  // an operator without the rights of the type creates nothing
  auto fresh = test::NewAccountSet("norights", "无权账套", false);
  test::AddOperator(fresh, "norights", 2, {"4080"});
  ASSERT_TRUE(test::LogInTo(fresh, "norights", "1", QString(), kLoginDate));
  MasterData(0);
  test::LogOut();
  test::LogInTo(fresh, "norights", "2", QString(), kLoginDate);  // true only for the administrator
  const QStringList log = runImport();
  ASSERT_EQ(log.size(), 2);
  EXPECT_EQ(log[1], "第 1 行 您没有执行该操作的权限!，导入结束");
  EXPECT_EQ(test::FirstValue("SELECT count(*) FROM djindex"), "0");
}

// The export lists and rows hand whole documents out: each takes its page's
// right on the server, whoever calls it.
TEST_F(DocumentExchange, ExportsTakeTheirPagesRights) {
  const QString ids = " (" + Rows("SELECT id FROM djindex WHERE dj_state = 2 ORDER BY id").join(",") + ", 0)";
  test::LogOut();
  struct Case {
    int id;
    QStringList rights;
    bool documents, vouchers;  // answered (else refused)
  } cases[] = {{20, {}, false, false}, {21, {"4081"}, true, false}, {22, {"202305"}, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    test::AddOperator(core_, "source", c.id, c.rights);
    test::LogInTo(core_, "source", QString::number(c.id), QString(), kLoginDate);
    auto answered = [](const QString& proc, const QStringList& params) {
      ParamList p;
      for (const QString& kv : params) p.setValue(kv.section('=', 0, 0), kv.section('=', 1));
      DataSet ds;
      try {
        dmMain().ExecProcQuery(proc, p, ds);
      } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("您没有执行该操作的权限!")) << e.message().toStdString();
        return false;
      }
      return true;
    };
    EXPECT_EQ(answered("PX_Get_YWDJDC", {"dj_state=2", "BeginDate=2000-01-01", "EndDate=2099-12-31", "djStr= (1,5,11,0) "}),
              c.documents);
    EXPECT_EQ(answered("PX_Get_DCYWDJ", {"djStr=" + ids}), c.documents);
    EXPECT_EQ(answered("P_JXC_Get_Other", {"QueryType=DCPZ", "filter=;isred=1;itype=0", "djStr=" + ids}), c.vouchers);
    test::LogOut();
  }
  ASSERT_TRUE(test::LogInTo(core_, "source", "1", QString(), kLoginDate));
}

// "过滤" goes to the server as showtype, once the page has been shown; the
// last dialog values are used again.
TEST_F(DocumentExchange, TheFilterChoiceRequeriesOnlyAShownPage) {
  ScriptedDialogs dialogs;
  TfrmSysYWDJDC page;
  dialogs.answerTexts({"2026-12-01", "2026-12-31"});
  ASSERT_TRUE(page.RunQuery(true));
  ASSERT_EQ(page.RowCount(), 3);  // 未导出单据
  QComboBox* filter = page.cbred()->comboBox();
  filter->setCurrentIndex(2);  // 已导出单据, before the page is shown
  EXPECT_EQ(page.RowCount(), 3);
  page.show();
  QApplication::processEvents();
  dialogs.clear();
  filter->setCurrentIndex(0);  // 全部显示
  EXPECT_TRUE(dialogs.asked().empty());
  EXPECT_EQ(page.RowCount(), 3);
  filter->setCurrentIndex(2);
  EXPECT_EQ(page.RowCount(), 0);
  filter->setCurrentIndex(1);
  EXPECT_EQ(page.RowCount(), 3);
}

// The posted lines keep every figure the file gives, the tax amount included.
TEST_F(DocumentExchange, ImportedLinesKeepTheirTax) {
  struct Case {
    const char* qty;
    const char* amount;
    const char* discount;
    const char* tax;
    const char* stored;  // discountTotal TaxPrice Taxtotal taxTotalSum
  } cases[] = {
      {"2", "4", "1", "13", "4 2.26 0.52 4.52"},
      {"3", "9", "0.9", "10", "8.1 2.97 0.81 8.91"},
      {"1", "5", "", "0", "5 5 0 5"},  // an empty discount is none
  };
  QString text = "标签\r\n1\tP\t进货单\t\t\tG1\t甲供应商\t\t\t总仓\tCK1\tJH-T\t2026-12-05\t\r\n";
  for (const Case& c : cases)
    text += QString("1\tP1\t\tSP1\t铅笔\t%1\t\t%2\t%3\t\t\t%4\t\r\n").arg(c.qty, c.amount, c.discount, c.tax);
  QStringList log;
  ASSERT_TRUE(ImportDocuments(text, [&](const QString& l) { log << l; })) << log.join('\n').toStdString();
  DataSet ds;
  dmMain().ExecQuery("SELECT l.discounttotal, l.taxprice, l.Taxtotal, l.taxTotalSum FROM djList AS l JOIN djindex AS d "
                     "ON d.id = l.id WHERE d.code = 'JH-T' ORDER BY l.rowno",
                     ds);
  ASSERT_EQ(ds.recordCount(), 3);
  for (const Case& c : cases) {
    QStringList got;
    for (int f = 0; f < 4; ++f) got << QString::number(ds.field(f).asFloat());
    EXPECT_EQ(got.join(' '), QString(c.stored)) << c.qty;
    ds.next();
  }
}

TEST_F(DocumentExchange, ImportRefusesWhatWouldChangeADocument) {
  // a goods line this set lacks ends the run: the document is not saved half
  ScriptedDialogs dialogs;
  const QString text =
      "标签\r\n1\tP\t进货单\t\t\tG1\t甲供应商\t\t\t总仓\tCK1\tJH-9\t2026-12-05\t\r\n"
      "1\tP1\t\tSP1\t铅笔\t2\t\t4\t\t\t\t0\t\r\n1\tP1\t\tSP9\t没有的商品\t1\t\t1\t1\t\t\t0\t\r\n";
  QStringList log, progress;
  EXPECT_FALSE(ImportDocuments(text, [&](const QString& l) { log << l; },
                               [&](int done, int total) { progress << QString("%1/%2").arg(done).arg(total); }));
  EXPECT_EQ(log.value(1), "第 3 行 单据的商品在本账套中不存在（编号和全名都要一致），不能导入！，导入结束");
  EXPECT_EQ(progress, QStringList({"0/3", "1/3", "2/3"}));
  EXPECT_EQ(test::FirstValue("SELECT count(*) FROM djindex WHERE code = 'JH-9'"), "0");
  // an unknown type ends the run as well
  log.clear();
  EXPECT_FALSE(ImportDocuments("x\r\n1\tP\t未知单\t\r\n", [&](const QString& l) { log << l; }));
  EXPECT_EQ(log.value(1), "第 1 行 单据类型错误,导入失败");
}

}  // namespace
}  // namespace tovrin::sysadmin
