#include "client/common/shell/TfrmMain.h"

#include "client/common/core/AlarmLogin.h"

#include "client/common/pages/fuBase.h"
#include "client/common/pages/fuXAbstract.h"
#include "client/common/pages/PageWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QRegularExpression>
#include <QTimer>
#include <QSet>
#include <QActionGroup>
#include <QToolBar>
#include <cmath>
#include <memory>

#include "client/common/core/AppFiles.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/Dispatcher.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/common/shell/NewsStrip.h"
#include "client/common/shell/ShellHooks.h"
#include "client/common/shell/TfrmNavigator.h"
#include "common/Error.h"
#include "common/IniFile.h"
#include "common/ParamList.h"
#include "common/Pinyin.h"
#include "platform/data/DataSet.h"

namespace tovrin {

namespace {

TfrmMain* g_main = nullptr;

QPixmap paintProgramIcon(int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x1f, 0x5f, 0xa8));
  p.drawRoundedRect(QRectF(0, 0, size, size), size * 0.18, size * 0.18);
  p.setBrush(Qt::white);
  // a "T" of two bars
  p.drawRect(QRectF(size * 0.2, size * 0.2, size * 0.6, size * 0.16));
  p.drawRect(QRectF(size * 0.42, size * 0.2, size * 0.16, size * 0.6));
  return pm;
}

const QStringList kYesNo = {QStringLiteral("确定"), QStringLiteral("取消")};

// The system's own menu holds these families; the others get menus of their own.
bool isSystemFamily(int family) {
  const auto& fams = ModuleFamilies();
  for (const ModuleFamily& f : fams)
    if (f.id == family)
      return f.caption == QStringLiteral("系统维护") || f.caption == QStringLiteral("系统管理");
  return false;
}

bool visibleToOperator(const ModuleInfo& m) {
  return m.listed && m.available() && (m.noRightCheck || CheckModuleRight(QString::number(m.number)));
}

}  // namespace

QIcon ProgramIcon() {
  static const QIcon icon = [] {
    QIcon i;
    for (int size : {16, 24, 32, 48, 64}) i.addPixmap(paintProgramIcon(size));
    return i;
  }();
  return icon;
}

TfrmMain::TfrmMain(bool loginOnActivate, QWidget* parent)
    : QMainWindow(parent), loginOnActivate_(loginOnActivate) {
  g_main = this;
  SetApplicationEnding(false);
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(MainTitle(QString()));
  setWindowIcon(ProgramIcon());
  loginRunner = [](QWidget* w) { return RunLogin(w); };

  mdi_ = new QMdiArea(this);
  mdi_->setObjectName(QStringLiteral("mdiArea"));
  mdi_->setViewMode(QMdiArea::TabbedView);
  mdi_->setTabsClosable(true);
  mdi_->setDocumentMode(true);
  mdi_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
  setCentralWidget(mdi_);
  // a page brought to the front again is activated as when the window is
  // (the order queries and document lists ask again after saves elsewhere)
  connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
    if (auto* page = sub ? qobject_cast<TfrmBase*>(PageOf(sub)) : nullptr; page && page->Activated()) page->FormActivate();
    // the keys go back where they were on that page
    if (sub) QTimer::singleShot(0, sub, [this, s = QPointer<QMdiSubWindow>(sub)] {
      if (s && s == mdi_->activeSubWindow()) restoreFocus(s);
    });
  });
  // the widget of each page the user last typed into or clicked (not where
  // the window's own activation put the keys)
  qApp->installEventFilter(this);

  toolBar_ = addToolBar(QStringLiteral("常用功能"));
  toolBar_->setObjectName(QStringLiteral("tbMain"));
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  QToolBar* search = addToolBar(QStringLiteral("功能搜索"));
  search->setObjectName(QStringLiteral("tbSearch"));
  cbquery_ = new QComboBox(search);
  cbquery_->setObjectName(QStringLiteral("cbquery"));
  cbquery_->addItem(QStringLiteral("查功能"));
  if (ShellHooks().createCustomerPage && ShellHooks().findCustomers) cbquery_->addItem(QStringLiteral("查客户"));
  if (ShellHooks().createStockPage && ShellHooks().findStock) cbquery_->addItem(QStringLiteral("查库存"));
  search->addWidget(cbquery_);
  edquery_ = new QLineEdit(search);
  edquery_->setObjectName(QStringLiteral("edquery"));
  edquery_->setPlaceholderText(QStringLiteral("名称或拼音首字母"));
  edquery_->setClearButtonEnabled(true);
  edquery_->setMaximumWidth(220);
  search->addWidget(edquery_);
  edquery_->installEventFilter(this);
  connect(edquery_, &QLineEdit::returnPressed, this, [this] {
    const QString kind = cbquery_->currentText();
    if (kind == QStringLiteral("查客户")) FindCustomer(edquery_->text());
    else if (kind == QStringLiteral("查库存")) FindStock(edquery_->text());
    else QuickSearch(edquery_->text());
  });

  buildStatusBar();
  news_ = new TNewsStrip(this);
  connect(news_, &TNewsStrip::textChanged, this, [this](const QString& t) { status_.value("news")->setText(t); });
  connect(&TdmMain::instance(), &TdmMain::messagesRead, news_,
          [this](const QByteArray& packet) { news_->SetMessages(TNewsStrip::MessagesOf(packet)); });
  news_->Start();

  BuildMenus();
  resize(1100, 720);
}

