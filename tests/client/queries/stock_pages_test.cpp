// The stock status and the stock ledgers: their request lists as tables,
// the reference prices by the operator's rights, and the pages on the
// in-process stand-in over a small stock ledger computed by hand.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QComboBox>
#include <QMdiSubWindow>

#include "appserver/ProcRegistry.h"
#include "appserver/procs/ProcSupport.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/TfrmProgressor.h"
#include "client/common/shell/Dispatcher.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/common/shell/TfrmMain.h"
#include "client/queries/TfrmQLedger.h"
#include "client/queries/TfrmQList.h"
#include "client/queries/TfrmQReport.h"
#include "client/queries/TfrmSelectItems.h"
#include "client/queries/stock/StockBatches.h"
#include "client/queries/stock/StockPages.h"
#include "client/queries/stock/TfrmQSPBZQCX.h"
#include "client/queries/stock/TfrmQStockPage.h"
#include "common/Numbers.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"
#include "PageRows.h"
#include "support/StandIn.h"

using namespace tovrin;
using namespace tovrin::queries;

namespace {

TEST(StockPageParams, ListsAsSent) {
  struct Case {
    const char* name;
    StockStatusQuery q;
    const char* expected;
  };
  Navigation top, list, find;
  list.listMode = true;
  list.listTag = 7;
  find.allFilter = "水;1";
  StockStatusQuery example;
  example.warehouseKey = "2";
  example.qtyIndex = 1;
  example.priceCode = 4;
  StockStatusQuery dialogGoods = example;
  dialogGoods.fromDialog = true;
  dialogGoods.goodsKey = "11";
  StockStatusQuery dialogNone = dialogGoods;
  dialogNone.goodsKey = "0";
  dialogNone.nav = list;
  StockStatusQuery quick;
  quick.nav = find;
  quick.includeStopped = true;
  quick.noWarehouseRights = true;
  const Case cases[] = {
      {"the example: warehouse 2, top level, price 4, quantity not 0", example,
       "QueryType=KCZKB\r\ngoodsStr=;sptype=0;czy_id=3;par_id=0;isstop=0\r\nckStr=;czy_id=3;id=2;issub=1;kongzhiquanxian=\r\n"
       "filter=;qty=1;ckj=4\r\nwldwStr=;czy_id=3\r\nzyStr=;czy_id=3\r\nbmStr=;czy_id=3\r\nkmStr=;czy_id=3"},
      {"after the dialog with a goods", dialogGoods,
       "QueryType=KCZKB\r\nckStr=;czy_id=3;id=2;issub=1;kongzhiquanxian=\r\ngoodsStr=;sptype=0;czy_id=3;id=11;issub=1;isstop=0\r\n"
       "filter=;qty=1;ckj=4\r\nwldwStr=;czy_id=3\r\nzyStr=;czy_id=3\r\nbmStr=;czy_id=3\r\nkmStr=;czy_id=3"},
      {"after the dialog without a goods, in list mode", dialogNone,
       "QueryType=KCZKB\r\nckStr=;czy_id=3;id=2;issub=1;kongzhiquanxian=\r\ngoodsStr=;sptype=0;czy_id=3;isList=1;par_id=7;isstop=0\r\n"
       "filter=;qty=1;ckj=4\r\nwldwStr=;czy_id=3\r\nzyStr=;czy_id=3\r\nbmStr=;czy_id=3\r\nkmStr=;czy_id=3"},
      {"quick find, all warehouses, stopped goods, option 2064", quick,
       "QueryType=KCZKB\r\ngoodsStr=;sptype=0;czy_id=3;allfilter=水%3B1\r\nckStr=;czy_id=3;id=;issub=1;kongzhiquanxian=不控制\r\n"
       "filter=;qty=0;ckj=0\r\nwldwStr=;czy_id=3\r\nzyStr=;czy_id=3\r\nbmStr=;czy_id=3\r\nkmStr=;czy_id=3"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StockPageParams(StockStatusPage(), c.q, "3").text().toStdString(), c.expected) << c.name;
  // the virtual stock: no rights or stopped-goods tokens, the warehouse in the filter
  EXPECT_EQ(StockPageParams(VirtualStockPage(), example, "3").text().toStdString(),
            "QueryType=XNKCCX\r\ngoodsStr=;sptype=0;czy_id=3;par_id=0\r\nckStr=;czy_id=3;id=2;issub=1\r\nfilter=;qty=1;ckid=2\r\n"
            "wldwStr=;czy_id=3\r\nzyStr=;czy_id=3\r\nbmStr=;czy_id=3\r\nkmStr=;czy_id=3");
  // after its dialog the warehouse takes the standard fragment
  EXPECT_EQ(StockPageParams(VirtualStockPage(), dialogGoods, "3").value("ckStr").toStdString(), ";czy_id=3;id=2;issub=1;Other=1");
  // the warehouse stock balance: no QueryType, the rights token, the reference price
  EXPECT_EQ(StockPageParams(WarehouseBalancePage(), example, "3").text().toStdString(),
            "goodsStr=;sptype=0;czy_id=3;par_id=0\r\nckStr=;czy_id=3;id=2;issub=1;kongzhiquanxian=\r\n"
            "filter=;qty=1;ckj=4\r\nwldwStr=;czy_id=3\r\nzyStr=;czy_id=3\r\nbmStr=;czy_id=3\r\nkmStr=;czy_id=3");
}

TEST(StockPageParams, ReferencePricesFollowTheRights) {
  auto caption = [](int code) { return QString("F%1").arg(code); };
  auto codes = [](const std::vector<PriceChoice>& v) {
    QStringList out;
    for (const PriceChoice& p : v) out << QString("%1 %2").arg(p.code).arg(p.text);
    return out.join(", ").toStdString();
  };
  EXPECT_EQ(codes(ReferencePrices([](int) { return false; }, false, caption)), "");
  EXPECT_EQ(codes(ReferencePrices([](int) { return false; }, true, caption)), "4 最近售价, 5 最低售价, 6 最近进价");
  EXPECT_EQ(codes(ReferencePrices([](int c) { return c == 36 || c == 38; }, false, caption)), "0 F36, 2 F38");
}

TEST(StockLedgerBase, ListOfTheGoodsLedger) {
  // the 31 types of a stock move and the three that revalue goods where they
  // lie; the second unit's ledger counts quantities only
  EXPECT_EQ(GoodsLedgerTypes().size(), 34u);
  EXPECT_EQ(SecondUnitLedgerTypes().size(), 29u);
  const ParamList p = StockLedgerBase({5, 1}, 11, 0, "3");
  EXPECT_EQ(p.text().toStdString(),
            "dj_state=2\r\nwldwStr=;czy_id=3\r\nzyStr=;czy_id=3;candel=0\r\nckStr=;czy_id=3;id=0;issub=1\r\nbmStr=;czy_id=3\r\n"
            "kmStr=;czy_id=3\r\nGoodsStr=;czy_id=3;id=11;issub=1\r\ndjStr=(0,5,1)");
}

// Classes 1 饮料 (矿泉水 11, 可乐 12) and 2 食品 (饼干 21) in warehouses 1 and
// 2: opening 矿泉水 @1 10 = 30, 可乐 @2 5 = 25; receipt 01-05 矿泉水 +10 = 40,
// 饼干 +5 = 20; sale 01-10 矿泉水 -6 = -21; transfer 01-12 矿泉水 4 = 14 from
// 1 to 2; loss 01-15 可乐 @2 -1 = -5; cost adjustment 01-20 矿泉水 @1 +3;
// assembly 01-25 饼干 -2 = -8 into 可乐 +2 = +8.
// The shown report page of `decl` (nullptr: none).
TfrmQReport* ShownPage(const StatsDecl& decl) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<TfrmQReport*>(w); p && p->isVisible() && &p->Decl() == &decl) return p;
  return nullptr;
}

