// A receipt typed on its form against the stand-in: the partner's open
// sales, 自动分配 over them, posting, the sales settled and the receivable
// lower, the posted receipt re-settled in one request, and the refusals of
// settling more than was received.
#include <QDate>
#include <QMenu>

#include "FinanceFixture.h"
#include "client/bills/finance/ReceiptForms.h"
#include "client/bills/form/Vocabulary.h"
#include "common/Numbers.h"
#include "support/StandIn.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

struct Receipt : FinanceFixture {
  qint64 customer = 0;
  void SetUp() override {
    FinanceFixture::SetUp();
    // a customer of its own with two posted sales of 40 and 60
    customer = qint64(number("SELECT max(id) + 1 FROM baseWLDW"));
    FixtureSql(QString("INSERT INTO baseWLDW(id, code, fullname, name, type, par_id, par_jl, leveal) VALUES(%1, 'KH%1', "
                       "'收款测试客户%1', '收款测试客户%1', 1, 0, '0,%1,', 1)")
                   .arg(customer));
    FixtureSql(QString("INSERT INTO baseGoodsStock(goodsid, stockid, goodspc, qty, total) VALUES(%1, %2, 0, 100, 500)")
                   .arg(goods)
                   .arg(warehouse));
    sale1 = sale(4);
    sale2 = sale(6);
  }
  // The item of the line menu captioned `text` (null when it is not offered).
  static QAction* MenuItem(TfrmBillAbstract& f, const char* text) {
    f.pmBillPopup();
    for (QAction* a : f.pmBill()->actions())
      if (a->text() == QString::fromUtf8(text)) return a;
    return nullptr;
  }
  qint64 sale1 = 0, sale2 = 0;
  qint64 sale(double qty) {
    ParamList p;
    p.setValue("date", QDate::currentDate().toString("yyyy-MM-dd"));
    p.setValue("djType", qint64(1));
    p.setValue("wldw_id", customer);
    p.setValue("OutStock_id", warehouse);
    p.setValue("OldBillid", qint64(0));
    DataSet l;
    for (const char* f : {"goodsid", "unitid", "qty", "Price", "Total", "taxTotalSum"}) l.addFieldDef(f, FieldType::String);
    l.createDataSet();
    const QString total = QString::number(qty * 10);
    l.appendRecord({QString::number(goods), QString::number(unit), QString::number(qty), "10", total, total});
    return dmMain().ExecService("THJService", "SaveToDB", p, Value::packet(l.toPacket()));
  }
  double settled(qint64 doc) { return number(QString("SELECT sfkTotalLj FROM djindex WHERE id = %1").arg(doc)); }
  void pickCustomer(TfrmSettlementBill& f) {
    f.Roles().partner->SetRecord(QString::number(customer), "", "收款测试客户");
    f.LoadOpenDocuments();
  }
};

}  // namespace

