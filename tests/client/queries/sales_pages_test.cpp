// The sales rankings, comparisons and commission pages against the
// in-process stand-in with the demonstration data: the comparison dialog
// keeps the shared date setting, the region ranking's exit closes it and
// its rows drill into their region's lines, the commission pages drill with
// the opener's rights and only their own keys, and the scheme list adds,
// edits and deletes through the server.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QSet>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/TfrmSelectDate.h"
#include "client/common/shell/Dispatcher.h"
#include "client/queries/TfrmQLedger.h"
#include "client/queries/TfrmQList.h"
#include "client/queries/TfrmQReport.h"
#include "client/queries/ReportDecl.h"
#include "client/queries/TfrmSelectItems.h"
#include "client/queries/sales/CommissionPages.h"
#include "client/queries/sales/SalesRankPages.h"
#include "common/AppDir.h"
#include "common/IniFile.h"
#include "support/StandIn.h"
#include "platform/grid/BandedGrid.h"
#include <QTableView>
#include <QTest>

using namespace tovrin;
using namespace tovrin::queries;

namespace {

struct SalesPagesTest : ::testing::Test {
  static inline std::shared_ptr<server::ServerCore> core;
  ScriptedDialogs dialogs;

  static void SetUpTestSuite() { core = test::NewAccountSet("salespages", "销售报表", true); }
  static void TearDownTestSuite() { core.reset(); }
  void SetUp() override {
    ASSERT_TRUE(test::LogInTo(core, "salespages"));
    Sys().DefaultBeginDate = QDate::currentDate().addDays(-120).toString("yyyy-MM-dd");
    Sys().DefaultEndDate = QDate::currentDate().toString("yyyy-MM-dd");
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TfrmQPage*>(w)) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    test::LogOut();
  }
  std::unique_ptr<TfrmQReport> opened(const StatsDecl& decl, const QStringList& answer = {}) {
    auto page = std::make_unique<TfrmQReport>(decl);
    page->SetModuleCode(QString::number(decl.module));
    page->show();
    if (answer.isEmpty()) dialogs.answer(1);
    else dialogs.answerTexts(answer);
    EXPECT_TRUE(page->RunQuery(true, true, QString()));
    return page;
  }
};

// The comparison dialog's 保存时间条件 is hidden and never ticked: every OK
// turns the shared setting off (and keeps the default range); the second
// period travels in filter.
TEST_F(SalesPagesTest, ComparisonTurnsTheSharedDateSettingOff) {
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    Sys().KeepQueryDates = keep;
    const QString b = QDate::currentDate().addDays(-30).toString("yyyy-MM-dd"), e = QDate::currentDate().toString("yyyy-MM-dd");
    const QString b2 = QDate::currentDate().addDays(-60).toString("yyyy-MM-dd"), e2 = QDate::currentDate().addDays(-31).toString("yyyy-MM-dd");
    auto page = opened(GoodsSalesComparison(), {b, e, keep ? "1" : "0", "0", b2, e2});
    EXPECT_FALSE(Sys().KeepQueryDates);
    EXPECT_FALSE(page->FilterDialog()->cbSaveDate()->isVisibleTo(page->FilterDialog()));
    EXPECT_EQ(page->Params().value("filter"), ";qty=0;BeginDate_=" + b2 + ";EndDate_=" + e2);
    EXPECT_EQ(page->Params().value("BeginDate"), b);
    EXPECT_EQ(page->LabelText("lbDate_"), b2 + " 至 " + e2);  // 对比时间：
    EXPECT_GT(page->RowCount(), 0);
  }
  Sys().KeepQueryDates = true;
}

// The ranking's dialog takes the shared dates once: showing it again keeps
// the dates of its last OK, whatever the shared dates became; a partial list
// asked on a member row is refused without a noun.
TEST_F(SalesPagesTest, RankingDialogKeepsItsDatesAndRefusesAMemberList) {
  const QString b = QDate::currentDate().addDays(-40).toString("yyyy-MM-dd"), e = QDate::currentDate().addDays(-10).toString("yyyy-MM-dd");
  auto page = opened(*SalesRankingPages()[2], {b, e, "0"});
  EXPECT_EQ(page->Params().value("BeginDate"), b);
  Sys().DefaultBeginDate = QDate::currentDate().addDays(-5).toString("yyyy-MM-dd");
  dialogs.cancel();
  EXPECT_FALSE(page->RunQuery(true, false, QString()));
  EXPECT_EQ(page->FilterDialog()->edBeginDate()->DateText(), b);
  EXPECT_EQ(page->FilterDialog()->edEndDate()->DateText(), e);
  int member = -1;
  for (int r = 0; r < page->RowCount() && member < 0; ++r)
    if (page->GetCellValue("sonnum", r).toInt() == 0) member = r;
  ASSERT_GE(member, 0);
  page->SetFocusedRow(member);
  dialogs.answer(2);  // 部分列表(...)
  page->btnListClick();
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "只能对一类进行列表！");
}

