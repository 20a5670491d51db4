// The promotion agreements page against the stand-in, by its own tools:
// stopping and resuming rows, the series of copies, a change through the
// agreement editor with its refusals, the deletion of the selected rows,
// and what the page shows of its filter.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>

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

}  // namespace
