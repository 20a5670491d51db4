// The warehouse pages against the in-process stand-in: the warehouse stock
// balance and its detail with the running balance, the journal's figures,
// and the print cut-off question.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTableView>
#include <QTest>

#include "client/common/controls/hjCommonCtrls.h"
#include "appserver/ProcRegistry.h"
#include "client/common/core/duMain.h"
#include "common/AppDir.h"
#include "common/Error.h"
#include "common/IniFile.h"
#include "client/common/shell/Dispatcher.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/queries/TfrmQLedger.h"
#include "client/queries/TfrmQList.h"
#include "client/queries/TfrmQReport.h"
#include "client/queries/TfrmSelectGroup.h"
#include "client/queries/TfrmSelectItems.h"
#include "client/queries/stock/Picking.h"
#include "client/queries/stock/TfrmQKGBHTJ.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"
#include "client/queries/stock/StockJournal.h"
#include "client/queries/stock/StockPages.h"
#include "client/queries/stock/TfrmQStockPage.h"
#include "common/Money.h"
#include "client/common/dialogs/DialogHook.h"
#include "PageRows.h"
#include "support/StandIn.h"

namespace tovrin::queries {

namespace {

// A sales return of 2 at 10 with cost price 6: 20, 12 and -8; a loss of 3 at 5
// carries -15, an overflow +15; a negative quantity still gives positive amounts.
TEST(JournalLine, AmountsCostsAndProfitBySign) {
  struct Case {
    int type;
    double qty, price, cost;
    const char* expected;  // total costtotal lrtotal
  } const cases[] = {
      {2, 2, 10, 6, "20 12 -8"},   {12, 3, 5, 4, "15 12 -15"}, {13, 3, 5, 4, "15 12 15"},
      {1, -2, 10, 6, "20 12 8"},   {47, 1, 9, 5, "9 5 -4"},   {11, 1.5, 3.3333, 0, "5 0 5"},
  };
  for (const Case& c : cases) {
    const JournalFigures f = JournalLine(c.type, Money::fromDouble(c.qty), Money::fromDouble(c.price), Money::fromDouble(c.cost));
    EXPECT_EQ(QStringLiteral("%1 %2 %3").arg(f.total.toDouble()).arg(f.costtotal.toDouble()).arg(f.lrtotal.toDouble()).toStdString(),
              c.expected)
        << c.type;
  }
}

// Warehouse documents' stock of 矿泉水 (11) and 可乐 (12) in 总仓 (1) and 门店 (2):
// opening 矿泉水 @1 10; D8 02-10 receipt 矿泉水 @1 +6, 可乐 @2 +5; D9 02-12 issue
// 矿泉水 @1 -4; D10 02-15 transfer 矿泉水 3 from 1 to 2. A sales return D11
// 02-04 of 饼干 2 at 10, cost price 6.
struct WarehousePagesTest : ::testing::Test {
  static inline std::shared_ptr<server::ServerCore> core;
  ScriptedDialogs dialogs;

