// The collection statistics, their detail pages and the profit pages: the
// rules as tables, and the pages on the stand-in over the hand-computed
// books of tests/support/CollectionBooks.h (December 2026).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysConfig.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/shell/Dispatcher.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/queries/TfrmQLedger.h"
#include "client/queries/TfrmQReport.h"
#include "client/queries/arap/Reconcile.h"
#include "client/queries/finance/CollectionPages.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridModel.h"
#include "../PageRows.h"
#include "support/CollectionBooks.h"
#include "support/StandIn.h"

using namespace tovrin;
using namespace tovrin::queries;

namespace {

// Rows of named cells for the figure rules.
class Rows : public FigureRows {
 public:
  explicit Rows(std::vector<std::map<QString, double>> rows) : rows_(std::move(rows)) {}
  int count() const override { return int(rows_.size()); }
  double value(int row, const QString& field) const override {
    const auto it = rows_[size_t(row)].find(field);
    return it == rows_[size_t(row)].end() ? 0 : it->second;
  }
  void write(int row, const QString& field, double value) override { rows_[size_t(row)][field] = value; }
  std::string cells(const QString& field) const {
    QStringList out;
    for (const auto& r : rows_) out << (r.count(field) ? QString::number(r.at(field)) : QStringLiteral("-"));
    return out.join(u' ').toStdString();
  }

 private:
  std::vector<std::map<QString, double>> rows_;
};

const StatsDecl& Profit(int module) {
  for (const StatsDecl& s : ProfitPages())
    if (s.module == module) return s;
  throw std::runtime_error("no such page");
}

}  // namespace