struct StockPagesTest : ::testing::Test {
  static inline std::shared_ptr<server::ServerCore> core;
  ScriptedDialogs dialogs;

  static void SetUpTestSuite() { core = test::NewAccountSet("stockpages", "库存报表", false); }
  void SetUp() override {
    ASSERT_TRUE(test::LogInTo(core, "stockpages"));
    Decimals().PriceDot = 6;  // the averages below in six price decimals
    static bool once = false;
    if (once) return;
    once = true;
    QString sql = QString::fromUtf8(test::kStockPagesBase) +
        "INSERT INTO baseGoodsFlow(billid, orderid, djType, date, kind, goodsid, stockid, goodspc, wldw_id, qty, total, "
        "costtotal, fdwqty) VALUES (0, 0, 0, '1900-01-01', '', 11, 1, 0, 0, 10, 30, 30, 0),"
        " (0, 0, 0, '1900-01-01', '', 12, 2, 0, 0, 5, 25, 25, 0);";
    struct M {
      int id, type;
      const char* date;
      int goods, stock;
      double qty, total;
    };
    const M moves[] = {{1, 5, "2020-01-05", 11, 1, 10, 40}, {1, 5, "2020-01-05", 21, 1, 5, 20},
                       {2, 1, "2020-01-10", 11, 1, -6, -21}, {3, 15, "2020-01-12", 11, 1, -4, -14},
                       {3, 15, "2020-01-12", 11, 2, 4, 14},  {4, 12, "2020-01-15", 12, 2, -1, -5},
                       {5, 14, "2020-01-20", 11, 1, 0, 3},   {6, 9, "2020-01-25", 21, 1, -2, -8},
                       {6, 9, "2020-01-25", 12, 1, 2, 8}};
    int orderid = 800;
    int lastId = 0;
    for (const M& m : moves) {
      if (m.id != lastId)
        sql += QString("INSERT INTO djindex(id, djType, code, date, dj_state, isred, isredword) VALUES(%1, %2, 'D%1', '%3', 2, "
                       "0, 0);")
                   .arg(m.id)
                   .arg(m.type)
                   .arg(m.date);
      lastId = m.id;
      ++orderid;
      sql += QString("INSERT INTO djList(orderid, id, rowno, goodsid, qty, costtotal, IntoStock_id, dj_state) VALUES(%1, %2, 1, "
                     "%3, %4, %5, %6, 2);"
                     "INSERT INTO baseGoodsFlow(billid, orderid, djType, date, kind, goodsid, stockid, goodspc, wldw_id, qty, "
                     "total, costtotal, fdwqty) VALUES(%2, %1, %7, '%8', '', %3, %6, 0, 0, %4, %5, %5, 0);")
                 .arg(orderid)
                 .arg(m.id)
                 .arg(m.goods)
                 .arg(m.qty)
                 .arg(m.total)
                 .arg(m.stock)
                 .arg(m.type)
                 .arg(m.date);
    }
    test::FixtureSql(sql);
  }
  void TearDown() override {
    test::CloseReportPages();
    test::LogOut();
  }
  static TfrmQStockPage* StatusPage(int module = kStockStatusModule) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<TfrmQStockPage*>(w); p && p->isVisible() && p->ModuleCode() == QString::number(module))
        return p;
    return nullptr;
  }
  static std::string Rows(TfrmQPage& page, const QStringList& fields) { return test::PageRows(page, fields); }
};

}  // namespace