  static void SetUpTestSuite() { core = test::NewAccountSet("warehousepages", "仓库报表", false); }
  void SetUp() override {
    ASSERT_TRUE(test::LogInTo(core, "warehousepages"));
    static bool once = false;
    if (once) return;
    once = true;
    QString sql = QString::fromUtf8(test::kStockPagesBase) +
        "INSERT INTO baseGoodsFlow(billid, orderid, djType, date, kind, goodsid, stockid, goodspc, wldw_id, qty, total, "
        "costtotal, fdwqty) VALUES (0, 0, 0, '1900-01-01', 'swck', 11, 1, 0, 0, 10, 0, 0, 0);"
        "INSERT INTO djindex(id, djType, code, date, dj_state, isred, isredword) VALUES (8, 56, 'D8', '2020-02-10', 2, 0, 0),"
        " (9, 57, 'D9', '2020-02-12', 2, 0, 0), (10, 58, 'D10', '2020-02-15', 2, 0, 0), (11, 2, 'D11', '2020-02-04', 2, 0, 0);"
        "INSERT INTO djList(orderid, id, rowno, goodsid, qty, Price, costprice, IntoStock_id, dj_state) VALUES"
        " (81, 8, 1, 11, 6, 0, 0, 1, 2), (82, 8, 2, 12, 5, 0, 0, 2, 2), (91, 9, 1, 11, 4, 0, 0, 1, 2),"
        " (101, 10, 1, 11, 3, 0, 0, 1, 2), (111, 11, 1, 21, 2, 10, 6, 1, 2);"
        "INSERT INTO baseGoodsFlow(billid, orderid, djType, date, kind, goodsid, stockid, goodspc, wldw_id, qty, total, "
        "costtotal, fdwqty) VALUES (8, 81, 56, '2020-02-10', 'swck', 11, 1, 0, 0, 6, 0, 0, 0),"
        " (8, 82, 56, '2020-02-10', 'swck', 12, 2, 0, 0, 5, 0, 0, 0), (9, 91, 57, '2020-02-12', 'swck', 11, 1, 0, 0, -4, 0, 0, 0),"
        " (10, 101, 58, '2020-02-15', 'swck', 11, 1, 0, 0, -3, 0, 0, 0), (10, 101, 58, '2020-02-15', 'swck', 11, 2, 0, 0, 3, 0, 0, 0);"
        // drafts to pick: sales D31, D32; a draft receipt, a posted sale and a picked sale are not listed
        "INSERT INTO djindex(id, djType, code, date, dj_state, isred, isredword, isbeihe) VALUES"
        " (31, 1, 'D31', '2020-03-01', 1, 0, 0, 0), (32, 1, 'D32', '2020-03-02', 1, 0, 0, 0), (33, 5, 'D33', '2020-03-02', 1, 0, 0, 0),"
        " (34, 1, 'D34', '2020-03-02', 2, 0, 0, 0), (35, 1, 'D35', '2020-03-03', 1, 0, 0, 1);"
        "INSERT INTO djList(orderid, id, rowno, goodsid, qty, BaseQty, Total, discounttotal, taxTotalSum, dj_state) VALUES"
        " (311, 31, 1, 11, 2, 2, 10, 9, 10, 1), (312, 31, 2, 21, 1, 1, 8, 8, 8, 1), (313, 31, 3, 11, 1, 1, 5, 5, 5, 1),"
        " (321, 32, 1, 12, 4, 4, 24, 24, 24, 1);";
    test::FixtureSql(sql);
  }
  void TearDown() override {
    test::CloseReportPages();
    test::LogOut();
  }
  template <class Page>
  static Page* Shown(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<Page*>(w); p && p->isVisible() && p->GetPageTitle() == title) return p;
    return nullptr;
  }
  static std::string Rows(TfrmQPage& page, const QStringList& fields) { return test::PageRows(page, fields); }
};

}  // namespace

// The balance from the menu: the classes at all warehouses, 矿泉水 and 可乐 in
// class 1; 明细账本 on 矿泉水 opens the warehouse detail from 02-11 over all
// warehouses: 16 before, then 4 and 3 out of 总仓 and 3 into 门店.
TEST_F(WarehousePagesTest, BalanceAndItsDetailWithTheRunningBalance) {
  dialogs.answer(1);
  ASSERT_TRUE(OpenModule(WarehouseBalancePage().module));
  auto* page = Shown<TfrmQStockPage>("仓库库存余额表");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Rows(*page, {"id", "stockqty"}), "1 17");
  EXPECT_TRUE(page->SentText().contains(";issub=1;kongzhiquanxian=")) << page->SentText().toStdString();
  page->SetFocusedRow(0);
  page->btnDownLevelClick();
  EXPECT_EQ(Rows(*page, {"id", "stockqty", "lsPrice", "lstotal"}), "11 12 5 60 | 12 5 6 30");
  page->SetFocusedRow(0);
  dialogs.answerTexts({"2020-02-11", "2020-12-31"});
  TfrmQLedger* detail = page->btnQListClick();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->GetPageTitle(), "仓库明细表");
  EXPECT_EQ(detail->LabelText("lbQty"), "16");
  EXPECT_EQ(Rows(*detail, {"code", "rkqty", "ckqty", "qty"}), "D9 0 4 12 | D10 0 3 9 | D10 3 0 12");
}

