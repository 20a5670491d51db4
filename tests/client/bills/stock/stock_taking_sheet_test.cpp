// The stock-taking sheet and its list page against the stand-in: lines
// computed from the book figures, stores under new ids, the list's merge,
// posting and delete, and the files of the stock-taking terminal.
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "StockFixture.h"
#include "client/bills/BillLineImport.h"
#include "client/bills/stock/TerminalFiles.h"
#include "client/bills/stock/fuBillPDD.h"
#include "client/queries/stock/TfrmQKCPD2.h"
#include "common/Gbk.h"
#include "client/common/core/Rights.h"
#include "common/SqlText.h"
#include "support/StandIn.h"

using namespace tovrin;
using namespace tovrin::test;
using namespace tovrin::bills;

namespace {
struct SheetTest : StockFixture {
  std::unique_ptr<TfrmBillPDD> sheetForm(qint64 id = 0, qint64 stock = 0) {
    auto f = std::make_unique<TfrmBillPDD>();
    f->OpenSheet(stock ? stock : w3, "三号仓", QDate::currentDate(), id);
    f->resize(1280, 760);
    f->show();
    return f;
  }
  // A goods line as the picker writes it, then the count typed.
  void counted(TfrmBillPDD& f, int row, bool second, double qty) {
    GridLineTable& l = f.Lines();
    l.SetCell("goodsid", row, second ? plain2 : plain);
    l.SetCell("code", row, second ? "P2" : "P1");
    l.SetCell("fullname", row, second ? "第二商品" : "无批次商品");
    l.SetCell("goodsCode", row, second ? "P2" : "P1");
    l.SetCell("goodsname", row, second ? "第二商品" : "无批次商品");
    l.SetCell("unitid", row, second ? plain2Unit : plainUnit);
    l.SetCell("rate", row, 1);
    f.GridEditValueChanged(row, QString());  // picked: counted = book
    l.SetCell("pdqty", row, qty);
    f.GridEditValueChanged(row, "pdqty");
  }
  qint64 storedSheet(const QString& name, qint64 stock, int generated = 0, const QString& mark = QString()) {
    dmMain().ExecUpdate("INSERT INTO basePanDianIndex(orderid, name, beizhu, pandianDate, caogaocishu, cundangren_id, "
                        "xiugairen_id, ck_id, del, isselect) VALUES(0, " + QuotedStr(name) + ", '', '2024-05-01', " +
                        SqlNum(qint64(generated)) + ", 1, 1, " + SqlNum(stock) + ", 0, " + QuotedStr(mark) + ")");
    const qint64 id = qint64(number("SELECT max(id) FROM basePanDianIndex"));
    dmMain().ExecUpdate("UPDATE basePanDianIndex SET orderid = id WHERE id = " + SqlNum(id));
    dmMain().ExecUpdate("INSERT INTO basePanDianList(id, goodsid, unitid, kcqty, price, pdqty, ykqty, goodspc, code, fullname, "
                        "goodsCode, goodsname) VALUES(" + SqlNum(id) + "," + SqlNum(plain) + "," + SqlNum(plainUnit) +
                        ", 10, 6, 4, -6, 0, 'P1', '无批次商品', 'P1', '无批次商品')");
    return id;
  }
  int rowOf(queries::TfrmQKCPD2& page, qint64 id) {
    for (int r = 0; r < page.RowCount(); ++r)
      if (page.GetCellValue("id", r).toInt() == id) return r;
    return -1;
  }
};
}  // namespace

