// The drafts page and the business history on the stand-in: the lists they
// send, opening, posting and deleting a draft, and the work bench's entry.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QTableView>
#include <QToolButton>

#include "appserver/InProcessServer.h"
#include "client/common/shell/ShellHooks.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/Rights.h"
#include "client/common/core/ServerFactory.h"
#include "client/common/core/SysConfig.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/picker/SelectBase.h"
#include "client/common/shell/Dispatcher.h"
#include "client/common/shell/TfrmNavigator.h"
#include "client/queries/TfrmQDocList.h"
#include "client/queries/TfrmSelectItems_Other1.h"
#include "platform/grid/BandedGrid.h"
#include "support/TestSupport.h"

using namespace tovrin;
using namespace tovrin::queries;

namespace {

std::string Lines(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")).toStdString(); }

struct DocListTest : ::testing::Test {
  std::shared_ptr<server::ServerCore> core;
  ScriptedDialogs dialogs;
  QString begin = QDate::currentDate().addDays(-120).toString("yyyy-MM-dd");
  QString end = QDate::currentDate().toString("yyyy-MM-dd");

  void SetUp() override {
    server::ServerSettings settings;
    settings.pwhashOpsLimit = 1;
    settings.pwhashMemLimit = 8192;
    core = std::make_shared<server::ServerCore>(test::freshDir("doclist"), settings);
    QString error;
    ASSERT_TRUE(core->createProfile("doclist", "草稿测试", true, &error)) << error.toStdString();
    logIn("1");
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TfrmXAbstract*>(w)) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dmMain().Disconnect();
    SetServerFactory(nullptr);
    CurrentUser().clear();
    MenuRights().Clear();
  }
  void logIn(const QString& user) {
    auto c = core;
    SetServerFactory([c](const QString&) { return std::make_shared<server::InProcessServer>(c); });
    CurrentUser().clear();
    TLoginInput in;
    in.ServerAddress = kEmbeddedServer;
    in.Profile = "doclist";
    in.UserId = user;
    in.UserName = user;
    in.LoginDate = QDate::currentDate();
    TSysLogin::Login(in);
    ASSERT_TRUE(LoadSysConfig());
  }
  int draftState(qint64 id) {
    DataSet ds;
    dmMain().ExecQuery(QString("SELECT dj_state FROM djindex WHERE id = %1").arg(id), ds);
    return int(ds.field(0).asInteger());
  }
  std::unique_ptr<TfrmQDocList> drafts() {
    auto page = std::make_unique<TfrmQDocList>(DraftsPage());
    page->SetModuleCode("2001");
    page->show();
    dialogs.answerTexts({begin, end});
    EXPECT_TRUE(page->RunQuery(true));
    return page;
  }
};

}  // namespace

