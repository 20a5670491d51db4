// 进货订单查询: the request and the rules of its actions, and the page
// against the in-process stand-in with the demonstration data: opened from
// the menu, an order force-completed and copied into a receipt, the actions
// refused without their rights.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysConfig.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/shell/Dispatcher.h"
#include "client/queries/TfrmQList.h"
#include "client/queries/TfrmSelectItems.h"
#include "client/queries/purchase/PurchaseLists.h"
#include "client/queries/sales/SalesOrderPages.h"
#include "client/queries/sales/SalesOrderQuery.h"
#include "client/queries/purchase/PurchaseOrderQuery.h"
#include "common/Error.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridModel.h"
#include "appserver/SqlUtil.h"
#include "support/StandIn.h"

using namespace tovrin;
using namespace tovrin::queries;

namespace {

FilterResult Chosen(const QString& goodsKey) {
  return ConfirmFilter(PurchaseOrderQuery().filter, Dim::Goods, {goodsKey, "8", "0", "0", "0"}, QStringList(5, "名"), {},
                       "2026-11-01", "2026-12-27");
}

}  // namespace

TEST(OrderQuery, RequestByStateAndGoods) {
  struct Case {
    int state;
    const char* goods;
    const char* filterLine;  // empty: none
    const char* goodsStr;
  };
  const Case cases[] = {
      {0, "0", "", ";czy_id=1;id=0;issub=1;Other=1"},
      {1, "31", "filter=;isOver=0\r\n", ";czy_id=1;id=31;issub=1;Other=1"},
      {3, "0", "filter=;isOver=2\r\n", ";czy_id=1;id=0;issub=1;Other=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    EXPECT_EQ(OrderQueryParams(PurchaseOrderQuery(), Chosen(c.goods), c.state, "1").text().toStdString(),
              std::string("dj_state=2\r\n") + c.filterLine +
                  "wldwStr=;czy_id=1;id=8;issub=1;Other=1\r\nzyStr=;czy_id=1;candel=0;id=0;issub=1;Other=1\r\n"
                  "ckStr=;czy_id=1;id=0;issub=1;Other=1\r\nbmStr=;czy_id=1;id=0;issub=1;Other=1\r\nkmStr=;czy_id=1\r\n"
                  "GoodsStr=" + c.goodsStr + "\r\ndjStr= (8,0) \r\nBeginDate=2026-11-01\r\nEndDate=2026-12-27");
  }
}

// Both tabs of the order dialogs, purchase and sales, draw the order state's
// caption in red.
TEST(OrderQuery, DialogsShowTheStateCaptionInRed) {
  for (const FilterDecl* f : {&PurchaseOrderQuery().filter, &OrderLineQuery().filter, &SalesOrderQuery().filter,
                              &SalesOrderLineQuery().filter}) {
    TfrmSelectItems dialog(*f, std::nullopt);
    ASSERT_NE(dialog.cbState(), nullptr);
    EXPECT_EQ(dialog.cbState()->label()->text().toStdString(), "订单状态");
    EXPECT_EQ(dialog.cbState()->label()->palette().color(QPalette::WindowText), QColor(Qt::red));
  }
}

// The sales order pages show their picker labels partner, employee,
// warehouse, goods, department, then the order state at the right.
TEST(OrderQuery, SalesOrderPagesLabelTheirPickersInTheirOrder) {
  std::unique_ptr<TfrmQPage> pages[] = {std::make_unique<TfrmQXSDDCX>(), std::make_unique<TfrmQXSDDMXCX>()};
  for (const auto& page : pages) {
    QWidget* date = page->findChild<QWidget*>("lbDate");
    ASSERT_NE(date, nullptr);
    QStringList shown;
    for (QHBoxLayout* strip : page->findChildren<QHBoxLayout*>())
      if (strip->indexOf(date) >= 0)
        for (int i = 0; i < strip->count(); ++i)
          if (QWidget* w = strip->itemAt(i)->widget()) shown << w->objectName();
    EXPECT_EQ(shown.join(' ').toStdString(), "lbDate lbwldw lbzy lbck lbsp lbbm cbddzt");
  }
}

