// The other receipts against the other issues per partner and their
// detail, on the stand-in over a small set of hand-counted documents.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/AppFiles.h"
#include "client/common/core/Rights.h"
#include "common/IniFile.h"
#include "client/common/shell/Dispatcher.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/queries/TfrmQLedger.h"
#include "client/queries/TfrmQList.h"
#include "client/queries/TfrmQReport.h"
#include "client/queries/TfrmSelectGroup.h"
#include "client/queries/TfrmSelectItems.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"
#include "client/common/core/duMain.h"
#include "client/queries/stock/StockPages.h"
#include "client/queries/stock/TfrmQStockPage.h"
#include "PageRows.h"
#include "support/StandIn.h"

namespace tovrin::queries {

namespace {

// Partner class 30 其它类 with 31 甲 and 32 乙, partner 33 丙 at the top; goods
// as the stock pages' base. April 2020, all posted: D41 receipt 甲 矿泉水 5,
// D42 issue 甲 矿泉水 2, D43 receipt 乙 可乐 3, D44 issue 丙 饼干 4, D45 a sale
// to 甲 of 7 (no other receipt or issue), D46 a receipt 甲 1 reversed by D47.
struct OtherDifferenceTest : ::testing::Test {
  static inline std::shared_ptr<server::ServerCore> core;
  ScriptedDialogs dialogs;

