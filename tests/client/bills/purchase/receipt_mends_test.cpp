// The purchase receipt's freight allocation: the shares are rounded as the
// row calculation stores them, so an allocation always adds up to the
// freight total whatever the money and tax decimals are.
#include <QDir>
#include <QFile>
#include <QProcess>

#include "PurchaseFixture.h"
#include "client/bills/purchase/fuBillHZD.h"
#include "client/bills/purchase/fuBillJHD.h"
#include "client/bills/purchase/fuBillJHDD.h"
#include "client/bills/purchase/fuBillJHTHD.h"
#include "client/bills/purchase/fuBillTHSQD.h"
#include "common/Numbers.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/NumberFormat.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

struct ReceiptFreight : PurchaseFixture {};

TEST_F(ReceiptFreight, AutomaticAllocationPassesTheCheckWithDifferentDecimals) {
  ScriptedDialogs dialogs;
  const DecimalSettings saved = Decimals();
  Sys().SysOptions[2032] = true;
  struct Case {
    int totalDot, taxDot;
  } cases[] = {{4, 2}, {2, 4}, {2, 2}};
  for (const Case& c : cases) {
    Decimals().TotalDot = c.totalDot;
    Decimals().TaxDot = c.taxDot;
    auto r = open<TfrmBillJHD>(0, "2004");
    header(*r);
    for (int row : {0, 1, 2}) line(*r, row, 1, 10, row == 1);
    r->Roles().freightPartner->SetRecord(QString::number(supplier), "", "供应商");
    r->Roles().freightTotal->SetValue(100);
    r->btnzdfpClick();
    double sum = 0;
    for (int row : {0, 1, 2}) sum += r->Lines().Number("yfTotal", row);
    EXPECT_NEAR(sum, 100, 1e-9) << c.totalDot << "/" << c.taxDot;
    EXPECT_NO_THROW(r->CheckBill(false)) << c.totalDot << "/" << c.taxDot;
  }
  Decimals() = saved;
  Sys().SysOptions.remove(2032);
}

TEST_F(ReceiptFreight, APostedReceiptOffersNoAllocationOrRateWhenShownAgain) {
  ScriptedDialogs dialogs;
  Sys().SysOptions[2032] = true;
  Sys().SysOptions[2019] = true;
  auto r = open<TfrmBillJHD>(0, "2004");
  QWidget* allocate = r->findChild<QWidget*>("btnzdfp");
  ASSERT_NE(allocate, nullptr);
  EXPECT_TRUE(allocate->isVisible());
  EXPECT_TRUE(r->Roles().discountRate->isVisible());
  header(*r);
  line(*r, 0, 2, 10);
  r->SaveBill(true);
  auto posted = open<TfrmBillJHD>(r->BillId, "2004");
  for (int shown = 0; shown < 2; ++shown) {  // opened, then shown again as the navigation does
    ASSERT_TRUE(posted->IsReadOnly());
    EXPECT_FALSE(posted->findChild<QWidget*>("btnzdfp")->isVisible()) << shown;
    EXPECT_FALSE(posted->Roles().discountRate->isVisible()) << shown;
    posted->FormShow();
  }
  Sys().SysOptions.remove(2032);
  Sys().SysOptions.remove(2019);
}

}  // namespace

namespace {

struct ReceiptReload : PurchaseFixture {
  template <class F>
  void zeroTaxShownAgain(const char* module) {
    SCOPED_TRACE(module);
    auto r = open<F>(0, module);
    header(*r);
    r->SelectGrid(0);
    line(*r, 0, 2, 10);
    if (!r->HasColumn("tax")) return;
    r->Lines().SetCell("tax", 0, 0.0);
    r->CalcRow("tax", 0);
    BandedGrid* g = r->CurrentGrid();
    const QString entered = g->model()->displayText(0, g->columnIndex("tax"));
    EXPECT_EQ(entered, FormatNumber(0, NumberKind::Tax));
    r->SaveBill(true);
    auto shown = open<F>(r->BillId, module);
    shown->SelectGrid(0);
    g = shown->CurrentGrid();
    EXPECT_EQ(g->model()->displayText(0, g->columnIndex("tax")), entered);
  }
};

// A line with tax rate 0 shows 0 again when its document is opened, as the
// other number cells do.
TEST_F(ReceiptReload, ZeroTaxRateShowsAsZero) {
  ScriptedDialogs dialogs;
  zeroTaxShownAgain<TfrmBillJHD>("2004");
  zeroTaxShownAgain<TfrmBillJHDD>("2003");
  zeroTaxShownAgain<TfrmBillJHTHD>("2005");
  zeroTaxShownAgain<TfrmBillTHSQD>("2035");
  zeroTaxShownAgain<TfrmBillHZD>("2024");
}

}  // namespace

