// The document pickers and warning lists against the embedded stand-in on the
// demonstration account set.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "appserver/InProcessServer.h"
#include "appserver/ProcRegistry.h"
#include "client/bills/pickers/PickerLines.h"
#include "client/bills/pickers/SelectGoods.h"
#include "client/bills/pickers/SelectGoodsBatch.h"
#include "client/bills/pickers/TfrmSelectBill.h"
#include "client/bills/pickers/TfrmSelectGoodsFZXX.h"
#include "client/bills/pickers/WarningLists.h"
#include "client/common/core/CoreHelpers.h"
#include "client/common/core/SysConfig.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "client/common/dialogs/DialogHook.h"
#include "common/AppDir.h"
#include "common/DateUtil.h"
#include "common/IniFile.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/NumberFormat.h"
#include "support/Keys.h"
#include "support/StandIn.h"
#include "support/TestSupport.h"

using namespace tovrin;
using namespace tovrin::bills;

namespace {

std::shared_ptr<server::ServerCore>& Core() {
  static std::shared_ptr<server::ServerCore> core;
  return core;
}

class PickersTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Core() = test::NewAccountSet("demo", "演示账套", true); }
  static void TearDownTestSuite() { Core().reset(); }

  void SetUp() override {
    test::LogInTo(Core(), "demo");
    ASSERT_TRUE(LoadSysConfig());
    GoodsPickerMemory::instance().clear();
  }
  void TearDown() override {
    test::LogOut();
  }

  // A line grid with the usual line fields of a document form.
  static void BuildLines(BandedGrid& g, int rows = 1) {
    g.setUnbound();
    g.addBand(QString(), 800, true);
    for (const char* f : {"goodsid", "code", "fullname", "unitid", "unitName", "rate", "barcode", "qty", "Price",
                          "Total", "discount", "s_id", "s_orderid", "ph", "yxqdate", "goodspc", "comment",
                          "IntoStock_id", "IntoStockname"})
      g.addColumn(QLatin1String(f), QLatin1String(f), true, 80, 0);
    g.setRowCount(rows);
    g.setFocusedRow(0);
  }

  static DataSet& Query(const QString& sql) {
    static DataSet ds;
    dmMain().ExecQuery(sql, ds);
    return ds;
  }
  static QString Scalar(const QString& sql) { return Query(sql).field(0).asString(); }
  static bool Asked(const ScriptedDialogs& s, const QString& kind) { return s.last(kind) != nullptr; }
};

PageFeatureSet Options() { return MakeFeatures({4, 9, 55, 57}); }
// The picker as a purchase receipt opens it, on warehouse 1.
GoodsPickArgs ReceiptPick() {
  GoodsPickArgs a;
  a.options = Options();
  a.billType = 5;
  a.warehouseId = 1;
  return a;
}

// ------------------------------------------------------------ goods picker

TEST_F(PickersTest, SearchWithOneLeafHitWritesTheGoodsWithoutTheDialog) {
  ScriptedDialogs dialogs;  // the picker dialog would be cancelled
  BandedGrid g;
  BuildLines(g);
  g.setCellValue("qty", 0, Value(3.0));
  g.setCellValue("s_id", 0, Value(77));
  GridPickerLines lines(g);
  PageFeatureSet opt = Options();
  ASSERT_TRUE(SelectGoods(opt, 5, 1, &lines, "SP0105", 101, false, FormatDate(QDate::currentDate()), Money::fromDouble(0.95), false));
  EXPECT_FALSE(Asked(dialogs, "selectgoods"));
  EXPECT_EQ(g.cellValue("goodsid", 0).toInt(), 105);
  EXPECT_EQ(g.cellValue("code", 0).toString(), "SP0105");
  EXPECT_GT(g.cellValue("unitid", 0).toInt(), 0);
  EXPECT_EQ(g.cellValue("qty", 0).toDouble(), 3.0);       // the quantity is never written
  EXPECT_EQ(g.cellValue("s_id", 0).toInt(), 0);           // no longer points to a source line
  EXPECT_DOUBLE_EQ(g.cellValue("discount", 0).toDouble(), 0.95);  // the document's default into the empty cell
  const double price = GetGoodsPrice(0, 5, 105, 101, g.cellValue("unitid", 0).toInt(), FormatDate(QDate::currentDate()));
  EXPECT_DOUBLE_EQ(g.cellValue("Price", 0).toDouble(), price);
  EXPECT_EQ(g.rowCount(), 2);  // the last row was written: one empty row added
  EXPECT_EQ(g.focusedRow(), 0);
}

// The discount written into the line: an empty cell takes the document's
// default when it lies in (0, 1], else the looked-up discount while the
// column shows and 1 while it is hidden; a filled cell takes the detail
// record's (1 for SP0105 on the stand-in). Type 14 takes the price of the
// detail record (the latest purchase price 2.5) instead of the price lookup.
TEST_F(PickersTest, DiscountAndPriceWrittenByDocumentTypeAndCell) {
  ScriptedDialogs dialogs;
  struct Case {
    int type;
    double defaultDiscount;
    bool discountShown;
    double before;  // < 0: empty cell
    double discount;
  } cases[] = {{5, 0.95, true, -1, 0.95}, {5, 1.0, false, -1, 1.0},  {5, 0, false, -1, 1.0},
               {5, 1.2, false, -1, 1.0},   {5, 0, true, -1, 1.0},    {5, 0.95, true, 0.8, 1.0},
               {14, 0.9, true, -1, 0.9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.defaultDiscount << " " << c.discountShown << " " << c.before);
    BandedGrid g;
    BuildLines(g);
    g.setCellValue("Total", 0, Value(7.0));
    if (c.before >= 0) g.setCellValue("discount", 0, Value(c.before));
    g.setColumnVisible(g.columnIndex("discount"), c.discountShown);
    GridPickerLines lines(g);
    PageFeatureSet opt = Options();
    ASSERT_TRUE(SelectGoods(opt, c.type, 1, &lines, "SP0105", 0, false, "2026-01-05",
                            Money::fromDouble(c.defaultDiscount), false));
    EXPECT_DOUBLE_EQ(g.cellValue("discount", 0).toDouble(), c.discount);
    const double looked = GetGoodsPrice(0, c.type, 105, 0, g.cellValue("unitid", 0).toInt(), "2026-01-05");
    EXPECT_DOUBLE_EQ(g.cellValue("Price", 0).toDouble(), c.type == 14 ? 2.5 : looked);
    EXPECT_DOUBLE_EQ(g.cellValue("Total", 0).toDouble(), 7.0);  // no total in the detail record
  }
}

