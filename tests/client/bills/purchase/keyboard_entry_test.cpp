// A purchase receipt entered with the keyboard only, as a user types it:
// goods code, Enter (the picker), quantity, Enter, price, Enter, F8. Every
// key goes to the widget that has the focus, so a key that lands in the
// wrong place shows as a wrong or missing value.
#include <algorithm>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QWindow>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "PurchaseFixture.h"
#include "support/Keys.h"
#include "client/bills/purchase/fuBillJHD.h"
#include "client/bills/purchase/fuBillJHHHD.h"
#include "client/bills/purchase/fuBillJHTHD.h"
#include "client/common/controls/NumberEdit.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "platform/grid/BandedGrid.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

struct KeyboardEntry : PurchaseFixture {
  QString goodsCode, goodsCode2;
  QStringList warnings;  // what Qt complained about while keys were typed

  void SetUp() override {
    PurchaseFixture::SetUp();
    goodsCode = text(QString("SELECT code FROM basegoods WHERE id = %1").arg(goods));
    goodsCode2 = text(QString("SELECT code FROM basegoods WHERE id = %1").arg(goods2));
    collected() = &warnings;
    previous() = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& c, const QString& m) {
      if (type == QtWarningMsg && collected() && m.contains("editor")) collected()->append(m);
      if (previous()) previous()(type, c, m);
    });
  }
  void TearDown() override {
    qInstallMessageHandler(previous());
    collected() = nullptr;
    PurchaseFixture::TearDown();
  }
  static QtMessageHandler& previous() {
    static QtMessageHandler handler = nullptr;
    return handler;
  }
  static QStringList*& collected() {
    static QStringList* list = nullptr;
    return list;
  }

  static QWidget* focus() { return FocusedWidget(); }
  static void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) { PressKey(k, m); }
  static void type(const QString& s) { TypeKeys(s); }
  // The field of the cell that has the grid's cursor.
  static std::string cursorField(TfrmBillAbstract& f) {
    const QModelIndex i = f.CurrentGrid()->tableView()->currentIndex();
    return i.isValid() ? f.CurrentGrid()->columnFieldName(i.column()).toStdString() : std::string();
  }
  static int cursorRow(TfrmBillAbstract& f) { return f.CurrentGrid()->focusedRow(); }
  // A posted receipt: a batch of each goods in the warehouse.
  void receiveBatches() {
    auto r = open<TfrmBillJHD>(0, "2004");
    header(*r);
    line(*r, 0, 10, 6);
    line(*r, 1, 10, 4, true);
    r->SaveBill(true);
  }
  static QString editorText() {
    auto* e = qobject_cast<QLineEdit*>(focus());
    return e ? e->text() : QString("<no editor>");
  }
  std::unique_ptr<TfrmBillJHD> openReceipt(bool withHeader = true) {
    auto f = open<TfrmBillJHD>(0, "2004");
    f->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
    if (withHeader) header(*f);
    return f;
  }
  // One line typed at the cursor: goods code, Enter, quantity, Enter, price, Enter.
  void typeLine(TfrmBillAbstract& f, const QString& code, const QString& qty, const QString& price) {
    const int row = cursorRow(f);
    type(code);
    key(Qt::Key_Return);
    EXPECT_EQ(cursorField(f), "qty") << "after the goods of row " << row;
    type(qty);
    key(Qt::Key_Return);
    EXPECT_EQ(cursorField(f), "Price");
    type(price);
    key(Qt::Key_Return);
    EXPECT_EQ(cursorField(f), "Total");
    EXPECT_EQ(cursorRow(f), row);
  }
};

