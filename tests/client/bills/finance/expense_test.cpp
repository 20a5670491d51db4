// The expense and income documents on the template with account lines:
// the line rules without a screen, then each form against the stand-in
// (new, checks, post, reload, the accounts and partner balances).
#include "FinanceFixture.h"
#include "client/bills/finance/ExpenseForms.h"
#include "client/bills/pickers/TfrmSelectGoodsFZXX.h"
#include "platform/grid/BandedGrid.h"
#include "support/StandIn.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

bills::MemoryLineTable Accounts(int rows) {
  return bills::MemoryLineTable({"code", "orderid", "fullname", "km_Code", "km_name", "Total", "comment", "km_id"}, rows);
}
void Put(bills::MemoryLineTable& t, int row, qint64 km, double total) {
  t.SetCell("km_id", row, km);
  t.SetCell("code", row, QString("K%1").arg(km));
  t.SetCell("fullname", row, QString("科目%1").arg(km));
  t.SetCell("km_Code", row, QString("K%1").arg(km));
  t.SetCell("km_name", row, QString("科目%1").arg(km));
  t.SetCell("Total", row, total);
}

}  // namespace

TEST(AccountLines, EditingCleanUpAndSearchText) {
  using C = bills::AccountEditContext;
  struct Case {
    C c;
    bool editable;
  } cases[] = {
      {{"km_name", false, false, 0, false}, true},   // the account cells always
      {{"Total", false, false, 0, false}, false},    // other cells only on a line with an account
      {{"Total", true, false, 0, false}, true},
      {{"comment", true, true, 1, true}, true},      // a read-only draft's note with 6006
      {{"comment", true, true, 1, false}, false},
      {{"comment", true, true, 2, true}, false},     // not on a posted document
      {{"km_name", true, true, 1, true}, false},
  };
  for (const Case& k : cases) EXPECT_EQ(bills::AccountCellEditable(k.c), k.editable) << k.c.column.toStdString();

  auto t = Accounts(3);
  Put(t, 0, 9, 10);
  t.SetCell("km_name", 0, "房");  // typed for searching, left without picking
  EXPECT_EQ(bills::AccountSearchText(t, 0, "科目9"), "");
  EXPECT_EQ(bills::AccountSearchText(t, 0, "房"), "房");
  EXPECT_FALSE(bills::CleanUpAccountRow(t, 0));
  EXPECT_EQ(t.Text("km_name", 0), "科目9");
  Put(t, 1, 12, 5);
  t.SetCell("km_Code", 1, "");  // blanked: the line goes
  EXPECT_TRUE(bills::CleanUpAccountRow(t, 1));
  EXPECT_EQ(t.RowCount(), 2);
}

TEST(AccountLines, ChecksRoundAndOnlyLinesWithAnAccountCountAndTravel) {
  // rows 1..3 with amounts 5, 0, 7: row 2 is refused, row 1 already rounded
  auto t = Accounts(4);
  Put(t, 0, 9, 5.00004);
  Put(t, 1, 10, 0);
  Put(t, 2, 11, 7);
  try {
    bills::CheckAccountLines(t, "必须录入费用明细数据！");
    FAIL();
  } catch (const bills::CheckFailure& e) {
    EXPECT_EQ(e.message(), "第 2 行输入错误:金额必须大于零！");
    EXPECT_EQ(e.row(), 1);
    EXPECT_EQ(e.field(), "Total");
  }
  EXPECT_EQ(t.Number("Total", 0), 5);
  auto none = Accounts(2);
  none.SetCell("Total", 0, 100);  // an amount without an account is no line
  none.SetCell("km_Code", 0, "typed");
  EXPECT_THROW(
      {
        try {
          bills::CheckAccountLines(none, "必须录入费用明细数据！");
        } catch (const bills::CheckFailure& e) {
          EXPECT_EQ(e.message(), "必须录入费用明细数据！");
          throw;
        }
      },
      bills::CheckFailure);
  // a line with its first cells typed but no account does not travel
  DataSet sent;
  sent.loadFromPacket(bills::KeyedLinesPacket(none, none.Fields(), "km_id"));
  EXPECT_EQ(sent.recordCount(), 0);
  Put(none, 1, 9, 30);
  sent.loadFromPacket(bills::KeyedLinesPacket(none, none.Fields(), "km_id"));
  EXPECT_EQ(sent.recordCount(), 1);
}

