// The promotion agreements page against the stand-in, by its own tools:
// stopping and resuming rows, the series of copies, a change through the
// agreement editor with its refusals, the deletion of the selected rows,
// and what the page shows of its filter.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QApplication>
#include <QLabel>
#include <QSpinBox>
#include <QTimer>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/dialogs/TfrmBaseDialog.h"

#include "client/common/core/SysConfig.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/queries/records/PricePages.h"
#include "client/queries/records/TfrmQRecordList.h"
#include "common/SqlText.h"
#include "platform/grid/BandedGrid.h"
#include "support/StandIn.h"

using namespace tovrin;
using namespace tovrin::queries;

namespace {

struct PromotionPageTest : ::testing::Test {
  static inline std::shared_ptr<server::ServerCore> core;
  static void SetUpTestSuite() { core = test::NewAccountSet("promos", "促销测试", true); }
  static void TearDownTestSuite() { core.reset(); }
  qint64 partner = 0, goods = 0;
  QString active, stopped;  // the ids of the two rows
  void SetUp() override {
    test::LogInTo(core, "promos");
    ASSERT_TRUE(LoadSysConfig());
    test::FixtureSql("DELETE FROM baseCuXiao");
    DataSet ds;
    dmMain().ExecQuery("SELECT id FROM baseWLDW WHERE sonnum = 0 AND del = 0 ORDER BY id", ds);
    partner = ds.field(0).asInteger();
    dmMain().ExecQuery("SELECT id FROM basegoods WHERE sonnum = 0 AND del = 0 ORDER BY id", ds);
    goods = ds.field(0).asInteger();
    for (int stop : {0, 1})
      test::FixtureSql(QString("INSERT INTO baseCuXiao(name, del, isStop, ismzcx, isjgcx, BeginDate, EndDate, goodsid, khid, "
                               "gmsl, zssl, mzsm, cxPrice, cxDiscount, comment) VALUES('协议%1', 0, %1, 1, 0, '2024-06-01', "
                               "'2024-06-30', %2, %3, 3, 1, '买 3 赠 1', 0, 0, '备注%1')")
                           .arg(stop)
                           .arg(goods)
                           .arg(partner));
    active = test::FirstValue("SELECT id FROM baseCuXiao WHERE isStop = 0");
    stopped = test::FirstValue("SELECT id FROM baseCuXiao WHERE isStop = 1");
  }
  void TearDown() override { test::LogOut(); }
  // The page as the dispatcher opens it, with the stopped rows listed.
  std::unique_ptr<TfrmQRecordList> page() {
    auto p = std::make_unique<TfrmQRecordList>(PromotionPage());
    p->SetModuleCode(QStringLiteral("4015"));
    p->show();
    auto* stop = p->findChild<QCheckBox*>(QStringLiteral("cbstop"));
    EXPECT_NE(stop, nullptr);
    if (stop) stop->setChecked(true);  // re-queries
    return p;
  }
  QString stopOf(const QString& id) { return test::FirstValue("SELECT isStop FROM baseCuXiao WHERE id = " + id); }
  static void selectAll(TfrmQRecordList& p) { p.CurrentGrid()->tableView()->selectAll(); }
};

TEST_F(PromotionPageTest, ToolsCaptionsAndTheFilterLabels) {
  ScriptedDialogs d;
  auto p = page();
  ASSERT_EQ(p->RowCount(), 2);
  EXPECT_EQ(p->PageTitle(), "促销协议管理");
  EXPECT_EQ(p->Tool("btnHongChongPingZheng")->text(), "停用");
  EXPECT_EQ(p->Tool("btnAdd")->text(), "添加");
  for (const char* t : {"btnAdd", "btnUpdate", "btnHongChongPingZheng", "btnDel", "btnPrint", "btncopyAdd"})
    EXPECT_TRUE(p->Tool(QLatin1String(t))->isVisible()) << t;
  QStringList labels;
  for (QLabel* l : p->findChildren<QLabel*>()) labels << l->text();
  EXPECT_TRUE(labels.contains("全部单位")) << labels.join("|").toStdString();
  EXPECT_TRUE(labels.contains("全部商品")) << labels.join("|").toStdString();
  EXPECT_EQ(p->GetCellValue("stopName", p->GetCellValue("id", 0).toString() == active ? 0 : 1).toString(), "正常");
  // the columns after the partner and goods ones: caption, width, shown
  BandedGrid* g = p->CurrentGrid();
  const struct {
    const char* field;
    const char* caption;
    int width;
    bool shown;
  } columns[] = {{"name", "促销协议名称", 150, true}, {"BeginDate", "开始日期", 100, true}, {"EndDate", "结束日期", 100, true},
                 {"mzsm", "买赠促销", 100, true},      {"cxPrice", "促销价格", 100, true},  {"cxDiscount", "促销折扣", 100, true},
                 {"comment", "备注", 100, true},       {"stopName", "状态", 100, true},     {"zssp_fullname", "赠送商品", 100, false}};
  EXPECT_FALSE(g->isColumnVisible("id"));
  for (const auto& c : columns) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(g->columnCaption(c.field), c.caption);
    EXPECT_EQ(g->columnWidth(g->columnIndex(c.field)), c.width);
    EXPECT_EQ(g->isColumnVisible(c.field), c.shown);
  }
}

