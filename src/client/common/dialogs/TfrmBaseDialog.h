#pragma once
// Base of the modal dialogs: a title panel with the title label `lbltitle`, a
// client area for the dialog's own controls and a button panel with
// "确定(&O)" (btnOK, the default button: Enter confirms) and "退出(&C)"
// (btnExit; Esc too). Confirmed() is true only after the dialog was closed
// through OK; it is cleared at every show. The keys start in the first editor.
#include <QDialog>
#include <functional>

#include "client/common/dialogs/DialogHook.h"

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tovrin {

class TfrmBaseDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmBaseDialog(QWidget* parent = nullptr);

  bool Confirmed() const { return confirmed_; }
  // Sets the window caption and the title label together.
  void SetTitle(const QString& title);

  QLabel* lbltitle() const { return lbltitle_; }
  QFrame* panTitle() const { return panTitle_; }
  QWidget* clientArea() const { return client_; }   // the dialog's own controls go here
  QVBoxLayout* clientLayout() const { return clientLayout_; }
  QPushButton* btnOK() const { return btnOK_; }
  QPushButton* btnExit() const { return btnExit_; }

  // Dialogs that check their input override btnOKClick, return without
  // calling the base while the input is refused, and call it when it passes.
  virtual void btnOKClick();
  virtual void btnExitClick();

  // The keys go to the first editor of the client area (in Tab order; a
  // button only when there is no editor); false when nothing takes them.
  // Showing the dialog does it unless FormShow focused an editor itself.
  bool FocusFirstEditor();

  // The client area a dialog gives itself (resize before its first show)
  // is the size it keeps: showing it does not grow it to its contents, whose
  // rows sit closer where they need more; only what then still cannot fit
  // widens or heightens it, never to cut a control.
  void setVisible(bool visible) override;

 protected:
  // Runs a dialog that checks its input in `confirm`: modal on the screen;
  // under a dialog answerer (tests) it is filled as on showing (with
  // `showFirst`), then each answer to `asked()` is put in by `apply` and
  // checked by `confirm` until one holds (a bounded number of answers).
  bool ExecuteChecked(QWidget* parent, bool showFirst, const std::function<AskedDialog()>& asked,
                      const std::function<void(const DialogAnswer&)>& apply, const std::function<bool()>& confirm);

  // FormShow: clears the result; dialogs that fill themselves on show override it and call the base first.
  virtual void FormShow();
  void showEvent(QShowEvent* e) override;
  void reject() override;  // Esc and the close box: not confirmed

 private:
  bool confirmed_ = false;
  bool closing_ = false;
  bool sizeKept_ = false;
  QFrame* panTitle_ = nullptr;
  QLabel* lbltitle_ = nullptr;
  QWidget* client_ = nullptr;
  QVBoxLayout* clientLayout_ = nullptr;
  QPushButton* btnOK_ = nullptr;
  QPushButton* btnExit_ = nullptr;
};

}  // namespace tovrin