TEST(DocListParams, DraftsAndHistorySendTheirLists) {
  struct Case {
    const DocListDecl* page;
    int combo, type;
    DocListFragments fragments;
    QStringList expected;
  };
  DocListFragments partner;
  partner.partner = ";id=105";
  // after an advanced query: every picker's fragment and the conditions
  DocListFragments advanced{";id=3;issub=1;Other=1", ";id=0;issub=1;Other=1", ";id=2;issub=1;Other=1",
                            ";id=0;issub=1;Other=1", ";id=7;issub=1;Other=1", ";id=9;issub=1;Other=1", ";code=a%3Bb"};
  const QString fixed = ";youhuitotal=0;spdj=0;spdjvalue=0;spzk=0;spzkvalue=0;spsl=0;spslvalue=0";
  advanced.conditions += fixed;
  const Case cases[] = {
      {&DraftsPage(), 0, 0, {}, {"dj_state=1", "filter=;djzhuangtai=0"}},
      {&DraftsPage(), 6, 5, {}, {"dj_state=1", "filter=;djzhuangtai=6"}},
      {&HistoryPage(), 1, 0, {}, {"dj_state=2", "QueryType=JYLC", "filter=;isred=1"}},
      {&HistoryPage(), 0, 21, partner, {"dj_state=2", "QueryType=JYLC", "filter=;isred=0"}},
      {&HistoryPage(), 1, 0, advanced, {"dj_state=2", "QueryType=JYLC", "filter=;isred=1;code=a%3Bb" + fixed}},
      {&DraftsPage(), 6, 0, advanced, {"dj_state=1", "filter=;djzhuangtai=6;code=a%3Bb" + fixed}},
  };
  for (const Case& c : cases) {
    QStringList lines = c.expected;
    const DocListFragments& f = c.fragments;
    lines << "wldwStr=;czy_id=1" + f.partner << "zyStr=;czy_id=1;candel=0" + f.employee << "ckStr=;czy_id=1" + f.warehouse
          << "bmStr=;czy_id=1" + f.department << "kmStr=;czy_id=1" + f.account << "GoodsStr=;czy_id=1" + f.goods;
    if (c.type > 0) lines << QString("djStr=(%1)").arg(c.type);
    lines << "BeginDate=2026-12-01" << "EndDate=2026-12-27";
    EXPECT_EQ(DocListParams(*c.page, c.combo, c.type, "2026-12-01", "2026-12-27", "1", f).text().toStdString(), Lines(lines));
  }
  EXPECT_EQ(DocListFragments().department, ";Other=1");  // before any advanced query
  // amounts sum with the cost right, or for the types whose amounts are no costs
  EXPECT_TRUE(AmountsSummed(true, 0));
  EXPECT_FALSE(AmountsSummed(false, 0));
  EXPECT_FALSE(AmountsSummed(false, 5));
  EXPECT_TRUE(AmountsSummed(false, 1));
  EXPECT_TRUE(AmountsSummed(false, 21));
  // the approvers show only with approvals in use
  for (bool approvals : {false, true})
    for (const LedgerItem& c : DocListColumns(DraftsPage(), true, 0, approvals))
      if (c.column.field == "inputid2Name" || c.column.field == "shenhezhuangtai")
        EXPECT_EQ(c.column.width > 0, approvals) << c.column.field.toStdString();
}

// The advanced filter's condition tokens: typed texts escaped (no text adds
// a key), only when typed, the order number only while its option shows it;
// the seven others always, the values rounded as prices.
TEST(DocListParams, AdvancedConditionTokens) {
  const QString none = ";youhuitotal=0;spdj=0;spdjvalue=0;spzk=0;spzkvalue=0;spsl=0;spslvalue=0";
  AdvancedConditions typed;
  typed.code = "X;czy_id=2";
  typed.comment = "a=b";
  typed.summery = "50%";
  typed.rowComment = "行\n二";
  typed.orderCode = "DD-1";
  AdvancedConditions shown = typed;
  shown.orderCodeShown = true;
  AdvancedConditions compared;
  compared.discount = 2;
  compared.priceCompare = 1;
  compared.price = 12.3456789;
  compared.rateCompare = 3;
  compared.rate = 0.85;
  compared.taxCompare = 5;
  compared.tax = 13;
  struct Case {
    const char* name;
    AdvancedConditions c;
    QString expected;
  };
  const Case cases[] = {
      {"nothing typed", {}, none},
      {"typed texts, order number hidden", typed, ";code=X%3Bczy_id%3D2;comment=a%3Db;summery=50%25;rowcomment=行%0A二" + none},
      {"order number shown", shown, ";code=X%3Bczy_id%3D2;comment=a%3Db;summery=50%25;rowcomment=行%0A二;dd_code=DD-1" + none},
      {"comparisons", compared, ";youhuitotal=2;spdj=1;spdjvalue=12.345679;spzk=3;spzkvalue=0.85;spsl=5;spslvalue=13"},
  };
  for (const Case& c : cases) EXPECT_EQ(AdvancedConditionText(c.c).toStdString(), c.expected.toStdString()) << c.name;
}

