// The invoicing forms against the stand-in: a pull through the picker, the
// allocation, saving and reading back; the credit line's sign in the grid;
// by goods only the ticked lines are taken.
#include "client/bills/purchase/PurchaseFixture.h"

#include "client/bills/invoice/InvoiceForms.h"
#include "client/bills/invoice/InvoiceRules.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/bills/invoice/TfrmSelectBill2.h"
#include "client/bills/pickers/TfrmSelectBill.h"
#include "platform/grid/BandedGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>

namespace tovrin::test {

namespace {

using namespace bills::invoice;

struct InvoiceFormsTest : PurchaseFixture {
  // Posts a goods document of the supplier: one line per (qty, price).
  qint64 post(int type, const std::vector<std::pair<double, double>>& lines) {
    DataSet ds;
    for (const char* f : {"goodsid", "unitid", "qty", "Price", "Total", "taxTotalSum"})
      ds.addFieldDef(QString::fromUtf8(f), FieldType::String, 60);
    ds.createDataSet();
    for (const auto& [qty, price] : lines) {
      const QString total = QString::number(qty * price);
      ds.appendRecord({Value(QString::number(goods)), Value(QString::number(unit)), Value(QString::number(qty)),
                       Value(QString::number(price)), Value(total), Value(total)});
    }
    ParamList p;
    p.setValue("date", QDate::currentDate().toString("yyyy-MM-dd"));
    p.setValue("djType", type);
    p.setValue("wldw_id", supplier);
    p.setValue(type == 6 ? "OutStock_id" : "IntoStock_id", warehouse);
    p.setValue("OldBillid", 0);
    return dmMain().ExecService("THJService", "SaveToDB", p, Value::packet(ds.toPacket()));
  }
  // Posts a sale to the same partner out of the warehouse.
  qint64 postSale(const std::vector<std::pair<double, double>>& lines) {
    DataSet ds;
    for (const char* f : {"goodsid", "unitid", "qty", "Price", "Total", "taxTotalSum"})
      ds.addFieldDef(QString::fromUtf8(f), FieldType::String, 60);
    ds.createDataSet();
    for (const auto& [qty, price] : lines) {
      const QString total = QString::number(qty * price);
      ds.appendRecord({Value(QString::number(goods)), Value(QString::number(unit)), Value(QString::number(qty)),
                       Value(QString::number(price)), Value(total), Value(total)});
    }
    ParamList p;
    p.setValue("date", QDate::currentDate().toString("yyyy-MM-dd"));
    p.setValue("djType", 1);
    p.setValue("wldw_id", supplier);
    p.setValue("OutStock_id", warehouse);
    p.setValue("OldBillid", 0);
    return dmMain().ExecService("THJService", "SaveToDB", p, Value::packet(ds.toPacket()));
  }
  // The figures of a column over the lines that name a source.
  static std::vector<double> column(TfrmBillAbstract& f, const QString& field) {
    std::vector<double> v;
    for (int r = 0; r < f.Lines().RowCount(); ++r)
      if (f.Lines().Id(SourceId, r) > 0) v.push_back(f.Lines().Number(field, r));
    return v;
  }
};

TEST_F(InvoiceFormsTest, ByDocumentPullAllocateSaveAndReload) {
  const qint64 a = post(5, {{100, 8}}), b = post(6, {{10, 10}}), c = post(5, {{50, 10}});
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  ASSERT_GT(c, 0);
  auto f = open<TfrmBillJHKPADJ>(0, "4301");
  header(*f);
  const QString number = f->edBillCode()->Text();
  ScriptedDialogs d;
  d.answerTexts({"2000-01-01", "2099-12-31"});
  d.answerTexts({code(a), code(b), code(c)});
  ASSERT_TRUE(f->btnjhddClick());
  EXPECT_EQ(f->edBillCode()->Text(), number);
  EXPECT_EQ(column(*f, Open), (std::vector<double>{800, -100, 500}));
  // the invoice of 1000 spread over them
  f->edkpje()->SetValue(1000);
  f->btnzdfpClick();
  EXPECT_EQ(column(*f, Amount), (std::vector<double>{800, -100, 300}));
  EXPECT_EQ(column(*f, Rest), (std::vector<double>{0, 0, 200}));
  EXPECT_DOUBLE_EQ(f->edkpje()->Value(), 1000);
  f->edfjsm()->SetText(" FP-7 ");
  f->CheckBill(true);
  f->SaveBill(true);
  ASSERT_GT(f->BillId, 0);
  // the credit was flipped only in the request
  EXPECT_EQ(column(*f, Amount), (std::vector<double>{800, -100, 300}));
  EXPECT_EQ(text(QString("SELECT comment FROM djindex WHERE id = %1").arg(f->BillId)), "FP-7");

  auto g = open<TfrmBillJHKPADJ>(f->BillId, "4301");
  EXPECT_EQ(g->PageMode(), 2);
  EXPECT_TRUE(g->IsReadOnly());
  EXPECT_EQ(column(*g, Amount), (std::vector<double>{800, -100, 300}));
  EXPECT_EQ(column(*g, Rest), (std::vector<double>{0, 0, 200}));

  // a draft of the rest, read back as a draft
  auto h = open<TfrmBillJHKPADJ>(0, "4301");
  header(*h);
  d.answerTexts({"2000-01-01", "2099-12-31"});
  d.answerTexts({code(c)});
  ASSERT_TRUE(h->btnjhddClick());
  EXPECT_EQ(column(*h, Amount), (std::vector<double>{200}));
  // more than is open is refused before it is sent
  h->Lines().SetCell(Amount, 0, 201);
  h->CalcRow("kptotal", 0);
  h->edfjsm()->SetText("FP-8");
  try {
    h->CheckBill(true);
    ADD_FAILURE() << "over-invoicing passed";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "第 1 行本次开票金额不能超过未开票金额！");
  }
  h->Lines().SetCell(Amount, 0, 200);
  h->CalcRow("kptotal", 0);
  h->SaveBill(false);
  auto k = open<TfrmBillJHKPADJ>(h->BillId, "4301");
  EXPECT_EQ(k->PageMode(), 1);
  EXPECT_EQ(column(*k, Amount), (std::vector<double>{200}));
}

TEST_F(InvoiceFormsTest, ByGoodsTakesOnlyTheTickedLines) {
  const qint64 r = post(5, {{10, 5}, {4, 25}});
  ASSERT_GT(r, 0);
  auto f = open<TfrmBillJHKPASP>(0, "4302");
  header(*f);
  ScriptedDialogs d;
  d.answerTexts({"2000-01-01", "2099-12-31"});
  d.answerTexts({code(r)});
  d.answerTexts({"2"});  // the second line stays ticked
  ASSERT_TRUE(f->btnjhddClick());
  EXPECT_EQ(column(*f, Amount), (std::vector<double>{100}));
  EXPECT_EQ(column(*f, Qty), (std::vector<double>{4}));
  // typing a quantity prices it at the line's price
  f->Lines().SetCell(Qty, 0, 3);
  f->GridEditValueChanged(0, "kpqty");
  EXPECT_EQ(column(*f, Amount), (std::vector<double>{75}));
  EXPECT_EQ(column(*f, RestQty), (std::vector<double>{1}));
  EXPECT_DOUBLE_EQ(f->edkpje()->Value(), 75);
  f->edfjsm()->SetText("FP-9");
  f->CheckBill(true);
  f->SaveBill(true);
  auto g = open<TfrmBillJHKPASP>(f->BillId, "4302");
  EXPECT_EQ(column(*g, Qty), (std::vector<double>{3}));
  EXPECT_EQ(column(*g, Amount), (std::vector<double>{75}));
}

// What the pickers show of one document: by document its amount, invoiced
// and open; by goods per line quantity, invoiced and open quantity, amount,
// invoiced and open amount.
struct PickerFigures {
  std::vector<double> document, line;
};

TEST_F(InvoiceFormsTest, ASaleInvoicedByGoodsInTwoStepsShowsTheSameFromBothAngles) {
  // in stock first, then a sale of 5 at 10
  ASSERT_GT(post(5, {{5, 8}}), 0);
  const qint64 sale = postSale({{5, 10}});
  ASSERT_GT(sale, 0);
  // what the by-document and the by-goods picker show of the sale
  auto figures = [&](PickerFigures& out) {
    out = {};
    for (int mode : {2, 3}) {
      bills::TfrmSelectBill2 picker;
      bills::TfrmSelectItems_Other6* filter = picker.FilterDialog();
      filter->SetMode(mode);
      filter->page(mode).partner->SetRecord(QString::number(supplier), "", "客户");
      filter->page(mode).begin->SetDate(QDate(2000, 1, 1));
      filter->page(mode).end->SetDate(QDate(2099, 12, 31));
      filter->btnOKClick();
      ASSERT_TRUE(picker.LoadBills(false));
      for (int r = 0; r < picker.RowCount(); ++r) {
        if (picker.GetCellValue("code", r).toString() != code(sale)) continue;
        if (mode == 2) {
          for (const char* f : {"taxtotalSum", "ykptotal", "wkptotal"}) out.document.push_back(picker.GetCellValue(f, r).toDouble());
          continue;
        }
        picker.show();
        picker.TickRow(0, r, true);
        picker.TickChanged();
        picker.SelectGrid(1);
        for (int l = 0; l < picker.RowCount(); ++l)
          for (const char* f : {"s_Qty", "ykpQty", "wkpQty", "taxtotalSum", "ykptotal", "wkpTotal"})
            out.line.push_back(picker.GetCellValue(f, l).toDouble());
        picker.SelectGrid(0);
      }
    }
  };
  // one invoice by goods of `qty`, the line proposed with all that is open
  auto invoice = [&](double qty, double expectAmount, const std::vector<double>& proposed) {
    auto f = open<TfrmBillXSKPASP>(0, "4304");
    header(*f);
    ScriptedDialogs d;
    d.answerTexts({"2000-01-01", "2099-12-31"});
    d.answerTexts({code(sale)});
    d.answer(1);  // every line stays ticked
    ASSERT_TRUE(f->btnjhddClick());
    std::vector<double> got;
    for (const QString& c : {Qty, Amount, Price}) got.push_back(column(*f, c).at(0));
    EXPECT_EQ(got, proposed);
    f->Lines().SetCell(Qty, 0, qty);
    f->GridEditValueChanged(0, "kpqty");
    EXPECT_EQ(column(*f, Amount), (std::vector<double>{expectAmount}));
    EXPECT_DOUBLE_EQ(f->edkpje()->Value(), expectAmount);
    f->edfjsm()->SetText("FP-S");
    f->CheckBill(true);
    f->SaveBill(true);
    ASSERT_GT(f->BillId, 0);
  };
  PickerFigures p;
  figures(p);
  EXPECT_EQ(p.document, (std::vector<double>{50, 0, 50}));
  EXPECT_EQ(p.line, (std::vector<double>{5, 0, 5, 50, 0, 50}));
  invoice(3, 30, {5, 50, 10});
  figures(p);
  EXPECT_EQ(p.document, (std::vector<double>{50, 30, 20}));
  EXPECT_EQ(p.line, (std::vector<double>{5, 3, 2, 50, 30, 20}));
  invoice(2, 20, {2, 20, 10});
  figures(p);  // nothing left: neither angle offers the sale
  EXPECT_TRUE(p.document.empty());
  EXPECT_TRUE(p.line.empty());
}

TEST_F(InvoiceFormsTest, WhatIsInvoicedByDocumentCountsOnTheDocumentsLinesInOrder) {
  ASSERT_GT(post(5, {{7, 8}}), 0);
  const qint64 sale = postSale({{5, 10}, {2, 20}});  // 50 and 40
  ASSERT_GT(sale, 0);
  auto f = open<TfrmBillXSKPADJ>(0, "4303");
  header(*f);
  ScriptedDialogs d;
  d.answerTexts({"2000-01-01", "2099-12-31"});
  d.answerTexts({code(sale)});
  ASSERT_TRUE(f->btnjhddClick());
  EXPECT_EQ(column(*f, Open), (std::vector<double>{90}));
  f->Lines().SetCell(Amount, 0, 60);
  f->CalcRow("kptotal", 0);
  f->edfjsm()->SetText("FP-D");
  f->CheckBill(true);
  f->SaveBill(true);
  ASSERT_GT(f->BillId, 0);
  // the 60 fills the first line (50) and 10 of the second (half a unit at 20)
  auto lines = [&] {
    ParamList p;
    p.setValue("QueryType", "XUANDAN_SP");
    p.setValue("filter", QString(";allid= (%1, 0)").arg(sale));
    p.setValue("GoodsStr", ";czy_id=1;id=0;issub=1;Other=1");
    DataSet ds;
    dmMain().ExecProcQuery("P_JXC_Get_KP", p, ds);
    std::vector<double> v;
    for (ds.first(); !ds.eof(); ds.next())
      for (const char* c : {"s_Qty", "ykpQty", "wkpQty", "taxtotalSum", "ykptotal", "wkpTotal"}) v.push_back(ds.fieldByName(c).asFloat());
    return v;
  };
  EXPECT_EQ(lines(), (std::vector<double>{2, 0.5, 1.5, 40, 10, 30}));
  // the rest by goods leaves nothing from either angle
  auto g = open<TfrmBillXSKPASP>(0, "4304");
  header(*g);
  d.answerTexts({"2000-01-01", "2099-12-31"});
  d.answerTexts({code(sale)});
  d.answer(1);
  ASSERT_TRUE(g->btnjhddClick());
  EXPECT_EQ(column(*g, Qty), (std::vector<double>{1.5}));
  EXPECT_EQ(column(*g, Amount), (std::vector<double>{30}));
  g->edfjsm()->SetText("FP-G");
  g->CheckBill(true);
  g->SaveBill(true);
  ASSERT_GT(g->BillId, 0);
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(number(QString("SELECT count(*) FROM djindex WHERE djType IN (69, 70) AND dj_state = 2 AND id IN (%1, %2)")
                       .arg(f->BillId)
                       .arg(g->BillId)),
            2);
}

// 删除 takes the focused line out and leaves the header amount; saving then
// offers the allocation, and declining it saves nothing.
TEST_F(InvoiceFormsTest, DeletingALineLeavesTheHeaderUntilTheAllocationIsOffered) {
  const qint64 a = post(5, {{3, 10}}), b = post(5, {{2, 10}});
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  auto f = open<TfrmBillJHKPADJ>(0, "4301");
  header(*f);
  ScriptedDialogs d;
  d.answerTexts({"2000-01-01", "2099-12-31"});
  d.answerTexts({code(a), code(b)});
  ASSERT_TRUE(f->btnjhddClick());
  EXPECT_EQ(column(*f, Amount), (std::vector<double>{30, 20}));
  EXPECT_DOUBLE_EQ(f->edkpje()->Value(), 50);
  f->SetFocusedRow(1);
  f->Tool("btnDel")->trigger();
  EXPECT_EQ(column(*f, Amount), (std::vector<double>{30}));
  EXPECT_DOUBLE_EQ(f->edkpje()->Value(), 50);
  f->edfjsm()->SetText("FP-X");
  d.clear();
  d.answer(2);  // 否(&C)
  f->Tool("btnBillSave")->trigger();
  EXPECT_TRUE(d.askedTexts().contains("发票的开票金额与本次的开票金额不等，是否自动分配？")) << d.askedTexts().join('|').toStdString();
  EXPECT_EQ(f->BillId, 0);
  // 是(&O): the 50 is spread over what is left, which takes 30, and the invoice is posted
  d.answer(1);
  f->Tool("btnBillSave")->trigger();
  EXPECT_DOUBLE_EQ(f->edkpje()->Value(), 0);  // reset for the next invoice
  EXPECT_EQ(number("SELECT count(*) FROM djindex WHERE djType = 67 AND comment = 'FP-X' AND dj_state = 2 AND abs(total - 30) < 1e-6"), 1);
}

TEST_F(InvoiceFormsTest, EnterInThePickerAcceptsTheTickedDocuments) {
  const qint64 a = post(5, {{2, 3}});
  ASSERT_GT(a, 0);
  bills::TfrmSelectBill2 picker;
  bills::TfrmSelectItems_Other6* filter = picker.FilterDialog();
  filter->SetMode(0);
  filter->page(0).partner->SetRecord(QString::number(supplier), "", "供应商");
  filter->page(0).begin->SetDate(QDate(2000, 1, 1));
  filter->page(0).end->SetDate(QDate(2099, 12, 31));
  filter->btnOKClick();
  ASSERT_TRUE(picker.LoadBills(false));
  int row = -1;
  for (int r = 0; r < picker.RowCount(); ++r)
    if (picker.GetCellValue("code", r).toString() == code(a)) row = r;
  ASSERT_GE(row, 0);
  picker.TickRow(0, row, true);
  picker.show();
  QApplication::setActiveWindow(&picker);
  picker.dbX()->tableView()->setFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(picker.dbX()->tableView(), &enter);
  EXPECT_TRUE(picker.Accepted);
  EXPECT_EQ(picker.cdsx().recordCount(), 1);
}

TEST_F(InvoiceFormsTest, EnterInTheDocumentPickerChoosesAndTakesTheLines) {
  const qint64 a = post(5, {{4, 2}});
  ASSERT_GT(a, 0);
  bills::TfrmSelectBill picker;
  picker.SourceTypes = "(5)";
  picker.ExtraFilter = ";wldw_id=" + QString::number(supplier);
  picker.BeginDate = "2000-01-01";
  picker.EndDate = "2099-12-31";
  ASSERT_TRUE(picker.LoadBills(false));
  int row = -1;
  for (int r = 0; r < picker.RowCount(); ++r)
    if (picker.GetCellValue("code", r).toString() == code(a)) row = r;
  ASSERT_GE(row, 0);
  picker.TickRow(row, true);
  picker.show();
  QApplication::setActiveWindow(&picker);
  picker.dbX()->tableView()->setFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(picker.dbX()->tableView(), &enter);  // 选择: the document's lines
  ASSERT_TRUE(picker.LinesMode());
  picker.dbX()->tableView()->setFocus();
  QApplication::sendEvent(picker.dbX()->tableView(), &enter);  // 确定: the ticked lines
  EXPECT_TRUE(picker.OK);
  EXPECT_EQ(picker.cdsDown().recordCount(), 1);
}

}  // namespace
}  // namespace tovrin::test
