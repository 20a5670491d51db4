// The receipt's pull of purchase orders: several orders at once, their open
// advance payments summed, the lines keeping their batch; posting the
// receipt completes the orders and raises the stock.
#include "PurchaseFixture.h"
#include "support/StandIn.h"
#include "client/bills/purchase/fuBillJHD.h"
#include "client/bills/purchase/PurchasePull.h"
#include "client/bills/purchase/fuBillJHDD.h"
#include "client/bills/pickers/TfrmSelectGoodsFZXX.h"
#include "common/DateUtil.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

struct ReceiptPull : PurchaseFixture {
  qint64 cash = 0;
  void SetUp() override {
    PurchaseFixture::SetUp();
    DataSet ds;
    dmMain().ExecQuery("SELECT id FROM baseKM WHERE sonnum = 0 ORDER BY id", ds);
    cash = ds.fieldByName("id").asInteger();
    dmMain().ExecQuery("SELECT dbo.fnGetInterfaceKMID('预付账款') as yufukm_id ", ds);
    advance = ds.field(0).asInteger();
  }
  qint64 advance = 0;
  // A posted order of `qty` of a goods with an advance payment.
  qint64 order(double qty, double advance, bool second, const QString& batch = QString()) {
    auto o = open<TfrmBillJHDD>(0, "2003");
    header(*o);
    line(*o, 0, qty, 10, second);
    if (!batch.isEmpty()) o->Lines().SetCell("ph", 0, batch);
    if (advance > 0) {
      o->Roles().payAccount->SetRecord(QString::number(cash), "", "现金");
      o->Roles().payAmount->SetValue(advance);
    }
    o->SaveBill(true);
    return o->BillId;
  }
};

TEST_F(ReceiptPull, SeveralOrdersSumTheirAdvancesAndKeepTheBatch) {
  ScriptedDialogs dialogs;
  ASSERT_GT(advance, 0);
  EXPECT_EQ(Sys().AdvancePaymentAccountId, advance);
  const qint64 o1 = order(2, 100, false, "B7");
  const qint64 o2 = order(3, 50, true);
  const double before = stock(goods), before2 = stock(goods2);

  auto r = open<TfrmBillJHD>(0, "2004");
  r->Roles().partner->SetRecord(QString::number(supplier), "", "供应商");
  const QString ownCode = r->edBillCode()->Text();
  dialogs.answerTexts({"2000-01-01", "2099-12-31"});
  dialogs.answerTexts({code(o1), code(o2)});
  ASSERT_TRUE(bills::PullOrdersIntoReceipt(*r));
  EXPECT_EQ(r->edBillCode()->Text(), ownCode);
  ASSERT_EQ(r->Lines().GoodsRows().size(), 2u);
  // the batch stays; the order number is carried in its own column
  EXPECT_EQ(r->Lines().Text("ph", 0), "B7");
  EXPECT_EQ(r->Lines().Text("YuanDingDanHao", 0), code(o1));
  EXPECT_EQ(r->Lines().Text("YuanDingDanHao", 1), code(o2));
  // both orders' advance payments, not only the first one's
  EXPECT_EQ(r->Roles().payAmount->Value(), 150);
  EXPECT_EQ(r->Roles().payAccount->KeyText(), QString::number(Sys().AdvancePaymentAccountId));
  EXPECT_EQ(r->Roles().warehouse->KeyText(), QString::number(warehouse));

  r->CheckBill(true);
  r->SaveBill(true);
  EXPECT_EQ(stock(goods), before + 2);
  EXPECT_EQ(stock(goods2), before2 + 3);
  for (qint64 o : {o1, o2}) EXPECT_EQ(number(QString("SELECT isOver FROM djindex WHERE id = %1").arg(o)), 1) << o;
  auto shown = open<TfrmBillJHDD>(o1, "2003");
  EXPECT_EQ(shown->lblFlag()->text(), "已完成");
  EXPECT_EQ(shown->Lines().Number("toQty", 0), 2);
}

