// The business history's row actions on the demonstration account set: red
// reversal, copy to a draft, the export for the tax-invoicing package; and
// their screen-free rules.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysConfig.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/queries/TfrmQDocList.h"
#include "client/queries/TfrmSelectItems_Other1.h"
#include "client/queries/arap/HistoryActions.h"
#include "client/queries/arap/HistoryEdits.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridModel.h"
#include "common/AppDir.h"
#include "common/Gbk.h"
#include "support/StandIn.h"

using namespace tovrin;
using namespace tovrin::queries;

TEST(HistoryRules, RedReversalRefusals) {
  struct Case {
    int type, isOver, isred;
    double sfk;
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {62, 1, 0, 0, "配送单", "配送单 已经完成验收不能红冲！"},
      {62, 0, 0, 0, "配送单", ""},
      {1, 0, 1, 0, "销售单", "不能对已红冲单据再次红冲操作！"},
      {4, 0, 0, 0, "销售订单", "销售订单不能不能红冲，请在销售订单查询中直接删除单据！"},
      {4, 0, 0, 50, "销售订单", ""},
      {8, 0, 0, 0, "进货订单", "进货订单不能不能红冲，请在进货订单查询中直接删除单据！"},
      {5, 0, 0, 0, "进货单", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RedReversalRefusal(c.type, c.isOver, c.isred, c.sfk, QString::fromUtf8(c.name)).toStdString(), c.expected)
        << c.type;
  EXPECT_EQ(CopyChooserTypes(false).size(), 21u);
  EXPECT_EQ(CopyChooserTypes(true).size(), 19u);
}

// The telephone straight after the address, "~" in a text never a separator, the
// tax rate a decimal fraction, an empty tax number an empty field.
TEST(HistoryRules, TaxExportBlock) {
  const TaxExportHeader h{"XS-1", "客户~~乙", "", "长沙路1号", "8888", "工行 123", "张丽"};
  const std::vector<TaxExportLine> lines = {{"矿泉水", "瓶", "500ml", 10, 30.5, 13}, {"可乐", "", "", 2.5, 7, 17.5}};
  EXPECT_EQ(TaxExportBlock(h, lines).join('|').toStdString(),
            "|单据：|XS-1~~2~~客户～～乙~~~~长沙路1号8888~~工行 123~~\"\"~~张丽~~张丽|"
            "矿泉水~~瓶~~500ml~~10~~30.5~~0.13~~1510~~0|可乐~~~~~~2.5~~7~~0.175~~1510~~0");
}

namespace {

struct HistoryActionsTest : ::testing::Test {
  std::shared_ptr<server::ServerCore> core;
  ScriptedDialogs dialogs;
  QString begin = QDate::currentDate().addDays(-365).toString("yyyy-MM-dd");
  QString end = QDate::currentDate().toString("yyyy-MM-dd");
  std::unique_ptr<TfrmQDocList> page;

  void SetUp() override {
    core = test::NewAccountSet("history", "经营历程", true);
    ASSERT_TRUE(test::LogInTo(core, "history"));
    ASSERT_TRUE(LoadSysConfig());
    page = std::make_unique<TfrmQDocList>(HistoryPage());
    page->SetModuleCode("2002");
    page->show();
    page->Combo()->SetItemIndex(1);
    dialogs.answerTexts({begin, end});
    ASSERT_TRUE(page->RunQuery(true));
  }
  void TearDown() override {
    page.reset();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TfrmXAbstract*>(w)) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    test::LogOut();
  }
  double Number(const QString& sql) {
    DataSet ds;
    dmMain().ExecQuery(sql, ds);
    return ds.isEmpty() ? 0 : ds.field(0).asFloat();
  }
  // Focuses the listed document of a type that nothing settled; its id (0 none).
  qint64 focus(int type) {
    for (int r = 0; r < page->RowCount(); ++r) {
      const qint64 id = page->GetCellValue("id", r).toInt();
      if (page->GetCellValue("djType", r).toInt() != type || page->GetCellValue("isred", r).toInt() != 0) continue;
      if (Number(QString("SELECT count(*) FROM djList AS b JOIN djindex AS c ON c.id = b.id WHERE c.djType IN (21, 22) "
                         "AND b.s_id = %1").arg(id)) > 0)
        continue;
      page->SetFocusedRow(r);
      return id;
    }
    return 0;
  }
};

}  // namespace