// The region ranking's exit closes the page (it ran the query again); a row
// opens the sales lines of its region with the region shown.
TEST_F(SalesPagesTest, RegionRankingClosesOnExitAndDrillsIntoItsRegion) {
  dialogs.answer(1);
  ASSERT_TRUE(OpenModule(RegionRanking().module));
  TfrmQList* page = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* l = qobject_cast<TfrmQList*>(w); l && l->GetPageTitle() == RegionRanking().title) page = l;
  ASSERT_NE(page, nullptr);
  ASSERT_GT(page->RowCount(), 0);
  // ranked by the amount after discount, with the shares of the page's sums
  double share = 0;
  for (int r = 0; r < page->RowCount(); ++r) {
    if (r > 0) EXPECT_GE(page->GetCellValue("discounttotal", r - 1).toDouble(), page->GetCellValue("discounttotal", r).toDouble());
    share += page->GetCellValue("xsbz", r).toDouble();
  }
  EXPECT_NEAR(share, 100, 0.05);
  page->SetFocusedRow(0);
  std::unique_ptr<TfrmQLedger> ledger(page->RowLedgerClick());
  ASSERT_NE(ledger, nullptr);
  EXPECT_TRUE(ledger->SentText().contains(";issub=1;dqid=" + page->GetCellValue("areaid", 0).toString() + "\r\n"));
  EXPECT_TRUE(ledger->Label("lbdq")->isVisibleTo(ledger.get()));
  EXPECT_EQ(ledger->LabelText("lbdq"), page->GetCellValue("areaName", 0).toString());
  EXPECT_GT(ledger->RowCount(), 0);
  const QString sent = page->SentText();
  dmMain().ExitBusy = false;
  page->btnExitClick();
  dmMain().ExitBusy = false;  // the exit debounce of the next page
  EXPECT_FALSE(page->isVisible());
  EXPECT_EQ(page->SentText(), sent);
}

// The commission statistics drill into the goods commission query and on
// into the brackets; each drill-down page takes the opener's print right and
// sends only its own keys, whatever the server wrote back.
TEST_F(SalesPagesTest, CommissionDrillDownsTakeTheOpenersRightAndOnlyTheirKeys) {
  ConfigIni().writeString("销售提成统计", "cbfudongticheng", "1");
  auto page = opened(GoodsCommissionStats());
  ASSERT_NE(page->FlagBox(), nullptr);
  EXPECT_TRUE(page->FlagBox()->isChecked());
  EXPECT_EQ(page->Params().value("filter"), ";ListType=0;fudongticheng=1");
  ASSERT_GT(page->RowCount(), 0);
  double commission = 0;
  for (int r = 0; r < page->RowCount(); ++r) commission += page->GetCellValue("tctotal", r).toDouble();
  EXPECT_GT(commission, 0);
  int row = 0;
  while (row < page->RowCount() && page->GetCellValue("sonnum", row).toInt() > 0) ++row;
  ASSERT_LT(row, page->RowCount());
  page->SetFocusedRow(row);
  std::unique_ptr<TfrmQLedger> goods(page->btnQListClick());
  ASSERT_NE(goods, nullptr);
  EXPECT_EQ(goods->OpenedFrom(), "400702");
  EXPECT_EQ(goods->Tool("btnPrint")->isVisible(), goods->HasPageRight("01"));
  EXPECT_EQ(goods->Params().value("QueryType"), "SPXSTCCX");
  EXPECT_EQ(goods->Params().value("filter"), ";ListType=0;fudongticheng=1");
  EXPECT_EQ(goods->Params().value("zyStr"), ";czy_id=1;isSub=1;id=" + page->GetCellValue("id", row).toString());
  ASSERT_GT(goods->RowCount(), 0);
  goods->SetFocusedRow(0);
  std::unique_ptr<TfrmQLedger> detail(goods->btnQListClick());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->OpenedFrom(), "400702");
  EXPECT_EQ(detail->GetPageTitle(), "商品提成明细");
  const ParamList sent(detail->SentText()), before(goods->SentText());
  QSet<QString> own;
  for (int i = 0; i < before.count(); ++i) own.insert(before.name(i).toLower());
  for (int i = 0; i < sent.count(); ++i) EXPECT_TRUE(own.contains(sent.name(i).toLower())) << sent.name(i).toStdString();
  EXPECT_EQ(sent.value("QueryType"), "SPXSTCMX");
  EXPECT_EQ(sent.value("GoodsStr"), ";czy_id=1;isSub=1;id=" + goods->GetCellValue("sp_id", 0).toString());
  EXPECT_GT(detail->RowCount(), 0);
  // the box re-queries and is remembered
  page->FlagBox()->click();
  EXPECT_EQ(page->Params().value("filter"), ";ListType=0;fudongticheng=0");
  EXPECT_EQ(ConfigIni().readString("销售提成统计", "cbfudongticheng"), "0");
}

