// The gift-contract, inquiry, quotation and invoicing pages against the
// in-process stand-in: opened from the menu, queried, their drill-downs and
// actions. Fixture (stored as posting leaves it): an inquiry and a
// quotation of 3 at 7; a gift contract of 6 + 4 at 5 whose first line a sale
// drew 4 of and whose second line was force-completed; a receipt of 10 at 8
// of which an invoice by goods ("FP;7") took 4 for 32.
#include <gtest/gtest.h>

#include "platform/grid/BandedGrid.h"

#include <QAction>
#include <QApplication>
#include <QDate>

#include "client/bills/quotes/fuBillZPHTD.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/Rights.h"
#include "client/common/core/fuLogin.h"
#include <QPushButton>
#include "client/common/core/SysConfig.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/shell/Dispatcher.h"
#include "client/queries/ContractPages.h"
#include "platform/grid/BandedGrid.h"
#include "client/queries/TfrmQLedger.h"
#include "client/queries/TfrmQList.h"
#include "client/queries/TfrmQOrderQuery.h"
#include "client/queries/TfrmSelectItems.h"
#include "common/Error.h"
#include "platform/data/DataSet.h"
#include "support/StandIn.h"
#include "PageRows.h"

using namespace tovrin;
using namespace tovrin::queries;

namespace {

QString Fixture() {
  const QString d = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  return QStringLiteral(
             "INSERT INTO baseWLDW(id, code, fullname, name, type, par_id, par_jl, sonnum) VALUES(11, 'DW11', '客户乙', '客户乙', 2, 0, "
             "'0,', 0), (10, 'DW10', '供应商甲', '供应商甲', 1, 0, '0,', 0);"
             "INSERT INTO basegoods(id, code, fullname, name, unit, par_id, par_jl, sonnum) VALUES(100, 'SP100', '测试商品', '测试商品', "
             "'个', 0, '0,', 0);"
             "INSERT INTO djindex(id, code, date, djType, dj_state, isred, isredword, isOver, wldw_id, total, comment) VALUES"
             " (501, 'XJ-1', '%1', 64, 2, 0, 0, 0, 11, 21, ''), (502, 'BJ-1', '%1', 65, 2, 0, 0, 0, 11, 21, ''),"
             " (503, 'ZP-1', '%1', 71, 2, 0, 0, 0, 11, 50, ''), (504, 'XS-1', '%1', 1, 2, 0, 0, 0, 11, 20, ''),"
             " (505, 'JH-1', '%1', 5, 2, 0, 0, 0, 10, 80, ''), (506, 'KP-1', '%1', 68, 2, 0, 0, 0, 10, 32, 'FP;7');"
             "INSERT INTO djList(orderid, id, rowno, goodsid, qty, BaseQty, Price, Total, taxTotalSum, toQty, toBaseQty, isOver, s_id, "
             "s_orderid, kpqty, kpTotal, dj_state) VALUES"
             " (5011, 501, 1, 100, 3, 3, 7, 21, 21, 0, 0, 0, 0, 0, 0, 0, 2), (5021, 502, 1, 100, 3, 3, 7, 21, 21, 0, 0, 0, 0, 0, 0, 0, 2),"
             " (5031, 503, 1, 100, 6, 6, 5, 30, 30, 4, 4, 0, 0, 0, 0, 0, 2), (5032, 503, 2, 100, 4, 4, 5, 20, 20, 0, 0, 2, 0, 0, 0, 0, 2),"
             " (5041, 504, 1, 100, 4, 4, 5, 20, 20, 0, 0, 0, 503, 5031, 0, 0, 2),"
             " (5051, 505, 1, 100, 10, 10, 8, 80, 80, 0, 0, 0, 0, 0, 0, 0, 2),"
             " (5061, 506, 1, 0, 0, 0, 0, 32, 32, 0, 0, 0, 505, 5051, 4, 32, 2);")
      .arg(d);
}

struct ContractPagesTest : ::testing::Test {
  static inline std::shared_ptr<server::ServerCore> core;
  ScriptedDialogs dialogs;

