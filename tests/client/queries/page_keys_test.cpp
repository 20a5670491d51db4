// The report pages driven by keys alone, as a user does on the main window:
// every key goes to the widget that has the focus. A statistics page opens
// with its rows under the keys, Enter goes down a class, into the ledger and
// into the document, Esc comes back to the page it was opened from, and the
// page tools are reached through their Alt letter and the grid's popup.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableView>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include "client/bills/fuBillAbstract.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/core/SysConfig.h"
#include "client/common/shell/Dispatcher.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/common/shell/TfrmMain.h"
#include "client/queries/ReportDecl.h"
#include "client/queries/TfrmQLedger.h"
#include "client/queries/TfrmQReport.h"
#include "platform/grid/BandedGrid.h"
#include "support/Keys.h"
#include "support/StandIn.h"

using namespace tovrin;
using namespace tovrin::queries;

namespace {

struct PageKeys : ::testing::Test {
  static inline std::shared_ptr<server::ServerCore> core;
  ScriptedDialogs dialogs;

  static void SetUpTestSuite() { core = test::NewAccountSet("pagekeys", "键盘操作", true); }
  static void TearDownTestSuite() { core.reset(); }
  void SetUp() override {
    ASSERT_NO_THROW(test::LogInTo(core, "pagekeys"));
    ASSERT_TRUE(LoadSysConfig());
  }
  void TearDown() override { test::LogOut(); }

  static inline QWidget* window = nullptr;  // the main window
  // The focused widget; the main window made active again first when a
  // window of its own (the progress window of a query) took the activation
  // away, as a window manager does.
  static QWidget* focus() {
    QWidget* f = test::FocusedWidget();
    if (window && !QApplication::activeWindow() && !QApplication::activePopupWidget()) {
      window->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(window));
      f = QApplication::focusWidget();
    }
    return f;
  }
  static void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    focus();  // the main window active again first
    test::PressKey(k, m);
  }
  // The keys into an open popup menu: down to the entry, then Enter.
  static bool choose(const QString& entry) {
    QApplication::processEvents();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return false;
    for (int i = 0; i < 40 && (!menu->activeAction() || menu->activeAction()->text() != entry); ++i)
      QTest::keyClick(menu, Qt::Key_Down);
    if (!menu->activeAction() || menu->activeAction()->text() != entry) return false;
    QTest::keyClick(menu, Qt::Key_Return);
    QApplication::processEvents();
    return true;
  }
  template <class Page>
  static Page* front(TfrmMain& main) {
    QApplication::processEvents();
    QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
    return sub ? qobject_cast<Page*>(sub->widget()) : nullptr;
  }
  // The main window shown and active, and 商品销售统计 opened in it (its
  // filter dialog answered with OK).
  void openStatistics(TfrmMain& main, TfrmQReport*& stats) {
    main.resize(1366, 768);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    window = &main;
    dialogs.answer(1);
    ASSERT_TRUE(OpenModule(SalesGoodsStats().module));
    stats = front<TfrmQReport>(main);
    ASSERT_NE(stats, nullptr);
  }
  // Down until the focused row is a class row (or a goods row).
  static bool downTo(TfrmQReport& page, bool classRow) {
    for (int i = 0; i < page.RowCount(); ++i) {
      if ((page.GetCellValue("sonnum", page.GetFocusedRow()).toInt() > 0) == classRow) return true;
      key(Qt::Key_Down);
    }
    return false;
  }
};

}  // namespace

TEST_F(PageKeys, StatisticsLedgerDocumentAndBack) {
  TfrmMain main(false);
  TfrmQReport* stats = nullptr;
  ASSERT_NO_FATAL_FAILURE(openStatistics(main, stats));
  ASSERT_GT(stats->RowCount(), 0);
  // the rows have the keys, on the first row
  EXPECT_EQ(focus(), stats->CurrentGrid()->tableView());
  EXPECT_EQ(stats->GetFocusedRow(), 0);

  // Enter on a class: one level down; Alt+C (返回(&C)) up again
  ASSERT_TRUE(downTo(*stats, true));
  const qint64 cls = stats->GetCellValue("id", stats->GetFocusedRow()).toInt();
  key(Qt::Key_Return);
  EXPECT_EQ(stats->Nav().classId, cls);
  EXPECT_EQ(stats->Tool("btnExit")->text(), "返回(&C)");
  EXPECT_EQ(focus(), stats->CurrentGrid()->tableView());
  key(Qt::Key_C, Qt::AltModifier);
  EXPECT_EQ(stats->Nav().classId, 0);
  EXPECT_EQ(stats->Tool("btnExit")->text(), "退出(&C)");

  // the grid's popup (Shift+F10): 列表显示, every goods of the list
  dialogs.answer(1);
  key(Qt::Key_F10, Qt::ShiftModifier);
  ASSERT_TRUE(choose("列表显示"));
  ASSERT_TRUE(downTo(*stats, false));
  const int goodsRow = stats->GetFocusedRow();
  ASSERT_GT(stats->GetCellValue("Qty", goodsRow).toDouble(), 0);

  // Enter on a goods row: its ledger, with the rows under the keys
  key(Qt::Key_Return);
  auto* ledger = front<TfrmQLedger>(main);
  ASSERT_NE(ledger, nullptr);
  ASSERT_GT(ledger->RowCount(), 0);
  EXPECT_EQ(focus(), ledger->CurrentGrid()->tableView()) << focus()->metaObject()->className() << " " << focus()->objectName().toStdString();

  // Enter on a ledger line: its document
  const qint64 id = ledger->GetCellValue("id", ledger->GetFocusedRow()).toInt();
  key(Qt::Key_Return);
  auto* document = front<TfrmBillAbstract>(main);
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->BillId, id);
  EXPECT_TRUE(document->isAncestorOf(focus()));
  // its tab names the document by its number
  EXPECT_TRUE(main.mdiArea()->activeSubWindow()->windowTitle().contains(document->edBillCode()->Text()));

  // Esc: back to the ledger, whose row has the keys again (past the half
  // second in which a second exit is taken for the first one's bounce)
  QTest::qWait(600);
  key(Qt::Key_Escape);
  EXPECT_EQ(front<TfrmQLedger>(main), ledger);
  EXPECT_EQ(focus(), ledger->CurrentGrid()->tableView()) << focus()->metaObject()->className() << " " << focus()->objectName().toStdString();
  // and again: back to the statistics
  QTest::qWait(600);
  key(Qt::Key_Escape);
  EXPECT_EQ(front<TfrmQReport>(main), stats);
  EXPECT_EQ(focus(), stats->CurrentGrid()->tableView());

  // 明细账本 through the popup: the same ledger again
  key(Qt::Key_F10, Qt::ShiftModifier);
  ASSERT_TRUE(choose("明细账本"));
  EXPECT_NE(front<TfrmQLedger>(main), nullptr);
  main.CloseAllPages(true);
  window = nullptr;
}