TEST_F(SheetTest, LinesFromTheBookAndStoresUnderNewIds) {
  ScriptedDialogs dialogs;
  receiveInto(w3, 10, 6, false);  // 10 at 6
  auto f = sheetForm();
  EXPECT_EQ(f->GetPageTitle(), "盘点单");
  EXPECT_EQ(f->RowCount(), 4);
  counted(*f, 0, false, 7);
  GridLineTable& l = f->Lines();
  EXPECT_DOUBLE_EQ(l.Number("kcqty", 0), 10);
  EXPECT_DOUBLE_EQ(l.Number("Price", 0), 6);
  EXPECT_DOUBLE_EQ(l.Number("kcTotal", 0), 60);
  EXPECT_DOUBLE_EQ(l.Number("ykqty", 0), -3);
  EXPECT_DOUBLE_EQ(l.Number("ykTotal", 0), -18);
  EXPECT_FALSE(l.Text("fzpdqty", 0).isEmpty());
  EXPECT_TRUE(f->Modified);
  EXPECT_FALSE(f->GridEditing(1, "pdqty"));  // no goods yet
  EXPECT_TRUE(f->GridEditing(0, "pdqty"));   // typed without the price right too

  const int changes = StockTakingChanges();
  f->SaveSheet();
  const qint64 first = f->SheetId();
  ASSERT_GT(first, 0);
  EXPECT_EQ(StockTakingChanges(), changes + 1);
  const QString head = "SELECT name || '|' || ck_id || '|' || pandianDate || '|' || del || '|' || orderid || '|' || "
                       "cundangren_id || '|' || (updateDate <> '') FROM basePanDianIndex WHERE id = ";
  const QString day = QDate::currentDate().toString("yyyy-MM-dd");
  const QString expected = f->GetOperatorName() + "盘点数据" + day + "|" + QString::number(w3) + "|" + day + "|0|" +
                           QString::number(first) + "|" + f->GetOperatorId() + "|1";
  EXPECT_EQ(text(head + SqlNum(first)), expected);
  EXPECT_EQ(text("SELECT pdqty || '/' || kcqty || '/' || ykTotal FROM basePanDianList WHERE id = " + SqlNum(first)), "7.0/10.0/-18.0");

  // opened again: the lines come back; a store moves it to a new id with its name and place
  dmMain().ExecUpdate("UPDATE basePanDianIndex SET name = '年末''盘点', beizhu = '备注' WHERE id = " + SqlNum(first));
  auto g = sheetForm(first);
  ASSERT_EQ(g->Lines().GoodsRows(), std::vector<int>{0});
  EXPECT_DOUBLE_EQ(g->Lines().Number("pdqty", 0), 7);
  EXPECT_EQ(g->RowCount(), 3);  // two free lines after it
  EXPECT_FALSE(g->Modified);
  g->SaveSheet();
  ASSERT_GT(g->SheetId(), first);
  EXPECT_EQ(text("SELECT name || '|' || orderid || '|' || beizhu || '|' || del FROM basePanDianIndex WHERE id = " + SqlNum(g->SheetId())),
            "年末'盘点|" + QString::number(first) + "|备注|0");
  EXPECT_EQ(number("SELECT count(*) FROM basePanDianIndex WHERE id = " + SqlNum(first)), 0);
  EXPECT_EQ(number("SELECT count(*) FROM basePanDianList WHERE id = " + SqlNum(first)), 0);

  // cleared and stored: refused, the stored sheet unchanged
  dialogs.answer(1);
  g->btnHongChongPingZhengClick();
  EXPECT_TRUE(g->Lines().GoodsRows().empty());
  g->btnBillSaveToDraftClick();
  EXPECT_TRUE(dialogs.askedTexts().contains("本次无盈亏数量，无需保存！"));
  EXPECT_EQ(number("SELECT count(*) FROM basePanDianList WHERE id = " + SqlNum(g->SheetId())), 1);
}

TEST_F(SheetTest, PostedSheetIsReadOnly) {
  ScriptedDialogs dialogs;
  receiveInto(w3, 10, 6, false);
  const qint64 id = storedSheet("已过账", w3, 1);
  auto f = sheetForm(id);
  f->SetPosted();
  EXPECT_FALSE(f->Modified);
  EXPECT_DOUBLE_EQ(f->Lines().Number("pdqty", 0), 4) << f->Lines().Text("goodsid", 0).toStdString();
  EXPECT_FALSE(f->GridEditing(0, "pdqty"));
  f->Lines().SetCell("pdqty", 0, 9);
  f->CalcRow("pdqty", 0);
  EXPECT_DOUBLE_EQ(f->Lines().Number("ykqty", 0), -6);  // not computed
  f->btnBillSaveClick();                              // disabled: nothing sent
  f->btnBillSaveToDraftClick();
  EXPECT_EQ(number("SELECT count(*) FROM basePanDianIndex WHERE id = " + SqlNum(id)), 1);
  EXPECT_EQ(f->ImportExcel(), -1);  // a posted sheet takes no import
  EXPECT_EQ(f->ImportTerminalText(), -1);
}