TfrmMain::~TfrmMain() {
  ending_ = true;
  qApp->removeEventFilter(this);
  // the pages go while the window's own members still exist
  delete mdi_;
  mdi_ = nullptr;
  navigator_ = nullptr;
  if (g_main == this) g_main = nullptr;
}

TfrmMain* TfrmMain::instance() { return g_main; }

QString TfrmMain::MainTitle(const QString& profileName) {
  QString t = kProductTitle + QLatin1Char(' ') + kProductVersion;
  if (!profileName.isEmpty()) t += QStringLiteral(" [%1]").arg(profileName);
  return t;
}

// ---------------------------------------------------------------- navigator and pages

void TfrmMain::SetNavigator(TfrmNavigator* navigator) {
  navigator_ = navigator;
  navigatorSub_ = mdi_->addSubWindow(navigator);
  navigatorSub_->setWindowTitle(navigator->windowTitle());
  navigatorSub_->setWindowIcon(ProgramIcon());
  if (QMenu* own = navigatorSub_->systemMenu())
    for (QAction* a : own->actions()) a->setShortcuts({});
  navigatorSub_->installEventFilter(this);
  navigatorSub_->showMaximized();
  hideNavigatorTabClose();
}

void TfrmMain::hideNavigatorTabClose() {
  if (!navigatorSub_) return;
  if (auto* bar = mdi_->findChild<QTabBar*>())
    for (int i = 0; i < bar->count(); ++i)
      if (bar->tabText(i) == navigatorSub_->windowTitle()) bar->setTabButton(i, QTabBar::RightSide, nullptr);
}

namespace {

// The scroll area a tiled page sits in: closing it asks the page, as the
// sub-window asks the widget it shows.
class PageScroll : public QScrollArea {
 public:
  PageScroll() {
    setProperty(kPageScrollProperty, true);
    setObjectName(QStringLiteral("pageScroll"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // the editor the keys move to comes into view
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
      if (!now || !widget() || !widget()->isAncestorOf(now)) return;
      // once the page has laid itself out for the keys' new place
      QTimer::singleShot(0, this, [this, w = QPointer<QWidget>(now)] {
        if (w && widget() && widget()->isAncestorOf(w)) ensureWidgetVisible(w);
      });
    });
  }

 protected:
  void closeEvent(QCloseEvent* e) override {
    if (QWidget* page = widget(); page && !page->close()) e->ignore();
    else e->accept();
  }
};

// Puts the page of a sub-window into a scroll area: in a tile smaller than
// the page the page keeps its size and scrolls.
void ShowPageScrolled(QMdiSubWindow* sub) {
  QWidget* page = sub->widget();
  if (!page || PageScrollOf(sub)) return;
  const QString title = sub->windowTitle();
  const bool modified = sub->isWindowModified();
  QWidget* focus = page->isAncestorOf(QApplication::focusWidget()) || page == QApplication::focusWidget()
                       ? QApplication::focusWidget() : nullptr;
  auto* scroll = new PageScroll;
  scroll->setWindowTitle(title);
  scroll->setWidget(page);
  sub->setWidget(scroll);
  sub->setWindowTitle(title);
  sub->setWindowModified(modified);
  scroll->show();
  if (focus) focus->setFocus(Qt::OtherFocusReason);
}

}  // namespace

