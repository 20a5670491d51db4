// A purchase as a user enters it, through the forms the menu opens: a
// purchase order of two goods, pulled into a purchase receipt, posted; the
// order is completed and the stock raised. With TOVRIN_SCREENS set the
// posted receipt and its printout are saved as pictures there.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QProcess>

#include "PurchaseFixture.h"
#include "client/common/pages/PageRules.h"
#include "client/bills/purchase/fuBillJHD.h"
#include "client/bills/purchase/fuBillJHDD.h"
#include "client/common/shell/IBillForm.h"
#include "platform/print/PrintEngine.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

struct PurchaseRoad : PurchaseFixture {
  // A form as the document factory makes it for the menu.
  template <class F>
  std::unique_ptr<F> fromMenu(int type, const char* module, qint64 id = 0) {
    IBillForm* form = FindBillForm(type)();
    form->SetModuleNo(module);
    form->SetBillId(id);
    std::unique_ptr<F> f(dynamic_cast<F*>(form->widget()));
    EXPECT_NE(f, nullptr);
    f->resize(1280, 760);
    f->show();
    return f;
  }
  // Types a goods line into the focused grid as the editor hands it over.
  void type(TfrmBillAbstract& f, int row, double qty, double price, bool second) {
    line(f, row, qty, price, second);
    f.GridEditValueChanged(row, "qty");
  }
};

TEST_F(PurchaseRoad, OrderPulledIntoAReceiptIsCompletedAndRaisesTheStock) {
  ScriptedDialogs dialogs;
  const double before1 = stock(goods), before2 = stock(goods2);

  auto order = fromMenu<TfrmBillJHDD>(8, "2003");
  header(*order);
  type(*order, 0, 4, 12.5, false);
  type(*order, 1, 6, 3, true);
  const QString orderCode = order->edBillCode()->Text();
  const QString dir = qEnvironmentVariable("TOVRIN_SCREENS");
  if (!dir.isEmpty()) {
    QApplication::processEvents();
    EXPECT_TRUE(order->grab().save(dir + "/purchase_order_form.png"));
  }
  order->Tool("btnBillSave")->trigger();
  ASSERT_NE(dialogs.last("notice"), nullptr);
  EXPECT_EQ(dialogs.last("notice")->text, "保存成功！");
  EXPECT_EQ(order->BillId, 0);  // ready for the next order
  const qint64 orderId = qint64(number(QString("SELECT id FROM djindex WHERE djType = 8 AND code = '%1'").arg(orderCode)));
  ASSERT_GT(orderId, 0);
  EXPECT_EQ(number(QString("SELECT dj_state FROM djindex WHERE id = %1").arg(orderId)), 2);

  auto receipt = fromMenu<TfrmBillJHD>(5, "2004");
  receipt->Roles().partner->SetRecord(QString::number(supplier), "", "供应商");
  const QString receiptCode = receipt->edBillCode()->Text();
  pick(dialogs, orderCode);
  ASSERT_TRUE(receipt->Tool("btnjhdd")->isEnabled());
  receipt->Tool("btnjhdd")->trigger();
  ASSERT_EQ(receipt->Lines().GoodsRows().size(), 2u);
  EXPECT_EQ(receipt->Lines().Number("taxTotalSum", 0), 50);
  EXPECT_EQ(receipt->Lines().Text("YuanDingDanHao", 1), orderCode);
  EXPECT_EQ(receipt->edBillCode()->Text(), receiptCode);
  dialogs.clear();
  receipt->Tool("btnBillSave")->trigger();
  ASSERT_NE(dialogs.last("notice"), nullptr) << dialogs.askedTexts().join("|").toStdString();
  EXPECT_EQ(dialogs.last("notice")->text, "保存成功！");

  EXPECT_EQ(number(QString("SELECT isOver FROM djindex WHERE id = %1").arg(orderId)), 1);
  EXPECT_EQ(stock(goods), before1 + 4);
  EXPECT_EQ(stock(goods2), before2 + 6);
  auto shownOrder = fromMenu<TfrmBillJHDD>(8, "2003", orderId);
  EXPECT_EQ(shownOrder->lblFlag()->text(), "已完成");

  if (dir.isEmpty()) return;
  const qint64 receiptId = qint64(number(QString("SELECT id FROM djindex WHERE djType = 5 AND code = '%1'").arg(receiptCode)));
  auto posted = fromMenu<TfrmBillJHD>(5, "2004", receiptId);
  QApplication::processEvents();
  EXPECT_TRUE(posted->grab().save(dir + "/purchase_receipt_form.png"));
  DataSet head, detail;
  posted->BuildPrintVariables(posted->panBillTitle(), head);
  posted->BuildPrintDetail(detail);
  print::PrintJob job;
  job.header = &head;
  job.detail = &detail;
  job.templateName = posted->PageTitle();
  job.defaultColumns = PrintDetailShownNames(*posted->CurrentGrid());  // as PrintPage does
  const QString pdf = QDir(dir).filePath("purchase_receipt_print.pdf");
  ASSERT_TRUE(print::PrintToPdf(job, pdf).ok);
  QProcess::execute("pdftoppm", {"-png", "-r", "80", "-singlefile", pdf, QDir(dir).filePath("purchase_receipt_print")});
  EXPECT_FALSE(QImage(dir + "/purchase_receipt_print.png").isNull());
}

}  // namespace