TEST_F(HistoryActionsTest, RedReversalAndCopy) {
  QAction* red = page->Tool("btnHongChongPingZheng");
  ASSERT_TRUE(red->isVisible());
  EXPECT_EQ(red->text(), "红冲作废");
  EXPECT_FALSE(page->Tool("btnDel")->isVisible());  // option 2031 off
  const qint64 sale = focus(1);
  ASSERT_GT(sale, 0);
  dialogs.answer(1);  // 确定要对这张单据进行红字反冲吗？
  red->trigger();
  EXPECT_EQ(Number(QString("SELECT isred FROM djindex WHERE id = %1").arg(sale)), 1);
  EXPECT_EQ(Number(QString("SELECT count(*) FROM djindex WHERE isredword = 1 AND red_id = %1 OR (isredword = 1 AND id = "
                           "(SELECT red_id FROM djindex WHERE id = %1))").arg(sale)), 1);
  EXPECT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "红字反冲完成，请确认继续！");
  EXPECT_EQ(Sys().SavedBillCount, 0);  // counted, then the list queried again
  // reversed documents are no longer listed ("不显示红冲单据")
  for (int r = 0; r < page->RowCount(); ++r) EXPECT_NE(page->GetCellValue("id", r).toInt(), sale);
  // "全部显示": the reversed sale in the active caption colour, its red-word copy in red, the others plain
  page->Combo()->SetItemIndex(0);
  ASSERT_TRUE(page->RunQuery(false));
  const QString word = test::FirstValue(QString("SELECT id FROM djindex WHERE isredword = 1 AND code = "
                                                "(SELECT code FROM djindex WHERE id = %1) ORDER BY id DESC LIMIT 1").arg(sale));
  const QColor caption = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
  int styled = 0;
  for (int r = 0; r < page->RowCount(); ++r) {
    const qint64 id = page->GetCellValue("id", r).toInt();
    if (id != sale && QString::number(id) != word && page->GetCellValue("isred", r).toInt() == 0 &&
        page->GetCellValue("isredword", r).toInt() == 0) {
      EXPECT_FALSE(page->CurrentGrid()->model()->data(page->CurrentGrid()->model()->index(r, 5), Qt::ForegroundRole).isValid());
      continue;
    }
    if (id != sale && QString::number(id) != word) continue;
    const QVariant fg = page->CurrentGrid()->model()->data(page->CurrentGrid()->model()->index(r, 5), Qt::ForegroundRole);
    EXPECT_EQ(fg.value<QColor>(), id == sale ? caption : QColor(Qt::red)) << id;
    ++styled;
  }
  EXPECT_EQ(styled, 2);
  page->Combo()->SetItemIndex(1);

  // a receipt copied as a sales return chosen in the type list
  const qint64 receipt = focus(5);
  ASSERT_GT(receipt, 0);
  const double drafts = Number("SELECT count(*) FROM djindex WHERE dj_state = 1");
  dialogs.push({"billtype", 1, {"2"}});
  page->Tool("btncopyBill")->trigger();
  EXPECT_EQ(Number("SELECT count(*) FROM djindex WHERE dj_state = 1"), drafts + 1);
  EXPECT_EQ(Number("SELECT djType FROM djindex WHERE dj_state = 1 ORDER BY id DESC LIMIT 1"), 2);
  EXPECT_EQ(Sys().DraftChangeState, 2);
}

