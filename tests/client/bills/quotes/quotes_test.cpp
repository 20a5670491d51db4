// Inquiries, quotations and gift contracts against the stand-in: new, post,
// reload; an inquiry entered here pulled by the purchase receipt and order,
// a quotation by the gift contract; the gift line's price; the deposit's
// receipt request; the stopped quotation's own refusal.
#include "client/bills/purchase/PurchaseFixture.h"

#include "client/bills/purchase/fuBillJHD.h"
#include "client/bills/purchase/fuBillJHDD.h"
#include "client/bills/quotes/QuoteForms.h"
#include "client/bills/quotes/fuBillZPHTD.h"
#include "client/bills/FormOfModule.h"
#include "client/bills/form/Vocabulary.h"
#include "client/bills/invoice/InvoiceForms.h"
#include "client/common/shell/IBillForm.h"
#include "platform/grid/BandedGrid.h"
#include "support/Keys.h"
#include "support/StandIn.h"
#include <QCheckBox>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include "client/common/core/CoreHelpers.h"
#include "common/Numbers.h"
#include "common/ParamList.h"

namespace tovrin::test {

namespace {

using bills::tool::Pull;

struct QuotesTest : PurchaseFixture {
  // A posted inquiry or quotation of one line (qty at price, 10 % tax); its id.
  template <class F>
  qint64 quote(const char* module, double qty, double price) {
    auto f = open<F>(0, module);
    header(*f);
    line(*f, 0, qty, price);
    f->Lines().SetCell("tax", 0, 10);
    f->CalcRow("tax", 0);
    f->CheckBill(true);
    f->SaveBill(true);
    return f->BillId;
  }
  QString lineText(TfrmBillAbstract& f, const char* field) { return f.Lines().Text(field, 0); }
};

TEST_F(QuotesTest, MenuEntriesOpenTheFormsAndAnEmptyOneIsRefused) {
  ScriptedDialogs d;
  struct Case {
    int module, type;
    const char* title;
    const char* empty;
  } cases[] = {
      {4301, 67, "进货开票[按单据]", "[开票单位]不能为空，请重新输入"}, {4302, 68, "进货开票[按商品]", "[开票单位]不能为空，请重新输入"},
      {4303, 69, "销售开票[按单据]", "[开票单位]不能为空，请重新输入"}, {4304, 70, "销售开票[按商品]", "[开票单位]不能为空，请重新输入"},
      {2026, 64, "询价单", "[往来单位]不能为空，请重新输入"},           {2027, 65, "报价单", "[往来单位]不能为空，请重新输入"},
      {401701, 64, "询价单", "[往来单位]不能为空，请重新输入"},         {401901, 65, "报价单", "[往来单位]不能为空，请重新输入"},
      {4401, 71, "赠品合同单", "[购买单位]不能为空，请重新输入"},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<QWidget> owner = FormOfModule(c.module, c.type, c.title);
    ASSERT_TRUE(owner) << c.module;
    auto* f = qobject_cast<TfrmBillAbstract*>(owner.get());
    ASSERT_TRUE(f);
    f->SetModuleCode(QString::number(c.module));
    f->show();
    QString refusal;
    try {
      f->CheckBill(true);
    } catch (const Error& e) {
      refusal = e.message();
    }
    EXPECT_EQ(refusal, QString::fromUtf8(c.empty)) << c.module;
  }
}

TEST_F(QuotesTest, InquiryPostedAndReloadedIsPulledByTheReceiptAndTheOrder) {
  const qint64 id = quote<TfrmBillXJD>("2026", 5, 8);
  ASSERT_GT(id, 0);
  auto g = open<TfrmBillXJD>(id, "2026");
  EXPECT_EQ(g->PageMode(), 2);
  EXPECT_TRUE(g->IsReadOnly());
  EXPECT_EQ(g->Lines().Number("qty", 0), 5);
  EXPECT_EQ(g->Lines().Number("Total", 0), 40);
  EXPECT_EQ(g->Lines().Number("taxTotalSum", 0), 44);
  EXPECT_EQ(g->Lines().Number("Taxtotal", 0), 4);
  EXPECT_EQ(g->PageTitle(), "询价单");

  ScriptedDialogs d;
  auto receipt = open<TfrmBillJHD>(0, "2004");
  header(*receipt);
  pick(d, code(id));
  ASSERT_TRUE(receipt->RunPull(bills::tool::Refresh));
  EXPECT_EQ(receipt->Lines().Id("goodsid", 0), goods);
  EXPECT_EQ(receipt->Lines().Number("qty", 0), 5);
  EXPECT_EQ(receipt->Lines().Number("Price", 0), 8);
  auto order = open<TfrmBillJHDD>(0, "2003");
  header(*order);
  pick(d, code(id));
  ASSERT_TRUE(order->RunPull(Pull));
  EXPECT_EQ(order->Lines().Number("qty", 0), 5);
}

TEST_F(QuotesTest, QuotationPulledIntoAGiftContractKeepsItsSourceLine) {
  const qint64 q = quote<TfrmBillBJD>("2027", 3, 20);
  ASSERT_GT(q, 0);
  const qint64 sourceLine = qint64(number(QString("SELECT orderid FROM djList WHERE id = %1").arg(q)));
  Sys().PostedGiftContractsExist = false;
  auto c = open<TfrmBillZPHTD>(0, "4401");
  header(*c);
  ScriptedDialogs d;
  pick(d, code(q));
  ASSERT_TRUE(c->RunPull(Pull));
  EXPECT_EQ(c->Lines().Number("qty", 0), 3);
  EXPECT_EQ(c->Lines().Id("s_orderid", 0), sourceLine);
  EXPECT_EQ(c->Lines().Id("s_id", 0), q);
  EXPECT_EQ(c->Lines().Id("orderid", 0), 0) << lineText(*c, "orderid").toStdString();  // the quotation's line id is not the contract's
  c->CheckBill(true);
  c->SaveBill(true);
  ASSERT_GT(c->BillId, 0);
  EXPECT_TRUE(Sys().PostedGiftContractsExist);
  auto g = open<TfrmBillZPHTD>(c->BillId, "4401");
  EXPECT_EQ(g->PageMode(), 2);
  EXPECT_EQ(g->lblFlag()->text(), "未完成");
  EXPECT_EQ(g->Lines().Number("qty", 0), 3);
  EXPECT_EQ(g->Lines().Id("s_orderid", 0), sourceLine);
}

TEST_F(QuotesTest, AGiftLineTakesNoPriceFromThePricePage) {
  auto f = open<TfrmBillBJD>(0, "2027");
  header(*f);
  line(*f, 0, 2, 9);
  f->SetFocusedRow(0);
  f->ToggleGiftRow();
  ASSERT_TRUE(f->Lines().IsGift(0));
  ScriptedDialogs d;
  d.answer(1);
  f->ChoosePrice(0);
  EXPECT_EQ(f->Lines().Number("Price", 0), 0);
  EXPECT_TRUE(d.asked().empty());
}

TEST_F(QuotesTest, TheDepositDrawsAReceiptNumberAtEachSave) {
  Sys().SysOptions[int(bills::Option::AdvanceOnOrder)] = true;
  auto c = open<TfrmBillZPHTD>(0, "4401");
  header(*c);
  // the deposit strip is never shown; a deposit comes only with a saved contract
  EXPECT_TRUE(c->findChild<QWidget*>("edfkzh")->isHidden());
  EXPECT_TRUE(c->findChild<QWidget*>("edfkje")->isHidden());
  c->findChild<ThjLabeledButtonEdit*>("edfkzh")->SetRecord("1", "", "现金");
  c->findChild<ThjLabeledCurrencyEdit*>("edfkje")->SetValue(500);
  const FilterString first(c->SaveHeader().value("filter"));
  const FilterString second(c->SaveHeader().value("filter"));
  Sys().SysOptions.remove(int(bills::Option::AdvanceOnOrder));
  EXPECT_FALSE(first.value("billCode").isEmpty());
  EXPECT_FALSE(second.value("billCode").isEmpty());
  EXPECT_NE(second.value("billCode"), first.value("billCode"));
  EXPECT_EQ(first.value("summery"), "收到[供应商]定金，现金:500,订单编号：" + c->edBillCode()->Text());
  // the deposit is checked after the warehouse, before the lines
  struct Case {
    double amount;
    const char* account;
    const char* refusal;
  };
  for (const Case& k : {Case{-1, "1", "[收款金额]不能为负数，请重新输入"}, Case{5, "0", "[收款账户]不能为空，请重新输入"},
                        Case{5, "1", "必须录入明细数据！"}}) {
    c->findChild<ThjLabeledButtonEdit*>("edfkzh")->SetRecord(k.account, "", *k.account == '1' ? "现金" : "");
    c->findChild<ThjLabeledCurrencyEdit*>("edfkje")->SetValue(k.amount);
    try {
      c->CheckBill(false);
      ADD_FAILURE() << "passed";
    } catch (const Error& e) {
      EXPECT_EQ(e.message(), QString::fromUtf8(k.refusal));
    }
  }
}

// The deposit of 500 is received once with its contract: a draft contract
// keeps a draft receipt under the drawn number, posting posts that receipt
// (advance received +500 into the cash account, receivable unchanged), and
// the posted contract saved again after a reload, with a newly drawn
// number, receives nothing twice.
TEST_F(QuotesTest, TheDepositIsReceivedOnceWithItsContract) {
  Sys().SysOptions[int(bills::Option::AdvanceOnOrder)] = true;
  DataSet ds;
  dmMain().ExecQuery("SELECT id, fullname FROM baseKM WHERE sonnum = 0 ORDER BY id", ds);
  const qint64 cash = ds.fieldByName("id").asInteger();
  const QString cashName = ds.fieldByName("fullname").asString();
  auto balances = [&] {
    const QString sql = QString("SELECT ystotal, yushoutotal, (SELECT ifnull(sum(dbTotal - LendTotal), 0) FROM djKmDetail "
                                "WHERE km_id = %1 AND type = 1 AND dj_state = 2) FROM baseWLDW WHERE id = %2")
                            .arg(cash)
                            .arg(supplier);
    DataSet b;
    dmMain().ExecQuery(sql, b);
    return std::vector<double>{b.field(0).asFloat(), b.field(1).asFloat(), b.field(2).asFloat()};
  };
  auto receipts = [&](qint64 contract) {
    return rows(QString("SELECT code, dj_state, total, hhlx, summery FROM djindex WHERE djType = 21 AND s_id = %1").arg(contract));
  };
  const std::vector<double> before = balances();
  auto c = open<TfrmBillZPHTD>(0, "4401");
  header(*c);
  line(*c, 0, 2, 5);
  c->findChild<ThjLabeledButtonEdit*>("edfkzh")->SetRecord(QString::number(cash), "", cashName);
  c->findChild<ThjLabeledCurrencyEdit*>("edfkje")->SetValue(500);
  c->SaveBill(false);
  const QString number = text(QString("SELECT code FROM djindex WHERE djType = 21 AND s_id = %1").arg(c->BillId));
  const QString contractCode = c->edBillCode()->Text();
  ASSERT_FALSE(number.isEmpty());
  const QString summary = "收到[供应商]定金，" + cashName + ":500,订单编号：" + contractCode;
  EXPECT_EQ(receipts(c->BillId), QStringList{number + "/1/500/1/" + summary});
  EXPECT_EQ(balances(), before);

  c->SaveBill(true);
  EXPECT_EQ(receipts(c->BillId), QStringList{number + "/2/500/1/" + summary});
  const std::vector<double> received = {before[0], before[1] + 500, before[2] + 500};
  EXPECT_EQ(balances(), received);

  auto g = open<TfrmBillZPHTD>(c->BillId, "4401");
  ASSERT_EQ(g->PageMode(), 2);
  EXPECT_EQ(g->findChild<ThjLabeledCurrencyEdit*>("edfkje")->Value(), 500);
  g->SetReadOnly(false);  // as the contracts' list page opens it for a change
  g->SaveBill(true);
  Sys().SysOptions.remove(int(bills::Option::AdvanceOnOrder));
  EXPECT_EQ(receipts(c->BillId), QStringList{number + "/2/500/1/" + summary});
  EXPECT_EQ(balances(), received);
}

TEST_F(QuotesTest, AStoppedQuotationIsRefusedWithItsOwnText) {
  const qint64 q = quote<TfrmBillBJD>("2027", 1, 5);
  ASSERT_GT(q, 0);
  dmMain().ExecUpdate(QString("UPDATE djindex SET isOver = 2 WHERE id = %1").arg(q));
  auto f = open<TfrmBillBJD>(q, "2027");
  f->SetReadOnly(false);
  try {
    f->SaveBill(true);
    ADD_FAILURE() << "a stopped quotation was saved";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "报价单已经停用，不能修改");
  }
}

TEST_F(QuotesTest, ANewUnitRepricesAnInquiryLineButNotAQuotationLine) {
  ScriptedDialogs d;
  auto inquiry = open<TfrmBillXJD>(0, "2026");
  auto quotation = open<TfrmBillBJD>(0, "2027");
  for (TfrmBillAbstract* f : {static_cast<TfrmBillAbstract*>(inquiry.get()), static_cast<TfrmBillAbstract*>(quotation.get())}) {
    header(*f);
    line(*f, 0, 2, 9.87);
    f->SetFocusedRow(0);
    d.answer(1);
    f->CellButtonClick(0, "unitName");
  }
  const double unitPrice = GetGoodsPrice(0, 64, goods, supplier, inquiry->Lines().Id("unitid", 0), inquiry->edBillDate()->DateText());
  EXPECT_EQ(inquiry->Lines().Number("Price", 0), unitPrice);
  EXPECT_EQ(quotation->Lines().Number("Price", 0), 9.87);
  EXPECT_EQ(quotation->Lines().Number("Total", 0), RoundMoney(2 * 9.87));
}


// F6 on a goods line opens the price page on the forms that bind it (the
// inquiry, the quotation and the three distribution documents) and its
// release saves no draft; on the purchase receipt F6 stays the draft key.
TEST_F(QuotesTest, F6OpensThePricePageWhereTheFormBindsIt) {
  const struct {
    int type;
    bool pricePage;
  } cases[] = {{64, true}, {65, true}, {61, true}, {62, true}, {63, true}, {5, false}};
  for (const auto& c : cases) {
    ScriptedDialogs d;
    BillFormFactory make = FindBillForm(c.type);
    ASSERT_TRUE(make) << c.type;
    std::unique_ptr<QWidget> owner(make()->widget());
    auto* f = qobject_cast<TfrmBillAbstract*>(owner.get());
    ASSERT_TRUE(f) << c.type;
    f->resize(1280, 760);
    f->show();
    if (f->Roles().partner) header(*f);
    line(*f, 0, 2, 5);
    f->dbX()->tableView()->setFocus();
    f->dbX()->setFocusedRow(0);
    const int drafts = int(number("SELECT count(*) FROM djindex WHERE dj_state = 1"));
    PressKey(Qt::Key_F6);
    const AskedDialog* page = d.last("fzxx");
    EXPECT_EQ(page != nullptr, c.pricePage) << c.type;
    if (c.pricePage) {
      EXPECT_EQ(number("SELECT count(*) FROM djindex WHERE dj_state = 1"), drafts) << c.type;
      EXPECT_EQ(f->Lines().Number("Price", 0), 5) << c.type;  // the page was cancelled
    }
  }
}

// The gift contract's save tools read as its form gives them.
TEST_F(QuotesTest, GiftContractSavesUnderItsOwnCaptions) {
  ScriptedDialogs d;
  auto f = open<TfrmBillZPHTD>(0, "4401");
  EXPECT_EQ(f->Tool(bills::tool::Post)->text(), "保存");
  EXPECT_EQ(f->Tool(bills::tool::SavePrint)->text(), "保存打印");
}


// Tab passes the due date of every form that has one, and the inquiry's
// department once a handler was picked (the quotation's keeps its stop).
TEST_F(QuotesTest, TabPassesTheEditorsTheFormsTakeOutOfItsOrder) {
  auto formOf = [](int type) {
    BillFormFactory make = FindBillForm(type);
    EXPECT_TRUE(make) << type;
    std::unique_ptr<QWidget> owner(make ? make()->widget() : nullptr);
    if (owner) {
      owner->resize(1280, 760);
      owner->show();
    }
    return owner;
  };
  auto stopsOf = [](TfrmBillAbstract& f, QWidget* editor) {
    int n = 0;
    for (QWidget* w : f.TabStops())
      if (w == editor || editor->isAncestorOf(w)) ++n;
    return n;
  };
  for (int type : {5, 8, 1, 4, 61}) {
    std::unique_ptr<QWidget> owner = formOf(type);
    auto* f = qobject_cast<TfrmBillAbstract*>(owner.get());
    ASSERT_TRUE(f && f->edjhrq()) << type;
    EXPECT_TRUE(f->edjhrq()->isVisible()) << type;
    EXPECT_EQ(stopsOf(*f, f->edjhrq()), 0) << type;
  }
  for (const auto& [type, departmentStays] : {std::pair{64, false}, std::pair{65, true}}) {
    ScriptedDialogs d;
    std::unique_ptr<QWidget> owner = formOf(type);
    auto* f = qobject_cast<TfrmBillAbstract*>(owner.get());
    ASSERT_TRUE(f);
    ThjLabeledButtonEdit* department = f->Roles().department;
    ASSERT_TRUE(department);
    EXPECT_EQ(stopsOf(*f, department), 1) << type;
    d.answer(1);  // the first employee of the list
    f->Roles().handler->ClickButton(0);  // its picker button
    ASSERT_NE(f->Roles().handler->KeyText(), "0") << type;
    EXPECT_EQ(stopsOf(*f, department), departmentStays ? 1 : 0) << type;
  }
}

}  // namespace
}  // namespace tovrin::test

