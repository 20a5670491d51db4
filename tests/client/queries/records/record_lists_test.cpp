// The record lists of contract prices, archives, promotions, cash rewards
// and prices: their requests as a table (typed text escaped, deletion by id
// alone, formula runs), the agreement editor's checks, and the pages
// against the stand-in (menu entries, corrected cells, deletion, the tools
// by the sub rights).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "client/base/TfrmBaseSet.h"
#include "client/bills/entries/TfrmEntryEditor.h"
#include "client/common/controls/NumberEdit.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysConfig.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/queries/opening/TfrmClassList.h"
#include "client/queries/records/PricePages.h"
#include "client/queries/TfrmSelectItems.h"
#include "client/queries/records/TfrmQRecordList.h"
#include "common/SqlText.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridModel.h"
#include "support/StandIn.h"

using namespace tovrin;
using namespace tovrin::queries;

namespace {

TEST(RecordListParams, TypedTextTravelsEscaped) {
  FilterResult f = InitialFilter();
  f.texts = {QStringLiteral("HT;id=1")};
  f.fragment(Dim::Partner) = PickerFragment(QStringLiteral("5"));
  const QString common = "zyStr=;czy_id=1\r\nckStr=;czy_id=1\r\nbmStr=;czy_id=1;Other=1\r\nkmStr=;czy_id=1;Other=1\r\n";
  struct Case {
    const RecordListDecl* page;
    int combo;
    bool checked;
    std::optional<Dim> quick;
    QString quickText;
    QString expected;
  };
  const Case cases[] = {
      {&ContractArchivePage(), 0, false, std::nullopt, {},
       "filter=;code= HT%3Bid%3D1\r\nwldwStr=;czy_id=1;id=5;issub=1;Other=1\r\n" + common + "GoodsStr=;czy_id=1"},
      {&ContractPricePage(), 0, false, std::nullopt, {},
       "QueryType=HeTong\r\nwldwStr=;czy_id=1;id=5;issub=1;Other=1\r\n" + common + "GoodsStr=;czy_id=1"},
      {&PromotionPage(), 0, true, std::nullopt, {},
       "QueryType=CuXiao\r\nfilter=;isstop=1\r\nwldwStr=;czy_id=1;id=5;issub=1;Other=1\r\n"
       "zyStr=;czy_id=1\r\nckStr=;czy_id=1\r\nbmStr=;czy_id=1;Other=1\r\nkmStr=;czy_id=1\r\nGoodsStr=;czy_id=1"},
      {&PriceTrackingPage(), 2, false, Dim::Goods, "水;isList=0",
       "filter=;fzdwid=2\r\nwldwStr=;czy_id=1;id=5;issub=1;Other=1\r\n" + common +
           "GoodsStr=;czy_id=1;allfilter=水%3BisList%3D0"},
  };
  for (const Case& c : cases) {
    FilterResult r = f;
    if (c.page->filter.texts.empty()) r.texts.clear();
    const ParamList p = RecordParams(*c.page, r, c.combo, c.checked, "1", c.quick, c.quickText);
    EXPECT_EQ(p.text().toStdString(), c.expected.toStdString()) << c.page->title.toStdString();
  }
  // a deletion sends the id and del alone
  EXPECT_EQ(DeleteParams("12").text(), "id=12\r\ndel=1");
}

TEST(RecordListParams, FormulaRunsNameTheirSourcesAndRows) {
  std::vector<FormulaChoice> none(6);
  EXPECT_FALSE(PriceFormulaParams(UnitPriceTargets(), none, {"1"}).has_value());
  std::vector<FormulaChoice> c(6);
  c[0] = {1, 2, 1.2};  // 预设售价1 from 最近折后进价 乘 1.2
  c[3] = {4, 0, 0};    // 零售价 from 预设售价1 加 0
  const auto p = PriceFormulaParams(UnitPriceTargets(), c, {"815", "816"});
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->text(), "src_price1=latestBuyPrice\r\nop_price1=2\r\nnum_price1=1.2\r\nsrc_price=price1\r\nop_price=0\r\n"
                       "num_price=0\r\nids=815,816");
  std::vector<FormulaChoice> d(4);
  d[2] = {1, 2, 0.95};  // 最近进价折扣 from "1" 乘 0.95
  EXPECT_EQ(PriceFormulaParams(TrackingPriceTargets(), d, {"3"})->value("src_buydiscount"), "1");
}

