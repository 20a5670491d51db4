// The consignment pages from the menu on the in-process stand-in: stock
// held on consignment with its goods ledger, the customers' open amounts
// with a partner ledger, and the delivery lines with what became of them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/BillTypes.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/shell/Dispatcher.h"
#include "client/queries/TfrmQLedger.h"
#include "client/queries/TfrmQList.h"
#include "client/queries/TfrmQReport.h"
#include "client/queries/consign/ConsignPages.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"
#include "PageRows.h"
#include "support/StandIn.h"
#include "client/common/core/SysSettings.h"

using namespace tovrin;
using namespace tovrin::queries;

namespace {

// Partners 10 甲, 20 乙 over the stock pages' goods. Received on
// consignment: D1 11-20 from 甲 矿泉水 10 = 30, 可乐 5 = 20; D2 12-02 from 乙
// 矿泉水 4 = 14; D3 12-05 back to 甲 矿泉水 2 = 6; D4 12-10 甲 settled
// 矿泉水 5 = 16. Placed: D6 11-25 with 乙 可乐 8 = 48 (cost 32); D7 12-03
// 乙 returns 1 = 6; D8 12-08 乙 settles 3 = 19.5; D9 12-15 乙 +2; D10 12-20
// with 甲 矿泉水 6 = 30 (cost 18).
struct ConsignmentPagesTest : ::testing::Test {
  static inline std::shared_ptr<server::ServerCore> core;
  ScriptedDialogs dialogs;

  static void SetUpTestSuite() { core = test::NewAccountSet("consignpages", "委托代销报表", false); }
  void SetUp() override {
    ASSERT_TRUE(test::LogInTo(core, "consignpages"));
    static bool once = false;
    if (once) return;
    once = true;
    QString sql = QString::fromUtf8(test::kStockPagesBase) +
                  "DELETE FROM baseWLDW WHERE id IN (10, 20);INSERT INTO baseWLDW(id, code, fullname, name, par_id, par_jl, sonnum, leveal) VALUES"
                  " (10, 'A', '甲', '甲', 0, '0,', 0, 1), (20, 'B', '乙', '乙', 0, '0,', 0, 1);";
    struct D {
      int id, type;
      const char* date;
      int partner, goods;
      double qty, amount, cost;
      int source;
    };
    const D docs[] = {{1, 45, "2026-11-20", 10, 11, 10, 30, 0, 0}, {1, 45, "2026-11-20", 10, 12, 5, 20, 0, 0},
                      {2, 45, "2026-12-02", 20, 11, 4, 14, 0, 0},  {3, 48, "2026-12-05", 10, 11, 2, 6, 0, 11},
                      {4, 46, "2026-12-10", 10, 11, 5, 16, 0, 11}, {6, 43, "2026-11-25", 20, 12, 8, 48, 32, 0},
                      {7, 47, "2026-12-03", 20, 12, 1, 6, 0, 61},  {8, 44, "2026-12-08", 20, 12, 3, 19.5, 0, 61},
                      {9, 49, "2026-12-15", 20, 12, 4, 2, 0, 0},   {10, 43, "2026-12-20", 10, 11, 6, 30, 18, 0}};
    int last = 0, row = 0;
    for (const D& d : docs) {
      if (d.id != last) {
        // a posted document keeps its kind's name, which the lines dialogs ask for
        const QString name = BillTypes().caption(d.type);
        sql += QString("INSERT INTO djindex(id, djType, djname, code, date, wldw_id, dj_state, isred, isredword) VALUES(%1, %2, "
                       "'%5', 'D%1', '%3', %4, 2, 0, 0);")
                   .arg(d.id)
                   .arg(d.type)
                   .arg(d.date)
                   .arg(d.partner)
                   .arg(name);
        row = 0;
      }
      last = d.id;
      ++row;
      sql += QString("INSERT INTO djList(orderid, id, rowno, goodsid, qty, BaseQty, Total, discounttotal, costtotal, s_orderid, "
                     "dj_state) VALUES(%1, %2, %3, %4, %5, %5, %6, %6, %7, %8, 2);")
                 .arg(d.id * 10 + row)
                 .arg(d.id)
                 .arg(row)
                 .arg(d.goods)
                 .arg(d.qty)
                 .arg(d.amount)
                 .arg(d.cost)
                 .arg(d.source);
    }
    test::FixtureSql(sql);
  }
  void TearDown() override {
    test::CloseReportPages();
    test::LogOut();
  }
  template <class T>
  static T* Opened(const char* title) {
    T* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<T*>(w); p && p->isVisible() && p->GetPageTitle() == QString::fromUtf8(title)) found = p;
    return found;
  }
  // The page a module opens from the menu, its dialogs answered with November and December.
  TfrmQPage* OpenFromMenu(int module) {
    dialogs.clear();
    dialogs.answerTexts({"2026-11-01", "2026-12-31"});
    return OpenModule(module) ? test::OpenedPage<TfrmQPage>() : nullptr;
  }
  static bool ClassStyled(TfrmQPage& page, int row) {
    GridModel* m = page.CurrentGrid()->model();
    return m->data(m->index(row, 0), Qt::BackgroundRole).isValid();
  }
};

}  // namespace