// The order lines of a red-word document (isred above 0) take the class
// style, not red text; the other lines stay plain.
TEST(OrderQuery, RedWordOrderLinesTakeTheClassStyle) {
  TfrmQList page(OrderLineQuery());
  page.SetRowCount(2);
  page.SetCellValue("isred", 0, Value(1));
  page.SetCellValue("isred", 1, Value(0));
  GridModel* m = page.CurrentGrid()->model();
  EXPECT_EQ(m->data(m->index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
  EXPECT_EQ(m->data(m->index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
  EXPECT_FALSE(m->data(m->index(1, 1), Qt::BackgroundRole).isValid());
}

TEST(OrderQuery, CopyIsANewDraftAndChecksReadTheOrderByItsNumber) {
  EXPECT_EQ(CopyParams(123, 5, "JH-1;x", "1").text(),
            "isRed=1\r\nbillid=123\r\nczy_id=1\r\ndj_type=5\r\nbillCode=JH-1%3Bx\r\ndj_state=2");
  // the order's id is a number in the condition, never glued onto "0"
  const QString del = OrderStateSql(123, DocCode::JHD, false), modify = OrderStateSql(123, DocCode::JHD, true);
  EXPECT_TRUE(del.contains("b.s_id = 123 ")) << del.toStdString();
  EXPECT_FALSE(del.contains("0123"));
  EXPECT_TRUE(del.contains("r.isred = 0"));
  EXPECT_FALSE(modify.contains("r.isred = 0"));  // a reversed receipt still blocks a modification
  struct Case {
    bool modify;
    int isOver;
    double deposit;
    bool delivered;
    const char* refusal;
  };
  for (const Case& c : {Case{false, 1, 5, true, "订单已经完成，不能删除"}, Case{false, 0, 5, true, "订单已经收了订金，不能删除,只能红冲"},
                        Case{false, 0, 0, true, "订单已经发货，不能删除"}, Case{true, 2, 0, false, "订单已经完成，不能修改"},
                        Case{true, 0, 1, false, "订单已经收了订金，不能修改,只能红冲"}, Case{true, 0, 0, false, ""}})
    EXPECT_EQ(OrderActionRefusal(c.modify, c.isOver, c.deposit, c.delivered), QString::fromUtf8(c.refusal)) << c.refusal;
}

namespace {

struct OrderQueryPageTest : ::testing::Test {
  static inline std::shared_ptr<server::ServerCore> core;
  ScriptedDialogs dialogs;

  static void SetUpTestSuite() {
    core = test::NewAccountSet("orders", "订单测试", true);
    // operator 7 may open the page, but holds none of its sub rights
    test::AddOperator(core, "orders", 7, {"300314"});
  }
  static void TearDownTestSuite() { core.reset(); }
  void logIn(const QString& user) {
    try {
      test::LogInTo(core, "orders", user);
    } catch (const Error& e) {
      FAIL() << e.message().toStdString();
    }
    ASSERT_TRUE(LoadSysConfig());
    Sys().DefaultBeginDate = QDate::currentDate().addDays(-120).toString("yyyy-MM-dd");
    Sys().DefaultEndDate = QDate::currentDate().toString("yyyy-MM-dd");
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TfrmQPage*>(w)) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    test::LogOut();
  }
  TfrmQJHDDCX* openedPage() {
    dialogs.answer(1);  // the filter dialog
    if (!OpenModule(kOrderQueryModule)) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<TfrmQJHDDCX*>(w)) return p;
    return nullptr;
  }
  static int rowOf(TfrmQJHDDCX& page, int isOver) {
    for (int r = 0; r < page.RowCount(); ++r)
      if (page.GetCellValue("isOver", r).toInt() == isOver) return r;
    return -1;
  }
  static double count(const QString& sql) {
    DataSet ds;
    dmMain().ExecQuery(sql, ds);
    return ds.field(0).asFloat();
  }
};

}  // namespace

TEST_F(OrderQueryPageTest, ForceCompleteAndCopyIntoAReceipt) {
  logIn("1");
  TfrmQJHDDCX* page = openedPage();
  ASSERT_NE(page, nullptr);
  ASSERT_GT(page->RowCount(), 0);
  for (const char* tool : {"btnqzwc", "btncopyBill", "btnDel", "btnUpdate"}) EXPECT_TRUE(page->Tool(tool)->isVisible()) << tool;
  const int open = rowOf(*page, 0);
  ASSERT_GE(open, 0);
  const qint64 id = page->GetCellValue("id", open).toInt();
  page->SetFocusedRow(open);
  dialogs.answer(1);  // 订单完成后不能恢复，确定要强制完成吗？
  page->btnqzwcClick();
  EXPECT_EQ(dialogs.last("choice")->text, "订单完成后不能恢复，确定要强制完成吗？");
  page->SetFocusedRow(open);
  EXPECT_EQ(page->GetCellValue("id", open).toInt(), id);
  EXPECT_EQ(page->GetCellValue("isOver", open).toInt(), 2);
  EXPECT_EQ(page->GetCellValue("isOverName", open).toString(), "强制完成");
  // a second force-complete is refused before anything is sent
  page->btnqzwcClick();
  EXPECT_EQ(dialogs.last("info")->text, "该订单已完成！");
  // the receipts drawn from the order (the demonstration received part of it)
  QWidget* view = page->btnQListClick();
  ASSERT_NE(view, nullptr);
  auto* execution = static_cast<TfrmQJHDDZXQK*>(view);
  EXPECT_EQ(execution->Order(), id);
  EXPECT_TRUE(execution->SentText().contains(QString("filter=;bill_id=%1;isred=0").arg(id)));
  EXPECT_GT(execution->RowCount(), 0);
  EXPECT_EQ(execution->GetCellValue("djType", 0).toInt(), 5);
  // copied into a new receipt draft
  const double drafts = count("SELECT count(*) FROM djindex WHERE djType = 5 AND dj_state = 1");
  dialogs.answer(1);  // 进货单, the first type of the chooser
  page->btnCopyBillClick();
  ASSERT_NE(dialogs.last("billtype"), nullptr);
  EXPECT_EQ(dialogs.last("billtype")->buttons.value(0), "进货单");
  EXPECT_EQ(dialogs.last("billtype")->buttons.size(), 21);
  EXPECT_EQ(dialogs.last("billtype")->defaultButton, 16);  // the order's own type
  EXPECT_EQ(dialogs.last("notice")->text, "复制成功！");
  EXPECT_EQ(count("SELECT count(*) FROM djindex WHERE djType = 5 AND dj_state = 1"), drafts + 1);
}

TEST_F(OrderQueryPageTest, ActionsRefusedWithoutTheirRights) {
  logIn("7");
  TfrmQJHDDCX* page = openedPage();
  ASSERT_NE(page, nullptr);
  ASSERT_GT(page->RowCount(), 0);
  for (const char* tool : {"btnqzwc", "btncopyBill", "btnDel", "btnUpdate"}) EXPECT_FALSE(page->Tool(tool)->isVisible()) << tool;
  page->SetFocusedRow(0);
  const QString sent = page->SentText();
  const double states = count("SELECT sum(isOver) * 10 + sum(dj_state) FROM djindex WHERE djType = 8");
  // a handler reached anyway (a shortcut, a script) checks the right itself
  for (auto action : {&TfrmQJHDDCX::btnqzwcClick, &TfrmQJHDDCX::btnDelClick, &TfrmQJHDDCX::btnUpdateClick}) {
    dialogs.clear();
    (page->*action)();
    ASSERT_NE(dialogs.last("info"), nullptr);
    EXPECT_EQ(dialogs.last("info")->text, "您没有执行该操作的权限!");
    EXPECT_EQ(dialogs.last("choice"), nullptr);
  }
  EXPECT_EQ(page->SentText(), sent);
  EXPECT_EQ(count("SELECT sum(isOver) * 10 + sum(dj_state) FROM djindex WHERE djType = 8"), states);
}