TEST(PromotionAgreement, ChecksRefuseInTheirOrder) {
  Agreement ok;
  ok.name = "春季";
  ok.begin = ok.end = QDate(2024, 6, 1);
  ok.partner = 3;
  ok.goods = 4;
  ok.goodsName = "水";
  ok.gift = true;
  ok.buy = 2;
  ok.free = 1;
  EXPECT_FALSE(CheckAgreement(ok).has_value());  // equal dates pass
  struct Case {
    std::function<void(Agreement&)> change;
    const char* message;
  };
  const Case cases[] = {
      {[](Agreement& a) { a.name = " "; }, "请输入促销协议名称"},
      {[](Agreement& a) { a.begin = QDate(2024, 6, 2); }, "开始日期不能大于结束日期"},
      {[](Agreement& a) { a.partner = 0; }, "请选择促销客户"},
      {[](Agreement& a) { a.gift = false; }, "请至少选择一种促销方式！"},
      {[](Agreement& a) { a.buy = 0; }, "购买数量不能小于 0"},
      {[](Agreement& a) { a.free = 0; }, "赠送数量不能小于 0"},
      {[](Agreement& a) { a.price = true; a.cxPrice = 9.5; }, "促销折扣不能小于 0"},
      {[](Agreement& a) { a.price = true; a.cxDiscount = 9; }, "促销价不能小于 0"},
  };
  for (const Case& c : cases) {
    Agreement a = ok;
    c.change(a);
    const auto r = CheckAgreement(a);
    ASSERT_TRUE(r.has_value()) << c.message;
    EXPECT_EQ(r->message.toStdString(), c.message);
  }
  Agreement copy = ok;
  EXPECT_EQ(AgreementParams(copy).value("mzsm"), "买 2 赠 1");
}

TEST(RecordLists, EveryPageHasItsMenuEntry) {
  for (int module : {4001, 4002, 4015, 4016, 4021, 4089}) {
    const auto m = FindModule(module);
    ASSERT_TRUE(m.has_value()) << module;
    EXPECT_TRUE(m->create && m->runQuery) << module;
  }
}

struct RecordPages : ::testing::Test {
  static inline std::shared_ptr<server::ServerCore> core;
  static void SetUpTestSuite() {
    core = test::NewAccountSet("records", "记录测试", true);
    test::AddOperator(core, "records", 77, {"4016", "401602"});
    test::AddOperator(core, "records", 78, {"4089"});
    test::AddOperator(core, "records", 80, {"4021"});
    // every price right of the goods but 预设售价1 (37)
    test::AddOperator(core, "records", 79, {"4001", "400102", "1001", "100136", "100138", "100139", "100157", "100158"});
  }
  static void TearDownTestSuite() { core.reset(); }
  qint64 partner = 0, goods = 0;
  void login(const QString& user) {
    // true only for an administrator without a password; the session is there either way
    test::LogInTo(core, "records", user);
    ASSERT_TRUE(LoadSysConfig());
    MenuRights().Load();
  }
  void SetUp() override {
    login("1");
    test::FixtureSql("DELETE FROM basehetong");
    DataSet ds;
    dmMain().ExecQuery("SELECT id FROM baseWLDW WHERE sonnum = 0 AND del = 0 ORDER BY id", ds);
    partner = ds.field(0).asInteger();
    dmMain().ExecQuery("SELECT id FROM basegoods WHERE sonnum = 0 AND del = 0 ORDER BY id", ds);
    goods = ds.field(0).asInteger();
    for (int i = 0; i < 2; ++i)
      test::FixtureSql("INSERT INTO basehetong(wldw_id, goodsid, unitid, buyPrice, salePrice, name) VALUES(" + SqlNum(partner) +
                       "," + SqlNum(goods) + ", 0, 3, 4, '合同" + QString::number(i) + "')");
  }
  void TearDown() override { test::LogOut(); }
  std::unique_ptr<TfrmQRecordList> page(const RecordListDecl& d) {
    auto p = std::make_unique<TfrmQRecordList>(d);
    p->SetModuleCode(QString::number(d.module));
    p->show();
    p->RunQuery(false);
    return p;
  }
  double number(const QString& sql) {
    DataSet ds;
    dmMain().ExecQuery(sql, ds);
    return ds.field(0).asFloat();
  }
};