  static void SetUpTestSuite() { core = test::NewAccountSet("contracts", "合同测试", false); }
  static void TearDownTestSuite() { core.reset(); }
  void SetUp() override {
    test::LogInTo(core, "contracts");
    ASSERT_TRUE(LoadSysConfig());
    static bool filled = false;
    if (!filled) test::FixtureSql(Fixture());
    filled = true;
    Sys().DefaultBeginDate = QDate::currentDate().addDays(-30).toString("yyyy-MM-dd");
    Sys().DefaultEndDate = QDate::currentDate().toString("yyyy-MM-dd");
  }
  void TearDown() override {
    test::CloseReportPages();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    test::LogOut();
  }
  // The page a module opens with its dialog confirmed as it starts.
  template <class T>
  T* open(int module) {
    dialogs.answer(1);
    if (!OpenModule(module)) return nullptr;
    T* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<T*>(w); p && p->isVisible() && p->RightModule() == QString::number(module)) found = p;
    return found;
  }
};

}  // namespace

TEST_F(ContractPagesTest, EveryPageOpensFromTheMenuAndQueries) {
  struct Case {
    int module;
    const char* title;
    const char* fields;
    std::string rows;
  };
  const Case cases[] = {
      {4018, "询价管理", "id total isOverName", "501 21 否"},
      {4019, "报价管理", "id total", "502 21"},
      {4402, "赠品合同查询", "id TotalSum isOverName", "503 50 未完成"},
      {4404, "赠品合同明细查询", "orderid", ""},  // 未完成 by default: no line without a delivery
      {4405, "赠品合同统计[商品]", "id dhQty wcQty qzwcQty wwcQty", "100 10 4 4 2"},
      {4406, "赠品合同统计[单位]", "id dhQty wwctotal", "11 10 10"},
      {4305, "开票查询", "id comment kptotal", "506 FP;7 32"},
      {4306, "单据开票情况查询", "id taxtotalsum kptotal wkptotal", "504 20 0 20 | 505 80 32 48"},
      {4307, "商品开票情况查询", "orderid Qty kpQty wkpqty", "5041 4 0 4 | 5051 10 4 6"},
  };
  // the partner and department columns take the captions the administrator gave the base fields
  Sys().BaseFieldCaptions.insert(FieldKind::Partner + "21", "客户编号");
  Sys().BaseFieldCaptions.insert(FieldKind::Department + "21", "科室名称");
  int captioned = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    TfrmQPage* page = open<TfrmQPage>(c.module);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetPageTitle(), QString::fromUtf8(c.title));
    EXPECT_EQ(test::PageRows(*page, QString::fromLatin1(c.fields).split(' ')), c.rows);
    EXPECT_TRUE(page->Tool("btnPrint")->isVisible());
    // the contracts show their type in the fixed band, the lines after the number and the date
    if (c.module == 4402 || c.module == 4404) {
      BandedGrid* g = page->CurrentGrid();
      EXPECT_EQ(g->column(g->columnIndex("dj_Caption")).band, c.module == 4402 ? 0 : 1);
    }
    if (!page->HasColumn("wldw_code")) continue;
    ++captioned;
    EXPECT_EQ(page->GetColumnCaption("wldw_code"), "客户编号");
    if (page->HasColumn("bm_Name")) EXPECT_EQ(page->GetColumnCaption("bm_Name"), "科室名称");
  }
  Sys().BaseFieldCaptions.remove(FieldKind::Partner + "21");
  Sys().BaseFieldCaptions.remove(FieldKind::Department + "21");
  EXPECT_EQ(captioned, 5);  // 询价管理, 报价管理, 赠品合同查询, 开票查询, 单据开票情况查询
}

TEST_F(ContractPagesTest, InvoicingStatusDrillsIntoTheInvoices) {
  auto* page = open<TfrmQList>(4306);
  ASSERT_NE(page, nullptr);
  page->SetFocusedRow(test::RowOfId(*page, 505));
  TfrmQLedger* ledger = page->btnQListClick();
  ASSERT_NE(ledger, nullptr);
  EXPECT_EQ(test::PageRows(*ledger, {"id", "comment", "kptotal"}), "506 FP;7 32");
  EXPECT_EQ(ledger->LabelText("lbdjbh"), "JH-1");
  // the document alone: neither the opener's dates nor its scopes
  EXPECT_FALSE(ledger->SentText().contains("BeginDate"));
  EXPECT_TRUE(ledger->SentText().contains("filter=;id=505\r\n"));
  EXPECT_TRUE(ledger->SentText().contains("zyStr=;czy_id=1;candel=0\r\n"));
  auto* lines = open<TfrmQList>(4307);
  ASSERT_NE(lines, nullptr);
  lines->SetFocusedRow(1);
  TfrmQLedger* ofLine = lines->btnQListClick();
  ASSERT_NE(ofLine, nullptr);
  EXPECT_EQ(test::PageRows(*ofLine, {"id", "kpQty", "kptotal"}), "506 4 32");
  EXPECT_TRUE(ofLine->SentText().contains("filter=;orderid=5051\r\n"));
}