// One period's sales seen from every ranking, the goods statistics, the
// commission statistics and their drill-downs: the amounts agree, the shares
// of a page make 100 %, and the demonstration schemes (by goods 2 % up to
// 1000 and 3 % above, by employee 1 % up to 5000 and 2 % above, floating)
// pay what the brackets give for each amount.
TEST_F(SalesPagesTest, RankingsAndCommissionsAgreeWithTheStatistics) {
  auto sum = [](const TfrmXAbstract& page, const char* field) {
    double s = 0;
    for (int r = 0; r < page.RowCount(); ++r) s += page.GetCellValue(field, r).toDouble();
    return s;
  };
  auto bracketed = [](double amount, double limit, double low, double high) {
    return amount <= 0 ? 0.0 : (std::min(amount, limit) * low + std::max(amount - limit, 0.0) * high) / 100;
  };
  double amount = -1, qty = 0;
  for (const StatsDecl* decl : SalesRankingPages()) {
    SCOPED_TRACE(decl->title.toStdString());
    auto page = opened(*decl);
    ASSERT_GT(page->RowCount(), 0);
    if (amount < 0) {
      amount = sum(*page, "discounttotal");
      qty = sum(*page, "Qty");
      ASSERT_GT(amount, 0);
    }
    EXPECT_NEAR(sum(*page, "discounttotal"), amount, 0.005);
    EXPECT_NEAR(sum(*page, "Qty"), qty, 0.00005);
    EXPECT_NEAR(sum(*page, "xsbz"), 100, 0.05);
  }
  // the goods statistics over the same documents (no gift documents)
  {
    TfrmQReport stats(SalesGoodsStats());
    stats.SetModuleCode(QString::number(SalesGoodsStats().module));
    stats.show();
    ASSERT_NE(stats.FilterDialog()->DocBox(DocCode::ZSD), nullptr);
    stats.FilterDialog()->DocBox(DocCode::ZSD)->setChecked(false);
    dialogs.answer(1);
    ASSERT_TRUE(stats.RunQuery(true, true, QString()));
    EXPECT_NEAR(sum(stats, "discounttotal"), amount, 0.005);
  }
  auto employees = opened(*SalesRankingPages()[2]);
  auto sold = [&](const QString& employee) {
    for (int r = 0; r < employees->RowCount(); ++r)
      if (employees->GetCellValue("id", r).toString() == employee) return employees->GetCellValue("discounttotal", r).toDouble();
    return -1.0;
  };
  ConfigIni().writeString("销售提成统计", "cbfudongticheng", "1");
  // by employee: the employee's whole amount in the brackets
  auto byEmployee = opened(EmployeeCommissionStats());
  EXPECT_NEAR(sum(*byEmployee, "discounttotal"), amount, 0.005);
  int leaves = 0;
  for (int r = 0; r < byEmployee->RowCount(); ++r) {
    if (byEmployee->GetCellValue("sonnum", r).toInt() > 0) continue;
    ++leaves;
    const QString id = byEmployee->GetCellValue("id", r).toString();
    const double d = byEmployee->GetCellValue("discounttotal", r).toDouble();
    SCOPED_TRACE(id.toStdString());
    EXPECT_NEAR(d, sold(id), 0.005);
    EXPECT_NEAR(byEmployee->GetCellValue("tctotal", r).toDouble(), bracketed(d, 5000, 1, 2), 0.005);
  }
  EXPECT_GT(leaves, 0);
  // by goods: each goods amount of the employee in the brackets, the goods
  // query summing to the statistics' row and the brackets to the goods row
  auto byGoods = opened(GoodsCommissionStats());
  EXPECT_NEAR(sum(*byGoods, "discounttotal"), amount, 0.005);
  EXPECT_GT(sum(*byGoods, "tctotal"), 0);
  for (int r = 0; r < byGoods->RowCount(); ++r) {
    if (byGoods->GetCellValue("sonnum", r).toInt() > 0) continue;
    SCOPED_TRACE(byGoods->GetCellValue("id", r).toString().toStdString());
    byGoods->SetFocusedRow(r);
    std::unique_ptr<TfrmQLedger> goods(byGoods->btnQListClick());
    ASSERT_NE(goods, nullptr);
    EXPECT_NEAR(sum(*goods, "discounttotal"), byGoods->GetCellValue("discounttotal", r).toDouble(), 0.005);
    EXPECT_NEAR(sum(*goods, "tctotal"), byGoods->GetCellValue("tctotal", r).toDouble(), 0.005);
    for (int g = 0; g < goods->RowCount(); ++g) {
      const double d = goods->GetCellValue("discounttotal", g).toDouble();
      EXPECT_NEAR(goods->GetCellValue("tctotal", g).toDouble(), bracketed(d, 1000, 2, 3), 0.005);
      if (g > 0) continue;
      goods->SetFocusedRow(0);
      std::unique_ptr<TfrmQLedger> detail(goods->btnQListClick());
      ASSERT_NE(detail, nullptr);
      EXPECT_NEAR(sum(*detail, "baseTotal"), std::max(d, 0.0), 0.005);
      EXPECT_NEAR(sum(*detail, "tctotal"), goods->GetCellValue("tctotal", 0).toDouble(), 0.005);
    }
  }
}