TEST_F(RecordPages, ContractPricesCorrectedInTheGridAndDeletedById) {
  ScriptedDialogs d;
  auto p = page(ContractPricePage());
  ASSERT_EQ(p->RowCount(), 2);
  p->SetCellValue("salePrice", 0, Value(7.5));
  p->SetCellValue("name", 0, Value(QStringLiteral("改'过")));
  p->SaveEditedRow(0, "name");
  const QString id = p->GetCellValue("id", 0).toString();
  EXPECT_DOUBLE_EQ(number("SELECT salePrice FROM basehetong WHERE id = " + id), 7.5);
  EXPECT_EQ(number("SELECT count(*) FROM basehetong WHERE name = '改''过'"), 1);
  p->SetFocusedRow(0);
  d.answer(1);  // 确定
  p->DeleteSelected();
  EXPECT_EQ(p->RowCount(), 1);
  EXPECT_EQ(number("SELECT count(*) FROM basehetong WHERE del = 0"), 1);
}

TEST_F(RecordPages, ToolsFollowTheSubRights) {
  test::LogOut();
  login("77");  // 4016 with 修改 only
  auto p = page(ContractPricePage());
  EXPECT_FALSE(p->Tool("btnAdd")->isVisible());
  EXPECT_FALSE(p->Tool("btnDel")->isVisible());
  ScriptedDialogs d;
  p->DeleteSelected();  // the hidden tool does nothing
  EXPECT_EQ(number("SELECT count(*) FROM basehetong WHERE del = 0"), 2);
  p->SetCellValue("salePrice", 0, Value(9.0));
  p->SaveEditedRow(0, "salePrice");
  EXPECT_DOUBLE_EQ(number("SELECT max(salePrice) FROM basehetong"), 9);
  // 现金奖励设置 has no sub rights: its right opens every tool
  test::LogOut();
  login("78");
  auto rewards = page(CashRewardPage());
  for (const char* t : {"btnAdd", "btnDel", "btnPrint"}) EXPECT_TRUE(rewards->Tool(t)->isVisible()) << t;
}

TEST_F(RecordPages, CashRewardsCorrectedAtOnceAndSelectedRowsDeleted) {
  test::FixtureSql("DELETE FROM baseXianJinJiangLi");
  // four rows of one partner, then a general row (partner 0): all five listed
  for (const char* price : {"1", "2", "3", "4", "5"})
    test::FixtureSql("INSERT INTO baseXianJinJiangLi(wldwid, goodsid, unitid, Price, BeginDate, EndDate, comment, sdatetime) VALUES(" +
                     (QLatin1String(price) == QLatin1String("5") ? QStringLiteral("0") : SqlNum(partner)) + "," + SqlNum(goods) +
                     ", 0, " + price + ", '2026-01-01', '2026-03-01', '', '2000-01-01 00:00:00')");
  ScriptedDialogs d;
  auto p = page(CashRewardPage());
  ASSERT_EQ(p->RowCount(), 5);
  EXPECT_EQ(p->Tool("btnAdd")->text(), "添加");
  const QString id = p->GetCellValue("id", 0).toString();
  p->SetCellValue("Price", 0, Value(12.5));
  p->SaveEditedRow(0, "Price");
  EXPECT_DOUBLE_EQ(number("SELECT Price FROM baseXianJinJiangLi WHERE id = " + id), 12.5);
  EXPECT_EQ(number("SELECT count(*) FROM baseXianJinJiangLi WHERE sdatetime > '2000-01-01 00:00:00' AND id = " + id), 1);
  // three rows selected, 确定: three rows gone, the list queried again
  p->CurrentGrid()->selectRows({3, 0, 2});
  d.answer(1);
  p->Tool("btnDel")->trigger();
  EXPECT_EQ(d.last("choice") ? d.last("choice")->text.toStdString() : std::string(), "您确定要删除选中的数据吗？");
  EXPECT_EQ(number("SELECT count(*) FROM baseXianJinJiangLi"), 2);
  EXPECT_EQ(p->RowCount(), 2);
  // 新单录入 of the filter dialog: a new entry opens, the dialog closes unconfirmed
  auto* add = p->FilterDialog()->findChild<QPushButton*>("btnNew");
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->text(), "新单录入");
  add->click();
  EXPECT_FALSE(p->FilterDialog()->Confirmed());
  TfrmEntryEditor* opened = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* e = qobject_cast<TfrmEntryEditor*>(w); e && e->GetPageTitle() == "现金奖励录入") opened = e;
  ASSERT_NE(opened, nullptr);
  delete opened;
}