// Among several search hits the exact code wins before the dialog is first
// shown; once shown, the same text lists every hit. A goods whose approval
// number has expired is refused with option 2046 and nothing is written.
TEST_F(PickersTest, ExactCodeWinsOnlyBeforeTheDialogAndExpiredApprovalIsRefused) {
  const server::ProcHandler original = server::ProcRegistry::instance().find("PX_Get_Goods");
  test::ReplacedProc goods("PX_Get_Goods", [original](server::ProcContext& c) {
    if (c.param("QueryType") == "XZSPALL" && FilterString(c.param("goodsStr")).value("allfilter") == "X1") {
      DataSet ds;
      for (const char* f : {"goodsid", "sonnum", "par_id", "code", "fullName", "ispizhunwenhaoyouxiaoqi", "pizhunwenhaoyouxiaoqizhi"})
        ds.addFieldDef(f, FieldType::String, 20);
      ds.createDataSet();
      ds.appendRecord({Value("101"), Value("0"), Value("6"), Value("X10"), Value("甲"), Value("0"), Value("")});
      ds.appendRecord({Value("102"), Value("0"), Value("6"), Value("X1"), Value("乙"), Value("1"), Value("2000-01-01")});
      ds.appendRecord({Value("103"), Value("0"), Value("6"), Value("X11"), Value("丙"), Value("0"), Value("")});
      c.setDataSet(ds);
      return;
    }
    original(c);
  });
  ScriptedDialogs dialogs;
  BandedGrid g;
  BuildLines(g);
  GridPickerLines lines(g);
  PageFeatureSet opt = Options();
  EXPECT_TRUE(SelectGoods(opt, 5, 1, &lines, "X1", 0, false, QString(), Money(), false));
  EXPECT_FALSE(Asked(dialogs, "selectgoods"));
  EXPECT_EQ(g.cellValue("goodsid", 0).toInt(), 102);

  GoodsPickArgs a = ReceiptPick();
  TfrmSelectGoods dlg(a, &lines);
  dlg.edSearch()->setText("X1");
  dlg.RunQuery();
  EXPECT_EQ(dlg.grid()->rowCount(), 1);
  dialogs.cancel();
  EXPECT_FALSE(dlg.Execute());  // shown once
  dlg.RunQuery();
  EXPECT_EQ(dlg.grid()->rowCount(), 3);

  Sys().SysOptions[2046] = true;
  BandedGrid g2;
  BuildLines(g2);
  GridPickerLines lines2(g2);
  EXPECT_TRUE(SelectGoods(opt, 5, 1, &lines2, "X1", 0, false, QString(), Money(), false));
  Sys().SysOptions[2046] = false;
  goods.restore();
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "商品[ 乙 ]已过批准文号有效期，不能录入该商品。");
  EXPECT_EQ(g2.cellValue("goodsid", 0).toInt(), 0);
}

// The visible buttons follow the query button at 70-pixel steps; a button
// switched off leaves no gap.
TEST_F(PickersTest, ButtonsFollowTheQueryButtonAtSeventyPixelSteps) {
  BandedGrid g;
  BuildLines(g);
  GridPickerLines lines(g);
  for (bool add : {true, false}) {
    GoodsPickArgs a = ReceiptPick();
    a.options = add ? Options() : MakeFeatures({9, 55, 57});
    TfrmSelectGoods dlg(a, &lines);
    dlg.resize(760, 480);
    dlg.show();
    QApplication::processEvents();
    const int x0 = dlg.btnQuery()->x();
    std::vector<QPushButton*> shown;
    if (add) shown.push_back(dlg.btnAdd());
    shown.push_back(dlg.btnOK());
    shown.push_back(dlg.btnExit());
    EXPECT_EQ(dlg.btnAdd()->isVisible(), add);
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i]->y(), dlg.btnQuery()->y());
      EXPECT_EQ(shown[i]->x() - x0, 70 * int(i + 1)) << shown[i]->text().toStdString();
    }
  }
}

// "列表显示" from the popup: cancelled nothing, the whole list, one class, a
// goods row refused; "层级显示" goes back to the classes.
TEST_F(PickersTest, ListDisplayFromThePopup) {
  ScriptedDialogs dialogs;
  BandedGrid g;
  BuildLines(g);
  GridPickerLines lines(g);
  GoodsPickArgs a = ReceiptPick();
  TfrmSelectGoods dlg(a, &lines);
  dlg.RunQuery();
  auto* menu = dlg.findChild<QMenu*>("pmGoods");
  ASSERT_NE(menu, nullptr);
  auto action = [menu](const QString& text) -> QAction* {
    for (QAction* x : menu->actions())
      if (x->text() == text) return x;
    return nullptr;
  };
  ASSERT_NE(action("列表显示"), nullptr);
  dlg.grid()->setFocusedRow(0);  // the class 食品饮料 (id 1)
  dialogs.cancel();
  action("列表显示")->trigger();
  EXPECT_FALSE(dlg.ListMode());
  EXPECT_EQ(dialogs.last("listtype")->buttons.value(1), "部分列表(食品饮料)");

  dialogs.answer(2);
  action("列表显示")->trigger();
  EXPECT_TRUE(dlg.ListMode());
  EXPECT_EQ(FilterString(dlg.Params().value("goodsStr")).value("isList"), "1");
  EXPECT_EQ(FilterString(dlg.Params().value("goodsStr")).value("par_id"), "1");
  const int inClass = dlg.grid()->rowCount();
  EXPECT_GT(inClass, 20);
  ASSERT_NE(action("层级显示"), nullptr);
  action("层级显示")->trigger();
  EXPECT_FALSE(dlg.ListMode());
  EXPECT_EQ(dlg.grid()->rowCount(), 5);  // the top classes again

  dialogs.answer(1);
  action("列表显示")->trigger();
  EXPECT_TRUE(dlg.ListMode());
  EXPECT_FALSE(FilterString(dlg.Params().value("goodsStr")).contains("par_id"));
  EXPECT_GT(dlg.grid()->rowCount(), inClass);

  dialogs.answer(2);  // a goods row cannot be listed alone
  action("层级显示")->trigger();
  dlg.EnterRow(0);
  dlg.EnterRow(0);  // 饮料: its goods
  ASSERT_EQ(dlg.grid()->cellValue("sonnum", 0).toInt(), 0);
  action("列表显示")->trigger();
  EXPECT_FALSE(dlg.ListMode());
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, kListOnlyClass);
}

// The current cell stays in the tick column: Right and a click on a goods
// field leave it there.
TEST_F(PickersTest, OnlyTheTickColumnTakesTheCurrentCell) {
  BandedGrid g;
  BuildLines(g);
  GridPickerLines lines(g);
  GoodsPickArgs a = ReceiptPick();
  TfrmSelectGoods dlg(a, &lines);
  dlg.resize(760, 480);
  dlg.show();
  dlg.RunQuery();
  QTableView* v = dlg.grid()->tableView();
  const int tick = dlg.grid()->columnIndex("selected");
  v->setFocus();
  v->setCurrentIndex(v->model()->index(0, tick));
  QTest::keyClick(v, Qt::Key_Right);
  EXPECT_EQ(v->currentIndex().column(), tick);
  const QModelIndex code = v->model()->index(1, dlg.grid()->columnIndex("code"));
  QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, v->visualRect(code).center());
  EXPECT_EQ(v->currentIndex().column(), tick);
  EXPECT_EQ(v->currentIndex().row(), 1);
}

