// The tools of a grid page: the tool buttons and the grid popup, the hot
// keys (run on key release), closing, saving counters and the export.
#include "client/common/pages/fuXAbstract.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiSubWindow>

#include "client/common/pages/PageWindow.h"
#include <QMenu>
#include <QPointer>
#include <QShortcut>
#include <QToolButton>
#include <QUrl>

#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "common/AppDir.h"
#include "common/Error.h"
#include "common/IniFile.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridColumnConfig.h"
#include "platform/grid/GridExport.h"

namespace tovrin {

namespace {

const QString kTip = QStringLiteral("提示");

QKeySequence readKey(const IniFile& ini, const char* key, const QKeySequence& def) {
  const QString text = ini.readString(QStringLiteral("HotKey"), QString::fromLatin1(key)).trimmed();
  if (text.isEmpty()) return def;
  const QKeySequence seq = QKeySequence::fromString(text, QKeySequence::PortableText);
  return seq.isEmpty() ? def : seq;
}

bool shownAndEnabled(const QAction* a) { return a && a->isVisible() && a->isEnabled(); }

}  // namespace

PageHotKeys LoadPageHotKeys() {
  PageHotKeys k;
  const IniFile& ini = ConfigIni();
  k.refresh = readKey(ini, "Refresh", k.refresh);
  k.draft = readKey(ini, "Draft", k.draft);
  k.savePrint = readKey(ini, "SavePrint", k.savePrint);
  k.post = readKey(ini, "Post", k.post);
  k.print = readKey(ini, "Print", k.print);
  return k;
}

QString AskSaveFileName(const QString& caption, const QString& suggested, const QString& filter, QWidget* parent) {
  if (HasDialogAnswerer()) {
    AskedDialog asked;
    asked.kind = QStringLiteral("savefile");
    asked.title = caption;
    asked.values = {suggested};
    const DialogAnswer a = AnswerDialog(asked);
    return a.button == 0 || a.texts.isEmpty() ? QString() : a.texts.front();
  }
  return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

QString AskOpenFileName(const QString& caption, const QString& filter, QWidget* parent, const QString& folder) {
  if (HasDialogAnswerer()) {
    AskedDialog asked;
    asked.kind = QStringLiteral("openfile");
    asked.title = caption;
    asked.values = {folder};
    const DialogAnswer a = AnswerDialog(asked);
    return a.button == 0 || a.texts.isEmpty() ? QString() : a.texts.front();
  }
  return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

namespace {
// One watcher for the whole program. The hot keys run on release, which
// editors keep to themselves: the page a release happens in sees it first,
// once, at its first receiver (the focused widget of the page, or the page
// itself when nothing inside it has the focus).
class KeyReleaseRelay : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyRelease || !o->isWidgetType()) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->isAutoRepeat()) return false;
    auto* w = static_cast<QWidget*>(o);
    TfrmXAbstract* page = nullptr;
    for (QWidget* p = w; p && !page; p = p->isWindow() ? nullptr : p->parentWidget()) page = qobject_cast<TfrmXAbstract*>(p);
    if (!page) return false;
    QWidget* focus = QApplication::focusWidget();
    if (w != (page->isAncestorOf(focus) ? focus : static_cast<QWidget*>(page))) return false;
    k->ignore();
    page->FormKeyUp(k);
    return k->isAccepted();
  }
};

}  // namespace

void InstallKeyReleaseRelay() {
  static QPointer<KeyReleaseRelay> relay;
  if (relay || !qApp) return;
  relay = new KeyReleaseRelay(qApp);
  qApp->installEventFilter(relay);
}