// Two lines and F8, with keys only: every value lands in its cell, the
// cursor walks the editable cells of the line and on to the next line, and
// the posted document holds what was typed.
TEST_F(KeyboardEntry, WholeDocumentTypedWithKeysOnly) {
  ScriptedDialogs dialogs;
  auto f = openReceipt(false);
  // a new document starts in the supplier editor
  ASSERT_NE(focus(), nullptr);
  EXPECT_TRUE(f->Roles().partner->isAncestorOf(focus())) << focus()->metaObject()->className();
  header(*f);
  const QString number = f->edBillCode()->Text();
  // Tab leads through the header into the lines, not past them
  QWidget* below = f->findChild<QWidget*>("panLower");
  ASSERT_NE(below, nullptr);
  for (int i = 0; i < 12 && !f->CurrentGrid()->isAncestorOf(focus()); ++i) {
    key(Qt::Key_Tab);
    ASSERT_FALSE(below->isAncestorOf(focus())) << "Tab left the header for the panel below the lines";
  }
  ASSERT_TRUE(f->CurrentGrid()->isAncestorOf(focus()));
  ASSERT_EQ(cursorField(*f), "goodsname");

  typeLine(*f, goodsCode, "5", "7");
  EXPECT_EQ(f->Lines().Id("goodsid", 0), goods);
  EXPECT_EQ(f->Lines().Number("qty", 0), 5);
  EXPECT_EQ(f->Lines().Number("Price", 0), 7);
  EXPECT_EQ(f->Lines().Number("Total", 0), 35);
  EXPECT_EQ(f->Lines().Number("taxTotalSum", 0), 35);

  // Enter walks on over the rest of the line to the next line's goods cell
  for (int i = 0; i < 10 && cursorRow(*f) == 0; ++i) key(Qt::Key_Return);
  ASSERT_EQ(cursorRow(*f), 1);
  EXPECT_EQ(cursorField(*f), "goodsname");
  typeLine(*f, goodsCode2, "3", "2.5");
  EXPECT_EQ(f->Lines().Id("goodsid", 1), goods2);
  EXPECT_EQ(f->Lines().Number("Total", 1), 7.5);
  EXPECT_EQ(f->Lines().Id("goodsid", 0), goods);  // the first line is untouched
  EXPECT_EQ(f->Lines().Number("qty", 0), 5);

  dialogs.clear();
  key(Qt::Key_F8);
  ASSERT_NE(dialogs.last("notice"), nullptr) << dialogs.askedTexts().join("|").toStdString();
  EXPECT_EQ(dialogs.last("notice")->text, "保存成功！");
  const QString lines =
      QString("SELECT %2 FROM djList AS l JOIN djindex AS d ON d.id = l.id WHERE d.djType = 5 AND d.code = '%1' "
              "ORDER BY l.orderid")
          .arg(number);
  DataSet ds;
  dmMain().ExecQuery(lines.arg("l.goodsid, l.qty, l.price, l.total"), ds);
  ASSERT_EQ(ds.recordCount(), 2);
  EXPECT_EQ(ds.fieldByName("goodsid").asInteger(), goods);
  EXPECT_EQ(ds.fieldByName("qty").asFloat(), 5);
  EXPECT_EQ(ds.fieldByName("price").asFloat(), 7);
  ds.next();
  EXPECT_EQ(ds.fieldByName("goodsid").asInteger(), goods2);
  EXPECT_EQ(ds.fieldByName("qty").asFloat(), 3);
  EXPECT_EQ(ds.fieldByName("total").asFloat(), 7.5);
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
}

// Enter and Tab after the goods code both reach the quantity; Tab opens its
// editor, so the quantity typed next is taken either way.
// An amount of the header takes eleven digits at most: the thirteen typed
// here leave a figure within that bound, not the figure typed.
TEST_F(KeyboardEntry, HeaderAmountsTakeElevenDigitsAtMost) {
  auto f = openReceipt();
  ThjLabeledCurrencyEdit* paid = f->Roles().payAmount;
  ASSERT_TRUE(paid);
  EXPECT_EQ(paid->MaxValue(), kMaxTypedNumber);
  paid->numberEdit()->setFocus();
  paid->numberEdit()->selectAll();
  type("1234567890123");
  key(Qt::Key_Tab);
  EXPECT_GT(paid->Value(), 0.0);
  EXPECT_LE(paid->Value(), kMaxTypedNumber);
}

