// The opening-balance list pages: their request lists as a table, and the
// pages against the in-process stand-in with the demonstration data (opened
// from the menu, levels, opening stock and receivables entered, the books
// opened).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAction>
#include <QApplication>

#include "appserver/InProcessServer.h"
#include "appserver/ServerCore.h"
#include "appserver/SqlUtil.h"
#include "client/base/TfrmBaseSet.h"
#include "client/bills/opening/fuBillIniGoodsStock.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/ServerFactory.h"
#include "client/common/core/SysConfig.h"
#include "client/common/core/SysSettings.h"
#include "platform/grid/BandedGrid.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/shell/Dispatcher.h"
#include "client/queries/opening/TfrmClassList.h"
#include "client/queries/opening/TfrmPartnerCodeDialogs.h"
#include "common/Error.h"
#include "support/TestSupport.h"

using namespace tovrin;
using namespace tovrin::queries;
using namespace tovrin::queries::opening;
using namespace std::string_literals;

TEST(OpeningParams, ListAndTreeRequestsOfEveryPage) {
  Navigation top;
  Navigation inClass;
  inClass.classId = 7;
  Navigation list;
  list.listMode = true;
  Navigation listOf = list;
  listOf.listTag = 7;
  Navigation find;
  find.allFilter = QStringLiteral("水;czy_id=2");
  struct Case {
    const ClassListDecl* page;
    Navigation nav;
    int combo;
    QString expected;
  };
  const QString others = "zyStr=;czy_id=1\r\nckStr=;czy_id=1\r\nbmStr=;czy_id=1\r\nkmStr=;czy_id=1\r\nGoodsStr=;czy_id=1\r\n";
  const Case cases[] = {
      {&OpeningStockPage(), top, 1,
       "filter=;qty=1\r\ngoodsStr=;sptype=0;czy_id=1;par_id=0\r\nQueryType=QCKC\r\nckStr=;czy_id=1;id=3;issub=1\r\n"},
      {&OpeningStockPage(), find, 0,
       "filter=;qty=0\r\ngoodsStr=;sptype=0;czy_id=1;allfilter=水%3Bczy_id%3D2\r\nQueryType=QCKC\r\n"
       "ckStr=;czy_id=1;id=3;issub=1\r\n"},
      {&PartnerGoodsCodesPage(), inClass, 1,
       "filter=;qty=1\r\ngoodsStr=;sptype=0;czy_id=1;par_id=7\r\nwldwStr=;czy_id=1;id=3;issub=1\r\n"},
      {CustodyPages()[1], top, 0,
       "filter=;qty=0\r\ngoodsStr=;sptype=0;czy_id=1;par_id=0\r\nQueryType=WTSP\r\nwldwStr=;czy_id=1;id=3;issub=1\r\n"},
      {&OpeningArapPage(), inClass, 2, "QueryType=QCYSYF\r\nfilter=;qcqty=2\r\nwldwStr=;czy_id=1;par_id=7\r\n" + others},
      {&OpeningArapPage(), listOf, 0, "QueryType=QCYSYF\r\nfilter=;qcqty=0\r\nwldwStr=;czy_id=1;isList=1;par_id=7\r\n" + others},
      {&OpeningEmployeeArapPage(), list, 0,
       "QueryType=QCYSYF\r\nfilter=;qcqty=0\r\nwldwStr=;czy_id=1\r\nzyStr=;czy_id=1;isList=1\r\nckStr=;czy_id=1\r\n"
       "bmStr=;czy_id=1\r\nkmStr=;czy_id=1\r\nGoodsStr=;czy_id=1\r\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ListParams(*c.page, c.nav, c.combo, "1", "3").text().toStdString() + "\r\n", c.expected.toStdString());
  EXPECT_EQ(ListTreeParams(OpeningStockPage(), "1").text().toStdString() + "\r\n",
            "QueryType=SP\r\nwldwStr=;czy_id=1\r\nzyStr=;czy_id=1\r\nckStr=;czy_id=1\r\nbmStr=;czy_id=1\r\nkmStr=;czy_id=1\r\n"
            "GoodsStr=;czy_id=1;sptype=0;TreeView=1\r\n"s);
  EXPECT_TRUE(ListTreeParams(OpeningArapPage(), "1").text().contains("wldwStr=;czy_id=1;TreeView=1\r\n"));
}

namespace {

struct OpeningPagesTest : ::testing::Test {
  static inline std::shared_ptr<server::ServerCore> core;
  static inline QString path;
  ScriptedDialogs dialogs;

  static void SetUpTestSuite() {
    server::ServerSettings settings;
    settings.pwhashOpsLimit = 1;
    settings.pwhashMemLimit = 8192;
    core = std::make_shared<server::ServerCore>(test::freshDir("opening"), settings);
    QString error;
    ASSERT_TRUE(core->createProfile("opening", "期初测试", true, &error)) << error.toStdString();
    server::ProfileInfo info;
    ASSERT_TRUE(core->findProfile("opening", &info));
    path = core->profilePath(info);
  }
  static void TearDownTestSuite() { core.reset(); }
  static void setBooksOpened(bool open) {
    QString error;
    sqlite3* db = server::OpenDatabase(path, false, &error);
    ASSERT_TRUE(db) << error.toStdString();
    EXPECT_TRUE(server::Exec(db, QString("UPDATE sysData SET sysValue = %1 WHERE name = 'isOpen'").arg(open ? 1 : 0), &error));
    sqlite3_close(db);
  }

  void SetUp() override {
    setBooksOpened(false);
    SetServerFactory([](const QString&) { return std::make_shared<server::InProcessServer>(core); });
    CurrentUser().clear();
    TLoginInput in;
    in.ServerAddress = kEmbeddedServer;
    in.Profile = "opening";
    in.UserId = "1";
    in.UserName = "1";
    in.LoginDate = QDate::currentDate();
    try {
      TSysLogin::Login(in);
    } catch (const Error& e) {
      FAIL() << e.message().toStdString();
    }
    ASSERT_TRUE(LoadSysConfig());
  }
  void TearDown() override {
    TfrmClassList::DialogRunner() = [](TfrmBaseDialog& d) {
      d.exec();
      return d.Confirmed();
    };
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TfrmClassList*>(w)) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dmMain().Disconnect();
    SetServerFactory(nullptr);
    CurrentUser().clear();
  }

  std::unique_ptr<TfrmClassList> opened(const ClassListDecl& decl) {
    auto page = std::make_unique<TfrmClassList>(decl);
    page->SetModuleCode(QString::number(decl.module));
    page->show();
    EXPECT_TRUE(page->RunQuery());
    return page;
  }
  static int rowOf(TfrmClassList& page, bool classRow, const QString& field = {}, const QString& value = {}) {
    for (int r = 0; r < page.RowCount(); ++r)
      if ((page.GetCellValue("sonnum", r).toInt() > 0) == classRow &&
          (field.isEmpty() || page.GetCellValue(field, r).toString() == value))
        return r;
    return -1;
  }
  // Shows every member flat and focuses the first that matches.
  static int member(TfrmClassList& page, const QString& field = {}, const QString& value = {}) {
    page.Nav().listMode = true;
    page.Nav().listTag = 0;
    page.RunQuery();
    const int leaf = rowOf(page, false, field, value);
    if (leaf >= 0) page.SetFocusedRow(leaf);
    return leaf;
  }
};

}  // namespace

TEST_F(OpeningPagesTest, PagesOpenFromTheMenuAndMoveThroughTheirLevels) {
  for (const ClassListDecl* decl : AllClassListPages()) {
    SCOPED_TRACE(decl->title.toStdString());
    ASSERT_TRUE(OpenModule(decl->module));
    auto page = opened(*decl);
    ASSERT_GT(page->RowCount(), 0);
    EXPECT_EQ(page->Tool("btnExit")->text(), "退出(&C)");
    const int cls = rowOf(*page, true);
    if (cls >= 0) {
      const qint64 id = page->GetCellValue("id", cls).toInt();
      page->SetFocusedRow(cls);
      page->btnUpdateClick();  // 修改 on a class row opens the class
      EXPECT_EQ(page->Nav().classId, id);
      EXPECT_EQ(page->Tool("btnExit")->text(), "返回(&C)");
      dmMain().ExitBusy = false;
      page->btnExitClick();
      EXPECT_EQ(page->Nav().classId, 0);
      dmMain().ExitBusy = false;
    }
    // a partial list on a member row is refused
    int leaf = rowOf(*page, false);
    for (int cls = rowOf(*page, true); leaf < 0 && cls >= 0; cls = rowOf(*page, true)) {
      page->SetFocusedRow(cls);
      page->btnDownLevelClick();
      leaf = rowOf(*page, false);
    }
    ASSERT_GE(leaf, 0);
    page->SetFocusedRow(leaf);
    dialogs.answer(2);
    page->btnListClick();
    EXPECT_FALSE(page->Nav().listMode);
    EXPECT_EQ(dialogs.last("info")->text, "只能对一类" + Info(decl->dim).noun + "进行列表！");
  }
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<TfrmClassList*>(w)) EXPECT_GT(p->RowCount(), 0) << p->GetPageTitle().toStdString();
}