// The detail of its own menu entry asks for its warehouse, goods and dates:
// nothing chosen, everything from 02-01 starts at 10.
TEST_F(WarehousePagesTest, DetailFromTheMenuAsksItsConditions) {
  dialogs.cancel();
  EXPECT_FALSE(OpenModule(kWarehouseDetailModule));
  dialogs.answerTexts({"2020-02-01", "2020-12-31"});
  ASSERT_TRUE(OpenModule(kWarehouseDetailModule));
  auto* detail = Shown<TfrmQLedger>("仓库明细表");
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->LabelText("lbck"), "全部仓库");
  EXPECT_EQ(detail->LabelText("lbsp"), "全部商品");
  EXPECT_EQ(detail->LabelText("lbQty"), "10");
  EXPECT_EQ(Rows(*detail, {"code", "rkqty", "ckqty", "qty"}), "D8 6 0 16 | D8 5 0 21 | D9 0 4 17 | D10 0 3 14 | D10 3 0 17");
}

// 仓库分布表 asks its group of warehouses and a goods in one dialog: the
// goods narrows that query in place of the level; a refresh asks the level.
TEST_F(WarehousePagesTest, DistributionAsksTheGroupAndAGoodsInOneDialog) {
  TfrmQReport page(WarehouseDistributionPage());
  page.SetModuleCode(QString::number(WarehouseDistributionPage().module));
  ASSERT_NE(page.GroupDialog(), nullptr);
  ASSERT_NE(page.GroupDialog()->GoodsPicker(), nullptr);
  page.GroupDialog()->GoodsPicker()->SetKeyText("11");
  page.GroupDialog()->GoodsPicker()->SetDisplayText("矿泉水");
  dialogs.push({"groups", 1, {"1", "2"}});
  ASSERT_TRUE(page.RunQuery(true, true, QString()));
  EXPECT_EQ(dialogs.asked().size(), size_t(1));  // no second dialog
  EXPECT_TRUE(page.SentText().endsWith("GoodsStr=;sptype=0;czy_id=1;id=11;issub=1;Other=1")) << page.SentText().toStdString();
  EXPECT_TRUE(page.SentText().contains("ckStr=;czy_id=1;selectid=(1,2,0)\r\n"));
  EXPECT_EQ(Rows(page, {"id"}), "11");
  EXPECT_TRUE(page.HasColumn("Qty1") && page.HasColumn("Qty2"));
  page.RunQuery(false, false, QString());
  EXPECT_TRUE(page.SentText().endsWith("GoodsStr=;sptype=0;czy_id=1;par_id=0"));
}

// The journal from the menu: the sales return's figures on the page, the
// direction filter from the strip.
TEST_F(WarehousePagesTest, JournalFiguresAndDirections) {
  dialogs.answerTexts({"2020-02-01", "2020-02-28"});
  ASSERT_TRUE(OpenModule(JournalPage().module));
  auto* page = Shown<TfrmQList>("仓库流水账");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Rows(*page, {"code", "qty", "total", "costtotal", "lrtotal"}), "D11 2 20 12 -8");
  page->SecondCombo()->SetItemIndex(2);
  EXPECT_TRUE(page->SentText().contains("filter=;isred=0;istype=2"));
  EXPECT_EQ(page->RowCount(), 0);
}