// The first query asks for dates; every later 高级查询 opens the advanced
// filter, whose typed number travels escaped; cancelled, the list is empty.
TEST_F(DocListTest, HistoryAdvancedQuery) {
  TfrmQDocList page(HistoryPage());
  page.SetModuleCode("2002");
  page.show();
  EXPECT_FALSE(page.AdvancedMode());
  // a cancelled date range keeps the page's dates and asks again next time
  const QString before = page.BeginDate();
  dialogs.push({"daterange", 2, {"2001-01-01", "2001-01-31"}});
  EXPECT_FALSE(page.RunQuery(true));
  EXPECT_EQ(page.BeginDate(), before);
  EXPECT_FALSE(page.AdvancedMode());
  dialogs.answerTexts({begin, end});
  ASSERT_TRUE(page.RunQuery(true));
  ASSERT_EQ(dialogs.asked().back().kind, "daterange");
  EXPECT_TRUE(page.AdvancedMode());
  ASSERT_GT(page.RowCount(), 1);
  const QString code = page.GetCellValue("code", 1).toString();
  dialogs.push({"filter", 1, {begin, end, code}});
  ASSERT_TRUE(page.RunQuery(true));
  EXPECT_EQ(dialogs.asked().back().title, "高级查询条件");
  EXPECT_TRUE(page.SentText().contains("filter=;isred=1;code=" + escapeValue(code) + ";youhuitotal=0;"));
  EXPECT_TRUE(page.SentText().contains("wldwStr=;czy_id=1;id=0;issub=1;Other=1\r\n"));
  ASSERT_EQ(page.RowCount(), 1);
  EXPECT_EQ(page.GetCellValue("code", 0).toString(), code);
  // a typed key stays text: nothing has that number, the operator is not replaced
  dialogs.push({"filter", 1, {begin, end, "x;czy_id=2"}});
  ASSERT_TRUE(page.RunQuery(true));
  EXPECT_TRUE(page.SentText().contains(";code=x%3Bczy_id%3D2;"));
  EXPECT_EQ(page.RowCount(), 0);
  // the dialog kept its conditions; cancelled, the list stays empty
  EXPECT_EQ(page.AdvancedDialog()->Text("eddjbh0")->Text(), "x;czy_id=2");
  dialogs.push({"filter", 2, {}});
  EXPECT_FALSE(page.RunQuery(true));
  EXPECT_EQ(page.RowCount(), 0);
}

TEST_F(DocListTest, DraftsAreListedOpenedAndDeletedInOneRequest) {
  auto page = drafts();
  ASSERT_GE(page->RowCount(), 2);  // the demonstration's two drafts
  for (int r = 0; r < page->RowCount(); ++r) EXPECT_EQ(draftState(page->GetCellValue("id", r).toInt()), 1);
  page->SetFocusedRow(0);
  const qint64 id = page->GetCellValue("id", 0).toInt();
  // opening marks the drafts as changed for the next activation
  page->btnBillClick();
  EXPECT_EQ(Sys().DraftChangeState, 1);
  // deleting asks first; cancelled, nothing happens
  dialogs.answer(2);
  page->btnDelClick();
  EXPECT_EQ(draftState(id), 1);
  const int rows = page->RowCount();
  dialogs.answer(1);
  page->btnDelClick();
  EXPECT_EQ(draftState(id), 0);
  EXPECT_EQ(page->RowCount(), rows - 1);
}