// The texts of the corrections are quoted; a department key that is no number sends 0.
TEST(HistoryRules, CorrectionStatements) {
  EXPECT_EQ(ReconcileMarkSql(7, true, "O'Neil").toStdString(),
            "Update djindex set isDuiZhang = 1,DuiZhangShuoMing = 'O''Neil' where id = 7");
  EXPECT_EQ(ReconcileMarkSql(7, false, "").toStdString(), "Update djindex set isDuiZhang = 0,DuiZhangShuoMing = '' where id = 7");
  const ParamList texts = CustomFieldsParams(3, {"a;b", "", "c'"});
  EXPECT_EQ(texts.value("billid"), "3");
  EXPECT_EQ(texts.escaped("zidingyi1"), "a;b");
  EXPECT_EQ(texts.escaped("zidingyi3"), "c'");
  EXPECT_EQ(texts.value("part"), "texts");
  ParamList head = HeaderCorrectionParams(5, 2, "x", "XS-1", "两行\n摘要");
  EXPECT_EQ(head.value("dep_id"), "0");
  EXPECT_EQ(head.escaped("summery"), "两行\n摘要");
  EXPECT_EQ(head.value("part"), "header");
  EXPECT_FALSE(head.contains("date"));  // the date stays as it is
  head = HeaderCorrectionParams(5, 2, "4", "A'B", "");
  EXPECT_EQ(head.value("dep_id"), "4");
  EXPECT_EQ(head.escaped("code"), "A'B");
}

// 对账标记 (with financial reconciliation on), 修改备注 and 修改单据 of the
// header (posted documents not reopened): written, listed again; a marked
// document is not modified.
TEST_F(HistoryActionsTest, MarkCustomTextsAndHeaderCorrection) {
  Sys().SysOptions[2021] = true;
  TfrmQDocList history(HistoryPage());
  history.SetModuleCode("2002");
  history.show();
  dialogs.answerTexts({begin, end});
  ASSERT_TRUE(history.RunQuery(true));
  for (const auto& [tool, caption] : {std::pair{"btnAdd", "对账标记"}, {"btnFind", "修改备注"}, {"btnUpdate", "修改单据"},
                                      {"btnQList", "批量打印"}, {"btnSelecAll", "批量导出"}}) {
    ASSERT_TRUE(history.Tool(tool)->isVisible()) << tool;
    EXPECT_EQ(history.Tool(tool)->text(), caption);
  }
  auto focusRow = [&](qint64 id) {
    for (int r = 0; r < history.RowCount(); ++r)
      if (history.GetCellValue("id", r).toInt() == id) {
        history.SetFocusedRow(r);
        return r;
      }
    return -1;
  };
  ASSERT_GE(history.RowCount(), 2);
  const qint64 first = history.GetCellValue("id", 0).toInt(), second = history.GetCellValue("id", 1).toInt();
  focusRow(first);
  dialogs.push({"input", 1, {"1", "已核对 O'Neil"}});
  history.Tool("btnAdd")->trigger();
  EXPECT_EQ(Number(QString("SELECT isDuiZhang FROM djindex WHERE id = %1").arg(first)), 1);
  DataSet ds;
  dmMain().ExecQuery(QString("SELECT DuiZhangShuoMing FROM djindex WHERE id = %1").arg(first), ds);
  EXPECT_EQ(ds.field(0).asString(), "已核对 O'Neil");
  int row = focusRow(first);
  ASSERT_GE(row, 0);
  EXPECT_EQ(history.GetCellValue("DuiZhang", row).toString(), "√");
  history.Tool("btnUpdate")->trigger();
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "不能修改已对账的单据");

  focusRow(second);
  dialogs.push({"input", 1, {"甲", "", "丙'"}});
  history.Tool("btnFind")->trigger();
  dmMain().ExecQuery(QString("SELECT zidingyi1, zidingyi3 FROM djindex WHERE id = %1").arg(second), ds);
  EXPECT_EQ(ds.field(0).asString(), "甲");
  EXPECT_EQ(ds.field(1).asString(), "丙'");
  row = focusRow(second);
  EXPECT_EQ(history.GetCellValue("zidingyi1", row).toString(), "甲");

  dmMain().ExecQuery(QString("SELECT code, jsr_id, date FROM djindex WHERE id = %1").arg(second), ds);
  const QString code = ds.field(0).asString(), date = ds.field(2).asString();
  const qint64 handler = ds.field(1).asInteger();
  dialogs.push({"input", 1, {"NEW-1", "改过的摘要"}});
  history.Tool("btnUpdate")->trigger();
  dmMain().ExecQuery(QString("SELECT code, summery, jsr_id, date FROM djindex WHERE id = %1").arg(second), ds);
  EXPECT_EQ(ds.field(0).asString(), Sys().SysOption(2014) ? code : QString("NEW-1"));  // the number lock keeps the number
  EXPECT_EQ(ds.field(1).asString(), "改过的摘要");
  EXPECT_EQ(ds.field(2).asInteger(), handler);
  EXPECT_EQ(ds.field(3).asString(), date);
  Sys().SysOptions.remove(2021);
}