// The header labels in their pages' order: both commission statistics the
// partner, the goods, then the floating-commission box; the region ranking
// partner, employee, warehouse, goods, department, then its quantity combo.
TEST_F(SalesPagesTest, HeadersShowTheirLabelsInTheirOrder) {
  auto strip = [](const QWidget& page) {
    QStringList shown;
    QWidget* date = page.findChild<QWidget*>("lbDate");
    for (QHBoxLayout* l : page.findChildren<QHBoxLayout*>())
      if (date && l->indexOf(date) >= 0)
        for (int i = 0; i < l->count(); ++i)
          if (QWidget* w = l->itemAt(i)->widget(); w && !w->isHidden()) shown << w->objectName();
    return shown.join(' ').toStdString();
  };
  for (const StatsDecl* decl : {&GoodsCommissionStats(), &EmployeeCommissionStats()})
    EXPECT_EQ(strip(TfrmQReport(*decl)), "lbDate lbwldw lbsp cbfudongticheng") << decl->title.toStdString();
  EXPECT_EQ(strip(TfrmQList(RegionRanking())), "lbDate lbwldw lbzy lbck lbsp lbbm cbqty");
}

// The scheme list: a saved scheme opens the editor again until it is
// cancelled; delete asks first and marks the scheme deleted.
TEST_F(SalesPagesTest, SchemeListAddsUntilCancelledAndDeletesAfterAsking) {
  ASSERT_TRUE(OpenModule(400701));
  TfrmBaseTCFAGL* list = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* l = qobject_cast<TfrmBaseTCFAGL*>(w)) list = l;
  ASSERT_NE(list, nullptr);
  list->show();
  QCoreApplication::processEvents();
  const int before = list->RowCount();
  ASSERT_EQ(before, 2);  // the demonstration's two schemes
  dialogs.answerTexts({"TC91", "新方案", "1", "0,0,1000,1|0,1000,0,2"});
  dialogs.answerTexts({"TC01", "重号方案", "0", ""});  // refused: the number is taken
  dialogs.cancel();
  list->btnAddClick();
  EXPECT_EQ(list->RowCount(), before + 1);
  EXPECT_TRUE(dialogs.askedTexts().join("|").contains("提成方案编号[TC01]"));
  int added = -1;
  for (int r = 0; r < list->RowCount(); ++r)
    if (list->GetCellValue("code", r).toString() == "TC91") added = r;
  ASSERT_GE(added, 0);
  EXPECT_EQ(list->GetCellValue("tclxName", added).toString(), "按职员销售");
  list->SetFocusedRow(added);
  dialogs.answer(2);  // 取消
  list->btnDelClick();
  EXPECT_EQ(list->RowCount(), before + 1);
  dialogs.answer(1);
  list->btnDelClick();
  EXPECT_EQ(list->RowCount(), before);
}