TEST_F(PickersTest, SeveralHitsOpenTheDialogAndTheAnswerPicks) {
  ScriptedDialogs dialogs;
  dialogs.answerTexts({"SP0103"});
  BandedGrid g;
  BuildLines(g);
  GridPickerLines lines(g);
  PageFeatureSet opt = Options();
  ASSERT_TRUE(SelectGoods(opt, 5, 1, &lines, "SP010", 0, false, QString(), Money(), false));
  const AskedDialog* a = dialogs.last("selectgoods");
  ASSERT_NE(a, nullptr);
  EXPECT_GE(a->buttons.size(), 9);
  EXPECT_EQ(g.cellValue("goodsid", 0).toInt(), 103);

  ScriptedDialogs none;  // cancelled: nothing written
  BandedGrid g2;
  BuildLines(g2);
  GridPickerLines lines2(g2);
  EXPECT_FALSE(SelectGoods(opt, 5, 1, &lines2, "SP010", 0, false, QString(), Money(), false));
  EXPECT_EQ(g2.cellValue("goodsid", 0).toInt(), 0);
  EXPECT_FALSE(SelectGoods(opt, 5, 1, nullptr, "SP0105", 0, false, QString(), Money(), false));
}

TEST_F(PickersTest, TypedSearchTextTravelsEscaped) {
  BandedGrid g;
  BuildLines(g);
  GridPickerLines lines(g);
  GoodsPickArgs a;
  a.billType = 5;
  a.warehouseId = 1;
  TfrmSelectGoods dlg(a, &lines);
  dlg.edSearch()->setText("abc;isstop=1");
  dlg.PrepareQuery();
  const FilterString goods(dlg.Params().value("goodsStr"));
  EXPECT_EQ(goods.value("allfilter"), "abc;isstop=1");
  EXPECT_EQ(goods.value("isstop"), "0");
  EXPECT_TRUE(dlg.Params().value("goodsStr").contains("%3B"));
}

TEST_F(PickersTest, QueryVariantsByDocumentTypeAndCustodyKind) {
  BandedGrid g;
  BuildLines(g);
  GridPickerLines lines(g);
  struct Case {
    int type;
    qint64 warehouse;
    const char* queryType;
    const char* typeId;  // "" none
    bool goodsOnly;
  } cases[] = {{5, 1, "XZSPALL", "", false}, {57, 1, "SWCK", "", true}, {36, 1, "QTKC", "1", true},
               {54, -5, "QTKC", "5", true},  {53, 1, "XZSPALL", "", true},  {46, -3, "QTKC", "3", true}, {73, 1, "XZSPALL", "", false}};
  for (const Case& c : cases) {
    GoodsPickArgs a;
    a.billType = c.type;
    a.warehouseId = c.warehouse;
    a.partnerId = 121;
    TfrmSelectGoods dlg(a, &lines);
    dlg.PrepareQuery();
    SCOPED_TRACE(c.type);
    EXPECT_EQ(dlg.Params().value("QueryType"), QLatin1String(c.queryType));
    const FilterString filter(dlg.Params().value("Filter"));
    EXPECT_EQ(filter.value("typeid"), QLatin1String(c.typeId));
    EXPECT_EQ(FilterString(dlg.Params().value("goodsStr")).contains("sptype"), c.goodsOnly);
    if (*c.typeId) {
      EXPECT_EQ(FilterString(dlg.Params().value("wldwStr")).value("id"), "121");
    }
    if (c.type == 73) {
      EXPECT_EQ(FilterString(dlg.Params().value("goodsStr")).value("costmode"), "1");
    }
  }
}

TEST_F(PickersTest, BarcodesFindTheGoodsAndItsUnit) {
  ScriptedDialogs dialogs;
  BandedGrid g;
  BuildLines(g);
  GridPickerLines lines(g);
  PageFeatureSet opt = Options();
  EXPECT_FALSE(SelectGoodsByCode(opt, 5, 1, &lines, "0000000000000", 0, false, QString()));
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, kNoSuchBarcode);
  EXPECT_FALSE(SelectGoodsByCode(opt, 5, 1, &lines, "   ", 0, false, QString()));

  const QString carton = Scalar("SELECT Barcode FROM baseGoodsUnit WHERE Goodsid = 120 AND fzdwid = 1");
  ASSERT_FALSE(carton.isEmpty());
  ASSERT_TRUE(SelectGoodsByCode(opt, 5, 1, &lines, carton, 0, false, QString()));
  EXPECT_EQ(g.cellValue("goodsid", 0).toInt(), 120);
  EXPECT_EQ(g.cellValue("unitName", 0).toString(), "箱");
  EXPECT_GT(g.cellValue("rate", 0).toDouble(), 1.0);
}

TEST_F(PickersTest, DuplicateGoodsAskedAndRefusedWithOption2049) {
  Sys().SysOptions[2049] = true;
  BandedGrid g;
  BuildLines(g, 2);
  g.setCellValue("goodsid", 0, Value(105));
  g.setFocusedRow(1);
  int notified = 0;
  GridPickerLines lines(g, {}, [&notified] { ++notified; });
  PageFeatureSet opt = Options();
  ScriptedDialogs dialogs;
  dialogs.answer(2);  // 否(&C)
  SelectGoods(opt, 5, 1, &lines, "SP0105", 0, false, QString(), Money(), true);
  ASSERT_NE(dialogs.last("choice"), nullptr);
  EXPECT_TRUE(dialogs.last("choice")->text.startsWith("第 1 行已经添加了[ "));
  EXPECT_EQ(g.cellValue("goodsid", 1).toInt(), 0);
  EXPECT_EQ(notified, 0);
  dialogs.answer(1);  // 是(&O)
  ASSERT_TRUE(SelectGoods(opt, 5, 1, &lines, "SP0105", 0, false, QString(), Money(), true));
  EXPECT_EQ(g.cellValue("goodsid", 1).toInt(), 105);
  EXPECT_EQ(notified, 1);
  Sys().SysOptions[2049] = false;
}

TEST_F(PickersTest, BarcodeOfAClassIsRefused) {
  // the stand-in never names a class by a barcode; a server that does is refused
  const server::ProcHandler original = server::ProcRegistry::instance().find("PX_Get_Goods");
  test::ReplacedProc goods("PX_Get_Goods", [original](server::ProcContext& c) {
    if (FilterString(c.param("goodsStr")).value("barcode") == "CLASS-6") {
      DataSet ds;
      for (const char* f : {"goodsid", "sonnum", "code", "fullname"}) ds.addFieldDef(f, FieldType::String, 20);
      ds.createDataSet();
      ds.appendRecord({Value("6"), Value("20"), Value("0101"), Value("饮料")});
      c.setDataSet(ds);
      return;
    }
    original(c);
  });
  ScriptedDialogs dialogs;
  BandedGrid g;
  BuildLines(g);
  GridPickerLines lines(g);
  PageFeatureSet opt = Options();
  EXPECT_FALSE(SelectGoodsByCode(opt, 5, 1, &lines, "CLASS-6", 0, false, QString()));
  goods.restore();
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, kBarcodeIsClass);
  EXPECT_EQ(g.cellValue("goodsid", 0).toInt(), 0);
}