// From the menu with its dialog; levels down and back up keep each level's
// row; a goods row opens its ledger with the opening and running balances,
// a cost adjustment changing the value by its signed amount.
TEST_F(StockPagesTest, StockStatusLevelsAndTheGoodsLedger) {
  dialogs.cancel();
  EXPECT_FALSE(OpenModule(kStockStatusModule));
  EXPECT_EQ(StatusPage(), nullptr);
  dialogs.answer(1);
  ASSERT_TRUE(OpenModule(kStockStatusModule));
  TfrmQStockPage* page = StatusPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->ModuleCode(), "300501");
  const QStringList fields{"id", "stockqty", "stockTotal", "stockPrice"};
  EXPECT_EQ(Rows(*page, fields), "1 20 80 4 | 2 3 12 4");
  // into class 1 on its second row, back up: the class row stays focused
  page->SetFocusedRow(0);
  page->btnDownLevelClick();
  EXPECT_EQ(Rows(*page, fields), "11 14 52 3.7143 | 12 6 28 4.6667");
  page->SetFocusedRow(1);
  page->btnExitClick();
  EXPECT_EQ(page->GetFocusedRow(), 0);
  page->btnDownLevelClick();
  EXPECT_EQ(page->GetFocusedRow(), 1);
  // the warehouse box goes into the dialog and comes back from it
  page->edStock()->SetKeyText("2");
  page->edStock()->SetDisplayText("门店");
  dialogs.answer(1);
  ASSERT_TRUE(page->RunQuery(true));
  EXPECT_EQ(page->FilterDialog()->Result().keys[int(Dim::Warehouse)], "2");
  EXPECT_EQ(page->edStock()->DisplayText(), "门店");
  EXPECT_EQ(Rows(*page, fields), "11 4 14 3.5 | 12 4 20 5");
  page->edStock()->SetKeyText(QString());
  page->edStock()->SetDisplayText("全部仓库");
  ASSERT_TRUE(page->RunQuery(false));

  // 矿泉水 from 01-06: opening 20 = 70; sale 14 = 49, transfer out 10 = 35,
  // transfer in 14 = 49, cost adjustment +3: 14 = 52 at 3.714286
  page->SetFocusedRow(0);
  dialogs.answerTexts({"2020-01-06", "2020-01-31"});
  TfrmQLedger* ledger = page->btnQListClick();
  ASSERT_NE(ledger, nullptr);
  EXPECT_EQ(ledger->LabelText("lbsp"), "矿泉水");
  EXPECT_EQ(ledger->LabelText("lbck"), "全部仓库");
  EXPECT_EQ(ledger->LabelText("lbyl"), "20");
  EXPECT_EQ(ledger->LabelText("lbye"), "70");
  EXPECT_TRUE(ledger->SentText().contains("QueryType=SPMX"));
  EXPECT_TRUE(ledger->SentText().contains("filter=;isred=1"));  // 不显示红冲单据 at first
  EXPECT_EQ(Rows(*ledger, {"code", "rkqty", "ckqty", "qty", "costtotal", "price"}),
            "D2 0 6 14 49 3.5 | D3 0 4 10 35 3.5 | D3 4 0 14 49 3.5 | D5 0 0 14 52 3.714286");

  // a failed opening-balance request is shown and leaves nothing of the last query
  dmMain().Disconnect();
  dialogs.clear();
  EXPECT_FALSE(ledger->RunQuery());
  EXPECT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(ledger->RowCount(), 0);
  EXPECT_EQ(ledger->LabelText("lbyl"), "");
}

// A class row's ledger takes the whole class, its opening included: 饮料
// from 01-06 at every warehouse opens at 矿泉水 20 = 70 plus 可乐 5 = 25, that
// is 25 = 95; then the sale 19 = 74, the transfer out 15 = 60 and in 19 =
// 74, the loss of 可乐 18 = 69, the cost adjustment 18 = 72 and the assembly's
// 可乐 20 = 80 (the 饼干 it used is of class 食品). The closing figures are the
// class row's: 20 = 80.
TEST_F(StockPagesTest, ClassRowLedgerOpensAndRunsOverTheWholeClass) {
  dialogs.answer(1);
  ASSERT_TRUE(OpenModule(kStockStatusModule));
  TfrmQStockPage* page = StatusPage();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(Rows(*page, {"id", "sonnum", "stockqty", "stockTotal"}).substr(0, 11), "1 2 20 80 |");
  page->SetFocusedRow(0);
  dialogs.answerTexts({"2020-01-06", "2020-01-31"});
  TfrmQLedger* ledger = page->btnQListClick();
  ASSERT_NE(ledger, nullptr);
  EXPECT_EQ(ledger->LabelText("lbsp"), "饮料");
  EXPECT_EQ(ledger->LabelText("lbyl"), "25");
  EXPECT_EQ(ledger->LabelText("lbye"), "95");
  EXPECT_EQ(Rows(*ledger, {"code", "rkqty", "ckqty", "qty", "costtotal", "price"}),
            "D2 0 6 19 74 3.894737 | D3 0 4 15 60 4 | D3 4 0 19 74 3.894737 | D4 0 1 18 69 3.833333 | "
            "D5 0 0 18 72 4 | D6 2 0 20 80 4");
  // one warehouse of the class: 门店 opens at 可乐 5 = 25, takes the transfer in and the loss
  ledger->ClosePage();
  page->edStock()->SetKeyText("2");
  page->edStock()->SetDisplayText("门店");
  dialogs.answerTexts({"2020-01-06", "2020-01-31"});
  ledger = page->btnQListClick();
  ASSERT_NE(ledger, nullptr);
  EXPECT_EQ(ledger->LabelText("lbyl"), "5");
  EXPECT_EQ(Rows(*ledger, {"code", "qty", "costtotal"}), "D3 9 39 | D4 8 34");
}

