#pragma once
// The progress window: a text line and a gauge shown over a parent form that
// is disabled meanwhile. SetPosition repaints and lets the application
// process its pending paint and timer events (at most every 50 ms), so the
// window stays alive during long work on the GUI thread.
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace tovrin {

class TfrmProgressor : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmProgressor(QWidget* owner = nullptr);

  void SetMax(double max);
  // Disables the parent form and shows the window centred over it; raises
  // "Must Specified The A Parent Form" without a parent.
  void Start(QWidget* parentForm, const QString& message, int flag = 0);
  void SetPosition(double position);  // truncated to whole numbers
  void SetMessage(const QString& text);
  // Fills the gauge, enables the parent form again and hides the window.
  void Finish();

  int Max() const;
  int Position() const;
  QString Message() const;
  bool Running() const { return running_; }
  QProgressBar* gauge() const { return bar_; }

 private:
  void pump(bool force);
  QLabel* text_;
  QProgressBar* bar_;
  QPointer<QWidget> parentForm_;
  QPointer<QWidget> focusBefore_;
  bool running_ = false;
  QElapsedTimer lastPump_;
};

// A page's progress window (page may be null: one shared window over the
// active window, used by long server calls). The first call creates it with
// the message and maximum; later calls change message and maximum and reset
// the position to 0.
void ShowProgress(QWidget* page, const QString& message, int mode = 0, double max = 100);
// Sets the position; nothing when the page shows no progress window.
void StepProgress(QWidget* page, double position);
// Finishes and frees the page's progress window; nothing when none is shown.
void HideProgress(QWidget* page);
// The page's progress window, or null.
TfrmProgressor* PageProgressor(QWidget* page);

}  // namespace tovrin