// Tab goes round the page's own strip (its combos and the quick find) and back
// to the rows, never to the main window; a quick find typed with Enter and a
// query asked through the popup give the keys back to the rows.
TEST_F(PageKeys, TabRoundTheStripAndTheKeysBackOnTheRows) {
  TfrmMain main(false);
  TfrmQReport* stats = nullptr;
  ASSERT_NO_FATAL_FAILURE(openStatistics(main, stats));
  QWidget* rows = stats->CurrentGrid()->tableView();
  ASSERT_EQ(focus(), rows);

  bool combo = false, quickFind = false;
  for (int i = 0; i < 12; ++i) {
    key(Qt::Key_Tab);
    QWidget* f = focus();
    ASSERT_TRUE(stats->isAncestorOf(f)) << f->metaObject()->className();
    combo = combo || qobject_cast<QComboBox*>(f);
    quickFind = quickFind || f == static_cast<QWidget*>(stats->QuickFind()->lineEdit());
    if (f == rows) break;
  }
  EXPECT_TRUE(combo);
  EXPECT_TRUE(quickFind);
  EXPECT_EQ(focus(), rows);

  // a quick find typed and Enter: the rows found, under the keys
  stats->QuickFind()->lineEdit()->setFocus();
  test::TypeKeys("kl");
  key(Qt::Key_Return);
  ASSERT_GT(stats->RowCount(), 0);
  EXPECT_EQ(focus(), rows) << focus()->metaObject()->className() << " " << focus()->objectName().toStdString();

  // the popup opened by keys lights its first entry: Enter runs it (查询条件)
  key(Qt::Key_F10, Qt::ShiftModifier);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->activeAction(), nullptr);
  EXPECT_EQ(menu->activeAction()->text(), "查询条件");
  dialogs.clear();
  dialogs.answer(1);
  QTest::keyClick(menu, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(dialogs.asked().size(), 1u);
  EXPECT_EQ(focus(), rows);
  main.CloseAllPages(true);
  window = nullptr;
}

// The exit's letter: each page shows "退出(&C)" with its letter underlined on
// the strip, and Alt+C closes the page wherever the keys are on it (the rows,
// a strip editor).
TEST_F(PageKeys, AltLetterOfTheExitClosesThePageFromAnywhereOnIt) {
  TfrmMain main(false);
  main.resize(1366, 768);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  window = &main;
  const int modules[] = {300506, 300511, 300515, 300501, 300301, 2002};
  for (int module : modules) {
    for (bool onRows : {true, false}) {
      dialogs.clear();
      dialogs.answer(1);
      ASSERT_TRUE(OpenModule(module)) << module;
      auto* page = front<TfrmXAbstract>(main);
      ASSERT_NE(page, nullptr) << module;
      const QPointer<TfrmXAbstract> alive = page;
      QToolButton* exit = page->ToolButton("btnExit");
      ASSERT_NE(exit, nullptr);
      EXPECT_EQ(exit->text(), "退出(&C)") << module;
      QWidget* target = page->CurrentGrid()->tableView();
      if (!onRows)
        for (QWidget* w : page->findChildren<QLineEdit*>())
          if (w->isVisible() && w->isEnabled()) {
            target = w;
            break;
          }
      target->setFocus();
      QTest::qWait(600);  // past the bounce guard of the last exit
      key(Qt::Key_C, Qt::AltModifier);
      QApplication::processEvents();
      EXPECT_TRUE(alive.isNull() || !alive->isVisible())
          << module << (onRows ? " rows " : " editor ") << target->objectName().toStdString() << " "
          << (target->parentWidget() ? target->parentWidget()->objectName().toStdString() : "") << " "
          << (focus() ? focus()->metaObject()->className() : "none");
      main.CloseAllPages(true);
    }
  }
  window = nullptr;
}
