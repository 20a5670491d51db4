// Every page and form the menu opens, walked as a user walks it on a fresh
// demonstration set: each shown tool and grid popup entry fired as the user
// fires it (QAction::trigger), then each hot key, Shift+F10 and the exit
// pressed as keys. Every one of them must show something: a message or a
// question, a dialog, a page, a window, rows read again or changed, a
// changed tool strip, or the page closed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <iostream>
#include <QSet>

#include "client/common/core/SysConfig.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/pages/PageRules.h"
#include "client/common/pages/fuXAbstract.h"
#include "client/common/shell/Dispatcher.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/common/shell/TfrmMain.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridModel.h"
#include "support/StandIn.h"

using namespace tovrin;

namespace {

// What the user can see of the program at one moment.
struct Scene {
  size_t asked = 0;
  int modals = 0;
  int gridChanges = 0;
  QList<QMdiSubWindow*> subs;
  QList<QWidget*> windows;
  QStringList tools;
  bool pageGone = false;
  bool popup = false;
  QWidget* focus = nullptr;  // where the keys are

  bool operator==(const Scene&) const = default;
};

QStringList ToolState(TfrmXAbstract* page) {
  QStringList s;
  if (!page) return s;
  for (const PageToolDecl& d : PageToolDecls())
    if (QAction* a = page->Tool(d.name))
      s << QStringLiteral("%1|%2|%3|%4").arg(d.name, a->text()).arg(a->isVisible()).arg(a->isEnabled());
  return s;
}

QList<QWidget*> OtherWindows(QWidget* main) {
  QList<QWidget*> out;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != main && w->isVisible() && !qobject_cast<QMenu*>(w) && !qobject_cast<QDialog*>(w)) out << w;
  return out;
}

// What may show nothing on the fresh set, and why: by its caption anywhere,
// or as "module caption: tool" on one page.
const QSet<QString> kNothingToShow = {
    // a new form steps to the newest posted document of its type; with none
    // posted, and past the newest, the step does nothing
    "菜单 上一张", "菜单 下一张", "菜单 最末一张",
    // tools of the focused line, on a new form whose lines are all empty
    "2007 付款单: 查看单据", "2012 收款单: 查看单据", "4301 进货开票[按单据]: 查看单据", "4302 进货开票[按商品]: 查看单据",
    "4303 销售开票[按单据]: 查看单据", "4304 销售开票[按商品]: 查看单据", "4301 进货开票[按单据]: 删除",
    "4302 进货开票[按商品]: 删除", "4303 销售开票[按单据]: 删除", "4304 销售开票[按商品]: 删除",
    "201708 商品拆装单: 自动找平",
    // 生成草稿 by its key after the tool: the demonstration's plan has no line of
    // a positive quantity, so no draft and nothing to say, and the quiet
    // refresh of an unchanged plan shows nothing new
    "300309 商品智能补货计划: F6",
    // nothing to spread before a partner and an amount are given
    "2007 付款单: 菜单 自动分配", "2012 收款单: 菜单 自动分配",
    // a plan with no row above 0 makes no draft and says nothing
    "300309 商品智能补货计划: 生成草稿",
    // with no row ticked there is nothing to mark
    "4020 库管备货统计: 备货完成",
    // the focused first row names no account, document or goods
    "3021 经营状况年报: 明细账本", "3022 经营状况月报: 明细账本", "3023 经营状况日报: 查看单据",
    "300401 商品销售统计: 单品分析",
};

}  // namespace