// The drafts' grid: the partner set, 附加说明 shown, amounts 50 wide; coming
// back after a save as draft asks again a second later, not at once.
TEST_F(DocListTest, DraftsColumnsAndTheRequeryOneSecondAfterComingBack) {
  struct Page : TfrmQDocList {
    Page() : TfrmQDocList(DraftsPage()) {}
    using TfrmQDocList::FormActivate;
  } page;
  page.SetModuleCode("2001");
  page.show();
  page.FormActivate();
  dialogs.answerTexts({begin, end});
  ASSERT_TRUE(page.RunQuery(true));
  ASSERT_GE(page.RowCount(), 2);
  EXPECT_TRUE(page.IsColumnVisible("dw_dwqm"));
  EXPECT_FALSE(page.GetCellValue("dw_dwqm", 0).toString().isEmpty());
  EXPECT_TRUE(page.IsColumnVisible("comment"));
  EXPECT_EQ(page.CurrentGrid()->model()->column(page.CurrentGrid()->columnIndex("total")).width, 50);
  const QString sent = page.SentText();
  Sys().DraftChangeState = 2;
  page.FormActivate();
  EXPECT_TRUE(page.RequeryTimer()->isActive());
  EXPECT_EQ(Sys().DraftChangeState, 2);  // not asked yet
  QElapsedTimer waited;
  waited.start();
  while (page.RequeryTimer()->isActive() && waited.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(Sys().DraftChangeState, 0);
  EXPECT_EQ(page.SentText(), sent);
}

// 批量过账 opens every selected draft in its form, which posts it when it
// first comes to the front (or shows why not); a click while a batch runs
// does nothing; the list is asked again after the batch.
TEST_F(DocListTest, BatchPostingPostsTheSelectedDrafts) {
  auto page = drafts();
  ASSERT_GE(page->RowCount(), 2);
  const qint64 first = page->GetCellValue("id", 0).toInt(), second = page->GetCellValue("id", 1).toInt();
  QAction* post = page->Tool("btnBillSave");
  ASSERT_TRUE(post->isVisible());
  EXPECT_EQ(post->text(), "批量过账");
  QTableView* view = page->CurrentGrid()->tableView();
  view->selectRow(0);
  view->selectionModel()->select(view->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  EXPECT_EQ(page->SelectedRecords(), (std::vector<int>{0, 1}));
  post->setProperty("busy", true);  // a batch running: nothing opens
  page->btnBillSaveClick();
  QApplication::processEvents();
  EXPECT_EQ(draftState(first), 1);
  post->setProperty("busy", false);
  page->btnBillSaveClick();
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  EXPECT_EQ(draftState(first), 2);
  // the demonstration's sale draft has no warehouse: its form refuses and it stays a draft
  EXPECT_EQ(draftState(second), 1);
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "[发货仓库]不能为空，请重新输入");
  EXPECT_EQ(Sys().DraftChangeState, 0);  // the list asked again
  ASSERT_EQ(page->RowCount(), 1);
  EXPECT_EQ(page->GetCellValue("id", 0).toInt(), second);
}

// The server refuses the deletion (the clerk lacks 200101 there, though the
// button shows): the draft stays a draft, the failure is shown.
TEST_F(DocListTest, RefusedDeletionLeavesTheDraft) {
  logIn("2");
  DataSet rights;
  for (const char* f : {"code", "isbj", "hide"}) rights.addFieldDef(f, FieldType::String, 20);
  rights.createDataSet();
  for (const char* code : {"2001", "200101"}) rights.appendRecord({QString(code), QString("1"), QString("0")});
  MenuRights().dataset().copyFrom(rights);
  MenuRights().Rebuild();
  auto page = drafts();
  ASSERT_GT(page->RowCount(), 0);
  ASSERT_TRUE(page->Tool("btnDel")->isVisible());
  page->SetFocusedRow(0);
  const qint64 id = page->GetCellValue("id", 0).toInt();
  dialogs.answer(1);
  page->btnDelClick();
  EXPECT_EQ(draftState(id), 1);
  ASSERT_NE(dialogs.last("error"), nullptr);
  EXPECT_EQ(dialogs.last("error")->text, "删除草稿失败：您没有执行该操作的权限!");
}

TEST_F(DocListTest, HistoryListsPostedDocumentsAndOpensThem) {
  TfrmQDocList page(HistoryPage());
  page.SetModuleCode("2002");
  page.show();
  dialogs.answerTexts({begin, end});
  ASSERT_TRUE(page.RunQuery(true));
  EXPECT_TRUE(page.SentText().contains("filter=;isred=1\r\n"));
  ASSERT_GT(page.RowCount(), 10);
  for (int r = 0; r < page.RowCount(); ++r) EXPECT_EQ(draftState(page.GetCellValue("id", r).toInt()), 2);
  // one type: its documents only
  const int receipts = page.cbdjType()->comboBox()->findText("进货单");
  ASSERT_GT(receipts, 0);
  page.cbdjType()->SetItemIndex(receipts);
  page.SetupColumns();
  ASSERT_TRUE(page.RunQuery(false));
  EXPECT_TRUE(page.SentText().contains("djStr=(5)\r\n"));
  for (int r = 0; r < page.RowCount(); ++r) EXPECT_EQ(page.GetCellValue("djType", r).toInt(), 5);
  page.SetFocusedRow(0);
  page.btnBillClick();
  EXPECT_TRUE(dialogs.asked().size() >= 1);
}

TEST_F(DocListTest, WorkBenchOpensTheDraftsPage) {
  // without the alarm book the drafts reminder opens the drafts page
  const auto installed = ShellHooks().openAlarmBook;
  ShellHooks().openAlarmBook = nullptr;
  TfrmNavigator nav;
  nav.Refresh();
  auto* entry = nav.findChild<QToolButton*>("lbwgzcg");
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->isEnabled());
  dialogs.answerTexts({begin, end});
  entry->click();
  TfrmQDocList* opened = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<TfrmQDocList*>(w)) opened = p;
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->GetPageTitle(), "业务草稿");
  EXPECT_EQ(opened->ModuleCode(), "2001");
  EXPECT_GE(opened->RowCount(), 2);
  ShellHooks().openAlarmBook = installed;
}

