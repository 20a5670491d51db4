// The alarm pages against the in-process stand-in: the request of every
// kind, every kind on one small fixture, and the settings written on close.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QTest>
#include <QTreeWidget>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/AlarmLogin.h"
#include "client/common/core/SysConfig.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/shell/ShellHooks.h"
#include "client/system/AlarmBook.h"
#include "platform/grid/BandedGrid.h"
#include "support/StandIn.h"

namespace tovrin::sysadmin {
namespace {

QString Day(int offset) { return QDate::currentDate().addDays(offset).toString("yyyy-MM-dd"); }

TEST(AlarmRequests, EveryKindAsksItsWay) {
  const QString czy = "wldwStr=;czy_id=5\r\nbmStr=;czy_id=5\r\nkmStr=;czy_id=5\r\nzyStr=;czy_id=5;candel=0\r\n";
  const QDate day(2026, 3, 1);
  struct Case {
    int kind;
    int warehouse;
    bool whole;
    int days;
    QString text;
  } cases[] = {
      {1, 0, true, 0, "filter=;bjfs=0\r\n" + czy + "ckStr=;czy_id=5;id=0\r\nGoodsStr=;czy_id=5\r\nEndDate=2026-03-01"},
      {2, 7, false, 0, "filter=;bjfs=1\r\n" + czy + "ckStr=;czy_id=5;issub=1;id=7\r\nGoodsStr=;czy_id=5\r\nEndDate=2026-03-01"},
      {4, 0, true, 3,
       "filter=;cqysk_day=3\r\n" + czy + "ckStr=;czy_id=5;issub=1;id=0\r\nGoodsStr=;czy_id=5\r\ndjStr=(1)\r\nEndDate=2026-03-01"},
      {5, 0, true, 0,
       "filter=;cqyfk_day=0\r\n" + czy + "ckStr=;czy_id=5;issub=1;id=0\r\nGoodsStr=;czy_id=5\r\ndjStr=(5)\r\nEndDate=2026-03-01"},
      {6, 0, true, 0, czy + "ckStr=;czy_id=5;issub=1;id=0\r\nGoodsStr=;czy_id=5\r\nEndDate=2026-03-01"},
      {10, 0, true, 2,
       "QueryType=SPBase\r\nfilter=;bjfs=0\r\n" + czy +
           "ckStr=;czy_id=5;id=0\r\nGoodsStr=;czy_id=5;islist=1;ispizhunwenhaoyouxiaoqi=3;sysdate=2026-03-03"},
      {16, 0, true, 0,
       "filter=;djzhuangtai=6\r\ndj_state=1\r\n" + czy + "ckStr=;czy_id=5;issub=1;id=0\r\nGoodsStr=;czy_id=5\r\nEndDate=2026-03-01"},
      {17, 0, true, 0, "dj_state=1\r\n" + czy + "ckStr=;czy_id=5;issub=1;id=0\r\nGoodsStr=;czy_id=5\r\nEndDate=2026-03-01"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AlarmParams(*FindAlarmKind(c.kind), "5", c.warehouse, c.whole, c.days, day).text(), c.text) << c.kind;
}

class AlarmBookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core_ = test::NewAccountSet("alarms", "报警薄", false);
    ASSERT_TRUE(test::LogInTo(core_, "alarms"));
    const QString op = CurrentUser().UserId;
    // goods 801 with 10 days of shelf life (3 of them near expiry), 802 without stock
    test::FixtureSql(
        "INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, sonnum, del, ordercode, leveal, yxqNum, jxqNum) "
        "VALUES (801, 'A', '甲商品', '甲', 0, '', 0, 0, 'a', 0, 10, 3), (802, 'B', '乙商品', '乙', 0, '', 0, 0, 'b', 0, 0, 0)");
    test::FixtureSql("INSERT INTO baseCK(id, code, fullname, name, par_id, par_jl, sonnum, del, ordercode, leveal) "
                     "VALUES (901, 'K', '主仓', '主', 0, '', 0, 0, 'k', 0)");
    // one batch made 8 days ago: expires in 2 days, near expiry 1 day ago; 5 in stock at 10 each
    test::FixtureSql(QStringLiteral("INSERT INTO baseGoodsStock(id, goodsid, stockid, goodspc, ph, outdate, yxqdate) VALUES "
                                    "(1, 801, 901, 1, 'P1', '%1', '')")
                         .arg(Day(-8)));
    test::FixtureSql(QStringLiteral("INSERT INTO baseGoodsFlow(billid, djType, date, kind, goodsid, stockid, goodspc, qty, "
                                    "total) VALUES (0, 0, '1900-01-01', '', 801, 901, 1, 5, 50)"));
    // limits over all warehouses: 801 above 3, 802 below 10
    // 801's approval number is valid until tomorrow
    test::FixtureSql(QStringLiteral("UPDATE basegoods SET pizhunwenhao = 'Z1', pizhunwenhaoyouxiaoqizhi = '%1' WHERE id = 801")
                         .arg(Day(1)));
    test::FixtureSql("INSERT INTO baseGoodsWarn(goodsid, stockid, warnUp, warnDown) VALUES (801, 0, 3, 0), (802, 0, 0, 10)");
    // partners above their ceilings, and one below
    test::FixtureSql(
        "INSERT INTO baseWLDW(id, code, fullname, name, par_id, par_jl, sonnum, del, ordercode, leveal, ystotal, ys_xyd, "
        "yftotal, yf_xyd) VALUES (701, 'C1', '客户一', '客一', 0, '', 0, 0, 'c1', 0, 500, 100, 0, 0), "
        "(702, 'S1', '供应商一', '供一', 0, '', 0, 0, 's1', 0, 0, 0, 80, 50), "
        "(703, 'C2', '客户二', '客二', 0, '', 0, 0, 'c2', 0, 50, 100, 0, 0)");
    // documents: 5001 a sale 5 days overdue with 30 of 100 received; 5002 a
    // sale due in 5 days; 5003 a paid one; 5004 an overdue receipt; 5005 a
    // purchase order due in 2 days; 5006 a completed sales order; 5007 a
    // sales order due today; 5008 a distribution request; 5009 a
    // distribution note; 5010 a draft sale waiting for the second level
    test::FixtureSql(QStringLiteral(
                         "INSERT INTO djindex(id, code, date, djType, dj_state, isred, isredword, isOver, wldw_id, sfkDate, "
                         "total, youhuiTotal, sfkTotal, sfkTotalLj, summery, comment) VALUES "
                         "(5001, 'XS-1', '%1', 1, 2, 0, 0, 0, 701, '%2', 100, 0, 0, 30, '', ''), "
                         "(5002, 'XS-2', '%1', 1, 2, 0, 0, 0, 701, '%3', 60, 0, 0, 0, '', ''), "
                         "(5003, 'XS-3', '%1', 1, 2, 0, 0, 0, 701, '%2', 40, 0, 40, 0, '', ''), "
                         "(5004, 'JH-1', '%1', 5, 2, 0, 0, 0, 702, '%4', 90, 0, 0, 0, '', ''), "
                         "(5005, 'JD-1', '%1', 8, 2, 0, 0, 0, 702, '%5', 20, 0, 0, 0, '采购', '备'), "
                         "(5006, 'XD-1', '%1', 4, 2, 0, 0, 1, 701, '%6', 20, 0, 0, 0, '', ''), "
                         "(5007, 'XD-2', '%1', 4, 2, 0, 0, 0, 701, '%6', 20, 0, 0, 0, '', ''), "
                         "(5008, 'PS-1', '%1', 61, 2, 0, 0, 0, 0, '', 0, 0, 0, 0, '', ''), "
                         "(5009, 'PS-2', '%1', 62, 2, 0, 0, 0, 0, '', 0, 0, 0, 0, '', ''), "
                         "(5010, 'CG-1', '%1', 1, 1, 0, 0, 0, 701, '', 10, 0, 0, 0, '', '')")
                         .arg(Day(-20), Day(-5), Day(5), Day(-1), Day(2), Day(0)));
    // sales documents take two approval levels, the second by this operator
    test::FixtureSql("DELETE FROM sysdjb WHERE id = 1");
    test::FixtureSql(
        QStringLiteral("INSERT INTO sysdjb(id, name, inputnum, InputID2) VALUES (1, '销售单', 2, '%1')").arg(op));
  }
  void TearDown() override { test::LogOut(); }