TEST_F(Receipt, AllocatedOverOpenSalesPostedAndSettledAgain) {
  ScriptedDialogs dialogs;
  const qint64 bank = account("10102");
  const double bank0 = balance(bank);
  ASSERT_DOUBLE_EQ(partner("ystotal", customer), 100);
  auto f = open<TfrmBillSKD>(0, "2012");
  EXPECT_EQ(f->PageTitle(), "收款单");
  pickCustomer(*f);
  f->SelectGrid(1);
  EXPECT_EQ(f->Lines().Id("s_id", 0), sale1);
  EXPECT_EQ(f->Lines().Number("ye", 1), 60);
  f->SelectGrid(0);
  accountLine(dialogs, *f, 0, "10102", 90);
  f->ShowPartnerBalance();
  EXPECT_EQ(f->findChild<QLabel*>("lbkfpje")->text(), "可分配金额：90");
  // 自动分配 from the line menu
  ASSERT_TRUE(MenuItem(*f, "自动分配"));
  MenuItem(*f, "自动分配")->trigger();
  f->SelectGrid(1);
  EXPECT_EQ(f->Lines().Number("Total", 0), 40);
  EXPECT_EQ(f->Lines().Number("Total", 1), 50);
  f->SelectGrid(0);
  EXPECT_EQ(f->findChild<QLabel*>("lbkfpje")->text(), "可分配金额：0");
  if (const QString dir = qEnvironmentVariable("TOVRIN_SCREENS"); !dir.isEmpty())
    EXPECT_TRUE(f->grab().save(dir + "/finance_receipt_form.png"));
  f->CheckBill(true);
  f->SaveBill(true);
  ASSERT_GT(f->BillId, 0);
  EXPECT_DOUBLE_EQ(settled(sale1), 40);
  EXPECT_DOUBLE_EQ(settled(sale2), 50);
  EXPECT_DOUBLE_EQ(partner("ystotal", customer), 10);
  EXPECT_DOUBLE_EQ(balance(bank) - bank0, 90);

  // the posted receipt shows what it settled, read-only; settled again: 30 and 60
  auto p = open<TfrmBillSKD>(f->BillId, "2012");
  EXPECT_EQ(p->PageMode(), 2);
  p->SelectGrid(1);
  EXPECT_EQ(p->Lines().Id("s_id", 1), sale2);
  EXPECT_EQ(p->Lines().Number("Total", 1), 50);
  p->SelectGrid(0);
  p->btnzdfpClick();  // nothing before 重新结算
  dialogs.answer(1);
  p->btnqzwcClick();
  ASSERT_TRUE(p->ResettlePending());
  EXPECT_DOUBLE_EQ(settled(sale1), 40);  // nothing changed on the server yet
  p->SelectGrid(1);
  p->Lines().SetCell("Total", 0, 30);
  p->Lines().SetCell("Total", 1, 60);
  p->SelectGrid(0);
  p->btnqzwcClick();
  EXPECT_FALSE(p->ResettlePending());
  EXPECT_DOUBLE_EQ(settled(sale1), 30);
  EXPECT_DOUBLE_EQ(settled(sale2), 60);
  EXPECT_DOUBLE_EQ(partner("ystotal", customer), 10);
}

TEST_F(Receipt, SettlingMoreThanReceivedGoesOutOfTheAdvanceOnlyWithTheFlag) {
  ScriptedDialogs dialogs;
  // a receipt of 50 into the bank that settles `amount` on the open document of `row`
  auto receipt = [&](int row, double amount) {
    auto r = open<TfrmBillSKD>(0, "2012");
    pickCustomer(*r);
    accountLine(dialogs, *r, 0, "10102", 50);
    r->SelectGrid(1);
    r->Lines().SetCell("Total", row, amount);
    r->SelectGrid(0);
    return r;
  };
  auto f = receipt(1, 60);
  try {
    f->CheckBill(true);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "结算金额超过了可分配的总金额");
  }
  // with the flag the 10 settled beyond the 50 received come out of the advance
  f->btnyeClick();
  f->ShowPartnerBalance();
  EXPECT_EQ(f->findChild<QLabel*>("lbyfzk")->text(), "预收账款：-10");
  EXPECT_EQ(f->findChild<QLabel*>("lbkfpje")->text(), "可分配金额：0");
  f->CheckBill(true);
  EXPECT_EQ(f->SaveHeader().value("hhlx"), "1");
  f->SaveBill(true);
  ASSERT_GT(f->BillId, 0);
  EXPECT_DOUBLE_EQ(settled(sale2), 60);
  EXPECT_DOUBLE_EQ(partner("ystotal", customer), 40);
  EXPECT_DOUBLE_EQ(partner("yushoutotal", customer), -10);

  // what is not settled goes to the advance with the flag on
  auto g = receipt(0, 20);
  g->btnyeClick();
  g->CheckBill(true);
  g->SaveBill(true);
  EXPECT_DOUBLE_EQ(partner("ystotal", customer), 20);
  EXPECT_DOUBLE_EQ(partner("yushoutotal", customer), 20);
}

TEST_F(Receipt, PaymentRoundsATypedAmountAtOnce) {
  ScriptedDialogs dialogs;
  auto f = open<TfrmBillFKD>(0, "2007");
  EXPECT_EQ(f->PageTitle(), "付款单");
  f->Roles().partner->SetRecord(QString::number(supplier), "", "单位");
  accountLine(dialogs, *f, 0, "10102", 12.345);
  f->AccountEditValueChanged(0, "total");
  EXPECT_EQ(f->Lines().Number("total", 0), RoundMoney(12.345));
  f->Lines().SetCell("total", 0, 0);
  try {
    f->CheckBill(true);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "必须录入付款账户明细数据！");
  }
}