TEST(AccountLines, TransferBalanceInTenThousandthsOverTheSentLines) {
  struct Case {
    std::vector<double> lines;
    double paid;
    bool agrees;
  } cases[] = {
      {{100, 200}, 300, true},
      {{100, 199.99}, 300, false},
      {{0.1}, 0.10, true},
      {{0.1, 0.2}, 0.3, true},  // floating point would say 0.30000000000000004
  };
  for (const Case& c : cases) {
    auto t = Accounts(int(c.lines.size()) + 1);
    for (size_t i = 0; i < c.lines.size(); ++i) Put(t, int(i), 2 + qint64(i), c.lines[i]);
    t.SetCell("Total", int(c.lines.size()), 50);  // typed into a line without an account: not sent, not counted
    bool agrees = true;
    try {
      bills::CheckLinesMatchPayment(t, c.paid);
    } catch (const bills::CheckFailure& e) {
      EXPECT_EQ(e.message(), "付（收）款金额与应付（收）款总金额不等，请修正！");
      agrees = false;
    }
    EXPECT_EQ(agrees, c.agrees) << c.paid;
  }
}

namespace {
struct ExpenseForm : FinanceFixture {};
}  // namespace

TEST_F(ExpenseForm, GeneralExpensePostsReloadsAndMovesAccountsAndPayable) {
  ScriptedDialogs dialogs;
  const qint64 rent = account("60101"), office = account("60104"), bank = account("10102");
  const double rent0 = balance(rent), office0 = balance(office), bank0 = balance(bank), payable0 = partner("yftotal", supplier);
  auto f = open<TfrmBillYBFYD>(0, "201902");
  EXPECT_EQ(f->PageTitle(), "一般费用单");
  BandedGrid* grid = f->CurrentGrid();
  EXPECT_EQ(grid->column(grid->columnIndex("comment")).width, 200);  // the line note of the finance lines
  f->Roles().partner->SetRecord(QString::number(supplier), "", "单位");
  accountLine(dialogs, *f, 0, "60101", 100);
  accountLine(dialogs, *f, 2, "60104", 50.00004);
  f->Lines().SetCell("Total", 1, 20);  // an amount without an account: neither checked nor sent
  f->Roles().payAmount->SetValue(120);
  try {
    f->CheckBill(true);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "请输入付款账户");
  }
  f->Roles().payAccount->SetRecord(QString::number(bank), "", "工商银行");
  f->CheckBill(true);
  EXPECT_EQ(f->Lines().Number("Total", 2), 50);
  EXPECT_EQ(f->SaveHeader().value("total"), "150");  // the lines that are sent
  DataSet sent;
  sent.loadFromPacket(f->SaveLines());
  EXPECT_EQ(sent.recordCount(), 2);
  f->SaveBill(true);
  ASSERT_GT(f->BillId, 0);
  EXPECT_DOUBLE_EQ(balance(rent) - rent0, 100);
  EXPECT_DOUBLE_EQ(balance(office) - office0, 50);
  EXPECT_DOUBLE_EQ(balance(bank) - bank0, -120);
  EXPECT_DOUBLE_EQ(partner("yftotal", supplier) - payable0, 30);

  auto p = open<TfrmBillYBFYD>(f->BillId, "201902");
  EXPECT_EQ(p->PageMode(), 2);
  EXPECT_TRUE(p->IsReadOnly());
  EXPECT_EQ(p->Lines().Id("km_id", 0), rent);
  EXPECT_EQ(p->Lines().Text("km_name", 1), "办公费");
  EXPECT_EQ(p->Roles().payAccount->KeyText(), QString::number(bank));
  // save and print on a posted document posts nothing
  const double again = balance(rent);
  p->btnSavePrintClick();
  EXPECT_DOUBLE_EQ(balance(rent), again);
}