void TfrmMain::ArrangePages(bool tile) {
  // side by side only works with free windows: as tabs each page would
  // stretch the area to its own size, and the main window with it
  mdi_->setViewMode(QMdiArea::SubWindowView);
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QList<QMdiSubWindow*> shown;
  for (QMdiSubWindow* sub : mdi_->subWindowList()) {
    if (sub->isHidden()) continue;
    if (sub->isMaximized() || sub->isMinimized()) sub->showNormal();
    shown << sub;
  }
  if (!tile) {
    mdi_->cascadeSubWindows();
    return;
  }
  // every page gets a tile of the area, however much its editors would like;
  // a page larger than its tile keeps its size and scrolls inside it
  const int n = int(shown.size());
  if (n == 0) return;
  const int cols = int(std::ceil(std::sqrt(double(n))));
  const int rows = (n + cols - 1) / cols;
  const QRect area = mdi_->viewport()->rect();
  for (int i = 0; i < n; ++i) {
    const int r = i / cols, c = i % cols;
    // the last row shares its width among the pages it holds
    const int inRow = r == rows - 1 ? n - r * cols : cols;
    const int w = area.width() / inRow, h = area.height() / rows;
    QMdiSubWindow* sub = shown[i];
    sub->setMinimumSize(std::min(w, 160), std::min(h, 100));
    ShowPageScrolled(sub);
    sub->setGeometry(QRect(area.left() + c * w, area.top() + r * h, w, h));
  }
}

bool TfrmMain::CloseCurrentPage() {
  // the page that holds the keys, else the one the area has active
  QMdiSubWindow* sub = nullptr;
  for (QWidget* w = QApplication::focusWidget(); w && !sub; w = w->isWindow() ? nullptr : w->parentWidget())
    sub = qobject_cast<QMdiSubWindow*>(w);
  if (!sub || sub->mdiArea() != mdi_) sub = mdi_->activeSubWindow();
  if (!sub || sub == navigatorSub_ || sub->isHidden()) return false;
  return sub->close();
}

void TfrmMain::focusQuickSearch() {
  edquery_->setFocus(Qt::ShortcutFocusReason);
  edquery_->selectAll();
}

void TfrmMain::fillWindowMenu() {
  // the fixed entries, then the open pages (the one in front checked)
  for (QAction* a : windowMenu_->actions())
    if (a->property("pageEntry").toBool()) {
      windowMenu_->removeAction(a);
      a->deleteLater();
    }
  int n = 0;
  QAction* sep = nullptr;
  for (QMdiSubWindow* sub : mdi_->subWindowList()) {
    if (sub->isHidden()) continue;
    if (!sep) {
      sep = windowMenu_->addSeparator();
      sep->setProperty("pageEntry", true);
    }
    ++n;
    const QString caption = n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(sub->windowTitle())
                                   : QStringLiteral("%1 %2").arg(n).arg(sub->windowTitle());
    QAction* a = windowMenu_->addAction(caption);
    a->setProperty("pageEntry", true);
    a->setCheckable(true);
    a->setChecked(sub == mdi_->activeSubWindow());
    QPointer<QMdiSubWindow> target = sub;
    connect(a, &QAction::triggered, this, [this, target] {
      if (target) ActivatePage(target);
    });
  }
}

void TfrmMain::showPagesAsTabs() {
  if (mdi_->viewMode() != QMdiArea::TabbedView) {
    mdi_->setViewMode(QMdiArea::TabbedView);
    hideNavigatorTabClose();
  }
  if (navigatorSub_) {
    navigatorSub_->showMaximized();
    ActivatePage(navigatorSub_);
  }
}