TEST_F(KeyboardEntry, EnterAndTabAfterTheGoodsReachTheQuantity) {
  for (int k : {int(Qt::Key_Return), int(Qt::Key_Tab)}) {
    SCOPED_TRACE(k);
    ScriptedDialogs dialogs;
    auto f = openReceipt();
    f->FocusColumn("goodsname");
    type(goodsCode);
    key(k);
    EXPECT_EQ(f->Lines().Id("goodsid", 0), goods);
    EXPECT_EQ(cursorField(*f), "qty");
    type("4");
    key(Qt::Key_Tab);
    EXPECT_EQ(cursorField(*f), "Price");
    EXPECT_EQ(f->Lines().Number("qty", 0), 4);
    EXPECT_EQ(f->Lines().Text("goodsname", 0), f->Lines().Text("fullname", 0));
  }
}

// A search that the user leaves without picking keeps the typed text in the
// goods cell; picking several goods never overwrites a line below.
TEST_F(KeyboardEntry, PickingKeepsTextAndExistingLines) {
  ScriptedDialogs dialogs;
  auto f = openReceipt();
  line(*f, 1, 2, 3, true);  // an existing line under the row typed in
  f->SetFocusedRow(0);
  f->FocusColumn("goodsname");
  dialogs.cancel();
  type("SP");
  key(Qt::Key_Return);
  ASSERT_NE(dialogs.last("selectgoods"), nullptr);
  EXPECT_EQ(dialogs.last("selectgoods")->text, "SP");
  EXPECT_EQ(cursorField(*f), "goodsname");
  EXPECT_EQ(editorText(), "SP");  // nothing typed is lost
  EXPECT_EQ(f->Lines().Id("goodsid", 0), 0);

  // two goods picked at row 0: the second one goes into a new row 1
  dialogs.answerTexts({goodsCode, goodsCode2});
  key(Qt::Key_Return);
  EXPECT_EQ(f->Lines().Id("goodsid", 0), goods);
  EXPECT_EQ(f->Lines().Id("goodsid", 1), goods2);
  EXPECT_EQ(f->Lines().Id("goodsid", 2), goods2);
  EXPECT_EQ(f->Lines().Number("qty", 2), 2);  // the existing line, moved down
  EXPECT_EQ(f->Lines().Number("Price", 2), 3);
  EXPECT_EQ(f->Lines().GoodsRows().size(), 3u);
}

// Esc first cancels the cell edit (the page stays), then asks to close;
// a check message puts the cursor into the editor it names; F8 works while
// a typed value is still in its editor and saves that value.
TEST_F(KeyboardEntry, EscapeChecksAndF8) {
  ScriptedDialogs dialogs;
  auto f = openReceipt(false);
  f->FocusColumn("goodsname");
  typeLine(*f, goodsCode, "5", "7");
  f->FocusColumn("qty");
  type("9");
  EXPECT_EQ(editorText(), "9");
  key(Qt::Key_Escape);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->Lines().Number("qty", 0), 5);
  EXPECT_EQ(dialogs.last("choice"), nullptr);
  dialogs.cancel();  // the close question: Esc keeps the page
  key(Qt::Key_Escape);
  ASSERT_NE(dialogs.last("choice"), nullptr);
  EXPECT_TRUE(f->isVisible());

  // no supplier: the check names it and the typing goes there
  dialogs.clear();
  f->FocusColumn("qty");
  type("6");
  key(Qt::Key_F8);
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_TRUE(dialogs.last("info")->text.contains("供货单位")) << dialogs.last("info")->text.toStdString();
  EXPECT_EQ(f->Lines().Number("qty", 0), 6);  // the value in the editor was taken
  QWidget* w = focus();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(f->Roles().partner->isAncestorOf(w)) << w->metaObject()->className();
  type("x");
  EXPECT_EQ(f->Roles().partner->lineEdit()->text(), "x");

  header(*f);
  f->FocusColumn("qty");
  type("8");
  dialogs.clear();
  key(Qt::Key_F8);
  ASSERT_NE(dialogs.last("notice"), nullptr) << dialogs.askedTexts().join("|").toStdString();
  EXPECT_EQ(number("SELECT qty FROM djList ORDER BY orderid DESC LIMIT 1"), 8);
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
}