// Every page opens from the menu and asks the server for its rows by its key.
TEST_F(ConsignmentPagesTest, EveryPageOpensFromTheMenu) {
  struct Page {
    int module;
    const char* queryType;
    int rows;
  };
  const Page pages[] = {{300801, "STKCCX", 1}, {300802, "STJSCX", 1}, {300803, "STGYSCX", 2}, {300804, "STGYSSPCX", 3},
                        {300805, "WTKCCX", 1}, {300806, "WTJSCX", 1}, {300807, "WTKHCX", 2}, {300808, "WTKHSPCX", 2},
                        {300809, "WTSPMX", 2}};
  for (const Page& p : pages) {
    SCOPED_TRACE(p.module);
    TfrmQPage* page = OpenFromMenu(p.module);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ModuleCode(), QString::number(p.module));
    EXPECT_TRUE(page->SentText().startsWith(QStringLiteral("QueryType=") + p.queryType));
    EXPECT_EQ(page->RowCount(), p.rows);
    test::CloseReportPages();
  }
}

// 受托库存查询: the class row in the class style, down into it (矿泉水 7 = 22
// valued 23: the return and the settlement at the receipt's 3), the supplier
// field narrows; 矿泉水's ledger over December starts from 甲's 10 = 30 and
// ends at the page's 3 = 8.
TEST_F(ConsignmentPagesTest, StockHeldOnConsignmentAndItsGoodsLedger) {
  ASSERT_TRUE(OpenModule(ConsignInStock().module));
  TfrmQReport* page = Opened<TfrmQReport>("受托库存查询");
  ASSERT_NE(page, nullptr);
  const QStringList fields{"id", "qty", "Total", "costTotal"};
  EXPECT_EQ(test::PageRows(*page, fields), "1 12 42 43");
  EXPECT_TRUE(ClassStyled(*page, 0));
  EXPECT_EQ(page->StripPicker()->DisplayText(), "全部单位");
  page->SetFocusedRow(0);
  page->btnDownLevelClick();
  // prices in four-place fixed point
  EXPECT_EQ(test::PageRows(*page, {"id", "qty", "Total", "Price", "costPrice"}), "11 7 22 3.1429 3.2857 | 12 5 20 4 4");
  EXPECT_FALSE(ClassStyled(*page, 0));
  page->StripPicker()->SetKeyText("10");
  page->StripPicker()->SetDisplayText("甲");
  ASSERT_TRUE(page->RunQuery(false));
  EXPECT_EQ(test::PageRows(*page, fields), "11 3 8 9 | 12 5 20 20");

  page->SetFocusedRow(0);
  dialogs.cancel();
  EXPECT_EQ(page->btnQListClick(), nullptr);  // a cancelled date dialog closes the new ledger
  dialogs.answerTexts({"2026-12-01", "2026-12-31"});
  TfrmQLedger* ledger = page->btnQListClick();
  ASSERT_NE(ledger, nullptr);
  EXPECT_EQ(ledger->LabelText("lbsp"), "矿泉水");
  // the ledger holds every supplier's goods: from 10 = 30 through 乙's receipt to the page's 7 = 22 without a supplier
  EXPECT_EQ(ledger->LabelText("lbQty"), "10");
  EXPECT_EQ(test::PageRows(*ledger, {"code", "dj_Caption", "Qty", "stockQty", "total", "stocktotal"}),
            "D2 受托收货单 4 14 14 44 | D3 受托退货单 -2 12 -6 38 | D4 受托结算单 -5 7 -16 22");
  EXPECT_TRUE(ledger->Tool("btnPrint")->isVisible());
  // 打印 prints the lines the grid shows, with the running balances
  DataSet detail;
  ledger->BuildPrintDetail(detail);
  ASSERT_EQ(detail.recordCount(), 3);
  detail.setRecNo(3);
  EXPECT_EQ(detail.fieldByName("编号").asString(), "D4");
  EXPECT_DOUBLE_EQ(detail.fieldByName("结存数量").asFloat(), 7);
}

// 委托客户查询: what each customer has open; 乙's ledger over December from
// 48 open: the return and the settlement are decreases, the adjustment an
// increase, the balance after each line ends at the page's 24.5.
TEST_F(ConsignmentPagesTest, CustomersAndThePartnerLedger) {
  ASSERT_TRUE(OpenModule(ConsignOutCustomers().module));
  TfrmQReport* page = Opened<TfrmQReport>("委托客户查询");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(test::PageRows(*page, {"id", "Total", "costTotal"}), "10 30 18 | 20 24.5 16");
  page->SetFocusedRow(1);
  dialogs.answerTexts({"2026-12-01", "2026-12-31"});
  TfrmQLedger* ledger = page->btnQListClick();
  ASSERT_NE(ledger, nullptr);
  EXPECT_EQ(ledger->LabelText("lbwldw"), "乙");
  EXPECT_EQ(ledger->LabelText("lbQty"), "48");
  EXPECT_EQ(test::PageRows(*ledger, {"code", "zjTotal", "jsTotal", "total"}), "D7 0 6 42 | D8 0 19.5 22.5 | D9 2 0 24.5");
}