// 停用 with both rows selected toggles each: the stopped one becomes
// active, the active one stopped; with no row selected it toggles the
// focused row alone.
TEST_F(PromotionPageTest, StopTogglesEachSelectedRowOrTheFocusedOne) {
  ScriptedDialogs d;
  auto p = page();
  ASSERT_EQ(p->RowCount(), 2);
  selectAll(*p);
  p->Tool("btnHongChongPingZheng")->trigger();
  EXPECT_EQ(stopOf(active), "1");
  EXPECT_EQ(stopOf(stopped), "0");
  EXPECT_EQ(p->RowCount(), 2);  // re-queried, the stopped rows still listed
  p->CurrentGrid()->tableView()->selectionModel()->clearSelection();
  p->SetFocusedRow(0);
  p->CurrentGrid()->tableView()->selectionModel()->clearSelection();
  const QString focused = p->GetCellValue("id", 0).toString();
  const QString other = focused == active ? stopped : active;
  const QString before = stopOf(other);
  p->Tool("btnHongChongPingZheng")->trigger();
  EXPECT_EQ(stopOf(focused), focused == active ? "0" : "1");
  EXPECT_EQ(stopOf(other), before);
}

// 复制添加 opens the editor with the focused row's values as a new
// agreement; after its OK the filter dialog comes again (here closed
// without OK) and the editor opens again for another copy; cancelling it
// ends the series. One new row, with the copied values.
TEST_F(PromotionPageTest, CopiesGoOnUntilTheEditorIsCancelled) {
  ScriptedDialogs d;
  auto p = page();
  p->SetFocusedRow(0);
  const QString source = p->GetCellValue("id", 0).toString();
  d.answer(1).answer(0).cancel();
  p->Tool("btncopyAdd")->trigger();
  QStringList kinds;
  for (const AskedDialog& a : d.asked()) kinds << a.kind;
  EXPECT_EQ(kinds, QStringList({"cuxiao", "filter", "cuxiao"}));
  ASSERT_FALSE(d.asked().empty());
  const QStringList opened = d.asked().front().values;
  ASSERT_EQ(opened.size(), 11);
  EXPECT_EQ(opened[0], test::FirstValue("SELECT name FROM baseCuXiao WHERE id = " + source));
  EXPECT_EQ(opened.mid(1, 2), QStringList({"2024-06-01", "2024-06-30"}));
  EXPECT_EQ(opened.mid(5, 3), QStringList({"1", "3", "1"}));
  EXPECT_EQ(test::FirstValue("SELECT count(*) FROM baseCuXiao WHERE del = 0"), "3");
  const QString copy = test::FirstValue("SELECT max(id) FROM baseCuXiao");
  EXPECT_NE(copy, source);
  for (const char* f : {"name", "khid", "goodsid", "gmsl", "zssl", "BeginDate", "EndDate", "ismzcx"})
    EXPECT_EQ(test::FirstValue(QString("SELECT %1 FROM baseCuXiao WHERE id = %2").arg(f, copy)),
              test::FirstValue(QString("SELECT %1 FROM baseCuXiao WHERE id = %2").arg(f, source)))
        << f;
  EXPECT_EQ(test::FirstValue("SELECT mzsm FROM baseCuXiao WHERE id = " + copy), "买 3 赠 1");
}

// 修改 of a row through the editor: a start after the end and a price
// promotion without a discount are refused, each keeping the editor open;
// the corrected agreement is stored under the same id (both kinds at once).
TEST_F(PromotionPageTest, ChangedThroughTheEditorAfterItsRefusals) {
  ScriptedDialogs d;
  auto p = page();
  int row = p->GetCellValue("id", 0).toString() == active ? 0 : 1;
  p->SetFocusedRow(row);
  const QString kh = QString::number(partner), sp = QString::number(goods);
  d.answerTexts({"改过", "2024-06-02", "2024-06-01", kh, sp, "1", "2", "1", "1", "9.5", "0.9"})
      .answerTexts({"改过", "2024-06-01", "2024-06-01", kh, sp, "1", "2", "1", "1", "9.5", "0"})
      .answerTexts({"改过", "2024-06-01", "2024-06-01", kh, sp, "1", "2", "1", "1", "9.5", "0.9"});
  p->Tool("btnUpdate")->trigger();
  QStringList infos;
  for (const AskedDialog& a : d.asked())
    if (a.kind == "info") infos << a.text;
  EXPECT_EQ(infos, QStringList({"开始日期不能大于结束日期", "促销折扣不能小于 0"}));
  EXPECT_EQ(d.asked().front().values.value(0), "协议0");  // the row as stored
  EXPECT_EQ(test::FirstValue("SELECT count(*) FROM baseCuXiao WHERE del = 0"), "2");
  EXPECT_EQ(test::FirstValue("SELECT name || '/' || EndDate || '/' || cxPrice || '/' || cxDiscount || '/' || mzsm || '/' || "
                             "isjgcx FROM baseCuXiao WHERE id = " + active),
            "改过/2024-06-01/9.5/0.9/买 2 赠 1/1");
  row = p->GetCellValue("id", 0).toString() == active ? 0 : 1;
  EXPECT_EQ(p->GetCellValue("name", row).toString(), "改过");  // re-queried
}