// Either strip combo stores cbred's index; a failed query keeps the rows
// the page showed (no progress window, the grid is not emptied first).
TEST_F(WarehousePagesTest, JournalCombosStoreTheRedIndexAndAFailureKeepsTheRows) {
  dialogs.answerTexts({"2020-02-01", "2020-02-28"});
  ASSERT_TRUE(OpenModule(JournalPage().module));
  auto* page = Shown<TfrmQList>("仓库流水账");
  ASSERT_NE(page, nullptr);
  ConfigIni().writeString("仓库流水账", "cbredItemIndex", "9");
  page->SecondCombo()->SetItemIndex(1);
  EXPECT_EQ(ConfigIni().readString("仓库流水账", "cbredItemIndex"), "0");
  page->Combo()->SetItemIndex(1);
  EXPECT_EQ(ConfigIni().readString("仓库流水账", "cbredItemIndex"), "1");
  page->SecondCombo()->SetItemIndex(0);
  ASSERT_EQ(Rows(*page, {"code"}), "D11");
  test::ReplacedProc failing("PX_Get_CKLSZ", [](server::ProcContext&) { throw Error(QStringLiteral("连接中断")); });
  page->RunQuery(false);
  failing.restore();
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_TRUE(dialogs.last("info")->text.contains("连接中断"));
  EXPECT_EQ(Rows(*page, {"code", "lrtotal"}), "D11 -8");
}

// The picking list's cell stays on the tick or the number: a key or a click
// on a later column moves the row only.
TEST_F(WarehousePagesTest, PickingCellStaysOnTheTickOrTheNumber) {
  TfrmQKGBHTJ page;
  page.show();
  dialogs.answerTexts({"2020-03-01", "2020-03-31"});
  ASSERT_TRUE(page.RunQuery(true));
  ASSERT_EQ(page.RowCount(), 2);
  BandedGrid* g = page.CurrentGrid();
  QTableView* v = g->tableView();
  const int tick = g->columnIndex("isSelect"), code = g->columnIndex("code");
  v->setFocus();
  v->setCurrentIndex(v->model()->index(0, code));
  QTest::keyClick(v, Qt::Key_Right);
  EXPECT_EQ(v->currentIndex().column(), code);
  QTest::keyClick(v, Qt::Key_Left);
  EXPECT_EQ(v->currentIndex().column(), tick);
  for (const char* field : {"date", "wldw_name", "jsr_name", "summery", "comment"}) {
    v->setCurrentIndex(v->model()->index(1, g->columnIndex(field)));
    EXPECT_EQ(v->currentIndex().row(), 1) << field;
    EXPECT_EQ(v->currentIndex().column(), tick) << field;
    v->setCurrentIndex(v->model()->index(0, tick));
  }
}

// 备货完成 marks the ticked rows, and after a print only those the sheet held.
TEST(Picking, DocumentsToMarkAndTheSelection) {
  EXPECT_EQ(DocumentsToMark({31, 32}, std::nullopt), (std::vector<qint64>{31, 32}));
  EXPECT_EQ(DocumentsToMark({31, 32}, std::vector<qint64>{31}), (std::vector<qint64>{31}));
  EXPECT_EQ(DocumentsToMark({32}, std::vector<qint64>{}), (std::vector<qint64>{}));
  EXPECT_EQ(PickSelection({31, 32}).toStdString(), " (31,32, 0)");
  EXPECT_EQ(PickSelection({}).toStdString(), " ( 0)");
  EXPECT_EQ(PickingParams("2020-03-01", "2020-03-31", "1").text().toStdString(),
            "dj_state=1\r\nfilter=;isbeihe=0\r\nwldwStr=;czy_id=1\r\nckStr=;czy_id=1\r\nbmStr=;czy_id=1\r\nkmStr=;czy_id=1\r\n"
            "GoodsStr=;czy_id=1\r\nzyStr=;czy_id=1;candel=0\r\ndjStr= (6,1,15,16,43,48,36,38,53,0) \r\n"
            "BeginDate=2020-03-01\r\nEndDate=2020-03-31");
}