TEST_F(ReceiptPull, AdvanceAlreadyUsedIsLeftOut) {
  ScriptedDialogs dialogs;
  const qint64 o = order(4, 500, false);
  // a first receipt takes 2 of 4 and uses 200 of the advance
  auto r1 = open<TfrmBillJHD>(0, "2004");
  r1->Roles().partner->SetRecord(QString::number(supplier), "", "供应商");
  pick(dialogs, code(o));
  ASSERT_TRUE(bills::PullOrdersIntoReceipt(*r1));
  EXPECT_EQ(r1->Roles().payAmount->Value(), 500);
  r1->Lines().SetCell("qty", 0, 2);
  r1->CalcRow("qty", 0);
  r1->Roles().payAmount->SetValue(200);
  r1->SaveBill(true);
  EXPECT_EQ(number(QString("SELECT isOver FROM djindex WHERE id = %1").arg(o)), 0);

  auto r2 = open<TfrmBillJHD>(0, "2004");
  r2->Roles().partner->SetRecord(QString::number(supplier), "", "供应商");
  pick(dialogs, code(o));
  ASSERT_TRUE(bills::PullOrdersIntoReceipt(*r2));
  EXPECT_EQ(r2->Roles().payAmount->Value(), 300);
  EXPECT_EQ(r2->Lines().Number("qty", 0), 2);  // what is still open
}

TEST_F(ReceiptPull, SupplierPickSetsTheDueDateAndAnotherSupplierDropsTheSourceKeys) {
  ScriptedDialogs dialogs;
  const qint64 o = order(2, 0, false);
  DataSet ds;
  dmMain().ExecQuery(QString("SELECT code FROM baseWLDW WHERE id = %1").arg(supplier), ds);
  const QString own = ds.field(0).asString();
  dmMain().ExecQuery(QString("SELECT id, code FROM baseWLDW WHERE sonnum = 0 AND id <> %1 AND type = 0 ORDER BY id").arg(supplier), ds);
  const QString other = ds.fieldByName("code").asString();
  // the first supplier settles on the 25th of the month, the other after 10 days
  tovrin::test::FixtureSql(QString("DELETE FROM baseWLDWTerms WHERE wldw_id IN (%1, %2)").arg(supplier).arg(ds.field(0).asInteger()));
  tovrin::test::FixtureSql(
      QString("INSERT INTO baseWLDWTerms(wldw_id, JieSuanTianShu, isyuejie, yuejieDate) VALUES(%1, 0, 1, 25)").arg(supplier));
  tovrin::test::FixtureSql(QString("INSERT INTO baseWLDWTerms(wldw_id, JieSuanTianShu, isyuejie, yuejieDate) "
                              "SELECT id, 10, 0, 0 FROM baseWLDW WHERE code = '%1'").arg(other));

  auto r = open<TfrmBillJHD>(0, "2004");
  r->edBillDate()->SetDate(QDate(2026, 3, 10));
  dialogs.answerText(own);
  ASSERT_TRUE(r->eddwPropertiesButtonClick());
  EXPECT_EQ(r->edjhrq()->Date(), QDate(2026, 3, 25));
  r->edBillDate()->SetDate(QDate(2026, 3, 28));  // past the 25th: next month's
  EXPECT_EQ(r->edjhrq()->Date(), QDate(2026, 4, 25));

  pick(dialogs, code(o));
  ASSERT_TRUE(bills::PullOrdersIntoReceipt(*r));
  ASSERT_EQ(r->Lines().Id("s_id", 0), o);
  dialogs.answerText(own);  // the same supplier again keeps the lines' orders
  ASSERT_TRUE(r->eddwPropertiesButtonClick());
  EXPECT_EQ(r->Lines().Id("s_id", 0), o);
  dialogs.answerText(other);
  ASSERT_TRUE(r->eddwPropertiesButtonClick());
  EXPECT_EQ(r->Lines().Id("s_id", 0), 0);
  EXPECT_EQ(r->Lines().Id("s_orderid", 0), 0);
  EXPECT_EQ(r->edjhrq()->Date(), QDate(2026, 4, 7));
}