// The archive page's filter: 新合同录入 (with the page's 添加 right) opens a
// new archive entry and closes the dialog unconfirmed; the number typed
// finds its contract (it travels after a blank, trimmed by the server);
// the row notes are corrected in place only with 修改.
TEST_F(RecordPages, ArchiveFilterOpensANewArchiveEntryAndFindsTheNumber) {
  test::FixtureSql("DELETE FROM baseDangAn");
  for (const char* code : {"HT-01", "HT-02"})
    test::FixtureSql(QStringLiteral("INSERT INTO baseDangAn(code, name, billdate, wldw_id, jsr_id, sp_id, unitid, qty, price, total) "
                                    "VALUES('") + code + "', '合同', '2026-01-05', " + SqlNum(partner) + ", 1, " + SqlNum(goods) +
                     ", 0, 2, 3, 6)");
  ScriptedDialogs d;
  auto p = page(ContractArchivePage());
  EXPECT_EQ(p->RowCount(), 2);
  auto* code = p->FilterDialog()->findChild<ThjLabeledTextEdit*>("edcode0");
  ASSERT_NE(code, nullptr);
  code->SetText("HT-02");
  p->FilterDialog()->btnOKClick();
  p->RunQuery(false);
  ASSERT_EQ(p->RowCount(), 1);
  EXPECT_EQ(p->GetCellValue("code", 0).toString(), "HT-02");
  auto* add = p->FilterDialog()->findChild<QPushButton*>("btnNew");
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->text(), "新合同录入");
  p->FilterDialog()->show();
  EXPECT_TRUE(add->isVisible());
  add->click();
  EXPECT_FALSE(p->FilterDialog()->Confirmed());
  TfrmEntryEditor* opened = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* e = qobject_cast<TfrmEntryEditor*>(w); e && e->GetPageTitle() == "合同档案录入") opened = e;
  ASSERT_NE(opened, nullptr);
  delete opened;
  // the row notes are corrected in place with 修改
  GridModel* m = p->CurrentGrid()->model();
  EXPECT_TRUE(m->flags(m->index(0, m->columnIndex("rowbeizhu"))) & Qt::ItemIsEditable);
  EXPECT_FALSE(m->flags(m->index(0, m->columnIndex("name"))) & Qt::ItemIsEditable);
  // without the page's 添加 right the button is not shown; without 修改 no cell is edited
  test::LogOut();
  login("80");
  auto q = page(ContractArchivePage());
  ASSERT_EQ(q->RowCount(), 2);
  GridModel* qm = q->CurrentGrid()->model();
  EXPECT_FALSE(qm->flags(qm->index(0, qm->columnIndex("rowbeizhu"))) & Qt::ItemIsEditable);
  q->FilterDialog()->show();
  EXPECT_FALSE(q->FilterDialog()->findChild<QPushButton*>("btnNew")->isVisible());
  q->FilterDialog()->hide();
}

