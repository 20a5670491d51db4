// The grid page and the page base: tool buttons from the feature set, cell
// access and its errors, appending into free rows, the two grids, layouts
// through the page and the server copy, print detail and variables, export,
// document numbers, cached names, the tree and the smart filter.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "PagesFake.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/LocalCache.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/TfrmProgressor.h"
#include "client/common/pages/ColumnConfigs.h"
#include "client/common/pages/PageRules.h"
#include "client/common/pages/fuXAbstract.h"
#include "client/system/XlsxRows.h"
#include "common/AppDir.h"
#include "common/Error.h"
#include "common/IniFile.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridColumnConfig.h"
#include "platform/grid/GridLayout.h"

namespace tovrin {
namespace {

using pagestest::PagesSession;
using pagestest::Reply;
using pagestest::TextRows;

QString raised(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.message();
  }
  return QString();
}

// A grid page whose title, features and columns each test chooses.
class TestPage : public TfrmXAbstract {
 public:
  TestPage(const QString& title, PageFeatureSet features, std::function<void(TestPage&)> build = {})
      : title_(title), features_(features), build_(std::move(build)) {
    Create();
  }
  QString GetPageTitle() const override { return title_; }
  PageFeatureSet GetPageFeatures() const override { return features_; }
  void FormCreate() override {
    TfrmXAbstract::FormCreate();
    if (build_) build_(*this);
  }
  void LoadTreeData() override { ++treeLoads; }
  void TreeNodeChange(QTreeWidgetItem* node) override { chosen = TreeNodeId(node); }
  bool FormCloseQuery() override {
    ++closeQueries;
    return TfrmXAbstract::FormCloseQuery();
  }
  int treeLoads = 0;
  int closeQueries = 0;
  qint64 chosen = -1;