TEST_F(OpeningPagesTest, OpeningStockEnteredOnAGoodsOfOneWarehouse) {
  auto page = opened(OpeningStockPage());
  const int leaf = member(*page, "costMode", "0");
  ASSERT_GE(leaf, 0);
  const QString goods = page->GetCellValue("id", leaf).toString();
  const qint64 parent = page->GetCellValue("par_id", leaf).toInt();
  // every warehouse at once: refused
  int shown = 0;
  TfrmClassList::DialogRunner() = [&](TfrmBaseDialog&) { return ++shown, false; };
  page->btnUpdateClick();
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(dialogs.last("info")->text, kAllWarehousesText);
  // warehouse 1, the goods found by its code from the top level: quantity
  // 12 at 45.6 replaces what was there
  const QString code = page->GetCellValue("sp_spbh", leaf).toString();
  page->Nav().listMode = false;
  page->Picker()->SetKeyText("1");
  page->RunQuery(code);
  page->SetFocusedRow(rowOf(*page, false, "id", goods));
  TfrmClassList::DialogRunner() = [&](TfrmBaseDialog& dialog) {
    auto& d = static_cast<TfrmBaseSet&>(dialog);
    ++shown;
    EXPECT_EQ(d.Page(), 1);
    d.edQty1->SetValue(12);
    d.edTotal1->SetValue(45.6);
    return d.CheckPage().isEmpty();
  };
  page->btnUpdateClick();
  EXPECT_EQ(shown, 1);
  const int row = rowOf(*page, false, "id", goods);
  ASSERT_GE(row, 0);
  EXPECT_DOUBLE_EQ(page->GetCellValue("stockqty", row).toDouble(), 12);
  EXPECT_DOUBLE_EQ(page->GetCellValue("stockTotal", row).toDouble(), 45.6);
  EXPECT_DOUBLE_EQ(page->GetCellValue("stockPrice", row).toDouble(), 3.8);
  // the edited row's class is the current class, id and path together
  EXPECT_EQ(page->Nav().classId, parent);
  EXPECT_TRUE(parent == 0 || page->Nav().classPath.endsWith(QString(",%1,").arg(parent))) << page->Nav().classPath.toStdString();

  // with the books opened the edit is refused before any editor
  setBooksOpened(true);
  ASSERT_TRUE(LoadSysConfig());
  page->SetFocusedRow(row);
  page->btnUpdateClick();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(dialogs.last("info")->text, kBooksOpenedText);
}