// The picking list: the sheet of the ticked document sums its lines per
// goods under a number of the page's own counter; 备货完成 asks before a
// print, and after one marks only the documents the sheet held.
TEST_F(WarehousePagesTest, PickingSheetAndDone) {
  struct Page : TfrmQKGBHTJ {
    using TfrmQKGBHTJ::AddPrintVariables;
    using TfrmQKGBHTJ::BuildPrintDetail;
  } page;
  page.SetModuleCode(QString::number(kPickingModule));
  page.show();
  dialogs.answerTexts({"2020-03-01", "2020-03-31"});
  ASSERT_TRUE(page.RunQuery(true));
  EXPECT_EQ(Rows(page, {"code", "isSelect"}), "D31 0 | D32 0");
  // 全选 with the filter row showing D32 only ticks D32; 全消 then clears what shows
  GridModel* grid = page.CurrentGrid()->model();
  grid->setFilterText(page.CurrentGrid()->columnIndex("code"), "D32");
  page.btnSelecAllClick(true);
  EXPECT_EQ(Rows(page, {"code", "isSelect"}), "D31 0 | D32 1");
  EXPECT_EQ(page.Ticked(), (std::vector<qint64>{32}));
  // a row the filter hides keeps its tick and still counts
  page.TickRow(0, true);
  grid->setFilterText(page.CurrentGrid()->columnIndex("code"), "D32");
  EXPECT_EQ(page.Ticked(), (std::vector<qint64>{32, 31}));
  page.btnSelecAllClick(false);
  EXPECT_EQ(page.Ticked(), (std::vector<qint64>{31}));
  page.TickRow(0, false);
  grid->clearFilters();
  page.btnqzwcClick();  // nothing ticked: nothing asked, nothing sent
  EXPECT_EQ(dialogs.last("choice"), nullptr);
  page.TickRow(0, true);
  dialogs.answer(2);
  page.btnqzwcClick();
  ASSERT_NE(dialogs.last("choice"), nullptr);
  EXPECT_EQ(dialogs.last("choice")->text, "你还未打印备货表，确定要完成此操作吗？");
  EXPECT_EQ(page.RowCount(), 2);
  // the print builds the detail first, then the heading
  DataSet sheet;
  page.BuildPrintDetail(sheet);
  ASSERT_EQ(sheet.recordCount(), 2);
  EXPECT_EQ(sheet.cellText(0, 1) + " " + sheet.cellText(0, 2) + " " + sheet.cellText(0, 4), "矿泉水 3 14");
  QStringList lines;
  page.AddPrintVariables(lines);
  const QString number = page.PickNumber();
  EXPECT_TRUE(number.startsWith("BH")) << number.toStdString();
  EXPECT_TRUE(lines.contains("备货单号=" + number));
  EXPECT_TRUE(lines.contains("出货单=D31    "));
  // ticked after printing: not on the sheet, so not marked
  page.TickRow(1, true);
  dialogs.clear();
  page.btnqzwcClick();
  EXPECT_EQ(dialogs.last("choice"), nullptr);
  EXPECT_EQ(Rows(page, {"code"}), "D32");
  // the next sheet takes the next number of the page's own counter
  page.TickRow(0, true);
  lines.clear();
  page.AddPrintVariables(lines);
  EXPECT_EQ(page.PickNumber().right(4).toInt(), number.right(4).toInt() + 1);
}

// The balance's and the stock status's dialog start in the goods whenever they show.
TEST_F(WarehousePagesTest, BalanceDialogStartsInTheGoods) {
  for (const StockPageDecl* page : {&WarehouseBalancePage(), &StockStatusPage()})
  for (TfrmSelectItems dialog(page->filter, Dim::Goods); int i : {0, 1}) {
    SCOPED_TRACE(page->title.toStdString() + " " + std::to_string(i));
    dialog.PickerNamed("edck1")->setFocus();
    dialog.show();
    QWidget* goods = dialog.PickerNamed("edsp1");
    ASSERT_NE(dialog.focusWidget(), nullptr);
    EXPECT_TRUE(dialog.focusWidget() == goods || goods->isAncestorOf(dialog.focusWidget()))
        << dialog.focusWidget()->objectName().toStdString();
    dialog.hide();
  }
}