TEST_F(SheetTest, ListMergesOnlyTheOperatorsSelectionAndDeletesById) {
  ScriptedDialogs dialogs;
  const qint64 a = storedSheet("前架", w3);
  const qint64 b = storedSheet("后架", w3);
  const qint64 other = storedSheet("二号库", w2, 0, "√");  // marked on the server by someone else
  const qint64 posted = storedSheet("旧盘点", w3, 1);
  queries::TfrmQKCPD2 page;
  page.SetModuleCode("300512");
  ASSERT_TRUE(page.RunQuery());
  ASSERT_GE(page.RowCount(), 4);
  EXPECT_EQ(page.GetCellValue("shifouguozhang", rowOf(page, posted)).toString(), "已过账");

  // marks: a posted sheet refused, a second double click clears
  page.SetFocusedRow(rowOf(page, posted));
  page.ToggleMark();
  EXPECT_TRUE(dialogs.askedTexts().contains("不能选择已过账的单据"));
  for (qint64 id : {a, b, b, b}) {
    page.SetFocusedRow(rowOf(page, id));
    page.ToggleMark();
  }
  EXPECT_EQ(page.GetCellValue("isselect", rowOf(page, b)).toString(), "√");
  // the other operator's mark on the server counts for nothing; only this list's marks
  page.SetCellValue("isselect", rowOf(page, other), Value(QString()));
  dialogs.answer(1);  // delete the originals
  page.btnBillClick();
  EXPECT_EQ(number("SELECT count(*) FROM basePanDianIndex WHERE id IN (" + SqlNum(a) + "," + SqlNum(b) + ")"), 0);
  EXPECT_EQ(number("SELECT count(*) FROM basePanDianList WHERE id IN (" + SqlNum(a) + "," + SqlNum(b) + ")"), 0);
  EXPECT_EQ(text("SELECT isselect FROM basePanDianIndex WHERE id = " + SqlNum(other)), "√");
  const qint64 merged = qint64(number("SELECT max(id) FROM basePanDianIndex"));
  EXPECT_EQ(text("SELECT ck_id || ':' || pdqty FROM basePanDianIndex AS i JOIN basePanDianList AS l ON l.id = i.id WHERE i.id = " +
                 SqlNum(merged)),
            QString::number(w3) + ":8.0");
  EXPECT_GE(rowOf(page, merged), 0);  // listed again

  // two warehouses marked: refused before anything is sent
  page.SetCellValue("isselect", rowOf(page, merged), Value(QString("√")));
  page.SetCellValue("isselect", rowOf(page, other), Value(QString("√")));
  const double sheets = number("SELECT count(*) FROM basePanDianIndex");
  page.btnBillClick();
  EXPECT_TRUE(dialogs.askedTexts().contains("不同仓库的盘点分表不能进行合并"));
  EXPECT_EQ(number("SELECT count(*) FROM basePanDianIndex"), sheets);

  // direct posting of a posted sheet refused
  page.SetFocusedRow(rowOf(page, posted));
  page.btnBillSaveClick();
  EXPECT_TRUE(dialogs.askedTexts().contains("你选择的盘点数据已过账,操作无效"));

  // direct posting of the merged sheet: 8 counted where nothing is held, an overflow report
  page.SetFocusedRow(rowOf(page, merged));
  page.btnBillSaveClick();
  const QStringList asked = dialogs.askedTexts();
  EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [](const QString& t) { return t.startsWith("[盘点报溢] ["); }));
  EXPECT_EQ(page.GetCellValue("shifouguozhang", rowOf(page, merged)).toString(), "已过账");

  // name and remark through the dialog's second page
  page.SetFocusedRow(rowOf(page, other));
  dialogs.answerTexts({"二号's库", "备注'x"});
  page.btnAddLevelClick();
  EXPECT_EQ(text("SELECT name || '|' || beizhu FROM basePanDianIndex WHERE id = " + SqlNum(other)), "二号's库|备注'x");

  // delete by id: a store in progress of another operator (del 1) stays
  dmMain().ExecUpdate("INSERT INTO basePanDianIndex(name, ck_id, del, cundangren_id, xiugairen_id) VALUES('进行中', 3, 1, 2, 2)");
  const qint64 inProgress = qint64(number("SELECT max(id) FROM basePanDianIndex"));
  dmMain().ExecUpdate("INSERT INTO basePanDianList(id, goodsid, pdqty) VALUES(" + SqlNum(inProgress) + ", 1, 1)");
  page.SetFocusedRow(rowOf(page, other));
  dialogs.answer(1);
  page.btnDelClick();
  EXPECT_EQ(number("SELECT count(*) FROM basePanDianIndex WHERE id = " + SqlNum(other)), 0);
  EXPECT_EQ(number("SELECT count(*) FROM basePanDianList WHERE id = " + SqlNum(other)), 0);
  EXPECT_EQ(number("SELECT count(*) FROM basePanDianList WHERE id = " + SqlNum(inProgress)), 1);
}