// What each page sends: the dates, the fixed document types, ";Other=1"
// after the top level (the row of the documents without an employee or
// partner), never inside a class or a quick find; a list's class follows
// the level's fragment; the partner page's dialog (sheet 1 of the dealings
// dialog) sends the employees and departments with ";Other=1".
TEST(CollectionRules, RequestsOfTheCollectionAndProfitPages) {
  FilterResult dates;
  dates.begin = "2026-12-01";
  dates.end = "2026-12-31";
  const FilterResult sheet1 = ConfirmFilter(PartnerCollections().filter, Dim::Partner, {}, {}, {}, "2026-12-01", "2026-12-31");
  auto nav = [](qint64 cls, bool list, qint64 tag, const char* find) {
    Navigation n;
    n.classId = cls;
    n.listMode = list;
    n.listTag = tag;
    n.allFilter = QString::fromUtf8(find);
    return n;
  };
  struct Case {
    const char* name;
    const StatsDecl& page;
    const FilterResult& dialog;
    Navigation nav;
    std::string key, filter, djStr, other;  // other: zyStr / bmStr of the partner page
  } const cases[] = {
      {"handler, top", HandlerCollections(), dates, nav(0, false, 0, ""), ";czy_id=1;par_id=0;Other=1", ";qty=0", "(1,2,3,40,44,0)"},
      {"handler, in a class", HandlerCollections(), dates, nav(7, false, 0, ""), ";czy_id=1;par_id=7", ";qty=0", "(1,2,3,40,44,0)"},
      {"handler, list of a class", HandlerCollections(), dates, nav(0, true, 4, ""), ";czy_id=1;isList=1;Other=1;isList=1;par_id=4",
       ";qty=0", "(1,2,3,40,44,0)"},
      {"maker", MakerCollections(), dates, nav(0, false, 0, ""), ";candel=0;czy_id=1;par_id=0", "", "(1,2,3,40,44,21,0)"},
      {"maker, list of a class", MakerCollections(), dates, nav(0, true, 4, ""), ";candel=0;czy_id=1;isList=1;isList=1;par_id=4", "",
       "(1,2,3,40,44,21,0)"},
      {"partner", PartnerCollections(), sheet1, nav(0, false, 0, ""), ";czy_id=1;par_id=0", ";qty=0", "(1,2,3,40,44,0)", ";Other=1"},
      {"partner, list of a class", PartnerCollections(), sheet1, nav(0, true, 4, ""), ";czy_id=1;isList=1;isList=1;par_id=4",
       ";qty=0", "(1,2,3,40,44,0)", ";Other=1"},
      {"partner, quick find", PartnerCollections(), sheet1, nav(0, false, 0, "甲"), ";czy_id=1;allfilter=甲", ";qty=0",
       "(1,2,3,40,44,0)", ";Other=1"},
      {"profit, whole list", Profit(300618), dates, nav(0, true, 0, ""), ";czy_id=1;isList=1;Other=1;Other=1", ";qty=0", ""},
      {"profit, list of a class", Profit(300619), dates, nav(4, true, 4, ""), ";czy_id=1;isList=1;Other=1;isList=1;par_id=4",
       ";qty=0", ""},
      {"profit, quick find", Profit(300620), dates, nav(0, false, 0, "销售"), ";czy_id=1;allfilter=销售", ";qty=0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ParamList p = StatsParams(c.page, c.dialog, c.nav, 0, "1");
    EXPECT_FALSE(p.contains("QueryType"));
    EXPECT_EQ(p.value(Info(c.page.dim).key).toStdString(), c.key);
    EXPECT_EQ(p.value("filter").toStdString(), c.filter);
    EXPECT_EQ(p.value("djStr").toStdString(), c.djStr);
    EXPECT_EQ(p.value("BeginDate"), "2026-12-01");
    EXPECT_EQ(p.value("EndDate"), "2026-12-31");
    for (Dim d : AllDims()) {
      if (d == c.page.dim) continue;
      const bool other = d == Dim::Employee || d == Dim::Department;
      EXPECT_EQ(p.value(Info(d).key).toStdString(), ";czy_id=1" + (other ? c.other : std::string())) << Info(d).key.toStdString();
    }
  }
  // a statistics row without an employee opens its detail on ";Other=1"
  EXPECT_EQ(LedgerBase("zyStr=;czy_id=1;par_id=0;Other=1", Dim::Employee, 0, "1").value("zyStr"), ";czy_id=1;Other=1");
  EXPECT_EQ(LedgerBase("zyStr=;czy_id=1;par_id=0;Other=1", Dim::Employee, 5, "1").value("zyStr"), ";czy_id=1;isSub=1;id=5");
}

// The derived columns: a risen receivable is 本期应收, a fallen one 本期应付
// (0 when unchanged), the partner page keeps the negative difference; the
// profit rate where income and profit are not 0, the share of the total
// profit also when that total is negative.
TEST(CollectionRules, DerivedCollectionAndProfitFigures) {
  Rows handler({{{"sqys", 100}, {"ysye", 250}, {"bqyf", 7}}, {{"sqys", 100}, {"ysye", 40}, {"bqys", 7}}, {{"sqys", 30}, {"ysye", 30}}});
  DeriveFigures(HandlerCollections().rowFigures, handler);
  EXPECT_EQ(handler.cells("bqys"), "150 7 -");
  EXPECT_EQ(handler.cells("bqyf"), "7 60 0");
  Rows partner({{{"sqys", 100}, {"ysye", 40}}, {{"sqys", 30}, {"ysye", 30}, {"bqys", 5}}});
  DeriveFigures(PartnerCollections().rowFigures, partner);
  EXPECT_EQ(partner.cells("bqys"), "-60 5");
  Rows profit({{{"srTotalSum", 490}, {"TotalSum", 220}}, {{"srTotalSum", 280}, {"TotalSum", 100}}, {{"TotalSum", -60}},
               {{"srTotalSum", 10}}});
  DeriveFigures(Profit(300618).rowFigures, profit);
  EXPECT_EQ(profit.cells("lrl"), "44.9 35.71 - -");
  EXPECT_EQ(profit.cells("lrbz"), "84.62 38.46 -23.08 -");
  Rows loss({{{"srTotalSum", 100}, {"TotalSum", 20}}, {{"TotalSum", -50}}});
  DeriveFigures(Profit(300619).rowFigures, loss);
  EXPECT_EQ(loss.cells("lrbz"), "-66.67 166.67");
  Rows even({{{"TotalSum", 20}}, {{"TotalSum", -20}}});
  DeriveFigures(Profit(300620).rowFigures, even);
  EXPECT_EQ(even.cells("lrbz"), "- -");
}

namespace {

using test::OpenedPage;
using test::PageRows;

struct CollectionPagesTest : ::testing::Test {
  std::shared_ptr<server::ServerCore> core;
  ScriptedDialogs dialogs;

  void SetUp() override {
    core = test::NewAccountSet("collect", "回款统计", false);
    ASSERT_TRUE(test::LogInTo(core, "collect"));
    ASSERT_TRUE(LoadSysConfig());
    test::FixtureSql(QString::fromUtf8("INSERT INTO basegoods(id, code, fullname, name, unit) VALUES(100, 'SP100', '矿泉水', '矿泉水', '瓶');") +
                     test::CollectionBooksSql());
  }
  void TearDown() override {
    test::CloseReportPages();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    test::LogOut();
  }
  void December() { dialogs.answerTexts({"2026-12-01", "2026-12-31"}); }
  // The page asked for December and shown.
  std::unique_ptr<TfrmQReport> Queried(const StatsDecl& decl) {
    auto page = std::make_unique<TfrmQReport>(decl);
    December();
    EXPECT_TRUE(page->RunQuery(true));
    page->show();
    return page;
  }
  // The text colour of a row (invalid: the default).
  static QColor RowColour(TfrmXAbstract& page, int row) {
    GridModel* m = page.CurrentGrid()->model();
    return m->data(m->index(row, 1), Qt::ForegroundRole).value<QColor>();
  }
  static bool Focus(TfrmXAbstract& page, const char* field, const char* value) {
    for (int r = 0; r < page.RowCount(); ++r)
      if (page.GetCellValue(QLatin1String(field), r).toString() == QLatin1String(value)) {
        page.SetFocusedRow(r);
        return true;
      }
    return false;
  }
};

}  // namespace

// 经手人回款统计 → 经手人回款详情 → 职员明细账本: the figures of each step, the
// row of the receipt without an employee, the red filter of the ledger; a
// cancelled 查询条件 changes nothing.
TEST_F(CollectionPagesTest, HandlerCollectionsDetailAndLedger) {
  auto page = Queried(HandlerCollections());
  EXPECT_EQ(page->LabelText("lbDate"), "2026-12-01 至 2026-12-31");
  // the loader's 0 stays in 本期应收 where the receivable fell, and in 本期应付 where it rose
  EXPECT_EQ(PageRows(*page, {"zy_zyqm", "bmname", "sqys", "xsjshj", "xjhk", "yhckhk", "hkze", "ysye", "bqys", "bqyf", "bqlr"}),
            "系统管理员  0 0 0 0 0 0 0 0 0 | 张三 销售一部 100 450 150 150 300 250 150 0 180 | "
            "李四 销售二部 0 300 0 0 0 280 280 0 100 | 其它职员  0 0 80 0 80 -80 0 80 0");

  // a cancelled dialog: the dates and the rows stay, a refresh sends the same dates
  const QString sent = page->LastQueryText();
  dialogs.cancel();
  EXPECT_FALSE(page->RunQuery(true));
  EXPECT_EQ(page->LabelText("lbDate"), "2026-12-01 至 2026-12-31");
  EXPECT_EQ(page->RowCount(), 4);
  page->RunQuery(false);
  EXPECT_EQ(page->LastQueryText(), sent);

  ASSERT_TRUE(Focus(*page, "id", "5"));
  TfrmQLedger* detail = page->btnQListClick();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->PageTitle(), "经手人回款详情");
  EXPECT_EQ(detail->LabelText("lbzy"), "张三");
  EXPECT_EQ(detail->LabelText("lbDate"), "2026-12-01 至 2026-12-31");
  EXPECT_EQ(detail->Params().value("zyStr"), ";czy_id=1;isSub=1;id=5");
  EXPECT_EQ(detail->Params().value("filter"), ";qty=0");
  EXPECT_TRUE(detail->Tool("btnPrint")->isVisible());
  EXPECT_EQ(PageRows(*detail, {"dw_dwqm", "xjhk", "yhckhk", "total"}), "甲公司 150 150 300");
  EXPECT_NE(RowColour(*detail, 0), QColor(Qt::red));  // a partner row is no reversed document

  TfrmQLedger* ledger = detail->btnQListClick();
  ASSERT_NE(ledger, nullptr);
  EXPECT_EQ(ledger->PageTitle(), "职员明细账本");
  EXPECT_EQ(ledger->LabelText("lbwldw"), "甲公司");
  EXPECT_EQ(ledger->LabelText("lbzy"), "张三");
  EXPECT_EQ(ledger->Params().value("wldwStr"), ";czy_id=1;isSub=1;id=11");
  EXPECT_EQ(ledger->Params().value("zyStr"), ";czy_id=1;isSub=1;id=5");
  EXPECT_EQ(PageRows(*ledger, {"code", "total", "skzhName"}),
            "D1 200 现金 | D3 150 银行存款 | D5 -50 现金 | D8 30 银行存款 | D9 -30 银行存款");
  EXPECT_NE(RowColour(*ledger, 0), QColor(Qt::red));
  EXPECT_EQ(RowColour(*ledger, 3), QColor(Qt::red));  // the reversed receipt
  ledger->cbred()->SetItemIndex(1);
  ledger->RunQuery();
  EXPECT_EQ(ledger->Params().value("filter"), ";isred=1");
  EXPECT_EQ(ledger->Params().value("BeginDate"), "2026-12-01");
  EXPECT_EQ(PageRows(*ledger, {"code"}), "D1 | D3 | D5");

  // the receipt without an employee
  ASSERT_TRUE(Focus(*page, "id", "0"));
  TfrmQLedger* none = page->btnQListClick();
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->Params().value("zyStr"), ";czy_id=1;Other=1");
  EXPECT_EQ(PageRows(*none, {"dw_dwqm", "total"}), "乙公司 80");
}

