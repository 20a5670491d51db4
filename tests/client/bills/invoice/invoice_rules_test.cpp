// The invoicing rules without a screen: the row calculation, 自动分配, the
// line checks, the credit lines of the save request and the picker's query.
#include <gtest/gtest.h>

#include "client/bills/AccountLines.h"
#include "client/bills/invoice/InvoiceRules.h"
#include "client/bills/invoice/TfrmSelectBill2.h"
#include "platform/data/DataSet.h"

namespace tovrin::bills {
namespace {

using namespace invoice;

MemoryLineTable Table(int rows) {
  return MemoryLineTable({SourceId, SourceLine, SourceQty, SourceTotal, InvoicedQty, OpenQty, Invoiced, Open, Qty, Price,
                          Amount, Rest, RestQty},
                         rows);
}

// One goods line: 10 at 25 (250), 2 of them (50) invoiced before.
void GoodsLine(MemoryLineTable& t, int r) {
  t.SetCell(SourceId, r, 7);
  t.SetCell(SourceQty, r, 10);
  t.SetCell(SourceTotal, r, 250);
  t.SetCell(InvoicedQty, r, 2);
  t.SetCell(Invoiced, r, 50);
  t.SetCell(OpenQty, r, 8);
  t.SetCell(Open, r, 200);
  t.SetCell(Price, r, 25);
}

TEST(InvoiceRules, ByGoodsRowFollowsTheEditedFigure) {
  struct Case {
    const char* field;
    double qty, price, amount;
    double wantQty, wantPrice, wantAmount, wantRest, wantRestQty;
  } cases[] = {
      {"kpqty", 3, 25, 0, 3, 25, 75, 125, 5},       // a quantity gives the amount at the line's price
      {"KPTOTAL", 0, 25, 50, 2, 25, 50, 150, 6},    // an amount gives the quantity and keeps the price
      {"kptotal", 0, 0, 30, 0, 0, 30, 170, 8},      // no price, no quantity: the amount stays, the quantity 0
      {"kptotal", 4, 0, 30, 4, 7.5, 30, 170, 4},    // no price: amount / quantity
      {"comment", 1, 25, 99, 1, 25, 99, 101, 7},    // another field computes only the rests
  };
  for (const Case& c : cases) {
    MemoryLineTable t = Table(1);
    GoodsLine(t, 0);
    t.SetCell(Qty, 0, c.qty);
    t.SetCell(Price, 0, c.price);
    t.SetCell(Amount, 0, c.amount);
    ASSERT_TRUE(CalcInvoiceRow(t, QString::fromUtf8(c.field), 0, true)) << c.field;
    EXPECT_DOUBLE_EQ(t.Number(Qty, 0), c.wantQty) << c.field;
    EXPECT_DOUBLE_EQ(t.Number(Price, 0), c.wantPrice) << c.field;
    EXPECT_DOUBLE_EQ(t.Number(Amount, 0), c.wantAmount) << c.field;
    EXPECT_DOUBLE_EQ(t.Number(Rest, 0), c.wantRest) << c.field;
    EXPECT_DOUBLE_EQ(t.Number(RestQty, 0), c.wantRestQty) << c.field;
  }
  // a line without a source is left alone
  MemoryLineTable t = Table(1);
  t.SetCell(Amount, 0, 5);
  EXPECT_FALSE(CalcInvoiceRow(t, Amount, 0, true));
  EXPECT_TRUE(t.Cell(Rest, 0).isNull());
}

TEST(InvoiceRules, AllocationTakesCreditsFirstThenFillsInRowOrder) {
  struct Case {
    double typed;
    double want[3];
  } cases[] = {
      {1000, {800, -100, 300}},  // the credit adds to what the positive lines get
      {2000, {800, -100, 500}},  // more than is open: each line its open amount
      {500, {600, -100, 0}},     // less: the lines after the last one reached keep 0
  };
  for (const Case& c : cases) {
    MemoryLineTable t = Table(4);  // the last row names no document
    const double open[3] = {800, -100, 500};
    for (int r = 0; r < 3; ++r) {
      t.SetCell(SourceId, r, r + 1);
      t.SetCell(Open, r, open[r]);
      t.SetCell(Amount, r, 1);
    }
    AllocateInvoice(t, Money::fromDouble(c.typed), false);
    for (int r = 0; r < 3; ++r) {
      EXPECT_DOUBLE_EQ(t.Number(Amount, r), c.want[r]) << c.typed << " row " << r;
      EXPECT_DOUBLE_EQ(t.Number(Rest, r), open[r] - c.want[r]) << c.typed << " row " << r;
    }
    EXPECT_TRUE(t.Cell(Amount, 3).isNull());
  }
}

TEST(InvoiceRules, LineChecksRefuseWhatDoesNotFitTheOpenAmount) {
  struct Case {
    bool byGoods;
    double open, amount, openQty, qty;
    const char* refusal;  // "" passes
    const char* field;
  } cases[] = {
      {false, 500, 300, 0, 0, "", ""},
      {false, 500, 0, 0, 0, "第 1 行输入错误：请输入开票金额", "kpTotal"},
      {false, 500, -1, 0, 0, "第 1 行本次开票金额不能小于 0", "kpTotal"},
      {false, -100, 50, 0, 0, "第 1 行本次开票金额不能大于 0", "kpTotal"},
      {false, 500, 501, 0, 0, "第 1 行本次开票金额不能超过未开票金额！", "kpTotal"},
      {false, -100, -101, 0, 0, "第 1 行本次开票金额不能超过未开票金额！", "kpTotal"},
      {false, -100, -100, 0, 0, "", ""},
      {false, 0, 5, 0, 0, "第 1 行本次开票金额不能超过未开票金额！", "kpTotal"},  // nothing open takes nothing
      {true, 200, 100, 8, 4, "", ""},
      {true, 200, 100, 8, 9, "第 1 行本次开票数量不能超过未开票数量！", "kpqty"},
      {true, 200, 100, 8, -1, "第 1 行本次开票数量不能小于 0", "kpqty"},
      {true, -10, -10, -2, -2, "", ""},
      {true, -10, -10, -2, 2, "第 1 行本次开票数量不能大于 0", "kpqty"},
      {true, -10, -5, -2, -3, "第 1 行本次开票数量不能超过未开票数量！", "kpqty"},
  };
  for (const Case& c : cases) {
    MemoryLineTable t = Table(2);
    t.SetCell(SourceId, 0, 3);
    t.SetCell(Open, 0, c.open);
    t.SetCell(Amount, 0, c.amount);
    t.SetCell(OpenQty, 0, c.openQty);
    t.SetCell(Qty, 0, c.qty);
    const InvoiceRefusal r = CheckInvoiceLines(t, c.byGoods);
    EXPECT_EQ(r.message, QString::fromUtf8(c.refusal)) << c.open << " " << c.amount << " " << c.qty;
    if (!r.message.isEmpty()) {
      EXPECT_EQ(r.row, 0);
      EXPECT_EQ(r.field, QString::fromUtf8(c.field));
    }
  }
  EXPECT_EQ(CheckInvoiceLines(Table(3), false).message, kNoInvoiceLines);
}

TEST(InvoiceRules, CreditLinesTravelPositiveWhileTheGridKeepsItsSigns) {
  MemoryLineTable t = Table(2);
  t.SetCell(SourceId, 0, 1);
  t.SetCell(Open, 0, -10);
  t.SetCell(Amount, 0, -10);
  t.SetCell(Qty, 0, -2);
  t.SetCell(SourceId, 1, 2);
  t.SetCell(Open, 1, 50);
  t.SetCell(Amount, 1, 20);
  t.SetCell(Qty, 1, 4);
  DataSet ds;
  ds.loadFromPacket(KeyedLinesPacket(InvoiceRequestLines(t), t.Fields(), SourceId));
  ASSERT_EQ(ds.recordCount(), 2);
  EXPECT_EQ(ds.fieldByName(Amount).asString(), "10");
  EXPECT_EQ(ds.fieldByName(Qty).asString(), "-2");
  ds.next();
  EXPECT_EQ(ds.fieldByName(Amount).asString(), "20");
  EXPECT_DOUBLE_EQ(t.Number(Amount, 0), -10);
  EXPECT_DOUBLE_EQ(t.Number(Qty, 0), -2);
}

TEST(InvoiceRules, PickerQuerySendsTheTypedNumberEscaped) {
  InvoicePickerQuery q;
  q.mode = 1;
  q.operatorId = QStringLiteral("1");
  q.partnerPart = InvoiceScopePart(QStringLiteral("0"));
  q.employeePart = QStringLiteral(";Other=1");
  q.typeList = InvoiceTypeList({5, 6, 7, 37, 46});
  struct Case {
    const char* typed;
    bool sent;
  } cases[] = {{" JH;code=1 ", true}, {"   ", false}, {"", false}, {"JH-001", true}};
  for (const Case& c : cases) {
    q.number = QString::fromUtf8(c.typed);
    const ParamList p = InvoicePickerParams(q);
    const FilterString f(p.value(QStringLiteral("filter")));
    EXPECT_EQ(f.value(QStringLiteral("itemsid")), "1");
    EXPECT_EQ(f.contains(QStringLiteral("code")), c.sent) << c.typed;
    if (c.sent) EXPECT_EQ(f.value(QStringLiteral("code")), q.number);  // with its blanks, nothing injected
    EXPECT_EQ(f.pairs().size(), c.sent ? 2u : 1u) << c.typed;
  }
  const ParamList p = InvoicePickerParams(q);
  EXPECT_EQ(p.value(QStringLiteral("QueryType")), "XUANDAN");
  EXPECT_EQ(p.value(QStringLiteral("wldwStr")), ";czy_id=1;id=0;issub=1;Other=1");
  EXPECT_EQ(p.value(QStringLiteral("djStr")), " (5,6,7,37,46,0) ");
  EXPECT_EQ(p.value(QStringLiteral("zyStr")), ";czy_id=1;Other=1;candel=0;");  // the by-goods purchase page's own ending
  q.mode = 2;
  EXPECT_EQ(InvoicePickerParams(q).value(QStringLiteral("zyStr")), ";czy_id=1;Other=1;candel=0");
}

}  // namespace
}  // namespace tovrin::bills