// Number cells take no letters: the key is refused at once and the cell
// says why; the value stays.
TEST_F(KeyboardEntry, NumberCellsRefuseLetters) {
  ScriptedDialogs dialogs;
  auto f = openReceipt();
  line(*f, 0, 5, 7);
  for (const char* field : {"qty", "Price"}) {
    SCOPED_TRACE(field);
    f->FocusColumn(field);
    const QString before = editorText();
    type("abc");
    EXPECT_EQ(editorText(), before);
    EXPECT_EQ(QToolTip::text(), f->CurrentGrid()->columnCaption(field) + "只能输入数字");
    type("2");
    key(Qt::Key_Return);
    EXPECT_EQ(f->Lines().Number(field, 0), 2);
  }
  EXPECT_EQ(f->Lines().Number("Total", 0), 4);
}

// A clerk without the cost right still enters the purchase prices: the
// price cell takes the typed digits without echoing them, shows masked
// afterwards, and the saved line holds the price and its amount.
TEST_F(KeyboardEntry, PriceTypedBlindWithoutTheCostRight) {
  struct CostRight {
    bool before = Sys().CostRight();
    CostRight() { Sys().RightFlags.insert("6003", false); }
    ~CostRight() { Sys().RightFlags.insert("6003", before); }
  } withoutCostRight;
  ScriptedDialogs dialogs;
  auto f = openReceipt();
  const QString number = f->edBillCode()->Text();
  f->FocusColumn("goodsname");
  type(goodsCode);
  key(Qt::Key_Return);
  ASSERT_EQ(cursorField(*f), "qty");
  type("4");
  key(Qt::Key_Return);
  ASSERT_EQ(cursorField(*f), "Price");
  type("6.5");
  auto* editor = qobject_cast<QLineEdit*>(focus());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->echoMode(), QLineEdit::Password);
  EXPECT_EQ(editor->text(), "6.5");
  EXPECT_FALSE(editor->displayText().contains('6'));
  key(Qt::Key_Return);
  EXPECT_EQ(cursorField(*f), "Total");
  EXPECT_EQ(f->Lines().Number("Price", 0), 6.5);
  EXPECT_EQ(f->Lines().Number("Total", 0), 26);
  const GridModel* m = f->CurrentGrid()->model();
  for (const char* field : {"Price", "Total"})
    EXPECT_EQ(m->index(m->viewRowOf(0), m->columnIndex(field)).data().toString(), "***") << field;
  EXPECT_EQ(f->CurrentGrid()->footerText("Total"), "");

  dialogs.clear();
  key(Qt::Key_F8);
  ASSERT_NE(dialogs.last("notice"), nullptr) << dialogs.askedTexts().join("|").toStdString();
  DataSet ds;
  dmMain().ExecQuery(QString("SELECT l.price, l.total FROM djList AS l JOIN djindex AS d ON d.id = l.id "
                             "WHERE d.djType = 5 AND d.code = '%1'")
                         .arg(number),
                     ds);
  ASSERT_EQ(ds.recordCount(), 1);
  EXPECT_EQ(ds.fieldByName("price").asFloat(), 6.5);
  EXPECT_EQ(ds.fieldByName("total").asFloat(), 26);
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
}

// The exchange: goods going out pick their batch and are then typed on like
// any line, one after the other; goods coming in pick no existing batch.
TEST_F(KeyboardEntry, ExchangeLinesWithBatches) {
  ScriptedDialogs dialogs;
  receiveBatches();
  auto f = open<TfrmBillJHHHD>(0, "2006");
  f->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
  f->Roles().partner->SetRecord(QString::number(supplier), "", "供应商");
  f->edhcck()->SetRecord(QString::number(warehouse), "", "换出");
  f->Roles().warehouse->SetRecord(QString::number(warehouse), "", "换入");
  f->SelectGrid(0);
  f->FocusColumn("goodsname");
  for (int row : {0, 1}) {
    SCOPED_TRACE(row);
    dialogs.clear();
    dialogs.answer(1);  // the batch
    type(row == 0 ? goodsCode : goodsCode2);
    key(Qt::Key_Return);
    ASSERT_NE(dialogs.last("selectbatch"), nullptr);
    EXPECT_GT(f->Lines().Id("goodspc", row), 0);
    EXPECT_EQ(cursorField(*f), "qty");
    EXPECT_EQ(cursorRow(*f), row);
    type("2");
    key(Qt::Key_Return);
    EXPECT_EQ(f->Lines().Number("qty", row), 2);
    EXPECT_GT(f->Lines().Number("taxTotalSum", row), 0);
    for (int i = 0; i < 12 && cursorRow(*f) == row; ++i) key(Qt::Key_Return);
  }
  EXPECT_EQ(f->Lines().GoodsRows().size(), 2u);

  f->SelectGrid(1);
  f->FocusColumn("goodsname");
  dialogs.clear();
  type(goodsCode);
  key(Qt::Key_Return);
  EXPECT_EQ(f->Lines().Id("goodsid", 0), goods);
  EXPECT_EQ(dialogs.last("selectbatch"), nullptr);
  EXPECT_EQ(cursorField(*f), "qty");
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
}