// 按金额结算: only the accounts grid; the amount settles the partner's balance
// (or is an advance with the flag) and the sales stay open.
TEST_F(Receipt, SettledByAmountHasOnlyTheAccountsAndMovesTheBalance) {
  struct Mode {
    int was;
    ~Mode() { Sys().SettlementMode = was; }
  } mode{Sys().SettlementMode};
  Sys().SettlementMode = 1;
  ScriptedDialogs dialogs;
  auto f = open<TfrmBillSKD>(0, "2012");
  EXPECT_FALSE(f->SettlesByDocument());
  EXPECT_EQ(f->Decl().lineSets.size(), 1u);
  for (const char* gone : {"btnzdfp", "lbkfpje", "btnqzwc"}) EXPECT_EQ(f->findChild<QWidget*>(gone), nullptr) << gone;
  EXPECT_FALSE(f->Tool("btnBill")->isVisible());
  EXPECT_EQ(MenuItem(*f, "自动分配"), nullptr);
  f->Roles().partner->SetRecord(QString::number(customer), "", "收款测试客户");
  accountLine(dialogs, *f, 0, "10102", 1000);
  f->btnyeClick();
  EXPECT_EQ(f->Figures().thisTime, "");
  EXPECT_EQ(f->Figures().thisAdvance, "1000");
  f->btnyeClick();

  // 70 lowers the receivable of 100 to 30; the sales are not settled
  f->Lines().SetCell("Total", 0, 70);
  f->CheckBill(true);
  f->SaveBill(true);
  ASSERT_GT(f->BillId, 0);
  EXPECT_DOUBLE_EQ(partner("ystotal", customer), 30);
  EXPECT_DOUBLE_EQ(settled(sale1) + settled(sale2), 0);
  auto p = open<TfrmBillSKD>(f->BillId, "2012");
  EXPECT_EQ(p->PageMode(), 2);
  EXPECT_EQ(p->Lines().Number("total", 0), 70);

  // -20 handed back: refused unless it comes out of the advance
  auto b = open<TfrmBillSKD>(0, "2012");
  b->Roles().partner->SetRecord(QString::number(customer), "", "收款测试客户");
  accountLine(dialogs, *b, 0, "10102", -20);
  EXPECT_EQ(Refusal(*b), "结算金额超过了可分配的总金额");
  b->btnyeClick();
  EXPECT_EQ(Refusal(*b), "");
  b->SaveBill(true);
  EXPECT_DOUBLE_EQ(partner("ystotal", customer), 30);
  EXPECT_DOUBLE_EQ(partner("yushoutotal", customer), -20);
}

// The print of a posted receipt carries the balance bar it shows: nothing
// before, the document amount and the partner's receivable as it is now.
TEST_F(Receipt, PrintCarriesTheShownBalanceBar) {
  const TSysSettings saved = Sys();
  struct Restore {
    const TSysSettings& s;
    ~Restore() { Sys() = s; }
  } restore{saved};
  ScriptedDialogs dialogs;
  auto f = open<TfrmBillSKD>(0, "2012");
  pickCustomer(*f);
  accountLine(dialogs, *f, 0, "10102", 90);
  f->CheckBill(true);
  f->SaveBill(true);
  ASSERT_GT(f->BillId, 0);
  Sys().RightFlags[bills::right::PartnerBalance] = true;
  for (int id = 2050; id <= 2052; ++id) Sys().SysOptions[id] = true;
  Sys().ShowPartnerStatusBar = true;
  auto p = open<TfrmBillSKD>(f->BillId, "2012");
  QStringList vars;
  p->AddPrintVariables(vars);
  for (const char* line : {"上次应收=", "本次收款=90", "累计应收=10"})
    EXPECT_EQ(vars.count(QString::fromUtf8(line)), 1) << line << vars.join("|").toStdString();
  EXPECT_TRUE(vars.filter("上次预收").isEmpty());
}
