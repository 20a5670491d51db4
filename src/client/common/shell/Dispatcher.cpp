#include "client/common/shell/Dispatcher.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QMdiSubWindow>
#include <QPointer>
#include <memory>

#include "client/common/core/BillTypes.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysConfig.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/pages/fuBase.h"
#include "client/common/shell/IBillForm.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/common/shell/TfrmMain.h"
#include "client/common/shell/TfrmNavigator.h"
#include "common/AppDir.h"

namespace tovrin {

namespace {

const QString kHint = QStringLiteral("提示");
const QString kNoBillFormText = QStringLiteral("本程序没有[%1]的单据窗口，不能打开这张单据。");

// Quits its loop when the watched widget is hidden or destroyed.
class ModalWatcher : public QObject {
 public:
  ModalWatcher(QWidget* w, QEventLoop& loop) : loop_(loop) {
    w->installEventFilter(this);
    connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Hide) loop_.quit();
    return false;
  }

 private:
  QEventLoop& loop_;
};

// Shows a widget modally and frees it afterwards; true when a dialog was
// closed through OK.
bool runModal(QWidget* w) {
  QPointer<QWidget> guard(w);
  bool accepted = false;
  if (auto* d = qobject_cast<QDialog*>(w)) {
    accepted = d->exec() == QDialog::Accepted;
  } else {
    w->setParent(TfrmMain::instance(), Qt::Dialog);
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    ModalWatcher watcher(w, loop);
    w->show();
    if (guard && w->isVisible()) loop.exec();
  }
  delete guard.data();
  return accepted;
}

// The rules of the system modules before they open: the month and year
// close need opened books and no other page, the rebuild no other page, the
// master-data rights their option. A refusal is shown; false then.
bool systemModuleAllowed(int moduleNo) {
  TfrmMain* main = TfrmMain::instance();
  const int pages = main ? main->PageCount() : 0;  // the navigator counts
  auto refuse = [](const QString& text) {
    ShowInfo(kHint, text);
    return false;
  };
  switch (moduleNo) {
    case 5007:
      if (!Sys().BooksOpened) return refuse(QStringLiteral("系统还没有开账，不能做月结存！"));
      if (pages >= 2) return refuse(QStringLiteral("月结存之前，请关闭所有打开的窗口！"));
      return true;
    case 5008:
      if (!Sys().BooksOpened) return refuse(QStringLiteral("系统还没有开账，不能做年结存！"));
      if (pages >= 2) return refuse(QStringLiteral("年结存之前，请关闭所有打开的窗口！"));
      return true;
    case 500404:
      if (pages >= 2) return refuse(QStringLiteral("系统重建之前，请关闭所有打开的窗口！"));
      return true;
    case 500403:
      if (!Sys().SysOption(2004)) return refuse(QStringLiteral("系统配置中没有使用基本信息授权控制！"));
      return true;
    default:
      return true;
  }
}

// What follows a system dialog that was closed through OK.
void afterSystemDialog(int moduleNo) {
  TfrmMain* main = TfrmMain::instance();
  switch (moduleNo) {
    case 5008:  // the year close: the program ends
      dmMain().Disconnect();
      if (main) main->EndProgram();
      break;
    case 500404:  // the rebuild: settings and rights again, or the end
      if (LoadSysConfig()) {
        if (main) main->LoadMenuRights();
      } else {
        dmMain().Disconnect();
        if (main) main->EndProgram();
      }
      break;
    case 5013:  // the favourites changed
      if (main && main->Navigator()) main->Navigator()->Refresh();
      break;
    default:
      break;
  }
}

QString moduleText(int n) { return QString::number(n); }

// Pages on the page base get the module through their setter; other widgets
// (plain dialogs) as the dynamic property of that name.
void prepare(QWidget* w, int moduleNo) {
  if (auto* page = qobject_cast<TfrmBase*>(w)) page->SetModuleCode(moduleText(moduleNo));
  else w->setProperty("ModuleCode", moduleText(moduleNo));
}

QString titleOf(QWidget* page, const ModuleInfo& m) {
  return page->windowTitle().isEmpty() ? m.caption : page->windowTitle();
}

QMdiSubWindow* showPage(QWidget* page, int moduleNo, const QString& title) { return ShowPage(page, moduleNo, title); }

void closePage(QWidget* page, QMdiSubWindow* sub) {
  if (sub) sub->close();
  else page->close();
}

}  // namespace