// 参考单价 offers its prices only while the layout shows one of the three
// reference columns; they start hidden, so does the combo.
TEST_F(StockPagesTest, ReferencePriceFollowsItsColumns) {
  {
    TfrmQStockPage page(StockStatusPage());
    ASSERT_GT(page.cbckj()->comboBox()->count(), 0);
    EXPECT_FALSE(page.cbckj()->isVisibleTo(&page));
    BandedGrid* g = page.CurrentGrid();
    g->setColumnVisible(g->columnIndex("lstotal"), true);
    page.SaveGridLayout();
  }
  TfrmQStockPage shown(StockStatusPage());
  EXPECT_TRUE(shown.cbckj()->isVisibleTo(&shown));
  BandedGrid* g = shown.CurrentGrid();
  g->setColumnVisible(g->columnIndex("lstotal"), false);
  shown.SaveGridLayout();
}

// The virtual stock opens from the menu as the stock status's sister page.
TEST_F(StockPagesTest, VirtualStockFromTheMenu) {
  dialogs.answer(1);
  ASSERT_TRUE(OpenModule(kVirtualStockModule));
  TfrmQStockPage* page = StatusPage(kVirtualStockModule);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetPageTitle(), "虚拟库存查询");
  EXPECT_EQ(page->cbisstop(), nullptr);
  EXPECT_EQ(page->cbckj(), nullptr);
  EXPECT_TRUE(page->SentText().contains("QueryType=XNKCCX"));
  EXPECT_EQ(Rows(*page, {"id", "kcQty", "xnkcQty"}), "1 20 20 | 2 3 3");
  // its dialog starts in the goods
  QWidget* goods = page->FilterDialog()->findChild<QWidget*>(QStringLiteral("edsp0"));
  ASSERT_NE(goods, nullptr);
  QWidget* focus = page->FilterDialog()->focusWidget();
  EXPECT_TRUE(focus && (focus == goods || goods->isAncestorOf(focus)));
  // 批次列表 in the grid menu lists every goods of the page's warehouse, without asking
  QAction* batches = page->Tool(QStringLiteral("btnpcxq"));
  ASSERT_TRUE(batches->isVisible());
  EXPECT_EQ(batches->text(), "批次列表");
  dialogs.clear();
  batches->trigger();
  EXPECT_EQ(dialogs.last("choice"), nullptr);
  TfrmQList* list = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<TfrmQList*>(w); p && p->isVisible() && &p->Decl() == &BatchListPage()) list = p;
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->SentText().contains("GoodsStr=;czy_id=1;id=0;issub=1"));
}

// The auxiliary-unit ledger's balance: a line takes its quantity in and out,
// both where it carries both (opening 2.5; in 3; out 1; in 1 and out 1).
TEST_F(StockPagesTest, SecondUnitBalanceTakesBothQuantitiesOfALine) {
  TfrmQLedger ledger(SecondUnitLedger());
  ledger.SetRowCount(3);
  const double moves[][2] = {{3, 0}, {0, 1}, {1, 1}};
  for (int r = 0; r < 3; ++r) {
    ledger.SetCellValue("rkqty", r, Value(moves[r][0]));
    ledger.SetCellValue("ckqty", r, Value(moves[r][1]));
  }
  ledger.WriteBalances(Money::fromDouble(2.5), Money());
  EXPECT_EQ(Rows(ledger, {"qty"}), "5.5 | 4.5 | 4.5");
}

// The movement table of 矿泉水 from 01-06 over both warehouses: opening 20 =
// 70; sold 6 = 21; transferred 4 = 14 out and in; the cost adjustment raises
// the value by 3 without quantity; closing 14 = 52, its average 52 / 14 in
// the price decimals. Every declared field
// comes in the answer (the last kind's amount is wwllTotal).
TEST_F(StockPagesTest, MovementTableKindsAndBalances) {
  dialogs.answerTexts({"2020-01-06", "2020-01-31"});
  ASSERT_TRUE(OpenModule(StockMovementPage().module));
  TfrmQReport* page = ShownPage(StockMovementPage());
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->SentText().contains("filter=;totalType=0"));
  for (const BandDecl& b : StockMovementPage().bands)
    for (const ColumnDecl& c : b.columns) EXPECT_GE(page->cdsx().fieldIndex(c.field), 0) << c.field.toStdString();
  page->SetFocusedRow(0);
  page->btnDownLevelClick();
  const QStringList fields{"id", "qcQty", "qcTotal", "xsQty", "xsTotal", "tjdbckQty", "tjdbrkQty", "tjrkQty", "tjrkTotal",
                           "rkhjQty", "rkhjTotal", "ckhjQty", "ckhjTotal", "qmQty", "qmTotal", "qmPrice"};
  const std::string rows = Rows(*page, fields);
  EXPECT_EQ(rows.substr(0, rows.find(" | ")), "11 20 70 6 21 4 4 0 3 4 17 10 35 14 52 3.714286");
}