QMdiSubWindow* TfrmMain::AddPage(QWidget* page, int moduleNo, const QString& title) {
  if (moduleNo > 0)
    if (QMdiSubWindow* open = FindModulePage(moduleNo)) {
      ActivatePage(open);
      return open;
    }
  const QString caption = title.isEmpty() ? page->windowTitle() : title;
  QPointer<QMdiSubWindow> opener = mdi_->activeSubWindow();
  QMdiSubWindow* sub = mdi_->addSubWindow(page);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowIcon(ProgramIcon());
  if (QMenu* own = sub->systemMenu())
    for (QAction* a : own->actions()) a->setShortcuts({});
  // two pages of one kind carry distinguishable titles
  auto distinct = [this, sub](const QString& wanted) {
    QSet<QString> taken;
    for (QMdiSubWindow* other : mdi_->subWindowList()) {
      // a page already closed (its sub-window goes a moment later) takes no title
      const QWidget* page = PageOf(other);
      const bool closed = !page || (page->isHidden() && !other->isMinimized());
      if (other != sub && !other->isHidden() && !closed) taken.insert(other->windowTitle());
    }
    QString t = wanted;
    for (int n = 2; taken.contains(t); ++n) t = QStringLiteral("%1 (%2)").arg(wanted).arg(n);
    return t;
  };
  sub->setWindowTitle(distinct(caption));
  // a page that names itself more closely later (a loaded document's number) renames its tab
  connect(page, &QWidget::windowTitleChanged, sub, [sub, distinct](const QString& t) {
    if (!t.isEmpty()) sub->setWindowTitle(distinct(t));
  });
  if (moduleNo > 0) modulePages_[moduleNo] = sub;
  if (opener && opener != sub) openers_.insert(sub, opener);
  sub->installEventFilter(this);
  // a page on the page base writes its own opening and closing into the operation log
  const bool pageLogs = qobject_cast<TfrmBase*>(page) != nullptr;
  connect(sub, &QObject::destroyed, this, [this, moduleNo, caption, sub, pageLogs] {
    openers_.remove(sub);
    lastFocus_.remove(sub);
    closedInFront_.remove(sub);
    pageClosed(moduleNo, pageLogs ? QString() : caption);
  });
  // a page that frees itself takes its sub-window with it (queued: the page
  // also goes when the sub-window itself is being deleted)
  connect(page, &QObject::destroyed, this, [s = QPointer<QMdiSubWindow>(sub)] {
    if (s) QMetaObject::invokeMethod(s, [s] { if (s && !PageOf(s)) s->close(); }, Qt::QueuedConnection);
  });
  page->installEventFilter(this);
  sub->show();
  ActivatePage(sub);
  if (!pageLogs) CurrentUser().WriteOperationLog(1, caption);
  return sub;
}

void TfrmMain::pageClosed(int moduleNo, const QString& title) {
  if (moduleNo > 0 && modulePages_.value(moduleNo).isNull()) modulePages_.remove(moduleNo);
  if (!ending_) CurrentUser().WriteOperationLog(2, title);
}

QMdiSubWindow* TfrmMain::FindModulePage(int moduleNo) const {
  QMdiSubWindow* sub = modulePages_.value(moduleNo).data();
  // a closed page is hidden until its deferred deletion
  return (sub && !sub->isHidden()) ? sub : nullptr;
}

void TfrmMain::ActivatePage(QMdiSubWindow* sub) {
  if (!sub) return;
  mdi_->setActiveSubWindow(sub);
  sub->raise();
  restoreFocus(sub);
}

void TfrmMain::restoreFocus(QMdiSubWindow* sub) {
  QWidget* w = PageOf(sub);
  if (!w) return;
  if (auto* page = qobject_cast<TfrmBase*>(w); page && page->TakeKeysOnReturn()) return;
  // where the keys were when the page was left, else the page's own focused
  // editor (a new document's first editor)
  QWidget* last = lastFocus_.value(sub).data();
  if (last && w->isAncestorOf(last) && last->isVisible() && last->isEnabled()) last->setFocus(Qt::OtherFocusReason);
  else (w->focusWidget() ? w->focusWidget() : w)->setFocus();
}

int TfrmMain::PageCount() const {
  int n = 0;
  for (QMdiSubWindow* s : mdi_->subWindowList())
    if (!s->isHidden()) ++n;
  return n;
}