  static void SetUpTestSuite() { core = test::NewAccountSet("otherdiff", "其它出入库", false); }
  void SetUp() override {
    ASSERT_TRUE(test::LogInTo(core, "otherdiff"));
    static bool once = false;
    if (once) return;
    once = true;
    test::FixtureSql(QString::fromUtf8(test::kStockPagesBase) +
                     "INSERT INTO baseWLDW(id, code, fullname, name, par_id, par_jl, sonnum, type) VALUES"
                     " (30, 'C30', '其它类', '其它类', 0, '0,', 2, 2), (31, 'W31', '甲', '甲', 30, '0,30,', 0, 2),"
                     " (32, 'W32', '乙', '乙', 30, '0,30,', 0, 2), (33, 'W33', '丙', '丙', 0, '0,', 0, 2);"
                     "INSERT INTO djindex(id, djType, code, date, wldw_id, dj_state, isred, isredword) VALUES"
                     " (41, 11, 'D41', '2020-04-01', 31, 2, 0, 0), (42, 10, 'D42', '2020-04-02', 31, 2, 0, 0),"
                     " (43, 11, 'D43', '2020-04-03', 32, 2, 0, 0), (44, 10, 'D44', '2020-04-04', 33, 2, 0, 0),"
                     " (45, 1, 'D45', '2020-04-05', 31, 2, 0, 0), (46, 11, 'D46', '2020-04-06', 31, 2, 1, 0),"
                     " (47, 11, 'D47', '2020-04-06', 31, 2, 0, 1);"
                     "INSERT INTO djList(orderid, id, rowno, goodsid, qty, Price, IntoStock_id, dj_state) VALUES"
                     " (411, 41, 1, 11, 5, 0, 1, 2), (421, 42, 1, 11, 2, 0, 1, 2), (431, 43, 1, 12, 3, 0, 1, 2),"
                     " (441, 44, 1, 21, 4, 0, 1, 2), (451, 45, 1, 11, 7, 0, 1, 2), (461, 46, 1, 11, 1, 0, 1, 2),"
                     " (471, 47, 1, 11, -1, 0, 1, 2);"
                     // a warehouse class 分仓类 with its warehouse 分仓
                     "INSERT INTO baseCK(id, code, fullname, name, par_id, par_jl, sonnum, del) VALUES"
                     " (3, 'CK03', '分仓类', '分仓类', 0, '0,', 1, 0), (4, 'CK0301', '分仓', '分仓', 3, '0,3,', 0, 0);"
                     // May 2020 in 总仓, 可乐 (12): D61 receipt 6, D64 receipt 3, D63 issue 2, D65 the red-word copy of D64
                     "INSERT INTO djindex(id, djType, code, date, dj_state, isred, isredword) VALUES"
                     " (61, 56, 'D61', '2020-05-01', 2, 0, 0), (64, 56, 'D64', '2020-05-02', 2, 1, 0),"
                     " (63, 57, 'D63', '2020-05-03', 2, 0, 0), (65, 56, 'D65', '2020-05-04', 2, 0, 1);"
                     "INSERT INTO djList(orderid, id, rowno, goodsid, qty, Price, costprice, IntoStock_id, dj_state) VALUES"
                     " (611, 61, 1, 12, 6, 0, 0, 1, 2), (641, 64, 1, 12, 3, 0, 0, 1, 2), (631, 63, 1, 12, 2, 0, 0, 1, 2),"
                     " (651, 65, 1, 12, -3, 0, 0, 1, 2);"
                     "INSERT INTO baseGoodsFlow(billid, orderid, djType, date, kind, goodsid, stockid, goodspc, wldw_id, qty, total, "
                     "costtotal, fdwqty) VALUES (61, 611, 56, '2020-05-01', 'swck', 12, 1, 0, 0, 6, 0, 0, 0),"
                     " (64, 641, 56, '2020-05-02', 'swck', 12, 1, 0, 0, 3, 0, 0, 0), (63, 631, 57, '2020-05-03', 'swck', 12, 1, 0, 0, -2, 0, 0, 0),"
                     " (65, 651, 56, '2020-05-04', 'swck', 12, 1, 0, 0, -3, 0, 0, 0);");
  }
  void TearDown() override {
    test::CloseReportPages();
    test::LogOut();
  }
  static std::string Rows(TfrmQPage& page, const QStringList& fields) { return test::PageRows(page, fields); }
};

}  // namespace

// The top level, a class and its partners: what came in, what went out and
// the difference; the quantity combo travels as ";qty="; a class row opens
// the detail of all its members with the conditions and labels of the table.
TEST_F(OtherDifferenceTest, DifferencePerPartnerAndItsDetail) {
  TfrmQReport page(OtherDifferencePage());
  page.SetModuleCode(QString::number(OtherDifferencePage().module));
  page.show();
  dialogs.answerTexts({"2020-04-01", "2020-04-30"});
  ASSERT_TRUE(page.RunQuery(true));
  EXPECT_TRUE(page.SentText().contains("filter=;qty=0\r\n")) << page.SentText().toStdString();
  EXPECT_TRUE(page.SentText().contains("djStr= (11,10,0) \r\n"));
  EXPECT_FALSE(page.SentText().contains("QueryType"));
  EXPECT_EQ(page.LabelText("lbDate"), "2020-04-01 至 2020-04-30");
  EXPECT_EQ(page.LabelText("lbsp"), "全部商品");
  EXPECT_EQ(page.LabelText("lbck"), "全部仓库");
  // the reversed receipt and its reversal cancel: 其它类 5 + 3 in and 2 out
  EXPECT_EQ(Rows(page, {"id", "rkQty", "ckQty", "cyqty"}), "30 8 2 6 | 33 0 4 -4");
  EXPECT_EQ(page.Tool("btnExit")->text(), "退出(&C)");
  page.SetFocusedRow(0);
  page.btnDownLevelClick();
  EXPECT_EQ(Rows(page, {"id", "rkQty", "ckQty", "cyqty"}), "31 5 2 3 | 32 3 0 3");
  EXPECT_EQ(page.Tool("btnExit")->text(), "返回(&C)");
  // a partner row has no list of its own
  page.SetFocusedRow(0);
  dialogs.answer(2);
  page.Tool("btnList")->trigger();
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "只能对一类单位进行列表！");
  page.btnExitClick();

  page.cbqty()->SetItemIndex(2);  // 数量等于0
  EXPECT_TRUE(page.SentText().contains("filter=;qty=2\r\n")) << page.SentText().toStdString();
  EXPECT_EQ(ConfigIni().readString("其它出入库差异表", "cbqtyItemIndex"), "2");
  page.cbqty()->SetItemIndex(0);
  EXPECT_EQ(Rows(page, {"id"}), "30 | 33");