// 生成 on the tracking page: each case a fresh pair of records of one goods,
// one in a unit of that goods and one without a unit (unitid 0, never changed);
// the unit holds 零售价 10, 最近折后进价 3, 预设售价1 8, discounts 0.9 and 0.8.
TEST_F(RecordPages, TrackingFormulasTakeTheUnitPricesOfEveryListedRecord) {
  DataSet ds;
  dmMain().ExecQuery("SELECT id FROM baseGoodsUnit WHERE Goodsid = " + SqlNum(goods) + " ORDER BY id", ds);
  ASSERT_FALSE(ds.isEmpty());
  const QString unit = ds.field(0).asString();
  test::FixtureSql("UPDATE baseGoodsUnit SET price = 10, latestBuyPrice = 3, price1 = 8, latestBuyCount = 0.9, "
                   "latestSaleCount = 0.8 WHERE id = " + unit);
  struct Case {
    QStringList rows;  // source,operator,number of 最近进价, 最近售价, 最近进价折扣, 最近销售折扣
    const char* unitRecord;  // buyprice saleprice buydiscount salediscount afterwards
  };
  const Case cases[] = {
      {{"1,0,2", "4,3,4", "1,2,0.95", "0,0,0"}, "12 2 0.95 0.5"},    // 10 + 2, 8 / 4, 1 * 0.95, unchanged
      {{"2,1,0.5", "0,0,0", "0,0,0", "2,2,1.1"}, "2.5 1 0.5 0.88"},  // 3 - 0.5, unchanged, unchanged, 0.8 * 1.1
      {{"0,2,5", "0,0,0", "0,0,0", "0,0,0"}, "1 1 0.5 0.5"},         // no source: nothing at all
  };
  for (const Case& c : cases) {
    test::FixtureSql("DELETE FROM baseGoodsPrice");
    test::FixtureSql("INSERT INTO baseGoodsPrice(wldw_id, goodsid, unitid, buyprice, saleprice, buydiscount, salediscount) "
                     "VALUES(" + SqlNum(partner) + "," + SqlNum(goods) + "," + unit + ", 1, 1, 0.5, 0.5), (" + SqlNum(partner) +
                     "," + SqlNum(goods) + ", 0, 1, 1, 0.5, 0.5)");
    ScriptedDialogs d;
    auto p = page(PriceTrackingPage());
    ASSERT_EQ(p->RowCount(), 2);
    d.answerTexts(c.rows);
    p->Tool("btnBillSave")->trigger();
    auto record = [&](const QString& unitId) {
      DataSet r;
      dmMain().ExecQuery("SELECT buyprice, saleprice, buydiscount, salediscount FROM baseGoodsPrice WHERE unitid = " + unitId, r);
      QStringList v;
      for (int i = 0; i < 4; ++i) v << QString::number(r.field(i).asFloat());
      return v.join(u' ').toStdString();
    };
    EXPECT_EQ(record(unit), c.unitRecord) << c.rows.join(u'|').toStdString();
    EXPECT_EQ(record("0"), "1 1 0.5 0.5");
  }
}

TEST_F(RecordPages, APriceTheOperatorMayNotSeeIsMaskedAndWrittenBack) {
  test::LogOut();
  login("79");
  auto p = page(UnitPricePage());
  ASSERT_GT(p->RowCount(), 0);
  p->SetFocusedRow(0);
  const QString id = p->GetCellValue("id", 0).toString();
  test::FixtureSql("UPDATE baseGoodsUnit SET price1 = 5.5, price2 = 6 WHERE id = " + id);
  p->RunQuery(false);
  p->SetFocusedRow(0);
  const auto shown = opening::TfrmClassList::DialogRunner();
  opening::TfrmClassList::DialogRunner() = [](TfrmBaseDialog& d) {
    auto& e = static_cast<TfrmBaseSet&>(d);
    EXPECT_EQ(e.edprice1->numberEdit()->text(), "*");
    EXPECT_TRUE(e.edprice1->numberEdit()->isReadOnly());
    EXPECT_NE(e.edprice2->numberEdit()->text(), "*");
    e.edprice2->SetValue(6.25);
    return true;
  };
  p->Tool("btnUpdate")->trigger();
  opening::TfrmClassList::DialogRunner() = shown;
  EXPECT_DOUBLE_EQ(number("SELECT price1 FROM baseGoodsUnit WHERE id = " + id), 5.5);
  EXPECT_DOUBLE_EQ(number("SELECT price2 FROM baseGoodsUnit WHERE id = " + id), 6.25);
}

}  // namespace