TEST_F(PickersTest, TickedClassWritesAllItsGoodsInConsecutiveRows) {
  BandedGrid g;
  BuildLines(g);
  GridPickerLines lines(g);
  GoodsPickArgs a = ReceiptPick();
  TfrmSelectGoods dlg(a, &lines);
  dlg.RunQuery();
  ASSERT_EQ(dlg.grid()->rowCount(), 5);  // the top classes
  EXPECT_EQ(dlg.btnExit()->text(), "退出(&C)");
  dlg.EnterRow(0);                        // 食品饮料
  EXPECT_EQ(dlg.ClassId(), 1);
  EXPECT_EQ(dlg.btnExit()->text(), "返回(&C)");
  ASSERT_EQ(dlg.grid()->rowCount(), 2);  // 饮料, 休闲食品
  dlg.EnterRow(1);                        // 休闲食品: its goods
  EXPECT_GT(dlg.grid()->rowCount(), 2);
  dlg.btnExitClick();                     // up one level again
  EXPECT_EQ(dlg.ClassId(), 1);
  EXPECT_EQ(dlg.grid()->focusedRow(), 1);  // the row used there
  dlg.TickRow(0);                         // the class 饮料 (20 goods)
  dlg.btnOKClick();
  EXPECT_TRUE(dlg.Confirmed());
  EXPECT_EQ(g.rowCount(), 21);
  EXPECT_EQ(g.cellValue("goodsid", 0).toInt(), 101);
  EXPECT_EQ(g.cellValue("goodsid", 19).toInt(), 120);
  EXPECT_EQ(g.focusedRow(), 19);
  // the remembered class of a later picker
  EXPECT_EQ(GoodsPickerMemory::instance().classId, 1);
}

TEST_F(PickersTest, ChooseClassWritesTheFocusedOrTheShownClass) {
  {
    BandedGrid g;
    BuildLines(g);
    GridPickerLines lines(g);
    GoodsPickArgs a;
    a.options = Options();  // without bit 56 the button stays hidden
    TfrmSelectGoods dlg(a, &lines);
    EXPECT_TRUE(dlg.btnClass()->isHidden());
  }
  GoodsPickArgs a;
  a.options = MakeFeatures({4, 9, 55, 56, 57});
  a.billType = 5;
  a.warehouseId = 1;
  {
    // the focused class row: its goods, the other ticks dropped
    BandedGrid g;
    BuildLines(g);
    GridPickerLines lines(g);
    TfrmSelectGoods dlg(a, &lines);
    EXPECT_FALSE(dlg.btnClass()->isHidden());
    dlg.RunQuery();
    dlg.EnterRow(0);  // 食品饮料: 饮料, 休闲食品
    dlg.TickRow(1);
    dlg.grid()->setFocusedRow(0);
    dlg.btnClassClick();
    EXPECT_TRUE(dlg.Confirmed());
    EXPECT_EQ(g.rowCount(), 21);  // the 20 goods of 饮料 and the empty row after them
    EXPECT_EQ(g.cellValue("goodsid", 0).toInt(), 101);
    EXPECT_EQ(g.cellValue("goodsid", 19).toInt(), 120);
    EXPECT_EQ(g.focusedRow(), 19);
  }
  {
    // a goods row inside a class: the class shown
    BandedGrid g;
    BuildLines(g);
    GridPickerLines lines(g);
    TfrmSelectGoods dlg(a, &lines);
    dlg.RunQuery();
    dlg.EnterRow(0);
    dlg.EnterRow(0);  // 饮料: its goods
    ASSERT_EQ(dlg.grid()->rowCount(), 20);
    dlg.grid()->setFocusedRow(5);
    dlg.btnClassClick();
    EXPECT_TRUE(dlg.Confirmed());
    EXPECT_EQ(g.rowCount(), 21);
    EXPECT_EQ(g.cellValue("goodsid", 0).toInt(), 101);
    EXPECT_EQ(g.cellValue("goodsid", 19).toInt(), 120);
  }
  {
    // a goods row of the whole list has no class to take
    ScriptedDialogs dialogs;
    BandedGrid g;
    BuildLines(g);
    GridPickerLines lines(g);
    TfrmSelectGoods dlg(a, &lines);
    dlg.SetListMode(true, 0);
    ASSERT_GT(dlg.grid()->rowCount(), 0);
    ASSERT_EQ(dlg.grid()->cellValue("sonnum", dlg.grid()->focusedRow()).toInt(), 0);
    dlg.btnClassClick();
    EXPECT_FALSE(dlg.Confirmed());
    ASSERT_NE(dialogs.last("info"), nullptr);
    EXPECT_EQ(dialogs.last("info")->text, kChooseClass);
    EXPECT_EQ(g.cellValue("goodsid", 0).toInt(), 0);
  }
}

TEST_F(PickersTest, PickerIndicatorsAndEmptyTexts) {
  GoodsPickArgs a = ReceiptPick();
  BandedGrid lineGrid;
  BuildLines(lineGrid);
  GridPickerLines lines(lineGrid);
  TfrmSelectGoods dlg(a, &lines);
  dlg.RunQuery();  // the top classes
  dlg.grid()->setFocusedRow(1);
  EXPECT_EQ(dlg.grid()->rowIndicator(0).text, "1*  ");
  EXPECT_EQ(dlg.grid()->rowIndicator(1).text, "2*→");
  EXPECT_EQ(dlg.grid()->rowIndicator(1).color, QColor(0, 0, 128));
  EXPECT_EQ(dlg.grid()->indicatorWidth(), 45);
  dlg.EnterRow(0);
  dlg.EnterRow(0);  // goods rows
  dlg.grid()->setFocusedRow(0);
  EXPECT_EQ(dlg.grid()->rowIndicator(0).text, "1 →");
  EXPECT_EQ(dlg.grid()->rowIndicator(1).text, "2   ");

  // a goods without batches in stock
  TfrmSelectGoodsPC batches(999999, 1, &lines, 0);
  batches.LoadBatches();
  EXPECT_EQ(batches.grid()->rowCount(), 0);
  EXPECT_EQ(batches.grid()->emptyText(), "库存中没有批次");
  EXPECT_EQ(batches.grid()->indicatorWidth(), 40);
}