// The movement table's goods columns: only the full name shows at first;
// the others are offered in the column dialog when the operator holds
// their goods field, else neither shown nor offered. The answer carries
// them all.
TEST_F(StockPagesTest, MovementTableGoodsColumnsFollowTheFieldRights) {
  const QStringList fields{"sp_spbh", "sp_spqm", "sp_spjm", "sp_pym", "sp_gg", "sp_xh",
                           "sp_cd",   "sp_jbdw", "sp_sptm", "sp_lsj", "sp_bz", "sp_fzdw"};
  auto columns = [&] {
    dialogs.answerTexts({"2020-01-01", "2020-01-31"});
    EXPECT_TRUE(OpenModule(StockMovementPage().module));
    TfrmQReport* page = ShownPage(StockMovementPage());
    if (!page) return std::string("no page");
    BandedGrid* g = page->CurrentGrid();
    QStringList out;
    for (const QString& f : fields) {
      const int i = g->columnIndex(f);
      if (i < 0 || page->cdsx().fieldIndex(f) < 0) return "missing " + f.toStdString();
      out << QStringLiteral("%1%2 %3").arg(g->column(i).caption(), g->column(i).visible ? "+" : "").arg(g->column(i).tag);
    }
    test::CloseReportPages();
    return out.join(", ").toStdString();
  };
  EXPECT_EQ(columns(),
            "商品编号 110, 商品全名+ 111, 商品简名 110, 商品拼音码 110, 规格 110, 型号 110, 产地 110, 基本单位 110, 条码 110, "
            "零售价 110, 商品备注 110, 辅助单位 110");
  test::AddOperator(core, "stockpages", 7, {"3020", "1001", "100125", "100131"});
  dmMain().Disconnect();
  test::LogInTo(core, "stockpages", "7");
  ASSERT_EQ(TfrmBase::GetOperatorId(), "7");
  MenuRights().Load();
  EXPECT_EQ(columns(),
            "商品编号 -1, 商品全名+ 111, 商品简名 -1, 商品拼音码 -1, 规格 110, 型号 -1, 产地 -1, 基本单位 -1, 条码 110, "
            "零售价 -1, 商品备注 -1, 辅助单位 -1");
}

// The movement table prints the printed columns that show: the movement
// kinds only once the user has shown them.
TEST_F(StockPagesTest, MovementTablePrintsTheShownColumns) {
  struct Page : TfrmQReport {
    using TfrmQReport::TfrmQReport;
    using TfrmQReport::BuildPrintDetail;
  } page(StockMovementPage());
  page.show();
  dialogs.answerTexts({"2020-01-06", "2020-01-31"});
  ASSERT_TRUE(page.RunQuery(true));
  DataSet detail;
  page.BuildPrintDetail(detail);
  EXPECT_EQ(detail.fieldNames().join(",").toStdString(),
            "行号,商品信息商品全名,上期存上期数量,上期存上期金额,本期入入库合计数量,本期入入库合计金额,本期出出库合计数量,"
            "本期出出库合计金额,本期存本期数量,本期存本期金额");
  BandedGrid* g = page.CurrentGrid();
  g->setColumnVisible(g->columnIndex("jhQty"), true);
  page.BuildPrintDetail(detail);
  EXPECT_TRUE(detail.fieldNames().contains("本期入进货数量"));
}

// The cost-adjustment and the assembly statistics as they query: the goods
// tree and the list of one class as sent, and the ledger of a row under the
// progress window (the cost adjustments' over an emptied grid, the
// assemblies' over the rows shown).
TEST_F(StockPagesTest, AdjustmentPagesTreeClassListAndLedgers) {
  server::ProcRegistry& procs = server::ProcRegistry::instance();
  const server::ProcHandler tree = procs.find("PX_Get_TreeView");
  QStringList trees;
  test::ReplacedProc treeView("PX_Get_TreeView", [&](server::ProcContext& c) {
    trees << c.input().value("GoodsStr");
    tree(c);
  });
  const struct {
    const StatsDecl* page;
    const char* tree;
    const char* classList;
    bool emptied;
  } cases[] = {
      {AdjustmentAndAssemblyPages()[0], ";czy_id=1;sptype=0;TreeView=1", "GoodsStr=;sptype=0;czy_id=1;isList=1;isList=1;par_id=", true},
      {AdjustmentAndAssemblyPages()[1], ";czy_id=1;TreeView=1", "GoodsStr=;czy_id=1;isList=1;isList=1;par_id=", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page->title.toStdString());
    trees.clear();
    dialogs.answerTexts({"2020-01-01", "2020-01-31"});
    ASSERT_TRUE(OpenModule(c.page->module));
    TfrmQReport* page = ShownPage(*c.page);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(trees.join(" | ").toStdString(), c.tree);
    ASSERT_GT(page->RowCount(), 0);
    page->SetFocusedRow(0);
    const QString classId = page->GetCellValue("id", 0).toString();
    ASSERT_GT(page->GetCellValue("sonnum", 0).toInt(), 0);
    dialogs.answer(2);  // 部分列表
    page->Tool("btnList")->trigger();
    EXPECT_TRUE(page->SentText().contains(c.classList + classId + "\r\n")) << page->SentText().toStdString();
    // the ledger of the first goods of the list
    ASSERT_GT(page->RowCount(), 0);
    page->SetFocusedRow(0);
    const QString proc = c.page->ledger->proc;
    const server::ProcHandler real = procs.find(proc);
    bool progress = false;
    int rowsAtCall = -1;
    test::ReplacedProc watched(proc, [&](server::ProcContext& ctx) {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<TfrmQLedger*>(w); l && l->GetPageTitle() == c.page->ledger->title) {
          progress = PageProgressor(l) && PageProgressor(l)->Running();
          rowsAtCall = l->RowCount();
        }
      real(ctx);
    });
    page->Tool("btnQList")->trigger();
    TfrmQLedger* ledger = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* l = qobject_cast<TfrmQLedger*>(w); l && l->isVisible() && l->GetPageTitle() == c.page->ledger->title) ledger = l;
    ASSERT_NE(ledger, nullptr);
    EXPECT_TRUE(progress) << "first query";
    const int rows = ledger->RowCount();
    ASSERT_GT(rows, 0);
    progress = false;
    ledger->Tool("btnRefurbish")->trigger();
    watched.restore();
    EXPECT_TRUE(progress) << "refresh";
    EXPECT_EQ(rowsAtCall, c.emptied ? 0 : rows);
    EXPECT_EQ(PageProgressor(ledger), nullptr);
    test::CloseReportPages();
  }
}

