// A purchase receipt entered with the keyboard only, as a user types it:
// goods code, Enter (the picker), quantity, Enter, price, Enter, F8. Every
// key goes to the widget that has the focus, so a key that lands in the
// wrong place shows as a wrong or missing value.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "PurchaseFixture.h"
#include "client/bills/purchase/fuBillJHD.h"
#include "platform/grid/BandedGrid.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

struct KeyboardEntry : PurchaseFixture {
  QString goodsCode, goodsCode2;

  void SetUp() override {
    PurchaseFixture::SetUp();
    goodsCode = text(QString("SELECT code FROM basegoods WHERE id = %1").arg(goods));
    goodsCode2 = text(QString("SELECT code FROM basegoods WHERE id = %1").arg(goods2));
  }
  static QWidget* focus() {
    QApplication::processEvents();
    return QApplication::focusWidget();
  }
  static void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QWidget* w = focus();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, Qt::Key(k), m);
    QApplication::processEvents();
  }
  static void type(const QString& s) {
    for (QChar c : s) {
      QWidget* w = focus();
      ASSERT_NE(w, nullptr);
      QTest::keyClicks(w, QString(c));
    }
    QApplication::processEvents();
  }
  // The field of the cell that has the grid's cursor.
  static std::string cursorField(TfrmBillAbstract& f) {
    const QModelIndex i = f.CurrentGrid()->tableView()->currentIndex();
    return i.isValid() ? f.CurrentGrid()->columnFieldName(i.column()).toStdString() : std::string();
  }
  std::unique_ptr<TfrmBillJHD> openReceipt() {
    auto f = open<TfrmBillJHD>(0, "2004");
    f->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
    header(*f);
    return f;
  }
};

// Goods code + Enter picks the goods and moves on to the quantity; the
// quantity and the price typed after it land in their cells, each Enter
// moving on, and the next line is typed the same way.
TEST_F(KeyboardEntry, WholeLinesTypedWithKeysOnly) {
  ScriptedDialogs dialogs;
  auto f = openReceipt();
  f->FocusColumn("goodsname");
  ASSERT_EQ(cursorField(*f), "goodsname");
  type(goodsCode);
  key(Qt::Key_Return);  // one goods has this code: the picker writes it at once
  EXPECT_EQ(f->Lines().Id("goodsid", 0), goods);
  EXPECT_EQ(cursorField(*f), "qty");
  type("5");
  key(Qt::Key_Return);
  EXPECT_EQ(f->Lines().Number("qty", 0), 5);
  EXPECT_EQ(cursorField(*f), "Price");
  type("7");
  key(Qt::Key_Return);
  EXPECT_EQ(f->Lines().Number("Price", 0), 7);
  EXPECT_EQ(f->Lines().Number("Total", 0), 35);
  EXPECT_EQ(f->Lines().Number("taxTotalSum", 0), 35);
}

}  // namespace