// The picker's keys as a user presses them: Down takes the keys into the
// list, Enter on a class goes into it, Esc goes up wherever the keys are and
// closes at the top, Enter in the find box asks again (it takes nothing),
// text typed in the list goes on in the find box, and the popup carries the
// actions of the buttons shown.
TEST_F(PickersTest, GoodsPickerKeys) {
  ScriptedDialogs dialogs;  // a message would be answered, and fail the test below
  using test::FocusedWidget;
  using test::PressKey;
  GoodsPickArgs a = ReceiptPick();
  BandedGrid lineGrid;
  BuildLines(lineGrid);
  GridPickerLines lines(lineGrid);
  TfrmSelectGoods dlg(a, &lines);
  dlg.RunQuery();
  dlg.show();
  dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  auto* find = dlg.findChild<QLineEdit*>("edSearch");
  ASSERT_TRUE(find);
  find->setFocus();
  PressKey(Qt::Key_Down);
  EXPECT_TRUE(dlg.grid()->isAncestorOf(FocusedWidget()));
  dlg.grid()->setFocusedRow(2);  // 文具办公, a class
  PressKey(Qt::Key_Return);
  EXPECT_EQ(dlg.ClassId(), 3);
  EXPECT_GT(dlg.grid()->rowCount(), 0);
  find->setFocus();  // Esc in the find box goes up too
  PressKey(Qt::Key_Escape);
  EXPECT_EQ(dlg.ClassId(), 0);
  EXPECT_TRUE(dlg.isVisible());
  // Enter twice on the same text asks twice and takes nothing
  find->setFocus();
  find->setText(Scalar("SELECT code FROM basegoods WHERE sonnum = 0 AND isPici = 0 ORDER BY id LIMIT 1"));
  PressKey(Qt::Key_Return);
  PressKey(Qt::Key_Return);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(lineGrid.cellValue("goodsid", 0).toString(), "");
  // a letter typed in the list goes on in the find box
  const QString asked = find->text();
  dlg.grid()->setFocus();
  test::TypeKeys("x");
  EXPECT_EQ(find->text(), asked + "x");
  EXPECT_EQ(FocusedWidget(), find);
  find->setText(asked);
  dlg.RunQuery();
  // the popup: 选中(&S) there takes the ticked row
  auto* menu = dlg.findChild<QMenu*>("pmGoods");
  ASSERT_TRUE(menu);
  emit menu->aboutToShow();
  QAction* take = nullptr;
  QStringList shown;
  for (QAction* x : menu->actions())
    if (x->isVisible() && !x->isSeparator()) {
      shown << x->text();
      if (x->text() == "选中(&S)") take = x;
    }
  EXPECT_TRUE(shown.contains("查询")) << shown.join(',').toStdString();
  EXPECT_TRUE(shown.contains("退出(&C)"));
  EXPECT_FALSE(shown.contains("选中一类"));  // its button is not shown here
  ASSERT_TRUE(take);
  dlg.TickRow(0);
  take->trigger();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_NE(lineGrid.cellValue("goodsid", 0).toString(), "");
  // at the top Esc closes
  TfrmSelectGoods top(a, &lines);
  top.RunQuery();
  top.show();
  top.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&top));
  top.grid()->setFocus();
  PressKey(Qt::Key_Escape);
  EXPECT_FALSE(top.isVisible());
  EXPECT_FALSE(top.Confirmed());
  EXPECT_TRUE(dialogs.asked().empty()) << dialogs.askedTexts().join(',').toStdString();
}

TEST_F(PickersTest, RememberedLevelOpensTheNextPickerThere) {
  BandedGrid g;
  BuildLines(g);
  GridPickerLines lines(g);
  GoodsPickArgs a;
  a.billType = 5;
  {
    TfrmSelectGoods dlg(a, &lines);
    dlg.SetRememberLevel(true);
    dlg.RunQuery();
    dlg.EnterRow(2);  // 文具办公
  }
  EXPECT_EQ(ConfigIni().readString("_CLIENT_", "SelectGoodsLeveal1"), "True");
  TfrmSelectGoods next(a, &lines);
  EXPECT_TRUE(next.RememberLevel());
  EXPECT_EQ(next.ClassId(), 3);
  next.SetRememberLevel(false);
  TfrmSelectGoods third(a, &lines);
  EXPECT_EQ(third.ClassId(), 0);
}

// A search text looks through every class, names, pinyin initials and
// barcodes alike, wherever the picker stands.
TEST_F(PickersTest, SearchLooksThroughEveryClassFromInsideAClass) {
  GoodsPickArgs a = ReceiptPick();
  BandedGrid lineGrid;
  BuildLines(lineGrid);
  GridPickerLines lines(lineGrid);
  TfrmSelectGoods dlg(a, &lines);
  dlg.RunQuery();
  dlg.EnterRow(0);  // 食品饮料
  dlg.EnterRow(0);  // 饮料
  ASSERT_EQ(dlg.ClassId(), 6);
  const QString chips = Scalar("SELECT BarCode FROM basegoods WHERE id = 121");  // 薯片, class 休闲食品
  struct Case {
    QString typed;
    int rows;
    qint64 goods;  // the first row's goods
  } cases[] = {{"kqs", 4, 101}, {"SP0121", 1, 121}, {chips, 1, 121}, {"薯片 50g", 1, 121}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    dlg.edSearch()->setText(c.typed);
    dlg.RunQuery();
    ASSERT_EQ(dlg.grid()->rowCount(), c.rows);
    EXPECT_EQ(dlg.grid()->cellValue("goodsid", 0).toInt(), c.goods);
  }
}

// ------------------------------------------------------------ batch picker

TEST_F(PickersTest, ExpiredBatchNeedsRight6018AndTheRemarkFillsOnlyAnEmptyNote) {
  tovrin::test::FixtureSql("UPDATE baseGoodsStock SET yxqdate = '2001-01-01', picibeizhu = '临期处理' WHERE goodsid = 102 AND stockid = 1");
  BandedGrid g;
  BuildLines(g, 2);
  g.setCellValue("comment", 0, Value("客户自提"));
  GridPickerLines lines(g);
  ScriptedDialogs dialogs;
  Sys().RightFlags["6018"] = false;
  {
    TfrmSelectGoodsPC dlg(102, 1, &lines, 0);
    dlg.LoadBatches();
    ASSERT_EQ(dlg.Batches().recordCount(), 1);
    EXPECT_EQ(dlg.lblWarehouse()->text().left(3), "仓库：");
    EXPECT_FALSE(dlg.ChooseFocused());
    ASSERT_NE(dialogs.last("info"), nullptr);
    EXPECT_EQ(dialogs.last("info")->text, kExpiredBatch);
    EXPECT_TRUE(g.cellValue("ph", 0).toString().isEmpty());
  }
  Sys().RightFlags["6018"] = true;
  dialogs.answer(1);
  ASSERT_TRUE(SelectGoodsBatch(102, 1, &lines, 0));
  EXPECT_FALSE(g.cellValue("ph", 0).toString().isEmpty());
  EXPECT_EQ(g.cellValue("yxqdate", 0).toString(), "2001-01-01");
  EXPECT_GT(g.cellValue("goodspc", 0).toInt(), 0);
  EXPECT_EQ(g.cellValue("comment", 0).toString(), "客户自提");  // the typed note stays
  g.setFocusedRow(1);
  dialogs.answer(1);
  ASSERT_TRUE(SelectGoodsBatch(102, 1, &lines, 0));
  EXPECT_EQ(g.cellValue("comment", 1).toString(), "临期处理");
  EXPECT_EQ(g.cellValue("IntoStock_id", 1).toInt(), 1);
  EXPECT_FALSE(SelectGoodsBatch(102, 1, nullptr, 0));
}