// 商品质保期查询 of the menu: its exit reads "退出(&C)", and the unit cost
// shows as money with the footer sum of the rows' unit costs.
TEST_F(StockPagesTest, ShelfLifeMenuEntryExitAndUnitCostSum) {
  const std::optional<ModuleInfo> m = FindModule(kShelfLifeModule);
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->caption, "商品质保期查询");
  QString sent;
  test::ReplacedProc answered("PX_Get_SPBZQCX", [&](server::ProcContext& c) {
    sent = c.input().text();
    server::procs::Answer(c, "SELECT 11 AS sp_id, 1 AS ck_id, 2 AS qty, 2.5 AS Price, 5 AS Total "
                             "UNION ALL SELECT 12, 1, 1, 4.12, 4.12");
  });
  dialogs.answerTexts({});
  const bool opened = OpenModule(kShelfLifeModule);
  answered.restore();
  ASSERT_TRUE(opened);
  TfrmQSPBZQCX* page = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<TfrmQSPBZQCX*>(w); p && p->isVisible()) page = p;
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(sent.contains("filter=;day=1")) << sent.toStdString();
  EXPECT_EQ(page->Tool("btnExit")->text(), "退出(&C)");
  EXPECT_EQ(page->LabelText("lbday"), " 1 天");
  BandedGrid* g = page->CurrentGrid();
  g->model()->setCostVisible(true);  // the cost figures as an operator with the cost right sees them
  EXPECT_EQ(g->footerText("Price"), "6.62");
  EXPECT_EQ(g->footerText("Total"), "9.12");
}

// Pictures of the stock status and the goods ledger for a look by eye:
// written only when TOVRIN_SCREENS names a folder.
TEST_F(StockPagesTest, Screenshots) {
  const QString dir = qEnvironmentVariable("TOVRIN_SCREENS");
  if (dir.isEmpty()) GTEST_SKIP() << "TOVRIN_SCREENS not set";
  QDir().mkpath(dir);
  dialogs.answer(1);
  ASSERT_TRUE(OpenModule(kStockStatusModule));
  TfrmQStockPage* page = StatusPage();
  ASSERT_NE(page, nullptr);
  page->SetFocusedRow(0);
  page->btnDownLevelClick();
  page->resize(1100, 480);
  QApplication::processEvents();
  EXPECT_TRUE(page->grab().save(dir + "/stock_status.png"));
  page->SetFocusedRow(0);
  dialogs.answerTexts({"2020-01-06", "2020-01-31"});
  TfrmQLedger* ledger = page->btnQListClick();
  ASSERT_NE(ledger, nullptr);
  ledger->resize(1200, 420);
  QApplication::processEvents();
  EXPECT_TRUE(ledger->grab().save(dir + "/goods_ledger.png"));

}

// The batches of 饼干 (B1: 5 received, 2 into the assembly; 3 = 12 left at
// 总仓): 批次详情 refuses a class and an average-cost goods; 批次列表 asks
// for all goods or the row's; a batch row opens its tracking with the goods
// and batch preset, the tracking lists the batch's moves.
TEST_F(StockPagesTest, BatchDetailsListAndTracking) {
  test::FixtureSql("UPDATE basegoods SET costmode = 1 WHERE id = 21;"
                   "DELETE FROM baseGoodsStock WHERE id = 901;"
                   "INSERT INTO baseGoodsStock(id, goodsid, stockid, goodspc, ph, outdate, yxqdate, Qty, price, Total) "
                   "VALUES (901, 21, 1, 901, 'B1', '2019-12-01', '2020-06-01', 3, 4, 12);"
                   "UPDATE baseGoodsFlow SET goodspc = 901 WHERE goodsid = 21;"
                   "UPDATE djList SET ph = 'B1' WHERE goodsid = 21;");
  dialogs.answer(1);
  ASSERT_TRUE(OpenModule(kStockStatusModule));
  TfrmQStockPage* page = StatusPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Tool("btnpcxq")->text(), "批次列表");
  page->SetFocusedRow(1);
  dialogs.clear();
  page->ShowBatchDetails();
  EXPECT_EQ(dialogs.last("info")->text, "不能查看某一类商品的批次详情！");
  page->SetFocusedRow(1);
  page->btnDownLevelClick();  // 食品
  test::FixtureSql("UPDATE basegoods SET costmode = 0 WHERE id = 21;");
  ASSERT_TRUE(page->RunQuery(false));
  page->SetFocusedRow(0);
  page->ShowBatchDetails();
  EXPECT_EQ(dialogs.last("info")->text, "该商品成本算法是“加权平均法”，不能查看批次详情");
  test::FixtureSql("UPDATE basegoods SET costmode = 1 WHERE id = 21;");
  ASSERT_TRUE(page->RunQuery(false));
  page->SetFocusedRow(0);
  page->ShowBatchDetails();
  ASSERT_NE(dialogs.last("batchlist"), nullptr);
  EXPECT_EQ(dialogs.last("batchlist")->text, "饼干");
  EXPECT_EQ(dialogs.last("batchlist")->buttons, QStringList{"总仓 B1 3 12"});

  dialogs.cancel();
  EXPECT_EQ(page->OpenBatchList(), nullptr);
  dialogs.answer(2);  // 部分列表(饼干)
  TfrmQList* list = page->OpenBatchList();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->SentText().contains("GoodsStr=;czy_id=1;id=21;issub=1"));
  EXPECT_EQ(list->LabelText("lbsp"), "饼干");
  EXPECT_EQ(list->LabelText("lbck"), "全部仓库");
  EXPECT_EQ(Rows(*list, {"id", "ck_ckqm", "qty", "Price", "Total", "ph"}), "21 总仓 3 4 12 B1");
  EXPECT_TRUE(list->Tool("btnQList")->isVisible());
  // a row whose id is 0 or less is drawn light blue, the others black on white
  BandedGrid* g = list->CurrentGrid();
  auto background = [g] { return g->model()->data(g->model()->index(0, 1), Qt::BackgroundRole).value<QColor>(); };
  EXPECT_EQ(background(), QColor(Qt::white));
  g->setCellValue("id", 0, Value(int64_t(0)));
  EXPECT_EQ(background(), TfrmXAbstract::LightBlueRowStyle().background);
  g->setCellValue("id", 0, Value(int64_t(21)));

  list->SetFocusedRow(0);
  dialogs.answerTexts({"2020-01-01", "2020-01-31"});
  list->RowToolClick();
  TfrmQList* tracking = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<TfrmQList*>(w); p && p->isVisible() && &p->Decl() == &BatchTrackingPage()) tracking = p;
  ASSERT_NE(tracking, nullptr);
  EXPECT_EQ(tracking->ModuleCode(), "300507");
  EXPECT_EQ(tracking->LabelText("lbph"), "B1");
  EXPECT_EQ(tracking->LabelText("lbsp"), "饼干");
  EXPECT_TRUE(tracking->SentText().contains("filter=;isred=0;ph=B1;RowComment="));
  EXPECT_EQ(Rows(*tracking, {"code", "ck_ckqm", "qty", "Price", "Total"}), "D1 总仓 5 4 20 | D6 总仓 -2 4 -8");
  // a cancelled tracking dialog leaves no page
  dialogs.cancel();
  EXPECT_EQ(OpenBatchTracking(21, "饼干", "B1"), nullptr);
  // pictures for a look by eye when TOVRIN_SCREENS names a folder
  if (const QString dir = qEnvironmentVariable("TOVRIN_SCREENS"); !dir.isEmpty())
    for (const auto& [shot, name] : {std::pair{static_cast<QWidget*>(list), "batch_list"}, std::pair{static_cast<QWidget*>(tracking), "batch_tracking"}}) {
      shot->resize(1100, 320);
      QApplication::processEvents();
      EXPECT_TRUE(shot->grab().save(dir + u'/' + QLatin1String(name) + ".png"));
    }
}