void TfrmXAbstract::buildTools() {
  for (const PageToolDecl& s : PageToolDecls()) {
    auto* a = new QAction(s.caption, this);
    a->setObjectName(s.name);
    a->setShortcutContext(Qt::WidgetShortcut);  // the page's key handler runs the hot keys
    a->setVisible(false);
    tools_.insert(s.name, a);
    // Alt and the letter of the caption ("退出(&C)") from anywhere on the
    // page, a text box included; only the page with the keys hears it
    auto* letter = new QShortcut(this);
    letter->setContext(Qt::WidgetWithChildrenShortcut);
    connect(letter, &QShortcut::activated, a, [a] {
      if (shownAndEnabled(a)) a->trigger();
    });
    auto follow = [a, letter] {
      letter->setKey(QKeySequence::mnemonic(a->text()));
      letter->setEnabled(shownAndEnabled(a));
    };
    follow();
    connect(a, &QAction::changed, letter, follow);
    // a value still in a cell editor counts before the tool runs
    connect(a, &QAction::triggered, this, [this] {
      for (BandedGrid* g : grids_)
        if (g) g->commitEdit();
    });
    if (!s.menuOnly) {
      auto* b = new QToolButton(panBtn_);
      b->setObjectName(s.name + QStringLiteral("Button"));
      b->setDefaultAction(a);
      b->setToolButtonStyle(Qt::ToolButtonTextOnly);
      b->setAutoRaise(true);
      b->setFocusPolicy(Qt::NoFocus);
      b->hide();
      panBtnLayout_->addWidget(b);
      buttons_.insert(s.name, b);
      // the caption as given, its letter underlined as in menus (the default
      // action would drop the '&'); Alt and the letter go through the page's
      // own key handler, so the button grabs no shortcut of its own
      auto caption = [a, b] {
        b->setText(a->text());
        b->setShortcut(QKeySequence());
      };
      caption();
      connect(a, &QAction::changed, b, [a, b, caption] {
        b->setVisible(a->isVisible());
        caption();
      });
    }
  }
  panBtnLayout_->addStretch(1);
  panBtnLayout_->addWidget(cbSmartFilter_);

  connect(Tool("btnExit"), &QAction::triggered, this, [this] { btnExitClick(); });
  connect(Tool("btnPrint"), &QAction::triggered, this, [this] { btnPrintClick(Tool("btnPrint")); });
  connect(Tool("btnBillSave"), &QAction::triggered, this, [this] { btnBillSaveClick(); });
  connect(Tool("btnBillSaveToDraft"), &QAction::triggered, this, [this] { btnBillSaveToDraftClick(); });
  connect(Tool("btnSavePrint"), &QAction::triggered, this, [this] { btnSavePrintClick(); });
  connect(Tool("btnColConfigure"), &QAction::triggered, this, [this] { btnColConfigureClick(); });
  // 增强功能: the page's menu items (查看科目, the pulls, ...) under the button
  connect(Tool("btnOther"), &QAction::triggered, this, [this] {
    QMenu menu(this);
    for (const PageToolDecl& s : PageToolDecls())
      if (QAction* a = Tool(s.name); s.menuOnly && shownAndEnabled(a)) menu.addAction(a);
    if (menu.isEmpty()) return;
    QToolButton* b = ToolButton(QStringLiteral("btnOther"));
    menu.exec(b && b->isVisible() ? b->mapToGlobal(QPoint(0, b->height())) : QCursor::pos());
  });
  connect(Tool("btnHelp"), &QAction::triggered, this, [this] {
    const QString help = AppFile(QStringLiteral("Help.chm"));
    if (QFileInfo::exists(help)) QDesktopServices::openUrl(QUrl::fromLocalFile(help));
    else ShowInfo(kTip, QStringLiteral("没有找到帮助文件：") + QDir::toNativeSeparators(help), this);
  });
}

void TfrmXAbstract::keyPressEvent(QKeyEvent* e) {
  e->ignore();
  FormKeyDown(e);
  if (!e->isAccepted()) TfrmBase::keyPressEvent(e);
}

void TfrmXAbstract::keyReleaseEvent(QKeyEvent* e) {
  // FormKeyUp already ran on this release (the key-release relay)
  TfrmBase::keyReleaseEvent(e);
}

void TfrmXAbstract::FormKeyDown(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    e->accept();
    btnExitClick();
  } else if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
    e->accept();
    Tool("btnHelp")->trigger();
  } else if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
             (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    // Enter on a row does what a double click does (down a level, the
    // ledger, the document); a page with an Enter of its own handles it first
    for (BandedGrid* g : grids_)
      if (g && g->isAncestorOf(QApplication::focusWidget()) && g->activateFocusedRow()) {
        e->accept();
        break;
      }
  } else if ((e->key() == Qt::Key_F10 && e->modifiers() == Qt::ShiftModifier) ||
             (e->key() == Qt::Key_Menu && e->modifiers() == Qt::NoModifier)) {
    // Shift+F10 anywhere on the page: the popup of its tools at the grid's focused cell
    e->accept();
    showPopup(CurrentGrid()->focusedCellGlobalRect().center(), true);
  } else if (e->modifiers() == Qt::AltModifier && triggerMnemonic(e->key())) {
    e->accept();
  } else if ((e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) && (e->modifiers() & Qt::ControlModifier)) {
    QAction* a = Tool(e->key() == Qt::Key_Up ? QStringLiteral("btnUp") : QStringLiteral("btnDown"));
    if (RowCount() > 0 && shownAndEnabled(a)) {
      e->accept();
      const int row = GetFocusedRow();
      a->trigger();
      if (row >= 0) SetFocusedRow(std::clamp(row + (e->key() == Qt::Key_Up ? -1 : 1), 0, RowCount() - 1));
    }
  }
}

bool TfrmXAbstract::triggerMnemonic(int key) {
  // Alt and the letter a shown tool's caption underlines ("退出(&C)", "返回(&C)")
  for (const PageToolDecl& s : PageToolDecls()) {
    QAction* a = Tool(s.name);
    if (!shownAndEnabled(a)) continue;
    const QKeySequence m = QKeySequence::mnemonic(a->text());
    if (!m.isEmpty() && m[0].key() == key) {
      a->trigger();
      return true;
    }
  }
  return false;
}