// 删除单据 (posted documents reopened): a document the server would refuse
// is refused before the question is asked; a cancelled question deletes
// nothing; the answered one deletes and lists again.
TEST_F(HistoryActionsTest, DeletionRefusedBeforeTheQuestion) {
  Sys().SysOptions[2031] = true;
  test::FixtureSql("UPDATE sysConf SET sysValue = 1 WHERE id = 2031");
  TfrmQDocList history(HistoryPage());
  history.SetModuleCode("2002");
  history.show();
  dialogs.answerTexts({begin, end});
  ASSERT_TRUE(history.RunQuery(true));
  QAction* del = history.Tool("btnDel");
  ASSERT_TRUE(del->isVisible());
  EXPECT_EQ(del->text(), "删除单据");
  qint64 sale = 0;
  for (int r = 0; r < history.RowCount() && !sale; ++r)
    if (history.GetCellValue("djType", r).toInt() == 1 && history.GetCellValue("isred", r).toInt() == 0 &&
        Number(QString("SELECT count(*) FROM djList AS b JOIN djindex AS c ON c.id = b.id WHERE c.djType IN (21, 22) "
                       "AND b.s_id = %1").arg(history.GetCellValue("id", r).toInt())) == 0) {
      history.SetFocusedRow(r);
      sale = history.GetCellValue("id", r).toInt();
    }
  ASSERT_GT(sale, 0);
  const QString goods = test::FirstValue(QString("SELECT goodsid FROM djList WHERE id = %1 LIMIT 1").arg(sale));
  struct Case {
    const char* fixture;
    const char* undo;
    const char* refusal;
  };
  const std::string costmode = "UPDATE basegoods SET costmode = 1 WHERE id = " + goods.toStdString();
  const std::string costUndo = "UPDATE basegoods SET costmode = 0 WHERE id = " + goods.toStdString();
  const Case cases[] = {
      {costmode.c_str(), costUndo.c_str(), "本张单据包含非加权平均商品，不允许删除"},
      // the current stock period (JxcPeriodNow 1) begins after the document
      {"INSERT INTO sysperiod(id, type, name, beginDate, EndDate) VALUES (1, 0, '2099年1月', '2099-01-01', '2099-01-31')",
       "DELETE FROM sysperiod WHERE type = 0 AND id = 1", "本张单据已月结存，不能删除"},
  };
  for (const Case& c : cases) {
    test::FixtureSql(QString::fromUtf8(c.fixture));
    dialogs.clear();
    dialogs.answer(2);  // were the question asked: 取消(&C)
    del->trigger();
    ASSERT_EQ(dialogs.asked().size(), 1u) << c.refusal;
    EXPECT_EQ(dialogs.asked()[0].text.toStdString(), c.refusal);
    EXPECT_EQ(Number(QString("SELECT dj_state FROM djindex WHERE id = %1").arg(sale)), 2);
    test::FixtureSql(QString::fromUtf8(c.undo));
  }
  dialogs.clear();
  dialogs.answer(2);  // 取消(&C)
  del->trigger();
  EXPECT_EQ(dialogs.askedTexts(), QStringList{"删除后无法恢复，确定要删除这张单据吗？"});
  EXPECT_EQ(Number(QString("SELECT dj_state FROM djindex WHERE id = %1").arg(sale)), 2);
  dialogs.clear();
  dialogs.answer(1);
  del->trigger();
  EXPECT_EQ(dialogs.askedTexts(), (QStringList{"删除后无法恢复，确定要删除这张单据吗？", "删除成功，请确认继续！"}));
  EXPECT_EQ(Number(QString("SELECT dj_state FROM djindex WHERE id = %1").arg(sale)), 0);
  for (int r = 0; r < history.RowCount(); ++r) EXPECT_NE(history.GetCellValue("id", r).toInt(), sale);
  Sys().SysOptions.remove(2031);
}