TEST(ActionsWalk, EveryShownToolEntryAndKeyOfEveryPageAndFormShowsItsEffect) {
  auto core = test::NewAccountSet("walk", "动作", true);
  ASSERT_TRUE(test::LogInTo(core, "walk"));
  ASSERT_TRUE(LoadSysConfig());
  TfrmMain main(false);
  main.LoadMenuRights();
  main.resize(1366, 768);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  std::vector<AskedDialog> asked;
  bool opening = true;
  SetDialogAnswerer([&](const AskedDialog& a) {
    asked.push_back(a);
    DialogAnswer ans;
    // the filter dialogs taken while a page opens; afterwards every question
    // is answered by Esc, so nothing is posted, deleted or changed
    const bool box = a.kind == QLatin1String("info") || a.kind == QLatin1String("error") ||
                     a.kind == QLatin1String("notice");
    ans.button = box || (opening && a.kind != QLatin1String("choice")) ? 1 : 0;
    return ans;
  });
  int modals = 0;
  QTimer closer;
  closer.setInterval(20);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    // a menu of choices (its own event loop or not) is seen and closed unchosen
    if (QWidget* menu = QApplication::activePopupWidget()) {
      ++modals;
      menu->close();
      return;
    }
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    ++modals;
    if (opening) d->accept();
    else d->reject();
  });
  closer.start();

  int gridChanges = 0;
  QPointer<TfrmXAbstract> page;
  auto scene = [&] {
    QApplication::processEvents();
    Scene s;
    s.asked = asked.size();
    s.modals = modals;
    s.gridChanges = gridChanges;
    s.subs = main.mdiArea()->subWindowList();
    s.windows = OtherWindows(&main);
    s.tools = ToolState(page);
    s.pageGone = page.isNull() || !page->isVisible();
    s.popup = QApplication::activePopupWidget() != nullptr;
    s.focus = QApplication::focusWidget();
    return s;
  };
  auto closeWindows = [&] {
    for (QWidget* w : OtherWindows(&main)) w->close();
    if (QWidget* p = QApplication::activePopupWidget()) p->close();
    QApplication::processEvents();
  };

  QStringList silent, failed;
  int fired = 0, onNoRows = 0;
  for (const ModuleInfo& m : AllModules()) {
    if (m.kind == ModuleKind::Action || m.kind == ModuleKind::Dialog || !m.available()) continue;
    opening = true;
    OpenModule(m.number);
    QApplication::processEvents();
    opening = false;
    QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
    page = sub ? qobject_cast<TfrmXAbstract*>(sub->widget()) : nullptr;
    if (!page) {
      main.CloseAllPages(true);
      continue;
    }
    const QString where = QStringLiteral("%1 %2").arg(m.number).arg(m.caption);
    for (BandedGrid* g : page->findChildren<BandedGrid*>()) {
      GridModel* model = g->model();
      auto count = [&gridChanges] { ++gridChanges; };
      QObject::connect(model, &QAbstractItemModel::modelReset, page, count);
      QObject::connect(model, &QAbstractItemModel::dataChanged, page, count);
      QObject::connect(model, &QAbstractItemModel::rowsInserted, page, count);
      QObject::connect(model, &QAbstractItemModel::rowsRemoved, page, count);
      QObject::connect(model, &QAbstractItemModel::layoutChanged, page, count);
    }
    // one action fired: something must show
    auto expectEffect = [&](const QString& what, const std::function<void()>& fire) {
      const int rowsBefore = page ? page->RowCount() : 0;
      const Scene before = scene();
      try {
        fire();
      } catch (const std::exception& e) {
        failed << where + QStringLiteral(": ") + what + QStringLiteral(" threw ") + QString::fromUtf8(e.what());
      }
      const Scene after = scene();
      ++fired;
      if (after == before) {
        // a tool of the focused row has nothing to act on while the page shows no rows
        if (rowsBefore == 0) ++onNoRows;
        else if (!kNothingToShow.contains(what) && !kNothingToShow.contains(where + QStringLiteral(": ") + what))
          silent << where + QStringLiteral(": ") + what;
      }
      closeWindows();
    };

    // the tools the strip and the popup show, the exit last
    for (const PageToolDecl& d : PageToolDecls()) {
      if (!page) break;
      QAction* a = page->Tool(d.name);
      if (d.name == QLatin1String("btnExit") || !a || !a->isVisible() || !a->isEnabled()) continue;
      expectEffect(QString(a->text()).remove(u'&'), [a] { a->trigger(); });
    }
    // the popup's own entries (the tools are in it too)
    if (page) {
      page->pmBillPopup();
      QList<QPointer<QAction>> entries;
      for (QAction* a : page->pmBill()->actions())
        if (!a->isSeparator() && a->isVisible() && a->isEnabled() && a->objectName().isEmpty()) entries << a;
      for (const QPointer<QAction>& a : entries)
        if (page && a) expectEffect(QStringLiteral("菜单 ") + QString(a->text()).remove(u'&'), [a] { a->trigger(); });
    }
    // the hot keys whose tools show, and the tool popup
    const std::pair<Qt::Key, const char*> hotKeys[] = {{Qt::Key_F5, "btnRefurbish"},
                                                       {Qt::Key_F6, "btnBillSaveToDraft"},
                                                       {Qt::Key_F7, "btnSavePrint"},
                                                       {Qt::Key_F8, "btnBillSave"},
                                                       {Qt::Key_F9, "btnPrint"}};
    // a key as the user presses it: the window active, the keys on the rows
    auto press = [&main](QPointer<QWidget> rows, Qt::Key key, Qt::KeyboardModifiers mods) {
      if (!rows) return;
      if (!QApplication::activeWindow()) {
        main.activateWindow();
        (void)QTest::qWaitForWindowActive(&main);
      }
      rows->setFocus();
      QTest::keyClick(rows, key, mods);
    };
    for (const auto& [key, tool] : hotKeys) {
      if (!page) break;
      QAction* a = page->Tool(QString::fromLatin1(tool));
      if (!a || !a->isVisible() || !a->isEnabled()) continue;
      QPointer<QWidget> rows = page->CurrentGrid()->tableView();
      expectEffect(QKeySequence(key).toString(), [&press, rows, key] { press(rows, key, Qt::NoModifier); });
    }
    if (page) {
      QPointer<QWidget> rows = page->CurrentGrid()->tableView();
      expectEffect(QStringLiteral("Shift+F10"), [&press, rows] { press(rows, Qt::Key_F10, Qt::ShiftModifier); });
    }
    if (page) {
      QTest::qWait(550);  // past the bounce guard of the exit
      QPointer<QWidget> rows = page->CurrentGrid()->tableView();
      expectEffect(QStringLiteral("Esc"), [&press, rows] { press(rows, Qt::Key_Escape, Qt::NoModifier); });
    }
    main.CloseAllPages(true);
    QApplication::processEvents();
    ASSERT_TRUE(dmMain().Connected()) << where.toStdString();
  }
  SetDialogAnswerer({});
  closer.stop();
  EXPECT_GT(fired, 1000);
  std::cout << fired << " actions fired, " << onNoRows << " of them on pages without rows\n";
  EXPECT_TRUE(failed.isEmpty()) << failed.join(QStringLiteral("\n")).toStdString();
  EXPECT_TRUE(silent.isEmpty()) << silent.size() << " silent:\n" << silent.join(QStringLiteral("\n")).toStdString();
  test::LogOut();
}