TEST_F(ReceiptPull, InquiryBringsItsPaymentAndFreightAccounts) {
  ScriptedDialogs dialogs;
  // an inquiry of 3 at 10 whose payment is split over two accounts and whose freight is paid in cash
  DataSet ds;
  dmMain().ExecQuery("SELECT id FROM baseKM WHERE sonnum = 0 ORDER BY id", ds);
  ds.next();
  const qint64 bank = ds.fieldByName("id").asInteger();
  ASSERT_NE(bank, cash);
  DataSet lines;
  for (const char* f : {"goodsid", "unitid", "qty", "Price", "Total", "taxTotalSum"}) lines.addFieldDef(f, FieldType::String, 60);
  lines.createDataSet();
  lines.appendRecord({Value(QString::number(goods)), Value(QString::number(unit)), Value("3"), Value("10"), Value("30"),
                      Value("30")});
  DataSet accounts;
  for (const char* f : {"km_id", "type", "dbtotal", "Lendtotal"}) accounts.addFieldDef(f, FieldType::String, 50);
  accounts.createDataSet();
  accounts.appendRecord({Value(QString::number(cash)), Value("1"), Value("0"), Value("20")});
  accounts.appendRecord({Value(QString::number(bank)), Value("1"), Value("0"), Value("10")});
  accounts.appendRecord({Value(QString::number(cash)), Value("2"), Value("0"), Value("4")});
  ParamList p;
  p.setValue("date", FormatDate(QDate::currentDate()));
  p.setValue("djType", 64);
  p.setValue("wldw_id", supplier);
  p.setValue("IntoStock_id", warehouse);
  p.setValue("OldBillid", 0);
  const qint64 inquiry =
      dmMain().ExecService("THJService", "SaveToDB", p, Value::packet(lines.toPacket()), Value::packet(accounts.toPacket()));

  auto r = open<TfrmBillJHD>(0, "2004");
  r->Roles().partner->SetRecord(QString::number(supplier), "", "供应商");
  pick(dialogs, code(inquiry));
  ASSERT_TRUE(bills::PullInquiryIntoReceipt(*r));
  ASSERT_EQ(r->Lines().GoodsRows().size(), 1u);
  // the split payment shows as several accounts, the freight as its one account
  EXPECT_EQ(r->Roles().payAmount->Value(), 30);
  EXPECT_FALSE(r->Roles().payAmount->isEnabled());
  EXPECT_EQ(r->Roles().payAccount->DisplayText(), bills::kMultiAccount);
  EXPECT_EQ(r->Roles().freightAccount->KeyText(), QString::number(cash));
  EXPECT_EQ(r->Roles().freightPayment->Value(), 4);

  r->SaveBill(false);
  dmMain().ExecQuery(QString("SELECT km_id, type, Lendtotal FROM djKmDetail WHERE id = %1 ORDER BY type, km_id").arg(r->BillId), ds);
  QStringList rows;
  for (ds.first(); !ds.eof(); ds.next())
    rows << QString("%1/%2/%3").arg(ds.field(0).asInteger()).arg(ds.field(1).asInteger()).arg(ds.field(2).asFloat());
  EXPECT_EQ(rows, QStringList({QString("%1/1/20").arg(cash), QString("%1/1/10").arg(bank), QString("%1/2/4").arg(cash)}));

  // a read-only document shows its accounts and keeps them
  auto shown = open<TfrmBillJHD>(r->BillId, "2004");
  shown->SetReadOnly(true);
  dialogs.clear();
  dialogs.answerTexts({"99", "99"});
  shown->btnfkjeClick();
  ASSERT_NE(dialogs.last("fzxx"), nullptr);
  EXPECT_EQ(shown->Roles().payAmount->Value(), 30);
  EXPECT_FALSE(shown->Modified);
}

}  // namespace

namespace {

// Pulled lines follow the lines entered, from the first free row whatever
// row has the cursor; a summary that already came from a pull keeps one
// "原摘要：".
TEST_F(ReceiptPull, LinesFollowTheEnteredOnesAndThePrefixStaysSingle) {
  ScriptedDialogs dialogs;
  auto o = open<TfrmBillJHDD>(0, "2003");
  header(*o);
  line(*o, 0, 2, 10);
  o->findChild<ThjLabeledTextEdit*>("edzhaiyao")->SetText("原摘要：客户急需");
  o->SaveBill(true);

  auto r = open<TfrmBillJHD>(0, "2004");
  header(*r);
  line(*r, 0, 1, 5, true);  // entered before the pull
  r->SetFocusedRow(4);
  dialogs.answerTexts({"2000-01-01", "2099-12-31"});
  dialogs.answerTexts({code(o->BillId)});
  ASSERT_TRUE(bills::PullOrdersIntoReceipt(*r));
  EXPECT_EQ(r->Lines().Id("goodsid", 0), goods2);
  EXPECT_EQ(r->Lines().Id("goodsid", 1), goods);
  EXPECT_EQ(r->Lines().Number("qty", 1), 2);
  EXPECT_EQ(r->Lines().GoodsRows(), (std::vector<int>{0, 1}));
  EXPECT_EQ(r->findChild<ThjLabeledTextEdit*>("edzhaiyao")->Text(), "原摘要：客户急需");
}

}  // namespace