bool TfrmMain::CloseAllPages(bool force) {
  for (QMdiSubWindow* sub : mdi_->subWindowList()) {
    if (sub == navigatorSub_ || sub->isHidden()) continue;
    try {
      if (force) delete sub;
      else if (!sub->close()) return false;
    } catch (...) {
      // a page that fails while closing does not stop the others
    }
  }
  // with the pages gone the navigator fills the area again, whatever the
  // arrangement was
  if (!ending_) showPagesAsTabs();
  return true;
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  auto userFocus = [event] {
    if (event->type() != QEvent::FocusIn) return false;
    const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
    return r == Qt::MouseFocusReason || r == Qt::ShortcutFocusReason;
  };
  if (mdi_ && watched->isWidgetType() && (event->type() == QEvent::KeyPress || userFocus())) {
    QWidget* now = event->type() == QEvent::KeyPress ? QApplication::focusWidget() : static_cast<QWidget*>(watched);
    for (QWidget* w = now; w; w = w->isWindow() ? nullptr : w->parentWidget())
      if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
        if (sub->mdiArea() == mdi_) lastFocus_[sub] = now;
        break;
      }
  }
  if (watched == edquery_ && event->type() == QEvent::FocusIn) {
    // typing replaces what the box held
    QTimer::singleShot(0, edquery_, [this] { edquery_->selectAll(); });
    return QMainWindow::eventFilter(watched, event);
  }
  if (event->type() == QEvent::Close && watched != navigatorSub_)
    if (auto* sub = qobject_cast<QMdiSubWindow*>(watched); sub && sub == mdi_->activeSubWindow())
      closedInFront_.insert(sub);
  // the page in front closed (its sub-window hides): back to the page it was opened from
  if (event->type() == QEvent::Hide && !ending_)
    if (auto* sub = qobject_cast<QMdiSubWindow*>(watched); sub && closedInFront_.remove(sub))
      if (QPointer<QMdiSubWindow> back = openers_.value(sub))
        QTimer::singleShot(0, this, [this, back] {
          if (back && !back->isHidden()) ActivatePage(back);
        });
  if (watched == navigatorSub_ && event->type() == QEvent::Close && !ending_) {
    event->ignore();  // the navigator stays
    return true;
  }
  // a page that closes itself (its exit button) closes its sub-window
  if (event->type() == QEvent::Hide) {
    auto* page = qobject_cast<QWidget*>(watched);
    if (page && page != navigator_)
      if (auto* sub = SubWindowOf(page))
        if (!sub->isHidden() && !page->isVisibleTo(sub))
          QTimer::singleShot(0, sub, [sub] {
            if (QWidget* p = PageOf(sub); p && !p->isVisibleTo(sub)) sub->close();
          });
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- menus

void TfrmMain::addModuleAction(QMenu* menu, const ModuleInfo& m) {
  QAction* a = menu->addAction(m.caption);
  a->setObjectName(QStringLiteral("mi%1").arg(m.number));
  a->setData(m.number);
  const int number = m.number;
  connect(a, &QAction::triggered, this, [number] { OpenModule(number); });
}

void TfrmMain::BuildMenus() {
  menuBar()->clear();
  toolBar_->clear();
  const std::vector<ModuleInfo> all = AllModules();

  // the Alt letters of the menus: 系统 S, 窗口 W, and for each family the
  // initial of its caption when free, else the next free letter (C, E and
  // O stay for the pages' 退出(&C), 转成Excel(&E) and 确定(&O))
  QString usedLetters = QStringLiteral("SWCEOX");
  auto lettered = [&usedLetters](const QString& caption) {
    QChar letter;
    const QString initials = GetPinYinLeader(caption).toUpper();
    if (!initials.isEmpty() && initials[0].isLetter() && !usedLetters.contains(initials[0])) letter = initials[0];
    for (char c = 'A'; letter.isNull() && c <= 'Z'; ++c)
      if (!usedLetters.contains(QLatin1Char(c))) letter = QLatin1Char(c);
    if (letter.isNull()) return caption;
    usedLetters += letter;
    return caption + QStringLiteral("(&") + letter + QLatin1Char(')');
  };
  systemMenu_ = menuBar()->addMenu(QStringLiteral("系统(&S)"));
  systemMenu_->setObjectName(QStringLiteral("mnuSystem"));
  bool any = false;
  for (const ModuleInfo& m : all)
    if (isSystemFamily(FamilyOf(m.number)) && visibleToOperator(m)) {
      addModuleAction(systemMenu_, m);
      any = true;
    }
  if (any) systemMenu_->addSeparator();
  QAction* closeAll = systemMenu_->addAction(QStringLiteral("关闭所有窗口"));
  closeAll->setObjectName(QStringLiteral("miCloseAll"));
  connect(closeAll, &QAction::triggered, this, [this] { CloseAllPages(false); });
  systemMenu_->addSeparator();
  QAction* exit = systemMenu_->addAction(QStringLiteral("退出系统(&X)"));
  exit->setObjectName(QStringLiteral("miExit"));
  connect(exit, &QAction::triggered, this, &QWidget::close);
  QAction* exitNoBackup = systemMenu_->addAction(QStringLiteral("直接退出(不备份)"));
  exitNoBackup->setObjectName(QStringLiteral("miExitNoBackup"));
  connect(exitNoBackup, &QAction::triggered, this, &TfrmMain::ExitWithoutBackup);

  const std::vector<ModuleGroup>& groups = ModuleGroups();
  for (const ModuleFamily& f : ModuleFamilies()) {
    if (isSystemFamily(f.id)) continue;
    std::vector<ModuleInfo> shown;
    for (const ModuleInfo& m : all)
      if (FamilyOf(m.number) == f.id && visibleToOperator(m)) shown.push_back(m);
    if (shown.empty()) continue;
    QMenu* menu = menuBar()->addMenu(lettered(f.caption));
    menu->setObjectName(QStringLiteral("mnuFamily%1").arg(f.id));
    // the family's groups as submenus in their order, then the modules of no group
    for (int g = 0; g < int(groups.size()); ++g) {
      if (groups[size_t(g)].family != f.id) continue;
      QMenu* sub = nullptr;
      for (const ModuleInfo& m : shown) {
        if (GroupOf(m.number) != g) continue;
        if (!sub) {
          sub = menu->addMenu(groups[size_t(g)].caption);
          sub->setObjectName(QStringLiteral("mnuGroup%1").arg(g));
        }
        addModuleAction(sub, m);
      }
    }
    for (const ModuleInfo& m : shown)
      if (GroupOf(m.number) < 0) addModuleAction(menu, m);
  }
  QMenu* window = menuBar()->addMenu(QStringLiteral("窗口(&W)"));
  window->setObjectName(QStringLiteral("mnuWindow"));
  windowMenu_ = window;
  window->addAction(QStringLiteral("功能搜索(&F)"), QKeySequence(Qt::CTRL | Qt::Key_F), this, [this] { focusQuickSearch(); })
      ->setObjectName("miQuickSearch");
  window->addSeparator();
  window->addAction(QStringLiteral("层叠(&D)"), this, [this] { ArrangePages(false); })->setObjectName("miCascade");
  window->addAction(QStringLiteral("平铺(&T)"), this, [this] { ArrangePages(true); })->setObjectName("miTile");
  QAction* closePage =
      window->addAction(QStringLiteral("关闭窗口(&C)"), QKeySequence(Qt::CTRL | Qt::Key_F4), this, [this] { CloseCurrentPage(); });
  closePage->setObjectName("miClosePage");
  // anywhere in the main window (the pages' own window menus carry no key:
  // one Ctrl+F4 per page would make the key ambiguous and close nothing)
  closePage->setShortcutContext(Qt::WindowShortcut);
  window->addAction(QStringLiteral("关闭所有窗口(&A)"), this, [this] { CloseAllPages(false); })->setObjectName("miCloseAllPages");
  connect(window, &QMenu::aboutToShow, this, [this] { fillWindowMenu(); });

  for (const ModuleInfo& m : all)
    if (m.toolbar && visibleToOperator(m)) {
      QAction* a = toolBar_->addAction(m.caption);
      a->setObjectName(QStringLiteral("tb%1").arg(m.number));
      a->setData(m.number);
      const int number = m.number;
      connect(a, &QAction::triggered, this, [number] { OpenModule(number); });
    }
  if (!toolBar_->actions().isEmpty()) toolBar_->addSeparator();
  QAction* tbClose = toolBar_->addAction(QStringLiteral("关闭窗口"));
  tbClose->setObjectName(QStringLiteral("tbClosePage"));
  tbClose->setToolTip(QStringLiteral("关闭窗口 (Ctrl+F4)"));
  connect(tbClose, &QAction::triggered, this, [this] { CloseCurrentPage(); });
  QAction* tbExit = toolBar_->addAction(QStringLiteral("退出"));
  tbExit->setObjectName(QStringLiteral("tbExit"));
  connect(tbExit, &QAction::triggered, this, &QWidget::close);

  if (navigator_) navigator_->Refresh();
}

void TfrmMain::LoadMenuRights() {
  MenuRights().Load();
  BuildMenus();
}

QMenu* TfrmMain::FamilyMenu(const QString& caption) const {
  // the caption without its Alt letter ("基本信息(&J)")
  static const QRegularExpression letter(QStringLiteral("\\(&.\\)$"));
  for (QAction* a : menuBar()->actions())
    if (a->menu() && QString(a->text()).remove(letter) == caption) return a->menu();
  return nullptr;
}

int TfrmMain::QuickSearch(const QString& text) {
  std::vector<ModuleInfo> found;
  for (const ModuleInfo& m : FindModulesByText(text))
    if (visibleToOperator(m)) found.push_back(m);
  if (found.size() == 1) {
    OpenModule(found.front().number);
  } else if (found.size() > 1) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pmQuickSearch"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const ModuleInfo& m : found) addModuleAction(menu, m);
    menu->popup(edquery_->mapToGlobal(QPoint(0, edquery_->height())));
    if (!menu->actions().isEmpty()) menu->setActiveAction(menu->actions().first());
  }
  return int(found.size());
}

