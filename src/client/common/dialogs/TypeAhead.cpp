#include "client/common/dialogs/TypeAhead.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>

namespace tovrin {

namespace {

const char* const kHandsKeysOn = "tovrinHandsKeysOn";

// Keys for a widget of a closed dialog that hands them on go to the focus now.
class KeysFollowFocus : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return false;
    QWidget* window = w->window();
    if (window->isVisible() || !window->property(kHandsKeysOn).toBool()) return false;
    QWidget* to = FocusAfterClose(window);
    if (!to) return true;  // nowhere to go: not into the closed dialog either
    auto* k = static_cast<QKeyEvent*>(e);
    QKeyEvent copy(k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), ushort(k->count()));
    QApplication::sendEvent(to, &copy);
    return true;
  }
};

void installOnce() {
  static QPointer<KeysFollowFocus> filter;
  if (filter || !qApp) return;
  filter = new KeysFollowFocus(qApp);
  qApp->installEventFilter(filter);
}

bool usable(QWidget* window, QWidget* gone) { return window && window != gone && window->isVisible(); }

}  // namespace

QWidget* FocusAfterClose(QWidget* gone) {
  QWidget* window = QApplication::activeModalWidget();
  if (!usable(window, gone)) window = QApplication::activeWindow();
  if (!usable(window, gone)) {
    // the window in front may not be active yet: the one shown with a focus
    window = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (usable(t, gone) && !(t->windowType() == Qt::Popup || t->windowType() == Qt::ToolTip) && t->focusWidget()) {
        window = t;
        if (t->isModal()) break;  // a dialog in front of the others
      }
  }
  if (!window) return nullptr;
  return window->focusWidget() ? window->focusWidget() : window;
}

void HandTypedAheadKeysOn(QDialog* dialog) {
  installOnce();
  dialog->setProperty(kHandsKeysOn, true);
}

void FreeAfterTypeAhead::operator()(QDialog* dialog) const {
  if (!dialog) return;
  if (!dialog->isVisible() && !dialog->windowHandle()) {
    delete dialog;  // never shown: nothing can be typed into it
    return;
  }
  dialog->hide();
  QTimer::singleShot(kTypeAheadMs, dialog, [dialog] { dialog->deleteLater(); });
}

}  // namespace tovrin