// The stock distribution offers the consigned stock after the warehouses:
// ticked with 总仓 it gets a band 委托库存 of its own fields (3 矿泉水 = 10.5
// at a consignee) and "-3," in the members sent.
TEST_F(StockPagesTest, DistributionWithTheConsignedStock) {
  test::FixtureSql("DELETE FROM baseOtherStock WHERE itype = '委托';"
                   "INSERT INTO baseOtherStock(itype, wldw_id, goodsid, qty, total, costtotal) VALUES('委托', 10, 11, 3, 10.5, 10.5);");
  dialogs.answerTexts({"1", "-3"});  // the one dialog: the group's warehouses (and a goods)
  ASSERT_TRUE(OpenModule(StockDistributionPage().module));
  TfrmQReport* page = ShownPage(StockDistributionPage());
  ASSERT_NE(page, nullptr);
  BandedGrid* g = page->CurrentGrid();
  QStringList bands;
  for (int b = 0; b < g->model()->bandCount(); ++b) bands << g->model()->band(b).caption;
  EXPECT_EQ(bands.join(", ").toStdString(), "商品信息, 总仓, 委托库存, 合计");
  // the strip names the valuation, not the goods asked
  ASSERT_NE(page->Label("lbDate"), nullptr);
  EXPECT_EQ(page->Label("lbDate")->Caption(), "价格方式：");
  EXPECT_EQ(page->LabelText("lbDate"), "库存成本价");
  EXPECT_TRUE(page->Label("lbsp") == nullptr || !page->Label("lbsp")->isVisibleTo(page));
  EXPECT_FALSE(g->columnMoving());  // a member's columns stay under its band
  EXPECT_TRUE(page->SentText().contains("selectid=(1,-3,0)"));
  EXPECT_EQ(Rows(*page, {"id", "Qty1", "Total1", "wtQty", "wtTotal", "SumQty", "SumTotal"}),
            "1 12 46 3 10.5 15 56.5 | 2 3 12 0 0 3 12");
  EXPECT_TRUE(page->SentText().contains("filter=;qty=0\r\n"));
  EXPECT_TRUE(page->SentText().contains("ckStr=;czy_id=1;selectid=(1,-3,0)\r\n"));
  // a goods row's ledger at a warehouse asked for first: 矿泉水 at 门店
  page->SetFocusedRow(0);
  page->btnDownLevelClick();  // class 1
  page->SetFocusedRow(0);
  dialogs.answerText("2").answerTexts({"2020-01-01", "2020-01-31"});
  page->btnQListClick();
  TfrmQLedger* ledger = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* l = qobject_cast<TfrmQLedger*>(w); l && l->isVisible() && l->PageTitle() == GoodsLedger().title) ledger = l;
  ASSERT_NE(ledger, nullptr);
  EXPECT_EQ(ledger->LabelText("lbck"), "门店");
  EXPECT_EQ(ledger->LabelText("lbsp"), "矿泉水");
  EXPECT_TRUE(ledger->SentText().contains("ckStr=;czy_id=1;id=2;issub=1\r\n"));
}