// 修改单据 and 复制单据 on the reversed pair of the demonstration set and on
// plain documents: each refusal before anything is written; a reopened
// document is asked for first; a 销售换货单 is copied as itself after the
// question.
TEST_F(HistoryActionsTest, ModifyAndCopyRefusals) {
  Sys().SysOptions[2031] = true;
  page->Combo()->SetItemIndex(0);  // 全部显示
  ASSERT_TRUE(page->RunQuery(false));
  auto focusWhere = [&](auto match) -> qint64 {
    for (int r = 0; r < page->RowCount(); ++r)
      if (match(r)) {
        page->SetFocusedRow(r);
        return page->GetCellValue("id", r).toInt();
      }
    return qint64(0);
  };
  auto cell = [&](int r, const char* f) { return page->GetCellValue(f, r).toInt(); };
  const qint64 reversed = focusWhere([&](int r) { return cell(r, "isred") == 1 && cell(r, "isredword") == 0; });
  ASSERT_GT(reversed, 0);
  const qint64 word = test::FirstValue(QString("SELECT id FROM djindex WHERE isredword = 1 AND code = (SELECT code FROM "
                                               "djindex WHERE id = %1)").arg(reversed)).toLongLong();
  ASSERT_GT(word, 0);
  const qint64 exchange = test::FirstValue("SELECT id FROM djindex WHERE djType = 3 AND dj_state = 2 AND isred = 0 AND "
                                           "isredword = 0 LIMIT 1").toLongLong();
  ASSERT_GT(exchange, 0);
  const qint64 sale = test::FirstValue("SELECT id FROM djindex WHERE djType = 1 AND dj_state = 2 AND isred = 0 AND "
                                       "isredword = 0 ORDER BY id LIMIT 1").toLongLong();
  const double drafts = Number("SELECT count(*) FROM djindex WHERE dj_state = 1");
  struct Case {
    const char* name;
    qint64 id;
    const char* tool;
    const char* fixture;  // run before, its undo after
    const char* undo;
    QStringList asked;
  };
  const Case cases[] = {
      {"modify a reversed document", reversed, "btnUpdate", "", "", {"不能修改已红冲的单据"}},
      {"copy a red-word document", word, "btncopyBill", "", "", {"不能复制红字单据！"}},
      {"modify a red-word document", word, "btnUpdate", "", "", {"不能修改已红冲的单据"}},
      {"reverse a red-word document", word, "btnHongChongPingZheng", "", "", {"不能对已红冲单据再次红冲操作！"}},
      {"modify before the stock period", sale, "btnUpdate",
       "INSERT INTO sysperiod(id, type, name, beginDate, EndDate) VALUES (1, 0, '2099年1月', '2099-01-01', '2099-01-31')",
       "DELETE FROM sysperiod WHERE type = 0 AND id = 1", {"本张单据已月结存，不能修改"}},
      {"modify, cancelled", sale, "btnUpdate", "", "", {"确定要修改这张单据吗？"}},
      {"copy an exchange, cancelled", exchange, "btncopyBill", "", "", {"是否将选中的单据复制到草稿中去？"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (*c.fixture) test::FixtureSql(QString::fromUtf8(c.fixture));
    ASSERT_GT(focusWhere([&](int r) { return page->GetCellValue("id", r).toInt() == c.id; }), 0);
    dialogs.clear();
    dialogs.answer(2);  // a question: 取消(&C)
    page->Tool(c.tool)->trigger();
    EXPECT_EQ(dialogs.askedTexts(), c.asked);
    if (*c.undo) test::FixtureSql(QString::fromUtf8(c.undo));
  }
  EXPECT_EQ(Number("SELECT count(*) FROM djindex WHERE dj_state = 1"), drafts);
  // the exchange copied after the question keeps its own type
  ASSERT_GT(focusWhere([&](int r) { return page->GetCellValue("id", r).toInt() == exchange; }), 0);
  dialogs.clear();
  dialogs.answer(1);
  page->Tool("btncopyBill")->trigger();
  EXPECT_EQ(Number("SELECT count(*) FROM djindex WHERE dj_state = 1"), drafts + 1);
  EXPECT_EQ(Number("SELECT djType FROM djindex WHERE dj_state = 1 ORDER BY id DESC LIMIT 1"), 3);
  Sys().SysOptions.remove(2031);
}

TEST_F(HistoryActionsTest, TaxExportAppendsToBillTxtOfTheProgramFolder) {
  QAction* exportTool = page->Tool("btnSelecAll_");
  ASSERT_TRUE(exportTool->isVisible());
  ASSERT_GT(focus(5), 0);
  exportTool->trigger();
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "只能销售单才能导入航天金穗！");
  const qint64 sale = focus(1);
  ASSERT_GT(sale, 0);
  const QString path = AppFile("bill.txt");
  QFile::remove(path);
  for (int i = 0; i < 2; ++i) exportTool->trigger();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList lines = fromGbk(f.readAll()).split("\r\n");
  ASSERT_GT(lines.size(), 4);
  EXPECT_EQ(lines[0], kTaxExportFirstLine);
  EXPECT_EQ(lines.count("单据："), 2);  // a second export appends a second block
  const QString code = page->GetCellValue("code", page->GetFocusedRow()).toString();
  EXPECT_TRUE(lines[3].startsWith(code + "~~"));
  EXPECT_TRUE(dialogs.last("info")->text.endsWith(path));
}

// Under Xvfb: TOVRIN_SCREEN_DIR=<folder> grabs the drafts page of the
// demonstration set and the history after a red reversal.
TEST_F(HistoryActionsTest, Screenshots) {
  const QString dir = qEnvironmentVariable("TOVRIN_SCREEN_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "TOVRIN_SCREEN_DIR not set";
  TfrmQDocList drafts(DraftsPage());
  drafts.SetModuleCode("2001");
  drafts.resize(1100, 520);
  drafts.show();
  dialogs.answerTexts({begin, end});
  ASSERT_TRUE(drafts.RunQuery(true));
  QApplication::processEvents();
  EXPECT_TRUE(drafts.grab().save(dir + "/arap_drafts.png"));
  // 批量过账 of the first draft: its form posts it, the list asks again
  drafts.SetFocusedRow(0);
  QApplication::processEvents();
  EXPECT_TRUE(drafts.grab().save(dir + "/arap_drafts_before_posting.png"));
  drafts.Tool("btnBillSave")->trigger();
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  EXPECT_TRUE(drafts.grab().save(dir + "/arap_drafts_after_posting.png"));
  // the advanced filter as it opens on the second query
  dialogs.push({"filter", 1, {begin, end, "", "加急"}});
  ASSERT_TRUE(page->RunQuery(true));
  TfrmSelectItems_Other1* advanced = page->AdvancedDialog();
  ASSERT_NE(advanced, nullptr);
  advanced->show();
  QApplication::processEvents();
  EXPECT_TRUE(advanced->grab().save(dir + "/arap_advanced_filter.png"));
  advanced->hide();
  page->Combo()->SetItemIndex(0);
  page->RunQuery(false);
  page->resize(1100, 520);
  QApplication::processEvents();
  EXPECT_TRUE(page->grab().save(dir + "/arap_history.png"));
}