TEST_F(ContractPagesTest, InquiryStoppedEditedAndCopiedIntoADraft) {
  auto* page = open<TfrmQList>(4018);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->RowCount(), 1);
  for (const char* tool : {"btnAdd", "btnUpdate", "btnDel", "btnqzwc", "btncopyBill"}) EXPECT_TRUE(page->Tool(tool)->isVisible()) << tool;
  EXPECT_EQ(page->Tool("btnqzwc")->text(), "停用/启用");
  page->SetFocusedRow(0);
  page->ActionClick("btnqzwc");
  EXPECT_EQ(test::FirstValue("SELECT isOver FROM djindex WHERE id = 501"), "2");
  EXPECT_EQ(test::PageRows(*page, {"isOverName"}), "是");
  // a stopped inquiry is not edited; viewing and copying still work
  page->SetFocusedRow(0);
  page->ActionClick("btnUpdate");
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "询价单已经停用，不能修改");
  dialogs.answer(16);  // 进货订单 in the chooser
  page->ActionClick("btncopyBill");
  ASSERT_NE(dialogs.last("billtype"), nullptr);
  EXPECT_EQ(dialogs.last("billtype")->text.isEmpty(), false);
  EXPECT_EQ(dialogs.last("notice")->text, "复制成功！");
  // the copy is a new draft, never a posted red-word document
  EXPECT_EQ(test::FirstValue("SELECT dj_state || ',' || isred || ',' || isredword FROM djindex WHERE djType = 8 ORDER BY id DESC"),
            "1,0,0");
  page->SetFocusedRow(0);
  page->ActionClick("btnqzwc");
  EXPECT_EQ(test::FirstValue("SELECT isOver FROM djindex WHERE id = 501"), "0");
  // 按商品 without partner or goods is refused; with the goods it lists the lines, the actions disabled
  dialogs.answerTexts({Sys().DefaultBeginDate, Sys().DefaultEndDate, "0", "1"});
  dialogs.answer(0);
  EXPECT_FALSE(page->RunQuery(true));
  EXPECT_EQ(dialogs.last("info")->text, "请选择单位全名 或 商品全名");
  page->FilterDialog()->Picker(Dim::Goods)->SetKeyText("100");
  dialogs.answerTexts({Sys().DefaultBeginDate, Sys().DefaultEndDate, "0", "1"});
  ASSERT_TRUE(page->RunQuery(true));
  EXPECT_EQ(test::PageRows(*page, {"id", "sp_id", "qty", "Price", "Total"}), "501 100 3 7 21");
  for (const char* tool : {"btnAdd", "btnUpdate", "btnDel", "btnqzwc", "btncopyBill"}) EXPECT_FALSE(page->Tool(tool)->isEnabled()) << tool;
  EXPECT_TRUE(page->SentText().contains("filter=;isred=0;showtype=1"));
}

TEST_F(ContractPagesTest, EachListSeesTheSavesSinceItsOwnQuery) {
  auto* inquiries = open<TfrmQList>(4018);
  auto* quotations = open<TfrmQList>(4019);
  auto* contracts = open<TfrmQOrderQuery>(4402);
  ASSERT_NE(inquiries, nullptr);
  ASSERT_NE(quotations, nullptr);
  ASSERT_NE(contracts, nullptr);
  EXPECT_FALSE(inquiries->SavesPending());
  ++Sys().SavedBillCount;  // a document form saved
  // the contract query asks again first (and clears the shared count): the lists still ask
  ASSERT_TRUE(contracts->RunQuery(false));
  EXPECT_EQ(int(Sys().SavedBillCount), 0);
  EXPECT_TRUE(inquiries->SavesPending());
  EXPECT_TRUE(quotations->SavesPending());
  ASSERT_TRUE(inquiries->RunQuery(false));
  EXPECT_FALSE(inquiries->SavesPending());
  EXPECT_TRUE(quotations->SavesPending());
  EXPECT_FALSE(contracts->SavesPending());
}