// Each warehouse combination of the stock distribution keeps its own column
// layout: widths set under 总仓 + 委托库存 come back with that combination,
// not with 门店 alone.
TEST_F(StockPagesTest, DistributionKeepsALayoutPerWarehouseCombination) {
  dialogs.answerTexts({"1", "-3"});
  ASSERT_TRUE(OpenModule(StockDistributionPage().module));
  TfrmQReport* page = ShownPage(StockDistributionPage());
  ASSERT_NE(page, nullptr);
  BandedGrid* g = page->CurrentGrid();
  auto width = [g](const char* field) { return g->columnIndex(field) < 0 ? -1 : g->column(g->columnIndex(field)).width; };
  g->setColumnWidth(g->columnIndex("Qty1"), 155);
  g->setColumnWidth(g->columnIndex("SumQty"), 133);
  page->SaveGridLayout();
  dialogs.answerTexts({"2"});
  page->Tool("btnQuery")->trigger();
  ASSERT_GE(g->columnIndex("Qty2"), 0);
  EXPECT_LT(g->columnIndex("Qty1"), 0);
  EXPECT_EQ(width("SumQty"), 70);  // this combination has no layout of its own yet
  g->setColumnWidth(g->columnIndex("SumQty"), 91);
  page->SaveGridLayout();
  dialogs.answerTexts({"1", "-3"});
  page->Tool("btnQuery")->trigger();
  EXPECT_EQ(width("Qty1"), 155);
  EXPECT_EQ(width("SumQty"), 133);
  dialogs.answerTexts({"2"});
  page->Tool("btnQuery")->trigger();
  EXPECT_EQ(width("SumQty"), 91);
}

// The transfer and assembly ledgers show each line's receiving and issuing
// warehouse in columns of their own; the code columns start hidden.
TEST_F(StockPagesTest, TransferLedgersShowBothWarehouses) {
  std::vector<const StatsDecl*> pages = StockDocumentPages();
  pages.insert(pages.end(), AdjustmentAndAssemblyPages().begin(), AdjustmentAndAssemblyPages().end());
  for (const StatsDecl* page : pages) {
    if (page->module != 30051405 && page->module != 30051406 && page->module != 30051408) continue;
    SCOPED_TRACE(page->title.toStdString());
    ASSERT_NE(page->ledger, nullptr);
    TfrmQLedger ledger(*page->ledger);
    if (page->module != 30051408) EXPECT_FALSE(ledger.cbred()->isVisibleTo(&ledger));  // the transfers' ledgers: ";isred=0" always
    BandedGrid* g = ledger.CurrentGrid();
    QStringList shown;
    for (const char* f : {"rk_ckbh", "rk_ckqm", "ck_ckbh", "ck_ckqm"}) {
      const int i = g->columnIndex(f);
      ASSERT_GE(i, 0) << f;
      shown << g->column(i).caption() + (g->column(i).visible ? "" : "(hidden)");
    }
    EXPECT_EQ(shown.join(", ").toStdString(), "入库仓库编号(hidden), 入库仓库全名, 出库仓库编号(hidden), 出库仓库全名");
    EXPECT_FALSE(g->column(g->columnIndex("summery")).visible);
    // the transfers' lines carry their two warehouses only, no key of a single one
    if (page->module != 30051408)
      for (const char* f : {"ck_id", "sp_id"}) EXPECT_LT(g->columnIndex(f), 0) << f;
  }
}

// 查库存 of the main window: the stock status on the text, shown with rows;
// no goods found: "查询无数据" and no page.
TEST_F(StockPagesTest, QuickSearchOpensTheStockStatus) {
  TfrmMain main(false);
  int found = 0;
  for (int i = 0; i < main.QuickSearchKind()->count(); ++i) found += main.QuickSearchKind()->itemText(i) == "查库存";
  EXPECT_EQ(found, 1);
  auto shown = [] {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<TfrmQStockPage*>(w); p && !p->isHidden()) ++n;
    for (QMdiSubWindow* sub : TfrmMain::instance() ? TfrmMain::instance()->findChildren<QMdiSubWindow*>() : QList<QMdiSubWindow*>())
      if (qobject_cast<TfrmQStockPage*>(sub->widget())) ++n;
    return n;
  };
  dialogs.clear();
  EXPECT_FALSE(main.FindStock(" 没有的商品 "));
  EXPECT_EQ(dialogs.last("info")->text, "查询无数据");
  EXPECT_EQ(shown(), 0);
  EXPECT_TRUE(main.FindStock(" 饼 "));
  ASSERT_EQ(shown(), 1);
  TfrmQStockPage* page = main.findChild<TfrmQStockPage*>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->ModuleCode(), "300501");
  EXPECT_TRUE(page->SentText().contains("allfilter=饼"));
  EXPECT_EQ(Rows(*page, {"id", "stockqty"}), "21 3");
}

// 仓库账面差异表 has its conditions on the page: from the menu it queries at
// once, with no dialog; 账面明细 opens the goods ledger and 仓库明细 (with
// the right to the warehouse detail) the warehouse detail.
TEST_F(StockPagesTest, BookDifferenceQueriesWithoutADialog) {
  ASSERT_TRUE(OpenModule(BookDifferencePage().module));
  TfrmQStockPage* page = StatusPage(BookDifferencePage().module);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(dialogs.last("filter"), nullptr);
  EXPECT_EQ(Rows(*page, {"id", "zmstockqty", "ckstockqty", "qty"}), "1 20 0 20 | 2 3 0 3");
  EXPECT_EQ(page->Tool("btnQuery")->text(), "账面明细");
  EXPECT_TRUE(page->Tool("btnQList")->isVisible());
  EXPECT_EQ(page->Tool("btnQList")->text(), "仓库明细");
  page->SetFocusedRow(0);
  page->btnDownLevelClick();
  page->SetFocusedRow(0);
  dialogs.answerTexts({"2020-01-01", "2020-01-31"});
  TfrmQLedger* detail = page->btnQListClick();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->GetPageTitle(), "仓库明细表");
  EXPECT_TRUE(detail->SentText().contains("djStr=(0,56,57,58)"));
}