TEST_F(SheetTest, NewSheetDialogRefusesWithoutWarehouse) {
  ScriptedDialogs dialogs;
  TfrmSelectItems_Other5 d;
  d.SetPage(1);
  EXPECT_EQ(d.Refusal(), "仓库不能为空");
  d.edck0()->SetRecord(QString::number(w3), QString(), "三号仓");
  EXPECT_EQ(d.Refusal(), "");
  d.SetPage(2);
  d.edpandianming1()->SetText("  ");
  EXPECT_EQ(d.Refusal(), "盘点名称不能为空");
}

TEST_F(SheetTest, TerminalFilesWrittenAndCountsReadBack) {
  ScriptedDialogs dialogs;
  // a goods whose barcode is its own and its base unit's
  DataSet g;
  dmMain().ExecQuery("SELECT a.BarCode FROM basegoods AS a JOIN baseGoodsUnit AS u ON u.Goodsid = a.id AND u.fzdwid = 0 "
                     "AND u.Barcode = a.BarCode WHERE a.sonnum = 0 AND a.del = 0 AND a.BarCode <> '' AND (SELECT count(*) FROM "
                     "basegoods AS b WHERE b.BarCode = a.BarCode) = 1 AND (SELECT count(*) FROM baseGoodsUnit AS v WHERE "
                     "v.Barcode = a.BarCode) = 1 ORDER BY a.id LIMIT 1",
                     g);
  ASSERT_FALSE(g.isEmpty());
  const QString code = g.field(0).asString();
  QTemporaryDir dir;
  auto f = sheetForm();

  dialogs.answerText(dir.filePath("aimasen.dbf"));
  ASSERT_TRUE(f->ExportTerminalFiles());
  for (const char* name : {"aimasen.dbf", "barcode.dbf"}) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    DbfTable t;
    ASSERT_TRUE(ReadDbf(file.readAll(), &t)) << name;
    bool found = false;
    for (const QStringList& r : t.rows) found = found || r.value(0) == code;
    EXPECT_TRUE(found) << name;
  }

  // a dBase reader of another make reads the same rows (where one is installed)
  if (QFile::exists("/usr/bin/python3")) {
    QProcess py;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PYTHONIOENCODING", "utf-8");
    py.setProcessEnvironment(env);
    py.start("/usr/bin/python3", {"-c",
                                  "import sys\ntry:\n  import dbfread\nexcept ImportError:\n  print('NONE'); sys.exit(0)\n"
                                  "t = dbfread.DBF(sys.argv[1], encoding='gbk')\nprint(len(t.fields), t.field_names[2])\n"
                                  "for r in t: print(list(r.values())[0])",
                                  dir.filePath("aimasen.dbf")});
    ASSERT_TRUE(py.waitForFinished(20000));
    const QStringList out = QString::fromUtf8(py.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(out.isEmpty()) << py.readAllStandardError().toStdString();
    if (out.first() != "NONE") {
      EXPECT_EQ(out.first(), "9 商品名称");
      EXPECT_TRUE(out.contains(code));
    }
  }

  // a barcode no goods has in line 2: nothing added, the user's file untouched
  const QString bad = dir.filePath("bad.txt");
  const QByteArray badBytes = toGbk(code + ",12\r\nNO'SUCH,3\r\n");  // a quote in the file is text, not SQL
  {
    QFile out(bad);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(badBytes);
  }
  dialogs.answerText(bad);
  EXPECT_EQ(f->ImportTerminalText(), 0);
  EXPECT_TRUE(dialogs.askedTexts().contains("无法导入，请检查文件第 2 行\r\n不能确定商品资料唯一性"));
  QFile again(bad);
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), badBytes);
  EXPECT_TRUE(f->Lines().GoodsRows().empty());

  // counted 12: one line, computed against the book of 10; the same barcode twice gives two lines
  const QString good = dir.filePath("good.txt");
  {
    QFile out(good);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(toGbk(code + ",12\r\n\"" + code + "\" 1.5\r\n"));
  }
  dialogs.answerText(good);
  EXPECT_EQ(f->ImportTerminalText(), 2);
  ASSERT_EQ(f->Lines().GoodsRows(), (std::vector<int>{0, 1}));
  EXPECT_DOUBLE_EQ(f->Lines().Number("pdqty", 0), 12);
  EXPECT_DOUBLE_EQ(f->Lines().Number("ykqty", 0), 12 - f->Lines().Number("kcqty", 0));
  EXPECT_DOUBLE_EQ(f->Lines().Number("pdqty", 1), 1.5);
}