 private:
  QString title_;
  PageFeatureSet features_;
  std::function<void(TestPage&)> build_;
};

// Lines of a document: goods id, code, name, quantity, amount, note.
void lineColumns(TestPage& p) {
  p.AddBand(QStringLiteral("商品信息"), 500, true);
  p.AddBand(QStringLiteral("其他信息"), 300);
  p.AddColumn(QStringLiteral("[]"), QStringLiteral("goodsid"), false, 0, 0);
  p.AddColumn(QStringLiteral("[%SET%CNT%]商品编号"), QStringLiteral("sp_spbh"), true, 90, 0);
  p.AddColumn(QStringLiteral("[]商品全名"), QStringLiteral("sp_spqm"), true, 180, 0);
  p.AddColumn(QStringLiteral("[%NUM%SUM%Q%]数量"), QStringLiteral("qty"), true, 80, 1);
  p.AddColumn(QStringLiteral("[%NUM%SUM%M%]金额"), QStringLiteral("total"), true, 90, 1);
  p.AddColumn(QStringLiteral("[]备注"), QStringLiteral("comment"), true, 120, 1);
}

DataSet& lines(DataSet& ds, const std::vector<QStringList>& rows) {
  ds.clear();
  ds.addFieldDef("goodsid", FieldType::Integer);
  ds.addFieldDef("sp_spbh", FieldType::String, 20);
  ds.addFieldDef("sp_spqm", FieldType::String, 40);
  ds.addFieldDef("qty", FieldType::Float);
  ds.createDataSet();
  for (const QStringList& r : rows)
    ds.appendRecord({Value(r[0].toLongLong()), Value(r[1]), Value(r[2]), Value(r[3].toDouble())});
  ds.first();
  return ds;
}

QString unzipSheet(const QString& file) {
  QProcess p;
  p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/worksheets/sheet1.xml")});
  p.waitForFinished(10000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

QString unzipStrings(const QString& file) {
  QProcess p;
  p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/sharedStrings.xml")});
  p.waitForFinished(10000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// ---------------------------------------------------------------- feature set -> tools

TEST(PageFeatures, BitsShowTheirToolsAndThePopupFollowsThem) {
  using namespace PageFeature;
  struct Case {
    PageFeatureSet set;
    bool costRight;
    QStringList shown;   // must be shown
    QStringList hidden;  // must be hidden
  };
  const Case cases[] = {
      {0, false, {"btnPrint", "btnExit", "btnHelp"}, {"btnAdd", "btnBillSave", "btnSavePrint", "btnColConfigure"}},
      {MakeFeatures({BillSave, BillSaveToDraft, Print}), false,
       {"btnBillSave", "btnBillSaveToDraft", "btnSavePrint", "btnPrint"}, {"btnQuery", "btnRefurbish"}},
      {MakeFeatures({ColConfigure, Refurbish, Query, SelectAll}), false,
       {"btnColConfigure", "btnRefurbish", "btnQuery", "btnSelecAll", "btnSelecAll_"}, {"btnBillSave"}},
      {MakeFeatures({Kmxq, Jhdd, Pcxq, Other}), false, {"btnjhdd", "btnpcxq", "btnOther"}, {"btnkmxq"}},
      {MakeFeatures({Kmxq}), true, {"btnkmxq"}, {}},
      {FeaturesFromHalves(1u << 26, 1u << (59 - 32)), false, {"btnQuery", "btncopyBill"}, {"btnAdd"}},
  };
  PagesSession session("1");
  for (const Case& c : cases) {
    Sys().RightFlags.insert("6003", c.costRight);
    const QStringList rule = ShownPageTools(c.set, c.costRight);
    TestPage page(QStringLiteral("功能位测试"), c.set);
    for (const QString& name : c.shown) {
      EXPECT_TRUE(rule.contains(name)) << name.toStdString();
      EXPECT_TRUE(page.Tool(name)->isVisible()) << name.toStdString();
    }
    for (const QString& name : c.hidden) EXPECT_FALSE(page.Tool(name)->isVisible()) << name.toStdString();
    // every tool of the page follows the rule; tool-bar buttons follow their tool
    for (const PageToolDecl& s : PageToolDecls()) {
      EXPECT_EQ(page.Tool(s.name)->isVisible(), rule.contains(s.name)) << s.name.toStdString();
      if (page.ToolButton(s.name)) {
        EXPECT_EQ(page.ToolButton(s.name)->isHidden(), !rule.contains(s.name));
      }
    }
  }
  Sys().RightFlags.remove("6003");

  TestPage page(QStringLiteral("功能位测试"), MakeFeatures({Refurbish, Add, Del, BillSave}));
  EXPECT_EQ(page.Tool("btnQuery")->text(), QStringLiteral("查询条件"));
  EXPECT_EQ(page.windowTitle(), QStringLiteral("功能位测试"));
  page.Tool("btnDel")->setEnabled(false);
  page.pmBillPopup();
  QStringList items;
  for (QAction* a : page.pmBill()->actions())
    if (!a->isSeparator()) items << a->objectName();
  EXPECT_EQ(items, QStringList({"btnAdd", "btnBillSave", "btnSavePrint", "btnPrint", "btnRefurbish",
                                "btnExportExcel"}));
  EXPECT_EQ(page.ExportAction()->text(), QStringLiteral("转成Excel(&E)"));
}

TEST(PageFeatures, ExportItemNeedsRight89OfTheModule) {
  PagesSession session("5");
  MenuRights().Clear();
  TestPage page(QStringLiteral("导出权限"), 0);
  page.SetModuleCode("3001");
  page.pmBillPopup();
  EXPECT_FALSE(page.pmBill()->actions().contains(page.ExportAction()));
  ScriptedDialogs dialogs;
  page.ExportToExcel();
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, kNoRightText);
  EXPECT_EQ(dialogs.last("savefile"), nullptr);
}

// ---------------------------------------------------------------- cells

TEST(PageCells, OutOfRangeTextsAndCellAccess) {
  TestPage page(QStringLiteral("单元格"), 0, lineColumns);
  page.SetRowCount(3);
  EXPECT_EQ(page.RowCount(), 3);
  EXPECT_EQ(raised([&] { page.GetCellValue("qty", 3); }), QStringLiteral("第3/3行索引越界 qty"));
  EXPECT_EQ(raised([&] { page.GetCellValue("qty", -1); }), QStringLiteral("第-1/3行索引越界 qty"));
  EXPECT_EQ(raised([&] { page.SetCellValue("nosuch", 0, 1); }), QStringLiteral("第-1/6列索引越界 nosuch"));
  EXPECT_EQ(raised([&] { page.SetCellValue("Qty", 7, 1); }), QStringLiteral("第7/3行索引越界 Qty"));

  EXPECT_EQ(page.GetCellValue("QTY", 0).toDouble(), 0.0);  // empty number cell, name ignoring case
  EXPECT_EQ(page.GetCellValue("comment", 0).toString(), QString());
  page.SetCellValue("qty", 0, QStringLiteral("2.5"));
  page.SetCellValue("qty", 2, 4);
  page.SetCellValue("qty", 1, QStringLiteral("abc"));  // text that is no number counts 0
  EXPECT_DOUBLE_EQ(page.SumColumn("qty"), 6.5);
  EXPECT_TRUE(page.HasColumn("GOODSID"));
  EXPECT_FALSE(page.IsColumnVisible("goodsid"));
  EXPECT_TRUE(page.IsColumnVisible("sp_spqm"));
  EXPECT_EQ(page.GetColumnFieldName(3), QStringLiteral("qty"));
  EXPECT_EQ(page.GetColumnCaption("qty"), QStringLiteral("数量"));
  EXPECT_EQ(page.FieldList().at(1), QStringLiteral("sp_spbh"));
  EXPECT_EQ(page.GetFocusedRow(), 0);
  page.SetFocusedRow(2);
  EXPECT_EQ(page.GetFocusedRow(), 2);
  page.SetFocusedRow(9);  // outside: ignored
  EXPECT_EQ(page.GetFocusedRow(), 2);
  page.SetRowCount(0);
  EXPECT_EQ(page.GetFocusedRow(), -1);
}

// ---------------------------------------------------------------- appending

TEST(PageAppend, FreeRowRule) {
  TestPage page(QStringLiteral("空行"), 0, lineColumns);
  GridModel& m = *page.CurrentGrid()->model();
  page.SetRowCount(6);
  page.SetCellValue("goodsid", 0, 5);
  page.SetCellValue("comment", 1, QStringLiteral("手工行"));
  page.SetCellValue("qty", 2, QStringLiteral("0"));
  page.SetCellValue("goodsid", 3, 0);
  page.SetCellValue("total", 4, QStringLiteral("12"));
  page.SetCellValue("goodsid", 5, -1);
  const int goods = GoodsIdColumn(m);
  ASSERT_EQ(goods, 0);
  const bool expected[] = {false, false, true, true, false, true};
  for (int r = 0; r < 6; ++r) EXPECT_EQ(IsFreeGridRow(m, r, goods), expected[r]) << r;
}

TEST(PageAppend, AppendedLinesGoOnlyIntoFreeRowsAndKeepTypedLines) {
  TestPage page(QStringLiteral("追加"), 0, lineColumns);
  page.SetRowCount(5);
  page.SetCellValue("goodsid", 0, 7);
  page.SetCellValue("sp_spqm", 0, QStringLiteral("已有商品"));
  page.SetCellValue("comment", 1, QStringLiteral("手工输入的说明"));  // typed by hand, no goods
  page.SetCellValue("sp_spbh", 3, QStringLiteral("A-9"));              // a code typed, goods not yet picked
  page.SetFocusedRow(0);

  DataSet ds;
  lines(ds, {{"11", "S11", "甲", "1"}, {"12", "S12", "乙", "2"}, {"13", "S13", "丙", "3"}});
  ASSERT_TRUE(page.LoadDatasetToGrid(ds, false));
  EXPECT_EQ(page.RowCount(), 8);  // grown by the record count
  EXPECT_EQ(page.GetCellValue("goodsid", 0).toInt(), 7);
  EXPECT_EQ(page.GetCellValue("comment", 1).toString(), QStringLiteral("手工输入的说明"));
  EXPECT_EQ(page.GetCellValue("goodsid", 1).toInt(), 0);
  EXPECT_EQ(page.GetCellValue("goodsid", 2).toInt(), 11);
  EXPECT_EQ(page.GetCellValue("sp_spbh", 3).toString(), QStringLiteral("A-9"));
  EXPECT_EQ(page.GetCellValue("goodsid", 4).toInt(), 12);
  EXPECT_EQ(page.GetCellValue("goodsid", 5).toInt(), 13);
  EXPECT_EQ(page.GetCellValue("sp_spqm", 5).toString(), QStringLiteral("丙"));
  EXPECT_EQ(page.GetFocusedRow(), 0);  // the focus stays

  // from the focused row on; with clear the view holds the records alone
  page.SetFocusedRow(6);
  lines(ds, {{"21", "S21", "丁", "1"}});
  ASSERT_TRUE(page.LoadDatasetToGrid(ds, false));
  EXPECT_EQ(page.GetCellValue("goodsid", 6).toInt(), 21);
  ASSERT_TRUE(page.LoadDatasetToGrid(ds, true));
  EXPECT_EQ(page.RowCount(), 1);

  DataSet closed;
  EXPECT_FALSE(page.LoadDatasetToGrid(closed, false));
  lines(ds, {});
  EXPECT_FALSE(page.LoadDatasetToGrid(ds, true));
  EXPECT_EQ(page.RowCount(), 1);
}

// ---------------------------------------------------------------- two grids

TEST(PageGrids, LowerGridSplitsOnFirstUseAndOperationsFollowTheCurrentGrid) {
  TestPage page(QStringLiteral("两表格"), 0, lineColumns);
  page.resize(900, 700);
  page.show();
  EXPECT_FALSE(page.LowerGridShown());
  EXPECT_TRUE(page.dbX2()->isHidden());
  page.SetRowCount(2);
  page.SetCellValue("sp_spqm", 0, QStringLiteral("上表"));

  page.SelectGrid(1);
  EXPECT_TRUE(page.LowerGridShown());
  EXPECT_FALSE(page.dbX2()->isHidden());
  EXPECT_EQ(page.CurrentGrid(), page.dbX2());
  EXPECT_EQ(page.CurrentView(), page.dbX2());
  EXPECT_EQ(page.RowCount(), 0);
  page.AddBand(QStringLiteral("结算账户"), 300, true);
  page.AddColumn(QStringLiteral("[]账户"), QStringLiteral("km_kmqm"), false, 120, 0);
  page.AddColumn(QStringLiteral("[]编号"), QStringLiteral("km_kmbh"), false, 80, 0);
  page.AddColumn(QStringLiteral("[%NUM%SUM%M%]金额"), QStringLiteral("total"), true, 80, 0);
  page.AddColumn(QStringLiteral("[]备注"), QStringLiteral("memo"), true, 80, 0);
  page.SetRowCount(3);
  page.SetCellValue("km_kmqm", 0, QStringLiteral("现金"));
  page.SetCellValue("total", 0, 50);
  EXPECT_EQ(page.FieldList(), QStringList({"km_kmqm", "km_kmbh", "total", "memo"}));
  EXPECT_FALSE(page.HasColumn("sp_spqm"));

  // the focus handlers select their grid
  QFocusEvent in(QEvent::FocusIn);
  QApplication::sendEvent(page.dbX()->tableView(), &in);
  EXPECT_EQ(page.SelectedGrid(), 0);
  EXPECT_EQ(page.RowCount(), 2);
  EXPECT_EQ(page.GetCellValue("sp_spqm", 0).toString(), QStringLiteral("上表"));

  // lower grid data while the upper one is current: blank rows left out, selection kept
  DataSet packet;
  packet.loadFromPacket(page.GetLowerGridData());
  EXPECT_EQ(packet.recordCount(), 1);
  EXPECT_EQ(packet.fieldNames(), QStringList({"km_kmqm", "km_kmbh", "total", "memo"}));
  EXPECT_EQ(packet.fieldByName("total").asString(), QStringLiteral("50"));
  EXPECT_EQ(page.SelectedGrid(), 0);

  page.SetRowCount(0);
  EXPECT_EQ(raised([&] { page.GetUpperGridData(); }), QStringLiteral("无数据"));
  EXPECT_EQ(page.SelectedGrid(), 0);
  QApplication::sendEvent(page.dbX2()->tableView(), &in);
  EXPECT_EQ(page.SelectedGrid(), 1);
  page.hide();
}

// The lower grid is made only when a page first asks for it; it then takes
// the place right after the upper grid in the Tab order, ahead of the
// page's editors made before it, and the page's smart filter.
TEST(PageGrids, LowerGridMadeLateTakesItsPlaceAndSettings) {
  TestPage page(QStringLiteral("晚建表格"), 0, lineColumns);
  auto* editor = new QLineEdit(&page);
  page.show();
  EXPECT_EQ(page.dbX2IfMade(), nullptr);
  BandedGrid* lower = page.dbX2();
  EXPECT_EQ(page.dbX2IfMade(), lower);
  EXPECT_TRUE(lower->isHidden());
  auto nextStop = [&](QWidget* from, BandedGrid* leaving) {
    QWidget* w = from;
    do w = w->nextInFocusChain();
    while (w != from && (leaving->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus)));
    return w;
  };
  EXPECT_EQ(nextStop(page.dbX()->tableView(), page.dbX()), lower->tableView());
  EXPECT_EQ(nextStop(lower->tableView(), lower), editor);
  page.hide();

  TestPage filtered(QStringLiteral("晚建表格过滤"), 0, lineColumns);
  filtered.SetSmartFilter(true);
  EXPECT_TRUE(filtered.dbX2()->filterRowVisible());
  filtered.SetSmartFilter(false);
  EXPECT_FALSE(filtered.dbX2()->filterRowVisible());
}

// ---------------------------------------------------------------- layouts

struct Shape {
  std::vector<int> order;
  std::vector<int> widths;
  std::vector<bool> visible;
  bool operator==(const Shape&) const = default;
};

Shape shapeOf(BandedGrid& g) {
  Shape s{g.visualOrder(), {}, {}};
  for (int c = 0; c < g.columnCount(); ++c) {
    s.widths.push_back(g.column(c).width);
    s.visible.push_back(g.column(c).visible);
  }
  return s;
}

void userChanges(BandedGrid& g) {
  g.setColumnVisible(5, false);
  g.setColumnWidth(2, 260);
  g.setVisualOrder({0, 2, 1, 3, 5, 4});
}

TEST(PageLayout, ClosingSavesAndTheNextPageComesBackTheSameWithOneServerCopy) {
  const QString title = QStringLiteral("布局进货单");
  QFile::remove(GridLayoutFile(title));
  ColumnConfigs().Clear();
  PagesSession session("5");
  session.fake().handler = [](const link::Request& r) {
    if (r.method == QLatin1String("ExecQuery") && r.name.contains(QLatin1String("sysColConfigure")))
      return Reply({}, TextRows({"id", "UserId", "KeyName", "Config"}, {}));
    return Reply();
  };

  Shape built, saved;
  {
    TestPage page(title, 0, lineColumns);
    built = shapeOf(*page.CurrentGrid());
    userChanges(*page.CurrentGrid());
    saved = shapeOf(*page.CurrentGrid());
    ASSERT_FALSE(saved == built);
    page.close();
  }
  EXPECT_TRUE(QFile::exists(GridLayoutFile(title)));
  ASSERT_EQ(session.fake().named(" select * from sysColConfigure where UserId=5 ").size(), 1u);
  auto sent = session.fake().named(TColumnConfigs::kSaveProc);
  ASSERT_EQ(sent.size(), 1u);
  ParamList p(sent[0].params);
  EXPECT_EQ(p.value("UserId"), QStringLiteral("5"));
  EXPECT_EQ(p.escaped("KeyName"), title);
  const QString layoutText = p.escaped("Config");
  EXPECT_TRUE(layoutText.contains(QLatin1String("ColumnCount=6"))) << layoutText.toStdString();
  EXPECT_FALSE(p.value("Config").contains(QLatin1Char('\n')));  // one parameter line

  {
    TestPage again(title, 0, lineColumns);
    EXPECT_TRUE(shapeOf(*again.CurrentGrid()) == saved);
    again.close();  // unchanged: nothing sent again
  }
  EXPECT_EQ(session.fake().named(TColumnConfigs::kSaveProc).size(), 1u);

  // the server copy alone (another workstation): no file, the cache from sysColConfigure
  QFile::remove(GridLayoutFile(title));
  ColumnConfigs().Clear();
  session.fake().handler = [&](const link::Request& r) {
    if (r.method == QLatin1String("ExecQuery") && r.name.contains(QLatin1String("sysColConfigure")))
      return Reply({}, TextRows({"id", "UserId", "KeyName", "Config"}, {{"1", "5", title, layoutText}}));
    return Reply();
  };
  {
    TestPage elsewhere(title, 0, lineColumns);
    EXPECT_TRUE(shapeOf(*elsewhere.CurrentGrid()) == saved);
  }

  // a damaged file and no server copy: the built-in layout
  ColumnConfigs().Clear();
  session.fake().handler = {};
  {
    QFile f(GridLayoutFile(title));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Main]\r\nColumnCount=6\r\nthis line is damaged\r\n[Column0]\r\nWidth=abc\r\n");
  }
  {
    TestPage fresh(title, 0, lineColumns);
    EXPECT_TRUE(shapeOf(*fresh.CurrentGrid()) == built);
  }
  QFile::remove(GridLayoutFile(title));
  ColumnConfigs().Clear();
}

TEST(PageLayout, AServerCopyThatFailedIsSentAgainWithTheSameLayout) {
  ColumnConfigs().Clear();
  PagesSession session("5");
  int refusals = 1;
  session.fake().handler = [&](const link::Request& r) {
    if (r.method == QLatin1String("ExecQuery")) return Reply({}, TextRows({"KeyName", "Config"}, {}));
    if (r.name == TColumnConfigs::kSaveProc && refusals-- > 0) {
      link::Reply fail;
      fail.result = -1;
      fail.error = QStringLiteral("保存失败");
      return fail;
    }
    return Reply();
  };
  EXPECT_EQ(raised([] { ColumnConfigs().Store("某页", "[Main]\r\nVersion=1"); }), QStringLiteral("保存失败"));
  EXPECT_EQ(ColumnConfigs().Text("某页"), QStringLiteral("[Main]\r\nVersion=1"));  // kept for this session
  EXPECT_TRUE(ColumnConfigs().Store("某页", "[Main]\r\nVersion=1"));
  EXPECT_FALSE(ColumnConfigs().Store("某页", "[Main]\r\nVersion=1"));
  EXPECT_EQ(session.fake().named(TColumnConfigs::kSaveProc).size(), 2u);
  ColumnConfigs().Clear();
}

TEST(PageLayout, AnMdiPageExitsThroughItsSubWindowAndSavesItsLayout) {
  const QString title = QStringLiteral("子窗口页");
  QFile::remove(GridLayoutFile(title));
  PagesSession session("1");
  QMdiArea area;
  area.resize(900, 600);
  area.show();
  QPointer<TestPage> page = new TestPage(title, 0, lineColumns);
  QPointer<QMdiSubWindow> sub = area.addSubWindow(page);
  sub->show();
  EXPECT_TRUE(page->Activated());
  dmMain().ExitBusy = false;
  page->btnExitClick();
  EXPECT_TRUE(dmMain().ExitBusy);  // a second click within the debounce is ignored
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(sub.isNull());
  EXPECT_TRUE(page.isNull());
  EXPECT_TRUE(QFile::exists(GridLayoutFile(title)));
  QStringList log;
  for (const auto& r : session.fake().named("p_sys_Up_Log")) log << ParamList(r.params).escaped("logMsgCont");
  EXPECT_EQ(log, QStringList({"打开窗口[子窗口页]", "关闭窗口[子窗口页]"}));
  dmMain().ExitBusy = false;
  dmMain().Timer1().stop();
  QFile::remove(GridLayoutFile(title));
}

TEST(PageLayout, AClosedPageIsNotAskedAgainWhenItsSubWindowCloses) {
  PagesSession session("1");
  QMdiArea area;
  area.show();
  QPointer<TestPage> page = new TestPage(QStringLiteral("关闭两次"), 0, lineColumns);
  QPointer<QMdiSubWindow> sub = area.addSubWindow(page);
  sub->show();
  page->close();  // its own exit: the page asks, then its sub-window closes after it
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(page->closeQueries, 1);
  sub->close();
  if (!page.isNull()) {
    EXPECT_EQ(page->closeQueries, 1);
  }
  dmMain().Timer1().stop();
}

// ---------------------------------------------------------------- printing

TEST(PagePrint, DetailHasRowNumberAndThePrintedColumns) {
  PagesSession session("1");
  TestPage page(QStringLiteral("打印明细"), 0, [](TestPage& p) {
    lineColumns(p);
    p.AddColumn(QStringLiteral("[%NUM%P%Cost%]成本价"), QStringLiteral("cost"), false, 80, 1);
    p.AddColumn(QStringLiteral("[%F%]批号"), QStringLiteral("batch"), false, 80, 1);  // 110: offered, printed
    GridColumn* noPrint = p.AddColumn(QStringLiteral("[]内部码"), QStringLiteral("inner"), false, 80, 1);
    noPrint->tag = 101;  // shown, not printed
  });
  page.CurrentGrid()->setCostVisible(false);
  page.SetRowCount(3);
  page.SetCellValue("goodsid", 0, 3);
  page.SetCellValue("sp_spbh", 0, QStringLiteral("S3"));
  page.SetCellValue("sp_spqm", 0, QStringLiteral("苹果"));
  page.SetCellValue("qty", 0, 2);
  page.SetCellValue("cost", 0, 1.5);
  page.SetCellValue("batch", 0, QStringLiteral("B1"));
  page.SetCellValue("comment", 1, QStringLiteral("只有备注"));  // first four cells blank: left out
  page.SetCellValue("goodsid", 2, 4);
  page.SetCellValue("sp_spqm", 2, QStringLiteral("梨"));

  DataSet detail;
  page.BuildPrintDetail(detail);
  EXPECT_EQ(detail.fieldNames(),
            QStringList({"行号", "商品编号", "商品全名", "数量", "金额", "备注", "成本价", "批号"}));
  ASSERT_EQ(detail.recordCount(), 2);
  detail.first();
  EXPECT_EQ(detail.fieldByName("行号").asString(), QStringLiteral("1"));
  EXPECT_EQ(detail.fieldByName("商品全名").asString(), QStringLiteral("苹果"));
  EXPECT_EQ(detail.fieldByName("成本价").asString(), QStringLiteral("*"));
  EXPECT_EQ(detail.fieldByName("批号").asString(), QStringLiteral("B1"));
  detail.next();
  EXPECT_EQ(detail.fieldByName("行号").asString(), QStringLiteral("2"));
  EXPECT_EQ(detail.fieldByName("商品全名").asString(), QStringLiteral("梨"));

  page.CurrentGrid()->setBandsShown(true);
  EXPECT_EQ(PrintDetailFieldNames(*page.CurrentGrid()).at(1), QStringLiteral("商品信息商品编号"));
  // the heading prints the band above the column, one a line (the field keeps its name)
  const QList<print::DetailFormat> formats = PrintDetailFormats(*page.CurrentGrid());
  ASSERT_FALSE(formats.isEmpty());
  EXPECT_EQ(formats.front().field, QStringLiteral("商品信息商品编号"));
  EXPECT_EQ(formats.front().caption, QStringLiteral("商品信息\n商品编号"));
}

// Every grid page masks its "Cost" columns by the operator's cost right, on
// screen, in the print detail and in the export, without a call of its own.
TEST(PageCost, CostColumnsFollowTheCostRightEverywhere) {
  PagesSession session("5");
  for (bool held : {true, false}) {
    SCOPED_TRACE(held);
    Sys().RightFlags.insert(QStringLiteral("6003"), held);
    TestPage page(QStringLiteral("成本测试"), 0, [](TestPage& p) {
      lineColumns(p);
      p.AddColumn(QStringLiteral("[%NUM%SUM%P%Cost%]进价"), QStringLiteral("cost"), false, 80, 1);
    });
    page.SetRowCount(1);
    page.SetCellValue("goodsid", 0, 3);
    page.SetCellValue("sp_spqm", 0, QStringLiteral("苹果"));
    page.SetCellValue("qty", 0, 2);
    page.SetCellValue("cost", 0, 7.25);
    for (BandedGrid* g : {page.dbX(), page.dbX2()}) EXPECT_EQ(g->model()->costVisible(), held);
    const GridModel* m = page.CurrentGrid()->model();
    const int col = m->columnIndex(QStringLiteral("cost"));
    EXPECT_EQ(m->displayText(m->recordAt(0), col) == QStringLiteral("***"), !held);
    EXPECT_EQ(m->footerText(col).isEmpty(), !held);

    DataSet detail;
    page.BuildPrintDetail(detail);
    ASSERT_EQ(detail.recordCount(), 1);
    detail.first();
    EXPECT_EQ(detail.fieldByName("进价").asString() == QStringLiteral("*"), !held);

    const QString path = QDir(GetAppDir()).filePath(QStringLiteral("成本测试.xlsx"));
    QFile::remove(path);
    page.ExportCurrentView(path);
    const QString sheet = unzipSheet(path) + unzipStrings(path);
    EXPECT_EQ(sheet.contains(QStringLiteral("7.25")), held);
    EXPECT_EQ(sheet.contains(QStringLiteral("***")), !held);
  }
  Sys().RightFlags.remove(QStringLiteral("6003"));
}

TEST(PagePrint, VariablesAndTheExportSwitchOfPrintIni) {
  Sys().CompanyInfo.FullName = QStringLiteral("测试商贸有限公司");
  {
    PagesSession session("1");
    TestPage page(QStringLiteral("打印变量"), 0);
    auto* code = new ThjLabeledTextEdit(page.panBillTitle());
    code->SetCaption(QStringLiteral("单据编号"));
    code->SetText(QStringLiteral("JH-0001"));
    page.panBillTitleLayout()->addWidget(code);
    const QStringList lines = page.PrintVariableLines(page.panBillTitle());
    EXPECT_EQ(lines.first(), QStringLiteral("公司全名=测试商贸有限公司"));
    EXPECT_TRUE(lines.contains(QStringLiteral("操作员=测试员")));
    EXPECT_TRUE(lines.contains(QStringLiteral("单据编号=JH-0001")));
    EXPECT_EQ(PrintIni().readString("PRINT", "OUTEXCEL"), QStringLiteral("YES"));
    DataSet header;
    page.BuildPrintVariables(page.panBillTitle(), header);
    EXPECT_EQ(header.fieldByName("单据编号").asString(), QStringLiteral("JH-0001"));
  }
  {
    PagesSession session("5");
    MenuRights().Clear();
    TestPage page(QStringLiteral("打印变量"), 0);
    page.SetModuleCode("3001");
    page.PrintVariableLines(nullptr);
    EXPECT_EQ(PrintIni().readString("PRINT", "OUTEXCEL"), QStringLiteral("NO"));
  }
  Sys().CompanyInfo = TCompanyInfo();
}

// ---------------------------------------------------------------- export

TEST(PageExport, CurrentViewToAWorkbookReadBack) {
  PagesSession session("1");
  TestPage page(QStringLiteral("导出测试"), 0, lineColumns);
  page.SetRowCount(2);
  page.SetCellValue("goodsid", 0, 1);
  page.SetCellValue("sp_spbh", 0, QStringLiteral("S1"));
  page.SetCellValue("sp_spqm", 0, QStringLiteral("苹果"));
  page.SetCellValue("qty", 0, 2);
  page.SetCellValue("total", 0, 10.5);
  page.SetCellValue("sp_spqm", 1, QStringLiteral("香蕉"));
  page.SetCellValue("qty", 1, 3);

  const QString path = QDir(GetAppDir()).filePath(QStringLiteral("导出测试.xlsx"));
  QFile::remove(path);
  ScriptedDialogs dialogs;
  dialogs.answerText(path);
  page.ExportToExcel();
  ASSERT_NE(dialogs.last("savefile"), nullptr);
  EXPECT_EQ(dialogs.last("savefile")->values.value(0), QStringLiteral("导出测试.xlsx"));
  ASSERT_TRUE(QFile::exists(path));
  EXPECT_EQ(PageProgressor(&page), nullptr);

  const QString sheet = unzipSheet(path);
  const QString strings = unzipStrings(path) + sheet;  // shared or inline strings
  for (const char* text : {"商品编号", "商品全名", "数量", "金额", "备注", "苹果", "香蕉", "S1"})
    EXPECT_TRUE(strings.contains(QString::fromUtf8(text))) << text;
  EXPECT_FALSE(strings.contains(QLatin1String("goodsid")));  // hidden columns stay out
  EXPECT_TRUE(sheet.contains(QLatin1String("<v>10.5</v>"))) << sheet.toStdString();
  EXPECT_TRUE(sheet.contains(QLatin1String("SUM("))) << sheet.toStdString();  // footer sums

  // cancelled: nothing written
  QFile::remove(path);
  dialogs.cancel();
  page.ExportToExcel();
  EXPECT_FALSE(QFile::exists(path));
}

// The print's export (print mode 4) of a report page: every figure column a
// number cell in its display format, the 合计 row summing what the page's
// footer sums (quantities too), the heading lines each a row of their own,
// the masked cost column still masked. Read back with the program's reader.
TEST(PageExport, PrintExportKeepsFiguresAsNumbersWithThePageSums) {
  PagesSession session("5");  // without the cost right
  TestPage page(QStringLiteral("销售明细账本"), 0, [](TestPage& p) {
    p.AddBand(QString(), 500, true);
    p.AddColumn(QStringLiteral("[]单据编号"), QStringLiteral("code"), false, 110, 0);
    p.AddColumn(QStringLiteral("[]商品全名"), QStringLiteral("sp_spqm"), false, 150, 0);
    p.AddColumn(QStringLiteral("[%NUM%SUM%Q%]数量"), QStringLiteral("qty"), false, 80, 0);
    p.AddColumn(QStringLiteral("[%NUM%P%]单价"), QStringLiteral("price"), false, 80, 0);
    p.AddColumn(QStringLiteral("[%NUM%SUM%M%]金额"), QStringLiteral("total"), false, 90, 0);
    p.AddColumn(QStringLiteral("[%NUM%SUM%M%]毛利"), QStringLiteral("ml"), false, 90, 0);
    p.AddColumn(QStringLiteral("[%NUM%SUM%M%Cost%]成本金额"), QStringLiteral("cbje"), false, 90, 0);
  });
  page.CurrentGrid()->setCostVisible(false);
  const struct { const char* code; double qty, price, total, margin, cost; } rows[] = {
      {"XS-001", 2, 300, 600, 335.99, 264.01}, {"XS-002", 1.5, 125, 187.5, -30.25, 217.75}};
  page.SetRowCount(2);
  for (int r = 0; r < 2; ++r) {
    page.SetCellValue("code", r, QString::fromUtf8(rows[r].code));
    page.SetCellValue("sp_spqm", r, QStringLiteral("不锈钢螺丝"));
    page.SetCellValue("qty", r, rows[r].qty);
    page.SetCellValue("price", r, rows[r].price);
    page.SetCellValue("total", r, rows[r].total);
    page.SetCellValue("ml", r, rows[r].margin);
    page.SetCellValue("cbje", r, rows[r].cost);
  }
  const QString path = QDir(GetAppDir()).filePath(QStringLiteral("销售明细账本.xlsx"));
  QFile::remove(path);
  QFile::remove(QDir(GetAppDir()).filePath(QStringLiteral("print/销售明细账本.json")));
  ScriptedDialogs dialogs;
  dialogs.answerText(path);
  const print::PrintResult r = page.PrintPage(4);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  ASSERT_TRUE(QFile::exists(path));

  QString error;
  const auto read = sysadmin::ReadXlsxRows(path, &error, [] {
    sysadmin::XlsxLimits l;
    l.columns = 9;
    return l;
  }());
  ASSERT_TRUE(read) << error.toStdString();
  const std::vector<QStringList>& sheet = *read;
  // the heading lines one a row, then a blank row, the captions, the rows, the sums
  int caps = -1;
  for (int i = 0; i < int(sheet.size()) && caps < 0; ++i)
    if (sheet[size_t(i)].value(1) == QStringLiteral("单据编号")) caps = i;
  ASSERT_GE(caps, 3);
  EXPECT_EQ(sheet[0].value(0), QStringLiteral("销售明细账本"));
  for (int i = 1; i < caps - 1; ++i) {
    EXPECT_TRUE(sheet[size_t(i)].value(0).contains(QStringLiteral("："))) << i;
    EXPECT_TRUE(sheet[size_t(i)].value(1).isEmpty()) << "a heading line is one cell";
  }
  const QStringList captions = sheet[size_t(caps)];
  EXPECT_EQ(captions.mid(0, 8), QStringList({"行号", "单据编号", "商品全名", "数量", "单价", "金额", "毛利", "成本金额"}));
  ASSERT_GE(int(sheet.size()), caps + 4);
  const QStringList sums = sheet[size_t(caps + 3)];
  EXPECT_EQ(sums.value(0), QStringLiteral("合计"));
  EXPECT_EQ(sums.value(3).toDouble(), 3.5);      // the quantities sum
  EXPECT_TRUE(sums.value(4).isEmpty());          // a price never sums
  EXPECT_EQ(sums.value(5).toDouble(), 787.5);
  EXPECT_DOUBLE_EQ(sums.value(6).toDouble(), 305.74);
  EXPECT_TRUE(sums.value(7).isEmpty());          // masked: no sum
  EXPECT_EQ(sheet[size_t(caps + 1)].value(7), QStringLiteral("*"));
  // the figures are number cells: no string type on their cells
  const QByteArray zip = [&] {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  const std::optional<QByteArray> xml = sysadmin::ZipMember(zip, QStringLiteral("xl/worksheets/sheet1.xml"), 1 << 20);
  ASSERT_TRUE(xml);
  const QRegularExpression cell(QStringLiteral("<c r=\"([A-Z]+)(\\d+)\"([^>]*)>"));
  int figures = 0;
  for (auto it = cell.globalMatch(QString::fromUtf8(*xml)); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const int row = m.captured(2).toInt() - 1;
    const int col = m.captured(1).at(0).unicode() - 'A';
    if (row <= caps || row > caps + 3 || col < 3 || col > 6) continue;
    EXPECT_FALSE(m.captured(3).contains(QStringLiteral("t=\"inlineStr\"")) || m.captured(3).contains(QStringLiteral("t=\"s\"")))
        << m.captured(1).toStdString() << row + 1;
    ++figures;
  }
  EXPECT_EQ(figures, 2 * 4 + 3);
}

// ---------------------------------------------------------------- document numbers

TEST(PageBillCode, FormatAndNextNumberWithItsFallback) {
  const QString format = QStringLiteral("\"JH\"\r-\rYYYY\r-\rMM\r-\rDD\r-\r[00000]");
  EXPECT_EQ(FormatBillCode(12, format, QDate(2008, 4, 1)), QStringLiteral("JH-2008-04-01-00012"));
  EXPECT_EQ(BillCodePrefix(format, QDate(2008, 4, 1)), QStringLiteral("JH-2008-04-01-"));
  EXPECT_EQ(BillCodeSequence(QStringLiteral("JH-2008-04-01-00041"), QStringLiteral("JH-2008-04-01-")), 41);
  EXPECT_EQ(BillCodeSequence(QStringLiteral("JH-2008-04-01-"), QStringLiteral("JH-2008-04-01-")), 0);

  PagesSession session("1");
  TestPage page(QStringLiteral("编号"), 0);
  Sys().AutoNumbering = false;
  EXPECT_EQ(page.GetNextBillCode(5, "2008-04-01"), QString());
  EXPECT_TRUE(session.fake().requests.empty());

  Sys().AutoNumbering = true;
  QString maxNo = QStringLiteral("12");
  session.fake().handler = [&](const link::Request& r) {
    if (r.name == TfrmBase::kBillCodeProc)
      return Reply(QStringLiteral("SNFormat=") + escapeValue(format) + QStringLiteral("\r\nMaxNo=") + maxNo);
    if (r.method == QLatin1String("ExecQuery"))
      return Reply({}, TextRows({"code"}, {{"JH-2008-04-01-00041"}}));
    return Reply();
  };
  EXPECT_EQ(page.GetNextBillCode(5, "2008-04-01"), QStringLiteral("JH-2008-04-01-00012"));
  ParamList sent(session.fake().named(TfrmBase::kBillCodeProc).at(0).params);
  EXPECT_EQ(sent.value("BillType"), QStringLiteral("5"));
  EXPECT_EQ(sent.value("BillDate"), QStringLiteral("2008-04-01"));
  EXPECT_TRUE(sent.contains("jiqiid") || TSysLogin::ReadClientId().isEmpty());

  maxNo.clear();  // no sequence from the server: the highest number of the prefix + 1
  EXPECT_EQ(page.GetNextBillCode(5, "2008-04-01"), QStringLiteral("JH-2008-04-01-00042"));
  const auto queries = session.fake().named(
      QStringLiteral("SELECT MAX(code) AS code FROM djIndex WHERE djType = 5 AND code LIKE 'JH-2008-04-01-%'"));
  EXPECT_EQ(queries.size(), 1u);
  Sys().AutoNumbering = false;
}

// ---------------------------------------------------------------- cached names

TEST(PageCache, FillGridNamesCachedRecordsAndTheOthers) {
  PagesSession session("1");
  LocalCache().Reset();
  session.fake().handler = [](const link::Request& r) {
    if (r.name == QLatin1String("P_JXC_Get_Base")) {
      const ParamList p(r.params);
      if (p.value("QueryType") == QLatin1String("DW_"))
        return Reply({}, TextRows({"dw_id", "dw_dwbh", "dw_dwqm"}, {{"1", "D001", "甲公司"}, {"2", "D002", "乙公司"}}));
      if (p.value("QueryType") == QLatin1String("ZY_"))
        return Reply({}, TextRows({"zy_id", "zy_zybh", "zy_zyqm"}, {{"3", "Z3", "张三"}}));
      return Reply({}, TextRows({"id"}, {}));
    }
    return Reply();
  };
  TestPage page(QStringLiteral("往来汇总"), 0, [](TestPage& p) {
    p.AddBand(QStringLiteral("往来单位"), 400, true);
    p.AddColumn(QStringLiteral("[]单位编号"), QStringLiteral("dw_dwbh"), false, 80, 0);
    p.AddColumn(QStringLiteral("[]单位全名"), QStringLiteral("dw_dwqm"), false, 120, 0);
    p.AddColumn(QStringLiteral("[]职员"), QStringLiteral("zy_zyqm"), false, 80, 0);
    p.AddColumn(QStringLiteral("[%NUM%SUM%M%]金额"), QStringLiteral("total"), false, 80, 0);
  });
  DataSet ds;
  ds.addFieldDef("dw_id", FieldType::Integer);
  ds.addFieldDef("zy_id", FieldType::Integer);
  ds.addFieldDef("total", FieldType::Float);
  ds.createDataSet();
  ds.appendRecord({Value(2), Value(3), Value(5.0)});
  ds.appendRecord({Value(9), Value(0), Value(0.0)});
  ASSERT_TRUE(page.FillGridFromDataset(ds, true));
  EXPECT_EQ(page.GetCellValue("dw_dwbh", 0).toString(), QStringLiteral("D002"));
  EXPECT_EQ(page.GetCellValue("dw_dwqm", 0).toString(), QStringLiteral("乙公司"));
  EXPECT_EQ(page.GetCellValue("zy_zyqm", 0).toString(), QStringLiteral("张三"));
  EXPECT_EQ(page.GetCellValue("dw_dwqm", 1).toString(), kOtherPartnerName);
  EXPECT_EQ(page.GetCellValue("zy_zyqm", 1).toString(), kOtherEmployeeName);
  EXPECT_TRUE(page.CurrentGrid()->model()->isBlank(1, 3));  // a zero of a shown number column stays blank

  // LoadDatasetToGrid names from the cache but leaves unknown ids unnamed
  ASSERT_TRUE(page.LoadDatasetToGrid(ds, true));
  EXPECT_EQ(page.GetCellValue("dw_dwqm", 0).toString(), QStringLiteral("乙公司"));
  EXPECT_EQ(page.GetCellValue("dw_dwqm", 1).toString(), QString());
  LocalCache().Reset();
}

// ---------------------------------------------------------------- tree and smart filter

TEST(PageTree, BuiltFromTheTreeDatasetWithItsWidth) {
  const QString title = QStringLiteral("分类报表");
  ConfigIni().writeInteger(title, kTreeWidthKey, 240);
  TestPage page(title, 0);
  page.resize(900, 600);
  page.show();
  EXPECT_FALSE(page.IsTreeVisible());
  DataSet& tv = page.cdsTV();
  tv.addFieldDef("id", FieldType::Integer);
  tv.addFieldDef("fullname", FieldType::String, 40);
  tv.addFieldDef("leveal", FieldType::Integer);
  tv.createDataSet();
  tv.appendRecord({Value(1), Value("食品"), Value(0)});
  tv.appendRecord({Value(2), Value("饮料"), Value(1)});
  tv.appendRecord({Value(5), Value("果汁"), Value(2)});
  tv.appendRecord({Value(3), Value("零食"), Value(1)});
  tv.appendRecord({Value(4), Value("日用"), Value(0)});
  page.ShowTree(true);
  EXPECT_TRUE(page.IsTreeVisible());
  EXPECT_EQ(page.treeLoads, 1);
  QTreeWidget* t = page.tvMenu();
  ASSERT_EQ(t->topLevelItemCount(), 2);
  QTreeWidgetItem* food = t->topLevelItem(0);
  EXPECT_EQ(food->text(0), QStringLiteral("食品"));
  ASSERT_EQ(food->childCount(), 2);
  EXPECT_EQ(food->child(0)->child(0)->text(0), QStringLiteral("果汁"));
  EXPECT_TRUE(food->isExpanded());
  EXPECT_EQ(page.pnTree()->width(), 240);
  // the tree taking the focus makes a node current without choosing it (no query of that class)
  QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(t, &focusIn);
  EXPECT_NE(t->currentItem(), nullptr);
  EXPECT_EQ(page.chosen, -1);
  t->setCurrentItem(food->child(1));
  EXPECT_EQ(page.chosen, 3);
  page.ShowTree(false);
  EXPECT_FALSE(page.IsTreeVisible());
  page.hide();
}

TEST(PageSmartFilter, RestoredAtFirstActivationAndKeptPerTitle) {
  const QString title = QStringLiteral("智能过滤页");
  ConfigIni().writeString(title, kSmartFilterKey, QStringLiteral("1"));
  TestPage page(title, 0, lineColumns);
  EXPECT_FALSE(page.Activated());
  page.show();
  EXPECT_TRUE(page.Activated());
  EXPECT_EQ(page.cbqiyongzhinengguolv()->text(), QStringLiteral("启用智能过滤"));
  EXPECT_TRUE(page.cbqiyongzhinengguolv()->isChecked());
  EXPECT_TRUE(page.cbqiyongzhinengguolv()->isVisible());
  EXPECT_TRUE(page.CurrentGrid()->filterRowVisible());
  page.cbqiyongzhinengguolv()->setChecked(false);
  EXPECT_FALSE(page.CurrentGrid()->filterRowVisible());
  EXPECT_EQ(ConfigIni().readString(title, kSmartFilterKey), QStringLiteral("0"));
  page.hide();
}

// ---------------------------------------------------------------- column sets and the column dialog

TEST(PageColumns, StandardSetsFollowFieldRightsAndShowAll) {
  struct Case {
    const char* field;
    int width;    // 0: never shown
    bool visible;
    int tag;
  };
  auto check = [](TestPage& page, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      const QString f = QString::fromLatin1(c.field);
      ASSERT_TRUE(page.HasColumn(f)) << c.field;
      GridColumn& col = page.CurrentGrid()->column(page.CurrentGrid()->columnIndex(f));
      EXPECT_EQ(col.width > 0, c.width > 0) << c.field;
      EXPECT_EQ(col.visible, c.visible) << c.field;
      EXPECT_EQ(col.tag, c.tag) << c.field;
    }
  };
  {
    PagesSession admin("1");
    TestPage page(QStringLiteral("列集合"), 0, [](TestPage& p) {
      p.AddBand(QStringLiteral("商品"), 500, true);
      p.AddGoodsColumns(0, false);
      p.AddWarehouseColumns(0, false);
    });
    check(page, {{"sp_spbh", 100, true, 111}, {"sp_spqm", 160, true, 111}, {"sp_gg", 80, true, 111},
                 {"sp_cd", 80, false, 110}, {"sp_bz3", 80, false, 110}, {"ck_ckbh", 100, false, 110},
                 {"ck_ckqm", 100, true, 111}, {"ck_bz", 100, false, 110}});
    EXPECT_EQ(page.GetColumnCaption("sp_spbh"), QStringLiteral("商品编号"));
    EXPECT_EQ(page.GetColumnCaption("ck_bz2"), QStringLiteral("自定义2"));
    EXPECT_FALSE(page.HasColumn("sp_pizhunwenhao"));  // approval numbers only with option 2046

    TestPage all(QStringLiteral("列集合"), 0, [](TestPage& p) {
      p.AddPartnerColumns(0, true);
      p.AddGoodsExtraColumns(0);
    });
    check(all, {{"dw_dwbh", 100, true, 111}, {"dw_lxr", 80, true, 111}, {"sp_sptype", 0, false, -1},
                {"sp_yxq", 70, false, 110}});
  }
  {
    PagesSession clerk("5");
    MenuRights().Clear();
    TestPage page(QStringLiteral("列集合"), 0, [](TestPage& p) { p.AddGoodsColumns(0, true); });
    check(page, {{"sp_spbh", 0, false, -1}, {"sp_spqm", 160, true, 111}, {"sp_gg", 0, false, -1}});
  }
}

TEST(PageColumns, ColumnDialogChoiceIsSavedUnderTheTitle) {
  const QString title = QStringLiteral("列配置页");
  QFile::remove(GridLayoutFile(title));
  ColumnConfigs().Clear();
  TestPage page(title, MakeFeatures({PageFeature::ColConfigure}), lineColumns);
  QTimer::singleShot(0, [] {
    auto* dlg = qobject_cast<GridColumnConfigDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    QTableWidget* t = dlg->table();
    for (int r = 0; r < t->rowCount(); ++r)
      if (t->item(r, 1)->text() == QStringLiteral("备注")) t->item(r, 0)->setCheckState(Qt::Unchecked);
    dlg->applyToGrid();
    dlg->accept();
  });
  page.Tool("btnColConfigure")->trigger();
  EXPECT_FALSE(page.IsColumnVisible("comment"));
  EXPECT_TRUE(QFile::exists(GridLayoutFile(title)));
  TestPage again(title, 0, lineColumns);
  EXPECT_FALSE(again.IsColumnVisible("comment"));
  EXPECT_TRUE(again.IsColumnVisible("qty"));
  QFile::remove(GridLayoutFile(title));
}

TEST(PageGrids, DataAwareModeShowsThePageDataset) {
  TestPage page(QStringLiteral("列表页"), 0, [](TestPage& p) {
    p.AddBand(QString(), 400, true);
    p.AddColumn(QStringLiteral("[]下级数"), QStringLiteral("sonnum"), false, 60, 0);
    p.AddColumn(QStringLiteral("[]名称"), QStringLiteral("fullname"), false, 120, 0);
    p.AddColumn(QStringLiteral("[%NUM%SUM%M%]余额"), QStringLiteral("total"), false, 80, 0);
  });
  DataSet& ds = page.cdsx();
  ds.addFieldDef("sonnum", FieldType::Integer);
  ds.addFieldDef("fullname", FieldType::String, 40);
  ds.addFieldDef("total", FieldType::Float);
  ds.createDataSet();
  ds.appendRecord({Value(2), Value("华东区"), Value(10.0)});
  ds.appendRecord({Value(0), Value("上海分店"), Value(4.5)});
  page.SetGridMode(0);
  page.CurrentGrid()->refresh();
  EXPECT_EQ(page.CurrentGrid()->mode(), BandedGrid::Mode::DataAware);
  EXPECT_EQ(page.RowCount(), 2);
  EXPECT_EQ(page.GetCellValue("FULLNAME", 1).toString(), QStringLiteral("上海分店"));
  EXPECT_DOUBLE_EQ(page.SumColumn("total"), 14.5);
  page.SetGridMode(1);
  EXPECT_EQ(page.CurrentGrid()->mode(), BandedGrid::Mode::Unbound);
}

class FailingDetailPage : public TestPage {
 public:
  FailingDetailPage() : TestPage(QStringLiteral("明细失败"), 0, lineColumns) {}
  void BuildPrintDetail(DataSet&) override { throw Error(QStringLiteral("没有可打印的明细")); }
};

TEST(PagePrint, AFailingDetailEndsThePrintWithItsMessage) {
  FailingDetailPage page;
  ScriptedDialogs dialogs;
  const print::PrintResult r = page.PrintPage(0);
  EXPECT_FALSE(r.ok);
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->title, QStringLiteral("提示"));
  EXPECT_EQ(dialogs.last("info")->text, QStringLiteral("没有可打印的明细"));
}

// ---------------------------------------------------------------- hot keys and the saved-documents counter

TEST(PageKeys, HotKeysRunOnlyShownEnabledToolsAndSavesCount) {
  using namespace PageFeature;
  Sys().SavedBillCount = 0;
  Sys().DraftChangeState = 1;
  TestPage page(QStringLiteral("热键"), MakeFeatures({BillSave, BillSaveToDraft}));
  int refreshed = 0;
  QObject::connect(page.Tool("btnRefurbish"), &QAction::triggered, [&] { ++refreshed; });
  auto release = [&](int key) {
    QKeyEvent e(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&page, &e);
  };
  release(Qt::Key_F8);  // post
  EXPECT_EQ(Sys().SavedBillCount, 1);
  EXPECT_EQ(Sys().DraftChangeState, 2);
  release(Qt::Key_F6);  // save to draft
  EXPECT_EQ(Sys().SavedBillCount, 2);
  page.Tool("btnBillSave")->setEnabled(false);
  release(Qt::Key_F8);
  EXPECT_EQ(Sys().SavedBillCount, 2);
  release(Qt::Key_F5);  // refresh is not a tool of this page
  EXPECT_EQ(refreshed, 0);
  EXPECT_TRUE(page.Tool("btnBillSave")->toolTip().contains(QLatin1String("F8")));
  // from an editor of the page, which keeps its key releases to itself
  page.Tool("btnBillSave")->setEnabled(true);
  auto* edit = new QLineEdit(&page);
  page.show();
  page.activateWindow();
  edit->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), edit);
  QKeyEvent fromEdit(QEvent::KeyRelease, Qt::Key_F8, Qt::NoModifier);
  QApplication::sendEvent(edit, &fromEdit);
  EXPECT_EQ(Sys().SavedBillCount, 3);  // once, not once per widget on the way up
  Sys().SavedBillCount = 0;
  Sys().DraftChangeState = 0;
}