TEST_F(ExpenseForm, SeveralAccountsOneRowEachAndTheMembersDiffer) {
  ScriptedDialogs dialogs;
  auto f = open<TfrmBillYBFYD>(0, "201902");
  bills::TfrmSelectGoodsFZXX* panel = f->AccountPanel(1);
  ASSERT_TRUE(panel);
  BandedGrid* g = panel->gridAccounts();
  ASSERT_GE(g->rowCount(), 2);
  g->setCellValue("total", 0, 30.00004);
  g->setCellValue("total", 1, 70);
  panel->SumUpAccounts();
  f->ApplyAccountPanel(1);
  EXPECT_EQ(f->Roles().payAccount->DisplayText(), "多账户");
  EXPECT_EQ(f->Roles().payAmount->Value(), 100);
  EXPECT_FALSE(f->Roles().payAccount->isEnabled());
  DataSet rows;
  f->SaveAccounts(rows);
  ASSERT_EQ(rows.recordCount(), 2);
  rows.first();
  EXPECT_EQ(rows.fieldByName("Lendtotal").asString(), "30");  // each panel amount rounded as the total
  EXPECT_EQ(rows.fieldByName("dbtotal").asString(), "0");

  // income: received into the account (dbtotal), its own refusal without lines
  auto q = open<TfrmBillQTSRD>(0, "201903");
  q->Roles().partner->SetRecord(QString::number(supplier), "", "单位");
  q->Roles().payAccount->SetRecord(QString::number(account("10102")), "", "工商银行");
  q->Roles().payAmount->SetValue(10);
  try {
    q->CheckBill(true);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "必须录入收入明细数据！");
  }
  q->SaveAccounts(rows);
  rows.first();
  EXPECT_EQ(rows.fieldByName("dbtotal").asString(), "10");

  // cash expense: the cash account bound to 现金, required in the partner's place, kept by a new document
  auto c = open<TfrmBillXJFYD>(0, "201901");
  auto* cash = c->findChild<ThjLabeledButtonEdit*>("edkjkm");
  ASSERT_TRUE(cash);
  EXPECT_EQ(cash->KeyText(), QString::number(account("10101")));
  c->NewBill();
  EXPECT_EQ(cash->KeyText(), QString::number(account("10101")));
  cash->Clear();
  try {
    c->CheckBill(true);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "[现金账户]不能为空，请重新输入");
  }

  // labour: the settling partner right after the partner
  auto l = open<TfrmBillLWFYD>(0, "201909");
  l->Roles().partner->SetRecord(QString::number(supplier), "", "单位");
  try {
    l->CheckBill(true);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "[结算单位]不能为空，请重新输入");
  }
}

TEST_F(ExpenseForm, OperatorWithoutTheHandlerRightStaysHandlerAfterANewDocument) {
  ScriptedDialogs dialogs;
  // the clerk of the demonstration set
  dmMain().Disconnect();
  LogInAs(QStringLiteral("purchase"), QStringLiteral("2"));
  ASSERT_EQ(CurrentUser().UserId, "2");
  ASSERT_TRUE(LoadSysConfig());
  Sys().RightFlags["6016"] = true;  // lacking 6016
  auto f = open<TfrmBillYBFYD>(0, "201902");
  EXPECT_EQ(f->Roles().handler->KeyText(), "2");
  EXPECT_TRUE(f->Roles().handler->ReadOnly());
  f->NewBill();
  EXPECT_EQ(f->Roles().handler->KeyText(), "2");
  EXPECT_TRUE(f->Roles().handler->ReadOnly());
  Sys().RightFlags.remove("6016");
}
