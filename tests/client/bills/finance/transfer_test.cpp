// 提现存现转账 against the stand-in: the paying account first, the lines
// adding up to the amount in ten-thousandths, one settlement row for the
// paying account, and the accounts after posting.
#include "FinanceFixture.h"
#include "client/bills/finance/fuBillTXCXZZ.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {
struct Transfer : FinanceFixture {};
}  // namespace

TEST_F(Transfer, PayingAccountBalanceAndPosting) {
  ScriptedDialogs dialogs;
  const qint64 icbc = account("10102"), ccb = account("10103"), cash = account("10101");
  const double icbc0 = balance(icbc), ccb0 = balance(ccb), cash0 = balance(cash);
  auto f = open<TfrmBillTXCXZZ>(0, "201904");
  EXPECT_EQ(f->PageTitle(), "提现存现转账");
  EXPECT_EQ(f->Roles().partner, nullptr);
  f->Roles().payAmount->SetValue(300);
  accountLine(dialogs, *f, 0, "10101", 100);
  accountLine(dialogs, *f, 1, "10103", 199.99);
  EXPECT_EQ(Refusal(*f), "[付款账户]不能为空，请重新输入");  // before anything else
  f->Roles().payAccount->SetRecord(QString::number(icbc), "", "工商银行");
  EXPECT_EQ(Refusal(*f), "付（收）款金额与应付（收）款总金额不等，请修正！");
  f->Lines().SetCell("Total", 2, 0.01);  // no account: does not make up the difference
  EXPECT_EQ(Refusal(*f), "付（收）款金额与应付（收）款总金额不等，请修正！");
  f->Lines().SetCell("Total", 1, 200);
  EXPECT_EQ(Refusal(*f), "");
  DataSet rows;
  f->SaveAccounts(rows);
  ASSERT_EQ(rows.recordCount(), 1);
  EXPECT_EQ(rows.fieldByName("km_id").asInteger(), icbc);
  EXPECT_EQ(rows.fieldByName("Lendtotal").asString(), "300");
  f->SaveBill(true);
  EXPECT_DOUBLE_EQ(balance(icbc) - icbc0, -300);
  EXPECT_DOUBLE_EQ(balance(cash) - cash0, 100);
  EXPECT_DOUBLE_EQ(balance(ccb) - ccb0, 200);
  auto p = open<TfrmBillTXCXZZ>(f->BillId, "201904");
  EXPECT_EQ(p->PageMode(), 2);
  EXPECT_EQ(p->Lines().Id("km_id", 1), ccb);
  EXPECT_EQ(p->Roles().payAmount->Value(), 300);
  EXPECT_TRUE(p->Roles().payAmount->isEnabled());
}