// 制单人收款统计: a column per receiving account, no drill-down; 往来单位回款统计:
// its derived column and the reconciliation of a partner over its dates.
TEST_F(CollectionPagesTest, MakerAndPartnerCollections) {
  auto maker = Queried(MakerCollections());
  EXPECT_TRUE(maker->HasColumn("Total8"));
  EXPECT_TRUE(maker->HasColumn("Total9"));
  EXPECT_EQ(PageRows(*maker, {"zy_zyqm", "sumtotal", "Total8", "Total9"}), "张三 150 150 0 | 李四 230 80 150");
  EXPECT_FALSE(maker->Tool("btnQList")->isVisible());
  maker->btnDownLevelClick();  // an employee row opens nothing
  EXPECT_EQ(OpenedPage<TfrmQLedger>(), nullptr);

  auto partner = Queried(PartnerCollections());
  EXPECT_EQ(PageRows(*partner, {"dw_dwqm", "xsjshj", "ysye", "bqys"}), "甲公司 450 250 150 | 乙公司 300 200 200");
  ASSERT_TRUE(Focus(*partner, "id", "11"));
  partner->btnQListClick();
  TfrmQWLDZ* reconcile = OpenedPage<TfrmQWLDZ>();
  ASSERT_NE(reconcile, nullptr);
  EXPECT_EQ(reconcile->ModuleCode(), "300605");
  EXPECT_EQ(reconcile->LabelText("lbwldw"), "甲公司");
  EXPECT_EQ(reconcile->LabelText("lbDate"), "2026-12-01 至 2026-12-31");
}