  page.SetFocusedRow(0);
  page.Tool("btnQList")->trigger();
  auto* detail = test::OpenedPage<TfrmQLedger>();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->GetPageTitle(), "其它出入库明细表");
  EXPECT_TRUE(detail->SentText().contains("wldwStr=;czy_id=1;isSub=1;id=30\r\n")) << detail->SentText().toStdString();
  EXPECT_TRUE(detail->SentText().contains("filter=;isred=0\r\n"));
  EXPECT_FALSE(detail->SentText().contains(";qty="));
  EXPECT_TRUE(detail->SentText().contains("BeginDate=2020-04-01\r\nEndDate=2020-04-30"));
  EXPECT_EQ(detail->LabelText("lbwldw"), "其它类");
  EXPECT_EQ(detail->LabelText("lbDate"), "2020-04-01 至 2020-04-30");
  EXPECT_EQ(detail->LabelText("lbsp"), "全部商品");
  EXPECT_EQ(Rows(*detail, {"code", "rkQty", "ckQty"}), "D41 5 0 | D42 0 2 | D43 3 0 | D46 1 0 | D47 -1 0");
  // the red-word copy takes back its original: the sums are the class row's 8 and 2
  EXPECT_EQ(detail->SumColumn("rkQty"), 8);
  EXPECT_EQ(detail->SumColumn("ckQty"), 2);
  // 不显示红冲单据 drops the reversed pair
  detail->cbred()->SetItemIndex(1);
  EXPECT_TRUE(detail->SentText().contains("filter=;isred=1\r\n"));
  EXPECT_EQ(ConfigIni().readString("其它出入库明细表", "cbredItemIndex"), "1");
  EXPECT_EQ(Rows(*detail, {"code"}), "D41 | D42 | D43");
}

// The warehouse group of 仓库分布表: the first showing makes 默认组; the
// candidates are the operator's warehouses without their classes; OK saves
// the ticks, an untick takes a member out; deleting the only group makes a
// fresh 默认组.
TEST_F(OtherDifferenceTest, WarehouseGroupOfTheDistribution) {
  const GroupDecl& kind = *WarehouseDistributionPage().group;
  auto saved = [](qint64 group) {
    DataSet ds;
    dmMain().ExecQuery(QStringLiteral("SELECT ckid FROM baseKuCunChaXun WHERE itype = 1 AND groupid = %1 ORDER BY ckid").arg(group), ds);
    QStringList ids;
    for (int r = 0; r < ds.recordCount(); ++r) ids << ds.cellText(r, 0);
    return ids.join(' ').toStdString();
  };
  TfrmSelectGroup dialog(kind);
  dialogs.push({"groups", 1, {"1", "4"}});
  ASSERT_TRUE(dialog.Execute());
  ASSERT_EQ(dialog.tvGroup()->count(), 1);
  EXPECT_EQ(dialog.tvGroup()->item(0)->text(), "默认组");
  QStringList listed;
  for (int i = 0; i < dialog.CheckListBox1()->count(); ++i) listed << dialog.CheckListBox1()->item(i)->text();
  EXPECT_EQ(listed.join(' ').toStdString(), "总仓 门店 分仓");
  const qint64 group = dialog.GroupId();
  EXPECT_EQ(saved(group), "1 4");
  dialogs.push({"groups", 1, {"4"}});
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(saved(group), "4");
  // 删除 on the only group: asked, then a fresh 默认组 with nothing ticked
  QPushButton* del = nullptr;
  for (QPushButton* b : dialog.findChildren<QPushButton*>())
    if (b->text() == QStringLiteral("删除")) del = b;
  ASSERT_NE(del, nullptr);
  dialogs.answer(1);
  del->click();
  EXPECT_EQ(dialogs.asked().back().text, "你确定要删除选择的组吗？");
  ASSERT_EQ(dialog.tvGroup()->count(), 1);
  EXPECT_EQ(dialog.tvGroup()->item(0)->text(), "默认组");
  EXPECT_TRUE(dialog.Ticked().empty());
  EXPECT_EQ(saved(group), "");
}

// The warehouse detail's line: a receipt above 0 is added (its issue not
// read), any other line takes out its issue; the other ledgers add the
// receipt and take out the issue.
TEST(LedgerQuantity, ReceiptOrIssue) {
  struct Case {
    double receipt, issue, detail, other;
  } const cases[] = {{6, 0, 6, 6}, {0, 2, -2, -2}, {0, 0, 0, 0}, {-3, 2, -2, -5}, {-3, 0, 0, -3}, {2, 1, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.receipt);
    const Money r = Money::fromDouble(c.receipt), i = Money::fromDouble(c.issue);
    EXPECT_EQ(LineQuantityMove(true, r, i), Money::fromDouble(c.detail));
    EXPECT_EQ(LineQuantityMove(false, r, i), Money::fromDouble(c.other));
  }
}