// 单据方式 opens the entry form with the page's warehouse; once the books are
// opened it is refused.
TEST_F(OpeningPagesTest, EntryFormOpensWithThePagesWarehouse) {
  auto page = opened(OpeningStockPage());
  auto forms = [] {
    std::vector<TfrmBillIniGoodsStock*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TfrmBillIniGoodsStock*>(w)) out.push_back(f);
    return out;
  };
  QAction* entry = page->Tool("btnDel");
  EXPECT_EQ(entry->text(), "单据方式");
  page->Picker()->SetKeyText("1");
  page->Picker()->SetDisplayText("仓库一");
  entry->trigger();
  ASSERT_EQ(forms().size(), 1u);
  TfrmBillIniGoodsStock* f = forms().front();
  EXPECT_EQ(f->edshck()->KeyText(), "1");
  EXPECT_EQ(f->edshck()->DisplayText(), "仓库一");
  EXPECT_FALSE(f->CloseAfterSave);
  f->Modified = false;
  f->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  setBooksOpened(true);
  ASSERT_TRUE(LoadSysConfig());
  entry->trigger();
  EXPECT_TRUE(forms().empty());
  EXPECT_EQ(dialogs.last("info")->text, kBooksOpenedText);
}

TEST_F(OpeningPagesTest, OpeningReceivableOfAPartnerAndTheEditorsChecks) {
  auto page = opened(OpeningArapPage());
  const int leaf = member(*page);
  ASSERT_GE(leaf, 0);
  const QString partner = page->GetCellValue("id", leaf).toString();
  QString refusal;
  TfrmClassList::DialogRunner() = [&](TfrmBaseDialog& dialog) {
    auto& d = static_cast<TfrmBaseSet&>(dialog);
    EXPECT_EQ(d.Page(), 2);
    d.edqcysTotal00->SetValue(100);
    d.edqcyfTotal00->SetValue(5);
    refusal = d.CheckPage();
    d.edqcyfTotal00->SetValue(0);
    d.edqcYufuTotal00->SetValue(20);  // a receivable with an advance paid passes
    return d.CheckPage().isEmpty();
  };
  page->btnUpdateClick();
  EXPECT_EQ(refusal, "不能同时录入期初应收和期初应付！");
  const int row = rowOf(*page, false, "id", partner);
  ASSERT_GE(row, 0);
  EXPECT_DOUBLE_EQ(page->GetCellValue("ysTotal00", row).toDouble(), 100);
  EXPECT_DOUBLE_EQ(page->GetCellValue("YufuTotal00", row).toDouble(), 20);
  // the filter "金额等于0" leaves the partner out
  page->cbqty()->SetItemIndex(2);
  page->RunQuery();
  EXPECT_EQ(rowOf(*page, false, "id", partner), -1);
}