namespace tovrin::test {
namespace {

// What a double click on the quantity or price of line 1 opens: the title of
// the multi-unit dialog's page, "" when nothing opens. On the cell itself,
// or inside the editor opened on it.
QString DoubleClicked(TfrmBillAbstract& f, const char* field, bool insideEditor) {
  ScriptedDialogs d;
  QTableView* v = f.dbX()->tableView();
  const QModelIndex at = v->model()->index(0, f.dbX()->columnIndex(QLatin1String(field)));
  if (!test::DoubleClickCellOrItsEditor(v, at, insideEditor)) return QStringLiteral("no editor");
  const AskedDialog* page = d.last("fzxx");
  return page ? page->title : QString();
}

}  // namespace

// The quantity and price double clicks: the cell's quantity opens the
// multi-unit entry (not in the distribution note), the price cell nothing;
// inside the editors the quantity and price pages open, except in the
// quotation.
TEST_F(QuotesTest, DoubleClicksOnQuantityAndPrice) {
  const QString qty = "商品多单位录入", price = "请选择单价";
  const struct {
    int type;
    QString cellQty, cellPrice, editorQty, editorPrice;
  } cases[] = {{64, qty, "", qty, price}, {65, qty, "", "", ""}, {71, qty, "", qty, price}, {61, qty, "", qty, price},
               {62, "", "", qty, price}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    BillFormFactory make = FindBillForm(c.type);
    ASSERT_TRUE(make);
    std::unique_ptr<QWidget> owner(make()->widget());
    auto* f = qobject_cast<TfrmBillAbstract*>(owner.get());
    ASSERT_TRUE(f);
    f->resize(1600, 760);
    f->show();
    if (f->Roles().partner) header(*f);
    line(*f, 0, 2, 5);
    Sys().RightFlags["6003"] = true;
    EXPECT_EQ(DoubleClicked(*f, "qty", false), c.cellQty);
    EXPECT_EQ(DoubleClicked(*f, "Price", false), c.cellPrice);
    EXPECT_EQ(DoubleClicked(*f, "qty", true), c.editorQty);
    EXPECT_EQ(DoubleClicked(*f, "Price", true), c.editorPrice);
    EXPECT_EQ(f->Lines().Number("Price", 0), 5);  // every page was cancelled
    // without the cost right the distribution documents' price editor opens nothing; F6 still does
    Sys().RightFlags["6003"] = false;
    const bool distribution = c.type == 61 || c.type == 62;
    EXPECT_EQ(DoubleClicked(*f, "Price", true), distribution ? QString() : c.editorPrice);
    Sys().RightFlags.remove("6003");
  }
}


// The gift contract's balance labels at the right of the title panel (right
// 6005): the picked partner's receivable and advance received, the loaded
// contract's as the partner's row reads them, 0 for the next contract.
TEST_F(QuotesTest, GiftContractShowsThePartnersBalancesInItsTitle) {
  ScriptedDialogs d;
  Sys().RightFlags[bills::right::PartnerBalance] = true;
  FixtureSql(QString("UPDATE baseWLDW SET ystotal = 120.5, yftotal = 20, yushoutotal = 30, yufutotal = 5 WHERE id = %1")
                 .arg(supplier));
  auto c = open<TfrmBillZPHTD>(0, "4401");
  c->resize(1280, 760);
  auto* ys = c->findChild<QLabel*>("lbys");
  auto* yushou = c->findChild<QLabel*>("lbyushou");
  ASSERT_TRUE(ys && yushou);
  EXPECT_TRUE(ys->isVisible());
  EXPECT_TRUE(yushou->isVisible());
  EXPECT_EQ(ys->parentWidget(), c->panTitle());
  d.answerText(text(QString("SELECT code FROM baseWLDW WHERE id = %1").arg(supplier)));
  ASSERT_TRUE(c->eddwPropertiesButtonClick());
  EXPECT_EQ(ys->text(), "应收款：100.5");
  EXPECT_EQ(yushou->text(), "预收款：25");
  c->Roles().warehouse->SetRecord(QString::number(warehouse), "", "仓库");
  line(*c, 0, 2, 5);
  c->CheckBill(true);
  c->SaveBill(true);
  ASSERT_GT(c->BillId, 0);
  FixtureSql(QString("UPDATE baseWLDW SET ystotal = 140, yushoutotal = 40 WHERE id = %1").arg(supplier));
  auto g = open<TfrmBillZPHTD>(c->BillId, "4401");
  EXPECT_EQ(g->findChild<QLabel*>("lbys")->text(), "应收款：120");
  EXPECT_EQ(g->findChild<QLabel*>("lbyushou")->text(), "预收款：35");
  c->NewBill();
  EXPECT_EQ(ys->text(), "应收款：0");
  EXPECT_EQ(yushou->text(), "预收款：0");
  Sys().RightFlags[bills::right::PartnerBalance] = false;
  auto h = open<TfrmBillZPHTD>(0, "4401");
  EXPECT_FALSE(h->findChild<QLabel*>("lbys")->isVisible());
  EXPECT_FALSE(h->findChild<QLabel*>("lbyushou")->isVisible());
  Sys().RightFlags.remove(bills::right::PartnerBalance);
}

// A new document after a save: the inquiry and the quotation keep the
// department, the gift contract and the distribution request empty it; the
// handler is emptied in all four (the administrator chooses freely).
TEST_F(QuotesTest, TheNextDocumentKeepsTheDepartmentOnlyInInquiriesAndQuotations) {
  for (const auto& [type, kept] : {std::pair{64, true}, std::pair{65, true}, std::pair{71, false}, std::pair{61, false}}) {
    SCOPED_TRACE(type);
    BillFormFactory make = FindBillForm(type);
    ASSERT_TRUE(make);
    std::unique_ptr<QWidget> owner(make()->widget());
    auto* f = qobject_cast<TfrmBillAbstract*>(owner.get());
    ASSERT_TRUE(f);
    f->show();
    f->Roles().handler->SetRecord("1", "", "经手人");
    f->Roles().department->SetRecord("7", "", "部门");
    f->NewBill();
    EXPECT_EQ(f->Roles().handler->KeyText(), "0");
    EXPECT_EQ(f->Roles().department->KeyText(), kept ? "7" : "0");
  }
}

// The hidden box 订单完成 of the inquiry and the quotation shows the stop mark of the loaded document.
TEST_F(QuotesTest, TheHiddenCompletionBoxFollowsTheStopMark) {
  const qint64 q = quote<TfrmBillBJD>("2027", 1, 5);
  ASSERT_GT(q, 0);
  auto open1 = open<TfrmBillBJD>(q, "2027");
  ASSERT_TRUE(open1->cbOver());
  EXPECT_TRUE(open1->cbOver()->isHidden());
  EXPECT_FALSE(open1->cbOver()->isChecked());
  dmMain().ExecUpdate(QString("UPDATE djindex SET isOver = 2 WHERE id = %1").arg(q));
  auto stopped = open<TfrmBillBJD>(q, "2027");
  EXPECT_TRUE(stopped->cbOver()->isHidden());
  EXPECT_TRUE(stopped->cbOver()->isChecked());
  EXPECT_EQ(stopped->cbOver()->text(), "订单完成");
  // the box travels with nothing
  stopped->SetReadOnly(false);
  EXPECT_FALSE(stopped->SaveHeader().contains("cbOver"));
}

}  // namespace tovrin::test