// The warehouse detail of 可乐 in 总仓: each receipt raises the balance and
// each issue lowers it; the red-word copy of a receipt (its receipt
// quantity negated, sent as an issue) takes the receipt back, so the last balance is the
// warehouse's stock the balance page shows.
TEST_F(OtherDifferenceTest, WarehouseDetailTakesBackAReversedReceipt) {
  auto* detail = new TfrmQLedger(WarehouseDetail());
  TfrmSelectItems* dialog = detail->ConditionsDialog();
  dialog->Picker(Dim::Goods)->SetKeyText("12");
  dialog->Picker(Dim::Goods)->SetDisplayText("可乐");
  dialog->Picker(Dim::Warehouse)->SetKeyText("1");
  dialog->Picker(Dim::Warehouse)->SetDisplayText("总仓");
  dialogs.answerTexts({"2020-05-01", "2020-05-31"});
  ASSERT_TRUE(detail->RunQuery(true));
  EXPECT_EQ(detail->LabelText("lbQty"), "0");
  EXPECT_EQ(Rows(*detail, {"code", "rkqty", "ckqty", "qty"}), "D61 6 0 6 | D64 3 0 9 | D63 0 2 7 | D65 0 3 4");
  delete detail;
  TfrmQStockPage balance(WarehouseBalancePage());
  balance.SetModuleCode(QString::number(WarehouseBalancePage().module));
  dialogs.answer(1);
  ASSERT_TRUE(balance.RunQuery(true));
  balance.SetFocusedRow(test::RowOfId(balance, 1));
  balance.btnDownLevelClick();
  ASSERT_GE(test::RowOfId(balance, 12), 0);
  EXPECT_EQ(balance.GetCellValue("stockqty", test::RowOfId(balance, 12)).toString(), "4");
}

// 仓库账面差异表 for an operator with the page's module alone: 仓库明细
// needs the warehouse detail's module and 打印 the page's "01", 账面明细
// needs nothing more and opens the goods ledger; 批次详情 over all
// warehouses asks for one, then a goods not kept by hand-picked batches is refused.
TEST_F(OtherDifferenceTest, BookDifferenceToolsAndBatchRefusals) {
  test::AddOperator(core, "otherdiff", 8, {"301503"});
  dmMain().Disconnect();
  test::LogInTo(core, "otherdiff", "8");
  ASSERT_EQ(TfrmBase::GetOperatorId(), "8");
  MenuRights().Load();
  TfrmQStockPage page(BookDifferencePage());
  page.SetModuleCode(QString::number(BookDifferencePage().module));
  page.show();
  ASSERT_TRUE(page.RunQuery(false));
  EXPECT_FALSE(page.Tool("btnQList")->isVisible());
  EXPECT_TRUE(page.Tool("btnQuery")->isVisible());
  EXPECT_EQ(page.Tool("btnQuery")->text(), "账面明细");
  EXPECT_FALSE(page.Tool("btnPrint")->isVisible());
  EXPECT_FALSE(page.SentText().contains("kongzhiquanxian")) << page.SentText().toStdString();
  ASSERT_GT(page.RowCount(), 0);
  page.SetFocusedRow(0);
  page.btnDownLevelClick();  // into 饮料
  page.SetFocusedRow(0);
  dialogs.answerTexts({"2020-05-01", "2020-05-31"});
  page.Tool("btnQuery")->trigger();
  auto* ledger = test::OpenedPage<TfrmQLedger>();
  ASSERT_NE(ledger, nullptr);
  EXPECT_EQ(ledger->GetPageTitle(), "商品明细账本");
  ledger->close();

  QApplication::setActiveWindow(&page);
  page.Tool("btnpcxq")->trigger();
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "现在为所有仓库合计值，请先选择某一仓库！");
  // the keys wait in the warehouse box; left without a choice it reads 全部仓库 again
  EXPECT_TRUE(page.edStock()->isAncestorOf(QApplication::focusWidget())) << QApplication::focusWidget();
  page.CurrentGrid()->setFocus();
  EXPECT_EQ(page.edStock()->Text(), "全部仓库");
  page.edStock()->SetKeyText("1");
  page.edStock()->SetDisplayText("总仓");
  page.RunQuery(false);
  page.SetFocusedRow(0);
  page.Tool("btnpcxq")->trigger();
  EXPECT_EQ(dialogs.last("info")->text, "只有“手工指定法”的商品才能查看批次！");
}