// A user who picks with Enter types the quantity on without looking: the
// keys typed while a picker was closing arrive addressed to its window and
// still land where the focus went, the line's quantity, not in the picker.
TEST_F(KeyboardEntry, AQuantityTypedAheadOfTheClosingPickerLandsInTheLine) {
  {
    ScriptedDialogs dialogs;
    receiveBatches();
  }
  struct Case {
    const char* name;
    bool byList;  // the goods chosen in the goods picker's list, else by its code
  } cases[] = {{"code", false}, {"list", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto f = open<TfrmBillJHTHD>(0, "2005");
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    header(*f);
    f->FocusColumn("goodsname");
    // every picker shown is chosen with Enter; the windows they were in are kept
    std::vector<QPointer<QWindow>> pickers;
    int tries = 0;
    QTimer enter;
    enter.setInterval(10);
    QObject::connect(&enter, &QTimer::timeout, [&] {
      auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      QWidget* w = QApplication::focusWidget();
      if (++tries > 400) {  // stuck: end it so the test fails instead of waiting
        enter.stop();
        if (dlg) dlg->reject();
        return;
      }
      if (!dlg || !w || w->window() != dlg || (!pickers.empty() && pickers.back() == dlg->windowHandle())) return;
      pickers.push_back(dlg->windowHandle());
      // from outside this timer: the next picker opens inside the key's handling
      QTimer::singleShot(0, w, [w] { QTest::keyClick(w, Qt::Key_Return); });
    });
    enter.start();
    // the list: a part of the code that several goods share
    type(c.byList ? goodsCode.left(goodsCode.size() - 1) : goodsCode);
    key(Qt::Key_Return);
    enter.stop();
    ASSERT_FALSE(pickers.empty());
    EXPECT_EQ(pickers.size(), c.byList ? 2u : 1u);  // the goods picker, then the batch picker
    EXPECT_GT(f->Lines().Id("goodspc", 0), 0);
    ASSERT_EQ(cursorField(*f), "qty");
    QWindow* first = pickers.front();
    ASSERT_NE(first, nullptr) << "the picker's window went at once: keys typed into it were lost";
    EXPECT_FALSE(first->isVisible());
    QTest::keyClick(first, '5');
    QTest::keyClick(first, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(f->Lines().Number("qty", 0), 5);
    EXPECT_EQ(cursorField(*f), "Price");
  }
}

}  // namespace

// The header by keys: Tab from the supplier reaches 录单日期 and a date typed
// there is the document's date; Enter on the handler the supplier filled in
// passes it without a look-up; Tab visits only editors that take typing.
TEST_F(KeyboardEntry, HeaderDateAndFilledPickerByKeys) {
  ScriptedDialogs dialogs;
  auto f = openReceipt(false);
  ASSERT_TRUE(f->Roles().partner->isAncestorOf(focus()));
  header(*f);
  ThjLabeledButtonEdit* handler = f->Roles().handler;
  ASSERT_NE(handler, nullptr);
  DataSet ds;
  dmMain().ExecQuery("SELECT id FROM baseZY WHERE sonnum = 0 ORDER BY id DESC", ds);
  const qint64 employee = ds.fieldByName("id").asInteger();
  handler->SetRecord(QString::number(employee), "", "张丽");

  // Tab only, from the supplier to the date: every stop takes typing
  QDateEdit* date = f->edBillDate()->dateEdit();
  for (int i = 0; i < 12 && focus() != date; ++i) {
    key(Qt::Key_Tab);
    QWidget* w = focus();
    ASSERT_NE(w, nullptr);
    if (auto* e = qobject_cast<QLineEdit*>(w)) EXPECT_FALSE(e->isReadOnly()) << w->objectName().toStdString();
    EXPECT_FALSE(f->CurrentGrid()->isAncestorOf(w)) << "the lines before the date";
  }
  ASSERT_EQ(focus(), date);
  type("20260309");  // each section full moves on to the next
  EXPECT_EQ(f->edBillDate()->Date(), QDate(2026, 3, 9));

  // Enter on the filled handler: on to the next editor, 张丽 kept, no list
  handler->lineEdit()->setFocus();
  dialogs.clear();
  key(Qt::Key_Return);
  EXPECT_EQ(handler->KeyText(), QString::number(employee));
  EXPECT_EQ(handler->Text(), "张丽");
  EXPECT_FALSE(handler->isAncestorOf(focus()));
  EXPECT_EQ(dialogs.last("selectbase"), nullptr);
  // typed text still looks up
  handler->lineEdit()->setFocus();
  handler->lineEdit()->selectAll();
  dialogs.cancel();
  type("zz");
  key(Qt::Key_Return);
  EXPECT_NE(dialogs.last("selectbase"), nullptr);
}

// A form of two grids: Tab on the untouched line of the upper grid goes on
// to the lower one, Ctrl+Up back, Ctrl+Down down again.
TEST_F(KeyboardEntry, TwoGridsReachedByKeys) {
  ScriptedDialogs dialogs;
  auto f = open<TfrmBillJHHHD>(0, "2006");
  f->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
  f->SelectGrid(0);
  f->dbX()->tableView()->setFocus();
  ASSERT_EQ(focus(), f->dbX()->tableView());
  for (int i = 0; i < 30 && focus() == f->dbX()->tableView(); ++i) key(Qt::Key_Tab);
  EXPECT_EQ(focus(), f->dbX2()->tableView()) << focus()->metaObject()->className() << " " << focus()->objectName().toStdString()
                                             << " row " << cursorRow(*f) << " " << cursorField(*f);
  EXPECT_EQ(f->SelectedGrid(), 1);
  key(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(focus(), f->dbX()->tableView());
  EXPECT_EQ(f->SelectedGrid(), 0);
  key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(focus(), f->dbX2()->tableView());
}

// Enter on the empty supplier opens the list; a record taken there with
// Enter puts the keys on the next editor of the header, as a typed code
// and Enter does.
TEST_F(KeyboardEntry, APickFromTheListMovesOnToTheNextEditor) {
  auto f = openReceipt(false);
  ThjLabeledButtonEdit* partner = f->Roles().partner;
  ASSERT_TRUE(partner->isAncestorOf(focus()));
  const std::vector<QWidget*> stops = f->TabStops();
  const auto at = std::find(stops.begin(), stops.end(), partner->lineEdit());
  ASSERT_NE(at, stops.end());
  ASSERT_NE(at + 1, stops.end());
  QWidget* next = *(at + 1);

  // Enter in the list (its find box or its rows) until it has closed
  int presses = 0, ticks = 0;
  bool opened = false;
  QObject pressing;  // the presses still due end with the test
  std::function<void()> pressInList = [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (++ticks > 200 || (opened && !dialog)) return;
    if (dialog) {
      opened = true;
      if (++presses > 3) {
        dialog->close();
        return;
      }
      QWidget* w = QApplication::focusWidget();
      QTest::keyClick(w && dialog->isAncestorOf(w) ? w : dialog, Qt::Key_Return);
    }
    QTimer::singleShot(10, &pressing, pressInList);
  };
  QTimer::singleShot(10, &pressing, pressInList);
  key(Qt::Key_Return);
  EXPECT_TRUE(opened) << "the list opened";
  // the window manager gives the form its keys back
  if (!f->isActiveWindow()) {
    f->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
  }
  EXPECT_NE(partner->KeyText(), "0");
  EXPECT_EQ(focus(), next) << (focus() ? focus()->objectName().toStdString() : "nowhere");
}