// Pictures of a ranking and of the commission statistics when
// TOVRIN_SCREEN_DIR is set (run under a display to look at them).
TEST_F(SalesPagesTest, Screenshots) {
  const QString dir = qEnvironmentVariable("TOVRIN_SCREEN_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "TOVRIN_SCREEN_DIR not set";
  for (const auto& [decl, file] : {std::pair{SalesRankingPages()[0], "goods-ranking.png"},
                                   std::pair{SalesRankingPages()[1], "customer-ranking.png"},
                                   std::pair{&EmployeeCommissionStats(), "employee-commission.png"}}) {
    auto page = opened(*decl);
    if (decl->dim == Dim::Goods) {
      dialogs.answer(1);  // 全部列表: every goods ranked
      page->btnListClick();
    }
    page->resize(1280, 560);
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->grab().save(dir + "/" + file));
  }
}

}  // namespace

namespace {
// A double click on a row of the page's grid, as the user gives it.
void DoubleClickRow(TfrmQReport& page, int row, const char* field) {
  BandedGrid* g = page.CurrentGrid();
  QTableView* v = g->tableView();
  const QModelIndex at = v->model()->index(row, g->columnIndex(field));
  v->scrollTo(at);
  const QPoint point = v->visualRect(at).center();
  QTest::mousePress(v->viewport(), Qt::LeftButton, Qt::NoModifier, point);
  QTest::mouseRelease(v->viewport(), Qt::LeftButton, Qt::NoModifier, point);
  QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, point);
}
}  // namespace