TEST_F(ContractPagesTest, GiftContractRefusalsAndForceCompletion) {
  auto* page = open<TfrmQOrderQuery>(4402);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Tool("btnDel")->text(), "删除单据");
  EXPECT_EQ(page->Tool("btnUpdate")->text(), "修改单据");
  EXPECT_FALSE(page->Tool("btncopyBill")->isVisible());
  EXPECT_FALSE(page->Tool("btnQList")->isVisible());
  page->SetFocusedRow(0);
  // delivered: neither deleted nor edited
  page->btnDelClick();
  EXPECT_EQ(dialogs.last("info")->text, "单据已经发货，不能删除");
  page->btnUpdateClick();
  EXPECT_EQ(dialogs.last("info")->text, "单据已经发货，不能修改");
  // the line query completes the open line; the contract is then complete
  auto* lines = open<TfrmQOrderQuery>(4404);
  ASSERT_NE(lines, nullptr);
  lines->cbddzt()->SetItemIndex(2);  // 已发货
  ASSERT_TRUE(lines->RunQuery(false));
  EXPECT_EQ(test::PageRows(*lines, {"orderid", "dinghuoqty", "wanchengqty", "weiwanchengqty", "weiwanchengTotal"}),
            "5031 6 4 2 10");
  lines->SetFocusedRow(0);
  dialogs.answer(1);
  lines->btnqzwcClick();
  EXPECT_EQ(dialogs.last("choice")->text, "该行单据明细完成后不能恢复，确定要强制完成吗？");
  EXPECT_EQ(test::FirstValue("SELECT isOver FROM djList WHERE orderid = 5031"), "2");
  EXPECT_EQ(test::FirstValue("SELECT isOver FROM djindex WHERE id = 503"), "2");
  EXPECT_EQ(lines->RowCount(), 0);  // 已发货 lists nothing now
  page->RunQuery(false);
  page->SetFocusedRow(0);
  page->btnqzwcClick();
  EXPECT_EQ(dialogs.last("info")->text, "该单据已完成！");
}

// 修改单据 of the gift contracts refuses a completed contract and one a sale
// drew from; a contract with a deposit is opened for its change, editable,
// closing after its save.
TEST_F(ContractPagesTest, GiftContractChangeRefusesOnlyCompletedOrDeliveredContracts) {
  const QString d = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  test::FixtureSql(QStringLiteral(
                       "INSERT INTO djindex(id, code, date, djType, dj_state, isred, isredword, isOver, wldw_id, total, "
                       "comment, sfkTotal) VALUES (907, 'ZP-2', '%1', 71, 2, 0, 0, 0, 11, 10, '', 100),"
                       " (908, 'ZP-3', '%1', 71, 2, 0, 0, 1, 11, 10, '', 0),"
                       " (909, 'ZP-4', '%1', 71, 2, 0, 0, 0, 11, 10, '', 0), (910, 'XS-9', '%1', 1, 2, 0, 0, 0, 11, 5, '', 0);"
                       "INSERT INTO djList(orderid, id, rowno, goodsid, qty, BaseQty, Price, Total, taxTotalSum, toQty, "
                       "toBaseQty, isOver, s_id, s_orderid, kpqty, kpTotal, dj_state) VALUES"
                       " (9071, 907, 1, 100, 2, 2, 5, 10, 10, 0, 0, 0, 0, 0, 0, 0, 2),"
                       " (9081, 908, 1, 100, 2, 2, 5, 10, 10, 0, 0, 0, 0, 0, 0, 0, 2),"
                       " (9091, 909, 1, 100, 2, 2, 5, 10, 10, 1, 1, 0, 0, 0, 0, 0, 2),"
                       " (9101, 910, 1, 100, 1, 1, 5, 5, 5, 0, 0, 0, 909, 9091, 0, 0, 2);")
                       .arg(d));
  auto* page = open<TfrmQOrderQuery>(4402);
  ASSERT_NE(page, nullptr);
  auto openedForm = [] {
    TfrmBillZPHTD* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TfrmBillZPHTD*>(w); f && f->isVisible()) found = f;
    return found;
  };
  const struct {
    qint64 id;
    const char* refusal;
  } cases[] = {{909, "单据已经发货，不能修改"}, {908, "单据已经完成，不能修改"}, {907, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    dialogs.clear();
    page->SetFocusedRow(test::RowOfId(*page, c.id));
    ASSERT_TRUE(page->Tool("btnUpdate")->isVisible());
    page->Tool("btnUpdate")->trigger();
    const AskedDialog* info = dialogs.last("info");
    EXPECT_EQ(info ? info->text : QString(), QString::fromUtf8(c.refusal));
    TfrmBillZPHTD* form = openedForm();
    EXPECT_EQ(form != nullptr, !*c.refusal);
    if (!form) continue;
    EXPECT_EQ(form->BillId, c.id);
    EXPECT_FALSE(form->IsReadOnly());
    EXPECT_TRUE(form->Tool("btnBillSave")->isEnabled());
    EXPECT_TRUE(form->CloseAfterSave);
    form->Modified = false;
    form->close();
  }
  test::FixtureSql("DELETE FROM djList WHERE id IN (907, 908, 909, 910); DELETE FROM djindex WHERE id IN (907, 908, 909, 910);");
}