TEST_F(PickersTest, ValidUntilDatesAgainstToday) {
  const QString today = "2026-06-10";
  struct Case {
    const char* until;
    bool red, refused;
  } cases[] = {{"", false, false}, {"2026-06-10", true, false}, {"2026-06-09", true, true}, {"2026-06-11", false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(TfrmSelectGoodsPC::ExpiredBy(c.until, today, false), c.red) << c.until;
    EXPECT_EQ(TfrmSelectGoodsPC::ExpiredBy(c.until, today, true), c.refused) << c.until;
  }
}

// ------------------------------------------------------------ unit, quantity, price and accounts

TEST_F(PickersTest, UnitPageReturnsTheChosenUnitWithRateBarcodeAndPrice) {
  ScriptedDialogs dialogs;
  dialogs.answer(2);
  TfrmSelectGoodsFZXX dlg;
  dlg.Page = 0;
  dlg.GoodsId = 101;
  dlg.GoodsName = "矿泉水 330ml";
  ASSERT_TRUE(dlg.Execute());
  EXPECT_EQ(dialogs.last("fzxx")->buttons, QStringList({"瓶", "箱"}));
  DataSet& u = dlg.cdsgoods();
  EXPECT_EQ(u.fieldByName("unit").asString(), "箱");
  EXPECT_DOUBLE_EQ(u.fieldByName("rate").asFloat(), 24);
  EXPECT_FALSE(u.fieldByName("barcode").asString().isEmpty());
  EXPECT_GT(u.fieldByName("price").asFloat(), 0);
  // each unit shows its rate and its price beside its name
  BandedGrid* g = dlg.gridUnits();
  ASSERT_EQ(g->rowCount(), 2);
  EXPECT_TRUE(g->isColumnVisible("rate") && g->isColumnVisible("price"));
  EXPECT_EQ(g->model()->displayText(1, g->columnIndex("rate")), "24");
  EXPECT_EQ(g->model()->displayText(1, g->columnIndex("price")), FormatNumber(u.fieldByName("price").asFloat(), NumberKind::Price));

  // a goods without units: the empty page says so
  TfrmSelectGoodsFZXX none;
  none.Page = 0;
  none.GoodsId = 999999;
  none.GoodsName = "无单位商品";
  none.PreparePage();
  EXPECT_EQ(none.gridUnits()->rowCount(), 0);
  EXPECT_EQ(none.gridUnits()->emptyText(), "[无单位商品]没有设置多单位");
}

TEST_F(PickersTest, QuantityPageOrdersUnitsByRateAndSplitsTheQuantity) {
  // a unit of rate 6 added after the carton of 24
  tovrin::test::FixtureSql("INSERT INTO baseGoodsUnit(Goodsid, unit, rate, fzdwid, Barcode) VALUES(104, '盒', 6, 2, '')");
  ScriptedDialogs dialogs;
  TfrmSelectGoodsFZXX dlg;
  dlg.Page = 1;
  dlg.GoodsId = 104;
  dlg.Qty = 300;
  dlg.PreparePage();
  BandedGrid* q = dlg.gridQty();
  EXPECT_EQ(q->cellValue("unit", 1).toString(), "盒");
  EXPECT_EQ(q->cellValue("unit", 2).toString(), "箱");
  EXPECT_DOUBLE_EQ(q->cellValue("rate", 0).toDouble(), 1);
  EXPECT_DOUBLE_EQ(q->cellValue("qty", 2).toDouble(), 12);  // 12 x 24 = 288
  EXPECT_DOUBLE_EQ(q->cellValue("qty", 1).toDouble(), 2);   // 2 x 6 = 12
  EXPECT_DOUBLE_EQ(q->cellValue("qty", 0).toDouble(), 0);
  dialogs.answerTexts({"5", "1", "1"});
  ASSERT_TRUE(dlg.Execute());
  EXPECT_DOUBLE_EQ(dlg.Qty, 35);  // 5 + 6 + 24
}

TEST_F(PickersTest, PricePageFollowsTheCostRight) {
  TfrmSelectGoodsFZXX dlg;
  dlg.Page = 2;
  dlg.GoodsId = 101;
  dlg.UnitId = Scalar("SELECT id FROM baseGoodsUnit WHERE Goodsid = 101 AND fzdwid = 0").toLongLong();
  auto kinds = [&] {
    dlg.PreparePage();
    QStringList k;
    for (int r = 0; r < dlg.gridPrice()->rowCount(); ++r) k << dlg.gridPrice()->cellValue("kind", r).toString();
    return k;
  };
  Sys().RightFlags["6003"] = false;
  QStringList k = kinds();
  EXPECT_TRUE(k.contains("最低售价"));
  EXPECT_FALSE(k.contains("库存均价"));
  Sys().RightFlags["6003"] = true;
  k = kinds();
  EXPECT_TRUE(k.contains("库存均价"));
  EXPECT_TRUE(k.contains("最近折前进价"));
  ScriptedDialogs dialogs;
  dialogs.answer(1);
  ASSERT_TRUE(dlg.Execute());
  EXPECT_DOUBLE_EQ(dlg.Price, dlg.gridPrice()->cellValue("price", 0).toDouble());
}

TEST_F(PickersTest, AccountPageSplitsThePayment) {
  TfrmSelectGoodsFZXX dlg;
  dlg.Page = 3;
  dlg.AccountQueryKey = "付款账户";
  dlg.LoadAccounts(0, 0);
  ASSERT_GE(dlg.gridAccounts()->rowCount(), 2);
  const QString first = dlg.gridAccounts()->cellValue("fullname", 0).toString();
  struct Case {
    QStringList amounts;
    bool ok;
    const char* name;  // "" none, "*" the first account
    double total;
  } cases[] = {{{"100", "50"}, true, "多账户", 150}, {{"100", "0"}, true, "*", 100},
               {{"0", "0"}, true, "", 0},          {{"100", "-5"}, false, "", 0}};
  for (const Case& c : cases) {
    ScriptedDialogs dialogs;
    dialogs.answerTexts(c.amounts);
    SCOPED_TRACE(c.amounts.join(",").toStdString());
    EXPECT_EQ(dlg.Execute(), c.ok);
    if (!c.ok) {
      EXPECT_EQ(dialogs.last("info")->text, kNegativeAmount);
      continue;
    }
    EXPECT_EQ(dlg.GoodsName, QLatin1String(c.name) == QLatin1String("*") ? first : QString::fromUtf8(c.name));
    EXPECT_DOUBLE_EQ(dlg.AccountTotal, c.total);
    EXPECT_EQ(dlg.AccountId != 0, QLatin1String(c.name) == QLatin1String("*"));
  }
}

TEST_F(PickersTest, AccountPageShowsTheStoredAmountsOfADocument) {
  DataSet& row = Query("SELECT id, km_id, abs(dbTotal - LendTotal) AS total, type FROM djKmDetail WHERE km_id > 0 ORDER BY rid");
  ASSERT_FALSE(row.isEmpty());
  const qint64 bill = row.field(0).asInteger(), km = row.field(1).asInteger();
  const double total = row.field(2).asFloat();
  const int type = int(row.field(3).asInteger());
  TfrmSelectGoodsFZXX dlg;
  dlg.Page = 3;
  dlg.AccountQueryKey = "收款账户";
  dlg.LoadAccounts(bill, type);
  BandedGrid* g = dlg.gridAccounts();
  int found = 0;
  for (int r = 0; r < g->rowCount(); ++r) {
    if (g->cellValue("id", r).toInt() == km) {
      EXPECT_DOUBLE_EQ(g->cellValue("total", r).toDouble(), total);
      ++found;
    } else {
      EXPECT_DOUBLE_EQ(g->cellValue("total", r).toDouble(), 0);
    }
  }
  EXPECT_EQ(found, 1);
  dlg.LoadAccounts(0, 0);  // reset: every amount 0
  for (int r = 0; r < g->rowCount(); ++r) EXPECT_DOUBLE_EQ(g->cellValue("total", r).toDouble(), 0);
}

// ------------------------------------------------------------ document picker

TEST_F(PickersTest, OrderPickerReturnsOnlyTheOpenLinesOfThePartlyReceivedOrder) {
  DataSet& order = Query("SELECT id, code FROM djindex WHERE djType = 8 AND dj_state = 2 AND wldw_id = 101");
  ASSERT_EQ(order.recordCount(), 1);
  const qint64 orderId = order.field(0).asInteger();
  const QString orderCode = order.field(1).asString();
  const int lineCount = Scalar(QStringLiteral("SELECT count(*) FROM djList WHERE id = %1").arg(orderId)).toInt();

  ScriptedDialogs dialogs;
  const QString begin = FormatDate(QDate::currentDate().addDays(-120));
  dialogs.answerTexts({begin, FormatDate(QDate::currentDate()), "0", "", ""});
  TfrmSelectBill picker;
  picker.SourceTypes = "(8)";
  picker.ExtraFilter = ";wldw_id=101";
  ASSERT_TRUE(picker.LoadBills(true));
  EXPECT_EQ(picker.Params().value("filter").left(17), ";isred=1;isOver=0");
  EXPECT_EQ(picker.Params().value("BeginDate"), begin);
  ASSERT_EQ(picker.RowCount(), 1);
  EXPECT_EQ(picker.lbltitle()->text(), "选择单据");

  picker.btnqzwcClick();  // nothing ticked
  EXPECT_EQ(dialogs.last("info")->text, kChooseBill);
  EXPECT_FALSE(picker.LinesMode());

  dialogs.answerTexts({orderCode});
  ASSERT_TRUE(picker.Execute());
  EXPECT_EQ(picker.ChosenBills, QStringLiteral(" (%1, 0)").arg(orderId));
  EXPECT_EQ(picker.cdsx().fieldByName("id").asInteger(), orderId);
  DataSet& lines = picker.cdsDown();
  EXPECT_EQ(lines.recordCount(), lineCount - 1);  // the fully received line is not offered
  for (lines.first(); !lines.eof(); lines.next()) {
    EXPECT_EQ(lines.fieldByName("s_id").asInteger(), orderId);
    EXPECT_GT(lines.fieldByName("s_orderid").asInteger(), 0);
    EXPECT_GT(lines.fieldByName("qty").asFloat(), 0);
  }
}

TEST_F(PickersTest, LinesModeNeedsATickAndExitGoesBackToTheList) {
  ScriptedDialogs dialogs;
  TfrmSelectBill picker;
  picker.SourceTypes = "(5)";
  picker.BeginDate = FormatDate(QDate::currentDate().addDays(-120));
  picker.EndDate = FormatDate(QDate::currentDate());
  ASSERT_TRUE(picker.LoadBills(false));
  ASSERT_GT(picker.RowCount(), 1);
  picker.TickRow(1);
  picker.TickRow(0);
  const qint64 first = picker.GetCellValue("id", 0).toInt();
  picker.btnqzwcClick();
  ASSERT_TRUE(picker.LinesMode());
  EXPECT_TRUE(picker.ChosenBills.startsWith(QStringLiteral(" (%1,").arg(first)));
  EXPECT_EQ(picker.lbltitle()->text(), "选择商品");
  ASSERT_GT(picker.RowCount(), 0);
  EXPECT_TRUE(picker.RowTicked(0));
  picker.SelectAllRows(false);
  picker.btnqzwcClick();
  EXPECT_EQ(dialogs.last("info")->text, kChooseLines);
  EXPECT_FALSE(picker.OK);
  picker.btnExitClick();
  EXPECT_FALSE(picker.LinesMode());
  EXPECT_EQ(picker.lbltitle()->text(), "选择单据");
}

TEST_F(PickersTest, FilterDialogKeepsTheDatesOnlyWhenAskedAndConfirmed) {
  Sys().DefaultBeginDate = "2026-01-01";
  Sys().DefaultEndDate = "2026-01-31";
  TfrmSelectItems_Other12 dlg;
  {
    ScriptedDialogs dialogs;
    dialogs.cancel();
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(dialogs.last("selectbillfilter")->values, QStringList({"2026-01-01", "2026-01-31"}));
  }
  {
    ScriptedDialogs dialogs;
    dialogs.answerTexts({"2026-02-01", "2026-02-10", "0"});
    EXPECT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.BeginDate, "2026-02-01");
    EXPECT_EQ(Sys().DefaultBeginDate, "2026-01-01");
  }
  {
    ScriptedDialogs dialogs;
    dialogs.answerTexts({"2026-03-05", "2026-03-01", "1"});  // reversed, then nothing more
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(dialogs.last("info")->text, kDatesReversed);
    EXPECT_EQ(Sys().DefaultBeginDate, "2026-01-01");
  }
  ScriptedDialogs dialogs;
  dialogs.answerTexts({"2026-03-01", "2026-03-05", "1", "到货;isOver=1"});
  EXPECT_TRUE(dlg.Execute());
  EXPECT_EQ(Sys().DefaultBeginDate, "2026-03-01");
  EXPECT_EQ(Sys().DefaultEndDate, "2026-03-05");
  // each picker's part after OK, an empty one with its key 0 (before the first OK the department's is ";Other=1")
  for (const QString& part : {dlg.DepartmentPart, dlg.EmployeePart, dlg.WarehousePart, dlg.GoodsPart})
    EXPECT_EQ(part, ";id=0;issub=1;Other=1");
  EXPECT_EQ(TfrmSelectItems_Other12().DepartmentPart, ";Other=1");
  EXPECT_EQ(dlg.Summary(), "到货;isOver=1");
  Sys().KeepQueryDates = true;
}