QMdiSubWindow* ShowPage(QWidget* page, int moduleNo, const QString& title) {
  if (TfrmMain* main = TfrmMain::instance()) return main->AddPage(page, moduleNo, title);
  page->setAttribute(Qt::WA_DeleteOnClose);
  page->show();
  return nullptr;
}

bool OpenModule(int moduleNo) {
  const auto found = FindModule(moduleNo);
  if (!found || !found->available()) return false;
  const ModuleInfo& m = *found;
  if (!m.noRightCheck && !CheckModuleRight(moduleText(moduleNo))) {
    ShowInfo(kHint, kNoRightText);
    return false;
  }
  if (!systemModuleAllowed(moduleNo)) return false;
  CurrentUser().WriteOperationLog(0, m.caption);
  TfrmMain* main = TfrmMain::instance();

  switch (m.kind) {
    case ModuleKind::Page: {
      if (main)
        if (QMdiSubWindow* open = main->FindModulePage(moduleNo)) {
          main->ActivatePage(open);
          return true;
        }
      QWidget* page = m.create();
      if (!page) return false;
      prepare(page, moduleNo);
      showPage(page, moduleNo, titleOf(page, m));
      return true;
    }
    case ModuleKind::Dialog: {
      QWidget* dialog = m.create();
      if (!dialog) return false;
      prepare(dialog, moduleNo);
      dialog->setProperty("Tag", moduleNo);
      if (runModal(dialog)) afterSystemDialog(moduleNo);
      return true;
    }
    case ModuleKind::Bill:
      return OpenBill(m.billType, 0) == 0;
    case ModuleKind::Report: {
      std::unique_ptr<QWidget> page(m.create());
      if (!page) return false;
      prepare(page.get(), moduleNo);
      if (m.order == ReportOrder::QueryFirst) {
        // the filter dialog is cancelled: the page is freed unseen
        if (!m.runQuery(page.get())) return false;
        const QString title = titleOf(page.get(), m);
        showPage(page.release(), 0, title);
        return true;
      }
      QWidget* p = page.release();
      QPointer<QMdiSubWindow> sub = showPage(p, 0, titleOf(p, m));
      QPointer<QWidget> alive(p);
      bool ok = false;
      try {
        ok = m.runQuery(p);
      } catch (...) {
        if (alive) closePage(alive, sub);
        throw;
      }
      if (!ok && alive) closePage(alive, sub);
      return ok;
    }
    case ModuleKind::Action:
      m.action();
      return true;
  }
  return false;
}

int OpenBill(int billType, qint64 billId, bool modal, bool postOnOpen, bool editable, bool printOnOpen,
             bool exportOnly) {
  const BillFormFactory factory = FindBillForm(billType);
  const TBillTypeInfo* type = BillTypes().find(billType);
  if (!type) return -1;  // a type that names no document opens nothing
  if (!factory) {
    // a known type the program keeps no form for (its documents show in lists and reports)
    ShowInfo(kHint, kNoBillFormText.arg(type->Caption));
    return -1;
  }
  const QString module = type->ModuleText();
  if (type->ModuleNo != 5012 && !CheckModuleRight(module)) {
    ShowInfo(kHint, kNoBillRightText);
    return -1;
  }
  IBillForm* form = factory();
  if (!form) return -1;
  QWidget* w = form->widget();
  std::unique_ptr<QWidget> guard(w);
  form->SetBillType(billType);
  form->SetBillId(billId);
  form->SetModuleNo(module);
  w->setProperty("ModuleCode", module);
  form->ApplyHeaderLayout(!QFile::exists(TempFile(form->Title())));

  if (modal) {
    form->SetAutoPost(false);
    form->SetAutoPrint(false);
    form->SetCloseAfterSave(false);
    runModal(guard.release());
    return 0;
  }
  form->SetAutoPost(postOnOpen);
  form->SetAutoPrint(printOnOpen);
  form->SetCloseAfterSave(billId > 0 || !Sys().ContinuousEntry());
  QPointer<QMdiSubWindow> sub = showPage(guard.release(), 0, form->Title());
  QPointer<QWidget> alive(w);
  if (editable && form->SaveButtonVisible()) {
    form->SetReadOnly(false);
    form->SetSaveButtonEnabled(true);
  }
  if (exportOnly) {
    if (HasRight(module, QStringLiteral("89"), QStringLiteral("转成Excel"))) form->PrintPage(4);
    else ShowNotice(kHint, kNoExportRightText);
    if (alive) closePage(alive, sub);
  }
  return 0;
}

}  // namespace tovrin
