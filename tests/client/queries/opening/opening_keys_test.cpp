// The opening pages driven by keys on the main window, as a user does: the
// keys start in the quick find, Tab brings them back there from wherever they
// are on the page, and a page brought to the front again has them there too.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableView>
#include <QTest>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysConfig.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/shell/Dispatcher.h"
#include "client/common/shell/TfrmMain.h"
#include "client/queries/opening/TfrmClassList.h"
#include "platform/grid/BandedGrid.h"
#include "support/Keys.h"
#include "support/StandIn.h"

using namespace tovrin;
using namespace tovrin::queries::opening;

namespace {

struct OpeningKeys : ::testing::Test {
  static inline std::shared_ptr<server::ServerCore> core;
  ScriptedDialogs dialogs;

  static void SetUpTestSuite() { core = test::NewAccountSet("openingkeys", "期初键盘", true); }
  static void TearDownTestSuite() { core.reset(); }
  void SetUp() override {
    ASSERT_NO_THROW(test::LogInTo(core, "openingkeys"));
    ASSERT_TRUE(LoadSysConfig());
  }
  void TearDown() override { test::LogOut(); }

  static inline QWidget* window = nullptr;  // the main window
  // The focused widget; the main window made active again first when the
  // progress window of a query took the activation away, as a window manager does.
  static QWidget* focus() {
    QWidget* f = test::FocusedWidget();
    if (window && !QApplication::activeWindow()) {
      window->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(window));
      f = QApplication::focusWidget();
    }
    return f;
  }
  static void key(int k) {
    focus();
    test::PressKey(k);
  }
  static TfrmClassList* front(TfrmMain& main) {
    QApplication::processEvents();
    QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
    return sub ? qobject_cast<TfrmClassList*>(sub->widget()) : nullptr;
  }
  // Tab as the window system delivers it: the press to the focused widget,
  // the release to the widget that has the keys after the press.
  static void tab(Qt::KeyboardModifiers m = Qt::NoModifier) {
    const Qt::Key k = m & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab;
    QTest::keyPress(focus(), k, m);
    QTest::keyRelease(focus(), k, m);
    QApplication::processEvents();
  }
  // The entry of the page titled `title` in the 窗口 menu, fired.
  static bool bringToFront(TfrmMain& main, const QString& title) {
    auto* menu = main.findChild<QMenu*>(QStringLiteral("mnuWindow"));
    if (!menu) return false;
    emit menu->aboutToShow();
    for (QAction* a : menu->actions())
      if (a->property("pageEntry").toBool() && a->text().endsWith(title)) {
        a->trigger();
        QApplication::processEvents();
        QApplication::processEvents();
        return true;
      }
    return false;
  }
};

}  // namespace

TEST_F(OpeningKeys, TabAndComingBackPutTheKeysInTheQuickFind) {
  TfrmMain main(false);
  main.resize(1366, 768);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  window = &main;
  // pages with a warehouse or partner box and one without
  for (const ClassListDecl* decl : {&OpeningStockPage(), CustodyPages()[1], &OpeningArapPage()}) {
    SCOPED_TRACE(decl->title.toStdString());
    ASSERT_TRUE(OpenModule(decl->module));
    TfrmClassList* page = front(main);
    ASSERT_NE(page, nullptr);
    QWidget* find = page->QuickFind()->lineEdit();
    QWidget* rows = page->CurrentGrid()->tableView();
    EXPECT_EQ(focus(), find);

    // from the rows and from the box before the quick find, Tab and Shift+Tab end in the quick find
    key(Qt::Key_Down);
    ASSERT_EQ(focus(), rows);
    tab();
    EXPECT_EQ(focus(), find);
    if (ThjLabeledButtonEdit* box = page->Picker()) {
      box->lineEdit()->setFocus();
      tab(Qt::ShiftModifier);
      EXPECT_EQ(focus(), find);
      // the box left without a choice still says that all are shown
      EXPECT_EQ(box->lineEdit()->text(), decl->picker.allText);
    }

    // another page in front, then this one again through the 窗口 menu: the keys are in the quick find
    key(Qt::Key_Down);
    ASSERT_EQ(focus(), rows);
    ASSERT_TRUE(OpenModule(OpeningEmployeeArapPage().module));
    ASSERT_NE(front(main), page);
    ASSERT_TRUE(bringToFront(main, decl->title));
    ASSERT_EQ(front(main), page);
    EXPECT_EQ(focus(), find);
    focus();
    test::TypeKeys("01");
    EXPECT_EQ(page->QuickFind()->Text(), "01");
    main.CloseAllPages(true);
  }
  window = nullptr;
}