// A goods whose base unit has barcode B and whose unit of kind 1 (rate r)
// has barcode C gives the translation rows C, B, r and B, B, 1.
TEST_F(SheetTest, BarcodesTranslateToTheBaseUnitWithTheRate) {
  ScriptedDialogs dialogs;
  const QStringList units = rows(
      "SELECT x.Barcode, b.Barcode, x.rate FROM baseGoodsUnit AS x JOIN baseGoodsUnit AS b ON b.Goodsid = x.Goodsid "
      "AND b.fzdwid = 0 AND b.Barcode <> '' WHERE x.fzdwid = 1 AND x.Barcode <> '' AND x.rate = 12 AND "
      "(SELECT count(*) FROM baseGoodsUnit AS v WHERE v.Barcode IN (x.Barcode, b.Barcode)) = 2 ORDER BY x.id LIMIT 1");
  ASSERT_EQ(units.size(), 1);
  const QStringList u = units[0].split('/');
  const QString c = u[0], b = u[1];
  QTemporaryDir dir;
  auto f = sheetForm();
  dialogs.answerText(dir.filePath("aimasen.dbf"));
  ASSERT_TRUE(f->ExportTerminalFiles());
  QFile file(dir.filePath("barcode.dbf"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  DbfTable t;
  ASSERT_TRUE(ReadDbf(file.readAll(), &t));
  QStringList mine;
  for (const QStringList& r : t.rows)
    if (r.value(0) == c || r.value(0) == b) mine << r.join('|');
  mine.sort();
  QStringList expected{c + "|" + b + "|12", b + "|" + b + "|1"};
  expected.sort();
  EXPECT_EQ(mine, expected);
}

// Only 删除 of the list has a right of its own: the list's right opens the
// other actions, and exactly 删除 more opens it.
TEST_F(SheetTest, OnlyDeleteHasARightOfItsOwn) {
  ScriptedDialogs dialogs;
  receiveInto(w3, 10, 6, false);
  storedSheet("权限", w3);
  AddOperator(core, "purchase", 7, {"300512"});
  AddOperator(core, "purchase", 8, {"300512", "30051201"});
  for (const char* op : {"7", "8"}) {
    SCOPED_TRACE(op);
    dmMain().Disconnect();
    LogInTo(core, "purchase", op);
    MenuRights().Load();
    queries::TfrmQKCPD2 page;
    page.SetModuleCode("300512");
    page.show();
    ASSERT_TRUE(page.RunQuery());
    EXPECT_EQ(page.Tool("btnDel")->isVisible(), QLatin1String(op) == QLatin1String("8"));
    for (const char* t : {"btnAdd", "btnBill", "btnBillSave"}) EXPECT_TRUE(page.Tool(t)->isVisible()) << t;
  }
}

TEST_F(SheetTest, ImportedLinesTakeTheirQuantityAsTheCount) {
  ScriptedDialogs dialogs;
  receiveInto(w3, 10, 6, false);
  auto f = sheetForm();
  counted(*f, 0, false, 9);  // a line typed before stays
  QTemporaryDir dir;
  const QString path = dir.filePath("work.txt");
  {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QString("header\nP1,goodsid=%1,unitid=%2,rate=1,code=P1,fullname=无批次商品,qty=12\n").arg(plain).arg(plainUnit).toUtf8());
  }
  EXPECT_EQ(ReadLineFile(*f, path, ',', "pdqty"), 1);
  EXPECT_DOUBLE_EQ(f->Lines().Number("pdqty", 0), 9);
  EXPECT_DOUBLE_EQ(f->Lines().Number("pdqty", 1), 12);
  EXPECT_DOUBLE_EQ(f->Lines().Number("kcqty", 1), 10);
  EXPECT_DOUBLE_EQ(f->Lines().Number("ykTotal", 1), 12);  // 2 over at 6
}

// The list's buttons fired as the user does: direct posting of a sheet that
// counts 4 where 10 are held at 6 gives a loss report of 6 at 6 (36) and
// leaves 4 worth 24; the row then reads 已过账 and a second posting is
// refused; "明细" opens it read-only without its save buttons.
TEST_F(SheetTest, ListButtonsPostALossAndOpenThePostedSheetReadOnly) {
  ScriptedDialogs dialogs;
  receiveInto(w3, 10, 6, false);
  const qint64 id = storedSheet("少了六个", w3);
  queries::TfrmQKCPD2 page;
  page.SetModuleCode("300512");
  page.show();
  ASSERT_TRUE(page.RunQuery());
  EXPECT_EQ(page.PageTitle(), "库存盘点");
  page.SetFocusedRow(rowOf(page, id));
  page.Tool("btnBill")->trigger();
  EXPECT_EQ(dialogs.askedTexts().value(0), "请选择你要合并的盘点");

  dialogs.clear();
  page.Tool("btnBillSave")->trigger();
  const QString loss = text("SELECT code FROM djindex WHERE id = (SELECT max(id) FROM djindex)");
  EXPECT_EQ(dialogs.askedTexts().value(0), "[保存报损] [" + loss + "] 保存成功");
  EXPECT_EQ(held(w3), Held(4, 24));
  EXPECT_EQ(rows("SELECT l.qty, l.price, l.total FROM djindex AS i JOIN djlist AS l ON l.id = i.id WHERE i.code = " + QuotedStr(loss)),
            QStringList{"6/6/36"});
  const int r = rowOf(page, id);
  EXPECT_EQ(page.GetCellValue("shifouguozhang", r).toString(), "已过账");
  dialogs.clear();
  page.Tool("btnBillSave")->trigger();
  EXPECT_EQ(dialogs.askedTexts().value(0), "你选择的盘点数据已过账,操作无效");

  page.SetFocusedRow(r);
  page.Tool("btnUpdate")->trigger();
  TfrmBillPDD* sheet = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* s = dynamic_cast<TfrmBillPDD*>(w)) sheet = s;
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->IsReadOnly());
  EXPECT_FALSE(sheet->Tool("btnBillSave")->isEnabled());
  EXPECT_FALSE(sheet->Tool("btnBillSaveToDraft")->isEnabled());
  delete sheet;

  // the popup ends with 备注 and 打印 (F11); a cancelled delete keeps the sheet
  page.pmBillPopup();
  const QList<QAction*> items = page.pmBill()->actions();
  ASSERT_GE(items.size(), 2);
  EXPECT_EQ(items[items.size() - 2]->text(), "备注");
  EXPECT_EQ(items.back()->text(), "打印");
  EXPECT_EQ(items.back()->shortcut(), QKeySequence(Qt::Key_F11));
  dialogs.cancel();
  page.Tool("btnDel")->trigger();
  EXPECT_EQ(number("SELECT count(*) FROM basePanDianIndex WHERE id = " + SqlNum(id)), 1);
}