namespace {

struct ReceiptPrint : PurchaseFixture {};

// A posted receipt prints the total after the discount that its header
// shows, and its first print reads 打印次数 1.
TEST_F(ReceiptPrint, TotalAfterDiscountAndTheNumberOfThisPrint) {
  ScriptedDialogs dialogs;
  auto r = open<TfrmBillJHD>(0, "2004");
  header(*r);
  line(*r, 0, 2, 10);
  r->Roles().discountAmount->SetValue(3);
  r->SaveBill(true);
  auto posted = open<TfrmBillJHD>(r->BillId, "2004");
  ASSERT_EQ(posted->PageMode(), 2);
  EXPECT_EQ(posted->Roles().remainingLabel->text(), "优惠后金额：17");
  const QStringList vars = posted->PrintVariableLines(posted->panBillTitle());
  EXPECT_TRUE(vars.contains("优惠后金额=17")) << vars.join("|").toStdString();
  EXPECT_TRUE(vars.contains("打印次数=1")) << vars.join("|").toStdString();
}

// 转成Excel on a document exports it through its print template: the
// header's figures with the lines, not the grid alone; the export is no print.
TEST_F(ReceiptPrint, ExportGoesThroughThePrintTemplate) {
  ScriptedDialogs dialogs;
  auto r = open<TfrmBillJHD>(0, "2004");
  header(*r);
  line(*r, 0, 2, 10);
  r->SaveBill(true);
  auto posted = open<TfrmBillJHD>(r->BillId, "2004");
  const QString file = QDir(test::freshDir("receipt_export")).filePath("receipt.xlsx");
  dialogs.answerText(file);
  ASSERT_TRUE(posted->ExportAction());
  posted->ExportAction()->trigger();
  ASSERT_TRUE(QFile::exists(file)) << dialogs.askedTexts().join(',').toStdString();
  QProcess unzip;
  unzip.start("unzip", {"-p", file});
  ASSERT_TRUE(unzip.waitForFinished());
  const QString workbook = QString::fromUtf8(unzip.readAllStandardOutput());
  const QStringList vars = posted->PrintVariableLines(posted->panBillTitle());
  for (const char* key : {"单据编号=", "供货单位="}) {
    const QString value = vars.filter(QString::fromUtf8(key)).value(0).section(u'=', 1);
    ASSERT_FALSE(value.isEmpty()) << key;
    EXPECT_TRUE(workbook.contains(value)) << key << " " << value.toStdString();
  }
  DataSet n;
  dmMain().ExecQuery(QString("SELECT printNum FROM djindex WHERE id = %1").arg(r->BillId), n);
  EXPECT_EQ(n.field(0).asInteger(), 0);
}

}  // namespace

namespace {

struct ReceiptTaxEntry : PurchaseFixture {};

// A tax rate of -100 typed into a line at 13 % is refused and the line keeps
// its 13 % and its amounts.
TEST_F(ReceiptTaxEntry, ARefusedRateGivesWayToTheOneItReplaced) {
  ScriptedDialogs dialogs;
  auto r = open<TfrmBillJHD>(0, "2004");
  header(*r);
  line(*r, 0, 2, 10);
  BandedGrid* g = r->CurrentGrid();
  GridModel* m = g->model();
  const int tax = g->columnIndex("tax");
  ASSERT_TRUE(m->setData(m->index(0, tax), "13", Qt::EditRole));
  EXPECT_DOUBLE_EQ(r->Lines().Number("taxTotalSum", 0), 22.6);
  ASSERT_TRUE(m->setData(m->index(0, tax), "-100", Qt::EditRole));
  EXPECT_EQ(dialogs.last("info")->text, "第 1 行输入错误:税率必须大于 -100%！");
  EXPECT_DOUBLE_EQ(r->Lines().Number("tax", 0), 13);
  EXPECT_DOUBLE_EQ(r->Lines().Number("taxTotalSum", 0), 22.6);
  EXPECT_DOUBLE_EQ(r->Lines().Number("Taxtotal", 0), 2.6);
}

}  // namespace