// The goods group of the other-receipt analysis: its members are picked and
// all saved, a removed one is gone; a group without members is refused.
TEST_F(WarehousePagesTest, GoodsGroupKeepsItsPickedMembers) {
  {
    TfrmSelectGroup dialog(OtherReceiptGoodsGroup());
    dialogs.answerTexts({"11:矿泉水", "21:饼干"});
    ASSERT_TRUE(dialog.Execute());
  }
  TfrmSelectGroup dialog(OtherReceiptGoodsGroup());
  dialogs.answer(1);
  ASSERT_TRUE(dialog.Execute());
  auto names = [&dialog] {
    QStringList n;
    for (const GroupMember& m : dialog.Ticked()) n << QString::number(m.id) + m.name;
    return n.join(' ').toStdString();
  };
  EXPECT_EQ(names(), "11矿泉水 21饼干");
  dialog.CheckListBox1()->setCurrentRow(0);
  dialogs.answer(1);
  dialog.btnDeleteMemberClick();
  EXPECT_EQ(names(), "21饼干");
  dialog.CheckListBox1()->setCurrentRow(0);
  dialogs.answer(1);
  dialog.btnDeleteMemberClick();
  dialogs.answer(1).answer(0);
  EXPECT_FALSE(dialog.Execute());
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "请选择要查看的仓库");  // the group dialog's texts
}

// Pictures of the warehouse balance and the journal for a look by eye:
// written only when TOVRIN_SCREENS names a folder.
TEST_F(WarehousePagesTest, Screenshots) {
  const QString dir = qEnvironmentVariable("TOVRIN_SCREENS");
  if (dir.isEmpty()) GTEST_SKIP() << "TOVRIN_SCREENS not set";
  QDir().mkpath(dir);
  dialogs.answer(1);
  ASSERT_TRUE(OpenModule(WarehouseBalancePage().module));
  auto* page = Shown<TfrmQStockPage>("仓库库存余额表");
  ASSERT_NE(page, nullptr);
  page->SetFocusedRow(0);
  page->btnDownLevelClick();
  page->resize(1100, 420);
  QApplication::processEvents();
  EXPECT_TRUE(page->grab().save(dir + "/warehouse_balance.png"));
  page->SetFocusedRow(0);
  dialogs.answerTexts({"2020-02-01", "2020-12-31"});
  TfrmQLedger* detail = page->btnQListClick();
  ASSERT_NE(detail, nullptr);
  detail->resize(1100, 380);
  QApplication::processEvents();
  EXPECT_TRUE(detail->grab().save(dir + "/warehouse_detail.png"));
  dialogs.answerTexts({"2020-02-01", "2020-02-28"});
  ASSERT_TRUE(OpenModule(JournalPage().module));
  auto* journal = Shown<TfrmQList>("仓库流水账");
  ASSERT_NE(journal, nullptr);
  journal->resize(1300, 380);
  QApplication::processEvents();
  EXPECT_TRUE(journal->grab().save(dir + "/warehouse_journal.png"));
}

// The print cut-off date of the journal: asked after every print action,
// a failed one too; 是 stores the dialog's end date, 否 stores nothing.
TEST_F(WarehousePagesTest, JournalAsksForThePrintCutoffAfterEveryPrint) {
  struct Journal : TfrmQList {
    Journal() : TfrmQList(JournalPage()) {}
    bool ok = false;
    print::PrintResult PrintPage(int) override {
      print::PrintResult r;
      r.ok = ok;
      if (!ok) r.error = QStringLiteral("打印机未就绪");
      return r;
    }
  } page;
  page.SetModuleCode(QString::number(JournalPage().module));
  page.show();
  dialogs.answerTexts({"2020-02-01", "2020-02-28"});
  ASSERT_TRUE(page.RunQuery(true));
  auto stored = [] {
    DataSet ds;
    dmMain().ExecQuery(QStringLiteral("SELECT sysValue FROM sysData WHERE name = '流水账打印截止日期'"), ds);
    return ds.isEmpty() ? std::string("none") : ds.cellText(0, 0).toStdString();
  };
  dialogs.clear();
  dialogs.answer(2);
  page.btnPrintClick();
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "打印机未就绪");
  ASSERT_NE(dialogs.last("choice"), nullptr);
  EXPECT_EQ(dialogs.last("choice")->text, "是否记录打印时间？");
  EXPECT_EQ(stored(), "none");
  page.ok = true;
  dialogs.answer(1);
  page.btnPrintClick();
  EXPECT_EQ(stored(), "2020-02-28");
}

}  // namespace tovrin::queries