bool TfrmMain::FindCustomer(const QString& text) {
  return findInPage(QStringLiteral("300601"), ShellHooks().createCustomerPage, ShellHooks().findCustomers, text);
}

bool TfrmMain::FindStock(const QString& text) {
  return findInPage(QStringLiteral("300501"), ShellHooks().createStockPage, ShellHooks().findStock, text);
}

bool TfrmMain::findInPage(const QString& module, const std::function<QWidget*()>& create,
                          const std::function<bool(QWidget*, const QString&, int&)>& find, const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty() || !create || !find) return false;
  if (!CheckModuleRight(module)) {
    ShowInfo(QStringLiteral("提示"), QStringLiteral("无操作权限"), this);
    return false;
  }
  const int moduleNo = module.toInt();
  // the page in front with the keys on its rows
  auto toFront = [this](QMdiSubWindow* sub) {
    ActivatePage(sub);
    if (auto* grid = qobject_cast<TfrmXAbstract*>(PageOf(sub))) grid->FocusResults();
  };
  int rows = 0;
  // an open page of the module takes the new text
  if (QMdiSubWindow* open = FindModulePage(moduleNo)) {
    if (!find(PageOf(open), t, rows)) return false;
    if (rows <= 0) {
      ShowInfo(QStringLiteral("提示"), QStringLiteral("查询无数据"), this);
      find(PageOf(open), searched_.value(moduleNo), rows);  // back to what it showed
      return false;
    }
    searched_[moduleNo] = t;
    toFront(open);
    return true;
  }
  std::unique_ptr<QWidget> page(create());
  if (!page) return false;
  page->setProperty("ModuleCode", module);
  if (!find(page.get(), t, rows)) return false;
  if (rows <= 0) {
    ShowInfo(QStringLiteral("提示"), QStringLiteral("查询无数据"), this);
    return false;
  }
  searched_[moduleNo] = t;
  toFront(AddPage(page.release(), moduleNo, QString()));
  return true;
}