// 委托商品明细表: one row per delivery line, plain rows (the first column is
// the document), what is open of each, the lines drawing on a delivery.
TEST_F(ConsignmentPagesTest, DeliveryLinesWithTheirSettlementsAndReturns) {
  dialogs.answerTexts({"2026-11-01", "2026-12-31"});
  ASSERT_TRUE(OpenModule(ConsignOutDeliveryLines().module));
  TfrmQList* page = Opened<TfrmQList>("委托商品明细表");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(test::PageRows(*page, {"fhdCode", "fhPrice", "wysQty", "wysTotal", "wysCostTotal"}), "D6 6 4 22.5 16 | D10 5 6 30 18");
  EXPECT_FALSE(ClassStyled(*page, 0));
  EXPECT_FALSE(ClassStyled(*page, 1));
  page->SetFocusedRow(0);
  page->pmBillPopup();
  QAction* settled = nullptr;
  QAction* returned = nullptr;
  for (QAction* a : page->pmBill()->actions()) {
    if (a->text() == "查看结算明细") settled = a;
    if (a->text() == "查看退货明细") returned = a;
  }
  ASSERT_NE(settled, nullptr);
  ASSERT_NE(returned, nullptr);
  settled->trigger();
  ASSERT_NE(dialogs.last("drawinglines"), nullptr);
  EXPECT_EQ(dialogs.last("drawinglines")->title, "查看结算明细");
  EXPECT_EQ(dialogs.last("drawinglines")->buttons, QStringList{"D8 3"});
  // D10 has neither: the message, no list
  page->SetFocusedRow(1);
  page->pmBillPopup();
  dialogs.clear();
  for (QAction* a : page->pmBill()->actions())
    if (a->text() == "查看退货明细") a->trigger();
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "没有退货明细！");
  EXPECT_EQ(dialogs.last("drawinglines"), nullptr);
}

// The strips: only the stock pages search their goods (the period and
// partner pages have no quick find); the goods-and-partner pages name their
// goods label as the dialog's editor. A customer's return amount is a sales
// figure that shows without the cost right; the receiving side's is a cost.
TEST_F(ConsignmentPagesTest, StripsAndCostFiguresAsEachPageHasThem) {
  struct Page {
    int module;
    const char* quickFind;  // "" when the page has none
  };
  // (配送商品统计 4506 too: its goods are chosen in its dialog)
  const Page pages[] = {{300801, "edgoods"}, {300802, ""}, {300803, ""}, {300805, "edgoods"},
                        {300806, ""},        {300807, ""}, {4506, ""}};
  for (const Page& p : pages) {
    SCOPED_TRACE(p.module);
    TfrmQPage* page = OpenFromMenu(p.module);
    ASSERT_NE(page, nullptr);
    QStringList finds;
    for (const char* name : {"edgoods", "edwldw"})
      if (auto* e = page->findChild<ThjLabeledButtonEdit*>(name); e && e->isVisibleTo(page)) finds << name;
    EXPECT_EQ(finds.join(','), QString::fromLatin1(p.quickFind));
    test::CloseReportPages();
  }
  for (int module : {300804, 300808}) {
    TfrmQPage* page = OpenFromMenu(module);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->Label("lbsp"), nullptr);
    EXPECT_EQ(page->Label("lbsp")->Caption(), "商品全名：") << module;
    test::CloseReportPages();
  }

  Sys().RightFlags["6003"] = false;
  struct Masked {
    const char* name;
    QWidget* page;
    std::vector<std::pair<const char*, bool>> fields;
  };
  TfrmQReport inPeriod(ConsignInPeriod()), outPeriod(ConsignOutPeriod());
  TfrmQList lines(ConsignOutDeliveryLines());
  const Masked cases[] = {
      {"受托结算查询", &inPeriod, {{"thTotal", true}, {"shTotal", true}}},
      {"委托结算查询", &outPeriod, {{"thTotal", false}, {"thcostTotal", true}, {"shTotal", false}}},
      {"委托商品明细表", &lines, {{"thTotal", false}, {"wysCostTotal", true}, {"fhTotal", false}}},
  };
  for (const Masked& c : cases) {
    const GridModel& m = *static_cast<TfrmQPage*>(c.page)->CurrentGrid()->model();
    for (const auto& [field, masked] : c.fields) EXPECT_EQ(m.isMasked(m.columnIndex(field)), masked) << c.name << " " << field;
  }
  Sys().RightFlags["6003"] = true;
}