// The New button of the shared list filter shows only with its right: the
// contract and promotion entries want their page's module and its 添加 row,
// the inquiry and the quotation their entry's menu right.
TEST_F(ContractPagesTest, SharedListFilterShowsNewOnlyWithItsRight) {
  const QString admin = CurrentUser().UserId;
  CurrentUser().UserId = QStringLiteral("2");
  struct Case {
    int page;
    QStringList rights;
    bool shown;
  };
  for (const Case& c : {Case{0, {"401601"}, false}, Case{0, {"4016", "401601"}, true}, Case{0, {"4016"}, false},
                        Case{1, {"401501"}, false}, Case{1, {"4015", "401501"}, true}, Case{2, {"401801"}, true},
                        Case{2, {"4018"}, false}, Case{3, {"401901"}, true}, Case{3, {}, false}}) {
    SCOPED_TRACE((QString::number(c.page) + u' ' + c.rights.join(u',')).toStdString());
    DataSet rights;
    rights.addFieldDef("code", FieldType::String, 20);
    rights.addFieldDef("isbj", FieldType::String, 2);
    rights.addFieldDef("hide", FieldType::String, 2);
    rights.createDataSet();
    for (const QString& code : c.rights) rights.appendRecord({code, QStringLiteral("1"), QStringLiteral("0")});
    MenuRights().dataset().copyFrom(rights);
    MenuRights().Rebuild();
    TfrmSelectItems dialog(SharedListFilter(c.page), std::nullopt);
    dialog.show();
    ASSERT_NE(dialog.btnNew(), nullptr);
    EXPECT_EQ(dialog.btnNew()->isVisible(), c.shown);
    dialog.hide();
  }
  MenuRights().Clear();
  CurrentUser().UserId = admin;
}

// The inquiry filter keeps its choices but not its dates: every opening
// starts from the shared range, OK sends the dates as they stand (even
// reversed) and leaves the shared range alone; 按商品 wants a partner or
// a goods.
TEST_F(ContractPagesTest, InquiryFilterStartsFromTheSharedDatesAtEveryOpening) {
  const QString begin = Sys().DefaultBeginDate, end = Sys().DefaultEndDate;
  TfrmSelectItems dialog(SharedListFilter(2), std::nullopt);
  dialog.show();
  EXPECT_FALSE(dialog.cbSaveDate()->isVisible());
  EXPECT_EQ(dialog.edBeginDate()->parentWidget()->property("title").toString(), "录单日期");
  dialog.Picker(Dim::Partner)->SetRecord("11", "DW11", "客户乙");
  dialog.edBeginDate()->SetDate(QDate(2001, 5, 9));
  dialog.edEndDate()->SetDate(QDate(2001, 5, 1));
  dialog.btnOK()->click();
  EXPECT_EQ(dialog.Result().begin, "2001-05-09");
  EXPECT_EQ(dialog.Result().end, "2001-05-01");
  EXPECT_EQ(dialog.Result().fragment(Dim::Partner), ";id=11;issub=1;Other=1");
  EXPECT_EQ(Sys().DefaultBeginDate, begin);
  EXPECT_EQ(Sys().DefaultEndDate, end);
  dialog.show();
  EXPECT_EQ(dialog.edBeginDate()->DateText(), begin);
  EXPECT_EQ(dialog.edEndDate()->DateText(), end);
  EXPECT_EQ(dialog.Picker(Dim::Partner)->KeyText(), "11");
  // 按商品 without partner and goods stays open with the refusal
  dialog.Picker(Dim::Partner)->Clear();
  dialog.cbState()->SetItemIndex(1);
  dialogs.clear();
  dialog.btnOK()->click();
  EXPECT_TRUE(dialogs.askedTexts().contains("请选择单位全名 或 商品全名")) << dialogs.askedTexts().join('|').toStdString();
  EXPECT_EQ(dialog.Result().fragment(Dim::Partner), ";id=11;issub=1;Other=1");
  dialog.hide();
}