// ---------------------------------------------------------------- status bar and login

void TfrmMain::buildStatusBar() {
  const char* names[] = {"operator", "profile", "date", "server", "news"};
  for (const char* n : names) {
    auto* l = new QLabel(this);
    l->setObjectName(QStringLiteral("sb_") + QLatin1String(n));
    status_[QLatin1String(n)] = l;
    if (QLatin1String(n) == QLatin1String("news")) statusBar()->addWidget(l, 1);
    else statusBar()->addWidget(l);
  }
  UpdateStatus();
}

QLabel* TfrmMain::StatusLabel(const QString& name) const { return status_.value(name); }

void TfrmMain::UpdateStatus() {
  const TLoginedUser& u = CurrentUser();
  status_["operator"]->setText(QStringLiteral("操作员：") + u.UserName);
  status_["profile"]->setText(QStringLiteral("账套：") + u.ProfileName);
  status_["date"]->setText(QStringLiteral("工作日期：") +
                           (u.LoggedIn ? Sys().LoginDate.toString(QStringLiteral("yyyy-MM-dd")) : QString()));
  status_["server"]->setText(QStringLiteral("服务器：") + u.ServerAddress);
}

void TfrmMain::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (loginOnActivate_ && !activated_) {
    activated_ = true;
    QTimer::singleShot(0, this, [this] { FirstActivation(); });
  }
}

bool TfrmMain::FirstActivation() {
  activated_ = true;
  bool ok = false;
  try {
    ok = loginRunner && loginRunner(this);
    if (ok) {
      LoadMenuRights();
      if (ShellHooks().checkPasswordExpiry) ShellHooks().checkPasswordExpiry();
    }
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), this);
    ok = false;
  }
  if (!ok) {
    EndProgram();
    return false;
  }
  setWindowTitle(MainTitle(CurrentUser().ProfileName));
  UpdateStatus();
  if (navigator_) navigator_->ShowStartPage();
  if (!Sys().BooksOpened &&
      ConfigIni().readString(kClientSection, QStringLiteral("qichuxiangdao")).trimmed() == QLatin1String("1") &&
      ShellHooks().openingWizard)
    ShellHooks().openingWizard();
  // the alarm book opens by itself when the option asks for it
  if (AlarmBookAtLogin() && FindModule(3029) && CheckModuleRight(QStringLiteral("3029"))) OpenModule(3029);
  return true;
}

