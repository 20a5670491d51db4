#pragma once
// Keys typed ahead of a closing dialog. A user who chooses in a picker with
// Enter types on without looking (the quantity after the goods); the keys
// typed before the dialog's window is gone arrive addressed to it. Such a
// dialog is kept, hidden, for a moment after it closed, and every key that
// reaches it then goes on to the control that has the focus now: the next
// dialog's or the form's.
#include <QPointer>
#include <memory>

class QDialog;
class QWidget;

namespace tovrin {

// Frees the dialog once the keys typed ahead into it have been handed on.
struct FreeAfterTypeAhead {
  void operator()(QDialog* dialog) const;
};
template <class D>
using TypeAheadDialog = std::unique_ptr<D, FreeAfterTypeAhead>;

// Marks a dialog whose keys, once it is hidden, go to the focus now (also
// while it waits hidden behind a dialog it opened).
void HandTypedAheadKeysOn(QDialog* dialog);

template <class D, class... Args>
TypeAheadDialog<D> MakeTypeAheadDialog(Args&&... args) {
  TypeAheadDialog<D> d(new D(std::forward<Args>(args)...));
  HandTypedAheadKeysOn(d.get());
  return d;
}

// How long a closed dialog keeps taking keys typed ahead into it.
inline constexpr int kTypeAheadMs = 400;

// The control a key typed into the closed `gone` goes to (null: none).
QWidget* FocusAfterClose(QWidget* gone);

}  // namespace tovrin