// 往来单位利润表: the account columns of the books, the figures and the rate
// and share of every row; an item row opens nothing.
TEST_F(CollectionPagesTest, ProfitByPartner) {
  auto page = Queried(Profit(300618));
  for (const char* f : {"Total26", "Total30", "Total39", "Total40"}) EXPECT_TRUE(page->HasColumn(f)) << f;
  EXPECT_FALSE(page->HasColumn("Total25"));  // the type node: its children have the columns
  EXPECT_EQ(PageRows(*page, {"dw_dwqm", "Total26", "srTotalSum", "zcTotalSum", "TotalSum", "lrl", "lrbz"}),
            "甲公司 450 490 270 220 44.9 84.62 | 乙公司 280 280 180 100 35.71 38.46 | 其它单位 0 0 60 -60 0 -23.08");
  page->btnDownLevelClick();
  EXPECT_EQ(OpenedPage<TfrmQLedger>(), nullptr);
}

// Every page opens from its menu number after its dates; a cancel closes it again.
TEST_F(CollectionPagesTest, PagesOpenFromTheMenu) {
  for (int m : {300611, 300612, 300613, 300618, 300619, 300620}) {
    SCOPED_TRACE(m);
    ASSERT_TRUE(RegisteredModule(m));
    dialogs.cancel();
    OpenModule(m);
    EXPECT_EQ(OpenedPage<TfrmQReport>(), nullptr);
    December();
    EXPECT_TRUE(OpenModule(m));
    TfrmQReport* page = OpenedPage<TfrmQReport>();
    ASSERT_NE(page, nullptr);
    EXPECT_GT(page->RowCount(), 0);
    EXPECT_TRUE(page->Tool("btnPrint")->isVisible());
    page->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The account columns follow the statement's order: the class path as
// text (3,10, before 3,9,; 3,25,26, before 3,251,), a type node's children
// among the leaves of their root, an account 251 not taken for part of
// node 25, classes,
// deleted accounts and a type's sub-types without a column.
TEST_F(CollectionPagesTest, AccountColumnsByThePathAsText) {
  test::FixtureSql(QString::fromUtf8(
      "DELETE FROM baseKM;"
      "INSERT INTO baseKM(id, code, fullname, name, par_id, par_jl, sonnum, del) VALUES (3, '3', '收入类', '收入类', 0, '0,3,', 5, 0),"
      " (9, '9', '九号', '九号', 3, '0,3,9,', 0, 0), (10, '10', '十号', '十号', 3, '0,3,10,', 0, 0),"
      " (251, '251', '251号', '251号', 3, '0,3,251,', 0, 0), (25, '25', '收入类型', '收入类型', 3, '0,3,25,', 1, 0),"
      " (26, '26', '销售收入', '销售收入', 25, '0,3,25,26,', 1, 0), (27, '27', '零售', '零售', 26, '0,3,25,26,27,', 0, 0),"
      " (12, '12', '已删', '已删', 3, '0,3,12,', 0, 1), (13, '13', '一类', '一类', 3, '0,3,13,', 1, 0),"
      " (14, '14', '一类之下', '一类之下', 13, '0,3,13,14,', 0, 0);"));
  DataSet rows;
  dmMain().ExecQuery(ProfitAccountsSql(3, 25), rows);
  QStringList got;
  for (const ColumnDecl& c : ServerColumnDecls(ServerColumns{}, rows)) got << c.field;
  EXPECT_EQ(got.join(u' ').toStdString(), "Total10 Total14 Total26 Total251 Total9");
}