// ---------------------------------------------------------------- shut-down

bool TfrmMain::BackupDue(const QDate& last, int days, const QDate& today) {
  if (days < 0) return false;
  if (days == 0 || !last.isValid()) return true;
  return last.addDays(days) <= today;
}

QString TfrmMain::BackupFileName(const QString& profile, const QDateTime& when) {
  QString name = profile.trimmed();
  // characters that cannot stand in a file name
  for (QChar& c : name)
    if (c < QChar(0x20) || QStringLiteral("/\\:*?\"<>|").contains(c)) c = QLatin1Char('_');
  while (name.startsWith(QLatin1Char('.'))) name[0] = QLatin1Char('_');
  return QStringLiteral("%1.%2.db").arg(name, when.toString(QStringLiteral("yyyyMMdd.hhmm")));
}

bool TfrmMain::RunAutoBackup() {
  const TLoginedUser& u = CurrentUser();
  TdmMain& dm = dmMain();
  if (!u.LoggedIn || !dm.Connected()) return false;
  QDate last;
  try {
    DataSet ds;
    dm.ExecQuery(QStringLiteral(" SELECT * FROM sysData "), ds);
    Field* name = ds.findField(QStringLiteral("name"));
    Field* value = ds.findField(QStringLiteral("sysvalue"));
    if (name && value)
      for (ds.first(); !ds.eof(); ds.next())
        if (name->asString().trimmed().compare(kAutoBackupDateName, Qt::CaseInsensitive) == 0) {
          last = QDate::fromString(value->asString().trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
          break;
        }
  } catch (const Error&) {
    return false;  // the settings cannot be read: no backup question now
  }
  const QDate today = QDate::currentDate();
  if (!BackupDue(last, Sys().AutoBackupDays, today)) return false;

  // the name by the minute; a second exit within the minute finds that name
  // taken and backs up under a name to the millisecond
  auto backup = [&](const QString& file) {
    ParamList p;
    p.setValue(QStringLiteral("backFileName"), file);
    p.setValue(QStringLiteral("kind"), qint64(0));
    try {
      return dm.Call(link::Request{QStringLiteral("BackupProfile"), u.ProfileDbName, {}, p.text(), {}}).ok();
    } catch (const Error&) {
      return false;
    }
  };
  const QDateTime now = QDateTime::currentDateTime();
  const QString file = BackupFileName(u.ProfileName, now);
  bool ok = backup(file);
  if (!ok) ok = backup(file.chopped(3) + now.toString(QStringLiteral(".sszzz")) + QStringLiteral(".db"));
  ShowNotice(QStringLiteral("提示"), ok ? QStringLiteral("备份成功") : QStringLiteral("备份失败，请手动备份！"), this);
  // only a backup that was made moves the date on, so a failed one is tried
  // again at the next exit
  if (ok) {
    ParamList row;
    row.setValue(QStringLiteral("Name"), kAutoBackupDateName);
    row.setValue(QStringLiteral("DefValue"), today.toString(QStringLiteral("yyyy-MM-dd")));
    try {
      dm.ExecProc(QStringLiteral("P_SYS_Up_DataRow"), row, false);
    } catch (const Error&) {
    }
  }
  return ok;
}

void TfrmMain::shutdown() {
  ending_ = true;
  SetApplicationEnding(true);
  CloseAllPages(true);
  dmMain().Disconnect();
}

void TfrmMain::EndProgram() {
  shutdown();
  close();
}

void TfrmMain::ExitWithoutBackup() {
  if (AskChoice(QStringLiteral("提示"), kExitNoBackupQuestion, kYesNo, 1, this) != 1) return;
  EndProgram();
}

void TfrmMain::closeEvent(QCloseEvent* e) {
  if (ending_ || !CurrentUser().LoggedIn) {
    if (!ending_) shutdown();
    e->accept();
    return;
  }
  if (AskChoice(QStringLiteral("提示"), kExitQuestion, kYesNo, 1, this) != 1 || !CloseAllPages(false)) {
    e->ignore();
    return;
  }
  RunAutoBackup();
  shutdown();
  e->accept();
}

}  // namespace tovrin