  // The rows of a detail page as "field field ..." per row, '|' between rows.
  QString Rows(int kind, const QStringList& fields, int days = 0) {
    TfrmsysBJB2 page;
    page.SetKind(kind);
    page.SetupColumns();
    const AlarmKind* k = FindAlarmKind(kind);
    if (k->day >= 0) page.DayEdit(k->day)->SetValue(days);
    ScriptedDialogs d;
    page.RunQuery();
    EXPECT_TRUE(d.asked().empty()) << d.askedTexts().join("|").toStdString();
    QStringList rows;
    for (int r = 0; r < page.RowCount(); ++r) {
      QStringList cells;
      for (const QString& f : fields) cells << page.GetCellValue(f, r).toString();
      rows << cells.join(' ');
    }
    page.close();
    return rows.join(" | ");
  }

  std::shared_ptr<server::ServerCore> core_;
};

TEST_F(AlarmBookTest, EveryKindOnTheFixture) {
  struct Case {
    int kind;
    int days;
    QStringList fields;
    QString rows;
  } cases[] = {
      {1, 0, {"sp_spbh", "KCQty", "warnUp", "qty"}, "A 5 3 2"},
      {2, 0, {"sp_spbh", "KCQty", "warnDown", "qty"}, "B 0 10 10"},
      {3, 0, {"sp_id", "ck_id", "Qty", "Price", "baozhiqi", "daoqiriqi", "ph"}, ""},
      {3, 2, {"sp_id", "ck_id", "Qty", "Price", "baozhiqi", "daoqiriqi", "ph"}, "801 901 5 10 2 " + Day(2) + " P1"},
      {11, 0, {"sp_id", "jinxiaoqitianshu", "jinxiaoqi", "daoqiriqi"}, "801 -1 " + Day(-1) + " " + Day(2)},
      {4, 0, {"code", "jiashuiheji", "yishoujine", "qixianriqi", "qiankuanjine"}, "XS-1 100 30 " + Day(-5) + " 70"},
      {4, 6, {"code"}, "XS-1 | XS-2"},
      {5, 0, {"code", "yifujine", "qiankuanjine"}, "JH-1 0 90"},
      {6, 0, {"dw_id", "ystotal", "ys_xyd"}, "701 500 100"},
      {7, 0, {"dw_id", "yftotal", "yf_xyd"}, "702 80 50"},
      {8, 0, {"code"}, ""},
      {8, 2, {"code", "sfkdate", "summery", "comment"}, "JD-1 " + Day(2) + " 采购 备"},
      {9, 0, {"code"}, "XD-2"},
      {12, 0, {"code"}, "JD-1"},
      {13, 0, {"code"}, "XD-2"},
      {14, 0, {"code"}, "PS-1"},
      {15, 0, {"code"}, "PS-2"},
      {10, 0, {"sp_id"}, ""},
      {10, 1, {"sp_id"}, "801"},
      {16, 0, {"code"}, "CG-1"},
      {17, 0, {"code"}, "CG-1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Rows(c.kind, c.fields, c.days), c.rows) << c.kind << " n=" << c.days;
  // the draft waits for someone else once the second level is another operator's
  test::FixtureSql("UPDATE sysdjb SET InputID2 = '999' WHERE id = 1");
  EXPECT_EQ(Rows(16, {"code"}), "");
}

TEST_F(AlarmBookTest, BookTreeAndDocumentsOpenedFromTheRows) {
  TfrmsysBJB book;
  EXPECT_EQ(book.tvMenu()->topLevelItemCount(), 10);  // without option 2046 no approval-number kind
  book.show();
  QApplication::setActiveWindow(&book);
  book.tvMenu()->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(book.Kind(), 0);                          // taking the focus chooses no kind
  EXPECT_EQ(book.RowCount(), 0);                      // nothing asked before a kind is chosen
  // by keys: each Down in the tree chooses the next kind and the keys stay in the tree
  for (int expected : {1, 2}) {
    QTest::keyClick(book.focusWidget(), Qt::Key_Down);
    EXPECT_EQ(book.Kind(), expected);
    EXPECT_EQ(book.focusWidget(), book.tvMenu());
  }
  // after the page was shown, each kind's filter row follows 启用智能过滤
  ASSERT_TRUE(book.Activated());
  EXPECT_FALSE(book.dbX()->filterRowVisible());
  book.cbqiyongzhinengguolv()->click();
  EXPECT_TRUE(book.dbX()->filterRowVisible());
  book.tvMenu()->setCurrentItem(book.tvMenu()->topLevelItem(4));  // 超期应收款
  EXPECT_TRUE(book.dbX()->filterRowVisible());
  book.cbqiyongzhinengguolv()->click();
  EXPECT_EQ(book.Kind(), 4);
  EXPECT_EQ(book.RowCount(), 1);
  EXPECT_TRUE(book.Tool("btnBill")->isVisible());
  EXPECT_EQ(book.GetColumnCaption("jiashuiheji"), "价税合计");
  // settled by amount, the book lists no overdue document
  Sys().SettlementMode = 1;
  book.RunQuery();
  EXPECT_EQ(book.RowCount(), 0);
  Sys().SettlementMode = 0;
  // 近效期报警 measures the batch to its near-expiry date
  book.tvMenu()->setCurrentItem(book.tvMenu()->topLevelItem(3));
  ASSERT_EQ(book.Kind(), 11);
  EXPECT_EQ(book.GetColumnCaption("jinxiaoqitianshu"), "临近保质期");
  EXPECT_EQ(book.GetColumnCaption("jinxiaoqi"), "到期日期");
  EXPECT_EQ(book.GetCellValue("jinxiaoqi", 0).toString(), Day(-1));
  // the warehouse box of the stock kinds narrows only while it is shown
  book.tvMenu()->setCurrentItem(book.tvMenu()->topLevelItem(0));
  EXPECT_EQ(book.Kind(), 1);
  EXPECT_TRUE(book.cbck()->isVisibleTo(&book));
  EXPECT_EQ(book.RowCount(), 1);
  book.cbck()->SetItemIndex(1);  // 主仓 in per-warehouse mode: no limit of its own
  EXPECT_EQ(book.RowCount(), 0);
  EXPECT_FALSE(book.Tool("btnBill")->isVisible());
  book.tvMenu()->setCurrentItem(book.tvMenu()->topLevelItem(2));  // 库存商品保质期
  EXPECT_FALSE(book.cbck()->isVisibleTo(&book));
  book.DayEdit(0)->SetValue(5);
  book.RunQuery();
  EXPECT_EQ(book.RowCount(), 1);
  // the warehouse chosen for the stock kinds does not narrow a kind that hides the box
  EXPECT_TRUE(book.SentText().contains("ckStr=;czy_id=" + CurrentUser().UserId + ";issub=1;id=0")) << book.SentText().toStdString();
  book.close();
}

TEST_F(AlarmBookTest, ClosingWritesOnlyWhatChanged) {
  auto stored = [](const QString& name) {
    return test::FirstValue(QStringLiteral("SELECT ifnull((SELECT sysValue FROM sysData WHERE name = '%1'), '-')").arg(name));
  };
  auto option = [] { return test::FirstValue("SELECT ifnull((SELECT sysValue FROM sysConf WHERE id = 2017), '-')"); };
  TfrmsysBJB first, second;
  // the first page changes the receivables days and the login switch
  first.DayEdit(2)->SetValue(7);
  first.cb1()->setChecked(!AlarmBookAtLogin());
  const bool login = first.cb1()->isChecked();
  ASSERT_TRUE(first.FormCloseQuery());
  EXPECT_EQ(stored("超期应收款提前报警天数"), "7");
  EXPECT_EQ(stored("保质期提前报警天数"), "-");
  EXPECT_EQ(Sys().OverdueReceivableAlarmDays, 7);
  // the switch is the account set's option 2017, read again at the next login
  EXPECT_EQ(option(), login ? "1" : "0");
  ASSERT_TRUE(LoadSysConfig());
  EXPECT_EQ(AlarmBookAtLogin(), login);
  // the second page, opened before and unchanged, overwrites nothing
  ASSERT_TRUE(second.FormCloseQuery());
  EXPECT_EQ(stored("超期应收款提前报警天数"), "7");
  EXPECT_EQ(option(), login ? "1" : "0");
  // a detail page writes its own changed day
  TfrmsysBJB2 detail;
  detail.SetKind(8);
  detail.SetupColumns();
  detail.DayEdit(5)->SetValue(2);
  ASSERT_TRUE(detail.FormCloseQuery());
  EXPECT_EQ(stored("进货订单提前报警天数"), "2");
}

TEST_F(AlarmBookTest, AnOperatorWithTheBookOnlyKeepsItsSettings) {
  test::AddOperator(core_, "alarms", 2, {"3029"});
  test::LogOut();
  test::LogInTo(core_, "alarms", "2");
  ASSERT_EQ(CurrentUser().UserId, "2");
  ScriptedDialogs dialogs;
  TfrmsysBJB book;
  book.DayEdit(0)->SetValue(12);
  book.cb1()->setChecked(false);
  ASSERT_TRUE(book.FormCloseQuery()) << dialogs.askedTexts().join("|").toStdString();
  EXPECT_EQ(test::FirstValue("SELECT sysValue FROM sysData WHERE name = '保质期提前报警天数'"), "12");
  EXPECT_EQ(test::FirstValue("SELECT sysValue FROM sysConf WHERE id = 2017"), "0");
}

TEST_F(AlarmBookTest, ReminderLabelsOpenTheDetailPage) {
  ASSERT_TRUE(bool(ShellHooks().openAlarmBook));
  TfrmsysBJB2* page = OpenAlarmDetail(13);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->windowTitle(), "销售订单未完成");
  EXPECT_EQ(page->GetPageTitle(), "报警薄-明细");
  EXPECT_EQ(page->RowCount(), 1);
  EXPECT_EQ(page->ModuleCode(), "3029");
  delete page;
  // 待我审核单据: the handler's code starts hidden, the name shows
  page = OpenAlarmDetail(16);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetColumnCaption("jsr_code"), "经手人编号");
  EXPECT_FALSE(page->IsColumnVisible("jsr_code"));
  EXPECT_TRUE(page->IsColumnVisible("jsr_name"));
  delete page;
  EXPECT_EQ(OpenAlarmDetail(99), nullptr);
}

// The demonstration set crosses stock limits and credit ceilings, keeps
// batches past and near their expiry, sales and receipts past their due
// date, open sales orders past their delivery date and drafts.
TEST(AlarmBookOnTheDemonstrationSet, TheKindsItIsMeantToShowHaveRows) {
  auto core = test::NewAccountSet("alarmsdemo", "演示账套", true);
  ASSERT_TRUE(test::LogInTo(core, "alarmsdemo"));
  for (int kind : {1, 2, 3, 11, 4, 5, 6, 7, 9, 13, 17}) {
    TfrmsysBJB2 page;
    page.SetKind(kind);
    page.SetupColumns();
    const AlarmKind* k = FindAlarmKind(kind);
    if (k->day >= 0) page.DayEdit(k->day)->SetValue(0);
    ScriptedDialogs d;
    page.RunQuery();
    EXPECT_TRUE(d.asked().empty()) << kind << ": " << d.askedTexts().join("|").toStdString();
    EXPECT_GT(page.RowCount(), 0) << kind << " " << k->caption.toStdString();
    page.close();
  }
  test::LogOut();
}

}  // namespace
}  // namespace tovrin::sysadmin