TEST_F(OpeningPagesTest, PartnerCodeOfAGoodsTravelsTrimmedAndEscaped) {
  auto page = opened(PartnerGoodsCodesPage());
  EXPECT_EQ(page->Picker()->DisplayText(), "全部单位");
  const int leaf = member(*page);
  ASSERT_GE(leaf, 0);
  const QString goods = page->GetCellValue("id", leaf).toString();
  // without a partner the code editor does not open
  int shown = 0;
  TfrmClassList::DialogRunner() = [&](TfrmBaseDialog& dialog) {
    ++shown;
    auto& d = static_cast<TfrmBaseSet7&>(dialog);
    d.edspbhnew->SetText("  X;qty=2%  ");
    return true;
  };
  page->btnUpdateClick();
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(dialogs.last("info")->text, kNoPartnerText);
  page->Picker()->SetKeyText("101");
  page->Picker()->SetDisplayText("partner");
  page->RunQuery();
  page->SetFocusedRow(rowOf(*page, false, "id", goods));
  page->btnUpdateClick();
  EXPECT_EQ(shown, 1);
  const int row = rowOf(*page, false, "id", goods);
  ASSERT_GE(row, 0);
  EXPECT_EQ(page->GetCellValue("dwspcode", row).toString(), "X;qty=2%");
  // copying onto the same partner is refused, the copy dialog wants a partner
  TfrmClassList::DialogRunner() = [&](TfrmBaseDialog& dialog) {
    auto& d = static_cast<TfrmBaseSet8&>(dialog);
    EXPECT_EQ(d.Refusal(), "请选择单位全名");
    d.eddw0->SetKeyText("101");
    return true;
  };
  page->Tool("btncopyBill")->trigger();
  EXPECT_EQ(dialogs.last("info")->text, "复制单位和被复制单位相同，不能复制");
}