// ---------------------------------------------------------------- screenshot

// Under Xvfb: TOVRIN_SCREENSHOT=<file.png> grabs a grid page with bands,
// footer sums and Chinese captions.
TEST(PageScreenshot, GridPage) {
  const QByteArray file = qgetenv("TOVRIN_SCREENSHOT");
  if (file.isEmpty()) GTEST_SKIP() << "TOVRIN_SCREENSHOT not set";
  TestPage page(QStringLiteral("商品销售统计"), MakeFeatures({3, 17, 24, 25, 26, 9}), [](TestPage& p) {
    lineColumns(p);
    p.CurrentGrid()->setBandsShown(true);
  });
  page.SetRowCount(12);
  const char* names[] = {"苹果", "香蕉", "橙子", "葡萄", "西瓜", "草莓", "芒果", "菠萝", "桃子", "梨", "柠檬", "樱桃"};
  for (int r = 0; r < 12; ++r) {
    page.SetCellValue("goodsid", r, r + 1);
    page.SetCellValue("sp_spbh", r, QStringLiteral("SP%1").arg(r + 1, 4, 10, QLatin1Char('0')));
    page.SetCellValue("sp_spqm", r, QString::fromUtf8(names[r]));
    page.SetCellValue("qty", r, (r + 1) * 3);
    page.SetCellValue("total", r, (r + 1) * 12.5);
    page.SetCellValue("comment", r, r % 3 == 0 ? QStringLiteral("促销") : QString());
  }
  page.resize(1000, 560);
  page.show();
  QApplication::processEvents();
  page.SetFocusedRow(2);
  QApplication::processEvents();
  ASSERT_TRUE(page.grab().save(QString::fromLocal8Bit(file)));

  // the same page split, with the settlement accounts in the lower grid and the tree shown
  page.SelectGrid(1);
  page.AddBand(QStringLiteral("结算账户"), 300, true);
  page.AddColumn(QStringLiteral("[]账户名称"), QStringLiteral("km_kmqm"), false, 160, 0);
  page.AddColumn(QStringLiteral("[%NUM%SUM%M%]金额"), QStringLiteral("total"), true, 100, 0);
  page.SetRowCount(2);
  page.SetCellValue("km_kmqm", 0, QStringLiteral("现金"));
  page.SetCellValue("total", 0, 500);
  page.SetCellValue("km_kmqm", 1, QStringLiteral("工商银行"));
  page.SetCellValue("total", 1, 475);
  DataSet& tv = page.cdsTV();
  tv.addFieldDef("id", FieldType::Integer);
  tv.addFieldDef("fullname", FieldType::String, 40);
  tv.addFieldDef("leveal", FieldType::Integer);
  tv.createDataSet();
  tv.appendRecord({Value(1), Value("全部商品"), Value(0)});
  tv.appendRecord({Value(2), Value("水果"), Value(1)});
  tv.appendRecord({Value(3), Value("蔬菜"), Value(1)});
  page.ShowTree(true);
  QApplication::processEvents();
  QString split = QString::fromLocal8Bit(file);
  split.insert(split.lastIndexOf(QLatin1Char('.')), QStringLiteral("_split"));
  ASSERT_TRUE(page.grab().save(split));
}

}  // namespace
}  // namespace tovrin