// ------------------------------------------------------------ warning lists

TEST_F(PickersTest, NegativeStockListBlocksWithoutNegativeStockAllowed) {
  const QString list = "select 1 as row, 101 as sp_id, 5 as Qty, 0 as fzQty, -3 as fkcQty, 0 as fkcfzQty";
  Sys().SysOptions[2012] = true;
  struct Case {
    int kind;
    bool allowed;
    int answer;
    bool result;
    bool offered;
  } cases[] = {{1, true, 1, true, true},  {1, true, 0, false, true}, {1, false, 1, false, false},
               {0, false, 1, true, true}, {0, true, 0, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << c.allowed << c.answer);
    Sys().AllowNegativeStock = c.allowed;
    ScriptedDialogs dialogs;
    dialogs.answer(c.answer);
    EXPECT_EQ(ConfirmNegativeStock(c.kind, list), c.result);
    const AskedDialog* a = dialogs.last("warninglist");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->title, c.kind == 1 ? "负库存" : "虚拟负库存");
    EXPECT_EQ(a->buttons.contains("继续"), c.offered);
    EXPECT_EQ(a->values, QStringList({"101"}));
  }
  Sys().AllowNegativeStock = false;
  ScriptedDialogs dialogs;
  EXPECT_TRUE(ConfirmNegativeStock(1, QString()));
  EXPECT_FALSE(Asked(dialogs, "warninglist"));
}