// At the top level 退出 closes the goods-codes page even when a quick find
// shows goods of a class; inside a class it goes up.
TEST_F(OpeningPagesTest, PartnerCodeExitClosesFromTheTopLevel) {
  auto page = opened(PartnerGoodsCodesPage());
  int leaf = rowOf(*page, false);
  for (int cls = rowOf(*page, true); leaf < 0 && cls >= 0; cls = rowOf(*page, true)) {
    page->SetFocusedRow(cls);
    page->btnDownLevelClick();
    leaf = rowOf(*page, false);
  }
  ASSERT_GE(leaf, 0);
  ASSERT_NE(page->Nav().classId, 0);
  const QString code = page->GetCellValue("sp_spbh", leaf).toString();
  EXPECT_EQ(page->Tool("btnExit")->text(), "返回(&C)");
  for (int up = 0; up < 5 && page->Nav().classId != 0 && page->isVisible(); ++up) {
    dmMain().ExitBusy = false;
    page->Tool("btnExit")->trigger();
  }
  EXPECT_EQ(page->Nav().classId, 0) << page->Nav().classPath.toStdString();
  EXPECT_TRUE(page->isVisible());
  page->RunQuery(code);  // the goods, below its class, found from the top
  ASSERT_GE(rowOf(*page, false, "sp_spbh", code), 0);
  EXPECT_EQ(page->Tool("btnExit")->text(), "退出(&C)");
  dmMain().ExitBusy = false;
  page->Tool("btnExit")->trigger();
  EXPECT_FALSE(page->isVisible());
}

// The code and copy dialogs label the partner and the goods as those fields
// are configured; the copy dialog's refusal names its label.
TEST_F(OpeningPagesTest, PartnerCodeDialogsLabelTheirFieldsAsConfigured) {
  const auto saved = Sys().BaseFieldCaptions;
  Sys().BaseFieldCaptions.insert(FieldKind::Partner + "22", "客户名称");
  Sys().BaseFieldCaptions.insert(FieldKind::Goods + "22", "货号");
  Sys().BaseFieldCaptions.insert(FieldKind::Goods + "21", "品名");
  TfrmBaseSet7 code;
  EXPECT_EQ(code.eddw->Caption(), "客户名称");
  EXPECT_EQ(code.edspbh->Caption(), "货号");
  EXPECT_EQ(code.edspqm->Caption(), "品名");
  EXPECT_EQ(code.edspbhnew->Caption(), "商品新编号");
  TfrmBaseSet8 copy;
  EXPECT_EQ(copy.eddw0->Caption(), "客户名称");
  EXPECT_EQ(copy.Refusal(), "请选择客户名称");
  Sys().BaseFieldCaptions = saved;
}