// The drafts page keeps its state filter and the advanced-query box at
// fixed distances from its right edge; without approvals in use the filter
// is hidden and the box moves right.
TEST_F(DocListTest, DraftsStateFilterAndBoxSitByTheRightEdge) {
  struct Page : TfrmQDocList {
    Page() : TfrmQDocList(DraftsPage()) {}
    using TfrmQDocList::FormActivate;
  } page;
  page.SetModuleCode("2001");
  page.resize(1200, 700);
  page.show();
  QApplication::processEvents();
  auto* states = page.findChild<ThjLabeledComboBox*>("cbztgl");
  auto* box = page.findChild<QCheckBox*>("cbgjcx");
  ASSERT_TRUE(states && box);
  auto left = [&page](QWidget* w) { return w->mapTo(&page, QPoint(0, 0)).x(); };
  const bool saved = Sys().ApprovalInUse;
  for (const bool approvals : {true, false}) {
    SCOPED_TRACE(approvals);
    Sys().ApprovalInUse = approvals;
    page.FormActivate();
    EXPECT_EQ(states->isVisible(), approvals);
    if (approvals) EXPECT_EQ(left(states), 1200 - 335);
    EXPECT_EQ(left(box), 1200 - (approvals ? 515 : 315));
    EXPECT_TRUE(box->isVisible());
  }
  // a wider page takes them along
  page.resize(1300, 700);
  QApplication::processEvents();
  EXPECT_EQ(left(box), 1300 - 315);
  Sys().ApprovalInUse = saved;
}

// A draft's copy asks its target type in the chooser of all 21 types (the
// gift documents among them), though gift drafts themselves are only asked
// whether to copy.
TEST_F(DocListTest, ADraftsCopyMayBecomeAGiftDocument) {
  auto page = drafts();
  const std::vector<int> chooserTypes = {5, 6, 1, 2, 12, 13, 10, 11, 15, 16, 14, 43, 47, 45, 48, 8, 4, 64, 65};
  int row = -1;
  for (int r = 0; r < page->RowCount() && row < 0; ++r)
    if (std::find(chooserTypes.begin(), chooserTypes.end(), int(page->GetCellValue("djType", r).toInt())) != chooserTypes.end())
      row = r;
  ASSERT_GE(row, 0);
  page->SetFocusedRow(row);
  dialogs.push({"billtype", 1, {"60"}});
  dialogs.answerBox("notice", 1);
  page->Tool("btncopyBill")->trigger();
  ASSERT_NE(dialogs.last("billtype"), nullptr);
  DataSet ds;
  dmMain().ExecQuery("SELECT djType FROM djindex WHERE dj_state = 1 ORDER BY id DESC LIMIT 1", ds);
  EXPECT_EQ(ds.field(0).asInteger(), 60);
}

// 高级查询条件's document type is a picker of the type table: one type or all
// types, never a class; the page takes what it picked.
TEST_F(DocListTest, TheAdvancedFilterPicksTheDocumentType) {
  InstallBasePicker();
  TfrmQDocList page(HistoryPage());
  page.SetModuleCode("2002");
  page.show();
  dialogs.answerTexts({begin, end});
  ASSERT_TRUE(page.RunQuery(true));
  dialogs.push({"filter", 1, {begin, end}});
  ASSERT_TRUE(page.RunQuery(true));
  TfrmSelectItems_Other1* d = page.AdvancedDialog();
  ASSERT_NE(d, nullptr);
  ThjLabeledButtonEdit* type = d->eddjlx0();
  EXPECT_EQ(type->objectName(), "eddjlx0");
  EXPECT_EQ(type->UProperties(), "djtype");
  EXPECT_FALSE(type->UbtnClass());
  EXPECT_TRUE(type->UbtnAll());
  EXPECT_EQ(type->Caption(), "单据类型");
  dialogs.push({"selectbase", 1, {"60"}});
  type->ClickButton();
  ASSERT_NE(dialogs.last("selectbase"), nullptr);
  EXPECT_FALSE(dialogs.last("selectbase")->buttons.contains("选中一类"));
  EXPECT_EQ(type->KeyText(), "60");
  EXPECT_EQ(type->DisplayText(), "赠送单");
  dialogs.push({"selectbase", 3, {}});
  type->ClickButton();
  EXPECT_EQ(type->KeyText(), "0");
  EXPECT_EQ(type->DisplayText(), "全部单据");
}