// 删除 of both selected rows after its question; the page lists none.
TEST_F(PromotionPageTest, SelectedRowsDeleted) {
  ScriptedDialogs d;
  auto p = page();
  selectAll(*p);
  d.answer(1);
  p->Tool("btnDel")->trigger();
  ASSERT_NE(d.last("choice"), nullptr);
  EXPECT_EQ(d.last("choice")->text, "您确定要删除选中的数据吗？");
  EXPECT_EQ(d.last("choice")->title, "确定");
  EXPECT_EQ(test::FirstValue("SELECT count(*) FROM baseCuXiao WHERE del = 0"), "0");
  EXPECT_EQ(p->RowCount(), 0);
}


// The editor as shown, opened by 修改 on the stopped row's neighbour (a gift
// promotion of 3 and 1 without a price): the name has the focus; 买, 赠
// and 赠送商品 are open, 促销价 and 促销折扣 closed; unchecking 买赠促销
// closes the first three and empties the gift goods, checking it again
// with 赠 at 0 sets 赠 to 1; 价格促销 opens the price pair and moves the
// focus to 促销价. Cancel stores nothing.
TEST_F(PromotionPageTest, TheEditorsSwitches) {
  test::FixtureSql("UPDATE baseCuXiao SET zssp_id = " + QString::number(goods) + " WHERE id = " + active);
  auto p = page();
  const int row = p->GetCellValue("id", 0).toString() == active ? 0 : 1;
  p->SetFocusedRow(row);
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<TfrmBaseDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    seen = true;
    auto* name = dlg->findChild<ThjLabeledTextEdit*>("edname");
    auto* gift = dlg->findChild<QCheckBox*>("cbmzcx");
    auto* price = dlg->findChild<QCheckBox*>("cbjecx");
    auto* buy = dlg->findChild<QSpinBox*>("edgmsl");
    auto* free = dlg->findChild<QSpinBox*>("edzssl");
    auto* giftGoods = dlg->findChild<ThjLabeledButtonEdit*>("edzssp");
    auto* cx = dlg->findChild<ThjLabeledCurrencyEdit*>("edcxj");
    auto* discount = dlg->findChild<ThjLabeledCurrencyEdit*>("edcxDiscount");
    ASSERT_TRUE(name && gift && price && buy && free && giftGoods && cx && discount);
    QApplication::processEvents();
    EXPECT_TRUE(name->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(name->Text(), "协议0");
    EXPECT_EQ(buy->value(), 3);
    EXPECT_EQ(free->value(), 1);
    EXPECT_EQ(giftGoods->KeyText(), QString::number(goods));
    EXPECT_EQ(buy->minimum(), 1);
    auto* period = dlg->findChild<QGroupBox*>("gbPeriod");
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->title(), "促销时段");
    EXPECT_TRUE(period->isAncestorOf(dlg->findChild<QWidget*>("edBeginDate")));
    EXPECT_TRUE(period->isAncestorOf(dlg->findChild<QWidget*>("edEndDate")));
    for (QWidget* w : std::initializer_list<QWidget*>{buy, free, giftGoods}) EXPECT_TRUE(w->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{cx, discount}) EXPECT_FALSE(w->isEnabled());
    gift->setChecked(false);
    for (QWidget* w : std::initializer_list<QWidget*>{buy, free, giftGoods}) EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(giftGoods->KeyText(), "0");
    EXPECT_TRUE(giftGoods->DisplayText().isEmpty());
    free->setValue(0);
    gift->setChecked(true);
    EXPECT_EQ(free->value(), 1);
    price->setChecked(true);
    QApplication::processEvents();
    EXPECT_TRUE(cx->isEnabled() && discount->isEnabled());
    EXPECT_TRUE(cx->isAncestorOf(QApplication::focusWidget()));
    static_cast<QDialog*>(dlg)->reject();
  });
  p->Tool("btnUpdate")->trigger();
  EXPECT_TRUE(seen);
  EXPECT_EQ(test::FirstValue("SELECT zssp_id FROM baseCuXiao WHERE id = " + active), QString::number(goods));
}

}  // namespace