TEST_F(PickersTest, PriceWarningKindsFiveAndSixCannotGoOn) {
  const QString list = "select 1 as row, 101 as sp_id, 1 as ck_id, 3.5 as Price1, 4 as Price2, 10 as Qty_, 12 as Qty";
  Sys().SysOptions[2035] = true;
  for (int kind = 1; kind <= 8; ++kind) {
    SCOPED_TRACE(kind);
    ScriptedDialogs dialogs;
    dialogs.answer(1);
    const bool blocked = kind == 5 || kind == 6;
    EXPECT_EQ(ConfirmPriceWarning(kind, list), !blocked);
    const AskedDialog* a = dialogs.last("warninglist");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->buttons.isEmpty(), blocked);
    EXPECT_TRUE(a->text.endsWith(blocked ? "不能过账！" : "是否继续？"));
  }
  TfrmBaseShowPrice page;
  page.Kind = 4;
  page.QueryText = list;
  page.Prepare();
  EXPECT_EQ(page.RowCount(), 1);
  EXPECT_FALSE(page.HasColumn("ck_id"));
  EXPECT_EQ(page.GetCellValue("sp_spqm", 0).toString(), Scalar("SELECT fullname FROM basegoods WHERE id = 101"));
  Sys().RightFlags["6010"] = false;
  TfrmBaseShowPrice limits;
  limits.Kind = 8;
  limits.Prepare();
  EXPECT_FALSE(limits.IsColumnVisible("Qty_"));
  EXPECT_TRUE(limits.HasColumn("ck_id"));
}

// ------------------------------------------------------------ screenshots

// Pictures of the goods picker and the document picker for a look by eye:
// written only when TOVRIN_SCREENS names a folder.
TEST_F(PickersTest, Screenshots) {
  const QString dir = qEnvironmentVariable("TOVRIN_SCREENS");
  if (dir.isEmpty()) GTEST_SKIP() << "TOVRIN_SCREENS not set";
  QDir().mkpath(dir);
  BandedGrid g;
  BuildLines(g);
  GridPickerLines lines(g);
  GoodsPickArgs a = ReceiptPick();
  TfrmSelectGoods goods(a, &lines);
  goods.RunQuery();
  goods.EnterRow(0);
  goods.EnterRow(0);
  goods.TickRow(1);
  goods.TickRow(2);
  goods.resize(900, 520);
  goods.show();
  QApplication::processEvents();
  EXPECT_TRUE(goods.grab().save(dir + "/goods_picker.png"));
  goods.hide();

  TfrmSelectBill bills;
  bills.SourceTypes = "(5)";
  bills.BeginDate = FormatDate(QDate::currentDate().addDays(-120));
  bills.EndDate = FormatDate(QDate::currentDate());
  ASSERT_TRUE(bills.LoadBills(false));
  bills.TickRow(0);
  bills.resize(1000, 520);
  bills.show();
  QApplication::processEvents();
  EXPECT_TRUE(bills.grab().save(dir + "/bill_picker_list.png"));
  bills.btnqzwcClick();
  QApplication::processEvents();
  EXPECT_TRUE(bills.grab().save(dir + "/bill_picker_lines.png"));
  bills.hide();

  Sys().AllowNegativeStock = false;
  for (int kind : {1, 0}) {
    TfrmBaseFKC fkc;
    fkc.Kind = kind;
    fkc.QueryText = "select 1 as row, 101 as sp_id, 5 as kcQty, 5 as Qty, 0 as fzQty, -2 as xnkcQty, -3 as fkcQty, 0 as fkcfzQty";
    fkc.Prepare();
    fkc.show();
    QApplication::processEvents();
    EXPECT_TRUE(fkc.grab().save(dir + QStringLiteral("/warning_fkc%1.png").arg(kind)));
  }
  TfrmBaseShowPrice price;
  price.Kind = 5;
  price.QueryText = "select 1 as row, 101 as sp_id, 1 as ck_id, 3.5 as Price1, 4 as Price2";
  price.Prepare();
  price.show();
  QApplication::processEvents();
  EXPECT_TRUE(price.grab().save(dir + "/warning_price5.png"));
}

// The batch list shown for real (no answerer): the keys go to the list and
// Enter takes the focused batch, so a keyboard user can pick it and go on typing.
TEST_F(PickersTest, EnterInTheShownBatchListTakesTheFocusedBatch) {
  BandedGrid g;
  BuildLines(g, 1);
  GridPickerLines lines(g);
  bool focusInList = false;
  int tries = 0;
  QTimer keys;
  keys.setInterval(10);
  QObject::connect(&keys, &QTimer::timeout, [&] {
    auto* dlg = qobject_cast<TfrmSelectGoodsPC*>(QApplication::activeModalWidget());
    QWidget* f = QApplication::focusWidget();
    if (++tries > 300) {  // never shown or never focused: end the dialog so the test fails instead of waiting
      keys.stop();
      if (dlg) dlg->btnExitClick();
      return;
    }
    if (!dlg || !f || f->window() != dlg) return;
    keys.stop();
    focusInList = dlg->grid()->isAncestorOf(f);
    QTest::keyClick(f, Qt::Key_Return);
    if (dlg->isVisible()) dlg->btnExitClick();
  });
  keys.start();
  EXPECT_TRUE(SelectGoodsBatch(101, 0, &lines, 0));
  EXPECT_TRUE(focusInList);
  EXPECT_FALSE(g.cellValue("ph", 0).toString().isEmpty());
  EXPECT_GT(g.cellValue("goodspc", 0).toInt(), 0);
}

}  // namespace