namespace {

struct ReceiptTabs : PurchaseFixture {};

// Tab leads through the freight editors as they stand: the freight payment,
// its 多账户, the freight total, then 自动分配.
TEST_F(ReceiptTabs, FreightEditorsInTheirOrder) {
  ScriptedDialogs dialogs;
  Sys().SysOptions[2032] = true;
  auto r = open<TfrmBillJHD>(0, "2004");
  QWidget* from = r->Roles().freightPayment->editor();
  QStringList order;
  for (QWidget* w = from->nextInFocusChain(); w != from && order.size() < 3; w = w->nextInFocusChain())
    if (w->focusPolicy() & Qt::TabFocus) {
      QWidget* named = w;  // the control of the lower panel the widget belongs to
      while (named && named->parentWidget() != r->lowerPanel()) named = named->parentWidget();
      if (named && named->objectName() != "edyffkje" && (order.isEmpty() || order.last() != named->objectName()))
        order << named->objectName();
    }
  EXPECT_EQ(order, QStringList({"btnyffkje", "edyfhj", "btnzdfp"}));
  Sys().SysOptions.remove(2032);
}

}  // namespace

namespace {

// A new receipt's freight total is never negative.
TEST_F(ReceiptFreight, ANegativeFreightTotalOfANewReceiptBecomesZero) {
  ScriptedDialogs dialogs;
  Sys().SysOptions[2032] = true;
  auto r = open<TfrmBillJHD>(0, "2004");
  r->Roles().freightTotal->SetValue(-5);
  EXPECT_EQ(r->Roles().freightTotal->Value(), 0);
  Sys().SysOptions.remove(2032);
}

}  // namespace

namespace {

struct ReceiptDiscountRate : PurchaseFixture {};

// 优惠比率 gives the discount amount as that share of the lines' total with
// tax, rounded to money; a rate outside 0..100 becomes 0. Lines 2 x 10 and
// 3 x 15.5: total 66.5. The purchase return works the same.
TEST_F(ReceiptDiscountRate, AmountAndRemainderFromTheRate) {
  ScriptedDialogs dialogs;
  Sys().SysOptions[2019] = true;
  const struct Case {
    double rate, rateAfter, amount;
    const char* remaining;
  } cases[] = {{10, 10, 6.65, "优惠后金额：59.85"},
               {12.5, 12.5, 8.31, "优惠后金额：58.19"},  // 8.3125 to money
               {150, 0, 0, "优惠后金额：66.5"},
               {-5, 0, 0, "优惠后金额：66.5"}};
  auto check = [&](TfrmBillAbstract& f, const char* module) {
    SCOPED_TRACE(module);
    header(f);
    line(f, 0, 2, 10);
    line(f, 1, 3, 15.5, true);
    ASSERT_TRUE(f.Roles().discountRate->isVisible());
    for (const Case& c : cases) {
      SCOPED_TRACE(c.rate);
      f.Roles().discountRate->SetValue(c.rate);
      EXPECT_EQ(f.Roles().discountRate->Value(), c.rateAfter);
      EXPECT_EQ(f.Roles().discountAmount->Value(), c.amount);
      EXPECT_EQ(f.Roles().remainingLabel->text(), QString::fromUtf8(c.remaining));
    }
  };
  auto receipt = open<TfrmBillJHD>(0, "2004");
  check(*receipt, "2004");
  auto ret = open<TfrmBillJHTHD>(0, "2005");
  check(*ret, "2005");
  Sys().SysOptions.remove(2019);
}

}  // namespace
