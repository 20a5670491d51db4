// The entry editors against the stand-in: the whole entry in one request,
// printing after saving, the promotion overlap questions, the executing
// partners of a cash reward and the import into free lines; the price
// lookup of the document forms answers what was entered.
#include "client/bills/entries/TfrmEntryEditor.h"
#include "client/bills/purchase/PurchaseFixture.h"
#include "client/common/core/CoreHelpers.h"
#include <algorithm>
#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>
#include "appserver/InProcessServer.h"
#include "link/AppServer.h"
#include "platform/grid/BandedGrid.h"
#include "support/Keys.h"
#include "common/Numbers.h"
#include "common/SqlText.h"
#include "support/StandIn.h"

using namespace tovrin;
using namespace tovrin::test;
using namespace tovrin::bills;

namespace {

struct EntryEditorTest : PurchaseFixture {
  qint64 customer = 0;
  void SetUp() override {
    PurchaseFixture::SetUp();
    for (const char* t : {"basehetong", "baseCuXiao", "baseXianJinJiangLi", "baseDangAn"})
      FixtureSql(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    customer = qint64(number("SELECT max(id) FROM baseWLDW WHERE sonnum = 0 AND del = 0"));
    Sys().SysOptions[2010] = false;
    Sys().SysOptions[2023] = false;
  }
  double number(const QString& sql) {
    DataSet ds;
    dmMain().ExecQuery(sql, ds);
    return ds.isEmpty() ? 0 : ds.field(0).asFloat();
  }
  QString text(const QString& sql) {
    DataSet ds;
    dmMain().ExecQuery(sql, ds);
    return ds.isEmpty() ? QString() : ds.field(0).asString();
  }
  std::unique_ptr<TfrmEntryEditor> open(const EntryDecl& e) {
    auto f = std::make_unique<TfrmEntryEditor>(e);
    f->resize(1200, 700);
    f->show();
    return f;
  }
  // A goods line as the picker writes it.
  void goodsLine(TfrmEntryEditor& f, int row, bool second) {
    GridLineTable& l = f.Lines();
    const qint64 g = second ? goods2 : goods;
    const QString code = text("SELECT code FROM basegoods WHERE id = " + SqlNum(g));
    const QString name = text("SELECT fullname FROM basegoods WHERE id = " + SqlNum(g));
    l.SetCell("goodsid", row, g);
    l.SetCell("code", row, code);
    l.SetCell("fullname", row, name);
    l.SetCell("goodsCode", row, code);
    l.SetCell("goodsname", row, name);
    l.SetCell("unitid", row, second ? unit2 : unit);
    l.SetCell("rate", row, 1);
  }
  void typed(TfrmEntryEditor& f, int row, const char* field, const Value& v) {
    f.Lines().SetCell(field, row, v);
    f.GridEditValueChanged(row, field);
  }
  ThjLabeledButtonEdit* picker(TfrmEntryEditor& f, const char* name) { return f.findChild<ThjLabeledButtonEdit*>(name); }
  ThjLabeledDateEdit* date(TfrmEntryEditor& f, const char* name) { return f.findChild<ThjLabeledDateEdit*>(name); }
  const QString today = QDate::currentDate().toString("yyyy-MM-dd");
};

TEST_F(EntryEditorTest, ContractPricesSavedWholeAndOfferedByTheLookup) {
  ScriptedDialogs d;
  auto f = open(ContractPriceEntry());
  EXPECT_EQ(f->GetPageTitle(), "合同价格录入");
  picker(*f, "eddw")->SetRecord(QString::number(supplier), "", "供应商");
  f->findChild<ThjLabeledTextEdit*>("edname")->SetText("年度合同");
  goodsLine(*f, 0, false);
  typed(*f, 0, "buyPrice", 8.5);
  goodsLine(*f, 2, true);
  f->btnBillSaveClick();
  EXPECT_EQ(d.last("info")->text, "第 3 行输入错误:必须录入合同价格！");
  EXPECT_EQ(number("SELECT count(*) FROM basehetong"), 0);

  typed(*f, 2, "salePrice", 3);
  f->btnBillSaveClick();
  EXPECT_EQ(number("SELECT count(*) FROM basehetong"), 2);
  EXPECT_EQ(text("SELECT name FROM basehetong WHERE goodsid = " + SqlNum(goods)), "年度合同");
  EXPECT_DOUBLE_EQ(GetGoodsPrice(0, 5, goods, supplier, unit, today), 8.5);
  // the next entry keeps the name and starts without partner and lines
  EXPECT_EQ(f->findChild<ThjLabeledTextEdit*>("edname")->Text(), "年度合同");
  EXPECT_EQ(picker(*f, "eddw")->KeyText(), "0");
  EXPECT_FALSE(f->Lines().HasGoods(0));
  EXPECT_TRUE(f->CurrentKey().isEmpty());
}

TEST_F(EntryEditorTest, PrintOnlyAfterSavingSavesThenPrints) {
  struct Printing : TfrmEntryEditor {
    Printing() : TfrmEntryEditor(ContractPriceEntry()) {}
    double rowsWhenPrinted = -1;
    void BuildPrintDetail(DataSet&) override {
      DataSet ds;
      dmMain().ExecQuery("SELECT count(*) FROM basehetong", ds);
      rowsWhenPrinted = ds.field(0).asFloat();
      throw Error(QStringLiteral("打印明细"));
    }
  };
  Sys().SysOptions[2010] = true;
  ScriptedDialogs d;
  Printing f;
  f.show();
  picker(f, "eddw")->SetRecord(QString::number(supplier), "", "供应商");
  goodsLine(f, 0, false);
  typed(f, 0, "salePrice", 4);
  d.answer(2);  // 否: nothing
  f.btnPrintClick();
  EXPECT_EQ(d.last("choice")->text, "只有保存过账后才能打印，是否立即保存过账并打印单据？");
  EXPECT_DOUBLE_EQ(f.rowsWhenPrinted, -1);
  d.answer(1);  // 是: saved, then printed
  f.btnPrintClick();
  EXPECT_DOUBLE_EQ(f.rowsWhenPrinted, 1);
}

TEST_F(EntryEditorTest, PromotionAsksAboutEachOverlappingLine) {
  ScriptedDialogs d;
  auto first = open(PromotionEntry());
  first->findChild<ThjLabeledComboBox*>("cbCXFS")->SetItemIndex(1);  // 价格促销
  ASSERT_EQ(first->Mode(), 1);
  picker(*first, "eddw")->SetRecord(QString::number(customer), "", "客户");
  date(*first, "edBeginDate")->SetDate(QDate::currentDate().addDays(-5));
  date(*first, "edEndDate")->SetDate(QDate::currentDate().addDays(5));
  goodsLine(*first, 0, false);
  typed(*first, 0, "cxPrice", 6.6);
  first->btnBillSaveClick();
  ASSERT_EQ(number("SELECT count(*) FROM baseCuXiao"), 1);
  EXPECT_TRUE(Sys().PromotionsActive);
  EXPECT_DOUBLE_EQ(GetGoodsPrice(0, 1, goods, customer, unit, today), 6.6);

  // a period inside the running one: the first line is asked about and skipped
  auto second = open(PromotionEntry());
  second->findChild<ThjLabeledComboBox*>("cbCXFS")->SetItemIndex(1);
  picker(*second, "eddw")->SetRecord(QString::number(customer), "", "客户");
  date(*second, "edBeginDate")->SetDate(QDate::currentDate().addDays(-1));
  date(*second, "edEndDate")->SetDate(QDate::currentDate().addDays(1));
  goodsLine(*second, 0, false);
  typed(*second, 0, "cxPrice", 5);
  goodsLine(*second, 1, true);
  typed(*second, 1, "cxPrice", 7);
  d.answer(1);  // 是: the next line
  second->btnBillSaveClick();
  const AskedDialog* asked = d.last("choice");
  ASSERT_TRUE(asked);
  EXPECT_TRUE(asked->text.startsWith("第 1 行：")) << asked->text.toStdString();
  EXPECT_TRUE(asked->text.endsWith(" 已存在，不能添加，是否继续保存下一行！"));
  EXPECT_EQ(number("SELECT count(*) FROM baseCuXiao"), 2);
  EXPECT_EQ(number("SELECT count(*) FROM baseCuXiao WHERE goodsid = " + SqlNum(goods2)), 1);

  // the dates the wrong way round
  auto third = open(PromotionEntry());
  EXPECT_FALSE(third->Tool("btnBillSaveToDraft")->isEnabled());  // 生成 only in price mode
  // a goods the picker writes in gift mode: buy 1, get 1
  goodsLine(*third, 1, false);
  third->GridEditValueChanged(1, QString());
  EXPECT_EQ(third->Lines().Text("mzsm", 1), "买 1 赠 1");
  third->Lines().SetCell("goodsid", 1, 0);
  picker(*third, "eddw")->SetRecord(QString::number(customer), "", "客户");
  date(*third, "edBeginDate")->SetDate(QDate::currentDate().addDays(2));
  date(*third, "edEndDate")->SetDate(QDate::currentDate());
  goodsLine(*third, 0, true);
  typed(*third, 0, "gmsl", -2.7);  // gift mode: a whole number, the text built from it
  EXPECT_DOUBLE_EQ(third->Lines().Number("gmsl", 0), 2);
  EXPECT_EQ(third->Lines().Text("mzsm", 0), "买 2 赠 0");
  third->btnBillSaveClick();
  EXPECT_EQ(d.last("info")->text, "开始日期不能大于结束日期");
}

TEST_F(EntryEditorTest, CashRewardGeneralRowsAndEachPartnerOnce) {
  ScriptedDialogs d;
  auto f = open(CashRewardEntry());
  EXPECT_EQ(date(*f, "edEndDate")->Date(), Sys().LoginDate.addDays(60));
  // no partner chosen: the lines are saved once, as general rows (partner 0)
  goodsLine(*f, 0, false);
  typed(*f, 0, "Price", 3);
  f->btnBillSaveClick();
  EXPECT_EQ(number("SELECT count(*) FROM baseXianJinJiangLi WHERE wldwid = 0"), 1);
  for (int i = 0; i < 2; ++i) {
    d.push(DialogAnswer{QString(), 1, {QString::number(customer)}});
    f->AddPartners();
  }
  EXPECT_EQ(f->Partners().Count(), 1);
  goodsLine(*f, 0, false);
  typed(*f, 0, "Price", 0.5);
  goodsLine(*f, 1, true);
  typed(*f, 1, "Price", 2);
  f->btnBillSaveClick();
  // one partner, two lines: four rows, two of them general
  EXPECT_EQ(number("SELECT count(*) FROM baseXianJinJiangLi WHERE wldwid = " + SqlNum(customer)), 2);
  EXPECT_EQ(number("SELECT count(*) FROM baseXianJinJiangLi WHERE wldwid = 0"), 3);
  EXPECT_EQ(number("SELECT Price FROM baseXianJinJiangLi WHERE wldwid = " + SqlNum(customer) + " ORDER BY Price LIMIT 1"), 0.5);
}

TEST_F(EntryEditorTest, CashRewardForAPartnerClassListsTheClassAndEveryPartnerBelowIt) {
  // a class 9100 with a sub-class and two partners; a partner elsewhere in the tree
  FixtureSql("INSERT INTO baseWLDW(id, code, fullname, name, par_id, par_jl, sonnum, del) VALUES "
             "(9100, 'K1', '华东区', '华东区', 1, '0,1,9100,', 2, 0), (9101, 'K101', '甲商行', '甲商行', 9100, '0,1,9100,9101,', 0, 0), "
             "(9102, 'K102', '浙江片', '浙江片', 9100, '0,1,9100,9102,', 1, 0), "
             "(9103, 'K10201', '乙商行', '乙商行', 9102, '0,1,9100,9102,9103,', 0, 0), "
             "(9104, 'K2', '丙商行', '丙商行', 1, '0,1,9104,', 0, 0)");
  ScriptedDialogs d;
  auto f = open(CashRewardEntry());
  auto* choose = f->findChild<QAbstractButton*>("btnaddwldw");
  ASSERT_NE(choose, nullptr);
  d.push(DialogAnswer{QString(), 2, {"9100"}});
  choose->click();
  auto* memo = f->findChild<QListWidget*>("lmselectwldw");
  QStringList shown;
  for (int i = 0; i < memo->count(); ++i) shown << memo->item(i)->text();
  EXPECT_EQ(shown.join(u'|'), "华东区|甲商行|浙江片|乙商行");
  goodsLine(*f, 0, false);
  typed(*f, 0, "Price", 0.5);
  f->Tool("btnBillSave")->trigger();
  // the general row and one row per listed partner, each 0.5
  EXPECT_EQ(number("SELECT count(*) FROM baseXianJinJiangLi WHERE Price = 0.5"), 5);
  EXPECT_EQ(number("SELECT count(*) FROM baseXianJinJiangLi WHERE wldwid IN (0, 9100, 9101, 9102, 9103)"), 5);
}

TEST_F(EntryEditorTest, ImportAddsEachGoodsThroughThePickerAtTheFocusedLine) {
  ScriptedDialogs d;
  auto f = open(ContractPriceEntry());
  f->SetRowCount(4);
  goodsLine(*f, 0, false);
  typed(*f, 0, "salePrice", 9);
  f->SetFocusedRow(1);
  const QString code1 = text("SELECT code FROM basegoods WHERE id = " + SqlNum(goods));
  const QString code2 = text("SELECT code FROM basegoods WHERE id = " + SqlNum(goods2));
  const QString name1 = text("SELECT fullname FROM basegoods WHERE id = " + SqlNum(goods));
  // the second goods' name starts with the first's: the picker's search by the
  // first name finds both, the exact match of the import finds one
  FixtureSql("UPDATE basegoods SET fullname = " + QuotedStr(name1 + "乙") + " WHERE id = " + SqlNum(goods2));
  d.push(DialogAnswer{QString(), 1, {code1}});  // the picker shown for the name: the first goods chosen
  d.push(DialogAnswer{QString(), 0, {}});       // the picker shown again and cancelled
  const int filled = f->ImportRows({{code2, "", 3, 4},
                                    {"没有的编号", "没有的商品", 1, 1},
                                    {"没有的编号", name1, 5, 6},
                                    {"没有的编号", name1, 7, 8}});
  EXPECT_EQ(filled, 2);
  // the code was unique in the picker's own search: no picker shown for it
  EXPECT_EQ(std::count_if(d.asked().begin(), d.asked().end(), [](const AskedDialog& a) { return a.kind == "selectgoods"; }), 2);
  GridLineTable& l = f->Lines();
  EXPECT_DOUBLE_EQ(l.Number("salePrice", 0), 9);  // the line above the focused one is kept
  EXPECT_EQ(l.Id("goodsid", 1), goods2);
  EXPECT_DOUBLE_EQ(l.Number("buyPrice", 1), 3);
  EXPECT_DOUBLE_EQ(l.Number("salePrice", 1), 4);
  EXPECT_EQ(l.Id("goodsid", 2), goods);
  EXPECT_DOUBLE_EQ(l.Number("buyPrice", 2), 5);
  EXPECT_DOUBLE_EQ(l.Number("salePrice", 2), 6);
  // the cancelled pick leaves its line empty, without prices
  EXPECT_FALSE(l.HasGoods(3));
  for (int r = 0; r < f->RowCount(); ++r)
    if (!l.HasGoods(r)) {
      EXPECT_DOUBLE_EQ(l.Number("buyPrice", r) + l.Number("salePrice", r), 0) << r;
    }
  // past the last line the focus stays
  EXPECT_EQ(f->RowCount(), 4);
  EXPECT_EQ(f->GetFocusedRow(), 3);
}

TEST_F(EntryEditorTest, PromotionFormulaFromTheReferencePrices) {
  ScriptedDialogs d;
  FixtureSql("UPDATE baseGoodsUnit SET price = 12.5 WHERE id = " + SqlNum(unit));
  auto f = open(PromotionEntry());
  f->findChild<ThjLabeledComboBox*>("cbCXFS")->SetItemIndex(1);  // 价格促销
  ASSERT_TRUE(f->Tool("btnBillSaveToDraft")->isEnabled());
  goodsLine(*f, 0, false);
  f->GridEditValueChanged(0, QString());  // picked: the reference prices of its base unit
  EXPECT_DOUBLE_EQ(f->Lines().Number("sp_lsj", 0), 12.5);
  d.answerTexts({"1,3,0", "0"});  // 零售价 除 0: refused, the dialog stays
  d.answerTexts({"0,3,0", "0"});  // 除 0 without a source: refused too
  d.answerTexts({"1,2,0.9", "0"});  // 零售价 乘 0.9, no discount
  f->btnBillSaveToDraftClick();
  EXPECT_EQ(d.askedTexts().count("促销价除数不能等于0"), 2);
  EXPECT_DOUBLE_EQ(f->Lines().Number("cxPrice", 0), 11.25);
  EXPECT_DOUBLE_EQ(f->Lines().Number("cxDiscount", 0), 0);  // untouched
  d.answerTexts({"1,3,3", "0.8"});  // 12.5 / 3 in four decimals, not rounded as a price
  f->btnBillSaveToDraftClick();
  EXPECT_DOUBLE_EQ(f->Lines().Number("cxPrice", 0), 4.1667);
  EXPECT_DOUBLE_EQ(f->Lines().Number("cxDiscount", 0), 0.8);
}


// A double click on a line cell, as the user gives it (coming from another
// line, so no editor opens).
void DoubleClick(TfrmEntryEditor& f, const char* field) {
  BandedGrid* g = f.CurrentGrid();
  QTableView* v = g->tableView();
  test::DoubleClickCellFromAnotherLine(v, v->model()->index(0, g->columnIndex(field)));
}

// The archive's line of 4 @ 7 (28): another unit keeps the price and the
// amount typed; the quantity cell's double click opens the quantity page
// (8: amount 56); F5 opens nothing in any entry editor.
TEST_F(EntryEditorTest, ArchiveUnitKeepsThePriceAndOnlyTheQuantityCellOpensTheQuantityPage) {
  for (const EntryDecl* e : {&ContractPriceEntry(), &ContractArchiveEntry(), &PromotionEntry()}) {
    ScriptedDialogs d;
    auto f = open(*e);
    goodsLine(*f, 0, false);
    f->SetFocusedRow(0);
    f->CurrentGrid()->tableView()->setFocus();
    PressKey(Qt::Key_F5);
    EXPECT_TRUE(d.asked().empty()) << e->title.toStdString();
  }
  ScriptedDialogs d;
  auto f = open(ContractArchiveEntry());
  goodsLine(*f, 0, false);
  typed(*f, 0, "qty", 4);
  typed(*f, 0, "price", 7);
  ASSERT_DOUBLE_EQ(f->Lines().Number("total", 0), 28);
  d.answer(1);  // the goods' first unit
  DoubleClick(*f, "unitName");
  ASSERT_NE(d.last("fzxx"), nullptr);
  EXPECT_EQ(f->Lines().Id("unitid", 0), unit);
  EXPECT_DOUBLE_EQ(f->Lines().Number("price", 0), 7);
  EXPECT_DOUBLE_EQ(f->Lines().Number("total", 0), 28);
  d.clear();
  d.answerTexts({"8"});
  DoubleClick(*f, "qty");
  ASSERT_NE(d.last("fzxx"), nullptr);
  EXPECT_DOUBLE_EQ(f->Lines().Number("qty", 0), 8);
  EXPECT_DOUBLE_EQ(f->Lines().Number("total", 0), 56);
}

// The requests the client sends, passed on to the stand-in.
struct RecordingServer : link::IAppServer {
  std::shared_ptr<link::IAppServer> inner;
  std::vector<link::Request> sent;
  link::Reply call(const link::Request& r) override {
    sent.push_back(r);
    return inner->call(r);
  }
  bool connected() const override { return inner->connected(); }
  QString address() const override { return inner->address(); }
};

// The goods cell of an entry editor lists goods as the purchase receipt
// does (";djtype=5") for the entry's partner: the contract's partner and
// the promotion's customer (or class) reach the picker (with option 2061
// its search also looks in the partner's own goods codes).
TEST_F(EntryEditorTest, GoodsAreListedAsForAPurchaseReceiptForTheEntrysPartner) {
  auto recording = std::make_shared<RecordingServer>();
  recording->inner = std::make_shared<server::InProcessServer>(core);
  dmMain().Disconnect();
  SetServerFactory([recording](const QString&) { return recording; });
  ASSERT_TRUE(LogInAs(QStringLiteral("purchase")));
  ASSERT_TRUE(LoadSysConfig());
  Sys().SysOptions[2061] = true;
  for (const EntryDecl* e : {&ContractPriceEntry(), &ContractArchiveEntry(), &PromotionEntry()}) {
    SCOPED_TRACE(e->title.toStdString());
    ScriptedDialogs d;
    auto f = open(*e);
    picker(*f, "eddw")->SetRecord(QString::number(customer), "", "客户");
    recording->sent.clear();
    f->SetFocusedRow(0);
    f->FocusColumn("goodsname");
    d.cancel();
    TypeKeys("zzz");
    PressKey(Qt::Key_Return);
    ASSERT_NE(d.last("selectgoods"), nullptr);
    const auto asked = std::find_if(recording->sent.begin(), recording->sent.end(),
                                    [](const link::Request& r) { return r.name == "PX_Get_Goods"; });
    ASSERT_NE(asked, recording->sent.end());
    ParamList p;
    p.setText(asked->params);
    EXPECT_TRUE(unescapeValue(p.value("Filter")).contains(";djtype=5")) << p.value("Filter").toStdString();
    EXPECT_TRUE(unescapeValue(p.value("goodsStr")).contains(";duifangbianhao=" + QString::number(customer)))
        << p.value("goodsStr").toStdString();
  }
  Sys().SysOptions[2061] = false;
}


// The promotion keeps a layout of its lines per mode: 促销折扣 hidden in
// price mode stays hidden there in the next entry, while gift mode keeps
// its own columns; a mode's columns come as the grid builds them.
TEST_F(EntryEditorTest, PromotionKeepsALayoutPerMode) {
  ScriptedDialogs d;
  {
    auto f = open(PromotionEntry());
    f->findChild<ThjLabeledComboBox*>("cbCXFS")->SetItemIndex(1);
    BandedGrid* g = f->CurrentGrid();
    ASSERT_TRUE(g->isColumnVisible("cxDiscount"));
    // the reference prices: 零售价 shown, the "[%F%]" ones offered but hidden at first
    EXPECT_TRUE(g->isColumnVisible("sp_lsj"));
    for (const char* hidden : {"sp_lsj1", "latestBuyPrice", "CostPrice"}) {
      EXPECT_FALSE(g->isColumnVisible(hidden)) << hidden;
      EXPECT_NE(g->column(g->columnIndex(hidden)).tag, -1) << hidden;
    }
    g->setColumnVisible(g->columnIndex("cxDiscount"), false);
    f->SaveGridLayout();
  }
  auto f = open(PromotionEntry());
  BandedGrid* g = f->CurrentGrid();
  EXPECT_TRUE(g->isColumnVisible("gmsl"));
  f->findChild<ThjLabeledComboBox*>("cbCXFS")->SetItemIndex(1);
  EXPECT_TRUE(g->isColumnVisible("cxPrice"));
  EXPECT_FALSE(g->isColumnVisible("cxDiscount"));
  f->findChild<ThjLabeledComboBox*>("cbCXFS")->SetItemIndex(0);
  EXPECT_TRUE(g->isColumnVisible("gmsl"));
  EXPECT_TRUE(g->isColumnVisible("zssp_fullname"));
  EXPECT_FALSE(g->isColumnVisible("cxPrice"));
}


// The promotion mode: changed with lines entered it asks first (否 keeps
// mode, columns and lines; 是 starts the new mode's empty lines and enables
// 生成). A gift goods is chosen by its cell (the code typed and Enter) and
// dropped by blanking the cell and leaving the line.
TEST_F(EntryEditorTest, PromotionModeAsksBeforeDroppingLinesAndGiftGoodsFollowTheirCell) {
  ScriptedDialogs d;
  auto f = open(PromotionEntry());
  auto* mode = f->findChild<ThjLabeledComboBox*>("cbCXFS");
  goodsLine(*f, 0, false);
  f->GridEditValueChanged(0, QString());
  const QString giftCode = text("SELECT code FROM basegoods WHERE id = " + SqlNum(goods2));
  f->SetFocusedRow(0);
  f->FocusColumn("zssp_fullname");
  TypeKeys(giftCode);
  PressKey(Qt::Key_Return);
  EXPECT_EQ(f->Lines().Id("zssp_id", 0), goods2);
  EXPECT_EQ(f->Lines().Text("zssp_Code", 0), giftCode);
  // blanked and left: the line keeps its goods, the gift is gone
  f->SetFocusedRow(0);
  f->FocusColumn("zssp_fullname");
  QWidget* cell = FocusedWidget();
  ASSERT_NE(cell, nullptr);
  auto* editor = qobject_cast<QLineEdit*>(cell) ? qobject_cast<QLineEdit*>(cell) : cell->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr) << cell->metaObject()->className();
  editor->clear();
  PressKey(Qt::Key_Down);
  ASSERT_EQ(f->GetFocusedRow(), 1);
  EXPECT_EQ(f->Lines().Id("goodsid", 0), goods);
  EXPECT_EQ(f->Lines().Text("zssp_id", 0), "0");
  EXPECT_EQ(f->Lines().Text("zssp_Code", 0), "");
  struct Case {
    int answer;
    int mode;
    bool linesKept;
  };
  for (const Case& c : {Case{2, 0, true}, Case{1, 1, false}}) {
    d.clear();
    d.answer(c.answer);
    mode->SetItemIndex(1);
    ASSERT_NE(d.last("choice"), nullptr);
    EXPECT_EQ(d.last("choice")->text, "改变促销方式会清除你之前录入的商品信息，是否继续？");
    EXPECT_EQ(f->Mode(), c.mode);
    EXPECT_EQ(mode->ItemIndex(), c.mode);
    EXPECT_EQ(f->Lines().GoodsRows().size(), c.linesKept ? 1u : 0u);
    EXPECT_EQ(f->CurrentGrid()->isColumnVisible("gmsl"), c.mode == 0);
    EXPECT_EQ(f->Tool("btnBillSaveToDraft")->isEnabled(), c.mode == 1);
  }
}

}  // namespace