// The two comparison pages: their figure columns, the second date label and
// the header labels; a double click goes down into a class and does nothing
// on a goods or partner; the list display refuses a leaf row with the page's
// own noun; 返回 goes up again. No detail ledger is offered.
TEST_F(SalesPagesTest, ComparisonPagesColumnsLabelsAndLeafRows) {
  struct Case {
    const StatsDecl* decl;
    const char* nameField;
    const char* figures;
    const char* labels;
    const char* refusal;
  } cases[] = {
      {&GoodsSalesComparison(), "sp_spqm",
       "fzqty [%F%]辅助销售数量, Qty [%SUM%Q%]销售数量, fzqty_ [%F%]对比辅助销售数量, Qty_ [%SUM%Q%]对比销售数量, "
       "QtyTax [%T%]数量比(%), discounttotal [%SUM%M%]销售折后金额, discounttotal_ [%SUM%M%]对比销售折后金额, "
       "TotalTax [%T%]金额比(%), costTotal [%SUM%M%Cost%]销售成本, costTotal_ [%SUM%M%Cost%]对比销售成本, "
       "CostTax [%T%Cost%]成本比(%), ml [%SUM%M%Cost%]销售毛利, ml_ [%SUM%M%Cost%]对比销售毛利, mlTax [%T%Cost%]毛利比(%)",
       "lbDate 查询时间：, lbDate_ 对比时间：, lbbm 部门：, lbck 仓库：, lbwldw 往来单位：, lbzy 内部职员：",
       "只能对一类商品进行列表！"},
      {&CustomerSalesComparison(), "dw_dwqm",
       "Qty [%SUM%Q%]销售数量, Qty_ [%SUM%Q%]对比销售数量, "
       "QtyTax [%T%]数量比(%), discounttotal [%SUM%M%]销售折后金额, discounttotal_ [%SUM%M%]对比销售折后金额, "
       "TotalTax [%T%]金额比(%), costTotal [%SUM%M%Cost%]销售成本, costTotal_ [%SUM%M%Cost%]对比销售成本, "
       "CostTax [%T%Cost%]成本比(%), ml [%SUM%M%Cost%]销售毛利, ml_ [%SUM%M%Cost%]对比销售毛利, mlTax [%T%Cost%]毛利比(%)",
       "lbDate 查询时间：, lbDate_ 对比时间：, lbbm 部门：, lbck 仓库：, lbsp 商品：, lbzy 内部职员：",
       "只能对一类单位进行列表！"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decl->title.toStdString());
    const QString b = QDate::currentDate().addDays(-30).toString("yyyy-MM-dd"), e = QDate::currentDate().toString("yyyy-MM-dd");
    const QString b2 = QDate::currentDate().addDays(-90).toString("yyyy-MM-dd"), e2 = QDate::currentDate().addDays(-31).toString("yyyy-MM-dd");
    auto page = opened(*c.decl, {b, e, "0", "0", b2, e2});
    BandedGrid* g = page->CurrentGrid();
    QStringList figures;
    for (int i = g->columnIndex("Qty") - (c.decl->dim == Dim::Goods ? 1 : 0); i < g->columnCount(); ++i)
      figures << g->column(i).fieldName + " " + g->column(i).taggedCaption;
    EXPECT_EQ(figures.join(", ").toStdString(), c.figures);
    EXPECT_EQ(g->columnIndex("fzqty") >= 0, c.decl->dim == Dim::Goods);
    QStringList labels = page->LabelNames();
    labels.sort();
    for (QString& n : labels) n += " " + page->Label(n)->Caption();
    EXPECT_EQ(labels.join(", ").toStdString(), c.labels);
    for (QAction* a : page->findChildren<QAction*>()) EXPECT_FALSE(a->isVisible() && a->text() == "明细账本");

    ASSERT_GT(page->RowCount(), 0);
    ASSERT_GT(page->GetCellValue("sonnum", 0).toInt(), 0);
    EXPECT_EQ(page->Tool("btnExit")->text(), "退出(&C)");
    int leaf = -1;
    bool down = false;
    for (int depth = 0; depth < 4 && leaf < 0; ++depth) {
      int cls = -1;
      for (int r = 0; r < page->RowCount(); ++r) {
        if (page->GetCellValue("sonnum", r).toInt() == 0 && leaf < 0) leaf = r;
        if (page->GetCellValue("sonnum", r).toInt() > 0 && cls < 0) cls = r;
      }
      if (leaf >= 0 || cls < 0) break;
      DoubleClickRow(*page, cls, c.nameField);
      down = true;
      EXPECT_EQ(page->Tool("btnExit")->text(), "返回(&C)");
    }
    ASSERT_GE(leaf, 0);
    const QString params = page->Params().text();
    const int tops = int(QApplication::topLevelWidgets().size());
    DoubleClickRow(*page, leaf, c.nameField);  // nothing: no ledger, no new level
    EXPECT_EQ(page->Params().text(), params);
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), tops);

    page->SetFocusedRow(leaf);
    dialogs.answer(2);  // 部分列表(...)
    page->Tool("btnList")->trigger();
    ASSERT_NE(dialogs.last("info"), nullptr);
    EXPECT_EQ(dialogs.last("info")->text, c.refusal);

    // up one level below the top; at the top (a partner with no class) the page closes
    dmMain().ExitBusy = false;  // the exit pause of the page before
    page->Tool("btnExit")->trigger();
    EXPECT_EQ(page->isVisible(), down);
    if (down) EXPECT_NE(page->Params().text(), params);
  }
}

// Only the period is checked: a period ending before it begins is refused
// and the dialog stays; a reversed comparison period goes to the server as
// it was typed.
TEST_F(SalesPagesTest, ComparisonDialogChecksOnlyThePeriod) {
  TfrmQReport page(GoodsSalesComparison());
  dialogs.answerTexts({"2026-11-30", "2026-11-01", "0", "0", "2026-10-01", "2026-10-31"}).cancel();
  EXPECT_FALSE(page.RunQuery(true));
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "开始日期不能大于结束日期！");
  dialogs.clear();
  dialogs.answerTexts({"2026-11-01", "2026-11-30", "0", "0", "2026-10-31", "2026-10-01"});
  ASSERT_TRUE(page.RunQuery(true));
  EXPECT_EQ(dialogs.last("info"), nullptr);
  EXPECT_EQ(page.Params().value("filter"), ";qty=0;BeginDate_=2026-10-31;EndDate_=2026-10-01");
  EXPECT_EQ(page.LabelText("lbDate_"), "2026-10-31 至 2026-10-01");
}