// 仓库分布表 builds its warehouse columns on a query that asked the group:
// a refresh keeps them as they are (a width the user set stays); another
// group choice builds them again.
TEST_F(OtherDifferenceTest, DistributionKeepsItsColumnsUntilTheGroupIsAskedAgain) {
  TfrmQReport page(WarehouseDistributionPage());
  page.SetModuleCode(QString::number(WarehouseDistributionPage().module));
  page.show();
  dialogs.push({"groups", 1, {"1", "2"}});
  ASSERT_TRUE(page.RunQuery(true, true, QString()));
  BandedGrid* g = page.CurrentGrid();
  ASSERT_TRUE(g->hasColumn("Qty1") && g->hasColumn("Qty2") && g->hasColumn("SumQty"));
  g->setColumnWidth(g->columnIndex("Qty1"), 123);
  page.Tool("btnRefurbish")->trigger();
  EXPECT_TRUE(page.SentText().contains("ckStr=;czy_id=1;selectid=(1,2,0)\r\n")) << page.SentText().toStdString();
  ASSERT_TRUE(g->hasColumn("Qty1"));
  EXPECT_EQ(g->column(g->columnIndex("Qty1")).width, 123);
  dialogs.push({"groups", 1, {"2"}});
  page.Tool("btnQuery")->trigger();
  EXPECT_FALSE(g->hasColumn("Qty1"));
  EXPECT_TRUE(g->hasColumn("Qty2"));
  EXPECT_TRUE(page.SentText().contains("selectid=(2,0)")) << page.SentText().toStdString();
}

// 其它入库分析 over a group of 矿泉水: the filter dialog and then the group
// from the menu; the reversed receipt D46 and its red-word copy D47 show
// with 全部显示 and cancel in 合计; 我的查询 asks only the group.
TEST_F(OtherDifferenceTest, OtherReceiptAnalysisCancelsAReversedReceipt) {
  dialogs.answerTexts({"2020-04-01", "2020-04-30"});
  dialogs.answerTexts({"11:矿泉水"});
  ASSERT_TRUE(OpenModule(OtherReceiptAnalysisPage().module));
  auto* page = test::OpenedPage<TfrmQList>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Tool("btnAdd")->text(), "我的查询");
  EXPECT_EQ(Rows(*page, {"code", "total11", "SumTotal"}), "D41 5 5 |  5 5") << page->SentText().toStdString();
  page->Combo()->SetItemIndex(0);  // 全部显示
  EXPECT_TRUE(page->SentText().contains(";isred=0;totalType=0")) << page->SentText().toStdString();
  EXPECT_EQ(Rows(*page, {"code", "isred", "total11"}), "D41 0 5 | D46 1 1 | D47 1 -1 |  99 5");
  // the summary row opens no document
  page->SetFocusedRow(3);
  page->Tool("btnBill")->trigger();
  EXPECT_EQ(test::OpenedPage<TfrmQList>(), page);
  const size_t asked = dialogs.asked().size();
  dialogs.answerTexts({"11:矿泉水", "12:可乐"});
  page->Tool("btnAdd")->trigger();
  EXPECT_EQ(dialogs.asked().size(), asked + 1);
  EXPECT_EQ(dialogs.asked().back().kind, "groups");
  EXPECT_EQ(Rows(*page, {"code", "total11", "total12", "SumTotal"}), "D41 5 0 5 | D43 0 3 3 | D46 1 0 1 | D47 -1 0 -1 |  5 3 8");
}

// The balance dialog's warehouse opens the page's warehouse picker: one,
// a class or all, nothing to add, change or delete; the pick lands in the
// dialog's box.
TEST_F(OtherDifferenceTest, BalanceDialogPicksItsWarehouseAsThePageDoes) {
  TfrmQStockPage page(WarehouseBalancePage());
  page.SetModuleCode(QString::number(WarehouseBalancePage().module));
  ThjLabeledButtonEdit* ck = page.FilterDialog()->Picker(Dim::Warehouse);
  ASSERT_NE(ck, nullptr);
  dialogs.push({"selectbase", 1, {"门店"}});
  ck->ClickButton(0);
  ASSERT_EQ(dialogs.last("selectbase") != nullptr, true);
  EXPECT_EQ(dialogs.last("selectbase")->buttons.join(',').toStdString(), "选中(&S),选中一类,全选");
  EXPECT_EQ(ck->KeyText(), "2");
  EXPECT_EQ(ck->DisplayText(), "门店");
  EXPECT_EQ(page.edStock()->KeyText(), "0");  // the page's box takes it after the dialog's OK only
}

}  // namespace tovrin::queries