void TfrmXAbstract::FormKeyUp(QKeyEvent* e) {
  const QKeySequence seq(e->keyCombination());
  const std::pair<const QKeySequence*, const char*> keys[] = {
      {&hotKeys_.refresh, "btnRefurbish"}, {&hotKeys_.draft, "btnBillSaveToDraft"},
      {&hotKeys_.savePrint, "btnSavePrint"}, {&hotKeys_.print, "btnPrint"}, {&hotKeys_.post, "btnBillSave"}};
  for (const auto& [key, name] : keys)
    if (!key->isEmpty() && *key == seq) {
      QAction* a = Tool(QString::fromLatin1(name));
      if (shownAndEnabled(a)) {
        e->accept();
        a->trigger();
      }
      return;
    }
}

QAction* TfrmXAbstract::Tool(const QString& name) const { return tools_.value(name); }
QToolButton* TfrmXAbstract::ToolButton(const QString& name) const { return buttons_.value(name); }

void TfrmXAbstract::ApplyPageFeatures() {
  const QStringList shown = ShownPageTools(GetPageFeatures(), Sys().CostRight());
  for (auto it = tools_.cbegin(); it != tools_.cend(); ++it) it.value()->setVisible(shown.contains(it.key()));
  ArrangeToolButtons();
}

void TfrmXAbstract::ArrangeToolButtons() {
  for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it) {
    QAction* a = tools_.value(it.key());
    it.value()->setVisible(a && a->isVisible());
  }
  panBtnLayout_->invalidate();
}

void TfrmXAbstract::pmBillPopup() {
  pmBill_->clear();
  for (const PageToolDecl& s : PageToolDecls()) {
    if (s.name == QLatin1String("btnExit") || s.name == QLatin1String("btnHelp")) continue;
    QAction* a = Tool(s.name);
    if (shownAndEnabled(a)) pmBill_->addAction(a);
  }
  const bool mayExport = HasPageRight(kExportRight);
  exportAction_->setVisible(mayExport);
  if (mayExport) {
    pmBill_->addSeparator();
    pmBill_->addAction(exportAction_);
  }
}

void TfrmXAbstract::showPopup(const QPoint& globalPos, bool byKeys) {
  pmBillPopup();
  if (pmBill_->isEmpty()) return;
  pmBill_->popup(globalPos);
  // opened by keys, the first entry is lit so that Enter runs it at once
  if (byKeys)
    for (QAction* a : pmBill_->actions())
      if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
        pmBill_->setActiveAction(a);
        break;
      }
}

void TfrmXAbstract::btnExitClick() {
  if (!dmMain().BeginExit()) return;  // a second click while the page is closing is ignored
  // an MDI page closes its sub-window, which asks the page (FormCloseQuery) and frees both
  if (auto* sub = SubWindowOf(this)) sub->close();
  else close();
}

void TfrmXAbstract::btnPrintClick(QAction* sender) {
  if (sender && !shownAndEnabled(sender)) return;
  PrintPage(PrintMode());
}

int TfrmXAbstract::PrintMode() const { return Sys().LocalQuickPrint ? 1 : 2; }

void TfrmXAbstract::btnBillSaveClick() {
  TSysSettings& s = Sys();
  ++s.SavedBillCount;
  if (s.DraftChangeState == 1) s.DraftChangeState = 2;
}

void TfrmXAbstract::btnSavePrintClick() { TfrmXAbstract::btnBillSaveClick(); }

void TfrmXAbstract::btnBillSaveToDraftClick() {
  TSysSettings& s = Sys();
  ++s.SavedBillCount;
  s.DraftChangeState = 2;
}

void TfrmXAbstract::btnColConfigureClick() {
  if (ShowGridColumnConfig(CurrentGrid(), this)) SaveGridLayout();
}

void TfrmXAbstract::ExportToExcel() {
  if (!HasPageRight(kExportRight)) {
    ShowInfo(kTip, kNoRightText, this);
    return;
  }
  const QString title = PageTitle().isEmpty() ? QStringLiteral("导出数据") : PageTitle();
  QString path = AskSaveFileName(QStringLiteral("转成Excel"), title + QStringLiteral(".xlsx"),
                                 QStringLiteral("Excel 工作簿 (*.xlsx)"), this);
  if (path.trimmed().isEmpty()) return;
  if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) path += QStringLiteral(".xlsx");
  try {
    ExportCurrentView(path);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
  }
}

void TfrmXAbstract::ExportCurrentView(const QString& path) {
  const int rows = CurrentGrid()->model()->viewRowCount();
  ShowProgress(QStringLiteral("正在导出数据，请稍等......"), 0, std::max(rows, 1));
  xlsx::Options o;
  o.progressStep = 500;
  o.progress = [this](int done, int) {
    StepProgress(done);
    return true;
  };
  try {
    ExportGridToXlsx(*CurrentGrid(), path, o);
  } catch (...) {
    HideProgress();
    throw;
  }
  HideProgress();
}

}  // namespace tovrin