TEST_F(OpeningPagesTest, GoodsConsignedOutToAPartnerWithTheirCost) {
  const ClassListDecl& decl = *CustodyPages()[1];
  ASSERT_EQ(decl.module, 101308);
  // the partner column under the caption the field-caption settings give
  const QString code = FieldKind::Partner + "22";
  const QString kept = Sys().BaseFieldCaptions.value(code);
  Sys().BaseFieldCaptions[code] = "受托单位";
  auto page = opened(decl);
  EXPECT_EQ(page->CurrentGrid()->columnCaption("dw_dwqm"), "受托单位");
  Sys().BaseFieldCaptions[code] = kept;
  const int leaf = member(*page);
  ASSERT_GE(leaf, 0);
  const QString goods = page->GetCellValue("id", leaf).toString();
  int shown = 0;
  TfrmClassList::DialogRunner() = [&](TfrmBaseDialog& dialog) {
    auto& d = static_cast<TfrmBaseSet&>(dialog);
    ++shown;
    EXPECT_EQ(d.Page(), 7);
    EXPECT_TRUE(d.CostVisible());
    d.edQty7->SetValue(5);
    d.edTotal7->SetValue(50);
    d.edCostTotal7->SetValue(30);
    d.edPrice7->SetValue(10);
    d.edCostPrice7->SetValue(6);
    return d.CheckPage().isEmpty();
  };
  page->btnUpdateClick();  // every partner at once: refused
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(dialogs.last("info")->text, kAllPartnersText);
  page->Picker()->SetKeyText("101");
  page->RunQuery();
  page->SetFocusedRow(rowOf(*page, false, "id", goods));
  page->btnUpdateClick();
  EXPECT_EQ(shown, 1);
  const int row = rowOf(*page, false, "id", goods);
  ASSERT_GE(row, 0);
  EXPECT_DOUBLE_EQ(page->GetCellValue("qty", row).toDouble(), 5);
  EXPECT_DOUBLE_EQ(page->GetCellValue("costTotal", row).toDouble(), 30);
  EXPECT_DOUBLE_EQ(page->GetCellValue("Price", row).toDouble(), 10);
}

// The other custody pages: consigned in asks no cost (page 7 without its cost
// fields), lent out and at processors ask quantity, price and amount (page 6);
// each stores the amount as the cost amount too. 4 at 20 in all: price 5.
TEST_F(OpeningPagesTest, CustodyWithoutCostFieldsStoresTheAmountAsCost) {
  struct Case {
    int module;
    int editorPage;
  };
  for (const Case c : {Case{101309, 7}, Case{101307, 6}, Case{101311, 6}}) {
    SCOPED_TRACE(c.module);
    const ClassListDecl* decl = nullptr;
    for (const ClassListDecl* d : CustodyPages())
      if (d->module == c.module) decl = d;
    ASSERT_NE(decl, nullptr);
    auto page = opened(*decl);
    const int leaf = member(*page);
    ASSERT_GE(leaf, 0);
    const QString goods = page->GetCellValue("id", leaf).toString();
    page->Picker()->SetKeyText("101");
    page->RunQuery();
    page->SetFocusedRow(rowOf(*page, false, "id", goods));
    int shown = 0;
    TfrmClassList::DialogRunner() = [&](TfrmBaseDialog& dialog) {
      auto& d = static_cast<TfrmBaseSet&>(dialog);
      ++shown;
      EXPECT_EQ(d.Page(), c.editorPage);
      ThjLabeledCurrencyEdit* qty = c.editorPage == 6 ? d.edQty6 : d.edQty7;
      ThjLabeledCurrencyEdit* price = c.editorPage == 6 ? d.edPrice6 : d.edPrice7;
      ThjLabeledCurrencyEdit* total = c.editorPage == 6 ? d.edTotal6 : d.edTotal7;
      if (c.editorPage == 7) EXPECT_FALSE(d.CostVisible());
      qty->SetValue(4);
      price->SetValue(5);
      total->SetValue(20);
      EXPECT_EQ(d.CheckPage(), "");
      return d.CheckPage().isEmpty();
    };
    dialogs.clear();
    page->btnUpdateClick();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(dialogs.asked().size(), 0u) << (dialogs.asked().empty() ? "" : dialogs.asked().back().text.toStdString());
    const int row = rowOf(*page, false, "id", goods);
    ASSERT_GE(row, 0);
    EXPECT_DOUBLE_EQ(page->GetCellValue("qty", row).toDouble(), 4);
    EXPECT_DOUBLE_EQ(page->GetCellValue("Total", row).toDouble(), 20);
    EXPECT_DOUBLE_EQ(page->GetCellValue("Price", row).toDouble(), 5);
    EXPECT_DOUBLE_EQ(page->GetCellValue("costTotal", row).toDouble(), 20);
  }
}
